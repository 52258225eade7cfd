// TKeyCarrierUnit: key numbering over strips and default units, inserting and deleting keys with undo, independent
// keys, the keys provider and its take-over, and the unit's maintenance of its own keys.
#include "VAQPXData/Keys/KeyCarrierUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The display text of the logic-id kind of keys.
constexpr const char16_t* UnitKeyKindText = u"Key";
// A chain of default units longer than this (a stored cycle) answers nothing.
constexpr int MaxUnitDefaultChain = 8;
thread_local int DefaultChainDepth = 0;

// One step further along the chain of default units while it lives.
class TDefaultChainStep {
public:
    TDefaultChainStep() noexcept { ++DefaultChainDepth; }
    ~TDefaultChainStep() { --DefaultChainDepth; }
    TDefaultChainStep(const TDefaultChainStep&) = delete;
    TDefaultChainStep& operator=(const TDefaultChainStep&) = delete;
};

IKey* UnitKeyOf(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
}

IBlockObject* UnitKeyBlock(IKey* Key) {
    IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

uint32_t UnitRecordNumber(IVAQPropertyManager* Values, std::u16string_view Name, uint32_t Fallback) {
    if (Values == nullptr || !Values->HasProperty(Name, false))
        return Fallback;
    return Values->GetPropValue<uint32_t>(Name);
}

bool IsDefaultUnitNumber(uint32_t ID) {
    return ID >= 0xFF00 && ID <= 0xFFFF;
}

} // namespace

TKeyCarrierUnit::TKeyCarrierUnit(IBlockObject* Parent)
    : TPXObject(Parent, BlockID, false, 2), FKeysProvider(std::make_unique<TLogicProviderID>(this, 1, 0, 0, nullptr)) {
    SetClassInfo(&ClassID_TKeyCarrierUnit);
    SetElemName(u"TIOUnit");
    FKeys = new TPXObjectVec(&ClassID_TKey, this, 2, u"Key", 0x80);
    TVAQPropertyInfoTypesEx Props[] = {PropObject(u"KeysProviderID", FKeysProvider.get())};
    AddProperties(Props);
}

TKeyCarrierUnit::~TKeyCarrierUnit() {
    // The keys read the provider's base: they go first.
    delete FKeys;
    FKeys = nullptr;
    FKeysProvider.reset();
}

IVAQClass* TKeyCarrierUnit::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TKeyCarrierUnit(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TKeyCarrierUnit::Destroy() {
    delete static_cast<TPXObject*>(this);
}

// ---- the unit and its part

IIOUnit* TKeyCarrierUnit::GetIOUnit() {
    // Asked on every key look-up: the cast is remembered per kind of parent.
    return CachedCast<IIOUnit>(GetParent());
}

bool TKeyCarrierUnit::HasMixer() {
    IIOUnit* Unit = GetIOUnit();
    return Unit != nullptr && Unit->GetUnitVirtualMixer() != nullptr;
}

bool TKeyCarrierUnit::OnDefaultUnit() {
    IIOUnit* Unit = GetIOUnit();
    return Unit != nullptr && IsDefaultUnitNumber(Unit->GetUnitBlockID());
}

TKeyCarrierUnit* TKeyCarrierUnit::DefaultCarrier() {
    IIOUnit* Unit = GetIOUnit();
    if (Unit == nullptr || DefaultChainDepth >= MaxUnitDefaultChain)
        return nullptr;
    IIOUnit* Default = Unit->GetUnitDefaultUnit();
    if (Default == nullptr || Default == Unit)
        return nullptr;
    IKeyCarrier* Carrier = Default->GetUnitKeyCarrier();
    auto* Found = Carrier != nullptr ? dynamic_cast<TKeyCarrierUnit*>(Carrier) : nullptr;
    return Found != this ? Found : nullptr;
}

TKeyCarrierUnit::TKeyDefinition TKeyCarrierUnit::ReadDefinition(uint32_t Number) {
    TKeyDefinition Definition;
    Definition.Mapped = Number;
    IIOUnit* Unit = GetIOUnit();
    Hwinfo_ns::IHWInfo* Part = Unit != nullptr ? Unit->GetUnitPartInfo() : nullptr;
    if (Part == nullptr || Number == 0 || Number > 0x7FFFFFFF)
        return Definition;
    Hwinfo_ns::IHWInfo* Record = GetHWDBQueries().GetKey(Part, static_cast<int32_t>(Number), Unit->GetPartMode());
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Values == nullptr)
        return Definition;
    Definition.Independent = (UnitRecordNumber(Values, u"Flags", 0) & 1u) != 0;
    Definition.ConfigLocked = UnitRecordNumber(Values, u"ConfigLocked", 0);
    // A mapping to no key of the part (0, absent, beyond the part's keys) leaves the key on itself.
    const uint32_t Mapped = UnitRecordNumber(Values, u"StripMapID", 0);
    auto* Info = Hwinfo_ns::AsPartInfo(Part);
    const int64_t Total = Info != nullptr ? static_cast<int64_t>(std::max(Info->GetMetaKeyCount(), 0)) *
                                                static_cast<int64_t>(std::max(Info->GetStripCount(), 0))
                                          : 0;
    if (Mapped >= 1 && static_cast<int64_t>(Mapped) <= Total)
        Definition.Mapped = Mapped;
    return Definition;
}

