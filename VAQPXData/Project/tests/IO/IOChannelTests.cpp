// Tests of the I/O channel and its settings record: the stored words, the stream, the answers from the hardware
// records, the label checks of stream channels and the copy, save and load of settings.
#include "IOChannelTestSupport.h"

#include "TestSupport/RecordingFilter.h"

namespace iochanneltests {

namespace {

using namespace iochantest;

std::vector<std::u16string> RecordedChannel(IBlockObject& Object, uint32_t Flags = 0) {
    vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
    Object.DoIOObject(&Filter);
    return Filter.calls;
}

bool HasCall(const std::vector<std::u16string>& Calls, std::u16string_view Text) {
    return std::any_of(Calls.begin(), Calls.end(),
                       [Text](const std::u16string& Call) { return Call.find(Text) != std::u16string::npos; });
}

TEST(ChannelSettings, CloneEqualsItsSourceAndAForeignObjectChangesNothing) {
    TChannelSettings Source;
    Source.SetSettingsLabel(u"Mic 1");
    Source.Source = 0x01008005;
    Source.Data = 0xF7A5;
    Source.Data2 = 0x05F7;
    Source.MuteMask = 0x81;
    std::unique_ptr<IVAQClass> Copy(Source.Clone());
    auto* Clone = dynamic_cast<TChannelSettings*>(static_cast<TPXObject*>(Copy.get()));
    ASSERT_NE(Clone, nullptr);
    EXPECT_EQ(Clone->GetSettingsLabel(), u"Mic 1");
    EXPECT_EQ(Clone->Source, Source.Source);
    EXPECT_EQ(Clone->Data, Source.Data);
    EXPECT_EQ(Clone->Data2, Source.Data2);
    EXPECT_EQ(Clone->MuteMask, Source.MuteMask);

    TChannelSettings Other;
    EXPECT_NE(Other.CopyPropertiesFrom(&Source), 0);
    EXPECT_EQ(Other.GetSettingsLabel(), u"Mic 1");
    EXPECT_EQ(Other.Data2, 0x05F7);
    TPXObject Foreign(nullptr, 0, false, 0);
    EXPECT_EQ(Other.CopyPropertiesFrom(&Foreign), 0);
    EXPECT_EQ(Other.GetSettingsLabel(), u"Mic 1");
    EXPECT_EQ(Other.Source, 0x01008005u);
}

using IOChannel = IOChannelTest;

TEST_F(IOChannel, DeclaresTwentyPropertiesInOrderUnderItsClassAndElementName) {
    TIOChannel Channel(nullptr);
    EXPECT_TRUE(IsSameClassID(*Channel.GetClassInfo()->GetClassID(), ClassID_TIOChannel));
    EXPECT_EQ(UnicodeString(Channel.GetElemName()), u"IOCHANNEL");
    TObjectsList Props;
    Channel.ListProperties(Props, false);
    std::vector<UnicodeString> Names;
    for (const TListObject& Entry : Props)
        Names.push_back(Entry.name);
    const std::vector<UnicodeString> Expected{
        u"Label",  u"Dither",   u"AES",      u"FixedCh",    u"OutputMode",  u"SRC",          u"DirectACI",
        u"P48V",   u"Headroom", u"MaxLevel", u"AudioGroup", u"PortLabel",   u"Format",       u"HWLabel",
        u"Source", u"IOType",   u"ASSOC",    u"ChGroup",    u"AudioFormat", u"DefaultSubscr"};
    EXPECT_EQ(Names, Expected);
}

TEST_F(IOChannel, EachSettingLivesInItsBitsOfDataOrData2) {
    struct TCase {
        const char16_t* Name;
        int32_t Value;
        uint16_t Data;
        uint16_t Data2;
    };
    const TCase Cases[] = {
        {u"Dither", 3, 0x0003, 0},     {u"AES", 1, 0x0004, 0},       {u"FixedCh", 1, 0x0008, 0},
        {u"OutputMode", 1, 0x0010, 0}, {u"SRC", 1, 0x0020, 0},       {u"DirectACI", 1, 0x0040, 0},
        {u"P48V", 1, 0x0080, 0},       {u"Headroom", -9, 0xF700, 0}, {u"MaxLevel", -9, 0, 0x00F7},
        {u"AudioGroup", 5, 0, 0x0500},
    };
    for (const TCase& Case : Cases) {
        TIOChannel Channel(nullptr);
        Channel.SetPropData(Case.Name, TVAQPropertyData(Case.Value));
        EXPECT_EQ(Channel.GetData(), Case.Data) << std::u16string(Case.Name).size() << " " << Case.Value;
        EXPECT_EQ(Channel.GetData2(), Case.Data2) << Case.Value;
        TVAQPropertyData Back;
        ASSERT_TRUE(Channel.GetPropData(Case.Name, Back));
        // A signed 8-bit field reads back with its sign, also through the wider readers.
        EXPECT_EQ(Back.AsInt32(), Case.Value) << Case.Value;
        EXPECT_EQ(Channel.GetPropValue<int32_t>(Case.Name), Case.Value);
    }
}

TEST_F(IOChannel, StreamsLabelWordsAndProvidersUnlessChildrenAreLeftOut) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel* Channel = AddChannel(Unit, false, 2, 1);
    Channel->SetPropData(u"Label", TVAQPropertyData(u"Left/Right"));
    const std::vector<std::u16string> Calls = RecordedChannel(*Channel);
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls.front(), u"Begin Values id=1 option=0 large=0");
    EXPECT_TRUE(HasCall(Calls, u"ObjectLabel"));
    EXPECT_TRUE(HasCall(Calls, u"Data="));
    EXPECT_TRUE(HasCall(Calls, u"Data2="));
    EXPECT_TRUE(HasCall(Calls, u"BO &APIDs"));
    EXPECT_FALSE(HasCall(RecordedChannel(*Channel, TIOChannel::NoChildrenFlag), u"&APIDs"));

