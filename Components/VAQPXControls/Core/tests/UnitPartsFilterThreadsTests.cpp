// Threaded tests of the compatible-parts filter on an asynchronous service: the result reaches the browser on the main
// thread, a thousand restarts in a row end in the last one's result, and edits of the device's units (a deletion, a
// placed part), an undo, a new device and the controller's end stop a run and wait for it first; so does a unit
// deleted by an I/O unit controller through its unit edit control.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Components/VAQPXControls/Core/tests/UnitPartsTestSupport.h"
#include "Platform/Messages.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"

#include <gtest/gtest.h>

#include <functional>

namespace unitpartsfilterthreadstests {

namespace {

using namespace Pxd_ns;
using namespace partstest;

// How long one wait for the worker may last before the test fails instead of hanging.
constexpr int64_t kWaitMs = 240000;

class PartsFilterThreadsTest : public TPartsBrowseTest {
protected:
    void SetUp() override {
        TPartsBrowseTest::SetUp();
        if (HasFatalFailure())
            return;
        Platform::SetMainThread();
        // Cards in many distinct modes (bits of blocks the part does not have change nothing of its ports), and
        // the odd part, which only mounts.
        for (uint32_t K = 0; K < 200; ++K)
            Browser.Parts.push_back({CardType, Plain | K << 8, nullptr});
        Browser.Parts.push_back({OddType, 1, nullptr});
        Controller.SetItemStatusMask(0xFFFFFFFF);
        Controller.SetPartsBrowseView(&Browser);
        Controller.SetAsyncService(&Service);
    }
    void TearDown() override {
        Controller.Shutdown();
        TPartsBrowseTest::TearDown();
    }
    // Handles the main thread's calls until the browser holds that many parts.
    void PumpUntilCompatible(size_t Count) {
        for (;;) {
            {
                std::lock_guard<std::mutex> Guard(Browser.Lock);
                if (Browser.Compatible.size() == Count)
                    return;
            }
            ASSERT_TRUE(Platform::WaitMessage(kWaitMs));
            Platform::ProcessMessages();
        }
    }

