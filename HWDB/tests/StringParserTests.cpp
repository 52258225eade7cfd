// Tests of the expression evaluator: operators, values, names in their contexts, expansion, assignment and the text
// helpers.
#include "HWDB/Expr/StringParser.h"

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/tests/HWDBTestSupport.h"
#include "HWDB/tests/StringParserSupport.h"
#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace stringparsertests {

using namespace Hwinfo_ns;
using parsertest::TEvalRecord;

namespace {

constexpr int32_t U = HWUndefined;

struct TCase {
    const char16_t* Text;
    int32_t Expected;
};

std::string Utf8(const char16_t* Text) {
    return UnicodeString(Text).ToUtf8();
}

void ExpectTable(IVAQClass* Context, std::initializer_list<TCase> Cases, const UnicodeString& Namespace = {},
                 uint32_t Flags = 0) {
    for (const TCase& Case : Cases)
        EXPECT_EQ(TStringParser::Evaluate(Context, Case.Text, Namespace, Flags), Case.Expected) << Utf8(Case.Text);
}

TEST(StringParser, ExpressionsWithoutContext) {
    ExpectTable(nullptr, {
                             {u"1+2*3", 7},
                             {u"8-2-1", 5},
                             {u"(1+2)*3", 9},
                             {u"((2))", 2},
                             // comparisons bind tighter than "+"; equal priorities associate to the left
                             {u"1+2=3", 1},
                             {u"3=1+2", 2},
                             {u"3 - 2 + 1", 2},
                             {u"2 * 3 / 4", 1},
                             {u"1 + 2 MAX 5", 5},
                             {u"1 + 1 AND 0", 0},
                             {u"7 MOD 3", 1},
                             {u"-7 MOD 3", -1},
                             {u"7 / 2", 3},
                             {u"-7 / 2", -3},
                             {u"8 ALIGNUP 4", 12},
                             {u"9 ALIGNUP 4", 12},
                             {u"9 ALIGNDOWN 4", 8},
                             {u"2 POW 5", 32},
                             {u"5 SQR 17", 4},
                             {u"1 AND 0", 0},
                             {u"0 OR 5", 1},
                             {u"6 BAND 3", 2},
                             {u"6 BOR 3", 7},
                             {u"3 MAX 9 MIN 4", 4},
                             {u"1 and 0", 0},
                             {u"1 And 0", 1},
                             // a run of operator characters counts only as a whole
                             {u"5*-3", 5},
                             {u"2==3", 2},
                             {u"2=3", 0},
                             {u"7 GE 7", 1},
                             {u"7 LE 6", 0},
                             {u"7 NE 7", 0},
                             {u"3 EQ 3", 1},
                             {u"7 GT 6", 1},
                             {u"7 LT 6", 0},
                             {u"1,2", 2},
                             {u"", 0},
                             {u"   ", 0},
                             {u"NOP", 0},
                             {u")", 0},
                             {u"abc", U},
                             {u"1F", U},
                             {u"0x10", 16},
                             {u"x10", 16},
                             {u"-0x10", -16},
                             {u"0xFFFFFFFF", -1},
                             {u"0xFFFFFFFF BAND 0x0F", 15},
                             {u"$10", 16},
                             {u"0x1F", 31},
                             // the sum is the undefined value itself
                             {u"2147483646+1", U},
                             // 'X' and 'E' are number characters: the word reads as the hexadecimal 0xE
                             {u"MIXER", 14},
                             // negative bracket values go back as their 32-bit pattern
                             {u"2*(0-3)", -6},
                             {u"2 * (0-3)", -6},
                             {u"10-(0-5)", 15},
                             {u"10 - -5", 5},
                         });
}

TEST(StringParser, ArithmeticNeverTraps) {
    ExpectTable(nullptr, {
                             {u"5 / 0", U},
                             {u"5 MOD 0", U},
                             {u"5 ALIGNUP 0", U},
                             {u"5 ALIGNDOWN 0", U},
                             {u"0x80000000 / 0xFFFFFFFF", U},
                             {u"0x80000000 MOD 0xFFFFFFFF", U},
                             {u"0x80000000 ALIGNUP 0xFFFFFFFF", U},
                             {u"0x80000000 ALIGNDOWN 0xFFFFFFFF", U},
                             {u"7 MOD 0xFFFFFFFF", 0},
                             {u"-7 / 1", -7},
                             // a '-' before a number is the operator: 7 MOD -1 is (7 MOD 0) - 1
                             {u"7 MOD -1", U},
                             // "+", "-" and "*" keep the low 32 bits
                             {u"2147483646 + 3", -2147483647},
                             {u"0x80000000 - 1", 0x7FFFFFFF},
                             {u"65536 * 65536", 0},
                             {u"0x7FFFFFF0 * 2", -32},
                             {u"0 SQR 0xFFFFFFFC", U},
                             {u"0 SQR 0", 0},
                             {u"2 POW 31", U},
                             {u"2 POW 30", 1 << 30},
                             {u"-2 POW 31", U},
                             {u"0-2 POW 31", U},
                             {u"0 POW 0xFFFFFFFF", U},
                             {u"2 POW 0xFFFFFFFF", 0},
                             {u"10 POW 10", U},
                             // a run too long for 32 bits fails to convert
                             {u"9999999999999", U},
                             {u"2147483648", U},
                             {u"0x123456789", U},
                             {u"0x", U},
                             {u"$", U},
                             // "^" applied last has no operation
                             {u"1 ^ 2", U},
                             {u"^", U},
                             {u"1 + abc", U},
                             {u"0 AND abc", U},
                         });
}

TEST(StringParser, TextHelpers) {
    struct TRunCase {
        const char16_t* Text;
        int Position;
        const char16_t* Expected;
        int After;
    };
    for (const TRunCase& Case : std::initializer_list<TRunCase>{{u"ab12cd", 1, u"ab", 3},
                                                                {u"ab12cd", 3, u"", 3},
                                                                {u"ab12cd", 5, u"cd", 7},
                                                                {u"ab", 0, u"", 0},
                                                                {u"ab", 3, u"", 3},
                                                                {u"", 1, u"", 1}}) {
        int Position = Case.Position;
        EXPECT_EQ(TStringParser::ExtractRun(Case.Text, Position, u"abcd"), Case.Expected) << Utf8(Case.Text);
        EXPECT_EQ(Position, Case.After) << Utf8(Case.Text);
    }
    struct TBracketCase {
        const char16_t* Text;
        int Position;
        const char16_t* Expected;
        int After;
    };
    for (const TBracketCase& Case : std::initializer_list<TBracketCase>{
             {u"(a(b)c)d", 1, u"a(b)c", 7},
             {u"$ABS(x)+1", 1, u"x", 3}, // advances by the distance from '(' to ')'
             {u"f(1)(2)", 5, u"2", 7},
             {u"()", 1, u"", 2},
             {u"(a(b)", 1, u"(a(b)", 1}, // unbalanced: the whole text, position unchanged
             {u"a)b(", 1, u"a)b(", 1},
             {u"abc", 1, u"abc", 1},
             {u"(a)", 9, u"(a)", 9}}) {
        int Position = Case.Position;
        EXPECT_EQ(TStringParser::ExtractBracketed(Case.Text, Position, u'(', u')'), Case.Expected) << Utf8(Case.Text);
        EXPECT_EQ(Position, Case.After) << Utf8(Case.Text);
    }
    int Position = 1;
    EXPECT_EQ(TStringParser::ExtractBracketed(u"t = {a = {1}}", Position, u'{', u'}'), u"a = {1}");

    struct TAltCase {
        const char16_t* Name;
        int N;
        bool Ok;
        const char16_t* Expected;
    };
    for (const TAltCase& Case : std::initializer_list<TAltCase>{{u"A~B", 0, true, u"A"},
                                                                {u"A~B", 1, true, u"B"},
                                                                {u"A~B", 2, false, nullptr},
                                                                {u"A~B~C", 1, true, u"B~C"},
                                                                {u"A", 0, true, u"A"},
                                                                {u"A", 1, false, nullptr}}) {
        UnicodeString Name = Case.Name;
        EXPECT_EQ(TStringParser::SelectAlternative(Name, Case.N), Case.Ok) << Utf8(Case.Name) << Case.N;
        if (Case.Ok) {
            EXPECT_EQ(Name, Case.Expected);
        }
    }

    EXPECT_TRUE(TStringParser::IsUndefined(TKindedValue{HWUndefined, hkvFixed}));
    EXPECT_FALSE(TStringParser::IsUndefined(TKindedValue{5, hkvNone}));
}

// A project object that configures a hardware part, as the evaluator reaches it.
class TConfigPartDouble : public Bo_ns::IVAQClass {
public:
    TConfigPartDouble() : IVAQClass(&Bo_ns::EmptyClassID) {}
    std::vector<UnicodeString> Keys;
    int32_t Answer = 0x7FFFFFFF;
};

bool ConfigPartConst(IVAQClass* Context, const UnicodeString& Key, int32_t& Value) {
    auto* Part = dynamic_cast<TConfigPartDouble*>(Context);
    if (Part == nullptr)
        return false;
    Part->Keys.push_back(Key);
    Value = Part->Answer;
    return true;
}

// The record contexts: a data set with defines, a record with properties (id 7).
class StringParserRecords : public hwdbtest::THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(0x07400000);
        ASSERT_NE(root, nullptr);
        root->AddDefine(u"RESOURCE", u"MAX_FADER_CHS", 64);
        root->AddDefine(u"PARTTYPE", u"CORE", 100);
        root->AddDefine(u"PARTTYPE", u"MIXER", 7);
        root->AddDefine(u"", u"PLAIN", 3);
        root->AddDefine(u"RESOURCE", u"PLAIN", 4);
        ASSERT_TRUE(db->SelectDataSet(0x07400000));
        record = std::make_unique<TEvalRecord>(nullptr, 7);
    }
    void TearDown() override {
        record.reset();
        TStringParser::SetConfigPartLookup(nullptr);
        THWDBTest::TearDown();
    }
    IVAQClass* Ctx() { return record.get(); }

    THWInfoRoot* root = nullptr;
    std::unique_ptr<TEvalRecord> record;
};

