// TScriptLUA and TLUAScriptTrigger: properties, streams, and the trigger list read from and written into the script.
#include "VAQPXData/Logic/ScriptLUA.h"

#include "Platform/DateTime.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Logic/LuaScriptText.h"
#include "VAQPXData/Logic/LuaTriggerReader.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ScriptParseErrorLog = 0x2002;
constexpr uint32_t ScriptRefusalLog = 0x2004;
constexpr uint32_t ScriptTraceLog = 0x2005;
constexpr uint32_t TriggerIDRegister = 1;
constexpr uint32_t TriggerIDFlags = 2;
constexpr size_t ScriptCap = 32767;

std::atomic<uint32_t> ParseTimeoutMs{TScriptLUA::DefaultParseTimeoutMs};

// Whether a binary "Values" block holds the least form: the script's text alone, a 16-bit length and
// that many bytes. (The full form begins with the 32-bit options word, whose high half is 0, and is
// longer than 2 bytes.)
bool IsLeastBinaryValues(TBlockFilter* Sub) {
    const int32_t Kind = Sub->GetFilterType();
    Platform::TStream* Stream = Sub->GetStream();
    const int32_t Size = Sub->GetBlockSize();
    const int32_t Start = Sub->GetBlockStart();
    if (Kind < 2 || Kind > 4 || Stream == nullptr || Size < 2 || Start < 0)
        return false;
    const int64_t Position = Stream->Position();
    uint8_t Length[2] = {};
    Stream->SetPosition(Start);
    const bool Read = Stream->Read(Length, 2) == 2;
    Stream->SetPosition(Position);
    return Read && Size == 2 + (int32_t{Length[0]} << 8 | Length[1]);
}

bool TracesOn() {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() > 4;
}

} // namespace

// ---- TScriptLUA

TScriptLUA::TScriptLUA(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0), FTriggers(FindPXClassID("TLUAScriptTrigger"), this, TriggersID, u"trigger", 0) {
    SetClassInfo(FindPXClassID("TScriptLUA"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"Options", FOptions, ttypUInt32),
        PropHeld(u"Script", ttypText32767),
        PropHeld(u"ScriptTmp", ttypText32767),
        PropBits<0, 1>(u"Enabled", FOptions, ttypUInt32),
        TVAQPropertyInfoTypesEx(u"ErrorMsg", ttypText32767, tstorCache, taccReadWrite, tpresDefault),
    };
    AddProperties(Props);
    SetPropValue(u"Script", UnicodeString(DefaultScript));
}

TScriptLUA::~TScriptLUA() = default;

IVAQClass* TScriptLUA::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TScriptLUA(Parent, 0);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TScriptLUA::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        if (PropertyIO == nullptr)
            return;
        if (Sub->GetState() != bfsReading) {
            Sub->DoIOPropertyManager(this);
            return;
        }
        // The least form holds "Script" alone: a binary stream says so by the block's size; a text form
        // names its values, so each property is read on its own and a missing one keeps its value.
        if (IsLeastBinaryValues(Sub)) {
            if (TVAQPropertyRef Ref = FindProperty(u"Script", false); Ref.IsValid())
                PropertyIO->DoIOProperty(Ref.Get());
            return;
        }
        if (Sub->GetFilterType() >= 2 && Sub->GetFilterType() <= 4) {
            Sub->DoIOPropertyManager(this);
            return;
        }
        for (const char16_t* Name : {u"Options", u"Script", u"ScriptTmp"}) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid() && PropertyIO->DoIOProperty(Ref.Get()) >= bfrFirstError)
                return;
        }
    });
    // Only the XML form shows the triggers; the list is rebuilt from the script, never read.
    constexpr int32_t XMLFilterType = 6;
    if (Filter->GetFilterType() == XMLFilterType && Filter->GetState() == bfsWriting &&
        (Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = &FTriggers;
        Filter->DoIONamedBO(u"&Triggers.AsBO()", Child, static_cast<int32_t>(TriggersID));
    }
    return Filter->GetResult();
}

bool TScriptLUA::ListSearchProps(TObjectsList&) {
    return true;
}

UnicodeString TScriptLUA::GetScript() {
    return GetPropText(u"Script", nullptr, UnicodeString());
}

void TScriptLUA::SetScript(const UnicodeString& Text) {
    SetPropValue(u"Script", Text);
}

void TScriptLUA::SetParseTimeoutMs(uint32_t Milliseconds) noexcept {
    ParseTimeoutMs.store(Milliseconds);
}

