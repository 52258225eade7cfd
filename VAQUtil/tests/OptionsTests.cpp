// Tests of the program options in the settings store: probe, conversions, string lists, rights and logging.
#include "VAQUtil/VAQOptions.h"

#include "LogTestSupport.h"
#include "Platform/Registry.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace optionstests {

using namespace Vaqutil_ns;
using Platform::TRegistry;
using Platform::TRegRoot;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every write to a file fails (EFBIG) while it lives, also for the super-user.
class TNoFileWrites {
public:
    TNoFileWrites() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~TNoFileWrites() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit old_{};
    void (*handler_)(int);
};

constexpr TVAQRootKey kUser = TVAQRootKey::CurrentUser;
constexpr TVAQRootKey kMachine = TVAQRootKey::LocalMachine;
// Any kind other than the machine's selects the current user.
constexpr TVAQRootKey kUser0 = static_cast<TVAQRootKey>(0);

int NotElevated() {
    return 0;
}
int ElevationUnknown() {
    return -1;
}

// The settings store in a fresh temporary folder, and the process log engine letting the options'
// messages (codes 0x2002 to 0x2005) through to the captured debugger output.
struct TOptionsFixture : ::testing::Test {
    vaqtest::TDebugCapture capture;
    std::string dir;
    std::string oldSettings;
    bool hadSettings = false;

    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        dir = std::string(base && *base ? base : "/tmp") + "/vaqopt-XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        if (const char* old = std::getenv("VAQ_SETTINGS_DIR")) {
            oldSettings = old;
            hadSettings = true;
        }
        ::setenv("VAQ_SETTINGS_DIR", dir.c_str(), 1);
        Vaqinfo_ns::TVAQInfoSettings s;
        s.filter = 0x2005;
        Vaqinfo_ns::InfoFormatter().Start(s);
    }
    void TearDown() override {
        Vaqinfo_ns::InfoFormatter().Stop();
        SetOptionsElevationQuery(nullptr);
        if (hadSettings)
            ::setenv("VAQ_SETTINGS_DIR", oldSettings.c_str(), 1);
        else
            ::unsetenv("VAQ_SETTINGS_DIR");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string UserFile() const { return dir + "/user/settings.ini"; }
    std::string MachineFile() const { return dir + "/machine/settings.ini"; }

    // Writes the file of a root directly.
    void WriteRoot(const std::string& file, const std::string& text) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // The logged messages, each from after the line's prefix ("<tttt> LEVEL ").
    std::vector<std::u16string> Messages() {
        std::vector<std::u16string> out;
        for (const auto& line : capture.Lines()) {
            const size_t tag = line.find(u"> ");
            out.push_back(tag == std::u16string::npos ? line : line.substr(std::min(line.size(), tag + 9)));
        }
        return out;
    }
};

using TStrings = std::vector<UnicodeString>;
using TMessages = std::vector<std::u16string>;

} // namespace

TEST_F(TOptionsFixture, NewProgramGetsItsKeysAndAnEmptyMap) {
    TVAQOptions options(kUser, u"Prog");
    EXPECT_FALSE(options.ReadOnly());
    EXPECT_EQ(options.GetInteger(u"anything"), 0);
    EXPECT_EQ(options.GetString(u"anything"), u"");
    EXPECT_EQ(ReadAll(UserFile()), "[\"Software\"]\n\n[\"Software\\\\VAQ\"]\n\n[\"Software\\\\VAQ\\\\Prog\"]\n");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(TVAQOptions::IsKnownVAQApp(u"Prog", kUser));
    EXPECT_TRUE(TVAQOptions::IsKnownVAQApp(u"PROG", kUser0)); // key names ignore case
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Prog", kMachine));

    // A sub key goes below the program's key.
    TVAQOptions history(kUser, u"VAQMaintenance", u"HistoryTCP");
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists(u"\\Software\\VAQ\\VAQMaintenance\\HistoryTCP"));
}

