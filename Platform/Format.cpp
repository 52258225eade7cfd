// Type-safe printf-style formatter: parses the format once and writes each conversion from its typed argument.
#include "Platform/Format.h"

#include "Platform/Encoding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>

namespace Platform {
namespace {

// Precision of a floating conversion is capped here, so a "*" argument cannot ask for megabytes.
constexpr int kMaxFloatPrecision = 512;
// Width and precision written as digits saturate here instead of overflowing.
constexpr int kMaxWidth = 1 << 24;

// Output into a growing string.
template <class C>
class TStringSink {
public:
    explicit TStringSink(std::basic_string<C>& out) : out_(out) {}
    bool Full() const noexcept { return false; }
    void Put(C c) { out_.push_back(c); }
    void Put(const C* p, size_t n) { out_.append(p, n); }
    void Fill(C c, size_t n) { out_.append(n, c); }

private:
    std::basic_string<C>& out_;
};

// Output into a caller's buffer of fixed size; everything past the last free unit is dropped.
class TBufferSink {
public:
    TBufferSink(char16_t* buffer, size_t room) : buffer_(buffer), room_(room) {}
    bool Full() const noexcept { return len_ >= room_; }
    size_t Length() const noexcept { return len_; }
    void Put(char16_t c) noexcept {
        if (len_ < room_)
            buffer_[len_++] = c;
    }
    void Put(const char16_t* p, size_t n) noexcept {
        n = std::min(n, room_ - len_);
        std::char_traits<char16_t>::copy(buffer_ + len_, p, n);
        len_ += n;
    }
    void Fill(char16_t c, size_t n) noexcept {
        n = std::min(n, room_ - len_);
        std::char_traits<char16_t>::assign(buffer_ + len_, n, c);
        len_ += n;
    }

private:
    char16_t* buffer_;
    size_t room_;
    size_t len_ = 0;
};

enum class TLength : uint8_t { None, Short, Byte, Int32, Other };

// One conversion as parsed from the format.
struct TSpec {
    bool left = false, plus = false, blank = false, alt = false, zero = false;
    bool widthStar = false, precisionStar = false;
    int width = 0;
    int precision = -1; // -1: none given
    TLength length = TLength::None;
    bool shortMod = false, longMod = false; // "h" or "l" seen, for the character width of %c and %C
    char conv = 0;
};

bool IsInteger(TFormatArg::Kind k) noexcept {
    using K = TFormatArg::Kind;
    return k == K::Signed || k == K::Unsigned || k == K::NarrowChar || k == K::WideChar;
}

bool IsText(TFormatArg::Kind k) noexcept {
    return k == TFormatArg::Kind::NarrowText || k == TFormatArg::Kind::WideText;
}

// Writes ASCII text into either output width.
template <class Sink>
void PutAscii(Sink& sink, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        sink.Put(static_cast<unsigned char>(p[i]));
}

template <class C>
int ParseNumber(std::basic_string_view<C> f, size_t& i) {
    int v = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        v = std::min(v * 10 + static_cast<int>(f[i] - '0'), kMaxWidth);
        ++i;
    }
    return v;
}

// Parses the conversion that starts after the '%' at position i. Returns false when the format
// ends inside it; otherwise i stands on the conversion letter.
template <class C>
bool ParseSpec(std::basic_string_view<C> f, size_t& i, TSpec& s) {
    for (; i < f.size(); ++i) {
        const C c = f[i];
        if (c == '-')
            s.left = true;
        else if (c == '+')
            s.plus = true;
        else if (c == ' ')
            s.blank = true;
        else if (c == '#')
            s.alt = true;
        else if (c == '0')
            s.zero = true;
        else
            break;
    }
    if (i < f.size() && f[i] == '*') {
        s.widthStar = true;
        ++i;
    } else {
        s.width = ParseNumber(f, i);
    }
    if (i < f.size() && f[i] == '.') {
        ++i;
        if (i < f.size() && f[i] == '*') {
            s.precisionStar = true;
            ++i;
        } else {
            s.precision = ParseNumber(f, i);
        }
    }
    if (i >= f.size())
        return false;
    switch (f[i]) {
    case 'h':
        s.shortMod = true;
        if (i + 1 < f.size() && f[i + 1] == 'h') {
            s.length = TLength::Byte;
            i += 2;
        } else {
            s.length = TLength::Short;
            ++i;
        }
        break;
    case 'l':
        s.longMod = true;
        s.length = TLength::Other;
        i += (i + 1 < f.size() && f[i + 1] == 'l') ? 2 : 1;
        break;
    case 'I':
        if (i + 2 < f.size() && f[i + 1] == '6' && f[i + 2] == '4') {
            s.length = TLength::Other;
            i += 3;
        } else if (i + 2 < f.size() && f[i + 1] == '3' && f[i + 2] == '2') {
            s.length = TLength::Int32;
            i += 3;
        }
        break; // a lone 'I' stays as an unknown conversion letter
    case 'L':
    case 'z':
    case 'j':
    case 't':
        s.length = TLength::Other;
        ++i;
        break;
    default:
        break;
    }
    if (i >= f.size())
        return false;
    const C c = f[i];
    s.conv = (c < 0x80 && std::char_traits<char>::find("diuxXocsSCpfFeEgG%", 18, static_cast<char>(c)))
                 ? static_cast<char>(c)
                 : 0;
    return true;
}

// Writes body with the field width: blanks before (or after, left-justified), or zeros between the
// prefix and the body when zeros pad.
template <class Sink, class Body>
void PutField(Sink& sink, const TSpec& s, size_t bodyLength, bool zeroPad, const char* prefix, size_t prefixLength,
              Body&& body) {
    const size_t total = prefixLength + bodyLength;
    const size_t pad = static_cast<size_t>(s.width) > total ? static_cast<size_t>(s.width) - total : 0;
    if (!s.left && !zeroPad)
        sink.Fill(' ', pad);
    PutAscii(sink, prefix, prefixLength);
    if (!s.left && zeroPad)
        sink.Fill('0', pad);
    body();
    if (s.left)
        sink.Fill(' ', pad);
}

// Integer conversions d i u x X o and the pointer conversion p.
template <class Sink>
void PutInteger(Sink& sink, const TSpec& s, bool negative, uint64_t magnitude) {
    const bool hex = s.conv == 'x' || s.conv == 'X' || s.conv == 'p';
    const unsigned base = hex ? 16 : s.conv == 'o' ? 8 : 10;
    const char* digitSet = (s.conv == 'X' || s.conv == 'p') ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24];
    size_t n = 0;
    for (uint64_t v = magnitude; v != 0; v /= base)
        digits[sizeof digits - 1 - n++] = digitSet[v % base];
    int precision = s.conv == 'p' ? 16 : s.precision;
    const bool precisionGiven = precision >= 0;
    if (!precisionGiven)
        precision = 1;
    size_t leadingZeros = static_cast<size_t>(precision) > n ? static_cast<size_t>(precision) - n : 0;
    if (s.conv == 'o' && s.alt && leadingZeros == 0 && (n == 0 || digits[sizeof digits - n] != '0'))
        leadingZeros = 1;

