// Tests of the whole-file readers against hostile paths: FIFOs, sockets, devices, links to them,
// folders and files above the cap are refused at once with the path and the reason.
#include "Platform/FileIO.h"
#include "Platform/IniFile.h"
#include "Platform/Streams.h"
#include "Platform/XmlDocument.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace filereaderstests {

using namespace Platform;
namespace fs = std::filesystem;

namespace {

struct THostilePath {
    const char* what;
    std::function<std::string(const std::string& dir)> make; // answers the path; empty: not on this machine
    std::string reason;
};

std::string MakeFifo(const std::string& dir) {
    const std::string path = dir + "/fifo";
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    return path;
}

std::string MakeSocket(const std::string& dir) {
    const std::string path = dir + "/sock";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return {};
    path.copy(addr.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    return bound == 0 ? path : std::string();
}

std::string Link(const std::string& dir, const std::string& target) {
    const std::string path = dir + "/link";
    fs::create_symlink(target, path);
    return path;
}

std::string BlockDevice() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/dev", ec))
        if (entry.is_block_file(ec))
            return entry.path();
    return {};
}

// A sparse file one byte above the cap: nothing of it may be read.
std::string Oversized(const std::string& dir, uint64_t cap) {
    const std::string path = dir + "/big";
    std::ofstream(path).close();
    fs::resize_file(path, cap + 1);
    return path;
}

std::vector<THostilePath> HostilePaths(uint64_t cap) {
    return {
        {"FIFO", MakeFifo, "not a regular file"},
        {"link to a FIFO", [](const std::string& d) { return Link(d, MakeFifo(d)); }, "not a regular file"},
        {"socket", MakeSocket, "not a regular file"},
        {"character device", [](const std::string&) { return std::string("/dev/zero"); }, "not a regular file"},
        {"link to a character device", [](const std::string& d) { return Link(d, "/dev/null"); }, "not a regular file"},
        {"block device", [](const std::string&) { return BlockDevice(); }, "not a regular file"},
        {"folder", [](const std::string& d) { return d; }, "is a directory"},
        {"file above the cap", [cap](const std::string& d) { return Oversized(d, cap); },
         "size " + std::to_string(cap + 1) + " bytes exceeds the limit of " + std::to_string(cap) + " bytes"},
    };
}

struct TReadersFixture : ::testing::Test {
    vaqtest::TWatchdog watchdog{std::chrono::seconds(30)}; // a blocking open or read would hang
    std::string dir;
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        dir = std::string(base && *base ? base : "/tmp") + "/vaqread-XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the check on each hostile path that this machine can make, in a fresh sub folder.
    void ForEachHostilePath(uint64_t cap, const std::function<void(const std::string&, const std::string&)>& check) {
        int n = 0;
        for (const auto& c : HostilePaths(cap)) {
            const std::string sub = dir + "/" + std::to_string(n++);
            fs::create_directory(sub);
            const std::string path = c.make(sub);
            if (path.empty())
                continue;
            SCOPED_TRACE(c.what);
            check(path, c.reason);
        }
    }
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(TReadersFixture, ReadRegularFileRefusesAtOnce) {
    ForEachHostilePath(1000, [](const std::string& path, const std::string& reason) {
        std::string bytes = "old";
        TFileReadError error;
        EXPECT_FALSE(ReadRegularFile(path, 1000, bytes, error));
        EXPECT_TRUE(Has(error.reason, reason)) << error.reason;
        EXPECT_TRUE(bytes.empty());
    });
    std::ofstream(dir + "/ok") << "abc";
    std::string bytes;
    TFileReadError error;
    EXPECT_TRUE(ReadRegularFile(dir + "/ok", 3, bytes, error));
    EXPECT_EQ(bytes, "abc");
    EXPECT_FALSE(ReadRegularFile(dir + "/ok", 2, bytes, error));
    EXPECT_EQ(error.reason, "size 3 bytes exceeds the limit of 2 bytes");
    EXPECT_FALSE(ReadRegularFile(dir + "/missing", 2, bytes, error));
    EXPECT_EQ(error.kind, TFileReadError::Missing);
}

TEST_F(TReadersFixture, XmlDocumentRefusesWithThePath) {
    ForEachHostilePath(kMaxXmlFileSize, [](const std::string& path, const std::string& reason) {
        TXmlDocument doc;
        EXPECT_FALSE(doc.LoadFromFile(path));
        EXPECT_EQ(doc.ParseError().ErrorCode, TXmlErrorCode::FileRead);
        EXPECT_TRUE(Has(doc.ParseError().Reason.ToUtf8(), path + ": " + reason)) << doc.ParseError().Reason.ToUtf8();
    });
}

TEST_F(TReadersFixture, TextAndIniFilesRefuseWithThePath) {
    ForEachHostilePath(kMaxTextFileSize, [](const std::string& path, const std::string& reason) {
        for (const auto& load : std::vector<std::function<void()>>{
                 [&] { LoadTextFile(path); }, [&] { TMemIniFile ini(UnicodeString::FromUtf8(path)); }}) {
            try {
                load();
                ADD_FAILURE() << "no exception";
            } catch (const EFOpenError& e) {
                EXPECT_TRUE(Has(e.what(), "\"" + path + "\". " + reason)) << e.what();
            }
        }
    });
}

TEST_F(TReadersFixture, StreamsRefuseWithThePath) {
    ForEachHostilePath(kMaxLoadFileSize, [](const std::string& path, const std::string& reason) {
        TMemoryStream memory;
        memory.Write("kept", 4);
        try {
            memory.LoadFromFile(path);
            ADD_FAILURE() << "no exception";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(Has(e.what(), "\"" + path + "\". " + reason)) << e.what();
        }
        EXPECT_EQ(memory.Size(), 4); // a failed load keeps the contents
        if (Has(reason, "exceeds"))
            return; // an open stream reads by parts: no cap
        for (const uint16_t mode : {uint16_t(fmOpenRead), uint16_t(fmOpenReadWrite), uint16_t(fmCreate)}) {
            try {
                TFileStream stream(path, mode);
                ADD_FAILURE() << "no exception for mode " << mode;
            } catch (const EFOpenError& e) {
                EXPECT_TRUE(Has(e.what(), "\"" + path + "\". " + reason)) << e.what();
            }
        }
    });
}

} // namespace filereaderstests