uint32_t TKeyCarrierUnit::FoldedNumber(uint32_t Number) {
    IIOUnit* Unit = GetIOUnit();
    auto* Part = Hwinfo_ns::AsPartInfo(Unit != nullptr ? Unit->GetUnitPartInfo() : nullptr);
    // The keys of one strip: the part's key count divided by its strips; either 0 gives no folding.
    const int32_t PerStrip = Part != nullptr ? Part->GetMetaKeyCount() : 0;
    const int32_t Strips = Part != nullptr ? Part->GetStripCount() : 0;
    if (Number == 0 || PerStrip <= 0 || Strips <= 0)
        return Number;
    return (Number - 1) % static_cast<uint32_t>(PerStrip) + 1;
}

void TKeyCarrierUnit::RecordUndo(const char16_t* Caption) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(FKeys, Caption, u"", u"");
}

IKey* TKeyCarrierUnit::OwnKey(uint32_t Number) {
    return UnitKeyOf(FKeys->GetByID(Number));
}

IKey* TKeyCarrierUnit::InsertOwnKey(uint32_t Number) {
    RecordUndo(u"Insert UnitKey");
    IBlockObject* Made = FKeys->Add(InvalidIndex);
    if (Made == nullptr)
        return nullptr;
    Made->SetID(Number, sidNotify);
    return UnitKeyOf(Made);
}

// ---- keys provider

ILogicProviderID* TKeyCarrierUnit::GetKeysProviderID() {
    return FKeysProvider.get();
}

int32_t TKeyCarrierUnit::GetKeyAddressOffset() {
    IIOUnit* Unit = GetIOUnit();
    auto* Part = Hwinfo_ns::AsPartInfo(Unit != nullptr ? Unit->GetUnitPartInfo() : nullptr);
    return Part != nullptr ? static_cast<int32_t>(Part->GetKeyAddressOffset()) : -1;
}

int32_t TKeyCarrierUnit::UpdateKeysProvider() {
    IIOUnit* Unit = GetIOUnit();
    if (Unit == nullptr)
        return 0;
    const int32_t Kind = Unit->GetUnitKind();
    if (Kind == 1) {
        FKeysProvider->SetCount(0, true, false);
        return 1;
    }
    if (Kind != 2 && Kind != 14)
        return 0;
    auto* Part = Hwinfo_ns::AsPartInfo(Unit->GetUnitPartInfo());
    const uint32_t Count = Part != nullptr ? Part->GetKeyAddressCount() : 0;
    FKeysProvider->SetCount(static_cast<uint16_t>(std::min<uint32_t>(Count, 0xFFFF)), true, false);
    return 1;
}

