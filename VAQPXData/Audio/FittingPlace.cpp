// TFittingProcessor: the three placing steps, the choice of the next block and of the DSP that rates best for it,
// and the rating of a block on a DSP by the Spread or Group strategy.
#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPChannelResource;
using Dspfunctions_ns::TDSPResource;

namespace {

constexpr uint32_t FittingLogDetail = 0x2005;
constexpr uint32_t FittingLogWarning = 0x2003;

} // namespace

void TFittingProcessor::Place(TDSPProcessBlock* Block, TDSP* DSP) {
    // The DSP takes the block out of the unplaced list as it becomes its parent.
    DSP->InsertProc(Block);
}

TDSPProcessBlock* TFittingProcessor::FindProcByCounter(int32_t ProcessType, int32_t Counter) {
    TDSPProcessBlock* Found = nullptr;
    int32_t Largest = 0;
    // An undefined type (0) names no block.
    if (ProcessType == 0 || Counter < 0 || Counter >= TDSPResource::CounterCount)
        return nullptr;
    for (uint32_t I = 0; I < FUnassigned.Size(); ++I) {
        TDSPProcessBlock* Block = GetUnassignedAt(I);
        if (Block == nullptr || (ProcessType != AnyType && Block->GetProcessTypeID() != ProcessType))
            continue;
        const int32_t Value = Block->GetUsedResources().GetValue(Counter);
        if (Found == nullptr || Value > Largest) {
            Found = Block;
            Largest = Value;
        }
    }
    return Found;
}

TDSPProcessBlock* TFittingProcessor::FindBiggestChannelProc(const TDSPResource& Capacity) {
    TDSPProcessBlock* Found = nullptr;
    double Largest = 0.0;
    for (uint32_t I = 0; I < FUnassigned.Size(); ++I) {
        TDSPProcessBlock* Block = GetUnassignedAt(I);
        if (Block == nullptr || FChannelProcTypes.count(static_cast<uint32_t>(Block->GetProcessTypeID())) == 0)
            continue;
        const double Load = TDSPResource::LoadFactor(Block->GetUsedResources(), Capacity);
        if (Found == nullptr || Load > Largest) {
            Found = Block;
            Largest = Load;
        }
    }
    return Found;
}

TDSP* TFittingProcessor::GetBestDSP() {
    TDSP* Best = nullptr;
    double BestRate = 0.0;
    for (uint32_t I = 0; I < FDSPs.Size(); ++I) {
        TDSP* DSP = GetDSPAt(I);
        if (DSP == nullptr)
            continue;
        const double Rate = DSP->GetRating();
        DSP->SetRate(Rate);
        if (Best == nullptr || Rate > BestRate) {
            Best = DSP;
            BestRate = Rate;
        }
    }
    return Best;
}

TDSP* TFittingProcessor::RateProc(TDSPProcessBlock* Block) {
    TDSP* Candidate = nullptr;
    double Best = 0.0;
    if (Block == nullptr)
        return nullptr;
    // What the block asks of every DSP alike, found once: the types of its functions that set a limit
    // per DSP (in CheckMaxPerDSP's order), and the free channels of each module, which no rating changes.
    std::vector<TTypeLimit> Limits;
    if (Block->GetFunctionRecord().MaxPerDSP > 0)
        Limits.push_back({Block->GetProcessTypeID(), Block->GetFunctionRecord().MaxPerDSP});
    for (uint32_t I = 0; I < Block->GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = Block->GetSubProcAt(I);
        if (Sub != nullptr && Sub->GetFunctionRecord().MaxPerDSP > 0)
            Limits.push_back({Sub->GetProcessTypeID(), Sub->GetFunctionRecord().MaxPerDSP});
    }
    std::vector<std::pair<uint32_t, TDSPChannelResource>> ModulesFree;
    for (uint32_t I = 0; I < FDSPs.Size(); ++I) {
        TDSP* DSP = GetDSPAt(I);
        if (DSP == nullptr)
            continue;
        const uint32_t Module = DSP->GetID() >> 4;
        auto Free = std::find_if(ModulesFree.begin(), ModulesFree.end(),
                                 [Module](const auto& Known) { return Known.first == Module; });
        if (Free == ModulesFree.end())
            Free = ModulesFree.insert(ModulesFree.end(), {Module, DSP->GetFreeChannels()});
        ++FTrials;
        const double Rate = RateOnDSP(DSP, Block, &Limits, &Free->second);
        DSP->SetRate(Rate);
        if (Rate != 0.0 && (Candidate == nullptr || Rate > Best)) {
            Candidate = DSP;
            Best = Rate;
        }
    }
    return Candidate;
}

