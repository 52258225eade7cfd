// Tests of the check of one logic script: the program a checker is handed, the length limit, the sorting of the
// checker's output, and outside output and scripts at their edges.
#include "VAQPXLogic/Scripts/ScriptCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriptchecktests {

using namespace Pxd_ns;

// The output's key words, without regard to case, the largest level winning; output without any of them is no
// proof of a check.
TEST(ScriptCheck, TheOutputIsSortedByItsKeyWords) {
    const struct {
        const char16_t* Output;
        int32_t Level;
    } Cases[] = {
        {u"Parse error: x", scrErrors},
        {u"PHP Fatal error: y", scrErrors},
        {u"PHP Warning: unused\nOK", scrWarnings},
        {u"ok", scrOK},
        {u"Content-type: text/html", scrOK},
        {u"cOnTeNt-TyPe: TeXt/HtMl", scrOK},
        {u"WARNINGOK", scrWarnings},
        {u"warning parse ERROR ok", scrErrors},
        {u"", scrNotChecked},
        {u"nothing", scrNotChecked},
        {u"Parse erro", scrNotChecked},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ClassifyCheckOutput(Case.Output), Case.Level) << UnicodeString(Case.Output).ToUtf8();
}

// The script becomes the body of a function nobody calls, in code page 1252 with every carriage return a blank.
TEST(ScriptCheck, TheCheckerIsHandedTheWrappedProgramAsBytes) {
    const UnicodeString Text = u"$a = \"\u00e9\u20ac\";\r\n}\r\nsystem('x'); {";
    std::vector<std::string> Handed;
    UnicodeString Status;
    const int32_t Result = CheckScriptText(
        Text, 100,
        [&](const std::string& Program, UnicodeString& Output) {
            Handed.push_back(Program);
            Output = u"No syntax errors detected - OK";
        },
        Status);
    EXPECT_EQ(Result, scrOK);
    EXPECT_EQ(Status, u"No syntax errors detected - OK");
    ASSERT_EQ(Handed.size(), 1u);
    EXPECT_EQ(Handed[0], "<?php\nfunction vaq_test_function()\n{\n$a = \"\xe9\x80\"; \n} \nsystem('x'); {\n"
                         " error_log(\"OK\", 0);\n}\n?>");
}

// The length in UTF-16 units against the limit, compared signed; no text or no checker runs nothing.
TEST(ScriptCheck, TheLengthLimitAndTheMissingParts) {
    auto Checker = [](const std::string&, UnicodeString& Output) { Output = u"OK"; };
    const struct {
        size_t Length;
        int32_t Limit;
        int32_t Result;
    } Cases[] = {
        {9, 10, scrOK}, {10, 10, scrTooLong}, {0, 0, scrTooLong}, {0, -1, scrTooLong}, {5, 0x7FFFFFFA, scrOK},
    };
    for (const auto& Case : Cases) {
        UnicodeString Status;
        EXPECT_EQ(CheckScriptText(UnicodeString(std::u16string(Case.Length, u'\u00e9')), Case.Limit, Checker, Status),
                  Case.Result)
            << Case.Length << " " << Case.Limit;
        if (Case.Result == scrTooLong) {
            EXPECT_EQ(Status, UnicodeString(u"Script exeeds maximum size of ") +
                                  UnicodeString::FromUtf8(std::to_string(Case.Limit)) + u" bytes!");
        }
    }
    UnicodeString Status = u"kept";
    EXPECT_EQ(CheckScriptText(std::nullopt, 10, Checker, Status), scrNotChecked);
    EXPECT_EQ(CheckScriptText(UnicodeString(u"x"), 10, nullptr, Status), scrNotChecked);
    EXPECT_EQ(Status, u"kept");
}

// Outside output and scripts at their edges give a result from 0 to 4.
TEST(ScriptCheck, OutputAndScriptsAtTheirEdgesGiveAResult) {
    std::u16string Huge(1 << 20, u'x');
    Huge.replace(Huge.size() - 7, 7, u"WARNING");
    // Invalid UTF-8 as a handler that takes the bytes one by one makes it, and as lone surrogates.
    const std::string Invalid = "\xff\xfe\xc0\x80 ok \xed\xa0\x80";
    const UnicodeString Outputs[] = {UnicodeString(Huge),
                                     UnicodeString(std::u16string(u"O\0K\0 warning", 12)),
                                     UnicodeString::FromAnsi(Invalid),
                                     UnicodeString(std::u16string{char16_t(0xDC00), u'O', u'K', char16_t(0xD800)}),
                                     u"wArNiNg FaTaL eRrOr",
                                     u"WARNINGOK"};
    const UnicodeString Scripts[] = {u"", u"x", UnicodeString(std::u16string(1000000, u'a')),
                                     UnicodeString(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}),
                                     u"\u4e2d\u6587 \u0100"};
    auto Check = [](const UnicodeString& Script, int32_t Limit, const UnicodeString& Output, std::string& Program) {
        UnicodeString Status;
        return CheckScriptText(
            Script, Limit,
            [&](const std::string& Handed, UnicodeString& Out) {
                Program = Handed;
                Out = Output;
            },
            Status);
    };
    for (const UnicodeString& Output : Outputs) {
        std::string Program;
        const int32_t Result = Check(u"x", 4096, Output, Program);
        EXPECT_TRUE(Result >= scrOK && Result <= scrTooLong) << Result;
    }
    for (const UnicodeString& Script : Scripts)
        for (int32_t Limit : {0x7FFFFFFA, -1, 4096}) {
            std::string Program;
            const int32_t Result = Check(Script, Limit, u"OK", Program);
            EXPECT_TRUE(Result >= scrOK && Result <= scrTooLong) << Result;
            // Characters code page 1252 lacks become '?' in the program only, one for one.
            if (Result != scrTooLong) {
                EXPECT_EQ(Program.size(), size_t(63) + Script.size());
            }
        }
    EXPECT_EQ(MakeScriptTestProgram(u"\u4e2d\xD800").substr(37, 2), "??");
}

} // namespace scriptchecktests
