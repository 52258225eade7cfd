// TKeyCarrier: its key list and keys provider, the passed-on operations, the carrier mode, part number and key texts.
#include "VAQPXData/Keys/KeyCarrier.h"

#include "Platform/Format.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The display text of the logic-id kind of keys.
constexpr const char16_t* KeyKindText = u"Key";
constexpr uint32_t TFTViewPartID = 4015;
constexpr uint32_t VirtualKeysPartID = 60000;

// The view's "ViewTypeIntention" (false when it has none).
bool ViewTypeIntention(IBlockObject* View) {
    auto* Object = dynamic_cast<IPXObject*>(View);
    if (Object == nullptr || !Object->AsPropertyManager()->HasProperty(u"ViewTypeIntention", false))
        return false;
    return Object->AsPropertyManager()->GetPropValue<bool>(u"ViewTypeIntention");
}

// The name of the device's mixer with the number followed by a point, when the device has more than one mixer.
UnicodeString MixerPrefix(IBaseDevice* Device, uint8_t Number) {
    if (Device == nullptr || Device->GetVirtualMixerCount() <= 1)
        return UnicodeString();
    IVirtualMixer* Mixer = Device->GetVirtualMixer(Number);
    auto* Object = Mixer != nullptr ? dynamic_cast<IPXObject*>(Mixer->AsMixerBlockObject()) : nullptr;
    return Object != nullptr ? Object->GetName() + u"." : UnicodeString();
}

} // namespace

IKey* KeyOfElement(IBlockObject* Element) {
    return Element != nullptr ? dynamic_cast<IKey*>(Element) : nullptr;
}

TKeyCarrier::TKeyCarrier(IBlockObject* Parent, uint8_t ID, uint16_t BlockFlags, const UnicodeString& ClassKey)
    : TPXXMLObject(Parent, ID, ClassKey, true, BlockFlags),
      FKeys(FindPXClassID("TKey"), this, KeyListID, u"Key", 0x80),
      FKeysProvider(std::make_unique<TLogicProviderID>(this, 1, 0, 0, nullptr)) {}

TKeyCarrier::~TKeyCarrier() {
    // The keys share the provider's base: they go first, so that none of them outlives the base it reads.
    FKeys.DeleteAll();
    FKeysProvider.reset();
}

void TKeyCarrier::Destroy() {
    delete static_cast<TPXObject*>(this);
}

ILogicProviderID* TKeyCarrier::GetKeysProviderID() {
    return FKeysProvider.get();
}

IKeyCarrier* TKeyCarrier::UnitCarrier() {
    auto* Unit = dynamic_cast<IIOUnit*>(static_cast<TPXObject*>(this));
    if (Unit == nullptr)
        return nullptr;
    IKeyCarrier* Carrier = Unit->GetUnitKeyCarrier();
    return Carrier != static_cast<IKeyCarrier*>(this) ? Carrier : nullptr;
}

IBlockObject* TKeyCarrier::KeyObject(IKey* Key) {
    IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

// ---- passed on

int32_t TKeyCarrier::UpdateKeysProvider() {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->UpdateKeysProvider() : 0;
}

IKey* TKeyCarrier::GetKeyByID(uint32_t Number) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->GetKeyByID(Number) : nullptr;
}

IKey* TKeyCarrier::GetKeyByIndex(uint32_t Index) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->GetKeyByIndex(Index) : nullptr;
}

uint32_t TKeyCarrier::GetKeyCount() {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->GetKeyCount() : 0;
}

IKey* TKeyCarrier::GetOrInsertKey(uint32_t Number, uint8_t Force) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->GetOrInsertKey(Number, Force) : nullptr;
}

int32_t TKeyCarrier::RemoveKey(IKey*& Key) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->RemoveKey(Key) : 0;
}

bool TKeyCarrier::CanDeleteKey(IKey* Key) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr && Unit->CanDeleteKey(Key);
}

int32_t TKeyCarrier::DeleteKey(IKey*& Key) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->DeleteKey(Key) : 0;
}

bool TKeyCarrier::IsOwnKey(IKey* Key) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr ? Unit->IsOwnKey(Key) : true;
}

bool TKeyCarrier::InsertIndependentKey(uint32_t Number) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr && Unit->InsertIndependentKey(Number);
}

bool TKeyCarrier::HasOwnKeys() {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr && Unit->HasOwnKeys();
}

