// The pot source frame and its tool window: the controller of the pot tree made through the application's factory
// with "Assign" and "Auto Select" bound to its actions, the link target and its release, enabling that keeps the
// modes it does not own, and the application's messages heard only while shown and never after the frame went.
#include "Components/Controls/Core/Forms/Screens.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQPotFrm.h"
#include "Components/VAQPXControls/Qt/tests/PlacementKeeperDouble.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Pots/CtrlPotSourceTree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace potframetests {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

namespace {

// The application's controller services as far as the frame uses them, and its message registrations.
class TPotFrameApp : public TAppDouble, public IVAQEditorContainerProvider {
public:
    TPotFrameApp() {
        Factory.RegisterKind(
            PotSourceTreeKind,
            [this](EC_ns::IVAQEC_Container* Container,
                   EC_ns::TVAQEditCtrlBaseInit* Init) -> EC_ns::TVAQEditControllerBase* {
                if (RealTree)
                    return new Pxd_ns::TCtrlPotSourceTree(Container, Init);
                auto* controller = new TTestController(Container, Init, PotSourceTreeKind);
                controller->AddAction(PotSourceAssignAction, u"Assign", u"Assign");
                // The follow action checks itself, as the pot tree's does; the bound item shows its state.
                Platform::TCustomAction* followAction =
                    controller->AddAction(PotSourceFollowAction, u"Follow", u"Auto Select");
                followAction->AutoCheck = true;
                followAction->Checked = true;
                controller->SetActionSet(controller->EnabledActions(), {PotSourceAssignAction, PotSourceFollowAction});
                controller->Handler = [this](int32_t ID, TVAQEditCtrlDragObject*, bool& Handled) {
                    Actions.push_back(ID);
                    Handled = true;
                    return true;
                };
                Made = controller;
                return controller;
            });
    }
    bool SetMessageDispatching(uint32_t Msg, HWND Window, bool On, bool) override {
        Registrations.push_back({Msg, Window, On});
        return true;
    }
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return this; }
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return &Factory; }
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override {
        ++Containers;
        return &Container;
    }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override { --Containers; }
    int32_t EvaluateCondition(Bo_ns::IVAQClass*, const UnicodeString&) override { return 0; }

    struct TRegistration {
        uint32_t Msg;
        HWND Window;
        bool On;
    };
    std::vector<TRegistration> Registrations;
    EC_ns::TVAQECFactory Factory;
    EC_ns::TVAQECContainerBase Container;
    TTestController* Made = nullptr;
    // The program's pot tree instead of the recording controller.
    bool RealTree = false;
    std::vector<int32_t> Actions;
    int Containers = 0;
};

// A project object holding a pot id.
class TPotOwner : public Pxd_ns::TPXObject {
public:
    TPotOwner() : TPXObject(nullptr, 1, false, 0), Pot(this, static_cast<Bo_ns::TValueRegister*>(nullptr)) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    Pxd_ns::TPotID Pot;
};

class PotFrameTest : public ControllerTest {
protected:
    void SetUp() override {
        StringClassBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2);
        ControllerTest::SetUp();
        // The application double of this fixture is its own: it also provides the controller services.
        App.reset();
        PotAppOwned = std::make_unique<TPotFrameApp>();
        PotApp = PotAppOwned.get();
    }
    void TearDown() override {
        PotAppOwned.reset();
        ControllerTest::TearDown();
        // The painter tests of this program register the string class themselves.
        if (!StringClassBefore)
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
    }
    std::unique_ptr<TPotFrameApp> PotAppOwned;
    TPotFrameApp* PotApp = nullptr;
    bool StringClassBefore = false;
};

} // namespace

