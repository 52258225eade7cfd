// TLogicProviderIDs and TPotProviderIDs: ordering, registration and the first-fit search of free address blocks.
#include "VAQPXData/Ids/ProviderIDTables.h"

#include "VAQPXData/Ids/PotProviderID.h"

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstring>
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

uint32_t LogicAddressOf(ILogicProviderID* Provider) {
    return static_cast<uint16_t>(Provider->GetLogicBase() + Provider->GetLogicOffset());
}

IPXProject* ProjectOf(IPXObject* Object) {
    return Object != nullptr ? Object->GetProject() : nullptr;
}

} // namespace

// ---- the address run

void TAddressRun::clear() noexcept {
    FBuffer.clear();
    FFirst = 0;
    FLast = 0;
}

void TAddressRun::Recentre() {
    const size_t Size = size();
    std::vector<uint16_t> Buffer(2 * Size + 64);
    const size_t First = (Buffer.size() - Size) / 2;
    std::copy(begin(), end(), Buffer.begin() + static_cast<std::ptrdiff_t>(First));
    FBuffer.swap(Buffer);
    FFirst = First;
    FLast = First + Size;
}

void TAddressRun::insert(size_t Position, uint16_t Address) {
    const bool Front = Position < size() / 2;
    if (Front ? FFirst == 0 : FLast == FBuffer.size())
        Recentre();
    uint16_t* Run = FBuffer.data() + FFirst;
    if (Front) {
        std::memmove(Run - 1, Run, Position * sizeof(uint16_t));
        --FFirst;
    } else {
        std::memmove(Run + Position + 1, Run + Position, (size() - Position) * sizeof(uint16_t));
        ++FLast;
    }
    FBuffer[FFirst + Position] = Address;
}

void TAddressRun::erase(size_t Position) noexcept {
    uint16_t* Run = FBuffer.data() + FFirst;
    if (Position < size() / 2) {
        std::memmove(Run + 1, Run, Position * sizeof(uint16_t));
        ++FFirst;
    } else {
        std::memmove(Run + Position, Run + Position + 1, (size() - Position - 1) * sizeof(uint16_t));
        --FLast;
    }
}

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

bool TLogicProviderIDs::Before(ILogicProviderID* A, ILogicProviderID* B) {
    const uint32_t AddressA = LogicAddressOf(A);
    const uint32_t AddressB = LogicAddressOf(B);
    if (AddressA != AddressB)
        return AddressA < AddressB;
    return !A->GetLogicRegisterFlag() && B->GetLogicRegisterFlag();
}

size_t TLogicProviderIDs::FindUnlocked(ILogicProviderID* Provider, bool Anywhere) {
    std::deque<ILogicProviderID*>& Items = ItemsUnlocked();
    // Where the provider's address puts it; then, when asked, anywhere (an external base may have
    // moved under an entered provider).
    auto It = std::lower_bound(Items.begin(), Items.end(), Provider, [](ILogicProviderID* A, ILogicProviderID* B) {
        return LogicAddressOf(A) < LogicAddressOf(B);
    });
    for (; It != Items.end() && LogicAddressOf(*It) == LogicAddressOf(Provider); ++It)
        if (*It == Provider)
            return static_cast<size_t>(It - Items.begin());
    if (!Anywhere)
        return Items.size();
    const auto Any = std::find(Items.begin(), Items.end(), Provider);
    return static_cast<size_t>(Any - Items.begin());
}

void TLogicProviderIDs::EnsureOrderUnlocked() {
    std::deque<ILogicProviderID*>& Items = ItemsUnlocked();
    if (!std::is_sorted(Items.begin(), Items.end(), &TLogicProviderIDs::Before))
        std::stable_sort(Items.begin(), Items.end(), &TLogicProviderIDs::Before);
    RebuildAddressesUnlocked();
}

void TLogicProviderIDs::RebuildAddressesUnlocked() {
    const std::deque<ILogicProviderID*>& Items = ItemsUnlocked();
    FAddresses.clear();
    size_t Offsets = 0;
    for (ILogicProviderID* Provider : Items) {
        FAddresses.insert(FAddresses.size(), static_cast<uint16_t>(LogicAddressOf(Provider)));
        Offsets += Provider->GetLogicOffset() != 0 ? 1 : 0;
    }
    FOffsetEntries = Offsets;
    FGaplessCount = 0;
    FGaplessEnd = 1;
}

