// Tests of the small text helpers: code page 1252 conversion, counting, tokens and XML-safe escaping.
#include "VAQUtil/VAQStringHelpers.h"

#include "Platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace vaqstringhelperstest {

using namespace Vaqutil_ns;

namespace {

std::string Show(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "<%04x>", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

TEST(StrToAnsi1252, ConvertsToCodePageAndReplacesMissingCharacters) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\u20AC", "\x80"},                   // euro sign
        {u"Caf\u00E9 \u0152", "Caf\xE9 \x8C"}, // Latin-1 and the code page's own additions
        {u"a\u4E2Db", "a?b"},                  // not in the code page
    };
    for (const auto& c : cases) {
        AnsiString dest("previous");
        AnsiString& result = StrToAnsi1252(dest, c.in);
        EXPECT_EQ(&result, &dest) << Show(c.in);
        EXPECT_EQ(static_cast<const std::string&>(dest), c.out) << Show(c.in);
    }
}

TEST(CountChar, CountsEveryOccurrence) {
    struct Case {
        std::u16string text;
        char16_t ch;
        int32_t count;
    } cases[] = {
        {u"", u',', 0},
        {u"abc", u',', 0},
        {u"a,b,,c,", u',', 4},
        {u"aaaa", u'a', 4},
        {u"\xD83D\xDE00", 0xD83D, 1}, // counts code units
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountChar(c.text, c.ch), c.count) << Show(c.text);
}

TEST(CountTokens, CountsSeparatorsPlusOneAndCollectsTheirPositions) {
    struct Case {
        char16_t sep;
        std::u16string text;
        int32_t count;
        std::deque<uint32_t> positions; // 1-based
    } cases[] = {
        {u',', u"", 0, {}},       {u',', u"abc", 1, {}}, {u',', u"a,b", 2, {2}}, {u',', u"a,,b", 3, {2, 3}},
        {u',', u",a", 2, {1}},    {u',', u"a,", 2, {2}}, {u',', u",", 2, {1}},   {u'.', u"1.20.345.6", 4, {2, 5, 9}},
        {u';', u"a,b;c", 2, {4}},
    };
    for (const auto& c : cases) {
        std::deque<uint32_t> positions;
        EXPECT_EQ(CountTokens(c.sep, c.text, &positions), c.count) << Show(c.text);
        EXPECT_EQ(positions, c.positions) << Show(c.text);
        EXPECT_EQ(CountTokens(c.sep, c.text), c.count) << Show(c.text);
    }
}

TEST(CountTokens, AppendsToGivenPositions) {
    std::deque<uint32_t> positions{7};
    EXPECT_EQ(CountTokens(u',', u"a,b", &positions), 2);
    EXPECT_EQ(positions, (std::deque<uint32_t>{7, 2}));
}

TEST(GetToken, YieldsTrimmedTokenOrLeavesDestinationWhenAbsent) {
    struct Case {
        char16_t sep;
        std::u16string text;
        uint32_t index;
        bool found;
        std::u16string token;
    } cases[] = {
        {u',', u"", 0, false, {}},
        {u',', u"  abc  ", 0, true, u"abc"},
        {u',', u"  abc  ", 1, false, {}},
        {u',', u"a, b ,c", 0, true, u"a"},
        {u',', u"a, b ,c", 1, true, u"b"},
        {u',', u"a, b ,c", 2, true, u"c"},
        {u',', u"a, b ,c", 3, false, {}},
        {u',', u"a, b ,c", 0xFFFFFFFF, false, {}},
        {u',', u"a,   ,c", 1, true, u""}, // only blanks
        {u',', u"a,,c", 1, true, u""},    // nothing between the separators
        {u',', u",a", 0, true, u""},      // leading separator: empty first token
        {u',', u",a", 1, true, u"a"},
        {u',', u"a,", 1, true, u""}, // trailing separator: empty last token
        {u',', u"a,", 2, false, {}},
        {u',', u"\tx\r\n,\x01y\x1F", 0, true, u"x"}, // control characters are trimmed too
        {u',', u"\tx\r\n,\x01y\x1F", 1, true, u"y"},
        {u',', u" in ner ", 0, true, u"in ner"},
        {u'.', u"10.2.345", 2, true, u"345"},
        {u';', u"a,b ; c", 0, true, u"a,b"},
    };
    for (const auto& c : cases) {
        UnicodeString dest(u"unchanged");
        EXPECT_EQ(GetToken(c.sep, c.text, c.index, dest), c.found) << Show(c.text) << " #" << c.index;
        const std::u16string expected = c.found ? c.token : std::u16string(u"unchanged");
        EXPECT_EQ(Show(dest), Show(expected)) << Show(c.text) << " #" << c.index;
    }
}

class ReplaceInvalidXmlCharTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetDebugOutputCapture([this](std::u16string_view text) { lines.emplace_back(text); });
    }
    void TearDown() override { Platform::SetDebugOutputOff(); }

    static std::u16string Line(unsigned code) {
        static constexpr char16_t digits[] = u"0123456789abcdef";
        std::u16string hex;
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += digits[(code >> shift) & 0xF];
        return u"ReplaceInvalidXmlChar - found invalid char(0x" + hex + u")";
    }

    std::vector<std::u16string> lines;
};

TEST_F(ReplaceInvalidXmlCharTest, EscapesControlAndWhiteSpaceCharacters) {
    struct Case {
        std::u16string in;
        std::u16string out;
        std::vector<unsigned> reported;
    } cases[] = {
        {u"", u"", {}},
        {u"a b\t\r\nc", u"a b\t\r\nc", {}},
        {u"\v", u"\\u000b", {0x0B}},
        {u"\f", u"\\u000c", {}}, // form feed: escaped without a report
        {u"x\x1By", u"x\\u001by", {0x1B}},
        {u"\x01\x08\x0E\x1F", u"\\u0001\\u0008\\u000e\\u001f", {0x01, 0x08, 0x0E, 0x1F}},
        {u"\x7F\x85\x9F", u"\\u007f\\u0085\\u009f", {0x7F, 0x85, 0x9F}},
        {u"~\u00A0", u"~\u00A0", {}}, // neighbours of the C1 range stay
        // Separators and non-breaking white space: only the breaking ones are escaped.
        {u"\u1680\u2000\u2006\u2008\u200A",
         u"\\u1680\\u2000\\u2006\\u2008\\u200a",
         {0x1680, 0x2000, 0x2006, 0x2008, 0x200A}},
        {u"\u2028\u2029\u205F\u3000", u"\\u2028\\u2029\\u205f\\u3000", {0x2028, 0x2029, 0x205F, 0x3000}},
        {u"\u2007\u202F\u200B\u00E9\u4E2D\uFFFD", u"\u2007\u202F\u200B\u00E9\u4E2D\uFFFD", {}},
        {u"\f\v\f", u"\\u000c\\u000b\\u000c", {0x0B}},
    };
    for (const auto& c : cases) {
        lines.clear();
        EXPECT_EQ(Show(ReplaceInvalidXmlChar(c.in)), Show(c.out)) << Show(c.in);
        std::vector<std::u16string> expected;
        for (unsigned code : c.reported)
            expected.push_back(Line(code));
        EXPECT_EQ(lines, expected) << Show(c.in);
    }
}

// Characters XML cannot carry at all: NUL, unpaired surrogates and the non-characters U+FFFE and
// U+FFFF are escaped as well, so the written document can be read back.
TEST_F(ReplaceInvalidXmlCharTest, EscapesNulLoneSurrogatesAndNonCharacters) {
    struct Case {
        std::u16string in;
        std::u16string out;
        std::vector<unsigned> reported;
    } cases[] = {
        {std::u16string(u"a\0b", 3), u"a\\u0000b", {0x00}},
        {u"\uFFFE\uFFFF", u"\\ufffe\\uffff", {0xFFFE, 0xFFFF}},
        {u"\xD83D\xDE00", u"\xD83D\xDE00", {}},                         // valid pair
        {u"a\xD83D", u"a\\ud83d", {0xD83D}},                            // high at the end
        {u"\xDE00z", u"\\ude00z", {0xDE00}},                            // lone low
        {u"\xDE00\xD83D", u"\\ude00\\ud83d", {0xDE00, 0xD83D}},         // reversed pair
        {u"\xD83D\xD83D\xDE00", u"\\ud83d\xD83D\xDE00", {0xD83D}},      // high before a pair
        {u"\xD83D\xDE00\xDE00", u"\xD83D\xDE00\\ude00", {0xDE00}},      // low after a pair
        {u"\xDBFF\xDFFF\xD800\xDC00", u"\xDBFF\xDFFF\xD800\xDC00", {}}, // pairs at the range limits
    };
    for (const auto& c : cases) {
        lines.clear();
        EXPECT_EQ(Show(ReplaceInvalidXmlChar(c.in)), Show(c.out)) << Show(c.in);
        std::vector<std::u16string> expected;
        for (unsigned code : c.reported)
            expected.push_back(Line(code));
        EXPECT_EQ(lines, expected) << Show(c.in);
    }
}

} // namespace

} // namespace vaqstringhelperstest
