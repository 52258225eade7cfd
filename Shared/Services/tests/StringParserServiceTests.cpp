// Tests of the string-parser service: it answers as the evaluator does and lives and dies through its interface.
#include "Shared/Services/VAQStringParser.h"

#include "HWDB/Expr/StringParser.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace stringparserservicetests {

namespace {

using namespace Vaqsvc_parser;

TEST(StringParserServiceTest, ForwardsToTheEvaluator) {
    IVAQAppService* made = IVAQStringParser::Create(nullptr);
    ASSERT_NE(made, nullptr);
    auto* parser = dynamic_cast<IVAQStringParser*>(made);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(made->GetServiceFlags() & Vaqapp::VAQ_SVC_FLAG_ONDEMAND, 0u);
    EXPECT_TRUE(made->Init(nullptr, IVAQStringParser::GetServiceID()));
    EXPECT_FALSE(made->SupportsServiceID(IVAQStringParser::GetServiceID())); // it adds no id of its own

    for (const char16_t* text : {u"1+2*3", u"(1+2)*3", u"abc", u"$10", u"2*(0-3)", u"$X:1", u"", u"("}) {
        for (uint32_t flags : {0u, Hwinfo_ns::spfNoAssign}) {
            EXPECT_EQ(parser->Evaluate(nullptr, text, u"NS", flags),
                      Hwinfo_ns::TStringParser::Evaluate(nullptr, text, u"NS", flags));
            EXPECT_EQ(parser->ExpandVariables(nullptr, text, u"", flags),
                      Hwinfo_ns::TStringParser::ExpandVariables(nullptr, text, u"", flags));
        }
    }
    EXPECT_EQ(parser->Evaluate(nullptr, u"8 ALIGNUP 4", u"", 0), 12);
    EXPECT_EQ(parser->ExpandVariables(nullptr, u"x^^y", u"", 0), u"x^y");

    EXPECT_TRUE(made->Shutdown(nullptr, IVAQStringParser::GetServiceID()));
    delete parser; // the interface's destructor destroys the whole service
}

} // namespace

} // namespace stringparserservicetests
