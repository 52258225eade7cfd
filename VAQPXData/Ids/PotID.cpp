// TPotID: construction, the value with its undo record and change line, assignment, pasting and cloning, the stream
// form, acceptance of a candidate and validation.
#include "VAQPXData/Ids/PotID.h"

#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/IDChecks.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <cstring>

namespace Pxd_ns {

namespace {

constexpr uint32_t PotIDChangeLog = 0x20000005;
constexpr uint32_t PotValidationLog = 0x2002;
constexpr int32_t PotIDGlobalKind = 5;
constexpr int32_t PotHighestKind = 25;

std::atomic<uint32_t> PotIDsAlive{0};

// The project at the root of the owner's tree, or null.
IPXProject* PotIDProjectOf(Bo_ns::IBlockObject* Owner) {
    Bo_ns::IBlockObject* Root = Owner;
    for (Bo_ns::IBlockObject* Up = Owner; Up != nullptr; Up = Up->GetParent())
        Root = Up;
    return Root != nullptr ? dynamic_cast<IPXProject*>(Root) : nullptr;
}

Bo_ns::TValueRegister* PotRegisterParamOf(Bo_ns::TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr || ClassInfo->GetParams().Count() < 1)
        return nullptr;
    // Only a prepared class info carries the register.
    const Bo_ns::TVAQPropertyData& First = ClassInfo->GetParams().Get(0);
    return First.GetKind() == Bo_ns::pdkPointer ? static_cast<Bo_ns::TValueRegister*>(First.AsPointer()) : nullptr;
}

// The clipboard of the project, known by its class.
bool IsPotClipboard(Bo_ns::IBlockObject* Object) {
    if (Object == nullptr)
        return false;
    const UnicodeString Name = Object->GetClassName();
    const std::u16string_view Text(Name);
    return Text == u"TClipboard" || (Text.size() > 12 && Text.substr(Text.size() - 12) == u"::TClipboard");
}

const TOldDataConverter& PotConverter() {
    return V8_0_0_ConvertPotID();
}

} // namespace

uint32_t CountLivePotIDs() noexcept {
    return PotIDsAlive.load();
}

// ---- construction

TPotID::TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register)
    : THexNumRegistered<unsigned int>(0, Parent, Register),
      IVAQClass(&ClassID_TPotID),
      FProject(PotIDProjectOf(Parent)) {
    ++PotIDsAlive;
}

TPotID::TPotID(uint32_t Value) : THexNumRegistered<unsigned int>(Value, nullptr, nullptr), IVAQClass(&ClassID_TPotID) {
    ++PotIDsAlive;
}

TPotID::TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : THexNumRegistered<unsigned int>(0, Parent, PotRegisterParamOf(ClassInfo)),
      IVAQClass(ClassInfo),
      FProject(PotIDProjectOf(Parent)) {
    ++PotIDsAlive;
    if (ClassInfo == nullptr) {
        SetClassInfo(&ClassID_TPotID);
        return;
    }
    const Bo_ns::TVAQVarParam& Params = ClassInfo->GetParams();
    if (Params.Count() >= 2 && Params.Get(1).GetKind() == Bo_ns::pdkText)
        FName = Params.Get(1).AsString();
    if (Params.Count() >= 3 && Params.Get(2).GetKind() == Bo_ns::pdkPointer && Params.Get(2).AsPointer() != nullptr)
        std::memcpy(&FKinds, Params.Get(2).AsPointer(), sizeof(FKinds));
}

Bo_ns::IVAQClass* TPotID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Value = new TPotID(Parent, ClassInfo);
    ClassInfo = Value->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Value);
}

TPotID::TPotID(const TPotID& Other)
    : THexNumRegistered<unsigned int>(Other),
      IVAQClass(Other),
      TVAQEditObject(Other),
      FProject(PotIDProjectOf(const_cast<TPotID&>(Other).GetParent())) {
    ++PotIDsAlive;
}

TPotID& TPotID::operator=(const TPotID& Other) {
    Bo_ns::THexNum<unsigned int>::operator=(Other);
    return *this;
}

TPotID::~TPotID() {
    FProperty.Detach();
    --PotIDsAlive;
}

IPXProject* TPotID::GetProject() {
    if (FProject == nullptr)
        FProject = PotIDProjectOf(GetParent());
    return FProject;
}

