// Item-id providers: construction, id allocation, id changes with their references, release, renumbering, id-path
// matching and texts.
#include "VAQData/Identifiers/ItemIDProvider.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <random>
#include <tuple>

namespace Bo_ns {

namespace {

constexpr uint32_t LogDebugHeavy = ItemIDLogCategory | Vaqinfo_ns::VAQ_LVL_DEBUGHEAVY;
constexpr uint32_t LogDebug = ItemIDLogCategory | Vaqinfo_ns::VAQ_LVL_DEBUG;
constexpr uint32_t LogError = ItemIDLogCategory | Vaqinfo_ns::VAQ_LVL_ERROR;
constexpr uint32_t LogCommon = ItemIDLogCategory | Vaqinfo_ns::VAQ_LVL_COMMON;

bool Wanted(uint32_t Code) {
    return Vaqinfo_ns::CodePasses(Code, Vaqinfo_ns::InfoFormatter().GetMessageFilter());
}

template <class T>
T* PointerParam(const TVAQVarParam& Params, unsigned Index) {
    const TVAQPropertyData& Param = Params.Get(Index);
    return Param.GetKind() == pdkPointer ? static_cast<T*>(Param.AsPointer()) : nullptr;
}

const TObjectIDSchema* SchemaParam(const TVAQClassInfo* Info) {
    const TObjectIDSchema* Schema =
        Info != nullptr ? PointerParam<const TObjectIDSchema>(Info->GetParams(), ippSchema) : nullptr;
    if (Schema == nullptr)
        throw Platform::Exception(u"TItemIDProvider: the class info names no id scheme");
    return Schema;
}

// Scheme, id space and register from the class parameters; the scheme first, which throws when the
// class info is missing.
TItemIDProviderPlace PlaceParam(const TVAQClassInfo* Info) {
    const TObjectIDSchema* Schema = SchemaParam(Info);
    return {Schema, PointerParam<IIDSpace>(Info->GetParams(), ippIDSpace),
            PointerParam<IItemRegister>(Info->GetParams(), ippItemRegister)};
}

const TObjectIDSchema* CheckSchema(const TObjectIDSchema* Schema) {
    if (Schema == nullptr)
        throw Platform::Exception(u"TItemIDProvider: a provider needs an id scheme");
    return Schema;
}

std::mt19937& RandomEngine() {
    thread_local std::mt19937 Engine{std::random_device{}()};
    return Engine;
}

// The references listed in a register, in a fixed order (by number, then by kind) so that the
// order of the changes does not depend on addresses.
std::vector<IRegisteredValue*> Sorted(TValueRegister& Listed) {
    std::vector<IRegisteredValue*> Values(Listed.begin(), Listed.end());
    auto Number = [](IRegisteredValue* Value) {
        auto* Ref = dynamic_cast<IItemIDRefBase*>(Value);
        return Ref != nullptr ? Ref->GetValue() : 0u;
    };
    std::stable_sort(Values.begin(), Values.end(),
                     [&](IRegisteredValue* A, IRegisteredValue* B) { return Number(A) < Number(B); });
    return Values;
}

// The shared records of providers, by scheme, id space and register, with their number of users.
// Made on first use and never freed, so providers that outlive the static objects still find it.
struct TPlaces {
    using TKey = std::tuple<const TObjectIDSchema*, IIDSpace*, IItemRegister*>;
    struct TEntry {
        TItemIDProviderPlace Place;
        size_t Users;
    };
    std::mutex Lock;
    std::map<TKey, TEntry> Entries;
};

TPlaces& Places() {
    static auto* Table = new TPlaces();
    return *Table;
}

// How far a block object's IBlockObject part lies from its start: the same for every block
// object, noted when a provider starts to watch its owner.
std::atomic<std::ptrdiff_t> OwnerPartOffset{0};

} // namespace

// ---- the shared record of scheme, id space and register

TItemIDProviderPlace::TRef::TRef(const TItemIDProviderPlace& Place) {
    TPlaces& Table = Places();
    std::lock_guard<std::mutex> Guard(Table.Lock);
    const TPlaces::TKey Key(Place.Schema, Place.IDSpace, Place.Register);
    TPlaces::TEntry& Entry = Table.Entries.try_emplace(Key, TPlaces::TEntry{Place, 0}).first->second;
    ++Entry.Users;
    FPlace = &Entry.Place;
}

TItemIDProviderPlace::TRef::~TRef() {
    TPlaces& Table = Places();
    std::lock_guard<std::mutex> Guard(Table.Lock);
    auto It = Table.Entries.find(TPlaces::TKey(FPlace->Schema, FPlace->IDSpace, FPlace->Register));
    if (It != Table.Entries.end() && --It->second.Users == 0)
        Table.Entries.erase(It);
}

// ---- construction

TItemIDProvider::TItemIDProvider(IBlockObject* Owner, IItemIDProvider* Parent, IItemRegister* ItemRegister,
                                 const TObjectIDSchema* Schema, IIDSpace* IDSpace, bool OwnerReports)
    : IVAQClass(&ClassID_TItemIDProvider),
      THexNum<unsigned int>(0),
      FPlace({CheckSchema(Schema), IDSpace, ItemRegister}),
      FOwner(Owner),
      FParent(Parent),
      FKind(ipkBlockID) {
    LogConstructed();
    FReportedID.store(ReadID(), std::memory_order_release);
    if (!OwnerReports)
        WatchOwner();
    if (IItemRegister* Register = FPlace->Register)
        Register->RegisterObjectProvider(FPlace->Schema->SchemaID, this);
}

TItemIDProvider::TItemIDProvider(uint32_t Number, IItemRegister* ItemRegister, const TObjectIDSchema* Schema)
    : IVAQClass(&ClassID_TItemIDProvider),
      THexNum<unsigned int>(Number),
      FPlace({CheckSchema(Schema), nullptr, ItemRegister}),
      FOwner(nullptr),
      FParent(nullptr),
      FKind(ipkNumber) {
    LogConstructed();
    FReportedID.store(ReadID(), std::memory_order_release);
    WatchOwner();
    if (IItemRegister* Register = FPlace->Register)
        Register->RegisterObjectProvider(FPlace->Schema->SchemaID, this);
    Register();
}

TItemIDProvider::TItemIDProvider(IBlockObject* Owner, TVAQClassInfo* ClassInfo)
    : IVAQClass(ClassInfo),
      THexNum<unsigned int>(0),
      FPlace(PlaceParam(ClassInfo)),
      FOwner(Owner),
      FParent(PointerParam<IItemIDProvider>(ClassInfo->GetParams(), ippParent)),
      FKind(ClassInfo->GetParams().Get(ippKind).AsInt32()) {
    const TVAQVarParam& Params = GetClassInfo()->GetParams();
    const unsigned Count = Params.Count() < ippObjects ? 0u : Params.Get(ippObjectCount).AsUInt8();
    if (Count > 0) {
        FObjects = std::make_unique<std::vector<IVAQClass*>>();
        for (unsigned i = 0; i < Count; ++i)
            FObjects->push_back(Params.Get(ippObjects + i).AsObject());
    }
    if (FKind == ipkComposed) {
        const uint32_t Low = Params.Get(ippObjects).GetValue<uint32_t>(0);
        const uint32_t High = Count > 1 ? Params.Get(ippObjects + 1).GetValue<uint32_t>(0) : 0;
        SetIDEx((High << 16) | Low, false);
    }
    LogConstructed();
    FReportedID.store(ReadID(), std::memory_order_release);
    WatchOwner();
    if (IItemRegister* Register = FPlace->Register)
        Register->RegisterObjectProvider(FPlace->Schema->SchemaID, this);
    Register();
}

TItemIDProvider::~TItemIDProvider() {
    if (const TBlockObject* Block = Watched())
        TBlockObject::ClearIDWatcher(Block, this);
    if (IItemRegister* Register = FPlace->Register)
        Register->UnregisterObjectProvider(FPlace->Schema->SchemaID, this);
    VAQLog(LogDebugHeavy, u"TItemIDProvider (%p) destroyed", static_cast<IItemIDProvider*>(this));
}

const std::vector<IVAQClass*>& TItemIDProvider::GetObjects() const noexcept {
    static const std::vector<IVAQClass*> None;
    return FObjects != nullptr ? *FObjects : None;
}

void TItemIDProvider::WatchOwner() {
    if (FKind != ipkBlockID)
        return;
    // Asked once for every provider made, so through the remembered cast of the owner's type.
    auto* Block = MemoCast<TBlockObject>(FOwner);
    // Watched() finds the block object again from the owner's address, which needs the owner to be
    // the block object's own IBlockObject part (it is unless a class has two such parts).
    if (Block == nullptr || static_cast<IBlockObject*>(Block) != FOwner)
        return;
    OwnerPartOffset.store(reinterpret_cast<const char*>(FOwner) - reinterpret_cast<const char*>(Block),
                          std::memory_order_relaxed);
    Block->SetIDWatcher(this);
    SetState(WatchingBit, true);
}

const TBlockObject* TItemIDProvider::Watched() const noexcept {
    if (!TestState(WatchingBit))
        return nullptr;
    return reinterpret_cast<const TBlockObject*>(reinterpret_cast<const char*>(FOwner) -
                                                 OwnerPartOffset.load(std::memory_order_relaxed));
}

void TItemIDProvider::BlockIDChanged(IBlockObject*, uint32_t, uint32_t NewID) {
    FReportedID.store(NewID, std::memory_order_release);
    ReportID(true);
}

void TItemIDProvider::LogConstructed() {
    VAQLog(LogDebugHeavy, u"TItemIDProvider (%p) constructed", static_cast<IItemIDProvider*>(this));
    if (FPlace->Schema->AllocMode == iamRandom)
        RandomEngine();
}

IVAQClass* TItemIDProvider::Create(IBlockObject* Owner, TVAQClassInfo*& ClassInfo) {
    return new TItemIDProvider(Owner, ClassInfo);
}

// ---- state

void TItemIDProvider::SetState(int32_t Bit, bool On) noexcept {
    if (On)
        FStates.fetch_or(1u << Bit, std::memory_order_acq_rel);
    else
        FStates.fetch_and(~(1u << Bit), std::memory_order_acq_rel);
}

TItemIDProviderStates TItemIDProvider::GetStateFlags() const {
    return TItemIDProviderStates(FStates.load(std::memory_order_acquire) & ~(1u << WatchingBit));
}

void TItemIDProvider::BeginChange() {
    FPreviousID.store(GetID(), std::memory_order_release);
    SetState(ipsChanging, true);
}

void TItemIDProvider::EndChange() {
    SetState(ipsChanging, false);
    FPreviousID.store(0, std::memory_order_release);
    ReportID(true); // no longer found under the previous id
}

// ---- id

uint32_t TItemIDProvider::ReadID() const {
    switch (FKind) {
    case ipkBlockID:
        return FOwner != nullptr ? FOwner->GetID() : 0;
    case ipkNumber:
    case ipkComposed:
        return FValue;
    default:
        return FPlace->Schema->DefaultID;
    }
}

uint32_t TItemIDProvider::GetID() const {
    const uint32_t ID = ReadID();
    uint32_t Reported = FReportedID.load(std::memory_order_acquire);
    // Changed behind this provider's back: the first reader that notices tells the register.
    if (ID != Reported && FReportedID.compare_exchange_strong(Reported, ID, std::memory_order_acq_rel))
        ReportID(false);
    return ID;
}

void TItemIDProvider::ReportID(bool Own) const {
    if (FPlace->Register == nullptr)
        return;
    FPlace->Register->ProviderIDChanged(const_cast<TItemIDProvider*>(this));
    // A change noticed outside this provider's own id change may have come with others (a
    // container renumbering its elements).
    if (!Own && !TestState(ipsChanging))
        FPlace->Register->ProviderIDChanged(nullptr);
}

void TItemIDProvider::StoreID(uint32_t ID) {
    if (FKind == ipkBlockID) {
        if (FOwner != nullptr)
            FOwner->SetID(ID, sidNotify);
    } else {
        FValue = ID;
    }
    FReportedID.store(ReadID(), std::memory_order_release);
    ReportID(true);
}

void TItemIDProvider::SetIDEx(uint32_t ID, bool ThroughSet) {
    if (ThroughSet) {
        SetID(ID);
    } else {
        FValue = ID;
        FReportedID.store(ReadID(), std::memory_order_release);
        ReportID(true);
    }
}

bool TItemIDProvider::SetValue(uint32_t Value) {
    if (Value == GetID())
        return false;
    SetID(Value);
    return true;
}

int32_t TItemIDProvider::GetSortKey() const {
    if (FSortKey != static_cast<int32_t>(UNDEFINED_NUMBER))
        return FSortKey;
    if (FOwner != nullptr)
        return FOwner->GetIndexInParent();
    return static_cast<int32_t>(GetID());
}

IVAQPropertyManager* TItemIDProvider::GetOwnerPropertyManager() const {
    return dynamic_cast<IVAQPropertyManager*>(FOwner);
}

void TItemIDProvider::MoveListed(TValueRegister& Listed, uint32_t OldID, uint32_t NewID) {
    for (IRegisteredValue* Value : Sorted(Listed)) {
        if (auto* Single = dynamic_cast<TItemID*>(Value)) {
            Single->SetValue(NewID, true);
        } else if (auto* Bits = dynamic_cast<TItemIDBits*>(Value)) {
            uint32_t From = 0;
            uint32_t To = 0;
            if (!Bits->BitOfID(OldID, From))
                continue;
            if (Bits->BitOfID(NewID, To))
                Bits->MoveBit(From, To);
            else
                Bits->ClearBit(From); // the new id has no bit in this set
        }
    }
}

void TItemIDProvider::SetID(uint32_t ID) {
    BeginChange();
    const uint32_t Previous = GetPreviousID();
    TValueRegister Listed;
    const bool Follow = TestState(ipsRegistered) && Previous != ID && Previous != FPlace->Schema->DefaultID;
    if (Follow)
        ListReferences(&Listed, nullptr);
    if (Wanted(LogDebug))
        VAQLog(LogDebug, u"ItemIDProvider '%s' ID Changed (%u->%u)", GetName(nullptr), Previous, ID);
    StoreID(ID);
    if (Follow)
        MoveListed(Listed, Previous, ID);
    EndChange();
}

void TItemIDProvider::ResetToSpecial() {
    SetState(ipsResetting, true);
    SetID(FPlace->Schema->SpecialID);
    SetState(ipsResetting, false);
}

void TItemIDProvider::ChangeID(uint32_t ID) {
    SetState(ipsIDChanging, true);
    SetID(ID);
    SetState(ipsIDChanging, false);
}

void TItemIDProvider::ForceID(uint32_t ID) {
    if (FKind == ipkComposed)
        return;
    BeginChange();
    StoreID(ID);
    VAQLog(LogCommon, u"ItemIDProvider '%s' ID forced to ID (%u->%u)", GetName(nullptr), GetID(), ID);
    EndChange();
}

uint32_t TItemIDProvider::ChooseRandomID(uint32_t Current) {
    const uint32_t Min = FPlace->Schema->MinID;
    const uint32_t Max = FPlace->Schema->MaxID;
    if (Max < Min)
        return Current;
    std::uniform_int_distribution<uint32_t> Draw(Min, Max);
    for (int Try = 0; Try < ItemIDRandomTries; ++Try) {
        const uint32_t ID = Draw(RandomEngine());
        if (FPlace->IDSpace == nullptr || !FPlace->IDSpace->HasID(ID))
            return ID;
    }
    // Most of the range is in use: the lowest free id, when there is one.
    const uint32_t Lowest = FPlace->IDSpace->GetLowestUniqueID(Min);
    if (Lowest >= Min && Lowest <= Max)
        return Lowest;
    VAQLog(LogError, u"ItemIDProvider '%s' no free ID in %u..%u, the ID stays %u", GetName(nullptr), Min, Max, Current);
    return Current;
}

void TItemIDProvider::AssignNewID() {
    const TObjectIDSchema* Schema = FPlace->Schema;
    IIDSpace* Space = FPlace->IDSpace;
    Schema->Lock();
    try {
        uint32_t ID = GetID();
        switch (Schema->AllocMode) {
        case iamRandom:
            ID = ChooseRandomID(ID);
            break;
        case iamRenumber:
            if (Space != nullptr) {
                Space->RecalcIDs(Schema->MinID);
                if (FPlace->Register != nullptr)
                    FPlace->Register->ProviderIDChanged(nullptr); // the ids of the whole container moved
            }
            ID = GetID();
            break;
        case iamLowestFree:
            if (Space != nullptr)
                ID = Space->GetLowestUniqueID(Schema->MinID);
            break;
        case iamAboveHighest:
            if (Space != nullptr)
                ID = Space->GetHighestUniqueID(Schema->MinID, Schema->MaxID);
            break;
        case iamGenerator:
            if (Schema->IDGenerator != nullptr) {
                uint8_t Flag = 0;
                ID = Schema->IDGenerator->GenerateID(FOwner, Flag);
            }
            break;
        default:
            break;
        }
        SetID(ID);
        Register();
    } catch (...) {
        Schema->Unlock();
        throw;
    }
    Schema->Unlock();
}

// ---- registration and references

void TItemIDProvider::Register() {
    SetState(ipsRegistered, true);
    if (FPlace->Register != nullptr)
        FPlace->Register->NotifyProviderChanged(this);
}

void TItemIDProvider::ClearOwnerID() {
    if (FOwner == nullptr || FKind != ipkBlockID)
        return;
    BeginChange();
    FOwner->ClearID();
    EndChange();
}

void TItemIDProvider::Unregister() {
    SetState(ipsRegistered, false);
    ClearOwnerID();
}

void TItemIDProvider::ListReferences(TValueRegister* Destination, IItemIDRefFilter* Filter) {
    if (Destination == nullptr)
        return;
    Destination->clear();
    if (!TestState(ipsRegistered) || FPlace->Register == nullptr)
        return;
    if (Filter == nullptr) {
        FPlace->Register->GetReferencedValues(this, Destination);
        return;
    }
    TValueRegister All;
    FPlace->Register->GetReferencedValues(this, &All);
    for (IRegisteredValue* Value : Sorted(All)) {
        if (auto* Single = dynamic_cast<TItemID*>(Value)) {
            if (Filter->Accept(Single))
                Destination->insert(Value);
        } else if (auto* Bits = dynamic_cast<TItemIDBits*>(Value)) {
            if (Filter->Accept(Bits))
                Bits->RegisterIfReferencing(this, Destination);
        }
    }
}

uint32_t TItemIDProvider::MoveReferences(uint32_t NewID) {
    TValueRegister Listed;
    ListReferences(&Listed, nullptr);
    MoveListed(Listed, GetID(), NewID);
    return static_cast<uint32_t>(Listed.size());
}

void TItemIDProvider::ValidateReferences() {
    SetState(ipsValidating, true);
    try {
        TValueRegister Listed;
        ListReferences(&Listed, nullptr);
        for (IRegisteredValue* Value : Sorted(Listed)) {
            if (auto* Validate = dynamic_cast<IValidateData*>(Value)) {
                TVAQResultInfo Result;
                Validate->Fix(&Result, Validate->Validate());
            }
        }
    } catch (...) {
        SetState(ipsValidating, false);
        throw;
    }
    SetState(ipsValidating, false);
}

void TItemIDProvider::Release(const uint32_t* NewID) {
    SetState(ipsReleasing, true);
    try {
        TValueRegister Listed;
        ListReferences(&Listed, nullptr);
        const uint32_t ID = GetID();
        for (IRegisteredValue* Value : Sorted(Listed)) {
            if (auto* Single = dynamic_cast<TItemID*>(Value)) {
                if (Single->GetProvider() != this)
                    continue;
                if (NewID != nullptr)
                    Single->SetValue(*NewID, true);
                else
                    Single->ResetToDefault();
            } else if (auto* Bits = dynamic_cast<TItemIDBits*>(Value)) {
                uint32_t Bit = 0;
                if (Bits->BitOfID(ID, Bit) && Bits->GetProvider(Bit) == this)
                    Bits->ClearBit(Bit);
            }
        }
        ClearOwnerID();
        Unregister();
        if (FPlace->Schema->AllocMode == iamRenumber)
            RenumberSchema();
    } catch (...) {
        SetState(ipsReleasing, false);
        throw;
    }
    SetState(ipsReleasing, false);
}

void TItemIDProvider::RenumberSchema() {
    if (FPlace->Register == nullptr)
        return;
    TObjectsList List;
    FPlace->Register->ListProviderIDs(FPlace->Schema, &List);
    List.Sort();
    for (auto It = List.begin(); It != List.end();) {
        auto* Provider = It->GetObject<IItemIDProvider>();
        auto* Own = dynamic_cast<TItemIDProvider*>(Provider);
        if (Provider == nullptr || (Own != nullptr && Own->GetKind() == ipkNumber) || !Provider->IDPathMatch(this))
            It = List.Erase(It);
        else
            ++It;
    }
    uint32_t Counter = FPlace->Schema->MinID;
    for (TListObject& Entry : List) {
        IItemIDProvider* P = Entry.GetObject<IItemIDProvider>();
        IItemIDProvider* Q = nullptr;
        for (const TListObject& Other : List) {
            IItemIDProvider* Candidate = Other.GetObject<IItemIDProvider>();
            if (Candidate->GetID() == Counter) {
                Q = Candidate;
                break;
            }
        }
        const bool Displace = Q != nullptr && Q != P && Q != this;
        const uint32_t OldID = P->GetID();
        if (Displace)
            Q->SetIDEx(FPlace->Schema->SpecialID, true);
        Entry.id = Counter;
        P->SetIDEx(Counter, true);
        ++Counter;
        // The displaced provider takes the id that P left: the two swap.
        if (Displace)
            Q->SetIDEx(OldID, true);
    }
    for (const TListObject& Entry : List) {
        IItemIDProvider* P = Entry.GetObject<IItemIDProvider>();
        if (IBlockObject* Owner = P->GetOwner())
            Owner->SetID(P->GetID(), sidNotify);
    }
}

bool TItemIDProvider::IsReferencedBy(IItemIDRefBase* Reference) {
    if (Reference == nullptr)
        return false;
    const uint32_t ID = GetID();
    bool Refers = false;
    if (auto* Single = dynamic_cast<TItemID*>(Reference)) {
        Refers = Single->GetValue() == ID;
    } else if (auto* Bits = dynamic_cast<TItemIDBits*>(Reference)) {
        uint32_t Bit = 0;
        Refers = Bits->BitOfID(ID, Bit) && Bits->IsBitSet(Bit);
    }
    return Refers && IDPathMatch(Reference);
}

// ---- id paths

bool TItemIDProvider::IDPathMatch(IItemIDProvider* Other) {
    VAQLog(LogDebugHeavy, u"%s this(%p) Other(%p) ThisPar(%p), OtherPar(%p)", u"TItemIDProvider::IDPathMatch",
           static_cast<IItemIDProvider*>(this), Other, FParent,
           Other != nullptr ? Other->GetParentProvider() : nullptr);
    if (Other == nullptr)
        return false;
    if (Other == this)
        return true;
    if (FParent == Other->GetParentProvider())
        return true;
    if (FParent == nullptr)
        return false;
    return FParent->IDPathMatch(Other);
}

bool TItemIDProvider::IDPathMatch(IItemIDRefBase* Reference) {
    if (Reference == nullptr)
        return false;
    IVAQClass* Scope = Reference->GetScope();
    VAQLog(LogDebugHeavy, u"%s ItemID(%p) ItemID.Par(%p) ProviderPar(%p)", u"TItemIDProvider::IDPathMatch", Reference,
           Scope, FParent);
    IVAQClass* ParentClass = FParent != nullptr ? FParent->AsClass() : nullptr;
    if (Scope == ParentClass)
        return true;
    if (Scope == nullptr)
        return false;
    if (auto* ScopeProvider = dynamic_cast<IItemIDProvider*>(Scope))
        return ScopeProvider->IDPathMatch(static_cast<IItemIDProvider*>(this));
    // A reference as scope stands for the provider it names.
    if (auto* ScopeReference = dynamic_cast<IItemIDRefBase*>(Scope)) {
        IItemIDProvider* Named = ScopeReference->GetProvider(0);
        return Named != nullptr && Named->IDPathMatch(static_cast<IItemIDProvider*>(this));
    }
    return false;
}

// ---- texts

UnicodeString TItemIDProvider::GetName(IBlockObject* Context) {
    const uint32_t ID = GetID();
    const TGetObjectIDText* Getter = FPlace->Schema->TextGetter;
    if (Getter != nullptr && (ID == FPlace->Schema->DefaultID || Getter->HasText(ID, this, Context))) {
        UnicodeString Text = Getter->GetText(ID, this, Context);
        if (!Text.empty())
            return Text;
    }
    if (auto* Edit = dynamic_cast<IVAQEditObject*>(FOwner))
        return Edit->GetLabel();
    return Platform::Format(u"%s.%d (generic)", FPlace->Schema->Name, static_cast<int32_t>(ID));
}

UnicodeString TItemIDProvider::GetValueText() {
    const uint32_t ID = GetID();
    if (FKind == ipkComposed)
        return Platform::Format(u"H(0x%04x) L(0x%04x) %s", ID >> 16, ID & 0xFFFFu, GetName(nullptr));
    return Platform::Format(u"(0x%08x) %s", ID, GetName(nullptr));
}

// ---- data type and class registration

TItemIDProviderDef::TItemIDProviderDef(int32_t Kind, const TObjectIDSchema* Schema,
                                       TItemIDProviderParamBuilder Builder) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TItemIDProvider, dtkObject), FKind(Kind), FSchema(Schema), FBuilder(Builder) {}

TItemIDProviderDef::~TItemIDProviderDef() = default;

namespace {

bool ProviderTypeHook(const TBaseVAQDataTypeDef* Definition, IBlockObject* Owner, IVAQPropertyManager* Source,
                      TVAQClassInfo* ClassInfo) {
    if (const auto* Def = dynamic_cast<const TItemIDProviderDef*>(Definition))
        if (Def->GetBuilder() != nullptr)
            Def->GetBuilder()(Owner, Source, ClassInfo);
    return true;
}

} // namespace

void RegisterItemIDProviderClass(TVAQClassBroker& Broker) {
    Broker.RegisterClass<TItemIDProvider>(&ProviderTypeHook);
}

} // namespace Bo_ns
