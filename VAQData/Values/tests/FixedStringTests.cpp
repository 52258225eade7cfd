// Tests of the fixed-capacity strings: cutting, the text operations, and the exact 8-bit and wide stream bytes.
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/HexNum.h"

#include "TestSupport/ValueStreamSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace fixedstringtests {

namespace {

using Bo_ns::TBBaseString;
using Bo_ns::TBVarString;
using valtest::Bytes;
using valtest::Fill;
using valtest::ReadValue;
using valtest::WriteValue;

UnicodeString Repeat(char16_t c, size_t n) {
    return UnicodeString(n, c);
}

TEST(FixedString, SetTextCutsToTheCapacity) {
    TBVarString<255> s;
    const UnicodeString long300 = Repeat(u'a', 300);
    EXPECT_TRUE(s.SetText(long300));
    EXPECT_EQ(s.Length(), 255);
    // The given text differs from the stored one, so it is stored and cut again: no change.
    EXPECT_FALSE(s.SetText(long300));
    EXPECT_FALSE(s.SetText(Repeat(u'a', 255)));
    EXPECT_TRUE(s.SetText(u"b"));
    EXPECT_EQ(s.GetText(), u"b");

    TBVarString<1> one;
    EXPECT_TRUE(one.SetText(u"xyz"));
    EXPECT_EQ(one.GetString(), u"x");
    EXPECT_EQ(one.GetMaxLength(), 1);
}

TEST(FixedString, EmbeddedNulCutsTheText) {
    TBBaseString<16> s;
    s.GetStringRef() = UnicodeString(u"abc\0def", 7);
    EXPECT_TRUE(s.Truncate(false));
    EXPECT_EQ(s.GetString(), u"abc");
    EXPECT_FALSE(s.Truncate(false));

    TBVarString<16> t;
    EXPECT_TRUE(t.SetText(UnicodeString(u"ab\0c", 4)));
    EXPECT_EQ(t.GetString(), u"ab");
}

TEST(FixedString, PrintfStoresUncutUntilTheNextRead) {
    TBVarString<16> s;
    s.printf(u"%s-%d", Repeat(u'x', 20), 42);
    EXPECT_EQ(s.Length(), 23);
    EXPECT_EQ(s.GetLength(), 23);
    EXPECT_EQ(s.GetText().size(), 16u);
    EXPECT_EQ(s.Length(), 16);
}

TEST(FixedString, TextOperations) {
    TBVarString<4> s;
    UnicodeString io = u"abcdef";
    EXPECT_TRUE(s.SetTextInOut(io));
    EXPECT_EQ(io, u"abcd");
    EXPECT_FALSE(s.SetTextInOut(io));
    EXPECT_EQ(s.SetAndGetText(u"123456"), u"1234");
    EXPECT_EQ(s.SetAndGetText(u"1234"), u"1234");

    s.SetFromWide(u"wxyz!", 5);
    EXPECT_EQ(s.GetString(), u"wxyz");
    s.SetFromWide(nullptr, 0);
    EXPECT_EQ(s.GetString(), u"");
    EXPECT_THROW(s.SetFromWide(nullptr, 2), Platform::Exception);

    const char euro[] = {'\x80', 'a'};
    s.SetFromAnsi(euro, 2);
    EXPECT_EQ(s.GetString(), u"\u20AC"
                             u"a");
    EXPECT_EQ(s.GetAnsiText(), AnsiString("\x80"
                                          "a"));
    EXPECT_EQ(std::u16string(s.c_str()), u"\u20AC"
                                         u"a");

    s.Assign(u"hello");
    EXPECT_EQ(s.GetString(), u"hell");
    s.Clear();
    EXPECT_EQ(s.Length(), 0);
    s.SetText(u"ab");
    s.Reset();
    EXPECT_EQ(s.Length(), 0);
    EXPECT_FALSE(s.GetStringOption());
}

TEST(FixedString, AsIntegerReadsTheNumberSyntax) {
    TBVarString<32> s;
    struct Case {
        const char16_t* text;
        int32_t value;
    };
    const Case cases[] = {
        {u"42", 42},         {u"-5", -5},      {u"0x10", 16},      {u"$FFFFFFFF", -1},
        {u"abc", INT32_MIN}, {u"", INT32_MIN}, {u"7 ", INT32_MIN},
    };
    for (const Case& c : cases) {
        s.SetText(c.text);
        EXPECT_EQ(s.AsInteger(), c.value) << std::string(UnicodeString(c.text).ToUtf8());
    }
}

TEST(FixedString, BlockValueAnswers) {
    TBVarString<100> v;
    TBBaseString<255> b;
    EXPECT_EQ(v.GetTypeName(), u"TBVarString<100>");
    EXPECT_EQ(b.GetTypeName(), u"TBBaseString<255>");
    EXPECT_EQ(v.GetValueKind(), 5);
    EXPECT_EQ(b.GetValueKind(), 2);
    EXPECT_EQ(v.GetIOSize(nullptr, false), -1);
    EXPECT_FALSE(v.HasWordLength());

    EXPECT_TRUE(v.SetAsText(u"same"));
    b.SetText(u"same");
    EXPECT_TRUE(v.IsEqual(b));
    EXPECT_TRUE(b.IsEqual(v));
    b.SetText(u"other");
    EXPECT_FALSE(v.IsEqual(b));
    EXPECT_FALSE(v.IsEqual(Bo_ns::THexUint(0)));

    UnicodeString text;
    v.printf(u"%s", Repeat(u'z', 150));
    v.GetAsText(text, true);
    EXPECT_EQ(text.size(), 100u);
    EXPECT_EQ(v.GetLength(), 100);

    TBVarString<100> copy(v);
    EXPECT_TRUE(copy.IsEqual(v));
    TBVarString<100> assigned;
    assigned = v;
    EXPECT_EQ(assigned.GetString(), v.GetString());
}

TEST(FixedString, StreamBytesOfAbc) {
    TBVarString<100> v;
    v.SetText(u"abc");
    Platform::TMemoryStream narrow, wide;
    WriteValue(narrow, v, false);
    WriteValue(wide, v, true);
    EXPECT_EQ(Bytes(narrow), (std::vector<uint8_t>{0x03, 0x61, 0x62, 0x63}));
    EXPECT_EQ(Bytes(wide), (std::vector<uint8_t>{0x06, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00}));

    TBVarString<100> back;
    narrow.SetPosition(0);
    EXPECT_TRUE(ReadValue(narrow, back, false));
    EXPECT_EQ(back.GetString(), u"abc");
    back.Clear();
    wide.SetPosition(0);
    EXPECT_TRUE(ReadValue(wide, back, true));
    EXPECT_EQ(back.GetString(), u"abc");

    TBVarString<16> empty;
    Platform::TMemoryStream e;
    WriteValue(e, empty, false);
    EXPECT_EQ(Bytes(e), (std::vector<uint8_t>{0x00}));
}

TEST(FixedString, EightBitFormUsesCodePage1252) {
    TBVarString<16> v;
    v.SetText(u"\u20AC\u00E9");
    Platform::TMemoryStream s;
    WriteValue(s, v, false);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x02, 0x80, 0xE9}));
    s.SetPosition(0);
    TBVarString<16> back;
    ReadValue(s, back, false);
    EXPECT_EQ(back.GetString(), u"\u20AC\u00E9");
}

