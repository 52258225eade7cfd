// Tests of a unit's port signals (channels and GPIO ports by filter, the records of its part), its cached channel
// lists, the concentrator hook and the I/O overview of a console device.
#include "IOChannelTestSupport.h"

#include "TestSupport/RecordingFilter.h"
#include "TestSupport/TestWatchdog.h"

#include <atomic>
#include <thread>

namespace ioportsignaltests {

namespace {

using namespace iochantest;

class IOPortSignals : public IOChannelTest {
protected:
    void SetUp() override {
        IOChannelTest::SetUp();
        Unit = AddUnit(3);
        In1 = AddChannel(Unit, false, 0);
        StreamIn = AddChannel(Unit, false, 12);
        Hidden = AddChannel(Unit, false, 13);
        TxA = AddChannel(Unit, true, 0);
        TxB = AddChannel(Unit, true, 1);
        OutR = AddChannel(Unit, true, 2, 1);
        for (int Index = 0; Index < 3; ++Index)
            Unit->GetGPIs()->Add(0xFFFFFFFF)->SetID(static_cast<uint32_t>(Index), 0);
        Unit->GetGPOs()->Add(0xFFFFFFFF)->SetID(0x8000, 0);
    }
    uint32_t Count(uint32_t Filter, uint16_t Port = 0) {
        TObjectsList List;
        return Unit->ListPortSignals(TUnitItemAddr(3, Port), Filter, &List, 0);
    }
    TIOUnit* Unit = nullptr;
    TIOChannel* In1 = nullptr;
    TIOChannel* StreamIn = nullptr;
    TIOChannel* Hidden = nullptr;
    TIOChannel* TxA = nullptr;
    TIOChannel* TxB = nullptr;
    TIOChannel* OutR = nullptr;
};

TEST_F(IOPortSignals, FilterSelectsChannelsAndPortsByKindDirectionAndType) {
    struct TCase {
        uint32_t Filter;
        uint16_t Port;
        uint32_t Expected;
    };
    const TCase Cases[] = {
        {0x00000001, 0, 0}, // audio without a direction
        {0x40000001, 0, 2}, // In 1 and the stream receiver; the hidden channel stays out in mode 0
        {0x80000001, 0, 3}, // both senders and the routed output
        {0x80000011, 0, 2}, // senders only
        {0xC0000001, 2, 1}, // the channels of port 2
        {0x40008001, 0, 0}, // inputs in use: nothing refers to them
        {0x80008001, 0, 0}, // outputs in use: none is routed
        {0x00000002, 0, 0}, // type 2 needs inputs, 29 needs 0x8, 30 needs 0x20; no outputs
        {0x40000002, 0, 1}, // type 2
        {0x4000000A, 0, 2}, // type 2 and 29
        {0x00000022, 0, 1}, // type 30
        {0x80000002, 0, 1}, // the output
        {0xC000002A, 0, 4}, // every port
        {0xC000002A, 1, 2}, // the ports of port 1: types 2 and 29
        {0x80008002, 0, 0}, // an output without source is not in use
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Count(Case.Filter, Case.Port), Case.Expected) << std::hex << Case.Filter << " port " << Case.Port;

    SetIOAppModeReader([] { return 1u; });
    EXPECT_EQ(Count(0x40000001), 3u) << "hidden channels show above mode 0";
}

TEST_F(IOPortSignals, EntriesCarryTagsAndNamesAndCountOnlyLeavesTheListAlone) {
    vaqtest::TLogCapture Log;
    TObjectsList List;
    EXPECT_EQ(Unit->ListPortSignals(TUnitItemAddr(3, 0), 0xC000002B, &List, 0), 9u);
    ASSERT_EQ(List.size(), 9u);
    std::map<uint32_t, std::set<std::u16string>> NamesByTag;
    for (const TListObject& Entry : List)
        NamesByTag[Entry.tag].insert(std::u16string(Entry.name.c_str()));
    EXPECT_EQ(NamesByTag[0x40000001], std::set<std::u16string>{u"psfAudio/IPXChannel"});
    EXPECT_EQ(NamesByTag[0x80000001], std::set<std::u16string>{u"psfAudio/IPXChannel"});
    EXPECT_EQ(NamesByTag[0x40000002], std::set<std::u16string>{u"psfGPIO/IIOLogic"});
    EXPECT_EQ(NamesByTag[0x80000002], std::set<std::u16string>{u"psfOutput/IIOLogic"});
    EXPECT_EQ(List[0].GetObject<IVAQEditObject>(), static_cast<IVAQEditObject*>(In1));
    EXPECT_EQ(Log.With(u"IOUnit::ListPortSignals of Ident=3.0, Filter=C000002B Res-Count: 9").size(), 1u);

    EXPECT_EQ(Unit->ListPortSignals(TUnitItemAddr(3, 0), 0x80000001, &List, 0x8), 3u);
    EXPECT_EQ(List.size(), 9u);
}

TEST_F(IOPortSignals, PartSignalsListRecordIdsOncePerFlag) {
    TObjectsList Channels;
    EXPECT_EQ(Unit->ListPartSignals(0x1, &Channels, false), 8u) << "the ids of the second signal repeat the first's";
    EXPECT_EQ(Channels.size(), 8u);
    TObjectsList Inputs;
    EXPECT_EQ(Unit->ListPartSignals(0x40000002, &Inputs, false), 3u);
    TObjectsList Outputs;
    EXPECT_EQ(Unit->ListPartSignals(0x80000002, &Outputs, false), 1u);
    EXPECT_EQ(Unit->ListPartSignals(0x400, nullptr, false), 2u) << "interfaces are only counted";
    TObjectsList Counted;
    EXPECT_EQ(Unit->ListPartSignals(0x1, &Counted, true), 8u);
    EXPECT_TRUE(Counted.empty());
    // Only the channels on the configurable interface type (Port A, association 1) stay.
    TObjectsList Configurable;
    Unit->ListPartSignals(0x1001, &Configurable, false);
    EXPECT_EQ(Configurable.size(), 5u);
    for (const TListObject& Entry : Configurable)
        EXPECT_EQ(Entry.GetObject<IHWInfo>()->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"Assoc"), 1u);
}

TEST_F(IOPortSignals, ChannelListsFollowTheFilterBits) {
    TIOChannel* Stereo = AddChannel(Unit, false, 2, 1);
    const uint32_t StereoIndex = static_cast<uint32_t>(Unit->GetChannels()->GetIndexOf(Stereo));
    struct TCase {
        uint32_t Filter;
        uint32_t Length;
    };
    const TCase Cases[] = {
        {0x004, 4}, // inputs: In 1, Stream In, Hidden, the stereo one
        {0x006, 5}, // a stereo input twice
        {0x008, 0}, // outputs: the senders need bit 10, the routed output bit 9
        {0x208, 1}, // the routed output alone
        {0x20A, 2}, // ... twice, it is stereo
        {0x400, 2}, // the senders
        {0x000, 0},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Unit->BuildChannelList(Case.Filter), Case.Length) << std::hex << Case.Filter;
    EXPECT_EQ(Unit->GetChannelListPosition(StereoIndex, 0x006), 3);
    EXPECT_EQ(Unit->GetChannelListEntry(4, 0x006), StereoIndex);
    EXPECT_EQ(Unit->GetChannelListEntry(5, 0x006), 0u);
    EXPECT_EQ(Unit->GetChannelListPosition(StereoIndex, 0x208), -1);

    AddChannel(Unit, false, 1);
    EXPECT_EQ(Unit->BuildChannelList(0x004), 5u) << "a change of the channels empties the cache";
}

// The printed lists' reads: the channel at a position of a filtered list, none past its end (where the list entry
// answers 0, the first channel's index), and the level-adjust text with or without the channel's headroom.
TEST_F(IOPortSignals, FilteredChannelsEndWithTheListAndGiveTheirLevelText) {
    TIOChannel* Stereo = AddChannel(Unit, false, 2, 1);
    IIOUnit* Model = Unit;
    EXPECT_EQ(Model->GetFilteredChannel(3, 0x004), static_cast<IPXChannel*>(Stereo));
    EXPECT_EQ(Model->GetFilteredChannel(4, 0x004), nullptr);
    EXPECT_EQ(Model->GetFilteredChannel(0, 0x008), nullptr);
    Stereo->SetPropData(u"Headroom", TVAQPropertyData(int8_t(-9)));
    EXPECT_EQ(Model->GetLevelAdjustText(Stereo, true), Unit->GetLevelText(Stereo, -9, nullptr, nullptr));
    EXPECT_EQ(Model->GetLevelAdjustText(Stereo, false), Unit->GetLevelText(Stereo, 0, nullptr, nullptr));
    EXPECT_EQ(Model->GetLevelAdjustText(nullptr, true), u"(unknown)");
}

TEST_F(IOPortSignals, ListReadersOnManyThreadsMeetAChangingUnit) {
    vaqtest::TWatchdog Watchdog;
    TIOChannel* Stereo = AddChannel(Unit, false, 2, 1);
    const uint32_t ChannelCount = Unit->GetChannels()->Size();
    std::atomic<int> Bad{0};
    std::vector<std::thread> Readers;
    // Each reader ends after its rounds (the lock does not favour a waiting writer, so readers that ran
    // until told to stop could hold the changing thread off).
    for (int Thread = 0; Thread < 8; ++Thread)
        Readers.emplace_back([&, Thread] {
            const uint32_t Filter = Thread % 2 == 0 ? 0x006 : 0x004;
            for (int Round = 0; Round < 300; ++Round) {
                for (uint32_t Position = 0; Position < 6; ++Position)
                    if (Unit->GetChannelListEntry(Position, Filter) >= ChannelCount)
                        Bad.fetch_add(1);
                if (Unit->GetChannelListPosition(0, Filter) != 0)
                    Bad.fetch_add(1);
                std::this_thread::yield();
            }
        });
    for (int Round = 0; Round < 200; ++Round) {
        SetRange(Stereo, AnalogType, false, InputBase + 2, Round % 2);
        Unit->InvalidateChannelLists();
        Unit->BuildChannelList(0x006);
    }
    for (std::thread& Reader : Readers)
        Reader.join();
    EXPECT_EQ(Bad.load(), 0);
}

using Concentrator = IOChannelTest;

TEST_F(Concentrator, AfterTheFittingAConcentratorForcesSRCOnGroupZero) {
    TIOUnit* Unit = AddUnit(6, ConcentratorType);
    TIOChannel* C1 = AddChannel(Unit, false, 0);
    TIOChannel* C2 = AddChannel(Unit, false, 1);
    TIOChannel* C3 = AddChannel(Unit, false, 2);
    auto SRC = [](TIOChannel* Channel) { return (Channel->GetData() & TIOChannel::SRCBit) != 0; };
    vaqtest::TLogCapture Log;
    const std::u16string Line = u"forced all SRCs due to connection with concentrator";

    Unit->OnDeviceEvent(4, 0);
    EXPECT_FALSE(SRC(C1)) << "the constant is not set";
    Device->SetConst(u"RESOURCE.CASCADE2133", 1);
    Unit->OnDeviceEvent(3, 0);
    EXPECT_FALSE(SRC(C1)) << "only after the fitting";
    Unit->OnDeviceEvent(4, 0);
    EXPECT_TRUE(SRC(C1));
    EXPECT_TRUE(SRC(C2));
    EXPECT_FALSE(SRC(C3)) << "channel group 2";
    EXPECT_EQ(Log.With(Line).size(), 1u);
    Unit->OnDeviceEvent(4, 0);
    EXPECT_EQ(Log.With(Line).size(), 1u) << "all set already";

    TIOUnit* Other = AddUnit(7, StreamCardType);
    TIOChannel* Plain = AddChannel(Other, false, 0);
    Plain->SetPropData(u"SRC", TVAQPropertyData(int32_t{0}));
    Other->OnDeviceEvent(4, 0);
    EXPECT_FALSE(SRC(Plain)) << "another part type";
}

class IOOverview : public IOChannelTest {
protected:
    void SetUp() override {
        IOChannelTest::SetUp();
        for (auto [ID, Type] : {std::pair{3u, StreamCardType}, std::pair{4u, LogicCardType},
                                std::pair{5u, iotest::IOCardType}, std::pair{0xFF01u, StreamCardType}})
            AddUnit(ID, Type);
        StreamUnit = dynamic_cast<TIOUnit*>(Device->GetIOUnitByID(3));
        AddChannel(StreamUnit, false, 0);
        AddChannel(StreamUnit, true, 0);
        AddChannel(StreamUnit, true, 1);
        Config = std::make_unique<TIOConfig>(Device);
    }
    void TearDown() override {
        Config.reset();
        IOChannelTest::TearDown();
    }
    std::vector<uint32_t> Units(uint32_t Filter) {
        TObjectsList List;
        const uint32_t Count = Config->ListUnits(Filter, &List, false);
        std::vector<uint32_t> IDs;
        for (const TListObject& Entry : List)
            IDs.push_back(Entry.id);
        EXPECT_EQ(Count, IDs.size());
        return IDs;
    }
    TIOUnit* StreamUnit = nullptr;
    std::unique_ptr<TIOConfig> Config;
};

TEST_F(IOOverview, IsANodeThatStreamsNothing) {
    EXPECT_TRUE(IsSameClassID(*Config->GetClassInfo()->GetClassID(), ClassID_TIOConfig));
    EXPECT_EQ(Config->GetID(), 29u);
    EXPECT_EQ(Config->GetName(), u"I/O Overview");
    EXPECT_EQ(Config->GetConfigDevice(), static_cast<IBaseDevice*>(Device));
    vaqtest::TRecordingFilter Filter(bfsWriting);
    Config->DoIOObject(&Filter);
    EXPECT_TRUE(Filter.calls.empty());
    TObjectsList Props;
    Config->ListProperties(Props, false);
    EXPECT_TRUE(Props.empty());
}

TEST_F(IOOverview, ListsEachMatchingUnitOnceAndNeverATemplateUnit) {
    using V = std::vector<uint32_t>;
    EXPECT_EQ(Units(0), V{});
    EXPECT_EQ(Units(0x40000001), (V{3, 5}));
    EXPECT_EQ(Units(0xC0000001), (V{3, 5})) << "both directions: once";
    EXPECT_EQ(Units(0x00000011), (V{3})) << "stream senders";
    EXPECT_EQ(Units(0xC0000002), (V{3, 5})) << "the logic card has only type 29";
    EXPECT_EQ(Units(0x00004000), (V{4}));
    EXPECT_EQ(Units(0xC0004003), (V{3, 4, 5}));

    TObjectsList List;
    List.push_back(TListObject(u"kept"));
    EXPECT_EQ(Config->ListUnits(0xC0000001, &List, true), 2u);
    EXPECT_EQ(List.size(), 1u);
}

TEST_F(IOOverview, FollowsTheOrderingServiceAndSkipsIdsTheUnitListLacks) {
    Project->Order = std::vector<uint32_t>{5, 99, 3, 3};
    EXPECT_EQ(Units(0xC0004003), (std::vector<uint32_t>{5, 3}));
    EXPECT_EQ(Project->LastKind, TIOConfig::UnitOrderKind);
}

TEST_F(IOOverview, PortSignalsOfOneUnitOrOfAll) {
    vaqtest::TLogCapture Log;
    TObjectsList List;
    EXPECT_EQ(Config->ListPortSignals(TUnitItemAddr(3, 0), &List, 0x80000001), 2u);
    EXPECT_EQ(List.size(), 2u);
    EXPECT_EQ(Log.With(u"IOCOnfig::ListPortSignals of Ident=3.0, Filter=80000001").size(), 1u);
    EXPECT_EQ(Config->ListPortSignals(TUnitItemAddr(77, 0), &List, 0x80000001), 0u);
    EXPECT_EQ(List.size(), 2u);
    EXPECT_EQ(Config->ListPortSignals(TUnitItemAddr(), &List, 0x40000001), 1u);
    EXPECT_EQ(List.size(), 3u);

    TObjectsList Untouched;
    EXPECT_EQ(Config->CountPortSignals(TUnitItemAddr(), 0xC0000001, 0, 0), 3u);
    EXPECT_EQ(Config->CountPortSignals(TUnitItemAddr(3, 0), 0x80000001, 0, 0), 2u);
    EXPECT_EQ(Config->CountPortSignals(TUnitItemAddr(77, 0), 0x80000001, 0, 0), 0u);

    std::vector<IPXObject*> Streams;
    Config->ListObjects(SelAES67Streams, Streams);
    EXPECT_EQ(Streams.size(), 2u);
}

} // namespace

} // namespace ioportsignaltests

