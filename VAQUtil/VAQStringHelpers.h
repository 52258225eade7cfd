// Small text helpers: code page 1252 conversion, character and token counting, token access, XML-safe escaping.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Vaqutil_ns {

// Converts source to code page 1252 into dest and returns dest. Characters the code page lacks
// become '?'.
AnsiString& StrToAnsi1252(AnsiString& dest, std::u16string_view source);

// Number of occurrences of ch in text.
int32_t CountChar(std::u16string_view text, char16_t ch);

// Number of tokens of text split at separator: 0 for the empty text, else the number of
// separators plus 1. When positions is given, the 1-based position of every separator is appended
// to it in ascending order (the sequence is not cleared first).
int32_t CountTokens(char16_t separator, std::u16string_view text, std::deque<uint32_t>* positions = nullptr);

// Token number index (0 = first) of text split at separator, trimmed of leading and trailing
// blanks and control characters. Returns false, leaving dest untouched, when there is no such
// token; an empty text has no tokens.
bool GetToken(char16_t separator, std::u16string_view text, uint32_t index, UnicodeString& dest);

// Returns text with every character that XML text must not carry replaced by "\u" and its code as
// four lower-case hexadecimal digits. Escaped are the control and white-space characters other
// than space, tab, carriage return and line feed; NUL; the non-characters U+FFFE and U+FFFF; and
// every surrogate code unit that is not part of a valid pair (a valid pair is copied as it is).
// Each escaped character except the form feed is reported on the debugger output.
std::u16string ReplaceInvalidXmlChar(const std::u16string& text);

} // namespace Vaqutil_ns
