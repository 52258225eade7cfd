// Tests of the log engine's configuration: command-line options, settings-store values, banners, switches.
#include "LogTestSupport.h"

#include "Platform/Encoding.h"
#include "Platform/Registry.h"
#include "VAQUtil/VAQMsgForm.h"
#include "VAQUtil/VAQOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace infoconfigtests {

using namespace Vaqinfo_ns;
using vaqtest::TDebugCapture;

struct TParseCase {
    std::vector<std::u16string> args;
    uint32_t filter;
    uint32_t depth;
    std::u16string base;
    std::vector<std::u16string> warnings;
};

TEST(InfoConfig, CommandLineOptions) {
    const TParseCase cases[] = {
        {{u"-debug:0x30205"}, 0x30205, 50, u"", {}},
        {{u"-debug:$105"}, 0x105, 50, u"", {}},
        {{u"-debug:0xFFFFFFFF"}, 0xFFFFFFFF, 50, u"", {}},
        {{u"-debug:4", u"-file:my log"}, 0x104, 50, u"my_log", {}},
        {{u"-file:a.b"}, 0x100, 50, u"a_b", {}},
        {{u"-file:../../etc/x"}, 0x100, 50, u"______etc_x", {}},
        {{u"-csdepth:0"}, 0, 0, u"", {}},
        {{u"-csdepth:255"}, 0, 255, u"", {}},
        {{u"x-debug:0x104"},
         0,
         50,
         u"", // the number is read from the 8th character on
         {u"Warning: x-debug:0x104: the log filter is no 32-bit number; 0x00000000 is used"}},
        // Values that are not taken as written keep their results, with a warning that names them.
        {{u"-debug:x"}, 0, 50, u"", {u"Warning: -debug:x: the log filter is no 32-bit number; 0x00000000 is used"}},
        {{u"-debug:0x100000000"},
         0,
         50,
         u"",
         {u"Warning: -debug:0x100000000: the log filter is no 32-bit number; 0x00000000 is used"}},
        {{u"-file:t", u"-debug:garbage"},
         0x100,
         50,
         u"t", // the earlier log file stays
         {u"Warning: -debug:garbage: the log filter is no 32-bit number; 0x00000100 is used"}},
        {{u"-csdepth:300"}, 0, 44, u"", {u"Warning: -csdepth:300: the call stack depth must be 0-255; 44 is used"}},
        {{u"-csdepth:-1"}, 0, 255, u"", {u"Warning: -csdepth:-1: the call stack depth must be 0-255; 255 is used"}},
        {{u"-csdepth:deep"}, 0, 0, u"", {u"Warning: -csdepth:deep: the call stack depth must be 0-255; 0 is used"}},
        {{u"-file:"}, 0x100, 50, u"", {u"Warning: -file: names no file; no log file is written"}},
    };
    for (const auto& c : cases) {
        TVAQInfoSettings s;
        std::vector<UnicodeString> args(c.args.begin(), c.args.end());
        const TVAQCommandSwitches sw = TVAQInfoFormatter::ParseCommandLine(args, s);
        SCOPED_TRACE(Platform::Utf16ToUtf8(c.args.back()));
        EXPECT_EQ(s.filter, c.filter);
        EXPECT_EQ(s.maxDepth, c.depth);
        EXPECT_EQ(s.logFileBase, c.base);
        EXPECT_EQ(std::vector<std::u16string>(sw.warnings.begin(), sw.warnings.end()), c.warnings);
    }
    TVAQInfoSettings s;
    const TVAQCommandSwitches sw = TVAQInfoFormatter::ParseCommandLine({u"/VERSION", u"-Console", u"-debughelp"}, s);
    EXPECT_TRUE(sw.version && sw.console && sw.debugHelp);
    EXPECT_FALSE(TVAQInfoFormatter::ParseCommandLine({u"version", u"--console"}, s).version);
}

namespace {

// Records the forms shown and answers OK.
class TRecordingHost : public IVAQMsgFormHost {
public:
    struct TMeasure : IVAQTextMeasure {
        int TextWidth(std::u16string_view l) override { return static_cast<int>(l.size()) * 6; }
        int LineHeight() override { return 13; }
    } measure;
    std::vector<UnicodeString> shown;
    IVAQTextMeasure& Measure() override { return measure; }
    TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(TVAQMsgForm& form) override {
        shown.push_back(form.LabelText());
        return 1;
    }
};

struct TConstructFixture : ::testing::Test {
    TDebugCapture capture;
    TRecordingHost host;
    TVAQInfoFormatter engine;
    std::string settingsDir;

    void SetUp() override {
        Platform::SetMainThread();
        SetMsgFormHost(&host);
        std::string tmpl = (std::filesystem::temp_directory_path() / "vaqcfgXXXXXX").string();
        settingsDir = mkdtemp(tmpl.data());
        setenv("VAQ_SETTINGS_DIR", settingsDir.c_str(), 1);
        unsetenv("VAQ_INFOFMTR_USEREG");
    }
    void TearDown() override {
        engine.Stop();
        SetMsgFormHost(nullptr);
        unsetenv("VAQ_SETTINGS_DIR");
        std::filesystem::remove_all(settingsDir);
    }
    TVAQStartInfo Info(std::vector<UnicodeString> args) {
        TVAQStartInfo info;
        info.args = std::move(args);
        info.logDirectory = settingsDir + "/log";
        info.versionText = u"10.2.3.0";
        info.watchdog = false; // the pending text stays where the test can read it
        return info;
    }
    size_t Count(std::u16string_view what) {
        size_t n = 0;
        for (const auto& l : capture.Lines())
            n += l.find(what) != std::u16string::npos;
        return n;
    }
};

} // namespace

