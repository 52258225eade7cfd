// The unit painter's view arithmetic and its pan drag.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pxd_ns {

namespace {

bool UsableScale(double S) noexcept {
    return std::isfinite(S) && S > 0;
}

Platform::TPoint PanStep(Platform::TPoint ViewPos, Platform::TPoint From, Platform::TPoint To, double Scale) noexcept {
    if (!UsableScale(Scale))
        return ViewPos;
    return {UPTrunc(ViewPos.x + (double(To.x) - From.x) / Scale), UPTrunc(ViewPos.y + (double(To.y) - From.y) / Scale)};
}

} // namespace

int32_t UPTrunc(double Value) noexcept {
    if (std::isnan(Value))
        return 0;
    constexpr double Low = std::numeric_limits<int32_t>::min(), High = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(Value), Low, High));
}

bool TUPView::ValidScreenScale(double Scale) noexcept {
    return UsableScale(Scale) && Scale <= 100.0;
}

double TUPView::ClampZoom(double Value) const noexcept {
    if (std::isnan(Value))
        return Zoom;
    return std::clamp(Value, MinZoom, MaxZoom);
}

double TUPView::DiagramWidth() const noexcept {
    return std::max(0, DiagramW);
}

double TUPView::DiagramHeight() const noexcept {
    return std::max(0, DiagramH);
}

void TUPView::UpdateViewArea(double S) {
    HorzOverflow = ControlWidth < UPTrunc(DiagramWidth() * S);
    VertOverflow = ControlHeight < UPTrunc(S * DiagramHeight());
    ViewWidth = ControlWidth - (VertOverflow ? VScrollWidth : 0);
    ViewHeight = ControlHeight - (HorzOverflow ? HScrollHeight : 0);
}

bool TUPView::SetViewPos(Platform::TPoint Pos) {
    if (Pos == ViewPos)
        return false;
    const double S = Scale();
    if (!UsableScale(S))
        return false;
    auto Axis = [S](double P, double Extent, double View, bool Overflow) {
        double G = S * P;
        const double Size = Extent * S;
        if (Overflow) {
            G = std::min(G, 0.0);
            if (View - Size > G)
                G = View - Size;
        } else {
            G = std::max(G, 0.0);
            if (View < Size + G)
                G = View - Size;
        }
        return UPTrunc(G / S);
    };
    ViewPos = {Axis(Pos.x, DiagramWidth(), ViewWidth, HorzOverflow),
               Axis(Pos.y, DiagramHeight(), ViewHeight, VertOverflow)};
    return true;
}

Platform::TPoint TUPView::CenterPos() const {
    const double S = Scale();
    if (!UsableScale(S))
        return ViewPos;
    return {UPTrunc((ViewWidth / S - DiagramWidth()) * 0.5), UPTrunc((ViewHeight / S - DiagramHeight()) * 0.5)};
}

double TUPView::FitZoom(double Width, double Height) const {
    const double Cx = Width * ScreenScale, Cy = Height * ScreenScale;
    const double Zx = Cx == 0 || !std::isfinite(Cx) ? Zoom : ViewWidth / Cx;
    const double Zy = Cy == 0 || !std::isfinite(Cy) ? Zoom : ViewHeight / Cy;
    return std::min(Zx, Zy);
}

Platform::TPoint TUPView::ClientToDiagram(Platform::TPoint Client) const {
    const double S = Scale();
    if (!UsableScale(S))
        return {};
    return {UPTrunc(Client.x / S - ViewPos.x), UPTrunc(Client.y / S - ViewPos.y)};
}

bool TUPView::ZoomAt(double Value, Platform::TPoint Anchor) {
    const double Z = ClampZoom(Value);
    if (Z == Zoom)
        return false;
    const Platform::TPoint Q = ClientToDiagram(Anchor);
    const double S = ScreenScale * Z;
    Zoom = Z;
    UpdateViewArea(S);
    if (UsableScale(S))
        SetViewPos({UPTrunc(Anchor.x / S - Q.x), UPTrunc(Anchor.y / S - Q.y)});
    return true;
}

Platform::TRect TUPView::PaintRect() const {
    const double S = Scale();
    return {UPTrunc(ViewPos.x * S), UPTrunc(ViewPos.y * S), UPTrunc((DiagramWidth() + ViewPos.x) * S),
            UPTrunc((DiagramHeight() + ViewPos.y) * S)};
}

TUPScrollBarState TUPView::VertBar(bool Enabled) const {
    TUPScrollBarState Bar;
    const double S = Scale();
    if (!Enabled || !VertOverflow || DiagramHeight() == 0)
        return Bar;
    Bar.Visible = true;
    Bar.Bounds = {ViewWidth, 0, ViewWidth + VScrollWidth, ViewHeight};
    Bar.Page = ViewHeight;
    Bar.Position = UPTrunc(-S * ViewPos.y);
    Bar.Maximum = UPTrunc(DiagramHeight() * S);
    return Bar;
}

TUPScrollBarState TUPView::HorzBar(bool Enabled) const {
    TUPScrollBarState Bar;
    const double S = Scale();
    if (!Enabled || !HorzOverflow || DiagramWidth() == 0)
        return Bar;
    Bar.Visible = true;
    Bar.Bounds = {0, ViewHeight, ViewWidth, ViewHeight + HScrollHeight};
    Bar.Page = ViewWidth;
    Bar.Position = UPTrunc(-S * ViewPos.x);
    Bar.Maximum = UPTrunc(S * DiagramWidth());
    return Bar;
}

Platform::TPoint TUPView::FromScrollPos(bool Vertical, int32_t Position) const {
    const double S = Scale();
    if (!UsableScale(S))
        return ViewPos;
    const int32_t Value = UPTrunc(-double(Position) / S);
    return Vertical ? Platform::TPoint{ViewPos.x, Value} : Platform::TPoint{Value, ViewPos.y};
}

double TUPView::RectZoom(double Width, double Height) const {
    const double Wx = Width * ScreenScale, Hy = Height * ScreenScale;
    const double Zx = Wx == 0 ? Zoom : ViewWidth / Wx;
    const double Zy = Hy == 0 ? Zoom : ViewHeight / Hy;
    const double Z = std::min(Zx, Zy);
    return Z > 0 ? Z : Zoom;
}

Platform::TPoint TUPView::RectCornerPos(double Left, double Top) const {
    auto Axis = [](double P, double C) { return UPTrunc(P - C + std::abs(P)); };
    return {Axis(ViewPos.x, Left), Axis(ViewPos.y, Top)};
}

void TUPPanDrag::Press(Platform::TPoint At) noexcept {
    FMouseDown = FLastMouse = At;
    FDragging = false;
}

std::optional<Platform::TPoint> TUPPanDrag::Move(Platform::TPoint At, Platform::TPoint ViewPos, double Scale) noexcept {
    Platform::TPoint From = FLastMouse;
    if (!FDragging) {
        if (std::abs(int64_t{At.x} - FMouseDown.x) <= 3 && std::abs(int64_t{At.y} - FMouseDown.y) <= 3)
            return std::nullopt;
        FDragging = true;
        From = FMouseDown;
    }
    FLastMouse = At;
    return PanStep(ViewPos, From, At, Scale);
}

Platform::TPoint TUPPanDrag::Release(Platform::TPoint At, Platform::TPoint ViewPos, double Scale) noexcept {
    const Platform::TPoint Pos = PanStep(ViewPos, FLastMouse, At, Scale);
    FLastMouse = At;
    return Pos;
}

} // namespace Pxd_ns