double TFittingProcessor::RateProcOnDSP(IDSP* DSP, IDSPProcessBlock* Given) {
    auto* Block = Given != nullptr ? dynamic_cast<TDSPProcessBlock*>(Given->AsPXObject()) : nullptr;
    if (DSP == nullptr || Block == nullptr)
        return 0.0;
    return RateOnDSP(DSP, Block, nullptr, nullptr);
}

double TFittingProcessor::RateOnDSP(IDSP* DSP, TDSPProcessBlock* Block, const std::vector<TTypeLimit>* Limits,
                                    const TDSPChannelResource* ModuleFree) {
    IDSPProcessBlock* P = DSP->AsProcessBlock();
    const int32_t T = Block->GetProcessTypeID();
    if (Limits == nullptr) {
        if (!Block->CheckMaxPerDSP(DSP))
            return 0.0;
    } else {
        for (const TTypeLimit& Limit : *Limits)
            if (DSP->CountProcsOfType(Limit.Type) >= Limit.MaxPerDSP)
                return 0.0;
    }
    const bool SumLike = T != 0 && (T == FConsts.SumBlockType || T == FConsts.TalkbackBlockType);
    const bool OutputLike = T != 0 && (T == FConsts.OFBlockType || T == FConsts.SOFBlockType);
    if (SumLike) {
        if (static_cast<uint32_t>(Block->CountSubProcs(spcStandard)) > static_cast<uint32_t>(FConsts.MaxSumLines))
            return 0.0;
        if (P->FindSubProc(static_cast<int32_t>(Block->GetID()), T) != nullptr)
            return 0.0;
    }
    TDSPResource After = P->GetFreeResourcesWith(Block);
    for (int32_t K = 0; K <= TDSPResource::rcCount; ++K)
        if (After.GetValue(K) < 0)
            return 0.0;
    const TDSPResource Need = Block->GetUsedResources();
    TDSPResource Free = P->GetFreeResources();
    const TDSPChannelResource ChCap = DSP->GetChannelCapacity();
    const TDSPChannelResource ChFree = ModuleFree != nullptr ? *ModuleFree : DSP->GetFreeChannels();
    for (int32_t C = 0; C < 2; ++C) {
        const int32_t K = TDSPResource::rcChIn + C;
        Free.SetValue(K, ChFree.Values[C]);
        const int64_t Left = static_cast<int64_t>(ChFree.Values[C]) - Need.GetValue(K);
        if (Left < 0)
            return 0.0;
        After.SetValue(K, static_cast<int32_t>(Left));
    }
    double Rate = 0.0;
    if (FUsedStrategy == stSpread) {
        TDSPResource Cap = P->GetCapacity();
        Cap.SetValue(TDSPResource::rcChIn, ChCap.Values[0]);
        Cap.SetValue(TDSPResource::rcChOut, ChCap.Values[1]);
        Rate = TDSPResource::WeightedDelta(Free, After, Cap, true);
        if (SumLike)
            Rate /= DSP->CountProcsOfType(FConsts.SumBlockType) + DSP->CountProcsOfType(FConsts.TalkbackBlockType) + 1;
        else if (OutputLike)
            Rate /= DSP->CountProcsOfType(FConsts.OFBlockType) + DSP->CountProcsOfType(FConsts.SOFBlockType) + 1;
    } else {
        auto* Root = dynamic_cast<TDSPProcessBlock*>(P->AsPXObject());
        Rate = (Root != nullptr ? Root->GetSimilarity(Block) : 1.0) + 1.0;
    }
    return Rate;
}

