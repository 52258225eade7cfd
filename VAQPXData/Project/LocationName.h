// TLocationName: a named place of the installation (a room, a rack), an element of the project's list "LocationName";
// I/O units refer to it by its item id.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"

namespace Bo_ns {
class TObjectIDSchema;
} // namespace Bo_ns

namespace Pxd_ns {

class ILocationName {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~ILocationName() = default;
};

// The location's item id is its block id, provided in the scheme "Location" to the project's item
// register; the free-id search is that of its list.
class TLocationName : public TPXObject, public ILocationName, public IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLocationName";

    explicit TLocationName(Bo_ns::IBlockObject* Parent);
    ~TLocationName() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // A project holds locations by the hundred thousand: they come from a store of their own (see
    // Bo_ns::TSlotStore), which a large project's read pays a page fault per 2 MiB for.
    static void* operator new(size_t Size);
    static void operator delete(void* Block, size_t Size) noexcept;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Tells the provider of every change of the id (a list of locations is read and made in one go,
    // and a watcher entry per location showed in that time).
    bool SetID(uint32_t ID, int Mode) override;
    UnicodeString GetTypeTag() override { return u"LOC"; }
    // The new-element hook: a new id.
    void AfterAdd() override;
    // Before deletion: the references to the location are cleared; the values stay. Not while the whole project
    // is destroyed: its references go with it.
    void Clear() override;

    IPXObject* AsPXObject() override { return this; }
    IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    // Sets the class info and the "Label" property, which the provider's owner shows from the moment
    // the provider enters the register; answers the project's item register (null without project).
    Bo_ns::IItemRegister* DeclareLocation();

    // Held in the object itself: a list of locations is read and made in one go, and a separate
    // heap block per location showed in that time. Made after the class info and the label; enters
    // the register inactive and is registered in the constructor's body.
    Bo_ns::TItemIDProvider FProvider;
};

// The id scheme "Location": the one of the registered data type "PX5_LOCATION" when there is one,
// else the model's own (kind 118, ids 1 to 65533, default 0, none 65534, lowest free id, two bytes).
const Bo_ns::TObjectIDSchema* LocationSchema();

} // namespace Pxd_ns
