// TFittingProcessor: the DSP fitting of a console, which builds process blocks from the device's processing, places
// them on the DSPs of the device's DSP modules by the Spread or Group strategy and keeps the result and its load.
#pragma once

#include "VAQDSPData/DSPResource.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Pxd_ns {

class TDSP;
class TDSPProcessBlock;

// A console makes it as its member with the object ID 16. It owns the DSPs ("DSP") and the blocks
// not placed ("UnassignedProc") of its last run; every run builds both anew. Only the strategies
// are read back from a stream.
class TFittingProcessor : public TPXObject, public IFittingProcessor {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFittingProcessor";
    static constexpr uint32_t ProcessorID = 16;
    static constexpr uint32_t DSPsChildID = 2;
    static constexpr uint32_t UnassignedChildID = 0;
    static constexpr int32_t ConsoleDeviceKind = 7;
    // The load of a failed run.
    static constexpr double FailedLoad = 101.0;
    // Streams older than 10.0.7.0 kept a forced strategy that no longer applies.
    static constexpr uint32_t ForcedStrategyVersion = 0x0A000700;
    // Filter flags under which the DSP list is not written.
    static constexpr uint32_t NoDSPListFlags = 0x1C00;
    // The highest layer id of a fader that the fitting reads, and the type of a reserved-channel block.
    static constexpr uint32_t LastLayerID = 3;
    // "Any type" for FindProcByCounter.
    static constexpr int32_t AnyType = 0xFFFF;

    enum TStrategy : int32_t { stAuto = 0, stSpread = 1, stGroup = 2, stFreeze = 3 };

    // The per-channel fitting constants besides those the process blocks share.
    struct TChannelTypes {
        int32_t LevelDetectType = 0;
        int32_t LevelDetectTPType = 0;
        int32_t LevelDetectVUType = 0;
        int32_t LoudnessType = 0;
        int32_t FixedProcType = 0;
        int32_t FaderProcType = 0;
        int32_t MCFaderProcType = 0;
        int32_t DownmixType = 0;
    };

    explicit TFittingProcessor(Bo_ns::IBlockObject* Parent);
    ~TFittingProcessor() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "ForcedStrategy" and "UsedStrategy"; when writing without the flags 0x1C00 the DSP
    // list as "&DSPs". A stream older than 10.0.7.0 leaves ForcedStrategy 0. The ID is 16 afterwards.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    // After reading: the DSPs of the device as they are now.
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetName() override { return u"DSP Fitting"; }

    // ---- IFittingProcessor
    IPXObject* AsPXObject() override { return this; }
    bool UpdateFitting() override;
    bool GetFittingConsts(TDSPFittingConsts& Consts) override;
    int32_t GetDSPPluginMask() override { return FDSPPluginMask; }
    double RateProcOnDSP(IDSP* DSP, IDSPProcessBlock* Block) override;
    int32_t GetMinOFCount() override { return FConsts.MinOFCount; }
    TDSPModule* FindModule(uint32_t ModuleID) override;
    bool IsFitted() override;
    int32_t CountFunctionUse(int32_t FunctionID) override;
    int64_t GetTotalTicks() override;
    int64_t GetTotalMemory() override;
    double GetLoad() override { return FLoad; }
    Bo_ns::IBOBaseVector* GetDSPs() override { return &FDSPs; }
    Bo_ns::IBOBaseVector* GetUnassignedProcs() override { return &FUnassigned; }
    const std::vector<TDSPModule*>* GetDSPModules() override { return &FDSPModules; }
    void SetForcedStrategy(int32_t Strategy) override { FForcedStrategy = Strategy; }
    int32_t GetUsedStrategy() override { return FUsedStrategy; }

    // "Auto", "Spread", "Group", "Freeze"; "unknown" for any other number.
    static UnicodeString GetStrategyName(int32_t Strategy);
    int32_t GetForcedStrategy() const noexcept { return FForcedStrategy; }
    void SetUsedStrategy(int32_t Strategy) noexcept { FUsedStrategy = Strategy; }
    bool IsUpdated() const noexcept { return FUpdated; }
    // The result of the last run, without running one.
    bool WasFitted() const noexcept { return FFitted; }
    int32_t GetModuleCount() const noexcept { return FModuleCount; }
    const TDSPFittingConsts& GetConsts() const noexcept { return FConsts; }
    const TChannelTypes& GetChannelTypes() const noexcept { return FChannelTypes; }
    const std::set<uint32_t>& GetChannelProcTypes() const noexcept { return FChannelProcTypes; }
    uint32_t GetDSPCount() { return FDSPs.Size(); }
    TDSP* GetDSPAt(uint32_t Index);
    uint32_t GetUnassignedCount() { return FUnassigned.Size(); }
    TDSPProcessBlock* GetUnassignedAt(uint32_t Index);
    // The blocks rated on a DSP by RateProc since the last try began (ResetFitting).
    uint64_t GetTrials() const noexcept { return FTrials; }

