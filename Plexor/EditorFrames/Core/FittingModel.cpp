// The DSP fitting view without a toolkit: the reader over a fitting processor, the tree's rows and CSV, the graph.
#include "Plexor/EditorFrames/Core/FittingModel.h"

#include "Platform/Encoding.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQUtil/VAQSafeFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Editorframes_ns {

using Pxd_ns::IDSP;
using Pxd_ns::IDSPProcessBlock;
using Pxd_ns::TDSPChargedTypes;

namespace {

// ---- the reader over a fitting processor

constexpr const char16_t* MoveCaption = u"Move processing";

class TProcessorFitSource final : public IFitSource {
public:
    TProcessorFitSource(Pxd_ns::IBaseDevice& Device, Pxd_ns::IFittingProcessor& Processor)
        : FDevice(Device), FProcessor(Processor) {}

    int32_t DeviceKind() override { return FDevice.GetDeviceKind(); }
    void UpdateFitting() override { FProcessor.UpdateFitting(); }
    int32_t UsedStrategy() override { return FProcessor.GetUsedStrategy(); }
    void SetForcedStrategy(int32_t Strategy) override { FProcessor.SetForcedStrategy(Strategy); }

    int32_t DSPCount() override { return Count(FProcessor.GetDSPs()); }
    TFitBlock DSP(int32_t Index) override {
        IDSP* Item = DSPAt(Index);
        return Item != nullptr ? Item->AsProcessBlock() : nullptr;
    }
    UnicodeString DSPLabel(int32_t Index) override {
        IDSP* Item = DSPAt(Index);
        if (Item == nullptr)
            return {};
        Pxd_ns::IPXObject* Object = Item->AsPXObject();
        const uint32_t UnitID = (Object->AsBlockObject()->GetID() >> 4) & 0xFFF;
        if (auto* Unit = dynamic_cast<Pxd_ns::TPXObject*>(FDevice.GetIOUnitByID(UnitID)))
            return Unit->GetLabel();
        auto* Own = dynamic_cast<Pxd_ns::TPXObject*>(Object);
        return Own != nullptr ? Own->GetLabel() : Object->GetName();
    }
    TDSPChannelResource ChannelCapacity(int32_t Index) override {
        IDSP* Item = DSPAt(Index);
        return Item != nullptr ? Item->GetChannelCapacity() : TDSPChannelResource{};
    }
    TDSPChannelResource ChannelsUsed(int32_t Index) override {
        IDSP* Item = DSPAt(Index);
        return Item != nullptr ? Item->GetUsedChannels() : TDSPChannelResource{};
    }
    int32_t UnassignedCount() override { return Count(FProcessor.GetUnassignedProcs()); }
    TFitBlock Unassigned(int32_t Index) override {
        return At<IDSPProcessBlock>(FProcessor.GetUnassignedProcs(), Index);
    }

    int32_t ModuleCount() override {
        const auto* Modules = FProcessor.GetDSPModules();
        return Modules != nullptr ? static_cast<int32_t>(Modules->size()) : 0;
    }
    int32_t ModuleDSPCount(int32_t Module) override {
        Pxd_ns::TDSPModule* Item = ModuleAt(Module);
        return Item != nullptr ? Item->GetDSPCount() : 0;
    }
    UnicodeString ModuleCaption(int32_t Module) override {
        Pxd_ns::TDSPModule* Item = ModuleAt(Module);
        if (Item == nullptr)
            return {};
        if (dynamic_cast<Pxd_ns::IIOUnit*>(Item) != nullptr)
            if (auto* Object = dynamic_cast<Pxd_ns::TPXObject*>(Item))
                return Object->GetLabel();
        return Platform::Format(u"Slot %d", static_cast<int32_t>(Item->GetModuleBlockID()));
    }

