// Tests of a device's hardware fitting: suspension and held results, what a run hands the fitter, the ROUTER unit
// moved to id 1, the fitter records in the database, the fitting notifications and a run that fails.
#include "VAQPXData/Project/tests/Devices/FittingTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace devicefittingtests {

namespace {

using namespace fittingtest;

using DeviceFitting = FittingTest;

TEST_F(DeviceFitting, SuspendedRequestsRunOnceAtTheLastEnd) {
    Add(1, RouterPart);
    EXPECT_EQ(Device->BeginFittingUpdate(), 1u);
    EXPECT_EQ(Device->BeginFittingUpdate(), 2u);
    for (int Request = 0; Request < 3; ++Request)
        EXPECT_EQ(Device->DoUpdateHWFitting(1), 5u);
    EXPECT_EQ(Device->EndFittingUpdate(), 1u);
    EXPECT_TRUE(Fitter().ScenarioChecks.empty());
    EXPECT_EQ(Device->EndFittingUpdate(), 0u);
    EXPECT_EQ(Fitter().ScenarioChecks, (std::vector<bool>{false}));
    EXPECT_EQ(Device->GetFittingPendingCount(), 0u);
    EXPECT_EQ(Device->GetFittingState(), 4);

    // An end without a begin keeps fitting possible: the depth stays 0 and nothing runs.
    vaqtest::TLogCapture Log;
    EXPECT_EQ(Device->EndFittingUpdate(), 0u);
    EXPECT_EQ(Log.With(u"EndFittingUpdate without BeginFittingUpdate").size(), 1u);
    Device->ResetFittingState();
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 4u);
    EXPECT_EQ(Fitter().ScenarioChecks.size(), 2u);
}

TEST_F(DeviceFitting, AHeldResultAnswersUntilReset) {
    Add(1, RouterPart);
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 4u);
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 4u);
    EXPECT_EQ(Fitter().ScenarioChecks.size(), 1u);
    // Only the results 3 and 4 are reset.
    for (auto [State, After] : {std::pair{4u, 0}, {3u, 0}, {2u, 2}, {7u, 7}}) {
        Device->SetFittingState(State);
        Device->ResetFittingState();
        EXPECT_EQ(Device->GetFittingState(), After) << State;
    }
}

TEST_F(DeviceFitting, ARunHandsOverUnitsWiresAndIgnoredResources) {
    TFittingUnit* Router = Add(1, RouterPart);
    TFittingUnit* Three = Add(3);
    TFittingUnit* Template = Add(0xFF00);
    TFittingUnit* Two = Add(2);
    ASSERT_TRUE(Router && Three && Template && Two);
    Template->Reserved = true;
    Wire(Router, 1, Three, 2);
    Wire(Three, 4, Two, 1);
    Template->Links.push_back({1, 1, 9});
    Fitter().Result = 7;

    EXPECT_EQ(Device->DoUpdateHWFitting(3), 7u);
    EXPECT_EQ(Device->GetFittingState(), 7);
    EXPECT_EQ(Fitter().ScenarioChecks, (std::vector<bool>{true}));
    EXPECT_EQ(Fitter().Parts, (std::vector<uint32_t>{1, 3, 2}));
    using C = TScriptedFitter::TConnection;
    EXPECT_EQ(Fitter().Connections, (std::vector<C>{{1, 1, 3, 2}, {3, 2, 1, 1}, {3, 4, 2, 1}, {2, 1, 3, 4}}));
    EXPECT_EQ(Fitter().Ignored.size(), 2u);
    for (TFittingUnit* Unit : {Router, Three, Two})
        EXPECT_NE(Unit->Group, 0u) << Unit->GetID();
    EXPECT_EQ(Template->Group, 0u);
    EXPECT_EQ(Port->ListFitterNames(), (std::vector<UnicodeString>{u"HWFtr_Desk"}));
}

TEST_F(DeviceFitting, WithoutRouterTheRunFailsAndItsEmptyRecordReplacesTheOld) {
    Add(1);
    Add(2);
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 3u);
    const uint32_t First = Device->GetFitterRecordID();
    EXPECT_NE(First, 0u);
    Device->ResetFittingState();
    FittingJournal().clear();
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 3u);
    EXPECT_NE(Device->GetFitterRecordID(), First);
    EXPECT_FALSE(Port->HasFitter(First));
    EXPECT_EQ(Port->ListFitterNames().size(), 1u);
    EXPECT_TRUE(Fitter().ScenarioChecks.empty());
    EXPECT_EQ(FittingJournal(),
              (std::vector<std::string>{"unit 1 event 3", "unit 2 event 3", "unit 1 event 4", "unit 2 event 4"}));
}