TEST_F(StringParserRecords, FunctionsAndDefines) {
    ExpectTable(Ctx(), {
                           {u"0 AND $UNKNOWN", U},
                           {u"$IMPORTED(4)+1", 4},
                           {u"$ABS(-5)+1", 6},
                           {u"$OBJECTID+1", 8},
                           {u"$STRTOID(ABC)", -1617955814},
                           {u"$STRTOID(abc)", -1617955814},
                           {u"$ABS(0x80000000)", INT32_MIN},
                           {u"$MAX_FADER_CHS", 64},
                           {u"$RESOURCE.MAX_FADER_CHS", 64},
                           {u"$RESOURCE.MAX_FADER_CHS GT 32", 1},
                           // a define of the name itself wins over "RESOURCE."
                           {u"$PLAIN", 3},
                           {u"$NOTHING", U},
                           {u"$1F", 31},
                       });
    ExpectTable(Ctx(), {{u"$CORE", 100}, {u"$MIXER + 1", 8}, {u"MIXER", 14}}, u"PartType");
    // Without a context the functions are not applied.
    ExpectTable(nullptr, {{u"$IMPORTED(4)+1", U}, {u"$ABS(-5)+1", U}, {u"$OBJECTID+1", U}, {u"$STRTOID(ABC)", U}});
    // "IMPORTED" evaluates its argument with its flag added, and nothing after it.
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), u"$IMPORTED(2*3), $X:9"), 6);
    EXPECT_EQ(record->Int(u"X"), 0);
}

