// Tests of the colour conversions and adjustments, the palette, the geometry helpers and the DIB record.
#include "VAQUtil/VAQColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// This file's own names, apart from those of the other test files built with it.
namespace colorstests {

using namespace Vaqpaint_ns;
using Platform::TPoint;
using Platform::TPointF;
using Platform::TRect;

namespace {

// Every test leaves the system colours as the platform has them.
struct TColorsFixture : ::testing::Test {
    void TearDown() override { Platform::ResetSysColors(); }
};

} // namespace

TEST_F(TColorsFixture, ScaleColorBrightensDarkensAndClips) {
    struct TCase {
        TColor colour;
        float percent;
        TColor expected;
    };
    const TCase cases[] = {
        {0x00000000, 100, 0x00020202}, // black: each 0 counts as 1 first
        {0x00FFFFFF, 1, 0x00FFFFFF},   // clipped at 255
        {0x00FFFFFF, 250, 0x00FFFFFF},
        {0x00804020, -50, 0x00402010},
        {0x00804020, 0, 0x00804020},
        {0x00804000, 100, 0x00FF8002},  // the 0 red byte counts as 1; blue clipped
        {0x1FFFFFFF, 10, 0x1FFFFFFF},   // the top byte stays
        {0x00FFFFFF, -200, 0x00000000}, // below -100 %: 0, never a wrapped byte
        {0x00FFFFFF, std::numeric_limits<float>::quiet_NaN(), 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleColor(c.colour, c.percent), c.expected) << std::hex << c.colour << " " << c.percent;

    // A system colour scales its current value.
    Platform::SetSysColor(Platform::COLOR_BTNFACE, 0x00806040);
    EXPECT_EQ(ScaleColor(Platform::clBtnFace, -50), 0x00403020);
}

TEST_F(TColorsFixture, ScaleARGBBrightensOnlyBlackFromZero) {
    struct TCase {
        ARGB colour;
        float percent;
        ARGB expected;
    };
    const TCase cases[] = {
        {0xFF000000, 100, 0xFF020202}, {0x00000000, 100, 0x00020202},
        {0xFFFF0000, 100, 0xFFFF0000}, // green and blue stay 0
        {0x80102030, 100, 0x80204060}, // alpha stays
        {0xFF204080, -50, 0xFF102040}, {0xFFFFFFFF, -300, 0xFF000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleARGB(c.colour, c.percent), c.expected) << std::hex << c.colour << " " << c.percent;
}

TEST_F(TColorsFixture, LuminanceWeightsRedGreenBlueInTheirOwnByteOrder) {
    struct TCase {
        TColor colour;
        ARGB argb;
        uint8_t luminance;
    };
    const TCase cases[] = {
        {0x000000FF, 0xFFFF0000, 79},  // red
        {0x0000FF00, 0xFF00FF00, 150}, // green
        {0x00FF0000, 0xFF0000FF, 25},  // blue
        {0x00FFFFFF, 0x00FFFFFF, 255}, {0x00000000, 0xFF000000, 0}, {0x008A8A8A, 0x008A8A8A, 138},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorLuminance(c.colour), c.luminance) << std::hex << c.colour;
        EXPECT_EQ(ARGBLuminance(c.argb), c.luminance) << std::hex << c.argb;
    }
    EXPECT_TRUE(IsLightARGB(0xFF8A8A8A));
    EXPECT_FALSE(IsLightARGB(0xFF898989)); // 137 is not above 137
    EXPECT_TRUE(IsBrighterThan(0x00C8C8C8, 199));
    EXPECT_FALSE(IsBrighterThan(0x00C8C8C8, 200));

    Platform::SetSysColor(Platform::COLOR_WINDOW, 0x000000FF);
    EXPECT_EQ(ColorLuminance(Platform::clWindow), 79);
    EXPECT_TRUE(IsBrighterThan(Platform::clWindow, 78));
}

TEST_F(TColorsFixture, ConversionsBetweenPlatformColourAndARGB) {
    EXPECT_EQ(ColorToARGB(0x00332211), 0xFF112233u);
    EXPECT_EQ(ColorToARGB(0x7F332211), 0xFF112233u); // the top byte is not alpha
    EXPECT_EQ(ARGBToColor(0x80112233), 0x00332211);
    EXPECT_EQ(ARGBToColor(ColorToARGB(0x00ABCDEF)), 0x00ABCDEF);

    // A system colour converts with its current value.
    Platform::SetSysColor(Platform::COLOR_HIGHLIGHT, 0x00D77800);
    EXPECT_EQ(ColorToARGB(Platform::clHighlight), 0xFF0078D7u);
    Platform::SetSysColor(Platform::COLOR_HIGHLIGHT, 0x00000080);
    EXPECT_EQ(ColorToARGB(Platform::clHighlight), 0xFF800000u);

    EXPECT_EQ(SetAlpha(0xFF112233, 0x40), 0x40112233u);
    EXPECT_EQ(SetAlpha(0x00112233, 0xFF), 0xFF112233u);
}

TEST_F(TColorsFixture, BlendARGBMovesFromTowardTo) {
    const ARGB from = 0x10FF8000;
    const ARGB to = 0xF000FF40;
    EXPECT_EQ(BlendARGB(from, to, 0), 0xF0FF8000u); // colours of from, alpha of to
    EXPECT_EQ(BlendARGB(from, to, 256), to);
    // 255 - (255 * 128) / 256 = 128; 128 - (-127 * 128) / 256 = 191 (-63.5 truncated toward zero);
    // 0 - (-64 * 128) / 256 = 32.
    EXPECT_EQ(BlendARGB(from, to, 128), 0xF080BF20u);
    EXPECT_EQ(BlendARGB(0xFF000000, 0xFFFFFFFF, 7), 0xFF060606u);
    // Past either end (an elapsed time beyond the fade's duration) the blend stays at that end.
    EXPECT_EQ(BlendARGB(from, to, 300), to);
    EXPECT_EQ(BlendARGB(from, to, -5), 0xF0FF8000u);
}

TEST_F(TColorsFixture, BlendColorMovesTheUpperBytesAndKeepsTheLowestOfTo) {
    struct TCase {
        uint32_t from, to;
        int32_t weight;
        uint32_t expected;
    } cases[] = {
        {0x800000FF, 0x000000FF, 128, 0x400000FF},
        {0x00FFFFFF, 0xFFFFFFFF, 128, 0x7FFFFFFF}, // 127.5 truncated toward from
        {0xFF0000FF, 0x000000FF, 128, 0x800000FF}, // 127.5 truncated toward from
        {0x12345678, 0xABCDEF9A, 0, 0x1234569A},   // the lowest byte is always to's
        {0x12345678, 0xABCDEF9A, 256, 0xABCDEF9A},
        {0x12345678, 0xABCDEF9A, 400, 0xABCDEF9A},
        {0x12345678, 0xABCDEF9A, -1, 0x1234569A},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BlendColor(c.from, c.to, c.weight), c.expected)
            << std::hex << c.from << " " << c.to << " " << c.weight;
}

TEST_F(TColorsFixture, PaletteKeepsTheFirstDefaultAndItsConstants) {
    // No other test of this program asks the palette, so this is the first call of the process.
    EXPECT_EQ(GetPaletteColor(0, 0xFFDDDDDD), 0xFFDDDDDDu);
    EXPECT_EQ(GetPaletteColor(0, 0xFF123456), 0xFFDDDDDDu);
    const std::pair<uint32_t, ARGB> entries[] = {
        {1, 0xFFFFD900},  {2, 0xFFFF3F3F},  {5, 0xFF3080FF},  {7, 0xFF809191},  {10, 0xFFFF0080}, {14, 0xFF000000},
        {15, 0xFFFFFFFF}, {16, 0x00C9D0D4}, {23, 0x00BD0096}, {29, 0x001F8ECC}, {31, 0x00EEF1F2},
    };
    for (const auto& [index, value] : entries)
        EXPECT_EQ(GetPaletteColor(index, 0), value) << index;
    EXPECT_EQ(GetPaletteColor(32, 0xFFFFFFFF), 0xFF000000u);
    EXPECT_EQ(GetPaletteColor(0xFFFFFFFF, 0), 0xFF000000u);
}

TEST(Geometry, PointOnCircleCountsCounterClockwiseWithYDown) {
    struct TCase {
        TPoint centre;
        float degrees;
        uint32_t radius;
        TPoint expected;
    };
    const TCase cases[] = {
        {{0, 0}, 90, 10, {0, -10}}, {{0, 0}, 0, 10, {10, 0}},       {{0, 0}, 180, 10, {-10, 0}},
        {{0, 0}, 270, 10, {0, 10}}, {{100, 50}, 45, 10, {107, 42}}, {{0, 0}, -90, 5, {0, 5}},
    };
    for (const auto& c : cases) {
        TPoint out{-1, -1};
        EXPECT_TRUE(PointOnCircle(c.centre, c.degrees, c.radius, out));
        EXPECT_EQ(out, c.expected) << c.degrees;
    }
    TPointF f;
    EXPECT_TRUE(PointOnCircle(TPointF{1.5f, 2.5f}, 90.0f, 2.0f, f));
    EXPECT_NEAR(f.X, 1.5f, 1e-5f);
    EXPECT_NEAR(f.Y, 0.5f, 1e-5f);
    EXPECT_TRUE(PointOnCircle(TPointF{0, 0}, 45.0f, 2.0f, f));
    EXPECT_NEAR(f.X, std::sqrt(2.0f), 1e-5f); // not truncated
}

TEST(Geometry, ScaleRectTruncatesEachEdge) {
    TRect out;
    EXPECT_EQ(&ScaleRect(out, TRect{10, 15, 101, -7}, 1.5f), &out);
    EXPECT_EQ(out, (TRect{15, 22, 151, -10}));
    TRect same{4, 4, 9, 9};
    ScaleRect(same, same, 0.5f);
    EXPECT_EQ(same, (TRect{2, 2, 4, 4}));
    // Results beyond the 32-bit range stay at its ends instead of being undefined.
    ScaleRect(out, TRect{0, 0, 2000000000, -2000000000}, 4.0f);
    EXPECT_EQ(out, (TRect{0, 0, INT32_MAX, INT32_MIN}));
}

TEST(DibInfos, ConstructionAndClearZeroEverything) {
    TDIBINFOS d;
    EXPECT_EQ(d.Value1, 0u);
    EXPECT_EQ(d.Buffer, nullptr);
    EXPECT_EQ(d.Flag, 0);
    for (uint32_t v : d.Values)
        EXPECT_EQ(v, 0u);
    d.Value1 = 1;
    d.Buffer = std::make_unique<uint8_t[]>(64);
    d.Value2 = 2;
    d.Flag = 1;
    d.Values[4] = 9;
    d.Clear();
    EXPECT_EQ(d.Value1, 0u);
    EXPECT_EQ(d.Buffer, nullptr);
    EXPECT_EQ(d.Value2, 0u);
    EXPECT_EQ(d.Flag, 0);
    EXPECT_EQ(d.Values[4], 0u);
}

} // namespace colorstests
