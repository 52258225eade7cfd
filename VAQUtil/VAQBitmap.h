// The off-screen bitmap with its own memory context (TVAQBitmap behind IVAQBitmap).
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Vaqpaint_ns {

class IVAQBitmap {
public:
    // The image, null before the first SetSize.
    virtual Platform::TBitmap* GetBitmap() = 0;
    virtual void FreeImage() = 0;
    virtual void SetSize(int32_t width, int32_t height) = 0;
    // Copies the whole image unscaled to (x, y) of the destination, clipped to its own rectangle.
    virtual void DrawTo_2(Platform::TCanvas* destination, int32_t x, int32_t y) = 0;
    // Stretches the image into the rectangle (x, y, x + width, y + height); a null canvas draws
    // nothing.
    virtual void DrawTo(Platform::TCanvas* canvas, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetName(const char16_t* name) = 0;
    virtual ~IVAQBitmap() = default;
};

// Empty after construction; the first SetSize creates the image and the memory context,
// FreeImage (or SetSize to 0 × 0) drops both. Used from the thread that draws.
class TVAQBitmap : public IVAQBitmap {
public:
    TVAQBitmap();
    ~TVAQBitmap() override;
    TVAQBitmap(const TVAQBitmap&) = delete;
    TVAQBitmap& operator=(const TVAQBitmap&) = delete;

    Platform::TBitmap* GetBitmap() override { return bitmap_.get(); }
    void FreeImage() override;
    void SetSize(int32_t width, int32_t height) override;
    void DrawTo_2(Platform::TCanvas* destination, int32_t x, int32_t y) override;
    void DrawTo(Platform::TCanvas* canvas, int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetName(const char16_t* name) override;
    virtual void FreeIfAllocated();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const UnicodeString& Name() const { return name_; }
    // The memory context the image is selected into while it is copied; null while empty.
    Platform::TCanvas* MemoryContext() const { return memoryContext_.get(); }
    // How many change notices the image has sent; never reset.
    uint32_t ChangeCount() const { return changeCount_.load(); }

private:
    void InitImage();
    void Handle_OnBitmapChanged();

    std::unique_ptr<Platform::TBitmap> bitmap_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::unique_ptr<Platform::TCanvas> memoryContext_;
    UnicodeString name_;
    std::atomic<uint32_t> changeCount_{0};
};

} // namespace Vaqpaint_ns
