// TWizardData: construction with its property table, reset and copy, the database lookups of the wizard mode and the
// operations the wizard's pages and helper ask of the data.
#include "VAQPXData/Wizard/WizardData.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t InvalidMarker = 0x7FFFFFFF;

std::atomic<uint32_t> ViewMapFills{0};

std::map<UnicodeString, uint8_t>& ViewMap() {
    static std::map<UnicodeString, uint8_t> Map;
    return Map;
}

void FillViewMapOnce() {
    static std::once_flag Once;
    std::call_once(Once, [] {
        ViewMap()[UnicodeString(u"VIEWCENTRALMODF1")] = wmtViewCentralModF1;
        ViewMap()[UnicodeString(u"VIEWCENTRALMODF2")] = wmtViewCentralModF2;
        ViewMap()[UnicodeString(u"VIEWCENTRALMODC")] = wmtViewCentralModC;
        ViewMapFills.fetch_add(1);
    });
}

// The keys whose constant was missing, each logged once.
std::mutex MissingLock;
std::set<UnicodeString>& MissingKeys() {
    static std::set<UnicodeString> Keys;
    return Keys;
}

// A registered data type by name with the object as owner; a copy of the fallback when the type is not registered.
std::unique_ptr<ttyp> NamedType(TPXObject* Owner, const char16_t* Name, const ttyp* Fallback) {
    if (GetClassBroker()->FindClassByName(UnicodeString(Name)) == nullptr)
        return std::make_unique<ttyp>(*Fallback);
    return std::make_unique<ttyp>(UnicodeString(Name), Owner, static_cast<IVAQPropertyManager*>(Owner));
}

uint32_t ReadUIntOf(IPXObject* Object, std::u16string_view Name) {
    IVAQPropertyManager* Manager = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    TVAQPropertyData Value;
    if (Manager == nullptr || !Manager->GetPropData(Name, Value) || Value.GetKind() == pdkEmpty)
        return InvalidMarker;
    return Value.AsUInt32();
}

IPXObject* DeviceObject(IBaseDevice* Device) {
    return Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
}

// The id of the file the device's "LogoID" refers to (0 for none).
uint32_t DeviceLogoID(IBaseDevice* Device) {
    IPXObject* Object = DeviceObject(Device);
    return Object != nullptr ? Object->AsPropertyManager()->GetPropValue<uint32_t>(u"LogoID") : 0;
}

} // namespace

// ---- the database's wizard data

int32_t TWizardData::WizardConstant(const UnicodeString& Key) {
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr)
        return 0;
    const TKindedValue Value = Port->GetDefine(u"WIZARDTYPE." + Key);
    if (Value.Kind != 0 && Value.Value != UndefinedConstValue && Value.Value != ConstNotFoundValue)
        return Value.Value;
    {
        std::lock_guard<std::mutex> Guard(MissingLock);
        std::u16string Upper(Key);
        Platform::ToUpperInPlace(Upper);
        if (!MissingKeys().insert(UnicodeString(Upper)).second)
            return 0;
    }
    VAQLog(LogWarning, u"Wizard: the hardware database has no constant WIZARDTYPE.%s.", Key);
    return 0;
}

void TWizardData::ForgetLoggedMissingConstants() {
    std::lock_guard<std::mutex> Guard(MissingLock);
    MissingKeys().clear();
}

std::vector<uint32_t> TWizardData::WizardTermIDs(const UnicodeString& Key) {
    std::vector<uint32_t> IDs;
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->GetKeyTerms(Key, IDs);
    return IDs;
}

std::vector<UnicodeString> TWizardData::WizardTermNames(const UnicodeString& Key) {
    std::vector<UnicodeString> Names;
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->GetKeyTermNames(Key, Names);
    return Names;
}

// ---- construction

TWizardData::TWizardData(IBaseDevice* Device)
    : TPXXMLObject(dynamic_cast<IBlockObject*>(DeviceObject(Device)), 0, u"WizardCfgObject", false, bofNoAutoAdd),
      FDevice(Device),
      FMainViewIDs(nullptr, u"WizMainViews") {
    FWizMode = static_cast<uint8_t>(ReadUIntOf(DeviceObject(Device), u"WizMode") & 0xFF);
    FillViewMapOnce();
    DeclareProperties();
}

TWizardData::TWizardData(TWizardData& Other)
    : TPXXMLObject(Other.GetParent(), 0, u"WizardCfgObject", false, bofNoAutoAdd),
      FDevice(Other.FDevice),
      FWizMode(Other.FWizMode),
      FMainViewIDs(nullptr, u"WizMainViews") {
    FillViewMapOnce();
    Reset();
    DeclareProperties();
    AssignFrom(Other);
    FLogoID = DeviceLogoID(FDevice);
    FConfiguring = true;
}

TWizardData::~TWizardData() = default;

const std::map<UnicodeString, uint8_t>& TWizardData::ViewNameMap() {
    FillViewMapOnce();
    return ViewMap();
}

uint32_t TWizardData::ViewNameMapFills() {
    return ViewMapFills.load();
}

TWizardData* TWizardData::Of(IPXObject* Object) {
    return Object != nullptr ? dynamic_cast<TWizardData*>(Object) : nullptr;
}

