// The filterable string tree on Qt: the filter after typing on a stepped message clock, slots, refills, the search
// panel and an edit of the form, the search keys, the selected text's colours, the edit link and bad input.
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Messages.h"
#include "TestSupport/TestWatchdog.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Vaqtree_ns;

// The sample: "group" / "inner holder" / "xaBy"; "Ab top" with child "zzz"; "ab low"; "other".
struct TSample {
    TVTNode *Group, *Holder, *Match, *Top, *TopChild, *Low, *Other;
};

// A shown tree of three columns on a stepped message clock. Cells read "<name>", "<name> one", "<name> two".
class TTreeFixture : public ::testing::Test {
protected:
    vaqtest::TWatchdog Watchdog;
    std::atomic<int64_t> Now{5000};
    std::unique_ptr<TVTFilterableStringTree> Tree;
    std::map<TVTNode*, std::u16string> Names;
    int Passes = 0;

    void SetUp() override {
        Platform::SetMessageClock([this] { return Now.load(); });
        Tree = std::make_unique<TVTFilterableStringTree>();
        Tree->SetColumns({{u"Name", 120}, {u"One", 80}, {u"Two", 80}});
        Tree->Nodes().OnGetText = [this](TVTNode* Node, int32_t Column, TVTTextType, UnicodeString& Text) {
            Text = Names[Node];
            if (Column == 1)
                Text += u" one";
            if (Column == 2)
                Text += u" two";
        };
        // Counts the filter passes: the first node's first column is asked once per pass.
        Tree->OnGetUserdefinedTextFilter = [this](TVTNode* Node, int32_t Column, TVTTextType, UnicodeString&) {
            if (Node == Tree->Nodes().GetFirst() && Column == 0)
                ++Passes;
        };
        Tree->resize(400, 300);
        Tree->show();
        QApplication::setActiveWindow(Tree.get());
        Tree->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        Tree.reset();
        Platform::SetMessageClock(nullptr);
    }
    TVTNode* Add(TVTNode* Parent, const std::u16string& Name) {
        TVTNode* Node = Tree->Nodes().AddChild(Parent);
        Names[Node] = Name;
        Tree->Nodes().InitNode(Node);
        return Node;
    }
    void Step(int64_t Ms) {
        Now += Ms;
        Platform::ProcessMessages();
        QApplication::processEvents();
    }
    bool RowShown(TVTNode* Node) {
        const QModelIndex Index = Tree->IndexOf(Node);
        return !Tree->isRowHidden(Index.row(), Index.parent());
    }
    void Type(QWidget* Target, const QString& Text) { QTest::keyClicks(Target, Text); }
    TSample Fill() {
        TSample S{};
        S.Group = Add(nullptr, u"group");
        S.Holder = Add(S.Group, u"inner holder");
        S.Match = Add(S.Holder, u"xaBy");
        S.Top = Add(nullptr, u"Ab top");
        S.TopChild = Add(S.Top, u"zzz");
        S.Low = Add(nullptr, u"ab low");
        S.Other = Add(nullptr, u"other");
        return S;
    }
};

