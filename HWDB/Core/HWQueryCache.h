// THWQueryCache: the answers of a part's element queries, read without a lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "VAQData/Core/ObjectList.h"

namespace Hwinfo_ns {

// Query key -> answer list. Answers are only ever added: a slot holds a key, its list and the
// list's count, key and count stored before the list is published and never changed afterwards,
// and a grown table replaces the old one through an atomic pointer. Lists and old tables stay
// until the cache is destroyed, so a reader holding an old table reads valid memory; a key it
// misses there is asked again by the caller under its writer lock.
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

    // A cached answer: the list and its entry count, both fixed once published.
    struct TAnswer {
        Bo_ns::TObjectsList* List;
        uint32_t Count;
    };

    // The answer cached for the key (List null when there is none); takes no lock.
    TAnswer Lookup(const TKey& Key) const noexcept {
        const TTable* Table = FTable.load(std::memory_order_acquire);
        if (Table == nullptr)
            return {nullptr, 0};
        const TSlot* Slots = Table->Slots();
        for (size_t Slot = Home(Key, Table->Shift);; Slot = (Slot + 1) & Table->Mask) {
            Bo_ns::TObjectsList* List = Slots[Slot].List.load(std::memory_order_acquire);
            if (List == nullptr)
                return {nullptr, 0};
            // Key and count were stored before the list was published.
            if (Slots[Slot].High.load(std::memory_order_relaxed) == Key.High &&
                Slots[Slot].Low.load(std::memory_order_relaxed) == Key.Low)
                return {List, Slots[Slot].Count.load(std::memory_order_relaxed)};
        }
    }
    // The list cached for the key, or null; takes no lock.
    Bo_ns::TObjectsList* Find(const TKey& Key) const noexcept { return Lookup(Key).List; }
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
    struct TSlot {
        std::atomic<uint64_t> High;
        std::atomic<uint64_t> Low;
        std::atomic<Bo_ns::TObjectsList*> List;
        std::atomic<uint32_t> Count;
    };
    // The slots follow the table in the same allocation.
    struct TTable {
        size_t Mask;
        unsigned Shift;
        TSlot* Slots() noexcept { return reinterpret_cast<TSlot*>(this + 1); }
        const TSlot* Slots() const noexcept { return reinterpret_cast<const TSlot*>(this + 1); }
        static TTable* Make(size_t Capacity);
        // Enters the entry into a free slot; writer only.
        void Place(const TEntry& Entry) noexcept;
    };
    struct TTableDelete {
        void operator()(TTable* Table) const noexcept;
    };
    // The first slot of a key: the high bits of one product of the folded key, which depend on
    // every bit of it. The fold moves a small type to bits 24 to 31, which hold no name hash in a
    // query by type, and the kind to bit 56 (keys whose folds are equal only probe further).
    static size_t Home(const TKey& Key, unsigned Shift) noexcept {
        return static_cast<size_t>(((Key.Low ^ (Key.High << 24)) * 0x9E3779B97F4A7C15ull) >> Shift);
    }

    std::atomic<TTable*> FTable{nullptr};
    std::vector<std::unique_ptr<TTable, TTableDelete>> FTables;
    std::vector<std::unique_ptr<TEntry>> FEntries;
};

} // namespace Hwinfo_ns
