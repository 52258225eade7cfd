// Helpers for whole files: byte-order marks of text files, a stream stretch into a file, folder write test.
#include "VAQUtil/VAQFileHelpers.h"

#include "Platform/FileIO.h"

#include "Platform/Exception.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vaqutil_ns {

namespace {

using Platform::TEncoding;

constexpr char16_t kNullEncoding[] = u"Got null reference for encoding, encoding could not be checked!";
constexpr char16_t kBomNotWritten[] = u"Textfile creation failed, BOM couldn't be written!";
constexpr char kWriteTestContent[] = {'a', 'b', 'c', 'd', 'T', 'E', 'S', 'T'};
constexpr size_t kCopyChunk = 65536;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// The text of a failure message, which may name a path that is not valid UTF-8.
UnicodeString MessageText(const char* message) {
    try {
        return UnicodeString::FromUtf8(message);
    } catch (...) {
        return UnicodeString::FromAnsi(message);
    }
}

// Writes all bytes, retrying after interruptions; false with errno set on failure.
// A new file written under a temporary name beside its target and renamed over the target only
// once it is complete and on disk. Until then the target is untouched; a file never committed is
// deleted again.
class TAtomicFile {
public:
    explicit TAtomicFile(std::string target) : target_(std::move(target)) {
        static std::atomic<uint32_t> counter{0};
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            temp_ = target_ + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            throw Platform::EFOpenError("Cannot create file " + Quoted(target_) + ". " + std::strerror(errno));
    }
    ~TAtomicFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(temp_.c_str());
    }
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void Write(const void* data, size_t size) {
        if (!Platform::WriteAll(fd_, data, size))
            Fail("Cannot write file", errno);
    }

    // Flushes the file to disk and renames it to the target. With replace a present target is
    // replaced (keeping its permissions); without, a present target stays and the answer is false.
    bool Commit(bool replace) {
        struct stat st {};
        if (replace && ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::fchmod(fd_, st.st_mode & 07777);
        if (::fsync(fd_) != 0)
            Fail("Cannot flush file", errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            Fail("Cannot write file", errno);
        if (replace) {
            if (::rename(temp_.c_str(), target_.c_str()) != 0)
                Fail("Cannot replace file", errno);
        } else if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                return false;
            if (errno != EINVAL && errno != ENOSYS)
                Fail("Cannot create file", errno);
            // A file system without the no-replace rename: a hard link fails on a present target too.
            if (::link(temp_.c_str(), target_.c_str()) != 0) {
                if (errno == EEXIST)
                    return false;
                Fail("Cannot create file", errno);
            }
            ::unlink(temp_.c_str());
        }
        committed_ = true;
        return true;
    }

private:
    [[noreturn]] void Fail(const char* what, int error) {
        throw Platform::EWriteError(std::string(what) + " " + Quoted(target_) + ". " + std::strerror(error));
    }

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

bool CheckExistingFile(const std::string& path, const TEncoding* encoding) {
    Platform::TFileStream file(path, Platform::fmOpenReadWrite);
    return CheckStreamEncoding(file, encoding);
}

// The folder part of a path: everything up to and including its last '/'; the current folder
// when the path names no folder.
std::string FolderWithSlash(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

} // namespace

bool CheckStreamEncoding(Platform::TStream& stream, const TEncoding* encoding) {
    if (!encoding)
        throw Platform::Exception(kNullEncoding);
    uint8_t head[4] = {};
    const int64_t want = std::min<int64_t>(stream.Size(), 4);
    const int64_t got = stream.Read(head, want);

    const TEncoding* found = TEncoding::ANSI();
    size_t markLength = 0;
    if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        found = TEncoding::UTF8();
        markLength = 3;
    } else if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
        found = TEncoding::Unicode();
        markLength = 2;
    } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
        found = TEncoding::BigEndianUnicode();
        markLength = 2;
    }
    const auto wanted = encoding->GetPreamble();
    if (markLength != wanted.size())
        return false;
    const auto mark = found->GetPreamble();
    return std::equal(mark.begin(), mark.end(), wanted.begin(), wanted.end());
}

