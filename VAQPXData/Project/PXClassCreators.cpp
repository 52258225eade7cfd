// The creators of the project classes and their registration with the class broker.
#include "VAQPXData/Project/PXClassCreators.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQDSPData/DSPPluginID.h"
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Audio/CombinedLogic.h"
#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Audio/DSPFrame.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Audio/Downmix.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/FaderCh.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Audio/FixedProc.h"
#include "VAQPXData/Audio/FixedProcFct.h"
#include "VAQPXData/Audio/InputPool.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Audio/SnapshotPosition.h"
#include "VAQPXData/Audio/SnapshotType.h"
#include "VAQPXData/Audio/SwitchInsert.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Devices/AES67StreamConfig.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/CloneDevice.h"
#include "VAQPXData/Devices/ConsoleNet.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/Devices/DeviceUser.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Devices/ThirdPartyDevice.h"
#include "VAQPXData/Devices/ThirdPartyUnit.h"
#include "VAQPXData/Devices/WebConfig.h"
#include "VAQPXData/Devices/WebUnitConfig.h"
#include "VAQPXData/Global/AuthGroup.h"
#include "VAQPXData/Global/Category.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Global/FontInfo.h"
#include "VAQPXData/Global/GlobalLabel.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Global/GlobalPot.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Global/InterfaceRules.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Global/PXFileRessourceInfo.h"
#include "VAQPXData/Global/TalkbackSystem.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOConfig.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/IO/UnitPanelParts.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/ProjectContainers.h"
#include "VAQPXData/Ids/StreamNameID.h"
#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/LevelDetect.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/LogicDelay.h"
#include "VAQPXData/Logic/LogicFct.h"
#include "VAQPXData/Logic/LogicMonitorSet.h"
#include "VAQPXData/Logic/MuteLogic.h"
#include "VAQPXData/Logic/PotControl.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Mixer/AutomixGroup.h"
#include "VAQPXData/Mixer/MixerTimer.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/NamedDataTypes.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXUnitServices.h"
#include "VAQPXData/Project/ProjectData.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

using enum TPXCreatorForm;

// A project object made by its class id reports that id, also when the broker handed it an empty
// class info; an ID text among the class info's parameters is still taken.
IVAQClass* CreatePXObject(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    IVAQClass* Made = TPXObject::Create(Parent, ClassInfo);
    if (ClassInfo != nullptr && IsSameClassID(*ClassInfo->GetClassID(), EmptyClassID)) {
        Made->SetClassID(&ClassID_TPXObject);
        ClassInfo = Made->GetClassInfo();
    }
    return Made;
}