void TWizardData::DeclareProperties() {
    auto Type = [&](const char16_t* Name, const ttyp* Fallback) -> ttyp& {
        FTypes.push_back(NamedType(this, Name, Fallback));
        return *FTypes.back();
    };
    ttyp* Text16 = PXSharedTypesBuilt() ? PXSharedTypes().Text16A : ttypText127;
    ttyp* Name16 = PXSharedTypesBuilt() ? PXSharedTypes().DeviceName : ttypText127;
    const tacc ReadOnly(1, 0);
    auto Before = [](TVAQPropEvent Event) { return tacc(Event, TVAQPropEvent{}); };
    auto After = [](TVAQPropEvent Event) { return tacc(TVAQPropEvent{}, Event); };
    const tacc MultiIOHook = Before(PropEvent<&TWizardData::OnMultiIOTypeBefore>(this));
    const tacc MixerHook = After(PropEvent<&TWizardData::OnMixerSettingAfter>(this));
    const tacc OnAirTextHook = After(PropEvent<&TWizardData::OnOnAirTextAfter>(this));
    const tacc MeterHook = After(PropEvent<&TWizardData::OnMeterAfter>(this));
    const tacc ContainerHook = After(PropEvent<&TWizardData::OnContainerViewAfter>(this));
    auto Item = [](uint8_t Number) { return TVAQVarParam(TVAQPropertyData(Number)); };
    auto Used = [&](const char16_t* Name, uint8_t Number) {
        return PropFunc<&TWizardData::GetModuleUsed, &TWizardData::SetModuleUsed>(Name, this, ttypBool, {}, {},
                                                                                  Item(Number));
    };
    auto Available = [&](const char16_t* Name, uint8_t Number) {
        return PropFunc<&TWizardData::GetModuleAvailable>(Name, this, ttypBool, {}, {}, Item(Number));
    };
    auto Label = [&](const char16_t* Name, uint8_t Number) {
        return PropFunc<&TWizardData::GetModuleLabel>(Name, this, ttypText127, {}, {}, Item(Number));
    };
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"WizMode", FWizMode, ttypUInt8, ReadOnly),
        PropFunc<&TWizardData::GetSelectorListMember, &TWizardData::SetSelectorListMember>(u"TX_IsAddedToSL1", this,
                                                                                           ttypBool, {}, {}, Item(0)),
        PropFunc<&TWizardData::GetSelectorListMember, &TWizardData::SetSelectorListMember>(u"TX_IsAddedToSL2", this,
                                                                                           ttypBool, {}, {}, Item(1)),
        PropHeld(u"TX_TFTOnAirText", Text16, OnAirTextHook),
        PropHeld(u"TX_TFTOffAirText", Text16, OnAirTextHook),
        PropHeld(u"TX_TFTOnAirColor", Type(u"PX5_COLOR", ttypUInt32)),
        PropHeld(u"TX_TFTOffAirColor", Type(u"PX5_COLOR", ttypUInt32)),
        PropHeld(u"TFT_DefaultMainView", Type(u"PX5_TFT_VIEW", ttypUInt32)),
        PropHeld(u"TFT_DefaultStateControl", Type(u"PX5_TFT_CONTROL", ttypUInt32)),
        PropHeld(u"TFT_DefaultPPMControl", Type(u"PX5_TFT_CONTROL", ttypUInt32)),
        PropFunc<&TWizardData::GetDeviceName, &TWizardData::SetDeviceName>(u"DeviceName", this, Name16),
        PropHeld(u"FaderCount", Type(u"PX_WIZ_FADER_COUNT", ttypUInt32),
                 Before(PropEvent<&TWizardData::OnFaderCountBefore>(this))),
        PropHeld(u"FaderType", Type(u"PX_WIZ_FADER_PARTTYPE", ttypUInt32)),
        PropHeld(u"TFTModuleType", Type(u"PX_WIZ_ALL_PARTTYPES", ttypUInt32)),
        PropHeld(u"DSPControllerType", Type(u"PX_WIZ_DSP_CONTROLLER_TYPE", ttypUInt32),
                 Before(PropEvent<&TWizardData::OnCoreTypeBefore>(this))),
        PropHeld(u"SetDSPType_UseDefaultMode", ttypUInt8),
        Used(u"UseMADIModule", wmtMADISubModule),
        Used(u"UseGIGAModule", wmtGigabitAudio),
        Used(u"UseDanteModule", wmtDanteAudio),
        Used(u"UseUSB16ChModule", wmtUSB16ChsAudio),
        Used(u"UseAES67Module", wmtAES67Audio),
        Used(u"EnableEmber", wmtEmber),
        PropBits<0, 1>(u"PCTftViewON_AutoMoveIOMode", FOptionFlags, ttypUInt32),
        PropHeld(u"MultiIOModule_1_Type", Type(u"PX_WIZ_MULTIIO_1_PARTTYPE", ttypUInt32), MultiIOHook),
        PropHeld(u"MultiIOModule_2_Type", Type(u"PX_WIZ_MULTIIO_2_PARTTYPE", ttypUInt32), MultiIOHook),
        PropHeld(u"MultiIOModule_3_Type", Type(u"PX_WIZ_MULTIIO_3_PARTTYPE", ttypUInt32), MultiIOHook),
        PropHeld(u"MultiIOModule_4_Type", Type(u"PX_WIZ_MULTIIO_4_PARTTYPE", ttypUInt32), MultiIOHook),
        PropHeld(u"MultiIOModule_5_Type", Type(u"PX_WIZ_MULTIIO_5_PARTTYPE", ttypUInt32), MultiIOHook),
        PropHeld(u"MultiIOModule_6_Type", Type(u"PX_WIZ_MULTIIO_6_PARTTYPE", ttypUInt32), MultiIOHook),
        PropHeld(u"TFTPort_MultiIOMod_Type", Type(u"PX_WIZ_MULTIIO_4_PARTTYPE", ttypUInt32), MultiIOHook),
        Available(u"MultiIOModule_1_available", wmtMultiIO1),
        Available(u"MultiIOModule_2_available", wmtMultiIO2),
        Available(u"MultiIOModule_3_available", wmtMultiIO3),
        Available(u"MultiIOModule_4_available", wmtMultiIO4),
        Available(u"MultiIOModule_5_available", wmtMultiIO5),
        Available(u"MultiIOModule_6_available", wmtMultiIO6),
        Label(u"MultiIOModule_1_Label", wmtMultiIO1),
        Label(u"MultiIOModule_2_Label", wmtMultiIO2),
        Label(u"MultiIOModule_3_Label", wmtMultiIO3),
        Label(u"MultiIOModule_4_Label", wmtMultiIO4),
        Label(u"MultiIOModule_5_Label", wmtMultiIO5),
        Label(u"MultiIOModule_6_Label", wmtMultiIO6),
        PropFunc<&TWizardData::GetSync44kHz, &TWizardData::SetSync44kHz>(u"Sync44kHz", this, ttypUInt8),
        PropHeld(u"PPM_ScaleColor", Type(u"PX5_COLORCODE", ttypUInt32), MeterHook),
        PropHeld(u"PPM_Scale", Type(u"PX5_PPM_SCALE_TYPE", ttypUInt32), MeterHook),
        PropHeld(u"PPM_ZeroOffset", Type(u"PX5_PPM_SCALE_LIMIT", ttypInt32), MeterHook),
        PropHeld(u"PPM_TopRange", Type(u"PX5_PPM_SCALE_LIMIT", ttypInt32), MeterHook),
        PropFunc<&TWizardData::GetSendLogicControl, &TWizardData::SetSendLogicControl>(
            u"SendLogicControl", this, ttypBool, {}, {}, Item(wmtSendLogicControl)),
        PropFunc<&TWizardData::GetCueSplitValue, &TWizardData::SetCueSplitValue>(u"CUESPLIT_POT_VALUE", this,
                                                                                 ttypInt32),
        PropHeld(u"TalkSource1", Type(u"PX5_AUDIOID", ttypUInt32), MixerHook),
        PropHeld(u"TalkSource2", Type(u"PX5_AUDIOID", ttypUInt32), MixerHook),
        PropHeld(u"TalkAttenuation", ttypUInt8, MixerHook),
        PropHeld(u"ViewCentralModF1", Type(u"PX5_TFT_VIEW_MASTER_FADER_DFLT", ttypUInt32), ContainerHook),
        PropHeld(u"ViewCentralModF2", Type(u"PX5_TFT_VIEW_MASTER_FADER_DFLT", ttypUInt32), ContainerHook),
        PropHeld(u"ViewCentralModC", Type(u"PX5_TFT_VIEW_MASTER_CENTRAL_DFLT", ttypUInt32), ContainerHook),
        PropHeld(u"ViewFaderDefault", Type(u"PX5_TFT_VIEW_WIZ_FADER", ttypUInt32),
                 After(PropEvent<&TWizardData::OnFaderDefaultViewAfter>(this))),
        PropFunc<&TWizardData::GetPowerOverload>(u"PowerOverload", this, ttypBool),
        PropFunc<&TWizardData::GetLogoID>(u"LogoID", this, Type(u"PX5_RES_PICTURE", ttypUInt32)),
        PropHeld(u"LowestDimLevel", Type(u"PX5_DIM_LUMI_LOW_LEVELS_WIZARD", ttypUInt32), MixerHook),
        PropFunc<&TWizardData::GetAssist, &TWizardData::SetAssist>(u"UseAssist", this, ttypBool, {}, {},
                                                                   Item(wmtUseAssist)),
        PropFunc<&TWizardData::GetAssist, &TWizardData::SetAssist>(
            u"AssistRights", this, Type(u"PX5_AUTHBITS", ttypUInt32), {}, {}, Item(wmtAssistRights)),
    };
    AddProperties(Props);
    FOptionFlags |= 1u;
}

