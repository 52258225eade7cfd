// Tests of the file information provider, version data queries, the raw walk and the version report.
#include "LogTestSupport.h"

#include "Platform/DateTime.h"
#include "VAQUtil/VAQFileVersion.h"
#include "VAQUtil/VAQVersionData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace fileversiontests {

using namespace Vaqutil_ns;

namespace {

namespace fs = std::filesystem;

// ---- A hand-made writer of version data, independent of the library's ----

struct TBlock {
    std::u16string key;
    uint16_t type = 1;
    uint16_t valueLength = 0;
    std::vector<uint8_t> value;
    std::vector<TBlock> children;
};

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
void Pad(std::vector<uint8_t>& out) {
    while (out.size() % 4)
        out.push_back(0);
}

void Serialize(const TBlock& b, std::vector<uint8_t>& out) {
    Pad(out);
    const size_t start = out.size();
    Put16(out, 0);
    Put16(out, b.valueLength);
    Put16(out, b.type);
    for (char16_t c : b.key)
        Put16(out, c);
    Put16(out, 0);
    Pad(out);
    out.insert(out.end(), b.value.begin(), b.value.end());
    for (const TBlock& c : b.children)
        Serialize(c, out);
    const size_t length = out.size() - start;
    out[start] = static_cast<uint8_t>(length & 0xFF);
    out[start + 1] = static_cast<uint8_t>(length >> 8);
}

// A string block; valueLength counts the terminating zero unless given.
TBlock Str(std::u16string name, std::u16string value, int valueLength = -1) {
    TBlock b{std::move(name), 1, 0, {}, {}};
    for (char16_t c : value)
        Put16(b.value, c);
    Put16(b.value, 0);
    b.valueLength = static_cast<uint16_t>(valueLength >= 0 ? valueLength : static_cast<int>(value.size()) + 1);
    return b;
}

TBlock Table(std::u16string key, std::vector<TBlock> strings) {
    return TBlock{std::move(key), 1, 0, {}, std::move(strings)};
}

TBlock StringInfo(std::vector<TBlock> tables) {
    return TBlock{u"StringFileInfo", 1, 0, {}, std::move(tables)};
}

TBlock VarInfo(std::vector<std::pair<uint16_t, uint16_t>> translations) {
    TBlock var{u"Translation", 0, static_cast<uint16_t>(translations.size() * 4), {}, {}};
    for (auto [lang, cp] : translations) {
        Put16(var.value, lang);
        Put16(var.value, cp);
    }
    return TBlock{u"VarFileInfo", 1, 0, {}, {var}};
}

std::vector<uint8_t> Resource(std::array<uint16_t, 4> version, std::vector<TBlock> children, bool withFixed = true) {
    TBlock root{u"VS_VERSION_INFO", 0, 0, {}, std::move(children)};
    if (withFixed) {
        root.valueLength = 52;
        const uint32_t words[13] = {0xFEEF04BD,
                                    0x10000,
                                    uint32_t(version[0]) << 16 | version[1],
                                    uint32_t(version[2]) << 16 | version[3],
                                    0,
                                    0,
                                    0x3F,
                                    0,
                                    0,
                                    1,
                                    0,
                                    0,
                                    0};
        for (uint32_t w : words)
            Put32(root.value, w);
    }
    std::vector<uint8_t> out;
    Serialize(root, out);
    return out;
}

// Serves made-up version data by file name while it lives.
class TFakeSource : public IVersionDataSource {
public:
    TFakeSource() { previous_ = SetVersionDataSource(this); }
    ~TFakeSource() override { SetVersionDataSource(previous_); }
    std::vector<uint8_t> Load(const UnicodeString& fileName) override {
        const auto it = data.find(fileName);
        return it == data.end() ? std::vector<uint8_t>() : it->second;
    }
    std::map<UnicodeString, std::vector<uint8_t>> data;

private:
    IVersionDataSource* previous_;
};

struct TFileVersionFixture : ::testing::Test {
    fs::path dir;
    UnicodeString file;
    TFakeSource source;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vaqfvXXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = UnicodeString::FromUtf8((dir / "Component.bin").string());
        std::ofstream(dir / "Component.bin", std::ios::binary) << "0123456789";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Serve(std::vector<uint8_t> data) { source.data[file] = std::move(data); }
    TVersionLines Query(std::u16string_view name) {
        TFileInfoProvider p(file);
        TVersionLines lines;
        p.QueryVersionString(lines, name, true);
        return lines;
    }
};

} // namespace

