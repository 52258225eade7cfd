// TVAQStringTree: the layer's string tree, a QTreeView over an item model over the node store: lazy nodes, columns,
// full-row and multiple selection, updates, cell-text, hint and paint hooks, key hooks and the in-place editing
// protocol with edit links.
#pragma once

#include "Components/Controls/Core/VAQTree/VTNodeStore.h"
#include "Platform/Messages.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTreeView>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QKeyEvent;
class QPainter;

namespace Vaqtree_ns {

class TVAQStringTree;

// The message an edit link posts to its tree when it goes: the tree deletes the control named by wParam.
constexpr UINT VT_WM_RELEASE_EDIT_CONTROL = 0x8000;

// The in-place editor of a cell.
class IVTEditLink {
public:
    virtual bool PrepareEdit(TVAQStringTree* Tree, TVTNode* Node, int32_t Column) = 0;
    virtual bool BeginEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual QRect GetBounds() const = 0;
    virtual void SetBounds(const QRect& Bounds) = 0;
    // Hands a key to the control.
    virtual void ProcessMessage(QKeyEvent* Event) = 0;
    virtual ~IVTEditLink() = default;
};

// Which picture of a cell the get-image event is asked for: the usual one, or the one of a selected row.
enum class TVTImageKind { Normal, Selected };

struct TVTColumn {
    UnicodeString Text;
    int Width = 100;
};

class TVAQStringTree : public QTreeView {
public:
    explicit TVAQStringTree(QWidget* Parent = nullptr, size_t DataSize = 0);
    ~TVAQStringTree() override;

    TVTNodeStore& Nodes() noexcept { return FNodes; }
    const TVTNodeStore& Nodes() const noexcept { return FNodes; }

    // ---- columns and options
    void SetColumns(const std::vector<TVTColumn>& Columns);
    // The header's columns (0: a tree without columns, whose cells are asked for with column -1).
    int32_t ColumnCount() const noexcept { return static_cast<int32_t>(FColumns.size()); }
    int32_t MainColumn = 0;
    void SetFullRowSelect(bool On);
    bool FullRowSelect() const noexcept { return FFullRowSelect; }
    void SetMultiSelect(bool On);
    // Space kept free below the last row.
    void SetBottomSpace(int Pixels);
    int BottomSpace() const noexcept { return FBottomSpace; }
    // The height of the shown header (0: the style's).
    void SetHeaderHeight(int Pixels);
    int HeaderHeight() const noexcept { return FHeaderHeight; }
    // Whether a right click selects the row under it (the default).
    bool RightClickSelect = true;
    // Rows of differing heights (asked through OnGetRowHeight); off by default.
    void SetVariableRowHeights(bool On) { setUniformRowHeights(!On); }
    // The tree's pictures, which OnGetImageIndex names by index; the first one's size is the cells' picture size.
    void SetImages(std::vector<QPixmap> Images);
    const std::vector<QPixmap>& Images() const noexcept { return FImages; }

    // ---- events
    std::function<void(TVTNode* Node, int32_t Column, UnicodeString& Hint)> OnGetHint;
    // The picture of a cell: an index into Images (-1, the default, or out of range: none).
    std::function<void(TVTNode* Node, TVTImageKind Kind, int32_t Column, int32_t& ImageIndex)> OnGetImageIndex;
    std::function<void(TVTNode* Node, int32_t& Height)> OnGetRowHeight;
    // The check box of a node: -1 none, else Qt's check state.
    std::function<int32_t(TVTNode* Node)> OnGetCheckState;
    std::function<void(TVTNode* Node, int32_t State)> OnChecked;
    std::function<void(QPainter& Painter, TVTNode* Node, int32_t Column, const QRect& Cell)> OnAfterCellPaint;
    // Whether the cell's text is drawn by OnAfterCellPaint instead of the view (the text stays the node's for the
    // filter and the hints).
    std::function<bool(TVTNode* Node, int32_t Column)> OnOwnerDrawText;
    // Key hooks run before the default handling; true consumes the key.
    std::function<bool(QKeyEvent* Event)> OnKeyDown;
    std::function<bool(QKeyEvent* Event)> OnKeyPress;
    std::function<void(TVTNode* Node)> OnFocusChanged;
    std::function<void()> OnSelectionChange;
    std::function<void(TVTNode* Node, int32_t Column)> OnDblClick;
    // Whether the node's row can be selected (unset: every row).
    std::function<bool(TVTNode* Node)> OnCanSelect;
    std::function<std::shared_ptr<IVTEditLink>(TVTNode* Node, int32_t Column)> OnCreateEditor;
    std::function<void(TVTNode* Node, int32_t Column, const UnicodeString& Text)> OnNewText;

