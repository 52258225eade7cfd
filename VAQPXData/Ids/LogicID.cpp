// TLogicID: construction and end, the value with its flank rule, flags, undo records and change log, assignment,
// pasting and cloning, and the property lookups.
#include "VAQPXData/Ids/LogicID.h"

#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

constexpr uint32_t LogicIDChangeLog = 0x20000005;
constexpr uint32_t LogicIDRegisterKind = 1;

// The project at the root of the owner's tree, or null.
IPXProject* LogicIDProjectOf(Bo_ns::IBlockObject* Owner) {
    Bo_ns::IBlockObject* Root = Owner;
    for (Bo_ns::IBlockObject* Up = Owner; Up != nullptr; Up = Up->GetParent())
        Root = Up;
    return Root != nullptr ? dynamic_cast<IPXProject*>(Root) : nullptr;
}

bool IsClassNamed(Bo_ns::IBlockObject* Object, std::string_view Name) {
    auto* Class = Object != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(Object) : nullptr;
    const Bo_ns::TVAQClassID* Wanted = FindPXClassID(Name);
    return Class != nullptr && Wanted != nullptr && Class->GetClassInfo() != nullptr &&
           Bo_ns::IsSameClassID(*Class->GetClassInfo()->GetClassID(), *Wanted);
}

} // namespace

bool TLogicID::IsLogicFunctionObject(Bo_ns::IBlockObject* Object) {
    return IsClassNamed(Object, "TLogicFct");
}

bool TLogicID::IsGlobalLogicObject(Bo_ns::IBlockObject* Object) {
    return IsClassNamed(Object, "TGlobalLogic");
}

// ---- construction

TLogicID::TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
                   uint32_t Flags)
    : THexNumRegistered<unsigned int>(0, Parent, Register),
      IVAQClass(&ClassID_TLogicID),
      FName(Name),
      FFlags(Flags),
      FProject(LogicIDProjectOf(Parent)) {}

TLogicID::TLogicID(Bo_ns::IBlockObject* Parent) : TLogicID(Parent, nullptr, UnicodeString(), 0) {}

TLogicID::TLogicID(uint32_t Value, uint32_t Flags)
    : THexNumRegistered<unsigned int>(Value, nullptr, nullptr), IVAQClass(&ClassID_TLogicID), FFlags(Flags) {}

namespace {

Bo_ns::TValueRegister* RegisterParamOf(Bo_ns::TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr || ClassInfo->GetParams().Count() < 1)
        return nullptr;
    // Only a prepared class info carries the register; another first parameter (a number given by
    // a declaration that no preparer saw) is no register.
    const Bo_ns::TVAQPropertyData& First = ClassInfo->GetParams().Get(0);
    return First.GetKind() == Bo_ns::pdkPointer ? static_cast<Bo_ns::TValueRegister*>(First.AsPointer()) : nullptr;
}

} // namespace

TLogicID::TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : THexNumRegistered<unsigned int>(0, Parent, RegisterParamOf(ClassInfo)),
      IVAQClass(ClassInfo),
      FProject(LogicIDProjectOf(Parent)) {
    if (ClassInfo == nullptr) {
        SetClassInfo(&ClassID_TLogicID);
        return;
    }
    const Bo_ns::TVAQVarParam& Params = ClassInfo->GetParams();
    if (Params.Count() >= 2)
        FName = Params.Get(1).AsString();
    if (Params.Count() >= 3)
        FFlags = Params.Get(2).AsUInt32();
}

Bo_ns::IVAQClass* TLogicID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Value = new TLogicID(Parent, ClassInfo);
    ClassInfo = Value->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Value);
}

TLogicID::TLogicID(const TLogicID& Other)
    : THexNumRegistered<unsigned int>(Other),
      IVAQClass(Other),
      TVAQEditObject(Other),
      FFlags(Other.FFlags),
      FProject(LogicIDProjectOf(const_cast<TLogicID&>(Other).GetParent())) {}

TLogicID& TLogicID::operator=(const TLogicID& Other) {
    Bo_ns::THexNum<unsigned int>::operator=(Other);
    FFlags = Other.FFlags;
    return *this;
}

TLogicID::~TLogicID() {
    if ((FFlags & FlagTemporary) != 0 || GetProcessVAQApp() == nullptr)
        return;
    if (IPXProject* Project = GetProject())
        Project->NotifyIDChange(1, static_cast<ILogicID*>(this));
}

