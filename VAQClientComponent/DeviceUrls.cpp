// Building device URLs from a record, with hosts checked by the shell's device-address rule.
#include "VAQClientComponent/DeviceUrls.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQShellExecute.h"

namespace VaqNetDevice_ns {

bool GetDeviceURL(const TVAQDeviceInfo& Info, UnicodeString& Url) {
    if (Vaqutil_ns::TVaqShellExecute::BuildDeviceUrl(Info.GetHostName(), 0, Info.FindService(dsHttps), Url))
        return true;
    VAQLog(0x102, u"%s - refused host(%s): no address or host name", u"TVAQNet_DeviceInfos::GetDeviceURL",
           Info.GetHostName());
    return false;
}

bool BuildDeviceRequestUrl(const TVAQDeviceInfo& Info, bool Https, const char16_t* Path, UnicodeString& Url) {
    const UnicodeString& Host = Https ? Info.GetHostName() : Info.GetIPAddress();
    TVAQDeviceServiceInfo Service;
    uint32_t Port = 0;
    if (Info.FindService(Https ? dsHttps : dsHttp, &Service) && Service.Port > 0 && Service.Port <= 65535 &&
        Service.Port != (Https ? 443 : 80))
        Port = uint32_t(Service.Port);
    if (!Vaqutil_ns::TVaqShellExecute::BuildDeviceUrl(Host, Port, Https, Url)) {
        VAQLog(0x102, u"%s - refused host(%s): no address or host name", u"TVAQNet_DeviceInfos::BuildDeviceRequestUrl",
               Host);
        return false;
    }
    Url += u"/";
    Url += Path;
    return true;
}

} // namespace VaqNetDevice_ns
