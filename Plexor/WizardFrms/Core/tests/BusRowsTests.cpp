// The buses page's rows for mixers of odd shapes, the limiter items and their selection, the talk attenuation and
// the clock-source code.
#include "Plexor/WizardFrms/Core/BusRows.h"

#include <gtest/gtest.h>

namespace busrowstests {

using namespace Wizardfrms_ns;

namespace {

TBusRow Sum(uint32_t Index) {
    return {TBusRow::Sum, Index};
}
TBusRow Feed(uint32_t Index) {
    return {TBusRow::CleanFeed, Index};
}
const TBusRow Empty{};

std::vector<TSumBusEntry> Buses(std::initializer_list<TSumBusEntry> List) {
    return List;
}

std::vector<TSumBusEntry> Pgm(uint32_t Count) {
    std::vector<TSumBusEntry> List;
    for (uint32_t ID = 0; ID < Count; ++ID)
        List.push_back({ID, 0});
    return List;
}

} // namespace

TEST(BusRows, EachRowStandsForTheBusItShows) {
    struct TCase {
        const char* Name;
        std::vector<TSumBusEntry> SumBuses;
        uint32_t CleanFeeds;
        std::vector<TBusRow> Rows;
    } Cases[] = {
        {"five sum buses, one a PFL, and three clean feeds",
         Buses({{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 1}}),
         3,
         {Sum(0), Sum(1), Sum(2), Sum(4), Feed(0), Feed(1), Feed(2)}},
        // The list out of id order: the rows follow the ids, and each names the bus's place in the list.
        {"sum buses listed out of id order",
         Buses({{4, 1}, {0, 0}, {3, 2}, {1, 0}, {2, 1}}),
         1,
         {Sum(1), Sum(3), Sum(4), Sum(0), Feed(0)}},
        // The PFL at id 2: the buses after it move up a row.
        {"the PFL bus at id 2", Buses({{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 1}}), 0, {Sum(0), Sum(1), Sum(3), Sum(4)}},
        // No PFL: one bus fewer rows than buses, the last sum bus is not shown.
        {"no bus of the skipped kind", Pgm(3), 2, {Sum(0), Sum(1), Feed(0), Feed(1)}},
        // Ids with a gap: the sum rows left over stand for no bus, and the clean feeds still follow them.
        {"a gap in the ids", Buses({{0, 0}, {5, 1}, {2, 2}}), 1, {Sum(0), Empty, Feed(0)}},
        {"no buses", {}, 0, {}},
        {"clean feeds only", {}, 2, {Feed(0), Feed(1)}},
        {"one sum bus", Pgm(1), 0, {}},
        {"forty sum buses and twenty clean feeds",
         Pgm(40),
         20,
         {Sum(0), Sum(1), Sum(2), Sum(3), Sum(4), Sum(5), Sum(6), Sum(7), Sum(8), Sum(9), Sum(10)}},
        {"three sum buses and twenty clean feeds",
         Pgm(3),
         20,
         {Sum(0), Sum(1), Feed(0), Feed(1), Feed(2), Feed(3), Feed(4), Feed(5), Feed(6), Feed(7), Feed(8)}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(BuildBusRows(Case.SumBuses, Case.CleanFeeds), Case.Rows) << Case.Name;
}

TEST(BusRows, OnlyRowsFiveToTenHaveTheCleanFeedControls) {
    for (int Row = -1; Row <= BusPageRows; ++Row)
        EXPECT_EQ(RowHasCleanFeedControls(Row), Row >= 5 && Row <= 10) << Row;
}

TEST(LimiterItems, FiftyOneItemsFromTwentyDownToMinusThirty) {
    const std::vector<TLimiterItem>& Items = LimiterItems();
    ASSERT_EQ(Items.size(), 51u);
    EXPECT_EQ(Items.front().Text, u"20dB");
    EXPECT_EQ(Items.front().Value, 0x14);
    EXPECT_EQ(Items[20].Text, u"0dB");
    EXPECT_EQ(Items[21].Text, u"-1dB");
    EXPECT_EQ(Items[21].Value, 0xFF);
    EXPECT_EQ(Items.back().Text, u"-30dB");
    EXPECT_EQ(Items.back().Value, 0xE2);
}

TEST(LimiterItems, TheStoredThresholdIsShownWhileTheLimiterIsOn) {
    struct TCase {
        uint8_t Threshold;
        bool On;
        const char16_t* Shown; // nullptr: no item
    } Cases[] = {
        {0xEC, true, u"-20dB"}, {0xEC, false, u"0dB"}, {0xFA, true, u"-6dB"}, {0x14, true, u"20dB"},
        {0xE2, true, u"-30dB"}, {0x15, true, nullptr}, {0xE1, true, nullptr}, {0x80, true, nullptr},
        {0x7F, true, nullptr},  {0x80, false, u"0dB"},
    };
    for (const TCase& Case : Cases) {
        const int Index = LimiterItemIndex(Case.Threshold, Case.On);
        if (Case.Shown == nullptr)
            EXPECT_EQ(Index, -1) << int(Case.Threshold);
        else
            EXPECT_EQ(Index >= 0 ? LimiterItems()[Index].Text : u"none", Case.Shown) << int(Case.Threshold);
    }
}

TEST(TalkAttenuation, ThePotShowsMinusTheAttenuationAndWritesItBack) {
    struct TCase {
        uint32_t Stored;
        int Position;
    } Cases[] = {{0, 0}, {12, -12}, {101, -101}, {200, -101}, {0xFFFFFFFF, -101}};
    for (const TCase& Case : Cases)
        EXPECT_EQ(TalkAttenuationPosition(Case.Stored), Case.Position) << Case.Stored;
    EXPECT_EQ(TalkAttenuationOfPosition(-12), 12);
    EXPECT_EQ(TalkAttenuationOfPosition(-101), 101);
    EXPECT_EQ(TalkAttenuationOfPosition(-150), 101);
    EXPECT_EQ(TalkAttenuationOfPosition(30), 0);
}

TEST(SyncCode, TheSlotIsTheHighByteAndTheSourceTheLow) {
    EXPECT_EQ(SyncCode(2, 3), 0x0203);
    EXPECT_EQ(SyncCode(0, 7), 0x0007);
    EXPECT_EQ(SyncCode(0xFF, 0xFF), 0xFFFF);
    EXPECT_EQ(SplitSyncCode(0x0203), (TSyncPair{2, 3}));
    EXPECT_EQ(SplitSyncCode(0xFFFF), (TSyncPair{0xFF, 0xFF}));
    EXPECT_EQ(SplitSyncCode(0x10203), (TSyncPair{2, 3}));
    for (uint32_t Code : {0x0000u, 0x0203u, 0x0100u, 0xFFFFu}) {
        const TSyncPair Pair = SplitSyncCode(Code);
        EXPECT_EQ(SyncCode(Pair.Slot, Pair.Source), Code);
    }
}

} // namespace busrowstests
