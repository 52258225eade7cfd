// TAudioID: construction, copies, the value with its undo steps and change log, validation and acceptance.
#include "VAQPXData/Ids/AudioID.h"

#include "Platform/Format.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

using namespace AudioIDBits;

std::atomic<int64_t> AudioIDInstances{0};

// Log codes: the validation repairs (WARN) and the change log line (level 5).
constexpr uint32_t ValidateLogCode = 0x2002;
constexpr uint32_t ChangeLogCode = 0x20000005;

} // namespace

// ---- construction

IPXProject* TAudioID::ProjectOf(Bo_ns::IBlockObject* Owner) noexcept {
    if (Owner == nullptr)
        return nullptr;
    Bo_ns::IBlockObject* Root = Owner->GetRoot();
    return dynamic_cast<IPXProject*>(Root != nullptr ? Root : Owner);
}

Bo_ns::TValueRegister* TAudioID::ProjectRegister(IPXProject* Project) noexcept {
    return ProjectValueRegister(Project, AudioIDRegisterNumber);
}

TAudioID::TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
                   uint32_t Flags, uint8_t PreferredSubChannel)
    : THexNumRegistered<unsigned int>(0, Parent, Register),
      IVAQClass(&ClassID_TAudioID),
      FName(Name),
      FFlags(Flags),
      FPreferredSubChannel(PreferredSubChannel),
      FProject(ProjectOf(Parent)) {
    AudioIDInstances.fetch_add(1, std::memory_order_relaxed);
    Refresh(nullptr);
}

TAudioID::TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : THexNumRegistered<unsigned int>(0, Parent, ProjectRegister(ProjectOf(Parent))),
      IVAQClass(ClassInfo),
      FProject(ProjectOf(Parent)) {
    if (ClassInfo == nullptr)
        SetClassInfo(&ClassID_TAudioID);
    AudioIDInstances.fetch_add(1, std::memory_order_relaxed);
    Refresh(nullptr);
}

TAudioID::TAudioID(IPXProject* Project, uint32_t Value)
    : THexNumRegistered<unsigned int>(Value, nullptr, ProjectRegister(Project)),
      IVAQClass(&ClassID_TAudioID),
      FProject(Project) {
    AudioIDInstances.fetch_add(1, std::memory_order_relaxed);
    Refresh(nullptr);
}

TAudioID::TAudioID(IPXProject* Project, IAudioIDProvider* Provider, uint32_t Flags)
    : THexNumRegistered<unsigned int>(Provider != nullptr ? Provider->GetAddrRecord() & DeviceMask : 0, nullptr,
                                      ProjectRegister(Project)),
      IVAQClass(&ClassID_TAudioID),
      FFlags(Flags),
      FProject(Project) {
    AudioIDInstances.fetch_add(1, std::memory_order_relaxed);
    Refresh(Provider);
}

TAudioID::TAudioID(uint32_t Value, uint32_t Flags)
    : THexNumRegistered<unsigned int>(Value, nullptr, nullptr), IVAQClass(&ClassID_TAudioID), FFlags(Flags) {
    AudioIDInstances.fetch_add(1, std::memory_order_relaxed);
}

Bo_ns::IVAQClass* TAudioID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Value = new TAudioID(Parent, ClassInfo);
    ClassInfo = Value->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Value);
}

TAudioID::TAudioID(const TAudioID& Other)
    : THexNumRegistered<unsigned int>(Other),
      IVAQClass(Other),
      TVAQEditObject(Other),
      FName(Other.FName),
      FFlags(Other.FFlags),
      FSourceDeviceKind(Other.FSourceDeviceKind),
      FChannelIndex(Other.FChannelIndex),
      FProject(Other.FProject),
      FProviderInfo(Other.FProviderInfo),
      FProviderAddr(Other.FProviderAddr),
      FSourceObject(Other.FSourceObject) {
    AudioIDInstances.fetch_add(1, std::memory_order_relaxed);
}

