// The value texts and names that the XML and JSON block forms share: element names, numbers, doubles, UTF-8.
#include "VAQData/Filters/XML/TextForms.h"

#include "Platform/Encoding.h"
#include "Platform/Streams.h"
#include "VAQUtil/VAQTextCodes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace Bo_ns::TextForms {

std::string ReducedName(const char16_t* Name, TNameForm Form) {
    std::string Reduced;
    for (const char16_t* C = Name; C != nullptr && *C != 0; ++C)
        if ((*C >= u'A' && *C <= u'Z') || (*C >= u'a' && *C <= u'z') || (*C >= u'0' && *C <= u'9'))
            Reduced += static_cast<char>(*C);
    if (Form == TNameForm::XML && (Reduced.empty() || (Reduced[0] >= '0' && Reduced[0] <= '9')))
        Reduced.insert(Reduced.begin(), '_');
    return Reduced;
}

void AppendHex(std::string& Out, uint64_t Value, int Digits, bool Upper) {
    const char* HexDigits = Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    Out += "0x";
    for (int Shift = (Digits - 1) * 4; Shift >= 0; Shift -= 4)
        Out += HexDigits[(Value >> Shift) & 0xF];
}

TNumberRead ParseInteger(std::string_view Text, int Bits, bool Signed, uint64_t& Out) {
    const uint64_t Mask = Bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << Bits) - 1;
    size_t Skip = 0;
    if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X'))
        Skip = 2;
    else if (Text.size() > 1 && Text[0] == '$')
        Skip = 1;
    if (Skip != 0) {
        std::string_view Digits = Text.substr(Skip);
        uint64_t Value = 0;
        size_t Significant = 0;
        for (char C : Digits) {
            const int V = Platform::HexDigitValue(C);
            if (V < 0)
                return TNumberRead::Invalid;
            if (Significant != 0 || V != 0)
                ++Significant;
            if (Significant > 16)
                return TNumberRead::OutOfRange;
            Value = Value << 4 | static_cast<uint64_t>(V);
        }
        if (Digits.size() <= static_cast<size_t>(Bits / 4)) {
            Out = Value & Mask;
            return TNumberRead::Ok;
        }
        // A longer text: its number must fit the value (leading zeros).
        if ((Value & ~Mask) != 0)
            return TNumberRead::OutOfRange;
        Out = Value;
        return TNumberRead::Ok;
    }
    if (Text.empty())
        return TNumberRead::Invalid;
    const char* First = Text.data();
    const char* Last = First + Text.size();
    if (*First == '+')
        ++First;
    if (First == Last)
        return TNumberRead::Invalid;
    if (*First == '-') {
        int64_t Value = 0;
        const auto [End, Error] = std::from_chars(First, Last, Value);
        if (End != Last || (Error != std::errc() && Error != std::errc::result_out_of_range))
            return TNumberRead::Invalid;
        const int64_t Lowest = Bits >= 64 ? std::numeric_limits<int64_t>::min() : -(int64_t{1} << (Bits - 1));
        if (Error == std::errc::result_out_of_range || !Signed || Value < Lowest)
            return TNumberRead::OutOfRange;
        Out = static_cast<uint64_t>(Value) & Mask;
        return TNumberRead::Ok;
    }
    uint64_t Value = 0;
    const auto [End, Error] = std::from_chars(First, Last, Value);
    if (End != Last || (Error != std::errc() && Error != std::errc::result_out_of_range))
        return TNumberRead::Invalid;
    const uint64_t Highest = Signed ? Mask >> 1 : Mask;
    if (Error == std::errc::result_out_of_range || Value > Highest)
        return TNumberRead::OutOfRange;
    Out = Value;
    return TNumberRead::Ok;
}

std::string DoubleText(double Value) {
    if (std::isnan(Value))
        return "nan";
    if (std::isinf(Value))
        return Value < 0 ? "-inf" : "inf";
    char Buffer[64];
    const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return std::string(Buffer, Error == std::errc() ? End : Buffer);
}

