// TItemRegister: schemes and their providers, lookup by value, listings, filtering on the job queue, change events.
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ItemRegisterLog.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <thread>

namespace Bo_ns {

namespace {

using namespace ItemRegisterLog;

constexpr uint32_t kLogProvider = 0x20000005;
constexpr uint32_t kParallelFilterFrom = 16;

const char16_t* const kFindResultTexts[] = {u"No Schema registered", u"No provider Found in Schema", u"SUccess",
                                            u"Result  not unique"};

// Raised while a lookup's log line is built, so a line built inside another shows no provider text.
thread_local int GFindLogNesting = 0;

// The register whose providers this thread is reading for a refresh of its index.
thread_local const TItemRegister* GRefreshing = nullptr;

bool IsActive(IItemIDProvider* Provider) {
    return Provider->GetStateFlags().test(ipsRegistered);
}
bool IsValidating(IItemIDProvider* Provider) {
    return Provider->GetStateFlags().test(ipsValidating);
}

const TObjectIDSortBase& DefaultSort() {
    static const TObjectIDSortBase Sort;
    return Sort;
}

} // namespace

// Providers by scheme and value, and the values each provider stands under: its id and, while
// an id change is in progress, its previous id. Several providers may stand under one value; a
// lookup takes them in the order they registered. What the index keeps per provider lies in the
// record part of the provider's entry in the table by provider, which the reference cache shares;
// every call that reads or writes records holds that table's records guard.
struct TItemRegister::TValueIndex {
    struct TKeys {
        uint32_t Values[2] = {0, 0};
        uint8_t Count = 0;
        bool operator==(const TKeys&) const = default;
    };
    struct TEntry {
        uint64_t Sequence;
        IItemIDProvider* Provider;
    };
    struct TMembership {
        uint32_t SchemaID;
        uint64_t Sequence;
    };
    using TRecord = TProviderRecord;

    explicit TValueIndex(TIDPCache& Providers) : Records(Providers) {}

    TKeys KeysOf(const TRecord& Record, IItemIDProvider* Provider) const {
        TKeys Keys;
        Keys.Values[Keys.Count++] = Record.Value;
        if ((Record.Flags & TRecord::kTwoValues) != 0)
            Keys.Values[Keys.Count++] = *Second.Find(ItemRegisterDetail::AddressKey(Provider));
        return Keys;
    }
    void SetKeys(TRecord& Record, IItemIDProvider* Provider, const TKeys& Keys) {
        const uint64_t Key = ItemRegisterDetail::AddressKey(Provider);
        const bool Held = (Record.Flags & TRecord::kTwoValues) != 0;
        if (Keys.Count == 2) {
            if (Held)
                *Second.Find(Key) = Keys.Values[1];
            else
                Second.Insert(Key, Keys.Values[1]);
            Record.Flags |= TRecord::kTwoValues;
        } else if (Held) {
            Second.Erase(Key);
            Record.Flags &= ~TRecord::kTwoValues;
        }
        Record.Value = Keys.Values[0];
    }
    static TMembership First(const TRecord& Record) { return {Record.FirstSchemaID, Record.FirstSequence}; }
    static void SetFirst(TRecord& Record, const TMembership& Member) {
        Record.FirstSchemaID = Member.SchemaID;
        Record.FirstSequence = Member.Sequence;
    }
    // The further schemes of the provider, or null.
    std::vector<TMembership>* MoreOf(const TRecord& Record, IItemIDProvider* Provider) {
        return (Record.Flags & TRecord::kMore) != 0 ? More.Find(ItemRegisterDetail::AddressKey(Provider)) : nullptr;
    }
    const std::vector<TMembership>* MoreOf(const TRecord& Record, IItemIDProvider* Provider) const {
        return (Record.Flags & TRecord::kMore) != 0 ? More.Find(ItemRegisterDetail::AddressKey(Provider)) : nullptr;
    }
    enum class TMove { NotIndexed, Same, Moved };

    // The entries of one value, copied out so that the providers are asked without the lock.
    class TCandidates {
    public:
        void Add(const TEntry& Entry) {
            if (FMore.empty() && FCount < kInline) {
                FInline[FCount++] = Entry;
                return;
            }
            if (FMore.empty())
                FMore.assign(FInline, FInline + FCount);
            FMore.push_back(Entry);
        }
        std::span<TEntry> Items() {
            return FMore.empty() ? std::span<TEntry>(FInline, FCount) : std::span<TEntry>(FMore);
        }

    private:
        static constexpr size_t kInline = 4;
        TEntry FInline[kInline];
        size_t FCount = 0;
        std::vector<TEntry> FMore;
    };

    // The providers under one scheme and value: nearly always one, held in the bucket's one word;
    // several (a value shared by many, such as the id of providers not yet numbered) in a list of
    // their own with their registration numbers, so adding one more costs the same however many
    // there are. The low bit of the word tells the list from the provider.
    class TBucket {
    public:
        TBucket() noexcept = default;
        explicit TBucket(IItemIDProvider* Provider) noexcept : FWord(reinterpret_cast<uintptr_t>(Provider)) {}
        TBucket(TBucket&& Other) noexcept : FWord(std::exchange(Other.FWord, 0)) {}
        TBucket& operator=(TBucket&&) = delete;
        ~TBucket() { delete List(); }

