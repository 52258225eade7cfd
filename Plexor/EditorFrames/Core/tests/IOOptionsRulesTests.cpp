// The rules of the option frames of I/O signals and units: option-type codes and panel lists (the wizard's own panels
// only on its devices), mute-logic boxes, source and sample-rate panels, the Headroom250 ranges and the write that
// never passes the unit's maximum, level values kept to what a byte holds, the fader-channel box (a device beyond its
// limit has no room), the unit's panels, headroom option lists and the power line with wild figures.
#include "Plexor/EditorFrames/Core/IOOptionsRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace io_options_rules_tests {

using namespace Plexor_ns;
using Names = std::vector<UnicodeString>;

TEST(IOOptionsRules, OptionTypeCodes) {
    const struct {
        TIOSignalKind Kind;
        int32_t IOType;
        bool Direction;
        int32_t LogicType;
        int32_t Code;
    } Cases[] = {
        {TIOSignalKind::Channel, 49, false, 0, 49}, {TIOSignalKind::Logic, 0, false, 12, 8},
        {TIOSignalKind::Logic, 0, true, 12, 12},    {TIOSignalKind::Logic, 0, true, 0, 9},
        {TIOSignalKind::None, 49, true, 12, 0},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IOOptionTypeCode(C.Kind, C.IOType, C.Direction, C.LogicType), C.Code) << C.IOType << C.LogicType;
}

TEST(IOOptionsRules, PanelsKeepTheListsOrderAndTheWizardsOwnOnlyOnItsDevices) {
    const Names Listed{u"IOP_Info", u"IOP_WizardView", u"IOP_Label", u"iop_fadERchannel"};
    const Names Exclusive{u"IOP_FADERCHANNEL", u"IOP_WizardView"};
    EXPECT_EQ(IOOptionPanels(Listed, Exclusive, true), Listed);
    EXPECT_EQ(IOOptionPanels(Listed, Exclusive, false), (Names{u"IOP_Info", u"IOP_Label"}));
    EXPECT_EQ(IOOptionPanels({}, Exclusive, true), Names{u"IOP_NoOptions"});
    EXPECT_EQ(IOOptionPanels({u"IOP_WizardView"}, Exclusive, false), Names{u"IOP_NoOptions"});

    // A thousand names against ten thousand terms stay quick.
    Names Many, Terms;
    for (int I = 0; I < 1000; ++I)
        Many.push_back(UnicodeString(u"IOP_") + IntToStr(I));
    for (int I = 0; I < 10000; I += 2)
        Terms.push_back(UnicodeString(u"iop_") + IntToStr(I));
    EXPECT_EQ(IOOptionPanels(Many, Terms, false).size(), 500u);
}