namespace ioportsignaltests {

namespace {

using namespace iochantest;

class IOLogicPorts : public IOChannelTest {
protected:
    static IHWInfo* PartOf(uint32_t Type) {
        Hwinfo_ns::THWInfoDBQueries Queries;
        return Queries.GetPartInfo(static_cast<int32_t>(Type));
    }
    static std::vector<std::pair<uint32_t, UnicodeString>> Ports(TPXObjectVec* List) {
        std::vector<std::pair<uint32_t, UnicodeString>> Result;
        for (uint32_t Index = 0; Index < List->Size(); ++Index) {
            auto* Port = dynamic_cast<TPXObject*>(List->GetByIndex(Index));
            Result.emplace_back(Port->GetID(), Port->GetOwnLabel().GetText());
        }
        return Result;
    }
    using TPorts = std::vector<std::pair<uint32_t, UnicodeString>>;
};

TEST_F(IOLogicPorts, InputsAndOutputsAreNumberedApartAndSurplusPortsGo) {
    TIOUnit* Unit = AddUnit(3, iotest::IOCardType);
    Unit->InitLogic(PartOf(iotest::IOCardType), 0);
    EXPECT_EQ(Ports(Unit->GetGPIs()), (TPorts{{0, u"Door"}, {1, u"Fader start"}}));
    EXPECT_EQ(Ports(Unit->GetGPOs()), (TPorts{{0x8000, u"Lamp"}}));
    // A part with one input: GPI 1 and the GPO go; the kept input takes the part's label.
    Unit->SetTypeIDRaw(LogicCardType);
    Unit->InitLogic(PartOf(LogicCardType), 0);
    EXPECT_EQ(Ports(Unit->GetGPIs()), (TPorts{{0, u"Only hidden"}}));
    EXPECT_TRUE(Ports(Unit->GetGPOs()).empty());

    TIOUnit* Template = AddUnit(0xFF02, iotest::IOCardType);
    Template->InitLogic(PartOf(iotest::IOCardType), 0);
    EXPECT_EQ(Template->GetGPIs()->Size(), 0u);
}

TEST_F(IOLogicPorts, AnExchangeKeepsLabelsUnlessThePartReinitialisesThePortOrFixesTheLabel) {
    TIOUnit* Unit = AddUnit(3, iotest::IOCardType);
    Unit->InitLogic(PartOf(iotest::IOCardType), 0);
    for (uint32_t Index = 0; Index < 2; ++Index)
        dynamic_cast<TPXObject*>(Unit->GetGPIs()->GetByIndex(Index))->GetOwnLabel().SetText(u"Mine");
    // The new part names port 0 in its list for the old part: only that one takes the part's label.
    Unit->SetTypeIDRaw(FreshCardType);
    Unit->InitLogic(PartOf(FreshCardType), iotest::IOCardType);
    EXPECT_EQ(Ports(Unit->GetGPIs()), (TPorts{{0, u"Fresh"}, {1, u"Mine"}}));
    // A record of type 29 has a fixed label: the input takes it whatever the lists say.
    dynamic_cast<TPXObject*>(Unit->GetGPIs()->GetByIndex(0))->GetOwnLabel().SetText(u"Mine again");
    Unit->SetTypeIDRaw(LogicCardType);
    Unit->InitLogic(PartOf(LogicCardType), FreshCardType);
    EXPECT_EQ(Ports(Unit->GetGPIs()), (TPorts{{0, u"Only hidden"}}));
}

TEST_F(IOLogicPorts, AUserLabelSurvivesADatabaseUpdateWhenTypeAndAssocMatch) {
    TIOUnit* Unit = AddUnit(3, iotest::IOCardType);
    IHWInfo* Part = PartOf(iotest::IOCardType);
    Unit->InitLogic(Part, 0);
    dynamic_cast<TPXObject*>(Unit->GetGPOs()->GetByIndex(0))->GetOwnLabel().SetText(u"Red light");
    Unit->SaveLogicLabels(Part);
    ASSERT_EQ(Unit->GetLabelStash().count(u"IOLOGICS"), 1u);
    EXPECT_EQ(Unit->GetLabelStash()[u"IOLOGICS"].size(), 1u) << "unchanged labels are not kept";
    Unit->InitLogic(Part, 0);
    EXPECT_EQ(Ports(Unit->GetGPOs()), (TPorts{{0x8000, u"Red light"}}));
    EXPECT_EQ(Ports(Unit->GetGPIs()), (TPorts{{0, u"Door"}, {1, u"Fader start"}}));
    EXPECT_TRUE(Unit->GetLabelStash().empty());

    Unit->SaveLogicLabels(nullptr);
    EXPECT_TRUE(Unit->GetLabelStash().empty()) << "no previous part: nothing kept";
}

} // namespace

} // namespace ioportsignaltests
