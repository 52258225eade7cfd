// IVAQUnitPainterView: the settings of the unit painter beside an I/O unit controller, which the controllers reach
// through their visualizer (GetViewInterface) without knowing the painter.
#pragma once

#include "VAQData/Core/VAQClassID.h"

#include <cstdint>

namespace Pxd_ns {

class IVAQUnitPainterView {
public:
    // {6B0D7C2E-41A9-4F0B-9E36-2C5A8D17F4B3}
    static constexpr Bo_ns::TVAQClassID InterfaceID = {
        0x6B0D7C2E, 0x41A9, 0x4F0B, {0x9E, 0x36, 0x2C, 0x5A, 0x8D, 0x17, 0xF4, 0xB3}};

    // The interaction-area types the user may pick.
    virtual void SetSelectableTypes(uint32_t Types) = 0;
    virtual uint32_t GetSelectableTypes() = 0;
    virtual void SetEnabledPainterModes(uint32_t Modes) = 0;
    virtual void SetActivePainterModes(uint32_t Modes) = 0;
    virtual uint32_t GetActivePainterModes() = 0;
    // The colours (0xAARRGGBB) of the paint commands with a state flag.
    virtual void SetCmdFlagBrushColor(uint32_t Flag, uint32_t Color) = 0;
    virtual void SetCmdFlagPenColor(uint32_t Flag, uint32_t Color) = 0;
    // An own pen and brush pair; its formatter id.
    virtual int32_t SetFormatter(uint32_t Pen, uint32_t Brush) = 0;
    virtual void SetEditMode(uint32_t Mode) = 0;
    virtual void SetFitToView(bool On) = 0;
    virtual void SetCenterViewOn(bool On) = 0;
    virtual bool FitAndCenterView() = 0;

protected:
    ~IVAQUnitPainterView() = default;
};

} // namespace Pxd_ns
