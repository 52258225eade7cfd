// TWizardData: what its properties do when they are read or changed: the change hooks that ask the configuration
// helper to change the console's units (refused with the old value kept), and the functions and hooks that read or
// write the mixer, the selector-source lists, the on-air keys, the meters and the views of the console.
#include "VAQPXData/Wizard/WizardData.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Wizard/WizardsConfigHelper.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

IVAQPropertyManager* PropsOfUnit(IIOUnit* Unit) {
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

// The unit when the device still holds it. A reference the wizard keeps can outlive its unit: an undone change
// puts the device's units back as new objects, and the next run of the wizard reads them again.
IIOUnit* UnitOfDevice(IBaseDevice* Device, IIOUnit* Unit) {
    if (Device == nullptr || Unit == nullptr)
        return nullptr;
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index)
        if (Device->GetIOUnitAt(Index) == Unit)
            return Unit;
    return nullptr;
}

void Refuse(const TVAQPropertyData& Old, const TVAQPropertyData& New) {
    const_cast<TVAQPropertyData&>(New).Assign(Old, true);
}

// The change the helper made wrote the property along the way: the held value goes back to the old one, so that the
// write the hook runs for is taken as the change it is.
void TakeAsChange(IVAQProperty* Property, const TVAQPropertyData& Old) {
    if (Property != nullptr)
        Property->GetHeldValue().Assign(Old, true);
}

uint32_t NumberOf(const TVAQPropertyData& Value) {
    return Value.GetKind() == pdkEmpty ? 0 : Value.AsUInt32();
}

// The selector-source list with the index of the device's audio, or null.
ISelSourceList* SelectorList(IBaseDevice* Device, uint32_t Index) {
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IBOBaseVector* Lists = Audio != nullptr ? Audio->GetSelSourceLists() : nullptr;
    IBlockObject* Element = Lists != nullptr && Index < Lists->Size() ? Lists->GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<ISelSourceList*>(Element) : nullptr;
}

// The first output signal of an output function, or null.
IAudioID* FirstSignalOf(IPXObject* Function) {
    auto* Output = Function != nullptr ? dynamic_cast<IOutputFct*>(Function) : nullptr;
    ISignalProvidingObject* Signals = Output != nullptr ? Output->AsSignalProvidingObject() : nullptr;
    return Signals != nullptr && Signals->GetAudioIDProviderCount() > 0 ? Signals->GetAudioID(0, 0) : nullptr;
}

} // namespace

// The device's TFT scheme (its child that is one), or null.
ITFTScheme* TWizardData::DeviceScheme() {
    IBlockObject* Child =
        DeviceChildWhere([](IBlockObject* Object) { return dynamic_cast<ITFTScheme*>(Object) != nullptr; });
    return Child != nullptr ? dynamic_cast<ITFTScheme*>(Child) : nullptr;
}

IPXObject* TWizardData::GetMainViewPPMControl() {
    IPXObject* Main = GetMainView();
    auto* View = Main != nullptr ? dynamic_cast<ITFTView*>(Main) : nullptr;
    IBOBaseVector* Controls = View != nullptr ? View->GetControls() : nullptr;
    for (uint32_t Index = 0, Count = Controls != nullptr ? Controls->Size() : 0; Index < Count; ++Index) {
        IBlockObject* Element = Controls->GetByIndex(Index);
        auto* Control = Element != nullptr ? dynamic_cast<ITFTControl*>(Element) : nullptr;
        if (Control != nullptr && Control->GetElemType() == 4)
            return Control->AsPXObject();
    }
    return nullptr;
}

IKey* TWizardData::GetOnAirKey() {
    ResolveNamedObjects();
    return FOnAirKey;
}

IKey* TWizardData::GetOffAirKey() {
    ResolveNamedObjects();
    return FOffAirKey;
}

// The key of the view's control with the block ID, or null.
IKey* TWizardData::ViewKey(uint32_t ViewID, uint32_t Number) {
    IPXObject* Object = FDevice != nullptr ? FDevice->GetTFTView(ViewID) : nullptr;
    auto* View = Object != nullptr ? dynamic_cast<ITFTView*>(Object) : nullptr;
    ITFTControl* Control = View != nullptr ? View->GetControlByID(Number) : nullptr;
    return Control != nullptr ? Control->GetKey() : nullptr;
}