    UnicodeString BlockName(TFitBlock Block) override { return B(Block)->GetBlockName(); }
    UnicodeString ClassText(TFitBlock Block) override { return B(Block)->GetSubProcClassText(B(Block)); }
    int32_t OrderID(TFitBlock Block) override {
        return static_cast<int32_t>(B(Block)->AsPXObject()->AsBlockObject()->GetID());
    }
    UnicodeString FunctionLabel(TFitBlock Block) override {
        return Dspfunctions_ns::TDSPFunctionsInfo::GetFunctionLabel(B(Block)->GetProcessTypeID(),
                                                                    FProcessor.GetDSPPluginMask());
    }
    TDSPResource Capacity(TFitBlock Block) override { return B(Block)->GetCapacity(); }
    TDSPResource Used(TFitBlock Block) override { return B(Block)->GetUsedResources(); }
    TDSPResource UsedShared(TFitBlock Block, TDSPChargedTypes& Charged) override {
        return B(Block)->GetUsedResources(Charged);
    }
    TDSPResource Available(TFitBlock Block) override { return B(Block)->GetFreeResources(); }
    int32_t SubCount(TFitBlock Block) override { return B(Block)->CountSubProcs(Pxd_ns::spcAny); }
    TFitBlock Sub(TFitBlock Block, int32_t Index) override { return B(Block)->GetSubProc(Index, Pxd_ns::spcAny); }
    // One undo step "Move processing" that marks the project modified; a refused move leaves neither.
    bool MoveSub(TFitBlock Block, int32_t From, int32_t To) override {
        Pxd_ns::IPXObject* Object = B(Block)->AsPXObject();
        Pxd_ns::IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
        Bo_ns::IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
        if (Undo != nullptr) {
            Undo->BeginEdit();
            Undo->SaveObject(Object->AsBlockObject(), MoveCaption, u"", u"");
        }
        bool Moved = false;
        try {
            Moved = B(Block)->MoveSubProcs(static_cast<uint32_t>(From), static_cast<uint32_t>(To), 1);
        } catch (...) {
            if (Undo != nullptr)
                Undo->UndoCurrent(MoveCaption);
            throw;
        }
        if (Undo != nullptr) {
            if (!Moved)
                Undo->DiscardLastObject();
            Undo->EndEdit(MoveCaption);
        }
        if (Moved && Project != nullptr)
            if (Pxd_ns::IPXProjectManager* Manager = Project->GetProjectManager())
                Manager->MarkModified();
        return Moved;
    }

private:
    static IDSPProcessBlock* B(TFitBlock Block) { return static_cast<IDSPProcessBlock*>(Block); }
    static int32_t Count(Bo_ns::IBOBaseVector* List) {
        return List != nullptr ? static_cast<int32_t>(std::min<uint32_t>(List->Size(), INT32_MAX)) : 0;
    }
    template <typename T>
    static T* At(Bo_ns::IBOBaseVector* List, int32_t Index) {
        if (List == nullptr || Index < 0 || static_cast<uint32_t>(Index) >= List->Size())
            return nullptr;
        return dynamic_cast<T*>(List->GetByIndex(static_cast<uint32_t>(Index)));
    }
    IDSP* DSPAt(int32_t Index) { return At<IDSP>(FProcessor.GetDSPs(), Index); }
    Pxd_ns::TDSPModule* ModuleAt(int32_t Index) {
        const auto* Modules = FProcessor.GetDSPModules();
        if (Modules == nullptr || Index < 0 || static_cast<size_t>(Index) >= Modules->size())
            return nullptr;
        return (*Modules)[static_cast<size_t>(Index)];
    }

    Pxd_ns::IBaseDevice& FDevice;
    Pxd_ns::IFittingProcessor& FProcessor;
};

// ---- the rows

constexpr int32_t ShownCounters[] = {TDSPResource::rcCount,   TDSPResource::rcTicks,   TDSPResource::rcMemPlugIn,
                                     TDSPResource::rcMemCode, TDSPResource::rcMemData, TDSPResource::rcChIn,
                                     TDSPResource::rcChOut};

// A decimal number as text, without the formatter's parsing (the tree makes seven per row).
UnicodeString Number(int32_t Value) {
    char Digits[16];
    const auto End = std::to_chars(Digits, Digits + sizeof(Digits), Value).ptr;
    return UnicodeString(Digits, End);
}

class TRowBuilder {
public:
    TRowBuilder(IFitSource& Source, std::vector<TFitRow>& Rows) : FSource(Source), FRows(Rows) {}

