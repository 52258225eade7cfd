// Tests of the PGM routing rule, limit override and automix-group controllers: their contexts, limits, actions and
// columns, and the automix plug-in parameters set and reset on the selected groups through the plug-in editor.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/CtrlAutoMixGroup.h"
#include "VAQPXLogic/Mixer/CtrlOverrides.h"
#include "VAQPXLogic/Mixer/CtrlPGMRules.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include <string>

namespace mixerlistcontrollertests {

using namespace ctrltest;

namespace {

class MixerListTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
    }
    // The names of the controller's actions in their order.
    static std::vector<std::u16string> ActionNames(TVAQEditControllerBase& Controller) {
        std::vector<std::u16string> Names;
        Platform::TActionList& List = Controller.GetActionList();
        for (size_t Index = 0; Index < List.Count(); ++Index)
            Names.push_back(List.At(Index)->Name);
        return Names;
    }
    IVirtualMixer* Mixer = nullptr;
};

} // namespace

// Only a mixer gives the rule list; the mixer's limit stops Add and Paste while Copy follows the selection.
TEST_F(MixerListTest, PGMRulesOfAMixerWithinItsLimit) {
    auto Rules = Make<TEditControllerPGMRules>(TEditControllerPGMRules::Kind);
    ASSERT_NE(Rules, nullptr);
    EXPECT_EQ(Rules->GetElementName(), u"PGM Routing Rule");
    EXPECT_EQ(ActionNames(*Rules),
              (std::vector<std::u16string>{u"ECA_ADD", u"ECA_DEL", u"ECA_CUT", u"ECA_COPY", u"ECA_PASTE"}));
    IBOBaseVector* Vector = Mixer->GetPGMRoutingRules();
    ASSERT_NE(Vector, nullptr);
    Vector->Clear();
    auto* List = dynamic_cast<IBlockObject*>(Vector);
    // The rule list offered directly is refused; its mixer is taken.
    Rules->SetContext(List);
    EXPECT_EQ(Rules->GetContext(), nullptr);
    Rules->SetContext(Mixer->AsMixerBlockObject());
    EXPECT_EQ(Rules->GetContext(), List);
    // A limit of 0: nothing can be added; the limit is read at the next context.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_PGM_ROUTINGRULES", 0);
    EXPECT_NE(Rules->GetLimit(), 0u);
    Rules->SetContext(nullptr);
    Rules->SetContext(Mixer->AsMixerBlockObject());
    EXPECT_EQ(Rules->GetLimit(), 0u);
    EXPECT_FALSE(Rules->IsActionEnabled(EC_ns::ecaAdd));

    SetDeviceLimit(*Console, u"RESOURCE.MAX_PGM_ROUTINGRULES", 4);
    Rules->SetContext(nullptr);
    Rules->SetContext(Mixer->AsMixerBlockObject());
    ASSERT_EQ(Rules->GetLimit(), 4u);
    Fill(*Vector, 3, u"Rule");
    Rules->UpdateObjectsList();
    EXPECT_TRUE(ActionEnabled(*Rules, EC_ns::ecaAdd));
    RunAction(*Rules, EC_ns::ecaAdd);
    ASSERT_EQ(Vector->Size(), 4u);
    EXPECT_EQ(Rules->GetCellText(Rules->GetObjectAt(1), 0), u"2");
    EXPECT_EQ(Rules->GetCellText(Rules->GetObjectAt(1), 1), u"Rule 2");
    EXPECT_FALSE(ActionEnabled(*Rules, EC_ns::ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Rules, EC_ns::ecaCopy));
    SelectRows(*Rules, {0});
    EXPECT_TRUE(ActionEnabled(*Rules, EC_ns::ecaCopy));
    RunAction(*Rules, EC_ns::ecaCopy);
    EXPECT_FALSE(ActionEnabled(*Rules, EC_ns::ecaPaste));
    SelectRows(*Rules, {3});
    RunAction(*Rules, EC_ns::ecaDelete);
    ASSERT_EQ(Vector->Size(), 3u);
    EXPECT_TRUE(ActionEnabled(*Rules, EC_ns::ecaAdd));
    EXPECT_TRUE(ActionEnabled(*Rules, EC_ns::ecaPaste));
    // Rules cut from this list do not go back into it.
    SelectRows(*Rules, {0});
    RunAction(*Rules, EC_ns::ecaCut);
    EXPECT_FALSE(Rules->IsActionEnabled(EC_ns::ecaPaste));
}

