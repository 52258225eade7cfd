// Tests of the device connection against a plain loopback device: blocks on the wire both ways, the bounded list
// with a busy main thread, withdrawn calls, refused hosts and devices that misbehave.
#include "TestSupport/FrozenLines.h"

#include "Platform/Messages.h"
#include "Shared/Services/VAQJobQueue.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQClientComponent/DeviceConnection.h"
#include "VAQNetLib/tests/NetTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace DeviceConnectionTests {
using namespace VaqNetDevice_ns;
using Vaqcslib_ns::VAQCANBlock;
using Bytes = std::vector<uint8_t>;

// A plain listener on 127.0.0.1 at a port the system chooses, standing for the device.
struct TFakeDevice {
    TFakeDevice() : Listener(SOCK_STREAM), Port(Listener.Port()) { ::listen(Listener.Fd, 4); }
    ~TFakeDevice() {
        if (Peer >= 0)
            ::close(Peer);
    }
    // Whether a connection waits at the listener (no wait).
    bool Pending() const {
        pollfd P{Listener.Fd, POLLIN, 0};
        return ::poll(&P, 1, 0) == 1;
    }
    void Accept(int ReceiveBuffer = 0) {
        if (ReceiveBuffer > 0)
            ::setsockopt(Listener.Fd, SOL_SOCKET, SO_RCVBUF, &ReceiveBuffer, sizeof ReceiveBuffer);
        Peer = ::accept(Listener.Fd, nullptr, nullptr);
    }
    void Write(const Bytes& Data) const {
        ASSERT_EQ(::send(Peer, Data.data(), Data.size(), MSG_NOSIGNAL), ssize_t(Data.size()));
    }
    Bytes Read(size_t Count) const {
        Bytes Got(Count);
        size_t Have = 0;
        while (Have < Count) {
            pollfd P{Peer, POLLIN, 0};
            if (::poll(&P, 1, int(nettest::WaitCapMs)) != 1)
                break;
            const ssize_t N = ::recv(Peer, Got.data() + Have, Count - Have, 0);
            if (N <= 0)
                break;
            Have += size_t(N);
        }
        Got.resize(Have);
        return Got;
    }
    nettest::TPlainSocket Listener;
    uint16_t Port;
    int Peer = -1;
};

// A frame of the device: sync word, n, H, id big-endian, data.
Bytes Frame(uint32_t ID, uint8_t Header, const Bytes& Data) {
    Bytes F = {0x02,
               0xA3,
               0x57,
               0xEF,
               uint8_t(Data.size()),
               Header,
               uint8_t(ID >> 24),
               uint8_t(ID >> 16),
               uint8_t(ID >> 8),
               uint8_t(ID)};
    F.insert(F.end(), Data.begin(), Data.end());
    return F;
}

VAQCANBlock Block(uint32_t ID, const Bytes& Data) {
    VAQCANBlock B;
    B.ID = ID;
    B.Len = uint8_t(Data.size());
    if (!Data.empty())
        std::memcpy(B.Data, Data.data(), Data.size());
    return B;
}

// Waits, without handling the main thread's calls, until the condition holds. Between looks it waits for a message
// sent to this thread, which never comes here: a 5 ms pause that neither spins on the pending call nor sleeps blind.
bool WaitBusy(const std::function<bool()>& Done) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nettest::WaitCapMs);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        Platform::WaitSentMessage(5);
    }
    return true;
}

// A connection opened on a fake device, with the device's side accepted.
struct TLink {
    explicit TLink(int ReceiveBuffer = 0) : Connection(0x1234) {
        Opened = Connection.Open(u"127.0.0.1", Device.Port);
        Device.Accept(ReceiveBuffer);
    }
    TFakeDevice Device;
    TVaqNetDeviceConnection Connection;
    bool Opened = false;
};

