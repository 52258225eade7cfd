// Tests of the memory and file streams: positions, growth, errors, copying and atomic saving.
#include "Platform/Streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace streamstests {

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end.
struct TTempDir {
    std::string path;
    TTempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/streams-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TTempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

std::string Contents(TMemoryStream& s) {
    return std::string(static_cast<const char*>(s.Memory()), s.Size());
}

template <class E, class F>
std::string ThrownMessage(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    ADD_FAILURE() << "no exception";
    return {};
}

} // namespace

TEST(MemoryStream, ReadWriteSeekAndGrowth) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    EXPECT_EQ(s.Position(), 6);
    EXPECT_EQ(s.Size(), 6);

    EXPECT_EQ(s.Seek(-2, soEnd), 4);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 2); // a short read at the end
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Read(buf, 8), 0);
    EXPECT_EQ(s.Seek(-3, soCurrent), 3);

    // A write beyond the end fills the gap with zero bytes.
    s.SetPosition(8);
    s.WriteBuffer("X", 1);
    EXPECT_EQ(Contents(s), std::string("abcdef\0\0X", 9));

    // Shrinking moves a position beyond the new end to the end; growing zero-fills.
    s.SetSize(4);
    EXPECT_EQ(s.Position(), 4);
    s.SetSize(6);
    EXPECT_EQ(Contents(s), std::string("abcd\0\0", 6));
    EXPECT_EQ(s.Position(), 4);

    EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
    EXPECT_EQ(s.Position(), 4);

    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, ShortReadBufferAndWriteBufferThrow) {
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.SetPosition(1);
    char buf[4];
    EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
    EXPECT_THROW(s.ReadBuffer(buf, -1), EReadError);
    s.ReadBuffer(buf, 0); // nothing asked, nothing thrown

    // A stream that takes fewer bytes than given fails the WriteBuffer.
    struct THalfWriter : TMemoryStream {
        int64_t Write(const void* b, int64_t n) override { return TMemoryStream::Write(b, n / 2); }
    } half;
    EXPECT_THROW(half.WriteBuffer("abcd", 4), EWriteError);
    static_assert(std::is_base_of_v<EStreamError, EReadError> && std::is_base_of_v<EStreamError, EWriteError> &&
                  std::is_base_of_v<EStreamError, EFOpenError> && std::is_base_of_v<std::runtime_error, EStreamError>);
}

TEST(MemoryStream, CopyFrom) {
    TMemoryStream source;
    source.WriteBuffer("0123456789", 10);

    // Count 0 takes the whole source from its start, wherever its position is.
    TMemoryStream whole;
    whole.WriteBuffer(">", 1);
    EXPECT_EQ(whole.CopyFrom(source, 0), 10);
    EXPECT_EQ(Contents(whole), ">0123456789");

    // A count copies from the source's position.
    source.SetPosition(7);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(source, 3), 3);
    EXPECT_EQ(Contents(part), "789");
    EXPECT_EQ(source.Position(), 10);

    source.SetPosition(8);
    EXPECT_THROW(part.CopyFrom(source, 5), EReadError);
    EXPECT_THROW(part.CopyFrom(source, -1), EStreamError);

    // Larger than one internal buffer.
    TMemoryStream big;
    std::vector<char> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    big.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    TMemoryStream copy;
    copy.CopyFrom(big, 0);
    EXPECT_EQ(Contents(copy), std::string(bytes.begin(), bytes.end()));
}

TEST(FileStream, CreateWriteReopenRead) {
    TTempDir dir;
    const std::string path = dir / "data.bin";
    {
        TFileStream f(path, fmCreate);
        f.WriteBuffer("hello world", 11);
        EXPECT_EQ(f.Size(), 11);
        f.SetPosition(6);
        char buf[5];
        f.ReadBuffer(buf, 5); // fmCreate opens for reading too
        EXPECT_EQ(std::string(buf, 5), "world");
    }
    {
        TFileStream f(path, fmOpenReadWrite);
        EXPECT_EQ(f.Seek(-5, soEnd), 6);
        f.WriteBuffer("WORLD", 5);
        f.SetSize(5);
        EXPECT_EQ(f.Position(), 5);
    }
    EXPECT_EQ(ReadAll(path), "hello");

    TFileStream r(path, fmOpenRead);
    char buf[8];
    EXPECT_EQ(r.Read(buf, 8), 5);
    EXPECT_THROW(r.ReadBuffer(buf, 1), EReadError);
    EXPECT_THROW(r.WriteBuffer("x", 1), EWriteError); // opened for reading only
    EXPECT_THROW(r.Seek(-1, soBeginning), EStreamError);

    // fmCreate empties an existing file.
    TFileStream again(path, fmCreate);
    EXPECT_EQ(again.Size(), 0);
}

