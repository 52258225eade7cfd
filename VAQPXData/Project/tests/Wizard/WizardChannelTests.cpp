// Tests of the wizard's fader channels and selector-source lists on the wizard console: a Multi-IO box's input
// channels in input pool 1, the sweep of channels and list members whose sources went, the programme channel on fader
// 1 and the layer condition, and the audio ids the wizard adds to and removes from the selector-source lists.
#include "VAQPXData/Project/tests/Wizard/WizardConsoleTestSupport.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQPXData/Audio/FixedProc.h"

#include <gtest/gtest.h>

namespace wizardconsoletests {

namespace {

class WizardChannels : public WizardConsole {
protected:
    void SetUp() override {
        WizardConsole::SetUp();
        Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 100;
        BuildConsole(1, Desk10Type);
        StartWizard();
    }
    // A Multi-IO box at the position, through its wizard property (its three inputs become fader channels).
    IIOUnit* AddBox(uint32_t Position) {
        const UnicodeString Name = Platform::Format(u"MultiIOModule_%u_Type", Position);
        if (Data->SetPropData(Name, TVAQPropertyData(MultiIOType)) != prTaken)
            return nullptr;
        return Data->GetMultiIOUnit(Position);
    }
    static UnicodeString LabelOfChannel(IFaderCh* Channel) {
        return Channel->GetFaderChPXObject()->AsPropertyManager()->GetPropText(u"Label", nullptr, u"");
    }
    uint32_t ChannelCount() { return Audio()->GetFaderChs()->Size(); }
    // A selector-source list of the audio with members of the (left, right) pairs.
    ISelSourceList* AddList(std::initializer_list<std::pair<uint32_t, uint32_t>> Pairs) {
        auto* List = dynamic_cast<ISelSourceList*>(Audio()->GetSelSourceLists()->Add(InvalidIndex));
        for (auto [Left, Right] : Pairs) {
            auto* Member = dynamic_cast<ISelectorSource*>(List->GetSelSources()->Add(InvalidIndex));
            Member->SetSelSourceValues(Left, Right);
        }
        return List;
    }
    static std::vector<std::pair<uint32_t, uint32_t>> MembersOf(ISelSourceList* List) {
        std::vector<std::pair<uint32_t, uint32_t>> Pairs;
        IBOBaseVector* Members = List->GetSelSources();
        for (uint32_t Index = 0; Index < Members->Size(); ++Index)
            if (auto* Member = Element<ISelectorSource>(Members, Index))
                Pairs.emplace_back(Member->GetSourceLeftValue(), Member->GetSourceRightValue());
        return Pairs;
    }
    // The first fixed processing with its signals, and a fader channel that takes its first output.
    IFaderCh* AddProgrammeChannel() {
        auto* Chain = dynamic_cast<TFixedProc*>(Audio()->GetFixedProcs()->Add(InvalidIndex));
        Chain->AssignIDs();
        const uint32_t Programme = Chain->AsSignalProvider()->GetAudioID(0, 0)->GetAudioIDValue();
        IFaderCh* Channel = Audio()->AddFaderChannel(90);
        Channel->GetFaderChPXObject()->AsPropertyManager()->SetPropData(u"Source", TVAQPropertyData(Programme));
        return Channel;
    }
    void AddFaders(uint32_t Count) {
        for (uint32_t Index = 0; Index < Count; ++Index)
            Audio()->GetFaders()->Add(InvalidIndex);
    }
};

TEST_F(WizardChannels, ANewBoxPutsEachInputChannelIntoInputPool1) {
    IIOUnit* Box = AddBox(1);
    ASSERT_NE(Box, nullptr);
    ASSERT_EQ(ChannelCount(), 3u);
    std::set<uint32_t> Sources;
    for (uint32_t Index = 0; Index < 3; ++Index) {
        IFaderCh* Channel = FaderCh(Index);
        IVAQPropertyManager* Props = Channel->GetFaderChPXObject()->AsPropertyManager();
        EXPECT_EQ(Props->GetPropValue<uint32_t>(u"Pool"), 1u);
        EXPECT_EQ(LabelOfChannel(Channel), Platform::Format(u"Mic %u", Index + 1));
        EXPECT_EQ(Channel->GetFaderMixerNumber(), 0);
        // Each channel is fed by an input of the box.
        IAudioIDProvider* Provider = Device->GetAudioIDRegister()->FindProviderOf(SourceOf(Channel));
        ASSERT_NE(Provider, nullptr);
        Sources.insert(SourceOf(Channel));
    }
    EXPECT_EQ(Sources.size(), 3u);
    // No unit, no channels.
    EXPECT_EQ(TWizardsConfigHelper::AddAllChannelsToInputPool1(nullptr), 0u);
}

TEST_F(WizardChannels, TheChannelsStopAtTheDevicesFaderChannelLimit) {
    Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 4;
    IIOUnit* Box = AddBox(1);
    ASSERT_EQ(ChannelCount(), 3u);
    EXPECT_EQ(TWizardsConfigHelper::AddAllChannelsToInputPool1(Box), 1u);
    EXPECT_EQ(TWizardsConfigHelper::AddAllChannelsToInputPool1(Box), 0u);
    EXPECT_EQ(ChannelCount(), 4u);
}

// Removing a box sweeps every channel it fed (adjacent ones too) and the list members both of whose sources it
// gave; a member with one source left stays.
TEST_F(WizardChannels, RemovingABoxSweepsItsChannelsAndTheMembersItFedWhole) {
    IIOUnit* First = AddBox(1);
    IIOUnit* Second = AddBox(2);
    ASSERT_TRUE(First && Second);
    ASSERT_EQ(ChannelCount(), 6u);
    const uint32_t A = SourceOf(FaderCh(0));
    const uint32_t B1 = SourceOf(FaderCh(3));
    const uint32_t B2 = SourceOf(FaderCh(4));
    ISelSourceList* List = AddList({{A, B1}, {B1, B2}, {B2, B1}, {A, A}});
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_2_Type", TVAQPropertyData(uint32_t{0})), prTaken);
    ASSERT_EQ(ChannelCount(), 3u);
    for (uint32_t Index = 0; Index < 3; ++Index)
        EXPECT_EQ(LabelOfChannel(FaderCh(Index)), Platform::Format(u"Mic %u", Index + 1));
    EXPECT_EQ(MembersOf(List), (std::vector<std::pair<uint32_t, uint32_t>>{{A, B1}, {A, A}}));
    // A second sweep finds nothing more.
    EXPECT_EQ(TWizardsConfigHelper::CleanSweeper(Device), 0u);
    EXPECT_EQ(TWizardsConfigHelper::CleanSweeper(nullptr), 0u);
}

// Lists of no members and of 1,000 members whose sources no unit gives: the sweep empties the long one whole.
TEST_F(WizardChannels, TheSweepEmptiesAListOfAThousandOrphans) {
    AddBox(1);
    const uint32_t Kept = SourceOf(FaderCh(0));
    ISelSourceList* Empty = AddList({});
    ISelSourceList* Long = AddList({});
    for (uint32_t Index = 0; Index < 1000; ++Index) {
        auto* Member = dynamic_cast<ISelectorSource*>(Long->GetSelSources()->Add(InvalidIndex));
        Member->SetSelSourceValues(0x40007000 + Index, 0x40007000 + Index);
    }
    auto* Member = dynamic_cast<ISelectorSource*>(Long->GetSelSources()->Add(InvalidIndex));
    Member->SetSelSourceValues(Kept, Kept);
    EXPECT_EQ(TWizardsConfigHelper::CleanSweeper(Device), 1000u);
    EXPECT_TRUE(MembersOf(Empty).empty());
    EXPECT_EQ(MembersOf(Long), (std::vector<std::pair<uint32_t, uint32_t>>{{Kept, Kept}}));
    EXPECT_EQ(ChannelCount(), 3u);
}

// With one channel assigned the programme channel goes to fader 1's first layer; with two the assignment stays.
TEST_F(WizardChannels, TheProgrammeChannelGoesToFader1WhenOneChannelIsAssigned) {
    AddBox(1);
    AddFaders(2);
    EXPECT_FALSE(TWizardsConfigHelper::FixFirstFaderChannel(Device)) << "no programme channel yet";
    IFaderCh* Programme = AddProgrammeChannel();
    ASSERT_TRUE(Fader(1)->SetLayerFaderChannel(0, FaderCh(0), nullptr));
    EXPECT_EQ(TWizardsConfigHelper::UpdateDeviceChannelAssignment(Device), 0);
    EXPECT_EQ(Fader(0)->GetLayerFaderChannel(0), Programme);
    EXPECT_EQ(Fader(1)->GetLayerFaderChannel(0), FaderCh(0));
    EXPECT_TRUE(TWizardsConfigHelper::FixFirstFaderChannel(Device)) << "already there";

    // Two assigned channels (the programme channel elsewhere): left alone.
    ASSERT_TRUE(Fader(0)->SetLayerFaderChannel(0, nullptr, nullptr));
    ASSERT_TRUE(Fader(1)->SetLayerFaderChannel(1, FaderCh(1), nullptr));
    TWizardsConfigHelper::UpdateDeviceChannelAssignment(Device);
    EXPECT_EQ(Fader(0)->GetLayerFaderChannel(0), nullptr);
}

// The audio section asks the process's helper after it deleted a fader channel of a wizard device.
TEST_F(WizardChannels, TheAudioSectionsPortReachesTheAssignment) {
    AddBox(1);
    AddFaders(2);
    IFaderCh* Programme = AddProgrammeChannel();
    ASSERT_TRUE(Fader(1)->SetLayerFaderChannel(0, FaderCh(0), nullptr));
    ASSERT_TRUE(Fader(1)->SetLayerFaderChannel(1, FaderCh(1), nullptr));
    SetWizardsConfigHelper(GetProcessWizardsConfigHelper());
    IBlockObject* Gone = Audio()->GetFaderChs()->GetByIndex(1);
    Audio()->DeleteFaderChannel(Gone->GetID());
    SetWizardsConfigHelper(nullptr);
    EXPECT_EQ(Fader(0)->GetLayerFaderChannel(0), Programme);
}

// The condition of the second layer follows the faders: set while any fader has a channel above its first layer.
TEST_F(WizardChannels, TheLayerConditionFollowsTheLayersInUse) {
    TTestCondition LayerB(Device);
    NameObject(u"LAYERB", &LayerB);
    SetWizardMaker(&GetProcessWizardMaker());
    Device->UpdateWizardData();
    SetWizardMaker(nullptr);
    ASSERT_NE(Device->GetWizardData(), nullptr);
    AddBox(1);
    AddFaders(1);
    ASSERT_TRUE(Fader(0)->SetLayerFaderChannel(0, FaderCh(0), nullptr));
    TWizardsConfigHelper::UpdateDeviceChannelAssignment(Device);
    EXPECT_EQ(LayerB.Condition, 0u);
    ASSERT_TRUE(Fader(0)->SetLayerFaderChannel(1, FaderCh(1), nullptr));
    TWizardsConfigHelper::UpdateDeviceChannelAssignment(Device);
    EXPECT_EQ(LayerB.Condition, (64u << 24) | 9u);
    ASSERT_TRUE(Fader(0)->SetLayerFaderChannel(1, nullptr, nullptr));
    TWizardsConfigHelper::UpdateDeviceChannelAssignment(Device);
    EXPECT_EQ(LayerB.Condition, 0u);
}

// An audio id of a channel is added to and removed from the list of the index; a value no channel carries and a
// list that does not exist change nothing.
TEST_F(WizardChannels, SelectorSourceMembersAreAddedAndRemovedByAudioID) {
    AddBox(1);
    const uint32_t Source = SourceOf(FaderCh(1));
    ISelSourceList* First = AddList({});
    ISelSourceList* Second = AddList({});
    EXPECT_TRUE(Data->SetSelectorSourceMember(Source, 1, true));
    EXPECT_TRUE(MembersOf(First).empty());
    EXPECT_EQ(MembersOf(Second), (std::vector<std::pair<uint32_t, uint32_t>>{{Source, Source}}));
    EXPECT_TRUE(Data->SetSelectorSourceMember(Source, 0, false)) << "not a member there";
    EXPECT_TRUE(Data->SetSelectorSourceMember(Source, 7, true));
    EXPECT_TRUE(Data->SetSelectorSourceMember(Source | 0x7000, 0, true));
    EXPECT_TRUE(MembersOf(First).empty());
    EXPECT_FALSE(Data->SetSelectorSourceMember(0, 0, true));
    EXPECT_TRUE(Data->SetSelectorSourceMember(Source, 1, false));
    EXPECT_TRUE(MembersOf(Second).empty());
}

// Two signals as a bus's signal-providing part gives them: (0, 0) and (0, 1).
class TTwoSignals : public ISignalProvidingObject {
public:
    TTwoSignals(IAudioID* Left, IAudioID* Right) : FLeft(Left), FRight(Right) {}
    uint32_t GetAudioIDProviderCount() override { return 0; }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t) override { return nullptr; }
    IAudioID* GetAudioID(uint32_t Provider, uint32_t Channel) override {
        return Provider != 0 ? nullptr : Channel == 0 ? FLeft : Channel == 1 ? FRight : nullptr;
    }

private:
    IAudioID* FLeft;
    IAudioID* FRight;
};

// A bus with those signals that records the formats it is given.
class TSignalBus : public ISumBus {
public:
    explicit TSignalBus(ISignalProvidingObject* Signals) : FSignals(Signals) {}
    int32_t GetBusType() override { return 1; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return FSignals; }
    bool SetBusFormat(int32_t Format) override {
        Formats.push_back(Format);
        return true;
    }
    std::vector<int32_t> Formats;

private:
    ISignalProvidingObject* FSignals;
};

// Stereo: the first selector source, over the lists in order, that holds the bus's left signal alone gets the bus's
// right signal as its right source; later ones keep theirs, and so does every source in mono or an unknown mode; the
// format is set in modes 1 and 0 only.
TEST_F(WizardChannels, SelectorStereoGivesTheFirstSourceOfTheBusItsRightSignal) {
    AddBox(1);
    ASSERT_EQ(ChannelCount(), 3u);
    IAudioID* LeftID = FaderCh(0)->GetFaderChSource();
    IAudioID* RightID = FaderCh(1)->GetFaderChSource();
    ASSERT_TRUE(LeftID && RightID);
    const uint32_t Left = LeftID->GetAudioIDValue();
    const uint32_t Right = RightID->GetAudioIDValue();
    const uint32_t Other = SourceOf(FaderCh(2));
    ISelSourceList* First = AddList({{Other, Other}, {Left, Other}});
    ISelSourceList* Second = AddList({{Other, Other}, {Left, Left}});
    ISelSourceList* Third = AddList({{Left, Left}});
    TTwoSignals Signals(LeftID, RightID);
    TSignalBus Bus(&Signals);

    EXPECT_TRUE(Data->SetSelSourceStereo(&Bus, 1));
    EXPECT_EQ(Bus.Formats, std::vector<int32_t>{1});
    EXPECT_EQ(MembersOf(First), (std::vector<std::pair<uint32_t, uint32_t>>{{Other, Other}, {Left, Other}}));
    EXPECT_EQ(MembersOf(Second), (std::vector<std::pair<uint32_t, uint32_t>>{{Other, Other}, {Left, Right}}));
    EXPECT_EQ(MembersOf(Third), (std::vector<std::pair<uint32_t, uint32_t>>{{Left, Left}}));

    EXPECT_TRUE(Data->SetSelSourceStereo(&Bus, 0));
    EXPECT_TRUE(Data->SetSelSourceStereo(&Bus, 7));
    EXPECT_EQ(Bus.Formats, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(MembersOf(Third), (std::vector<std::pair<uint32_t, uint32_t>>{{Left, Left}}));
    // A bus without signals still takes its format.
    TSignalBus Silent(nullptr);
    EXPECT_TRUE(Data->SetSelSourceStereo(&Silent, 1));
    EXPECT_EQ(Silent.Formats, std::vector<int32_t>{1});
}

} // namespace

} // namespace wizardconsoletests
