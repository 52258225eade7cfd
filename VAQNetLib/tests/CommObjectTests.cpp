// Tests of the socket object: its texts, handler switching, deferred work on the creating thread, errors, thread
// replacement and the cost of many objects.
#include "NetTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <stdexcept>

namespace CommObjectTests {
using namespace Vaqnetlib_ns;
using nettest::TRecordingHandler;

size_t Entries(const char* Folder) {
    size_t Count = 0;
    if (DIR* D = ::opendir(Folder)) {
        while (::readdir(D) != nullptr)
            ++Count;
        ::closedir(D);
    }
    return Count;
}

TEST(CommObject, NewObjectTextsAndWindowText) {
    vaqtest::TWatchdog Watchdog;
    TVAQCommTCP TCP;
    EXPECT_EQ(TCP.State().GetSetNames(), u"Active");
    EXPECT_FALSE(TCP.HasSocket());
    const UnicodeString Info = TCP.GetInfoText();
    EXPECT_EQ(Info.rfind(u"Vaqnetlib_ns::TVAQCommTCP(0x", 0), 0u) << Info.ToUtf8();
    EXPECT_NE(Info.find(u"), States-ON(Active) VAQProto_Raw(0x"), UnicodeString::npos) << Info.ToUtf8();
    EXPECT_NE(Info.find(u"-port(2009) pending-send-count(0) last-send-time() RCV pending state(nsIdle) No receivedata, "
                        u"RCV-buffer-items(0)IP-remote(255.255.255.255) in-shutdown(NO) lasterror(0)"),
              UnicodeString::npos)
        << Info.ToUtf8();
    EXPECT_TRUE(Info.ends_with(u"socket-valid(NO)"));
    char16_t Buffer[10];
    EXPECT_EQ(::SendMessage(TCP.GetWindow(), WM_GETTEXT, 10, reinterpret_cast<LPARAM>(Buffer)), 10);
    EXPECT_EQ(UnicodeString(Buffer), Info.substr(0, 9));
}

TEST(CommObject, HandlerSwitching) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TRecordingHandler Keep(0xFFFF, 0xFFFF);
    TRecordingHandler Local(2008, 0xFFFF);
    TVAQCommUDP UDP;
    UDP.SetProtoHandler(&Keep);
    EXPECT_EQ(UDP.GetLocalPort(), 2009);
    EXPECT_EQ(UDP.GetRemotePort(), 2009);
    EXPECT_EQ(Log.With(u"VAQComm::SetProtoHandler - switched from VAQProto_Raw(").size(), 1u);
    const size_t Switches = Log.With(u"VAQComm::SetProtoHandler - switched from").size();
    // The same handler again: reset (queues cleared), kept, no switch line.
    TVAQNetBufferItem* Item = nullptr;
    ASSERT_TRUE(Keep.AddBufferItem(nqReceive, Item));
    const int Resets = Keep.Resets;
    UDP.SetProtoHandler(&Keep);
    EXPECT_EQ(Keep.Resets, Resets + 1);
    EXPECT_FALSE(Keep.HasBufferItems(nqReceive));
    EXPECT_EQ(UDP.GetProtoHandler(), &Keep);
    EXPECT_EQ(Log.With(u"VAQComm::SetProtoHandler - switched from").size(), Switches);

    UDP.SetProtoHandler(&Local);
    EXPECT_EQ(UDP.GetLocalPort(), 2008);
    EXPECT_EQ(UDP.GetRemotePort(), 2009);
    EXPECT_EQ(Keep.GetComm(), nullptr);
    UDP.SetProtoHandler(nullptr);
    EXPECT_EQ(Log.With(u"VAQComm::SetProtoHandler - switched to from VAQProto_RawEx to default VAQProto_Raw").size(),
              1u);
    EXPECT_EQ(UDP.GetProtoHandler()->GetName(), u"VAQProto_Raw");

    // A disabling error: the next switch disables the object first.
    UDP.DoOnError(5);
    UDP.SetProtoHandler(&Keep);
    EXPECT_EQ(Log.With(u"VAQCOM::SetProtoHandler - Auto disable due to error - ").size(), 1u);
    EXPECT_EQ(UDP.State().Active.Get(), 0u);
    UDP.SetProtoHandler(nullptr);
}

