// TKey: construction with its computed properties, the key's type, carrier and provider, its texts, its stream and
// after-load procedures, and its part as a configurable control.
#include "VAQPXData/Keys/Key.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Keys/KFCatalogue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t NoUnitID = 0xFF00;
// The hardware numbers whose units show a TFT group, and the number of the sub-unit that holds it.
constexpr uint32_t TFTGroupParts[] = {8807, 8607};
constexpr uint32_t TFTGroupSubUnit = 11;
// How far up a key looks for the unit it sits on.
constexpr int MaxUnitDepth = 8;

// The after-load procedures of a read key: the project's check of "PFaderSel", and the two steps of the key
// function (the scope of its automix group, the data of its keyboard function), which its function fills.
void CheckKeyPFaderSel(void* Object, TPXProject*) {
    FixPFaderSel(static_cast<TKey*>(Object));
}
void AfterLoadAMXGroupScope(void* Object, TPXProject*) {
    static_cast<TKey*>(Object)->UpdateAMXGroupScope();
}
void AfterLoadKeyboardFctData(void* Object, TPXProject*) {
    static_cast<TKey*>(Object)->UpgradeKeyboardFctData();
}

using TAfterLoadProc = void (*)(void*, TPXProject*);
constexpr TAfterLoadProc AfterLoadProcs[] = {&CheckKeyPFaderSel, &AfterLoadAMXGroupScope, &AfterLoadKeyboardFctData};

// The functions whose keys show a second check box.
constexpr uint16_t CheckBox2Functions[] = {0x821E, 0x821F, 0x8220};
constexpr uint16_t KeyboardFunction = 0xA004;
constexpr uint16_t FaderViewsFunction = 0xA007;
constexpr uint16_t ViewFunction = 0xA003;
// The project's item providers the key's references take their values from.
constexpr uint32_t SubscriberKind = 91;
constexpr uint32_t ScopedAutomixGroupKind = 97;
constexpr uint32_t KeyLogCode = 0x2003;

IPXObject* AsPXO(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr;
}

// The text of the property, empty when the object has none.
UnicodeString TextProperty(IVAQPropertyManager& Manager, std::u16string_view Name) {
    // Found once and read as ReadPropValue reads it (an own property comes before an inherited one).
    const TVAQPropertyRef Property = Manager.FindProperty(Name, false);
    if (!Property.IsValid())
        return UnicodeString();
    TVAQPropertyData Value;
    Value.SetFlags(pdfFixedKind, false);
    Property->GetValue(Value);
    return Value.AsString();
}

// The number the property holds, or the fallback when the object has none.
uint32_t NumberProperty(IVAQPropertyManager* Manager, std::u16string_view Name, uint32_t Fallback) {
    if (Manager == nullptr || !Manager->HasProperty(Name, false))
        return Fallback;
    return Manager->GetPropValue<uint32_t>(Name);
}

// The hardware record of the unit's key with the number (its part's key element in the unit's mode), or null.
IVAQPropertyManager* UnitKeyRecord(IIOUnit* Unit, uint32_t Number) {
    if (Unit == nullptr || Number == 0 || Number > 0x7FFFFFFF)
        return nullptr;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Part = Queries.GetPartInfo(static_cast<int32_t>(Unit->GetPartNumber()));
    Hwinfo_ns::IHWInfo* Record =
        Part != nullptr ? Queries.GetKey(Part, static_cast<int32_t>(Number), Unit->GetPartMode()) : nullptr;
    return Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
}

// A unit without hardware of its own (ID 0xFF00 or above) stands for the last unit of its device that names it as
// its default unit; any other unit stands for itself. Null when no unit names it.
IIOUnit* HardwareUnitOf(IIOUnit* Unit, IBaseDevice* Device) {
    if (Unit == nullptr)
        return nullptr;
    const uint32_t UnitID = Unit->GetUnitBlockID();
    if (UnitID < NoUnitID)
        return Unit;
    IIOUnit* Found = nullptr;
    if (Device == nullptr)
        return Found;
    for (uint32_t Index = 0; Index < Device->GetIOUnitCount(); ++Index) {
        IIOUnit* Other = Device->GetIOUnitAt(Index);
        IPXObject* Object = Other != nullptr ? Other->GetUnitPXObject() : nullptr;
        if (Object == nullptr || Other->GetUnitBlockID() >= NoUnitID)
            continue;
        if (NumberProperty(Object->AsPropertyManager(), u"DefaultUnitID", NoUnitID - 1) == UnitID)
            Found = Other;
    }
    return Found;
}

// The item-id reference that the property holds, or null.
IItemIDRefBase* ReferenceOf(TPXObject& Object, std::u16string_view Name) {
    if (!Object.HasProperty(Name, false))
        return nullptr;
    IVAQClass* Value = Object.GetPropValue<IVAQClass*>(Name);
    return Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr;
}

