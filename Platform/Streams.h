// Byte streams of the platform layer: the abstract stream, the memory stream and the file stream.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

// Base of every stream failure.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// ReadBuffer could not read all requested bytes, or the system failed a read.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
// WriteBuffer could not write all bytes, or the system failed a write.
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
// A file could not be opened or created; the message names the path and the system's reason.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// A sequence of bytes with a current position. Positions, sizes and counts are 64-bit.
class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Reads up to count bytes at the position and advances it; returns the number read (0 at the
    // end, and for a count of 0 or less).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes count bytes at the position and advances it; returns the number written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Moves the position and returns the new one. A position before the start is an EStreamError.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    // Read and Write for exactly count bytes; anything less throws EReadError or EWriteError.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    // The default Size seeks to the end and back; SetSize is not supported by the base stream.
    virtual int64_t Size();
    virtual void SetSize(int64_t size);

    // Copies count bytes from source's position into this stream; a count of 0 copies the whole
    // source from its start. Returns the number of bytes copied.
    int64_t CopyFrom(TStream& source, int64_t count);
};

// Largest file a memory stream loads whole: the block formats count in signed 32 bits.
constexpr int64_t kMaxLoadFileSize = 0x7FFFFFFF;

// A stream held in memory that grows as it is written. Bytes between the old end and a write
// beyond it are zero.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    // Keeps the contents up to the new size and zero-fills a growth; a position beyond the new
    // size moves to the end.
    void SetSize(int64_t size) override;

    // The bytes of the stream (null or dangling once the stream grows or is cleared).
    void* Memory() noexcept { return data_.data(); }
    const void* Memory() const noexcept { return data_.data(); }
    int64_t Size() const noexcept { return static_cast<int64_t>(data_.size()); }

    // Empties the stream and frees its memory.
    void Clear() noexcept;
    // Replaces the contents with the whole other stream (read from its start). The position stays,
    // unless it lies beyond the new size. On failure the contents stay as they were.
    void LoadFromStream(TStream& source);
    // Loads a regular file of at most kMaxLoadFileSize bytes; anything else throws EFOpenError
    // ("not a regular file", "is a directory", the size) without being opened.
    void LoadFromFile(const std::string& utf8Path);
    void LoadFromFile(const UnicodeString& path) { LoadFromFile(path.ToUtf8()); }
    // Writes the contents to the stream at its position.
    void SaveToStream(TStream& dest);
    // Saves atomically: a temporary file beside the target is written and flushed to disk, then
    // renamed over the target (whose permissions it takes). On failure the target is unchanged.
    void SaveToFile(const std::string& utf8Path);
    void SaveToFile(const UnicodeString& path) { SaveToFile(path.ToUtf8()); }

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

// How a file stream opens its file.
enum TFileMode : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    // Creates the file, or empties an existing one, for reading and writing.
    fmCreate = 0xFF00,
};

// A stream over an open file. The constructor throws EFOpenError when the file cannot be opened
// or is no regular file (a folder, FIFO, socket or device, which is never opened); system read,
// write and seek failures throw with the system's reason.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& utf8Path, uint16_t mode);
    TFileStream(const UnicodeString& path, uint16_t mode) : TFileStream(path.ToUtf8(), mode) {}
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    // Truncates or extends the file; a position beyond the new size moves to the end.
    void SetSize(int64_t size) override;

    const std::string& FileName() const noexcept { return path_; }
    int Handle() const noexcept { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace Platform