void TPotID::SetOwner(Bo_ns::IBlockObject* Owner) {
    SetParent(Owner);
    FProject = PotIDProjectOf(Owner);
}

// ---- the value

Bo_ns::IUndoManager* TPotID::RecordingUndo() {
    IPXProject* Project = GetProject();
    if (Project == nullptr || GetParent() == nullptr || !Platform::IsMainThread())
        return nullptr;
    return Project->GetProjectUndoManager();
}

bool TPotID::SetValue(unsigned int Value) {
    if (Value == GetValue())
        return false;
    Bo_ns::TVAQPropertyData Record;
    Record.SetFlags(2, true);
    BeforeUpdate(Record);
    bool Changed = true;
    if (IsBound())
        FValue = Value;
    else
        Changed = THexNumRegistered<unsigned int>::SetValue(Value);
    AfterUpdate(Record);
    return Changed;
}

void TPotID::Reset() {
    FValue = 0;
}

void TPotID::Clear() {
    SetValue(0);
}

void TPotID::BeforeUpdate(Bo_ns::TVAQPropertyData& Record) {
    if (FWorkingCopy)
        return;
    if (IsBound()) {
        // The property records its own undo step; off the main thread nothing is recorded.
        if (Platform::IsMainThread())
            FProperty->BeforeChange(nullptr, Record);
        return;
    }
    if (Bo_ns::IUndoManager* Undo = RecordingUndo())
        Undo->SaveObject(GetParent(), u"PotID BeforeUpdate", FName, Platform::Format(u"%08x", GetValue()));
}

void TPotID::AfterUpdate(Bo_ns::TVAQPropertyData& Record) {
    if (IsBound())
        FProperty->AfterChange(Record);
    if (FWorkingCopy || Vaqinfo_ns::InfoFormatter().GetMessageLevel() <= 4)
        return;
    UnicodeString Owner = u"(TEMPVALUE)";
    if (Bo_ns::IBlockObject* Parent = GetParent()) {
        if (auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Parent))
            Owner = Edit->GetLabel();
        else
            Owner = Parent->GetClassName();
    }
    Vaqinfo_ns::InfoFormatter().Print(PotIDChangeLog, u"PotID '%s.%s' changed to %08x (%s)", Owner, FName, GetValue(),
                                      GetText(false, false));
}

void TPotID::BindProperty(Bo_ns::IVAQPropertyIntern* Property) {
    FProperty.Attach(Property);
    if (!IsBound())
        return;
    Bo_ns::TVAQPropertyData Current;
    FProperty->ReadValue(Current, false);
    AfterUpdate(Current);
}

bool TPotID::SetAddress(uint16_t Address) {
    if (Address == GetAddress())
        return false;
    return SetValue((GetValue() & 0xFFFF0000) | Address);
}

// ---- assignment, pasting, cloning

bool TPotID::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TPotID*>(Source);
    if (Other == nullptr || Other == this || !IsAcceptedPotID(Other))
        return false;
    return SetValue(Other->GetValue());
}

int32_t TPotID::CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TPotID*>(Source);
    if (Other == nullptr)
        return 0;
    // The copy sits where this id sits, so that it localises to this place's device.
    TPotID Copy(GetParent(), static_cast<Bo_ns::TValueRegister*>(nullptr));
    Copy.FWorkingCopy = true;
    Copy.TakeValue(Other->GetValue());
    Copy.LocalizeID(nullptr);
    if (!IsAcceptedPotID(&Copy))
        return 0;
    return Assign(&Copy) ? 1 : 0;
}

Bo_ns::IVAQClass* TPotID::Clone(uint8_t) {
    Bo_ns::TVAQClassInfo* Info = GetClassInfo() != nullptr ? new Bo_ns::TVAQClassInfo(*GetClassInfo()) : nullptr;
    Bo_ns::IVAQClass* Made = nullptr;
    if (Info != nullptr && Bo_ns::GetClassBroker()->IsRegistered(Info->GetClassID()))
        Made = Bo_ns::GetClassBroker()->Create(Info->GetClassID(), GetParent(), Info);
    else
        Made = new TPotID(GetParent(), Info);
    if (auto* ID = dynamic_cast<TPotID*>(Made))
        ID->TakeValue(GetValue());
    return Made;
}

// ---- stream