TAudioID& TAudioID::operator=(const TAudioID& Other) {
    if (this == &Other)
        return *this;
    FValue = Other.FValue;
    FName = Other.FName;
    FChannelIndex = Other.FChannelIndex;
    CopyFields(Other);
    return *this;
}

TAudioID::~TAudioID() {
    AudioIDInstances.fetch_sub(1, std::memory_order_relaxed);
    ClearValue();
    if (FProject != nullptr && (FFlags & FlagSilent) == 0)
        FProject->NotifyChangeCtrl(5, reinterpret_cast<intptr_t>(static_cast<IAudioID*>(this)));
}

int64_t TAudioID::GetInstanceCount() noexcept {
    return AudioIDInstances.load(std::memory_order_relaxed);
}

void TAudioID::CopyFields(const TAudioID& Other) {
    FValue = Other.FValue;
    FProject = Other.FProject;
    FSourceDeviceKind = Other.FSourceDeviceKind;
    FProviderInfo = Other.FProviderInfo;
    FProviderAddr = Other.FProviderAddr;
    FSourceObject = Other.FSourceObject;
    FFlags = Other.FFlags;
}

Bo_ns::IVAQClass* TAudioID::Clone(uint8_t) {
    auto* Copy = new TAudioID(GetParent(), GetRegister(), FName, FFlags, 0);
    Copy->CopyFields(*this);
    return static_cast<Bo_ns::IVAQClass*>(Copy);
}

UnicodeString TAudioID::GetLabel() {
    UnicodeString Text;
    GetAsText(Text, false);
    return Text;
}

// ---- the value

void TAudioID::ClearValue() noexcept {
    FValue = 0;
    FProviderInfo = 0;
    FProviderAddr = 0;
    FSourceDeviceKind = 0;
    FSourceObject = nullptr;
}

void TAudioID::SaveOwner(const UnicodeString& Caption, const UnicodeString& Text1, const UnicodeString& Text2) {
    Bo_ns::IBlockObject* Owner = GetParent();
    if (FProject == nullptr || Owner == nullptr)
        return;
    if (Bo_ns::IUndoManager* Undo = FProject->GetProjectUndoManager())
        Undo->SaveObject(Owner, Caption, Text1, Text2);
}

bool TAudioID::SetValue(unsigned int Value) {
    if (Value == FValue)
        return false;
    Bo_ns::TVAQPropertyData Record;
    BeforeChange(Record);
    const uint32_t Old = FValue;
    const uint32_t Phase = Old & PhaseBit;
    bool Changed = true;
    if (FProperty.IsValid())
        FValue = Value;
    else
        Changed = THexNum<unsigned int>::SetValue(Value);
    // The phase belongs to the reference: a new non-zero value keeps it. A value that was 0 had no
    // phase to keep, so the new value's own bit stands (a copy or a text read keeps its phase).
    if (FValue != 0 && Old != 0)
        FValue = (FValue & ~PhaseBit) | Phase;
    AfterChange(Record);
    return Changed;
}

bool TAudioID::AssignValue(const TAudioID& Source) {
    if (SetValue(Source.FValue)) {
        if ((Source.FFlags & FlagSilent) == 0)
            FFlags = Source.FFlags;
        return true;
    }
    Refresh(nullptr);
    return false;
}

bool TAudioID::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TAudioID*>(Source);
    if (Other == nullptr || !IsAcceptedHere(Other))
        return false;
    if (FProject == nullptr)
        FProject = Other->FProject;
    const bool Changed = AssignValue(*Other);
    if (FProject != nullptr)
        Refresh(nullptr);
    return Changed;
}

bool TAudioID::AssignFromEditObject(Bo_ns::IVAQEditObject* Other) {
    auto* Source = dynamic_cast<TAudioID*>(Other);
    if (Source == nullptr || !IsAcceptedHere(Source))
        return false;
    const bool Changed = Assign(Source);
    SetPhase(Source->GetPhase());
    return Changed;
}

