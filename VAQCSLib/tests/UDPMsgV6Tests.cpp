// Tests of the V6 message: decoding by id, the converted CAN blocks, texts, short datagrams and the stream form of
// messages and lists.
#include "CSTestSupport.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "TestSupport/FrozenLines.h"
#include "TestSupport/LogCapture.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/StreamHeader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace UDPMsgV6Tests {
using namespace Vaqcslib_ns;
using cstest::Message;
using cstest::TBytes;

TBytes Filled(TBytes Head, size_t Size) {
    for (size_t i = Head.size(); i < Size; ++i)
        Head.push_back(uint8_t(i));
    return Head;
}

TBytes IOStatePayload(TBCDevice& Device) {
    Platform::TMemoryStream Stream;
    EXPECT_TRUE(Device.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion));
    TBytes Bytes(size_t(Stream.Size()));
    Stream.SetPosition(0);
    Stream.ReadBuffer(Bytes.data(), int64_t(Bytes.size()));
    return Bytes;
}

TEST(UDPMsgV6Text, HeaderDataAndCharacters) {
    auto Msg = Message({0xFE, 0x00, 0x00, 0x02, 0x41, 0x0A});
    EXPECT_EQ(Msg->GetText(true), u"0xFE000002   2 41 0A {A.}");
    EXPECT_EQ(Msg->GetText(false), u"0xFE000002   2 ");
    EXPECT_EQ(Message({0x01, 0x02, 0x03, 0x04})->GetText(true), u"0x01020304   0 {}");
}

TEST(UDPMsgV6Decode, CANBlocksOfBothKinds) {
    auto Status = Message(Filled({0xFE, 0x00, 0x00, 0x02}, 14));
    TVAQCANBlock* Block = Status->GetCANBlock();
    ASSERT_NE(Block, nullptr);
    EXPECT_EQ(uint32_t(Block->ID), 0xFE000002u);
    EXPECT_EQ(Block->Len, 10);
    EXPECT_TRUE(std::equal(Block->Data, Block->Data + 10, cstest::StoredBytes(*Status).begin() + 4));

    TBytes Raw = Filled({0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x01, 0x08, 0x09, 0xAA, 0xBB, 0xCC, 0xDD}, 20);
    auto Other = Message(Raw);
    Block = Other->GetCANBlock();
    ASSERT_NE(Block, nullptr);
    EXPECT_EQ(uint32_t(Block->ID), 0x12345678u);
    EXPECT_EQ(Block->Len, 20);
    const TBytes Expected = {0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00, 0x08, 0x09, 0xDD, 0xCC, 0xBB, 0xAA};
    EXPECT_TRUE(std::equal(Expected.begin(), Expected.end(), Block->Data));
    EXPECT_TRUE(std::equal(Block->Data + 14, Block->Data + 20, Raw.begin() + 14));
    // The stored bytes and the id stay as received.
    EXPECT_EQ(cstest::StoredBytes(*Other), Raw);
    EXPECT_EQ(Other->GetUDPID(), 0x12345678u);

    auto Long = Message(Filled({0x12, 0x34, 0x56, 0x78}, 300));
    ASSERT_NE(Long->GetCANBlock(), nullptr);
    EXPECT_EQ(Long->GetCANBlock()->Len, 255);
    EXPECT_EQ(Message({0xFE, 0xFF, 0xFF, 0xFF})->GetUDPID(), 0xFFFFFFFEu);
}

// Ids that read as the decode states' numbers: a message decodes once, so a block held across other getters (and a
// device address built from the message) stays the one the message owns.
TEST(UDPMsgV6Decode, IdsOfEveryValueDecodeOnce) {
    for (const uint32_t ID : {0xFFFFFFFFu, 0xFFFFFFFEu}) {
        auto Msg = Message(Filled({0xFF, 0xFF, 0xFF, uint8_t(ID)}, 12), 0x0A000001, 2009);
        TVAQCANBlock* Block = Msg->GetCANBlock();
        ASSERT_NE(Block, nullptr);
        EXPECT_TRUE(Msg->IsDecoded());
        EXPECT_EQ(Msg->GetBCDevice(), nullptr);
        EXPECT_EQ(Msg->GetBCRouting(), nullptr);
        EXPECT_EQ(Msg->GetBCLogic(), nullptr);
        const TDeviceAddr Address(*Msg, u"UDP");
        EXPECT_EQ(Address.CK, dckNone);
        EXPECT_EQ(Msg->GetCANBlock(), Block);
        EXPECT_EQ(uint32_t(Block->ID), ID);
        EXPECT_EQ(Block->Len, 8);
        EXPECT_EQ(Block->Data[0], 4);
    }
}

