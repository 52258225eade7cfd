// The tree visualizer: a controller's nested rows in the filterable tree, selection both ways without an echo, the
// controller's keys, check boxes, double clicks and a refill that keeps the focused object.
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Vaqtree_ns;
using EC_ns::TVAQEditControllerBase;

// Rows "A" (children "A1", "A2"), "B", "C"; the rows' objects are labelled dummies the test owns.
class TRowsController : public TVAQEditControllerBase {
public:
    TRowsController() : TVAQEditControllerBase(nullptr, nullptr) {
        for (const char16_t* Name : {u"A", u"A1", u"A2", u"B", u"C", u"New"})
            Objects.push_back(std::make_unique<Bo_ns::TVAQEditObjectDummy>(Name, 0, 0));
        SetActionSet(EnabledActions(), {50, 7});
    }
    std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> Objects;
    bool WithNewRow = false;
    std::vector<std::pair<int32_t, int32_t>> Checks, DoubleClicks;
    std::vector<UnicodeString> Labels;
    bool DoLabelEdit(Bo_ns::IVAQEditObject*, const UnicodeString& Text, EC_ns::TVAQEditCtrlDragObject*) override {
        Labels.push_back(Text);
        return true;
    }

    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override {
        return Row != nullptr ? Row->GetLabel() + (Column > 0 ? UnicodeString(u" more") : UnicodeString()) : u"?";
    }
    int32_t GetCheckType(int32_t Row) override { return Row == 4 ? 1 : 0; }
    void OnCheckStateChanged(int32_t Row, int32_t State) override { Checks.emplace_back(Row, State); }
    void DoRowDblClick(int32_t Row, int32_t Column) override { DoubleClicks.emplace_back(Row, Column); }

protected:
    Bo_ns::IVAQEditObject* At(size_t I) { return Objects[I].get(); }
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr) {
            if (WithNewRow)
                List.push_back(Bo_ns::TListObject(At(5)));
            for (size_t I : {0, 3, 4})
                List.push_back(Bo_ns::TListObject(At(I)));
        } else if (Parent->GetEditObject() == At(0)) {
            List.push_back(Bo_ns::TListObject(At(1)));
            List.push_back(Bo_ns::TListObject(At(2)));
        }
    }
    bool HasChildren(const Bo_ns::TListObject& Row) override { return Row.GetEditObject() == At(0); }
    bool FillsNestedLists() override { return true; }
};

class TVisualizerFixture : public ::testing::Test {
protected:
    vaqtest::TWatchdog Watchdog;
    TVTFilterableStringTree Tree;
    TVAQTreeViewControl Control{&Tree};
    TRowsController Controller;
    int Notices = 0;
    std::vector<int32_t> Actions;

    void SetUp() override {
        Tree.SetColumns({{u"Name", 120}, {u"More", 80}});
        Tree.resize(300, 200);
        Tree.show();
        Controller.OnSelectionChanged = [this](TVAQEditControllerBase*) { ++Notices; };
        Controller.OnBeginAction = [this](TVAQEditControllerBase*, int32_t ID, EC_ns::TVAQEditCtrlDragObject*) {
            Actions.push_back(ID);
            return false;
        };
        Controller.SetEditMode(EC_ns::cmEdit);
        Controller.SetViewControl(&Control);
        Controller.UpdateObjectsList();
        QApplication::processEvents();
    }
    void TearDown() override { Controller.SetViewControl(nullptr); }
    auto* Visualizer() { return static_cast<TVAQTreeVisualizer*>(Controller.GetVisualizer()); }
    QPoint RowPoint(int32_t Row) { return Tree.CellRect(Visualizer()->NodeOfRow(Row), 1).center(); }
};

TEST_F(TVisualizerFixture, RowsNestAndTheirTextsComeFromTheController) {
    ASSERT_NE(Visualizer(), nullptr);
    TVTNodeStore& Nodes = Tree.Nodes();
    ASSERT_EQ(Nodes.ChildCount(Nodes.Root()), 3u);
    TVTNode* A = Nodes.Child(Nodes.Root(), 0);
    EXPECT_EQ(Nodes.ChildCount(A), 2u);
    EXPECT_EQ(Tree.CellText(Nodes.Child(A, 1), 0), u"A2");
    EXPECT_EQ(Tree.CellText(Nodes.Child(Nodes.Root(), 2), 1), u"C more");
    EXPECT_EQ(Visualizer()->NodeOfRow(3), Nodes.Child(Nodes.Root(), 1));
    EXPECT_TRUE(Tree.isExpanded(Tree.IndexOf(A)));
}