TEST_F(TTreeFixture, TypingFiltersOnceAfterThePauseAndClearingShowsAllAgain) {
    const TSample S = Fill();
    Type(Tree.get(), QStringLiteral("a"));
    Step(100);
    Type(Tree.get(), QStringLiteral("b"));
    EXPECT_TRUE(Tree->IsSearchModeActive());
    EXPECT_TRUE(Tree->SearchPanel()->isVisible());
    EXPECT_EQ(Tree->InternalSearchEdit()->text(), QStringLiteral("ab"));
    Step(499);
    EXPECT_EQ(Passes, 0);
    Step(1);
    EXPECT_EQ(Passes, 1);
    EXPECT_EQ(Tree->TextFilter(), u"AB");
    for (TVTNode* Kept : {S.Group, S.Holder, S.Match, S.Top, S.Low})
        EXPECT_TRUE(RowShown(Kept));
    for (TVTNode* Gone : {S.TopChild, S.Other})
        EXPECT_FALSE(RowShown(Gone));
    EXPECT_TRUE(Tree->isExpanded(Tree->IndexOf(S.Group)));
    EXPECT_TRUE(Tree->isExpanded(Tree->IndexOf(S.Holder)));
    Step(2000);
    EXPECT_EQ(Passes, 1); // one shot

    // The same text in another case starts no timer.
    Tree->SetTextFilter(u"aB");
    EXPECT_EQ(Platform::NextTimerDueMs(), -1);

    // Clearing: every node back after 1 ms, the panel stays.
    Tree->InternalSearchEdit()->clear();
    Step(0);
    EXPECT_FALSE(RowShown(S.Other));
    Step(1);
    for (TVTNode* Each : {S.TopChild, S.Other})
        EXPECT_TRUE(RowShown(Each));
    EXPECT_TRUE(Tree->SearchPanel()->isVisible());

    // Escape in the edit closes the panel with an empty text.
    Type(Tree->InternalSearchEdit(), QStringLiteral("zz"));
    Step(500);
    EXPECT_FALSE(RowShown(S.Other));
    QTest::keyClick(Tree->InternalSearchEdit(), Qt::Key_Escape);
    EXPECT_FALSE(Tree->IsSearchModeActive());
    EXPECT_FALSE(Tree->SearchPanel()->isVisible());
    EXPECT_TRUE(Tree->InternalSearchEdit()->text().isEmpty());
    EXPECT_TRUE(RowShown(S.Other));
}

TEST_F(TTreeFixture, SlotsRefillsAndHooks) {
    const TSample S = Fill();
    Tree->SetTextFilter(u"ab");
    Step(500);
    EXPECT_FALSE(RowShown(S.Other));

    // A slot with a text applies at once; switching back brings the other text.
    Tree->SetIdxActiveFT(3);
    EXPECT_EQ(Tree->TextFilter(), u"");
    EXPECT_TRUE(RowShown(S.Other));
    Tree->SetTextFilter(u"other");
    Step(500);
    Tree->SetIdxActiveFT(0);
    EXPECT_EQ(Tree->TextFilter(), u"AB");
    EXPECT_FALSE(RowShown(S.Other));
    EXPECT_TRUE(RowShown(S.Low));
    Tree->SetIdxActiveFT(3);
    EXPECT_TRUE(RowShown(S.Other));
    EXPECT_FALSE(RowShown(S.Low));
    Tree->SetIdxActiveFT(0);

    // A refill inside an update keeps the filter and applies it at the end.
    Tree->BeginUpdate();
    EXPECT_FALSE(Tree->IsSearchModeActive());
    TVTNode* Late = Add(nullptr, u"late");
    TVTNode* LateMatch = Add(nullptr, u"late ab");
    Tree->EndUpdate();
    EXPECT_TRUE(Tree->IsSearchModeActive());
    EXPECT_FALSE(RowShown(Late));
    EXPECT_TRUE(RowShown(LateMatch));

    // A node filter answering false keeps a matching node and leaves its parents as they are.
    Tree->OnNodeFilter = [&](TVTNode* Node, bool& Allowed) { Allowed = Node != S.Match; };
    Tree->collapse(Tree->IndexOf(S.Group));
    Tree->ApplyTextFilter(false);
    EXPECT_FALSE(Tree->Nodes().IsFiltered(S.Match));
    EXPECT_TRUE(Tree->Nodes().IsFiltered(S.Group));
    EXPECT_FALSE(Tree->isExpanded(Tree->IndexOf(S.Group)));
    Tree->OnNodeFilter = nullptr;

    // Painting asks first.
    int Asked = 0;
    Tree->OnPaintAllowed = [&](bool& Allowed) {
        ++Asked;
        Allowed = false;
    };
    const QImage Blank = Tree->viewport()->grab().toImage();
    EXPECT_GT(Asked, 0);
    EXPECT_EQ(Blank.pixelColor(10, 5), Blank.pixelColor(200, 100));
}