// The schema number of the provider whose ids the reference takes, or 0.
uint32_t ReferenceKind(IItemIDRefBase* Reference) {
    IVAQItemIDDef* Def = Reference != nullptr ? Reference->GetItemIDDef() : nullptr;
    const TObjectIDSchema* Schema = Def != nullptr ? Def->GetSchema() : nullptr;
    return Schema != nullptr ? Schema->SchemaID : 0;
}

} // namespace

TKey::TKey(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, NoFunctionClass, false, ClassKeyElemNameFlag),
      FRestrictions(nullptr, u"KeyRestrictions") {
    SetClassInfo(FindPXClassID("TKey"));
    uint16_t* Base = &FNoBase;
    if (IKeyCarrier* Carrier = GetCarrierOfKeyProvider())
        if (ILogicProviderID* Keys = Carrier->GetKeysProviderID())
            Base = Keys->GetBaseStorage();
    FProvider = std::make_unique<TLogicProviderID>(this, 1, Base, NoOffset);
    FKeyType = ComputeKeyType();
    DeclareProperties();
    SetElemName(u"KEY");
    // A key streams nothing after its groups: a key of a class the database lacks keeps them for the next save.
    SetKeepUnknownGroups(true);
    // Entered last: a construction that fails earlier leaves no entry behind.
    FKeyProject = GetProject();
    if (FKeyProject != nullptr)
        FKeyProject->EnterProjectKey(this);
}

TKey::~TKey() {
    UnregisterAfterLoad();
    if (FKeyProject != nullptr)
        FKeyProject->LeaveProjectKey(this);
    if (FContainer != nullptr)
        std::exchange(FContainer, nullptr)->ReleaseControl();
    FProvider.reset();
}

IVAQClass* TKey::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TKey(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TKey::DeclareProperties() {
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"KeyProviderID", FProvider.get(), tacc(1, 0)),
        PropFunc<&TKey::GetCarrierTypeProp>(u"CarrierType", this, ttypUInt8),
        PropFunc<&TKey::GetIsIndepProp>(u"IsIndep", this, ttypBool),
        PropFunc<&TKey::GetKeyTypeProp>(u"KeyType", this, ttypUInt32),
        PropFunc<&TKey::GetFunctionStrProp>(u"FunctionStr", this, ttypText127),
        PropFunc<&TKey::GetDefaultOnColorProp>(u"DefaultOnColor", this, ttypUInt32),
        PropFunc<&TKey::GetKeyIDProp>(u"KeyID", this, ttypText127),
        PropFunc<&TKey::GetWizTypeProp>(u"WizType", this, ttypUInt8),
        PropFunc<&TKey::GetPanelTypeProp>(u"PanelType", this, ttypUInt32),
        PropFunc<&TKey::GetTFTGroupProp>(u"TFTGROUP8807DISPLAY", this, ttypUInt32),
    };
    AddProperties(Props);
}

// ---- where the key sits

ITFTControl* TKey::ParentControl() {
    // Asked for the number and every text of a key: remembered per kind of parent.
    return CachedCast<ITFTControl>(GetParent());
}

IBlockObject* TKey::Grandparent() {
    IBlockObject* Parent = GetParent();
    if (Parent == nullptr || Parent->GetBlockContainer() == nullptr)
        return nullptr;
    return Parent->GetParent();
}

IIOUnit* TKey::GrandparentUnit() {
    IBlockObject* Carrier = Grandparent();
    if (Carrier == nullptr)
        return nullptr;
    if (auto* Impl = dynamic_cast<IKeyCarrierImpl*>(Carrier))
        return Impl->GetIOUnit();
    return dynamic_cast<IIOUnit*>(Carrier);
}

IKeyCarrier* TKey::GetKeyCarrier() {
    IKeyCarrier* Result = nullptr;
    if (IBlockObject* Carrier = Grandparent()) {
        // Asked for every text of a key: the casts are remembered per kind of carrier.
        Result = CachedCast<IKeyCarrier>(Carrier);
        if (auto* Impl = CachedCast<IKeyCarrierImpl>(Carrier)) {
            if (IIOUnit* Unit = Impl->GetIOUnit()) {
                Result = Unit->GetUnitKeyCarrier();
                // A unit without hardware of its own: the last unit that names it as its default unit.
                if (Unit->GetUnitBlockID() >= NoUnitID)
                    if (IIOUnit* Hardware = HardwareUnitOf(Unit, GetDevice()))
                        Result = Hardware->GetUnitKeyCarrier();
            }
        }
        if (auto* Virtual = Bo_ns::MemoCast<IVirtualKeysCarrier>(Result))
            Result = Virtual->GetKeyCarrierIntf();
    }
    if (ITFTControl* Control = ParentControl())
        Result = Control->GetControlKeyCarrier();
    return Result;
}

Hwinfo_ns::IHWInfo* TKey::GetUnitPart() {
    IKeyCarrier* Carrier = GetKeyCarrier();
    auto* OnUnit = Carrier != nullptr ? dynamic_cast<IKeyCarrierImpl*>(Carrier) : nullptr;
    IIOUnit* Unit = OnUnit != nullptr ? OnUnit->GetIOUnit() : nullptr;
    if (Unit == nullptr || Unit->GetPartNumber() > 0x7FFFFFFF)
        return nullptr;
    return GetHWDBQueries().GetPartInfo(static_cast<int32_t>(Unit->GetPartNumber()));
}

