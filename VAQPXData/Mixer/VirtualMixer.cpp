// TVirtualMixer: construction with its children, logic ids and item id, the tree, the ids it provides and what it
// answers of its data model as IVirtualMixer.
#include "VAQPXData/Mixer/VirtualMixer.h"

#include "VAQPXData/Keys/KeyCarrierCollector.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Keys/KeyCarrierCollector.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MixerDebugCode = 0x2005;
constexpr uint32_t MixerWarningCode = 0x2003;
constexpr uint32_t MaxUserGroup = 15;
constexpr uint32_t AnyFeature = 0xFFFF;
constexpr uint16_t AnyGroupBit = 0x8000;
constexpr uint16_t AnyGroupClears = 0x00FF;
constexpr uint32_t AutomixGroupCount = 3;
constexpr uint8_t NewMixerFaderSpeed = 7;
// What the constant lookup answers when a limit is not defined, and the largest limit taken.
constexpr int32_t UndefinedLimit = 0x7FFFFFFA;
constexpr int32_t MaxResourceLimit = 65535;
// The messages a caller shows when fewer clean feeds fit than it asked for.
constexpr int32_t NoCleanFeedRoomCode = 553779240;
constexpr int32_t NoBusRoomCode = 553779241;
constexpr int32_t NoLogicRoomCode = 553779242;
constexpr int32_t NoPotRoomCode = 1627521100;
// The offsets of the sub-providers in the order they are made.
constexpr uint16_t SubProviderOffsets[TVirtualMixer::SubProviderCount] = {0, 1,  4,  2,  3,  5,  6,  7,  8,
                                                                          9, 10, 11, 12, 13, 14, 15, 16, 17};
// The settings of the mixer that its units ask for by name.
constexpr const char16_t* MixerFaderSettings[] = {u"InvertFader", u"ZerodBTop", u"FaderSpeed"};
// The properties streamed between "Options2" and "Options4", in their stored order.
constexpr const char16_t* StreamedMiddleProps[] = {
    u"AuthLogic1",      u"AuthLogic2",       u"SnapshotGroup",  u"ExtendChOn",
    u"DimTime2",        u"DimTime1",         u"FaderSpeed",     u"OffAirOffMovesFaderDown",
    u"AutoMixOn",       u"OffAirIgnoreFSOn", u"SharedChannels", u"AutoDim",
    u"DefaultDimLevel", u"LowestDimLevel",   u"ACCSelector",    u"DefaultPalette"};
// Older data: the EQ quality as a number (before 9.0.4.0) and the aux gain "off" at -61 (before 10.2).
constexpr uint16_t FlashOnReadyBit = 0x0100;
constexpr int64_t EQQualityListVersion = 0x09000400;
constexpr int64_t AuxGainOffVersion = 0x0A020000;
constexpr uint16_t EQPluginType = 10;
constexpr uint32_t EQQualityParam = 3;
constexpr uint16_t AuxPluginType = 4;
constexpr uint32_t AuxGainParam = 1;
constexpr const char16_t* MixerSearchProps = u"TalkSource1, TalkSource2, TalkSource3, TalkSource4, ExtendChOn, "
                                             u"AuthLogic1, AuthLogic2";

IAudio* AudioOf(IBaseDevice* Device) {
    return Device->GetDeviceAudio();
}
IBlockObject* ListObject(IBOBaseVector* List) {
    return List != nullptr ? List->GetBlockObjectIntf2() : nullptr;
}

// Where each redirector finds its object on the device of its mixer.
IBlockObject* LookupAudio(IBaseDevice* Device) {
    IAudio* Audio = AudioOf(Device);
    IPXObject* Object = Audio != nullptr ? Audio->GetPXObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}
IBlockObject* LookupConsoles(IBaseDevice* Device) {
    IConsoleNets* Nets = Device->GetConsoleNetList();
    return Nets != nullptr ? ListObject(Nets->AsObjectVector()) : nullptr;
}
IBlockObject* LookupFaderChs(IBaseDevice* Device) {
    IAudio* Audio = AudioOf(Device);
    return Audio != nullptr ? ListObject(Audio->GetFaderChs()) : nullptr;
}
IBlockObject* LookupFaders(IBaseDevice* Device) {
    IAudio* Audio = AudioOf(Device);
    return Audio != nullptr ? ListObject(Audio->GetFaders()) : nullptr;
}
IBlockObject* LookupSumBuses(IBaseDevice* Device) {
    IAudio* Audio = AudioOf(Device);
    return Audio != nullptr ? ListObject(Audio->GetPgmBuses()) : nullptr;
}
IBlockObject* LookupCleanFeeds(IBaseDevice* Device) {
    IAudio* Audio = AudioOf(Device);
    return Audio != nullptr ? ListObject(Audio->GetCleanFeeds()) : nullptr;
}

} // namespace