TEST(UDPMsgV6Decode, ShortDatagramsGiveADefinedResultAndOneLine) {
    vaqtest::TLogCapture Log(0x8006);
    Vaqinfo_ns::ReasonLines().Reset();
    for (const TBytes& Bytes : {TBytes(), TBytes{0xFE}, TBytes{0xFE, 0x00}, TBytes{0xFE, 0x00, 0x00}}) {
        auto Short = Message(Bytes);
        EXPECT_EQ(Short->GetCANBlock(), nullptr);
        EXPECT_EQ(Short->GetBCDevice(), nullptr);
        EXPECT_EQ(Short->GetDecodedID(), udpNoID);
        EXPECT_EQ(Short->GetUDPID(), 0u);
    }
    // The same reason within the second: one line.
    EXPECT_EQ(Log.With(u"TUDPMsgV6::GetUDPID: data stream not valid").size(), 1u);

    const TBytes Announcement = cstest::Announcement();
    TBytes WithModules = Announcement;
    WithModules[30] = 0xFF;
    WithModules[31] = 0xFF;
    const struct {
        TBytes Bytes;
        bool Record;
        const char16_t* Line;
    } Cases[] = {
        {TBytes(Announcement.begin(), Announcement.begin() + 20), false, u"announcement too short(20)"},
        {TBytes(WithModules.begin(), WithModules.begin() + 31), false, u"announcement too short(31)"},
        {WithModules, true, nullptr},
        {{0xFE, 0x10, 0x01, 0x00, 0, 0, 0x41, 0x43, 7}, false, u"routing too short(5)"},
        {cstest::Concat({{0xFE, 0x10, 0x01, 0x00, 0, 0, 0x41, 0x43, 7, 255}, TBytes(16, 1)}), true,
         u"routing too short(22)"},
        {{0xFE, 0x06, 0x20, 0x23, 0, 0, 0x41, 0x43}, false, u"logic too short(4)"},
        {{0x12, 0x34, 0x56, 0x78, 1, 2, 3, 4, 5}, true, u"message too short(9)"},
    };
    for (const auto& Case : Cases) {
        Vaqinfo_ns::ReasonLines().Reset();
        auto Msg = Message(Case.Bytes);
        const bool Record = Msg->GetBCDevice() != nullptr || Msg->GetBCRouting() != nullptr ||
                            Msg->GetBCLogic() != nullptr || Msg->GetCANBlock() != nullptr;
        EXPECT_EQ(Record, Case.Record) << Case.Bytes.size();
        EXPECT_EQ(cstest::StoredBytes(*Msg), Case.Bytes);
        if (Case.Line != nullptr) {
            EXPECT_EQ(Log.With(Case.Line).size(), 1u) << Case.Bytes.size();
        }
    }
    auto Partial = Message(cstest::Concat({{0xFE, 0x10, 0x01, 0x00, 0, 0, 0x41, 0x43, 7, 255}, TBytes(16, 1)}));
    EXPECT_EQ(Partial->GetBCRouting()->CPCount, 2);
    EXPECT_EQ(Partial->GetBCRouting()->Crosspoints().Size(), 2u);

    // A flood gives one line a second for each reason, the next one with the count of that reason's lines left out.
    const size_t NoID = Log.With(u"TUDPMsgV6::GetUDPID: data stream not valid").size();
    vaqtest::TFrozenLines Lines;
    for (int i = 0; i < 5; ++i)
        Message({0xFE, 0x06, 0x20, 0x24, 1})->GetBCLogic();
    Message({0xFE, 0x10, 0x01, 0x00, 0})->GetBCRouting();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Message({0xFE, 0x00})->GetUDPID(), 0u);
    EXPECT_EQ(Log.With(u"logic too short(1)").size(), 1u);
    EXPECT_EQ(Log.With(u"routing too short(1)").size(), 1u);
    EXPECT_EQ(Log.With(u"TUDPMsgV6::GetUDPID: data stream not valid").size(), NoID + 1);
    Lines.Now += 999;
    Message({0xFE, 0x06, 0x20, 0x24, 1, 2})->GetBCLogic();
    EXPECT_TRUE(Log.With(u"logic too short(2)").empty());
    Lines.Now += 1;
    Message({0xFE, 0x06, 0x20, 0x24, 1, 2, 3})->GetBCLogic();
    EXPECT_EQ(Log.With(u"TUDPMsgV6::Decode - logic too short(3) (5 left out before)").size(), 1u);
    EXPECT_EQ(Message({0xFE})->GetUDPID(), 0u);
    EXPECT_EQ(Log.With(u"TUDPMsgV6::GetUDPID: data stream not valid (2 left out before)").size(), 1u);
}

