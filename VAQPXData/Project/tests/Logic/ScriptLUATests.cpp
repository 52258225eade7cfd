// Tests of the Lua script object: its properties and streams, the trigger table read from the script and written back.
#include "VAQPXData/Project/tests/Logic/LogicTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/LuaScriptText.h"

#include <regex>
#include <string>

namespace scriptluatests {

using namespace logictest;

class ScriptLUA : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        Device = AddDevice();
        Script = &LogicOf(*Device).GetScript();
    }

    TLUAScriptTrigger& Trigger(uint32_t Index) {
        auto* Found = dynamic_cast<TLUAScriptTrigger*>(Script->Triggers().GetByIndex(Index));
        if (Found == nullptr)
            throw std::runtime_error("no trigger at the index");
        return *Found;
    }
    TLUAScriptTrigger& AddTrigger(uint32_t ID, const char16_t* Function, const char16_t* Comment = u"",
                                  const char16_t* Param = u"") {
        auto* Made = dynamic_cast<TLUAScriptTrigger*>(Script->Triggers().Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no trigger made");
        Made->GetLogicID()->SetValue(ID);
        Made->SetPropValue(u"function", UnicodeString(Function));
        Made->SetPropValue(u"comment", UnicodeString(Comment));
        Made->SetPropValue(u"param", UnicodeString(Param));
        return *Made;
    }
    UnicodeString Text(TLUAScriptTrigger& Of, const char16_t* Name) { return Of.GetPropText(Name, nullptr, u""); }
    // Parses the script text and expects success.
    void Parse(const std::u16string& Text) {
        Script->SetScript(Text);
        ASSERT_TRUE(Script->ParseTriggers()) << Script->GetPropText(u"ErrorMsg", nullptr, u"").ToUtf8();
    }

    vaqtest::TWatchdog Watchdog;
    TBaseDevice* Device = nullptr;
    TScriptLUA* Script = nullptr;
};

// The script without its date line.
std::u16string WithoutDate(const std::u16string& Text) {
    static const std::regex DateLine("\t-- table generated at [^\n]*\n");
    return UnicodeString::FromUtf8(std::regex_replace(UnicodeString(Text).ToUtf8(), DateLine, ""));
}

// ---- object

TEST_F(ScriptLUA, PropertiesLabelsAndTags) {
    EXPECT_EQ(Script->GetScript(), u"-- type your script here:\n");
    EXPECT_EQ(Script->GetLabel(), u"VAQ Script");
    Script->SetPropValue(u"Enabled", uint32_t{1});
    EXPECT_EQ(Script->GetPropValue<uint32_t>(u"Options"), 1u);
    Script->SetPropValue(u"Options", uint32_t{6});
    EXPECT_EQ(Script->GetPropValue<uint32_t>(u"Enabled"), 0u);
    TLUAScriptTrigger& Made = AddTrigger(0, u"OnKey");
    EXPECT_EQ(Made.GetTypeTag(), u"Custom Function");
    EXPECT_EQ(Made.GetLabel(), u"OnKey");
    Made.SetPropValue(u"comment", UnicodeString(u"Key 1"));
    EXPECT_EQ(Made.GetLabel(), u"Key 1");
    EXPECT_EQ(Script->GetTriggersEditObject(), Script->Triggers().GetEditObject());
    EXPECT_EQ(dynamic_cast<IScriptLUA*>(Script)->AsPXObject(), static_cast<IPXObject*>(Script));
}

TEST_F(ScriptLUA, OnlyWrittenXMLCarriesTheTriggers) {
    AddTrigger(0x3A01, u"OnKey", u"Key 1");
    EXPECT_NE(XMLTextOf(WriteObject<TXMLFilter>(*Script)).find(u"<TriggersAsBO>"), std::u16string::npos);
    EXPECT_EQ(XMLTextOf(WriteObject<TXMLFilter>(*Script, bffValuesOnly)).find(u"<TriggersAsBO>"), std::u16string::npos);
    const std::vector<uint8_t> Binary = WriteObject<TBinaryFilter32>(*Script);
    const std::vector<uint8_t> JSON = WriteObject<TJSONFilter>(*Script);
    EXPECT_EQ(std::string(JSON.begin(), JSON.end()).find("Triggers"), std::string::npos);

    // Reading rebuilds nothing: the list stays as it is, the values come back.
    TScriptLUA& Target = LogicOf(*AddDevice(13, 65)).GetScript();
    Script->SetScript(u"x = 1");
    const std::vector<uint8_t> XML = WriteObject<TXMLFilter>(*Script);
    ASSERT_LT(ReadObject<TXMLFilter>(Target, XML), bfrFirstError);
    EXPECT_EQ(Target.GetScript(), u"x = 1");
    EXPECT_EQ(Target.Triggers().Size(), 0u);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Target, Binary), bfrFirstError);
    EXPECT_EQ(Target.GetScript(), TScriptLUA::DefaultScript);
    EXPECT_EQ(Target.Triggers().Size(), 0u);
}

