// Tests of a device's resource route search (filter and best route), the writing of a route into the units and the
// signal routing of all units, with bad port values and paths.
#include "VAQPXData/Project/tests/Devices/FittingTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace resourceroutetests {

namespace {

using namespace fittingtest;

// A device whose unit network is the wires of the unit doubles.
class TRoutingDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;

protected:
    void BuildUnitNetwork(const TInterfaceTypeFilter&, TUnitNeighborMap& Neighbors) override {
        for (uint32_t Index = 0; Index < GetIOUnitCount(); ++Index)
            if (auto* Unit = dynamic_cast<TFittingUnit*>(GetIOUnitAt(Index)))
                for (const TUnitPortLink& Link : Unit->Links)
                    Neighbors[Unit->GetID()].insert(Link.RemoteUnit);
    }
};

TNodePath PathOf(std::initializer_list<uint32_t> IDs) {
    TNodePath Path;
    for (uint32_t ID : IDs)
        Path.Add(ID);
    return Path;
}

std::vector<uint32_t> IDsOf(const TNodePath& Path) {
    std::vector<uint32_t> IDs;
    for (size_t Index = 0; Index < Path.Count(); ++Index)
        IDs.push_back(Path[Index].UnitID);
    return IDs;
}

TKindedValue Kinded(int32_t Value, int32_t Kind) {
    TKindedValue Result;
    Result.Set(Value, Kind);
    return Result;
}

class ResourceRoutes : public FittingTest {
protected:
    TBaseDevice* MakeDevice() override {
        TPXObjectVec* List = ListOf(13);
        auto* Made = new TRoutingDevice(List);
        List->InsertElem(InvalidIndex, Made, false);
        Made->SetID(64, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Made, false);
        return Made;
    }
    // Unit 1 reaches unit 3 over 2, 4 and 5: 1 port 1x <-> x port 1, x port 2 <-> 3 port 1x. Every port
    // carries 9 unless set.
    void MakeThreeRoutes() {
        Add(1, RouterPart);
        Add(3);
        for (uint32_t Middle : {2u, 4u, 5u}) {
            Add(Middle);
            Wire(UnitOf(1), static_cast<uint16_t>(10 + Middle), UnitOf(Middle), 1);
            Wire(UnitOf(Middle), 2, UnitOf(3), static_cast<uint16_t>(10 + Middle));
        }
        Fitter().Default = Kinded(9, 1);
    }
    static void Fill(TNodePaths& Paths) {
        for (uint32_t Middle : {2u, 4u, 5u})
            Paths.Add(PathOf({1, Middle, 3}));
    }
};

TEST_F(ResourceRoutes, FilterKeepsSufficientPathsInAscendingOrderAndTheLaterOfEqualOnes) {
    MakeThreeRoutes();
    Fitter().Ports[{2, 1}] = Kinded(6, 1);
    Fitter().Ports[{4, 2}] = Kinded(4, 1);
    Fitter().Ports[{3, 15}] = Kinded(6, 1);
    vaqtest::TLogCapture Log;
    auto Paths = std::make_unique<TNodePaths>();
    Fill(*Paths);
    EXPECT_EQ(Device->FilterResourceRoutes(*Paths, u"resource.dain", 3), 2);
    ASSERT_EQ(Paths->Count(), 2u);
    EXPECT_EQ(IDsOf((*Paths)[0]), (std::vector<uint32_t>{1, 4, 3}));
    EXPECT_EQ(IDsOf((*Paths)[1]), (std::vector<uint32_t>{1, 5, 3}));
    EXPECT_EQ(Fitter().LastResource, u"RESOURCE.DAIN");
    const UnicodeString Text = u"--o|P0  <U1>  P14|o----o|P1  <U4>  P2|o----o|P14  <U3>  P0|o--";
    EXPECT_EQ((*Paths)[0].Text(), Text);
    EXPECT_EQ(Log.With(u"Remaining path: ").size(), 2u);
    EXPECT_EQ(Log.With(u"Remaining path: " + Text).size(), 1u);
    // Past the count the stack answers an empty path, even after it was written to.
    (*Paths)[5].Add(1);
    EXPECT_EQ((*Paths)[5].Count(), 0u);
}

