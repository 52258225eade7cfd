// Tests of the pot control's geometry: points of values, values of points, range and sweep, keys, wheel, pulse
// movement and the 32-bit limits.
#include "Components/Controls/Core/VAQPotCtrl/VAQPotGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace potgeometrytests {

namespace {

using namespace Vaqpot_ns;

TVAQPotGeometry Pot(int32_t min, int32_t max, int32_t position = 0, TVAQPotCtrlStyle style = dpsNormal) {
    TVAQPotGeometry g;
    g.SetStyle(style);
    g.SetMax(max);
    g.SetMin(min);
    g.SetPosition(position);
    return g;
}

TEST(PotGeometry, ValuesLieOnTheKnobCircle) {
    const TVAQPotGeometry g = Pot(0, 100);
    struct Case {
        int32_t value;
        double radius;
        Platform::TPoint expected;
    };
    const Case cases[] = {{0, 10, {43, 22}}, {50, 10, {50, 5}}, {100, 10, {57, 22}},
                          {0, 4, {47, 18}},  {50, 4, {50, 11}}, {100, 4, {53, 18}}};
    for (const Case& c : cases)
        EXPECT_EQ(g.ValueToPoint(c.value, c.radius).Pt, c.expected) << c.value << " r " << c.radius;
    // The angle is in radians of π = 3.14: 180° at the middle.
    EXPECT_DOUBLE_EQ(g.ValueToPoint(50, 10).Angle, 3.14);
}

TEST(PotGeometry, RangeSetsSweepAndStartAngle) {
    struct Case {
        int32_t min, max, range, sweep, start;
    };
    const Case cases[] = {
        {0, 100, 100, 270, 45}, {0, 3, 3, 90, 135}, {7, 7, 1, 30, 165}, {5, 0, 5, 270, 45}, {0, 4, 4, 120, 120}};
    for (const Case& c : cases) {
        const TVAQPotGeometry g = Pot(c.min, c.max);
        EXPECT_EQ(g.Range(), c.range) << c.min << ".." << c.max;
        EXPECT_EQ(g.Sweep(), c.sweep) << c.min << ".." << c.max;
        EXPECT_EQ(g.StartAngle(), c.start) << c.min << ".." << c.max;
    }
}

TEST(PotGeometry, PointsGiveValuesAndShiftSnapsToEndsAndMiddle) {
    TVAQPotGeometry g = Pot(0, 100, 30);
    EXPECT_EQ(g.PointToValue(false, 50, 0), 50);
    EXPECT_EQ(g.PointToValue(false, 40, 25), 0);
    EXPECT_EQ(g.PointToValue(false, 60, 25), 100);
    // The gap below the knob: the left side gives Min, the right side Max.
    EXPECT_EQ(g.PointToValue(false, 48, 40), 0);
    EXPECT_EQ(g.PointToValue(false, 52, 40), 100);
    EXPECT_EQ(g.PointToValue(true, 30, 30), 0);
    EXPECT_EQ(g.PointToValue(true, 50, 0), 50);
    EXPECT_EQ(g.PointToValue(true, 70, 30), 100);
    // Within PotSize of the centre the value stays.
    EXPECT_EQ(g.PointToValue(false, 53, 18), 30);
    EXPECT_EQ(g.PointToValue(true, 50, 15), 30);
    g.Drag(false, 55, 20);
    EXPECT_EQ(g.Position(), 30);
    g.Drag(false, 50, 0);
    EXPECT_EQ(g.Position(), 50);
}

TEST(PotGeometry, SetPositionClipsOnlyInNormalStyle) {
    TVAQPotGeometry normal = Pot(0, 100);
    EXPECT_TRUE(normal.SetPosition(150));
    EXPECT_EQ(normal.Position(), 100);
    EXPECT_FALSE(normal.SetPosition(120));
    TVAQPotGeometry pulse = Pot(0, 100, 0, dpsPulse);
    EXPECT_TRUE(pulse.SetPosition(150));
    EXPECT_EQ(pulse.Position(), 150);
}

TEST(PotGeometry, NewBoundsPullThePositionIn) {
    TVAQPotGeometry g = Pot(0, 100, 80);
    EXPECT_TRUE(g.SetMax(50));
    EXPECT_EQ(g.Position(), 50);
    EXPECT_TRUE(g.SetMin(60)); // crossed bounds: raised to Min, then lowered to Max
    EXPECT_EQ(g.Position(), 50);
    EXPECT_FALSE(g.SetMin(60));
    TVAQPotGeometry low = Pot(-10, 10, -5);
    EXPECT_TRUE(low.SetMin(0));
    EXPECT_EQ(low.Position(), 0);
}

TEST(PotGeometry, KeysInNormalStyleStepAndAreNotHandled) {
    TVAQPotGeometry g = Pot(0, 100, 50);
    struct Case {
        TPotKey key;
        int32_t expected;
    };
    const Case cases[] = {{TPotKey::kpPageUp, 55}, {TPotKey::kpPageDown, 50}, {TPotKey::kpLeft, 49},
                          {TPotKey::kpUp, 50},     {TPotKey::kpDown, 49},     {TPotKey::kpRight, 50},
                          {TPotKey::kpEnd, 100},   {TPotKey::kpHome, 0}};
    for (const Case& c : cases) {
        const TPotKeyResult r = g.Key(c.key);
        EXPECT_FALSE(r.Handled);
        EXPECT_EQ(r.Notify, TPotNotify::pnChange);
        EXPECT_EQ(g.Position(), c.expected) << static_cast<int>(c.key);
    }
    // At Min a further step down changes nothing; Enter commits; other keys do nothing.
    EXPECT_EQ(g.Key(TPotKey::kpDown).Notify, TPotNotify::pnNone);
    EXPECT_EQ(g.Key(TPotKey::kpEnter).Notify, TPotNotify::pnCommit);
    EXPECT_EQ(g.Key(TPotKey::kpOther).Notify, TPotNotify::pnNone);
    TVAQPotGeometry small = Pot(0, 10, 5);
    small.Key(TPotKey::kpPageUp);
    EXPECT_EQ(small.Position(), 6);
}

TEST(PotGeometry, PulseKeysSetTheDifferenceAndAreAllConsumed) {
    TVAQPotGeometry g = Pot(0, 100, 0, dpsPulse);
    struct Case {
        TPotKey key;
        int32_t difference, position;
    };
    const Case cases[] = {{TPotKey::kpPageUp, 10, 10}, {TPotKey::kpPageDown, -10, 0}, {TPotKey::kpLeft, -1, -1},
                          {TPotKey::kpDown, -1, -2},   {TPotKey::kpUp, 1, -1},        {TPotKey::kpRight, 1, 0},
                          {TPotKey::kpHome, 1, 0},     {TPotKey::kpEnter, 1, 0}};
    for (const Case& c : cases) {
        const TPotKeyResult r = g.Key(c.key);
        EXPECT_TRUE(r.Handled);
        EXPECT_EQ(r.Notify, TPotNotify::pnChange);
        EXPECT_EQ(g.Difference(), c.difference) << static_cast<int>(c.key);
        EXPECT_EQ(g.Position(), c.position) << static_cast<int>(c.key);
    }
}

TEST(PotGeometry, WheelStepsOrJumpsToLandmarks) {
    struct Case {
        int32_t from, notches;
        bool left;
        int32_t expected;
    };
    const Case cases[] = {{30, 1, true, 100},  {30, -1, true, 0},     {-30, 1, true, 0},  {-30, -1, true, -100},
                          {0, 1, true, 100},   {0, -1, true, -100},   {30, 2, false, 32}, {30, -3, false, 27},
                          {99, 5, false, 100}, {-99, -5, false, -100}};
    for (const Case& c : cases) {
        TVAQPotGeometry g = Pot(-100, 100, c.from);
        g.Wheel(c.notches, c.left);
        EXPECT_EQ(g.Position(), c.expected) << c.from << " " << c.notches << " " << c.left;
    }
}

TEST(PotGeometry, PulseDragReportsScaledMovementAndAZeroScalingCountsAsOne) {
    TVAQPotGeometry g = Pot(0, 100, 0, dpsPulse);
    g.BeginDrag(10);
    g.Drag(false, 17, 0);
    EXPECT_EQ(g.Difference(), 3); // (17 − 10) / 2
    g.Drag(false, 12, 0);
    EXPECT_EQ(g.Difference(), -2);
    for (int32_t scaling : {0, -4}) {
        g.SetScaling(scaling);
        g.BeginDrag(0);
        g.Drag(false, 9, 0);
        EXPECT_EQ(g.Difference(), 9) << scaling;
    }
}

TEST(PotGeometry, WideRangesStayWithinThe32BitLimits) {
    TVAQPotGeometry g = Pot(INT_MIN, INT_MAX, 0);
    EXPECT_EQ(g.Range(), INT_MAX);
    EXPECT_EQ(g.Sweep(), 270);
    g.Key(TPotKey::kpPageUp);
    EXPECT_EQ(g.Position(), INT_MAX / 10); // (2^32 − 1) × 5 / 100 in 64 bits
    g.Key(TPotKey::kpEnd);
    g.Key(TPotKey::kpRight);
    EXPECT_EQ(g.Position(), INT_MAX);
    g.Wheel(100, false);
    EXPECT_EQ(g.Position(), INT_MAX);
    EXPECT_EQ(g.PointToValue(true, 70, 30), INT_MAX);
    EXPECT_EQ(g.PointToValue(false, 52, 40), INT_MAX);
    EXPECT_EQ(g.PointToValue(false, 48, 40), INT_MIN);
    EXPECT_EQ(g.ValueToPoint(INT_MAX, 10).Pt, (Platform::TPoint{57, 22}));

    TVAQPotGeometry pulse = Pot(INT_MIN, INT_MAX, 0, dpsPulse);
    pulse.SetPosition(INT_MAX);
    pulse.Key(TPotKey::kpPageUp);
    EXPECT_EQ(pulse.Position(), INT_MAX);
    pulse.SetPosition(INT_MIN);
    pulse.Key(TPotKey::kpPageDown);
    EXPECT_EQ(pulse.Position(), INT_MIN);
    pulse.BeginDrag(INT_MIN);
    pulse.SetScaling(1);
    pulse.Drag(false, INT_MAX, 0);
    EXPECT_EQ(pulse.Difference(), INT_MAX);
    // Far-away points and centres give saturated, not wrapped, coordinates.
    pulse.SetPotX(INT_MAX);
    EXPECT_EQ(pulse.ValueToPoint(INT_MIN, 1e12).Pt, (Platform::TPoint{INT_MIN, INT_MAX}));
    EXPECT_TRUE(pulse.InScaleSquare(INT_MAX - 1, 15));
    EXPECT_FALSE(pulse.InScaleSquare(INT_MIN, 15));
}

TEST(PotGeometry, ThePressSquareExcludesItsRightAndBottomEdges) {
    const TVAQPotGeometry g = Pot(0, 100);
    EXPECT_TRUE(g.InScaleSquare(35, 0));
    EXPECT_TRUE(g.InScaleSquare(64, 29));
    EXPECT_FALSE(g.InScaleSquare(65, 15));
    EXPECT_FALSE(g.InScaleSquare(50, 30));
    EXPECT_FALSE(g.InScaleSquare(34, 15));
}

} // namespace

} // namespace potgeometrytests