TEST(DeviceConnection, BlocksTravelBothWays) {
    vaqtest::TWatchdog Watchdog;
    TLink Link;
    ASSERT_TRUE(Link.Opened);
    EXPECT_TRUE(Link.Connection.IsConnected());
    EXPECT_EQ(Link.Connection.GetDeviceID(), 0x1234u);
    struct TCase {
        uint32_t ID;
        Bytes Data;
        Bytes Wire;
    };
    const TCase Cases[] = {
        {0x99000001, {0x01, 0x02}, {0x02, 0xA3, 0x57, 0xEF, 0x02, 0x00, 0x99, 0x00, 0x00, 0x01, 0x01, 0x02}},
        {0x40100008, {}, {0x02, 0xA3, 0x57, 0xEF, 0x00, 0x00, 0x40, 0x10, 0x00, 0x08}},
        {0x40100009, {0x01}, {0x02, 0xA3, 0x57, 0xEF, 0x01, 0x00, 0x40, 0x10, 0x00, 0x09, 0x01}},
    };
    for (const TCase& Case : Cases) {
        const VAQCANBlock Sent = Block(Case.ID, Case.Data);
        ASSERT_TRUE(Link.Connection.Send(Sent));
        EXPECT_EQ(uint32_t(Sent.ID), Case.ID);
        EXPECT_EQ(Link.Device.Read(Case.Wire.size()), Case.Wire);
    }
    // Reading an empty list leaves the record alone.
    VAQCANBlock Read = Block(0xABCDEF01, {0x77});
    EXPECT_FALSE(Link.Connection.ReadMessage(Read));
    EXPECT_EQ(uint32_t(Read.ID), 0xABCDEF01u);
    EXPECT_EQ(Read.Data[0], 0x77);
    // A block from the device reaches the owner on the main thread.
    std::vector<VAQCANBlock> Got;
    Link.Connection.OnNewMessage = [&](TVaqNetDeviceConnection* Sender) {
        VAQCANBlock B;
        while (Sender->ReadMessage(B))
            Got.push_back(B);
    };
    Link.Device.Write(Frame(0x99000000, 1, {0x41, 0x0A, 0xFF}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return !Got.empty(); }));
    EXPECT_EQ(Got[0].Len, 3);
    EXPECT_EQ(Got[0].Header, 1);
    EXPECT_EQ(uint32_t(Got[0].ID), 0x99000000u);
    EXPECT_EQ(Bytes(Got[0].Data, Got[0].Data + 4), (Bytes{0x41, 0x0A, 0xFF, 0x00}));
}

TEST(DeviceConnection, BusyMainThreadKeepsTheNewestBlocks) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x2003);
    vaqtest::TFrozenLines Lines;
    for (const bool WithEvent : {true, false}) {
        SCOPED_TRACE(WithEvent);
        TLink Link;
        ASSERT_TRUE(Link.Opened);
        int Calls = 0;
        if (WithEvent)
            Link.Connection.OnNewMessage = [&](TVaqNetDeviceConnection*) { ++Calls; };
        Bytes Stream;
        for (int i = 0; i < 1030; ++i) {
            const Bytes F = Frame(0x40100000, 0, {uint8_t(i >> 8), uint8_t(i)});
            Stream.insert(Stream.end(), F.begin(), F.end());
        }
        Link.Device.Write(Stream);
        ASSERT_TRUE(WaitBusy([&] { return Link.Connection.GetMessageCount() == 1030; }));
        // One queued call runs the steps of all 1030 blocks.
        Platform::ProcessMessages();
        EXPECT_EQ(Calls, WithEvent ? 1030 : 0);
        EXPECT_EQ(Link.Connection.GetMessageCount(), 1024u);
        // Six blocks go with the event, one line for them within the second; none more without it.
        EXPECT_EQ(Log.With(u"TVaqNetDeviceConnection::NotifyNewMessage - Buffer-LIMIT reached").size(), 1u);
        EXPECT_EQ(Link.Connection.GetDroppedMessageCount(), 6u);
        VAQCANBlock B;
        for (int i = 6; i < 1030; ++i) {
            ASSERT_TRUE(Link.Connection.ReadMessage(B));
            ASSERT_EQ((B.Data[0] << 8) | B.Data[1], i);
        }
        EXPECT_FALSE(Link.Connection.ReadMessage(B));
    }
}