// The least form of the script: "Values" with "Script" alone.
class TLeastScript : public TPXObject {
public:
    explicit TLeastScript(IBlockObject* Parent) : TPXObject(Parent, 11, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Script", ttypText32767)};
        AddProperties(Props);
        SetPropValue(u"Script", UnicodeString(u"return 2"));
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
            Sub->GetPropertyIO()->DoIOProperty(FindProperty(u"Script", false).Get());
        });
    }
};

TEST_F(ScriptLUA, ValuesWithOnlyTheScriptStillRead) {
    TLeastScript Least(nullptr);
    TScriptLUA& FromXML = LogicOf(*AddDevice(13, 65)).GetScript();
    ASSERT_LT(ReadObject<TXMLFilter>(FromXML, WriteObject<TXMLFilter>(Least)), bfrFirstError);
    EXPECT_EQ(FromXML.GetScript(), u"return 2");
    TScriptLUA& FromBinary = LogicOf(*AddDevice(13, 66)).GetScript();
    ASSERT_LT(ReadObject<TBinaryFilter32>(FromBinary, WriteObject<TBinaryFilter32>(Least)), bfrFirstError);
    EXPECT_EQ(FromBinary.GetScript(), u"return 2");
    EXPECT_EQ(FromBinary.GetPropValue<uint32_t>(u"Options"), 0u);
}

// ---- parse

TEST_F(ScriptLUA, ParsesTheOnKeyExample) {
    vaqtest::TLogCapture Log(0x2005);
    Parse(u"function OnKey(id) end\n"
          u"trigger = {\n\t{id=0x00003A01, func=OnKey, comment=\"Key 1\"},\n}\n");
    ASSERT_EQ(Script->Triggers().Size(), 1u);
    TLUAScriptTrigger& Found = Trigger(0);
    EXPECT_EQ(Found.GetLogicID()->GetValue(), 0x3A01u);
    EXPECT_EQ(Text(Found, u"function"), u"OnKey");
    EXPECT_EQ(Text(Found, u"comment"), u"Key 1");
    EXPECT_EQ(Text(Found, u"param"), u"");
    EXPECT_EQ(Log.With(u"Parsed LUA Table item: ").size(), 1u);
    EXPECT_EQ(Script->GetPropText(u"ErrorMsg", nullptr, u"?"), u"");
    // The set logic id did not rewrite the script while it was parsed.
    EXPECT_EQ(Script->GetScript().find(u"generated"), std::u16string::npos);
}

TEST_F(ScriptLUA, FieldValuesAsText) {
    struct TCase {
        const char* Entry;
        const char16_t* Field;
        const char16_t* Expected;
    };
    const TCase Cases[] = {
        {"func=function() end", u"function", u"function() {}"},
        {"func=print", u"function", u"print"},
        {"param={1,'a',x=2}", u"param", u"{1, a, x=2}"},
        {"param={1, 'a', {3}, x=2}", u"param", u"{1, a, {3}, x=2}"},
        {"param=5", u"param", u"5"},
        {"param=1.5", u"param", u"1.5"},
        {"param=true", u"param", u""},
        {"param='p'", u"param", u"p"},
        {"comment=7", u"comment", u"7"},
        {"param=cyc", u"param", u"{}"},
        {"param={[2.5]=2}", u"param", u"{2}"},
        {"comment='\\195\\164'", u"comment", u"\u00e4"},
    };
    for (const TCase& Case : Cases) {
        Parse(UnicodeString::FromUtf8(std::string("cyc = {} cyc[1] = cyc\ntrigger = {{") + Case.Entry + "}}"));
        ASSERT_EQ(Script->Triggers().Size(), 1u) << Case.Entry;
        EXPECT_EQ(Text(Trigger(0), Case.Field), Case.Expected) << Case.Entry;
    }
}

