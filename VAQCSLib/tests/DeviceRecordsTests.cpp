// Tests of the device, routing and logic-state records: device types, the announcement fill, stream forms, logic
// look-up and texts.
#include "CSTestSupport.h"

#include "Platform/Streams.h"
#include "TestSupport/LogCapture.h"
#include "VAQCSLib/BCDevice.h"
#include "VAQCSLib/BCStates.h"
#include "VAQData/Filters/StreamHeader.h"

#include <gtest/gtest.h>

namespace DeviceRecordsTests {
using namespace Vaqcslib_ns;
using cstest::TBytes;

TEST(DeviceTypes, EveryRowOfTheTable) {
    const struct {
        int Type;
        const char16_t* Name;
    } Rows[] = {
        {0, u"(Service)"},
        {1, u"74/NK"},
        {2, u"74/KH"},
        {3, u"QL610-380 (TFT)"},
        {4, u"74/LQ"},
        {5, u"74/LW"},
        {6, u"Partner Console"},
        {7, u"74-9382 (TFT)"},
        {8, u"Series74/KA"},
        {9, u"Series74/KB"},
        {10, u"Series74/KC"},
        {12, u"VAQ KB IP"},
        {13, u"Series74/KA2"},
        {14, u"Series74/KB2"},
        {15, u"Series74/KC2"},
        {16, u"Service Mode"},
        {17, u"YARROWLINE Didadiruze"},
        {18, u"AES67 Module"},
        {19, u"(Service Controller 11)"},
        {20, u"KB3 IP Core"},
        {21, u"KC3 IP Core"},
        {22, u"Service Mode"},
        {23, u"Service Mode"},
        {24, u"Dante Module"},
        {26, u"KA3 IP Core"},
        {27, u"Service Mode"},
        {28, u"QL3"},
        {29, u"Service Mode"},
        {42, u"QL 6100D"},
        {255, u"(Conn. lost)"},
        {11, u"(unknown)"},
        {25, u"(unknown)"},
        {30, u"(unknown)"},
        {41, u"(unknown)"},
        {43, u"(unknown)"},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(GetDeviceTypeText(TBCDeviceType(Row.Type)), Row.Name) << Row.Type;
}

TEST(DeviceRecord, AnnouncementFillAndDescription) {
    auto Msg = cstest::Message(cstest::Announcement());
    IBCDevice* Device = Msg->GetBCDevice();
    ASSERT_NE(Device, nullptr);
    EXPECT_EQ(Device->GetMAC(), 0x000A0B0Cu);
    EXPECT_EQ(Device->GetDID(), 5);
    EXPECT_EQ(Device->GetPIDText(), u"AC D");
    EXPECT_EQ(Device->GetTS(), 16u);
    EXPECT_EQ(Device->GetDeviceName(), u"DESK1");
    EXPECT_EQ(Device->GetHardwareName(), u"");
    EXPECT_EQ(Device->GetName(), u"DESK1");
    EXPECT_EQ(Device->GetDeviceType(), 42);
    EXPECT_EQ(Device->GetFirmwareVersion(), 0u);
    EXPECT_EQ(Msg->GetDeviceRecord()->Modules().Size(), 0u);
    EXPECT_EQ(Device->GetDescription(), u"QL 6100D(DESK1) DID(5) PID(AC D)");
    // The stored datagram is never converted: the id reads as received, and decoding again gives the same.
    EXPECT_EQ(Msg->GetUDPID(), 0x06061999u);
    EXPECT_EQ(cstest::StoredBytes(*Msg), cstest::Announcement());
    Msg->ClearDecoded();
    IBCDevice* Again = Msg->GetBCDevice();
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Again->GetDescription(), u"QL 6100D(DESK1) DID(5) PID(AC D)");
    EXPECT_EQ(Again->GetMAC(), 0x000A0B0Cu);
}

TEST(DeviceRecord, OldFirmwareVersionIsFixedAfterReadAndWrite) {
    for (uint32_t Version : {0x02041B00u, 0x01020304u}) {
        const uint32_t Expected = Version == 0x02041B00u ? 0x05630000u : Version;
        TBCDevice Source(nullptr);
        Source.FirmwareVersion = Version;
        Source.MAC = 0x123456;
        Platform::TMemoryStream Stream;
        ASSERT_TRUE(Source.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion));
        EXPECT_EQ(Source.FirmwareVersion, Expected);
        TBCDevice Read(nullptr);
        ASSERT_TRUE(Read.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0));
        EXPECT_EQ(Read.FirmwareVersion, Expected);
        EXPECT_EQ(Read.MAC, 0x123456u);
    }
}

