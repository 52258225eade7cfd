// TLogicProviderID: construction, the registry steps, moves of the base, count and offset, and the reference searches.
#include "VAQPXData/Ids/LogicProviderID.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

constexpr uint32_t ProviderLog = 0x2005; // DEBUG, generated messages
constexpr uint32_t ProviderWarning = 0x2003;
constexpr uint32_t MoveLog = 0x2004;
constexpr uint32_t MatchMask = 0xFF00FFFF; // device number and address
constexpr uint32_t GlobalLogicKind = 24;
constexpr uint32_t ProviderLogicIDRegister = 1; // the project's register of logic ids

bool Debugging() {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() > 4;
}

IBaseDevice* DeviceOfOwner(IPXObject* Owner) {
    if (Owner == nullptr)
        return nullptr;
    if (auto* Device = Bo_ns::MemoCast<IBaseDevice>(Owner))
        return Device;
    return Owner->GetDevice();
}

IAllocProvider* ProjectAllocProvider(IPXObject* Owner) {
    IPXProject* Project = Owner != nullptr ? Owner->GetProject() : nullptr;
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    return Root != nullptr ? Root->GetAllocProvider() : nullptr;
}

Bo_ns::TValueRegister* LogicIDRegisterOf(IPXObject* Owner) {
    IPXProject* Project = Owner != nullptr ? Owner->GetProject() : nullptr;
    return ProjectValueRegister(Project, ProviderLogicIDRegister);
}

// The logic ids of one device whose addresses lie in [First, First + Count).
class TRangeLister : public Bo_ns::IValueLister {
public:
    TRangeLister(uint8_t Device, uint32_t First, uint32_t Count) : FDevice(Device), FFirst(First), FCount(Count) {}
    bool ListValue(Bo_ns::IRegisteredValue* Value) override {
        auto* ID = dynamic_cast<TLogicID*>(Value);
        if (ID != nullptr && ID->GetDeviceNumber() == FDevice) {
            const uint32_t Address = ID->GetAddress();
            if (Address >= FFirst && Address < FFirst + FCount)
                Found.push_back(ID);
        }
        return true;
    }
    std::vector<TLogicID*> Found;

private:
    uint8_t FDevice;
    uint32_t FFirst;
    uint32_t FCount;
};

} // namespace

// ---- TLIDMatchIgnoreFlags

TLIDMatchIgnoreFlags::TLIDMatchIgnoreFlags(uint32_t Match, size_t Largest, std::vector<TLogicID*>* Results)
    : FMatch(Match & MatchMask),
      FLargest(Largest == 0 ? DefaultLargest : Largest),
      FResults(Results != nullptr ? Results : &FOwn) {}

bool TLIDMatchIgnoreFlags::ListValue(Bo_ns::IRegisteredValue* Value) {
    if (FResults->size() >= FLargest)
        return false;
    auto* ID = dynamic_cast<TLogicID*>(Value);
    if (ID != nullptr && (ID->GetValue() & MatchMask) == FMatch)
        FResults->push_back(ID);
    return FResults->size() < FLargest;
}

// ---- construction

TLogicProviderID::TLogicProviderID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : IVAQClass(ClassInfo),
      THexNum<unsigned short>(0),
      FBaseStorage(&FValue),
      FOwner(dynamic_cast<IPXObject*>(Parent)) {
    if (ClassInfo == nullptr)
        SetClassInfo(&ClassID_TLogicProviderID);
    const TVAQLogicProviderIDDef* Definition = nullptr;
    if (ClassInfo != nullptr && ClassInfo->GetParams().Count() >= 1 &&
        ClassInfo->GetParams().Get(0).GetKind() == Bo_ns::pdkPointer)
        Definition = static_cast<const TVAQLogicProviderIDDef*>(ClassInfo->GetParams().Get(0).AsPointer());
    if (Definition != nullptr) {
        FCount = Definition->GetAddressCount();
        if (FCount == 0 && Definition->GetExternalBase() != nullptr)
            FBaseStorage = Definition->GetExternalBase();
        FOffset = Definition->GetOffset();
        FKind = Definition->GetProviderKind();
        FRegisterFlag = Definition->GetFlag();
        if (Definition->GetDeviceScope() != 0) {
            IBaseDevice* Device = DeviceOfOwner(FOwner);
            FAllocProvider = Device != nullptr ? dynamic_cast<IAllocProvider*>(Device) : nullptr;
        } else {
            FAllocProvider = ProjectAllocProvider(FOwner);
        }
    }
    LogCreation();
    if (FCount != 0) {
        Allocate();
        EnterReg();
    }
}

