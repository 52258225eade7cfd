// Tests of the log files against hostile folders and names: where the folder lies, its checks,
// links planted at a log's predictable name, and what the engine reports as written.
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQLogFolder.h"

#include "LogTestSupport.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace logfilestests {

using namespace Vaqinfo_ns;
namespace fs = std::filesystem;

namespace {

mode_t Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A user id that is not ours, for files and folders of another user (only the super-user can
// make them).
constexpr uid_t kOtherUser = 65534;

} // namespace

TEST(LogFolder, PlaceFollowsTheEnvironment) {
    const struct {
        const char *logDir, *state, *home, *runtime;
        std::string expected;
    } cases[] = {
        {"/logs", "/state", "/home/u", "/run/user/7", "/logs"},
        {nullptr, "/state", "/home/u", "/run/user/7", "/state/vaq"},
        {"", "relative/state", "/home/u", nullptr, "/home/u/.local/state/vaq"}, // a relative state folder is ignored
        {nullptr, nullptr, nullptr, "/run/user/7", "/run/user/7/vaq"},
        {nullptr, nullptr, "", "relative/run", "/tmp/vaq-7"}, // never a folder shared by all users
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogDirectoryFrom(c.logDir, c.state, c.home, c.runtime, 7), c.expected);
}

TEST(LogFolder, MadePrivateAndCheckedWhenThere) {
    vaqtest::TTempDir dir;
    const std::string logs = dir / "state/vaq/logs";
    EXPECT_EQ(PrepareLogFolder(logs), "");
    EXPECT_EQ(Mode(dir / "state"), 0700u);
    EXPECT_EQ(Mode(logs), 0700u);
    EXPECT_EQ(PrepareLogFolder(logs + "/"), ""); // again, and with a trailing slash

    vaqtest::WriteFile(dir / "file", "x");
    EXPECT_EQ(PrepareLogFolder(dir / "file"), "not a folder");
    EXPECT_EQ(PrepareLogFolder(dir / "file/sub"), "not a directory");
    fs::create_directory(dir / "shared");
    ::chmod((dir / "shared").c_str(), 01777);
    EXPECT_EQ(PrepareLogFolder(dir / "shared"), "writable by other users");
    fs::create_directory(dir / "group");
    ::chmod((dir / "group").c_str(), 0770);
    EXPECT_EQ(PrepareLogFolder(dir / "group"), "writable by other users");
    fs::create_directory_symlink(dir / "state", dir / "link");
    EXPECT_EQ(PrepareLogFolder(dir / "link"), ""); // a link to a folder of the user's own is fine
    if (::geteuid() == 0) {
        fs::create_directory(dir / "theirs");
        ASSERT_EQ(::chown((dir / "theirs").c_str(), kOtherUser, kOtherUser), 0);
        EXPECT_EQ(PrepareLogFolder(dir / "theirs"), "a folder of another user");
        // Another user's link, as one planted at /tmp/vaq-<uid>, is never followed, even to a
        // folder of the user's own.
        fs::create_directory_symlink(dir / "state", dir / "planted");
        ASSERT_EQ(::lchown((dir / "planted").c_str(), kOtherUser, kOtherUser), 0);
        EXPECT_EQ(PrepareLogFolder(dir / "planted"), "a link of another user");
        EXPECT_EQ(PrepareLogFolder(dir / "planted/"), "a link of another user");
    }
}

TEST(LogFolder, AppendingNeverFollowsALinkOrTakesAnotherUsersFile) {
    vaqtest::TTempDir dir;
    const std::string log = dir / "trace.log";
    int fd = OpenLogFileForAppend(log.c_str());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "a\n", 2), 2);
    ::close(fd);
    fd = OpenLogFileForAppend(log.c_str());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "b\n", 2), 2);
    ::close(fd);
    EXPECT_EQ(vaqtest::ReadFile(log), "\xEF\xBB\xBF"
                                      "a\nb\n");
    EXPECT_EQ(Mode(log), 0600u);

    // A link planted at the name, to a file or to nowhere, is refused and its target untouched.
    vaqtest::WriteFile(dir / "victim", "mine");
    fs::create_symlink(dir / "victim", dir / "planted.log");
    fs::create_symlink(dir / "nothing", dir / "dangling.log");
    for (const char* name : {"planted.log", "dangling.log"}) {
        errno = 0;
        EXPECT_EQ(OpenLogFileForAppend((dir / name).c_str()), -1) << name;
        EXPECT_EQ(errno, ELOOP) << name;
    }
    EXPECT_EQ(vaqtest::ReadFile(dir / "victim"), "mine");
    EXPECT_FALSE(fs::exists(dir / "nothing"));
    fs::create_hard_link(dir / "victim", dir / "second.log");
    errno = 0;
    EXPECT_EQ(OpenLogFileForAppend((dir / "second.log").c_str()), -1);
    EXPECT_EQ(errno, EMLINK);
    EXPECT_EQ(vaqtest::ReadFile(dir / "victim"), "mine");
    ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
    EXPECT_EQ(OpenLogFileForAppend((dir / "fifo.log").c_str()), -1);
    if (::geteuid() == 0) {
        vaqtest::WriteFile(dir / "theirs.log", "");
        ASSERT_EQ(::chown((dir / "theirs.log").c_str(), kOtherUser, kOtherUser), 0);
        errno = 0;
        EXPECT_EQ(OpenLogFileForAppend((dir / "theirs.log").c_str()), -1);
        EXPECT_EQ(errno, EPERM);
    }
}