// ---- finding keys

IKey* TKeyCarrierUnit::GetKeyByID(uint32_t Number) {
    if (!HasMixer())
        return nullptr;
    const bool OnDefault = OnDefaultUnit();
    // A key the unit holds itself is found without its hardware record; only the other cases read it.
    if (!OnDefault)
        if (IKey* Own = OwnKey(Number))
            return Own;
    const TKeyDefinition Definition = ReadDefinition(Number);
    if (OnDefault)
        return OwnKey(Definition.Independent ? Definition.Mapped : FoldedNumber(Number));
    if (!HoldsKeysOnDefaultUnit() && !Definition.Independent)
        return nullptr;
    TKeyCarrierUnit* Default = DefaultCarrier();
    if (Default == nullptr)
        return nullptr;
    TDefaultChainStep Step;
    return Default->GetKeyByID(Definition.Independent ? Definition.Mapped : Number);
}

TKeyCarrierUnit::TLookups::TLookups(TKeyCarrierUnit& Carrier)
    : FCarrier(Carrier), FMixer(Carrier.HasMixer()), FOnDefault(Carrier.OnDefaultUnit()) {}

IKey* TKeyCarrierUnit::TLookups::GetKeyByID(uint32_t Number) {
    if (!FMixer)
        return nullptr;
    // Off a default unit an own key answers first (as in GetKeyByID); the rest takes the full way.
    if (!FOnDefault)
        if (IKey* Own = CachedCast<IKey>(FCarrier.FKeys->GetByID(Number)))
            return Own;
    return FCarrier.GetKeyByID(Number);
}

IKey* TKeyCarrierUnit::TLookups::GetOrInsertKey(uint32_t Number) {
    if (!FMixer || Number == 0)
        return nullptr;
    // On a default unit and off one, an own key is the answer when there is one.
    if (IKey* Own = CachedCast<IKey>(FCarrier.FKeys->GetByID(Number)))
        return Own;
    return FCarrier.GetOrInsertKey(Number, 0);
}

IKey* TKeyCarrierUnit::GetKeyByIndex(uint32_t Index) {
    IIOUnit* Unit = GetIOUnit();
    auto* Part = Hwinfo_ns::AsPartInfo(Unit != nullptr ? Unit->GetUnitPartInfo() : nullptr);
    if (!HasMixer() || Part == nullptr)
        return nullptr;
    // The part's key count, without the overflow of a definition that claims more keys than 32 bits hold.
    const int64_t Total = static_cast<int64_t>(std::max(Part->GetMetaKeyCount(), 0)) *
                          static_cast<int64_t>(std::max(Part->GetStripCount(), 0));
    if (static_cast<int64_t>(Index) >= Total)
        return nullptr;
    return Index < FKeys->Size() ? UnitKeyOf(FKeys->GetByIndex(Index)) : nullptr;
}

int32_t TKeyCarrierUnit::GetIndexOfKey(IKey* Key) {
    IBlockObject* Object = UnitKeyBlock(Key);
    return Object != nullptr ? FKeys->GetIndexOf(Object) : -1;
}

uint32_t TKeyCarrierUnit::GetKeyCount() {
    return FKeys->Size();
}

bool TKeyCarrierUnit::IsOwnKey(IKey* Key) {
    return GetIndexOfKey(Key) >= 0;
}

bool TKeyCarrierUnit::HasOwnKeys() {
    return FKeys->Size() > 0;
}

uint32_t TKeyCarrierUnit::GetKeyID(IKey* Key) {
    IBlockObject* Object = UnitKeyBlock(Key);
    return Object != nullptr ? Object->GetID() : 0;
}

// ---- inserting and deleting

