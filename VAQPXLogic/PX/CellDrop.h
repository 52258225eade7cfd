// TCellDrop: what one dragged value dropped on a cell of a list controller's view means: the value (a logic, audio or
// pot id, or a row of a list), the target row, the property the cell stands for, the target's current value of it,
// whether that value accepts the dragged one, and a copy of the dragged value for the write.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Bo_ns {
class IBlockObject;
class IVAQClass;
class IVAQEditObject;
} // namespace Bo_ns

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Pxd_ns {

class IAudioID;
class ILogicID;
class IPotID;

// One column of a view and the property of the row object that a drop, pick or double click on it addresses.
struct TDropColumn {
    int32_t Column;
    const char16_t* Property;
};

class TCellDrop {
public:
    // Reads the drag object against the controller's selection and the columns. The drop column's property, when
    // the column has one, is stored in the drag object as "DropProperty"; the property is then "DropProperty" when
    // the drag also carries "AssignDirect" (a picker's assignment, dropped at no column), else the column's.
    TCellDrop(EC_ns::TVAQEditControllerBase& Controller, EC_ns::TVAQEditCtrlDragObject& Drag,
              std::span<const TDropColumn> Columns);
    ~TCellDrop();
    TCellDrop(const TCellDrop&) = delete;
    TCellDrop& operator=(const TCellDrop&) = delete;

    // The property of the column; empty for a column without one.
    static UnicodeString ColumnProperty(std::span<const TDropColumn> Columns, int32_t Column);

    // The single dragged object as a row object (a block object), a logic id, an audio id or a pot id; each null
    // unless exactly one object is dragged and it is of that kind.
    Bo_ns::IBlockObject* DraggedRow() const noexcept { return FDraggedRow; }
    ILogicID* DraggedLogicID() const noexcept { return FDraggedLogic; }
    IAudioID* DraggedAudioID() const noexcept { return FDraggedAudio; }
    IPotID* DraggedPotID() const noexcept { return FDraggedPot; }
    bool DraggesValue() const noexcept { return FDraggedLogic || FDraggedAudio || FDraggedPot; }

    // The row the drop lands on: the single hit object, else the first selected row; null without either.
    Bo_ns::IBlockObject* Target() const noexcept { return FTarget; }
    // The addressed property; empty when none.
    const UnicodeString& Property() const noexcept { return FProperty; }
    // Whether the drag is a picker's assignment ("AssignDirect" and "DropProperty").
    bool IsAssignDirect() const noexcept { return FAssignDirect; }

    // The target's current value of the property, of the dragged value's kind (audio first, then logic, then pot);
    // null when the target lacks it or holds another kind there.
    ILogicID* CurrentLogicID() const noexcept { return FCurrentLogic; }
    IAudioID* CurrentAudioID() const noexcept { return FCurrentAudio; }
    IPotID* CurrentPotID() const noexcept { return FCurrentPot; }

    // The current value takes the dragged one (each value's own acceptance test).
    bool Accepted() const;
    // A copy of the dragged value made through its class, for the write (audio first, then logic, then pot); null
    // when no value is dragged or it cannot be copied. The caller owns it.
    std::unique_ptr<Bo_ns::IVAQClass> CopyValue() const;

private:
    Bo_ns::IBlockObject* FDraggedRow = nullptr;
    ILogicID* FDraggedLogic = nullptr;
    IAudioID* FDraggedAudio = nullptr;
    IPotID* FDraggedPot = nullptr;
    Bo_ns::IBlockObject* FTarget = nullptr;
    UnicodeString FProperty;
    bool FAssignDirect = false;
    ILogicID* FCurrentLogic = nullptr;
    IAudioID* FCurrentAudio = nullptr;
    IPotID* FCurrentPot = nullptr;
};

// Makes the row the controller's only selected one while a drop runs under the view's lock: the lock is let go for
// it and then taken again, since its end would bring back the selection from before the drop.
void SelectDropTarget(EC_ns::TVAQEditControllerBase& Controller, Bo_ns::IVAQEditObject* Target);

} // namespace Pxd_ns