uint32_t TScriptLUA::GetParseTimeoutMs() noexcept {
    return ParseTimeoutMs.load();
}

bool TScriptLUA::ParseTriggers() {
    FParsing = 1;
    if (FGenerating != 0) {
        FParsing = 0;
        return false;
    }
    UnicodeString Error;
    const bool Parsed = ParseTriggerTable(FTriggers, GetScript(), Error);
    SetPropValue(u"ErrorMsg", Error);
    if (!Parsed)
        VAQLog(ScriptParseErrorLog, u"Error parsing Custom functions script:\n\n %s", Error);
    FParsing = 0;
    return Parsed;
}

bool TScriptLUA::GenerateTriggers() {
    if (FParsing != 0)
        return false;
    FGenerating = 1;
    UnicodeString Text = GetScript();
    const UnicodeString Before = Text;
    const bool Generated = GenerateTriggerTable(FTriggers, Text);
    if (Generated && Text != Before)
        SetScript(Text);
    FGenerating = 0;
    return Generated;
}

bool TScriptLUA::ParseTriggerTable(TLUAScriptTriggers& List, const UnicodeString& Script, UnicodeString& Error) {
    TLUAParser Parser(Platform::Utf16ToUtf8(Script));
    const int32_t Status = Parser.Execute(GetParseTimeoutMs());
    for (const TLUALogLine& Line : Parser.GetLogLines())
        VAQLog(Line.Code, u"%s", UnicodeString(Line.Text));
    // One undo step: the list as it was. The step is closed before the list changes, so that the new
    // triggers' values are not recorded one by one (undoing restores the whole list anyway).
    if (IUndoManager* Undo = List.GetUndoManager()) {
        Undo->BeginEdit();
        Undo->SaveObject(&List, u"Parse Triggers", u"", u"");
        Undo->EndEdit(u"Parse Triggers");
    }
    List.DeleteAll();
    const bool Trace = TracesOn();
    for (const TLUATriggerRecord& Record : Parser.GetRecords()) {
        auto* Trigger = dynamic_cast<TLUAScriptTrigger*>(List.Add(InvalidIndex));
        if (Trigger == nullptr)
            break;
        Trigger->Fill(Record);
        if (Trace)
            VAQLog(ScriptTraceLog, u"Parsed LUA Table item: %s", Trigger->Dump());
    }
    if (Status == lesOK) {
        Error.clear();
        return true;
    }
    Error = Platform::OutsideTextToUtf16(Parser.GetStatusText());
    return false;
}

