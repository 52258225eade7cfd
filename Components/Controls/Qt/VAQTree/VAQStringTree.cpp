// The layer's string tree on Qt: the item model over the node store, rows hidden by the nodes' states, the hooks
// and the in-place editing with edit links.
#include "Components/Controls/Qt/VAQTree/VAQStringTree.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace Vaqtree_ns {

namespace {

// The most characters of a cell the view lays out.
constexpr size_t ShownTextLimit = 4096;

} // namespace

// The item model: an index's internal pointer is the node its row hangs under, so that the view lays out rows whose
// node records are not made yet; a record is made when the view asks for a row's data or children, and the node is
// initialised when it asks for its data.
class TVAQStringTree::TModel final : public QAbstractItemModel {
public:
    explicit TModel(TVAQStringTree& Tree) : FTree(Tree), FNodes(Tree.FNodes) {}

    TVTNode* NodeOf(const QModelIndex& Index) const {
        if (!Index.isValid() || Index.model() != this)
            return nullptr;
        return FNodes.ChildRecord(static_cast<TVTNode*>(Index.internalPointer()), static_cast<uint32_t>(Index.row()));
    }
    TVTNode* NodeOrRoot(const QModelIndex& Index) const { return Index.isValid() ? NodeOf(Index) : FNodes.Root(); }
    QModelIndex Make(TVTNode* Node, int Column) const {
        if (Node == nullptr || Node == FNodes.Root() || Node->Parent() == nullptr)
            return {};
        return createIndex(static_cast<int>(Node->Index()), Column, Node->Parent());
    }
    int32_t CellColumn(int Column) const { return FTree.ColumnCount() > 0 ? Column : -1; }

    QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override {
        if (Row < 0 || Column < 0 || Column >= columnCount(Parent))
            return {};
        TVTNode* Under = NodeOrRoot(Parent);
        if (Under == nullptr || static_cast<uint32_t>(Row) >= FNodes.ChildCount(Under))
            return {};
        return createIndex(Row, Column, Under);
    }
    QModelIndex parent(const QModelIndex& Index) const override {
        if (!Index.isValid())
            return {};
        return Make(static_cast<TVTNode*>(Index.internalPointer()), 0);
    }
    int rowCount(const QModelIndex& Parent) const override {
        if (Parent.column() > 0)
            return 0;
        TVTNode* Node = NodeOrRoot(Parent);
        return Node != nullptr ? static_cast<int>(std::min<uint32_t>(FNodes.ChildCount(Node), INT32_MAX)) : 0;
    }
    int columnCount(const QModelIndex&) const override { return std::max(1, FTree.ColumnCount()); }
    // The view asks every row it lays out: a row without a record yet, or a node not yet initialised, answers from
    // what is known, and the view lays out again when a node's initialisation gives it children.
    bool hasChildren(const QModelIndex& Parent) const override {
        if (!Parent.isValid())
            return FNodes.ChildCount(FNodes.Root()) > 0;
        if (Parent.column() > 0)
            return false;
        TVTNode* Node = static_cast<TVTNode*>(Parent.internalPointer())->MadeChild(static_cast<uint32_t>(Parent.row()));
        if (Node == nullptr || !Node->Has(nsInitialized))
            return Node != nullptr && Node->Has(nsHasChildren);
        return FNodes.HasChildren(Node);
    }
    // Initialises the node of a row the view shows.
    void Init(TVTNode* Node) const {
        if (Node->Has(nsInitialized))
            return;
        FNodes.InitNode(Node);
        if (Node->Has(nsHasChildren))
            FTree.RelayoutLater();
    }
    QVariant data(const QModelIndex& Index, int Role) const override {
        TVTNode* Node = NodeOf(Index);
        if (Node == nullptr)
            return {};
        Init(Node);
        switch (Role) {
        case Qt::DisplayRole: {
            if (FTree.OnOwnerDrawText && FTree.OnOwnerDrawText(Node, CellColumn(Index.column())))
                return {};
            // No cell shows more than a screen's width of text: a huge text is cut before it is laid out.
            const UnicodeString Text = FNodes.Text(Node, CellColumn(Index.column()));
            return Vaqforms_ns::ToQString(std::u16string_view(Text).substr(0, ShownTextLimit));
        }
        case Qt::DecorationRole:
            return CellIcon(Node, CellColumn(Index.column()));
        case Qt::ToolTipRole:
            if (FTree.OnGetHint) {
                UnicodeString Hint;
                FTree.OnGetHint(Node, CellColumn(Index.column()), Hint);
                if (!Hint.empty())
                    return Vaqforms_ns::ToQString(Hint);
            }
            return {};
        case Qt::CheckStateRole:
            if (Index.column() == std::max(0, FTree.MainColumn) && FTree.OnGetCheckState) {
                const int32_t State = FTree.OnGetCheckState(Node);
                // 4: some of what the box stands for is checked.
                if (State == 4)
                    return Qt::PartiallyChecked;
                if (State >= 0)
                    return static_cast<Qt::CheckState>(std::min(State, 2));
            }
            return {};
        case Qt::SizeHintRole:
            if (FTree.OnGetRowHeight) {
                int32_t Height = FTree.fontMetrics().height() + 4;
                FTree.OnGetRowHeight(Node, Height);
                return QSize(-1, std::clamp(Height, 1, 4096));
            }
            return {};
        default:
            return {};
        }
    }
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
        TVTNode* Node = NodeOf(Index);
        if (Node == nullptr || Role != Qt::CheckStateRole || !FTree.OnChecked)
            return false;
        FTree.OnChecked(Node, Value.toInt());
        emit dataChanged(Index, Index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& Index) const override {
        if (!Index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags Flags = Qt::ItemIsEnabled;
        if (!FTree.OnCanSelect || FTree.OnCanSelect(NodeOf(Index)))
            Flags |= Qt::ItemIsSelectable;
        if (FTree.OnGetCheckState && Index.column() == std::max(0, FTree.MainColumn))
            Flags |= Qt::ItemIsUserCheckable;
        return Flags;
    }
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
        if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0 && Section < FTree.ColumnCount())
            return Vaqforms_ns::ToQString(FTree.FColumns[static_cast<size_t>(Section)].Text);
        return {};
    }

    void Structure(TVTNode* Parent, uint32_t First, uint32_t Count, bool Insert, bool Done) {
        const QModelIndex ParentIndex = Make(Parent, 0);
        const int From = static_cast<int>(First);
        const int To = static_cast<int>(First + Count - 1);
        if (Insert)
            Done ? endInsertRows() : beginInsertRows(ParentIndex, From, To);
        else
            Done ? endRemoveRows() : beginRemoveRows(ParentIndex, From, To);
    }
    void Reset(bool Done) { Done ? endResetModel() : beginResetModel(); }
    void PicturesChanged() {
        if (rowCount({}) > 0)
            emit dataChanged(index(0, 0, {}), index(rowCount({}) - 1, columnCount({}) - 1, {}), {Qt::DecorationRole});
    }

private:
    // The cell's pictures from the get-image event: the usual one and the selected row's.
    QVariant CellIcon(TVTNode* Node, int32_t Column) const {
        if (!FTree.OnGetImageIndex || FTree.FImages.empty())
            return {};
        const auto Picture = [&](TVTImageKind Kind) -> const QPixmap* {
            int32_t At = -1;
            FTree.OnGetImageIndex(Node, Kind, Column, At);
            return At >= 0 && static_cast<size_t>(At) < FTree.FImages.size() ? &FTree.FImages[static_cast<size_t>(At)]
                                                                             : nullptr;
        };
        const QPixmap* Normal = Picture(TVTImageKind::Normal);
        const QPixmap* Selected = Picture(TVTImageKind::Selected);
        if (Normal == nullptr && Selected == nullptr)
            return {};
        // A selected row shows its picture as given, not tinted by the style.
        QIcon Icon;
        Icon.addPixmap(Normal != nullptr ? *Normal : *Selected, QIcon::Normal);
        Icon.addPixmap(Selected != nullptr ? *Selected : *Normal, QIcon::Selected);
        return Icon;
    }

    TVAQStringTree& FTree;
    TVTNodeStore& FNodes;
};

