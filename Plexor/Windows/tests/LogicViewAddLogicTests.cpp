// The "Logic View"'s "Add Logic.." as the main window drives it: the button points the "Logic Sources" window at the
// selected monitor set and shows it; a source assigned there is added to the set as one undo step, and the same
// source again is refused. A monitor set takes sources of every device that sends logic to others.
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/EditorFrames/Qt/LogicFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXTreeFrame.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Plexor/Windows/tests/EditorFramesWindowsFixture.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitor.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace logicviewaddlogictests {

using namespace Plexor_ns;

struct LogicViewAddLogic : mainwindowtest::TEditorFramesWindowsFixture {};

std::vector<Bo_ns::TUndoHistoryLine> History(Pxd_ns::IPXProject& Project) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    Project.GetProjectUndoManager()->ListHistory(Lines, 0);
    return Lines;
}

// What the loop does between a user's moves: the pending events, then the idle pass that updates the buttons.
void Idle() {
    QCoreApplication::processEvents();
    Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
}

// The first leaf the picker's tree shows that names a source.
Vaqtree_ns::TVTNode* FirstLeaf(Editorframes_ns::TVAQLogicFrame& Frame) {
    Vaqtree_ns::TVTNodeStore& Store = Frame.GetTree()->Nodes();
    for (Vaqtree_ns::TVTNode* Node = Store.GetFirst(); Node != nullptr; Node = Store.GetNext(Node)) {
        const Editorframes_ns::TLSNode* Data = Frame.NodeOf(Node);
        if (Data != nullptr && Data->IsLeaf() && Data->LogicValue != 0 && Store.IsVisible(Node))
            return Node;
    }
    return nullptr;
}

TEST_F(LogicViewAddLogic, AddLogicPointsTheLogicSourcesWindowAtTheSetAndAnAssignedSourceJoinsIt) {
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        Form.FinishStart();
        Form.CreateToolWindows();
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        IPXToolWindow* Sources = Form.ToolWindow(LogicSourcesWindowName);
        auto* Console = Manager != nullptr ? dynamic_cast<Pxd_ns::TPXObject*>(Manager->NewDevice(7)) : nullptr;
        if (Project == nullptr || Sources == nullptr || Console == nullptr) {
            ADD_FAILURE() << "no project with a console, or no Logic Sources window";
            return 1;
        }
        Console->SetPropValue<uint8_t>(u"SendLogicControl", 1);
        auto* Picker = static_cast<Editorframes_ns::TVAQLogicSources*>(Sources->Window());
        Editorframes_ns::TVAQLogicFrame* Frame = Picker->GetFrame();

        Form.Action(u"LogicWatches")->Execute();
        IPXToolWindow* Watches = Form.ToolWindow(LogicFormName);
        if (Watches == nullptr) {
            ADD_FAILURE() << "View > Watches made no Logic View";
            return 1;
        }
        auto* View = static_cast<Editorframes_ns::TLogicFrm*>(Watches->Window());
        EXPECT_TRUE(View->isVisible());
        Idle();
        // Without a set the button has nothing to add to.
        EXPECT_FALSE(View->Button3->isEnabled());
        QTest::mouseClick(View->ToolButton2, Qt::LeftButton);
        Idle();
        EXPECT_EQ(View->SetBox->count(), 1);
        EXPECT_TRUE(View->Button3->isEnabled());
        EXPECT_FALSE(Picker->isVisible());

        QTest::mouseClick(View->Button3, Qt::LeftButton);
        EXPECT_TRUE(Picker->isVisible());
        Pxd_ns::TEditControllerLogicMonitorSet* Set = View->SetController();
        EXPECT_EQ(Frame->GetDropController(), Set);
        // The set takes sources of every device.
        EXPECT_NE(Frame->GetTarget().Flags & Editorframes_ns::LogicFrmAllDevices, 0u);
        Frame->GetBuilder().Start(true);
        Vaqtree_ns::TVTNode* Leaf = FirstLeaf(*Frame);
        if (Leaf == nullptr) {
            ADD_FAILURE() << "the Logic Sources window lists no source";
            return 1;
        }
        const uint32_t Value = Frame->NodeOf(Leaf)->LogicValue;
        Frame->GetTree()->SelectNode(Leaf);
        EXPECT_TRUE(Frame->GetAssignButton()->isEnabled());
        const size_t Steps = History(*Project).size();
        QTest::mouseClick(Frame->GetAssignButton(), Qt::LeftButton);
        Idle();
        EXPECT_EQ(Set->GetObjectCount(), 1);
        auto* Added = dynamic_cast<Pxd_ns::TLogicID*>(Set->GetObjectAt(0));
        EXPECT_TRUE(Added != nullptr && Added->GetValue() == Value);
        const std::vector<Bo_ns::TUndoHistoryLine> Lines = History(*Project);
        EXPECT_EQ(Lines.size(), Steps + 1);

        // A source the set watches already is not added twice.
        Frame->GetTree()->SelectNode(Leaf);
        QTest::mouseClick(Frame->GetAssignButton(), Qt::LeftButton);
        Idle();
        EXPECT_EQ(Set->GetObjectCount(), 1);
        EXPECT_EQ(History(*Project).size(), Steps + 1);

        // The set the picker was pointed at is deleted; a new set's Add Logic points the picker at it again (the picker
        // read its destination, freed when the set was relisted, and crashed), and a source assigned joins it.
        View->MonitorController()->SelectIndex(0);
        EXPECT_TRUE(View->MonitorController()->ExecuteAction(EC_ns::ecaDelete, nullptr));
        Idle();
        QTest::mouseClick(View->ToolButton2, Qt::LeftButton);
        Idle();
        EXPECT_EQ(View->SetBox->count(), 1);
        EXPECT_EQ(Set->GetObjectCount(), 0);
        QTest::mouseClick(View->Button3, Qt::LeftButton);
        EXPECT_EQ(Frame->GetDropController(), Set);
        Frame->GetBuilder().Start(true);
        if ((Leaf = FirstLeaf(*Frame)) == nullptr) {
            ADD_FAILURE() << "the Logic Sources window lists no source for the new set";
            return 1;
        }
        Frame->GetTree()->SelectNode(Leaf);
        QTest::mouseClick(Frame->GetAssignButton(), Qt::LeftButton);
        Idle();
        EXPECT_EQ(Set->GetObjectCount(), 1);
        Frame->GetBuilder().Cancel();
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace logicviewaddlogictests
