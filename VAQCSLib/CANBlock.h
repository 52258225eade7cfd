// The CAN block record of the device protocol with its text and status values, and the wire helpers: byte order,
// four-character project codes, big-endian writers.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <cstring>

namespace Platform {
class TStream;
}

namespace Vaqcslib_ns {

#pragma pack(push, 1)
// One CAN block: n valid data bytes, the header byte, the id in host order, 256 data bytes.
struct TVAQCANBlock {
    uint8_t Len;
    uint8_t Header;
    uint32_t ID;
    uint8_t Data[256];
};
#pragma pack(pop)
static_assert(sizeof(TVAQCANBlock) == 262, "a CAN block is 262 bytes");

// A CAN block with all bytes zero; copied byte for byte.
struct VAQCANBlock : TVAQCANBlock {
    VAQCANBlock() noexcept : TVAQCANBlock{} {}
};

// "0x%08X %3d" (with " H%d" for the header byte of the ids 0x98000000, 0x99000000, 0x99000001), then the first
// eight data bytes as "%02X " in a column of 24 characters, then the n data bytes as characters in braces
// ("." below 0x20, "*" from 0x80).
UnicodeString CANBlockToText(const TVAQCANBlock& Block);
// The command part of the id (id & 0xFFFF0000).
uint32_t GetCANCommand(const TVAQCANBlock& Block);
// Code and level of a status block; 0 and -2 for a block that carries none.
int32_t GetCANCode(const TVAQCANBlock& Block);
int32_t GetCANLevel(const TVAQCANBlock& Block);

// Byte order reversed: big-endian wire values to host order and back.
uint32_t ReverseBytes32(uint32_t Value);
uint16_t ReverseBytes16(uint16_t Value);
// Big-endian reads of raw bytes (the caller has checked the length).
inline uint32_t ReadBE32(const uint8_t* Bytes) noexcept {
    return (uint32_t(Bytes[0]) << 24) | (uint32_t(Bytes[1]) << 16) | (uint32_t(Bytes[2]) << 8) | uint32_t(Bytes[3]);
}
inline uint16_t ReadBE16(const uint8_t* Bytes) noexcept {
    return uint16_t((Bytes[0] << 8) | Bytes[1]);
}
// A u32 of raw bytes in host order.
inline uint32_t ReadHost32(const uint8_t* Bytes) noexcept {
    uint32_t Value;
    std::memcpy(&Value, Bytes, 4);
    return Value;
}

// Appends the byte as two upper-case hex digits.
void AppendHexByte(UnicodeString& Text, uint8_t Byte);
// The byte as the texts of blocks and datagrams show it: "." below 0x20, "*" from 0x80, else the byte itself.
char16_t ShownChar(uint8_t Byte);

// The project id as a four-character code: zero bytes become blanks, then characters up to 0x20 are trimmed
// from both ends.
UnicodeString PIDToText(uint32_t Value);

// Writes the value most significant byte first / the one byte.
void WriteBE32(Platform::TStream& Stream, uint32_t Value);
void WriteBE8(Platform::TStream& Stream, uint8_t Value);

// Names of the communication server's status values 0 to 25; null for any other value.
inline constexpr int32_t CSStatusNameCount = 26;
const char16_t* GetCSStatusName(int32_t Value);

} // namespace Vaqcslib_ns