// ---- property functions

uint8_t TWizardData::ItemOf(const TVAQVarParam& Params) const {
    return Params.Count() > 0 ? static_cast<uint8_t>(Params[0].AsUInt32()) : 0;
}

bool TWizardData::GetDeviceName(TVAQPropertyData& Value) {
    IPXObject* Device = DeviceObject(FDevice);
    TVAQPropertyData Name;
    if (Device != nullptr && Device->AsPropertyManager()->GetPropData(u"Name", Name) && Name.GetKind() != pdkEmpty &&
        !Name.AsString().empty())
        Value = TVAQPropertyData(Name.AsString().substr(0, 16));
    else
        Value = TVAQPropertyData(u"Device");
    return true;
}

bool TWizardData::SetDeviceName(const TVAQPropertyData& Value) {
    IPXObject* Device = DeviceObject(FDevice);
    return Device != nullptr && Device->AsPropertyManager()->SetPropData(u"Name", Value) == prTaken;
}

bool TWizardData::GetModuleUsed(TVAQPropertyData& Value, const TVAQVarParam& Params) {
    IIOUnit* Unit = nullptr;
    switch (ItemOf(Params)) {
    case wmtMADISubModule:
        Unit = FMADISubModUnit;
        break;
    case wmtGigabitAudio:
        Unit = FGigabitAudioUnit;
        break;
    case wmtDanteAudio:
        Unit = FDanteAudioUnit;
        break;
    case wmtUSB16ChsAudio:
        Unit = FUSB16ChsAudioUnit;
        break;
    case wmtAES67Audio:
        Unit = FAES67AudioUnit;
        break;
    case wmtEmber:
        Unit = FKACoreUnit != nullptr ? FKACoreUnit->GetConnectedUnit(500) : nullptr;
        break;
    default:
        break;
    }
    Value = TVAQPropertyData(FWizMode != 0 && Unit != nullptr);
    return true;
}

bool TWizardData::GetModuleLabel(TVAQPropertyData& Value, const TVAQVarParam& Params) {
    static constexpr uint8_t Items[] = {wmtMultiIO1, wmtMultiIO2, wmtMultiIO3, wmtMultiIO4, wmtMultiIO5, wmtMultiIO6};
    const uint8_t Number = ItemOf(Params);
    const auto Found = std::find(std::begin(Items), std::end(Items), Number);
    UnicodeString Text;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port != nullptr && FWizMode != 0 && Found != std::end(Items))
        Text = Port->GetTextSetting(
            Platform::Format(u"WizardType.WizMode%d_ModIO_%d_Port", FWizMode, int(Found - std::begin(Items)) + 1));
    Value = TVAQPropertyData(Text.substr(0, 127));
    return true;
}

bool TWizardData::GetLogoID(TVAQPropertyData& Value) {
    // The file the device's "LogoID" refers to.
    // The device's value as it is (a reference of the picture type).
    IPXObject* Device = DeviceObject(FDevice);
    TVAQPropertyData Logo;
    if (Device != nullptr && Device->AsPropertyManager()->GetPropData(u"LogoID", Logo))
        Value = Logo;
    else
        Value = TVAQPropertyData(uint32_t{0});
    return true;
}

bool TWizardData::GetSync44kHz(TVAQPropertyData& Value) {
    const uint32_t Read = ReadUIntOf(GetSettingsPart(), u"Sync44kHz");
    Value = TVAQPropertyData(static_cast<uint8_t>(Read == InvalidMarker ? 0 : Read));
    return true;
}

bool TWizardData::SetSync44kHz(const TVAQPropertyData& Value) {
    IPXObject* Settings = GetSettingsPart();
    return Settings != nullptr && Settings->AsPropertyManager()->SetPropData(u"Sync44kHz", Value) == prTaken;
}

IBlockObject* TWizardData::DeviceChildWhere(bool (*Test)(IBlockObject*)) {
    auto* Device = dynamic_cast<IBlockObject*>(DeviceObject(FDevice));
    TBlockObjectList* Children = Device != nullptr ? Device->GetChildList() : nullptr;
    if (Children == nullptr)
        return nullptr;
    for (IBlockObject* Child : *Children)
        if (Child != nullptr && Test(Child))
            return Child;
    return nullptr;
}

IPXObject* TWizardData::GetSettingsPart() {
    IBlockObject* Child =
        DeviceChildWhere([](IBlockObject* Object) { return dynamic_cast<IDSPFrame*>(Object) != nullptr; });
    return Child != nullptr ? dynamic_cast<IDSPFrame*>(Child)->AsPXObject() : nullptr;
}

bool TWizardData::GetSendLogicControl(TVAQPropertyData& Value, const TVAQVarParam&) {
    const uint32_t Read = ReadUIntOf(DeviceObject(FDevice), u"SendLogicControl");
    Value = TVAQPropertyData(Read != InvalidMarker && Read != 0);
    return true;
}

