// Tests of sum and clean-feed buses: their type, index and limit, the type and format rules, the guards, the
// clean-feed source rule between bus and channel, the provider, the streams, the provided ids, the texts, the copy
// and the list's insert and delete hooks.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/PotID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sumbustests {

namespace {

using namespace bustest;

std::string XMLText(IBlockObject& Object, uint32_t Flags = 0) {
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Object, Flags);
    std::string Narrow;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Narrow.push_back(static_cast<char>(Bytes[Index]));
    return Narrow;
}

// The position of the element with the name in the text (npos when absent).
size_t ElementAt(const std::string& Text, const std::string& Name) {
    for (const std::string& Open : {"<" + Name + ">", "<" + Name + " ", "<" + Name + "/"})
        if (size_t At = Text.find(Open); At != std::string::npos)
            return At;
    return std::string::npos;
}

class SumBuses : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        AddMixers(2);
    }
    IUndoManager* Undo() { return Root->GetProjectUndoManager(); }
    // The number of undo records the action leaves on the object.
    template <class F>
    uint32_t RecordsOf(IBlockObject* Object, F&& Action) {
        Undo()->BeginEdit();
        Action();
        const uint32_t Count = Undo()->CountSavedInCurrent(Object);
        Undo()->EndEdit(u"test");
        return Count;
    }
    TAudioIDProvider* Provider(TSumBus& Bus) { return Bus.GetProviderList()->GetProviderAt(0); }
};

// ---- type, kind, index and limit

TEST_F(SumBuses, TypeKindIndexAndLimitFollowThePlace) {
    TSumBus* Program = AddBus(0);
    TSumBus* Aux = AddBus(1);
    TSumBus* PFL = AddBus(2);
    TCleanFeedBus* Feed = AddCleanFeed();
    TSumBus Loose(Audio);
    struct TCase {
        TSumBus* Bus;
        int32_t Type;
        uint32_t Kind;
        int32_t Index;
        int32_t Limit;
    };
    const TCase Cases[] = {
        {Program, 0, 2, 0, 4}, {Aux, 1, 3, 1, 8}, {PFL, 2, 1, 2, 0}, {Feed, 3, 8, 0, 6}, {&Loose, 99, 0, -1, 8},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Type);
        EXPECT_EQ(Case.Bus->GetBusType(), Case.Type);
        EXPECT_EQ(BusTypes::KindCode(Case.Bus->GetBusType()), Case.Kind);
        EXPECT_EQ(Case.Bus->GetBusIndex(), Case.Index);
        EXPECT_EQ(Case.Bus->GetMaxBusCount(), Case.Limit);
        Case.Bus->UpdateAudioIDProvider();
        ASSERT_NE(Provider(*Case.Bus), nullptr);
        EXPECT_EQ(Provider(*Case.Bus)->GetType(), Case.Kind);
    }
    // What the audio section, the DSP fitting and the upgrade ask of a bus.
    ASSERT_TRUE(Aux->SetMixerID(1));
    Set(*Aux, u"BusNumber", 3);
    EXPECT_EQ(Aux->GetBusMixer(), Device->GetVirtualMixer(1));
    EXPECT_EQ(Aux->GetBusMixerNumber(), 1);
    EXPECT_EQ(Aux->GetBusNumber(), 3);
    ASSERT_NE(Aux->GetBusNumberID(), nullptr);
    EXPECT_EQ(Aux->GetBusNumberID()->AsItemIDRefBase()->GetValue(), 3u);
    EXPECT_EQ(Aux->GetBusName(), Aux->GetDisplayName());
    EXPECT_EQ(Aux->GetBusPXObject(), static_cast<IPXObject*>(Aux));
    EXPECT_EQ(BusTypes::Name(3), u"Clean Feed");
    EXPECT_EQ(BusTypes::Name(99), u"");
    EXPECT_EQ(BusTypes::KindCode(7), 0u);
    EXPECT_EQ(std::u16string(BusTypes::LimitName(7)), u"RESOURCE.MAX_BUSES");
}

// ---- type and format rules