TEST_F(TTreeFixture, AnEditOfTheFormServesInsteadOfThePanel) {
    const TSample S = Fill();
    auto Edit = std::make_unique<QLineEdit>();
    Edit->show();
    QPalette Own = Edit->palette();
    Own.setColor(QPalette::Base, Qt::white);
    Edit->setPalette(Own);
    Tree->SetSearchEdit(Edit.get());
    Type(Tree.get(), QStringLiteral("ab"));
    EXPECT_EQ(Edit->text(), QStringLiteral("ab"));
    EXPECT_FALSE(Tree->SearchPanel()->isVisible());
    EXPECT_EQ(Edit->palette().color(QPalette::Base), QColor(255, 255, 128));
    Step(500);
    EXPECT_FALSE(RowShown(S.Other));
    Edit->clear();
    EXPECT_EQ(Edit->palette().color(QPalette::Base), QColor(Qt::white));
    Step(1);
    EXPECT_TRUE(RowShown(S.Other));
    EXPECT_FALSE(Tree->SearchPanel()->isVisible());

    // The edit goes while the tree uses it: the panel serves again.
    Edit.reset();
    EXPECT_EQ(Tree->SearchEdit(), nullptr);
    Tree->setFocus();
    Tree->StopSearchMode();
    Type(Tree.get(), QStringLiteral("o"));
    EXPECT_TRUE(Tree->SearchPanel()->isVisible());
    EXPECT_EQ(Tree->InternalSearchEdit()->text(), QStringLiteral("o"));
}

