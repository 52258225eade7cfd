// The off-screen bitmap: creation on first use, sizing, freeing, and drawing onto a canvas.
#include "VAQUtil/VAQBitmap.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace Vaqpaint_ns {

using Vaqinfo_ns::InfoFormatter;

namespace {

// The rectangle (x, y, x + width, y + height), its far edges kept inside the 32-bit range.
Platform::TRect RectAt(int32_t x, int32_t y, int32_t width, int32_t height) {
    auto edge = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Platform::TRect{x, y, edge(int64_t(x) + width), edge(int64_t(y) + height)};
}

} // namespace

TVAQBitmap::TVAQBitmap()
    : name_(Platform::Format(u"VAQBitmap_%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)))) {}

TVAQBitmap::~TVAQBitmap() {
    FreeImage();
}

void TVAQBitmap::InitImage() {
    bitmap_ = std::make_unique<Platform::TBitmap>();
    bitmap_->OnChange = [this] { Handle_OnBitmapChanged(); };
    bitmap_->SetSize(width_, height_);
    // The memory context; in memory there is no screen context to be compatible with.
    memoryContext_ = std::make_unique<Platform::TCanvas>();
}

void TVAQBitmap::SetSize(int32_t width, int32_t height) {
    if (!bitmap_)
        InitImage();
    if (width == width_ && height == height_)
        return;
    if (width == 0 && height == 0) {
        FreeImage();
        return;
    }
    // The bitmap refuses a bad size before the stored one changes.
    bitmap_->SetSize(width, height);
    width_ = width;
    height_ = height;
}

void TVAQBitmap::FreeImage() {
    width_ = 0;
    height_ = 0;
    bitmap_.reset();
    memoryContext_.reset();
}

void TVAQBitmap::FreeIfAllocated() {
    if (bitmap_)
        FreeImage();
}

void TVAQBitmap::DrawTo_2(Platform::TCanvas* destination, int32_t x, int32_t y) {
    if (!bitmap_)
        return;
    // The memory context exists whenever the image does.
    Platform::TBitmap* previous = memoryContext_->SelectBitmap(bitmap_.get());
    const Platform::TRect target = RectAt(x, y, width_, height_);
    const int error = destination ? (destination->SetClipRect(target),
                                     destination->BitBlt(x, y, width_, height_, *memoryContext_, 0, 0))
                                  : EBADF;
    if (error)
        InfoFormatter().PrintWin32Error(0x402, Platform::Format(u"::Paint: BitBlt failed! DestDC(%p)", destination),
                                        static_cast<uint32_t>(error));
    // The destination ends without a clip region, whatever it had before.
    if (destination)
        destination->RemoveClip();
    memoryContext_->SelectBitmap(previous);
}

void TVAQBitmap::DrawTo(Platform::TCanvas* canvas, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!canvas || !bitmap_)
        return;
    Platform::TCanvasLock own(bitmap_->Canvas());
    Platform::TCanvasLock destination(*canvas);
    canvas->StretchDraw(RectAt(x, y, width, height), *bitmap_);
}

void TVAQBitmap::SetName(const char16_t* name) {
    name_ = name ? UnicodeString(name) : UnicodeString();
}

void TVAQBitmap::Handle_OnBitmapChanged() {
    if (changeCount_.fetch_add(1) + 1 > 1)
        InfoFormatter().Print(0x403,
                              u"TVAQBitmap::Handle_OnBitmapChanged(%s) -> Maybe device context of related bitmap has "
                              u"needs to be reintialized!",
                              name_);
}

} // namespace Vaqpaint_ns