int32_t TPotID::GetIOSize(Bo_ns::TBlockFilter* Filter, bool) const {
    return static_cast<int32_t>(PotConverter().GetStorageSize(Filter, const_cast<TPotID*>(this)->GetParent()));
}

uint8_t* TPotID::LockIOBuffer(Bo_ns::TBlockFilter* Filter, bool, uint8_t* Status, uint8_t* Scratch,
                              uint32_t ScratchSize) {
    if (Scratch == nullptr || ScratchSize < sizeof(uint32_t))
        throw Platform::Exception(u"TPotID::LockIOBuffer: the scratch buffer cannot hold the number");
    if (Status != nullptr)
        *Status = 0;
    const uint32_t Value = PotConverter().ConvertValue(Filter, GetParent(), GetValue());
    const uint32_t Width = PotConverter().GetStorageSize(Filter, GetParent());
    for (uint32_t Index = 0; Index < Width && Index < 4; ++Index)
        Scratch[Index] = static_cast<uint8_t>(Value >> (8 * (Width - 1 - Index)));
    return Scratch;
}

void TPotID::UnlockIOBuffer(Bo_ns::TBlockFilter* Filter, bool, uint8_t, bool Reading, uint8_t* Buffer) {
    if (!Reading)
        return;
    const uint32_t Width = PotConverter().GetStorageSize(Filter, GetParent());
    if (Width == 0)
        return;
    if (Buffer == nullptr)
        throw Platform::Exception(u"TPotID::UnlockIOBuffer: no buffer to read the number from");
    uint32_t Raw = 0;
    for (uint32_t Index = 0; Index < Width && Index < 4; ++Index)
        Raw = Raw << 8 | Buffer[Index];
    FValue = PotConverter().ConvertValue(Filter, GetParent(), Raw);
}

// ---- where the id points

IBaseDevice* TPotID::GetDevice() {
    IPXProject* Project = GetProject();
    return Project != nullptr && GetDeviceID() != 0 ? Project->GetDeviceByID(GetDeviceID()) : nullptr;
}

IBaseDevice* TPotID::GetOwnerDevice() {
    for (Bo_ns::IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent())
        if (auto* Device = dynamic_cast<IBaseDevice*>(Up))
            return Device;
    return nullptr;
}

IPotProviderID* TPotID::GetProvider() {
    if (GetAddress() == 0)
        return nullptr;
    IAllocProvider* Allocation = nullptr;
    if (IBaseDevice* Device = GetDevice())
        Allocation = dynamic_cast<IAllocProvider*>(Device);
    else if (IPXProject* Project = GetProject(); Project != nullptr && Project->AsPXO() != nullptr)
        Allocation = Project->AsPXO()->GetAllocProvider();
    return Allocation != nullptr ? Allocation->GetPPIDByAddr(GetAddress()) : nullptr;
}

IPXObject* TPotID::GetProviderObject() {
    IPotProviderID* Provider = GetProvider();
    return Provider != nullptr ? Provider->GetPotOwner() : nullptr;
}

int32_t TPotID::GetKind() {
    if (!IsSet())
        return 0;
    IPotProviderID* Provider = GetProvider();
    int32_t Kind = 0;
    if (Provider == nullptr || !Provider->GetPotKind(Kind))
        return 0;
    return Kind;
}

bool TPotID::IsHardwarePot() {
    if (!IsSet())
        return false;
    const int32_t Kind = GetKind();
    return Kind == 1 || Kind == 2 || Kind == 3 || Kind == 5;
}

IEncoder* TPotID::GetEncoder() {
    IPotProviderID* Provider = GetProvider();
    return Provider != nullptr ? Provider->GetEncoder() : nullptr;
}

IVirtualMixer* TPotID::GetMixer() {
    IPXObject* Owner = GetProviderObject();
    IBaseDevice* Device = GetDevice();
    for (Bo_ns::IBlockObject* Up = Owner != nullptr ? Owner->AsBlockObject() : nullptr; Up != nullptr;
         Up = Up->GetParent()) {
        if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Up))
            return Mixer;
        if (auto* Child = Device != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(Up) : nullptr)
            if (IVirtualMixer* Mixer = Child->GetVirtualMixer())
                return Mixer;
    }
    return nullptr;
}

// ---- acceptance