TEST(UDPMsgV6Decode, IOStatePayloads) {
    cstest::RegisterClasses();
    TBCDevice Device(nullptr);
    Device.MAC = 0xABCDEF;
    Device.DID = 9;
    Device.PID = 0x41424344;
    Device.HardwareName().SetText(u"HW");
    Device.DeviceType = 20;
    auto Msg = Message(cstest::Concat({{0xFE, 0x06, 0x20, 0x05}, IOStatePayload(Device)}));
    IBCDevice* Read = Msg->GetBCDevice();
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Msg->GetIOState(), 0);
    EXPECT_EQ(Read->GetMAC(), 0xABCDEFu);
    EXPECT_EQ(Read->GetDID(), 9);
    EXPECT_EQ(Read->GetPIDText(), u"ABCD");
    EXPECT_EQ(Read->GetName(), u"HW");
    EXPECT_EQ(Read->GetDeviceTypeName(), u"KB3 IP Core");

    vaqtest::TLogCapture Log(0x8006);
    // Payloads the reader refuses: no record, the code kept, the next getter reads again.
    TBytes Truncated = IOStatePayload(Device);
    Truncated.resize(Truncated.size() / 2);
    for (const TBytes& Payload : {TBytes(), Truncated, TBytes(64, 0xFF)}) {
        Vaqinfo_ns::ReasonLines().Reset();
        auto Bad = Message(cstest::Concat({{0xFE, 0x06, 0x20, 0x05}, Payload}));
        EXPECT_EQ(Bad->GetBCDevice(), nullptr) << Payload.size();
        EXPECT_GE(Bad->GetIOState(), 999) << Payload.size();
        EXPECT_EQ(Bad->GetDecodedID(), udpNotDecoded);
        EXPECT_EQ(Bad->GetBCDevice(), nullptr);
        EXPECT_NE(Bad->Describe().find(Platform::Format(u", IOState(%d), UDPID-Unknown!", int(Bad->GetIOState()))),
                  UnicodeString::npos);
    }
    EXPECT_EQ(Log.With(u"TUDPMsgV6::Decode - IO state not read(").size(), 3u);
}

TEST(UDPMsgV6Decode, MarkedSenderPortAndDescriptions) {
    auto Marked = Message(cstest::Announcement(), 0, 0xFFFF);
    for (int i = 0; i < 2; ++i) {
        IBCDevice* Device = Marked->GetBCDevice();
        ASSERT_NE(Device, nullptr);
        EXPECT_EQ(Device->GetPortFlag(), 1);
        EXPECT_EQ(Device->GetPortValue(), -1);
        Device->SetPortValue(5);
    }
    EXPECT_EQ(Marked->Describe(), u"0x06061999  28 , IOState(0), BCDevice: QL 6100D(DESK1) DID(5) PID(AC D)");
    EXPECT_EQ(Message({0xFE, 0x00, 0x00, 0x02, 0x41})->Describe(),
              u"0xFE000002   1 , IOState(0), CANBlock: 0xFE000002   141 " + UnicodeString(21, u' ') + u"{A}");
    EXPECT_EQ(Message(cstest::Concat({{0xFE, 0x10, 0x01, 0x00}, cstest::RoutingPayload()}))->Describe(),
              u"0xFE100100  22 , IOState(0), BCRouting-PID(AC)");
    EXPECT_EQ(Message({0xFE, 0x06, 0x20, 0x24, 0x41, 0x42, 0x43, 0x44, 1, 0xFF})->Describe(),
              u"0xFE062024   6 , IOState(0), BCRouting-PID(ABCD)");
    EXPECT_EQ(Message({0x01, 0x02})->Describe(), u"0x00000000  -2 , IOState(0), UDPID-Unknown!");
}

