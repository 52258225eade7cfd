// TDSPProcessBlock: a node of a device's DSP processing tree (a plug-in, a line, a block of lines, a DSP's root) that
// knows what its subtree costs, tries sub-processings against a capacity, names itself and dumps its tree.
#pragma once

#include "VAQDSPData/DSPFunctions.h"
#include "VAQDSPData/DSPResource.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>
#include <map>

namespace Pxd_ns {

// The sub-processing classes of a block: per class the function ids added under it.
using TDSPSubProcClasses = std::map<uint32_t, TDSPFunctionIDSet>;

// A block is computed data: it is written for reports and never read back. It takes no lock of its
// own; one block must not be changed from two threads at once.
class TDSPProcessBlock : public TPXObject, public IDSPProcessBlock {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDSPProcessBlock";
    // The object ID of a filler line, which serves nothing.
    static constexpr int32_t FillerID = 0xFFFF;
    static constexpr uint32_t SubProcsChildID = 1;
    // The process type of a DSP's root (no row of the function table has it).
    static constexpr int32_t DSPRootType = 0x1011;
    static constexpr uint32_t NoChildrenFlag = 0x800;
    // The most lines a block is filled up to, and the largest line group.
    static constexpr int32_t MaxLineCount = 4096;

    // Corrects the computed resources of special block types: (total, own, children).
    using TResourceAdjuster = void (TDSPProcessBlock::*)(Dspfunctions_ns::TDSPResource& Total,
                                                         const Dspfunctions_ns::TDSPResource& Own,
                                                         const Dspfunctions_ns::TDSPResource& Children);

    explicit TDSPProcessBlock(Bo_ns::IBlockObject* Parent);
    TDSPProcessBlock(Bo_ns::IBlockObject* Parent, int32_t ProcessType);
    ~TDSPProcessBlock() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Writing only: "Values" with "ProcessTypeID"; macro blocks add "MFact" and "Size", a sum block
    // with lines "FirstBusIndex" and "MultiChCount"; a DSP root adds "&SubProcs" (not under 0x800).
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    // ---- IDSPProcessBlock
    IPXObject* AsPXObject() override { return this; }
    int32_t CountSubProcs(uint32_t Class) override;
    IDSPProcessBlock* GetSubProc(int32_t Index, uint32_t Class) override;
    IDSPProcessBlock* FindSubProc(int32_t ObjectID, int32_t ProcessType) override;
    bool CanAddSubProc(int32_t FunctionID) override;
    Dspfunctions_ns::TDSPResource GetCapacity() override { return FCapacity; }
    Dspfunctions_ns::TDSPResource GetUsedResources() override;
    Dspfunctions_ns::TDSPResource GetUsedResources(TDSPChargedTypes& Charged) override;
    void SetUserValue(int32_t Value) override { FUserValue = Value; }
    int32_t GetUserValue() override { return FUserValue; }
    void SetProcessType(int32_t FunctionID) override;
    void SetProcessTypeByName(const UnicodeString& Name) override;
    IDSPProcessBlock* AddSubProcAt(int32_t ObjectID, int32_t FunctionID, uint32_t Multiplicity, int32_t Position,
                                   uint32_t Class) override;
    int32_t CountFillers() override;
    int32_t GetProcessTypeID() override { return FProcessTypeID; }
    void DumpTree(std::vector<UnicodeString>& Lines, int32_t Indent) override;
    const Dspfunctions_ns::TDSPFunction& GetFunctionRecord() override;
    IDSPProcessBlock* AddSubProc(int32_t FunctionID, int32_t ObjectID, uint32_t Class) override;
    IDSPProcessBlock* AddSubProcByName(const UnicodeString& Name, uint32_t Class) override;
    void SetMFact(uint32_t Multiplicity) override;
    uint32_t GetMFact() override { return FMFact; }
    int32_t EnsureLines(int32_t FunctionID, uint32_t Multiplicity) override;
    int32_t CollectProcessTypes(TDSPProcessTypeList& List) override;
    Dspfunctions_ns::TDSPResource GetFreeResources() override;
    Dspfunctions_ns::TDSPResource GetFreeResources(TDSPChargedTypes& Charged) override;
    double GetRate() override { return FRate; }
    void SetRate(double Rate) override { FRate = Rate; }
    Dspfunctions_ns::TDSPResource GetFreeResourcesWith(IDSPProcessBlock* Block) override;
    UnicodeString GetBlockName() override;
    void SetSizing(int32_t A, int32_t B) override;
    UnicodeString GetSubProcClassText(IDSPProcessBlock* Block) override;
    bool CheckMaxPerDSP(IDSP* DSP) override;
    int32_t CountTypesInSet(const TDSPFunctionIDSet& Set) override;
    bool MoveSubProcs(uint32_t From, uint32_t To, uint32_t Count) override;

