// Tests of CAN blocks on a TCP stream: the frame assembler on segmentations and stray bytes, and the stream handler
// against a plain loopback peer that writes in parts, sends bad frames and breaks off mid-frame.
#include "NetTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQNetLib/ProtoCANV6.h"

#include <gtest/gtest.h>

#include <netinet/tcp.h>

#include <cstring>
#include <thread>

namespace CANFramesTests {
using namespace Vaqnetlib_ns;
using nettest::TPlainSocket;
using Bytes = std::vector<uint8_t>;

const Bytes Frame3 = {0x02, 0xA3, 0x57, 0xEF, 0x03, 0x01, 0x99, 0x00, 0x00, 0x00, 0x41, 0x0A, 0xFF};
const Bytes Frame0 = {0x02, 0xA3, 0x57, 0xEF, 0x00, 0x00, 0x40, 0x10, 0x00, 0x08};

// The item of a frame: n, H, the id in host order, the data.
Bytes ItemOf(const Bytes& Frame) {
    Bytes Item(Frame.begin() + 4, Frame.end());
    const uint32_t ID = (uint32_t(Frame[6]) << 24) | (uint32_t(Frame[7]) << 16) | (uint32_t(Frame[8]) << 8) | Frame[9];
    std::memcpy(Item.data() + 2, &ID, 4);
    return Item;
}

Bytes Join(std::initializer_list<Bytes> Parts) {
    Bytes All;
    for (const Bytes& Part : Parts)
        All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

// Feeds the stream in segments of the given size; answers the items.
std::vector<Bytes> Assemble(TCANFrameAssembler& Assembler, const Bytes& Stream, size_t Segment) {
    std::vector<Bytes> Items;
    for (size_t At = 0; At < Stream.size(); At += Segment)
        Assembler.Feed(Stream.data() + At, std::min(Segment, Stream.size() - At),
                       [&](const uint8_t* Item, size_t Size) { Items.emplace_back(Item, Item + Size); });
    return Items;
}

TEST(CANFrameAssembler, AnySegmentationGivesTheSameBlocks) {
    const Bytes Stream = Join({Frame3, Frame0, Frame3});
    for (size_t Segment : {size_t(1), size_t(3), size_t(4), size_t(13), Stream.size()}) {
        SCOPED_TRACE(Segment);
        TCANFrameAssembler Assembler;
        const std::vector<Bytes> Items = Assemble(Assembler, Stream, Segment);
        ASSERT_EQ(Items.size(), 3u);
        EXPECT_EQ(Items[0], ItemOf(Frame3));
        EXPECT_EQ(Items[1].size(), 6u);
        EXPECT_EQ(Items[1], ItemOf(Frame0));
        EXPECT_EQ(Assembler.HeldBytes(), 0u);
    }
    // The item is the record's first n + 6 bytes with the id in host order.
    TCANFrameAssembler Assembler;
    const Bytes Item = Assemble(Assembler, Frame3, 1).at(0);
    uint32_t ID = 0;
    std::memcpy(&ID, Item.data() + 2, 4);
    EXPECT_EQ(ID, 0x99000000u);
    EXPECT_EQ(Item[0], 3);
    EXPECT_EQ(Item[1], 1);
}

TEST(CANFrameAssembler, StrayBytesCostOneLineAndNoFrame) {
    vaqtest::TLogCapture Log(0x8006);
    for (size_t Stray = 1; Stray <= 7; ++Stray) {
        SCOPED_TRACE(Stray);
        // Stray bytes that look like the start of a sync word are the hard case.
        const Bytes Garbage = Bytes{0x02, 0xA3, 0x57, 0x02, 0xA3, 0x11, 0xEF}; // no sync word inside
        const Bytes Stream = Join({Bytes(Garbage.begin(), Garbage.begin() + Stray), Frame3, Frame0});
        for (size_t Segment : {size_t(1), size_t(4), Stream.size()}) {
            TCANFrameAssembler Assembler(u"Stray" + UnicodeString::FromUtf8(std::to_string(Stray * 100 + Segment)));
            const std::vector<Bytes> Items = Assemble(Assembler, Stream, Segment);
            ASSERT_EQ(Items.size(), 2u);
            EXPECT_EQ(Items[0], ItemOf(Frame3));
            EXPECT_EQ(Items[1], ItemOf(Frame0));
            const std::string Name = "Stray" + std::to_string(Stray * 100 + Segment) + " - sync lost, ";
            const auto Lines = Log.With(UnicodeString::FromUtf8(Name));
            ASSERT_EQ(Lines.size(), 1u);
            EXPECT_NE(Lines[0].find(UnicodeString::FromUtf8(std::to_string(Stray) + " bytes skipped")),
                      std::u16string::npos);
        }
    }
}

TEST(CANFrameAssembler, HoldsAtMostOneFrameAndLogsAnEndInsideOne) {
    vaqtest::TLogCapture Log(0x8006);
    TCANFrameAssembler Assembler(u"Ends");
    // A megabyte of garbage that repeats the sync word's first three bytes keeps at most three of them.
    Bytes Garbage(1 << 20);
    for (size_t i = 0; i < Garbage.size(); ++i)
        Garbage[i] = (i % 3 == 0) ? 0x02 : (i % 3 == 1) ? 0xA3 : 0x57;
    EXPECT_TRUE(Assemble(Assembler, Garbage, 4096).empty());
    EXPECT_LE(Assembler.HeldBytes(), 3u);
    Assembler.Finish();
    EXPECT_EQ(Log.With(u"Ends - sync lost, 1048576 bytes skipped").size(), 1u);
    // A frame announcing 255 bytes that ends after 254: dropped with its line.
    Bytes Long = {0x02, 0xA3, 0x57, 0xEF, 0xFF, 0x00, 0x99, 0x00, 0x00, 0x01};
    Long.resize(Long.size() + 254, 0x33);
    EXPECT_TRUE(Assemble(Assembler, Long, 100).empty());
    EXPECT_EQ(Assembler.HeldBytes(), Long.size());
    Assembler.Finish();
    EXPECT_EQ(Log.With(u"Ends - link ended inside a frame, 264 bytes dropped").size(), 1u);
    EXPECT_EQ(Assembler.HeldBytes(), 0u);
    // The sync word repeated: each one starts a frame whose head is the next sync word.
    const Bytes Syncs = Join({Frame3, {0x02, 0xA3, 0x57, 0xEF}, {0x02, 0xA3, 0x57, 0xEF}, Frame0});
    const std::vector<Bytes> Items = Assemble(Assembler, Syncs, 1);
    ASSERT_GE(Items.size(), 1u);
    EXPECT_EQ(Items[0], ItemOf(Frame3));
    EXPECT_LE(Assembler.HeldBytes(), TCANFrameAssembler::SyncSize + TCANFrameAssembler::MaxItemSize);
}

// A CAN-block handler that keeps the items it is handed.
class TBlockHandler : public TVAQProtoCANV6 {
public:
    TBlockHandler() : TVAQProtoCANV6(nullptr) {}
    void ProcessItem(TVAQNetBufferItem* Item) override {
        std::lock_guard<std::mutex> Guard(Lock);
        const auto* Data = static_cast<const uint8_t*>(Item->Data.Memory());
        Items.emplace_back(Data, Data + Item->Data.Size());
        Changed.notify_all();
    }
    bool WaitItems(size_t Count, int64_t Ms = nettest::WaitCapMs) {
        std::unique_lock<std::mutex> Guard(Lock);
        return Changed.wait_for(Guard, std::chrono::milliseconds(Ms), [&] { return Items.size() >= Count; });
    }
    std::vector<Bytes> Taken() {
        std::lock_guard<std::mutex> Guard(Lock);
        return Items;
    }
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<Bytes> Items;
};

// A TCP object with the CAN-block handler, connected to a plain listener whose accepted peer is kept.
struct TLink {
    TLink() : Listener(SOCK_STREAM) {
        ::listen(Listener.Fd, 4);
        Opened = TCP.Open(nettest::Loopback, Listener.Port(), 1000);
        Peer = ::accept(Listener.Fd, nullptr, nullptr);
        const int One = 1;
        ::setsockopt(Peer, IPPROTO_TCP, TCP_NODELAY, &One, sizeof One);
        TCP.SetProtoHandler(&Handler);
    }
    ~TLink() {
        TCP.SetProtoHandler(nullptr);
        if (Peer >= 0)
            ::close(Peer);
    }
    void Write(const Bytes& Data) const {
        ASSERT_EQ(::send(Peer, Data.data(), Data.size(), MSG_NOSIGNAL), ssize_t(Data.size()));
    }
    // Waits until the handler holds that many bytes of a frame.
    bool WaitHeld(unsigned Count) {
        const UnicodeString Text = u"held-bytes(" + UnicodeString::FromUtf8(std::to_string(Count)) + u")";
        return nettest::PumpUntil([&] { return Handler.GetReceiveStateText().find(Text) != std::u16string::npos; });
    }
    TPlainSocket Listener;
    TVAQCommTCP TCP;
    TBlockHandler Handler;
    bool Opened = false;
    int Peer = -1;
};

Bytes ReadExactly(int Fd, size_t Count) {
    Bytes Got(Count);
    size_t Have = 0;
    while (Have < Count) {
        pollfd P{Fd, POLLIN, 0};
        if (::poll(&P, 1, 1000) != 1)
            break;
        const ssize_t N = ::recv(Fd, Got.data() + Have, Count - Have, 0);
        if (N <= 0)
            break;
        Have += size_t(N);
    }
    Got.resize(Have);
    return Got;
}

TEST(CANStream, PartialWritesAndStrayBytesGiveWholeBlocks) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TLink Link;
    ASSERT_TRUE(Link.Opened);
    EXPECT_EQ(Link.Handler.GetName(), u"VAQProto_CANV6");
    EXPECT_EQ(Link.Handler.GetSocketOption(soTCPNoDelay), 1);
    EXPECT_EQ(Link.Handler.GetSocketOption(soKeepAlive), 0);
    // Half a frame is held until the rest comes.
    Link.Write(Bytes(Frame3.begin(), Frame3.begin() + 7));
    ASSERT_TRUE(Link.WaitHeld(7));
    EXPECT_TRUE(Link.Handler.Taken().empty());
    // The rest, a frame with no data, three stray bytes, then one more frame: all in one write.
    Link.Write(Join({Bytes(Frame3.begin() + 7, Frame3.end()), Frame0, {0x02, 0xA3, 0x57}, Frame3}));
    ASSERT_TRUE(Link.Handler.WaitItems(3));
    const std::vector<Bytes> Items = Link.Handler.Taken();
    EXPECT_EQ(Items[0], ItemOf(Frame3));
    EXPECT_EQ(Items[1], ItemOf(Frame0));
    EXPECT_EQ(Items[2], ItemOf(Frame3));
    EXPECT_EQ(Log.With(u"TVAQProtoCANV6 - sync lost, 3 bytes skipped").size(), 1u);
    EXPECT_TRUE(Link.TCP.State().Connected.Get() != 0);
}

TEST(CANStream, BurstBeyondTheReceiveQueueLosesNothing) {
    vaqtest::TWatchdog Watchdog;
    TLink Link;
    ASSERT_TRUE(Link.Opened);
    // More frames in one write than the receive queue holds: what it has no room for waits in the handler or the
    // socket, none is dropped. Then frames of the shortest kind, more than one read takes.
    Bytes Stream;
    for (int i = 0; i < 3000; ++i) {
        const Bytes F = {0x02, 0xA3, 0x57, 0xEF, 0x02, 0x00, 0x40, 0x10, 0x00, 0x00, uint8_t(i >> 8), uint8_t(i)};
        Stream.insert(Stream.end(), F.begin(), F.end());
    }
    Link.Write(Stream);
    ASSERT_TRUE(Link.Handler.WaitItems(3000));
    std::vector<Bytes> Items = Link.Handler.Taken();
    ASSERT_EQ(Items.size(), 3000u);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ((Items[i][6] << 8) | Items[i][7], i);
    constexpr int Short = 20000;
    Stream.clear();
    for (int i = 0; i < Short; ++i) {
        const Bytes F = {0x02, 0xA3, 0x57, 0xEF, 0x00, 0x00, 0x40, 0x10, uint8_t(i >> 8), uint8_t(i)};
        Stream.insert(Stream.end(), F.begin(), F.end());
    }
    std::thread Writer([&] { Link.Write(Stream); });
    ASSERT_TRUE(Link.Handler.WaitItems(3000 + Short));
    Writer.join();
    Items = Link.Handler.Taken();
    ASSERT_EQ(Items.size(), size_t(3000 + Short));
    for (int i = 0; i < Short; ++i) {
        ASSERT_EQ(Items[3000 + i].size(), 6u);
        uint32_t ID = 0;
        std::memcpy(&ID, Items[3000 + i].data() + 2, 4);
        ASSERT_EQ(ID, 0x40100000u | uint32_t(i));
    }
}

TEST(CANStream, SentBlocksCarryTheSyncWordAndTheWireID) {
    vaqtest::TWatchdog Watchdog;
    TLink Link;
    ASSERT_TRUE(Link.Opened);
    struct TCase {
        Bytes Record; // n, H, id in network order, data
        Bytes Wire;
    };
    const TCase Cases[] = {
        {{0x02, 0x00, 0x99, 0x00, 0x00, 0x01, 0x01, 0x02},
         {0x02, 0xA3, 0x57, 0xEF, 0x02, 0x00, 0x99, 0x00, 0x00, 0x01, 0x01, 0x02}},
        {{0x00, 0x00, 0x40, 0x10, 0x00, 0x08}, {0x02, 0xA3, 0x57, 0xEF, 0x00, 0x00, 0x40, 0x10, 0x00, 0x08}},
        {{0x01, 0x00, 0x40, 0x10, 0x00, 0x09, 0x01},
         {0x02, 0xA3, 0x57, 0xEF, 0x01, 0x00, 0x40, 0x10, 0x00, 0x09, 0x01}},
    };
    for (const TCase& Case : Cases) {
        // The record has room for 256 data bytes; only n of them go out.
        Bytes Record = Case.Record;
        Record.resize(262, 0xEE);
        ASSERT_TRUE(Link.Handler.SendBlock(Record.data()));
        EXPECT_EQ(ReadExactly(Link.Peer, Case.Wire.size()), Case.Wire);
    }
    EXPECT_FALSE(Link.Handler.SendBlock(nullptr));
}

TEST(CANStream, PeerThatBreaksOffMidFrameLeavesAClosedLink) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    for (const bool Reset : {false, true}) {
        SCOPED_TRACE(Reset);
        TLink Link;
        ASSERT_TRUE(Link.Opened);
        Bytes Long = {0x02, 0xA3, 0x57, 0xEF, 0xFF, 0x00, 0x99, 0x00, 0x00, 0x01};
        Long.resize(Long.size() + 254, 0x33);
        Link.Write(Join({Frame0, Long}));
        ASSERT_TRUE(Link.Handler.WaitItems(1));
        ASSERT_TRUE(Link.WaitHeld(264));
        if (Reset) {
            const linger Hard{1, 0};
            ::setsockopt(Link.Peer, SOL_SOCKET, SO_LINGER, &Hard, sizeof Hard);
        }
        ::close(Link.Peer);
        Link.Peer = -1;
        ASSERT_TRUE(nettest::PumpUntil([&] { return !Link.TCP.HasSocket(); }));
        EXPECT_EQ(Link.TCP.State().Connected.Get(), 0);
        EXPECT_EQ(Link.Handler.Taken().size(), 1u);
        const uint64_t WakeUps = Link.TCP.GetNetWakeUps();
        // A closed link stays quiet: nothing more is handed on and the network thread does not spin.
        EXPECT_FALSE(Link.Handler.WaitItems(2, 100));
        EXPECT_LT(Link.TCP.GetNetWakeUps() - WakeUps, 5u);
    }
    EXPECT_EQ(Log.With(u"TVAQProtoCANV6 - link ended inside a frame, 264 bytes dropped").size(), 2u);
}

} // namespace CANFramesTests