bool TFittingProcessor::PlaceOutputFunctions() {
    // Every pass places a block (the unplaced list shrinks) or ends the step.
    for (;;) {
        TDSPProcessBlock* Block = FindProcByCounter(FConsts.OFBlockType, TDSPResource::rcTicks);
        if (Block == nullptr)
            Block = FindProcByCounter(FConsts.SOFBlockType, TDSPResource::rcTicks);
        if (Block == nullptr)
            return true;
        TDSP* DSP = RateProc(Block);
        if (DSP == nullptr)
            return false;
        Place(Block, DSP);
    }
}

bool TFittingProcessor::PlaceSumBuses() {
    if (FConsts.MaxSumLines == 0 && !FMaxSumLinesLogged &&
        (FindProcByCounter(FConsts.SumBlockType, TDSPResource::rcTicks) != nullptr ||
         FindProcByCounter(FConsts.TalkbackBlockType, TDSPResource::rcTicks) != nullptr)) {
        FMaxSumLinesLogged = true;
        VAQLog(FittingLogWarning, u"MAX_SUM_LINES is 0: no sum block can be placed");
    }
    // Every pass places a block, splits one (which moves at least one line group out of it) or ends
    // the step; a block that splits keeps fewer lines each time, so the step ends.
    for (;;) {
        TDSPProcessBlock* Block = FindProcByCounter(FConsts.SumBlockType, TDSPResource::rcTicks);
        if (Block == nullptr)
            Block = FindProcByCounter(FConsts.TalkbackBlockType, TDSPResource::rcTicks);
        if (Block == nullptr)
            return true;
        for (;;) {
            TDSP* DSP = RateProc(Block);
            if (DSP != nullptr) {
                Place(Block, DSP);
                break;
            }
            if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
                VAQLog(FittingLogDetail, u"VM %d mixing block splitting from %d lines",
                       static_cast<int32_t>(Block->GetID() & 0xFF), Block->CountSubProcs(spcStandard));
            TDSPProcessBlock* Split = Block->SplitToFit(GetBestDSP());
            if (Split == nullptr)
                return false;
            Block = Split;
        }
    }
}

bool TFittingProcessor::PlaceProcessingsLeft() {
    Vaqinfo_ns::TVAQFI Trace(u"TFittingProcessor::PlaceProcessingsLeft");
    TDSP* Best = GetBestDSP();
    const TDSPResource Capacity = Best != nullptr ? Best->GetCapacity() : TDSPResource();
    // The step neither splits nor adds blocks, so an unplaced block keeps its use and its load
    // factor: each is computed once, and every pass picks from them as FindBiggestChannelProc
    // would (the largest, the first of equals, in the unplaced list's order).
    struct TCandidate {
        TDSPProcessBlock* Block;
        double Load;
    };
    std::vector<TCandidate> Candidates;
    Candidates.reserve(FUnassigned.Size());
    for (uint32_t I = 0; I < FUnassigned.Size(); ++I) {
        TDSPProcessBlock* Block = GetUnassignedAt(I);
        if (Block != nullptr && FChannelProcTypes.count(static_cast<uint32_t>(Block->GetProcessTypeID())) != 0)
            Candidates.push_back({Block, TDSPResource::LoadFactor(Block->GetUsedResources(), Capacity)});
    }
    int32_t Number = 0;
    // Every pass places a block (it leaves the candidates) or ends the step.
    while (!Candidates.empty()) {
        size_t Found = 0;
        for (size_t I = 1; I < Candidates.size(); ++I)
            if (Candidates[I].Load > Candidates[Found].Load)
                Found = I;
        TDSPProcessBlock* Block = Candidates[Found].Block;
        Candidates.erase(Candidates.begin() + static_cast<std::ptrdiff_t>(Found));
        Block->SetUserValue(++Number);
        TDSP* DSP = RateProc(Block);
        if (DSP == nullptr)
            return false;
        Place(Block, DSP);
    }
    return true;
}

} // namespace Pxd_ns
