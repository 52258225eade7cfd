// The editors' text rules: cutting to a string's limits, time texts both ways and the number field's integer.
#include "Components/Controls/VAQObjectEditor/Core/EditTextRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace Vaq_ctrls;

TEST(EditTextRules, CutToLimitsKeepsWholeCharacters) {
    const struct {
        std::u16string Text;
        int32_t MaxChars, MaxBytes;
        std::u16string Expected;
    } cases[] = {
        {u"abcdef", 5, INT_MAX, u"abcde"},
        {u"abc", 5, INT_MAX, u"abc"},
        {u"\u00e9\u00e9\u00e9", INT_MAX, 5, u"\u00e9\u00e9"},  // two bytes each
        {u"a\U0001F600", 2, INT_MAX, u"a"},                    // the pair is not split
        {u"a\U0001F600b", INT_MAX, 5, u"a\U0001F600"},         // four bytes for the pair
        {std::u16string(u"a\xD800z"), INT_MAX, 4, u"a\xD800"}, // a lone surrogate counts three
        {u"abc", 0, INT_MAX, u""},
    };
    for (const auto& c : cases) {
        UnicodeString text = c.Text;
        SCOPED_TRACE(UnicodeString(c.Text).ToUtf8());
        EXPECT_EQ(CutToLimits(text, c.MaxChars, c.MaxBytes), c.Expected != c.Text);
        EXPECT_EQ(text, c.Expected);
    }
    UnicodeString big(300, u'x');
    EXPECT_TRUE(CutToLimits(big, 255, INT_MAX));
    EXPECT_EQ(big.size(), 255u);
}

TEST(EditTextRules, TimeTextsShownByFormat) {
    EXPECT_EQ(FormatTimeText(0, 7), u"000007");
    EXPECT_EQ(FormatTimeText(1, 3725), u"1:02:05");
    EXPECT_EQ(FormatTimeText(1, 65), u"0:01:05");
    EXPECT_EQ(FormatTimeText(2, 62005), u"00:01:02.0005");
    EXPECT_EQ(FormatTimeText(3, 99), u"");
    EXPECT_EQ(FormatTimeText(7, 99), u""); // held at 3
    EXPECT_EQ(FormatTimeText(1, 2147483648LL), u"596523:14:08");
}

TEST(EditTextRules, TimeTextValues) {
    const struct {
        uint32_t Format;
        std::u16string Text;
        int32_t Sign, Min, Max;
        std::optional<int32_t> Expected;
    } cases[] = {
        {1, u"5", 1, INT_MIN, INT_MAX, 18000},         // a single field counts hours
        {2, u"00:00:01.5", 1, INT_MIN, INT_MAX, 1005}, // the last field counts milliseconds
        {1, u"0:01:05", -1, INT_MIN, INT_MAX, -65},
        {1, u" 1: 2: 3", 1, INT_MIN, INT_MAX, 3723},   // blanks before a field
        {1, u"1:02:05:99", 1, INT_MIN, INT_MAX, 3725}, // cut after the format's last field
        {1, u"1:2:3:4:5", 1, INT_MIN, INT_MAX, 3723},
        {0, u"1234567", 1, INT_MIN, INT_MAX, 123456}, // "%06d" reads six digits
        {0, u"-12", 1, INT_MIN, INT_MAX, -12},        // "%d" takes a sign
        {1, u"12:345", 1, INT_MIN, INT_MAX, 12 * 3600 + 34 * 60},
        {1, u"7", 1, 10, 5, 10}, // the lower bound is applied last
        {1, u"abc", 1, INT_MIN, INT_MAX, std::nullopt},
        {1, u":", 1, INT_MIN, INT_MAX, std::nullopt},
        {1, u" -", 1, INT_MIN, INT_MAX, std::nullopt},
        {1, u"", 1, INT_MIN, INT_MAX, std::nullopt},
        {3, u"5", 1, INT_MIN, INT_MAX, std::nullopt},
        {1, u"99999999999:99:99", 1, INT_MIN, INT_MAX, INT_MAX}, // held, never wrapped
        {1, u"99999999999:99:99", -1, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Format) + " " + UnicodeString(c.Text).ToUtf8());
        EXPECT_EQ(TimeTextValue(c.Format, c.Text, c.Sign, c.Min, c.Max), c.Expected);
    }
}

TEST(EditTextRules, NumberFieldValues) {
    const struct {
        std::u16string Text;
        int64_t Expected;
    } cases[] = {
        {u"500", 500},
        {u" -42 ", -42},
        {u"4294967295", 4294967295LL},
        {u"-9223372036854775808", INT64_MIN},
        {u"1.5", NoNumber},
        {u"-", NoNumber},
        {u",", NoNumber},
        {u"", NoNumber},
        {u"abc", NoNumber},
        {u"99999999999999999999", NoNumber},
        {u"9223372036854775808", NoNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.Text).ToUtf8());
        EXPECT_EQ(NumberFieldValue(c.Text), c.Expected);
    }
}

} // namespace
