// The typed lines of the protocol maintenance form: a block's id and data bytes read from a line of hexadecimal items,
// and the time-stamped protocol line the form lists for every block sent or received.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VaqNetForms_ns {

// The most data items a line may hold: the block's length byte counts to 255.
constexpr size_t MaxBlockDataItems = 255;

// One typed block: the id and its data bytes.
struct TProtocolBlockText {
    uint32_t ID = 0;
    std::vector<uint8_t> Data;
};

// Splits a line into items at commas and at blanks outside double quotes (a quoted item keeps its blanks, a doubled
// quote in it stands for one); a comma at the end gives an empty last item.
std::vector<UnicodeString> SplitBlockItems(const UnicodeString& Line);

// Reads a line as the block's id (1 to 8 hexadecimal digits) followed by at most 255 data bytes (1 or 2 digits each);
// every item may start with "0x" or "0X". False for an empty line, an empty or unreadable item or too many items,
// with that item (empty for an empty line) in BadItem; Block is then unchanged.
bool ParseBlockText(const UnicodeString& Line, TProtocolBlockText& Block, UnicodeString& BadItem);

// Directions and channels of the protocol lines.
enum TProtocolDirection : int { pdSent = 0, pdReceived = 1, pdError = 2, pdMessage = 3 };
enum TProtocolChannel : int { pcUnknown = 0, pcCOM = 1, pcTCP = 2, pcUDP = 3, pcUSB = 4 };

// The width of the name column.
constexpr size_t ProtocolNameWidth = 15;

// "<stamp> <direction> <channel> <name> <text>": the name without leading and trailing blanks, its control characters
// shown as ".", cut or padded to exactly 15 characters, so that the text starts at the same place in every line.
UnicodeString FormatProtocolLine(const UnicodeString& Stamp, const UnicodeString& Text, int Channel, int Direction,
                                 const UnicodeString& Name);

} // namespace VaqNetForms_ns
