// The administration of console users: its lists, their size, the group names and the stream form.
#include "VAQPXData/Devices/Administration.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Intf/ModelPorts.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr char16_t AdministrationGroupsKey[] = u"RESOURCE.MAX_AUTH_GROUPS";

UnicodeString AdministrationText(const UnicodeString& Key) {
    IPXHWDBPort* Port = GetHWDBPort();
    return Port != nullptr ? Port->GetDisplayText(Key) : Key;
}

} // namespace

TAdministration::TAdministration(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0),
      FAuthGroups(FindPXClassID("TAuthGroup"), this, AuthGroupsID, u"AuthGroup", 0),
      FUsers(FindPXClassID("TDeviceUser"), this, UsersID, u"DeviceUser", 128) {
    InitDefaults();
}

TAdministration::~TAdministration() {
    FAnyUser.reset();
    FAuthGroups.DeleteAll();
    FUsers.DeleteAll();
}

void TAdministration::SizeAuthGroups() {
    const int32_t Count = GetConst(AdministrationGroupsKey, this, 0, 0);
    FAuthGroups.Resize(Count > 0 ? static_cast<uint32_t>(Count) : 0);
}

void TAdministration::InitNew() {
    SizeAuthGroups();
    if (FAnyUser)
        return;
    FAnyUser = std::make_unique<TPXIDProvider>(this, AnyUserID, FindNamedIDScheme(u"AUTHGROUPANY", 119), this,
                                               UnicodeString(u"Any User"));
}

void TAdministration::AfterReadHook(TBlockFilter* Filter) {
    TPXObject::AfterReadHook(Filter);
    SizeAuthGroups();
}

void TAdministration::ResetAuthGroupNames() {
    const int32_t Wanted = GetConst(AdministrationGroupsKey, this, 0, 0);
    const uint32_t Count = Wanted > 0 ? std::min(static_cast<uint32_t>(Wanted), FAuthGroups.Size()) : 0;
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (auto* Group = dynamic_cast<TPXObject*>(FAuthGroups.GetByIndex(Index)))
            Group->SetLabel(AdministrationText(Platform::Format(u"STR_NA_AUTHGROUP%u", Index)));
}

UnicodeString TAdministration::GetAuthGroupName(uint32_t Index) {
    if (Index < FAuthGroups.Size())
        if (auto* Group = dynamic_cast<TPXObject*>(FAuthGroups.GetByIndex(Index)))
            return Group->GetLabel();
    return AdministrationText(u"STR_NOT_LOGGEDIN");
}

int16_t TAdministration::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & bffValuesOnly) != 0)
        return Filter->GetResult();
    IBlockObject* Groups = &FAuthGroups;
    Filter->DoIONamedBO(u"&AuthGroups", Groups, 0);
    IBlockObject* Users = &FUsers;
    return Filter->DoIONamedBO(u"&DeviceUsers", Users, 0);
}

} // namespace Pxd_ns
