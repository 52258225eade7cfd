// Tests of the handler queues and send loop, and of the TCP and UDP sockets against plain loopback peers (ports
// chosen by the system).
#include "NetTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/NetNamespace.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <net/if.h>

#include <chrono>
#include <thread>
#include <vector>

namespace SocketsTests {
using namespace Vaqnetlib_ns;
using nettest::TPlainSocket;
using nettest::TRecordingHandler;

// A handler with the base's answers.
class TBaseHandler : public TVAQProtocolBase {
public:
    TBaseHandler() : TVAQProtocolBase(nullptr) {}
    int32_t ReceiveData(int) override { return nsFinished; }
};

TEST(HandlerQueues, LimitsIndicesOptionsAndWaits) {
    vaqtest::TLogCapture Log(0x8006);
    TBaseHandler Handler;
    for (size_t i = 0; i < TVAQProtocolBase::MaxQueueItems; ++i) {
        TVAQNetBufferItem* Item = nullptr;
        ASSERT_TRUE(Handler.AddBufferItem(nqSend, Item));
    }
    TVAQNetBufferItem* Refused = nullptr;
    EXPECT_FALSE(Handler.AddBufferItem(nqSend, Refused));
    EXPECT_EQ(Refused, nullptr);
    EXPECT_EQ(Handler.GetBufferCount(nqSend), 1024u);
    EXPECT_EQ(Handler.GetPendingSendCount(), 1024);
    EXPECT_EQ(Log.With(u"Buffer 1: Creating entry failed (Size limit(1024)), infos: NULL").size(), 1u);
    EXPECT_TRUE(Handler.ClearBuffer(nqSend));
    EXPECT_EQ(Handler.GetPendingSendCount(), 0);
    TVAQNetBufferItem* Item = nullptr;
    EXPECT_FALSE(Handler.AddBufferItem(2, Item));
    EXPECT_EQ(Log.With(u"Buffer 2: Unknown buffer ID").size(), 1u);
    EXPECT_EQ(Handler.GetSocketOption(soReceiveBuffer), 32786);
    EXPECT_EQ(Handler.GetSocketOption(soTCPNoDelay), 1);
    EXPECT_EQ(Handler.GetSocketOption(77), 0);
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Handler.WaitSendComplete(0));
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(500));
    EXPECT_EQ(Handler.GetName(), u"VAQProto_UNKNOWN");
    EXPECT_EQ(Handler.GetItemInfo(nullptr), u"MsgData(NULL)");
}

TEST(HandlerQueues, SendLoopTakesTwoHundredPerCall) {
    TBaseHandler Handler;
    TPlainSocket Receiver(SOCK_DGRAM);
    int Size = 1 << 20;
    ::setsockopt(Receiver.Fd, SOL_SOCKET, SO_RCVBUF, &Size, sizeof Size);
    TPlainSocket Sender(SOCK_DGRAM);
    ::fcntl(Sender.Fd, F_SETFL, O_NONBLOCK);
    for (int i = 0; i < 250; ++i) {
        TVAQNetBufferItem* Item = nullptr;
        ASSERT_TRUE(Handler.AddBufferItem(nqSend, Item));
        Item->Data.WriteBuffer("abcd", 4);
        Item->Peer = nettest::Address(nettest::Loopback, Receiver.Port());
    }
    EXPECT_EQ(Handler.SendDataOverlapped(Sender.Fd), nsrMoreLater);
    EXPECT_EQ(Handler.GetPendingSendCount(), 50);
    EXPECT_EQ(Handler.SendDataOverlapped(Sender.Fd), nsrAllSent);
    EXPECT_EQ(Handler.GetPendingSendCount(), 0);
    EXPECT_NE(Handler.GetLastSendCompleted(), 0);
    EXPECT_TRUE(Handler.WaitSendComplete(0));
    // A refused receive item: the full receive queue drops it after its line.
    vaqtest::TLogCapture Log(0x8006);
    for (size_t i = 0; i < TVAQProtocolBase::MaxQueueItems; ++i) {
        TVAQNetBufferItem* Queued = nullptr;
        ASSERT_TRUE(Handler.AddBufferItem(nqReceive, Queued));
    }
    EXPECT_EQ(Handler.DoReceive(Receiver.Fd), nsIdle);
    EXPECT_EQ(Log.With(u"::ReceiveFinish - FAILED, item(").size(), 1u);
    EXPECT_EQ(Handler.GetBufferCount(nqReceive), 1024u);
}