constexpr std::array<TPXCreatorRow, 132> Rows{{
    {"TPXObject", "Pxd_ns::TPXObject", A, "", &CreatePXObject},
    {"TPXProject", "Pxd_ns::TPXProject", A, "2, null", &TPXProject::Create},
    {"TAudioID", "Pxd_ns::TAudioID", B, "", &TAudioID::Create, &PrepareAudioIDParams},
    {"TLogicID", "Pxd_ns::TLogicID", B, "", &TLogicID::Create, &PrepareLogicIDParams},
    {"TPotID", "Pxd_ns::TPotID", B, "", &TPotID::Create, &PreparePotIDParams},
    {"TLogicProviderID", "Pxd_ns::TLogicProviderID", B, "", &TLogicProviderID::Create, &PrepareLogicProviderIDParams},
    {"TPotProviderID", "Pxd_ns::TPotProviderID", B, "", nullptr, &PreparePotProviderIDParams},
    {"TLogic", "Pxd_ns::TLogic", A, "", &TLogic::Create},
    {"TAudio", "Pxd_ns::TAudio", A, "", &TAudio::Create},
    {"TTFTScheme", "Pxd_ns::TTFTScheme", A, "", nullptr},
    {"TDSPFrame", "Pxd_ns::TDSPFrame", A, "", &TDSPFrame::Create},
    {"TPXDataHWInfo", "Pxd_ns::TPXDataHWInfo", A, "", &TPXDataHWInfo::Create},
    {"TGlobalData", "Pxd_ns::TGlobalData", A, "", &TGlobalData::Create},
    {"TTalkbackSystem", "Pxd_ns::TTalkbackSystem", A, "", &TTalkbackSystem::Create},
    {"TPXIDProvider", "Pxd_ns::TPXIDProvider", A, "", &TPXIDProvider::Create},
    {"TIOUnit", "Pxd_ns::TIOUnit", A, "", &TIOUnit::Create},
    {"TInputPool", "Pxd_ns::TInputPool", A, "", &TInputPool::Create},
    {"TClockLogic", "Pxd_ns::TClockLogic", A, "", &TClockLogic::Create},
    {"TMuteLogic", "Pxd_ns::TMuteLogic", A, "", &TMuteLogic::Create},
    {"TLogicFct", "Pxd_ns::TLogicFct", A, "", &TLogicFct::Create},
    {"TLevelDetect", "Pxd_ns::TLevelDetect", A, "", &TLevelDetect::Create},
    {"TLogicDelay", "Pxd_ns::TLogicDelay", A, "", &TLogicDelay::Create},
    {"TScript", "Pxd_ns::TScript", A, "", nullptr},
    {"TScriptLUA", "Pxd_ns::TScriptLUA", A, "", &TScriptLUA::Create},
    {"TLUAScriptTrigger", "Pxd_ns::TLUAScriptTrigger", A, "", nullptr},
    {"TSelectorLogic", "Pxd_ns::TSelectorLogic", A, "", nullptr},
    {"TSelSource", "Pxd_ns::TSelSource", A, "", nullptr},
    {"TSelSourceList", "Pxd_ns::TSelSourceList", A, "", nullptr},
    {"TOFCondition", "Pxd_ns::TOFCondition", A, "", nullptr},
    {"TOutputFct", "Pxd_ns::TOutputFct", A, "", nullptr},
    {"TSwitchInsert", "Pxd_ns::TSwitchInsert", A, "", &TSwitchInsert::Create},
    {"TFixedProc", "Pxd_ns::TFixedProc", A, "", &TFixedProc::Create},
    {"TFixedProcFct", "Pxd_ns::TFixedProcFct", A, "", &TFixedProcFct::Create},
    {"TSelector", "Pxd_ns::TSelector", A, "", nullptr},
    {"TTFTView", "Pxd_ns::TTFTView", A, "", nullptr},
    {"TTFTControl", "Pxd_ns::TTFTControl", A, "", nullptr},
    {"TTFTContainerType", "Pxd_ns::TTFTContainerType", A, "", nullptr},
    {"TKey", "Pxd_ns::TKey", A, "", nullptr},
    {"TFaderCh", "Pxd_ns::TFaderCh", A, "", &TFaderCh::Create},
    {"TTalkbackMember", "Pxd_ns::TTalkbackMember", A, "", nullptr},
    {"TPot", "Pxd_ns::TPot", A, "", nullptr},
    {"TSoftPot", "Pxd_ns::TSoftPot", A, "", nullptr},
    {"TExtPotInfo", "Pxd_ns::TExtPotInfo", A, "", nullptr},
    {"TBaseDevice", "Pxd_ns::TBaseDevice", A, "", &TBaseDevice::Create},
    {"TNetDevice", "Pxd_ns::TNetDevice", A, "", &TNetDevice::Create},
    {"TUnsupportedDevice", "Pxd_ns::TUnsupportedDevice", A, "", &TUnsupportedDevice::Create},
    {"TCloneDevice", "Pxd_ns::TCloneDevice", A, "", &TCloneDevice::Create},
    {"TThirdPartyDevice", "Pxd_ns::TThirdPartyDevice", A, "", &TThirdPartyDevice::Create},
    {"TThirdPartyUnit", "Pxd_ns::TThirdPartyUnit", A, "", &TThirdPartyUnit::Create},
    {"TPGMRoutingRule", "Pxd_ns::TPGMRoutingRule", A, "", nullptr},
    {"TVirtualMixer", "Pxd_ns::TVirtualMixer", A, "", nullptr},
    {"TVirtualKeysCarrier", "Pxd_ns::TVirtualKeysCarrier", A, "", nullptr},
    {"TDeviceUser", "Pxd_ns::TDeviceUser", A, "", &TDeviceUser::Create},
    {"TAuthGroup", "Pxd_ns::TAuthGroup", A, "", &TAuthGroup::Create},
    {"TMixerTimer", "Pxd_ns::TMixerTimer", A, "", &TMixerTimer::Create},
    {"TPXLogicMonitorSet", "Pxd_ns::TPXLogicMonitorSet", A, "", &TPXLogicMonitorSet::Create},
    {"TIOChannel", "Pxd_ns::TIOChannel", A, "", &TIOChannel::Create},
    {"TInputLogic", "Pxd_ns::TInputLogic", A, "", &TInputLogic::Create},
    {"TOutputLogic", "Pxd_ns::TOutputLogic", A, "", &TOutputLogic::Create},
    {"TSumBus", "Pxd_ns::TSumBus", A, "", nullptr},
    {"TFader", "Pxd_ns::TFader", A, "", &TFader::Create},
    {"TCleanFeedBus", "Pxd_ns::TCleanFeedBus", A, "", nullptr},
    {"TOutputRouting", "Pxd_ns::TOutputRouting", A, "", nullptr},
    {"TSuperOutputFct", "Pxd_ns::TSuperOutputFct", A, "", nullptr},
    {"THistoryItem", "Pxd_ns::THistoryItem", A, "", &THistoryItem::Create},
    {"TGlobalLogic", "Pxd_ns::TGlobalLogic", A, "", &TGlobalLogic::Create},
    {"TGlobalLogicBase", "Pxd_ns::TGlobalLogicBase", A, "", &TGlobalLogicBase::Create},
    {"TSnapshotLogic", "Pxd_ns::TSnapshotLogic", A, "", nullptr},
    {"TMixerSnapshotChannel", "Pxd_ns::TMixerSnapshotChannel", A, "", nullptr},
    {"TMixerSnapshot", "Pxd_ns::TMixerSnapshot", A, "", nullptr},
    {"TLayer", "Pxd_ns::TLayer", A, "", &TLayer::Create},
    {"TDisplay", "Pxd_ns::TDisplay", A, "", &TDisplay::Create},
    {"TDisplayLine", "Pxd_ns::TDisplayLine", A, "", nullptr},
    {"TGlobalResource", "Pxd_ns::TGlobalResource", A, "", &TGlobalResource::Create},
    {"TSubscriber", "Pxd_ns::TSubscriber", A, "", &TSubscriber::Create},
    {"TSnapshotType", "Pxd_ns::TSnapshotType", A, "", &TSnapshotType::Create},
    {"TGlobalPot", "Pxd_ns::TGlobalPot", A, "", &TGlobalPot::Create},
    {"TIOUnitPortConnect", "Pxd_ns::TIOUnitPortConnect", A, "", &TIOUnitPortConnect::Create},
    {"TDSP", "Pxd_ns::TDSP", A, "", &TDSP::Create},
    {"TFaderEncoder", "Pxd_ns::TFaderEncoder", A, "", &TFaderEncoder::Create},
    {"TKeyCarrier", "Pxd_ns::TKeyCarrier", A, "", &TKeyCarrierUnit::Create},
    {"TIOUnitRoutingAddr", "Pxd_ns::TIOUnitRoutingAddr", A, "", &TIOUnitRoutingAddr::Create},
    {"TIOUnitRouting", "Pxd_ns::TIOUnitRouting", A, "", &TIOUnitRouting::Create},
    {"TFittingProcessor", "Pxd_ns::TFittingProcessor", A, "", &TFittingProcessor::Create},
    {"TDSPProcessBlock", "Pxd_ns::TDSPProcessBlock", A, "", &TDSPProcessBlock::Create},
    {"TSnapshotPosition", "Pxd_ns::TSnapshotPosition", A, "", &TSnapshotPosition::Create},
    {"TCombinedLogic", "Pxd_ns::TCombinedLogic", A, "", &TCombinedLogic::Create},
    {"TAudioIDProvider", "Pxd_ns::TAudioIDProvider", A, "", &TAudioIDProvider::Create},
    {"TSOFSource", "Pxd_ns::TSOFSource", A, "", nullptr},
    {"TSOFSources", "Pxd_ns::TSOFSources", A, "0, \"SOURCE\", 2", nullptr},
    {"TSOFInputs", "Pxd_ns::TSOFInputs", A, "0, \"INPUT\", 2", nullptr},
    {"TGlobalPotBase", "Pxd_ns::TGlobalPotBase", A, "", &TGlobalPotBase::Create},
    {"TDSPPlugin", "Pxd_ns::TDSPPlugin", A, "", &TDSPPlugin::Create},
    {"TDSPPluginChannelDefault", "Pxd_ns::TDSPPluginChannelDefault", A, "", &TDSPPluginChannelDefault::Create},
    {"TDSPPluginID", "Vaqdspinfo_ns::TDSPPluginID", A, "", &Vaqdspinfo_ns::TDSPPluginID::Create},
    {"TBUnitItemIdent", "Pxd_ns::TBUnitItemIdent", A, "", &TBUnitItemIdent::Create},
    {"TPotControl", "Pxd_ns::TPotControl", A, "", &TPotControl::Create},
    {"TConsoleNet", "Pxd_ns::TConsoleNet", A, "", &TConsoleNet::Create},
    {"TDeviceLink", "Pxd_ns::TDeviceLink", A, "", &TDeviceLink::Create},
    {"TPXObjectVec", "Pxd_ns::TPXObjectVec", B, "", &TPXObjectVec::Create},
    {"TIOConfig", "Pxd_ns::TIOConfig", A, "", &TIOConfig::Create},
    {"TPXObjRedir", "Pxd_ns::TPXObjRedir", B, "", nullptr},
    {"TDSPPluginIDs", "Pxd_ns::TDSPPluginIDs", B, "", &Vaqdspinfo_ns::TDSPPluginIDs::Create},
    {"TDownmix", "Pxd_ns::TDownmix", A, "", &TDownmix::Create},
    {"TItemID", "Bo_ns::TItemID", B, "", &TItemID::Create, &PrepareItemIDParams},
    {"TItemIDBits", "Bo_ns::TItemIDBits", B, "", &TItemIDBits::Create, &PrepareItemIDParams},
    {"TColorCode", "Pxd_ns::TColorCode", A, "", &TColorCode::Create},
    {"TColorRef", "Pxd_ns::TColorRef", B, "", &TColorRef::Create, &PrepareValueIndexParams},
    {"TPXXMLObject", "Pxd_ns::TPXXMLObject", B, "", &TPXXMLObject::Create, &PrepareValueIndexParams},
    {"TStreamNameID", "Pxd_ns::TStreamNameID", B, "", &TStreamNameID::Create, &PrepareStreamNameIDParams},
    {"TLocationName", "Pxd_ns::TLocationName", A, "", &TLocationName::Create},
    {"TFontInfo", "Pxd_ns::TFontInfo", A, "", &TFontInfo::Create},
    {"TColorPalette", "Pxd_ns::TColorPalette", A, "", &TColorPalette::Create},
    {"TColorPalettes", "Pxd_ns::TColorPalettes", A, "0, \"\", 0x10", &TColorPalettes::Create},
    {"TAutomixGroup", "Pxd_ns::TAutomixGroup", A, "", &TAutomixGroup::Create},
    {"TGlobalLabel", "Pxd_ns::TGlobalLabel", A, "", &TGlobalLabel::Create},
    {"TGlobalLabelBase", "Pxd_ns::TGlobalLabelBase", A, "", &TGlobalLabelBase::Create},
    {"TPXFileSet", "Pxd_ns::TPXFileSet", A, "", &TPXFileSet::Create},
    {"TPXFileManager", "Pxd_ns::TPXFileManager", A, "", &TPXFileManager::Create},
    {"TPXFileRessourceInfo", "Pxd_ns::TPXFileRessourceInfo", A, "", &TPXFileRessourceInfo::Create},
    {"TPXFileRessourceStream", "Pxd_ns::TPXFileRessourceStream", A, "", &TPXFileRessourceStream::Create},
    {"TCategory", "Pxd_ns::TCategory", A, "", &TCategory::Create},
    {"TControlLink", "Pxd_ns::TControlLink", A, "", &TControlLink::Create},
    {"TControlLinkCondition", "Pxd_ns::TControlLinkCondition", A, "", &TControlLinkCondition::Create},
    {"TAES67StreamConfig", "Pxd_ns::TAES67StreamConfig", A, "", &TAES67StreamConfig::Create},
    {"TWebConfig", "Pxd_ns::TWebConfig", A, "", &TWebConfig::Create},
    {"TWebUnitConfig", "Pxd_ns::TWebUnitConfig", A, "", &TWebUnitConfig::Create},
    {"TWebConsoleConfig", "Pxd_ns::TWebConsoleConfig", A, "", &TWebConsoleConfig::Create},
    {"TKeyCarrierAssistantPage", "Pxd_ns::TKeyCarrierAssistantPage", A, "", nullptr},
    {"TKeyCarrierAssistant", "Pxd_ns::TKeyCarrierAssistant", A, "", nullptr},
    {"TTFTFlexKeyPosInfo", "Pxd_ns::TTFTFlexKeyPosInfo", A, "", nullptr},
    {"TOverrideValue", "Pxd_ns::TOverrideValue", A, "", &TOverrideValue::Create},
}};

