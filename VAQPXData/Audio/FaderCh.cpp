// TFaderCh: construction, the property table, the stream, the provided ids and the search names.
#include "VAQPXData/Audio/FaderCh.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t FaderChLogicRegister = 1;
constexpr uint32_t FaderChAudioRegister = 2;

TValueRegister* FaderChRegisterOf(TPXObject& Object, uint32_t Number) {
    return ProjectValueRegister(Object.GetProject(), Number);
}

// A registered data type by name with the owner as context; a copy of the fallback where the type is not
// registered (the project classes not loaded).
ttyp FaderChNamedType(TPXObject* Owner, const char16_t* Name, const ttyp* Fallback) {
    if (GetClassBroker()->FindClassByName(UnicodeString(Name)) == nullptr)
        return ttyp(*Fallback);
    return ttyp(UnicodeString(Name), Owner, static_cast<IVAQPropertyManager*>(Owner));
}

// The two value ranges shared by every fader channel, built once.
ttyp* FaderChGainType() {
    static ttyp Type(dtkInt8, int8_t{0}, int32_t{-20}, int32_t{75});
    return &Type;
}
ttyp* FaderChWeightType() {
    static ttyp Type(dtkInt8, int8_t{0}, int32_t{-30}, int32_t{30});
    return &Type;
}

ttyp* FaderChTextType() {
    return PXSharedTypesBuilt() ? PXSharedTypes().Text16A : ttypText127;
}

// "FaderStart": "Off" and the thresholds -60 dB to -10 dB for 0 to 6; other numbers as they are.
UnicodeString ShowFaderStart(IVAQPropertyManager*, int32_t Value, const TVAQVarParam&) {
    static constexpr const char16_t* Texts[] = {u"Off",    u"-60 dB", u"-50 dB", u"-40 dB",
                                                u"-30 dB", u"-20 dB", u"-10 dB"};
    if (Value >= 0 && Value < static_cast<int32_t>(std::size(Texts)))
        return Texts[Value];
    return Platform::Format(u"%d", Value);
}

tpres* FaderStartPresentation() {
    static tpres Presentation(2, TVAQVarParam(tpres::FormatterParam(&ShowFaderStart)));
    return &Presentation;
}

void StreamFaderChProperty(TPXObject& Object, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

// A provider of the external-base form stays entered where it was when the base it reads moves; taken
// out and entered again it sits at its present address.
void FaderChFollowBase(TLogicProviderID& Provider) {
    const uint16_t Offset = Provider.GetLogicOffset();
    Provider.SetOffset(TLogicProviderID::Unplaced, false);
    Provider.SetOffset(Offset, false);
}

// The logic container of the device (its child 7), or null.
ILogicIDProviding* FaderChDeviceLogic(IBaseDevice* Device) {
    auto* Object = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    IBlockObject* Child = Object != nullptr ? Object->GetChildByID(7) : nullptr;
    auto* Logic = Child != nullptr ? dynamic_cast<ILogic*>(Child) : nullptr;
    return Logic != nullptr ? Logic->AsLogicIDProviding() : nullptr;
}

} // namespace

uint32_t TFaderCh::DeviceLogicID(IBaseDevice* Device, uint32_t Index) {
    ILogicIDProviding* Logic = FaderChDeviceLogic(Device);
    ILogicProviderID* Provider = Logic != nullptr ? Logic->GetLogicProvider(Index, 0) : nullptr;
    return Provider != nullptr ? Provider->GetLogicID() : 0;
}

