// The integer that the configurable edit control reads from the start of its text.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vaqconfig_ns {

// Leading blanks skipped, an optional sign, then decimal digits, or hexadecimal ones after "$" or "0x". Reading stops
// at the first character that does not fit, also at a digit that would take the value beyond 32 bits, and keeps what
// was read; 0 when nothing converts.
int32_t ReadLeadingInteger(std::u16string_view text);

} // namespace Vaqconfig_ns