// A surrogate pair becomes one "?" in code page 1252: the length byte counts the bytes stored, so
// the value that follows is read intact.
TEST(FixedString, EightBitLengthCountsTheBytesWritten) {
    TBVarString<16> first, second;
    first.SetText(u"a\U0001F600b"); // a, a surrogate pair, b: 4 units, 3 bytes
    second.SetText(u"next");
    Platform::TMemoryStream s;
    WriteValue(s, first, false);
    WriteValue(s, second, false);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x03, 'a', '?', 'b', 0x04, 'n', 'e', 'x', 't'}));
    s.SetPosition(0);
    TBVarString<16> a, b;
    EXPECT_TRUE(ReadValue(s, a, false));
    EXPECT_TRUE(ReadValue(s, b, false));
    EXPECT_EQ(a.GetString(), u"a?b");
    EXPECT_EQ(b.GetString(), u"next");
    EXPECT_EQ(s.Position(), s.Size());
}

// The stream buffer is the caller's scratch only when it is large enough and at an even address;
// otherwise the string's own, freed by UnlockIOBuffer or, when that never comes, with the string
// (the sanitizer build finds a leak). Either way the bytes are the same.
TEST(FixedString, StreamBufferIsTheScratchOrTheStringsOwn) {
    alignas(16) uint8_t scratch[2 * TBVarString<255>::IOBufferSize + 2];
    struct Case {
        uint8_t* scratch;
        uint32_t size;
        bool usesScratch;
    };
    const Case cases[] = {
        {scratch, TBVarString<255>::IOBufferSize, true},
        {scratch + 2, TBVarString<255>::IOBufferSize, true},
        {scratch + 1, TBVarString<255>::IOBufferSize, false}, // odd address
        {scratch, TBVarString<255>::IOBufferSize - 1, false}, // too small
        {nullptr, 0, false},
    };
    for (const Case& c : cases) {
        TBVarString<255> v;
        v.SetText(u"\u20ACuro");
        uint8_t status = 0;
        uint8_t* buffer = v.LockIOBuffer(nullptr, false, &status, c.scratch, c.size);
        EXPECT_EQ(buffer == c.scratch, c.usesScratch);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0x04, 0x80, 'u', 'r', 'o'}));
        buffer[0] = 2; // read back: the first two bytes
        v.UnlockIOBuffer(nullptr, false, status, true, buffer);
        EXPECT_EQ(v.GetString(), u"\u20ACu");
        EXPECT_THROW(v.UnlockIOBuffer(nullptr, false, status, true, buffer), Platform::Exception);

        TBVarString<255> abandoned;
        abandoned.LockIOBuffer(nullptr, true, &status, c.scratch, c.size);
        abandoned.LockIOBuffer(nullptr, true, &status, c.scratch, c.size); // locked again: the first buffer goes
    }
}

