// TBlockFilterCache: the memory of finished nested-block filters of one filter class, kept for the next nested block.
#pragma once

#include "Platform/UnicodeString.h"

#include <new>
#include <utility>
#include <vector>

namespace Bo_ns {

// Kept by the filter that begins a line of recycled sub-filters, for every sub-filter under it: one
// block of memory per level of nesting, so that the blocks of a vector's elements, begun and ended
// once per element, do not allocate a filter each, and the block-name buffers of finished
// sub-filters (most block names are too long to be kept inside the string itself). Used by the
// filter's own thread only. The memory is freed with the cache.
template <class BFType>
class TBlockFilterCache {
public:
    TBlockFilterCache() = default;
    ~TBlockFilterCache() {
        while (FSpare != nullptr) {
            void* Next = *static_cast<void**>(FSpare);
            ::operator delete(FSpare);
            FSpare = Next;
        }
    }
    TBlockFilterCache(const TBlockFilterCache&) = delete;
    TBlockFilterCache& operator=(const TBlockFilterCache&) = delete;

    // A new filter made with the arguments, in a kept block when there is one.
    template <class... A>
    BFType* Make(A&&... Args) {
        if (FSpare == nullptr)
            return new BFType(std::forward<A>(Args)...);
        void* Memory = FSpare;
        FSpare = *static_cast<void**>(Memory);
        try {
            return ::new (Memory) BFType(std::forward<A>(Args)...);
        } catch (...) {
            ::operator delete(Memory);
            throw;
        }
    }
    // Destroys a filter of exactly the class BFType, made by Make, and keeps its memory.
    void Keep(BFType* Filter) noexcept {
        void* Memory = Filter;
        Filter->~BFType();
        *static_cast<void**>(Memory) = FSpare;
        FSpare = Memory;
    }

    // Moves a kept block-name buffer, emptied, into Name; false when none is kept.
    bool TakeName(UnicodeString& Name) {
        if (FNames.empty())
            return false;
        Name = std::move(FNames.back());
        FNames.pop_back();
        Name.clear();
        return true;
    }
    // Keeps the buffer of a name that does not fit inside the string, up to MaxNames of them.
    void KeepName(UnicodeString&& Name) noexcept {
        if (Name.capacity() <= UnicodeString().capacity() || FNames.size() >= MaxNames)
            return;
        try {
            FNames.push_back(std::move(Name));
        } catch (const std::bad_alloc&) {
            // Only a buffer less to reuse.
        }
    }

    static constexpr size_t MaxNames = 64;

private:
    // Each kept block holds the next one in its first word.
    void* FSpare = nullptr;
    std::vector<UnicodeString> FNames;
};

} // namespace Bo_ns
