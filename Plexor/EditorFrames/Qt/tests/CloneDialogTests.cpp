// The "Add cloned devices" dialog on a started application: its layout and editors over the temporary clone
// configuration, the results of Continue, Cancel and Escape, what reaches the add action's parameters, and edits that
// never reach the project's undo history (so an undo after the dialog went touches nothing of it).
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Plexor/EditorFrames/Qt/CloneStartFrm.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace clonedialogtests {

namespace {

using namespace Editorframes_ns;
using Plexor_ns::TPX5App;

// Runs the step on the application started with the standard editors.
int WithStart(const std::function<int(TPX5App&)>& Step) {
    Plexor_ns::TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    Hooks.RegisterStandardEditorKinds = [] { Vaqobjecteditor_ns::RegisterStandardEditors(); };
    return Plexor_ns::WithApplication(UnicodeString(), Step, false, Hooks);
}

size_t UndoSteps(Pxd_ns::IPXProject& Project) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    Project.GetProjectUndoManager()->ListHistory(Lines, 0);
    return Lines.size();
}

QStringList Labels(QWidget& Under) {
    QStringList Texts;
    for (const QLabel* Label : Under.findChildren<QLabel*>())
        if (!Label->text().isEmpty())
            Texts << Label->text();
    return Texts;
}

// Runs the dialog modally and has the step end it from inside its loop.
int RunModal(TCloneStartFrm& Dialog, const std::function<void()>& End) {
    QTimer::singleShot(0, &Dialog, End);
    return Dialog.exec();
}

// The project's device limit is the program's definitions' own.
struct CloneDialog : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

} // namespace

TEST_F(CloneDialog, ShowsTheDraftAndTheCountAndEndsWithContinueOrCancel) {
    const int Code = WithStart([](TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        auto* Console = dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7));
        EXPECT_NE(Console, nullptr);
        TCloneStartFrm Dialog(nullptr);
        EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Add cloned devices"));
        EXPECT_EQ(Dialog.size(), QSize(385, 393));
        EXPECT_EQ(Dialog.btnContinue->text(), QStringLiteral("Continue"));
        EXPECT_TRUE(Dialog.btnContinue->isDefault());
        EXPECT_EQ(Dialog.btnCancel->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(Dialog.GetController()->GetEditMode(), EC_ns::cmEdit);
        EXPECT_EQ(Dialog.GetController()->GetUndoManager(), nullptr);
        Dialog.SetDraft(Console);

        // Continue untouched: one device of the preset draft.
        EXPECT_EQ(RunModal(Dialog,
                           [&] {
                               const QStringList Shown = Labels(*Dialog.Panel4);
                               EXPECT_TRUE(Shown.contains(QStringLiteral("Draft"))) << Shown.join(u'|').toStdString();
                               EXPECT_TRUE(Shown.contains(QStringLiteral("Number of devices")))
                                   << Shown.join(u'|').toStdString();
                               qttest::SaveScreenshot(Dialog, QStringLiteral("clone-dialog"));
                               QTest::mouseClick(Dialog.btnContinue, Qt::LeftButton);
                           }),
                  1);
        EXPECT_EQ(Dialog.NumberOfDevices(), 1);
        EXPECT_EQ(Dialog.Draft(), Console);
        EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, nullptr);
        Dialog.FillCloneParameters(Parameters);
        EXPECT_EQ(Parameters.GetParameter<int32_t>(u"NumberOfDevices"), 1);
        EXPECT_EQ(Parameters.GetParameter<Bo_ns::IVAQClass*>(u"Draft"), dynamic_cast<Bo_ns::IVAQClass*>(Console));
        // Cancel and Escape: 2.
        EXPECT_EQ(RunModal(Dialog, [&] { QTest::mouseClick(Dialog.btnCancel, Qt::LeftButton); }), 2);
        EXPECT_EQ(RunModal(Dialog, [&] { QTest::keyClick(&Dialog, Qt::Key_Escape); }), 2);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

TEST_F(CloneDialog, EditsStayOutOfTheProjectsHistoryAndTheRangeDecidesTheCount) {
    const int Code = WithStart([](TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        auto* Console = dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7));
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        EXPECT_NE(Project, nullptr);
        if (Project == nullptr)
            return 1;
        const size_t Before = UndoSteps(*Project);
        {
            TCloneStartFrm Dialog(nullptr);
            Dialog.SetDraft(Console);
            Dialog.show();
            const uint32_t Maximum = Dialog.GetCloneConfig()->GetMaxNumberOfDevices();
            EXPECT_GT(Maximum, 3u);
            // Through the editors' controller, as a user's edit goes: refused values leave the count as it was.
            struct TCase {
                int32_t Typed;
                int32_t Kept;
            } Cases[] = {
                {3, 3}, {0, 3}, {-1, 3}, {100'000, 3}, {static_cast<int32_t>(Maximum), static_cast<int32_t>(Maximum)}};
            for (const TCase& Case : Cases) {
                EC_ns::TVAQEditControllerBase::SetProperty<int>(Dialog.GetController(), Case.Typed, u"NumberOfDevices");
                EXPECT_EQ(Dialog.NumberOfDevices(), Case.Kept) << Case.Typed;
            }
            EXPECT_EQ(UndoSteps(*Project), Before);
        }
        // The dialog and its configuration are gone: an undo reaches only the project's own steps.
        Project->GetProjectUndoManager()->Undo();
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

TEST_F(CloneDialog, ADraftDeviceThatWentIsNoLongerNamed) {
    const int Code = WithStart([](TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        auto* Console = dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7));
        TCloneStartFrm Dialog(nullptr);
        Dialog.SetDraft(Console);
        EXPECT_EQ(Dialog.Draft(), Console);
        auto* List = dynamic_cast<Bo_ns::IBOBaseVector*>(Console->GetParent());
        EXPECT_NE(List, nullptr);
        if (List == nullptr)
            return 1;
        List->Delete(Console);
        EXPECT_EQ(Dialog.Draft(), nullptr);
        EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, nullptr);
        Dialog.FillCloneParameters(Parameters);
        EXPECT_EQ(Parameters.GetParameter<Bo_ns::IVAQClass*>(u"Draft"), nullptr);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace clonedialogtests