TEST(CommObject, DeferredWorkAndErrors) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TRecordingHandler Handler;
    TVAQCommUDP UDP;
    UDP.SetProtoHandler(&Handler);
    std::atomic<int32_t> ReOpenResult{0};
    Handler.OnItem = [&](TVAQNetBufferItem*) {
        ReOpenResult = UDP.ReOpen();
        UDP.Disable(); // on the processing thread: deferred
    };
    ASSERT_TRUE(UDP.Open(nettest::Loopback, 0, 1000));
    const uint16_t Port = UDP.GetBoundPort();
    nettest::TPlainSocket Peer(SOCK_DGRAM);
    const sockaddr_in To = nettest::Address(nettest::Loopback, Port);
    ASSERT_EQ(::sendto(Peer.Fd, "x", 1, 0, reinterpret_cast<const sockaddr*>(&To), sizeof To), 1);
    ASSERT_TRUE(Handler.WaitItems(1));
    EXPECT_EQ(ReOpenResult, 2);
    EXPECT_EQ(Log.With(u"TVAQCommBase::Disable - start disable defered").size(), 1u);
    // Done on this thread's next turn (the posted re-open comes first and opens again).
    ASSERT_TRUE(nettest::PumpUntil([&] { return UDP.State().Active.Get() == 0; }));
    EXPECT_FALSE(UDP.HasSocket());
    UDP.Disable();
    EXPECT_EQ(Log.With(u"TVAQCommBase::Disable - detected recusive call").size(), 1u);
    UDP.Enable();

    UDP.DoOnError(6);
    EXPECT_EQ(Log.With(u" - Err(6)").size(), 1u);
    EXPECT_EQ(Log.With(u"Unhandled error").size(), 0u);
    UDP.DoOnError(7);
    EXPECT_EQ(Log.With(u"Vaqnetlib_ns::TVAQCommUDP: Unhandled error, code(7).").size(), 1u);
    UDP.SetProtoHandler(nullptr);
}

TEST(CommObject, ThreadFailureReplacesBothThreads) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8006);
    TRecordingHandler Handler;
    TVAQCommUDP UDP;
    const size_t Starts = Log.With(u"Creating new socket thread.").size();
    UDP.DoOnError(1);
    EXPECT_EQ(Log.With(u"Vaqnetlib_ns::TVAQCommUDP: Access violation in SubThreads. Restarting.").size(), 1u);
    ASSERT_TRUE(nettest::PumpUntil([&] { return Log.With(u"Creating new socket thread.").size() == Starts + 1; }));
    // A second failure within the second waits for its turn instead of restarting at once.
    UDP.DoOnError(1);
    ASSERT_TRUE(nettest::PumpUntil([&] { return !Log.With(u"thread restart held back").empty(); }));
    EXPECT_EQ(Log.With(u"Creating new socket thread.").size(), Starts + 1);
    // The object still works.
    UDP.SetProtoHandler(&Handler);
    ASSERT_TRUE(UDP.Open(nettest::Loopback, 0, 1000));
    nettest::TPlainSocket Peer(SOCK_DGRAM);
    const sockaddr_in To = nettest::Address(nettest::Loopback, UDP.GetBoundPort());
    ASSERT_EQ(::sendto(Peer.Fd, "ab", 2, 0, reinterpret_cast<const sockaddr*>(&To), sizeof To), 2);
    EXPECT_TRUE(Handler.WaitItems(1));
    UDP.SetProtoHandler(nullptr);
}

TEST(CommObject, ThrowingProcessItemIsReportedAndTheThreadGoesOn) {
    vaqtest::TWatchdog Watchdog;
    TRecordingHandler Handler;
    TVAQCommUDP UDP;
    std::atomic<bool> Thrown{false};
    Handler.OnItem = [&](TVAQNetBufferItem*) {
        if (!Thrown.exchange(true))
            throw std::runtime_error("broken item");
    };
    UDP.SetProtoHandler(&Handler);
    ASSERT_TRUE(UDP.Open(nettest::Loopback, 0, 1000));
    nettest::TPlainSocket Peer(SOCK_DGRAM);
    const sockaddr_in To = nettest::Address(nettest::Loopback, UDP.GetBoundPort());
    for (const char* Text : {"1", "2"})
        ASSERT_EQ(::sendto(Peer.Fd, Text, 1, 0, reinterpret_cast<const sockaddr*>(&To), sizeof To), 1);
    ASSERT_TRUE(Handler.WaitItems(1));
    EXPECT_TRUE(Thrown);
    EXPECT_EQ(Handler.Items[0], std::vector<uint8_t>{'2'});
    UDP.SetProtoHandler(nullptr);
}

TEST(CommObject, ReOpenDuringDestructionIsDismissed) {
    vaqtest::TWatchdog Watchdog;
    TRecordingHandler Handler;
    int32_t Result = 0;
    {
        TVAQCommUDP UDP;
        UDP.SetProtoHandler(&Handler);
        Handler.OnReset = [&] {
            if (Result == 0)
                Result = UDP.ReOpen();
        };
    }
    EXPECT_EQ(Result, 4);
}

TEST(CommObject, ManyObjectsLeaveNoThreadOrDescriptor) {
    vaqtest::TWatchdog Watchdog;
    { TVAQCommUDP Warm; }
    const size_t Tasks = Entries("/proc/self/task");
    const size_t Fds = Entries("/proc/self/fd");
    for (int i = 0; i < 300; ++i) {
        TVAQCommUDP UDP;
    }
    EXPECT_EQ(Entries("/proc/self/task"), Tasks);
    EXPECT_EQ(Entries("/proc/self/fd"), Fds);
}

} // namespace CommObjectTests