TEST_F(ScriptLUA, OnlyValidLogicIDsAreTaken) {
    for (const char* ID : {"0x05003A01", "-1", "0/0", "1 << 40", "1.5", "'x'"}) {
        Parse(UnicodeString::FromUtf8(std::string("trigger = {{id=") + ID + ", func=f}}"));
        ASSERT_EQ(Script->Triggers().Size(), 1u) << ID;
        EXPECT_EQ(Trigger(0).GetLogicID()->GetValue(), 0u) << ID;
    }
    // A logic source of the device (its first system function) is valid.
    const uint32_t Valid = 64u << 24 | LogicOf(*Device).GetSystemFctProvider(0)->GetAddress();
    Parse(UnicodeString::FromUtf8("trigger = {{id=" + std::to_string(Valid) + ", func=f}}"));
    EXPECT_EQ(Trigger(0).GetLogicID()->GetValue(), Valid);
}

TEST_F(ScriptLUA, OddTablesAndGlobals) {
    vaqtest::TLogCapture Log(0x2004);
    // Entries that are no table are skipped, metatables are not consulted, a missing table is an empty list.
    Parse(u"setmetatable(_G, {__index = function() error('no') end, __newindex = rawset})\n"
          u"local e = setmetatable({func='g'}, {__index = function() error('no') end, __pairs = error})\n"
          u"trigger = setmetatable({5, {func='f'}, e, [{}] = {func='h'}}, {__index = error})");
    EXPECT_EQ(Script->Triggers().Size(), 3u);
    EXPECT_EQ(Log.With(u"Invalid Type found while LUA parsing: 3").size(), 1u);
    Parse(u"x = 1");
    EXPECT_EQ(Script->Triggers().Size(), 0u);
    // Triggers assigned before a runtime error are kept.
    Parse(u"trigger = {{func='f'}}\nos.execute('true')\ntrigger[2] = {func='g'}");
    EXPECT_EQ(Script->Triggers().Size(), 1u);
}

TEST_F(ScriptLUA, FailureSetsTheErrorMessage) {
    vaqtest::TLogCapture Log(0x2002);
    AddTrigger(0x3A01, u"OnKey");
    Script->SetScript(u"trigger = {{func='f'}} x = = 1");
    EXPECT_FALSE(Script->ParseTriggers());
    EXPECT_EQ(Script->GetPropText(u"ErrorMsg", nullptr, u""), u"script:1: unexpected symbol near '='");
    EXPECT_EQ(Log.With(u"Error parsing Custom functions script:\n\n script:1: unexpected symbol near '='").size(), 1u);
    EXPECT_EQ(Script->Triggers().Size(), 0u);

    // The deadline counts from the worker's start: it leaves ample time to reach the loop on a loaded machine.
    TScriptLUA::SetParseTimeoutMs(300);
    Script->SetScript(u"trigger = {{func='f'}} while true do end");
    EXPECT_FALSE(Script->ParseTriggers());
    TScriptLUA::SetParseTimeoutMs(TScriptLUA::DefaultParseTimeoutMs);
    EXPECT_EQ(Script->GetPropText(u"ErrorMsg", nullptr, u""),
              u"Script may be stuck in a loop. Please check your code around line 1");
    EXPECT_EQ(Script->Triggers().Size(), 1u);
}

TEST_F(ScriptLUA, ParseIsOneUndoStep) {
    AddTrigger(0x3A01, u"OnKey");
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->DeleteHistory();
    Parse(u"trigger = {{func='a'}, {func='b'}}");
    ASSERT_EQ(Script->Triggers().Size(), 2u);
    ASSERT_TRUE(Undo->Undo());
    ASSERT_EQ(Script->Triggers().Size(), 1u);
    EXPECT_EQ(Text(Trigger(0), u"function"), u"OnKey");
}