TEST(FileStream, PositionsAndSizesBeyondFourGiB) {
    TTempDir dir;
    TFileStream f(dir / "sparse.bin", fmCreate);
    const int64_t big = (int64_t{5} << 30) + 3;
    f.SetSize(big);
    EXPECT_EQ(f.Size(), big);
    EXPECT_EQ(f.Seek(-1, soEnd), big - 1);
    f.WriteBuffer("Z", 1);
    EXPECT_EQ(f.Position(), big);
    f.SetPosition(big - 1);
    char c = 0;
    f.ReadBuffer(&c, 1);
    EXPECT_EQ(c, 'Z');
}

TEST(FileStream, OpenFailuresNameThePath) {
    TTempDir dir;
    const std::string missing = dir / "missing.bin";
    for (const uint16_t mode : {uint16_t(fmOpenRead), uint16_t(fmOpenWrite), uint16_t(fmOpenReadWrite)}) {
        const std::string msg = ThrownMessage<EFOpenError>([&] { TFileStream f(missing, mode); });
        EXPECT_NE(msg.find("\"" + missing + "\""), std::string::npos) << msg;
    }
    // A folder is no file, even for reading.
    EXPECT_NE(ThrownMessage<EFOpenError>([&] { TFileStream f(dir.path, fmOpenRead); }).find(dir.path),
              std::string::npos);
    EXPECT_NE(
        ThrownMessage<EFOpenError>([&] { TFileStream f(dir / "no/such/folder.bin", fmCreate); }).find("Cannot create"),
        std::string::npos);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(FileStream, UnicodePathsAreUtf8) {
    TTempDir dir;
    const UnicodeString path = UnicodeString::FromUtf8(dir / "Gr\xC3\xBC\xC3\x9F"
                                                             "e-\xE2\x82\xAC.bin");
    {
        TFileStream f(path, fmCreate);
        f.WriteBuffer("1", 1);
    }
    EXPECT_EQ(ReadAll(dir / "Gr\xC3\xBC\xC3\x9F"
                            "e-\xE2\x82\xAC.bin"),
              "1");
    TFileStream r(path, fmOpenRead);
    EXPECT_EQ(r.FileName(), path.ToUtf8());
}

TEST(MemoryStream, LoadFromFileAndStream) {
    TTempDir dir;
    WriteAll(dir / "in.bin", std::string("ab\0cd", 5));
    TMemoryStream s;
    s.LoadFromFile(dir / "in.bin");
    EXPECT_EQ(Contents(s), std::string("ab\0cd", 5));

    // A failed load keeps the contents.
    EXPECT_THROW(s.LoadFromFile(dir / "missing.bin"), EFOpenError);
    EXPECT_EQ(Contents(s), std::string("ab\0cd", 5));

    // LoadFromStream reads the source from its start.
    TMemoryStream source;
    source.WriteBuffer("xyz", 3);
    s.SetPosition(4);
    s.LoadFromStream(source);
    EXPECT_EQ(Contents(s), "xyz");
    EXPECT_EQ(s.Position(), 3);
}

TEST(MemoryStream, SaveToFileReplacesAtomically) {
    TTempDir dir;
    const std::string target = dir / "out.bin";
    WriteAll(target, "old contents");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    TMemoryStream s;
    s.WriteBuffer("new", 3);
    s.SaveToFile(target);
    EXPECT_EQ(ReadAll(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // An empty stream saves an empty file; a Unicode path is written as UTF-8.
    TMemoryStream empty;
    empty.SaveToFile(UnicodeString::FromUtf8(dir / "\xC3\xA9mpty.bin"));
    EXPECT_TRUE(fs::exists(dir / "\xC3\xA9mpty.bin"));
    EXPECT_EQ(fs::file_size(dir / "\xC3\xA9mpty.bin"), 0u);

    // Only the saved files are in the folder: no temporary file stays behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST(MemoryStream, FailedSaveLeavesTargetAndNoTemporary) {
    TTempDir dir;
    TMemoryStream s;
    s.WriteBuffer("data", 4);

    EXPECT_THROW(s.SaveToFile(dir / "no/such/folder/out.bin"), EFOpenError);

    // A folder in the target's place cannot be replaced by the file.
    const std::string blocked = dir / "blocked";
    fs::create_directory(blocked);
    WriteAll(blocked + "/inside.txt", "keep");
    const std::string msg = ThrownMessage<EWriteError>([&] { s.SaveToFile(blocked); });
    EXPECT_NE(msg.find(blocked), std::string::npos) << msg;
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(ReadAll(blocked + "/inside.txt"), "keep");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

} // namespace streamstests
