// TAddressRegistry<TSpace>: the ordered list of providers of one address space (logic or pot) with its contiguous
// run of entered addresses and the first-fit search of free address blocks; TAddressSet and TAddressRun beside it.
#pragma once

#include "VAQPXData/Ids/PXProviderIDs.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Pxd_ns {

// A set of 16-bit addresses (the addresses reserved by earlier answers of a search).
class TAddressSet {
public:
    TAddressSet() : FBits(std::make_unique<std::bitset<65536>>()) {}
    bool Contains(uint32_t Address) const noexcept { return Address < 65536 && FBits->test(Address); }
    void Insert(uint32_t Address) noexcept {
        if (Address < 65536)
            FBits->set(Address);
    }

private:
    std::unique_ptr<std::bitset<65536>> FBits;
};

// 16-bit addresses in a list's order, one contiguous run inside a buffer with room at both ends: an entry that
// enters or leaves moves the shorter side of the run, as in the list of providers beside it (entries come and go
// at the front as often as at the back).
class TAddressRun {
public:
    const uint16_t* begin() const noexcept { return FBuffer.data() + FFirst; }
    const uint16_t* end() const noexcept { return FBuffer.data() + FLast; }
    size_t size() const noexcept { return FLast - FFirst; }
    void clear() noexcept;
    void insert(size_t Position, uint16_t Address);
    void erase(size_t Position) noexcept;

private:
    // Moves the run to the middle of a buffer with room for as many again.
    void Recentre();

    std::vector<uint16_t> FBuffer;
    size_t FFirst = 0;
    size_t FLast = 0;
};

// Blocks based at or above this address form a range of their own (where addresses read from foreign data are moved
// to): the walks of the free-block searches leave them alone (a logic run found among them still steps over them).
inline constexpr uint32_t ShiftedAddressBase = 0x2000;

// The list of a registry of one address space, kept in its order (by address, among equal addresses the providers
// without register flag first, then by arrival) as providers enter, so that lookups search and the first-fit search
// walks without sorting; the search remembers how far the run of blocks from address 1 without any gap reaches, so
// that a search from 1 walks only what lies after it. The space (TLogicSpace, TPotSpace) names the provider type and
// reads a provider's address, base, count, offset and register flag; where it asks for it (KeepsAddressRun), the
// registry keeps each entry's address as it entered in a contiguous run beside the list (what the lookup by address
// searches), counts the entries with an offset, and its search stops where the blocks based at 0x2000 or above
// begin and steps a run found among them over each it would overlap.
//
// Every operation here expects the caller to hold the registry's locks: exclusively for those that change the list
// (the search too: it puts a list back in order whose addresses changed behind the registry's back).
template <class TSpace>
class TAddressRegistry : public TPXProviderIDs<typename TSpace::TProvider*> {
public:
    using TProvider = typename TSpace::TProvider;
    using TList = std::deque<TProvider*>;

    // The order of the registry.
    static bool Before(TProvider* A, TProvider* B) {
        const uint32_t AddressA = TSpace::Address(A);
        const uint32_t AddressB = TSpace::Address(B);
        if (AddressA != AddressB)
            return AddressA < AddressB;
        return !TSpace::Registers(A) && TSpace::Registers(B);
    }

protected:
    TList& List() noexcept { return this->ItemsUnlocked(); }

    // The first entry whose address is not below the address.
    typename TList::iterator LowerBound(uint32_t Address) {
        return std::lower_bound(List().begin(), List().end(), Address,
                                [](TProvider* A, uint32_t Wanted) { return TSpace::Address(A) < Wanted; });
    }

    // The entry at the address that the lower bound finds first, or null.
    TProvider* AtAddress(uint32_t Address) {
        const auto It = LowerBound(Address);
        return It != List().end() && TSpace::Address(*It) == Address ? *It : nullptr;
    }

    // The position of the provider, or the size. Without Anywhere only the place of its present address is
    // searched (an entry whose address changed behind the registry's back is found only anywhere).
    size_t Find(TProvider* Provider, bool Anywhere) {
        TList& Items = List();
        const uint32_t Address = TSpace::Address(Provider);
        for (auto It = LowerBound(Address); It != Items.end() && TSpace::Address(*It) == Address; ++It)
            if (*It == Provider)
                return static_cast<size_t>(It - Items.begin());
        if (!Anywhere)
            return Items.size();
        return static_cast<size_t>(std::find(Items.begin(), Items.end(), Provider) - Items.begin());
    }

