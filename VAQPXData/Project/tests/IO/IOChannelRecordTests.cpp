// The records the audio section keeps for a channel (routings, mute logics, stream configurations), the source text,
// label propagation, the copy into another channel, the settings record with source and mute mask, and deletion.
#include "IOUnitAudioTestSupport.h"

namespace iochannelrecordtests {

using namespace iounitaudiotest;

class IOChannelRecords : public IOUnitAudioTest {
protected:
    void SetUp() override {
        IOUnitAudioTest::SetUp();
        Unit = AddAudioUnit();
        Source = AddAudioUnit(11);
        In = BaseOf(Unit, false);
        Out = BaseOf(Unit, true);
        SourceIn = BaseOf(Source, false);
    }
    TIOChannel* Output(uint32_t Offset) { return ChannelWithID(Unit, 0x8000 | (Out + Offset)); }
    TIOChannel* Input(uint32_t Offset) { return ChannelWithID(Unit, In + Offset); }
    // Sub-channel Sub of the source unit's input channel at the offset.
    IAudioID* SourceID(uint32_t Offset, uint32_t Sub = 0) {
        return ChannelWithID(Source, SourceIn + Offset)->GetAudioID(Sub);
    }
    TPXObjectVec* Routings() { return dynamic_cast<TPXObjectVec*>(Device->Section->GetOutputRoutings()); }
    TPXObjectVec* Configs() { return dynamic_cast<TPXObjectVec*>(Device->Section->GetAES67StreamConfigs()); }

