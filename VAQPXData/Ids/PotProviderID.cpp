// TPotProviderID: construction, the registry steps, moves of base, count and offset, the read of the stored base,
// the pot ids that refer to a provider and the device's pot of its address.
#include "VAQPXData/Ids/PotProviderID.h"

#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Pxd_ns {

namespace {

constexpr uint32_t PPIDLog = 0x2005;      // DEBUG, generated messages
constexpr uint32_t PPIDWarning = 0x2003;  // WARN, generated messages
constexpr uint32_t PPIDPotIDRegister = 3; // the project's register of pot ids
constexpr int32_t PPIDGlobalKind = 5;
constexpr int32_t PPIDUpDownKind = 23;
constexpr uint16_t PPIDReadOffset = 0x2000;
constexpr const char* PPIDGuardSource = "VAQPXData/PotIDProvider";

std::atomic<uint32_t> PPIDsAlive{0};

bool PPIDDebugging() {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() > 4;
}

const void* PPIDPtr(const IPotProviderID* Provider) {
    return Provider;
}

IBaseDevice* PPIDDeviceOfOwner(IPXObject* Owner) {
    if (Owner == nullptr)
        return nullptr;
    if (auto* Device = dynamic_cast<IBaseDevice*>(Owner))
        return Device;
    return Owner->GetDevice();
}

IPXProject* PPIDProjectOfOwner(IPXObject* Owner) {
    return Owner != nullptr ? Owner->GetProject() : nullptr;
}

IAllocProvider* PPIDProjectAllocProvider(IPXObject* Owner) {
    IPXProject* Project = PPIDProjectOfOwner(Owner);
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    return Root != nullptr ? Root->GetAllocProvider() : nullptr;
}

// Runs one step of a clean-up inside a call guard: an exception is logged with the guard's place and
// the next step runs.
template <class F>
void PPIDGuardedStep(const char* Function, int Line, const char* Step, F&& Call) {
    Vaqinfo_ns::TVAQExceptionStruct Guard(PPIDGuardSource, Function, Line, Step);
    try {
        Guard.Call(std::forward<F>(Call));
    } catch (...) {
        // Reported by the guard.
    }
}

// The undo manager for a record now: on the main thread of a project.
Bo_ns::IUndoManager* PPIDRecordingUndo(IPXObject* Owner) {
    IPXProject* Project = PPIDProjectOfOwner(Owner);
    if (Project == nullptr || !Platform::IsMainThread())
        return nullptr;
    return Project->GetProjectUndoManager();
}

Bo_ns::IBOBaseVector* PPIDDevicePots(IBaseDevice* Device) {
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    return Audio != nullptr ? Audio->GetPots() : nullptr;
}

// The pot ids of a register with one value.
class TPPIDPotIDMatch : public Bo_ns::IValueLister {
public:
    explicit TPPIDPotIDMatch(uint32_t Value) noexcept : FValue(Value) {}
    bool ListValue(Bo_ns::IRegisteredValue* Value) override {
        auto* ID = dynamic_cast<TPotID*>(Value);
        if (ID != nullptr && ID->GetValue() == FValue)
            Found.push_back(ID);
        return true;
    }
    std::vector<TPotID*> Found;

private:
    uint32_t FValue;
};

} // namespace

uint32_t CountLivePotProviderIDs() noexcept {
    return PPIDsAlive.load();
}

// ---- construction

TPotProviderID::TPotProviderID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : IVAQClass(ClassInfo),
      THexNum<unsigned short>(0),
      FBaseStorage(&FValue),
      FOwner(dynamic_cast<IPXObject*>(Parent)),
      FCount(1),
      FRegisterFlag(1) {
    ++PPIDsAlive;
    if (ClassInfo == nullptr)
        SetClassInfo(&ClassID_TPotProviderID);
    uint32_t Flag = 1;
    if (ClassInfo != nullptr) {
        const Bo_ns::TVAQVarParam& Params = ClassInfo->GetParams();
        if (Params.Count() >= 1)
            Flag = Params.Get(0).AsUInt32();
        if (Params.Count() >= 2)
            FKind = static_cast<uint8_t>(Params.Get(1).AsUInt32());
    }
    IBaseDevice* Device = Flag == 1 ? PPIDDeviceOfOwner(FOwner) : nullptr;
    FAllocProvider = Device != nullptr ? dynamic_cast<IAllocProvider*>(Device) : PPIDProjectAllocProvider(FOwner);
    TLogicWalkGate::TShared Gate;
    Allocate();
    Register();
}

