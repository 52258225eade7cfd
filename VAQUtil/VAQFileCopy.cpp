// Plain copy of one file to another, reporting failures to the log.
#include "VAQUtil/VAQFileCopy.h"

#include "Platform/Encoding.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Vaqutil_ns {

namespace {

constexpr uint32_t kFileCopyLogCode = 0x2002; // ERROR, generated messages
constexpr size_t kChunk = 32768;

// Closes a descriptor when it goes out of scope.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    // Closes now and answers the system's result.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

[[noreturn]] void ThrowSystem(const char* what, const std::string& path, int error) {
    throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(error));
}

} // namespace

bool FileCopy(const UnicodeString& source, const UnicodeString& destination) {
    auto& log = Vaqinfo_ns::InfoFormatter();
    try {
        const std::string src = source.ToUtf8();
        const std::string dst = destination.ToUtf8();

        // A folder is no source file.
        struct stat st {};
        const bool sourceExists = ::stat(src.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        TFd in(sourceExists ? ::open(src.c_str(), O_RDONLY | O_CLOEXEC) : -1);
        if (in.Get() < 0) {
            log.Print(kFileCopyLogCode, u"FileCopy Failed: Could not open source file %s", source);
            return false;
        }

        // An existing destination file is removed first; a read-only one stays.
        if (::lstat(dst.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            const bool readOnly = S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
            if (readOnly || ::unlink(dst.c_str()) != 0) {
                log.Print(kFileCopyLogCode, u"FileCopy Failed: Could not remove existing destination file %s",
                          destination);
                return false;
            }
        }

        TFd out(::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (out.Get() < 0) {
            log.Print(kFileCopyLogCode, u"FileCopy Failed: Could not open destination file %s", destination);
            return false;
        }

        // Read and write failures end the copy as errors; none of them passes as success.
        std::unique_ptr<char[]> buffer(new char[kChunk]);
        for (;;) {
            const ssize_t n = ::read(in.Get(), buffer.get(), kChunk);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ThrowSystem("Cannot read", src, errno);
            }
            if (n == 0)
                break;
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(out.Get(), buffer.get() + done, static_cast<size_t>(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    ThrowSystem("Cannot write", dst, errno);
                }
                done += w;
            }
        }
        if (out.Close() != 0)
            ThrowSystem("Cannot write", dst, errno);
        return true;
    } catch (const std::exception& e) {
        std::u16string message;
        Platform::Utf8ToUtf16(e.what(), message); // a malformed tail is dropped
        log.Print(kFileCopyLogCode, u"FileCopy Failed: exception: %s", message);
    } catch (...) {
        log.Print(kFileCopyLogCode, u"FileCopy Failed: exception: %s", u"unknown");
    }
    return false;
}

} // namespace Vaqutil_ns