bool TWizardData::GetCueSplitValue(TVAQPropertyData& Value) {
    ResolveNamedObjects();
    IPXObject* Pot = FCueSplitPot != nullptr ? FCueSplitPot->GetEncoderObject() : nullptr;
    const uint32_t Read = ReadUIntOf(Pot, u"Default");
    Value = TVAQPropertyData(static_cast<int32_t>(Read == InvalidMarker ? 0 : Read));
    return true;
}

bool TWizardData::SetSendLogicControl(const TVAQPropertyData& Value, const TVAQVarParam&) {
    IPXObject* Device = DeviceObject(FDevice);
    const auto On = static_cast<uint8_t>(Value.GetKind() != pdkEmpty && Value.AsUInt32() != 0);
    return Device != nullptr &&
           Device->AsPropertyManager()->SetPropData(u"SendLogicControl", TVAQPropertyData(On)) == prTaken;
}

bool TWizardData::SetCueSplitValue(const TVAQPropertyData& Value) {
    ResolveNamedObjects();
    IPXObject* Pot = FCueSplitPot != nullptr ? FCueSplitPot->GetEncoderObject() : nullptr;
    return Pot != nullptr && Pot->AsPropertyManager()->SetPropData(u"Default", Value) != 0;
}

// The device's web configuration, and its entry for the console unit (never made by a read), or null.
IPXObject* TWizardData::WebConfig() {
    IBlockObject* Child =
        DeviceChildWhere([](IBlockObject* Object) { return dynamic_cast<IWebConfig*>(Object) != nullptr; });
    return Child != nullptr ? dynamic_cast<IWebConfig*>(Child)->AsPXObject() : nullptr;
}

IPXObject* TWizardData::ConsoleWebEntry() {
    IPXObject* Config = WebConfig();
    auto* Web = Config != nullptr ? dynamic_cast<IWebConfig*>(Config) : nullptr;
    IBOBaseVector* Entries = Web != nullptr && FConsoleUnit != nullptr ? Web->GetWebConsoleConfigs() : nullptr;
    for (uint32_t Index = 0, Count = Entries != nullptr ? Entries->Size() : 0; Index < Count; ++Index) {
        IBlockObject* Element = Entries->GetByIndex(Index);
        auto* Entry = Element != nullptr ? dynamic_cast<IWebConsoleConfig*>(Element) : nullptr;
        if (Entry != nullptr && Entry->GetIOUnit() == FConsoleUnit)
            return Entry->AsPXObject();
    }
    return nullptr;
}

bool TWizardData::GetAssist(TVAQPropertyData& Value, const TVAQVarParam& Params) {
    if (ItemOf(Params) == wmtUseAssist) {
        const uint32_t Read = ReadUIntOf(WebConfig(), u"RemoteApp");
        Value = TVAQPropertyData(Read != InvalidMarker && Read != 0);
        return true;
    }
    const uint32_t Read = ReadUIntOf(ConsoleWebEntry(), u"AuthGroup");
    Value = TVAQPropertyData(Read == InvalidMarker ? uint32_t{0} : Read);
    return true;
}

bool TWizardData::SetAssist(const TVAQPropertyData& Value, const TVAQVarParam& Params) {
    if (ItemOf(Params) == wmtUseAssist) {
        IPXObject* Config = WebConfig();
        const auto On = static_cast<uint8_t>(Value.GetKind() != pdkEmpty && Value.AsUInt32() != 0);
        if (Config == nullptr ||
            Config->AsPropertyManager()->SetPropData(u"RemoteApp", TVAQPropertyData(On)) != prTaken)
            return false;
        if (IPXObject* Entry = ConsoleWebEntry())
            Entry->AsPropertyManager()->SetPropData(u"Enabled", TVAQPropertyData(uint32_t{1}));
        return true;
    }
    if (FConsoleUnit == nullptr)
        return false;
    if (IPXObject* Entry = ConsoleWebEntry())
        Entry->AsPropertyManager()->SetPropData(u"AuthGroup", Value);
    return true;
}

uint32_t TWizardData::ReadUInt(const char16_t* Name) {
    const uint32_t Value = ReadUIntOf(this, Name);
    return Value == InvalidMarker ? 0 : Value;
}

// ---- reset and copies

void TWizardData::ClearReferences() {
    FKACoreUnit = FConsoleUnit = FCentralModulUnit = FDeskUnit = FDanteUltimoUnit = nullptr;
    FMADISubModUnit = FGigabitAudioUnit = FDanteAudioUnit = FAES67AudioUnit = FUSB16ChsAudioUnit = nullptr;
}

void TWizardData::Reset() {
    ClearReferences();
    FOptionFlags |= 1u;
    FPowerSupplyUnits.clear();
    FFaderUnits.clear();
    FMultiIOUnits.clear();
    FInterlinkPorts.clear();
    FMainViewIDs.Clear();
    IPXObject* Device = DeviceObject(FDevice);
    if (!HasProperty(u"WizType", true) && Device != nullptr) {
        const TVAQPropertyRef Shared = Device->AsPropertyManager()->FindProperty(u"WizType");
        if (Shared.IsValid())
            InsertProperty(0, Shared);
    }
    FCueSplitPot = nullptr;
    FOnAirKey = FOffAirKey = nullptr;
    FOnAirSwitchLeft = FOnAirSwitchRight = nullptr;
    FNamedResolved = false;
    // The main view found last may be gone with the device's pages; the settings look again once it is resolved.
    BindControlRefs(nullptr);
}

void TWizardData::BindControlRefs(IPXObject* View) {
    auto* Providing = View != nullptr ? dynamic_cast<IItemIDProviding*>(View) : nullptr;
    IItemIDProvider* Scope = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    for (const char16_t* Name : {u"TFT_DefaultStateControl", u"TFT_DefaultPPMControl"}) {
        if (!HasProperty(Name, false))
            continue;
        IVAQClass* Value = GetPropValue<IVAQClass*>(Name);
        if (auto* Reference = Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr)
            Reference->SetScope(Scope != nullptr ? Scope->AsClass() : nullptr);
    }
}

