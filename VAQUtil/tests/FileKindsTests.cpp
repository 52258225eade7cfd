// Tests of the file-kind table and of telling a stream's or a file's kind from its first four bytes.
#include "Platform/Streams.h"
#include "VAQUtil/VAQFileKinds.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace filekindstests {

using namespace Vaqutil_ns;
using Platform::TFileStream;
using Platform::TMemoryStream;
using vaqtest::TTempDir;

namespace {

int KindOf(std::string_view bytes) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return GetFileKindOfStream(s);
}

} // namespace

TEST(FileKinds, TableHoldsTwentyFiveDistinctTags) {
    EXPECT_EQ(std::u16string_view(Vaqfiletypes[0]), u"UKN");
    EXPECT_EQ(std::u16string_view(Vaqfiletypes[14]), u"IST");
    EXPECT_EQ(std::u16string_view(Vaqfiletypes[17]), u"VP9");
    EXPECT_EQ(std::u16string_view(Vaqfiletypes[20]), u"VP10");
    EXPECT_EQ(std::u16string_view(Vaqfiletypes[24]), u"VW10");
    std::set<std::u16string_view> tags;
    for (int kind = 0; kind < kFileKindCount; ++kind) {
        const std::u16string_view tag = Vaqfiletypes[kind];
        EXPECT_TRUE(tag.size() == 3 || tag.size() == 4) << kind;
        tags.insert(tag);
        // Every tag as a file writes it (three letters and a zero byte) gives its own kind.
        std::string head;
        for (const char16_t c : tag)
            head.push_back(static_cast<char>(c));
        head.resize(4, '\0');
        EXPECT_EQ(KindOf(head + "rest of the file"), kind) << kind;
    }
    EXPECT_EQ(tags.size(), 25u);
}

TEST(FileKinds, StreamHeads) {
    const struct {
        std::string bytes;
        int kind;
    } cases[] = {
        {"IST", 0}, // below four bytes
        {std::string("IST\0", 4), 14},
        {"VP10", 20},
        {std::string("VP9\0", 4), 17}, // not 20
        {"VP9X", 0},
        {std::string("ist\0", 4), 0}, // case-sensitive
        {"mrou", 0},
        {"MRou", 5},
        {std::string("UKN\0", 4), 0},
        {std::string("I\0ST", 4), 14}, // zero bytes carry no weight anywhere
        {std::string("\0\0\0\0", 4), 0},
        {"VX10" + std::string(1000, 'x'), 23},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindOf(c.bytes), c.kind) << c.bytes;
}

TEST(FileKinds, PositionDoesNotMatter) {
    TMemoryStream s;
    s.WriteBuffer("VP10-and-more", 13); // position now at the end
    EXPECT_EQ(GetFileKindOfStream(s), 20);
    EXPECT_EQ(s.Position(), 13);

    TTempDir dir;
    {
        TFileStream f(dir / "head.vx10", Platform::fmCreate);
        f.WriteBuffer("VX10 data", 9);
    }
    TFileStream f(dir / "head.vx10", Platform::fmOpenRead);
    f.SetPosition(6);
    EXPECT_EQ(GetFileKindOfStream(static_cast<Platform::TStream&>(f)), 23);
    EXPECT_EQ(f.Position(), 6); // kept for the caller
}

TEST(FileKinds, FilesByPath) {
    TTempDir dir;
    vaqtest::WriteFile(dir / "a.vp9", std::string("VP9\0body", 8));
    vaqtest::WriteFile(dir / "short.bin", "IS");
    vaqtest::WriteFile(dir / "empty.bin", "");
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir / "a.vp9")), 17);
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir / "short.bin")), 0);
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir / "empty.bin")), 0);
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir / "missing.bin")), 0);
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir.path)), 0); // a folder
    EXPECT_EQ(GetFileKind(u"/dev/zero"), 0);                      // a device
    EXPECT_EQ(GetFileKind(u""), 0);

    // A file another writer holds open is still recognised.
    TFileStream writer(UnicodeString::FromUtf8(dir / "open.hwi"), Platform::fmCreate);
    writer.WriteBuffer("HWI\0", 4);
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir / "open.hwi")), 9);

    // A file that cannot be read gives 0 (root reads it anyway).
    vaqtest::WriteFile(dir / "locked.ist", std::string("IST\0", 4));
    ::chmod((dir / "locked.ist").c_str(), 0);
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir / "locked.ist")), ::geteuid() == 0 ? 14 : 0);
}

TEST(FileKinds, HugeFileReadsOnlyItsHead) {
    // A sparse file far larger than memory should hold: only four bytes may be read.
    TTempDir dir;
    {
        TFileStream f(dir / "huge.vp10", Platform::fmCreate);
        f.WriteBuffer("VP10", 4);
        f.SetSize(int64_t{1} << 40);
    }
    EXPECT_EQ(GetFileKind(UnicodeString::FromUtf8(dir / "huge.vp10")), 20);
}

TEST(FileKinds, PipeGivesZeroWithoutBlocking) {
    TTempDir dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto result = std::async(std::launch::async, [&] { return GetFileKind(UnicodeString::FromUtf8(fifo)); });
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Release the blocked open so the test ends, then fail.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        FAIL() << "GetFileKind blocked on a pipe";
    }
    EXPECT_EQ(result.get(), 0);
}

} // namespace filekindstests