        // The one provider, or null for a list.
        IItemIDProvider* Single() const noexcept {
            return (FWord & 1) == 0 ? reinterpret_cast<IItemIDProvider*>(FWord) : nullptr;
        }
        std::vector<TEntry>* List() const noexcept {
            return (FWord & 1) != 0 ? reinterpret_cast<std::vector<TEntry>*>(FWord & ~uintptr_t{1}) : nullptr;
        }
        void Set(std::unique_ptr<std::vector<TEntry>> List) noexcept {
            delete this->List();
            FWord = reinterpret_cast<uintptr_t>(List.release()) | 1;
        }

    private:
        uintptr_t FWord = 0;
    };
    static_assert(alignof(IItemIDProvider) >= 2, "the low bit of a provider's address is free");
    static_assert(sizeof(TBucket) == sizeof(void*));

    // Held inline, so a provider costs no heap block of its own here.
    static_assert(sizeof(TRecord) <= 16);
    ItemRegisterDetail::TFlatTable<TBucket> ByValue; // one bucket per scheme and value
    TIDPCache& Records;                              // the record parts, by the provider's address
    // The second values of the providers whose ids are changing, by their addresses.
    ItemRegisterDetail::TFlatTable<uint32_t> Second;
    // The further scheme numbers of the providers registered under several, by their addresses.
    ItemRegisterDetail::TFlatTable<std::vector<TMembership>> More;

    static uint64_t Key(uint32_t SchemaID, uint32_t Value) { return (uint64_t(SchemaID) << 32) | Value; }

    // The values the provider stands under now, in a fixed order.
    static TKeys Read(IItemIDProvider* Provider) {
        TKeys Keys;
        const uint32_t ID = Provider->GetID();
        Keys.Values[Keys.Count++] = ID;
        if (Provider->IsChanging()) {
            const uint32_t Previous = Provider->GetPreviousID();
            if (Previous != ID)
                Keys.Values[Keys.Count++] = Previous;
        }
        if (Keys.Count == 2 && Keys.Values[1] < Keys.Values[0])
            std::swap(Keys.Values[0], Keys.Values[1]);
        return Keys;
    }

    // The number under which the provider registered in the scheme.
    uint64_t SequenceOf(IItemIDProvider* Provider, uint32_t SchemaID) const {
        const TRecord* Record = Records.FindRecord(Provider);
        if (Record == nullptr)
            return 0;
        if (Record->FirstSchemaID != SchemaID)
            if (const std::vector<TMembership>* Further = MoreOf(*Record, Provider))
                for (const TMembership& Member : *Further)
                    if (Member.SchemaID == SchemaID)
                        return Member.Sequence;
        return Record->FirstSequence;
    }

    void Link(const TMembership& Member, IItemIDProvider* Provider, const TKeys& Keys) {
        for (uint8_t I = 0; I < Keys.Count; ++I) {
            const uint64_t At = Key(Member.SchemaID, Keys.Values[I]);
            const TEntry Entry{Member.Sequence, Provider};
            TBucket* Bucket = ByValue.Find(At);
            if (Bucket == nullptr) {
                ByValue.Insert(At, TBucket(Provider));
            } else if (IItemIDProvider* Single = Bucket->Single()) {
                auto List = std::make_unique<std::vector<TEntry>>();
                List->reserve(2);
                List->push_back(TEntry{SequenceOf(Single, Member.SchemaID), Single});
                List->push_back(Entry);
                Bucket->Set(std::move(List));
            } else {
                Bucket->List()->push_back(Entry);
            }
        }
    }
    void Unlink(const TMembership& Member, IItemIDProvider* Provider, const TKeys& Keys) {
        for (uint8_t I = 0; I < Keys.Count; ++I) {
            const uint64_t At = Key(Member.SchemaID, Keys.Values[I]);
            TBucket* Bucket = ByValue.Find(At);
            if (Bucket == nullptr)
                continue;
            if (IItemIDProvider* Single = Bucket->Single()) {
                if (Single == Provider)
                    ByValue.Erase(At);
                continue;
            }
            std::vector<TEntry>& List = *Bucket->List();
            auto Found = std::find_if(List.begin(), List.end(),
                                      [Provider](const TEntry& Entry) { return Entry.Provider == Provider; });
            if (Found == List.end())
                continue;
            *Found = List.back(); // the order is the sequences', restored by Collect
            List.pop_back();
            // A list stays a list while it has entries: a value that providers pass through one
            // after another (the id of those not numbered yet) keeps its list.
            if (List.empty())
                ByValue.Erase(At);
        }
    }

    void Add(uint32_t SchemaID, uint64_t Sequence, IItemIDProvider* Provider, const TKeys& Keys) {
        const TMembership Member{SchemaID, Sequence};
        TRecord* Found = Records.FindRecord(Provider);
        if (Found == nullptr) {
            Link(Member, Provider, Keys);
            try {
                TRecord& Record = Records.MakeRecord(Provider);
                SetFirst(Record, Member);
                try {
                    SetKeys(Record, Provider, Keys);
                } catch (...) {
                    Records.DropRecord(Provider);
                    throw;
                }
            } catch (...) {
                Unlink(Member, Provider, Keys);
                throw;
            }
            return;
        }
        // A further scheme of a provider already indexed.
        Move(*Found, Provider, Keys);
        if (std::vector<TMembership>* Further = MoreOf(*Found, Provider))
            Further->push_back(Member);
        else
            More.Insert(ItemRegisterDetail::AddressKey(Provider), std::vector<TMembership>{Member});
        Found->Flags |= TRecord::kMore;
        Link(Member, Provider, Keys);
    }

