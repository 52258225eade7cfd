// TNetDevice: the console's stream with its version corrections, the defaults of a new console, its tree and its
// DSP-module queries.
#include "VAQPXData/Devices/NetDevice.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/DSPFrame.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Units whose fader number lies at or above this have no physical fader to give back.
constexpr uint8_t NetDevFirstNoFader = 252;

TBaseDevice* NetDevOf(void* Object) {
    return static_cast<TBaseDevice*>(static_cast<TPXObject*>(Object));
}

IVAQPropertyManager* NetDevPropsOf(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
}

// A new element of a list whose element class may not be registered yet: null (with one debug line) then.
IBlockObject* NetDevAddElement(IBOBaseVector* List) {
    try {
        return List->Add(InvalidIndex);
    } catch (const std::exception& Error) {
        Vaqinfo_ns::InfoFormatter().Print(0x2006, u"TNetDevice: no element made: %s",
                                          UnicodeString::FromUtf8(Error.what()));
        return nullptr;
    }
}

} // namespace

TNetDevice::TNetDevice(IBlockObject* Parent) : TBaseDevice(Parent) {
    SetClassInfo(FindPXClassID("TNetDevice"));
    SetElemName(u"NetDevice");
    FTreeState = 1;
    // No hardware fitter carries the name "HWFtr_<label>": the fitter reference stays empty.
}

IVAQClass* TNetDevice::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TNetDevice(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

// ---- stream

int16_t TNetDevice::DoIOObject(TBlockFilter* Filter) {
    const int32_t State = Filter->GetState();
    const bool Reading = State == bfsReading;
    if (State == bfsInitValues)
        DelUnits();
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, u"Values", 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr)
        StreamValues(Values, Reading);
    FinishIOJob(Values);
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError)
        StreamChildren(Filter, Reading);
    if (Reading)
        RegisterAfterLoad(Filter);
    return Filter->GetResult();
}

void TNetDevice::StreamValues(TBlockFilter* Filter, bool Reading) {
    if (TBaseDevice::DoIOObject(Filter) >= bfrFirstError)
        return;
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    auto Property = [this, PropertyIO](const char16_t* Name) {
        TVAQPropertyRef Ref = FindProperty(Name, false);
        if (Ref.IsValid() && PropertyIO != nullptr)
            PropertyIO->DoIOProperty(Ref.Get());
    };
    Filter->DoIO(u"ForceLoadCounter", FLoadCounter);
    Filter->DoIO(u"LoadSetupOptions.Value", FLoadOptions);
    const uint8_t WizMode = static_cast<uint8_t>(FWizardOptions);
    if (!Reading && WizMode != 0)
        SetWizType(1);
    Filter->DoIO(u"Options.Value", FOptions);
    if ((Filter->GetFlags() & 0x200) != 0) {
        if (WizMode == 1 || WizMode == 3) {
            const uint8_t Version = static_cast<uint8_t>((FWizardOptions >> 16) + 1);
            SetWizardsConfigVersion(Version);
            Vaqinfo_ns::InfoFormatter().DisplayMessage(
                0,
                Platform::Format(WizMode == 1 ? u"Save Configfile as the new NA2 Config (Version: %d)"
                                              : u"Save Configfile as the new NB2 Config (Version: %d)",
                                 static_cast<int32_t>(Version)),
                u"O");
        } else {
            Vaqinfo_ns::InfoFormatter().DisplayMessage(0, u"No valid WizardMode!", u"O");
        }
    }
    // A device of the old wizard: reading goes on, the load report names it.
    if (Reading && (FOptions & 0x07) != 0)
        Filter->AddMessage(bfrUnsupportedObject, LegacyWizardText);
    Filter->DoIO(u"PrepWithFaderLogicID", *FLogicIDs[0], nullptr);
    uint32_t LogicCtrlType = Reading ? 0 : GetControllerType();
    Filter->DoIO(u"LogicCtrlType", LogicCtrlType);
    Property(u"SerialProtoType");
    Filter->DoIO(u"ESAM2OffLogicID", *FLogicIDs[1], nullptr);
    Filter->DoIO(u"MasterALogicID", *FLogicIDs[2], nullptr);
    Filter->DoIO(u"MasterBLogicID", *FLogicIDs[3], nullptr);
    Filter->DoIO(u"WizardOptions.Value", FWizardOptions);
    Property(u"LevelDigt");
    Property(u"LevelAnlg");
    Property(u"LevelR128");
    Filter->DoIO(u"Options2", FOptions2);
    Property(u"LogoID");
}

