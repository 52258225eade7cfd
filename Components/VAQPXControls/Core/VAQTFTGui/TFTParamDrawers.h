// The per-type drawers of parameter displays, encoders, aux sends, compressors and up/down controls, with the
// forwarding entries of the touch encoder, the touch aux and the button list.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vaqpxgl {

// Each draws the control (or, without one, the insert preview of its type) and answers its main element, or null
// when the element manager gave none.
TGLElemInfo* DrawCtrlParamDisplay(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                  uint32_t& aMode);
TGLElemInfo* DrawCtrlParamDisplayTouch(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl,
                                       const Platform::TRect& aRect, uint32_t& aMode);
TGLElemInfo* DrawCtrlEncoder(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode);
TGLElemInfo* DrawCtrlEncoderTouch(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                  uint32_t& aMode);
TGLElemInfo* DrawCtrlAux(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                         uint32_t& aMode);
TGLElemInfo* DrawCtrlAuxTouch(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                              uint32_t& aMode);
TGLElemInfo* DrawCtrlBtnList(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode);
TGLElemInfo* DrawCtrlCompressor(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                                uint32_t& aMode);
TGLElemInfo* DrawCtrlUpDown(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect,
                            uint32_t& aMode);

// The element kind of an encoder or aux control: old style (2001) exactly when "newstyle" is there and 0.
int32_t EncoderElemKind(Pxd_ns::ITFTControl* Ctrl);
// A text as the encoder's function line shows it: reduced to code page 1252 ('?' for what it lacks), in UTF-8.
std::string EncoderFunctionText(const UnicodeString& text);

// Puts these drawers into their rows (10 to 14, 16 to 19, 30 and 31) of a dispatch table.
void AddParamDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows);

} // namespace Vaqpxgl