bool TAudioID::SetAddr(uint32_t Addr) {
    const uint32_t New = (FValue & ~AddrMask) | (Addr & AddrMask);
    if (New == FValue)
        return false;
    SaveOwner(u"Set AID Addr", UnicodeString(), UnicodeString());
    FValue = New;
    return true;
}

bool TAudioID::SetDeviceID(uint8_t ID) {
    const uint32_t New = (FValue & ~DeviceMask) | (static_cast<uint32_t>(ID) << DeviceShift);
    bool Changed = false;
    if (New != FValue) {
        SaveOwner(u"Set AID DeviceID", UnicodeString(), UnicodeString());
        FValue = New;
        Changed = true;
    }
    Refresh(nullptr);
    return Changed;
}

bool TAudioID::SetPhase(bool Phase) {
    const uint32_t New = Phase ? FValue | PhaseBit : FValue & ~PhaseBit;
    if (New == FValue)
        return false;
    SaveOwner(u"Set AID Phase", UnicodeString(), UnicodeString());
    FValue = New;
    return true;
}

bool TAudioID::SetOutput(bool Output) {
    const uint32_t New = Output ? FValue | OutputBit : FValue & ~OutputBit;
    if (New == FValue)
        return false;
    FValue = New;
    return true;
}

uint32_t TAudioID::GetSubChannel() {
    return (GetAddr() - (FProviderAddr & AddrMask)) & AddrMask;
}

void TAudioID::SetSubChannel(uint32_t SubChannel) {
    SaveOwner(u"Set AID SubChannel", UnicodeString(), UnicodeString());
    FValue = (FValue & ~AddrMask) | (((FProviderAddr & AddrMask) + SubChannel) & AddrMask);
    Refresh(nullptr);
}

int32_t TAudioID::GetType() {
    return GetValue() == 0 ? 0 : static_cast<int32_t>((FProviderInfo >> InfoTypeShift) & 0xFF);
}

// ---- property binding and change notification

void TAudioID::SetProperty(Bo_ns::IVAQPropertyIntern* Property) {
    FProperty.Attach(Property);
    if (Bo_ns::IVAQProperty* Bound = FProperty.GetProperty()) {
        Bo_ns::TVAQPropertyData Record;
        Bound->GetValue(Record);
        AfterChange(Record);
    }
}

void TAudioID::BeforeChange(Bo_ns::TVAQPropertyData& Record) {
    if (Bo_ns::IVAQProperty* Bound = FProperty.GetProperty()) {
        Bound->BeforeChange(nullptr, Record);
        return;
    }
    SaveOwner(u"AudioID BeforeUpdate", FName, Platform::Format(u"%08x", FValue));
}

void TAudioID::AfterChange(Bo_ns::TVAQPropertyData& Record) {
    Refresh(nullptr);
    if (Bo_ns::IVAQProperty* Bound = FProperty.GetProperty())
        Bound->AfterChange(Record);
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() < 5)
        return;
    UnicodeString OwnerText = u"(TEMPVALUE)";
    if (Bo_ns::IBlockObject* Owner = GetParent()) {
        auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Owner);
        OwnerText = Edit != nullptr ? Edit->GetLabel() : UnicodeString(u"(unknown)");
    }
    VAQLog(ChangeLogCode, u"AudioID '%s.%s' changed to %08x (%s)", OwnerText, FName, FValue,
           GetText(false, false, false, false));
}

// ---- acceptance

bool TAudioID::IsAcceptedHere(IAudioID* ID) {
    TAudioIDContext Context;
    if (ID != nullptr && ID->GetType() != 0) {
        Context.Device = ID->GetSourceDevice();
        Context.Mixer = ID->GetSourceMixer();
    }
    return IsAcceptedHereIn(ID, Context);
}

