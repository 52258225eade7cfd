// TDSP: one signal processor of a DSP module, the root block of what the fitting places on it, with its free room, its
// module's channel figures and its rating; TRateJob: the job that rates one block on it.
#pragma once

#include "Shared/Services/VAQJobManager.h"
#include "VAQPXData/Audio/DSPProcessBlock.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace Pxd_ns {

class TDSP;

// Rates a block on its DSP through the DSP's fitting processor. The fitting runs it on its own thread;
// only the pending counter, which the jobs of several DSPs may share, is changed atomically.
class TRateJob : public IDSPRateJob, public Vaqsvc_threads::IThreadedJob {
public:
    explicit TRateJob(TDSP* Owner) noexcept : FOwner(Owner) {}

    void Setup(IDSPProcessBlock* Block, std::atomic<int32_t>* Pending) override;
    double GetResult() override { return FResult; }
    Vaqsvc_threads::IThreadedJob* AsThreadedJob() override { return this; }
    int32_t Run() override;
    // Deletes the job; its DSP forgets it first.
    void Release() override;

    // ---- as a job of the thread service
    void DoTheWork() override { Run(); }
    void Free() override { Release(); }
    bool AutoFree() override { return false; }
    AnsiString GetName() override { return AnsiString("TRateJob"); }

private:
    friend class TDSP;
    TDSP* FOwner;
    IDSPProcessBlock* FBlock = nullptr;
    std::atomic<int32_t>* FPending = nullptr;
    double FResult = 0.0;
};

// Its object ID is module id * 16 + index: the DSPs of one list whose IDs agree after a shift by 4
// form one module, whose channels they share.
class TDSP : public TDSPProcessBlock, public IDSP {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDSP";
    // The reserved-channel type, before which placed blocks go.
    static constexpr int32_t ReservedChannelType = 0x2003;

    explicit TDSP(Bo_ns::IBlockObject* Parent);
    ~TDSP() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Writing only: "Values" with "ChannelsIn" and "ChannelsOut", then "&SubProcs" (not under 0x800).
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // ---- IDSP
    IPXObject* AsPXObject() override { return this; }
    IDSPProcessBlock* AsProcessBlock() override { return this; }
    IFittingProcessor* GetFittingProcessor() override;
    void SetCapacity(const Dspfunctions_ns::TDSPResource& Capacity) override;
    void InsertProc(IDSPProcessBlock* Block) override;
    Dspfunctions_ns::TDSPChannelResource GetChannelCapacity() override;
    Dspfunctions_ns::TDSPChannelResource GetUsedChannels() override;
    Dspfunctions_ns::TDSPChannelResource GetFreeChannels() override;
    double GetRating() override;
    Vaqsvc_threads::IThreadedJob* PrepareRateJob(IDSPProcessBlock* Block, std::atomic<int32_t>* Pending) override;
    IDSPRateJob* GetRateJob() override { return FRateJob; }
    int32_t CountProcsOfType(int32_t ProcessType) override;

private:
    friend class TRateJob;
    // The DSPs of this one's module in its list (itself included).
    const std::vector<TDSP*>& ModuleDSPs();

    Dspfunctions_ns::TDSPChannelResource FChannelCapacity;
    TRateJob* FRateJob; // owned
    // The types counted for a process type (its plug-in group, else itself), found once per DSP.
    std::map<int32_t, TDSPFunctionIDSet> FTypeSets;
    // The module's DSPs as last found, for this DSP's ID and the list's size then (size 0: none kept).
    std::vector<TDSP*> FModuleDSPs;
    uint32_t FModuleKeyID = 0;
    uint32_t FModuleKeySize = 0;
};

} // namespace Pxd_ns