    // The whole unit through the binary format: the channel comes back with its label, words and range.
    Channel->SetPropData(u"Headroom", TVAQPropertyData(int32_t{-9}));
    Channel->SetPropData(u"AudioGroup", TVAQPropertyData(int32_t{5}));
    const std::vector<uint8_t> Bytes = iotest::WriteBinary(*Unit);
    TIOUnit Copy(nullptr);
    ASSERT_LT(iotest::ReadBinary(Copy, Bytes), bfrFirstError);
    ASSERT_EQ(Copy.GetChannels()->Size(), 1u);
    auto* Back = dynamic_cast<TIOChannel*>(Copy.GetChannels()->GetByIndex(0));
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->GetLabel(), u"Left/Right");
    EXPECT_EQ(Back->GetData(), 0xF700);
    EXPECT_EQ(Back->GetData2(), 0x0500);
    EXPECT_EQ(Back->GetAudioFormat(), 1u);
    EXPECT_EQ(Back->GetFirstAudioNumber(), InputBase + 2);
}

TEST_F(IOChannel, TagsAndSubChannelIdsFollowTheFirstProvider) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel Bare(nullptr);
    EXPECT_EQ(Bare.GetTypeTag(), u"");
    EXPECT_EQ(Bare.GetSubChannelAudioID(1), 0u);
    TIOChannel* Output = AddChannel(Unit, true, 0);
    TIOChannel* Input = AddChannel(Unit, false, 2, 1);
    EXPECT_EQ(Output->GetTypeTag(), u"OUT");
    EXPECT_EQ(Input->GetTypeTag(), u"IN");
    // A mono channel's sub-channel 1 is its sub-channel 0.
    EXPECT_EQ(Output->GetSubChannelAudioID(1), Output->GetSubChannelAudioID(0));
    EXPECT_EQ(Input->GetSubChannelAudioID(1), InputBase + 3);
    EXPECT_EQ(Input->GetSubChannelAudioID(2), InputBase + 2);
    // Formats outside the table count one sub-channel.
    for (uint32_t Format : {3u, 7u, 255u})
        EXPECT_EQ(TIOChannel::SubChannelsOfFormat(Format), 1u);
    EXPECT_EQ(TIOChannel::SubChannelsOfFormat(2), 6u);
}

