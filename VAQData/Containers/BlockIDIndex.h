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
// quarters full, and ShrinkToFit takes it back to three quarters full after a run of insertions
// (any number of slots: the home slot scales the hash to the capacity). The IDs and the elements lie in two runs of one
// allocation, so a probe walks 4-byte IDs and only a hit touches the element run: 12 bytes a slot, about 16 to 32 bytes
// an entry, where a node of a balanced tree costs 64 with the allocator's overhead and one allocation for each entry.
class TBlockIDIndex {
public:
    TBlockIDIndex() = default;
    TBlockIDIndex(const TBlockIDIndex&) = delete;
    TBlockIDIndex& operator=(const TBlockIDIndex&) = delete;

    // The element under the ID, or null.
    IBlockObject* Find(uint32_t ID) const noexcept {
        if (FCount == 0 || ID == 0)
            return nullptr;
        const uint32_t* IDs = SlotIDs();
        for (size_t Slot = Home(ID);; Slot = Next(Slot)) {
            if (IDs[Slot] == ID)
                return Elements()[Slot];
            if (IDs[Slot] == 0)
                return nullptr;
        }
    }
    // Enters the element under the ID, replacing what stood there. ID 0 is never entered.
    void Set(uint32_t ID, IBlockObject* Element) {
        if (ID == 0)
            return;
        if ((FCount + 1) * 4 > Capacity() * 3)
            Grow();
        uint32_t* IDs = SlotIDs();
        for (size_t Slot = Home(ID);; Slot = Next(Slot)) {
            if (IDs[Slot] == ID) {
                Elements()[Slot] = Element;
                Changed();
                return;
            }
            if (IDs[Slot] == 0) {
                IDs[Slot] = ID;
                Elements()[Slot] = Element;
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
        uint32_t* IDs = SlotIDs();
        IBlockObject** Elems = Elements();
        size_t Slot = Home(ID);
        while (IDs[Slot] != ID) {
            if (IDs[Slot] == 0)
                return;
            Slot = Next(Slot);
        }
        // Moves back each later entry of the run that may stand in the freed slot.
        size_t Hole = Slot;
        for (size_t Probe = Next(Hole); IDs[Probe] != 0; Probe = Next(Probe)) {
            const size_t Wanted = Home(IDs[Probe]);
            // The entry may move when its home does not lie cyclically in (Hole, Probe].
            const bool Stays = Hole <= Probe ? (Wanted > Hole && Wanted <= Probe) : (Wanted > Hole || Wanted <= Probe);
            if (!Stays) {
                IDs[Hole] = IDs[Probe];
                Elems[Hole] = Elems[Probe];
                Hole = Probe;
            }
        }
        IDs[Hole] = 0;
        Elems[Hole] = nullptr;
        --FCount;
        Changed();
    }
    void Clear() noexcept {
        FSlots.reset();
        FCapacity = 0;
        FCount = 0;
        Changed();
    }
    // Moves the entries into the fewest slots that keep the table at most three quarters full, when
    // that frees a quarter of the slots or more (the growth by doubling leaves up to half the slots
    // free). The entries stay as they are: this is no change in the sense of Changes.
    void ShrinkToFit() {
        const size_t Wanted = FCount == 0 ? 0 : (FCount * 4 + 2) / 3;
        if (Wanted * 4 > Capacity() * 3)
            return;
        if (Wanted == 0) {
            FSlots.reset();
            FCapacity = 0;
            return;
        }
        Rehash(Wanted);
    }
    // Room for Count entries without growing: the slots that keep them at most three quarters full
    // (the number ShrinkToFit leaves for them). Only grows; the entries stay as they are.
    void Reserve(size_t Count) {
        const size_t Wanted = (Count * 4 + 2) / 3;
        if (Wanted > Capacity())
            Rehash(Wanted);
    }
    // The number of slots (each 12 bytes).
    size_t capacity() const noexcept { return Capacity(); }
    // The number of changes so far (entries set, erased, cleared). It may be read without the
    // owner's lock: a cache built from the index under the lock stays valid while it is unchanged.
    uint64_t Changes() const noexcept { return FChanges.load(std::memory_order_acquire); }
    // The queries of the standard associative containers.
    size_t size() const noexcept { return FCount; }
    bool empty() const noexcept { return FCount == 0; }
    size_t count(uint32_t ID) const noexcept { return Find(ID) != nullptr ? 1 : 0; }

private:
    // One allocation of bytes (in which the two runs begin to exist as they are first used): the
    // element run first, aligned as the allocator aligns, then the ID run.
    size_t Capacity() const noexcept { return FCapacity; }
    IBlockObject** Elements() const noexcept { return reinterpret_cast<IBlockObject**>(FSlots.get()); }
    uint32_t* SlotIDs() const noexcept {
        return reinterpret_cast<uint32_t*>(FSlots.get() + Capacity() * sizeof(IBlockObject*));
    }
    // The high 32 bits of the multiplicative hash scaled to the capacity (below 2^32 slots).
    size_t Home(uint32_t ID) const noexcept {
        const uint64_t Hash = (static_cast<uint64_t>(ID) * 0x9E3779B97F4A7C15ull) >> 32;
        return static_cast<size_t>((Hash * FCapacity) >> 32);
    }
    size_t Next(size_t Slot) const noexcept { return Slot + 1 == FCapacity ? 0 : Slot + 1; }

    // Writers are serialised by the owner's lock, so a plain increment suffices (no locked
    // instruction on the path of every entry a read makes).
    void Changed() noexcept { FChanges.store(FChanges.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    static std::unique_ptr<std::byte[]> NewSlots(size_t Capacity) {
        static_assert(sizeof(IBlockObject*) % alignof(uint32_t) == 0 &&
                          __STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(IBlockObject*),
                      "the ID run follows the element run");
        // Zeroed: every ID 0 (free), every element null.
        return std::make_unique<std::byte[]>(Capacity * (sizeof(IBlockObject*) + sizeof(uint32_t)));
    }

    void Grow() { Rehash(FCapacity == 0 ? 8 : FCapacity * 2); }

    // Moves every entry into a new table of NewCapacity slots (more than the entries).
    void Rehash(size_t NewCapacity) {
        const size_t OldCapacity = Capacity();
        std::unique_ptr<std::byte[]> Old = std::move(FSlots);
        const auto* OldElements = reinterpret_cast<IBlockObject* const*>(Old.get());
        const uint32_t* OldIDs =
            Old ? reinterpret_cast<const uint32_t*>(Old.get() + OldCapacity * sizeof(IBlockObject*)) : nullptr;
        try {
            FSlots = NewSlots(NewCapacity);
        } catch (...) {
            FSlots = std::move(Old);
            throw;
        }
        FCapacity = NewCapacity;
        uint32_t* IDs = SlotIDs();
        IBlockObject** Elems = Elements();
        for (size_t I = 0; I < OldCapacity; ++I) {
            if (OldIDs[I] == 0)
                continue;
            size_t Slot = Home(OldIDs[I]);
            while (IDs[Slot] != 0)
                Slot = Next(Slot);
            IDs[Slot] = OldIDs[I];
            Elems[Slot] = OldElements[I];
        }
    }

    std::unique_ptr<std::byte[]> FSlots;
    size_t FCapacity = 0;
    size_t FCount = 0;
    std::atomic<uint64_t> FChanges{0};
};

} // namespace Bo_ns