    void Remove(uint32_t SchemaID, IItemIDProvider* Provider) {
        TRecord* Found = Records.FindRecord(Provider);
        if (Found == nullptr)
            return;
        TRecord& Record = *Found;
        std::vector<TMembership>* Further = MoreOf(Record, Provider);
        if (Record.FirstSchemaID == SchemaID) {
            const TKeys Keys = KeysOf(Record, Provider);
            Unlink(First(Record), Provider, Keys);
            if (Further == nullptr) {
                if (Keys.Count == 2)
                    Second.Erase(ItemRegisterDetail::AddressKey(Provider));
                Records.DropRecord(Provider);
                return;
            }
            SetFirst(Record, Further->front());
            Further->erase(Further->begin());
        } else {
            if (Further == nullptr)
                return;
            auto Member = std::find_if(Further->begin(), Further->end(),
                                       [SchemaID](const TMembership& Each) { return Each.SchemaID == SchemaID; });
            if (Member == Further->end())
                return;
            Unlink(*Member, Provider, KeysOf(Record, Provider));
            Further->erase(Member);
        }
        if (Further->empty()) {
            More.Erase(ItemRegisterDetail::AddressKey(Provider));
            Record.Flags &= ~TRecord::kMore;
        }
    }

    // Brings the provider's entry in the scheme to the values it was read with: moves it, or adds
    // it when the index does not hold it in that scheme.
    void Refresh(uint32_t SchemaID, uint64_t Sequence, IItemIDProvider* Provider, const TKeys& Keys) {
        TRecord* Found = Records.FindRecord(Provider);
        bool Member = Found != nullptr && Found->FirstSchemaID == SchemaID;
        if (Found != nullptr && !Member)
            if (const std::vector<TMembership>* Further = MoreOf(*Found, Provider))
                for (const TMembership& Each : *Further)
                    Member = Member || Each.SchemaID == SchemaID;
        if (Member)
            Move(*Found, Provider, Keys);
        else
            Add(SchemaID, Sequence, Provider, Keys);
    }

    TMove Move(IItemIDProvider* Provider, const TKeys& Keys) {
        TRecord* Found = Records.FindRecord(Provider);
        if (Found == nullptr)
            return TMove::NotIndexed;
        return Move(*Found, Provider, Keys) ? TMove::Moved : TMove::Same;
    }
    bool Move(TRecord& Record, IItemIDProvider* Provider, const TKeys& Keys) {
        const TKeys Held = KeysOf(Record, Provider);
        if (Held == Keys)
            return false;
        Unlink(First(Record), Provider, Held);
        Link(First(Record), Provider, Keys);
        if (const std::vector<TMembership>* Further = MoreOf(Record, Provider))
            for (const TMembership& Member : *Further) {
                Unlink(Member, Provider, Held);
                Link(Member, Provider, Keys);
            }
        SetKeys(Record, Provider, Keys);
        return true;
    }

    // The providers that stand under the value, in registration order.
    void Collect(uint32_t SchemaID, uint32_t Value, TCandidates& Out) const {
        const TBucket* Bucket = ByValue.Find(Key(SchemaID, Value));
        if (Bucket != nullptr) {
            if (IItemIDProvider* Single = Bucket->Single())
                Out.Add(TEntry{0, Single}); // alone: its number is not needed for the order
            else
                for (const TEntry& Entry : *Bucket->List())
                    Out.Add(Entry);
        }
        auto Items = Out.Items();
        if (Items.size() > 1)
            std::sort(Items.begin(), Items.end(),
                      [](const TEntry& A, const TEntry& B) { return A.Sequence < B.Sequence; });
    }
};

// The references an arriving provider may have to link, so that it reaches those and not the whole table: single
// references by scheme and the value they last reported, bit sets by scheme, those made and not yet told of a
// value ("new"), and those told their number is changing and not yet that it has changed. Each entry of the
// reference table stands in at most one list, through its wait place. Nothing is kept while the checks are
// suspended, nor through a rebuild (values may have been read in without a report): the lists are then stale,
// and the next arriving provider files every entry anew.
struct TItemRegister::TWaitIndex {
    struct TKey {
        const TObjectIDSchema* Schema;
        uint32_t Value;
        bool Bits;
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        size_t operator()(const TKey& Key) const noexcept {
            return std::hash<const void*>()(Key.Schema) ^ (static_cast<size_t>(Key.Value) * 0x9E3779B97F4A7C15ull) ^
                   static_cast<size_t>(Key.Bits);
        }
    };

    std::unordered_map<TKey, TIIDCacheItem*, THash> Lists;
    TIIDCacheItem* New = nullptr;
    TIIDCacheItem* Changing = nullptr;
    bool Stale = true;

