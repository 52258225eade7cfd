// Tests of the bit-field edit's data: shown cells and layout, clicks on cells and spacing, repaints, updates, bad
// counts, and frames drawn on another thread while the GUI thread edits and clicks.
#include "Components/Controls/Core/VAQBitFieldEdit/VAQBitFieldEditData.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace bitfieldeditdatatests {

namespace {

using Basecontrol::TBitFieldCell;
using Basecontrol::TVAQBitFieldEditData;

// Six pixels per character; records frames, sizes and texts.
class TFakeHost : public Basecontrol::IVAQBitFieldHost, public Vaqinfo_ns::IVAQTextMeasure {
public:
    void RequestFrame() override { ++frames; }
    void SetControlSize(int32_t w, int32_t h) override {
        width = w;
        height = h;
        ++sizes;
    }
    Vaqinfo_ns::IVAQTextMeasure& LabelMeasure() override {
        ++measures;
        return *this;
    }
    double ScaleFactor() override { return scale; }
    void SetControlText(const UnicodeString& t) override { text = t; }
    int TextWidth(std::u16string_view line) override { return static_cast<int>(line.size()) * 6; }
    int LineHeight() override { return 13; }

    std::atomic<int> frames{0};
    int sizes = 0;
    int measures = 0;
    int32_t width = 0, height = 0;
    double scale = 1.0;
    UnicodeString text;
};

// UsedBits 8 with labels on bits 0-3 and 6, two columns.
class BitFieldFixture : public ::testing::Test {
protected:
    BitFieldFixture() : data(host) {
        data.HandleResize(200, 100);
        data.SetColumns(2);
        data.SetUsedBits(8);
        for (int bit : {0, 1, 2, 3, 6})
            data.SetLabel(bit, UnicodeString(u"bit") + static_cast<char16_t>(u'0' + bit));
    }
    // Draws one frame so that the click areas exist.
    void Frame() {
        Platform::TBitmap bitmap;
        bitmap.SetSize(200, 100);
        Vaqpaint_ns::TVAQBitmapCanvas canvas;
        canvas.Begin(bitmap);
        data.Render(canvas);
        canvas.End();
    }
    TFakeHost host;
    TVAQBitFieldEditData data;
};

TEST_F(BitFieldFixture, LabelledBitsMakeCellsInRows) {
    const std::vector<TBitFieldCell> cells = data.ShownCells();
    ASSERT_EQ(cells.size(), 5u);
    const int expectBits[] = {0, 1, 2, 3, 6};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].Bit, expectBits[i]);
        EXPECT_EQ(cells[i].Column, static_cast<int>(i % 2));
        EXPECT_EQ(cells[i].Row, static_cast<int>(i / 2));
    }
    // Box 13, offset 5, label "bitN" 24 px: columns 42 wide, 3 + 13 apart; 3 rows.
    EXPECT_EQ(data.ColumnWidth(0), 42);
    EXPECT_EQ(host.width, 42 + 42 + 2 * 3 + 3 + 13);
    EXPECT_EQ(host.height, 3 * 13 + 2 * 3 + 2 * 3);
    Frame();
    EXPECT_EQ(data.Actions().Count(), 5u);
}

TEST_F(BitFieldFixture, ClickOnLabelFlipsBitAndSpacingDoesNothing) {
    std::vector<int32_t> changes;
    data.SetOnChange([&](int32_t bit) { changes.push_back(bit); });
    Frame();
    // Second cell of the second row (bit 3): x = 3 + 42 + 3 + 13, y = 3 + 13 + 3.
    const int x = 3 + 42 + 3 + 13, y = 3 + 13 + 3;
    EXPECT_TRUE(data.MouseUp(x + 13 + 5 + 10, y + 2)); // on its text
    EXPECT_EQ(data.GetDataBits(), uint64_t{1} << 3);
    EXPECT_EQ(host.text, u"bit3");
    EXPECT_EQ(changes, std::vector<int32_t>{3});
    EXPECT_FALSE(data.MouseUp(3 + 42 + 1, 5));      // in the gap between the columns
    EXPECT_FALSE(data.MouseUp(3 + 42 + 3 + 12, 5)); // its last pixel
    EXPECT_FALSE(data.MouseUp(5, 3 + 13 + 1));      // in the spacing between the rows
    EXPECT_EQ(changes.size(), 1u);

    data.SetKeepText(true);
    host.text = u"own";
    EXPECT_TRUE(data.MouseUp(5, 5));
    EXPECT_EQ(host.text, u"own");
    EXPECT_EQ(data.GetDataBits(), (uint64_t{1} << 3) | 1u);
}