// The mixer's collector over its device's virtual-keys carriers; none outside a device.
std::unique_ptr<TKeyCarrierCollector> TVirtualMixer::MakeKeyCarriers(TVirtualMixer* Mixer) {
    IBaseDevice* Device = Mixer->GetDevice();
    IKeyCarrierCollector* DeviceKeys = Device != nullptr ? Device->GetKeyCarrierCollector() : nullptr;
    if (DeviceKeys == nullptr)
        return nullptr;
    return std::make_unique<TKeyCarrierCollector>(Mixer, DeviceKeys->GetSourceVector(), 0);
}

TVirtualMixer::TVirtualMixer(IBlockObject* Parent)
    : TPXXMLObject(Parent, InitialID, XMLClassKey, false, MixerBlockFlags),
      FChannelDefaults(
          std::make_unique<TDSPPluginVec>(&DSPPluginChannelDefaultClassID(), this, ChannelDefaultsID, u"Vector", 0)),
      FTimers(FindPXClassID("TMixerTimer"), this, TimersID, u"Timer", 0),
      FPGMRules(FindPXClassID("TPGMRoutingRule"), this, PGMRulesID, u"PGMRules", 0x80),
      FCombinedLogics(FindPXClassID("TCombinedLogic"), this, CombinedLogicsID, u"COMBINEDLOGIC", 0),
      FAutomixGroups(FindPXClassID("TAutomixGroup"), this, AutomixGroupsID, u"AMXGroup", 0),
      FAudio(std::make_unique<TPXRedirector<IAudio>>(this, AudioRedirID, &LookupAudio)),
      FConsoles(std::make_unique<TRDConsoleNets>(this, ConsoleRedirID, &LookupConsoles)),
      FFaderChs(std::make_unique<TPXObjRedir>(this, FaderChRedirID, &LookupFaderChs)),
      FFaders(std::make_unique<TPXObjRedir>(this, FaderRedirID, &LookupFaders)),
      FSumBuses(std::make_unique<TPXObjRedir>(this, SumBusRedirID, &LookupSumBuses)),
      FCleanFeeds(std::make_unique<TPXObjRedir>(this, CleanFeedRedirID, &LookupCleanFeeds)),
      FKeyCarriers(MakeKeyCarriers(this)),
      FSnapshotOptions(this, SnapshotOptionsID, u"SnapshotOption"),
      FUserRestrictions(this, UserRestrictionsID, u"UserRestriction"),
      FSnapshotLogics(FindPXClassID("TSnapshotLogic"), this, SnapshotLogicsID, u"SnapshotLogic", 0x80) {
    if (const TVAQClassID* ID = FindPXClassID("TVirtualMixer"))
        SetClassInfo(ID);
    SetElemName(u"MIXER");
    FBaseProvider = std::make_unique<TLogicProviderID>(this, MixerFctKind, LogicBlockSize, 0, nullptr);
    uint16_t* Base = FBaseProvider->GetBaseStorage();
    for (uint16_t Offset : SubProviderOffsets)
        FSubProviders[Offset] = std::make_unique<TLogicProviderID>(this, MixerFctKind, Base, Offset);
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"Mixer")) {
        IPXProject* Project = GetProject();
        IBaseDevice* Device = GetDevice();
        auto* DeviceIDs = Device != nullptr ? dynamic_cast<IItemIDProviding*>(Device) : nullptr;
        FItemID.emplace(this, DeviceIDs != nullptr ? DeviceIDs->GetItemIDProvider() : nullptr,
                        Project != nullptr ? Project->AsIR() : nullptr, Schema, CachedCast<IIDSpace>(Parent), true);
        FItemID->Register();
    }
    DeclareProperties();
}

TVirtualMixer::~TVirtualMixer() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
    for (auto& Provider : FSubProviders)
        Provider.reset();
    FBaseProvider.reset();
}

IVAQClass* TVirtualMixer::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TVirtualMixer(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TVirtualMixer::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { StreamValues(Sub); });
    StreamChildren(Filter);
    if (Reading && Filter->GetResult() < bfrFirstError) {
        RepairSnapshotOptions();
        // "FlashOnReady" is not part of the stored data: its bit reads back clear.
        FFaderOptions &= static_cast<uint16_t>(~FlashOnReadyBit);
        UpgradeChannelDefaults(Filter);
    }
    return Filter->GetResult();
}

