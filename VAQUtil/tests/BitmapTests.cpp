// Tests of the off-screen bitmap: its life cycle, change notices and both ways of drawing it.
#include "VAQUtil/VAQBitmap.h"

#include "LogTestSupport.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace bitmaptests {

using namespace Vaqpaint_ns;
using Platform::ARGB;
using Platform::TCanvas;
using Platform::TRect;

namespace {

// The log engine passes the paint lines (errors and warnings) to the captured debugger output.
struct TBitmapFixture : ::testing::Test {
    vaqtest::TDebugCapture capture;

    void SetUp() override {
        Vaqinfo_ns::TVAQInfoSettings s;
        s.filter = Vaqinfo_ns::VAQ_CAT_PAINT | Vaqinfo_ns::VAQ_LVL_WARN;
        Vaqinfo_ns::InfoFormatter().Start(s);
        capture.Clear();
    }
    void TearDown() override { Vaqinfo_ns::InfoFormatter().Stop(); }

    size_t Lines(std::u16string_view text) {
        const auto lines = capture.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::u16string& l) { return l.find(text) != l.npos; });
    }
};

// A TVAQBitmap of the size, filled with one colour through its own canvas.
void Fill(TVAQBitmap& b, int32_t w, int32_t h, ARGB colour) {
    b.SetSize(w, h);
    b.GetBitmap()->Canvas().FillRect({0, 0, w, h}, colour);
}

// Whether another thread can take the canvas lock now.
bool LockableElsewhere(TCanvas& c) {
    bool ok = false;
    std::thread([&] {
        ok = c.TryLock();
        if (ok)
            c.Unlock();
    }).join();
    return ok;
}

} // namespace

TEST_F(TBitmapFixture, CreatedAtFirstSizeFreedAtZeroAndCreatedAgain) {
    TVAQBitmap b;
    EXPECT_EQ(b.GetBitmap(), nullptr);
    EXPECT_EQ(b.MemoryContext(), nullptr);
    EXPECT_EQ(b.Name(),
              Platform::Format(u"VAQBitmap_%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&b))));

    b.SetSize(100, 50);
    ASSERT_NE(b.GetBitmap(), nullptr);
    EXPECT_NE(b.MemoryContext(), nullptr);
    EXPECT_EQ(b.GetBitmap()->Width(), 100);
    EXPECT_EQ(b.GetBitmap()->Height(), 50);

    b.SetSize(0, 0);
    EXPECT_EQ(b.GetBitmap(), nullptr);
    EXPECT_EQ(b.MemoryContext(), nullptr);
    EXPECT_EQ(b.Width(), 0);

    b.SetSize(100, 50);
    ASSERT_NE(b.GetBitmap(), nullptr);
    EXPECT_EQ(b.GetBitmap()->Width(), 100);

    // A refused size leaves image and stored size as they were.
    EXPECT_THROW(b.SetSize(-1, 10), std::invalid_argument);
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.GetBitmap()->Width(), 100);

    b.FreeIfAllocated();
    EXPECT_EQ(b.GetBitmap(), nullptr);
    b.FreeIfAllocated(); // nothing to free
    b.FreeImage();
    EXPECT_EQ(b.Height(), 0);

    // 0 × 0 on an empty object makes an empty image.
    b.SetSize(0, 0);
    ASSERT_NE(b.GetBitmap(), nullptr);
    EXPECT_TRUE(b.GetBitmap()->Empty());
}

TEST_F(TBitmapFixture, FirstChangeIsSilentLaterOnesAreLoggedAndTheCountStays) {
    TVAQBitmap b;
    b.SetName(u"tft");
    b.SetSize(10, 10);
    EXPECT_EQ(b.ChangeCount(), 1u);
    EXPECT_EQ(Lines(u"Handle_OnBitmapChanged"), 0u);

    b.SetSize(20, 10);
    EXPECT_EQ(b.ChangeCount(), 2u);
    EXPECT_EQ(Lines(u"TVAQBitmap::Handle_OnBitmapChanged(tft) -> Maybe device context of related bitmap has needs to "
                    u"be reintialized!"),
              1u);

    b.FreeImage();
    b.SetSize(5, 5); // a new image, but the count goes on
    EXPECT_EQ(b.ChangeCount(), 3u);
    EXPECT_EQ(Lines(u"Handle_OnBitmapChanged(tft)"), 2u);
}

TEST_F(TBitmapFixture, DrawTo2CopiesUnscaledAndLeavesNoClip) {
    TVAQBitmap src;
    Fill(src, 3, 2, 0xFF112233);
    Platform::TBitmap dst;
    dst.SetSize(6, 4);
    TCanvas& c = dst.Canvas();
    c.SetClipRect({0, 0, 1, 1}); // a clip of the destination's own: gone afterwards

    src.DrawTo_2(&c, 2, 1);
    EXPECT_FALSE(c.ClipRect());
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(dst.Pixel(x, y), inside ? 0xFF112233u : 0u) << x << ", " << y;
        }
    EXPECT_EQ(src.MemoryContext()->Bitmap(), nullptr); // the previous selection is back

    // Partly outside the destination: the part inside is drawn.
    src.DrawTo_2(&c, 5, 3);
    EXPECT_EQ(dst.Pixel(5, 3), 0xFF112233u);
    EXPECT_EQ(Lines(u"BitBlt failed"), 0u);
}

