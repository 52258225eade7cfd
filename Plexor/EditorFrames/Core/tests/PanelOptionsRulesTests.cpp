// The rules of the options frame of a console module: the choice of panels, the encoder bus range (a missing or wild
// maximum stays within the 8-bit bus ids), the fader speed's positions, the module id, the controller values, the
// mute caption and the access view's part (763 taken as the decimal number).
#include "Plexor/EditorFrames/Core/PanelOptionsRules.h"

#include <gtest/gtest.h>

#include <string>

namespace panel_options_rules_tests {

using namespace Plexor_ns;
using Names = std::vector<UnicodeString>;

namespace {

TPanelChoice InMixer(int32_t Kind, Names Part) {
    TPanelChoice Choice;
    Choice.HasUnit = true;
    Choice.InMixer = true;
    Choice.CarrierKind = Kind;
    Choice.PartPanels = std::move(Part);
    Choice.ControlPanels = {u"X.OP_COMMON", u"X.OP_MODE", u"OP_NOMIXER"};
    Choice.FaderPanels = {u"X.OP_FADERSPEED", u"X.OP_COMMON"};
    return Choice;
}

} // namespace

TEST(PanelChoice, TheUnitItsMixerAndItsCarrierKindChooseThePanelsInThePartsOrder) {
    const Names Part = {u"x.op_FaderSpeed", u"x.op_common", u"x.op_mode", u"x.op_unknown"};
    struct TCase {
        const char* What;
        TPanelChoice Choice;
        Names Expected;
    } Cases[] = {
        {"no unit", TPanelChoice{}, {u"OP_NOPANEL"}},
        {"control kind 0", InMixer(0, Part), {u"x.op_common", u"x.op_mode"}},
        {"control kind 1", InMixer(1, Part), {u"x.op_common", u"x.op_mode"}},
        {"fader kind", InMixer(2, Part), {u"x.op_FaderSpeed", u"x.op_common"}},
        {"either kind", InMixer(3, Part), {u"x.op_FaderSpeed", u"x.op_common", u"x.op_mode"}},
        {"another kind", InMixer(4, Part), {u"OP_NOOPTIONS"}},
        {"no panel allowed", InMixer(0, {u"x.op_unknown"}), {u"OP_NOOPTIONS"}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ChooseOptionPanels(Case.Choice), Case.Expected) << Case.What;

    // Outside every mixer: the one notice, where the kind's list names it.
    TPanelChoice Outside = InMixer(0, Part);
    Outside.InMixer = false;
    EXPECT_EQ(ChooseOptionPanels(Outside), Names{u"OP_NOMIXER"});
    Outside.CarrierKind = 2;
    EXPECT_EQ(ChooseOptionPanels(Outside), Names{u"OP_NOOPTIONS"});

    // A wizard console keeps what the wizard allows too.
    TPanelChoice Wizard = InMixer(3, Part);
    Wizard.Wizard = true;
    Wizard.WizardPanels = {u"X.OP_MODE"};
    EXPECT_EQ(ChooseOptionPanels(Wizard), Names{u"x.op_mode"});
}

// Lists of 1,000 names and names of 64 KiB are chosen from as any other.
TEST(PanelChoice, LongListsAndLongNamesAreChosenFrom) {
    Names Many;
    for (int I = 0; I < 1000; ++I)
        Many.push_back(UnicodeString::FromUtf8("OP_" + std::to_string(I)));
    const UnicodeString Long(size_t{65536}, u'A');
    Many.push_back(Long);
    TPanelChoice Choice = InMixer(0, Many);
    Choice.ControlPanels = {u"op_999", Long};
    EXPECT_EQ(ChooseOptionPanels(Choice), (Names{u"OP_999", Long}));
}

TEST(EncoderBus, TheTopStaysWithinTheEightBitBusIds) {
    struct TCase {
        int32_t Max;
        int32_t Width;
        int32_t Top;
    } Cases[] = {
        {16, 3, 13}, {EncoderBusConstMissing, 1, 0}, // missing: item 0 only
        {-5, 1, 0},  {0x7FFFFFFE, 1, 255},           {16, 0, 16}, {16, 255, 0}, {1000, 255, 255},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(EncoderBusTop(Case.Max, Case.Width), Case.Top) << Case.Max << " " << Case.Width;
}

TEST(EncoderBus, BusZeroShowsNoRange) {
    EXPECT_EQ(EncoderBusRangeText(0, 3), u"");
    EXPECT_EQ(EncoderBusRangeText(2, 3), u"... (+2)");
    EXPECT_EQ(EncoderBusRangeText(2, 0), u"... (+0)");
}

TEST(PanelValues, SpeedsIdsValuesAndCaptions) {
    for (const auto& [Stored, Position] : {std::pair{0, 0}, {3, 1}, {7, 1}, {255, 1}})
        EXPECT_EQ(FaderSpeedPosition(Stored), Position) << Stored;
    EXPECT_EQ(FaderSpeedValue(1), 7);
    EXPECT_EQ(FaderSpeedValue(0), 0);

    EXPECT_EQ(ModuleIDText(7), u"007");
    EXPECT_EQ(ModuleIDText(1234), u"1234");

    const uint32_t Value = ControllerItemValue(12, 3);
    EXPECT_EQ(Value, (12u << 16) | 3u);
    EXPECT_EQ(ControllerItemUnit(Value), 12);
    EXPECT_EQ(ControllerItemPort(Value), 3);

    EXPECT_EQ(MuteConditionCaption(8807), u"Auto Mute");
    EXPECT_EQ(MuteConditionCaption(8607), u"Auto Mute");
    EXPECT_EQ(MuteConditionCaption(8808), u"Mute Condition");

    // The part 763 is the decimal number: 499 (what 0763 reads as in octal) keeps its access view.
    EXPECT_FALSE(OffersAccessView(763, 0));
    EXPECT_TRUE(OffersAccessView(499, 0));
    EXPECT_FALSE(OffersAccessView(8807, 1));
}

} // namespace panel_options_rules_tests
