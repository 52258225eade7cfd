// The wizard's naming and binding rules: keys, the dims a condition resets, cue twins, the shape properties, the page
// list and the caption, with the odd names a page form may hold.
#include "Plexor/WizardFrms/Core/WizardRules.h"

#include <gtest/gtest.h>

namespace wizardrulestests {

using namespace Wizardfrms_ns;

TEST(WizardRules, KeysJoinThePrefixAndTheControlsName) {
    EXPECT_EQ(WizardKey(u"WIZARD_MON", u"HP1_SOURCE1"), u"WIZARD_MON_HP1_SOURCE1");
    // The base page's empty prefix still leads with the separator.
    EXPECT_EQ(WizardKey(u"", u"SPK1_DIM"), u"_SPK1_DIM");
    const UnicodeString Long(200, u'A');
    EXPECT_EQ(WizardKey(u"WIZARD_MON", Long), u"WIZARD_MON_" + Long);
}

TEST(WizardRules, AConditionResetsTheDimsOfItsTalkbackOnly) {
    struct TCase {
        const char16_t* Link;
        std::vector<UnicodeString> Dims;
    } Cases[] = {
        {u"HP1_COND2", {u"HP1_TALK2_DIM1", u"HP1_TALK2_DIM2"}},
        {u"SPK1_COND1", {u"SPK1_TALK1_DIM1", u"SPK1_TALK1_DIM2"}},
        {u"HP1_A_B0", {u"HP1_TALK0_DIM1", u"HP1_TALK0_DIM2"}},
        {u"SPK1_DIM", {}}, // ends in a letter
        {u"COND2", {}},    // no base name before a "_"
        {u"_", {}},
        {u"_2", {}},
        {u"x_", {}},
        {u"", {}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(DimResetNames(Case.Link), Case.Dims) << UnicodeString(Case.Link).ToUtf8();
    const UnicodeString Long = UnicodeString(u"HP1_") + UnicodeString(195, u'X') + u"7";
    EXPECT_EQ(DimResetNames(Long), (std::vector<UnicodeString>{u"HP1_TALK7_DIM1", u"HP1_TALK7_DIM2"}));
}

TEST(WizardRules, OnlyTheBoxesOfACuePairHaveATwin) {
    struct TCase {
        const char16_t* Box;
        const char16_t* Twin;
    } Cases[] = {
        {u"SPK1_CUETO", u"SPK1_CUESPLIT"},
        {u"SPK1_CUESPLIT", u"SPK1_CUETO"},
        {u"HP2_CUESPLIT", u"HP2_CUETO"},
        // A dim or mono box beside a pair unchecks nothing of it.
        {u"HP1_TALK2_DIM1", u""},
        {u"SPK1_MONO", u""},
        {u"CUETO", u""},
        {u"_", u""},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(CueTwinName(Case.Box), UnicodeString(Case.Twin)) << UnicodeString(Case.Box).ToUtf8();
}

TEST(WizardRules, TheFourShapePropertiesRedrawThePreview) {
    for (const char16_t* Name : {u"FaderCount", u"FaderFrameSplitMode", u"FaderFrameFlatMode", u"FaderType"})
        EXPECT_TRUE(ChangesConsoleShape(Name)) << UnicodeString(Name).ToUtf8();
    for (const char16_t* Name : {u"MultiIOModule_1_Type", u"DSPControllerType", u"faderCount", u""})
        EXPECT_FALSE(ChangesConsoleShape(Name)) << UnicodeString(Name).ToUtf8();
}

TEST(WizardRules, NinePagesInTheirOrderAndTheCaption) {
    std::vector<UnicodeString> Captions;
    for (const TWizardTab& Tab : WizardTabs())
        Captions.emplace_back(Tab.Caption);
    EXPECT_EQ(Captions, (std::vector<UnicodeString>{u"Hardware", u"System Settings", u"I/O Settings", u"Console",
                                                    u"Channel Assigment", u"Monitoring", u"Buses", u"On Air Switch",
                                                    u"Authorisation"}));
    EXPECT_EQ(UnicodeString(WizardTabs()[0].ClassName), u"TWizPXHardwareFrm");
    EXPECT_EQ(UnicodeString(WizardTabs()[5].ClassName), u"TWizPXMonitoringFrm");
    EXPECT_EQ(WizardCaption(u"NA2", u"Studio 1"), u"NA2 \"Studio 1\"");
    EXPECT_EQ(WizardCaption(u"", u""), u" \"\"");
}

} // namespace wizardrulestests