TEST_F(SumBuses, SetBusTypeRecordsOnlyRealChangesAndResetsForPFL) {
    TSumBus* Aux = AddBus(1);
    TCleanFeedBus* Feed = AddCleanFeed();
    bool Answer = true;
    EXPECT_EQ(RecordsOf(Aux, [&] { Answer = Aux->SetBusType(1); }), 0u);
    EXPECT_FALSE(Answer);
    EXPECT_EQ(RecordsOf(Feed, [&] { Answer = Feed->SetBusType(0); }), 0u);
    EXPECT_FALSE(Answer);
    EXPECT_EQ(Feed->GetBusType(), 3);

    ASSERT_EQ(Set(*Aux, u"SignalType", 2), 1);
    ASSERT_EQ(Set(*Aux, u"BusNumber", 3), 1);
    EXPECT_GE(RecordsOf(Aux, [&] { Answer = Aux->SetBusType(0); }), 1u);
    EXPECT_TRUE(Answer);
    EXPECT_EQ(Number(*Aux, u"BusType"), 0u);
    EXPECT_EQ(Number(*Aux, u"SignalType"), 2u) << "Program keeps the signal type";
    EXPECT_EQ(Number(*Aux, u"BusNumber"), 3u);
    EXPECT_EQ(Aux->GetTypeTag(), Aux->GetPropText(u"BusType", nullptr, u""));
    EXPECT_TRUE(Aux->SetBusType(1));
    EXPECT_EQ(Number(*Aux, u"BusNumber"), 3u) << "Aux keeps the number";
    EXPECT_TRUE(Aux->SetBusType(2));
    EXPECT_EQ(Number(*Aux, u"SignalType"), 0u);
    EXPECT_EQ(Number(*Aux, u"BusNumber"), 0u);
    EXPECT_EQ(Aux->GetTypeTag(), Aux->GetPropText(u"BusType", nullptr, u""));
}

TEST_F(SumBuses, GuardsKeepCleanFeedSettingsAndFormats) {
    TSumBus* Aux = AddBus(1);
    TSumBus* PFL = AddBus(2);
    TCleanFeedBus* Feed = AddCleanFeed();
    TSelSourceList* List = AddList();
    List->InitProvidedIDs();
    TFaderCh* Channel = AddChannel(0);

    // A: the clean-feed settings only on a clean feed.
    Set(*Aux, u"CFOutGainOff", 1);
    Set(*Aux, u"SelectorList", List->GetID());
    Set(*Aux, u"CFSource", Channel->GetID());
    EXPECT_EQ(Aux->GetOptions() & TSumBus::OptCFOutGainOff, 0);
    EXPECT_EQ(Number(*Aux, u"SelectorList"), 0u);
    EXPECT_EQ(Number(*Aux, u"CFSource"), 0u);
    Set(*Feed, u"CFOutGainOff", 1);
    Set(*Feed, u"SelectorList", List->GetID());
    EXPECT_NE(Feed->GetOptions() & TSumBus::OptCFOutGainOff, 0);
    EXPECT_EQ(Number(*Feed, u"SelectorList"), List->GetID());

    // B: never above 2, never 2 on a clean feed; D: the provider follows.
    for (TSumBus* Bus : {Aux, PFL, static_cast<TSumBus*>(Feed)})
        Bus->UpdateAudioIDProvider();
    EXPECT_TRUE(PFL->SetBusFormat(2));
    EXPECT_EQ(PFL->GetBusFormat(), 2);
    EXPECT_EQ(Provider(*PFL)->GetFormat(), 2u);
    EXPECT_FALSE(PFL->SetBusFormat(3));
    EXPECT_EQ(PFL->GetBusFormat(), 2);
    EXPECT_TRUE(Feed->SetBusFormat(0));
    EXPECT_FALSE(Feed->SetBusFormat(2));
    EXPECT_EQ(Feed->GetBusFormat(), 0);
    EXPECT_EQ(Provider(*Feed)->GetFormat(), 0u);
    EXPECT_FALSE(Aux->SetBusFormat(3));
    EXPECT_FALSE(Aux->SetBusFormat(-1));
}

