// The single audio and logic link editors: the picker messages, the options that show the phase box, the phase action,
// the write of a dropped source and a refused write.
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditAudioLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLogicLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace audiolinkeditortests {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

namespace {

class TAudioChannel : public TChannel {
public:
    explicit TAudioChannel(IBlockObject* Parent) : TChannel(Parent), Source(0x03000001u, 0u), Logic(0x01000012u, 0u) {
        TVAQPropertyInfoTypesEx props[] = {PropObject(u"Source", &Source), PropObject(u"Logic", &Logic)};
        AddProperties(props);
    }
    Pxd_ns::TAudioID Source;
    Pxd_ns::TLogicID Logic;
};

class TAudioChannelVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TAudioChannel(this); }
};

class TAudioRoot : public TBlockObject {
public:
    TAudioRoot() : TBlockObject(nullptr, 0x1235) {
        Vector = new TAudioChannelVector(this, 2);
        static_cast<TChannel*>(Vector->Add(InvalidIndex))->SetID(1, 0);
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TAudioRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* child = Vector;
        Filter->DoIONamedBO(u"Channels", child, 0);
        return Filter->GetResult();
    }
    TAudioChannel* First() { return static_cast<TAudioChannel*>(Vector->GetByIndex(0)); }
    TAudioChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

struct TAction {
    int32_t ID;
    UnicodeString Property;
    bool Phase;
};

class AudioLinkEditorTest : public ControllerTest {
protected:
    void SetUp() override {
        StringClassBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2);
        ControllerTest::SetUp();
        Root = std::make_unique<TAudioRoot>();
        Controller = std::make_unique<TTestController>();
        Controller->Handler = [this](int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled) {
            TAction action{ActionID, {}, false};
            if (Parameters && ActionID == 107) {
                action.Property = Parameters->GetParameter<UnicodeString>(u"AudioIDProp");
                action.Phase = Parameters->GetParameter<bool>(u"Phase");
            }
            if (Parameters && ActionID == ecaSetProperty)
                action.Property = Parameters->GetParameter<UnicodeString>(u"PropertyName");
            Actions.push_back(action);
            Handled = false;
            return false;
        };
        Controller->Initialize();
        Controller->SetUndoManager(Root->Undo.get());
        Controller->SetEditMode(cmEdit);
        Controller->SetContext(Root->Vector);
        Controller->SetSelectionIndices({0}, {}, false);
        Host = std::make_unique<QWidget>();
        Host->resize(600, 200);
        Frame.SetHostControl(Host.get());
        Host->show();
    }
    void TearDown() override {
        Editor.reset();
        Host.reset();
        Controller.reset();
        Root.reset();
        ControllerTest::TearDown();
        // The painter tests of this program register the string class themselves.
        if (!StringClassBefore)
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
    }
    TVAQEdit_AudioLink* Make(const std::vector<UnicodeString>& Assigned) {
        Editor = std::make_unique<TVAQEdit_AudioLink>(&Frame, Host.get(), Controller.get(), u"Source");
        Editor->DeclareOptions();
        Editor->ReadOptions(Assigned);
        Editor->SetActive(true);
        Editor->Update();
        return Editor.get();
    }
    std::unique_ptr<TAudioRoot> Root;
    std::unique_ptr<TTestController> Controller;
    std::unique_ptr<QWidget> Host;
    TVAQEditorGUIFrame Frame;
    std::unique_ptr<TVAQEdit_AudioLink> Editor;
    std::vector<TAction> Actions;
    bool StringClassBefore = false;
};

} // namespace

TEST_F(AudioLinkEditorTest, SelectAndFollowSendTheFieldAndTheEditedID) {
    TVAQEdit_AudioLink* editor = Make({});
    App->Messages.clear();
    editor->GetSelectButton()->click();
    editor->EditorHook();
    ASSERT_EQ(App->Messages.size(), 2u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_LINK_AUDIO_PICKER);
    EXPECT_EQ(App->Messages[1].Msg, Vaqapp::VAQ_WM_RESET_AUDIO_PICKER);
    for (const auto& message : App->Messages) {
        EXPECT_EQ(message.WParam, reinterpret_cast<WPARAM>(editor->GetLink()));
        EXPECT_EQ(message.LParam, reinterpret_cast<LPARAM>(static_cast<Pxd_ns::IAudioID*>(&Root->First()->Source)));
    }
    // Going away releases the field from the audio picker.
    App->Messages.clear();
    Editor.reset();
    ASSERT_EQ(App->Messages.size(), 1u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_UNLINK_PICKER);
    EXPECT_EQ(App->Messages[0].LParam, 1);
}

