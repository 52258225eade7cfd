// Tests of the key face drawer: cap, frame, border and round corners, bevel shades, lit faces, the lamp, label lines,
// display keys, faces that cannot be drawn, and the review picture of the faces.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQKeyFaceDrawer.h"
#include "Platform/Graphics.h"
#include "TestSupport/LogCapture.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace keyfacedrawertests {

using namespace Pxd_ns;

namespace {

constexpr QRgb Background = 0xFF00FF00;
constexpr uint32_t Face = 0xFFC08040;
constexpr uint32_t Ink = 0xFF0000C0;

// The face drawn at the centre of a 198 x 198 image, one pixel a drawing unit.
QImage Draw(const TKeyDrawInfo& info, uint32_t options, float scale = 1.0f) {
    QImage image(198, 198, QImage::Format_ARGB32);
    image.fill(Background);
    QPainter painter(&image);
    TKeyFaceOptions o;
    o.BaseOptions = options;
    o.Scale = scale;
    TVAQKeyFaceDrawer().DrawKeyFace(painter, info, QPointF(99, 99), o);
    return image;
}

TKeyDrawInfo Info(uint32_t flags = 0, float innerHeight = 161) {
    TKeyDrawInfo info;
    info.Flags = flags;
    info.InnerHeight = innerHeight;
    info.FaceColor = Face;
    info.TextColor = Ink;
    return info;
}

int Luminance(QRgb c) {
    return qRed(c) * 31 + qGreen(c) * 59 + qBlue(c) * 10;
}

// The pixels where the two images differ: the label's ink.
struct TInk {
    std::vector<QPoint> Points;
    long Weight = 0; // summed channel difference
};

TInk InkBetween(const QImage& with, const QImage& without) {
    TInk ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (a == b)
                continue;
            ink.Points.emplace_back(x, y);
            ink.Weight += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return ink;
}

} // namespace

TEST(KeyFaceDrawer, CapFrameBorderAndCorners) {
    const QImage plain = Draw(Info(), 0x02);
    EXPECT_EQ(plain.pixel(99, 99), Face);
    EXPECT_EQ(plain.pixel(2, 99), 0xFF000000u);
    EXPECT_EQ(plain.pixel(10, 99), 0xFFA0A0A0u);
    EXPECT_EQ(plain.pixel(1, 1), 0xFF000000u);
    // Round corners leave the corner of the cap's box empty.
    EXPECT_EQ(Draw(Info(TKeyDrawInfo::kdfRoundCorners), 0x02).pixel(1, 1), Background);
    // Lit: white, or red with 0x80.
    EXPECT_EQ(Draw(Info(), 0x42).pixel(99, 99), 0xFFFFFFFFu);
    EXPECT_EQ(Draw(Info(), 0xC2).pixel(99, 99), 0xFFFF0000u);
    // Without the cap nothing is drawn.
    EXPECT_EQ(Draw(Info(), 0x24).pixel(99, 99), Background);
}

TEST(KeyFaceDrawer, TheBevelIsShadedDarkerLeftAndTopDarkestRightAndBottom) {
    const QImage image = Draw(Info(), 0x22);
    // The trapezoids' centres: a quarter of the frame's width in from the cap's outer edge (4 + 29 / 4).
    const int face = Luminance(image.pixel(99, 99));
    const int left = Luminance(image.pixel(11, 99)), top = Luminance(image.pixel(99, 11));
    const int right = Luminance(image.pixel(186, 99)), bottom = Luminance(image.pixel(99, 186));
    EXPECT_GT(face, left);
    EXPECT_GT(face, top);
    EXPECT_GT(left, right);
    EXPECT_GT(top, bottom);
    EXPECT_EQ(image.pixel(99, 99), Face);
    // The outer edge is the dark end.
    EXPECT_LT(Luminance(image.pixel(5, 99)), left);
}