    void Insert(TProvider* Provider) {
        TList& Items = List();
        const auto It = std::upper_bound(Items.begin(), Items.end(), Provider, &TAddressRegistry::Before);
        const size_t Position = static_cast<size_t>(It - Items.begin());
        Items.insert(It, Provider);
        if constexpr (TSpace::KeepsAddressRun) {
            FAddresses.insert(Position, static_cast<uint16_t>(TSpace::Address(Provider)));
            FOffsetEntries += TSpace::Offset(Provider) != 0 ? 1 : 0;
        }
        if (Position < FGaplessCount)
            ForgetGaplessRun();
    }

    // Appends the provider, wherever its address puts it (the table's own push_back).
    void Append(TProvider* Provider) {
        List().push_back(Provider);
        if constexpr (TSpace::KeepsAddressRun) {
            FAddresses.insert(FAddresses.size(), static_cast<uint16_t>(TSpace::Address(Provider)));
            FOffsetEntries += TSpace::Offset(Provider) != 0 ? 1 : 0;
        }
    }

    void Erase(size_t Position) {
        TList& Items = List();
        if constexpr (TSpace::KeepsAddressRun)
            FOffsetEntries -= FOffsetEntries > 0 && TSpace::Offset(Items[Position]) != 0 ? 1 : 0;
        Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(Position));
        if constexpr (TSpace::KeepsAddressRun)
            FAddresses.erase(Position);
        if (Position < FGaplessCount)
            ForgetGaplessRun();
    }

    // Reads every entry's address anew (after the list changed as a whole) and forgets the gapless run.
    void Rebuild() {
        if constexpr (TSpace::KeepsAddressRun) {
            FAddresses.clear();
            size_t Offsets = 0;
            for (TProvider* Provider : List()) {
                FAddresses.insert(FAddresses.size(), static_cast<uint16_t>(TSpace::Address(Provider)));
                Offsets += TSpace::Offset(Provider) != 0 ? 1 : 0;
            }
            FOffsetEntries = Offsets;
        }
        ForgetGaplessRun();
    }

    // Puts the list in order when a provider's address changed behind the registry's back.
    void EnsureOrder() {
        TList& Items = List();
        if (!std::is_sorted(Items.begin(), Items.end(), &TAddressRegistry::Before))
            std::stable_sort(Items.begin(), Items.end(), &TAddressRegistry::Before);
        Rebuild();
    }

    // Whether the address lies in [base, base + count) of an entry's block.
    bool Covers(uint32_t Address) {
        TList& Items = List();
        const auto Holds = [Address](TProvider* Block) {
            const uint32_t Base = TSpace::Base(Block);
            return Base <= Address && Address < Base + uint32_t{TSpace::Count(Block)};
        };
        // A block that holds the address usually starts just before it: search back from there first.
        const auto Split = std::upper_bound(Items.begin(), Items.end(), Address,
                                            [](uint32_t Value, TProvider* A) { return Value < TSpace::Address(A); });
        for (auto It = Split; It != Items.begin();)
            if (Holds(*--It))
                return true;
        return std::any_of(Split, Items.end(), Holds);
    }

    // The first entry in list order whose address is the address, or null; an entry whose address changed behind
    // the registry's back is still found.
    TProvider* ByAddress(uint16_t Address) {
        TList& Items = List();
        const uint32_t Wanted = Address;
        if constexpr (TSpace::KeepsAddressRun) {
            // The first entry that entered at the address, when it is still there.
            const auto It = std::lower_bound(FAddresses.begin(), FAddresses.end(), Address);
            if (It != FAddresses.end() && *It == Address) {
                TProvider* Found = Items[static_cast<size_t>(It - FAddresses.begin())];
                if (TSpace::Address(Found) == Wanted)
                    return Found;
            }
        } else if (TProvider* Found = AtAddress(Wanted)) {
            return Found;
        }
        for (TProvider* Provider : Items)
            if (TSpace::Address(Provider) == Wanted)
                return Provider;
        return nullptr;
    }

    // First fit below the limit, from Start (in: where to begin, out: the start found), over the blocks based below
    // 0x2000 and then past the addresses of Excluded (may be null). True when Start + Count stays below the limit.
    bool FindFree(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
        TList& Items = List();
        for (;;) {
            // From address 1 the walk takes up where the run without gaps ended.
            const bool FromOne = Start == 1 && Count != 0;
            size_t Index = FromOne ? FGaplessCount : 0;
            uint64_t Candidate = FromOne ? FGaplessEnd : Start;
            bool Gapless = FromOne;
            uint32_t Previous = Index > 0 ? TSpace::Address(Items[Index - 1]) : 0;
            bool Disordered = false;
            for (; Index < Items.size(); ++Index) {
                TProvider* Block = Items[Index];
                const uint32_t Address = TSpace::Address(Block);
                if (Address < Previous) {
                    Disordered = true;
                    break;
                }
                Previous = Address;
                if constexpr (TSpace::KeepsAddressRun)
                    if (Address >= ShiftedAddressBase && FOffsetEntries == 0)
                        break; // every block from here on is based at 0x2000 or above
                const uint64_t Base = TSpace::Base(Block);
                const uint64_t End = Base + TSpace::Count(Block);
                if (Base >= ShiftedAddressBase || End < Candidate) {
                    if (Gapless) {
                        FGaplessCount = Index + 1;
                        FGaplessEnd = static_cast<uint32_t>(Candidate);
                    }
                    continue;
                }
                if (Base >= Candidate + Count && Candidate + Count < Limit &&
                    (Excluded == nullptr || !Excluded->Contains(static_cast<uint32_t>(Candidate))))
                    break;
                if (Base > Candidate)
                    Gapless = false;
                Candidate = End;
                if (Gapless) {
                    FGaplessCount = Index + 1;
                    FGaplessEnd = static_cast<uint32_t>(Candidate);
                }
            }
            if (Disordered) {
                EnsureOrder();
                continue;
            }
            SkipExcluded(Candidate, Limit, Excluded);
            if constexpr (TSpace::KeepsAddressRun)
                StepOverShifted(Candidate, Count, Limit, Excluded);
            Start = static_cast<uint32_t>(std::min<uint64_t>(Candidate, UINT32_MAX));
            return Candidate + Count < Limit;
        }
    }

    // Entries whose offset is not 0 (kept only with the address run). Without any, an entry's address is its
    // base, so the walk of the free-run search ends where the addresses reach 0x2000.
    size_t FOffsetEntries = 0;
    // Each entry's address as it entered, at the entry's position (kept only where the space asks for it): the
    // lookup by address searches this contiguous run instead of asking every provider it passes, and asks only the
    // one it finds.
    TAddressRun FAddresses;

