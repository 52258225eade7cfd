// Tests of the platform strings: encodings, casing, trimming, slicing and number parsing.
#include "Platform/DateTime.h"
#include "Platform/Encoding.h"
#include "Platform/UnicodeString.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace stringstests {

using namespace Platform;

TEST(Encoding, StrictUtf8RejectsMalformedInput) {
    const std::pair<std::string, size_t> bad[] = {
        {"ab\x80", 2},           // lone continuation byte
        {"\xC0\xAF", 0},         // overlong slash
        {"\xE0\x80\xAF", 0},     // overlong three-byte form
        {"\xED\xA0\x80", 0},     // surrogate code point
        {"\xF4\x90\x80\x80", 0}, // above U+10FFFF
        {"x\xE2\x82", 1},        // truncated sequence
        {"\xFF", 0},
    };
    for (const auto& [text, offset] : bad) {
        std::u16string out;
        size_t at = 99;
        EXPECT_FALSE(Utf8ToUtf16(text, out, &at)) << text;
        EXPECT_EQ(at, offset);
    }
    EXPECT_THROW(UnicodeString::FromUtf8("\xC3"), EConvertError);
}

TEST(Encoding, Utf8RoundTripAndUnpairedSurrogates) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x9A"; // a, e-acute, euro, U+1F39A
    const UnicodeString w = UnicodeString::FromUtf8(text);
    EXPECT_EQ(w, u"a\u00E9\u20AC\U0001F39A");
    EXPECT_EQ(w.ToUtf8(), text);
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Encoding, CodePage1252BothWays) {
    // The 0x80-0x9F row, including the bytes the code page leaves undefined.
    EXPECT_EQ(Cp1252ToUtf16("\x80\x81\x8A\x9F\xFF"), u"\u20AC\u0081\u0160\u0178\u00FF");
    EXPECT_EQ(Utf16ToCp1252(u"\u20AC\u0160\u00E9"), "\x80\x8A\xE9");
    EXPECT_EQ(Utf16ToCp1252(u"\u0100\U0001F39A!"), "?"
                                                   "?!"); // one replacement per character
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(CharToCp1252(Cp1252ToChar(static_cast<unsigned char>(b))), b);
}

TEST(Encoding, CodePage1252EveryByteAndTheBufferForm) {
    // Every byte in every position of a long run: the widening pass and the 0x80-0x9F pass agree
    // with the single-byte conversion.
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
    const std::u16string wide = Cp1252ToUtf16(all);
    ASSERT_EQ(wide.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(wide[i], Cp1252ToChar(static_cast<unsigned char>(all[i]))) << i;
    EXPECT_EQ(Utf16ToCp1252(wide), all);

    // The buffer form stops at its capacity; a surrogate pair is one character, one byte.
    struct Case {
        std::u16string in;
        size_t capacity;
        std::string out;
    };
    const Case cases[] = {
        {u"abc", 3, "abc"},        {u"abcdef", 4, "abcd"},   {u"\u20AC\U0001F39Ax", 8, "\x80?x"},
        {u"a\U0001F39A", 2, "a?"}, {u"\U0001F39Ab", 1, "?"}, {u"\u0100", 0, ""},
    };
    for (const Case& c : cases) {
        char out[16] = {};
        const size_t n = Utf16ToCp1252(c.in, out, c.capacity);
        EXPECT_EQ(std::string(out, n), c.out);
    }
}

TEST(Encoding, CasingKeepsLengthAndIgnoresLocale) {
    EXPECT_EQ(UnicodeString(u"abc\u00E9\u00DF\u03C9\u0449\u0101").UpperCase(), u"ABC\u00C9\u00DF\u03A9\u0429\u0100");
    EXPECT_EQ(UnicodeString(u"ABC\u00C9\u0178\u0130").LowerCase(), u"abc\u00E9\u00FF\u0130");
    EXPECT_TRUE(SameTextInvariant(u"Stra\u00DFe", u"STRA\u00DFE"));
    EXPECT_LT(CompareTextInvariant(u"abc", u"ABD"), 0);
    EXPECT_EQ(AnsiString("\xE9t\xE9").UpperCase(), "\xC9T\xC9");
}

TEST(UnicodeStringHelpers, PositionsAreOneBasedAndTrimRemovesControls) {
    const UnicodeString s(u"hello world");
    EXPECT_EQ(s.Pos(u"world"), 7);
    EXPECT_EQ(s.Pos(u"x"), 0);
    EXPECT_EQ(s.SubString(7, 5), u"world");
    EXPECT_EQ(s.SubString(7, 100), u"world");
    EXPECT_EQ(s.SubString(0, 3), u"he");
    EXPECT_EQ(s.SubString(20, 3), u"");
    EXPECT_EQ(UnicodeString(u"\t\x01 x y \r\n").Trim(), u"x y");
}

TEST(UnicodeStringHelpers, NumberParsing) {
    const std::pair<std::u16string, int> cases[] = {
        {u"0x30205", 0x30205},
        {u"$FF", 255},
        {u"-12", -12},
        {u"+7", 7},
        {u"$FFFFFFFF", -1},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrToIntDef(text, 99), value) << std::string(text.begin(), text.end());
    for (const char16_t* bad : {u"", u"x", u"12a", u" 1", u"0x", u"2147483648", u"$100000000"})
        EXPECT_EQ(StrToIntDef(bad, 99), 99);
    EXPECT_EQ(StrToInt64Def(u"0xFFFFFFFFFF", 0), 0xFFFFFFFFFFll);
    EXPECT_EQ(IntToHex(0xAB, 4), u"00AB");
}

TEST(DateTime, DaysSince1899AndPatterns) {
    const TDateTimeParts p{2024, 3, 5, 14, 7, 9, 123};
    const TDateTime dt = EncodeDateTime(p);
    EXPECT_NEAR(dt.value, 45356.588300, 1e-6);
    const TDateTimeParts back = DecodeDateTime(dt);
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", back), u"2024-03-05 14:07:09.123");
    EXPECT_EQ(FormatDateTime(u"yy/mm/dd", EncodeDateTime({1899, 12, 30})), u"99/12/30");
    EXPECT_EQ(EncodeDateTime({1899, 12, 30}).value, 0.0);
}

} // namespace stringstests
