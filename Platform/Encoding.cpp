// Strict UTF-8, code page 1252 and invariant casing, from fixed tables of our own.
#include "Platform/Encoding.h"

#include <array>

namespace Platform {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Upper-case counterpart by ranges of simple one-to-one mappings; 0 when there is none.
char16_t UpperOf(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return c - 0x20;
    if (c == 0x130 || c == 0x131)
        return 0; // dotted and dotless i have no invariant partner
    if (c < 0xE0)
        return 0;
    if (c <= 0xFE)
        return c == 0xF7 ? 0 : c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x137)
        return (c & 1) ? c - 1 : 0;
    if (c >= 0x139 && c <= 0x148)
        return (c & 1) ? 0 : c - 1;
    if (c >= 0x14A && c <= 0x177)
        return (c & 1) ? c - 1 : 0;
    if (c >= 0x179 && c <= 0x17E)
        return (c & 1) ? 0 : c - 1;
    if (c >= 0x3B1 && c <= 0x3C9)
        return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC)
        return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)
        return c - 0x25;
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return (c & 1) ? c - 1 : 0;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 0x20;
    return 0;
}

char16_t LowerOf(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c + 0x20;
    if (c == 0x130 || c == 0x131)
        return 0;
    if (c < 0xC0)
        return 0;
    if (c <= 0xDE)
        return c == 0xD7 ? 0 : c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x137)
        return (c & 1) ? 0 : c + 1;
    if (c >= 0x139 && c <= 0x148)
        return (c & 1) ? c + 1 : 0;
    if (c >= 0x14A && c <= 0x177)
        return (c & 1) ? 0 : c + 1;
    if (c >= 0x179 && c <= 0x17E)
        return (c & 1) ? c + 1 : 0;
    if (c >= 0x391 && c <= 0x3A9)
        return c == 0x3A2 ? 0 : c + 0x20;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return (c & 1) ? 0 : c + 1;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20;
    return 0;
}

} // namespace

bool Utf8ToUtf16(std::string_view in, std::u16string& out, size_t* errorOffset) {
    out.clear();
    out.reserve(in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t len;
        char32_t cp;
        char32_t min;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            if (errorOffset)
                *errorOffset = i;
            return false;
        }
        if (i + len > n) {
            if (errorOffset)
                *errorOffset = i;
            return false;
        }
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                if (errorOffset)
                    *errorOffset = i;
                return false;
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            if (errorOffset)
                *errorOffset = i;
            return false;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (IsHighSurrogate(c) && i + 1 < in.size() && IsLowSurrogate(in[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (in[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

char16_t Cp1252ToChar(unsigned char byte) noexcept {
    return (byte >= 0x80 && byte <= 0x9F) ? kCp1252High[byte - 0x80] : char16_t(byte);
}

int CharToCp1252(char16_t ch) noexcept {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == ch)
            return 0x80 + i;
    return -1;
}

void Cp1252ToUtf16(std::string_view in, std::u16string& out) {
    out.resize(in.size());
    const auto* from = reinterpret_cast<const unsigned char*>(in.data());
    char16_t* to = out.data();
    const size_t n = in.size();
    // Every byte widened as it is (the loop vectorises); only bytes 0x80 to 0x9F need the table,
    // and a second pass replaces them when there are any.
    unsigned high = 0;
    for (size_t i = 0; i < n; ++i) {
        to[i] = from[i];
        high |= (from[i] & 0xE0u) == 0x80u;
    }
    if (high != 0)
        for (size_t i = 0; i < n; ++i)
            if ((from[i] & 0xE0u) == 0x80u)
                to[i] = kCp1252High[from[i] - 0x80];
}

std::u16string OutsideTextToUtf16(std::string_view in) {
    std::u16string out;
    if (!Utf8ToUtf16(in, out))
        out = Cp1252ToUtf16(in);
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view in) {
    std::u16string out;
    Cp1252ToUtf16(in, out);
    return out;
}

size_t Utf16ToCp1252(std::u16string_view in, char* out, size_t capacity, char replacement) noexcept {
    const size_t n = in.size();
    // Plain ASCII, the common case, in two passes that vectorise: a look whether any unit is
    // above 0x7F, then the narrowing copy.
    const size_t fit = n < capacity ? n : capacity;
    char16_t above = 0;
    for (size_t k = 0; k < fit; ++k)
        above |= in[k];
    if (above < 0x80) {
        for (size_t k = 0; k < fit; ++k)
            out[k] = static_cast<char>(in[k]);
        return fit;
    }
    size_t written = 0;
    size_t i = 0;
    while (i < n && written < capacity) {
        const char16_t c = in[i++];
        if (c < 0x80) {
            out[written++] = static_cast<char>(c);
            continue;
        }
        const int b = CharToCp1252(c);
        if (b >= 0) {
            out[written++] = static_cast<char>(b);
        } else {
            out[written++] = replacement;
            // A surrogate pair is one character and gets one replacement.
            if (IsHighSurrogate(c) && i < n && IsLowSurrogate(in[i]))
                ++i;
        }
    }
    return written;
}

void Utf16ToCp1252(std::u16string_view in, std::string& out, char replacement) {
    // One byte for each unit at most; a surrogate pair gives one.
    out.resize(in.size());
    out.resize(Utf16ToCp1252(in, out.data(), out.size(), replacement));
}

std::string Utf16ToCp1252(std::u16string_view in, char replacement) {
    std::string out;
    Utf16ToCp1252(in, out, replacement);
    return out;
}

char16_t ToUpperChar(char16_t ch) noexcept {
    const char16_t u = UpperOf(ch);
    return u ? u : ch;
}

char16_t ToLowerChar(char16_t ch) noexcept {
    const char16_t l = LowerOf(ch);
    return l ? l : ch;
}

void ToUpperInPlace(std::u16string& s) noexcept {
    for (auto& c : s)
        c = ToUpperChar(c);
}

void ToLowerInPlace(std::u16string& s) noexcept {
    for (auto& c : s)
        c = ToLowerChar(c);
}

int CompareTextInvariant(std::u16string_view a, std::u16string_view b) noexcept {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = ToUpperChar(a[i]);
        const char16_t y = ToUpperChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameTextInvariant(std::u16string_view a, std::u16string_view b) noexcept {
    return a.size() == b.size() && CompareTextInvariant(a, b) == 0;
}

} // namespace Platform
