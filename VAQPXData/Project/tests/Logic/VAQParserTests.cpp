// The expression engine: the table of texts with their codes, values and printed forms, the tree's elements, name
// collection, the syntax messages, the arena's limits, the print buffer and the nesting count.
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserElements.h"
#include "VAQPXData/Logic/VAQParserMessages.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace vaqparsertests {

using namespace Vaqparser;
using Bo_ns::TObjectsList;

// The log lines of the engine: displayed messages (category GUI), warnings and its own DEBUG category.
constexpr uint32_t CaptureFilter = 0x08022006;

class VAQParser : public ::testing::Test {
protected:
    void SetUp() override {
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
        Capture = std::make_unique<vaqtest::TLogCapture>(CaptureFilter);
        RegisterParserMessages();
    }
    void TearDown() override { Capture.reset(); }

    // Displayed messages whose text holds the part.
    size_t Shown(std::u16string_view Part) { return Capture->With(Part).size(); }

    std::unique_ptr<vaqtest::TLogCapture> Capture;
};

// A context object; the engine hands it on without reading it until names are resolved.
class TContext : public Bo_ns::IVAQClass {
public:
    TContext() : IVAQClass(static_cast<Bo_ns::TVAQClassInfo*>(nullptr)) {}
};

// Expected value: an integer of kind 3, or left untouched (empty).
constexpr int64_t Untouched = INT64_MIN;

struct TRow {
    const char16_t* Text;
    uint8_t Code;
    int64_t Value;
};

TEST_F(VAQParser, TableOfTextsGivesCodeAndValue) {
    const TRow Rows[] = {
        {u"", 1, Untouched},
        {u"7", 1, 7},
        {u"0x10", 1, 16},
        {u"010", 1, 8},
        {u" 12", 1, 12},
        {u"0xFFFFFFFF", 1, 0x7FFFFFFF},
        {u"99999999999", 1, 0x7FFFFFFF},
        {u"-5", 1, -5},
        {u"(2)*3", 1, 6},
        {u"(1)*2+3", 1, 3},
        {u"2+3*4", 1, 14},
        {u"8-2-1", 1, 5},
        {u"1 = 1", 1, 1},
        {u"1 = 2", 1, 1},
        {u"=5", 1, 0},
        {u"1 EQ 1", 1, 1},
        {u"1 EQ 2", 1, 0},
        {u"1 AND-1", 1, -1},
        {u"2*-3", 1, -3},
        {u"1+2=3", 1, 3},
        {u"3=1+2", 1, 5},
        {u"1 and 2", 1, 1},
        {u"1,2", 1, 1},
        {u"(2)(3)", 1, 3},
        {u"3 MOD 2", 1, 1},
        {u"-7 MOD 2", 1, -1},
        {u"7 / 0", 1, 7},
        {u"7 MOD 0", 1, 0},
        {u"2 POW 5", 1, 32},
        {u"SQR 17", 1, 4},
        {u"8 ALIGNUP 4", 1, 12},
        {u"9 ALIGNDOWN 4", 1, 8},
        {u"1 BAND 3 BOR 4", 1, 5},
        {u"2 MAX 9 MIN 4", 1, 4},
        {u"5 GT 3", 1, 1},
        {u"5 LT 3", 1, 0},
        {u"10 GT 3 AND 2 LT 1", 1, 0},
        {u"0 AND 1", 251, 0},
        {u"1 AND 0", 1, 0},
        {u"0 OR 5", 1, 5},
        {u"3 OR 0", 1, 3},
        {u"(0-2147483647-1) / (0-1)", 1, INT_MIN},
        {u"(0-2147483647-1) MOD (0-1)", 1, 0},
        {u"2147483647+1", 1, INT_MIN},
        {u"2 POW 40", 1, 0x7FFFFFFF},
        {u"SQR (0-4)", 1, 0},
        {u"$DEFINED", 1, 0x7FFFFFFE},
        {u"$UNDEFINED", 1, 0x7FFFFFFA},
        {u"$DEFINEDX", 255, 0x7FFFFFFF},
        {u"'a+b'", 1, Untouched},
        {u"(1", 1, Untouched},
        {u"$ABS(5)", 1, Untouched},
        {u"$UPCASE(abc)", 1, Untouched},
        {u"5 $X", 1, 5},
        {u"1\\", 1, 1},
        {u"\\", 1, Untouched},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(UnicodeString(Row.Text).ToUtf8());
        TVAQParser Parser;
        ASSERT_TRUE(Parser.Parse(Row.Text));
        TVAQPropertyData Value;
        EXPECT_EQ(Parser.Evaluate(Value, nullptr, {}, 0), Row.Code);
        if (Row.Value == Untouched) {
            EXPECT_EQ(Value.GetKind(), Bo_ns::pdkEmpty);
        } else {
            EXPECT_EQ(Value.GetKind(), Bo_ns::pdkInt32);
            EXPECT_EQ(Value.AsInt32(), static_cast<int32_t>(Row.Value));
        }
        const int32_t Expected =
            Row.Code == 1 && Row.Value != Untouched ? static_cast<int32_t>(Row.Value) : VAQParserNoValue;
        EXPECT_EQ(Parser.EvaluateInt(nullptr, {}, 0), Expected);
        EXPECT_EQ(Parser.ParseAndEvaluate(Row.Text, nullptr), Row.Code);
        EXPECT_EQ(EvaluateExpressionInt(Row.Text, nullptr), Expected);
        EXPECT_EQ(EvaluateExpressionIsTrue(Row.Text, nullptr), Row.Code == 1);
    }
}

