// Tests of the settings store: key and value access, the text form, atomic writes and unwritable roots.
#include "Platform/Registry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace registrytests {

using namespace Platform;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Sets or clears an environment variable for the life of the object.
class TEnvVar {
public:
    TEnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old)
            old_ = old;
        had_ = old != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~TEnvVar() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_;
};

// Points the store at a fresh temporary folder; the real home is never touched.
struct TRegistryFixture : ::testing::Test {
    std::string dir = MakeDir();
    TEnvVar env{"VAQ_SETTINGS_DIR", dir.c_str()};

    static std::string MakeDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vaqreg-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        return pattern;
    }
    ~TRegistryFixture() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string UserFile() const { return dir + "/user/settings.ini"; }
    std::string MachineFile() const { return dir + "/machine/settings.ini"; }
    // Names in the user's folder, to find left-over temporary files.
    std::vector<std::string> UserFolder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir + "/user"))
            names.push_back(e.path().filename());
        return names;
    }
};

// Every write to a file fails (EFBIG) while it lives: a root that cannot be written, also for root.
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

} // namespace

TEST(RegistryLocation, RootFilesFollowTheEnvironment) {
    {
        TEnvVar settings("VAQ_SETTINGS_DIR", "/tmp/x");
        EXPECT_EQ(RegistryRootFile(TRegRoot::CurrentUser), "/tmp/x/user/settings.ini");
        EXPECT_EQ(RegistryRootFile(TRegRoot::LocalMachine), "/tmp/x/machine/settings.ini");
    }
    TEnvVar settings("VAQ_SETTINGS_DIR", nullptr);
    TEnvVar home("HOME", "/home/someone");
    EXPECT_EQ(RegistryRootFile(TRegRoot::LocalMachine), "/etc/vaq/settings.ini");
    {
        TEnvVar config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(RegistryRootFile(TRegRoot::CurrentUser), "/cfg/vaq/settings.ini");
    }
    {
        TEnvVar config("XDG_CONFIG_HOME", "relative/cfg"); // not absolute: ignored
        EXPECT_EQ(RegistryRootFile(TRegRoot::CurrentUser), "/home/someone/.config/vaq/settings.ini");
    }
}

TEST_F(TRegistryFixture, KeysIgnoreCaseValuesDoNot) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(u"Software", true));
        ASSERT_TRUE(reg.OpenKey(u"VAQ\\Prog", true)); // relative to the current key
        reg.WriteInteger(u"Level", 5);
        reg.WriteString(u"level", u"text");
        EXPECT_EQ(reg.CurrentPath(), u"Software\\VAQ\\Prog");
    }
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(u"Prog", false));
    ASSERT_TRUE(reg.OpenKey(u"\\SOFTWARE\\vaq\\PROG", false));
    EXPECT_EQ(reg.CurrentPath(), u"Software\\VAQ\\Prog"); // the stored casing
    EXPECT_EQ(reg.GetValueNames(), (std::vector<UnicodeString>{u"Level", u"level"}));
    EXPECT_EQ(reg.ReadInteger(u"Level"), 5);
    EXPECT_EQ(reg.ReadString(u"level"), u"text");
    EXPECT_FALSE(reg.ValueExists(u"LEVEL"));
    EXPECT_EQ(reg.GetDataType(u"Level"), rdInteger);
    EXPECT_EQ(reg.GetDataType(u"level"), rdString);
    // Creating under another casing finds the existing key instead of adding one.
    ASSERT_TRUE(reg.OpenKey(u"\\software\\VAQ\\Other", true));
    EXPECT_EQ(reg.CurrentPath(), u"Software\\VAQ\\Other");
    EXPECT_TRUE(reg.KeyExists(u"\\SOFTWARE\\VAQ"));
}

TEST_F(TRegistryFixture, KeyNamesAreTheDirectSubKeysAsStoredNow) {
    TRegistry reg;
    EXPECT_TRUE(reg.GetKeyNames().empty()); // no current key
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\VAQ\\Prog\\beta\\Deep", true));
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\VAQ\\Prog\\Alpha", true));
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\VAQ\\Progs", true)); // a sibling sharing the name's start
    ASSERT_TRUE(reg.OpenKey(u"\\SOFTWARE\\vaq\\prog", false));
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<UnicodeString>{u"Alpha", u"beta"}));
    // Another access object's change is seen without opening the key again.
    TRegistry other;
    ASSERT_TRUE(other.DeleteKey(u"\\Software\\VAQ\\Prog\\Alpha"));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<UnicodeString>{u"beta"});
    ASSERT_TRUE(reg.OpenKey(u"beta\\Deep", false));
    EXPECT_TRUE(reg.GetKeyNames().empty());
}