TEST_F(ResourceRoutes, FilterDropsPathsThatCannotCarryTheAmount) {
    MakeThreeRoutes();
    {
        vaqtest::TLogCapture Log;
        auto Paths = std::make_unique<TNodePaths>();
        Fill(*Paths);
        EXPECT_EQ(Device->FilterResourceRoutes(*Paths, u"RESOURCE.DAin", 10), 0);
        EXPECT_EQ(Paths->Count(), 0u);
        EXPECT_EQ(Log.With(u"TBaseDevice::FilterResourceRoutes Leaving path").size(), 3u);
        EXPECT_EQ(Log.With(u": not enough resource RESOURCE.DAIN").size(), 3u);
    }
    // An unset port and a port without capacity will not transport; a unit the device lacks neither.
    Fitter().Ports[{2, 1}] = TKindedValue{};
    Fitter().Ports[{5, 2}] = Kinded(TKindedValue::NoCapacity, 3);
    vaqtest::TLogCapture Log;
    auto Paths = std::make_unique<TNodePaths>();
    Fill(*Paths);
    Paths->Add(PathOf({1, 99}));
    EXPECT_EQ(Device->FilterResourceRoutes(*Paths, u"RESOURCE.DAin", 1), 1);
    EXPECT_EQ(IDsOf((*Paths)[0]), (std::vector<uint32_t>{1, 4, 3}));
    EXPECT_EQ(Log.With(u": will not transport RESOURCE.DAIN").size(), 3u);
}

TEST_F(ResourceRoutes, UnitsSharingATableSlotStayApartAndEverySearchAsksTheWiresAnew) {
    // 1, 257 and 513 fall into one slot of the search's unit table.
    Add(1, RouterPart);
    Add(257);
    Add(513);
    Wire(UnitOf(1), 7, UnitOf(257), 8);
    Wire(UnitOf(257), 9, UnitOf(513), 10);
    Fitter().Default = Kinded(9, 1);
    Fitter().Ports[{257, 9}] = Kinded(5, 1);
    Fitter().Ports[{257, 11}] = Kinded(3, 1);
    auto Search = [&](const char16_t* Text, int32_t Expected) {
        auto Paths = std::make_unique<TNodePaths>();
        Paths->Add(PathOf({1, 257, 513}));
        ASSERT_EQ(Device->FilterResourceRoutes(*Paths, u"RESOURCE.DAin", 1), 1);
        EXPECT_EQ((*Paths)[0].Text(), UnicodeString(Text));
        int32_t Best = 0;
        ASSERT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 1);
        EXPECT_EQ(Best, Expected);
    };
    Search(u"--o|P0  <U1>  P7|o----o|P8  <U257>  P9|o----o|P10  <U513>  P0|o--", 5);
    // Rewired between two searches: the next one sees the new port.
    UnitOf(257)->Links[1].LocalPort = 11;
    UnitOf(513)->Links[0].RemotePort = 11;
    Search(u"--o|P0  <U1>  P7|o----o|P8  <U257>  P11|o----o|P10  <U513>  P0|o--", 3);
}