Bo_ns::IVAQClass* TLogicProviderID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Provider = new TLogicProviderID(Parent, ClassInfo);
    ClassInfo = Provider->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Provider);
}

TLogicProviderID::TLogicProviderID(IPXObject* Owner, uint8_t Kind, uint16_t Count, uint8_t RegisterFlag,
                                   IAllocProvider* AllocProvider)
    : IVAQClass(&ClassID_TLogicProviderID),
      THexNum<unsigned short>(0),
      FBaseStorage(&FValue),
      FOwner(Owner),
      FAllocProvider(AllocProvider),
      FCount(Count),
      FKind(Kind),
      FRegisterFlag(RegisterFlag) {
    LogCreation();
    if (FCount != 0) {
        Allocate();
        EnterReg();
    }
}

TLogicProviderID::TLogicProviderID(IPXObject* Owner, uint8_t Kind, uint16_t* BaseStorage, uint16_t Offset)
    : IVAQClass(&ClassID_TLogicProviderID),
      THexNum<unsigned short>(0),
      FBaseStorage(BaseStorage != nullptr ? BaseStorage : &FValue),
      FOwner(Owner),
      FOffset(Offset),
      FKind(Kind),
      FRegisterFlag(1) {
    LogCreation();
    EnterReg();
}

TLogicProviderID::~TLogicProviderID() {
    TLogicWalkGate::TShared Gate;
    LeaveReg();
    LeaveAlloc();
}

void TLogicProviderID::LogCreation() {
    if (Debugging())
        VAQLog(ProviderLog, u"ILogicProviderID(%p) IAllocProvider(%p)",
               static_cast<const void*>(static_cast<ILogicProviderID*>(this)),
               static_cast<const void*>(FAllocProvider));
}

bool TLogicProviderID::Assign(Bo_ns::IVAQClass* Source) {
    TLogicWalkGate::TShared Gate;
    auto* Other = dynamic_cast<TLogicProviderID*>(Source);
    if (Other == nullptr || Other == this)
        return false;
    SetBase(Other->GetLogicBase(), true, false);
    SetCount(Other->GetLogicCount(), true, false);
    SetOffset(Other->GetLogicOffset(), true);
    return true;
}

// ---- where the provider lives

IBaseDevice* TLogicProviderID::GetDevice() {
    // Every logic id's value asks for its device: the casts are remembered per kind of object.
    if (FAllocProvider != nullptr)
        if (auto* Device = Bo_ns::MemoCast<IBaseDevice>(FAllocProvider))
            return Device;
    return DeviceOfOwner(FOwner);
}

IAllocProvider* TLogicProviderID::LookUpAllocProvider() {
    if (FKind == GlobalLogicKind)
        return ProjectAllocProvider(FOwner);
    if (IBaseDevice* Device = GetDevice())
        if (auto* Provider = dynamic_cast<IAllocProvider*>(Device))
            return Provider;
    return FAllocProvider;
}

uint32_t TLogicProviderID::GetLogicID() {
    IBaseDevice* Device = GetDevice();
    auto* Block = Bo_ns::MemoCast<Bo_ns::IBlockObject>(Device);
    if (Block != nullptr)
        return (Block->GetID() & 0xFF) << 24 | GetAddress();
    return FKind == GlobalLogicKind ? GetAddress() : 0;
}

UnicodeString TLogicProviderID::GetText(bool WithDevice) {
    // The display text of the provider's logic id, read where the owner sits (so that it finds the
    // project), without a register and without a report of its end.
    TLogicID ID(FOwner != nullptr ? FOwner->AsBlockObject() : nullptr, nullptr, UnicodeString(),
                TLogicID::FlagTemporary);
    static_cast<Bo_ns::THexNum<unsigned int>&>(ID).SetValue(GetLogicID());
    return ID.GetText(WithDevice, false, this);
}

