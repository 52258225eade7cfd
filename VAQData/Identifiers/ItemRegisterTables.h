// The item register's tables of providers: an open-addressing table held in one block, and the ordered list of a
// scheme's providers built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Bo_ns {

class IItemIDProvider;

namespace ItemRegisterDetail {

// Spreads a 64-bit key (an address or a scheme and value) over the table.
inline uint64_t MixKey(uint64_t Key) noexcept {
    Key ^= Key >> 33;
    Key *= 0xFF51AFD7ED558CCDull;
    Key ^= Key >> 33;
    return Key;
}

// Entries keyed by a 64-bit number, held inline in one array (linear probing, removal by backward
// shift, so no tombstones pile up). Several entries may share a key; a lookup visits all of them.
// A register holds one entry per provider here, so none of them costs a heap block of its own.
// Only the cells that hold an entry are ever constructed: a new array is not filled first, which
// matters to a table that grows to tens of thousands of entries while a project is read.
template <class TValue>
class TFlatTable {
public:
    struct TCell {
        uint64_t Key = 0;
        TValue Value{};
    };

    TFlatTable() = default;
    ~TFlatTable() { Clear(); }
    TFlatTable(const TFlatTable&) = delete;
    TFlatTable& operator=(const TFlatTable&) = delete;

    size_t size() const noexcept { return FCount; }
    bool empty() const noexcept { return FCount == 0; }

    void Reserve(size_t Count) {
        size_t Capacity = 16;
        while (Capacity * 3 < Count * 4)
            Capacity *= 2;
        if (Capacity > FCapacity)
            Rehash(Capacity);
    }

    void Clear() noexcept {
        for (size_t Pos = 0; Pos < FCapacity; ++Pos)
            if (FUsed[Pos])
                FCells[Pos].~TCell();
        ::operator delete(FCells);
        FCells = nullptr;
        FUsed.clear();
        FCapacity = 0;
        FCount = 0;
    }

    // Adds an entry (also under a key that is already there).
    TValue& Insert(uint64_t Key, TValue Value) {
        if ((FCount + 1) * 4 > FCapacity * 3)
            Rehash(FCapacity == 0 ? 16 : FCapacity * 2);
        size_t Pos = Home(Key);
        while (FUsed[Pos])
            Pos = (Pos + 1) & Mask();
        TCell* Cell = new (&FCells[Pos]) TCell{Key, std::move(Value)};
        FUsed[Pos] = 1;
        ++FCount;
        return Cell->Value;
    }

    // The first entry under the key that the predicate accepts, or null.
    template <class TPred>
    TValue* Find(uint64_t Key, TPred&& Accept) noexcept {
        const size_t Pos = FindPos(Key, Accept);
        return Pos != npos ? &FCells[Pos].Value : nullptr;
    }
    TValue* Find(uint64_t Key) noexcept {
        return Find(Key, [](const TValue&) { return true; });
    }
    const TValue* Find(uint64_t Key) const noexcept {
        auto Any = [](const TValue&) { return true; };
        const size_t Pos = FindPos(Key, Any);
        return Pos != npos ? &FCells[Pos].Value : nullptr;
    }

    // Calls Visit for every entry under the key.
    template <class TVisit>
    void ForKey(uint64_t Key, TVisit&& Visit) const {
        if (FCount == 0)
            return;
        for (size_t Pos = Home(Key); FUsed[Pos]; Pos = (Pos + 1) & Mask())
            if (FCells[Pos].Key == Key)
                Visit(FCells[Pos].Value);
    }

    // Calls Visit for every entry.
    template <class TVisit>
    void ForEach(TVisit&& Visit) const {
        for (size_t Pos = 0; Pos < FCapacity; ++Pos)
            if (FUsed[Pos])
                Visit(FCells[Pos].Value);
    }

    // Removes the first entry under the key that the predicate accepts; false when there is none.
    template <class TPred>
    bool Erase(uint64_t Key, TPred&& Accept) {
        const size_t Pos = FindPos(Key, Accept);
        if (Pos == npos)
            return false;
        EraseAt(Pos);
        return true;
    }
    bool Erase(uint64_t Key) {
        return Erase(Key, [](const TValue&) { return true; });
    }

private:
    static constexpr size_t npos = ~size_t(0);

    size_t Mask() const noexcept { return FCapacity - 1; }
    size_t Home(uint64_t Key) const noexcept { return static_cast<size_t>(MixKey(Key)) & Mask(); }

    template <class TPred>
    size_t FindPos(uint64_t Key, TPred& Accept) const {
        if (FCount == 0)
            return npos;
        for (size_t Pos = Home(Key); FUsed[Pos]; Pos = (Pos + 1) & Mask())
            if (FCells[Pos].Key == Key && Accept(FCells[Pos].Value))
                return Pos;
        return npos;
    }

    // Moves the entry of one used cell into an empty one.
    void MoveCell(size_t From, size_t To) noexcept {
        new (&FCells[To]) TCell{FCells[From].Key, std::move(FCells[From].Value)};
        FCells[From].~TCell();
    }