TEST_F(ResourceRoutes, BestRouteIsTheSmallestValueWithAmountConditionsAdded) {
    MakeThreeRoutes();
    Fitter().Ports[{2, 1}] = Kinded(6, 1);
    Fitter().Ports[{4, 1}] = Kinded(4, 1);
    Fitter().Ports[{5, 1}] = Kinded(5, 1);
    struct TCase {
        int32_t ConditionKind;
        uint32_t Middle;
        int32_t Best;
    };
    // A condition of kind 1 adds (-2: path 5 gives 3); any other kind leaves the plain value (path 4 gives 4).
    for (const TCase& Case : {TCase{1, 5, 3}, TCase{4, 4, 4}, TCase{0, 4, 4}, TCase{3, 4, 4}, TCase{5, 4, 4}}) {
        SCOPED_TRACE(Case.ConditionKind);
        Fitter().Conditions[{5, 1}] = Kinded(-2, Case.ConditionKind);
        auto Paths = std::make_unique<TNodePaths>();
        Fill(*Paths);
        int32_t Best = 0;
        EXPECT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 1);
        EXPECT_EQ(Best, Case.Best);
        EXPECT_EQ(IDsOf((*Paths)[0]), (std::vector<uint32_t>{1, Case.Middle, 3}));
    }
    // Of equal values the later path; the ports of the chosen path are set.
    Fitter().Conditions.clear();
    Fitter().Ports[{5, 1}] = Kinded(4, 1);
    auto Paths = std::make_unique<TNodePaths>();
    Fill(*Paths);
    int32_t Best = 0;
    EXPECT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 1);
    EXPECT_EQ(IDsOf((*Paths)[0]), (std::vector<uint32_t>{1, 5, 3}));
    EXPECT_EQ((*Paths)[0][0].ExitPort, 15u);
    EXPECT_EQ((*Paths)[0][1].EntryPort, 1u);
    EXPECT_EQ((*Paths)[0][2].EntryPort, 15u);
}

TEST_F(ResourceRoutes, OneNodeEmptyAndFullStacks) {
    MakeThreeRoutes();
    // A path without a link passes both searches with the start value.
    auto Paths = std::make_unique<TNodePaths>();
    Paths->Add(PathOf({3}));
    EXPECT_EQ(Device->FilterResourceRoutes(*Paths, u"RESOURCE.DAin", 100), 1);
    int32_t Best = 0;
    EXPECT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 1);
    EXPECT_EQ(Best, TKindedValue::MinimumStart);
    // No path: 0 and the out value as it was.
    Paths->Clear();
    Best = 17;
    EXPECT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 0);
    EXPECT_EQ(Best, 17);
    // A path naming a unit the device lacks is no route.
    Paths->Add(PathOf({1, 99}));
    EXPECT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 0);
    // The 129th path is refused.
    for (int Index = 0; Index < 128; ++Index)
        ASSERT_NE(Paths->Add(PathOf({1, 2, 3})), nullptr);
    EXPECT_EQ(Paths->Add(PathOf({1, 4, 3})), nullptr);
    EXPECT_EQ(Paths->Count(), 128u);
}

TEST_F(ResourceRoutes, BadPortValuesGiveAnswersNotFaults) {
    MakeThreeRoutes();
    // The other two paths carry 9 and collapse into one; the middle path stays beside them only with a
    // bottleneck of its own that still carries the amount.
    struct TCase {
        TKindedValue Value;
        int32_t Kept;
    };
    const TCase Cases[] = {
        {Kinded(0, 1), 1},
        {Kinded(-5, 1), 1},
        {Kinded(5, 1), 2},
        {Kinded(0x7FFFFFFF, 1), 1},
        {Kinded(0x7FFFFFFF, 0), 1},
        {Kinded(TKindedValue::NoCapacity, 1), 1},
        {Kinded(TKindedValue::NoCapacity, 3), 1},
        {Kinded(TKindedValue::NoCapacity, 4), 1},
        {Kinded(TKindedValue::MinimumStart, 3), 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Value.Value << " kind " << Case.Value.Kind);
        Fitter().Ports[{4, 1}] = Case.Value;
        Fitter().Conditions[{4, 1}] = Case.Value;
        auto Paths = std::make_unique<TNodePaths>();
        Fill(*Paths);
        EXPECT_EQ(Device->FilterResourceRoutes(*Paths, u"RESOURCE.DAin", 1), Case.Kept);
        Paths->Clear();
        Fill(*Paths);
        int32_t Best = 0;
        EXPECT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 1);
    }
}

