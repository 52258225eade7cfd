// The rules of the channel assignment, monitoring and on-air switch pages, as tables.
#include "Plexor/WizardFrms/Core/WizardPageRules.h"

#include <gtest/gtest.h>

#include <set>

namespace wizardpagerulestests {

using namespace Wizardfrms_ns;

TEST(WizardPageRules, LayerTabsFollowTheSmallerConstantAndTheHeldLayers) {
    struct TCase {
        int32_t Device, Fader;
        uint32_t Held;
        int32_t Tabs;
    };
    for (const TCase& Case :
         {TCase{2, 2, 3, 3}, TCase{2, 4, 0, 2}, TCase{4, 2, 1, 2}, TCase{0, 0, 1, 1}, TCase{0, 0, 0, 0},
          TCase{255, 255, 0, 255}, TCase{-5, 3, 0, 0}, TCase{2, 2, UINT32_MAX, INT32_MAX}})
        EXPECT_EQ(LayerTabCount(Case.Device, Case.Fader, Case.Held), Case.Tabs)
            << Case.Device << " " << Case.Fader << " " << Case.Held;
    EXPECT_EQ(LayerTabCaption(0), u"Layer A");
    EXPECT_EQ(LayerTabCaption(2), u"Layer C");
    EXPECT_EQ(LayerTabCaption(25), u"Layer Z");
    EXPECT_EQ(LayerTabCaption(26), u"Layer ?");
    EXPECT_EQ(LayerTabCaption(-1), u"Layer ?");
    // The remembered tab stays while it is there; past the new count, or none, the first.
    EXPECT_EQ(KeptLayerTab(1, 3), 1);
    EXPECT_EQ(KeptLayerTab(2, 2), 0);
    EXPECT_EQ(KeptLayerTab(-1, 2), 0);
    EXPECT_EQ(KeptLayerTab(0, 0), 0);
}

TEST(WizardPageRules, EveryButtonPicksForItsOwnField) {
    const auto& Monitoring = MonitoringButtonLinks();
    ASSERT_EQ(Monitoring.size(), 31u);
    std::set<UnicodeString> Buttons, Links;
    for (const auto& [Button, Link] : Monitoring) {
        EXPECT_EQ(MonitoringLinkOfButton(Button), Link);
        EXPECT_EQ(TxSwitchLinkOfButton(Button), u"");
        Buttons.insert(Button);
        Links.insert(Link);
    }
    EXPECT_EQ(Buttons.size(), 31u);
    EXPECT_EQ(Links.size(), 31u);
    // A few pairs named outright, so that a shifted table is caught.
    EXPECT_EQ(MonitoringLinkOfButton(u"btn_MON1_SPK_MUTE_Cond"), u"SPK1_MUTE");
    EXPECT_EQ(MonitoringLinkOfButton(u"btn_MON2_HP_TB2_Src"), u"HP2_SOURCE2");
    EXPECT_EQ(MonitoringLinkOfButton(u"btn_TBSPK_TB1_Cond"), u"TBSPK_COND1");
    const auto& TxSwitch = TxSwitchButtonLinks();
    ASSERT_EQ(TxSwitch.size(), 8u);
    for (const auto& [Button, Link] : TxSwitch) {
        EXPECT_EQ(u"btn_" + Link, Button);
        EXPECT_EQ(TxSwitchLinkOfButton(Button), Link);
    }
    for (const char16_t* Other : {u"", u"btn_", u"btn_MON5_TB1_Src", u"SPK1_COND1", u"btn_mon1_spk_tb1_cond"}) {
        EXPECT_EQ(MonitoringLinkOfButton(Other), u"");
        EXPECT_EQ(TxSwitchLinkOfButton(Other), u"");
    }
}

TEST(WizardPageRules, ASourceAndItsConditionArePartners) {
    struct TCase {
        const char16_t* Source;
        const char16_t* Condition;
    };
    for (const TCase& Case : {TCase{u"HP1_SOURCE1", u"HP1_COND1"}, TCase{u"TBSPK_SOURCE2", u"TBSPK_COND2"},
                              TCase{u"MON4_SOURCE1", u"MON4_COND1"}}) {
        EXPECT_EQ(ConditionOfSource(Case.Source), Case.Condition);
        EXPECT_EQ(SourceOfCondition(Case.Condition), Case.Source);
    }
    // The speaker dims and mute and odd names have no partner.
    for (const char16_t* Alone : {u"SPK1_DIM", u"SPK1_MUTE", u"SPK2_DIM", u"_COND1", u"HP1_COND", u"HP1_COND12",
                                  u"SOURCE1", u"", u"HP1_TALK1_DIM1"}) {
        EXPECT_EQ(ConditionOfSource(Alone), u"") << UnicodeString(Alone).ToUtf8();
        EXPECT_EQ(SourceOfCondition(Alone), u"") << UnicodeString(Alone).ToUtf8();
    }
    EXPECT_TRUE(PartnerMissing(true, false));
    EXPECT_FALSE(PartnerMissing(true, true));
    EXPECT_FALSE(PartnerMissing(false, false));
    EXPECT_FALSE(PartnerMissing(false, true));
}

TEST(WizardPageRules, ACueSplitTextIsClampedOrZero) {
    struct TCase {
        const char16_t* Text;
        int32_t Value;
    };
    for (const TCase& Case : {TCase{u"-200", -101}, TCase{u"abc", 0}, TCase{u"5", 0}, TCase{u"-6", -6},
                              TCase{u"-101", -101}, TCase{u"0", 0}, TCase{u"", 0}, TCase{u"-", 0}, TCase{u"-6x", 0},
                              TCase{u"-99999999999999999999", -101}, TCase{u"99999999999999999999", 0}})
        EXPECT_EQ(CueSplitOfText(Case.Text), Case.Value) << UnicodeString(Case.Text).ToUtf8();
    EXPECT_EQ(ShownCueSplit(127), 0);
    EXPECT_EQ(ShownCueSplit(-128), -101);
    EXPECT_EQ(ShownCueSplit(-40), -40);
}

TEST(WizardPageRules, TheMainOptionsHeightIsTheConstantUnlessMissing) {
    EXPECT_EQ(MainOptionsHeight(120, 300), 120);
    EXPECT_EQ(MainOptionsHeight(NoConstValue, 300), 300);
    EXPECT_EQ(MainOptionsHeight(0, 300), 0);
    EXPECT_EQ(MainOptionsHeight(-5, 300), 0);
    EXPECT_EQ(MainOptionsHeight(100000, 300), 100000);
}

} // namespace wizardpagerulestests
