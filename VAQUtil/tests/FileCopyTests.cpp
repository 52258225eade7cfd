// Tests of the plain file copy and of the failures it reports to the log.
#include "VAQUtil/VAQFileCopy.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include "LogTestSupport.h"
#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

// This file's own names, apart from those of the other test files built with it.
namespace filecopytests {

using namespace Vaqutil_ns;
using vaqtest::ReadFile;
using vaqtest::TTempDir;
using vaqtest::WriteFile;

namespace {

// The process log engine lets the copy's errors (code 0x2002) through to the captured debugger output.
struct TFileCopyFixture : ::testing::Test {
    vaqtest::TDebugCapture capture;
    TTempDir dir;

    void SetUp() override {
        Vaqinfo_ns::TVAQInfoSettings s;
        s.filter = 0x2002;
        Vaqinfo_ns::InfoFormatter().Start(s);
    }
    void TearDown() override { Vaqinfo_ns::InfoFormatter().Stop(); }

    UnicodeString Path(const std::string& name) const { return UnicodeString::FromUtf8(dir / name); }

    // The one logged line, from the message on.
    std::u16string LoggedMessage() {
        const auto lines = capture.Lines();
        if (lines.size() != 1)
            return u"<" + IntToStr(static_cast<int64_t>(lines.size())) + u" lines>";
        const size_t at = lines[0].find(u"FileCopy Failed");
        return at == std::u16string::npos ? lines[0] : lines[0].substr(at);
    }
};

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i * 31 + i / 251);
    return s;
}

} // namespace

TEST_F(TFileCopyFixture, CopiesAndReplacesTheDestination) {
    const std::string data = Pattern(100000); // several chunks of 32,768 bytes
    WriteFile(dir / "src.bin", data);
    WriteFile(dir / "dst.bin", "older and longer contents than the new ones? no, but replaced anyway");
    EXPECT_TRUE(FileCopy(Path("src.bin"), Path("dst.bin")));
    EXPECT_EQ(ReadFile(dir / "dst.bin"), data);

    WriteFile(dir / "empty.bin", "");
    EXPECT_TRUE(FileCopy(Path("empty.bin"), Path("\xC3\xA9-copy.bin")));
    EXPECT_TRUE(std::filesystem::exists(dir / "\xC3\xA9-copy.bin"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TFileCopyFixture, MissingSourceOrFolder) {
    EXPECT_FALSE(FileCopy(Path("missing.bin"), Path("dst.bin")));
    EXPECT_EQ(LoggedMessage(), u"FileCopy Failed: Could not open source file " + Path("missing.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "dst.bin"));

    capture.Clear();
    EXPECT_FALSE(FileCopy(UnicodeString::FromUtf8(dir.path), Path("dst.bin")));
    EXPECT_EQ(LoggedMessage(), u"FileCopy Failed: Could not open source file " + UnicodeString::FromUtf8(dir.path));
}

TEST_F(TFileCopyFixture, ReadOnlyDestinationIsNotRemoved) {
    WriteFile(dir / "src.bin", "new");
    WriteFile(dir / "ro.bin", "protected");
    ASSERT_EQ(::chmod((dir / "ro.bin").c_str(), 0444), 0);
    EXPECT_FALSE(FileCopy(Path("src.bin"), Path("ro.bin")));
    EXPECT_EQ(LoggedMessage(), u"FileCopy Failed: Could not remove existing destination file " + Path("ro.bin"));
    EXPECT_EQ(ReadFile(dir / "ro.bin"), "protected");
}

TEST_F(TFileCopyFixture, DestinationCannotBeCreated) {
    WriteFile(dir / "src.bin", "x");
    EXPECT_FALSE(FileCopy(Path("src.bin"), Path("no-folder/dst.bin")));
    EXPECT_EQ(LoggedMessage(), u"FileCopy Failed: Could not open destination file " + Path("no-folder/dst.bin"));
}

TEST_F(TFileCopyFixture, ReadFailureIsNoSuccess) {
    // The process's own memory file opens as a regular file, but reading at offset 0 fails.
    EXPECT_FALSE(FileCopy(u"/proc/self/mem", Path("mem.bin")));
    EXPECT_EQ(LoggedMessage().rfind(u"FileCopy Failed: exception: Cannot read /proc/self/mem: ", 0), 0u)
        << UnicodeString(LoggedMessage()).ToUtf8();
}

TEST_F(TFileCopyFixture, WriteFailureIsNoSuccess) {
    // A file size limit below the source's size makes the writes fail part way.
    WriteFile(dir / "src.bin", Pattern(100000));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 40000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool copied = FileCopy(Path("src.bin"), Path("dst.bin"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(copied);
    EXPECT_EQ(LoggedMessage().rfind(u"FileCopy Failed: exception: Cannot write " + Path("dst.bin"), 0), 0u)
        << UnicodeString(LoggedMessage()).ToUtf8();
}

} // namespace filecopytests
