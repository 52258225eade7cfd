// The process block's tree, types, sizes, trials, names and stream; its resource adjusters are in
// DSPBlockAdjusters.cpp.
#include "VAQPXData/Audio/DSPProcessBlock.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;
using Dspfunctions_ns::TDSPFunction;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Dspfunctions_ns::TDSPResource;

namespace {

constexpr uint32_t ProcBlockLogWarning = 0x2003;

const TVAQClassID& ProcessBlockClassID() noexcept {
    static const TVAQClassID& ID =
        FindPXClassID("TDSPProcessBlock") != nullptr ? *FindPXClassID("TDSPProcessBlock") : EmptyClassID;
    return ID;
}

// The record of a block without function: empty label, no resources, no default processings.
const TDSPFunction& EmptyProcFunction() {
    static const TDSPFunction Empty;
    return Empty;
}

// Rounds n up to a multiple of g (g <= 0 counts as 1; n = 0 stands for g); limited to the int32 range.
uint32_t RoundUpToGroup(uint32_t N, int32_t G) noexcept {
    const uint64_t Group = G <= 0 ? 1u : static_cast<uint64_t>(G);
    const uint64_t Value = N == 0 ? Group : N;
    const uint64_t Rounded = ((Value - 1) / Group + 1) * Group;
    return static_cast<uint32_t>(std::min<uint64_t>(Rounded, INT32_MAX));
}

std::atomic<bool> UsedCaching{true};
// Moves on with every switch of the caching, so that nothing kept before counts; starts above 0.
std::atomic<uint64_t> UsedEpoch{1};
std::atomic<uint64_t> UsedComputations{0};

} // namespace

TDSPProcessBlock::TDSPProcessBlock(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0),
      FSubProcs(new TPXObjectVec(&ProcessBlockClassID(), this, SubProcsChildID, u"SubProcessing", 0)) {
    SetClassInfo(&ProcessBlockClassID());
    Reset();
}

TDSPProcessBlock::TDSPProcessBlock(IBlockObject* Parent, int32_t ProcessType) : TDSPProcessBlock(Parent) {
    SetProcessType(ProcessType);
}

TDSPProcessBlock::~TDSPProcessBlock() {
    // The block above no longer has this one's use in it.
    if (TDSPProcessBlock* Parent = GetParentBlock())
        Parent->DropKeptUse();
    DeleteSubProcs();
    delete FSubProcs;
}

IVAQClass* TDSPProcessBlock::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Block = new TDSPProcessBlock(Parent);
    ClassInfo = Block->GetClassInfo();
    return static_cast<TPXObject*>(Block);
}

// ---- tree

uint32_t TDSPProcessBlock::GetSubProcCount() {
    return FSubProcs->Size();
}

TDSPProcessBlock* TDSPProcessBlock::GetSubProcAt(uint32_t Index) {
    if (Index >= FSubProcs->Size())
        return nullptr;
    return dynamic_cast<TDSPProcessBlock*>(FSubProcs->GetByIndex(Index));
}

TDSPProcessBlock* TDSPProcessBlock::GetParentBlock() {
    IBlockObject* List = GetParent();
    return List != nullptr ? dynamic_cast<TDSPProcessBlock*>(List->GetParent()) : nullptr;
}

void TDSPProcessBlock::DeleteSubProcs() {
    FSubProcs->DeleteAll();
    FSubProcClasses.clear();
}

TDSPProcessBlock* TDSPProcessBlock::NewSubProc(uint32_t Index) {
    return dynamic_cast<TDSPProcessBlock*>(FSubProcs->Add(Index));
}

void TDSPProcessBlock::InsertBorrowed(uint32_t Index, TDSPProcessBlock* Block) {
    FSubProcs->InsertElem(Index, Block, false);
}

void TDSPProcessBlock::RemoveBorrowed(TDSPProcessBlock* Block) {
    const int32_t Index = FSubProcs->GetIndexOf(Block);
    if (Index >= 0)
        FSubProcs->Remove(static_cast<uint32_t>(Index));
}

void TDSPProcessBlock::RecordClass(uint32_t Class, int32_t FunctionID) {
    const auto ID = static_cast<uint16_t>(FunctionID);
    FSubProcClasses[spcAny].insert(ID);
    FSubProcClasses[Class].insert(ID);
}

int32_t TDSPProcessBlock::GetDSPMask() {
    if (FDSPMask == 0) {
        IBaseDevice* Device = GetDevice();
        IFittingProcessor* Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
        FDSPMask =
            Fitter != nullptr ? Fitter->GetDSPPluginMask() : GetConst(u"RESOURCE.DSP_PLUGIN_MASK", nullptr, 0, 0);
    }
    return FDSPMask;
}

