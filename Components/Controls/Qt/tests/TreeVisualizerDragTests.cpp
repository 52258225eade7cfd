// The tree visualizer's rows listed when opened, rows the controller draws with its pictures, and drags of rows out of
// one tree into another through the drag manager.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Platform/Graphics.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Vaqtree_ns;
using EC_ns::TVAQEditControllerBase;

// A red picture with a corner of the transparent colour.
class TPictures : public EC_ns::IECImageSource {
public:
    TPictures() {
        Picture.SetSize(60, 120);
        for (int32_t Y = 0; Y < 120; ++Y)
            for (int32_t X = 0; X < 60; ++X)
                Picture.ScanLine(Y)[X] = X < 10 && Y < 10 ? 0xFFEFEFEF : 0xFFFF0000;
    }
    int32_t GetImageCount() override { return Shown ? 1 : 0; }
    const Platform::TBitmap* GetImage(int32_t Index) override { return Shown && Index == 0 ? &Picture : nullptr; }
    Platform::TColor GetTransparentColor() override { return 0xEFEFEF; }
    uint64_t GetChangeStamp() override { return Shown ? 1 : 0; }
    Platform::TBitmap Picture;
    bool Shown = false;
};

// Root rows "Group" (its children "One", "Two" listed when opened) and "Leaf"; "Leaf" is drawn by the controller and
// shows picture 0. It notes the drops it is asked about and the ones it takes.
class TLazyController : public TVAQEditControllerBase {
public:
    TLazyController() : TVAQEditControllerBase(nullptr, nullptr) {
        for (const char16_t* Name : {u"Group", u"Leaf", u"One", u"Two"})
            Objects.push_back(std::make_unique<Bo_ns::TVAQEditObjectDummy>(Name, 0, 0));
        SetActionSet(EnabledActions(), {EC_ns::ecaDragOut, EC_ns::ecaAcceptForeign});
    }
    std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> Objects;
    TPictures Pictures;
    std::vector<int32_t> AcceptRows;
    int Drops = 0;
    std::vector<bool> Ends;

    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t) override {
        return Row != nullptr ? Row->GetLabel() : u"?";
    }
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override {
        return Column == 0 && Row == At(1) ? 0 : -1;
    }
    int32_t GetRowHeight(int32_t Row, int32_t Default) override { return GetObjectAt(Row) == At(1) ? 120 : Default; }
    bool GetRowPaint(int32_t Row, bool Selected, EC_ns::TECRowPaint& Paint) override {
        if (GetObjectAt(Row) != At(1))
            return false;
        Paint.Lines = {{u"MMMMMMMM", false, Selected ? Platform::TColor(0xFFFFFF) : Platform::clWindowText},
                       {u"MMMMMMMM", true, Platform::TColor(Selected ? 0xC0C0C0 : 0x808080)}};
        return true;
    }
    void* GetInterface(const Bo_ns::TVAQClassID& ID) override {
        return Bo_ns::IsSameClassID(ID, EC_ns::IECImageSource::PicturesID) ? &Pictures : nullptr;
    }
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* Drag) override {
        AcceptRows.push_back(Drag->DropRow);
        TVAQEditControllerBase::AcceptDrop(Drag);
    }
    void DoEndDrag(EC_ns::TVAQEditCtrlDragObject* Drag, bool Dropped) override {
        Ends.push_back(Dropped);
        TVAQEditControllerBase::DoEndDrag(Drag, Dropped);
    }

protected:
    Bo_ns::IVAQEditObject* At(size_t I) { return Objects[I].get(); }
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr) {
            List.push_back(Bo_ns::TListObject(At(0)));
            List.push_back(Bo_ns::TListObject(At(1)));
        } else if (Parent->GetEditObject() == At(0)) {
            List.push_back(Bo_ns::TListObject(At(2)));
            List.push_back(Bo_ns::TListObject(At(3)));
        }
    }
    bool HasChildren(const Bo_ns::TListObject& Row) override { return Row.GetEditObject() == At(0); }
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject*) override {
        ++Drops;
        return true;
    }
};

