// Tests of the anchored millisecond clock with a tick counter and a date the test drives.
#include "VAQUtil/VAQHighResTime.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace highrestimetests {

using namespace Vaqutil_ns;

namespace {

constexpr int64_t kDay = 86400000;

uint32_t g_tick = 0;
Platform::TDateTime g_date{};

// The test's date as day number and milliseconds into the day.
void SetDate(int64_t day, int64_t msOfDay) {
    g_date.value = static_cast<double>(day) + msOfDay / double(kDay);
}

struct THighResTimeFixture : ::testing::Test {
    // 2024-03-05
    const int64_t day = 45356;

    void SetUp() override {
        g_tick = 1000000;
        SetDate(day, 10 * 3600000);
        THighResTime::SetSources([] { return g_tick; }, [] { return g_date; });
    }
    void TearDown() override { THighResTime::SetSources(nullptr, nullptr); }
};

} // namespace

TEST_F(THighResTimeFixture, CountsTicksWithinADay) {
    const int64_t first = THighResTime::Now();
    EXPECT_EQ(first, day * kDay + 10 * 3600000);
    // The wall clock drifts by 7 ms; within the day the counter alone decides.
    g_tick += 1234;
    SetDate(day, 10 * 3600000 + 1234 + 7);
    EXPECT_EQ(THighResTime::Now() - first, 1234);
    EXPECT_EQ(THighResTime::NowText(), u"2024-03-05 10:00:01.234");
    // Asked to, it anchors on the wall clock again.
    EXPECT_EQ(THighResTime::Now(true) - first, 1241);
}

TEST_F(THighResTimeFixture, AnchorsAgainAfterMidnight) {
    SetDate(day, kDay - 10);
    g_tick = 5000;
    EXPECT_EQ(THighResTime::Now(), day * kDay + kDay - 10);
    // Past midnight, the new date counts on.
    g_tick += 15;
    SetDate(day + 1, 5);
    EXPECT_EQ(THighResTime::Now(), (day + 1) * kDay + 5);
    g_tick += 100;
    EXPECT_EQ(THighResTime::Now(), (day + 1) * kDay + 105);
    EXPECT_EQ(THighResTime::NowText(), u"2024-03-06 00:00:00.105");
}

TEST_F(THighResTimeFixture, AnchorsAgainWhenTheCounterWraps) {
    g_tick = 0xFFFFFF00u;
    const int64_t before = THighResTime::Now();
    // 0x100 + 0x10 ms later the 32-bit counter has wrapped; the wall clock carries on.
    g_tick = 0x10;
    SetDate(day, 10 * 3600000 + 0x110);
    EXPECT_EQ(THighResTime::Now() - before, 0x110);
    g_tick += 5;
    EXPECT_EQ(THighResTime::Now() - before, 0x115);
}

TEST(HighResTimeText, DaysAndTimeOfDay) {
    const struct {
        int64_t ms;
        const char16_t* text;
    } cases[] = {
        {0, u"1899-12-30 00:00:00.000"},
        {kDay - 1, u"1899-12-30 23:59:59.999"},
        {kDay, u"1899-12-31 00:00:00.000"},
        {45356 * kDay + ((14 * 60 + 7) * 60 + 9) * 1000 + 123, u"2024-03-05 14:07:09.123"},
        {45351 * kDay + 86399999, u"2024-02-29 23:59:59.999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THighResTime::ToText(c.ms), c.text) << c.ms;
}

} // namespace highrestimetests
