// The drawers of the four level meters: PPM, 5.1 PPM, loudness meter and VU meter. Each sets its element's caption,
// three colours, the options read from the control and fixed preview values.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

namespace Vaqpxgl {

TGLElemInfo* DrawCtrlPPM(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                         uint32_t& aMode);
TGLElemInfo* DrawCtrlPPM51(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode);
TGLElemInfo* DrawCtrlPPMLU(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode);
TGLElemInfo* DrawCtrlVUMeter(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode);

// Puts these drawers into the rows of their types (4, 22, 23 and 29).
void AddMeterDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows);

} // namespace Vaqpxgl