void TVirtualMixer::StreamValues(TBlockFilter* Filter) {
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    auto Property = [this, PropertyIO](const char16_t* Name) {
        TVAQPropertyRef Ref = FindProperty(Name, false);
        if (Ref.IsValid() && PropertyIO != nullptr)
            PropertyIO->DoIOProperty(Ref.Get());
    };
    Filter->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
    Property(u"TalkSource1");
    Property(u"TalkSource2");
    Filter->DoIO(u"TalkAttenuation", FTalkAttenuation);
    Property(u"TalkbackMemberID");
    Filter->DoIO(u"Options", FOptions);
    Property(u"MixerFctsProviderID");
    Filter->DoIO(u"Options2", FOptions2);
    for (const char16_t* Name : StreamedMiddleProps)
        Property(Name);
    Filter->DoIO(u"Options4", FOptions4);
    Filter->DoIO(u"OptionsPFL1", FOptionsPFL1);
    Filter->DoIO(u"OptionsPFL2", FOptionsPFL2);
    Property(u"DefaultFaderViewType");
    Property(u"TalkSource3");
    Property(u"TalkSource4");
    Filter->DoIO(u"Options5", FOptions5);
}

void TVirtualMixer::StreamChildren(TBlockFilter* Filter) {
    struct TChildRow {
        const char16_t* Name;
        IBlockObject* Object;
        uint32_t ID;
    };
    const TChildRow Rows[] = {
        {u"&SnapshotOptions", &FSnapshotOptions, SnapshotOptionsID},
        {u"&Timers", &FTimers, TimersID},
        {u"&Defaults", FChannelDefaults.get(), ChannelDefaultsID},
        {u"&SnapshotLogics", &FSnapshotLogics, SnapshotLogicsID},
        {u"&PGMRoutingRules", &FPGMRules, PGMRulesID},
        {u"&UserRestricts", &FUserRestrictions, UserRestrictionsID},
        {u"&CombinedLogics", &FCombinedLogics, CombinedLogicsID},
        {u"&AMXGroups", &FAutomixGroups, AutomixGroupsID},
    };
    for (const TChildRow& Row : Rows) {
        if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
            return;
        IBlockObject* Given = Row.Object;
        Filter->DoIONamedBO(Row.Name, Given, static_cast<int32_t>(Row.ID));
    }
}

void TVirtualMixer::RepairSnapshotOptions() {
    // The snapshot-option properties live in element 0: a stream without it gets one, all options off.
    if (FSnapshotOptions.Size() == 0) {
        FSnapshotOptions.Resize(1, 0u);
        VAQLog(MixerDebugCode, u"TVirtualMixer %s: no snapshot options read; all off", GetLabel());
    }
}

void TVirtualMixer::UpgradeChannelDefaults(TBlockFilter* Filter) {
    const bool OldQuality = Filter->IsFileVersionLess(EQQualityListVersion);
    const bool OldAuxGain = Filter->IsFileVersionLess(AuxGainOffVersion);
    if (!OldQuality && !OldAuxGain)
        return;
    for (uint32_t Index = 0, Count = FChannelDefaults->Size(); Index < Count; ++Index) {
        IDSPPlugin* Default = (*FChannelDefaults)[Index];
        if (Default == nullptr)
            continue;
        const uint16_t Type = Default->GetPluginType();
        if (OldQuality && Type == EQPluginType) {
            const int32_t Old = std::clamp(Default->GetParm(EQQualityParam), 1, 30);
            Default->SetParm(EQQualityParam, Vaqdspinfo_ns::UpgradeEQQuality(static_cast<uint8_t>(Old)), false);
        }
        if (OldAuxGain && Type == AuxPluginType)
            Default->SetParm(AuxGainParam, Vaqdspinfo_ns::UpgradeAuxGain(Default->GetParm(AuxGainParam)), false);
    }
}

UnicodeString TVirtualMixer::GetDefaultLabel() {
    return Platform::Format(u"(%s %d)", GetTypeTag(), static_cast<int32_t>(GetID()));
}

bool TVirtualMixer::ListSearchProps(TObjectsList& List) {
    List.FromCommaText(MixerSearchProps);
    return true;
}

// ---- tree

