// The software TFT surface: a bitmap in memory read out bottom-up, and its renderer provider.
#include "Components/Controls/Qt/BaseControl/VAQSoftwareTFTSurface.h"

#include <cstring>
#include <stdexcept>

namespace Basecontrol {

namespace {

void SoftwareSetCompilerPath(const char16_t*) {}

Vaqsvc_ogl::ITFTOffscreenSurface* SoftwareCreate(uint32_t, uint32_t, uint32_t) {
    return new TVAQSoftwareTFTSurface();
}

int32_t SoftwareDestroy(Vaqsvc_ogl::ITFTOffscreenSurface* surface) {
    delete static_cast<TVAQSoftwareTFTSurface*>(surface);
    return 1;
}

const Vaqsvc_ogl::TTFTRendererProvider kSoftwareProvider{&SoftwareSetCompilerPath, &SoftwareCreate, &SoftwareDestroy};

} // namespace

void TVAQSoftwareTFTSurface::SetSize(int32_t width, int32_t height) {
    try {
        FBitmap.SetSize(width, height);
    } catch (const std::invalid_argument&) {
        // Out of range: the surface keeps its size, which the renderer then sees as not matching.
    }
}

uint32_t TVAQSoftwareTFTSurface::ReadPixels(void* pixels, uint32_t* value) {
    return CopyRows(pixels, value, true);
}

uint32_t TVAQSoftwareTFTSurface::ReadPixelsTopDown(void* pixels, uint32_t* value) {
    return CopyRows(pixels, value, false);
}

uint32_t TVAQSoftwareTFTSurface::CopyRows(void* pixels, uint32_t* value, bool bottomUp) {
    if (value)
        *value = 0;
    if (!pixels)
        return 0;
    const int32_t w = FBitmap.Width(), h = FBitmap.Height();
    auto* out = static_cast<uint8_t*>(pixels);
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(out + static_cast<size_t>(row) * w * 4, FBitmap.ScanLine(bottomUp ? h - 1 - row : row),
                    static_cast<size_t>(w) * 4);
    return 0;
}

const Vaqsvc_ogl::TTFTRendererProvider& SoftwareTFTRendererProvider() {
    return kSoftwareProvider;
}

} // namespace Basecontrol