TEST_F(IOChannel, FindsItsChannelRecordsByOffsetAndLengthAndCachesOnlyHits) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel* Stereo = AddChannel(Unit, false, 4, 1);
    // In 5-6 (Offset 4) ends where In 6 (Offset 5) begins: sub-channel 1 lies on In 6.
    IHWInfo* First = Stereo->GetChannelInfo(false);
    IHWInfo* Second = Stereo->GetChannelInfo(true);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Text(First->GetPropertyManagerIntf(), u"Label"), u"In 5-6");
    EXPECT_EQ(Text(Second->GetPropertyManagerIntf(), u"Label"), u"In 6");
    EXPECT_EQ(Stereo->GetChannelInfo(false), First);

    TIOChannel* Beyond = AddChannel(Unit, false, 20);
    EXPECT_EQ(Beyond->GetChannelInfo(false), nullptr);
    EXPECT_EQ(Text(Beyond, u"PortLabel"), u"(unknown)");
    EXPECT_EQ(Text(Beyond, u"HWLabel"), u"");
    // A miss is not cached: once the range moves onto a record the next request finds it.
    SetRange(Beyond, AnalogType, false, InputBase + 2, 1);
    IHWInfo* Found = Beyond->GetChannelInfo(false);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Text(Found->GetPropertyManagerIntf(), u"Label"), u"In 3-4");
    // A hit is cached until the hook before a database update drops it.
    SetRange(Beyond, AnalogType, false, InputBase + 0, 1);
    EXPECT_EQ(Beyond->GetChannelInfo(false), Found);
    EXPECT_TRUE(Beyond->BeforeHWInfoUpdate(0, 0));
    EXPECT_EQ(Text(Beyond->GetChannelInfo(false)->GetPropertyManagerIntf(), u"Label"), u"In 1");
}

TEST_F(IOChannel, ComputedValuesComeFromTheRecordOfSubChannelZero) {
    TIOUnit* Unit = AddUnit(3);
    struct TCase {
        bool Output;
        uint32_t Offset;
        uint32_t Format;
        const char16_t* HWLabel;
        uint32_t IOType;
        uint32_t Assoc;
        uint32_t ChGroup;
        const char16_t* PortLabel;
        bool Hidden;
    };
    const TCase Cases[] = {
        {false, 0, 0, u"In 1", 3, 1, 0, u"Port A", false},
        {false, 2, 1, u"In 3-4", 3, 1, 1, u"Port A", false},
        {false, 4, 1, u"In 5-6", 3, 2, 0, u"Port B", false},
        // Sub-channel 1 of a stereo channel at Offset 1 lies on In 3-4 (another port).
        {false, 1, 1, u"In 2", 3, 2, 0, u"Port B, Port A", false},
        {false, 12, 0, u"Stream In", '$', 1, 0, u"Port A", false},
        {false, 13, 0, u"Hidden", 3, 1, 0, u"Port A", true},
        {true, 1, 0, u"Tx B", '%', 1, 0, u"Port A", false},
        {true, 2, 1, u"Out R", 11, 2, 0, u"Port B", false},
    };
    for (const TCase& Case : Cases) {
        TIOChannel* Channel = AddChannel(Unit, Case.Output, Case.Offset, Case.Format);
        SCOPED_TRACE(std::u16string(Case.HWLabel).size() + Case.Offset);
        EXPECT_EQ(Text(Channel, u"HWLabel"), Case.HWLabel);
        EXPECT_EQ(Channel->GetPropValue<uint32_t>(u"IOType"), Case.IOType);
        EXPECT_EQ(Channel->GetPropValue<uint32_t>(u"ASSOC"), Case.Assoc);
        EXPECT_EQ(Channel->GetPropValue<uint32_t>(u"ChGroup"), Case.ChGroup);
        EXPECT_EQ(Channel->GetPropValue<uint32_t>(u"AudioFormat"), Case.Format);
        EXPECT_EQ(Text(Channel, u"PortLabel"), Case.PortLabel);
        EXPECT_EQ(Channel->IsHidden(), Case.Hidden);
        EXPECT_TRUE(Channel->IsCoveredByUnit());
        EXPECT_EQ(Channel->GetName(true), Unit->GetName(true) + u"." + Channel->GetLabel());
    }
}