// ---- hooks that change the console's units

void TWizardData::OnFaderCountBefore(IVAQProperty* Property, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                     int32_t) {
    if (FConfiguring || FFaderCountChanging || NumberOf(Old) == NumberOf(New))
        return;
    FFaderCountChanging = true;
    bool Taken = false;
    try {
        Taken = TWizardsConfigHelper::ChangeFaderCount(*this, NumberOf(New), 0);
    } catch (...) {
        Taken = false;
    }
    FFaderCountChanging = false;
    // The helper wrote the counts it reached; the value the user asked for is taken, or the one before kept.
    if (Taken)
        TakeAsChange(Property, Old);
    else
        Refuse(Old, New);
}

void TWizardData::OnCoreTypeBefore(IVAQProperty*, const TVAQPropertyData& Old, const TVAQPropertyData& New, int32_t) {
    if (Old.GetKind() == pdkEmpty || NumberOf(Old) == NumberOf(New))
        return;
    bool Taken = false;
    try {
        Taken = TWizardsConfigHelper::ChangeCoreType(*this, NumberOf(New));
    } catch (...) {
        Taken = false;
    }
    if (!Taken)
        Refuse(Old, New);
}

void TWizardData::OnMultiIOTypeBefore(IVAQProperty* Property, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                      int32_t) {
    if (FWizMode == 0 || FConfiguring || Property == nullptr)
        return;
    const uint32_t Box = GetMultiIOModuleNumber(Property->GetDescription().GetName());
    IIOUnit* Unit = Box != 0 ? GetMultiIOUnit(Box) : nullptr;
    const uint32_t Present = Unit != nullptr ? Unit->GetPartNumber() : 0;
    if (Box == 0 || NumberOf(New) == Present)
        return;
    bool Taken = false;
    try {
        Taken = TWizardsConfigHelper::UpdateMultiIOBox(*this, Box, NumberOf(New), 0);
    } catch (...) {
        Taken = false;
    }
    if (Taken)
        TakeAsChange(Property, Old);
    else
        Refuse(Old, New);
}

bool TWizardData::SetModuleUsed(const TVAQPropertyData& Value, const TVAQVarParam& Params) {
    const bool On = Value.GetKind() != pdkEmpty && Value.AsUInt32() != 0;
    const uint8_t Item = ItemOf(Params);
    if (Item == wmtEmber)
        return !FConfiguring && TWizardsConfigHelper::SetEmberOption(*this, On);
    IIOUnit* Unit = nullptr;
    bool (*Switch)(TWizardData&, bool) = nullptr;
    switch (Item) {
    case wmtMADISubModule:
        Unit = FMADISubModUnit;
        Switch = &TWizardsConfigHelper::SetMADIOption;
        break;
    case wmtGigabitAudio:
        Unit = FGigabitAudioUnit;
        Switch = &TWizardsConfigHelper::SetGigabitAudioOption;
        break;
    case wmtDanteAudio:
        Unit = FDanteAudioUnit;
        Switch = &TWizardsConfigHelper::SetDanteAudioOption;
        break;
    case wmtUSB16ChsAudio:
        Unit = FUSB16ChsAudioUnit;
        Switch = &TWizardsConfigHelper::SetUSB16ChannelAudioOption;
        break;
    case wmtAES67Audio:
        Unit = FAES67AudioUnit;
        Switch = &TWizardsConfigHelper::SetAES67AudioOption;
        break;
    default:
        return false;
    }
    if (On == (Unit != nullptr))
        return false;
    try {
        return Switch(*this, On);
    } catch (...) {
        return false;
    }
}

// ---- functions that read the console

