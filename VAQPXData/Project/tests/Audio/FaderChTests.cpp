// Fader channels: the model and its bit fields, the stream, the source, stereo and multichannel rules, the clean-feed
// bus, the reactions to label, pool and mute logic, the provided ids, mixer membership, set-up and removal, copies,
// accepted sources, the state word, the fader queries and the editors' columns.
#include "FaderChTestSupport.h"

#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"

namespace faderchtests {

using namespace faderchtest;

using FaderCh = FaderChTest;

// An application object whose service mode the test sets.
class TFaderChModeApp : public Vaqapp::TVAQAppBase {
public:
    TFaderChModeApp() : TVAQAppBase(0) {}
    uint32_t GetVAQMode() override { return Mode; }
    uint32_t Mode = 0;
};

// ---- model

TEST_F(FaderCh, NewChannelHasItsPropertiesInTableOrderAndItsDefaults) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    TObjectsList Names;
    Channel.ListProperties(Names, false);
    const std::vector<std::u16string> Expected = {u"MixerID",
                                                  u"Label",
                                                  u"AltLabel",
                                                  u"DefaultView",
                                                  u"Pool",
                                                  u"Pagebreak",
                                                  u"AutoOn",
                                                  u"MultiChannel",
                                                  u"CleanFeed",
                                                  u"Stereo",
                                                  u"OnStartChecked",
                                                  u"OnStartCheckable",
                                                  u"AutoOff",
                                                  u"HasAltSource",
                                                  u"TimerReset",
                                                  u"Voice",
                                                  u"PGM1",
                                                  u"AutoOffAir",
                                                  u"AutoPFL",
                                                  u"SoloEffectReturn",
                                                  u"SnapshotType",
                                                  u"FaderStart",
                                                  u"RoutingRule",
                                                  u"LF1",
                                                  u"LF2",
                                                  u"FF1OnReset",
                                                  u"FF2OnReset",
                                                  u"PhantomPower",
                                                  u"FreezeAGC",
                                                  u"PFL1MUTELOGIC",
                                                  u"PFL2MUTELOGIC",
                                                  u"DefaultAnalogGain",
                                                  u"CombinedLogic",
                                                  u"MuteLogic",
                                                  u"MicSource",
                                                  u"MicControl",
                                                  u"Source",
                                                  u"BaseLogicProviderID",
                                                  u"FaderStartProviderID",
                                                  u"PFLProviderID",
                                                  u"FaderFctProviderID",
                                                  u"FaderFct2ProviderID",
                                                  u"ChannelPotProviderID",
                                                  u"AltSource",
                                                  u"AMXOn",
                                                  u"AMXPassive",
                                                  u"AMXGroup",
                                                  u"AMXWeight",
                                                  u"VAQMode",
                                                  u"LampSource",
                                                  u"ReadySignal",
                                                  u"MuteCondition",
                                                  u"LampSource2",
                                                  u"ChannelOn",
                                                  u"ChannelOff",
                                                  u"VoiceOn",
                                                  u"VoiceOff",
                                                  u"PreAmpControl",
                                                  u"OnStart",
                                                  u"LampSource1_2",
                                                  u"LampSource2_2",
                                                  u"SpecialInfo",
                                                  u"Color",
                                                  u"MuteLogic_1",
                                                  u"MuteLogic_2",
                                                  u"Icon",
                                                  u"Category",
                                                  u"MuteGroup"};
    ASSERT_EQ(Expected.size(), 68u);
    std::vector<std::u16string> Found;
    for (const auto& Entry : Names)
        Found.push_back(std::u16string(Entry.GetName()));
    ASSERT_GE(Found.size(), Expected.size());
    EXPECT_EQ(std::vector<std::u16string>(Found.begin(), Found.begin() + 68), Expected);

    // In its list the channel carries the list's element name; on its own its own.
    TFaderCh Loose(nullptr);
    EXPECT_EQ(std::u16string(Loose.GetElemName()), u"FADERCH");
    EXPECT_EQ(Channel.GetTypeTag(), u"CH");
    EXPECT_EQ(Channel.GetEditFlags(), 1u);
    EXPECT_EQ(Channel.GetMixerNumber(), 255u);
    EXPECT_EQ(Channel.GetPropText(u"FaderStart", nullptr, UnicodeString()), u"Off");
    EXPECT_EQ(Channel.GetPropValue<int32_t>(u"DefaultAnalogGain"), 0);
    EXPECT_FALSE(Channel.GetSource().IsSet());
    EXPECT_EQ(Channel.MCSources().Size(), 0u);
    EXPECT_EQ(Channel.GetOptions() | Channel.GetOptions2() | Channel.GetLogicFcts(), 0u);
    EXPECT_EQ(Channel.GetAMXOptions(), 0u);
}

