// The source pickers' tool window and the parts of their frames.
#include "Plexor/EditorFrames/Qt/SourcePickerParts.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Editorframes_ns {

TVAQPickerWindow::TVAQPickerWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings, const QString& Name,
                                   const QString& Title, QSize Minimum)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      FSettings(Settings),
      FName(Name.toStdU16String()),
      FMinimum(Minimum),
      FLayout(new QVBoxLayout(this)) {
    setObjectName(Name);
    setWindowTitle(Title);
    FLayout->setContentsMargins(0, 0, 0, 0);
}

void TVAQPickerWindow::HoldFrame(QWidget* Frame, const QString& Name, QSize Client) {
    Frame->setObjectName(Name);
    FLayout->addWidget(Frame);
    setMinimumSize(FMinimum);
    resize(Client);
}

Plexor_ns::TPXConfig* TVAQPickerWindow::Settings() const {
    if (FSettings != nullptr)
        return FSettings;
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetSettings() : nullptr;
}

void TVAQPickerWindow::RestorePlacement() {
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
}

Plexor_ns::TPXFormPlacement TVAQPickerWindow::GetPlacement() {
    const QRect Frame = geometry();
    return {Frame.left(), Frame.top(), Frame.left() + Frame.width(), Frame.top() + Frame.height(),
            isMinimized() ? 1 : 0};
}

void TVAQPickerWindow::SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) {
    const int Width = std::max(FMinimum.width(), Placement.Right - Placement.Left);
    const int Height = std::max(FMinimum.height(), Placement.Bottom - Placement.Top);
    setGeometry(Placement.Left, Placement.Top, Width, Height);
}

void TVAQPickerWindow::showEvent(QShowEvent* Event) {
    RestorePlacement();
    QWidget::showEvent(Event);
    PickerShown();
}

void TVAQPickerWindow::hideEvent(QHideEvent* Event) {
    PickerTree()->StopSearchMode();
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->SaveFormPlacement(*this);
    QWidget::hideEvent(Event);
}

void TVAQPickerWindow::closeEvent(QCloseEvent* Event) {
    ClearPickerTarget();
    QWidget::closeEvent(Event);
}

void TVAQPickerWindow::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(Event);
        return;
    }
    // The first Escape ends a search, the next one hides the window.
    Vaqtree_ns::TVTFilterableStringTree* Tree = PickerTree();
    if (Tree->IsSearchModeActive())
        Tree->StopSearchMode();
    else
        hide();
    Event->accept();
}

void TVAQPickerWindow::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        PickerActivated();
}

// ---- the frame's parts

void DispatchPickerMessages(HWND Window, std::span<const UINT> Messages, bool On, bool& Registered) {
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    if (App == nullptr || Window == 0 || On == Registered)
        return;
    for (UINT Message : Messages)
        App->SetMessageDispatching(Message, Window, On, true);
    Registered = On;
}

