// Tests of the TFT scene painted in software: placement through the view range, paint order, alpha, texts and
// fonts, labels, buttons and pictures, the surface's reading and sizes, painting on two threads, and values out of
// range. The review picture tft-scene.png goes to screenshots/.
#include "Components/Controls/Qt/BaseControl/VAQBaseControlRenderGL.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Components/VAQPXControls/Qt/tests/TFTLookTestSupport.h"
#include "Shared/Services/VAQApp.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PictureSamples.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace tftscenesurfacetests {

using namespace Vaqpxgl;

constexpr uint32_t kGrey = 0xFF808080;

// A 1000 x 1000 surface showing page units 0 to 500, with the page's background.
struct TSceneFixture : ::testing::Test {
    TSceneFixture() {
        Surface.SetSize(1000, 1000);
        Surface.SetViewRange(0, 500, 0, 500);
        Background = Rect(nullptr, 0, 0, 500, 500, kGrey);
    }
    IGLElem* Rect(IGLElem* parent, float x, float y, float w, float h, uint32_t colour, float z = 0) {
        IGLElem* elem = Surface.CreateRectangle(parent);
        elem->SetPosition(x, y);
        elem->SetSize(w, h);
        elem->SetZ(z);
        elem->Colors()->Set(colour, kGLColorMain);
        return elem;
    }
    IGLElem* Text(float x, float y, float w, float h, const char* text, int32_t points = 9, int32_t align = 0) {
        IGLElem* elem = Surface.CreateText(Background);
        elem->SetPosition(x, y);
        elem->SetSize(w, h);
        elem->SetAlignment(align);
        elem->SetFontSize(points);
        elem->Colors()->Set(0xFF000000, kGLColorSecond);
        elem->Text()->SetText(text);
        return elem;
    }
    QImage Paint() {
        Surface.RenderScene();
        return Surface.GrabImage();
    }
    // The bounding box of pixels that differ from the background grey.
    static QRect Ink(const QImage& image) { return tftlooktest::InkBox(image, kGrey); }
    // Runs of rows that carry ink.
    static int InkBands(const QImage& image) {
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = image.pixel(x, y) != kGrey;
            bands += ink && !inBand;
            inBand = ink;
        }
        return bands;
    }

    TTFTSceneSurface Surface;
    IGLElem* Background = nullptr;
};

