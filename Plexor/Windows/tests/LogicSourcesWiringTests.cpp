// The "Logic Sources" window as the main window drives it through the application's messages: registered by the
// editor frames' registration, made at the start, pointed at a logic link field and shown by the field's request,
// let go of when the field's editor goes (kind 2), and emptied before a project change.
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Plexor/Windows/tests/EditorFramesWindowsFixture.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace logicsourceswiringtests {

using namespace Plexor_ns;

struct LogicSourcesWiring : mainwindowtest::TEditorFramesWindowsFixture {};

TEST_F(LogicSourcesWiring, TheFieldsRequestPointsTheWindowAtItAndItsReleaseLetsGo) {
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        Form.FinishStart();
        Form.CreateToolWindows();
        IPXToolWindow* Tool = Form.ToolWindow(LogicSourcesWindowName);
        if (Tool == nullptr) {
            ADD_FAILURE() << "no Logic Sources window";
            return 1;
        }
        auto* Window = static_cast<Editorframes_ns::TVAQLogicSources*>(Tool->Window());
        Editorframes_ns::TVAQLogicFrame* Frame = Window->GetFrame();
        EXPECT_EQ(Window->windowTitle(), QStringLiteral("Logic Sources"));
        EXPECT_EQ(EC_ns::GetLogicPickerFrame(), Frame);

        QWidget Fields;
        Vaqobjecteditor_ns::TVAQLogicLink Field(&Fields);
        Pxd_ns::TLogicID Edited(0u, 4u);
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_LINK_LOGIC_PICKER,
                      reinterpret_cast<WPARAM>(static_cast<QWidget*>(&Field)), reinterpret_cast<LPARAM>(&Edited));
        EXPECT_TRUE(Window->isVisible());
        EXPECT_EQ(Frame->GetLink().Field, &Field);
        EXPECT_EQ(Frame->GetTarget().Destination, &Edited);
        EXPECT_EQ(Field.GetLogicFrame(), Frame);

        // Another editor's release leaves the target; the field's editor's release resets it.
        int OtherEditor = 0;
        Vaqapp::TPX5UnlinkRecord Other{&OtherEditor, &OtherEditor};
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Other), 2);
        EXPECT_EQ(Frame->GetLink().Field, &Field);
        Vaqapp::TPX5UnlinkRecord Own{&OtherEditor, static_cast<QWidget*>(&Field)};
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Own), 2);
        EXPECT_EQ(Frame->GetLink().Field, nullptr);
        EXPECT_NE(Frame->GetTarget().Destination, &Edited);

        // Before a project change the picker lets go of everything it showed of the project.
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_LINK_LOGIC_PICKER,
                      reinterpret_cast<WPARAM>(static_cast<QWidget*>(&Field)), reinterpret_cast<LPARAM>(&Edited));
        TPXFrameHost Host(Form);
        Host.DeinitNoneControllerGUIControls();
        EXPECT_EQ(Frame->GetLink().Field, nullptr);
        EXPECT_NE(Frame->GetTarget().Destination, &Edited);
        EXPECT_EQ(Frame->GetTarget().Flags, 0u);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace logicsourceswiringtests
