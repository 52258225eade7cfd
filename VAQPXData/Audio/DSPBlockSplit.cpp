// TDSPProcessBlock: moving line groups between a block and its split-off sibling, the splits the fitting makes, and
// the similarity of two blocks by their sub-processings.
#include "VAQDSPData/DSPFunctions.h"
#include "VAQPXData/Audio/DSPProcessBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPFunctionPtr;
using Dspfunctions_ns::TDSPFunctionsInfo;

namespace {

constexpr uint32_t BlockSplitLogDetail = 0x2005;

// The index of the first (or last) real line of the block whose type is a "Standard" one; -1 when none.
int32_t FindMovableLine(TDSPProcessBlock& Block, bool FromEnd) {
    const auto& Classes = Block.GetSubProcClasses();
    auto Standard = Classes.find(spcStandard);
    if (Standard == Classes.end())
        return -1;
    const auto Count = static_cast<int32_t>(Block.GetSubProcCount());
    for (int32_t Step = 0; Step < Count; ++Step) {
        const int32_t Index = FromEnd ? Count - 1 - Step : Step;
        TDSPProcessBlock* Line = Block.GetSubProcAt(static_cast<uint32_t>(Index));
        if (Line == nullptr || Line->GetID() == static_cast<uint32_t>(TDSPProcessBlock::FillerID))
            continue;
        if (Standard->second.count(static_cast<uint16_t>(Line->GetProcessTypeID())) != 0)
            return Index;
    }
    return -1;
}

// Moves one real line; false when the source has none.
bool MoveOneLine(TDSPProcessBlock& Source, TDSPProcessBlock& Destination, bool FromEnd) {
    const int32_t Index = FindMovableLine(Source, FromEnd);
    if (Index < 0)
        return false;
    TDSPProcessBlock* Line = Source.GetSubProcAt(static_cast<uint32_t>(Index));
    IDSPProcessBlock* Placed = Destination.AddSubProcAt(static_cast<int32_t>(Line->GetID()), Line->GetProcessTypeID(),
                                                        Line->GetMFact(), FromEnd ? 0 : -1, spcStandard);
    if (Placed == nullptr)
        return false;
    // A line given back may have taken the place of a filler behind the lines; it belongs at the front, so that a
    // group given back line by line from its end keeps its order.
    if (FromEnd)
        for (uint32_t At = 1; At < Destination.GetSubProcCount(); ++At)
            if (static_cast<IDSPProcessBlock*>(Destination.GetSubProcAt(At)) == Placed) {
                Destination.MoveSubProcs(At, 0, 1);
                break;
            }
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
        VAQLog(BlockSplitLogDetail, u"Moved Block Line %s from %s to %s", Line->GetBlockName(), Source.GetBlockName(),
               Destination.GetBlockName());
    Source.SubProcs().Delete(static_cast<uint32_t>(Index));
    Source.MarkChanged();
    return true;
}

// Gives every real line of the sibling back to the block (to its front, in their order) and deletes the sibling.
void MergeBack(TDSPProcessBlock& Block, TDSPProcessBlock* Sibling) {
    if (Sibling == nullptr)
        return;
    while (MoveOneLine(*Sibling, Block, true)) {
    }
    if (auto* List = dynamic_cast<IBOBaseVector*>(Sibling->GetParent())) {
        const int32_t At = List->GetIndexOf(Sibling);
        if (At >= 0) {
            List->Delete(static_cast<uint32_t>(At));
            return;
        }
    }
    delete Sibling;
}

// Runs a split's moves (true: the split succeeded). The sibling is kept only when they succeeded and it still has a
// line to give; otherwise, and on a throw, every line goes back and the answer is null.
template <class TMoves>
TDSPProcessBlock* FinishSplit(TDSPProcessBlock& Block, TDSPProcessBlock* Sibling, TMoves&& Moves) {
    bool Success = false;
    try {
        Success = Moves() && FindMovableLine(*Sibling, false) >= 0;
    } catch (...) {
        MergeBack(Block, Sibling);
        Block.ClearChanged();
        throw;
    }
    if (!Success) {
        MergeBack(Block, Sibling);
        Sibling = nullptr;
    }
    if (Success)
        Block.MarkChanged();
    else
        Block.ClearChanged();
    return Sibling;
}

} // namespace

int32_t TDSPProcessBlock::GetLineGroupSize() {
    return static_cast<int32_t>(std::min<int64_t>(LineGroupSizeOf(GetFittingConsts()), MaxLineCount));
}

bool TDSPProcessBlock::MoveBlockLine(TDSPProcessBlock* Source, TDSPProcessBlock* Destination, bool FromEnd) {
    if (Source == nullptr || Destination == nullptr || Source == Destination)
        return false;
    const int64_t G = Source->GetLineGroupSize();
    const int64_t Lines = Source->GetSubProcCount();
    const int64_t Real = Lines - Source->CountFillers();
    if (Lines < 2 * G || Real < G)
        return false;
    for (int64_t I = 0; I < G; ++I)
        if (!MoveOneLine(*Source, *Destination, FromEnd))
            return false;
    return true;
}

