// Tests of the system colour table, the in-memory bitmap and the canvas operations.
#include "Platform/Graphics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace graphicstests {

using namespace Platform;

namespace {

ARGB Pattern(int32_t x, int32_t y) {
    return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
}

// A bitmap whose pixel (x, y) is Pattern(x, y), so every copied pixel tells its origin.
void FillPattern(TBitmap& b, int32_t w, int32_t h) {
    b.SetSize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b.ScanLine(y)[x] = Pattern(x, y);
}

// All pixels, row by row, for whole-image comparisons.
std::vector<ARGB> Pixels(const TBitmap& b) {
    std::vector<ARGB> out;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            out.push_back(b.Pixel(x, y));
    return out;
}

} // namespace

TEST(SysColors, ResolvesThroughTheSettableTable) {
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
    EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFFu); // BGR order: red 255, green 255, blue 225
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFFu); // not a system colour: unchanged

    SetSysColor(COLOR_BTNFACE, 0xAB123456);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x123456u); // the top byte is dropped
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xF0F0F0u);

    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(kSysColorCount), 0u);
    EXPECT_EQ(ColorToRGB(SysColor(200)), 0u);
    EXPECT_THROW(SetSysColor(kSysColorCount, 0), std::out_of_range);
    EXPECT_THROW(SetSysColor(-1, 0), std::out_of_range);
}

