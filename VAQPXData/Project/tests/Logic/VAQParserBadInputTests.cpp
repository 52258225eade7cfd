// Hostile texts for the expression engine: deep and unbalanced brackets, quotes, "$" runs, braces, embedded zeros,
// lone surrogates, the longest texts, operator words alone and at both ends, and long runs of separators. Each is
// parsed, evaluated plainly and in string mode, printed with and without calls and its names collected.
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserElements.h"
#include "VAQPXData/Logic/VAQParserMessages.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace vaqparserbadinputtests {

using namespace Vaqparser;

std::u16string Repeat(std::u16string_view Part, size_t Count) {
    std::u16string Text;
    Text.reserve(Part.size() * Count);
    for (size_t I = 0; I < Count; ++I)
        Text += Part;
    return Text;
}

// What one text gave.
struct TOutcome {
    bool Parsed = false;
    uint8_t Plain = 0;
    uint8_t Strings = 0;
    TVAQPropertyData Value;
    UnicodeString Printed;
    UnicodeString Calls;
    size_t Names = 0;
    int32_t Children = 0;
};

class VAQParserBadInput : public ::testing::Test {
protected:
    void SetUp() override {
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
        Capture = std::make_unique<vaqtest::TLogCapture>(0x00022006);
        RegisterParserMessages();
    }
    void TearDown() override { Capture.reset(); }

    TOutcome Run(const std::u16string& Text) {
        const auto Start = std::chrono::steady_clock::now();
        TOutcome Outcome;
        TVAQParser Parser;
        Outcome.Parsed = Parser.Parse(Text.c_str());
        EXPECT_LE(Parser.ArenaFill(), VAQParserArenaSize);
        Outcome.Plain = Parser.Evaluate(Outcome.Value, nullptr, {}, 0);
        TVAQPropertyData Text2;
        Outcome.Strings = Parser.Evaluate(Text2, nullptr, u"Obj", vpfStringMode);
        Parser.Print(Outcome.Printed, nullptr, {}, 0);
        Parser.Print(Outcome.Calls, nullptr, {}, vpfPrintCalls);
        EXPECT_LE(UnicodeString(Parser.PrintToBuffer(nullptr, {}, 0)).size(), VAQParserPrintChars - 1);
        Bo_ns::TObjectsList Names;
        Parser.CollectNames(&Names, 0x3FF);
        Outcome.Names = Names.size();
        if (Parser.GetRoot())
            Outcome.Children = Parser.GetRoot()->CountChildren(0x3FE);
        const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        std::printf("  %zu characters: %.4f s\n", Text.size(), Seconds);
        return Outcome;
    }
    size_t Shown(std::u16string_view Part) { return Capture->With(Part).size(); }

    vaqtest::TWatchdog Watchdog;
    std::unique_ptr<vaqtest::TLogCapture> Capture;
};

TEST_F(VAQParserBadInput, DeepAndUnbalancedBrackets) {
    // Nested deeper than the arena holds: no tree, one message.
    const TOutcome Nested = Run(Repeat(u"(", 1000) + u"1" + Repeat(u")", 1000));
    EXPECT_FALSE(Nested.Parsed);
    EXPECT_EQ(Nested.Plain, vprUnresolved);
    EXPECT_EQ(Nested.Printed, u"<empty>");
    EXPECT_EQ(Shown(u"Parser set to unhandled state!"), 1u);
    // As deep as it fits.
    const TOutcome Fits = Run(Repeat(u"(", 100) + u"7" + Repeat(u")", 100));
    EXPECT_TRUE(Fits.Parsed);
    EXPECT_EQ(Fits.Value.AsInt32(), 7);
    // Never closed: one message, the rest one string literal.
    const std::u16string Open = Repeat(u"(", 1000);
    const TOutcome Unclosed = Run(Open);
    EXPECT_TRUE(Unclosed.Parsed);
    EXPECT_EQ(Unclosed.Plain, vprSuccess);
    EXPECT_EQ(Unclosed.Value.GetKind(), Bo_ns::pdkEmpty);
    EXPECT_EQ(Unclosed.Printed, Open);
    EXPECT_EQ(Shown(u"Bracket never closed"), 1u);
    const std::u16string Closing = Repeat(u")", 1000);
    const TOutcome Closed = Run(Closing);
    EXPECT_EQ(Closed.Plain, vprSuccess);
    EXPECT_EQ(Closed.Printed, Closing);
    // Open brackets with blanks: at most one message for each of the 96 children.
    const TOutcome Spaced = Run(Repeat(u"( ", 30000));
    EXPECT_EQ(Spaced.Children, 96);
    EXPECT_EQ(Shown(u"Bracket never closed"), 1u + 48u);
}

