// Tests of the safe writer: outputs that must not be replaced, the attributes a replacing file takes over, the named
// temporary where the unnamed one cannot be linked, and the save lock.
#include "VAQUtil/VAQSafeFile.h"

#include "TestSupport/TestWatchdog.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace safefiletests {

namespace {

namespace fs = std::filesystem;
using vaqtest::ReadFile;
using vaqtest::TTempDir;
using vaqtest::WriteFile;

bool Write(const std::string& Target, const std::string& Bytes, const std::vector<std::string>& Inputs,
           std::string& Error, const Vaqutil_ns::TSafeFileOps& Ops = {}) {
    return Vaqutil_ns::WriteOutputFile(Target, Bytes.data(), Bytes.size(), Inputs, Error, Ops);
}

TEST(SafeFileTest, AnOutputNeverReplacesAnInputOrWhatIsNoWritableRegularFile) {
    TTempDir Dir;
    WriteFile(Dir / "input", "input");
    ASSERT_EQ(::link((Dir / "input").c_str(), (Dir / "second-name").c_str()), 0);
    ASSERT_EQ(::mkfifo((Dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(Dir / "folder");
    WriteFile(Dir / "file", "file");
    fs::create_symlink(Dir / "file", Dir / "link");
    WriteFile(Dir / "readonly", "kept");
    ::chmod((Dir / "readonly").c_str(), 0444);
    const struct {
        const char* Name;
        const char* Reason;
    } Cases[] = {
        {"input", "it is the same file as the input "},
        {"second-name", "it is the same file as the input "},
        {"fifo", "it is not a regular file"},
        {"folder", "it is a folder, not a regular file"},
        {"link", "it is a symbolic link, not a regular file"},
        {"readonly", "the file is read-only"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        struct stat Before {};
        ASSERT_EQ(::lstat((Dir / C.Name).c_str(), &Before), 0);
        std::string Error;
        EXPECT_FALSE(Write(Dir / C.Name, "report", {Dir / "input"}, Error));
        EXPECT_EQ(Error.rfind(C.Reason, 0), 0u) << Error;
        struct stat After {};
        ASSERT_EQ(::lstat((Dir / C.Name).c_str(), &After), 0);
        EXPECT_EQ(After.st_ino, Before.st_ino);
        EXPECT_EQ(After.st_mode, Before.st_mode);
    }
    EXPECT_EQ(ReadFile(Dir / "input"), "input");
    EXPECT_EQ(ReadFile(Dir / "readonly"), "kept");
    EXPECT_EQ(ReadFile(Dir / "file"), "file");
}

int RefusedLink(const char*, const char*) {
    errno = ENOENT;
    return -1;
}

TEST(SafeFileTest, AReplacedFileKeepsItsModeAlsoThroughTheNamedTemporary) {
    TTempDir Dir;
    for (const bool Named : {false, true}) {
        SCOPED_TRACE(Named ? "named temporary" : "unnamed temporary");
        WriteFile(Dir / "out", "old");
        ASSERT_EQ(::chmod((Dir / "out").c_str(), 0640), 0);
        Vaqutil_ns::TSafeFileOps Ops;
        if (Named)
            Ops.Link = &RefusedLink;
        std::string Error;
        ASSERT_TRUE(Write(Dir / "out", "new", {}, Error, Ops)) << Error;
        EXPECT_EQ(ReadFile(Dir / "out"), "new");
        EXPECT_EQ(fs::status(Dir / "out").permissions(), fs::perms(0640));
        EXPECT_EQ(std::distance(fs::directory_iterator(Dir.path), fs::directory_iterator()), 1);
    }
}

TEST(SafeFileTest, TheSaveLockIsHeldByOneDescriptionAtATime) {
    TTempDir Dir;
    const std::string File = Dir / "a.vp10";
    {
        Vaqutil_ns::TFileLock First(File, 0);
        ASSERT_EQ(First.State(), Vaqutil_ns::TFileLock::Held);
        EXPECT_EQ(First.LockPath(), fs::path(Dir / ".a.vp10.lock"));
        // A second holder, in this process too, waits and gives up at the end of its wait.
        Vaqutil_ns::TFileLock Second(File, 20);
        EXPECT_EQ(Second.State(), Vaqutil_ns::TFileLock::Busy);
    }
    Vaqutil_ns::TFileLock Again(File, 0);
    EXPECT_EQ(Again.State(), Vaqutil_ns::TFileLock::Held);
    EXPECT_FALSE(fs::exists(File));
}

TEST(SafeFileTest, TheSaveLockTakesOnlyARegularFileAndRemovesItWhenLetGo) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(60));
    TTempDir Dir;
    WriteFile(Dir / "target", "target");
    const struct {
        const char* Name;
        std::function<void(const fs::path&)> Plant;
    } Cases[] = {
        {"fifo", [](const fs::path& P) { ASSERT_EQ(::mkfifo(P.c_str(), 0600), 0); }},
        {"link to a file", [&](const fs::path& P) { fs::create_symlink(Dir / "target", P); }},
        {"dangling link", [&](const fs::path& P) { fs::create_symlink(Dir / "nowhere", P); }},
        {"folder", [](const fs::path& P) { fs::create_directory(P); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string File = Dir / (std::string(Case.Name) + ".vp10");
        const fs::path LockFile = Vaqutil_ns::TFileLock::LockFileOf(File);
        Case.Plant(LockFile);
        const auto Before = fs::symlink_status(LockFile).type();
        {
            // Refused at once: a FIFO is never waited on.
            Vaqutil_ns::TFileLock Lock(File, 60000);
            EXPECT_EQ(Lock.State(), Vaqutil_ns::TFileLock::Refused);
        }
        EXPECT_EQ(fs::symlink_status(LockFile).type(), Before);
    }
    EXPECT_EQ(ReadFile(Dir / "target"), "target");
    EXPECT_FALSE(fs::exists(Dir / "nowhere"));
    // A lock file of its own, or one left behind, goes when the lock is let go.
    const std::string File = Dir / "a.vp10";
    for (const bool LeftBehind : {false, true}) {
        if (LeftBehind)
            WriteFile(Dir / ".a.vp10.lock", "");
        {
            Vaqutil_ns::TFileLock Lock(File, 0);
            ASSERT_EQ(Lock.State(), Vaqutil_ns::TFileLock::Held);
            EXPECT_TRUE(fs::is_regular_file(Dir / ".a.vp10.lock"));
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(Dir / ".a.vp10.lock")));
    }
}

// A waiter's attempts at the lock: the first failed one tells the test that the waiter has the lock file open.
std::promise<void>* WaiterTried = nullptr;
int WaiterLock(int Fd) {
    const int Result = ::flock(Fd, LOCK_EX | LOCK_NB);
    if (Result != 0 && WaiterTried != nullptr) {
        WaiterTried->set_value();
        WaiterTried = nullptr;
    }
    return Result;
}

TEST(SafeFileTest, AWaiterWhoseLockFileWasRemovedTakesTheLockOfTheNewOne) {
    TTempDir Dir;
    const std::string File = Dir / "a.vp10";
    auto First = std::make_unique<Vaqutil_ns::TFileLock>(File, 0);
    ASSERT_EQ(First->State(), Vaqutil_ns::TFileLock::Held);
    std::promise<void> Tried;
    std::promise<Vaqutil_ns::TFileLock::TState> SecondState;
    std::promise<void> Checked;
    WaiterTried = &Tried;
    std::thread Waiter([&] {
        Vaqutil_ns::TSafeFileOps Ops;
        Ops.Lock = &WaiterLock;
        Vaqutil_ns::TFileLock Second(File, 60000, Ops);
        SecondState.set_value(Second.State());
        Checked.get_future().wait();
    });
    // The waiter has the first lock file open when its holder removes it and lets it go.
    Tried.get_future().wait();
    First.reset();
    EXPECT_EQ(SecondState.get_future().get(), Vaqutil_ns::TFileLock::Held);
    EXPECT_TRUE(fs::is_regular_file(Dir / ".a.vp10.lock"));
    {
        // The waiter's lock is the one under the name: a third program finds it held.
        Vaqutil_ns::TFileLock Third(File, 0);
        EXPECT_EQ(Third.State(), Vaqutil_ns::TFileLock::Busy);
    }
    Checked.set_value();
    Waiter.join();
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dir / ".a.vp10.lock")));
}

} // namespace

} // namespace safefiletests
