// Tests of a device's unit connections through part interfaces, the resource cloud of a unit, the fitter's messages
// and the notifications of the units.
#include "VAQPXData/Project/tests/Devices/FittingTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQUtil/VAQProgress.h"

#include <gtest/gtest.h>

namespace unitconnecttests {

namespace {

using namespace fittingtest;

using UnitConnect = FittingTest;

TEST_F(UnitConnect, ComponentReferencesDecideWhetherUnitsMayConnect) {
    struct TCase {
        uint32_t RefP;
        uint32_t RefQ;
        uint32_t QID;
        int32_t Expected;
    };
    for (const TCase& Case : {TCase{3, 5, 5, 0}, TCase{3, 0, 3, 1}, TCase{3, 0, 4, 0}, TCase{0, 0, 4, 1},
                              TCase{3, 3, 4, 1}, TCase{0, 5, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << Case.RefP << "/" << Case.RefQ << " Q " << Case.QID);
        TFittingUnit* P = Add(10, PortPart);
        TFittingUnit* Q = Add(Case.QID);
        ASSERT_TRUE(P && Q);
        P->ComponentRef = Case.RefP;
        Q->ComponentRef = Case.RefQ;
        Q->Compatible = {{1, 9}};
        EXPECT_EQ(Device->ConnectPartInterfaces(P, Q, u"", false), Case.Expected);
        EXPECT_EQ(P->Links.size(), static_cast<size_t>(Case.Expected));
        Device->DeleteIOUnit(10);
        Device->DeleteIOUnit(Case.QID);
    }
}

TEST_F(UnitConnect, TheFirstFreeInterfaceQAcceptsIsConnected) {
    TFittingUnit* P = Add(10, PortPart);
    TFittingUnit* Q = Add(11);
    TFittingUnit* R = Add(12);
    // Port 1 is in use; Q takes only P's port 3.
    P->Links.push_back({1, 12, 1});
    Q->Compatible = {{3, 7}};
    EXPECT_EQ(Device->ConnectPartInterfaces(P, Q, u"", true), 1);
    EXPECT_EQ(Q->Offered, (std::vector<uint16_t>{2, 3}));
    ASSERT_EQ(P->Links.size(), 2u);
    EXPECT_EQ(P->Links[1].LocalPort, 3);
    EXPECT_EQ(P->Links[1].RemoteUnit, 11);
    EXPECT_EQ(P->Links[1].RemotePort, 7);
    // With a resource only its interfaces are tried: port 2 carries DAin, which Q refuses.
    Q->Offered.clear();
    EXPECT_EQ(Device->ConnectPartInterfaces(P, R, u"RESOURCE.DAin", true), 0);
    EXPECT_EQ(R->Offered, (std::vector<uint16_t>{2}));
    // A part the database lacks offers nothing.
    TFittingUnit* Unknown = Add(13, 4242);
    Q->Compatible = {{1, 1}};
    EXPECT_EQ(Device->ConnectPartInterfaces(Unknown, Q, u"", false), 0);
}

TEST_F(UnitConnect, TwoPartInterfacesConnectAtTheFirstFreeFittingPort) {
    TFittingUnit* P = Add(10, PortPart);
    TFittingUnit* Q = Add(11);
    EXPECT_EQ(Device->ConnectTwoPartInterfaces(nullptr, Q, 7, false), 0);
    EXPECT_EQ(Device->ConnectTwoPartInterfaces(P, nullptr, 7, false), 0);
    P->Connectable = {2, 3};
    P->Links.push_back({2, 12, 1});
    EXPECT_EQ(Device->ConnectTwoPartInterfaces(P, Q, 7, false), 1);
    EXPECT_EQ(P->Links.back().LocalPort, 3);
    EXPECT_EQ(P->Links.back().RemotePort, 7);
    // Two different component references never connect.
    P->ComponentRef = 3;
    Q->ComponentRef = 5;
    P->Connectable = {1};
    EXPECT_EQ(Device->ConnectTwoPartInterfaces(P, Q, 8, false), 0);
}

class ResourceCloud : public FittingTest {
protected:
    // A ring 1-2-3-4-1 whose ports all carry the resource; every unit has a fixed value.
    void MakeRing() {
        for (uint32_t ID = 1; ID <= 4; ++ID) {
            ASSERT_NE(Add(ID, ID == 1 ? RouterPart : PlainPart), nullptr);
            Fitter().UnitValues[ID].Set(2, 4);
        }
        for (uint32_t ID = 1; ID <= 4; ++ID)
            Wire(UnitOf(ID), 1, UnitOf(ID % 4 + 1), 2);
        Fitter().Default.Set(8, 1);
    }
    static std::vector<uint32_t> IDs(const TObjectsList& List) {
        std::vector<uint32_t> Out;
        for (const TListObject& Entry : List)
            Out.push_back(Entry.id);
        return Out;
    }
};

TEST_F(ResourceCloud, ARingIsVisitedOncePerUnitAndLoggedOnce) {
    MakeRing();
    vaqtest::TLogCapture Log(0x2006);
    TObjectsList List;
    EXPECT_EQ(Device->CollectResourceCloud(1, List, u"resource.dain", true), 4u);
    EXPECT_EQ(IDs(List), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Fitter().LastResource, u"RESOURCE.DAIN");
    EXPECT_EQ(Log.With(u"Resource Cloud: Center=").size(), 1u);
    EXPECT_EQ(Log.With(u"Resource Cloud: Center= 1, Cloud =Unit 1, Unit 2, Unit 3, Unit 4").size(), 1u);
    // The centre already listed: nothing more.
    EXPECT_EQ(Device->CollectResourceCloud(3, List, u"X", true), 0u);
    EXPECT_EQ(List.size(), 4u);
}

TEST_F(ResourceCloud, PortsWithoutCapacityAreNotFollowedButSubUnitsAre) {
    MakeRing();
    TKindedValue NoCapacity;
    NoCapacity.Set(TKindedValue::NoCapacity, 3);
    // 1 -> 2 has no capacity at the far end, 1 -> 4 is unset at 4's port.
    Fitter().Ports[{2, 2}] = NoCapacity;
    Fitter().Ports[{4, 1}] = TKindedValue{};
    ASSERT_NE(Add(9), nullptr);
    Fitter().UnitValues[9].Set(1, 1);
    UnitOf(1)->SubUnits = {1, 9, 77};
    TObjectsList List;
    EXPECT_EQ(Device->CollectResourceCloud(1, List, u"X", true), 2u);
    EXPECT_EQ(IDs(List), (std::vector<uint32_t>{1, 9}));
}

TEST_F(ResourceCloud, NothingIsCollectedUnlessFittedOrWithoutAUnit) {
    MakeRing();
    Fitter().Result = 3;
    TObjectsList List;
    EXPECT_EQ(Device->CollectResourceCloud(1, List, u"X", false), 0u);
    EXPECT_TRUE(List.empty());
    Fitter().Result = 4;
    Device->ResetFittingState();
    EXPECT_EQ(Device->CollectResourceCloud(1, List, u"X", false), 4u);
    // A missing centre is checked before the fitter is asked; a value that is neither fixed nor a sum stops.
    List.Clear();
    Fitter().UnitAsked.clear();
    EXPECT_EQ(Device->CollectResourceCloud(42, List, u"X", true), 0u);
    EXPECT_TRUE(Fitter().UnitAsked.empty());
    Fitter().UnitValues[2].Set(5, 3);
    EXPECT_EQ(Device->CollectResourceCloud(2, List, u"X", true), 0u);
    EXPECT_TRUE(List.empty());
}

// Records the lines the progress facade forwards.
class TFittingProgress : public Vaqinfo_ns::IOPMProgressMonitor {
public:
    void BeginTask(const UnicodeString&, uint32_t) override {}
    void SetStepCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskText(const UnicodeString&) override {}
    void SetTaskNote(const UnicodeString&) override {}
    void EndTask(bool) override {}
    void Deactivate() override {}
    void Activate() override {}
    bool SetNotifyHandler(TNotifyHandler) override { return true; }
    void StepWithText(const UnicodeString&, uint32_t) override {}
    void AddInfo(const UnicodeString& Text) override { Lines.push_back(Text); }
    void AddWarning(const UnicodeString&) override {}
    void AddError(const UnicodeString&) override {}
    void Hide() override {}
    void Show() override {}
    std::vector<UnicodeString> Lines;
};

TEST_F(UnitConnect, FitterMessagesGoToTheListAndTheProgressMonitor) {
    Add(1, RouterPart);
    Fitter().Messages = {u"too many faders", u"no power"};
    TFittingProgress Monitor;
    Vaqinfo_ns::OPMSetMonitor(&Monitor);
    Vaqinfo_ns::OPMEnable();
    TObjectsList List;
    List.push_back(TListObject(5, u"stale", 0));
    Device->ListFitterMessages(&List);
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ(List[0].name, u"too many faders");
    EXPECT_EQ(Monitor.Lines, Fitter().Messages);
    // Without a list the device's own list takes them.
    Device->ListFitterMessages(nullptr);
    EXPECT_EQ(Monitor.Lines.size(), 4u);
    Vaqinfo_ns::OPMDisable();
    Vaqinfo_ns::OPMSetMonitor(nullptr);
}

TEST_F(UnitConnect, NotifyUnitsResetsTheStateThenTellsEveryUnit) {
    Add(1, RouterPart);
    Add(2);
    Device->SetFittingState(4);
    Device->NotifyUnits(nullptr, 7, 8);
    EXPECT_EQ(Device->GetFittingState(), 0);
    EXPECT_EQ(FittingJournal(), (std::vector<std::string>{"unit 1 notify 7 8", "unit 2 notify 7 8"}));
}

} // namespace

} // namespace unitconnecttests
