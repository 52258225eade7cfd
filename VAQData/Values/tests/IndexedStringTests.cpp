// Tests of the fixed-width and indexed string values: text form and parser, records, and truncation.
#include "VAQData/Values/IndexedStrings.h"

#include "Platform/Encoding.h"
#include "TestSupport/RecordingFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace indexedstringtests {

using namespace Bo_ns;

namespace {

using Bytes = std::vector<uint8_t>;

template <class V>
Bytes WriteRecord(V& value, bool wide) {
    vaqtest::TRecordingFilter writer(bfsWriting);
    uint8_t status = 0;
    uint8_t* buffer = value.LockIOBuffer(&writer, wide, &status, nullptr, 0);
    Bytes out(buffer, buffer + value.GetIOSize(&writer, wide));
    value.UnlockIOBuffer(&writer, wide, status, false, buffer);
    return out;
}

template <class V>
void ReadRecord(V& value, bool wide, const Bytes& record) {
    vaqtest::TRecordingFilter reader(bfsReading);
    uint8_t status = 0;
    uint8_t* buffer = value.LockIOBuffer(&reader, wide, &status, nullptr, 0);
    ASSERT_EQ(record.size(), static_cast<size_t>(value.GetIOSize(&reader, wide)));
    std::memcpy(buffer, record.data(), record.size());
    value.UnlockIOBuffer(&reader, wide, status, true, buffer);
}

UnicodeString TextOf(IBlockValue& value) {
    UnicodeString text;
    value.GetAsText(text, false);
    return text;
}

TEST(IndexedStrings, NamesKindsAndSizes) {
    TBString<16> s16;
    TBString<32> s32;
    TIBString<uint16_t, 16> w16;
    TIBString<uint32_t, 16> u16;
    TIBString<uint32_t, 32> u32;
    struct Row {
        IBlockValue* value;
        std::u16string_view name;
        int32_t kind, narrow, wide;
    };
    const Row rows[] = {
        {&s16, u"TBString<16>", 3, 16, 32},           {&s32, u"TBString<32>", 3, 32, 64},
        {&w16, u"TIBFixString<word, 16>", 4, 18, 34}, {&u16, u"TIBFixString<uint, 16>", 4, 20, 36},
        {&u32, u"TIBFixString<uint, 32>", 4, 36, 68},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.value->GetTypeName(), r.name);
        EXPECT_EQ(r.value->GetValueKind(), r.kind);
        EXPECT_EQ(r.value->GetIOSize(nullptr, false), r.narrow);
        EXPECT_EQ(r.value->GetIOSize(nullptr, true), r.wide);
        EXPECT_FALSE(r.value->HasWordLength());
        EXPECT_EQ(static_cast<int32_t>(WriteRecord(*r.value, false).size()), r.narrow);
        EXPECT_EQ(static_cast<int32_t>(WriteRecord(*r.value, true).size()), r.wide);
    }
}

TEST(IndexedStrings, TextFormAndParserAreInverses) {
    TIBString<uint32_t, 32> name;
    name.SetIndex(31);
    name.SetText(u"Studio A");
    EXPECT_EQ(TextOf(name), u"0x0000001F Studio A");
    TIBString<uint32_t, 32> back;
    EXPECT_TRUE(back.SetAsText(u"0x0000001F Studio A"));
    EXPECT_EQ(back.GetIndex(), 31u);
    EXPECT_EQ(back.GetText(), u"Studio A");
    EXPECT_FALSE(back.SetAsText(u"0x0000001F Studio A")); // the same again
    EXPECT_TRUE(back.SetAsText(u"0x00000020 Studio A"));  // only the index changes
    EXPECT_EQ(back.GetIndex(), 32u);

    TIBString<uint16_t, 16> word;
    word.SetIndex(0xABC);
    word.SetText(u"In 1");
    EXPECT_EQ(TextOf(word), u"0x0ABC In 1");
}

TEST(IndexedStrings, ParserCases) {
    struct Case {
        std::u16string_view input;
        uint32_t index16, index32;
        std::u16string_view text;
    };
    const Case cases[] = {
        {u"0x0001 Main", 1, 1, u"Main"},
        {u"12345 five digits", 0x2345, 0x12345, u"five digits"},
        {u"Name", 14, 14, u""}, // the last letter e is a digit
        {u"Nam", 0, 0, u""},
        {u" leading space", 0, 0, u"leading space"},
        {u"ff a  b ", 0xFF, 0xFF, u"a  b "}, // further spaces stay in the text
        {u"x1G2 t", 2, 2, u"t"},             // stops at the first non-digit from the end
        {u"", 0, 0, u""},
        {u"123456789ABC t", 0x9ABC, 0x56789ABC, u"t"},                // beyond the width the last digits count
        {u"7 abcdefghijklmnopqrstuvwxyz", 7, 7, u"abcdefghijklmnop"}, // cut to 16
    };
    for (const Case& c : cases) {
        TIBString<uint16_t, 16> w;
        w.SetAsText(UnicodeString(c.input));
        EXPECT_EQ(w.GetIndex(), c.index16) << Platform::Utf16ToUtf8(c.input);
        EXPECT_EQ(w.GetText(), c.text) << Platform::Utf16ToUtf8(c.input);
        TIBString<uint32_t, 16> u;
        u.SetAsText(UnicodeString(c.input));
        EXPECT_EQ(u.GetIndex(), c.index32) << Platform::Utf16ToUtf8(c.input);
    }
}