TEST(FixedString, WideFormStoresAtMost127Units) {
    TBVarString<255> v;
    v.SetText(Repeat(u'q', 200));
    Platform::TMemoryStream s;
    WriteValue(s, v, true);
    const auto bytes = Bytes(s);
    ASSERT_EQ(bytes.size(), 1u + 254u);
    EXPECT_EQ(bytes[0], 254);
    EXPECT_EQ(v.Length(), 200); // the value keeps its text
    s.SetPosition(0);
    TBVarString<255> back;
    EXPECT_TRUE(ReadValue(s, back, true));
    EXPECT_EQ(back.GetString(), Repeat(u'q', 127));

    // A small capacity read in the wide form keeps what was stored until the next cut.
    s.SetPosition(0);
    TBVarString<16> small;
    EXPECT_TRUE(ReadValue(s, small, true));
    EXPECT_EQ(small.Length(), 127);
    EXPECT_EQ(small.GetText().size(), 16u);
}

TEST(FixedString, WideCutNeverSplitsASurrogatePair) {
    TBVarString<255> v;
    v.SetText(Repeat(u'a', 126) + u"\U0001F600" + u"z"); // the pair at units 126 and 127
    Platform::TMemoryStream s;
    WriteValue(s, v, true);
    const auto bytes = Bytes(s);
    EXPECT_EQ(bytes[0], 252);
    ASSERT_EQ(bytes.size(), 253u);
    s.SetPosition(0);
    TBVarString<255> back;
    ReadValue(s, back, true);
    EXPECT_EQ(back.GetString(), Repeat(u'a', 126));

    // A pair that ends exactly at unit 127 is kept whole.
    v.SetText(Repeat(u'a', 125) + u"\U0001F600" + u"z");
    Platform::TMemoryStream t;
    WriteValue(t, v, true);
    EXPECT_EQ(Bytes(t)[0], 254);
}

TEST(FixedString, BaseStringHasNoStreamForm) {
    TBBaseString<32> b;
    uint8_t status = 0;
    uint8_t scratch[8];
    EXPECT_THROW(b.LockIOBuffer(nullptr, false, &status, scratch, sizeof scratch), Platform::Exception);
    EXPECT_THROW(b.UnlockIOBuffer(nullptr, false, 0, true, scratch), Platform::Exception);

    TBVarString<16> v;
    EXPECT_THROW(v.UnlockIOBuffer(nullptr, false, 0, true, scratch), Platform::Exception);
}

// Stored fields from outside: every one reads without overrunning and gives a defined text; a
// stream that ends early is reported and the value takes the bytes that were there.
TEST(FixedString, MalformedStoredFields) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool wide;
        bool complete;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"empty stream", {}, false, false, u""},
        {"length without bytes", {0x05}, false, false, u""},
        {"length beyond the data", {0x05, 'a', 'b'}, false, false, u"ab"},
        {"full length byte", std::vector<uint8_t>(1, 0xFF), false, false, u""},
        {"zero length", {0x00, 'a'}, false, true, u""},
        {"NUL inside", {0x03, 'a', 0x00, 'b'}, false, true, u"a"},
        {"odd wide length", {0x03, 'a', 0x00, 'b'}, true, true, u"a"},
        {"wide length beyond the data", {0x08, 'a', 0x00, 'b'}, true, false, u"a"}, // half a unit is dropped
        {"lone high surrogate", {0x02, 0x3D, 0xD8}, true, true, u"\xD83D"},
        {"lone low surrogate", {0x04, 0x00, 0xDE, 'x', 0x00}, true, true, u"\xDE00x"},
        {"NUL unit inside a wide text", {0x06, 'a', 0, 0, 0, 'b', 0}, true, true, u"a"},
    };
    for (const Case& c : cases) {
        Platform::TMemoryStream s;
        Fill(s, c.bytes);
        TBVarString<255> v;
        v.SetText(u"old");
        EXPECT_EQ(ReadValue(s, v, c.wide), c.complete) << c.name;
        EXPECT_EQ(v.GetText(), c.text) << c.name;
    }

    // A full 255-byte field into a string of capacity 1 keeps one character.
    std::vector<uint8_t> full(256, 'k');
    full[0] = 0xFF;
    Platform::TMemoryStream s;
    Fill(s, full);
    TBVarString<1> one;
    EXPECT_TRUE(ReadValue(s, one, false));
    EXPECT_EQ(one.GetString(), u"k");
}

} // namespace

} // namespace fixedstringtests