// Malformed and hostile scripts: each parse ends with an answer and a message, never a crash or a hang.
TEST_F(ScriptLUA, BadScriptsEndWithAStatus) {
    struct TCase {
        std::u16string Text;
        bool Parses;
        uint32_t Triggers;
    };
    const std::u16string Nested = u"x = " + std::u16string(300, u'{') + std::u16string(300, u'}');
    const std::u16string DeepParam =
        u"trigger = {{func='f', param=" + std::u16string(60, u'{') + std::u16string(60, u'}') + u"}}";
    const TCase Cases[] = {
        {u"", true, 0},
        {u"--" + std::u16string(32765, u'x'), true, 0},
        // The text property ends at a NUL character.
        {std::u16string(u"x = 1\0 y = 2", 13), true, 0},
        {u"trigger = {{func='f', comment='\\255\\254\\0'}}", true, 1},
        {u"\x1bLua", false, 0},
        {Nested, false, 0},
        {DeepParam, true, 1},
        {u"trigger = {} for i = 1, 100000 do trigger[i] = {id = 0, func = 'f'} end", true, 100000},
        {u"trigger = {{[1]=1, [true]=2, [print]=3, [{}]=4, [coroutine.create(print)]=5, [2.5]=6, func='f'}}", true, 1},
        {u"trigger = {{func='f'}} while true do coroutine.wrap(function() while true do end end)() end", false, 1},
        {u"trigger = {{func='f'}} local s = string.rep('x', 1 << 30)", true, 1},
    };
    for (const TCase& Case : Cases) {
        // Loops end at a short deadline; the others have a long one (a sanitizer build on a loaded machine
        // is slow), which a run that ends does not wait for.
        TScriptLUA::SetParseTimeoutMs(Case.Text.find(u"while true") != std::u16string::npos ? 100 : 60000);
        Script->SetScript(Case.Text);
        const std::string Name = Case.Text.size() < 80 ? Script->GetScript().ToUtf8() : "a long script";
        EXPECT_EQ(Script->ParseTriggers(), Case.Parses)
            << Name << ": " << Script->GetPropText(u"ErrorMsg", nullptr, u"").ToUtf8();
        EXPECT_EQ(Script->Triggers().Size(), Case.Triggers) << Name;
        EXPECT_EQ(Script->GetPropText(u"ErrorMsg", nullptr, u"").empty(), Case.Parses) << Name;
        Script->GenerateTriggers();
    }
    TScriptLUA::SetParseTimeoutMs(TScriptLUA::DefaultParseTimeoutMs);
}

// ---- generate

TEST_F(ScriptLUA, GeneratesTheTableText) {
    AddTrigger(0x3A01, u"OnKey", u"Key 1");
    AddTrigger(0x40000002, u"keys.OnPress", u"", u"{1, 2}");
    AddTrigger(0, u"Plain");
    Script->SetScript(u"function OnKey() end\ntrigger = {}\n");
    ASSERT_TRUE(Script->GenerateTriggers());
    const std::u16string First = Script->GetScript();
    EXPECT_TRUE(std::regex_search(UnicodeString(First).ToUtf8(),
                                  std::regex("trigger = \\{\n\t-- table generated at [0-9]{4}-[0-9]{2}-[0-9]{2} ")));
    EXPECT_EQ(WithoutDate(First), u"function OnKey() end\ntrigger = {\n"
                                  u"\t{id=0x00003A01, func=OnKey, comment=\"Key 1\"},\n"
                                  u"\t{id=0x40000002, func=keys.OnPress, param={1, 2}},\n"
                                  u"\t{id=0x00000000, func=Plain},\n"
                                  u"}\n");
    ASSERT_TRUE(Script->GenerateTriggers());
    EXPECT_EQ(WithoutDate(Script->GetScript()), WithoutDate(First));

    Script->SetScript(u"x = 1 -- trigger = {}");
    EXPECT_TRUE(Script->GenerateTriggers());
    EXPECT_EQ(Script->GetScript(), u"x = 1 -- trigger = {}");
}

TEST_F(ScriptLUA, GeneratedCommentsReadBackUnchanged) {
    const std::u16string Comments[] = {u"plain",
                                       u"a \"quote\"",
                                       u"back\\slash",
                                       u"two\nlines\r",
                                       std::u16string(u"nul\0"
                                                      u"1x",
                                                      6),
                                       u"bell\a",
                                       u"]] --[[",
                                       u"\u00e4\u4e2d"};
    for (const std::u16string& Wanted : Comments) {
        Script->Triggers().DeleteAll();
        TLUAScriptTrigger& Made = AddTrigger(0x3A01, u"f");
        Made.SetPropValue(u"comment", UnicodeString(Wanted));
        const UnicodeString Stored = Text(Made, u"comment");
        Script->SetScript(u"function f() end\ntrigger = {}\nx = 1");
        ASSERT_TRUE(Script->GenerateTriggers());
        Parse(Script->GetScript());
        ASSERT_EQ(Script->Triggers().Size(), 1u) << Script->GetScript().ToUtf8();
        EXPECT_EQ(Text(Trigger(0), u"comment"), Stored) << Script->GetScript().ToUtf8();
        EXPECT_EQ(Text(Trigger(0), u"function"), u"f");
    }
    EXPECT_EQ(QuoteLuaString(u"plain"), u"\"plain\"");
}