TEST_F(TBitmapFixture, DrawTo2FailuresAreLoggedAndNothingBeforeTheFirstSize) {
    TVAQBitmap b;
    Platform::TBitmap dst;
    dst.SetSize(2, 2);
    b.DrawTo_2(&dst.Canvas(), 0, 0); // no image yet
    b.DrawTo_2(nullptr, 0, 0);
    EXPECT_EQ(capture.Lines().size(), 0u);

    Fill(b, 2, 2, 0xFFFFFFFF);
    TCanvas empty; // a context without a bitmap
    empty.SetClipRect({0, 0, 1, 1});
    b.DrawTo_2(&empty, 0, 0);
    EXPECT_FALSE(empty.ClipRect());
    b.DrawTo_2(nullptr, 0, 0);
    EXPECT_EQ(Lines(u"::Paint: BitBlt failed! DestDC("), 2u);
    EXPECT_EQ(b.MemoryContext()->Bitmap(), nullptr);
}

TEST_F(TBitmapFixture, DrawToStretchesIntoTheRectangleAndUnlocksBothCanvases) {
    TVAQBitmap b;
    Platform::TBitmap dst;
    dst.SetSize(8, 8);
    b.DrawTo(&dst.Canvas(), 0, 0, 8, 8); // no image yet
    b.DrawTo(nullptr, 0, 0, 8, 8);
    EXPECT_EQ(dst.Pixel(0, 0), 0u);

    b.SetSize(2, 1);
    b.GetBitmap()->Canvas().SetPixel(0, 0, 0xFF0000FF);
    b.GetBitmap()->Canvas().SetPixel(1, 0, 0xFFFF0000);
    b.DrawTo(&dst.Canvas(), 2, 2, 4, 2);
    EXPECT_EQ(dst.Pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(dst.Pixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(dst.Pixel(4, 2), 0xFFFF0000u);
    EXPECT_EQ(dst.Pixel(5, 3), 0xFFFF0000u);
    EXPECT_EQ(dst.Pixel(6, 2), 0u);
    EXPECT_EQ(dst.Pixel(2, 4), 0u);
    EXPECT_TRUE(LockableElsewhere(dst.Canvas()));
    EXPECT_TRUE(LockableElsewhere(b.GetBitmap()->Canvas()));

    // A canvas without a bitmap refuses to draw; both locks are still released.
    TCanvas empty;
    EXPECT_THROW(b.DrawTo(&empty, 0, 0, 2, 2), std::logic_error);
    EXPECT_TRUE(LockableElsewhere(empty));
    EXPECT_TRUE(LockableElsewhere(b.GetBitmap()->Canvas()));
}

} // namespace bitmaptests