TEST_F(FaderCh, OccupiesFourLogicAddressesAndOnePotAddress) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    TLogicProviderID& Base = Channel.GetBaseProvider();
    const uint16_t First = Base.GetLogicBase();
    ASSERT_NE(First, 0u);
    EXPECT_EQ(Base.GetLogicKind(), 3u);
    EXPECT_EQ(Base.GetLogicCount(), 4u);
    EXPECT_FALSE(Device->GetLogicProviderIDs()->Holds(&Base));
    const struct {
        TLogicProviderID* Provider;
        uint8_t Kind;
    } Subs[] = {{&Channel.GetFaderStartProvider(), 3},
                {&Channel.GetPFLProvider(), 5},
                {&Channel.GetFaderFctProvider(), 4},
                {&Channel.GetFaderFct2Provider(), 23}};
    for (uint16_t Offset = 0; Offset < 4; ++Offset) {
        EXPECT_EQ(Device->GetLogicProviderIDs()->GetLPIDByAddr(static_cast<uint16_t>(First + Offset)),
                  Subs[Offset].Provider)
            << Offset;
        EXPECT_EQ(Subs[Offset].Provider->GetLogicKind(), Subs[Offset].Kind) << Offset;
        EXPECT_EQ(Channel.GetLogicProvider(Offset, 0), Subs[Offset].Provider) << Offset;
    }
    EXPECT_EQ(Channel.GetLogicProviderCount(0), 4u);
    EXPECT_EQ(Channel.GetLogicProviderCount(1), 1u);
    EXPECT_EQ(Channel.GetLogicProvider(4, 0), nullptr);
    EXPECT_EQ(Channel.GetLogicProvider(7, 1), &Base);
    EXPECT_EQ(Channel.GetPotProviderCount(0), 1u);
    EXPECT_EQ(Channel.GetPotProvider(0, 0), &Channel.GetChannelPotProvider());
    EXPECT_EQ(Channel.GetPotProvider(1, 0), nullptr);
    EXPECT_NE(Channel.GetChannelPotProvider().GetPotBase(), 0u);
    // A second channel takes the next block.
    TFaderCh& Second = AddChannel();
    EXPECT_GE(Second.GetBaseProvider().GetLogicBase(), First + 4);
    EXPECT_NE(Second.GetChannelPotProvider().GetPotBase(), Channel.GetChannelPotProvider().GetPotBase());
}

TEST_F(FaderCh, SearchNamesAreTheFixedList) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    TObjectsList List;
    List.push_back(TListObject(u"Stale"));
    ASSERT_TRUE(Channel.ListSearchProps(List));
    ASSERT_EQ(List.size(), 46u);
    EXPECT_EQ(std::u16string(List[0].GetName()), u"MixerID");
    EXPECT_EQ(std::u16string(List[3].GetName()), u"DefaultVIew");
    EXPECT_EQ(std::u16string(List[15].GetName()), u"AutoPFL");
    EXPECT_EQ(std::u16string(List[List.size() - 1].GetName()), u"Color");
}

TEST_F(FaderCh, BitPropertiesLandInTheirBytes) {
    AddConsole();
    const struct {
        const char16_t* Name;
        uint32_t Value;
        uint32_t Options, Options2, LogicFcts, AMX;
    } Cases[] = {
        {u"AutoOn", 1, 0x01, 0, 0, 0},
        {u"Pagebreak", 1, 0x02, 0, 0, 0},
        {u"CleanFeed", 1, 0x08, 0, 0, 0},
        {u"Stereo", 1, 0x10, 0, 0, 0},
        {u"AutoOff", 1, 0x40, 0, 0, 0},
        {u"HasAltSource", 1, 0x80, 0, 0, 0},
        {u"MultiChannel", 1, 0x04, 0, 0, 0},
        {u"TimerReset", 1, 0, 0, 0x01, 0},
        {u"Voice", 1, 0, 0, 0x02, 0},
        {u"SoloEffectReturn", 1, 0, 0, 0x20, 0},
        {u"LF1", 1, 0, 0x01, 0, 0},
        {u"PhantomPower", 1, 0, 0x10, 0, 0},
        {u"PFL2MUTELOGIC", 1, 0, 0x80, 0, 0},
        {u"AMXOn", 1, 0, 0, 0, 0x10000000},
        {u"AMXPassive", 1, 0, 0, 0, 0x00100000},
        {u"AMXGroup", 2, 0, 0, 0, 0x00020000},
    };
    TFaderChTestMixer& Mixer = AddMixer(1);
    (void)Mixer;
    for (const auto& Case : Cases) {
        TFaderCh& Channel = AddChannel();
        Channel.SetMixer(1);
        Set(Channel, Case.Name, Case.Value);
        const std::string Name = UnicodeString(Case.Name).ToUtf8();
        EXPECT_EQ(Channel.GetOptions(), Case.Options) << Name;
        EXPECT_EQ(Channel.GetOptions2(), Case.Options2) << Name;
        EXPECT_EQ(Channel.GetLogicFcts(), Case.LogicFcts) << Name;
        EXPECT_EQ(Channel.GetAMXOptions(), Case.AMX) << Name;
    }
}

