// Tests of the toolkit-free rules of the common windows: the time-left estimate, the pop-up button row and its
// on-screen rule, the grid's proportional scroll bars and the edit control's integer.
#include "Components/Controls/Core/ConfigValueText.h"
#include "Components/Controls/Core/GridScroll.h"
#include "Components/Controls/Core/PopupLayout.h"
#include "Components/Controls/Core/ProgressEstimate.h"

#include <gtest/gtest.h>

#include <vector>

namespace controlrulestests {

namespace {

using Vaqinfo_ns::TProgressTimeLeft;

TEST(TimeLeft, EstimatesFromPercentAndElapsedTime) {
    struct Case {
        uint32_t percent;
        uint64_t at;
        const char16_t* caption;
    };
    const Case cases[] = {
        {50, 6000, u"Time left: 6 seconds"},  {10, 14000, u"Time left: 2 minutes"}, {20, 18000, u"Time left: 1 minute"},
        {100, 6000, u"Time left: 0 seconds"}, {250, 6000, u"Time left: 0 seconds"}, // above 100 counts as 100
    };
    for (const Case& c : cases) {
        TProgressTimeLeft estimate;
        estimate.Restart(0);
        estimate.Update(c.percent, c.at, true, 1);
        EXPECT_EQ(estimate.Caption(), c.caption) << c.percent << " at " << c.at;
    }
    EXPECT_EQ(TProgressTimeLeft::CaptionFor(120000), u"Time left: 1 minute");
    EXPECT_EQ(TProgressTimeLeft::CaptionFor(120001), u"Time left: 2 minutes");
    EXPECT_EQ(TProgressTimeLeft::CaptionFor(60000), u"Time left: 60 seconds");
    EXPECT_EQ(TProgressTimeLeft::CaptionFor(60001), u"Time left: 1 minute");
}

TEST(TimeLeft, KeepsCaptionWithinASecondAndRestartsOnZero) {
    TProgressTimeLeft estimate;
    estimate.Restart(0);
    estimate.Update(10, 5000, true, 1); // not more than 5000 ms after the start yet
    EXPECT_EQ(estimate.Caption(), u"");
    estimate.Update(50, 6000, true, 1);
    EXPECT_EQ(estimate.Caption(), u"Time left: 6 seconds");
    estimate.Update(90, 6900, true, 1);
    estimate.Update(90, 7000, true, 1);
    EXPECT_EQ(estimate.Caption(), u"Time left: 6 seconds");
    estimate.Update(0, 7500, true, 90);
    EXPECT_EQ(estimate.Caption(), u"");
    estimate.Update(50, 12500, true, 90); // exactly 5000 ms after the restart
    EXPECT_EQ(estimate.Caption(), u"");
    estimate.Update(50, 13500, true, 90);
    EXPECT_EQ(estimate.Caption(), u"Time left: 6 seconds");
    // A task that is not running restarts the clock each time.
    estimate.Update(50, 20000, false, 0);
    EXPECT_EQ(estimate.Caption(), u"");
}

TEST(TimeLeft, LongOperationsDoNotOverflow) {
    TProgressTimeLeft estimate;
    estimate.Restart(0);
    const uint64_t day = 24ull * 3600 * 1000;
    estimate.Update(50, day, true, 1);
    EXPECT_EQ(estimate.Caption(), u"Time left: 1440 minutes");
}

TEST(PopupButtons, LetterCodesMakeTheRow) {
    using namespace Vaqpopup_ns;
    const int W = 440, H = 41;
    const auto ok = PopupButtonLayout(u"!O", W, H);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].Caption, u"&OK");
    EXPECT_TRUE(ok[0].Default);
    EXPECT_FALSE(ok[0].Cancel);
    EXPECT_EQ(ok[0].ModalResult, mrOk);
    EXPECT_EQ(ok[0].Bounds.left, W - 90);
    EXPECT_EQ(ok[0].Bounds.Width(), 80);