IKey* TKeyCarrierUnit::GetOrInsertKey(uint32_t Number, uint8_t Force) {
    // Keys are numbered from 1.
    if (!HasMixer() || Number == 0)
        return nullptr;
    if (OnDefaultUnit() && Force == 0) {
        if (IKey* Own = OwnKey(Number))
            return Own;
        return InsertOwnKey(Number);
    }
    if (IKey* Own = OwnKey(Number))
        return Own;
    const TKeyDefinition Definition = ReadDefinition(Number);
    if (!Definition.Independent && (!HoldsKeysOnDefaultUnit() || Force != 0))
        return InsertOwnKey(Number);
    TKeyCarrierUnit* Default = DefaultCarrier();
    if (Default == nullptr)
        return nullptr;
    TDefaultChainStep Step;
    return Default->GetOrInsertKey(Definition.Independent ? Definition.Mapped : FoldedNumber(Number), 0);
}

int32_t TKeyCarrierUnit::RemoveKey(IKey*& Key) {
    return DeleteKey(Key);
}

bool TKeyCarrierUnit::CanDeleteKey(IKey* Key) {
    IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
    if (!HasMixer() || Object == nullptr)
        return false;
    if (IsOwnKey(Key) && HoldsKeysOnDefaultUnit())
        return false;
    IVAQPropertyManager* Values = Object->AsPropertyManager();
    // The stored label: the key's shown label falls back on a default text.
    const bool Labelled =
        Values->HasProperty(u"Label", false) && !Values->GetPropText(u"Label", nullptr, u"").IsEmpty();
    const bool Authorised =
        Values->HasProperty(u"AuthGroups", false) && Values->GetPropValue<uint32_t>(u"AuthGroups") != 0;
    return !Labelled && Key->HasFunction(u"NoFct") && !Authorised;
}

int32_t TKeyCarrierUnit::DeleteKey(IKey*& Key) {
    if (!CanDeleteKey(Key))
        return 0;
    if (!IsOwnKey(Key)) {
        TKeyCarrierUnit* Default = DefaultCarrier();
        if (Default == nullptr)
            return 0;
        TDefaultChainStep Step;
        return Default->DeleteKey(Key);
    }
    RecordUndo(u"Delete UnitKey");
    FKeys->Delete(UnitKeyBlock(Key));
    Key = nullptr;
    return 1;
}

bool TKeyCarrierUnit::InsertIndependentKey(uint32_t Number) {
    IIOUnit* Unit = GetIOUnit();
    if (!HasMixer() || OnDefaultUnit() || Number == 0)
        return false;
    const int32_t Kind = Unit->GetUnitKind();
    const TKeyDefinition Definition = ReadDefinition(Number);
    if (!HoldsKeysOnDefaultUnit() && Kind != 14)
        return false;
    if (Kind == 14 && !Definition.Independent)
        return false;
    // One key per number: an own key n is there already.
    if (OwnKey(Number) != nullptr)
        return false;
    TKeyCarrierUnit* Default = DefaultCarrier();
    if (Default == nullptr)
        return false;
    IKey* Source = nullptr;
    {
        TDefaultChainStep Step;
        Source = Default->GetKeyByID(Definition.Independent ? Definition.Mapped : Number);
    }
    IPXObject* From = Source != nullptr ? Source->AsPXObject() : nullptr;
    if (From == nullptr)
        return false;
    RecordUndo(u"Insert independent UnitKey");
    IBlockObject* Made = FKeys->Add(InvalidIndex);
    auto* Object = Made != nullptr ? dynamic_cast<IPXObject*>(Made) : nullptr;
    if (Object == nullptr)
        return false;
    Made->SetID(Number, sidNotify);
    Object->AsEditObject()->CopyPropertiesFrom(From->AsEditObject());
    Made->SetID(Number, sidNotify);
    return true;
}

bool TKeyCarrierUnit::DeleteIndependentKey(uint32_t Number) {
    if (!HasMixer() || OnDefaultUnit() || FKeys->GetByID(Number) == nullptr)
        return false;
    RecordUndo(u"Delete independent UnitKey");
    FKeys->DeleteByID(Number);
    return true;
}