    TIOUnit* Unit = nullptr;
    TIOUnit* Source = nullptr;
    uint32_t In = 0;
    uint32_t Out = 0;
    uint32_t SourceIn = 0;
};

TEST_F(IOChannelRecords, RoutingsAreMadeAndDeletedWithTheirStepsAndOnlyForOutputs) {
    TIOChannel* Mono = Output(0);
    Proj().Steps.Captions.clear();
    // Clearing a sub-channel without routing: true and nothing changes.
    EXPECT_TRUE(Mono->SetSubChannelSource(nullptr, 0));
    EXPECT_EQ(Routings()->Size(), 0u);
    EXPECT_TRUE(Proj().Steps.Captions.empty());
    ASSERT_TRUE(Mono->SetSubChannelSource(SourceID(0), 0));
    ASSERT_EQ(Routings()->Size(), 1u);
    EXPECT_EQ(Routings()->GetByIndex(0)->GetID(), Out + 0);
    EXPECT_EQ(Proj().Steps.Count(u"Add SubChannel(0) Output-Routing"), 1u);
    EXPECT_TRUE(Mono->HasOutputRouting());
    // A mono channel has one sub-channel: sub-channel 1 with base -1 finds sub-channel 0's routing.
    EXPECT_EQ(Mono->GetOutputRouting(1), Mono->GetOutputRouting(0));
    EXPECT_EQ(Mono->GetOutputRouting(0, static_cast<int32_t>(Out)), Mono->GetOutputRouting(0));
    EXPECT_EQ(Mono->GetSubChannelSource(0)->GetAudioIDValue(), SourceID(0)->GetAudioIDValue());
    // Inputs have none.
    EXPECT_FALSE(Input(0)->SetSubChannelSource(SourceID(0), 0));
    EXPECT_EQ(Input(0)->GetOutputRouting(0, static_cast<int32_t>(Out)), nullptr);

    TAudioID Unset(0u, AudioIDBits::FlagSilent);
    EXPECT_TRUE(Mono->SetSubChannelSource(&Unset, 0));
    EXPECT_EQ(Routings()->Size(), 0u);
    EXPECT_EQ(Proj().Steps.Count(u"Delete SubChannel(0) Output-Routing"), 1u);
    EXPECT_FALSE(Mono->HasOutputRouting());
}

TEST_F(IOChannelRecords, ASourceRenamesOnlyAnUnnamedOrHardwareLabelledChannel) {
    TIOChannel* Named = Output(0);
    TIOChannel* Hardware = Output(1);
    Named->SetLabel(u"Monitor", false);
    ASSERT_EQ(Hardware->GetLabel(), Hardware->GetHWLabelText());
    const UnicodeString SourceName = SourceID(0)->GetText(true, true, false, false);
    ASSERT_FALSE(SourceName.empty());
    Named->SetSubChannelSource(SourceID(0), 0);
    Hardware->SetSubChannelSource(SourceID(0), 0);
    EXPECT_EQ(Named->GetLabel(), u"Monitor");
    EXPECT_EQ(Hardware->GetLabel(), SourceName);
    Output(2)->GetOwnLabel().SetText(u"");
    Output(2)->SetSubChannelSource(SourceID(1), 0);
    EXPECT_FALSE(Output(2)->GetLabel().empty());
}

TEST_F(IOChannelRecords, SourceTextShowsAStereoPairOnce) {
    TIOChannel* Stereo = Output(2);
    Stereo->SetLabel(u"Keep", false);
    EXPECT_EQ(Stereo->GetSourceText(), u"");
    Stereo->SetSubChannelSource(SourceID(2, 0), 0);
    Stereo->SetSubChannelSource(SourceID(2, 1), 1);
    const UnicodeString Pair = SourceID(2, 0)->GetText(true, false, false, false);
    EXPECT_EQ(Stereo->GetSourceText(), Pair);
    EXPECT_EQ(Stereo->GetPropText(u"Source", nullptr, u""), Pair);

    // Cleared sub-channels show nothing again.
    Stereo->SetSubChannelSource(nullptr, 0);
    Stereo->SetSubChannelSource(nullptr, 1);
    EXPECT_EQ(Stereo->GetSourceText(), u"");
    EXPECT_EQ(Input(0)->GetSourceText(), u"");
}

TEST_F(IOChannelRecords, MuteLogicsActOnEveryRoutedSubChannelAndMovesAreLogged) {
    TIOChannel* Stereo = Output(2);
    bool SourceSet = true;
    EXPECT_EQ(Stereo->GetMuteLogics(SourceSet), 0u);
    EXPECT_FALSE(SourceSet);
    EXPECT_FALSE(Stereo->SetMuteLogic(3, true)) << "no routing, nothing to change";
    Stereo->SetSubChannelSource(SourceID(2, 0), 0);
    Stereo->SetSubChannelSource(SourceID(2, 1), 1);
    EXPECT_TRUE(Stereo->SetMuteLogic(3, true));
    EXPECT_FALSE(Stereo->SetMuteLogic(3, true));
    for (uint32_t Sub = 0; Sub < 2; ++Sub) {
        auto* Routing = dynamic_cast<TChannelRecordDouble*>(Stereo->GetOutputRouting(Sub));
        ASSERT_NE(Routing, nullptr);
        EXPECT_EQ(Routing->MuteLogics, 0x08);
    }
    EXPECT_EQ(Stereo->GetMuteLogics(SourceSet), 0x08u);
    EXPECT_TRUE(SourceSet);

    const uint32_t From = Out + 2;
    {
        vaqtest::TLogCapture Log(0x2005);
        Stereo->MoveOutputRoutings(From, From + 0x100);
        EXPECT_EQ(Log.With(u"Moving OR(").size(), 2u);
    }
    EXPECT_EQ(Stereo->GetOutputRouting(0, static_cast<int32_t>(From + 0x100))->GetRoutingPXObject(),
              dynamic_cast<IPXObject*>(Routings()->GetByID(From + 0x100)));
    EXPECT_EQ(Routings()->GetByID(From), nullptr);
}

TEST_F(IOChannelRecords, DefaultSubscrMakesChangesAndDeletesTheStreamConfiguration) {
    TIOChannel* Receiver = Input(6);
    ASSERT_EQ(Receiver->GetIOType(), 36);
    Proj().Steps.Captions.clear();
    Receiver->SetPropData(u"DefaultSubscr", TVAQPropertyData(UnicodeString(u"")));
    EXPECT_EQ(Configs()->Size(), 0u);
    EXPECT_TRUE(Proj().Steps.Captions.empty());
    Receiver->SetPropData(u"DefaultSubscr", TVAQPropertyData(UnicodeString(u"Studio A")));
    ASSERT_EQ(Configs()->Size(), 1u);
    EXPECT_EQ(Configs()->GetByIndex(0)->GetID(), In + 6);
    EXPECT_EQ(Proj().Steps.Count(u"Add AES Config"), 1u);
    EXPECT_EQ(Receiver->GetPropText(u"DefaultSubscr", nullptr, u""), u"Studio A");
    Receiver->SetPropData(u"DefaultSubscr", TVAQPropertyData(UnicodeString(u"Studio B")));
    EXPECT_EQ(Configs()->Size(), 1u);
    EXPECT_EQ(Receiver->GetDefaultSubscr(), u"Studio B");
    EXPECT_EQ(Receiver->GetSourceText(), u"Studio B") << "a stream receiver shows the subscribed stream";
    Receiver->SetPropData(u"DefaultSubscr", TVAQPropertyData(UnicodeString(u"")));
    EXPECT_EQ(Configs()->Size(), 0u);
    EXPECT_EQ(Proj().Steps.Count(u"Delete AES COnfig"), 1u);
    // Outputs keep no stream configuration.
    Output(0)->SetDefaultSubscr(u"x");
    EXPECT_EQ(Configs()->Size(), 0u);
}

TEST_F(IOChannelRecords, ALabelChangeRenamesFaderChannelsAndSelectorEntriesByTheirRules) {
    TIOChannel* Channel = Input(2);
    Channel->SetLabel(u"Old", false);
    const uint32_t Left = Channel->GetAudioID(0)->GetAudioIDValue();
    const uint32_t Right = Channel->GetAudioID(1)->GetAudioIDValue();
    auto AddFader = [&](const char16_t* Label, uint32_t Value) {
        auto* Fader = dynamic_cast<TChannelRecordDouble*>(Device->Section->GetFaderChs()->Add(0xFFFFFFFF));
        Fader->GetOwnLabel().SetText(Label);
        Fader->Source.SetValue(Value);
        return Fader;
    };
    TChannelRecordDouble* Same = AddFader(u"Old", Left);
    TChannelRecordDouble* Empty = AddFader(u"", Left);
    TChannelRecordDouble* Own = AddFader(u"Own", Left);
    TChannelRecordDouble* Other = AddFader(u"Old", Left + 7);
    auto* List = dynamic_cast<TChannelRecordDouble*>(Device->Section->GetSelSourceLists()->Add(0xFFFFFFFF));
    auto AddEntry = [&](const char16_t* Label, uint32_t L, uint32_t R) {
        auto* Entry = dynamic_cast<TChannelRecordDouble*>(List->GetSelSources()->Add(0xFFFFFFFF));
        Entry->GetOwnLabel().SetText(Label);
        Entry->SetSelSourceValues(L, R);
        return Entry;
    };
    TChannelRecordDouble* EntrySame = AddEntry(u"Old", Left, Right);
    TChannelRecordDouble* EntryOwn = AddEntry(u"Own", Left, Right);
    TChannelRecordDouble* EntryHalf = AddEntry(u"Old", Left, Left);

    ASSERT_TRUE(Channel->SetLabel(u"New", true));
    EXPECT_EQ(Same->GetOwnLabel().GetText(), u"New");
    EXPECT_EQ(Empty->GetOwnLabel().GetText(), u"New");
    EXPECT_EQ(Own->GetOwnLabel().GetText(), u"Own");
    EXPECT_EQ(Other->GetOwnLabel().GetText(), u"Old");
    EXPECT_EQ(EntrySame->GetOwnLabel().GetText(), u"New");
    EXPECT_EQ(EntryOwn->GetOwnLabel().GetText(), u"Own") << "WizMode 0 keeps an entry's own label";
    EXPECT_EQ(EntryHalf->GetOwnLabel().GetText(), u"Old");

    // Without propagation the fader channels stay; under a wizard every matching entry follows.
    Device->Wizard.WizMode = 1;
    ASSERT_TRUE(Channel->SetLabel(u"Newer", false));
    EXPECT_EQ(Same->GetOwnLabel().GetText(), u"New");
    EXPECT_EQ(EntrySame->GetOwnLabel().GetText(), u"Newer");
    EXPECT_EQ(EntryOwn->GetOwnLabel().GetText(), u"Newer");
    EXPECT_EQ(EntryHalf->GetOwnLabel().GetText(), u"Old");
}

TEST_F(IOChannelRecords, CopyIntoTheRightHalfOfAMonoPairJoinsItAndCopiesIntoTheJoinedChannel) {
    TIOChannel* From = Input(2);
    From->SetLabel(u"Stereo source", false);
    From->SetPropData(u"Dither", TVAQPropertyData(uint32_t{3}));
    TIOChannel* Pair = Output(0);
    TIOChannel* RightHalf = Output(1);
    ASSERT_EQ(Pair->GetAudioFormat(), 0u);
    // The right half goes in the join: the copy goes on with the channel handed back.
    EXPECT_TRUE(From->CopySettingsTo(RightHalf));
    EXPECT_EQ(Output(1), nullptr);
    EXPECT_EQ(Pair->GetAudioFormat(), 1u);
    EXPECT_EQ(Pair->GetLabel(), u"Stereo source");
    EXPECT_EQ(Pair->GetPropValue<uint32_t>(u"Dither"), 3u);
    // The same copy again changes nothing.
    EXPECT_FALSE(From->CopySettingsTo(Pair));
    // A mono source splits a stereo target.
    EXPECT_TRUE(Input(0)->CopySettingsTo(Pair));
    EXPECT_EQ(Pair->GetAudioFormat(), 0u);
    EXPECT_NE(Output(1), nullptr);
    EXPECT_FALSE(From->CopySettingsTo(nullptr));
}

TEST_F(IOChannelRecords, SettingsRoundTripWithSourceAndMuteMaskAndAWideMuteConstantStaysInTheMask) {
    TIOChannel* Channel = Output(0);
    Channel->SetLabel(u"Bus", false);
    Channel->SetPropData(u"Headroom", TVAQPropertyData(int32_t{-9}));
    Channel->SetSubChannelSource(SourceID(1), 0);
    Channel->SetMuteLogic(0, true);
    Channel->SetMuteLogic(7, true);
    TChannelSettings Saved;
    ASSERT_TRUE(Channel->SaveSettings(&Saved));
    EXPECT_EQ(Saved.Source, SourceID(1)->GetAudioIDValue());
    EXPECT_EQ(Saved.MuteMask, 0x81);
    EXPECT_FALSE(Channel->SaveSettings(nullptr));
    EXPECT_FALSE(Channel->LoadSettings(nullptr));

    TIOChannel* Target = Output(1);
    Device->SetConst(u"RESOURCE.MAX_MUTE_LOGICS", 40);
    ASSERT_TRUE(Target->LoadSettings(&Saved));
    EXPECT_EQ(Target->GetLabel(), u"Bus");
    EXPECT_EQ(Target->GetData(), Channel->GetData());
    EXPECT_EQ(Target->GetData2(), Channel->GetData2());
    ASSERT_NE(Target->GetSubChannelSource(0), nullptr);
    EXPECT_EQ(Target->GetSubChannelSource(0)->GetAudioIDValue(), Saved.Source);
    bool SourceSet = false;
    EXPECT_EQ(Target->GetMuteLogics(SourceSet), 0x81u);
    TChannelSettings Again;
    Target->SaveSettings(&Again);
    EXPECT_EQ(Again.Source, Saved.Source);
    EXPECT_EQ(Again.MuteMask, Saved.MuteMask);
    EXPECT_EQ(Again.GetSettingsLabel(), Saved.GetSettingsLabel());
}

TEST_F(IOChannelRecords, RemoveChannelRecordsTellsTheProjectAndDeletesRoutingsAndTheStreamConfiguration) {
    TIOChannel* Stereo = Output(2);
    Stereo->SetSubChannelSource(SourceID(0), 0);
    Stereo->SetSubChannelSource(SourceID(1), 1);
    Input(6)->SetDefaultSubscr(u"Studio");
    Proj().Steps.Captions.clear();
    Stereo->RemoveChannelRecords();
    EXPECT_EQ(Routings()->Size(), 0u);
    EXPECT_EQ(Proj().Steps.Count(u"Delete SubChannel(0) Output-Routing"), 1u);
    EXPECT_EQ(Proj().Steps.Count(u"Delete SubChannel(1) Output-Routing"), 1u);
    EXPECT_EQ(Stereo->GetAudioIDProviderCount(), 0u);
    const auto Gone =
        std::find(Proj().Notices.begin(), Proj().Notices.end(),
                  std::pair<int32_t, intptr_t>{
                      10, reinterpret_cast<intptr_t>(static_cast<IBlockObject*>(static_cast<TPXObject*>(Stereo)))});
    EXPECT_NE(Gone, Proj().Notices.end());

    // Deleting the receiver through its unit takes its stream configuration along.
    Unit->DeleteChannel(static_cast<uint32_t>(Unit->IndexOfChannel(Input(6))));
    EXPECT_EQ(Configs()->Size(), 0u);
    EXPECT_EQ(Proj().Steps.Count(u"Delete SubChannel(0) AES Stream Config"), 1u);
}

} // namespace iochannelrecordtests

