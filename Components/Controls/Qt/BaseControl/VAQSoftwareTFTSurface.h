// The software off-screen TFT surface (TVAQSoftwareTFTSurface) and the renderer provider that hands it out.
#pragma once

#include "Platform/Graphics.h"
#include "Shared/Services/VAQServiceOpenGL.h"

namespace Basecontrol {

// An off-screen surface in memory, named "Software": the TFT drawers draw into its bitmap (rows
// top down); ReadPixels hands the pixels out bottom-up, as the surface contract says.
class TVAQSoftwareTFTSurface : public Vaqsvc_ogl::ITFTOffscreenSurface {
public:
    virtual ~TVAQSoftwareTFTSurface() = default;
    // A size out of range leaves the surface as it was.
    void SetSize(int32_t width, int32_t height) override;
    uint32_t ReadPixels(void* pixels, uint32_t* value) override;
    uint32_t ReadPixelsTopDown(void* pixels, uint32_t* value) override;
    int32_t GetWidth() override { return FBitmap.Width(); }
    int32_t GetHeight() override { return FBitmap.Height(); }
    const char* GetRendererName() override { return "Software"; }

    Platform::TBitmap& Bitmap() { return FBitmap; }

private:
    // The bitmap's rows into pixels, the last row first when bottomUp.
    uint32_t CopyRows(void* pixels, uint32_t* value, bool bottomUp);
    Platform::TBitmap FBitmap;
};

// The provider of software surfaces, which the window layer's start installs unless a renderer is
// installed already.
const Vaqsvc_ogl::TTFTRendererProvider& SoftwareTFTRendererProvider();

} // namespace Basecontrol