int32_t TKey::GetPartKeyIndex() {
    return GetUnitPart() != nullptr ? GetKeyNumber() : 0;
}

IKeyCarrier* TKey::GetCarrierOfKeyProvider() {
    IBlockObject* Carrier = Grandparent();
    if (auto* Impl = Carrier != nullptr ? dynamic_cast<IKeyCarrierImpl*>(Carrier) : nullptr)
        return Impl->AsKeyCarrier();
    if (ITFTControl* Control = ParentControl())
        return Control->GetControlKeyCarrier();
    if (auto* Virtual = Carrier != nullptr ? dynamic_cast<IVirtualKeysCarrier*>(Carrier) : nullptr)
        return Virtual->GetKeyCarrierIntf();
    return nullptr;
}

uint32_t TKey::ComputeKeyType() {
    if (ParentControl() != nullptr)
        return TFTSoftButton;
    IBlockObject* Carrier = Grandparent();
    if (Carrier == nullptr)
        return 0;
    // The type of a unit's key is its hardware record's.
    if (IIOUnit* Unit = GrandparentUnit())
        return NumberProperty(HardwareRecord(Unit), u"Type", 0);
    if (dynamic_cast<IVirtualKeysCarrier*>(Carrier) != nullptr)
        return VirtualKey;
    return 0;
}

uint32_t TKey::GetKeyType() {
    return ComputeKeyType();
}

uint32_t TKey::GetCarrierTypeValue() {
    IBlockObject* Carrier = Grandparent();
    if (Carrier != nullptr && dynamic_cast<IVirtualKeysCarrier*>(Carrier) != nullptr)
        return 1;
    if (IIOUnit* Unit = GrandparentUnit()) {
        const int32_t Type = Unit->GetUnitKind();
        if (Type == 2)
            return 2;
        if (Type == 14)
            return HasRecordFlag0(Unit) ? 0 : 2;
    }
    if (ITFTControl* Control = ParentControl())
        return Control->GetLinkedViewIntention() == 0 ? 3 : 4;
    return 0;
}

uint32_t TKey::GetKeyCarrierType() {
    IBlockObject* Carrier = Grandparent();
    if (auto* Impl = Carrier != nullptr ? dynamic_cast<IKeyCarrierImpl*>(Carrier) : nullptr) {
        IIOUnit* Unit = Impl->GetIOUnit();
        const int32_t Type = Unit != nullptr ? Unit->GetUnitKind() : 2;
        if (Type == 1)
            return 2;
        if (Type == 2)
            return 1;
        if (Type == 14)
            return HasRecordFlag0(Unit) ? 2 : 1;
    }
    if (ITFTControl* Control = ParentControl())
        return Control->GetLinkedViewIntention() == 0 ? 2 : 1;
    if (Carrier != nullptr && dynamic_cast<IVirtualKeysCarrier*>(Carrier) != nullptr)
        return 1;
    return 0;
}

void TKey::UpdateProviderKeyID(uint32_t Number) {
    uint16_t Offset = NoOffset;
    if (GetKeyCarrierType() == 1) {
        // A TFT control without carrier places nothing.
        if (IKeyCarrier* Carrier = GetCarrierOfKeyProvider())
            Offset = static_cast<uint16_t>(Number + static_cast<uint32_t>(Carrier->GetKeyAddressOffset()));
    }
    if (FProvider == nullptr)
        return;
    FProvider->SetOffset(Offset, false);
    FProvider->NotifyReferences();
}

UnicodeString TKey::PanelKeyTypeName(uint32_t Type) {
    static constexpr const char16_t* Names[] = {
        u"pktLCD",          u"pktSelector",  u"pkt74Fader",   u"pktTFTSoftBtn", u"pkt74Small",  u"pkt74BigSF",
        u"pktVirtual",      u"pkt74FaderSF", u"pkt74NFSmall", u"pkt74NFBig",    u"pkt74NABig",  u"pkt74NABigNoRed",
        u"pkt74NABigFader", u"pktGPI",       u"pkt74BigBF",   u"pkt8807",       u"pktNKK_RdYe", u"pktNKMotorFaderKnob",
        u"pkt0xxx18x13",    u"pkt0xxx22x13", u"pkt0xxx22x16", u"pkt0xxx16x11",
    };
    if (Type == 29)
        return u"pkt8607";
    if (Type < 5 || Type - 5 >= std::size(Names))
        return UnicodeString();
    return Names[Type - 5];
}

UnicodeString TKey::GetPanelKeyTypeName() {
    return PanelKeyTypeName(GetKeyType());
}

int32_t TKey::GetKeyNumber() {
    int32_t Number = static_cast<int32_t>(GetID());
    if (ITFTControl* Control = ParentControl()) {
        int32_t Assisted = 0;
        if (Control->GetAssistedKeyNumber(this, Assisted))
            Number = Assisted;
    }
    return Number;
}

