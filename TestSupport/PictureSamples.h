// Sample pictures for the tests and the fuzz seeds: PNG and JPEG files made in memory with libpng and libjpeg-turbo,
// and damaged variants.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace picturesamples {

using TBytes = std::vector<uint8_t>;

// Four solid quadrants: red top left, green top right, blue bottom left, white bottom right.
inline uint32_t Quadrants(int x, int y, int w, int h) {
    const bool right = x >= w / 2, bottom = y >= h / 2;
    if (!bottom)
        return right ? 0xFF00FF00u : 0xFFFF0000u;
    return right ? 0xFFFFFFFFu : 0xFF0000FFu;
}

inline std::vector<uint32_t> Pixels(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = Quadrants(x, y, w, h);
    return px;
}

inline TBytes EncodePng(int w, int h) {
    std::vector<uint32_t> px = Pixels(w, h);
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(w);
    image.height = uint32_t(h);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr))
        return {};
    TBytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

inline TBytes EncodeJpeg(int w, int h, int quality = 95) {
    std::vector<uint32_t> px = Pixels(w, h);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(px.data() + size_t(info.next_scanline) * w);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    TBytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// The offset of the first chunk of that type in a PNG, or 0.
inline size_t FindPngChunk(const TBytes& png, const char* type) {
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length =
            (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
        at += 12 + length;
    }
    return 0;
}

inline void PutBE32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

// The PNG with its header claiming width x height (the header's CRC made right again).
inline TBytes PngClaiming(TBytes png, uint32_t width, uint32_t height) {
    const size_t at = FindPngChunk(png, "IHDR");
    PutBE32(&png[at + 8], width);
    PutBE32(&png[at + 12], height);
    PutBE32(&png[at + 8 + 13], uint32_t(crc32(0, &png[at + 4], 17)));
    return png;
}

// The JPEG with its frame header claiming width x height.
inline TBytes JpegClaiming(TBytes jpeg, uint16_t width, uint16_t height) {
    for (size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
            jpeg[at + 5] = uint8_t(height >> 8);
            jpeg[at + 6] = uint8_t(height);
            jpeg[at + 7] = uint8_t(width >> 8);
            jpeg[at + 8] = uint8_t(width);
            break;
        }
    }
    return jpeg;
}

// The JPEG with the code counts of its first Huffman table made impossible.
inline TBytes JpegBadHuffman(TBytes jpeg) {
    for (size_t at = 2; at + 21 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC4) {
            for (size_t i = 0; i < 16; ++i)
                jpeg[at + 5 + i] = 0xFF;
            break;
        }
    }
    return jpeg;
}

// A placeable metafile header followed by a plain one.
inline TBytes WmfHeader() {
    TBytes wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0,    0,    0,    0,    0,    0,    0xE8, 0x03, 0xE8, 0x03,
                  0xA0, 0x05, 0,    0,    0,    0,    0x31, 0x4A, 0x01, 0x00, 0x09, 0x00, 0x00, 0x03,
                  0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
    return wmf;
}

} // namespace picturesamples
