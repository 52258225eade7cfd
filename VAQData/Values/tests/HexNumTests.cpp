// Tests of the hexadecimal number values: text form, number syntax, setters, equality and the big-endian stream form.
#include "VAQData/Values/HexNum.h"

#include "TestSupport/ValueStreamSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace hexnumtests {

namespace {

using Bo_ns::THexNum;
using Bo_ns::THexUint;
using valtest::Bytes;
using valtest::Fill;
using valtest::ReadValue;
using valtest::WriteValue;

TEST(HexNum, TextFormHasFullWidthUpperCaseDigits) {
    EXPECT_EQ(THexUint().GetValue(), 0u);
    UnicodeString text;
    THexUint().GetAsText(text, false);
    EXPECT_EQ(text, u"0x00000000");
    THexNum<unsigned char>(26).GetAsText(text, false);
    EXPECT_EQ(text, u"0x1A");
    THexNum<unsigned short>(0xBEEF).GetAsText(text, false);
    EXPECT_EQ(text, u"0xBEEF");
    THexUint(255).GetAsText(text, false);
    EXPECT_EQ(text, u"0x000000FF");
    THexNum<int64_t>(1).GetAsText(text, false);
    EXPECT_EQ(text, u"0x0000000000000001");
    THexNum<int64_t>(-1).GetAsText(text, true);
    EXPECT_EQ(text, u"0xFFFFFFFFFFFFFFFF");
}

TEST(HexNum, TypeNamesKindsAndSizes) {
    EXPECT_EQ(THexNum<unsigned char>().GetTypeName(), u"byte");
    EXPECT_EQ(THexNum<unsigned short>().GetTypeName(), u"word");
    EXPECT_EQ(THexUint().GetTypeName(), u"uint");
    EXPECT_EQ(THexNum<int64_t>().GetTypeName(), u"__int64");
    EXPECT_EQ(THexNum<unsigned char>().GetIOSize(nullptr, false), 1);
    EXPECT_EQ(THexNum<unsigned short>().GetIOSize(nullptr, true), 2);
    EXPECT_EQ(THexUint().GetIOSize(nullptr, false), 4);
    EXPECT_EQ(THexNum<int64_t>().GetIOSize(nullptr, false), 8);
    THexUint v;
    EXPECT_EQ(v.GetValueKind(), 1);
    EXPECT_EQ(v.GetLength(), 1);
    EXPECT_FALSE(v.HasWordLength());
}

TEST(HexNum, SettersAnswerWhetherTheNumberChanged) {
    THexUint v(5);
    EXPECT_FALSE(v.SetValue(5));
    EXPECT_TRUE(v.SetValue(6));
    EXPECT_FALSE(v.Set(6));
    EXPECT_TRUE(v.Set(7));
    EXPECT_EQ(*v.GetValuePtr(), 7u);
    v.Reset();
    EXPECT_EQ(v.GetValue(), 0u);
    v.SetValue(9);
    v.Clear();
    EXPECT_EQ(v.GetValue(), 0u);
}

// Texts a 32-bit value reads, and texts that must fail (the number stays 0x11).
TEST(HexNum, SetAsTextReadsTheNumberSyntax) {
    struct Case {
        const char16_t* text;
        bool ok;
        uint32_t value;
    };
    const Case cases[] = {
        {u"255", true, 255},
        {u"$FF", true, 255},
        {u"0xff", true, 255},
        {u"xFF", true, 255},
        {u"XfF", true, 255},
        {u" 0xFF", true, 255},
        {u"\t+0X00ff", true, 255},
        {u"-1", true, 0xFFFFFFFFu},
        {u"-0x1", true, 0xFFFFFFFFu},
        {u"0xFFFFFFFF", true, 0xFFFFFFFFu},
        {u"0x000000001", true, 1},
        {u"2147483647", true, 0x7FFFFFFFu},
        {u"-2147483648", true, 0x80000000u},
        {u"0", true, 0},
        {u"0x", false, 0},
        {u"$", false, 0},
        {u"x", false, 0},
        {u"12 ", false, 0},
        {u"1G", false, 0},
        {u"", false, 0},
        {u"   ", false, 0},
        {u"-", false, 0},
        {u"+-1", false, 0},
        {u"0x123456789", false, 0},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999999999999999", false, 0},
        {u"0x0x1", false, 0},
        {u"1.5", false, 0},
        {u"\uFF11", false, 0}, // a full-width digit is no digit
    };
    for (const Case& c : cases) {
        THexUint v(0x11);
        const bool changed = v.SetAsText(c.text);
        if (c.ok) {
            EXPECT_EQ(v.GetValue(), c.value) << std::string(UnicodeString(c.text).ToUtf8());
            EXPECT_EQ(changed, c.value != 0x11);
        } else {
            EXPECT_FALSE(changed) << std::string(UnicodeString(c.text).ToUtf8());
            EXPECT_EQ(v.GetValue(), 0x11u) << std::string(UnicodeString(c.text).ToUtf8());
        }
    }
    THexUint same(255);
    EXPECT_FALSE(same.SetAsText(u"0xFF"));
}

TEST(HexNum, NarrowValuesKeepTheLowBits) {
    THexNum<unsigned char> byte;
    EXPECT_TRUE(byte.SetAsText(u"-1"));
    EXPECT_EQ(byte.GetValue(), 0xFF);
    EXPECT_TRUE(byte.SetAsText(u"0x1FE"));
    EXPECT_EQ(byte.GetValue(), 0xFE);
    THexNum<unsigned short> word;
    EXPECT_TRUE(word.SetAsText(u"0x12345678"));
    EXPECT_EQ(word.GetValue(), 0x5678);
    EXPECT_FALSE(word.SetAsText(u"0x123456789"));
    EXPECT_EQ(word.GetValue(), 0x5678);
}

TEST(HexNum, SixtyFourBitValuesReadTheirOwnText) {
    THexNum<int64_t> v(0x0123456789ABCDEF);
    UnicodeString text;
    v.GetAsText(text, false);
    EXPECT_EQ(text, u"0x0123456789ABCDEF");
    THexNum<int64_t> back;
    EXPECT_TRUE(back.SetAsText(text));
    EXPECT_EQ(back.GetValue(), 0x0123456789ABCDEF);

    THexNum<int64_t> negative(INT64_MIN);
    negative.GetAsText(text, false);
    EXPECT_EQ(text, u"0x8000000000000000");
    EXPECT_TRUE(back.SetAsText(text));
    EXPECT_EQ(back.GetValue(), INT64_MIN);

    EXPECT_TRUE(back.SetAsText(u"9223372036854775807"));
    EXPECT_EQ(back.GetValue(), INT64_MAX);
    EXPECT_TRUE(back.SetAsText(u"-9223372036854775808"));
    EXPECT_EQ(back.GetValue(), INT64_MIN);
    EXPECT_TRUE(back.SetAsText(u"9223372036854775807"));
    EXPECT_EQ(back.GetValue(), INT64_MAX);
    EXPECT_FALSE(back.SetAsText(u"9223372036854775808"));
    EXPECT_FALSE(back.SetAsText(u"0x10000000000000000"));
    EXPECT_EQ(back.GetValue(), INT64_MAX);
}

TEST(HexNum, IsEqualComparesNumbersOfTheSameWidth) {
    THexUint a(3), b(3), c(4);
    EXPECT_TRUE(a.IsEqual(a));
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(c));
    // Another width is another type, whatever the number.
    THexNum<unsigned short> w(3);
    EXPECT_FALSE(a.IsEqual(w));
}

