// The entries of the item register's two-way cache between references and providers.
#include "VAQData/Identifiers/ItemRefCache.h"
#include "VAQData/Identifiers/ItemRegisterLog.h"

#include "Platform/Format.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <type_traits>

namespace Bo_ns {

namespace {

using namespace ItemRegisterLog;

uint32_t NumberOf(IItemIDProvider* Provider) {
    return Provider->GetID();
}
uint32_t NumberOf(IItemIDRefBase* Reference) {
    return Reference->GetValue();
}

// The entry of the key in the other table, or null.
TIIDCacheItem* FindEntry(TIIDCache* Table, IItemIDRefBase* Key) {
    auto Found = Table->find(Key);
    return Found != Table->end() ? &Found->second : nullptr;
}
TIDPCacheItem* FindEntry(TIDPCache* Table, IItemIDProvider* Key) {
    return Table->Find(Key);
}

// The counterpart's entry for a link to it, with its registration number in Sequence (the highest
// number when it has no entry); a provider's links part is made when Make asks for it.
TIIDCacheItem* LinkEntry(TIIDCache* Table, IItemIDRefBase* Key, bool, uint64_t& Sequence) {
    TIIDCacheItem* Found = FindEntry(Table, Key);
    Sequence = Found != nullptr ? Found->GetSequence() : std::numeric_limits<uint64_t>::max();
    return Found;
}
TIDPCacheItem* LinkEntry(TIDPCache* Table, IItemIDProvider* Key, bool Make, uint64_t& Sequence) {
    return Table->Reach(Key, Make, Sequence);
}

// The places of the first block of a provider table, doubled for each further block up to 1,024
// from the seventh on.
constexpr size_t kFirstPlaces = 16;
constexpr size_t kMostPlaces = kFirstPlaces << 6;

} // namespace

namespace ItemRegisterDetail {
TPassLocks& PassLocks() noexcept {
    thread_local TPassLocks Locks;
    return Locks;
}
} // namespace ItemRegisterDetail

// ---- TIDCacheItem ----

template <class TKey, class TVal>
void TIDCacheItem<TKey, TVal>::ResetRefs() {
    std::unique_ptr<TRefSet> Old;
    {
        Vaqutil_ns::TBAutoLock Own(&FOwnLock, 1, "TIDCacheItem<TKey,TVal>::ResetRefs");
        Old = std::move(FRefs);
    }
    if (Old) {
        // The own lock is free again: the counterparts' entries take theirs one at a time.
        ItemRegisterDetail::TTableShared Other(FOtherLock, "TIDCacheItem<TKey,TVal>::ResetRefs");
        for (const auto& Link : *Old)
            if (auto* Found = FindEntry(FOtherTable, Link.second))
                Found->RemoveRef(FKey, FSequence);
    }
    SetDirty(true);
}

template <class TKey, class TVal>
void TIDCacheItem<TKey, TVal>::AddRef(TVal Counterpart, bool Mutual) {
    ItemRegisterDetail::TTableShared Other(FOtherLock, "TIDCacheItem<TKey,TVal>::AddRef");
    uint64_t Sequence = 0;
    TIDCacheItem<TVal, TKey>* OtherEntry = LinkEntry(FOtherTable, Counterpart, Mutual, Sequence);
    AddRefOneSide(Counterpart, Sequence);
    if (Mutual && OtherEntry != nullptr)
        OtherEntry->AddRefOneSide(FKey, FSequence);
}

template <class TKey, class TVal>
void TIDCacheItem<TKey, TVal>::AddRefOneSide(TVal Counterpart, uint64_t CounterpartSequence) {
    Vaqutil_ns::TBAutoLock Own(&FOwnLock, 1, "TIDCacheItem<TKey,TVal>::AddRef");
    if (!FRefs)
        FRefs = std::make_unique<TRefSet>();
    FRefs->emplace(CounterpartSequence, Counterpart);
}

template <class TKey, class TVal>
void TIDCacheItem<TKey, TVal>::RemoveRef(TVal Counterpart, uint64_t CounterpartSequence) {
    Vaqutil_ns::TBAutoLock Own(&FOwnLock, 1, "TIDCacheItem<TKey,TVal>::RemoveRef");
    if (!FRefs)
        return;
    if (FRefs->erase({CounterpartSequence, Counterpart}) == 0) {
        // Linked before the counterpart had an entry of its own.
        for (auto It = FRefs->begin(); It != FRefs->end();)
            It = It->second == Counterpart ? FRefs->erase(It) : std::next(It);
    }
    if (FRefs->empty())
        FRefs.reset();
}

template <class TKey, class TVal>
std::vector<TVal> TIDCacheItem<TKey, TVal>::GetAllRefs() {
    std::vector<TVal> Result;
    Vaqutil_ns::TBAutoLock Own(&FOwnLock, 0, "TIDCacheItem<TKey,TVal>::GetAllRefs");
    if (FRefs) {
        Result.reserve(FRefs->size());
        for (const auto& Link : *FRefs)
            Result.push_back(Link.second);
    }
    return Result;
}

template <class TKey, class TVal>
void TIDCacheItem<TKey, TVal>::GetRefs(TValueRegister* Out) {
    if constexpr (std::is_same_v<TVal, IItemIDRefBase*>) {
        std::vector<TVal> Refs;
        {
            Vaqutil_ns::TBAutoLock Own(&FOwnLock, 0, "TIDCacheItem<TKey,TVal>::GetRefs");
            if (!FRefs)
                return;
            for (const auto& Link : *FRefs)
                Refs.push_back(Link.second);
        }
        std::vector<std::pair<uint32_t, TVal>> ByNumber;
        ByNumber.reserve(Refs.size());
        for (TVal Ref : Refs)
            ByNumber.emplace_back(NumberOf(Ref), Ref);
        std::stable_sort(ByNumber.begin(), ByNumber.end(),
                         [](const auto& A, const auto& B) { return A.first < B.first; });
        for (const auto& Item : ByNumber)
            if (IRegisteredValue* Value = Item.second->AsRegisteredValue())
                Out->insert(Value);
    } else {
        (void)Out; // providers are no registered values
    }
}

template <class TKey, class TVal>
TVal TIDCacheItem<TKey, TVal>::GetSingleRef() {
    std::vector<TVal> Refs;
    {
        Vaqutil_ns::TBAutoLock Own(&FOwnLock, 0, "TIDCacheItem<TKey,TVal>::GetSingleRef");
        if (!FRefs || FRefs->empty())
            return nullptr;
        if (FRefs->size() == 1)
            return FRefs->begin()->second;
        for (const auto& Link : *FRefs)
            Refs.push_back(Link.second);
    }
    TVal Best = Refs.front();
    uint32_t BestNumber = NumberOf(Best);
    for (size_t I = 1; I < Refs.size(); ++I) {
        const uint32_t Number = NumberOf(Refs[I]);
        if (Number < BestNumber) {
            Best = Refs[I];
            BestNumber = Number;
        }
    }
    return Best;
}

// ---- TIDPCache ----

TIDPCache::THandle& TIDPCache::THandle::operator=(THandle&& Other) noexcept {
    if (this != &Other) {
        THandle Old(std::move(*this));
        FTable = std::exchange(Other.FTable, nullptr);
        FEntry = std::exchange(Other.FEntry, nullptr);
    }
    return *this;
}

TIDPCache::THandle::~THandle() {
    if (FEntry != nullptr) {
        FEntry->~TIDPCacheItem();
        FTable->GivePlace(FEntry);
    }
}

TIDPCache::~TIDPCache() {
    FIndex.ForEach([](const TCell& Cell) {
        if (TIDPCacheItem* Links = TCell::LinksOf(Cell.Word.load(std::memory_order_relaxed)))
            Links->~TIDPCacheItem();
    });
}

TIDPCacheItem* TIDPCache::Find(IItemIDProvider* Provider) noexcept {
    ItemRegisterDetail::TTableShared Guard(&FLock, "TIDPCache::Find");
    const TCell* Cell = FIndex.Find(ItemRegisterDetail::AddressKey(Provider));
    return Cell != nullptr ? TCell::LinksOf(Cell->Word.load(std::memory_order_acquire)) : nullptr;
}

void TIDPCache::TryEmplace(IItemIDProvider* Provider, uint64_t Sequence) {
    Vaqutil_ns::TBAutoLock Guard(&FLock, 1, "TIDPCache::TryEmplace");
    const uint64_t Key = ItemRegisterDetail::AddressKey(Provider);
    TCell* Cell = FIndex.Find(Key);
    if (Cell == nullptr)
        Cell = &FIndex.Insert(Key, TCell());
    else if (Cell->Word.load(std::memory_order_relaxed) != 0)
        return;
    Cell->Word.store(TCell::Tagged(Sequence), std::memory_order_release);
    ++FCached;
}

TIDPCacheItem* TIDPCache::Reach(IItemIDProvider* Provider, bool Make, uint64_t& Sequence) {
    ItemRegisterDetail::TTableShared Guard(&FLock, "TIDPCache::Reach");
    TCell* Cell = FIndex.Find(ItemRegisterDetail::AddressKey(Provider));
    uintptr_t Word = Cell != nullptr ? Cell->Word.load(std::memory_order_acquire) : 0;
    if (Word == 0) {
        Sequence = std::numeric_limits<uint64_t>::max();
        return nullptr;
    }
    if (TIDPCacheItem* Links = TCell::LinksOf(Word)) {
        Sequence = Links->GetSequence();
        return Links;
    }
    Sequence = static_cast<uint64_t>(Word) >> 1;
    if (!Make)
        return nullptr;
    // Other threads that hold the IDP lock shared may link the same provider now: the first links
    // part set in the cell is the one, the others go back.
    auto* Made = new (TakePlace()->Bytes) TIDPCacheItem(Provider, Sequence, FOtherTable, FOtherLock);
    if (Cell->Word.compare_exchange_strong(Word, reinterpret_cast<uintptr_t>(Made), std::memory_order_acq_rel,
                                           std::memory_order_acquire))
        return Made;
    Made->~TIDPCacheItem();
    GivePlace(Made);
    return TCell::LinksOf(Word);
}

bool TIDPCache::Extract(IItemIDProvider* Provider, THandle& Taken) {
    Vaqutil_ns::TBAutoLock Guard(&FLock, 1, "TIDPCache::Extract");
    const uint64_t Key = ItemRegisterDetail::AddressKey(Provider);
    TCell* Cell = FIndex.Find(Key);
    const uintptr_t Word = Cell != nullptr ? Cell->Word.load(std::memory_order_acquire) : 0;
    if (Word == 0)
        return false;
    TIDPCacheItem* Links = TCell::LinksOf(Word);
    if ((Cell->Record.Flags & TProviderRecord::kIndexed) != 0)
        Cell->Word.store(0, std::memory_order_release);
    else
        FIndex.Erase(Key);
    --FCached;
    Taken = THandle(Links != nullptr ? this : nullptr, Links);
    return true;
}

TProviderRecord* TIDPCache::FindRecord(IItemIDProvider* Provider) noexcept {
    TCell* Cell = FIndex.Find(ItemRegisterDetail::AddressKey(Provider));
    return Cell != nullptr && (Cell->Record.Flags & TProviderRecord::kIndexed) != 0 ? &Cell->Record : nullptr;
}

TProviderRecord& TIDPCache::MakeRecord(IItemIDProvider* Provider) {
    const uint64_t Key = ItemRegisterDetail::AddressKey(Provider);
    TCell* Cell = FIndex.Find(Key);
    if (Cell == nullptr)
        Cell = &FIndex.Insert(Key, TCell());
    if ((Cell->Record.Flags & TProviderRecord::kIndexed) == 0) {
        Cell->Record = TProviderRecord();
        Cell->Record.Flags = TProviderRecord::kIndexed;
    }
    return Cell->Record;
}

void TIDPCache::DropRecord(IItemIDProvider* Provider) noexcept {
    const uint64_t Key = ItemRegisterDetail::AddressKey(Provider);
    TCell* Cell = FIndex.Find(Key);
    if (Cell == nullptr)
        return;
    if (Cell->Word.load(std::memory_order_acquire) == 0)
        FIndex.Erase(Key);
    else
        Cell->Record = TProviderRecord();
}

TIDPCache::TPlace* TIDPCache::TakePlace() {
    std::lock_guard<std::mutex> Guard(FPlacesLock);
    if (FFree == nullptr) {
        const size_t Count = FBlocks.size() >= 6 ? kMostPlaces : kFirstPlaces << FBlocks.size();
        FBlocks.reserve(FBlocks.size() + 1);
        FBlocks.push_back(std::make_unique<TPlace[]>(Count));
        TPlace* Block = FBlocks.back().get();
        for (size_t I = Count; I-- > 0;) {
            Block[I].NextFree = FFree;
            FFree = &Block[I];
        }
    }
    TPlace* Place = FFree;
    FFree = Place->NextFree;
    return Place;
}

void TIDPCache::GivePlace(TIDPCacheItem* Entry) noexcept {
    auto* Place = reinterpret_cast<TPlace*>(Entry);
    std::lock_guard<std::mutex> Guard(FPlacesLock);
    Place->NextFree = FFree;
    FFree = Place;
}

template class TIDCacheItem<IItemIDProvider*, IItemIDRefBase*>;
template class TIDCacheItem<IItemIDRefBase*, IItemIDProvider*>;

} // namespace Bo_ns
