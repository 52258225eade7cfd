// The allocating pot provider: its block of the address space, its kind and its text.
#include "VAQPXData/Ids/PotProviderID.h"

#include "Platform/Format.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <vector>

namespace Pxd_ns {

TPotProviderID::TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t Count, bool Register, IAllocProvider* Alloc)
    : FOwner(Owner), FAlloc(Alloc), FKind(Kind), FCount(Count), FRegister(Register) {
    if (FAlloc == nullptr)
        return;
    if (TPotProviderIDs* Blocks = FAlloc->GetPotAllocIDs()) {
        uint32_t Start = 1;
        if (Blocks->FindFreeAddr(Start, FCount, FAlloc->GetMaxPotProviderIDs(), nullptr)) {
            FBase = static_cast<uint16_t>(Start);
            Blocks->RegisterAlloc(this);
            FAllocated = true;
        }
    }
    if (FRegister)
        if (TPotProviderIDs* Table = FAlloc->GetPotProviderIDs())
            Table->Register(this);
}

TPotProviderID::TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t* BaseStorage, uint16_t Offset)
    : FOwner(Owner),
      FAlloc(nullptr),
      FKind(Kind),
      FCount(1),
      FRegister(true),
      FBaseStorage(BaseStorage),
      FOffset(Offset) {
    EnterTable();
}

TPotProviderID::~TPotProviderID() {
    LeaveTable();
    if (FAlloc == nullptr)
        return;
    if (FRegister)
        if (TPotProviderIDs* Table = FAlloc->GetPotProviderIDs())
            Table->Unregister(this);
    if (FAllocated)
        if (TPotProviderIDs* Blocks = FAlloc->GetPotAllocIDs())
            Blocks->UnregisterAlloc(this);
}

void TPotProviderID::RemoveFromPotIDs() {
    LeaveTable();
    if (FAlloc != nullptr) {
        if (FRegister)
            if (TPotProviderIDs* Table = FAlloc->GetPotProviderIDs())
                Table->Unregister(this);
        if (FAllocated)
            if (TPotProviderIDs* Blocks = FAlloc->GetPotAllocIDs())
                Blocks->UnregisterAlloc(this);
    }
    FRegister = false;
    FAllocated = false;
}

UnicodeString TPotProviderID::GetProviderText() {
    return Platform::Format(u"%s %d", GetPotKindName(FKind), static_cast<int32_t>(GetPotBase()));
}

uint16_t TPotProviderID::GetPotBase() {
    if (FBaseStorage == nullptr)
        return FBase;
    return FOffset == Unplaced ? 0 : static_cast<uint16_t>(*FBaseStorage + FOffset);
}

void TPotProviderID::EnterTable() {
    if (FBaseStorage == nullptr || FOffset == Unplaced || FEntered != nullptr)
        return;
    IPXProject* Project = FOwner != nullptr ? FOwner->GetProject() : nullptr;
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    IAllocProvider* Alloc = Root != nullptr ? Root->GetAllocProvider() : nullptr;
    if (TPotProviderIDs* Table = Alloc != nullptr ? Alloc->GetPotProviderIDs() : nullptr) {
        Table->RegisterPlaced(this);
        FEntered = Table;
    }
}

void TPotProviderID::LeaveTable() {
    if (FEntered != nullptr)
        FEntered->UnregisterPlaced(this);
    FEntered = nullptr;
}

bool TPotProviderID::SetOffset(uint16_t Offset) {
    if (FBaseStorage == nullptr || Offset == FOffset)
        return false;
    if (FOffset != Unplaced)
        ClearReferences();
    LeaveTable();
    FOffset = Offset;
    EnterTable();
    return true;
}

uint32_t TPotProviderID::ClearReferences() {
    if (FBaseStorage == nullptr || FOffset == Unplaced)
        return 0;
    IPXProject* Project = FOwner != nullptr ? FOwner->GetProject() : nullptr;
    Bo_ns::TValueRegister* Register = ProjectValueRegister(Project, 3);
    if (Register == nullptr)
        return 0;
    const uint32_t Own = GetPotBase();
    std::vector<TPotID*> Naming;
    for (Bo_ns::IRegisteredValue* Value : *Register)
        if (auto* ID = dynamic_cast<TPotID*>(Value); ID != nullptr && ID->GetValue() == Own)
            Naming.push_back(ID);
    for (TPotID* ID : Naming)
        ID->SetValue(0);
    return static_cast<uint32_t>(Naming.size());
}

bool TPotProviderID::GetPotKind(int32_t& Kind) {
    Kind = FKind;
    return true;
}

} // namespace Pxd_ns
