// The nested editors: the key editor's controller and layout, the encoder function set's list and nested
// container, and the XML object editor's own controller on the held object.
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/EncoderFunctionsEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPropsEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/XMLObjectEditor.h"
#include "Components/VAQPXControls/Qt/tests/NestedEditorTestSupport.h"
#include "VAQData/Edit/DataObjectsProvider.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace nestededitortests {

using namespace nestedtest;
using namespace Vaqobjecteditor_ns;

namespace {

constexpr uint32_t KeysKind = KeysControllerKind;

class KeyEditorTest : public NestedEditorTest {};

} // namespace

TEST_F(KeyEditorTest, TheKeysControllerIsTheSourceARelatedOneOrAnOwnedNewOne) {
    Root->Add(u"A");
    Provider->Factory.Kinds = {KeysKind};
    // The data source is a keys controller: used directly.
    {
        MakeSource(KeysKind);
        TVAQEdit_Keys editor(Frame.get(), Host.get(), Source.get(), u"");
        EXPECT_EQ(editor.GetKeyController(), Source.get());
        EXPECT_FALSE(editor.OwnsKeyController());
        EXPECT_EQ(editor.GetNestedContainer()->GetMaster(), Source.get());
        EXPECT_EQ(editor.GetNestedContainer()->GetOuterContainer(), Outer.get());
        EXPECT_EQ(editor.GetPanel()->height(), 800);
    }
    // A keys controller among the source's slaves: used, never released.
    {
        MakeSource();
        TTestController related(nullptr, nullptr, KeysKind);
        related.Initialize();
        related.SetRmtEC(Source.get());
        {
            TVAQEdit_Keys editor(Frame.get(), Host.get(), Source.get(), u"");
            EXPECT_EQ(editor.GetKeyController(), &related);
            EXPECT_FALSE(editor.OwnsKeyController());
        }
        EXPECT_TRUE(Provider->Factory.Destroyed.empty());
        related.SetRmtEC(nullptr);
    }
    EXPECT_TRUE(std::count(Provider->Factory.Created.begin(), Provider->Factory.Created.end(), KeysKind) == 0);
}

TEST_F(KeyEditorTest, AnOwnedControllerFollowsTheSourceAndIsReleasedOnceAfterTheContainerLeftIt) {
    Root->Add(u"A");
    Provider->Factory.Kinds = {KeysKind};
    MakeSource();
    auto editor = std::make_unique<TVAQEdit_Keys>(Frame.get(), Host.get(), Source.get(), u"");
    auto* owned = dynamic_cast<TTestController*>(editor->GetKeyController());
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(editor->OwnsKeyController());
    // Made in the data source's container.
    EXPECT_EQ(owned->GetECContainer(), &ECContainer);
    EXPECT_EQ(ECContainer.GetControllers().size(), 2u);
    size_t slavesAtDeletion = 99;
    int deletions = 0;
    owned->OnDestroyed = [&] {
        ++deletions;
        slavesAtDeletion = owned->GetSlaveCount();
    };
    Show(editor.get());
    EXPECT_EQ(owned->GetRmtEC(), Source.get());
    editor->DoClear();
    EXPECT_EQ(owned->GetRmtEC(), nullptr);
    EXPECT_EQ(owned->GetEditMode(), cmOff);
    editor.reset();
    EXPECT_EQ(deletions, 1);
    // The nested container was no longer its slave when it went.
    EXPECT_EQ(slavesAtDeletion, 0u);
    EXPECT_EQ(Provider->Factory.Destroyed, std::vector<uint32_t>{KeysKind});
    EXPECT_EQ(ECContainer.GetControllers().size(), 1u);
}

TEST_F(KeyEditorTest, ContentSizeFollowsTheNestedPageAndANestedUpdateLaysTheOuterFrameOut) {
    Root->Add(u"A");
    Provider->Registry.Add(u"A", u"GENERIC_GUI_FRAME", u"Gain");
    MakeSource(KeysKind);
    TVAQEdit_Keys editor(Frame.get(), Host.get(), Source.get(), u"");
    Show(&editor);
    TVAQEditorContainer* nested = editor.GetNestedContainer();
    ASSERT_TRUE(nested->IsActive());
    ASSERT_NE(nested->GetCurrentFrame(), nullptr);
    EXPECT_GT(nested->GetContentHeight(), 0);
    editor.CalcSize();
    EXPECT_EQ(editor.GetWidth(), nested->GetContentWidth());
    EXPECT_EQ(editor.GetHeight(), nested->GetContentHeight());
    // The outer frame lays out after every nested update: its root (the editor here) is positioned again.
    TVAQEditorBase root(Frame.get(), Host.get(), nullptr);
    Frame->SetRootEditor(&root);
    root.SetActive(true);
    root.ResetLayout();
    nested->OnUpdate(Source.get(), surGUIUpdate);
    EXPECT_TRUE(root.GetFlags() & edfBasePos);
    Frame->SetRootEditor(nullptr);
}