TEST_F(StringParserRecords, NamesInTheirContexts) {
    record->SetPropValue<int32_t>(u"X", 11);
    record->SetPropValue<int32_t>(u"CH1MAX", 5);
    TEvalRecord other(nullptr, 3, Bo_ns::bofUniqueName);
    other.SetPropValue<int32_t>(u"X", 21);
    ASSERT_EQ(other.GetFullUniqueName(nullptr, nullptr), u"REC3");

    // The context's children: a vector "Faders" whose element 2 has its own X.
    TEvalRecord holder(nullptr, 4, Bo_ns::bofUniqueName);
    BoTest::TFakeVector faders(&holder, u"Faders");
    TEvalRecord f0(&faders, 10, Bo_ns::bofUniqueName), f1(&faders, 11, Bo_ns::bofUniqueName),
        f2(&faders, 12, Bo_ns::bofUniqueName);
    faders.Add(&f0);
    faders.Add(&f1);
    faders.Add(&f2);
    f2.SetPropValue<int32_t>(u"X", 31);

    ExpectTable(Ctx(), {
                           {u"$X", 11},
                           {u"$x + 1", 12},
                           {u"$Fixed", 42},
                           {u"$REC3.X", 21},
                           {u"$rec3.X * 2", 42},
                           // the special names match only after a dot
                           {u"$REC3.OBJECTID", 3},
                           {u"$REC3.OBJECTEXISTS", 1},
                           {u"$OBJECTEXISTS", U},
                           // operator words split names
                           {u"$CH1MAX", U},
                           {u"$REC3.MAX", U},
                       });
    ExpectTable(
        nullptr,
        {{u"$REC3.X", 21}, {u"$REC3.OBJECTEXISTS", 1}, {u"$GONE77.OBJECTEXISTS", 0}, {u"$X", U}, {u"$CONTEXT.X", U}});
    ExpectTable(&holder, {{u"$CONTEXT.Faders[2].X", 31},
                          {u"$CONTEXT.FADERS[0].OBJECTID", 10},
                          {u"$CONTEXT.Faders[7].X", U},
                          {u"$CONTEXT.Faders[-1].X", U},
                          {u"$CONTEXT.Faders[99999999999].X", U},
                          {u"$CONTEXT.X", 0}});
    // A "$CONTEXT" name without a block-object context names nothing, not some other object.
    TConfigPartDouble plain;
    ExpectTable(&plain, {{u"$CONTEXT.REC3.X", U}});
    ExpectTable(nullptr, {{u"$CONTEXT.REC3.X", U}});

    // A project object that configures a part gets the key as written.
    TStringParser::SetConfigPartLookup(&ConfigPartConst);
    plain.Answer = 77;
    ExpectTable(&plain, {{u"$Max_Ch + 1", 78}, {u"$RESOURCE.Max_Ch", 77}});
    ExpectTable(&plain, {{u"$Core", 77}}, u"PartType");
    EXPECT_EQ(plain.Keys, (std::vector<UnicodeString>{u"Max_Ch", u"RESOURCE.Max_Ch", u"PartType.Core"}));
    plain.Answer = U;
    ExpectTable(&plain, {{u"$Other", U}});

    // Relation entries read their two alternatives.
    int32_t Value = 0;
    EXPECT_TRUE(TStringParser::GetValue(u"5~9", Value, nullptr, 1));
    EXPECT_EQ(Value, 9);
    EXPECT_FALSE(TStringParser::GetValue(u"5", Value, nullptr, 1));
}

