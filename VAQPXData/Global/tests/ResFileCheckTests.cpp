// Tests of the byte checks of resource files: result names, type detection by header bytes, the PNG header check, the
// TrueType structure check and the confined export names and paths.
#include "Platform/Streams.h"
#include "TestSupport/FontSamples.h"
#include "VAQPXData/Global/ResFileCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace resfilechecktests {

using namespace Pxd_ns;

std::vector<uint8_t> Png(uint32_t Width, uint32_t Height, uint8_t Compression, uint8_t Filter, uint8_t Interlace) {
    std::vector<uint8_t> Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t Value : {Width, Height})
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Bytes.push_back(static_cast<uint8_t>(Value >> Shift));
    Bytes.insert(Bytes.end(), {8, 6, Compression, Filter, Interlace, 0x11, 0x22, 0x33, 0x44});
    return Bytes;
}

struct TStreamOf : Platform::TMemoryStream {
    explicit TStreamOf(const std::vector<uint8_t>& Bytes, int64_t At = 0) {
        if (!Bytes.empty())
            Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        SetPosition(At);
    }
};

const TResFileType PngType{1, u"89504E470D0A1A0A", u".png", 640, 480};

TEST(ResFileCheck, ResultNames) {
    const std::pair<int32_t, const char16_t*> Cases[] = {
        {1, u"STR_RFS_OK"},
        {0, u"STR_RFS_NONE"},
        {-1000, u"STR_RFS_UNSUPPORTED_FILE"},
        {-999, u"STR_RFS_CANNOT_ANALYZE"},
        {-998, u"STR_RFS_FILE_TOO_BIG"},
        {-997, u"STR_RFS_EXCEEDS_CONTAINER_MAXSIZE"},
        {-996, u"STR_RFS_EXCEEDS_CONTAINER_MAXITEMS"},
        {-995, u"STR_RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG"},
        {-994, u"STR_RFS_INVALID_ENCODING"},
        {-993, u"(unknown)"},
        {2, u"(unknown)"},
    };
    for (const auto& [Code, Name] : Cases)
        EXPECT_EQ(GetResultName(Code), UnicodeString(Name)) << Code;
}

TEST(ResFileCheck, HeaderTextAndMatching) {
    const std::vector<uint8_t> Bytes = Png(1, 1, 0, 0, 0);
    const std::u16string Text = ResFileHeaderText(Bytes.data(), Bytes.size());
    EXPECT_EQ(Text, u"89504E470D0A1A0A0000000D49484452");
    EXPECT_TRUE(ResFileHeaderText(Bytes.data(), 15).empty());
    EXPECT_TRUE(ResFileHeaderMatches(Text, u"89504E470D0A1A0A"));
    EXPECT_TRUE(ResFileHeaderMatches(Text, u"89504e470d0a1a0a"));
    EXPECT_TRUE(ResFileHeaderMatches(Text, u"89504E470D0A1A0A0000000D49484452"));
    // Empty, odd, too long, not hexadecimal or different: no match.
    for (const char16_t* ID : {u"", u"895", u"89504E470D0A1A0A0000000D4948445200", u"89ZZ", u"88"})
        EXPECT_FALSE(ResFileHeaderMatches(Text, ID)) << UnicodeString(ID).ToUtf8();
}