TEST_F(TFileVersionFixture, MissingFileAndFileWithoutVersionData) {
    const UnicodeString missing = UnicodeString::FromUtf8((dir / "none.exe").string());
    TFileInfoProvider p(missing);
    EXPECT_EQ(p.Status(), FI_NO_FILE);
    EXPECT_EQ(p.GetInfoFlags(), 0u);
    EXPECT_EQ(p.Size(), -1);
    EXPECT_EQ(p.Created().value, 0.0);
    EXPECT_EQ(p.LastWritten().value, 0.0);
    uint32_t number = 0xDEAD;
    EXPECT_EQ(p.GetVersionNumber(number), FI_NO_VERSION);
    EXPECT_EQ(number, 0xDEADu);

    TFileInfos infos;
    EXPECT_EQ(p.GetFileInfos(infos), FI_OK);
    EXPECT_EQ(infos.FileName, u"none.exe");
    EXPECT_EQ(infos.FilePath, UnicodeString::FromUtf8(dir.string() + "/"));
    EXPECT_EQ(infos.Size, -1);
    EXPECT_EQ(infos.Created.value, 0.0);
    EXPECT_EQ(infos.LastWritten.value, 0.0);
    EXPECT_TRUE(infos.VersionInfos.FileVersion.empty());
    EXPECT_TRUE(infos.VersionInfos.ProductName.empty());
    EXPECT_EQ(infos.VersionInfos.Language, 0);
    EXPECT_EQ(infos.VersionInfos.CodePage, 0);

    // A folder is no file.
    EXPECT_EQ(TFileInfoProvider(UnicodeString::FromUtf8(dir.string())).Status(), FI_NO_FILE);

    TFileInfoProvider plain(file);
    EXPECT_EQ(plain.Status(), FI_OK);
    EXPECT_EQ(plain.GetInfoFlags(), 0u);
    EXPECT_EQ(plain.Size(), 10);
    EXPECT_GT(plain.LastWritten().value, 0.0);
    UnicodeString report = u"stale";
    int32_t count = -1;
    GetVersionInfoReport(report, file, &count);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetFileVersionNumber(file), 0u);
}

