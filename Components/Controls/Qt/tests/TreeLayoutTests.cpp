// The tree visualizer's view interfaces: a controller's layout of columns, header and pictures, the header above the
// first row, the controller's in-place text and list editors, the texts of an empty view and bad layouts.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Vaqtree_ns;
using EC_ns::TECInplaceEditor;
using EC_ns::TVAQEditControllerBase;

// A PNG file of one colour.
std::vector<uint8_t> SolidPNG(QColor Color) {
    QImage Image(16, 16, QImage::Format_RGB32);
    Image.fill(Color);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return {Bytes.begin(), Bytes.end()};
}

// Rows "Row0" ... with picture 0 in row 0 and picture 2 in row 1; column 1 edits as text, column 2 as a list.
class TEditingController : public TVAQEditControllerBase, public EC_ns::IVSTInplaceEdit {
public:
    TEditingController() : TVAQEditControllerBase(nullptr, nullptr) { SetRows(3); }
    void SetRows(size_t Count) {
        Objects.clear();
        for (size_t I = 0; I < Count; ++I)
            Objects.push_back(std::make_unique<Bo_ns::TVAQEditObjectDummy>(
                u"Row" + UnicodeString(std::u16string(1, char16_t(u'0' + I))), 0, 0));
    }
    std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> Objects;
    std::vector<UnicodeString> EmptyTexts;
    TECInplaceEditor Text{TECInplaceEditor::iekText, u"", 16, {}, -1};
    TECInplaceEditor List{TECInplaceEditor::iekList, u"", 0, {{u"Mono", 0}, {u"Stereo", 1}}, 1};
    struct TChange {
        int32_t Row, Column;
        EC_ns::TECInplaceResult Result;
    };
    std::vector<TChange> Changes;

    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t) override { return Row ? Row->GetLabel() : u"?"; }
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t) override {
        const int32_t Index = IndexOfObject(Row);
        return Index == 0 ? 0 : Index == 1 ? 2 : -1;
    }
    void GetEmptyTreeTexts(std::vector<UnicodeString>& Texts) override { Texts = EmptyTexts; }
    void* GetInterface(const Bo_ns::TVAQClassID& ID) override {
        return Bo_ns::IsSameClassID(ID, IVSTInplaceEdit::InterfaceID) ? static_cast<IVSTInplaceEdit*>(this) : nullptr;
    }
    bool DoEditing(int32_t, int32_t Column) override { return Column == 1 || Column == 2; }
    TECInplaceEditor DoCreateEditor(int32_t, int32_t Column) override { return Column == 1 ? Text : List; }
    void DoEditChanged(int32_t Row, int32_t Column, const EC_ns::TECInplaceResult& Result) override {
        Changes.push_back({Row, Column, Result});
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr)
            for (auto& Object : Objects)
                List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Object.get())));
    }
};

class TTreeLayoutFixture : public ::testing::Test {
protected:
    vaqtest::TWatchdog Watchdog;
    TVTFilterableStringTree Tree;
    TVAQTreeViewControl Control{&Tree};
    TEditingController Controller;

    void SetUp() override {
        Tree.resize(520, 200);
        Tree.show();
        Controller.SetEditMode(EC_ns::cmEdit);
        Controller.SetViewControl(&Control);
        Controller.UpdateObjectsList();
        QApplication::processEvents();
    }
    void TearDown() override { Controller.SetViewControl(nullptr); }
    TVAQTreeVisualizer* Visualizer() { return static_cast<TVAQTreeVisualizer*>(Controller.GetVisualizer()); }
    EC_ns::IVAQTreeViewLayout* Layout() {
        return static_cast<EC_ns::IVAQTreeViewLayout*>(
            Visualizer()->GetViewInterface(EC_ns::IVAQTreeViewLayout::InterfaceID));
    }
    // Seven columns, the first hidden, the header 17 pixels high, three pictures.
    EC_ns::TECTreeLayout SevenColumns() {
        EC_ns::TECTreeLayout L;
        for (int I = 0; I < 7; ++I) {
            EC_ns::TECTreeColumn Column;
            Column.Caption = u"C" + UnicodeString(std::u16string(1, char16_t(u'0' + I)));
            Column.Width = 40 + 10 * I;
            Column.Visible = I != 0;
            L.Columns.push_back(Column);
        }
        L.HeaderVisible = true;
        L.HeaderHeight = 17;
        L.ShowRoot = false;
        L.Editable = true;
        for (QColor Color : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)})
            L.Pictures.push_back({u"P", SolidPNG(Color), Platform::clNone});
        return L;
    }
    // The colour of the tree's pixel at the middle of the picture of the row's cell.
    QColor PicturePixel(int32_t Row, int32_t Column) {
        const QRect Cell = Tree.visualRect(Tree.IndexOf(Visualizer()->NodeOfRow(Row), Column));
        const QPoint InView(Cell.left() + 4 + 8, Cell.center().y());
        return Tree.grab().toImage().pixelColor(Tree.viewport()->mapTo(&Tree, InView));
    }
    // The header shows at the top of the tree and the rows begin below it: a pixel of the header is no row's, and the
    // first row's picture is in sight.
    void ExpectHeaderAboveRows() {
        QHeaderView* Header = Tree.header();
        ASSERT_GT(Header->height(), 0);
        EXPECT_EQ(Header->geometry().top(), Tree.frameWidth());
        EXPECT_EQ(Tree.viewport()->geometry().top(), Header->geometry().bottom() + 1);
        const QImage Shot = Tree.grab().toImage();
        const QColor InHeader = Shot.pixelColor(Header->sectionViewportPosition(3) + Tree.frameWidth() + 2,
                                                Tree.frameWidth() + Header->height() / 2);
        EXPECT_NE(InHeader, Tree.palette().color(QPalette::Base)) << "the header is drawn, not a row";
        EXPECT_EQ(PicturePixel(0, 1), QColor(255, 0, 0)) << "picture 0 of the first row, below the header";
    }
    template <class T>
    T* Editor() {
        return Tree.viewport()->findChild<T*>();
    }
};

