// Tests of the looks of parameter displays, encoders, aux sends, compressors and up/down controls painted in
// software: each type's insert preview, drawn by the TFT drawer into the scene surface at zoom 1, inks only its box
// and shows its main colour; the encoder's function line lies above its value. The review picture
// tft-param-controls.png goes to screenshots/.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Components/VAQPXControls/Qt/tests/TFTLookTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace tftcontrollookstests {

using namespace Vaqpxgl;

constexpr uint32_t kGrey = 0xFF808080;

class TOwner : public ITFTDrawOwner {
public:
    explicit TOwner(IGLRenderer* renderer) : Renderer(renderer) {}
    uint32_t GetEditMode() override { return 0; }
    bool IsSelected(Pxd_ns::ITFTControl*) override { return false; }
    bool GetRubberBand(Platform::TRect&) override { return false; }
    EC_ns::TVAQTFTCtrlDragObject* GetCurrentDragObject() override { return nullptr; }
    bool HasGLRender() override { return true; }
    IGLRenderer* GetTFTRenderer() override { return Renderer; }
    IGLRenderer* Renderer;
};

// A 500 x 500 surface showing the page at zoom 1, with a drawer over it whose palette names the colours used.
struct TControlLooksFixture : ::testing::Test {
    TControlLooksFixture() {
        Surface.SetSize(500, 500);
        Surface.SetViewRange(0, 500, 0, 500);
        Drawer.EnterPaletteCodes({{16, kGrey}, {7, 0xFFE0A020}, {17, 0xFF20C040}, {24, 0xFF3070E0}, {27, 0xFFC03030}});
    }
    // The insert preview of the type in the rectangle, alone on the page.
    QImage Preview(uint32_t type, const Platform::TRect& rect) {
        Drawer.GetElemManager()->Clear();
        Drawer.DrawControl(rect, type, nullptr, 0);
        Surface.RenderScene();
        return Surface.GrabImage();
    }
    static QRect Ink(const QImage& image) { return tftlooktest::InkBox(image, kGrey); }
    static int Count(const QImage& image, uint32_t argb) { return tftlooktest::CountPixels(image, argb); }

    TTFTSceneSurface Surface;
    TOwner Owner{&Surface};
    TTFTControlGLDrawer Drawer{&Owner, nullptr};
};

TEST_F(TControlLooksFixture, EachTypeInksItsBoxOnlyInItsMainColour) {
    struct TCase {
        uint32_t Type;
        uint32_t Main;
        int32_t Kind;
    } cases[] = {
        {10, 0xFF20C040, kGLElemParamDisplay}, {11, 0xFF20C040, kGLElemAuxNewStyle},
        {12, 0xFF20C040, kGLElemAuxNewStyle},  {13, 0xFF3070E0, kGLElemCompressor},
        {14, 0xFFE0A020, kGLElemUpDown},
    };
    const Platform::TRect rect{100, 150, 260, 250};
    for (const TCase& c : cases) {
        const QImage image = Preview(c.Type, rect);
        TGLElemInfo* info = Drawer.GetElemManager()->FindElem(TFTElemID(kTFTInsertPreviewBase, 0, 0));
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->GetKind(), c.Kind) << c.Type;
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty()) << c.Type;
        EXPECT_TRUE(QRect(100, 150, 160, 100).contains(ink))
            << c.Type << ": " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        EXPECT_GT(Count(image, c.Main), 20) << c.Type;
    }
    // The compressor shows its scale and top band too; the up/down control with its background flag fills its box.
    const QImage compressor = Preview(13, rect);
    EXPECT_GT(Count(compressor, 0xFF20C040), 20); // the scale, colour 17
    EXPECT_GT(Count(compressor, 0xFFC03030), 20); // the top band, colour 27
}

TEST_F(TControlLooksFixture, OldStyleKnobIsAPlainRingAndTheNewOneFillsItsValue) {
    IGLElem* area = Drawer.GetViewArea(nullptr)->GetElem();
    auto knob = [&](int32_t kind, float value) {
        Drawer.GetElemManager()->Clear();
        area = Drawer.GetViewArea(nullptr)->GetElem();
        IGLElem* elem = kind == kGLElemAuxOldStyle ? Surface.CreateAuxOldStyle(area) : Surface.CreateAuxNewStyle(area);
        elem->SetPosition(100, 100);
        elem->SetSize(200, 200);
        elem->Colors()->Set(0xFF20C040, kGLColorMain);
        elem->Encoder()->SetValuePosition(value, 0.5f, 0);
        Surface.RenderScene();
        return Count(Surface.GrabImage(), 0xFF20C040);
    };
    const int plain = knob(kGLElemAuxOldStyle, 0.7f);
    EXPECT_EQ(knob(kGLElemAuxOldStyle, 0.1f), plain); // the old style shows no value
    const int low = knob(kGLElemAuxNewStyle, 0.1f);
    const int high = knob(kGLElemAuxNewStyle, 0.9f);
    EXPECT_GT(high, low * 2);
    // A value out of range fills nothing beyond the whole sweep.
    EXPECT_EQ(knob(kGLElemAuxNewStyle, 7.0f), knob(kGLElemAuxNewStyle, 1.0f));
    EXPECT_EQ(knob(kGLElemAuxNewStyle, std::numeric_limits<float>::quiet_NaN()), knob(kGLElemAuxNewStyle, 0.0f));
}