Bo_ns::IVAQClass* TPotProviderID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Provider = new TPotProviderID(Parent, ClassInfo);
    ClassInfo = Provider->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Provider);
}

TPotProviderID::TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t Count, bool Register, IAllocProvider* Alloc)
    : IVAQClass(&ClassID_TPotProviderID),
      THexNum<unsigned short>(0),
      FBaseStorage(&FValue),
      FOwner(Owner),
      FAllocProvider(Alloc),
      FCount(Count),
      FKind(Kind),
      FRegisterFlag(Register ? 1 : 0) {
    ++PPIDsAlive;
    if (FCount == 0)
        return;
    TLogicWalkGate::TShared Gate;
    Allocate();
    this->Register();
}

TPotProviderID::TPotProviderID(IPXObject* Owner, uint8_t Kind, uint16_t* BaseStorage, uint16_t Offset)
    : IVAQClass(&ClassID_TPotProviderID),
      THexNum<unsigned short>(0),
      FBaseStorage(BaseStorage != nullptr ? BaseStorage : &FValue),
      FOwner(Owner),
      FOffset(Offset),
      FKind(Kind),
      FRegisterFlag(1) {
    ++PPIDsAlive;
    TLogicWalkGate::TShared Gate;
    Register();
}

TPotProviderID::~TPotProviderID() {
    {
        TLogicWalkGate::TShared Gate;
        Unregister();
        UnregisterAlloc();
    }
    --PPIDsAlive;
}

// ---- where the provider lives

IBaseDevice* TPotProviderID::GetDevice() {
    if (FAllocProvider != nullptr)
        return dynamic_cast<IBaseDevice*>(FAllocProvider);
    return PPIDDeviceOfOwner(FOwner);
}

IAllocProvider* TPotProviderID::LookUpAllocProvider() {
    if (FAllocProvider != nullptr)
        return FAllocProvider;
    if (IBaseDevice* Device = PPIDDeviceOfOwner(FOwner))
        if (auto* Provider = dynamic_cast<IAllocProvider*>(Device))
            return Provider;
    return PPIDProjectAllocProvider(FOwner);
}

IFixEncoders* TPotProviderID::AsFixEncoders() {
    return FOwner != nullptr ? dynamic_cast<IFixEncoders*>(FOwner) : nullptr;
}

uint32_t TPotProviderID::GetPotID() {
    IBaseDevice* Device = GetDevice();
    uint32_t Value = 0;
    if (Device != nullptr)
        Value = uint32_t{Device->GetDeviceID()} << 24;
    if (Device != nullptr || FKind == PPIDGlobalKind)
        Value |= GetPotAddr();
    return Value;
}

// ---- the registry steps

bool TPotProviderID::IsAllocated() {
    IAllocProvider* Provider = LookUpAllocProvider();
    TPotProviderIDs* Registry = Provider != nullptr ? Provider->GetPotAllocIDs() : nullptr;
    return Registry != nullptr && Registry->IsAllocated(this);
}

void TPotProviderID::Allocate() {
    if (FCount == 0 || FOffset != 0 || !OwnsBase())
        return;
    IAllocProvider* Provider = LookUpAllocProvider();
    TPotProviderIDs* Registry = Provider != nullptr ? Provider->GetPotAllocIDs() : nullptr;
    if (Registry == nullptr)
        return;
    UnregisterAlloc();
    // The project's limit serves the devices too; without one (no constants table) the space's own.
    IAllocProvider* Project = PPIDProjectAllocProvider(FOwner);
    uint32_t Limit = (Project != nullptr ? Project : Provider)->GetMaxLogicProviderIDs();
    if (Limit == 0)
        Limit = Provider->GetMaxPotProviderIDs();
    if (Registry->AllocateFirstFit(this, FCount, Limit))
        FAllocEntered = Registry;
}

