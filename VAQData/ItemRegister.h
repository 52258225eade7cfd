// TItemRegister: item-id providers by scheme, their value registers, and the two-way cache between references and providers.
#pragma once

#include "VAQData/DataJobsIntf.h"
#include "VAQData/ItemRegisterIntf.h"
#include "VAQData/ValueRegister.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Bo_ns {

template <class TKey, class TVal>
class TIDCacheItem;

namespace ItemRegisterDetail {

// The table locks that a running rebuild holds shared while this thread works for it.
struct TPassLocks {
    const Vaqutil_ns::TSRWLock* Locks[4] = {};
    bool Holds(const Vaqutil_ns::TSRWLock* Lock) const noexcept {
        return Lock == Locks[0] || Lock == Locks[1] || Lock == Locks[2] || Lock == Locks[3];
    }
};
TPassLocks& PassLocks() noexcept;

// A shared hold of a register's table lock, left out when the rebuild this thread works for
// already holds that lock (so its jobs do not all meet on the lock's word).
class TTableShared {
public:
    TTableShared(Vaqutil_ns::TSRWLock* Lock, const char* Text)
        : FLock(Lock != nullptr && !PassLocks().Holds(Lock) ? Lock : nullptr) {
        if (FLock != nullptr)
            FLock->LockShared(Text);
    }
    ~TTableShared() {
        if (FLock != nullptr)
            FLock->UnlockShared();
    }
    TTableShared(const TTableShared&) = delete;
    TTableShared& operator=(const TTableShared&) = delete;

private:
    Vaqutil_ns::TSRWLock* FLock;
};

} // namespace ItemRegisterDetail

using TIDPCacheItem = TIDCacheItem<IItemIDProvider*, IItemIDRefBase*>;
using TIIDCacheItem = TIDCacheItem<IItemIDRefBase*, IItemIDProvider*>;
// Provider -> the references that resolve to it.
using TIDPCache = std::map<IItemIDProvider*, TIDPCacheItem>;
// Reference -> the providers it resolves to.
using TIIDCache = std::map<IItemIDRefBase*, TIIDCacheItem>;

// One entry of a cache table: the counterparts of its key, kept in the order in which they were
// registered with the item register (their sequence numbers), so listings come out the same on
// every run. The entry reaches the counterparts' own entries through the other table, whose lock
// it takes shared for each lookup. Entry locks are never nested: an entry releases its own lock
// before it reaches into the other table.
template <class TKey, class TVal>
class TIDCacheItem {
public:
    using TOtherTable = std::map<TVal, TIDCacheItem<TVal, TKey>>;
    using TRefSet = std::set<std::pair<uint64_t, TVal>>;

    // New entries are dirty and have no set.
    TIDCacheItem(TKey Key, uint64_t Sequence, TOtherTable* OtherTable, Vaqutil_ns::TSRWLock* OtherLock) noexcept
        : FOtherTable(OtherTable), FOtherLock(OtherLock), FKey(Key), FSequence(Sequence) {}
    virtual ~TIDCacheItem() = default;
    TIDCacheItem(const TIDCacheItem&) = delete;
    TIDCacheItem& operator=(const TIDCacheItem&) = delete;

    // Drops every link on both sides and marks the entry dirty.
    void ResetRefs();
    // Adds the counterpart; with Mutual also this entry's key to the counterpart's own entry.
    void AddRef(TVal Counterpart, bool Mutual);
    // Adds the counterpart with its sequence number, one side only.
    void AddRefOneSide(TVal Counterpart, uint64_t CounterpartSequence);
    void RemoveRef(TVal Counterpart, uint64_t CounterpartSequence);
    // Adds the registered value of each counterpart that is a reference to Out, ordered by the
    // references' numbers (then by registration).
    void GetRefs(TValueRegister* Out);
    // The counterpart with the lowest id (the first registered among equal ids), or null.
    TVal GetSingleRef();
    // The counterparts in registration order.
    std::vector<TVal> GetAllRefs();

