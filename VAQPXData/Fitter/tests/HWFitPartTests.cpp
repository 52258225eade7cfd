// Tests of fit parts and fit connections over hardware definitions: the complexity key, a worked fit, capacities and
// deliveries, rules and shortages, resource values, the redundancy pairs and their scenarios.
#include "VAQPXData/Fitter/tests/FitterTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace fittertest {

namespace {

using Pxd_ns::THWConfigConnect;
using Pxd_ns::TResourceValue;

class FitParts : public FitterTest {
protected:
    void SetUp() override {
        FitterTest::SetUp();
        ASSERT_TRUE(Hardware->Import(FitHardware()));
        X = THWFitter::ResourceHash(u"RESOURCE.X");
    }
    // A fitter with a fit part per configured part.
    THWFitter* FitterOf(const std::vector<TFakePart*>& Configured) {
        THWFitter* Fitter = NewFitter();
        if (Fitter != nullptr)
            for (TFakePart* Each : Configured)
                Fitter->AddFitPart(Each);
        return Fitter;
    }
    std::vector<int32_t> Kinds(THWFitter* Fitter) {
        std::vector<int32_t> Found;
        for (const TIOUnitFitResult& Each : Fitter->GetResults())
            Found.push_back(Each.Kind);
        return Found;
    }
    uint32_t X = 0;
};

TEST_F(FitParts, ComplexityKeyPacksDistanceConnectionsConditionsAndID) {
    struct TCase {
        uint32_t Distance;
        size_t Connections;
        std::vector<UnicodeString> Ignored; // the rules part holds six conditions
        uint32_t ID;
        uint32_t Key;
    };
    const TCase Cases[] = {
        {0, 2, {u"R7"}, 7, 0xFC217FF8},
        {3, 1, {u"R7", u"R3"}, 16, 0xF0113FEF},
        {0, 64, {u"R7"}, 7, 0xFC017FF8},
        {0, 70, {u"R7"}, 7, 0xFC617FF8},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Key);
        THWFitter* Fitter = NewFitter();
        ASSERT_NE(Fitter, nullptr);
        Fitter->SetIgnoredResources(Case.Ignored);
        Fitter->AddFitPart(Part(Case.ID, u"Rules", Case.Distance, ftRules));
        THWFitPart* Fit = Fitter->FindPart(Case.ID);
        ASSERT_NE(Fit, nullptr);
        std::vector<std::unique_ptr<THWFitConnect>> Loose;
        for (size_t Each = 0; Each < Case.Connections; ++Each) {
            Loose.push_back(std::make_unique<THWFitConnect>(nullptr));
            EXPECT_TRUE(Fit->AddConnection(Loose.back().get()));
        }
        Fit->Reset();
        EXPECT_EQ(Fit->GetComplexity(), Case.Key);
        Fit->ClearConnections();
    }
}

TEST_F(FitParts, AModuleDemandTravelsToTheCoreOverItsConnection) {
    struct TCase {
        TFitType Core;
        uint32_t Status;
        std::vector<int32_t> Kinds;
    };
    for (const TCase& Case : {TCase{ftCore, 4, {}}, TCase{ftSmallCore, 3, {12}}}) {
        SCOPED_TRACE(Case.Core);
        TFakePart* Core = Part(1, u"Core", 0, Case.Core);
        TFakePart* Module = Part(2, u"Module", 1, ftModule);
        THWFitter* Fitter = FitterOf({Core, Module});
        ASSERT_NE(Fitter, nullptr);
        Fitter->AddConnection(THWConfigConnect{Core, 3, Module, 1});
        EXPECT_EQ(Fitter->DoFit(false), Case.Status);
        EXPECT_EQ(Kinds(Fitter), Case.Kinds);
        // The module delivers its -8 onto the connection and so counts as delivering X; the core resolves the rest.
        EXPECT_EQ(Fitter->GetConnectionDeliveredValue(2, 1, u"RESOURCE.X").Value, -8);
        EXPECT_EQ(Fitter->GetConnectionCapacity(1, 3, u"RESOURCE.X").Value, 16);
        const int32_t Rest = Case.Core == ftCore ? 56 : -4;
        EXPECT_EQ(Fitter->GetPartValue(1, u"RESOURCE.X", 0x02000000).Value, Rest);
        if (!Case.Kinds.empty()) {
            const TIOUnitFitResult& Shortage = Fitter->GetResults().front();
            EXPECT_EQ(Shortage.Value, -4);
            EXPECT_EQ(Shortage.Reference, 1u);
            EXPECT_EQ(Shortage.Resource, X);
        }
    }
}