TEST_F(TSceneFixture, PlacementFollowsTheViewRange) {
    IGLElem* area = Rect(Background, 0, 0, 400, 400, 0xFFC0C0C0);
    IGLElem* red = Rect(area, 100, 100, 50, 50, 0xFFFF0000);
    Rect(red, 10, 10, 10, 10, 0xFF0000FF);
    const QImage image = Paint();
    EXPECT_EQ(image.pixel(950, 950), kGrey);
    EXPECT_EQ(image.pixel(10, 10), 0xFFC0C0C0);
    for (const auto& [at, inside] :
         std::vector<std::pair<int, bool>>{{199, false}, {200, true}, {299, true}, {300, false}}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(image.pixel(at, 280) == 0xFFFF0000, inside);
        EXPECT_EQ(image.pixel(280, at) == 0xFFFF0000, inside);
    }
    EXPECT_EQ(image.pixel(219, 225), 0xFFFF0000);
    EXPECT_EQ(image.pixel(220, 225), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(239, 239), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(240, 239), 0xFFFF0000);

    // An element reaching beyond the page paints only inside the surface.
    Rect(Background, -100, -100, 1000, 1000, 0xFF00FF00, 5);
    const QImage covered = Paint();
    EXPECT_EQ(covered.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(covered.pixel(999, 999), 0xFF00FF00u);
}

TEST_F(TSceneFixture, HigherZAndLaterSiblingsLieOnTopAndHiddenTreesVanish) {
    Rect(Background, 0, 0, 100, 100, 0xFFFF0000, 2);
    Rect(Background, 50, 0, 100, 100, 0xFF00FF00, 1);
    Rect(Background, 0, 200, 100, 100, 0xFFFF0000, 1);
    Rect(Background, 50, 200, 100, 100, 0xFF00FF00, 1);
    IGLElem* parent = Rect(Background, 300, 300, 50, 50, 0xFF0000FF);
    Rect(parent, -1, -1, 52, 52, 0xFFFFFF00, -1); // a ring one unit wide around its parent
    IGLElem* hidden = Rect(Background, 0, 400, 50, 50, 0xFFFF00FF);
    Rect(hidden, 10, 10, 10, 10, 0xFF00FFFF);
    hidden->SetVisible(false);
    const QImage image = Paint();
    EXPECT_EQ(image.pixel(150, 50), 0xFFFF0000u);  // higher Z over the later one
    EXPECT_EQ(image.pixel(150, 450), 0xFF00FF00u); // equal Z: the later one
    EXPECT_EQ(image.pixel(599, 650), 0xFFFFFF00u); // the ring outside the parent
    EXPECT_EQ(image.pixel(600, 650), 0xFF0000FFu); // the parent over its child
    EXPECT_EQ(image.pixel(25, 825), kGrey);
    EXPECT_EQ(image.pixel(45, 845), kGrey);
}

TEST_F(TSceneFixture, ColoursBlendWithTheirAlpha) {
    Rect(Background, 10, 10, 10, 10, 0x40FF0000);
    const QColor blended(Paint().pixel(30, 30));
    EXPECT_NEAR(blended.red(), 160, 2);
    EXPECT_NEAR(blended.green(), 96, 2);
    EXPECT_NEAR(blended.blue(), 96, 2);
}

TEST_F(TSceneFixture, TextsStayInTheirBoxesBreakAtBackslashesAndCentre) {
    IGLElem* boxed = Text(50, 50, 40, 12, "Wide text that runs past its box");
    QRect ink = Ink(Paint());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(100, 100, 80, 24).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width();

    boxed->Text()->SetText("a\\b\\c");
    boxed->SetSize(100, 100);
    EXPECT_EQ(InkBands(Paint()), 3);

    boxed->Text()->SetText("HHHH");
    boxed->SetAlignment(4);
    boxed->SetPosition(250, 250);
    ink = Ink(Paint());
    EXPECT_NEAR(ink.center().x() + 0.5, 500, 2);
    EXPECT_NEAR(ink.center().y() + 0.5, 500, 2);
    const int small = ink.height();
    boxed->SetFontSize(18);
    EXPECT_GT(Ink(Paint()).height(), small);

    boxed->Text()->SetText("\xCE\xA9\xE2\x82\xAC\xC3\xBC"); // Omega, euro, u umlaut
    EXPECT_FALSE(Ink(Paint()).isEmpty());
}

QByteArray ReadFile(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(TSceneFixture, FontsAddedAsBytesReplaceTheFallback) {
    Text(50, 50, 300, 40, "Illicit 1111", 18);
    const QImage fallback = Paint();
    const QByteArray mono = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    ASSERT_FALSE(mono.isEmpty());
    const uint32_t handle = Surface.AddFont(reinterpret_cast<const uint8_t*>(mono.data()), size_t(mono.size()));
    ASSERT_NE(handle, 0u);
    Surface.Changed();
    EXPECT_NE(Paint(), fallback);
    Surface.RemoveFont(handle);
    EXPECT_EQ(Paint(), fallback);

    std::vector<uint8_t> noise(100);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 37 + 11);
    EXPECT_EQ(Surface.AddFont(noise.data(), noise.size()), 0u);
    EXPECT_EQ(Surface.AddFont(noise.data(), 0), 0u);
    // A font file cut short: whatever Qt makes of it, nothing breaks.
    Surface.RemoveFont(Surface.AddFont(reinterpret_cast<const uint8_t*>(mono.data()), 2000));
    Surface.RemoveFont(99);
    EXPECT_TRUE(Surface.GetFonts().empty());
}

TEST_F(TSceneFixture, LabelsAndButtonsUseTheirColourRoles) {
    IGLElem* filled = Surface.CreateLabel(Background);
    filled->SetPosition(10, 10);
    filled->SetSize(100, 40);
    filled->Colors()->Set(0xFF2040C0, kGLColorMain);
    filled->ColorEnabled()->Set(true);
    IGLElem* inked = Surface.CreateLabel(Background);
    inked->SetPosition(10, 100);
    inked->SetSize(200, 40);
    inked->SetFontSize(18);
    inked->Colors()->Set(0xFFFF0000, kGLColorMain);
    inked->Colors()->Set(0xFF000000, kGLColorSecond);
    inked->ColorEnabled()->Set(true);
    inked->ColorTarget()->Set(true);
    inked->Text()->SetText("MMMM");
    IGLElem* button = Surface.CreateButton(Background);
    button->SetPosition(300, 10);
    button->SetSize(100, 50);
    button->Colors()->Set(0xFF00A000, kGLColorMain);
    button->ColorEnabled()->Set(true);
    button->Shape()->Set(5);
    const QImage image = Paint();

    EXPECT_EQ(image.pixel(120, 60), 0xFF2040C0u);
    bool redInk = false, otherInk = false;
    for (int y = 200; y < 280; ++y)
        for (int x = 20; x < 420; ++x) {
            const QColor c(image.pixel(x, y));
            redInk |= c.red() > 200 && c.green() < 60 && c.blue() < 60;
            otherInk |= image.pixel(x, y) != kGrey && !(c.red() > c.green() && c.red() > c.blue());
        }
    EXPECT_TRUE(redInk);
    EXPECT_FALSE(otherInk);                       // no fill, no ink in the second colour
    EXPECT_EQ(image.pixel(600, 20), kGrey);       // the rounded corner
    EXPECT_EQ(image.pixel(700, 21), 0xFF007000u); // the frame: the colour darkened by 30 %
    EXPECT_EQ(image.pixel(601, 70), 0xFF007000u);
    EXPECT_EQ(image.pixel(700, 70), 0xFF00A000u); // the face
}

TEST_F(TSceneFixture, PicturesStretchToTheirElement) {
    IGLElem* picture = Surface.CreatePicture(Background);
    picture->SetPosition(100, 100);
    picture->SetSize(100, 100);
    const auto png = picturesamples::EncodePng(2, 2);
    picture->Picture()->SetImage(std::make_shared<const std::vector<uint8_t>>(png));
    const QImage image = Paint();
    EXPECT_EQ(image.pixel(250, 250), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(350, 250), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(250, 350), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(350, 350), 0xFFFFFFFFu);

    // Undecodable bytes: nothing painted, the page still is, and one log line for the content.
    vaqtest::TLogCapture log(0x402);
    const auto bad = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    picture->Picture()->SetImage(bad);
    IGLElem* second = Surface.CreatePicture(Background);
    second->Picture()->SetImage(std::make_shared<const std::vector<uint8_t>>(*bad));
    Rect(Background, 0, 0, 10, 10, 0xFF00FF00);
    const QImage without = Paint();
    EXPECT_EQ(without.pixel(250, 250), kGrey);
    EXPECT_EQ(without.pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(log.With(u"TFT picture of 3 bytes not shown").size(), 1u);
}

TEST_F(TSceneFixture, TheSurfaceHandsRowsBottomUpAndPaintsOnlyChanges) {
    Rect(Background, 0, 0, 1, 1, 0xFFFF0000);
    EXPECT_TRUE(Surface.RenderScene());
    EXPECT_FALSE(Surface.RenderScene());
    EXPECT_EQ(Surface.GetPaintCount(), 1u);
    std::vector<uint32_t> pixels(1000 * 1000, 0x12345678);
    uint32_t value = 7;
    EXPECT_EQ(Surface.ReadPixels(nullptr, &value), 0u);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(pixels[0], 0x12345678u);
    EXPECT_EQ(Surface.ReadPixels(pixels.data(), nullptr), 0u);
    EXPECT_EQ(pixels[999u * 1000], 0xFFFF0000u); // page (0, 0) in the last row
    EXPECT_EQ(pixels[0], kGrey);
    // Read top down, the rows come in the other order, each the same.
    std::vector<uint32_t> topDown(1000 * 1000, 0x12345678);
    EXPECT_EQ(Surface.ReadPixelsTopDown(topDown.data(), &value), 0u);
    for (size_t row = 0; row < 1000; ++row)
        ASSERT_TRUE(std::equal(topDown.begin() + row * 1000, topDown.begin() + (row + 1) * 1000,
                               pixels.begin() + (999 - row) * 1000))
            << "row " << row;

    // The same scene twice gives the same bytes.
    TTFTSceneSurface other;
    other.SetSize(1000, 1000);
    other.SetViewRange(0, 500, 0, 500);
    IGLElem* otherBackground = other.CreateRectangle(nullptr);
    otherBackground->SetSize(500, 500);
    otherBackground->Colors()->Set(kGrey, kGLColorMain);
    IGLElem* dot = other.CreateRectangle(otherBackground);
    dot->SetSize(1, 1);
    dot->Colors()->Set(0xFFFF0000, kGLColorMain);
    other.RenderScene();
    EXPECT_EQ(other.GrabImage(), Surface.GrabImage());

    // Sizes out of range keep the size; a new size paints again.
    for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{
             {-1, 10}, {10, -1}, {TTFTSceneSurface::kMaxSide + 1, 1}, {8000, 8000}}) {
        Surface.SetSize(w, h);
        EXPECT_EQ(Surface.GetWidth(), 1000);
        EXPECT_EQ(Surface.GetHeight(), 1000);
    }
    Surface.SetSize(0, 0);
    EXPECT_FALSE(Surface.RenderScene());
    EXPECT_EQ(Surface.ReadPixels(pixels.data(), nullptr), 0u);
    Surface.SetSize(TTFTSceneSurface::kMaxSide, int32_t(TTFTSceneSurface::kMaxPixels / TTFTSceneSurface::kMaxSide));
    EXPECT_EQ(Surface.GetWidth(), TTFTSceneSurface::kMaxSide);
    Surface.SetSize(10, 10);
    EXPECT_TRUE(Surface.RenderScene());
    EXPECT_EQ(Surface.GetPaintCount(), 2u);
}

// A scene of its own on a surface of its own.
QImage PaintAlone(uint32_t colour, int rounds) {
    TTFTSceneSurface surface;
    surface.SetSize(300, 300);
    surface.SetViewRange(0, 100, 0, 100);
    IGLElem* background = surface.CreateRectangle(nullptr);
    background->SetSize(100, 100);
    background->Colors()->Set(colour, kGLColorMain);
    IGLElem* text = surface.CreateText(background);
    text->SetPosition(10, 10);
    text->SetSize(80, 30);
    text->SetFontSize(12);
    text->Colors()->Set(0xFF000000, kGLColorSecond);
    text->Text()->SetText("Thread");
    for (int i = 0; i < rounds; ++i) {
        background->SetZ(float(i % 2));
        surface.RenderScene();
    }
    return surface.GrabImage();
}

TEST(TFTSceneThreads, TwoSurfacesPaintOnTwoThreadsAsAlone) {
    const QImage first = PaintAlone(0xFF336699, 1), second = PaintAlone(0xFF996633, 1);
    QImage onFirst, onSecond;
    std::thread a([&] { onFirst = PaintAlone(0xFF336699, 20); });
    std::thread b([&] { onSecond = PaintAlone(0xFF996633, 20); });
    a.join();
    b.join();
    EXPECT_EQ(onFirst, first);
    EXPECT_EQ(onSecond, second);
}

TEST(TFTSceneThreads, ReadingWhilePaintingSeesWholeFrames) {
    TTFTSceneSurface surface;
    surface.SetSize(64, 64);
    surface.SetViewRange(0, 64, 0, 64);
    IGLElem* background = surface.CreateRectangle(nullptr);
    background->SetSize(64, 64);
    std::atomic<bool> done{false};
    bool torn = false;
    std::thread reader([&] {
        std::vector<uint32_t> pixels(64 * 64);
        while (!done.load()) {
            surface.ReadPixels(pixels.data(), nullptr);
            for (uint32_t p : pixels)
                torn |= p != pixels[0];
        }
    });
    for (int i = 0; i < 200; ++i) {
        background->Colors()->Set(i % 2 ? 0xFFFF0000 : 0xFF0000FF, kGLColorMain);
        surface.RenderScene();
    }
    done = true;
    reader.join();
    EXPECT_FALSE(torn);
}

TEST_F(TSceneFixture, OutOfRangeValuesPaintNothingWrong) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float v : {nan, inf, -inf, 1e30f, -1e30f}) {
        Rect(Background, v, 10, 10, 10, 0xFFFF0000);
        Rect(Background, 10, 10, v, v, 0xFFFF0000);
        IGLElem* text = Text(10, 10, 50, 50, "x", 9, 4);
        text->SetPosition(v, v);
    }
    Rect(Background, 10, 10, -5, 10, 0xFFFF0000);
    Rect(Background, 10, 10, 0, 0, 0xFFFF0000);
    for (int i = 0; i < 20000; ++i)
        Rect(Background, float(i % 400), float(i % 300), 10, 10, 0xFF000000u | uint32_t(i));
    Text(0, 0, 500, 20, std::string(64 * 1024, 'W').c_str());
    std::string lines;
    for (int i = 0; i < 5000; ++i)
        lines += "line\\";
    Text(0, 0, 500, 500, lines.c_str());
    for (int32_t points : {0, -3, 10000})
        Text(0, 0, 500, 500, "Size", points);
    Text(0, 0, 100, 100, "\xFF\xC3(");
    EXPECT_TRUE(Surface.RenderScene());
    const QImage image = Surface.GrabImage();
    EXPECT_EQ(image.width(), 1000);
}