UnicodeString TLogicProviderID::GetKindName() {
    return GetLogicProviderKindName(FKind, this);
}

bool TLogicProviderID::SetKind(uint8_t Kind) {
    if (Kind == FKind)
        return false;
    FKind = Kind;
    return true;
}

// ---- the registry steps

bool TLogicProviderID::IsAllocated() {
    IAllocProvider* Provider = LookUpAllocProvider();
    TLogicProviderIDs* Registry = Provider != nullptr ? Provider->GetLogicAllocIDs() : nullptr;
    return Registry != nullptr && Registry->IsAllocated(this);
}

bool TLogicProviderID::Allocate() {
    TLogicWalkGate::TShared Gate;
    if (FCount == 0 || FOffset != 0)
        return false;
    IAllocProvider* Provider = LookUpAllocProvider();
    TLogicProviderIDs* Registry = Provider != nullptr ? Provider->GetLogicAllocIDs() : nullptr;
    if (Registry == nullptr)
        return false;
    LeaveAlloc();
    // No other allocation searches the registry until this block is entered there.
    std::lock_guard<std::mutex> Placing(Registry->GetPlacementLock());
    uint32_t Start = 1;
    if (!Registry->FindFreeAddr(Start, FCount, Provider->GetMaxLogicProviderIDs(), nullptr))
        return false;
    *FBaseStorage = static_cast<uint16_t>(Start);
    EnterAlloc();
    return true;
}

void TLogicProviderID::EnterAlloc() {
    TLogicWalkGate::TShared Gate;
    IAllocProvider* Provider = LookUpAllocProvider();
    TLogicProviderIDs* Registry = Provider != nullptr ? Provider->GetLogicAllocIDs() : nullptr;
    if (Registry != nullptr && GetLogicBase() != 0)
        EnterAllocOf(this, Registry);
}

void TLogicProviderID::LeaveAlloc() {
    TLogicWalkGate::TShared Gate;
    LeaveAllocOf(this);
}

void TLogicProviderID::EnterReg() {
    TLogicWalkGate::TShared Gate;
    if (FRegisterFlag == 0 || FOffset == Unplaced)
        return;
    IAllocProvider* Provider = LookUpAllocProvider();
    TLogicProviderIDs* Registry = Provider != nullptr ? Provider->GetLogicProviderIDs() : nullptr;
    if (Registry != nullptr)
        EnterRegOf(this, Registry);
}

void TLogicProviderID::LeaveReg() {
    TLogicWalkGate::TShared Gate;
    LeaveRegOf(this);
}

bool TLogicProviderID::AllocateOwnBlock(uint8_t Kind, uint16_t Count, bool Register) {
    TLogicWalkGate::TShared Gate;
    LeaveReg();
    LeaveAlloc();
    FBaseStorage = &FValue;
    FValue = 0;
    FKind = Kind;
    FCount = Count;
    FOffset = 0;
    FRegisterFlag = Register ? 1 : 0;
    if (!Allocate())
        return false;
    EnterReg();
    return true;
}

void TLogicProviderID::NotifyReferences() {
    TLogicWalkGate::TShared Gate;
    if (FRegEntered == nullptr || GetAddress() == 0)
        return;
    for (TLogicID* ID : FindReferences(GetLogicID(), 0))
        ID->AfterUpdate();
}

bool TLogicProviderID::Reregister() {
    TLogicWalkGate::TShared Gate;
    EnterAlloc();
    EnterReg();
    return true;
}

// ---- moves

void TLogicProviderID::SetBase(uint16_t Base, bool ClearRefs, bool Relocate) {
    TLogicWalkGate::TShared Gate;
    if (ClearRefs) {
        LeaveReg();
        ClearReferences();
        const bool WasAllocated = FAllocEntered != nullptr;
        LeaveAlloc();
        *FBaseStorage = Base;
        if (WasAllocated)
            EnterAlloc();
        EnterReg();
        return;
    }
    LeaveReg();
    LeaveAlloc();
    const uint16_t OldBase = GetLogicBase();
    *FBaseStorage = Base;
    if (Base != 0 && FCount != 0) {
        EnterAlloc();
        EnterReg();
        if (Relocate)
            this->Relocate(OldBase, int32_t{Base} - int32_t{OldBase});
    }
}

