// TFittingProcessor: construction, stream, the run with its strategies, the load and the totals.
#include "VAQPXData/Audio/FittingProcessor.h"

#include "Platform/DebugOutput.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <map>

namespace Pxd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPChannelResource;
using Dspfunctions_ns::TDSPResource;

namespace {

const TVAQClassID& FittingProcessorClassID() noexcept {
    static const TVAQClassID& ID =
        FindPXClassID("TFittingProcessor") != nullptr ? *FindPXClassID("TFittingProcessor") : EmptyClassID;
    return ID;
}

const TVAQClassID* FittingDSPClassID() noexcept {
    return FindPXClassID("TDSP");
}

const TVAQClassID* FittingBlockClassID() noexcept {
    return FindPXClassID("TDSPProcessBlock");
}

// The application mode of the process (0 normal); 0 without an application object.
uint32_t FittingAppMode() {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr ? App->GetVAQMode() : 0;
}

} // namespace

TFittingProcessor::TFittingProcessor(IBlockObject* Parent)
    : TPXObject(Parent, ProcessorID, false, bofKeepID),
      FDSPs(FittingDSPClassID(), this, DSPsChildID, u"DSP", 0),
      FUnassigned(FittingBlockClassID(), this, UnassignedChildID, u"UnassignedProc", 0) {
    SetClassInfo(&FittingProcessorClassID());
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"ForcedStrategy", FForcedStrategy, ttypInt32),
        PropMember(u"UsedStrategy", FUsedStrategy, ttypInt32),
    };
    AddProperties(Props);
    FForcedStrategy = stAuto;
    FUsedStrategy = stSpread;
}

TFittingProcessor::~TFittingProcessor() {
    FDSPs.DeleteAll();
    FUnassigned.DeleteAll();
}

IVAQClass* TFittingProcessor::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Processor = new TFittingProcessor(Parent);
    ClassInfo = Processor->GetClassInfo();
    return static_cast<TPXObject*>(Processor);
}

int16_t TFittingProcessor::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() != bfsWriting;
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        Values->DoIO(u"ForcedStrategy", FForcedStrategy);
        Values->DoIO(u"UsedStrategy", FUsedStrategy);
    });
    if (!Reading && (Filter->GetFlags() & NoDSPListFlags) == 0) {
        IBlockObject* List = &FDSPs;
        Filter->DoIONamedBO(u"&DSPs", List, static_cast<int32_t>(DSPsChildID));
    }
    if (Reading) {
        uint32_t Version = 0;
        if (TBlockFilterVersion* Given = Filter->GetVersion()) {
            Version = Given->FileVersionRead.GetValue();
            if (Version == 0)
                Version = Given->CurrentFileVersion.GetValue();
        }
        if (Version != 0 && Version < ForcedStrategyVersion)
            FForcedStrategy = stAuto;
    }
    SetID(ProcessorID, sidQuiet);
    return Filter->GetResult();
}

void TFittingProcessor::AfterReadHook(TBlockFilter* Filter) {
    TPXObject::AfterReadHook(Filter);
    InitDSPs();
}

UnicodeString TFittingProcessor::GetStrategyName(int32_t Strategy) {
    switch (Strategy) {
    case stAuto:
        return u"Auto";
    case stSpread:
        return u"Spread";
    case stGroup:
        return u"Group";
    case stFreeze:
        return u"Freeze";
    default:
        return u"unknown";
    }
}

TDSP* TFittingProcessor::GetDSPAt(uint32_t Index) {
    return Index < FDSPs.Size() ? dynamic_cast<TDSP*>(FDSPs.GetByIndex(Index)) : nullptr;
}

TDSPProcessBlock* TFittingProcessor::GetUnassignedAt(uint32_t Index) {
    return Index < FUnassigned.Size() ? dynamic_cast<TDSPProcessBlock*>(FUnassigned.GetByIndex(Index)) : nullptr;
}

bool TFittingProcessor::GetFittingConsts(TDSPFittingConsts& Consts) {
    Consts = FConsts;
    return true;
}

TDSPModule* TFittingProcessor::FindModule(uint32_t ModuleID) {
    for (TDSPModule* Module : FDSPModules)
        if (Module != nullptr && Module->GetModuleID() == ModuleID)
            return Module;
    return nullptr;
}

// ---- the run

bool TFittingProcessor::UpdateFitting() {
    Vaqinfo_ns::TVAQFI Trace(u"TFittingProcessor::UpdateFitting");
    IBaseDevice* Device = GetDevice();
    if (Device != nullptr && Device->GetDeviceKind() == ConsoleDeviceKind)
        Device->DoUpdateHWFitting(0);
    FUpdated = true;
    FMaxSumLinesLogged = false;
    // A forced strategy takes effect only in the service modes.
    if (FittingAppMode() == 0 && FForcedStrategy != stAuto) {
        // Through the property, so that the project learns of the change.
        if (SetPropValue(u"ForcedStrategy", int32_t{stAuto}) < 0 || FForcedStrategy != stAuto)
            FForcedStrategy = stAuto;
    }
    bool Result = false;
    switch (FForcedStrategy) {
    case stSpread:
        FUsedStrategy = stSpread;
        Result = FittingSpreadFunctions();
        break;
    case stGroup:
        FUsedStrategy = stGroup;
        Result = FittingGroupFunctions();
        break;
    case stFreeze:
        Result = true;
        break;
    default:
        Result = FitAuto();
        break;
    }
    FFitted = Result;
    FLoad = Result ? ComputeLoad() : FailedLoad;
    return Result;
}