TEST_F(TConstructFixture, BannersFollowTheFilter) {
    EXPECT_EQ(engine.Construct(Info({u"-debug:0x305"})), -1);
    EXPECT_EQ(Count(u"COMMON RUNTIME PROTOCOL STARTET"), 1u);
    EXPECT_EQ(Count(u"PROGRAM = VAQ NA2 Config, VERSION = 10.2.3.0, Is-Elevated = "), 1u);
    EXPECT_EQ(Count(u"MessageLevel = <00000305>"), 1u);
    EXPECT_EQ(Count(u"VAQInfo timechanged-wnd(0x"), 1u);
    EXPECT_EQ(Count(u"Current directory: \""), 1u);
    EXPECT_EQ(Count(u"Trace calls enabled."), 1u);
    EXPECT_EQ(Count(u"Max. depth: 50"), 1u);
    EXPECT_EQ(Count(u"Logging to file"), 0u);
    engine.Stop();
    EXPECT_EQ(Count(u"RUNTIME PROTOCOL STOPPED"), 1u);
}

TEST_F(TConstructFixture, BadSwitchValuesAreWarnedOnStandardError) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.Construct(Info({u"-csdepth:300", u"-debug:0x305"})), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: -csdepth:300: the call stack depth must be 0-255; 44 is used\n");
    EXPECT_EQ(engine.GetMaxDepth(), 44u);
    EXPECT_EQ(Count(u"Max. depth: 44"), 1u);
}

TEST_F(TConstructFixture, NoFilterNoBanner) {
    EXPECT_EQ(engine.Construct(Info({})), -1);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TConstructFixture, DebugHelpShowsTheHelpAndEnds) {
    EXPECT_EQ(engine.Construct(Info({u"-debughelp"})), 0);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].rfind(u"Help on integrated debug message output engine", 0), 0u);
    EXPECT_NE(host.shown[0].find(u"0x01000000\t enable HWDB fitter tracing \n"), std::u16string::npos);
    // The range that -csdepth: takes (0 keeps no traced calls), as the README states it.
    EXPECT_NE(host.shown[0].find(u"<depth>:\t max. call stack depth to display, 0-255\n"), std::u16string::npos);
}

TEST_F(TConstructFixture, SettingsStoreReplacesTheCommandLineFilterWithoutFileOption) {
    {
        Vaqutil_ns::TVAQOptions options(Vaqutil_ns::TVAQRootKey::CurrentUser, u"VAQ NA2 Config", u"");
        options.SetValue(u"debuglevel", Variant(0x105));
        options.SetValue(u"debugfilename", Variant(UnicodeString(u"../evil/path")));
        ASSERT_TRUE(options.Write());
    }
    EXPECT_EQ(engine.Construct(Info({u"-debug:0x30205"})), -1);
    EXPECT_EQ(engine.GetMessageFilter(), 0x105u);
    // The stored name gets the same character check as -file:; the lines now go to its log file.
    EXPECT_NE(engine.PendingText().find(u"Logging to file: ___evil_path\n"), std::u16string::npos);
    EXPECT_NE(engine.FindLogFilePath().find("/log/___evil_path-"), std::string::npos);
    engine.Stop();

    TVAQInfoFormatter withFile;
    EXPECT_EQ(withFile.Construct(Info({u"-debug:0x30205", u"-file:trace"})), -1);
    EXPECT_EQ(withFile.GetMessageFilter(), 0x30305u);
}

TEST_F(TConstructFixture, InsideAModuleTheHostFilterAndLogAreUsed) {
    TVAQInfoSettings hs;
    hs.filter = 0x20104;
    InfoFormatter().Start(hs);
    TVAQStartInfo info = Info({u"-debug:0x10F", u"-file:trace"});
    info.inModule = true;
    info.moduleFileName = u"/opt/vaq/libplugin.so";
    EXPECT_EQ(engine.Construct(info), -1);
    EXPECT_EQ(engine.GetMessageFilter(), 0x20104u); // the host's filter
    capture.Clear();
    engine.Print(0x104, u"from the module");
    const auto lines = capture.Lines();
    InfoFormatter().Stop();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"INFO   IFF from the module"), std::u16string::npos);
}

TEST_F(TConstructFixture, OldLogFilesAreDeletedFromNumberHundredOn) {
    TVAQInfoSettings s;
    s.logFileBase = u"rot";
    s.logDirectory = settingsDir + "/rot";
    engine.Start(s);
    for (int n = 0; n < 100; ++n) {
        const std::string path = s.logDirectory + "/" + engine.GetLogFileName(n).ToUtf8();
        { std::ofstream(path).put('x'); }
        ASSERT_EQ(truncate(path.c_str(), 52428800 + 1), 0); // sparse, full
    }
    EXPECT_NE(engine.FindLogFilePath().find("-0100-"), std::string::npos);
    engine.FindLogFilePath(); // from number 100 on, numbers 0 to 19 go
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(std::filesystem::exists(s.logDirectory + "/" + engine.GetLogFileName(n).ToUtf8()), n >= 20) << n;
}

} // namespace infoconfigtests
