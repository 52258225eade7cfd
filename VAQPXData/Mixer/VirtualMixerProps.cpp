// TVirtualMixer: its 77 properties over its option words, the snapshot options (child 14) and held values.
#include "VAQPXData/Mixer/VirtualMixer.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MixerLogicRegister = 1;
constexpr uint32_t MixerAudioRegister = 2;
constexpr uint32_t MixerLogicIDFlags = 2;
constexpr uint32_t MixerAudioIDPreset = 255;
constexpr int32_t SnapshotGroupLength = 16;
constexpr int32_t SnapshotGroupFlags = 8;

// A named data type with its parameters, bound to the mixer when it is registered; else the plain type.
ttyp MixerIDType(TPXObject& Owner, const char16_t* TypeName, uint32_t Register, const char16_t* Text, uint32_t Flags) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) == nullptr)
        return ttyp(*ttypUInt32);
    void* Values = ProjectValueRegister(Owner.GetProject(), Register);
    return ttyp(UnicodeString(TypeName), &Owner,
                TVAQVarParam(TVAQPropertyData(Values), TVAQPropertyData(UnicodeString(Text)), TVAQPropertyData(Flags)));
}

ttyp ListType(TPXObject& Owner, const char16_t* TypeName) {
    return AudioObjectTypeOf(Owner, TypeName, *ttypUInt32);
}

ttyp SnapshotGroupType() {
    return ttyp(&ClassID_TBVarString2,
                TVAQVarParam(TVAQPropertyData(std::u16string_view(u"")), TVAQPropertyData(SnapshotGroupLength),
                             TVAQPropertyData(SnapshotGroupFlags)));
}

} // namespace

