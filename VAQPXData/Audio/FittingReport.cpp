// The snapshot of a console's DSP fitting for the report and the fitting view.
#include "VAQPXData/Audio/FittingReport.h"

#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Audio/FittingProcessor.h"

namespace Pxd_ns {

using Dspfunctions_ns::TDSPResource;

namespace {

// The counters shown, in column order (the cache-miss ticks are left out).
constexpr int32_t ReportCounters[] = {0, 1, 2, 3, 4, 6, 7};

std::vector<UnicodeString> AccountRow(const UnicodeString& DSP, const UnicodeString& Module, const UnicodeString& Label,
                                      const UnicodeString& Index, const char16_t* Account, const TDSPResource& Values,
                                      const UnicodeString& Rate) {
    std::vector<UnicodeString> Row{DSP, Module, Label, Index, Account};
    for (int32_t Counter : ReportCounters)
        Row.push_back(Platform::Format(u"%d", Values.GetValue(Counter)));
    Row.push_back(Rate);
    return Row;
}

UnicodeString Number(int64_t Value) {
    return Platform::Format(u"%lld", static_cast<long long>(Value));
}

} // namespace

TDSPReportSnapshot MakeFittingReport(TFittingProcessor& Processor) {
    TDSPReportSnapshot Snapshot;
    const int32_t Strategy = Processor.GetUsedStrategy();
    Snapshot.Fields = {
        {u"Fitted", Processor.WasFitted() ? u"true" : u"false"},
        {u"Load", Platform::Format(u"%.5f", Processor.GetLoad())},
        {u"UsedStrategy", Platform::Format(u"%d ", Strategy) + TFittingProcessor::GetStrategyName(Strategy)},
        {u"TotalTicks", Number(Processor.GetTotalTicks())},
        {u"TotalMemory", Number(Processor.GetTotalMemory())},
    };

    TDSPReportTable DSPs{u"DSPs",
                         {u"DSP", u"Module", u"Module Label", u"Index", u"Account", u"PMEM", u"DMEM", u"SDRAM",
                          u"Cycles", u"Count", u"Ch In", u"Ch Out", u"Rate"},
                         {}};
    TDSPReportTable Placed{u"Placed", {u"DSP", u"Order", u"UserValue", u"Line"}, {}};
    for (uint32_t I = 0; I < Processor.GetDSPCount(); ++I) {
        TDSP* DSP = Processor.GetDSPAt(I);
        if (DSP == nullptr)
            continue;
        const uint32_t ID = DSP->GetID();
        TDSPModule* Module = Processor.FindModule(ID >> 4);
        auto* ModuleObject = Module != nullptr ? dynamic_cast<TPXObject*>(Module) : nullptr;
        const UnicodeString DSPText = Number(ID);
        const UnicodeString ModuleText = Number(ID >> 4);
        const UnicodeString Label = ModuleObject != nullptr ? ModuleObject->GetLabel() : UnicodeString();
        const UnicodeString Index = Number(ID & 0xF);
        const TDSPResource Capacity = DSP->GetCapacity();
        const TDSPResource Used = DSP->GetUsedResources();
        DSPs.Rows.push_back(AccountRow(DSPText, ModuleText, Label, Index, u"Capacity", Capacity,
                                       Platform::Format(u"%.6f", DSP->GetRate())));
        DSPs.Rows.push_back(AccountRow(DSPText, ModuleText, Label, Index, u"Used", Used, UnicodeString()));
        DSPs.Rows.push_back(AccountRow(DSPText, ModuleText, Label, Index, u"Free", Capacity - Used, UnicodeString()));
        for (uint32_t B = 0; B < DSP->GetSubProcCount(); ++B) {
            TDSPProcessBlock* Block = DSP->GetSubProcAt(B);
            if (Block == nullptr)
                continue;
            std::vector<UnicodeString> Lines;
            Block->DumpTree(Lines, 0);
            for (const UnicodeString& Line : Lines)
                Placed.Rows.push_back({DSPText, Number(B + 1), Number(Block->GetUserValue()), Line});
        }
    }
    TDSPReportTable Unplaced{u"Unplaced", {u"Order", u"Line"}, {}};
    for (uint32_t I = 0; I < Processor.GetUnassignedCount(); ++I) {
        TDSPProcessBlock* Block = Processor.GetUnassignedAt(I);
        if (Block == nullptr)
            continue;
        std::vector<UnicodeString> Lines;
        Block->DumpTree(Lines, 0);
        for (const UnicodeString& Line : Lines)
            Unplaced.Rows.push_back({Number(I + 1), Line});
    }
    // A run that placed nothing fitted nothing: it is not told as fitted.
    if (Processor.WasFitted() && Placed.Rows.empty())
        Snapshot.Fields[0].second = u"nothing to place";
    Snapshot.Tables = {std::move(DSPs), std::move(Placed), std::move(Unplaced)};
    return Snapshot;
}

} // namespace Pxd_ns