TEST_F(FitParts, ConnectionsCarrySharedResourcesWithTheSmallerCapacity) {
    TFakePart* A = Part(3, u"ProbeA", 0, ftProbeA);
    TFakePart* B = Part(5, u"ProbeB", 0, ftProbeB);
    TFakePart* Core = Part(7, u"Core", 0, ftCore);
    TFakePart* Module = Part(8, u"Module", 1, ftModule);
    THWFitter* Fitter = FitterOf({A, B, Core, Module});
    ASSERT_NE(Fitter, nullptr);
    Fitter->AddConnection(THWConfigConnect{A, 2, B, 1});
    Fitter->AddConnection(THWConfigConnect{A, 3, B, 3});
    Fitter->AddConnection(THWConfigConnect{A, 4, B, 4});
    Fitter->AddConnection(THWConfigConnect{A, 5, B, 5});
    Fitter->AddConnection(THWConfigConnect{Core, 3, Module, 1});
    Fitter->AddConnection(THWConfigConnect{A, 9, B, 1}); // no interface at port 9
    const std::vector<THWFitConnect*> Connections = Fitter->GetConnections();
    ASSERT_EQ(Connections.size(), 6u);
    THWFitPart* FitA = Fitter->FindPart(3);
    THWFitPart* FitB = Fitter->FindPart(5);
    ASSERT_TRUE(FitA && FitB);
    EXPECT_EQ(FitA->CountConnections(), 4u) << "the connection without an interface joins no further part";
    for (THWFitPart* Each : Fitter->GetParts())
        Each->Reset();
    for (THWFitConnect* Each : Connections) {
        Each->Reset();
        Each->Evaluate(FitA);
    }
    const auto Capacity = [&](size_t Index) { return Connections[Index]->GetCapacity(X); };
    EXPECT_EQ(Capacity(0).Value, 4);
    EXPECT_EQ(Capacity(1).Value, 5) << "8, then 5";
    EXPECT_EQ(Capacity(2).Value, 0x7FFFFFFE) << "unlimited first stays";
    EXPECT_EQ(Capacity(3).Value, -2);
    EXPECT_EQ(Capacity(1).Kind, 3);
    // Shared by both ports: X; "RESOURCE.*" on one port only is still carried.
    THWFitConnect* Bus = Connections[4];
    Bus->Evaluate(Fitter->FindPart(7));
    EXPECT_EQ(Bus->ListInterfaceIds().size(), 2u);
    EXPECT_TRUE(Bus->GetCapacity(THWFitter::ResourceHash(u"RESOURCE.*")).IsConnectionValue());
    EXPECT_TRUE(Bus->GetCapacity(THWFitter::ResourceHash(u"RESOURCE.VCC")).IsUnset());

    // A supply is cut to the capacity; a second deliverer is refused and the first delivery stays.
    EXPECT_TRUE(Connections[0]->Deliver(X, {10, 1}, FitA));
    EXPECT_EQ(Connections[0]->GetDeliveredValue(X, nullptr).Value, 4);
    EXPECT_TRUE(Connections[0]->GetDeliveredValue(X, FitA).IsUnset());
    EXPECT_FALSE(Connections[0]->Deliver(X, {-1, 1}, FitB));
    EXPECT_EQ(Connections[0]->GetDeliveredValue(X, nullptr).Value, 4);
    // A supply against a negative capacity is refused; without capacity nothing is taken.
    EXPECT_FALSE(Connections[3]->Deliver(X, {3, 1}, FitA));
    EXPECT_FALSE(Connections[0]->Deliver(THWFitter::ResourceHash(u"RESOURCE.VCC"), {3, 1}, FitA));

    // A demand is taken whole and reported.
    Connections[0]->Reset();
    Connections[0]->Evaluate(FitB);
    EXPECT_TRUE(Connections[0]->Deliver(X, {-10, 1}, FitB));
    THWFitResults Results;
    EXPECT_EQ(Connections[0]->CollectFitResults(Results), 1);
    ASSERT_EQ(Results.size(), 1u);
    EXPECT_EQ(Results[0].Kind, 15);
    EXPECT_EQ(Results[0].Value, -10);
    EXPECT_EQ(Results[0].Reference, 0x00030002u);
    EXPECT_EQ(Results[0].Reference2, 0x00050001u);

    // Names and comparisons.
    EXPECT_EQ(Connections[0]->GetInfoName(), UnicodeString(u"3 -> 5"));
    EXPECT_EQ(Connections[0]->GetEndName(0, true), UnicodeString(u"ProbeA.A2"));
    EXPECT_EQ(Connections[0]->GetEndName(1, false), UnicodeString(u"B1"));
    EXPECT_EQ(Connections[0]->GetCoreSide(), static_cast<Pxd_ns::IHWFitPart*>(FitA)) << "equal distances: end 0";
    EXPECT_EQ(Bus->GetCoreSide(), static_cast<Pxd_ns::IHWFitPart*>(Fitter->FindPart(7)));
    EXPECT_TRUE(Connections[0]->IsSameConfigConnect(THWConfigConnect{B, 1, A, 2}));
    EXPECT_FALSE(Connections[0]->IsSameConfigConnect(THWConfigConnect{B, 2, A, 1}));
    EXPECT_FALSE(Connections[0]->IsSameConnection(Connections[1]));
    EXPECT_FALSE(FitA->AddConnection(Connections[0])) << "the same connection is not added twice";
}

