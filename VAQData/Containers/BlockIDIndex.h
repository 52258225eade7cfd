// TBlockIDIndex: the ID index of an object vector, a compact open-addressing hash table from block ID to element.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Bo_ns {

class IBlockObject;

// Maps non-zero block IDs to elements. A table of (ID, element) slots with linear probing and
// deletion by moving later entries back, so no slot is ever marked deleted; it grows at three
// quarters full. An entry costs 16 bytes a slot, about 21 to 43 bytes an entry, where a node of a
// balanced tree costs 64 with the allocator's overhead and one allocation for each entry.
class TBlockIDIndex {
public:
    TBlockIDIndex() = default;
    TBlockIDIndex(const TBlockIDIndex&) = delete;
    TBlockIDIndex& operator=(const TBlockIDIndex&) = delete;

    // The element under the ID, or null.
    IBlockObject* Find(uint32_t ID) const noexcept {
        if (FCount == 0 || ID == 0)
            return nullptr;
        for (size_t Slot = Home(ID);; Slot = Next(Slot)) {
            const TSlot& Entry = FSlots[Slot];
            if (Entry.ID == ID)
                return Entry.Element;
            if (Entry.ID == 0)
                return nullptr;
        }
    }
    // Enters the element under the ID, replacing what stood there. ID 0 is never entered.
    void Set(uint32_t ID, IBlockObject* Element) {
        if (ID == 0)
            return;
        if ((FCount + 1) * 4 > Capacity() * 3)
            Grow();
        for (size_t Slot = Home(ID);; Slot = Next(Slot)) {
            TSlot& Entry = FSlots[Slot];
            if (Entry.ID == ID) {
                Entry.Element = Element;
                Changed();
                return;
            }
            if (Entry.ID == 0) {
                Entry = {ID, Element};
                ++FCount;
                Changed();
                return;
            }
        }
    }
    // Removes the entry of the ID, if any.
    void Erase(uint32_t ID) noexcept {
        if (FCount == 0 || ID == 0)
            return;
        size_t Slot = Home(ID);
        while (FSlots[Slot].ID != ID) {
            if (FSlots[Slot].ID == 0)
                return;
            Slot = Next(Slot);
        }
        // Moves back each later entry of the run that may stand in the freed slot.
        size_t Hole = Slot;
        for (size_t Probe = Next(Hole); FSlots[Probe].ID != 0; Probe = Next(Probe)) {
            const size_t Wanted = Home(FSlots[Probe].ID);
            // The entry may move when its home does not lie cyclically in (Hole, Probe].
            const bool Stays = Hole <= Probe ? (Wanted > Hole && Wanted <= Probe) : (Wanted > Hole || Wanted <= Probe);
            if (!Stays) {
                FSlots[Hole] = FSlots[Probe];
                Hole = Probe;
            }
        }
        FSlots[Hole] = {};
        --FCount;
        Changed();
    }
    void Clear() noexcept {
        FSlots.reset();
        FMask = 0;
        FCount = 0;
        Changed();
    }
    // The number of changes so far (entries set, erased, cleared). It may be read without the
    // owner's lock: a cache built from the index under the lock stays valid while it is unchanged.
    uint64_t Changes() const noexcept { return FChanges.load(std::memory_order_acquire); }
    // The queries of the standard associative containers.
    size_t size() const noexcept { return FCount; }
    bool empty() const noexcept { return FCount == 0; }
    size_t count(uint32_t ID) const noexcept { return Find(ID) != nullptr ? 1 : 0; }

private:
    struct TSlot {
        uint32_t ID = 0;
        IBlockObject* Element = nullptr;
    };

    size_t Capacity() const noexcept { return FSlots ? FMask + 1 : 0; }
    size_t Home(uint32_t ID) const noexcept { return (static_cast<size_t>(ID) * 0x9E3779B97F4A7C15ull >> 20) & FMask; }
    size_t Next(size_t Slot) const noexcept { return (Slot + 1) & FMask; }

    // An atomic increment: the id recalculation of a vector changes the index under its shared lock.
    void Changed() noexcept { FChanges.fetch_add(1, std::memory_order_acq_rel); }

    void Grow() {
        const size_t OldCapacity = Capacity();
        const size_t NewCapacity = OldCapacity == 0 ? 8 : OldCapacity * 2;
        std::unique_ptr<TSlot[]> Old = std::move(FSlots);
        FSlots = std::make_unique<TSlot[]>(NewCapacity);
        FMask = NewCapacity - 1;
        for (size_t I = 0; I < OldCapacity; ++I) {
            if (Old[I].ID == 0)
                continue;
            size_t Slot = Home(Old[I].ID);
            while (FSlots[Slot].ID != 0)
                Slot = Next(Slot);
            FSlots[Slot] = Old[I];
        }
    }

    std::unique_ptr<TSlot[]> FSlots;
    size_t FMask = 0;
    size_t FCount = 0;
    std::atomic<uint64_t> FChanges{0};
};

} // namespace Bo_ns
