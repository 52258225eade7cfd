// Tests of the type-safe printf-style formatter: conversions, flags, lengths, texts, mismatch markers and the cut.
#include "Platform/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Counts the allocations of this thread while armed, to show that formatting into a buffer allocates nothing.
thread_local bool gCountAllocations = false;
thread_local int gAllocations = 0;

} // namespace

// Replaced for the whole test program; kept out of line so the compiler sees no malloc and free to pair up.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (gCountAllocations)
        ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct TWideCase {
    const char16_t* format;
    std::vector<TFormatArg> args;
    const char16_t* expected;
};

enum class TSmallEnum : uint16_t { Seven = 7 };

const int kNegative = -1;
const int64_t kBig = 5000000000LL; // needs more than 32 bits
const void* const kPtr = reinterpret_cast<const void*>(uintptr_t(0x1234ABCD));
const double kInf = std::numeric_limits<double>::infinity();

std::vector<TWideCase> WideCases() {
    return {
        // plain text, %%, flags, width and precision
        {u"no conversions", {}, u"no conversions"},
        {u"100%% sure", {}, u"100% sure"},
        {u"[%5d][%-5d][%05d]", {42, 42, -42}, u"[   42][42   ][-0042]"},
        {u"[%+d][% d][%+ d][%+d]", {5, 5, 5, -5}, u"[+5][ 5][+5][-5]"},
        {u"[%.3d][%8.3d][%08.3d][%.0d]", {7, 7, 7, 0}, u"[007][     007][     007][]"},
        {u"[%#x][%#X][%#x][%#o][%#.0o][%o]", {255, 255, 0, 8, 0, 8}, u"[0xff][0XFF][0][010][0][10]"},
        {u"[%#010x][%-#6x]", {255, 255}, u"[0x000000ff][0xff  ]"},
        {u"[%*d][%*d][%.*d][%*.*d]", {5, 42, -5, 42, 3, 7, 6, 3, 7}, u"[   42][42   ][007][   007]"},
        {u"[%-*s][%.*s]", {6, u"ab", -1, u"abc"}, u"[ab    ][abc]"},
        {u"[%5s][%-5s][%.2s][%05s]", {u"ab", u"ab", u"abcdef", u"ab"}, u"[   ab][ab   ][ab][000ab]"},
        // length modifiers: h and hh cut, I32 cuts to 32 bits, the others leave the full value
        {u"[%hx][%hu][%hd][%hhu][%hhd][%hhx]",
         {0x12345, 70000, 40000, 300, 200, -1},
         u"[2345][4464][-25536][44][-56][ff]"},
        {u"[%d][%i][%lld][%I64d][%ld][%Ld]",
         {kBig, kBig, kBig, kBig, kBig, kBig},
         u"[5000000000][5000000000][5000000000][5000000000][5000000000][5000000000]"},
        {u"[%I32d][%I32x]", {kBig, kBig}, u"[705032704][2a05f200]"},
        {u"[%zu][%ju][%td][%lu][%llu]", {size_t(9), uintmax_t(8), ptrdiff_t(-7), 6ul, 5ull}, u"[9][8][-7][6][5]"},
        {u"%016Lx", {0x1234ULL}, u"0000000000001234"},
        // negative signed values in unsigned conversions: two's complement of the width as passed
        {u"[%u][%x][%X][%o]",
         {kNegative, kNegative, kNegative, kNegative},
         u"[4294967295][ffffffff][FFFFFFFF][37777777777]"},
        {u"[%x][%u][%x]", {int64_t(-1), short(-1), char('\x80')}, u"[ffffffffffffffff][4294967295][ffffff80]"},
        {u"[%d][%d][%d][%d][%d]",
         {std::numeric_limits<uint64_t>::max(), std::numeric_limits<int64_t>::min(), uint8_t(200), true,
          TSmallEnum::Seven},
         u"[18446744073709551615][-9223372036854775808][200][1][7]"},
        // pointers
        {u"[%p][%p][%20p][%x]",
         {kPtr, nullptr, kPtr, kPtr},
         u"[000000001234ABCD][0000000000000000][    000000001234ABCD][1234abcd]"},
        // characters: %c of the format's width, %C and %hc of the other; chars convert from code page 1252
        {u"[%c][%c][%c][%3c][%-3c]", {u'A', 'a', '\x80', u'x', u'y'}, u"[A][a][\u20AC][  x][y  ]"},
        {u"[%c][%lc][%C][%hc][%C]", {0x20AC, 0x20AC, 0x80, 0x80, 'A' + 1}, u"[\u20AC][\u20AC][\u20AC][\u20AC][B]"},
        // texts of both widths convert; a null pointer prints "(null)"
        {u"[%s][%S][%s][%ls][%hs]", {"euro\x80", "x", u"wide", u"w", "n"}, u"[euro\u20AC][x][wide][w][n]"},
        {u"[%s][%.3s][%8s][%s]",
         {static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr),
          std::u16string_view{}},
         u"[(null)][(nu][  (null)][]"},
        {u"[%.2S][%4s]", {"\x80\x80\x80", "\x9f"}, u"[\u20AC\u20AC][   \u0178]"},
        // floating point
        {u"[%f][%.2f][%3.1f][%.0f][%f]", {1.5, 0.126, 0.96, 3.7, 0.5f}, u"[1.500000][0.13][1.0][4][0.500000]"},
        {u"[%e][%E][%g][%g][%G]",
         {12345.678, 12345.678, 0.0001, 1e-5, 1e-5},
         u"[1.234568e+04][1.234568E+04][0.0001][1e-05][1E-05]"},
        {u"[%#g][%#.0f][%+.1f][% .1f][%08.2f][%-8.2f]",
         {1.0, 3.0, 2.0, 2.0, -3.5, -3.5},
         u"[1.00000][3.][+2.0][ 2.0][-0003.50][-3.50   ]"},
        {u"[%08f][%F][%f][%e]",
         {kInf, kInf, -kInf, static_cast<long double>(2.0)},
         u"[     inf][INF][-inf][2.000000e+00]"},
        // mismatches write the conversion as written between markers and keep later arguments in place
        {u"[%d][%-5d]", {u"text"}, u"[<?%d?>][<?%-5d?>]"},
        {u"[%s][%S][%x][%c][%f][%d][%c][%p]",
         {5, 'c', 1.5, u"t", 5, kPtr, 2.0, u'w'},
         u"[<?%s?>][<?%S?>][<?%x?>][<?%c?>][<?%f?>][<?%d?>][<?%c?>][<?%p?>]"},
        {u"[%d][%s][%d]", {u"x", u"y", 3}, u"[<?%d?>][y][3]"},
        {u"[%*d][%d]", {u"w", 5, 6}, u"[<?%*d?>][6]"},
        {u"[%d]", {1, 2, 3}, u"[1]"},
        // unknown conversions and a format that ends inside a conversion are copied as written
        {u"[%y][%5q][%I][%d]", {7}, u"[%y][%5q][%I][7]"},
        {u"abc%", {1}, u"abc%"},
        {u"abc%-5", {1}, u"abc%-5"},
        {u"abc%l", {1}, u"abc%l"},
    };
}