// ---- the clean-feed source between bus and channel

TEST_F(SumBuses, SourceChangeTellsTheChannelsOfTheMixerOnly) {
    TCleanFeedBus* Feed = AddCleanFeed(0);
    TFaderCh* First = AddChannel(0);
    TFaderCh* Second = AddChannel(0);
    ASSERT_TRUE(Feed->SetBusFormat(1));
    const uint32_t Buses = Audio->GetCleanFeeds()->Size();

    // Bus to channel: the new channel takes the bus up (a mono channel makes it mono).
    ASSERT_EQ(Set(*Feed, u"CFSource", First->GetID()), 1);
    EXPECT_EQ(First->FindCleanFeedBus(), Feed);
    EXPECT_EQ(Feed->GetBusFormat(), 0) << "the channel set the bus up";
    EXPECT_EQ(Feed->GetReferencedObject(u"CFSource"), static_cast<IPXObject*>(First));
    ASSERT_EQ(Set(*Feed, u"CFSource", Second->GetID()), 1);
    EXPECT_EQ(Second->FindCleanFeedBus(), Feed);
    EXPECT_EQ(First->FindCleanFeedBus(), nullptr);
    EXPECT_FALSE(First->IsCleanFeed());
    EXPECT_EQ(Audio->GetCleanFeeds()->Size(), Buses) << "no bus made or deleted";

    // Channel to bus: the channel lets go, and takes a free bus again.
    Second->UnassignCleanFeedBus();
    EXPECT_TRUE(Feed->IsCFSourceEmpty());
    EXPECT_FALSE(Second->IsCleanFeed());
    First->AttachCleanFeedBus();
    EXPECT_TRUE(Feed->IsCFSourceOf(First->GetItemIDProvider()));
    EXPECT_EQ(Audio->GetCleanFeeds()->Size(), Buses);

    // Without a mixer of its number the bus tells nobody.
    TCleanFeedBus* Lone = AddCleanFeed();
    ASSERT_TRUE(Lone->SetBusFormat(1));
    TFaderCh* Third = AddChannel(1);
    ASSERT_EQ(Set(*Lone, u"CFSource", Third->GetID()), 1);
    EXPECT_EQ(Lone->GetBusFormat(), 1);
    EXPECT_FALSE(Third->IsCleanFeed());

    // A channel that is gone leaves "(none)".
    Audio->GetFaderChs()->Delete(Third);
    EXPECT_EQ(Lone->GetSourceLabel(), u"(none)");
}

// ---- provider and streams

TEST_F(SumBuses, OneProviderWhoseKindFollowsTheType) {
    TSumBus* Bus = AddBus(1);
    ASSERT_TRUE(Bus->SetBusFormat(2));
    Bus->UpdateAudioIDProvider();
    ASSERT_EQ(Bus->GetAudioIDProviderCount(), 1u);
    TAudioIDProvider* Made = Provider(*Bus);
    EXPECT_EQ(Made->GetType(), 3u);
    EXPECT_EQ(Made->GetFormat(), 2u);
    EXPECT_EQ(Made->GetSize(), 8u);
    EXPECT_TRUE(Bus->SetBusType(0));
    EXPECT_EQ(Bus->GetAudioIDProviderCount(), 1u);
    EXPECT_EQ(Provider(*Bus), Made);
    EXPECT_EQ(Made->GetType(), 2u);
}

