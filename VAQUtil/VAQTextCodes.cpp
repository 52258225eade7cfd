// Texts of IPv4 addresses and four-character codes, hexadecimal text of streams, character filters and bit search.
#include "VAQUtil/VAQTextCodes.h"

#include "Platform/Encoding.h"
#include "Platform/Streams.h"

#include <bit>
#include <cstring>
#include <vector>

namespace Vaqutil_ns {

namespace {

// The dotted text into buf (at least 16 units); returns its length.
template <class C>
size_t FormatIP4(uint32_t address, C* buf) {
    size_t n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned part = (address >> shift) & 0xFF;
        if (part >= 100)
            buf[n++] = static_cast<C>('0' + part / 100);
        if (part >= 10)
            buf[n++] = static_cast<C>('0' + part / 10 % 10);
        buf[n++] = static_cast<C>('0' + part % 10);
        if (shift)
            buf[n++] = static_cast<C>('.');
    }
    buf[n] = 0;
    return n;
}

bool IsScanSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsAlphaNumeric(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

UnicodeString IP4ToStr(uint32_t address) {
    char16_t buf[16];
    return UnicodeString(buf, FormatIP4(address, buf));
}

bool IP4ToStr(uint32_t address, UnicodeString& dest) {
    dest = IP4ToStr(address);
    return true;
}

template <>
const char* IP4ToStr<char>(uint32_t address) {
    thread_local char buf[16];
    FormatIP4(address, buf);
    return buf;
}

template <>
const char16_t* IP4ToStr<char16_t>(uint32_t address) {
    thread_local char16_t buf[16];
    FormatIP4(address, buf);
    return buf;
}

bool StrToIP4(std::u16string_view text, uint32_t& address) {
    // Each "%u" skips white space, takes an optional sign and at least one digit; the dots between
    // the numbers must follow at once.
    size_t i = 0;
    uint32_t result = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != u'.')
                return false;
            ++i;
        }
        while (i < text.size() && IsScanSpace(text[i]))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        const size_t first = i;
        uint32_t value = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            if (value < 256)
                value = value * 10 + (text[i] - u'0');
            ++i;
        }
        if (i == first)
            return false;
        // A negative number wraps to a large unsigned one; only "-0" stays below 256.
        if (value >= 256 || (negative && value != 0))
            return false;
        result = result << 8 | value;
    }
    address = result;
    return true;
}

bool StrToIP4(const char16_t* text, uint32_t& address) {
    return text != nullptr && StrToIP4(std::u16string_view(text), address);
}

uint32_t StrToFourCC(std::string_view text) {
    uint32_t code = 0;
    for (size_t i = 0; i < 4; ++i) {
        code <<= 8;
        if (i < text.size())
            code += static_cast<unsigned char>(text[i]);
    }
    return code;
}

AnsiString FourCCToStr(uint32_t code) {
    char text[4];
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(code >> (24 - 8 * i));
        text[i] = c == 0 ? ' ' : c;
    }
    return ::Trim(std::string_view(text, 4));
}

void StreamToHexText(Platform::TStream& stream, UnicodeString& text, int64_t length) {
    const int64_t size = stream.Size();
    if (length <= 0 || length >= size)
        length = size;
    UnicodeString hex;
    hex.reserve(static_cast<size_t>(length) * 2);
    for (int64_t i = 0; i < length; ++i) {
        uint8_t byte;
        stream.ReadBuffer(&byte, 1);
        hex.push_back(static_cast<char16_t>(kHexDigits[byte >> 4]));
        hex.push_back(static_cast<char16_t>(kHexDigits[byte & 0xF]));
    }
    text += hex;
}

void HexTextToStream(std::u16string_view text, Platform::TStream& stream) {
    std::u16string lower(text);
    Platform::ToLowerInPlace(lower);
    std::vector<uint8_t> bytes;
    bytes.reserve(lower.size() / 2);
    bool literal = false;
    int high = -1; // pending high half, or -1
    for (const char16_t c : lower) {
        if (c == u'\'') {
            literal = !literal;
            continue;
        }
        if (literal) {
            bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            continue;
        }
        if (c == u' ')
            continue;
        int value = 0;
        if (c >= u'a' && c <= u'f') {
            value = c - u'a' + 10;
        } else if (c >= u'0' && c <= u'9') {
            value = c - u'0';
        }
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

AnsiString KeepAlphaNumeric(std::string_view text) {
    AnsiString result;
    for (const char c : text) {
        if (IsAlphaNumeric(static_cast<unsigned char>(c)))
            result.push_back(c);
    }
    return result;
}

UnicodeString KeepAlphaNumeric(std::u16string_view text) {
    UnicodeString result;
    for (const char16_t c : text) {
        if (IsAlphaNumeric(c))
            result.push_back(c);
    }
    return result;
}

UnicodeString ReplaceCharsNotIn(std::u16string_view text, std::u16string_view allowed, char16_t replacement) {
    UnicodeString result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        if (allowed.find(c) != std::u16string_view::npos) {
            result.push_back(c);
        } else if (replacement != 0) {
            result.push_back(replacement);
        }
    }
    return result;
}

int LowestSetBitIndex(uint32_t flags) {
    return flags == 0 ? -1 : std::countr_zero(flags) + 1;
}

} // namespace Vaqutil_ns
