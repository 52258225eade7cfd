// TAuthGroup: a group of console users, an element of the administration; it provides an id in the scheme
// "Auth group" that users and restricted objects name.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <optional>

namespace Bo_ns {
class TObjectIDSchema;
} // namespace Bo_ns

namespace Pxd_ns {

// The group holds no rights; its label is its one property ("Label"), shown as it is, also when
// empty.
class TAuthGroup : public TPXObject, public IAuthGroup, public IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TAuthGroup";

    explicit TAuthGroup(Bo_ns::IBlockObject* Parent);
    ~TAuthGroup() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // The label under "ObjectLabel" in the group's own block, and nothing else.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool SetID(uint32_t ID, int Mode) override;
    UnicodeString GetTypeTag() override { return u"User Group"; }
    // No default label is formed.
    UnicodeString GetLabel() override;
    // The new-element hook: a new id in the scheme.
    void AfterAdd() override;
    // Before deletion: the references to the group's id are released.
    void Clear() override;

    // ---- IAuthGroup
    IPXObject* AsPXObject() override { return this; }
    IItemIDProviding* AsItemIDProviding() override { return this; }
    bool HasLabel() override;
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    std::optional<Bo_ns::TItemIDProvider> FProvider;
};

// The scheme "Auth group": the one of the registered data type "PX5_AUTH" when there is one, else
// the model's named scheme.
const Bo_ns::TObjectIDSchema* AuthGroupSchema();

} // namespace Pxd_ns