TEST_F(ScriptLUA, RefusalsLeaveTheScript) {
    vaqtest::TLogCapture Log(0x2004);
    AddTrigger(0x3A01, u"function() {}");
    const std::u16string Before = u"trigger = {}";
    Script->SetScript(Before);
    EXPECT_FALSE(Script->GenerateTriggers());
    EXPECT_EQ(Script->GetScript(), Before);
    EXPECT_EQ(Log.With(u"is no Lua function name").size(), 1u);

    Script->Triggers().DeleteAll();
    AddTrigger(0x3A01, u"f");
    for (const char16_t* NoTable : {u"trigger = nil", u"trigger = { -- open"}) {
        Script->SetScript(NoTable);
        EXPECT_FALSE(Script->GenerateTriggers());
        EXPECT_EQ(Script->GetScript(), NoTable);
    }
}

TEST_F(ScriptLUA, FindsTheAssignmentOnly) {
    struct TCase {
        const char16_t* Script;
        const char16_t* Table; // null: no marker; empty: no table
    };
    const TCase Cases[] = {
        {u"mytrigger = {1} trigger = {2}", u"{2}"},
        {u"-- trigger = {1}\nTRIGGER  =\n {2}", u"{2}"},
        {u"--[[ trigger = {1} ]] t.trigger = {3} trigger = {2}", u"{2}"},
        {u"s = 'trigger = {1}' trigger = { a = '}', b = [[}]], c = \"{\" } x = {}",
         u"{ a = '}', b = [[}]], c = \"{\" }"},
        {u"if trigger == {} then end", nullptr},
        {u"trigger = f()", u""},
        {u"trigger = {{}", u""},
        {u"", nullptr},
    };
    for (const TCase& Case : Cases) {
        size_t Begin = 0;
        size_t End = 0;
        const std::u16string_view Text = Case.Script;
        const TTriggerTableFind Found = FindTriggerTable(Text, Begin, End);
        if (Case.Table == nullptr) {
            EXPECT_EQ(Found, TTriggerTableFind::NoMarker) << UnicodeString(Case.Script).ToUtf8();
        } else if (*Case.Table == 0) {
            EXPECT_EQ(Found, TTriggerTableFind::NoTable) << UnicodeString(Case.Script).ToUtf8();
        } else {
            ASSERT_EQ(Found, TTriggerTableFind::Found) << UnicodeString(Case.Script).ToUtf8();
            EXPECT_EQ(Text.substr(Begin, End - Begin), Case.Table);
        }
    }
}

TEST_F(ScriptLUA, LogicIDChangeRewritesTheScript) {
    TLUAScriptTrigger& Made = AddTrigger(0x3A01, u"OnKey");
    Script->SetScript(u"trigger = {}");
    ASSERT_GE(Made.SetPropData(u"logicid", TVAQPropertyData(uint32_t{0x3A02})), 0);
    EXPECT_NE(Script->GetScript().find(u"id=0x00003A02"), std::u16string::npos) << Script->GetScript().ToUtf8();
}

// A script whose flags the test sets, to call one operation while the other runs.
class TFlaggedScript : public TScriptLUA {
public:
    using TScriptLUA::TScriptLUA;
    void SetParsing(bool On) { FParsing = On ? 1 : 0; }
    void SetGenerating(bool On) { FGenerating = On ? 1 : 0; }
};

TEST_F(ScriptLUA, ParseAndGenerateDoNotNest) {
    TFlaggedScript Flagged(nullptr, 0);
    Flagged.SetScript(u"trigger = {{func='f'}}");
    Flagged.SetGenerating(true);
    EXPECT_FALSE(Flagged.ParseTriggers());
    EXPECT_EQ(Flagged.Triggers().Size(), 0u);
    Flagged.SetGenerating(false);
    Flagged.SetParsing(true);
    EXPECT_FALSE(Flagged.GenerateTriggers());
    EXPECT_EQ(Flagged.GetScript(), u"trigger = {{func='f'}}");
}

} // namespace scriptluatests
