// Tests of the whole-file helpers: byte-order marks, a stream stretch into a file, the folder write test.
#include "LogTestSupport.h"

#include "Platform/Streams.h"
#include "Platform/TextEncoding.h"
#include "VAQUtil/VAQFileHelpers.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace filehelperstests {

using namespace Vaqutil_ns;
using Platform::TEncoding;
using Platform::TMemoryStream;

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TMemoryStream& Fill(TMemoryStream& s, const std::string& bytes) {
    s.Clear();
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
    return s;
}

UnicodeString U16(const fs::path& p) {
    return UnicodeString::FromUtf8(p.string());
}

struct TFileHelpersFixture : ::testing::Test {
    vaqtest::TDebugCapture capture;
    vaqtest::TFakeClock clock;
    fs::path dir;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vaqfhXXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Vaqinfo_ns::TVAQInfoSettings s;
        s.filter = 0x105;
        s.clock = &clock;
        Vaqinfo_ns::InfoFormatter().Start(s);
    }
    void TearDown() override {
        Vaqinfo_ns::InfoFormatter().Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Log lines without their time stamp, thread and level.
    std::vector<std::u16string> Bodies() {
        std::vector<std::u16string> out;
        for (const auto& l : capture.Lines())
            out.push_back(l.substr(l.find(u"> ") + 9));
        return out;
    }
};

} // namespace

// ---- Byte-order marks ----

TEST_F(TFileHelpersFixture, PrepareTextFileCreatesTheMarkOfTheEncoding) {
    const struct {
        const TEncoding* encoding;
        std::string content;
    } cases[] = {
        {TEncoding::UTF8(), "\xEF\xBB\xBF"},
        {TEncoding::Unicode(), "\xFF\xFE"},
        {TEncoding::BigEndianUnicode(), "\xFE\xFF"},
        {TEncoding::ANSI(), ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path file = dir / ("new" + std::to_string(n++) + ".txt");
        EXPECT_TRUE(PrepareTextFile(U16(file), c.encoding));
        EXPECT_EQ(ReadBytes(file), c.content) << file;
    }
    // No temporary file is left beside the targets.
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"new0.txt", "new1.txt", "new2.txt", "new3.txt"}));
}

TEST_F(TFileHelpersFixture, PrepareTextFileJudgesAnExistingFileWithoutChangingIt) {
    const struct {
        std::string content;
        const TEncoding* encoding;
        bool result;
    } cases[] = {
        {"", TEncoding::UTF8(), false},
        {"", TEncoding::ANSI(), true},
        {"\xEF\xBB\xBFtext", TEncoding::UTF8(), true},
        {"\xEF\xBB\xBFtext", TEncoding::ANSI(), false},
        {"\xFF\xFEt\0", TEncoding::UTF8(), false},
        {"\xFF\xFEt\0", TEncoding::Unicode(), true},
        {"plain", TEncoding::ANSI(), true},
        {"plain", TEncoding::BigEndianUnicode(), false},
    };
    const fs::path file = dir / "old.txt";
    for (const auto& c : cases) {
        WriteBytes(file, c.content);
        EXPECT_EQ(PrepareTextFile(U16(file), c.encoding), c.result) << c.content;
        EXPECT_EQ(ReadBytes(file), c.content);
    }
}

TEST_F(TFileHelpersFixture, PrepareTextFileFailures) {
    const fs::path missingFolder = dir / "missing" / "log.txt";
    try {
        PrepareTextFile(U16(missingFolder), TEncoding::UTF8());
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Textfile creation failed, BOM couldn't be written!");
    }
    // Without a mark there is nothing to write; the caller finds out when it opens the file.
    EXPECT_TRUE(PrepareTextFile(U16(missingFolder), TEncoding::ANSI()));

    try {
        PrepareTextFile(U16(dir / "x.txt"), nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Got null reference for encoding, encoding could not be checked!");
    }
    // A present file that cannot be opened for reading and writing passes the open failure on.
    EXPECT_THROW(PrepareTextFile(U16(dir), TEncoding::UTF8()), Platform::EFOpenError);
}

TEST(FileHelpers, CheckStreamEncodingComparesTheMarkWithThePreamble) {
    const struct {
        std::string bytes;
        const TEncoding* encoding;
        bool result;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "A",
         TEncoding::UTF8(), true},
        {std::string("\xFF\xFE\0\0", 4), TEncoding::Unicode(), true}, // a UTF-32 mark reads as UTF-16
        {"text", TEncoding::UTF8(), false},
        {"text", TEncoding::ANSI(), true},
        {"\xFE\xFF", TEncoding::BigEndianUnicode(), true},
        {"\xFE\xFF", TEncoding::Unicode(), false},
        {"\xEF\xBB", TEncoding::UTF8(), false}, // cut mark
        {"\xEF\xBB\xBF", TEncoding::ANSI(), false},
        {"", TEncoding::ANSI(), true},
        {"", TEncoding::UTF8(), false},
    };
    TMemoryStream s;
    for (const auto& c : cases) {
        EXPECT_EQ(CheckStreamEncoding(Fill(s, c.bytes), c.encoding), c.result) << c.bytes;
        EXPECT_EQ(s.Position(), std::min<int64_t>(4, static_cast<int64_t>(c.bytes.size())));
    }
    try {
        CheckStreamEncoding(Fill(s, "abc"), nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Got null reference for encoding, encoding could not be checked!");
    }
}

// ---- Stream to file ----

TEST_F(TFileHelpersFixture, StreamToFileCopiesTheStretchAndKeepsThePosition) {
    std::string bytes;
    for (int i = 0; i < 50; ++i)
        bytes.push_back(static_cast<char>(i));
    const struct {
        int32_t offset, count;
        size_t from, size;
    } cases[] = {
        {10, 100, 10, 40}, // count cut to the source's end
        {0, -1, 0, 50},    // negative: up to the end
        {5, 10, 5, 10},
        {60, 5, 50, 0}, // beyond the end: an empty file
    };
    TMemoryStream source;
    Fill(source, bytes);
    const fs::path file = dir / "out.bin";
    WriteBytes(file, "previous content");
    for (const auto& c : cases) {
        capture.Clear();
        source.SetPosition(7);
        StreamToFile(&source, U16(file), c.offset, c.count);
        EXPECT_EQ(ReadBytes(file), bytes.substr(c.from, c.size)) << c.offset;
        EXPECT_EQ(source.Position(), 7);
        EXPECT_EQ(Bodies(), std::vector<std::u16string>{Platform::Format(u"StreamToFile: done to file(%s), size(%d)",
                                                                         U16(file), static_cast<int>(c.size))});
    }
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"out.bin"});
}