bool TKeyCarrier::DeleteIndependentKey(uint32_t Number) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr && Unit->DeleteIndependentKey(Number);
}

bool TKeyCarrier::KeyFunctionAllowed(uint8_t Number, uint16_t Function) {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr && Unit->KeyFunctionAllowed(Number, Function);
}

bool TKeyCarrier::HoldsKeysOnDefaultUnit() {
    IKeyCarrier* Unit = UnitCarrier();
    return Unit != nullptr && Unit->HoldsKeysOnDefaultUnit();
}

// ---- own answers

int32_t TKeyCarrier::GetIndexOfKey(IKey* Key) {
    IBlockObject* Object = KeyObject(Key);
    return Object != nullptr ? FKeys.GetIndexOf(Object) : -1;
}

int32_t TKeyCarrier::GetMaxFaderLayers() {
    return GetConst(u"RESOURCE.MAX_DEVICE_FADER_LAYERS", nullptr, 0, 0);
}

int32_t TKeyCarrier::GetCarrierMode() {
    TPXObject* Self = this;
    if (dynamic_cast<ITFTView*>(Self) != nullptr)
        return ViewTypeIntention(this) ? 1 : 2;
    if (dynamic_cast<IVirtualKeysCarrier*>(Self) != nullptr)
        return 1;
    if (auto* Unit = dynamic_cast<IIOUnit*>(Self)) {
        const int32_t Type = Unit->GetUnitKind();
        if (Type == 14)
            return 3;
        IBaseDevice* Device = GetDevice();
        const bool OnConsoleNet = Device != nullptr && Device->FindConsoleNetOfUnit(Unit) != nullptr;
        if (Type != 11 && !OnConsoleNet) {
            if (Type == 2)
                return 1;
            if (Type == 1)
                return 2;
        }
    }
    if (auto* Collector = dynamic_cast<IKeyCarrierCollector*>(Self)) {
        IBOBaseVector* Source = Collector->GetSourceVector();
        IBlockObject* First = Source != nullptr && Source->Size() > 0 ? Source->GetByIndex(0) : nullptr;
        if (First != nullptr && dynamic_cast<IVirtualKeysCarrier*>(First) != nullptr)
            return 1;
    }
    return 0;
}

uint32_t TKeyCarrier::GetCarrierPartID() {
    TPXObject* Self = this;
    if (dynamic_cast<ITFTView*>(Self) != nullptr)
        return TFTViewPartID;
    if (dynamic_cast<IVirtualKeysCarrier*>(Self) != nullptr)
        return VirtualKeysPartID;
    if (auto* Unit = dynamic_cast<IIOUnit*>(Self))
        return Unit->GetPartNumber();
    return 0;
}

UnicodeString TKeyCarrier::GetKeyIDStr(IKey* Key, uint8_t Flag) {
    IBlockObject* Object = KeyObject(Key);
    if (Object == nullptr)
        return UnicodeString();
    TPXObject* Self = this;
    if (dynamic_cast<ITFTView*>(Self) != nullptr) {
        IBlockObject* Control = Object->GetParent();
        return GetLabel() + Platform::Format(u".%s %d", UnicodeString(KeyKindText),
                                             Control != nullptr ? static_cast<int32_t>(Control->GetID()) : 0);
    }
    if (dynamic_cast<IVirtualKeysCarrier*>(Self) != nullptr)
        return MixerPrefix(GetDevice(), GetMixerID()) + Platform::Format(u"VKey %d", static_cast<int32_t>(GetID()));
    if (auto* Unit = dynamic_cast<IIOUnit*>(Self)) {
        UnicodeString Text = MixerPrefix(GetDevice(), Unit->GetUnitMixer());
        Text += GetName();
        return Text + Platform::Format(u".%s %d", UnicodeString(KeyKindText), Key->GetKeyNumber());
    }
    return UnicodeString();
}

UnicodeString TKeyCarrier::GetDisplayName() {
    TPXObject* Self = this;
    if (dynamic_cast<ITFTView*>(Self) != nullptr)
        return GetLabel();
    if (dynamic_cast<IIOUnit*>(Self) != nullptr)
        return TPXXMLObject::GetDisplayName();
    return UnicodeString();
}

bool TKeyCarrier::SetMixerID(uint8_t Number) {
    if (!HasProperty(u"MixerID", false))
        return false;
    return SetPropValue<uint8_t>(u"MixerID", Number) == 1;
}

} // namespace Pxd_ns