bool TWizardData::AssignFrom(TWizardData& Source) {
    TObjectsList Names(nullptr, u"WizAssignProps");
    Source.ListProperties(Names, false);
    for (const char16_t* Kept : {u"TX_TFTOnAirColor", u"TX_TFTOffAirColor", u"LogoID"}) {
        const auto Found = std::find_if(Names.begin(), Names.end(), [&](const TListObject& Entry) {
            return Platform::SameTextInvariant(Entry.GetName(), Kept);
        });
        if (Found != Names.end())
            Names.Erase(Found);
    }
    FConfiguring = true;
    try {
        FWizMode = Source.FWizMode;
        FKACoreUnit = Source.FKACoreUnit;
        FConsoleUnit = Source.FConsoleUnit;
        FCentralModulUnit = Source.FCentralModulUnit;
        FDanteUltimoUnit = Source.FDanteUltimoUnit;
        FDeskUnit = Source.FDeskUnit;
        FPowerSupplyUnits = Source.FPowerSupplyUnits;
        FFaderUnits = Source.FFaderUnits;
        FMultiIOUnits = Source.FMultiIOUnits;
        FMADISubModUnit = Source.FMADISubModUnit;
        FGigabitAudioUnit = Source.FGigabitAudioUnit;
        FDanteAudioUnit = Source.FDanteAudioUnit;
        FAES67AudioUnit = Source.FAES67AudioUnit;
        FUSB16ChsAudioUnit = Source.FUSB16ChsAudioUnit;
        FInterlinkPorts = Source.FInterlinkPorts;
        bool Copied = CopyListedProperties(&Source, Names, false, true);
        TObjectsList Indexes(nullptr, u"WizAssignColors");
        Indexes.push_back(TListObject(u"TX_TFTOnAirColor.__color_idx"));
        Indexes.push_back(TListObject(u"TX_TFTOffAirColor.__color_idx"));
        // A colour type without index (the colour class not loaded) has nothing to copy.
        if (Source.HasProperty(u"TX_TFTOnAirColor.__color_idx", true))
            Copied = CopyListedProperties(&Source, Indexes, false, true) && Copied;
        return Copied;
    } catch (...) {
        FConfiguring = false;
        return false;
    }
}

IWizardData* TWizardData::CopyWizardData() {
    return new TWizardData(*this);
}

void TWizardData::RestoreConsoleSettings(IWizardData* From) {
    auto* Source = From != nullptr ? dynamic_cast<TWizardData*>(From) : nullptr;
    if (Source == nullptr)
        return;
    TObjectsList Names(nullptr, u"WizRestoreProps");
    Names.push_back(TListObject(u"TX_TFTOnAirColor"));
    Names.push_back(TListObject(u"TX_TFTOffAirColor"));
    CopyListedProperties(Source, Names, false, false);
    // The logo is the device's: it gets back the one it had when the copy was made.
    IPXObject* Device = DeviceObject(FDevice);
    if (Device != nullptr && DeviceLogoID(FDevice) != Source->FLogoID)
        Device->AsPropertyManager()->SetPropData(u"LogoID", TVAQPropertyData(Source->FLogoID));
}

TWizardData::TUnitIDs TWizardData::SaveUnitIDs() {
    TUnitIDs Saved;
    auto Put = [&](IIOUnit* Unit) { Saved.IDs.push_back(Unit != nullptr ? Unit->GetUnitBlockID() : 0); };
    for (IIOUnit* Unit : {FKACoreUnit, FConsoleUnit, FCentralModulUnit, FDanteUltimoUnit, FDeskUnit, FMADISubModUnit,
                          FGigabitAudioUnit, FDanteAudioUnit, FAES67AudioUnit, FUSB16ChsAudioUnit})
        Put(Unit);
    for (auto* List : {&FPowerSupplyUnits, &FFaderUnits, &FMultiIOUnits}) {
        Saved.IDs.push_back(static_cast<uint32_t>(List->size()));
        for (IIOUnit* Unit : *List)
            Put(Unit);
    }
    return Saved;
}

void TWizardData::RebindUnits(const TUnitIDs& Saved) {
    size_t At = 0;
    auto Next = [&]() -> IIOUnit* {
        const uint32_t ID = At < Saved.IDs.size() ? Saved.IDs[At++] : 0;
        return ID != 0 && FDevice != nullptr ? FDevice->GetIOUnitByID(ID) : nullptr;
    };
    for (IIOUnit** Unit :
         {&FKACoreUnit, &FConsoleUnit, &FCentralModulUnit, &FDanteUltimoUnit, &FDeskUnit, &FMADISubModUnit,
          &FGigabitAudioUnit, &FDanteAudioUnit, &FAES67AudioUnit, &FUSB16ChsAudioUnit})
        *Unit = Next();
    for (auto* List : {&FPowerSupplyUnits, &FFaderUnits, &FMultiIOUnits}) {
        const size_t Count = At < Saved.IDs.size() ? Saved.IDs[At++] : 0;
        List->clear();
        for (size_t Index = 0; Index < Count; ++Index)
            List->push_back(Next());
    }
}

// ---- named objects

IBlockObject* TWizardData::ResolveObjectName(const UnicodeString& Name) {
    auto* Device = dynamic_cast<IBlockObject*>(DeviceObject(FDevice));
    if (Device == nullptr || Name.empty())
        return nullptr;
    return GetBlockObjectByUniqueName(Device->GetFullUniqueName(nullptr, nullptr) + u"." + Name);
}

void TWizardData::ResolveNamedObjects() {
    if (FNamedResolved)
        return;
    FMainViewIDs.Clear();
    const UnicodeString ViewsKey = Platform::Format(u"WizMode%d_WIZARD_MAINVIEWS", FWizMode);
    for (uint32_t ID : WizardTermIDs(ViewsKey))
        FMainViewIDs.push_back(TListObject(ID, UnicodeString(), 0));
    BindControlRefs(FMainViewIDs.empty() || FDevice == nullptr ? nullptr : FDevice->GetTFTView(FMainViewIDs[0].id));
    const std::vector<UnicodeString> Pot = WizardTermNames(u"WIZARD_POTENTIOMETER_CUESPLIT");
    if (!Pot.empty())
        if (IBlockObject* Object = ResolveObjectName(Pot[0]))
            FCueSplitPot = dynamic_cast<IEncoder*>(Object);
    const std::vector<uint32_t> OnAir =
        WizardTermIDs(Platform::Format(u"WizMode%d_WIZARD_TXS_TFTVIEW_ELEMENTS", FWizMode));
    if (OnAir.size() > 2) {
        FOnAirKey = ViewKey(OnAir[0], OnAir[1]);
        FOffAirKey = ViewKey(OnAir[0], OnAir[2]);
    }
    FNamedResolved = true;
    for (auto [Key, Target] : {std::pair{u"WIZARD_ONAIRSWITCH_OF_SOURCE_LEFT", &FOnAirSwitchLeft},
                               std::pair{u"WIZARD_ONAIRSWITCH_OF_SOURCE_RIGHT", &FOnAirSwitchRight}}) {
        const std::vector<UnicodeString> Names = WizardTermNames(Key);
        IBlockObject* Object = Names.empty() ? nullptr : ResolveObjectName(Names[0]);
        *Target = Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr;
    }
}

