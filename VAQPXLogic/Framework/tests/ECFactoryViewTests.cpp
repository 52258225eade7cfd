// Tests of the controller factory and containers, the visualizer base and its registry, the controllers' interface
// ids, and the action areas of drawn controls (handlers run outside the manager's lock).
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/Framework/ActionMgr.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace ecfactoryviewtests {

using namespace ectest;

namespace {

class TTreeControl : public TVAQViewControl {};
class TOtherControl : public TVAQViewControl {};

class TCountingVisualizer : public TVisualizerBase {
public:
    using TVisualizerBase::TVisualizerBase;
    int Begins = 0;
    int Ends = 0;

protected:
    void DoBeginUpdateView() override { ++Begins; }
    void DoEndUpdateView() override { ++Ends; }
};

// Registers the tree control's visualizer for one test.
struct TVisualizerRegistration {
    TVisualizerRegistration() {
        RegisterVisualizerCreator(typeid(TTreeControl), [](TVAQEditControllerBase* C, TVAQViewControl* V) {
            return new TCountingVisualizer(C, V);
        });
    }
    ~TVisualizerRegistration() { UnregisterVisualizerCreator(typeid(TTreeControl)); }
};

} // namespace

TEST_F(ControllerTest, TheFactoryCreatesRegisteredKindsAndDestroysThemSafely) {
    TVAQECFactory Factory;
    Factory.RegisterKind(0x01120001, [](IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init) {
        return new TTestController(Container, Init);
    });
    TVAQECContainerBase Container;
    EXPECT_EQ(Factory.Create(&Container, 0x01129999, nullptr), nullptr);
    IVAQEditController* InContainer = Factory.Create(&Container, 0x01120001, nullptr);
    ASSERT_NE(InContainer, nullptr);
    EXPECT_EQ(Container.GetControllers().size(), 1u);
    EXPECT_EQ(App->Count(VAQ_WM_EC_ANNOUNCE), 0u);
    IVAQEditController* Loose = Factory.Create(nullptr, 0x01120001, nullptr);
    ASSERT_NE(Loose, nullptr);
    EXPECT_EQ(App->Count(VAQ_WM_EC_ANNOUNCE), 1u);
    EXPECT_EQ(Loose->GetEditMode(), cmOff);

    bool Gone = false;
    auto* Test = dynamic_cast<TTestController*>(InContainer);
    Test->SetEditMode(cmEdit);
    Test->OnDestroyed = [&] { Gone = true; };
    EXPECT_TRUE(Factory.Destroy(&Container, InContainer));
    EXPECT_TRUE(Gone);
    EXPECT_TRUE(Container.GetControllers().empty());
    EXPECT_TRUE(Factory.Destroy(nullptr, Loose));
    EXPECT_EQ(App->Count(VAQ_WM_EC_WITHDRAW), 1u);
    EXPECT_FALSE(Factory.Destroy(nullptr, nullptr));

    IVAQEC_Container* Made = Factory.CreateECContainer(nullptr);
    ASSERT_NE(Made, nullptr);
    Made->RegisterController(Factory.Create(Made, 0x01120001, nullptr));
    auto* Base = dynamic_cast<TVAQECContainerBase*>(Made);
    ASSERT_EQ(Base->GetControllers().size(), 1u);
    IVAQEditController* Kept = Base->GetControllers()[0];
    Made->AnnounceRemoval(nullptr);
    Made->RemoveAllControllers();
    EXPECT_TRUE(Base->GetControllers().empty());
    Factory.DestroyECContainer(Made);
    EXPECT_TRUE(Factory.Destroy(nullptr, Kept));
}

TEST_F(ControllerTest, ADestroyedControllerGoesToOffFirst) {
    TVAQECFactory Factory;
    std::vector<std::pair<int8_t, int8_t>> Steps;
    Factory.RegisterKind(0x01120001, [&](IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init) {
        auto* C = new TTestController(Container, Init);
        C->OnDestroyed = [C, &Steps] { Steps = C->ModeSteps; };
        return C;
    });
    IVAQEditController* C = Factory.Create(nullptr, 0x01120001, nullptr);
    C->SetEditMode(cmEdit);
    Factory.Destroy(nullptr, C);
    ASSERT_FALSE(Steps.empty());
    EXPECT_EQ(Steps.back(), (std::pair<int8_t, int8_t>{cmOff, cmEdit}));
}

TEST_F(ControllerTest, VisualizersComeFromTheRegistryAndCountTheirUpdates) {
    TVisualizerRegistration Registration;
    TTreeControl Tree;
    TOtherControl Other;
    TVAQEditCtrlBaseInit WithTree(&Tree), WithOther(&Other), WithNone(nullptr);
    TTestController NoControl(nullptr, &WithNone), Unknown(nullptr, &WithOther), Viewed(nullptr, &WithTree);
    for (TTestController* C : {&NoControl, &Unknown, &Viewed})
        C->Initialize();
    EXPECT_EQ(NoControl.GetVisualizer(), nullptr);
    EXPECT_EQ(Unknown.GetVisualizer(), nullptr);
    auto* V = dynamic_cast<TCountingVisualizer*>(Viewed.GetVisualizer());
    ASSERT_NE(V, nullptr);
    EXPECT_EQ(V->GetViewControl(), &Tree);

    V->BeginUpdateView();
    V->BeginUpdateView();
    V->UpdateView(); // open update: nothing
    V->EndUpdateView();
    EXPECT_EQ(V->Begins, 1);
    EXPECT_EQ(V->Ends, 0);
    V->EndUpdateView();
    V->EndUpdateView(); // at 0: nothing
    EXPECT_EQ(V->Ends, 1);
    V->UpdateView();
    EXPECT_EQ(V->Begins, 2);
    EXPECT_EQ(V->GetUpdateCount(), 0);
    Viewed.LockGUI();
    EXPECT_EQ(V->GetUpdateCount(), 1) << "the first lock begins a view update";
    Viewed.UnlockGUI();
    EXPECT_EQ(V->GetUpdateCount(), 0);
}

TEST_F(ControllerTest, TheVisualizerKeys) {
    TVisualizerRegistration Registration;
    TTreeControl Tree;
    TVAQEditCtrlBaseInit Init(&Tree);
    TProjectRoot Root;
    TTestController C(nullptr, &Init);
    C.Initialize();
    C.SetUndoManager(Root.Undo.get());
    C.SetEditMode(cmEdit);
    C.SetContext(Root.Vector);
    TVisualizerBase* V = C.GetVisualizer();
    ASSERT_NE(V, nullptr);

    V->HandleEnter(nullptr);
    EXPECT_EQ(App->Count(VAQ_WM_NAVIGATE_OBJECT), 0u) << "nothing selected";
    C.SelectIndex(2);
    V->HandleEnter(nullptr);
    ASSERT_EQ(App->Count(VAQ_WM_NAVIGATE_OBJECT), 1u);
    EXPECT_EQ(App->Last(VAQ_WM_NAVIGATE_OBJECT)->WParam, WPARAM(static_cast<IVAQEditController*>(&C)));
    EXPECT_EQ(App->Last(VAQ_WM_NAVIGATE_OBJECT)->LParam, LPARAM(static_cast<IBlockObject*>(Root.At(2))));

    EXPECT_FALSE(V->HandleKeyDown(nullptr, 65, 0));
    C.SetActionSet(C.EnabledActions(), {ecaDelKey}, false);
    EXPECT_FALSE(V->HandleKeyDown(nullptr, VK_DELETE_KEY, 0)) << "50 is not enabled";
    C.SetActionSet(C.EnabledActions(), {ecaDelKey});
    C.SelectIndex(0);
    EXPECT_TRUE(V->HandleKeyDown(nullptr, VK_DELETE_KEY, 0));
    EXPECT_EQ(Root.Vector->Size(), 2u);
    C.SelectIndex(0);
    C.SetActionSet(C.EnabledActions(), {ecaEscKey}, false);
    EXPECT_FALSE(V->HandleKeyDown(nullptr, VK_ESCAPE_KEY, 0));
    C.SetActionSet(C.EnabledActions(), {ecaEscKey});
    EXPECT_TRUE(V->HandleKeyDown(nullptr, VK_ESCAPE_KEY, 0));
    EXPECT_EQ(C.GetSelectedCount(), 0);
    EXPECT_FALSE(V->HandleKeyDown(nullptr, VK_ESCAPE_KEY, 0)) << "nothing left to clear";
}

TEST_F(ControllerTest, InterfaceIdsAndInitObjects) {
    const std::pair<TVAQClassID, TVAQClassID> IDs[] = {
        {IVAQEC_Text::InterfaceID, {0x0BAA7C3E, 0xCF56, 0x4A11, {0xA3, 0x0E, 0xB9, 0xA7, 0x51, 0x62, 0x8A, 0x0B}}},
        {IVAQLogicTreeDest::InterfaceID,
         {0x28F98E58, 0x5CD6, 0x433E, {0x90, 0xF4, 0xED, 0x40, 0xB3, 0x7A, 0x1B, 0xC5}}}};
    for (const auto& [Got, Want] : IDs)
        EXPECT_EQ(std::memcmp(&Got, &Want, sizeof(Want)), 0);
    TTestController C;
    EXPECT_EQ(C.GetInterface(IVAQEC_Text::InterfaceID), nullptr);
    struct TFrame : IVAQAudioPickerFrame {
        void SetLinkTarget(uint32_t, IVAQAudioLinkField*, bool, Pxd_ns::IAudioID*) override {}
        void ShowHostForm() override {}
        void SetLinkField(IVAQAudioLinkField*) override {}
    } Frame;
    struct TField : IVAQAudioLinkField {
        void SetAudioID(Pxd_ns::IAudioID*) override {}
        void SetAudioIDChange(TAudioIDChange) override {}
    } Field;
    TVAQEditCtrlInitTypeSingleSource Single(nullptr, &Frame, &Field);
    TVAQEditCtrlBaseInit* Base = &Single;
    auto* Back = dynamic_cast<TVAQEditCtrlInitTypeSingleSource*>(Base);
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->LinkField, &Field);
    EXPECT_EQ(dynamic_cast<TVAQEditCtrlInitScript*>(Base), nullptr);
}

