// Tests of the looks of analogue clocks, filter graphs, dynamics graphs and containers painted in software: each
// graph's insert preview, drawn by the TFT drawer into the scene surface at zoom 1, inks only its box and shows its
// main colour; the clock's hands follow the time; a band of colour 0 has no marker; a container shows its page's
// controls inside its frame. The review picture tft-graphs.png goes to screenshots/.
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLGraphParts.h"
#include "Components/VAQPXControls/Qt/tests/TFTConfigTestSupport.h"
#include "Components/VAQPXControls/Qt/tests/TFTLookTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <utility>

namespace tftgraphlookstests {

using namespace Vaqpxgl;
using tftconfigtest::TControl;
using tftconfigtest::TView;

constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kFace = 0xFFF0F0E0;  // palette 0
constexpr uint32_t kMain = 0xFF20C040;  // palette 17
constexpr uint32_t kLabel = 0xFF3070E0; // palette 24
constexpr uint32_t kBand = 0xFFC03030;

class TOwner : public ITFTDrawOwner {
public:
    explicit TOwner(IGLRenderer* renderer) : Renderer(renderer) {}
    uint32_t GetEditMode() override { return 0; }
    bool IsSelected(Pxd_ns::ITFTControl*) override { return false; }
    bool GetRubberBand(Platform::TRect&) override { return false; }
    EC_ns::TVAQEditCtrlDragObject* GetCurrentDragObject() override { return nullptr; }
    bool HasGLRender() override { return true; }
    IGLRenderer* GetTFTRenderer() override { return Renderer; }
    IGLRenderer* Renderer;
};

// A container showing the page given.
class TContainer : public TControl {
public:
    TContainer(uint32_t id, Platform::TRect rect) : TControl(id, 28, rect) { Add(u"ViewID", 0); }
    Pxd_ns::IPXObject* GetReferencedObject(std::u16string_view name) override {
        return name == u"ViewID" ? Page : TControl::GetReferencedObject(name);
    }
    Pxd_ns::IPXObject* Page = nullptr;
};

// A 500 x 500 surface showing the page at zoom 1, with a drawer over it whose palette names the colours used.
struct TGraphLooksFixture : pxtest::PXTest {
    TGraphLooksFixture() {
        Surface.SetSize(500, 500);
        Surface.SetViewRange(0, 500, 0, 500);
        Drawer.EnterPaletteCodes({{0, kFace}, {16, kGrey}, {17, kMain}, {24, kLabel}, {7, 0xFFE0A020}});
    }
    QImage Paint() {
        Surface.RenderScene();
        return Surface.GrabImage();
    }
    // The insert preview of the type in the rectangle, alone on the page.
    QImage Preview(uint32_t type, const Platform::TRect& rect) {
        Drawer.GetElemManager()->Clear();
        Drawer.DrawControl(rect, type, nullptr, 0);
        return Paint();
    }
    // An element of the kind on the page with its main colours, for the values a drawer would set.
    IGLElem* Place(int32_t kind, float x, float y, float w, float h) {
        Drawer.GetElemManager()->Clear();
        IGLElem* area = Drawer.GetViewArea(nullptr)->GetElem();
        IGLElem* elem = kind == kGLElemAnalogClock ? Surface.CreateAnalogClock(area) : Surface.CreateFilterGraph(area);
        elem->SetPosition(x, y);
        elem->SetSize(w, h);
        elem->Colors()->Set(kFace, 1);
        elem->Colors()->Set(kMain, kGLColorSecond);
        elem->Colors()->Set(kMain, kGLColorMain);
        return elem;
    }
    static QRect Ink(const QImage& image) { return tftlooktest::InkBox(image, kGrey); }
    static int Count(const QImage& image, uint32_t argb) { return tftlooktest::CountPixels(image, argb); }

