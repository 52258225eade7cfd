// Decoding of part pictures from their bytes in memory: PNG through libpng, JPEG through libjpeg-turbo, into 32-bit
// ARGB bitmaps.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Hwinfo_ns {

// The largest picture taken: a side of at most 16,384 pixels and at most 64 Mi pixels in all. The
// same limits hold for the size a picture is rendered at.
constexpr int32_t MaxPictureSide = 16384;
constexpr int64_t MaxPicturePixels = int64_t{64} * 1024 * 1024;

enum class THWPictureFormat { Unknown, PNG, JPEG, WMF, EMF };

// The format the bytes announce by their signature.
THWPictureFormat DetectPictureFormat(const uint8_t* Data, size_t Size) noexcept;
// True when the size lies within the picture limits (both sides above 0).
bool IsPictureSizeAllowed(int64_t Width, int64_t Height) noexcept;

// Decodes a PNG or JPEG at its own size into the bitmap (opaque pixels carry alpha 0xFF). No colour
// management. False, with the reason in Error and the bitmap left empty, for anything else: another
// format, damaged or truncated data (a warning of the decoder counts as damage), or a picture beyond
// the limits, which is refused before its pixels are allocated. Never ends the process.
bool DecodePicture(const uint8_t* Data, size_t Size, Platform::TBitmap& Out, UnicodeString* Error = nullptr);

// The picture drawn into a new bitmap of Width x Height (scaled to the nearest pixel), or null when
// the size is 0 or below or beyond the limits, or the picture does not decode.
std::unique_ptr<Platform::TBitmap> RenderPicture(const uint8_t* Data, size_t Size, int32_t Width, int32_t Height,
                                                 UnicodeString* Error = nullptr);

} // namespace Hwinfo_ns