TEST(Format, WideTable) {
    for (const TWideCase& c : WideCases()) {
        SCOPED_TRACE(UnicodeString(c.format).ToUtf8());
        EXPECT_EQ(FormatArgs(c.format, c.args), std::u16string(c.expected));
        // The buffer form gives the same text when it fits.
        char16_t buffer[256];
        const size_t n = FormatArgsTo(buffer, std::size(buffer), c.format, c.args);
        EXPECT_EQ(std::u16string(buffer, n), std::u16string(c.expected));
        EXPECT_EQ(buffer[n], u'\0');
    }
}

TEST(Format, NarrowFormat) {
    struct TCase {
        const char* format;
        std::vector<TFormatArg> args;
        const char* expected;
    };
    const std::vector<TCase> cases = {
        {"[%s][%S][%s]", {u"\u20AC", u"\u20ACx", "\x80"}, "[\x80][\x80x][\x80]"},
        // characters the code page lacks become '?', a surrogate pair one '?'
        {"[%S][%S][%.1S][%3S]", {u"\u4E2D", u"\xD83D\xDE00!", u"ab", u"\xD83D\xDE00"}, "[?][?!][a][  ?]"},
        {"[%c][%C][%C][%c][%lc][%hC]",
         {u'\u20AC', 0x20AC, u'\u4E2D', 0x80, 0x20AC, 0x80},
         "[\x80][\x80][?][\x80][\x80][\x80]"},
        {"[%5.1f][%-4d][%hx][%p]", {3.14159, 7, 0x12345, nullptr}, "[  3.1][7   ][2345][0000000000000000]"},
        {"[%d][%s]", {"n"}, "[<?%d?>][<?%s?>]"},
        {"50%% %q%", {}, "50% %q%"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatArgs(c.format, c.args), std::string(c.expected));
    }
}