TEST(RoutingRecord, PayloadFillAndStreamRoundTrip) {
    auto Msg = cstest::Message(cstest::Concat({{0xFE, 0x10, 0x01, 0x02}, cstest::RoutingPayload()}));
    TBCRouting* Routing = Msg->GetBCRouting();
    ASSERT_NE(Routing, nullptr);
    EXPECT_EQ(Routing->PID, 0x4143u);
    EXPECT_EQ(Routing->DID, 7);
    ASSERT_EQ(Routing->CPCount, 2);
    ASSERT_EQ(Routing->Crosspoints().Size(), 2u);
    EXPECT_EQ(Routing->Crosspoints()[0]->OutputAddr, 1u);
    EXPECT_EQ(Routing->Crosspoints()[0]->InputAddr, 2u);
    EXPECT_EQ(Routing->Crosspoints()[1]->OutputAddr, 3u);
    EXPECT_EQ(Routing->Crosspoints()[1]->InputAddr, 4u);

    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Routing->ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion));
    TBCRouting Read(nullptr);
    ASSERT_TRUE(Read.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0));
    EXPECT_EQ(Read.PID, 0x4143u);
    ASSERT_EQ(Read.CPCount, 2);
    ASSERT_EQ(Read.Crosspoints().Size(), 2u);
    EXPECT_EQ(Read.Crosspoints()[1]->InputAddr, 4u);

    // A stream that announces more crosspoints than it holds reads as the ones it holds.
    Routing->CPCount = 255;
    Platform::TMemoryStream Short;
    ASSERT_TRUE(Routing->ToBinaryStream(&Short, false, &Bo_ns::DeviceDataVersion));
    TBCRouting Partial(nullptr);
    Partial.DoStreamIO(&Short, false, &Bo_ns::DeviceDataVersion, 0);
    EXPECT_EQ(Partial.CPCount, 2);
    EXPECT_EQ(Partial.Crosspoints().Size(), 2u);

    TBytes Empty = {0x00, 0x00, 0x41, 0x43, 0x07, 0x00};
    auto None = cstest::Message(cstest::Concat({{0xFE, 0x10, 0x01, 0x00}, Empty}));
    ASSERT_NE(None->GetBCRouting(), nullptr);
    EXPECT_EQ(None->GetBCRouting()->Crosspoints().Size(), 0u);
}

TEST(LogicRecord, StatesOfBothRangesAndTexts) {
    TBCLogic Low(nullptr, 0);
    const uint8_t LowPayload[] = {0, 0, 0, 0, 3, 0x01, 0x80};
    Low.FillFromPayload(LowPayload, sizeof LowPayload);
    const struct {
        uint32_t ID;
        bool Covered;
        bool State;
    } Cases[] = {
        {0x03000004, true, true},   {0x03000005, true, false},  {0x0300000B, true, false},
        {0x03000013, true, true},   {0x03000014, false, false}, {0x03000003, false, false},
        {0x04000004, false, false}, {0x03FF0004, true, true}, // bits 16-23 are not looked at
    };
    for (const auto& Case : Cases) {
        bool State = !Case.State;
        const bool Sentinel = State;
        EXPECT_EQ(Low.GetLogicState(Case.ID, State), Case.Covered) << std::hex << Case.ID;
        EXPECT_EQ(State, Case.Covered ? Case.State : Sentinel) << std::hex << Case.ID;
    }

    TBCLogic High(nullptr, 2000);
    const uint8_t HighPayload[] = {0, 0, 0, 0, 0, 0x0A, 0xFF};
    High.FillFromPayload(HighPayload, sizeof HighPayload);
    bool State = true;
    EXPECT_TRUE(High.GetLogicState(2000, State));
    EXPECT_FALSE(State);
    EXPECT_TRUE(High.GetLogicState(2001, State));
    EXPECT_TRUE(State);
    EXPECT_FALSE(High.GetLogicState(1999, State));
    EXPECT_EQ(High.GetText(-1), u"LX1 0A FF");
    EXPECT_EQ(High.GetText(1), u"LX1 0A");
    EXPECT_EQ(Low.GetText(-1), u"LX0 01 80");
}

TEST(LogicRecord, MoreThan255StateBytesWriteTheFirst255) {
    vaqtest::TLogCapture Log(0x8006);
    TBCLogic Big(nullptr, 0);
    TBytes Payload = {0, 0, 0x41, 0x43, 9};
    for (int i = 0; i < 300; ++i)
        Payload.push_back(uint8_t(i));
    Big.FillFromPayload(Payload.data(), Payload.size());
    ASSERT_EQ(Big.States().Size(), 300u);
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Big.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion));
    EXPECT_EQ(Log.With(u"300 state bytes, only the first 255 written").size(), 1u);
    TBCLogic Read(nullptr, 0);
    ASSERT_TRUE(Read.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0));
    EXPECT_EQ(Read.Len, 255);
    ASSERT_EQ(Read.States().Size(), 255u);
    EXPECT_EQ(Read.States()[254], 254);
    EXPECT_EQ(Read.PID, 0x4143u);
    EXPECT_EQ(Read.DID, 9);
}

} // namespace DeviceRecordsTests