bool TAudioID::IsAcceptedHereIn(IAudioID* ID, const TAudioIDContext& Context) {
    if (ID == nullptr)
        return false;
    Bo_ns::IBlockObject* Owner = GetParent();
    auto* Decider = dynamic_cast<IPXObject*>(Owner);
    if (Decider == nullptr && Owner != nullptr && Owner->GetBlockContainer() != nullptr)
        Decider = dynamic_cast<IPXObject*>(Owner->GetParent());
    if (Decider == nullptr)
        return !ID->IsOutput();
    const bool Referable = Decider->CanReferenceAudio(this, ID, Context);
    if (ID->IsOutput() && dynamic_cast<IDeviceLink*>(Decider) == nullptr)
        return false;
    if (dynamic_cast<Bo_ns::IBVBaseVector*>(Owner) != nullptr && Owner->GetParent() != nullptr &&
        dynamic_cast<IClipboard*>(Owner->GetParent()) != nullptr)
        return true;
    if (!Referable)
        return false;
    if (!HasSignalKindFixedBase(ID->GetType()))
        return true;
    return dynamic_cast<IFaderCh*>(Decider) != nullptr;
}

// ---- validation

int32_t TAudioID::Validate() {
    if (GetValue() == 0)
        return 1;
    IBaseDevice* Device = GetSourceDevice();
    if (Device == nullptr)
        return GetDeviceID() != 0 ? -4 : 1;
    if (Device->GetDeviceKind() == 11)
        return -1;
    if (GetProvider() == nullptr)
        return -2;
    if (!IsAcceptedHere(this))
        return -3;
    return 1;
}

UnicodeString TAudioID::ClearText(int32_t Code) {
    const UnicodeString Text = GetText(false, false, false, false);
    switch (Code) {
    case -4:
        return Platform::Format(u"AudioID %s (%08x) refers to an unknown device with ID %d (Cleared)", Text, FValue,
                                static_cast<int32_t>(GetDeviceID()));
    case -3:
        return Platform::Format(u"AudioID %s (%08x) is not accepted here (Cleared)", Text, FValue);
    case -2:
        return Platform::Format(u"AudioID %s (%08x) does not exist (Cleared)", Text, FValue);
    case -1: {
        auto* Named = dynamic_cast<IPXObject*>(GetSourceDevice());
        return Platform::Format(u"AudioID %s (%08x) was provided by %s and is not longer valid (Cleared)", Text, FValue,
                                Named != nullptr ? Named->GetName() : UnicodeString(u"(unknown)"));
    }
    default:
        return UnicodeString();
    }
}

int32_t TAudioID::Fix(Bo_ns::TVAQResultInfo* Result, int32_t Code) {
    return ClearFor(Result, Code);
}

int32_t TAudioID::ClearFor(Bo_ns::IVAQResultInfo* Result, int32_t Code) {
    if (Code == 0)
        Code = Validate();
    if (Code != -1 && Code != -2 && Code != -3 && Code != -4)
        return 0;
    const UnicodeString Text = ClearText(Code);
    if (Result != nullptr) {
        Result->SetMessage(Bo_ns::risWarning, Text);
        VAQLog(ValidateLogCode, u"%s", Result->GetText(nullptr));
    } else {
        VAQLog(ValidateLogCode, u"%s", Text);
    }
    ClearValue();
    return Code == -1 ? 2 : 1;
}

int32_t TAudioID::ValidateAndClear(Bo_ns::TVAQResultInfos* Results, int32_t Code) {
    if (Code == 0)
        Code = Validate();
    if (Code != -1 && Code != -2 && Code != -3 && Code != -4)
        return 0;
    Bo_ns::IVAQResultInfo* Message = Results != nullptr ? Results->AppendMessage() : nullptr;
    return ClearFor(Message, Code);
}

// ---- identity path

bool TAudioID::FillUID(Bo_ns::IUID* UID) {
    Bo_ns::IBlockObject* Owner = GetParent();
    return Owner != nullptr && UID != nullptr && Owner->GetUID(UID);
}

bool TAudioID::GetUID(Bo_ns::IUID* UID) {
    Bo_ns::IBlockObject* Owner = GetParent();
    return Owner != nullptr && UID != nullptr && Owner->GetUID(UID);
}

} // namespace Pxd_ns