TDSPFittingConsts TDSPProcessBlock::GetFittingConsts() {
    TDSPFittingConsts Consts;
    IBaseDevice* Device = GetDevice();
    IFittingProcessor* Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
    if (Fitter != nullptr && Fitter->GetFittingConsts(Consts))
        return Consts;
    auto Const = [this](const char16_t* Key) {
        const int32_t Value = GetConst(Key, nullptr, 0, 0);
        return Value == TKindedValue::NoCapacity ? 0 : Value;
    };
    Consts.SumBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_SUMBLOCK");
    Consts.SumLineType = Const(u"RESOURCE.FIT_MACRO_PROC_SUMLINE");
    Consts.CFLineType = Const(u"RESOURCE.FIT_MACRO_PROC_CFLINE");
    Consts.OFBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_OFBLOCK");
    Consts.OFLineType = Const(u"RESOURCE.FIT_MACRO_PROC_OFLINE");
    Consts.SOFBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_SOFBLOCK");
    Consts.SOFLineType = Const(u"RESOURCE.FIT_MACRO_PROC_SOFLINE");
    Consts.TalkbackBlockType = Const(u"RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK");
    Consts.TalkbackLineType = Const(u"RESOURCE.FIT_MACRO_PROC_TALKBACKLINE");
    Consts.SumInputsDivider = Const(u"RESOURCE.SUM_INPUTS_DIVIDER");
    Consts.SOFInputsDivider = Const(u"RESOURCE.SOF_INPUTS_DIVIDER");
    Consts.MaxSumLines = Const(u"RESOURCE.MAX_SUM_LINES");
    Consts.MinOFCount = Const(u"RESOURCE.MIN_OF_COUNT");
    Consts.MinSOFCount = Const(u"RESOURCE.MIN_SOF_COUNT");
    return Consts;
}

bool TDSPProcessBlock::IsBlockType(int32_t ProcessType) noexcept {
    switch (ProcessType) {
    case 0x1203:
    case 0x1205:
    case 0x1207:
    case 0x1214:
    case 0x1216:
    case 0x1303:
    case 0x1305:
    case 0x1307:
    case 0x1314:
    case 0x1316:
        return true;
    default:
        return false;
    }
}

// ---- type

void TDSPProcessBlock::Reset() {
    DeleteSubProcs();
    FMFact = 0;
    FUserValue = 0;
    FRate = 0.0;
    FCapacitySet = false;
    FCapacity.Clear();
    FProcessTypeID = 0;
    FDSPMask = 0;
    FSizeA = 0;
    FSizeB = 0;
    FPairCount = 0;
    FResourceAdjuster = nullptr;
    MarkChanged();
}

void TDSPProcessBlock::SetCapacity(const TDSPResource& Capacity) {
    DeleteSubProcs();
    FCapacity = Capacity;
    FCapacitySet = true;
    MarkChanged();
}

void TDSPProcessBlock::SetProcessType(int32_t FunctionID) {
    if (FunctionID == 0) {
        Reset();
        return;
    }
    if (FunctionID == FProcessTypeID) {
        MarkChanged();
        return;
    }
    DeleteSubProcs();
    FProcessTypeID = FunctionID;
    FResourceAdjuster = nullptr;
    Dspfunctions_ns::TDSPFunctionPtr Function = TDSPFunctionsInfo::FindFunction(FunctionID, GetDSPMask());
    if (Function == nullptr) {
        // An unknown function: the type is kept with the record the block had.
        MarkChanged();
        return;
    }
    FFunction = std::move(Function);
    const int32_t Defaults = std::clamp<int32_t>(FFunction->DefaultProcCount, 0, TDSPFunction::MaxDefaultProcs);
    for (int32_t I = 0; I < Defaults; ++I)
        AddSubProc(FFunction->DefaultProcs[I], 0, spcStandard);
    FMFact = 1;
    SetupByType();
    MarkChanged();
}

