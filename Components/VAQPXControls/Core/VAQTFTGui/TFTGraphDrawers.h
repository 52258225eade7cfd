// The drawers of the filter graph (an equaliser curve of seven bands with fixed preview values), the dynamics
// graph, the analogue clock (fed with the local date and time and the scheme's weekday names and formats) and the
// timer of the older console family, which is drawn as a label.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

namespace Vaqpxgl {

// The preview value of each band of a filter graph: the upper 16 bits of the word, then the lower 16.
inline constexpr uint32_t kFilterBandValues[7] = {0x11C500F4, 0x108501F4, 0x114503E8, 0x1F4509C4,
                                                  0x1011007D, 0x10011F40, 0x10000032};

TGLElemInfo* DrawCtrlFilterGraph(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                 uint32_t& aMode);
TGLElemInfo* DrawCtrlDynGraph(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                              uint32_t& aMode);
TGLElemInfo* DrawCtrlAnalogClock(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                 uint32_t& aMode);
// A label whose caption, shown when the control has no label of its own, names the obsolete timer on two lines.
TGLElemInfo* DrawCtrlTimer6100(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                               uint32_t& aMode);

// Puts these drawers into the rows of their types (3, 5, 8, 9, 32 and 33).
void AddGraphDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows);

} // namespace Vaqpxgl