TEST(Bitmap, ResizeKeepsTheOverlapAndRefusesBadSizes) {
    TBitmap b;
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    EXPECT_TRUE(b.Empty());
    FillPattern(b, 4, 3);
    EXPECT_EQ(changes, 1);

    b.SetSize(4, 3); // same size: no change
    EXPECT_EQ(changes, 1);
    b.SetSize(6, 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(b.Pixel(3, 1), Pattern(3, 1));
    EXPECT_EQ(b.Pixel(4, 0), 0u);
    EXPECT_EQ(b.Pixel(5, 1), 0u);
    EXPECT_THROW(b.Pixel(6, 0), std::out_of_range);
    EXPECT_THROW(b.Pixel(0, 2), std::out_of_range);
    EXPECT_THROW(b.ScanLine(-1), std::out_of_range);

    for (auto [w, h] : {std::pair{-1, 5}, {5, -1}, {1 << 15, 1 << 14}}) {
        EXPECT_THROW(b.SetSize(w, h), std::invalid_argument) << w << " x " << h;
        EXPECT_EQ(b.Width(), 6);
        EXPECT_EQ(b.Height(), 2);
    }
    EXPECT_EQ(changes, 2);
    b.SetSize(0, 0);
    EXPECT_TRUE(b.Empty());
}

TEST(Canvas, FillStaysInsideBitmapAndClip) {
    TBitmap b;
    b.SetSize(5, 4);
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    TCanvas& c = b.Canvas();
    c.FillRect({-10, -10, 100, 100}, 0x11111111);
    c.SetClipRect({1, 1, 3, 10});
    c.FillRect({0, 0, 5, 4}, 0x22222222);
    c.SetPixel(0, 0, 0x33333333); // outside the clip
    c.SetPixel(2, 3, 0x44444444);
    EXPECT_EQ(changes, 4); // the own canvas reports every operation
    c.RemoveClip();
    EXPECT_FALSE(c.ClipRect());
    const ARGB A = 0x11111111, B = 0x22222222, D = 0x44444444;
    EXPECT_EQ(Pixels(b), (std::vector<ARGB>{A, A, A, A, A, A, B, B, A, A, A, B, B, A, A, A, B, D, A, A}));
    EXPECT_EQ(c.Pixel(2, 3), D);
}

TEST(Canvas, BlockCopyTakesOnlyTheExistingSourceAndReportsMissingBitmaps) {
    TBitmap src;
    FillPattern(src, 4, 4);
    TBitmap dst;
    dst.SetSize(4, 4);
    int changes = 0;
    dst.OnChange = [&] { ++changes; };
    TCanvas memory; // stands for a memory context
    EXPECT_EQ(dst.Canvas().BitBlt(0, 0, 4, 4, memory, 0, 0), EBADF);
    EXPECT_EQ(memory.SelectBitmap(&src), nullptr);

    // Source from (2, 2) on: only a 2 × 2 part exists, copied to (1, 0).
    EXPECT_EQ(dst.Canvas().BitBlt(1, 0, 4, 4, memory, 2, 2), 0);
    EXPECT_EQ(dst.Pixel(1, 0), Pattern(2, 2));
    EXPECT_EQ(dst.Pixel(2, 1), Pattern(3, 3));
    EXPECT_EQ(dst.Pixel(3, 0), 0u);
    EXPECT_EQ(dst.Pixel(1, 2), 0u);
    EXPECT_EQ(changes, 1);

    // Drawing through the memory context into another bitmap is no change of that bitmap's own.
    EXPECT_EQ(memory.SelectBitmap(&dst), &src);
    memory.FillRect({0, 0, 1, 1}, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memory.SelectBitmap(nullptr), &dst);
    EXPECT_EQ(memory.BitBlt(0, 0, 1, 1, dst.Canvas(), 0, 0), EBADF);
    EXPECT_THROW(memory.FillRect({0, 0, 1, 1}, 0), std::logic_error);
    EXPECT_THROW(memory.Draw(0, 0, src), std::logic_error);
    EXPECT_THROW(dst.Canvas().SelectBitmap(&src), std::logic_error);
}

TEST(Canvas, CopiesWithinOneBitmapInEveryDirection) {
    struct TCase {
        int32_t dx, dy;
    };
    for (const TCase t : {TCase{1, 1}, {-1, -1}, {2, 0}, {0, -2}, {-1, 2}}) {
        TBitmap b;
        FillPattern(b, 5, 5);
        TBitmap expected;
        FillPattern(expected, 5, 5);
        TBitmap original;
        FillPattern(original, 5, 5);
        expected.Canvas().Draw(t.dx, t.dy, original);
        b.Canvas().Draw(t.dx, t.dy, b);
        EXPECT_EQ(Pixels(b), Pixels(expected)) << t.dx << ", " << t.dy;
    }
}

TEST(Canvas, StretchDrawScalesToTheNearestPixel) {
    TBitmap src;
    FillPattern(src, 2, 2);
    TBitmap dst;
    dst.SetSize(5, 4);
    dst.Canvas().StretchDraw({1, 0, 5, 4}, src); // 2 × 2 into 4 × 4
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 1; x < 5; ++x)
            EXPECT_EQ(dst.Pixel(x, y), Pattern((x - 1) / 2, y / 2)) << x << ", " << y;
    EXPECT_EQ(dst.Pixel(0, 0), 0u);

    TBitmap small;
    small.SetSize(2, 1);
    FillPattern(src, 4, 2);
    small.Canvas().StretchDraw({0, 0, 2, 1}, src); // halved: every other pixel
    EXPECT_EQ(small.Pixel(0, 0), Pattern(0, 0));
    EXPECT_EQ(small.Pixel(1, 0), Pattern(2, 0));

    // An empty or inverted rectangle and an empty source draw nothing; the clip holds.
    TBitmap empty;
    dst.Canvas().FillRect({0, 0, 5, 4}, 7);
    dst.Canvas().StretchDraw({3, 3, 1, 1}, src);
    dst.Canvas().StretchDraw({0, 0, 5, 4}, empty);
    dst.Canvas().SetClipRect({0, 0, 1, 1});
    dst.Canvas().StretchDraw({0, 0, 5, 4}, src);
    EXPECT_EQ(dst.Pixel(0, 0), Pattern(0, 0));
    EXPECT_EQ(dst.Pixel(1, 0), 7u);
    EXPECT_EQ(dst.Pixel(4, 3), 7u);
}

TEST(Canvas, StretchDrawOntoItselfReadsTheOldImage) {
    TBitmap b;
    FillPattern(b, 4, 4);
    b.Canvas().StretchDraw({0, 0, 4, 4}, b);
    TBitmap expected;
    FillPattern(expected, 4, 4);
    EXPECT_EQ(Pixels(b), Pixels(expected));
    b.Canvas().StretchDraw({0, 0, 8, 8}, b); // doubled: only the top left quarter shows
    EXPECT_EQ(b.Pixel(3, 3), Pattern(1, 1));
    EXPECT_EQ(b.Pixel(2, 1), Pattern(1, 0));
}

TEST(Geometry, IntersectRect) {
    EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {5, -5, 20, 5}), (TRect{5, 0, 10, 5}));
    EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {10, 0, 20, 10}), TRect{});
    EXPECT_TRUE(TRect{}.IsEmpty());
}

} // namespace graphicstests