TEST(KeyFaceDrawer, TheLampOnlyOnASquareFaceDarkUpLeftLightDownRight) {
    const QImage lamp = Draw(Info(), 0x06);
    EXPECT_NE(lamp.pixel(99, 99), Face);
    EXPECT_LT(Luminance(lamp.pixel(64, 64)), Luminance(lamp.pixel(134, 134)));
    // Outside the circle the face stays.
    EXPECT_EQ(lamp.pixel(22, 99), Face);
    EXPECT_EQ(Draw(Info(0, 140), 0x06).pixel(99, 99), Face);
}

TEST(KeyFaceDrawer, LabelLinesAreACentredBlockInsideTheFace) {
    TKeyDrawInfo info = Info();
    const QImage bare = Draw(info, 0x02, 3);
    info.Text.Assign(u"A\\B\\C", u'\\');
    const QImage labelled = Draw(info, 0x0A, 3);
    const TInk ink = InkBetween(labelled, bare);
    ASSERT_FALSE(ink.Points.empty());
    // Three bands of rows with ink.
    std::vector<bool> rows(198, false);
    for (const QPoint& p : ink.Points)
        rows[size_t(p.y())] = true;
    int bands = 0;
    for (size_t y = 0; y < rows.size(); ++y)
        bands += rows[y] && (y == 0 || !rows[y - 1]) ? 1 : 0;
    EXPECT_EQ(bands, 3);
    const auto [top, bottom] =
        std::minmax_element(ink.Points.begin(), ink.Points.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    // Font of 8 points x 3 units: a line is some 28 units; the block's middle lies within half a line of the face's.
    EXPECT_LE(std::abs((top->y() + bottom->y()) / 2.0 - 99), 14.0);
    bool inked = false;
    for (const QPoint& p : ink.Points)
        inked = inked || labelled.pixel(p) == Ink;
    EXPECT_TRUE(inked) << "the text colour itself";

    // Nine big lines overflow the face: they are cut at its edges (the face is 18.5 to 179.5).
    info.Text.Assign(u"W\\W\\W\\W\\W\\W\\W\\W\\W", u'\\');
    const TInk overflow = InkBetween(Draw(info, 0x0A, 4), Draw(Info(), 0x02, 4));
    ASSERT_FALSE(overflow.Points.empty());
    for (const QPoint& p : overflow.Points) {
        ASSERT_GE(p.y(), 18);
        ASSERT_LE(p.y(), 179);
    }

    // Bold gives more ink than regular.
    info.Text.Assign(u"Mute", u'\\');
    const long regular = InkBetween(Draw(info, 0x0A, 3), bare).Weight;
    info.FontStyle = 1;
    EXPECT_GT(InkBetween(Draw(info, 0x0A, 3), bare).Weight, regular);
}

TEST(KeyFaceDrawer, ADisplayKeyIsADarkScreenWithAMiddleLineAndItsPicture) {
    TKeyDrawInfo info = Info(TKeyDrawInfo::kdfDisplayKey);
    auto picture = std::make_shared<Platform::TBitmap>();
    picture->SetSize(4, 4);
    for (int y = 0; y < 4; ++y)
        std::fill_n(picture->ScanLine(y), 4, 0xFF2080E0u);
    info.Bitmaps.SetPicture(picture, true);
    const QImage image = Draw(info, 0x2F);
    for (const QRgb c : {image.pixel(99, 40), image.pixel(30, 25), image.pixel(160, 90)}) {
        EXPECT_LE(qRed(c), 0x40);
        EXPECT_LE(qGreen(c), 0x40);
        EXPECT_LE(qBlue(c), 0x40);
    }
    EXPECT_EQ(image.pixel(99, 98), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(99, 140), 0xFF2080E0u);
    // Nothing of a cap: outside the face the background stays.
    EXPECT_EQ(image.pixel(2, 99), Background);
}

TEST(KeyFaceDrawer, FacesThatCannotBeDrawnAreLoggedAndOddLabelsAreSafe) {
    vaqtest::TLogCapture log(0x0406);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float size : {0.0f, -190.0f, nan}) {
        for (bool inner : {false, true}) {
            TKeyDrawInfo info = Info();
            (inner ? info.InnerWidth : info.Width) = size;
            const QImage image = Draw(info, 0x2F);
            EXPECT_EQ(image.pixel(99, 99), Background) << size << inner;
        }
    }
    EXPECT_EQ(log.With(u"TVAQKeyFaceDrawer::DrawKeyFace - key face").size(), 6u);
    // Very large, inner beyond outer (no bevel), odd font sizes and labels: drawn, no crash.
    TKeyDrawInfo huge = Info();
    huge.Width = huge.Height = 100000;
    EXPECT_EQ(Draw(huge, 0x2A).pixel(99, 99), Face);
    TKeyDrawInfo inside = Info();
    inside.InnerWidth = 300;
    EXPECT_EQ(Draw(inside, 0x22).pixel(99, 99), Face);
    const std::u16string labels[] = {std::u16string(65536, u'x'), std::u16string(200, u'\\'),
                                     std::u16string(u"\xD800 \xDC00\\\xDBFF")};
    for (uint32_t points : {0u, uint32_t(-5), 10000u})
        for (const std::u16string& label : labels) {
            TKeyDrawInfo info = Info();
            info.FontSize = points;
            info.Text.Assign(label, u'\\');
            Draw(info, 0x2F, 2.5f);
        }
}