private:
    void ForgetGaplessRun() noexcept {
        FGaplessCount = 0;
        FGaplessEnd = 1;
    }

    static bool SkipExcluded(uint64_t& Candidate, uint32_t Limit, const TAddressSet* Excluded) {
        bool Moved = false;
        if (Excluded != nullptr)
            while (Candidate < Limit && Excluded->Contains(static_cast<uint32_t>(Candidate))) {
                ++Candidate;
                Moved = true;
            }
        return Moved;
    }

    // The walk leaves the blocks based at 0x2000 or above alone; a run that reaches among them still steps over
    // each it would overlap, so it never takes addresses of a block read with the import shift.
    void StepOverShifted(uint64_t& Candidate, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
        for (bool Moved = true; Moved && Candidate + Count > ShiftedAddressBase && Candidate + Count < Limit;) {
            Moved = false;
            for (TProvider* Block : List()) {
                const uint64_t Base = TSpace::Base(Block);
                const uint64_t End = Base + TSpace::Count(Block);
                if (Base >= ShiftedAddressBase && Base < Candidate + Count && Candidate < End) {
                    Candidate = End;
                    Moved = true;
                }
            }
            Moved = SkipExcluded(Candidate, Limit, Excluded) || Moved;
        }
    }

    // The blocks [0, FGaplessCount) of the list, walked from address 1, leave the candidate at FGaplessEnd whatever
    // the count searched for.
    size_t FGaplessCount = 0;
    uint32_t FGaplessEnd = 1;
};

} // namespace Pxd_ns
