// What the communication server hands over as byte arrays and strings: records of the older UDP protocol and the
// helpers that take them apart.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vaqcslib_ns {

// One datagram of the older protocol as the server delivers it: 177 bytes, all zero when made.
struct TUDPMsg {
    static constexpr size_t Size = 177;
    uint8_t Data[Size] = {};
};

// A list from the server: a 16-bit big-endian record size S at bytes 0-1, records from byte 4 on, each S bytes
// apart; min(S, 177) bytes of each whole record are copied, a partial record at the end is ignored. An array below
// 4 bytes or S = 0 gives an empty list and false (logged).
bool VariantToUDPMsgs(std::span<const uint8_t> Bytes, std::vector<TUDPMsg>& List);
// One record: zeroed, then the first min(size, 177) bytes.
bool VariantToUDPMsg(std::span<const uint8_t> Bytes, TUDPMsg& Record);
// A server string: without a buffer Length := the text's length and true; with one, m := min(Length - 1, text
// length) characters and a terminating zero (false when m < 0). No text (null) gives false.
bool GetVariantString(char16_t* Buffer, int32_t& Length, const UnicodeString* Text);
// Empties the text; false when there is none.
bool ClearVariantString(UnicodeString* Text);

} // namespace Vaqcslib_ns