TEST_F(StringParserRecords, ExpandVariables) {
    record->SetPropValue(u"Label", u"Fader");
    record->AddDynaPropGroup(u"Include", 0x20);
    Bo_ns::TVAQPropertyInfoTypesEx Dyna = Bo_ns::PropHeld(u"IncVar", Bo_ns::ttypText127);
    ASSERT_TRUE(record->AddDynaProp(Dyna, u"Include").IsValid());
    record->SetPropValue(u"IncVar", u"In7");

    struct TExpandCase {
        const char16_t* Text;
        const char16_t* Expected;
        uint32_t Flags;
    };
    for (const TExpandCase& Case : std::initializer_list<TExpandCase>{
             {u"$CALC(1+1)", u"2", 0},
             {u"^$CALC(1+1)", u"$CALC(1+1)", 0},
             {u"x^^y", u"x^y", 0},
             {u"a[$CALC(2*3)]b", u"a[6]b", 0},
             {u"$CALC(1+1)", u"$CALC(1+1)", spfNoFunctions},
             {u"$Label-$IncVar", u"Fader-In7", 0},
             {u"$Label-$CALC(2-5)", u"Fader--3", 0},
             {u"$STRTOID(ABC)", u"0x9F8FF41A", 0},
             {u"$IDTOSTR(0x9F8FF41A)", u"ABC", 0},
             {u"$12 $Missing", u"$12 $Missing", 0},
             {u"[$Label]^[$Label]", u"[Fader][$Label]", 0},
             {u"$CALC(", u"$CALC(", 0},
             {u"[[[", u"[[[", 0},
         }) {
        EXPECT_EQ(TStringParser::ExpandVariables(Ctx(), Case.Text, u"", Case.Flags), Case.Expected) << Utf8(Case.Text);
    }
    // Without a context no function applies; names that find their object still expand.
    TEvalRecord named(nullptr, 5, Bo_ns::bofUniqueName);
    named.SetPropValue(u"Label", u"Five");
    EXPECT_EQ(TStringParser::ExpandVariables(nullptr, u"$CALC(1) $REC5.Label"), u"$CALC(1) Five");
}

