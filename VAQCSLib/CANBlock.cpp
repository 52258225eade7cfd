// The CAN block's text and status values, the byte-order and big-endian helpers, project codes and the server's
// status names.
#include "VAQCSLib/CANBlock.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Vaqcslib_ns {

namespace {

constexpr const char16_t* CSStatusNames[CSStatusNameCount] = {
    u"dssOK",
    u"dssBufferOverrun",
    u"dssReserved",
    u"dssPortNotOpen",
    u"dssGeneralFailure",
    u"dssInActive",
    u"dssInitializationFailed",
    u"dssNoNewMessages",
    u"dssCOMInitializationFailed",
    u"dssReconnectionFailed",
    u"dssSendFailedTryReconnection",
    u"dssRecipientNotConnected",
    u"dssRecipientAlreadyConnected",
    u"dssRecipientUnknown",
    u"dssOpenTCPConnectionFailed",
    u"dssCreatePoolFailed",
    u"dssOpenSerialConnectionFailed",
    u"dssDeviceNotBroadcasted",
    u"dssTCPSendFailed",
    u"dssConvertFailure",
    u"dssInvalidCANBlock",
    u"dssNotSupported",
    u"dssInvalidCommand",
    u"dssReadVariantDataFailed",
    u"dssAnyExeptionOccurred",
    u"dssUDPSendFailed",
};

} // namespace

void AppendHexByte(UnicodeString& Text, uint8_t Byte) {
    static constexpr char16_t HexDigits[] = u"0123456789ABCDEF";
    Text.push_back(HexDigits[Byte >> 4]);
    Text.push_back(HexDigits[Byte & 0x0F]);
}

char16_t ShownChar(uint8_t Byte) {
    if (Byte < 0x20)
        return u'.';
    if (Byte >= 0x80)
        return u'*';
    return char16_t(Byte);
}

UnicodeString CANBlockToText(const TVAQCANBlock& Block) {
    const uint32_t ID = Block.ID;
    const bool ShowsHeader = Block.Header != 0 && (ID == 0x98000000u || ID == 0x99000000u || ID == 0x99000001u);
    UnicodeString Text = ShowsHeader ? Platform::Format(u"0x%08X %3d H%d", ID, int(Block.Len), int(Block.Header))
                                     : Platform::Format(u"0x%08X %3d", ID, int(Block.Len));
    const int Shown = std::min<int>(Block.Len, 8);
    Text.reserve(Text.size() + 24 + 2 + Block.Len);
    for (int i = 0; i < Shown; ++i) {
        AppendHexByte(Text, Block.Data[i]);
        Text.push_back(u' ');
    }
    Text.append(size_t(3 * (8 - Shown)), u' ');
    Text.push_back(u'{');
    for (int i = 0; i < Block.Len; ++i)
        Text.push_back(ShownChar(Block.Data[i]));
    Text.push_back(u'}');
    return Text;
}

uint32_t GetCANCommand(const TVAQCANBlock& Block) {
    return Block.ID & 0xFFFF0000u;
}

int32_t GetCANCode(const TVAQCANBlock& Block) {
    if (GetCANCommand(Block) == 0x0F100000u)
        return Block.Data[0] * 256 + Block.Data[1];
    if (Block.ID == 0xFE000002u || Block.ID == 0x9A000002u)
        return int32_t(ReadBE32(Block.Data + 2));
    return 0;
}

int32_t GetCANLevel(const TVAQCANBlock& Block) {
    if (GetCANCommand(Block) == 0x0F100000u)
        return -1;
    if (Block.ID == 0xFE000002u || Block.ID == 0x9A000002u)
        return Block.Data[0] * 256 + Block.Data[1];
    return -2;
}

uint32_t ReverseBytes32(uint32_t Value) {
    return __builtin_bswap32(Value);
}

uint16_t ReverseBytes16(uint16_t Value) {
    return __builtin_bswap16(Value);
}

UnicodeString PIDToText(uint32_t Value) {
    std::string Bytes;
    for (int Shift = 24; Shift >= 0; Shift -= 8) {
        const char Byte = char(Value >> Shift);
        Bytes.push_back(Byte == 0 ? ' ' : Byte);
    }
    size_t First = 0;
    size_t Last = Bytes.size();
    while (First < Last && uint8_t(Bytes[First]) <= 0x20)
        ++First;
    while (Last > First && uint8_t(Bytes[Last - 1]) <= 0x20)
        --Last;
    // The bytes are code page 1252 characters.
    return UnicodeString::FromAnsi(std::string_view(Bytes).substr(First, Last - First));
}

void WriteBE32(Platform::TStream& Stream, uint32_t Value) {
    const uint8_t Bytes[4] = {uint8_t(Value >> 24), uint8_t(Value >> 16), uint8_t(Value >> 8), uint8_t(Value)};
    Stream.WriteBuffer(Bytes, 4);
}

void WriteBE8(Platform::TStream& Stream, uint8_t Value) {
    Stream.WriteBuffer(&Value, 1);
}

const char16_t* GetCSStatusName(int32_t Value) {
    if (Value < 0 || Value >= CSStatusNameCount)
        return nullptr;
    return CSStatusNames[Value];
}

} // namespace Vaqcslib_ns
