// What the two halves of the expression evaluator share: character sets, the number conversion, log codes and the inner
// entry points with their nesting depth.
#pragma once

#include "HWDB/Expr/StringParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Hwinfo_ns::StringParserDetail {

// Log codes: traces of name look-ups and writes, the trace of text look-ups, failures.
inline constexpr uint32_t LogValueTrace = 0x08000006;
inline constexpr uint32_t LogTextTrace = 0x2006;
inline constexpr uint32_t LogFailure = 0x2004;

// The character sets of the expression language, as bits of a class table over ASCII.
enum : uint8_t {
    ccName = 0x01,     // "$_.", digits, letters, "[]"
    ccOperator = 0x02, // "+-*/=^:,"
    ccWord = 0x04,     // letters, "_"
    ccFunction = 0x08, // "$_", letters
    ccNumber = 0x10,   // digits, "abcdefABCDEFXx-"
};

inline constexpr auto CharClasses = [] {
    struct TTable {
        uint8_t Bits[128] = {};
    } Table;
    for (char16_t C = u'0'; C <= u'9'; ++C)
        Table.Bits[C] |= ccName | ccNumber;
    for (char16_t C = u'A'; C <= u'Z'; ++C)
        Table.Bits[C] |= ccName | ccWord | ccFunction;
    for (char16_t C = u'a'; C <= u'z'; ++C)
        Table.Bits[C] |= ccName | ccWord | ccFunction;
    for (char16_t C : u"abcdefABCDEFXx-")
        if (C != 0)
            Table.Bits[C] |= ccNumber;
    for (char16_t C : u"+-*/=^:,")
        if (C != 0)
            Table.Bits[C] |= ccOperator;
    for (char16_t C : u"$_.[]")
        if (C != 0)
            Table.Bits[C] |= ccName;
    for (char16_t C : u"$_")
        if (C != 0)
            Table.Bits[C] |= ccFunction;
    Table.Bits[u'_'] |= ccWord;
    return Table;
}();

inline bool InClass(char16_t C, uint8_t Class) noexcept {
    return C < 128 && (CharClasses.Bits[C] & Class) != 0;
}
inline bool IsNameChar(char16_t C) noexcept {
    return InClass(C, ccName);
}
inline bool IsOperatorChar(char16_t C) noexcept {
    return InClass(C, ccOperator);
}
inline bool IsWordChar(char16_t C) noexcept {
    return InClass(C, ccWord);
}
inline bool IsFunctionChar(char16_t C) noexcept {
    return InClass(C, ccFunction);
}
inline bool IsNumberChar(char16_t C) noexcept {
    return InClass(C, ccNumber);
}

// The end (0-based, exclusive) of the run of characters of the class that starts at From.
inline size_t RunEnd(std::u16string_view Text, size_t From, uint8_t Class) noexcept {
    while (From < Text.size() && InClass(Text[From], Class))
        ++From;
    return From;
}

// The same for any set.
template <class Pred>
size_t RunEndIf(std::u16string_view Text, size_t From, Pred InSet) noexcept {
    while (From < Text.size() && InSet(Text[From]))
        ++From;
    return From;
}

// The first position at or after From that holds one of "^", "$" and "[", or npos.
size_t FindExpandable(std::u16string_view Text, size_t From) noexcept;

// The decimal text of the value, and its 32-bit pattern as "0x%08X", written into Buffer (at
// least 12 units); answer the length.
size_t DecimalDigits(int64_t Value, char16_t* Buffer) noexcept;
size_t HexDigits(uint32_t Value, char16_t* Buffer) noexcept;

// The number conversion of the language: leading blanks, an optional sign, then hexadecimal after
// "$", "x", "X", "0x" or "0X" (1 to 8 digits, a 32-bit pattern) or decimal within the signed 32-bit
// range. Anything else, also a trailing character, fails.
bool ConvertNumber(std::u16string_view Text, int32_t& Value) noexcept;

// The first Open at or after From and its matching Close (0-based). False when no balanced pair
// follows.
bool FindBracketPair(std::u16string_view Text, size_t From, char16_t Open, char16_t Close, size_t& OpenAt,
                     size_t& CloseAt) noexcept;

// The inner evaluation and expansion; Depth counts the nesting of brackets, functions and
// expansions (operator splits are not counted).
int32_t EvaluateAt(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags,
                   int Depth);
UnicodeString ExpandAt(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags,
                       int Depth);

// Whether the evaluation of the text splits it at an operator (a sign or an operator word such as
// "AND" or "mod"); false when the text is read as one value.
bool ChoosesOperator(std::u16string_view Text) noexcept;

// The value of a text "$Name" (a letter or '_', then letters, digits and '_') evaluated in the
// upper-case namespace after expansion, as Evaluate(ExpandVariables(Text)) answers it, for the
// common case: a record as the context, no property "Name" or "<namespace>.Name" within its reach,
// no object named like the namespace, and no function or operator word. False, with nothing done
// or logged, for any other case: the caller then takes the full way.
bool EvaluateDollarName(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, int32_t& Value);

// The run-time class name of the object, for log lines.
UnicodeString ClassNameOf(IVAQClass* Object);

} // namespace Hwinfo_ns::StringParserDetail