TVAQStringTree::TVAQStringTree(QWidget* Parent, size_t DataSize)
    : QTreeView(Parent), FNodes(DataSize), FModel(std::make_unique<TModel>(*this)) {
    setUniformRowHeights(true);
    setModel(FModel.get());
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    FNodes.OnStructure = [this](TVTNode* Parent, uint32_t First, uint32_t Count, bool Insert, bool Done) {
        if (!Insert && !Done && FEditNode != nullptr)
            for (TVTNode* Each = FEditNode; Each != nullptr; Each = Each->Parent())
                if (Each->Parent() == Parent && Each->Index() >= First && Each->Index() < First + Count) {
                    CancelEditNode();
                    break;
                }
        FModel->Structure(Parent, First, Count, Insert, Done);
    };
    FNodes.OnUpdating = [this](bool Begin) { Updating(Begin); };
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& Index) { FNodes.SetExpanded(NodeOf(Index), true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& Index) { FNodes.SetExpanded(NodeOf(Index), false); });
    FWindow = ::AllocateHWnd(
        [this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) { return WindowProc(Msg, WParam, LParam); });
}

TVAQStringTree::~TVAQStringTree() {
    ::DeallocateHWnd(FWindow);
    FEditLink.reset();
    // Controls still owned go with the tree; one its parent took with it already is not freed again.
    for (QPointer<QWidget>& Control : FOwnedControls)
        delete Control.data();
    FOwnedControls.clear();
    FNodes.OnStructure = nullptr;
    FNodes.OnUpdating = nullptr;
    setModel(nullptr);
}

void TVAQStringTree::SetColumns(const std::vector<TVTColumn>& Columns) {
    FModel->Reset(false);
    FColumns = Columns;
    FModel->Reset(true);
    // A reset view is brought in line again, whatever the nodes did meanwhile.
    FSyncedChanges = 0;
    setHeaderHidden(FColumns.empty());
    // A column is at least as wide as its caption needs in the tree's font (the given widths are measured for a
    // narrower font than the one shown here).
    for (size_t I = 0; I < FColumns.size(); ++I)
        setColumnWidth(static_cast<int>(I),
                       FColumns.size() > 1 ? std::max(FColumns[I].Width, header()->sectionSizeHint(static_cast<int>(I)))
                                           : FColumns[I].Width);
    FContentWidth = -1;
    SyncRows();
}

void TVAQStringTree::SetImages(std::vector<QPixmap> Images) {
    FImages = std::move(Images);
    if (!FImages.empty() && !FImages.front().isNull())
        setIconSize(FImages.front().deviceIndependentSize().toSize());
    FModel->PicturesChanged();
}