    static void Unlink(TIIDCacheItem& Entry) noexcept {
        auto& Place = Entry.WaitPlace;
        if (Place.Head == nullptr)
            return;
        if (Place.Prev != nullptr)
            Place.Prev->WaitPlace.Next = Place.Next;
        else
            *Place.Head = Place.Next;
        if (Place.Next != nullptr)
            Place.Next->WaitPlace.Prev = Place.Prev;
        Place = {};
    }
    static void LinkTo(TIIDCacheItem*& Head, TIIDCacheItem& Entry) noexcept {
        Unlink(Entry);
        Entry.WaitPlace = {nullptr, Head, &Head};
        if (Head != nullptr)
            Head->WaitPlace.Prev = &Entry;
        Head = &Entry;
    }
    // Files the entry under what its reference is now: a single reference under its scheme and value, a bit set
    // under its scheme, anything else (a reference still being made among them) as new.
    void Place(TIIDCacheItem& Entry) {
        IItemIDRefBase* Reference = Entry.GetKey();
        const IVAQItemIDDef* Definition = Reference->GetItemIDDef();
        const TObjectIDSchema* Schema = Definition != nullptr ? Definition->GetSchema() : nullptr;
        if (Schema != nullptr && dynamic_cast<IItemID*>(Reference) != nullptr)
            LinkTo(Lists[{Schema, Reference->GetValue(), false}], Entry);
        else if (Schema != nullptr && dynamic_cast<IItemIDBits*>(Reference) != nullptr)
            LinkTo(Lists[{Schema, 0, true}], Entry);
        else
            LinkTo(New, Entry);
    }
    void Refile(TIIDCache& Table) {
        Lists.clear();
        New = Changing = nullptr;
        for (auto& [Reference, Entry] : Table) {
            Entry.WaitPlace = {};
            Place(Entry);
        }
        Stale = false;
    }
    static void Collect(TIIDCacheItem* Head, std::vector<TIIDCacheItem*>& Out) {
        for (; Head != nullptr; Head = Head->WaitPlace.Next)
            Out.push_back(Head);
    }
    void Collect(const TKey& Key, std::vector<TIIDCacheItem*>& Out) const {
        auto Found = Lists.find(Key);
        if (Found != Lists.end())
            Collect(Found->second, Out);
    }
};

TItemRegister::TItemRegister(IDataJobQueue* Queue, uint32_t Workers)
    : FIndex(std::make_unique<TValueIndex>(FIDPCache)), FWaiting(std::make_unique<TWaitIndex>()), FQueue(Queue) {
    if (Workers == 0)
        Workers = std::max(1u, std::thread::hardware_concurrency());
    FWorkers = std::min(Workers, 32u);
    if (FQueue == nullptr)
        VAQLog(kLogDebug, u"Validate: multithreading not available!");
}

TItemRegister::~TItemRegister() = default;

void TItemRegister::CallHandler(IItemIDProvider* Provider, int32_t Event) {
    if (!FHasHandler.load(std::memory_order_acquire))
        return;
    TItemRegisterChangeHandler Handler;
    {
        std::lock_guard<std::mutex> Guard(FHandlerLock);
        Handler = FHandler;
    }
    if (Handler)
        Handler.Func(Handler.Context, this, Provider, Event);
}

void TItemRegister::RegisterObjectProvider(const unsigned& SchemaID, IItemIDProvider* Provider) {
    // The cache entry comes first: once a lookup can find the provider, links to it are two-way.
    UpdateIDPCacheLock(Provider, icoRegisterProvider);
    // Read before the locks: the provider may report to this register while it answers.
    const TValueIndex::TKeys Keys = TValueIndex::Read(Provider);
    bool Added = false;
    {
        Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 1, "TItemRegister::RegisterObjectProvider");
        TProvSchemaState& State = FSchemes[SchemaID];
        if (!State.Providers.Contains(Provider)) {
            // Drawn under the scheme lock, so each new sequence is the scheme's highest: the entry
            // goes to the end without a search.
            const uint64_t Sequence = FNextSequence.fetch_add(1);
            State.Providers.Append(Sequence, Provider);
            try {
                Vaqutil_ns::TBAutoLock IndexGuard(&FIndexLock, 1, "TItemRegister::RegisterObjectProvider");
                TIDPCache::TRecordsGuard Records(FIDPCache);
                FIndex->Add(SchemaID, Sequence, Provider, Keys);
            } catch (...) {
                State.Providers.Remove(Provider);
                throw;
            }
            Added = true;
        }
    }
    // A change between the reading and the entry went unheard: read again, and move the entry when
    // the id moved meanwhile.
    if (Added && !(TValueIndex::Read(Provider) == Keys))
        Reindex(Provider);
    CallHandler(Provider, ireRegistered);
    if (LogLevelAtLeast(5)) {
        const TObjectIDSchema* Schema = Provider->GetSchema();
        VAQLog(kLogProvider, u"ItemProviderID REG (%p) of Schema %s", Provider,
               Schema != nullptr && Schema->Name != nullptr ? Schema->Name : u"");
    }
}

void TItemRegister::UnregisterObjectProvider(const unsigned& SchemaID, IItemIDProvider* Provider) {
    // Out of the scheme first, so no lookup can link a reference to the provider once its cache
    // entry is gone; a running rebuild is waited for here.
    {
        Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 1, "TItemRegister::UnregisterObjectProvider");
        auto Found = FSchemes.find(SchemaID);
        if (Found != FSchemes.end() && Found->second.Providers.Contains(Provider)) {
            TProvSchemaState& State = Found->second;
            CallHandler(Provider, ireRemoving);
            if (LogLevelAtLeast(5)) {
                const TObjectIDSchema* Schema = Provider->GetSchema();
                VAQLog(kLogProvider, u"ItemProviderID UNREG (%p) of Schema %s", Provider,
                       Schema != nullptr && Schema->Name != nullptr ? Schema->Name : u"");
            }
            State.Providers.Remove(Provider);
            {
                Vaqutil_ns::TBAutoLock IndexGuard(&FIndexLock, 1, "TItemRegister::UnregisterObjectProvider");
                TIDPCache::TRecordsGuard Records(FIDPCache);
                FIndex->Remove(SchemaID, Provider);
            }
            CallHandler(Provider, ireRemoved);
        }
    }
    UpdateIDPCacheLock(Provider, icoUnregisterProvider);
}