TEST_F(SumBuses, StreamsCarryTheValuesInTheirOrder) {
    const std::vector<std::string> BusOrder = {
        "MixerID", "ObjectLabel", "Options",   "Threshold",  "Release", "CFSource",  "SelectorList", "Talk1",
        "Talk2",   "BusNumber",   "BusFormat", "SignalType", "BusType", "MasterPot", "Talk3",        "Talk4"};
    const std::vector<std::string> FeedOrder = {"MixerID",    "ObjectLabel",     "CFBaseLogicProviderID",
                                                "Options",    "Threshold",       "Release",
                                                "CFSource",   "SelectorList",    "Talk1",
                                                "Talk2",      "CFPotProviderID", "BusFormat",
                                                "SignalType", "MasterPot",       "Talk3",
                                                "Talk4"};
    TSumBus* Bus = AddBus(1, 1);
    Bus->UpdateAudioIDProvider();
    TCleanFeedBus* Feed = AddCleanFeed(0);
    Feed->UpdateAudioIDProvider();
    for (auto [Object, Order] :
         {std::pair<TSumBus*, const std::vector<std::string>*>{Bus, &BusOrder}, {Feed, &FeedOrder}}) {
        const std::string Text = XMLText(*Object);
        size_t Last = 0;
        for (const std::string& Name : *Order) {
            const size_t At = ElementAt(Text, Name);
            ASSERT_NE(At, std::string::npos) << Name;
            EXPECT_GT(At, Last) << Name;
            Last = At;
        }
        EXPECT_GT(ElementAt(Text, "APIDs"), Last);
        EXPECT_EQ(ElementAt(XMLText(*Object, bffValuesOnly), "APIDs"), std::string::npos);
    }
    const std::string FeedText = XMLText(*Feed);
    for (const char* Absent : {"BusNumber", "BusType", "CFPrepProviderID", "CFTalkProviderID"})
        EXPECT_EQ(ElementAt(FeedText, Absent), std::string::npos) << Absent;

    // A read sets the provider's format and kind from the values.
    ASSERT_TRUE(Bus->SetBusFormat(2));
    Bus->SetLabel(u"Mon");
    auto* Copy = RoundTrip<TBinaryFilter32>(*Bus, Audio->GetPgmBuses());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->GetLabel(), u"Mon");
    EXPECT_EQ(Copy->GetBusType(), 1);
    EXPECT_EQ(Copy->GetMixerID(), 1);
    EXPECT_EQ(Copy->GetTypeTag(), Bus->GetPropText(u"BusType", nullptr, u""));
    EXPECT_EQ(UnicodeString(TSumBus(nullptr).GetElemName()), u"SUMBUS");
    EXPECT_EQ(UnicodeString(TCleanFeedBus(nullptr).GetElemName()), u"CFBUS");
    ASSERT_EQ(Copy->GetAudioIDProviderCount(), 1u);
    EXPECT_EQ(Provider(*Copy)->GetFormat(), 2u);
    EXPECT_EQ(Provider(*Copy)->GetType(), 3u);
    auto* FeedCopy = RoundTrip<TXMLFilter>(*Feed, Audio->GetCleanFeeds());
    ASSERT_NE(FeedCopy, nullptr);
    EXPECT_EQ(FeedCopy->GetBusType(), 3);
    EXPECT_EQ(Number(*FeedCopy, u"BusType"), 3u);
    EXPECT_EQ(FeedCopy->GetMixerID(), 0);
}

// ---- provided ids of a clean feed

