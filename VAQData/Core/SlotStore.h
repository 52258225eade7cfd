// TSlotStore: blocks of one size for objects that a project holds by the hundred thousand, carved from large
// chunks backed by large pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Bo_ns {

// Hands out blocks of one size from 2 MiB chunks that the system backs with large pages where it offers them on
// request: a project read that makes hundreds of thousands of objects of one class then pays one page fault per
// chunk instead of one per 4 KiB, and the chunk's blocks lie together. A chunk goes back to the system as soon as
// its last block is freed, so closing a large project returns its memory. Safe to use from several threads.
//
// A class uses it from its own operator new and delete: a request of another size (a derived class) goes to the
// global operator. Under the address and thread sanitizers every block comes from the global operator, so that
// their checks of each block stay whole.
class TSlotStore {
public:
    explicit TSlotStore(size_t BlockSize) noexcept;
    ~TSlotStore();
    TSlotStore(const TSlotStore&) = delete;
    TSlotStore& operator=(const TSlotStore&) = delete;

    void* Allocate(size_t Size);
    void Free(void* Block, size_t Size) noexcept;

    size_t GetBlockSize() const noexcept { return FBlockSize; }
    // Diagnosis: the chunks held and the blocks handed out and not yet freed.
    size_t GetChunkCount();
    size_t GetLiveCount();

    // Whether this build hands out blocks from chunks at all (not under a sanitizer).
    static constexpr bool Pooled() noexcept {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        return false;
#else
        return true;
#endif
#else
        return true;
#endif
    }

    static constexpr size_t ChunkSize = size_t{2} << 20;

private:
    struct TChunk;

    void* AllocateLocked();
    TChunk* NewChunk();
    void Unlink(TChunk* Chunk) noexcept;

    const size_t FBlockSize; // the size of a block, rounded up to 16 bytes
    std::mutex FLock;
    TChunk* FRoom = nullptr; // the chunks with a free block, the one most recently given room first
    size_t FChunks = 0;
    size_t FLive = 0;
    bool FEmptyKept = false; // whether one chunk without blocks in use is held
};

} // namespace Bo_ns