TEST_F(IOChannel, ChannelsOfAUnitInARecordScopeFindTheRecordsTheyFindWithoutOne) {
    for (uint32_t Format : {0u, 1u}) {
        TIOUnit* Plain = AddUnit(10 + 2 * Format);
        TIOUnit* Shared = AddUnit(11 + 2 * Format);
        const TChannelRecordScope Records(Shared);
        for (bool Output : {false, true})
            for (uint32_t Offset = 0; Offset < 16; ++Offset) {
                SCOPED_TRACE(Offset + 100 * Format + (Output ? 1000 : 0));
                TIOChannel* Expected = AddChannel(Plain, Output, Offset, Format);
                TIOChannel* Channel = AddChannel(Shared, Output, Offset, Format);
                EXPECT_EQ(Channel->GetSignalInfo(), Expected->GetSignalInfo());
                EXPECT_EQ(Channel->GetChannelInfo(false), Expected->GetChannelInfo(false));
                EXPECT_EQ(Channel->GetChannelInfo(true), Expected->GetChannelInfo(true));
                EXPECT_EQ(Text(Channel, u"PortLabel"), Text(Expected, u"PortLabel"));
            }
        // A channel whose range lies on no record finds one once it moves onto a record: misses are not kept.
        TIOChannel* Beyond = AddChannel(Shared, false, 20);
        EXPECT_EQ(Beyond->GetChannelInfo(false), nullptr);
        SetRange(Beyond, AnalogType, false, InputBase + 2, 1);
        ASSERT_NE(Beyond->GetChannelInfo(false), nullptr);
        EXPECT_EQ(Text(Beyond->GetChannelInfo(false)->GetPropertyManagerIntf(), u"Label"), u"In 3-4");
    }
}

TEST_F(IOChannel, TwoStreamChannelsCannotShareALabelAndAFixedOneAsksFirst) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel* TxA = AddChannel(Unit, true, 0);
    TIOChannel* TxB = AddChannel(Unit, true, 1);
    ASSERT_EQ(TxA->GetIOType(), '%');
    EXPECT_TRUE(TxA->SetLabel(u"Studio", true));
    EXPECT_EQ(Host.Shown, 0);
    EXPECT_FALSE(TxB->SetLabel(u"Studio", true));
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(TxB->GetOwnLabel().GetText(), u"");
    EXPECT_TRUE(TxB->SetLabel(u"studio", true)) << "the comparison is case-sensitive";

    // FixedCh: no question while the old label is empty; "No" keeps the label; "Yes" renames.
    TIOChannel* TxFixed = AddChannel(Unit, true, 1);
    TxFixed->SetPropData(u"FixedCh", TVAQPropertyData(int32_t{1}));
    const int Before = Host.Shown;
    EXPECT_TRUE(TxFixed->SetLabel(u"Announce", true));
    EXPECT_EQ(Host.Shown, Before);
    Host.Answer = 7;
    EXPECT_FALSE(TxFixed->SetLabel(u"Other", true));
    EXPECT_EQ(Host.Shown, Before + 1);
    EXPECT_EQ(TxFixed->GetOwnLabel().GetText(), u"Announce");
    Host.Answer = 6;
    EXPECT_TRUE(TxFixed->SetLabel(u"Other", true));
    EXPECT_EQ(TxFixed->GetOwnLabel().GetText(), u"Other");

    // Channels that send no stream are not checked.
    TIOChannel* Plain = AddChannel(Unit, false, 0);
    TIOChannel* Plain2 = AddChannel(Unit, false, 1);
    EXPECT_TRUE(Plain->SetLabel(u"Same", true));
    EXPECT_TRUE(Plain2->SetLabel(u"Same", true));
}

TEST_F(IOChannel, CopySettingsGivesLabelHeadroomDitherAndAESOnly) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel* From = AddChannel(Unit, false, 0);
    TIOChannel* Into = AddChannel(Unit, false, 1);
    From->SetLabel(u"Mic", false);
    for (auto [Name, Value] : {std::pair{u"Headroom", -6}, std::pair{u"Dither", 2}, std::pair{u"AES", 1},
                               std::pair{u"SRC", 1}, std::pair{u"MaxLevel", 4}})
        From->SetPropData(Name, TVAQPropertyData(int32_t{Value}));
    EXPECT_FALSE(From->CopySettingsTo(nullptr));
    EXPECT_TRUE(From->CopySettingsTo(Into));
    EXPECT_EQ(Into->GetLabel(), u"Mic");
    EXPECT_EQ(Into->GetData(), 0xFA06);
    EXPECT_EQ(Into->GetData2(), 0);
    EXPECT_FALSE(From->CopySettingsTo(Into)) << "nothing left to change";
}