// ---- the value

const char16_t* TLogicID::FlankName(uint8_t Flank) noexcept {
    static constexpr const char16_t* Names[4] = {u"On", u"Off", u"Raising", u"Falling"};
    return Names[Flank & 3];
}

Bo_ns::IUndoManager* TLogicID::RecordingUndo() {
    IPXProject* Project = GetProject();
    if (Project == nullptr || GetParent() == nullptr || !Platform::IsMainThread())
        return nullptr;
    return Project->GetProjectUndoManager();
}

bool TLogicID::SetValue(unsigned int Value) {
    const uint32_t Current = GetValue();
    if (Value == Current)
        return false;
    BeforeUpdate();
    uint32_t New = Value;
    if ((New & 0xFFFF) == 0)
        New = 0;
    else if (Current != 0 && (Current & AddressPartMask) != (New & AddressPartMask))
        New = (New & AddressPartMask) | (Current & FlankMask);
    const bool Changed = THexNumRegistered<unsigned int>::SetValue(New);
    AfterUpdate();
    return Changed;
}

void TLogicID::BeforeUpdate() {
    if (Bo_ns::IUndoManager* Undo = RecordingUndo())
        Undo->SaveObject(GetParent(), u"LogicID BeforeUpdate", FName, Platform::Format(u"%08x", GetValue()));
}

void TLogicID::AfterUpdate() {
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() < 5)
        return;
    UnicodeString Owner = u"(TEMPVALUE)";
    if (Bo_ns::IBlockObject* Parent = GetParent()) {
        if (auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Parent))
            Owner = Edit->GetLabel();
        else
            Owner = Parent->GetClassName();
    }
    Vaqinfo_ns::InfoFormatter().Print(LogicIDChangeLog, u"LogicID '%s.%s' changed to %08x (%s)", Owner, FName,
                                      GetValue(), GetText(false, false, nullptr));
}

bool TLogicID::SetDeviceNumber(uint8_t Number) {
    if (Number == GetDeviceNumber())
        return false;
    return THexNumRegistered<unsigned int>::SetValue((GetValue() & 0x00FFFFFF) | uint32_t{Number} << 24);
}

bool TLogicID::SetFlank(uint8_t Flank) {
    Flank &= 3;
    if (Flank == GetFlank())
        return false;
    if (Bo_ns::IUndoManager* Undo = RecordingUndo())
        Undo->SaveObject(GetParent(), u"Set", u"FLank Type", FlankName(Flank));
    return THexNumRegistered<unsigned int>::SetValue((GetValue() & ~FlankMask) | uint32_t{Flank} << 22);
}

bool TLogicID::SetAddress(uint16_t Address) {
    if (Address == GetAddress())
        return false;
    return THexNumRegistered<unsigned int>::SetValue((GetValue() & 0xFFFF0000) | Address);
}

void TLogicID::Remove() {
    if (Bo_ns::IUndoManager* Undo = RecordingUndo())
        Undo->SaveObject(GetParent(), u"Remove", u"LogicID", GetText(false, false, nullptr));
    SetValue(0);
}

bool TLogicID::HasFlag(uint32_t Mask) {
    if ((Mask & 0x31) != 0)
        return (FFlags & Mask) != 0;
    Bo_ns::IBlockObject* Owner = GetParent();
    switch (Mask) {
    case 0x02: {
        IBaseDevice* Device = FindOwnerDevice();
        return Device != nullptr && Device->AllowsLogicExchange(false);
    }
    case 0x04:
        return (FFlags & 0x04) != 0 || IsLogicFunctionObject(Owner) ||
               (Owner != nullptr && IsLogicFunctionObject(Owner->GetParent()));
    case 0x08:
        return (FFlags & 0x08) != 0 || IsGlobalLogicObject(Owner);
    default:
        return false;
    }
}

bool TLogicID::SetFlags(uint32_t Mask) {
    const bool New = (Mask & ~FFlags) != 0;
    FFlags |= Mask;
    return New;
}

// ---- texts (the display texts are in LogicIDText.cpp)

UnicodeString TLogicID::GetLabel() {
    return GetText(false, false, nullptr);
}

