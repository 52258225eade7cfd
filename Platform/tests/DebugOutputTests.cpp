// Tests of the debugger output's file: it writes only a file of its own, never through a link, into a
// FIFO, a read-only file or one of the program's own files, and says why it writes nothing.
#include "Platform/DebugOutput.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace debugoutputtests {

using namespace Platform;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Stands for the program's test of its own file kinds.
bool IsProjectHead(std::string_view head) {
    return head == "VP10";
}

struct DebugFileTest : ::testing::Test {
    vaqtest::TWatchdog watchdog{std::chrono::seconds(30)}; // an open that waits on a FIFO would hang
    std::string dir;
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        dir = std::string(base && *base ? base : "/tmp") + "/vaqdebug-XXXXXX";
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    }
    void TearDown() override {
        SetDebugOutputOff();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

} // namespace

TEST_F(DebugFileTest, WritesANewFileOrAppendsToAPlainOne) {
    const struct {
        const char* what;
        std::string before; // absent when empty
        std::string after;
    } cases[] = {
        {"a new file", "", "one\ntwo\n"},
        {"a text file", "old\n", "old\none\ntwo\n"},
        {"a file shorter than a kind's tag", "VP", "VPone\ntwo\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/debug.txt";
        fs::remove(path);
        if (!c.before.empty())
            WriteText(path, c.before);
        std::string reason = "unset";
        ASSERT_TRUE(SetDebugOutputFile(path, &reason, IsProjectHead)) << reason;
        EXPECT_EQ(reason, "");
        EXPECT_EQ(GetDebugOutputKind(), TDebugSinkKind::File);
        OutputDebugString(u"one");
        OutputDebugStringA("two");
        SetDebugOutputOff();
        OutputDebugString(u"after the output is off");
        EXPECT_EQ(ReadAll(path), c.after);
    }
}

TEST_F(DebugFileTest, RefusesWhatIsNoFileOfItsOwnAndWritesNothing) {
    const std::string plain = dir + "/plain.txt";
    const struct {
        const char* what;
        std::function<std::string()> make; // answers the name given to the output
        std::string reason;
    } cases[] = {
        {"a link to a plain file",
         [&] {
             fs::create_symlink(plain, dir + "/link");
             return dir + "/link";
         },
         "a symbolic link"},
        {"a dangling link",
         [&] {
             fs::create_symlink(dir + "/nothing", dir + "/dangling");
             return dir + "/dangling";
         },
         "a symbolic link"},
        {"a second name of a plain file",
         [&] {
             fs::create_hard_link(plain, dir + "/hard");
             return dir + "/hard";
         },
         "more than one name"},
        {"a FIFO",
         [&] {
             ::mkfifo((dir + "/fifo").c_str(), 0666);
             return dir + "/fifo";
         },
         "not a regular file"},
        {"a device", [] { return std::string("/dev/null"); }, "not a regular file"},
        {"a folder", [&] { return dir; }, "a folder"},
        {"a read-only file, for the super-user too",
         [&] {
             WriteText(dir + "/readonly", "kept\n");
             ::chmod((dir + "/readonly").c_str(), 0444);
             return dir + "/readonly";
         },
         "a read-only file"},
        {"a project file",
         [&] {
             WriteText(dir + "/p.vp10", "VP10\1\2\3");
             return dir + "/p.vp10";
         },
         "one of the program's own files"},
        {"a name in a missing folder", [&] { return dir + "/missing/debug.txt"; }, "no such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(plain, "kept\n");
        const std::string path = c.make();
        const std::string before = fs::is_regular_file(path) ? ReadAll(path) : "";
        std::string reason;
        EXPECT_FALSE(SetDebugOutputFile(path, &reason, IsProjectHead));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(GetDebugOutputKind(), TDebugSinkKind::Off);
        OutputDebugString(u"never written");
        EXPECT_EQ(ReadAll(plain), "kept\n");
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(ReadAll(path), before);
        }
        EXPECT_FALSE(fs::exists(dir + "/nothing"));
    }
}

TEST_F(DebugFileTest, TheEnvironmentsRefusedFileIsSaidInOneLine) {
    const std::string project = dir + "/p.vp10";
    WriteText(project, "VP10 project");
    const char* old = std::getenv("VAQ_DEBUG_OUTPUT");
    const std::string saved = old ? old : "";
    ::setenv("VAQ_DEBUG_OUTPUT", project.c_str(), 1);
    ::testing::internal::CaptureStderr();
    ConfigureDebugOutputFromEnvironment(IsProjectHead);
    const std::string said = ::testing::internal::GetCapturedStderr();
    old ? ::setenv("VAQ_DEBUG_OUTPUT", saved.c_str(), 1) : ::unsetenv("VAQ_DEBUG_OUTPUT");
    EXPECT_EQ(said,
              "VAQ_DEBUG_OUTPUT: no debugger output is written to " + project + ": one of the program's own files\n");
    EXPECT_EQ(GetDebugOutputKind(), TDebugSinkKind::Off);
    OutputDebugString(u"never written");
    EXPECT_EQ(ReadAll(project), "VP10 project");
}

} // namespace debugoutputtests
