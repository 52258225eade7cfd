// The system colour table, the in-memory ARGB bitmap and the canvas that draws into it.
#include "Platform/Graphics.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// The platform's standard system colours.
constexpr std::array<uint32_t, kSysColorCount> kStandardSysColors = {
    Rgb(200, 200, 200), // scroll bar
    Rgb(0, 0, 0),       // background
    Rgb(153, 180, 209), // active caption
    Rgb(191, 205, 219), // inactive caption
    Rgb(240, 240, 240), // menu
    Rgb(255, 255, 255), // window
    Rgb(100, 100, 100), // window frame
    Rgb(0, 0, 0),       // menu text
    Rgb(0, 0, 0),       // window text
    Rgb(0, 0, 0),       // caption text
    Rgb(180, 180, 180), // active border
    Rgb(244, 247, 252), // inactive border
    Rgb(171, 171, 171), // application work space
    Rgb(0, 120, 215),   // highlight
    Rgb(255, 255, 255), // highlight text
    Rgb(240, 240, 240), // button face
    Rgb(160, 160, 160), // button shadow
    Rgb(109, 109, 109), // grey text
    Rgb(0, 0, 0),       // button text
    Rgb(0, 0, 0),       // inactive caption text
    Rgb(255, 255, 255), // button highlight
    Rgb(105, 105, 105), // 3D dark shadow
    Rgb(227, 227, 227), // 3D light
    Rgb(0, 0, 0),       // info text
    Rgb(255, 255, 225), // info background
    Rgb(0, 0, 0),       // (no colour)
    Rgb(0, 102, 204),   // hot light
    Rgb(185, 209, 234), // gradient of the active caption
    Rgb(215, 228, 242), // gradient of the inactive caption
    Rgb(0, 120, 215),   // menu highlight
    Rgb(240, 240, 240), // menu bar
};

struct TSysColorTable {
    std::array<std::atomic<uint32_t>, kSysColorCount> entries;
    TSysColorTable() {
        for (int i = 0; i < kSysColorCount; ++i)
            entries[i].store(kStandardSysColors[i]);
    }
};

TSysColorTable& SysColors() {
    static TSysColorTable table;
    return table;
}

} // namespace

uint32_t GetSysColor(int index) {
    if (index < 0 || index >= kSysColorCount)
        return 0;
    return SysColors().entries[index].load(std::memory_order_relaxed);
}

void SetSysColor(int index, uint32_t rgb) {
    if (index < 0 || index >= kSysColorCount)
        throw std::out_of_range("SetSysColor: no system colour of index " + std::to_string(index));
    SysColors().entries[index].store(rgb & 0x00FFFFFFu, std::memory_order_relaxed);
}

void ResetSysColors() {
    for (int i = 0; i < kSysColorCount; ++i)
        SysColors().entries[i].store(kStandardSysColors[i], std::memory_order_relaxed);
}

uint32_t ColorToRGB(TColor c) {
    if (IsSysColor(c))
        return GetSysColor(c & 0xFF);
    return static_cast<uint32_t>(c);
}

TRect IntersectRect(const TRect& a, const TRect& b) {
    const TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

// ---- TBitmap ----

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>()) {
    canvas_->bitmap_ = this;
    canvas_->owned_ = true;
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || int64_t(width) * height > kMaxPixels)
        throw std::invalid_argument("TBitmap::SetSize: invalid size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    if (width == width_ && height == height_)
        return;
    std::vector<ARGB> pixels(size_t(width) * size_t(height), 0u);
    const int32_t keepW = std::min(width, width_);
    const int32_t keepH = std::min(height, height_);
    for (int32_t y = 0; y < keepH; ++y)
        std::copy_n(pixels_.data() + size_t(y) * width_, keepW, pixels.data() + size_t(y) * width);
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    Changed();
}

ARGB TBitmap::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("TBitmap::Pixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") lies outside the bitmap");
    return pixels_[size_t(y) * width_ + x];
}

