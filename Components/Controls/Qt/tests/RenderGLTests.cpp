// Tests of the OpenGL renderer on the software surface: the service's use, surface sizing, reading the surface into the
// layer, failures and release.
#include "Components/Controls/Qt/BaseControl/VAQBaseControlRenderGL.h"
#include "Components/Controls/Qt/BaseControl/VAQSoftwareTFTSurface.h"
#include "Shared/Services/VAQApp.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace renderqltests {

namespace {

using namespace Basecontrol;
using Vaqsvc_ogl::ITFTOffscreenSurface;
using Vaqsvc_ogl::IVAQServiceOpenGL;
using Vaqsvc_ogl::TTFTRendererProvider;

// An application object that knows only the OpenGL service.
class TOneServiceApp : public Vaqapp::IVAQApp {
public:
    explicit TOneServiceApp(Vaqsvc_ogl::TVAQServiceOpenGL* service) : service_(service) {}
    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const Bo_ns::TVAQClassID* id, bool start) override {
        if (!service_ || !Bo_ns::IsSameClassID(*id, IVAQServiceOpenGL::ServiceID))
            return nullptr;
        ++queries;
        askedToStart = start;
        if (users++ == 0 && start)
            service_->Init(this, id);
        return service_;
    }
    bool ReleaseService(Vaqapp::IVAQAppService* service, const Bo_ns::TVAQClassID* id) override {
        if (service != service_ || !Bo_ns::IsSameClassID(*id, IVAQServiceOpenGL::ServiceID))
            return false;
        ++releases;
        if (--users == 0)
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

    int queries = 0, releases = 0, users = 0;
    bool askedToStart = false;

private:
    Vaqsvc_ogl::TVAQServiceOpenGL* service_;
};

// A control of a fixed size whose frame paints the surface's top row red.
class TSurfaceControl : public IVAQBaseControl {
public:
    UnicodeString GetName() override { return u"TFTCTRL"; }
    IVAQBaseControlRender* CreateRenderer() override { return nullptr; }
    bool FreeRenderer(IVAQBaseControlRender*& r) override {
        r = nullptr;
        return true;
    }
    IVAQBaseControlRender* GetRenderer() override { return nullptr; }
    void RendererInit(bool, IVAQBaseControlRender*) override {}
    void DoRepaint() override {}
    void Render(IVAQBaseControlRender* r) override {
        ++renders;
        auto* surface = static_cast<TVAQSoftwareTFTSurface*>(static_cast<TVAQBaseControlRenderGL*>(r)->GetGLTarget());
        Platform::TBitmap& b = surface->Bitmap();
        b.Canvas().FillRect({0, 0, b.Width(), b.Height()}, 0xFF000000);
        b.Canvas().FillRect({0, 0, b.Width(), 1}, 0xFFFF0000);
    }
    void BeforeRender() override {}
    void RenderFinished() override { ++finished; }
    void GetControlSize(int32_t& w, int32_t& h) override {
        w = width;
        h = height;
    }
    void SetControlSize(int32_t, int32_t) override {}