TEST(KeyFaceDrawer, ReviewPictureOfTheFaces) {
    struct TFace {
        const char* Name;
        float W, H, IW, IH;
        uint32_t Flags, Options;
        const char16_t* Label;
    };
    const TFace faces[] = {{"square", 190, 190, 161, 161, 0, 0x0A, u"Square"},
                           {"rectangular", 190, 100, 161, 80, 0, 0x0A, u"Wide"},
                           {"rounded", 190, 190, 161, 161, TKeyDrawInfo::kdfRoundCorners, 0x0A, u"Round"},
                           {"bevelled", 190, 190, 161, 161, 0, 0x2A, u"Bevel"},
                           {"lit", 190, 190, 161, 161, 0, 0x6A, u"Lit"},
                           {"red", 190, 190, 161, 161, 0, 0xEA, u"Red"},
                           {"lamp", 190, 190, 161, 161, 0, 0x2E, u"Lamp"},
                           {"display key", 190, 190, 161, 161, TKeyDrawInfo::kdfDisplayKey, 0x2F, u""},
                           {"three lines", 190, 190, 161, 161, 0, 0x2A, u"Ch 1\\Mute\\Solo"}};
    QImage sheet(9 * 100, 110, QImage::Format_ARGB32);
    sheet.fill(0xFFFFFFFF);
    QPainter painter(&sheet);
    auto picture = std::make_shared<Platform::TBitmap>();
    picture->SetSize(4, 4);
    for (int y = 0; y < 4; ++y)
        std::fill_n(picture->ScanLine(y), 4, 0xFF2080E0u);
    for (size_t i = 0; i < std::size(faces); ++i) {
        const TFace& f = faces[i];
        TKeyDrawInfo info;
        info.Width = f.W;
        info.Height = f.H;
        info.InnerWidth = f.IW;
        info.InnerHeight = f.IH;
        info.Flags = f.Flags;
        info.Text.Assign(f.Label, u'\\');
        if (f.Flags & TKeyDrawInfo::kdfDisplayKey)
            info.Bitmaps.SetPicture(picture, true);
        TKeyFaceOptions options;
        options.BaseOptions = f.Options;
        options.Scale = 254.0f / 96;
        painter.save();
        // 0.1 mm to pixels at half size: 100 px per key box.
        painter.translate(double(i) * 100, 5);
        painter.scale(0.5, 0.5);
        TVAQKeyFaceDrawer().DrawKeyFace(painter, info, QPointF(99, 99), options);
        painter.restore();
    }
    painter.end();
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(sheet));
    shown.resize(sheet.size());
    EXPECT_FALSE(qttest::SaveScreenshot(shown, "key-faces").isEmpty());
    // The square key's face and the lit and red faces where they should be.
    EXPECT_EQ(sheet.pixel(20, 20), 0xFFDDDDDDu);
    EXPECT_EQ(sheet.pixel(480, 20), 0xFFFFFFFFu);
    EXPECT_EQ(sheet.pixel(580, 20), 0xFFFF0000u);
}

} // namespace keyfacedrawertests