TEST_F(FaderCh, ValueRangesAndTexts) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    Channel.SetPropValue(u"AMXWeight", int8_t{-30});
    EXPECT_EQ(Channel.GetAMXOptions() & 0xFF, 0xE2u);
    EXPECT_EQ(Channel.GetPropText(u"AMXWeight", nullptr, UnicodeString()), u"-15.0 dB");
    Set(Channel, u"FaderStart", 3);
    EXPECT_EQ(Channel.GetPropText(u"FaderStart", nullptr, UnicodeString()), u"-40 dB");
    for (uint32_t Value : {7u, 255u}) {
        Set(Channel, u"FaderStart", Value);
        EXPECT_EQ(Number(Channel, u"FaderStart"), Value);
    }
    for (int8_t Gain : {int8_t{-20}, int8_t{75}}) {
        Channel.SetPropValue(u"DefaultAnalogGain", Gain);
        EXPECT_EQ(Channel.GetPropValue<int8_t>(u"DefaultAnalogGain"), Gain);
    }
    // A gain outside -20 to 75 dB is refused, whatever the kind it comes in.
    for (const TVAQPropertyData& Gain :
         {TVAQPropertyData(int32_t{100}), TVAQPropertyData(int32_t{76}), TVAQPropertyData(int32_t{-21}),
          TVAQPropertyData(int8_t{-128}), TVAQPropertyData(uint8_t{200}), TVAQPropertyData(uint32_t{0xFFFFFFFF})}) {
        Channel.SetPropData(u"DefaultAnalogGain", Gain);
        EXPECT_EQ(Channel.GetPropValue<int8_t>(u"DefaultAnalogGain"), 75) << Gain.AsInt32();
    }
    EXPECT_EQ(Channel.GetPropText(u"DefaultAnalogGain", nullptr, UnicodeString()).find(u"dB") != UnicodeString::npos,
              true);
    // "MicControl" and "PreAmpControl" are one logic id.
    Set(Channel, u"MicControl", 0x05000044);
    EXPECT_EQ(Number(Channel, u"PreAmpControl"), 0x05000044u);
    Set(Channel, u"PreAmpControl", 0x05000045);
    EXPECT_EQ(Number(Channel, u"MicControl"), 0x05000045u);
}

// ---- sources, stereo, multichannel

TEST_F(FaderCh, FirstSourceNamesTheChannelAndDecidesStereo) {
    AddConsole();
    TFaderChTestRange& StereoRange = AddRange(5, 1, 0x100);
    TFaderChTestRange& MonoRange = AddRange(5, 0, 0x200);
    TFaderCh& Channel = AddChannel();
    SetAudio(Channel, u"Source", StereoRange.ValueOf(1));
    // A stereo channel's stereo source is taken from its first sub-channel.
    EXPECT_EQ(Channel.GetSource().GetAudioIDValue(), StereoRange.ValueOf(0));
    EXPECT_TRUE(Channel.IsStereo());
    EXPECT_FALSE(Channel.GetOwnLabel().GetText().empty());
    const UnicodeString Label = Channel.GetOwnLabel().GetText();
    // A second source changes neither.
    SetAudio(Channel, u"Source", MonoRange.ValueOf(0));
    EXPECT_EQ(Channel.GetSource().GetAudioIDValue(), MonoRange.ValueOf(0));
    EXPECT_TRUE(Channel.IsStereo());
    EXPECT_EQ(Channel.GetOwnLabel().GetText(), Label);

    // With "CleanFeed" set, or an assigned alternative source, the first source decides nothing.
    AddMixer(1);
    TFaderCh& Fed = AddChannel();
    Fed.SetMixer(1);
    ASSERT_TRUE(Fed.SetCleanFeed(true, true));
    SetAudio(Fed, u"Source", StereoRange.ValueOf(0));
    EXPECT_FALSE(Fed.IsStereo());
    EXPECT_TRUE(Fed.GetOwnLabel().GetText().empty());
    TFaderCh& Alt = AddChannel();
    SetAudio(Alt, u"AltSource", MonoRange.ValueOf(2));
    SetAudio(Alt, u"Source", StereoRange.ValueOf(0));
    EXPECT_FALSE(Alt.IsStereo());
    EXPECT_TRUE(Alt.GetOwnLabel().GetText().empty());
}

