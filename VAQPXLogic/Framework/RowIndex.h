// TECRowIndex: the controller's index from a row object's address to its first row, kept in one flat table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace EC_ns {

// Open addressing with linear probing in a table of a power-of-two size, at most half full. A refill of the rows makes
// no allocation of its own once the table is large enough, and a table much larger than the rows it holds is made
// smaller again, so that clearing it stays in step with the rows.
class TECRowIndex {
public:
    // Empties the table and sizes it for Count keys.
    void Reset(size_t Count) {
        size_t Size = 16;
        while (Size < Count * 2)
            Size *= 2;
        if (FSlots.size() < Size || FSlots.size() > Size * 8)
            FSlots.assign(Size, TSlot{});
        else
            std::fill(FSlots.begin(), FSlots.end(), TSlot{});
        FCount = 0;
    }
    // Adds the key with its row unless the key is in already (the first row of an object wins).
    void Insert(const void* Key, int32_t Row) {
        if ((FCount + 1) * 2 > FSlots.size())
            Grow();
        TSlot& Slot = FSlots[Probe(Key)];
        if (Slot.Key == nullptr) {
            Slot = {Key, Row};
            ++FCount;
        }
    }
    // The row of the key, -1 when it is not in.
    int32_t Find(const void* Key) const {
        if (FSlots.empty() || Key == nullptr)
            return -1;
        const TSlot& Slot = FSlots[Probe(Key)];
        return Slot.Key != nullptr ? Slot.Row : -1;
    }

private:
    struct TSlot {
        const void* Key = nullptr;
        int32_t Row = -1;
    };

    // The slot that holds the key, or the empty slot where it would go.
    size_t Probe(const void* Key) const {
        const size_t Mask = FSlots.size() - 1;
        // Object addresses differ in their middle bits: the multiplication spreads them to the top.
        size_t At = size_t((uint64_t(reinterpret_cast<uintptr_t>(Key)) * 0x9E3779B97F4A7C15ull) >> 32) & Mask;
        while (FSlots[At].Key != nullptr && FSlots[At].Key != Key)
            At = (At + 1) & Mask;
        return At;
    }
    void Grow() {
        std::vector<TSlot> Old;
        Old.swap(FSlots);
        FSlots.assign(Old.empty() ? 16 : Old.size() * 2, TSlot{});
        for (const TSlot& Slot : Old)
            if (Slot.Key != nullptr)
                FSlots[Probe(Slot.Key)] = Slot;
    }

    std::vector<TSlot> FSlots;
    size_t FCount = 0;
};

} // namespace EC_ns
