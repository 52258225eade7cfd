// Tests of the part pictures: decoding and rendering, damaged pictures, the picture collection with its cache and use
// counts, and reading picture files from the definitions folder.
#include "HWDB/tests/HWDBTestSupport.h"
#include "TestSupport/PictureSamples.h"

#include "HWDB/Views/HWMetafiles.h"
#include "HWDB/Views/HWPictureDecoder.h"
#include "Platform/Graphics.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQMemoryStream.h"

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace picturetests {

using namespace hwdbtest;
using namespace picturesamples;

namespace {

// Within a small distance per channel (JPEG is lossy).
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

void ExpectCorners(const Platform::TBitmap& bitmap, int tolerance) {
    const int w = bitmap.Width(), h = bitmap.Height();
    EXPECT_TRUE(Near(bitmap.Pixel(0, 0), 0xFFFF0000u, tolerance)) << std::hex << bitmap.Pixel(0, 0);
    EXPECT_TRUE(Near(bitmap.Pixel(w - 1, 0), 0xFF00FF00u, tolerance)) << std::hex << bitmap.Pixel(w - 1, 0);
    EXPECT_TRUE(Near(bitmap.Pixel(0, h - 1), 0xFF0000FFu, tolerance)) << std::hex << bitmap.Pixel(0, h - 1);
    EXPECT_TRUE(Near(bitmap.Pixel(w - 1, h - 1), 0xFFFFFFFFu, tolerance)) << std::hex << bitmap.Pixel(w - 1, h - 1);
}

class TPictureTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(1);
        pictures = root->GetMetafiles();
        target.SetSize(4, 4);
    }
    // A picture record holding the bytes, as reading a data set leaves it.
    THWMetafile* AddBytes(const UnicodeString& name, const TBytes& bytes) {
        auto* record = dynamic_cast<THWMetafile*>(pictures->Add(Bo_ns::InvalidIndex));
        EXPECT_NE(record, nullptr);
        record->SetID(PictureID(name), Bo_ns::sidNotify);
        record->SetFilename(name);
        if (!bytes.empty())
            record->GetStream()->WriteBuffer(bytes.data(), int64_t(bytes.size()));
        return record;
    }
    void WriteFile(const std::string& name, const TBytes& bytes) {
        std::ofstream out(PathOf(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    THWInfoRoot* root = nullptr;
    THWMetafiles* pictures = nullptr;
    Platform::TBitmap target;
};

} // namespace

TEST(PictureDecoder, PngAndJpegRenderToTheAskedSizeWithTheirCorners) {
    struct {
        const char* format;
        TBytes bytes;
        int tolerance;
    } cases[] = {{"PNG", EncodePng(40, 20), 0}, {"JPEG", EncodeJpeg(40, 20), 12}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.format);
        Platform::TBitmap own;
        ASSERT_TRUE(DecodePicture(c.bytes.data(), c.bytes.size(), own));
        EXPECT_EQ(own.Width(), 40);
        EXPECT_EQ(own.Height(), 20);
        ExpectCorners(own, c.tolerance);
        std::unique_ptr<Platform::TBitmap> scaled = RenderPicture(c.bytes.data(), c.bytes.size(), 100, 50);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->Width(), 100);
        EXPECT_EQ(scaled->Height(), 50);
        ExpectCorners(*scaled, c.tolerance);
        // A size of 0 or below, or beyond the limits, gives nothing.
        for (auto [w, h] : {std::pair{0, 50}, {100, -1}, {MaxPictureSide + 1, 1}, {16384, 16384}})
            EXPECT_EQ(RenderPicture(c.bytes.data(), c.bytes.size(), w, h), nullptr) << w << " x " << h;
    }
}

