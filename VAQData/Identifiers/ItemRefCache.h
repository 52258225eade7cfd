// The entries of the item register's two-way cache between references and providers, the table by provider that the
// cache shares with the index by value, and the table locks a rebuild holds.
#pragma once

#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ItemRegisterTables.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Bo_ns {

template <class TKey, class TVal>
class TIDCacheItem;
class TIDPCache;

namespace ItemRegisterDetail {

// The table that holds the entries keyed by TKey whose counterparts are TVal.
template <class TKey, class TVal>
struct TCacheTableOf {
    using type = std::map<TKey, TIDCacheItem<TKey, TVal>>;
};
template <>
struct TCacheTableOf<IItemIDProvider*, IItemIDRefBase*> {
    using type = TIDPCache;
};

// The table locks that a running rebuild holds shared while this thread works for it.
struct TPassLocks {
    const Vaqutil_ns::TSRWLock* Locks[5] = {};
    bool Holds(const Vaqutil_ns::TSRWLock* Lock) const noexcept {
        return Lock == Locks[0] || Lock == Locks[1] || Lock == Locks[2] || Lock == Locks[3] || Lock == Locks[4];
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
    using TOtherTable = typename ItemRegisterDetail::TCacheTableOf<TVal, TKey>::type;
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

    // A reference's place in one of its register's lists of references that may wait for a provider (the
    // reference side only; guarded by the register's lock of those lists).
    struct TWaitPlace {
        TIDCacheItem* Prev = nullptr;
        TIDCacheItem* Next = nullptr;
        TIDCacheItem** Head = nullptr; // the head of the list it stands in, or null
    };
    TWaitPlace WaitPlace;

private:
    Vaqutil_ns::TSRWLock FOwnLock;
    TOtherTable* FOtherTable;
    Vaqutil_ns::TSRWLock* FOtherLock;
    std::unique_ptr<TRefSet> FRefs;
    TKey FKey;
    uint64_t FSequence;
    std::atomic<int32_t> FFlags{1};
};

// The index side of a provider's entry in the table by provider (TIDPCache): the value it stands
// under, the scheme it registered under first with that registration's number, and whether it
// stands under a second value (its previous id, while its id changes) or further schemes, both of
// which the index keeps apart, as few providers have them at any time. Read and written only under
// the register's index lock.
struct TProviderRecord {
    static constexpr uint8_t kIndexed = 1;   // the index holds the provider
    static constexpr uint8_t kMore = 2;      // it stands under further schemes
    static constexpr uint8_t kTwoValues = 4; // it stands under a second, higher value
    uint32_t Value = 0;
    uint32_t FirstSchemaID = 0;
    uint64_t FirstSequence : 61 = 0; // registration numbers stay far below 2^61
    uint64_t Flags : 3 = 0;
};

// The table by provider: one entry per provider that the reference cache or the index by value
// holds, so a large project's tens of thousands of providers cost one cell and one key each. An
// entry has two parts, each guarded by the lock of the side that owns it:
// - the cache part (IDP lock): the provider's registration number while no reference links to it
//   (most never are), else its links part, a full cache item made when the first reference links
//   to it, which lies in blocks of its own and so keeps its address while other threads reach it
//   under the IDP lock held shared;
// - the record part (index lock), see TProviderRecord.
// An entry leaves the table when neither part is held. Adding and removing entries moves others,
// so the table has a lock of its own, innermost: each side takes it shared to find an entry and
// exclusively to add or remove one (a rebuild holds it shared for its workers). Find and Reach need
// the IDP lock shared, TryEmplace and Extract exclusive, as with a map; the record calls need the
// index lock exclusive and a TRecordsGuard. The places of links parts are handed out and back
// under a lock of the table's own.
class TIDPCache {
public:
    // The links part of an entry taken out of the table: destroyed, and its place given back, with
    // the handle.
    class THandle {
    public:
        THandle() noexcept = default;
        THandle(TIDPCache* Table, TIDPCacheItem* Entry) noexcept : FTable(Table), FEntry(Entry) {}
        THandle(THandle&& Other) noexcept
            : FTable(std::exchange(Other.FTable, nullptr)), FEntry(std::exchange(Other.FEntry, nullptr)) {}
        THandle& operator=(THandle&& Other) noexcept;
        ~THandle();
        THandle(const THandle&) = delete;
        THandle& operator=(const THandle&) = delete;

        bool empty() const noexcept { return FEntry == nullptr; }
        TIDPCacheItem& mapped() const noexcept { return *FEntry; }