IPXObject* TWizardData::GetMainView() {
    ResolveNamedObjects();
    if (FMainViewIDs.empty() || FDevice == nullptr)
        return nullptr;
    return FDevice->GetTFTView(FMainViewIDs[0].id);
}

IPXObject* TWizardData::GetMainViewControl() {
    // The first control of the main view's control list (the view's first child block is no control).
    IPXObject* Main = GetMainView();
    auto* View = Main != nullptr ? dynamic_cast<ITFTView*>(Main) : nullptr;
    IBOBaseVector* Controls = View != nullptr ? View->GetControls() : nullptr;
    IBlockObject* First = Controls != nullptr && Controls->Size() > 0 ? Controls->GetByIndex(0) : nullptr;
    auto* Control = First != nullptr ? dynamic_cast<ITFTControl*>(First) : nullptr;
    return Control != nullptr ? Control->AsPXObject() : nullptr;
}

// ---- condition lists

std::vector<TWizardData::TTerm> TWizardData::ConditionTerms(const UnicodeString& Key) {
    const std::vector<UnicodeString> Names = WizardTermNames(Key);
    const std::vector<uint32_t> Numbers = WizardTermIDs(Key);
    std::vector<TTerm> Terms;
    for (size_t Index = 0; Index < Names.size(); ++Index)
        Terms.push_back({Names[Index], Index < Numbers.size() ? Numbers[Index] : 0});
    return Terms;
}

namespace {

IOFCondition* AsCondition(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IOFCondition*>(Object) : nullptr;
}
ILogicFct* AsLogicFct(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<ILogicFct*>(Object) : nullptr;
}
uint32_t ReadNumberOf(IBlockObject* Object, std::u16string_view Name) {
    const uint32_t Value = ReadUIntOf(Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr, Name);
    return Value == InvalidMarker ? 0 : Value;
}
bool WriteNumberOf(IBlockObject* Object, std::u16string_view Name, uint32_t Value) {
    IPXObject* PXO = Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr;
    if (PXO == nullptr)
        return false;
    const int32_t Result = PXO->AsPropertyManager()->SetPropData(Name, TVAQPropertyData(Value));
    return Result == prTaken || Result == prUnchanged;
}
// The number of the logic function's source whose id is n; false when it has none.
bool LogicSourceOf(ILogicFct* Function, uint32_t N, uint32_t& Number) {
    IBVBaseVector* Sources = Function->GetSources();
    if (Sources == nullptr || Sources->GetByID(N) == nullptr)
        return false;
    IBlockValue* Wanted = Sources->GetByID(N);
    for (uint32_t Index = 0, Count = Sources->Size(); Index < Count; ++Index)
        if (Sources->GetValueAt(Index) == Wanted) {
            Number = Sources->GetNumber(Index);
            return true;
        }
    return false;
}

} // namespace

uint32_t TWizardData::ResolveLogicIDItem(const TTerm& Item) {
    IBlockObject* Named = ResolveObjectName(Item.Name);
    if (AsCondition(Named) != nullptr)
        return ReadNumberOf(Named, u"Condition");
    const uint32_t Device = FDevice != nullptr ? FDevice->GetDeviceID() : 0;
    return (Device << 24) | (Item.Number & 0xFFFFFF);
}

uint32_t TWizardData::GetConditionLogicID(const UnicodeString& Key) {
    const std::vector<TTerm> Terms = ConditionTerms(Key);
    IBlockObject* Target = Terms.empty() ? nullptr : ResolveObjectName(Terms[0].Name);
    if (AsCondition(Target) != nullptr)
        return ReadNumberOf(Target, u"Condition");
    uint32_t Number = 0;
    if (ILogicFct* Function = AsLogicFct(Target);
        Function != nullptr && Terms.size() > 1 && LogicSourceOf(Function, Terms[1].Number, Number))
        return Number;
    return 0;
}

uint32_t TWizardData::GetConditionSource(const UnicodeString& Key) {
    const std::vector<TTerm> Terms = ConditionTerms(Key);
    IBlockObject* Target = Terms.empty() ? nullptr : ResolveObjectName(Terms[0].Name);
    return AsCondition(Target) != nullptr ? ReadNumberOf(Target, u"Source1") : 0;
}

bool TWizardData::SetConditionSource(const UnicodeString& Key, uint32_t AudioID) {
    const std::vector<TTerm> Terms = ConditionTerms(Key);
    IBlockObject* Target = Terms.empty() ? nullptr : ResolveObjectName(Terms[0].Name);
    if (AudioID == 0 || AsCondition(Target) == nullptr)
        return false;
    return WriteNumberOf(Target, u"Source1", AudioID);
}

bool TWizardData::SetConditionLogicID(const UnicodeString& Key, uint32_t LogicID) {
    const std::vector<TTerm> Terms = ConditionTerms(Key);
    bool Named = false;
    for (size_t Index = 0; Index < Terms.size();) {
        IBlockObject* Target = ResolveObjectName(Terms[Index].Name);
        if (AsCondition(Target) != nullptr) {
            WriteNumberOf(Target, u"Condition", LogicID);
            Named = true;
            Index += 1;
        } else if (ILogicFct* Function = AsLogicFct(Target); Function != nullptr && Index + 1 < Terms.size()) {
            Function->SetSource(Terms[Index + 1].Number, LogicID);
            Named = true;
            Index += 2;
        } else {
            Index += 1;
        }
    }
    return Named;
}

bool TWizardData::IsConditionAssigned(const UnicodeString& Key) {
    const std::vector<TTerm> Terms = ConditionTerms(Key);
    IBlockObject* Target = Terms.empty() ? nullptr : ResolveObjectName(Terms[0].Name);
    if (AsCondition(Target) != nullptr && Terms.size() > 1) {
        const uint32_t Own = ReadNumberOf(Target, u"Condition");
        return Own != 0 && Own == ResolveLogicIDItem(Terms[1]);
    }
    uint32_t Number = 0;
    if (ILogicFct* Function = AsLogicFct(Target);
        Function != nullptr && Terms.size() > 2 && LogicSourceOf(Function, Terms[1].Number, Number))
        return Number != 0 && Number == ResolveLogicIDItem(Terms[2]);
    return false;
}