// A configuration-control action: its value setter takes the assignments.
class TActionDouble : public TEvalRecord, public IHWConfigControlAction {
public:
    int32_t SetControlProperty(const UnicodeString& Name, const int32_t* Value) override {
        Written.emplace_back(Name, *Value);
        return 1;
    }
    IHWInfo* GetHWInfo() override { return this; }
    // Only the value setter matters to the evaluator.
    bool FireEvent(uint8_t) override { return false; }
    bool FindBehaviour(uint8_t, int32_t&) override { return false; }
    bool DoAction(int32_t) override { return false; }
    void SetContext(Bo_ns::IVAQClass*) override {}
    Bo_ns::IVAQClass* GetContext() override { return nullptr; }
    void SetActionLinkName(const UnicodeString&) override {}
    UnicodeString GetActionLinkName() override { return {}; }
    void FillControl(IVAQConfigurableControl*) override {}
    void SetControl(IVAQConfigurableControl*) override {}
    void ReleaseControl() override {}
    IVAQConfigurableControl* GetControl() override { return nullptr; }
    int32_t ListDataSource(const UnicodeString&, Bo_ns::TObjectsList*) override { return 0; }
    int32_t ListDataSourceForEvent(uint8_t, Bo_ns::TObjectsList*, Bo_ns::IVAQClass*) override { return 0; }
    UnicodeString GetDataSource() override { return {}; }
    std::vector<std::pair<UnicodeString, int32_t>> Written;
};

TEST_F(StringParserRecords, AssignmentsToAnActionGoToItsSetter) {
    TActionDouble Action;
    EXPECT_EQ(TStringParser::Evaluate(static_cast<TEvalRecord*>(&Action), u"$Gain:3, $CONTEXT.Pan:4"), 1);
    EXPECT_EQ(Action.Written, (std::vector<std::pair<UnicodeString, int32_t>>{{u"$Gain", 3}, {u"Pan", 4}}));
    EXPECT_EQ(Action.Int(u"X"), 0);
}

