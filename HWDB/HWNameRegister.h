// THWNameRegister: the register from normalised hardware names to their hashes, read without a lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Hwinfo_ns {

// Whether Text upper-cased by the fixed case table equals Upper, four ASCII units a step.
bool HWSameUpper(std::u16string_view Upper, std::u16string_view Text) noexcept;

// Maps normalised names (leading '$' removed, upper-cased by the fixed case table) to the hash
// registered for them. Lookups take no lock: the table is an array of atomic pointers to entries
// that never change once published, and a grown table replaces the old one through an atomic
// pointer. Entries and old tables stay until the register is destroyed, so a reader that still
// walks an old table reads valid memory; a name it misses there is found again under the writer
// lock by the caller's slow path. Names are never removed; re-registering a name publishes a new
// entry over the old one.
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
    // The name's units follow the entry in the same allocation.
    struct TEntry {
        uint64_t TableHash;
        uint32_t Hash;
        uint32_t Length;
        const char16_t* Text() const noexcept { return reinterpret_cast<const char16_t*>(this + 1); }
        bool Is(std::u16string_view Name, uint64_t NameHash) const noexcept;
    };
    struct TEntryDelete {
        void operator()(TEntry* Entry) const noexcept;
    };
    struct TTable {
        explicit TTable(size_t Capacity);
        size_t Mask;
        std::unique_ptr<std::atomic<const TEntry*>[]> Slots;
    };
    const TEntry* FindEntry(std::u16string_view Normalised, uint64_t Hash) const noexcept;
    // Enters the entry into the table (a free slot or the slot of the same name); writer only.
    static void Place(TTable& Table, const TEntry* Entry);

    std::atomic<TTable*> FTable;
    // Every table and entry ever published, freed with the register.
    std::vector<std::unique_ptr<TTable>> FTables;
    std::vector<std::unique_ptr<TEntry, TEntryDelete>> FEntries;
    size_t FCount = 0;
};

} // namespace Hwinfo_ns
