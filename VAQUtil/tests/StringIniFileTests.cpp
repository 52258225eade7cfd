// Tests of the string INI file: the line rules, lookups and defaults, file encodings and built-in texts.
#include "VAQUtil/VAQStringIniFile.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/ProgramInfo.h"
#include "Platform/Streams.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace stringinifiletests {

using namespace Vaqutil_ns;
using Strings = std::vector<UnicodeString>;

namespace {

TStringIniFile FromText(std::string_view text) {
    return TStringIniFile(text.data(), static_cast<int>(text.size()), false);
}

Strings Sections(const Platform::TMemIniFile& ini) {
    Strings s;
    ini.ReadSections(s);
    return s;
}

Strings Keys(const Platform::TMemIniFile& ini, const UnicodeString& section) {
    Strings s;
    ini.ReadSection(section, s);
    return s;
}

// Runs the test in a folder of its own, so that relative file names point into it.
class StringIniFileInFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::getcwd(oldDir_, sizeof oldDir_), nullptr);
        ASSERT_EQ(::chdir(dir_.path.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(::chdir(oldDir_), 0);
        SetIniFileFolder("");
    }
    vaqtest::TTempDir dir_;
    char oldDir_[4096] = {};
};

} // namespace

TEST(StringIniFile, ReadsTheLineRules) {
    const TStringIniFile ini = FromText("orphan=1\r\n"
                                        "; a comment = not a key\r\n"
                                        "[  Main Section  ]\r\n"
                                        "   Key One   =   value with blanks   \n"
                                        "\t\n"
                                        "flag\r"
                                        "empty=\n"
                                        "a=b=c\n"
                                        "  ; indented comment\n"
                                        "[Other]\n"
                                        "x = 0x1F\n");

    EXPECT_EQ(Sections(ini), (Strings{u"Main Section", u"Other"}));
    EXPECT_EQ(Keys(ini, u"Main Section"), (Strings{u"Key One", u"flag", u"empty", u"a"}));
    EXPECT_EQ(ini.ReadString(u"Main Section", u"Key One", u"def"), u"value with blanks");
    EXPECT_EQ(ini.ReadString(u"Main Section", u"a", u"def"), u"b=c") << "split at the first \"=\"";
    EXPECT_EQ(ini.ReadString(u"Main Section", u"empty", u"def"), u"");
    // A line without "=" is a key without a value.
    EXPECT_TRUE(ini.ValueExists(u"Main Section", u"flag"));
    EXPECT_EQ(ini.ReadString(u"Main Section", u"flag", u"def"), u"def");
    // A key before the first section belongs to no section.
    for (const UnicodeString& section : Sections(ini))
        EXPECT_FALSE(ini.ValueExists(section, u"orphan"));
    EXPECT_FALSE(ini.SectionExists(u""));
    EXPECT_FALSE(ini.SectionExists(u"a comment"));
}

TEST(StringIniFile, LooksUpWithoutCaseAndFallsBackOnDefaults) {
    TStringIniFile ini = FromText(
        "[Default]\nMAX_FADERS=48\nHEX=0x1f\nHEX2=0X20\nDOLLAR=$10\nNEG=-5\nCOMMENTED=12 ; twelve\nWORD=abc\nEMPTY=\n"
        "[default]\nMAX_FADERS=99\nEXTRA=1\n"
        "[501]\nmax_faders=24\nMAX_FADERS=12\n");
    EXPECT_EQ(ini.ReadInteger(u"DEFAULT", u"max_faders", -1), 48);
    EXPECT_EQ(ini.ReadInteger(u"Default", u"HEX", -1), 31);
    EXPECT_EQ(ini.ReadInteger(u"Default", u"HEX2", -1), 32);
    EXPECT_EQ(ini.ReadInteger(u"Default", u"DOLLAR", -1), 16);
    EXPECT_EQ(ini.ReadInteger(u"Default", u"NEG", -1), -5);
    for (const char16_t* key : {u"COMMENTED", u"WORD", u"EMPTY", u"MISSING"}) {
        EXPECT_EQ(ini.ReadInteger(u"Default", key, -1), -1) << UnicodeString(key).ToUtf8();
    }
    EXPECT_EQ(ini.ReadInteger(u"Missing", u"MAX_FADERS", 7), 7);
    EXPECT_EQ(ini.ReadString(u"Missing", u"MAX_FADERS", u"d"), u"d");

    // A repeated section is listed twice, and both read the entries of the first.
    EXPECT_EQ(Sections(ini), (Strings{u"Default", u"default", u"501"}));
    EXPECT_FALSE(ini.ValueExists(u"default", u"EXTRA"));
    // A repeated key is listed twice and reads the first value.
    EXPECT_EQ(Keys(ini, u"501"), (Strings{u"max_faders", u"MAX_FADERS"}));
    EXPECT_EQ(ini.ReadInteger(u"501", u"MAX_FADERS", 0), 24);

    ini.SetCaseSensitive(true);
    EXPECT_EQ(ini.ReadInteger(u"default", u"EXTRA", 0), 1);
    EXPECT_EQ(ini.ReadInteger(u"501", u"MAX_FADERS", 0), 12);
    EXPECT_FALSE(ini.SectionExists(u"DEFAULT"));
}

TEST(StringIniFile, ListsSectionsBelowASection) {
    const TStringIniFile ini =
        FromText("[Plugins]\n[plugins\\Eq]\n[Plugins\\Eq\\Bands]\n[PluginsX]\n[Other\\Plugins\\A]\n");
    Strings below{u"stale"};
    ini.ReadSections(u"Plugins", below);
    EXPECT_EQ(below, (Strings{u"plugins\\Eq", u"Plugins\\Eq\\Bands"}));
}