TEST_F(DeviceFitting, TheRouterTakesIdOneAndEveryWireKeepsItsUnits) {
    TFittingUnit* First = Add(1);
    TFittingUnit* Router = Add(5, RouterPart);
    TFittingUnit* Other = Add(2);
    First->Name = u"first";
    Router->Name = u"router";
    Other->Name = u"other";
    Wire(First, 1, Router, 2);
    Wire(Router, 3, Other, 4);
    ASSERT_EQ(Device->GetPartUnit(u"ROUTER"), Router);

    EXPECT_EQ(Device->DoUpdateHWFitting(0), 4u);
    EXPECT_EQ(Router->GetID(), 1u);
    EXPECT_EQ(First->GetID(), 5u);
    EXPECT_EQ(Other->GetID(), 2u);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Router);
    // Every wire names the same unit as before, and the far end points back.
    auto Far = [&](TFittingUnit* Unit, size_t Index) { return UnitOf(Unit->Links.at(Index).RemoteUnit); };
    EXPECT_EQ(Far(First, 0), Router);
    EXPECT_EQ(Far(Router, 0), First);
    EXPECT_EQ(Far(Router, 1), Other);
    EXPECT_EQ(Far(Other, 0), Router);
    // The fitter heard the units under their new ids.
    EXPECT_EQ(Fitter().Parts, (std::vector<uint32_t>{5, 1, 2}));
}

TEST_F(DeviceFitting, TheDatabaseHoldsOneRecordNamedAfterTheLabelOfItsRun) {
    Add(1, RouterPart);
    auto Names = [&] { return Port->ListFitterNames(); };
    Device->DoUpdateHWFitting(0);
    EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"HWFtr_Desk"}));
    // A new label names the next run's record; the old one goes by its id.
    Device->SetLabel(u"Stage");
    Device->ResetFittingState();
    Device->DoUpdateHWFitting(0);
    EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"HWFtr_Stage"}));
    // Asking for the fitter keeps the record the reference names.
    EXPECT_NE(Device->GetCurrentFitter(), nullptr);
    EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"HWFtr_Stage"}));
    Device->DelFitter();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Device->GetFitterRecordID(), 0u);
    // After the deletion the fitter is made anew, once.
    EXPECT_NE(Device->GetCurrentFitter(), nullptr);
    EXPECT_NE(Device->GetCurrentFitter(), nullptr);
    EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"HWFtr_Stage"}));
    Device->ResetFittingState();
    Device->DoUpdateHWFitting(0);
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(DeviceFitting, TheHandlerHearsEachStageBeforeTheUnits) {
    Add(1, RouterPart);
    Add(2);
    Device->SetEventCallback([](uint32_t Data, uint32_t Value, int32_t Code, void* Object) {
        FittingJournal().push_back("handler " + std::to_string(Data) + " " + std::to_string(Value) + " " +
                                   std::to_string(Code) + (Object != nullptr ? " fitter" : ""));
    });
    // Without a code word the handler is not set.
    Device->SetEventHandler(0, 77);
    Device->DoUpdateHWFitting(0);
    EXPECT_EQ(FittingJournal().size(), 4u);
    FittingJournal().clear();
    Device->SetEventHandler(1, 77);
    Device->ResetFittingState();
    Device->DoUpdateHWFitting(0);
    EXPECT_EQ(FittingJournal(),
              (std::vector<std::string>{"handler 77 2 3 fitter", "unit 1 event 3", "unit 2 event 3",
                                        "handler 77 4 4 fitter", "unit 1 event 4", "unit 2 event 4"}));
}

TEST_F(DeviceFitting, HooksMayDeleteAndAddUnits) {
    Add(1, RouterPart);
    TFittingUnit* Two = Add(2);
    Add(3);
    Two->EventHook = [&](int32_t Code) {
        if (Code == 3) {
            Device->DeleteIOUnit(3);
            Device->InsertIOUnit(PlainPart, 4, 0, 0, nullptr, nullptr, nullptr);
        }
    };
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 4u);
    EXPECT_EQ(FittingJournal(), (std::vector<std::string>{"unit 1 event 3", "unit 2 event 3", "unit 1 event 4",
                                                          "unit 2 event 4", "unit 4 event 4"}));
    EXPECT_EQ(UnitIDs(), (std::vector<uint32_t>{1, 2, 4}));
}

TEST_F(DeviceFitting, AFailingRunEndsInStateThreeWithEverythingReleased) {
    Add(1, RouterPart);
    Add(2);
    Device->DoUpdateHWFitting(0);
    for (bool NoFitter : {false, true}) {
        SCOPED_TRACE(NoFitter ? "record without fitter" : "fitter throws");
        const uint32_t Old = Device->GetFitterRecordID();
        Fitter().Throw = !NoFitter;
        Port->NoFitter = NoFitter;
        FittingJournal().clear();
        Device->ResetFittingState();
        vaqtest::TLogCapture Log;
        EXPECT_EQ(Device->DoUpdateHWFitting(0), 3u);
        EXPECT_EQ(Log.With(u"HW Fitting of Desk failed").size(), 1u);
        EXPECT_NE(Device->GetFitterRecordID(), Old);
        EXPECT_EQ(Port->ListFitterNames().size(), 1u);
        EXPECT_EQ(FittingJournal().back(), "unit 2 event 4");
        EXPECT_EQ(Device->GetFittingPendingCount(), 0u);
        // The container is free again: a unit can be deleted and added.
        EXPECT_TRUE(Device->DeleteIOUnit(2));
        EXPECT_NE(Add(2), nullptr);
    }
}

} // namespace

} // namespace devicefittingtests
