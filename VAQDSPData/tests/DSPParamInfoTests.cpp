// Tests of the DSP plug-in catalogue: lookups, value texts, the bit-field coding and the upgrades of old values.
#include "VAQDSPData/DSPParamInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace dspparaminfotests {

using namespace Vaqdspinfo_ns;

const TDSPParamInfo& Param(uint32_t Type, const char16_t* Name) {
    const TDSPPluginInfo* Row = GetDSPPluginInfo(Type);
    EXPECT_NE(Row, nullptr) << Type;
    for (uint32_t I = 0; I < Row->ParamCount; ++I)
        if (std::u16string_view(Row->Params[I].Name) == Name)
            return Row->Params[I];
    ADD_FAILURE() << "no such parameter";
    return Row->Params[0];
}

TEST(DSPParamInfo, LooksUpTheFirstRowOfAType) {
    const TDSPPluginInfo* Delay = GetDSPPluginInfo(22);
    ASSERT_NE(Delay, nullptr);
    EXPECT_EQ(std::u16string_view(Delay->Name), u"Delay 1s");
    EXPECT_EQ(Delay->ParamCount, 2u);
    EXPECT_EQ(Delay->WordCount, 1u);
    EXPECT_EQ(Delay, &GetDSPPluginInfoRow(26)); // never the parameter-less row 29
    EXPECT_EQ(GetDSPPluginInfo(5), nullptr);
    const TDSPPluginInfo* Filter = GetDSPPluginInfo(40);
    ASSERT_NE(Filter, nullptr);
    EXPECT_EQ(std::u16string_view(Filter->Name), u"90° Filter");
    EXPECT_EQ(Filter->WordCount, 0u);
    EXPECT_EQ(std::u16string_view(GetDSPPluginInfoRow(DSPPluginInfoCount - 1).Name), u"Voice Scrambler");
    const auto Frequencies = GetDSPFrequencyTable();
    ASSERT_EQ(Frequencies.size(), 61u);
    EXPECT_EQ(Frequencies[33], 1000);
    EXPECT_EQ(Frequencies[41], 2350);
    EXPECT_EQ(Frequencies[46], 4000);
    EXPECT_EQ(Frequencies[60], 20000);
}

// Every parameter lies inside the words of its row, with a list or table big enough for its defaults.
TEST(DSPParamInfo, EveryParameterFitsItsRow) {
    for (uint32_t R = 0; R < DSPPluginInfoCount; ++R) {
        const TDSPPluginInfo& Row = GetDSPPluginInfoRow(R);
        for (uint32_t I = 0; I < Row.ParamCount; ++I) {
            const TDSPParamInfo& P = Row.Params[I];
            SCOPED_TRACE(std::to_string(Row.PluginType) + "/" + std::to_string(I));
            EXPECT_LT(static_cast<uint32_t>(P.Word), Row.WordCount);
            EXPECT_GE(P.Bits, 1);
            EXPECT_LE(P.Shift + P.Bits, 32);
            if (P.ValueTable != nullptr) {
                EXPECT_LT(static_cast<uint32_t>(P.Default), P.ValueCount);
            }
        }
    }
}

struct TTextCase {
    uint32_t Type;
    const char16_t* Name;
    int32_t Value;
    bool WithName;
    bool UseTable;
    const char16_t* Text;
};

TEST(DSPParamInfo, FormatsValueTexts) {
    const TTextCase Cases[] = {
        {10, u"Gain", 6, false, false, u"1.5 dB"},
        {14, u"Ratio", 25, false, false, u"2.5:1"},
        {61, u"Hold", 13, false, false, u" 260 ms"},
        {47, u"Threshold", -60, false, false, u"-37 LU"},
        {10, u"Frequency", 33, false, true, u"1000 Hz"},
        {10, u"Frequency", 33, false, false, u"33 Hz"},
        {10, u"Frequency", 61, false, true, u"61 Hz"}, // = Max: not looked up
        {10, u"Frequency", -1, false, true, u"-1 Hz"}, // before the table
        {10, u"Quality", 31, false, false, u"31 "},
        {10, u"Quality", 30, false, false, u"11.0"},
        {32, u"Balance", -10, false, false, u"L 10"},
        {32, u"Balance", 0, false, false, u"0"},
        {32, u"Balance", 10, false, false, u"10 R"},
        {32, u"Balance", 11, false, false, u"1 "},
        {32, u"Balance", -16, false, false, u"-26 "}, // list index -6: not read
        {9, u"Direction", 7, false, false, u"7 R"},
        {9, u"Direction", 8, false, false, u"1 "}, // list index 15: beyond the list
        {12, u"State", 5, false, false, u"ON"},
        {10, u"State", 0, true, false, u"State: OFF"},
        {61, u"Release", 16, false, false, u"8.5 dB/s"},
        {58, u"Surround", 30, false, false, u"-3.0 dB"},
    };
    for (const TTextCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Type) + " " + std::to_string(C.Value));
        EXPECT_EQ(FormatDSPParamValue(Param(C.Type, C.Name), C.Value, C.WithName, C.UseTable), C.Text);
    }
}

TEST(DSPParamInfo, CodesBitFields) {
    const TDSPParamInfo& Gain = Param(10, u"Gain");
    EXPECT_EQ(DSPParamMask(Gain), 0x0FF00000u);
    EXPECT_EQ(DSPParamEncode(Gain, -2) & DSPParamMask(Gain), 0x0FE00000u);
    EXPECT_EQ(DSPParamDecode(Gain, 0x0FE00000u), -2);
    EXPECT_EQ(DSPParamEncode(Gain, 100) & DSPParamMask(Gain), 60u << 20); // limited to Max
    const TDSPParamInfo& Bus = Param(3, u"Bus  1-32");
    EXPECT_EQ(DSPParamMask(Bus), 0xFFFFFFFFu);
    EXPECT_EQ(DSPParamEncode(Bus, 5), 5u); // raw bit field: no limits
    EXPECT_EQ(DSPParamDefaultBits(Bus), 0xFFFFFFFFu);
    const TDSPParamInfo& Frequency = Param(10, u"Frequency");
    EXPECT_EQ(DSPParamEncode(Frequency, 70), 20000u); // limited to 61, then the table's last entry
    EXPECT_EQ(DSPParamEncode(Frequency, 33), 1000u);
    EXPECT_EQ(DSPParamDefaultBits(Frequency), 1000u);
}

TEST(DSPParamInfo, UpgradesOldValues) {
    const std::pair<uint8_t, uint8_t> Quality[] = {{0, 28}, {1, 28}, {2, 18}, {30, 3}, {31, 3}, {200, 3}, {255, 3}};
    for (const auto& [Old, New] : Quality)
        EXPECT_EQ(UpgradeEQQuality(Old), New) << int{Old};
    EXPECT_EQ(UpgradeAuxGain(-61), -101);
    EXPECT_EQ(UpgradeAuxGain(-60), -60);
    EXPECT_EQ(UpgradeAuxGain(-101), -101);
}

} // namespace dspparaminfotests
