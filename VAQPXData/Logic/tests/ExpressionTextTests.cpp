// Tests of the texts an expression gives beyond its value: a function's print of a result of every integer kind, and
// the log line of an identifier that reads a property.
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserElements.h"

#include "TestSupport/ExpressionContexts.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace expressiontexttests {

using namespace Vaqparser;
using namespace Bo_ns;

class ExpressionTexts : public ::testing::Test {
protected:
    void SetUp() override {
        vaqtest::RegisterExpressionContextClasses();
        InitPropertyInfo();
        Obj = std::make_unique<vaqtest::TExprObject>();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
    }
    void TearDown() override {
        Obj.reset();
        DeinitPropertyInfo();
    }
    std::unique_ptr<vaqtest::TExprObject> Obj;
};

// $CALC prints its result whatever integer kind it is: the object's id (kind 19) as its number.
TEST_F(ExpressionTexts, FunctionsPrintTheirResultsOfEveryKind) {
    const std::pair<const char16_t*, const char16_t*> Cases[] = {
        {u"$CALC($OBJECTID)", u"7"},
        {u"id $CALC($OBJECTID) of $CALC($OBJECTEXISTS)", u"id 7 of 1"},
        {u"$CALC($OBJECTID+1)", u"8"},
        {u"$CALC($X-5)", u"-1"},
    };
    for (const auto& [Text, Printed] : Cases)
        EXPECT_EQ(PrintExpression(Text, Obj.get()), Printed) << std::u16string(Text).size();
}

// The log names the property that was found, as it is declared, not as the expression spells it.
TEST_F(ExpressionTexts, PropertyLineNamesThePropertyFound) {
    vaqtest::TLogCapture Log(0x08002006);
    const std::u16string Texts[] = {u"$x", u"$X"};
    for (const std::u16string& Text : Texts) {
        TVAQParser Parser(Text.c_str());
        TVAQPropertyData Value;
        EXPECT_EQ(Parser.Evaluate(Value, Obj.get(), {}, 0), vprSuccess);
        EXPECT_EQ(Parser.Evaluate(Value, Obj.get(), {}, vpfStringMode), vprSuccess);
    }
    EXPECT_EQ(Log.With(u"Get: Property Value = 4 (0x00000004) (Property: X)").size(), 2u);
    EXPECT_EQ(Log.With(u"Get: Property Value = '4' (Property: X)").size(), 2u);
    EXPECT_TRUE(Log.With(u"(Property: x)").empty());
}

} // namespace expressiontexttests