TEST(IndexedStrings, ClearKeepsTheIndexSetDefaultDoesNot) {
    TIBString<uint32_t, 16> v(u"text");
    v.SetIndex(5);
    v.Clear();
    EXPECT_EQ(v.GetText(), u"");
    EXPECT_EQ(v.GetIndex(), 5u);
    v.SetText(u"again");
    v.SetDefault();
    EXPECT_EQ(v.GetText(), u"");
    EXPECT_EQ(v.GetIndex(), 0u);

    TIBString<uint32_t, 16> a(u"same"), b(u"same");
    a.SetIndex(1);
    b.SetIndex(2);
    EXPECT_TRUE(a.IsEqual(b)); // the index takes no part
    TIBString<uint32_t, 16> copy(a);
    EXPECT_EQ(copy.GetIndex(), 1u);
    EXPECT_EQ(copy.GetText(), u"same");
    EXPECT_EQ(copy.GetString(), static_cast<TBBaseStringIntf*>(&copy));
    EXPECT_EQ(a.AsInteger(), INT32_MIN); // the text, never the index
}

TEST(IndexedStrings, TruncationAtCapacityAndNul) {
    TBString<16> s;
    EXPECT_TRUE(s.SetText(u"abcdefghijklmnopq"));
    EXPECT_EQ(s.GetText(), u"abcdefghijklmnop");
    s.SetText(std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(s.GetText(), u"ab");
    TIBString<uint16_t, 16> i(u"abcdefghijklmnopq");
    EXPECT_EQ(i.GetText(), u"abcdefghijklmnop");
    EXPECT_EQ(i.GetIndex(), 0u);
}

TEST(IndexedStrings, RecordsByteExact) {
    TIBString<uint16_t, 16> w(u"Ab");
    w.SetIndex(0x1234);
    Bytes narrow = {0x12, 0x34, 'A', 'b'};
    narrow.resize(18, 0);
    EXPECT_EQ(WriteRecord(w, false), narrow);
    Bytes wide = {0x12, 0x34, 'A', 0, 'b', 0};
    wide.resize(34, 0);
    EXPECT_EQ(WriteRecord(w, true), wide);

    TIBString<uint32_t, 32> u(u"\u00E4\u00E9");
    u.SetIndex(0x01020304);
    Bytes record = WriteRecord(u, false);
    ASSERT_EQ(record.size(), 36u);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[3], 4);
    EXPECT_EQ(record[4], 0xE4);
    EXPECT_EQ(record[5], 0xE9);
    TIBString<uint32_t, 32> back;
    ReadRecord(back, false, record);
    EXPECT_EQ(back.GetText(), u"\u00E4\u00E9");
    EXPECT_EQ(back.GetIndex(), 0x01020304u);

    TBString<16> plain(u"Ab");
    Bytes fixed = {'A', 'b'};
    fixed.resize(16, 0);
    EXPECT_EQ(WriteRecord(plain, false), fixed);
    TBString<16> plainBack;
    ReadRecord(plainBack, false, fixed);
    EXPECT_EQ(plainBack.GetText(), u"Ab");
    Bytes fixedWide = {'A', 0, 'b', 0};
    fixedWide.resize(32, 0);
    TBString<16> wideBack;
    ReadRecord(wideBack, true, fixedWide);
    EXPECT_EQ(wideBack.GetText(), u"Ab");
}

// Mended: the 8-bit record always has exactly N text bytes, also when the code page conversion
// gives fewer bytes than characters (a surrogate pair becomes one "?").
TEST(IndexedStrings, EightBitRecordHasExactlyNBytes) {
    std::u16string sixteen;
    for (int i = 0; i < 8; ++i)
        sixteen += u"\U0001F600";
    TBString<16> s(sixteen);
    Bytes record = WriteRecord(s, false);
    ASSERT_EQ(record.size(), 16u);
    EXPECT_EQ(record[0], '?');
    EXPECT_EQ(record[7], '?');
    EXPECT_EQ(record[8], 0);
    TIBString<uint16_t, 16> i(sixteen);
    EXPECT_EQ(WriteRecord(i, false).size(), 18u);
}

// Every record a reader may meet, however malformed, gives a text within the capacity.
TEST(IndexedStrings, MalformedRecordsNeverCrash) {
    struct Case {
        const char* what;
        bool wide;
        Bytes record;
        std::u16string_view text;
        uint32_t index;
    };
    const auto pad = [](Bytes b, size_t n) {
        b.resize(n, 0);
        return b;
    };
    const Case cases[] = {
        {"no zero at all", false, Bytes(18, 'z'), u"zzzzzzzzzzzzzzzz", 0x7A7A},
        {"zero first", false, pad({0, 1, 0, 'x'}, 18), u"", 1},
        {"undefined 1252 bytes", false, pad({0, 0, 0x81, 0x8D}, 18), u"\u0081\u008D", 0},
        {"wide lone surrogate", true, pad({0, 0, 0x00, 0xD8}, 34), u"\xD800", 0},
        {"all ones", true, Bytes(34, 0xFF),
         std::u16string_view(
             u"\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF"),
         0xFFFF},
    };
    for (const Case& c : cases) {
        TIBString<uint16_t, 16> v(u"before");
        ReadRecord(v, c.wide, c.record);
        EXPECT_EQ(v.GetText(), c.text) << c.what;
        EXPECT_EQ(v.GetIndex(), c.index) << c.what;
    }
    TIBString<uint16_t, 16> v;
    vaqtest::TRecordingFilter reader(bfsReading);
    uint8_t buffer[18] = {};
    EXPECT_THROW(v.UnlockIOBuffer(&reader, false, 0, true, buffer), Platform::Exception);
}

} // namespace

} // namespace indexedstringtests
