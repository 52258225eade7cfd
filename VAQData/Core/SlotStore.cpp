// The store of equal blocks in chunks backed by large pages.
#include "VAQData/Core/SlotStore.h"

#include <new>
#include <sys/mman.h>

namespace Bo_ns {

// The head of a chunk, at its start; the blocks follow. A chunk lies on a multiple of its size, so a block finds
// its chunk from its own address.
struct TSlotStore::TChunk {
    TChunk* Prev = nullptr;
    TChunk* Next = nullptr;
    void* Free = nullptr; // the freed blocks, each holding the next
    size_t Fresh = 0;     // the blocks never handed out start here
    size_t Capacity = 0;
    size_t Live = 0;
    bool InRoom = false;

    static constexpr size_t HeadSize = 64;
    uint8_t* Block(size_t Index, size_t BlockSize) noexcept {
        return reinterpret_cast<uint8_t*>(this) + HeadSize + Index * BlockSize;
    }
};

TSlotStore::TSlotStore(size_t BlockSize) noexcept
    : FBlockSize(((BlockSize < sizeof(void*) ? sizeof(void*) : BlockSize) + 15) / 16 * 16) {}

TSlotStore::~TSlotStore() {
    // A store lives as long as its class can be made, which is the process; the chunks of blocks still in use
    // stay with it.
}

void* TSlotStore::Allocate(size_t Size) {
    if (!Pooled() || Size > FBlockSize || FBlockSize > ChunkSize / 4)
        return ::operator new(Size);
    std::lock_guard<std::mutex> Guard(FLock);
    return AllocateLocked();
}

void* TSlotStore::AllocateLocked() {
    if (FRoom == nullptr) {
        TChunk* Chunk = NewChunk();
        Chunk->InRoom = true;
        FRoom = Chunk;
    }
    TChunk* Chunk = FRoom;
    void* Block;
    if (Chunk->Free != nullptr) {
        Block = Chunk->Free;
        Chunk->Free = *static_cast<void**>(Block);
    } else {
        Block = Chunk->Block(Chunk->Fresh++, FBlockSize);
    }
    if (Chunk->Live++ == 0)
        FEmptyKept = false;
    ++FLive;
    if (Chunk->Free == nullptr && Chunk->Fresh == Chunk->Capacity)
        Unlink(Chunk);
    return Block;
}

TSlotStore::TChunk* TSlotStore::NewChunk() {
    static_assert(sizeof(TChunk) <= TChunk::HeadSize);
    // Twice the size is mapped and cut to the one aligned chunk inside it.
    void* Mapped = ::mmap(nullptr, 2 * ChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto Start = reinterpret_cast<uintptr_t>(Mapped);
    const uintptr_t Aligned = (Start + ChunkSize - 1) & ~(uintptr_t{ChunkSize} - 1);
    if (Aligned > Start)
        ::munmap(Mapped, Aligned - Start);
    if (const uintptr_t End = Start + 2 * ChunkSize; End > Aligned + ChunkSize)
        ::munmap(reinterpret_cast<void*>(Aligned + ChunkSize), End - (Aligned + ChunkSize));
#ifdef MADV_HUGEPAGE
    // A hint: without large pages the chunk is served in small ones.
    ::madvise(reinterpret_cast<void*>(Aligned), ChunkSize, MADV_HUGEPAGE);
#endif
    auto* Chunk = new (reinterpret_cast<void*>(Aligned)) TChunk();
    Chunk->Capacity = (ChunkSize - TChunk::HeadSize) / FBlockSize;
    ++FChunks;
    return Chunk;
}

void TSlotStore::Unlink(TChunk* Chunk) noexcept {
    if (Chunk->Prev != nullptr)
        Chunk->Prev->Next = Chunk->Next;
    else
        FRoom = Chunk->Next;
    if (Chunk->Next != nullptr)
        Chunk->Next->Prev = Chunk->Prev;
    Chunk->Prev = Chunk->Next = nullptr;
    Chunk->InRoom = false;
}

void TSlotStore::Free(void* Block, size_t Size) noexcept {
    if (Block == nullptr)
        return;
    if (!Pooled() || Size > FBlockSize || FBlockSize > ChunkSize / 4) {
        ::operator delete(Block);
        return;
    }
    auto* Chunk = reinterpret_cast<TChunk*>(reinterpret_cast<uintptr_t>(Block) & ~(uintptr_t{ChunkSize} - 1));
    std::lock_guard<std::mutex> Guard(FLock);
    *static_cast<void**>(Block) = Chunk->Free;
    Chunk->Free = Block;
    --FLive;
    if (!Chunk->InRoom) {
        Chunk->Prev = nullptr;
        Chunk->Next = FRoom;
        if (FRoom != nullptr)
            FRoom->Prev = Chunk;
        FRoom = Chunk;
        Chunk->InRoom = true;
    }
    if (--Chunk->Live != 0)
        return;
    // One empty chunk is kept, so that one object made and freed again and again does not map a chunk each time;
    // a second goes back to the system.
    if (!FEmptyKept) {
        FEmptyKept = true;
        return;
    }
    Unlink(Chunk);
    ::munmap(Chunk, ChunkSize);
    --FChunks;
}

size_t TSlotStore::GetChunkCount() {
    std::lock_guard<std::mutex> Guard(FLock);
    return FChunks;
}

size_t TSlotStore::GetLiveCount() {
    std::lock_guard<std::mutex> Guard(FLock);
    return FLive;
}

} // namespace Bo_ns