    int32_t width = 8, height = 4;
    int renders = 0, finished = 0;
};

// A surface whose reads fail with state 3.
class TFailingSurface : public TVAQSoftwareTFTSurface {
public:
    uint32_t ReadPixels(void*, uint32_t*) override { return 3; }
    uint32_t ReadPixelsTopDown(void*, uint32_t*) override { return 3; }
};
ITFTOffscreenSurface* CreateFailing(uint32_t, uint32_t, uint32_t) {
    return new TFailingSurface();
}
int32_t DestroyFailing(ITFTOffscreenSurface* s) {
    delete static_cast<TFailingSurface*>(s);
    return 1;
}
void NoPath(const char16_t*) {}
const TTFTRendererProvider kFailingProvider{&NoPath, &CreateFailing, &DestroyFailing};

struct TProviderSwitch {
    const TTFTRendererProvider* previous;
    explicit TProviderSwitch(const TTFTRendererProvider* p) : previous(Vaqsvc_ogl::SetTFTRendererProvider(p)) {}
    ~TProviderSwitch() { Vaqsvc_ogl::SetTFTRendererProvider(previous); }
};

class RenderGLTest : public ::testing::Test {
protected:
    vaqtest::TLogCapture log{0x406};
    Vaqsvc_ogl::TVAQServiceOpenGL service{nullptr};
    TOneServiceApp app{&service};
    TSurfaceControl control;
};

TEST_F(RenderGLTest, TheSurfaceIsSizedDrawnAndReadIntoTheLayer) {
    TProviderSwitch software(&SoftwareTFTRendererProvider());
    auto r = std::make_unique<TVAQBaseControlRenderGL>(&control, false, &app);
    r->Init();
    EXPECT_EQ(app.queries, 1);
    EXPECT_TRUE(app.askedToStart);
    ASSERT_NE(r->GetGLTarget(), nullptr);
    EXPECT_EQ(log.With(u"OpenGL Renderer: Software").size(), 1u);
    r->SetRenderEvent();
    EXPECT_EQ(log.With(u"Buffer Size changed").size(), 1u);
    EXPECT_EQ(r->GetGLTarget()->GetWidth(), 8);
    EXPECT_EQ(r->GetGLTarget()->GetHeight(), 4);
    Platform::TBitmap shown;
    r->Show(
        [&](const Platform::TBitmap& layer, const Platform::TRect&) {
            shown.SetSize(layer.Width(), layer.Height());
            shown.Canvas().Draw(0, 0, layer);
        },
        nullptr);
    ASSERT_EQ(shown.Height(), 4);
    EXPECT_EQ(shown.Pixel(3, 0), 0xFFFF0000u); // the surface's top row is the control's top row
    EXPECT_EQ(shown.Pixel(3, 3), 0xFF000000u);
    r->SetRenderEvent(); // same size: no change logged
    EXPECT_EQ(log.With(u"Buffer Size changed").size(), 1u);
    r->Done();
    EXPECT_EQ(r->GetGLTarget(), nullptr);
    EXPECT_EQ(app.releases, 1);
    EXPECT_EQ(app.users, 0);
}

// A surface that only knows the bottom-up read: pixel values name their row (top row 0).
class TBottomUpSurface final : public ITFTOffscreenSurface {
public:
    void SetSize(int32_t, int32_t) override {}
    uint32_t ReadPixels(void* pixels, uint32_t* value) override {
        if (value)
            *value = 0;
        auto* out = static_cast<uint32_t*>(pixels);
        for (int32_t row = 0; out && row < 3; ++row)
            for (int32_t x = 0; x < 2; ++x)
                out[row * 2 + x] = uint32_t(2 - row) * 10 + x;
        return 0;
    }
    int32_t GetWidth() override { return 2; }
    int32_t GetHeight() override { return 3; }
    const char* GetRendererName() override { return "bottom-up"; }
};

TEST(TFTOffscreenSurface, TheTopDownReadOfABottomUpSurfaceTurnsItsRowsOver) {
    TBottomUpSurface surface;
    std::vector<uint32_t> pixels(6, 99);
    uint32_t value = 7;
    EXPECT_EQ(surface.ReadPixelsTopDown(pixels.data(), &value), 0u);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0, 1, 10, 11, 20, 21}));
    EXPECT_EQ(surface.ReadPixelsTopDown(nullptr, nullptr), 0u);
}

TEST_F(RenderGLTest, AFailedReadIsLoggedAndTheFrameStillSwapped) {
    TProviderSwitch failing(&kFailingProvider);
    TVAQBaseControlRenderGL r(&control, false, &app);
    r.Init();
    r.SetRenderEvent();
    EXPECT_EQ(log.With(u"TVAQBaseControlRenderGL::AfterPaint !!!! ERROR-State(3). Buffer-ID(0) Size(128)").size(), 1u);
    EXPECT_EQ(r.GetDrawLayer(), 1);
    EXPECT_EQ(control.finished, 1);
}

TEST_F(RenderGLTest, NoRendererNoFrame) {
    TProviderSwitch none(nullptr);
    TVAQBaseControlRenderGL r(&control, false, &app);
    r.Init();
    EXPECT_EQ(r.GetGLTarget(), nullptr);
    r.SetRenderEvent();
    EXPECT_EQ(control.renders, 0);
    EXPECT_EQ(control.finished, 0);
}

// A layer that could not be made leaves the surface unread.
TEST_F(RenderGLTest, NoLayerNoRead) {
    TProviderSwitch software(&SoftwareTFTRendererProvider());
    control.width = 0;
    TVAQBaseControlRenderGL r(&control, false, &app);
    r.Init();
    r.SetRenderEvent();
    EXPECT_EQ(control.renders, 0);
    EXPECT_EQ(control.finished, 0);
}

} // namespace

} // namespace renderqltests
