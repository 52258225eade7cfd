// The "Key Functions" window over a test key carrier: its layout and bound buttons, what a key context shows or hides
// (without taking the focus), the filter panel and radio group following the key, the radio group feeding the
// controller once and never back, the select action, the window's keys and placement, and bursts of odd contexts.
#include "Components/Controls/Core/Forms/Screens.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Platform/Registry.h"
#include "Plexor/EditorFrames/Qt/ToolWindowPlacements.h"
#include "Plexor/EditorFrames/Qt/VAQFctForm.h"
#include "Plexor/EditorFrames/Qt/VAQFunctionFrm.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Keys/CtrlKeyFunctionTree.h"
#include "VAQUtil/tests/TestTempDir.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

namespace keyfunctionstests {

using namespace Editorframes_ns;

namespace {

class TTestCarrier;

// A key: a block object so that the controller takes it as its context.
class TTestKey final : public Bo_ns::TBlockObject, public Pxd_ns::IKey {
public:
    TTestKey(TTestCarrier* Carrier, int32_t Number) : TBlockObject(nullptr, 0), FCarrier(Carrier), FNumber(Number) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return 1; }
    UnicodeString GetPanelKeyTypeName() override { return u"Key"; }
    int32_t GetUnitType() override { return 0; }
    int32_t GetKeyNumber() override { return FNumber; }
    Pxd_ns::IKeyCarrier* GetKeyCarrier() override;
    uint32_t GetKeyFctListCount() override { return Functions; }
    uint32_t Functions = 2;

private:
    TTestCarrier* FCarrier;
    int32_t FNumber;
};

// A carrier: its module type (the part number), its key count and the lock bits of its keys.
class TTestCarrier final : public Pxd_ns::IKeyCarrier {
public:
    uint32_t GetKeyCount() override { return Keys; }
    uint32_t GetCarrierPartID() override { return Part; }
    uint32_t GetKeyConfigLockState(uint32_t) override { return Lock; }
    uint32_t Keys = 8;
    uint32_t Part = 1;
    uint32_t Lock = 0;
};

Pxd_ns::IKeyCarrier* TTestKey::GetKeyCarrier() {
    return FCarrier;
}

struct KeyFunctions : ::testing::Test {
    vaqtest::TTempDir Dir;
    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<TVAQFctForm> Form;
    TTestCarrier Carrier;
    void SetUp() override {
        setenv("VAQ_SETTINGS_DIR", Dir.path.c_str(), 1);
        Bo_ns::InitPropertyInfo();
        App = std::make_unique<ectest::TAppDouble>();
    }
    void TearDown() override {
        Form.reset();
        App.reset();
        Bo_ns::DeinitPropertyInfo();
        unsetenv("VAQ_SETTINGS_DIR");
    }
    TVAQFunctionFrm& Make(uint32_t Mode = 0, Plexor_ns::TPXConfig* Settings = nullptr) {
        App->HiddenMode = Mode;
        Form = std::make_unique<TVAQFctForm>(nullptr, Settings);
        return *Form->GetFrame();
    }
    // A key-context event for the key (null: none).
    void Event(TVAQFunctionFrm& Frame, TTestKey* Key) {
        Frame.GetController()->SetContext(Key);
        Frame.KeyContextChanged();
    }
};

} // namespace

