// UnicodeString (UTF-16 code units) and AnsiString (code page 1252 bytes), the platform's string types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class AnsiString;

// Text as UTF-16 code units. Positions in the helper operations are 1-based, as the platform's
// string functions count; the std::u16string interface underneath stays 0-based.
class UnicodeString : public std::u16string {
public:
    using std::u16string::u16string;
    UnicodeString() = default;
    UnicodeString(const std::u16string& s) : std::u16string(s) {}
    UnicodeString(std::u16string&& s) noexcept : std::u16string(std::move(s)) {}
    explicit UnicodeString(std::u16string_view s) : std::u16string(s) {}

    // Strict UTF-8 input: throws EConvertError on a malformed sequence.
    static UnicodeString FromUtf8(std::string_view utf8);
    // Code page 1252 input; every byte has a character.
    static UnicodeString FromAnsi(std::string_view cp1252);

    std::string ToUtf8() const;
    AnsiString ToAnsi() const;

    int Length() const noexcept { return static_cast<int>(size()); }
    bool IsEmpty() const noexcept { return empty(); }
    // 1-based position of the first occurrence of sub, 0 when absent (or sub is empty).
    int Pos(std::u16string_view sub) const noexcept;
    // Characters from the 1-based position start; out-of-range parts are clipped.
    UnicodeString SubString(int start, int count) const;
    UnicodeString Trim() const;
    UnicodeString TrimLeft() const;
    UnicodeString TrimRight() const;
    UnicodeString UpperCase() const;
    UnicodeString LowerCase() const;
};

// 8-bit text in code page 1252 (which also stands for the system ANSI code page).
class AnsiString : public std::string {
public:
    using std::string::string;
    AnsiString() = default;
    AnsiString(const std::string& s) : std::string(s) {}
    AnsiString(std::string&& s) noexcept : std::string(std::move(s)) {}
    explicit AnsiString(std::string_view s) : std::string(s) {}

    static AnsiString FromUnicode(std::u16string_view text);
    UnicodeString ToUnicode() const;
    std::string ToUtf8() const;

    int Length() const noexcept { return static_cast<int>(size()); }
    bool IsEmpty() const noexcept { return empty(); }
    int Pos(std::string_view sub) const noexcept;
    AnsiString SubString(int start, int count) const;
    AnsiString Trim() const;
    AnsiString UpperCase() const;
    AnsiString LowerCase() const;
};

// Short-hands for the common conversions at the edges.
inline UnicodeString U(std::string_view utf8) {
    return UnicodeString::FromUtf8(utf8);
}

// Trimming rule of the platform: leading and trailing characters up to and including the blank
// (code 32 and every control character below it) are removed.
UnicodeString Trim(std::u16string_view s);
AnsiString Trim(std::string_view s);

// Number parsing of the platform: optional sign, decimal digits, or hexadecimal after "$", "0x"
// or "0X". Leading and trailing blanks are not allowed. Hexadecimal values fill up to 32 (64)
// bits, so "$FFFFFFFF" is -1. Text that is no number gives the default.
int StrToIntDef(std::u16string_view s, int def);
int StrToIntDef(std::string_view s, int def);
int64_t StrToInt64Def(std::u16string_view s, int64_t def);
bool TryStrToInt(std::u16string_view s, int& out);
bool TryStrToInt64(std::u16string_view s, int64_t& out);

UnicodeString IntToStr(int64_t value);
// Upper-case hexadecimal digits, at least digits wide.
UnicodeString IntToHex(uint64_t value, int digits);
