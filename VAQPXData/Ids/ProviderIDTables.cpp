// TLogicProviderIDs and TPotProviderIDs: ordering, registration and the first-fit search of free address blocks.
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

struct TBlock {
    uint32_t Base;
    uint32_t Count;
};

// First fit over blocks in address order: a gap before a block takes the candidate when it holds
// Count addresses, ends below the limit and its first address is not excluded; otherwise the
// candidate moves past the block. Then the candidate moves up over excluded addresses.
bool FirstFit(const std::vector<TBlock>& Blocks, uint32_t& Start, uint32_t Count, uint32_t Limit,
              const TAddressSet* Excluded) {
    uint64_t Candidate = Start;
    for (const TBlock& Block : Blocks) {
        if (Block.Base >= ShiftedAddressBase)
            continue;
        if (uint64_t{Block.Base} + Block.Count < Candidate)
            continue;
        if (Block.Base >= Candidate + Count && Candidate + Count < Limit &&
            (Excluded == nullptr || !Excluded->Contains(static_cast<uint32_t>(Candidate))))
            break;
        Candidate = uint64_t{Block.Base} + Block.Count;
    }
    if (Excluded != nullptr)
        while (Candidate < Limit && Excluded->Contains(static_cast<uint32_t>(Candidate)))
            ++Candidate;
    Start = static_cast<uint32_t>(Candidate);
    return Candidate + Count < Limit;
}

template <typename T>
class TCollect : public TPXProviderIDs<T>::IListFilter {
public:
    bool Test(T Element) override {
        if (Element != nullptr)
            Items.push_back(Element);
        return false;
    }
    std::vector<T> Items;
};

template <typename T>
class TFindElement : public TPXProviderIDs<T>::IListFilter {
public:
    explicit TFindElement(T Wanted) noexcept : FWanted(Wanted) {}
    bool Test(T Element) override { return Element == FWanted; }

private:
    T FWanted;
};

uint32_t LogicAddressOf(ILogicProviderID* Provider) {
    return static_cast<uint16_t>(Provider->GetLogicBase() + Provider->GetLogicOffset());
}

IPXProject* ProjectOf(IPXObject* Object) {
    return Object != nullptr ? Object->GetProject() : nullptr;
}

// Removes every entry of the element; the caller holds the derived table's lock.
template <typename T>
void EraseEvery(TPXProviderIDs<T>& Table, T Element) {
    for (uint32_t Index = 0; Index < Table.size();) {
        if (Table.at(Index) == Element)
            Table.erase(Index);
        else
            ++Index;
    }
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
    FGaplessCount = 0;
    FGaplessEnd = 1;
}

void TLogicProviderIDs::InsertUnlocked(ILogicProviderID* Provider) {
    std::deque<ILogicProviderID*>& Items = ItemsUnlocked();
    const auto It = std::upper_bound(Items.begin(), Items.end(), Provider, &TLogicProviderIDs::Before);
    const size_t Position = static_cast<size_t>(It - Items.begin());
    Items.insert(It, Provider);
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
    const auto It = std::lower_bound(List.begin(), List.end(), Wanted,
                                     [](ILogicProviderID* A, uint32_t Value) { return LogicAddressOf(A) < Value; });
    if (It != List.end() && LogicAddressOf(*It) == Wanted)
        return *It;
    // A provider whose address changed behind the registry's back is still found.
    for (ILogicProviderID* Provider : List)
        if (LogicAddressOf(Provider) == Wanted)
            return Provider;
    return nullptr;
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

TPotProviderIDs::TPotProviderIDs(IPXObject* ProjectObject)
    : FProjectObject(ProjectObject), FProject(ProjectOf(ProjectObject)) {}

TPotProviderIDs::~TPotProviderIDs() {
    // Placed providers that outlive the table (global pots go after the project's tables) must not
    // leave it later.
    for (TPotProviderID* Provider : FPlaced)
        Provider->ForgetTable(this);
}

bool TPotProviderIDs::Before(IPotProviderID* A, IPotProviderID* B) {
    return A->GetPotBase() < B->GetPotBase();
}

void TPotProviderIDs::RegisterAlloc(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return;
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TPotProviderIDs::RegisterAlloc");
    push_back(Provider);
    DoSort(&TPotProviderIDs::Before);
}

void TPotProviderIDs::UnregisterAlloc(IPotProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TPotProviderIDs::UnregisterAlloc");
    EraseEvery<IPotProviderID*>(*this, Provider);
}

void TPotProviderIDs::Register(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return;
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TPotProviderIDs::Register");
    TFindElement<IPotProviderID*> Find(Provider);
    if (!Filter(Find))
        push_back(Provider);
}

void TPotProviderIDs::RegisterPlaced(TPotProviderID* Provider) {
    Register(Provider);
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TPotProviderIDs::RegisterPlaced");
    FPlaced.push_back(Provider);
}

void TPotProviderIDs::UnregisterPlaced(TPotProviderID* Provider) {
    Unregister(Provider);
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TPotProviderIDs::UnregisterPlaced");
    FPlaced.erase(std::remove(FPlaced.begin(), FPlaced.end(), Provider), FPlaced.end());
}

void TPotProviderIDs::Unregister(IPotProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TPotProviderIDs::Unregister");
    EraseEvery<IPotProviderID*>(*this, Provider);
}

bool TPotProviderIDs::IsAllocated(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    const uint32_t Address = Provider->GetPotBase();
    return GetPPIDByAddr(static_cast<uint16_t>(Address)) != nullptr;
}

bool TPotProviderIDs::FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TPotProviderIDs::FindFreeAddr");
    DoSort(&TPotProviderIDs::Before);
    TCollect<IPotProviderID*> All;
    Filter(All);
    std::vector<TBlock> Blocks;
    Blocks.reserve(All.Items.size());
    for (IPotProviderID* Provider : All.Items)
        Blocks.push_back({Provider->GetPotBase(), Provider->GetPotCount()});
    return FirstFit(Blocks, Start, Count, Limit, Excluded);
}

IPotProviderID* TPotProviderIDs::GetPPIDByAddr(uint16_t Address) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TPotProviderIDs::GetPPIDByAddr");
    class THolding : public IListFilter {
    public:
        explicit THolding(uint32_t Address) noexcept : FAddress(Address) {}
        bool Test(IPotProviderID* Provider) override {
            if (Provider == nullptr || Provider->GetPotBase() > FAddress ||
                FAddress >= uint32_t{Provider->GetPotBase()} + Provider->GetPotCount())
                return false;
            Found = Provider;
            return true;
        }
        IPotProviderID* Found = nullptr;

    private:
        uint32_t FAddress;
    } Holding(Address);
    Filter(Holding);
    return Holding.Found;
}

} // namespace Pxd_ns