void TKey::InitKey(uint32_t Number) {
    FKeyType = ComputeKeyType();
    UpdateProviderKeyID(Number);
    auto* Record = dynamic_cast<IVAQPropertyManager*>(GetKeyTypeRecord());
    TVAQPropertyData Font;
    if (Record != nullptr && Record->HasProperty(u"DefaultFont", false) && HasProperty(u"FontOptions", false) &&
        Record->GetPropData(u"DefaultFont", Font))
        SetPropData(u"FontOptions", Font);
}

// ---- the hardware records of the key

IVAQPropertyManager* TKey::HardwareRecord(IIOUnit* Unit) {
    return UnitKeyRecord(Unit, GetID());
}

bool TKey::HasRecordFlag0(IIOUnit* Unit) {
    return (NumberProperty(HardwareRecord(Unit), u"Flags", 0) & 1u) != 0;
}

IIOUnit* TKey::NearestUnit() {
    IBlockObject* Object = GetParent();
    for (int Depth = 0; Object != nullptr && Depth < MaxUnitDepth; ++Depth, Object = Object->GetParent()) {
        if (auto* Impl = dynamic_cast<IKeyCarrierImpl*>(Object))
            if (IIOUnit* Unit = Impl->GetIOUnit())
                return Unit;
        if (auto* Unit = dynamic_cast<IIOUnit*>(Object))
            return Unit;
    }
    return nullptr;
}

// ---- function-related values the function's class holds

uint16_t TKey::GetFunctionID() {
    return HasProperty(u"FunctionID", false) ? GetPropValue<uint16_t>(u"FunctionID") : 0;
}

bool TKey::HasFunction(std::u16string_view Name) {
    UnicodeString Wanted(Name);
    if (Wanted.find(u"KEYFUNCTION") == UnicodeString::npos)
        Wanted = u"KEYFUNCTION." + Wanted;
    return Wanted.UpperCase() == GetXMLClassName(false).UpperCase();
}

bool TKey::IsFunctionAllowed(uint16_t Function) {
    if (!FRestrictions.empty()) {
        bool Listed = false;
        for (const TListObject& Entry : FRestrictions)
            Listed = Listed || Entry.id == Function;
        if (!Listed)
            return false;
    }
    return Keyfunctions_ns::IsKeyFunctionAllowedFor(GetKeyFunctionCatalogue(), Function, GetKeyCarrier(), this, 0);
}

uint32_t TKey::GetAuthGroups() {
    return HasProperty(u"AuthGroups", false) ? GetPropValue<uint32_t>(u"AuthGroups") : 0;
}

bool TKey::HasDisplay() {
    return GetKeyType() == 5 || IsTFTKey();
}

uint32_t TKey::GetConfigLockState() {
    // The lock comes from the key carrier of the unit the key sits on; keys of no unit are never locked.
    IIOUnit* Unit = GrandparentUnit();
    IKeyCarrier* Carrier = Unit != nullptr ? Unit->GetUnitKeyCarrier() : nullptr;
    return Carrier != nullptr ? Carrier->GetKeyConfigLockState(static_cast<uint32_t>(GetKeyNumber())) : 0;
}

IBlockObject* TKey::GetKeyTypeRecord() {
    const unsigned Type = GetKeyType();
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    IItemIDProvider* Item = Register != nullptr ? Register->FindProviderIDByType(u"VAQ_HW_KEYTYPE", &Type) : nullptr;
    // The item's owner is the object that holds the record's properties.
    return Item != nullptr ? Item->GetOwner() : nullptr;
}

int32_t TKey::GetUnitType() {
    IIOUnit* Unit = GrandparentUnit();
    return Unit != nullptr ? Unit->GetUnitKind() : 0;
}

IPXObject* TKey::GetCarrierTFTControl() {
    return ParentControl() != nullptr ? AsPXO(GetParent()) : nullptr;
}

UnicodeString TKey::GetKeyPositionText() {
    IKeyCarrier* Carrier = GetKeyCarrier();
    return Carrier != nullptr ? Carrier->GetKeyIDStr(this, 0) : UnicodeString();
}

// ---- mixer and logic provider

uint8_t TKey::GetMixerID() {
    IKeyCarrier* Carrier = GetKeyCarrier();
    auto* Child = Carrier != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(Carrier) : nullptr;
    return Child != nullptr ? Child->GetMixerID() : 255;
}

IVirtualMixer* TKey::GetVirtualMixer() {
    const uint8_t Number = GetMixerID();
    IBaseDevice* Device = GetDevice();
    return Number != 255 && Device != nullptr ? Device->GetVirtualMixer(Number) : nullptr;
}

uint32_t TKey::GetLogicProviderCount(uint32_t Selector) {
    IKeyCarrier* Carrier = GetKeyCarrier();
    const int32_t Mode = Carrier != nullptr ? Carrier->GetCarrierMode() : 0;
    return Mode == 1 || Mode == 3 ? 1 : 0;
}