TEST_F(FaderCh, SourceFormatsElevenAndTwelveClearStereo) {
    AddConsole();
    for (uint32_t Type : {10u, 11u, 12u}) {
        TFaderChTestRange& Range = AddRange(Type, 1, 0x100 + 0x10 * Type);
        TFaderCh& Channel = AddChannel();
        Set(Channel, u"Stereo", 1);
        SetAudio(Channel, u"Source", Range.ValueOf(0));
        // Format 10 keeps the flag as it was; 11 and 12 switch it off after the write.
        EXPECT_EQ(Channel.IsStereo(), Type == 10) << Type;
    }
}

TEST_F(FaderCh, StereoSetsTheSourceFilter) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    Set(Channel, u"Stereo", 1);
    EXPECT_EQ(Channel.GetSource().GetPreferredSubChannel(), 0u);
    Set(Channel, u"Stereo", 0);
    EXPECT_EQ(Channel.GetSource().GetPreferredSubChannel(), 255u);
}

TEST_F(FaderCh, MultiChannelAndAlternativeSourceExcludeEachOther) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    Set(Channel, u"HasAltSource", 1);
    Set(Channel, u"MultiChannel", 1);
    EXPECT_FALSE(Channel.IsMultiChannel());
    EXPECT_EQ(Channel.MCSources().Size(), 0u);
    Set(Channel, u"HasAltSource", 0);
    Set(Channel, u"MultiChannel", 1);
    ASSERT_TRUE(Channel.IsMultiChannel());
    const char16_t* Names[] = {u"Left", u"Right", u"Center", u"LFE", u"Left Surround", u"Right Surround"};
    ASSERT_EQ(Channel.MCSources().Size(), 6u);
    for (uint32_t Index = 0; Index < 6; ++Index) {
        EXPECT_EQ(Channel.MCSources()[Index].GetName(), Names[Index]);
        EXPECT_EQ(Channel.MCSources()[Index].GetPreferredSubChannel(), Index);
        EXPECT_TRUE(Channel.HasProperty(Platform::Format(u"MCSOURCE_%u", Index), false)) << Index;
    }
    EXPECT_EQ(Channel.GetDynaPropCount(uint16_t{2}), 6);
    Set(Channel, u"HasAltSource", 1);
    EXPECT_EQ(Channel.GetOptions() & TFaderCh::OptHasAltSource, 0u);
    Set(Channel, u"MultiChannel", 0);
    EXPECT_EQ(Channel.MCSources().Size(), 0u);
    EXPECT_FALSE(Channel.HasProperty(u"MCSOURCE_0", false));
}

// ---- clean feed

TEST_F(FaderCh, CleanFeedNeedsAMixerWithRoom) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    EXPECT_TRUE(Channel.SetCleanFeed(true, true));
    EXPECT_FALSE(Channel.IsCleanFeed());
    EXPECT_EQ(BusCount(), 0u);
    TFaderChTestMixer& Mixer = AddMixer(1);
    Channel.SetMixer(1);
    Mixer.Room = 0;
    Set(Channel, u"CleanFeed", 1);
    EXPECT_FALSE(Channel.IsCleanFeed());
    // A refused write creates no bus, not even through the operation.
    EXPECT_TRUE(Channel.SetCleanFeed(true, true));
    EXPECT_FALSE(Channel.IsCleanFeed());
    EXPECT_EQ(BusCount(), 0u);
    EXPECT_EQ(Mixer.Made, 0);
    ASSERT_FALSE(Mixer.Asked.empty());
    EXPECT_EQ(Mixer.Asked.back().Wanted, 1u);
    EXPECT_TRUE(Mixer.Asked.back().PerChannel);
    Mixer.Room = 1;
    EXPECT_TRUE(Channel.SetCleanFeed(true, true));
    EXPECT_TRUE(Channel.IsCleanFeed());
    EXPECT_FALSE(Channel.SetCleanFeed(true, true));
    EXPECT_EQ(Mixer.Made, 1);
}