namespace {

class EncoderFunctionsTest : public NestedEditorTest {
protected:
    void SetUp() override {
        NestedEditorTest::SetUp();
        Vaqtree_ns::RegisterTreeVisualizer(true);
        Frame->SetProvider(Provider);
        Root->Add(u"A");
    }
    void TearDown() override {
        Vaqtree_ns::RegisterTreeVisualizer(false);
        NestedEditorTest::TearDown();
    }
};

} // namespace

TEST_F(EncoderFunctionsTest, TheFunctionSetFollowsTheKeysControllerAndItsListFollowsActivation) {
    Provider->Factory.Kinds = {FunctionSetControllerKind};
    MakeSource(KeysKind);
    TVAQEdit_EncoderFunctions editor(Frame.get(), Host.get(), Source.get(), u"");
    Show(&editor);
    EC_ns::TVAQEditControllerBase* sub = editor.GetSubController();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetKind(), FunctionSetControllerKind);
    EXPECT_EQ(sub->GetRmtEC(), Source.get());
    ASSERT_NE(editor.GetTree(), nullptr);
    EXPECT_EQ(editor.GetTree()->size(), QSize(400, 200));
    EXPECT_EQ(editor.GetHostPanel()->geometry(), QRect(0, 202, 400, 0));
    EXPECT_EQ(editor.GetNestedContainer()->GetMaster(), sub);
    EXPECT_EQ(editor.GetNestedContainer()->GetFrameControl(), editor.GetHostPanel());
    EXPECT_NE(sub->GetVisualizer(), nullptr);
    EXPECT_TRUE(editor.GetNestedContainer()->IsActive());
    editor.SetActive(false);
    EXPECT_EQ(sub->GetVisualizer(), nullptr);
    EXPECT_FALSE(editor.GetNestedContainer()->IsActive());
    Show(&editor);
    EXPECT_NE(sub->GetVisualizer(), nullptr);
    EXPECT_TRUE(editor.GetNestedContainer()->IsActive());
}

TEST_F(EncoderFunctionsTest, WithoutKeysControllerTheSourceIsTheRemoteAndWithoutSubControllerAllStaysEmpty) {
    Provider->Factory.Kinds = {FunctionSetControllerKind};
    MakeSource();
    {
        TVAQEdit_EncoderFunctions editor(Frame.get(), Host.get(), Source.get(), u"");
        Show(&editor);
        ASSERT_NE(editor.GetSubController(), nullptr);
        EXPECT_EQ(editor.GetSubController()->GetRmtEC(), Source.get());
    }
    EXPECT_EQ(Provider->Factory.Destroyed, std::vector<uint32_t>{FunctionSetControllerKind});
    Provider->Factory.Kinds.clear();
    TVAQEdit_EncoderFunctions editor(Frame.get(), Host.get(), Source.get(), u"");
    Show(&editor);
    EXPECT_EQ(editor.GetSubController(), nullptr);
    ASSERT_NE(editor.GetTree(), nullptr);
    EXPECT_EQ(static_cast<QTreeView*>(editor.GetTree())->model()->rowCount(), 0);
    EXPECT_EQ(editor.GetNestedContainer()->GetMaster(), nullptr);
    editor.CalcSize();
    EXPECT_EQ(editor.GetHostPanel()->height(), 0);
}

namespace {

class XMLObjectTest : public NestedEditorTest {
protected:
    void SetUp() override {
        NestedEditorTest::SetUp();
        ASSERT_TRUE(Bo_ns::CreateDataObjects());
        Bo_ns::TVAQDataObjectsProvider::InstancePtr()->RegisterRoot(Root.get(), true);
        Edited = Root->Add(u"E");
        First = Root->AddHeld(u"A");
        Second = Root->AddHeld(u"A");
        Edited->Hold(u"Object", First);
        Provider->Registry.Add(u"A", u"PAGE", u"PA");
        MakeSource();
    }
    void TearDown() override {
        Editor.reset();
        Bo_ns::TVAQDataObjectsProvider::InstancePtr()->RegisterRoot(Root.get(), false);
        NestedEditorTest::TearDown();
        EXPECT_TRUE(Bo_ns::ReleaseDataObjects());
    }
    TVAQEdit_GenericXMLObject* Make(const UnicodeString& FrameName) {
        Editor = std::make_unique<TVAQEdit_GenericXMLObject>(Frame.get(), Host.get(), Source.get(), u"Object");
        Editor->DeclareOptions();
        Editor->GetControlOptions()->SetPropValue(XMLEditFrameNameOption, FrameName);
        return Show(Editor.get());
    }
    TXChannel* Edited = nullptr;
    TXChannel* First = nullptr;
    TXChannel* Second = nullptr;
    std::unique_ptr<TVAQEdit_GenericXMLObject> Editor;
};

// Counts the context changes a controller announces.
class TContextProbe : public EC_ns::IVAQEditControllerSlave {
public:
    uint32_t GetSlaveFlags() override { return surContext; }
    void OnUpdate(EC_ns::IVAQEditController*, uint32_t Reason) override { Contexts += Reason == surContext; }
    void ReleaseMaster(EC_ns::IVAQEditController*) override {}
    int Contexts = 0;
};

} // namespace

