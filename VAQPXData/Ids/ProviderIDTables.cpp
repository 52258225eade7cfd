// TLogicProviderIDs and TPotProviderIDs: registration, lookups and the first-fit search under the registries' locks.
#include "VAQPXData/Ids/ProviderIDTables.h"

#include "VAQPXData/Ids/PotProviderID.h"

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace Pxd_ns {

// ---- the walk gate

namespace {

Vaqutil_ns::TReaderSlotLock& LogicWalkGateLock() {
    static Vaqutil_ns::TReaderSlotLock Lock;
    return Lock;
}

// How deep this thread is in gate holds (its outermost hold took the lock).
thread_local int LogicWalkGateDepth = 0;

} // namespace

TLogicWalkGate::TShared::TShared() {
    if (LogicWalkGateDepth++ == 0)
        LogicWalkGateLock().LockShared("TLogicWalkGate::TShared");
}

TLogicWalkGate::TShared::~TShared() {
    if (--LogicWalkGateDepth == 0)
        LogicWalkGateLock().UnlockShared();
}

TLogicWalkGate::TWalk::TWalk() {
    if (LogicWalkGateDepth++ != 0)
        return;
    LogicWalkGateLock().LockExclusive("TLogicWalkGate::TWalk");
    FHolds = true;
}

TLogicWalkGate::TWalk::~TWalk() {
    --LogicWalkGateDepth;
    if (!FHolds)
        return;
    LogicWalkGateLock().UnlockExclusive();
}

namespace {

IPXProject* ProjectOf(IPXObject* Object) {
    return Object != nullptr ? Object->GetProject() : nullptr;
}

} // namespace

// ---- logic provider ids

namespace {

constexpr uint32_t RegistryLog = 0x2005; // DEBUG, generated messages

bool DebugLevel() {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5;
}

const void* Ptr(const void* Pointer) {
    return Pointer;
}

UnicodeString OwnerClassOf(ILogicProviderID* Provider) {
    IPXObject* Owner = Provider->GetOwner();
    Bo_ns::IBlockObject* Block = Owner != nullptr ? Owner->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetClassName() : UnicodeString();
}

} // namespace

TLogicProviderIDs::TLogicProviderIDs(IPXObject* ProjectObject)
    : FProjectObject(ProjectObject), FProject(ProjectOf(ProjectObject)) {}

TLogicProviderIDs::~TLogicProviderIDs() {
    // Providers that outlive their registry (their owners go after the allocation provider's tables)
    // must not leave it later.
    for (ILogicProviderID* Provider : ItemsUnlocked())
        if (auto* Own = dynamic_cast<TLogicProviderID*>(Provider))
            Own->ForgetRegistry(this);
}

bool TLogicProviderIDs::Holds(ILogicProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::Holds");
    Vaqutil_ns::TBAutoLock Items(this, 0, "TLogicProviderIDs::Holds");
    return Provider != nullptr && Find(Provider, true) < List().size();
}

void TLogicProviderIDs::RegisterAlloc(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return;
    ILogicProviderID* Existing = nullptr;
    {
        Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::RegisterAlloc");
        Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::RegisterAlloc");
        if (Find(Provider, false) < List().size())
            return;
        Existing = AtAddress(TLogicSpace::Address(Provider));
        Insert(Provider);
    }
    if (Existing != nullptr && DebugLevel())
        VAQLog(RegistryLog, u"Address conflict:\tExisting(%s) vs. new(%s)", Existing->GetText(true),
               Provider->GetText(true));
    if (DebugLevel())
        VAQLog(RegistryLog, u"LPIDs REG ALLOC LPID(%p) @AllocProv(%p) %s:%04x(+%d)", Ptr(Provider), Ptr(this),
               OwnerClassOf(Provider), static_cast<uint32_t>(Provider->GetLogicBase()),
               static_cast<int32_t>(Provider->GetLogicCount()));
}

void TLogicProviderIDs::UnregisterAlloc(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return;
    {
        Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::UnregisterAlloc");
        Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::UnregisterAlloc");
        const size_t Position = Find(Provider, true);
        if (Position >= List().size())
            return;
        Erase(Position);
    }
    if (DebugLevel())
        VAQLog(RegistryLog, u"LPIDs UNREG ALLOC %p @%p %s:%04x(+%d)", Ptr(Provider), Ptr(this), OwnerClassOf(Provider),
               static_cast<uint32_t>(Provider->GetLogicBase()), static_cast<int32_t>(Provider->GetLogicCount()));
}

bool TLogicProviderIDs::Register(ILogicProviderID* Provider) {
    if (Provider == nullptr || Provider->GetLogicBase() == 0 || !Provider->IsAllocated())
        return false;
    {
        Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::Register");
        Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::Register");
        if (Find(Provider, false) < List().size())
            return true;
        Insert(Provider);
    }
    if (FProject != nullptr)
        FProject->NotifyIDChange(2, Provider);
    if (DebugLevel())
        VAQLog(RegistryLog, u"LPID %p register at LPIDs(%p)", Ptr(Provider), Ptr(this));
    return true;
}

void TLogicProviderIDs::Unregister(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return;
    {
        Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::Unregister");
        Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::Unregister");
        const size_t Position = Find(Provider, true);
        if (Position >= List().size())
            return;
        Erase(Position);
    }
    if (DebugLevel())
        VAQLog(RegistryLog, u"LPID %p unregister from LPIDs(%p)", Ptr(Provider), Ptr(this));
    if (FProject != nullptr)
        FProject->NotifyIDChange(3, Provider);
}

bool TLogicProviderIDs::IsAllocated(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    const uint32_t Address = TLogicSpace::Address(Provider);
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::IsAllocated");
    Vaqutil_ns::TBAutoLock Items(this, 0, "TLogicProviderIDs::IsAllocated");
    return Covers(Address);
}

bool TLogicProviderIDs::FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::FindFreeAddr");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::FindFreeAddr");
    return FindFree(Start, Count, Limit, Excluded);
}