    TTFTSceneSurface Surface;
    TOwner Owner{&Surface};
    TTFTControlGLDrawer Drawer{&Owner, nullptr};
};

TEST_F(TGraphLooksFixture, EachGraphInksItsBoxOnlyInItsMainColour) {
    const Platform::TRect rect{100, 150, 260, 250};
    for (uint32_t type : {3u, 8u, 9u, 32u, 33u}) {
        const QImage image = Preview(type, rect);
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty()) << type;
        EXPECT_TRUE(QRect(100, 150, 160, 100).contains(ink))
            << type << ": " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        EXPECT_GT(Count(image, kMain), 20) << type;
    }
    EXPECT_GT(Count(Preview(3, rect), kFace), 1000); // the clock's face
}

TEST_F(TGraphLooksFixture, TheClocksHandsShowTheTimeSet) {
    // A clock of radius 99 centred at (250, 250): at 3 o'clock the hour hand points right, at 9 left; the minute
    // and second hands point up.
    auto paint = [&](uint8_t hour) {
        IGLElem* elem = Place(kGLElemAnalogClock, 150, 150, 200, 200);
        elem->AnalogClock()->SetTime(hour, 0, 0);
        return Paint();
    };
    const QImage three = paint(3), nine = paint(9);
    EXPECT_EQ(three.pixel(285, 250), kMain);
    EXPECT_EQ(three.pixel(215, 250), kFace);
    EXPECT_EQ(nine.pixel(215, 250), kMain);
    EXPECT_EQ(nine.pixel(285, 250), kFace);
    for (const QImage* image : {&three, &nine}) {
        EXPECT_EQ(image->pixel(250, 190), kMain);
        EXPECT_EQ(image->pixel(250, 310), kFace);
    }
}

TEST_F(TGraphLooksFixture, ABandOfColourZeroHasNoMarker) {
    auto paint = [&](uint32_t colour) {
        IGLElem* elem = Place(kGLElemFilterGraph, 100, 100, 300, 200);
        IGLFilterGraph* filter = elem->FilterGraph();
        filter->SetBand(2, 0x114503E8);
        filter->SetBandColor(2, colour);
        return Paint();
    };
    EXPECT_GT(Count(paint(kBand), kBand), 4);
    EXPECT_EQ(Count(paint(0), kBand), 0);
}

TEST_F(TGraphLooksFixture, AContainerShowsItsPagesControlsInsideItsFrame) {
    TControl label(5, 1, {20, 30, 80, 60});
    TContainer box(9, {100, 100, 300, 300});
    TView page(2), top(1);
    page.Add(label);
    box.Page = &page;
    top.Add(box);
    Drawer.SetViewSize(500, 500);
    Drawer.DrawView(&top);
    const QImage image = Paint();
    // The label at (20, 30) of the page lies at (120, 130) of the top view.
    EXPECT_EQ(image.pixel(125, 135), kLabel);
    EXPECT_EQ(image.pixel(175, 155), kLabel);
    QRect shown;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kLabel)
                shown = shown.united(QRect(x, y, 1, 1));
    EXPECT_TRUE(QRect(120, 130, 60, 30).contains(shown));
}

TEST_F(TGraphLooksFixture, ReviewPicture) {
    const std::pair<uint32_t, Platform::TRect> previews[] = {
        {3, {20, 20, 180, 180}}, {8, {200, 20, 480, 180}}, {9, {20, 200, 180, 360}}, {32, {200, 200, 480, 360}}};
    Drawer.SetClockSource([] { return TTFTLocalTime{2028, 1, 2, 0, 10, 8, 30}; });
    QImage review(500, 500, QImage::Format_ARGB32_Premultiplied);
    review.fill(kGrey);
    QPainter painter(&review);
    for (const auto& [type, rect] : previews) {
        const QImage image = Preview(type, rect);
        const QRect box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        painter.drawImage(box, image, box);
    }
    painter.end();
    QDir folder(qttest::ScreenshotFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(review.save(folder.filePath(QStringLiteral("tft-graphs.png")), "PNG"));
}

} // namespace tftgraphlookstests