TEST_F(TSceneFixture, ReviewPicture) {
    IGLElem* area = Rect(Background, 20, 20, 460, 460, 0xFFD0D0D0);
    IGLElem* outer = Rect(area, 20, 20, 200, 120, 0xFF3060A0);
    Rect(outer, 20, 20, 80, 40, 0xFFE0E040);
    Rect(area, 120, 80, 200, 100, 0x80FF0000, 1);
    IGLElem* label = Surface.CreateLabel(area);
    label->SetPosition(20, 200);
    label->SetSize(160, 40);
    label->SetFontSize(12);
    label->Colors()->Set(0xFF2070D0, kGLColorMain);
    label->Colors()->Set(0xFFFFFFFF, kGLColorSecond);
    label->ColorEnabled()->Set(true);
    label->Text()->SetText("Label\\two lines");
    IGLElem* button = Surface.CreateButton(area);
    button->SetPosition(220, 200);
    button->SetSize(160, 40);
    button->SetFontSize(12);
    button->Colors()->Set(0xFF20A040, kGLColorMain);
    button->Colors()->Set(0xFF000000, kGLColorSecond);
    button->ColorEnabled()->Set(true);
    button->Shape()->Set(6);
    button->Text()->SetText("Button");
    Text(20, 260, 200, 30, "Sans: Illicit 0O", 12);
    IGLElem* picture = Surface.CreatePicture(area);
    picture->SetPosition(300, 300);
    picture->SetSize(120, 120);
    picture->Picture()->SetImage(std::make_shared<const std::vector<uint8_t>>(picturesamples::EncodePng(8, 8)));
    Surface.RenderScene();
    const QImage sans = Surface.GrabImage();
    const QByteArray mono = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    Surface.AddFont(reinterpret_cast<const uint8_t*>(mono.data()), size_t(mono.size()));
    Text(20, 300, 250, 30, "Mono: Illicit 0O", 12);
    QImage review = Paint();
    {
        // The first text in the fallback font, pasted from the painting before the font was added.
        QPainter painter(&review);
        painter.drawImage(QRect(0, 520, 600, 60), sans, QRect(0, 520, 600, 60));
    }
    QDir folder(qttest::ScreenshotFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(review.save(folder.filePath(QStringLiteral("tft-scene.png")), "PNG"));
}

// ---- the OpenGL service and the render base ----

// An application object that knows only the OpenGL service.
class TGLServiceApp : public Vaqapp::IVAQApp {
public:
    explicit TGLServiceApp(Vaqsvc_ogl::TVAQServiceOpenGL* service) : service_(service) {}
    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const Bo_ns::TVAQClassID* id, bool start) override {
        if (!Bo_ns::IsSameClassID(*id, Vaqsvc_ogl::IVAQServiceOpenGL::ServiceID))
            return nullptr;
        if (users_++ == 0 && start)
            service_->Init(this, id);
        return service_;
    }
    bool ReleaseService(Vaqapp::IVAQAppService*, const Bo_ns::TVAQClassID* id) override {
        if (--users_ == 0)
            service_->Shutdown(this, id);
        return true;
    }
    HWND GetHandle() override { return 0; }
    LRESULT ProcessMessage() override { return 0; }
    bool SetMessageDispatching(uint32_t, HWND, bool, bool) override { return false; }
    ::IVAQEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::TObjectTagManager* GetObjectTagManager() override { return nullptr; }
    long double GetDisplayScale() override { return 1.0L; }
    uint32_t GetVersion() override { return 0; }
    UnicodeString GetLockFileName() override { return UnicodeString(); }
    bool SetVAQMode(uint32_t) override { return false; }
    uint32_t GetVAQMode() override { return 0; }
    bool SetVersionProvider(Vaqapp::TVAQVersionProvider) override { return false; }
    int32_t GetCreateParam() override { return 0; }

private:
    Vaqsvc_ogl::TVAQServiceOpenGL* service_;
    int users_ = 0;
};

