// Relation tables of the hardware data: THWRelation (one key with its ordered terms) and THWRelations (the table, found
// by key hash).
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWNameRegister.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString2.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace Platform {
class TXmlNode;
}

namespace Hwinfo_ns {

// The class id of the elements (THWRelation).
inline constexpr TVAQClassID THWRelationClassID{
    0x8D41F31D, 0xE5FC, 0x4190, {0x96, 0x76, 0x12, 0xA6, 0xEB, 0x1B, 0x99, 0x14}};

// The longest "Keyword" a relation stores; a longer key keeps its whole-key hash.
constexpr size_t HWRelationKeywordMax = 127;
// The longest term text.
constexpr uint16_t HWRelationTermMax = 255;

// The hash of a relation key: the CRC-32 of its UTF-16LE text, taken as it is (the callers
// upper-case it). The empty key hashes to 0.
uint32_t HWRelationKeyHash(std::u16string_view Key);
// The hash of the key upper-cased, as the look-ups by key take it.
uint32_t HWRelationUpperKeyHash(std::u16string_view Key);

// One term of a relation: a string value of at most 255 characters that a value vector can hold
// and copy.
class THWRelationTerm : public Bo_ns::TBVarString2 {
public:
    THWRelationTerm() : TBVarString2(nullptr, HWRelationTermMax, UnicodeString(), 0, nullptr) {}
    explicit THWRelationTerm(const UnicodeString& Text) : THWRelationTerm() { SetText(Text); }
    THWRelationTerm(const THWRelationTerm& Other) : TBVarString2(Other) {}
    THWRelationTerm& operator=(const THWRelationTerm& Other) {
        if (this != &Other)
            SetText(Other.GetString());
        return *this;
    }
    bool operator==(const THWRelationTerm& Other) const { return GetString() == Other.GetString(); }
};

// The ordered terms of one relation ("Term" elements, duplicates kept).
using THWRelationTerms = Bo_ns::TBVVector<THWRelationTerm>;

// Whether a term equals the text upper-cased. Terms are THWRelationTerm values, whose text is
// the string value's own: read directly.
inline bool HWListsUpperTerm(THWRelationTerms& Terms, std::u16string_view Term) {
    for (auto It = Terms.Begin(), End = Terms.End(); It != End; ++It)
        if (HWSameUpper(It->Bo_ns::TBVarString2::GetStringRef(), Term))
            return true;
    return false;
}

// Whether two texts of Count units are the same: up to three units each compared, more a word of
// four units a step (the last word overlapping the ones compared already).
[[gnu::always_inline]] inline bool HWSameUnits(const char16_t* A, const char16_t* B, size_t Count) noexcept {
    using HWNameWords::LoadWord;
    if (Count < 4 || std::endian::native != std::endian::little) {
        // Units 0, Count/2 and Count-1 are every unit of a text of one to three.
        return Count == 0 || (A[0] == B[0] && A[Count / 2] == B[Count / 2] && A[Count - 1] == B[Count - 1]);
    }
    for (size_t I = 0;; I += 4) {
        if (I + 4 > Count)
            I = Count - 4;
        if (LoadWord(A + I) != LoadWord(B + I))
            return false;
        if (I + 4 == Count)
            return true;
    }
}

// HWListsUpperTerm for a text that upper-casing leaves unchanged: the terms are stored
// upper-cased, so a plain compare of the units answers the same.
[[gnu::always_inline]] inline bool HWListsSameTerm(THWRelationTerms& Terms, std::u16string_view Term) {
    const size_t Count = Term.size();
    for (auto It = Terms.Begin(), End = Terms.End(); It != End; ++It) {
        const UnicodeString& Stored = It->Bo_ns::TBVarString2::GetStringRef();
        if (Stored.size() == Count && HWSameUnits(Stored.data(), Term.data(), Count))
            return true;
    }
    return false;
}

// One key and its terms. Block id: the key hash; value "Keyword": the key as imported.
class THWRelation : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWRelationClassID;

    explicit THWRelation(IBlockObject* Parent);
    ~THWRelation() override;