bool TItemRegister::MayWriteIndex() const noexcept {
    return GRefreshing != this && !ItemRegisterDetail::PassLocks().Holds(&FIndexLock);
}

void TItemRegister::ProviderIDChanged(IItemIDProvider* Provider) {
    if (GRefreshing == this)
        return; // the refresh on this thread is reading the providers anyway
    if (Provider == nullptr || !MayWriteIndex()) {
        // Unnamed, or a rebuild holds the index: every provider is read again before the next lookup.
        FIndexStale.store(true, std::memory_order_release);
        return;
    }
    Reindex(Provider);
}

void TItemRegister::Reindex(IItemIDProvider* Provider) {
    // Whoever writes reads again afterwards, so a writer with an older reading cannot have the
    // last word.
    for (int Try = 0; Try < 4; ++Try) {
        const TValueIndex::TKeys Keys = TValueIndex::Read(Provider);
        {
            Vaqutil_ns::TBAutoLock Guard(&FIndexLock, 1, "TItemRegister::ProviderIDChanged");
            TIDPCache::TRecordsGuard Records(FIDPCache);
            if (FIndex->Move(Provider, Keys) != TValueIndex::TMove::Moved)
                return;
            FIndexWrites.fetch_add(1, std::memory_order_acq_rel);
        }
        if (TValueIndex::Read(Provider) == Keys)
            return;
    }
    FIndexStale.store(true, std::memory_order_release); // the id keeps moving: read it again later
}

void TItemRegister::RefreshIndex(bool Always) {
    std::lock_guard<std::mutex> Once(FRefreshLock);
    if (!Always && !FIndexStale.load(std::memory_order_acquire))
        return; // another thread has just done it
    FIndexStale.store(false, std::memory_order_release);
    const uint64_t Writes = FIndexWrites.load(std::memory_order_acquire);
    // The providers are read without the index lock (they may report to this register while they
    // answer); the index then moves those whose values differ, in place, so a refresh of an index
    // that is nearly right allocates next to nothing.
    struct TReading {
        const ItemRegisterDetail::TSchemeProviders::TSlot* Slot;
        uint32_t SchemaID;
        TValueIndex::TKeys Keys;
    };
    std::vector<TReading> Readings;
    {
        struct TRefreshing {
            const TItemRegister* Previous;
            explicit TRefreshing(const TItemRegister* Register) : Previous(GRefreshing) { GRefreshing = Register; }
            ~TRefreshing() { GRefreshing = Previous; }
        } Refreshing(this);
        size_t Count = 0;
        for (const auto& Scheme : FSchemes)
            Count += Scheme.second.Providers.size();
        Readings.reserve(Count);
        for (const auto& [SchemaID, State] : FSchemes)
            for (const auto& Slot : State.Providers)
                Readings.push_back(TReading{&Slot, SchemaID, TValueIndex::Read(Slot.Provider)});
    }
    {
        Vaqutil_ns::TBAutoLock Guard(&FIndexLock, 1, "TItemRegister::RefreshIndex");
        TIDPCache::TRecordsGuard Records(FIDPCache);
        for (const TReading& Reading : Readings)
            FIndex->Refresh(Reading.SchemaID, Reading.Slot->Sequence, Reading.Slot->Provider, Reading.Keys);
        // A provider moved while it was being read: its move may be lost, so read again later.
        if (FIndexWrites.load(std::memory_order_acquire) != Writes)
            FIndexStale.store(true, std::memory_order_release);
    }
}

IItemIDProvider* TItemRegister::FindInScheme(uint32_t SchemaID, IItemIDRefBase* Reference, uint32_t Value, int& Code) {
    const bool MayRefresh = MayWriteIndex();
    for (int Round = 0;; ++Round) {
        if (MayRefresh && FIndexStale.load(std::memory_order_acquire))
            RefreshIndex(false);
        TValueIndex::TCandidates Candidates;
        {
            ItemRegisterDetail::TTableShared Guard(&FIndexLock, "TItemRegister::FindProviderID");
            FIndex->Collect(SchemaID, Value, Candidates);
        }
        IItemIDProvider* Result = nullptr;
        Code = 1;
        bool Moved = false;
        // Every match is looked at: a second one makes the answer "not unique" (the first stays
        // the answer) unless the first is busy validating its references, which then gives way.
        for (const auto& Entry : Candidates.Items()) {
            IItemIDProvider* Provider = Entry.Provider;
            if (!IsActive(Provider) && !IsValidating(Provider))
                continue;
            const bool Matches =
                (Provider->IsChanging() && Provider->GetPreviousID() == Value) || Provider->GetID() == Value;
            if (!Matches) {
                Moved = true; // its id changed without a word
                continue;
            }
            if (Reference != nullptr && !Provider->IDPathMatch(Reference))
                continue;
            if (Result == nullptr) {
                Result = Provider;
                Code = 2;
            } else if (IsValidating(Result)) {
                Result = Provider;
            } else {
                Code = 3;
            }
        }
        if (!Moved)
            return Result;
        // Others may have moved the same way, one of them to this value: read them all again.
        FIndexStale.store(true, std::memory_order_release);
        if (!MayRefresh || Round > 0)
            return Result;
    }
}