TEST_F(PotFrameTest, FrameMakesItsControllerAndBindsAssignAndAutoSelect) {
    auto window = std::make_unique<TVAQPotSourceFrm>(nullptr);
    TVAQPotFrm* frame = window->GetFrame();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Potentiometers/Encoders"));
    EXPECT_EQ(frame->GetAssignButton()->text(), QStringLiteral("Assign"));
    EXPECT_EQ(frame->GetCloseButton()->text(), QStringLiteral("Close"));
    QAction* follow = frame->GetFollowItem();
    EXPECT_EQ(follow->text(), QStringLiteral("Auto Select"));
    EXPECT_TRUE(follow->isCheckable());
    EXPECT_TRUE(follow->isChecked());
    ASSERT_NE(PotApp->Made, nullptr);
    EXPECT_EQ(frame->GetController(), PotApp->Made);
    EXPECT_EQ(frame->GetController()->GetEditMode(), EC_ns::cmEdit);

    window->show();
    frame->GetAssignButton()->click();
    follow->trigger();
    EXPECT_EQ(PotApp->Actions, (std::vector<int32_t>{PotSourceAssignAction, PotSourceFollowAction}));
    frame->GetCloseButton()->click();
    EXPECT_FALSE(window->isVisible());

    window.reset();
    EXPECT_EQ(PotApp->Containers, 0);
}

TEST_F(PotFrameTest, ReleaseForgetsTheTargetOfTheObjectOrTheField) {
    PotApp->RealTree = true;
    TVAQPotFrm frame(nullptr);
    QWidget host;
    TVAQPotLink field(&host), other(&host);
    TPotOwner owner;
    const auto Target = [&] {
        frame.SetLinkTarget(nullptr, &field, &owner.Pot);
        ASSERT_EQ(frame.GetTargetLink(), &field);
        ASSERT_EQ(frame.GetTargetObject(), static_cast<Pxd_ns::IPXObject*>(&owner));
    };
    struct TCase {
        const char* Name;
        void* Object;
        QWidget* Field;
        bool Result;
        bool Kept;
    };
    const TCase cases[] = {
        {"the target object with another field", static_cast<Pxd_ns::IPXObject*>(&owner), &other, true, false},
        {"another object's other field", &host, &other, false, true},
        {"another object without field", &host, nullptr, false, true},
        {"another object with the target field", &host, &field, false, false},
    };
    for (const TCase& c : cases) {
        Target();
        const Vaqapp::TPX5UnlinkRecord record{c.Object, c.Field};
        EXPECT_EQ(frame.ReleaseLinkTarget(&record), c.Result) << c.Name;
        EXPECT_EQ(frame.GetTargetLink() == &field, c.Kept) << c.Name;
    }
    Target();
    frame.ReleaseLinkTarget(nullptr);
    EXPECT_EQ(frame.GetTargetLink(), nullptr);
    EXPECT_EQ(frame.GetTargetObject(), nullptr);
}

TEST_F(PotFrameTest, EnablingChangesOnlyTheModesItOwns) {
    TVAQPotFrm frame(nullptr);
    EC_ns::TVAQEditControllerBase* controller = frame.GetController();
    ASSERT_NE(controller, nullptr);
    frame.SetEnabled(false);
    EXPECT_EQ(controller->GetEditMode(), EC_ns::cmOff);
    frame.SetEnabled(true);
    EXPECT_EQ(controller->GetEditMode(), EC_ns::cmEdit);
    for (const int8_t mode : {EC_ns::cmHibernate, EC_ns::cmSleep}) {
        controller->SetEditMode(mode);
        ASSERT_EQ(controller->GetEditMode(), mode);
        frame.SetEnabled(false);
        EXPECT_EQ(controller->GetEditMode(), mode);
        frame.SetEnabled(true);
        EXPECT_EQ(controller->GetEditMode(), mode);
        controller->SetEditMode(EC_ns::cmEdit);
    }
}