TFaderCh::TFaderCh(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TFaderCh", true, ClassKeyElemNameFlag),
      FBase(std::make_unique<TLogicProviderID>(this, FaderStartKind, 4, 0, nullptr)),
      FFaderStart(std::make_unique<TLogicProviderID>(this, FaderStartKind, FBase->GetBaseStorage(), 0)),
      FPFL(std::make_unique<TLogicProviderID>(this, PFLKind, FBase->GetBaseStorage(), 1)),
      FFaderFct(std::make_unique<TLogicProviderID>(this, FaderFctKind, FBase->GetBaseStorage(), 2)),
      FFaderFct2(std::make_unique<TLogicProviderID>(this, FaderFct2Kind, FBase->GetBaseStorage(), 3)),
      FPot(std::make_unique<TPotProviderID>(this, ChannelPotKind, 1, true, GetAllocProvider())),
      FDefaultOnStart(DeviceLogicID(GetDevice(), 3)),
      FSource(this, FaderChRegisterOf(*this, FaderChAudioRegister), u"Source", 0, 1),
      FRemoteSource(this, FaderChRegisterOf(*this, FaderChAudioRegister), u"Remote Source", 0, 1),
      FMonitorLeft(this, FaderChRegisterOf(*this, FaderChAudioRegister), u"MonitorBus Left Source", 0, 1),
      FMonitorRight(this, FaderChRegisterOf(*this, FaderChAudioRegister), u"MonitorBus Right Source", 0, 1),
      FLampSource(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Fader Function 1 Lamp Source 1"),
      FReadySignal(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Ready Signal"),
      FMuteCondition(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Mute Condition"),
      FChannelOn(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Channel On"),
      FChannelOff(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Channel Off"),
      FVoiceOn(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Voice On"),
      FVoiceOff(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Voice Off"),
      FPreAmpControl(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"PreAmpControl"),
      FOnStart(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"On Start"),
      FLampSource2(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Fader Function 2 Lamp Source 1"),
      FLampSource1_2(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Fader Function 1 Lamp Source 2"),
      FLampSource2_2(this, FaderChRegisterOf(*this, FaderChLogicRegister), u"Fader Function 2 Lamp Source 2"),
      FMCSources(new TBVIVector<TAudioID>(this, FaderChRegisterOf(*this, FaderChAudioRegister), MCSourcesChildID,
                                          u"MCSource", 0)) {
    SetClassInfo(FindPXClassID("TFaderCh"));
    IPXProject* Project = GetProject();
    FItemID.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, FindNamedIDScheme(u"Fader Channel"),
                    CachedCast<IIDSpace>(Parent), true);
    FOnOff = std::make_unique<ttyp>(FaderChNamedType(this, u"ONOFF", ttypBits1));
    DeclareProperties();
    SetElemName(u"FADERCH");
}

TFaderCh::~TFaderCh() {
    DeleteDynaPropGroup(u"MC_SOURCES");
    FPot.reset();
    FFaderFct2.reset();
    FFaderFct.reset();
    FPFL.reset();
    FFaderStart.reset();
    FBase.reset();
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
    delete FMCSources;
}

IVAQClass* TFaderCh::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TFaderCh(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TFaderCh::DeclareProperties() {
    // Each flag takes its own copy of the "ONOFF" type: a shared object type's class info would outlive no owner.
    const ttyp& OnOff = *FOnOff;
    const tacc ReadOnly(1, 0);
    const tacc NoWrite(1, 0);
    auto After = [](TVAQPropEvent Event) { return tacc(TVAQPropEvent{}, Event); };
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"MixerID", FMixer, FaderChNamedType(this, u"PX5_MIXER", ttypUInt8)),
        PropObject(u"Label", &GetOwnLabel(), After(PropEvent<&TFaderCh::OnLabelChanged>(this))),
        PropHeld(u"AltLabel", FaderChTextType()),
        PropHeld(u"DefaultView", FaderChNamedType(this, u"PX5_TFT_VIEW_FADER_CH_DFLT", ttypUInt32),
                 After(PropEvent<&TFaderCh::OnDefaultViewChanged>(this))),
        PropHeld(u"Pool", FaderChNamedType(this, u"PX5_INPUTPOOL", ttypUInt32),
                 After(PropEvent<&TFaderCh::OnPoolChanged>(this))),
        PropBits<1, 1>(u"Pagebreak", FOptions, OnOff),
        PropBits<0, 1>(u"AutoOn", FOptions, OnOff),
        PropBits<2, 1>(u"MultiChannel", FOptions, OnOff,
                       tacc(PropEvent<&TFaderCh::BeforeMultiChannelChange>(this),
                            PropEvent<&TFaderCh::OnMultiChannelChanged>(this))),
        PropBits<3, 1>(
            u"CleanFeed", FOptions, OnOff,
            tacc(PropEvent<&TFaderCh::BeforeCleanFeedChange>(this), PropEvent<&TFaderCh::OnCleanFeedChanged>(this))),
        PropBits<4, 1>(u"Stereo", FOptions, ttypUInt8, After(PropEvent<&TFaderCh::OnStereoChanged>(this))),
        PropFunc<&TFaderCh::GetOnStartChecked, &TFaderCh::SetOnStartChecked>(u"OnStartChecked", this, ttypBool),
        PropFunc<&TFaderCh::GetOnStartCheckable>(u"OnStartCheckable", this, ttypBool),
        PropBits<6, 1>(u"AutoOff", FOptions, OnOff),
        PropBits<7, 1>(u"HasAltSource", FOptions, OnOff,
                       tacc(PropEvent<&TFaderCh::BeforeHasAltSourceChange>(this),
                            PropEvent<&TFaderCh::OnHasAltSourceChanged>(this))),
        PropBits<0, 1>(u"TimerReset", FLogicFcts, OnOff),
        PropBits<1, 1>(u"Voice", FLogicFcts, OnOff),
        PropBits<2, 1>(u"PGM1", FLogicFcts, OnOff),
        PropBits<3, 1>(u"AutoOffAir", FLogicFcts, OnOff),
        PropBits<4, 1>(u"AutoPFL", FLogicFcts, OnOff),
        PropBits<5, 1>(u"SoloEffectReturn", FLogicFcts, OnOff),
        PropHeld(u"SnapshotType", FaderChNamedType(this, u"PX5_SNAPTYPE_CH", ttypUInt32)),
        PropMember(u"FaderStart", FFaderStartValue, ttypUInt8, taccReadWrite, FaderStartPresentation()),
        PropHeld(u"RoutingRule", FaderChNamedType(this, u"PX5_PGMROUTING", ttypUInt32)),
        PropBits<0, 1>(u"LF1", FOptions2, OnOff),
        PropBits<1, 1>(u"LF2", FOptions2, OnOff),
        PropBits<2, 1>(u"FF1OnReset", FOptions2, OnOff),
        PropBits<3, 1>(u"FF2OnReset", FOptions2, OnOff),
        PropBits<4, 1>(u"PhantomPower", FOptions2, OnOff),
        PropBits<5, 1>(u"FreezeAGC", FOptions2, OnOff),
        PropBits<6, 1>(u"PFL1MUTELOGIC", FOptions2, OnOff),
        PropBits<7, 1>(u"PFL2MUTELOGIC", FOptions2, OnOff),
        PropMember(u"DefaultAnalogGain", FDefaultAnalogGain, FaderChGainType(),
                   tacc(PropEvent<&TFaderCh::BeforeGainChange>(this), TVAQPropEvent{}), PresUnitDB()),
        PropHeld(u"CombinedLogic", FaderChNamedType(this, u"PX5_COMBILOGICBITS", ttypUInt32)),
        PropHeld(u"MuteLogic", FaderChNamedType(this, u"PX5_MUTELOGICBITS", ttypUInt32)),
        PropHeld(u"MicSource", FaderChNamedType(this, u"PX5_AUDIOID", ttypUInt32), taccReadWrite, PresAudioID()),
        PropObject(u"MicControl", &FPreAmpControl, taccReadWrite, PresLogicID()),
        PropObject(u"Source", &FSource,
                   tacc(PropEvent<&TFaderCh::BeforeSourceChange>(this), PropEvent<&TFaderCh::OnSourceChanged>(this)),
                   PresAudioID()),
        PropObject(u"BaseLogicProviderID", FBase.get(), ReadOnly),
        PropObject(u"FaderStartProviderID", FFaderStart.get(), NoWrite),
        PropObject(u"PFLProviderID", FPFL.get(), NoWrite),
        PropObject(u"FaderFctProviderID", FFaderFct.get(), NoWrite),
        PropObject(u"FaderFct2ProviderID", FFaderFct2.get(), NoWrite),
        PropFunc<&TFaderCh::GetChannelPotBase>(u"ChannelPotProviderID", this, ttypUInt16),
        PropHeld(u"AltSource", FaderChNamedType(this, u"PX5_AUDIOID", ttypUInt32),
                 tacc(PropEvent<&TFaderCh::BeforeAltSourceChange>(this), TVAQPropEvent{}), PresAudioID()),
        PropBits<28, 1>(u"AMXOn", FAMXOptions, OnOff),
        PropBits<20, 1>(u"AMXPassive", FAMXOptions, OnOff),
        PropBits<16, 2>(u"AMXGroup", FAMXOptions, FaderChNamedType(this, u"PX5_AMX_GROUP", ttypUInt8)),
        PropBits<0, 8>(u"AMXWeight", FAMXOptions, FaderChWeightType(), taccReadWrite, PresHalfDB()),
        PropFunc<&TFaderCh::GetVAQMode>(u"VAQMode", this, ttypBool),
        PropObject(u"LampSource", &FLampSource, taccReadWrite, PresLogicID()),
        PropObject(u"ReadySignal", &FReadySignal, taccReadWrite, PresLogicID()),
        PropObject(u"MuteCondition", &FMuteCondition, taccReadWrite, PresLogicID()),
        PropObject(u"LampSource2", &FLampSource2, taccReadWrite, PresLogicID()),
        PropObject(u"ChannelOn", &FChannelOn, taccReadWrite, PresLogicID()),
        PropObject(u"ChannelOff", &FChannelOff, taccReadWrite, PresLogicID()),
        PropObject(u"VoiceOn", &FVoiceOn, taccReadWrite, PresLogicID()),
        PropObject(u"VoiceOff", &FVoiceOff, taccReadWrite, PresLogicID()),
        PropObject(u"PreAmpControl", &FPreAmpControl, taccReadWrite, PresLogicID()),
        PropObject(u"OnStart", &FOnStart, taccReadWrite, PresLogicID()),
        PropObject(u"LampSource1_2", &FLampSource1_2, taccReadWrite, PresLogicID()),
        PropObject(u"LampSource2_2", &FLampSource2_2, taccReadWrite, PresLogicID()),
        PropFunc<&TFaderCh::GetSpecialInfoValue>(u"SpecialInfo", this, ttypUInt32),
        PropHeld(u"Color", FaderChNamedType(this, u"PX5_COLOR", ttypUInt32)),
        PropFunc<&TFaderCh::GetMuteLogicBit, &TFaderCh::SetMuteLogicBit>(
            u"MuteLogic_1", this, ttypUInt8, TVAQPropEvent{}, TVAQPropEvent{}, TVAQVarParam(TData(int32_t{1}))),
        PropFunc<&TFaderCh::GetMuteLogicBit, &TFaderCh::SetMuteLogicBit>(
            u"MuteLogic_2", this, ttypUInt8, TVAQPropEvent{}, TVAQPropEvent{}, TVAQVarParam(TData(int32_t{2}))),
        PropHeld(u"Icon", FaderChNamedType(this, u"PX5_RES_PICTURE", ttypUInt32)),
        PropHeld(u"Category", FaderChNamedType(this, u"PX5_CATEGORY", ttypUInt32)),
        PropHeld(u"MuteGroup", FaderChNamedType(this, u"PX5_MUTEGROUPBITS", ttypUInt32)),
    };
    AddProperties(Props);
    // A new channel starts with every option bit clear, whatever defaults the value types name.
    FOptions = FOptions2 = FLogicFcts = 0;
    FAMXOptions = 0;
}

bool TFaderCh::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXXMLObject::SetID(ID, Mode);
    if (FItemID && GetID() != Old)
        FItemID->OwnerIDChanged(GetID());
    return Changed;
}

IItemIDProvider* TFaderCh::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

ILogicProviderID* TFaderCh::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    if (Selector != 0)
        return FBase.get();
    switch (Index) {
    case 0:
        return FFaderStart.get();
    case 1:
        return FPFL.get();
    case 2:
        return FFaderFct.get();
    case 3:
        return FFaderFct2.get();
    default:
        return nullptr;
    }
}

IPotProviderID* TFaderCh::GetPotProvider(uint32_t Index, uint32_t) {
    return Index == 0 ? FPot.get() : nullptr;
}

bool TFaderCh::GetChannelPotBase(TData& Out) {
    Out = TData(static_cast<unsigned int>(FPot->GetPotBase()));
    return true;
}

// ---- stream

int16_t TFaderCh::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    const uint16_t OldBase = FBase->GetLogicBase();
    StreamValuesBlock(Filter, [&](TBlockFilter* Sub) {
        auto Property = [&](const char16_t* Name) { StreamFaderChProperty(*this, Sub, Name); };
        Property(u"MixerID");
        BindMixerRefs();
        Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        Property(u"BaseLogicProviderID");
        Sub->DoIO(u"SourceID", FSource, nullptr);
        Sub->DoIO(u"MonitorBusSrcL_ID", FMonitorLeft, nullptr);
        Sub->DoIO(u"MonitorBusSrcR_ID", FMonitorRight, nullptr);
        Sub->DoIO(u"LampSourceID", FLampSource, nullptr);
        Sub->DoIO(u"ReadySignalID", FReadySignal, nullptr);
        Sub->DoIO(u"MuteConditionID", FMuteCondition, nullptr);
        Property(u"MuteLogic");
        Sub->DoIO(u"LogicFcts.Value", FLogicFcts);
        Sub->DoIO(u"Options.Value", FOptions);
        Sub->DoIO(u"Options2.Value", FOptions2);
        Sub->DoIO(u"FaderStart", FFaderStartValue);
        Sub->DoIO(u"GlobalResourceID", FGlobalResourceID);
        Sub->DoIO(u"LampSource2ID", FLampSource2, nullptr);
        Sub->DoIO(u"RemoteSrcID", FRemoteSource, nullptr);
        uint16_t PotBase = FPot->GetPotBase();
        Sub->DoIO(u"ChannelPotProviderID", PotBase);
        if (Reading)
            FPot->ReadBase(PotBase);
        Property(u"MicSource");
        Sub->DoIO(u"ChannelOnID", FChannelOn, nullptr);
        Sub->DoIO(u"ChannelOffID", FChannelOff, nullptr);
        Sub->DoIO(u"VoiceOnID", FVoiceOn, nullptr);
        Sub->DoIO(u"VoiceOffID", FVoiceOff, nullptr);
        Property(u"Pool");
        Property(u"DefaultView");
        Sub->DoIO(u"PreAmpControl", FPreAmpControl, nullptr);
        Property(u"SnapshotType");
        Property(u"RoutingRule");
        Sub->DoIO(u"DefaultAnalogGain", FDefaultAnalogGain);
        Property(u"CombinedLogic");
        Property(u"AltSource");
        Property(u"AltLabel");
        Sub->DoIO(u"AMXOptions.Value", FAMXOptions);
        Property(u"Color");
        Property(u"Icon");
        Property(u"Category");
        Sub->DoIO(u"OnStartID", FOnStart, nullptr);
        Sub->DoIO(u"LampSource1_2ID", FLampSource1_2, nullptr);
        Sub->DoIO(u"LampSource2_2ID", FLampSource2_2, nullptr);
        Property(u"MuteGroup");
    });
    if (Reading && FBase->GetLogicBase() != OldBase) {
        FaderChFollowBase(*FFaderStart);
        FaderChFollowBase(*FPFL);
        FaderChFollowBase(*FFaderFct);
        FaderChFollowBase(*FFaderFct2);
    }
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        const int32_t State = Filter->GetState();
        // A read replaces the sources that the properties point into: the properties go first.
        if (State == bfsReading || State == bfsInitValues)
            DeleteDynaPropGroup(u"MC_SOURCES");
        IBlockObject* Child = FMCSources;
        Filter->DoIONamedBO(u"&MCSources", Child, static_cast<int32_t>(MCSourcesChildID));
    }
    if (!Reading)
        return Filter->GetResult();
    // The source's sub-channel follows "Stereo"; the multichannel sources follow "MultiChannel".
    SetSourceFilter();
    const uint32_t Wanted = IsMultiChannel() ? MCSourceCount : 0;
    if (FMCSources->Size() > Wanted) {
        ::VAQLog(0x2003, u"%s: %u stored multichannel sources, %u kept", GetClassName(), FMCSources->Size(), Wanted);
    }
    ResizeMCSources(IsMultiChannel());
    UpdateProperties();
    return Filter->GetResult();
}

void TFaderCh::AfterReadHook(TBlockFilter* Filter) {
    TPXXMLObject::AfterReadHook(Filter);
    RegisterMCSourceProps();
    // A channel read from a file has its id now: it becomes a provider that the layers, keys and views naming it
    // find (a new channel does so when it is added).
    if (FItemID && GetProject() != nullptr)
        FItemID->Register();
}

void TFaderCh::SetSourceFilter() {
    FSource.SetPreferredSubChannel(IsStereo() ? 0 : AudioIDBits::NoPreferredSubChannel);
}

bool TFaderCh::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(
        u"MixerID, Label, AltLabel, DefaultVIew, Pool, Pagebreak, MultiCHannel, CleanFeed, Stereo, OnStart, AutoOff, "
        u"TimerReset, Voice, PGM1, AutoOffAir,AutoPFL, SoloEffectReturn, SnapshotType, FaderStart, RoutingRule, LF1, "
        u"LF2, FF1Onreset, FF2Onreset, PhantomPower, DefaultAnalogGain, CombinedLogic, MuteLogic, MicSource, "
        u"MicControl,Source, AltSource, AMXOn, AMXPassive, AMXGroup, AMXWeight, LamPSource, ReadySignal, "
        u"MuteCOndition, LampSource2, CHannelOn, CHannelOff, VoiceOn, VOiceOff, PreAmpControl, Color");
    return true;
}

} // namespace Pxd_ns