void TLogicProviderIDs::InsertUnlocked(ILogicProviderID* Provider) {
    std::deque<ILogicProviderID*>& Items = ItemsUnlocked();
    const auto It = std::upper_bound(Items.begin(), Items.end(), Provider, &TLogicProviderIDs::Before);
    const size_t Position = static_cast<size_t>(It - Items.begin());
    Items.insert(It, Provider);
    FAddresses.insert(Position, static_cast<uint16_t>(LogicAddressOf(Provider)));
    FOffsetEntries += Provider->GetLogicOffset() != 0 ? 1 : 0;
    if (Position < FGaplessCount) {
        FGaplessCount = 0;
        FGaplessEnd = 1;
    }
}

void TLogicProviderIDs::EraseUnlocked(size_t Position) {
    std::deque<ILogicProviderID*>& Items = ItemsUnlocked();
    FOffsetEntries -= FOffsetEntries > 0 && Items[Position]->GetLogicOffset() != 0 ? 1 : 0;
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(Position));
    FAddresses.erase(Position);
    if (Position < FGaplessCount) {
        FGaplessCount = 0;
        FGaplessEnd = 1;
    }
}

bool TLogicProviderIDs::Holds(ILogicProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::Holds");
    Vaqutil_ns::TBAutoLock Items(this, 0, "TLogicProviderIDs::Holds");
    return Provider != nullptr && FindUnlocked(Provider, true) < ItemsUnlocked().size();
}

void TLogicProviderIDs::RegisterAlloc(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return;
    ILogicProviderID* Existing = nullptr;
    {
        Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::RegisterAlloc");
        Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::RegisterAlloc");
        if (FindUnlocked(Provider, false) < ItemsUnlocked().size())
            return;
        std::deque<ILogicProviderID*>& List = ItemsUnlocked();
        const uint32_t Address = LogicAddressOf(Provider);
        auto It = std::lower_bound(List.begin(), List.end(), Address,
                                   [](ILogicProviderID* A, uint32_t Wanted) { return LogicAddressOf(A) < Wanted; });
        if (It != List.end() && LogicAddressOf(*It) == Address)
            Existing = *It;
        InsertUnlocked(Provider);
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
        const size_t Position = FindUnlocked(Provider, true);
        if (Position >= ItemsUnlocked().size())
            return;
        EraseUnlocked(Position);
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
        if (FindUnlocked(Provider, false) < ItemsUnlocked().size())
            return true;
        InsertUnlocked(Provider);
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
        const size_t Position = FindUnlocked(Provider, true);
        if (Position >= ItemsUnlocked().size())
            return;
        EraseUnlocked(Position);
    }
    if (DebugLevel())
        VAQLog(RegistryLog, u"LPID %p unregister from LPIDs(%p)", Ptr(Provider), Ptr(this));
    if (FProject != nullptr)
        FProject->NotifyIDChange(3, Provider);
}

bool TLogicProviderIDs::IsAllocated(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    const uint32_t Address = LogicAddressOf(Provider);
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::IsAllocated");
    Vaqutil_ns::TBAutoLock Items(this, 0, "TLogicProviderIDs::IsAllocated");
    std::deque<ILogicProviderID*>& List = ItemsUnlocked();
    const auto Covers = [Address](ILogicProviderID* Block) {
        const uint32_t Base = Block->GetLogicBase();
        return Base <= Address && Address < Base + Block->GetLogicCount();
    };
    // A block that holds the address usually starts just before it: search back from there first.
    const auto Split = std::upper_bound(List.begin(), List.end(), Address,
                                        [](uint32_t Value, ILogicProviderID* A) { return Value < LogicAddressOf(A); });
    for (auto It = Split; It != List.begin();)
        if (Covers(*--It))
            return true;
    return std::any_of(Split, List.end(), Covers);
}

