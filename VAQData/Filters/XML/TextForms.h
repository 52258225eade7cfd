// The value texts and names that the XML and JSON block forms share: element names, numbers, doubles, UTF-8.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {
class TStream;
}

namespace Bo_ns::TextForms {

// The deepest block nesting that the text forms read or write; a deeper tree is an error.
constexpr int32_t MaxBlockDepth = 1000;
// The largest document the text forms read.
constexpr int64_t MaxDocumentBytes = int64_t{1} << 30;

// Which form a name is reduced for: an XML element name may not begin with a digit and may not be
// empty, a JSON member name may.
enum class TNameForm { XML, JSON };

// The name reduced to ASCII letters and digits; in XML "_" when nothing is left and "_" in front
// when it begins with a digit, so that it is an element name; in JSON "" when nothing is left. The
// same on writing and on looking up.
std::string ReducedName(const char16_t* Name, TNameForm Form = TNameForm::XML);

// ReducedName without a heap allocation for names of up to 78 characters.
class TReducedName {
public:
    explicit TReducedName(const char16_t* Name, TNameForm Form = TNameForm::XML) {
        size_t Size = 0;
        bool Fits = true;
        for (const char16_t* C = Name; C != nullptr && *C != 0; ++C) {
            if (!((*C >= u'A' && *C <= u'Z') || (*C >= u'a' && *C <= u'z') || (*C >= u'0' && *C <= u'9')))
                continue;
            if (Size == 0 && *C <= u'9' && Form == TNameForm::XML)
                FShort[Size++] = '_';
            if (Size + 1 >= sizeof FShort) {
                Fits = false;
                break;
            }
            FShort[Size++] = static_cast<char>(*C);
        }
        if (!Fits) {
            FLong = ReducedName(Name, Form);
            FView = FLong;
        } else {
            if (Size == 0 && Form == TNameForm::XML)
                FShort[Size++] = '_';
            FView = std::string_view(FShort, Size);
        }
    }
    TReducedName(const TReducedName&) = delete;
    TReducedName& operator=(const TReducedName&) = delete;
    std::string_view View() const noexcept { return FView; }

private:
    char FShort[80];
    std::string FLong;
    std::string_view FView;
};

// Appends "0x" and Digits hexadecimal digits of Value.
void AppendHex(std::string& Out, uint64_t Value, int Digits, bool Upper);

enum class TNumberRead { Ok, Invalid, OutOfRange };
// An integer text of a value Bits wide: decimal with an optional sign, or hexadecimal after "0x",
// "0X" or "$" (either case of digit). A hexadecimal text of at most Bits / 4 digits is the bit
// pattern; a longer one and a decimal one must lie in the value's range (signed or unsigned).
// Bits holds the value's bit pattern (zero-extended) on success.
TNumberRead ParseInteger(std::string_view Text, int Bits, bool Signed, uint64_t& Bits64);

// The shortest text that reads back to the same bits, independent of the locale; "nan", "inf",
// "-inf" for the values that have no number text.
std::string DoubleText(double Value);
// Reads what DoubleText writes (and any decimal or exponent form); false for anything else.
bool ParseDouble(std::string_view Text, double& Value);

// UTF-16 to UTF-8; false at an unpaired surrogate (Out then holds what was converted).
bool Utf16ToUtf8Strict(std::u16string_view Text, std::string& Out);
// UTF-8 to UTF-16; false for bytes that are no well-formed UTF-8.
bool Utf8ToUtf16Strict(std::string_view Text, UnicodeString& Out);

// Whether the text holds a character that no text form carries back: an unpaired surrogate,
// U+FFFE or U+FFFF. With Replace, each becomes U+FFFD.
bool HasNonXmlChar(std::u16string_view Text);
void ReplaceNonXmlChars(std::u16string& Text);

// An integer value Bits (8, 16, 32 or 64) wide as its bit pattern, zero-extended; and back.
uint64_t LoadBits(const void* Value, int Bits);
void StoreBits(void* Value, int Bits, uint64_t Pattern);

// Whether every character is a hexadecimal digit and their count is even.
bool IsHexBytesText(std::string_view Text);
// A stream value's text: false (the stream unchanged) when it is no hexadecimal byte text; otherwise
// the stream (when given) holds exactly those bytes, positioned at 0.
bool ReadHexBytes(std::string_view Text, Platform::TStream* Stream);
// All bytes of a stream value (none for a null stream) as upper-case hexadecimal digits; the
// stream's position is kept.
UnicodeString StreamHexText(Platform::TStream* Stream);

} // namespace Bo_ns::TextForms
