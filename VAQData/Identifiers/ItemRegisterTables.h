// The item register's tables of providers: a packed table of entries found through an open-addressing index, and the
// ordered list of a scheme's providers built on it.
#pragma once

#include <algorithm>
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

// An index of the positions of entries that lie packed in an array of their owner's: an
// open-addressing table of 32-bit cells (linear probing, removal by backward shift, so no
// tombstones pile up) kept at most three quarters full; it grows to half full, to any number of
// cells (a key's home is its hash scaled to the number), so it takes 1.3 to 2 cells an entry. The
// owner tells the key of the entry at a position (KeyAt); several entries may share a key. The
// index's slack costs 4 bytes a cell instead of a whole entry.
class TPositionIndex {
public:
    static constexpr size_t npos = ~size_t(0);

    size_t size() const noexcept { return FCount; }

    // Makes room for Count positions; all held ones are placed anew when the index grows.
    template <class TKeyAt>
    void Reserve(size_t Count, TKeyAt&& KeyAt) {
        if (Count * 4 > FCells.size() * 3)
            Reindex(CellsFor(Count), KeyAt);
    }
    void Clear() noexcept {
        FCells.clear();
        FCells.shrink_to_fit();
        FCount = 0;
    }

    // Adds the position of an entry under the key (room must be made first with Reserve).
    void Insert(uint64_t Key, size_t Position) {
        size_t Cell = Home(Key);
        while (FCells[Cell] != kFree)
            Cell = Next(Cell);
        FCells[Cell] = static_cast<uint32_t>(Position);
        ++FCount;
    }

    // The cell of the first position under the key whose entry the predicate accepts, or npos.
    template <class TKeyAt, class TPred>
    size_t Find(uint64_t Key, TKeyAt&& KeyAt, TPred&& Accept) const {
        if (FCount == 0)
            return npos;
        for (size_t Cell = Home(Key); FCells[Cell] != kFree; Cell = Next(Cell))
            if (KeyAt(FCells[Cell]) == Key && Accept(FCells[Cell]))
                return Cell;
        return npos;
    }
    size_t PositionIn(size_t Cell) const noexcept { return FCells[Cell]; }

    // The cell that holds the position (which must be held).
    template <class TKeyAt>
    size_t CellOf(size_t Position, TKeyAt&& KeyAt) const noexcept {
        size_t Cell = Home(KeyAt(Position));
        while (FCells[Cell] != Position)
            Cell = Next(Cell);
        return Cell;
    }
    void Repoint(size_t Cell, size_t Position) noexcept { FCells[Cell] = static_cast<uint32_t>(Position); }

    // Frees the cell; later cells of its run move back where their home allows it.
    template <class TKeyAt>
    void EraseCell(size_t Hole, TKeyAt&& KeyAt) noexcept {
        for (size_t Cell = Next(Hole); FCells[Cell] != kFree; Cell = Next(Cell)) {
            const size_t Want = Home(KeyAt(FCells[Cell]));
            // The cell may fill the hole when its home does not lie cyclically in (Hole, Cell].
            const bool Stays = Hole <= Cell ? (Want > Hole && Want <= Cell) : (Want > Hole || Want <= Cell);
            if (Stays)
                continue;
            FCells[Hole] = FCells[Cell];
            Hole = Cell;
        }
        FCells[Hole] = kFree;
        --FCount;
    }

    // Places the positions 0 .. Count - 1 anew, in an index sized for them, once Renumber (which
    // must not throw) has moved the entries to those places.
    template <class TRenumber, class TKeyAt>
    void Rebuild(size_t Count, TRenumber&& Renumber, TKeyAt&& KeyAt) {
        std::vector<uint32_t> Cells(CellsFor(Count), kFree);
        Renumber();
        FCells.swap(Cells);
        FCount = 0;
        for (size_t Position = 0; Position < Count; ++Position)
            Insert(KeyAt(Position), Position);
    }

private:
    static constexpr uint32_t kFree = ~uint32_t(0);

    // The cells for Count positions: twice Count, in steps of 16.
    static size_t CellsFor(size_t Count) noexcept { return std::max<size_t>(16, (Count * 2 + 15) / 16 * 16); }
    size_t Home(uint64_t Key) const noexcept {
        // The hash's upper half scaled to the cells (fewer than 2^32: positions are 32-bit).
        return static_cast<size_t>(((MixKey(Key) >> 32) * FCells.size()) >> 32);
    }
    size_t Next(size_t Cell) const noexcept { return Cell + 1 == FCells.size() ? 0 : Cell + 1; }

    template <class TKeyAt>
    void Reindex(size_t Cells, TKeyAt& KeyAt) {
        std::vector<uint32_t> Old(Cells, kFree);
        Old.swap(FCells);
        FCount = 0;
        for (uint32_t Position : Old)
            if (Position != kFree)
                Insert(KeyAt(Position), Position);
    }

    std::vector<uint32_t> FCells; // a position, or kFree
    size_t FCount = 0;
};