void TItemRegister::LogFind(int Code, IItemIDProvider* Result, IItemIDRefBase* Reference, uint32_t Value) {
    struct TNesting {
        TNesting() { ++GFindLogNesting; }
        ~TNesting() { --GFindLogNesting; }
    } Nesting;
    UnicodeString Text;
    if (GFindLogNesting > 1) {
        Text = u"(<sovl>)";
    } else if (Result == nullptr) {
        Text = u"(-)";
    } else {
        IRegisteredValue* Value = Reference != nullptr ? Reference->AsRegisteredValue() : nullptr;
        Text = Result->GetName(Value != nullptr ? Value->GetOwner() : nullptr);
    }
    VAQLog(kLogDebug, u"IDProvider %s %p %s for Value(%u)", kFindResultTexts[Code], Result, Text, Value);
}

IItemIDProvider* TItemRegister::FindProviderID(const TObjectIDSchema* Schema, IItemIDRefBase* Reference,
                                               const unsigned* Value) {
    if (Schema == nullptr || Value == nullptr)
        throw Platform::Exception(u"TItemRegister::FindProviderID: no scheme or no value to look for");
    int Code = 0;
    IItemIDProvider* Result = nullptr;
    {
        ItemRegisterDetail::TTableShared Guard(&FSchemaLock, "TItemRegister::FindProviderID");
        if (FSchemes.find(Schema->SchemaID) != FSchemes.end())
            Result = FindInScheme(Schema->SchemaID, Reference, *Value, Code);
    }
    if (LogLevelAtLeast(5))
        LogFind(Code, Result, Reference, *Value);
    return Result;
}

IItemIDProvider* TItemRegister::FindProviderIDByType(const UnicodeString& TypeName, const unsigned* Value) {
    const TBaseVAQDataTypeDef* Type = GetClassBroker()->FindClassByName(TypeName);
    const auto* Definition = dynamic_cast<const IVAQItemIDDef*>(Type);
    if (Definition == nullptr || Definition->GetSchema() == nullptr)
        return nullptr;
    return FindProviderID(Definition->GetSchema(), nullptr, Value);
}

TValueRegister* TItemRegister::GetValueRegister(const TObjectIDSchema* Schema) {
    if (Schema == nullptr)
        throw Platform::Exception(u"TItemRegister::GetValueRegister: no scheme");
    // Values are made on worker threads too (threaded reads), so the table has a lock of its own.
    std::lock_guard<std::mutex> Guard(FValueRegistersLock);
    auto& Slot = FValueRegisters[Schema->SchemaID];
    if (!Slot)
        Slot = std::make_unique<TValueRegister>();
    return Slot.get();
}

int TItemRegister::ListProviderIDTypes(TObjectsList* List, bool Unique) {
    if (List == nullptr)
        throw Platform::Exception(u"TItemRegister::ListProviderIDTypes: no list");
    Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 0, "TItemRegister::ListProviderIDTypes");
    std::set<uint32_t> Seen;
    for (const auto& [Name, Type] : GetClassBroker()->GetDataTypes()) {
        const auto* Definition = dynamic_cast<const IVAQItemIDDef*>(Type);
        const TObjectIDSchema* Schema = Definition != nullptr ? Definition->GetSchema() : nullptr;
        if (Schema == nullptr)
            continue;
        auto Found = FSchemes.find(Schema->SchemaID);
        if (Found == FSchemes.end())
            continue;
        if (Unique && !Seen.insert(Schema->SchemaID).second)
            continue;
        List->push_back(TListObject(Definition, 0, Name, static_cast<uint32_t>(Found->second.Providers.size())));
    }
    return 0;
}

unsigned TItemRegister::ListProviderIDs(const TObjectIDSchema* Schema, TObjectsList* List) {
    if (Schema == nullptr || List == nullptr)
        throw Platform::Exception(u"TItemRegister::ListProviderIDs: no scheme or no list");
    Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 0, "TItemRegister::ListProviderIDs");
    auto Found = FSchemes.find(Schema->SchemaID);
    if (Found == FSchemes.end())
        return 0;
    const size_t First = List->size();
    for (const auto& Item : Found->second.Providers) {
        IItemIDProvider* Provider = Item.Provider;
        if (IsActive(Provider))
            List->push_back(TListObject(Provider, Provider->GetID(), Provider->GetName(nullptr), 0));
    }
    // By id, the order of registration among equal ids.
    std::stable_sort(List->begin() + static_cast<std::ptrdiff_t>(First), List->end(), ListObject_Less_ID());
    return static_cast<unsigned>(Found->second.Providers.size());
}

// Filters one provider on a worker; its entry reaches the caller when the job is destroyed.
class TItemRegister::TIDPFilter {
public:
    TIDPFilter(std::atomic<int32_t>& Counter, IBlockObject* Context, IItemIDProvider* Provider,
               const IVAQItemIDDef* Definition, std::vector<std::optional<TListObject>>& Target, size_t Slot,
               Vaqutil_ns::TSRWLock& Lock)
        : FCounter(Counter),
          FContext(Context),
          FProvider(Provider),
          FDefinition(Definition),
          FTarget(Target),
          FSlot(Slot),
          FLock(Lock) {
        FCounter.fetch_add(1, std::memory_order_acq_rel);
    }
    ~TIDPFilter() {
        Vaqutil_ns::TBAutoLock Guard(&FLock, 1, "~TIDPFilter::TIDPFilter");
        if (!FList.empty())
            FTarget[FSlot].emplace(std::move(FList[0]));
        FCounter.fetch_sub(1, std::memory_order_acq_rel);
    }
    TIDPFilter(const TIDPFilter&) = delete;
    TIDPFilter& operator=(const TIDPFilter&) = delete;