TEST_F(ResourceRoutes, LongPathsRouteWithoutFault) {
    // 128 paths of 128 nodes along a chain of units.
    for (uint32_t ID = 1; ID <= 128; ++ID)
        ASSERT_NE(Add(ID, ID == 1 ? RouterPart : PlainPart), nullptr);
    for (uint32_t ID = 1; ID < 128; ++ID)
        Wire(UnitOf(ID), 2, UnitOf(ID + 1), 1);
    Fitter().Default = Kinded(16, 1);
    TNodePath Long;
    for (uint32_t ID = 1; ID <= 128; ++ID)
        ASSERT_TRUE(Long.Add(ID));
    EXPECT_FALSE(Long.Add(129));
    auto Paths = std::make_unique<TNodePaths>();
    for (int Index = 0; Index < 128; ++Index)
        Paths->Add(Long);
    EXPECT_EQ(Device->FilterResourceRoutes(*Paths, u"RESOURCE.DAin", 2), 1);
    int32_t Best = 0;
    EXPECT_EQ(Device->GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best), 1);
    EXPECT_EQ(Best, 16);
}

// ---- writing a route and the signal routing

TEST_F(ResourceRoutes, LogRouteWritesMasterAndPassThroughFromTheSecondLastNode) {
    for (uint32_t ID : {1u, 2u, 3u})
        Add(ID, ID == 1 ? RouterPart : PlainPart);
    Fitter().Consts[u"$MASTERUNITID"] = Kinded(1, 4);
    Device->SetFittingState(4);
    TNodePath Path = PathOf({1, 2, 3});
    Path[0].ExitPort = 1;
    Path[1].EntryPort = 2;
    Path[1].ExitPort = 5;
    Path[2].EntryPort = 4;
    {
        vaqtest::TLogCapture Log;
        EXPECT_EQ(Device->LogRoute(Path, false, 0x10, 2, u"DSP_IN"), 1);
        EXPECT_EQ(UnitOf(2)->Routes, (std::vector<std::string>{"pass 1 2 0 2 5"}));
        EXPECT_EQ(UnitOf(1)->Routes, (std::vector<std::string>{"master 16 2 10 1"}));
        EXPECT_TRUE(UnitOf(3)->Routes.empty());
        EXPECT_EQ(Log.With(u"ROUTE DSP_INUnit2 P02.A0000 -> P05.A0010, Unit1 P01.A0110, ").size(), 1u);
    }
    // An output passes out-in; a unit of kind 12 is skipped.
    Device->ClearSignalRouting();
    EXPECT_EQ(Device->LogRoute(Path, true, 0x8010, 2, u"DSP_OUT"), 1);
    EXPECT_EQ(UnitOf(2)->Routes, (std::vector<std::string>{"pass 0 2 0 5 2"}));
    Device->ClearSignalRouting();
    UnitOf(2)->RoutingKind = 12;
    EXPECT_EQ(Device->LogRoute(Path, true, 0x8010, 2, u"DSP_OUT"), 1);
    EXPECT_TRUE(UnitOf(2)->Routes.empty());
    EXPECT_EQ(UnitOf(1)->Routes, (std::vector<std::string>{"master 32784 2 0 1"}));
    // Fewer than two nodes write nothing; a unit the device lacks fails.
    Device->ClearSignalRouting();
    vaqtest::TLogCapture Log;
    EXPECT_EQ(Device->LogRoute(PathOf({1}), false, 1, 1, u"DSP_IN"), 1);
    EXPECT_EQ(Device->LogRoute(TNodePath(), false, 1, 1, u"DSP_IN"), 1);
    EXPECT_TRUE(UnitOf(1)->Routes.empty());
    EXPECT_EQ(Log.With(u"ROUTE DSP_IN").size(), 2u);
    EXPECT_EQ(Device->LogRoute(PathOf({1, 99, 3}), false, 1, 1, u"DSP_IN"), 0);
}