    // "Relations to <Keyword>".
    UnicodeString GetDisplayName() override;
    // "Keyword" in "Values", then, unless the filter's flags hold 0x800, the terms as "&Terms" (2).
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // Whether a stored term equals the text exactly (case-sensitive).
    bool HasTerm(const UnicodeString& Term);
    // Whether a stored term equals the text upper-cased.
    bool HasUpperTerm(std::u16string_view Term);
    // One entry per term: the term value, its value (before '~') as id, its text as name and the
    // value after '~' as tag; an unresolvable term gets id 0x7FFFFFFA and tag 0. Answers the
    // list's count afterwards.
    int32_t ListTerms(TObjectsList* List);
    // The "Keyword" text; always true.
    bool GetKeyword(UnicodeString& Keyword);
    // True, with the value, when "Keyword" is a strict decimal integer; Value is untouched otherwise.
    bool GetKeywordNumber(int32_t& Value);

    void SetKeyword(const UnicodeString& Keyword);
    // Appends a term (cut to 255 characters).
    void AddTermText(const UnicodeString& Term);
    uint32_t GetTermCount() { return FTerms->Size(); }
    // The text of the term at the index, or "" beyond the terms.
    UnicodeString GetTermText(uint32_t Index);
    THWRelationTerms* GetTerms() noexcept { return FTerms; }

private:
    THWRelationTerms* FTerms;
};

// An entry of a relation table's copy of its id index. An asker may keep the one of a key hash
// between look-ups: entries stay readable for the table's life and each tells by itself whether it
// still answers (its id is the hash and the id index has not changed since its copy was made).
struct THWRelationKeySlot {
    uint32_t ID = 0;
    THWRelation* Relation = nullptr;
    // The record's terms, which stay the same object for the record's life.
    THWRelationTerms* Terms = nullptr;
    uint64_t Changes = 0; // the id index's change count the copy was made at
};

// A relation table. Elements are THWRelation records found by the hash of their key.
class THWRelations : public THWDBObjectVector {
public:
    THWRelations(IBlockObject* Parent, uint32_t ID, const char16_t* Name, uint16_t BlockFlags = 0)
        : THWDBObjectVector(&THWRelationClassID, Parent, ID, Name, BlockFlags) {}
    // Withdraws the table's unique names first.
    ~THWRelations() override;

    // A RELATION or AUTOCONNECT element: "namespace" and "key" with '$'-variables expanded,
    // "terms" without the '$'-functions, all upper-cased, then AddTerms. The table's owner is the
    // context of the expansion.
    void AddRelation(const Platform::TXmlNode& Node);
    // Splits the comma list and adds each term (trimmed, leading '$' removed unless kept, prefixed with
    // "namespace." when a namespace is given).
    void AddTerms(const UnicodeString& Key, const UnicodeString& Namespace, const UnicodeString& Terms);
    // A table whose terms are assignment texts ("$Name: value") keeps their leading '$'.
    void SetKeepsDollars(bool Keep) noexcept { FKeepsDollars = Keep; }
    // Adds one term under the key (which the caller has upper-cased), creating the record when
    // needed. An empty key or term is reported as an import warning and still added.
    THWRelation* AddTerm(const UnicodeString& Key, const UnicodeString& Term);
    // The record of the hash, or null.
    THWRelation* GetRelation(uint32_t Hash);
    // Whether the key (upper-cased here) lists the term (upper-cased here).
    bool HasKeyTerm(const UnicodeString& Key, const UnicodeString& Term);
    // The same with the key's hash (HWRelationUpperKeyHash) given; inline, as the connection
    // checks ask it for every pair of interfaces.
    inline bool HasKeyTermByHash(uint32_t KeyHash, std::u16string_view Term);

    using TKeySlot = THWRelationKeySlot;
    // HasKeyTermByHash for a term that upper-casing leaves unchanged: the terms are compared with
    // it unit for unit. Kept holds the asker's entry for the hash: while it answers, no look-up is
    // needed; otherwise the look-up keeps the entry it finds there. Inline into the caller whole,
    // as the connection check asks it twice a call.
    [[gnu::always_inline]] inline bool HasKeyUpperTermByHash(uint32_t KeyHash, std::u16string_view Term,
                                                             std::atomic<const TKeySlot*>& Kept);
    // The first term of the key, or "".
    UnicodeString GetKeyTerm(const UnicodeString& Key);
    // No record: 0. No list: the number of terms. Else the terms appended; the list's count.
    int32_t GetKeyTermsByHash(uint32_t Hash, TObjectsList* List);
    int32_t GetKeyTerms(const UnicodeString& Key, TObjectsList* List);

private:
    bool FKeepsDollars = false;
    // A copy of the table's id index: relation by key hash, open addressing at most half full.
    struct TIndex {
        using TSlot = TKeySlot;
        uint64_t Changes = 0;  // the id index's change count the copy was made at
        bool Complete = false; // every element had its id in the index: a miss means no record
        size_t Entries = 0;
        size_t Mask = 0;
        std::unique_ptr<TSlot[]> Slots;