void TPotProviderID::RegisterAlloc() {
    IAllocProvider* Provider = LookUpAllocProvider();
    TPotProviderIDs* Registry = Provider != nullptr ? Provider->GetPotAllocIDs() : nullptr;
    if (Registry != nullptr && GetPotBase() != 0)
        EnterAllocOf(this, Registry);
}

void TPotProviderID::UnregisterAlloc() {
    LeaveAllocOf(this);
}

void TPotProviderID::Register() {
    if (FRegisterFlag != 1 || FOffset == Unplaced)
        return;
    IAllocProvider* Provider = LookUpAllocProvider();
    TPotProviderIDs* Registry = Provider != nullptr ? Provider->GetPotProviderIDs() : nullptr;
    if (Registry != nullptr)
        EnterRegOf(this, Registry);
}

void TPotProviderID::Unregister() {
    LeaveRegOf(this);
}

// ---- moves

bool TPotProviderID::SetAddrRange(uint16_t Count) {
    if (Count == FCount)
        return false;
    TLogicWalkGate::TShared Gate;
    if (FCount != 0) {
        constexpr const char* Function = "TPotProviderID::SetAddrRange";
        PPIDGuardedStep(Function, __LINE__, "Unregister()", [this] { Unregister(); });
        PPIDGuardedStep(Function, __LINE__, "RemoveFromPotIDs()", [this] { RemoveFromPotIDs(); });
        PPIDGuardedStep(Function, __LINE__, "UnregisterAlloc()", [this] { UnregisterAlloc(); });
        *FBaseStorage = 0;
    }
    FCount = Count;
    if (Count == 0) {
        *FBaseStorage = 0;
        return true;
    }
    if (GetPotBase() != 0)
        RegisterAlloc();
    else
        Allocate();
    Register();
    return true;
}

void TPotProviderID::SetBase(uint16_t Base, bool ClearRefs) {
    TLogicWalkGate::TShared Gate;
    Unregister();
    if (ClearRefs) {
        RemoveFromPotIDs();
        // The block moves with the base: out of the allocation list while it does.
        const bool WasAllocated = FAllocEntered != nullptr;
        UnregisterAlloc();
        *FBaseStorage = Base;
        if (WasAllocated)
            RegisterAlloc();
        Register();
        return;
    }
    UnregisterAlloc();
    *FBaseStorage = Base;
    if (Base == 0 || FCount == 0)
        return;
    RegisterAlloc();
    Register();
}

bool TPotProviderID::SetOffset(uint16_t Offset) {
    if (Offset == FOffset)
        return false;
    TLogicWalkGate::TShared Gate;
    Unregister();
    RemoveFromPotIDs();
    const bool WasAllocated = FAllocEntered != nullptr;
    UnregisterAlloc();
    FOffset = Offset;
    if (WasAllocated)
        RegisterAlloc();
    Register();
    return true;
}

bool TPotProviderID::Reallocate() {
    if (FCount == 0 || GetPotBase() == 0 || !OwnsBase())
        return false;
    TLogicWalkGate::TShared Gate;
    UnregisterAlloc();
    // Out of the provider list while the address changes; back at the new one.
    const bool WasRegistered = FRegEntered != nullptr;
    Unregister();
    *FBaseStorage = 0;
    Allocate();
    if (WasRegistered)
        Register();
    return true;
}

// ---- the stored base

uint16_t TPotProviderID::ShiftedBase(uint16_t Stored) {
    IAllocProvider* Provider = LookUpAllocProvider();
    if (Provider == nullptr || !Provider->IsShiftPotIDsOnRead() || Stored == 0)
        return Stored;
    if (uint32_t{Stored} + PPIDReadOffset > 0xFFFF) {
        VAQLog(PPIDWarning, u"PPID %p Read (%04x): the shifted base would pass 0xffff, left unallocated", PPIDPtr(this),
               static_cast<uint32_t>(Stored));
        return 0;
    }
    return static_cast<uint16_t>(Stored + PPIDReadOffset);
}