TEST_F(TRegistryFixture, TextFormIsSortedAndEscaped) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"B", true));
    reg.WriteString(u"z", u"1");
    reg.WriteInteger(u"a", -2);
    ASSERT_TRUE(reg.OpenKey(u"\\a\\K\u00E4y", true));
    const UnicodeString odd = u"q\"b\\s\nl\tt\x01 \U0001F600 \xD800!";
    reg.WriteString(u"n\"ame", odd);
    EXPECT_EQ(ReadAll(UserFile()), "[\"a\"]\n"
                                   "\n[\"a\\\\K\xC3\xA4y\"]\n"
                                   "\"n\\\"ame\"=sz:\"q\\\"b\\\\s\\nl\\tt\\u0001 \xF0\x9F\x98\x80 \\uD800!\"\n"
                                   "\n[\"B\"]\n"
                                   "\"a\"=dword:FFFFFFFE\n"
                                   "\"z\"=sz:\"1\"\n");
    TRegistry again;
    ASSERT_TRUE(again.OpenKey(u"a\\K\u00C4Y", false));
    EXPECT_EQ(again.ReadString(u"n\"ame"), odd);
    // A write leaves no temporary file behind, and the user's file is private.
    EXPECT_EQ(UserFolder(), std::vector<std::string>{"settings.ini"});
    struct stat st {};
    ASSERT_EQ(::stat(UserFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TRegistryFixture, ForeignValueTypesAreKeptAndReported) {
    WriteAll(UserFile(), "\xEF\xBB\xBF; written by hand\n"
                         "[\"K\"]\n"
                         "\"s\"=sz:\"x\"\r\n"
                         "\"e\"=expand_sz:\"$HOME/x\"\n"
                         "\"m\"=multi_sz:\"a\",\"b\"\n"
                         "\"q\"=qword:1\n"
                         "\"b\"=binary:00ff\n"
                         "\"n\"=none:\n"
                         "\"d\"=dword:7\n");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"K", false));
    const std::pair<const char16_t*, TRegDataType> types[] = {
        {u"s", rdString}, {u"e", rdExpandString}, {u"m", rdUnknown}, {u"q", rdUnknown},
        {u"b", rdBinary}, {u"n", rdUnknown},      {u"d", rdInteger}, {u"missing", rdUnknown}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(reg.GetDataType(name), type) << UnicodeString(name).ToUtf8();
    EXPECT_EQ(reg.ReadString(u"e"), u"$HOME/x");
    EXPECT_EQ(reg.ReadString(u"missing"), u"");
    EXPECT_THROW(reg.ReadString(u"d"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger(u"s"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger(u"missing"), ERegistryException);
    // A change edits its own line only: the mark, the comment, the line ends, the spelling of the
    // types this class cannot write and the order of the other lines all stay.
    reg.WriteInteger(u"new", 1);
    reg.WriteInteger(u"s", 2);
    EXPECT_EQ(ReadAll(UserFile()), "\xEF\xBB\xBF; written by hand\n"
                                   "[\"K\"]\n"
                                   "\"s\"=dword:00000002\n"
                                   "\"e\"=expand_sz:\"$HOME/x\"\n"
                                   "\"m\"=multi_sz:\"a\",\"b\"\n"
                                   "\"q\"=qword:1\n"
                                   "\"b\"=binary:00ff\n"
                                   "\"n\"=none:\n"
                                   "\"d\"=dword:7\n"
                                   "\"new\"=dword:00000001\n");
}

TEST_F(TRegistryFixture, MalformedFilesRaiseAndStayUntouched) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"v\"=sz:\"x\"\n", "line 1: a value before the first key"},
        {"[\"K\"\n", "line 1: ']' expected"},
        {"[\"K\"] x\n", "line 1: unexpected text"},
        {"[K]\n", "line 1: a quoted text is missing"},
        {"[\"K\"]\n\"v\"=sz:\"x\n", "line 2: unterminated quoted text"},
        {"[\"K\"]\n\"v\"=sz:\"\\q\"\n", "line 2: unknown escape"},
        {"[\"K\"]\n\"v\"=sz:\"\\u12\"\n", "line 2: hexadecimal digits expected"},
        {"[\"K\"]\n\"v\"sz:\"x\"\n", "line 2: '=' expected"},
        {"[\"K\"]\n\"v\"=text:\"x\"\n", "line 2: unknown value type"},
        {"[\"K\"]\n\"v\"=dword:123456789\n", "line 2: unexpected text"},
        {"[\"K\"]\n\"v\"=dword:\n", "line 2: hexadecimal digits expected"},
        {"[\"K\"]\n\"v\"=binary:abc\n", "line 2: hexadecimal digits expected"},
        {"[\"K\"]\n\"v\"=multi_sz:\"a\",\n", "line 2: a quoted text is missing"},
        {"[\"K\"]\n\"v\"=sz:\"\xC3\x28\"\n", "invalid UTF-8 at byte 14"},
    };
    for (const auto& [text, message] : cases) {
        WriteAll(UserFile(), text);
        TRegistry reg;
        try {
            reg.OpenKey(u"K", true);
            ADD_FAILURE() << "no exception for: " << text;
        } catch (const ERegistryException& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_THROW(reg.KeyExists(u"K"), ERegistryException);
        EXPECT_EQ(ReadAll(UserFile()), text);
    }
}

