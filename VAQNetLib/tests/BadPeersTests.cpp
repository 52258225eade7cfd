// Tests of peers that misbehave: resets, half-closes, a reader that stops, floods, odd datagrams, a throwing
// handler, sends without a socket and addresses nobody answers. Each ends in a defined state with a line and the
// network thread does not spin meanwhile.
#include "NetTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/NetNamespace.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <stdexcept>

namespace BadPeersTests {
using namespace Vaqnetlib_ns;
using nettest::TPlainSocket;
using nettest::TRecordingHandler;

// A TCP object connected to a plain listener; the accepted peer is kept.
struct TConnected {
    explicit TConnected(int ReceiveBuffer = 0) : Listener(SOCK_STREAM) {
        if (ReceiveBuffer > 0)
            ::setsockopt(Listener.Fd, SOL_SOCKET, SO_RCVBUF, &ReceiveBuffer, sizeof ReceiveBuffer);
        ::listen(Listener.Fd, 4);
        Opened = TCP.Open(nettest::Loopback, Listener.Port(), 1000);
        Peer = ::accept(Listener.Fd, nullptr, nullptr);
    }
    ~TConnected() {
        if (Peer >= 0)
            ::close(Peer);
    }
    TPlainSocket Listener;
    TVAQCommTCP TCP;
    bool Opened = false;
    int Peer = -1;
};

TEST(BadPeers, ReaderThatStopsRefusesItemsWithoutGrowth) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8003);
    TConnected Link(4096);
    ASSERT_TRUE(Link.Opened);
    std::vector<uint8_t> Item(265, 0x5A);
    int Refused = 0;
    for (int i = 0; i < 2000; ++i) {
        Platform::TMemoryStream Stream;
        Stream.WriteBuffer(Item.data(), int64_t(Item.size()));
        if (!Link.TCP.Send(Stream))
            ++Refused;
    }
    EXPECT_GT(Refused, 0);
    TVAQProtocolBase* Handler = Link.TCP.GetProtoHandler();
    EXPECT_LE(Handler->GetBufferCount(nqSend), TVAQProtocolBase::MaxQueueItems);
    EXPECT_FALSE(Log.With(u"Failed to add send-item to sendbuffer!").empty());
    const uint64_t WakeUps = Link.TCP.GetNetWakeUps();
    EXPECT_FALSE(Handler->WaitSendComplete(200));
    EXPECT_LT(Link.TCP.GetNetWakeUps() - WakeUps, 10u);
    EXPECT_EQ(Log.With(u"::WaitSendComplete timeout(200) reached").size(), 1u);
}

TEST(BadPeers, ResetAndHalfCloseEndTheConnection) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    {
        TConnected Link;
        ASSERT_TRUE(Link.Opened);
        const linger Hard{1, 0};
        ::setsockopt(Link.Peer, SOL_SOCKET, SO_LINGER, &Hard, sizeof Hard);
        ::close(Link.Peer);
        Link.Peer = -1;
        Platform::TMemoryStream Stream;
        Stream.WriteBuffer("after the reset", 15);
        Link.TCP.Send(Stream);
        ASSERT_TRUE(nettest::PumpUntil([&] { return !Link.TCP.HasSocket(); }));
        EXPECT_EQ(Link.TCP.State().GetSetNames(), u"Active");
    }
    {
        TConnected Link;
        ASSERT_TRUE(Link.Opened);
        ::shutdown(Link.Peer, SHUT_WR);
        ASSERT_TRUE(nettest::PumpUntil([&] { return !Link.TCP.HasSocket(); }));
        EXPECT_FALSE(Log.With(u"::DoOnDisconnected - protocol(").empty());
        const uint64_t WakeUps = Link.TCP.GetNetWakeUps();
        nettest::TPlainSocket Idle(SOCK_DGRAM);
        EXPECT_FALSE(Idle.Readable(100)); // the test waits; the object must stay quiet meanwhile
        EXPECT_LT(Link.TCP.GetNetWakeUps() - WakeUps, 10u);
    }
}