void TNetDevice::StreamChildren(TBlockFilter* Filter, bool Reading) {
    // A member that was not made (its class is not registered) is neither written nor read.
    auto Child = [Filter](const char16_t* Name, IBlockObject* Object, int32_t ID) {
        if (Object == nullptr || Filter->GetResult() >= bfrFirstError)
            return;
        IBlockObject* Given = Object;
        Filter->DoIONamedBO(Name, Given, ID);
    };
    Child(u"&Frame", FDSPFrame, 0);
    Child(u"&GetLogic()", FLogic, 0);
    Child(u"&GetAudio()", FAudio, 0);
    Child(u"&VirtualMixers", &FVirtualMixers, static_cast<int32_t>(VirtualMixersID));
    // Older streams lack the DSP fitting: read only when its block comes next. A filter that cannot
    // look ahead leaves the fitting as it is and passes over its block, which the next member would
    // otherwise take for its own.
    if (!Reading || Filter->PeekNextBlockID() == static_cast<int32_t>(FittingProcessorID))
        Child(u"&GetDSPFitter()", FFittingProcessor, 0);
    else if (Filter->GetResult() < bfrFirstError)
        Filter->SkipBlock(static_cast<int32_t>(FittingProcessorID), false);
    Child(u"&GetTFTScheme()", FTFTScheme, 0);
    Child(u"&MixerSnapshots", &FMixerSnapshots, static_cast<int32_t>(MixerSnapshotsID));
    Child(u"&MixerSnapshotChannels", &FSnapshotChannels, static_cast<int32_t>(SnapshotChannelsID));
    Child(u"&SnapshotChannelPos", &FSnapshotPositions, static_cast<int32_t>(SnapshotPositionsID));
    Child(u"&VirtualKeyCarriers", &FVirtualKeys, 0);
    Child(u"&IOUnits", &FIOUnits, static_cast<int32_t>(IOUnitsID));
    Child(u"&EncoderBusNames", &FEncBusNames, static_cast<int32_t>(EncBusNamesID));
    Child(u"&FaderEncoders", &FFaderEncoders, static_cast<int32_t>(FaderEncodersID));
    if (GetID() == ThirdPartyHolderID)
        Child(u"&ThirdPartyUnits", &FThirdPartyUnits, static_cast<int32_t>(ThirdPartyUnitsID));
    else
        Child(u"&GetWebConfig()", FWebConfig, 0);
    Child(u"&Overrides", &FOverrideValues, static_cast<int32_t>(OverrideValuesID));
}

void TNetDevice::RegisterAfterLoad(TBlockFilter* Filter) {
    SetPropValue(u"SerialProtoType", uint32_t{0});
    FLogicIDs[1]->SetValue(0);
    if (IPXProject* Project = GetProject()) {
        void* Self = static_cast<TPXObject*>(this);
        Project->AddObjectAfterLoadProc(AlwaysKey, &CorrectLogicBaseProc, Self);
        Project->AddObjectAfterLoadProc(AlwaysKey, &RemoveRoutingsProc, Self);
        Project->AddObjectAfterLoadProc(AlwaysKey, &RefreshPFadersProc, Self);
        if (Filter->IsFileVersionLess(FaderReassignKey))
            Project->AddObjectAfterLoadProc(FaderReassignKey, &FaderReassignProc, Self);
        if (Filter->IsFileVersionLess(TFTAutoAssignKey))
            Project->AddObjectAfterLoadProc(TFTAutoAssignKey, &TFTAutoAssignProc, Self);
    }
    if (Filter->IsFileVersionLess(LegacyWizardVersion)) {
        FOptions &= static_cast<uint8_t>(~0x1Fu);
        FWizardOptions = 0;
    }
}

void TNetDevice::CorrectLogicBaseProc(void* Object, TPXProject*) {
    NetDevOf(Object)->CorrectLogicBaseAddresses();
}

void TNetDevice::RemoveRoutingsProc(void* Object, TPXProject*) {
    NetDevOf(Object)->RemoveInvalidOutputRoutings();
}

void TNetDevice::RefreshPFadersProc(void* Object, TPXProject*) {
    NetDevOf(Object)->RefreshPFaders();
}

void TNetDevice::FaderReassignProc(void* Object, TPXProject*) {
    TBaseDevice* Device = NetDevOf(Object);
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
        IIOUnit* Unit = Device->GetIOUnitAt(Index);
        IPXObject* Object2 = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        if (Object2 == nullptr)
            continue;
        const auto Fader = static_cast<uint8_t>(Object2->AsPropertyManager()->GetPropValue<uint32_t>(u"PFader"));
        if (Fader < NetDevFirstNoFader)
            Unit->AssignFader(Unit->GetPartNumber());
    }
}

void TNetDevice::TFTAutoAssignProc(void* Object, TPXProject*) {
    NetDevOf(Object)->SetPropValue(u"TFTAutoAssignment", uint32_t{1});
}

// ---- new devices

