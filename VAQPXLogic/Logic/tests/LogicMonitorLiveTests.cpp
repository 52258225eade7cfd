// Tests of the live logic states against fake consoles on loopback addresses: the requests, one connection per
// device, the reports, the protocol lines and beeps, the device list's changes and devices that misbehave.
#include "VAQPXLogic/Logic/tests/LogicMonitorFakes.h"

#include <gtest/gtest.h>

#include <thread>

namespace logicmonitortest {

namespace {

const TWire RequestWire0101 = {0x02, 0xA3, 0x57, 0xEF, 0x02, 0x00, 0x11, 0x0E, 0x00, 0x00, 0x01, 0x01};
const TWire RequestWire0102 = {0x02, 0xA3, 0x57, 0xEF, 0x02, 0x00, 0x11, 0x0E, 0x00, 0x00, 0x01, 0x02};
const TWire RequestWire0005 = {0x02, 0xA3, 0x57, 0xEF, 0x02, 0x00, 0x11, 0x0E, 0x00, 0x00, 0x00, 0x05};

} // namespace

TEST_F(LogicMonitorLive, EachDeviceGetsOneConnectionAndItsRequestsInRowOrder) {
    TFakeConsole Two(Local1, 0);
    ASSERT_TRUE(Two.Bound);
    TFakeConsole Three(Local2, Two.Port);
    ASSERT_TRUE(Three.Bound) << "a second fake at the same port on 127.0.0.2";
    MonitorSet->SetDevicePort(Two.Port);
    Discover({{2, u"127.0.0.1"}, {3, u"127.0.0.2"}});
    ShowSet({0x02000101, 0x02000102, 0x03000005, 0x05000001});
    // The list is there at once; the connections open on the workers.
    EXPECT_EQ(MonitorSet->GetObjectCount(), 4);
    EXPECT_EQ(Connections(), 2u);
    ASSERT_TRUE(Two.Accept());
    ASSERT_TRUE(Three.Accept());
    ASSERT_TRUE(Settled());
    TWire Both = RequestWire0101;
    Both.insert(Both.end(), RequestWire0102.begin(), RequestWire0102.end());
    EXPECT_EQ(Two.Read(24), Both);
    EXPECT_EQ(Three.Read(12), RequestWire0005);
    EXPECT_FALSE(Two.Pending()) << "one connection per device";
    // A device that discovery does not know: no connection, no state.
    EXPECT_FALSE(MonitorSet->GetData().Connections.contains(5));
    EXPECT_EQ(MonitorSet->GetCellText(MonitorSet->GetObjectAt(3), 2), u"?");

    // Without ids nothing is opened.
    Set(0).IDs().Clear();
    MonitorSet->UpdateObjectsList();
    EXPECT_EQ(Connections(), 0u);
}

TEST_F(LogicMonitorLive, TheLocalLogicIsRequestedWithItsOwnBlock) {
    TFakeConsole Local(Local1, 0);
    MonitorSet->SetDevicePort(Local.Port);
    Discover({{0, u"127.0.0.1"}});
    ShowSet({0x00000007});
    ASSERT_TRUE(Local.Accept());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Local.Read(12), (TWire{0x02, 0xA3, 0x57, 0xEF, 0x02, 0x00, 0x01, 0xF3, 0x00, 0x00, 0x00, 0x07}));
}