namespace {

// Runs the engine once with a log file and answers its report.
TVAQLogFileReport RunWithLog(const std::string& folder, const UnicodeString& base, std::string* path = nullptr) {
    vaqtest::TDebugCapture capture; // the failure line goes to the debugger output
    TVAQInfoFormatter engine;
    TVAQInfoSettings s;
    s.filter = 0x105;
    s.logFileBase = base;
    s.logDirectory = folder;
    engine.Start(s);
    if (path)
        *path = folder + "/" + engine.GetLogFileName(0).ToUtf8();
    engine.Print(0x105, u"a line");
    engine.Stop();
    return engine.LogFileReport();
}

} // namespace

TEST(LogFiles, OnlyAWrittenLogIsReported) {
    vaqtest::TTempDir dir;
    std::string path;
    TVAQLogFileReport report = RunWithLog(dir / "logs", u"trace", &path);
    EXPECT_EQ(report.written, path);
    EXPECT_EQ(report.failure, "");
    EXPECT_NE(vaqtest::ReadFile(path).find("a line"), std::string::npos);

    // A link planted at the predictable name of the log, symbolic or a second hard link: the linked
    // file stays as it was, and the log goes to a fresh name beside it.
    vaqtest::WriteFile(dir / "victim", "mine");
    fs::create_directory(dir / "planted");
    report = RunWithLog(dir / "planted", u"trace", &path);
    for (const bool Hard : {false, true}) {
        SCOPED_TRACE(Hard ? "hard link" : "symbolic link");
        fs::remove(path);
        if (Hard)
            fs::create_hard_link(dir / "victim", path);
        else
            fs::create_symlink(dir / "victim", path);
        report = RunWithLog(dir / "planted", u"trace");
        EXPECT_EQ(report.failure, "");
        EXPECT_NE(report.written, "");
        EXPECT_NE(report.written, path);
        EXPECT_NE(vaqtest::ReadFile(report.written).find("a line"), std::string::npos);
        EXPECT_EQ(vaqtest::ReadFile(dir / "victim"), "mine");
        fs::remove(report.written);
    }

    // Folders and names that cannot hold the log.
    vaqtest::WriteFile(dir / "file", "");
    fs::create_directory(dir / "shared");
    ::chmod((dir / "shared").c_str(), 0777);
    fs::create_directory(dir / "group");
    ::chmod((dir / "group").c_str(), 0770);
    const struct {
        std::string folder;
        UnicodeString base;
        std::string failure;
    } failing[] = {
        {dir / "file", u"trace", "the log folder " + (dir / "file") + ": not a folder"},
        {dir / "shared", u"trace", "the log folder " + (dir / "shared") + ": writable by other users"},
        {dir / "group", u"trace", "the log folder " + (dir / "group") + ": writable by other users"},
        {dir / "file/logs", u"trace", "the log folder " + (dir / "file/logs") + ": not a directory"},
        {dir / "logs", UnicodeString(std::u16string(300, u'x')), "file name too long"},
    };
    for (const auto& c : failing) {
        report = RunWithLog(c.folder, c.base);
        EXPECT_EQ(report.written, "");
        EXPECT_NE(report.failure.find(c.failure), std::string::npos) << report.failure;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shared"), fs::directory_iterator()), 0);

    // No base, no log file, and none claimed.
    report = RunWithLog(dir / "none", u"");
    EXPECT_EQ(report.written, "");
    EXPECT_EQ(report.failure, "");
    EXPECT_FALSE(fs::exists(dir / "none"));
}

} // namespace logfilestests