TEST_F(TOptionsFixture, ValuesConvertAndNamesKeepTheirCase) {
    WriteRoot(UserFile(), "[\"Software\\\\VAQ\\\\Prog\"]\n"
                          "\"DebugLevel\"=dword:00030205\n"
                          "\"S7\"=sz:\"7\"\n"
                          "\"N7\"=dword:7\n"
                          "\"Neg\"=dword:FFFFFFFF\n"
                          "\"Letters\"=sz:\"abc\"\n"
                          "\"debugfilename\"=sz:\"my log\"\n");
    TVAQOptions options(kUser, u"Prog");
    EXPECT_EQ(options.GetInteger(u"S7"), 7);
    EXPECT_EQ(options.GetInteger(u"N7"), 7);
    EXPECT_EQ(options.GetInteger(u"Neg"), -1);
    EXPECT_EQ(options.GetString(u"N7"), u"7");
    EXPECT_EQ(options.GetInteger(u"DebugLevel"), 0x30205);
    EXPECT_EQ(options.GetInteger(u"debuglevel"), 0);
    EXPECT_EQ(options.GetString(u"debugfilename"), u"my log");
    EXPECT_EQ(options.GetString(u"DebugFileName"), u"");
    EXPECT_THROW(options.GetInteger(u"Letters"), EVariantTypeCastError);
    EXPECT_TRUE(Messages().empty());
    // The probe value is gone again.
    EXPECT_EQ(ReadAll(UserFile()).find("TestWrite"), std::string::npos);
}

TEST_F(TOptionsFixture, ValueTypesTheStoreCannotMapAreSkipped) {
    WriteRoot(UserFile(), "[\"Software\\\\VAQ\\\\Prog\"]\n"
                          "\"b\"=binary:0102\n"
                          "\"e\"=expand_sz:\"x\"\n"
                          "\"m\"=multi_sz:\"a\"\n"
                          "\"n\"=none:\n"
                          "\"q\"=qword:5\n"
                          "\"s\"=sz:\"kept\"\n");
    TVAQOptions options(kUser, u"Prog");
    EXPECT_EQ(Messages(),
              (TMessages{u"Unknown data type for : m", u"Unknown data type for : n", u"Unknown data type for : q"}));
    EXPECT_EQ(options.GetString(u"s"), u"kept");
    for (const char16_t* name : {u"b", u"e", u"m", u"n", u"q"})
        EXPECT_EQ(options.GetString(name), u"");
}