TEST_F(VAQParser, PrintReproducesTextsAndExpandsFunctions) {
    const std::pair<const char16_t*, const char16_t*> Rows[] = {
        {u"(1 + 2) * 3", u"(1 + 2) * 3"},
        {u"-5", u"-5"},
        {u"a b", u"a b"},
        {u"$ABS(5)", u"$ABS(5)"},
        {u"$UPCASE(abc)", u"ABC"},
        {u"$LOCASE(AbC)+1", u"abc+1"},
        {u"$IMPORTED(x)", u"$IMPORTED(x)"},
        {u"1 AND 2, 'q' $DEFINED", u"1 AND 2, 'q' $DEFINED"},
        {u"$X", u"$X"},
    };
    for (const auto& [Text, Printed] : Rows) {
        SCOPED_TRACE(UnicodeString(Text).ToUtf8());
        TVAQParser Parser(Text);
        UnicodeString Out;
        const int32_t Written = Parser.Print(Out, nullptr, {}, 0);
        EXPECT_EQ(Written, static_cast<int32_t>(Out.size()));
        EXPECT_EQ(Out, Printed);
        EXPECT_EQ(UnicodeString(Parser.PrintToBuffer(nullptr, {}, 0)), Printed);
        EXPECT_EQ(PrintExpression(Text, nullptr), Printed);
    }
    // Every function as a call.
    EXPECT_EQ(PrintExpression(u"$UPCASE(abc)", nullptr, {}, vpfPrintCalls), u"$UPCASE(abc)");
    // A function name without "(" takes one character and has an empty argument.
    EXPECT_EQ(PrintExpression(u"$ABS 5", nullptr), u"$ABS()5");
}

TEST_F(VAQParser, WithoutTreeAnswersEmptyAndUnresolved) {
    TVAQParser Parser;
    UnicodeString Out;
    EXPECT_EQ(Parser.Print(Out, nullptr, {}, 0), 7);
    EXPECT_EQ(Out, u"<empty>");
    TVAQPropertyData Value;
    EXPECT_EQ(Parser.Evaluate(Value, nullptr, {}, 0), vprUnresolved);
    EXPECT_EQ(Parser.EvaluateInt(nullptr, {}, 0), VAQParserNoValue);
    ASSERT_TRUE(Parser.Parse(u"1"));
    EXPECT_FALSE(Parser.Parse(nullptr));
    EXPECT_EQ(Parser.GetRoot(), nullptr);
    EXPECT_EQ(Parser.ResolveContext(nullptr, {}), nullptr);
    EXPECT_EQ(Shown(u"Parser set to unhandled state!"), 0u);
}

