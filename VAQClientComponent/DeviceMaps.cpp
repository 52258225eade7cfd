// Applying actions to device maps and looking records up in them.
#include "VAQClientComponent/DeviceMaps.h"

#include "Platform/Format.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQClientComponent/DeviceRegistry.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace VaqNetDevice_ns {

void ApplyAction(const TDeviceInfoAction_Data& Action, TDeviceInfoMap& Map) {
    constexpr char16_t Name[] = u"TVAQNet_DeviceInfos::ApplyAction";
    const UnicodeString& Address = Action.GetIPAddress();
    switch (Action.Action) {
    case daEnableScan: {
        const auto Found = Map.find(Address);
        if (Found != Map.end())
            Found->second.ResetHttpErrorCount();
        else
            VAQLog(0x103, u"%s - UNKNOWN device(%s), action \"EnableDeviceScan\" NOT applied", Name, Address);
        break;
    }
    case daRemoveDevice:
        if (Map.erase(Address) == 0)
            VAQLog(0x103, u"%s - UNKNOWN device(%s), action \"Remove UserDevice\" NOT applied", Name, Address);
        break;
    case daAddOrUpdate:
        Map[Address] = static_cast<const TVAQDeviceInfo&>(Action);
        break;
    default:
        VAQLog(0x102, u"%s - got UNKNOWN cache action ID(%u)", Name, uint32_t(Action.Action));
        break;
    }
}

bool FindDeviceInfo(const TDeviceInfoMap& Map, const UnicodeString& Name, TVAQDeviceInfo& Info) {
    if (const auto Found = Map.find(Name); Found != Map.end()) {
        Info = Found->second;
        return true;
    }
    for (const auto& [Address, Record] : Map)
        if (Record.GetHostName() == Name) {
            Info = Record;
            return true;
        }
    return false;
}

bool FindDeviceInfo(const TDeviceInfoMap& Map, int32_t ProjectID, int32_t DeviceID, TVAQDeviceInfo& Info) {
    for (const auto& [Address, Record] : Map)
        if (Record.GetProjectID() == ProjectID && Record.GetDeviceID() == DeviceID) {
            Info = Record;
            return true;
        }
    return false;
}

TUserAddedChange SetUserAddedDevice(TDeviceInfoMap& Map, const TVAQDeviceInfo& Record, TDeviceInfoAction_Data& Action) {
    const UnicodeString& Address = Record.GetIPAddress();
    if (!Record.GetUserAdded()) {
        const auto Found = Map.find(Address);
        if (Found == Map.end())
            return TUserAddedChange::Unchanged;
        Action = TDeviceInfoAction_Data(Found->second, daRemoveDevice);
        Map.erase(Found);
        return TUserAddedChange::Changed;
    }
    if (!IsDottedIPv4(Address)) {
        VAQLog(0x102, u"%s - refused device: address(%s) is no IPv4 address",
               u"TVAQNet_DeviceInfos::SetUserAddedDeviceInfo", Address);
        return TUserAddedChange::Refused;
    }
    const auto Found = Map.find(Address);
    if (Found == Map.end() && Map.size() >= MaxUserAddedDevices) {
        VAQLog(0x102, u"At most 100 devices can be added.");
        return TUserAddedChange::Refused;
    }
    if (Found != Map.end() && Found->second == Record)
        return TUserAddedChange::Unchanged;
    TVAQDeviceInfo& Entry = Map[Address];
    Entry = Record;
    Action = TDeviceInfoAction_Data(Entry, daAddOrUpdate);
    return TUserAddedChange::Changed;
}

bool EnableUserAddedScan(TDeviceInfoMap& Map, const TVAQDeviceInfo& Record, TDeviceInfoAction_Data& Action) {
    const auto Found = Map.find(Record.GetIPAddress());
    if (!Record.GetUserAdded() || Found == Map.end())
        return false;
    Found->second.ResetHttpErrorCount();
    Action = TDeviceInfoAction_Data(Found->second, daEnableScan);
    return true;
}

} // namespace VaqNetDevice_ns
