// The drawer of containers: the container's frame and, inside it, the page it shows (a sub-view), nested containers
// each in a sub-view of their own, never a page inside itself.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

namespace Vaqpxgl {

// The page a container shows: its container type's page when the type's "Intention" is 0, else the page of its
// "ViewID"; null when its references lead to none.
Pxd_ns::ITFTView* GetContainerSubView(Pxd_ns::ITFTControl* Ctrl);

// A frame of palette colour 7 at alpha 0x1E holding the sub-view's controls, or the caption (the control's label,
// "TFT View Container" without a control, the recursion caption for a page already being drawn).
TGLElemInfo* DrawCtrlContainer(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                               uint32_t& aMode);

// Puts the drawer into the row of its type (28).
void AddContainerDrawer(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows);

} // namespace Vaqpxgl