TEST(HandlerQueues, ItemPoolReusesItemsAndStaysBounded) {
    vaqtest::TWatchdog Watchdog;
    TBaseHandler Handler;
    // A returned item comes back empty, with a new stamp and no peer, offset or interface left.
    TVAQNetBufferItem* Item = Handler.TakeItem(7);
    EXPECT_EQ(Item->Created, 7);
    Item->Data.WriteBuffer("abcd", 4);
    Item->Peer = nettest::Address(nettest::Loopback, 2009);
    Item->SentOffset = 3;
    Item->InterfaceIndex = 2;
    Handler.ReturnItem(Item);
    EXPECT_EQ(Handler.GetPooledItemCount(), 1u);
    TVAQNetBufferItem* Again = Handler.TakeItem();
    EXPECT_EQ(Again, Item);
    EXPECT_EQ(Again->Data.Size(), 0);
    EXPECT_EQ(Again->Data.Position(), 0);
    EXPECT_EQ(Again->Peer.sin_family, AF_INET);
    EXPECT_EQ(Again->Peer.sin_addr.s_addr, 0u);
    EXPECT_EQ(Again->Peer.sin_port, 0u);
    EXPECT_EQ(Again->SentOffset, 0u);
    EXPECT_EQ(Again->InterfaceIndex, 0u);
    EXPECT_NE(Again->Created, 7);
    // A large stream is emptied before its item is kept.
    Again->Data.SetSize(int64_t(TVAQProtocolBase::MaxPooledStreamBytes) + 1);
    Handler.ReturnItem(Again);
    Again = Handler.TakeItem();
    EXPECT_EQ(Again->Data.Size(), 0);

    // Items returned from several threads at once: the pool keeps its bound and frees the rest (checked for
    // leaks and races by the sanitizer runs); queued items dropped by a clear go back too.
    std::vector<TVAQNetBufferItem*> Taken;
    for (size_t i = 0; i < TVAQProtocolBase::MaxPooledItems + 300; ++i)
        Taken.push_back(Handler.TakeItem());
    Taken.push_back(Again);
    std::vector<std::thread> Returners;
    for (size_t t = 0; t < 4; ++t)
        Returners.emplace_back([&, t] {
            for (size_t i = t; i < Taken.size(); i += 4)
                Handler.ReturnItem(Taken[i]);
        });
    for (std::thread& T : Returners)
        T.join();
    EXPECT_EQ(Handler.GetPooledItemCount(), TVAQProtocolBase::MaxPooledItems);
    std::vector<TVAQNetBufferItem*> Queued;
    for (int i = 0; i < 3; ++i)
        Queued.push_back(Handler.TakeItem());
    ASSERT_TRUE(Handler.AddBufferItems(nqReceive, Queued));
    EXPECT_EQ(Handler.GetBufferCount(nqReceive), 3u);
    EXPECT_EQ(Handler.GetPooledItemCount(), TVAQProtocolBase::MaxPooledItems - 3);
    Handler.ClearBuffer(nqReceive);
    EXPECT_EQ(Handler.GetPooledItemCount(), TVAQProtocolBase::MaxPooledItems);
}

TEST(HandlerQueues, BatchesKeepOrderAndTheLimit) {
    vaqtest::TLogCapture Log(0x8006);
    TBaseHandler Handler;
    std::vector<TVAQNetBufferItem*> Items;
    for (int i = 0; i < 60; ++i) {
        Items.push_back(Handler.TakeItem());
        Items.back()->SentOffset = size_t(i);
    }
    ASSERT_TRUE(Handler.AddBufferItems(nqReceive, Items));
    // The lines the single adds write: at 50 items.
    EXPECT_EQ(Log.With(u"Buffer(0)-items(50) raising").size(), 1u);
    // Too many for the room left: none is added.
    std::vector<TVAQNetBufferItem*> TooMany;
    for (size_t i = 0; i + 59 < TVAQProtocolBase::MaxQueueItems; ++i)
        TooMany.push_back(Handler.TakeItem());
    EXPECT_FALSE(Handler.AddBufferItems(nqReceive, TooMany));
    EXPECT_EQ(Handler.GetBufferCount(nqReceive), 60u);
    Handler.ReturnItems(TooMany.data(), TooMany.size());
    // Taken in one go, the first two put back in front: the order is kept.
    std::vector<TVAQNetBufferItem*> Out;
    ASSERT_TRUE(Handler.PopBufferItems(nqReceive, Out));
    ASSERT_EQ(Out.size(), 60u);
    EXPECT_FALSE(Handler.PopBufferItems(nqReceive, Out));
    Handler.RequeueBufferItems(nqReceive, Out.data(), 2);
    Handler.ReturnItems(Out.data() + 2, Out.size() - 2);
    TVAQNetBufferItem* First = nullptr;
    ASSERT_TRUE(Handler.PopBufferItem(nqReceive, First));
    EXPECT_EQ(First->SentOffset, 0u);
    Handler.ReturnItem(First);
    ASSERT_TRUE(Handler.PopBufferItem(nqReceive, First));
    EXPECT_EQ(First->SentOffset, 1u);
    Handler.ReturnItem(First);
}