ILogicProviderID* TKey::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    return GetLogicProviderCount(Selector) != 0 ? FProvider.get() : nullptr;
}

// ---- texts

UnicodeString TKey::GetTypeTag() {
    IKeyCarrier* Carrier = GetKeyCarrier();
    return Carrier != nullptr && dynamic_cast<IVirtualKeysCarrier*>(Carrier) != nullptr ? u"VK" : UnicodeString();
}

// The tag and number a key's texts show: "VK" and the carrier's own ID for a virtual key, else no tag and the key's
// ID. The carrier is found once for both.
static int32_t ShownKeyNumber(TKey& Key, UnicodeString& Tag) {
    IKeyCarrier* Carrier = Key.GetKeyCarrier();
    if (Bo_ns::MemoCast<IVirtualKeysCarrier>(Carrier) != nullptr) {
        Tag = u"VK";
        if (IPXObject* Object = Carrier->AsPXObject())
            return static_cast<int32_t>(Object->AsBlockObject()->GetID());
    }
    return static_cast<int32_t>(Key.GetID());
}

UnicodeString TKey::GetDefaultLabel() {
    UnicodeString Tag;
    const int32_t Number = ShownKeyNumber(*this, Tag);
    return Platform::Format(u"(%s %d)", Tag, Number);
}

UnicodeString TKey::GetLabel() {
    UnicodeString Text = TextProperty(*this, u"Label");
    return Text.empty() ? GetDefaultLabel() : Text;
}

UnicodeString TKey::GetDisplayName() {
    IBlockObject* Parent = GetParent();
    const int32_t Number = GetKeyType() == TFTSoftButton && Parent != nullptr ? static_cast<int32_t>(Parent->GetID())
                                                                              : static_cast<int32_t>(GetID());
    IKeyCarrier* Carrier = GetKeyCarrier();
    IPXObject* CarrierObject = Carrier != nullptr ? Carrier->AsPXObject() : nullptr;
    const UnicodeString CarrierName = CarrierObject != nullptr ? CarrierObject->GetDisplayName() : UnicodeString();
    return Platform::Format(u"%s %d %s.%s", GetTypeTag(), Number, CarrierName, GetLabel());
}

UnicodeString TKey::GetName(bool Qualified) {
    if (!Qualified)
        return TPXObject::GetName();
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IKeyCarrier* Carrier = GetKeyCarrier();
    IPXObject* CarrierObject = Carrier != nullptr ? Carrier->AsPXObject() : nullptr;
    return Platform::Format(u"%s.%s.%s", DeviceObject != nullptr ? DeviceObject->GetName() : u"<NO device>",
                            CarrierObject != nullptr ? CarrierObject->GetName() : u"<NO Carrier>",
                            TPXObject::GetName());
}

UnicodeString TKey::GetKeyNumberText() {
    IBlockObject* Carrier = Grandparent();
    auto* Impl = Carrier != nullptr ? dynamic_cast<IKeyCarrierImpl*>(Carrier) : nullptr;
    if (IIOUnit* Unit = Impl != nullptr ? Impl->GetIOUnit() : nullptr)
        if (IVAQPropertyManager* Record = HardwareRecord(Unit)) {
            UnicodeString Name = TextProperty(*Record, u"Name");
            if (!Name.empty())
                return Name;
        }
    UnicodeString Tag;
    const int32_t Number = ShownKeyNumber(*this, Tag);
    return Platform::Format(u"%s %d", Tag, Number);
}

void TKey::SetLabelIfEmpty(const UnicodeString& Text) {
    if (HasProperty(u"Label", false) && TextProperty(*this, u"Label").empty())
        SetPropValue(u"Label", Text);
}

// ---- computed properties

bool TKey::GetCarrierTypeProp(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(static_cast<uint8_t>(GetCarrierTypeValue()));
    return true;
}

bool TKey::GetIsIndepProp(TVAQPropertyData& Value) {
    IKeyCarrier* Carrier = GetKeyCarrier();
    Value = TVAQPropertyData(Carrier != nullptr && Carrier->IsOwnKey(this));
    return true;
}

bool TKey::GetKeyTypeProp(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetKeyCarrier() != nullptr ? GetKeyType() : 0u);
    return true;
}

bool TKey::GetFunctionStrProp(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetFunctionRawText());
    return true;
}

bool TKey::GetDefaultOnColorProp(TVAQPropertyData& Value) {
    // The hardware key-type record gives it; without one the value is 0.
    Value =
        TVAQPropertyData(NumberProperty(dynamic_cast<IVAQPropertyManager*>(GetKeyTypeRecord()), u"DefaultOnColor", 0));
    return true;
}

bool TKey::GetKeyIDProp(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetKeyNumberText());
    return true;
}

bool TKey::GetWizTypeProp(TVAQPropertyData& Value) {
    IBaseDevice* Device = GetDevice();
    Value = TVAQPropertyData(static_cast<uint8_t>(Device != nullptr && Device->IsWizType1() ? 1 : 0));
    return true;
}