TEST_F(StringParserRecords, AssignmentsAndTheirLogLines) {
    TEvalRecord other(nullptr, 3, Bo_ns::bofUniqueName);
    struct TAssignCase {
        const char16_t* Text;
        uint32_t Flags;
        int32_t Expected;
    };
    // The status of the write is the result, not the value.
    const int32_t Written = TStringParser::Evaluate(Ctx(), u"$X:5");
    EXPECT_EQ(record->Int(u"X"), 5);
    EXPECT_NE(Written, 5);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), u"$A:1, $B:2"), Written);
    EXPECT_EQ(record->Int(u"A"), 1);
    EXPECT_EQ(record->Int(u"B"), 2);
    // A name that is a hexadecimal number reads as that number: $A is 10.
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), u"$A=1 AND $B=2"), 0);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), u"$X=5 AND $Fixed=42"), 1);

    for (const TAssignCase& Case : std::initializer_list<TAssignCase>{
             {u"$Nope:1", 0, -1},
             {u"$Fixed:1", 0, -3},
             {u"$Small:300", 0, -2},
             {u"REC3.X:6", 0, Written},
             {u"REC3.X:7", spfAssignContextOnly, -1}, // other objects are refused
             {u"$CONTEXT.A:8", spfAssignContextOnly, Written},
             {u"$A:9", spfNoAssign, U},
             {u"GONE99.X:1", 0, -1}, // refused, as a write to a missing property
         }) {
        EXPECT_EQ(TStringParser::Evaluate(Ctx(), Case.Text, u"", Case.Flags), Case.Expected) << Utf8(Case.Text);
    }
    EXPECT_EQ(other.Int(u"X"), 6);
    EXPECT_EQ(record->Int(u"A"), 8);
    // The name functions of the expansion keep the guard of their caller.
    for (const char16_t* Text : {u"$IDTOSTR($X:7)", u"$STRTOID($CALC($X:7))", u"$CALC($X:7)"})
        TStringParser::ExpandVariables(Ctx(), Text, u"", spfNoAssign);
    EXPECT_EQ(record->Int(u"X"), 5);

    const UnicodeString Class = record->GetClassName();
    EXPECT_EQ(LogCount(u"Error: Cannot assign (1) to (" + Class + u".Fixed). Property is read only!"), 1u);
    EXPECT_EQ(LogCount(u"Error: 300 is out of range for '$Small' in '(NULL)' [class: " + Class + u"]"), 1u);
    EXPECT_EQ(LogCount(UnicodeString(u"Error: '$Nope' is not a field of '(NULL)' [class: " + Class +
                                     u"]. Fields are: X, A, B,")
                           .UpperCase()),
              1u);
    EXPECT_EQ(LogCount(u"No Context found with name: GONE99"), 1u);
}

