// TFittingProcessor: the DSPs of the device's modules, the fitting constants, the blocks built from the device's
// processing with their splits before placing, the device-wide function limits and the function counts.
#include "VAQDSPData/DSPFunctions.h"
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPFunctionPtr;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Dspfunctions_ns::TDSPResource;

namespace {

// An element of a list as the interface, or null.
template <class T>
T* FittingElement(IBOBaseVector* List, uint32_t Index) {
    IBlockObject* Object = List != nullptr && Index < List->Size() ? List->GetByIndex(Index) : nullptr;
    return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
}

uint32_t FittingSize(IBOBaseVector* List) {
    return List != nullptr ? List->Size() : 0;
}

// An integer property of a project object (0x7FFFFFFF when it has none).
int32_t FittingIntProp(IBlockObject* Object, std::u16string_view Name) {
    auto* PX = Object != nullptr ? dynamic_cast<IPXObject*>(Object) : nullptr;
    IVAQPropertyManager* Props = PX != nullptr ? PX->AsPropertyManager() : nullptr;
    return Props != nullptr ? Props->GetPropValue<int32_t>(Name) : 0x7FFFFFFF;
}

// The layer of the fader with the layer id, or null.
ILayer* FittingLayer(IFader* Fader, uint32_t LayerID) {
    IBOBaseVector* Layers = Fader != nullptr ? Fader->GetLayers() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Layers); I < N; ++I) {
        IBlockObject* Object = Layers->GetByIndex(I);
        if (Object != nullptr && Object->GetID() == LayerID)
            return dynamic_cast<ILayer*>(Object);
    }
    return nullptr;
}

// The level detector's function id by its mode, as the function counts see it.
int32_t LevelDetectFunctionOfMode(int32_t Mode) {
    switch (Mode) {
    case 2:
        return 0x34;
    case 1:
        return 0x3E;
    case 3:
        return 0x41;
    default:
        return 0x29;
    }
}

} // namespace

bool TFittingProcessor::ResetFitting() {
    FTrials = 0;
    // A processor that never had its DSPs (a new device) takes them first, so that the first try of
    // a run sees the DSPs it may place on.
    if (!FDSPsInitialised)
        InitDSPs();
    const bool Result = BuildProcessings();
    InitDSPs();
    return Result;
}

TDSPProcessBlock* TFittingProcessor::AppendBlock(int32_t ProcessType, uint32_t ObjectID) {
    auto* Block = dynamic_cast<TDSPProcessBlock*>(FUnassigned.Add(InvalidIndex));
    if (Block == nullptr)
        return nullptr;
    Block->SetID(ObjectID, sidQuiet);
    if (ProcessType != 0)
        Block->SetProcessType(ProcessType);
    return Block;
}

bool TFittingProcessor::HasProcessing(IAudio* Audio, ILogic* Logic) {
    if (Logic != nullptr && FittingSize(Logic->GetLevelDetects()) != 0)
        return true;
    IBaseDevice* Device = GetDevice();
    if (Device != nullptr && Device->GetHostedTalkbackSystem() != nullptr)
        return true;
    if (Audio == nullptr)
        return false;
    const uint64_t Buses =
        static_cast<uint64_t>(FittingSize(Audio->GetPgmBuses())) + FittingSize(Audio->GetCleanFeeds());
    return FittingSize(Audio->GetFixedProcs()) != 0 || Buses * FittingSize(Audio->GetFaders()) != 0 ||
           FittingSize(Audio->GetOutputFcts()) != 0 || FittingSize(Audio->GetSuperOutputFcts()) != 0;
}

