// The DSP's placing, channel figures, rating, counts and stream, and its rating job.
#include "VAQPXData/Audio/DSP.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPChannelResource;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Dspfunctions_ns::TDSPResource;

namespace {

const TVAQClassID& DSPClassID() noexcept {
    static const TVAQClassID& ID = FindPXClassID("TDSP") != nullptr ? *FindPXClassID("TDSP") : EmptyClassID;
    return ID;
}

} // namespace

// ---- rating job

void TRateJob::Setup(IDSPProcessBlock* Block, std::atomic<int32_t>* Pending) {
    FBlock = Block;
    FPending = Pending;
    if (FPending != nullptr)
        FPending->fetch_add(1);
}

int32_t TRateJob::Run() {
    FResult = 0.0;
    if (FOwner == nullptr || FBlock == nullptr || FPending == nullptr)
        return 0;
    // A DSP outside a fitting processor has nobody to rate it: the result stays 0.
    if (IFittingProcessor* Fitter = FOwner->GetFittingProcessor())
        FResult = Fitter->RateProcOnDSP(FOwner, FBlock);
    FBlock = nullptr;
    return FPending->fetch_sub(1) - 1;
}

void TRateJob::Release() {
    if (FOwner != nullptr && FOwner->FRateJob == this)
        FOwner->FRateJob = nullptr;
    delete this;
}

// ---- DSP

TDSP::TDSP(IBlockObject* Parent) : TDSPProcessBlock(Parent), FRateJob(new TRateJob(this)) {
    SetClassInfo(&DSPClassID());
    SetProcessType(DSPRootType);
}

TDSP::~TDSP() {
    if (FRateJob != nullptr) {
        FRateJob->FOwner = nullptr;
        delete FRateJob;
    }
}

IVAQClass* TDSP::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* DSP = new TDSP(Parent);
    ClassInfo = DSP->GetClassInfo();
    return static_cast<TPXObject*>(static_cast<TDSPProcessBlock*>(DSP));
}

IFittingProcessor* TDSP::GetFittingProcessor() {
    IBlockObject* List = GetParent();
    IBlockObject* Owner = List != nullptr ? List->GetParent() : nullptr;
    return Owner != nullptr ? dynamic_cast<IFittingProcessor*>(Owner) : nullptr;
}

void TDSP::SetCapacity(const TDSPResource& Capacity) {
    SetDSPMask(GetConst(u"RESOURCE.DSP_PLUGIN_MASK", nullptr, 0, 0));
    TDSPProcessBlock::SetCapacity(Capacity);
}

void TDSP::InsertProc(IDSPProcessBlock* Block) {
    auto* Placed = Block != nullptr ? dynamic_cast<TDSPProcessBlock*>(Block->AsPXObject()) : nullptr;
    if (Placed == nullptr || Placed == static_cast<TDSPProcessBlock*>(this))
        return;
    uint32_t Index = InvalidIndex;
    for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = GetSubProcAt(I);
        if (Sub != nullptr && Sub->GetProcessTypeID() == ReservedChannelType) {
            Index = I;
            break;
        }
    }
    // The block leaves the list that owns it and enters this one as its parent in one step; a block it
    // leaves no longer has its use.
    if (TDSPProcessBlock* Before = Placed->GetParentBlock())
        Before->MarkChanged();
    if (auto* From = dynamic_cast<IBOBaseVector*>(Placed->GetParent())) {
        const int32_t At = From->GetIndexOf(Placed);
        if (At >= 0)
            From->Remove(static_cast<uint32_t>(At));
    }
    SubProcs().InsertElem(Index, Placed, true);
    RecordClass(spcStandard, Placed->GetProcessTypeID());
    MarkChanged();
}

const std::vector<TDSP*>& TDSP::ModuleDSPs() {
    auto* List = dynamic_cast<IBOBaseVector*>(GetParent());
    if (List == nullptr) {
        FModuleDSPs.assign(1, this);
        FModuleKeySize = 0;
        return FModuleDSPs;
    }
    const uint32_t Module = GetID() >> 4;
    const uint32_t Size = List->Size();
    // A fitting run rates every block on every DSP: while the list keeps its size and this DSP its ID,
    // the module is the one found before.
    if (UsesUsedCache() && FModuleKeySize != 0 && FModuleKeyID == GetID() && FModuleKeySize == Size)
        return FModuleDSPs;
    FModuleDSPs.clear();
    for (uint32_t I = 0; I < Size; ++I) {
        auto* DSP = dynamic_cast<TDSP*>(List->GetByIndex(I));
        if (DSP != nullptr && DSP->GetID() >> 4 == Module)
            FModuleDSPs.push_back(DSP);
    }
    FModuleKeyID = GetID();
    FModuleKeySize = Size;
    return FModuleDSPs;
}