void TDSPProcessBlock::SetupByType() {
    IBaseDevice* Device = GetDevice();
    TDSPProcessBlock* Parent = GetParentBlock();
    const bool Gen21 = (FProcessTypeID & 0xFF00) == 0x1300;
    const auto ObjectID = GetID();
    switch (FProcessTypeID) {
    case 0x1215:
    case 0x1315:
    case 0x1210:
    case 0x1310: {
        FResourceAdjuster = Gen21 ? &TDSPProcessBlock::AdjustLine21 : &TDSPProcessBlock::AdjustLine;
        if (Parent != nullptr)
            SetMFact(Parent->GetMFact());
        const bool CleanFeed = (FProcessTypeID & 0xFF) == 0x10;
        ISumBus* Bus = nullptr;
        if (Device != nullptr)
            Bus = CleanFeed ? Device->FindCleanFeedBus(ObjectID) : Device->FindSumBus(ObjectID);
        FPairCount = Bus != nullptr && Bus->GetBusFormat() == 2 ? 3 : 1;
        break;
    }
    case 0x1217:
    case 0x1317:
        FResourceAdjuster = Gen21 ? &TDSPProcessBlock::AdjustLine21 : &TDSPProcessBlock::AdjustLine;
        if (Parent != nullptr)
            SetMFact(Parent->GetMFact());
        FPairCount = 1;
        break;
    case 0x1214:
    case 0x1314: {
        FResourceAdjuster = Gen21 ? &TDSPProcessBlock::AdjustBlock21 : &TDSPProcessBlock::AdjustBlock;
        IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixer(static_cast<uint8_t>(ObjectID)) : nullptr;
        if (Mixer != nullptr && ObjectID <= 0xFF && Mixer->IsAutomixOn())
            AddSubProc(61, 0, spcAdditional);
        break;
    }
    case 0x1216:
    case 0x1316:
        FResourceAdjuster = Gen21 ? &TDSPProcessBlock::AdjustBlock21 : &TDSPProcessBlock::AdjustBlock;
        break;
    case 0x1205:
    case 0x1305:
        if (Gen21)
            FResourceAdjuster = &TDSPProcessBlock::AdjustOFBlock21;
        EnsureLines(GetFittingConsts().OFLineType, 2);
        break;
    case 0x1207:
    case 0x1307: {
        FResourceAdjuster = &TDSPProcessBlock::AdjustSOFBlock;
        const TDSPFittingConsts Consts = GetFittingConsts();
        EnsureLines(Consts.SOFLineType, static_cast<uint32_t>(std::max(Consts.SOFInputsDivider, 0)));
        break;
    }
    case 61:
        FResourceAdjuster = &TDSPProcessBlock::AdjustAutomix;
        break;
    case 66:
        FResourceAdjuster = &TDSPProcessBlock::AdjustDelay2;
        FSizeA = Parent != nullptr ? Parent->GetProcessTypeID() : 0;
        break;
    default:
        break;
    }
}

void TDSPProcessBlock::SetProcessTypeByName(const UnicodeString& Name) {
    SetProcessType(TDSPFunctionsInfo::FindFunctionID(Name, GetDSPMask()));
}

const TDSPFunction& TDSPProcessBlock::GetFunctionRecord() {
    return FFunction != nullptr ? *FFunction : EmptyProcFunction();
}

void TDSPProcessBlock::SetSizing(int32_t A, int32_t B) {
    FSizeA = A;
    FSizeB = B;
    MarkChanged();
}

// ---- sizes

void TDSPProcessBlock::SetMFact(uint32_t Multiplicity) {
    const TDSPFittingConsts C = GetFittingConsts();
    const int32_t Type = FProcessTypeID;
    if (Type != 0 && Type == C.SumBlockType) {
        for (uint32_t I = 0; I < GetSubProcCount(); ++I)
            if (TDSPProcessBlock* Sub = GetSubProcAt(I))
                Sub->SetMFact(Multiplicity);
        FMFact = RoundUpToGroup(Multiplicity, C.SumInputsDivider);
    } else if (Type != 0 && (Type == C.SumLineType || Type == C.TalkbackLineType || Type == C.CFLineType)) {
        FMFact = RoundUpToGroup(Multiplicity, C.SumInputsDivider);
    } else if (Type != 0 && Type == C.TalkbackBlockType) {
        for (uint32_t I = 0; I < GetSubProcCount(); ++I)
            if (TDSPProcessBlock* Sub = GetSubProcAt(I))
                Sub->SetMFact(Multiplicity);
        FMFact = RoundUpToGroup(Multiplicity, C.SumInputsDivider);
    } else if (Type != 0 && Type == C.SOFLineType) {
        // Stored before the parent is asked: the parent's round over its lines then finds this one done.
        FMFact = RoundUpToGroup(Multiplicity, C.SOFInputsDivider);
        TDSPProcessBlock* Parent = GetParentBlock();
        if (Parent != nullptr && Parent->GetMFact() < FMFact)
            Parent->SetMFact(FMFact);
    } else if (Type != 0 && Type == C.SOFBlockType) {
        FMFact = RoundUpToGroup(Multiplicity, C.SOFInputsDivider);
        for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
            TDSPProcessBlock* Sub = GetSubProcAt(I);
            if (Sub != nullptr && Sub->GetMFact() < FMFact)
                Sub->SetMFact(FMFact);
        }
    } else if (Type != 0 && (Type == C.OFBlockType || Type == C.OFLineType || Type == 61)) {
        FMFact = Multiplicity;
    }
    MarkChanged();
}