TEST(DeviceConnection, StalledMainThreadCannotGrowTheList) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x2003);
    vaqtest::TFrozenLines Lines;
    TLink Link;
    ASSERT_TRUE(Link.Opened);
    constexpr int Count = 8200;
    Bytes Stream;
    for (int i = 0; i < Count; ++i) {
        const Bytes F = Frame(0x40100000, 0, {uint8_t(i >> 8), uint8_t(i)});
        Stream.insert(Stream.end(), F.begin(), F.end());
    }
    Link.Device.Write(Stream);
    const auto Dropped = [&] { return Log.With(u"TVaqNetDeviceConnection::Handle_OnCB - Buffer-LIMIT reached"); };
    // The oldest eight go, with one line within the second.
    ASSERT_TRUE(WaitBusy([&] { return Link.Connection.GetDroppedMessageCount() == 8 && Dropped().size() == 1; }));
    EXPECT_EQ(Dropped()[0].find(u"left out"), std::u16string::npos);
    // A second later the next dropped block has its line with the count of those left out (the stream keeps the
    // order, so all eight went before it).
    Lines.Now += 1000;
    Link.Device.Write(Frame(0x40100000, 0, {uint8_t(Count >> 8), uint8_t(Count)}));
    ASSERT_TRUE(WaitBusy([&] { return Dropped().size() == 2; }));
    EXPECT_EQ(Link.Connection.GetDroppedMessageCount(), 9u);
    EXPECT_NE(Dropped()[1].find(u"(7 left out before)"), std::u16string::npos) << UnicodeString(Dropped()[1]).ToUtf8();
    EXPECT_EQ(Link.Connection.GetMessageCount(), TVaqNetDeviceConnection::HardLimit);
    // The one queued call trims the list back to 1024, silently without an event.
    Platform::ProcessMessages();
    EXPECT_EQ(Link.Connection.GetMessageCount(), TVaqNetDeviceConnection::MessageLimit);
    VAQCANBlock B;
    ASSERT_TRUE(Link.Connection.ReadMessage(B));
    EXPECT_EQ((B.Data[0] << 8) | B.Data[1], Count + 1 - 1024);
    EXPECT_EQ(Log.With(u"NotifyNewMessage - Buffer-LIMIT reached").size(), 0u);
    EXPECT_EQ(Link.Connection.GetDroppedMessageCount(), 9u + (TVaqNetDeviceConnection::HardLimit - 1024));
}

// The list keeps its order when it grows while its oldest block sits behind its newest in storage.
TEST(DeviceConnection, ListKeepsOrderWhileItGrowsWrapped) {
    TVaqNetDeviceConnection Connection(1);
    int Next = 0, Expected = 0;
    const auto Store = [&](int N) {
        for (int i = 0; i < N; ++i, ++Next) {
            VAQCANBlock B;
            B.Data[0] = uint8_t(Next >> 8);
            B.Data[1] = uint8_t(Next);
            ASSERT_TRUE(Connection.Handle_OnCB(B));
        }
    };
    const auto Read = [&](int N) {
        VAQCANBlock B;
        for (int i = 0; i < N; ++i, ++Expected) {
            ASSERT_TRUE(Connection.ReadMessage(B));
            ASSERT_EQ((B.Data[0] << 8) | B.Data[1], Expected);
        }
    };
    for (const auto& [In, Out] : {std::pair{50, 40}, std::pair{100, 60}, std::pair{300, 350}}) {
        Store(In);
        Read(Out);
    }
    EXPECT_EQ(Connection.GetMessageCount(), 0u);
    EXPECT_FALSE(Connection.Handle_OnCB(std::unique_ptr<VAQCANBlock>()));
}

TEST(DeviceConnection, DestroyedWithACallPendingRunsNothing) {
    vaqtest::TWatchdog Watchdog;
    bool Ran = false;
    {
        TLink Link;
        ASSERT_TRUE(Link.Opened);
        Link.Connection.OnNewMessage = [&](TVaqNetDeviceConnection*) { Ran = true; };
        Link.Device.Write(Frame(0x40100000, 0, {0x01}));
        ASSERT_TRUE(WaitBusy([&] { return Link.Connection.GetMessageCount() == 1; }));
    }
    Platform::ProcessMessages();
    EXPECT_FALSE(Ran);
}

