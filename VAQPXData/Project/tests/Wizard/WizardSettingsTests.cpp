// Tests of the wizard settings that live in the console's mixer and audio: the on-air switch in the first two
// selector-source lists and the talkback settings of the first virtual mixer, written by the wizard and read back.
#include "VAQPXData/Project/tests/Wizard/WizardConsoleTestSupport.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQPXData/Mixer/OutputFct.h"

#include <gtest/gtest.h>

namespace wizardconsoletests {

namespace {

class WizardSettings : public WizardConsole {
protected:
    void SetUp() override {
        WizardConsole::SetUp();
        Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 100;
        UseProgramMixer();
        BuildConsole(1, Desk10Type);
        StartWizard();
    }
    IVAQPropertyManager* MixerProps() {
        IBlockObject* Mixer = Device->GetVirtualMixerAt(0)->AsMixerBlockObject();
        return dynamic_cast<IPXObject*>(Mixer)->AsPropertyManager();
    }
    // An output function of the device with its signal, named below the device.
    IAudioID* AddOutputFunction(const char16_t* Name) {
        auto* Function = dynamic_cast<TOutputFct*>(Audio()->GetOutputFcts()->Add(InvalidIndex));
        Function->InitProvidedIDs();
        NameObject(Name, Function);
        return Function->AsSignalProvidingObject()->GetAudioID(0, 0);
    }
    std::vector<IPXObject*> MembersOf(uint32_t ListIndex) {
        auto* List = Element<ISelSourceList>(Audio()->GetSelSourceLists(), ListIndex);
        std::vector<IPXObject*> Members;
        for (uint32_t Index = 0; List != nullptr && Index < List->GetSelSources()->Size(); ++Index)
            Members.push_back(Element<IPXObject>(List->GetSelSources(), Index));
        return Members;
    }
    bool Added(const char16_t* Name) { return Data->GetPropValue<bool>(Name); }
};

// The switch's source is made once per list from the first signals of the two on-air output functions, and goes
// again; each list on its own.
TEST_F(WizardSettings, TheOnAirSwitchIsAMemberOfEachListOnItsOwn) {
    // Without the lists and the switches: refused, and read as absent.
    EXPECT_NE(Data->SetPropData(u"TX_IsAddedToSL1", TVAQPropertyData(true)), prTaken);
    IAudioID* Left = AddOutputFunction(u"ONAIRLEFT");
    IAudioID* Right = AddOutputFunction(u"ONAIRRIGHT");
    ASSERT_TRUE(Left && Right);
    // The named objects are read anew by the next run of the wizard.
    StartWizard();
    EXPECT_NE(Data->SetPropData(u"TX_IsAddedToSL1", TVAQPropertyData(true)), prTaken) << "no lists";
    for (int Index = 0; Index < 2; ++Index)
        Audio()->GetSelSourceLists()->Add(InvalidIndex);
    EXPECT_FALSE(Added(u"TX_IsAddedToSL1"));

    ASSERT_EQ(Data->SetPropData(u"TX_IsAddedToSL1", TVAQPropertyData(true)), prTaken);
    EXPECT_NE(Data->SetPropData(u"TX_IsAddedToSL1", TVAQPropertyData(true)), prTaken) << "already a member";
    const std::vector<IPXObject*> Members = MembersOf(0);
    ASSERT_EQ(Members.size(), 1u);
    IVAQPropertyManager* Props = Members[0]->AsPropertyManager();
    EXPECT_EQ(Props->GetPropText(u"Label", nullptr, u""), u"ONAIR SW");
    auto* Source = dynamic_cast<ISelectorSource*>(Members[0]);
    EXPECT_EQ(Source->GetSourceLeftValue(), Left->GetAudioIDValue());
    EXPECT_EQ(Source->GetSourceRightValue(), Right->GetAudioIDValue());
    EXPECT_TRUE(Added(u"TX_IsAddedToSL1"));
    EXPECT_FALSE(Added(u"TX_IsAddedToSL2"));
    EXPECT_TRUE(MembersOf(1).empty());

    ASSERT_EQ(Data->SetPropData(u"TX_IsAddedToSL2", TVAQPropertyData(true)), prTaken);
    EXPECT_EQ(MembersOf(1).size(), 1u);
    ASSERT_EQ(Data->SetPropData(u"TX_IsAddedToSL1", TVAQPropertyData(false)), prTaken);
    EXPECT_TRUE(MembersOf(0).empty());
    EXPECT_FALSE(Added(u"TX_IsAddedToSL1"));
    EXPECT_TRUE(Added(u"TX_IsAddedToSL2"));

    // While configuring the switch reads absent and is not changed.
    Data->SetConfiguring(true);
    EXPECT_FALSE(Added(u"TX_IsAddedToSL2"));
    EXPECT_NE(Data->SetPropData(u"TX_IsAddedToSL2", TVAQPropertyData(false)), prTaken);
    Data->SetConfiguring(false);
    EXPECT_EQ(MembersOf(1).size(), 1u);
}

// The talkback settings go to the first virtual mixer and are read back from it; without a wizard nothing goes.
TEST_F(WizardSettings, TalkbackSettingsAreTheFirstMixersAndReadBack) {
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(MultiIOType)), prTaken);
    const uint32_t Talk = SourceOf(FaderCh(0));
    const uint32_t Other = SourceOf(FaderCh(1));
    ASSERT_NE(Talk, 0u);
    ASSERT_EQ(Data->SetPropData(u"TalkSource1", TVAQPropertyData(Talk)), prTaken);
    TVAQPropertyData Value;
    ASSERT_TRUE(MixerProps()->GetPropData(u"TalkSource1", Value));
    EXPECT_EQ(Value.AsUInt32(), Talk);
    ASSERT_EQ(Data->SetPropData(u"TalkAttenuation", TVAQPropertyData(uint8_t{12})), prTaken);
    EXPECT_EQ(MixerProps()->GetPropValue<uint32_t>(u"TalkAttenuation"), 12u);

    // The mixer's values are the wizard's after the search.
    ASSERT_EQ(MixerProps()->SetPropData(u"TalkSource2", TVAQPropertyData(Other)), prTaken);
    ASSERT_EQ(MixerProps()->SetPropData(u"TalkAttenuation", TVAQPropertyData(uint8_t{20})), prTaken);
    StartWizard();
    EXPECT_EQ(Prop(u"TalkAttenuation"), 20u);
    EXPECT_EQ(Prop(u"TalkSource1"), Talk);
    EXPECT_EQ(Prop(u"TalkSource2"), Other);

    // A console without wizard: the mixer keeps its values.
    Helper.reset();
    Data.reset();
    ASSERT_EQ(Device->SetPropData(u"WizMode", TVAQPropertyData(uint8_t{0})), prTaken);
    Data.reset(new TWizardData(Device));
    Data->Reset();
    ASSERT_EQ(Data->SetPropData(u"TalkSource1", TVAQPropertyData(Other)), prTaken);
    ASSERT_EQ(Data->SetPropData(u"TalkAttenuation", TVAQPropertyData(uint8_t{3})), prTaken);
    ASSERT_TRUE(MixerProps()->GetPropData(u"TalkSource1", Value));
    EXPECT_EQ(Value.AsUInt32(), Talk);
    EXPECT_EQ(MixerProps()->GetPropValue<uint32_t>(u"TalkAttenuation"), 20u);
}

} // namespace

} // namespace wizardconsoletests