TEST_F(FitParts, ADemandWithTwoWaysOutIsDeliveredOverNeither) {
    TFakePart* Triple = Part(1, u"Triple", 2, ftTriple);
    TFakePart* First = Part(2, u"Supply-1", 0, ftSupply);
    TFakePart* Second = Part(3, u"Supply-2", 0, ftSupply);
    Triple->DAin = -5;
    THWFitter* Fitter = FitterOf({Triple, First, Second});
    ASSERT_NE(Fitter, nullptr);
    // Ports 11 and 13 are in two groups: no redundancy pair.
    Fitter->AddConnection(THWConfigConnect{Triple, 11, First, 1});
    Fitter->AddConnection(THWConfigConnect{Triple, 13, Second, 1});
    EXPECT_EQ(Fitter->DoFit(false), 3u);
    ASSERT_EQ(Kinds(Fitter), (std::vector<int32_t>{12}));
    EXPECT_EQ(Fitter->GetResults().front().Value, -5);
    THWFitPart* Fit = Fitter->FindPart(1);
    for (THWFitConnect* Each : Fitter->GetConnections())
        EXPECT_FALSE(Each->IsDeliveredBy(Pxd_ns::ResourceIDDAin, Fit));
}

TEST_F(FitParts, RulesAndShortagesGiveOneRecordPerPartAndKind) {
    struct TCase {
        TFitType Type;
        std::vector<UnicodeString> Ignored;
        std::vector<int32_t> Kinds;
    };
    const TCase Cases[] = {
        {ftRules, {}, {13, 12}},
        {ftRules, {u"R3", u"R7"}, {12}},
        {ftRules, {u"R3", u"R7", u"RESOURCE.VCC"}, {}},
        {ftBadRule, {}, {11}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Ignored.size());
        THWFitter* Fitter = NewFitter();
        ASSERT_NE(Fitter, nullptr);
        Fitter->SetIgnoredResources(Case.Ignored);
        Fitter->AddFitPart(Part(4, u"Rules", 2, Case.Type));
        EXPECT_EQ(Fitter->DoFit(false), Case.Kinds.empty() ? 4u : 3u);
        ASSERT_EQ(Kinds(Fitter), Case.Kinds);
        for (const TIOUnitFitResult& Each : Fitter->GetResults()) {
            EXPECT_EQ(Each.Reference, 4u);
            EXPECT_EQ(Each.CoreDistance, 2u);
            if (Each.Kind == 13) {
                EXPECT_EQ(Each.Resource, THWFitter::ResourceHash(u"R3"));
                EXPECT_EQ(Each.Value, 5);
            } else if (Each.Kind == 12) {
                EXPECT_EQ(Each.Value, -3);
            } else {
                EXPECT_EQ(Each.Text, UnicodeString(u"Bedingung konnte nicht ausgewertet werden: $NOPE GT 1"));
            }
        }
    }
}