bool TWizardData::AssignConditions(const UnicodeString& Key, bool On) {
    const std::vector<TTerm> Terms = ConditionTerms(Key);
    bool Result = false;
    for (size_t Index = 0; Index < Terms.size();) {
        IBlockObject* Target = ResolveObjectName(Terms[Index].Name);
        if (AsCondition(Target) != nullptr && Index + 1 < Terms.size()) {
            Result = WriteNumberOf(Target, u"Condition", On ? ResolveLogicIDItem(Terms[Index + 1]) : 0);
            Index += 2;
        } else if (ILogicFct* Function = AsLogicFct(Target); Function != nullptr && Index + 2 < Terms.size()) {
            Result = Function->SetSource(Terms[Index + 1].Number, On ? ResolveLogicIDItem(Terms[Index + 2]) : 0);
            Index += 3;
        } else {
            Index += 1;
        }
    }
    return Result;
}

bool TWizardData::SetSelSourceStereo(ISumBus* Bus, uint8_t Mode) {
    if (Bus == nullptr)
        return false;
    if (Mode == 0) {
        Bus->SetBusFormat(0);
        return true;
    }
    if (Mode != 1)
        return true;
    // The first selector source, over the device's lists in order, that holds the bus's left signal alone takes
    // the bus's right signal as its right source.
    ISignalProvidingObject* Signals = Bus->AsSignalProvidingObject();
    IAudioID* Left = Signals != nullptr ? Signals->GetAudioID(0, 0) : nullptr;
    IAudioID* Right = Signals != nullptr ? Signals->GetAudioID(0, 1) : nullptr;
    IAudio* Audio = FDevice != nullptr ? FDevice->GetDeviceAudio() : nullptr;
    IBOBaseVector* Lists = Audio != nullptr ? Audio->GetSelSourceLists() : nullptr;
    ISelectorSource* Found = nullptr;
    for (uint32_t Index = 0; Left != nullptr && Lists != nullptr && Index < Lists->Size() && Found == nullptr;
         ++Index) {
        auto* List = dynamic_cast<ISelSourceList*>(Lists->GetByIndex(Index));
        IBlockObject* Source = List != nullptr ? List->FindSourceOf(Left) : nullptr;
        Found = Source != nullptr ? dynamic_cast<ISelectorSource*>(Source) : nullptr;
    }
    Bus->SetBusFormat(1);
    if (Found != nullptr && Right != nullptr)
        Found->SetSelSourceValues(Found->GetSourceLeftValue(), Right->GetAudioIDValue());
    return true;
}

// ---- property writes on other objects

bool TWizardData::SetObjectPropertyFrom(IPXObject* Object, const UnicodeString& Name, IPXObject* Value) {
    if (Object == nullptr)
        return false;
    auto* Item = Value != nullptr ? dynamic_cast<IVAQClass*>(Value) : nullptr;
    return Object->AsPropertyManager()->SetPropData(Name, TVAQPropertyData(Item)) == prTaken;
}

bool TWizardData::SetObjectPropertyUInt(IPXObject* Object, const UnicodeString& Name, uint32_t Value) {
    return Object != nullptr && Object->AsPropertyManager()->SetPropData(Name, TVAQPropertyData(Value)) == prTaken;
}

bool TWizardData::SetObjectPropertyObject(IPXObject* Object, const UnicodeString& Name, IPXObject* Value) {
    return SetObjectPropertyFrom(Object, Name, Value);
}

bool TWizardData::SetBusUsed(ISumBus* Bus, uint8_t Used) {
    auto* Child = Bus != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(Bus) : nullptr;
    if (Child == nullptr)
        return false;
    const uint8_t Mixer = Used != 0 ? 0 : 255;
    return Child->GetMixerID() != Mixer && Child->SetMixerID(Mixer);
}

bool TWizardData::SetBusLogic(ISumBus* Bus, const UnicodeString& PropertyName, uint32_t LogicID) {
    IPXObject* Object = Bus != nullptr ? Bus->GetBusPXObject() : nullptr;
    if (Object == nullptr || PropertyName.empty() || !Object->AsPropertyManager()->HasProperty(PropertyName, false))
        return false;
    return Object->AsPropertyManager()->SetPropData(PropertyName, TVAQPropertyData(LogicID)) == prTaken;
}

// ---- the wizard's queries

void TWizardData::ListMainViewIDs(std::vector<uint32_t>& IDs) {
    ResolveNamedObjects();
    for (const TListObject& Entry : FMainViewIDs)
        IDs.push_back(Entry.id);
}

IIOUnit* TWizardData::GetModuleUnit(uint32_t Module) {
    switch (Module) {
    case wmtMADISubModule:
        return FMADISubModUnit;
    case wmtGigabitAudio:
        return FGigabitAudioUnit;
    case wmtMultiIO1:
    case wmtMultiIO2:
    case wmtMultiIO3:
        return GetMultiIOUnit(Module - wmtMultiIO1 + 1);
    case wmtDanteAudio:
        return FDanteAudioUnit;
    case wmtMultiIO4:
        return GetMultiIOUnit(4);
    case wmtUSB16ChsAudio:
        return FUSB16ChsAudioUnit;
    case wmtAES67Audio:
        return FAES67AudioUnit;
    case wmtMultiIO5:
    case wmtMultiIO6:
        return GetMultiIOUnit(Module - wmtMultiIO5 + 5);
    default:
        return nullptr;
    }
}

IIOUnit* TWizardData::GetUnitOfPartType(uint32_t PartType) {
    if (PartType == 0)
        return nullptr;
    auto Matches = [PartType](IIOUnit* Unit) { return Unit != nullptr && Unit->GetPartNumber() == PartType; };
    for (const std::vector<IIOUnit*>* List : {&FMultiIOUnits, &FFaderUnits, &FPowerSupplyUnits})
        for (IIOUnit* Unit : *List)
            if (Matches(Unit))
                return Unit;
    for (IIOUnit* Unit : {FKACoreUnit, FConsoleUnit, FCentralModulUnit, FDanteUltimoUnit, FDeskUnit, FMADISubModUnit,
                          FGigabitAudioUnit, FDanteAudioUnit, FAES67AudioUnit, FUSB16ChsAudioUnit})
        if (Matches(Unit))
            return Unit;
    return nullptr;
}

bool TWizardData::IsPartTypeInUse(uint32_t PartNumber) {
    if (PartNumber == ReadUInt(u"FaderType"))
        return true;
    for (uint32_t Module = 1; Module <= 6; ++Module)
        if (PartNumber == ReadUInt(GetMultiIOTypePropertyName(Module).c_str()))
            return true;
    if (PartNumber == ReadUInt(u"TFTPort_MultiIOMod_Type"))
        return true;
    if (FKACoreUnit != nullptr && FKACoreUnit->GetPartNumber() == PartNumber)
        return true;
    return FCentralModulUnit != nullptr && FCentralModulUnit->GetPartNumber() == PartNumber;
}