bool TKey::GetPanelTypeProp(TVAQPropertyData& Value) {
    IKeyCarrier* Carrier = GetKeyCarrier();
    Value = TVAQPropertyData(Carrier != nullptr ? Carrier->GetCarrierPartID() & 0xFFFFu : 0u);
    return true;
}

bool TKey::GetTFTGroupProp(TVAQPropertyData& Value) {
    // Only the units of hardware number 8807 and 8607 give a TFT group (their sub-unit 11's); every other is 0.
    uint32_t Group = 0;
    IIOUnit* Unit = HardwareUnitOf(NearestUnit(), GetDevice());
    const uint32_t Part = Unit != nullptr ? Unit->GetPartNumber() : 0;
    if (std::find(std::begin(TFTGroupParts), std::end(TFTGroupParts), Part) != std::end(TFTGroupParts))
        if (IIOUnit* Sub = Unit->GetSubUnit(TFTGroupSubUnit))
            if (IPXObject* Object = Sub->GetUnitPXObject())
                Group = NumberProperty(Object->AsPropertyManager(), u"TFTGroup", 0);
    Value = TVAQPropertyData(Group);
    return true;
}

// ---- stream and life cycle

void TKey::RegisterAfterLoad() {
    IPXProject* Project = GetProject();
    if (FAfterLoadRegistered || Project == nullptr)
        return;
    bool Added = false;
    for (TAfterLoadProc Proc : AfterLoadProcs)
        Added = Project->AddObjectAfterLoadProc(AfterLoadKey, Proc, this) || Added;
    FAfterLoadRegistered = Added;
}

void TKey::UnregisterAfterLoad() {
    if (!FAfterLoadRegistered)
        return;
    FAfterLoadRegistered = false;
    if (IPXProject* Project = GetProject())
        for (TAfterLoadProc Proc : AfterLoadProcs)
            Project->RemoveObjectAfterLoadProc(AfterLoadKey, Proc, this);
}

int16_t TKey::DoIOObject(TBlockFilter* Filter) {
    struct TStreaming {
        bool& Flag;
        bool Before;
        ~TStreaming() { Flag = Before; }
    } Streaming{FStreaming, FStreaming};
    FStreaming = true;
    const int16_t Result = TPXXMLObject::DoIOObject(Filter);
    if (Filter != nullptr && Filter->GetState() == bfsReading) {
        FKeyType = ComputeKeyType();
        RegisterAfterLoad();
    }
    return Result;
}

void TKey::AfterReadHook(TBlockFilter* Filter) {
    if (Filter != nullptr && Filter->GetState() == bfsReading && Filter->GetVersion() != nullptr)
        UpdateProviderKeyID(GetID());
}

void TKey::OnIDChange(uint32_t OldID, uint32_t* NewID) {
    TPXXMLObject::OnIDChange(OldID, NewID);
    if (NewID != nullptr)
        UpdateProviderKeyID(*NewID);
}

void TKey::InitValues() {
    if (FProvider != nullptr)
        FProvider->NotifyReferences();
}

int32_t TKey::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<IKey*>(Source) : nullptr;
    IPXObject* OtherObject = Other != nullptr ? Other->AsPXObject() : nullptr;
    if (OtherObject == nullptr || OtherObject == static_cast<IPXObject*>(this))
        return 0;
    const uint32_t OwnID = GetID();
    CopyFrom(OtherObject->AsBlockObject(), nullptr);
    SetID(OwnID, sidQuiet);
    LocalizeIDs(false);
    ValidData();
    return 1;
}

bool TKey::BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    ReleaseConfigAction();
    TPXXMLObject::BeforeHWInfoUpdate(OldVersion, NewVersion);
    return true;
}

// ---- configurable control

void TKey::ReleaseConfigAction() {
    if (FContainer != nullptr)
        std::exchange(FContainer, nullptr)->ReleaseControl();
}

void TKey::RefreshFromAction() {
    if (FContainer != nullptr)
        FContainer->FillControl(this);
}

void TKey::SetActionItems(TObjectsList* Items) {
    if (Items != nullptr)
        FRestrictions.Assign(*Items);
    else
        FRestrictions.Clear();
}

void TKey::DisconnectKeyFctList() {
    ReleaseConfigAction();
    FRestrictions.Clear();
}

uint32_t TKey::GetKeyFctListCount() {
    if (FContainer == nullptr)
        return 0xFFFF;
    // The container fills the list afresh from its list text.
    FContainer->FillControl(this);
    return static_cast<uint32_t>(FRestrictions.size());
}

bool TKey::ConnectKeyFctList() {
    IIOUnit* Unit = GrandparentUnit();
    if (Unit == nullptr)
        return true;
    IVAQPropertyManager* Record = HardwareRecord(Unit);
    FActionLinkName = Record != nullptr ? TextProperty(*Record, u"KeyFctListLink") : UnicodeString();
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr || !Port->LinkConfigControl(this, AsClass()))
        return false;
    RefreshFromAction();
    return FContainer != nullptr;
}

// ---- the key function

