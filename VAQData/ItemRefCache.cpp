// The item register's two-way cache between references and providers: entries, life-cycle operations and the parallel rebuild.
#include "VAQData/ItemRegister.h"

#include "Platform/Format.h"
#include "VAQData/IDScheme.h"
#include "VAQData/ItemIDIntf.h"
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

// ---- cache operations of the register ----

void TItemRegister::UpdateIDPCacheLock(IItemIDProvider* Provider, int Operation) {
    if (Operation == icoRegisterProvider) {
        {
            Vaqutil_ns::TBAutoLock Guard(&FIDPLock, 1, "TItemRegister::UpdateIDPCacheLock");
            FIDPCache.try_emplace(Provider, Provider, FNextSequence.fetch_add(1), &FIIDCache, &FIIDLock);
        }
        if (LogLevelAtLeast(6))
            VAQLog(kLogDebugHeavy, u"IDPCache register IDP(%p, %s)", Provider, Provider->GetName(nullptr));
    } else if (Operation == icoUnregisterProvider) {
        TIDPCache::node_type Node;
        {
            Vaqutil_ns::TBAutoLock Guard(&FIDPLock, 1, "TItemRegister::UpdateIDPCacheLock");
            Node = FIDPCache.extract(Provider);
        }
        // Taken out of the table first, so no lock of this table is held while the references'
        // entries are reached.
        const bool Removed = !Node.empty();
        if (Removed)
            Node.mapped().ResetRefs();
        if (LogLevelAtLeast(6))
            VAQLog(kLogDebugHeavy, u"IDPCache unregister IDP(%p, %s) Success(%d)", Provider, Provider->GetName(nullptr),
                   Removed ? 1 : 0);
    }
}

void TItemRegister::UpdateIIDCacheLock(IItemIDRefBase* Reference, int Operation) {
    switch (Operation) {
    case icoRegisterReference: {
        {
            Vaqutil_ns::TBAutoLock Guard(&FIIDLock, 1, "TItemRegister::UpdateIIDCacheLock");
            FIIDCache.try_emplace(Reference, Reference, FNextSequence.fetch_add(1), &FIDPCache, &FIDPLock);
        }
        if (LogLevelAtLeast(6))
            VAQLog(kLogDebugHeavy, u"IDPCache register IID %p", Reference);
        break;
    }
    case icoUnregisterReference: {
        TIIDCache::node_type Node;
        {
            Vaqutil_ns::TBAutoLock Guard(&FIIDLock, 1, "TItemRegister::UpdateIIDCacheLock");
            Node = FIIDCache.extract(Reference);
        }
        const bool Removed = !Node.empty();
        if (Removed)
            Node.mapped().ResetRefs();
        if (LogLevelAtLeast(6))
            VAQLog(kLogDebugHeavy, u"IDPCache unregister IID %p Success(%d)", Reference, Removed ? 1 : 0);
        break;
    }
    case icoResetReference:
    case icoResolveReference: {
        // Shared for the whole step, so the entry cannot be taken away meanwhile.
        ItemRegisterDetail::TTableShared Guard(&FIIDLock, "TItemRegister::UpdateIIDCacheLock");
        auto Found = FIIDCache.find(Reference);
        if (Found != FIIDCache.end())
            RunStep(Found->second, Operation);
        break;
    }
    default:
        break;
    }
}

void TItemRegister::RunStep(TIIDCacheItem& Entry, int Operation) {
    if (Operation == icoResetReference) {
        if (!IsNoIDCheck())
            Entry.ResetRefs();
    } else if (Operation == icoResolveReference) {
        if (IsNoIDCheck())
            Entry.SetDirty(true);
        else
            ResolveEntry(Entry);
    }
}

void TItemRegister::ResolveEntry(TIIDCacheItem& Entry) {
    IItemIDRefBase* Reference = Entry.GetKey();
    if (dynamic_cast<IItemID*>(Reference) != nullptr) {
        if (IItemIDProvider* Provider = Reference->GetProvider(0)) {
            if (LogLevelAtLeast(6))
                VAQLog(kLogDebugHeavy, u"IDPCache IID(%p) add ref IDD(%p, %s)", Reference, Provider,
                       Provider->GetName(nullptr));
            Entry.AddRef(Provider, true);
        }
        return;
    }
    auto* Bits = dynamic_cast<IItemIDBits*>(Reference);
    if (Bits == nullptr)
        return;
    const IVAQItemIDDef* Definition = Reference->GetItemIDDef();
    const TObjectIDSchema* Schema = Definition != nullptr ? Definition->GetSchema() : nullptr;
    if (Schema == nullptr || Schema->Converter == nullptr)
        throw Platform::Exception(u"TItemRegister: a bit-set reference without id scheme or converter");
    IRegisteredValue* Value = Reference->AsRegisteredValue();
    const uint32_t Width = Schema->Converter->GetStorageSize(nullptr, Value != nullptr ? Value->GetOwner() : nullptr);
    for (uint32_t Index = 0; Index < 8 * Width; ++Index) {
        if (!Bits->IsBitSet(Index))
            continue;
        if (IItemIDProvider* Provider = Reference->GetProvider(Index)) {
            if (LogLevelAtLeast(6))
                VAQLog(kLogDebugHeavy, u"IDPCache IID(%p) add ref IDP(%p, %s)", Reference, Provider,
                       Provider->GetName(nullptr));
            Entry.AddRef(Provider, true);
        }
    }
}