TEST_F(SumBuses, CleanFeedOwnsABlockOfFourAndOnePot) {
    TCleanFeedBus* Feed = AddCleanFeed();
    ASSERT_TRUE(Feed->HasLogicBlock());
    ASSERT_TRUE(Feed->HasPotAddress());
    EXPECT_EQ(Feed->GetLogicProviderCount(0), 4u);
    EXPECT_EQ(Feed->GetLogicProviderCount(1), 1u);
    EXPECT_EQ(Feed->GetPotProviderCount(0), 1u);
    EXPECT_EQ(Feed->GetLogicProvider(2, 1), &Feed->GetBaseProvider());
    EXPECT_EQ(Feed->GetLogicProvider(4, 0), nullptr);
    EXPECT_EQ(Feed->GetPotProvider(1, 0), nullptr);
    TLogicProviderID& Base = Feed->GetBaseProvider();
    EXPECT_EQ(Base.GetLogicKind(), 14);
    EXPECT_EQ(Base.GetLogicCount(), 4);
    const uint8_t Kinds[] = {14, 15, 16, 17};
    for (uint32_t Index = 0; Index < 4; ++Index) {
        ILogicProviderID* Sub = Feed->GetLogicProvider(Index, 0);
        ASSERT_NE(Sub, nullptr);
        EXPECT_EQ(Sub->GetLogicKind(), Kinds[Index]);
        EXPECT_EQ(Sub->GetAddress(), Base.GetLogicBase() + Index);
    }
    // The four follow the base block.
    const uint16_t Moved = static_cast<uint16_t>(Base.GetLogicBase() + 40);
    Base.SetBase(Moved, false, false);
    EXPECT_EQ(Feed->GetLogicProvider(3, 0)->GetAddress(), Moved + 3);

    TPotProviderID& Pot = Feed->GetPotProviderID();
    EXPECT_EQ(Pot.GetKind(), 4);
    EXPECT_EQ(Pot.GetPotCount(), 1);
    EXPECT_NE(Pot.GetEnteredRegIDs(), nullptr) << "registered";
    for (const char16_t* Name : {u"CFBaseLogicProviderID", u"CFPrepProviderID", u"CFTalkProviderID", u"CFOffProviderID",
                                 u"CFOutputSelProviderID", u"CFPotProviderID"}) {
        EXPECT_TRUE(Feed->HasProperty(Name)) << UnicodeString(Name).ToUtf8();
        EXPECT_LT(Set(*Feed, Name, 7), 0) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_EQ(Feed->AsLogicIDProviding(), static_cast<ILogicIDProviding*>(Feed));
    EXPECT_EQ(Feed->AsSumBus(), static_cast<ISumBus*>(Feed));
}

TEST_F(SumBuses, CleanFeedWithoutRoomHasNothingToGiveBack) {
    // A device whose logic addresses are used up: the feed gets no block and enters nothing.
    Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 3;
    TBaseDevice* Small = AddDevice(13, 6);
    if (Small->GetAudio() == nullptr)
        Small->CreateConsoleChildren();
    vaqtest::TLogCapture Log(0x2003);
    auto* Feed = dynamic_cast<TCleanFeedBus*>(Small->GetDeviceAudio()->GetCleanFeeds()->Add(InvalidIndex));
    ASSERT_NE(Feed, nullptr);
    EXPECT_FALSE(Feed->HasLogicBlock());
    EXPECT_EQ(Feed->GetBaseProvider().GetLogicBase(), 0);
    EXPECT_FALSE(Log.With(u"logic addresses").empty());
    for (uint32_t Index = 0; Index < 4; ++Index) {
        auto* Sub = dynamic_cast<TLogicProviderID*>(Feed->GetLogicProvider(Index, 0));
        ASSERT_NE(Sub, nullptr);
        EXPECT_EQ(Sub->GetEnteredRegIDs(), nullptr) << "an unset address is entered nowhere";
    }
    Feed->BeforeDelete();
    Small->GetDeviceAudio()->GetCleanFeeds()->Delete(Feed);

    // Outside a device nothing at all is allocated; the hooks do no harm.
    TCleanFeedBus Loose(nullptr);
    EXPECT_FALSE(Loose.HasLogicBlock());
    EXPECT_FALSE(Loose.HasPotAddress());
    const uint32_t Pots = Audio->GetPots()->Size();
    Loose.AttachBusResources();
    Loose.ReleaseBusResources();
    EXPECT_EQ(Audio->GetPots()->Size(), Pots);
}

// ---- texts

TEST_F(SumBuses, SourceLabelsAndDisplayNames) {
    TSumBus* PFL = AddBus(2, 0);
    TSumBus* Aux = AddBus(1, 1);
    ASSERT_EQ(Set(*Aux, u"BusNumber", 3), 1);
    Set(*Aux, u"SignalType", 0);
    ASSERT_EQ(Set(*PFL, u"BusNumber", 2), 1);
    TCleanFeedBus* Feed = AddCleanFeed(0);
    TSumBus Loose(Audio);
    Set(Loose, u"BusNumber", 4);

    // The type names are the program's own; the numbers are the hardware list's texts.
    auto Text = [](TSumBus& Bus, const char16_t* Name) { return Bus.GetPropText(Name, nullptr, u""); };
    EXPECT_EQ(PFL->GetSourceLabel(), u"PFL " + Text(*PFL, u"BusNumber"));
    EXPECT_EQ(Aux->GetSourceLabel(), u"Aux " + Text(*Aux, u"BusNumber"));
    EXPECT_EQ(Feed->GetSourceLabel(), u"(none)");
    EXPECT_EQ(Loose.GetSourceLabel(), Text(Loose, u"BusNumber"));
    EXPECT_EQ(Aux->GetPropText(u"STR_SRC_LABEL", nullptr, u""), Aux->GetSourceLabel());
    EXPECT_LT(Aux->SetPropValue(u"STR_SRC_LABEL", UnicodeString(u"x")), 0);

    // A clean feed of a channel: with "WizType" 0 the channel's source text, else nothing.
    TFaderChTestRange& Range = AddRange(2, 0, 0x100);
    TFaderCh* Channel = AddChannel(0);
    Channel->SetLabel(u"Anchor");
    ASSERT_EQ(SetAudio(*Channel, u"Source", Range.ValueOf(1)), 1);
    ASSERT_EQ(Set(*Feed, u"CFSource", Channel->GetID()), 1);
    Set(*Device, u"WizType", 0);
    EXPECT_EQ(Feed->GetSourceLabel(), Channel->GetSource().GetAudioIDText());
    ASSERT_EQ(Set(*Device, u"WizType", 1), 1);
    EXPECT_EQ(Feed->GetSourceLabel(), u"");

    // Display names: the mixer in front with two mixers, the type part, the label or the channel.
    Set(*Device, u"WizType", 0);
    const UnicodeString MixerOne = Device->GetVirtualMixer(1)->GetPXObject()->GetDisplayName();
    const UnicodeString MixerZero = Device->GetVirtualMixer(0)->GetPXObject()->GetDisplayName();
    Aux->SetLabel(u"Band");
    const UnicodeString AuxType =
        Text(*Aux, u"BusType") + u" " + Text(*Aux, u"BusNumber") + u" (" + Text(*Aux, u"SignalType") + u")";
    EXPECT_EQ(Aux->GetDisplayName(), MixerOne + u"." + AuxType + u": Band");
    EXPECT_EQ(Feed->GetDisplayName(), MixerZero + u"." + Text(*Feed, u"BusType") + u": " + Channel->GetDisplayName());
    Feed->SetLabel(u"N-1");
    EXPECT_EQ(Feed->GetDisplayName(), MixerZero + u"." + Text(*Feed, u"BusType") + u": N-1");
    EXPECT_EQ(Aux->GetBusDisplayName(&Aux->GetTalk(0)), MixerOne + u"." + AuxType + u": Band.Talk 1 Condition");
    EXPECT_EQ(Aux->GetBusDisplayName(&Aux->GetTalk(3)), MixerOne + u"." + AuxType + u": Band.Talk 4 Condition");
    ASSERT_EQ(Set(*Device, u"WizType", 1), 1);
    EXPECT_EQ(Aux->GetDisplayName(), MixerOne + u".Band");
    EXPECT_EQ(Feed->GetDisplayName(), MixerZero + u".N-1");

    TObjectsList Names;
    ASSERT_TRUE(Aux->ListSearchProps(Names));
    std::vector<UnicodeString> Listed;
    for (const auto& Entry : Names)
        Listed.push_back(Entry.GetName());
    EXPECT_EQ(Listed,
              (std::vector<UnicodeString>{u"MixerID", u"Label", u"LimiterOn", u"CFOutGainOff", u"Threshold", u"Release",
                                          u"CFSource", u"SelectorList", u"Talk1", u"Talk2", u"Talk3", u"Talk4",
                                          u"BusNumber", u"BusFormat", u"SignalType", u"BusType", u"Master_Pot"}));
}

// ---- copy

TEST_F(SumBuses, CopyTakesTheListedValuesOnly) {
    TSumBus* Source = AddBus(2, 1);
    ASSERT_TRUE(Source->SetBusFormat(2));
    ASSERT_EQ(Set(*Source, u"SignalType", 2), 1);
    ASSERT_EQ(Set(*Source, u"Threshold", 5), 1);
    ASSERT_EQ(Set(*Source, u"LimiterOn", 1), 1);
    Source->GetTalk(2).SetValue(0x05000123);
    Source->SetLabel(u"Cue");
    TSumBus* Target = AddBus(1, 0);
    EXPECT_EQ(Target->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Target->GetLabel(), u"Cue");
    EXPECT_EQ(Target->GetBusFormat(), 2);
    EXPECT_EQ(Target->GetBusType(), 2);
    EXPECT_EQ(Number(*Target, u"Threshold"), 5u);
    EXPECT_NE(Target->GetOptions() & TSumBus::OptLimiterOn, 0);
    EXPECT_EQ(Target->GetTalk(2).GetValue(), 0x05000123u);
    EXPECT_EQ(Target->GetMixerID(), 0) << "the mixer is not copied";
    EXPECT_EQ(Number(*Target, u"SignalType"), 0u) << "the signal type is not copied";
    EXPECT_EQ(Target->CopyPropertiesFrom(AddSelector()), 0);
}

// ---- the list's hooks

TEST_F(SumBuses, CleanFeedHooksMakeAndRemoveTheDevicePot) {
    const uint32_t Pots = Audio->GetPots()->Size();
    TCleanFeedBus* Feed = AddCleanFeed();
    EXPECT_EQ(Number(*Feed, u"BusType"), 3u);
    const uint16_t Address = Feed->GetPotProviderID().GetPotAddr();
    ASSERT_EQ(Audio->GetPots()->Size(), Pots + 1);
    auto* Pot = dynamic_cast<TPXObject*>(Audio->GetPots()->GetByID(Address));
    ASSERT_NE(Pot, nullptr);
    TFaderChTestPot Probe(nullptr);
    Probe.SetLabel(Feed->GetDisplayName());
    EXPECT_EQ(Pot->GetLabel(), Probe.GetLabel());

    // A pot id that names the feed's pot is cleared when the feed goes.
    TSumBus* Aux = AddBus(1);
    TVAQPropertyData Held;
    ASSERT_TRUE(Aux->GetPropData(u"Master_Pot", Held));
    auto* PotID = dynamic_cast<TPotID*>(Held.AsObject());
    ASSERT_NE(PotID, nullptr);
    PotID->SetValue(Feed->GetPotProviderID().GetPotID());
    ASSERT_NE(PotID->GetValue(), 0u);
    // The list's delete: the hook first, as the device's own deletions do.
    Feed->BeforeDelete();
    Audio->GetCleanFeeds()->Delete(Feed);
    EXPECT_EQ(Audio->GetPots()->Size(), Pots);
    EXPECT_EQ(PotID->GetValue(), 0u);

    // A pot removed before its feed goes leaves nothing to do.
    TCleanFeedBus* Second = AddCleanFeed();
    IBlockObject* SecondPot = Audio->GetPots()->GetByID(Second->GetPotProviderID().GetPotAddr());
    ASSERT_NE(SecondPot, nullptr);
    Audio->GetPots()->Delete(SecondPot);
    Second->BeforeDelete();
    Audio->GetCleanFeeds()->Delete(Second);
    EXPECT_EQ(Audio->GetPots()->Size(), Pots);
}

TEST_F(SumBuses, PlainBusHooksOnlyRecordTheUnplacedType) {
    const uint32_t Pots = Audio->GetPots()->Size();
    TSumBus* Aux = AddBus(1);
    Aux->AttachBusResources();
    EXPECT_EQ(Audio->GetPots()->Size(), Pots);
    EXPECT_EQ(Aux->GetBusType(), 1);
    EXPECT_GE(RecordsOf(Aux, [&] { Aux->ReleaseBusResources(); }), 1u);
    EXPECT_EQ(Number(*Aux, u"BusType"), 99u);
    EXPECT_EQ(Aux->GetBusType(), 99);
}

} // namespace

} // namespace sumbustests