TEST(IOOptionsRules, MuteLogicBoxes) {
    const auto Visible = [](const std::vector<TMuteLogicBox>& Boxes) {
        std::vector<bool> Out;
        for (const TMuteLogicBox& B : Boxes)
            Out.push_back(B.Visible);
        return Out;
    };
    // Three logics: three boxes; above five: five; none or a wild number: none or five.
    EXPECT_EQ(Visible(MuteLogicBoxes(3, std::nullopt, 0, true)), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(MuteLogicBoxes(7, std::nullopt, 0, true).size(), 5u);
    EXPECT_TRUE(MuteLogicBoxes(0, std::nullopt, 0, true).empty());
    EXPECT_EQ(MuteLogicBoxes(1000, std::nullopt, 0, true).size(), 5u);
    // The wizard's number hides the rest; the mask checks, editing enables.
    const auto Boxes = MuteLogicBoxes(5, 2, 0b10110, false);
    EXPECT_EQ(Visible(Boxes), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(Boxes[1].Enabled);
    EXPECT_EQ((std::vector<bool>{Boxes[0].Checked, Boxes[1].Checked, Boxes[2].Checked, Boxes[4].Checked}),
              (std::vector<bool>{false, true, true, true}));
    EXPECT_TRUE(MuteLogicBoxes(5, std::nullopt, 0, true)[4].Enabled);
    EXPECT_EQ(WizardMuteLogicsKey(2), u"$WizardType.WizMode2_MUTELOGICS_MAXNUMBER");
}

TEST(IOOptionsRules, SourceAndSampleRatePanels) {
    EXPECT_EQ(SourcePanel(false).Height, 30);
    EXPECT_EQ(SourcePanel(false).LeftCaption, u"Source");
    EXPECT_EQ(SourcePanel(true).Height, 60);
    EXPECT_EQ(SourcePanel(true).LeftCaption, u"Left Source");
    EXPECT_TRUE(SourcePanel(true).HasRight);

    const UnicodeString Many =
        u"NOTE: Sample Rate Converter is forced to 'off' because more than 256 channels are used.";
    const UnicodeString Port =
        u"NOTE: Sample Rate Converter is forced to 'off' because controller port does not support SRC";
    const struct {
        int32_t IOType;
        bool On, PortSrc;
        bool Enabled;
        UnicodeString Note;
        int32_t Height;
    } Cases[] = {
        {49, true, false, true, Many, 65}, {50, true, false, true, Many, 65},  {52, true, false, true, Port, 85},
        {53, true, true, true, u"", 30},   {53, false, true, true, u"", 30},   {52, false, false, false, u"", 30},
        {29, false, false, true, u"", 30}, {40, false, false, false, u"", 30}, {49, false, false, false, u"", 30},
    };
    for (const auto& C : Cases) {
        const TSDISrcPanel P = SDISrcPanel(C.IOType, C.On, C.PortSrc);
        EXPECT_EQ(P.Enabled, C.Enabled) << C.IOType << C.On;
        EXPECT_EQ(P.Note, C.Note) << C.IOType << C.On;
        EXPECT_EQ(P.Height, C.Height) << C.IOType << C.On;
    }
    EXPECT_EQ(SDIAudioGroupCaption(true), u"Embedder AudioGroup");
    EXPECT_EQ(SDIAudioGroupCaption(false), u"Deembedder Audiogroup");
}

TEST(IOOptionsRules, Headroom250RangesAndTheWriteNeverPassesTheMaximum) {
    const struct {
        uint32_t Part;
        bool HighBit;
        int32_t Level, MaxDbu;
        int32_t Min, Max;
        bool Level3;
    } Cases[] = {
        {1000, false, 18, 30, -24, 24, false}, // default: level + 6
        {8689, false, 9, 30, -15, 24, false},
        {8607, false, 9, 30, -15, 24, false},
        {8193, false, 9, 30, -15, 24, true},
        {2600, false, 0, 30, -6, 24, false},
        {2605, false, 0, 30, -6, 24, false},
        {1000, false, 28, 30, -24, 2, false},   // level + 6 above the maximum: maximum - level
        {1000, true, 28, 30, -30, 0, false},    // bit 15: -30..0
        {1000, false, -9, 24, -24, -3, false},  // a "MaxLevel" of -9 read with its sign
        {1000, false, 40, 24, -24, -16, false}, // the maximum below the level
        {1000, false, INT_MAX, INT_MIN, -24, INT_MIN, false},
    };
    for (const auto& C : Cases) {
        const THeadroom250Range R = Headroom250Range(C.Part, C.HighBit, C.Level, C.MaxDbu);
        EXPECT_EQ(R.Min, C.Min) << C.Part << " " << C.Level;
        EXPECT_EQ(R.Max, C.Max) << C.Part << " " << C.Level;
        EXPECT_EQ(R.UsesMaxLevel3, C.Level3) << C.Part;
        // Whatever the list offers, what is written stays within the unit's maximum level.
        for (int32_t V : LevelValues(R.Min, R.Max))
            EXPECT_LE(int64_t(Headroom250Write(V, C.Level, C.MaxDbu)) + C.Level, int64_t(C.MaxDbu)) << C.Part << V;
    }
    EXPECT_EQ(Headroom250Write(-3, 18, 30), -3);
    EXPECT_EQ(Headroom250Write(5, 28, 30), 2);
}

TEST(IOOptionsRules, LevelValuesStayWithinAByte) {
    EXPECT_EQ(LevelValues(-2, 1), (std::vector<int32_t>{-2, -1, 0, 1}));
    EXPECT_TRUE(LevelValues(1, 0).empty());
    const auto Wide = LevelValues(INT_MIN, INT_MAX);
    ASSERT_EQ(Wide.size(), 384u);
    EXPECT_EQ(Wide.front(), -128);
    EXPECT_EQ(Wide.back(), 255);
}

TEST(IOOptionsRules, FaderChannelBoxAndItsPanel) {
    EXPECT_EQ(FaderChannelCaption(true), u"Add to InputPool");
    EXPECT_EQ(FaderChannelCaption(false), u"Add to Mixer 1");
    const struct {
        bool Has;
        int64_t Room;
        bool Removable;
        bool Enabled;
    } Cases[] = {
        {false, 0, true, false}, {true, 0, true, true},    {false, 3, true, true},
        {true, 3, false, false}, {false, -2, true, false}, // beyond the limit: no room
    };
    for (const auto& C : Cases) {
        const TFaderChannelBox Box = FaderChannelBox(C.Has, C.Room, C.Removable);
        EXPECT_EQ(Box.Checked, C.Has);
        EXPECT_EQ(Box.Enabled, C.Enabled) << C.Has << " " << C.Room << " " << C.Removable;
    }
    EXPECT_EQ(FaderChannelHeights(0, 17).Editors, 0);
    EXPECT_EQ(FaderChannelHeights(0, 17).Panel, 27);
    EXPECT_EQ(FaderChannelHeights(100, 17).Editors, 115);
    EXPECT_EQ(FaderChannelHeights(100, 17).Panel, 132);
}

TEST(IOOptionsRules, UnitPanelsLevelsAndTexts) {
    EXPECT_EQ(UnitOptionPanels({}), (Names{u"UOP_Info", u"UOP_Name", u"UOP_Location"}));
    EXPECT_EQ(UnitOptionPanels({u"UOP_Mode", u"uop_info", u"UOP_Name"}),
              (Names{u"UOP_Info", u"UOP_Mode", u"UOP_Name"}));

    const TUnitLevelList Various = UnitLevelList(true, -9);
    EXPECT_EQ(Various.Values.front(), VariousLevel);
    EXPECT_EQ(Various.Values.size(), 32u);
    EXPECT_EQ(Various.Selected, 128);
    const TUnitLevelList Same = UnitLevelList(false, -9);
    EXPECT_EQ(Same.Values.front(), -30);
    EXPECT_EQ(Same.Values.back(), 0);
    EXPECT_EQ(Same.Selected, -9);

    EXPECT_TRUE(MicHeadroomValues(-1).empty());
    EXPECT_EQ(MicHeadroomValues(3), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(MicHeadroomValues(10000).size(), 128u);

    EXPECT_EQ(UnitModeText(u"8 Ch", true), u"8 Ch *");
    EXPECT_EQ(UnitModeText(u"8 Ch", false), u"8 Ch");
    EXPECT_EQ(UnitSubTypeText(u"MIO", u"Multi I/O"), u"MIO (Multi I/O)");
    EXPECT_EQ(UnitInfoLines(true, u"MIO", u"Multi I/O"),
              std::make_pair(UnicodeString(u"Type: MIO"), UnicodeString(u"Description: Multi I/O")));
    EXPECT_EQ(UnitInfoLines(false, u"MIO", u"x").first, u"No unit selected!");
    EXPECT_TRUE(UnitInfoLines(false, u"MIO", u"x").second.IsEmpty());
}

TEST(IOOptionsRules, UnitHeadroomLists) {
    EXPECT_FALSE(ParseUnitHeadroom({u"-10", u"10", u"LBL"}).has_value()) << "three entries leave the panel alone";
    const auto Range = ParseUnitHeadroom({u"-10", u"10", u"LBL", u"UNIT", u"PROP"});
    ASSERT_TRUE(Range);
    EXPECT_EQ(Range->Lowest, -10);
    EXPECT_EQ(Range->Highest, 10);
    EXPECT_EQ(Range->PropertyKey, u"PROP");
    EXPECT_EQ(Range->ValueListKind, 0);
    const auto Four = ParseUnitHeadroom({u"x", u"y", u"LBL", u"UNIT"});
    ASSERT_TRUE(Four);
    EXPECT_EQ(Four->Lowest, 0) << "a non-number reads 0";
    EXPECT_TRUE(Four->PropertyKey.IsEmpty());
    const struct {
        UnicodeString Kind;
        int32_t Read;
    } Kinds[] = {{u"1", 1}, {u"2", 2}, {u"0", 0}, {u"3", 0}, {u"two", 0}};
    for (const auto& K : Kinds) {
        const auto Spec = ParseUnitHeadroom({u"0", u"3", u"L", u"U", u"P", u"LIST", K.Kind});
        ASSERT_TRUE(Spec);
        EXPECT_EQ(Spec->ValueListKind, K.Read);
        EXPECT_EQ(Spec->ValueList, K.Read ? UnicodeString(u"LIST") : UnicodeString());
    }
}

TEST(IOOptionsRules, PowerLine) {
    const struct {
        std::optional<TPowerFigures> Figures;
        UnicodeString Text;
    } Cases[] = {
        {TPowerFigures{60000, 5000, 20000}, u"Power Consumption: 5W (PSU: 40W of 60W, 67% load)"},
        {TPowerFigures{-60000, -5000, -20000}, u"Power Consumption: 5W (PSU: 40W of 60W, 67% load)"},
        {TPowerFigures{0, 5000, 0}, u"Power Consumption: 5W (PSU: 0W of 0W, 0% load)"},
        {std::nullopt, u"Power Consumption: (unable to determine)"},
        {TPowerFigures{INT_MIN, INT_MIN, INT_MIN}, u"Power Consumption: 2147483W (PSU: 0W of 2147483W, 0% load)"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PowerInfoText(true, C.Figures), C.Text);
    EXPECT_EQ(PowerInfoText(false, TPowerFigures{1, 1, 1}), u"Power Consumption: (-)");
}

} // namespace io_options_rules_tests