IVAQPropertyManager* TKey::FunctionRecord(uint16_t Function) {
    IItemRegister* Register = GetItemRegister();
    const unsigned Value = Function;
    IItemIDProvider* Item = Register != nullptr ? Register->FindProviderIDByType(u"PX5_KEY_FUNCTION", &Value) : nullptr;
    if (Item == nullptr)
        return nullptr;
    if (IVAQPropertyManager* Properties = Item->GetOwnerPropertyManager())
        return Properties;
    IBlockObject* Owner = Item->GetOwner();
    return Owner != nullptr ? dynamic_cast<IVAQPropertyManager*>(Owner) : nullptr;
}

UnicodeString TKey::FunctionClassKey(uint16_t Function) {
    if (Function == 0)
        return NoFunctionClass;
    IPXHWDBPort* Port = GetHWDBPort();
    UnicodeString Name;
    if (Port == nullptr || !Port->GetListText(u"KEYFUNCTION", Function, Name) || Name.empty())
        return UnicodeString();
    return Name.UpperCase().rfind(u"KEYFUNCTION.", 0) == 0 ? Name : u"KeyFunction." + Name;
}

void TKey::UpdateXMLClassFromFunction() {
    const UnicodeString Current = GetXMLClassName(false);
    UnicodeString Key = NoFunctionClass;
    if (HasProperty(u"FunctionID", false))
        Key = FunctionClassKey(GetFunctionID());
    // A function the database gives no class keeps the class the key has.
    if (Key.empty() || Key.UpperCase() == Current.UpperCase())
        return;
    // Asked first: a switch to a class without definition would drop the key's settings.
    IVAQXMLDefinitionProvider* Registry = GetXMLClassRegistry();
    TGlobalDefBuffer* Definitions = Registry != nullptr ? Registry->GetClassDefBuffer() : nullptr;
    if (Definitions == nullptr || Definitions->Find(Key.UpperCase()) == nullptr) {
        VAQLog(KeyLogCode, u"Key %s: no class %s for its function; it keeps class %s", GetLabel(), Key, Current);
        return;
    }
    SetXMLClass(Key);
}

bool TKey::SetFunction(int32_t Function) {
    if (Function < 0 || Function > 0xFFFF)
        return false;
    const auto ID = static_cast<uint16_t>(Function);
    if (GetFunctionID() != 0 && (GetConfigLockState() & 2u) != 0)
        return true;
    IVAQPropertyManager* Record = nullptr;
    if (ID != 0) {
        // An id the item register lacks names no function.
        Record = FunctionRecord(ID);
        if (Record == nullptr)
            return false;
    }
    if (!IsFunctionAllowed(ID))
        return false;
    if (ID == 0 && HasProperty(u"Label", false)) {
        if (IUndoManager* Undo = GetUndoManager())
            Undo->SaveObject(this, u"Set", u"Label", UnicodeString());
        SetPropValue(u"Label", UnicodeString());
    }
    if (Record != nullptr && Record->HasProperty(u"DEFAULTLABEL", false))
        SetLabelIfEmpty(TextProperty(*Record, u"DEFAULTLABEL"));
    const int32_t Written = SetPropValue(u"FunctionID", ID);
    // Without a "FunctionID" of its own (a class the database lacks) the key takes the class directly.
    if (Written < 0)
        UpdateXMLClassFromFunction();
    ValidData();
    // Giving a key the function it has changes no value and is no failure.
    return Written == 1 || (Written == 0 && GetFunctionID() == ID);
}

UnicodeString TKey::GetFunctionRawText() {
    IVAQPropertyManager* Record = FunctionRecord(GetFunctionID());
    const UnicodeString Raw = Record != nullptr ? TextProperty(*Record, u"RawString") : UnicodeString();
    return Raw.empty() ? Raw : Hwinfo_ns::TStringParser::ExpandVariables(AsClass(), Raw);
}

bool TKey::ApplyKeyConfig(const UnicodeString& Text) {
    if (Text.empty())
        return true;
    IPXExpressionEngine* Engine = GetXMLExpressionEngine();
    if (Engine == nullptr) {
        VAQLog(KeyLogCode, u"Key %s: no expression engine; its configuration '%s' is not applied", GetLabel(), Text);
        return false;
    }
    Engine->RunExpression(Text, this);
    return true;
}

void TKey::InitKeyFunction() {
    if (GetKeyType() == TFTSoftButton && HasProperty(u"ColorBG", false))
        SetPropValue(u"ColorBG", static_cast<uint8_t>(1));
    if (HasFunction(u"UserDefined") && AddColor()) {
        uint32_t Color = 1;
        bool Flash = false;
        SwapColorEntry(0, Color, Flash);
    }
    if (IVAQPropertyManager* Record = FunctionRecord(GetFunctionID())) {
        const UnicodeString Script = TextProperty(*Record, u"FctChangeScript");
        if (!Script.empty()) {
            if (IPXExpressionEngine* Engine = GetXMLExpressionEngine())
                Engine->RunExpression(Script, this);
            else
                VAQLog(KeyLogCode, u"Key %s: no expression engine; the function's script '%s' is not run", GetLabel(),
                       Script);
        }
    }
    const uint16_t Function = GetFunctionID();
    if (std::find(std::begin(CheckBox2Functions), std::end(CheckBox2Functions), Function) !=
            std::end(CheckBox2Functions) &&
        HasProperty(u"CheckBox2", false))
        SetPropValue(u"CheckBox2", static_cast<uint8_t>(1));
    UpdateAMXGroupScope();
}