    TFitRow& Add(int32_t Level, int32_t Type, TFitBlock Block, int32_t DSPIndex, UnicodeString Text,
                 const TDSPResource& Resource) {
        TFitRow& Row = FRows.emplace_back();
        Row.Level = Level;
        Row.Type = Type;
        Row.Block = Block;
        Row.DSPIndex = DSPIndex;
        Row.Resource = Resource;
        Row.Cells[0] = std::move(Text);
        if (Block != nullptr && Type != frtOverAll && Type != frtUnfitted) {
            // Name and class text joined in place: one string, no temporaries.
            UnicodeString& Name = Row.Cells[1];
            Name = FSource.BlockName(Block);
            const UnicodeString Class = FSource.ClassText(Block);
            Name.reserve(Name.size() + Class.size() + 3);
            Name += u" (";
            Name += Class;
            Name += u')';
            Row.Cells[2] = Number(FSource.OrderID(Block));
        }
        for (int32_t Column = 3; Column < FitColumnCount; ++Column)
            Row.Cells[static_cast<size_t>(Column)] = Number(Resource.GetValue(ShownCounters[Column - 3]));
        return Row;
    }

    // A processing and its sub-processings, depth first without recursion (trees may be deep). Charged is the set
    // of the DSP above, or null under "Unfitted processings".
    void AddProcessings(TFitBlock Parent, int32_t Level, int32_t DSPIndex, TDSPChargedTypes* Charged) {
        struct TFrame {
            TFitBlock Block;
            int32_t Next;
            int32_t Count;
        };
        std::vector<TFrame> Stack{{Parent, 0, FSource.SubCount(Parent)}};
        while (!Stack.empty()) {
            TFrame& Top = Stack.back();
            if (Top.Next >= Top.Count) {
                Stack.pop_back();
                continue;
            }
            TFitBlock Block = FSource.Sub(Top.Block, Top.Next++);
            if (Block == nullptr)
                continue;
            const int32_t Children = FSource.SubCount(Block);
            const TDSPResource Resource =
                Children > 0 || Charged == nullptr ? FSource.Used(Block) : FSource.UsedShared(Block, *Charged);
            const int32_t RowLevel = Level + static_cast<int32_t>(Stack.size()) - 1;
            TFitRow& Row = Add(RowLevel, frtProcessings, Block, DSPIndex, FSource.FunctionLabel(Block), Resource);
            Row.HasChildren = Children > 0;
            if (Children > 0)
                Stack.push_back({Block, 0, Children});
        }
    }

private:
    IFitSource& FSource;
    std::vector<TFitRow>& FRows;
};

// Brightness offsets in percent over the height of a bar.
constexpr int32_t GradientTable[22] = {-70, -25, -5, 15, 30, 40, 47, 52, 56, 59,  60,
                                       60,  59,  56, 53, 47, 40, 30, 15, -5, -25, -70};

constexpr TFitRGB EvenColour = 0x84B0F8;
constexpr TFitRGB OddColour = 0x40C440;
constexpr TFitRGB FrameColour = 0xC0C0C0;

int32_t Round(double Value) {
    if (!(Value == Value))
        return 0;
    const double Limit = 1e9;
    return static_cast<int32_t>(std::lround(std::clamp(Value, -Limit, Limit)));
}

} // namespace

std::unique_ptr<IFitSource> MakeProcessorFitSource(Pxd_ns::IBaseDevice* Device) {
    Pxd_ns::IFittingProcessor* Processor = Device != nullptr ? Device->GetDSPFitter() : nullptr;
    if (Processor == nullptr)
        return nullptr;
    return std::make_unique<TProcessorFitSource>(*Device, *Processor);
}

const std::array<UnicodeString, FitColumnCount>& FitInitialCaptions() {
    static const std::array<UnicodeString, FitColumnCount> Captions{
        u"Hierarchie", u"Name",       u"OrderID",    u"Count",       u"Cycles",
        u"PlugIn",     u"Code/Inst.", u"Data/Inst.", u"Channels In", u"Channels Out"};
    return Captions;
}