TEST_F(FitParts, ResourceValuesOfAPart) {
    ASSERT_TRUE(Hardware->Import(
        {{"master.xml", "<HARDWARE><INFO Version=\"0x0A030000\"/><include>d.xml</include></HARDWARE>"},
         {"d.xml",
          "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"X\" Value=\"12\"/>"
          "<DEFINE type=\"PartType\" Name=\"Module\" Value=\"7102\"/></DEFINES>"
          "<PARTLIST><PART typeid=\"7102\" name=\"Module\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
          "<FUNCTIONBLOCK ID=\"0\" NAME=\"Main\"><REQUIRES><RESOURCE Name=\"X\" Value=\"8\"/>"
          "</REQUIRES></FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>"}}));
    TFakePart* Module = Part(9, u"Module", 0, ftModule);
    Module->DAin = -8;
    THWFitter* Fitter = FitterOf({Module});
    ASSERT_NE(Fitter, nullptr);
    THWFitPart* Fit = Fitter->FindPart(9);
    ASSERT_NE(Fit, nullptr);
    Fit->Reset();
    // The first pass knows new ids and asks for another round; a pass without change does not.
    EXPECT_GE(Fit->Evaluate(), 10000000);
    EXPECT_LT(Fit->Evaluate(), 10000000);
    const TResourceValue Define = Fit->GetResourceValue(X, 0);
    EXPECT_EQ(Define.Value, 12);
    EXPECT_EQ(Define.Kind, 4);
    const TResourceValue Own = Fit->GetResourceValue(X, frvLocalOnly);
    EXPECT_EQ(Own.Value, -8);
    EXPECT_EQ(Own.Kind, 1);
    const TResourceValue Object = Fit->GetResourceValue(THWFitter::ResourceHash(u"OBJECTID"), 0);
    EXPECT_EQ(Object.Value, 9);
    EXPECT_EQ(Object.Kind, 4);
    EXPECT_EQ(Fit->GetResourceValue(Pxd_ns::ResourceIDDAin, frvLocalOnly).Value, -8);
    EXPECT_EQ(Fit->GetDebugText(), UnicodeString(u"9 Module (D=0)"));
    ASSERT_NE(Fit->GetPartInfo(), nullptr);
}

// Supplies, each on its own power input of a part with its DAin as what it gives.
class FitScenarios : public FitParts {
protected:
    THWFitter* Powered(TFitType Type, int32_t Demand, const std::vector<std::pair<uint16_t, int32_t>>& Supplies) {
        TFakePart* Center = Part(1, u"Core", 0, Type);
        Center->DAin = -Demand;
        std::vector<TFakePart*> All{Center};
        for (size_t Each = 0; Each < Supplies.size(); ++Each) {
            TFakePart* Supply = Part(static_cast<uint32_t>(10 + Each),
                                     UnicodeString::FromUtf8("Supply-" + std::to_string(Each + 1)), 1, ftSupply);
            Supply->DAin = Supplies[Each].second;
            All.push_back(Supply);
        }
        THWFitter* Fitter = FitterOf(All);
        if (Fitter != nullptr)
            for (size_t Each = 0; Each < Supplies.size(); ++Each)
                Fitter->AddConnection(THWConfigConnect{All[Each + 1], 1, Center, Supplies[Each].first});
        return Fitter;
    }
    size_t Scenarios() { return Log->With(u"Fitting Round 0 got").size(); }
};

TEST_F(FitScenarios, OnePairPlaysBothFeedsAndReportsTheFailingOne) {
    // The second feed alone is enough, the first is not: scenario 1 (first feed in use) fails.
    THWFitter* Fitter = Powered(ftTriple, 10, {{11, 1}, {12, 10}});
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->DoFit(true), 3u);
    EXPECT_EQ(Scenarios(), 2u);
    ASSERT_EQ(Fitter->GetRedundancyPairs().size(), 1u);
    EXPECT_EQ(Fitter->GetRedundancyPairs().begin()->first, (1u << 16) | 1u);
    const std::vector<THWFitConnect*>& Connections = Fitter->GetConnections();
    EXPECT_FALSE(Connections[0]->IsStandby());
    EXPECT_TRUE(Connections[1]->IsStandby());
    ASSERT_EQ(Kinds(Fitter), (std::vector<int32_t>{12, 1, 1}));
    EXPECT_EQ(Fitter->GetResults()[1].Text, UnicodeString(u"The redundancy scenario was computed as the following:"));
    EXPECT_EQ(Fitter->GetResults()[2].Text,
              UnicodeString(u"Connection Supply-1.PowerOut<->Core.KelvoPowerIn used instead "
                            u"Supply-2.PowerOut<->Core.KelvoPowerIn"));
    EXPECT_EQ(Fitter->GetResultText(Fitter->GetResults()[1], true),
              UnicodeString(u"W0001 The redundancy scenario was computed as the following:"));
    EXPECT_EQ(Log->With(u"Scene000 Part 1 Group 1 ConID 00000001").size(), 1u);
    EXPECT_EQ(Log->With(u"Scene001 Part 1 Group 1 ConID 00000002").size(), 1u);

    // Without the check the same pair is built and the plain run puts the second feed on standby.
    THWFitter* Plain = Powered(ftTriple, 10, {{11, 1}, {12, 10}});
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Plain->DoFit(false), 3u);
    EXPECT_EQ(Plain->GetScenarioMask(), -1);
    EXPECT_TRUE(Plain->GetConnections()[1]->IsStandby());
    EXPECT_EQ(Kinds(Plain), (std::vector<int32_t>{12})) << "no redundancy report";
}

