// Part pictures: rendering a 1,000 x 1,000 PNG and JPEG at their own size against decoding the same bytes with libpng
// and libjpeg-turbo directly (target: within 1.2 times), and a cached GetBitmapFileImage against the first, uncached
// one; each pair alternated in the same iterations.
#include "Alternate.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Views/HWMetafiles.h"
#include "HWDB/Views/HWPictureDecoder.h"
#include "Platform/Graphics.h"
#include "TestSupport/PictureSamples.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using picturesamples::TBytes;

const TBytes& Png() {
    static const TBytes Bytes = picturesamples::EncodePng(1000, 1000);
    return Bytes;
}

const TBytes& Jpeg() {
    static const TBytes Bytes = picturesamples::EncodeJpeg(1000, 1000, 90);
    return Bytes;
}

using BenchAlternate::Run;

void RenderPng() {
    auto Bitmap = Hwinfo_ns::RenderPicture(Png().data(), Png().size(), 1000, 1000);
    benchmark::DoNotOptimize(Bitmap.get());
}

// libpng's own reader into a buffer of the same ARGB words.
void DirectPng() {
    png_image Image;
    std::memset(&Image, 0, sizeof(Image));
    Image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&Image, Png().data(), Png().size());
    Image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> Pixels(size_t(Image.width) * Image.height);
    png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(Pixels.data());
}

void RenderJpeg() {
    auto Bitmap = Hwinfo_ns::RenderPicture(Jpeg().data(), Jpeg().size(), 1000, 1000);
    benchmark::DoNotOptimize(Bitmap.get());
}

void DirectJpeg() {
    jpeg_decompress_struct Info;
    jpeg_error_mgr Error;
    Info.err = jpeg_std_error(&Error);
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Jpeg().data(), static_cast<unsigned long>(Jpeg().size()));
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&Info);
    std::vector<uint32_t> Pixels(size_t(Info.output_width) * Info.output_height);
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = reinterpret_cast<JSAMPROW>(Pixels.data() + size_t(Info.output_scanline) * Info.output_width);
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    benchmark::DoNotOptimize(Pixels.data());
}

void BM_RenderPngAgainstLibpng(benchmark::State& State) {
    Run(State, "png render / libpng", RenderPng, DirectPng);
}

void BM_RenderJpegAgainstLibjpeg(benchmark::State& State) {
    Run(State, "jpeg render / libjpeg", RenderJpeg, DirectJpeg);
}

// A data set with one picture, its bytes as reading the data set leaves them.
struct TPictureSet {
    TPictureSet() {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::RegisterHWInfoTypes();
        Root = std::make_unique<Hwinfo_ns::THWInfoRoot>(nullptr);
        auto* Record = dynamic_cast<Hwinfo_ns::THWMetafile*>(Root->GetMetafiles()->Add(Bo_ns::InvalidIndex));
        Record->SetID(Hwinfo_ns::PictureID(u"knob.png"), Bo_ns::sidNotify);
        Record->SetFilename(u"knob.png");
        Record->GetStream()->WriteBuffer(Png().data(), int64_t(Png().size()));
        Target.SetSize(1, 1);
    }
    std::unique_ptr<Hwinfo_ns::THWInfoRoot> Root;
    Platform::TBitmap Target;
};

TPictureSet& Set() {
    static TPictureSet S;
    return S;
}

// The first rendering of a picture (uncached, a new bitmap each time) alternated with the cached
// bitmap handed out again and given back.
void BM_CachedAgainstFirstBitmapFileImage(benchmark::State& State) {
    Hwinfo_ns::THWMetafiles* Pictures = Set().Root->GetMetafiles();
    Hwinfo_ns::THWPictureRef First = Pictures->GetBitmapFileImage(u"knob.png", &Set().Target.Canvas(), 500, 500, true);
    Run(
        State, "cached / first image",
        [&] {
            Hwinfo_ns::THWPictureRef Bitmap =
                Pictures->GetBitmapFileImage(u"knob.png", &Set().Target.Canvas(), 500, 500, true);
            Pictures->ReleaseCachedImage(u"knob.png");
            benchmark::DoNotOptimize(Bitmap.get());
        },
        [&] {
            Hwinfo_ns::THWPictureRef Bitmap =
                Pictures->GetBitmapFileImage(u"knob.png", &Set().Target.Canvas(), 500, 500, false);
            benchmark::DoNotOptimize(Bitmap.get());
        });
    First.reset();
    Pictures->ReleaseCachedImage(u"knob.png");
    Pictures->ClearCachedImages();
}

BENCHMARK(BM_RenderPngAgainstLibpng)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderJpegAgainstLibjpeg)->UseManualTime()->Unit(benchmark::kMillisecond);
// A fixed count: the timed side (the cached image) takes microseconds, its partner a full render.
BENCHMARK(BM_CachedAgainstFirstBitmapFileImage)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("Ratios, alternated in the same iterations (renders: target 1.2x)");
    benchmark::Shutdown();
    return 0;
}
