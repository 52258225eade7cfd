// The group editor on a small test frame: the root on the host, group boxes and panels with their names, the
// folding header, enabling, activation without children and the group kind of the factory.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditGroup.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditSimple.h"
#include "TestSupport/PropertyTestSupport.h"

#include <QGroupBox>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Vaqobjecteditor_ns;

class TLeaf : public TVAQEditorBase {
public:
    TLeaf(TVAQEditorGUIFrame* Frame, QWidget* Parent) : TVAQEditorBase(Frame, Parent, nullptr, u"P") {}
    void DoBeginUpdate() override { GetPanel(); }
};

class EditGroupTest : public proptest::TPropertyPartsTest {
protected:
    EditGroupTest() : TPropertyPartsTest(&Bo_ns::GetPropertyObjectCount, "the groups left properties behind") {}

    void SetUp() override {
        TPropertyPartsTest::SetUp();
        Host = std::make_unique<QWidget>();
        Host->resize(500, 400);
        Frame.SetHostControl(Host.get());
        Root = std::make_unique<TVAQEdit_EDGroup>(&Frame, Host.get(), nullptr, egkRoot);
        Frame.SetRootEditor(Root.get());
    }
    void TearDown() override {
        Root.reset();
        Defs.clear();
        Host.reset();
        TPropertyPartsTest::TearDown();
    }

    // A definition with the top alignment and the next unique id.
    Bo_ns::IVAQPropertyManager* NewDefinition() {
        auto def = std::make_unique<Vaq_ctrls::TControlOptions>();
        def->DeclareUInt8(u"Align", edaTop);
        def->DeclareUInt32(u"UniqueID", static_cast<uint32_t>(Defs.size() + 1));
        Defs.push_back(std::move(def));
        return Defs.back().get();
    }
    TVAQEdit_EDGroup* AddGroup(TVAQEditorBase* Parent, int32_t Kind, const char16_t* Caption, bool ShowHeader = false) {
        auto* group = new TVAQEdit_EDGroup(&Frame, Parent->GetClientControl(), nullptr, Kind);
        Parent->AddChild(group);
        group->SetLabelText(Caption);
        group->SetDefinition(NewDefinition());
        if (ShowHeader) {
            group->GetControlOptions()->SetPropValue(OptShowHeader, uint8_t{1});
            group->ReadOptions({OptShowHeader});
        }
        return group;
    }
    TLeaf* AddLeaf(TVAQEditorBase* Parent) {
        auto* leaf = new TLeaf(&Frame, Parent->GetClientControl());
        Parent->AddChild(leaf);
        leaf->SetDefinition(NewDefinition());
        return leaf;
    }
    void ActivateAll(TVAQEditorBase* Editor) {
        Editor->SetActive(true);
        for (TVAQEditorBase* child : Editor->GetChildren())
            ActivateAll(child);
    }

    std::unique_ptr<QWidget> Host;
    TVAQEditorGUIFrame Frame;
    std::unique_ptr<TVAQEdit_EDGroup> Root;
    std::vector<std::unique_ptr<Vaq_ctrls::TControlOptions>> Defs;
};

TEST_F(EditGroupTest, RootStacksItsChildrenOnTheHost) {
    TLeaf* first = AddLeaf(Root.get());
    TLeaf* second = AddLeaf(Root.get());
    TLeaf* inactive = AddLeaf(Root.get());
    ActivateAll(Root.get());
    inactive->SetActive(false);
    Frame.UpdateBounds();
    EXPECT_EQ(Root->GetPanel(), nullptr);
    EXPECT_EQ(Root->GetHeight(), 44);
    EXPECT_EQ(first->GetPanel()->parentWidget(), Host.get());
    EXPECT_EQ(second->GetPanel()->geometry(), QRect(0, 22, 500, 22));
    EXPECT_FALSE(Frame.Groups().size());
}

TEST_F(EditGroupTest, GroupBoxesNamedByTheGroupPanelsBeforeThem) {
    TVAQEdit_EDGroup* box = AddGroup(Root.get(), egkGroupBox, u"First");
    AddLeaf(box);
    TVAQEdit_EDGroup* panel = AddGroup(Root.get(), egkPanel, u"Plain");
    AddLeaf(panel);
    TVAQEdit_EDGroup* later = AddGroup(Root.get(), egkGroupBox, u"Later");
    TLeaf* inBox = AddLeaf(later);
    ActivateAll(Root.get());
    Frame.UpdateBounds();
    ASSERT_NE(box->GetGroupBox(), nullptr);
    EXPECT_EQ(box->GetGroupBox()->objectName(), QString("ED_GrpBox_0"));
    EXPECT_EQ(later->GetGroupBox()->objectName(), QString("ED_GrpBox_2"));
    EXPECT_EQ(later->GetGroupBox()->title(), QString(" Later "));
    EXPECT_EQ(Frame.GroupPanels().size(), 3u);
    EXPECT_EQ(later->GetGroupIndex(), 2);
    // A group box adds its frame to the content's height.
    EXPECT_EQ(later->GetHeight(), 22 + GroupBoxExtent);
    EXPECT_EQ(inBox->GetPanel()->parentWidget(), later->GetClientArea());
    // Destroyed groups leave the frame's lists.
    Root->RemoveChild(panel);
    EXPECT_EQ(Frame.GroupPanels().size(), 2u);
    EXPECT_EQ(Frame.Groups().size(), 2u);
}