void TNetDevice::InitNewDevice() {
    if (IPXProject* Project = GetProject())
        if (IPXObject* Root = Project->AsPXO())
            SetPropValue(u"ProjectID", Root->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u""));
    SetPropValue(u"Name", Platform::Format(u"Device_%d", static_cast<int32_t>(GetID()) - 63));
    SetDefaultLevels();
    RebuildWizardLogicLists();
}

void TNetDevice::SetNewDeviceDefaults() {
    auto* Frame = FDSPFrame != nullptr ? dynamic_cast<TDSPFrame*>(FDSPFrame) : nullptr;
    if (Frame != nullptr) {
        TDSPFrame::TValues& Sync = Frame->GetValues();
        Sync.SyncSource1 = Sync.SyncSource2 = 0;
        Sync.SyncSlot1 = Sync.SyncSlot2 = 0;
    }
    SetPropValue(u"ConsoleType", uint32_t{1});
    if (GetWizType() == 0) {
        if (Frame != nullptr)
            Frame->GetValues().DSPFrameType = 4;
        SetPropValue(u"ConsoleType", uint32_t{1});
        auto* Audio = FAudio != nullptr ? dynamic_cast<IAudio*>(FAudio) : nullptr;
        if (IBOBaseVector* Pools = Audio != nullptr ? Audio->GetInputPools() : nullptr)
            if (IBlockObject* Pool = NetDevAddElement(Pools)) {
                const uint32_t Number = Pools->Size();
                Pool->SetID(Number, sidQuiet);
                if (auto* PoolObject = dynamic_cast<IPXObject*>(Pool))
                    PoolObject->AsEditObject()->SetLabel(Platform::Format(u"Pool %u", Number));
            }
        if (IBOBaseVector* Mutes = Audio != nullptr ? Audio->GetMuteLogics() : nullptr) {
            while (Mutes->Size() > 5)
                Mutes->Delete(Mutes->Size() - 1);
            while (Mutes->Size() < 5)
                if (NetDevAddElement(Mutes) == nullptr)
                    break;
        }
        const int32_t MasterID = GetConst(u"MASTERUNITID", nullptr, 0, 0);
        const int32_t ControllerType = GetConst(u"KB_CONTROLLER_TYPE", nullptr, 0, 0);
        InsertIOUnit(static_cast<uint32_t>(ControllerType), static_cast<uint32_t>(MasterID), 0, 0, nullptr, nullptr,
                     nullptr);
        InitSnapshotPositions();
        AddVirtualMixer();
    }
    if (IVAQPropertyManager* Web = NetDevPropsOf(FWebConfig))
        Web->SetPropValue(u"AuthAppMaintenance", uint32_t{1});
    SetPropValue(u"InputMeterTimeAttack", uint32_t{0});
    SetPropValue(u"InputMeterTimeRelease", uint32_t{70});
    SetPropValue(u"TFTAutoAssignment", uint32_t{1});
}

// ---- queries

uint32_t TNetDevice::GetTreeChildCount() {
    return GetWizType() != 0 ? 0 : FVirtualMixers.Size() + 6;
}

IBlockObject* TNetDevice::GetTreeChild(uint32_t Index) {
    if (GetWizType() != 0)
        return nullptr;
    const uint32_t Mixers = FVirtualMixers.Size();
    if (Index == 0)
        return &FIOUnits;
    if (Index == 1)
        return FIOConfig;
    if (Index < Mixers + 2)
        return FVirtualMixers.GetByIndex(Index - 2);
    if (Index == Mixers + 2)
        return FAudio;
    if (Index == Mixers + 3)
        return FLogic;
    if (Index == Mixers + 4)
        return FTFTScheme;
    if (Index == Mixers + 5) {
        auto* Scheme = FTFTScheme != nullptr ? dynamic_cast<ITFTScheme*>(FTFTScheme) : nullptr;
        IPXObject* Second = Scheme != nullptr ? Scheme->GetSecondObject() : nullptr;
        return Second != nullptr ? Second->AsBlockObject() : nullptr;
    }
    return nullptr;
}

uint32_t TNetDevice::ListDSPModules(std::vector<IPXObject*>& List) {
    uint32_t Added = 0;
    for (uint32_t Index = 0, Count = GetIOUnitCount(); Index < Count; ++Index) {
        IIOUnit* Unit = GetIOUnitAt(Index);
        IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        if (Object == nullptr || Object->GetConst(u"RESOURCE.DSP_COUNT", nullptr, 0, 0) == 0)
            continue;
        if (IPXObject* Module = Unit->GetDSPModulePart()) {
            List.push_back(Module);
            ++Added;
        }
    }
    return Added;
}

bool TNetDevice::CanTransferDefault() {
    auto* Processor = FFittingProcessor != nullptr ? dynamic_cast<IFittingProcessor*>(FFittingProcessor) : nullptr;
    return Processor != nullptr && Processor->UpdateFitting();
}

} // namespace Pxd_ns