uint32_t TVirtualMixer::GetTreeChildCount() {
    IBaseDevice* Device = GetDevice();
    return Device != nullptr && Device->GetDeviceKind() == 7 ? 4 : 5;
}

IBlockObject* TVirtualMixer::GetTreeChild(uint32_t Index) {
    if (GetTreeChildCount() == 4) {
        switch (Index) {
        case 0:
            return FConsoles.get();
        case 1:
            return FFaderChs.get();
        case 2:
            return FFaders.get();
        case 3:
            return FKeyCarriers.get();
        default:
            return nullptr;
        }
    }
    switch (Index) {
    case 2:
        return FFaderChs.get();
    case 3:
        return FFaders.get();
    case 4:
        return FKeyCarriers.get();
    default:
        return nullptr;
    }
}

// ---- ids

IItemIDProvider* TVirtualMixer::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

uint32_t TVirtualMixer::GetLogicProviderCount(uint32_t Selector) {
    return Selector != 0 ? 1 : SubProviderCount;
}

ILogicProviderID* TVirtualMixer::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    if (Selector != 0)
        return FBaseProvider.get();
    return Index < SubProviderCount ? FSubProviders[Index].get() : nullptr;
}

ILogicProviderID* TVirtualMixer::GetFirstLogicProvider() {
    return FBaseProvider.get();
}

ILogicProviderID* TVirtualMixer::GetMixerLogicProvider(uint32_t Index, bool Special) {
    return GetLogicProvider(Index, Special ? 1 : 0);
}

// ---- the data model

IBlockObject* TVirtualMixer::GetContainerNode(IBlockObject* Container) {
    if (Container == nullptr)
        return nullptr;
    for (IPXRedirector* Redirector :
         {static_cast<IPXRedirector*>(FConsoles.get()), static_cast<IPXRedirector*>(FFaderChs.get()),
          static_cast<IPXRedirector*>(FFaders.get()), static_cast<IPXRedirector*>(FSumBuses.get()),
          static_cast<IPXRedirector*>(FCleanFeeds.get())})
        if (Redirector->GetRedirectedObject() == Container)
            return Redirector->AsBlockObject();
    return nullptr;
}

IPXObject* TVirtualMixer::GetCombinedLogic(uint32_t Number) {
    IBlockObject* Found = FCombinedLogics.GetByIDFast(Number);
    return Found != nullptr ? dynamic_cast<IPXObject*>(Found) : nullptr;
}

IKeyCarrier* TVirtualMixer::GetMixerKeyCarrier() {
    return FKeyCarriers.get();
}

uint32_t TVirtualMixer::GetConsoleCount() {
    return FConsoles->Count();
}

IConsoleNet* TVirtualMixer::GetConsole(uint32_t Index) {
    if (Index > INT32_MAX)
        return nullptr;
    IVAQEditObject* Member = FConsoles->GetAt(static_cast<int32_t>(Index));
    return Member != nullptr ? dynamic_cast<IConsoleNet*>(Member) : nullptr;
}

int32_t TVirtualMixer::GetMultiChCount() {
    int32_t Count = 0;
    TObjectsList Channels(nullptr, u"VMixerMultiCh");
    FFaderChs->ListObjects(&Channels);
    for (const TListObject& Entry : Channels) {
        auto* Object = dynamic_cast<IPXObject*>(Entry.GetEditObject());
        if (Object != nullptr && Object->AsPropertyManager()->HasProperty(u"MultiChannel", false) &&
            Object->AsPropertyManager()->GetPropValue<bool>(u"MultiChannel"))
            ++Count;
    }
    return Count;
}

bool TVirtualMixer::IsAutomixOn() {
    return GetPropValue<uint32_t>(u"AutoMixOn") == 1;
}

uint32_t TVirtualMixer::GetFaderChCount() {
    return FFaderChs->Count();
}

IFaderCh* TVirtualMixer::GetFaderChAt(uint32_t Index) {
    if (Index > INT32_MAX)
        return nullptr;
    IVAQEditObject* Member = FFaderChs->GetAt(static_cast<int32_t>(Index));
    return Member != nullptr ? dynamic_cast<IFaderCh*>(Member) : nullptr;
}

namespace {

const char16_t* MixerFaderSettingName(std::u16string_view Name) {
    for (const char16_t* Setting : MixerFaderSettings)
        if (Platform::SameTextInvariant(Name, Setting))
            return Setting;
    return nullptr;
}

} // namespace