    void DoTheWork() {
        if (!IsActive(FProvider))
            return;
        if (FDefinition->GetFilter()->Accept(FContext, FProvider, FDefinition->GetSchema(), nullptr))
            FList.push_back(TListObject(FProvider, FProvider->GetID(), FProvider->GetName(FContext), 0));
    }
    static const char* GetName() { return "TCacheUpdate"; }

private:
    std::atomic<int32_t>& FCounter;
    IBlockObject* FContext;
    IItemIDProvider* FProvider;
    const IVAQItemIDDef* FDefinition;
    std::vector<std::optional<TListObject>>& FTarget;
    size_t FSlot;
    Vaqutil_ns::TSRWLock& FLock;
    TObjectsList FList;
};

void TItemRegister::FilterObjectProviderIDs(IBlockObject* Context, const IVAQItemIDDef* Definition,
                                            TObjectsList* List) {
    if (Definition == nullptr || List == nullptr || Definition->GetSchema() == nullptr)
        throw Platform::Exception(u"TItemRegister::FilterObjectProviderIDs: no data type, scheme or list");
    const TObjectIDSchema* Schema = Definition->GetSchema();
    const TObjectIDFilter* Filter = Definition->GetFilter();
    if (Filter == nullptr)
        throw Platform::Exception(u"TItemRegister::FilterObjectProviderIDs: the data type has no filter");
    {
        Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 0, "TItemRegister::FilterObjectProviderIDs");
        auto Found = FSchemes.find(Schema->SchemaID);
        if (Found != FSchemes.end()) {
            const auto& Providers = Found->second.Providers;
            const UnicodeString ProfName = Platform::Format(
                u"%s - %s", u"TItemRegister::FilterObjectProviderIDs",
                Platform::Format(u"Schema(%s) - Items(%d)", Schema->Name != nullptr ? Schema->Name : u"",
                                 static_cast<int>(Providers.size())));
            Vaqinfo_ns::TFunctionProf Prof(ProfName.c_str());
            if (Providers.size() < kParallelFilterFrom) {
                for (const auto& Item : Providers) {
                    IItemIDProvider* Provider = Item.Provider;
                    if (Filter->Accept(Context, Provider, Schema, nullptr))
                        List->push_back(TListObject(Provider, Provider->GetID(), Provider->GetName(Context), 0));
                }
            } else {
                // One slot per provider in scheme order, so both paths hand the sort the same list.
                std::vector<std::optional<TListObject>> Slots(Providers.size());
                Vaqutil_ns::TSRWLock SlotLock;
                std::atomic<int32_t> Counter{0};
                {
                    TDataJobBundle Jobs(FQueue, &Counter);
                    size_t Slot = 0;
                    for (const auto& Item : Providers) {
                        auto Job = std::make_shared<TIDPFilter>(Counter, Context, Item.Provider, Definition, Slots,
                                                                Slot++, SlotLock);
                        if (!Jobs.Push([Job] { Job->DoTheWork(); })) {
                            Job->DoTheWork();
                        }
                    }
                }
                Vaqutil_ns::TBAutoLock Guard(&SlotLock, 1, "TItemRegister::FilterObjectProviderIDs");
                for (auto& Entry : Slots)
                    if (Entry)
                        List->push_back(std::move(*Entry));
            }
        }
    }
    if (List->size() >= 2) {
        const IObjectIDSort* Sort = Definition->GetData();
        TObjectIDSortPred Pred{Sort != nullptr ? Sort : &DefaultSort(), Context};
        std::stable_sort(List->begin(), List->end(), Pred);
    }
}

void TItemRegister::SetOnChange(const TItemRegisterChangeHandler& Handler) {
    TItemRegisterChangeHandler Old;
    {
        std::lock_guard<std::mutex> Guard(FHandlerLock);
        if (Handler == FHandler)
            return;
        Old = FHandler;
    }
    if (Old)
        Old.Func(Old.Context, this, nullptr, ireReplaced);
    {
        std::lock_guard<std::mutex> Guard(FHandlerLock);
        FHandler = Handler;
        FHasHandler.store(static_cast<bool>(Handler), std::memory_order_release);
    }
    if (Handler)
        Handler.Func(Handler.Context, this, nullptr, ireInstalled);
}

void TItemRegister::NotifyProviderChanged(IItemIDProvider* Provider) {
    // A provider that becomes active takes up the references set to its id before it came; while
    // the checks are suspended, the rebuild at their end links them.
    if (Provider != nullptr && !IsNoIDCheck() && IsActive(Provider))
        LinkWaitingReferences(Provider);
    CallHandler(Provider, ireChanged);
}

