// The DSP plug-in catalogue's bit-field coding, value texts and upgrades of old parameter values.
#include "VAQDSPData/DSPParamInfo.h"

#include "Platform/Format.h"

#include <algorithm>
#include <cmath>

namespace Vaqdspinfo_ns {

namespace {

// The field width as a mask of its low bits, computed in 64 bits so that a 32-bit field works.
uint64_t LowBits(const TDSPParamInfo& Info) noexcept {
    if (Info.Bits <= 0)
        return 0;
    if (Info.Bits >= 64)
        return ~uint64_t{0};
    return (uint64_t{1} << Info.Bits) - 1;
}

bool ShiftInWord(const TDSPParamInfo& Info) noexcept {
    return Info.Shift >= 0 && Info.Shift < 32;
}

// The value-table entry at the index, the last entry for an index beyond the table.
int32_t TableEntry(const TDSPParamInfo& Info, int32_t Index) noexcept {
    if (Info.ValueCount == 0)
        return Index;
    if (Index < 0)
        return Info.ValueTable[0];
    return Info.ValueTable[std::min<uint32_t>(static_cast<uint32_t>(Index), Info.ValueCount - 1)];
}

} // namespace

uint32_t DSPParamMask(const TDSPParamInfo& Info) noexcept {
    if (!ShiftInWord(Info))
        return 0;
    return static_cast<uint32_t>(LowBits(Info) << Info.Shift);
}

int32_t DSPParamDecode(const TDSPParamInfo& Info, uint32_t Word) noexcept {
    if (!ShiftInWord(Info))
        return 0;
    const uint64_t Low = LowBits(Info);
    uint64_t Field = (uint64_t{Word} >> Info.Shift) & Low;
    if (Info.Min < 0 && Info.Bits > 0 && Info.Bits < 64 && ((Field >> (Info.Bits - 1)) & 1) != 0)
        Field |= ~Low; // sign-extended
    return static_cast<int32_t>(static_cast<uint32_t>(Field));
}

uint32_t DSPParamEncode(const TDSPParamInfo& Info, int32_t Value) noexcept {
    if (!ShiftInWord(Info))
        return 0;
    if (Info.Kind != 4)
        Value = std::clamp(Value, std::min(Info.Min, Info.Max), std::max(Info.Min, Info.Max));
    if (Info.ValueTable != nullptr)
        Value = TableEntry(Info, Value);
    uint64_t Stored = static_cast<uint32_t>(Value);
    if (Info.Min < 0 && Info.Bits > 0 && Info.Bits <= 32) {
        // Bits-bit two's complement: the 32-bit sign moves into the field's top bit.
        const uint64_t Top = uint64_t{1} << (Info.Bits - 1);
        Stored = (Stored & ~Top) | ((Stored >> 31) != 0 ? Top : 0);
    }
    return static_cast<uint32_t>(Stored << Info.Shift);
}

uint32_t DSPParamDefaultBits(const TDSPParamInfo& Info) noexcept {
    if (!ShiftInWord(Info))
        return 0;
    const int32_t Value = Info.ValueTable != nullptr ? TableEntry(Info, Info.Default) : Info.Default;
    return static_cast<uint32_t>(((uint64_t{static_cast<uint32_t>(Value)} & LowBits(Info)) << Info.Shift));
}

UnicodeString FormatDSPParamValue(const TDSPParamInfo& Info, int32_t Value, bool WithName, bool UseValueTable) {
    const char16_t* Unit = Info.Unit != nullptr ? Info.Unit : u"";
    const double Offset = Info.Offset;
    const double Scaled = static_cast<double>(Value) / static_cast<double>(Info.Divisor) - Offset;
    UnicodeString Text;
    if (Info.ValueTable != nullptr) {
        // Only an index inside the table and below Max is looked up.
        const bool Lookup =
            UseValueTable && Value >= 0 && Value < Info.Max && static_cast<uint32_t>(Value) < Info.ValueCount;
        Text = Platform::Format(u"%d %s", Lookup ? Info.ValueTable[Value] : Value, Unit);
    } else if (const int64_t Index = static_cast<int64_t>(std::trunc(Offset)) + Value;
               Info.TextList != nullptr && Value < Info.Max && Index >= 0 && Index < int64_t{Info.TextCount}) {
        Text = Info.TextList[Index];
    } else if (Info.Kind == 2) {
        Text = Value != 0 ? u"ON" : u"OFF";
    } else if (Info.Format != nullptr) {
        Text = Platform::Format(Info.Format, Scaled, Unit);
    } else if (Info.Divisor == 1.0f) {
        Text = Platform::Format(u"%d %s", static_cast<int64_t>(std::trunc(static_cast<double>(Value) - Offset)), Unit);
    } else {
        Text = Platform::Format(u"%3.1f %s", Scaled, Unit);
    }
    if (WithName)
        return Platform::Format(u"%s: %s", Info.Name != nullptr ? Info.Name : u"", Text);
    return Text;
}

uint8_t UpgradeEQQuality(uint8_t OldValue) noexcept {
    static constexpr uint8_t Quality[30] = {28, 18, 15, 13, 12, 11, 11, 11, 10, 10, 9, 8, 8, 7, 7,
                                            6,  6,  6,  5,  5,  5,  5,  4,  4,  4,  4, 4, 4, 3, 3};
    const int Index = std::clamp(int{OldValue} - 1, 0, 29);
    return Quality[Index];
}

int32_t UpgradeAuxGain(int32_t OldValue) noexcept {
    return OldValue == -61 ? -101 : OldValue;
}

} // namespace Vaqdspinfo_ns