TEST(ActionMgr, TheFirstAreaOfTheKindHoldingThePointEdgesIncluded) {
    TVAQActionMgr Mgr;
    std::vector<std::pair<int32_t, intptr_t>> Calls;
    auto Handler = [&](int32_t ID, intptr_t Value) { Calls.emplace_back(ID, Value); };
    Mgr.AddAction(1, 10, 0, caClick, Handler, Platform::TRect{0, 0, 10, 10});
    Mgr.AddAction(2, 20, 0, caClick, Handler, Platform::TRect{5, 5, 20, 20});
    Mgr.AddAction(3, 30, 0, caDblClick, Handler, Platform::TRect{0, 0, 10, 10});
    Mgr.AddAction(4, 40, 0, caDown, Handler, Platform::TRect{0, 0, 1, 1});
    struct TCase {
        int32_t X, Y;
        uint8_t Kind;
        bool Found;
        int32_t ID;
    };
    const TCase Cases[] = {{5, 5, caClick, true, 1},    {10, 10, caClick, true, 1}, {0, 0, caClick, true, 1},
                           {11, 11, caClick, true, 2},  {20, 20, caClick, true, 2}, {21, 20, caClick, false, 0},
                           {5, 5, caDblClick, true, 3}, {1, 1, caDown, true, 4},    {1, 1, caUp, false, 0},
                           {-1, 0, caClick, false, 0}};
    for (const TCase& Case : Cases) {
        Calls.clear();
        EXPECT_EQ(Mgr.ExecuteAction(Case.X, Case.Y, Case.Kind), Case.Found) << Case.X << "," << Case.Y;
        if (Case.Found) {
            ASSERT_EQ(Calls.size(), 1u);
            EXPECT_EQ(Calls[0].first, Case.ID);
            EXPECT_EQ(Calls[0].second, Case.ID * 10);
        }
    }
    Mgr.ClearActions();
    EXPECT_EQ(Mgr.Count(), 0u);
    EXPECT_FALSE(Mgr.ExecuteAction(5, 5, caClick));
}