TEST_F(TRegistryFixture, ReadAccessChangesNothing) {
    TRegistry full;
    ASSERT_TRUE(full.OpenKey(u"Existing", true));
    full.WriteInteger(u"v", 1);
    const std::string before = ReadAll(UserFile());

    TRegistry reader(TRegAccess::Read);
    EXPECT_FALSE(reader.OpenKey(u"Missing", true));
    ASSERT_TRUE(reader.OpenKey(u"Existing", true));
    EXPECT_EQ(reader.ReadInteger(u"v"), 1);
    EXPECT_THROW(reader.WriteInteger(u"v", 2), ERegistryException);
    EXPECT_FALSE(reader.DeleteValue(u"v"));
    EXPECT_FALSE(reader.DeleteKey(u"\\Existing"));

    // A key opened read-only refuses changes even with full access; a plain open allows them again.
    ASSERT_TRUE(full.OpenKeyReadOnly(u"\\Existing"));
    EXPECT_THROW(full.WriteString(u"v", u"x"), ERegistryException);
    EXPECT_EQ(ReadAll(UserFile()), before);
    ASSERT_TRUE(full.OpenKey(u"\\Existing", false));
    EXPECT_NO_THROW(full.WriteString(u"v", u"x"));

    TRegistry closed;
    EXPECT_THROW(closed.WriteInteger(u"v", 1), ERegistryException); // no current key
}

TEST_F(TRegistryFixture, DeleteKeyTakesTheSubtreeOnly) {
    TRegistry reg;
    for (const char16_t* key : {u"\\A\\B\\C", u"\\A\\BC", u"\\A\\B\\D", u"\\AB"})
        ASSERT_TRUE(reg.OpenKey(key, true));
    ASSERT_TRUE(reg.OpenKey(u"\\A\\B", false));
    EXPECT_FALSE(reg.DeleteKey(u"\\"));     // the root stays
    EXPECT_FALSE(reg.DeleteKey(u"\\A\\X")); // missing
    EXPECT_TRUE(reg.DeleteKey(u"\\a\\b"));
    for (const char16_t* key : {u"\\A\\B", u"\\A\\B\\C", u"\\A\\B\\D"})
        EXPECT_FALSE(reg.KeyExists(key));
    for (const char16_t* key : {u"\\A", u"\\A\\BC", u"\\AB"})
        EXPECT_TRUE(reg.KeyExists(key));
    // The current key was deleted under the object: a change fails instead of bringing it back.
    EXPECT_THROW(reg.WriteInteger(u"v", 1), ERegistryException);
    EXPECT_FALSE(reg.KeyExists(u"\\A\\B"));
    EXPECT_FALSE(reg.DeleteValue(u"v"));
}