int64_t TDSPProcessBlock::LineGroupSizeOf(const TDSPFittingConsts& C) const noexcept {
    int64_t G = 1;
    switch (FProcessTypeID) {
    case 0x1205:
    case 0x1305:
    case 0x1207:
    case 0x1307:
        G = C.SOFInputsDivider;
        break;
    case 0x1214:
    case 0x1216:
    case 0x1314:
    case 0x1316:
        G = C.SumInputsDivider;
        break;
    default:
        break;
    }
    return G <= 0 ? 1 : G;
}

int32_t TDSPProcessBlock::EnsureLines(int32_t FunctionID, uint32_t Multiplicity) {
    const TDSPFittingConsts C = GetFittingConsts();
    int64_t N = 0;
    switch (FProcessTypeID) {
    case 0x1205:
    case 0x1305:
        N = C.MinOFCount;
        break;
    case 0x1207:
    case 0x1307:
        N = C.MinSOFCount;
        break;
    default:
        break;
    }
    int64_t G = LineGroupSizeOf(C);
    if (N < 0)
        N = 0;
    if (N > MaxLineCount || G > MaxLineCount) {
        VAQLog(ProcBlockLogWarning, u"TDSPProcessBlock::EnsureLines: line count %d or group size %d capped at %d",
               static_cast<int32_t>(N), static_cast<int32_t>(G), MaxLineCount);
        N = std::min<int64_t>(N, MaxLineCount);
        G = std::min<int64_t>(G, MaxLineCount);
    }
    // The lines up to the minimum, then up to a whole number of groups.
    const int64_t Lines = std::max<int64_t>(GetSubProcCount(), N);
    const int64_t Target = (Lines + G - 1) / G * G;
    for (int64_t Count = GetSubProcCount(); Count < Target; ++Count)
        if (AddSubProcAt(FillerID, FunctionID, Multiplicity, -1, spcStandard) == nullptr)
            break;
    MarkChanged();
    return static_cast<int32_t>(GetSubProcCount() / G);
}

// ---- sub-processings

int32_t TDSPProcessBlock::CountSubProcs(uint32_t Class) {
    auto It = FSubProcClasses.find(Class);
    if (It == FSubProcClasses.end())
        return 0;
    int32_t Count = 0;
    for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = GetSubProcAt(I);
        if (Sub != nullptr && It->second.count(static_cast<uint16_t>(Sub->GetProcessTypeID())) != 0)
            ++Count;
    }
    return Count;
}

IDSPProcessBlock* TDSPProcessBlock::GetSubProc(int32_t Index, uint32_t Class) {
    auto It = FSubProcClasses.find(Class);
    if (It == FSubProcClasses.end() || Index < 0)
        return nullptr;
    int32_t Seen = 0;
    for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = GetSubProcAt(I);
        if (Sub != nullptr && It->second.count(static_cast<uint16_t>(Sub->GetProcessTypeID())) != 0) {
            if (Seen == Index)
                return Sub;
            ++Seen;
        }
    }
    return nullptr;
}

IDSPProcessBlock* TDSPProcessBlock::FindSubProc(int32_t ObjectID, int32_t ProcessType) {
    for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = GetSubProcAt(I);
        if (Sub != nullptr && static_cast<int32_t>(Sub->GetID()) == ObjectID && Sub->GetProcessTypeID() == ProcessType)
            return Sub;
    }
    return nullptr;
}

int32_t TDSPProcessBlock::CountFillers() {
    int32_t Count = 0;
    for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = GetSubProcAt(I);
        if (Sub != nullptr && Sub->GetID() == static_cast<uint32_t>(FillerID))
            ++Count;
    }
    return Count;
}

IDSPProcessBlock* TDSPProcessBlock::AddSubProc(int32_t FunctionID, int32_t ObjectID, uint32_t Class) {
    TDSPProcessBlock* Sub = nullptr;
    if (!FCapacitySet || CanAddSubProc(FunctionID)) {
        Sub = NewSubProc(InvalidIndex);
        if (Sub != nullptr) {
            Sub->SetID(static_cast<uint32_t>(ObjectID), 0);
            Sub->SetProcessType(FunctionID);
        }
    }
    RecordClass(Class, FunctionID);
    MarkChanged();
    return Sub;
}

