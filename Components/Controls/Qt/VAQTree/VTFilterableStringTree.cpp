// The filterable string tree: filter texts and timer, search mode with the panel or an edit of the form, the search
// keys and the selected text's colours.
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "VAQUtil/VAQColors.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace Vaqtree_ns {

namespace {

constexpr UINT_PTR FilterTimer = 1;
constexpr int PanelHeight = 22;
constexpr int EditLeft = 41;
constexpr Platform::TColor PaleYellow = 0x80FFFF;
constexpr Platform::TColor ColourNotKept = 0x1FFFFFFF;

// A control takes the focus only when it and every window it lies in are shown and enabled.
bool CanFocus(QWidget* Control) {
    return Control != nullptr && Control->isVisible() && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus;
}

void PostKey(QWidget* Target, int Key) {
    QCoreApplication::postEvent(Target, new QKeyEvent(QEvent::KeyPress, Key, Qt::NoModifier));
}

} // namespace

QColor ToQColor(Platform::TColor Color) {
    return QColor::fromRgba(Vaqpaint_ns::ColorToARGB(Color) | 0xFF000000u);
}

// ---- search edit

void TVTSearchEdit::keyPressEvent(QKeyEvent* Event) {
    QLineEdit::keyPressEvent(Event);
    if (Event->key() == Qt::Key_Escape)
        Event->accept();
}

// ---- colours

TVTAdditionalColors::TVTAdditionalColors(TVTFilterableStringTree* Owner) : FOwner(Owner) {
    FColors[0] = 0xFFFFFF;
    FColors[1] = Platform::clWindowText;
    FColors[2] = PaleYellow;
    // The contrast colour of the search edit's: by the weighted brightness of its red, green and blue.
    const uint32_t RGB = Platform::ColorToRGB(FColors[2]);
    const uint32_t Red = RGB & 0xFF, Green = (RGB >> 8) & 0xFF, Blue = (RGB >> 16) & 0xFF;
    FColors[3] = 61 * Red + 174 * Green + 21 * Blue < 0x8000 ? Platform::clWindow : Platform::clWindowText;
    FColors[4] = Platform::clWindowText;
    FColors[5] = ColourNotKept;
}

void TVTAdditionalColors::SetColor(size_t Index, Platform::TColor Value) {
    if (Index >= FColors.size() || FColors[Index] == Value)
        return;
    FColors[Index] = Value;
    if (FOwner != nullptr)
        FOwner->viewport()->update();
}

void TVTAdditionalColors::Assign(const TVTAdditionalColors& Source) {
    FColors = Source.FColors;
    if (FOwner != nullptr && FOwner->Nodes().UpdateCount() == 0)
        FOwner->viewport()->update();
}

// ---- tree

TVTFilterableStringTree::TVTFilterableStringTree(QWidget* Parent, size_t DataSize)
    : TVAQStringTree(Parent, DataSize), FAdditionalColors(this) {}

TVTFilterableStringTree::~TVTFilterableStringTree() {
    StopTimer();
    BindExternal(FExternalSearchEdit.data(), false);
    if (FSearchEdit != nullptr)
        FSearchEdit->removeEventFilter(this);
}

void TVTFilterableStringTree::MakePanel() {
    if (FSearchPanel != nullptr)
        return;
    FSearchPanel = new QFrame(this);
    FSearchPanel->setObjectName(QStringLiteral("SearchPanel"));
    FSearchPanel->setFrameShape(QFrame::NoFrame);
    FSearchPanel->setAutoFillBackground(true);
    FSearchPanel->setFixedHeight(PanelHeight);
    FSearchLabel = new QLabel(QStringLiteral("Search: "), FSearchPanel);
    FSearchLabel->setObjectName(QStringLiteral("SearchLabel"));
    FSearchEdit = new TVTSearchEdit(FSearchPanel);
    FSearchEdit->setObjectName(QStringLiteral("VSTInternalSearchEdit"));
    QPalette EditColours = FSearchEdit->palette();
    EditColours.setColor(QPalette::Base, ToQColor(PaleYellow));
    EditColours.setColor(QPalette::Text, ToQColor(Platform::clWindowText));
    FSearchEdit->setPalette(EditColours);
    FBtnClose = new QToolButton(FSearchPanel);
    FBtnClose->setObjectName(QStringLiteral("SearchCloseButton"));
    FBtnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FBtnClose->setAutoRaise(true);
    FBtnClose->setFocusPolicy(Qt::NoFocus);
    QObject::connect(FSearchEdit, &QLineEdit::textChanged, this,
                     [this](const QString& Text) { InternalEditChanged(Text); });
    FSearchEdit->installEventFilter(this);
    QObject::connect(FBtnClose, &QToolButton::clicked, this, [this] {
        QWidget* Target = FExternalSearchEdit ? static_cast<QWidget*>(this) : FSearchEdit;
        QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &Escape);
    });
    FSearchPanel->hide();
    FSearchEdit->hide();
    FSearchLabel->hide();
    // The edit follows the tree in the focus chain, as if the tree had made it with itself.
    QWidget::setTabOrder(this, FSearchEdit);
    PlacePanel();
}

