// THWQueryCache: the answers of a part's element queries, read without a lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "VAQData/Core/ObjectList.h"

namespace Hwinfo_ns {

// Query key -> answer list. Answers are only ever added: the table is an array of atomic
// pointers to entries that never change once published, and a grown table replaces the old one
// through an atomic pointer. Entries, their lists and old tables stay until the cache is
// destroyed, so a reader holding an old table reads valid memory; a key it misses there is asked
// again by the caller under its writer lock.
class THWQueryCache {
public:
    struct TKey {
        uint64_t High;
        uint64_t Low;
        bool operator==(const TKey& Other) const noexcept { return High == Other.High && Low == Other.Low; }
    };

    THWQueryCache() = default;
    ~THWQueryCache();
    THWQueryCache(const THWQueryCache&) = delete;
    THWQueryCache& operator=(const THWQueryCache&) = delete;

    // The answer cached for the key, or null; takes no lock.
    Bo_ns::TObjectsList* Find(const TKey& Key) const noexcept {
        const TTable* Table = FTable.load(std::memory_order_acquire);
        if (Table == nullptr)
            return nullptr;
        for (size_t Slot = Home(Key) & Table->Mask;; Slot = (Slot + 1) & Table->Mask) {
            const TEntry* Entry = Table->Slots[Slot].load(std::memory_order_acquire);
            if (Entry == nullptr)
                return nullptr;
            if (Entry->Key == Key)
                return Entry->List.get();
        }
    }
    // Caches the list under the key unless the key has an answer already; answers the list the
    // cache holds for the key and whether it is the given one. The caller serialises writers.
    std::pair<Bo_ns::TObjectsList*, bool> Insert(const TKey& Key, std::unique_ptr<Bo_ns::TObjectsList> List);
    // The number of cached answers; writers' lock held, or no writer running.
    size_t Size() const noexcept { return FEntries.size(); }

private:
    struct TEntry {
        TKey Key;
        std::unique_ptr<Bo_ns::TObjectsList> List;
    };
    struct TTable {
        explicit TTable(size_t Capacity);
        size_t Mask;
        std::unique_ptr<std::atomic<const TEntry*>[]> Slots;
    };
    static size_t Home(const TKey& Key) noexcept {
        const uint64_t H = (Key.High ^ (Key.Low * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
        return static_cast<size_t>(H ^ (H >> 32));
    }

    std::atomic<TTable*> FTable{nullptr};
    std::vector<std::unique_ptr<TTable>> FTables;
    std::vector<std::unique_ptr<TEntry>> FEntries;
};

} // namespace Hwinfo_ns