TEST_F(XMLObjectTest, TheNestedEditorsShowTheHeldObjectThroughTheirOwnController) {
    TVAQEdit_GenericXMLObject* editor = Make(u"page");
    EC_ns::TVAQEditControllerBase* own = editor->GetPropController();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetKind(), 0x01120003u);
    EXPECT_EQ(own->GetECContainer(), &ECContainer);
    EXPECT_EQ(editor->GetNestedContainer()->GetMaster(), own);
    EXPECT_EQ(editor->GetNestedContainer()->GetGUIFrameName(), u"PAGE");
    EXPECT_EQ(own->GetContext(), static_cast<IBlockObject*>(First));
    EXPECT_EQ(own->GetEditMode(), cmEdit);
    TVAQEditorGUIFrame* page = editor->GetNestedContainer()->GetCurrentFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetName(), u"PAGE");

    // The same held object again: the context is not set anew.
    TContextProbe probe;
    own->AddSlave(&probe);
    probe.Contexts = 0;
    editor->Update();
    EXPECT_EQ(probe.Contexts, 0);
    own->RemoveSlave(&probe);

    // Deactivated: the controller is off; the editor going away leaves the container.
    editor->SetActive(false);
    EXPECT_EQ(own->GetEditMode(), cmOff);
    EXPECT_FALSE(editor->GetNestedContainer()->IsActive());
    Editor.reset();
    EXPECT_EQ(ECContainer.GetControllers().size(), 1u);
}

TEST_F(XMLObjectTest, AnEmptyFrameNameKeepsTheContainersAndAWriteInProgressDoesNotRepoint) {
    TVAQEdit_GenericXMLObject* editor = Make(u"");
    EXPECT_EQ(editor->GetNestedContainer()->GetGUIFrameName(), u"GENERIC_GUI_FRAME");
    // While the data source runs its set-property action, an update leaves the nested editors where they are.
    Root->Add(u"E")->Hold(u"Object", Second);
    Source->UpdateObjectsList();
    Source->SetSelectionIndices({1}, {0}, false);
    bool ran = false;
    Source->Handler = [&](int32_t ActionID, TVAQEditCtrlDragObject*, bool& Handled) {
        Handled = true;
        if (ActionID == ecaSetProperty) {
            editor->Update();
            ran = true;
        }
        return true;
    };
    Source->ExecuteAction(ecaSetProperty, Source->GetDragObject(ecaSetProperty, nullptr, 0));
    ASSERT_TRUE(ran);
    EXPECT_EQ(editor->GetPropController()->GetContext(), static_cast<IBlockObject*>(First));
    editor->Update();
    EXPECT_EQ(editor->GetPropController()->GetContext(), static_cast<IBlockObject*>(Second));
}

TEST_F(XMLObjectTest, TheHeldObjectDeletedElsewhereEmptiesTheNestedEditors) {
    TVAQEdit_GenericXMLObject* editor = Make(u"page");
    ASSERT_EQ(editor->GetHeldObject(), static_cast<IBlockObject*>(First));
    ASSERT_EQ(editor->GetPropController()->GetContext(), static_cast<IBlockObject*>(First));
    // An undo or another editor deletes it while it is shown.
    Root->Held->Delete(First);
    EXPECT_EQ(editor->GetHeldObject(), nullptr);
    EXPECT_EQ(editor->GetPropController()->GetContext(), nullptr);
    // A property holding an object that is no block object, or no such property: no context.
    Vaq_ctrls::TControlOptions notABlockObject;
    Root->Add(u"E")->Hold(u"Object", &notABlockObject);
    Root->Add(u"E");
    Source->UpdateObjectsList();
    for (int32_t row : {1, 2}) {
        Source->ClearSelection(false);
        Source->SetSelectionIndices({row}, {}, false);
        editor->Update();
        EXPECT_EQ(editor->GetHeldObject(), nullptr);
        EXPECT_EQ(editor->GetPropController()->GetContext(), nullptr);
    }
}

TEST(NestedEditorDocs, RecordsOfTheNestedKinds) {
    EXPECT_EQ(EditKeysDocInfo()->Name, u"KeyEdit");
    EXPECT_EQ(EditKeysDocInfo()->Description, u"");
    EXPECT_EQ(EditKeysDocInfo()->ChildCount, 0u);
    EXPECT_EQ(EditGenericXMLObjectDocInfo()->Name, u"XMLObjectEdit");
    EXPECT_EQ(EditGenericXMLObjectDocInfo()->ChildCount, 0u);
    const TVAQClassDocInfo* set = EditEncoderFunctionsDocInfo();
    EXPECT_EQ(set->Name, u"EncoderFctnSet");
    EXPECT_EQ(set->Description, u"Control .");
    ASSERT_EQ(set->ChildCount, 6u);
    const char16_t* names[] = {u"data", u"options", u"enabled", u"visible", u"align", u"margins"};
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(set->Children[i].Name, names[i]);
        EXPECT_EQ(set->Children[i].Description, i < 2 ? u"Zur Zeit nicht unterstützt" : u"Siehe ...");
    }
}

} // namespace nestededitortests