    // ---- the run
    bool FitAuto();
    bool FittingSpreadFunctions();
    bool FittingGroupFunctions();
    // The largest use in percent of the DSP resources, the module channels and the faders.
    double ComputeLoad();

    // ---- building (the blocks of a run and the DSPs)
    bool ResetFitting();
    bool BuildProcessings();
    bool InitDSPs();

    // ---- placing and rating
    bool PlaceOutputFunctions();
    bool PlaceSumBuses();
    bool PlaceProcessingsLeft();
    TDSP* RateProc(TDSPProcessBlock* Block);
    TDSP* GetBestDSP();
    TDSPProcessBlock* FindProcByCounter(int32_t ProcessType, int32_t Counter);
    TDSPProcessBlock* FindBiggestChannelProc(const Dspfunctions_ns::TDSPResource& Capacity);

private:
    // A type of a block's function and that function's limit of blocks of the type on one DSP.
    struct TTypeLimit {
        int32_t Type;
        int32_t MaxPerDSP;
    };
    // RateProcOnDSP on a block known to be one. Limits, when given, are the block's TTypeLimit in place
    // of CheckMaxPerDSP; ModuleFree, when given, the free channels of the DSP's module.
    double RateOnDSP(IDSP* DSP, TDSPProcessBlock* Block, const std::vector<TTypeLimit>* Limits,
                     const Dspfunctions_ns::TDSPChannelResource* ModuleFree);
    // Places the block on the DSP: the DSP takes it out of the unplaced list.
    void Place(TDSPProcessBlock* Block, TDSP* DSP);
    // A new block at the end of the unplaced list, typed, with the object ID.
    TDSPProcessBlock* AppendBlock(int32_t ProcessType, uint32_t ObjectID);
    // The fitting constants from the lookup object (a DSP module's project object).
    void ReadConsts(IPXObject* Source);
    void BuildLevelDetectors(ILogic* Logic);
    void BuildFixedProcs(IAudio* Audio);
    void BuildDownmixes(IAudio* Audio);
    void BuildFaderLayers(IAudio* Audio);
    void BuildMultiChannels(IAudio* Audio);
    int32_t BuildSumBlocks(IAudio* Audio);
    int32_t BuildTalkback();
    int32_t BuildOutputFunctions(IAudio* Audio);
    // Splits the largest block of the type by the counter until Count reaches Target or the largest
    // fits under the limit; Count grows by the siblings made.
    void SplitLargest(int32_t Type, int32_t OtherType, int32_t Counter, int32_t Limit, int32_t Target, int32_t& Count);
    // Whether the device has processing that needs a DSP.
    bool HasProcessing(IAudio* Audio, ILogic* Logic);
    // The function ids counted together with the function: its plug-in group, else itself.
    TDSPFunctionIDSet FunctionGroup(int32_t FunctionID);

    bool FUpdated = false;
    bool FFitted = false;
    // InitDSPs ran at least once (after reading or in a run).
    bool FDSPsInitialised = false;
    // The warning on an undefined MAX_SUM_LINES was written in this run.
    bool FMaxSumLinesLogged = false;
    int32_t FModuleCount = 0;
    int32_t FDSPPluginMask = 0;
    TDSPFittingConsts FConsts;
    TChannelTypes FChannelTypes;
    int32_t FForcedStrategy = stAuto;
    int32_t FUsedStrategy = stSpread;
    std::set<uint32_t> FChannelProcTypes;
    std::vector<TDSPModule*> FDSPModules;
    std::vector<IPXObject*> FModuleObjects;
    TPXObjectVec FDSPs;
    TPXObjectVec FUnassigned;
    double FLoad = 0.0;
    uint64_t FTrials = 0;
};

} // namespace Pxd_ns