    char prefix[2];
    size_t prefixLength = 0;
    if (s.conv == 'd' || s.conv == 'i') {
        if (negative)
            prefix[prefixLength++] = '-';
        else if (s.plus)
            prefix[prefixLength++] = '+';
        else if (s.blank)
            prefix[prefixLength++] = ' ';
    } else if ((s.conv == 'x' || s.conv == 'X') && s.alt && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = s.conv;
    }
    const bool zeroPad = s.zero && !s.left && !precisionGiven;
    PutField(sink, s, leadingZeros + n, zeroPad, prefix, prefixLength, [&] {
        sink.Fill('0', leadingZeros);
        PutAscii(sink, digits + sizeof digits - n, n);
    });
}

// Runs the C library's conversion under the "C" locale, so the point is always '.' whatever the
// process locale; the text lands in local, or in large when it does not fit there.
const char* FloatText(const TSpec& s, double value, char (&local)[384], std::string& large, int& length) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char pattern[16];
    size_t k = 0;
    pattern[k++] = '%';
    if (s.plus)
        pattern[k++] = '+';
    if (s.blank)
        pattern[k++] = ' ';
    if (s.alt)
        pattern[k++] = '#';
    pattern[k++] = '.';
    pattern[k++] = '*';
    pattern[k++] = s.conv;
    pattern[k] = 0;
    const int precision = s.precision < 0 ? 6 : std::min(s.precision, kMaxFloatPrecision);

    const char* text = local;
    const locale_t previous = cLocale ? uselocale(cLocale) : locale_t(nullptr);
    int n = std::snprintf(local, sizeof local, pattern, precision, value);
    if (n >= static_cast<int>(sizeof local)) {
        large.resize(static_cast<size_t>(n) + 1);
        n = std::snprintf(large.data(), large.size(), pattern, precision, value);
        text = large.data();
    }
    if (previous)
        uselocale(previous);
    length = n < 0 ? 0 : n;
    return text;
}