bool TScriptLUA::GenerateTriggerTable(TLUAScriptTriggers& List, UnicodeString& Script) {
    size_t Begin = 0;
    size_t End = 0;
    switch (FindTriggerTable(Script, Begin, End)) {
    case TTriggerTableFind::NoMarker:
        return true;
    case TTriggerTableFind::NoTable:
        VAQLog(ScriptRefusalLog, u"LUA trigger table not generated: no table follows the assignment to trigger");
        return false;
    case TTriggerTableFind::Found:
        break;
    }
    UnicodeString Table = Platform::Format(u"{\n\t-- table generated at %s\n",
                                           Platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", Platform::Now()));
    // The script must still fit into "Script" with the new table.
    const size_t Room = ScriptCap - std::min(ScriptCap, Script.size() - (End - Begin));
    char16_t Hex[11];
    for (uint32_t Index = 0, Count = List.Size(); Index < Count && Table.size() <= Room; ++Index) {
        auto* Trigger = dynamic_cast<TLUAScriptTrigger*>(List.GetByIndex(Index));
        if (Trigger == nullptr)
            continue;
        const UnicodeString Function = Trigger->GetPropText(u"function", nullptr, UnicodeString());
        if (!IsLuaFunctionName(Function)) {
            VAQLog(ScriptRefusalLog, u"LUA trigger table not generated: \"%s\" is no Lua function name", Function);
            return false;
        }
        const TLogicID* ID = Trigger->GetLogicID();
        const uint32_t Value = ID != nullptr ? ID->GetValue() : 0u;
        for (int Digit = 0; Digit < 8; ++Digit)
            Hex[2 + Digit] = u"0123456789ABCDEF"[(Value >> (28 - 4 * Digit)) & 0xF];
        Hex[0] = u'0';
        Hex[1] = u'x';
        Table += u"\t{id=";
        Table.append(Hex, 10);
        Table += u", func=";
        Table += Function;
        const UnicodeString Param = Trigger->GetPropText(u"param", nullptr, UnicodeString());
        if (!Param.empty()) {
            Table += u", param=";
            Table += Param;
        }
        const UnicodeString Comment = Trigger->GetPropText(u"comment", nullptr, UnicodeString());
        if (!Comment.empty()) {
            Table += u", comment=";
            Table += QuoteLuaString(Comment);
        }
        Table += u"},\n";
    }
    Table += u"}";
    if (Table.size() > Room) {
        VAQLog(ScriptRefusalLog, u"LUA trigger table not generated: the script would exceed %u characters",
               static_cast<uint32_t>(ScriptCap));
        return false;
    }
    Script.replace(Begin, End - Begin, Table);
    VAQLog(ScriptTraceLog, u"Generated LUA Trigger Table: %s", Table);
    return true;
}

// ---- TLUAScriptTrigger

TLUAScriptTrigger::TLUAScriptTrigger(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(FindPXClassID("TLUAScriptTrigger"));
    const tacc IDAccess(TVAQPropEvent{}, PropEvent<&TLUAScriptTrigger::LogicIDChanged>(this));
    TVAQPropertyInfoTypesEx IDProp =
        GetClassBroker()->FindClassByName(UnicodeString(u"PX5_LOGICID")) == nullptr
            ? PropHeld(u"logicid", ttypUInt32, IDAccess)
            : PropHeld(
                  u"logicid",
                  ttyp(UnicodeString(u"PX5_LOGICID"), this,
                       TVAQVarParam(TVAQPropertyData(ProjectValueRegister(GetProject(), TriggerIDRegister)),
                                    TVAQPropertyData(UnicodeString(u"logicid")), TVAQPropertyData(TriggerIDFlags))),
                  IDAccess, PresLogicID());
    TVAQPropertyInfoTypesEx Props[] = {
        std::move(IDProp),
        PropHeld(u"function", ttypText127),
        PropHeld(u"comment", ttypText127),
        PropHeld(u"param", ttypText127),
    };
    AddProperties(Props);
}

TLUAScriptTrigger::~TLUAScriptTrigger() = default;

IVAQClass* TLUAScriptTrigger::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TLUAScriptTrigger(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TLUAScriptTrigger::DoIOObject(TBlockFilter* Filter) {
    if (Filter->GetPropertyIO() != nullptr)
        Filter->DoIOPropertyManager(this);
    return Filter->GetResult();
}

UnicodeString TLUAScriptTrigger::GetLabel() {
    UnicodeString Label = GetPropText(u"Comment", nullptr, UnicodeString());
    if (Label.empty())
        Label = GetPropText(u"function", nullptr, UnicodeString());
    return Label;
}

bool TLUAScriptTrigger::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"logicid, function, comment, param");
    return true;
}

TLogicID* TLUAScriptTrigger::GetLogicID() {
    return TLogicID::GetLogicIDProperty(this, u"logicid");
}

void TLUAScriptTrigger::Fill(const TLUATriggerRecord& Record) {
    for (const TLUATriggerField& Field : Record.Fields) {
        if (Field.Property.empty() || !HasProperty(Field.Property, false))
            continue;
        TLogicID* ID = TLogicID::GetLogicIDProperty(this, Field.Property);
        if (ID != nullptr && Field.IsNumber) {
            // Only a number that is a valid logic id here is taken.
            if (!Field.HasInteger || Field.Integer < 0 || Field.Integer > 0xFFFFFFFFLL)
                continue;
            TLogicID Candidate(this, nullptr, UnicodeString(), TLogicID::FlagTemporary);
            static_cast<THexNum<unsigned int>&>(Candidate).SetValue(static_cast<uint32_t>(Field.Integer));
            if (Candidate.GetStatus() == 1)
                ID->SetValue(Candidate.GetValue());
            continue;
        }
        SetPropValue(Field.Property, UnicodeString(Platform::OutsideTextToUtf16(Field.Text)));
    }
}

void TLUAScriptTrigger::LogicIDChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    IBlockObject* List = GetParent();
    IBlockObject* Owner = List != nullptr ? List->GetParent() : nullptr;
    if (auto* Script = Owner != nullptr ? dynamic_cast<IScriptLUA*>(Owner) : nullptr)
        Script->GenerateTriggers();
}

} // namespace Pxd_ns
