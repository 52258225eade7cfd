// The TFT graphics service: taking the installed renderer, off-screen windows with the rendering option, and the
// options.
#include "Shared/Services/VAQServiceOpenGL.h"

#include "VAQUtil/VAQInfoFormatter.h"

namespace Vaqsvc_ogl {

namespace {

std::atomic<const TTFTRendererProvider*> rendererProvider{nullptr};

constexpr uint32_t kLogCreateOffscreen = Vaqinfo_ns::VAQ_CAT_PAINT | Vaqinfo_ns::VAQ_LVL_INFO;

// Where the shader compiler lies: nothing to load on this system, so the renderer gets no path.
constexpr char16_t kCompilerPath[] = u"";

} // namespace

const TTFTRendererProvider* SetTFTRendererProvider(const TTFTRendererProvider* provider) noexcept {
    return rendererProvider.exchange(provider);
}

IVAQAppService* IVAQServiceOpenGL::Create(IVAQApp* app) {
    return Vaqapp::CreateAppService<TVAQServiceOpenGL>(u"Could not create TVAQServiceOpenGL: %s", app);
}

bool IVAQServiceOpenGL::Delete(IVAQAppService* service) {
    return Vaqapp::DeleteAppService<TVAQServiceOpenGL>(service);
}

TVAQServiceOpenGL::TVAQServiceOpenGL(IVAQApp*) {
    SetServiceFlags(Vaqapp::VAQ_SVC_FLAG_ONDEMAND, true);
}

TVAQServiceOpenGL::~TVAQServiceOpenGL() = default;

bool TVAQServiceOpenGL::Init(IVAQApp*, const TVAQClassID*) {
    const TTFTRendererProvider* provider = rendererProvider.load();
    if (provider == nullptr)
        return false;
    setCompilerPath_.store(provider->SetCompilerPath);
    if (provider->SetCompilerPath)
        provider->SetCompilerPath(kCompilerPath);
    createOffScreen_.store(provider->CreateOffScreen);
    destroyWindow_.store(provider->DestroyWindow);
    AddServiceID(GetServiceID());
    return provider->SetCompilerPath && provider->CreateOffScreen && provider->DestroyWindow;
}

bool TVAQServiceOpenGL::Shutdown(IVAQApp*, const TVAQClassID*) {
    setCompilerPath_.store(nullptr);
    createOffScreen_.store(nullptr);
    destroyWindow_.store(nullptr);
    return true;
}

ITFTOffscreenSurface* TVAQServiceOpenGL::CreateTFTOffscreen(uint32_t a, uint32_t b) {
    const TTFTRendererProvider::TCreateOffScreen create = createOffScreen_.load();
    if (create == nullptr)
        return nullptr;
    const uint32_t flags = (options_.load() & kTFTOptionSoftware) ? kTFTFlagSoftware : 0;
    Vaqinfo_ns::InfoFormatter().Print(kLogCreateOffscreen, u"CreateTFTOffscreen Flags(0x%08x)", flags);
    return create(a, b, flags);
}

int32_t TVAQServiceOpenGL::DestroyTFTWindow(ITFTOffscreenSurface* window) {
    const TTFTRendererProvider::TDestroyWindow destroy = destroyWindow_.load();
    return destroy ? destroy(window) : 0;
}

bool TVAQServiceOpenGL::SetOptions(const uint32_t& mask, uint32_t value) {
    uint32_t old = options_.load();
    uint32_t next;
    do {
        next = (old & ~mask) | value;
    } while (!options_.compare_exchange_weak(old, next));
    return next != old;
}

} // namespace Vaqsvc_ogl
