// Tests of the device URLs: scheme and host by the services, ports written only when not the default, and hosts
// that are no address or host name refused.
#include "TestSupport/LogCapture.h"
#include "VAQClientComponent/DeviceUrls.h"

#include <gtest/gtest.h>

namespace DeviceUrlsTests {
using namespace VaqNetDevice_ns;

TEST(DeviceUrls, SchemeHostAndPortByTheServices) {
    vaqtest::TLogCapture Log(0x102);
    struct TCase {
        const char16_t* Host;
        int32_t HttpPort, HttpsPort; // 0: no such service
        bool Https;
        const char16_t* Url; // nullptr: refused
        const char16_t* Page;
    };
    const TCase Cases[] = {
        {u"dev1.local", 80, 443, true, u"https://dev1.local/state/devicecfginfo.json", u"https://dev1.local"},
        {u"dev1.local", 80, 8443, true, u"https://dev1.local:8443/state/devicecfginfo.json", u"https://dev1.local"},
        {u"dev1.local", 8080, 0, false, u"http://127.0.0.7:8080/state/devicecfginfo.json", u"http://dev1.local"},
        {u"dev1.local", 0, 0, false, u"http://127.0.0.7/state/devicecfginfo.json", u"http://dev1.local"},
        {u"a b", 0, 443, true, nullptr, nullptr},
        {u"dev1.local/x", 0, 443, true, nullptr, nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(Case.Host)));
        TVAQDeviceInfo Info;
        Info.SetHostName(Case.Host);
        Info.SetIPAddress(u"127.0.0.7");
        if (Case.HttpPort != 0)
            Info.SetService(dsHttp, Case.HttpPort, true);
        if (Case.HttpsPort != 0)
            Info.SetService(dsHttps, Case.HttpsPort, true);
        UnicodeString Url;
        EXPECT_EQ(BuildDeviceRequestUrl(Info, Case.Https, u"state/devicecfginfo.json", Url), Case.Url != nullptr);
        if (Case.Url != nullptr) {
            EXPECT_EQ(Url, Case.Url);
        }
        UnicodeString Page;
        EXPECT_EQ(GetDeviceURL(Info, Page), Case.Page != nullptr);
        if (Case.Page != nullptr) {
            EXPECT_EQ(Page, Case.Page);
        }
    }
    EXPECT_EQ(Log.With(u"refused host(a b)").size(), 2u);
}

} // namespace DeviceUrlsTests
