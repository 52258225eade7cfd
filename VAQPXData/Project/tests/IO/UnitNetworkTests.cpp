// Tests of the unit network: reciprocal links with and without the interface-type filter, the path search's order and
// bounds, the shortest distances on meshes that overflow the path lists, and the log lines.
#include "WiringTestSupport.h"

#include "HWDB/Database/HWInfoDBQueries.h"
#include "TestSupport/LogCapture.h"

namespace unitnetworktests {

namespace {

using namespace wiringtest;

using UnitNetwork = WiringTest;

TUnitNeighborMap Linked(std::initializer_list<std::pair<uint32_t, uint32_t>> Links) {
    TUnitNeighborMap Map;
    for (auto [A, B] : Links) {
        Map[A].insert(B);
        Map[B].insert(A);
    }
    return Map;
}

TUnitNeighborMap Chain(uint32_t Count) {
    TUnitNeighborMap Map;
    for (uint32_t ID = 1; ID < Count; ++ID) {
        Map[ID].insert(ID + 1);
        Map[ID + 1].insert(ID);
    }
    return Map;
}

std::vector<std::vector<uint32_t>> PathsOf(const TNodePaths& Paths) {
    std::vector<std::vector<uint32_t>> Found;
    for (const TNodePath& Path : Paths) {
        std::vector<uint32_t> IDs;
        for (size_t Index = 0; Index < Path.Count(); ++Index)
            IDs.push_back(Path[Index].UnitID);
        Found.push_back(IDs);
    }
    return Found;
}

// Wires two node units port to port, at one end only or at both.
void Link(TIOUnit* A, uint16_t PortA, TIOUnit* B, uint16_t PortB, bool BothEnds = true) {
    auto* Record = dynamic_cast<TIOUnitPortConnect*>(A->GetConnections()->Add(InvalidIndex));
    Record->SetConnection(PortA, static_cast<uint16_t>(B->GetID()), PortB);
    if (BothEnds)
        Link(B, PortB, A, PortA, false);
}

TEST_F(UnitNetwork, PathsComeShortestFirstWithinTheTenNodeBound) {
    struct {
        const char* Name;
        TUnitNeighborMap Map;
        uint32_t From, To;
        std::vector<std::vector<uint32_t>> Paths;
        uint32_t Shortest;
    } Cases[] = {
        {"triangle", Linked({{1, 2}, {2, 3}, {1, 3}}), 1, 3, {{1, 3}, {1, 2, 3}}, 2},
        {"chain of 10", Chain(10), 1, 10, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, 10},
        {"chain of 11", Chain(11), 1, 11, {}, 255},
        {"itself without links", {}, 4, 4, {{4}}, 1},
        {"absent start", Chain(3), 9, 1, {}, 255},
        {"square", Linked({{1, 2}, {2, 4}, {1, 3}, {3, 4}}), 1, 4, {{1, 2, 4}, {1, 3, 4}}, 3},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Results = std::make_unique<TNodePaths>();
        EXPECT_EQ(TIOUnitNwCalc::FindPaths(C.From, C.To, C.Map, *Results), C.Paths.size());
        EXPECT_EQ(PathsOf(*Results), C.Paths);
        EXPECT_EQ(TIOUnitNwCalc::GetShortestPathLength(C.From, C.To, C.Map), C.Shortest);
        TUnitDistances Distances;
        TIOUnitNwCalc::GetShortestPathLengths(C.From, C.Map, Distances);
        const auto Found = Distances.find(C.To);
        EXPECT_EQ(Found != Distances.end() ? Found->second : 255u, C.Shortest);
    }
}

TEST_F(UnitNetwork, AMeshThatOverflowsThePathListsStillGivesTheTrueDistance) {
    vaqtest::TLogCapture Log(0x2004);
    // 1 reaches 2-20; each of those reaches 21-39; only 20 leads on to 500, 600 and 700.
    TUnitNeighborMap Map;
    auto Both = [&Map](uint32_t A, uint32_t B) {
        Map[A].insert(B);
        Map[B].insert(A);
    };
    for (uint32_t Hub = 2; Hub <= 20; ++Hub) {
        Both(1, Hub);
        for (uint32_t Leaf = 21; Leaf <= 39; ++Leaf)
            Both(Hub, Leaf);
    }
    Both(20, 500);
    Both(500, 600);
    Both(600, 700);
    // The enumeration drops [1, 20, 500] with the frontier's 129th path and says so once.
    auto Results = std::make_unique<TNodePaths>();
    TIOUnitNwCalc::FindPaths(1, 700, Map, *Results);
    EXPECT_EQ(Log.With(u"paths dropped at the limit of 128 paths").size(), 1u);
    // The shortest path of the enumeration is not the shortest path.
    size_t Fewest = 255;
    for (const TNodePath& Path : *Results)
        Fewest = std::min(Fewest, Path.Count());
    EXPECT_GT(Fewest, 5u);
    EXPECT_EQ(TIOUnitNwCalc::GetShortestPathLength(1, 700, Map), 5u);
    TUnitDistances Distances;
    TIOUnitNwCalc::GetShortestPathLengths(1, Map, Distances);
    EXPECT_EQ(Distances.at(700), 5u);
    EXPECT_EQ(Distances.at(1), 1u);
    EXPECT_EQ(Distances.at(39), 3u);
    EXPECT_EQ(Distances.size(), 42u);
}

TEST_F(UnitNetwork, TheResultListKeepsItsFirst128Paths) {
    // A complete graph of 12 units has far more than 128 simple paths between two of them.
    TUnitNeighborMap Map;
    for (uint32_t A = 1; A <= 12; ++A)
        for (uint32_t B = 1; B <= 12; ++B)
            if (A != B)
                Map[A].insert(B);
    auto Results = std::make_unique<TNodePaths>();
    EXPECT_EQ(TIOUnitNwCalc::FindPaths(1, 12, Map, *Results), 128u);
    EXPECT_EQ(PathsOf(*Results).front(), (std::vector<uint32_t>{1, 12}));
    EXPECT_EQ((*Results)[1].Count(), 3u);
    // Past the count the list answers its spare, an empty path.
    EXPECT_EQ((*Results)[128].Count(), 0u);
    EXPECT_EQ((*Results)[128].Last().UnitID, 0u);
    EXPECT_EQ(TIOUnitNwCalc::GetShortestPathLength(1, 12, Map), 2u);
}

TEST_F(UnitNetwork, OnlyLinksThatPointBackCountAndTheFilterNeedsEveryType) {
    TWiringDevice Device;
    TIOUnit* A = Device.Add(1, WNodeType);
    TIOUnit* B = Device.Add(2, WNodeType);
    TIOUnit* C = Device.Add(3, WNodeType);
    Link(A, 1, B, 1, false);
    TUnitNeighborMap Map;
    TIOUnitNwCalc::GetUnitNeighbors(&Device, Map, nullptr);
    EXPECT_TRUE(Map.empty());
    Link(B, 1, A, 1, false);
    // Over the audio port, and to a missing unit, and back to a port that points elsewhere.
    Link(B, 5, C, 5);
    Link(C, 2, A, 3, false);
    Link(A, 4, C, 4, false);
    auto* Stray = dynamic_cast<TIOUnitPortConnect*>(C->GetConnections()->Add(InvalidIndex));
    Stray->SetConnection(3, 99, 1);
    TIOUnitNwCalc::GetUnitNeighbors(&Device, Map, nullptr);
    EXPECT_EQ(Map, (TUnitNeighborMap{{1, {2}}, {2, {1, 3}}, {3, {2}}}));

    Hwinfo_ns::THWInfoDBQueries Queries;
    const TInterfaceTypeFilter Controller{Queries.GetDatabase()->StrToHash(u"RESOURCE.CONTROLLER_CONNECT")};
    TUnitNeighborMap Filtered;
    TIOUnitNwCalc::GetUnitNeighbors(&Device, Filtered, &Controller);
    EXPECT_EQ(Filtered, (TUnitNeighborMap{{1, {2}}, {2, {1}}}));
    const TInterfaceTypeFilter Both{Controller.begin().operator*(),
                                    Queries.GetDatabase()->StrToHash(u"RESOURCE.AUDIO_CONTROLLER")};
    TUnitNeighborMap None;
    TIOUnitNwCalc::GetUnitNeighbors(&Device, None, &Both);
    EXPECT_TRUE(None.empty());
}

TEST_F(UnitNetwork, TheSearchWritesItsSevenLogLines) {
    vaqtest::TLogCapture Log(0x2006);
    TWiringDevice Device;
    TIOUnit* Units[] = {Device.Add(3, WNodeType), Device.Add(4, WNodeType), Device.Add(5, WNodeType)};
    Link(Units[1], 1, Units[0], 1);
    Link(Units[1], 2, Units[2], 1);
    TUnitNeighborMap Map;
    TIOUnitNwCalc::GetUnitNeighbors(&Device, Map, nullptr);
    auto Results = std::make_unique<TNodePaths>();
    TIOUnitNwCalc::FindPaths(3, 5, Map, *Results);
    TIOUnitNwCalc::GetShortestPathLength(3, 5, Map);
    const std::u16string_view Lines[] = {
        u"Node 4 Neighbors [3-5-]",
        u"Search Path Search 3 -> 5",
        u"Add Test Path 001: 3 -> 5 = --o|P0  <U3>  P0|o----o|P0  <U4>  P0|o--",
        u"Found Path 001: 3 -> 5 = --o|P0  <U3>  P0|o----o|P0  <U4>  P0|o----o|P0  <U5>  P0|o--",
        u"Finished Path Search 3 -> 5, Results: 1",
        u"Found Path Variant --o|P0  <U3>  P0|o--",
        u"Finished Shortest Path Search 3 -> 5, Results: 3",
    };
    for (std::u16string_view Line : Lines)
        EXPECT_EQ(Log.With(Line).size(), 1u) << std::string(Line.begin(), Line.end());
}

} // namespace

} // namespace unitnetworktests
