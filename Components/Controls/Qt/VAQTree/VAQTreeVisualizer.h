// TVAQTreeVisualizer: an edit controller's rows in a filterable string tree (nesting and rows listed when opened,
// texts, hints, check boxes, row heights, rows the controller draws, its pictures, double clicks, label edits,
// selection both ways, the controller's keys, drags out of and into the tree), and the tree's view-control wrapper that
// the visualizer is registered for.
#pragma once

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/Framework/Visualizer.h"

#include <QPointer>

#include <memory>

#include <unordered_map>
#include <vector>

namespace Basecontrol {
struct TVAQDragData;
}
namespace EC_ns {
class IECImageSource;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Vaqtree_ns {

// The tree as a controller's view control.
class TVAQTreeViewControl : public EC_ns::TVAQViewControl {
public:
    explicit TVAQTreeViewControl(TVTFilterableStringTree* Tree) : FTree(Tree) {}
    TVTFilterableStringTree* Tree() const { return FTree.data(); }

private:
    QPointer<TVTFilterableStringTree> FTree;
};

class TVAQTreeVisualizer : public EC_ns::TVisualizerBase,
                           public EC_ns::IVAQTreeViewLayout,
                           public EC_ns::IVAQTreeViewEditor {
public:
    TVAQTreeVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQTreeViewControl* Control);
    ~TVAQTreeVisualizer() override;

    // The node of a controller row; null.
    TVTNode* NodeOfRow(int32_t Row) const;
    // The controller row of a node; -1.
    int32_t RowOfNode(TVTNode* Node) const;
    // The nodes that show the controller's empty-view texts.
    const std::vector<TVTNode*>& EmptyTextNodes() const noexcept { return FEmptyNodes; }

    // The tree's layout (IVAQTreeViewLayout).
    void* GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    void ApplyLayout(const EC_ns::TECTreeLayout& Layout) override;
    void UpdateRows(const std::vector<int32_t>& Rows) override;
    // Opens the editor of the row's cell (IVAQTreeViewEditor).
    bool EditCell(int32_t Row, int32_t Column) override;

    // The kind of drag data a tree drags and takes: the controller's drag object.
    static constexpr int32_t TreeDragKind = 2;
    // The controller row under a point of the tree's viewport; -1.
    int32_t RowAt(const QPoint& ViewportPoint) const;

protected:
    void DoEndUpdateView() override;

private:
    // The cell's editor: the controller's in-place editor when it offers one, else an edit box for its label.
    std::shared_ptr<IVTEditLink> CreateEditor(TVTNode* Node, int32_t Column);
    // An in-place editor ended with a change.
    void InplaceEditChanged(TVTNode* Node, int32_t Column, QWidget* Editor);
    EC_ns::IVSTInplaceEdit* InplaceEdit() const;

    void Bind(bool On);
    // Fills the tree from the rows when they differ from the ones shown, then shows the controller's selection.
    void Refresh();
    // Fills the tree with the shown rows; the row of the object focused before gets the focus again.
    void Fill(const void* FocusedKey);
    void ShowSelection();
    void TreeSelectionChanged();
    bool KeyDown(QKeyEvent* Event);
    // The controller's pictures for its rows, taken again when their stamp changed; the layout's otherwise.
    void SyncPictures();
    // A picture source's images as pixmaps (its transparent colour masked).
    static std::vector<QPixmap> PixmapsOf(EC_ns::IECImageSource& Source);
    void PaintRow(QPainter& Painter, TVTNode* Node, int32_t Column, const QRect& Cell);
    // A cell of a controller that draws its cells' texts: DrawCellText over a canvas on the painter, then the text
    // unless the controller drew it.
    void PaintCellText(QPainter& Painter, int32_t Row, int32_t Column, const QRect& Cell);
    // Drags: a left press may start one; the tree's viewport is a target of trees' drags.
    void BindDrags(bool On);
    void MousePressed(const QPoint& ViewportPoint, const QPoint& GlobalPoint);
    void DragStarted();
    void DragOver(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, bool& Accept);
    void DragDropped(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y);
    void DragEnded(QWidget* Target);
    // The drag object of tree drag data; null for data of another kind.
    static EC_ns::TVAQEditCtrlDragObject* TreeDragObject(const Basecontrol::TVAQDragData& Data);
    void RowOpened(TVTNode* Node);

    QPointer<TVTFilterableStringTree> FTree;
    std::vector<TVTNode*> FRowNodes;
    std::unordered_map<TVTNode*, int32_t> FNodeRows;
    // What the shown rows were filled from: each row's object (or its entry's id) and parent.
    std::vector<std::pair<const void*, int32_t>> FShownRows;
    // Without rows: the empty-view texts shown and their nodes.
    std::vector<UnicodeString> FEmptyTexts;
    std::vector<TVTNode*> FEmptyNodes;
    bool FShowing = false;
    bool FEditable = true;
    std::vector<QPixmap> FLayoutPictures;
    bool FSourcePictures = false;
    uint64_t FPictureStamp = ~uint64_t(0);
    std::vector<QPixmap> FStatusPictures;
    uint64_t FStatusStamp = ~uint64_t(0);
    // The press watcher of the viewport, and the drag this tree started.
    std::unique_ptr<QObject> FPressFilter;
    EC_ns::TVAQEditCtrlDragObject* FDragObject = nullptr;
    bool FDragStarted = false;
};

// Registers the tree's visualizer for its view-control wrapper (at the window layer's start), or withdraws it.
void RegisterTreeVisualizer(bool Register);

} // namespace Vaqtree_ns
