// The canvas factory and the toolkit-free bitmap canvas.
#include "Components/Controls/Core/BaseControl/VAQCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace Vaqpaint_ns {

namespace {

std::mutex g_factoryLock;
TCanvasFactory g_factory;

} // namespace

TCanvasFactory SetCanvasFactory(TCanvasFactory factory) {
    std::lock_guard<std::mutex> g(g_factoryLock);
    std::swap(g_factory, factory);
    return factory;
}

std::unique_ptr<IVAQCanvas> CreateCanvas() {
    TCanvasFactory factory;
    {
        std::lock_guard<std::mutex> g(g_factoryLock);
        factory = g_factory;
    }
    if (factory)
        if (auto canvas = factory())
            return canvas;
    return std::make_unique<TVAQBitmapCanvas>();
}

Platform::ARGB ColorToPixel(TColor colour) {
    const uint32_t rgb = Platform::ColorToRGB(colour);
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void TVAQBitmapCanvas::Begin(Platform::TBitmap& target) {
    FTarget = &target;
    target.Canvas().RemoveClip();
}

void TVAQBitmapCanvas::End() {
    if (FTarget)
        FTarget->Canvas().RemoveClip();
    FTarget = nullptr;
}

void TVAQBitmapCanvas::SetPen(TColor colour, int32_t) {
    FPen = ColorToPixel(colour);
}

void TVAQBitmapCanvas::SetBrush(TColor colour, bool clear) {
    FBrush = ColorToPixel(colour);
    FBrushClear = clear;
}

void TVAQBitmapCanvas::Fill(const TRect& rect, Platform::ARGB colour) {
    if (FTarget && !rect.IsEmpty())
        FTarget->Canvas().FillRect(rect, colour);
}

void TVAQBitmapCanvas::FillRect(const TRect& rect) {
    if (!FBrushClear)
        Fill(rect, FBrush);
}

void TVAQBitmapCanvas::Rectangle(const TRect& r) {
    FillRect(r);
    Fill({r.left, r.top, r.right, r.top + 1}, FPen);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, FPen);
    Fill({r.left, r.top, r.left + 1, r.bottom}, FPen);
    Fill({r.right - 1, r.top, r.right, r.bottom}, FPen);
}

void TVAQBitmapCanvas::Line(const TPoint& from, const TPoint& to) {
    if (!FTarget)
        return;
    // Bresenham; the end point is left out, as the platform's LineTo does.
    int32_t x = from.x, y = from.y;
    const int32_t dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int32_t sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
    int32_t err = dx + dy;
    if (FPenStyle == TPenStyle::Clear)
        return;
    Platform::TCanvas& c = FTarget->Canvas();
    // A dotted pen draws every other pixel of the line; an XOR pen flips the pen's colour bits of each pixel.
    for (uint32_t step = 0; x != to.x || y != to.y; ++step) {
        const bool dot = FPenStyle != TPenStyle::Dotted || step % 2 == 0;
        if (dot && x >= 0 && y >= 0 && x < FTarget->Width() && y < FTarget->Height())
            c.SetPixel(x, y, FPenMode == TPenMode::Xor ? (c.Pixel(x, y) ^ (FPen & 0x00FFFFFF)) | 0xFF000000 : FPen);
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void TVAQBitmapCanvas::Polygon(const std::vector<TPoint>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        Line(points[i], points[(i + 1) % points.size()]);
}

void TVAQBitmapCanvas::SetClipRect(const TRect& clip) {
    if (FTarget)
        FTarget->Canvas().SetClipRect(clip);
}

void TVAQBitmapCanvas::RemoveClip() {
    if (FTarget)
        FTarget->Canvas().RemoveClip();
}

void TVAQBitmapCanvas::DrawCheckBox(const TRect& rect, bool checked, bool enabled) {
    const Platform::ARGB frame = enabled ? 0xFF000000 : 0xFF808080;
    Fill(rect, 0xFFFFFFFF);
    Fill({rect.left, rect.top, rect.right, rect.top + 1}, frame);
    Fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, frame);
    Fill({rect.left, rect.top, rect.left + 1, rect.bottom}, frame);
    Fill({rect.right - 1, rect.top, rect.right, rect.bottom}, frame);
    if (checked)
        Fill({rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3}, frame);
}

void TVAQBitmapCanvas::DrawEdge(const TRect& r, bool raised) {
    const Platform::ARGB light = ColorToPixel(Platform::clBtnHighlight);
    const Platform::ARGB dark = ColorToPixel(Platform::clBtnShadow);
    const Platform::ARGB topLeft = raised ? light : dark;
    const Platform::ARGB bottomRight = raised ? dark : light;
    Fill({r.left, r.top, r.right, r.top + 1}, topLeft);
    Fill({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

} // namespace Vaqpaint_ns