TEST(BadPeers, Flood) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TRecordingHandler Handler;
    TVAQCommUDP UDP;
    UDP.SetProtoHandler(&Handler);
    ASSERT_TRUE(UDP.Open(nettest::Loopback, 0, 1000));
    TPlainSocket Peer(SOCK_DGRAM);
    const sockaddr_in To = nettest::Address(nettest::Loopback, UDP.GetBoundPort());
    int Sent = 0;
    for (int i = 0; i < 100000; ++i)
        if (::sendto(Peer.Fd, &i, sizeof i, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&To), sizeof To) > 0)
            ++Sent;
    // What the socket held is handed on; the rest the system dropped. The queue never grows past its limit.
    ASSERT_TRUE(nettest::PumpUntil([&] {
        if (Handler.GetBufferCount(nqReceive) != 0)
            return false;
        std::lock_guard<std::mutex> Guard(Handler.Lock);
        return !Handler.Items.empty();
    }));
    EXPECT_LE(Handler.GetBufferCount(nqReceive), TVAQProtocolBase::MaxQueueItems);
    {
        std::lock_guard<std::mutex> Guard(Handler.Lock);
        EXPECT_LE(Handler.Items.size(), size_t(Sent));
    }
    UDP.SetProtoHandler(nullptr);
}

// A handler whose receive always throws.
class TThrowingHandler : public TVAQProtoRaw {
public:
    TThrowingHandler() : TVAQProtoRaw(nullptr) {}
    int32_t ReceiveData(int) override {
        ++Calls;
        throw std::runtime_error("receive broke");
    }
    std::atomic<int> Calls{0};
};

TEST(BadPeers, ThrowingReceiveDropsTheDatagramWithoutSpinning) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TThrowingHandler Handler;
    TVAQCommUDP UDP;
    UDP.SetProtoHandler(&Handler);
    ASSERT_TRUE(UDP.Open(nettest::Loopback, 0, 1000));
    TPlainSocket Peer(SOCK_DGRAM);
    const sockaddr_in To = nettest::Address(nettest::Loopback, UDP.GetBoundPort());
    ASSERT_EQ(::sendto(Peer.Fd, "x", 1, 0, reinterpret_cast<const sockaddr*>(&To), sizeof To), 1);
    ASSERT_TRUE(nettest::PumpUntil([&] { return Handler.Calls.load() > 0; }));
    const uint64_t WakeUps = UDP.GetNetWakeUps();
    TPlainSocket Idle(SOCK_DGRAM);
    EXPECT_FALSE(Idle.Readable(100));
    EXPECT_LT(UDP.GetNetWakeUps() - WakeUps, 10u);
    EXPECT_EQ(Handler.Calls.load(), 1);
    EXPECT_EQ(Log.With(u"::DoReceive - receive failed: receive broke").size(), 1u);
    UDP.SetProtoHandler(nullptr);
}

TEST(BadPeers, SendWithoutSocketAndAddressesNobodyAnswers) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TVAQCommUDP UDP;
    Platform::TMemoryStream Stream;
    Stream.WriteBuffer("lost", 4);
    EXPECT_TRUE(UDP.Send(Stream));
    EXPECT_TRUE(UDP.GetProtoHandler()->WaitSendComplete(1000));
    EXPECT_FALSE(Log.With(u"TVAQProtocolBase::SendDataOverlapped - Failed for").empty());

    TVAQCommTCP TCP;
    EXPECT_FALSE(TCP.Open(0xFFFFFFFFu, 3008, 100));
    EXPECT_FALSE(Log.With(u"SocketConnect Message: ").empty());
    EXPECT_FALSE(TCP.Open(0, nettest::FreePort(SOCK_STREAM), 100));
    EXPECT_FALSE(TCP.HasSocket());
    if (vaqtest::InNetNamespace()) {
        EXPECT_FALSE(TCP.Open(0x0A090201, 3008, 100)); // 10.9.2.1: routed to lo, nobody there
        EXPECT_FALSE(Log.With(u"Connect in progress... timout, waitrounds(").empty());
    }
    EXPECT_EQ(TCP.State().GetSetNames(), u"Active");
}

TEST(BadPeers, BroadcastDestinations) {
    vaqtest::TWatchdog Watchdog;
    TVAQCommUDP UDP;
    EXPECT_TRUE(UDP.IsBroadcastDestination()); // 255.255.255.255 whatever the adapters
    UDP.SetRemoteAddress(0x7FFFFFFF);
    EXPECT_FALSE(UDP.IsBroadcastDestination()); // local address 0
    ASSERT_TRUE(UDP.Open(nettest::Loopback, 0, 1000));
    EXPECT_TRUE(UDP.IsBroadcastDestination()); // 127.0.0.1/255.0.0.0
    UDP.SetRemoteAddress(0x7F0000FF);
    EXPECT_FALSE(UDP.IsBroadcastDestination());
    if (vaqtest::InNetNamespace()) {
        ASSERT_TRUE(UDP.Open(0x0A090101, 0, 1000)); // 10.9.1.1/24 on vqa0
        UDP.SetRemoteAddress(0x0A0901FF);
        EXPECT_TRUE(UDP.IsBroadcastDestination());
    }
}

} // namespace BadPeersTests