bool TLogicProviderID::SetCount(uint16_t Count, bool ClearRefs, bool Relocate) {
    TLogicWalkGate::TShared Gate;
    if (Count == FCount && !Relocate)
        return false;
    const uint16_t OldBase = GetLogicBase();
    const uint16_t OldCount = FCount;
    if (FCount != 0) {
        LeaveReg();
        if (ClearRefs) {
            if (!Relocate)
                ClearReferences();
            LeaveAlloc();
            *FBaseStorage = 0;
        }
    }
    // The block's length changes: out of the allocation registry while it does.
    LeaveAlloc();
    FCount = Count;
    if (Count == 0) {
        *FBaseStorage = 0;
        return true;
    }
    if (GetLogicBase() != 0) {
        EnterAlloc();
    } else if (!Allocate() && Relocate && OldBase != 0 && Count <= OldCount && OwnsBase()) {
        // No room elsewhere: the ids of the old block keep their addresses, so the block stays where it
        // was and keeps them; at base 0 a block allocated there later would take them over.
        *FBaseStorage = OldBase;
        EnterAlloc();
    }
    EnterReg();
    // A block that was never placed has no references; a failed allocation moves nothing.
    if (Relocate && GetLogicBase() != 0 && OldBase != 0)
        this->Relocate(OldBase, int32_t{GetLogicBase()} - int32_t{OldBase});
    return true;
}

bool TLogicProviderID::SetOffset(uint16_t Offset, bool ClearRefs) {
    TLogicWalkGate::TShared Gate;
    if (Offset == FOffset)
        return false;
    LeaveReg();
    if (ClearRefs)
        ClearReferences();
    const bool WasAllocated = FAllocEntered != nullptr;
    LeaveAlloc();
    FOffset = Offset;
    if (WasAllocated)
        EnterAlloc();
    EnterReg();
    return true;
}

bool TLogicProviderID::Deduplicate() {
    TLogicWalkGate::TShared Gate;
    if (FCount == 0 || GetLogicBase() == 0 || !OwnsBase())
        return false;
    const uint16_t OldAddress = GetAddress();
    // The registration follows the new address, so that the old one is left to the other holder.
    const bool WasRegistered = FRegEntered != nullptr;
    LeaveReg();
    LeaveAlloc();
    *FBaseStorage = 0;
    Allocate();
    if (WasRegistered)
        EnterReg();
    VAQLog(ProviderLog, u"LPID Deduplicate (%d)->(%d)", static_cast<int32_t>(OldAddress),
           static_cast<int32_t>(GetAddress()));
    return true;
}

int32_t TLogicProviderID::ChangeAllocProvider(IAllocProvider* Provider) {
    TLogicWalkGate::TShared Gate;
    VAQLog(ProviderLog, u"LPID %p AllocProvider change %p -> %p",
           static_cast<const void*>(static_cast<ILogicProviderID*>(this)), static_cast<const void*>(FAllocProvider),
           static_cast<const void*>(Provider));
    const uint32_t OldID = GetLogicID();
    LeaveReg();
    LeaveAlloc();
    if (OwnsBase())
        *FBaseStorage = 0;
    FAllocProvider = Provider;
    if (Provider != nullptr) {
        Allocate();
        EnterReg();
    }
    const uint32_t NewID = GetLogicID();
    if (OldID != 0 && (OldID & 0xFFFF) != 0) {
        TLogicID Source(NewID, 0x10);
        for (TLogicID* ID : FindReferences(OldID, 0))
            ID->AssignFrom(&Source);
    }
    return 1;
}

// ---- references

std::vector<TLogicID*> TLogicProviderID::FindReferences(uint32_t Value, size_t Largest) {
    std::vector<TLogicID*> Found;
    Bo_ns::TValueRegister* Register = LogicIDRegisterOf(FOwner);
    if (Register == nullptr || (Value & 0xFFFF) == 0)
        return Found;
    TLIDMatchIgnoreFlags Lister(Value, Largest == 0 ? SIZE_MAX : Largest, &Found);
    Register->List(Lister);
    return Found;
}