bool TVirtualMixer::GetMixerFaderSetting(std::u16string_view Name, uint8_t& Value) {
    const char16_t* Setting = MixerFaderSettingName(Name);
    if (Setting == nullptr)
        return false;
    Value = GetPropValue<uint8_t>(Setting);
    return true;
}

bool TVirtualMixer::SetMixerFaderSetting(std::u16string_view Name, uint8_t Value) {
    const char16_t* Setting = MixerFaderSettingName(Name);
    if (Setting == nullptr)
        return false;
    return SetPropValue<uint8_t>(Setting, Value) == prTaken || GetPropValue<uint8_t>(Setting) == Value;
}

uint32_t TVirtualMixer::GetDefaultFaderViewType() {
    const uint32_t Value = GetPropValue<uint32_t>(u"DefaultFaderViewType");
    return Value == 0x7FFFFFFF ? 0 : Value;
}

void TVirtualMixer::SetDefaultFaderViewType(uint32_t ViewTypeItemID) {
    SetPropValue<uint32_t>(u"DefaultFaderViewType", ViewTypeItemID);
}

IBOBaseVector* TVirtualMixer::GetChannelDefaults() {
    return FChannelDefaults.get();
}

void TVirtualMixer::ListMixerFaders(std::vector<IFader*>& Faders) {
    // One walk over the device's list: the members by index would walk it once for each.
    TObjectsList Members(nullptr, u"VMixerFaders");
    FFaders->ListObjects(&Members);
    for (const TListObject& Entry : Members)
        if (auto* Fader = dynamic_cast<IFader*>(Entry.GetEditObject()))
            Faders.push_back(Fader);
}

void TVirtualMixer::ListMixerSumBuses(std::vector<ISumBus*>& Buses) {
    TObjectsList Members(nullptr, u"VMixerSumBuses");
    FSumBuses->ListObjects(&Members);
    for (const TListObject& Entry : Members)
        if (auto* Bus = dynamic_cast<ISumBus*>(Entry.GetEditObject()))
            Buses.push_back(Bus);
}

void TVirtualMixer::ListMixerCleanFeeds(std::vector<ISumBus*>& Buses) {
    TObjectsList Members(nullptr, u"VMixerCleanFeeds");
    FCleanFeeds->ListObjects(&Members);
    for (const TListObject& Entry : Members)
        if (auto* Bus = dynamic_cast<ISumBus*>(Entry.GetEditObject()))
            Buses.push_back(Bus);
}

uint32_t TVirtualMixer::GetSnapshotOptionWord() {
    const unsigned int None = 0;
    return FSnapshotOptions.Get(0, None);
}

// ---- label

bool TVirtualMixer::LabelMatchesSnapshotGroup() {
    const UnicodeString Label = GetOwnLabel().GetText();
    const UnicodeString Group = GetPropText(u"SnapshotGroup", nullptr, u"");
    const std::u16string_view L(Label.c_str(), Label.size());
    const std::u16string_view G(Group.c_str(), Group.size());
    const size_t Length = std::min(L.size(), G.size());
    return Length == 0 || L.find(G.substr(0, Length)) != std::u16string_view::npos;
}

bool TVirtualMixer::SetLabel(const UnicodeString& Text) {
    IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->SaveObject(this, u"Set", u"Label", Text);
    bool Changed = false;
    if (LabelMatchesSnapshotGroup() && GetPropText(u"SnapshotGroup", nullptr, u"") != Text)
        Changed = SetPropValue(u"SnapshotGroup", Text) == prTaken;
    if (GetOwnLabel().GetText() != Text)
        Changed = GetOwnLabel().SetText(Text) || Changed;
    if (!Changed && Undo != nullptr)
        Undo->DiscardLastObject();
    return Changed;
}

// ---- user restrictions

bool TVirtualMixer::SetRestriction(uint32_t Feature, uint32_t Group, bool On) {
    if (Group > MaxUserGroup)
        return false;
    if (Feature >= AnyFeature)
        return SetSpecialRestriction(Feature, Group, On);
    if (Feature >= FUserRestrictions.Size())
        return false;
    const unsigned short Old = FUserRestrictions[Feature];
    const auto Bit = static_cast<unsigned short>(1u << Group);
    auto New = static_cast<unsigned short>(On ? (Old | Bit) : (Old & ~Bit));
    // Group 15 stands for any group: turning it on clears the single groups 0-7, and turning a single group on
    // clears it.
    if (On && Group == MaxUserGroup)
        New &= static_cast<unsigned short>(~AnyGroupClears);
    else if (On)
        New &= static_cast<unsigned short>(~AnyGroupBit);
    IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->SaveObject(this, u"Set Restriction", Platform::Format(u"FeatureID_%u", Feature), u"");
    if (!FUserRestrictions.Update(Feature, New) && Undo != nullptr)
        Undo->DiscardLastObject();
    return true;
}