TEST(Format, TypedHelpersTakeEveryStringKind) {
    const UnicodeString wide(u"uni");
    const AnsiString narrow("ansi\x80");
    const std::string plain("std");
    EXPECT_EQ(Format(u"%s|%s|%s|%d", wide, narrow, plain, 3), u"uni|ansi\u20AC|std|3");
    EXPECT_EQ(Format("%s|%s|%s", wide, narrow, std::u16string_view(u"v")), "uni|ansi\x80|v");
    EXPECT_EQ(Format(u"plain"), u"plain");
    EXPECT_EQ(Format(u"%d"), u"<?%d?>");
}

TEST(Format, BufferCutsAtCapacityAndTerminates) {
    struct TCase {
        const char16_t* format;
        std::vector<TFormatArg> args;
        size_t capacity;
        const char16_t* expected;
    };
    const std::vector<TCase> cases = {
        {u"abc", {}, 1, u""},          {u"%s", {u"abcdefgh"}, 6, u"abcde"},   {u"%s", {"abcdefgh"}, 4, u"abc"},
        {u"%10d", {1}, 5, u"    "},    {u"x%d", {u"t"}, 5, u"x<?%"},          {u"%.3f", {3.14159}, 4, u"3.1"},
        {u"abc%%def", {}, 5, u"abc%"}, {u"%s%s", {u"ab", u"cd"}, 5, u"abcd"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(UnicodeString(c.format).ToUtf8());
        std::u16string buffer(c.capacity + 2, u'#');
        const size_t n = FormatArgsTo(buffer.data(), c.capacity, c.format, c.args);
        EXPECT_EQ(buffer.substr(0, n), std::u16string(c.expected));
        EXPECT_EQ(buffer[n], u'\0');
        EXPECT_EQ(buffer.substr(c.capacity), u"##"); // nothing written past the capacity
    }
}

TEST(Format, BufferFormAllocatesNothing) {
    char16_t line[4096];
    char16_t cut[4096];
    const TFormatArg args[] = {TFormatArg(42),  TFormatArg("narrow\x80"), TFormatArg(u"wide"),
                               TFormatArg(2.5), TFormatArg(kPtr),         TFormatArg('c')};
    // A long text that is cut at the capacity must not allocate either.
    const std::u16string longText(10000, u'x');
    const TFormatArg longArgs[] = {TFormatArg(longText)};

    gAllocations = 0;
    gCountAllocations = true;
    const size_t lineLength = FormatArgsTo(line, std::size(line), u"%5d %-12s %S %.2f %p %c %d", args);
    const size_t cutLength = FormatArgsTo(cut, std::size(cut), u"%s", longArgs);
    gCountAllocations = false;

    EXPECT_EQ(gAllocations, 0);
    EXPECT_EQ(std::u16string(line, lineLength), u"   42 narrow\u20AC      wide 2.50 000000001234ABCD c <?%d?>");
    EXPECT_EQ(std::u16string(cut, cutLength), std::u16string(4095, u'x'));
}

} // namespace
