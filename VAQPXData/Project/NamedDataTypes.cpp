// The table of the named data types and its registration with the class broker.
#include "VAQPXData/Project/NamedDataTypes.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDRef.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Ids/StreamNameID.h"
#include "VAQPXData/TFT/TFTViewFilters.h"
#include "VAQPXData/Wizard/WizardFilters.h"

#include <atomic>
#include <climits>
#include <cstdint>

namespace Pxd_ns {

using Bo_ns::dtkInt16;
using Bo_ns::dtkInt32;
using Bo_ns::dtkInt8;
using Bo_ns::dtkUInt16;
using Bo_ns::dtkUInt32;
using Bo_ns::dtkUInt8;
using Bo_ns::TObjectIDFilter;

namespace {

// How a row becomes a definition.
enum TDefForm : uint8_t {
    dfNative,        // Kind, Low, High, Converter
    dfVarString,     // Low = maximum length, High = string flags
    dfStreamName,    // as dfVarString
    dfItemID,        // Scheme, SchemeNo, SchemeMax, Filter, Flags, FontSort
    dfItemIDBits,    // as dfItemID, bit parameter 0
    dfLogicID,       // Low = parameter
    dfLogicProvider, // Kind = provider kind, Low = value, High = address count, Converter = flag
    dfAudioID,       //
    dfPotProvider,   // Low, High = the two parameters
    dfPotID,         // Low = set of pot kinds, Converter
    dfClass,         // ClassID, Kind
    dfXMLObject,     // ClassID, Scheme = key of the XML class
    dfObjectType,    // ClassID
    dfProviderDef,   // Kind = provider kind, Scheme
};

enum TFilterKind : uint8_t {
    flNone,
    flAMXGroupFilter,
    flActOn,
    flAssistantTFTEncControls,
    flAssistantTFTViews,
    flBusFormat,
    flBusNr,
    flBusSignalTypesAllowed,
    flBusType,
    flBusTypeNoPGM,
    flCentralTFTViewTypes,
    flColorCodeFilter,
    flCombinedLogicNr,
    flContainerTFTViewTypes,
    flContainerViewsCentral,
    flContainerViewsFaderModules,
    flContainerViewsFaders,
    flContainerViewsPlain,
    flDSPDelay,
    flDSPDeviceNr,
    flDSPEQNr,
    flDSPMenuAux,
    flDSPMenuFader,
    flDSPMenuFaderPanel,
    flDSPVarNr,
    flDeviceObjFilter,
    flDevicesCloneDraftCapable,
    flDevicesGlobalLabelCapable,
    flDevicesGlobalLabelEmberSrc,
    flDevicesGlobalResMasterCapable,
    flDevicesTalkMatrixCapable,
    flFaderChDfltTFTViews,
    flFaderChsCFCapable,
    flFaderChsOfDevice,
    flFaderChsOfMixer,
    flFaderSelect,
    flFaderTFTViewTypes,
    flFaderTFTViews,
    flFontTypes,
    flKeyFuncMasterShowTFTViews,
    flKeyFuncTFTContainerElem,
    flLVFormat,
    flLevelDetectFilter,
    flLoudnessFilter,
    flMasterDfltTFTViews,
    flMasterTFTViews,
    flMixerObjFilter,
    flMixerSelect,
    flPNGResource,
    flPaletteFilter,
    flPgmBusNr,
    flSubscriberOwner,
    flTFTControlTypes,
    flTFTElemType2,
    flTFTElemType24,
    flTFTElemType2And28,
    flTFTPreviews,
    flTFTViewGroupBits,
    flTFTViewGroups,
    flTFTViewGroupsPreview,
    flTFTViewStrips,
    flUnitPFaderSelect,
    flVCAAll,
    flWizardConsoleType,
    flWizardDSPController,
    flWizardFaderNumberFilter,
    flWizardFaderPart,
    flWizardMultiIO1,
    flWizardMultiIO2,
    flWizardMultiIO3,
    flWizardMultiIO4,
    flWizardMultiIO5,
    flWizardMultiIO6,
};

// Converters: the plain widths as negative numbers, else a rule of older data.
constexpr int16_t C1 = -1;
constexpr int16_t C2 = -2;
constexpr int16_t C4 = -4;
#define R(Rule) static_cast<int16_t>(TOldDataRule::Rule)

struct TTypeRow {
    const char16_t* Name;
    TDefForm Form;
    int32_t Kind = 0;
    int64_t Low = 0;
    int64_t High = 0;
    int16_t Converter = 0;
    const char16_t* Scheme = nullptr;
    int32_t SchemeNo = -1;
    int64_t SchemeMax = -1;
    TFilterKind Filter = flNone;
    uint32_t Flags = 0;
    bool FontSort = false;
    const Bo_ns::TVAQClassID* ClassID = nullptr;
};

// Every named data type, in the order of registration.
const TTypeRow TypeRows[] = {
    {u"BYTE_DUMMY_V74X", dfNative, dtkUInt8, 0, 255, R(RemoveByte)},
    {u"WORD_DUMMY_V74X", dfNative, dtkUInt16, 0, 65535, R(RemoveWord)},
    {u"BOOL", dfNative, dtkUInt8, 0, 1, C1},
    {u"BYTE", dfNative, dtkUInt8, 0, 255, C1},
    {u"WORD", dfNative, dtkUInt16, 0, 65535, C2},
    {u"UINT", dfNative, dtkUInt32, 0, 4294967295, C4},
    {u"CHAR", dfNative, dtkInt8, -128, 127, C1},
    {u"SHORT", dfNative, dtkInt16, -32768, 32767, C2},
    {u"INT", dfNative, dtkInt32, INT32_MIN, 2147483647, C4},
    {u"BITFIELD8", dfItemID, 0, 0, 0, 0, u"BF8", -1, -1, flNone},
    {u"INVALID", dfItemID, 0, 0, 0, 0, u"NONE", -1, -1, flNone},
    {u"PX5_FILENAME", dfVarString, 0, 520, 16},
    {u"VARSTRING255", dfVarString, 0, 127, 0},
    {u"VAQ_HW_KEYTYPE", dfItemID, 0, 0, 0, 0, u"Key type", -1, -1, flNone},
    {u"PX5_VARSTRING16", dfVarString, 0, 16, 64},
    {u"PX5_OBJECT_LABEL", dfVarString, 0, 16, 100},
    {u"PX5_STRING3", dfVarString, 0, 4, 64},
    {u"PX5_XMLSTRING", dfVarString, 0, 32767, 80},
    {u"PX5_KEYLABEL", dfVarString, 0, 125, 228},
    {u"PX5_TFTLABEL", dfVarString, 0, 30, 100},
    {u"PX_STREAM_SUBSCRIPTION", dfStreamName, 0, 127, 64},
    {u"PX_STRING_UTF8_32", dfStreamName, 0, 32, 64},
    {u"PX5_VARSTRING30", dfVarString, 0, 30, 100},
    {u"PX5_POTLABEL", dfVarString, 0, 16, 100},
    {u"PX_GLABEL_TXT", dfVarString, 0, 125, 228},
    {u"PX_GLABEL_NAME", dfVarString, 0, 16, 100},
    {u"PX5_LOGICID", dfLogicID, 0, 0, 0, 0},
    {u"PX5_LOGICIDPROVIDER_KEY", dfLogicProvider, 1, 1, 1, 0},
    {u"PX5_AUDIOID", dfAudioID},
    {u"PX5_BUS_FORMAT", dfItemID, 0, 0, 0, 0, u"Audio Format", -1, -1, flBusFormat, 0},
    {u"PX5_LV_FORMAT", dfItemID, 0, 0, 0, 0, u"Audio Format", -1, -1, flLVFormat, 0},
    {u"PX5_LV_MODE", dfItemID, 0, 0, 0, 0, u"LV Mode", -1, -1, flNone},
    {u"ONOFF", dfItemID, 0, 0, 0, 0, u"ONOFF", -1, -1, flNone},
    {u"PX5_LOCATION", dfItemID, 0, 0, 0, 0, u"Location", -1, -1, flNone},
    {u"PX5_HEADROOM", dfItemID, 0, 0, 0, 0, u"Headroom", 154, -1, flNone},
    {u"PX5_MAX_LEVEL_MODE", dfItemID, 0, 0, 0, 0, u"Headroom", 155, -1, flNone},
    {u"PX5_DIM_LEVEL_DEFAULT", dfItemID, 0, 0, 0, 0, u"Dim level (Default)", -1, -1, flNone},
    {u"PX5_DIM_LEVEL", dfItemID, 0, 0, 0, 0, u"Dim level Lowest", -1, -1, flNone},
    {u"PX5_DIM_LUMI_LOW_LEVELS_WIZARD", dfItemID, 0, 0, 0, 0, u"Dim level Lowest Wizard", -1, -1, flNone},
    {u"PX5_DIM_LEVEL_ANY", dfItemID, 0, 0, 0, 0, u"Dim level", -1, -1, flNone},
    {u"PX5_DIM_TIME_START", dfItemID, 0, 0, 0, 0, u"Dimming start delay", -1, -1, flNone},
    {u"PX5_DIM_TIME_LEVEL", dfItemID, 0, 0, 0, 0, u"Dimming delay", -1, -1, flNone},
    {u"PX5_GENERIC_TIMER", dfItemID, 0, 0, 0, 0, u"Timer", -1, -1, flNone},
    {u"PX5_SERIAL_PROTOCOL", dfItemID, 0, 0, 0, 0, u"Protocol", -1, -1, flNone},
    {u"PX5_ACCESS_GROUP", dfItemID, 0, 0, 0, 0, u"Access Group", -1, -1, flNone},
    {u"PX5_OF_PRIO", dfItemID, 0, 0, 0, 0, u"OF Prio", -1, -1, flNone},
    {u"PX5_DSP_MENU", dfItemID, 0, 0, 0, 0, u"DSP_MENU", -1, -1, flDSPMenuFader, 0},
    {u"PX5_DSP_MENU_FP", dfItemID, 0, 0, 0, 0, u"DSP_MENU", -1, -1, flDSPMenuFaderPanel, 0},
    {u"PX5_AUX_MENU", dfItemID, 0, 0, 0, 0, u"DSP_MENU", -1, -1, flDSPMenuAux, 0},
    {u"PX5_MENU_NONE_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_NONE", -1, -1, flNone},
    {u"PX5_MENU_EQ_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_EQ", -1, -1, flNone},
    {u"PX5_MENU_SUBS_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_SUBS", -1, -1, flNone},
    {u"PX5_MENU_LIM_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_LIM", -1, -1, flNone},
    {u"PX5_MENU_NGATE_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_NGATE", -1, -1, flNone},
    {u"PX5_MENU_COMP_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_COMP", -1, -1, flNone},
    {u"PX5_MENU_LCOMP_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_LCOMP", -1, -1, flNone},
    {u"PX5_MENU_EXP_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_EXP", -1, -1, flNone},
    {u"PX5_MENU_DEES_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_DEES", -1, -1, flNone},
    {u"PX5_MENU_DEES2_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_DEES2", -1, -1, flNone},
    {u"PX5_MENU_AGC_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_AGC", -1, -1, flNone},
    {u"PX5_MENU_VARLPHP_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_VARLPHP", -1, -1, flNone},
    {u"PX5_MENU_GAIN_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_GAIN", -1, -1, flNone},
    {u"PX5_MENU_PANBAL_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_PANBAL", -1, -1, flNone},
    {u"PX5_MENU_DELAY_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_DELAY", -1, -1, flNone},
    {u"PX5_MENU_SWC_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_SWC", -1, -1, flNone},
    {u"PX5_MENU_R128AGC_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_R128AGC", -1, -1, flNone},
    {u"PX5_MENU_AUTOMIX_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_AUTOMIX", -1, -1, flNone},
    {u"PX5_MENU_PANBAL51_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_PANBAL51", -1, -1, flNone},
    {u"PX5_MENU_SURROUND51_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_SURROUND51", -1, -1, flNone},
    {u"PX5_MENU_MISC51_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_MISC51", -1, -1, flNone},
    {u"PX5_MENU_CFOUT_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_CFOUT", -1, -1, flNone},
    {u"PX5_MENU_CFIN_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_CFIN", -1, -1, flNone},
    {u"PX5_MENU_AUX_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_AUX", -1, -1, flNone},
    {u"PX5_MENU_SINE_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_SINE", -1, -1, flNone},
    {u"PX5_MENU_TLIM_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_TLIM", -1, -1, flNone},
    {u"PX5_MENU_ENHANCER_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_ENHANCER", -1, -1, flNone},
    {u"PX5_MENU_DGAIN_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_DGAIN", -1, -1, flNone},
    {u"PX5_MENU_PDELAY_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_PDELAY", -1, -1, flNone},
    {u"PX5_MENU_PDELAY2_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_PDELAY2", 82, -1, flNone},
    {u"PX5_MIXER_MENU", dfItemID, 0, 0, 0, 0, u"MIXER_MENU", -1, -1, flNone},
    {u"PX5_MIXER_MENU_AMX_ITEMS", dfItemID, 0, 0, 0, 0, u"MIXER_MENU_AMX", -1, -1, flNone},
    {u"PX5_MENU_DAPB_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_PDELAY2", 83, -1, flNone},
    {u"PX5_MENU_ECHO_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_ECHO", -1, -1, flNone},
    {u"PX5_MENU_REVERB_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_REVERB", -1, -1, flNone},
    {u"PX5_MENU_ALIEN_ITEMS", dfItemID, 0, 0, 0, 0, u"DSP_MENU_ALIEN", -1, -1, flNone},
    {u"PX5_DEVICES_ALL", dfItemID, 0, 0, 0, 0, u"Device", -1, -1, flNone},
    {u"PX5_DEVICES_TALKBACK_CAPABLE", dfItemID, 0, 0, 0, 0, u"Device", -1, -1, flDevicesTalkMatrixCapable, 0},
    {u"PX5_DEVICES_GLOBALRES_CAPABLE", dfItemID, 0, 0, 0, 0, u"Device", -1, -1, flDevicesGlobalResMasterCapable, 0},
    {u"PX_DEVICES_GLABEL_EMBERSRC", dfItemID, 0, 0, 0, 0, u"Device", -1, -1, flDevicesGlobalLabelEmberSrc, 0},
    {u"PX5_DEVICES_DRAFT", dfItemID, 0, 0, 0, 0, u"Device", -1, -1, flDevicesCloneDraftCapable, 0},
    {u"PX5_DEVICES_GLOBALLABEL", dfItemID, 0, 0, 0, 0, u"Device", -1, -1, flDevicesGlobalLabelCapable, 0},
    {u"PX5_SNAPTYPE_CH", dfItemID, 0, 0, 0, 0, u"Ch Snapshot type", -1, -1, flNone},
    {u"PX5_ChSnapNr", dfNative, dtkUInt32, 0, 250, C4},
    {u"PX5_MxSnapNr", dfNative, dtkUInt32, 0, 50, C4},
    {u"PX5_MIXER", dfItemID, 0, 0, 0, 0, u"Mixer", -1, -1, flMixerSelect, 0},
    {u"PX5_MIXERBITS", dfItemIDBits, 0, 0, 0, 0, u"Mixer", -1, -1, flDeviceObjFilter, 0},
    {u"PX5_AUTOLOCK_TIME", dfItemID, 0, 0, 0, 0, u"AutoLockTime", -1, -1, flNone},
    {u"PX5_GLOBALRES", dfItemID, 0, 0, 0, 0, u"Resource", -1, -1, flNone},
    {u"PX5_GLOBALRESSUB", dfItemID, 0, 0, 0, 0, u"Subscriber", -1, -1, flSubscriberOwner, 0},
    {u"PX5_TALKMEMBER", dfItemID, 0, 0, 0, 0, u"Talk Member", -1, -1, flNone},
    {u"PX5_USER", dfItemID, 0, 0, 0, 0, u"User", -1, -1, flNone},
    {u"PX5_AUTH", dfItemID, 0, 0, 0, 0, u"Auth group", -1, -1, flNone},
    {u"PX5_AUTHBITS", dfItemIDBits, 0, 0, 0, 0, u"Auth group", -1, -1, flNone},
    {u"PX5_AUTHBITS_ANY", dfItemIDBits, 0, 0, 0, 0, u"AUTHGROUPANY", -1, -1, flNone},
    {u"PX5_MUTELOGIC", dfItemID, 0, 0, 0, 0, u"Mute Logic", -1, -1, flNone},
    {u"PX5_MUTELOGICBITS", dfItemIDBits, 0, 0, 0, 0, u"Mute Logic", -1, -1, flNone},
    {u"PX5_COMBILOGIC", dfItemID, 0, 0, 0, 0, u"Combined Logic", -1, -1, flNone},
    {u"PX5_COMBILOGICBITS", dfItemIDBits, 0, 0, 0, 0, u"Combined Logic", -1, -1, flNone},
    {u"PX5_METER_POINTS", dfItemID, 0, 0, 0, 0, u"Meter point", -1, -1, flNone},
    {u"PX5_INPUTPOOL", dfItemID, 0, 0, 0, 0, u"Pool", -1, -1, flDeviceObjFilter, 0},
    {u"PX5_PGMROUTING", dfItemID, 0, 0, 0, 0, u"PGMRouting", -1, -1, flMixerObjFilter, 0},
    {u"PX5_MIXERTIMERMODES", dfItemID, 0, 0, 0, 0, u"Mixer Timer Mode", -1, -1, flNone},
    {u"PX5_AMX_GROUP", dfItemID, 0, 0, 0, 0, u"AutomixGrp", -1, -1, flAMXGroupFilter, 1},
    {u"PX5_AMX_GROUPDUMMY", dfItemID, 0, 0, 0, 0, u"AutomixGrpDummy", -1, -1, flNone},
    {u"PX5_FADER", dfItemID, 0, 0, 0, 0, u"PFader", -1, 252, flFaderSelect, 0},
    {u"PX5_FADERSELECT", dfItemID, 0, 0, 0, 0, u"PFader", -1, 251, flFaderSelect, 0},
    {u"PX5_FADERCONTROL", dfItemID, 0, 0, 0, 0, u"PFader", -1, 252, flUnitPFaderSelect, 0},
    {u"PX5_LAYER", dfItemID, 0, 0, 0, 0, u"Layer", -1, -1, flNone},
    {u"PX5_PFADER_MODE", dfItemID, 0, 0, 0, 0, u"PFADER_MODE", -1, -1, flActOn, 0},
    {u"PX5_PFADER_RANGE", dfItemID, 0, 0, 0, 0, u"PFaderRange", -1, -1, flNone},
    {u"PX5_PFADER_EXT_SUBMODE", dfItemID, 0, 0, 0, 0, u"PFADER_EXT_SUBMODE", -1, -1, flNone},
    {u"PX5_FADERCHS_ALL", dfItemID, 0, 0, 0, 0, u"Fader Channel", -1, -1, flFaderChsOfDevice, 0},
    {u"PX5_FADERCHS_VM", dfItemID, 0, 0, 0, 0, u"Fader Channel", -1, -1, flFaderChsOfMixer, 0},
    {u"PX5_FADERCHS_CF", dfItemID, 0, 0, 0, 0, u"Fader Channel", -1, -1, flFaderChsCFCapable, 0},
    {u"PX5_SELECTORS_ALL", dfItemID, 0, 0, 0, 0, u"Selector", -1, -1, flDeviceObjFilter, 0},
    {u"PX5_SOURCELIST", dfItemID, 0, 0, 0, 0, u"Selector Source List", -1, -1, flDeviceObjFilter, 0},
    {u"PX5_BUS_SIGNALTYPE", dfItemID, 0, 0, 0, 0, u"Bus signal type", -1, -1, flBusSignalTypesAllowed, 0},
    {u"PX5_BUS_TYPE", dfItemID, 0, 0, 0, 0, u"Bus type", -1, -1, flBusType, 0},
    {u"PX5_BUS_TYPE_NO_PGM", dfItemID, 0, 0, 0, 0, u"Bus type", -1, -1, flBusTypeNoPGM, 0},
    {u"PX5_BUS_NUMBER", dfItemID, 0, 0, 0, 0, u"Bus Number", -1, -1, flBusNr, 0},
    {u"PX5_PGM_BUS_NUMBER", dfItemID, 0, 0, 0, 0, u"Bus Number", -1, -1, flPgmBusNr, 0},
    {u"PX5_FIXED_PROCS", dfItemID, 0, 0, 0, 0, u"Fixed Processing", -1, -1, flDeviceObjFilter, 0},
    {u"PX5_DSP_DELAY", dfItemID, 0, 0, 0, 0, u"Fixed Processing", -1, -1, flDSPDelay, 0},
    {u"PX5_PPM_SOURCE", dfItemID, 0, 0, 0, 0, u"Level Detect", -1, -1, flLevelDetectFilter, 0},
    {u"PX5_PPMLU_SOURCE", dfItemID, 0, 0, 0, 0, u"Level Detect", -1, -1, flLoudnessFilter, 0},
    {u"PX5_POTPROVIDER_UPDOWN", dfPotProvider, 0, 1, 23},
    {u"PX5_POTTYPE", dfItemID, 0, 0, 0, 0, u"Potentiometer Type", -1, -1, flNone},
    {u"PX5_POTENTIOMETER", dfPotID, 0, PotKinds({0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 24, 25}), 0, R(ConvertPotID)},
    {u"PX5_POT_CONTROLLABLE", dfPotID, 0, PotKinds({0, 1, 2, 3, 6, 16, 17, 25}), 0, R(ConvertPotID)},
    {u"PX5_SOFTPOT", dfPotID, 0, PotKinds({0, 6}), 0, R(ConvertPotID)},
    {u"PX5_POT_BLENDABLE", dfPotID, 0, PotKinds({0, 3, 4, 5, 6, 24, 25}), 0, R(ConvertPotID)},
    {u"PX5_ENCODER", dfPotID, 0, PotKinds({0, 20, 23}), 0, R(ConvertPotID)},
    {u"PX5_OB_ENCODER", dfPotID, 0, PotKinds({0, 21}), 0, R(ConvertPotID)},
    {u"PX5_FADERENCODER", dfItemID, 0, 0, 0, 0, u"Fader encoder", -1, -1, flNone},
    {u"PX5_MAINENCODER_FUNCTION", dfItemID, 0, 0, 0, 0, u"Main Encoder Fct", -1, -1, flNone},
    {u"PX5_FADERENCODER_FUNCTION", dfItemID, 0, 0, 0, 0, u"Fader Encoder Fct", -1, -1, flNone},
    {u"PX5_POT_BLENDMODE", dfItemID, 0, 0, 0, 0, u"Blend mode", -1, -1, flNone},
    {u"PX5_TFT_RASTER_X", dfNative, dtkUInt16, 0, 500, R(TFTRasterX)},
    {u"PX5_TFT_RASTER_Y", dfNative, dtkUInt16, 0, 500, R(TFTRasterY)},
    {u"PX5_TFT_PREVIEW", dfItemID, 0, 0, 0, 0, u"TFT Preview Type", -1, -1, flTFTPreviews, 0},
    {u"PX5_TFT_VIEWTYPE", dfItemID, 0, 0, 0, 0, u"TFT View Type", -1, -1, flNone},
    {u"PX5_TFT_VIEWTYPE_CONTAINER", dfItemID, 0, 0, 0, 0, u"TFT View Type", -1, -1, flContainerTFTViewTypes, 0},
    {u"PX5_TFT_VIEWTYPE_FADER", dfItemID, 0, 0, 0, 0, u"TFT View Type", -1, -1, flFaderTFTViewTypes, 0},
    {u"PX5_TFT_VIEWTYPE_CENTRAL", dfItemID, 0, 0, 0, 0, u"TFT View Type", -1, -1, flCentralTFTViewTypes, 0},
    {u"PX5_TFT_VIEWGROUP", dfItemID, 0, 0, 0, 0, u"TFT View Group", -1, -1, flTFTViewGroups, 0},
    {u"PX5_TFT_VIEWGROUPBITS", dfItemIDBits, 0, 0, 0, 0, u"TFT View Group", -1, -1, flTFTViewGroupBits, 0},
    {u"PX5_TFT_VIEWGROUP_PREVIEW", dfItemID, 0, 0, 0, 0, u"TFT View Group Preview", -1, -1, flTFTViewGroupsPreview, 0},
    {u"PX5_TFT_VIEW", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flDeviceObjFilter, 0},
    {u"PX5_TFT_VIEW_FADER", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flFaderTFTViews, 0},
    {u"PX5_TFT_VIEW_FADER_CH_DFLT", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flFaderChDfltTFTViews, 0},
    {u"PX5_TFT_VIEW_MASTER", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flMasterTFTViews, 0},
    {u"PX5_TFT_VIEW_MASTER_DFLT", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flMasterDfltTFTViews, 0},
    {u"PX5_TFT_VIEW_MASTER_CENTRAL_DFLT", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flContainerViewsCentral, 0},
    {u"PX5_TFT_VIEW_MASTER_FADER_DFLT", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flContainerViewsFaderModules, 0},
    {u"PX5_TFT_VIEW_CONTAINER", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flContainerViewsPlain, 0},
    {u"PX5_TFT_VIEW_WIZ_FADER", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flContainerViewsFaders, 0},
    {u"PX5_TFT_VIEW_MASTER_SHOW", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flKeyFuncMasterShowTFTViews, 0},
    {u"PX5_TFT_CONTROLTYPE", dfItemID, 0, 0, 0, 0, u"TFT Element Type", -1, -1, flTFTControlTypes, 0},
    {u"PX5_TFT_KBD_TYPE", dfItemID, 0, 0, 0, 0, u"TFT Keyboard Mode", -1, -1, flNone},
    {u"PX5_TFT_KBD_LAYOUT", dfItemID, 0, 0, 0, 0, u"TFT Keyboard Layout", -1, -1, flNone},
    {u"PX5_TFT_VIEWS_FADER_SPLIT", dfItemID, 0, 0, 0, 0, u"FaderTFTSplit", -1, -1, flTFTViewStrips, 0},
    {u"PX5_TFT_FADERKNOB_TAPMODE", dfItemID, 0, 0, 0, 0, u"TFT Fader Knob Tap Mode", -1, -1, flNone},
    {u"PX5_TFT_FADERSCALE_TAPMODE", dfItemID, 0, 0, 0, 0, u"TFT Fader Scale Tap Mode", -1, -1, flNone},
    {u"PX5_FONT", dfItemID, 0, 0, 0, 0, u"Font Type", -1, -1, flFontTypes, 0, true},
    {u"PX5_FONT_SIZE", dfItemID, 0, 0, 0, 0, u"TFT Font Size", -1, -1, flNone},
    {u"PX5_FONT_BOLD", dfItemID, 0, 0, 0, 0, u"ONOFF", -1, -1, flNone},
    {u"PX5_FONT_ITALIC", dfItemID, 0, 0, 0, 0, u"ONOFF", -1, -1, flNone},
    {u"PX5_COLORCODE", dfItemID, 0, 0, 0, 0, u"Color Code", -1, -1, flColorCodeFilter, 0},
    {u"PX5_COLOR", dfClass, Bo_ns::dtkObject, 0, 0, 0, nullptr, -1, -1, flNone, 0, false, &ClassID_TColorRef},
    {u"PX5_PPM_SCALE_TYPE", dfItemID, 0, 0, 0, 0, u"PPM Scale", -1, -1, flNone},
    {u"PX5_PPM_SCALE_LIMIT", dfNative, dtkInt8, -30, 30, C1},
    {u"PX5_CLOCK_HOUROFFSET", dfNative, dtkInt8, -12, 12, C1},
    {u"PX5_CLOCK_MINUTEOFFSET", dfNative, dtkInt8, 0, 59, C1},
    {u"PX5_PPMLU_SCALE_TYPE", dfItemID, 0, 0, 0, 0, u"PPM LU Scale", -1, -1, flNone},
    {u"PX5_PPM_SOURCE_POINT", dfItemID, 0, 0, 0, 0, u"PPM Source Select", -1, -1, flNone},
    {u"PX5_PPM_CHANNEL_SELECT", dfItemID, 0, 0, 0, 0, u"PPM Ch Select", -1, -1, flNone},
    {u"PX5_PPMLU_FCT_MAIN", dfItemID, 0, 0, 0, 0, u"PPM LU Fct Main", -1, -1, flNone},
    {u"PX5_PPMLU_FCT_TRIANGLE", dfItemID, 0, 0, 0, 0, u"PPM LU Fct Triangle", -1, -1, flNone},
    {u"PX5_NEEDLE_SCALE_TYPES", dfItemID, 0, 0, 0, 0, u"Needle meter Scale", -1, -1, flNone},
    {u"PX5_AUTO_DISPLAY_TYPE", dfItemID, 0, 0, 0, 0, u"Display Fct", -1, -1, flNone},
    {u"PX5_BUTTON_LIST_TYPE", dfItemID, 0, 0, 0, 0, u"Button List Mode", -1, -1, flNone},
    {u"PX5_BUTTON_LIST_CONTROL", dfItemID, 0, 0, 0, 0, u"Button List Control", -1, -1, flNone},
    {u"PX5_BUTTON_LIST_ADDR", dfItemID, 0, 0, 0, 0, u"TFT Elements", -1, -1, flTFTElemType24, 0},
    {u"PX5_USERBUTTON_ADDR", dfItemID, 0, 0, 0, 0, u"TFT Elements", -1, -1, flTFTElemType2, 0},
    {u"PX5_TFTBUTTONREFS_FLEXKEYS", dfXMLObject, 0, 0, 0, 0, u"PXFlexKeyPosButtonRefs", -1, -1, flNone, 0, false,
     &ClassID_TPXFlexKeyPosButtonRefs},
    {u"PX5_TFT_CONTROL", dfItemID, 0, 0, 0, 0, u"TFT Elements", -1, -1, flNone},
    {u"PX5_TFT_CONTROL_FLEXKEY", dfItemID, 0, 0, 0, 0, u"TFT Elements", -1, -1, flTFTElemType2And28, 0},
    {u"PX5_PIC_POS_VERTICAL", dfItemID, 0, 0, 0, 0, u"Picture vertical position", -1, -1, flNone},
    {u"PX5_PIC_POS_HORIZONTAL", dfItemID, 0, 0, 0, 0, u"Picture horizontal position", -1, -1, flNone},
    {u"PX5_TEXT_POS_VERTICAL", dfItemID, 0, 0, 0, 0, u"Text vertical position", -1, -1, flNone},
    {u"PX5_TEXT_POS_HORIZONTAL", dfItemID, 0, 0, 0, 0, u"Text horizontal position", -1, -1, flNone},
    {u"PX5_TFT_CONTAINER_INTENTION", dfItemID, 0, 0, 0, 0, u"Intension TFT Container Type", -1, -1, flNone},
    {u"PX5_TFT_CONTAINER_IDPROVIDER", dfProviderDef, 2, 0, 0, 0, u"Device TFT Container"},
    {u"PX5_TFT_CONTAINER", dfItemID, 0, 0, 0, 0, u"Device TFT Container", -1, -1, flKeyFuncTFTContainerElem, 0},
    {u"PX5_KEY", dfXMLObject, 0, 0, 0, 0, u"KeyFunction.NoFct", -1, -1, flNone, 0, false, &ClassID_TKey},
    {u"PX5_KEY_FUNCTION", dfItemID, 0, 0, 0, 0, u"Key Function", -1, -1, flNone},
    {u"PX5_KEY_TOGGLEMODE", dfItemID, 0, 0, 0, 0, u"Key Toggle mode", -1, -1, flNone},
    {u"PX5_KEY_FUNCTION_GROUP", dfItemID, 0, 0, 0, 0, u"Key Function Group", -1, -1, flNone},
    {u"PX5_ENCFCTNSET", dfXMLObject, 0, 0, 0, 0, u"CLASS_PX5_ENCFCTNSET", -1, -1, flNone, 0, false,
     &ClassID_TPXXMLObject},
    {u"PX5_DSP_MENU_BIT", dfItemIDBits, 0, 0, 0, 0, u"DSP_MENU_BITFIELD", -1, -1, flNone},
    {u"PX5_SET_LAYER_FCTN", dfItemID, 0, 0, 0, 0, u"Layer Select", -1, -1, flNone},
    {u"PX5_DSP_DEVICE_NR", dfItemID, 0, 0, 0, 0, u"DSP_DEVICE_NR", -1, -1, flDSPDeviceNr, 0},
    {u"PX5_DSP_VAR_NR", dfItemID, 0, 0, 0, 0, u"DSP_DEVICE_NR", -1, -1, flDSPVarNr, 0},
    {u"PX5_DSP_EQ_NR", dfItemID, 0, 0, 0, 0, u"DSP_DEVICE_NR", -1, -1, flDSPEQNr, 0},
    {u"PX5_VCA_FADER_NR", dfItemID, 0, 0, 0, 0, u"VCA Fader Number", -1, -1, flVCAAll, 0},
    {u"PX5_SW_INSERT_NR", dfItemID, 0, 0, 0, 0, u"Switchable Inserts", -1, -1, flNone},
    {u"PX5_FLEXKEY_POS", dfItemID, 0, 0, 0, 0, u"Flexible Key Position", -1, -1, flNone},
    {u"PX5_FLEXKEY_SUBPOS", dfItemID, 0, 0, 0, 0, u"Flexible Key Sub Position", -1, -1, flNone},
    {u"MBS_WORD", dfNative, dtkUInt16, 0, 65535, R(AnyOld2Word)},
    {u"PX5_COMBILOGIC_NR", dfItemID, 0, 0, 0, 0, u"Combined Logic Number", -1, -1, flCombinedLogicNr, 0},
    {u"PX_GLABEL_ID", dfItemID, 0, 0, 0, 0, u"Label ID", -1, -1, flNone},
    {u"PX5_RMTROUTING_LISTADDR", dfItemID, 0, 0, 0, 0, u"Remote Routing List Addr", -1, -1, flNone},
    {u"PX5_DELAY", dfItemID, 0, 0, 0, 0, u"BYTE", -1, -1, flNone},
    {u"PX5_PALETTE", dfItemID, 0, 0, 0, 0, u"Color Palette", -1, -1, flNone},
    {u"PX5_PALETTE2", dfItemID, 0, 0, 0, 0, u"Color Palette", -1, -1, flPaletteFilter, 0},
    {u"PX5_RESFILETYPE", dfItemID, 0, 0, 0, 0, u"RessourceFileType", 131, -1, flNone},
    {u"PX5_RES_PICTURE", dfItemID, 0, 0, 0, 0, u"FileItem", -1, -1, flPNGResource, 0},
    {u"PX5_CATEGORY", dfItemID, 0, 0, 0, 0, u"RessourceFileType", 142, -1, flNone},
    {u"PX5_TFT_VIEW_ASSISTANT", dfItemID, 0, 0, 0, 0, u"TFT View", -1, -1, flAssistantTFTViews, 0},
    {u"PX5_TFT_ASSISTANT_ENC_TYPE", dfItemID, 0, 0, 0, 0, u"TFT Element Type", -1, -1, flAssistantTFTEncControls, 0},
    {u"PX5_TFT_ELEM", dfObjectType, 0, 0, 0, 0, nullptr, -1, -1, flNone, 0, false, &ClassID_TPXObject},
    {u"PX_WIZ_ALL_PARTTYPES", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flNone},
    {u"PX_WIZ_FADER_PARTTYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardFaderPart, 0},
    {u"PX_WIZ_DSP_CONTROLLER_TYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardDSPController, 0},
    {u"PX_WIZ_NB_CONSOLE_TYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardConsoleType, 0},
    {u"PX_WIZ_MULTIIO_1_PARTTYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardMultiIO1},
    {u"PX_WIZ_MULTIIO_2_PARTTYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardMultiIO2},
    {u"PX_WIZ_MULTIIO_3_PARTTYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardMultiIO3},
    {u"PX_WIZ_MULTIIO_4_PARTTYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardMultiIO4},
    {u"PX_WIZ_MULTIIO_5_PARTTYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardMultiIO5},
    {u"PX_WIZ_MULTIIO_6_PARTTYPE", dfItemID, 0, 0, 0, 0, u"Wizard Part Types", -1, -1, flWizardMultiIO6},
    {u"PX_WIZ_FADER_COUNT", dfItemID, 0, 0, 0, 0, u"Wizard Fader Numbers", -1, -1, flWizardFaderNumberFilter, 0},
    {u"PX_WIZ_IMX_CUMODE", dfItemID, 0, 0, 0, 0, u"Wizard IMX CUMode", -1, -1, flNone},
    {u"PX5_CLOCK_LAYOUT", dfItemID, 0, 0, 0, 0, u"Clock Style", -1, -1, flNone},
    {u"PX5_CLOCKDATE_STYLE", dfItemID, 0, 0, 0, 0, u"Clock Date Style", -1, -1, flNone},
    {u"PX5_CLOCKFORMAT", dfItemID, 0, 0, 0, 0, u"Clock Format", -1, -1, flNone},
    {u"PX5_TALLYMODE", dfItemID, 0, 0, 0, 0, u"TallyMode", -1, -1, flNone},
    {u"PX5_MUTEGROUP", dfItemID, 0, 0, 0, 0, u"MUTE_GROUP", -1, -1, flNone},
    {u"PX5_MUTEGROUPBITS", dfItemIDBits, 0, 0, 0, 0, u"MUTE_GROUPBITS", -1, -1, flNone},
    {u"PX5_CBCOPYPASTE1", dfItemIDBits, 0, 0, 0, 0, u"CBCopyPaste1", -1, -1, flNone},
    {u"PX5_CBCOPYPASTE2", dfItemIDBits, 0, 0, 0, 0, u"CBCopyPaste2", -1, -1, flNone},
};
#undef R

const Bo_ns::IItemIDConverter* ConverterOf(int16_t Code) {
    switch (Code) {
    case C1:
        return &Bo_ns::ByteIDConverter();
    case C2:
        return &Bo_ns::WordIDConverter();
    case C4:
        return &Bo_ns::UIntIDConverter();
    default:
        return &OldDataConverter(static_cast<TOldDataRule>(Code));
    }
}

const TObjectIDFilter* FilterOf(TFilterKind Kind) {
    static const Bo_ns::TNoFilter NoFilter;
    static const TFilterActOn ActOn;
    static const TFilterAssistantTFTEncControls AssistantEnc;
    static const TFilterBusNr BusNr;
    static const TFilterBusType BusType;
    static const TFilterBusTypeNoPGM BusTypeNoPGM;
    static const TFilterCentralTFTViewTypes CentralViewTypes;
    static const TFilterCombinedLogicNr CombinedLogicNr;
    static const TFilterContainerTFTViewTypes ContainerViewTypes;
    static const TFilterDSPDelay DSPDelay;
    static const TFilterDSPDeviceNr DSPDeviceNr;
    static const TFilterDSPEQNr DSPEQNr;
    static const TDevicesCloneDraftCapable CloneDraft;
    static const TFaderChsOfDevice FaderChsOfDevice;
    static const TFaderChsOfMixer FaderChsOfMixer;
    static const TFilterFaderTFTViewTypes FaderViewTypes;
    static const TFilterFontTypes FontTypes;
    static const TFilterLVFormat LVFormat;
    static const TLevelDetectFilter LevelDetect;
    static const TLoudnessFilter Loudness;
    static const TFilterPNGResource PNGResource;
    static const TFilterTFTViewGroupBits ViewGroupBits;
    static const TFilterTFTViewGroups ViewGroups;
    static const TFilterTFTViewGroupsPreview ViewGroupsPreview;
    static const TFilterTFTViewStrips ViewStrips;
    static const TFilterVCAAll VCAAll;
    static const TFilterAssistantTFTViews AssistantViews;
    static const TFilterBusFormat BusFormat;
    static const TBusSignalTypesAllowed BusSignalTypes;
    static const TFilterDSPVarNr DSPVarNr;
    static const TDevicesGlobalLabelCapable GlobalLabelCapable;
    static const TDevicesGlobalLabelEmberSrc GlobalLabelEmber;
    static const TDevicesGlobalResMasterCapable ResMaster;
    static const TDevicesTalkMatrixCapable TalkMatrix;
    static const TFilterFaderChDfltTFTViews FaderChDfltViews;
    static const TFaderChsCFCapable FaderChsCF;
    static const TFilterFaderTFTViews FaderViews;
    static const TFilterKeyFuncMasterShowTFTViews KeyFuncMasterShow;
    static const TFilterKeyFuncTFTContainerElem KeyFuncContainerElem;
    static const TFilterPgmBusNr PgmBusNr;
    static const TFilterSubscriberOwner SubscriberOwner;
    static const TFilterTFTControlTypes ControlTypes;
    static const TFilterTFTElemType ElemType2{2};
    static const TFilterTFTElemType ElemType24{24};
    static const TFilterTFTElemType ElemType2And28{2, 28};
    static const TFilterTFTPreviews Previews;
    switch (Kind) {
    case flNone:
        return &NoFilter;
    case flAMXGroupFilter:
        return &AMXGroupFilter();
    case flActOn:
        return &ActOn;
    case flAssistantTFTEncControls:
        return &AssistantEnc;
    case flAssistantTFTViews:
        return &AssistantViews;
    case flBusFormat:
        return &BusFormat;
    case flBusNr:
        return &BusNr;
    case flBusSignalTypesAllowed:
        return &BusSignalTypes;
    case flBusType:
        return &BusType;
    case flBusTypeNoPGM:
        return &BusTypeNoPGM;
    case flCentralTFTViewTypes:
        return &CentralViewTypes;
    case flColorCodeFilter:
        return &ColorCodeFilter();
    case flCombinedLogicNr:
        return &CombinedLogicNr;
    case flContainerTFTViewTypes:
        return &ContainerViewTypes;
    case flContainerViewsCentral:
        return &ContainerTFTViewsCentral();
    case flContainerViewsFaderModules:
        return &ContainerTFTViewsFaderModules();
    case flContainerViewsFaders:
        return &ContainerTFTViewsFaders();
    case flContainerViewsPlain:
        return &ContainerTFTViewsPlain();
    case flDSPDelay:
        return &DSPDelay;
    case flDSPDeviceNr:
        return &DSPDeviceNr;
    case flDSPEQNr:
        return &DSPEQNr;
    case flDSPMenuAux:
        return &DSPMenuAuxFilter();
    case flDSPMenuFader:
        return &DSPMenuFaderFilter();
    case flDSPMenuFaderPanel:
        return &DSPMenuFaderPanelFilter();
    case flDSPVarNr:
        return &DSPVarNr;
    case flDeviceObjFilter:
        return &DeviceObjFilter();
    case flDevicesCloneDraftCapable:
        return &CloneDraft;
    case flDevicesGlobalLabelCapable:
        return &GlobalLabelCapable;
    case flDevicesGlobalLabelEmberSrc:
        return &GlobalLabelEmber;
    case flDevicesGlobalResMasterCapable:
        return &ResMaster;
    case flDevicesTalkMatrixCapable:
        return &TalkMatrix;
    case flFaderChDfltTFTViews:
        return &FaderChDfltViews;
    case flFaderChsCFCapable:
        return &FaderChsCF;
    case flFaderChsOfDevice:
        return &FaderChsOfDevice;
    case flFaderChsOfMixer:
        return &FaderChsOfMixer;
    case flFaderSelect:
        return &FaderSelectFilter();
    case flFaderTFTViewTypes:
        return &FaderViewTypes;
    case flFaderTFTViews:
        return &FaderViews;
    case flFontTypes:
        return &FontTypes;
    case flKeyFuncMasterShowTFTViews:
        return &KeyFuncMasterShow;
    case flKeyFuncTFTContainerElem:
        return &KeyFuncContainerElem;
    case flLVFormat:
        return &LVFormat;
    case flLevelDetectFilter:
        return &LevelDetect;
    case flLoudnessFilter:
        return &Loudness;
    case flMasterDfltTFTViews:
        return &MasterDfltTFTViewsFilter();
    case flMasterTFTViews:
        return &MasterTFTViewsFilter();
    case flMixerObjFilter:
        return &MixerObjFilter();
    case flMixerSelect:
        return &MixerSelectFilter();
    case flPNGResource:
        return &PNGResource;
    case flPaletteFilter:
        return &PaletteFilter();
    case flPgmBusNr:
        return &PgmBusNr;
    case flSubscriberOwner:
        return &SubscriberOwner;
    case flTFTControlTypes:
        return &ControlTypes;
    case flTFTElemType2:
        return &ElemType2;
    case flTFTElemType24:
        return &ElemType24;
    case flTFTElemType2And28:
        return &ElemType2And28;
    case flTFTPreviews:
        return &Previews;
    case flTFTViewGroupBits:
        return &ViewGroupBits;
    case flTFTViewGroups:
        return &ViewGroups;
    case flTFTViewGroupsPreview:
        return &ViewGroupsPreview;
    case flTFTViewStrips:
        return &ViewStrips;
    case flUnitPFaderSelect:
        return &UnitPFaderSelectFilter();
    case flVCAAll:
        return &VCAAll;
    case flWizardConsoleType:
        return &WizardConsoleTypeFilter();
    case flWizardDSPController:
        return &WizardDSPControllerFilter();
    case flWizardFaderNumberFilter:
        return &WizardFaderNumberFilter();
    case flWizardFaderPart:
        return &WizardFaderPartFilter();
    case flWizardMultiIO1:
        return &WizardMultiIOFilter(1);
    case flWizardMultiIO2:
        return &WizardMultiIOFilter(2);
    case flWizardMultiIO3:
        return &WizardMultiIOFilter(3);
    case flWizardMultiIO4:
        return &WizardMultiIOFilter(4);
    case flWizardMultiIO5:
        return &WizardMultiIOFilter(5);
    case flWizardMultiIO6:
        return &WizardMultiIOFilter(6);
    }
    return &NoFilter;
}

// Font choices are offered by size.
const Bo_ns::IObjectIDSort* FontSort() {
    static const TObjectIDSortFont Sort;
    return &Sort;
}

std::atomic<Bo_ns::TItemIDProviderParamBuilder> TFTContainerParams{nullptr};

void BuildTFTContainerProviderParams(Bo_ns::IBlockObject* Owner, Bo_ns::IVAQPropertyManager* Source,
                                     Bo_ns::TVAQClassInfo* ClassInfo) {
    if (Bo_ns::TItemIDProviderParamBuilder Builder = TFTContainerParams.load(std::memory_order_acquire))
        Builder(Owner, Source, ClassInfo);
}

const Bo_ns::TObjectIDSchema* SchemeOf(const TTypeRow& Row) {
    const Bo_ns::TObjectIDSchema* Schema = FindNamedIDScheme(Row.Scheme, Row.SchemeNo, Row.SchemeMax);
    if (Schema == nullptr)
        throw Platform::Exception(
            Platform::Format(u"The data type %s names the unknown id scheme %s", Row.Name, Row.Scheme));
    return Schema;
}

Bo_ns::TBaseVAQDataTypeDef* MakeDefinition(const TTypeRow& Row) {
    switch (Row.Form) {
    case dfNative:
        return new Bo_ns::TVAQNativeTypeDef(Row.Kind, static_cast<int32_t>(static_cast<uint32_t>(Row.Low)),
                                            static_cast<int32_t>(static_cast<uint32_t>(Row.High)),
                                            ConverterOf(Row.Converter));
    case dfVarString:
        // Null is the default character filter of string values (every character valid).
        return new Bo_ns::TVAQVarStringDef(static_cast<int32_t>(Row.Low), static_cast<int32_t>(Row.High), nullptr);
    case dfStreamName:
        return new TVAQStreamNameIDDef(static_cast<uint16_t>(Row.Low), static_cast<uint16_t>(Row.High), nullptr);
    case dfItemID:
        return new Bo_ns::TVAQItemIDDef(SchemeOf(Row), FilterOf(Row.Filter), Row.Flags,
                                        Row.FontSort ? FontSort() : nullptr);
    case dfItemIDBits:
        return new Bo_ns::TVAQItemIDBitsDef(SchemeOf(Row), FilterOf(Row.Filter), 0, Row.Flags);
    case dfLogicID:
        return new TVAQLogicIDDef(static_cast<uint32_t>(Row.Low));
    case dfLogicProvider:
        return new TVAQLogicProviderIDDef(static_cast<uint32_t>(Row.Low), static_cast<uint8_t>(Row.Kind),
                                          static_cast<uint16_t>(Row.High), static_cast<uint8_t>(Row.Converter));
    case dfAudioID:
        return new TVAQAudioIDDef();
    case dfPotProvider:
        return new TVAQPotProviderIDDef(static_cast<uint32_t>(Row.Low), static_cast<uint32_t>(Row.High));
    case dfPotID:
        return new TVAQPotIDDef(static_cast<uint32_t>(Row.Low), ConverterOf(Row.Converter));
    case dfClass:
        return new Bo_ns::TBaseVAQDataTypeDef(Row.ClassID, Row.Kind);
    case dfXMLObject:
        return new TVAQXMLObjectDef(Row.ClassID, Row.Scheme);
    case dfObjectType:
        return new Bo_ns::TVAQObjectTypeDef(Row.ClassID);
    case dfProviderDef:
        return new Bo_ns::TItemIDProviderDef(Row.Kind, SchemeOf(Row), &BuildTFTContainerProviderParams);
    }
    throw Platform::Exception(Platform::Format(u"The data type %s has no form", Row.Name));
}

} // namespace

void RegisterNamedDataTypes(Bo_ns::TVAQClassBroker& Broker) {
    // The first name stands for the whole table: when it is there, the table has been entered.
    if (Broker.GetDataTypes().count(UnicodeString(TypeRows[0].Name)) != 0)
        return;
    for (const TTypeRow& Row : TypeRows)
        Broker.RegisterDataType(Row.Name, MakeDefinition(Row));
    // The file databases draw their provider numbers in their own scheme.
    if (Filedb::GetFileDBSchema() == nullptr)
        Filedb::SetFileDBSchema(GetFileDBIDScheme());
    // The wizard part filters and the view-list resetter go with the value filters; the clients
    // are added only when the hardware database is there.
    SetFurtherFilterClients(WizardFilterClients());
    ConnectFiltersToHWDB();
}

void RegisterNamedDataTypes() {
    RegisterNamedDataTypes(*Bo_ns::GetClassBroker());
}

size_t GetNamedDataTypeCount() noexcept {
    return std::size(TypeRows);
}

std::u16string_view GetNamedDataTypeName(size_t Index) noexcept {
    return Index < std::size(TypeRows) ? std::u16string_view(TypeRows[Index].Name) : std::u16string_view();
}

void SetTFTContainerProviderParamBuilder(Bo_ns::TItemIDProviderParamBuilder Builder) noexcept {
    TFTContainerParams.store(Builder, std::memory_order_release);
}

Bo_ns::TItemIDProviderParamBuilder GetTFTContainerProviderParamBuilder() noexcept {
    return TFTContainerParams.load(std::memory_order_acquire);
}

} // namespace Pxd_ns