bool TVirtualMixer::GetRestriction(uint32_t Feature, uint32_t Group) {
    if (Group > MaxUserGroup)
        return false;
    const auto Bit = static_cast<unsigned short>(1u << Group);
    if (Feature == AnyFeature) {
        for (uint32_t Index = 0, Count = FUserRestrictions.Size(); Index < Count; ++Index)
            if ((FUserRestrictions[Index] & Bit) != 0)
                return true;
        return false;
    }
    if (Feature > AnyFeature)
        return GetSpecialRestriction(Feature, Group);
    const unsigned short None = 0;
    return (FUserRestrictions.Get(Feature, None) & Bit) != 0;
}

// ---- resources

uint32_t TVirtualMixer::ResizeToLimit(TPXObjectVec& List, const char16_t* Name) {
    const uint32_t Before = List.Size();
    int32_t Limit = GetConst(Name, nullptr, UndefinedLimit, 0);
    if (Limit == UndefinedLimit || Limit == UndefinedConstValue) {
        VAQLog(MixerWarningCode, u"TVirtualMixer %s: %s undefined, %u kept", GetLabel(), UnicodeString(Name), Before);
        return Before;
    }
    if (Limit > MaxResourceLimit) {
        VAQLog(MixerWarningCode, u"TVirtualMixer %s: %s %d taken as %d", GetLabel(), UnicodeString(Name), Limit,
               MaxResourceLimit);
        Limit = MaxResourceLimit;
    }
    List.Resize(static_cast<uint32_t>(std::max(Limit, 0)));
    List.RecalcIDs(0);
    return Before;
}

void TVirtualMixer::UpdateMixerResources() {
    std::vector<uint32_t> Common;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port != nullptr && Port->GetKeyTerms(u"CommonRestrictions", Common) &&
        FUserRestrictions.Size() < Common.size()) {
        const uint32_t Old = FUserRestrictions.Size();
        FUserRestrictions.Resize(static_cast<uint32_t>(Common.size()), static_cast<unsigned short>(0));
        for (uint32_t Index = Old; Index < Common.size(); ++Index)
            SetRestriction(Common[Index], MaxUserGroup, true);
    }
    ResizeToLimit(FTimers, u"MAX_MIXER_TIMERS");
    FAutomixGroups.Resize(AutomixGroupCount);
    const uint32_t Logics = ResizeToLimit(FCombinedLogics, u"MAX_COMBINED_LOGICS");
    for (uint32_t Index = Logics, Count = FCombinedLogics.Size(); Index < Count; ++Index)
        if (auto* Logic = dynamic_cast<TPXObject*>(FCombinedLogics.GetByIndex(Index)))
            Logic->SetLabel(Platform::Format(u"Combined Logic %u", Index + 1));
}

bool TVirtualMixer::BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    UpdateMixerResources();
    HWInfoUpdateChilds(OldVersion, NewVersion);
    return true;
}

// ---- life cycle

namespace {

// A hardware definition by its name ("$SPACE.NAME" or "SPACE.NAME"), or the fallback when the database lacks it.
int32_t DefinitionOr(std::u16string_view Name, int32_t Fallback) {
    if (!Name.empty() && Name.front() == u'$')
        Name.remove_prefix(1);
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr)
        return Fallback;
    const TKindedValue Value = Port->GetDefine(Name);
    return Value.Kind == 0 || Value.Value == UndefinedConstValue ? Fallback : Value.Value;
}

// Deletes the members of a redirector from its device list, first to last; stops (logged) when a turn removes
// nothing, so that a refused delete cannot spin.
void DeleteMembers(TPXObjRedir& Members, const UnicodeString& MixerName, const char16_t* What) {
    IBlockObject* List = Members.GetRedirectedObject();
    auto* Vector = List != nullptr ? dynamic_cast<IBOBaseVector*>(List) : nullptr;
    while (Members.Count() > 0) {
        const uint32_t Before = Members.Count();
        IVAQEditObject* First = Members.GetAt(0);
        auto* Element = First != nullptr ? dynamic_cast<IBlockObject*>(First) : nullptr;
        if (Vector != nullptr && Element != nullptr)
            Vector->Delete(Element);
        if (Members.Count() >= Before) {
            VAQLog(MixerWarningCode, u"TVirtualMixer %s: %s not deleted, %u left", MixerName, UnicodeString(What),
                   Members.Count());
            return;
        }
    }
}

} // namespace

