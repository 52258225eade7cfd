// Tests of the IPv4 and four-character code texts, the hexadecimal stream texts, the filters and the bit search.
#include "Platform/Streams.h"
#include "VAQUtil/VAQTextCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace textcodestests {

using namespace Vaqutil_ns;
using Platform::TMemoryStream;

namespace {

std::string Bytes(TMemoryStream& s) {
    return std::string(static_cast<const char*>(s.Memory()), s.Size());
}

} // namespace

TEST(IP4, StrToIP4ReadsLikeTheScanPattern) {
    const struct {
        const char16_t* text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {u"192.168.1.10", true, 0xC0A8010A},
        {u"0.0.0.0", true, 0},
        {u"255.255.255.255", true, 0xFFFFFFFF},
        {u"10.0.0.7x", true, 0x0A000007}, // the rest after the fourth number is ignored
        {u"1.2.3.4.5", true, 0x01020304},
        {u" 1.\t2.3.4", true, 0x01020304}, // each number may follow white space
        {u"+1.2.3.4", true, 0x01020304},
        {u"-0.2.3.4", true, 0x00020304},
        {u"256.1.1.1", false, 0},
        {u"1.2.3.256", false, 0},
        {u"1.2.3", false, 0},
        {u"1 .2.3.4", false, 0}, // the dot must follow the number at once
        {u"-1.2.3.4", false, 0}, // wraps to a large number
        {u"99999999999999999999.1.1.1", false, 0},
        {u"a.b.c.d", false, 0},
        {u"1..2.3", false, 0},
        {u"", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t address = 0x5A5A5A5A;
        EXPECT_EQ(StrToIP4(std::u16string_view(c.text), address), c.ok) << UnicodeString(c.text).ToUtf8();
        EXPECT_EQ(address, c.ok ? c.address : 0x5A5A5A5Au) << UnicodeString(c.text).ToUtf8(); // untouched on failure
        uint32_t viaPointer = 0x5A5A5A5A;
        EXPECT_EQ(StrToIP4(c.text, viaPointer), c.ok);
        EXPECT_EQ(viaPointer, address);
    }
    uint32_t address = 7;
    EXPECT_FALSE(StrToIP4(static_cast<const char16_t*>(nullptr), address));
    EXPECT_EQ(address, 7u);
}

TEST(IP4, IP4ToStrInEveryForm) {
    EXPECT_EQ(IP4ToStr(0xC0A8010A), u"192.168.1.10");
    EXPECT_EQ(IP4ToStr(0), u"0.0.0.0");
    EXPECT_EQ(IP4ToStr(0xFFFFFFFF), u"255.255.255.255");
    UnicodeString text = u"old";
    EXPECT_TRUE(IP4ToStr(0x7F000001, text));
    EXPECT_EQ(text, u"127.0.0.1");
    EXPECT_STREQ(IP4ToStr<char>(0xC0A8010A), "192.168.1.10");
    EXPECT_EQ(std::u16string(IP4ToStr<char16_t>(0x0A000064)), u"10.0.0.100");
}

TEST(IP4, BufferFormsBelongToTheCallingThread) {
    // Each thread keeps reading its own text back while the other writes; a shared buffer would
    // show the other thread's address sooner or later.
    std::atomic<int> mismatches{0};
    auto worker = [&mismatches](uint32_t address, const char* expected, const char16_t* wide) {
        for (int i = 0; i < 20000; ++i) {
            const char* narrow = IP4ToStr<char>(address);
            const char16_t* w = IP4ToStr<char16_t>(address);
            if (std::string(narrow) != expected || std::u16string(w) != wide)
                ++mismatches;
        }
    };
    std::thread a(worker, 0x01010101u, "1.1.1.1", u"1.1.1.1");
    std::thread b(worker, 0xC0A8FFFEu, "192.168.255.254", u"192.168.255.254");
    a.join();
    b.join();
    EXPECT_EQ(mismatches.load(), 0);

    const char* mine = IP4ToStr<char>(1);
    const char* theirs = nullptr;
    std::thread([&theirs] { theirs = IP4ToStr<char>(2); }).join();
    EXPECT_NE(mine, theirs);
    EXPECT_STREQ(mine, "0.0.0.1");
}

TEST(FourCC, TextAndCode) {
    EXPECT_EQ(StrToFourCC("ABC"), 0x41424300u);
    EXPECT_EQ(StrToFourCC("ABCD"), 0x41424344u);
    EXPECT_EQ(StrToFourCC("ABCDE"), 0x41424344u);
    EXPECT_EQ(StrToFourCC(""), 0u);
    // A byte above 127 lands in its own byte and leaves the others alone.
    EXPECT_EQ(StrToFourCC("A\xE9"
                          "C"),
              0x41E94300u);

    EXPECT_EQ(FourCCToStr(0x41424300), "ABC");
    EXPECT_EQ(FourCCToStr(0x41424344), "ABCD");
    EXPECT_EQ(FourCCToStr(0x00414200), "AB");
    EXPECT_EQ(FourCCToStr(0x41004200), "A B"); // an inner zero byte stays as a blank
    EXPECT_EQ(FourCCToStr(0), "");
    EXPECT_EQ(FourCCToStr(StrToFourCC("A\xE9"
                                      "C")),
              "A\xE9"
              "C");
}

TEST(HexText, HexTextToStream) {
    const struct {
        const char16_t* text;
        std::string bytes;
    } cases[] = {
        {u"0A ff 'xy' 1", std::string("\x0A\xFF\x78\x79", 4)}, // the lone 1 is dropped
        {u"'AB'", "ab"},                                       // lower-cased before the literal
        {u"zz0g", std::string("\x00\x00", 2)},                 // other characters count as 0
        {u"0'x'A", std::string("x\x0A", 2)},                   // halves pair across a literal
        {u"'\u20AC'", "\xAC"},                                 // the low byte of the character
        {u"DEADbeef", "\xDE\xAD\xBE\xEF"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        HexTextToStream(c.text, s);
        EXPECT_EQ(Bytes(s), c.bytes) << UnicodeString(c.text).ToUtf8();
    }
}

TEST(HexText, StreamToHexText) {
    TMemoryStream s;
    s.WriteBuffer("\x0A\xFF\x78\x79", 4);
    const struct {
        int64_t position;
        int64_t length;
        const char16_t* text;
    } cases[] = {
        {0, 0, u"0AFF7879"}, // 0: the stream's size
        {0, 4, u"0AFF7879"},
        {0, 9, u"0AFF7879"}, // not less than the size: the size
        {1, 2, u"FF78"},
    };
    for (const auto& c : cases) {
        s.SetPosition(c.position);
        UnicodeString text = u">";
        StreamToHexText(s, text, c.length);
        EXPECT_EQ(text, UnicodeString(u">") + c.text);
    }
    // The size from a later position runs past the end: the read error, and nothing appended.
    s.SetPosition(1);
    UnicodeString text = u"kept";
    EXPECT_THROW(StreamToHexText(s, text, 0), Platform::EReadError);
    EXPECT_EQ(text, u"kept");

    // And back again.
    TMemoryStream round;
    HexTextToStream(u"0AFF7879", round);
    EXPECT_EQ(Bytes(round), Bytes(s));
}

TEST(Filters, KeepAlphaNumericAndReplaceCharsNotIn) {
    EXPECT_EQ(KeepAlphaNumeric("a-b_c 9!\xC4z"), "abc9z");
    EXPECT_EQ(KeepAlphaNumeric(u"Gain (dB) \u00C4\u00DF 12"), u"GaindB12");
    EXPECT_EQ(KeepAlphaNumeric(u""), u"");

    EXPECT_EQ(ReplaceCharsNotIn(u"a..b", u"ab", u'_'), u"a__b");
    EXPECT_EQ(ReplaceCharsNotIn(u"a..b", u"ab", 0), u"ab"); // both adjacent ones removed
    EXPECT_EQ(ReplaceCharsNotIn(u"\u00C4x", u"x", u'?'), u"?x");
    EXPECT_EQ(ReplaceCharsNotIn(u"abc", u"", u'-'), u"---");
}

TEST(Bits, LowestSetBitIndex) {
    const struct {
        uint32_t flags;
        int index;
    } cases[] = {{0, -1}, {1, 1}, {12, 3}, {0x40000000, 31}, {0x80000000, 32}, {0xFFFFFFFF, 1}, {0x80000100, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(LowestSetBitIndex(c.flags), c.index) << std::hex << c.flags;
}

} // namespace textcodestests
