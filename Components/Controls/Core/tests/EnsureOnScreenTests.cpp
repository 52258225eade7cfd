// The rule that brings a form back onto a screen, over fake screens: the inset area decides, maximised forms and a
// machine without screens stay, and edges at the ends of the integer range neither wrap nor move a form wrongly.
#include "Components/Controls/Core/Forms/EnsureOnScreen.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace ensureonscreentests {

using Platform::TPoint;
using Platform::TRect;
using Vaqforms_ns::BoundedPlacement;
using Vaqforms_ns::EnsureOnScreenPosition;
using Vaqforms_ns::TVAQFakeScreens;

TEST(EnsureOnScreen, OnlyAFormWhoseInsetAreaNoScreenShowsMovesToThePrimarysBottomRightQuarter) {
    // Two screens side by side, the primary the right one.
    const TVAQFakeScreens Two({{-1280, 0, 0, 1024}, {0, 0, 1920, 1080}}, 1);
    struct TCase {
        const char* What;
        TRect Form;
        bool Maximised;
        std::optional<TPoint> To;
    } Cases[] = {
        {"wholly on the primary", {100, 100, 350, 550}, false, std::nullopt},
        {"on the second screen", {-900, 200, -650, 650}, false, std::nullopt},
        // 60 pixels on the screen: the inset part still meets it.
        {"mostly off, inset part on", {1860, 100, 2110, 550}, false, std::nullopt},
        // 40 pixels on the screen: the inset part lies beyond it.
        {"only its margin on", {1880, 100, 2130, 550}, false, TPoint{1920 - 125, 1080 - 225}},
        {"far away", {5000, 5000, 5250, 5450}, false, TPoint{1795, 855}},
        {"far away but maximised", {5000, 5000, 5250, 5450}, true, std::nullopt},
        {"no area", {100, 100, 100, 100}, false, TPoint{1920, 1080}},
        {"edges at the ends of the range", {INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10}, false, TPoint{1915, 1075}},
        {"reaching over everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false, std::nullopt},
        {"edges out of order", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, false, TPoint{INT_MAX, INT_MAX}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(EnsureOnScreenPosition(Case.Form, Case.Maximised, Two), Case.To) << Case.What;
    const TVAQFakeScreens None(std::vector<TRect>{});
    EXPECT_EQ(EnsureOnScreenPosition({5000, 5000, 5250, 5450}, false, None), std::nullopt);
}

TEST(EnsureOnScreen, AStoredPlacementIsBoundedWithoutOverflow) {
    EXPECT_EQ(BoundedPlacement({100, 100, 350, 550}, 242, 300), (TRect{100, 100, 350, 550}));
    EXPECT_EQ(BoundedPlacement({100, 100, 100, 100}, 242, 300), (TRect{100, 100, 342, 400}));
    EXPECT_EQ(BoundedPlacement({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 242, 300),
              (TRect{-1'000'000, -1'000'000, -900'000, -900'000}));
    EXPECT_EQ(BoundedPlacement({INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 242, 300),
              (TRect{1'000'000, 1'000'000, 1'000'242, 1'000'300}));
}

} // namespace ensureonscreentests