bool TLogicProviderIDs::FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::FindFreeAddr");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::FindFreeAddr");
    std::deque<ILogicProviderID*>& List = ItemsUnlocked();
    for (;;) {
        // From address 1 the walk takes up where the run without gaps ended.
        const bool FromOne = Start == 1 && Count != 0;
        size_t Index = FromOne ? FGaplessCount : 0;
        uint64_t Candidate = FromOne ? FGaplessEnd : Start;
        bool Gapless = FromOne;
        uint32_t Previous = Index > 0 ? LogicAddressOf(List[Index - 1]) : 0;
        bool Disordered = false;
        for (; Index < List.size(); ++Index) {
            ILogicProviderID* Block = List[Index];
            const uint32_t Address = LogicAddressOf(Block);
            if (Address < Previous) {
                Disordered = true;
                break;
            }
            Previous = Address;
            if (Address >= ShiftedAddressBase && FOffsetEntries == 0)
                break; // every block from here on is based at 0x2000 or above
            const uint64_t Base = Block->GetLogicBase();
            const uint64_t End = Base + Block->GetLogicCount();
            if (Base >= ShiftedAddressBase || End < Candidate) {
                if (Gapless) {
                    FGaplessCount = Index + 1;
                    FGaplessEnd = static_cast<uint32_t>(Candidate);
                }
                continue;
            }
            if (Base >= Candidate + Count && Candidate + Count < Limit &&
                (Excluded == nullptr || !Excluded->Contains(static_cast<uint32_t>(Candidate))))
                break;
            if (Base > Candidate)
                Gapless = false;
            Candidate = End;
            if (Gapless) {
                FGaplessCount = Index + 1;
                FGaplessEnd = static_cast<uint32_t>(Candidate);
            }
        }
        if (Disordered) {
            EnsureOrderUnlocked();
            continue;
        }
        if (Excluded != nullptr)
            while (Candidate < Limit && Excluded->Contains(static_cast<uint32_t>(Candidate)))
                ++Candidate;
        // The walk leaves the blocks based at 0x2000 or above alone; a run that reaches among them
        // still steps over each it would overlap, so it never takes addresses of a block read with
        // the import shift.
        for (bool Moved = true; Moved && Candidate + Count > ShiftedAddressBase && Candidate + Count < Limit;) {
            Moved = false;
            for (ILogicProviderID* Block : List) {
                const uint64_t Base = Block->GetLogicBase();
                const uint64_t End = Base + Block->GetLogicCount();
                if (Base >= ShiftedAddressBase && Base < Candidate + Count && Candidate < End) {
                    Candidate = End;
                    Moved = true;
                }
            }
            if (Excluded != nullptr)
                while (Candidate < Limit && Excluded->Contains(static_cast<uint32_t>(Candidate))) {
                    ++Candidate;
                    Moved = true;
                }
        }
        Start = static_cast<uint32_t>(Candidate);
        return Candidate + Count < Limit;
    }
}

ILogicProviderID* TLogicProviderIDs::GetLPIDByAddr(uint16_t Address) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::GetLPIDByAddr");
    Vaqutil_ns::TBAutoLock Items(this, 0, "TLogicProviderIDs::GetLPIDByAddr");
    std::deque<ILogicProviderID*>& List = ItemsUnlocked();
    const uint32_t Wanted = Address;
    // The first entry that entered at the address, when it is still there.
    const auto It = std::lower_bound(FAddresses.begin(), FAddresses.end(), Address);
    if (It != FAddresses.end() && *It == Address) {
        ILogicProviderID* Found = List[static_cast<size_t>(It - FAddresses.begin())];
        if (LogicAddressOf(Found) == Wanted)
            return Found;
    }
    // A provider whose address changed behind the registry's back is still found.
    for (ILogicProviderID* Provider : List)
        if (LogicAddressOf(Provider) == Wanted)
            return Provider;
    return nullptr;
}

void TLogicProviderIDs::push_back(ILogicProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::push_back");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::push_back");
    ItemsUnlocked().push_back(Provider);
    FAddresses.insert(FAddresses.size(), static_cast<uint16_t>(LogicAddressOf(Provider)));
    FOffsetEntries += Provider->GetLogicOffset() != 0 ? 1 : 0;
}

TLogicProviderIDs::TPosition TLogicProviderIDs::erase(TPosition Position) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::erase");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::erase");
    if (Position >= ItemsUnlocked().size())
        return ItemsUnlocked().size();
    EraseUnlocked(Position);
    return Position;
}