TEST_F(TFileVersionFixture, FullVersionData) {
    Serve(
        Resource({3, 1, 0, 7},
                 {StringInfo({Table(u"040704B0", {Str(u"FileVersion", u"3.1.0.7"), Str(u"ProductName", u"Demo"),
                                                  Str(u"Comments", u"none"), Str(u"FileDescription", u"Demo tool")})}),
                  VarInfo({{0x0407, 0x04B0}})}));
    TFileInfoProvider p(file);
    EXPECT_EQ(p.Status(), FI_OK);
    EXPECT_EQ(p.GetInfoFlags(), unsigned(FI_HAS_VERSIONDATA | FI_HAS_FILEVERSION | FI_HAS_PRODUCTNAME |
                                         FI_HAS_COMMENTS | FI_HAS_FIXEDINFO | FI_HAS_FILEDESCRIPTION));
    EXPECT_EQ(p.StringList(0), TVersionLines{u"FileVersion(L: 0x0407 CP: 0x04B0);3.1.0.7"});
    uint32_t number = 0;
    EXPECT_EQ(p.GetVersionNumber(number), FI_OK);
    EXPECT_EQ(number, 0x03010007u);
    EXPECT_EQ(GetFileVersionNumber(file), 0x03010007u);

    TFileInfos infos;
    infos.VersionInfos.InternalName = u"kept";
    EXPECT_EQ(p.GetFileInfos(infos), FI_OK);
    EXPECT_EQ(infos.FileName, u"Component.bin");
    EXPECT_EQ(infos.Size, 10);
    EXPECT_EQ(infos.VersionInfos.FileVersion, u"3.1.0.7");
    EXPECT_EQ(infos.VersionInfos.ProductName, u"Demo");
    EXPECT_EQ(infos.VersionInfos.Comments, u"none");
    EXPECT_EQ(infos.VersionInfos.FileDescription, u"Demo tool");
    EXPECT_EQ(infos.VersionInfos.InternalName, u"kept"); // not found: the record keeps its value
    EXPECT_EQ(infos.VersionInfos.Language, 0x0407);
    EXPECT_EQ(infos.VersionInfos.CodePage, 0x04B0);

    int32_t count = 0;
    UnicodeString report;
    GetVersionInfoReport(report, file, &count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(report, u"[INFO] Number of found strings: 4\n"
                      u"[DATA] Comments       : \"none\"\n"
                      u"[DATA] FileDescription: \"Demo tool\"\n"
                      u"[DATA] FileVersion    : \"3.1.0.7\"\n"
                      u"[DATA] ProductName    : \"Demo\"");

    testing::internal::CaptureStdout();
    EXPECT_EQ(PrintVersionInfo(file), 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n" + report.ToUtf8());
}

TEST(FileVersion, PackedVersionNumbers) {
    const struct {
        std::array<uint16_t, 4> version;
        uint32_t packed;
    } cases[] = {
        {{3, 1, 0, 7}, 0x03010007},
        {{1, 2, 300, 4}, 0x01022C04}, // a part above 255 keeps its low byte
        {{256, 511, 0, 65535}, 0x00FF00FF},
    };
    for (const auto& c : cases) {
        TFixedFileInfo info{};
        info[2] = uint32_t(c.version[0]) << 16 | c.version[1];
        info[3] = uint32_t(c.version[2]) << 16 | c.version[3];
        EXPECT_EQ(PackFileVersion(info), c.packed);
    }
}

TEST_F(TFileVersionFixture, ResourcesWithoutStringsOrFixedPart) {
    // A translation table but no strings: the report is the information line alone.
    Serve(Resource({1, 0, 0, 0}, {VarInfo({{0x0409, 0x04B0}})}));
    {
        TFileInfoProvider p(file);
        EXPECT_EQ(p.GetInfoFlags(), unsigned(FI_HAS_VERSIONDATA | FI_HAS_FIXEDINFO));
        TVersionLines lines;
        EXPECT_EQ(p.QueryVersionString(lines, u"FileVersion", true), FI_NOT_FOUND);
        UnicodeString report;
        int32_t count = -1;
        GetVersionInfoReport(report, file, &count);
        EXPECT_EQ(report, u"[INFO] Number of found strings: 0");
        EXPECT_EQ(count, 0);
    }
    // No Translation value: strings are not looked for at all.
    Serve(Resource({1, 0, 0, 0}, {StringInfo({Table(u"040904B0", {Str(u"FileVersion", u"1.0")})})}));
    {
        TFileInfoProvider p(file);
        EXPECT_EQ(p.GetInfoFlags(), unsigned(FI_HAS_VERSIONDATA | FI_HAS_FIXEDINFO));
        TVersionLines lines;
        EXPECT_EQ(p.QueryVersionString(lines, u"FileVersion", true), FI_NO_VERSION);
    }
    // No fixed part.
    Serve(Resource({}, {VarInfo({{0x0409, 0x04B0}})}, false));
    {
        TFileInfoProvider p(file);
        EXPECT_EQ(p.GetInfoFlags(), unsigned(FI_HAS_VERSIONDATA));
        uint32_t number = 0;
        EXPECT_EQ(p.GetVersionNumber(number), FI_NOT_FOUND);
        EXPECT_EQ(GetFileVersionNumber(file), 0u);
    }
}

TEST_F(TFileVersionFixture, RawWalkFindsWhatTheDirectQueryMisses) {
    // The translation names code page 04E4, the only table is 04b0 (written in lower case).
    Serve(Resource({1, 0, 0, 0},
                   {StringInfo({Table(u"040904b0", {Str(u"ProductName", u"Tool"), Str(u"Comments", u"", 0)})}),
                    VarInfo({{0x0409, 0x04E4}})}));
    EXPECT_EQ(Query(u"ProductName"), TVersionLines{u"ProductName(L: 0x0409 CP: 0x04b0);Tool"});

    // A value of length 0 is missed by the direct query; the raw walk lists it empty (with the code
    // page as the table key writes it). A value that is only its terminating zero is found directly,
    // whatever the case of the table key.
    Serve(Resource({1, 0, 0, 0},
                   {StringInfo({Table(u"040904b0", {Str(u"Comments", u"", 0), Str(u"PrivateBuild", u"", 1),
                                                    Str(u"ProductName", u"Old"), Str(u"ProductName", u"New")})}),
                    VarInfo({{0x0409, 0x04B0}})}));
    EXPECT_EQ(Query(u"Comments"), TVersionLines{u"Comments(L: 0x0409 CP: 0x04b0);"});
    EXPECT_EQ(Query(u"PrivateBuild"), TVersionLines{u"PrivateBuild(L: 0x0409 CP: 0x04B0);"});
    EXPECT_EQ(Query(u"ProductName"), TVersionLines{u"ProductName(L: 0x0409 CP: 0x04B0);Old"}); // the first block
    EXPECT_TRUE(Query(u"SpecialBuild").empty());
}

TEST_F(TFileVersionFixture, TwoTranslationsGiveLinesInTranslationOrder) {
    Serve(Resource({2, 0, 0, 0}, {StringInfo({Table(u"040704B0", {Str(u"FileVersion", u"2.0 de")}),
                                              Table(u"040904B0", {Str(u"FileVersion", u"2.0 en")})}),
                                  VarInfo({{0x0409, 0x04B0}, {0x0407, 0x04B0}})}));
    EXPECT_EQ(Query(u"FileVersion"), (TVersionLines{u"FileVersion(L: 0x0409 CP: 0x04B0);2.0 en",
                                                    u"FileVersion(L: 0x0407 CP: 0x04B0);2.0 de"}));
    TFileInfoProvider p(file);
    TFileInfos infos;
    p.GetFileInfos(infos);
    EXPECT_EQ(infos.VersionInfos.FileVersion, u"2.0 en");
    EXPECT_EQ(infos.VersionInfos.Language, 0x0409);

    UnicodeString report;
    GetVersionInfoReport(report, file);
    EXPECT_EQ(report, u"[INFO] Number of found strings: 2\n"
                      u"[DATA] FileVersion: \"2.0 en\"\n"
                      u"[DATA] FileVersion: \"2.0 de\"");
}

TEST_F(TFileVersionFixture, TimesAreUtc) {
    // 2024-03-05 11:00:00.250 UTC, read on a system one hour ahead of UTC.
    const char* oldTz = std::getenv("TZ");
    const std::string savedTz = oldTz ? oldTz : "";
    setenv("TZ", "XYZ-1", 1);
    tzset();
    const struct timespec times[2] = {{1709636400, 250000000}, {1709636400, 250000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.ToUtf8().c_str(), times, 0), 0);
    TFileInfoProvider p(file);
    const auto parts = Platform::DecodeDateTime(p.LastWritten());
    EXPECT_EQ(parts.year, 2024);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 5);
    EXPECT_EQ(parts.hour, 11);
    EXPECT_EQ(parts.minute, 0);
    EXPECT_EQ(parts.millisecond, 250);
    if (oldTz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(TFileVersionFixture, MalformedVersionDataNeverCrashes) {
    const std::vector<uint8_t> good = Resource(
        {1, 2, 3, 4}, {StringInfo({Table(u"040904B0", {Str(u"FileVersion", u"1.2.3.4"), Str(u"Comments", u"c")})}),
                       VarInfo({{0x0409, 0x04B0}, {0x0407, 0x04E4}})});
    std::vector<std::vector<uint8_t>> cases;
    for (size_t n = 0; n < good.size(); ++n)
        cases.emplace_back(good.begin(), good.begin() + n); // every cut
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t v : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x07}}) {
            cases.push_back(good);
            cases.back()[i] = v;
        }
    }
    for (const auto& data : cases) {
        Serve(data);
        TFileInfoProvider p(file);
        EXPECT_EQ(p.Status(), FI_OK);
        TFileInfos infos;
        p.GetFileInfos(infos);
        UnicodeString report;
        GetVersionInfoReport(report, file);
    }
    // A root whose length is 0 or beyond the data gives nothing.
    std::vector<uint8_t> zero = good;
    zero[0] = zero[1] = 0;
    EXPECT_FALSE(QueryVersionBlock(zero, u"\\"));
    EXPECT_TRUE(ParseVersionStringTables(zero).empty());
    std::vector<uint8_t> longer = good;
    longer[1] = 0xFF;
    EXPECT_FALSE(QueryVersionBlock(longer, u"\\"));
}