std::mutex RegistrationMutex;
int RegistrationCount = 0;
// The class ids this registration entered, so that it removes those only.
std::vector<TVAQClassID> Entered;
// A further row after the table, for the tests of a start that fails.
std::optional<std::pair<TPXCreatorRow, TVAQClassID>> ExtraRow;

// The process-wide empty ids, made by the start and released by the stop.
constexpr uint32_t EmptyLogicIDOptions[4] = {1, 7, 3, 9};
constexpr uint32_t EmptyAudioIDFlags = 2;
std::atomic<TLogicID*> EmptyLogicIDs[4] = {};
std::atomic<TAudioID*> EmptyAudioID{nullptr};
std::atomic<TPotID*> EmptyPotID{nullptr};

void EnterRow(TVAQClassBroker& Broker, const TPXCreatorRow& Row, const TVAQClassID& ID) {
    // A class another part of the program registered before is left as it is; a row whose id this
    // start entered already is a second class of the same id, which the broker refuses.
    bool EnteredHere = false;
    for (const TVAQClassID& Done : Entered)
        EnteredHere = EnteredHere || Done.Data1 == ID.Data1;
    if (!EnteredHere && Broker.IsRegistered(&ID))
        return;
    Broker.Register(&ID, Row.Create, Row.QualifiedName, Row.Prepare);
    Entered.push_back(ID);
}

