// Text encodings of the platform layer: strict UTF-8, code page 1252, and invariant casing.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised for text that cannot be converted (malformed UTF-8 input).
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Platform {

// The two halves of a UTF-16 surrogate pair.
constexpr bool IsHighSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Strict UTF-8 to UTF-16: rejects overlong forms, surrogate code points, values above U+10FFFF and
// truncated sequences. Returns false and the byte offset of the first bad sequence.
bool Utf8ToUtf16(std::string_view in, std::u16string& out, size_t* errorOffset = nullptr);
// UTF-16 to UTF-8; an unpaired surrogate is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view in);

// Code page 1252, both ways. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same value, as the system's converter does.
std::u16string Cp1252ToUtf16(std::string_view in);
// Text from the system (paths, command lines, compiler and exception texts): UTF-8 as a rule; text that is
// not UTF-8 is read byte by byte as code page 1252.
std::u16string OutsideTextToUtf16(std::string_view in);
// Characters the code page lacks become the replacement byte ('?' as the system's default).
std::string Utf16ToCp1252(std::u16string_view in, char replacement = '?');
// The same two conversions into a string the caller keeps, reusing its storage.
void Cp1252ToUtf16(std::string_view in, std::u16string& out);
void Utf16ToCp1252(std::u16string_view in, std::string& out, char replacement = '?');
// The same into a byte buffer: converts until the text or the buffer ends and answers the bytes
// written (one for each character; a surrogate pair is one character).
size_t Utf16ToCp1252(std::u16string_view in, char* out, size_t capacity, char replacement = '?') noexcept;
char16_t Cp1252ToChar(unsigned char byte) noexcept;

// The value of a hexadecimal digit (either case), or -1 when the character is none.
constexpr int HexDigitValue(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
// The same for an 8-bit character (ASCII digits only).
constexpr int HexDigitValue(char c) noexcept {
    return HexDigitValue(static_cast<char16_t>(static_cast<unsigned char>(c)));
}
// The code page byte of a character, or -1 when the code page lacks it.
int CharToCp1252(char16_t ch) noexcept;

// Invariant casing by a fixed table: one code unit maps to one code unit, so a string never
// changes its length; characters without a simple counterpart stay as they are.
char16_t ToUpperChar(char16_t ch) noexcept;
char16_t ToLowerChar(char16_t ch) noexcept;
void ToUpperInPlace(std::u16string& s) noexcept;
void ToLowerInPlace(std::u16string& s) noexcept;
// Case-insensitive comparison of UTF-16 texts by the same table (<0, 0, >0).
int CompareTextInvariant(std::u16string_view a, std::u16string_view b) noexcept;
bool SameTextInvariant(std::u16string_view a, std::u16string_view b) noexcept;

} // namespace Platform