// Entries keyed by a 64-bit number, held inline and packed in one array in the order they came
// (the last one fills the place of one removed), found through an index of their positions.
// Several entries may share a key; a lookup visits all of them. A register holds one entry per
// provider here, so none of them costs a heap block of its own. Only the places that hold an entry
// are ever constructed: a new array is not filled first, which matters to a table that grows to
// tens of thousands of entries while a project is read. Insert and Erase may move entries; a
// pointer from Find stays valid until the next one of them.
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
        FIndex.Reserve(Count, KeyAt());
    }

    void Clear() noexcept {
        for (size_t At = 0; At < FCount; ++At)
            FCells[At].~TCell();
        ::operator delete(FCells);
        FCells = nullptr;
        FIndex.Clear();
        FRoom = 0;
        FCount = 0;
    }

    // Adds an entry (also under a key that is already there).
    TValue& Insert(uint64_t Key, TValue Value) {
        FIndex.Reserve(FCount + 1, KeyAt());
        if (FCount == FRoom)
            Regrow(FRoom == 0 ? 8 : FRoom * 2);
        TCell* Cell = new (&FCells[FCount]) TCell{Key, std::move(Value)};
        FIndex.Insert(Key, FCount);
        ++FCount;
        return Cell->Value;
    }

    // The first entry under the key that the predicate accepts, or null.
    template <class TPred>
    TValue* Find(uint64_t Key, TPred&& Accept) noexcept {
        const size_t Cell = FindCell(Key, Accept);
        return Cell != npos ? &FCells[FIndex.PositionIn(Cell)].Value : nullptr;
    }
    TValue* Find(uint64_t Key) noexcept {
        return Find(Key, [](const TValue&) { return true; });
    }
    const TValue* Find(uint64_t Key) const noexcept {
        auto Any = [](const TValue&) { return true; };
        const size_t Cell = FindCell(Key, Any);
        return Cell != npos ? &FCells[FIndex.PositionIn(Cell)].Value : nullptr;
    }

    // Calls Visit for every entry under the key.
    template <class TVisit>
    void ForKey(uint64_t Key, TVisit&& Visit) const {
        FIndex.Find(Key, KeyAt(), [&](size_t At) {
            Visit(FCells[At].Value);
            return false;
        });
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
        const size_t Cell = FindCell(Key, Accept);
        if (Cell == npos)
            return false;
        const size_t At = FIndex.PositionIn(Cell);
        FIndex.EraseCell(Cell, KeyAt());
        // The last entry takes the freed place.
        const size_t Last = FCount - 1;
        FCells[At].~TCell();
        if (At != Last) {
            FIndex.Repoint(FIndex.CellOf(Last, KeyAt()), At);
            new (&FCells[At]) TCell{FCells[Last].Key, std::move(FCells[Last].Value)};
            FCells[Last].~TCell();
        }
        --FCount;
        return true;
    }
    bool Erase(uint64_t Key) {
        return Erase(Key, [](const TValue&) { return true; });
    }

private:
    static constexpr size_t npos = TPositionIndex::npos;

    auto KeyAt() const noexcept {
        return [this](size_t At) { return FCells[At].Key; };
    }
    template <class TPred>
    size_t FindCell(uint64_t Key, TPred& Accept) const {
        return FIndex.Find(Key, KeyAt(), [&](size_t At) { return Accept(FCells[At].Value); });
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

    TCell* FCells = nullptr; // FCount entries in places 0 .. FCount - 1, room for FRoom
    TPositionIndex FIndex;
    size_t FRoom = 0;
    size_t FCount = 0;
};

inline uint64_t AddressKey(const void* Address) noexcept {
    return reinterpret_cast<uintptr_t>(Address);
}

// The providers of one scheme in the order they registered (their sequence numbers rise), found by
// address through an index of their places. Left providers leave a hole that later registrations
// and the next compaction fill.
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
    bool Contains(IItemIDProvider* Provider) const noexcept { return FindCell(Provider) != TPositionIndex::npos; }

    // Adds the provider at the end; its sequence must be the highest so far.
    void Append(uint64_t Sequence, IItemIDProvider* Provider) {
        FByAddress.Reserve(FByAddress.size() + 1, KeyAt());
        FSlots.push_back(TSlot{Sequence, Provider});
        FByAddress.Insert(AddressKey(Provider), FSlots.size() - 1);
    }

    // False when the provider is not in the list.
    bool Remove(IItemIDProvider* Provider) {
        const size_t Cell = FindCell(Provider);
        if (Cell == TPositionIndex::npos)
            return false;
        const size_t At = FByAddress.PositionIn(Cell);
        FByAddress.EraseCell(Cell, KeyAt());
        FSlots[At].Provider = nullptr;
        if (FByAddress.size() == 0) {
            FSlots.clear();
        } else if (FSlots.size() >= 64 && FSlots.size() > 2 * FByAddress.size()) {
            Compact();
        }
        return true;
    }

private:
    // The key of the provider at a place of FSlots.
    struct TKeyAt {
        const TSchemeProviders* List;
        uint64_t operator()(size_t At) const noexcept { return AddressKey(List->FSlots[At].Provider); }
    };
    TKeyAt KeyAt() const noexcept { return TKeyAt{this}; }
    size_t FindCell(IItemIDProvider* Provider) const noexcept {
        return FByAddress.Find(AddressKey(Provider), KeyAt(), [](size_t) { return true; });
    }

    void Compact() {
        FByAddress.Rebuild(
            FByAddress.size(),
            [this]() noexcept {
                size_t To = 0;
                for (size_t From = 0; From < FSlots.size(); ++From)
                    if (FSlots[From].Provider != nullptr)
                        FSlots[To++] = FSlots[From];
                FSlots.resize(To);
            },
            KeyAt());
    }

    std::vector<TSlot> FSlots; // in registration order, with holes
    TPositionIndex FByAddress; // the places of the providers in FSlots
};

} // namespace ItemRegisterDetail

} // namespace Bo_ns