TEST_F(TOptionsFixture, StringListsRoundTrip) {
    {
        TVAQOptions options(kUser, u"VAQMaintenance", u"HistoryUDP");
        options.SetStringList(u"Item", {u"first", u"second", u"third"});
        options.SetValue(u"ItemCount", Variant(int32_t(3))); // no text: not part of the list
        ASSERT_TRUE(options.Write());
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\VAQ\\VAQMaintenance\\HistoryUDP", false));
    EXPECT_EQ(reg.GetValueNames(), (TStrings{u"Item0", u"Item1", u"Item2", u"ItemCount"}));
    EXPECT_EQ(reg.GetDataType(u"Item1"), Platform::rdString);
    EXPECT_EQ(reg.ReadString(u"Item2"), u"third");

    TVAQOptions options(kUser, u"VAQMaintenance", u"HistoryUDP");
    EXPECT_EQ(options.GetStringList(u"Item"), (TStrings{u"first", u"second", u"third"}));
    EXPECT_TRUE(options.GetStringList(u"").empty());
    EXPECT_TRUE(options.GetStringList(u"item").empty());
    // A shorter list keeps the later entries of the longer one.
    options.SetStringList(u"Item", {u"new"});
    EXPECT_EQ(options.GetStringList(u"Item"), (TStrings{u"new", u"second", u"third"}));

    // Beyond ten entries the map's text order puts Item10 before Item2.
    TStrings twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(u"t" + IntToStr(i));
    options.SetStringList(u"Item", twelve);
    EXPECT_EQ(options.GetStringList(u"Item"),
              (TStrings{u"t0", u"t1", u"t10", u"t11", u"t2", u"t3", u"t4", u"t5", u"t6", u"t7", u"t8", u"t9"}));
}

TEST_F(TOptionsFixture, WriteStoresEachVariantType) {
    {
        TVAQOptions options(kUser, u"Prog");
        options.SetValue(u"True", Variant(true));
        options.SetValue(u"False", Variant(false));
        options.SetValue(u"Int", Variant(int32_t(-5)));
        options.SetValue(u"Word", Variant(uint32_t(0xFFFFFFFEu)));
        options.SetValue(u"Ansi", Variant("\xE4"));
        options.SetValue(u"Double", Variant(1.5));
        options.SetValue(u"Big", Variant(int64_t(1)));
        options.SetValue(u"Empty", Variant());
        EXPECT_TRUE(options.Write());
        EXPECT_EQ(Messages(), (TMessages{u"Unsupported data type for : Big (type: 20)",
                                         u"Unsupported data type for : Double (type: 5)",
                                         u"Unsupported data type for : Empty (type: 0)"}));
    }
    EXPECT_EQ(ReadAll(UserFile()), "[\"Software\"]\n\n[\"Software\\\\VAQ\"]\n\n[\"Software\\\\VAQ\\\\Prog\"]\n"
                                   "\"Ansi\"=sz:\"\xC3\xA4\"\n"
                                   "\"False\"=dword:00000000\n"
                                   "\"Int\"=dword:FFFFFFFB\n"
                                   "\"True\"=dword:00000001\n"
                                   "\"Word\"=dword:FFFFFFFE\n");
    TVAQOptions options(kUser, u"Prog");
    EXPECT_EQ(options.GetInteger(u"True"), 1);
    EXPECT_EQ(options.GetInteger(u"Word"), -2);
    EXPECT_EQ(options.GetString(u"Ansi"), u"\u00E4");
    // Values set but not written are lost by a read.
    options.SetValue(u"Unsaved", Variant(u"x"));
    options.Read();
    EXPECT_EQ(options.GetString(u"Unsaved"), u"");
}

TEST_F(TOptionsFixture, MachineRootIsReadOnlyWithoutElevation) {
    {
        TRegistry reg;
        reg.SetRootKey(TRegRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey(u"Software\\VAQ\\Prog", true));
        reg.WriteInteger(u"debuglevel", 0x105);
    }
    SetOptionsElevationQuery(NotElevated);
    EXPECT_TRUE(TVAQOptions::IsKnownVAQApp(u"Prog", kMachine));
    // While no file can be written a probe would fail and say so: silence means no probe.
    std::unique_ptr<TVAQOptions> options;
    {
        TNoFileWrites noWrites;
        options = std::make_unique<TVAQOptions>(kMachine, u"Prog");
    }
    EXPECT_TRUE(options->ReadOnly());
    EXPECT_EQ(options->GetInteger(u"debuglevel"), 0x105);
    EXPECT_TRUE(Messages().empty());

    // A write to the machine's settings without the rights ends in the message.
    options->SetStringList(u"Item", {u"x"});
    bool written;
    {
        TNoFileWrites noWrites;
        written = options->Write();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Messages(), TMessages{u"Exception while writing options to registry. Insufficient rights?"});

    // Options of a missing program on the read-only root create nothing.
    TVAQOptions missing(kMachine, u"Missing");
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Missing", kMachine));
    TRegistry reg;
    reg.SetRootKey(TRegRoot::LocalMachine);
    EXPECT_FALSE(reg.KeyExists(u"\\Software\\VAQ\\Missing"));

    // An unknown answer of the elevation check counts as elevated: the probe runs.
    SetOptionsElevationQuery(ElevationUnknown);
    capture.Clear();
    {
        TNoFileWrites noWrites;
        TVAQOptions unknown(kMachine, u"Prog");
    }
    EXPECT_EQ(Messages(), TMessages{u"Registry path is readonly (Software\\VAQ\\Prog)"});
}

TEST_F(TOptionsFixture, FailedProbeMakesTheOptionsReadOnlyForGood) {
    {
        TVAQOptions seed(kUser, u"Prog");
        seed.SetValue(u"v", Variant(int32_t(9)));
        ASSERT_TRUE(seed.Write());
    }
    const std::string before = ReadAll(UserFile());
    std::unique_ptr<TVAQOptions> options;
    {
        TNoFileWrites noWrites;
        options = std::make_unique<TVAQOptions>(kUser, u"Prog");
    }
    EXPECT_TRUE(options->ReadOnly());
    EXPECT_EQ(options->GetInteger(u"v"), 9); // the values are still read
    EXPECT_EQ(Messages(), TMessages{u"Registry path is readonly (Software\\VAQ\\Prog)"});
    EXPECT_EQ(ReadAll(UserFile()), before);
    // The flag only grows: a later read probes no more.
    capture.Clear();
    options->Read();
    EXPECT_TRUE(options->ReadOnly());
    EXPECT_TRUE(Messages().empty());
    // It does not stop a write, which succeeds where the rights allow.
    options->SetValue(u"w", Variant(int32_t(1)));
    EXPECT_TRUE(options->Write());
}

TEST_F(TOptionsFixture, RootThatCannotBeCreated) {
    // The user's folder path runs through a file: no key can be opened or created.
    WriteRoot(dir + "/placeholder", "");
    fs::rename(dir + "/placeholder", dir + "/user");
    TVAQOptions options(kUser, u"Prog");
    EXPECT_TRUE(options.ReadOnly());
    EXPECT_EQ(Messages(), TMessages{u"Registry path is readonly ()"});
    EXPECT_EQ(options.GetInteger(u"debuglevel"), 0);
    EXPECT_FALSE(options.Write()); // the path cannot be opened: nothing written
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Prog", kUser));
}

TEST_F(TOptionsFixture, DamagedSettingsFileIsReportedAndKept) {
    WriteRoot(UserFile(), "[\"Software\\\\VAQ\\\\Prog\"]\n\"v\"=dword:xyz\n");
    const std::string before = ReadAll(UserFile());
    const std::u16string file = UnicodeString::FromUtf8(UserFile());
    const std::u16string fault = u"Settings file " + file + u", line 2: hexadecimal digits expected";
    const std::u16string report = fault + u"; the default settings are used";
    const std::u16string rights = u"Exception while writing options to registry. Insufficient rights?";
    // While the log engine runs, the fault goes to the log.
    TVAQOptions options(kUser, u"Prog");
    EXPECT_EQ(options.GetString(u"v"), u"");
    EXPECT_FALSE(options.Write());
    EXPECT_EQ(Messages(), (TMessages{report, rights, report, rights}));
    capture.Clear();
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Prog", kUser));
    EXPECT_EQ(Messages(),
              (TMessages{report, u"TVAQOptions::IsKnownVAQApp - Could NOT detect AppName(Prog)! err(" + fault + u")"}));
    // Before it runs, on standard error, once for the reads that meet it in a row.
    Vaqinfo_ns::InfoFormatter().Stop();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Prog", kUser));
    TVAQOptions early(kUser, u"Prog");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), UnicodeString(report).ToUtf8() + "\n");
    EXPECT_EQ(ReadAll(UserFile()), before);
}

