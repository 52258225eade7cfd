// THWNameRegister: the register from normalised hardware names to their hashes, read without a lock.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Hwinfo_ns {

namespace HWNameWords {
inline constexpr uint64_t Lanes = 0x0001000100010001ull;
// A lane with a unit beyond ASCII.
inline constexpr uint64_t NonASCII = 0xFF80FF80FF80FF80ull;

// Upper-cases four ASCII units in one word: a lane from 'a' to 'z' loses bit 0x20.
inline uint64_t UpperASCIIWord(uint64_t Word) noexcept {
    const uint64_t AtLeastA = Word + 0x1F * Lanes; // bit 7 of a lane: the unit is >= 'a'
    const uint64_t AboveZ = Word + 0x05 * Lanes;   // bit 7 of a lane: the unit is > 'z'
    const uint64_t Lower = AtLeastA & ~AboveZ & (0x80 * Lanes);
    return Word ^ (Lower >> 2);
}

inline uint64_t LoadWord(const char16_t* Units) noexcept {
    uint64_t Word;
    std::memcpy(&Word, Units, sizeof Word);
    return Word;
}
} // namespace HWNameWords

// HWSameUpper for any units, one at a time beyond ASCII.
bool HWSameUpperUnits(std::u16string_view Upper, std::u16string_view Text) noexcept;

// Whether Text upper-cased by the fixed case table equals Upper, four ASCII units a step.
inline bool HWSameUpper(std::u16string_view Upper, std::u16string_view Text) noexcept {
    using namespace HWNameWords;
    const size_t Count = Text.size();
    if (Upper.size() != Count)
        return false;
    if (Count < 4 || std::endian::native != std::endian::little)
        return HWSameUpperUnits(Upper, Text);
    const char16_t* T = Text.data();
    const char16_t* U = Upper.data();
    // Whole words, then the last four units at once (overlapping the ones compared already).
    for (size_t I = 0;; I += 4) {
        if (I + 4 > Count)
            I = Count - 4;
        const uint64_t Word = LoadWord(T + I);
        if ((Word & NonASCII) != 0)
            return HWSameUpperUnits(Upper, Text);
        if (UpperASCIIWord(Word) != LoadWord(U + I))
            return false;
        if (I + 4 == Count)
            return true;
    }
}

// Maps normalised names (leading '$' removed, upper-cased by the fixed case table) to the hash
// registered for them. Lookups take no lock: the table is an array of slots, each an atomic
// pointer to an entry that never changes once published beside the table hash of its name, and a
// grown table replaces the old one through an atomic pointer. Entries and old tables stay until
// the register is destroyed, so a reader that still walks an old table reads valid memory; a name
// it misses there is found again under the writer lock by the caller's slow path. Names are never
// removed; re-registering a name publishes a new entry over the old one.
class THWNameRegister {
public:
    THWNameRegister();
    ~THWNameRegister();
    THWNameRegister(const THWNameRegister&) = delete;
    THWNameRegister& operator=(const THWNameRegister&) = delete;

    // Normalises the name into Out: leading '$' removed, upper-cased by the fixed case table.
    // Answers the table hash of the result.
    static uint64_t Normalise(std::u16string_view Name, std::u16string& Out);
    // The table hash of a normalised name (the one Normalise answers for it).
    static uint64_t TableHash(std::u16string_view Normalised) noexcept;

    // True, with the hash registered for the name (normalised here), when the name is
    // registered; no lock is taken.
    bool Find(std::u16string_view Name, uint32_t& Hash) const;
    // The same for a normalised name with its table hash.
    bool FindNormalised(std::u16string_view Normalised, uint64_t TableHash, uint32_t& Hash) const noexcept;
    // Registers the normalised name under the hash, replacing an earlier hash of the name. The
    // caller serialises writers.
    void Set(std::u16string_view Normalised, uint32_t Hash);
    size_t Size() const noexcept { return FCount; }

private:
    // The name's units follow the entry in the same block, zero-filled up to a whole word.
    struct TEntry {
        uint32_t Hash;
        uint32_t Length;
        const char16_t* Text() const noexcept { return reinterpret_cast<const char16_t*>(this + 1); }
        bool Is(std::u16string_view Name) const noexcept;
        // The same for units zero-filled up to a whole word, compared a word at a time: the
        // words read are the ones the units were written as, so none spans two stores.
        bool IsPadded(const char16_t* Units, size_t Count) const noexcept;
    };
    // A slot keeps the table hash of its name beside the entry, so a probe that meets another
    // name does not read that entry. The hash is stored before the entry is published and never
    // changes afterwards (a re-registered name keeps its slot and its table hash).
    struct TSlot {
        std::atomic<uint64_t> TableHash;
        std::atomic<const TEntry*> Entry;
    };
    // The slots follow the table in the same allocation. A name's first slot is taken from the
    // high bits of its table hash.
    struct TTable {
        size_t Mask;
        unsigned Shift;
        TSlot* Slots() noexcept { return reinterpret_cast<TSlot*>(this + 1); }
        const TSlot* Slots() const noexcept { return reinterpret_cast<const TSlot*>(this + 1); }
        static TTable* Make(size_t Capacity);
    };
    struct TTableDelete {
        void operator()(TTable* Table) const noexcept;
    };
    template <bool Padded>
    const TEntry* FindEntry(std::u16string_view Normalised, uint64_t Hash) const noexcept;
    // Enters the entry into the table (a free slot or the slot of the same name); writer only.
    static void Place(TTable& Table, const TEntry* Entry, uint64_t TableHash);

    std::atomic<TTable*> FTable;
    // Makes an entry in the current block of entries (a new block when it is full): entries made
    // one after the other lie side by side, so names looked up in the order they were registered
    // are read in the order of memory.
    TEntry* MakeEntry(std::u16string_view Normalised, uint32_t Hash);

    // Every table and entry ever published, freed with the register.
    std::vector<std::unique_ptr<TTable, TTableDelete>> FTables;
    std::vector<std::unique_ptr<uint64_t[]>> FEntryBlocks;
    size_t FBlockUsed = 0;
    size_t FBlockSize = 0;
    size_t FCount = 0;
};

inline bool THWNameRegister::TEntry::IsPadded(const char16_t* Units, size_t Count) const noexcept {
    if (Length != Count)
        return false;
    const char16_t* A = Text();
    for (size_t I = 0; I < Count; I += 4) {
        uint64_t X, Y;
        std::memcpy(&X, A + I, sizeof X);
        std::memcpy(&Y, Units + I, sizeof Y);
        if (X != Y)
            return false;
    }
    return true;
}

} // namespace Hwinfo_ns
