// The expression engine's six syntax messages: their ids and their registration with the log engine.
#pragma once

#include <cstdint>

namespace Vaqparser {

constexpr uint32_t VAQParserMsgUnhandled = 0xA1130001;
constexpr uint32_t VAQParserMsgNeverClosed = 0xA1130010;
constexpr uint32_t VAQParserMsgNeverOpened = 0xA1130011;
constexpr uint32_t VAQParserMsgInvalidName = 0xA1130020;
constexpr uint32_t VAQParserMsgOperandMissing = 0xA1130030;
constexpr uint32_t VAQParserMsgStringDelimiter = 0xA1130040;

// The message of a syntax-error code: -2, -3, -4, -5, -7; every other code the unhandled state.
uint32_t ParserMessageID(int32_t Code) noexcept;

// Enters the six rows in the log engine's message table. The class registration of the logic folder calls it at
// every start, since the engine forgets its table when it stops; the same texts again change nothing.
void RegisterParserMessages();

} // namespace Vaqparser