// Every damaged picture is refused without a crash (the sanitizer build checks leaks and memory).
TEST(PictureDecoder, RefusesDamagedAndForeignPictures) {
    const TBytes png = EncodePng(64, 48);
    const TBytes jpeg = EncodeJpeg(64, 48);
    std::vector<std::pair<std::string, TBytes>> bad = {
        {"empty", {}},
        {"png claiming 100000 x 100000", PngClaiming(png, 100000, 100000)},
        {"png claiming 20000 x 1", PngClaiming(png, 20000, 1)},
        {"jpeg claiming 60000 x 60000", JpegClaiming(jpeg, 60000, 60000)},
        {"jpeg with a bad Huffman table", JpegBadHuffman(jpeg)},
        {"png signature over jpeg bytes",
         [&] {
             TBytes b(png.begin(), png.begin() + 8);
             b.insert(b.end(), jpeg.begin(), jpeg.end());
             return b;
         }()},
        {"wmf header", WmfHeader()},
    };
    TBytes crc = png;
    crc[FindPngChunk(crc, "IDAT") + 8] ^= 0x55;
    bad.emplace_back("png with a wrong chunk crc", crc);
    std::mt19937 random(7);
    TBytes noise(4096);
    for (auto& b : noise)
        b = uint8_t(random());
    bad.emplace_back("random bytes", noise);
    for (size_t cut = 0; cut < png.size(); cut += 64)
        bad.emplace_back("png cut at " + std::to_string(cut), TBytes(png.begin(), png.begin() + cut));
    for (size_t cut = 0; cut < jpeg.size(); cut += 64)
        bad.emplace_back("jpeg cut at " + std::to_string(cut), TBytes(jpeg.begin(), jpeg.begin() + cut));
    for (const auto& [name, bytes] : bad) {
        Platform::TBitmap out;
        UnicodeString why;
        EXPECT_FALSE(DecodePicture(bytes.data(), bytes.size(), out, &why)) << name;
        EXPECT_TRUE(out.Empty()) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
}

TEST_F(TPictureTest, DamagedPicturesGiveNullAndTheFailedLineAndAreNotCached) {
    const TBytes png = EncodePng(64, 48);
    const TBytes jpeg = EncodeJpeg(64, 48);
    std::vector<TBytes> bad = {
        {},          PngClaiming(png, 100000, 100000),       JpegBadHuffman(jpeg),
        WmfHeader(), TBytes(png.begin(), png.begin() + 128), TBytes(jpeg.begin(), jpeg.begin() + 192)};
    for (size_t i = 0; i < bad.size(); ++i) {
        const UnicodeString name = Platform::Format(u"bad%d.png", int32_t(i));
        THWMetafile* record = AddBytes(name, bad[i]);
        EXPECT_EQ(pictures->GetBitmapFileImage(name, &target.Canvas(), 10, 10, true), nullptr);
        EXPECT_EQ(record->GetCachedImage(), nullptr);
        EXPECT_EQ(record->GetUseCount(), 0);
        EXPECT_EQ(LogCount(Platform::Format(u"Created cached Bitmap(0x00000000) from ImageFile %s: Failed", name)), 1u);
    }
}

TEST_F(TPictureTest, ANameAddedTwiceInOtherCaseIsOneRecordWithTheFirstSpelling) {
    WriteFile("Fader.png", EncodePng(8, 8));
    pictures->SetSourceFolder(UnicodeString::FromUtf8(folder));
    IHWMetafile* first = pictures->AddMetafile(u"Fader.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pictures->AddMetafile(u"FADER.PNG"), first);
    EXPECT_EQ(pictures->Size(), 1u);
    EXPECT_EQ(dynamic_cast<THWMetafile*>(first)->GetFilename(), u"Fader.png");
    EXPECT_EQ(first->GetHWInfo()->GetBlockObjectIntf()->GetID(), PictureID(u"fader.png"));
    EXPECT_EQ(first->GetStream()->Size(), int64_t(EncodePng(8, 8).size()));
    EXPECT_EQ(pictures->GetMetafile(u"fAdEr.PnG"), first);
}

TEST_F(TPictureTest, TheFirstCachedRenderingIsSharedWhateverSizeLaterCallsAsk) {
    AddBytes(u"a.png", EncodePng(40, 20));
    THWPictureRef first = pictures->GetBitmapFileImage(u"a.png", &target.Canvas(), 100, 50, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 100);
    ExpectCorners(*first, 0);
    THWPictureRef second = pictures->GetBitmapFileImage(u"a.png", &target.Canvas(), 200, 100, true);
    EXPECT_EQ(second, first);
    EXPECT_EQ(pictures->FindMetafile(u"a.png")->GetUseCount(), 2);
    EXPECT_EQ(LogCount(u"Bitmap from ImageFile a.png: exists"), 1u);
    // An uncached request renders a bitmap of its own for the caller.
    THWPictureRef own = pictures->GetBitmapFileImage(u"a.png", &target.Canvas(), 200, 100, false);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, first);
    EXPECT_EQ(own.use_count(), 1);
    EXPECT_EQ(own->Width(), 200);
    EXPECT_EQ(pictures->FindMetafile(u"a.png")->GetUseCount(), 2);
    EXPECT_EQ(LogCount(u"(not cached) from ImageFile a.png: Success"), 1u);
}

TEST_F(TPictureTest, ClearingRefusesAPictureInUseUntilItIsReleased) {
    AddBytes(u"a.png", EncodePng(8, 8));
    AddBytes(u"b.png", EncodePng(8, 8));
    THWPictureRef drawn = pictures->GetBitmapFileImage(u"b.png", &target.Canvas(), 8, 8, true);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FALSE(pictures->ClearCachedImages());
    EXPECT_EQ(LogCount(u"THWMetafiles::ClearCachedImages - image(b.png/"), 1u);
    EXPECT_EQ(LogCount(u"cache could not be cleared, RefCnt(1)"), 1u);
    EXPECT_EQ(pictures->ReleaseCachedImage(u"b.png"), 0);
    EXPECT_TRUE(pictures->ClearCachedImages());
    EXPECT_EQ(pictures->FindMetafile(u"b.png")->GetCachedImage(), nullptr);
    // The drawer's copy outlives the cache (and the record).
    pictures->DeleteAll();
    EXPECT_EQ(drawn->Width(), 8);
    EXPECT_EQ(drawn.use_count(), 1);
    // Unknown names and pictures without a cached bitmap answer 0.
    EXPECT_EQ(pictures->AcquireCachedImage(u"none.png"), 0);
    EXPECT_EQ(pictures->ReleaseCachedImage(u"none.png"), 0);
}

// The drop lets the cache go while a drawer still uses it: the drawer's copy lives on, and a later rendering is cached
// and cleared as usual.
TEST_F(TPictureTest, DroppingLetsACachedPictureInUseGoAndTheCacheStartsAgain) {
    AddBytes(u"a.png", EncodePng(8, 8));
    THWPictureRef drawn = pictures->GetBitmapFileImage(u"a.png", &target.Canvas(), 8, 8, true);
    ASSERT_NE(drawn, nullptr);
    THWMetafile* record = pictures->FindMetafile(u"a.png");
    ASSERT_EQ(record->GetUseCount(), 1);
    pictures->DropCachedImages();
    EXPECT_EQ(record->GetCachedImage(), nullptr);
    EXPECT_EQ(record->GetUseCount(), 0);
    EXPECT_EQ(drawn.use_count(), 1);
    EXPECT_EQ(drawn->Width(), 8);
    EXPECT_EQ(pictures->ReleaseCachedImage(u"a.png"), 0) << "the late release finds no cached bitmap";
    THWPictureRef again = pictures->GetBitmapFileImage(u"a.png", &target.Canvas(), 8, 8, true);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, drawn);
    EXPECT_EQ(pictures->ReleaseCachedImage(u"a.png"), 0);
    EXPECT_TRUE(pictures->ClearCachedImages());
}

