// Colour conversions and adjustments, the 32-entry palette, points on circles, scaled rectangles and the DIB record.
#pragma once

#include "Platform/Graphics.h"

#include <cstdint>
#include <memory>

namespace Vaqpaint_ns {

using Platform::ARGB;
using Platform::TColor;

// Brightens (positive percent) or darkens (negative) the three colour bytes of a platform colour;
// a system colour is resolved first, and a 0 byte counts as 1 so that black can brighten. Each
// byte is clipped to 0 to 255; the top byte stays.
TColor ScaleColor(TColor colour, float percent);
// The same for an ARGB value; only a black (all three bytes 0) brightens, alpha stays.
ARGB ScaleARGB(ARGB colour, float percent);

// 0.31 red + 0.59 green + 0.1 blue, truncated: 0 to 255.
uint8_t ColorLuminance(TColor colour);
uint8_t ARGBLuminance(ARGB colour);
// True when the luminance is above the threshold.
bool IsBrighterThan(TColor colour, uint8_t threshold);
// True when the luminance is above 137.
bool IsLightARGB(ARGB colour);

// 0x??BBGGRR (system colours resolved) to 0xFFRRGGBB, and 0xAARRGGBB to 0x00BBGGRR.
ARGB ColorToARGB(TColor colour);
TColor ARGBToColor(ARGB colour);
ARGB SetAlpha(ARGB colour, uint8_t alpha);

// Moves each colour byte of from toward to by amount / 256 (0: from, 256: to); alpha is that of
// to. An amount outside 0 to 256 counts as the nearer end.
ARGB BlendARGB(ARGB from, ARGB to, int32_t amount);
// Moves each of the three upper bytes of from toward to by weight / 256, truncated toward from; the
// lowest byte is to's. A weight outside 0 to 256 counts as the nearer end. The TFT fades use it on
// values whose lowest byte is fixed, so that only the upper bytes move.
uint32_t BlendColor(uint32_t from, uint32_t to, int32_t weight);

// The palette entry of the index, or opaque black for an index above 31. The first call ever made
// stores its default as entry 0; later defaults are ignored.
ARGB GetPaletteColor(uint32_t index, ARGB defaultColour);

// The point at the angle (degrees, counter-clockwise from the right, y growing downward) and
// radius around the centre, truncated to whole pixels. Answers true.
bool PointOnCircle(const Platform::TPoint& centre, float degrees, uint32_t radius, Platform::TPoint& out);
bool PointOnCircle(const Platform::TPointF& centre, float degrees, float radius, Platform::TPointF& out);

// Each edge multiplied by the factor and truncated; answers out.
Platform::TRect& ScaleRect(Platform::TRect& out, const Platform::TRect& rect, float factor);

// Describes a buffer of device-independent pixels for the render base of the drawn controls,
// which gives the values their meaning. Construction zeroes everything; Clear frees the buffer
// and zeroes everything again.
struct TDIBINFOS {
    uint32_t Value1 = 0;
    std::unique_ptr<uint8_t[]> Buffer;
    uint32_t Value2 = 0;
    uint8_t Flag = 0;
    uint32_t Values[5] = {};

    void Clear();
};

} // namespace Vaqpaint_ns