TEST(UDPSocket, OpenSendReceiveAndBadDatagrams) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TRecordingHandler Handler;
    TVAQCommUDP UDP;
    UDP.SetProtoHandler(&Handler);
    UDP.SetBindLocal(false);
    ASSERT_TRUE(UDP.Open(0, 0, 1000));
    EXPECT_EQ(
        Log.With(u"created but NOT bound, current destination config: addr = 255.255.255.255, port = 2009").size(), 1u);
    UDP.SetBindLocal(true);
    const uint16_t Port = nettest::FreePort(SOCK_DGRAM);
    ASSERT_TRUE(UDP.Open(0, Port, 1000));
    EXPECT_EQ(Log.With(UnicodeString(u" and bound to addr = 0.0.0.0, port = ") +
                       UnicodeString::FromUtf8(std::to_string(Port)))
                  .size(),
              1u);
    EXPECT_EQ(UDP.State().GetSetNames(), u"Active");
    // Every option the handler names fits a datagram socket or is left out (no TCP option).
    EXPECT_TRUE(Log.With(u"SetSocketOption").empty());

    TPlainSocket Peer(SOCK_DGRAM);
    const sockaddr_in To = nettest::Address(nettest::Loopback, Port);
    const auto SendTo = [&](const void* Bytes, size_t Size) {
        return ::sendto(Peer.Fd, Bytes, Size, 0, reinterpret_cast<const sockaddr*>(&To), sizeof To) == ssize_t(Size);
    };
    const auto Dropped = [&] { return Log.With(u"Partial data read! Incomplete message deleted.").size(); };
    ASSERT_TRUE(SendTo("hello", 5));
    ASSERT_TRUE(SendTo("", 0));
    ASSERT_TRUE(Handler.WaitItems(2));
    // Datagrams beyond what a message holds, up to the largest: dropped with a line each (one at a time, so that
    // the socket's buffer takes each).
    const std::vector<uint8_t> Big(32769, 7);
    ASSERT_TRUE(SendTo(Big.data(), Big.size()));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Dropped() == 1; }));
    const std::vector<uint8_t> Largest(65507, 1);
    ASSERT_TRUE(SendTo(Largest.data(), Largest.size()));
    ASSERT_TRUE(nettest::PumpUntil([&] { return Dropped() == 2; }));
    ASSERT_TRUE(SendTo("end", 3));
    ASSERT_TRUE(Handler.WaitItems(3));
    {
        std::lock_guard<std::mutex> Guard(Handler.Lock);
        EXPECT_EQ(Handler.Items[0], (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
        EXPECT_TRUE(Handler.Items[1].empty());
        EXPECT_EQ(Handler.Items[2], (std::vector<uint8_t>{'e', 'n', 'd'}));
        EXPECT_EQ(Handler.Interfaces[0], ::if_nametoindex("lo"));
    }

    // And the other way.
    Platform::TMemoryStream Out;
    Out.WriteBuffer("back", 4);
    ASSERT_TRUE(UDP.SendTo(Out, nettest::Loopback, Peer.Port()));
    ASSERT_TRUE(Peer.Readable());
    char Buffer[16];
    EXPECT_EQ(::recv(Peer.Fd, Buffer, sizeof Buffer, 0), 4);
    EXPECT_EQ(std::string(Buffer, 4), "back");
    EXPECT_TRUE(Handler.WaitSendComplete(1000));
    UDP.SetProtoHandler(nullptr);
}

TEST(TCPSocket, ConnectRefuseTimeOutAndClose) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TVAQCommTCP TCP;
    // A listener on another loopback address.
    TPlainSocket Listener(SOCK_STREAM, 0x7F000002);
    ASSERT_EQ(::listen(Listener.Fd, 4), 0);
    ASSERT_TRUE(TCP.Open(0x7F000002, Listener.Port(), 1000));
    EXPECT_EQ(Log.With(u"Connect in progress... done ok, waitrounds(").size(), 1u);
    EXPECT_EQ(TCP.State().Connected.Get(), 1u);
    EXPECT_EQ(TCP.State().Connecting.Get(), 0u);
    const int First = ::accept(Listener.Fd, nullptr, nullptr);
    ASSERT_GE(First, 0);
    // Bytes both ways through the default handler.
    Platform::TMemoryStream Out;
    Out.WriteBuffer("ping", 4);
    ASSERT_TRUE(TCP.Send(Out));
    char Buffer[8];
    EXPECT_EQ(::recv(First, Buffer, sizeof Buffer, 0), 4);
    // A second open closes the first connection.
    ASSERT_TRUE(TCP.Open(0x7F000002, Listener.Port(), 1000));
    EXPECT_EQ(::recv(First, Buffer, sizeof Buffer, 0), 0);
    ::close(First);
    const int Second = ::accept(Listener.Fd, nullptr, nullptr);
    ASSERT_GE(Second, 0);
    // Close returns once the close is seen.
    auto Start = std::chrono::steady_clock::now();
    EXPECT_TRUE(TCP.Close());
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(900));
    EXPECT_FALSE(TCP.HasSocket());
    EXPECT_EQ(TCP.State().GetSetNames(), u"Active");
    ::close(Second);

    // Refused: false before the deadline.
    const uint16_t Closed = nettest::FreePort(SOCK_STREAM);
    Start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TCP.Open(nettest::Loopback, Closed, 1000));
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(900));
    EXPECT_FALSE(TCP.HasSocket());
    EXPECT_EQ(TCP.State().GetSetNames(), u"Active");
}

