// Tests of the UDP endpoint: which datagrams reach the ring, the reader's start and overrun, lost messages, sends to
// the broadcast address and withdrawn calls; in the network namespace on 0.0.0.0:2009 and, the same cases, through
// the loopback configuration wherever the tests run.
#include "TestSupport/FrozenLines.h"

#include "Platform/Messages.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/NetNamespace.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQClientComponent/DeviceUdp.h"
#include "VAQNetLib/tests/NetTestSupport.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace DeviceUdpTests {
using namespace VaqNetDevice_ns;
using Vaqcslib_ns::TUDPMsgV6;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t PeerAddress = 0x7F000002;

Bytes Datagram(uint32_t ID, Bytes Payload = {}) {
    Bytes D = {uint8_t(ID >> 24), uint8_t(ID >> 16), uint8_t(ID >> 8), uint8_t(ID)};
    D.insert(D.end(), Payload.begin(), Payload.end());
    return D;
}

// A routing-state datagram numbered in its first payload bytes.
Bytes Numbered(uint32_t Number) {
    return Datagram(0xFE100100, {uint8_t(Number >> 24), uint8_t(Number >> 16), uint8_t(Number >> 8), uint8_t(Number)});
}

Bytes Stored(TUDPMsgV6& Message) {
    auto* Stream = Message.GetStream();
    const auto* First = static_cast<const uint8_t*>(Stream->Memory());
    return First == nullptr ? Bytes() : Bytes(First, First + Stream->Size());
}

uint32_t NumberOf(TUDPMsgV6& Message) {
    const Bytes B = Stored(Message);
    return B.size() < 8 ? 0xFFFFFFFFu : (uint32_t(B[4]) << 24) | (uint32_t(B[5]) << 16) | (uint32_t(B[6]) << 8) | B[7];
}

// The endpoint as the program opens it (in the namespace) or through the loopback configuration: it listens on
// 127.0.0.1 and sends to a peer on 127.0.0.2 at the same port. A counter of OnNewMessage calls shows what was stored.
struct TEndpoint {
    explicit TEndpoint(bool Standard) : Sender(SOCK_DGRAM) {
        Vaqcslib_ns::RegisterCSTypes();
        if (Standard) {
            Device = std::make_unique<TVaqNetDeviceUdp>();
            Port = TVaqNetDeviceUdp::DefaultPort;
        } else {
            Peer = std::make_unique<nettest::TPlainSocket>(SOCK_DGRAM, PeerAddress);
            Port = Peer->Port();
            Device = std::make_unique<TVaqNetDeviceUdp>(TDeviceUdpConfig{nettest::Loopback, Port, PeerAddress});
        }
        Device->OnNewMessage = [this](TVaqNetDeviceUdp* From) {
            EXPECT_EQ(From, Device.get());
            ++Calls;
        };
    }
    // The peer that receives what the endpoint sends: in the namespace a socket on 0.0.0.0:2009 beside the
    // endpoint's.
    int Receiver() {
        if (Peer)
            return Peer->Fd;
        if (Listener < 0) {
            Listener = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            const int On = 1;
            ::setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
            const sockaddr_in A = nettest::Address(0, Port);
            EXPECT_EQ(::bind(Listener, reinterpret_cast<const sockaddr*>(&A), sizeof A), 0);
        }
        return Listener;
    }
    ~TEndpoint() {
        if (Listener >= 0)
            ::close(Listener);
    }
    void Send(const Bytes& D) const {
        const sockaddr_in To = nettest::Address(nettest::Loopback, Port);
        ASSERT_EQ(::sendto(Sender.Fd, D.data(), D.size(), 0, reinterpret_cast<const sockaddr*>(&To), sizeof To),
                  ssize_t(D.size()));
    }
    // Sends the datagrams (all of them stored ones) a few at a time, each few stored before the next go, so that
    // the socket's buffer never drops one.
    bool SendStored(const std::vector<Bytes>& Datagrams) {
        constexpr size_t Window = 16;
        for (size_t i = 0; i < Datagrams.size(); i += Window) {
            const size_t End = std::min(Datagrams.size(), i + Window);
            const size_t Want = Calls + (End - i);
            for (size_t k = i; k < End; ++k)
                Send(Datagrams[k]);
            if (!nettest::PumpUntil([&] { return Calls >= Want; }))
                return false;
        }
        return true;
    }
    // Every unread message's number (a message without one reads as 0xFFFFFFFF); the first status met is kept.
    std::vector<uint32_t> ReadAll(TVAQDeviceStatus& First) {
        std::vector<uint32_t> Numbers;
        First = dssGeneralFailure;
        for (;;) {
            TUDPMsgV6 Message;
            const TVAQDeviceStatus Status = Device->ReadNextMessageV6(Message);
            if (First == dssGeneralFailure)
                First = Status;
            if (Status == dssNoNewMessages)
                return Numbers;
            EXPECT_EQ(Status, dssOK);
            Numbers.push_back(NumberOf(Message));
        }
    }

