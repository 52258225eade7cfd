// UnicodeString and AnsiString helpers: conversions, 1-based search and slicing, trimming, numbers.
#include "Platform/UnicodeString.h"

#include "Platform/Encoding.h"

#include <limits>

namespace {

template <class Char>
bool IsTrimmed(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c) <= 32;
}

template <class Str, class View>
Str TrimImpl(View s, bool left, bool right) {
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && IsTrimmed(s[b]))
            ++b;
    if (right)
        while (e > b && IsTrimmed(s[e - 1]))
            --e;
    return Str(s.substr(b, e - b));
}

template <class Str>
Str SubStringImpl(const Str& s, int start, int count) {
    if (count <= 0)
        return Str();
    if (start < 1) {
        count += start - 1;
        start = 1;
    }
    if (count <= 0 || start > static_cast<int>(s.size()))
        return Str();
    return Str(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

// Parses the number forms of the platform into a 64-bit value. bits limits the hexadecimal width
// (a hexadecimal text fills the bits, so it may come out negative) and the decimal range.
bool ParseNumber(std::u16string_view s, int bits, int64_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && s[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= s.size())
        return false;
    uint64_t value = 0;
    if (hex) {
        const uint64_t limit = bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t(1) << bits) - 1;
        for (; i < s.size(); ++i) {
            const int d = Platform::HexDigitValue(s[i]);
            if (d < 0 || value > (limit >> 4))
                return false;
            value = (value << 4) | static_cast<uint64_t>(d);
        }
        int64_t v;
        if (bits == 32)
            v = static_cast<int32_t>(static_cast<uint32_t>(value));
        else
            v = static_cast<int64_t>(value);
        out = negative ? -v : v;
        return true;
    }
    const uint64_t maxMagnitude =
        (bits == 64 ? uint64_t(std::numeric_limits<int64_t>::max()) : uint64_t(std::numeric_limits<int32_t>::max())) +
        (negative ? 1 : 0);
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        const unsigned d = s[i] - u'0';
        if (value > (maxMagnitude - d) / 10)
            return false;
        value = value * 10 + d;
    }
    out = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
    return true;
}

} // namespace

UnicodeString UnicodeString::FromUtf8(std::string_view utf8) {
    UnicodeString out;
    size_t bad = 0;
    if (!Platform::Utf8ToUtf16(utf8, out, &bad))
        throw EConvertError("Invalid UTF-8 text at byte " + std::to_string(bad));
    return out;
}

UnicodeString UnicodeString::FromAnsi(std::string_view cp1252) {
    return UnicodeString(Platform::Cp1252ToUtf16(cp1252));
}

std::string UnicodeString::ToUtf8() const {
    return Platform::Utf16ToUtf8(*this);
}

AnsiString UnicodeString::ToAnsi() const {
    return AnsiString(Platform::Utf16ToCp1252(*this));
}

int UnicodeString::Pos(std::u16string_view sub) const noexcept {
    if (sub.empty())
        return 0;
    const size_t p = find(sub);
    return p == npos ? 0 : static_cast<int>(p) + 1;
}

UnicodeString UnicodeString::SubString(int start, int count) const {
    return SubStringImpl(*this, start, count);
}
UnicodeString UnicodeString::Trim() const {
    return TrimImpl<UnicodeString>(std::u16string_view(*this), true, true);
}
UnicodeString UnicodeString::TrimLeft() const {
    return TrimImpl<UnicodeString>(std::u16string_view(*this), true, false);
}
UnicodeString UnicodeString::TrimRight() const {
    return TrimImpl<UnicodeString>(std::u16string_view(*this), false, true);
}

UnicodeString UnicodeString::UpperCase() const {
    UnicodeString r(*this);
    Platform::ToUpperInPlace(r);
    return r;
}

UnicodeString UnicodeString::LowerCase() const {
    UnicodeString r(*this);
    Platform::ToLowerInPlace(r);
    return r;
}

AnsiString AnsiString::FromUnicode(std::u16string_view text) {
    return AnsiString(Platform::Utf16ToCp1252(text));
}
UnicodeString AnsiString::ToUnicode() const {
    return UnicodeString(Platform::Cp1252ToUtf16(*this));
}
std::string AnsiString::ToUtf8() const {
    return Platform::Utf16ToUtf8(Platform::Cp1252ToUtf16(*this));
}

int AnsiString::Pos(std::string_view sub) const noexcept {
    if (sub.empty())
        return 0;
    const size_t p = find(sub);
    return p == npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString AnsiString::SubString(int start, int count) const {
    return SubStringImpl(*this, start, count);
}
AnsiString AnsiString::Trim() const {
    return TrimImpl<AnsiString>(std::string_view(*this), true, true);
}

AnsiString AnsiString::UpperCase() const {
    // Through the wide table, so that the code page's letters above 0x7F follow the same rules; a
    // character whose partner lies outside the code page stays as it was.
    AnsiString r(*this);
    for (auto& c : r) {
        const int b =
            Platform::CharToCp1252(Platform::ToUpperChar(Platform::Cp1252ToChar(static_cast<unsigned char>(c))));
        if (b >= 0)
            c = static_cast<char>(b);
    }
    return r;
}

AnsiString AnsiString::LowerCase() const {
    AnsiString r(*this);
    for (auto& c : r) {
        const int b =
            Platform::CharToCp1252(Platform::ToLowerChar(Platform::Cp1252ToChar(static_cast<unsigned char>(c))));
        if (b >= 0)
            c = static_cast<char>(b);
    }
    return r;
}

UnicodeString Trim(std::u16string_view s) {
    return TrimImpl<UnicodeString>(s, true, true);
}
AnsiString Trim(std::string_view s) {
    return TrimImpl<AnsiString>(s, true, true);
}

bool TryStrToInt(std::u16string_view s, int& out) {
    int64_t v;
    if (!ParseNumber(s, 32, v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool TryStrToInt64(std::u16string_view s, int64_t& out) {
    return ParseNumber(s, 64, out);
}

int StrToIntDef(std::u16string_view s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

int StrToIntDef(std::string_view s, int def) {
    return StrToIntDef(Platform::Cp1252ToUtf16(s), def);
}

int64_t StrToInt64Def(std::u16string_view s, int64_t def) {
    int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

UnicodeString IntToStr(int64_t value) {
    const std::string s = std::to_string(value);
    return UnicodeString(s.begin(), s.end());
}

UnicodeString IntToHex(uint64_t value, int digits) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    UnicodeString r;
    do {
        r.insert(r.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value);
    while (r.Length() < digits)
        r.insert(r.begin(), u'0');
    return r;
}
