// Small file-descriptor helpers of the platform layer, and the one way to read a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace Platform {

// Writes all bytes, retrying after interruptions; false on the first real error (errno tells).
// Uses only write(2), so it may be called from a signal handler.
bool WriteAll(int fd, const void* data, size_t size) noexcept;
inline bool WriteAll(int fd, std::string_view text) noexcept {
    return WriteAll(fd, text.data(), text.size());
}

// Why a whole-file read failed. The reason names no path; callers put it beside theirs.
struct TFileReadError {
    enum TKind { None, Missing, System, IsDirectory, NotRegular, TooLarge } kind = None;
    int error = 0;      // errno for Missing and System
    std::string reason; // "is a directory", "not a regular file", "size ... exceeds ...", or the system's text
};

// Reads the whole file when it is a regular file (a link to one counts) of at most maxSize bytes.
// A folder, FIFO, socket or device is refused before it is opened, so a read can never block on
// one; a file that grows past the cap while it is read is refused too. False with the error filled.
// opened, when given, receives the status of the file that was read.
bool ReadRegularFile(const std::string& path, uint64_t maxSize, std::string& bytes, TFileReadError& error,
                     struct stat* opened = nullptr);

// The same for a file the caller opened (and closes): for an opener that must hold on to what it
// looked at, such as one that refuses links. Open it with O_NONBLOCK, so that the open itself never
// waits on a FIFO; this refuses what the descriptor shows is no regular file, before reading.
bool ReadOpenRegularFile(int fd, uint64_t maxSize, std::string& bytes, TFileReadError& error,
                         struct stat* opened = nullptr);

// "not a regular file" and the like for a file that exists but is not one (0 for a regular file).
// Follows links. Used by openers that keep the file open, to refuse before they open.
const char* NonRegularFileReason(const std::string& path);

} // namespace Platform