ILogicProviderID* TLogicProviderIDs::GetLPIDByAddr(uint16_t Address) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::GetLPIDByAddr");
    Vaqutil_ns::TBAutoLock Items(this, 0, "TLogicProviderIDs::GetLPIDByAddr");
    return ByAddress(Address);
}

void TLogicProviderIDs::push_back(ILogicProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::push_back");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::push_back");
    Append(Provider);
}

TLogicProviderIDs::TPosition TLogicProviderIDs::erase(TPosition Position) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::erase");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::erase");
    if (Position >= List().size())
        return List().size();
    Erase(Position);
    return Position;
}

void TLogicProviderIDs::clear() {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::clear");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::clear");
    List().clear();
    Rebuild();
}

std::vector<uint16_t> TLogicProviderIDs::EnteredAddresses() {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::EnteredAddresses");
    return std::vector<uint16_t>(FAddresses.begin(), FAddresses.end());
}

uint32_t TLogicProviderIDs::CountAddr() {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::CountAddr");
    Vaqutil_ns::TBAutoLock Items(this, 0, "TLogicProviderIDs::CountAddr");
    uint32_t Total = 0;
    for (ILogicProviderID* Provider : ItemsUnlocked())
        Total += std::max<uint32_t>(Provider->GetLogicCount(), 1);
    return Total;
}

// ---- pot provider ids

namespace {

UnicodeString PotOwnerClassOf(IPotProviderID* Provider) {
    IPXObject* Owner = Provider->GetPotOwner();
    Bo_ns::IBlockObject* Block = Owner != nullptr ? Owner->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetClassName() : UnicodeString();
}

constexpr int32_t PotRegisteredNotice = 13;
constexpr int32_t PotUnregisteredNotice = 14;

} // namespace

TPotProviderIDs::TPotProviderIDs(IPXObject* ProjectObject)
    : FProjectObject(ProjectObject), FProject(ProjectOf(ProjectObject)) {}

TPotProviderIDs::~TPotProviderIDs() {
    // Providers that outlive the registry must not leave it later.
    for (IPotProviderID* Provider : Snapshot())
        if (auto* Own = dynamic_cast<TPotProviderID*>(Provider))
            Own->ForgetRegistry(this);
}

bool TPotProviderIDs::Holds(IPotProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::Holds");
    return Provider != nullptr && Find(Provider, true) < List().size();
}

std::vector<IPotProviderID*> TPotProviderIDs::Snapshot() {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::Snapshot");
    return {ItemsUnlocked().begin(), ItemsUnlocked().end()};
}

void TPotProviderIDs::RegisterAlloc(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return;
    IPotProviderID* Existing = nullptr;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::RegisterAlloc");
        if (Find(Provider, true) < List().size())
            return;
        Existing = AtAddress(TPotSpace::Address(Provider));
        Insert(Provider);
    }
    LogAlloc(Provider, Existing);
}

void TPotProviderIDs::UnregisterAlloc(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::UnregisterAlloc");
        const size_t Position = Find(Provider, true);
        if (Position >= List().size())
            return;
        Erase(Position);
    }
    if (DebugLevel())
        VAQLog(RegistryLog, u"PPIDs UNREG ALLOC %p @%p %s:%04x(+%d)", Ptr(Provider), Ptr(this),
               PotOwnerClassOf(Provider), static_cast<uint32_t>(Provider->GetPotBase()),
               static_cast<int32_t>(Provider->GetPotCount()));
}