        const TSlot* Find(uint32_t ID) const noexcept {
            for (size_t Slot = (ID * 0x9E3779B97F4A7C15ull >> 20) & Mask;; Slot = (Slot + 1) & Mask) {
                if (Slots[Slot].ID == ID)
                    return &Slots[Slot];
                if (Slots[Slot].ID == 0)
                    return nullptr;
            }
        }
    };
    struct TIndexStore;
    // A term longer than a stored one, compared as it would be stored: upper case, cut to 255
    // characters. Out of line so the common look-up needs no room for the term value.
    [[gnu::noinline, gnu::cold]] static bool HasLongUpperTerm(THWRelation* Relation, std::u16string_view Term);
    // A record with its terms, or nulls.
    struct TFound {
        THWRelation* Relation;
        THWRelationTerms* Terms;
    };
    // GetRelation, inline for the table's own look-ups; the terms come from the index copy, one
    // load fewer on the way to them. With Kept, the entry found in the copy of the id index is
    // stored there.
    [[gnu::always_inline]] inline TFound FindRelation(uint32_t Hash, std::atomic<const TKeySlot*>* Kept = nullptr);
    // The record of the hash through the table's lock and its id index.
    THWRelation* GetRelationLocked(uint32_t Hash);
    // FindRelation without a usable copy of the id index (or for the hash 0): counts the lookup
    // when the copy is out of date and asks the id index under the table's lock. One call out of
    // the inline look-up.
    [[gnu::noinline]] TFound FindRelationLocked(uint32_t Hash, const TIndex* Index);
    // Counts a lookup that found the copy of the id index out of date (or none), and rebuilds the
    // copy once such lookups outnumber its entries.
    void CountStaleLookup(const TIndex* Index);
    // Builds a copy of the id index under the table's lock and publishes it.
    void RebuildIndex(TIndexStore& Store);

    // A copy of the id index, read without a lock while the id index is unchanged; built once
    // lookups keep finding it out of date, kept (with the copies it replaced) until the table
    // is destroyed.
    std::atomic<TIndex*> FIndex{nullptr};
    std::atomic<TIndexStore*> FIndexStore{nullptr};
};

inline THWRelations::TFound THWRelations::FindRelation(uint32_t Hash, std::atomic<const TKeySlot*>* Kept) {
    const TIndex* Index = FIndex.load(std::memory_order_acquire);
    if (Hash != 0 && Index != nullptr && Index->Changes == FIDIndex.Changes()) [[likely]] {
        if (const TIndex::TSlot* Slot = Index->Find(Hash)) {
            if (Kept != nullptr)
                Kept->store(Slot, std::memory_order_release);
            return {Slot->Relation, Slot->Terms};
        }
        if (Index->Complete)
            return {nullptr, nullptr};
    }
    return FindRelationLocked(Hash, Index);
}

inline bool THWRelations::HasKeyTermByHash(uint32_t KeyHash, std::u16string_view Term) {
    const TFound Found = FindRelation(KeyHash);
    if (Found.Relation == nullptr)
        return false;
    if (Term.size() > HWRelationTermMax) [[unlikely]]
        return HasLongUpperTerm(Found.Relation, Term);
    return HWListsUpperTerm(*Found.Terms, Term);
}

inline bool THWRelations::HasKeyUpperTermByHash(uint32_t KeyHash, std::u16string_view Term,
                                                std::atomic<const TKeySlot*>& Kept) {
    // A kept entry never has the id 0, so the hash 0 always goes the way of the look-up.
    const TKeySlot* Slot = Kept.load(std::memory_order_acquire);
    const TFound Found = Slot != nullptr && Slot->ID == KeyHash && Slot->Changes == FIDIndex.Changes()
                             ? TFound{Slot->Relation, Slot->Terms}
                             : FindRelation(KeyHash, &Kept);
    if (Found.Relation == nullptr)
        return false;
    if (Term.size() > HWRelationTermMax) [[unlikely]]
        return HasLongUpperTerm(Found.Relation, Term);
    return HWListsSameTerm(*Found.Terms, Term);
}

} // namespace Hwinfo_ns