TEST(LogicMonitorRequests, BlockIDsAndReportKeys) {
    using TData = TEditControllerLogicMonitorSetData;
    const auto Request = TData::RequestFor(0x02000101);
    EXPECT_EQ(Request.ID, LogicStateBlockID);
    EXPECT_EQ(Request.Len, 2);
    EXPECT_EQ(Request.Data[0], 0x01);
    EXPECT_EQ(Request.Data[1], 0x01);
    const auto Local = TData::RequestFor(0x00123456);
    EXPECT_EQ(Local.ID, LogicStateLocalBlockID);
    EXPECT_EQ(Local.Data[0], 0x34);
    EXPECT_EQ(Local.Data[1], 0x56);

    struct TCase {
        uint32_t Device;
        uint32_t ID;
        uint8_t Len;
        bool Taken;
        uint32_t Key;
    };
    const TCase Cases[] = {
        {2, LogicStateBlockID, 3, true, 0x02000101},
        {3, LogicStateBlockID, 255, true, 0x03000101},
        {255, LogicStateBlockID, 3, true, 0xFF000101},
        {2, LogicStateLocalBlockID, 3, true, 0x00000101},
        {2, LogicStateBlockID, 2, false, 0}, // the state byte would be padding
        {2, 0x110F0000, 3, false, 0},
        {2, 0x00000000, 3, false, 0},
    };
    for (const TCase& Case : Cases) {
        Vaqcslib_ns::VAQCANBlock Block;
        Block.ID = Case.ID;
        Block.Len = Case.Len;
        Block.Data[0] = 0x01;
        Block.Data[1] = 0x01;
        uint32_t Key = 0;
        EXPECT_EQ(TData::ReportKey(Case.Device, Block, Key), Case.Taken) << std::hex << Case.ID << " " << int(Case.Len);
        if (Case.Taken) {
            EXPECT_EQ(Key, Case.Key);
        }
    }
}

TEST_F(LogicMonitorLive, ReportsChangeStatesWithOneLineAndOneBeepPerChange) {
    TFakeConsole Two(Local1, 0);
    MonitorSet->SetDevicePort(Two.Port);
    Discover({{2, u"127.0.0.1"}});
    ShowSet({0x02000101, 0x02100102, 0x00001234, 0x02000103});
    MonitorSet->SetBeepOnChange(true);
    ASSERT_TRUE(Two.Accept());
    ASSERT_TRUE(Settled());
    Two.Read(36);
    const UnicodeString Name = MonitorSet->GetCellText(MonitorSet->GetObjectAt(0), 1);
    auto StateOf = [&](int32_t Row) { return MonitorSet->GetCellText(MonitorSet->GetObjectAt(Row), 2); };
    auto SyncOn = [&](uint8_t State) {
        // A report of the last row: once it shows, every block before it was handled.
        EXPECT_TRUE(Two.Write(Frame(LogicStateBlockID, {0x01, 0x03, State})));
        return PumpUntil([&] { return StateOf(3) == (State != 0 ? u"1" : u"0"); });
    };

    // The first report only records the state.
    ASSERT_TRUE(Two.Write(Frame(LogicStateBlockID, {0x01, 0x01, 5})));
    ASSERT_TRUE(PumpUntil([&] { return StateOf(0) == u"1"; }));
    EXPECT_TRUE(Lines.empty());
    EXPECT_TRUE(Beeps.empty());
    ASSERT_TRUE(SyncOn(0));

    // A change: one line with the state byte as received, one beep, one sample 80 ms on.
    ASSERT_TRUE(Two.Write(Frame(LogicStateBlockID, {0x01, 0x01, 0})));
    ASSERT_TRUE(PumpUntil([&] { return StateOf(0) == u"0"; }));
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0], u"2026-05-04 03:02:01.009 " + Name + u" changed to 0");
    EXPECT_EQ(Beeps, (std::vector<uint32_t>{0xFFFFFFFF}));
    EXPECT_EQ(MonitorSet->GetLastSampleTime(), 80.0);

    // The same again, a two-byte block, a report for an id with bits 16-23 set: nothing.
    ASSERT_TRUE(Two.Write(Frame(LogicStateBlockID, {0x01, 0x01, 0})));
    ASSERT_TRUE(Two.Write(Frame(LogicStateBlockID, {0x01, 0x01})));
    ASSERT_TRUE(Two.Write(Frame(LogicStateBlockID, {0x01, 0x02, 1})));
    ASSERT_TRUE(SyncOn(1));
    EXPECT_EQ(StateOf(0), u"0");
    EXPECT_EQ(StateOf(1), u"?");
    EXPECT_EQ(Lines.size(), 2u) << "only the sync row's change";
    EXPECT_EQ(Beeps.size(), 2u);

    // The local logic's report names its id without device.
    ASSERT_TRUE(Two.Write(Frame(LogicStateLocalBlockID, {0x12, 0x34, 1})));
    ASSERT_TRUE(PumpUntil([&] { return StateOf(2) == u"1"; }));
    EXPECT_EQ(MonitorSet->GetState(0x1234), 1);
}