class TTreePane {
public:
    explicit TTreePane(QWidget* Parent) : Tree(new TVTFilterableStringTree(Parent)), Control(Tree) {
        QFont Font = Tree->font();
        Font.setStyleStrategy(QFont::NoAntialias);
        Tree->setFont(Font);
        Tree->SetColumns({{u"Name", 260}});
        Controller.SetEditMode(EC_ns::cmEdit);
        Controller.SetViewControl(&Control);
        Controller.UpdateObjectsList();
    }
    ~TTreePane() { Controller.SetViewControl(nullptr); }
    TVAQTreeVisualizer* Visualizer() { return static_cast<TVAQTreeVisualizer*>(Controller.GetVisualizer()); }
    QPoint RowPoint(int32_t Row) { return Tree->CellRect(Visualizer()->NodeOfRow(Row), 0).center(); }
    TVTFilterableStringTree* Tree;
    TVAQTreeViewControl Control;
    TLazyController Controller;
};

class TreeDragTest : public ::testing::Test {
protected:
    vaqtest::TWatchdog Watchdog;
    QWidget Window;
    QHBoxLayout* Layout = new QHBoxLayout(&Window);
    std::unique_ptr<TTreePane> Left, Right;
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();

    void SetUp() override {
        Left = std::make_unique<TTreePane>(&Window);
        Right = std::make_unique<TTreePane>(&Window);
        Layout->addWidget(Left->Tree);
        Layout->addWidget(Right->Tree);
        Window.resize(600, 300);
        Window.show();
        QApplication::processEvents();
    }
    void TearDown() override {
        Manager.CancelDrag();
        Left.reset();
        Right.reset();
    }
    // Pressed on the left tree's row, moved past the threshold.
    void StartDrag(int32_t Row) {
        QWidget* Viewport = Left->Tree->viewport();
        const QPoint At = Left->RowPoint(Row);
        QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, At);
        QTest::mouseMove(Viewport, At + QPoint(6, 0));
    }
    // A move onto the right tree's row.
    void MoveOver(int32_t Row) {
        QWidget* Viewport = Right->Tree->viewport();
        QTest::mouseMove(Viewport, Right->RowPoint(Row));
    }
};

TEST_F(TreeDragTest, AGroupListsItsRowsWhenOpened) {
    TVTNodeStore& Nodes = Left->Tree->Nodes();
    ASSERT_EQ(Left->Controller.GetObjectCount(), 2);
    TVTNode* Group = Left->Visualizer()->NodeOfRow(0);
    EXPECT_TRUE(Nodes.HasChildren(Group)) << "it shows it can be opened";
    EXPECT_FALSE(Nodes.HasChildren(Left->Visualizer()->NodeOfRow(1)));
    Left->Tree->expand(Left->Tree->IndexOf(Group));
    ASSERT_EQ(Left->Controller.GetObjectCount(), 4);
    Group = Left->Visualizer()->NodeOfRow(0);
    ASSERT_EQ(Nodes.ChildCount(Group), 2u);
    EXPECT_EQ(Left->Tree->CellText(Nodes.Child(Group, 1), 0), u"Two");
    EXPECT_TRUE(Left->Tree->isExpanded(Left->Tree->IndexOf(Group)));
}