TEST_F(FaderCh, CleanFeedReusesAFreeBusElseTheMixerMakesOne) {
    AddConsole();
    TFaderChTestMixer& Mixer = AddMixer(2);
    TFaderChTestBus& Taken = AddBus();
    TFaderChTestBus& Free = AddBus();
    TFaderCh& Other = AddChannel();
    Taken.Source = Other.GetItemIDProvider();
    TFaderCh& Channel = AddChannel();
    Channel.SetMixer(2);
    Set(Channel, u"Stereo", 1);
    Channel.SetPropData(u"Label", TVAQPropertyData(u"Vox"));
    Set(Channel, u"CleanFeed", 1);
    ASSERT_TRUE(Channel.IsCleanFeed());
    EXPECT_EQ(Mixer.Made, 0);
    EXPECT_EQ(Free.Source, Channel.GetItemIDProvider());
    EXPECT_EQ(Free.BusType, 3);
    EXPECT_TRUE(Free.Stereo);
    Channel.SetPropData(u"Label", TVAQPropertyData(u"Host"));
    EXPECT_EQ(Free.Label, u"Host");

    TFaderCh& Mono = AddChannel();
    Mono.SetMixer(2);
    Set(Mono, u"CleanFeed", 1);
    EXPECT_EQ(Mixer.Made, 1);
    ASSERT_EQ(BusCount(), 3u);
    EXPECT_EQ(Bus(2)->Source, Mono.GetItemIDProvider());
    EXPECT_FALSE(Bus(2)->Stereo);

    // Off deletes the bus with an undo step, except on a wizard device.
    Root->GetUndoManager()->BeginEdit();
    Set(Mono, u"CleanFeed", 0);
    EXPECT_NE(LastStepCaptions().find(u"Delete CF"), std::u16string::npos);
    Root->GetUndoManager()->EndEdit(u"off");
    EXPECT_EQ(BusCount(), 2u);
    Device->SetPropValue(u"WizType", uint8_t{1});
    EXPECT_TRUE(Channel.SetCleanFeed(false, true));
    EXPECT_EQ(BusCount(), 2u);
    EXPECT_TRUE(Free.IsCFSourceEmpty());
}

TEST_F(FaderCh, BusMovingToAnotherChannelLeavesTheFirstFlagOff) {
    AddConsole();
    AddMixer(1);
    TFaderCh& A = AddChannel();
    TFaderCh& B = AddChannel();
    A.SetMixer(1);
    B.SetMixer(1);
    ASSERT_TRUE(A.SetCleanFeed(true, true));
    ASSERT_EQ(BusCount(), 1u);
    TFaderChTestBus* Moving = Bus(0);
    // What a bus does when its "CFSource" changes from A to B.
    Moving->Source = B.GetItemIDProvider();
    EXPECT_TRUE(A.SetCleanFeed(false, false));
    EXPECT_TRUE(B.SetCleanFeed(true, false));
    EXPECT_FALSE(A.IsCleanFeed());
    EXPECT_TRUE(B.IsCleanFeed());
    ASSERT_EQ(BusCount(), 1u);
    EXPECT_EQ(Bus(0)->Source, B.GetItemIDProvider());
    // Off without delete lets go of the bus first and keeps it.
    EXPECT_TRUE(B.SetCleanFeed(false, false));
    EXPECT_EQ(BusCount(), 1u);
    EXPECT_TRUE(Bus(0)->IsCFSourceEmpty());
}

// ---- reactions

TEST_F(FaderCh, PotLabelFollowsTheChannelUnlessTheUserNamedIt) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    const struct {
        const char16_t* Before;
        const char16_t* After;
    } Cases[] = {{u"", u"Pot. Drums"}, {u"Pot.x", u"Pot. Drums"}, {u"Mic", u"Mic"}};
    for (const auto& Case : Cases) {
        IEncoder* Pot = AudioOf(*Device).AppendPot();
        ASSERT_NE(Pot, nullptr);
        Pot->SetPotIDValue(Channel.GetChannelPotProvider().GetPotBase());
        Pot->GetEncoderObject()->AsEditObject()->SetLabel(Case.Before);
        Channel.SetPropData(u"Label", TVAQPropertyData(u"Drums"));
        EXPECT_EQ(dynamic_cast<TPXObject*>(Pot->GetEncoderObject())->GetOwnLabel().GetText(), UnicodeString(Case.After))
            << UnicodeString(Case.Before).ToUtf8();
        Channel.SetPropData(u"Label", TVAQPropertyData(u""));
        AudioOf(*Device).GetPots()->Delete(AudioOf(*Device).GetPots()->GetByIndex(0));
    }
}

TEST_F(FaderCh, MuteLogicFlagsSetBothSets) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    Set(Channel, u"MuteLogic_2", 1);
    EXPECT_EQ(Number(Channel, u"MuteLogic_2"), 1u);
    EXPECT_EQ(Number(Channel, u"MuteLogic_1"), 0u);
    auto Bits = [&](const char16_t* Name) {
        auto* Set = dynamic_cast<IItemIDBits*>(Channel.GetPropValue<IVAQClass*>(Name));
        return Set != nullptr && Set->IsBitSet(1);
    };
    EXPECT_TRUE(Bits(u"MuteLogic"));
    EXPECT_TRUE(Bits(u"CombinedLogic"));
    Set(Channel, u"MuteLogic_2", 0);
    EXPECT_FALSE(Bits(u"MuteLogic"));
    EXPECT_FALSE(Bits(u"CombinedLogic"));
}