IDSPProcessBlock* TDSPProcessBlock::AddSubProcByName(const UnicodeString& Name, uint32_t Class) {
    const int32_t ID = TDSPFunctionsInfo::FindFunctionID(Name, GetDSPMask());
    return ID == 0 ? nullptr : AddSubProc(ID, 0, Class);
}

IDSPProcessBlock* TDSPProcessBlock::AddSubProcAt(int32_t ObjectID, int32_t FunctionID, uint32_t Multiplicity,
                                                 int32_t Position, uint32_t Class) {
    MarkChanged();
    if (ObjectID != FillerID) {
        for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
            TDSPProcessBlock* Filler = GetSubProcAt(I);
            if (Filler == nullptr || Filler->GetID() != static_cast<uint32_t>(FillerID))
                continue;
            Filler->SetID(static_cast<uint32_t>(ObjectID), 0);
            Filler->SetProcessType(FunctionID);
            Filler->SetMFact(Multiplicity);
            return Filler;
        }
    }
    const uint32_t Index = Position < 0 ? InvalidIndex : static_cast<uint32_t>(Position);
    TDSPProcessBlock* Sub = NewSubProc(Index);
    if (Sub == nullptr)
        return nullptr;
    Sub->SetID(static_cast<uint32_t>(ObjectID), 0);
    Sub->SetProcessType(FunctionID);
    Sub->SetMFact(Multiplicity);
    RecordClass(Class, FunctionID);
    if (ObjectID != FillerID)
        EnsureLines(FunctionID, 2);
    return Sub;
}

bool TDSPProcessBlock::MoveSubProcs(uint32_t From, uint32_t To, uint32_t Count) {
    const uint32_t Size = GetSubProcCount();
    if (From >= Size || To >= Size || Count == 0 || Count > Size - std::max(From, To))
        return false;
    const bool Moved = FSubProcs->Move(From, To, Count);
    MarkChanged();
    return Moved;
}

const std::map<uint16_t, int32_t>& TDSPProcessBlock::KeptTypeCounts() {
    const uint64_t Now = UsedEpoch.load(std::memory_order_relaxed);
    if (FTypesEpoch != Now) {
        FTypeCounts.clear();
        if (FProcessTypeID != 0)
            ++FTypeCounts[static_cast<uint16_t>(FProcessTypeID)];
        for (uint32_t I = 0; I < GetSubProcCount(); ++I)
            if (TDSPProcessBlock* Sub = GetSubProcAt(I))
                for (const auto& [Type, Count] : Sub->KeptTypeCounts())
                    FTypeCounts[Type] += Count;
        FTypesEpoch = Now;
    }
    return FTypeCounts;
}

int32_t TDSPProcessBlock::CountTypesInSet(const TDSPFunctionIDSet& Set) {
    if (UsesUsedCache()) {
        const std::map<uint16_t, int32_t>& Counts = KeptTypeCounts();
        int32_t Kept = 0;
        for (uint16_t Type : Set) {
            auto It = Counts.find(Type);
            if (It != Counts.end())
                Kept += It->second;
        }
        return Kept;
    }
    int32_t Count = Set.count(static_cast<uint16_t>(FProcessTypeID)) != 0 && FProcessTypeID != 0 ? 1 : 0;
    for (uint32_t I = 0; I < GetSubProcCount(); ++I)
        if (TDSPProcessBlock* Sub = GetSubProcAt(I))
            Count += Sub->CountTypesInSet(Set);
    return Count;
}

int32_t TDSPProcessBlock::CollectProcessTypes(TDSPProcessTypeList& List) {
    if (FProcessTypeID != 0 &&
        std::none_of(List.begin(), List.end(), [this](const auto& Entry) { return Entry.first == FProcessTypeID; }))
        List.emplace_back(FProcessTypeID, this);
    for (uint32_t I = 0; I < GetSubProcCount(); ++I)
        if (TDSPProcessBlock* Sub = GetSubProcAt(I))
            Sub->CollectProcessTypes(List);
    return static_cast<int32_t>(List.size());
}

bool TDSPProcessBlock::CheckMaxPerDSP(IDSP* DSP) {
    if (DSP == nullptr)
        return true;
    auto Reached = [DSP](const TDSPFunction& Function, int32_t Type) {
        return Function.MaxPerDSP > 0 && DSP->CountProcsOfType(Type) >= Function.MaxPerDSP;
    };
    if (FFunction != nullptr && Reached(*FFunction, FProcessTypeID))
        return false;
    for (uint32_t I = 0; I < GetSubProcCount(); ++I) {
        TDSPProcessBlock* Sub = GetSubProcAt(I);
        if (Sub != nullptr && Sub->FFunction != nullptr && Reached(*Sub->FFunction, Sub->GetProcessTypeID()))
            return false;
    }
    return true;
}

