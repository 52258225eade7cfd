// CRC-32 of buffers and streams (the checksum of zlib) and the MD5 digest of 8-bit texts.
#include "VAQUtil/VAQChecksum.h"

#include "Platform/Streams.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <strings.h>

namespace Vaqutil_ns {

namespace {

// ---- CRC-32 ----

// Slicing-by-16: table k gives the CRC of a byte followed by k zero bytes, so sixteen input bytes
// fold into the CRC with sixteen independent look-ups.
constexpr int kSlices = 16;

struct TCrcTables {
    uint32_t t[kSlices][256];
};

constexpr TCrcTables MakeCrcTables() {
    TCrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        tables.t[0][i] = c;
    }
    for (int k = 1; k < kSlices; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t prev = tables.t[k - 1][i];
            tables.t[k][i] = (prev >> 8) ^ tables.t[0][prev & 0xFF];
        }
    }
    return tables;
}

constexpr TCrcTables kCrc = MakeCrcTables();

inline uint64_t LoadLittle64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// Folds sixteen bytes into the CRC register.
inline uint32_t Fold16(uint32_t crc, const uint8_t* p) {
    const auto& t = kCrc.t;
    const uint64_t a = LoadLittle64(p) ^ crc;
    const uint64_t b = LoadLittle64(p + 8);
    return t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][(a >> 24) & 0xFF] ^
           t[11][(a >> 32) & 0xFF] ^ t[10][(a >> 40) & 0xFF] ^ t[9][(a >> 48) & 0xFF] ^ t[8][a >> 56] ^ t[7][b & 0xFF] ^
           t[6][(b >> 8) & 0xFF] ^ t[5][(b >> 16) & 0xFF] ^ t[4][(b >> 24) & 0xFF] ^ t[3][(b >> 32) & 0xFF] ^
           t[2][(b >> 40) & 0xFF] ^ t[1][(b >> 48) & 0xFF] ^ t[0][b >> 56];
}