TEST_F(FaderCh, OnStartFlagsUseTheDeviceRunningSource) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    const uint32_t Running = TFaderCh::DeviceLogicID(Device, 3);
    ASSERT_NE(Running, 0u);
    EXPECT_EQ(Channel.GetDefaultOnStart(), Running);
    EXPECT_EQ(Number(Channel, u"OnStartChecked"), 0u);
    EXPECT_EQ(Number(Channel, u"OnStartCheckable"), 1u);
    Set(Channel, u"OnStartChecked", 1);
    EXPECT_EQ(Number(Channel, u"OnStart"), Running);
    EXPECT_EQ(Number(Channel, u"OnStartCheckable"), 1u);
    Set(Channel, u"OnStart", Running + 1);
    EXPECT_EQ(Number(Channel, u"OnStartCheckable"), 0u);
    Set(Channel, u"OnStartChecked", 0);
    EXPECT_EQ(Number(Channel, u"OnStart"), 0u);
    // Without a logic container there is no default.
    EXPECT_EQ(TFaderCh::DeviceLogicID(nullptr, 3), 0u);
}

TEST_F(FaderCh, ServiceModeFollowsTheApplication) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    EXPECT_EQ(Number(Channel, u"VAQMode"), 0u);
    {
        TFaderChModeApp App;
        EXPECT_EQ(Number(Channel, u"VAQMode"), 0u);
        App.Mode = 1;
        EXPECT_EQ(Number(Channel, u"VAQMode"), 1u);
    }
    EXPECT_EQ(Number(Channel, u"VAQMode"), 0u);
}

// ---- mixer membership

TEST_F(FaderCh, JoiningAMixerKeepsOneSnapshotChannel) {
    AddConsole();
    AddMixer(3);
    TFaderCh& Channel = AddChannel();
    Channel.SetID(7, sidNotify);
    IBOBaseVector* Snapshots = Device->GetSnapshotChannels();
    Root->GetUndoManager()->BeginEdit();
    EXPECT_TRUE(Channel.SetMixer(3));
    EXPECT_NE(LastStepCaptions().find(u"Insert SnapshotCHannel"), std::u16string::npos);
    Root->GetUndoManager()->EndEdit(u"join");
    EXPECT_EQ(Channel.GetMixerNumber(), 3u);
    ASSERT_EQ(Snapshots->Size(), 1u);
    auto* Snapshot = dynamic_cast<TFaderChTestSnapshot*>(Snapshots->GetByIndex(0));
    ASSERT_NE(Snapshot, nullptr);
    EXPECT_EQ(Snapshot->Channel, 7u);
    EXPECT_EQ(Snapshot->Mixer, 3u);
    EXPECT_GE(Snapshot->GetID(), 1u);
    EXPECT_LE(Snapshot->GetID(), 8u);
    // The current number again: nothing new.
    EXPECT_TRUE(Channel.SetMixer(3));
    EXPECT_EQ(Snapshots->Size(), 1u);
    AddMixer(4);
    EXPECT_TRUE(Channel.SetMixer(4));
    EXPECT_EQ(Snapshots->Size(), 1u);
    EXPECT_EQ(Snapshot->Mixer, 4u);
}

TEST_F(FaderCh, FullSnapshotListLeavesTheChannelInItsMixerWithAWarning) {
    Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 1;
    AddConsole();
    AddMixer(1);
    TFaderCh& First = AddChannel();
    First.SetID(1, sidNotify);
    First.SetMixer(1);
    TFaderCh& Second = AddChannel();
    Second.SetID(2, sidNotify);
    vaqtest::TLogCapture Log;
    EXPECT_TRUE(Second.SetMixer(1));
    EXPECT_EQ(Second.GetMixerNumber(), 1u);
    EXPECT_EQ(Device->GetSnapshotChannels()->Size(), 1u);
    EXPECT_FALSE(Log.With(u"no free snapshot channel").empty());
}

// ---- set-up and removal

TEST_F(FaderCh, AddingSetsUpIdsAndSources) {
    AddConsole();
    Device->SetPropValue(u"WizMode", uint8_t{1});
    TFaderCh& Channel = AddChannel();
    const uint32_t ItemID = Channel.GetItemIDProvider()->GetID();
    EXPECT_GE(ItemID, 1u);
    EXPECT_LE(ItemID, 250u);
    EXPECT_EQ(Number(Channel, u"ReadySignal"), TFaderCh::DeviceLogicID(Device, 29));
    EXPECT_NE(Number(Channel, u"ReadySignal"), 0u);
    EXPECT_EQ(Number(Channel, u"LampSource"), Channel.GetFaderFctProvider().GetLogicID());
    EXPECT_EQ(Number(Channel, u"LampSource2"), Channel.GetFaderFct2Provider().GetLogicID());
    EXPECT_EQ(Channel.GetOptions2() & 0x03, 0u);
}