// ---- resources

void TDSPProcessBlock::SetUsedCaching(bool On) noexcept {
    UsedCaching.store(On, std::memory_order_relaxed);
    UsedEpoch.fetch_add(1, std::memory_order_relaxed);
}

bool TDSPProcessBlock::IsUsedCaching() noexcept {
    return UsedCaching.load(std::memory_order_relaxed);
}

uint64_t TDSPProcessBlock::GetUsedComputations() noexcept {
    return UsedComputations.load(std::memory_order_relaxed);
}

void TDSPProcessBlock::ResetUsedComputations() noexcept {
    UsedComputations.store(0, std::memory_order_relaxed);
}

bool TDSPProcessBlock::UsesUsedCache() {
    return IsUsedCaching() && (GetDSPMask() & 0x01) == 0;
}

void TDSPProcessBlock::DropKeptUse() noexcept {
    for (TDSPProcessBlock* Block = this; Block != nullptr; Block = Block->GetParentBlock()) {
        Block->FUsedEpoch = 0;
        Block->FTypesEpoch = 0;
    }
}

TDSPResource TDSPProcessBlock::GetUsedResources() {
    TDSPChargedTypes Charged;
    if (!UsesUsedCache())
        return GetUsedResources(Charged);
    const uint64_t Now = UsedEpoch.load(std::memory_order_relaxed);
    if (FUsedEpoch != Now) {
        FUsedCache = GetUsedResources(Charged);
        FUsedEpoch = Now;
    }
    return FUsedCache;
}

TDSPResource TDSPProcessBlock::GetUsedResources(TDSPChargedTypes& Charged) {
    UsedComputations.fetch_add(1, std::memory_order_relaxed);
    TDSPResource Children;
    // Without the charging per type each sub-processing answers from what it keeps.
    const bool Kept = UsesUsedCache();
    for (uint32_t I = 0; I < GetSubProcCount(); ++I)
        if (TDSPProcessBlock* Sub = GetSubProcAt(I))
            Children += Kept ? Sub->GetUsedResources() : Sub->GetUsedResources(Charged);
    TDSPResource Total = Children;
    TDSPResource Own;
    if (FFunction != nullptr) {
        Own = FFunction->Resource;
        if ((GetDSPMask() & 0x01) != 0) {
            if (!Charged.insert(FProcessTypeID).second) {
                Own.SetMemPlugIn(0);
                Own.SetCacheMissTicks(0);
            }
        }
        Total += Own;
        if (FResourceAdjuster != nullptr)
            (this->*FResourceAdjuster)(Total, Own, Children);
    }
    Total.SetTicks(static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{Total.GetTicks()} + Own.GetCacheMissTicks(), INT32_MIN, INT32_MAX)));
    return Total;
}

TDSPResource TDSPProcessBlock::GetFreeResources() {
    TDSPChargedTypes Charged;
    return GetFreeResources(Charged);
}

TDSPResource TDSPProcessBlock::GetFreeResources(TDSPChargedTypes& Charged) {
    if (!FCapacitySet)
        return FCapacity;
    return FCapacity - (UsesUsedCache() ? GetUsedResources() : GetUsedResources(Charged));
}

bool TDSPProcessBlock::CanAddSubProc(int32_t FunctionID) {
    TDSPResource Used;
    {
        TSubProcClassGuard Classes(*this);
        TDSPProcessBlock* Trial = NewSubProc(InvalidIndex);
        if (Trial == nullptr)
            return !FCapacitySet;
        // The trial goes again however the computation ends.
        struct TDropTrial {
            TPXObjectVec& List;
            TDSPProcessBlock* Trial;
            ~TDropTrial() { List.Delete(static_cast<IBlockObject*>(Trial)); }
        } Drop{*FSubProcs, Trial};
        Trial->SetProcessType(FunctionID);
        MarkChanged();
        Used = GetUsedResources();
    }
    return !FCapacitySet || TDSPResource::FitsIn(Used, FCapacity);
}