    nettest::TPlainSocket Sender;
    std::unique_ptr<nettest::TPlainSocket> Peer;
    int Listener = -1;
    std::unique_ptr<TVaqNetDeviceUdp> Device;
    uint16_t Port = 0;
    size_t Calls = 0;
};

// The program's own endpoint only inside the namespace; the loopback configuration everywhere.
std::vector<bool> Setups() {
    if (vaqtest::InNetNamespace())
        return {true, false};
    return {false};
}

TEST(DeviceUdp, OnlyWantedDeviceStatesReachTheRing) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8004);
    struct TCase {
        const char* Name;
        Bytes Datagram;
        bool Kept;
        bool NotProcessedLine;
    };
    Bytes Largest = Numbered(77);
    Largest.resize(32768, 0x5A);
    const TCase Cases[] = {
        {"announcement", Datagram(0x06061999, Bytes(28, 0)), false, false},
        {"I/O state", Datagram(0xFE062005, Bytes(16, 1)), false, true},
        {"CAN level 1", Datagram(0xFE000002, {0x00, 0x01, 0x09}), false, true},
        {"CAN level 256", Datagram(0xFE000002, {0x01, 0x00}), false, true},
        {"CAN level 0", Datagram(0xFE000002, {0x00, 0x00, 0x00, 0x00}), true, false},
        {"routing state", Numbered(5), true, false},
        {"logic state", Datagram(0xFE062023, {0x00, 0x00, 0x00, 0x06}), true, false},
        {"other state", Datagram(0xFE123456, {0x00, 0x00, 0x00, 0x07}), true, false},
        {"FE FF FF FF", Datagram(0xFEFFFFFF, {0x00, 0x00, 0x00, 0x08}), true, false},
        {"outside the range", Datagram(0x9A000002, {0x00, 0x00}), false, false},
        {"largest", Largest, true, false},
        {"empty", {}, false, false},
        {"one byte", {0xFE}, false, false},
        {"three bytes", {0xFE, 0x10, 0x01}, false, false},
    };
    for (const bool Standard : Setups()) {
        SCOPED_TRACE(Standard ? "0.0.0.0:2009" : "loopback configuration");
        TEndpoint End(Standard);
        ASSERT_TRUE(End.Device->IsOpen());
        EXPECT_EQ(End.Device->GetBoundPort(), End.Port);
        // Nothing stored: no news, and the reader has not started.
        EXPECT_EQ(End.Device->GetStatus(), dssNoNewMessages);
        ASSERT_TRUE(End.SendStored({Numbered(1000)}));
        const size_t Starts = Log.With(u"TVaqNetDeviceUdp::GetStatus - start to fetch udp-ringbuffer").size();
        EXPECT_EQ(End.Device->GetStatus(), dssNoNewMessages); // starts at the newest
        EXPECT_EQ(Log.With(u"TVaqNetDeviceUdp::GetStatus - start to fetch udp-ringbuffer").size(), Starts + 1);
        size_t Lines = Log.With(u"TVaqNetDeviceUdp::DataReceived - message NOT processed!").size();
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Name);
            // Each case goes with a stored message behind it: once that is stored, the case was handled.
            const size_t Want = End.Calls + (Case.Kept ? 2 : 1);
            End.Send(Case.Datagram);
            End.Send(Numbered(2000));
            ASSERT_TRUE(nettest::PumpUntil([&] { return End.Calls >= Want; }));
            if (Case.NotProcessedLine)
                ++Lines;
            EXPECT_EQ(Log.With(u"TVaqNetDeviceUdp::DataReceived - message NOT processed!").size(), Lines);
            TVAQDeviceStatus First;
            const std::vector<uint32_t> Numbers = End.ReadAll(First);
            EXPECT_EQ(First, dssOK);
            ASSERT_EQ(Numbers.size(), Case.Kept ? 2u : 1u);
            EXPECT_EQ(Numbers.back(), 2000u);
        }
        // The sender is kept with each message.
        End.Send(Numbered(3000));
        ASSERT_TRUE(nettest::PumpUntil([&] { return End.Device->GetStatus() == dssOK; }));
        TUDPMsgV6 Message;
        ASSERT_EQ(End.Device->ReadNextMessageV6(Message), dssOK);
        EXPECT_EQ(Message.FromIP, nettest::Loopback);
        EXPECT_EQ(Message.FromPort, End.Sender.Port());
        EXPECT_EQ(Stored(Message), Numbered(3000));
        // Reading with nothing new leaves the caller's message alone.
        EXPECT_EQ(End.Device->ReadNextMessageV6(Message), dssNoNewMessages);
        EXPECT_EQ(Stored(Message), Numbered(3000));
        Platform::ProcessMessages();
    }
    EXPECT_TRUE(Log.With(u"MsgV6 gets lost").empty());
}