const std::array<UnicodeString, FitColumnCount>& FitCaptions(int32_t DeviceKind) {
    static const std::array<UnicodeString, FitColumnCount> SetA{
        u"Hierarchy",  u"Name",          u"OrderID",       u"Count", u"Cycles",
        u"Mem Plugin", u"Mem Code/Inst", u"Mem Data/Inst", u"Ch In", u" Ch Out"};
    static const std::array<UnicodeString, FitColumnCount> SetB{
        u"Hierarchy", u"Name", u"OrderID", u"Count", u"Cycles", u"SDRAM", u"J-Heap", u"K-Heap", u"Ch In", u" Ch Out"};
    static const std::array<UnicodeString, FitColumnCount> SetC{
        u"Hierarchy", u"Name", u"OrderID", u"Count", u"Cycles", u"SDRAM", u"PMEM", u"DMEM", u"Ch In", u" Ch Out"};
    return DeviceKind == 3 ? SetB : DeviceKind == 7 ? SetC : SetA;
}

namespace {

// The rows a block's processings make, counted ahead so that the rows are laid out once.
size_t CountProcessings(IFitSource& Source, TFitBlock Parent) {
    size_t Count = 0;
    std::vector<std::pair<TFitBlock, int32_t>> Stack{{Parent, 0}};
    while (!Stack.empty()) {
        auto& [Block, Next] = Stack.back();
        if (Next >= Source.SubCount(Block)) {
            Stack.pop_back();
            continue;
        }
        if (TFitBlock Sub = Source.Sub(Block, Next++)) {
            ++Count;
            Stack.emplace_back(Sub, 0);
        }
    }
    return Count;
}

} // namespace

std::vector<TFitRow> BuildFitRows(IFitSource& Source) {
    std::vector<TFitRow> Rows;
    TRowBuilder Builder(Source, Rows);
    const int32_t DSPs = Source.DSPCount();
    const int32_t Unassigned = Source.UnassignedCount();
    TDSPResource Total;
    std::vector<TDSPResource> UsedByDSP(static_cast<size_t>(std::max(DSPs, 0)));
    for (int32_t D = 0; D < DSPs; ++D)
        if (TFitBlock DSP = Source.DSP(D)) {
            UsedByDSP[static_cast<size_t>(D)] = Source.Used(DSP);
            Total += UsedByDSP[static_cast<size_t>(D)];
        }
    size_t Expected = 2 + 3 * static_cast<size_t>(std::max(DSPs, 0));
    for (int32_t U = 0; U < Unassigned; ++U)
        if (TFitBlock Block = Source.Unassigned(U))
            Expected += 1 + CountProcessings(Source, Block);
    for (int32_t D = 0; D < DSPs; ++D)
        if (TFitBlock DSP = Source.DSP(D))
            Expected += CountProcessings(Source, DSP);
    Rows.reserve(Expected);
    // The processor stands behind "Over All" and "Unfitted processings": they show figures but no block.
    Builder.Add(0, frtOverAll, nullptr, -1, u"Over All", Total).HasChildren = Unassigned > 0;
    if (Unassigned > 0) {
        TDSPResource Unfitted;
        for (int32_t U = 0; U < Unassigned; ++U)
            if (TFitBlock Block = Source.Unassigned(U))
                Unfitted += Source.Used(Block);
        Builder.Add(1, frtUnfitted, nullptr, -1, u"Unfitted processings", Unfitted).HasChildren = true;
        for (int32_t U = 0; U < Unassigned; ++U) {
            TFitBlock Block = Source.Unassigned(U);
            if (Block == nullptr)
                continue;
            const int32_t Children = Source.SubCount(Block);
            Builder.Add(2, frtProcessings, Block, -1, Source.FunctionLabel(Block), Source.Used(Block)).HasChildren =
                Children > 0;
            if (Children > 0)
                Builder.AddProcessings(Block, 3, -1, nullptr);
        }
    }
    for (int32_t D = 0; D < DSPs; ++D) {
        TFitBlock DSP = Source.DSP(D);
        if (DSP == nullptr)
            continue;
        Builder.Add(0, frtDSP, DSP, D, Source.DSPLabel(D), Source.Capacity(DSP)).HasChildren = true;
        Builder.Add(1, frtAvailable, DSP, D, u"Available", Source.Available(DSP));
        const TDSPResource& Used = UsedByDSP[static_cast<size_t>(D)];
        const int32_t Children = Source.SubCount(DSP);
        Builder.Add(1, frtProcessings, DSP, D, u"Processings", Used).HasChildren = Children > 0;
        TDSPChargedTypes Charged;
        Builder.AddProcessings(DSP, 2, D, &Charged);
    }
    return Rows;
}

