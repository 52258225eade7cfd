// Tests of the pot control on Qt (off-screen): when OnChange fires, the value box text, the disabled look, the pixels
// the control sets exactly, colour reset, right click, wheel and properties at their limits.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQPotCtrl/VAQPotCtrl.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace potctrltests {

namespace {

using namespace Vaqpot_ns;

void Mouse(TVAQPotCtrl& pot, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), QPointF(pot.mapToGlobal(at)), button, held, modifiers);
    QCoreApplication::sendEvent(&pot, &e);
}

void Key(TVAQPotCtrl& pot, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&pot, &e);
}

void Focus(TVAQPotCtrl& pot, QEvent::Type type) {
    QFocusEvent e(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&pot, &e);
}

void Plain(TVAQPotCtrl& pot, QEvent::Type type) {
    QEvent e(type);
    QCoreApplication::sendEvent(&pot, &e);
}

QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

QRgb PixelAt(TVAQPotCtrl& pot, int x, int y) {
    return pot.RenderImage().pixel(x, y) | 0xFF000000u;
}

class PotCtrlTest : public ::testing::Test {
protected:
    PotCtrlTest() {
        pot.OnChange = [this](TVAQPotCtrl* sender) {
            EXPECT_EQ(sender, &pot);
            ++changes;
        };
    }
    TVAQPotCtrl pot;
    int changes = 0;
};