TEST_F(LogicMonitorLive, DiscoveryRunsWhileShownAndItsChangesReconnect) {
    TFakeConsole Two(Local1, 0);
    TFakeConsole Three(Local2, Two.Port);
    MonitorSet->SetDevicePort(Two.Port);
    Discover({{2, u"127.0.0.1"}});
    // The controllers were made in mode 0: the discovery client asks for discovery (1036 with 1).
    EXPECT_TRUE(MonitorSet->GetData().DiscoveryClient.IsRegistered());
    ShowSet({0x02000101, 0x03000005});
    ASSERT_TRUE(Two.Accept());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Connections(), 1u);

    // Ignored: wParam 0, and nothing changed.
    Discover({{2, u"127.0.0.1"}, {3, u"127.0.0.2"}});
    DevicesChangedMessage(0);
    EXPECT_EQ(Connections(), 1u);
    // A device newly found: relisted, and both are connected anew.
    DevicesChangedMessage();
    EXPECT_EQ(Connections(), 2u);
    ASSERT_TRUE(Three.Accept());
    ASSERT_TRUE(Two.Accept());
    ASSERT_TRUE(Settled());
    // The connected device gone: relisted without it.
    Discover({{3, u"127.0.0.2"}});
    DevicesChangedMessage();
    EXPECT_EQ(Connections(), 1u);
    EXPECT_TRUE(MonitorSet->GetData().Connections.contains(3));

    // The window closes: mode 1 lets go of discovery and closes every connection; 1343 is ignored then.
    ASSERT_TRUE(Monitor->SetEditMode(EC_ns::cmOff));
    EXPECT_EQ(MonitorSet->GetEditMode(), EC_ns::cmOff);
    EXPECT_FALSE(MonitorSet->GetData().DiscoveryClient.IsRegistered());
    EXPECT_EQ(Connections(), 0u);
    Discover({{2, u"127.0.0.1"}, {3, u"127.0.0.2"}});
    DevicesChangedMessage();
    EXPECT_EQ(Connections(), 0u);
    // Shown again, with the set selected: discovery and the connections come back.
    ASSERT_TRUE(Monitor->SetEditMode(EC_ns::cmEdit));
    EXPECT_TRUE(MonitorSet->GetData().DiscoveryClient.IsRegistered());
    SelectRows(*Monitor, {0});
    EXPECT_EQ(Connections(), 2u);
}

TEST_F(LogicMonitorLive, ADeviceThatRefusedIsTriedAgainAtTheNextChange) {
    uint16_t Port = 0;
    {
        TFakeConsole Gone(Local1, 0);
        Port = Gone.Port;
    }
    MonitorSet->SetDevicePort(Port);
    Discover({{2, u"127.0.0.1"}});
    ShowSet({0x02000101});
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Connections(), 1u);
    EXPECT_FALSE(MonitorSet->GetData().Connections.at(2)->IsConnected());
    // The device is there now; discovery reports the same list again.
    TFakeConsole Back(Local1, Port);
    ASSERT_TRUE(Back.Bound);
    DevicesChangedMessage();
    ASSERT_TRUE(Back.Accept());
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(MonitorSet->GetData().Connections.at(2)->IsConnected());
    EXPECT_EQ(Back.Read(12), RequestWire0101);
    // Connected: the next change message leaves it alone.
    DevicesChangedMessage();
    EXPECT_FALSE(Back.Pending());
}