TEST_F(TRegistryFixture, ObjectsSeeEachOthersChanges) {
    TRegistry a, b;
    ASSERT_TRUE(a.OpenKey(u"K", true));
    ASSERT_TRUE(b.OpenKey(u"K", false));
    b.WriteInteger(u"fromB", 2);
    a.WriteInteger(u"fromA", 1); // re-reads before it changes: b's value stays
    EXPECT_EQ(a.GetValueNames(), (std::vector<UnicodeString>{u"fromA", u"fromB"}));
    EXPECT_TRUE(b.DeleteValue(u"fromA"));
    EXPECT_FALSE(b.DeleteValue(u"fromA"));
    ASSERT_TRUE(a.OpenKey(u"\\K", false));
    EXPECT_EQ(a.GetValueNames(), std::vector<UnicodeString>{u"fromB"});

    // Writers on several threads lose nothing.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            TRegistry reg;
            if (!reg.OpenKey(u"\\Threads", true))
                return;
            for (int i = 0; i < 10; ++i)
                reg.WriteInteger(UnicodeString(u"v") + IntToStr(t * 100 + i), i);
        });
    }
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(a.OpenKey(u"\\Threads", false));
    EXPECT_EQ(a.GetValueNames().size(), 40u);
}

TEST_F(TRegistryFixture, UnwritableRootFailsLoudly) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"Keep", true));
    ASSERT_TRUE(reg.OpenKey(u"\\K", true));
    reg.WriteString(u"v", u"old");
    const std::string before = ReadAll(UserFile());
    {
        TNoFileWrites noWrites;
        EXPECT_FALSE(reg.OpenKey(u"\\New", true));
        EXPECT_FALSE(reg.DeleteValue(u"v"));
        EXPECT_FALSE(reg.DeleteKey(u"\\K"));
        try {
            reg.WriteString(u"v", u"new");
            ADD_FAILURE() << "the write did not fail";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Failed to set data for 'v': Cannot write settings file", 0), 0u)
                << e.what();
        }
    }
    EXPECT_EQ(ReadAll(UserFile()), before);
    EXPECT_EQ(UserFolder(), std::vector<std::string>{"settings.ini"}); // the temporary file is gone
    EXPECT_EQ(reg.ReadString(u"v"), u"old");

    // A root whose folder cannot exist (its path runs through a file) reads as empty and refuses writes.
    WriteAll(dir + "/machine", "not a folder");
    TRegistry machine;
    machine.SetRootKey(TRegRoot::LocalMachine);
    EXPECT_FALSE(machine.KeyExists(u"K"));
    EXPECT_FALSE(machine.OpenKey(u"K", true));
    EXPECT_TRUE(machine.OpenKey(u"", false)); // the root itself
    EXPECT_THROW(machine.WriteInteger(u"v", 1), ERegistryException);
}

TEST_F(TRegistryFixture, FolderWithoutWriteRights) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file rights do not bind the super-user";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"K", true));
    fs::permissions(dir + "/user", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(reg.OpenKey(u"\\K", true));
    EXPECT_THROW(reg.WriteInteger(u"v", 1), ERegistryException);
    EXPECT_FALSE(reg.OpenKey(u"\\New", true));
    fs::permissions(dir + "/user", fs::perms::owner_all);
}

namespace {

// Sets a file's modification time an hour back, as a file that has not changed for a while.
void Backdate(const std::string& path) {
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST_F(TRegistryFixture, ChangesEditTheirLinesOnly) {
    const std::string text = "; settings of the tools\n"
                             "\n"
                             "[\"Software\\\\VAQ\\\\Zeta\"]\n"
                             "\"b\"=dword:1\n"
                             "; the old level\n"
                             "\"a\"=sz:\"x\"\n"
                             "\n"
                             "; the alpha tool\n"
                             "[\"Software\\\\VAQ\\\\Alpha\"]\n"
                             "\"k\"=sz:\"first\"\n"
                             "\"k\"=sz:\"second\"";
    WriteAll(UserFile(), text);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"Software\\VAQ\\Alpha", false));
    EXPECT_EQ(reg.ReadString(u"k"), u"second"); // the last line of a name counts
    reg.WriteString(u"k", u"third");            // and is the one changed
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\VAQ\\Zeta", false));
    reg.WriteInteger(u"c", 3);
    EXPECT_TRUE(reg.DeleteValue(u"a"));
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\VAQ\\Beta", true));
    EXPECT_EQ(ReadAll(UserFile()), "; settings of the tools\n"
                                   "\n"
                                   "[\"Software\\\\VAQ\\\\Beta\"]\n"
                                   "\n"
                                   "[\"Software\\\\VAQ\\\\Zeta\"]\n"
                                   "\"b\"=dword:1\n"
                                   "; the old level\n"
                                   "\"c\"=dword:00000003\n"
                                   "\n"
                                   "; the alpha tool\n"
                                   "[\"Software\\\\VAQ\\\\Alpha\"]\n"
                                   "\"k\"=sz:\"first\"\n"
                                   "\"k\"=sz:\"third\"");
    // Deleting a key takes its lines, but not the comment above the next key; a parent that only
    // a deleted key implied stays as a key of its own.
    EXPECT_TRUE(reg.DeleteKey(u"\\Software\\VAQ\\Beta"));
    EXPECT_TRUE(reg.DeleteKey(u"\\Software\\VAQ\\Zeta"));
    EXPECT_TRUE(reg.DeleteKey(u"\\Software\\VAQ\\Alpha"));
    EXPECT_TRUE(reg.KeyExists(u"\\Software\\VAQ"));
    EXPECT_EQ(ReadAll(UserFile()), "; settings of the tools\n"
                                   "\n"
                                   "; the alpha tool\n"
                                   "\n"
                                   "[\"Software\"]\n"
                                   "\n"
                                   "[\"Software\\\\VAQ\"]\n");
}