TEST_F(TPictureTest, ANullTargetGivesNullAndTheGraphicsTextAndCachesNothing) {
    THWMetafile* record = AddBytes(u"a.png", EncodePng(8, 8));
    Platform::TCanvas unselected;
    for (Platform::TCanvas* graphics : {static_cast<Platform::TCanvas*>(nullptr), &unselected})
        EXPECT_EQ(pictures->GetBitmapFileImage(u"a.png", graphics, 8, 8, true), nullptr);
    EXPECT_EQ(
        LogCount(u"Failed to create Bitmap from ImageFile a.png, got none or invalid state gdi-graphics instance!"),
        2u);
    EXPECT_EQ(record->GetCachedImage(), nullptr);
    EXPECT_EQ(record->GetUseCount(), 0);
    EXPECT_EQ(pictures->GetBitmapFileImage(u"a.png", &target.Canvas(), 0, 8, false), nullptr);
    EXPECT_EQ(LogCount(u"Create new Bitmap failed, for ImageFile a.png!"), 1u);
    EXPECT_EQ(pictures->GetBitmapFileImage(u"missing.png", &target.Canvas(), 8, 8, true), nullptr);
}

TEST_F(TPictureTest, MetafilesAreNotDrawnHere) {
    THWMetafile* record = AddBytes(u"logo.wmf", WmfHeader());
    EXPECT_EQ(pictures->GetFileImage(u"logo.wmf", &target.Canvas(), 100, 50, true), nullptr);
    EXPECT_EQ(pictures->GetFileImage(u"logo.wmf", &target.Canvas(), 100, 50, false), nullptr);
    EXPECT_EQ(LogCount(u"Created cached Bitmap(0x00000000) tid("), 1u);
    EXPECT_EQ(LogCount(u"), bytes(0) from WMF logo.wmf: Failed"), 2u);
    EXPECT_EQ(LogCount(u"Created Bitmap(0x00000000) (not cached) tid("), 1u);
    EXPECT_EQ(record->GetCachedImage(), nullptr);
    EXPECT_EQ(record->GetUseCount(), 0);
}

