// TItemRegister: item-id providers by scheme, their value registers, and the two-way cache between references and
// providers.
#pragma once

#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Identifiers/ItemRefCache.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ItemRegisterTables.h"
#include "VAQData/Identifiers/ValueRegister.h"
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
// Lock order: IDP or IID lock, schema lock, refresh lock, the index lock (no provider is called
// while it is held), then the lock of the table by provider (innermost), which the reference cache
// and the index share: one entry per provider holds the cache's part and the index's record. The
// lock of the lists of waiting references is taken under the IID lock and takes no other.
class TItemRegister : public IItemRegister {
public:
    // The providers of one scheme, in the order they registered.
    struct TProvSchemaState {
        ItemRegisterDetail::TSchemeProviders Providers;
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
    void SetExportMode(bool On) override { FExportMode.fetch_add(On ? 1 : -1, std::memory_order_acq_rel); }
    bool IsExportMode() override { return FExportMode.load(std::memory_order_acquire) > 0; }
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
    struct TWaitIndex;
    class TIDPUpdate;
    class TIDPFilter;

    void RunStep(TIIDCacheItem& Entry, int Operation);
    void ResolveEntry(TIIDCacheItem& Entry);
    // Links the references to an arriving provider's id that no lookup could link before it came.
    void LinkWaitingReferences(IItemIDProvider* Provider);
    // What a reference told the register, for the lists of references that may wait for a provider.
    enum class TWaitStep { Registered, Unregistered, Changing, Changed };
    void UpdateWaiting(TIIDCacheItem& Entry, TWaitStep Step);
    void Rebuild();
    // Reads every provider's id and brings the index in step (the schema lock held shared by the caller).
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
    std::atomic<bool> FHasHandler{false}; // whether FHandler is set, so that calls without one take no lock
    TIDPCache FIDPCache{&FIIDCache, &FIIDLock};
    TIIDCache FIIDCache;
    std::map<uint32_t, TProvSchemaState> FSchemes;
    std::mutex FValueRegistersLock;
    std::map<uint32_t, std::unique_ptr<TValueRegister>> FValueRegisters;
    std::atomic<int32_t> FNoIDCheck{1};
    std::atomic<int32_t> FExportMode{0};
    std::atomic<uint64_t> FNextSequence{1};
    // Providers by scheme and value (guarded by the index lock).
    Vaqutil_ns::TSRWLock FIndexLock;
    std::unique_ptr<TValueIndex> FIndex;
    std::atomic<bool> FIndexStale{false};
    // The references that may wait for a provider, by scheme and value (innermost lock; nothing is called under it
    // but the references' reads of their kind, definition and value).
    std::mutex FWaitLock;
    std::unique_ptr<TWaitIndex> FWaiting;
    std::atomic<uint64_t> FIndexWrites{0}; // moves made by reports, so a refresh sees those it may lose
    std::mutex FRefreshLock;               // one refresh at a time
    IDataJobQueue* FQueue;
    uint32_t FWorkers;
    const ItemRegisterDetail::TPassLocks FPassLocks{
        {&FIDPLock, &FIIDLock, &FSchemaLock, &FIndexLock, FIDPCache.GetLock()}};
};

} // namespace Bo_ns