void TLogicProviderID::ClearReferences() {
    TLogicWalkGate::TShared Gate;
    if (LookUpAllocProvider() == nullptr || FOffset == Unplaced || FRegisterFlag == 0)
        return;
    const uint32_t Value = GetLogicID();
    // In batches until none is left; the register's lock is not held while the ids change.
    for (;;) {
        std::vector<TLogicID*> Batch = FindReferences(Value, TLIDMatchIgnoreFlags::DefaultLargest);
        size_t Cleared = 0;
        for (TLogicID* ID : Batch) {
            ID->Remove();
            Cleared += ID->GetAddress() == 0 ? 1 : 0;
        }
        if (Batch.size() < TLIDMatchIgnoreFlags::DefaultLargest || Cleared == 0)
            break;
    }
}

void TLogicProviderID::ListReferences(std::vector<ILogicID*>& List) {
    for (TLogicID* ID : FindReferences(GetLogicID(), 0))
        List.push_back(ID);
}

bool TLogicProviderID::IsReferenced() {
    return !FindReferences(GetLogicID(), 1).empty();
}

void TLogicProviderID::Relocate(uint16_t OldBase, int32_t Distance) {
    TLogicWalkGate::TShared Gate;
    if (Distance == 0 || FCount == 0)
        return;
    Bo_ns::TValueRegister* Register = LogicIDRegisterOf(FOwner);
    if (Register == nullptr)
        return;
    // All ids of the old block are collected first, so that none moves twice when the blocks overlap.
    TRangeLister Lister(static_cast<uint8_t>(GetLogicID() >> 24), OldBase, FCount);
    Register->List(Lister);
    for (TLogicID* ID : Lister.Found) {
        ID->SetAddress(static_cast<uint16_t>(ID->GetAddress() + Distance));
        VAQLog(MoveLog, u"Relocated Logic %s, new Addr = %08x", ID->GetText(true, true, nullptr),
               static_cast<uint32_t>(FValue));
    }
}

// ---- streaming

void TLogicProviderID::UnlockIOBuffer(Bo_ns::TBlockFilter* Filter, bool Flag, uint8_t Status, bool Reading,
                                      uint8_t* Buffer) {
    if (!Reading) {
        THexNum<unsigned short>::UnlockIOBuffer(Filter, Flag, Status, Reading, Buffer);
        return;
    }
    TLogicWalkGate::TShared Gate;
    const uint16_t Before = FValue;
    THexNum<unsigned short> Read(0);
    Read.UnlockIOBuffer(Filter, Flag, Status, Reading, Buffer);
    uint16_t Base = Read.GetValue();
    IAllocProvider* Provider = LookUpAllocProvider();
    if (Provider != nullptr && Provider->IsShiftLogicIDsOnRead() && Base != 0) {
        if (Base >= 0x10000 - 0x2000) {
            VAQLog(ProviderWarning, u"LPID %p Read (%04x): the shifted base would pass 0xffff, left unallocated",
                   static_cast<const void*>(static_cast<ILogicProviderID*>(this)), static_cast<uint32_t>(Base));
            Base = 0;
        } else {
            Base = static_cast<uint16_t>(Base + 0x2000);
        }
    }
    TLogicProviderIDs* Alloc = nullptr;
    TLogicProviderIDs* Reg = nullptr;
    if (Base != FValue) {
        Alloc = OwnsBase() ? FAllocEntered : nullptr;
        Reg = OwnsBase() ? FRegEntered : nullptr;
        if (Reg != nullptr)
            LeaveReg();
        if (Alloc != nullptr)
            LeaveAlloc();
        FValue = Base;
    }
    if (Debugging())
        VAQLog(ProviderLog, u"LPID %p Read (%04x) -> (%04x)",
               static_cast<const void*>(static_cast<ILogicProviderID*>(this)), static_cast<uint32_t>(Before),
               static_cast<uint32_t>(FValue));
    if (Alloc != nullptr)
        EnterAlloc();
    if (Reg != nullptr)
        EnterReg();
}

} // namespace Pxd_ns