TEST_F(TTreeLayoutFixture, ALayoutShowsItsColumnsTheHeaderAboveTheRowsAndThePictures) {
    ASSERT_NE(Layout(), nullptr);
    EXPECT_EQ(Visualizer()->GetViewInterface(EC_ns::IVSTInplaceEdit::InterfaceID), nullptr) << "an unknown id";
    // The style's header height: the rows begin below it.
    EC_ns::TECTreeLayout StyleHeader = SevenColumns();
    StyleHeader.HeaderHeight = 0;
    Layout()->ApplyLayout(StyleHeader);
    QApplication::processEvents();
    ExpectHeaderAboveRows();

    Layout()->ApplyLayout(SevenColumns());
    QApplication::processEvents();
    QHeaderView* Header = Tree.header();
    ASSERT_EQ(Header->count(), 7);
    EXPECT_TRUE(Header->isSectionHidden(0));
    for (int I = 1; I < 7; ++I) {
        EXPECT_FALSE(Header->isSectionHidden(I));
        EXPECT_EQ(Header->sectionSize(I), 40 + 10 * I) << I;
    }
    EXPECT_TRUE(Header->isVisible());
    EXPECT_EQ(Header->height(), 17);
    ExpectHeaderAboveRows();
    EXPECT_EQ(PicturePixel(1, 1), QColor(0, 0, 255)) << "picture 2 of the second row";
    qttest::SaveScreenshot(Tree, QStringLiteral("TreeLayoutSevenColumns"));
}

TEST_F(TTreeLayoutFixture, TheControllersTextAndListEditors) {
    Layout()->ApplyLayout(SevenColumns());
    // A text of at most 16 characters refuses the 17th.
    ASSERT_TRUE(Tree.EditNode(Visualizer()->NodeOfRow(0), 1));
    auto* Line = Editor<QLineEdit>();
    ASSERT_NE(Line, nullptr);
    QTest::keyClicks(Line, QStringLiteral("abcdefghijklmnopq"));
    EXPECT_EQ(Line->text(), QStringLiteral("abcdefghijklmnop"));
    QTest::keyClick(Line, Qt::Key_Return);
    ASSERT_EQ(Controller.Changes.size(), 1u);
    EXPECT_EQ(Controller.Changes[0].Row, 0);
    EXPECT_EQ(Controller.Changes[0].Column, 1);
    EXPECT_EQ(Controller.Changes[0].Result.Text, u"abcdefghijklmnop");
    QApplication::processEvents();

    // A list opens on the controller's entry; the entry chosen reaches the controller with its value.
    ASSERT_TRUE(Tree.EditNode(Visualizer()->NodeOfRow(1), 2));
    auto* Combo = Editor<QComboBox>();
    ASSERT_NE(Combo, nullptr);
    EXPECT_EQ(Combo->currentIndex(), 1);
    Combo->hidePopup();
    Combo->setCurrentIndex(0);
    emit Combo->activated(0);
    ASSERT_EQ(Controller.Changes.size(), 2u);
    EXPECT_EQ(Controller.Changes[1].Row, 1);
    EXPECT_EQ(Controller.Changes[1].Column, 2);
    EXPECT_EQ(Controller.Changes[1].Result.Value, 0);
    EXPECT_EQ(Controller.Changes[1].Result.Text, u"Mono");
    QApplication::processEvents();
    EXPECT_FALSE(Tree.EditNode(Visualizer()->NodeOfRow(1), 0)) << "the controller refuses the cell";
}