bool TFittingProcessor::BuildProcessings() {
    IBaseDevice* Device = GetDevice();
    const int32_t Mixers = Device != nullptr ? static_cast<int32_t>(Device->GetVirtualMixerCount()) : 0;
    const int32_t Target = std::max(Mixers, FModuleCount);
    int32_t TBTarget = static_cast<int32_t>(FDSPs.Size());
    if (TBTarget == 1)
        TBTarget = 2;
    TDSP* Best = GetBestDSP();
    FUnassigned.DeleteAll();

    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    ILogic* Logic = Device != nullptr ? Device->GetDeviceLogic() : nullptr;
    int32_t ChLimit = 0;
    int32_t TickLimit = 0;
    if (Best != nullptr) {
        ChLimit = static_cast<int32_t>(Best->GetChannelCapacity().Values[0] * 0.7);
        TickLimit = static_cast<int32_t>(Best->GetCapacity().GetTicks() * 0.85);
    } else if (HasProcessing(Audio, Logic)) {
        return false;
    }

    BuildLevelDetectors(Logic);
    BuildFixedProcs(Audio);
    BuildDownmixes(Audio);
    BuildFaderLayers(Audio);
    BuildMultiChannels(Audio);
    int32_t SumCount = BuildSumBlocks(Audio);
    int32_t TBCount = BuildTalkback();
    if (FUsedStrategy == stSpread)
        SplitLargest(FConsts.SumBlockType, 0, TDSPResource::rcTicks, TickLimit, Target, SumCount);
    SplitLargest(FConsts.TalkbackBlockType, 0, TDSPResource::rcTicks, TickLimit, TBTarget, TBCount);
    int32_t OFCount = BuildOutputFunctions(Audio);
    if (FUsedStrategy == stSpread)
        SplitLargest(FConsts.OFBlockType, FConsts.SOFBlockType, TDSPResource::rcChIn, ChLimit, Target, OFCount);

    // The device-wide limits of the functions of every block not yet placed.
    TDSPProcessTypeList Types;
    for (uint32_t I = 0; I < FUnassigned.Size(); ++I)
        if (TDSPProcessBlock* Block = GetUnassignedAt(I))
            Block->CollectProcessTypes(Types);
    for (const auto& Entry : Types) {
        TDSPFunctionPtr Function = TDSPFunctionsInfo::FindFunction(Entry.first, FDSPPluginMask);
        if (Function != nullptr && Function->MaxPerDevice != 0 &&
            Function->MaxPerDevice < CountFunctionUse(Entry.first))
            return false;
    }
    return true;
}

void TFittingProcessor::SplitLargest(int32_t Type, int32_t OtherType, int32_t Counter, int32_t Limit, int32_t Target,
                                     int32_t& Count) {
    if (Type == 0 && OtherType == 0)
        return;
    // Each pass either makes a sibling or stops; a block holds finitely many line groups.
    while (Count < Target) {
        TDSPProcessBlock* Block = Type != 0 ? FindProcByCounter(Type, Counter) : nullptr;
        if (OtherType != 0) {
            TDSPProcessBlock* Other = FindProcByCounter(OtherType, Counter);
            if (Block == nullptr ||
                (Other != nullptr && Block->GetUsedResources().GetChIn() < Other->GetUsedResources().GetChIn()))
                Block = Other;
        }
        if (Block == nullptr || Block->GetUsedResources().GetValue(Counter) <= Limit)
            return;
        if (Block->SplitByCounter(TDSPResource::rcTicks, Target, Count) == nullptr)
            return;
        ++Count;
    }
}

void TFittingProcessor::BuildLevelDetectors(ILogic* Logic) {
    IBOBaseVector* Detectors = Logic != nullptr ? Logic->GetLevelDetects() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Detectors); I < N; ++I) {
        IBlockObject* Object = Detectors->GetByIndex(I);
        auto* Detector = Object != nullptr ? dynamic_cast<ILevelDetect*>(Object) : nullptr;
        if (Detector == nullptr)
            continue;
        const auto Mode = static_cast<int32_t>(Detector->GetLevelDetectMode());
        int32_t Type = 0;
        switch (Mode) {
        case 0:
            Type = FChannelTypes.LevelDetectType;
            break;
        case 1:
            Type = FChannelTypes.LevelDetectTPType;
            break;
        case 3:
            Type = FChannelTypes.LevelDetectVUType;
            break;
        case 2:
            Type = FChannelTypes.LoudnessType;
            break;
        default:
            break;
        }
        TDSPProcessBlock* Block = AppendBlock(Type, Object->GetID());
        if (Block != nullptr && Mode == 2 && FittingIntProp(Object, u"Format") == 2) {
            Block->AddSubProc(0x2201, 0, spcStandard);
            Block->AddSubProc(0x2201, 0, spcStandard);
            Block->AddSubProc(0x36, 0, spcStandard);
            Block->AddSubProc(0x36, 0, spcStandard);
        }
    }
}