TEST_F(TTreeFixture, SearchPanelLayoutAndKeys) {
    const TSample S = Fill();
    QTest::keyClick(Tree.get(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(Tree->IsSearchModeActive());
    QLineEdit* Edit = Tree->InternalSearchEdit();
    EXPECT_EQ(Edit->objectName(), QStringLiteral("VSTInternalSearchEdit"));
    EXPECT_EQ(Edit->x(), 41);
    EXPECT_EQ(Edit->height(), 22);
    EXPECT_EQ(Edit->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(Tree->SearchPanel()->findChild<QLabel*>()->text(), QStringLiteral("Search: "));
    EXPECT_EQ(Tree->BottomSpace(), 22);

    // Characters typed into the tree go to the edit; Backspace takes one away.
    Tree->setFocus();
    Type(Tree.get(), QStringLiteral("abc"));
    QTest::keyClick(Tree.get(), Qt::Key_Backspace);
    EXPECT_EQ(Edit->text(), QStringLiteral("ab"));
    Step(500);

    // Enter focuses the tree; Up and Down in the edit move the tree's focus through the shown rows.
    Tree->SetFocusedNode(S.Group);
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Tree->FocusedNode(), S.Holder);
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_TRUE(Tree->hasFocus());

    // Ctrl+Space toggles the focused node's selection; Ctrl+Up at the first shown node stays there.
    const bool Was = Tree->Selected(S.Holder);
    QTest::keyClick(Tree.get(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_NE(Tree->Selected(S.Holder), Was);
    QTest::keyClick(Tree.get(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Tree->Selected(S.Holder), Was);
    Tree->SetFocusedNode(S.Group);
    QTest::keyClick(Tree.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Tree->FocusedNode(), S.Group);
    QTest::keyClick(Tree.get(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Tree->FocusedNode(), S.Holder);

    // The close button ends search mode.
    QTest::mouseClick(Tree->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(Tree->IsSearchModeActive());
    EXPECT_EQ(Tree->BottomSpace(), 0);
    EXPECT_TRUE(RowShown(S.Other));
}

// The panel is made at the first search: it lies along the bottom of the tree as sized by then, and its edit comes
// right after the tree in the focus chain, so Tab leads on to the control made after the tree.
TEST_F(TTreeFixture, APanelMadeAtTheFirstSearchFitsTheTreeAndFollowsItInTheFocusChain) {
    QWidget Window;
    auto* List = new TVTFilterableStringTree(&Window);
    auto* After = new QLineEdit(&Window);
    Window.resize(500, 400);
    List->setGeometry(0, 0, 300, 200);
    After->setGeometry(0, 300, 100, 20);
    Window.show();
    QApplication::setActiveWindow(&Window);
    List->resize(320, 240);
    List->setFocus();
    QApplication::processEvents();

    Type(List, QStringLiteral("x"));
    ASSERT_TRUE(List->IsSearchModeActive());
    QFrame* Panel = List->SearchPanel();
    ASSERT_TRUE(Panel->isVisible());
    const int Border = List->frameWidth();
    EXPECT_EQ(Panel->geometry(), QRect(Border, 240 - Border - 22, 320 - 2 * Border, 22));
    EXPECT_EQ(List->InternalSearchEdit()->text(), QStringLiteral("x"));
    List->InternalSearchEdit()->setFocus();
    QTest::keyClick(List->InternalSearchEdit(), Qt::Key_Tab);
    EXPECT_TRUE(After->hasFocus());
}

TEST_F(TTreeFixture, ColoursAndTheSelectedText) {
    TVTAdditionalColors& Colours = Tree->AdditionalColor();
    EXPECT_EQ(Colours.Color(0), 0xFFFFFF);
    EXPECT_EQ(Colours.Color(2), 0x80FFFF);
    EXPECT_EQ(Colours.Color(3), Platform::clWindowText); // 61 x 255 + 174 x 255 + 21 x 128 = 62613
    EXPECT_EQ(Colours.Color(5), 0x1FFFFFFF);

    // The selected row's text in colour 0 with the focus, 1 without (pure red and green to probe for).
    TVTNode* Node = Add(nullptr, u"MMMMMMMM");
    Tree->SetFullRowSelect(true);
    Colours.SetColor(0, 0x0000FF);
    Colours.SetColor(1, 0x00FF00);
    Tree->SelectNode(Node);
    // The text's strokes are smoothed at their edges: a pixel close to the pure colour is enough.
    auto Holds = [&](const QColor& Wanted) {
        const QImage Shot = Tree->viewport()->grab().toImage();
        const QRect Row = Tree->CellRect(Node, 0);
        for (int Y = Row.top(); Y <= Row.bottom(); ++Y)
            for (int X = Row.left(); X <= Row.right(); ++X) {
                const QColor Pixel = Shot.pixelColor(X, Y);
                if (std::abs(Pixel.red() - Wanted.red()) < 60 && std::abs(Pixel.green() - Wanted.green()) < 60 &&
                    std::abs(Pixel.blue() - Wanted.blue()) < 60)
                    return true;
            }
        return false;
    };
    Tree->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Tree->hasFocus());
    EXPECT_TRUE(Holds(QColor(255, 0, 0)));
    EXPECT_FALSE(Holds(QColor(0, 255, 0)));
    Tree->clearFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Holds(QColor(0, 255, 0)));
}

// ---- edit link

class TEditFixture : public TTreeFixture {
protected:
    TVTNode* Cell = nullptr;
    std::vector<UnicodeString> Written;
    int Changed = 0;
    std::function<QWidget*()> MakeControl;
    QPointer<QWidget> LastControl;

    void SetUp() override {
        TTreeFixture::SetUp();
        Cell = Add(nullptr, u"x7");
        Tree->OnNewText = [this](TVTNode*, int32_t Column, const UnicodeString& Text) {
            EXPECT_EQ(Column, 1);
            Written.push_back(Text);
        };
        Tree->OnEditChanged = [this](TVTFilterableStringTree*, TVTNode*, int32_t, QWidget*) { ++Changed; };
        Tree->OnCreateEditor = [this](TVTNode*, int32_t) -> std::shared_ptr<IVTEditLink> {
            QWidget* Control = MakeControl();
            LastControl = Control;
            return std::make_shared<TCustomEditLink>(Control);
        };
    }
};

TEST_F(TEditFixture, EditBoxWritesOnlyAChange) {
    MakeControl = [] { return new QLineEdit(QStringLiteral("x7 one")); };
    ASSERT_TRUE(Tree->EditNode(Cell, 1));
    EXPECT_TRUE(LastControl->isVisible());
    EXPECT_EQ(LastControl->geometry(), Tree->CellRect(Cell, 1));
    QTest::keyClick(LastControl, Qt::Key_Return);
    EXPECT_TRUE(Written.empty());
    EXPECT_EQ(Changed, 0);
    EXPECT_FALSE(Tree->IsEditing());

    // Escape leaves the cell as it was.
    ASSERT_TRUE(Tree->EditNode(Cell, 1));
    QTest::keyClicks(LastControl, QStringLiteral("zz"));
    QTest::keyClick(LastControl, Qt::Key_Escape);
    EXPECT_TRUE(Written.empty());

    // A change is written once, also when the change handler ends the edit again.
    Tree->OnEditChanged = [this](TVTFilterableStringTree* T, TVTNode*, int32_t, QWidget*) {
        ++Changed;
        T->EndEditNode();
    };
    ASSERT_TRUE(Tree->EditNode(Cell, 1));
    QTest::keyClicks(LastControl, QStringLiteral("!"));
    EXPECT_TRUE(Tree->EndEditNode());
    ASSERT_EQ(Written.size(), 1u);
    EXPECT_EQ(Written[0], u"x7 one!");
    EXPECT_EQ(Changed, 1);

    // The control goes once the tree handles the link's release, after the link.
    QPointer<QWidget> Control = LastControl;
    ASSERT_FALSE(Control.isNull());
    Platform::ProcessMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Control.isNull());
}

TEST_F(TEditFixture, ComboAndSpinEditors) {
    MakeControl = [] {
        auto* Combo = new QComboBox();
        Combo->addItems({QStringLiteral("x7 one"), QStringLiteral("other")});
        return Combo;
    };
    ASSERT_TRUE(Tree->EditNode(Cell, 1));
    auto* Combo = static_cast<QComboBox*>(LastControl.data());
    EXPECT_EQ(Combo->currentText(), QStringLiteral("x7 one"));
    // Picking ends the edit at once with the item's text.
    Combo->setCurrentIndex(1);
    emit Combo->activated(1);
    EXPECT_FALSE(Tree->IsEditing());
    ASSERT_EQ(Written.size(), 1u);
    EXPECT_EQ(Written[0], u"other");

    // A spin box on a text that is no number starts at 0.
    MakeControl = [] {
        auto* Spin = new QSpinBox();
        Spin->setRange(-100, 100);
        Spin->setValue(9);
        return Spin;
    };
    ASSERT_TRUE(Tree->EditNode(Cell, 1));
    EXPECT_EQ(static_cast<QSpinBox*>(LastControl.data())->value(), 0);
    Tree->CancelEditNode();

    // Up and Down in an open edit box move in the tree.
    TVTNode* Next = Add(nullptr, u"next");
    Tree->SetFocusedNode(Cell);
    MakeControl = [] { return new QLineEdit(); };
    ASSERT_TRUE(Tree->EditNode(Cell, 1));
    QTest::keyClick(LastControl, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Tree->FocusedNode(), Next);
    Tree->CancelEditNode();
}

TEST_F(TEditFixture, ReleaseMessagesAndForeignTrees) {
    // A release naming a control the tree was not handed is ignored (nothing is freed from the message).
    auto Foreign = std::make_unique<QLineEdit>();
    QPointer<QLineEdit> Watch = Foreign.get();
    ::PostMessage(Tree->MessageWindow(), VT_WM_RELEASE_EDIT_CONTROL, reinterpret_cast<WPARAM>(Foreign.get()), 0);
    ::PostMessage(Tree->MessageWindow(), VT_WM_RELEASE_EDIT_CONTROL, 0x1234, 0);
    Platform::ProcessMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Watch.isNull());

    // A tree that is not a filterable one: nothing prepared, nothing placed.
    TVAQStringTree Plain;
    Plain.Nodes().SetChildCount(Plain.Nodes().Root(), 1);
    auto* Control = new QLineEdit(&Plain);
    TCustomEditLink Link(Control);
    EXPECT_FALSE(Link.PrepareEdit(&Plain, Plain.Nodes().Child(Plain.Nodes().Root(), 0), 0));
    EXPECT_EQ(Plain.OwnedEditControls(), 0u);

    // A control whose parent goes first is not freed again by the tree.
    MakeControl = [] { return new QLineEdit(); };
    ASSERT_TRUE(Tree->EditNode(Cell, 1));
    Tree->CancelEditNode();
    Tree.reset();
    Platform::ProcessMessages();
    SUCCEED();
}

// ---- helpers and bad input

TEST_F(TTreeFixture, MouseOverANodesText) {
    TVTNode* Node = Add(nullptr, u"abc");
    QApplication::processEvents();
    const QRect Row = Tree->CellRect(Node, 0);
    EXPECT_TRUE(IsMouseOverNode(*Tree, Tree->viewport()->mapToGlobal(Row.topLeft() + QPoint(4, Row.height() / 2))));
    EXPECT_FALSE(IsMouseOverNode(*Tree, Tree->viewport()->mapToGlobal(QPoint(10, 250))));
    EXPECT_TRUE(IsNodeShown(*Tree, Node));
}

TEST_F(TTreeFixture, AMillionLazyNodesInitialiseOnlyAScreen) {
    int Inits = 0;
    Tree->Nodes().OnInitNode = [&](TVTNode*, TVTNode*, uint16_t&) { ++Inits; };
    Tree->Nodes().OnInitChildren = [](TVTNode*, uint32_t& Count) { Count = 100000; };
    Tree->Nodes().SetChildCount(Tree->Nodes().Root(), 1000000);
    QApplication::processEvents();
    Tree->viewport()->grab();
    EXPECT_LT(Inits, 1000);
    // An init-children event that adds 100,000 children.
    TVTNode* First = Tree->Nodes().GetFirst();
    Tree->Nodes().SetState(First, nsHasChildren, true);
    Tree->expand(Tree->IndexOf(First));
    EXPECT_EQ(Tree->Nodes().ChildCount(First), 100000u);
    Tree->Nodes().SetChildCount(Tree->Nodes().Root(), 0);
}

TEST_F(TTreeFixture, DamagedTextsAndOddFilterSettings) {
    // Texts of 1 MiB with lone surrogates, a filter of 64 KiB, odd delays and slots.
    std::u16string Huge(1 << 19, u'a');
    Huge[5] = char16_t(0xDC00);
    Huge[70] = char16_t(0xD800);
    TVTNode* Big = Add(nullptr, Huge);
    Tree->viewport()->grab();
    Tree->SetFilterStartDelay(0);
    Tree->SetTextFilter(UnicodeString(std::u16string(65536, u'b')));
    Step(1);
    EXPECT_FALSE(RowShown(Big));
    Tree->SetFilterStartDelay(0xFFFFFFFF);
    Tree->SetTextFilter(u"b");
    Step(100000);
    Tree->SetIdxActiveFT(255);
    EXPECT_EQ(Tree->IdxActiveFT(), 255);
    EXPECT_TRUE(RowShown(Big));

    // The focused node cannot be removed from inside the filter.
    Tree->SetFocusedNode(Big);
    bool Removed = true;
    Tree->OnNodeFilter = [&](TVTNode* Node, bool& Allowed) {
        Removed = Tree->Nodes().DeleteNode(Node);
        Allowed = true;
    };
    Tree->SetIdxActiveFT(0);
    Tree->SetTextFilter(u"A");
    Tree->ApplyTextFilter(false);
    EXPECT_FALSE(Removed);
    EXPECT_EQ(Tree->FocusedNode(), Big);
}

} // namespace

// A tree of one column shows a horizontal scroll bar only when a row's text is wider than the tree, whatever width
// its column was given; its column then reaches to the longest text.
TEST(OneColumnTree, ScrollsSidewaysOnlyForARowWiderThanTheTree) {
    vaqtest::TWatchdog Watchdog;
    struct TCase {
        int TreeWidth;
        int ColumnWidth;
        int TextLength;
        bool Scrolls;
    };
    for (const TCase& Case : {TCase{150, 200, 8, false}, TCase{400, 200, 8, false}, TCase{150, 200, 120, true},
                              TCase{400, 100, 120, true}}) {
        TVTFilterableStringTree Tree;
        Tree.SetColumns({{u"Name", Case.ColumnWidth}});
        const std::u16string Long(static_cast<size_t>(Case.TextLength), u'w');
        Tree.Nodes().OnGetText = [&](TVTNode*, int32_t, TVTTextType, UnicodeString& Text) { Text = Long; };
        TVTNode* Parent = Tree.Nodes().AddChild(nullptr);
        Tree.Nodes().InitNode(Parent);
        for (int I = 0; I < 3; ++I)
            Tree.Nodes().InitNode(Tree.Nodes().AddChild(Parent));
        Tree.expandAll();
        Tree.resize(Case.TreeWidth, 200);
        Tree.show();
        QApplication::processEvents();
        const int Text = Tree.fontMetrics().horizontalAdvance(QString(Case.TextLength, QLatin1Char('w')));
        EXPECT_EQ(Tree.horizontalScrollBar()->maximum() > 0, Case.Scrolls)
            << Case.TreeWidth << " " << Case.ColumnWidth << " " << Case.TextLength;
        if (Case.Scrolls)
            EXPECT_GE(Tree.columnWidth(0), Text) << "the longest text can be scrolled to";
        else
            EXPECT_EQ(Tree.columnWidth(0), Tree.viewport()->width()) << "the column fills the tree";
    }
}