TEST_F(LogicMonitorLive, DestroyedWithAReportInFlight) {
    TFakeConsole Two(Local1, 0);
    MonitorSet->SetDevicePort(Two.Port);
    Discover({{2, u"127.0.0.1"}});
    ShowSet({0x02000101});
    ASSERT_TRUE(Two.Accept());
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Two.Write(Frame(LogicStateBlockID, {0x01, 0x01, 1})));
    // The block waits in the connection, its main-thread call queued; nothing runs once the controller is gone.
    const VaqNetDevice_ns::TVaqNetDeviceConnection& Link = *MonitorSet->GetData().Connections.at(2);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitCapMs);
    while (Link.GetMessageCount() == 0 && std::chrono::steady_clock::now() < Deadline)
        Platform::WaitSentMessage(5);
    ASSERT_EQ(Link.GetMessageCount(), 1u);
    MonitorSet.reset();
    Platform::ProcessMessages();
    EXPECT_TRUE(Lines.empty());
}

// Devices that misbehave: whatever arrives, only monitored ids get states (0 or 1), no history grows past its bound,
// and the main thread never waits for a device.
TEST_F(LogicMonitorLive, MisbehavingDevicesLeaveOnlyMonitoredStates) {
    TFakeConsole Two(Local1, 0);
    TFakeConsole Mute(Local2, Two.Port);
    MonitorSet->SetDevicePort(Two.Port);
    Discover({{2, u"127.0.0.1"}, {255, u"127.0.0.2"}, {0, u"127.0.0.2"}});
    ShowSet({0x02000101, 0x02000102, 0xFF000001, 0x00000007});
    ASSERT_TRUE(Two.Accept());
    ASSERT_TRUE(Mute.Accept());
    ASSERT_TRUE(Settled());
    Two.Read(24);
    auto StateOf = [&](int32_t Row) { return MonitorSet->GetCellText(MonitorSet->GetObjectAt(Row), 2); };

    // 255-byte blocks and ids other than the two.
    TWire Long(255, 0x01);
    ASSERT_TRUE(Two.Write(Frame(LogicStateBlockID, Long)));
    ASSERT_TRUE(Two.Write(Frame(0x99000000, {0x01, 0x02, 1})));
    ASSERT_TRUE(Two.Write(Frame(0x110E0001, {0x01, 0x02, 1})));
    ASSERT_TRUE(PumpUntil([&] { return StateOf(0) == u"1"; }));
    EXPECT_EQ(StateOf(1), u"?");

    // 100,000 reports in one burst, alternating; the last one stands.
    std::thread Burst([&] {
        TWire All;
        for (int I = 0; I < 100000; ++I) {
            const TWire One = Frame(LogicStateBlockID, {0x01, 0x02, uint8_t(I & 1)});
            All.insert(All.end(), One.begin(), One.end());
        }
        Two.Write(All);
        Two.Write(Frame(LogicStateBlockID, {0x01, 0x01, 0}));
    });
    const bool Done = PumpUntil([&] { return StateOf(0) == u"0"; });
    Burst.join();
    ASSERT_TRUE(Done);
    EXPECT_EQ(StateOf(1), u"1");

    // Garbage, then the device closes.
    ASSERT_TRUE(Two.Write(TWire{0xFF, 0x00, 0x02, 0xA3, 0x57, 0xEF, 0x09, 0x00, 0x11}));
    Two.ClosePeer();
    ASSERT_TRUE(PumpUntil([&] { return !MonitorSet->GetData().Connections.at(2)->IsConnected(); }));

    // The silent device: its ids stay unknown.
    EXPECT_EQ(StateOf(2), u"?");
    EXPECT_EQ(StateOf(3), u"?");
    for (const auto& [Key, State] : MonitorSet->GetData().States) {
        EXPECT_TRUE(MonitorSet->GetData().History.contains(Key)) << std::hex << Key;
        EXPECT_LE(State, 1);
    }
    for (const auto& [Key, Samples] : MonitorSet->GetData().History)
        EXPECT_LE(Samples.size(), 1001u);
}

} // namespace logicmonitortest
