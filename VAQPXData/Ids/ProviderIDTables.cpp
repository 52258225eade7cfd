// TLogicProviderIDs and TPotProviderIDs: ordering, registration and the first-fit search of free address blocks.
#include "VAQPXData/Ids/ProviderIDTables.h"

#include "VAQPXData/Base/PXObject.h"

#include <vector>

namespace Pxd_ns {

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

TLogicProviderIDs::TLogicProviderIDs(IPXObject* ProjectObject)
    : FProjectObject(ProjectObject), FProject(ProjectOf(ProjectObject)) {}

TLogicProviderIDs::~TLogicProviderIDs() = default;

bool TLogicProviderIDs::Before(ILogicProviderID* A, ILogicProviderID* B) {
    const uint32_t AddressA = LogicAddressOf(A);
    const uint32_t AddressB = LogicAddressOf(B);
    if (AddressA != AddressB)
        return AddressA < AddressB;
    return !A->GetLogicRegisterFlag() && B->GetLogicRegisterFlag();
}

void TLogicProviderIDs::RegisterAlloc(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return;
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::RegisterAlloc");
    push_back(Provider);
    DoSort(&TLogicProviderIDs::Before);
}

void TLogicProviderIDs::UnregisterAlloc(ILogicProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::UnregisterAlloc");
    EraseEvery<ILogicProviderID*>(*this, Provider);
}

void TLogicProviderIDs::Register(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return;
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::Register");
    TFindElement<ILogicProviderID*> Find(Provider);
    if (!Filter(Find))
        push_back(Provider);
}

void TLogicProviderIDs::Unregister(ILogicProviderID* Provider) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::Unregister");
    EraseEvery<ILogicProviderID*>(*this, Provider);
}

bool TLogicProviderIDs::IsAllocated(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::IsAllocated");
    class TCovers : public IListFilter {
    public:
        explicit TCovers(uint32_t Address) noexcept : FAddress(Address) {}
        bool Test(ILogicProviderID* Block) override {
            return Block != nullptr && Block->GetLogicBase() <= FAddress &&
                   FAddress < uint32_t{Block->GetLogicBase()} + Block->GetLogicCount();
        }

    private:
        uint32_t FAddress;
    } Covers(LogicAddressOf(Provider));
    return Filter(Covers);
}

bool TLogicProviderIDs::FindFreeAddr(uint32_t& Start, uint16_t Count, uint32_t Limit, const TAddressSet* Excluded) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 1, "TLogicProviderIDs::FindFreeAddr");
    DoSort(&TLogicProviderIDs::Before);
    TCollect<ILogicProviderID*> All;
    Filter(All);
    std::vector<TBlock> Blocks;
    Blocks.reserve(All.Items.size());
    for (ILogicProviderID* Provider : All.Items)
        Blocks.push_back({Provider->GetLogicBase(), Provider->GetLogicCount()});
    return FirstFit(Blocks, Start, Count, Limit, Excluded);
}

ILogicProviderID* TLogicProviderIDs::GetLPIDByAddr(uint16_t Address) {
    Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, "TLogicProviderIDs::GetLPIDByAddr");
    class TAtAddress : public IListFilter {
    public:
        explicit TAtAddress(uint32_t Address) noexcept : FAddress(Address) {}
        bool Test(ILogicProviderID* Provider) override {
            if (Provider == nullptr || LogicAddressOf(Provider) != FAddress)
                return false;
            Found = Provider;
            return true;
        }
        ILogicProviderID* Found = nullptr;

    private:
        uint32_t FAddress;
    } AtAddress(Address);
    Filter(AtAddress);
    return AtAddress.Found;
}

// ---- pot provider ids

TPotProviderIDs::TPotProviderIDs(IPXObject* ProjectObject)
    : FProjectObject(ProjectObject), FProject(ProjectOf(ProjectObject)) {}

TPotProviderIDs::~TPotProviderIDs() = default;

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