TEST(DeviceUdp, ReaderStartsLateAndResumesAfterAnOverrun) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8004);
    vaqtest::TFrozenLines Lines;
    for (const bool Standard : Setups()) {
        SCOPED_TRACE(Standard ? "0.0.0.0:2009" : "loopback configuration");
        Vaqinfo_ns::ReasonLines().Reset();
        const size_t CountedBefore = Log.With(u"(99 left out before)").size();
        const size_t LostBefore = Log.With(u"TVaqNetDeviceUdp::DataReceived - MsgV6 gets lost , msg: ").size();
        const auto Lost = [&] {
            return Log.With(u"TVaqNetDeviceUdp::DataReceived - MsgV6 gets lost , msg: ").size() - LostBefore;
        };
        TEndpoint End(Standard);
        std::vector<Bytes> Batch;
        for (uint32_t i = 0; i < 600; ++i)
            Batch.push_back(Numbered(i));
        // 600 before the reader starts: the 501st and each after it loses the oldest, with one line within the
        // second.
        ASSERT_TRUE(End.SendStored(Batch));
        EXPECT_EQ(Lost(), 1u);
        EXPECT_EQ(Log.With(u"MsgV6 gets lost , msg: 0xFE100100   4 , IOState(0)").size(), Lost() + LostBefore);
        // The reader starts after them: the next stored is the first it reads.
        EXPECT_EQ(End.Device->GetStatus(), dssNoNewMessages);
        ASSERT_TRUE(End.SendStored({Numbered(600)}));
        TVAQDeviceStatus First;
        EXPECT_EQ(End.ReadAll(First), std::vector<uint32_t>{600});
        EXPECT_EQ(First, dssOK);
        // 501 behind: one overrun, then the oldest still held and the rest in order.
        Batch.clear();
        for (uint32_t i = 601; i <= 1101; ++i)
            Batch.push_back(Numbered(i));
        // A second later: one line more, with the count of those left out before.
        Lines.Now += 1000;
        ASSERT_TRUE(End.SendStored(Batch));
        EXPECT_EQ(Lost(), 2u);
        EXPECT_EQ(Log.With(u"(99 left out before)").size(), CountedBefore + 1);
        const size_t Overruns = Log.With(u"TVaqNetDeviceUdp::GetStatus - dssBufferOverrun").size();
        std::vector<uint32_t> Expected;
        for (uint32_t i = 602; i <= 1101; ++i)
            Expected.push_back(i);
        EXPECT_EQ(End.ReadAll(First), Expected);
        EXPECT_EQ(First, dssOK);
        EXPECT_EQ(Log.With(u"TVaqNetDeviceUdp::GetStatus - dssBufferOverrun").size(), Overruns + 1);
        EXPECT_EQ(End.Device->GetStatus(), dssNoNewMessages);
    }
}

TEST(DeviceUdp, SendsGoToTheConfiguredDestination) {
    vaqtest::TWatchdog Watchdog;
    for (const bool Standard : Setups()) {
        SCOPED_TRACE(Standard ? "0.0.0.0:2009" : "loopback configuration");
        TEndpoint End(Standard);
        const int Receiver = End.Receiver();
        TUDPMsgV6 Message;
        const Bytes Sent = Numbered(42);
        Message.SetDatagram(Sent.data(), Sent.size());
        Message.GetStream()->SetPosition(3);
        // The destination text is not used.
        EXPECT_EQ(End.Device->SendMessageUdp(u"10.1.2.3", Message), dssOK);
        pollfd P{Receiver, POLLIN, 0};
        ASSERT_EQ(::poll(&P, 1, int(nettest::WaitCapMs)), 1);
        uint8_t Buffer[64];
        const ssize_t N = ::recv(Receiver, Buffer, sizeof Buffer, 0);
        EXPECT_EQ(Bytes(Buffer, Buffer + std::max<ssize_t>(N, 0)), Sent);
    }
}

TEST(DeviceUdp, ConfigurationOutsideLoopbackOpensNothing) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8002);
    TVaqNetDeviceUdp Device(TDeviceUdpConfig{0x0A090001, 0, 0x7F000002});
    EXPECT_FALSE(Device.IsOpen());
    TVaqNetDeviceUdp Device2(TDeviceUdpConfig{nettest::Loopback, 0, 0x0A0900FF});
    EXPECT_FALSE(Device2.IsOpen());
    EXPECT_EQ(Log.With(u"TVaqNetDeviceUdp::TVaqNetDeviceUdp - configuration refused, not opened").size(), 2u);
}

TEST(DeviceUdp, DestroyedWithACallPendingRunsNothing) {
    vaqtest::TWatchdog Watchdog;
    bool Ran = false;
    {
        TEndpoint End(false);
        End.Device->OnNewMessage = [&](TVaqNetDeviceUdp*) { Ran = true; };
        End.Send(Numbered(1));
        // The stored message's call is queued to this thread.
        ASSERT_TRUE(Platform::WaitMessage(nettest::WaitCapMs));
    }
    Platform::ProcessMessages();
    EXPECT_FALSE(Ran);
}

} // namespace DeviceUdpTests