std::string FitCSVText(const std::array<UnicodeString, FitColumnCount>& Captions, const std::vector<TFitRow>& Rows) {
    std::string Text;
    size_t Bytes = 1;
    for (const UnicodeString& Caption : Captions)
        Bytes += Caption.size() + 1;
    for (const TFitRow& Row : Rows) {
        Bytes += 4 + static_cast<size_t>(std::max(Row.Level, 0));
        for (const UnicodeString& Value : Row.Cells)
            Bytes += Value.size() + 1;
    }
    Text.reserve(Bytes);
    // A cell in code page 1252 ("?" for what it lacks; never more bytes than units), its line breaks as blanks,
    // then ";".
    const auto Append = [&Text](const UnicodeString& Value) {
        const size_t At = Text.size();
        Text.resize(At + Value.size());
        Text.resize(At + Platform::Utf16ToCp1252(Value, Text.data() + At, Value.size(), '?'));
        for (size_t K = At; K < Text.size(); ++K)
            if (Text[K] == '\r' || Text[K] == '\n')
                Text[K] = ' ';
        Text += ';';
    };
    for (const UnicodeString& Caption : Captions)
        Append(Caption);
    Text += '\n';
    int32_t Previous = 0;
    for (const TFitRow& Row : Rows) {
        if (Row.Level < Previous)
            Text += '\n';
        Text += '\'';
        Text.append(static_cast<size_t>(std::max(Row.Level, 0)), '+');
        Text += ' ';
        for (const UnicodeString& Value : Row.Cells)
            Append(Value);
        Text += '\n';
        Previous = Row.Level;
    }
    return Text;
}

bool WriteFitCSV(const std::string& Path, const std::array<UnicodeString, FitColumnCount>& Captions,
                 const std::vector<TFitRow>& Rows, std::string& Error) {
    const std::string Bytes = FitCSVText(Captions, Rows);
    return Vaqutil_ns::WriteOutputFile(Path, Bytes.data(), Bytes.size(), {}, Error);
}

UnicodeString FitStrategyText(int32_t Strategy) {
    return Pxd_ns::TFittingProcessor::GetStrategyName(Strategy);
}

// ---- the graph

std::vector<TProcDrawInfo> BuildDrawRecords(IFitSource& Source) {
    std::vector<TProcDrawInfo> Records;
    const int32_t DSPs = Source.DSPCount();
    int32_t D = 0;
    for (int32_t M = 0, Modules = Source.ModuleCount(); M < Modules; ++M)
        for (int32_t J = 0, Count = Source.ModuleDSPCount(M); J < Count; ++J, ++D) {
            TFitBlock DSP = D < DSPs ? Source.DSP(D) : nullptr;
            if (DSP == nullptr)
                continue;
            const TDSPResource Capacity = Source.Capacity(DSP);
            TDSPResource Start;
            TDSPChargedTypes Charged;
            for (int32_t K = 0, Procs = Source.SubCount(DSP); K < Procs; ++K) {
                TFitBlock Block = Source.Sub(DSP, K);
                if (Block == nullptr)
                    continue;
                TProcDrawInfo& Record = Records.emplace_back();
                Record.ModuleIndex = static_cast<uint32_t>(M);
                Record.DSPInModule = static_cast<uint32_t>(J);
                Record.DSPIndex = static_cast<uint32_t>(D);
                Record.ProcIndex = static_cast<uint32_t>(K);
                Record.Processing = Block;
                Record.Start = Start;
                Record.Used = Source.UsedShared(Block, Charged);
                Record.Capacity = Capacity;
                Record.Name = Source.BlockName(Block);
                Start += Record.Used;
            }
        }
    return Records;
}