bool ParseDouble(std::string_view Text, double& Value) {
    if (Text == "nan" || Text == "NaN") {
        Value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (Text == "inf" || Text == "Infinity") {
        Value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (Text == "-inf" || Text == "-Infinity") {
        Value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (Text.empty())
        return false;
    const char* First = Text.data();
    const char* Last = First + Text.size();
    if (*First == '+')
        ++First;
    double Read = 0;
    const auto [End, Error] = std::from_chars(First, Last, Read);
    if (End != Last || Error != std::errc() || First == Last)
        return false;
    Value = Read;
    return true;
}

bool Utf16ToUtf8Strict(std::u16string_view Text, std::string& Out) {
    Out.clear();
    Out.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        uint32_t C = Text[I];
        if (C < 0x80) {
            Out += static_cast<char>(C);
            continue;
        }
        if (C >= 0xD800 && C <= 0xDFFF) {
            if (C >= 0xDC00 || I + 1 >= Text.size() || Text[I + 1] < 0xDC00 || Text[I + 1] > 0xDFFF)
                return false;
            C = 0x10000 + ((C - 0xD800) << 10) + (Text[++I] - 0xDC00);
        }
        if (C < 0x800) {
            Out += static_cast<char>(0xC0 | (C >> 6));
        } else if (C < 0x10000) {
            Out += static_cast<char>(0xE0 | (C >> 12));
            Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        } else {
            Out += static_cast<char>(0xF0 | (C >> 18));
            Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
            Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        }
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
    return true;
}

bool Utf8ToUtf16Strict(std::string_view Text, UnicodeString& Out) {
    Out.clear();
    Out.reserve(Text.size());
    const auto* B = reinterpret_cast<const unsigned char*>(Text.data());
    const size_t N = Text.size();
    for (size_t I = 0; I < N;) {
        const unsigned char Lead = B[I];
        if (Lead < 0x80) {
            Out += static_cast<char16_t>(Lead);
            ++I;
            continue;
        }
        int More = 0;
        uint32_t C = 0, Lowest = 0;
        if (Lead >= 0xC2 && Lead <= 0xDF) {
            More = 1, C = Lead & 0x1F, Lowest = 0x80;
        } else if (Lead >= 0xE0 && Lead <= 0xEF) {
            More = 2, C = Lead & 0x0F, Lowest = 0x800;
        } else if (Lead >= 0xF0 && Lead <= 0xF4) {
            More = 3, C = Lead & 0x07, Lowest = 0x10000;
        } else {
            return false;
        }
        if (I + static_cast<size_t>(More) >= N)
            return false;
        for (int K = 1; K <= More; ++K) {
            const unsigned char Next = B[I + K];
            if ((Next & 0xC0) != 0x80)
                return false;
            C = C << 6 | (Next & 0x3F);
        }
        if (C < Lowest || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
            return false;
        if (C >= 0x10000) {
            C -= 0x10000;
            Out += static_cast<char16_t>(0xD800 + (C >> 10));
            Out += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
        } else {
            Out += static_cast<char16_t>(C);
        }
        I += static_cast<size_t>(More) + 1;
    }
    return true;
}

bool HasNonXmlChar(std::u16string_view Text) {
    for (size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (C == 0xFFFE || C == 0xFFFF || (C >= 0xDC00 && C <= 0xDFFF))
            return true;
        if (C >= 0xD800 && C <= 0xDBFF) {
            if (I + 1 >= Text.size() || Text[I + 1] < 0xDC00 || Text[I + 1] > 0xDFFF)
                return true;
            ++I;
        }
    }
    return false;
}

void ReplaceNonXmlChars(std::u16string& Text) {
    for (size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF)
            ++I;
        else if (C == 0xFFFE || C == 0xFFFF || (C >= 0xD800 && C <= 0xDFFF))
            Text[I] = 0xFFFD;
    }
}

bool IsHexBytesText(std::string_view Text) {
    if (Text.size() % 2 != 0)
        return false;
    for (char C : Text)
        if (Platform::HexDigitValue(C) < 0)
            return false;
    return true;
}

uint64_t LoadBits(const void* Value, int Bits) {
    switch (Bits) {
    case 8:
        return *static_cast<const uint8_t*>(Value);
    case 16:
        return *static_cast<const uint16_t*>(Value);
    case 32:
        return *static_cast<const uint32_t*>(Value);
    default:
        return *static_cast<const uint64_t*>(Value);
    }
}

void StoreBits(void* Value, int Bits, uint64_t Pattern) {
    switch (Bits) {
    case 8:
        *static_cast<uint8_t*>(Value) = static_cast<uint8_t>(Pattern);
        break;
    case 16:
        *static_cast<uint16_t*>(Value) = static_cast<uint16_t>(Pattern);
        break;
    case 32:
        *static_cast<uint32_t*>(Value) = static_cast<uint32_t>(Pattern);
        break;
    default:
        *static_cast<uint64_t*>(Value) = Pattern;
        break;
    }
}

bool ReadHexBytes(std::string_view Text, Platform::TStream* Stream) {
    if (!IsHexBytesText(Text))
        return false;
    if (Stream == nullptr)
        return true;
    std::vector<uint8_t> Bytes(Text.size() / 2);
    for (size_t I = 0; I < Bytes.size(); ++I)
        Bytes[I] =
            static_cast<uint8_t>(Platform::HexDigitValue(Text[2 * I]) << 4 | Platform::HexDigitValue(Text[2 * I + 1]));
    Stream->SetSize(0);
    Stream->SetPosition(0);
    if (!Bytes.empty())
        Stream->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream->SetPosition(0);
    return true;
}

UnicodeString StreamHexText(Platform::TStream* Stream) {
    UnicodeString Text;
    if (Stream != nullptr && Stream->Size() > 0) {
        const int64_t Position = Stream->Position();
        Stream->SetPosition(0);
        Vaqutil_ns::StreamToHexText(*Stream, Text, Stream->Size());
        Stream->SetPosition(Position);
    }
    return Text;
}

} // namespace Bo_ns::TextForms