TDSPProcessBlock* TDSPProcessBlock::CloneForSplit() {
    if (!IsBlockType())
        return nullptr;
    auto* List = dynamic_cast<IBOBaseVector*>(GetParent());
    auto* Sibling = List != nullptr ? dynamic_cast<TDSPProcessBlock*>(List->Add(InvalidIndex)) : nullptr;
    if (Sibling == nullptr)
        return nullptr;
    Sibling->SetID(GetID(), sidQuiet);
    Sibling->SetProcessType(FProcessTypeID);
    Sibling->FMFact = FMFact;
    Sibling->FSizeA = FSizeA;
    Sibling->FSizeB = FSizeB;
    Sibling->FPairCount = FPairCount;
    Sibling->MarkChanged();
    return Sibling;
}

TDSPProcessBlock* TDSPProcessBlock::SplitToFit(IDSP* DSP) {
    if (DSP == nullptr || !IsBlockType())
        return nullptr;
    IFittingProcessor* Fitter = DSP->GetFittingProcessor();
    if (Fitter == nullptr) {
        IBaseDevice* Device = GetDevice();
        Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
    }
    TDSPProcessBlock* Sibling = CloneForSplit();
    if (Sibling == nullptr)
        return nullptr;
    return FinishSplit(*this, Sibling, [&] {
        bool SawPositive = false;
        int32_t Remembered = 0;
        double Rating = 0.0;
        // Every pass moves a line group or ends the loop.
        while (MoveBlockLine(this, Sibling, false)) {
            Rating = Fitter != nullptr ? Fitter->RateProcOnDSP(DSP, Sibling) : 0.0;
            if (Rating > 0.0) {
                SawPositive = true;
                Remembered = Sibling->CountSubProcs(spcStandard);
                continue;
            }
            if (SawPositive) {
                const int32_t G = Sibling->GetLineGroupSize();
                while (Sibling->CountSubProcs(spcStandard) > Remembered) {
                    bool Moved = true;
                    for (int32_t I = 0; I < G && Moved; ++I)
                        Moved = MoveOneLine(*Sibling, *this, true);
                    if (!Moved)
                        break;
                }
                return true;
            }
        }
        return SawPositive && Rating > 0.0;
    });
}

TDSPProcessBlock* TDSPProcessBlock::SplitByCounter(int32_t Counter, int32_t Parts, int32_t Share) {
    if (Parts <= 0 || Counter < 0 || Counter >= Dspfunctions_ns::TDSPResource::CounterCount)
        return nullptr;
    TDSPProcessBlock* Sibling = CloneForSplit();
    if (Sibling == nullptr)
        return nullptr;
    const TDSPFittingConsts C = GetFittingConsts();
    const bool SumLike =
        FProcessTypeID != 0 && (FProcessTypeID == C.SumBlockType || FProcessTypeID == C.TalkbackBlockType);
    int64_t Total = GetUsedResources().GetValue(Counter);
    if (Share > 1)
        Total = Total / Share * Parts;
    const int64_t Portion = Total / Parts;
    return FinishSplit(*this, Sibling, [&] {
        // Every pass moves a line group or ends the loop.
        for (;;) {
            const bool Enough = Sibling->GetUsedResources().GetValue(Counter) > Portion;
            const bool LinesOK =
                !SumLike || static_cast<uint32_t>(CountSubProcs(spcStandard)) <= static_cast<uint32_t>(C.MaxSumLines);
            if (Enough && LinesOK)
                return true;
            if (!MoveBlockLine(this, Sibling, false))
                return false;
        }
    });
}

double TDSPProcessBlock::GetSimilarity(TDSPProcessBlock* Other) {
    double Result = 1.0;
    if (Other == nullptr)
        return Result;
    const int32_t Mask = GetDSPMask();
    const int32_t OtherCount = Other->CountSubProcs(spcAny);
    for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = GetSubProcAt(I);
        if (Sub == nullptr || Sub->GetProcessTypeID() != Other->GetProcessTypeID())
            continue;
        const int32_t N = std::min(Sub->CountSubProcs(spcAny), OtherCount);
        int32_t Matches = 0;
        for (int32_t K = 0; K < N; ++K) {
            IDSPProcessBlock* A = Sub->GetSubProc(K, spcAny);
            IDSPProcessBlock* B = Other->GetSubProc(K, spcAny);
            if (A == nullptr || B == nullptr)
                continue;
            TDSPFunctionPtr FA = TDSPFunctionsInfo::FindFunction(A->GetProcessTypeID(), Mask);
            TDSPFunctionPtr FB = TDSPFunctionsInfo::FindFunction(B->GetProcessTypeID(), Mask);
            if (FA != nullptr && FB != nullptr ? FA->PlugInID == FB->PlugInID
                                               : A->GetProcessTypeID() == B->GetProcessTypeID())
                ++Matches;
        }
        Result += static_cast<double>(Matches + 1) / static_cast<double>(N + 1);
    }
    return Result;
}

} // namespace Pxd_ns