TEST_F(TVisualizerFixture, SelectionGoesBothWaysWithoutAnEcho) {
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ControlModifier, RowPoint(3));
    std::vector<int32_t> Selected;
    Controller.GetSelectionIndices(Selected);
    std::sort(Selected.begin(), Selected.end());
    EXPECT_EQ(Selected, (std::vector<int32_t>{1, 3}));

    Notices = 0;
    Controller.ClearSelection(false);
    Controller.SelectIndex(2, true);
    EXPECT_EQ(Notices, 1);
    ASSERT_EQ(Tree.SelectedNodes().size(), 1u);
    EXPECT_EQ(Tree.SelectedNodes()[0], Visualizer()->NodeOfRow(2));
    Controller.GetSelectionIndices(Selected);
    EXPECT_EQ(Selected, std::vector<int32_t>{2});
}

TEST_F(TVisualizerFixture, KeysChecksAndDoubleClicks) {
    Tree.setFocus();
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(3));
    QTest::keyClick(&Tree, Qt::Key_Delete);
    EXPECT_EQ(Actions, std::vector<int32_t>{7});

    // The check box of row 4: the state the view writes reaches the controller.
    const QModelIndex Check = Tree.IndexOf(Visualizer()->NodeOfRow(4), 0);
    EXPECT_EQ(Check.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(Tree.IndexOf(Visualizer()->NodeOfRow(3), 0).data(Qt::CheckStateRole).isValid());
    Tree.model()->setData(Check, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(Controller.Checks, (std::vector<std::pair<int32_t, int32_t>>{{4, Qt::Checked}}));

    QTest::mouseDClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(4));
    ASSERT_FALSE(Controller.DoubleClicks.empty());
    EXPECT_EQ(Controller.DoubleClicks.back(), std::make_pair(4, 1));
}

TEST_F(TVisualizerFixture, ARefillKeepsTheFocusedObject) {
    TVTNode* B = Visualizer()->NodeOfRow(3);
    Tree.SetFocusedNode(B);
    Controller.WithNewRow = true;
    Controller.UpdateObjectsList();
    // "B" is now row 4 (a new row came first) and keeps the focus.
    EXPECT_EQ(Visualizer()->RowOfNode(Tree.FocusedNode()), 4);
    EXPECT_EQ(Tree.CellText(Tree.FocusedNode(), 0), u"B");
    EXPECT_EQ(Tree.Nodes().ChildCount(Tree.Nodes().Root()), 4u);
}

} // namespace

namespace {

// A host-name filter as the device controller installs it.
const Bo_ns::TCharFilter HostNameFilter(u"CharsHostName", 3,
                                        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_+-");

} // namespace

TEST_F(TVisualizerFixture, TheLabelEditorRefusesWhatTheControllersFilterRefusesTypedOrPasted) {
    Controller.SetLabelFilter(&HostNameFilter);
    auto* Editing =
        static_cast<EC_ns::IVAQTreeViewEditor*>(Visualizer()->GetViewInterface(EC_ns::IVAQTreeViewEditor::InterfaceID));
    ASSERT_NE(Editing, nullptr);
    ASSERT_TRUE(Editing->EditCell(0, 0));
    auto* Line = Tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(Line, nullptr);
    Line->clear();
    QTest::keyClicks(Line, QStringLiteral("a b!c_+-9"));
    EXPECT_EQ(Line->text(), QStringLiteral("abc_+-9"));
    Line->clear();
    QApplication::clipboard()->setText(QStringLiteral("x y"));
    Line->paste();
    EXPECT_EQ(Line->text(), QStringLiteral("xy"));
    // A long text full of control characters keeps only what the filter takes.
    Line->clear();
    QString Long;
    for (int Index = 0; Index < 32768; ++Index)
        Long += QChar(Index % 2 == 0 ? u'\x01' : u'k');
    Line->insert(Long);
    EXPECT_FALSE(Line->text().isEmpty());
    EXPECT_EQ(Line->text().count(QChar(u'k')), Line->text().size());
    Line->setText(QStringLiteral("ok-1"));
    QTest::keyClick(Line, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(Controller.Labels.empty());
    EXPECT_EQ(Controller.Labels.back(), u"ok-1");
}