TEST_F(VAQParser, ParserAnswersItsIdentityAndReservedSlots) {
    TVAQParser Parser(u"1", 3);
    EXPECT_EQ(UnicodeString(Parser.GetName()), u"Parser");
    EXPECT_EQ(Parser.GetNameLength(), 6);
    EXPECT_EQ(Parser.GetKind(), vekParser);
    EXPECT_EQ(Parser.GetDepth(), 3);
    EXPECT_EQ(Parser.Reserved3(), 0);
    EXPECT_EQ(Parser.Reserved15(), 1);
    EXPECT_EQ(Parser.Reserved16(), 0);
    EXPECT_EQ(Parser.GetAllocator(), static_cast<IVAQParserAlloc*>(&Parser));
    ASSERT_NE(Parser.GetRoot(), nullptr);
    EXPECT_EQ(Parser.GetRoot()->GetDepth(), 4);
    EXPECT_EQ(Parser.GetRoot()->GetOwner(), static_cast<IVAQParserBase*>(&Parser));
}

TEST_F(VAQParser, ElementsOfEveryKind) {
    // A group, a function, an identifier, other text, a string literal, other text again and an operator whose left
    // operand stands on the identifier (the element before it) and whose right operand holds a literal.
    TVAQParser Parser(u"(2)$ABS(1)$A 'q',-1 7");
    auto* Root = Parser.GetRoot();
    ASSERT_NE(Root, nullptr);
    EXPECT_EQ(Root->GetKind(), vekExpression);
    const uint8_t Kinds[] = {vekGroup,         vekFunction,   vekIdentifier, vekWhitespace,
                             vekStringLiteral, vekWhitespace, vekOperator};
    ASSERT_EQ(Root->CountChildren(0x3FE), 7);
    for (int32_t I = 0; I < 7; ++I)
        EXPECT_EQ(Root->ChildAt(I, 0x3FE)->GetKind(), Kinds[I]) << I;
    EXPECT_EQ(Root->CountChildren(1u << vekWhitespace), 2);
    EXPECT_EQ(Root->ChildAt(1, 1u << vekWhitespace)->GetText()[0], u',');
    EXPECT_EQ(Root->ChildAt(9, 0x3FE), nullptr);
    const IVAQParserBase* Function = Root->ChildAt(1, 0x3FE);
    EXPECT_EQ(std::u16string_view(Function->GetText(), Function->GetLength()), u"1"); // the argument
    auto* Operator = dynamic_cast<TOperator*>(Root->ChildAt(6, 0x3FE));
    ASSERT_NE(Operator, nullptr);
    EXPECT_EQ(Operator->GetRow(), 7);
    EXPECT_EQ(Operator->GetOwner(), Root);
    auto* Reference = dynamic_cast<TReference*>(Operator->GetLeft());
    ASSERT_NE(Reference, nullptr);
    EXPECT_EQ(Reference->GetKind(), vekReference);
    EXPECT_EQ(Reference->GetTarget(), Root->ChildAt(2, 0x3FE));
    EXPECT_EQ(Operator->GetRight()->ChildAt(0, 0x3FE)->GetKind(), vekLiteral);
    EXPECT_EQ(Root->GetDepth(), 1);
    EXPECT_EQ(Operator->GetDepth(), 2);
    EXPECT_EQ(Operator->GetRight()->GetDepth(), 3);
    EXPECT_EQ(Operator->GetRight()->GetOwner(), Operator);
    // The identifier answers -1 until names are resolved.
    TVAQPropertyData Value;
    EXPECT_EQ(Parser.Evaluate(Value, nullptr, {}, 0), vprUnresolved);
}

TEST_F(VAQParser, OperatorAtStartStandsOnOwnedZeroAndPrintsNothingForIt) {
    TVAQParser Parser(u"-5");
    auto* Operator = dynamic_cast<TOperator*>(Parser.GetRoot()->ChildAt(0, 0x8));
    ASSERT_NE(Operator, nullptr);
    auto* Reference = dynamic_cast<TReference*>(Operator->GetLeft());
    ASSERT_NE(Reference, nullptr);
    EXPECT_EQ(Reference->GetTarget()->GetKind(), vekLiteral);
    UnicodeString Out;
    EXPECT_EQ(Reference->Print(Out, nullptr, {}, 0), 0);
    EXPECT_TRUE(Out.empty());
    TObjectsList List;
    Reference->Collect(List, 0x3FF);
    EXPECT_EQ(List.size(), 0u);
}