bool TKeyCarrierUnit::KeyFunctionAllowed(uint8_t Number, uint16_t Function) {
    if (Number == 0)
        return false;
    if (Function == 0)
        return true;
    // The probe key of a missing number is made and removed again without undo step, so the project is left as
    // it was found.
    IKey* Key = GetKeyByID(Number);
    if (Key != nullptr)
        return Key->IsFunctionAllowed(Function);
    if (!HasMixer())
        return false;
    const TKeyDefinition Definition = ReadDefinition(Number);
    TKeyCarrierUnit* Holder = this;
    uint32_t HeldNumber = Number;
    if (!OnDefaultUnit() && (Definition.Independent || HoldsKeysOnDefaultUnit())) {
        Holder = DefaultCarrier();
        HeldNumber = Definition.Independent ? Definition.Mapped : FoldedNumber(Number);
    }
    if (Holder == nullptr)
        return false;
    IBlockObject* Probe = Holder->FKeys->Add(InvalidIndex);
    IKey* ProbeKey = UnitKeyOf(Probe);
    if (ProbeKey == nullptr) {
        if (Probe != nullptr)
            Holder->FKeys->Delete(Probe);
        return false;
    }
    Probe->SetID(HeldNumber, sidQuiet);
    const bool Allowed = ProbeKey->IsFunctionAllowed(Function);
    Holder->FKeys->Delete(Probe);
    return Allowed;
}

void TKeyCarrierUnit::ClearKeys() {
    FKeys->DeleteAll();
}

// ---- unit answers

bool TKeyCarrierUnit::HoldsKeysOnDefaultUnit() {
    IIOUnit* Unit = GetIOUnit();
    return Unit != nullptr && Unit->HasIndependentDefaults();
}

int32_t TKeyCarrierUnit::GetMaxFaderLayers() {
    return GetConst(u"RESOURCE.MAX_DEVICE_FADER_LAYERS", nullptr, 0, 0);
}

int32_t TKeyCarrierUnit::GetCarrierMode() {
    IIOUnit* Unit = GetIOUnit();
    if (Unit == nullptr)
        return 0;
    const int32_t Kind = Unit->GetUnitKind();
    if (Kind == 14)
        return 3;
    if (Kind == 11 || Unit->GetConsoleNet() != nullptr)
        return 0;
    if (Kind == 2)
        return 1;
    if (Kind == 1)
        return 2;
    return 0;
}

IPXObjectVec* TKeyCarrierUnit::GetKeyList() {
    return FKeys;
}

const IPXObjectVec* TKeyCarrierUnit::GetKeyListConst() {
    return FKeys;
}

uint32_t TKeyCarrierUnit::GetCarrierPartID() {
    IIOUnit* Unit = GetIOUnit();
    return Unit != nullptr ? Unit->GetPartNumber() : 0;
}

UnicodeString TKeyCarrierUnit::GetKeyIDStr(IKey* Key, uint8_t Flag) {
    if (Key == nullptr)
        return UnicodeString();
    IIOUnit* Unit = GetIOUnit();
    UnicodeString Text;
    IBaseDevice* Device = GetDevice();
    IVirtualMixer* Mixer = Unit != nullptr ? Unit->GetUnitVirtualMixer() : nullptr;
    if (Mixer != nullptr && Device != nullptr && Device->GetVirtualMixerCount() >= 2) {
        IBlockObject* Block = Mixer->AsMixerBlockObject();
        auto* Object = Block != nullptr ? dynamic_cast<IPXObject*>(Block) : nullptr;
        if (Object != nullptr)
            Text = Platform::Format(u"%s.", Object->GetName());
    }
    if (Unit != nullptr)
        Text += Unit->GetUnitLongName(true);
    return Text + Platform::Format(u".%s %d", UnicodeString(UnitKeyKindText), Key->GetKeyNumber());
}