    bool IsDirty() const noexcept { return (FFlags.load(std::memory_order_acquire) & 1) != 0; }
    void SetDirty(bool Dirty) noexcept {
        if (Dirty)
            FFlags.fetch_or(1, std::memory_order_acq_rel);
        else
            FFlags.fetch_and(~1, std::memory_order_acq_rel);
    }
    TKey GetKey() const noexcept { return FKey; }
    uint64_t GetSequence() const noexcept { return FSequence; }

private:
    Vaqutil_ns::TSRWLock FOwnLock;
    TOtherTable* FOtherTable;
    Vaqutil_ns::TSRWLock* FOtherLock;
    std::unique_ptr<TRefSet> FRefs;
    TKey FKey;
    uint64_t FSequence;
    std::atomic<int32_t> FFlags{1};
};

extern template class TIDCacheItem<IItemIDProvider*, IItemIDRefBase*>;
extern template class TIDCacheItem<IItemIDRefBase*, IItemIDProvider*>;

// The item register of one project (or of the hardware database). Owns none of the providers and
// references it knows; they enter and leave it with their own lives. Filter and rebuild jobs run on
// the program's job queue; without one they run on the calling thread.
//
// Lookups by value go through an index of the providers by scheme and value, kept up to date by
// registration and by the providers' reports of their id changes (ProviderIDChanged). A lookup
// checks what the index offers against the providers themselves; a change that reached the
// register without naming the provider marks the index stale, and the next lookup (or rebuild)
// reads every provider's id once to make it current again.
//
// Lock order: IDP or IID lock, schema lock, refresh lock, then the index lock (innermost: no
// provider is called while it is held).
class TItemRegister : public IItemRegister {
public:
    // The providers of one scheme, in the order they registered.
    struct TProvSchemaState {
        std::map<uint64_t, IItemIDProvider*> Providers;       // sequence -> provider
        std::unordered_map<IItemIDProvider*, uint64_t> Index; // provider -> sequence
        std::atomic<int32_t> EditMark{0};
    };

    // Queue: the job queue for filter and rebuild jobs (null: all on the calling thread).
    // Workers: the number of workers that serve it, which cuts the rebuild into ranges; 0 takes
    // the number of processors (at most 32).
    explicit TItemRegister(IDataJobQueue* Queue = GetDataJobQueue(), uint32_t Workers = 0);
    virtual ~TItemRegister();
    TItemRegister(const TItemRegister&) = delete;
    TItemRegister& operator=(const TItemRegister&) = delete;

    void FilterObjectProviderIDs(IBlockObject* Context, const IVAQItemIDDef* Definition, TObjectsList* List) override;
    void UnregisterObjectProvider(const unsigned& SchemaID, IItemIDProvider* Provider) override;
    void RegisterObjectProvider(const unsigned& SchemaID, IItemIDProvider* Provider) override;
    IItemIDProvider* FindProviderID(const TObjectIDSchema* Schema, IItemIDRefBase* Reference,
                                    const unsigned* Value) override;
    IItemIDProvider* FindProviderIDByType(const UnicodeString& TypeName, const unsigned* Value) override;
    TValueRegister* GetValueRegister(const TObjectIDSchema* Schema) override;
    int ListProviderIDTypes(TObjectsList* List, bool Unique) override;
    unsigned ListProviderIDs(const TObjectIDSchema* Schema, TObjectsList* List) override;
    void SetOnChange(const TItemRegisterChangeHandler& Handler) override;
    void NotifyProviderChanged(IItemIDProvider* Provider) override;
    void SetNoIDCheck(bool Suspend) override;
    bool IsNoIDCheck() override { return FNoIDCheck.load(std::memory_order_acquire) > 0; }
    unsigned GetReferencedValues(IItemIDProvider* Provider, TValueRegister* Out) override;
    IItemIDProvider* GetCachedProvider(IItemIDRefBase* Reference) override;
    void UpdateIDPCacheLock(IItemIDProvider* Provider, int Operation) override;
    void UpdateIIDCacheLock(IItemIDRefBase* Reference, int Operation) override;
    void ProviderIDChanged(IItemIDProvider* Provider) override;
    void BeginEditSchema(unsigned SchemaID) override;
    void EndEditSchema(unsigned SchemaID) override;