TEST_F(TTreeLayoutFixture, AControllerOpensACellsEditorThroughTheView) {
    Layout()->ApplyLayout(SevenColumns());
    auto* Editing =
        static_cast<EC_ns::IVAQTreeViewEditor*>(Visualizer()->GetViewInterface(EC_ns::IVAQTreeViewEditor::InterfaceID));
    ASSERT_NE(Editing, nullptr);
    ASSERT_TRUE(Editing->EditCell(2, 1));
    ASSERT_NE(Editor<QLineEdit>(), nullptr);
    QTest::keyClick(Editor<QLineEdit>(), Qt::Key_Escape);
    QApplication::processEvents();
    // A row or cell the view does not have, or one the controller refuses: nothing opens.
    EXPECT_FALSE(Editing->EditCell(99, 1));
    EXPECT_FALSE(Editing->EditCell(-1, 1));
    EXPECT_FALSE(Editing->EditCell(0, 0));
}

TEST_F(TTreeLayoutFixture, BadLayoutsAndEditorsLoseNothing) {
    // Corrupt picture bytes: no picture, the others kept.
    EC_ns::TECTreeLayout L = SevenColumns();
    L.Pictures[0].PNG = {0x89, 'P', 'N', 'G', 1, 2, 3};
    Layout()->ApplyLayout(L);
    ASSERT_EQ(Tree.Images().size(), 3u);
    EXPECT_TRUE(Tree.Images()[0].isNull());
    EXPECT_FALSE(Tree.Images()[2].isNull());
    // No columns, then 200.
    Layout()->ApplyLayout({});
    EXPECT_TRUE(Tree.header()->isHidden());
    EC_ns::TECTreeLayout Wide;
    Wide.HeaderVisible = true;
    Wide.Columns.resize(200);
    Layout()->ApplyLayout(Wide);
    EXPECT_EQ(Tree.header()->count(), 200);
    Layout()->ApplyLayout(SevenColumns());
    // A 64 KiB text and a list of 10,000 entries.
    Controller.Text.Initial = UnicodeString(std::u16string(65536, u'x'));
    Controller.Text.MaxLength = 0;
    ASSERT_TRUE(Tree.EditNode(Visualizer()->NodeOfRow(0), 1));
    EXPECT_EQ(Editor<QLineEdit>()->text().size(), 65536);
    Tree.CancelEditNode();
    QApplication::processEvents();
    Controller.List.Items.assign(10000, {u"Entry", 7});
    Controller.List.Selected = 20000;
    ASSERT_TRUE(Tree.EditNode(Visualizer()->NodeOfRow(0), 2));
    auto* Combo = Editor<QComboBox>();
    ASSERT_NE(Combo, nullptr);
    EXPECT_EQ(Combo->count(), 10000);
    EXPECT_EQ(Combo->currentIndex(), -1) << "an entry past the list selects none";
    Combo->hidePopup();
    Tree.CancelEditNode();
    QApplication::processEvents();
    // The row goes while its text is edited: the edit ends without a change.
    Controller.Text.MaxLength = 16;
    Controller.Text.Initial = u"";
    ASSERT_TRUE(Tree.EditNode(Visualizer()->NodeOfRow(2), 1));
    QTest::keyClicks(Editor<QLineEdit>(), QStringLiteral("late"));
    Controller.SetRows(1);
    Controller.UpdateObjectsList();
    EXPECT_FALSE(Tree.IsEditing());
    EXPECT_FALSE(Tree.EndEditNode());
    EXPECT_TRUE(Controller.Changes.empty());
}

TEST_F(TTreeLayoutFixture, AnEmptyViewShowsItsTextsAsRowsThatCannotBeSelected) {
    Controller.EmptyTexts = {u"No devices found", u"Search again with F5"};
    Controller.SetRows(0);
    Controller.UpdateObjectsList();
    QApplication::processEvents();
    const std::vector<TVTNode*>& Hints = Visualizer()->EmptyTextNodes();
    ASSERT_EQ(Hints.size(), 2u);
    EXPECT_EQ(Tree.CellText(Hints[1], 0), u"Search again with F5");
    for (TVTNode* Hint : Hints)
        EXPECT_FALSE(Tree.model()->flags(Tree.IndexOf(Hint)).testFlag(Qt::ItemIsSelectable));
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, Tree.CellRect(Hints[0], 0).center());
    EXPECT_TRUE(Tree.SelectedNodes().empty());
    EXPECT_EQ(Controller.GetSelectedCount(), 0);
    // Rows again: the texts go.
    Controller.SetRows(2);
    Controller.UpdateObjectsList();
    EXPECT_TRUE(Visualizer()->EmptyTextNodes().empty());
    EXPECT_EQ(Tree.Nodes().ChildCount(Tree.Nodes().Root()), 2u);
}

} // namespace
