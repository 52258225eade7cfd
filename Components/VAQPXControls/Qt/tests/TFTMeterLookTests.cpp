// Pixel tests of labels, buttons and the four level meters as the drawers set them up and the software scene paints
// them at zoom 1: ink only inside the element's box, and the meter's three colours inside it. The review picture
// tft-meters.png goes to screenshots/.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace tftmeterlooktests {

using namespace Vaqpxgl;

constexpr uint32_t kArea = 0xFF203040; // palette 16, the page's colour

// The owner as the drawer reads it: OpenGL with the surface as TFT renderer, nothing selected.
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

// The type drawn alone, without a control, on a 500 x 500 page at zoom 1.
QImage PaintAlone(uint32_t type, const Platform::TRect& box) {
    TTFTSceneSurface surface;
    surface.SetSize(500, 500);
    surface.SetViewRange(0, 500, 0, 500);
    TOwner owner(&surface);
    TTFTControlGLDrawer drawer(&owner, nullptr);
    drawer.EnterPaletteCodes({{1, 0xFF00C000},
                              {16, kArea},
                              {17, 0xFFFFFFFF},
                              {24, 0xFFE0A000},
                              {27, 0xFFFF0000},
                              {33, 0xFF00FF00},
                              {34, 0xFFFF0000},
                              {35, 0xFF00A0FF},
                              {36, 0xFFFFFF00}});
    drawer.DrawControl(box, type, nullptr, 0);
    surface.RenderScene();
    return surface.GrabImage();
}

TEST(TFTMeterLooks, EachKindInksOnlyItsBoxAndShowsItsColours) {
    const Platform::TRect box{100, 100, 220, 300};
    const QRect inside(100, 100, 120, 200);
    struct TCase {
        uint32_t Type;
        std::vector<uint32_t> Colours; // present inside the box
    } cases[] = {{1, {0xFFE0A000}},
                 {2, {}},
                 {4, {0xFFFFFFFF, 0xFF00FF00, 0xFFFF0000}},
                 {23, {0xFFFFFFFF, 0xFF00FF00, 0xFFFF0000}},
                 {22, {0xFFFFFFFF, 0xFF00A0FF, 0xFFFFFF00}},
                 {29, {0xFFFFFFFF, 0xFFE0A000, 0xFFFF0000}}};
    QImage review(6 * 130, 220, QImage::Format_ARGB32);
    review.fill(kArea);
    QPainter reviewPainter(&review);
    int column = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        const QImage image = PaintAlone(c.Type, box);
        ASSERT_EQ(image.width(), 500);
        int ink = 0, outside = 0;
        std::vector<bool> found(c.Colours.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const uint32_t pixel = image.pixel(x, y);
                if (pixel == kArea)
                    continue;
                if (!inside.contains(x, y)) {
                    ++outside;
                    continue;
                }
                ++ink;
                for (size_t n = 0; n < c.Colours.size(); ++n)
                    found[n] = found[n] || pixel == c.Colours[n];
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(ink, 200);
        for (size_t n = 0; n < c.Colours.size(); ++n)
            EXPECT_TRUE(found[n]) << std::hex << c.Colours[n];
        reviewPainter.drawImage(QPoint(5 + 130 * column++, 10), image, inside.adjusted(-5, -5, 5, 5));
    }
    reviewPainter.end();
    QDir folder(qttest::ScreenshotFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(review.save(folder.filePath(QStringLiteral("tft-meters.png")), "PNG"));
}

} // namespace tftmeterlooktests
