// THWQueryCache: lock-free lookup of cached element-query answers.
#include "HWDB/HWQueryCache.h"


namespace Hwinfo_ns {

THWQueryCache::TTable::TTable(size_t Capacity)
    : Mask(Capacity - 1), Slots(std::make_unique<std::atomic<const TEntry*>[]>(Capacity)) {
    for (size_t I = 0; I < Capacity; ++I) Slots[I].store(nullptr, std::memory_order_relaxed);
}

THWQueryCache::~THWQueryCache() = default;

std::pair<Bo_ns::TObjectsList*, bool> THWQueryCache::Insert(const TKey& Key, std::unique_ptr<Bo_ns::TObjectsList> List) {
    if (Bo_ns::TObjectsList* Known = Find(Key))
        return {Known, false};
    TTable* Table = FTable.load(std::memory_order_relaxed);
    const size_t Count = FEntries.size() + 1;
    if (Table == nullptr || Count * 2 > Table->Mask + 1) {
        // Grows at half full; the new table holds every entry before it is published.
        const size_t Capacity = Table == nullptr ? 8 : (Table->Mask + 1) * 2;
        auto Grown = std::make_unique<TTable>(Capacity);
        for (const auto& Entry : FEntries) {
            size_t Slot = Home(Entry->Key) & Grown->Mask;
            while (Grown->Slots[Slot].load(std::memory_order_relaxed) != nullptr) Slot = (Slot + 1) & Grown->Mask;
            Grown->Slots[Slot].store(Entry.get(), std::memory_order_relaxed);
        }
        Table = Grown.get();
        FTables.push_back(std::move(Grown));
        FTable.store(Table, std::memory_order_release);
    }
    auto Entry = std::make_unique<TEntry>(TEntry{Key, std::move(List)});
    size_t Slot = Home(Key) & Table->Mask;
    while (Table->Slots[Slot].load(std::memory_order_relaxed) != nullptr) Slot = (Slot + 1) & Table->Mask;
    Table->Slots[Slot].store(Entry.get(), std::memory_order_release);
    Bo_ns::TObjectsList* Cached = Entry->List.get();
    FEntries.push_back(std::move(Entry));
    return {Cached, true};
}

} // namespace Hwinfo_ns
