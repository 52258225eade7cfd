// TEditControllerSelSourceItems: the entries of one selector source list: added and inserted while the device's
// limit counted over all source lists of the audio section leaves room, their left and right sources picked in the
// audio-source window or dropped on their cells, reordered by dragging, page-break rows drawn twice as high.
#pragma once

#include "VAQPXLogic/PX/CellDrop.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>
#include <span>

namespace Pxd_ns {

class IAudio;
class IAudioID;
class ISelectorSource;

class TEditControllerSelSourceItems : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112001F;
    // Pick the left or the right source of the selected entry in the audio-source window.
    static constexpr int32_t ActionPickLeft = 101;
    static constexpr int32_t ActionPickRight = 102;
    static constexpr int32_t RowHeight = 18;
    // Texts sit this far above a cell's bottom edge, so a page-break row keeps its upper half empty.
    static constexpr int32_t TextRise = 17;

    TEditControllerSelSourceItems(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Tells the audio-source window to let go of the controller.
    ~TEditControllerSelSourceItems() override;

    UnicodeString GetTypeCaption() override { return UnicodeString(); }
    UnicodeString GetElementName() override { return u"Selector List Item"; }
    // 1, 54: room left; 2: room left and one row selected; 3, 5, 7, 103-106: a selection; 4: the clipboard fits and
    // room is left (a cut of this list too); 50, 52, 53: always; 101, 102: one row selected; the rest as the
    // framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1, 1 the label, 2 and 3 the left and right source; the drop row's own text in
    // column 1; "" otherwise.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // 18 pixels, 36 for an entry that starts a new page.
    int32_t GetRowHeight(int32_t Row, int32_t DefaultHeight) override;
    // Columns after the first: the text at the cell's bottom on a clear brush, not drawn by the view.
    void DrawCellText(Bo_ns::IVAQEditObject* Row, Vaqpaint_ns::IVAQCanvas& Canvas, int32_t Column,
                      const UnicodeString& Text, const Platform::TRect& Cell, bool& DefaultDraw) override;
    // Columns up to 2 pick the left source, column 3 the right one.
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // An audio id onto an entry whose value takes it, own rows moved, a drop on the drop row while Add is on.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

    // The Add action's handler: the new entry's left source is picked next.
    void OnAddExecute(Platform::TCustomAction* Sender);
    // The Insert action's handler: a new entry at the selected row, its left source picked next; one undo step.
    void InsertSourceItem(Platform::TCustomAction* Sender);

    // The property a pick or drop on the column addresses: "SourceRight" for 3, else "SourceLeft" (also for a column
    // of none).
    static UnicodeString ColumnProperty(int32_t Column);
    static std::span<const TDropColumn> Columns();

    IAudio* GetAudio() const noexcept { return FAudio; }
    uint32_t GetLimit() const noexcept { return FLimit; }
    // The overall limit less the entries of all source lists of the audio section; 0 or less: no room.
    int64_t FreeCapacity();

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The entries vector, the audio section three parents up and its overall limit; always a change.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // IDs from 0 and the drop row.
    void DoInitOptions() override;
    void OnVisualizerSet() override;
    void RegisterActions() override;
    bool CanPaste() override;
    // 101 and 102 hand the entry's source to the audio-source window.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // The framework's new entry, given an audio id dropped with it under the drop column's property.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // Own rows move; a dropped audio id goes to the target entry as one undo step.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

private:
    bool Drop(EC_ns::TVAQEditCtrlDragObject& DragObject);
    // Runs the pick action with the controller's parameter object when it is enabled.
    void Pick(int32_t ActionID);

    Bo_ns::IBOBaseVector* FVector = nullptr; // the context, not owned
    IAudio* FAudio = nullptr;                // not owned
    uint32_t FLimit = 0;
    Bo_ns::IBlockObject* FCreated = nullptr; // the entry the last Add made, while a drop runs it; not owned
};

} // namespace Pxd_ns
