// The checked reading of a device's state summary, the configuration-state reply of the communication server and the
// token's data text.
#include "TestSupport/LogCapture.h"
#include "VAQClientComponent/DeviceDocuments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devicecfgreadtests {

using namespace VaqNetDevice_ns;

const std::string FullSummary = R"({"CtrlType":3,"FWVersion":167903232,"CRC1":-5,"CRC2":0,"CRC3":7,"TSConfig":-1.0,)"
                                R"("ProjectID":1094844416,"DeviceID":4,"TSResources":2,"DeviceType":20,)"
                                R"("HardwareName":"HW","DeviceName":"Desk"})";

TEST(DeviceCfgRead, ASummaryWithEveryKeyFillsTheRecordAndMarksTheChecksums) {
    TVAQDeviceInfo Info;
    UnicodeString Invalid;
    ASSERT_TRUE(ReadDeviceCfgInfo(Info, FullSummary, Invalid));
    EXPECT_EQ(Invalid, u"");
    EXPECT_EQ(Info.GetCtrlType(), 3);
    EXPECT_EQ(Info.GetFirmwareVersion(), 0x0A020000u);
    EXPECT_EQ(Info.GetCRC1(), -5);
    EXPECT_EQ(Info.GetCRC3(), 7);
    EXPECT_EQ(Info.GetTSConfig(), -1);
    EXPECT_EQ(Info.GetProjectID(), 0x41420000);
    EXPECT_EQ(Info.GetTSResources(), 2);
    EXPECT_EQ(Info.GetDeviceType(), 20);
    EXPECT_EQ(Info.GetHardwareName(), u"HW");
    EXPECT_EQ(Info.GetDeviceName(), u"Desk");
    EXPECT_TRUE(Info.IsCRCReported(1) && Info.IsCRCReported(2) && Info.IsCRCReported(3));
}

TEST(DeviceCfgRead, MissingAndMistypedKeysGiveOneLineEachWithTheJsonType) {
    struct TCase {
        std::string From, To;
        const char16_t* Line;
    };
    const TCase Cases[] = {
        {R"("CtrlType":3,)", "", u"\nJSON-Data invalid, missing \"CtrlType\" integer or invalid type(0)"},
        {R"("CRC1":-5)", R"("CRC1":"x")", u"\nJSON-Data invalid, missing \"CRC1\" integer or invalid type(4)"},
        {R"("HardwareName":"HW")", R"("HardwareName":5)",
         u"\nJSON-Data invalid, missing \"HardwareName\" string or invalid type(1)"},
        {R"("TSConfig":-1.0)", R"("TSConfig":5.0)",
         u"\nJSON-Data invalid, missing \"TSConfig\" integer or invalid type(3)"},
        {R"("DeviceID":4)", R"("DeviceID":3000000000)",
         u"\nJSON-Data invalid, missing \"DeviceID\" integer or invalid type(1)"},
        {R"("TSResources":2)", R"("TSResources":18446744073709551615)",
         u"\nJSON-Data invalid, missing \"TSResources\" integer or invalid type(2)"},
        {R"("DeviceType":20)", R"("DeviceType":[20])",
         u"\nJSON-Data invalid, missing \"DeviceType\" integer or invalid type(6)"},
    };
    for (const TCase& Case : Cases) {
        std::string Text = FullSummary;
        Text.replace(Text.find(Case.From), Case.From.size(), Case.To);
        SCOPED_TRACE(Text);
        TVAQDeviceInfo Info;
        UnicodeString Invalid;
        EXPECT_TRUE(ReadDeviceCfgInfo(Info, Text, Invalid));
        EXPECT_EQ(Invalid, Case.Line);
    }
    // A checksum that is not there is not reported.
    TVAQDeviceInfo Info;
    UnicodeString Invalid;
    EXPECT_TRUE(ReadDeviceCfgInfo(Info, R"({"CRC2":9})", Invalid));
    EXPECT_FALSE(Info.IsCRCReported(1));
    EXPECT_TRUE(Info.IsCRCReported(2));
}

TEST(DeviceCfgRead, TextsThatAreNoSummaryAreRefusedWithALine) {
    vaqtest::TLogCapture Log(0x102);
    for (const std::string& Text : {std::string("<html>"), std::string(), std::string("[1]"),
                                    "{\"DeviceName\":\"" + std::string(65 * 1024, 'a') + "\"}"}) {
        TVAQDeviceInfo Info;
        UnicodeString Invalid;
        EXPECT_FALSE(ReadDeviceCfgInfo(Info, Text, Invalid)) << Text.substr(0, 20);
        EXPECT_EQ(Invalid, u"");
    }
    EXPECT_EQ(Log.With(u"Parse error for DeviceInfo-Json").size(), 4u);
    // An empty text is said to be one, not given the parser's word for no value.
    EXPECT_EQ(Log.With(u"Parse error for DeviceInfo-Json, streamlen(0), err-msg(empty document)").size(), 1u);
}

TEST(DeviceCfgRead, TheServerReplyCarriesWhatItsLengthHolds) {
    std::vector<uint8_t> Bytes(26);
    for (size_t Index = 0; Index < Bytes.size(); ++Index)
        Bytes[Index] = uint8_t(Index + 1);
    struct TCase {
        size_t Count;
        bool Read;
        int32_t TSResources;
        bool CRC1, CRC2, CRC3;
    };
    const TCase Cases[] = {
        {5, false, 77, false, false, false},        {6, true, -1, false, false, false},
        {13, true, -1, false, false, false},        {14, true, 0x0B0C0D0E, false, false, false},
        {18, true, 0x0B0C0D0E, true, false, false}, {26, true, 0x0B0C0D0E, true, true, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Count);
        TVAQDeviceInfo Info;
        Info.SetTSResources(77);
        Info.SetCRC2(99);
        EXPECT_EQ(ApplyDeviceCfgReply(Info, Bytes.data(), Case.Count), Case.Read);
        EXPECT_EQ(Info.GetTSResources(), Case.TSResources);
        EXPECT_EQ(Info.IsCRCReported(1), Case.CRC1);
        EXPECT_EQ(Info.IsCRCReported(2), Case.CRC2);
        EXPECT_EQ(Info.IsCRCReported(3), Case.CRC3);
        if (Case.Read) {
            EXPECT_EQ(Info.GetCtrlType(), 0x0102);
            EXPECT_EQ(Info.GetFirmwareVersion(), 0x03040506u);
        }
        // A checksum the reply does not carry keeps its value.
        EXPECT_EQ(Info.GetCRC2(), Case.CRC2 ? 0x13141516 : 99);
        if (Case.CRC1) {
            EXPECT_EQ(Info.GetCRC1(), 0x0F101112);
        }
    }
}

TEST(DeviceCfgRead, TheTokenTravelsEscapedInTheDataText) {
    EXPECT_EQ(BuildTokenBody(u"t1"), R"({  "Header" : {}, "Body" : { "Token" : "t1"  }})");
    EXPECT_EQ(BuildTokenBody(u"a\"b\r\n"), "{  \"Header\" : {}, \"Body\" : { \"Token\" : \"a\\\"b\\u000d\\u000a\"  }}");
}

} // namespace devicecfgreadtests