bool TVirtualMixer::SetListNumber(const char16_t* Name, const char16_t* TypeName, uint32_t Number) {
    // The list value is the id the project gives the type's entry of that number; a number the hardware's list
    // lacks would leave a reference to nothing, so the property keeps its value.
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const unsigned Wanted = Number;
    IItemIDProvider* Provider =
        Register != nullptr ? Register->FindProviderIDByType(UnicodeString(TypeName), &Wanted) : nullptr;
    if (Provider == nullptr) {
        VAQLog(MixerDebugCode, u"TVirtualMixer %s: %s has no entry %u; %s kept", GetLabel(), UnicodeString(TypeName),
               Number, UnicodeString(Name));
        return false;
    }
    return SetPropValue<uint32_t>(Name, Provider->GetID()) == prTaken;
}

void TVirtualMixer::InitDimDefaults() {
    SetListNumber(u"DefaultDimLevel", u"PX5_DIM_LEVEL_DEFAULT",
                  static_cast<uint32_t>(DefinitionOr(u"$LUMI_LEVEL.LUM_DIMMED", 2)));
    SetListNumber(u"LowestDimLevel", u"PX5_DIM_LEVEL", static_cast<uint32_t>(DefinitionOr(u"$LUMI_LEVEL.LUM_OFF", 0)));
    SetListNumber(u"DimTime1", u"PX5_DIM_TIME_START", static_cast<uint32_t>(DefinitionOr(u"$DIM_TIME.DT_60MIN", 60)));
    SetListNumber(u"DimTime2", u"PX5_DIM_TIME_LEVEL", static_cast<uint32_t>(DefinitionOr(u"$DIM_TIME.DT_1MIN", 1)));
}

void TVirtualMixer::InitDefaultPalette() {
    if (!SetListNumber(u"DefaultPalette", u"PX5_PALETTE2", 1))
        SetListNumber(u"DefaultPalette", u"PX5_PALETTE2", 0);
}

void TVirtualMixer::InitNewMixer() {
    UpdateMixerResources();
    for (const char16_t* Option : {u"ssopChParamMixer", u"ssopChAssignMixer", u"ssopBusRouteMixer", u"ssopChParamCh"})
        SetPropValue<uint8_t>(Option, 1);
    SetPropValue<uint8_t>(u"FaderSpeed", NewMixerFaderSpeed);
    InitSnapshotLoadability();
    InitDimDefaults();
    InitDefaultPalette();
    InitNewBuses();
    SetLabel(Platform::Format(u"Mixer %u", GetID() + 1));
    InitChannelDefaults();
}

void TVirtualMixer::DeleteContents() {
    const UnicodeString Name = GetLabel();
    // Consoles go through the device, which knows their units and numbers the physical faders again.
    while (FConsoles->Count() > 0) {
        const uint32_t Before = FConsoles->Count();
        DeleteConsole(0);
        if (FConsoles->Count() >= Before) {
            VAQLog(MixerWarningCode, u"TVirtualMixer %s: consoles not deleted, %u left", Name, FConsoles->Count());
            break;
        }
    }
    DeleteMembers(*FFaderChs, Name, u"fader channels");
    // Buses go through DeleteBus, so that a clean feed lets go of its source and both lists stay numbered.
    for (TPXObjRedir* Buses : {FSumBuses.get(), FCleanFeeds.get()}) {
        while (Buses->Count() > 0) {
            const uint32_t Before = Buses->Count();
            IVAQEditObject* First = Buses->GetAt(0);
            auto* Bus = First != nullptr ? dynamic_cast<ISumBus*>(First) : nullptr;
            auto* Element = First != nullptr ? dynamic_cast<IBlockObject*>(First) : nullptr;
            if (Bus != nullptr && Element != nullptr)
                DeleteBus(static_cast<int32_t>(Element->GetID()), Buses == FCleanFeeds.get() ? 3 : 0);
            if (Buses->Count() >= Before) {
                VAQLog(MixerWarningCode, u"TVirtualMixer %s: buses not deleted, %u left", Name, Buses->Count());
                break;
            }
        }
    }
    DeleteMembers(*FFaders, Name, u"faders");
    for (auto& Provider : FSubProviders)
        if (Provider != nullptr)
            Provider->NotifyReferences();
    if (FKeyCarriers != nullptr) {
        while (FKeyCarriers->GetKeyCount() > 0) {
            const uint32_t Before = FKeyCarriers->GetKeyCount();
            IKey* Key = FKeyCarriers->GetKeyByIndex(0);
            if (Key != nullptr)
                FKeyCarriers->DeleteKey(Key);
            if (FKeyCarriers->GetKeyCount() >= Before) {
                VAQLog(MixerWarningCode, u"TVirtualMixer %s: key carriers not deleted, %u left", Name,
                       FKeyCarriers->GetKeyCount());
                break;
            }
        }
    }
}

