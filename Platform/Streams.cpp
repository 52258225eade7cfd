// Byte streams of the platform layer: the abstract stream, the memory stream and the file stream.
#include "Platform/Streams.h"

#include "Platform/FileIO.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

// Reads until count bytes are in or the file ends; EINTR is retried. Returns -1 on a system error.
int64_t ReadFully(int fd, void* buffer, int64_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30));
        const ssize_t n = ::read(fd, p + done, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Writes all count bytes; EINTR is retried. Returns -1 on a system error.
int64_t WriteFully(int fd, const void* buffer, int64_t count) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30));
        const ssize_t n = ::write(fd, p + done, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

// ---- TStream ----

void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (count == 0)
        return;
    const int64_t n = Read(buffer, count);
    if (n != count) {
        throw EReadError("Stream read error: " + std::to_string(count) + " bytes requested, " + std::to_string(n) +
                         " read");
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count == 0)
        return;
    const int64_t n = Write(buffer, count);
    if (n != count) {
        throw EWriteError("Stream write error: " + std::to_string(count) + " bytes given, " + std::to_string(n) +
                          " written");
    }
}

int64_t TStream::Size() {
    const int64_t position = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) {
    throw EStreamError("This stream cannot change its size");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count < 0)
        throw EStreamError("CopyFrom: negative byte count " + std::to_string(count));
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    const int64_t total = count;
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(count, 1 << 16)));
    while (count > 0) {
        const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

// ---- TMemoryStream ----

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    const int64_t size = Size();
    if (count <= 0 || position_ >= size)
        return 0;
    const int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0)
        return 0;
    const int64_t end = position_ + count;
    if (end > Size())
        data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = 0;
    switch (origin) {
    case soBeginning:
        base = 0;
        break;
    case soCurrent:
        base = position_;
        break;
    case soEnd:
        base = Size();
        break;
    default:
        throw EStreamError("Seek: invalid origin " + std::to_string(static_cast<int>(origin)));
    }
    const int64_t target = base + offset;
    if (target < 0)
        throw EStreamError("Seek before the start of the stream (position " + std::to_string(target) + ")");
    position_ = target;
    return position_;
}

void TMemoryStream::SetSize(int64_t size) {
    if (size < 0)
        throw EStreamError("SetSize: negative size " + std::to_string(size));
    data_.resize(static_cast<size_t>(size));
    if (position_ > size)
        position_ = size;
}

void TMemoryStream::Clear() noexcept {
    std::vector<uint8_t>().swap(data_);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    const int64_t size = source.Size();
    std::vector<uint8_t> loaded(static_cast<size_t>(size));
    source.ReadBuffer(loaded.data(), size);
    data_.swap(loaded);
    if (position_ > size)
        position_ = size;
}

void TMemoryStream::LoadFromFile(const std::string& utf8Path) {
    std::string bytes;
    TFileReadError error;
    if (!ReadRegularFile(utf8Path, kMaxLoadFileSize, bytes, error))
        throw EFOpenError("Cannot open file " + Quoted(utf8Path) + ". " + error.reason);
    data_.assign(bytes.begin(), bytes.end());
    const int64_t size = Size();
    if (position_ > size)
        position_ = size;
}

void TMemoryStream::SaveToStream(TStream& dest) {
    dest.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& utf8Path) {
    static std::atomic<uint32_t> counter{0};
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = utf8Path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        throw EFOpenError("Cannot create file " + Quoted(utf8Path) + ". " + SystemReason(errno));
    }
    // An existing target keeps its permissions.
    struct stat st {};
    if (::stat(utf8Path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);

    const auto fail = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        throw EWriteError(std::string(what) + " " + Quoted(utf8Path) + ". " + SystemReason(error));
    };
    const int64_t size = Size();
    errno = 0;
    if (WriteFully(fd, data_.data(), size) != size)
        fail("Cannot write file", errno ? errno : EIO);
    if (::fsync(fd) != 0)
        fail("Cannot flush file", errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        throw EWriteError("Cannot write file " + Quoted(utf8Path) + ". " + SystemReason(error));
    }
    if (::rename(tempPath.c_str(), utf8Path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        throw EWriteError("Cannot replace file " + Quoted(utf8Path) + ". " + SystemReason(error));
    }
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& utf8Path, uint16_t mode) : path_(utf8Path) {
    int flags = O_CLOEXEC;
    const bool create = mode == fmCreate;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        switch (mode & 0x3) {
        case fmOpenRead:
            flags |= O_RDONLY;
            break;
        case fmOpenWrite:
            flags |= O_WRONLY;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            break;
        default:
            throw EFOpenError("Cannot open file " + Quoted(path_) + ". Invalid open mode");
        }
    }
    const std::string what = create ? "Cannot create file " : "Cannot open file ";
    // A FIFO, socket or device is refused before it is opened (opening a FIFO waits for its other
    // end); O_NONBLOCK covers a name swapped in between, and the check after the open refuses it.
    if (const char* reason = NonRegularFileReason(path_))
        throw EFOpenError(what + Quoted(path_) + ". " + reason);
    fd_ = ::open(path_.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
    int error = errno;
    const char* reason = nullptr;
    if (fd_ >= 0) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            error = errno;
        } else if (S_ISDIR(st.st_mode)) {
            reason = "is a directory";
        } else if (!S_ISREG(st.st_mode)) {
            reason = "not a regular file";
        } else {
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
            return;
        }
        ::close(fd_);
        fd_ = -1;
    }
    throw EFOpenError(what + Quoted(path_) + ". " + (reason ? std::string(reason) : SystemReason(error)));
}

TFileStream::~TFileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0)
        return 0;
    const int64_t n = ReadFully(fd_, buffer, count);
    if (n < 0)
        throw EReadError("Cannot read file " + Quoted(path_) + ". " + SystemReason(errno));
    return n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0)
        return 0;
    const int64_t n = WriteFully(fd_, buffer, count);
    if (n < 0)
        throw EWriteError("Cannot write file " + Quoted(path_) + ". " + SystemReason(errno));
    return n;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = SEEK_SET;
    switch (origin) {
    case soBeginning:
        whence = SEEK_SET;
        break;
    case soCurrent:
        whence = SEEK_CUR;
        break;
    case soEnd:
        whence = SEEK_END;
        break;
    default:
        throw EStreamError("Seek: invalid origin " + std::to_string(static_cast<int>(origin)));
    }
    const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (result < 0)
        throw EStreamError("Cannot seek in file " + Quoted(path_) + ". " + SystemReason(errno));
    return static_cast<int64_t>(result);
}

int64_t TFileStream::Size() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw EStreamError("Cannot get the size of file " + Quoted(path_) + ". " + SystemReason(errno));
    return static_cast<int64_t>(st.st_size);
}

void TFileStream::SetSize(int64_t size) {
    if (size < 0)
        throw EStreamError("SetSize: negative size " + std::to_string(size));
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        throw EWriteError("Cannot set the size of file " + Quoted(path_) + ". " + SystemReason(errno));
    }
    if (Position() > size)
        Seek(0, soEnd);
}

} // namespace Platform
