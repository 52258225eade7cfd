// The TFT page's geometry for the editor of its elements: normalised rectangles, fitting a rectangle to an element
// type's limits and the free space of the page, and the drop and move tests.
#pragma once

#include "Platform/Graphics.h"

#include <cstdint>

namespace Bo_ns {
class IVAQPropertyManager;
}

namespace Pxd_ns {

class ITFTView;
class ITFTControl;

// A dragged element type: the value of its item id and the element type definition it refers to (null: no record).
struct TTFTDraggedType {
    uint16_t Value = 0;
    Bo_ns::IVAQPropertyManager* Record = nullptr;
};

// The rectangle with left <= right and top <= bottom.
Platform::TRect NormalizedRect(const Platform::TRect& Rect);

// Fits the rectangle to the element type's minima, maxima and the page (and, with CheckFree, to the free space);
// the rectangle keeps its adjustments also when the answer is false. Without a definition the type sets no limits.
bool FitRect(ITFTView* View, ITFTControl* Control, Platform::TRect& Rect, Bo_ns::IVAQPropertyManager* ElemType,
             bool CheckFree);

// The editor's test of an action of the kind (1 drop a control, 4 drag-move, 5 drag-resize, 6 drop a key function,
// 7 and 8 arrow-key move and resize) on the rectangle; false for an unknown kind or without a view.
bool TestAction(ITFTView* View, ITFTControl* Control, const TTFTDraggedType* Dragged, int32_t Kind,
                Platform::TRect& Rect, bool CheckFree);

// The key under which the page caches a rescale answer: the CRC-32 of the UTF-16LE text "%d_%d_%d_%d" of the sizes.
uint32_t RescaleCacheKey(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight);

} // namespace Pxd_ns