    // ---- update
    void BeginUpdate() { FNodes.BeginUpdate(); }
    void EndUpdate() { FNodes.EndUpdate(); }
    // Brings the rows of the view in line with the nodes' visible, filtered and expanded states.
    void SyncRows();

    // ---- nodes and the view
    QModelIndex IndexOf(TVTNode* Node, int Column = 0) const;
    TVTNode* NodeOf(const QModelIndex& Index) const;
    TVTNode* FocusedNode() const;
    int32_t FocusedColumn() const;
    void SetFocusedNode(TVTNode* Node);
    bool Selected(TVTNode* Node) const;
    void SetSelected(TVTNode* Node, bool Selected);
    std::vector<TVTNode*> SelectedNodes() const;
    void ScrollIntoView(TVTNode* Node, bool Center);
    // The node under a point of the viewport; OnItem tells whether the point lies on its cell's text.
    TVTNode* NodeAt(const QPoint& Point, bool* OnItem = nullptr) const;
    // The display rectangle of a cell in viewport coordinates.
    QRect CellRect(TVTNode* Node, int32_t Column) const;
    // The cell's text as shown.
    UnicodeString CellText(TVTNode* Node, int32_t Column) { return FNodes.Text(Node, Column); }

    // ---- editing
    bool EditNode(TVTNode* Node, int32_t Column);
    bool EndEditNode();
    bool CancelEditNode();
    bool IsEditing() const noexcept { return FEditLink != nullptr; }
    // The new text of a cell, from an edit link.
    void SetCellText(TVTNode* Node, int32_t Column, const UnicodeString& Text);
    // An edit link hands over its control: the tree deletes it when the link's release message names it.
    void AdoptEditControl(QWidget* Control);
    HWND MessageWindow() const noexcept { return FWindow; }
    size_t OwnedEditControls() const noexcept { return FOwnedControls.size(); }

    // Whether painting is allowed (the default paints).
    virtual bool PaintAllowed() { return true; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void selectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void updateGeometries() override;
    // The tree's messages: the release of an edit control.
    virtual LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);
    // The outermost update began or ended.
    virtual void Updating(bool Begin);
    // Text colour of a cell.
    virtual QColor CellTextColor(TVTNode* Node, int32_t Column, const QColor& Default) const;

private:
    class TModel;
    void ReleaseEditLink();
    bool FinishEdit(bool Cancel);
    void RelayoutLater();

    TVTNodeStore FNodes;
    std::unique_ptr<TModel> FModel;
    std::vector<TVTColumn> FColumns;
    std::vector<QPixmap> FImages;
    bool FFullRowSelect = false;
    int FBottomSpace = 0;
    int FHeaderHeight = 0;
    // The width a one-column tree's column was last given for its rows, and the guard of that resize.
    int FContentWidth = -1;
    bool FSizingColumn = false;
    bool FSyncing = false;
    // The nodes' view changes the rows were last brought in line at (0: never).
    uint64_t FSyncedChanges = 0;
    std::shared_ptr<IVTEditLink> FEditLink;
    TVTNode* FEditNode = nullptr;
    int32_t FEditColumn = -1;
    bool FEndingEdit = false;
    std::vector<QPointer<QWidget>> FOwnedControls;
    HWND FWindow = 0;
};

// Whether the node and each of its parents up to the root are visible.
bool IsNodeShown(TVAQStringTree& Tree, TVTNode* Node);
// Whether the cursor (a global position) lies on the text of a node of the tree.
bool IsMouseOverNode(const TVAQStringTree& Tree, const QPoint& CursorPosition);

} // namespace Vaqtree_ns