void TItemRegister::LinkWaitingReferences(IItemIDProvider* Provider) {
    const TObjectIDSchema* Schema = Provider->GetSchema();
    if (Schema == nullptr)
        return;
    const uint32_t ID = Provider->GetID();
    // Shared for the whole pass, as for a single resolving step.
    ItemRegisterDetail::TTableShared Guard(&FIIDLock, "TItemRegister::LinkWaitingReferences");
    std::vector<TIIDCacheItem*> Candidates;
    size_t NewFrom = 0, NewTo = 0;
    {
        std::lock_guard<std::mutex> Lock(FWaitLock);
        if (FWaiting->Stale)
            FWaiting->Refile(FIIDCache);
        FWaiting->Collect({Schema, ID, false}, Candidates);
        FWaiting->Collect({Schema, 0, true}, Candidates);
        FWaiting->Collect(FWaiting->Changing, Candidates);
        NewFrom = Candidates.size();
        TWaitIndex::Collect(FWaiting->New, Candidates);
        NewTo = Candidates.size();
    }
    // The new ones are made by now (or still being made on another thread, which leaves them new): filed once
    // they have been looked at.
    const std::vector<TIIDCacheItem*> Made(Candidates.begin() + static_cast<std::ptrdiff_t>(NewFrom),
                                           Candidates.begin() + static_cast<std::ptrdiff_t>(NewTo));
    // In the table's order, as a walk of the whole table takes them.
    std::sort(Candidates.begin(), Candidates.end(), [](const TIIDCacheItem* A, const TIIDCacheItem* B) {
        return std::less<IItemIDRefBase*>()(A->GetKey(), B->GetKey());
    });
    for (TIIDCacheItem* Candidate : Candidates) {
        TIIDCacheItem& Entry = *Candidate;
        IItemIDRefBase* Reference = Entry.GetKey();
        const IVAQItemIDDef* Definition = Reference->GetItemIDDef();
        if (Definition == nullptr || Definition->GetSchema() != Schema)
            continue;
        if (dynamic_cast<IItemID*>(Reference) != nullptr) {
            if (Reference->GetValue() != ID || Entry.GetSingleRef() != nullptr)
                continue;
        } else if (dynamic_cast<IItemIDBits*>(Reference) == nullptr) {
            continue;
        } else {
            const std::vector<IItemIDProvider*> Linked = Entry.GetAllRefs();
            if (std::find(Linked.begin(), Linked.end(), Provider) != Linked.end())
                continue;
        }
        ResolveEntry(Entry);
    }
    if (Made.empty())
        return;
    std::lock_guard<std::mutex> Lock(FWaitLock);
    if (FWaiting->Stale)
        return;
    for (TIIDCacheItem* Entry : Made)
        if (Entry->WaitPlace.Head == &FWaiting->New)
            FWaiting->Place(*Entry);
}

void TItemRegister::UpdateWaiting(TIIDCacheItem& Entry, TWaitStep Step) {
    std::lock_guard<std::mutex> Lock(FWaitLock);
    TWaitIndex& Waiting = *FWaiting;
    if (Waiting.Stale)
        return;
    // No provider takes references up while the checks are suspended; the rebuild at their end links them.
    if (IsNoIDCheck()) {
        Waiting.Stale = true;
        return;
    }
    switch (Step) {
    case TWaitStep::Registered:
        TWaitIndex::LinkTo(Waiting.New, Entry);
        break;
    case TWaitStep::Unregistered:
        TWaitIndex::Unlink(Entry);
        break;
    case TWaitStep::Changing:
        TWaitIndex::LinkTo(Waiting.Changing, Entry);
        break;
    case TWaitStep::Changed:
        Waiting.Place(Entry);
        break;
    }
}

void TItemRegister::BeginEditSchema(unsigned SchemaID) {
    Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 0, "TItemRegister::BeginEditSchema");
    auto Found = FSchemes.find(SchemaID);
    if (Found != FSchemes.end())
        Found->second.EditMark.store(1);
}

void TItemRegister::EndEditSchema(unsigned SchemaID) {
    Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 0, "TItemRegister::EndEditSchema");
    auto Found = FSchemes.find(SchemaID);
    if (Found != FSchemes.end())
        Found->second.EditMark.store(0);
}

// ---- cache operations of the register ----

void TItemRegister::UpdateIDPCacheLock(IItemIDProvider* Provider, int Operation) {
    if (Operation == icoRegisterProvider) {
        {
            Vaqutil_ns::TBAutoLock Guard(&FIDPLock, 1, "TItemRegister::UpdateIDPCacheLock");
            FIDPCache.TryEmplace(Provider, FNextSequence.fetch_add(1));
        }
        if (LogLevelAtLeast(6))
            VAQLog(kLogDebugHeavy, u"IDPCache register IDP(%p, %s)", Provider, Provider->GetName(nullptr));
    } else if (Operation == icoUnregisterProvider) {
        TIDPCache::THandle Node;
        bool Removed = false;
        {
            Vaqutil_ns::TBAutoLock Guard(&FIDPLock, 1, "TItemRegister::UpdateIDPCacheLock");
            Removed = FIDPCache.Extract(Provider, Node);
        }
        // Taken out of the table first, so no lock of this table is held while the references'
        // entries are reached.
        if (!Node.empty())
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
            auto [Made, Added] =
                FIIDCache.try_emplace(Reference, Reference, FNextSequence.fetch_add(1), &FIDPCache, &FIDPLock);
            if (Added)
                UpdateWaiting(Made->second, TWaitStep::Registered);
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
            if (!Node.empty())
                UpdateWaiting(Node.mapped(), TWaitStep::Unregistered);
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
        if (Found == FIIDCache.end())
            break;
        RunStep(Found->second, Operation);
        UpdateWaiting(Found->second, Operation == icoResetReference ? TWaitStep::Changing : TWaitStep::Changed);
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
        // The caller of the rebuild holds the five table locks shared until every job is done.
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
    {
        std::lock_guard<std::mutex> Lock(FWaitLock);
        FWaiting->Stale = true;
    }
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
        Vaqutil_ns::TBAutoLock ProvidersGuard(FIDPCache.GetLock(), 0, "TItemRegister::SetNoIDCheck");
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
        if (TIDPCacheItem* Found = FIDPCache.Find(Provider))
            Found->GetRefs(Out);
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
    TIDPCacheItem* Found = FIDPCache.Find(Provider);
    return Found != nullptr ? Found->GetAllRefs() : std::vector<IItemIDRefBase*>();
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