    Vaqasync_ns::TVAQAsynchServiceBase Service;
    TRecordingBrowser Browser;
    vaqtest::TWatchdog Watchdog;
};

} // namespace

TEST_F(PartsFilterThreadsTest, ARunOnTheServiceDeliversOnTheMainThread) {
    Select(1);
    PumpUntilCompatible(200);
    EXPECT_EQ(Browser.DeliveryThread.load(), Platform::GetCurrentThreadId());
    EXPECT_EQ(Browser.Compatible.front().TypeID, CardType);
    // A request of the browser runs the filter again from a fresh copy of its list.
    Browser.Parts.resize(10);
    TPartIDModeIDs Out;
    Controller.RequestCompatibleParts(Browser.Parts, Out);
    EXPECT_TRUE(Out.empty());
    PumpUntilCompatible(10);
}

TEST_F(PartsFilterThreadsTest, AThousandRestartsInARowEndInTheLastRunsResult) {
    // Hub and nothing in turn: every change of the selection cancels the run under way and starts another.
    for (int Round = 0; Round < 1000; ++Round)
        Select(Round % 2 == 0 ? 0 : 1);
    PumpUntilCompatible(200);
    Select(0);
    PumpUntilCompatible(1);
    EXPECT_EQ(Browser.Compatible.front().TypeID, OddType) << "without a selection only the mountable part";
}

TEST_F(PartsFilterThreadsTest, UnitEditsANewDeviceAndTheEndStopTheRunFirst) {
    // The selected hub is deleted while its run may be under way: the run ends first, then the filter runs again
    // without a selection.
    Select(1);
    ASSERT_TRUE(Controller.DeleteUnit(U(1)));
    EXPECT_EQ(Controller.GetSelectedUnit(), nullptr);
    PumpUntilCompatible(1);

    ASSERT_TRUE(AddUnit(HubType, 5));
    Select(5);
    Controller.SetDevice(nullptr);
    EXPECT_EQ(Controller.GetSelectedUnit(), nullptr);
    Controller.SetDevice(Device);
    // A part placed while the hub's run may be under way: the edit waits for it and the filter runs again after.
    Select(5);
    ASSERT_TRUE(Controller.PlacePart(&Browser, CardType, Plain));
    Select(5);
    PumpUntilCompatible(200);
    const int Before = Browser.Deliveries.load();
    Controller.Shutdown();
    EXPECT_EQ(Browser.Callback, nullptr);
    while (Platform::ProcessMessages()) {
    }
    EXPECT_EQ(Browser.Deliveries.load(), Before) << "nothing reaches the browser after the end";
}

// An undo of the project changes the units while the filter of the selected hub may read them: the undo stops the
// run and waits for it first. (The undo brings the device's units back as new objects: the selection is made anew
// after it.)
TEST_F(PartsFilterThreadsTest, AnUndoWaitsForTheRun) {
    Bo_ns::IUndoManager* Undo = Root->GetUndoManager();
    for (int Round = 0; Round < 15; ++Round) {
        // The card goes in one step (the hub's run starts again after it) and comes back with its undo.
        Select(1);
        ASSERT_TRUE(Controller.DeleteUnit(U(2))) << Round;
        ASSERT_TRUE(Undo->Undo()) << Round;
        ASSERT_NE(U(2), nullptr) << Round;
        Select(0);
        Platform::ProcessMessages();
    }
    Select(1);
    PumpUntilCompatible(200);
}

// An I/O unit controller changes a unit's type and deletes a unit while the painter's edit controller's filter reads
// the units on a worker: the controller holds the filter for each edit, and the run starts again after it.
TEST_F(PartsFilterThreadsTest, AnIOUnitControllersEditsHoldTheFilter) {
    // The controller's one row: the card as a unit identifier.
    class TCardRow : public TVAQEditCtrlOUnitBase {
    public:
        using TVAQEditCtrlOUnitBase::TVAQEditCtrlOUnitBase;
        TBUnitItemIdent Card{2, 0, TBUnitItemIdent::KindPort, nullptr, 0, false};

    protected:
        void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
            if (Parent == nullptr)
                List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&Card)));
        }
    };
    ectest::TAppDouble App;
    const TUnitEditControlMaker Previous = GetUnitEditControlMaker();
    SetUnitEditControlMaker(&TVAQUnitEditController::MakeUnitEditControl);
    TRecordingBrowser Second;
    Second.Parts = Browser.Parts;
    {
        TCardRow Ctrl(nullptr, nullptr);
        Ctrl.Initialize();
        Ctrl.SetEditMode(EC_ns::cmEdit);
        Ctrl.SetContext(Device);
        auto* Edit = dynamic_cast<TVAQUnitEditController*>(Ctrl.GetUnitEditCtrl(true));
        ASSERT_NE(Edit, nullptr);
        Edit->SetItemStatusMask(0xFFFFFFFF);
        Edit->SetPartsBrowseView(&Second);
        Edit->SetAsyncService(&Service);
        Edit->SetSelectedIdent(TUnitItemAddr(Device->GetDeviceID(), 1, 0), 1);
        Ctrl.ClearSelection();
        Ctrl.SelectIndex(0);
        // The card's type changes on this thread while the hub's run reads the units.
        EXPECT_TRUE(Ctrl.SetUnitTypeAndMode(OddType));
        EXPECT_EQ(U(2)->GetTypeID(), OddType);
        ASSERT_TRUE(Ctrl.IsActionEnabled(EC_ns::ecaDelete));
        EXPECT_TRUE(Ctrl.ExecuteAction(EC_ns::ecaDelete, Ctrl.GetDragObject(EC_ns::ecaDelete)));
        EXPECT_EQ(Device->GetIOUnit(2), nullptr);
        for (;;) {
            {
                std::lock_guard<std::mutex> Guard(Second.Lock);
                if (Second.Deliveries.load() > 0)
                    break;
            }
            ASSERT_TRUE(Platform::WaitMessage(kWaitMs));
            Platform::ProcessMessages();
        }
        Ctrl.SetEditMode(EC_ns::cmOff);
    }
    SetUnitEditControlMaker(Previous);
}

} // namespace unitpartsfilterthreadstests