TEST_F(FitScenarios, EveryCombinationOfThreePairsIsFitted) {
    // In use per mask bit k: set, the pair's first feed; clear, its second. Only mask 6 (second, first, first) gives
    // 1 + 1 + 1 = 3 of the 10 needed.
    THWFitter* Fitter = Powered(ftTriple, 10, {{11, 10}, {12, 1}, {13, 1}, {14, 10}, {15, 1}, {16, 10}});
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->DoFit(true), 3u);
    EXPECT_EQ(Scenarios(), 8u);
    EXPECT_EQ(Fitter->GetRedundancyPairs().size(), 3u);
    // The last scenario (7) fits: nothing is left of the failing one.
    EXPECT_TRUE(Fitter->GetResults().empty());

    // Enough for every combination: the console fits.
    THWFitter* Fits = Powered(ftTriple, 3, {{11, 10}, {12, 1}, {13, 1}, {14, 10}, {15, 1}, {16, 10}});
    ASSERT_NE(Fits, nullptr);
    EXPECT_EQ(Fits->DoFit(true), 4u);
}

TEST_F(FitScenarios, TooManyConnectionsInAGroupAreReported) {
    for (size_t Count : {size_t{1}, size_t{3}, size_t{4}}) {
        SCOPED_TRACE(Count);
        std::vector<std::pair<uint16_t, int32_t>> Supplies;
        for (size_t Each = 0; Each < Count; ++Each)
            Supplies.push_back({static_cast<uint16_t>(21 + Each), 10});
        THWFitter* Fitter = Powered(ftHub, 0, Supplies);
        ASSERT_NE(Fitter, nullptr);
        EXPECT_EQ(Fitter->DoFit(false), Count > 2 ? 3u : 4u);
        EXPECT_EQ(Kinds(Fitter), std::vector<int32_t>(Count > 2 ? Count - 2 : 0, 10));
        EXPECT_TRUE(Fitter->GetRedundancyPairs().empty());
        for (THWFitConnect* Each : Fitter->GetConnections())
            EXPECT_FALSE(Each->IsStandby());
        if (Count > 2) {
            EXPECT_EQ(Fitter->GetResultText(Fitter->GetResults().front(), true),
                      UnicodeString(u"E000A Module Core : Too much redundancy ports"));
        }
    }
}

TEST_F(FitScenarios, ManyPairsPlayEachFeedLostAlone) {
    // Twelve pairs over six triples; each pair has both feeds of 10, every part needs 10: everything fits.
    std::vector<TFakePart*> All;
    for (uint32_t Each = 0; Each < 4; ++Each) {
        TFakePart* Center = Part(1 + Each, u"Triple", 0, ftTriple);
        Center->DAin = -30;
        All.push_back(Center);
    }
    std::vector<TFakePart*> Supplies;
    for (uint32_t Each = 0; Each < 24; ++Each) {
        TFakePart* Supply = Part(100 + Each, u"Supply", 1, ftSupply);
        Supply->DAin = 10;
        All.push_back(Supply);
        Supplies.push_back(Supply);
    }
    THWFitter* Fitter = FitterOf(All);
    ASSERT_NE(Fitter, nullptr);
    for (uint32_t Each = 0; Each < 24; ++Each)
        Fitter->AddConnection(THWConfigConnect{Supplies[Each], 1, All[Each / 6], static_cast<uint16_t>(11 + Each % 6)});
    EXPECT_EQ(Fitter->DoFit(true), 4u);
    EXPECT_EQ(Fitter->GetRedundancyPairs().size(), 12u);
    EXPECT_EQ(Scenarios(), 14u);
    EXPECT_EQ(Log->With(u"Power scenarios limited to 14 of 4096 combinations").size(), 1u);
}