// Floating conversions f F e E g G.
template <class Sink>
void PutFloat(Sink& sink, const TSpec& s, double value) {
    char local[384]; // room for any double at the default precision
    std::string large;
    int n;
    const char* text = FloatText(s, value, local, large, n);

    // The sign stays in front of any zeros that pad the field; infinity and NaN never pad with zeros.
    size_t signLength = (n > 0 && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) ? 1 : 0;
    const bool zeroPad = s.zero && !s.left && std::isfinite(value);
    PutField(sink, s, static_cast<size_t>(n) - signLength, zeroPad, text, signLength,
             [&] { PutAscii(sink, text + signLength, static_cast<size_t>(n) - signLength); });
}

// Characters: the value of an integer argument is a character of the conversion's own width.
template <class C>
C ConvertChar(const TFormatArg& a, bool narrowConversion) {
    char16_t wide;
    if (a.kind() == TFormatArg::Kind::NarrowChar || (a.kind() != TFormatArg::Kind::WideChar && narrowConversion))
        wide = Cp1252ToChar(static_cast<unsigned char>(a.AsUnsigned()));
    else
        wide = static_cast<char16_t>(a.AsUnsigned());
    if constexpr (sizeof(C) == 1) {
        const int b = CharToCp1252(wide);
        return static_cast<char>(b < 0 ? '?' : b);
    } else {
        return wide;
    }
}

// Calls put for each output unit of the text, at most limit of them; returns the count.
template <class C, class Put>
size_t EachTextUnit(const TFormatArg& a, size_t limit, Put&& put) {
    size_t count = 0;
    if (a.IsNullText()) {
        static constexpr char kNull[] = "(null)";
        for (; count < limit && count < sizeof kNull - 1; ++count)
            put(static_cast<C>(kNull[count]));
    } else if (a.kind() == TFormatArg::Kind::NarrowText) {
        const std::string_view t = a.AsNarrow();
        for (; count < limit && count < t.size(); ++count) {
            if constexpr (sizeof(C) == 1)
                put(t[count]);
            else
                put(Cp1252ToChar(static_cast<unsigned char>(t[count])));
        }
    } else {
        const std::u16string_view t = a.AsWide();
        if constexpr (sizeof(C) == 2) {
            for (; count < limit && count < t.size(); ++count)
                put(t[count]);
        } else {
            // A surrogate pair is one character the code page lacks: one replacement byte.
            for (size_t i = 0; count < limit && i < t.size(); ++i, ++count) {
                if (IsHighSurrogate(t[i]) && i + 1 < t.size() && IsLowSurrogate(t[i + 1])) {
                    put('?');
                    ++i;
                } else {
                    const int b = CharToCp1252(t[i]);
                    put(static_cast<char>(b < 0 ? '?' : b));
                }
            }
        }
    }
    return count;
}

