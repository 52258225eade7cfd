// What the two halves of the expression evaluator share: character sets, the number conversion, log codes and the inner entry points with their nesting depth.
#pragma once

#include "HWDB/StringParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Hwinfo_ns::StringParserDetail {

// Log codes: traces of name look-ups and writes, the trace of text look-ups, failures.
inline constexpr uint32_t LogValueTrace = 0x08000006;
inline constexpr uint32_t LogTextTrace = 0x2006;
inline constexpr uint32_t LogFailure = 0x2004;

// The character sets of the expression language.
bool IsNameChar(char16_t C) noexcept;      // "$_.", digits, letters, "[]"
bool IsOperatorChar(char16_t C) noexcept;  // "+-*/=^:,"
bool IsWordChar(char16_t C) noexcept;      // letters, "_"
bool IsFunctionChar(char16_t C) noexcept;  // "$_", letters
bool IsNumberChar(char16_t C) noexcept;    // digits, "abcdefABCDEFXx-"

// The end (0-based, exclusive) of the run of characters of the set that starts at From.
template <class Pred>
size_t RunEnd(std::u16string_view Text, size_t From, Pred InSet) noexcept {
    while (From < Text.size() && InSet(Text[From]))
        ++From;
    return From;
}

// The number conversion of the language: leading blanks, an optional sign, then hexadecimal after
// "$", "x", "X", "0x" or "0X" (1 to 8 digits, a 32-bit pattern) or decimal within the signed 32-bit
// range. Anything else, also a trailing character, fails.
bool ConvertNumber(std::u16string_view Text, int32_t& Value) noexcept;

// The first Open at or after From and its matching Close (0-based). False when no balanced pair
// follows.
bool FindBracketPair(std::u16string_view Text, size_t From, char16_t Open, char16_t Close, size_t& OpenAt,
                     size_t& CloseAt) noexcept;

// Leading '$' characters removed.
std::u16string_view StripDollars(std::u16string_view Name) noexcept;

// The inner evaluation and expansion; Depth counts the nesting of brackets, functions and
// expansions (operator splits are not counted).
int32_t EvaluateAt(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags,
                   int Depth);
UnicodeString ExpandAt(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags,
                       int Depth);

// The run-time class name of the object, for log lines.
UnicodeString ClassNameOf(IVAQClass* Object);

} // namespace Hwinfo_ns::StringParserDetail