QLineEdit* TVTFilterableStringTree::InternalSearchEdit() const {
    const_cast<TVTFilterableStringTree*>(this)->MakePanel();
    return FSearchEdit;
}

QFrame* TVTFilterableStringTree::SearchPanel() const {
    const_cast<TVTFilterableStringTree*>(this)->MakePanel();
    return FSearchPanel;
}

QToolButton* TVTFilterableStringTree::CloseButton() const {
    const_cast<TVTFilterableStringTree*>(this)->MakePanel();
    return FBtnClose;
}

QLineEdit* TVTFilterableStringTree::EditInUse() const {
    if (FExternalSearchEdit)
        return FExternalSearchEdit.data();
    return FShowInternalEdit ? InternalSearchEdit() : nullptr;
}

void TVTFilterableStringTree::RestartTimer(uint32_t Milliseconds) {
    ::KillTimer(MessageWindow(), FilterTimer);
    ::SetTimer(MessageWindow(), FilterTimer, std::max<uint32_t>(1, Milliseconds));
}

void TVTFilterableStringTree::StopTimer() {
    ::KillTimer(MessageWindow(), FilterTimer);
}

LRESULT TVTFilterableStringTree::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_TIMER && WParam == FilterTimer) {
        // One shot.
        StopTimer();
        if (FSearchMode && isVisible())
            ApplyTextFilter(false);
        return 0;
    }
    return TVAQStringTree::WindowProc(Msg, WParam, LParam);
}

void TVTFilterableStringTree::ApplyTextFilter(bool WithHiddenNodes) {
    if (Nodes().Filtering)
        return;
    TVTFilterHooks Hooks;
    if (OnGetUserdefinedTextFilter)
        Hooks.UserText = [this](TVTNode* Node, int32_t Column, UnicodeString& Text) {
            OnGetUserdefinedTextFilter(Node, Column, TVTTextType::Normal, Text);
        };
    if (OnNodeFilter)
        Hooks.NodeFilter = [this](TVTNode* Node) {
            bool Allowed = true;
            OnNodeFilter(Node, Allowed);
            return Allowed;
        };
    if (OnTextFilter)
        Hooks.TextFilter = [this](TVTNode* Node, int32_t Column) {
            bool Allowed = true;
            OnTextFilter(Node, Column, Allowed);
            return Allowed;
        };
    TVTNode* First = Vaqtree_ns::ApplyTextFilter(Nodes(), FTexts.Text(), ColumnCount(), Hooks, WithHiddenNodes);
    if (First != nullptr)
        ScrollIntoView(First, true);
    if (FShowInternalEdit && !FExternalSearchEdit && CanFocus(FSearchEdit) && window()->isActiveWindow())
        FSearchEdit->setFocus();
    viewport()->update();
}

void TVTFilterableStringTree::SetTextFilter(const UnicodeString& Text) {
    if (!FTexts.SetText(Text))
        return;
    if (CanFocus(FSearchEdit))
        FSearchEdit->setFocus();
    RestartTimer(FTexts.Text().empty() ? 1 : FFilterStartDelay);
    EnterSearchMode();
}

void TVTFilterableStringTree::SetIdxActiveFT(uint8_t Slot) {
    if (!FTexts.SetActive(Slot))
        return;
    const QString Text = Vaqforms_ns::ToQString(FTexts.Text());
    if (FExternalSearchEdit) {
        FExternalSearchEdit->setText(Text);
    } else {
        MakePanel();
        ShowPanel(false);
        LeaveSearchModeQuietly();
        const QSignalBlocker Quiet(FSearchEdit);
        FSearchEdit->setText(Text);
    }
    if (!FTexts.Text().empty()) {
        EnterSearchMode();
        RestartTimer(FFilterStartDelay);
    }
    ApplyTextFilter(false);
}

void TVTFilterableStringTree::ShowPanel(bool Show) {
    if (Show)
        MakePanel();
    else if (FSearchPanel == nullptr)
        return;
    FSearchPanel->setVisible(Show);
    FSearchEdit->setVisible(Show);
    FSearchLabel->setVisible(Show);
    if (Show)
        FSearchPanel->raise();
}

void TVTFilterableStringTree::FocusEdit(QLineEdit* Edit) {
    if (!CanFocus(Edit))
        return;
    Edit->setFocus();
    Edit->setCursorPosition(static_cast<int>(Edit->text().size()));
}