IPXObject* TLogicID::GetSourceObject(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        Provider = GetProvider();
    return Provider != nullptr ? Provider->GetOwner() : nullptr;
}

// ---- assignment, pasting, cloning

bool TLogicID::AssignFrom(ILogicID* Source) {
    if (Source == nullptr)
        return false;
    if ((Source->GetFlags() & FlagOwnLogic) == 0)
        return SetValue(Source->GetValue());
    // The own logic of the receiving owner: the first id it provides.
    auto* Providing = GetParent() != nullptr ? dynamic_cast<ILogicIDProviding*>(GetParent()) : nullptr;
    if (Providing == nullptr || Providing->GetLogicProviderCount(0) == 0)
        return false;
    ILogicProviderID* First = Providing->GetLogicProvider(0, 0);
    if (First == nullptr)
        return false;
    TLogicID Own(First->GetLogicID(), FlagTemporary);
    return Assign(&Own);
}

bool TLogicID::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TLogicID*>(Source);
    if (Other == nullptr || Other == this)
        return false;
    if ((Other->FFlags & FlagOwnLogic) == 0 && !IsAccepted(Other, false))
        return false;
    if (FProject == nullptr && GetProject() == nullptr)
        FProject = Other->GetProject();
    return AssignFrom(Other);
}

int32_t TLogicID::CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TLogicID*>(Source);
    if (Other == nullptr)
        return 0;
    // The copy sits where this id sits, so that it localises to this place's device.
    TLogicID Copy(GetParent());
    Copy.FFlags = Other->FFlags | FlagTemporary;
    Copy.FProject = Other->GetProject();
    static_cast<Bo_ns::THexNum<unsigned int>&>(Copy).SetValue(Other->GetValue());
    Copy.LocalizeID(nullptr);
    if (!IsAccepted(&Copy, false))
        return 0;
    return Assign(&Copy) ? 1 : 0;
}

Bo_ns::IVAQClass* TLogicID::Clone(uint8_t) {
    Bo_ns::TVAQClassInfo* Info = GetClassInfo() != nullptr ? new Bo_ns::TVAQClassInfo(*GetClassInfo()) : nullptr;
    Bo_ns::IVAQClass* Made = nullptr;
    if (Info != nullptr && Bo_ns::GetClassBroker()->IsRegistered(Info->GetClassID()))
        Made = Bo_ns::GetClassBroker()->Create(Info->GetClassID(), GetParent(), Info);
    else
        Made = new TLogicID(GetParent(), Info);
    if (auto* ID = dynamic_cast<TLogicID*>(Made))
        static_cast<Bo_ns::THexNum<unsigned int>*>(ID)->SetValue(GetValue());
    return Made;
}

// ---- data identity

bool TLogicID::FillUID(Bo_ns::IUID* UID) {
    auto* Owner = GetParent() != nullptr ? dynamic_cast<Bo_ns::IDataID*>(GetParent()) : nullptr;
    return Owner != nullptr && Owner->FillUID(UID);
}

bool TLogicID::GetUID(Bo_ns::IUID* UID) {
    auto* Owner = GetParent() != nullptr ? dynamic_cast<Bo_ns::IDataID*>(GetParent()) : nullptr;
    return Owner != nullptr && Owner->GetUID(UID);
}

// ---- property lookups

TLogicID* TLogicID::GetLogicIDProperty(IPXObject* Object, std::u16string_view Name) {
    auto* Manager = Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
    Bo_ns::TVAQPropertyData Data;
    if (Manager == nullptr || !Manager->GetPropData(Name, Data))
        return nullptr;
    return dynamic_cast<TLogicID*>(Data.AsObject());
}

ILogicID* TLogicID::GetILogicIDProperty(IPXObject* Object, std::u16string_view Name) {
    return GetLogicIDProperty(Object, Name);
}

uint32_t TLogicID::NameLogicIDs(const std::vector<TLogicID*>& IDs, const UnicodeString& DefaultName,
                                const std::vector<UnicodeString>& Names) {
    uint32_t Count = 0;
    for (size_t Index = 0; Index < IDs.size(); ++Index) {
        if (IDs[Index] == nullptr)
            continue;
        IDs[Index]->SetName(Index < Names.size() ? Names[Index] : DefaultName);
        ++Count;
    }
    return Count;
}

} // namespace Pxd_ns