// ---- what later parts of the mixer answer

void TVirtualMixer::LogNotBuilt(const char16_t* Operation) {
    VAQLog(MixerDebugCode, u"TVirtualMixer %s: %s is not built yet", GetLabel(), UnicodeString(Operation));
}

bool TVirtualMixer::AdmitsCleanFeedSource(IPXObject*) {
    LogNotBuilt(u"AdmitsCleanFeedSource");
    return false;
}

int32_t TVirtualMixer::CheckBusLimits(int32_t& Result, uint32_t Wanted, bool PerChannel, IFaderCh* Channel) {
    IBaseDevice* Device = GetDevice();
    auto* Alloc = Device != nullptr ? dynamic_cast<IAllocProvider*>(Device) : nullptr;
    IAudio* Audio = Device != nullptr ? AudioOf(Device) : nullptr;
    if (Alloc == nullptr || Audio == nullptr)
        return 0;
    const int64_t Asked = std::min<int64_t>(Wanted, INT32_MAX);
    int64_t Room = Asked;
    const int32_t Block = GetConst(u"CLEANFEED_PROVIDERID_COUNT", nullptr, 0, 0);
    const auto BlockSize = static_cast<uint16_t>(std::clamp(Block, 0, static_cast<int32_t>(UINT16_MAX)));
    if (!Alloc->CanAllocLogicProviderIDs(BlockSize, Wanted)) {
        Room = 0;
        Result = NoLogicRoomCode;
    }
    if (!Alloc->CanAllocPotProviderIDs(1, Wanted)) {
        Room = 0;
        Result = NoPotRoomCode;
    }
    IBOBaseVector* CleanFeeds = Audio->GetCleanFeeds();
    IBOBaseVector* SumBuses = Audio->GetPgmBuses();
    const int64_t Feeds = CleanFeeds != nullptr ? CleanFeeds->Size() : 0;
    const int64_t Buses = (SumBuses != nullptr ? SumBuses->Size() : 0) + Feeds;
    const int64_t Counted = PerChannel ? Audio->CountCleanFeedsOfOtherFaderChannels(Channel) : Feeds;
    const int32_t MaxFeeds = GetConst(u"RESOURCE.MAX_CLEANFEEDS", nullptr, UndefinedLimit, 0);
    if (MaxFeeds != UndefinedLimit && MaxFeeds != UndefinedConstValue && Room + Counted >= MaxFeeds) {
        Room = MaxFeeds - Counted;
        Result = NoCleanFeedRoomCode;
    }
    const int32_t MaxBuses = GetConst(u"RESOURCE.MAX_BUSES", nullptr, UndefinedLimit, 0);
    if (MaxBuses != UndefinedLimit && MaxBuses != UndefinedConstValue && Buses + Room >= MaxBuses) {
        Room = MaxBuses - Buses;
        Result = NoBusRoomCode;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(Room, 0, Asked));
}

void TVirtualMixer::ListBuses(TObjectsList& List) {
    FSumBuses->ListObjects(&List);
    FCleanFeeds->ListObjects(&List);
}

int32_t TVirtualMixer::CountFormat2Buses() {
    std::vector<ISumBus*> Buses;
    ListMixerSumBuses(Buses);
    ListMixerCleanFeeds(Buses);
    return static_cast<int32_t>(
        std::count_if(Buses.begin(), Buses.end(), [](ISumBus* Bus) { return Bus->GetBusFormat() == 2; }));
}

void TVirtualMixer::NotifyUnitMounted(IPXObject*) {
    LogNotBuilt(u"NotifyUnitMounted");
}

void TVirtualMixer::BeforeMixerHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    BeforeHWInfoUpdate(OldVersion, NewVersion);
}

int32_t TVirtualMixer::CountMixerSurroundBuses() {
    return CountFormat2Buses();
}

} // namespace Pxd_ns
