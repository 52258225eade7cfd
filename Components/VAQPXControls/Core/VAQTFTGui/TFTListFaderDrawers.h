// The per-type drawers of list buttons, display buttons and button lists (types 20, 21, 24) and of faders,
// sliders and pictures (types 25, 26, 27), with the colour step they share.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Vaqpxgl {

// The sub-element of a picture control that holds the placeholder text while it shows no picture.
inline constexpr uint32_t kTFTSubPicturePlaceholder = 7;

// The texts of the first six buttons of a button list: the three states, enabled and disabled.
inline constexpr std::array<const char*, 6> kButtonListStateTexts = {
    "ON", "OFF", "IN USE", "   ON   disabled", "  OFF   disabled", " IN USE disabled"};

TGLElemInfo* DrawCtrlBtnListBtn(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                uint32_t& aMode);
TGLElemInfo* DrawCtrlDisplayBtn(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                uint32_t& aMode);
TGLElemInfo* DrawCtrlBtnList2(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                              uint32_t& aMode);
TGLElemInfo* DrawCtrlFader(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode);
TGLElemInfo* DrawCtrlSlider(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                            uint32_t& aMode);
TGLElemInfo* DrawCtrlPicture(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode);

} // namespace Vaqpxgl