TFitGraphRows::TFitGraphRows(std::vector<int32_t> ModuleDSPCounts) : FCounts(std::move(ModuleDSPCounts)) {
    for (int32_t& Count : FCounts)
        Count = std::clamp(Count, 0, 255);
}

int32_t TFitGraphRows::Row(int32_t Module, int32_t DSP, int32_t Flag) {
    const uint32_t Key =
        (static_cast<uint32_t>(Module) << 16) | ((static_cast<uint32_t>(DSP) & 0xFF) << 8) | (Flag & 0xFF);
    if (auto Found = FCache.find(Key); Found != FCache.end())
        return Found->second;
    int32_t Result = 0;
    const int32_t Modules = static_cast<int32_t>(FCounts.size());
    for (int32_t M = 0; M < std::min(Module, Modules); ++M)
        Result += 3 + 6 * FCounts[static_cast<size_t>(M)];
    if (Flag == 0 && Module >= 0 && Module < Modules)
        Result += 3 + 6 * std::min(std::max(DSP, 0), FCounts[static_cast<size_t>(Module)]);
    FCache.emplace(Key, Result);
    return Result;
}

int32_t FitGradientOffset(int32_t Line, int32_t Lines) {
    if (Lines <= 0)
        return 0;
    const int32_t Index = static_cast<int32_t>(std::lround(22.0 * Line / Lines));
    return GradientTable[std::clamp(Index, 0, 21)] - 30;
}

TFitRGB FitScaleRGB(TFitRGB Colour, int32_t Percent) {
    TFitRGB Result = 0;
    for (int Shift = 0; Shift <= 16; Shift += 8) {
        int32_t Part = static_cast<int32_t>((Colour >> Shift) & 0xFF);
        if (Part == 0)
            Part = 1;
        const double Scaled = Part * (1.0 + Percent / 100.0);
        Result |= static_cast<TFitRGB>(std::clamp(static_cast<int32_t>(Scaled), 0, 255)) << Shift;
    }
    return Result;
}

namespace {

void AddBar(std::vector<TFitDrawOp>& Ops, int32_t X1, int32_t Y1, int32_t X2, TFitRGB Colour) {
    for (int32_t I = 0; I < FitBarHeight; ++I)
        Ops.push_back(
            {TFitDrawOp::Line, X1, Y1 + I, X2, Y1 + I, FitScaleRGB(Colour, FitGradientOffset(I, FitBarHeight)), {}});
}

// The right end of a stretch: no bar where the capacity is 0 or less.
bool Stretch(double Full, int32_t Capacity, int32_t Start, int32_t Used, int32_t& XS, int32_t& XE) {
    if (Capacity <= 0)
        return false;
    const double Scale = Full / Capacity;
    const double S = FitBarLeft + Scale * Start;
    XS = Round(S);
    XE = Round(S + Scale * Used);
    return true;
}

} // namespace

