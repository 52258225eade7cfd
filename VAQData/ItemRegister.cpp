// TItemRegister: schemes and their providers, lookup by value, listings, filtering on the job queue, change events.
#include "VAQData/ItemRegister.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/IDScheme.h"
#include "VAQData/ItemIDIntf.h"
#include "VAQData/ObjectList.h"
#include "VAQData/VAQClassBroker.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <thread>

namespace Bo_ns {

namespace {

constexpr uint32_t kLogDebug = 0x2005;
constexpr uint32_t kLogProvider = 0x20000005;
constexpr uint32_t kParallelFilterFrom = 16;

bool LogLevelAtLeast(uint32_t Level) { return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= Level; }

const char16_t* const kFindResultTexts[] = {u"No Schema registered", u"No provider Found in Schema", u"SUccess",
                                           u"Result  not unique"};

// Raised while a lookup's log line is built, so a line built inside another shows no provider text.
thread_local int GFindLogNesting = 0;

bool IsActive(IItemIDProvider* Provider) { return Provider->GetStateFlags().test(ipsRegistered); }
bool IsValidating(IItemIDProvider* Provider) { return Provider->GetStateFlags().test(ipsValidating); }

const TObjectIDSortBase& DefaultSort() {
    static const TObjectIDSortBase Sort;
    return Sort;
}

} // namespace

// Providers by value, per scheme, each bucket in registration order. Lives while a rebuild runs.
struct TItemRegister::TPassIndex {
    using TBucket = std::vector<std::pair<uint64_t, IItemIDProvider*>>;
    std::unordered_map<uint32_t, std::unordered_map<uint32_t, TBucket>> Schemes;

    void Add(uint32_t SchemaID, uint64_t Sequence, IItemIDProvider* Provider) {
        auto& Values = Schemes[SchemaID];
        const uint32_t ID = Provider->GetID();
        Values[ID].emplace_back(Sequence, Provider);
        if (Provider->IsChanging()) {
            const uint32_t Previous = Provider->GetPreviousID();
            if (Previous != ID)
                Values[Previous].emplace_back(Sequence, Provider);
        }
    }
    void Remove(uint32_t SchemaID, IItemIDProvider* Provider) {
        auto Found = Schemes.find(SchemaID);
        if (Found == Schemes.end())
            return;
        for (auto& Bucket : Found->second)
            std::erase_if(Bucket.second, [Provider](const auto& Item) { return Item.second == Provider; });
    }
};

TItemRegister::TItemRegister(IDataJobQueue* Queue, uint32_t Workers) : FQueue(Queue) {
    if (Workers == 0)
        Workers = std::max(1u, std::thread::hardware_concurrency());
    FWorkers = std::min(Workers, 32u);
    if (FQueue == nullptr)
        VAQLog(kLogDebug, u"Validate: multithreading not available!");
}

TItemRegister::~TItemRegister() = default;

void TItemRegister::CallHandler(IItemIDProvider* Provider, int32_t Event) {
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
    {
        Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 1, "TItemRegister::RegisterObjectProvider");
        TProvSchemaState& State = FSchemes[SchemaID];
        const uint64_t Sequence = FNextSequence.fetch_add(1);
        if (State.Index.emplace(Provider, Sequence).second) {
            State.Providers.emplace(Sequence, Provider);
            if (FPassIndex)
                FPassIndex->Add(SchemaID, Sequence, Provider);
        }
    }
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
        auto Member = Found != FSchemes.end() ? Found->second.Index.find(Provider)
                                              : std::unordered_map<IItemIDProvider*, uint64_t>::iterator();
        if (Found != FSchemes.end() && Member != Found->second.Index.end()) {
            TProvSchemaState& State = Found->second;
            CallHandler(Provider, ireRemoving);
            if (LogLevelAtLeast(5)) {
                const TObjectIDSchema* Schema = Provider->GetSchema();
                VAQLog(kLogProvider, u"ItemProviderID UNREG (%p) of Schema %s", Provider,
                       Schema != nullptr && Schema->Name != nullptr ? Schema->Name : u"");
            }
            State.Providers.erase(Member->second);
            State.Index.erase(Member);
            if (FPassIndex)
                FPassIndex->Remove(SchemaID, Provider);
            CallHandler(Provider, ireRemoved);
        }
    }
    UpdateIDPCacheLock(Provider, icoUnregisterProvider);
}

