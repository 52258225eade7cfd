// The state rows by wizard mode, the cut of a state text, the other colours' order, the up-downs' ranges and the
// digit keys of the system-settings page.
#include "Plexor/WizardFrms/Core/SysSettingsRules.h"

#include <gtest/gtest.h>

namespace syssettingsrulestests {

using namespace Wizardfrms_ns;

TEST(SysSettingsRules, TheWizardModeGivesTheStateRows) {
    const struct {
        uint8_t Mode;
        uint32_t Rows;
    } Cases[] = {{0, 0}, {1, 4}, {2, 4}, {3, 3}, {4, 0}, {255, 0}};
    for (const auto& Case : Cases) {
        EXPECT_EQ(StateRowCount(Case.Mode), Case.Rows) << int(Case.Mode);
        EXPECT_EQ(HasWizardViews(Case.Mode), Case.Rows != 0) << int(Case.Mode);
    }
    EXPECT_EQ(StateElementName(0), u"Status 1");
    EXPECT_EQ(StateElementName(3), u"Status 4");
}

// A text is cut to 16 units; a pair that the cut would split goes whole, as does a first half left alone at the end.
TEST(SysSettingsRules, AStateTextIsCutNeverInsideASurrogatePair) {
    const std::u16string Clef = u"\U0001D11E"; // two units
    const struct {
        std::u16string Text;
        std::u16string Kept;
    } Cases[] = {
        {u"", u""},
        {u"ON AIR", u"ON AIR"},
        {u"0123456789abcdef", u"0123456789abcdef"},
        {u"0123456789abcdefghij", u"0123456789abcdef"},
        {u"0123456789abcde" + Clef, u"0123456789abcde"},
        {u"0123456789abcd" + Clef + u"x", u"0123456789abcd" + Clef},
        {u"0123456789abcde" + Clef.substr(0, 1), u"0123456789abcde"},
        {Clef + Clef + Clef + Clef + Clef + Clef + Clef + Clef + Clef,
         Clef + Clef + Clef + Clef + Clef + Clef + Clef + Clef},
    };
    for (const auto& Case : Cases) {
        const UnicodeString Cut = CutStateText(Case.Text);
        EXPECT_EQ(std::u16string(Cut), Case.Kept) << Case.Text.size();
        EXPECT_LE(Cut.size(), StateTextMaxLength);
    }
}

TEST(SysSettingsRules, TheScaleColourColumnsAndTheRowWidth) {
    std::vector<uint32_t> Tags;
    for (const TScaleColourColumn& Column : ScaleColourColumns())
        Tags.push_back(Column.Tag);
    EXPECT_EQ(Tags, (std::vector<uint32_t>{1, 2, 4, 15, 5}));
    EXPECT_EQ(ScaleColourColumnOf(15), 3);
    EXPECT_EQ(ScaleColourColumnOf(3), -1);
    EXPECT_EQ(ScaleColoursWidth(6), 145);
}

// The preferred colours first, each group by id; the column colours left out.
TEST(SysSettingsRules, TheOtherColoursArePreferredFirstThenById) {
    auto Ids = [](const std::vector<TPaletteColour>& Colours) {
        std::vector<uint32_t> Result;
        for (size_t At : OtherColourOrder(Colours))
            Result.push_back(Colours[At].ID);
        return Result;
    };
    EXPECT_EQ(Ids({{3, false}, {1, true}, {9, true}, {7, false}}), (std::vector<uint32_t>{9, 3, 7}));
    EXPECT_EQ(Ids({}), (std::vector<uint32_t>{}));
    EXPECT_EQ(Ids({{1, false}, {2, false}, {4, true}, {15, false}, {5, false}}), (std::vector<uint32_t>{}));
    std::vector<TPaletteColour> Many;
    for (uint32_t ID = 255; ID > 0; --ID)
        Many.push_back({ID, ID % 2 == 0});
    const std::vector<uint32_t> Order = Ids(Many);
    ASSERT_EQ(Order.size(), 250u);
    EXPECT_EQ(Order.front(), 6u);
    EXPECT_EQ(Order.back(), 255u);
}

// A relation gives a range only with exactly two numbers.
TEST(SysSettingsRules, ARangeNeedsExactlyTwoNumbers) {
    using TTerms = std::vector<UnicodeString>;
    const struct {
        TTerms Terms;
        std::optional<TValueRange> Range;
    } Cases[] = {
        {TTerms{u"-20", u"0"}, TValueRange{-20, 0}}, {TTerms{u" 10", u"-10 "}, TValueRange{10, -10}},
        {TTerms{u"a", u"b"}, std::nullopt},          {TTerms{u"5"}, std::nullopt},
        {TTerms{u"1", u"2", u"3"}, std::nullopt},    {TTerms{}, std::nullopt},
        {TTerms{u"-", u"3"}, std::nullopt},          {TTerms{u"1", u"99999999999"}, std::nullopt},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(RangeOfTerms(Case.Terms), Case.Range) << Case.Terms.size();
}

TEST(SysSettingsRules, OnlyTheMainKeyboardsDigitsAreDigitKeys) {
    EXPECT_TRUE(IsMainDigitKey(0x30, false));
    EXPECT_TRUE(IsMainDigitKey(0x39, false));
    EXPECT_FALSE(IsMainDigitKey(0x35, true));
    EXPECT_FALSE(IsMainDigitKey(0x2D, false));
    EXPECT_FALSE(IsMainDigitKey(0x01000003, false)); // Backspace
    EXPECT_EQ(EditNumber(u"12"), 12);
    EXPECT_EQ(EditNumber(u"-3"), -3);
    EXPECT_EQ(EditNumber(u""), 0);
    EXPECT_EQ(EditNumber(u"1a"), 0);
}

} // namespace syssettingsrulestests
