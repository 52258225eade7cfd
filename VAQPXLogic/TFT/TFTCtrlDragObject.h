// The drag object of a TFT page (TVAQTFTCtrlDragObject): the grabbed control, the kind of drag, its offset and the
// size limits of an element type dragged in.
#pragma once

#include "Platform/Graphics.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {
class ITFTControl;
}

namespace EC_ns {

// Kinds of drag on a TFT page.
enum : int32_t {
    tdkNone = 0,
    tdkNewElement = 1, // an element type dragged in from outside
    tdkMove = 4,
    tdkResize = 5,
};

// The drag cursors of the drag manager.
inline constexpr int32_t TFTDragCursorAccepted = 12;
inline constexpr int32_t TFTDragCursorDenied = 13;

class TVAQTFTCtrlDragObject : public TVAQEditCtrlDragObject {
public:
    TVAQTFTCtrlDragObject(TVAQViewControl* Control, TVAQEditControllerBase* Source);
    ~TVAQTFTCtrlDragObject() override;

    int32_t GetDragCursor(bool Accepted) const noexcept;
    // The end of a drag: every dragged control drops its stored (preview) rectangle, the drag object's reset, then
    // the grabbed control, offset, kind and element type are cleared.
    void Reset();
    // Keeps the element type (not owned) and reads its "DefaultWidth", "DefaultHeight", "MinWidth", "MinHeight",
    // "MaxWidth" and "MaxHeight"; a width it lacks gives 4, a height 2. Null: no type, every limit its default.
    void SetSizeLimits(Bo_ns::IBlockObject* ElementType);

    Pxd_ns::ITFTControl* DragControl = nullptr; // not owned
    int32_t DragKind = tdkNone;
    Platform::TPoint DragOffset{};
    int32_t MinWidth = 0;
    int32_t MinHeight = 0;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    int32_t DefaultWidth = 0;
    int32_t DefaultHeight = 0;
    Bo_ns::IBlockObject* NewElementType = nullptr; // not owned
};

} // namespace EC_ns