namespace iochannelrecordtests {

// Device links as the project answers them: pairs of channels linked both ways.
class TChannelLinkServices : public IUnitProjectServices {
public:
    bool CheckInterfaceRule(const UnicodeString&, IIOUnit*, Hwinfo_ns::IUnitPortManager*, uint32_t) override {
        return true;
    }
    bool RemoveUnitLinks(IIOUnit*) override { return false; }
    IPXChannel* ResolveDeviceLink(IPXChannel* Channel) override {
        auto Found = Links.find(Channel);
        return Found != Links.end() ? Found->second : nullptr;
    }
    void Link(TIOChannel* A, TIOChannel* B) {
        Links[A] = B;
        Links[B] = A;
    }
    std::map<IPXChannel*, IPXChannel*> Links;
};

class IOChannelLinks : public IOChannelRecords {
protected:
    void SetUp() override {
        IOChannelRecords::SetUp();
        Previous = GetUnitProjectServices();
        SetUnitProjectServices(&Services);
    }
    void TearDown() override {
        SetUnitProjectServices(Previous);
        IOChannelRecords::TearDown();
    }
    TChannelLinkServices Services;
    IUnitProjectServices* Previous = nullptr;
};

TEST_F(IOChannelLinks, TwoLinkedChannelsTakeOverALabelOnceWithoutPingPong) {
    TIOChannel* A = Input(0);
    TIOChannel* B = ChannelWithID(Source, SourceIn + 0);
    Services.Link(A, B);
    A->SetPropData(u"Headroom", TVAQPropertyData(int32_t{-20}));
    ASSERT_TRUE(A->SetLabel(u"Linked", false));
    EXPECT_EQ(B->GetLabel(), u"Linked");
    EXPECT_EQ(B->GetPropValue<int32_t>(u"Headroom"), A->GetPropValue<int32_t>(u"Headroom"));
    // The copy into the linked channel does not tell the links again: the label change returns.
    EXPECT_EQ(A->GetLabel(), u"Linked");
    ASSERT_TRUE(B->SetLabel(u"Back", false));
    EXPECT_EQ(A->GetLabel(), u"Back");
}

TEST_F(IOChannelLinks, ALinkedPartnerFollowsAStereoSplitOnce) {
    TIOChannel* Stereo = Input(2);
    TIOChannel* Partner = ChannelWithID(Source, SourceIn + 2);
    ASSERT_EQ(Partner->GetAudioFormat(), 1u);
    Services.Link(Stereo, Partner);
    ASSERT_TRUE(Unit->SetChannelStereo(Stereo, false));
    EXPECT_EQ(Stereo->GetAudioFormat(), 0u);
    EXPECT_EQ(Partner->GetAudioFormat(), 0u);
    EXPECT_NE(ChannelWithID(Source, SourceIn + 3), nullptr);
    // Through the interface the audio section uses: true only when the format changed.
    ITBChannel* AsSection = Stereo;
    EXPECT_FALSE(Unit->SetChannelStereo(AsSection, false));
    EXPECT_TRUE(Unit->SetChannelStereo(AsSection, true));
    EXPECT_EQ(Partner->GetAudioFormat(), 1u);
    EXPECT_EQ(ChannelWithID(Source, SourceIn + 3), nullptr);
}

} // namespace iochannelrecordtests