TEST(FileVersion, WriterAndReaderAgree) {
    const TVersionString strings[] = {{u"FileVersion", u"4.5.6.7"}, {u"Comments", u""}};
    TVersionDataContent content;
    content.fileVersion = {4, 5, 6, 7};
    content.productVersion = {4, 5, 0, 0};
    content.language = 0x0407;
    content.codePage = 0x04E4;
    content.strings = strings;
    std::vector<uint8_t> data(WriteVersionData(content, nullptr));
    EXPECT_EQ(WriteVersionData(content, data.data()), data.size());

    TFixedFileInfo info{};
    ASSERT_TRUE(QueryFixedFileInfo(data, info));
    EXPECT_EQ(info[0], kFixedFileInfoSignature);
    EXPECT_EQ(PackFileVersion(info), 0x04050607u);
    EXPECT_EQ(info[4], 0x00040005u);
    std::vector<TVersionTranslation> translations;
    ASSERT_TRUE(QueryTranslations(data, translations));
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0].language, 0x0407);
    EXPECT_EQ(translations[0].codePage, 0x04E4);
    UnicodeString text;
    EXPECT_TRUE(QueryVersionText(data, u"\\StringFileInfo\\040704e4\\FileVersion", text));
    EXPECT_EQ(text, u"4.5.6.7");
    EXPECT_TRUE(QueryVersionText(data, u"\\StringFileInfo\\040704E4\\Comments", text));
    EXPECT_EQ(text, u"");
    EXPECT_FALSE(QueryVersionText(data, u"\\StringFileInfo\\040704E4\\ProductName", text));
    const auto tables = ParseVersionStringTables(data);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables.begin()->first, u"040704E4");
    EXPECT_EQ(tables.begin()->second.at(u"FileVersion"), u"4.5.6.7");

    const struct {
        std::u16string_view text;
        std::array<uint16_t, 4> numbers;
    } versions[] = {
        {u"10.2.3.0", {10, 2, 3, 0}}, {u"1.2", {1, 2, 0, 0}},     {u"1.2.3.4.5", {1, 2, 3, 4}},
        {u"", {0, 0, 0, 0}},          {u"7.1-rc1", {7, 1, 0, 0}},
    };
    for (const auto& v : versions)
        EXPECT_EQ(ParseVersionNumbers(v.text), v.numbers) << Platform::Format(u"%s", v.text).ToUtf8();
}