TEST_F(IOChannel, SaveAndLoadSettingsRoundTripAndRefuseANullRecord) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel* From = AddChannel(Unit, false, 0);
    From->SetLabel(u"Presenter", false);
    From->SetPropData(u"Headroom", TVAQPropertyData(int32_t{-9}));
    From->SetPropData(u"AudioGroup", TVAQPropertyData(int32_t{5}));
    EXPECT_FALSE(From->SaveSettings(nullptr));
    EXPECT_FALSE(From->LoadSettings(nullptr));
    TChannelSettings Settings;
    ASSERT_TRUE(From->SaveSettings(&Settings));
    EXPECT_EQ(Settings.GetSettingsLabel(), u"Presenter");
    EXPECT_EQ(Settings.Data, 0xF700);
    EXPECT_EQ(Settings.Data2, 0x0500);
    TIOChannel* Into = AddChannel(Unit, false, 1);
    ASSERT_TRUE(Into->LoadSettings(&Settings));
    EXPECT_EQ(Into->GetLabel(), u"Presenter");
    EXPECT_EQ(Into->GetData(), 0xF700);
    EXPECT_EQ(Into->GetData2(), 0x0500);
    EXPECT_EQ(Into->GetPropValue<int8_t>(u"Headroom"), -9);
}

TEST_F(IOChannel, InitialisesExactlyTheListedPropertiesFromARecordAndTakesOverAll) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel* Channel = AddChannel(Unit, false, 0);
    Channel->SetPropData(u"Dither", TVAQPropertyData(int32_t{2}));
    Channel->IOCh_InitPropsByHWCh(nullptr);
    EXPECT_EQ(Channel->GetData(), 0x0002);
    Channel->IOCh_InitPropsByHWCh(Channel->GetChannelInfo(false));
    EXPECT_EQ(Channel->GetPropValue<int8_t>(u"Headroom"), -12);
    EXPECT_EQ(Channel->GetPropValue<int32_t>(u"SRC"), 1);
    EXPECT_EQ(Channel->GetPropValue<int32_t>(u"Dither"), 2) << "not listed";
    EXPECT_EQ(Channel->GetPropValue<int8_t>(u"MaxLevel"), 0) << "not listed";

    TIOChannel* Other = AddChannel(Unit, false, 1);
    Other->TakeOverProperties(Channel);
    EXPECT_EQ(Other->GetData(), Channel->GetData());
    Other->TakeOverProperties(nullptr);
    EXPECT_EQ(Other->GetData(), Channel->GetData());
}

TEST_F(IOChannel, ALongLabelIsCutAndWordsWithEveryBitSetReadBack) {
    TIOUnit* Unit = AddUnit(3);
    TIOChannel* Channel = AddChannel(Unit, false, 0);
    Channel->SetLabel(UnicodeString(std::u16string(300, u'x')), false);
    EXPECT_LE(Channel->GetLabel().size(), TIOChannel::LabelLimit);
    TChannelSettings Full;
    Full.Data = 0xFFFF;
    Full.Data2 = 0xFFFF;
    ASSERT_TRUE(Channel->LoadSettings(&Full));
    EXPECT_EQ(Channel->GetPropValue<int32_t>(u"Dither"), 3);
    EXPECT_EQ(Channel->GetPropValue<int8_t>(u"Headroom"), -1);
    EXPECT_EQ(Channel->GetPropValue<int8_t>(u"MaxLevel"), -1);
    EXPECT_EQ(Channel->GetPropValue<uint32_t>(u"AudioGroup"), 255u);
}

TEST_F(IOChannel, SignalLayoutChecksumIsTheCRCOfTheLayoutText) {
    EXPECT_EQ(TIOUnit::SignalLayoutChecksum(u"Sig1(IT3_R8)_Sig2(OT3_R8)_"), 0xE733A212u);
    TIOUnit* Unit = AddUnit(3);
    EXPECT_EQ(Unit->GetSignalLayoutText(), u"Sig1(IT1_R14)_Sig2(OT63_R4)_");
    Unit->StoreSignalLayoutCRC();
    EXPECT_EQ(Unit->GetSignalLayoutCRC(), TIOUnit::SignalLayoutChecksum(u"Sig1(IT1_R14)_Sig2(OT63_R4)_"));
}

} // namespace

} // namespace iochanneltests