TFitPicture BuildFitPicture(IFitSource* Source, const std::vector<TProcDrawInfo>& Records,
                            const std::vector<bool>& Selected, const TFitGraphStyle& Style) {
    TFitPicture Picture;
    const int32_t Modules = Source != nullptr ? Source->ModuleCount() : 0;
    std::vector<int32_t> Counts;
    for (int32_t M = 0; M < Modules; ++M)
        Counts.push_back(Source->ModuleDSPCount(M));
    TFitGraphRows Rows(Counts);
    if (Modules > 0)
        Picture.Height = FitRowStep * Rows.Total();
    Picture.Ops.push_back({TFitDrawOp::Fill, 0, 0, Style.Width, Picture.Height, Style.Background, {}});
    if (Modules == 0)
        return Picture;
    const double Full = std::max(Style.Width - FitBarLeft - FitRightMargin, 0);
    const int32_t W = static_cast<int32_t>(Full);
    const TFitRGB SelectionColours[6] = {0xC82020, Style.Highlight, 0xFFFF00, 0x008000, 0x800080, 0x808000};
    constexpr int32_t BarCounters[5] = {TDSPResource::rcMemCode, TDSPResource::rcMemData, TDSPResource::rcMemPlugIn,
                                        TDSPResource::rcTicks, TDSPResource::rcCount};
    int32_t SelectedSoFar = 0;
    for (size_t K = 0; K < Records.size(); ++K) {
        const TProcDrawInfo& R = Records[K];
        TFitRGB Colour = K % 2 == 0 ? EvenColour : OddColour;
        if (K < Selected.size() && Selected[K])
            Colour = SelectionColours[SelectedSoFar++ % 6];
        const int32_t First = Rows.Row(static_cast<int32_t>(R.ModuleIndex), static_cast<int32_t>(R.DSPInModule), 0);
        for (int32_t I = 0; I < 5; ++I) {
            int32_t XS = 0, XE = 0;
            if (Stretch(Full, R.Capacity.GetValue(BarCounters[I]), R.Start.GetValue(BarCounters[I]),
                        R.Used.GetValue(BarCounters[I]), XS, XE))
                AddBar(Picture.Ops, XS, FitRowStep * (First + I), XE, Colour);
        }
    }
    static const char16_t* const RowCaptions[5] = {u"PM", u"DM", u"SD-RAM", u"Ticks", u"Count"};
    const int32_t DSPs = Source->DSPCount();
    int32_t D = 0;
    for (int32_t M = 0; M < Modules; ++M) {
        const int32_t N = std::clamp(Counts[static_cast<size_t>(M)], 0, 255);
        const int32_t Top = FitRowStep * Rows.Row(M, 0, 1);
        Picture.Ops.push_back({TFitDrawOp::Fill, 10, Top, 140, Top + FitRowStep * (6 * N + 2), FrameColour, {}});
        Picture.Ops.push_back({TFitDrawOp::Text, 15, Top + 5, 140, Top + 5 + FitRowStep, 0, Source->ModuleCaption(M)});
        const bool HasDSP = D < DSPs;
        const TDSPChannelResource Capacity = HasDSP ? Source->ChannelCapacity(D) : TDSPChannelResource{};
        const TDSPChannelResource Used = HasDSP ? Source->ChannelsUsed(D) : TDSPChannelResource{};
        for (int32_t C = 0; C < 2; ++C) {
            const int32_t Y = Top + FitRowStep * C;
            int32_t XS = 0, XE = 0;
            if (Stretch(Full, Capacity.Values[C], 0, Used.Values[C], XS, XE))
                AddBar(Picture.Ops, XS, Y, XE, EvenColour);
            Picture.Ops.push_back(
                {TFitDrawOp::Text, FitBarLeft + 5, Y, 0, 0, 0, C == 0 ? u"Channels In" : u"Channels Out"});
            Picture.Ops.push_back(
                {TFitDrawOp::Frame, FitBarLeft, Y, FitBarLeft + W, Y + FitBarHeight, FrameColour, {}});
        }
        for (int32_t J = 0; J < N; ++J, ++D)
            for (int32_t I = 0; I < 5; ++I) {
                const int32_t Y = FitRowStep * (Rows.Row(M, J, 0) + I);
                Picture.Ops.push_back({TFitDrawOp::Text, FitBarLeft + 5, Y, 0, 0, 0, RowCaptions[I]});
                Picture.Ops.push_back(
                    {TFitDrawOp::Frame, FitBarLeft, Y, FitBarLeft + W, Y + FitBarHeight, FrameColour, {}});
            }
    }
    return Picture;
}

bool MoveFitProcessing(IFitSource& Source, const TProcDrawInfo& Record, char Key) {
    if (Key != 'e' && Key != 'd')
        return false;
    if (Record.DSPIndex >= static_cast<uint32_t>(std::max(Source.DSPCount(), 0)))
        return false;
    TFitBlock DSP = Source.DSP(static_cast<int32_t>(Record.DSPIndex));
    if (DSP == nullptr)
        return false;
    const int32_t From = static_cast<int32_t>(Record.ProcIndex);
    const int32_t To = Key == 'e' ? From - 1 : From + 1;
    if (To < 0 || To >= Source.SubCount(DSP))
        return false;
    return Source.MoveSub(DSP, From, To);
}

} // namespace Editorframes_ns
