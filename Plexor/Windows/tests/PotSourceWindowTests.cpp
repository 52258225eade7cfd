// The pot picker's tool window as the main window drives it: pointed at a pot link field, made to forget it by the
// field's release (its tree keeps the target); enabled again at the end of a project change once the project is ready.
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXPotSourceWindow.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQPotFrm.h"
#include "VAQPXData/Ids/PotID.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace potsourcewindowtests {

using namespace Plexor_ns;

struct PotSourceProgram : apptest::TAppFixture {
    void TearDown() override {
        WindowRegistry().Unregister(PotSourcesWindowName);
        apptest::TAppFixture::TearDown();
    }
};

// The window as the program makes it hands the link field and its pot id to the program's pot tree, which keeps them
// until the field's editor lets go of it.
TEST_F(PotSourceProgram, TheWindowsTreeFollowsTheLinkFieldUntilItIsReleased) {
    apptest::TWatchdog Watchdog;
    Plexor_ns::TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](Plexor_ns::TPX5App&) {
        InstallPotSourceWindow();
        Form.CreateToolWindows();
        IPXToolWindow* Window = Form.ToolWindow(PotSourcesWindowName);
        auto* Picker =
            Window != nullptr ? dynamic_cast<Vaqobjecteditor_ns::TVAQPotSourceFrm*>(Window->Window()) : nullptr;
        if (Picker == nullptr) {
            ADD_FAILURE() << "no pot window";
            return 1;
        }
        EXPECT_EQ(Picker->windowTitle(), QStringLiteral("Potentiometers/Encoders"));
        EXPECT_NE(Picker->GetFrame()->GetController(), nullptr);
        QWidget Host;
        Vaqobjecteditor_ns::TVAQPotLink Field(&Host);
        Pxd_ns::TPotID Pot(5u);
        // As the messages carry them: the field as a widget, the edited pot id as its interface.
        Window->SetLinkTarget(static_cast<QWidget*>(&Field), static_cast<Pxd_ns::IPotID*>(&Pot));
        EXPECT_EQ(Picker->GetFrame()->GetTargetLink(), &Field);
        EXPECT_EQ(Picker->GetFrame()->GetTargetPot(), static_cast<Pxd_ns::IPotID*>(&Pot));
        // Another editor letting go of another field leaves the target; the field's own editor clears it.
        QWidget Other;
        Window->ReleaseLinkTarget(&Other, &Other);
        EXPECT_EQ(Picker->GetFrame()->GetTargetLink(), &Field);
        Window->ReleaseLinkTarget(&Host, static_cast<QWidget*>(&Field));
        EXPECT_EQ(Picker->GetFrame()->GetTargetLink(), nullptr);
        EXPECT_EQ(Picker->GetFrame()->GetTargetPot(), nullptr);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

// The window as the program makes it, shown and disabled: the begin of a project change leaves it so, the end enables
// it while the project manager's project is ready; hidden, it stays as it is. A window without the program as its
// owner has no manager, so its project never counts as ready.
TEST_F(PotSourceProgram, APotWindowEnablesItselfWhenAChangedProjectIsReady) {
    apptest::TWatchdog Watchdog;
    Plexor_ns::TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](Plexor_ns::TPX5App& App) {
        InstallPotSourceWindow();
        Form.CreateToolWindows();
        IPXToolWindow* Window = Form.ToolWindow(PotSourcesWindowName);
        std::unique_ptr<IPXToolWindow> Ownerless = WindowRegistry().Create(PotSourcesWindowName, nullptr);
        auto* Picker =
            Window != nullptr ? dynamic_cast<Vaqobjecteditor_ns::TVAQPotSourceFrm*>(Window->Window()) : nullptr;
        auto* Alone =
            Ownerless != nullptr ? dynamic_cast<Vaqobjecteditor_ns::TVAQPotSourceFrm*>(Ownerless->Window()) : nullptr;
        auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(App.GetProjManager());
        if (Picker == nullptr || Alone == nullptr || Manager == nullptr) {
            ADD_FAILURE() << "no pot window or no project manager";
            return 1;
        }
        EXPECT_TRUE(Manager->IsProjectReady());
        const auto Enabled = [](Vaqobjecteditor_ns::TVAQPotSourceFrm* W) { return W->GetFrame()->isEnabled(); };
        const auto Change = [&App](WPARAM Code) {
            ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL, Code, 0);
        };
        for (const bool Shown : {true, false}) {
            SCOPED_TRACE(Shown);
            Picker->setVisible(Shown);
            Alone->setVisible(Shown);
            Picker->GetFrame()->SetEnabled(false);
            Alone->GetFrame()->SetEnabled(false);
            Change(1);
            EXPECT_FALSE(Enabled(Picker));
            Change(3);
            EXPECT_EQ(Enabled(Picker), Shown);
            EXPECT_FALSE(Enabled(Alone));
        }
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace potsourcewindowtests