uint32_t TWizardData::GetDefaultTFTView() {
    const std::vector<uint32_t> IDs = WizardTermIDs(Platform::Format(u"WizMode%hhu_TFT_DEFAULT", FWizMode));
    return IDs.empty() ? 0 : IDs[0];
}

uint32_t TWizardData::GetMultiIOMaxNumber(uint8_t Mode) {
    if (FDevice == nullptr)
        return 0;
    return static_cast<uint32_t>(WizardConstant(Platform::Format(u"WizMode%d_ModIO_MAXNUMBER", ModeOr(Mode))));
}

uint32_t TWizardData::CountMultiIOUnits() {
    return static_cast<uint32_t>(
        std::count_if(FMultiIOUnits.begin(), FMultiIOUnits.end(), [](IIOUnit* Unit) { return Unit != nullptr; }));
}

uint32_t TWizardData::GetFaderModuleCount(uint8_t Mode) {
    if (FDevice == nullptr)
        return 0;
    return static_cast<uint32_t>(WizardConstant(Platform::Format(u"WizMode%d_ModFader", ModeOr(Mode))));
}

uint32_t TWizardData::GetFaderPortNumber(uint32_t Position) {
    return static_cast<uint32_t>(WizardConstant(Platform::Format(u"WizMode%hhu_ModFader_%d", FWizMode, Position)));
}

bool TWizardData::IsLastFaderPositionMultiIO() {
    const uint32_t Last = GetFaderModuleCount(0);
    if (FKACoreUnit == nullptr || Last == 0)
        return false;
    IIOUnit* Unit = FKACoreUnit->GetConnectedUnit(static_cast<uint16_t>(GetFaderPortNumber(Last)));
    return Unit != nullptr && std::find(FMultiIOUnits.begin(), FMultiIOUnits.end(), Unit) != FMultiIOUnits.end();
}

uint32_t TWizardData::CountFaderPositionsWithMultiIO() {
    if (FKACoreUnit == nullptr)
        return 0;
    uint32_t Count = 0;
    const uint32_t Positions = std::min<uint32_t>(GetFaderModuleCount(0), 255);
    for (uint32_t Position = 1; Position <= Positions; ++Position) {
        IIOUnit* Unit = FKACoreUnit->GetConnectedUnit(static_cast<uint16_t>(GetFaderPortNumber(Position)));
        if (Unit != nullptr && std::find(FMultiIOUnits.begin(), FMultiIOUnits.end(), Unit) != FMultiIOUnits.end())
            ++Count;
    }
    return Count;
}

bool TWizardData::IsTFTPortModuleFree() {
    return ReadUInt(u"TFTPort_MultiIOMod_Type") == 0;
}

bool TWizardData::IsFaderUnit(IIOUnit* Unit) {
    return Unit != nullptr && std::find(FFaderUnits.begin(), FFaderUnits.end(), Unit) != FFaderUnits.end();
}

uint32_t TWizardData::GetMultiIOPortNumber(uint8_t Position, bool Internal, uint8_t Mode) {
    return static_cast<uint32_t>(WizardConstant(Platform::Format(
        Internal ? u"WizMode%hhu_ModIO_Intern_%hhu" : u"WizMode%hhu_ModIO_%hhu", ModeOr(Mode), Position)));
}

IIOUnit* TWizardData::GetMultiIOUnit(uint32_t Module) {
    if (Module == 0 || Module > FMultiIOUnits.size())
        return nullptr;
    return FMultiIOUnits[Module - 1];
}

uint32_t TWizardData::GetMultiIOModulePart(int32_t Module) {
    IIOUnit* Unit = Module > 0 ? GetMultiIOUnit(static_cast<uint32_t>(Module)) : nullptr;
    return Unit != nullptr ? Unit->GetPartNumber() : 0;
}

uint32_t TWizardData::GetMultiIOModuleNumber(const UnicodeString& PropertyName) {
    for (uint32_t Module = 1; Module <= 6; ++Module)
        if (Platform::SameTextInvariant(PropertyName, GetMultiIOTypePropertyName(Module)))
            return Module;
    if (!Platform::SameTextInvariant(PropertyName, u"TFTPort_MultiIOMod_Type") || GetHWDBPort() == nullptr)
        return 0;
    const int32_t Port = WizardConstant(Platform::Format(u"WizMode%d_TFT", FWizMode));
    IIOUnit* Unit = FKACoreUnit != nullptr ? FKACoreUnit->GetConnectedUnit(static_cast<uint16_t>(Port)) : nullptr;
    if (Unit == nullptr)
        return GetMultiIOMaxNumber(0);
    const auto Found = std::find(FMultiIOUnits.begin(), FMultiIOUnits.end(), Unit);
    return Found == FMultiIOUnits.end() ? 0 : static_cast<uint32_t>(Found - FMultiIOUnits.begin()) + 1;
}

uint32_t TWizardData::GetFirstFreeMultiIOPosition() {
    const uint32_t Max = std::min<uint32_t>(GetMultiIOMaxNumber(0), 255);
    for (uint32_t Position = 1; Position <= Max; ++Position) {
        const uint32_t Port = GetMultiIOPortNumber(static_cast<uint8_t>(Position), false, 0);
        if (Port != 0 &&
            (FKACoreUnit == nullptr || FKACoreUnit->GetConnectedUnit(static_cast<uint16_t>(Port)) == nullptr))
            return Position;
    }
    return 0;
}

void TWizardData::ClearTFTPortModuleType() {
    SetPropData(u"TFTPort_MultiIOMod_Type", TVAQPropertyData(uint32_t{0}));
}

UnicodeString TWizardData::GetMultiIOTypePropertyName(uint32_t Module) {
    static const UnicodeString Names[7] = {u"<Its NOT a multiIO-unit number>",
                                           u"MultiIOModule_1_Type",
                                           u"MultiIOModule_2_Type",
                                           u"MultiIOModule_3_Type",
                                           u"MultiIOModule_4_Type",
                                           u"MultiIOModule_5_Type",
                                           u"MultiIOModule_6_Type"};
    return Module >= 1 && Module <= 6 ? Names[Module] : Names[0];
}

bool TWizardData::ChangeStateFlags(uint32_t Mask, bool Set) {
    if (Set) {
        if ((FStateFlags & Mask) != 0)
            return false;
        FStateFlags |= Mask;
        return true;
    }
    if ((FStateFlags & Mask) == 0)
        return false;
    FStateFlags &= ~Mask;
    return true;
}

} // namespace Pxd_ns