TDSPResource TDSPProcessBlock::GetFreeResourcesWith(IDSPProcessBlock* Block) {
    auto* Borrowed = Block != nullptr ? dynamic_cast<TDSPProcessBlock*>(Block->AsPXObject()) : nullptr;
    if (Borrowed == nullptr || Borrowed == this)
        return FCapacity - GetUsedResources();
    // Without an adjuster of its own a block's use is its own plus its sub-processings': the block's
    // use adds to what is kept, and nothing moves.
    if (FResourceAdjuster == nullptr && UsesUsedCache() && Borrowed->UsesUsedCache()) {
        TDSPResource Used = GetUsedResources();
        Used += Borrowed->GetUsedResources();
        return FCapacity - Used;
    }
    TSubProcClassGuard Classes(*this);
    IBlockObject* Owner = Borrowed->GetParent();
    // The block is in this list only for the computation: its parent stays, so only its own list owns
    // it, and it leaves again however the computation ends.
    struct TGiveBack {
        TDSPProcessBlock& Self;
        TDSPProcessBlock* Block;
        IBlockObject* Owner;
        ~TGiveBack() {
            Self.RemoveBorrowed(Block);
            if (Block->GetParent() != Owner)
                Block->SetParent(Owner);
            Block->MarkChanged();
        }
    } GiveBack{*this, Borrowed, Owner};
    InsertBorrowed(InvalidIndex, Borrowed);
    MarkChanged();
    return FCapacity - GetUsedResources();
}

// ---- texts

UnicodeString TDSPProcessBlock::GetSubProcClassText(IDSPProcessBlock* Block) {
    auto* Child = Block != nullptr ? dynamic_cast<TDSPProcessBlock*>(Block->AsPXObject()) : nullptr;
    TDSPProcessBlock* Parent = Child != nullptr ? Child->GetParentBlock() : nullptr;
    if (Parent == nullptr)
        return u"none";
    const auto Type = static_cast<uint16_t>(Child->GetProcessTypeID());
    UnicodeString Text;
    for (auto [Class, Name] : {std::pair{spcStandard, u"Standard"}, std::pair{spcAdditional, u"Additional"}}) {
        auto It = Parent->FSubProcClasses.find(Class);
        if (It != Parent->FSubProcClasses.end() && It->second.count(Type) != 0)
            Text += Name;
    }
    return Text;
}

UnicodeString TDSPProcessBlock::GetBlockName() {
    const UnicodeString Label = GetFunctionRecord().GetLabelText();
    const uint32_t ObjectID = GetID();
    const int32_t High = static_cast<int32_t>((ObjectID >> 8) & 0xFF);
    const int32_t Low = static_cast<int32_t>(ObjectID & 0xFF);
    const bool Filler = ObjectID == static_cast<uint32_t>(FillerID);
    IBaseDevice* Device = GetDevice();
    auto NameOf = [](IPXObject* Object, const char16_t* Fallback) {
        return Object != nullptr ? Object->GetName() : UnicodeString(Fallback);
    };
    switch (FProcessTypeID) {
    case 0x1009:
        return Platform::Format(u"Card %d Port %d", High, Low + 1);
    case 0x1109:
        return Platform::Format(u"Card %d Port %d Stagebox", High, Low + 1);
    case 0x1200:
    case 0x1300: {
        IFixedProc* Proc = Device != nullptr ? Device->FindFixedProc(ObjectID) : nullptr;
        return Proc != nullptr ? Proc->GetFixedProcName() : UnicodeString(u"(unknown FP)");
    }
    case 0x1201:
    case 0x1301:
        return Platform::Format(u"Fader%02d Layer %c", High, static_cast<char16_t>(u'A' + Low));
    case 0x1202:
    case 0x1221:
    case 0x1222:
    case 0x1302:
    case 0x1321:
    case 0x1322: {
        ILevelDetect* Detect = Device != nullptr ? Device->FindLevelDetect(ObjectID) : nullptr;
        return Detect != nullptr ? Detect->GetLevelDetectName() : UnicodeString(u"(unknown LV)");
    }
    case 0x1206:
    case 0x1306:
        if (Filler)
            return u"(Fill)";
        return NameOf(Device != nullptr ? Device->FindOutputFct(ObjectID) : nullptr, u"(unknown OF)");
    case 0x1208:
    case 0x1308:
        if (Filler)
            return u"(Fill)";
        return NameOf(Device != nullptr ? Device->FindSuperOutputFct(ObjectID) : nullptr, u"(unknown SOF)");
    case 0x1210:
    case 0x1310: {
        ISumBus* Bus = Device != nullptr ? Device->FindCleanFeedBus(ObjectID) : nullptr;
        return Bus != nullptr ? Bus->GetBusName() : UnicodeString(u"(unknown CF)");
    }
    case 0x1214:
    case 0x1314: {
        IVirtualMixer* Mixer =
            Device != nullptr && ObjectID <= 0xFF ? Device->GetVirtualMixer(static_cast<uint8_t>(ObjectID)) : nullptr;
        if (Mixer == nullptr)
            return u"(unknown mixer Sum Block)";
        return Platform::Format(u"%s SumBlock %d Lines", Mixer->GetMixerName(), CountSubProcs(spcStandard));
    }
    case 0x1215:
    case 0x1315: {
        ISumBus* Bus = Device != nullptr ? Device->FindSumBus(ObjectID) : nullptr;
        return Bus != nullptr ? Bus->GetBusName() : UnicodeString(u"(unknown Bus)");
    }
    case 0x1216:
    case 0x1316:
        return u"Talkback Block";
    case 0x1217:
    case 0x1317:
        return NameOf(Device != nullptr ? Device->FindTalkbackMember(ObjectID) : nullptr, u"(unknown talkback member)");
    case 0x1219:
    case 0x1319: {
        IFaderCh* Channel = Device != nullptr ? Device->FindMultiChFaderCh(ObjectID) : nullptr;
        return Channel != nullptr ? Channel->GetFaderChName() : UnicodeString(u"(unknown MultiCh)");
    }
    case 0x1220:
    case 0x1320: {
        IDownmix* Downmix = Device != nullptr ? Device->FindDownmix(ObjectID) : nullptr;
        return NameOf(Downmix != nullptr ? Downmix->AsPXObject() : nullptr, u"(unknown DMX)");
    }
    default:
        return Label;
    }
}