TEST(UDPMsgV6Streams, ListRoundTripThroughTheBroker) {
    cstest::RegisterClasses();
    const TBytes Datagrams[] = {
        cstest::Announcement(),
        cstest::Concat({{0xFE, 0x10, 0x01, 0x00}, cstest::RoutingPayload()}),
        {0xFE, 0x06, 0x20, 0x23, 0x00, 0x00, 0x41, 0x43, 0x03, 0x01, 0x80},
    };
    TUDPMsgsV6 List;
    uint32_t IP = 0x0A000001;
    for (const TBytes& Bytes : Datagrams) {
        TUDPMsgV6* Msg = List.AddTyped();
        ASSERT_NE(Msg, nullptr);
        Msg->SetDatagram(Bytes.data(), Bytes.size());
        Msg->FromIP = IP++;
        Msg->FromPort = 2009;
        Msg->Decode(); // decoding must not change what is written
    }
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(List.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion));
    TUDPMsgsV6 Read;
    ASSERT_TRUE(Read.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0));
    ASSERT_EQ(Read.Size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        TUDPMsgV6* Msg = Read[i];
        ASSERT_NE(Msg, nullptr);
        EXPECT_TRUE(Bo_ns::IsSameClassID(*Msg->GetClassInfo()->GetClassID(), TUDPMsgV6::ClassID));
        EXPECT_EQ(cstest::StoredBytes(*Msg), Datagrams[i]);
        EXPECT_EQ(Msg->FromIP, 0x0A000001u + i);
        EXPECT_EQ(Msg->FromPort, 2009u);
        EXPECT_EQ(Msg->Describe(), List[i]->Describe());
    }
    EXPECT_EQ(Read[0]->GetBCDevice()->GetDeviceName(), u"DESK1");
    EXPECT_EQ(Read[1]->GetBCRouting()->CPCount, 2);
    bool State = false;
    EXPECT_TRUE(Read[2]->GetBCLogic()->GetLogicState(0x03000004, State));
    EXPECT_TRUE(State);
}

TEST(UDPMsgV6Streams, ValuesOnlyFlagLeavesTheDatagramOut) {
    auto Msg = Message(cstest::Announcement(), 0x7F000001, 2009);
    for (const uint32_t Extra : {0u, uint32_t(Bo_ns::bffValuesOnly)}) {
        Platform::TMemoryStream Stream;
        {
            Bo_ns::TBinaryFilter Writer(&Stream, Bo_ns::bffNoStreamHeader | Extra, &Bo_ns::DeviceDataVersion);
            ASSERT_LT(Writer.Write(u"TUDPMsgV6", Msg.get()), Bo_ns::bfrFirstError);
        }
        TUDPMsgV6 Read;
        Stream.SetPosition(0);
        Bo_ns::TBinaryFilter Reader(&Stream, Bo_ns::bffNoStreamHeader | Extra, &Bo_ns::DeviceDataVersion);
        ASSERT_LT(Reader.Read(u"TUDPMsgV6", &Read, false), Bo_ns::bfrFirstError);
        EXPECT_EQ(Read.FromIP, 0x7F000001u);
        EXPECT_EQ(cstest::StoredBytes(Read), Extra == 0 ? cstest::Announcement() : TBytes()) << Extra;
    }
}

} // namespace UDPMsgV6Tests
