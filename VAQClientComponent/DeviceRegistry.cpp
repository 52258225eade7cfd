// Loading and saving the user-added devices: every value checked for its type, addresses and ports checked for
// their range, and a save that writes only what changed and erases the keys no longer used.
#include "VAQClientComponent/DeviceRegistry.h"

#include "Platform/Format.h"
#include "Platform/Registry.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace VaqNetDevice_ns {

namespace {

constexpr char16_t LoadName[] = u"TVAQNet_DeviceInfos::RegLoad_UserAddedDeviceInfos";
constexpr char16_t SaveName[] = u"TVAQNet_DeviceInfos::RegSave_UserAddedDeviceInfos";
// A save looks for stale device keys below this number (the store cannot list keys; each look checks the file).
constexpr size_t StaleKeyProbe = 2 * MaxUserAddedDevices;

// Paths from the root, whatever key is current.
UnicodeString DeviceKey(size_t Number) {
    return u"\\" + UnicodeString(UserAddedDevicesKey) + u"\\DeviceInfo" +
           UnicodeString::FromUtf8(std::to_string(Number));
}

UnicodeString ServiceKey(size_t Device, size_t Service) {
    return DeviceKey(Device) + u"\\ServiceInfo" + UnicodeString::FromUtf8(std::to_string(Service));
}

// An integer value; Default when it is missing or of another type.
int32_t ReadInt(const Platform::TRegistry& Registry, std::u16string_view Name, int32_t Default) {
    return Registry.GetDataType(Name) == Platform::rdInteger ? Registry.ReadInteger(Name) : Default;
}

void LoadServices(Platform::TRegistry& Registry, size_t Number, TVAQDeviceInfo& Info) {
    for (size_t Service = 0; Service < MaxStoredServices; ++Service) {
        const UnicodeString Key = ServiceKey(Number, Service);
        if (!Registry.OpenKeyReadOnly(Key))
            continue;
        const int32_t Kind = ReadInt(Registry, u"ServiceType", dsNone);
        const int32_t Port = ReadInt(Registry, u"Port", 0);
        Registry.CloseKey();
        if (Kind == dsNone)
            continue;
        if (Port < 1 || Port > 65535) {
            VAQLog(0x102, u"%s - skipped service with port(%i) of reg-Key(%s)", LoadName, Port, Key);
            continue;
        }
        Info.SetService(Kind, Port, true);
    }
}

// A device key's name as a save writes it: "DeviceInfo" and a number below StaleKeyProbe without leading zeros (key
// names compare without regard to case).
bool IsDeviceKeyName(const UnicodeString& Name) {
    const UnicodeString Lower = Name.LowerCase();
    constexpr std::u16string_view Prefix = u"deviceinfo";
    if (Lower.size() <= Prefix.size() || Lower.size() > Prefix.size() + 3 ||
        Lower.compare(0, Prefix.size(), Prefix) != 0)
        return false;
    size_t Number = 0;
    for (size_t I = Prefix.size(); I < Lower.size(); ++I) {
        if (Lower[I] < u'0' || Lower[I] > u'9')
            return false;
        Number = Number * 10 + size_t(Lower[I] - u'0');
    }
    return (Lower[Prefix.size()] != u'0' || Lower.size() == Prefix.size() + 1) && Number < StaleKeyProbe;
}

// Whether the key of the user-added devices holds nothing but device keys: no value of its own, no other key.
bool HoldsDeviceKeysOnly(Platform::TRegistry& Registry) {
    if (!Registry.OpenKeyReadOnly(u"\\" + UnicodeString(UserAddedDevicesKey)))
        return false;
    bool Only = Registry.GetValueNames().empty();
    for (const UnicodeString& Name : Registry.GetKeyNames())
        Only = Only && IsDeviceKeyName(Name);
    Registry.CloseKey();
    return Only;
}

} // namespace