TEST_F(PotFrameTest, MessagesReachTheShownFrameAndNeverAGoneOne) {
    auto window = std::make_unique<TVAQPotSourceFrm>(nullptr);
    TVAQPotFrm* frame = window->GetFrame();
    const HWND handle = frame->GetMessageWindow();
    std::vector<uint32_t> registered;
    for (const auto& r : PotApp->Registrations)
        if (r.Window == handle && r.On)
            registered.push_back(r.Msg);
    EXPECT_EQ(registered, (std::vector<uint32_t>{Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, Vaqapp::VAQ_WM_EC_NAVIGATE,
                                                 Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL}));
    EC_ns::TVAQEditControllerBase* controller = frame->GetController();
    bool ready = true;
    frame->ProjectReady = [&] { return ready; };
    struct TCase {
        UINT Msg;
        WPARAM WParam;
        bool Shown;
        bool Ready;
        int8_t Mode;
    };
    const TCase cases[] = {
        {Vaqapp::VAQ_WM_EC_NAVIGATE, 0, false, true, EC_ns::cmOff},
        {Vaqapp::VAQ_WM_EC_NAVIGATE, 0, true, true, EC_ns::cmEdit},
        {Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, 0, true, true, EC_ns::cmEdit},
        {Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, 5, true, true, EC_ns::cmOff},
        {Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 2, true, true, EC_ns::cmEdit},
        {Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 1, true, true, EC_ns::cmOff},
        {Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, 2, true, false, EC_ns::cmOff},
    };
    for (const TCase& c : cases) {
        window->setVisible(c.Shown);
        ready = c.Ready;
        frame->SetEnabled(false);
        ::SendMessage(handle, c.Msg, c.WParam, 0);
        EXPECT_EQ(controller->GetEditMode(), c.Mode) << c.Msg << " " << c.WParam;
    }

    // Gone: every registration undone and the window no longer there, so a dispatch finds nothing.
    PotApp->Registrations.clear();
    window.reset();
    size_t undone = 0;
    for (const auto& r : PotApp->Registrations)
        undone += r.Window == handle && !r.On;
    EXPECT_EQ(undone, 3u);
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(::SendMessage(handle, Vaqapp::VAQ_WM_EC_NAVIGATE, 0, 0), 0);
}

} // namespace potframetests

namespace potframetests {

TEST_F(PotFrameTest, TheWindowTakesItsPlacementWhenShownComesBackOnScreenAndDisablesItsFrameOnClose) {
    placementtest::TPlacementKeeper Keeper;
    auto window = std::make_unique<TVAQPotSourceFrm>(nullptr, &Keeper);
    EXPECT_TRUE(window->windowFlags() & Qt::Tool);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // No placement before it is first shown: the design size; then the default, kept when hidden.
    EXPECT_EQ(window->size(), QSize(268, 540));
    EXPECT_EQ(Keeper.Restores, 0);
    window->show();
    EXPECT_EQ(Keeper.Restores, 1);
    EXPECT_EQ(window->geometry(), QRect(100, 100, 250, 450));
    window->setGeometry(300, 200, 260, 470);

    // Activated off the (fake) screens: moved back.
    const Vaqforms_ns::TVAQFakeScreens screens({{0, 0, 1920, 1080}});
    window->SetScreens(&screens);
    window->move(9000, 9000);
    QApplication::setActiveWindow(window.get());
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(window.get(), &activation);
    EXPECT_LT(window->x(), 1920);
    window->SetScreens(nullptr);

    // Escape ends a search, then hides (the placement kept).
    TVAQPotFrm* frame = window->GetFrame();
    frame->GetTree()->EnterSearchMode();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(frame->GetTree()->IsSearchModeActive());
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Keeper.Saves, 1);

    // Closing disables the frame first: its controller leaves editing.
    window->show();
    ASSERT_EQ(frame->GetController()->GetEditMode(), EC_ns::cmEdit);
    window->close();
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(frame->GetController()->GetEditMode(), EC_ns::cmOff);
    // Destroyed while editing: no controller is left behind in edit mode (the frame is disabled on the way).
    frame->SetEnabled(true);
    window.reset();
    EXPECT_EQ(PotApp->Containers, 0);
}

TEST_F(PotFrameTest, ActivationWithoutAnyScreenLeavesTheWindowWhereItIs) {
    TVAQPotSourceFrm window(nullptr);
    window.show();
    window.move(9000, 9000);
    const Vaqforms_ns::TVAQFakeScreens none(std::vector<Platform::TRect>{});
    window.SetScreens(&none);
    QApplication::setActiveWindow(&window);
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&window, &activation);
    EXPECT_EQ(window.pos(), QPoint(9000, 9000));
    window.SetScreens(nullptr);
}

} // namespace potframetests
