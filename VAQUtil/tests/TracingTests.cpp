// Tests of call tracing, profiling records and the watchdog thread.
#include "LogTestSupport.h"

#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoWatchDog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

// This file's own names, apart from those of the other test files built with it.
namespace tracingtests {

using namespace Vaqinfo_ns;
using vaqtest::TDebugCapture;
using vaqtest::TFakeClock;
using vaqtest::ThreadTag;

namespace {

struct TTracingFixture : ::testing::Test {
    TDebugCapture capture;
    TFakeClock clock;

    void StartEngine(uint32_t filter, uint32_t maxDepth = 50) {
        TVAQInfoSettings s;
        s.filter = filter;
        s.maxDepth = maxDepth;
        s.clock = &clock;
        InfoFormatter().Start(s);
    }
    void TearDown() override { InfoFormatter().Stop(); }

    // Lines without their time stamp and the two blanks after it.
    std::vector<std::u16string> Bodies() {
        std::vector<std::u16string> out;
        for (const auto& l : capture.Lines())
            out.push_back(l.substr(28));
        return out;
    }
    size_t CountContaining(std::u16string_view what) {
        size_t n = 0;
        for (const auto& l : capture.Lines())
            n += l.find(what) != std::u16string::npos;
        return n;
    }
};

void Nest(int levels, const std::function<void()>& inner) {
    if (levels == 0) {
        inner();
        return;
    }
    TVAQFI guard(u"Nested");
    Nest(levels - 1, inner);
}

} // namespace

TEST_F(TTracingFixture, EntryAndExitLinesCarryArrowsAndTime) {
    StartEngine(0x205);
    {
        TVAQFI guard(u"Outer");
        clock.AdvanceMs(12);
    }
    const std::u16string t = ThreadTag();
    const std::vector<std::u16string> expected = {t + u" STACK >  Outer", t + u" STACK <  Outer  (12ms)"};
    EXPECT_EQ(Bodies(), expected);
}

TEST_F(TTracingFixture, DepthLimitStoresAndPrintsOnlyTheFirstCalls) {
    StartEngine(0x205, 50);
    Nest(60, [] {});
    EXPECT_EQ(CountContaining(u"STACK >"), 50u);
    EXPECT_EQ(CountContaining(u"STACK <"), 50u);
    EXPECT_EQ(InfoFormatter().StackDepth(), 0);
    EXPECT_EQ(InfoFormatter().StackSize(), 0u);
    // The deepest stored call carries 50 arrows.
    EXPECT_EQ(CountContaining(std::u16string(50, u'>') + u"  Nested"), 1u);
}

TEST_F(TTracingFixture, DepthZeroKeepsNothing) {
    StartEngine(0x305, 0);
    Nest(3, [] { VAQLog(0x104, u"inside"); });
    const std::vector<std::u16string> expected = {ThreadTag() + u" INFO   inside"};
    EXPECT_EQ(Bodies(), expected);
    EXPECT_EQ(InfoFormatter().StackDepth(), 0);
}

TEST_F(TTracingFixture, TracedCallsIndentOtherLinesWithoutStackLines) {
    StartEngine(0x304); // trace on, level 4: no STACK lines
    Nest(2, [] { VAQLog(0x104, u"inside"); });
    const std::vector<std::u16string> expected = {ThreadTag() + u" INFO      inside"};
    EXPECT_EQ(Bodies(), expected);
}

struct TLongCallCase {
    uint32_t filter;
    int64_t ms;
    bool warned;
};

TEST_F(TTracingFixture, LongCallWarning) {
    const TLongCallCase cases[] = {
        {0x11205, 250, true}, {0x11205, 200, true}, {0x11205, 199, false}, {0x01205, 250, false}};
    for (const auto& c : cases) {
        StartEngine(c.filter);
        capture.Clear();
        {
            TVAQFI guard(u"Slow");
            clock.AdvanceMs(c.ms);
        }
        const std::u16string warning = Platform::Format(u"WARN     !!!! LONG TERM call (%lli ms)", c.ms);
        EXPECT_EQ(CountContaining(warning), c.warned ? 1u : 0u) << c.filter << " " << c.ms;
        InfoFormatter().Stop();
    }
}

TEST_F(TTracingFixture, ProfileReportLayout) {
    StartEngine(0x400004);
    {
        TFunctionProf prof(u"Load", 0, 0);
        clock.AdvanceMs(1);
        prof.AddMark(u"read");
        clock.AdvanceMs(2);
        prof.AddMark(u"parse");
    }
    {
        TFunctionProf prof(u"Save", 0x12, 0xAB);
        clock.AdvanceMs(3);
    }
    {
        TFunctionProf off(u"Off", 0, 0, false);
        clock.AdvanceMs(3);
    }
    const std::u16string t = ThreadTag();
    const std::vector<std::u16string> expected = {
        t + u" INFO   Load:  3000us| read:  1000us, parse:  2000us,",
        t + u" INFO   Save(0x00000012 -> 0x000000ab):  3000us|",
    };
    EXPECT_EQ(Bodies(), expected);
}

TEST_F(TTracingFixture, ProfileKeepsAtMost31MarksAndNeedsItsCategory) {
    StartEngine(0x104);
    {
        TFunctionProf prof(u"Many");
        for (int i = 0; i < 40; ++i)
            prof.AddMark(u"m");
        EXPECT_EQ(prof.Count(), 31u);
    }
    EXPECT_TRUE(capture.Lines().empty()); // no profiling category
}

TEST(InfoWatchDog, WritesWithoutFlushAndOnSignalAndOnStop) {
    std::promise<void> firstPass;
    std::atomic<int> passes{0};
    {
        TVAQInfoWatchDog dog([&] {
            if (passes.fetch_add(1) == 0)
                firstPass.set_value();
        });
        // The event starts signalled, so the first pass follows at once; the bounded wait turns a
        // hang into a failure.
        ASSERT_EQ(firstPass.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        dog.Stop();
    }
    EXPECT_GE(passes.load(), 2); // the last pass on stop
}

TEST(InfoWatchDog, PeriodicPassWithoutSignal) {
    std::promise<void> secondPass;
    std::atomic<int> passes{0};
    TVAQInfoWatchDog dog([&] {
        if (passes.fetch_add(1) == 1)
            secondPass.set_value();
    });
    EXPECT_EQ(secondPass.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

} // namespace tracingtests