bool TWizardData::GetModuleAvailable(TVAQPropertyData& Value, const TVAQVarParam& Params) {
    Value = TVAQPropertyData(false);
    if (FWizMode == 0 || (FStateFlags & 1u) != 0)
        return true;
    auto AtFaderPosition = [&](uint8_t Position) {
        const uint32_t Port = GetMultiIOPortNumber(Position, false, 0);
        IIOUnit* Unit =
            FKACoreUnit != nullptr && Port != 0 ? FKACoreUnit->GetConnectedUnit(static_cast<uint16_t>(Port)) : nullptr;
        return Unit != nullptr && IsFaderUnit(Unit);
    };
    auto Typed = [&](uint32_t Module) { return ReadUInt(GetMultiIOTypePropertyName(Module).c_str()) != 0; };
    bool Available = false;
    switch (ItemOf(Params)) {
    case wmtMultiIO1:
        Available = !AtFaderPosition(1);
        break;
    case wmtMultiIO2:
        Available = Typed(1) && !AtFaderPosition(2);
        break;
    case wmtMultiIO3:
        Available = Typed(2) && !AtFaderPosition(3);
        break;
    case wmtMultiIO4:
        Available = Typed(3);
        break;
    case wmtMultiIO5:
        Available = Typed(4);
        break;
    case wmtMultiIO6:
        Available = Typed(5) && !AtFaderPosition(6);
        break;
    default:
        break;
    }
    Value = TVAQPropertyData(Available);
    return true;
}

bool TWizardData::GetPowerOverload(TVAQPropertyData& Value) {
    // The device keeps its fitting state until a change drops it: a repeated read costs no fit.
    const bool Overload = !FConfiguring && FWizMode != 0 && FDevice != nullptr && FDevice->DoUpdateHWFitting(0) != 4;
    Value = TVAQPropertyData(Overload);
    return true;
}

// ---- the on-air switch in the selector-source lists

IPXObject* TWizardData::OnAirSource(uint32_t ListIndex, ISelSourceList*& List, IAudioID*& Left, IAudioID*& Right) {
    ResolveNamedObjects();
    List = SelectorList(FDevice, ListIndex);
    Left = FirstSignalOf(FOnAirSwitchLeft);
    Right = FirstSignalOf(FOnAirSwitchRight);
    return List != nullptr && Left != nullptr && Right != nullptr ? List->FindEntryForPair(Left, Right) : nullptr;
}

bool TWizardData::GetSelectorListMember(TVAQPropertyData& Value, const TVAQVarParam& Params) {
    Value = TVAQPropertyData(false);
    if (FConfiguring || FWizMode == 0)
        return true;
    ISelSourceList* List = nullptr;
    IAudioID* Left = nullptr;
    IAudioID* Right = nullptr;
    Value = TVAQPropertyData(OnAirSource(ItemOf(Params), List, Left, Right) != nullptr);
    return true;
}

bool TWizardData::SetSelectorListMember(const TVAQPropertyData& Value, const TVAQVarParam& Params) {
    if (FConfiguring || FWizMode == 0)
        return false;
    ISelSourceList* List = nullptr;
    IAudioID* Left = nullptr;
    IAudioID* Right = nullptr;
    IPXObject* Source = OnAirSource(ItemOf(Params), List, Left, Right);
    if (List == nullptr || Left == nullptr || Right == nullptr)
        return false;
    const bool On = Value.GetKind() != pdkEmpty && Value.AsUInt32() != 0;
    IBOBaseVector* Members = List->GetSelSources();
    if (Members == nullptr)
        return false;
    if (On && Source == nullptr) {
        IBlockObject* Made = Members->Add(InvalidIndex);
        auto* Object = Made != nullptr ? dynamic_cast<IPXObject*>(Made) : nullptr;
        if (Object == nullptr)
            return false;
        IVAQPropertyManager* Props = Object->AsPropertyManager();
        Props->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"ONAIR SW")));
        Props->SetPropData(u"SourceLeft", TVAQPropertyData(Left->GetAudioIDValue()));
        Props->SetPropData(u"SourceRight", TVAQPropertyData(Right->GetAudioIDValue()));
        return true;
    }
    if (!On && Source != nullptr) {
        if (IBlockObject* Element = Source->AsBlockObject())
            Members->Delete(Element);
        return true;
    }
    return false;
}

