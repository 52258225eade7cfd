// A fitting the tests lay out by hand: DSPs with capacities and processings with their figures, function types whose
// plug-in memory is charged once per DSP, modules with DSP counts, and a log of the moves asked for.
#pragma once

#include "Platform/Format.h"
#include "Plexor/EditorFrames/Core/FittingModel.h"

#include <deque>
#include <string>

namespace fittingtest {

using Editorframes_ns::TDSPChannelResource;
using Editorframes_ns::TDSPResource;
using Editorframes_ns::TFitBlock;

// Count, Cycles, SDRAM (plug-in), PMEM (code), DMEM (data), Ch In, Ch Out: the order of the CSV's columns.
inline TDSPResource Res(int32_t Count, int32_t Ticks, int32_t PlugIn, int32_t Code, int32_t Data, int32_t In,
                        int32_t Out) {
    TDSPResource R;
    R.SetCount(Count);
    R.SetTicks(Ticks);
    R.SetMemPlugIn(PlugIn);
    R.SetMemCode(Code);
    R.SetMemData(Data);
    R.SetChIn(In);
    R.SetChOut(Out);
    return R;
}

struct TTestBlock {
    UnicodeString Name;
    UnicodeString Class = u"Standard";
    int32_t Order = 0;
    UnicodeString Label = u"(unknown)";
    int32_t Type = 0;
    TDSPResource Own;
    TDSPResource Capacity;
    std::vector<TTestBlock*> Subs;
};

class TTestFitSource : public Editorframes_ns::IFitSource {
public:
    int32_t Kind = 7;
    int32_t Strategy = 1;
    int32_t Forced = -1;
    int32_t Fits = 0;
    std::vector<TTestBlock*> DSPs;
    std::vector<UnicodeString> DSPLabels;
    std::vector<TTestBlock*> Unfitted;
    std::vector<int32_t> Modules;
    std::vector<UnicodeString> ModuleCaptions;
    TDSPChannelResource ChCapacity{{16, 16}, 2};
    TDSPChannelResource ChUsed{{4, 6}, 2};
    std::vector<std::string> Moves;

    TTestBlock* Make(const UnicodeString& Name) {
        FStore.emplace_back();
        FStore.back().Name = Name;
        return &FStore.back();
    }
    TTestBlock* AddDSP(const UnicodeString& Label, const TDSPResource& Capacity) {
        TTestBlock* DSP = Make(Platform::Format(u"DSP %d", static_cast<int32_t>(DSPs.size()) + 1));
        DSP->Class = u"none";
        DSP->Capacity = Capacity;
        DSPs.push_back(DSP);
        DSPLabels.push_back(Label);
        return DSP;
    }
    // A processing of the type (plug-in memory shared within a DSP by the type) under the parent.
    TTestBlock* AddProc(TTestBlock* Parent, const UnicodeString& Name, int32_t Order, const UnicodeString& Label,
                        int32_t Type, const TDSPResource& Own) {
        TTestBlock* Block = Make(Name);
        Block->Order = Order;
        Block->Label = Label;
        Block->Type = Type;
        Block->Own = Own;
        if (Parent != nullptr)
            Parent->Subs.push_back(Block);
        return Block;
    }

    static TTestBlock* T(TFitBlock Block) { return static_cast<TTestBlock*>(Block); }
    TDSPResource Sum(TTestBlock* Block, Pxd_ns::TDSPChargedTypes* Charged) {
        TDSPResource R = Block->Own;
        if (Charged != nullptr && Block->Type != 0 && !Charged->insert(Block->Type).second)
            R.SetMemPlugIn(0);
        for (TTestBlock* Sub : Block->Subs)
            R += Sum(Sub, Charged);
        return R;
    }

