// CRC-32 of buffers and streams (the checksum of zlib) and the MD5 digest of 8-bit texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Platform {
class TStream;
}

namespace Vaqutil_ns {

// CRC-32 of ISO-HDLC and zlib (reflected polynomial 0xEDB88320, start value 0xFFFFFFFF, result
// complemented) over length bytes. No bytes give 0.
uint32_t Crc32Buffer(const void* data, size_t length);

// The CRC of two runs of bytes one after the other, from the CRC of the first, the CRC of the
// second and the length of the second (as zlib's crc32_combine).
uint32_t Crc32Combine(uint32_t first, uint32_t second, uint64_t secondLength);

// The same CRC over length bytes read from the stream's position, which ends after them. A length
// of 0 means up to the end; nothing to read gives 0. A stream that holds fewer bytes than asked
// for throws the stream's read error.
uint32_t Crc32Stream(Platform::TStream& stream, int64_t length);

// The raw 16 bytes of an MD5 digest, in the order RFC 1321 gives them.
using TMD5Digest = std::array<uint8_t, 16>;

// MD5 (RFC 1321) of all bytes of the 8-bit text.
void MD5Digest(std::string_view text, TMD5Digest& digest);

} // namespace Vaqutil_ns
