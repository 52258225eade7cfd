// The TFT graphics service: IVAQServiceOpenGL and TVAQServiceOpenGL, which hand out the window functions of the TFT
// renderer that a later part of the program installs.
#pragma once

#include "Shared/Services/VAQAppService.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Vaqapp {
class IVAQApp;
}

namespace Vaqsvc_ogl {

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// An off-screen surface of the TFT renderer: what the drawn controls' OpenGL renderer asks of it.
class ITFTOffscreenSurface {
public:
    virtual void SetSize(int32_t width, int32_t height) = 0;
    // Copies the surface into pixels: 32-bit pixels, rows bottom-up, GetWidth × GetHeight of them.
    // Null pixels only asks whether a copy would succeed. 0 on success; value receives a detail
    // of the state (may be null).
    virtual uint32_t ReadPixels(void* pixels, uint32_t* value) = 0;
    // The same copy with the rows top down, as a layer holds them. This form reads bottom-up and turns the rows
    // over; a surface that keeps its rows top down copies them straight.
    virtual uint32_t ReadPixelsTopDown(void* pixels, uint32_t* value) {
        const uint32_t state = ReadPixels(pixels, value);
        if (state != 0 || !pixels)
            return state;
        const int32_t w = GetWidth(), h = GetHeight();
        if (w <= 0 || h <= 0)
            return state;
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        auto* rows = static_cast<uint8_t*>(pixels);
        for (int32_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(rows + top * rowBytes, rows + (top + 1) * rowBytes, rows + bottom * rowBytes);
        return state;
    }
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    // The name of the rendering engine (narrow text that lives as long as the surface).
    virtual const char* GetRendererName() = 0;

protected:
    ~ITFTOffscreenSurface() = default;
};

// The renderer of the consoles' TFT pages: where its shader compiler lies, and its off-screen
// surfaces. Nothing is loaded from a file: the renderer installs these functions.
struct TTFTRendererProvider {
    using TSetCompilerPath = void (*)(const char16_t* path);
    // Flag value 4 asks for software rendering. Null on failure.
    using TCreateOffScreen = ITFTOffscreenSurface* (*)(uint32_t a, uint32_t b, uint32_t flags);
    using TDestroyWindow = int32_t (*)(ITFTOffscreenSurface* window);

    TSetCompilerPath SetCompilerPath = nullptr;
    TCreateOffScreen CreateOffScreen = nullptr;
    TDestroyWindow DestroyWindow = nullptr;
};

// Installs the renderer (null: none); the service takes it at its next start. The provider must
// outlive its use. Answers the provider set before.
const TTFTRendererProvider* SetTFTRendererProvider(const TTFTRendererProvider* provider) noexcept;

// Option bit: software rendering.
constexpr uint32_t kTFTOptionSoftware = 0x1;
// The flags CreateOffScreen gets for software rendering.
constexpr uint32_t kTFTFlagSoftware = 0x4;

// Registered as "VAQSvcOpenGL"; on demand.
class IVAQServiceOpenGL {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{0A2F7929-789D-4D2E-84C8-88203A995291}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    static IVAQAppService* Create(IVAQApp* app);
    static bool Delete(IVAQAppService* service);

    virtual IVAQAppService* GetAppService() = 0;
    // An off-screen surface of the renderer, null without one.
    virtual ITFTOffscreenSurface* CreateTFTOffscreen(uint32_t a, uint32_t b) = 0;
    // The renderer's result; 0 (nothing called) without renderer.
    virtual int32_t DestroyTFTWindow(ITFTOffscreenSurface* window) = 0;
    virtual uint32_t GetOptions(const uint32_t& mask) = 0;
    // Clears the mask's bits, then sets the value's bits (also those outside the mask); true when
    // the options changed.
    virtual bool SetOptions(const uint32_t& mask, uint32_t value) = 0;

protected:
    ~IVAQServiceOpenGL() = default;
};

class TVAQServiceOpenGL : public Vaqapp::TVAQAppServiceBase, public IVAQServiceOpenGL {
public:
    explicit TVAQServiceOpenGL(IVAQApp* app);
    ~TVAQServiceOpenGL() override;

    // Takes the installed renderer; true only when it offers all three functions. Without a
    // renderer it answers false and writes nothing.
    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    // Lets go of the renderer; the options stay.
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;

    IVAQAppService* GetAppService() override { return this; }
    ITFTOffscreenSurface* CreateTFTOffscreen(uint32_t a, uint32_t b) override;
    int32_t DestroyTFTWindow(ITFTOffscreenSurface* window) override;
    uint32_t GetOptions(const uint32_t& mask) override { return options_.load() & mask; }
    bool SetOptions(const uint32_t& mask, uint32_t value) override;

private:
    std::atomic<TTFTRendererProvider::TSetCompilerPath> setCompilerPath_{nullptr};
    std::atomic<TTFTRendererProvider::TCreateOffScreen> createOffScreen_{nullptr};
    std::atomic<TTFTRendererProvider::TDestroyWindow> destroyWindow_{nullptr};
    std::atomic<uint32_t> options_{0};
};

} // namespace Vaqsvc_ogl