// Several values set together: those that differ are written in one change, the others removed on request; values
// stored as given need no write, and a change that cannot be written changes none of them.
TEST_F(TRegistryFixture, SeveralValuesAreWrittenTogether) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"Tool", true));
    reg.WriteString(u"old", u"gone");
    reg.WriteInteger(u"keep", 1);
    const TRegistry::TValue two = TRegistry::TValue::Number(2);
    const TRegistry::TValue text = TRegistry::TValue::Text(u"x");
    reg.WriteValues({{u"keep", two}, {u"new", text}});
    EXPECT_EQ(reg.ReadInteger(u"keep"), 2);
    EXPECT_EQ(reg.ReadString(u"new"), u"x");
    EXPECT_EQ(reg.ReadString(u"old"), u"gone");
    reg.WriteValues({{u"keep", two}, {u"new", text}}, true);
    EXPECT_EQ(reg.GetValueNames(), (std::vector<UnicodeString>{u"keep", u"new"}));
    TRegistry other(TRegAccess::Read);
    ASSERT_TRUE(other.OpenKeyReadOnly(u"Tool"));
    EXPECT_EQ(other.ReadInteger(u"keep"), 2);
    EXPECT_FALSE(other.ValueExists(u"old"));

    const std::string before = ReadAll(UserFile());
    TRegistry::TValue three = two;
    three.number = 3;
    {
        TNoFileWrites failing;
        EXPECT_NO_THROW(reg.WriteValues({{u"new", text}, {u"keep", two}}, true));
        EXPECT_THROW(reg.WriteValues({{u"new", text}, {u"keep", three}, {u"more", text}}), ERegistryException);
        EXPECT_THROW(reg.WriteValues({{u"keep", two}}, true), ERegistryException);
    }
    EXPECT_EQ(ReadAll(UserFile()), before);
    EXPECT_EQ(reg.ReadInteger(u"keep"), 2);
    EXPECT_FALSE(reg.ValueExists(u"more"));
    TRegistry reader(TRegAccess::Read);
    ASSERT_TRUE(reader.OpenKey(u"Tool", false));
    EXPECT_THROW(reader.WriteValues({{u"keep", three}}), ERegistryException);
}