Vaqtree_ns::TVTFilterableStringTree* AddPickerTree(QWidget& Frame, QBoxLayout& Layout, const QString& Name,
                                                   std::function<void()> Assign, std::function<void()> DragEnd) {
    auto* Tree = new Vaqtree_ns::TVTFilterableStringTree(&Frame);
    Tree->setObjectName(Name);
    Tree->SetFilterStartDelay(500);
    Tree->setHeaderHidden(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    Layout.addWidget(Tree, 1);
    Tree->OnDblClick = [Assign = std::move(Assign)](Vaqtree_ns::TVTNode* Node, int32_t) {
        if (Node != nullptr)
            Assign();
    };
    Tree->viewport()->installEventFilter(&Frame);
    Basecontrol::TVAQDragHooks Hooks;
    Hooks.End = [DragEnd = std::move(DragEnd)](QWidget*, int32_t, int32_t) { DragEnd(); };
    Basecontrol::TVAQDragManager::Instance().SetHooks(Tree->viewport(), std::move(Hooks));
    return Tree;
}

void ReleasePickerTree(QWidget& Frame, Vaqtree_ns::TVTFilterableStringTree& Tree) {
    Basecontrol::TVAQDragManager::Instance().RemoveHooks(Tree.viewport());
    Tree.viewport()->removeEventFilter(&Frame);
    Vaqtree_ns::TVTNodeStore& Store = Tree.Nodes();
    Store.OnInitNode = nullptr;
    Store.OnInitChildren = nullptr;
    Store.OnGetText = nullptr;
    Tree.OnFocusChanged = nullptr;
    Tree.OnSelectionChange = nullptr;
    Tree.OnDblClick = nullptr;
}

Vaqtree_ns::TVTNode* FirstSelectedNode(const Vaqtree_ns::TVTFilterableStringTree& Tree) {
    const std::vector<Vaqtree_ns::TVTNode*> Selected = Tree.SelectedNodes();
    return Selected.empty() ? nullptr : Selected.front();
}

TPickerShowAll AddShowAllPanel(QWidget& Frame, QBoxLayout& Layout, const QString& Name, int Height, int BoxTop,
                               std::function<void(bool)> Clicked) {
    TPickerShowAll Parts;
    Parts.Panel = new QWidget(&Frame);
    Parts.Panel->setObjectName(Name);
    Parts.Panel->setFixedHeight(Height);
    Parts.Box = new QCheckBox(QStringLiteral("Show All Devices"), Parts.Panel);
    Parts.Box->setObjectName(QStringLiteral("ShowAllDevsBox"));
    Parts.Box->setGeometry(8, BoxTop, 200, 17);
    QObject::connect(Parts.Box, &QCheckBox::clicked, &Frame, std::move(Clicked));
    Parts.Panel->hide();
    Layout.addWidget(Parts.Panel);
    return Parts;
}

TPickerButtons AddPickerButtons(QWidget& Frame, QBoxLayout& Layout, int Height, std::function<void()> Assign,
                                std::function<void()> Close) {
    TPickerButtons Parts;
    Parts.Panel = new QWidget(&Frame);
    Parts.Panel->setObjectName(QStringLiteral("PanelButtons"));
    Parts.Panel->setFixedHeight(Height);
    Parts.Assign = new QPushButton(QStringLiteral("Assign"), Parts.Panel);
    Parts.Assign->setObjectName(QStringLiteral("Assign"));
    Parts.Assign->setGeometry(76, 8, 77, 25);
    Parts.Assign->setEnabled(false);
    QObject::connect(Parts.Assign, &QPushButton::clicked, &Frame, std::move(Assign));
    Parts.Close = new QPushButton(QStringLiteral("Close"), Parts.Panel);
    Parts.Close->setObjectName(QStringLiteral("Close"));
    Parts.Close->setGeometry(159, 8, 77, 25);
    QObject::connect(Parts.Close, &QPushButton::clicked, &Frame, std::move(Close));
    Layout.addWidget(Parts.Panel);
    return Parts;
}

TPickerMenu AddFollowMenu(QWidget& Frame, Vaqtree_ns::TVTFilterableStringTree& Tree) {
    TPickerMenu Parts;
    Parts.Menu = new QMenu(&Frame);
    Parts.Menu->setObjectName(QStringLiteral("PopupMenu1"));
    Parts.FollowDestination = Parts.Menu->addAction(QStringLiteral("Auto Select"));
    Parts.FollowDestination->setObjectName(QStringLiteral("mnuFollowDestination"));
    Parts.FollowDestination->setCheckable(true);
    Parts.FollowDestination->setChecked(true);
    QMenu* Menu = Parts.Menu;
    QObject::connect(&Tree, &QWidget::customContextMenuRequested, &Frame,
                     [Menu, View = &Tree](const QPoint& At) { Menu->popup(View->viewport()->mapToGlobal(At)); });
    return Parts;
}

void SelectNextShownSibling(Vaqtree_ns::TVTFilterableStringTree& Tree, Vaqtree_ns::TVTNode* Node,
                            const std::function<bool(Vaqtree_ns::TVTNode*)>& Selectable) {
    Vaqtree_ns::TVTNodeStore& Store = Tree.Nodes();
    Vaqtree_ns::TVTNode* Parent = Node->Parent();
    const uint32_t Count = Store.ChildCount(Parent);
    for (uint32_t Index = Node->Index() + 1; Index < Count; ++Index) {
        Vaqtree_ns::TVTNode* Next = Store.Child(Parent, Index);
        if ((!Selectable || Selectable(Next)) && Store.IsNodeShown(Next)) {
            Tree.SelectNode(Next);
            Tree.ScrollIntoView(Next, false);
            return;
        }
    }
}

void ShowPickerHost(QWidget& Frame, bool Shown) {
    QWidget* Host = Frame.window();
    if (Host == nullptr || Host == &Frame)
        return;
    if (Shown)
        Host->show();
    else
        Host->hide();
}

Bo_ns::IBlockObject* PickedForObject(Bo_ns::IBlockObject* IDOwner) {
    if (IDOwner != nullptr && dynamic_cast<Pxd_ns::IPXObject*>(IDOwner) == nullptr)
        return IDOwner->GetParent();
    return IDOwner;
}

uint32_t PickerDeviceNumber(Bo_ns::IBlockObject* Object) {
    auto* PX = dynamic_cast<Pxd_ns::IPXObject*>(Object);
    return ASDeviceNumber(PX != nullptr ? PX->GetDevice() : nullptr);
}

} // namespace Editorframes_ns
