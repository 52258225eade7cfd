// The drawers of the text-showing TFT controls: labels, buttons with their keys' labels and colours, and the
// automatic display that composes its lines from the control's references.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

namespace Vaqpxgl {

// A label: the control's own label, else the caption, in the colour "__color" (palette 24 without it).
TGLElemInfo* DrawCtrlLabel(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode, const UnicodeString& caption);
// A button: its key's label, else the caption, in the key's colour of state 0; a key with user rights adds the
// highlight bit to the mode. A display-only button is drawn as a label.
TGLElemInfo* DrawCtrlButton(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                            uint32_t& aMode, const UnicodeString& caption);
// The automatic display: "functionid" and the references the control has, one a line, shown as a label.
TGLElemInfo* DrawCtrlDisplayAuto(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                 uint32_t& aMode);

// Puts these drawers into the rows of their types (1, 2 and 7).
void AddLabelDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows);

} // namespace Vaqpxgl
