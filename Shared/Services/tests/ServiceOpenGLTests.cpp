// Tests of the TFT graphics service: options, the absent renderer, a test renderer, and options across a restart.
#include "Shared/Services/VAQServiceOpenGL.h"
#include "Shared/Services/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace serviceopengltests {

namespace {

using namespace Vaqsvc_ogl;

// What the test renderer was called with.
struct TRendererCalls {
    std::u16string compilerPath = u"<never>";
    uint32_t flags = 0xFFFFFFFF;
    int created = 0, destroyed = 0;
};
TRendererCalls calls;
// A surface that the test renderer hands out; the service only passes it on.
class TFakeSurface : public ITFTOffscreenSurface {
public:
    void SetSize(int32_t, int32_t) override {}
    uint32_t ReadPixels(void*, uint32_t*) override { return 0; }
    int32_t GetWidth() override { return 1; }
    int32_t GetHeight() override { return 1; }
    const char* GetRendererName() override { return "Fake"; }
};
TFakeSurface windowObject;

void SetPath(const char16_t* path) {
    calls.compilerPath = path;
}
ITFTOffscreenSurface* CreateWindow(uint32_t, uint32_t, uint32_t flags) {
    calls.flags = flags;
    ++calls.created;
    return &windowObject;
}
int32_t DestroyWindow(ITFTOffscreenSurface*) {
    ++calls.destroyed;
    return 1;
}

// Installs a renderer for the life of the object.
struct TRendererSwitch {
    const TTFTRendererProvider* previous;
    explicit TRendererSwitch(const TTFTRendererProvider* provider) : previous(SetTFTRendererProvider(provider)) {
        calls = TRendererCalls();
    }
    ~TRendererSwitch() { SetTFTRendererProvider(previous); }
};

TEST(ServiceOpenGLTest, OptionsSetAndClearTheirBits) {
    TVAQServiceOpenGL service(nullptr);
    EXPECT_NE(service.GetServiceFlags() & Vaqapp::VAQ_SVC_FLAG_ONDEMAND, 0u);
    const uint32_t one = 1;
    EXPECT_TRUE(service.SetOptions(one, 1));
    EXPECT_FALSE(service.SetOptions(one, 1));
    EXPECT_EQ(service.GetOptions(one), 1u);
    // Bits of the value outside the mask are set as well.
    EXPECT_TRUE(service.SetOptions(one, 0x6));
    EXPECT_EQ(service.GetOptions(0xFFFFFFFF), 0x6u);
    EXPECT_TRUE(service.SetOptions(0xFFFFFFFF, 0));
    EXPECT_EQ(service.GetOptions(0xFFFFFFFF), 0u);
}

TEST(ServiceOpenGLTest, WithoutRendererNothingIsCreatedOrLogged) {
    TRendererSwitch none(nullptr);
    svctest::TTextLogCapture log(0xFFFFFFF6, true);
    TVAQServiceOpenGL service(nullptr);
    EXPECT_FALSE(service.Init(nullptr, IVAQServiceOpenGL::GetServiceID()));
    EXPECT_EQ(service.CreateTFTOffscreen(1, 1), nullptr);
    EXPECT_EQ(service.DestroyTFTWindow(&windowObject), 0);
    EXPECT_EQ(calls.destroyed, 0);
    EXPECT_FALSE(log.Contains(u"TFT"));
    EXPECT_FALSE(log.Contains(u"Obtaining"));
}

TEST(ServiceOpenGLTest, RendererGetsTheSoftwareFlagAndTheLogShowsIt) {
    const TTFTRendererProvider full{&SetPath, &CreateWindow, &DestroyWindow};
    TRendererSwitch installed(&full);
    svctest::TTextLogCapture log(0xFFFFFFF6, true);
    TVAQServiceOpenGL service(nullptr);
    ASSERT_TRUE(service.Init(nullptr, IVAQServiceOpenGL::GetServiceID()));
    EXPECT_EQ(calls.compilerPath, u"");
    EXPECT_EQ(service.CreateTFTOffscreen(1, 1), &windowObject);
    EXPECT_EQ(calls.flags, 0u);
    service.SetOptions(kTFTOptionSoftware, 1);
    EXPECT_EQ(service.CreateTFTOffscreen(1, 1), &windowObject);
    EXPECT_EQ(calls.flags, 4u);
    EXPECT_EQ(log.Count(u"CreateTFTOffscreen Flags(0x00000004)"), 1u);
    EXPECT_EQ(log.Count(u"CreateTFTOffscreen Flags(0x00000000)"), 1u);
    EXPECT_EQ(service.DestroyTFTWindow(&windowObject), 1);
    EXPECT_EQ(calls.destroyed, 1);
    EXPECT_TRUE(service.Shutdown(nullptr, IVAQServiceOpenGL::GetServiceID()));
    EXPECT_EQ(service.CreateTFTOffscreen(1, 1), nullptr);
}

TEST(ServiceOpenGLTest, RendererWithoutCompilerSetterDoesNotStart) {
    const TTFTRendererProvider partial{nullptr, &CreateWindow, &DestroyWindow};
    TRendererSwitch installed(&partial);
    TVAQServiceOpenGL service(nullptr);
    EXPECT_FALSE(service.Init(nullptr, IVAQServiceOpenGL::GetServiceID()));
}

struct OpenGLAppTest : apptest::TAppFixture {};

TEST_F(OpenGLAppTest, OptionsSurviveARestartOnDemand) {
    const TTFTRendererProvider full{&SetPath, &CreateWindow, &DestroyWindow};
    TRendererSwitch installed(&full);
    apptest::TTestApp app(journal);
    IVAQAppService* ogl = IVAQServiceOpenGL::Create(&app);
    ASSERT_NE(ogl, nullptr);
    app.AddService({u"VAQSvcOpenGL", ogl, IVAQServiceOpenGL::GetServiceID()});
    app.StartUp();
    auto* service = dynamic_cast<IVAQServiceOpenGL*>(app.QueryService(IVAQServiceOpenGL::GetServiceID(), true));
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->SetOptions(kTFTOptionSoftware, 1));
    EXPECT_TRUE(app.ReleaseService(service->GetAppService(), IVAQServiceOpenGL::GetServiceID()));
    service = dynamic_cast<IVAQServiceOpenGL*>(app.QueryService(IVAQServiceOpenGL::GetServiceID(), true));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetOptions(kTFTOptionSoftware), 1u);
    EXPECT_NE(service->CreateTFTOffscreen(1, 1), nullptr);
    EXPECT_EQ(calls.flags, 4u);
    app.ReleaseService(service->GetAppService(), IVAQServiceOpenGL::GetServiceID());
    app.ShutDown();
    EXPECT_TRUE(IVAQServiceOpenGL::Delete(ogl));
}

} // namespace

} // namespace serviceopengltests