TEST_F(VAQParser, CollectNamesInOrder) {
    TVAQParser Parser(u"$A+$B*2");
    TObjectsList List;
    Parser.CollectNames(&List, 0x60);
    ASSERT_EQ(List.size(), 3u);
    EXPECT_EQ(List[0].name, u"A");
    EXPECT_EQ(List[0].tag, 5u);
    EXPECT_EQ(List[1].name, u"B");
    EXPECT_EQ(List[1].tag, 5u);
    EXPECT_EQ(List[2].id, 2u);
    EXPECT_EQ(List[2].name, u"2");
    EXPECT_EQ(List[2].tag, 6u);
    TObjectsList Names;
    Parser.CollectNames(&Names, 0x20);
    ASSERT_EQ(Names.size(), 2u);
    EXPECT_EQ(Names[1].name, u"B");
    Parser.CollectNames(nullptr, 0x60); // no list: nothing
    // Other text and string literals by their bits.
    TVAQParser Texts(u"a 'b'");
    TObjectsList Others;
    Texts.CollectNames(&Others, 0x280);
    ASSERT_EQ(Others.size(), 3u);
    EXPECT_EQ(Others[0].name, u"a");
    EXPECT_EQ(Others[0].tag, 6u);
    EXPECT_EQ(Others[1].name, u" ");
    EXPECT_EQ(Others[1].tag, 7u);
    EXPECT_EQ(Others[2].name, u"'b'");
}

TEST_F(VAQParser, IdentifierNamesAndObjectParts) {
    struct TNameRow {
        const char16_t* Text;
        const char16_t* ObjectPart;
        const char16_t* Name;
    };
    const TNameRow Rows[] = {
        {u"${A.B}", u"{A", u"A.B"},
        {u"$A.B.C", u"A.B", u"C"},
        {u"($A)", u"", u"A"},
        {u"$A[1](x y)+1", u"", u"A[1](x y)"},
    };
    for (const TNameRow& Row : Rows) {
        SCOPED_TRACE(UnicodeString(Row.Text).ToUtf8());
        TVAQParser Parser(Row.Text);
        auto* Root = Parser.GetRoot();
        IVAQParserBase* Found = nullptr;
        // The identifier stands in the root, in a group or in an operator's left operand.
        std::vector<IVAQParserBase*> Open{Root};
        while (!Open.empty() && !Found) {
            IVAQParserBase* Element = Open.back();
            Open.pop_back();
            if (Element->GetKind() == vekIdentifier)
                Found = Element;
            for (int32_t I = 0; I < Element->CountChildren(0x3FE); ++I)
                Open.push_back(Element->ChildAt(I, 0x3FE));
            if (auto* Operator = dynamic_cast<TOperator*>(Element))
                Open.push_back(Operator->GetLeft());
        }
        auto* Identifier = dynamic_cast<TIdentifier*>(Found);
        ASSERT_NE(Identifier, nullptr);
        EXPECT_EQ(Identifier->GetObjectPart(), Row.ObjectPart);
        EXPECT_EQ(Identifier->GetName(), Row.Name);
    }
}

TEST_F(VAQParser, SyntaxMessagesShowDepthAndRestOfText) {
    EXPECT_EQ(EvaluateExpressionInt(u"(1", nullptr), VAQParserNoValue);
    EXPECT_EQ(Shown(u"\"  Bracket never closed, at (1\""), 1u);
    TVAQParser Dollar(u"$");
    EXPECT_EQ(Shown(u"\"  Invalid Identifier Name at $\""), 1u);
    // In a group the depth is 2: two blanks and the separating one.
    TVAQParser Nested(u"($)");
    EXPECT_EQ(Shown(u"\"   Invalid Identifier Name at $)\""), 1u);
    const std::pair<uint32_t, const char16_t*> Texts[] = {
        {0xA1130001, u"Parser set to unhandled state!"}, {0xA1130010, u"%s Bracket never closed, at %s"},
        {0xA1130011, u"%s Bracket never opened, at %s"}, {0xA1130020, u"%s Invalid Identifier Name at %s"},
        {0xA1130030, u"%s Operand missing at %s"},       {0xA1130040, u"%s String delimiter error %s"},
    };
    for (const auto& [Id, Text] : Texts) {
        const char16_t* Registered = Vaqinfo_ns::InfoFormatter().FindMessage(Id);
        ASSERT_NE(Registered, nullptr);
        EXPECT_EQ(UnicodeString(Registered), Text);
    }
    EXPECT_EQ(ParserMessageID(-3), 0xA1130011u);
    EXPECT_EQ(ParserMessageID(-5), 0xA1130030u);
    EXPECT_EQ(ParserMessageID(-7), 0xA1130040u);
    EXPECT_EQ(ParserMessageID(-9), 0xA1130001u);
}