bool TPotProviderIDs::Register(IPotProviderID* Provider) {
    if (Provider == nullptr || Provider->GetPotBase() == 0 || !Provider->IsAllocated())
        return false;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::Register");
        if (Find(Provider, true) < List().size())
            return true;
        Insert(Provider);
    }
    if (FProject != nullptr)
        FProject->NotifyChangeCtrl(PotRegisteredNotice, 0);
    if (DebugLevel())
        VAQLog(RegistryLog, u"PPID %p register at PPIDs(%p)", Ptr(Provider), Ptr(this));
    return true;
}

void TPotProviderIDs::Unregister(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::Unregister");
        const size_t Position = Find(Provider, true);
        if (Position >= List().size())
            return;
        Erase(Position);
    }
    if (DebugLevel())
        VAQLog(RegistryLog, u"PPID %p unregister from PPIDs(%p)", Ptr(Provider), Ptr(this));
    if (FProject != nullptr)
        FProject->NotifyChangeCtrl(PotUnregisteredNotice, 0);
}

bool TPotProviderIDs::IsAllocated(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    const uint32_t Address = TPotSpace::Address(Provider);
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::IsAllocated");
    return Covers(Address);
}

bool TPotProviderIDs::FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::FindFreeAddr");
    return FindFree(Start, Count, Limit, Excluded);
}

bool TPotProviderIDs::AllocateFirstFit(IPotProviderID* Provider, uint16_t Count, uint32_t Limit) {
    uint16_t* Base = Provider != nullptr ? Provider->GetBasePtr() : nullptr;
    if (Base == nullptr)
        return false;
    IPotProviderID* Existing = nullptr;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::AllocateFirstFit");
        uint32_t Start = 1;
        if (!FindFree(Start, Count, Limit, nullptr))
            return false;
        *Base = static_cast<uint16_t>(Start);
        const auto It = LowerBound(Start);
        if (It != List().end() && TPotSpace::Address(*It) == TPotSpace::Address(Provider))
            Existing = *It;
        Insert(Provider);
    }
    LogAlloc(Provider, Existing);
    return true;
}

void TPotProviderIDs::LogAlloc(IPotProviderID* Provider, IPotProviderID* Existing) {
    if (!DebugLevel())
        return;
    if (Existing != nullptr)
        VAQLog(RegistryLog, u"Address conflict:\tExisting(%s) vs. new(%s)", Existing->GetText(true, false),
               Provider->GetText(true, false));
    VAQLog(RegistryLog, u"PPIDs REG ALLOC PPID(%p) @AllocProv(%p) %s:%04x(+%d)", Ptr(Provider), Ptr(this),
           PotOwnerClassOf(Provider), static_cast<uint32_t>(Provider->GetPotBase()),
           static_cast<int32_t>(Provider->GetPotCount()));
}

IPotProviderID* TPotProviderIDs::GetPPIDByAddr(uint16_t Address) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::GetPPIDByAddr");
    return ByAddress(Address);
}

IPotProviderID* TPotProviderIDs::GetPPIDByAddrOffset(uint16_t Offset) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::GetPPIDByAddrOffset");
    for (IPotProviderID* Provider : ItemsUnlocked())
        if (Provider->GetOffset() == Offset)
            return Provider;
    return nullptr;
}

namespace {

bool IsPotKind(IPotProviderID* Provider, int32_t Kind) {
    int32_t Own = -1;
    return Provider->GetPotKind(Own) && Own == Kind;
}

} // namespace

int32_t TPotProviderIDs::CountKind(int32_t Kind) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::CountKind");
    int32_t Count = 0;
    for (IPotProviderID* Provider : ItemsUnlocked())
        Count += IsPotKind(Provider, Kind) ? 1 : 0;
    return Count;
}

int32_t TPotProviderIDs::IndexInKind(uint16_t Offset, int32_t Kind) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::IndexInKind");
    int32_t Index = 0;
    for (IPotProviderID* Provider : ItemsUnlocked()) {
        if (!IsPotKind(Provider, Kind))
            continue;
        if (Provider->GetOffset() == Offset)
            return Index;
        ++Index;
    }
    return 0;
}

IPotProviderID* TPotProviderIDs::GetNthOfKind(int32_t Kind, int32_t N) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::GetNthOfKind");
    int32_t Index = 0;
    for (IPotProviderID* Provider : ItemsUnlocked())
        if (IsPotKind(Provider, Kind) && Index++ == N)
            return Provider;
    return nullptr;
}

void TPotProviderIDs::DeleteAll() {
    std::deque<IPotProviderID*> Taken;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::DeleteAll");
        Taken.swap(List());
        Rebuild();
    }
    // Out of the list first, so that a provider leaving its registries on its way does not find it.
    for (IPotProviderID* Provider : Taken) {
        if (auto* Own = dynamic_cast<TPotProviderID*>(Provider))
            Own->ForgetRegistry(this);
        delete Provider;
    }
}

} // namespace Pxd_ns
