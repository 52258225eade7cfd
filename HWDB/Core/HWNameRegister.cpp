// THWNameRegister: normalising and lock-free lookup of registered hardware names.
#include "HWDB/Core/HWNameRegister.h"

#include "Platform/Encoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace Hwinfo_ns {

namespace {
using HWNameWords::NonASCII;
using HWNameWords::UpperASCIIWord;
constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
constexpr size_t InitialCapacity = 256;
// Names up to this length are normalised on the stack.
constexpr size_t StackChars = 128;
// Entries are made in blocks of this many words (32 KiB).
constexpr size_t EntryBlockWords = 4096;

// One step of the table hash over four units: a rotation and an add, short enough not to
// hold the loop back; Finish mixes the bits afterwards.
inline uint64_t Mix(uint64_t H, uint64_t Word) noexcept {
    return std::rotl(H, 19) + Word;
}

// The table hash: one xor-shift and one multiply, both one-to-one, so equal table hashes mean
// equal accumulated words; the slot is taken from the high bits, which depend on every bit.
inline uint64_t Finish(uint64_t H) noexcept {
    H ^= H >> 29;
    return H * 0xBF58476D1CE4E5B9ull;
}

// Upper-cases a word of four units (any unit beyond 0x7F by the case table) into Out.
inline uint64_t FoldWord(const char16_t* In, char16_t* Out) noexcept {
    uint64_t Word;
    std::memcpy(&Word, In, sizeof Word);
    if ((Word & NonASCII) == 0) {
        Word = UpperASCIIWord(Word);
        std::memcpy(Out, &Word, sizeof Word);
    } else {
        for (size_t K = 0; K < 4; ++K)
            Out[K] = Platform::ToUpperChar(In[K]);
        std::memcpy(&Word, Out, sizeof Word);
    }
    return Word;
}

// Writes the normalised units of Name (after the leading '$') to Out, which holds Name's size
// plus three, zero-filled up to a whole word, and answers their count; Hash receives their table
// hash, computed in the same pass.
[[gnu::always_inline]] inline size_t FoldInto(std::u16string_view Name, char16_t* Out, uint64_t& Hash) noexcept {
    size_t Start = 0;
    while (Start < Name.size() && Name[Start] == u'$')
        ++Start;
    const char16_t* In = Name.data() + Start;
    const size_t Count = Name.size() - Start;
    uint64_t H = Count * Multiplier;
    size_t I = 0;
    for (; I + 4 <= Count; I += 4)
        H = Mix(H, FoldWord(In + I, Out + I));
    if (I < Count) {
        uint64_t Word = 0;
        if (Count >= 4) {
            // The last four units, shifted so that the ones not yet taken stand first and zeros
            // follow: the same word as the units taken one by one.
            std::memcpy(&Word, In + Count - 4, sizeof Word);
            if ((Word & NonASCII) == 0)
                Word = UpperASCIIWord(Word) >> (16 * (4 - (Count - I)));
            else
                Word = ~uint64_t{0};
        }
        if (Word == ~uint64_t{0} || Count < 4) {
            for (size_t K = I; K < I + 4; ++K) {
                const char16_t C = K < Count ? In[K] : u'\0';
                Out[K] = C < 0x80 ? (C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - 0x20) : C)
                                  : Platform::ToUpperChar(C);
            }
            std::memcpy(&Word, Out + I, sizeof Word);
        } else {
            std::memcpy(Out + I, &Word, sizeof Word);
        }
        H = Mix(H, Word);
    }
    Hash = Finish(H);
    return Count;
}
} // namespace

bool HWSameUpperUnits(std::u16string_view Upper, std::u16string_view Text) noexcept {
    if (Upper.size() != Text.size())
        return false;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        const char16_t U =
            C < 0x80 ? (C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - 0x20) : C) : Platform::ToUpperChar(C);
        if (U != Upper[I])
            return false;
    }
    return true;
}

