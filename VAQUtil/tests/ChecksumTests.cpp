// Tests of the CRC-32 (against zlib), the MD5 digest and the byte-order reversal.
#include "Platform/Streams.h"
#include "VAQUtil/VAQByteOrder.h"
#include "VAQUtil/VAQChecksum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace checksumtests {

using namespace Vaqutil_ns;
using Platform::TMemoryStream;

namespace {

uint32_t ZlibCrc(const uint8_t* p, size_t n) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

void Fill(TMemoryStream& s, std::string_view bytes) {
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
}

std::string Hex(const TMD5Digest& d) {
    std::string out;
    char buf[3];
    for (const uint8_t b : d) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
    }
    return out;
}

} // namespace

TEST(Crc32, KnownValuesInBothForms) {
    const struct {
        std::string_view text;
        uint32_t crc;
    } cases[] = {
        {"", 0},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc32Buffer(c.text.data(), c.text.size()), c.crc) << c.text;
        TMemoryStream whole;
        Fill(whole, c.text);
        EXPECT_EQ(Crc32Stream(whole, 0), c.crc) << c.text; // 0: from position 0 to the end
        EXPECT_EQ(whole.Position(), whole.Size());
        TMemoryStream counted;
        Fill(counted, c.text);
        EXPECT_EQ(Crc32Stream(counted, static_cast<int64_t>(c.text.size())), c.crc) << c.text;
    }
    EXPECT_EQ(Crc32Buffer(nullptr, 0), 0u); // no data reads no byte
}

TEST(Crc32, AgreesWithZlibOnOddLengthsAndAlignments) {
    std::mt19937 random(7);
    std::vector<uint8_t> data((1 << 20) + 64);
    for (auto& b : data)
        b = static_cast<uint8_t>(random());
    // Around the sixteen-byte step, the 256-byte stream chunk and the switch to parallel lanes.
    const size_t lengths[] = {1,   2,    3,    7,    15,   16,    17,    31,    255,           256,
                              257, 4095, 4096, 4097, 4111, 16383, 16400, 65537, (1 << 20) + 13};
    for (const size_t length : lengths) {
        for (size_t offset = 0; offset < 8; offset += (length > 100000 ? 7 : 1)) {
            const uint8_t* p = data.data() + offset;
            const uint32_t expected = ZlibCrc(p, length);
            ASSERT_EQ(Crc32Buffer(p, length), expected) << "length " << length << " offset " << offset;

            TMemoryStream s;
            s.WriteBuffer(data.data(), static_cast<int64_t>(offset + length + 5));
            s.SetPosition(static_cast<int64_t>(offset));
            ASSERT_EQ(Crc32Stream(s, static_cast<int64_t>(length)), expected) << "length " << length;
            EXPECT_EQ(s.Position(), static_cast<int64_t>(offset + length));
        }
    }
}

TEST(Crc32, CombinedRunsEqualTheWholeRun) {
    std::mt19937 random(11);
    std::vector<uint8_t> data(70000);
    for (auto& b : data)
        b = static_cast<uint8_t>(random());
    const uint32_t whole = ZlibCrc(data.data(), data.size());
    for (const size_t split :
         {size_t(0), size_t(1), size_t(15), size_t(4096), size_t(65536), data.size() - 1, data.size()}) {
        const uint32_t first = Crc32Buffer(data.data(), split);
        const uint32_t second = Crc32Buffer(data.data() + split, data.size() - split);
        EXPECT_EQ(Crc32Combine(first, second, data.size() - split), whole) << "split " << split;
    }
}

TEST(Crc32, StreamFormLimits) {
    TMemoryStream s;
    Fill(s, "xx123456789");
    s.SetPosition(2);
    EXPECT_EQ(Crc32Stream(s, 0), 0xCBF43926u); // 0: from the position to the end
    EXPECT_EQ(Crc32Stream(s, 0), 0u);          // nothing left
    s.SetPosition(5);
    EXPECT_THROW(Crc32Stream(s, 10), Platform::EReadError); // fewer bytes than asked for
}

TEST(MD5, StandardDigests) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"}, // two blocks
        // Around the padding boundary (56 bytes) and the block size (64 bytes).
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
        // All bytes of an 8-bit text count, the zero byte and those above 127 too.
        {std::string("\xff\x80\0x", 4), "93774bf1d9c1e489de1acc315a08c648"},
    };
    for (const auto& c : cases) {
        TMD5Digest d{};
        MD5Digest(c.text, d);
        EXPECT_EQ(Hex(d), c.digest) << "length " << c.text.size();
    }
}

TEST(ByteOrder, ReverseBuffersAndValues) {
    uint8_t b[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    ReverseBytes(b, 0);
    ReverseBytes(b, 1);
    EXPECT_EQ(b[0], 0x11);
    ReverseBytes(b, 2);
    EXPECT_EQ(b[0], 0x22);
    EXPECT_EQ(b[1], 0x11);
    uint8_t four[4] = {0x11, 0x22, 0x33, 0x44};
    ReverseBytes(four, 4);
    EXPECT_EQ((std::vector<uint8_t>(four, four + 4)), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
    uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ReverseBytes(eight, 8);
    EXPECT_EQ((std::vector<uint8_t>(eight, eight + 8)), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    uint8_t odd[3] = {1, 2, 3};
    ReverseBytes(odd, 3);
    EXPECT_EQ((std::vector<uint8_t>(odd, odd + 3)), (std::vector<uint8_t>{3, 2, 1}));

    EXPECT_EQ(ReverseBytes<unsigned char>(0xAB), 0xAB);
    EXPECT_EQ(ReverseBytes<short>(0x1122), 0x2211);
    EXPECT_EQ(static_cast<uint16_t>(ReverseBytes<short>(static_cast<short>(0x80FF))), 0xFF80);
    EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
    EXPECT_EQ(SwapBytes64(0x1122334455667788ull), 0x8877665544332211ull);
    EXPECT_EQ(ReverseBytes<int64_t>(0x0102030405060708ll), 0x0807060504030201ll);
    static_assert(SwapBytes32(SwapBytes32(0xDEADBEEF)) == 0xDEADBEEF);
}

} // namespace checksumtests
