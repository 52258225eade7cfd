// Tests of the device record: setters that store only changes, services, the firmware version text, items of the
// versions document (64-bit integers, other types, deep nesting) and the change signature.
#include "TestSupport/LogCapture.h"
#include "VAQClientComponent/DeviceInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace DeviceInfoTests {
using namespace VaqNetDevice_ns;

TEST(DeviceInfo, SettersServicesAndCopies) {
    TVAQDeviceInfo Info;
    EXPECT_TRUE(Info.GetSslVerifyPeer());
    EXPECT_FALSE(Info.GetUserAdded());
    EXPECT_TRUE(Info.SetIPAddress(u"192.168.1.20"));
    EXPECT_EQ(Info.GetHostName(), u"192.168.1.20");
    EXPECT_FALSE(Info.SetIPAddress(u"192.168.1.20"));
    EXPECT_TRUE(Info.SetHostName(u"dev1.local"));
    EXPECT_TRUE(Info.SetIPAddress(u"192.168.1.21"));
    EXPECT_EQ(Info.GetHostName(), u"dev1.local");
    EXPECT_TRUE(Info.SetService(dsHttps, 8443, true));
    EXPECT_FALSE(Info.SetService(dsHttps, 443, true));
    TVAQDeviceServiceInfo Service;
    ASSERT_TRUE(Info.FindService(dsHttps, &Service));
    EXPECT_EQ(Service.Port, 8443);
    EXPECT_FALSE(Info.FindService(dsHttp));
    Info.SetCRC1(1), Info.SetCRC2(2), Info.SetCRC3(3);
    const TVAQDeviceInfo Copy = Info;
    EXPECT_EQ(Copy.GetCRC1() + Copy.GetCRC2() * 10 + Copy.GetCRC3() * 100, 321);
    EXPECT_EQ(Copy.GetServices(), Info.GetServices());
    EXPECT_TRUE(Info.SetService(dsHttps, 443, false));
    EXPECT_FALSE(Info.SetService(dsHttps, 443, false));
    for (uint32_t Count = 0; Count < 5; ++Count) {
        Info.SetHttpErrorCount(Count);
        EXPECT_EQ(Info.IsHttpErrorLimitReached(), Count >= 3) << Count;
    }
    Info.ResetHttpErrorCount();
    EXPECT_EQ(Info.GetHttpErrorCount(), 0u);
}

TEST(DeviceInfo, FirmwareVersionText) {
    vaqtest::TLogCapture Log(0x102);
    TVAQDeviceInfo Info;
    EXPECT_EQ(Info.GetFirmwareVersionStr(), u"0.0.0.0");
    Info.SetFirmwareVersion(0x05060708);
    EXPECT_EQ(Info.GetFirmwareVersionStr(), u"5.6.7.8");
    Info.SetFirmwareVersionText(u"5.6.7.9");
    EXPECT_EQ(Info.GetFirmwareVersionStr(), u"5.6.7.9");
    EXPECT_EQ(
        Log.With(u"TVAQDeviceInfo::GetFirmwareVersionStr IP() - Found different Version-MDNS/JSON(5.6.7.9/5.6.7.8)")
            .size(),
        1u);
    Info.SetFirmwareVersion(0);
    EXPECT_EQ(Info.GetFirmwareVersionStr(), u"5.6.7.9");
    EXPECT_EQ(Log.With(u"Found different Version").size(), 1u);
}

TEST(DeviceInfo, VersionsItems) {
    vaqtest::TLogCapture Log(0x102);
    struct TCase {
        const char* Document;
        const char16_t* Path;
        const char16_t* Value;
        const char16_t* Line;
    };
    const std::string Deep = std::string(100, '[') + std::string(100, ']');
    const TCase Cases[] = {
        {"", u"a.b", u"", nullptr},
        {R"({"a":{"b":7}})", u"a.b", u"7", nullptr},
        {R"({"a":{"b":"x"}})", u"a.b", u"x", nullptr},
        {R"({"a":{"b":true}})", u"a.b", u"", u"TVAQDeviceInfo::GetVersionsItemValue - INVALID-ItemType(5) for Item(b)"},
        {R"({"a":9007199254740993})", u"a", u"9007199254740993", nullptr},
        {R"({"a":18446744073709551615})", u"a", u"18446744073709551615", nullptr},
        {R"({"a":-5,"b":6})", u"a.b", u"-5", nullptr},
        {R"({"a":5.0})", u"a", u"", u"INVALID-ItemType(3) for Item(a)"},
        {R"({"a":{"b":7}})", u"a..b", u"", u"got length == 0, INVALID ItemName(a..b)"},
        {"{\"a\":\"\xc3\x28\"}", u"a", u"", u"INVALID-ItemType(4) for Item(a)"},
        {"not json", u"a", u"", u"Parse error for DeviceVersions-Json, streamlen(8)"},
        {Deep.c_str(), u"a", u"", u"Parse error for DeviceVersions-Json, streamlen(200)"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Document);
        TVAQDeviceInfo Info;
        Info.SetVersionsDocument(Case.Document);
        EXPECT_EQ(Info.GetVersionsItemValue(Case.Path), Case.Value);
        if (Case.Line != nullptr) {
            EXPECT_EQ(Log.With(Case.Line).size(), 1u);
        }
    }
}

TEST(DeviceInfo, ChangeSignatureOfTheIdentity) {
    TVAQDeviceInfo Empty;
    EXPECT_TRUE(Empty.UpdateChangeSignature());
    EXPECT_EQ(Empty.GetChangeSignature(), 0xA703BFA6u);
    EXPECT_FALSE(Empty.UpdateChangeSignature());
    TVAQDeviceInfo Desk;
    Desk.SetIPAddress(u"192.168.1.20");
    Desk.SetHardwareName(u"KB3");
    Desk.SetDeviceName(u"DESK1");
    Desk.SetProjectID(0x41424344);
    Desk.SetDeviceID(1);
    Desk.SetService(dsHttp, 80, true);
    Desk.SetDeviceType(20);
    Desk.UpdateChangeSignature();
    EXPECT_EQ(Desk.GetChangeSignature(), 0x2BD17B4Cu);
    EXPECT_EQ(Desk.GetProjectIDText(), u"ABCD");
    // Serial number, checksums and time stamps are not part of the identity.
    TVAQDeviceInfo Same = Desk;
    Same.SetSerialNumber(u"SN1");
    Same.SetCRC1(5);
    Same.SetTSConfig(-1);
    Same.SetTSResources(9);
    EXPECT_FALSE(Same.UpdateChangeSignature());
    EXPECT_EQ(Same.GetChangeSignature(), Desk.GetChangeSignature());
}

} // namespace DeviceInfoTests