TEST_F(KeyFunctions, TheWindowHoldsTheFrameWithItsFilterAndBoundButtons) {
    for (const uint32_t Mode : {0u, 1u}) {
        TVAQFunctionFrm& Frame = Make(Mode);
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Key Functions"));
        EXPECT_EQ(Form->size(), QSize(242, 416));
        EXPECT_TRUE(Form->windowFlags() & Qt::Tool);
        EXPECT_TRUE(Form->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(Form->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(Frame.rgExternalCarrierMode->title(), QStringLiteral(" Filter tree as... "));
        ASSERT_EQ(Frame.rgExternalCarrierMode->Count(), 2);
        EXPECT_EQ(Frame.rgExternalCarrierMode->ItemText(0), QStringLiteral("Central List"));
        EXPECT_EQ(Frame.rgExternalCarrierMode->ItemText(1), QStringLiteral("Channel List"));
        EXPECT_FALSE(Frame.Select->isEnabled());
        EXPECT_TRUE(Vaqforms_ns::WindowActionBinding().IsBound(Frame.Select));
        EXPECT_TRUE(Vaqforms_ns::WindowActionBinding().IsBound(Frame.ReloadFunctions));
        // The buttons show their actions' captions; the reload is a special mode's, also after the binding's idle
        // pass, and "Select" waits for a key to set.
        EXPECT_EQ(Frame.ReloadFunctions->text(), QStringLiteral("Reload Config"));
        Form->show();
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_EQ(Frame.ReloadFunctions->isVisible(), Mode > 0) << Mode;
        EXPECT_FALSE(Frame.Select->isEnabled());
    }
    // The frame alone keeps its design size.
    TVAQFunctionFrm Alone(nullptr);
    EXPECT_EQ(Alone.size(), QSize(364, 511));
    EXPECT_EQ(Alone.minimumSize(), QSize(242, 300));
}

TEST_F(KeyFunctions, AKeyContextShowsOrHidesTheWindowWithoutTakingTheFocus) {
    struct TCase {
        const char* What;
        uint32_t Functions;
        uint32_t Lock;
        bool WasShown;
        bool Shown;
    } Cases[] = {
        {"two functions to choose from", 2, 0, false, true},
        {"one function only", 1, 0, false, false},
        {"one function, shown already", 1, 0, true, true},
        {"the function locked", 2, 2, true, false},
        {"other lock bits", 2, 1, false, true},
        {"every function of the catalogue", 0xFFFF, 0, false, true},
    };
    TVAQFunctionFrm& Frame = Make();
    QWidget Main;
    Main.show();
    Main.activateWindow();
    for (const TCase& Case : Cases) {
        TTestKey Key(&Carrier, 3);
        Key.Functions = Case.Functions;
        Carrier.Lock = Case.Lock;
        Form->setVisible(Case.WasShown);
        Event(Frame, &Key);
        EXPECT_EQ(Form->isVisible(), Case.Shown) << Case.What;
        EXPECT_EQ(Frame.KeyCount(), static_cast<int32_t>(Case.Functions)) << Case.What;
        EXPECT_NE(QApplication::activeWindow(), Form.get()) << Case.What;
        Event(Frame, nullptr);
    }
    // No key: nothing is shown and the filter stays; a key without carrier counts 0.
    Form->hide();
    Frame.GetController()->SetContext(nullptr);
    Frame.KeyContextChanged();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Frame.KeyCount(), 0);
    TTestKey Loose(nullptr, 1);
    Event(Frame, &Loose);
    EXPECT_EQ(Frame.KeyCount(), 0);
    Event(Frame, nullptr);
}

TEST_F(KeyFunctions, TheFilterFollowsTheKeyAndTheRadioGroupFeedsTheControllerOnce) {
    TVAQFunctionFrm& Frame = Make();
    Form->show();
    TTestKey Key(&Carrier, 1);
    // A channel carrier: its own list only, the panel hidden, the group on the channel list.
    Carrier.Part = Pxd_ns::kfmChannel;
    Event(Frame, &Key);
    EXPECT_FALSE(Frame.pnExternalCarrierMode->isVisible());
    EXPECT_EQ(Frame.rgExternalCarrierMode->ItemIndex(), 1);
    EXPECT_EQ(Frame.GetController()->GetFilterMode(), Pxd_ns::kfmChannel);
    EXPECT_EQ(Frame.ContextUpdates(), 0);
    // A central carrier: the panel shown and the group moved, still without taking the context again.
    Carrier.Part = Pxd_ns::kfmCentral;
    Event(Frame, &Key);
    EXPECT_TRUE(Frame.pnExternalCarrierMode->isVisible());
    EXPECT_EQ(Frame.rgExternalCarrierMode->ItemIndex(), 0);
    EXPECT_EQ(Frame.ContextUpdates(), 0);
    // A user's click sets the mode and takes the context again, once.
    QTest::mouseClick(Frame.rgExternalCarrierMode->Button(1), Qt::LeftButton);
    EXPECT_EQ(Frame.GetController()->GetFilterMode(), Pxd_ns::kfmChannel);
    EXPECT_EQ(Frame.ContextUpdates(), 1);
    QTest::mouseClick(Frame.rgExternalCarrierMode->Button(0), Qt::LeftButton);
    EXPECT_EQ(Frame.GetController()->GetFilterMode(), Pxd_ns::kfmCentral);
    EXPECT_EQ(Frame.ContextUpdates(), 2);
    Event(Frame, nullptr);
}

TEST_F(KeyFunctions, SelectAndDoubleClickRunTheSelectActionCancelAndEscapeHide) {
    TVAQFunctionFrm& Frame = Make();
    std::vector<int32_t> Run;
    Frame.GetController()->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t ID,
                                               EC_ns::TVAQEditCtrlDragObject*) {
        Run.push_back(ID);
        return false;
    };
    Frame.SelectClick();
    Frame.VSTDblClick();
    EXPECT_EQ(Run, (std::vector<int32_t>{Pxd_ns::ecaKeyFunctionSelect, Pxd_ns::ecaKeyFunctionSelect}));
    Form->show();
    QTest::mouseClick(Frame.Cancel, Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
    Form->show();
    Frame.VST_FunctionFrm->EnterSearchMode();
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_FALSE(Frame.VST_FunctionFrm->IsSearchModeActive());
    EXPECT_TRUE(Form->isVisible());
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
    Frame.GetController()->OnBeginAction = nullptr;
}

TEST_F(KeyFunctions, ThePlacementIsKeptAndAWindowOffScreenComesBackWhenActivated) {
    Plexor_ns::TPXConfig Settings;
    Make(0, &Settings);
    // No stored placement: the default on creation.
    EXPECT_EQ(Form->geometry(), QRect(100, 100, 250, 450));
    Form->show();
    Form->setGeometry(300, 200, 260, 470);
    Form->hide();
    Form.reset();
    Make(0, &Settings);
    EXPECT_EQ(Form->geometry(), QRect(300, 200, 260, 470));
    // Activated far off the (fake) screens: moved back.
    const Vaqforms_ns::TVAQFakeScreens Screens({{0, 0, 1920, 1080}});
    Form->SetScreens(&Screens);
    Form->show();
    Form->move(9000, 9000);
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    QEvent Activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(Form.get(), &Activation);
    EXPECT_LT(Form->x(), 1920);
    Form->SetScreens(nullptr);
    // The window saves its placement when it goes, into settings that end with this test.
    Form.reset();
}

TEST_F(KeyFunctions, OddKeysAndBurstsOfContextsNeitherCrashNorKeepAKey) {
    TVAQFunctionFrm& Frame = Make();
    Carrier.Keys = 10'000;
    {
        auto Key = std::make_unique<TTestKey>(&Carrier, INT_MAX);
        for (int Round = 0; Round < 1000; ++Round)
            Event(Frame, Key.get());
        EXPECT_TRUE(Form->isVisible());
        // The key goes: the controller lets go of it, and the next event finds none.
        Frame.GetController()->SetContext(nullptr);
    }
    Form->hide();
    Frame.KeyContextChanged();
    EXPECT_FALSE(Form->isVisible());
    TTestKey Negative(&Carrier, -5);
    Event(Frame, &Negative);
    Event(Frame, nullptr);
}

} // namespace keyfunctionstests