uint64_t THWNameRegister::TableHash(std::u16string_view Normalised) noexcept {
    // The hash of FoldInto over units that are normalised already.
    const char16_t* P = Normalised.data();
    const size_t Count = Normalised.size();
    auto WordAt = [P](size_t I) {
        uint64_t Word;
        std::memcpy(&Word, P + I, sizeof Word);
        return Word;
    };
    uint64_t H = Count * Multiplier;
    size_t I = 0;
    for (; I + 4 <= Count; I += 4)
        H = Mix(H, WordAt(I));
    if (I < Count) {
        uint64_t Word = 0;
        std::memcpy(&Word, P + I, (Count - I) * sizeof(char16_t));
        H = Mix(H, Word);
    }
    return Finish(H);
}

uint64_t THWNameRegister::Normalise(std::u16string_view Name, std::u16string& Out) {
    Out.resize(Name.size() + 3);
    uint64_t Hash = 0;
    Out.resize(FoldInto(Name, Out.data(), Hash));
    return Hash;
}

bool THWNameRegister::TEntry::Is(std::u16string_view Name) const noexcept {
    if (Length != Name.size())
        return false;
    // Four units a step: names are short enough that a library call costs more than the compare.
    const char16_t* A = Text();
    const char16_t* B = Name.data();
    size_t I = 0;
    for (; I + 4 <= Length; I += 4) {
        uint64_t X, Y;
        std::memcpy(&X, A + I, sizeof X);
        std::memcpy(&Y, B + I, sizeof Y);
        if (X != Y)
            return false;
    }
    if (I == Length)
        return true;
    if (Length >= 4) {
        // The last four units at once, overlapping the ones compared already.
        uint64_t X, Y;
        std::memcpy(&X, A + Length - 4, sizeof X);
        std::memcpy(&Y, B + Length - 4, sizeof Y);
        return X == Y;
    }
    for (; I < Length; ++I)
        if (A[I] != B[I])
            return false;
    return true;
}

THWNameRegister::TEntry* THWNameRegister::MakeEntry(std::u16string_view Normalised, uint32_t Hash) {
    // In whole words, so the next entry stays aligned.
    const size_t Words = (sizeof(TEntry) + Normalised.size() * sizeof(char16_t) + 7) / 8;
    if (FEntryBlocks.empty() || FBlockUsed + Words > FBlockSize) {
        FBlockSize = std::max(EntryBlockWords, Words);
        FEntryBlocks.push_back(std::make_unique_for_overwrite<uint64_t[]>(FBlockSize));
        FBlockUsed = 0;
    }
    void* Memory = FEntryBlocks.back().get() + FBlockUsed;
    FBlockUsed += Words;
    // The units after the name up to the entry's last word are zeros.
    static_cast<uint64_t*>(Memory)[Words - 1] = 0;
    auto* Entry = new (Memory) TEntry{Hash, static_cast<uint32_t>(Normalised.size())};
    std::memcpy(Entry + 1, Normalised.data(), Normalised.size() * sizeof(char16_t));
    return Entry;
}

THWNameRegister::TTable* THWNameRegister::TTable::Make(size_t Capacity) {
    void* Memory = ::operator new(sizeof(TTable) + Capacity * sizeof(TSlot));
    auto* Table = new (Memory) TTable{Capacity - 1, static_cast<unsigned>(64 - std::countr_zero(Capacity))};
    TSlot* Slots = Table->Slots();
    for (size_t I = 0; I < Capacity; ++I) {
        new (&Slots[I].TableHash) std::atomic<uint64_t>(0);
        new (&Slots[I].Entry) std::atomic<const TEntry*>(nullptr);
    }
    return Table;
}

void THWNameRegister::TTableDelete::operator()(TTable* Table) const noexcept {
    // The slots hold atomics of trivial types: nothing to destroy.
    Table->~TTable();
    ::operator delete(Table);
}

THWNameRegister::THWNameRegister() {
    FTables.emplace_back(TTable::Make(InitialCapacity));
    FTable.store(FTables.back().get(), std::memory_order_release);
}