    const auto ync = PopupButtonLayout(u"YNC", W, H);
    ASSERT_EQ(ync.size(), 3u);
    const int32_t expectLeft[] = {W - 270, W - 180, W - 90};
    const char16_t* expectCaption[] = {u"&Yes", u"&No", u"&Cancel"};
    const int32_t expectResult[] = {mrYes, mrNo, mrCancel};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ync[i].Bounds.left, expectLeft[i]);
        EXPECT_EQ(ync[i].Bounds.top, H / 2 - 12);
        EXPECT_EQ(ync[i].Caption, expectCaption[i]);
        EXPECT_EQ(ync[i].ModalResult, expectResult[i]);
        EXPECT_FALSE(ync[i].Default);
    }

    const auto close = PopupButtonLayout(u"!L", W, H);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].Caption, u"&Close");
    EXPECT_EQ(close[0].ModalResult, mrOk);
    EXPECT_TRUE(close[0].Cancel);
    EXPECT_FALSE(close[0].Default);

    const auto other = PopupButtonLayout(u"RCX!", W, H);
    ASSERT_EQ(other.size(), 3u);
    EXPECT_EQ(other[0].Bounds.left, W - 270);
    EXPECT_EQ(other[2].Caption, u"");
    EXPECT_EQ(other[2].ModalResult, mrNone);
    EXPECT_TRUE(PopupButtonLayout(u"", W, H).empty());
}

TEST(PopupButtons, FormOffAllScreensComesBack) {
    using Vaqpopup_ns::KeepOnScreenPosition;
    const std::vector<Platform::TRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    // 400 × 300 form far off: top-left quarter into the primary's bottom-right corner.
    const auto moved = KeepOnScreenPosition({5050, 5050, 5350, 5250}, 400, 300, screens, false);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->x, 1920 - 200);
    EXPECT_EQ(moved->y, 1080 - 150);
    // Inset part still on the second screen, maximised, or no screens: left alone.
    EXPECT_FALSE(KeepOnScreenPosition({3800, 1000, 4100, 1200}, 400, 300, screens, false).has_value());
    EXPECT_FALSE(KeepOnScreenPosition({5050, 5050, 5350, 5250}, 400, 300, screens, true).has_value());
    EXPECT_FALSE(KeepOnScreenPosition({5050, 5050, 5350, 5250}, 400, 300, {}, false).has_value());
    // Touching an edge is not showing.
    EXPECT_TRUE(KeepOnScreenPosition({3840, 0, 4140, 200}, 400, 300, screens, false).has_value());
}

TEST(GridScroll, ThumbMatchesVisiblePart) {
    using Vaqgrid_ns::ComputeGridScroll;
    // One fixed row of 20 and 10 rows of 20, lines 0: total 200; extent 120 → r = 0.5.
    std::vector<int32_t> rows(11, 20);
    const auto half = ComputeGridScroll(rows, 1, 1, 0, 120, true, 0);
    ASSERT_TRUE(half.has_value());
    EXPECT_EQ(half->Max, 255);
    EXPECT_EQ(half->Page, 129);
    EXPECT_EQ(half->Pos, 0);
    // Scrolled: five rows before the top row.
    const auto down = ComputeGridScroll(rows, 1, 6, 0, 120, true, 0);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->Pos, static_cast<int32_t>(100.0 / 80.0 * 128.0));
    // Without proportional thumbs: fixed range, position kept.
    const auto plain = ComputeGridScroll(rows, 1, 6, 0, 120, false, 42);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->Max, 127);
    EXPECT_EQ(plain->Page, 0);
    EXPECT_EQ(plain->Pos, 42);
    // All visible, only fixed rows, no rows: left alone.
    EXPECT_FALSE(ComputeGridScroll(rows, 1, 1, 0, 400, true, 0).has_value());
    EXPECT_FALSE(ComputeGridScroll(rows, 11, 1, 0, 100, true, 0).has_value());
    EXPECT_FALSE(ComputeGridScroll({}, 0, 0, 1, 100, true, 0).has_value());
    // Extent below the fixed part: nothing visible, never a negative page.
    const auto tiny = ComputeGridScroll(rows, 1, 1, 0, 5, true, 0);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->Max, 127);
    EXPECT_EQ(tiny->Page, 1);
}

TEST(EditValue, ReadsLeadingInteger) {
    using Vaqconfig_ns::ReadLeadingInteger;
    const std::pair<const char16_t*, int32_t> cases[] = {
        {u"12a", 12},
        {u"abc", 0},
        {u"$1F", 31},
        {u"0x1F", 31},
        {u" -7", -7},
        {u"+8", 8},
        {u"", 0},
        {u"0x", 0},
        {u"$", 0},
        {u"--5", 0},
        {u"99999999999", 999999999},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"$FFFFFFFF", -1},
        {u"$1FFFFFFFF", 0x1FFFFFFF},
        {u"37", 37},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadLeadingInteger(text), value) << UnicodeString(text).ToUtf8();
    EXPECT_EQ(ReadLeadingInteger(std::u16string(64 * 1024, u'9')), 999999999);
}

} // namespace

} // namespace controlrulestests