template <class C, class Sink>
void PutText(Sink& sink, const TSpec& s, const TFormatArg& a) {
    const size_t limit = s.precision < 0 ? SIZE_MAX : static_cast<size_t>(s.precision);
    size_t length;
    const bool sameWidth = !a.IsNullText() && (a.kind() == TFormatArg::Kind::WideText) == (sizeof(C) == 2);
    if (sameWidth) {
        // Text of the output's own width goes out in one piece.
        std::basic_string_view<C> t;
        if constexpr (sizeof(C) == 2)
            t = a.AsWide();
        else
            t = a.AsNarrow();
        t = t.substr(0, std::min(limit, t.size()));
        PutField(sink, s, t.size(), s.zero && !s.left, "", 0, [&] { sink.Put(t.data(), t.size()); });
        return;
    }
    length = EachTextUnit<C>(a, limit, [](C) {});
    PutField(sink, s, length, s.zero && !s.left, "", 0, [&] { EachTextUnit<C>(a, limit, [&](C c) { sink.Put(c); }); });
}

// Reads a '*' argument; false when it is missing or no integer.
bool TakeStar(TFormatArgs args, size_t& next, int& value) {
    if (next >= args.size())
        return false;
    const TFormatArg& a = args[next++];
    if (!IsInteger(a.kind()))
        return false;
    int64_t v;
    if (a.kind() == TFormatArg::Kind::Unsigned)
        v = a.AsUnsigned() > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(a.AsUnsigned());
    else
        v = a.AsSigned();
    value = static_cast<int>(std::clamp<int64_t>(v, -kMaxWidth, kMaxWidth));
    return true;
}

// Integer value of an argument for d i u x X o: sign and magnitude after the length modifier.
bool IntegerValue(const TSpec& s, const TFormatArg& a, bool& negative, uint64_t& magnitude) {
    using K = TFormatArg::Kind;
    const bool isSigned = s.conv == 'd' || s.conv == 'i';
    uint64_t bits;
    bool signedArg;
    unsigned size;
    switch (a.kind()) {
    case K::Signed:
        bits = a.AsUnsigned();
        signedArg = true;
        size = a.Size();
        break;
    case K::NarrowChar: // a char promotes as the signed char it is on the original platform
        bits = static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(a.AsUnsigned())));
        signedArg = true;
        size = 1;
        break;
    case K::Unsigned:
    case K::WideChar:
        bits = a.AsUnsigned();
        signedArg = false;
        size = a.Size();
        break;
    case K::Pointer:
        if (s.conv != 'x' && s.conv != 'X')
            return false;
        bits = reinterpret_cast<uintptr_t>(a.AsPointer());
        signedArg = false;
        size = 8;
        break;
    default:
        return false;
    }
    // "h", "hh" and "I32" cut the value to their width; the cut value takes the conversion's sign.
    int cut = s.length == TLength::Short ? 16 : s.length == TLength::Byte ? 8 : s.length == TLength::Int32 ? 32 : 0;
    if (cut) {
        bits &= (uint64_t(1) << cut) - 1;
        if (isSigned && (bits >> (cut - 1)) & 1)
            bits |= ~uint64_t(0) << cut;
        signedArg = isSigned;
    } else if (!isSigned && signedArg && static_cast<int64_t>(bits) < 0 && size <= 4) {
        bits &= 0xFFFFFFFFu; // two's complement in 32 bits, as the value was passed
    }
    if (isSigned && signedArg && static_cast<int64_t>(bits) < 0) {
        negative = true;
        magnitude = 0 - bits;
    } else {
        negative = false;
        magnitude = bits;
    }
    return true;
}

