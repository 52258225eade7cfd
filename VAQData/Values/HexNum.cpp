// The number syntax and text form of the hexadecimal number values, and their instances.
#include "VAQData/Values/HexNum.h"

#include "Platform/Encoding.h"

namespace Bo_ns {

namespace {

// The shared reader: Bits is 32 or 64; the result holds the number's low Bits bits.
bool ParseNumber(std::u16string_view Text, unsigned Bits, uint64_t& Value) noexcept {
    size_t I = 0;
    const size_t N = Text.size();
    while (I < N && (Text[I] == u' ' || Text[I] == u'\t'))
        ++I;
    bool Negative = false;
    if (I < N && (Text[I] == u'+' || Text[I] == u'-')) {
        Negative = Text[I] == u'-';
        ++I;
    }
    bool Hex = false;
    if (I < N && (Text[I] == u'$' || Text[I] == u'x' || Text[I] == u'X')) {
        Hex = true;
        ++I;
    } else if (I + 1 < N && Text[I] == u'0' && (Text[I + 1] == u'x' || Text[I + 1] == u'X')) {
        Hex = true;
        I += 2;
    }
    if (I >= N)
        return false;

    uint64_t Magnitude = 0;
    if (Hex) {
        const uint64_t Max = Bits == 64 ? UINT64_MAX : ((uint64_t{1} << Bits) - 1);
        for (; I < N; ++I) {
            const int D = Platform::HexDigitValue(Text[I]);
            if (D < 0)
                return false;
            if (Magnitude > (Max >> 4))
                return false;
            Magnitude = (Magnitude << 4) | static_cast<uint64_t>(D);
        }
    } else {
        // Positive values up to 2^(Bits-1) - 1, negative ones down to -2^(Bits-1).
        const uint64_t Limit = (uint64_t{1} << (Bits - 1)) - (Negative ? 0 : 1);
        for (; I < N; ++I) {
            const char16_t C = Text[I];
            if (C < u'0' || C > u'9')
                return false;
            const uint64_t D = static_cast<uint64_t>(C - u'0');
            if (Magnitude > (Limit - D) / 10)
                return false;
            Magnitude = Magnitude * 10 + D;
        }
    }
    Value = Negative ? (0 - Magnitude) : Magnitude;
    return true;
}

} // namespace

bool ParseHexNumText(std::u16string_view Text, uint32_t& Value) noexcept {
    uint64_t Parsed = 0;
    if (!ParseNumber(Text, 32, Parsed))
        return false;
    Value = static_cast<uint32_t>(Parsed);
    return true;
}

bool ParseHexNumText64(std::u16string_view Text, uint64_t& Value) noexcept {
    uint64_t Parsed = 0;
    if (!ParseNumber(Text, 64, Parsed))
        return false;
    Value = Parsed;
    return true;
}

UnicodeString FormatHexNumText(uint64_t Value, int Digits) {
    static constexpr char16_t HexDigits[] = u"0123456789ABCDEF";
    if (Digits < 1)
        Digits = 1;
    if (Digits > 16)
        Digits = 16;
    UnicodeString Text(static_cast<size_t>(Digits) + 2, u'0');
    Text[1] = u'x';
    for (int I = Digits + 1; I >= 2; --I) {
        Text[static_cast<size_t>(I)] = HexDigits[Value & 0xF];
        Value >>= 4;
    }
    return Text;
}

template class THexNum<unsigned char>;
template class THexNum<unsigned short>;
template class THexNum<unsigned int>;
template class THexNum<int64_t>;

} // namespace Bo_ns
