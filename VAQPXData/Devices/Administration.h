// TAdministration: the console users of a project and its user groups, with the "Any User" provider that stands for
// whichever user is logged in.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TPXIDProvider;

// The number of groups follows the constant "RESOURCE.MAX_AUTH_GROUPS" after InitNew and after
// every read. The administration has no properties and shows no tree children.
class TAdministration : public TPXObject, public Bo_ns::TTreeObject, public IAdministration {
public:
    static constexpr const char* ClassName = "Pxd_ns::TAdministration";
    static constexpr uint32_t AuthGroupsID = 2;
    static constexpr uint32_t UsersID = 3;
    static constexpr uint32_t AnyUserID = 15;

    TAdministration(Bo_ns::IBlockObject* Parent, uint32_t ID);
    ~TAdministration() override;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetName() override { return u"Administration"; }
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    // ---- IAdministration
    IPXObject* AsPXObject() override { return this; }
    // Once: a second call finds the provider made and changes nothing.
    void InitNew() override;
    // The groups present are named, up to the constant's number.
    void ResetAuthGroupNames() override;
    UnicodeString GetAuthGroupName(uint32_t Index) override;
    Bo_ns::IBOBaseVector* GetUsers() override { return &FUsers; }
    Bo_ns::IBOBaseVector* GetAuthGroups() override { return &FAuthGroups; }

    // ---- tree
    uint32_t GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t) override { return nullptr; }

    // The "Any User" provider, null before InitNew.
    TPXIDProvider* GetAnyUserProvider() const noexcept { return FAnyUser.get(); }

private:
    // Sizes the group list to the constant.
    void SizeAuthGroups();

    TPXObjectVec FAuthGroups;
    TPXObjectVec FUsers;
    std::unique_ptr<TPXIDProvider> FAnyUser;
};

} // namespace Pxd_ns