TEST_F(FaderCh, RemovingGivesBackBusSnapshotReferencesAndItemID) {
    AddConsole();
    AddMixer(1);
    TFaderCh& Channel = AddChannel();
    TFaderCh& Referrer = AddChannel();
    Channel.SetMixer(1);
    ASSERT_TRUE(Channel.SetCleanFeed(true, true));
    ASSERT_EQ(BusCount(), 1u);
    Set(Referrer, u"MuteCondition", Channel.GetPFLProvider().GetLogicID());
    ASSERT_NE(Number(Referrer, u"MuteCondition"), 0u);
    const uint32_t ID = Channel.GetID();
    Channel.BeforeDelete();
    EXPECT_EQ(BusCount(), 0u);
    auto* Snapshot = dynamic_cast<TFaderChTestSnapshot*>(Device->GetSnapshotChannels()->GetByIndex(0));
    ASSERT_NE(Snapshot, nullptr);
    EXPECT_EQ(Snapshot->Dropped, std::vector<uint32_t>{ID});
    EXPECT_EQ(Number(Referrer, u"MuteCondition"), 0u);
}

// ---- copies

TEST_F(FaderCh, CopyTakesDeviceAndMixerSettingsOnlyFromItsOwn) {
    AddConsole(5);
    TFaderChTestMixer& Mixer = AddMixer(1);
    TFaderCh& Source = AddChannel();
    Source.SetMixer(1);
    Source.SetPropData(u"Label", TVAQPropertyData(u"Src"));
    Set(Source, u"Stereo", 1);
    Set(Source, u"Voice", 1);
    Set(Source, u"FaderStart", 4);
    Source.SetPropValue(u"DefaultAnalogGain", int8_t{12});
    Set(Source, u"AMXOn", 1);
    Set(Source, u"LF2", 1);
    Source.SetPropData(u"AltLabel", TVAQPropertyData(u"Keep"));
    ASSERT_TRUE(Source.SetCleanFeed(true, true));

    TFaderCh& Same = AddChannel();
    Same.SetMixer(1);
    Mixer.Room = 0;
    EXPECT_EQ(Same.CopyPropertiesFrom(&Source), 1);
    EXPECT_EQ(Same.GetOwnLabel().GetText(), u"Src");
    EXPECT_EQ(Same.GetOptions(), Source.GetOptions() & ~TFaderCh::OptCleanFeed);
    EXPECT_EQ(Same.GetLogicFcts(), Source.GetLogicFcts());
    EXPECT_EQ(Same.GetOptions2(), Source.GetOptions2());
    EXPECT_EQ(Same.GetAMXOptions(), Source.GetAMXOptions());
    EXPECT_EQ(Number(Same, u"FaderStart"), 4u);
    EXPECT_EQ(Same.GetPropValue<int8_t>(u"DefaultAnalogGain"), 12);
    EXPECT_FALSE(Same.IsCleanFeed());
    EXPECT_EQ(Same.GetPropText(u"AltLabel", nullptr, UnicodeString()), u"");
    EXPECT_EQ(Same.GetMixerNumber(), 1u);

    Mixer.Room = 2;
    TFaderCh& WithRoom = AddChannel();
    WithRoom.SetMixer(1);
    WithRoom.CopyPropertiesFrom(&Source);
    EXPECT_TRUE(WithRoom.IsCleanFeed());
    EXPECT_NE(WithRoom.FindCleanFeedBus(), nullptr);
    EXPECT_EQ(Source.CopyPropertiesFrom(&Mixer), 0);
}

// ---- accepted sources and the state word

TEST_F(FaderCh, AcceptedSources) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    const struct {
        bool CleanFeed;
        uint32_t Type;
        bool ForMic;
        bool Accepted;
    } Cases[] = {
        {false, 11, false, true}, {true, 11, false, false}, {true, 10, false, false}, {false, 18, false, false},
        {true, 18, false, false}, {false, 0, true, true},   {false, 7, false, true},  {false, 7, true, false},
    };
    for (const auto& Case : Cases) {
        TFaderChTestRange& Range = AddRange(Case.Type, 0, 0x400 + static_cast<uint32_t>(Ranges.size()) * 0x10);
        TAudioID Candidate(Root.get(), Case.Type == 0 ? 0 : Range.ValueOf(0));
        Channel.GetOptions();
        if (Case.CleanFeed != Channel.IsCleanFeed()) {
            AddMixer(static_cast<uint8_t>(Ranges.size()));
            Channel.SetMixer(static_cast<uint8_t>(Ranges.size()));
            Channel.SetCleanFeed(Case.CleanFeed, true);
        }
        ASSERT_EQ(Channel.IsCleanFeed(), Case.CleanFeed);
        IAudioID* Holder = &Channel.GetSource();
        if (Case.ForMic)
            Holder = dynamic_cast<IAudioID*>(Channel.GetPropValue<IVAQClass*>(u"MicSource"));
        ASSERT_NE(Holder, nullptr);
        EXPECT_EQ(Channel.CanReferenceAudio(Holder, &Candidate, TAudioIDContext{}), Case.Accepted)
            << Case.Type << (Case.ForMic ? " mic" : "") << (Case.CleanFeed ? " cf" : "");
    }
}