void TFittingProcessor::BuildFixedProcs(IAudio* Audio) {
    IBOBaseVector* Procs = Audio != nullptr ? Audio->GetFixedProcs() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Procs); I < N; ++I) {
        IBlockObject* Object = Procs->GetByIndex(I);
        auto* Proc = Object != nullptr ? dynamic_cast<IFixedProc*>(Object) : nullptr;
        if (Proc == nullptr)
            continue;
        TDSPProcessBlock* Block = AppendBlock(FChannelTypes.FixedProcType, Object->GetID());
        IBOBaseVector* Functions = Proc->GetFunctions();
        for (uint32_t F = 0, FN = FittingSize(Functions); Block != nullptr && F < FN; ++F) {
            const int32_t Type = FittingIntProp(Functions->GetByIndex(F), u"Type") & 0xFF;
            Block->AddSubProc(Type, static_cast<int32_t>(F), spcStandard);
        }
    }
}

void TFittingProcessor::BuildDownmixes(IAudio* Audio) {
    IBOBaseVector* Downmixes = Audio != nullptr ? Audio->GetDownmixes() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Downmixes); I < N; ++I) {
        IBlockObject* Object = Downmixes->GetByIndex(I);
        auto* Downmix = Object != nullptr ? dynamic_cast<IDownmix*>(Object) : nullptr;
        if (Downmix == nullptr)
            continue;
        TDSPProcessBlock* Block = AppendBlock(FChannelTypes.DownmixType, Object->GetID());
        IBOBaseVector* Plugins = Downmix->GetPlugins();
        for (uint32_t P = 0, PN = FittingSize(Plugins); Block != nullptr && P < PN; ++P)
            if (auto* Plugin = FittingElement<IDSPPlugin>(Plugins, P))
                Block->AddSubProc(Plugin->GetPluginType(), 0, spcStandard);
    }
}

void TFittingProcessor::BuildFaderLayers(IAudio* Audio) {
    IBOBaseVector* Faders = Audio != nullptr ? Audio->GetFaders() : nullptr;
    const uint32_t N = FittingSize(Faders);
    for (uint32_t Layer = 0; Layer <= LastLayerID; ++Layer)
        for (uint32_t I = 0; I < N; ++I) {
            IBlockObject* Object = Faders->GetByIndex(I);
            auto* Fader = Object != nullptr ? dynamic_cast<IFader*>(Object) : nullptr;
            if (Fader == nullptr || Fader->GetLayerFaderChannel(Layer) == nullptr)
                continue;
            TDSPProcessBlock* Block = AppendBlock(FChannelTypes.FaderProcType, Object->GetID() * 256 + Layer);
            ILayer* Found = FittingLayer(Fader, Layer);
            Vaqdspinfo_ns::TDSPPluginIDs* IDs = Found != nullptr ? Found->GetDSPPluginIDs() : nullptr;
            const uint32_t Count = IDs != nullptr ? IDs->Size() : 0;
            for (uint32_t P = 0; Block != nullptr && P < Count; ++P)
                Block->AddSubProc(static_cast<int32_t>(IDs->GetNumber(P)), static_cast<int32_t>(P), spcStandard);
        }
}

void TFittingProcessor::BuildMultiChannels(IAudio* Audio) {
    IBOBaseVector* Channels = Audio != nullptr ? Audio->GetFaderChs() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Channels); I < N; ++I) {
        IBlockObject* Object = Channels->GetByIndex(I);
        if (Object != nullptr && FittingIntProp(Object, u"MultiChannel") == 1)
            AppendBlock(FChannelTypes.MCFaderProcType, Object->GetID());
    }
}