TEST(StringIniFile, TextEndsAtItsFirstZeroAndIsReadAsAnsi) {
    const std::string text("[S]\nK=\xE4\x80\0\n[Hidden]\n", 14);
    const TStringIniFile ini = FromText(text);
    EXPECT_EQ(ini.ReadString(u"S", u"K", u""), u"\u00E4\u20AC");
    EXPECT_FALSE(ini.SectionExists(u"Hidden"));
    EXPECT_EQ(ini.FileName(), u"");

    EXPECT_TRUE(Sections(TStringIniFile(nullptr, 0, false)).empty());
    EXPECT_THROW(TStringIniFile(nullptr, 4, false), Platform::Exception);
    EXPECT_THROW(TStringIniFile("[S]", -1, false), Platform::Exception);
}

TEST_F(StringIniFileInFolder, FileFormReadsTheNamedFileInEachEncoding) {
    const std::u16string text = u"[S]\r\nK = \u00E4\u20AC\U0001D11E\r\n";
    const auto utf16 = [&](bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t c : text) {
            const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            out += bigEndian ? hi : lo;
            out += bigEndian ? lo : hi;
        }
        return out;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + Platform::Utf16ToUtf8(text)},
        {"UTF-16LE with mark", utf16(false)},
        {"UTF-16BE with mark", utf16(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vaqtest::WriteFile("Consts.ini", c.bytes);
        // The eleven bytes of the name with its terminating zero.
        const TStringIniFile ini("Consts.ini", 11, true);
        EXPECT_EQ(ini.ReadString(u"S", u"K", u""), u"\u00E4\u20AC\U0001D11E");
    }
    // Without a mark the file is ANSI: UTF-8 bytes read as two characters each.
    vaqtest::WriteFile("Consts.ini", "[S]\nK=\xC3\xA4\n");
    EXPECT_EQ(TStringIniFile("Consts.ini", 11, true).ReadString(u"S", u"K", u""), u"\u00C3\u00A4");

    vaqtest::WriteFile("Bad.ini", "\xEF\xBB\xBF[S]\nK=\xC3\n");
    EXPECT_THROW(TStringIniFile("Bad.ini", 8, true), EConvertError);
    EXPECT_THROW(TStringIniFile("Missing.ini", 12, true), Platform::EFOpenError);
    // A folder, a FIFO or a device is refused at once with its name and the reason, never read.
    std::filesystem::create_directory("Folder.ini");
    ASSERT_EQ(::mkfifo("Fifo.ini", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "Zero.ini");
    const std::pair<std::string, std::string> refused[] = {
        {"Folder.ini", "is a directory"}, {"Fifo.ini", "not a regular file"}, {"Zero.ini", "not a regular file"}};
    for (const auto& [name, reason] : refused) {
        try {
            TStringIniFile ini(name);
            ADD_FAILURE() << name;
        } catch (const Platform::EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + name + "\". " + reason);
        }
    }
}

TEST_F(StringIniFileInFolder, ChangesStayInMemory) {
    const std::string bytes = "[S]\nK=1\n";
    vaqtest::WriteFile("Consts.ini", bytes);
    TStringIniFile ini("Consts.ini", 11, true);
    ini.WriteString(u"S", u"K", u"2");
    ini.WriteString(u"New", u"N", u"3");
    EXPECT_EQ(ini.ReadInteger(u"S", u"K", 0), 2);
    EXPECT_EQ(ini.ReadInteger(u"new", u"n", 0), 3);
    EXPECT_EQ(vaqtest::ReadFile("Consts.ini"), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "no file written";
}

TEST_F(StringIniFileInFolder, BuiltInTextUnlessAFileOfThatNameExists) {
    SetIniFileFolder(dir_.path);
    EXPECT_EQ(GetIniFileFolder(), dir_.path + "/");
    const std::string builtIn = "[Default]\nMAX_FADERS=48\nMAX_BUSES=48\n";

    auto ini = CreateBuiltInIniFile("Consts.ini", builtIn);
    EXPECT_EQ(ini->ReadInteger(u"Default", u"MAX_FADERS", 0), 48);

    // The file replaces the built-in text completely: nothing is merged.
    vaqtest::WriteFile(dir_ / "Consts.ini", "[Default]\nMAX_FADERS=12\n");
    ini = CreateBuiltInIniFile("Consts.ini", builtIn);
    EXPECT_EQ(ini->ReadInteger(u"Default", u"MAX_FADERS", 0), 12);
    EXPECT_FALSE(ini->ValueExists(u"Default", u"MAX_BUSES"));

    // A file of that name in the working folder does not count; the folder does.
    std::filesystem::create_directory(dir_ / "elsewhere");
    SetIniFileFolder(dir_ / "elsewhere");
    EXPECT_EQ(CreateBuiltInIniFile("Consts.ini", builtIn)->ReadInteger(u"Default", u"MAX_FADERS", 0), 48);

    // An unreadable file of that name is an error, not a silent fall-back.
    std::filesystem::create_directory(dir_ / "elsewhere/Consts.ini");
    EXPECT_THROW(CreateBuiltInIniFile("Consts.ini", builtIn), Platform::EFOpenError);

    SetIniFileFolder("");
    const std::string program = Platform::GetProgramPath();
    EXPECT_EQ(GetIniFileFolder(), program.substr(0, program.rfind('/') + 1));
}

} // namespace stringinifiletests