namespace {

// A stream that fails once a read would go past a given position.
class TFailingStream : public TMemoryStream {
public:
    TFailingStream(int64_t failAt, bool withMessage) : failAt_(failAt), withMessage_(withMessage) {}
    int64_t Read(void* buffer, int64_t count) override {
        if (Position() + count > failAt_) {
            if (withMessage_)
                throw Platform::EReadError("device gone");
            throw 42;
        }
        return TMemoryStream::Read(buffer, count);
    }

private:
    int64_t failAt_;
    bool withMessage_;
};

} // namespace

TEST_F(TFileHelpersFixture, StreamToFileFailuresAreLoggedAndLeaveTheTarget) {
    const fs::path file = dir / "keep.bin";
    WriteBytes(file, "old");
    for (const bool withMessage : {true, false}) {
        capture.Clear();
        TFailingStream source(10, withMessage);
        source.SetSize(100);
        source.SetPosition(3);
        StreamToFile(&source, U16(file), 0, -1);
        // The target is the old file, not a partly written one, and no temporary file is left.
        EXPECT_EQ(ReadBytes(file), "old");
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"keep.bin"});
        EXPECT_EQ(source.Position(), 3);
        const std::u16string expected =
            withMessage ? Platform::Format(u"StreamToFile: FAILED to create file(%s), err-msg(device gone)", U16(file))
                        : Platform::Format(u"StreamToFile: FAILED to file(%s)", U16(file));
        EXPECT_EQ(Bodies(), std::vector<std::u16string>{expected});
        EXPECT_NE(capture.Lines().at(0).find(u"ERROR"), std::u16string::npos);
    }

    capture.Clear();
    TMemoryStream source;
    Fill(source, "data");
    const fs::path missing = dir / "missing" / "out.bin";
    StreamToFile(&source, U16(missing), 0, -1);
    ASSERT_EQ(Bodies().size(), 1u);
    EXPECT_EQ(
        Bodies()[0].rfind(Platform::Format(u"StreamToFile: FAILED to create file(%s), err-msg(", U16(missing)), 0), 0u);
    EXPECT_NE(Bodies()[0].find(u"No such file or directory"), std::u16string::npos);

    // Without a source nothing happens.
    capture.Clear();
    StreamToFile(nullptr, U16(dir / "none.bin"), 0, -1);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(fs::exists(dir / "none.bin"));
}

// ---- Folder write test ----

TEST_F(TFileHelpersFixture, CanWriteDirectoryTestsTheFolderOfThePath) {
    const std::string d = dir.string();
    fs::create_directory(dir / "Sub");
    WriteBytes(dir / "plain", "x");
    const struct {
        std::string path;
        bool result;
        std::string folder; // folder named in the failure line
    } cases[] = {
        {d + "/Sub", true, ""},  // the last part counts as a file name: tests dir
        {d + "/Sub/", true, ""}, // tests dir/Sub
        {d + "/nofile.txt", true, ""},
        {d + "/missing/", false, d + "/missing/"},
        {d + "/plain/x", false, d + "/plain/"}, // the "folder" is a file
    };
    for (const auto& c : cases) {
        capture.Clear();
        const UnicodeString path = UnicodeString::FromUtf8(c.path);
        EXPECT_EQ(CanWriteDirectory(path), c.result) << c.path;
        const auto bodies = Bodies();
        ASSERT_EQ(bodies.size(), c.result ? 1u : 2u) << c.path;
        EXPECT_EQ(bodies.back(), Platform::Format(u"CanWriteDirectory(%s) %s", c.result ? u"YES" : u"NO", path));
        if (!c.result) {
            const auto prefix =
                Platform::Format(u"Could not write to directory %s, msg(", UnicodeString::FromUtf8(c.folder));
            EXPECT_EQ(bodies[0].rfind(prefix, 0), 0u) << c.path;
        }
    }
    // Every probe is gone again.
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"Sub", "plain"}));
    EXPECT_TRUE(fs::is_empty(dir / "Sub"));
}

TEST_F(TFileHelpersFixture, CanWriteDirectoryLeavesAUsersTestFileAloneAndProbesRunTogether) {
    WriteBytes(dir / "WriteTest.vtx", "user data");
    const UnicodeString folder = U16(dir) + u"/";
    std::vector<std::thread> threads;
    std::atomic<int> yes{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                yes += CanWriteDirectory(folder) ? 1 : 0;
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(yes.load(), 100);
    EXPECT_EQ(ReadBytes(dir / "WriteTest.vtx"), "user data");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"WriteTest.vtx"});
}

} // namespace filehelperstests