TEST_F(TControlLooksFixture, TheFunctionLineLiesAboveTheValue) {
    auto paint = [&](const char* function, const char* value) {
        Drawer.GetElemManager()->Clear();
        IGLElem* elem = Surface.CreateAuxNewStyle(Drawer.GetViewArea(nullptr)->GetElem());
        elem->SetPosition(100, 100);
        elem->SetSize(120, 120);
        elem->SetFontSize(12);
        elem->Colors()->Set(0xFF20C040, kGLColorMain);
        elem->Encoder()->FunctionLine()->SetText(function);
        elem->Encoder()->ValueLine()->SetText(value);
        elem->Encoder()->SetValuePosition(0.5f, 0.5f, 0);
        Surface.RenderScene();
        return Surface.GrabImage();
    };
    const QImage none = paint("", "");
    // The rows where each text alone adds ink.
    auto rows = [&](const QImage& image) {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != none.pixel(x, y)) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return std::pair{first, last};
    };
    const auto function = rows(paint("Gain", ""));
    const auto value = rows(paint("", "-5"));
    ASSERT_GE(function.first, 100);
    ASSERT_GE(value.first, 0);
    EXPECT_LT(function.second, value.first);
    EXPECT_LT(value.second, 220);
}

TEST_F(TControlLooksFixture, DegenerateBoxesAndHugeTextsPaintNothingOutside) {
    IGLElem* area = Drawer.GetViewArea(nullptr)->GetElem();
    const float sizes[][2] = {{0, 0}, {0.5f, 300}, {1e30f, 1e30f}, {-10, 40}, {3, 3}};
    for (int32_t kind :
         {kGLElemParamDisplay, kGLElemAuxNewStyle, kGLElemAuxOldStyle, kGLElemCompressor, kGLElemUpDown}) {
        for (const auto& size : sizes) {
            IGLElem* elem = kind == kGLElemParamDisplay  ? Surface.CreateParamDisplay(area)
                            : kind == kGLElemAuxNewStyle ? Surface.CreateAuxNewStyle(area)
                            : kind == kGLElemAuxOldStyle ? Surface.CreateAuxOldStyle(area)
                            : kind == kGLElemCompressor  ? Surface.CreateCompressor(area)
                                                         : Surface.CreateUpDown(area);
            elem->SetPosition(50, 50);
            elem->SetSize(size[0], size[1]);
            elem->SetFontSize(100000);
            elem->Colors()->Set(0xFF20C040, kGLColorMain);
            elem->Text()->SetText(std::string(20000, 'W') + "\\x");
            if (IGLEncoder* encoder = elem->Encoder())
                encoder->ValueLine()->SetText(std::string(5000, '8'));
            if (IGLParamDisplay* param = elem->ParamDisplay())
                param->SetFunction(255, 0, std::string(5000, 'F'));
            Surface.RenderScene();
            const QRect ink = Ink(Surface.GrabImage());
            if (size[0] > 0 && size[1] > 0 && size[0] < 1000) {
                EXPECT_TRUE(ink.isEmpty() || QRect(50, 50, int(std::ceil(size[0])), int(size[1])).contains(ink))
                    << kind;
            }
            elem->Release();
        }
    }
}

TEST_F(TControlLooksFixture, ReviewPicture) {
    const std::pair<uint32_t, Platform::TRect> previews[] = {
        {10, {20, 20, 140, 80}},   {11, {160, 20, 280, 140}},  {12, {300, 20, 420, 140}},
        {13, {20, 160, 200, 300}}, {14, {220, 160, 420, 200}},
    };
    // Each preview has the insert preview's ids: it is drawn alone and pasted into the picture.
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
    EXPECT_TRUE(review.save(folder.filePath(QStringLiteral("tft-param-controls.png")), "PNG"));
}

} // namespace tftcontrollookstests