bool PrepareTextFile(const UnicodeString& fileName, const TEncoding* encoding) {
    if (!encoding)
        throw Platform::Exception(kNullEncoding);
    const auto preamble = encoding->GetPreamble();
    const std::string path = fileName.ToUtf8();

    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return CheckExistingFile(path, encoding);

    if (preamble.empty()) {
        // A failure shows when the caller opens the file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    bool created = false;
    try {
        TAtomicFile file(path);
        file.Write(preamble.data(), preamble.size());
        created = file.Commit(false);
    } catch (const std::exception&) {
        throw Platform::Exception(kBomNotWritten);
    }
    // Another writer created the file meanwhile: it is judged as any existing file.
    return created || CheckExistingFile(path, encoding);
}

void StreamToFile(Platform::TStream* source, const UnicodeString& fileName, int32_t offset, int32_t count) {
    if (!source)
        return;
    auto& log = Vaqinfo_ns::InfoFormatter();
    int64_t remembered = -1;
    try {
        remembered = source->Position();
        source->Seek(offset, Platform::soBeginning);
        TAtomicFile file(fileName.ToUtf8());
        const int64_t available = std::max<int64_t>(source->Size() - offset, 0);
        const int64_t total = count < 0 ? available : std::min<int64_t>(count, available);
        std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(total, 1), kCopyChunk)));
        for (int64_t left = total; left > 0;) {
            const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
            source->ReadBuffer(buffer.data(), n);
            file.Write(buffer.data(), static_cast<size_t>(n));
            left -= n;
        }
        file.Commit(true);
        log.Print(kFileHelperLogDone, u"%s",
                  Platform::Format(u"StreamToFile: done to file(%s), size(%lli)", fileName, total));
    } catch (const std::exception& e) {
        log.Print(
            kFileHelperLogFailed, u"%s",
            Platform::Format(u"StreamToFile: FAILED to create file(%s), err-msg(%s)", fileName, MessageText(e.what())));
    } catch (...) {
        log.Print(kFileHelperLogFailed, u"%s", Platform::Format(u"StreamToFile: FAILED to file(%s)", fileName));
    }
    if (remembered >= 0) {
        try {
            source->SetPosition(remembered);
        } catch (const std::exception& e) {
            log.Print(
                kFileHelperLogFailed, u"%s",
                Platform::Format(u"StreamToFile: FAILED to file(%s), err-msg(%s)", fileName, MessageText(e.what())));
        }
    }
}

bool CanWriteDirectory(const UnicodeString& path) {
    auto& log = Vaqinfo_ns::InfoFormatter();
    const std::string folder = FolderWithSlash(path.ToUtf8());
    bool result = false;
    std::string probe = folder + "WriteTest-XXXXXX.vtx";
    int fd = -1;
    try {
        fd = ::mkostemps(probe.data(), 4, O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error(std::strerror(errno));
        const bool written = Platform::WriteAll(fd, kWriteTestContent, sizeof kWriteTestContent);
        const int writeError = errno;
        const int closed = ::close(fd);
        const int closeError = errno;
        if (!written)
            throw std::runtime_error(std::strerror(writeError));
        if (closed != 0)
            throw std::runtime_error(std::strerror(closeError));
        result = true;
    } catch (const std::exception& e) {
        log.Print(kFileHelperLogFailed, u"%s",
                  Platform::Format(u"Could not write to directory %s, msg(%s)!", MessageText(folder.c_str()),
                                   MessageText(e.what())));
    } catch (...) {
        log.Print(kFileHelperLogFailed, u"%s",
                  Platform::Format(u"Could not write to directory %s!", MessageText(folder.c_str())));
    }
    // Only the probe this call created is removed.
    if (fd >= 0)
        ::unlink(probe.c_str());
    log.Print(kFileHelperLogDone, u"%s", Platform::Format(u"CanWriteDirectory(%s) %s", result ? u"YES" : u"NO", path));
    return result;
}

} // namespace Vaqutil_ns