TEST_F(EditGroupTest, HeaderFoldsTheContentAndLaysOutAgain) {
    TVAQEdit_EDGroup* folding = AddGroup(Root.get(), egkPanel, u"Fold", true);
    AddLeaf(folding);
    TLeaf* below = AddLeaf(Root.get());
    ActivateAll(Root.get());
    Host->show();
    Frame.UpdateBounds();
    ASSERT_NE(folding->GetHeaderPanel(), nullptr);
    EXPECT_EQ(folding->GetHeight(), GroupHeaderHeight + 22);
    EXPECT_EQ(below->GetPanel()->y(), GroupHeaderHeight + 22);

    QTest::mouseClick(folding->GetHeaderPanel(), Qt::LeftButton);
    EXPECT_TRUE(folding->GetContentPanel()->isHidden());
    EXPECT_EQ(folding->GetHeight(), GroupHeaderHeight);
    EXPECT_EQ(below->GetPanel()->y(), GroupHeaderHeight);

    QTest::mouseClick(folding->GetHeaderPanel(), Qt::LeftButton);
    EXPECT_FALSE(folding->GetContentPanel()->isHidden());
    EXPECT_EQ(below->GetPanel()->y(), GroupHeaderHeight + 22);
}

TEST_F(EditGroupTest, HiddenPanelHasNoHeight) {
    TVAQEdit_EDGroup* plain = AddGroup(Root.get(), egkPanel, u"Plain");
    AddLeaf(plain);
    TVAQEdit_EDGroup* headed = AddGroup(Root.get(), egkPanel, u"Headed", true);
    AddLeaf(headed);
    ActivateAll(Root.get());
    Frame.UpdateBounds();
    plain->GetContentPanel()->hide();
    headed->GetContentPanel()->hide();
    EXPECT_EQ(plain->GetHeight(), 0);
    EXPECT_EQ(headed->GetHeight(), GroupHeaderHeight);
}

TEST_F(EditGroupTest, DisablingReachesActiveChildrenOnly) {
    TVAQEdit_EDGroup* group = AddGroup(Root.get(), egkPanel, u"G");
    TLeaf* active = AddLeaf(group);
    TLeaf* inactive = AddLeaf(group);
    ActivateAll(Root.get());
    inactive->SetActive(false);
    inactive->GetPanel();
    Frame.UpdateBounds();
    group->SetEnabled(false);
    EXPECT_FALSE(group->GetPanel()->isEnabled());
    EXPECT_FALSE(active->GetPanel()->isEnabled());
    // The inactive child's own state is untouched: enabled again with its group.
    EXPECT_FALSE(inactive->GetPanel()->testAttribute(Qt::WA_ForceDisabled));
    group->SetEnabled(true);
    EXPECT_TRUE(active->GetPanel()->isEnabled());
}

TEST_F(EditGroupTest, NeverActiveWithoutChildren) {
    TVAQEdit_EDGroup* empty = AddGroup(Root.get(), egkPanel, u"Empty");
    EXPECT_FALSE(empty->HasContent());
    EXPECT_FALSE(empty->IsActivationAllowed({u"P"}));
    AddLeaf(empty);
    EXPECT_TRUE(empty->IsActivationAllowed({}));
}

TEST_F(EditGroupTest, FactoryMakesPlainGroups) {
    RegisterEditGroup();
    EXPECT_FALSE(RegisterEditGroup());
    std::unique_ptr<TVAQEditorBase> made(CreateEditor(u"edgroup", &Frame, Host.get(), nullptr, u"ignored"));
    auto* group = dynamic_cast<TVAQEdit_EDGroup*>(made.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetKind(), egkFactory);
    EXPECT_EQ(group->GetFactoryInfo().KindName.ToUtf8(), "ED_Group");
    EXPECT_TRUE(group->GetProperty().empty());
}

TEST_F(EditGroupTest, ScreenOfAGroupBoxWithReadOnlyEditors) {
    TVAQEdit_EDGroup* box = AddGroup(Root.get(), egkGroupBox, u"Group");
    std::vector<TVAQEdit_Simple*> editors;
    for (const char16_t* caption : {u"A", u"B", u"C"}) {
        auto* editor = new TVAQEdit_Simple(&Frame, box->GetClientControl(), nullptr, u"P");
        box->AddChild(editor);
        editor->SetLabelText(caption);
        editor->SetDefinition(NewDefinition());
        editors.push_back(editor);
    }
    ActivateAll(Root.get());
    Host->show();
    Frame.UpdateBounds();
    // Each editor is as high as its caption's label reaches (top 8 plus the label's height); the box spans the host's
    // width, its content stacks the three editors and the box frame adds its extent.
    const int height = 8 + editors[0]->GetLabel()->height();
    EXPECT_EQ(editors[0]->GetHeight(), height);
    EXPECT_EQ(box->GetPanel()->geometry(), QRect(0, 0, 500, 3 * height + GroupBoxExtent));
    EXPECT_EQ(box->GetGroupBox()->geometry(), QRect(0, 0, 497, 3 * height + GroupBoxExtent - 3));
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(editors[index]->GetPanel()->geometry().top(), height * index) << index;
    const QImage image = Host->grab().toImage();
    qttest::SaveScreenshot(*Host, QStringLiteral("editor_group_box"));
    const QColor background = Host->palette().color(QPalette::Window);
    // Below the box: the host's background; inside an editor's panel away from its caption: the box's content.
    EXPECT_EQ(image.pixelColor(250, 3 * height + GroupBoxExtent + 5), background);
    const QPoint inPanel = editors[1]->GetPanel()->mapTo(Host.get(), QPoint(300, 2));
    EXPECT_NE(image.pixelColor(inPanel), background);
    // The box's frame is drawn near its left edge, halfway down.
    bool frame = false;
    for (int x = 0; x < 4; ++x)
        frame = frame || image.pixelColor(x, 50) != background;
    EXPECT_TRUE(frame);
}

} // namespace