uint32_t TKeyCarrierUnit::GetKeyConfigLockState(uint32_t Number) {
    return ReadDefinition(Number).ConfigLocked;
}

// ---- taking over the keys of the carrier replaced

void TKeyCarrierUnit::TakeOverKeys(IKeyCarrierImpl* Previous) {
    IKeyCarrier* Other = Previous != nullptr ? Previous->AsKeyCarrier() : nullptr;
    if (Other == nullptr || Other == static_cast<IKeyCarrier*>(this))
        return;
    auto* OldProvider = dynamic_cast<TLogicProviderID*>(Other->GetKeysProviderID());
    const uint16_t OldBase = OldProvider != nullptr ? OldProvider->GetLogicBase() : 0;
    if (OldProvider != nullptr)
        FKeysProvider->Assign(OldProvider);
    IPXObjectVec* OldKeys = Other->GetKeyList();
    auto* OldVector = OldKeys != nullptr ? dynamic_cast<TPXObjectVec*>(OldKeys) : nullptr;
    if (OldVector != nullptr)
        FKeys->CopyFrom(OldVector, nullptr);
    // A base moved once lies outside the allocated range already; moving it again would wrap into it.
    if (OldProvider != nullptr && OldBase < TakenOverBase)
        OldProvider->SetBase(static_cast<uint16_t>(OldBase + TakenOverBase), false, false);
    if (OldVector != nullptr)
        OldVector->ClearWithoutNotify();
}

// ---- the unit's maintenance of its own keys

IPXObject* TKeyCarrierUnit::FindKey(uint32_t Number) {
    IBlockObject* Key = FKeys->GetByID(Number);
    return Key != nullptr ? dynamic_cast<IPXObject*>(Key) : nullptr;
}

int32_t TKeyCarrierUnit::FindKeyPosition(uint32_t Number) {
    return FKeys->GetIndexByID(Number);
}

IPXObject* TKeyCarrierUnit::MakeKey(uint32_t Number, uint32_t Position) {
    if (IPXObject* Key = FindKey(Number))
        return Key;
    IBlockObject* Made = FKeys->Add(std::min(Position, FKeys->Size()));
    if (Made == nullptr)
        return nullptr;
    Made->SetID(Number, 0);
    return dynamic_cast<IPXObject*>(Made);
}

bool TKeyCarrierUnit::KeyHasFunction(uint32_t Number) {
    IKey* Key = UnitKeyOf(FKeys->GetByID(Number));
    return Key != nullptr && Key->GetFunctionID() != 0;
}

bool TKeyCarrierUnit::SetKeyFunction(uint32_t Number, int32_t Function) {
    IKey* Key = UnitKeyOf(FKeys->GetByID(Number));
    return Key != nullptr && Key->SetFunction(Function);
}

bool TKeyCarrierUnit::DeleteKey(uint32_t Number) {
    if (FKeys->GetByID(Number) == nullptr)
        return false;
    FKeys->DeleteByID(Number);
    return true;
}

bool TKeyCarrierUnit::ApplyKeyConfig(uint32_t Number, const UnicodeString& Text) {
    IKey* Key = UnitKeyOf(FKeys->GetByID(Number));
    return Key != nullptr && Key->ApplyKeyConfig(Text);
}

void TKeyCarrierUnit::CopyKeysFrom(TKeyCarrierUnit* Other) {
    if (Other == nullptr || Other == this)
        return;
    TPXObjectVec* From = Other->GetKeys();
    for (uint32_t Index = 0, Count = From->Size(); Index < Count; ++Index) {
        IBlockObject* Source = From->GetByIndex(Index);
        if (Source == nullptr)
            continue;
        const uint32_t Number = Source->GetID();
        MakeKey(Number, Index);
        if (IKey* Key = UnitKeyOf(Source))
            SetKeyFunction(Number, Key->GetFunctionID());
    }
}

} // namespace Pxd_ns