// A control that holds its data lock while it asks the manager, against a click whose handler
// takes that data lock: the handler must run after the manager's lock is released.
TEST(ActionMgrThreads, HandlersRunOutsideTheManagersLock) {
    vaqtest::TWatchdog Watchdog;
    TVAQActionMgr Mgr;
    std::mutex DataLock;
    std::atomic<int> Handled{0};
    Mgr.AddAction(
        1, 0, 0, caClick,
        [&](int32_t, intptr_t) {
            std::lock_guard<std::mutex> Guard(DataLock);
            ++Handled;
        },
        Platform::TRect{0, 0, 100, 100});
    constexpr int Rounds = 2000;
    std::thread Clicker([&] {
        for (int I = 0; I < Rounds; ++I)
            Mgr.ExecuteAction(50, 50, caClick);
    });
    std::thread Painter([&] {
        for (int I = 0; I < Rounds; ++I) {
            std::lock_guard<std::mutex> Guard(DataLock);
            Mgr.ExecuteAction(500, 500, caClick); // asks the manager under its data lock
            if (I % 100 == 0) {
                Mgr.ClearActions();
                Mgr.AddAction(
                    1, 0, 0, caClick,
                    [&](int32_t, intptr_t) {
                        std::lock_guard<std::mutex> Inner(DataLock);
                        ++Handled;
                    },
                    Platform::TRect{0, 0, 100, 100});
            }
        }
    });
    Clicker.join();
    Painter.join();
    EXPECT_GT(Handled.load(), 0);
}

} // namespace ecfactoryviewtests