TEST_F(VAQParser, ExpressionKeepsNinetySixChildren) {
    const std::u16string Commas(100, u',');
    TVAQParser Parser(Commas.c_str());
    ASSERT_NE(Parser.GetRoot(), nullptr);
    EXPECT_EQ(Parser.GetRoot()->CountChildren(0x80), 96);
}

TEST_F(VAQParser, TreeEvaluatesManyTimesWithoutParsingAgain) {
    TContext First, Second;
    TVAQParser Parser(u"a+1");
    const IVAQParserBase* Root = Parser.GetRoot();
    const size_t Fill = Parser.ArenaFill();
    for (int Round = 0; Round < 3; ++Round) {
        TVAQPropertyData Plain;
        EXPECT_EQ(Parser.Evaluate(Plain, Round % 2 ? &First : &Second, {}, 0), vprSuccess);
        EXPECT_EQ(Plain.AsInt32(), 1);
        // In string mode the text operand counts as the number it reads as (none: 0).
        TVAQPropertyData Text;
        EXPECT_EQ(Parser.Evaluate(Text, &First, u"Obj", vpfStringMode), vprSuccess);
        EXPECT_EQ(Text.GetKind(), Bo_ns::pdkInt32);
        EXPECT_EQ(Text.AsInt32(), 1);
        EXPECT_EQ(UnicodeString(Parser.PrintToBuffer(&Second, {}, vpfPrintCalls)), u"a+1");
    }
    EXPECT_EQ(Parser.GetRoot(), Root);
    EXPECT_EQ(Parser.ArenaFill(), Fill);
}

TEST_F(VAQParser, TextOperandsCountAsTheirNumber) {
    // In string mode a group gives its text; an operator takes the number the text reads as and answers an
    // integer, never a text holding a number.
    const TRow Rows[] = {{u"(x)+1", 1, 1}, {u"(x) AND 1", 251, 0}, {u"(x) OR 5", 1, 5}, {u"(x)*(y)", 1, 0}};
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(UnicodeString(Row.Text).ToUtf8());
        TVAQPropertyData Value;
        EXPECT_EQ(TVAQParser(Row.Text).Evaluate(Value, nullptr, {}, vpfStringMode), Row.Code);
        if (Row.Code != vprSuccess) {
            EXPECT_EQ(Value.AsString(), u"x"); // a failed AND keeps its left value
            continue;
        }
        EXPECT_EQ(Value.GetKind(), Bo_ns::pdkInt32);
        EXPECT_EQ(Value.AsInt32(), Row.Value);
    }
    TVAQPropertyData Text(u"12 dB");
    EXPECT_EQ(OperandNumber(Text), 12);
    Text.AssignString(u" -0x10", 6);
    EXPECT_EQ(OperandNumber(Text), -16);
    Text.AssignString(nullptr, 0);
    EXPECT_EQ(OperandNumber(Text), 0);
    TVAQPropertyData Unsigned(5u);
    StoreOperatorResult(Unsigned, -1);
    EXPECT_EQ(Unsigned.GetKind(), Bo_ns::pdkUInt32);
    EXPECT_EQ(Unsigned.AsUInt32(), 0xFFFFFFFFu);
}

TEST_F(VAQParser, StringModeGivesTextOfLiteralsAndOtherText) {
    TVAQPropertyData Value;
    EXPECT_TRUE(EvaluateExpression(u"abc def", Value, nullptr, {}, vpfStringMode));
    EXPECT_EQ(Value.GetKind(), Bo_ns::pdkText);
    EXPECT_EQ(Value.AsString(), u"abc");
    EXPECT_TRUE(EvaluateExpression(u" x", Value, nullptr, {}, vpfStringMode));
    EXPECT_EQ(Value.AsString(), u" ");
    // Outside string mode both are skipped and the value stays.
    Value = 9;
    EXPECT_TRUE(EvaluateExpression(u"abc def", Value, nullptr));
    EXPECT_EQ(Value.AsInt32(), 9);
}

