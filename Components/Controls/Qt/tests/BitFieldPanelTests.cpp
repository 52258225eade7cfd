// Tests of the bit-field edit and the draw panel on Qt (off-screen): a click flips a bit, the disabled look, frames
// during updates; the panel's colour and the inset rectangle its handler gets.
#include "Components/Controls/Qt/HighResTimer/DrawPanel.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQBitFieldEdit/VAQBitFieldEdit.h"
#include "TestSupport/TestWatchdog.h"

#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace bitfieldpaneltests {

namespace {

using Basecontrol::TVAQBitFieldEdit;

// Counts the frames the render thread finished.
class TCountingBitField : public TVAQBitFieldEdit {
public:
    std::atomic<int> finished{0};

protected:
    void DoRenderFinished() override { ++finished; }
};

class BitFieldTest : public ::testing::Test {
protected:
    BitFieldTest() {
        edit.Data().SetColumns(2);
        edit.Data().SetUsedBits(8);
        for (int bit : {0, 1, 2, 3, 6})
            edit.Data().SetLabel(bit, UnicodeString(u"Bit ") + static_cast<char16_t>(u'0' + bit));
        edit.show();
        NextFrame();
    }
    ~BitFieldTest() override { QCoreApplication::processEvents(); }
    // Asks for a frame and waits until it is on the widget.
    QImage NextFrame() {
        const int before = edit.finished.load();
        edit.DoRepaint();
        qttest::ProcessUntil([&] { return edit.finished.load() > before; });
        QCoreApplication::processEvents();
        return edit.grab().toImage();
    }

    vaqtest::TWatchdog watchdog;
    TCountingBitField edit;
};

TEST_F(BitFieldTest, SizesToItsCellsAndClickFlipsBit) {
    EXPECT_EQ(edit.Data().ShownCells().size(), 5u);
    EXPECT_GT(edit.width(), 0);
    EXPECT_GT(edit.height(), 3 * 13);
    std::vector<int32_t> changes;
    edit.SetOnChange([&](TVAQBitFieldEdit* sender, int32_t bit) {
        EXPECT_EQ(sender, &edit);
        changes.push_back(bit);
    });
    // The text of the first cell of the second row (bit 2).
    const int box = edit.Data().BoxSize();
    const QPoint onText(3 + box + 5 + 3, 3 + box + 3 + 4);
    QMouseEvent press(QEvent::MouseButtonPress, onText, edit.mapToGlobal(onText), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, onText, edit.mapToGlobal(onText), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &press);
    QCoreApplication::sendEvent(&edit, &release);
    EXPECT_EQ(edit.GetDataBits(), 4u);
    EXPECT_EQ(changes, std::vector<int32_t>{2});
    EXPECT_EQ(edit.Text(), u"Bit 2");
    EXPECT_EQ(edit.GetName(), u"VAQBITFLDEDT");
}

TEST_F(BitFieldTest, DisabledControlDrawsGreyLabelsAndInactiveBoxes) {
    edit.Data().SetDataBits(0xFF);
    const QImage enabled = NextFrame();
    edit.setEnabled(false);
    const QImage disabled = NextFrame();
    const int box = edit.Data().BoxSize();
    // The label of the first cell: its darkest pixel is lighter when disabled.
    auto darkest = [&](const QImage& image) {
        int best = 255;
        for (int y = 3; y < 3 + box; ++y)
            for (int x = 3 + box + 5; x < 3 + edit.Data().ColumnWidth(0); ++x)
                best = std::min(best, qGray(image.pixel(x, y)));
        return best;
    };
    EXPECT_LT(darkest(enabled), darkest(disabled));
    // The box of the first cell looks different.
    EXPECT_NE(enabled.copy(3, 3, box, box), disabled.copy(3, 3, box, box));
}

TEST_F(BitFieldTest, ColumnsStandABoxWidthApart) {
    const QImage image = NextFrame();
    qttest::SaveScreenshot(edit, QStringLiteral("BitFieldColumns"));
    const int box = edit.Data().BoxSize();
    const QRgb background = image.pixel(1, 1);
    // The first row: the widest run of background between the first and the last ink is the gap between the first
    // column's label and the second column's box.
    std::vector<bool> inked(static_cast<size_t>(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 3; y < 3 + box; ++y)
            if (image.pixel(x, y) != background)
                inked[static_cast<size_t>(x)] = true;
    int first = -1, last = -1, widest = 0, run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (!inked[static_cast<size_t>(x)]) {
            ++run;
            continue;
        }
        if (first >= 0)
            widest = std::max(widest, run);
        if (first < 0)
            first = x;
        last = x;
        run = 0;
    }
    ASSERT_GE(first, 0);
    EXPECT_GT(last, first + 2 * box) << "two columns drawn";
    EXPECT_GE(widest, box) << "columns were 3 px apart";
}

TEST_F(BitFieldTest, UpdateBracketRequestsOneFrame) {
    const int before = edit.FramesRequested();
    edit.Data().BeginUpdate();
    edit.Data().SetDataBits(3);
    edit.Data().SetLabel(7, u"Bit 7");
    edit.Data().SetTextColor(Platform::clHighlight);
    EXPECT_EQ(edit.FramesRequested(), before);
    edit.Data().EndUpdate();
    EXPECT_EQ(edit.FramesRequested(), before + 1);
    edit.Data().SetDataBits(3);
    EXPECT_EQ(edit.FramesRequested(), before + 1);
}

TEST(DrawPanel, FillsColourOrHandsInsetRectangleToHandler) {
    Vaqtimer_ns::TDrawPanel panel;
    panel.resize(40, 30);
    panel.Color = QColor(10, 200, 30);
    const QImage plain = panel.grab().toImage();
    EXPECT_EQ(QColor(plain.pixel(0, 0)), panel.Color);
    EXPECT_EQ(QColor(plain.pixel(39, 29)), panel.Color);

    Platform::TRect seen;
    panel.BorderWidth = 4;
    panel.OnDraw = [&](Vaqtimer_ns::TDrawPanel* sender, Vaqpaint_ns::IVAQCanvas& canvas, const Platform::TRect& rect) {
        EXPECT_EQ(sender, &panel);
        seen = rect;
        canvas.SetBrush(Platform::clRed);
        canvas.FillRect(rect);
    };
    const QImage drawn = panel.grab().toImage();
    EXPECT_EQ(seen.left, 4);
    EXPECT_EQ(seen.top, 4);
    EXPECT_EQ(seen.right, 36);
    EXPECT_EQ(seen.bottom, 26);
    EXPECT_EQ(QColor(drawn.pixel(20, 15)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(drawn.pixel(1, 1)), panel.Color);
}

} // namespace

} // namespace bitfieldpaneltests