TEST(ResFileCheck, DetectionRestoresThePosition) {
    const std::vector<TResFileType> Types{{7, u"", u".any"}, {3, u"474946", u".gif"}, PngType};
    const std::vector<uint8_t> Picture = Png(10, 10, 0, 0, 1);
    const std::vector<uint8_t> Gif{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> Other(40, 0x20);
    const std::vector<uint8_t> Short(Picture.begin(), Picture.begin() + 15);
    const std::pair<const std::vector<uint8_t>*, uint32_t> Cases[] = {
        {&Picture, 1}, {&Gif, 3}, {&Other, 0}, {&Short, 0}};
    for (const auto& [Bytes, Expected] : Cases) {
        TStreamOf Stream(*Bytes, 5);
        EXPECT_EQ(DetectResFileType(Stream, Types), Expected);
        EXPECT_EQ(Stream.Position(), 5);
    }
}

TEST(ResFileCheck, PngHeaderCheck) {
    const TResFileType Gif{3, u"474946", u".gif"};
    const TResFileType Unlimited{1, u"89504E470D0A1A0A", u".png"};
    std::vector<uint8_t> NoSignature = Png(10, 10, 0, 0, 0);
    NoSignature[0] = 0x88;
    std::vector<uint8_t> LongChunk = Png(10, 10, 0, 0, 0);
    LongChunk[11] = 14;
    // "IHDR" elsewhere than at 12 is no header chunk, also in the last four bytes.
    std::vector<uint8_t> Elsewhere(300, 0);
    Elsewhere.insert(Elsewhere.end(), {'I', 'H', 'D', 'R'});
    const std::vector<uint8_t> Good = Png(640, 480, 0, 0, 1);
    struct TCase {
        std::vector<uint8_t> Bytes;
        const TResFileType* Type;
        int32_t Expected;
    } Cases[] = {
        {Good, &PngType, 1},
        {Png(640, 480, 0, 0, 0), &PngType, 1},
        {Png(640, 480, 0, 0, 2), &PngType, -994},
        {Png(641, 480, 0, 0, 2), &PngType, -994},
        {Png(640, 480, 1, 0, 0), &PngType, -994},
        {Png(640, 480, 0, 1, 0), &PngType, -994},
        {Png(641, 480, 0, 0, 0), &PngType, -995},
        {Png(640, 481, 0, 0, 0), &PngType, -995},
        {Png(0xFFFFFFFF, 1, 0, 0, 0), &Unlimited, -995},
        {Png(0, 480, 0, 0, 0), &PngType, -999},
        {Png(640, 0, 0, 0, 0), &PngType, -999},
        {NoSignature, &PngType, -999},
        {LongChunk, &PngType, -999},
        {Elsewhere, &PngType, -999},
        {std::vector<uint8_t>(Good.begin(), Good.begin() + 28), &PngType, -999},
        {{}, &PngType, -999},
        {Good, &Gif, -1000},
        {Good, nullptr, -1000},
    };
    for (size_t Index = 0; Index < std::size(Cases); ++Index) {
        TStreamOf Stream(Cases[Index].Bytes, 3);
        EXPECT_EQ(CheckResFileStream(Stream, Cases[Index].Type), Cases[Index].Expected) << "case " << Index;
        EXPECT_EQ(Stream.Position(), 3) << "case " << Index;
    }
}

TEST(ResFileCheck, PngTruncatedAtEveryLength) {
    const std::vector<uint8_t> Good = Png(10, 10, 0, 0, 0);
    for (size_t Length = 0; Length < 29; ++Length) {
        TStreamOf Stream(std::vector<uint8_t>(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(Length)));
        EXPECT_EQ(CheckResFileStream(Stream, &PngType), -999) << Length;
    }
}

const TResFileType FontType{2, u"00010000", u".ttf"};

// The sample font passes; each damage a reader could trip over is refused with -999, a font above the cap with -998,
// and the stream position is kept.
TEST(ResFileCheck, TrueTypeStructureCheck) {
    using fontsamples::TBytes;
    const TBytes Good = fontsamples::TrueType();
    const std::vector<TResFileType> Types{PngType, FontType};
    TStreamOf Detected(Good, 7);
    EXPECT_EQ(DetectResFileType(Detected, Types), 2u);
    auto Without = [](const char* Tag) {
        auto Tables = fontsamples::TrueTypeTables();
        Tables.erase(Tag);
        return fontsamples::MakeTrueType(Tables);
    };
    auto Changed = [](const char* Tag, size_t At, uint32_t Value) {
        auto Tables = fontsamples::TrueTypeTables();
        fontsamples::Set16(Tables[Tag], At, Value);
        return fontsamples::MakeTrueType(Tables);
    };
    auto Cut = [](const char* Tag, size_t Length) {
        auto Tables = fontsamples::TrueTypeTables();
        Tables[Tag].resize(Length);
        return fontsamples::MakeTrueType(Tables);
    };
    // The first table record starts at 12: tag, check sum, offset, length.
    auto Record = [&Good](size_t At, uint32_t Value) {
        TBytes Bytes = Good;
        fontsamples::Set16(Bytes, At, Value >> 16);
        fontsamples::Set16(Bytes, At + 2, Value & 0xFFFF);
        return Bytes;
    };
    auto WithCount = [&Good](uint32_t Count) {
        TBytes Bytes = Good;
        fontsamples::Set16(Bytes, 4, Count);
        return Bytes;
    };
    TBytes Duplicate = Good;
    std::copy(Good.begin() + 12, Good.begin() + 16, Duplicate.begin() + 28);
    TBytes TooLarge = Good;
    TooLarge.resize(ResFileMaxFontSize + 1, 0);
    TBytes AtTheCap = Good;
    AtTheCap.resize(ResFileMaxFontSize, 0);
    struct TCase {
        const char* What;
        TBytes Bytes;
        int32_t Expected;
    } Cases[] = {
        {"sample font", Good, 1},
        {"padded up to the cap", AtTheCap, 1},
        {"above the cap", TooLarge, -998},
        {"another version", Record(0, 0x4F54544F), -999},
        {"no tables", WithCount(0), -999},
        {"more tables than the file holds", WithCount(0xFFFF), -999},
        {"a table beyond the end", Record(12 + 8, 0xFFFFFFF0u), -999},
        {"a table longer than the file", Record(12 + 12, 0x7FFFFFFFu), -999},
        {"a table inside the directory", Record(12 + 8, 4), -999},
        {"the same table twice", Duplicate, -999},
        {"no cmap", Without("cmap"), -999},
        {"no glyf", Without("glyf"), -999},
        {"no head", Without("head"), -999},
        {"no hhea", Without("hhea"), -999},
        {"no hmtx", Without("hmtx"), -999},
        {"no loca", Without("loca"), -999},
        {"no maxp", Without("maxp"), -999},
        {"no name", Without("name"), -999},
        {"no post is fine", Without("post"), 1},
        {"head without magic", Changed("head", 12, 0x5F0E), -999},
        {"head cut short", Cut("head", 50), -999},
        {"8 units per em", Changed("head", 18, 8), -999},
        {"20000 units per em", Changed("head", 18, 20000), -999},
        {"location format 2", Changed("head", 50, 2), -999},
        {"no glyphs", Changed("maxp", 4, 0), -999},
        {"no metrics", Changed("hhea", 34, 0), -999},
        {"more metrics than glyphs", Changed("hhea", 34, 3), -999},
        {"metrics cut short", Cut("hmtx", 6), -999},
        {"locations cut short", Cut("loca", 4), -999},
        {"long locations too short", Changed("head", 50, 1), -999},
    };
    for (const TCase& Case : Cases) {
        TStreamOf Stream(Case.Bytes, 5);
        EXPECT_EQ(CheckResFileStream(Stream, &FontType), Case.Expected) << Case.What;
        EXPECT_EQ(Stream.Position(), 5) << Case.What;
    }
    // Cut anywhere, the font no longer holds its last table.
    for (size_t Length = 0; Length < Good.size(); Length += 3) {
        TStreamOf Stream(TBytes(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(Length)));
        EXPECT_EQ(CheckTrueTypeFont(Stream), -999) << Length;
    }
    // A font is no picture, and a type that is neither is not analysed.
    const TResFileType Gif{3, u"474946", u".gif"};
    TStreamOf AsPicture(Good);
    EXPECT_EQ(CheckResFileStream(AsPicture, &PngType), -999);
    EXPECT_EQ(CheckResFileStream(AsPicture, &Gif), -1000);
    TStreamOf PictureAsFont(Png(10, 10, 0, 0, 0));
    EXPECT_EQ(CheckResFileStream(PictureAsFont, &FontType), -999);
}

TEST(ResFileCheck, ExportNames) {
    const std::u16string Long(300, u'a');
    struct TCase {
        std::u16string Label;
        std::u16string Extension;
        std::optional<std::u16string> Expected;
    } Cases[] = {
        {u"logo", u".png", u"logo.png"},
        {u"..\\..\\x", u".png", u".._.._x.png"},
        {u"/etc/passwd", u".png", u"_etc_passwd.png"},
        {u"a/b", u"", u"a_b"},
        {u"a:b*c?d\"e<f>g|h", u".png", u"a_b_c_d_e_f_g_h.png"},
        {std::u16string(u"a\0b\x01", 4), u".png", u"a_b_.png"},
        {u"..", u".png", std::nullopt},
        {u".", u".png", std::nullopt},
        {u"", u".png", std::nullopt},
        {u"x", u".png/../x", u"x"},
        {u"x", u"png", u"x"},
        {u"x", u".", u"x"},
        {u"x", u".abcdefgh", u"x.abcdefgh"},
        {u"x", u".abcdefghi", u"x"},
        {Long, u".png", std::u16string(100, u'a') + u".png"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ResFileExportName(Case.Label, Case.Extension), Case.Expected) << UnicodeString(Case.Label).ToUtf8();
}

TEST(ResFileCheck, ExportPathsStayInTheFolder) {
    const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "resfilecheck-paths";
    std::filesystem::create_directories(Folder);
    const std::u16string Stored = UnicodeString::FromUtf8(Folder.string());
    std::u16string Backslashed = Stored;
    for (char16_t& Char : Backslashed)
        if (Char == u'/')
            Char = u'\\';
    const std::filesystem::path Base = std::filesystem::weakly_canonical(Folder);
    for (const std::u16string& Root : {Stored, Backslashed, Stored + u"/"}) {
        for (const char16_t* Label : {u"..\\..\\x", u"/etc/passwd", u"a/b", u"logo"}) {
            const auto Path = ResFileExportPath(Root, Label, u".png");
            ASSERT_TRUE(Path.has_value());
            EXPECT_EQ(Path->parent_path(), Base);
        }
        EXPECT_FALSE(ResFileExportPath(Root, u"..", u".png").has_value());
    }
    EXPECT_FALSE(ResFileExportPath(u"", u"logo", u".png").has_value());
    std::filesystem::remove_all(Folder);
}

} // namespace resfilechecktests
