// Lexical helpers for the text of a device script: where its trigger table stands, Lua string quoting and function
// names.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <string_view>

namespace Pxd_ns {

enum class TTriggerTableFind {
    NoMarker, // no assignment to "trigger" outside comments and strings
    NoTable,  // an assignment, but no "{" with its "}" right after the "="
    Found,
};

// Finds the first assignment "trigger =" (any case, at an identifier boundary, not a field, blanks
// around "=", not "==") outside comments and strings, and the table constructor after it: Begin is its
// "{", End the position after its "}". Braces in strings, long strings and comments do not count.
TTriggerTableFind FindTriggerTable(std::u16string_view Script, size_t& Begin, size_t& End);

// The text as a Lua string literal in double quotes: backslash, quote, line ends and NUL escaped, other
// control characters as \ddd; everything else as it is.
UnicodeString QuoteLuaString(std::u16string_view Text);

// Whether the text is a Lua name or names joined by dots ("OnKey", "keys.OnPress"), none of them a
// reserved word.
bool IsLuaFunctionName(std::u16string_view Text);

} // namespace Pxd_ns