TEST(HexNum, StreamFormIsBigEndian) {
    Platform::TMemoryStream stream;
    THexUint v(0x12345678);
    WriteValue(stream, v, false);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));

    Platform::TMemoryStream all;
    THexNum<unsigned char> b(0xAB);
    THexNum<unsigned short> w(0x0102);
    THexNum<int64_t> q(0x0102030405060708);
    WriteValue(all, b, true);
    WriteValue(all, w, true);
    WriteValue(all, q, false);
    EXPECT_EQ(Bytes(all), (std::vector<uint8_t>{0xAB, 0x01, 0x02, 1, 2, 3, 4, 5, 6, 7, 8}));

    all.SetPosition(0);
    THexNum<unsigned char> b2;
    THexNum<unsigned short> w2;
    THexNum<int64_t> q2;
    EXPECT_TRUE(ReadValue(all, b2, true));
    EXPECT_TRUE(ReadValue(all, w2, true));
    EXPECT_TRUE(ReadValue(all, q2, false));
    EXPECT_EQ(b2.GetValue(), 0xAB);
    EXPECT_EQ(w2.GetValue(), 0x0102);
    EXPECT_EQ(q2.GetValue(), 0x0102030405060708);
}

TEST(HexNum, WritingLeavesTheNumberAndTooSmallBuffersThrow) {
    THexUint v(7);
    uint8_t scratch[4];
    uint8_t status = 9;
    uint8_t* buffer = v.LockIOBuffer(nullptr, false, &status, scratch, sizeof scratch);
    EXPECT_EQ(buffer, scratch);
    buffer[3] = 0x55; // the filter's business while writing: the number does not take it back
    v.UnlockIOBuffer(nullptr, false, status, false, buffer);
    EXPECT_EQ(v.GetValue(), 7u);

    EXPECT_THROW(v.LockIOBuffer(nullptr, false, &status, scratch, 3), Platform::Exception);
    EXPECT_THROW(v.LockIOBuffer(nullptr, false, &status, nullptr, 0), Platform::Exception);
    EXPECT_THROW(v.UnlockIOBuffer(nullptr, false, 0, true, nullptr), Platform::Exception);
    EXPECT_EQ(v.GetValue(), 7u);
}

// Streams that end early: the reader reports it, the value takes the bytes that the filter left.
TEST(HexNum, ShortStreamsAreReportedAndNeverOverrun) {
    const std::vector<std::vector<uint8_t>> inputs = {{}, {0x12}, {0x12, 0x34, 0x56}};
    for (const auto& input : inputs) {
        Platform::TMemoryStream stream;
        Fill(stream, input);
        THexUint v(0xCAFE);
        EXPECT_FALSE(ReadValue(stream, v, false)) << input.size();
    }
}

} // namespace

} // namespace hexnumtests