// Answers that once reported a failure as success or lost a value.
TEST_F(StringParserRecords, FailuresAreNotAnsweredAsSuccess) {
    TEvalRecord other(nullptr, 3, Bo_ns::bofUniqueName);
    record->SetPropValue<int32_t>(u"X", 5);
    const UnicodeString Class = record->GetClassName();
    struct TFailureCase {
        const char16_t* Text;
        int32_t Expected;
        const char16_t* LogLine; // expected once, or null
    };
    for (const TFailureCase& Case : std::initializer_list<TFailureCase>{
             // an object that is not found does not exist, even with a context of its own
             {u"$NOSUCH.OBJECTEXISTS", 0, nullptr},
             {u"$NOSUCH.OBJECTEXISTS + 1", 1, nullptr},
             {u"$REC3.OBJECTEXISTS", 1, nullptr},
             // nor has it an id: not the context's own
             {u"$NOSUCH.OBJECTID", U, nullptr},
             {u"$NOSUCH.OBJECTID + 1", U, nullptr},
             {u"$REC3.OBJECTID", 3, nullptr},
             // a write to an object that is not found fails and writes nothing
             {u"NOSUCH.X:3", -1, u"No Context found with name: NOSUCH"},
             // a value that does not evaluate is not written as the undefined marker
             {u"$X:abc", -1, u"TStringParser: $X not assigned, <abc> has no value"},
             {u"$X:1 + abc", -1, u"TStringParser: $X not assigned, <1 + abc> has no value"},
             {u"$X:(", U, nullptr},
         }) {
        const size_t Before = Case.LogLine != nullptr ? LogCount(Case.LogLine) : 0;
        EXPECT_EQ(TStringParser::Evaluate(Ctx(), Case.Text), Case.Expected) << Utf8(Case.Text);
        if (Case.LogLine != nullptr) {
            EXPECT_EQ(LogCount(Case.LogLine), Before + 1) << Utf8(Case.Text);
        }
        EXPECT_EQ(record->Int(u"X"), 5) << Utf8(Case.Text);
    }
    EXPECT_EQ(other.Int(u"X"), 0);
    EXPECT_EQ(LogCount(u"is not a field of"), 0u);

    // Ids above 0x7FFFFFFF go back into the text as their 32-bit pattern.
    struct TIdCase {
        uint32_t ID;
        const char16_t* Text;
        int32_t Expected;
    };
    for (const TIdCase& Case : std::initializer_list<TIdCase>{
             {0xFFFFFFFF, u"$OBJECTID", -1},
             {0xFFFFFFFF, u"2*$OBJECTID", -2},
             {0xFFFFFFFF, u"$OBJECTID BAND 0xFF", 0xFF},
             {0x80000001, u"$OBJECTID", INT32_MIN + 1},
             {0x80000001, u"($OBJECTID) - 1", INT32_MIN},
             {0x7FFFFFFE, u"$OBJECTID", 0x7FFFFFFE},
             {0, u"$OBJECTID + 1", 1},
         }) {
        TEvalRecord Numbered(nullptr, Case.ID);
        ASSERT_EQ(Numbered.GetID(), Case.ID);
        EXPECT_EQ(TStringParser::Evaluate(&Numbered, Case.Text), Case.Expected)
            << std::hex << Case.ID << " " << Utf8(Case.Text);
    }
}

} // namespace

namespace {

UnicodeString Repeat(std::u16string_view Part, size_t Count) {
    UnicodeString Text;
    for (size_t K = 0; K < Count; ++K)
        Text += Part;
    return Text;
}

TEST_F(StringParserRecords, UnbalancedAndDeepTextsEnd) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    // An unclosed bracket would have the evaluation read the same text again without end.
    ExpectTable(Ctx(), {{u"(", U},
                        {u"(1+2", U},
                        {u"2*(3", U},
                        {u"$ABS(", U},
                        {u"$ABS(-1", U},
                        {u"$IMPORTED(1", U},
                        {u"$ABS", U},
                        {u"$STRTOID(ABC", U},
                        {u")))", 0},
                        {u"1)+2", 3},
                        {u"(1))", 1}});
    EXPECT_GE(LogCount(u"Expression not closed"), 8u);

    // Nesting is capped at 64 levels; operator splits are not counted.
    const UnicodeString Deep64 = Repeat(u"(", 64) + u"1" + Repeat(u")", 64);
    const UnicodeString Deep65 = Repeat(u"(", 65) + u"1" + Repeat(u")", 65);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Deep64), 1);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Deep65), U);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Repeat(u"$IMPORTED(", 64) + u"3" + Repeat(u")", 64)), 3);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Repeat(u"$IMPORTED(", 65) + u"3" + Repeat(u")", 65)), U);
    // 63 index brackets and the function's argument make 64 levels.
    EXPECT_EQ(TStringParser::ExpandVariables(Ctx(), Repeat(u"[", 63) + u"$CALC(1)" + Repeat(u"]", 63)),
              Repeat(u"[", 63) + u"1" + Repeat(u"]", 63));
    EXPECT_EQ(TStringParser::ExpandVariables(Ctx(), Repeat(u"[", 66) + u"$CALC(1)" + Repeat(u"]", 66)),
              Repeat(u"[", 66) + u"$CALC(1)" + Repeat(u"]", 66));
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Repeat(u"0 OR ", 199) + u"5"), 1);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Repeat(u"0 OR ", 200) + u"0"), 0);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Repeat(u"1+", 2047) + u"1"), 2048);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Repeat(u"(0-1)+", 600) + u"0"), -600); // the rewrite grows the text

    // The caller's text is capped at 4,096 characters.
    const UnicodeString Long = Repeat(u"1", 4096);
    EXPECT_EQ(TStringParser::Evaluate(nullptr, Repeat(u" ", 4095) + u"7"), 7);
    EXPECT_EQ(TStringParser::Evaluate(nullptr, Repeat(u" ", 4096) + u"7"), U);
    EXPECT_EQ(TStringParser::ExpandVariables(Ctx(), Long + u"$CALC(1)"), Long + u"$CALC(1)");
    EXPECT_GE(LogCount(u"not evaluated"), 1u);
    EXPECT_GE(LogCount(u"not expanded"), 1u);
}