TEST_F(BitFieldFixture, SameValuesCauseNoFrame) {
    data.SetDataBits(5);
    data.SetTextColor(Platform::clHighlight);
    const int frames = host.frames;
    data.SetDataBits(5);
    data.SetTextColor(Platform::clHighlight);
    data.SetColumns(2);
    data.SetUsedBits(8);
    EXPECT_EQ(host.frames, frames);
}

TEST_F(BitFieldFixture, UpdateDefersFramesButMeasuresAtOnce) {
    data.BeginUpdate();
    const int frames = host.frames, measures = host.measures;
    data.SetDataBits(0xFF);
    data.SetLabel(7, u"seven");
    data.ClearLabels();
    data.SetLabel(4, u"four");
    EXPECT_EQ(host.frames, frames);
    EXPECT_EQ(host.measures, measures + 2);
    data.EndUpdate();
    EXPECT_EQ(host.frames, frames + 1);
    EXPECT_EQ(host.measures, measures + 3);
    data.EndUpdate(); // unbalanced: nothing
    EXPECT_EQ(host.frames, frames + 1);
}

TEST_F(BitFieldFixture, BadCountsAndBitsAreIgnored) {
    for (int32_t n : {0, 65, -1})
        data.SetUsedBits(n);
    EXPECT_EQ(data.GetUsedBits(), 8);
    data.SetColumns(0);
    data.SetColumns(-3);
    EXPECT_EQ(data.ShownCells()[1].Column, 1);
    EXPECT_EQ(data.GetLabel(64), u"(unknown)");
    EXPECT_EQ(data.GetLabel(-1), u"(unknown)");
    data.SetLabel(64, u"x");
    EXPECT_EQ(data.GetLabel(5), u"");
    data.SetUsedBits(64);
    data.SetLabel(63, u"top");
    data.ToggleBit(63);
    EXPECT_EQ(data.GetDataBits(), uint64_t{1} << 63);
    data.SetSpacing(7);
    EXPECT_EQ(data.Spacing(), 7);
}

TEST(BitFieldEditData, ScaleEnlargesBoxAndSpacing) {
    TFakeHost host;
    host.scale = 1.5;
    TVAQBitFieldEditData data(host);
    data.SetUsedBits(1);
    data.SetLabel(0, u"a");
    data.SetSpacing(4);
    EXPECT_EQ(data.BoxSize(), 20);
    EXPECT_EQ(data.TextOffset(), 8);
    EXPECT_EQ(data.Spacing(), 6);
    EXPECT_EQ(host.width, static_cast<int32_t>(static_cast<int32_t>(6 * 1.5 + 8 + 20) + 2 * 3 * 1.5));
}

TEST(BitFieldEditDataThreads, FramesOnAnotherThreadWhileTheGuiEditsAndClicks) {
    vaqtest::TWatchdog watchdog;
    TFakeHost host;
    TVAQBitFieldEditData data(host);
    data.HandleResize(300, 200);
    data.SetColumns(4);
    data.SetUsedBits(64);
    std::atomic<bool> stop{false};
    std::thread render([&] {
        Platform::TBitmap bitmap;
        bitmap.SetSize(300, 200);
        Vaqpaint_ns::TVAQBitmapCanvas canvas;
        while (!stop.load()) {
            canvas.Begin(bitmap);
            data.Render(canvas);
            canvas.End();
        }
    });
    for (int round = 0; round < 200; ++round) {
        for (int bit = 0; bit < 64; bit += 5)
            data.SetLabel(bit, u"L");
        data.SetSpacing(round % 5);
        data.MouseUp(5, 5);
        data.ToggleBit(round % 64);
        if (round % 7 == 0)
            data.ClearLabels();
    }
    stop.store(true);
    render.join();
    SUCCEED();
}

} // namespace

} // namespace bitfieldeditdatatests