TDSPChannelResource TDSP::GetChannelCapacity() {
    if (FChannelCapacity.Values[0] == 0 || FChannelCapacity.Values[1] == 0) {
        TDSPChannelResource Sum;
        int64_t In = 0;
        int64_t Out = 0;
        for (TDSP* DSP : ModuleDSPs()) {
            const TDSPResource Capacity = DSP->GetCapacity();
            In += Capacity.GetChIn();
            Out += Capacity.GetChOut();
        }
        Sum.Values[0] = static_cast<int32_t>(std::clamp<int64_t>(In, INT32_MIN, INT32_MAX));
        Sum.Values[1] = static_cast<int32_t>(std::clamp<int64_t>(Out, INT32_MIN, INT32_MAX));
        FChannelCapacity = Sum;
    }
    return FChannelCapacity;
}

TDSPChannelResource TDSP::GetUsedChannels() {
    int64_t In = 0;
    int64_t Out = 0;
    for (TDSP* DSP : ModuleDSPs()) {
        const TDSPResource Used = DSP->GetUsedResources();
        In += Used.GetChIn();
        Out += Used.GetChOut();
    }
    TDSPChannelResource Sum;
    Sum.Values[0] = static_cast<int32_t>(std::clamp<int64_t>(In, INT32_MIN, INT32_MAX));
    Sum.Values[1] = static_cast<int32_t>(std::clamp<int64_t>(Out, INT32_MIN, INT32_MAX));
    return Sum;
}

TDSPChannelResource TDSP::GetFreeChannels() {
    const TDSPChannelResource Capacity = GetChannelCapacity();
    const TDSPChannelResource Used = GetUsedChannels();
    TDSPChannelResource Free;
    for (int I = 0; I < 2; ++I)
        Free.Values[I] = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{Capacity.Values[I]} - Used.Values[I], INT32_MIN, INT32_MAX));
    return Free;
}

double TDSP::GetRating() {
    return TDSPResource::LoadFactor(GetFreeResources(), GetCapacity()) +
           Dspfunctions_ns::ChannelLoad(GetFreeChannels(), GetChannelCapacity());
}

Vaqsvc_threads::IThreadedJob* TDSP::PrepareRateJob(IDSPProcessBlock* Block, std::atomic<int32_t>* Pending) {
    if (FRateJob == nullptr)
        FRateJob = new TRateJob(this);
    FRateJob->Setup(Block, Pending);
    return FRateJob;
}

int32_t TDSP::CountProcsOfType(int32_t ProcessType) {
    Dspfunctions_ns::TDSPFunctionPtr Function = TDSPFunctionsInfo::FindFunction(ProcessType, GetDSPMask());
    if (Function == nullptr)
        return 0;
    // A run asks for the same types in every trial: the sets found stay with the DSP while it keeps its use.
    const bool Keep = UsesUsedCache();
    if (Keep) {
        auto Found = FTypeSets.find(ProcessType);
        if (Found != FTypeSets.end())
            return CountTypesInSet(Found->second);
    }
    TDSPFunctionIDSet Set;
    if (!Function->PluginGroup.IsEmpty()) {
        std::vector<uint32_t> IDs;
        if (IPXHWDBPort* Port = GetHWDBPort())
            Port->GetKeyTerms(Function->PluginGroup, IDs);
        for (uint32_t ID : IDs)
            Set.insert(static_cast<uint16_t>(ID));
    }
    if (Set.empty())
        Set.insert(static_cast<uint16_t>(ProcessType));
    if (Keep)
        FTypeSets[ProcessType] = Set;
    return CountTypesInSet(Set);
}

int16_t TDSP::DoIOObject(TBlockFilter* Filter) {
    if (Filter->GetState() != bfsWriting)
        return Filter->GetResult();
    const TDSPResource Used = GetUsedResources();
    StreamValuesBlock(Filter, [&](TBlockFilter* Sub) {
        auto In = static_cast<uint16_t>(Used.GetChIn());
        auto Out = static_cast<uint16_t>(Used.GetChOut());
        Sub->DoIO(u"ChannelsIn", In);
        Sub->DoIO(u"ChannelsOut", Out);
    });
    if ((Filter->GetFlags() & NoChildrenFlag) == 0) {
        IBlockObject* List = &SubProcs();
        Filter->DoIONamedBO(u"&SubProcs", List, 2);
    }
    return Filter->GetResult();
}

} // namespace Pxd_ns