TEST_F(VAQParserBadInput, QuotesDollarsAndBraces) {
    const TOutcome Quote = Run(u"'abc + 1");
    EXPECT_EQ(Quote.Plain, vprSuccess);
    EXPECT_EQ(Quote.Value.GetKind(), Bo_ns::pdkEmpty);
    EXPECT_EQ(Quote.Printed, u"'abc + 1");
    const TOutcome Dollars = Run(Repeat(u"$", 300));
    EXPECT_EQ(Dollars.Plain, vprUnresolved);
    EXPECT_EQ(Run(u"$ $ $").Plain, vprSuccess); // only invalid names: other text
    EXPECT_EQ(Shown(u"Invalid Identifier Name"), 3u);
    EXPECT_EQ(Run(u"${abc").Plain, vprUnresolved);
    EXPECT_EQ(Run(u"${abc + 1").Plain, vprOperandFailed);
    const TOutcome Reversed = Run(u"}{");
    EXPECT_EQ(Reversed.Plain, vprSuccess);
    EXPECT_EQ(Reversed.Printed, u"}{");
}

TEST_F(VAQParserBadInput, ZerosSurrogatesAndLongestTexts) {
    // The text ends at an embedded zero.
    const std::u16string WithZero(u"1+\0+2", 5);
    EXPECT_EQ(Run(WithZero).Printed, u"1+");
    EXPECT_EQ(EvaluateExpressionInt(UnicodeString(WithZero), nullptr), 1);
    const TOutcome Surrogates = Run(u"\xD800+1\xDC00");
    EXPECT_EQ(Surrogates.Value.AsInt32(), 1);
    EXPECT_EQ(Surrogates.Printed, u"\xD800+1\xDC00");
    // The longest texts, plain and full of elements, and one character more.
    EXPECT_TRUE(Run(std::u16string(VAQParserMaxText, u'9')).Parsed);
    std::u16string Mixed = Repeat(u"$A 'x' (7), ", VAQParserMaxText / 12 + 1);
    Mixed.resize(VAQParserMaxText);
    const TOutcome Full = Run(Mixed);
    EXPECT_TRUE(Full.Parsed);
    EXPECT_EQ(Full.Children, 96);
    std::u16string Words = Repeat(u"a ", VAQParserMaxText / 2 + 1);
    Words.resize(VAQParserMaxText);
    EXPECT_TRUE(Run(Words).Parsed);
    Words.push_back(u'a');
    EXPECT_FALSE(Run(Words).Parsed);
    EXPECT_EQ(Shown(u"Parser set to unhandled state!"), 1u);
}

TEST_F(VAQParserBadInput, OperatorWordsAloneAndAtBothEnds) {
    for (const TVAQOperatorRow& Row : VAQOperatorTable) {
        const std::u16string Word(Row.Text, static_cast<size_t>(Row.Length));
        SCOPED_TRACE(UnicodeString(Word).ToUtf8());
        for (const std::u16string& Text : {Word, Word + u" 1 " + Word, u"1" + Word + u"2" + Word}) {
            const TOutcome Outcome = Run(Text);
            EXPECT_TRUE(Outcome.Parsed);
            EXPECT_TRUE(Outcome.Plain == vprSuccess || Outcome.Plain == vprOperandFailed);
            EXPECT_EQ(Outcome.Printed, Text);
        }
    }
    EXPECT_EQ(Run(u"AND").Plain, vprOperandFailed); // 0 AND 0
    EXPECT_EQ(Run(u"+1+").Value.AsInt32(), 1);
}

TEST_F(VAQParserBadInput, LongRunsOfSeparatorsAndOperators) {
    const TOutcome Commas = Run(Repeat(u",", 10000));
    EXPECT_EQ(Commas.Children, 96);
    EXPECT_EQ(Commas.Plain, vprSuccess);
    const TOutcome Minus = Run(u"1" + Repeat(u"-", 60000));
    EXPECT_FALSE(Minus.Parsed);
    const TOutcome Chain = Run(Repeat(u"1+", 30000) + u"1");
    EXPECT_FALSE(Chain.Parsed);
    const TOutcome Words = Run(Repeat(u"a (", 2000) + u"1");
    EXPECT_EQ(Words.Plain, vprSuccess);
}

} // namespace vaqparserbadinputtests
