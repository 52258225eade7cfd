// Where the unit painter's diagram lies on the control (TUPView): scale, zoom, view position, the view area beside
// the scroll bars, fit and centre, zoom about a point, the scroll bars' values, and a pan drag (TUPPanDrag). A diagram
// point d is drawn at the client pixel (d + view position) x S, S = screen scale x zoom; every conversion of a float
// to an integer truncates toward zero (and stays within 32 bits).
#pragma once

#include "Platform/Graphics.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

// A float truncated toward zero, kept within the 32-bit range; not-a-number gives 0.
int32_t UPTrunc(double Value) noexcept;

// What a scroll bar shows: its place on the control, the page (the view area's extent), the position and the maximum
// (the diagram's extent), in pixels.
struct TUPScrollBarState {
    bool Visible = false;
    Platform::TRect Bounds;
    int32_t Page = 0;
    int32_t Position = 0;
    int32_t Maximum = 0;
    friend bool operator==(const TUPScrollBarState&, const TUPScrollBarState&) = default;
};

class TUPView {
public:
    static constexpr double MinZoom = 0.01;
    static constexpr double MaxZoom = 3.0;

    // A screen scale the painter takes: finite, above 0 and at most 100 pixels a unit.
    static bool ValidScreenScale(double Scale) noexcept;
    // The zoom within [0.01, 3.0]; not-a-number gives the current zoom.
    double ClampZoom(double Zoom) const noexcept;

    double Scale() const noexcept { return ScreenScale * Zoom; }
    double DiagramWidth() const noexcept;
    double DiagramHeight() const noexcept;

    // The view area for the scale: the control less the scroll bar of each axis the diagram overflows.
    void UpdateViewArea(double Scale);
    // The position clamped so that a larger diagram covers the view area and a smaller one stays inside it; true
    // unless the position asked for is the current one. Without a scale the position stays.
    bool SetViewPos(Platform::TPoint Pos);
    // The position that centres the diagram in the view area.
    Platform::TPoint CenterPos() const;
    // The zoom at which the extent (units) fills the view area on its tighter axis; an axis of extent 0 keeps the
    // current zoom.
    double FitZoom(double Width, double Height) const;
    Platform::TPoint ClientToDiagram(Platform::TPoint Client) const;
    // Sets the zoom (clamped) keeping the diagram point under the anchor (client pixels) in place as far as the clamp
    // allows; true when the zoom changed.
    bool ZoomAt(double Zoom, Platform::TPoint Anchor);
    // The client rectangle the diagram covers.
    Platform::TRect PaintRect() const;
    TUPScrollBarState VertBar(bool Enabled) const;
    TUPScrollBarState HorzBar(bool Enabled) const;
    // The view position a scroll bar's position stands for.
    Platform::TPoint FromScrollPos(bool Vertical, int32_t Position) const;
    // The zoom that fills the view area with the rectangle (units) and the position that puts its corner at the view
    // area's top-left; the position before the clamp of SetViewPos.
    double RectZoom(double Width, double Height) const;
    Platform::TPoint RectCornerPos(double Left, double Top) const;

    double ScreenScale = 0;
    double Zoom = 1.0;
    Platform::TPoint ViewPos;
    int32_t DiagramW = 0;
    int32_t DiagramH = 0;
    int32_t ControlWidth = 0;
    int32_t ControlHeight = 0;
    int32_t VScrollWidth = 0;
    int32_t HScrollHeight = 0;
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
    bool HorzOverflow = false;
    bool VertOverflow = false;
};

// A drag that pans the view: nothing moves until the pointer is more than 3 pixels from the press on an axis, then
// the view follows the whole distance.
class TUPPanDrag {
public:
    void Press(Platform::TPoint At) noexcept;
    // The view position after a move of the pointer to At (the scale of the last pass), or none while the drag stays
    // within the threshold.
    std::optional<Platform::TPoint> Move(Platform::TPoint At, Platform::TPoint ViewPos, double Scale) noexcept;
    // The last step at the release.
    Platform::TPoint Release(Platform::TPoint At, Platform::TPoint ViewPos, double Scale) noexcept;
    bool Dragging() const noexcept { return FDragging; }
    void End() noexcept { FDragging = false; }
    Platform::TPoint MouseDown() const noexcept { return FMouseDown; }
    Platform::TPoint LastMouse() const noexcept { return FLastMouse; }

private:
    Platform::TPoint FMouseDown;
    Platform::TPoint FLastMouse;
    bool FDragging = false;
};

} // namespace Pxd_ns