TEST_F(AudioLinkEditorTest, PhaseBoxFollowsTheOptionsAndRunsOnlyOnAUserClick) {
    TVAQEdit_AudioLink* plain = Make({});
    EXPECT_FALSE(plain->GetPhaseCheckBox()->isVisibleTo(plain->GetPanel()));
    EXPECT_FALSE(plain->GetShowStereo());
    EXPECT_EQ(plain->GetPhaseCheckBox()->text(), QString::fromStdU16String(u"Phase (\u03C6)"));

    TVAQEdit_AudioLink* editor = Make({u"EnablePhase"});
    QCheckBox* box = editor->GetPhaseCheckBox();
    EXPECT_TRUE(box->isVisibleTo(editor->GetPanel()));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    Actions.clear();
    box->click();
    ASSERT_EQ(Actions.size(), 1u);
    EXPECT_EQ(Actions[0].ID, 107);
    EXPECT_EQ(Actions[0].Property, u"Source");
    EXPECT_TRUE(Actions[0].Phase);

    // An empty source: the box shows, unchecked and disabled.
    Root->First()->Source.ClearValue();
    editor->Update();
    EXPECT_TRUE(box->isVisibleTo(editor->GetPanel()));
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
}

TEST_F(AudioLinkEditorTest, ADroppedSourceIsWrittenThroughTheController) {
    TVAQEdit_AudioLink* editor = Make({});
    Pxd_ns::TAudioID dropped(0x03000002u, 0u);
    EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
    drag.AddDragSrcObj(&dropped);
    Actions.clear();
    editor->GetLink()->DragDrop({Basecontrol::dkEditCtrlDragObject, &drag});
    ASSERT_EQ(Actions.size(), 1u);
    EXPECT_EQ(Actions[0].ID, ecaSetProperty);
    EXPECT_EQ(Actions[0].Property, u"Source");
    // The property holds the dropped id, and the field shows what the property holds.
    EXPECT_EQ(Root->First()->Source.GetValue(), 0x03000002u);
    const QString shown = editor->GetLink()->text();
    editor->Update();
    EXPECT_EQ(editor->GetLink()->text(), shown);
}

// A write that the controller refuses changes nothing, and the field does not claim it: the audio field shows the
// property's id again. The logic field's write is taken too once the controller writes.
TEST_F(AudioLinkEditorTest, ARefusedWriteLeavesThePropertyAndTheFieldShowsIt) {
    Root->First()->Source.ClearValue();
    TVAQEdit_AudioLink* audio = Make({});
    TVAQEdit_LogicLink logic(&Frame, Host.get(), Controller.get(), u"Logic");
    logic.SetActive(true);
    logic.Update();
    ASSERT_EQ(audio->GetLink()->text(), QString::fromStdU16String(LinkNotAssignedText));
    Pxd_ns::TAudioID droppedAudio(0x03000002u, 0u);
    Pxd_ns::TLogicID droppedLogic(0x01000013u, 0u);
    Controller->SetOptionFlag(1);
    audio->GetLink()->SetSource(&droppedAudio, true);
    logic.GetLink()->AssignLogicID(&droppedLogic, true);
    EXPECT_EQ(Root->First()->Source.GetValue(), 0u);
    EXPECT_EQ(Root->First()->Logic.GetValue(), 0x01000012u);
    EXPECT_EQ(audio->GetLink()->text(), QString::fromStdU16String(LinkNotAssignedText));

    Controller->SetOptionFlag(0);
    audio->GetLink()->SetSource(&droppedAudio, true);
    logic.GetLink()->AssignLogicID(&droppedLogic, true);
    EXPECT_EQ(Root->First()->Source.GetValue(), 0x03000002u);
    EXPECT_EQ(Root->First()->Logic.GetValue(), 0x01000013u);
}

TEST_F(AudioLinkEditorTest, LogicEditorSendsItsOwnMessagesAndReleasesAsLogic) {
    auto editor = std::make_unique<TVAQEdit_LogicLink>(&Frame, Host.get(), Controller.get(), u"Logic");
    editor->SetActive(true);
    editor->Update();
    App->Messages.clear();
    editor->GetSelectButton()->click();
    editor->EditorHook();
    ASSERT_EQ(App->Messages.size(), 2u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_LINK_LOGIC_PICKER);
    EXPECT_EQ(App->Messages[1].Msg, Vaqapp::VAQ_WM_RESET_LOGIC_PICKER);
    for (const auto& message : App->Messages) {
        EXPECT_EQ(message.WParam, reinterpret_cast<WPARAM>(editor->GetLink()));
        EXPECT_EQ(message.LParam, reinterpret_cast<LPARAM>(&Root->First()->Logic));
    }
    // The field shows its own copy of the edited id.
    EXPECT_NE(editor->GetLink()->GetLogicID(), &Root->First()->Logic);
    EXPECT_EQ(editor->GetLink()->GetLogicID()->GetValue(), 0x01000012u);
    App->Messages.clear();
    editor.reset();
    ASSERT_EQ(App->Messages.size(), 1u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_UNLINK_PICKER);
    EXPECT_EQ(App->Messages[0].LParam, 2);

    const TVAQClassDocInfo* doc = EditLogicLinkDocInfo();
    EXPECT_EQ(doc->Name, u"LogicLink");
    EXPECT_EQ(doc->Description, u"Control um die mit \"data\" angegebenen LogicID zu editieren. Mit dem Button "
                                u"\"Select..\" werden alle zuweisbaren LogicIDs im LogicTree eingeblendet.");
    ASSERT_EQ(doc->ChildCount, 6u);
    EXPECT_EQ(doc->Children[0].Children[0].Description, u"Property vom typ [PX5_LOGICID] (@ref SpecialTypes)");
}

} // namespace audiolinkeditortests