// Continues a CRC over more bytes in one run; crc is the running register (not complemented).
uint32_t Crc32Serial(uint32_t crc, const uint8_t* p, size_t length) {
    for (; length >= 16; p += 16, length -= 16)
        crc = Fold16(crc, p);
    while (length--)
        crc = (crc >> 8) ^ kCrc.t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

// Product of two polynomials modulo the CRC polynomial, in the reflected bit order (bit 31 is x^0).
uint32_t MultModP(uint32_t a, uint32_t b) {
    uint32_t product = 0;
    for (uint32_t m = 1u << 31; m != 0; m >>= 1) {
        if (a & m)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
    }
    return product;
}

// x^(8 * bytes) modulo the CRC polynomial: the operator that moves a CRC register past that many
// zero bytes.
uint32_t ShiftOperator(uint64_t bytes) {
    uint32_t power = 1u << 23;  // x^8
    uint32_t result = 1u << 31; // x^0
    for (; bytes != 0; bytes >>= 1) {
        if (bytes & 1)
            result = MultModP(power, result);
        power = MultModP(power, power);
    }
    return result;
}

// Long buffers run as four lanes of equal length side by side, so the table look-ups of the lanes
// overlap; the lane registers are then joined with the shift operator. A lane register started
// at 0 is the plain linear part of its bytes, so register(A B) = shift(register(A), |B|) ^ lane(B).
constexpr int kLanes = 4;
constexpr size_t kMinLaneBytes = 1024;

uint32_t Crc32Update(uint32_t crc, const uint8_t* p, size_t length) {
    if (length < kLanes * kMinLaneBytes)
        return Crc32Serial(crc, p, length);
    const size_t laneBytes = length / kLanes / 16 * 16;
    uint32_t lane[kLanes] = {crc};
    for (size_t offset = 0; offset < laneBytes; offset += 16) {
        for (int k = 0; k < kLanes; ++k)
            lane[k] = Fold16(lane[k], p + k * laneBytes + offset);
    }
    const uint32_t shift = ShiftOperator(laneBytes);
    crc = lane[0];
    for (int k = 1; k < kLanes; ++k)
        crc = MultModP(shift, crc) ^ lane[k];
    const size_t done = laneBytes * kLanes;
    return Crc32Serial(crc, p + done, length - done);
}

// ---- MD5 (RFC 1321) ----

struct TMD5Context {
    uint32_t state[4]; // A, B, C, D
    uint32_t count[2]; // number of hashed bits, low word first
    uint8_t buffer[64];
};

constexpr uint32_t kMD5Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kMD5Shifts[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

void MD5Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        const uint32_t rotated = std::rotl(a + f + kMD5Sines[i] + x[g], kMD5Shifts[i]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    explicit_bzero(x, sizeof x);
}

void MD5Init(TMD5Context& ctx) {
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xEFCDAB89;
    ctx.state[2] = 0x98BADCFE;
    ctx.state[3] = 0x10325476;
    ctx.count[0] = ctx.count[1] = 0;
}

void MD5Update(TMD5Context& ctx, const uint8_t* input, size_t length) {
    size_t index = (ctx.count[0] >> 3) & 0x3F;
    // The bit count is kept modulo 2^64, as the standard asks.
    const uint64_t bits =
        (static_cast<uint64_t>(ctx.count[1]) << 32 | ctx.count[0]) + (static_cast<uint64_t>(length) << 3);
    ctx.count[0] = static_cast<uint32_t>(bits);
    ctx.count[1] = static_cast<uint32_t>(bits >> 32);

    const size_t partLength = 64 - index;
    size_t i = 0;
    if (length >= partLength) {
        std::memcpy(ctx.buffer + index, input, partLength);
        MD5Transform(ctx.state, ctx.buffer);
        for (i = partLength; i + 63 < length; i += 64)
            MD5Transform(ctx.state, input + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(ctx.buffer + index, input + i, length - i);
}

void MD5Final(TMD5Context& ctx, uint8_t digest[16]) {
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<uint8_t>(ctx.count[0] >> (8 * i));
        bits[4 + i] = static_cast<uint8_t>(ctx.count[1] >> (8 * i));
    }
    static constexpr uint8_t kPadding[64] = {0x80};
    const size_t index = (ctx.count[0] >> 3) & 0x3F;
    const size_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(ctx, kPadding, padLength);
    MD5Update(ctx, bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k)
            digest[4 * i + k] = static_cast<uint8_t>(ctx.state[i] >> (8 * k));
    }
    explicit_bzero(&ctx, sizeof ctx);
}

} // namespace

uint32_t Crc32Buffer(const void* data, size_t length) {
    if (length == 0)
        return 0;
    return ~Crc32Update(0xFFFFFFFFu, static_cast<const uint8_t*>(data), length);
}

uint32_t Crc32Combine(uint32_t first, uint32_t second, uint64_t secondLength) {
    if (secondLength == 0)
        return first;
    return MultModP(ShiftOperator(secondLength), first) ^ second;
}

uint32_t Crc32Stream(Platform::TStream& stream, int64_t length) {
    if (length == 0)
        length = stream.Size() - stream.Position();
    if (length <= 0)
        return 0;
    uint8_t chunk[256];
    uint32_t crc = 0xFFFFFFFFu;
    while (length > 0) {
        const int64_t n = std::min<int64_t>(length, sizeof chunk);
        stream.ReadBuffer(chunk, n);
        crc = Crc32Update(crc, chunk, static_cast<size_t>(n));
        length -= n;
    }
    return ~crc;
}

void MD5Digest(std::string_view text, TMD5Digest& digest) {
    TMD5Context ctx;
    MD5Init(ctx);
    MD5Update(ctx, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    MD5Final(ctx, digest.data());
}

} // namespace Vaqutil_ns