bool TFittingProcessor::FitAuto() {
    if ((FDSPPluginMask & 0x08) != 0)
        FUsedStrategy = stSpread;
    const int32_t First = FUsedStrategy == stSpread || FUsedStrategy == stGroup ? FUsedStrategy : stSpread;
    for (int32_t Try = 0; Try < 2; ++Try) {
        Platform::OutputDebugString(u"FitAuto: Strat = " + GetStrategyName(FUsedStrategy));
        bool Done = false;
        if (FUsedStrategy == stSpread)
            Done = FittingSpreadFunctions();
        else if (FUsedStrategy == stGroup)
            Done = FittingGroupFunctions();
        if (Done)
            return true;
        FUsedStrategy = FUsedStrategy == stGroup ? stSpread : stGroup;
    }
    FUsedStrategy = First;
    return false;
}

bool TFittingProcessor::FittingSpreadFunctions() {
    Vaqinfo_ns::TVAQFI Trace(u"TFittingProcessor::FittingSpreadFunctions");
    bool Result = ResetFitting();
    Result = Result && PlaceOutputFunctions();
    Result = Result && PlaceSumBuses();
    Result = Result && PlaceProcessingsLeft();
    return Result;
}

bool TFittingProcessor::FittingGroupFunctions() {
    Vaqinfo_ns::TVAQFI Trace(u"TFittingProcessor::FittingGroupFunctions");
    bool Result = ResetFitting();
    Result = Result && PlaceProcessingsLeft();
    Result = Result && PlaceOutputFunctions();
    Result = Result && PlaceSumBuses();
    return Result;
}

bool TFittingProcessor::IsFitted() {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr || Device->GetDeviceKind() != ConsoleDeviceKind) {
        FFitted = true;
        return true;
    }
    if (!FUpdated)
        UpdateFitting();
    return FFitted;
}

double TFittingProcessor::ComputeLoad() {
    double C[9] = {};
    double U[9] = {};
    // The DSPs grouped by module (object ID >> 4) in the order their modules first appear; the module
    // channels are counted once per module, from its first DSP.
    std::vector<uint32_t> Seen;
    for (uint32_t I = 0; I < FDSPs.Size(); ++I) {
        TDSP* DSP = GetDSPAt(I);
        if (DSP == nullptr)
            continue;
        const uint32_t Module = DSP->GetID() >> 4;
        if (std::find(Seen.begin(), Seen.end(), Module) == Seen.end()) {
            Seen.push_back(Module);
            const TDSPChannelResource Capacity = DSP->GetChannelCapacity();
            const TDSPChannelResource Used = DSP->GetUsedChannels();
            C[6] += Capacity.Values[0];
            C[7] += Capacity.Values[1];
            U[6] += Used.Values[0];
            U[7] += Used.Values[1];
        }
        const TDSPResource Capacity = DSP->GetCapacity();
        const TDSPResource Used = DSP->GetUsedResources();
        for (int32_t K = 0; K < 6; ++K) {
            C[K] += Capacity.GetValue(K);
            U[K] += Used.GetValue(K);
        }
    }
    int32_t MaxFaders = GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0);
    if (MaxFaders == TKindedValue::NoCapacity)
        MaxFaders = 0;
    C[8] = MaxFaders;
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (IBOBaseVector* Faders = Audio != nullptr ? Audio->GetFaders() : nullptr) {
        for (uint32_t I = 0, N = Faders->Size(); I < N; ++I) {
            auto* Fader = dynamic_cast<IFader*>(Faders->GetByIndex(I));
            if (Fader == nullptr)
                continue;
            for (uint32_t Layer = 0; Layer <= LastLayerID; ++Layer)
                if (Fader->GetLayerFaderChannel(Layer) != nullptr)
                    U[8] += 1.0;
        }
    }
    if (C[8] != 0.0 && U[8] / C[8] <= 1.0)
        U[8] *= 0.9;
    double Load = 0.0;
    for (int32_t K = 0; K < 9; ++K)
        if (C[K] != 0.0 && U[K] != 0.0)
            Load = std::max(Load, U[K] * 100.0 / C[K]);
    return Load;
}

int64_t TFittingProcessor::GetTotalTicks() {
    int64_t Total = 0;
    for (uint32_t I = 0; I < FDSPs.Size(); ++I)
        if (TDSP* DSP = GetDSPAt(I))
            Total += DSP->GetUsedResources().GetTicks();
    return Total;
}

int64_t TFittingProcessor::GetTotalMemory() {
    int64_t Total = 0;
    for (uint32_t I = 0; I < FDSPs.Size(); ++I)
        if (TDSP* DSP = GetDSPAt(I)) {
            const TDSPResource Used = DSP->GetUsedResources();
            Total += static_cast<int64_t>(Used.GetMemCode()) + Used.GetMemData();
        }
    return Total;
}

} // namespace Pxd_ns
