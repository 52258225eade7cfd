// The "Add cloned devices" dialog as the project tree drives it: registered by the editor frames' registration, made
// for the tree's action 108 with the selected console as draft; Continue untouched adds one clone of it in one undo
// step, Cancel adds none, and the undo after the dialog went takes the clone back and reaches nothing of the dialog.
#include "Plexor/EditorFrames/Qt/CloneStartFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXTreeFrame.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/PX/CtrlPXProjectTree.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace clonedialogwiringtests {

using namespace Plexor_ns;

namespace {

// Ends the next modal dialog that shows with its button of the name.
void AnswerWith(const char* Button) {
    QTimer::singleShot(0, [Button] {
        if (auto* Dialog = dynamic_cast<Editorframes_ns::TCloneStartFrm*>(QApplication::activeModalWidget()))
            if (auto* Pressed = Dialog->findChild<QPushButton*>(QString::fromLatin1(Button)))
                Pressed->click();
    });
}

struct CloneDialogWiring : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    // The project's device limit is the program's definitions' own.
    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Editorframes_ns::RegisterEditorFramesWindows(
            [](const UnicodeString& Name, TPXToolWindowFactory Factory) { WindowRegistry().Register(Name, Factory); });
    }
    void TearDown() override {
        for (const char16_t* Name : {AudioSourcesWindowName, KeyFunctionsWindowName, CloneDialogName,
                                     LogicSourcesWindowName, FittingWindowName})
            WindowRegistry().Unregister(Name);
        apptest::TAppFixture::TearDown();
    }
};

} // namespace

TEST_F(CloneDialogWiring, ContinueAddsOneCloneOfTheSelectedConsoleInOneUndoStepAndCancelNone) {
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        TTreeFrm* Frame = InstallTreeFrame(Form);
        Pxd_ns::TCtrlPXProjectTree& Controller = Frame->Controller();
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        auto* Console = dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7));
        if (Console == nullptr) {
            ADD_FAILURE() << "no console";
            return 1;
        }
        Controller.UpdateObjectsList();
        Frame->NavigateTo(Console);
        const auto Devices = [&] { return Controller.GetDevices().size(); };
        EXPECT_TRUE(Controller.IsActionEnabled(Pxd_ns::ecaAddCloneDevice));
        Bo_ns::IUndoManager* Undo = Controller.GetUndoManager();
        if (Undo == nullptr) {
            ADD_FAILURE() << "no undo manager";
            return 1;
        }
        const auto Steps = [&] {
            std::vector<Bo_ns::TUndoHistoryLine> Lines;
            Undo->ListHistory(Lines, 0);
            return Lines.size();
        };

        AnswerWith("btnCancel");
        Controller.ExecuteAction(Pxd_ns::ecaAddCloneDevice, Controller.GetDragObject(Pxd_ns::ecaAddCloneDevice));
        EXPECT_EQ(Devices(), 1u);
        const size_t Before = Steps();

        Frame->NavigateTo(Console);
        AnswerWith("btnContinue");
        EXPECT_TRUE(
            Controller.ExecuteAction(Pxd_ns::ecaAddCloneDevice, Controller.GetDragObject(Pxd_ns::ecaAddCloneDevice)));
        EXPECT_EQ(Devices(), 2u);
        EXPECT_EQ(Steps(), Before + 1);
        // The dialog went with the action: the undo that follows reaches nothing of it (under the sanitizers), and
        // it takes the clone back out, leaving the console alone.
        EXPECT_TRUE(Undo->Undo()) << Undo->GetLastError().ToUtf8();
        Controller.UpdateObjectsList();
        EXPECT_EQ(Devices(), 1u);
        if (!Controller.GetDevices().empty()) {
            EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(Controller.GetDevices().front()), Console);
        }
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace clonedialogwiringtests