    // Diagnosis: the counter, the table sizes, and the links of one entry (registration order).
    int32_t GetNoIDCheckCount() const noexcept { return FNoIDCheck.load(std::memory_order_acquire); }
    size_t GetIDPCacheSize();
    size_t GetIIDCacheSize();
    std::vector<IItemIDRefBase*> GetCachedReferences(IItemIDProvider* Provider);
    std::vector<IItemIDProvider*> GetCachedProviders(IItemIDRefBase* Reference);
    // Whether the reference's entry waits for the next rebuild (false without entry).
    bool IsCacheEntryDirty(IItemIDRefBase* Reference);
    uint32_t GetWorkerCount() const noexcept { return FWorkers; }
    // Whether the index by value waits to be read anew from the providers.
    bool IsIndexStale() const noexcept { return FIndexStale.load(std::memory_order_acquire); }

    // The sizes of the ranges into which a rebuild over Count entries is cut for W workers:
    // c = Count / W + 1 entries first, then c + 1 each, the rest last (possibly empty).
    static std::vector<size_t> CutRanges(size_t Count, uint32_t Workers);

    // Runs one dirty reference entry through reset and resolve (a rebuild job's work).
    void UpdateEntry(TIIDCacheItem& Entry);

private:
    struct TValueIndex;
    class TIDPUpdate;
    class TIDPFilter;

    void RunStep(TIIDCacheItem& Entry, int Operation);
    void ResolveEntry(TIIDCacheItem& Entry);
    void Rebuild();
    // Reads every provider's id into a new index (the schema lock held shared by the caller).
    void RefreshIndex(bool Always);
    // Moves the provider to the values it has now, until a second reading agrees.
    void Reindex(IItemIDProvider* Provider);
    // Whether this thread may write the index now (not a thread of a running rebuild, not a
    // thread that reads the providers for a refresh).
    bool MayWriteIndex() const noexcept;
    IItemIDProvider* FindInScheme(uint32_t SchemaID, IItemIDRefBase* Reference, uint32_t Value, int& Code);
    void CallHandler(IItemIDProvider* Provider, int32_t Event);
    void LogFind(int Code, IItemIDProvider* Result, IItemIDRefBase* Reference, uint32_t Value);

    Vaqutil_ns::TSRWLock FIDPLock;
    Vaqutil_ns::TSRWLock FIIDLock;
    Vaqutil_ns::TSRWLock FSchemaLock;
    std::mutex FHandlerLock;
    TItemRegisterChangeHandler FHandler;
    TIDPCache FIDPCache;
    TIIDCache FIIDCache;
    std::map<uint32_t, TProvSchemaState> FSchemes;
    std::mutex FValueRegistersLock;
    std::map<uint32_t, std::unique_ptr<TValueRegister>> FValueRegisters;
    std::atomic<int32_t> FNoIDCheck{1};
    std::atomic<uint64_t> FNextSequence{1};
    // Providers by scheme and value (guarded by the index lock).
    Vaqutil_ns::TSRWLock FIndexLock;
    std::unique_ptr<TValueIndex> FIndex;
    std::atomic<bool> FIndexStale{false};
    std::atomic<uint64_t> FIndexWrites{0}; // moves made by reports, so a refresh sees those it may lose
    std::mutex FRefreshLock; // one refresh at a time
    IDataJobQueue* FQueue;
    uint32_t FWorkers;
    const ItemRegisterDetail::TPassLocks FPassLocks{{&FIDPLock, &FIIDLock, &FSchemaLock, &FIndexLock}};
};

} // namespace Bo_ns
