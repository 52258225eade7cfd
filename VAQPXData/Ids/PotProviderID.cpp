// The allocating pot provider: its block of the address space, its kind and its text.
#include "VAQPXData/Ids/PotProviderID.h"

#include "Platform/Format.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/DeviceIntf.h"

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

TPotProviderID::~TPotProviderID() {
    if (FAlloc == nullptr)
        return;
    if (FRegister)
        if (TPotProviderIDs* Table = FAlloc->GetPotProviderIDs())
            Table->Unregister(this);
    if (FAllocated)
        if (TPotProviderIDs* Blocks = FAlloc->GetPotAllocIDs())
            Blocks->UnregisterAlloc(this);
}

UnicodeString TPotProviderID::GetProviderText() {
    return Platform::Format(u"%s %d", GetPotKindName(FKind), static_cast<int32_t>(FBase));
}

bool TPotProviderID::GetPotKind(int32_t& Kind) {
    Kind = FKind;
    return true;
}

} // namespace Pxd_ns