void MakeEmptyIDs() {
    for (size_t Index = 0; Index < std::size(EmptyLogicIDs); ++Index)
        EmptyLogicIDs[Index].store(new TLogicID(nullptr, nullptr, UnicodeString(), EmptyLogicIDOptions[Index]));
    EmptyAudioID.store(new TAudioID(nullptr, nullptr, UnicodeString(), EmptyAudioIDFlags));
    EmptyPotID.store(new TPotID(nullptr, static_cast<TValueRegister*>(nullptr)));
}

void ReleaseEmptyIDs() {
    delete EmptyPotID.exchange(nullptr);
    delete EmptyAudioID.exchange(nullptr);
    for (std::atomic<TLogicID*>& ID : EmptyLogicIDs)
        delete ID.exchange(nullptr);
}

// Takes out what this registration entered and releases the types, newest first.
void RemoveEntered() {
    TVAQClassBroker& Broker = *GetClassBroker();
    for (auto It = Entered.rbegin(); It != Entered.rend(); ++It)
        Broker.Unregister(&*It);
    Entered.clear();
    SetTFTContainerProviderParamBuilder(nullptr);
    DeinitPXSharedTypes();
    DeinitPropertyInfo();
    DisconnectFiltersFromHWDB();
}

} // namespace

std::span<const TPXCreatorRow> GetPXCreatorTable() {
    return Rows;
}

