// The memory stream of block streams, block filters and copies: capacity grows in whole steps and each reallocation can
// be reported.
#pragma once

#include "Platform/Streams.h"

#include <cstdint>
#include <cstring>

namespace Bo_ns {

// Told of every reallocation of a TVAQMemoryStream's memory block (not of the first allocation and
// not of the release). The stream is consistent when the call arrives.
class IVAQMemoryStreamCB {
public:
    virtual void CapacityChanged(int64_t NewCapacity, int64_t OldCapacity) = 0;

protected:
    ~IVAQMemoryStreamCB() = default;
};

// A growable stream in memory with size, capacity and position. Every change of the capacity goes
// through Realloc, which rounds a requested capacity up to a multiple of the growth step, so a
// stream that grows by many small writes reallocates once per step. Bytes between the old end and
// a write or resize beyond it are zero. One thread at a time.
class TVAQMemoryStream : public Platform::TStream {
public:
    // The growth step must be a positive power of two (EStreamError otherwise). The callback is not
    // owned and may be null.
    explicit TVAQMemoryStream(int32_t GrowthStep = 256, IVAQMemoryStreamCB* Callback = nullptr);
    ~TVAQMemoryStream() override;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    // A position beyond the end is allowed (a later write fills the gap with zeros); one before the
    // start is an EStreamError.
    int64_t Seek(int64_t Offset, Platform::TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }
    int64_t Size() const noexcept { return FSize; }
    // Keeps the bytes up to the new size and zero-fills a growth; a position beyond the new size
    // moves to the end. The capacity follows through Realloc (also when shrinking).
    void SetSize(int64_t NewSize) override;
    // As SetSize, but a growth is left as it comes from the allocator: for a caller that writes
    // every byte between the old and the new size before anything reads them (a file read or an
    // inflate into Memory()). A caller that may stop early shrinks the stream or clears it.
    void SetSizeForOverwrite(int64_t NewSize);

    int64_t GetCapacity() const noexcept { return FCapacity; }
    // Sets the capacity through Realloc. A capacity below the size is an EStreamError: the bytes
    // would be lost while the size still counted them.
    void SetCapacity(int64_t NewCapacity);
    int32_t GetGrowthStep() const noexcept { return FGrowthStep; }
    IVAQMemoryStreamCB* GetCallback() const noexcept { return FCallback; }

    // The bytes (null while the capacity is 0). Invalid after the capacity changes.
    void* Memory() noexcept { return FMemory; }
    const void* Memory() const noexcept { return FMemory; }

    // The byte paths of the block filters, without a virtual call: the position, and a read or a
    // write at it that behaves as Read and WriteBuffer do.
    int64_t GetPosition() const noexcept { return FPosition; }
    int64_t ReadDirect(void* Buffer, int64_t Count) {
        if (Count > 0 && FPosition <= FSize && Count <= FSize - FPosition) {
            std::memcpy(Buffer, static_cast<const uint8_t*>(FMemory) + FPosition, static_cast<size_t>(Count));
            FPosition += Count;
            return Count;
        }
        return TVAQMemoryStream::Read(Buffer, Count);
    }
    void WriteDirect(const void* Buffer, int64_t Count) {
        if (Count > 0 && FPosition <= FSize && Count <= FCapacity - FPosition) {
            std::memcpy(static_cast<uint8_t*>(FMemory) + FPosition, Buffer, static_cast<size_t>(Count));
            FPosition += Count;
            if (FPosition > FSize)
                FSize = FPosition;
            return;
        }
        WriteBuffer(Buffer, Count);
    }

    // Size 0, position 0, memory freed.
    void Clear();
    // Replaces the contents with the whole other stream, read from its start; the position goes to 0.
    void LoadFromStream(Platform::TStream& Source);
    // Writes all bytes to the other stream at its position.
    void SaveToStream(Platform::TStream& Dest);

protected:
    // The memory block for the new capacity, which it may round up and writes back: a capacity above
    // 0 that differs from the size is rounded up to a multiple of the growth step. The same capacity
    // keeps the block, 0 frees it, otherwise the block is allocated or reallocated (the latter
    // reported to the callback). Throws EStreamError "SMemoryStreamError" when no memory is given;
    // the stream then keeps its memory, size and capacity.
    virtual void* Realloc(int64_t& NewCapacity);

private:
    void ApplyCapacity(int64_t NewCapacity);

    void* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FCapacity = 0;
    int64_t FPosition = 0;
    int32_t FGrowthStep;
    IVAQMemoryStreamCB* FCallback;
};

} // namespace Bo_ns
