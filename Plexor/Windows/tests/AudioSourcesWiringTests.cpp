// The "Audio Sources" window as the main window drives it through the application's messages: registered by the
// editor frames' registration, made at the start, pointed at an audio link field and shown by the field's request,
// let go of when the field's editor goes, and emptied before a project change.
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXTreeFrame.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Plexor/Windows/tests/EditorFramesWindowsFixture.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Ids/AudioID.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace audiosourceswiringtests {

using namespace Plexor_ns;

struct AudioSourcesWiring : mainwindowtest::TEditorFramesWindowsFixture {};

TEST_F(AudioSourcesWiring, TheFieldsRequestPointsTheWindowAtItAndItsReleaseLetsGo) {
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        Form.FinishStart();
        Form.CreateToolWindows();
        IPXToolWindow* Tool = Form.ToolWindow(AudioSourcesWindowName);
        if (Tool == nullptr) {
            ADD_FAILURE() << "no Audio Sources window";
            return 1;
        }
        auto* Window = static_cast<Editorframes_ns::TVAQAudioSources*>(Tool->Window());
        Editorframes_ns::TVAQAudioFrm* Frame = Window->GetFrame();
        EXPECT_EQ(Window->windowTitle(), QStringLiteral("Audio Sources"));
        EXPECT_TRUE(Form.Action(u"ShowAudioSources")->Enabled);

        QWidget Fields;
        Vaqobjecteditor_ns::TVAQAudioLink Field(&Fields);
        Pxd_ns::TAudioID Edited(0u, 0u);
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_LINK_AUDIO_PICKER,
                      reinterpret_cast<WPARAM>(static_cast<QWidget*>(&Field)),
                      reinterpret_cast<LPARAM>(static_cast<Pxd_ns::IAudioID*>(&Edited)));
        EXPECT_TRUE(Window->isVisible());
        EXPECT_EQ(Frame->GetLink().Field, &Field);
        EXPECT_EQ(Frame->GetDestination(), &Edited);
        EXPECT_EQ(Field.GetPicker(), Frame);

        // Another editor's release leaves the target; the field's editor's release resets it.
        int OtherEditor = 0;
        Vaqapp::TPX5UnlinkRecord Other{&OtherEditor, &OtherEditor};
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Other), 1);
        EXPECT_EQ(Frame->GetLink().Field, &Field);
        Vaqapp::TPX5UnlinkRecord Own{&OtherEditor, static_cast<QWidget*>(&Field)};
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Own), 1);
        EXPECT_EQ(Frame->GetLink().Field, nullptr);
        EXPECT_NE(Frame->GetDestination(), &Edited);

        // Before a project change the picker lets go of everything it showed of the project.
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_LINK_AUDIO_PICKER,
                      reinterpret_cast<WPARAM>(static_cast<QWidget*>(&Field)),
                      reinterpret_cast<LPARAM>(static_cast<Pxd_ns::IAudioID*>(&Edited)));
        TPXFrameHost Host(Form);
        Host.DeinitNoneControllerGUIControls();
        EXPECT_EQ(Frame->GetLink().Field, nullptr);
        EXPECT_NE(Frame->GetDestination(), &Edited);
        EXPECT_FALSE(Frame->GetDevices().IsFetched());
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace audiosourceswiringtests