void RegisterPXClasses() {
    std::lock_guard Lock(RegistrationMutex);
    if (RegistrationCount++ > 0)
        return;
    try {
        InitPropertyInfo();
        InitPXSharedTypes();
        // The constants table exists before any project.
        StartConstantsTable();
        // A second call finds the types entered and changes nothing.
        RegisterNamedDataTypes();
        SetTFTContainerProviderParamBuilder(&PrepareTFTContainerProviderParams);
        TVAQClassBroker& Broker = *GetClassBroker();
        // The data layer's element classes of the extra data's lists, also where the data layer was not started.
        RegisterHexUintIDsClass(Broker);
        RegisterResultInfoClass(Broker);
        const std::span<const TPXClassEntry> IDs = GetPXClassTable();
        for (size_t Index = 0; Index < Rows.size() && Index < IDs.size(); ++Index)
            if (Rows[Index].Create != nullptr)
                EnterRow(Broker, Rows[Index], IDs[Index].ID);
        if (ExtraRow)
            EnterRow(Broker, ExtraRow->first, ExtraRow->second);
        MakeEmptyIDs();
        RegisterInterfaceRules();
        ConnectUnitServices();
    } catch (...) {
        // A start that fails leaves nothing behind, so that a later start begins afresh.
        ReleaseEmptyIDs();
        StopConstantsTable();
        RemoveEntered();
        --RegistrationCount;
        throw;
    }
}