TEST_F(StringParserRecords, BadInputGivesAValue) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    const UnicodeString Nul(u"1\0+2", 4);
    const UnicodeString Surrogates(u"$\xD800X + \xDC00(1)");
    const std::vector<UnicodeString> Texts = {
        u"(",
        Repeat(u"(((", 10000),
        Repeat(u"(((", 1000),
        u"$ABS(",
        u"$CALC(",
        u")))",
        Repeat(u"x", 1 << 20),
        Nul,
        Surrogates,
        u"~~~~",
        u"[[[",
        u"NAME[99999999999]",
        u"$NAME[99999999999]",
        u"$NAME[-1].X",
        u"$CONTEXT[",
        u"$CONTEXT[1].X",
        u"$CONTEXT.",
        u"$CONTEXT",
        Repeat(u"$IMPORTED(", 1000) + Repeat(u")", 1000),
        Repeat(u"$IMPORTED(", 300) + u"1" + Repeat(u")", 300),
        u"::::",
        u",,,,",
        u"^",
        u"1^",
        u"9999999999999",
        u"0x123456789",
        u"$CALC($CALC($CALC(",
        u"$IDTOSTR(",
        u"$IDTOSTR(1)",
        u"[$CALC(1]",
        u"$..$..",
        u"$[.]",
        u"$A:$B:$C:1",
        u"$X:(",
        u":5",
        u"$:5",
    };
    for (const UnicodeString& Text : Texts) {
        for (uint32_t Flags : {0u, spfNoFunctions, spfNoAssign, spfAssignContextOnly}) {
            (void)TStringParser::Evaluate(Ctx(), Text, u"", Flags);
            (void)TStringParser::Evaluate(nullptr, Text, u"NS", Flags);
            (void)TStringParser::ExpandVariables(Ctx(), Text, u"", Flags);
        }
    }
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), Nul), 3); // the NUL only separates
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), u"^"), U);
    EXPECT_EQ(TStringParser::Evaluate(Ctx(), u"1^"), U);
}

} // namespace

namespace {

// Threads evaluate at once while another releases the operator table, as the application object
// does at its shutdown: the table is built once and never goes.
TEST(StringParserConcurrency, EvaluationsShareTheOperatorTable) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    std::atomic<int> Wrong{0};
    std::vector<std::thread> Threads;
    for (int T = 0; T < 4; ++T) {
        Threads.emplace_back([&Wrong] {
            for (int K = 0; K < 2000; ++K) {
                if (TStringParser::Evaluate(nullptr, u"(1+2)*3 MAX 8 ALIGNUP 4") != 12)
                    ++Wrong;
                if (TStringParser::ExpandVariables(nullptr, u"x^^y") != u"x^y")
                    ++Wrong;
            }
        });
    }
    Threads.emplace_back([] {
        for (int K = 0; K < 2000; ++K) {
            TStringParser Parser; // its destructor releases the table
            TStringParser::ReleaseOperatorMap();
        }
    });
    for (std::thread& Thread : Threads)
        Thread.join();
    EXPECT_EQ(Wrong.load(), 0);
}

} // namespace

} // namespace stringparsertests