TEST_F(VAQParser, FunctionsWorkOnTheIncomingValue) {
    TVAQPropertyData Value;
    Value.AssignString(u"mIx", 3);
    TVAQParser Upper(u"$UPCASE(ignored)");
    EXPECT_EQ(Upper.Evaluate(Value, nullptr, {}, 0), vprSuccess);
    EXPECT_EQ(Value.GetKind(), Bo_ns::pdkString);
    EXPECT_EQ(Value.AsString(), u"MIX");
    TVAQParser Lower(u"$LOCASE()");
    EXPECT_EQ(Lower.Evaluate(Value, nullptr, {}, 0), vprSuccess);
    EXPECT_EQ(Value.AsString(), u"mix");
    TVAQParser Imported(u"$IMPORTED(x)");
    EXPECT_EQ(Imported.Evaluate(Value, nullptr, {}, 0), vprImported);
    EXPECT_EQ(Value.AsString(), u"MIX");
    EXPECT_FALSE(EvaluateExpressionIsTrue(u"$IMPORTED(x)", nullptr));
    // Other kinds pass unchanged.
    Value = 5;
    EXPECT_EQ(Upper.Evaluate(Value, nullptr, {}, 0), vprSuccess);
    EXPECT_EQ(Value.AsInt32(), 5);
}

TEST_F(VAQParser, ConditionTrueByCodeWithZeroValueLeavesDebugLine) {
    EXPECT_TRUE(EvaluateExpressionIsTrue(u"5 LT 3", nullptr));
    EXPECT_EQ(Capture->With(u"'5 LT 3' is true by its result code with the value 0").size(), 1u);
    EXPECT_TRUE(EvaluateExpressionIsTrue(u"5 GT 3", nullptr));
    EXPECT_EQ(Capture->With(u"'5 GT 3'").size(), 0u);
}

TEST_F(VAQParser, ArenaOverflowFailsCleanly) {
    std::u16string Chain = u"1";
    for (int I = 0; I < 50; ++I)
        Chain += u"+1";
    EXPECT_EQ(EvaluateExpressionInt(Chain, nullptr), 51);
    EXPECT_EQ(Shown(u"Parser set to unhandled state!"), 0u);

    std::u16string Long = u"1";
    while (Long.size() < 100000)
        Long += u"+1";
    TVAQParser Parser(u"7");
    EXPECT_FALSE(Parser.Parse(Long.c_str()));
    EXPECT_EQ(Parser.GetRoot(), nullptr);
    EXPECT_LE(Parser.ArenaFill(), VAQParserArenaSize);
    EXPECT_EQ(Shown(u"Parser set to unhandled state!"), 1u);
    // The parser stays usable.
    EXPECT_EQ(Parser.ParseAndEvaluate(u"2+3", nullptr), vprSuccess);
    EXPECT_EQ(Parser.EvaluateInt(nullptr, {}, 0), 5);
}

TEST_F(VAQParser, TextLongerThanAnElementHoldsIsRefused) {
    const std::u16string Longest(VAQParserMaxText, u'a');
    TVAQParser Parser;
    EXPECT_TRUE(Parser.Parse(Longest.c_str()));
    EXPECT_EQ(Parser.GetRoot()->GetLength(), static_cast<int32_t>(VAQParserMaxText));
    EXPECT_EQ(Shown(u"Parser set to unhandled state!"), 0u);
    const std::u16string TooLong(VAQParserMaxText + 1, u'a');
    EXPECT_FALSE(Parser.Parse(TooLong.c_str()));
    EXPECT_EQ(Parser.GetRoot(), nullptr);
    EXPECT_EQ(Shown(u"Parser set to unhandled state!"), 1u);
}

TEST_F(VAQParser, PrintIntoStringIsWholeAndBufferIsCut) {
    const std::u16string Long(5000, u'a');
    TVAQParser Parser(Long.c_str());
    UnicodeString Out;
    EXPECT_EQ(Parser.Print(Out, nullptr, {}, 0), 5000);
    EXPECT_EQ(Out, Long);
    const UnicodeString Buffer(Parser.PrintToBuffer(nullptr, {}, 0));
    EXPECT_EQ(Buffer.size(), VAQParserPrintChars - 1);
    EXPECT_EQ(Capture->With(u"PrintToBuffer: the printed text of 5000 characters was cut to 4095").size(), 1u);
    EXPECT_EQ(PrintExpression(Long, nullptr).size(), VAQParserPrintChars - 1);
    // A cut never splits a surrogate pair.
    std::u16string Pairs(4094, u'a');
    Pairs += u"\U0001F600\U0001F600";
    TVAQParser Emoji(Pairs.c_str());
    const UnicodeString Cut(Emoji.PrintToBuffer(nullptr, {}, 0));
    EXPECT_EQ(Cut.size(), 4094u);
}

