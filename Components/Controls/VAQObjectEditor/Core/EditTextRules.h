// Text rules of the editors' fields without a toolkit: a text cut to a string's limits, the time texts of the time
// editor and the integer of the number field.
#pragma once

#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Vaq_ctrls {

// Drops whole characters (a surrogate pair together) from the end until the text has at most MaxChars UTF-16 units
// and its UTF-8 form at most MaxBytes bytes (a lone surrogate counts three). True when it was cut.
bool CutToLimits(UnicodeString& Text, int32_t MaxChars, int32_t MaxBytes);

// The time formats: 0 "%06d" (any unit), 1 "%d:%02u:%02u" (seconds), 2 "%02d:%02u:%02u.%04u" (milliseconds),
// 3 none (empty text, nothing read). Larger numbers are held at 3.
inline constexpr uint32_t TimeFormatCount = 4;
// The divisors of a format's fields, largest first; 0 ends them.
const std::array<int32_t, 5>& TimeDivisors(uint32_t Format);
// The text of a value that is not negative: fields filled from the largest unit down.
UnicodeString FormatTimeText(uint32_t Format, int64_t Value);
// Reads the text by the format as formatted input does: a field skips leading blanks, "%d" takes a sign, a width
// limits the characters of a field, ':' and '.' must match; reading stops at the first field or separator that
// does not match and at the format's end. Answers the number of fields read; a field's digits past 12 are held.
int32_t ParseTimeText(uint32_t Format, std::u16string_view Text, std::array<int64_t, 5>& Fields);
// The value a time text stores: the fields read times their divisors, times the sign, held at Max, then at Min
// (the lower bound wins). Nothing when no field was read.
std::optional<int32_t> TimeTextValue(uint32_t Format, std::u16string_view Text, int32_t Sign, int32_t Min, int32_t Max);

// The number field's marker of a text that is no number.
inline constexpr int64_t NoNumber = 0x7FFFFFFA;
// The text as a decimal integer (a sign allowed, blanks around it skipped); NoNumber when it is none or does not
// fit 64 bits.
int64_t NumberFieldValue(std::u16string_view Text);

} // namespace Vaq_ctrls