void TVTFilterableStringTree::EnterSearchMode() {
    if (!FSearchMode) {
        FSearchMode = true;
        if (FShowInternalEdit && !FExternalSearchEdit) {
            if (BottomSpace() == 0)
                SetBottomSpace(PanelHeight);
            MakePanel();
            LayoutPanel();
            ShowPanel(true);
        }
    }
    FocusEdit(EditInUse());
}

void TVTFilterableStringTree::LeaveSearchModeQuietly() {
    if (!FSearchMode)
        return;
    StopTimer();
    FSearchMode = false;
}

bool TVTFilterableStringTree::StopSearchMode() {
    if (FShowInternalEdit && !FExternalSearchEdit) {
        SetBottomSpace(0);
        if (FSearchEdit != nullptr)
            FSearchEdit->clear();
        ShowPanel(false);
        if (CanFocus(this))
            setFocus();
    }
    StopTimer();
    FSearchMode = false;
    if (QLineEdit* Edit = EditInUse())
        Edit->clear();
    ApplyTextFilter(false);
    viewport()->update();
    return true;
}

void TVTFilterableStringTree::SetInternalEditVisible(bool On) {
    FShowInternalEdit = On;
    ShowPanel(On && FSearchMode && !FExternalSearchEdit);
    viewport()->update();
}

void TVTFilterableStringTree::InternalEditChanged(const QString& Text) {
    if (!FExternalSearchEdit)
        SetTextFilter(Vaqforms_ns::FromQString(Text));
}

void TVTFilterableStringTree::ExternalEditChanged(const QString& Text) {
    QLineEdit* Edit = FExternalSearchEdit.data();
    if (Edit == nullptr)
        return;
    if (!FExternalColorKept) {
        FExternalOwnColor = Edit->palette().color(QPalette::Base);
        FExternalColorKept = true;
    }
    const QColor Wanted = Text.isEmpty() ? FExternalOwnColor : ToQColor(FAdditionalColors.DefaultSearchEditColor());
    if (Edit->palette().color(QPalette::Base) != Wanted) {
        QPalette Colours = Edit->palette();
        Colours.setColor(QPalette::Base, Wanted);
        Colours.setColor(QPalette::Text, ToQColor(FAdditionalColors.SearchTextColor()));
        Edit->setPalette(Colours);
        Edit->update();
    }
    if (Text.isEmpty())
        FExternalColorKept = false;
    SetTextFilter(Vaqforms_ns::FromQString(Text));
}

void TVTFilterableStringTree::BindExternal(QLineEdit* Edit, bool Bind) {
    if (Edit == nullptr)
        return;
    if (Bind) {
        FExternalChange = QObject::connect(Edit, &QLineEdit::textChanged, this,
                                           [this](const QString& Text) { ExternalEditChanged(Text); });
        // An edit that goes while the tree uses it is forgotten: the panel serves again.
        FExternalGone = QObject::connect(Edit, &QObject::destroyed, this, [this] {
            QObject::disconnect(FExternalChange);
            QObject::disconnect(FExternalGone);
            FExternalSearchEdit.clear();
        });
        Edit->installEventFilter(this);
    } else {
        QObject::disconnect(FExternalChange);
        QObject::disconnect(FExternalGone);
        Edit->removeEventFilter(this);
    }
}

void TVTFilterableStringTree::SetSearchEdit(QLineEdit* Edit) {
    if (Edit == FExternalSearchEdit.data())
        return;
    BindExternal(FExternalSearchEdit.data(), false);
    FExternalSearchEdit = Edit;
    FExternalObject = Edit;
    if (Edit != nullptr) {
        ShowPanel(false);
        BindExternal(Edit, true);
        FExternalColorKept = false;
    } else if (FSearchMode && FShowInternalEdit) {
        ShowPanel(true);
    }
}

void TVTFilterableStringTree::SelectNode(TVTNode* Node) {
    if (Node == nullptr) {
        const std::vector<TVTNode*> Selected = SelectedNodes();
        if (Selected.empty())
            return;
        Node = Selected.front();
    }
    selectionModel()->clearSelection();
    SetSelected(Node, true);
    selectionModel()->setCurrentIndex(IndexOf(Node, 0), QItemSelectionModel::NoUpdate);
}

bool TVTFilterableStringTree::PaintAllowed() {
    bool Allowed = true;
    if (OnPaintAllowed)
        OnPaintAllowed(Allowed);
    return Allowed;
}

QColor TVTFilterableStringTree::CellTextColor(TVTNode* Node, int32_t Column, const QColor&) const {
    const bool Focused = hasFocus() && Node != nullptr && (FullRowSelect() || Column == FocusedColumn());
    return ToQColor(FAdditionalColors.Color(Focused ? 0 : 1));
}