// A control of 100 x 50 pixels whose frame is a page of 200 x 100 units with one red rectangle.
class TSceneControl : public Basecontrol::IVAQBaseControl {
public:
    UnicodeString GetName() override { return u"TFTCTRL"; }
    Basecontrol::IVAQBaseControlRender* CreateRenderer() override { return nullptr; }
    bool FreeRenderer(Basecontrol::IVAQBaseControlRender*& r) override {
        r = nullptr;
        return true;
    }
    Basecontrol::IVAQBaseControlRender* GetRenderer() override { return nullptr; }
    void RendererInit(bool, Basecontrol::IVAQBaseControlRender*) override {}
    void DoRepaint() override {}
    void Render(Basecontrol::IVAQBaseControlRender* r) override {
        auto* surface =
            dynamic_cast<TTFTSceneSurface*>(static_cast<Basecontrol::TVAQBaseControlRenderGL*>(r)->GetGLTarget());
        if (!surface)
            return;
        Surface = surface;
        surface->SetViewRange(0, 200, 0, 100);
        IGLElem* background = surface->CreateRectangle(nullptr);
        background->SetSize(200, 100);
        background->Colors()->Set(0xFF000000, kGLColorMain);
        IGLElem* red = surface->CreateRectangle(background);
        red->SetPosition(100, 50);
        red->SetSize(20, 20);
        red->Colors()->Set(0xFFFF0000, kGLColorMain);
        surface->RenderScene();
    }
    void BeforeRender() override {}
    void RenderFinished() override {}
    void GetControlSize(int32_t& w, int32_t& h) override {
        w = 100;
        h = 50;
    }
    void SetControlSize(int32_t, int32_t) override {}