    // ---- the block itself
    // Deletes the sub-processings and clears every value; the block is marked changed.
    void Reset();
    // Deletes the sub-processings and takes the capacity.
    void SetCapacity(const Dspfunctions_ns::TDSPResource& Capacity);
    bool IsCapacitySet() const noexcept { return FCapacitySet; }
    // Blocks whose lines may be split off into a sibling block.
    static bool IsBlockType(int32_t ProcessType) noexcept;
    bool IsBlockType() const noexcept { return IsBlockType(FProcessTypeID); }
    // Marks the block changed; what it and the blocks above it keep of their use is dropped.
    void MarkChanged() noexcept {
        FChanged = true;
        DropKeptUse();
    }
    void ClearChanged() noexcept { FChanged = false; }
    bool IsChanged() const noexcept { return FChanged; }
    // A block keeps its used resources until it or a block below it changes or is deleted; not under the
    // DSP generation 0x01, whose plug-in memory is charged once per type across a tree. Off (for every
    // block of the process), every call walks the subtree.
    static void SetUsedCaching(bool On) noexcept;
    static bool IsUsedCaching() noexcept;
    bool UsesUsedCache();
    // Counts of the walks of a subtree node by node since the last reset (process-wide).
    static uint64_t GetUsedComputations() noexcept;
    static void ResetUsedComputations() noexcept;
    // The DSP generation: the device's fitting processor's, fetched once and kept.
    int32_t GetDSPMask();
    void SetDSPMask(int32_t Mask) noexcept {
        FDSPMask = Mask;
        DropKeptUse();
    }
    int32_t GetSizeA() const noexcept { return FSizeA; }
    int32_t GetSizeB() const noexcept { return FSizeB; }
    int32_t GetPairCount() const noexcept { return FPairCount; }
    TResourceAdjuster GetResourceAdjuster() const noexcept { return FResourceAdjuster; }
    void SetResourceAdjuster(TResourceAdjuster Adjuster) noexcept { FResourceAdjuster = Adjuster; }
    const TDSPSubProcClasses& GetSubProcClasses() const noexcept { return FSubProcClasses; }
    TPXObjectVec& SubProcs() noexcept { return *FSubProcs; }
    uint32_t GetSubProcCount();
    TDSPProcessBlock* GetSubProcAt(uint32_t Index);
    // The block whose sub-processing this one is, or null.
    TDSPProcessBlock* GetParentBlock();
    // The fitting constants of the device's fitting processor, else the device's constants.
    TDSPFittingConsts GetFittingConsts();

    // ---- splitting a block into siblings of its type (sum, talkback, output-function blocks)
    // The number of lines that move together (the inputs divider of the block's type, at least 1).
    int32_t GetLineGroupSize();
    // Moves one line group from Source to Destination: from Source's start (appended) or end
    // (inserted at the front). False, with nothing moved, below two groups or one group of real lines.
    static bool MoveBlockLine(TDSPProcessBlock* Source, TDSPProcessBlock* Destination, bool FromEnd);
    // A new block in this block's list with its type, object ID and sizes; null for other types.
    TDSPProcessBlock* CloneForSplit();
    // Moves line groups into a sibling while the DSP still rates it above 0; the sibling, or null
    // with everything moved back.
    TDSPProcessBlock* SplitToFit(IDSP* DSP);
    // Moves line groups into a sibling until it holds its share (used counter above total / parts);
    // the sibling, or null with everything moved back.
    TDSPProcessBlock* SplitByCounter(int32_t Counter, int32_t Parts, int32_t Share);
    // 1.0 plus, for each sub-processing of the other's type, how many positions of the two match.
    double GetSimilarity(TDSPProcessBlock* Other);

