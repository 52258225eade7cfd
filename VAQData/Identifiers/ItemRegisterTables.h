// The item register's tables of providers: a packed table of entries found through an open-addressing index, and the
// ordered list of a scheme's providers built on it.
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

// Entries keyed by a 64-bit number, held inline and packed in one array in the order they came
// (the last one fills the place of one removed), found through an index of their positions: an
// open-addressing table of 32-bit cells (linear probing, removal by backward shift, so no
// tombstones pile up) kept at most half full. Several entries may share a key; a lookup visits all
// of them. A register holds one entry per provider here, so none of them costs a heap block of its
// own, and the index's slack costs 4 bytes a cell instead of a whole entry. Only the places that
// hold an entry are ever constructed: a new array is not filled first, which matters to a table
// that grows to tens of thousands of entries while a project is read. Insert and Erase may move
// entries; a pointer from Find stays valid until the next one of them.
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
        if (Count > FRoom)
            Regrow(Count);
        if (Count * 2 > FSlots.size())
            Reindex(SlotsFor(Count));
    }

    void Clear() noexcept {
        for (size_t At = 0; At < FCount; ++At)
            FCells[At].~TCell();
        ::operator delete(FCells);
        FCells = nullptr;
        FSlots.clear();
        FSlots.shrink_to_fit();
        FRoom = 0;
        FCount = 0;
    }

    // Adds an entry (also under a key that is already there).
    TValue& Insert(uint64_t Key, TValue Value) {
        if ((FCount + 1) * 2 > FSlots.size())
            Reindex(SlotsFor(FCount + 1));
        if (FCount == FRoom)
            Regrow(FRoom == 0 ? 8 : FRoom * 2);
        TCell* Cell = new (&FCells[FCount]) TCell{Key, std::move(Value)};
        size_t Pos = Home(Key);
        while (FSlots[Pos] != kFree)
            Pos = (Pos + 1) & Mask();
        FSlots[Pos] = static_cast<uint32_t>(FCount);
        ++FCount;
        return Cell->Value;
    }

    // The first entry under the key that the predicate accepts, or null.
    template <class TPred>
    TValue* Find(uint64_t Key, TPred&& Accept) noexcept {
        const size_t Pos = FindPos(Key, Accept);
        return Pos != npos ? &FCells[FSlots[Pos]].Value : nullptr;
    }
    TValue* Find(uint64_t Key) noexcept {
        return Find(Key, [](const TValue&) { return true; });
    }
    const TValue* Find(uint64_t Key) const noexcept {
        auto Any = [](const TValue&) { return true; };
        const size_t Pos = FindPos(Key, Any);
        return Pos != npos ? &FCells[FSlots[Pos]].Value : nullptr;
    }

    // Calls Visit for every entry under the key.
    template <class TVisit>
    void ForKey(uint64_t Key, TVisit&& Visit) const {
        if (FCount == 0)
            return;
        for (size_t Pos = Home(Key); FSlots[Pos] != kFree; Pos = (Pos + 1) & Mask())
            if (FCells[FSlots[Pos]].Key == Key)
                Visit(FCells[FSlots[Pos]].Value);
    }

    // Calls Visit for every entry.
    template <class TVisit>
    void ForEach(TVisit&& Visit) const {
        for (size_t At = 0; At < FCount; ++At)
            Visit(FCells[At].Value);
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
    static constexpr uint32_t kFree = ~uint32_t(0);

    // The index cells for Count entries: a power of two, at least twice Count.
    static size_t SlotsFor(size_t Count) noexcept {
        size_t Slots = 16;
        while (Slots < Count * 2)
            Slots *= 2;
        return Slots;
    }
    size_t Mask() const noexcept { return FSlots.size() - 1; }
    size_t Home(uint64_t Key) const noexcept { return static_cast<size_t>(MixKey(Key)) & Mask(); }

    // The index cell of the first entry under the key that the predicate accepts.
    template <class TPred>
    size_t FindPos(uint64_t Key, TPred& Accept) const {
        if (FCount == 0)
            return npos;
        for (size_t Pos = Home(Key); FSlots[Pos] != kFree; Pos = (Pos + 1) & Mask()) {
            const TCell& Cell = FCells[FSlots[Pos]];
            if (Cell.Key == Key && Accept(Cell.Value))
                return Pos;
        }
        return npos;
    }

    // The index cell that names the entry at the place.
    size_t SlotOf(size_t At) const noexcept {
        size_t Pos = Home(FCells[At].Key);
        while (FSlots[Pos] != At)
            Pos = (Pos + 1) & Mask();
        return Pos;
    }

    void EraseAt(size_t Hole) {
        const size_t At = FSlots[Hole];
        // Moves later cells of the run back into the hole where their home allows it.
        for (size_t Pos = (Hole + 1) & Mask(); FSlots[Pos] != kFree; Pos = (Pos + 1) & Mask()) {
            const size_t Want = Home(FCells[FSlots[Pos]].Key);
            // The cell may fill the hole when its home does not lie cyclically in (Hole, Pos].
            const bool Stays = Hole <= Pos ? (Want > Hole && Want <= Pos) : (Want > Hole || Want <= Pos);
            if (Stays)
                continue;
            FSlots[Hole] = FSlots[Pos];
            Hole = Pos;
        }
        FSlots[Hole] = kFree;
        // The last entry takes the freed place.
        const size_t Last = FCount - 1;
        FCells[At].~TCell();
        if (At != Last) {
            FSlots[SlotOf(Last)] = static_cast<uint32_t>(At);
            new (&FCells[At]) TCell{FCells[Last].Key, std::move(FCells[Last].Value)};
            FCells[Last].~TCell();
        }
        --FCount;
    }

    void Regrow(size_t Room) {
        static_assert(std::is_nothrow_move_constructible_v<TValue>, "entries move between places without failing");
        auto* Cells = static_cast<TCell*>(::operator new(Room * sizeof(TCell)));
        for (size_t At = 0; At < FCount; ++At) {
            new (&Cells[At]) TCell{FCells[At].Key, std::move(FCells[At].Value)};
            FCells[At].~TCell();
        }
        ::operator delete(FCells);
        FCells = Cells;
        FRoom = Room;
    }

    void Reindex(size_t Slots) {
        std::vector<uint32_t> Index(Slots, kFree);
        Index.swap(FSlots);
        for (size_t At = 0; At < FCount; ++At) {
            size_t Pos = Home(FCells[At].Key);
            while (FSlots[Pos] != kFree)
                Pos = (Pos + 1) & Mask();
            FSlots[Pos] = static_cast<uint32_t>(At);
        }
    }

    TCell* FCells = nullptr;      // FCount entries in places 0 .. FCount - 1, room for FRoom
    std::vector<uint32_t> FSlots; // the index: the place of an entry, or kFree
    size_t FRoom = 0;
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
