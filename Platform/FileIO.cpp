// Small file-descriptor helpers of the platform layer, and the one way to read a whole file.
#include "Platform/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

bool WriteAll(int fd, const void* data, size_t size) noexcept {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

bool Refuse(TFileReadError& error, TFileReadError::TKind kind, int code, std::string reason) {
    error.kind = kind;
    error.error = code;
    error.reason = std::move(reason);
    return false;
}

bool SystemFailure(TFileReadError& error, int code) {
    const auto kind = code == ENOENT || code == ENOTDIR ? TFileReadError::Missing : TFileReadError::System;
    return Refuse(error, kind, code, std::strerror(code));
}

// Refuses what is not a regular file of at most maxSize bytes.
bool CheckKind(const struct stat& st, uint64_t maxSize, TFileReadError& error) {
    if (S_ISDIR(st.st_mode))
        return Refuse(error, TFileReadError::IsDirectory, EISDIR, "is a directory");
    if (!S_ISREG(st.st_mode))
        return Refuse(error, TFileReadError::NotRegular, 0, "not a regular file");
    if (static_cast<uint64_t>(st.st_size) > maxSize)
        return Refuse(error, TFileReadError::TooLarge, EFBIG,
                      "size " + std::to_string(st.st_size) + " bytes exceeds the limit of " + std::to_string(maxSize) +
                          " bytes");
    return true;
}

} // namespace

const char* NonRegularFileReason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return nullptr;
    return S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
}

bool ReadRegularFile(const std::string& path, uint64_t maxSize, std::string& bytes, TFileReadError& error,
                     struct stat* status) {
    error = {};
    bytes.clear();
    struct stat st {};
    // Look before opening: opening a FIFO for reading waits for a writer.
    if (::stat(path.c_str(), &st) != 0)
        return SystemFailure(error, errno);
    if (!CheckKind(st, maxSize, error))
        return false;
    // O_NONBLOCK: should the name be swapped for a FIFO in between, the open still returns at once
    // and the check of the open file refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SystemFailure(error, errno);
    const bool ok = ReadOpenRegularFile(fd, maxSize, bytes, error, status);
    ::close(fd);
    return ok;
}

bool ReadOpenRegularFile(int fd, uint64_t maxSize, std::string& bytes, TFileReadError& error, struct stat* status) {
    error = {};
    bytes.clear();
    struct stat opened {};
    bool ok = ::fstat(fd, &opened) == 0 ? CheckKind(opened, maxSize, error) : SystemFailure(error, errno);
    if (ok) {
        try {
            bytes.reserve(static_cast<size_t>(opened.st_size));
            char buffer[65536];
            for (;;) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    ok = SystemFailure(error, errno);
                    break;
                }
                if (got == 0)
                    break;
                if (bytes.size() + static_cast<size_t>(got) > maxSize) {
                    ok = Refuse(error, TFileReadError::TooLarge, EFBIG,
                                "size exceeds the limit of " + std::to_string(maxSize) + " bytes");
                    break;
                }
                bytes.append(buffer, static_cast<size_t>(got));
            }
        } catch (const std::bad_alloc&) {
            ok = SystemFailure(error, ENOMEM);
        }
    }
    if (!ok)
        bytes.clear();
    if (ok && status)
        *status = opened;
    return ok;
}

} // namespace Platform