int32_t TFittingProcessor::BuildSumBlocks(IAudio* Audio) {
    IBaseDevice* Device = GetDevice();
    int32_t Count = 0;
    const uint32_t Mixers = Device != nullptr ? Device->GetVirtualMixerCount() : 0;
    for (uint32_t M = 0; M < Mixers; ++M) {
        IVirtualMixer* Mixer = Device->GetVirtualMixerAt(M);
        if (Mixer == nullptr)
            continue;
        std::vector<IFader*> Faders;
        Mixer->ListMixerFaders(Faders);
        if (Faders.empty())
            continue;
        IBlockObject* MixerObject = Mixer->AsMixerBlockObject();
        TDSPProcessBlock* Block =
            AppendBlock(FConsts.SumBlockType, MixerObject != nullptr ? MixerObject->GetID() : Mixer->GetMixerNumber());
        if (Block == nullptr)
            continue;
        ++Count;
        const int32_t S = Mixer->CountMixerSurroundBuses();
        const int32_t C = Mixer->CountMixerMultiChannelChs();
        Block->SetMFact(static_cast<uint32_t>(std::max(Mixer->CountAssignedFaderLayers(), 0)));
        Block->SetSizing(S, C);
        auto AddLines = [&](const std::vector<ISumBus*>& Buses, int32_t LineType) {
            for (ISumBus* Bus : Buses) {
                const auto Index = static_cast<int32_t>(Audio != nullptr ? Audio->GetBusIndex(Bus) : 0);
                if (IDSPProcessBlock* Line = Block->AddSubProc(LineType, Index, spcStandard))
                    Line->SetSizing(S, C);
            }
        };
        std::vector<ISumBus*> Buses;
        Mixer->ListMixerSumBuses(Buses);
        AddLines(Buses, FConsts.SumLineType);
        Buses.clear();
        Mixer->ListMixerCleanFeeds(Buses);
        AddLines(Buses, FConsts.CFLineType);
        Block->EnsureLines(FConsts.SumLineType, 2);
    }
    return Count;
}

int32_t TFittingProcessor::BuildTalkback() {
    IBaseDevice* Device = GetDevice();
    ITalkbackSystem* Talkback = Device != nullptr ? Device->GetHostedTalkbackSystem() : nullptr;
    const uint32_t Members = Talkback != nullptr ? Talkback->GetTalkbackMemberCount() : 0;
    if (Members == 0)
        return 0;
    TDSPProcessBlock* Block = AppendBlock(FConsts.TalkbackBlockType, 1);
    if (Block == nullptr)
        return 0;
    for (uint32_t I = 0; I < Members; ++I)
        Block->AddSubProc(FConsts.TalkbackLineType, static_cast<int32_t>(Talkback->GetTalkbackMemberID(I)),
                          spcStandard);
    Block->SetMFact(Members);
    Block->EnsureLines(FConsts.TalkbackLineType, 2);
    return 1;
}

int32_t TFittingProcessor::BuildOutputFunctions(IAudio* Audio) {
    int32_t Count = 0;
    int32_t BlockSize = GetConst(u"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", nullptr, 0, 0);
    if (BlockSize == TKindedValue::NoCapacity)
        BlockSize = 0;
    IBOBaseVector* Functions = Audio != nullptr ? Audio->GetOutputFcts() : nullptr;
    TDSPProcessBlock* Open = nullptr;
    for (uint32_t I = 0, N = FittingSize(Functions); I < N; ++I) {
        IBlockObject* Function = Functions->GetByIndex(I);
        if (Function == nullptr)
            continue;
        if (Open == nullptr) {
            Open = AppendBlock(FConsts.OFBlockType, 0);
            if (Open == nullptr)
                break;
            ++Count;
        }
        Open->AddSubProcAt(static_cast<int32_t>(Function->GetID()), FConsts.OFLineType, 2, -1, spcStandard);
        // A block size of 0 or below closes no block: every function goes into one.
        if (BlockSize > 0 && Open->CountSubProcs(spcStandard) - Open->CountFillers() >= BlockSize)
            Open = nullptr;
    }
    IBOBaseVector* Supers = Audio != nullptr ? Audio->GetSuperOutputFcts() : nullptr;
    if (FittingSize(Supers) != 0) {
        if (TDSPProcessBlock* Block = AppendBlock(FConsts.SOFBlockType, 0)) {
            ++Count;
            int32_t M = 2;
            for (uint32_t I = 0, N = FittingSize(Supers); I < N; ++I) {
                IBlockObject* Function = Supers->GetByIndex(I);
                if (Function == nullptr)
                    continue;
                Block->AddSubProcAt(static_cast<int32_t>(Function->GetID()), FConsts.SOFLineType, 2, -1, spcStandard);
                if (auto* Super = dynamic_cast<ISuperOutputFct*>(Function))
                    M = static_cast<int32_t>(std::max<uint32_t>(
                        static_cast<uint32_t>(M), std::min<uint32_t>(Super->GetSOFInputCount(), 0x10000)));
            }
            Block->SetMFact(static_cast<uint32_t>(M));
        }
    }
    return Count;
}