    int32_t DeviceKind() override { return Kind; }
    void UpdateFitting() override { ++Fits; }
    int32_t UsedStrategy() override { return Strategy; }
    void SetForcedStrategy(int32_t Value) override { Forced = Value; }
    int32_t DSPCount() override { return static_cast<int32_t>(DSPs.size()); }
    TFitBlock DSP(int32_t Index) override { return DSPs.at(static_cast<size_t>(Index)); }
    UnicodeString DSPLabel(int32_t Index) override { return DSPLabels.at(static_cast<size_t>(Index)); }
    TDSPChannelResource ChannelCapacity(int32_t) override { return ChCapacity; }
    TDSPChannelResource ChannelsUsed(int32_t) override { return ChUsed; }
    int32_t UnassignedCount() override { return static_cast<int32_t>(Unfitted.size()); }
    TFitBlock Unassigned(int32_t Index) override { return Unfitted.at(static_cast<size_t>(Index)); }
    int32_t ModuleCount() override { return static_cast<int32_t>(Modules.size()); }
    int32_t ModuleDSPCount(int32_t Module) override { return Modules.at(static_cast<size_t>(Module)); }
    UnicodeString ModuleCaption(int32_t Module) override {
        return static_cast<size_t>(Module) < ModuleCaptions.size() ? ModuleCaptions[static_cast<size_t>(Module)]
                                                                   : UnicodeString(u"Slot 3");
    }
    UnicodeString BlockName(TFitBlock Block) override { return T(Block)->Name; }
    UnicodeString ClassText(TFitBlock Block) override { return T(Block)->Class; }
    int32_t OrderID(TFitBlock Block) override { return T(Block)->Order; }
    UnicodeString FunctionLabel(TFitBlock Block) override { return T(Block)->Label; }
    TDSPResource Capacity(TFitBlock Block) override { return T(Block)->Capacity; }
    // A subtree charges the shared plug-in memory of a type once.
    TDSPResource Used(TFitBlock Block) override {
        Pxd_ns::TDSPChargedTypes Charged;
        return Sum(T(Block), &Charged);
    }
    TDSPResource UsedShared(TFitBlock Block, Pxd_ns::TDSPChargedTypes& Charged) override {
        return Sum(T(Block), &Charged);
    }
    TDSPResource Available(TFitBlock Block) override {
        Pxd_ns::TDSPChargedTypes Charged;
        return T(Block)->Capacity - Sum(T(Block), &Charged);
    }
    int32_t SubCount(TFitBlock Block) override { return static_cast<int32_t>(T(Block)->Subs.size()); }
    TFitBlock Sub(TFitBlock Block, int32_t Index) override {
        auto& Subs = T(Block)->Subs;
        return Index >= 0 && static_cast<size_t>(Index) < Subs.size() ? Subs[static_cast<size_t>(Index)] : nullptr;
    }
    bool MoveSub(TFitBlock Block, int32_t From, int32_t To) override {
        Moves.push_back(std::to_string(From) + ">" + std::to_string(To));
        auto& Subs = T(Block)->Subs;
        if (From < 0 || To < 0 || static_cast<size_t>(From) >= Subs.size() || static_cast<size_t>(To) >= Subs.size())
            return false;
        std::swap(Subs[static_cast<size_t>(From)], Subs[static_cast<size_t>(To)]);
        return true;
    }

private:
    std::deque<TTestBlock> FStore;
};

// The console of the CSV example: two DSPs on "Card 3 DSP", the first with two EQs of one type sharing 100 of
// plug-in memory; one module of two DSPs.
inline void MakeExampleConsole(TTestFitSource& Source) {
    const TDSPResource Capacity = Res(8, 2000, 1000, 1000, 1000, 16, 16);
    TTestBlock* First = Source.AddDSP(u"Card 3 DSP", Capacity);
    Source.AddProc(First, u"EQ1", 5, u"EQ 4-band", 10, Res(1, 400, 100, 150, 100, 2, 2));
    Source.AddProc(First, u"EQ2", 6, u"EQ 4-band", 10, Res(1, 500, 100, 150, 100, 2, 2));
    Source.AddDSP(u"Card 3 DSP", Capacity);
    Source.Modules = {2};
    Source.ModuleCaptions = {u"Card 3"};
}

} // namespace fittingtest