// The tokenizer's memory of a failed operator scan answers every later start as a fresh scan would.
TEST_F(VAQParser, OperatorScanMemoryAnswersAsAFreshScan) {
    const char16_t* const Pieces[] = {u"a",   u"1",  u" ", u"(", u")",   u"+",   u"-", u"'", u"\\", u",",  u";",
                                      u"AND", u"OR", u"=", u":", u"MOD", u"SQR", u"_", u".", u"$",  u"EQ", u"x9"};
    uint32_t Seed = 12345;
    auto Next = [&Seed] {
        Seed = Seed * 1103515245u + 12345u;
        return Seed >> 16;
    };
    for (int Round = 0; Round < 3000; ++Round) {
        std::u16string Text;
        const size_t Count = 1 + Next() % 12;
        for (size_t I = 0; I < Count; ++I)
            Text += Pieces[Next() % std::size(Pieces)];
        TVAQFailedScan Memo;
        for (size_t Start = 0; Start < Text.size(); ++Start) {
            int32_t Row = -1, FreshRow = -1;
            size_t Offset = 0, Scanned = 0, FreshOffset = 0, FreshScanned = 0;
            const size_t Limit = Text.size() - Start;
            const bool Found = FindOperator(Text.data() + Start, Limit, Row, Offset, Scanned, &Memo);
            const bool Fresh = FindOperator(Text.data() + Start, Limit, FreshRow, FreshOffset, FreshScanned);
            ASSERT_EQ(Found, Fresh) << UnicodeString(Text).ToUtf8() << " from " << Start;
            if (Found) {
                ASSERT_EQ(Row, FreshRow) << UnicodeString(Text).ToUtf8() << " from " << Start;
                ASSERT_EQ(Offset, FreshOffset) << UnicodeString(Text).ToUtf8() << " from " << Start;
                ASSERT_EQ(Scanned, FreshScanned) << UnicodeString(Text).ToUtf8() << " from " << Start;
            }
        }
        // The left operand's scan from the hint answers as a fresh scan of its text, down a chain of operators.
        TVAQScanHint Hint{};
        int32_t Row = 0;
        size_t Offset = 0, Scanned = 0;
        bool Found = FindOperator(Text.data(), Text.size(), Row, Offset, Scanned, nullptr, &Hint);
        while (Found && Offset > 0) {
            const size_t Left = Offset;
            int32_t FreshRow = -1;
            size_t FreshOffset = 0, FreshScanned = 0;
            const bool Fresh = FindOperator(Text.data(), Left, FreshRow, FreshOffset, FreshScanned);
            const TVAQScanHint Given = Hint;
            Found = ResumeOperatorScan(Text.data(), Left, Given, Row, Offset, Scanned, &Hint);
            ASSERT_EQ(Found, Fresh) << UnicodeString(Text).ToUtf8() << " left " << Left;
            if (Found) {
                ASSERT_EQ(Row, FreshRow) << UnicodeString(Text).ToUtf8() << " left " << Left;
                ASSERT_EQ(Offset, FreshOffset) << UnicodeString(Text).ToUtf8() << " left " << Left;
                ASSERT_EQ(Scanned, FreshScanned) << UnicodeString(Text).ToUtf8() << " left " << Left;
            }
            if (!Hint.At)
                Found = FindOperator(Text.data(), Left, Row, Offset, Scanned, nullptr, &Hint);
        }
    }
}

TEST_F(VAQParser, NestedParsersAreCountedPerThread) {
    std::vector<std::unique_ptr<TVAQParserNesting>> Levels;
    for (int32_t I = 1; I <= VAQParserMaxNesting; ++I) {
        Levels.push_back(std::make_unique<TVAQParserNesting>());
        EXPECT_TRUE(Levels.back()->Entered());
    }
    EXPECT_EQ(TVAQParserNesting::Level(), VAQParserMaxNesting);
    {
        TVAQParserNesting TooDeep;
        EXPECT_FALSE(TooDeep.Entered());
    }
    EXPECT_EQ(Capture->With(u"nested deeper than 16 levels").size(), 1u);
    Levels.clear();
    EXPECT_EQ(TVAQParserNesting::Level(), 0);
}

} // namespace vaqparsertests