    private:
        TIDPCache* FTable = nullptr;
        TIDPCacheItem* FEntry = nullptr;
    };

    // The table's own lock held exclusively for the record calls of the index side.
    class TRecordsGuard {
    public:
        explicit TRecordsGuard(TIDPCache& Table) : FGuard(&Table.FLock, 1, "TIDPCache::TRecordsGuard") {}

    private:
        Vaqutil_ns::TBAutoLock FGuard;
    };

    // The links parts made here reach the references' entries in OtherTable under OtherLock.
    TIDPCache(TIIDCache* OtherTable, Vaqutil_ns::TSRWLock* OtherLock) noexcept
        : FOtherTable(OtherTable), FOtherLock(OtherLock) {}
    ~TIDPCache();
    TIDPCache(const TIDPCache&) = delete;
    TIDPCache& operator=(const TIDPCache&) = delete;

    // The table's own lock, which a rebuild holds shared for its workers.
    Vaqutil_ns::TSRWLock* GetLock() noexcept { return &FLock; }

    // The number of providers with a cache part.
    size_t size() const noexcept { return FCached; }
    // The links part of the provider's entry, or null (no cache part, or no reference linked yet).
    TIDPCacheItem* Find(IItemIDProvider* Provider) noexcept;
    // For a link from a reference: the provider's registration number in Sequence (the highest
    // number when it has no cache part) and the links part of its entry, made now when Make asks
    // for it (null without cache part, or when it has no links part and Make is false).
    TIDPCacheItem* Reach(IItemIDProvider* Provider, bool Make, uint64_t& Sequence);
    // Gives the provider a cache part, without links, unless it has one.
    void TryEmplace(IItemIDProvider* Provider, uint64_t Sequence);
    // Takes the provider's cache part away (false when it had none); its links part, if it had
    // one, goes to Taken.
    bool Extract(IItemIDProvider* Provider, THandle& Taken);

    // The provider's record part, or null when the index does not hold it. Valid until the next
    // MakeRecord or DropRecord.
    TProviderRecord* FindRecord(IItemIDProvider* Provider) noexcept;
    // The provider's record part, made (empty, marked indexed) when it has none.
    TProviderRecord& MakeRecord(IItemIDProvider* Provider);
    // Takes the provider's record part away.
    void DropRecord(IItemIDProvider* Provider) noexcept;

private:
    // The cache part is one word: 0 when the entry has none; the provider's registration number
    // while it has no links part (shifted up by one, with the low bit set); else the address of its
    // links part, which holds the number.
    struct TCell {
        std::atomic<uintptr_t> Word{0};
        TProviderRecord Record;

        TCell() noexcept = default;
        // Cells move only while the table's lock is held exclusively.
        TCell(TCell&& Other) noexcept : Word(Other.Word.load(std::memory_order_relaxed)), Record(Other.Record) {}
        TCell& operator=(TCell&&) = delete;

        static uintptr_t Tagged(uint64_t Sequence) noexcept { return static_cast<uintptr_t>(Sequence << 1) | 1; }
        static TIDPCacheItem* LinksOf(uintptr_t Word) noexcept {
            return (Word & 1) == 0 ? reinterpret_cast<TIDPCacheItem*>(Word) : nullptr;
        }
    };
    static_assert(sizeof(uintptr_t) == sizeof(uint64_t), "a cell's word holds a registration number");
    static_assert(sizeof(TCell) <= 24, "with its key, an entry fills 32 bytes");
    union TPlace {
        TPlace* NextFree;
        alignas(TIDPCacheItem) unsigned char Bytes[sizeof(TIDPCacheItem)];
    };
    TPlace* TakePlace();
    void GivePlace(TIDPCacheItem* Entry) noexcept;

    ItemRegisterDetail::TFlatTable<TCell> FIndex;
    Vaqutil_ns::TSRWLock FLock; // the table's structure
    size_t FCached = 0;         // cells with a cache part (guarded by the IDP lock)
    TIIDCache* FOtherTable;
    Vaqutil_ns::TSRWLock* FOtherLock;
    std::mutex FPlacesLock;
    std::vector<std::unique_ptr<TPlace[]>> FBlocks;
    TPlace* FFree = nullptr;
};

extern template class TIDCacheItem<IItemIDProvider*, IItemIDRefBase*>;
extern template class TIDCacheItem<IItemIDRefBase*, IItemIDProvider*>;

} // namespace Bo_ns