void TLogicProviderIDs::clear() {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::clear");
    Vaqutil_ns::TBAutoLock Items(this, 1, "TLogicProviderIDs::clear");
    ItemsUnlocked().clear();
    RebuildAddressesUnlocked();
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

uint32_t PotAddressOf(IPotProviderID* Provider) {
    return Provider->GetPotAddr();
}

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

bool TPotProviderIDs::Before(IPotProviderID* A, IPotProviderID* B) {
    const uint32_t AddressA = PotAddressOf(A);
    const uint32_t AddressB = PotAddressOf(B);
    if (AddressA != AddressB)
        return AddressA < AddressB;
    return A->GetRegisterFlag() == 0 && B->GetRegisterFlag() != 0;
}

size_t TPotProviderIDs::FindUnlocked(IPotProviderID* Provider) {
    std::deque<IPotProviderID*>& Items = ItemsUnlocked();
    const uint32_t Address = PotAddressOf(Provider);
    auto It = std::lower_bound(Items.begin(), Items.end(), Address,
                               [](IPotProviderID* A, uint32_t Wanted) { return PotAddressOf(A) < Wanted; });
    for (; It != Items.end() && PotAddressOf(*It) == Address; ++It)
        if (*It == Provider)
            return static_cast<size_t>(It - Items.begin());
    // A provider that shares a block may have moved with it behind the registry's back.
    const auto Any = std::find(Items.begin(), Items.end(), Provider);
    return static_cast<size_t>(Any - Items.begin());
}

void TPotProviderIDs::EnsureOrderUnlocked() {
    std::deque<IPotProviderID*>& Items = ItemsUnlocked();
    if (!std::is_sorted(Items.begin(), Items.end(), &TPotProviderIDs::Before))
        std::stable_sort(Items.begin(), Items.end(), &TPotProviderIDs::Before);
    FGaplessCount = 0;
    FGaplessEnd = 1;
}

void TPotProviderIDs::InsertUnlocked(IPotProviderID* Provider) {
    std::deque<IPotProviderID*>& Items = ItemsUnlocked();
    const auto It = std::upper_bound(Items.begin(), Items.end(), Provider, &TPotProviderIDs::Before);
    const size_t Position = static_cast<size_t>(It - Items.begin());
    Items.insert(It, Provider);
    if (Position < FGaplessCount) {
        FGaplessCount = 0;
        FGaplessEnd = 1;
    }
}

void TPotProviderIDs::EraseUnlocked(size_t Position) {
    std::deque<IPotProviderID*>& Items = ItemsUnlocked();
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(Position));
    if (Position < FGaplessCount) {
        FGaplessCount = 0;
        FGaplessEnd = 1;
    }
}

bool TPotProviderIDs::Holds(IPotProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::Holds");
    return Provider != nullptr && FindUnlocked(Provider) < ItemsUnlocked().size();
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
        std::deque<IPotProviderID*>& List = ItemsUnlocked();
        if (FindUnlocked(Provider) < List.size())
            return;
        const uint32_t Address = PotAddressOf(Provider);
        const auto It = std::lower_bound(List.begin(), List.end(), Address,
                                         [](IPotProviderID* A, uint32_t Wanted) { return PotAddressOf(A) < Wanted; });
        if (It != List.end() && PotAddressOf(*It) == Address)
            Existing = *It;
        InsertUnlocked(Provider);
    }
    LogAlloc(Provider, Existing);
}

void TPotProviderIDs::UnregisterAlloc(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::UnregisterAlloc");
        const size_t Position = FindUnlocked(Provider);
        if (Position >= ItemsUnlocked().size())
            return;
        EraseUnlocked(Position);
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
        if (FindUnlocked(Provider) < ItemsUnlocked().size())
            return true;
        InsertUnlocked(Provider);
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
        const size_t Position = FindUnlocked(Provider);
        if (Position >= ItemsUnlocked().size())
            return;
        EraseUnlocked(Position);
    }
    if (DebugLevel())
        VAQLog(RegistryLog, u"PPID %p unregister from PPIDs(%p)", Ptr(Provider), Ptr(this));
    if (FProject != nullptr)
        FProject->NotifyChangeCtrl(PotUnregisteredNotice, 0);
}

bool TPotProviderIDs::IsAllocated(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    const uint32_t Address = PotAddressOf(Provider);
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::IsAllocated");
    std::deque<IPotProviderID*>& List = ItemsUnlocked();
    const auto Covers = [Address](IPotProviderID* Block) {
        const uint32_t Base = Block->GetPotBase();
        return Base <= Address && Address < Base + uint32_t{Block->GetPotCount()};
    };
    // A block that holds the address usually starts just before it: search back from there first.
    const auto Split = std::upper_bound(List.begin(), List.end(), Address,
                                        [](uint32_t Value, IPotProviderID* A) { return Value < PotAddressOf(A); });
    for (auto It = Split; It != List.begin();)
        if (Covers(*--It))
            return true;
    return std::any_of(Split, List.end(), Covers);
}