TEST_F(PotCtrlTest, WithoutChangeImmediateOnlyCommitsReportAChange) {
    Focus(pot, QEvent::FocusIn);
    ASSERT_TRUE(pot.HasFocus());
    Mouse(pot, QEvent::MouseButtonPress, {50, 2}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(pot.Sliding());
    Mouse(pot, QEvent::MouseMove, {50, 0}, Qt::NoButton, Qt::LeftButton);
    Mouse(pot, QEvent::MouseMove, {70, 30}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(pot.Position(), 100);
    Plain(pot, QEvent::Leave); // leaving while dragging commits nothing
    EXPECT_EQ(changes, 0);
    Mouse(pot, QEvent::MouseButtonRelease, {70, 30}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(pot.Sliding());
    EXPECT_EQ(changes, 1);
    Key(pot, Qt::Key_Left);
    EXPECT_EQ(pot.Position(), 99);
    EXPECT_EQ(changes, 1);
    Key(pot, Qt::Key_Return);
    EXPECT_EQ(changes, 2);
    Plain(pot, QEvent::Leave);
    EXPECT_EQ(changes, 3);
    Focus(pot, QEvent::FocusOut);
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(pot.HasFocus());
    Plain(pot, QEvent::Leave); // not focused: no commit
    EXPECT_EQ(changes, 4);
}

TEST_F(PotCtrlTest, AMoveWithoutTheButtonEndsTheDragWithoutCommit) {
    Focus(pot, QEvent::FocusIn);
    Mouse(pot, QEvent::MouseButtonPress, {50, 2}, Qt::LeftButton, Qt::LeftButton);
    Mouse(pot, QEvent::MouseMove, {60, 2}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(pot.Sliding());
    EXPECT_EQ(changes, 0);
    // A press outside the scale square does not start a drag.
    Mouse(pot, QEvent::MouseButtonPress, {90, 2}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(pot.Sliding());
}

TEST_F(PotCtrlTest, WithChangeImmediateEveryChangeReports) {
    pot.SetChangeImmediate(true);
    pot.SetPosition(10);
    pot.SetPosition(10);
    EXPECT_EQ(changes, 1);
    Key(pot, Qt::Key_PageUp);
    EXPECT_EQ(pot.Position(), 15);
    EXPECT_EQ(changes, 2);
    pot.SetMax(12);
    EXPECT_EQ(pot.Position(), 12);
    EXPECT_EQ(changes, 3);
}

TEST_F(PotCtrlTest, TheValueBoxShowsMinStrOrTheAskedText) {
    int asked = 0;
    pot.OnGetValueStr = [&](TVAQPotCtrl*, UnicodeString& msg) {
        ++asked;
        msg += u"!";
    };
    pot.SetUnits(u"dB");
    pot.SetMinStr(u"off");
    pot.RenderImage();
    EXPECT_EQ(pot.ShownValueText(), u"off");
    EXPECT_EQ(asked, 0);
    pot.SetPosition(-7);
    pot.SetMin(-20);
    pot.SetPosition(-7);
    pot.RenderImage();
    EXPECT_EQ(pot.ShownValueText(), u"-7 dB!");
    EXPECT_EQ(asked, 1);
    pot.setEnabled(false);
    pot.RenderImage();
    EXPECT_EQ(pot.ShownValueText(), u"-");
    pot.SetDisableHideValue(true);
    pot.RenderImage();
    EXPECT_EQ(pot.ShownValueText(), u"-7 dB!");
}

TEST_F(PotCtrlTest, ADisabledKnobIsFlatAndTakesNoInput) {
    const QPoint inside[] = {{50, 12}, {53, 12}, {53, 15}, {50, 9}, {47, 12}, {55, 15}};
    const QRgb ctrl = Rgb(192, 192, 192);
    int shaded = 0;
    for (const QPoint& p : inside)
        shaded += PixelAt(pot, p.x(), p.y()) != ctrl;
    EXPECT_GT(shaded, 0);
    pot.setEnabled(false);
    for (const QPoint& p : inside)
        EXPECT_EQ(PixelAt(pot, p.x(), p.y()), ctrl) << p.x() << "," << p.y();
    Key(pot, Qt::Key_End);
    Mouse(pot, QEvent::MouseButtonPress, {50, 2}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(pot.Position(), 0);
    EXPECT_FALSE(pot.Sliding());
}

TEST_F(PotCtrlTest, ThePulseDotIsSetPixelByPixel) {
    pot.SetStyle(dpsPulse);
    pot.SetPotSize(12);
    pot.SetPosition(37);
    const Platform::TPoint c = pot.ValueToPoint(37, 0.75 * 12).Pt;
    static constexpr char kDot[5][6] = {" WWS ", "WWSSG", "WSSSG", "WSSGG", " GGG "};
    const QImage& image = pot.RenderImage();
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const char k = kDot[row][col];
            if (k == ' ')
                continue;
            const QRgb want = k == 'W' ? Rgb(255, 255, 255) : (k == 'S' ? Rgb(192, 192, 192) : Rgb(128, 128, 128));
            EXPECT_EQ(image.pixel(c.x + col - 2, c.y + row - 2) | 0xFF000000u, want) << row << "," << col;
        }
}

// Relative luminance and contrast ratio of two pixels, as the accessibility guidelines define them.
double PixelLuminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double PixelContrast(QRgb a, QRgb b) {
    const double la = PixelLuminance(a), lb = PixelLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focus marker stands out from the knob on its light and on its dark side: at points along the marker, some
// pixel of the marker has a contrast of at least 3:1 to the knob 5 px beside the line on either side.
TEST_F(PotCtrlTest, TheFocusMarkerHasAContrastOfThreeToOneAgainstTheKnob) {
    pot.resize(200, 130);
    pot.SetMin(0);
    pot.SetMax(100);
    pot.SetPotSize(40);
    pot.SetScalaSize(48);
    pot.SetPotX(65);
    pot.SetPotY(65);
    Focus(pot, QEvent::FocusIn);
    ASSERT_TRUE(pot.HasFocus());
    double worst = 100;
    for (const int position : {0, 25, 50, 75, 100}) {
        pot.SetPosition(position);
        const QImage& image = pot.RenderImage();
        const TPotPoint from = pot.ValueToPoint(position, 4);
        const TPotPoint to = pot.ValueToPoint(position, pot.PotSize() - 4);
        const double dx = to.Pt.x - from.Pt.x, dy = to.Pt.y - from.Pt.y;
        const double length = std::hypot(dx, dy);
        ASSERT_GT(length, 10);
        const double nx = -dy / length, ny = dx / length;
        for (double t = 0.25; t <= 0.751; t += 0.125) {
            const double px = from.Pt.x + t * dx, py = from.Pt.y + t * dy;
            for (const int side : {-1, 1}) {
                const QRgb knob =
                    image.pixel(int(std::lround(px + side * 5 * nx)), int(std::lround(py + side * 5 * ny)));
                double best = 1;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox)
                        best = std::max(
                            best,
                            PixelContrast(image.pixel(int(std::lround(px)) + ox, int(std::lround(py)) + oy), knob));
                worst = std::min(worst, best);
                EXPECT_GE(best, 3.0) << best << " position " << position << " at " << t << " side " << side;
            }
        }
    }
    pot.RenderImage().save(qttest::ScreenshotFolder() + "/PotCtrlFocusMarker.png");
    RecordProperty("worst_contrast", std::to_string(worst));
}

TEST_F(PotCtrlTest, TheSimpleMarkerIsALightLineOverAGreyOne) {
    pot.SetSimpleMarker(true);
    pot.SetPotSize(14);
    pot.SetScalaSize(15);
    pot.SetPosition(50); // straight up: from (50, 11) to (50, 5)
    EXPECT_EQ(PixelAt(pot, 50, 8), Rgb(192, 192, 192));
    EXPECT_EQ(PixelAt(pot, 49, 8), Rgb(128, 128, 128));
    EXPECT_EQ(PixelAt(pot, 51, 8), Rgb(128, 128, 128));
}

TEST_F(PotCtrlTest, TheValueBoxIsFramedInTheForegroundColour) {
    pot.resize(200, 30);
    pot.SetFGColor(0x1EC80A); // RGB 10, 200, 30
    pot.SetBGColor(0x605040);
    const QImage& image = pot.RenderImage();
    const int t = QFontMetrics(pot.font()).height();
    const int top = static_cast<int>(15 - 0.7 * t), bottom = static_cast<int>(15 + 0.7 * t);
    const QRgb fg = Rgb(10, 200, 30);
    for (const QPoint& p : {QPoint(140, top), QPoint(189, top), QPoint(140, bottom - 1), QPoint(189, bottom - 1),
                            QPoint(140, 15), QPoint(165, top)})
        EXPECT_EQ(image.pixel(p) | 0xFF000000u, fg) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(141, top + 1) | 0xFF000000u, Rgb(0x40, 0x50, 0x60));
    EXPECT_EQ(image.pixel(139, 15) | 0xFF000000u, Rgb(0x40, 0x50, 0x60));
}

// The columns of the value box's row at the knob's height, from the box's right frame leftwards to its left frame:
// the first column of a pixel other than the background, and the left frame's column.
struct TBoxRow {
    int firstInk = -1;
    int lastInk = -1;
    int leftFrame = -1;
};
TBoxRow ScanBoxRow(const QImage& image, int right, int y, QRgb fg, QRgb bg) {
    TBoxRow row;
    for (int x = right - 2; x >= 0; --x) {
        const QRgb c = image.pixel(x, y) | 0xFF000000u;
        if (c == fg) {
            row.leftFrame = x;
            break;
        }
        if (c != bg) {
            row.firstInk = x;
            if (row.lastInk < 0)
                row.lastInk = x;
        }
    }
    return row;
}

TEST_F(PotCtrlTest, TheValueTextKeepsItsLeadingCharactersAndAPaddingInsideTheBox) {
    pot.resize(200, 30);
    pot.SetFGColor(0x1EC80A); // RGB 10, 200, 30
    pot.SetBGColor(0xFFFFFF);
    pot.SetMax(2000);
    pot.SetUnits(u"ms");
    const QFontMetrics metrics(pot.font());
    for (const int32_t value : {250, 1250, -18}) {
        pot.SetMin(-100);
        pot.SetPosition(value);
        const TBoxRow row = ScanBoxRow(pot.RenderImage(), 190, 15, Rgb(10, 200, 30), Rgb(255, 255, 255));
        ASSERT_EQ(row.leftFrame, 140) << value;
        ASSERT_GE(row.firstInk, 0) << value;
        EXPECT_GE(row.firstInk, row.leftFrame + 3) << value;
        EXPECT_LE(row.lastInk, 190 - 1 - 3) << value;
        // The whole text is drawn when it fits: its ink is as wide as the text, less the glyphs' side bearings.
        const int advance = metrics.horizontalAdvance(QString::number(value) + QStringLiteral(" ms"));
        if (advance <= 50 - 2 - 6) {
            EXPECT_GE(row.lastInk - row.firstInk + 1, advance - 3) << value;
        }
    }
    pot.SetPosition(250);
    pot.SetCaption(u"Delay");
    qttest::SaveScreenshot(pot, QStringLiteral("PotCtrlValue"));
}

TEST_F(PotCtrlTest, AtItsDefaultSizeTheKnobLeavesTheValueBoxFree) {
    ASSERT_EQ(pot.width(), 100);
    ASSERT_EQ(pot.height(), 30);
    pot.SetFGColor(0x1EC80A);
    pot.SetBGColor(0xFFFFFF);
    pot.SetMinStr(u" "); // an empty box: every pixel inside it is the background
    const QImage& image = pot.RenderImage();
    const int t = QFontMetrics(pot.font()).height();
    const int top = static_cast<int>(15 - 0.7 * t), bottom = static_cast<int>(15 + 0.7 * t);
    ASSERT_EQ(image.pixel(89, 15) | 0xFF000000u, Rgb(10, 200, 30));
    const TBoxRow row = ScanBoxRow(image, 90, 15, Rgb(10, 200, 30), Rgb(255, 255, 255));
    EXPECT_EQ(row.firstInk, -1) << "knob pixel inside the box at x " << row.firstInk;
    ASSERT_GT(row.leftFrame, 0);
    for (int x = row.leftFrame + 1; x < 89; ++x)
        for (int y = top + 1; y < bottom - 1; ++y)
            ASSERT_EQ(image.pixel(x, y) | 0xFF000000u, Rgb(255, 255, 255)) << x << "," << y;
    pot.SetMinStr(u"");
    qttest::SaveScreenshot(pot, QStringLiteral("PotCtrlDefault"));
}

TEST_F(PotCtrlTest, ColourSettersResolveSystemColoursAndTheLookChangeResetsThem) {
    pot.SetFGColor(Platform::clHighlight);
    EXPECT_EQ(pot.FGColor(), static_cast<TColor>(Platform::ColorToRGB(Platform::clHighlight)));
    pot.SetBGColor(Platform::clWindow);
    EXPECT_EQ(pot.BGColor(), Platform::clWindow);
    for (QEvent::Type type : {QEvent::PaletteChange, QEvent::StyleChange, QEvent::ThemeChange}) {
        pot.SetCtrlColor(0x123456);
        pot.SetMarkerColor(0x010203);
        pot.SetMarkerColorSelected(0x0A0B0C);
        pot.SetBorderColor(0x112233);
        Plain(pot, type);
        EXPECT_EQ(pot.CtrlColor(), 0xC0C0C0) << type;
        EXPECT_EQ(pot.BGColor(), Platform::clBtnFace) << type;
        EXPECT_EQ(pot.FGColor(), static_cast<TColor>(Platform::ColorToRGB(Platform::clWindowText))) << type;
        EXPECT_EQ(pot.MarkerColor(), static_cast<TColor>(Platform::ColorToRGB(Platform::clWindowText))) << type;
        EXPECT_EQ(pot.MarkerColorSelected(), 0xF0CAA6) << type;
        EXPECT_EQ(pot.BorderColor(), Platform::clWhite) << type;
    }
}

TEST_F(PotCtrlTest, RightPressReportsAndWheelWithButtonJumps) {
    int rclicks = 0;
    pot.OnRClick = [&](TVAQPotCtrl*) { ++rclicks; };
    Mouse(pot, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(rclicks, 1);
    pot.SetMin(-100);
    pot.SetPosition(30);
    changes = 0;
    QWheelEvent forward(QPointF(50, 15), QPointF(50, 15), QPoint(), QPoint(0, 120), Qt::LeftButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&pot, &forward);
    EXPECT_EQ(pot.Position(), 100);
    QWheelEvent small(QPointF(50, 15), QPointF(50, 15), QPoint(), QPoint(0, -119), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&pot, &small);
    EXPECT_EQ(pot.Position(), 100); // less than a notch
    EXPECT_EQ(changes, 0);
}

TEST_F(PotCtrlTest, PropertiesAtTheirLimitsPaintWithoutFault) {
    pot.SetMin(INT_MIN);
    pot.SetMax(INT_MAX);
    pot.SetPosition(INT_MAX);
    for (int32_t e3d : {-1000, 1000}) {
        pot.SetEffect3D(e3d);
        EXPECT_EQ(pot.Effect3D(), e3d < 0 ? -100 : 100);
    }
    const int32_t sizes[] = {0, -1, -50, INT_MIN, INT_MAX, 5000};
    for (TVAQPotCtrlStyle style : {dpsNormal, dpsPulse})
        for (int32_t size : sizes) {
            pot.SetStyle(style);
            pot.SetPotSize(size);
            pot.SetScalaSize(size);
            pot.SetValueFieldLength(size);
            pot.SetPotX(size);
            pot.SetPotY(size);
            pot.SetCaption(u"Gain");
            pot.SetBorderVisible(true);
            pot.RenderImage();
            Key(pot, Qt::Key_PageUp);
            Key(pot, Qt::Key_PageDown);
        }
    // A knob of size 0 draws nothing: the centre shows the background.
    pot.SetStyle(dpsNormal);
    pot.SetPotX(50);
    pot.SetPotY(15);
    pot.SetPotSize(0);
    pot.SetScalaSize(0);
    pot.SetValueFieldLength(0);
    pot.SetBGColor(0x102030);
    EXPECT_EQ(PixelAt(pot, 50, 15), Rgb(0x30, 0x20, 0x10));
}

} // namespace

} // namespace potctrltests