void TItemRegister::UpdateEntry(TIIDCacheItem& Entry) {
    if (!Entry.IsDirty())
        return;
    auto Work = [&] {
        Entry.SetDirty(false);
        RunStep(Entry, icoResetReference);
        Entry.SetDirty(false);
        RunStep(Entry, icoResolveReference);
    };
    try {
        Work();
    } catch (const std::exception&) {
        Work(); // once more; a second failure ends the job
    }
}

// A range of the reference table brought up to date on a worker.
class TItemRegister::TIDPUpdate {
public:
    TIDPUpdate(std::atomic<int32_t>& Counter, TItemRegister* Register, TIIDCache::iterator End,
               TIIDCache::iterator Begin)
        : FCounter(Counter), FRegister(Register), FEnd(End), FBegin(Begin) {
        FCounter.fetch_add(1, std::memory_order_acq_rel);
    }
    ~TIDPUpdate() { FCounter.fetch_sub(1, std::memory_order_acq_rel); }
    TIDPUpdate(const TIDPUpdate&) = delete;
    TIDPUpdate& operator=(const TIDPUpdate&) = delete;

    void DoTheWork() {
        // The caller of the rebuild holds the four table locks shared until every job is done.
        auto& Locks = ItemRegisterDetail::PassLocks();
        const ItemRegisterDetail::TPassLocks Saved = Locks;
        Locks = FRegister->FPassLocks;
        struct TRestore {
            ItemRegisterDetail::TPassLocks& Locks;
            ItemRegisterDetail::TPassLocks Saved;
            ~TRestore() { Locks = Saved; }
        } Restore{Locks, Saved};
        for (auto It = FBegin; It != FEnd; ++It)
            FRegister->UpdateEntry(It->second);
    }
    static const char* GetName() { return "TCacheUpdate"; }

private:
    std::atomic<int32_t>& FCounter;
    TItemRegister* FRegister;
    TIIDCache::iterator FEnd;
    TIIDCache::iterator FBegin;
};

std::vector<size_t> TItemRegister::CutRanges(size_t Count, uint32_t Workers) {
    const size_t W = Workers == 0 ? 1 : Workers;
    const size_t C = Count / W + 1;
    std::vector<size_t> Ranges;
    size_t Position = 0, Size = 0;
    for (size_t I = 0; I < Count; ++I) {
        if (Position == C) {
            Ranges.push_back(Size);
            Size = 0;
            Position = 0;
        } else {
            ++Position;
        }
        ++Size;
    }
    Ranges.push_back(Size);
    return Ranges;
}

void TItemRegister::SetNoIDCheck(bool Suspend) {
    const int32_t Now = Suspend ? FNoIDCheck.fetch_add(1, std::memory_order_acq_rel) + 1
                                : FNoIDCheck.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (Now < 0)
        VAQLog(kLogItemIDError, u"TItemRegister::SetNoIDCheck: more resumes than suspensions (NoIDCheck %d)", Now);
    if (Now != 0)
        return;
    Rebuild();
}