TEST_F(TOptionsFixture, ReadingLeavesTheUsersFileAlone) {
    // The write probe of a plain start proves the store writable without rewriting the file.
    WriteRoot(UserFile(), "; my settings\n[\"Software\\\\VAQ\\\\Prog\"]\n\"debuglevel\"=dword:105\n");
    fs::permissions(UserFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string before = ReadAll(UserFile());
    struct stat old {};
    ASSERT_EQ(::stat(UserFile().c_str(), &old), 0);
    TVAQOptions options(kUser, u"Prog");
    EXPECT_FALSE(options.ReadOnly());
    EXPECT_EQ(options.GetInteger(u"debuglevel"), 0x105);
    struct stat now {};
    ASSERT_EQ(::stat(UserFile().c_str(), &now), 0);
    EXPECT_EQ(ReadAll(UserFile()), before);
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/user"), fs::directory_iterator()), 1);
    // A real change keeps the comment and the mode.
    options.SetValue(u"debuglevel", Variant(int32_t(0x205)));
    ASSERT_TRUE(options.Write());
    EXPECT_EQ(ReadAll(UserFile()), "; my settings\n[\"Software\\\\VAQ\\\\Prog\"]\n\"debuglevel\"=dword:00000205\n");
    ASSERT_EQ(::stat(UserFile().c_str(), &now), 0);
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TOptionsFixture, IsKnownVAQAppCreatesNothing) {
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Nobody", kUser));
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Nobody", kMachine));
    EXPECT_FALSE(fs::exists(dir + "/user"));
    EXPECT_FALSE(fs::exists(dir + "/machine"));
    TVAQOptions other(kUser, u"Other");
    EXPECT_FALSE(TVAQOptions::IsKnownVAQApp(u"Nobody", kUser));
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(u"\\Software\\VAQ\\Nobody"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TOptionsFixture, DestructorIsTraced) {
    Vaqinfo_ns::TVAQInfoSettings s;
    s.filter = 0x2205;
    Vaqinfo_ns::InfoFormatter().Start(s);
    { TVAQOptions options(kUser, u"Prog"); }
    int traced = 0;
    for (const auto& line : capture.Lines())
        traced += line.find(u"~TVAQOptions::TVAQOptions") != std::u16string::npos;
    EXPECT_EQ(traced, 2); // entry and exit
}

TEST_F(TOptionsFixture, ReadersAndGettersShareTheLock) {
    TVAQOptions options(kUser, u"Prog");
    options.SetValue(u"v", Variant(int32_t(4)));
    ASSERT_TRUE(options.Write());
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int i = 0; i < 10; ++i)
            options.Read();
        done = true;
    });
    int wrong = 0;
    for (int i = 0; i < 100000 && !done; ++i)
        wrong += options.GetInteger(u"v") != 4;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace optionstests