TEST_F(TPictureTest, PictureFilesAreReadFromTheDefinitionsFolderOnly) {
    const std::string defs = folder + "/defs";
    std::filesystem::create_directories(defs + "/sub");
    pictures->SetSourceFolder(UnicodeString::FromUtf8(defs));
    WriteFile("outside.png", EncodePng(4, 4));
    WriteFile("defs/sub/in.png", EncodePng(4, 4));
    std::filesystem::create_symlink(PathOf("outside.png"), defs + "/link.png");
    std::filesystem::create_symlink(defs + "/sub/in.png", defs + "/inner-link.png");
    {
        std::ofstream big(defs + "/big.png", std::ios::binary);
        big.seekp(20 * 1024 * 1024);
        big.put(0);
    }
    struct {
        const char16_t* name;
        THWPictureFileCheck expected;
    } cases[] = {
        {u"SUB/IN.PNG", THWPictureFileCheck::NotFound}, // only the last step is matched without case
        {u"sub/in.png", THWPictureFileCheck::Found},
        {u"sub/IN.pnG", THWPictureFileCheck::Found}, // the same picture id: the record of sub/in.png
        {u"inner-link.png", THWPictureFileCheck::Found},
        {u"sub\\in.png", THWPictureFileCheck::Found},
        {u"missing.png", THWPictureFileCheck::NotFound},
        {u"../outside.png", THWPictureFileCheck::Refused},
        {u"sub/../../outside.png", THWPictureFileCheck::Refused},
        {u"link.png", THWPictureFileCheck::Refused},
        {u"sub", THWPictureFileCheck::Refused},
        {u"big.png", THWPictureFileCheck::Refused},
    };
    const UnicodeString absolute = UnicodeString::FromUtf8(PathOf("outside.png"));
    EXPECT_EQ(pictures->CheckPictureFile(absolute), THWPictureFileCheck::Refused);
    EXPECT_EQ(pictures->AddMetafile(absolute), nullptr);
    for (const auto& c : cases) {
        UnicodeString why;
        EXPECT_EQ(pictures->CheckPictureFile(c.name, nullptr, &why), c.expected) << Platform::Utf16ToUtf8(c.name);
        const bool loaded = pictures->AddMetafile(c.name) != nullptr;
        EXPECT_EQ(loaded, c.expected == THWPictureFileCheck::Found) << Platform::Utf16ToUtf8(c.name);
    }
    // Only the loaded pictures stay; every refusal logged its line.
    EXPECT_EQ(pictures->Size(), 3u);
    EXPECT_EQ(LogCount(u"Failed to load new metafile(../outside.png), remove it from list."), 1u);
    EXPECT_EQ(LogCount(u"Failed to load new metafile(big.png), remove it from list."), 1u);
}

// Acquiring and releasing on several threads while the cache is cleared: a bitmap is never let go
// while it is acquired, and the counts end where they started.
TEST_F(TPictureTest, ClearingAndAcquiringOnSeveralThreadsStayConsistent) {
    vaqtest::TWatchdog watchdog;
    AddBytes(u"a.png", EncodePng(8, 8));
    THWPictureRef first = pictures->GetBitmapFileImage(u"a.png", &target.Canvas(), 8, 8, true);
    ASSERT_NE(first, nullptr);
    std::atomic<bool> stop{false};
    std::vector<std::thread> drawers;
    for (int t = 0; t < 3; ++t)
        drawers.emplace_back([&] {
            while (!stop.load()) {
                if (pictures->AcquireCachedImage(u"a.png") > 0) {
                    THWPictureRef held = pictures->FindMetafile(u"a.png")->GetCachedImage();
                    if (held) {
                        EXPECT_EQ(held->Width(), 8);
                    }
                    pictures->ReleaseCachedImage(u"a.png");
                }
            }
        });
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(pictures->ClearCachedImages());
    stop.store(true);
    for (auto& t : drawers)
        t.join();
    EXPECT_EQ(pictures->FindMetafile(u"a.png")->GetUseCount(), 1);
    EXPECT_EQ(pictures->ReleaseCachedImage(u"a.png"), 0);
    EXPECT_TRUE(pictures->ClearCachedImages());
}

TEST_F(TPictureTest, PicturesStreamTheirNameAndBytes) {
    const TBytes png = EncodePng(8, 8);
    THWMetafile* record = AddBytes(u"Fader.png", png);
    THWMetafile copy(nullptr);
    EXPECT_LT(RoundTrip(*record, copy), Bo_ns::bfrFirstError);
    EXPECT_EQ(copy.GetFilename(), u"Fader.png");
    ASSERT_EQ(copy.GetStream()->Size(), int64_t(png.size()));
    EXPECT_EQ(std::memcmp(copy.GetStream()->Memory(), png.data(), png.size()), 0);
    THWMetafile valuesOnly(nullptr);
    EXPECT_LT(RoundTrip(*record, valuesOnly, Bo_ns::bffValuesOnly), Bo_ns::bfrFirstError);
    EXPECT_EQ(valuesOnly.GetFilename(), u"Fader.png");
    EXPECT_EQ(valuesOnly.GetStream()->Size(), 0);
    EXPECT_EQ(record->GetDisplayName(), u"Metafile");
}

} // namespace picturetests