// The audio id of the device that carries the value: the channel of the provider whose range holds its address.
IAudioID* TWizardData::DeviceAudioID(uint32_t Value) {
    IAudioProviderIDs* Register = FDevice != nullptr ? FDevice->GetAudioIDRegister() : nullptr;
    IAudioIDProvider* Provider = Register != nullptr ? Register->FindProviderOf(Value) : nullptr;
    if (Provider == nullptr)
        return nullptr;
    const uint32_t Address = Value & 0x7FFF;
    const uint32_t Base = Provider->GetAddr();
    // The channel at the address's offset, else the first whose value is the one asked for.
    const uint32_t Offset = Address >= Base ? Address - Base : 0;
    if (IAudioID* ID = Provider->GetAudioIDAt(Offset); ID != nullptr && ID->GetAudioIDValue() == Value)
        return ID;
    for (uint32_t Index = 0; Index < Offset; ++Index)
        if (IAudioID* ID = Provider->GetAudioIDAt(Index); ID != nullptr && ID->GetAudioIDValue() == Value)
            return ID;
    return nullptr;
}

bool TWizardData::SetSelectorSourceMember(uint32_t AudioID, uint32_t ListIndex, bool Add) {
    IAudio* Audio = FDevice != nullptr ? FDevice->GetDeviceAudio() : nullptr;
    if (AudioID == 0 || Audio == nullptr)
        return false;
    // The audio section's answer is not relied on: a value no channel carries changes nothing.
    if (IAudioID* ID = DeviceAudioID(AudioID)) {
        if (Add)
            Audio->AddAudioIDToSelectorSourceList(ID, ListIndex);
        else
            Audio->RemoveAudioIDFromSelectorSourceList(ID, ListIndex);
    }
    return true;
}

// ---- hooks that write the mixer, the keys, the meters and the views

void TWizardData::OnMixerSettingAfter(IVAQProperty* Property, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                      int32_t) {
    if (FWizMode == 0 || FConfiguring || Property == nullptr || FDevice == nullptr)
        return;
    const UnicodeString& Name = Property->GetDescription().GetName();
    const bool Talk =
        Platform::SameTextInvariant(Name, u"TalkSource1") || Platform::SameTextInvariant(Name, u"TalkSource2");
    if (Talk && (Old.GetKind() == pdkEmpty || New.GetKind() == pdkEmpty || NumberOf(Old) == NumberOf(New)))
        return;
    if (Platform::SameTextInvariant(Name, u"TalkAttenuation") && NumberOf(Old) == NumberOf(New))
        return;
    IVirtualMixer* Mixer = FDevice->GetVirtualMixerAt(0);
    IBlockObject* Block = Mixer != nullptr ? Mixer->AsMixerBlockObject() : nullptr;
    IPXObject* Object = Block != nullptr ? dynamic_cast<IPXObject*>(Block) : nullptr;
    if (Object != nullptr)
        Object->AsPropertyManager()->SetPropData(Name, New);
}

void TWizardData::OnOnAirTextAfter(IVAQProperty* Property, const TVAQPropertyData&, const TVAQPropertyData& New,
                                   int32_t) {
    if (FWizMode == 0 || FConfiguring || Property == nullptr)
        return;
    ResolveNamedObjects();
    IKey* Key =
        Platform::SameTextInvariant(Property->GetDescription().GetName(), u"TX_TFTOnAirText") ? FOnAirKey : FOffAirKey;
    IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
    if (Object != nullptr)
        Object->AsPropertyManager()->SetPropData(u"Label", New);
}

// ---- the colours of the on-air keys

namespace {

bool IsColourIndex(IVAQProperty* Property) {
    return Property != nullptr && Platform::SameTextInvariant(Property->GetDescription().GetName(), u"__color_idx");
}

} // namespace

int32_t TWizardData::QueryPropertyEvent(IVAQProperty* Property) {
    if (!FConfiguring && FWizMode != 0 && IsColourIndex(Property))
        return pevChanged;
    return TPXXMLObject::QueryPropertyEvent(Property);
}

void TWizardData::OnPropertyEvent(IVAQProperty* Property, int32_t Code) {
    if (Code == pevChanged && IsColourIndex(Property) && !FConfiguring && FWizMode != 0) {
        ApplyOnAirColours();
        return;
    }
    TPXXMLObject::OnPropertyEvent(Property, Code);
}

