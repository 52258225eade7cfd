// The GPIO port lists of a unit built from its part's logic records, and the user's port labels kept over a
// hardware-database update or a unit exchange.
#include "VAQPXData/IO/IOUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Ids/Constants.h"

#include <algorithm>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;
using Hwinfo_ns::IHWInfo;

namespace {

constexpr uint32_t LogicPortOutputBit = 0x8000;
const std::u16string LogicStashName = u"IOLOGICS";

uint32_t LogicRecordValue(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropValue<uint32_t>(Name) : 0;
}

UnicodeString LogicRecordText(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropText(Name, nullptr, u"") : UnicodeString();
}

// A number of a database list written in decimal or with "0x" in hexadecimal; 0 for other text.
uint32_t ListedNumber(const UnicodeString& Text) {
    return TConstants::ParseValue(std::u16string_view(Text.c_str(), Text.size()));
}

// The port with the id, appended with that id when missing.
TPXObject* LogicPortOf(TPXObjectVec& List, uint32_t ID) {
    if (auto* Found = dynamic_cast<TPXObject*>(List.GetByID(ID)))
        return Found;
    IBlockObject* Made = List.Add(0xFFFFFFFF);
    if (Made == nullptr)
        return nullptr;
    Made->SetID(ID, 0);
    return dynamic_cast<TPXObject*>(Made);
}

} // namespace

void TIOUnit::InitLogic(IHWInfo* Part, uint32_t PreviousType) {
    RecordUndo(&FGPOs, u"Init Logic");
    RecordUndo(&FGPIs, u"Init Logic");
    if (IsTemplateID(GetID())) {
        FGPIs.DeleteAll();
        FGPOs.DeleteAll();
        return;
    }
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Logics(nullptr, u"IOU_INTLOGC_IDS");
    if (Part != nullptr)
        Queries.ListLogics(Part, FModeBits, &Logics);
    const bool Exchanged = PreviousType != 0;
    std::set<uint32_t> ReInit;
    if (Exchanged && Part != nullptr) {
        TObjectsList Listed(nullptr, u"IOU_INTLOGC_INCMPTS");
        Queries.PartOptions(Part, FModeBits, Platform::Format(u"EXCHANGE_%04d_REINIT_LOGIC", PreviousType), &Listed);
        for (const TListObject& Entry : Listed)
            ReInit.insert(Entry.id != 0 ? Entry.id : ListedNumber(Entry.name));
    }
    const auto Stash = FLabelStash.find(LogicStashName);
    const bool HaveStash = Stash != FLabelStash.end();
    auto SavedLabel = [&](IHWInfo* Record, UnicodeString& Label) {
        if (!HaveStash)
            return;
        const uint32_t Type = LogicRecordValue(Record, u"Type");
        const auto Saved = std::find_if(Stash->second.begin(), Stash->second.end(),
                                        [Type](const TSavedLogicLabel& Entry) { return Entry.Type == Type; });
        if (Saved != Stash->second.end() && Saved->Assoc == LogicRecordValue(Record, u"Assoc"))
            Label = Saved->Label;
    };
    uint32_t Inputs = 0;
    uint32_t Outputs = 0;
    for (const TListObject& Entry : Logics) {
        auto* Record = Entry.GetObject<IHWInfo>();
        if (Record == nullptr)
            continue;
        const bool Output = LogicRecordValue(Record, u"Direction") != 0;
        const uint32_t ID = Output ? (LogicPortOutputBit | Outputs) : Inputs;
        TPXObject* Port = LogicPortOf(Output ? FGPOs : FGPIs, ID);
        if (Port == nullptr)
            continue;
        UnicodeString Label = LogicRecordText(Record, u"Label");
        const bool Fixed = !Output && LogicRecordValue(Record, u"FixedLabel") != 0;
        if (Exchanged && !Fixed && !ReInit.contains(ID))
            Label = Port->GetOwnLabel().GetText();
        if (!Fixed)
            SavedLabel(Record, Label);
        Port->GetOwnLabel().SetText(Label);
        ++(Output ? Outputs : Inputs);
    }
    FGPIs.Resize(Inputs);
    FGPOs.Resize(Outputs);
    if (HaveStash)
        FLabelStash.erase(Stash);
}

void TIOUnit::SaveLogicLabels(IHWInfo* PreviousPart) {
    if (IsTemplateID(GetID()))
        return;
    FLabelStash.clear();
    if (PreviousPart == nullptr || GetPartInfo() == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Logics(nullptr, u"IOU_HWIUPDTCUD_IDS");
    Queries.ListLogics(PreviousPart, FModeBits, &Logics);
    std::vector<TSavedLogicLabel>& Saved = FLabelStash[LogicStashName];
    uint32_t Inputs = 0;
    uint32_t Outputs = 0;
    for (const TListObject& Entry : Logics) {
        auto* Record = Entry.GetObject<IHWInfo>();
        if (Record == nullptr)
            continue;
        const bool Output = LogicRecordValue(Record, u"Direction") != 0;
        const uint32_t ID = Output ? (LogicPortOutputBit | Outputs) : Inputs;
        ++(Output ? Outputs : Inputs);
        auto* Port = dynamic_cast<TPXObject*>((Output ? FGPOs : FGPIs).GetByID(ID));
        if (Port == nullptr)
            continue;
        const UnicodeString Label = Port->GetOwnLabel().GetText();
        if (Label != LogicRecordText(Record, u"Label"))
            Saved.push_back({ID, Label, LogicRecordValue(Record, u"Type"), LogicRecordValue(Record, u"Assoc")});
    }
}

} // namespace Pxd_ns
