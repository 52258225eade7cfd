// The memory stream with stepwise capacity growth and its reallocation report.
#include "VAQData/Core/VAQMemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <sys/mman.h>

namespace Bo_ns {

using Platform::EStreamError;

namespace {

// A range this large that is about to be written whole is backed by large pages where the system
// offers them on request: one page fault per 2 MiB instead of one per 4 KiB. Only whole large pages
// inside the range are advised; the advice is a hint, its failure changes nothing.
void AdviseLargePages(uint8_t* Start, int64_t Length) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t LargePage = uintptr_t{2} << 20;
    if (Length < int64_t{4} * static_cast<int64_t>(LargePage))
        return;
    const uintptr_t Begin = (reinterpret_cast<uintptr_t>(Start) + LargePage - 1) & ~(LargePage - 1);
    const uintptr_t End = (reinterpret_cast<uintptr_t>(Start) + static_cast<uintptr_t>(Length)) & ~(LargePage - 1);
    if (End > Begin)
        ::madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
#else
    (void)Start;
    (void)Length;
#endif
}

} // namespace

TVAQMemoryStream::TVAQMemoryStream(int32_t GrowthStep, IVAQMemoryStreamCB* Callback)
    : FGrowthStep(GrowthStep), FCallback(Callback) {
    if (GrowthStep <= 0 || (GrowthStep & (GrowthStep - 1)) != 0)
        throw EStreamError("TVAQMemoryStream: the growth step " + std::to_string(GrowthStep) +
                           " is no positive power of two");
}

TVAQMemoryStream::~TVAQMemoryStream() {
    std::free(FMemory);
}

void* TVAQMemoryStream::Realloc(int64_t& NewCapacity) {
    if (NewCapacity > 0 && NewCapacity != FSize) {
        const int64_t Step = FGrowthStep;
        if (NewCapacity > std::numeric_limits<int64_t>::max() - (Step - 1))
            throw EStreamError("SMemoryStreamError");
        NewCapacity = (NewCapacity + Step - 1) & ~(Step - 1);
    }
    if (NewCapacity == FCapacity)
        return FMemory;
    if (NewCapacity <= 0) {
        std::free(FMemory);
        FMemory = nullptr;
        FCapacity = 0;
        return nullptr;
    }
    if (static_cast<uint64_t>(NewCapacity) > std::numeric_limits<size_t>::max())
        throw EStreamError("SMemoryStreamError");
    if (FCapacity == 0) {
        void* Block = std::malloc(static_cast<size_t>(NewCapacity));
        if (Block == nullptr)
            throw EStreamError("SMemoryStreamError");
        return Block;
    }
    void* Block = std::realloc(FMemory, static_cast<size_t>(NewCapacity));
    if (Block == nullptr)
        throw EStreamError("SMemoryStreamError");
    // The old block is gone: keep the stream consistent before anybody else runs.
    const int64_t OldCapacity = FCapacity;
    FMemory = Block;
    FCapacity = NewCapacity;
    if (FCallback != nullptr)
        FCallback->CapacityChanged(NewCapacity, OldCapacity);
    return Block;
}

void TVAQMemoryStream::ApplyCapacity(int64_t NewCapacity) {
    void* Block = Realloc(NewCapacity);
    FMemory = Block;
    FCapacity = Block != nullptr ? NewCapacity : 0;
}

void TVAQMemoryStream::SetCapacity(int64_t NewCapacity) {
    if (NewCapacity < FSize)
        throw EStreamError("TVAQMemoryStream: a capacity of " + std::to_string(NewCapacity) +
                           " bytes is below the size of " + std::to_string(FSize) + " bytes");
    ApplyCapacity(NewCapacity);
}

int64_t TVAQMemoryStream::Read(void* Buffer, int64_t Count) {
    if (Count <= 0 || FPosition >= FSize)
        return 0;
    const int64_t N = Count < FSize - FPosition ? Count : FSize - FPosition;
    std::memcpy(Buffer, static_cast<const uint8_t*>(FMemory) + FPosition, static_cast<size_t>(N));
    FPosition += N;
    return N;
}

int64_t TVAQMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0)
        return 0;
    if (FPosition > std::numeric_limits<int64_t>::max() - Count)
        throw EStreamError("SMemoryStreamError");
    const int64_t End = FPosition + Count;
    if (End > FSize) {
        if (End > FCapacity)
            ApplyCapacity(End);
        if (FPosition > FSize)
            std::memset(static_cast<uint8_t*>(FMemory) + FSize, 0, static_cast<size_t>(FPosition - FSize));
        FSize = End;
    }
    std::memcpy(static_cast<uint8_t*>(FMemory) + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = End;
    return Count;
}

int64_t TVAQMemoryStream::Seek(int64_t Offset, Platform::TSeekOrigin Origin) {
    int64_t Base = 0;
    if (Origin == Platform::soCurrent)
        Base = FPosition;
    else if (Origin == Platform::soEnd)
        Base = FSize;
    const int64_t Target = Base + Offset;
    if (Target < 0)
        throw EStreamError("TVAQMemoryStream: seek to " + std::to_string(Target) + " before the start");
    FPosition = Target;
    return FPosition;
}

void TVAQMemoryStream::SetSize(int64_t NewSize) {
    if (NewSize < 0)
        throw EStreamError("TVAQMemoryStream: negative size " + std::to_string(NewSize));
    const int64_t OldPosition = FPosition;
    ApplyCapacity(NewSize);
    if (NewSize > FSize)
        std::memset(static_cast<uint8_t*>(FMemory) + FSize, 0, static_cast<size_t>(NewSize - FSize));
    FSize = NewSize;
    if (OldPosition > NewSize)
        FPosition = NewSize;
}

void TVAQMemoryStream::SetSizeForOverwrite(int64_t NewSize) {
    if (NewSize < 0)
        throw EStreamError("TVAQMemoryStream: negative size " + std::to_string(NewSize));
    const int64_t OldPosition = FPosition;
    ApplyCapacity(NewSize);
    AdviseLargePages(static_cast<uint8_t*>(FMemory) + FSize, NewSize - FSize);
    FSize = NewSize;
    if (OldPosition > NewSize)
        FPosition = NewSize;
}

void TVAQMemoryStream::Clear() {
    ApplyCapacity(0);
    FSize = 0;
    FPosition = 0;
}

void TVAQMemoryStream::LoadFromStream(Platform::TStream& Source) {
    Source.SetPosition(0);
    const int64_t Count = Source.Size();
    SetSize(Count);
    FPosition = 0;
    if (Count != 0)
        Source.ReadBuffer(FMemory, Count);
}

void TVAQMemoryStream::SaveToStream(Platform::TStream& Dest) {
    if (FSize != 0)
        Dest.WriteBuffer(FMemory, FSize);
}

} // namespace Bo_ns
