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
    TIDCacheItem<TVal, TKey>* OtherEntry = FindEntry(FOtherTable, Counterpart);
    AddRefOneSide(Counterpart,
                  OtherEntry != nullptr ? OtherEntry->GetSequence() : std::numeric_limits<uint64_t>::max());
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
    FIndex.ForEach([](TIDPCacheItem* Entry) { Entry->~TIDPCacheItem(); });
}

TIDPCacheItem& TIDPCache::TryEmplace(IItemIDProvider* Provider, uint64_t Sequence, TIIDCache* OtherTable,
                                     Vaqutil_ns::TSRWLock* OtherLock) {
    if (TIDPCacheItem* Found = Find(Provider))
        return *Found;
    TPlace* Place = TakePlace();
    auto* Entry = new (Place->Bytes) TIDPCacheItem(Provider, Sequence, OtherTable, OtherLock);
    try {
        FIndex.Insert(ItemRegisterDetail::AddressKey(Provider), Entry);
    } catch (...) {
        Entry->~TIDPCacheItem();
        GivePlace(Entry);
        throw;
    }
    return *Entry;
}

TIDPCache::THandle TIDPCache::Extract(IItemIDProvider* Provider) {
    TIDPCacheItem* Entry = Find(Provider);
    if (Entry == nullptr)
        return THandle();
    FIndex.Erase(ItemRegisterDetail::AddressKey(Provider));
    return THandle(this, Entry);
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