TEST(DeviceConnection, RefusedHostsAndDevices) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x2003);
    TFakeDevice Device;
    for (const char16_t* Host : {u"dev1.local", u"127.0.0.1x", u"127.0.0", u"127.0.0.1.5", u"", u"127.0.0.256"}) {
        TVaqNetDeviceConnection Connection(1);
        EXPECT_FALSE(Connection.Open(Host, Device.Port)) << std::u16string_view(Host).size();
        EXPECT_FALSE(Connection.IsConnected());
    }
    EXPECT_FALSE(Device.Pending());
    EXPECT_EQ(Log.With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").size(), 6u);
    // Nobody listens at the port: refused with the line.
    const uint16_t Closed = Device.Port;
    ::close(Device.Listener.Fd);
    Device.Listener.Fd = -1;
    TVaqNetDeviceConnection Connection(1);
    Connection.SetConnectTimeout(500);
    EXPECT_FALSE(Connection.Open(u"127.0.0.1", Closed));
    EXPECT_EQ(Log.With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").size(), 7u);
    EXPECT_FALSE(Connection.Send(Block(0x40100008, {})));
    EXPECT_EQ(Log.With(u"TVaqNetDeviceConnection::Send - Failed to send CAN-Message(").size(), 1u);
}

TEST(DeviceConnection, MisbehavingDeviceLeavesAClosedLink) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0xA003);
    for (const bool Reset : {false, true}) {
        SCOPED_TRACE(Reset);
        TLink Link;
        ASSERT_TRUE(Link.Opened);
        // Garbage between two frames, then a frame cut off.
        Bytes Stream = Frame(0x40100000, 0, {0x01});
        Stream.insert(Stream.end(), {0x11, 0x22, 0x33, 0x44, 0x55});
        const Bytes Second = Frame(0x40100001, 0, {0x02});
        Stream.insert(Stream.end(), Second.begin(), Second.end());
        const Bytes Cut = Frame(0x40100002, 0, Bytes(255, 0x33));
        Stream.insert(Stream.end(), Cut.begin(), Cut.end() - 1);
        Link.Device.Write(Stream);
        ASSERT_TRUE(WaitBusy([&] { return Link.Connection.GetMessageCount() == 2; }));
        if (Reset) {
            const linger Hard{1, 0};
            ::setsockopt(Link.Device.Peer, SOL_SOCKET, SO_LINGER, &Hard, sizeof Hard);
        }
        ::close(Link.Device.Peer);
        Link.Device.Peer = -1;
        ASSERT_TRUE(nettest::PumpUntil([&] { return !Link.Connection.IsConnected(); }));
        EXPECT_EQ(Link.Connection.GetMessageCount(), 2u);
        EXPECT_FALSE(Link.Connection.Send(Block(0x40100008, {})));
    }
    EXPECT_EQ(Log.With(u"sync lost, 5 bytes skipped").size(), 2u);
    EXPECT_EQ(Log.With(u"link ended inside a frame, 264 bytes dropped").size(), 2u);
}

TEST(DeviceConnection, DeviceThatStopsReadingRefusesSends) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x2003);
    TLink Link(4096);
    ASSERT_TRUE(Link.Opened);
    const VAQCANBlock Big = Block(0x99000001, Bytes(255, 0x5A));
    // The queue fills within the first few thousand; each refusal after that costs a stack dump in the log.
    int Refused = 0;
    for (int i = 0; i < 10000 && Refused < 20; ++i)
        if (!Link.Connection.Send(Big))
            ++Refused;
    EXPECT_EQ(Refused, 20);
    EXPECT_EQ(Log.With(u"TVaqNetDeviceConnection::Send - Failed to send CAN-Message(").size(), size_t(Refused));
}

// A pool of two workers with its queue, freed in the order of the threads service's shut-down.
struct TPool {
    TPool() : Manager(new Vaqsvc_threads::TJobManager(2)), Queue(new Vaqsvc_threads::TJobQueue(Manager)) {}
    ~TPool() {
        Queue->Free();
        Manager->Free();
    }
    Vaqsvc_threads::TJobManager* Manager;
    Vaqsvc_threads::TJobQueue* Queue;
};

TEST(DeviceConnection, OpenAsyncReturnsAtOnceAndIsWaitedForOnDestruction) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x2003);
    TPool Pool;
    {
        TFakeDevice Device;
        TVaqNetDeviceConnection Connection(1);
        Connection.SetJobQueue(Pool.Queue);
        ASSERT_TRUE(Connection.OpenAsync(u"127.0.0.1", Device.Port));
        ASSERT_TRUE(nettest::PumpUntil([&] { return Connection.IsConnected(); }));
    }
    {
        // A device that never answers: its listener's queue is full, so the connect waits for the time-out.
        nettest::TPlainSocket Full(SOCK_STREAM);
        ::listen(Full.Fd, 0);
        nettest::TPlainSocket First(SOCK_STREAM), Second(SOCK_STREAM);
        const sockaddr_in To = nettest::Address(nettest::Loopback, Full.Port());
        for (int Fd : {First.Fd, Second.Fd}) {
            ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) | O_NONBLOCK);
            ::connect(Fd, reinterpret_cast<const sockaddr*>(&To), sizeof To);
        }
        auto Connection = std::make_unique<TVaqNetDeviceConnection>(2);
        Connection->SetJobQueue(Pool.Queue);
        Connection->SetConnectTimeout(200);
        ASSERT_TRUE(Connection->OpenAsync(u"127.0.0.1", Full.Port()));
        // Open on this thread would have waited for the time-out and written its line before returning.
        EXPECT_TRUE(Log.With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").empty());
        // Destroyed at once: the destructor returns after the job, and nothing of it runs later.
        Connection.reset();
        EXPECT_EQ(Pool.Queue->Size(0), 0);
    }
    EXPECT_LE(Log.With(u"TVaqNetDeviceConnection::Open - Failed to open Connection(").size(), 1u);
}