void UnregisterPXClasses() {
    std::lock_guard Lock(RegistrationMutex);
    if (RegistrationCount == 0 || --RegistrationCount > 0)
        return;
    DisconnectUnitServices();
    ReleaseEmptyIDs();
    StopConstantsTable();
    RemoveEntered();
    // The DSP plug-in functions' table goes with the classes; the taggable classes are a constant set
    // with nothing to release.
    Dspfunctions_ns::TDSPFunctionsInfo::Clear();
}

void PXClassesRegistration(bool Add) {
    if (Add)
        RegisterPXClasses();
    else
        UnregisterPXClasses();
}

bool ArePXClassesRegistered() {
    std::lock_guard Lock(RegistrationMutex);
    return RegistrationCount > 0;
}

TLogicID* GetEmptyLogicID(size_t Index) noexcept {
    return Index < std::size(EmptyLogicIDs) ? EmptyLogicIDs[Index].load() : nullptr;
}

TAudioID* GetEmptyAudioID() noexcept {
    return EmptyAudioID.load();
}

TPotID* GetEmptyPotID() noexcept {
    return EmptyPotID.load();
}

void SetExtraPXCreatorRowForTesting(const TPXCreatorRow* Row, const TVAQClassID* ID) {
    std::lock_guard Lock(RegistrationMutex);
    if (Row != nullptr && ID != nullptr)
        ExtraRow.emplace(*Row, *ID);
    else
        ExtraRow.reset();
}

} // namespace Pxd_ns
