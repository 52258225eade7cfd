// THWQueryCache: lock-free lookup of cached element-query answers.
#include "HWDB/Core/HWQueryCache.h"

#include <bit>
#include <new>

namespace Hwinfo_ns {

THWQueryCache::TTable* THWQueryCache::TTable::Make(size_t Capacity) {
    void* Memory = ::operator new(sizeof(TTable) + Capacity * sizeof(TSlot));
    auto* Table = new (Memory) TTable{Capacity - 1, static_cast<unsigned>(64 - std::countr_zero(Capacity))};
    TSlot* Slots = Table->Slots();
    for (size_t I = 0; I < Capacity; ++I) {
        new (&Slots[I].High) std::atomic<uint64_t>(0);
        new (&Slots[I].Low) std::atomic<uint64_t>(0);
        new (&Slots[I].List) std::atomic<Bo_ns::TObjectsList*>(nullptr);
        new (&Slots[I].Count) std::atomic<uint32_t>(0);
    }
    return Table;
}

void THWQueryCache::TTable::Place(const TEntry& Entry) noexcept {
    TSlot* Table = Slots();
    size_t Slot = Home(Entry.Key, Shift);
    while (Table[Slot].List.load(std::memory_order_relaxed) != nullptr)
        Slot = (Slot + 1) & Mask;
    Table[Slot].High.store(Entry.Key.High, std::memory_order_relaxed);
    Table[Slot].Low.store(Entry.Key.Low, std::memory_order_relaxed);
    Table[Slot].Count.store(static_cast<uint32_t>(Entry.List->size()), std::memory_order_relaxed);
    Table[Slot].List.store(Entry.List.get(), std::memory_order_release);
}

void THWQueryCache::TTableDelete::operator()(TTable* Table) const noexcept {
    // The slots hold atomics of trivial types: nothing to destroy.
    Table->~TTable();
    ::operator delete(Table);
}

THWQueryCache::~THWQueryCache() = default;

std::pair<Bo_ns::TObjectsList*, bool> THWQueryCache::Insert(const TKey& Key,
                                                            std::unique_ptr<Bo_ns::TObjectsList> List) {
    if (Bo_ns::TObjectsList* Known = Find(Key))
        return {Known, false};
    TTable* Table = FTable.load(std::memory_order_relaxed);
    const size_t Count = FEntries.size() + 1;
    if (Table == nullptr || Count * 2 > Table->Mask + 1) {
        // Grows at half full; the new table holds every entry before it is published.
        const size_t Capacity = Table == nullptr ? 8 : (Table->Mask + 1) * 2;
        std::unique_ptr<TTable, TTableDelete> Grown(TTable::Make(Capacity));
        for (const auto& Entry : FEntries)
            Grown->Place(*Entry);
        Table = Grown.get();
        FTables.push_back(std::move(Grown));
        FTable.store(Table, std::memory_order_release);
    }
    FEntries.push_back(std::make_unique<TEntry>(TEntry{Key, std::move(List)}));
    Table->Place(*FEntries.back());
    return {FEntries.back()->List.get(), true};
}

} // namespace Hwinfo_ns