namespace keyfunctionstests {

// The keeper of the pot and link source windows' placements over the settings: stored edges at the ends of the
// integer range or without area give a bounded window, and what a window saves comes back.
TEST_F(KeyFunctions, ToolWindowPlacementsAreBoundedAndComeBack) {
    Plexor_ns::TPXConfig Settings;
    TToolWindowPlacements Keeper([&] { return &Settings; });
    QWidget Window(nullptr, Qt::Tool);
    Window.setMinimumSize(242, 300);
    struct TCase {
        Plexor_ns::TPXFormPlacement Stored;
        QRect Shown;
    } Cases[] = {
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0}, QRect(-1'000'000, -1'000'000, 100'000, 100'000)},
        {{INT_MAX - 1, 5, INT_MAX, 6, 0}, QRect(1'000'000, 5, 242, 300)},
        {{10, 20, 400, 700, 0}, QRect(10, 20, 390, 680)},
    };
    for (const TCase& Case : Cases) {
        Platform::TRegistry Store;
        ASSERT_TRUE(Store.OpenKey(UnicodeString(Plexor_ns::kPXConfigKey) + u"\\TVAQPorts", true));
        Store.WriteInteger(u"Left", Case.Stored.Left);
        Store.WriteInteger(u"Top", Case.Stored.Top);
        Store.WriteInteger(u"Right", Case.Stored.Right);
        Store.WriteInteger(u"Bottom", Case.Stored.Bottom);
        Store.CloseKey();
        Keeper.RestorePlacement(Window, u"TVAQPorts", 250, 450, 100, 100);
        EXPECT_EQ(Window.geometry(), Case.Shown) << Case.Stored.Left;
    }
    Window.setGeometry(40, 50, 300, 400);
    Keeper.SavePlacement(Window, u"TVAQPorts");
    Window.setGeometry(0, 0, 250, 300);
    Keeper.RestorePlacement(Window, u"TVAQPorts", 250, 450, 100, 100);
    EXPECT_EQ(Window.geometry(), QRect(40, 50, 300, 400));
    // Without settings nothing moves.
    TToolWindowPlacements Without([] { return static_cast<Plexor_ns::TPXConfig*>(nullptr); });
    Without.RestorePlacement(Window, u"TVAQPorts", 250, 450, 100, 100);
    EXPECT_EQ(Window.geometry(), QRect(40, 50, 300, 400));
}

} // namespace keyfunctionstests