void TPotProviderID::PlaceReadBase(uint16_t Base, uint16_t Before) {
    TLogicWalkGate::TShared Gate;
    if (Base != GetPotBase()) {
        Unregister();
        UnregisterAlloc();
        *FBaseStorage = Base;
        if (FCount != 0)
            RegisterAlloc();
        Register();
    }
    if (PPIDDebugging())
        VAQLog(PPIDLog, u"PPID %p Read (%04x) -> (%04x)", PPIDPtr(this), static_cast<uint32_t>(Before),
               static_cast<uint32_t>(GetPotBase()));
}

void TPotProviderID::ReadBase(uint16_t Stored) {
    PlaceReadBase(ShiftedBase(Stored), GetPotBase());
}

void TPotProviderID::UnlockIOBuffer(Bo_ns::TBlockFilter* Filter, bool Flag, uint8_t Status, bool Reading,
                                    uint8_t* Buffer) {
    if (!Reading) {
        THexNum<unsigned short>::UnlockIOBuffer(Filter, Flag, Status, Reading, Buffer);
        return;
    }
    THexNum<unsigned short> Read(0);
    Read.UnlockIOBuffer(Filter, Flag, Status, Reading, Buffer);
    const uint16_t Before = FValue;
    const uint16_t Base = ShiftedBase(Read.GetValue());
    if (OwnsBase())
        PlaceReadBase(Base, Before);
    else
        FValue = Base;
}

// ---- texts

namespace {

// The provider's pot id, where its owner sits, without a register.
class TPPIDPotID {
public:
    explicit TPPIDPotID(TPotProviderID& Provider)
        : FID(Provider.GetPotOwner() != nullptr ? Provider.GetPotOwner()->AsBlockObject() : nullptr,
              static_cast<Bo_ns::TValueRegister*>(nullptr)) {
        FID.TakeValue(Provider.GetPotID());
    }
    TPotID& operator*() noexcept { return FID; }
    TPotID* operator->() noexcept { return &FID; }

private:
    TPotID FID;
};

} // namespace

UnicodeString TPotProviderID::GetText(bool WithSide, bool WithDevice) {
    return TPPIDPotID(*this)->GetText(WithSide, WithDevice);
}

UnicodeString TPotProviderID::GetKindText(bool WithSide) {
    return TPPIDPotID(*this)->GetKindText(WithSide);
}

UnicodeString TPotProviderID::GetSourceText() {
    return TPPIDPotID(*this)->GetSourceText();
}

UnicodeString TPotProviderID::GetKindName() {
    return GetPotKindName(FKind);
}

// ---- the pot ids that refer to the provider

std::vector<TPotID*> TPotProviderID::FindPotIDs() {
    const uint32_t Value = GetPotID();
    Bo_ns::TValueRegister* Register = ProjectValueRegister(PPIDProjectOfOwner(FOwner), PPIDPotIDRegister);
    // A provider without an address names no pot id (0 is no reference).
    if (Register == nullptr || (Value & 0xFFFF) == 0)
        return {};
    TPPIDPotIDMatch Match(Value);
    Register->List(Match);
    return std::move(Match.Found);
}

void TPotProviderID::ListPotIDs(std::vector<IPotID*>& List) {
    List.clear();
    for (TPotID* ID : FindPotIDs())
        List.push_back(ID);
}

void TPotProviderID::RemoveFromPotIDs() {
    TLogicWalkGate::TShared Gate;
    IAllocProvider* Provider = nullptr;
    PPIDGuardedStep("TPotProviderID::RemoveFromPotIDs", __LINE__, "AP = GetAllocProvider()",
                    [this, &Provider] { Provider = LookUpAllocProvider(); });
    if (Provider != nullptr && FOffset != Unplaced && FRegisterFlag == 1) {
        // Collected under the register's lock, cleared after it.
        for (TPotID* ID : FindPotIDs()) {
            if (Bo_ns::IUndoManager* Undo = PPIDRecordingUndo(FOwner); Undo != nullptr && ID->GetParent() != nullptr)
                Undo->SaveObject(ID->GetParent(), u"Remove", u"PotID", ID->GetText(false, false));
            ID->Clear();
        }
    }
    RemoveEncoder();
}