bool TPotProviderIDs::FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::FindFreeAddr");
    return FindFreeUnlocked(Start, Count, Limit, Excluded);
}

bool TPotProviderIDs::AllocateFirstFit(IPotProviderID* Provider, uint16_t Count, uint32_t Limit) {
    uint16_t* Base = Provider != nullptr ? Provider->GetBasePtr() : nullptr;
    if (Base == nullptr)
        return false;
    IPotProviderID* Existing = nullptr;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TPotProviderIDs::AllocateFirstFit");
        uint32_t Start = 1;
        if (!FindFreeUnlocked(Start, Count, Limit, nullptr))
            return false;
        *Base = static_cast<uint16_t>(Start);
        std::deque<IPotProviderID*>& List = ItemsUnlocked();
        const auto It = std::lower_bound(List.begin(), List.end(), Start,
                                         [](IPotProviderID* A, uint32_t Wanted) { return PotAddressOf(A) < Wanted; });
        if (It != List.end() && PotAddressOf(*It) == PotAddressOf(Provider))
            Existing = *It;
        InsertUnlocked(Provider);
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

bool TPotProviderIDs::FindFreeUnlocked(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
    std::deque<IPotProviderID*>& List = ItemsUnlocked();
    for (;;) {
        // From address 1 the walk takes up where the run without gaps ended.
        const bool FromOne = Start == 1 && Count != 0;
        size_t Index = FromOne ? FGaplessCount : 0;
        uint64_t Candidate = FromOne ? FGaplessEnd : Start;
        bool Gapless = FromOne;
        uint32_t Previous = Index > 0 ? PotAddressOf(List[Index - 1]) : 0;
        bool Disordered = false;
        for (; Index < List.size(); ++Index) {
            IPotProviderID* Block = List[Index];
            const uint32_t Address = PotAddressOf(Block);
            if (Address < Previous) {
                Disordered = true;
                break;
            }
            Previous = Address;
            const uint64_t Base = Block->GetPotBase();
            const uint64_t End = Base + Block->GetPotCount();
            if (Base >= ShiftedAddressBase || End < Candidate) {
                if (Gapless) {
                    FGaplessCount = Index + 1;
                    FGaplessEnd = static_cast<uint32_t>(Candidate);
                }
                continue;
            }
            if (Base >= Candidate + Count && Candidate + Count < Limit &&
                (Excluded == nullptr || !Excluded->Contains(static_cast<uint32_t>(Candidate))))
                break;
            if (Base > Candidate)
                Gapless = false;
            Candidate = End;
            if (Gapless) {
                FGaplessCount = Index + 1;
                FGaplessEnd = static_cast<uint32_t>(Candidate);
            }
        }
        if (Disordered) {
            EnsureOrderUnlocked();
            continue;
        }
        if (Excluded != nullptr)
            while (Candidate < Limit && Excluded->Contains(static_cast<uint32_t>(Candidate)))
                ++Candidate;
        Start = static_cast<uint32_t>(std::min<uint64_t>(Candidate, UINT32_MAX));
        return Candidate + Count < Limit;
    }
}

IPotProviderID* TPotProviderIDs::GetPPIDByAddr(uint16_t Address) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TPotProviderIDs::GetPPIDByAddr");
    std::deque<IPotProviderID*>& List = ItemsUnlocked();
    const uint32_t Wanted = Address;
    const auto It = std::lower_bound(List.begin(), List.end(), Wanted,
                                     [](IPotProviderID* A, uint32_t Value) { return PotAddressOf(A) < Value; });
    if (It != List.end() && PotAddressOf(*It) == Wanted)
        return *It;
    // A provider that moved with a shared block behind the registry's back is still found.
    for (IPotProviderID* Provider : List)
        if (PotAddressOf(Provider) == Wanted)
            return Provider;
    return nullptr;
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
        Taken.swap(ItemsUnlocked());
        FGaplessCount = 0;
        FGaplessEnd = 1;
    }
    // Out of the list first, so that a provider leaving its registries on its way does not find it.
    for (IPotProviderID* Provider : Taken) {
        if (auto* Own = dynamic_cast<TPotProviderID*>(Provider))
            Own->ForgetRegistry(this);
        delete Provider;
    }
}

} // namespace Pxd_ns
