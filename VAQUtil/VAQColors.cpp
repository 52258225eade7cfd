// Colour conversions and adjustments, the palette, points on circles, scaled rectangles and the DIB record.
#include "VAQUtil/VAQColors.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <mutex>
#include <numbers>

namespace Vaqpaint_ns {

namespace {

// One colour byte times the factor, clipped: anything not above 0 (a negative factor, NaN)
// gives 0.
uint32_t ScaleByte(uint32_t byte, float factor) {
    const float v = static_cast<float>(byte) * factor;
    if (v > 255.0f)
        return 255;
    if (!(v > 0.0f))
        return 0;
    return static_cast<uint32_t>(v);
}

// Truncation toward zero that stays defined outside the 32-bit range (clipped) and for NaN (0).
int32_t Truncate(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

float Factor(float percent) {
    return static_cast<float>(1.0 + static_cast<double>(percent) * 0.01);
}

uint8_t Luminance(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint8_t>(0.31 * red + 0.59 * green + 0.1 * blue);
}

// Entry 0 is set by the first call of GetPaletteColor.
std::array<ARGB, 32> g_palette = {
    0x00000000, 0xFFFFD900, 0xFFFF3F3F, 0xFFFF8000, 0xFF00FF00, 0xFF3080FF, 0xFFC0C8D0, 0xFF809191,
    0xFF000000, 0xFF00FFFF, 0xFFFF0080, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
    0x00C9D0D4, 0x005C646D, 0x00C9D0D4, 0x00AFB2B2, 0x005C646D, 0x006D757E, 0x006D757E, 0x00BD0096,
    0x00B52423, 0x00FF8714, 0x00E5C239, 0x002F9A31, 0x00144684, 0x001F8ECC, 0x006D757E, 0x00EEF1F2,
};
std::once_flag g_paletteOnce;

} // namespace

TColor ScaleColor(TColor colour, float percent) {
    const uint32_t rgb = Platform::ColorToRGB(colour);
    const float f = Factor(percent);
    uint32_t out = rgb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ScaleByte(std::max<uint32_t>((rgb >> shift) & 0xFF, 1), f) << shift;
    return static_cast<TColor>(out);
}

ARGB ScaleARGB(ARGB colour, float percent) {
    if ((colour & 0x00FFFFFFu) == 0)
        colour |= 0x00010101u;
    const float f = Factor(percent);
    uint32_t out = colour & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ScaleByte((colour >> shift) & 0xFF, f) << shift;
    return out;
}

uint8_t ColorLuminance(TColor colour) {
    const uint32_t rgb = Platform::ColorToRGB(colour);
    return Luminance(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

uint8_t ARGBLuminance(ARGB colour) {
    return Luminance((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

bool IsBrighterThan(TColor colour, uint8_t threshold) {
    return ColorLuminance(colour) > threshold;
}

bool IsLightARGB(ARGB colour) {
    return ARGBLuminance(colour) > 137;
}

ARGB ColorToARGB(TColor colour) {
    const uint32_t rgb = Platform::ColorToRGB(colour);
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

TColor ARGBToColor(ARGB colour) {
    return static_cast<TColor>(((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16));
}

ARGB SetAlpha(ARGB colour, uint8_t alpha) {
    return (uint32_t(alpha) << 24) | (colour & 0x00FFFFFFu);
}

ARGB BlendARGB(ARGB from, ARGB to, int32_t amount) {
    // Beyond the ends the bytes would leave 0 to 255 and spill into their neighbours.
    amount = std::clamp<int32_t>(amount, 0, 256);
    ARGB out = to & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t f = static_cast<int32_t>((from >> shift) & 0xFF);
        const int32_t t = static_cast<int32_t>((to >> shift) & 0xFF);
        out |= static_cast<uint32_t>(f - ((f - t) * amount) / 256) << shift;
    }
    return out;
}

uint32_t BlendColor(uint32_t from, uint32_t to, int32_t weight) {
    weight = std::clamp<int32_t>(weight, 0, 256);
    uint32_t out = to & 0xFFu;
    for (int shift = 8; shift < 32; shift += 8) {
        const int32_t f = static_cast<int32_t>((from >> shift) & 0xFF);
        const int32_t t = static_cast<int32_t>((to >> shift) & 0xFF);
        out |= static_cast<uint32_t>(f - ((f - t) * weight) / 256) << shift;
    }
    return out;
}

ARGB GetPaletteColor(uint32_t index, ARGB defaultColour) {
    std::call_once(g_paletteOnce, [&] { g_palette[0] = defaultColour; });
    return index < g_palette.size() ? g_palette[index] : 0xFF000000u;
}

bool PointOnCircle(const Platform::TPoint& centre, float degrees, uint32_t radius, Platform::TPoint& out) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    out.x = Truncate(std::cos(radians) * radius + centre.x);
    out.y = Truncate(centre.y - std::sin(radians) * radius);
    return true;
}

bool PointOnCircle(const Platform::TPointF& centre, float degrees, float radius, Platform::TPointF& out) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    out.X = static_cast<float>(std::cos(radians) * radius + centre.X);
    out.Y = static_cast<float>(centre.Y - std::sin(radians) * radius);
    return true;
}

Platform::TRect& ScaleRect(Platform::TRect& out, const Platform::TRect& rect, float factor) {
    const Platform::TRect in = rect; // out may be rect itself
    out.left = Truncate(in.left * factor);
    out.top = Truncate(in.top * factor);
    out.right = Truncate(in.right * factor);
    out.bottom = Truncate(in.bottom * factor);
    return out;
}

void TDIBINFOS::Clear() {
    Value1 = 0;
    Buffer.reset();
    Value2 = 0;
    Flag = 0;
    std::fill(std::begin(Values), std::end(Values), 0u);
}

} // namespace Vaqpaint_ns
