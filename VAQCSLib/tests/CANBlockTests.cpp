// Tests of the CAN block text and status values, project codes and the server's status names.
#include "VAQCSLib/CANBlock.h"

#include <gtest/gtest.h>

namespace CANBlockTests {
using namespace Vaqcslib_ns;

VAQCANBlock Block(uint32_t ID, uint8_t Len, uint8_t Header, std::initializer_list<uint8_t> Data) {
    VAQCANBlock B;
    B.ID = ID;
    B.Len = Len;
    B.Header = Header;
    size_t i = 0;
    for (uint8_t Byte : Data)
        B.Data[i++] = Byte;
    return B;
}

TEST(CANBlockText, HeaderHexColumnAndCharacters) {
    const UnicodeString Blanks15(15, u' ');
    EXPECT_EQ(CANBlockToText(Block(0x99000000, 3, 1, {0x41, 0x0A, 0xFF})),
              u"0x99000000   3 H141 0A FF " + Blanks15 + u"{A.*}");
    EXPECT_EQ(CANBlockToText(Block(0x99000000, 3, 0, {0x41, 0x0A, 0xFF})),
              u"0x99000000   341 0A FF " + Blanks15 + u"{A.*}");
    EXPECT_EQ(CANBlockToText(Block(0x12345678, 3, 1, {0x41, 0x0A, 0xFF})),
              u"0x12345678   341 0A FF " + Blanks15 + u"{A.*}");
    EXPECT_EQ(CANBlockToText(Block(0x12345678, 0, 0, {})), u"0x12345678   0" + UnicodeString(24, u' ') + u"{}");
    // Twelve bytes: eight hex groups, twelve characters.
    const UnicodeString Twelve =
        CANBlockToText(Block(0x1, 12, 0, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}));
    EXPECT_EQ(Twelve, u"0x00000001  1261 62 63 64 65 66 67 68 {abcdefghijkl}");
}

TEST(CANBlockStatus, CodeLevelAndCommand) {
    const VAQCANBlock Status = Block(0xFE000002, 6, 0, {0x00, 0x02, 0x00, 0x00, 0x01, 0x2C});
    EXPECT_EQ(GetCANCode(Status), 300);
    EXPECT_EQ(GetCANLevel(Status), 2);
    const VAQCANBlock Alt = Block(0x9A000002, 6, 0, {0x00, 0x01, 0x00, 0x00, 0x00, 0x07});
    EXPECT_EQ(GetCANCode(Alt), 7);
    EXPECT_EQ(GetCANLevel(Alt), 1);
    const VAQCANBlock Command = Block(0x0F10ABCD, 2, 0, {0x01, 0x02});
    EXPECT_EQ(GetCANCode(Command), 258);
    EXPECT_EQ(GetCANLevel(Command), -1);
    EXPECT_EQ(GetCANCommand(Command), 0x0F100000u);
    const VAQCANBlock Other = Block(0x12345678, 2, 0, {0x01, 0x02});
    EXPECT_EQ(GetCANCode(Other), 0);
    EXPECT_EQ(GetCANLevel(Other), -2);
}

TEST(WireUtilities, ProjectCodesByteOrderAndStatusNames) {
    EXPECT_EQ(PIDToText(0x41430044), u"AC D");
    EXPECT_EQ(PIDToText(0x00414243), u"ABC");
    EXPECT_EQ(PIDToText(0), u"");
    EXPECT_EQ(ReverseBytes32(0x01020304), 0x04030201u);
    EXPECT_EQ(ReverseBytes16(0x0102), 0x0201u);
    EXPECT_EQ(UnicodeString(GetCSStatusName(0)), u"dssOK");
    EXPECT_EQ(UnicodeString(GetCSStatusName(13)), u"dssRecipientUnknown");
    EXPECT_EQ(UnicodeString(GetCSStatusName(25)), u"dssUDPSendFailed");
    EXPECT_EQ(GetCSStatusName(26), nullptr);
    EXPECT_EQ(GetCSStatusName(-1), nullptr);
}

} // namespace CANBlockTests