TEST_F(TRegistryFixture, WritesKeepTheFileItsLinkAndItsMode) {
    // A settings file that is a link to the user's own file elsewhere: written through, still a link.
    const std::string real = dir + "/elsewhere/real.ini";
    WriteAll(real, "[\"K\"]\n\"v\"=dword:00000001\n");
    ::chmod(real.c_str(), 0640);
    fs::create_directories(dir + "/user");
    fs::create_symlink("../elsewhere/real.ini", UserFile());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"K", false));
    reg.WriteInteger(u"v", 2);
    EXPECT_TRUE(fs::is_symlink(UserFile()));
    EXPECT_EQ(ReadAll(real), "[\"K\"]\n\"v\"=dword:00000002\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fs::directory_iterator(dir + "/elsewhere")->path().filename(), "real.ini");

    // Setting a value to what it holds writes nothing.
    const ino_t inode = Inode(real);
    reg.WriteInteger(u"v", 2);
    EXPECT_EQ(Inode(real), inode);

    // A file the user may not write is not written, also by the super-user, and the value is not
    // reported as written.
    ::chmod(real.c_str(), 0444);
    try {
        reg.WriteInteger(u"v", 3);
        ADD_FAILURE() << "the write did not fail";
    } catch (const ERegistryException& e) {
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    EXPECT_EQ(reg.ReadInteger(u"v"), 2);
    EXPECT_EQ(ReadAll(real), "[\"K\"]\n\"v\"=dword:00000002\n");
    EXPECT_FALSE(reg.CanWrite());
    EXPECT_FALSE(reg.OpenKey(u"\\New", true));
}

TEST_F(TRegistryFixture, WriteProbeLeavesTheFileAlone) {
    WriteAll(UserFile(), "; mine\n[\"K\"]\n");
    ::chmod(UserFile().c_str(), 0640);
    Backdate(UserFile());
    struct stat before {};
    ASSERT_EQ(::stat(UserFile().c_str(), &before), 0);
    TRegistry reg;
    EXPECT_FALSE(reg.CanWrite()); // no key open
    ASSERT_TRUE(reg.OpenKey(u"K", false));
    UnicodeString reason;
    EXPECT_TRUE(reg.CanWrite(&reason)) << reason.ToUtf8();
    {
        TNoFileWrites noWrites;
        EXPECT_FALSE(reg.CanWrite(&reason));
        EXPECT_NE(reason.ToUtf8().find("File too large"), std::string::npos) << reason.ToUtf8();
    }
    TRegistry reader(TRegAccess::Read);
    ASSERT_TRUE(reader.OpenKey(u"K", false));
    EXPECT_FALSE(reader.CanWrite());
    struct stat after {};
    ASSERT_EQ(::stat(UserFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(UserFolder(), std::vector<std::string>{"settings.ini"});
}

TEST_F(TRegistryFixture, FileIsReadOncePerChange) {
    WriteAll(UserFile(), "[\"A\"]\n\"v\"=dword:00000001\n[\"B\"]\n");
    Backdate(UserFile());
    const uint64_t start = RegistryFileReads();
    TRegistry reg;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(reg.OpenKey(i % 2 ? u"\\A" : u"\\B", false));
        EXPECT_TRUE(reg.KeyExists(u"\\A"));
    }
    EXPECT_EQ(RegistryFileReads() - start, 1u);
    // Changed behind the store's back with the same size and modification time: the change time
    // tells.
    struct stat st {};
    ASSERT_EQ(::stat(UserFile().c_str(), &st), 0);
    {
        std::fstream f(UserFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::string("[\"A\"]\n\"v\"=dword:0000000").size()));
        f << '7';
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, UserFile().c_str(), times, 0), 0);
    ASSERT_TRUE(reg.OpenKey(u"\\A", false));
    EXPECT_EQ(reg.ReadInteger(u"v"), 7);
    EXPECT_EQ(RegistryFileReads() - start, 2u);
}

TEST_F(TRegistryFixture, HostileSettingsFilesAreRefused) {
    fs::create_directories(dir + "/user");
    const auto fifo = [&](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { fifo(UserFile()); }, "not a regular file"},
        {[&] {
             fifo(dir + "/pipe");
             fs::create_symlink(dir + "/pipe", UserFile());
         },
         "not a regular file"},
        {[&] { fs::create_symlink("/dev/zero", UserFile()); }, "not a regular file"},
        {[&] { fs::create_directory(UserFile()); }, "is a directory"},
        {[&] { WriteAll(UserFile(), std::string((16u << 20) + 1, ';')); },
         "size 16777217 bytes exceeds the limit of 16777216 bytes"},
    };
    for (const auto& [make, message] : cases) {
        std::error_code ec;
        fs::remove_all(UserFile(), ec);
        fs::remove(dir + "/pipe", ec);
        make();
        TRegistry reg;
        for (const bool create : {false, true}) {
            try {
                reg.OpenKey(u"K", create);
                ADD_FAILURE() << "no exception for: " << message;
            } catch (const ESettingsFileError& e) {
                EXPECT_NE(std::string(e.what()).find(UserFile() + ": " + message), std::string::npos) << e.what();
            }
        }
        // Nothing was written over it.
        EXPECT_EQ(UserFolder(), std::vector<std::string>{"settings.ini"}) << message;
    }
    EXPECT_EQ(fs::file_size(UserFile()), (16u << 20) + 1);
}

} // namespace registrytests