TEST_F(FitScenarios, ACapacityZeroedInOneFitIsBackInTheNext) {
    TFakePart* A = Part(3, u"ProbeA", 0, ftProbeA);
    TFakePart* B = Part(5, u"ProbeB", 0, ftProbeB);
    THWFitter* Fitter = FitterOf({A, B});
    ASSERT_NE(Fitter, nullptr);
    Fitter->AddConnection(THWConfigConnect{A, 6, B, 6});
    THWFitConnect* Connect = Fitter->GetConnections().front();
    THWFitPart* FitA = Fitter->FindPart(3);
    THWFitPart* FitB = Fitter->FindPart(5);
    FitA->Reset();
    FitB->Reset();
    // Evaluated in ProbeA's context FLAG is 0: the capacity is 0 in this fit.
    Connect->Reset();
    FitA->Evaluate();
    EXPECT_EQ(Connect->GetCapacity(X).Value, 0);
    // The next fit starts from the interfaces' own values.
    Connect->Reset();
    FitB->Evaluate();
    EXPECT_EQ(Connect->GetCapacity(X).Value, 16);
}

TEST_F(FitScenarios, OddDataGivesRecordsNeverACrash) {
    // A thousand connections in one group: one record per connection past the second.
    std::vector<std::pair<uint16_t, int32_t>> Many(1000, {21, 1});
    THWFitter* Crowded = Powered(ftHub, 0, Many);
    ASSERT_NE(Crowded, nullptr);
    EXPECT_EQ(Crowded->DoFit(true), 3u);
    EXPECT_EQ(Kinds(Crowded), std::vector<int32_t>(998, 10));

    // Group 0xFFFF pairs like any other; a port without resources carries nothing.
    THWFitter* Odd = Powered(ftHub, 0, {{25, 1}, {25, 1}, {26, 1}});
    ASSERT_NE(Odd, nullptr);
    EXPECT_EQ(Odd->DoFit(true), 4u);
    ASSERT_EQ(Odd->GetRedundancyPairs().size(), 1u);
    EXPECT_EQ(Odd->GetRedundancyPairs().begin()->first, (1u << 16) | 0xFFFFu);
    EXPECT_TRUE(Odd->GetConnections()[2]->ListInterfaceIds().empty());

    // Extreme demands and the markers as values.
    for (int32_t Demand : {INT32_MIN, INT32_MAX, 0x7FFFFFFA, 0x7FFFFFFE, -0x7FFFFFFF}) {
        SCOPED_TRACE(Demand);
        THWFitter* Fitter = Powered(ftTriple, 0, {{11, Demand}, {13, 5}});
        ASSERT_NE(Fitter, nullptr);
        const uint32_t Status = Fitter->DoFit(true);
        EXPECT_TRUE(Status == 3u || Status == 4u);
        for (const TIOUnitFitResult& Each : Fitter->GetResults())
            EXPECT_FALSE(Fitter->GetResultText(Each, true).empty());
    }
}

TEST_F(FitScenarios, LabelsOfAnyCodeUnitsStayInsideTheirQuotes) {
    // Lines and unescaped quotes of the graph of a core and a module named so.
    const auto Shape = [&](const UnicodeString& Name, uint32_t First) {
        THWFitter* Fitter = NewFitter();
        TFakePart* Core = Part(First, Name, 0, ftCore);
        TFakePart* Module = Part(First + 1, Name, 1, ftModule);
        Fitter->AddFitPart(Core);
        Fitter->AddFitPart(Module);
        Fitter->AddConnection(THWConfigConnect{Core, 3, Module, 1});
        Fitter->DoFit(false);
        const UnicodeString Graph = Fitter->BuildDeviceGraph(true);
        std::pair<size_t, size_t> Counts{0, 0};
        for (size_t At = 0; At < Graph.size(); ++At) {
            Counts.first += Graph[At] == u'\n';
            size_t Backslashes = 0;
            for (size_t Back = At; Back > 0 && Graph[Back - 1] == u'\\'; --Back)
                ++Backslashes;
            Counts.second += Graph[At] == u'"' && Backslashes % 2 == 0;
        }
        return Counts;
    };
    UnicodeString Name;
    for (uint32_t Unit = 1; Name.size() < 127; Unit = (Unit * 7 + 3) % 0x10000)
        Name.push_back(static_cast<char16_t>(Unit));
    Name[5] = u'"';
    Name[6] = u'\\';
    Name[7] = u'\n';
    Name[8] = 0xD800;
    EXPECT_EQ(Shape(Name, 1), Shape(u"Plain", 11));
}

} // namespace

} // namespace fittertest