TEST(FileVersion, TheProgramCarriesTheBuildsVersionData) {
    const UnicodeString program = ProgramFilePath();
    const UnicodeString version = ProgramVersionText();
    ASSERT_FALSE(version.empty());
    TFileInfoProvider p(program);
    EXPECT_EQ(p.Status(), FI_OK);
    TFileInfos infos;
    p.GetFileInfos(infos);
    EXPECT_EQ(infos.VersionInfos.ProductName, u"VAQ NA2 Config");
    EXPECT_EQ(infos.VersionInfos.FileVersion, version);
    EXPECT_EQ(infos.VersionInfos.ProductVersion, version);
    EXPECT_EQ(infos.VersionInfos.Language, 0x0409);
    EXPECT_EQ(infos.VersionInfos.CodePage, 0x04B0);

    const auto n = ParseVersionNumbers(version);
    const uint32_t packed =
        uint32_t(n[0] & 0xFF) << 24 | uint32_t(n[1] & 0xFF) << 16 | uint32_t(n[2] & 0xFF) << 8 | (n[3] & 0xFF);
    EXPECT_EQ(GetFileVersionNumber(program), packed);
    // The same file by another path is still the program; another file has no version data.
    EXPECT_EQ(GetFileVersionNumber(u"/proc/self/exe"), packed);
    EXPECT_EQ(GetFileVersionNumber(u"/proc/self/cmdline"), 0u);

    int32_t count = 0;
    const UnicodeString report = ProgramVersionReport(&count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(report.rfind(u"[INFO] Number of found strings: 7\n[DATA] CompanyName     : \"VAQ\"\n", 0), 0u);
    EXPECT_NE(report.find(u"\n[DATA] ProductName     : \"VAQ NA2 Config\""), std::u16string::npos);
    EXPECT_NE(report.find(u"\n[DATA] ProductVersion  : \"" + version + u"\""), std::u16string::npos);
}

} // namespace fileversiontests