// ---- DSPs and constants

void TFittingProcessor::ReadConsts(IPXObject* Source) {
    auto Const = [Source](const char16_t* Key) {
        const int32_t Value = Source != nullptr ? Source->GetConst(Key, nullptr, 0, 0) : 0;
        return Value == TKindedValue::NoCapacity ? 0 : Value;
    };
    FDSPPluginMask = Const(u"RESOURCE.DSP_PLUGIN_MASK");
    FConsts.SumBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_SUMBLOCK");
    FConsts.SumLineType = Const(u"RESOURCE.FIT_MACRO_PROC_SUMLINE");
    FConsts.CFLineType = Const(u"RESOURCE.FIT_MACRO_PROC_CFLINE");
    FConsts.OFBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_OFBLOCK");
    FConsts.OFLineType = Const(u"RESOURCE.FIT_MACRO_PROC_OFLINE");
    FConsts.SOFBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_SOFBLOCK");
    FConsts.SOFLineType = Const(u"RESOURCE.FIT_MACRO_PROC_SOFLINE");
    FConsts.TalkbackBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK");
    FConsts.TalkbackLineType = Const(u"RESOURCE.FIT_MACRO_PROC_TALKBACKLINE");
    FConsts.SumInputsDivider = Const(u"RESOURCE.SUM_INPUTS_DIVIDER");
    FConsts.MaxSumLines = Const(u"RESOURCE.MAX_SUM_LINES");
    FConsts.SOFInputsDivider = Const(u"RESOURCE.SOF_INPUTS_DIVIDER");
    FConsts.MinSOFCount = Const(u"RESOURCE.MIN_SOF_COUNT");
    FConsts.MinOFCount = Const(u"RESOURCE.MIN_OF_COUNT");
    FChannelTypes.LevelDetectType = Const(u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT");
    FChannelTypes.LevelDetectTPType = Const(u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_TP");
    FChannelTypes.LevelDetectVUType = Const(u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_VU");
    FChannelTypes.LoudnessType = Const(u"RESOURCE.FIT_MACRO_PROC_LOUDNESS");
    FChannelTypes.FixedProcType = Const(u"RESOURCE.FIT_MACRO_PROC_FIXED_PROC");
    FChannelTypes.FaderProcType = Const(u"RESOURCE.FIT_MACRO_PROC_FADER_PROC");
    FChannelTypes.MCFaderProcType = Const(u"RESOURCE.FIT_MACRO_PROC_MC_FADER_PROC");
    FChannelTypes.DownmixType = Const(u"RESOURCE.FIT_MACRO_PROC_DOWNMIX");
}

bool TFittingProcessor::InitDSPs() {
    FDSPsInitialised = true;
    FConsts = TDSPFittingConsts();
    FChannelTypes = TChannelTypes();
    FChannelProcTypes.clear();
    FDSPs.DeleteAll();
    FDSPModules.clear();
    FModuleObjects.clear();
    IBaseDevice* Device = GetDevice();
    std::vector<IPXObject*> Listed;
    if (Device != nullptr)
        Device->ListDSPModules(Listed);
    for (IPXObject* Object : Listed) {
        auto* Module = Object != nullptr ? dynamic_cast<TDSPModule*>(Object) : nullptr;
        if (Module == nullptr)
            continue;
        FModuleObjects.push_back(Object);
        FDSPModules.push_back(Module);
    }
    FModuleCount = static_cast<int32_t>(FDSPModules.size());
    FDSPPluginMask = 0;
    // The modules share one look at the device (its unit network) for all their DSPs.
    std::unique_ptr<TDSPModule::TLimitsRun> LimitsRun;
    for (size_t M = 0; M < FDSPModules.size(); ++M) {
        if (FDSPPluginMask == 0)
            ReadConsts(FModuleObjects[M]);
        TDSPModule* Module = FDSPModules[M];
        const int32_t Count = std::clamp(Module->GetDSPCount(), 0, 16);
        for (int32_t I = 0; I < Count; ++I) {
            auto* DSP = dynamic_cast<TDSP*>(FDSPs.Add(InvalidIndex));
            if (DSP == nullptr)
                break;
            DSP->SetID(Module->GetModuleID() * 16 + static_cast<uint32_t>(I), sidQuiet);
            Module->GetDSPLimitsInRun(DSP, LimitsRun);
        }
    }
    for (int32_t Type : {FChannelTypes.LevelDetectType, FChannelTypes.LevelDetectTPType,
                         FChannelTypes.LevelDetectVUType, FChannelTypes.LoudnessType, FChannelTypes.FixedProcType,
                         FChannelTypes.FaderProcType, FChannelTypes.MCFaderProcType, FChannelTypes.DownmixType})
        FChannelProcTypes.insert(static_cast<uint32_t>(Type));
    return FDSPs.Size() != 0;
}

// ---- function counts

TDSPFunctionIDSet TFittingProcessor::FunctionGroup(int32_t FunctionID) {
    TDSPFunctionIDSet Set;
    TDSPFunctionPtr Function = TDSPFunctionsInfo::FindFunction(FunctionID, FDSPPluginMask);
    if (Function == nullptr)
        return Set;
    if (!Function->PluginGroup.IsEmpty()) {
        std::vector<uint32_t> IDs;
        if (IPXHWDBPort* Port = GetHWDBPort())
            Port->GetKeyTerms(Function->PluginGroup, IDs);
        for (uint32_t ID : IDs)
            Set.insert(static_cast<uint16_t>(ID));
    }
    if (Set.empty())
        Set.insert(static_cast<uint16_t>(FunctionID));
    return Set;
}

int32_t TFittingProcessor::CountFunctionUse(int32_t FunctionID) {
    const TDSPFunctionIDSet Set = FunctionGroup(FunctionID);
    if (Set.empty())
        return 0;
    auto InSet = [&Set](int32_t ID) { return ID >= 0 && ID <= 0xFFFF && Set.count(static_cast<uint16_t>(ID)) != 0; };
    int32_t Count = 0;
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IBOBaseVector* Procs = Audio != nullptr ? Audio->GetFixedProcs() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Procs); I < N; ++I) {
        auto* Proc = FittingElement<IFixedProc>(Procs, I);
        IBOBaseVector* Functions = Proc != nullptr ? Proc->GetFunctions() : nullptr;
        for (uint32_t F = 0, FN = FittingSize(Functions); F < FN; ++F)
            if (InSet(FittingIntProp(Functions->GetByIndex(F), u"Type") & 0xFF))
                ++Count;
    }
    IBOBaseVector* Faders = Audio != nullptr ? Audio->GetFaders() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Faders); I < N; ++I) {
        auto* Fader = FittingElement<IFader>(Faders, I);
        for (uint32_t Layer = 0; Fader != nullptr && Layer <= LastLayerID; ++Layer) {
            ILayer* Found = FittingLayer(Fader, Layer);
            Vaqdspinfo_ns::TDSPPluginIDs* IDs = Found != nullptr ? Found->GetDSPPluginIDs() : nullptr;
            for (uint32_t P = 0, PN = IDs != nullptr ? IDs->Size() : 0; P < PN; ++P)
                if (InSet(static_cast<int32_t>(IDs->GetNumber(P))))
                    ++Count;
        }
    }
    ILogic* Logic = Device != nullptr ? Device->GetDeviceLogic() : nullptr;
    IBOBaseVector* Detectors = Logic != nullptr ? Logic->GetLevelDetects() : nullptr;
    for (uint32_t I = 0, N = FittingSize(Detectors); I < N; ++I)
        if (auto* Detector = FittingElement<ILevelDetect>(Detectors, I))
            if (LevelDetectFunctionOfMode(static_cast<int32_t>(Detector->GetLevelDetectMode())) == FunctionID)
                ++Count;
    return Count;
}

} // namespace Pxd_ns