void TWizardData::ApplyOnAirColours() {
    ResolveNamedObjects();
    for (auto [Key, Name] : {std::pair{FOnAirKey, u"TX_TFTOnAirColor.__color_idx"},
                             std::pair{FOffAirKey, u"TX_TFTOffAirColor.__color_idx"}}) {
        if (Key == nullptr)
            continue;
        uint32_t Colour = ReadUInt(Name);
        bool Flash = false;
        Key->SwapColorEntry(0, Colour, Flash);
    }
}

void TWizardData::SetLogoHash(const UnicodeString& Hash) {
    const std::string Text = Hash.ToUtf8();
    uint32_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size()) {
        VAQLog(LogWarning, u"Wizard: the logo hash %s is no number.", Hash);
        return;
    }
    IPXFileManager* Store = WizardFileStoreOf(FDevice);
    const std::vector<IPXFileRessourceInfo*> Found =
        Store != nullptr ? Store->FindFilesByHash(Value) : std::vector<IPXFileRessourceInfo*>();
    IPXObject* File = !Found.empty() ? Found.front()->AsPXObject() : nullptr;
    IBlockObject* Block = File != nullptr ? File->AsBlockObject() : nullptr;
    if (Block == nullptr) {
        VAQLog(LogWarning, u"Wizard: no stored logo file of hash %s.", Hash);
        return;
    }
    TWizardsConfigHelper::ShowWizardLogo(FDevice, Block->GetID());
}

void TWizardData::OnMeterAfter(IVAQProperty* Property, const TVAQPropertyData&, const TVAQPropertyData& New, int32_t) {
    if (FWizMode == 0 || FConfiguring || Property == nullptr)
        return;
    const UnicodeString& Name = Property->GetDescription().GetName();
    const bool Colour = Platform::SameTextInvariant(Name, u"PPM_ScaleColor");
    const char16_t* Target = Colour                                                 ? u"__color.__color_idx"
                             : Platform::SameTextInvariant(Name, u"PPM_Scale")      ? u"scale"
                             : Platform::SameTextInvariant(Name, u"PPM_ZeroOffset") ? u"ZeroOffset"
                                                                                    : u"toprange";
    const uint32_t Index = NumberOf(New);
    if (Colour && (Index == 0 || Index > 255))
        return;
    ITFTScheme* Scheme = DeviceScheme();
    for (uint32_t ViewIndex = 0, Views = Scheme != nullptr ? Scheme->GetViewCount() : 0; ViewIndex < Views;
         ++ViewIndex) {
        ITFTView* View = Scheme->GetView(ViewIndex);
        IBOBaseVector* Controls = View != nullptr ? View->GetControls() : nullptr;
        bool AnyTaken = false;
        bool LastTaken = false;
        for (uint32_t At = 0, Count = Controls != nullptr ? Controls->Size() : 0; At < Count; ++At) {
            IBlockObject* Element = Controls->GetByIndex(At);
            auto* Control = Element != nullptr ? dynamic_cast<ITFTControl*>(Element) : nullptr;
            // An element that is no control ends the whole walk.
            if (Control == nullptr)
                return;
            IPXObject* Object = Control->AsPXObject();
            if (Control->GetElemType() != 4 || Object == nullptr)
                continue;
            IVAQPropertyManager* Props = Object->AsPropertyManager();
            const int32_t Result = Colour ? Props->SetPropData(Target, TVAQPropertyData(static_cast<uint8_t>(Index)))
                                          : Props->SetPropData(Target, New);
            LastTaken = Result == prTaken;
            AnyTaken = AnyTaken || LastTaken;
            if (Platform::SameTextInvariant(Name, u"PPM_ZeroOffset"))
                VAQLog(LogResult, u"Wiz::SetPPMZeroOffset - to %i.", Props->GetPropValue<int32_t>(u"ZeroOffset"));
            else if (Platform::SameTextInvariant(Name, u"PPM_TopRange"))
                VAQLog(LogResult, u"Wiz::SetPPMTopRange - to %i.", Props->GetPropValue<int32_t>(u"toprange"));
        }
        if (Colour ? AnyTaken : LastTaken)
            View->InvalidatePreview();
    }
}