void TItemRegister::Rebuild() {
    // Providers and references wait to register or leave until the pass is over.
    Vaqutil_ns::TBAutoLock IDPGuard(&FIDPLock, 0, "TItemRegister::SetNoIDCheck");
    Vaqutil_ns::TBAutoLock IIDGuard(&FIIDLock, 0, "TItemRegister::SetNoIDCheck");
    const size_t Count = FIIDCache.size();
    const UnicodeString ProfName =
        Platform::Format(u"%s - %s", u"TItemRegister::SetNoIDCheck",
                         Platform::Format(u"IDP<->IID Cache Update (%u Items)", static_cast<unsigned>(Count)));
    {
        Vaqinfo_ns::TFunctionProf Prof(ProfName.c_str());
        // Providers wait to join or leave a scheme until the pass is over.
        Vaqutil_ns::TBAutoLock SchemaGuard(&FSchemaLock, 0, "TItemRegister::SetNoIDCheck");
        // Ids set while objects were read or renumbered reached no one: the index is read anew
        // from the providers, and stays as it is until the pass is over.
        RefreshIndex(true);
        Vaqutil_ns::TBAutoLock IndexGuard(&FIndexLock, 0, "TItemRegister::SetNoIDCheck");
        // This thread works for the pass too (its lookups, and jobs run here when no worker takes them).
        auto& Locks = ItemRegisterDetail::PassLocks();
        struct TRestore {
            ItemRegisterDetail::TPassLocks& Locks;
            ItemRegisterDetail::TPassLocks Saved;
            ~TRestore() { Locks = Saved; }
        } Restore{Locks, Locks};
        Locks = FPassLocks;

        std::atomic<int32_t> Counter{0};
        {
            TDataJobBundle Jobs(FQueue, &Counter);
            auto Run = [&](TIIDCache::iterator Begin, TIIDCache::iterator End) {
                auto Job = std::make_shared<TIDPUpdate>(Counter, this, End, Begin);
                if (Jobs.Push([Job] { Job->DoTheWork(); }))
                    return;
                try {
                    Job->DoTheWork();
                } catch (const std::exception& Error) {
                    VAQLog(kLogItemIDError, u"%S: %S", TIDPUpdate::GetName(), Error.what());
                }
            };
            const std::vector<size_t> Ranges = CutRanges(Count, FWorkers);
            auto Begin = FIIDCache.begin();
            for (size_t Size : Ranges) {
                auto End = std::next(Begin, static_cast<std::ptrdiff_t>(Size));
                Run(Begin, End);
                Begin = End;
            }
        }
        VAQLog(kLogDebug, u"IDPCache Update IDPs(%d) IIDs(%d)", static_cast<int>(FIDPCache.size()),
               static_cast<int>(Count));
    }
}

unsigned TItemRegister::GetReferencedValues(IItemIDProvider* Provider, TValueRegister* Out) {
    {
        ItemRegisterDetail::TTableShared Guard(&FIDPLock, "TItemRegister::GetReferencedValues");
        auto Found = FIDPCache.find(Provider);
        if (Found != FIDPCache.end())
            Found->second.GetRefs(Out);
    }
    return static_cast<unsigned>(Out->size());
}

IItemIDProvider* TItemRegister::GetCachedProvider(IItemIDRefBase* Reference) {
    ItemRegisterDetail::TTableShared Guard(&FIIDLock, "TItemRegister::GetCachedProvider");
    auto Found = FIIDCache.find(Reference);
    if (Found == FIIDCache.end() || Found->second.IsDirty())
        return nullptr;
    return Found->second.GetSingleRef();
}

size_t TItemRegister::GetIDPCacheSize() {
    Vaqutil_ns::TBAutoLock Guard(&FIDPLock, 0, "TItemRegister::GetIDPCacheSize");
    return FIDPCache.size();
}

size_t TItemRegister::GetIIDCacheSize() {
    Vaqutil_ns::TBAutoLock Guard(&FIIDLock, 0, "TItemRegister::GetIIDCacheSize");
    return FIIDCache.size();
}

std::vector<IItemIDRefBase*> TItemRegister::GetCachedReferences(IItemIDProvider* Provider) {
    Vaqutil_ns::TBAutoLock Guard(&FIDPLock, 0, "TItemRegister::GetCachedReferences");
    auto Found = FIDPCache.find(Provider);
    return Found != FIDPCache.end() ? Found->second.GetAllRefs() : std::vector<IItemIDRefBase*>();
}

std::vector<IItemIDProvider*> TItemRegister::GetCachedProviders(IItemIDRefBase* Reference) {
    Vaqutil_ns::TBAutoLock Guard(&FIIDLock, 0, "TItemRegister::GetCachedProviders");
    auto Found = FIIDCache.find(Reference);
    return Found != FIIDCache.end() ? Found->second.GetAllRefs() : std::vector<IItemIDProvider*>();
}

bool TItemRegister::IsCacheEntryDirty(IItemIDRefBase* Reference) {
    Vaqutil_ns::TBAutoLock Guard(&FIIDLock, 0, "TItemRegister::IsCacheEntryDirty");
    auto Found = FIIDCache.find(Reference);
    return Found != FIIDCache.end() && Found->second.IsDirty();
}

} // namespace Bo_ns