void RegLoad_UserAddedDeviceInfos(TUserAddedDeviceMap& Map) {
    try {
        Platform::TRegistry Registry(Platform::TRegAccess::Read);
        Registry.SetRootKey(Platform::TRegRoot::CurrentUser);
        for (size_t Number = 0; Number < MaxUserAddedDevices; ++Number) {
            const UnicodeString Key = DeviceKey(Number);
            if (!Registry.OpenKeyReadOnly(Key))
                continue;
            TVAQDeviceInfo Info;
            Info.SetUserAdded(true);
            const bool HasAddress = Registry.GetDataType(u"Address") == Platform::rdString;
            const UnicodeString Address = HasAddress ? Registry.ReadString(u"Address") : UnicodeString();
            if (!IsDottedIPv4(Address)) {
                Registry.CloseKey();
                VAQLog(0x102, u"%s - skipped reg-Key(%s): no IPv4 address", LoadName, Key);
                continue;
            }
            Info.SetConnectionKind(ReadInt(Registry, u"ConnectionKind", 0));
            Info.SetIPAddress(Address);
            Info.SetSslVerifyPeer(ReadInt(Registry, u"SslVerifyPeer", 1) != 0);
            Info.SetHttpErrorCount(uint32_t(ReadInt(Registry, u"ErroCountHttp", 0)));
            Registry.CloseKey();
            LoadServices(Registry, Number, Info);
            Map[Address] = Info;
        }
    } catch (const Platform::ERegistryException& Error) {
        VAQLog(0x102, u"%s - settings not read: %s", LoadName, UnicodeString::FromUtf8(Error.what()));
    }
}

void RegSave_UserAddedDeviceInfos(const TUserAddedDeviceMap& Map) {
    try {
        Platform::TRegistry Registry(Platform::TRegAccess::Full);
        Registry.SetRootKey(Platform::TRegRoot::CurrentUser);
        // Each key is written in place: a value that holds what it should is not written again (every change
        // rewrites the whole settings file). Keys the list no longer uses are erased afterwards, or, when they are
        // many and the parent key holds nothing else, all keys are erased first in one change.
        const size_t Kept = std::min(Map.size(), MaxUserAddedDevices);
        size_t StaleKeys = 0;
        for (size_t Stale = Kept; Stale < StaleKeyProbe; ++Stale)
            StaleKeys += Registry.KeyExists(DeviceKey(Stale)) ? 1 : 0;
        if (StaleKeys > Kept && HoldsDeviceKeysOnly(Registry))
            Registry.DeleteKey(u"\\" + UnicodeString(UserAddedDevicesKey));
        size_t Number = 0;
        for (const auto& [Address, Info] : Map) {
            if (Number == MaxUserAddedDevices) {
                VAQLog(0x102, u"%s - only %u devices stored", SaveName, unsigned(MaxUserAddedDevices));
                break;
            }
            const UnicodeString Key = DeviceKey(Number);
            if (!Registry.OpenKey(Key, true)) {
                VAQLog(0x102, u"%s - FAILED to create reg-Key(%s); IP(%s)", SaveName, Key, Info.GetIPAddress());
                continue;
            }
            Registry.WriteInteger(u"ConnectionKind", Vaqcslib_ns::dckFixedIP);
            Registry.WriteString(u"Address", Info.GetIPAddress());
            Registry.WriteInteger(u"SslVerifyPeer", Info.GetSslVerifyPeer() ? 1 : 0);
            Registry.WriteInteger(u"ErroCountHttp", int32_t(Info.GetHttpErrorCount()));
            Registry.CloseKey();
            const auto& Services = Info.GetServices();
            for (size_t Service = 0; Service < Services.size() && Service < MaxStoredServices; ++Service) {
                const UnicodeString SubKey = ServiceKey(Number, Service);
                if (!Registry.OpenKey(SubKey, true)) {
                    VAQLog(0x102, u"%s - FAILED to create DevInfo-ServiceInfo-reg-Key(%s); IP(%s)", SaveName, SubKey,
                           Info.GetIPAddress());
                    continue;
                }
                Registry.WriteInteger(u"ServiceType", Services[Service].Kind);
                Registry.WriteInteger(u"Port", Services[Service].Port);
                Registry.CloseKey();
            }
            for (size_t Service = Services.size(); Service < MaxStoredServices; ++Service)
                if (Registry.KeyExists(ServiceKey(Number, Service)))
                    Registry.DeleteKey(ServiceKey(Number, Service));
            ++Number;
        }
        // Also numbers beyond the ones read, as a longer list of another run left them.
        for (size_t Stale = Number; Stale < StaleKeyProbe; ++Stale)
            if (Registry.KeyExists(DeviceKey(Stale)))
                Registry.DeleteKey(DeviceKey(Stale));
    } catch (const Platform::ERegistryException& Error) {
        VAQLog(0x102, u"%s - settings not written: %s", SaveName, UnicodeString::FromUtf8(Error.what()));
    }
}

} // namespace VaqNetDevice_ns
