// Fixed-width and indexed strings: record helpers, the parser of the indexed text form, and the instances.
#include "VAQData/Values/IndexedStrings.h"

#include "Platform/Encoding.h"

#include <cstring>

namespace Bo_ns {

namespace IndexedStrings_detail {

void PutWide(uint8_t* Out, const UnicodeString& Text, int N) {
    for (int I = 0; I < N; ++I) {
        const char16_t C = static_cast<size_t>(I) < Text.size() ? Text[I] : u'\0';
        Out[2 * I] = static_cast<uint8_t>(C & 0xFF);
        Out[2 * I + 1] = static_cast<uint8_t>(C >> 8);
    }
}

void PutAnsi(uint8_t* Out, AnsiString& Ansi, const UnicodeString& Text, int N) {
    // The 8-bit copy always has exactly N bytes: a surrogate pair becomes one "?" and the missing
    // byte is padding, so the record never depends on how the conversion counts.
    const size_t Units = Text.size() < static_cast<size_t>(N) ? Text.size() : static_cast<size_t>(N);
    Ansi = AnsiString(Platform::Utf16ToCp1252(std::u16string_view(Text).substr(0, Units)));
    Ansi.resize(static_cast<size_t>(N), '\0');
    std::memcpy(Out, Ansi.data(), static_cast<size_t>(N));
}

UnicodeString GetWide(const uint8_t* In, int N) {
    UnicodeString Text(static_cast<size_t>(N), u'\0');
    for (int I = 0; I < N; ++I)
        Text[I] = static_cast<char16_t>(In[2 * I] | (In[2 * I + 1] << 8));
    return Text;
}

void ParseIndexedText(const UnicodeString& Input, unsigned Bits, uint32_t& Index, UnicodeString& Text) {
    const size_t Space = Input.find(u' ');
    const std::u16string_view IndexText =
        Space == UnicodeString::npos ? std::u16string_view(Input) : std::u16string_view(Input).substr(0, Space);
    Text = Space == UnicodeString::npos ? UnicodeString() : UnicodeString(Input.substr(Space + 1));
    // The trailing hexadecimal digits, read from the last towards the first; digits beyond the
    // width fall out (the arithmetic wraps at 32 bits, so of longer texts the last eight count).
    uint32_t Value = 0;
    uint32_t Power = 1;
    for (size_t I = IndexText.size(); I > 0; --I) {
        const int Digit = Platform::HexDigitValue(IndexText[I - 1]);
        if (Digit < 0)
            break;
        Value += static_cast<uint32_t>(Digit) * Power;
        Power *= 16;
    }
    Index = Bits >= 32 ? Value : Value & ((1u << Bits) - 1);
}

} // namespace IndexedStrings_detail

template class TBString<16>;
template class TBString<32>;
template class TIBString<uint16_t, 16>;
template class TIBString<uint32_t, 16>;
template class TIBString<uint32_t, 32>;

} // namespace Bo_ns
