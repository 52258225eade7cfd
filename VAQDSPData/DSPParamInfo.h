// The DSP plug-in catalogue: plug-in types with their parameter bit fields, the value texts and the upgrades of old
// values.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <span>

namespace Vaqdspinfo_ns {

// One parameter of a plug-in type: a bit field of one parameter word with its range, default and display.
struct TDSPParamInfo {
    const char16_t* Name;
    const char16_t* Unit;      // appended to numbers; may be empty
    const char16_t* Format;    // printf-style format of the scaled value (a double, then the unit), or null
    int32_t Kind;              // 0 internal, 1 number, 2 on/off switch, 3 choice from a text list, 4 raw bit field
    const int32_t* ValueTable; // index -> stored number, or null
    uint32_t ValueCount;
    const char16_t* const* TextList; // stored value (+ trunc(Offset)) -> text, or null
    uint32_t TextCount;
    int32_t Min; // a negative Min makes the field signed
    int32_t Max; // list and table lookups take only values below Max
    int32_t Step;
    float Offset;  // subtracted after scaling; its truncated value is added to a text-list index
    float Divisor; // the stored value is divided by it for display
    int32_t Default;
    int32_t Word;   // index of the parameter word that holds the field
    int32_t Shift;  // position of the field's lowest bit
    int32_t Bits;   // width of the field (1 to 32)
    bool Formatted; // false: the parameter's text is the plain decimal value
};

// One row of the plug-in type table.
struct TDSPPluginInfo {
    const char16_t* Name;
    uint32_t SecondID;
    uint32_t PluginType;
    uint32_t WordCount;
    const TDSPParamInfo* Params;
    uint32_t ParamCount;
    const char16_t* Extra;
    int32_t Flag;
};

// Rows of the plug-in type table.
inline constexpr uint32_t DSPPluginInfoCount = 39;

// The first row of the table whose plug-in type is the argument, or null.
const TDSPPluginInfo* GetDSPPluginInfo(uint32_t PluginType) noexcept;
// The row at a position of the table (row 0 for a position beyond it).
const TDSPPluginInfo& GetDSPPluginInfoRow(uint32_t Row) noexcept;
// The frequency table of the frequency parameters (61 entries, in Hz).
std::span<const int32_t> GetDSPFrequencyTable() noexcept;

// The field mask of a parameter in its word: ((1 << Bits) - 1) << Shift, 32 bits wide; 0 for a field
// outside the word.
uint32_t DSPParamMask(const TDSPParamInfo& Info) noexcept;
// The parameter's field read from a word, sign-extended when Min < 0.
int32_t DSPParamDecode(const TDSPParamInfo& Info, uint32_t Word) noexcept;
// The value as the field stores it, shifted into place (not masked): limited to Min .. Max unless the kind
// is 4, replaced by its value-table entry (an index beyond the table takes the last entry), in two's
// complement when Min < 0.
uint32_t DSPParamEncode(const TDSPParamInfo& Info, int32_t Value) noexcept;
// The parameter's default as its field holds it (the value-table entry of a table parameter), masked and
// shifted into place.
uint32_t DSPParamDefaultBits(const TDSPParamInfo& Info) noexcept;

// The display text of one parameter value; with WithName "<Name>: " comes first. UseValueTable shows a table
// parameter's value as its table entry.
UnicodeString FormatDSPParamValue(const TDSPParamInfo& Info, int32_t Value, bool WithName, bool UseValueTable);

// An EQ "Quality" value of older data as an index of the quality list.
uint8_t UpgradeEQQuality(uint8_t OldValue) noexcept;
// The old "off" value of the aux gain (-61) as the current one (-101); other values unchanged.
int32_t UpgradeAuxGain(int32_t OldValue) noexcept;

} // namespace Vaqdspinfo_ns