THWNameRegister::~THWNameRegister() = default;

template <bool Padded>
inline const THWNameRegister::TEntry* THWNameRegister::FindEntry(std::u16string_view Normalised,
                                                                 uint64_t Hash) const noexcept {
    const TTable* Table = FTable.load(std::memory_order_acquire);
    const TSlot* Slots = Table->Slots();
    for (size_t Slot = Hash >> Table->Shift;; Slot = (Slot + 1) & Table->Mask) {
        const TEntry* Entry = Slots[Slot].Entry.load(std::memory_order_acquire);
        if (Entry == nullptr)
            return nullptr;
        // The slot's hash was stored before its entry was published.
        if (Slots[Slot].TableHash.load(std::memory_order_relaxed) == Hash &&
            (Padded ? Entry->IsPadded(Normalised.data(), Normalised.size()) : Entry->Is(Normalised)))
            return Entry;
    }
}

bool THWNameRegister::FindNormalised(std::u16string_view Normalised, uint64_t TableHash,
                                     uint32_t& Hash) const noexcept {
    const TEntry* Entry = FindEntry<false>(Normalised, TableHash);
    if (Entry == nullptr)
        return false;
    Hash = Entry->Hash;
    return true;
}

bool THWNameRegister::Find(std::u16string_view Name, uint32_t& Hash) const {
    uint64_t TableHash = 0;
    const TEntry* Entry;
    if (Name.size() <= StackChars) {
        char16_t Buffer[StackChars + 3];
        const size_t Count = FoldInto(Name, Buffer, TableHash);
        // FoldInto leaves the buffer zero-filled up to a whole word.
        Entry = FindEntry<true>(std::u16string_view(Buffer, Count), TableHash);
    } else {
        std::u16string Normalised;
        TableHash = Normalise(Name, Normalised);
        Entry = FindEntry<false>(Normalised, TableHash);
    }
    if (Entry == nullptr)
        return false;
    Hash = Entry->Hash;
    return true;
}

void THWNameRegister::Place(TTable& Table, const TEntry* Entry, uint64_t TableHash) {
    TSlot* Slots = Table.Slots();
    const std::u16string_view Name(Entry->Text(), Entry->Length);
    for (size_t Slot = TableHash >> Table.Shift;; Slot = (Slot + 1) & Table.Mask) {
        const TEntry* Present = Slots[Slot].Entry.load(std::memory_order_relaxed);
        if (Present == nullptr) {
            Slots[Slot].TableHash.store(TableHash, std::memory_order_relaxed);
            Slots[Slot].Entry.store(Entry, std::memory_order_release);
            return;
        }
        if (Slots[Slot].TableHash.load(std::memory_order_relaxed) == TableHash && Present->Is(Name)) {
            Slots[Slot].Entry.store(Entry, std::memory_order_release);
            return;
        }
    }
}

void THWNameRegister::Set(std::u16string_view Normalised, uint32_t Hash) {
    const uint64_t NameHash = TableHash(Normalised);
    TTable* Table = FTable.load(std::memory_order_relaxed);
    const bool Known = FindEntry<false>(Normalised, NameHash) != nullptr;
    if (!Known && (FCount + 1) * 2 > Table->Mask + 1) {
        // Grows at half full: the new table holds the current entry of every name.
        std::unique_ptr<TTable, TTableDelete> Grown(TTable::Make((Table->Mask + 1) * 2));
        const TSlot* Slots = Table->Slots();
        for (size_t Slot = 0; Slot <= Table->Mask; ++Slot)
            if (const TEntry* Present = Slots[Slot].Entry.load(std::memory_order_relaxed))
                Place(*Grown, Present, Slots[Slot].TableHash.load(std::memory_order_relaxed));
        Table = Grown.get();
        FTables.push_back(std::move(Grown));
    }
    Place(*Table, MakeEntry(Normalised, Hash), NameHash);
    if (!Known)
        ++FCount;
    FTable.store(Table, std::memory_order_release);
}

} // namespace Hwinfo_ns