void TVAQStringTree::SetFullRowSelect(bool On) {
    FFullRowSelect = On;
    setSelectionBehavior(On ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TVAQStringTree::SetMultiSelect(bool On) {
    setSelectionMode(On ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TVAQStringTree::SetBottomSpace(int Pixels) {
    FBottomSpace = std::max(0, Pixels);
    updateGeometries();
}

void TVAQStringTree::updateGeometries() {
    // A tree of one column: the column fills the tree and reaches as far as the widest row shown needs, so that the
    // tree scrolls sideways only for a row wider than the tree (the column's given width is no minimum).
    if (FColumns.size() == 1 && !FSizingColumn && header()->stretchLastSection()) {
        FSizingColumn = true;
        const int Needed = std::max(sizeHintForColumn(0), 1);
        if (Needed != FContentWidth) {
            FContentWidth = Needed;
            header()->resizeSection(0, Needed);
        }
        FSizingColumn = false;
    }
    QTreeView::updateGeometries();
    // Qt's margins keep the header's room above the rows: only the space below them is added.
    const QMargins Margins = viewportMargins();
    setViewportMargins(Margins.left(), Margins.top(), Margins.right(), FBottomSpace);
}

void TVAQStringTree::SetHeaderHeight(int Pixels) {
    FHeaderHeight = std::clamp(Pixels, 0, 1024);
    // Qt gives the header the room of its height within its limits.
    if (FHeaderHeight > 0) {
        header()->setFixedHeight(FHeaderHeight);
    } else {
        header()->setMinimumHeight(0);
        header()->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    updateGeometries();
}

void TVAQStringTree::mousePressEvent(QMouseEvent* Event) {
    // Without right-click selection a right click leaves the selection and the focus as they are.
    if (Event->button() == Qt::RightButton && !RightClickSelect) {
        Event->accept();
        return;
    }
    QTreeView::mousePressEvent(Event);
}

void TVAQStringTree::RelayoutLater() {
    scheduleDelayedItemsLayout();
}

void TVAQStringTree::Updating(bool Begin) {
    if (!Begin)
        SyncRows();
}

void TVAQStringTree::SyncRows() {
    // Rows brought in line with the nodes stay so until a node changes (the view's own expand and collapse change
    // the nodes too).
    if (FSyncing || FSyncedChanges == FNodes.ViewChanges())
        return;
    // What changes while the rows are brought in line (nodes the view's questions initialise) is seen by the next sync.
    const uint64_t Changes = FNodes.ViewChanges();
    FSyncing = true;
    // Only nodes with records can differ from the view: uninitialised ones are visible and not filtered.
    std::vector<TVTNode*> Pending{FNodes.Root()};
    while (!Pending.empty()) {
        TVTNode* Parent = Pending.back();
        Pending.pop_back();
        const QModelIndex ParentIndex = FModel->Make(Parent, 0);
        for (uint32_t I = 0; I < Parent->MadeChildCount(); ++I) {
            TVTNode* Node = Parent->MadeChild(I);
            if (Node == nullptr)
                continue;
            const bool Hidden = !Node->Has(nsVisible) || Node->Has(nsFiltered);
            if (Hidden != Node->ViewHidden) {
                setRowHidden(static_cast<int>(I), ParentIndex, Hidden);
                Node->ViewHidden = Hidden;
            }
            // A node without children and not expanded is left as the view has it: it shows no rows either way, and
            // asking the view about it costs a look-up for every leaf of a large tree. It is brought in line once
            // it has children.
            const bool Expandable = Node->Has(nsExpanded) || Node->MadeChildCount() > 0;
            if (Node->Has(nsInitialized) && !Hidden && Expandable) {
                const QModelIndex Index = FModel->Make(Node, 0);
                if (Node->Has(nsExpanded) != isExpanded(Index))
                    setExpanded(Index, Node->Has(nsExpanded));
            }
            if (Node->Has(nsChildrenInitialized))
                Pending.push_back(Node);
        }
    }
    FSyncedChanges = Changes;
    FSyncing = false;
}

QModelIndex TVAQStringTree::IndexOf(TVTNode* Node, int Column) const {
    return FModel->Make(Node, Column);
}

TVTNode* TVAQStringTree::NodeOf(const QModelIndex& Index) const {
    return FModel->NodeOf(Index);
}

TVTNode* TVAQStringTree::FocusedNode() const {
    return NodeOf(currentIndex());
}

int32_t TVAQStringTree::FocusedColumn() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void TVAQStringTree::SetFocusedNode(TVTNode* Node) {
    setCurrentIndex(IndexOf(Node, std::max(0, FocusedColumn())));
}

bool TVAQStringTree::Selected(TVTNode* Node) const {
    return Node != nullptr && Node->Has(nsSelected);
}

void TVAQStringTree::SetSelected(TVTNode* Node, bool On) {
    const QModelIndex Index = IndexOf(Node, 0);
    if (!Index.isValid())
        return;
    selectionModel()->select(Index, (On ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
}

std::vector<TVTNode*> TVAQStringTree::SelectedNodes() const {
    std::vector<TVTNode*> Nodes;
    for (const QModelIndex& Index : selectionModel()->selectedRows(0))
        Nodes.push_back(NodeOf(Index));
    std::sort(Nodes.begin(), Nodes.end(),
              [this](TVTNode* A, TVTNode* B) { return visualRect(IndexOf(A)).top() < visualRect(IndexOf(B)).top(); });
    return Nodes;
}

void TVAQStringTree::ScrollIntoView(TVTNode* Node, bool Center) {
    const QModelIndex Index = IndexOf(Node, 0);
    // The view would expand a collapsed parent to show the row: scrolling leaves the parents as they are.
    for (TVTNode* Parent = Node != nullptr ? Node->Parent() : nullptr; Parent != nullptr && Parent != FNodes.Root();
         Parent = Parent->Parent())
        if (!isExpanded(IndexOf(Parent, 0)))
            return;
    if (Index.isValid())
        scrollTo(Index, Center ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
}

TVTNode* TVAQStringTree::NodeAt(const QPoint& Point, bool* OnItem) const {
    const QModelIndex Index = indexAt(Point);
    if (OnItem != nullptr) {
        *OnItem = false;
        if (Index.isValid()) {
            const QString Text = Index.data(Qt::DisplayRole).toString();
            const QRect Cell = visualRect(Index);
            const int TextWidth = fontMetrics().horizontalAdvance(Text) + 8;
            *OnItem = Point.x() >= Cell.left() && Point.x() < Cell.left() + TextWidth + iconSize().width() + 24;
        }
    }
    return NodeOf(Index);
}

QRect TVAQStringTree::CellRect(TVTNode* Node, int32_t Column) const {
    return visualRect(IndexOf(Node, std::max(0, Column)));
}

// ---- painting and input

void TVAQStringTree::paintEvent(QPaintEvent* Event) {
    if (!PaintAllowed())
        return;
    QTreeView::paintEvent(Event);
}

QColor TVAQStringTree::CellTextColor(TVTNode*, int32_t, const QColor& Default) const {
    return Default;
}

void TVAQStringTree::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    TVTNode* Node = NodeOf(Index);
    QStyleOptionViewItem Row = Option;
    if (Node != nullptr && selectionModel()->isSelected(Index))
        Row.palette.setColor(QPalette::HighlightedText,
                             CellTextColor(Node, Index.column(), Option.palette.color(QPalette::HighlightedText)));
    QTreeView::drawRow(Painter, Row, Index);
    if (OnAfterCellPaint && Node != nullptr)
        for (int Column = 0; Column < FModel->columnCount({}); ++Column) {
            const QRect Cell = visualRect(IndexOf(Node, Column));
            Painter->save();
            OnAfterCellPaint(*Painter, Node, FModel->CellColumn(Column), Cell);
            Painter->restore();
        }
}

void TVAQStringTree::keyPressEvent(QKeyEvent* Event) {
    if (OnKeyDown && OnKeyDown(Event)) {
        Event->accept();
        return;
    }
    if (!Event->text().isEmpty() && OnKeyPress && OnKeyPress(Event)) {
        Event->accept();
        return;
    }
    QTreeView::keyPressEvent(Event);
}

void TVAQStringTree::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
    QTreeView::currentChanged(Current, Previous);
    if (NodeOf(Current) != NodeOf(Previous)) {
        if (OnFocusChanged)
            OnFocusChanged(NodeOf(Current));
        viewport()->update();
    }
}

void TVAQStringTree::selectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected) {
    QTreeView::selectionChanged(Selected, Deselected);
    for (const QModelIndex& Index : Deselected.indexes())
        if (Index.column() == 0)
            FNodes.SetState(NodeOf(Index), nsSelected, false);
    for (const QModelIndex& Index : Selected.indexes())
        if (Index.column() == 0 || !FFullRowSelect)
            FNodes.SetState(NodeOf(Index), nsSelected, true);
    // A node is selected while any of its cells is.
    for (const QModelIndex& Index : Deselected.indexes())
        if (selectionModel()->isRowSelected(Index.row(), Index.parent()) ||
            selectionModel()->isSelected(Index.siblingAtColumn(0)))
            FNodes.SetState(NodeOf(Index), nsSelected, true);
    if (OnSelectionChange)
        OnSelectionChange();
    viewport()->update();
}

void TVAQStringTree::mouseDoubleClickEvent(QMouseEvent* Event) {
    const QModelIndex Index = indexAt(Event->position().toPoint());
    if (Index.isValid() && OnDblClick) {
        OnDblClick(NodeOf(Index), FModel->CellColumn(Index.column()));
        Event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(Event);
}

// ---- editing

bool TVAQStringTree::EditNode(TVTNode* Node, int32_t Column) {
    if (Node == nullptr || IsEditing() || !OnCreateEditor)
        return false;
    std::shared_ptr<IVTEditLink> Link = OnCreateEditor(Node, Column);
    if (!Link || !Link->PrepareEdit(this, Node, Column))
        return false;
    FEditLink = Link;
    FEditNode = Node;
    FEditColumn = Column;
    if (!Link->BeginEdit()) {
        ReleaseEditLink();
        return false;
    }
    return true;
}

bool TVAQStringTree::EndEditNode() {
    return FinishEdit(false);
}

bool TVAQStringTree::CancelEditNode() {
    return FinishEdit(true);
}

bool TVAQStringTree::FinishEdit(bool Cancel) {
    if (!FEditLink)
        return false;
    // The link tells the tree again while it ends: that call finds the edit ending.
    if (FEndingEdit)
        return true;
    FEndingEdit = true;
    const std::shared_ptr<IVTEditLink> Link = FEditLink;
    const bool Done = Cancel ? Link->CancelEdit() : Link->EndEdit();
    FEndingEdit = false;
    if (Done) {
        ReleaseEditLink();
        setFocus();
    }
    return Done;
}

void TVAQStringTree::ReleaseEditLink() {
    FEditNode = nullptr;
    FEditColumn = -1;
    FEditLink.reset();
}

void TVAQStringTree::SetCellText(TVTNode* Node, int32_t Column, const UnicodeString& Text) {
    if (Node != nullptr && OnNewText)
        OnNewText(Node, Column, Text);
    viewport()->update();
}

void TVAQStringTree::AdoptEditControl(QWidget* Control) {
    if (Control == nullptr)
        return;
    for (const QPointer<QWidget>& Owned : FOwnedControls)
        if (Owned == Control)
            return;
    FOwnedControls.emplace_back(Control);
}

LRESULT TVAQStringTree::WindowProc(UINT Msg, WPARAM WParam, LPARAM) {
    if (Msg != VT_WM_RELEASE_EDIT_CONTROL)
        return 0;
    // Only a control the tree was handed is deleted; the message's pointer is never followed otherwise.
    const auto Found = std::find_if(FOwnedControls.begin(), FOwnedControls.end(), [WParam](const QPointer<QWidget>& C) {
        return reinterpret_cast<WPARAM>(C.data()) == WParam && !C.isNull();
    });
    if (Found == FOwnedControls.end()) {
        Vaqinfo_ns::InfoFormatter().Output(
            Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_WARN,
            u"TVAQStringTree: the release of a control the tree does not own is ignored");
        return 0;
    }
    QWidget* Control = Found->data();
    FOwnedControls.erase(Found);
    Control->hide();
    Control->deleteLater();
    return 1;
}

// ---- helpers

bool IsNodeShown(TVAQStringTree& Tree, TVTNode* Node) {
    return Tree.Nodes().IsNodeShown(Node);
}

bool IsMouseOverNode(const TVAQStringTree& Tree, const QPoint& CursorPosition) {
    bool OnItem = false;
    const TVTNode* Node = Tree.NodeAt(Tree.viewport()->mapFromGlobal(CursorPosition), &OnItem);
    return Node != nullptr && OnItem;
}

} // namespace Vaqtree_ns