    void EraseAt(size_t Hole) {
        FCells[Hole].~TCell();
        // Moves later entries of the run back into the hole where their home allows it.
        for (size_t Pos = (Hole + 1) & Mask(); FUsed[Pos]; Pos = (Pos + 1) & Mask()) {
            const size_t Want = Home(FCells[Pos].Key);
            // The entry may fill the hole when its home does not lie cyclically in (Hole, Pos].
            const bool Stays = Hole <= Pos ? (Want > Hole && Want <= Pos) : (Want > Hole || Want <= Pos);
            if (Stays)
                continue;
            MoveCell(Pos, Hole);
            Hole = Pos;
        }
        FUsed[Hole] = 0;
        --FCount;
    }

    void Rehash(size_t Capacity) {
        static_assert(std::is_nothrow_move_constructible_v<TValue>, "entries move between cells without failing");
        std::vector<uint8_t> Used(Capacity);
        auto* Cells = static_cast<TCell*>(::operator new(Capacity * sizeof(TCell)));
        std::swap(Cells, FCells);
        Used.swap(FUsed);
        const size_t OldCapacity = std::exchange(FCapacity, Capacity);
        for (size_t Old = 0; Old < OldCapacity; ++Old)
            if (Used[Old]) {
                size_t Pos = Home(Cells[Old].Key);
                while (FUsed[Pos])
                    Pos = (Pos + 1) & Mask();
                new (&FCells[Pos]) TCell{Cells[Old].Key, std::move(Cells[Old].Value)};
                Cells[Old].~TCell();
                FUsed[Pos] = 1;
            }
        ::operator delete(Cells);
    }

    TCell* FCells = nullptr;    // FCapacity cells, constructed where FUsed says so
    std::vector<uint8_t> FUsed; // whether the cell of the same index holds an entry
    size_t FCapacity = 0;       // a power of two, or 0
    size_t FCount = 0;
};

inline uint64_t AddressKey(const void* Address) noexcept {
    return reinterpret_cast<uintptr_t>(Address);
}

// The providers of one scheme in the order they registered (their sequence numbers rise), found by
// address. Left providers leave a hole that later registrations and the next compaction fill.
class TSchemeProviders {
public:
    struct TSlot {
        uint64_t Sequence;
        IItemIDProvider* Provider; // null: left
    };

    class const_iterator {
    public:
        const_iterator(const TSlot* At, const TSlot* End) noexcept : FAt(At), FEnd(End) { Skip(); }
        const TSlot& operator*() const noexcept { return *FAt; }
        const TSlot* operator->() const noexcept { return FAt; }
        const_iterator& operator++() noexcept {
            ++FAt;
            Skip();
            return *this;
        }
        bool operator==(const const_iterator& Other) const noexcept { return FAt == Other.FAt; }

    private:
        void Skip() noexcept {
            while (FAt != FEnd && FAt->Provider == nullptr)
                ++FAt;
        }
        const TSlot* FAt;
        const TSlot* FEnd;
    };

    const_iterator begin() const noexcept { return {FSlots.data(), FSlots.data() + FSlots.size()}; }
    const_iterator end() const noexcept {
        const TSlot* End = FSlots.data() + FSlots.size();
        return {End, End};
    }
    size_t size() const noexcept { return FByAddress.size(); }
    bool Contains(IItemIDProvider* Provider) const noexcept { return FByAddress.Find(AddressKey(Provider)) != nullptr; }

    // Adds the provider at the end; its sequence must be the highest so far.
    void Append(uint64_t Sequence, IItemIDProvider* Provider) {
        FSlots.push_back(TSlot{Sequence, Provider});
        try {
            FByAddress.Insert(AddressKey(Provider), static_cast<uint32_t>(FSlots.size() - 1));
        } catch (...) {
            FSlots.pop_back();
            throw;
        }
    }

    // False when the provider is not in the list.
    bool Remove(IItemIDProvider* Provider) {
        const uint32_t* Index = FByAddress.Find(AddressKey(Provider));
        if (Index == nullptr)
            return false;
        FSlots[*Index].Provider = nullptr;
        FByAddress.Erase(AddressKey(Provider));
        if (FByAddress.empty()) {
            FSlots.clear();
        } else if (FSlots.size() >= 64 && FSlots.size() > 2 * FByAddress.size()) {
            Compact();
        }
        return true;
    }

private:
    void Compact() {
        size_t To = 0;
        for (size_t From = 0; From < FSlots.size(); ++From)
            if (FSlots[From].Provider != nullptr) {
                FSlots[To] = FSlots[From];
                *FByAddress.Find(AddressKey(FSlots[To].Provider)) = static_cast<uint32_t>(To);
                ++To;
            }
        FSlots.resize(To);
    }

    std::vector<TSlot> FSlots;       // in registration order, with holes
    TFlatTable<uint32_t> FByAddress; // provider -> its slot
};

} // namespace ItemRegisterDetail

} // namespace Bo_ns
