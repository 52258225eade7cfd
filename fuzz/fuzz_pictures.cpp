// The fuzz target of part pictures: any bytes as a picture file, rendered at a fixed size and at their own size, must
// give a bitmap of that size or nothing.
#include "HWDB/Views/HWPictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::unique_ptr<Platform::TBitmap> Scaled = Hwinfo_ns::RenderPicture(Data, Size, 64, 48);
    if (Scaled && (Scaled->Width() != 64 || Scaled->Height() != 48)) {
        std::fprintf(stderr, "a rendering has the wrong size\n");
        std::abort();
    }
    Platform::TBitmap Own;
    const bool Decoded = Hwinfo_ns::DecodePicture(Data, Size, Own);
    if (Decoded != (Scaled != nullptr) || (!Decoded && !Own.Empty()) ||
        (Decoded && !Hwinfo_ns::IsPictureSizeAllowed(Own.Width(), Own.Height()))) {
        std::fprintf(stderr, "decoding and rendering disagree\n");
        std::abort();
    }
    return 0;
}
