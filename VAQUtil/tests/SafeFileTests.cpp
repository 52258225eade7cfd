// Tests of the safe writer: outputs that must not be replaced, the attributes a replacing file takes over, the named
// temporary where the unnamed one cannot be linked, and the save lock.
#include "VAQUtil/VAQSafeFile.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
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

} // namespace

} // namespace safefiletests