class SignalRouting : public ResourceRoutes {
protected:
    // The master 1 "R" with "a1" (one input) and "A2" (one output) wired to it.
    void MakeConsole() {
        TFittingUnit* Master = Add(1, RouterPart);
        TFittingUnit* Small = Add(2);
        TFittingUnit* Capital = Add(3);
        Master->Name = u"R";
        Small->Name = u"a1";
        Capital->Name = u"A2";
        Small->DSPInputs = {{0x100, 2}};
        Capital->DSPOutputs = {{0x8200, 4}};
        Wire(Master, 1, Small, 2);
        Wire(Master, 3, Capital, 4);
        Fitter().Default = Kinded(8, 1);
        Fitter().Consts[u"$MASTERUNITID"] = Kinded(1, 4);
    }
};

TEST_F(SignalRouting, UnitsAreRoutedInOrdinalNameOrderAndTheContainerKeepsItsOrder) {
    MakeConsole();
    const std::vector<uint32_t> Before = UnitIDs();
    EXPECT_TRUE(Device->UpdateSignalRouting());
    EXPECT_EQ(Fitter().ScenarioChecks, (std::vector<bool>{true}));
    EXPECT_EQ(UnitOf(1)->Routes, (std::vector<std::string>{"master 33280 4 0 3", "master 256 2 0 1"}));
    EXPECT_EQ(UnitIDs(), Before);
    // A second update starts from cleared routing and a fresh fitting.
    EXPECT_TRUE(Device->UpdateSignalRouting());
    EXPECT_EQ(Fitter().ScenarioChecks.size(), 2u);
    EXPECT_EQ(UnitOf(1)->Routes.size(), 2u);
}

TEST_F(SignalRouting, AFailedFittingRoutesNothing) {
    MakeConsole();
    Fitter().Result = 3;
    Fitter().Messages = {u"no DSP left"};
    vaqtest::TLogCapture Log;
    TObjectsList Monitor;
    EXPECT_FALSE(Device->UpdateSignalRouting(&Monitor));
    ASSERT_EQ(Monitor.size(), 1u);
    EXPECT_EQ(Monitor[0].name, u"no DSP left");
    EXPECT_EQ(Log.With(u"Status: Hardware definition check failed. Cannot update routing tables!").size(), 1u);
    EXPECT_EQ(Log.With(u"HW Fitting failed, will not update routing tables!").size(), 1u);
    for (uint32_t ID : {1u, 2u, 3u}) {
        EXPECT_TRUE(UnitOf(ID)->Routes.empty());
        EXPECT_EQ(UnitOf(ID)->Clears, 1);
    }
}

TEST_F(SignalRouting, AUnitWithoutRouteIsReportedAndTheOthersGoOn) {
    MakeConsole();
    TFittingUnit* Lost = Add(4);
    Lost->Name = u"b";
    Lost->DSPInputs = {{0x300, 1}};
    vaqtest::TLogCapture Log;
    EXPECT_FALSE(Device->UpdateSignalRouting());
    EXPECT_EQ(Log.With(u"No route from b to R").size(), 2u); // status line and log line
    EXPECT_EQ(UnitOf(1)->Routes.size(), 2u);
    // A signal that asks more than every path carries fails alone.
    UnitOf(4)->DSPInputs.clear();
    UnitOf(2)->DSPInputs = {{0x100, 2}, {0x101, 9}, {0x102, 1}};
    EXPECT_FALSE(Device->UpdateSignalRouting());
    // The paths left after the second signal's filter are none, so the third finds none either.
    EXPECT_EQ(Log.With(u"Routing a1 to R failed for DSP INPUT").size(), 2u);
    EXPECT_EQ(UnitOf(1)->Routes.size(), 2u);
}

class SignalRoutingWithoutTexts : public SignalRouting {
protected:
    bool WithStrings() const override { return false; }
};

TEST_F(SignalRoutingWithoutTexts, MissingTextsAreReplacedByTheirKeys) {
    MakeConsole();
    TFittingUnit* Lost = Add(4);
    Lost->Name = u"b";
    Lost->DSPOutputs = {{0x8300, 1}};
    vaqtest::TLogCapture Log;
    EXPECT_FALSE(Device->UpdateSignalRouting());
    EXPECT_EQ(Log.With(u"STR_NOROUTE b R").size(), 2u);
}

} // namespace

} // namespace resourceroutetests