// OpenAsync tells its outcome on the main thread, connected or not; a connection destroyed first hears nothing.
TEST(DeviceConnection, OpenAsyncTellsItsOutcomeOnTheMainThread) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x2003);
    TPool Pool;
    struct THeard {
        bool Connected;
        bool OnMain;
    };
    std::vector<THeard> Heard;
    auto Listen = [&](TVaqNetDeviceConnection& Connection) {
        Connection.SetJobQueue(Pool.Queue);
        Connection.OnOpened = [&](TVaqNetDeviceConnection* Sender) {
            Heard.push_back({Sender->IsConnected(), Platform::IsMainThread()});
        };
    };
    {
        TFakeDevice Device;
        TVaqNetDeviceConnection Connection(1);
        Listen(Connection);
        ASSERT_TRUE(Connection.OpenAsync(u"127.0.0.1", Device.Port));
        ASSERT_TRUE(nettest::PumpUntil([&] { return !Heard.empty(); }));
        EXPECT_TRUE(Heard[0].Connected);
        EXPECT_TRUE(Heard[0].OnMain);
    }
    {
        // Nobody listens at the port.
        const uint16_t Closed = nettest::FreePort(SOCK_STREAM);
        TVaqNetDeviceConnection Connection(2);
        Listen(Connection);
        ASSERT_TRUE(Connection.OpenAsync(u"127.0.0.1", Closed));
        ASSERT_TRUE(nettest::PumpUntil([&] { return Heard.size() == 2; }));
        EXPECT_FALSE(Heard[1].Connected);
    }
    {
        TFakeDevice Device;
        auto Connection = std::make_unique<TVaqNetDeviceConnection>(3);
        Listen(*Connection);
        ASSERT_TRUE(Connection->OpenAsync(u"127.0.0.1", Device.Port));
        // Destroyed before the main thread handled anything: the queued notice is withdrawn.
        Connection.reset();
        Platform::ProcessMessages();
        EXPECT_EQ(Heard.size(), 2u);
    }
}

// A frame cut off by a close does not reach into the next link: after the reopen exactly the whole frame the
// device sends arrives.
TEST(DeviceConnection, AReopenStartsWithoutTheLastLinksPartialFrame) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x2003);
    TLink Link;
    ASSERT_TRUE(Link.Opened);
    std::vector<VAQCANBlock> Got;
    Link.Connection.OnNewMessage = [&](TVaqNetDeviceConnection* Sender) {
        VAQCANBlock B;
        while (Sender->ReadMessage(B))
            Got.push_back(B);
    };
    // A whole frame and, in the same write, half of the next one: sync word, n = 3, header, two bytes of the id.
    // Once the whole frame has arrived, the half is held by the link's frame assembler.
    Bytes Cut = Frame(0x98000000, 0, {0x07});
    const Bytes Next = Frame(0x110E0000, 0, {0x01, 0x02, 0x01});
    Cut.insert(Cut.end(), Next.begin(), Next.begin() + 8);
    Link.Device.Write(Cut);
    ASSERT_TRUE(nettest::PumpUntil([&] { return Got.size() == 1; }));
    Got.clear();
    Link.Connection.Close();
    ASSERT_TRUE(Link.Connection.Open(u"127.0.0.1", Link.Device.Port));
    ::close(Link.Device.Peer);
    Link.Device.Accept();
    Link.Device.Write(Frame(0x99000001, 0, {0x41, 0x42}));
    ASSERT_TRUE(nettest::PumpUntil([&] { return !Got.empty(); }));
    Platform::ProcessMessages();
    ASSERT_EQ(Got.size(), 1u);
    EXPECT_EQ(uint32_t(Got[0].ID), 0x99000001u);
    EXPECT_EQ(Got[0].Len, 2);
    EXPECT_EQ(Bytes(Got[0].Data, Got[0].Data + 2), (Bytes{0x41, 0x42}));
}

} // namespace DeviceConnectionTests