    TTFTSceneSurface* Surface = nullptr;
};

TEST(TFTSceneService, TheServiceHandsOutSceneSurfacesThatReachTheLayer) {
    vaqtest::TLogCapture log(0x404);
    const Vaqsvc_ogl::TTFTRendererProvider* previous = Vaqsvc_ogl::SetTFTRendererProvider(&SceneTFTRendererProvider());
    {
        Vaqsvc_ogl::TVAQServiceOpenGL service(nullptr);
        TGLServiceApp app(&service);
        TSceneControl control;
        Basecontrol::TVAQBaseControlRenderGL renderer(&control, false, &app);
        renderer.Init();
        ASSERT_NE(dynamic_cast<TTFTSceneSurface*>(renderer.GetGLTarget()), nullptr);
        EXPECT_EQ(log.With(u"OpenGL Renderer: Software").size(), 1u);
        renderer.SetRenderEvent();
        ASSERT_NE(control.Surface, nullptr);
        Platform::TBitmap shown;
        renderer.Show(
            [&](const Platform::TBitmap& layer, const Platform::TRect&) {
                shown.SetSize(layer.Width(), layer.Height());
                shown.Canvas().Draw(0, 0, layer);
            },
            nullptr);
        ASSERT_EQ(shown.Width(), 100);
        ASSERT_EQ(shown.Height(), 50);
        EXPECT_EQ(shown.Pixel(50, 25), 0xFFFF0000u); // page (100, 50) at half scale
        EXPECT_EQ(shown.Pixel(59, 34), 0xFFFF0000u);
        EXPECT_EQ(shown.Pixel(49, 25), 0xFF000000u);
        EXPECT_EQ(shown.Pixel(60, 35), 0xFF000000u);
        renderer.Done();
    }
    Vaqsvc_ogl::SetTFTRendererProvider(previous);
}

} // namespace tftscenesurfacetests