IItemIDProvider* TItemRegister::FindInScheme(uint32_t SchemaID, const TProvSchemaState& State,
                                             IItemIDRefBase* Reference, uint32_t Value, int& Code) {
    IItemIDProvider* Result = nullptr;
    Code = 1;
    // Every match is looked at: a second one makes the answer "not unique" (the first stays the
    // answer) unless the first is busy validating its references, which then gives way.
    auto Consider = [&](IItemIDProvider* Provider) {
        if (!IsActive(Provider) && !IsValidating(Provider))
            return;
        const bool Matches =
            (Provider->IsChanging() && Provider->GetPreviousID() == Value) || Provider->GetID() == Value;
        if (!Matches || (Reference != nullptr && !Provider->IDPathMatch(Reference)))
            return;
        if (Result == nullptr) {
            Result = Provider;
            Code = 2;
        } else if (IsValidating(Result)) {
            Result = Provider;
        } else {
            Code = 3;
        }
    };
    if (FPassIndex) {
        auto Scheme = FPassIndex->Schemes.find(SchemaID);
        if (Scheme != FPassIndex->Schemes.end()) {
            auto Bucket = Scheme->second.find(Value);
            if (Bucket != Scheme->second.end())
                for (const auto& Item : Bucket->second)
                    Consider(Item.second);
        }
        return Result;
    }
    for (const auto& Item : State.Providers)
        Consider(Item.second);
    return Result;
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
        auto Found = FSchemes.find(Schema->SchemaID);
        if (Found != FSchemes.end())
            Result = FindInScheme(Schema->SchemaID, Found->second, Reference, *Value, Code);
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
        IItemIDProvider* Provider = Item.second;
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
        : FCounter(Counter), FContext(Context), FProvider(Provider), FDefinition(Definition), FTarget(Target),
          FSlot(Slot), FLock(Lock) {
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
                    IItemIDProvider* Provider = Item.second;
                    if (Filter->Accept(Context, Provider, Schema, nullptr))
                        List->push_back(TListObject(Provider, Provider->GetID(), Provider->GetName(Context), 0));
                }
            } else {
                // One slot per provider in scheme order, so both paths hand the sort the same list.
                std::vector<std::optional<TListObject>> Slots(Providers.size());
                Vaqutil_ns::TSRWLock SlotLock;
                std::atomic<int32_t> Counter{0};
                {
                    const uint32_t Bundle = FQueue != nullptr ? FQueue->NewBundle() : 0;
                    struct TWait {
                        IDataJobQueue* Queue;
                        uint32_t Bundle;
                        std::atomic<int32_t>* Counter;
                        ~TWait() {
                            if (Queue != nullptr)
                                Queue->WaitForBundle(Bundle, Counter);
                        }
                    } Wait{FQueue, Bundle, &Counter};
                    size_t Slot = 0;
                    for (const auto& Item : Providers) {
                        auto Job = std::make_shared<TIDPFilter>(Counter, Context, Item.second, Definition, Slots,
                                                                Slot++, SlotLock);
                        if (FQueue == nullptr || !FQueue->Push(Bundle, [Job] { Job->DoTheWork(); })) {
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
    }
    if (Handler)
        Handler.Func(Handler.Context, this, nullptr, ireInstalled);
}

void TItemRegister::NotifyProviderChanged(IItemIDProvider* Provider) { CallHandler(Provider, ireChanged); }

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

void TItemRegister::BuildPassIndex() {
    auto Index = std::make_unique<TPassIndex>();
    Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 1, "TItemRegister::SetNoIDCheck");
    for (const auto& [SchemaID, State] : FSchemes)
        for (const auto& [Sequence, Provider] : State.Providers)
            Index->Add(SchemaID, Sequence, Provider);
    FPassIndex = std::move(Index);
}

void TItemRegister::DropPassIndex() {
    std::unique_ptr<TPassIndex> Index;
    Vaqutil_ns::TBAutoLock Guard(&FSchemaLock, 1, "TItemRegister::SetNoIDCheck");
    Index = std::move(FPassIndex);
}

} // namespace Bo_ns