ARGB* TBitmap::ScanLine(int32_t y) {
    return const_cast<ARGB*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

const ARGB* TBitmap::ScanLine(int32_t y) const {
    if (y < 0 || y >= height_)
        throw std::out_of_range("TBitmap::ScanLine: row " + std::to_string(y) + " lies outside the bitmap");
    return pixels_.data() + size_t(y) * width_;
}

TCanvas& TBitmap::Canvas() {
    return *canvas_;
}

void TBitmap::Changed() {
    if (OnChange)
        OnChange();
}

// ---- TCanvas ----

TBitmap* TCanvas::SelectBitmap(TBitmap* bitmap) {
    if (owned_)
        throw std::logic_error("TCanvas::SelectBitmap: a bitmap's own canvas keeps its bitmap");
    TBitmap* previous = bitmap_;
    bitmap_ = bitmap;
    return previous;
}

TBitmap& TCanvas::Target() const {
    if (!bitmap_)
        throw std::logic_error("TCanvas: no bitmap selected to draw into");
    return *bitmap_;
}

TRect TCanvas::Visible(const TRect& rect) const {
    const TBitmap& b = Target();
    TRect r = IntersectRect(rect, TRect{0, 0, b.Width(), b.Height()});
    if (clip_)
        r = IntersectRect(r, *clip_);
    return r;
}

void TCanvas::Drawn() {
    if (owned_)
        bitmap_->Changed();
}

void TCanvas::FillRect(const TRect& rect, ARGB colour) {
    TBitmap& b = Target();
    const TRect r = Visible(rect);
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::fill_n(b.ScanLine(y) + r.left, r.Width(), colour);
    Drawn();
}

void TCanvas::SetPixel(int32_t x, int32_t y, ARGB colour) {
    FillRect(TRect{x, y, x + 1, y + 1}, colour);
}

ARGB TCanvas::Pixel(int32_t x, int32_t y) const {
    return Target().Pixel(x, y);
}

void TCanvas::Draw(int32_t x, int32_t y, const TBitmap& source) {
    Target();
    CopyPixels(x, y, source.Width(), source.Height(), source, 0, 0);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& source) {
    TBitmap& b = Target();
    if (rect.IsEmpty() || source.Empty()) {
        Drawn();
        return;
    }
    const int64_t sw = source.Width();
    const int64_t sh = source.Height();
    std::vector<ARGB> copy;
    const ARGB* src = source.ScanLine(0);
    if (&source == &b) {
        copy.assign(src, src + size_t(sw * sh));
        src = copy.data();
    }
    const int64_t dw = int64_t(rect.right) - rect.left;
    const int64_t dh = int64_t(rect.bottom) - rect.top;
    const TRect r = Visible(rect);
    for (int32_t dy = r.top; dy < r.bottom; ++dy) {
        const int64_t sy = (int64_t(dy) - rect.top) * sh / dh;
        const ARGB* row = src + size_t(sy * sw);
        ARGB* out = b.ScanLine(dy);
        for (int32_t dx = r.left; dx < r.right; ++dx)
            out[dx] = row[(int64_t(dx) - rect.left) * sw / dw];
    }
    Drawn();
}

int TCanvas::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const TCanvas& source, int32_t sx,
                    int32_t sy) {
    if (!bitmap_ || !source.bitmap_)
        return EBADF;
    CopyPixels(x, y, width, height, *source.bitmap_, sx, sy);
    return 0;
}

void TCanvas::CopyPixels(int32_t x, int32_t y, int32_t width, int32_t height, const TBitmap& s, int32_t sx,
                         int32_t sy) {
    TBitmap& b = *bitmap_;
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // The source part that exists, moved to the destination, then cut to the drawable part.
    const TRect from =
        IntersectRect(TRect{sx, sy, clamp(int64_t(sx) + std::max(width, 0)), clamp(int64_t(sy) + std::max(height, 0))},
                      TRect{0, 0, s.Width(), s.Height()});
    const int64_t dx = int64_t(x) - sx;
    const int64_t dy = int64_t(y) - sy;
    const TRect r = from.IsEmpty() ? TRect{}
                                   : Visible(TRect{clamp(from.left + dx), clamp(from.top + dy), clamp(from.right + dx),
                                                   clamp(from.bottom + dy)});
    if (!r.IsEmpty()) {
        // When source and destination are the same bitmap, rows go in the order that reads each
        // source row before it is overwritten, and memmove handles the overlap within a row.
        const bool upward = &s == &b && dy > 0;
        for (int32_t i = 0; i < r.Height(); ++i) {
            const int32_t row = upward ? r.bottom - 1 - i : r.top + i;
            const ARGB* in = s.ScanLine(static_cast<int32_t>(row - dy)) + (r.left - dx);
            std::memmove(b.ScanLine(row) + r.left, in, size_t(r.Width()) * sizeof(ARGB));
        }
    }
    Drawn();
}

} // namespace Platform