void TVTFilterableStringTree::Updating(bool Begin) {
    TVAQStringTree::Updating(Begin);
    if (Nodes().Filtering)
        return;
    // A tree its controller refills keeps its filter.
    if (Begin) {
        LeaveSearchModeQuietly();
    } else if (!FTexts.Text().empty()) {
        EnterSearchMode();
        ApplyTextFilter(false);
    }
}

// ---- keys

void TVTFilterableStringTree::keyPressEvent(QKeyEvent* Event) {
    if (OnKeyDown && OnKeyDown(Event)) {
        Event->accept();
        return;
    }
    const Qt::KeyboardModifiers Mods = Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int Key = Event->key();
    if (Key == Qt::Key_F && Mods == (Qt::ControlModifier | Qt::AltModifier)) {
        EnterSearchMode();
        Event->accept();
        return;
    }
    if (Key == Qt::Key_Escape && FSearchMode) {
        // Accepting the key removes its character.
        StopSearchMode();
        StopTimer();
        Event->accept();
        return;
    }
    if (Key == Qt::Key_Space && Mods == Qt::ControlModifier) {
        if (TVTNode* Node = FocusedNode())
            SetSelected(Node, !Selected(Node));
        Event->accept();
        return;
    }
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && Mods == Qt::ControlModifier) {
        TVTNode* Focused = FocusedNode();
        TVTNode* Next = Key == Qt::Key_Up ? Nodes().GetPreviousVisible(Focused) : Nodes().GetNextVisible(Focused);
        if (Next == nullptr || Focused == nullptr)
            Next = Key == Qt::Key_Up ? Nodes().GetFirstVisible() : Nodes().GetLastVisible();
        if (Next != nullptr)
            selectionModel()->setCurrentIndex(IndexOf(Next, 0), QItemSelectionModel::NoUpdate);
        Event->accept();
        return;
    }
    if (Key == Qt::Key_Backspace) {
        if (QLineEdit* Edit = EditInUse()) {
            QString Text = Edit->text();
            Text.chop(1);
            Edit->setText(Text);
        }
        Event->accept();
        return;
    }
    const QString Typed = Event->text();
    if (!Typed.isEmpty()) {
        // The tree's own key-press event comes first; the characters stay the filter's.
        if (OnKeyPress)
            OnKeyPress(Event);
        const QChar Char = Typed.at(0);
        if (Char.unicode() >= 32 && Char.unicode() != 127 && !(Mods & Qt::ControlModifier) && Key != Qt::Key_Escape) {
            if (QLineEdit* Edit = EditInUse())
                Edit->setText(Edit->text() + Typed);
            EnterSearchMode();
        }
        // Characters never reach the view's own key search.
        Event->accept();
        return;
    }
    QTreeView::keyPressEvent(Event);
}

bool TVTFilterableStringTree::eventFilter(QObject* Watched, QEvent* Event) {
    // The external edit is compared as an object: its events still come while it is being destroyed.
    const bool Ours = Watched == FSearchEdit || (Watched != nullptr && Watched == FExternalObject.data());
    if (!Ours)
        return TVAQStringTree::eventFilter(Watched, Event);
    if (Event->type() == QEvent::FocusIn && Watched == FSearchEdit) {
        FSearchEdit->selectAll();
        return false;
    }
    if (Event->type() != QEvent::KeyPress)
        return false;
    auto* Key = static_cast<QKeyEvent*>(Event);
    switch (Key->key()) {
    case Qt::Key_Escape:
        StopSearchMode();
        Key->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (CanFocus(this))
            setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        PostKey(this, Key->key());
        return true;
    default:
        return false;
    }
}

// ---- panel

void TVTFilterableStringTree::resizeEvent(QResizeEvent* Event) {
    TVAQStringTree::resizeEvent(Event);
    LayoutPanel();
}

void TVTFilterableStringTree::LayoutPanel() {
    if (FSearchPanel == nullptr)
        return;
    const bool Shown = FSearchMode && FShowInternalEdit && !FExternalSearchEdit;
    ShowPanel(false);
    PlacePanel();
    if (Shown) {
        ShowPanel(true);
        FocusEdit(FSearchEdit);
    }
}

void TVTFilterableStringTree::PlacePanel() {
    const int Border = frameWidth();
    FSearchPanel->setGeometry(Border, height() - Border - PanelHeight, std::max(0, width() - 2 * Border), PanelHeight);
    FSearchLabel->adjustSize();
    FSearchLabel->move(2, std::max(0, (PanelHeight - FSearchLabel->height()) / 2));
    const int Button = PanelHeight;
    FBtnClose->setGeometry(std::max(EditLeft, FSearchPanel->width() - Button), 0, Button, Button);
    FSearchEdit->setGeometry(EditLeft, 0, std::max(0, FBtnClose->x() - EditLeft), PanelHeight);
}

} // namespace Vaqtree_ns