TEST_F(FaderCh, SpecialInfoBits) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    // A new channel: "OnStart" empty (bit 6) and no referring layer (bit 8).
    EXPECT_EQ(Channel.GetSpecialInfo(), (1u << 6) | (1u << 8));
    EXPECT_EQ(Number(Channel, u"SpecialInfo"), Channel.GetSpecialInfo());
    const struct {
        uint32_t Type;
        uint32_t Bits;
    } Formats[] = {{10, 1u << 0}, {12, 1u << 0}, {19, 1u << 1}, {7, 0}};
    for (const auto& Case : Formats) {
        TFaderChTestRange& Range = AddRange(Case.Type, 0, 0x600 + 0x10 * Case.Type);
        TFaderCh& Other = AddChannel();
        SetAudio(Other, u"Source", Range.ValueOf(0));
        EXPECT_EQ(Other.GetSpecialInfo() & 0x3, Case.Bits) << Case.Type;
    }
    TFaderChTestMixer& Mixer = AddMixer(1);
    Channel.SetMixer(1);
    Mixer.Room = 0;
    Mixer.AutoMix = true;
    EXPECT_EQ(Channel.GetSpecialInfo() & 0x30, 0x30u);
    Mixer.Room = 1;
    EXPECT_EQ(Channel.GetSpecialInfo() & 0x30, 0x20u);
    Set(Channel, u"OnStart", TFaderCh::DeviceLogicID(Device, 3) + 1);
    EXPECT_EQ(Channel.GetSpecialInfo() & (1u << 6), 0u);
    // Stereo source of format 7 without a fitting processor's count: bit 7 clear.
    TFaderChTestRange& Range = AddRange(7, 1, 0x700);
    SetAudio(Channel, u"Source", Range.ValueOf(0));
    Set(Channel, u"Stereo", 1);
    EXPECT_EQ(Channel.GetSpecialInfo() & (1u << 7), 0u);
    EXPECT_EQ(Channel.GetSpecialInfo() & 0xFFFFFC00u, 0u);
}

// ---- faders and columns

TEST_F(FaderCh, FindFaderWalksFadersAndLayers) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    uint32_t Layer = 9;
    EXPECT_EQ(Channel.FindFader(Layer), nullptr);
    EXPECT_EQ(Layer, 0u);
    IBOBaseVector* Faders = AudioOf(*Device).GetFaders();
    std::vector<TFaderChTestFader*> Made;
    for (int Index = 0; Index < 3; ++Index) {
        Made.push_back(new TFaderChTestFader(dynamic_cast<IBlockObject*>(Faders)));
        Faders->InsertElem(InvalidIndex, Made.back(), false);
    }
    TFaderCh& Other = AddChannel();
    Made[0]->Channels[2] = &Other;
    Made[2]->Channels[2] = &Channel;
    EXPECT_EQ(Channel.FindFader(Layer), Made[2]);
    EXPECT_EQ(Layer, 2u);
    EXPECT_TRUE(Channel.CheckLayerRefs());
}

TEST_F(FaderCh, ColumnTexts) {
    AddConsole();
    AddMixer(1);
    TFaderCh& Channel = AddChannel();
    Channel.SetMixer(1);
    Set(Channel, u"Stereo", 1);
    Set(Channel, u"AMXOn", 1);
    Set(Channel, u"FaderStart", 2);
    ASSERT_TRUE(Channel.SetCleanFeed(true, true));
    EXPECT_EQ(FaderChColumnText(0, &Channel), u"Stereo");
    EXPECT_EQ(FaderChColumnText(1, &Channel), u"Stereo");
    EXPECT_EQ(FaderChColumnText(3, &Channel), u"N-1");
    EXPECT_EQ(FaderChColumnText(9, &Channel), u"-50 dB");
    EXPECT_EQ(FaderChColumnText(30, &Channel), Channel.GetPropText(u"AMXOn", nullptr, UnicodeString()) + u", " +
                                                   Channel.GetPropText(u"AMXGroup", nullptr, UnicodeString()));
    EXPECT_EQ(FaderChColumnText(32, &Channel), Channel.GetPropText(u"AMXWeight", nullptr, UnicodeString()));
    EXPECT_EQ(FaderChColumnText(41, &Channel), u"");
    EXPECT_EQ(FaderChColumnText(0, nullptr), u"");
    for (uint32_t Column = 0; Column <= 40; ++Column)
        (void)FaderChColumnText(Column, &Channel);
}

} // namespace faderchtests