void TWizardData::OnContainerViewAfter(IVAQProperty* Property, const TVAQPropertyData&, const TVAQPropertyData& New,
                                       int32_t) {
    if (FConfiguring || Property == nullptr || FDevice == nullptr)
        return;
    std::u16string Upper(Property->GetDescription().GetName());
    for (char16_t& C : Upper)
        if (C >= u'a' && C <= u'z')
            C = static_cast<char16_t>(C - u'a' + u'A');
    const auto Found = ViewNameMap().find(UnicodeString(Upper));
    if (Found == ViewNameMap().end())
        return;
    IIOUnit* Unit = nullptr;
    const char16_t* Key = nullptr;
    switch (Found->second) {
    case wmtViewCentralModC:
        Unit = FCentralModulUnit;
        Key = u"WIZARD_UPPER_CONTAINER_CENTRAL";
        break;
    case wmtViewCentralModF1:
        Unit = !FFaderUnits.empty() ? FFaderUnits[0] : nullptr;
        Key = u"WIZARD_UPPER_CONTAINER_FADER_1";
        break;
    case wmtViewCentralModF2:
        Unit = FFaderUnits.size() > 1 ? FFaderUnits[1] : nullptr;
        Key = u"WIZARD_UPPER_CONTAINER_FADER_2";
        break;
    default:
        return;
    }
    IVAQPropertyManager* Props = PropsOfUnit(UnitOfDevice(FDevice, Unit));
    if (Props == nullptr)
        return;
    const int32_t Container = WizardConstant(Key);
    TVAQPropertyData ViewValue;
    const uint32_t ViewID =
        Props->GetPropData(u"DefaultView", ViewValue) && ViewValue.GetKind() != pdkEmpty ? ViewValue.AsUInt32() : 0;
    IPXObject* ViewObject = ViewID != 0 ? FDevice->GetTFTView(ViewID) : nullptr;
    auto* View = ViewObject != nullptr ? dynamic_cast<ITFTView*>(ViewObject) : nullptr;
    ITFTControl* Control =
        View != nullptr && Container > 0 ? View->GetControlByID(static_cast<uint32_t>(Container)) : nullptr;
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    if (Object != nullptr && Object->AsPropertyManager()->HasProperty(u"ViewID", true))
        Object->AsPropertyManager()->SetPropData(u"ViewID", New);
}

void TWizardData::OnFaderDefaultViewAfter(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& New,
                                          int32_t) {
    if (FConfiguring || FDevice == nullptr)
        return;
    IPXObject* ViewObject = FDevice->GetTFTView(NumberOf(New));
    auto* View = ViewObject != nullptr ? dynamic_cast<ITFTView*>(ViewObject) : nullptr;
    ITFTScheme* Scheme = View != nullptr ? View->GetScheme() : nullptr;
    IBOBaseVector* Views = Scheme != nullptr ? Scheme->GetViews() : nullptr;
    IBlockObject* Element = ViewObject != nullptr ? ViewObject->AsBlockObject() : nullptr;
    if (Views == nullptr || Element == nullptr)
        return;
    const int32_t From = Views->GetIndexOf(Element);
    const uint8_t Type = static_cast<uint8_t>(WizardConstant(Platform::Format(u"WizMode%d_VIEWTYPE_FADERS", FWizMode)));
    uint32_t Target = 0;
    for (uint32_t Index = 0, Count = Views->Size(); Index < Count; ++Index) {
        IBlockObject* Other = Views->GetByIndex(Index);
        auto* OtherView = Other != nullptr ? dynamic_cast<ITFTView*>(Other) : nullptr;
        if (OtherView != nullptr && OtherView->GetViewType() == Type) {
            Target = Index;
            break;
        }
    }
    if (From < 0)
        return;
    Views->Move(static_cast<uint32_t>(From), Target, 1);
    for (uint32_t Index = 0, Count = Views->Size(); Index < Count; ++Index) {
        IBlockObject* Other = Views->GetByIndex(Index);
        auto* OtherView = Other != nullptr ? dynamic_cast<ITFTView*>(Other) : nullptr;
        if (OtherView != nullptr && OtherView->GetViewType() == 255)
            OtherView->RebuildHitMap();
    }
}

} // namespace Pxd_ns