TEST_F(TreeDragTest, ARowDrawnByItsControllerWithItsPicture) {
    Left->Controller.Pictures.Shown = true;
    Left->Controller.RefreshGUI(true);
    QApplication::processEvents();
    const QRect Row = Left->Tree->CellRect(Left->Visualizer()->NodeOfRow(1), 0);
    ASSERT_EQ(Row.height(), 120);
    QImage Shot = Left->Tree->viewport()->grab().toImage();
    const auto Has = [&](QRgb Colour, int Top, int Bottom) {
        for (int Y = Row.top() + Top; Y < Row.top() + Bottom; ++Y)
            for (int X = Row.left(); X < Row.right(); ++X)
                if ((Shot.pixel(X, Y) & 0xFFFFFF) == Colour)
                    return true;
        return false;
    };
    const int Line = Left->Tree->fontMetrics().height();
    EXPECT_TRUE(Has(0xFF0000, 0, 120)) << "the controller's picture";
    EXPECT_TRUE(Has(0x808080, Line, 2 * Line)) << "the second line in its colour";
    EXPECT_FALSE(Has(0xFFFFFF & 0x808080, 2 * Line + 2, 3 * Line)) << "nothing below the lines";
    // The picture's corner of the transparent colour shows what lies under it.
    int MinX = Row.right(), MinY = Row.bottom();
    for (int Y = Row.top(); Y <= Row.bottom(); ++Y)
        for (int X = Row.left(); X <= Row.right(); ++X)
            if ((Shot.pixel(X, Y) & 0xFFFFFF) == 0xFF0000) {
                MinX = std::min(MinX, X);
                MinY = std::min(MinY, Y);
            }
    EXPECT_NE(Shot.pixel(MinX + 2, MinY + 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(Shot.pixel(MinX + 2, MinY + 2) & 0xFFFFFF, 0xEFEFEFu);
    Left->Controller.SelectIndex(1);
    QApplication::processEvents();
    Shot = Left->Tree->viewport()->grab().toImage();
    EXPECT_TRUE(Has(0xFFFFFF, 0, Line)) << "white first line on the selected row";
    EXPECT_TRUE(Has(0xC0C0C0, Line, 2 * Line));
    qttest::SaveScreenshot(Window, "tree-drawn-rows");
}

TEST_F(TreeDragTest, ARowDraggedOntoAnotherTreeIsDroppedOnce) {
    Left->Controller.SelectIndex(1);
    const QPoint At = Left->RowPoint(1);
    QTest::mousePress(Left->Tree->viewport(), Qt::LeftButton, Qt::NoModifier, At);
    QTest::mouseMove(Left->Tree->viewport(), At + QPoint(4, 0));
    EXPECT_FALSE(Manager.IsDragging()) << "not past the threshold yet";
    QTest::mouseMove(Left->Tree->viewport(), At + QPoint(6, 0));
    ASSERT_TRUE(Manager.IsDragging());
    MoveOver(0);
    EXPECT_EQ(Manager.GetTarget(), Right->Tree->viewport());
    ASSERT_FALSE(Right->Controller.AcceptRows.empty());
    EXPECT_EQ(Right->Controller.AcceptRows.back(), 0) << "asked with the row under the cursor";
    EXPECT_TRUE(Manager.IsAccepted());
    QTest::mouseRelease(Right->Tree->viewport(), Qt::LeftButton, Qt::NoModifier, Right->RowPoint(0));
    EXPECT_FALSE(Manager.IsActive());
    EXPECT_EQ(Right->Controller.Drops, 1);
    EXPECT_EQ(Left->Controller.Ends, std::vector<bool>{true});
}

TEST_F(TreeDragTest, EscapeDropsNothingAndAClickDragsNothing) {
    Left->Controller.SelectIndex(1);
    StartDrag(1);
    MoveOver(1);
    ASSERT_TRUE(Manager.IsDragging());
    QTest::keyClick(Right->Tree, Qt::Key_Escape);
    EXPECT_FALSE(Manager.IsActive());
    EXPECT_EQ(Right->Controller.Drops, 0);
    EXPECT_EQ(Left->Controller.Ends, std::vector<bool>{false});

    QTest::mouseClick(Left->Tree->viewport(), Qt::LeftButton, Qt::NoModifier, Left->RowPoint(0));
    EXPECT_FALSE(Manager.IsActive());
    EXPECT_EQ(Left->Controller.Ends.size(), 1u) << "a press that never moved is no drag";
}

TEST_F(TreeDragTest, DataOfAnotherKindIsRefused) {
    EC_ns::TVAQEditCtrlDragObject Drag(nullptr, nullptr);
    const Basecontrol::TVAQDragHooks* Hooks = Manager.Hooks(Right->Tree->viewport());
    ASSERT_NE(Hooks, nullptr);
    for (int32_t Kind : {1, 0, 77}) {
        bool Accept = true;
        const QPoint At = Right->RowPoint(0);
        Hooks->Over({Kind, &Drag}, At.x(), At.y(), Basecontrol::TDragState::dsDragEnter, Accept);
        EXPECT_FALSE(Accept) << Kind;
        Hooks->Drop({Kind, &Drag}, At.x(), At.y());
    }
    EXPECT_TRUE(Right->Controller.AcceptRows.empty());
    EXPECT_EQ(Right->Controller.Drops, 0);
}

} // namespace
