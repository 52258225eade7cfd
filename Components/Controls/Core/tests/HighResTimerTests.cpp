// Tests of the high-resolution timer on a stepped clock: first tick, interval changes, a blocked GUI thread, disabling
// during the release wait, unsynced ticks, a failing handler and the window's text.
#include "Components/Controls/Core/HighResTimer/HighResTimer.h"
#include "Platform/Threads.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace highrestimertests {

namespace {

using namespace Vaqtimer_ns;

// A 20 ms timer on a stepped clock, counting its ticks on the GUI thread.
class TimerFixture : public ::testing::Test {
protected:
    TimerFixture() : log(0x8006 | 0x200), clock(std::make_shared<THRTimerFakeClock>()), timer({}, clock) {
        timer.Name = u"HRT";
        timer.SetInterval(20);
        timer.SetOnTimer([this](THighResTimer*) { ++ticks; });
    }
    ~TimerFixture() override { Platform::ProcessMessages(); }

    // Lets the GUI thread take what is queued, then waits until the timer thread waits again.
    int Pump() {
        const int before = ticks.load();
        Platform::ProcessMessages();
        clock->Settle();
        return ticks.load() - before;
    }

    vaqtest::TWatchdog watchdog;
    vaqtest::TLogCapture log;
    std::shared_ptr<THRTimerFakeClock> clock;
    std::atomic<int> ticks{0};
    THighResTimer timer;
};

TEST_F(TimerFixture, FirstTickComesOneIntervalAfterEnabling) {
    timer.SetEnabled(true);
    EXPECT_EQ(log.With(u"HRT: State is now 1").size(), 1u);
    clock->Advance(19);
    EXPECT_EQ(Pump(), 0);
    clock->Advance(1);
    EXPECT_EQ(Pump(), 1);
    clock->Advance(20);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(timer.ReleasedTicks(), 2u);
}

TEST_F(TimerFixture, NewIntervalRestartsTheWait) {
    timer.SetEnabled(true);
    clock->Advance(15);
    timer.SetInterval(20); // unchanged: nothing restarts
    timer.SetInterval(25);
    clock->Advance(20); // 35: the old wait would have ended at 20
    EXPECT_EQ(Pump(), 0);
    clock->Advance(5); // 40 = 15 + 25
    EXPECT_EQ(Pump(), 1);
}

TEST_F(TimerFixture, BlockedGuiThreadGetsOneTickAndTimeoutsAreCounted) {
    timer.SetEnabled(true);
    clock->Advance(20); // tick 1 posted, not taken
    // Two seconds without the GUI thread: each cycle waits one interval and 500 ms for the release.
    for (int i = 0; i < 4; ++i) {
        clock->Advance(20);
        clock->Advance(500);
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(log.With(Platform::Format(u"TOs-count(%d)", n)).size(), 1u) << n;
    EXPECT_TRUE(log.With(u"TOs-count(5)").empty());
    EXPECT_EQ(Pump(), 1); // no pile-up: one pending tick
    EXPECT_EQ(Pump(), 0);
    clock->Advance(20);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(timer.ReleasedTicks(), 2u);
}

TEST_F(TimerFixture, LateReleaseIsReportedAsDeferment) {
    timer.SetEnabled(true);
    clock->Advance(20);
    clock->Advance(20); // waiting for the release now
    clock->Advance(30);
    EXPECT_EQ(Pump(), 1); // the tick is taken 30 ms into the release wait
    EXPECT_EQ(log.With(u"Detected notable deferment(30 ms)").size(), 1u);
}

TEST_F(TimerFixture, DisablingEndsTheReleaseWaitAtOnce) {
    timer.SetEnabled(true);
    clock->Advance(20);
    clock->Advance(20); // in the 500 ms release wait
    timer.SetEnabled(false);
    EXPECT_EQ(log.With(u"HRT: State is now 0").size(), 1u);
    EXPECT_TRUE(log.With(u"Timeout on wait for response").empty());
    // The pending tick finds the timer off.
    EXPECT_EQ(Pump(), 0);
    clock->Advance(5000);
    EXPECT_EQ(Pump(), 0);
}

TEST_F(TimerFixture, UnsyncedTicksRunOnTheTimerThread) {
    std::atomic<uint32_t> thread{0};
    std::atomic<int> count{0};
    timer.SetSynced(false);
    timer.SetOnTimer([&](THighResTimer*) {
        thread.store(Platform::GetCurrentThreadId());
        ++count;
    });
    timer.SetEnabled(true);
    clock->Advance(20);
    clock->Advance(20);
    EXPECT_EQ(count.load(), 2);
    EXPECT_NE(thread.load(), Platform::GetCurrentThreadId());
    EXPECT_EQ(Pump(), 0);
}

TEST_F(TimerFixture, FailingHandlerDoesNotStopLaterTicks) {
    std::atomic<int> calls{0};
    timer.SetSynced(false);
    timer.SetOnTimer([&](THighResTimer*) {
        ++calls;
        throw std::runtime_error("tick failed");
    });
    timer.SetEnabled(true);
    clock->Advance(20);
    EXPECT_FALSE(timer.Working());
    clock->Advance(20);
    EXPECT_EQ(calls.load(), 2);
}

TEST_F(TimerFixture, HandlerIsNotReenteredWhileWorking) {
    int depth = 0, maxDepth = 0;
    timer.SetOnTimer([&](THighResTimer* t) {
        maxDepth = std::max(maxDepth, ++depth);
        EXPECT_TRUE(t->Working());
        t->DoTimer(); // as a handler that pumps messages would
        --depth;
    });
    timer.SetEnabled(true);
    clock->Advance(20);
    Pump();
    EXPECT_EQ(maxDepth, 1);
    EXPECT_FALSE(timer.Working());
}

TEST(HighResTimer, WindowTextIsCutToTheBuffer) {
    vaqtest::TWatchdog watchdog;
    THighResTimer timer;
    char16_t buffer[10];
    const LRESULT n = ::SendMessage(timer.Window(), WM_GETTEXT, 10, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(n, 10);
    EXPECT_EQ(std::u16string(buffer), u"THighResT");
    char16_t large[64];
    ::SendMessage(timer.Window(), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(large));
    EXPECT_EQ(std::u16string(large).rfind(u"THighResTimer(0x", 0), 0u);
    EXPECT_EQ(std::u16string(large).size(), 25u);
}

TEST(HighResTimer, RealClockTicksAndStops) {
    vaqtest::TWatchdog watchdog;
    THighResTimer timer;
    timer.SetInterval(1);
    int ticks = 0;
    timer.SetOnTimer([&](THighResTimer*) { ++ticks; });
    timer.SetEnabled(true);
    while (ticks < 3)
        if (Platform::WaitMessage(-1))
            Platform::ProcessMessages();
    timer.SetEnabled(false);
    EXPECT_GE(ticks, 3);
}

} // namespace

} // namespace highrestimertests
