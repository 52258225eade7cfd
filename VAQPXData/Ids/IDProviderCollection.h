// TIDProviderCollection: one vector of TPXIDProvider objects per value list, brought in line with the list's
// entries on request, so that item ids pointing at list entries resolve like ids of objects.
#pragma once

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"

#include <cstdint>
#include <map>

namespace Bo_ns {
class IItemIDProvider;
}

namespace Pxd_ns {

class IIDProviderCollection {
public:
    // The fixed provider that answers for the schema number.
    virtual Bo_ns::IItemIDProvider* GetGlobalProvider(uint32_t SchemaNumber) = 0;
    // Brings the providers of the list in line with its entries (null: the hardware database's list
    // of that name) under the schema of the data type.
    virtual void LoadProviders(const UnicodeString& ListName, const UnicodeString& TypeName,
                               const Bo_ns::TObjectsList* Entries) = 0;
    // Loads every list again.
    virtual void UpdateProviders() = 0;

protected:
    ~IIDProviderCollection() = default;
};

// The vectors are children of the collection, keyed by the schema number of the list's data type
// (or the hash of the list name for schema 0). Writes and reads nothing; takes no lock of its own.
class TIDProviderCollection : public TPXObject, public IIDProviderCollection {
public:
    TIDProviderCollection(Bo_ns::IBlockObject* Parent, uint32_t ID);
    ~TIDProviderCollection() override;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void LoadProviders(const UnicodeString& ListName, const UnicodeString& TypeName,
                       const Bo_ns::TObjectsList* Entries) override;

    // The vector of the list key, or null before the first load of such a list.
    TPXObjectVec* GetProviderVector(uint32_t ListKey) const;

private:
    std::map<uint32_t, TPXObjectVec*> FVectors; // owned
};

} // namespace Pxd_ns
