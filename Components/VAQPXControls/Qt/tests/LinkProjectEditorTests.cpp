// The pot link editor and the multi link editors on project objects: the display-only warning and its options, the
// rows a property list gives, rebuilding only on a new object or "LastChange", the kept selection, drops on rows, the
// picker messages and the documentation records.
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditAudioLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLinkMulti.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditPotLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace linkprojecteditortests {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

namespace {

// A pot of the project's space whose kind a test chooses.
class TPotProvider : public Pxd_ns::IPotProviderID {
public:
    bool GetPotKind(int32_t& Value) override {
        Value = Kind;
        return true;
    }
    UnicodeString GetText(bool, bool) override { return u"Pot 5"; }
    int32_t Kind = 1;
};

class TPotSpace : public Pxd_ns::IAllocProvider {
public:
    Pxd_ns::IPotProviderID* GetPPIDByAddr(uint16_t Address) override { return Address == 5 ? &Pot : nullptr; }
    TPotProvider Pot;
};

// A project object with audio, logic and pot ids; "Full" objects have the third logic id and the audio id "C".
class TLinkRow : public Pxd_ns::TPXObject {
public:
    TLinkRow(Bo_ns::IBlockObject* Parent, bool Full)
        : TPXObject(Parent, 0, false, 0),
          A(0x03000001u, 0u),
          C(0x03000002u, 0u),
          L1(0x01000011u, 0u),
          L2(0x01000012u, 0u),
          L3(0x01000013u, 0u),
          Pot(this, static_cast<Bo_ns::TValueRegister*>(nullptr)) {
        Pot.TakeValue(5);
        TVAQPropertyInfoTypesEx props[] = {PropObject(u"A", &A),     PropObject(u"L1", &L1), PropObject(u"L2", &L2),
                                           PropObject(u"Pot", &Pot), PropObject(u"C", &C),   PropObject(u"L3", &L3)};
        AddProperties(props, Full ? 6 : 4, FixedPropGroup);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    Pxd_ns::TAudioID A, C;
    Pxd_ns::TLogicID L1, L2, L3;
    Pxd_ns::TPotID Pot;
};

class TLinkRows : public TBOVector<TLinkRow, 0, 0> {
public:
    TLinkRows(IBlockObject* Parent, uint32_t ID) : TBOVector<TLinkRow, 0, 0>(Parent, ID, u"Row") {}
    IBlockObject* CreateElement() override { return new TLinkRow(this, NextFull); }
    bool NextFull = true;
};

class TLinkProject : public Pxd_ns::TPXObject, public Pxd_ns::IPXProject {
public:
    TLinkProject() : TPXObject(nullptr, 2, false, 0) {
        TVAQPropertyInfoTypesEx props[] = {PropMember(u"LastChange", LastChange, ttypUInt32)};
        AddProperties(props);
        Rows = new TLinkRows(this, 3);
        Rows->Add(InvalidIndex);
        Rows->NextFull = false;
        Rows->Add(InvalidIndex);
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TLinkProject() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    Pxd_ns::IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    Pxd_ns::IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t) override { return nullptr; }
    Pxd_ns::IAllocProvider* GetAllocProvider() override { return &Space; }
    TLinkRow* Row(uint32_t Index) { return static_cast<TLinkRow*>(Rows->GetByIndex(Index)); }

    uint32_t LastChange = 1;
    TLinkRows* Rows = nullptr;
    TPotSpace Space;
    std::unique_ptr<TUndoManager> Undo;
};

class LinkProjectEditorTest : public ControllerTest {
protected:
    void SetUp() override {
        StringClassBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2);
        ControllerTest::SetUp();
        Project = std::make_unique<TLinkProject>();
        Controller = std::make_unique<TTestController>();
        Controller->Handler = [this](int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled) {
            if (Parameters && ActionID == ecaSetProperty)
                Written.push_back(Parameters->GetParameter<UnicodeString>(u"PropertyName"));
            Handled = false;
            return false;
        };
        Controller->Initialize();
        Controller->SetUndoManager(Project->Undo.get());
        Controller->SetEditMode(cmEdit);
        Controller->SetContext(Project->Rows);
        Controller->SetSelectionIndices({0}, {}, false);
        Host = std::make_unique<QWidget>();
        Host->resize(700, 400);
        Frame.SetHostControl(Host.get());
        Host->show();
        // Kind 23 stands for a pot that can only display.
        SetPotDisplayOnlyTest([](Pxd_ns::TPotID& ID) { return ID.GetKind() == 23; });
    }
    void TearDown() override {
        SetPotDisplayOnlyTest(nullptr);
        Editor.reset();
        Host.reset();
        Controller.reset();
        Project.reset();
        ControllerTest::TearDown();
        if (!StringClassBefore)
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
    }
    template <class E>
    E* Make(const UnicodeString& Property) {
        Editor = std::make_unique<E>(&Frame, Host.get(), Controller.get(), Property);
        Editor->DeclareOptions();
        Editor->SetActive(true);
        Editor->Update();
        return static_cast<E*>(Editor.get());
    }
    // A controller drag of the objects.
    static Basecontrol::TVAQDragData DragOf(EC_ns::TVAQEditCtrlDragObject& Drag,
                                            std::initializer_list<Bo_ns::IVAQEditObject*> Objects) {
        for (Bo_ns::IVAQEditObject* object : Objects)
            Drag.AddDragSrcObj(object);
        return {Basecontrol::dkEditCtrlDragObject, &Drag};
    }
    static QPoint RowPoint(TVAQLinkMultiEditor* Editor, uint32_t Row) {
        Vaqtree_ns::TVTFilterableStringTree* tree = Editor->GetTree();
        return tree->CellRect(tree->Nodes().Child(tree->Nodes().Root(), Row), 0).center();
    }
    std::vector<UnicodeString> RowNames(TVAQLinkMultiEditor* Editor) {
        std::vector<UnicodeString> names;
        for (const auto& row : Editor->GetRows())
            names.push_back(row.PropertyName);
        return names;
    }

    std::unique_ptr<TLinkProject> Project;
    std::unique_ptr<TTestController> Controller;
    std::unique_ptr<QWidget> Host;
    TVAQEditorGUIFrame Frame;
    std::unique_ptr<TVAQEditorBase> Editor;
    std::vector<UnicodeString> Written;
    bool StringClassBefore = false;
};

} // namespace

TEST_F(LinkProjectEditorTest, PotWarningNeedsTheOptionsAndADisplayOnlyPot) {
    Project->Space.Pot.Kind = 23;
    // Without "Options" neither the warning nor the stereo form, whatever the pot.
    auto* plain = Make<TVAQEdit_PotLink>(u"Pot");
    EXPECT_FALSE(plain->GetShowReadOnly());
    EXPECT_FALSE(plain->GetShowStereo());
    EXPECT_FALSE(plain->GetDisplayOnlyText()->isVisibleTo(plain->GetPanel()));
    EXPECT_FALSE(plain->GetLink()->GetShowStereo());
    EXPECT_EQ(plain->GetLink()->GetPotID()->GetValue(), 5u);

    // "ShowReadOnly" 1: the warning shows under the field and the editor grows by it.
    Project->Space.Pot.Kind = 1;
    auto* editor = Make<TVAQEdit_PotLink>(u"Pot");
    editor->GetControlOptions()->SetPropValue<int32_t>(u"ShowReadOnly", 1);
    editor->ReadOptions({u"ShowReadOnly"});
    editor->Update();
    const int32_t plainHeight = editor->GetHeight();
    QLabel* warning = editor->GetDisplayOnlyText();
    EXPECT_FALSE(warning->isVisibleTo(editor->GetPanel()));
    Project->Space.Pot.Kind = 23;
    editor->Update();
    ASSERT_TRUE(warning->isVisibleTo(editor->GetPanel()));
    EXPECT_EQ(warning->text(), QStringLiteral("The selected potentiometer is Display-Only!"));
    EXPECT_GT(editor->GetHeight(), plainHeight);
    EXPECT_GE(editor->GetHeight(), warning->y() + warning->height());
    // A controllable pot hides it again.
    Project->Space.Pot.Kind = 1;
    editor->Update();
    EXPECT_FALSE(warning->isVisibleTo(editor->GetPanel()));
    EXPECT_EQ(editor->GetHeight(), plainHeight);

    // A value that is no pot id: the empty pot id, no device, no warning.
    Project->Space.Pot.Kind = 23;
    auto* other = Make<TVAQEdit_PotLink>(u"A");
    other->ReadOptions({u"ShowReadOnly"});
    other->Update();
    EXPECT_FALSE(other->GetLink()->GetPotID()->IsSet());
    EXPECT_FALSE(other->GetLink()->GetShowDevice());
    EXPECT_FALSE(other->GetDisplayOnlyText()->isVisibleTo(other->GetPanel()));
}

TEST_F(LinkProjectEditorTest, PotEditorSendsItsPickerMessagesAndReleasesAsPot) {
    auto* editor = Make<TVAQEdit_PotLink>(u"Pot");
    App->Messages.clear();
    editor->GetSelectButton()->click();
    editor->EditorHook();
    ASSERT_EQ(App->Messages.size(), 2u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_LINK_POT_PICKER);
    EXPECT_EQ(App->Messages[1].Msg, Vaqapp::VAQ_WM_RESET_POT_PICKER);
    for (const auto& message : App->Messages) {
        EXPECT_EQ(message.WParam, reinterpret_cast<WPARAM>(editor->GetLink()));
        EXPECT_EQ(message.LParam, reinterpret_cast<LPARAM>(static_cast<Pxd_ns::IPotID*>(&Project->Row(0)->Pot)));
    }
    // A pot assigned by the picker is written into the property.
    Pxd_ns::TPotID chosen(5u);
    editor->GetLink()->AssignPotID(&chosen, true);
    EXPECT_EQ(Written, std::vector<UnicodeString>{u"Pot"});

    App->Messages.clear();
    Editor.reset();
    ASSERT_EQ(App->Messages.size(), 1u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_UNLINK_PICKER);
    EXPECT_EQ(App->Messages[0].LParam, 3);
}

TEST_F(LinkProjectEditorTest, AudioMultiListsThePresentPropertiesAndRebuildsOnlyOnChange) {
    auto* editor = Make<TVAQEdit_AudioLinkMulti>(u"A,B,C");
    Vaqtree_ns::TVTFilterableStringTree* tree = editor->GetTree();
    ASSERT_EQ(tree->ColumnCount(), 2);
    EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Channel"));
    EXPECT_EQ(tree->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Source"));
    EXPECT_EQ(tree->header()->sectionSize(0), ScaleSize(100));
    EXPECT_EQ(tree->header()->sectionSize(1), ScaleSize(300));
    EXPECT_EQ(RowNames(editor), (std::vector<UnicodeString>{u"A", u"C"}));
    EXPECT_TRUE(editor->GetRows()[0].FirstText.ends_with(u"::A"));
    const UnicodeString sourceText = editor->GetRows()[1].SourceText;
    EXPECT_FALSE(sourceText.empty());

    // No row selected: "Select..." is off and a double click sends nothing.
    EXPECT_EQ(editor->SelectedRow(), -1);
    EXPECT_FALSE(editor->GetSelectButton()->isEnabled());
    App->Messages.clear();
    tree->OnDblClick(nullptr, 0);
    editor->Select();
    EXPECT_TRUE(App->Messages.empty());

    // Same object, same "LastChange": the rows stay as built; a new "LastChange" rebuilds them.
    Project->Row(0)->C.ClearValue();
    editor->Update();
    EXPECT_EQ(editor->GetRows()[1].SourceText, sourceText);
    ++Project->LastChange;
    editor->Update();
    EXPECT_NE(editor->GetRows()[1].SourceText, sourceText);
    // Another object rebuilds too: the second one has no "C".
    Controller->SetSelectionIndices({1}, {0}, false);
    editor->Update();
    EXPECT_EQ(RowNames(editor), std::vector<UnicodeString>{u"A"});
}

TEST_F(LinkProjectEditorTest, AudioMultiSelectsAndTakesDropsRowByRow) {
    auto* editor = Make<TVAQEdit_AudioLinkMulti>(u"A,C");
    editor->SelectRow(1);
    ASSERT_EQ(editor->SelectedRow(), 1);
    EXPECT_TRUE(editor->GetSelectButton()->isEnabled());
    EXPECT_EQ(editor->GetLink()->GetAudioID()->GetValue(), Project->Row(0)->C.GetValue());
    App->Messages.clear();
    editor->GetSelectButton()->click();
    ASSERT_EQ(App->Messages.size(), 1u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_LINK_AUDIO_PICKER);
    EXPECT_EQ(App->Messages[0].WParam, reinterpret_cast<WPARAM>(editor->GetLink()));
    EXPECT_EQ(App->Messages[0].LParam, reinterpret_cast<LPARAM>(static_cast<Pxd_ns::IAudioID*>(&Project->Row(0)->C)));

    // One audio id dropped on the second row is written into that row's property.
    Pxd_ns::TAudioID dropped(0x03000007u, 0u);
    EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
    const QPoint second = RowPoint(editor, 1);
    editor->RowDragDrop(DragOf(drag, {&dropped}), second.x(), second.y());
    EXPECT_EQ(Written, std::vector<UnicodeString>{u"C"});
    // A logic id, two audio ids or a point off the rows are refused.
    Pxd_ns::TLogicID logic(0x01000020u, 0u);
    EC_ns::TVAQEditCtrlDragObject logicDrag(nullptr, nullptr), twoDrag(nullptr, nullptr), oneDrag(nullptr, nullptr);
    bool accept = true;
    editor->RowDragOver(DragOf(logicDrag, {&logic}), second.x(), second.y(), accept);
    EXPECT_FALSE(accept);
    accept = true;
    editor->RowDragOver(DragOf(twoDrag, {&dropped, &Project->Row(0)->A}), second.x(), second.y(), accept);
    EXPECT_FALSE(accept);
    accept = true;
    editor->RowDragOver(DragOf(oneDrag, {&dropped}), second.x(), 10000, accept);
    EXPECT_FALSE(accept);

    // The picker's source lands in the selected row.
    Written.clear();
    editor->GetLink()->SetSource(&dropped, true);
    EXPECT_EQ(Written, std::vector<UnicodeString>{u"C"});
    App->Messages.clear();
    Editor.reset();
    ASSERT_EQ(App->Messages.size(), 1u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_UNLINK_PICKER);
    EXPECT_EQ(App->Messages[0].LParam, 1);
}

TEST_F(LinkProjectEditorTest, LogicMultiKeepsTheSelectedRowByIndex) {
    auto* editor = Make<TVAQEdit_LogicLinkMulti>(u"L1,L2,L3");
    Vaqtree_ns::TVTFilterableStringTree* tree = editor->GetTree();
    EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Logic"));
    EXPECT_EQ(tree->header()->sectionSize(0), ScaleSize(200));
    EXPECT_EQ(tree->header()->sectionSize(1), ScaleSize(200));
    ASSERT_EQ(editor->GetRows().size(), 3u);
    // The first row is selected after the first build.
    EXPECT_EQ(editor->SelectedRow(), 0);
    editor->SelectRow(2);
    EXPECT_EQ(editor->GetLink()->GetLogicID()->GetValue(), 0x01000013u);
    ++Project->LastChange;
    editor->Update();
    EXPECT_EQ(editor->SelectedRow(), 2);
    // A rebuild with two rows falls back to the first.
    Controller->SetSelectionIndices({1}, {0}, false);
    editor->Update();
    ASSERT_EQ(editor->GetRows().size(), 2u);
    EXPECT_EQ(editor->SelectedRow(), 0);

    // An audio id or two logic ids dropped on a row are refused.
    const QPoint first = RowPoint(editor, 0);
    Pxd_ns::TAudioID audio(0x03000001u, 0u);
    Pxd_ns::TLogicID logic(0x01000020u, 0u);
    EC_ns::TVAQEditCtrlDragObject audioDrag(nullptr, nullptr), twoDrag(nullptr, nullptr);
    bool accept = true;
    editor->RowDragOver(DragOf(audioDrag, {&audio}), first.x(), first.y(), accept);
    EXPECT_FALSE(accept);
    accept = true;
    editor->RowDragOver(DragOf(twoDrag, {&logic, &Project->Row(1)->L1}), first.x(), first.y(), accept);
    EXPECT_FALSE(accept);

    App->Messages.clear();
    Editor.reset();
    ASSERT_EQ(App->Messages.size(), 1u);
    EXPECT_EQ(App->Messages[0].Msg, Vaqapp::VAQ_WM_UNLINK_PICKER);
    EXPECT_EQ(App->Messages[0].LParam, 2);
}

TEST_F(LinkProjectEditorTest, MultiPropertyListsOfAnySizeGiveOnlyTheObjectsProperties) {
    UnicodeString many;
    for (int index = 0; index < 10000; ++index)
        many += u"N" + UnicodeString::FromUtf8(std::to_string(index)) + u",";
    many += u"C";
    const UnicodeString huge(65536, u'A');
    struct TCase {
        UnicodeString Property;
        std::vector<UnicodeString> Rows;
    };
    const TCase cases[] = {
        {many, {u"C"}}, {u"A,A,,A", {u"A", u"A", u"A"}}, {huge + u"," + huge, {}}, {u"", {}}, {u" , ,", {}},
    };
    for (const TCase& c : cases) {
        auto* editor = Make<TVAQEdit_AudioLinkMulti>(c.Property);
        EXPECT_EQ(RowNames(editor), c.Rows) << c.Property.size();
        EXPECT_EQ(editor->GetTree()->Nodes().ChildCount(editor->GetTree()->Nodes().Root()), c.Rows.size());
    }
}

TEST_F(LinkProjectEditorTest, DocumentationRecordsKeepTheirTexts) {
    struct TCase {
        const TVAQClassDocInfo* Doc;
        const char16_t* Name;
        const char16_t* Description;
        uint32_t Children;
    };
    const TCase cases[] = {
        {EditAudioLinkDocInfo(), u"AudioLink",
         u"Control um die mit data angegebenen AudioID zu editieren.<br></br>Mit dem Button Select.. werden alle "
         u"zuweisbaren AudioIDs im AudioTree eingeblendet.",
         6},
        {EditPotLinkDocInfo(), u"PotLink",
         u"Control um die mit \"data\" angegebenen ItemID zu editieren. Mit dem Button \"Select..\" werden alle "
         u"zuweisbaren PotIDs im PotTree eingeblendet.",
         6},
        {EditAudioLinkMultiDocInfo(), u"AudioLinkMulti",
         u"Control um die mit \"data\" angegebenen AudioIDs mit dem Control \"AudioLink\" zu editieren.", 7},
        {EditLogicLinkMultiDocInfo(), u"LogicLinkMulti",
         u"Control um die mit \"data\" angegebenen LogicIDs mit dem Control \"LogicLink\" zu editieren.", 7},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Doc->Name, c.Name);
        EXPECT_EQ(c.Doc->Description, c.Description);
        EXPECT_EQ(c.Doc->ChildCount, c.Children);
    }
    const TVAQClassDocInfo& potData = EditPotLinkDocInfo()->Children[0];
    ASSERT_EQ(potData.ChildCount, 4u);
    EXPECT_EQ(potData.Children[3].Description, u"Property vom typ [PX5_POTENTIOMETER] (@ref UserdefinedTypes)");
    const TVAQClassDocInfo& audioOptions = EditAudioLinkDocInfo()->Children[1];
    ASSERT_EQ(audioOptions.ChildCount, 2u);
    EXPECT_EQ(audioOptions.Children[1].Description, u"Blendet eine CheckBox für das setzen des Phasen Bits ein.");
    EXPECT_EQ(EditAudioLinkMultiDocInfo()->Children[1].Description,
              u"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt");
}

} // namespace linkprojecteditortests