void TDSPProcessBlock::DumpTree(std::vector<UnicodeString>& Lines, int32_t Indent) {
    const uint32_t Subs = GetSubProcCount();
    if (FProcessTypeID != 0) {
        const UnicodeString Blanks(static_cast<size_t>(std::clamp(Indent, 0, MaxLineCount)), u' ');
        Lines.push_back(Blanks + Platform::Format(u"Type: %-10s, ID:%2d, Subs:%2d, Res:%s",
                                                  GetFunctionRecord().GetLabelText(), static_cast<int32_t>(GetID()),
                                                  static_cast<int32_t>(Subs), GetUsedResources().Dump()));
    }
    for (uint32_t I = 0; I < Subs; ++I)
        if (TDSPProcessBlock* Sub = GetSubProcAt(I))
            Sub->DumpTree(Lines, Indent + 4);
    if (Subs != 0)
        Lines.push_back(UnicodeString());
}

// ---- stream

int16_t TDSPProcessBlock::DoIOObject(TBlockFilter* Filter) {
    if (Filter->GetState() != bfsWriting)
        return Filter->GetResult();
    const TDSPFittingConsts C = GetFittingConsts();
    const int32_t Type = FProcessTypeID;
    const bool Macro = Type != 0 && (Type == C.SumBlockType || Type == C.OFBlockType || Type == C.SOFBlockType ||
                                     Type == C.TalkbackBlockType);
    StreamValuesBlock(Filter, [&](TBlockFilter* Sub) {
        auto TypeValue = static_cast<uint32_t>(Type);
        Sub->DoIO(u"ProcessTypeID", TypeValue);
        if (Macro) {
            uint32_t MFact = FMFact;
            auto Size = static_cast<uint32_t>(CountSubProcs(spcStandard));
            Sub->DoIO(u"MFact", MFact);
            Sub->DoIO(u"Size", Size);
        }
        if (Type != 0 && Type == C.SumBlockType && GetSubProcCount() != 0) {
            IDSPProcessBlock* First = GetSubProc(0, spcStandard);
            auto FirstBus = static_cast<uint16_t>(First != nullptr ? First->AsPXObject()->AsBlockObject()->GetID() : 0);
            IBaseDevice* Device = GetDevice();
            const uint32_t ObjectID = GetID();
            IVirtualMixer* Mixer = Device != nullptr && ObjectID <= 0xFF
                                       ? Device->GetVirtualMixer(static_cast<uint8_t>(ObjectID))
                                       : nullptr;
            auto MultiCh = static_cast<uint16_t>(Mixer != nullptr ? Mixer->GetMultiChCount() : 0);
            Sub->DoIO(u"FirstBusIndex", FirstBus);
            Sub->DoIO(u"MultiChCount", MultiCh);
        }
    });
    if (Type == DSPRootType && (Filter->GetFlags() & NoChildrenFlag) == 0) {
        IBlockObject* List = FSubProcs;
        Filter->DoIONamedBO(u"&SubProcs", List, 2);
    }
    return Filter->GetResult();
}

} // namespace Pxd_ns