bool TPotID::IsAcceptedPotID(IPotID* Candidate) {
    if (Candidate == nullptr)
        return false;
    const int32_t Kind = Candidate->GetKind();
    if (Kind != 0 && Kind != PotIDGlobalKind)
        return IsAccepted(Candidate, Candidate->GetDevice(), Candidate->GetMixer());
    return IsAccepted(Candidate, nullptr, nullptr);
}

bool TPotID::IsAccepted(IPotID* Candidate, IBaseDevice* Device, IVirtualMixer* Mixer) {
    if (Candidate == nullptr)
        return false;
    if (Candidate->GetValue() == 0)
        return true; // a pot id may always be emptied
    Bo_ns::IBlockObject* Owner = GetParent();
    // The holding project object: the owner, or the parent of a value vector.
    IPXObject* Place = Owner != nullptr ? dynamic_cast<IPXObject*>(Owner) : nullptr;
    if (Place == nullptr && Owner != nullptr && Owner->GetParent() != nullptr)
        Place = dynamic_cast<IPXObject*>(Owner->GetParent());
    if (Place == nullptr)
        return true;
    const bool Referable = Place->CanReferencePot(this, Candidate, Device, Mixer);
    // A value vector of the clipboard holds whatever was copied.
    if (dynamic_cast<IPXObject*>(Owner) == nullptr && IsPotClipboard(Owner->GetParent()))
        return true;
    IBaseDevice* OwnerDevice = GetOwnerDevice();
    IBaseDevice* CandidateDevice = Candidate->GetDevice();
    const int32_t Kind = Candidate->GetKind();
    bool Accepted = false;
    if (Referable && OwnerDevice == CandidateDevice) {
        Accepted = true;
    } else if (Kind == PotIDGlobalKind) {
        // Global pots may be used on every device.
        Accepted = true;
    } else if (OwnerDevice == nullptr) {
        // A project-wide holder takes a device's pot when the device sends logic control.
        auto* Object = CandidateDevice != nullptr ? dynamic_cast<IPXObject*>(CandidateDevice) : nullptr;
        Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
        Accepted =
            Object != nullptr && (Properties == nullptr || Properties->GetPropValue<int32_t>(u"SendLogicControl") != 0);
    }
    return Accepted && Kind >= 0 && Kind <= PotHighestKind && ((FKinds >> Kind) & 1u) != 0;
}

// ---- validation

int32_t TPotID::ValidateDataResult() {
    return IDStatus(*this, GetDeviceID(), [this] { return IsAcceptedPotID(this); });
}

int32_t TPotID::ValidateData(Bo_ns::TVAQResultInfo* Sink, int32_t Code) {
    if (Code == 0)
        Code = ValidateDataResult();
    const uint32_t Value = GetValue();
    const UnicodeString Text = GetText(false, false);
    if (Code == -1) {
        auto* Device = dynamic_cast<IPXObject*>(GetDevice());
        const UnicodeString Name = Device != nullptr ? Device->GetName() : UnicodeString(u"(unknown)");
        const UnicodeString Message = Platform::Format(
            u"PotID %s (%08x) was provided by %s and is not longer valid (Cleared)", Text, Value, Name);
        Vaqinfo_ns::InfoFormatter().Print(PotValidationLog, u"%s", Message);
        if (Sink != nullptr)
            Vaqinfo_ns::InfoFormatter().Print(PotValidationLog, u"%s", Sink->GetText(nullptr));
        Reset();
        return 2;
    }
    const UnicodeString Message = ClearedIDMessage(u"PotID", Code, Text, Value, GetDeviceID());
    if (Message.IsEmpty())
        return 0;
    LogClearedID(Sink, Message);
    Reset();
    return 1;
}

// ---- data identity

bool TPotID::FillUID(Bo_ns::IUID* UID) {
    auto* Owner = GetParent() != nullptr ? dynamic_cast<Bo_ns::IDataID*>(GetParent()) : nullptr;
    return Owner != nullptr && Owner->FillUID(UID);
}

bool TPotID::GetUID(Bo_ns::IUID* UID) {
    auto* Owner = GetParent() != nullptr ? dynamic_cast<Bo_ns::IDataID*>(GetParent()) : nullptr;
    return Owner != nullptr && Owner->GetUID(UID);
}

} // namespace Pxd_ns
