// Tests of the variant conversions to integer and text.
#include "Platform/Variant.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace varianttests {

namespace {

struct TIntegerCase {
    Variant value;
    int32_t expected;
};

struct TFailCase {
    Variant value;
    bool overflow; // else a type cast error
};

} // namespace

TEST(Variant, ConvertsToInteger) {
    const TIntegerCase cases[] = {
        {Variant(), 0},
        {Variant(int32_t(-7)), -7},
        {Variant(uint32_t(7)), 7},
        {Variant(int64_t(-2147483648LL)), INT32_MIN},
        {Variant(2.5), 2}, // half to even
        {Variant(3.5), 4},
        {Variant(-0.4), 0},
        {Variant(true), 1},
        {Variant(false), 0},
        {Variant(u"7"), 7},
        {Variant(u"-12"), -12},
        {Variant(u"$FFFFFFFF"), -1},
        {Variant(u"0x10"), 16},
        {Variant("42"), 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.AsInteger(), c.expected) << c.value.AsString().ToUtf8();
}

TEST(Variant, FailedConversionsRaise) {
    const TFailCase cases[] = {
        {Variant(u"abc"), false},
        {Variant(u""), false},
        {Variant(u" 7"), false},
        {Variant(u"7 "), false},
        {Variant(u"1.5"), false},
        {Variant("x"), false},
        {Variant(u"2147483648"), true},
        {Variant(uint32_t(0x80000000u)), true},
        {Variant(int64_t(1) << 40), true},
        {Variant(1e10), true},
        {Variant(std::numeric_limits<double>::quiet_NaN()), true},
    };
    for (const auto& c : cases) {
        if (c.overflow)
            EXPECT_THROW(c.value.AsInteger(), EVariantOverflowError) << c.value.AsString().ToUtf8();
        else
            EXPECT_THROW(c.value.AsInteger(), EVariantTypeCastError) << c.value.AsString().ToUtf8();
    }
    try {
        Variant(u"abc").AsInteger();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (UnicodeString) into type (Integer)");
    }
}

TEST(Variant, ConvertsToTextAndNamesItsType) {
    const std::tuple<Variant, const char16_t*, TVarType> cases[] = {
        {Variant(), u"", varEmpty},
        {Variant(int32_t(-7)), u"-7", varInteger},
        {Variant(uint32_t(4000000000u)), u"4000000000", varLongWord},
        {Variant(int64_t(-5)), u"-5", varInt64},
        {Variant(0.1), u"0.1", varDouble},
        {Variant(true), u"True", varBoolean},
        {Variant(false), u"False", varBoolean},
        {Variant(u"t\u00E4xt"), u"t\u00E4xt", varUString},
        {Variant("\xE4"), u"\u00E4", varString}, // code page 1252
    };
    for (const auto& [value, text, type] : cases) {
        EXPECT_EQ(value.AsString(), text);
        EXPECT_EQ(value.VarType(), type);
    }
    EXPECT_TRUE(Variant("x").IsText());
    EXPECT_FALSE(Variant(1).IsText());
}

} // namespace varianttests
