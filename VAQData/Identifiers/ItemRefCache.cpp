// The entries of the item register's two-way cache between references and providers.
#include "VAQData/Identifiers/ItemRefCache.h"

#include "Platform/Format.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <type_traits>

namespace Bo_ns {

namespace {

constexpr uint32_t kLogDebugHeavy = 0x2006;
constexpr uint32_t kLogDebug = 0x2005;
constexpr uint32_t kLogItemIDError = 0x20000002;

bool LogLevelAtLeast(uint32_t Level) { return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= Level; }

uint32_t NumberOf(IItemIDProvider* Provider) { return Provider->GetID(); }
uint32_t NumberOf(IItemIDRefBase* Reference) { return Reference->GetValue(); }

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
        for (const auto& Link : *Old) {
            auto Found = FOtherTable->find(Link.second);
            if (Found != FOtherTable->end())
                Found->second.RemoveRef(FKey, FSequence);
        }
    }
    SetDirty(true);
}

template <class TKey, class TVal>
void TIDCacheItem<TKey, TVal>::AddRef(TVal Counterpart, bool Mutual) {
    ItemRegisterDetail::TTableShared Other(FOtherLock, "TIDCacheItem<TKey,TVal>::AddRef");
    auto Found = FOtherTable->find(Counterpart);
    TIDCacheItem<TVal, TKey>* OtherEntry = Found != FOtherTable->end() ? &Found->second : nullptr;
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

template class TIDCacheItem<IItemIDProvider*, IItemIDRefBase*>;
template class TIDCacheItem<IItemIDRefBase*, IItemIDProvider*>;

} // namespace Bo_ns