TEST(TCPSocket, ItemsArriveWholeAndInOrderThroughPartialWrites) {
    vaqtest::TWatchdog Watchdog;
    TPlainSocket Listener(SOCK_STREAM);
    int Small = 4096;
    ::setsockopt(Listener.Fd, SOL_SOCKET, SO_RCVBUF, &Small, sizeof Small);
    ASSERT_EQ(::listen(Listener.Fd, 4), 0);
    TVAQCommTCP TCP;
    ASSERT_TRUE(TCP.Open(nettest::Loopback, Listener.Port(), 1000));
    const int Peer = ::accept(Listener.Fd, nullptr, nullptr);
    ASSERT_GE(Peer, 0);
    std::vector<uint8_t> Expected;
    for (int i = 0; i < 800; ++i) {
        std::vector<uint8_t> Item(265);
        for (size_t k = 0; k < Item.size(); ++k)
            Item[k] = uint8_t(i * 7 + k);
        Platform::TMemoryStream Stream;
        Stream.WriteBuffer(Item.data(), int64_t(Item.size()));
        ASSERT_TRUE(TCP.Send(Stream)) << i;
        Expected.insert(Expected.end(), Item.begin(), Item.end());
    }
    std::vector<uint8_t> Got;
    uint8_t Buffer[4096];
    while (Got.size() < Expected.size()) {
        pollfd P{Peer, POLLIN, 0};
        ASSERT_EQ(::poll(&P, 1, 1000), 1);
        const ssize_t N = ::recv(Peer, Buffer, sizeof Buffer, 0);
        ASSERT_GT(N, 0);
        Got.insert(Got.end(), Buffer, Buffer + N);
    }
    EXPECT_TRUE(Got == Expected);
    EXPECT_TRUE(TCP.GetProtoHandler()->WaitSendComplete(1000));
    ::close(Peer);
}

TEST(TCPSocket, FullBacklogTimesOut) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TPlainSocket Listener(SOCK_STREAM);
    ASSERT_EQ(::listen(Listener.Fd, 0), 0);
    // Fill the backlog with plain connections nobody accepts.
    std::vector<TPlainSocket> Fillers;
    Fillers.reserve(4);
    for (int i = 0; i < 4; ++i) {
        Fillers.emplace_back(SOCK_STREAM);
        ::fcntl(Fillers.back().Fd, F_SETFL, O_NONBLOCK);
        const sockaddr_in To = nettest::Address(nettest::Loopback, Listener.Port());
        ::connect(Fillers.back().Fd, reinterpret_cast<const sockaddr*>(&To), sizeof To);
    }
    TVAQCommTCP TCP;
    EXPECT_FALSE(TCP.Open(nettest::Loopback, Listener.Port(), 100));
    EXPECT_EQ(Log.With(u"Connect in progress... timout, waitrounds(").size(), 1u);
    EXPECT_FALSE(TCP.Open(nettest::Loopback, Listener.Port(), 0));
    EXPECT_EQ(Log.With(u"Connect in progress... timout, waitrounds(0)").size(), 1u);
    EXPECT_EQ(TCP.State().GetSetNames(), u"Active");
}

} // namespace SocketsTests
