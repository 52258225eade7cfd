// PNG and JPEG decoding from memory with error handlers that return a failure instead of ending the process.
#include "HWDB/Views/HWPictureDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace Hwinfo_ns {

namespace {

// ---- PNG ----

struct TPngSource {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
};

struct TDecodeError {
    char Text[JMSG_LENGTH_MAX > 256 ? JMSG_LENGTH_MAX : 256] = {};
};

void PngRead(png_structp Png, png_bytep Out, png_size_t Count) {
    auto* Source = static_cast<TPngSource*>(png_get_io_ptr(Png));
    if (Count > Source->Size - Source->Position)
        png_error(Png, "unexpected end of data");
    std::memcpy(Out, Source->Data + Source->Position, Count);
    Source->Position += Count;
}

// Keeps the text and returns to the decoder's jump point; nothing is printed.
[[noreturn]] void PngError(png_structp Png, png_const_charp Message) {
    auto* Error = static_cast<TDecodeError*>(png_get_error_ptr(Png));
    std::snprintf(Error->Text, sizeof(Error->Text), "%s", Message != nullptr ? Message : "PNG error");
    png_longjmp(Png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Sets the bitmap's size; false (bitmap empty) when the memory cannot be had.
bool AllocateBitmap(Platform::TBitmap& Out, uint32_t Width, uint32_t Height) noexcept {
    try {
        Out.SetSize(static_cast<int32_t>(Width), static_cast<int32_t>(Height));
        return true;
    } catch (...) {
        return false;
    }
}

bool DecodePng(const uint8_t* Data, size_t Size, Platform::TBitmap& Out, TDecodeError& Error) {
    TPngSource Source{Data, Size, 0};
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Error, PngError, PngWarning);
    if (Png == nullptr) {
        std::snprintf(Error.Text, sizeof(Error.Text), "out of memory");
        return false;
    }
    png_infop Info = png_create_info_struct(Png);
    if (Info == nullptr) {
        png_destroy_read_struct(&Png, nullptr, nullptr);
        std::snprintf(Error.Text, sizeof(Error.Text), "out of memory");
        return false;
    }
    // Made before the jump point and only reached through its address afterwards.
    std::vector<png_bytep> Rows;
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        Out.SetSize(0, 0);
        return false;
    }
    png_set_user_limits(Png, MaxPictureSide, MaxPictureSide);
    png_set_crc_action(Png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(Png, 0);
    png_set_read_fn(Png, &Source, PngRead);
    png_read_info(Png, Info);
    const png_uint_32 Width = png_get_image_width(Png, Info);
    const png_uint_32 Height = png_get_image_height(Png, Info);
    if (!IsPictureSizeAllowed(Width, Height))
        png_error(Png, "picture too large");
    const int ColourType = png_get_color_type(Png, Info);
    const int BitDepth = png_get_bit_depth(Png, Info);
    if (BitDepth == 16)
        png_set_strip_16(Png);
    if (ColourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(Png);
    if (ColourType == PNG_COLOR_TYPE_GRAY && BitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(Png);
    if (png_get_valid(Png, Info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(Png);
    if (ColourType == PNG_COLOR_TYPE_GRAY || ColourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(Png);
    // Bytes B, G, R, A: the ARGB words of the bitmap on this little-endian machine.
    png_set_bgr(Png);
    png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);
    if (png_get_rowbytes(Png, Info) != static_cast<size_t>(Width) * 4)
        png_error(Png, "unsupported pixel layout");
    if (!AllocateBitmap(Out, Width, Height))
        png_error(Png, "out of memory");
    try {
        Rows.resize(Height);
    } catch (...) {
        png_error(Png, "out of memory");
    }
    for (png_uint_32 Y = 0; Y < Height; ++Y)
        Rows[Y] = reinterpret_cast<png_bytep>(Out.ScanLine(static_cast<int32_t>(Y)));
    png_read_image(Png, Rows.data());
    // Reads up to the end chunk, so a cut-off file is refused.
    png_read_end(Png, nullptr);
    png_destroy_read_struct(&Png, &Info, nullptr);
    return true;
}

// ---- JPEG ----

// Beyond this many scans a progressive picture is refused (a cheap file could otherwise keep the
// decoder busy for long).
constexpr int MaxJpegScans = 1000;

struct TJpegError {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
    TDecodeError* Error;
};

[[noreturn]] void JpegErrorExit(j_common_ptr Info) {
    auto* Handler = reinterpret_cast<TJpegError*>(Info->err);
    (*Info->err->format_message)(Info, Handler->Error->Text);
    std::longjmp(Handler->Jump, 1);
}

// A warning (level below 0) means damaged data: the picture is refused. Trace messages are dropped.
void JpegEmitMessage(j_common_ptr Info, int Level) {
    if (Level < 0)
        JpegErrorExit(Info);
}

void JpegOutputMessage(j_common_ptr) {}

void JpegProgress(j_common_ptr Info) {
    if (!Info->is_decompressor)
        return;
    auto* Decompress = reinterpret_cast<j_decompress_ptr>(Info);
    if (Decompress->input_scan_number > MaxJpegScans) {
        auto* Handler = reinterpret_cast<TJpegError*>(Info->err);
        std::snprintf(Handler->Error->Text, sizeof(Handler->Error->Text), "too many scans");
        std::longjmp(Handler->Jump, 1);
    }
}

bool DecodeJpeg(const uint8_t* Data, size_t Size, Platform::TBitmap& Out, TDecodeError& Error) {
    jpeg_decompress_struct Info;
    std::memset(&Info, 0, sizeof(Info));
    TJpegError Handler;
    std::memset(&Handler, 0, sizeof(Handler));
    Handler.Error = &Error;
    jpeg_progress_mgr Progress;
    std::memset(&Progress, 0, sizeof(Progress));
    Progress.progress_monitor = JpegProgress;
    Info.err = jpeg_std_error(&Handler.Manager);
    Handler.Manager.error_exit = JpegErrorExit;
    Handler.Manager.emit_message = JpegEmitMessage;
    Handler.Manager.output_message = JpegOutputMessage;
    if (setjmp(Handler.Jump)) {
        jpeg_destroy_decompress(&Info);
        Out.SetSize(0, 0);
        return false;
    }
    jpeg_create_decompress(&Info);
    Info.progress = &Progress;
    Info.mem->max_memory_to_use = 1024L * 1024 * 1024;
    jpeg_mem_src(&Info, const_cast<unsigned char*>(Data), static_cast<unsigned long>(Size));
    jpeg_read_header(&Info, TRUE);
    if (!IsPictureSizeAllowed(Info.image_width, Info.image_height)) {
        std::snprintf(Error.Text, sizeof(Error.Text), "picture too large");
        std::longjmp(Handler.Jump, 1);
    }
    Info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&Info);
    if (Info.output_components != 4 || !IsPictureSizeAllowed(Info.output_width, Info.output_height) ||
        !AllocateBitmap(Out, Info.output_width, Info.output_height)) {
        std::snprintf(Error.Text, sizeof(Error.Text), "cannot hold the picture");
        std::longjmp(Handler.Jump, 1);
    }
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = reinterpret_cast<JSAMPROW>(Out.ScanLine(static_cast<int32_t>(Info.output_scanline)));
        if (jpeg_read_scanlines(&Info, &Row, 1) != 1) {
            std::snprintf(Error.Text, sizeof(Error.Text), "unexpected end of data");
            std::longjmp(Handler.Jump, 1);
        }
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    return true;
}

bool HasBytes(const uint8_t* Data, size_t Size, size_t Offset, std::initializer_list<uint8_t> Bytes) noexcept {
    if (Size < Offset + Bytes.size())
        return false;
    return std::memcmp(Data + Offset, Bytes.begin(), Bytes.size()) == 0;
}

} // namespace

THWPictureFormat DetectPictureFormat(const uint8_t* Data, size_t Size) noexcept {
    if (Data == nullptr)
        return THWPictureFormat::Unknown;
    if (HasBytes(Data, Size, 0, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return THWPictureFormat::PNG;
    if (HasBytes(Data, Size, 0, {0xFF, 0xD8, 0xFF}))
        return THWPictureFormat::JPEG;
    // A placeable metafile, or a plain one: type 1 or 2, header of 9 words.
    if (HasBytes(Data, Size, 0, {0xD7, 0xCD, 0xC6, 0x9A}) || HasBytes(Data, Size, 0, {0x01, 0x00, 0x09, 0x00}) ||
        HasBytes(Data, Size, 0, {0x02, 0x00, 0x09, 0x00}))
        return THWPictureFormat::WMF;
    if (HasBytes(Data, Size, 0, {0x01, 0x00, 0x00, 0x00}) && HasBytes(Data, Size, 40, {' ', 'E', 'M', 'F'}))
        return THWPictureFormat::EMF;
    return THWPictureFormat::Unknown;
}

bool IsPictureSizeAllowed(int64_t Width, int64_t Height) noexcept {
    return Width > 0 && Height > 0 && Width <= MaxPictureSide && Height <= MaxPictureSide &&
           Width * Height <= MaxPicturePixels;
}

bool DecodePicture(const uint8_t* Data, size_t Size, Platform::TBitmap& Out, UnicodeString* Error) {
    TDecodeError Failure;
    bool Done = false;
    switch (DetectPictureFormat(Data, Size)) {
    case THWPictureFormat::PNG:
        Done = DecodePng(Data, Size, Out, Failure);
        break;
    case THWPictureFormat::JPEG:
        Done = DecodeJpeg(Data, Size, Out, Failure);
        break;
    case THWPictureFormat::WMF:
    case THWPictureFormat::EMF:
        std::snprintf(Failure.Text, sizeof(Failure.Text), "metafiles are not drawn on this system");
        break;
    case THWPictureFormat::Unknown:
        std::snprintf(Failure.Text, sizeof(Failure.Text), "unknown picture format");
        break;
    }
    if (!Done) {
        Out.SetSize(0, 0);
        if (Error != nullptr)
            *Error = UnicodeString::FromUtf8(Failure.Text);
    }
    return Done;
}

std::unique_ptr<Platform::TBitmap> RenderPicture(const uint8_t* Data, size_t Size, int32_t Width, int32_t Height,
                                                 UnicodeString* Error) {
    if (!IsPictureSizeAllowed(Width, Height)) {
        if (Error != nullptr)
            *Error = u"invalid size";
        return nullptr;
    }
    auto Own = std::make_unique<Platform::TBitmap>();
    if (!DecodePicture(Data, Size, *Own, Error))
        return nullptr;
    if (Own->Width() == Width && Own->Height() == Height)
        return Own;
    auto Target = std::make_unique<Platform::TBitmap>();
    Target->SetSize(Width, Height);
    Target->Canvas().StretchDraw(Platform::TRect{0, 0, Width, Height}, *Own);
    return Target;
}

} // namespace Hwinfo_ns