template <class C, class Sink>
void Run(Sink& sink, std::basic_string_view<C> f, TFormatArgs args) {
    size_t next = 0;
    size_t i = 0;
    while (i < f.size() && !sink.Full()) {
        size_t run = i;
        while (run < f.size() && f[run] != '%')
            ++run;
        if (run > i) {
            sink.Put(f.data() + i, run - i);
            i = run;
            continue;
        }
        const size_t start = i++;
        TSpec s;
        if (!ParseSpec(f, i, s)) {
            sink.Put(f.data() + start, f.size() - start); // the format ends inside the conversion
            break;
        }
        const std::basic_string_view<C> written = f.substr(start, i + 1 - start);
        ++i;
        if (s.conv == 0) {
            sink.Put(written.data(), written.size());
            continue;
        }
        if (s.conv == '%') {
            sink.Put('%');
            continue;
        }
        bool ok = true;
        if (s.widthStar) {
            int w = 0;
            ok = TakeStar(args, next, w) && ok;
            if (w < 0) {
                s.left = true;
                w = -w;
            }
            s.width = w;
        }
        if (s.precisionStar) {
            int p = -1;
            ok = TakeStar(args, next, p) && ok;
            s.precision = p < 0 ? -1 : p;
        }
        const TFormatArg* a = next < args.size() ? &args[next] : nullptr;
        ++next;
        if (ok && a) {
            const auto kind = a->kind();
            switch (s.conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o': {
                bool negative;
                uint64_t magnitude;
                ok = IntegerValue(s, *a, negative, magnitude);
                if (ok)
                    PutInteger(sink, s, negative, magnitude);
                break;
            }
            case 'p':
                if (kind == TFormatArg::Kind::Pointer)
                    PutInteger(sink, s, false, reinterpret_cast<uintptr_t>(a->AsPointer()));
                else if (IsText(kind))
                    PutInteger(sink, s, false,
                               kind == TFormatArg::Kind::NarrowText ? reinterpret_cast<uintptr_t>(a->AsNarrow().data())
                                                                    : reinterpret_cast<uintptr_t>(a->AsWide().data()));
                else if (kind == TFormatArg::Kind::Signed || kind == TFormatArg::Kind::Unsigned)
                    PutInteger(sink, s, false, a->AsUnsigned());
                else
                    ok = false;
                break;
            case 'c':
            case 'C': {
                if (!IsInteger(kind)) {
                    ok = false;
                    break;
                }
                // %c names a character of the format's width, %C one of the other; "h" and "l" force it.
                const bool narrow = s.shortMod ? true : s.longMod ? false : ((s.conv == 'c') == (sizeof(C) == 1));
                const C ch = ConvertChar<C>(*a, narrow);
                PutField(sink, s, 1, s.zero && !s.left, "", 0, [&] { sink.Put(ch); });
                break;
            }
            case 's':
            case 'S':
                if (IsText(kind))
                    PutText<C>(sink, s, *a);
                else
                    ok = false;
                break;
            default: // f F e E g G
                if (kind == TFormatArg::Kind::Float)
                    PutFloat(sink, s, a->AsFloat());
                else
                    ok = false;
                break;
            }
        }
        if (!ok || !a) {
            sink.Put('<');
            sink.Put('?');
            sink.Put(written.data(), written.size());
            sink.Put('?');
            sink.Put('>');
        }
    }
}

} // namespace

UnicodeString FormatArgs(std::u16string_view format, TFormatArgs args) {
    UnicodeString out;
    out.reserve(format.size() + 16 * args.size());
    TStringSink<char16_t> sink(out);
    Run<char16_t>(sink, format, args);
    return out;
}

AnsiString FormatArgs(std::string_view format, TFormatArgs args) {
    AnsiString out;
    out.reserve(format.size() + 16 * args.size());
    TStringSink<char> sink(out);
    Run<char>(sink, format, args);
    return out;
}

size_t FormatArgsTo(char16_t* buffer, size_t capacity, std::u16string_view format, TFormatArgs args) {
    if (!buffer || capacity == 0)
        return 0;
    TBufferSink sink(buffer, capacity - 1);
    Run<char16_t>(sink, format, args);
    buffer[sink.Length()] = 0;
    return sink.Length();
}

} // namespace Platform