void TKey::UpdateAMXGroupScope() {
    IItemIDRefBase* Group = ReferenceOf(*this, u"AMXGroup");
    if (Group == nullptr || ReferenceKind(Group) == ScopedAutomixGroupKind)
        return;
    IPXObject* Mixer = GetReferencedObject(u"MixerID");
    if (Mixer == nullptr)
        return;
    Group->SetScope(Mixer->AsClass());
}

bool TKey::OnXMLPropertyEvent(IVAQProperty* Property, int32_t Event, const UnicodeString& Action) {
    if (Property == nullptr || Action.empty())
        return false;
    const UnicodeString Name = Property->GetDescription().GetName();
    const auto Has = [&Action](std::u16string_view Word) { return Action.find(Word) != UnicodeString::npos; };
    bool Handled = false;
    if (Event == 4) {
        for (const auto& [Word, SubChannel] : {std::pair{u"INITAUDIOSOURCELEFT", 0}, {u"INITAUDIOSOURCERIGHT", 1}}) {
            if (!Has(Word))
                continue;
            IVAQClass* Value = GetPropValue<IVAQClass*>(Name);
            if (auto* Audio = Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr)
                Audio->SetPreferredSubChannel(static_cast<uint8_t>(SubChannel));
            Handled = true;
        }
    }
    if (Event == 2) {
        if (Has(u"INITKEY")) {
            InitKeyFunction();
            Handled = true;
        }
        if (Has(u"KBDFCTCHANGE")) {
            SetPropValue(u"KeyboardFctLayout", static_cast<uint8_t>(0));
            Handled = true;
        }
    }
    if (Handled)
        return true;
    const UnicodeString Upper = Action.UpperCase();
    if (Name.UpperCase() == u"GLOBALRESID") {
        if (Upper == u"RESETGLOBALSUBSCRID") {
            IItemIDRefBase* Resource = ReferenceOf(*this, u"GlobalResID");
            IItemIDRefBase* Subscriber = ReferenceOf(*this, u"GlobalSubscrID");
            if (Resource != nullptr && Resource->GetValue() != 0 && Subscriber != nullptr) {
                IPXProject* Project = GetProject();
                IItemIDProvider* Item = Project != nullptr ? Project->GetGlobalIDItem(SubscriberKind) : nullptr;
                Subscriber->SetValue(Item != nullptr ? Item->GetID() : 0, true);
                TVAQPropertyRef Ref = FindProperty(u"GlobalSubscrID", false);
                if (Ref.IsValid())
                    Ref->Update();
            }
            return true;
        }
        if (Upper == u"UPDATEGLOBALSUBSCRIDPARENT" && HasProperty(u"GlobalSubscrID", false)) {
            IItemIDRefBase* Resource = ReferenceOf(*this, u"GlobalResID");
            if (IItemIDRefBase* Subscriber = ReferenceOf(*this, u"GlobalSubscrID"))
                Subscriber->SetScope(Resource != nullptr ? Resource->AsClass() : nullptr);
            return true;
        }
        return false;
    }
    if (Name == u"MODE") {
        if (Has(u"HANDLEAFTERMODECHANGE")) {
            const auto Mode = GetPropValue<uint8_t>(u"MODE");
            if (Mode == 2)
                SetPropValue(u"PFaderSel", static_cast<uint16_t>(0x8000));
            else if (Mode == 0)
                SetPropValue(u"PFaderSel", static_cast<uint16_t>(0xFF));
        }
        return true;
    }
    if (Name == u"VIEWCONTAINER" && !FStreaming && Has(u"UPDATECENTRALVIEW")) {
        SetPropValue(u"CentralViews", static_cast<uint8_t>(0));
        return true;
    }
    if (Name == u"CONTAINERTYPEID" && !FStreaming && Has(u"UPDATEFADERVIEW")) {
        const uint16_t Function = GetFunctionID();
        if (Function == FaderViewsFunction) {
            SetPropValue(u"FaderViews", static_cast<uint8_t>(0));
            return true;
        }
        if (Function == ViewFunction) {
            SetPropValue(u"View", static_cast<uint8_t>(0));
            return true;
        }
    }
    return false;
}

void TKey::UpgradeKeyboardFctData() {
    if (GetFunctionID() == KeyboardFunction && HasProperty(u"KeyboardFctData", false) &&
        GetPropValue<int16_t>(u"KeyboardFctData") == 2)
        SetPropValue(u"KeyboardFctData", static_cast<uint8_t>(7));
}

} // namespace Pxd_ns