// The overrides of a device: at most 100, no cut, copy or paste, the base value "(unknown)" for a constant the device
// lacks.
TEST_F(MixerListTest, OverridesOfADeviceUpToAHundred) {
    auto Overrides = Make<TEditControllerOverrides>(TEditControllerOverrides::Kind);
    ASSERT_NE(Overrides, nullptr);
    EXPECT_EQ(Overrides->GetTypeCaption(), u"Overrides");
    EXPECT_EQ(Overrides->GetElementName(), u"Override Value");
    EXPECT_EQ(ActionNames(*Overrides), (std::vector<std::u16string>{u"ECA_ADD", u"ECA_DEL", u"ECA_DUMMMY"}));
    TPXObjectVec* Vector = Console->GetOverrideValues();
    Vector->Clear();
    Overrides->SetContext(dynamic_cast<IBlockObject*>(Vector));
    EXPECT_EQ(Overrides->GetDevice(), static_cast<IBaseDevice*>(Console));

    SetDeviceLimit(*Console, u"WIZARDTYPE.WizMode1_TFT", 7);
    SetDeviceLimit(*Console, u"NO_SUCH_CONSTANT", 3);
    Overrides->UpdateObjectsList();
    ASSERT_EQ(Overrides->GetObjectCount(), 2);
    const std::vector<std::u16string> Known = {
        Overrides->GetCellText(Overrides->GetObjectAt(0), 0), Overrides->GetCellText(Overrides->GetObjectAt(0), 1),
        Overrides->GetCellText(Overrides->GetObjectAt(0), 2), Overrides->GetCellText(Overrides->GetObjectAt(0), 3)};
    EXPECT_EQ(Known, (std::vector<std::u16string>{u"1", u"WIZARDTYPE.WizMode1_TFT", u"24", u"7"}));
    EXPECT_EQ(Overrides->GetCellText(Overrides->GetObjectAt(1), 2), u"(unknown)");
    EXPECT_EQ(Overrides->GetCellText(Overrides->GetObjectAt(1), 3), u"3");
    EXPECT_EQ(Overrides->GetCellText(Overrides->GetObjectAt(1), 4), u"");

    SelectRows(*Overrides, {0});
    for (int32_t ID : {EC_ns::ecaCopy, EC_ns::ecaCut, EC_ns::ecaPaste})
        EXPECT_FALSE(Overrides->IsActionEnabled(ID)) << ID;
    EXPECT_TRUE(Overrides->IsActionEnabled(EC_ns::ecaDelete));
    for (uint32_t Count = Vector->Size(); Count < 99; ++Count)
        Vector->Add(Bo_ns::InvalidIndex);
    Overrides->UpdateObjectsList();
    ASSERT_TRUE(ActionEnabled(*Overrides, EC_ns::ecaAdd));
    RunAction(*Overrides, EC_ns::ecaAdd);
    EXPECT_EQ(Vector->Size(), 100u);
    EXPECT_FALSE(ActionEnabled(*Overrides, EC_ns::ecaAdd));
    Overrides->ExecuteAction(EC_ns::ecaAdd, nullptr);
    EXPECT_EQ(Vector->Size(), 100u);
}

// The editor sets one parameter on every selected group's plug-in and resets them to the automix type's defaults,
// each in one undo step; a selection that is partly at the value already still reports the change. (Parameter 3,
// "Max. Attenuation", takes 0 to 63 in the catalogue.)
TEST_F(MixerListTest, AutomixParametersOfTheSelectedGroups) {
    auto Groups = Make<TEditControllerAutoMixGroup>(TEditControllerAutoMixGroup::Kind);
    ASSERT_NE(Groups, nullptr);
    EXPECT_EQ(Groups->GetElementName(), u"Automix Group");
    EXPECT_EQ(Groups->GetActionList().Count(), 0u);
    EXPECT_EQ(Groups->GetMaxBuses(), 0u);
    IBOBaseVector* Vector = Mixer->GetAutomixGroups();
    ASSERT_NE(Vector, nullptr);
    Groups->SetContext(dynamic_cast<IBlockObject*>(Vector));
    EXPECT_EQ(Groups->GetContext(), nullptr);
    Groups->SetContext(Mixer->AsMixerBlockObject());
    ASSERT_EQ(Groups->GetContext(), dynamic_cast<IBlockObject*>(Vector));
    ASSERT_GE(Groups->GetObjectCount(), 2);
    auto PluginOf = [&](int32_t Row) {
        auto* Group = dynamic_cast<IAutomixGroup*>(TVAQEditControllerBase::ToBlockObject(&Groups->GetRow(Row)->Entry));
        return Group != nullptr ? Group->GetPlugin() : nullptr;
    };
    IDSPPlugin* First = PluginOf(0);
    IDSPPlugin* Second = PluginOf(1);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    First->SetPluginType(61, 0);
    Second->SetPluginType(61, 0);
    const int32_t Default = First->GetParm(3);
    ASSERT_NE(Default, 20);

    EXPECT_FALSE(Groups->SetParamForSelection(3, 20)); // nothing selected
    EXPECT_FALSE(Groups->ResetSelection());
    // The last group already at the value: the first still changes and the set reports it.
    ASSERT_TRUE(Second->SetParm(3, 20, false));
    SelectRows(*Groups, {0, 1});
    const size_t Before = UndoSteps();
    EXPECT_TRUE(Groups->SetParamForSelection(3, 20));
    EXPECT_EQ(First->GetParm(3), 20);
    EXPECT_EQ(Second->GetParm(3), 20);
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(LastUndoCaption(), u"Set Automix Parameter");
    EXPECT_FALSE(Groups->SetParamForSelection(3, 20)); // nothing left to change
    EXPECT_EQ(UndoSteps(), Before + 1);

    ASSERT_TRUE(Second->SetParm(3, 30, false));
    EXPECT_TRUE(Groups->ResetSelection());
    EXPECT_EQ(First->GetParm(3), Default);
    EXPECT_EQ(Second->GetParm(3), Default);
    EXPECT_EQ(LastUndoCaption(), u"Reset Automix Groups");
    ASSERT_TRUE(Undo()) << Root()->GetUndoManager()->GetLastError().ToUtf8();
    Groups->UpdateObjectsList();
    ASSERT_NE(PluginOf(0), nullptr);
    ASSERT_NE(PluginOf(1), nullptr);
    EXPECT_EQ(PluginOf(0)->GetParm(3), 20);
    EXPECT_EQ(PluginOf(1)->GetParm(3), 30);
    // A group's plug-in of another instance is put back to the automix type's instance 0.
    SelectRows(*Groups, {0, 1});
    ASSERT_TRUE(PluginOf(1)->SetPluginType(61, 2));
    EXPECT_TRUE(Groups->ResetSelection());
    for (int32_t Row : {0, 1}) {
        EXPECT_EQ(PluginOf(Row)->GetPluginType(), 61u);
        EXPECT_EQ(PluginOf(Row)->AsBlockObject()->GetID(), 61u << 8);
    }
}

} // namespace mixerlistcontrollertests