    // ---- the resource adjusters
    void AdjustAutomix(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                       const Dspfunctions_ns::TDSPResource& Children);
    void AdjustDelay2(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                      const Dspfunctions_ns::TDSPResource& Children);
    void AdjustOFBlock21(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                         const Dspfunctions_ns::TDSPResource& Children);
    void AdjustSOFBlock(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                        const Dspfunctions_ns::TDSPResource& Children);
    void AdjustBlock(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                     const Dspfunctions_ns::TDSPResource& Children);
    void AdjustBlock21(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                       const Dspfunctions_ns::TDSPResource& Children);
    void AdjustLine(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                    const Dspfunctions_ns::TDSPResource& Children);
    void AdjustLine21(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                      const Dspfunctions_ns::TDSPResource& Children);

protected:
    // Drops the kept use of this block and of every block above it.
    void DropKeptUse() noexcept;
    // The kept counts of the subtree's types, made when nothing is kept.
    const std::map<uint16_t, int32_t>& KeptTypeCounts();
    // Records the function id under class 0 and under the class.
    void RecordClass(uint32_t Class, int32_t FunctionID);
    void DeleteSubProcs();
    // A new sub-processing at the position (InvalidIndex appends), or null.
    TDSPProcessBlock* NewSubProc(uint32_t Index);
    // Takes a block that is another list's into the sub-processings at the index, for the moment of
    // a computation: it stays its own parent's.
    void InsertBorrowed(uint32_t Index, TDSPProcessBlock* Block);
    void RemoveBorrowed(TDSPProcessBlock* Block);
    // The type-dependent set-up after the function record was taken.
    void SetupByType();

    friend class TSubProcClassGuard;

private:
    // The line group size of the block's type by the constants (at least 1, not capped).
    int64_t LineGroupSizeOf(const TDSPFittingConsts& C) const noexcept;
    void ApplyLine(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own, int32_t Base,
                   int32_t PairBase, int32_t Mixed);
    void ApplyBlock(Dspfunctions_ns::TDSPResource& Total, const Dspfunctions_ns::TDSPResource& Own,
                    const Dspfunctions_ns::TDSPResource& Children, int32_t Lines, int64_t CodeExtra);
    int32_t CountLinesOfTypes(int32_t TypeA, int32_t TypeB);

    TResourceAdjuster FResourceAdjuster = nullptr;
    Dspfunctions_ns::TDSPResource FCapacity;
    TDSPSubProcClasses FSubProcClasses;
    Dspfunctions_ns::TDSPFunctionPtr FFunction;
    bool FCapacitySet = false;
    TPXObjectVec* FSubProcs; // owned child
    double FRate = 0.0;
    int32_t FUserValue = 0;
    int32_t FProcessTypeID = 0;
    int32_t FDSPMask = 0;
    uint32_t FMFact = 0;
    bool FChanged = true;
    Dspfunctions_ns::TDSPResource FUsedCache;
    // The caching generation the kept use belongs to; 0: nothing kept.
    uint64_t FUsedEpoch = 0;
    // The blocks of the subtree by type (type 0 left out), kept like the use.
    std::map<uint16_t, int32_t> FTypeCounts;
    uint64_t FTypesEpoch = 0;
    int32_t FSizeA = 0;
    int32_t FSizeB = 0;
    int32_t FPairCount = 0;
};

// Keeps a copy of a block's sub-processing classes and writes it back at the end of its scope (also
// when the scope ends by an exception); the block is then marked changed.
class TSubProcClassGuard {
public:
    explicit TSubProcClassGuard(TDSPProcessBlock& Block) : FBlock(Block), FSaved(Block.FSubProcClasses) {}
    ~TSubProcClassGuard() {
        FBlock.FSubProcClasses = std::move(FSaved);
        FBlock.MarkChanged();
    }
    TSubProcClassGuard(const TSubProcClassGuard&) = delete;
    TSubProcClassGuard& operator=(const TSubProcClassGuard&) = delete;

private:
    TDSPProcessBlock& FBlock;
    TDSPSubProcClasses FSaved;
};

} // namespace Pxd_ns