void TVirtualMixer::DeclareProperties() {
    tpres* OffOn = PresOffOn();
    constexpr uint32_t Snap = SnapshotOptionsID;
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"MixerFctsProviderID", FBaseProvider.get()),
        PropMember(u"TalkAttenuation", FTalkAttenuation, ttypUInt8),
        PropHeld(u"TalkSource1",
                 MixerIDType(*this, u"PX5_AUDIOID", MixerAudioRegister, u"Talk Source 1", MixerAudioIDPreset),
                 taccReadWrite, PresAudioID()),
        PropHeld(u"TalkSource2",
                 MixerIDType(*this, u"PX5_AUDIOID", MixerAudioRegister, u"Talk Source 2", MixerAudioIDPreset),
                 taccReadWrite, PresAudioID()),
        PropHeld(u"TalkSource3",
                 MixerIDType(*this, u"PX5_AUDIOID", MixerAudioRegister, u"Talk Source 3", MixerAudioIDPreset),
                 taccReadWrite, PresAudioID()),
        PropHeld(u"TalkSource4",
                 MixerIDType(*this, u"PX5_AUDIOID", MixerAudioRegister, u"Talk Source 4", MixerAudioIDPreset),
                 taccReadWrite, PresAudioID()),
        PropHeld(u"TalkbackMemberID", ListType(*this, u"PX5_TALKMEMBER")),
        PropHeld(u"ExtendChOn",
                 MixerIDType(*this, u"PX5_LOGICID", MixerLogicRegister, u"Extend Channel On", MixerLogicIDFlags),
                 taccReadWrite, PresLogicID()),
        PropHeld(u"AuthLogic1",
                 MixerIDType(*this, u"PX5_LOGICID", MixerLogicRegister, u"Auth Logic 1", MixerLogicIDFlags),
                 taccReadWrite, PresLogicID()),
        PropHeld(u"AuthLogic2",
                 MixerIDType(*this, u"PX5_LOGICID", MixerLogicRegister, u"Auth Logic 2", MixerLogicIDFlags),
                 taccReadWrite, PresLogicID()),
        PropBits<5, 1>(u"OptPrepReset", FOptions, ttypUInt8, taccReadWrite, OffOn),
        PropBits<6, 1>(u"ZerodBTop", FOptions, ttypUInt8, taccReadWrite, OffOn),
        PropBits<7, 1>(u"InvertFader", FOptions, ttypUInt8, taccReadWrite, OffOn),
        PropBits<0, 1>(u"OptPGM2Follows", FOptions2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<1, 1>(u"FaderStartBlocksOffAirOff", FOptions2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<0, 1>(u"PFL1Mix", FOptionsPFL1, ttypUInt8, taccReadWrite, OffOn),
        PropBits<1, 1>(u"PFL1Reset", FOptionsPFL1, ttypUInt8, taccReadWrite, OffOn),
        PropBits<2, 1>(u"PFL1ResetCh", FOptionsPFL1, ttypUInt8, taccReadWrite, OffOn),
        PropBits<3, 1>(u"PFL1Return", FOptionsPFL1, ttypUInt8, taccReadWrite, OffOn),
        PropBits<4, 1>(u"AFL1FaderOn", FOptionsPFL1, ttypUInt8, taccReadWrite, OffOn),
        PropBits<5, 1>(u"PFL1_AFL", FOptionsPFL1, ttypUInt8, taccReadWrite, OffOn),
        PropBits<6, 1>(u"PFL1_DJ_PFL", FOptionsPFL1, ttypUInt8, taccReadWrite, OffOn),
        PropBits<0, 1>(u"PFL2Mix", FOptionsPFL2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<1, 1>(u"PFL2Reset", FOptionsPFL2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<2, 1>(u"PFL2ResetCh", FOptionsPFL2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<3, 1>(u"PFL2Return", FOptionsPFL2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<4, 1>(u"AFL2FaderOn", FOptionsPFL2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<5, 1>(u"PFL2_AFL", FOptionsPFL2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<6, 1>(u"DJ_PFL", FOptionsPFL2, ttypUInt8, taccReadWrite, OffOn),
        PropBits<0, 4>(u"FaderSpeed", FFaderOptions, ttypUInt8, taccReadWrite, PresLowHigh()),
        PropBits<4, 1>(u"OffAirOffMovesFaderDown", FFaderOptions, ttypUInt8, taccReadWrite, OffOn),
        PropBits<5, 1>(u"AutoMixOn", FFaderOptions, ttypUInt8, taccReadWrite, OffOn),
        PropBits<6, 1>(u"OffAirIgnoreFSOn", FFaderOptions, ttypUInt8, taccReadWrite, OffOn),
        PropBits<7, 1>(u"SharedChannels", FFaderOptions, ttypUInt8, taccReadWrite, OffOn),
        PropBits<8, 1>(u"FlashOnReady", FFaderOptions, ttypUInt8,
                       tacc(tamDirect, tamDirect, PropEvent<&TVirtualMixer::FlashOnReadyBeforeChange>(this)), OffOn),
        PropBits<9, 1>(u"AutoDim", FFaderOptions, ListType(*this, u"ONOFF")),
        PropBits<10, 3>(u"DefaultDimLevel", FFaderOptions, ListType(*this, u"PX5_DIM_LEVEL_DEFAULT")),
        PropBits<13, 3>(u"LowestDimLevel", FFaderOptions, ListType(*this, u"PX5_DIM_LEVEL")),
        PropHeld(u"DimTime1", ListType(*this, u"PX5_DIM_TIME_START")),
        PropHeld(u"DimTime2", ListType(*this, u"PX5_DIM_TIME_LEVEL")),
        PropHeld(u"DefaultPalette", ListType(*this, u"PX5_PALETTE2")),
        PropHeld(u"ACCSelector", ListType(*this, u"PX5_SELECTORS_ALL")),
        PropHeld(u"DefaultFaderViewType", ListType(*this, u"PX5_TFT_VIEWTYPE_FADER"),
                 tacc(TVAQPropEvent{}, PropEvent<&TVirtualMixer::OnDefaultFaderViewTypeChanged>(this))),
        PropHeld(u"SnapshotGroup", SnapshotGroupType()),
        PropVectorBits<0, 1>(u"ssopChParamMixer", Snap, 0, ttypUInt8),
        PropVectorBits<1, 1>(u"ssopChAssignMixer", Snap, 0, ttypUInt8),
        PropVectorBits<2, 1>(u"ssopBusRouteMixer", Snap, 0, ttypUInt8),
        PropVectorBits<3, 1>(u"ssopFaderValuesMixer", Snap, 0, ttypUInt8),
        PropVectorBits<4, 1>(u"ssopSelectorsMixer", Snap, 0, ttypUInt8),
        PropVectorBits<5, 1>(u"ssopFixedProcMixer", Snap, 0, ttypUInt8),
        PropVectorBits<6, 1>(u"ssopPFLOptionsMixer", Snap, 0, ttypUInt8),
        PropVectorBits<7, 1>(u"ssopVoiceMusicAssign", Snap, 0, ttypUInt8),
        PropVectorBits<10, 1>(u"ssopChParamCh", Snap, 0, ttypUInt8),
        PropVectorBits<11, 1>(u"ssopBusRouteCh", Snap, 0, ttypUInt8),
        PropVectorBits<12, 3>(u"ssopLoadMode", Snap, 0, ttypUInt8),
        PropVectorBits<15, 1>(u"ssopChannelName", Snap, 0, ttypUInt8),
        PropVectorBits<16, 1>(u"ssopVCAAssignment", Snap, 0, ttypUInt8),
        PropVectorBits<17, 1>(u"ssopSoftPot", Snap, 0, ttypUInt8),
        PropVectorBits<18, 1>(u"ssopSnapshotLogic", Snap, 0, ttypUInt8),
        PropVectorBits<19, 1>(u"ssopCombinedLogic", Snap, 0, ttypUInt8),
        PropVectorBits<20, 1>(u"ssopSelIgnoreForeignAIDs", Snap, 0, ttypUInt8),
        PropVectorBits<21, 1>(u"ssopZerodbTop", Snap, 0, ttypUInt8),
        PropVectorBits<22, 1>(u"ssopBrightnessAuto", Snap, 0, ttypUInt8),
        PropVectorBits<23, 1>(u"ssopZeroLatch", Snap, 0, ttypUInt8),
        PropVectorBits<24, 1>(u"ssopBackpress", Snap, 0, ttypUInt8),
        PropVectorBits<25, 1>(u"ssopGeneralAutomix", Snap, 0, ttypUInt8),
        PropVectorBits<26, 1>(u"ssopAltSource", Snap, 0, ttypUInt8),
        PropVectorBits<27, 1>(u"ssopChOnFader0dB", Snap, 0, ttypUInt8),
        PropVectorBits<28, 1>(u"ssopMxMuteGrp", Snap, 0, ttypUInt8),
        PropVectorBits<29, 1>(u"ssopChMuteGrp", Snap, 0, ttypUInt8),
        PropBits<0, 3>(u"FaderTimerMode", FOptions4, ListType(*this, u"PX5_MIXERTIMERMODES")),
        PropBits<3, 1>(u"FaderTimerStopAtZero", FOptions4, ttypUInt32),
        PropBits<8, 1>(u"EnableBackpress", FOptions4, ttypUInt32),
        PropBits<9, 1>(u"EnableZerodBLatch", FOptions4, ttypUInt32),
        PropBits<10, 1>(u"UseSensor", FOptions4, ListType(*this, u"ONOFF")),
        PropBits<11, 1>(u"WakeOnAny", FOptions4, ListType(*this, u"ONOFF")),
        PropBits<0, 1>(u"ChOnFader0dB", FOptions5, ListType(*this, u"ONOFF")),
    };
    static_assert(std::size(Props) == 77);
    AddProperties(Props);
    // Declaring gave the fader word its types' defaults: a new mixer starts with 0x0400 (DefaultDimLevel 1).
    FFaderOptions = InitialFaderOptions;
    UpdateProperties();
}

void TVirtualMixer::FlashOnReadyBeforeChange(IVAQProperty*, const TVAQPropertyData& OldValue,
                                             const TVAQPropertyData& NewValue, int32_t Event) {
    if (Event == tevBeforeChange)
        const_cast<TVAQPropertyData&>(NewValue).Assign(OldValue, true);
}

} // namespace Pxd_ns
