// A unit's audio channels built from its part: numbering, kept settings, re-initialisation, default labels, channels
// that match no record, stereo split and join, deletion and their undo steps.
#include "IOUnitAudioTestSupport.h"

namespace iounitaudiotests {

using namespace iounitaudiotest;

using IOUnitAudio = IOUnitAudioTest;

TEST_F(IOUnitAudio, InitAudioNumbersChannelsByBaseOffsetAndDirectionAndCoversMultiChannelRecords) {
    TIOUnit* Unit = AddAudioUnit();
    ASSERT_EQ(Unit->GetAudioIDProviderCount(), 2u);
    const uint32_t In = BaseOf(Unit, false);
    const uint32_t Out = BaseOf(Unit, true);
    // The first output range of the device starts at 0: its first channel is 0x8000.
    EXPECT_EQ(Out, 0u);
    // The record at 5 lies inside the stereo channel at 4 and makes no channel of its own.
    EXPECT_EQ(ChannelIDs(Unit),
              (std::vector<uint32_t>{In + 0, In + 1, In + 2, In + 4, In + 6, In + 7, 0x8000, 0x8001, 0x8002}));
    TIOChannel* Stereo = ChannelWithID(Unit, In + 4);
    ASSERT_NE(Stereo, nullptr);
    EXPECT_EQ(Stereo->GetAudioFormat(), 1u);
    EXPECT_EQ(Stereo->GetSubChannelAudioID(1), In + 5);
    EXPECT_EQ(Stereo->GetLabel(), u"Line 5-6");
    EXPECT_EQ(Stereo->GetHWLabelText(), u"Line 5-6");
    EXPECT_EQ(ChannelWithID(Unit, 0x8002)->GetHWLabelText(), u"Out 3-4");
    EXPECT_EQ(Unit->GetSignalLayoutCRC(), TIOUnit::SignalLayoutChecksum(Unit->GetSignalLayoutText()));
    EXPECT_NE(Unit->GetSignalLayoutCRC(), 0u);
    EXPECT_EQ(Unit->FindChannelBySignal(1, In + 2), ChannelWithID(Unit, In + 2));
    EXPECT_EQ(Unit->FindChannelBySignal(2, 0x8002), ChannelWithID(Unit, 0x8002));
    EXPECT_EQ(Unit->FindChannelBySignal(2, In + 2), nullptr);
    EXPECT_EQ(Proj().Steps.Count(u"Init Audio"), 1u);
    EXPECT_EQ(Proj().Steps.Count(u"Init Audio Provider ID"), 2u);
}

TEST_F(IOUnitAudio, InitAudioAgainKeepsUserSettingsAndAReinitEntryRebuildsItsChannel) {
    TIOUnit* Unit = AddAudioUnit();
    const uint32_t In = BaseOf(Unit, false);
    for (uint32_t Offset : {0u, 1u}) {
        TIOChannel* Channel = ChannelWithID(Unit, In + Offset);
        Channel->SetLabel(u"Own", false);
        Channel->SetPropData(u"Dither", TVAQPropertyData(uint32_t{2}));
    }
    TIOChannel* First = ChannelWithID(Unit, In);
    Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
    EXPECT_EQ(ChannelWithID(Unit, In), First) << "a channel whose records stay is kept";
    EXPECT_EQ(First->GetLabel(), u"Own");
    EXPECT_EQ(First->GetPropValue<uint32_t>(u"Dither"), 2u);
    EXPECT_EQ(ChannelWithID(Unit, In + 1)->GetLabel(), u"Own");
    EXPECT_EQ(ChannelIDs(Unit).size(), 9u);

    // After an exchange from the type whose list names input 1, that channel takes its record's settings again.
    Unit->InitAudio(Unit->GetPartInfo(), AudioCardPreviousType, 0);
    EXPECT_EQ(First->GetLabel(), u"Own");
    EXPECT_EQ(ChannelWithID(Unit, In + 1)->GetLabel(), u"Mic 2");
    for (uint32_t ID : ChannelIDs(Unit))
        EXPECT_LT(ID, 0x10000u);
}

TEST_F(IOUnitAudio, ChannelsMadeAnewTakeTheirLevelFromTheDevice) {
    TIOUnit* Unit = AddAudioUnit();
    const uint32_t In = BaseOf(Unit, false);
    // Every channel made gets its level by the unit.
    ASSERT_EQ(Device->LevelCalls.size(), ChannelIDs(Unit).size());
    for (const auto& [ID, Level] : Device->LevelCalls)
        EXPECT_EQ(Level, 1000) << ID;
    // With the level from the last mode, a rebuilt channel takes the first record's channel's headroom.
    Device->SetConst(u"RESOURCE.DEFAULTLEVELFROMLASTMODE", 1);
    ChannelWithID(Unit, In)->SetPropData(u"Headroom", TVAQPropertyData(int32_t{-9}));
    Device->LevelCalls.clear();
    Unit->InitAudio(Unit->GetPartInfo(), AudioCardPreviousType, 0);
    ASSERT_EQ(Device->LevelCalls.size(), 1u) << "only the channel the exchange list names is rebuilt";
    EXPECT_EQ(Device->LevelCalls[0], (std::pair<uint32_t, int32_t>{In + 1, -9}));
}

TEST_F(IOUnitAudio, NoDefaultLabelsLeavesNewChannelsUnlabelled) {
    Device->SetConst(u"RESOURCE.NODEFAULTLABELS", 1);
    TIOUnit* Unit = AddAudioUnit();
    ASSERT_FALSE(ChannelIDs(Unit).empty());
    for (uint32_t Index = 0; Index < Unit->GetChannels()->Size(); ++Index)
        EXPECT_EQ(Unit->GetChannelAt(Index)->GetOwnLabel().GetText(), u"");
}

TEST_F(IOUnitAudio, AChannelLeftUnderItsTemporaryIdIsDeletedWithALogLine) {
    TIOUnit* Unit = AddAudioUnit();
    const uint32_t In = BaseOf(Unit, false);
    // A file may hold a mono channel at 3 beside the stereo channel at 2 that covers it.
    TIOChannel* Stereo = ChannelWithID(Unit, In + 2);
    TIOChannel* Extra = Unit->InsertRightChannel(Stereo, nullptr);
    ASSERT_NE(Extra, nullptr);
    ASSERT_EQ(Extra->GetID(), In + 3);
    Extra->GetOwnLabel().SetText(u"stray");
    vaqtest::TLogCapture Log;
    Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
    EXPECT_EQ(ChannelWithID(Unit, In + 3), nullptr);
    EXPECT_EQ(ChannelWithID(Unit, In + 3 + 0x10000), nullptr);
    for (uint32_t ID : ChannelIDs(Unit))
        EXPECT_LT(ID, 0x10000u);
    EXPECT_EQ(Log.With(u"matches no channel record and is deleted").size(), 1u);
    EXPECT_EQ(ChannelWithID(Unit, In + 2)->GetAudioFormat(), 1u);
}

TEST_F(IOUnitAudio, SplitGivesTheRightHalfTheLabelAndJoinRepointsEveryUser) {
    TIOUnit* Unit = AddAudioUnit();
    const uint32_t In = BaseOf(Unit, false);
    TIOChannel* Channel = ChannelWithID(Unit, In + 2);
    Channel->SetLabel(u"Desk", false);
    ASSERT_TRUE(Unit->SetChannelStereo(Channel, false));
    EXPECT_EQ(Channel->GetID(), In + 2);
    EXPECT_EQ(Channel->GetAudioFormat(), 0u);
    TIOChannel* Right = ChannelWithID(Unit, In + 3);
    ASSERT_NE(Right, nullptr);
    EXPECT_EQ(Right->GetLabel(), u"Desk");
    EXPECT_EQ(Right->GetSubChannelAudioID(0), In + 3);
    EXPECT_EQ(Unit->IndexOfChannel(Right), Unit->IndexOfChannel(Channel) + 1);
    EXPECT_EQ(Proj().Steps.Count(u"Insert right channel (mono)"), 1u);

    // More users of the right channel's id than a bounded listing would find.
    std::vector<std::unique_ptr<TAudioID>> Users;
    TAudioID* RightID = dynamic_cast<TAudioID*>(Right->GetAudioID(0));
    ASSERT_NE(RightID, nullptr);
    for (int Index = 0; Index < 5000; ++Index) {
        Users.push_back(std::make_unique<TAudioID>(Device, &Proj().AudioIDs, u"User"));
        Users.back()->AssignValue(*RightID);
    }
    // Asking with the right half works on the pair's left channel.
    TIOChannel* Asked = Right;
    ASSERT_TRUE(Unit->SetChannelStereo(Asked, true));
    EXPECT_EQ(Asked, Channel);
    EXPECT_EQ(ChannelWithID(Unit, In + 3), nullptr);
    EXPECT_EQ(Channel->GetAudioFormat(), 1u);
    TAudioID* Second = dynamic_cast<TAudioID*>(Channel->GetAudioID(1));
    ASSERT_NE(Second, nullptr);
    size_t Moved = 0;
    for (const auto& User : Users)
        Moved += User->GetAudioIDValue() == Second->GetAudioIDValue() ? 1 : 0;
    EXPECT_EQ(Moved, Users.size());
    EXPECT_EQ(Proj().Steps.Count(u"Delete channel"), 1u);
    // Asking for what the pair is already changes nothing.
    EXPECT_TRUE(Unit->SetChannelStereo(Asked, true));
    EXPECT_EQ(ChannelIDs(Unit).size(), 9u);
}

TEST_F(IOUnitAudio, DeleteAndDeinitRecordTheirStepsAndEmptyTheLists) {
    TIOUnit* Unit = AddAudioUnit();
    const uint32_t Count = Unit->GetChannels()->Size();
    ASSERT_GT(Unit->BuildChannelList(0x1 | 0x4 | 0x8), 0u);
    Unit->DeleteChannel(0);
    EXPECT_EQ(Unit->GetChannels()->Size(), Count - 1);
    EXPECT_EQ(Proj().Steps.Count(u"Delete channel"), 1u);
    Unit->DeleteChannel(1000);
    EXPECT_EQ(Unit->GetChannels()->Size(), Count - 1);
    EXPECT_TRUE(Unit->DeinitAudio(0));
    EXPECT_EQ(Unit->GetChannels()->Size(), 0u);
    EXPECT_EQ(Unit->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Unit->BuildChannelList(0x1 | 0x4 | 0x8), 0u);
    EXPECT_EQ(Proj().Steps.Count(u"Deinit Audio"), 2u);
}

} // namespace iounitaudiotests