// ---- the device's pot of the address

IEncoder* TPotProviderID::GetEncoder() {
    if (FKind == PPIDGlobalKind || FKind == PPIDUpDownKind)
        return FOwner != nullptr ? dynamic_cast<IEncoder*>(FOwner) : nullptr;
    if (GetPotAddr() == 0)
        return nullptr;
    Bo_ns::IBOBaseVector* Pots = PPIDDevicePots(GetDevice());
    Bo_ns::IBlockObject* Pot = Pots != nullptr ? Pots->GetByID(GetPotAddr()) : nullptr;
    return Pot != nullptr ? dynamic_cast<IEncoder*>(Pot) : nullptr;
}

namespace {

// Appends a pot with the block ID to the device's pot list ("Insert Pot"); null when none was made.
Bo_ns::IBlockObject* PPIDInsertDevicePot(Bo_ns::IBOBaseVector* Pots, uint16_t Address, IPXObject* Owner) {
    if (Pots == nullptr)
        return nullptr;
    if (Bo_ns::IUndoManager* Undo = PPIDRecordingUndo(Owner))
        Undo->SaveObject(Pots->GetBlockObjectIntf2(), u"Insert Pot", u"", u"");
    Bo_ns::IBlockObject* Pot = Pots->Add(Bo_ns::InvalidIndex);
    if (Pot != nullptr)
        Pot->SetID(Address, 0);
    return Pot;
}

void PPIDLabelPot(Bo_ns::IBlockObject* Pot, const UnicodeString& Label, IPXObject* Owner) {
    if (Pot == nullptr)
        return;
    if (Bo_ns::IUndoManager* Undo = PPIDRecordingUndo(Owner))
        Undo->SaveObject(Pot, u"Updt Encoder", u"", u"");
    if (auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Pot))
        Edit->SetLabel(Label);
}

} // namespace

IEncoder* TPotProviderID::GetOrInsertEncoder(const UnicodeString& Label, bool KeepLabel) {
    auto* Own = FOwner != nullptr ? dynamic_cast<IEncoder*>(FOwner) : nullptr;
    if (FKind == PPIDGlobalKind)
        return Own;
    // No pot stands for an address that was never allocated.
    Bo_ns::IBOBaseVector* Pots = GetPotAddr() != 0 ? PPIDDevicePots(GetDevice()) : nullptr;
    if (FKind == PPIDUpDownKind) {
        if (Pots != nullptr && Pots->GetByID(GetPotAddr()) == nullptr)
            PPIDLabelPot(PPIDInsertDevicePot(Pots, GetPotAddr(), FOwner), Label, FOwner);
        return Own;
    }
    IEncoder* Encoder = GetEncoder();
    if (Encoder == nullptr) {
        Bo_ns::IBlockObject* Pot = PPIDInsertDevicePot(Pots, GetPotAddr(), FOwner);
        Encoder = Pot != nullptr ? dynamic_cast<IEncoder*>(Pot) : nullptr;
    }
    if (Encoder != nullptr && !KeepLabel) {
        IPXObject* Object = Encoder->GetEncoderObject();
        PPIDLabelPot(Object != nullptr ? Object->AsBlockObject() : dynamic_cast<Bo_ns::IBlockObject*>(Encoder), Label,
                     FOwner);
    }
    return Encoder;
}

void TPotProviderID::RemoveEncoder() {
    if (FKind == PPIDGlobalKind || GetPotAddr() == 0)
        return;
    Bo_ns::IBOBaseVector* Pots = PPIDDevicePots(GetDevice());
    if (Pots == nullptr)
        return;
    Bo_ns::IBlockObject* Pot = Pots->GetByID(GetPotAddr());
    if (Pot == nullptr || (FKind != PPIDUpDownKind && dynamic_cast<IEncoder*>(Pot) == nullptr))
        return;
    if (Bo_ns::IUndoManager* Undo = PPIDRecordingUndo(FOwner))
        Undo->SaveObject(Pots->GetBlockObjectIntf2(), u"Delete Pot", u"", u"");
    Pots->Delete(Pot);
}

} // namespace Pxd_ns
