// The unit painter control's zoom and scroll: view placement, fit and centre, scroll bars, pan and the zoom rectangle.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCursorHost.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPainterSteps.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QScrollBar>

#include <algorithm>

namespace Pxd_ns {

using UPPainterSteps_ns::TLockHold;

// ---- view placement

void TVAQUnitPainter::UpdateViewArea() {
    FView.ControlWidth = width();
    FView.ControlHeight = height();
    FView.UpdateViewArea(FView.Scale());
}

double TVAQUnitPainter::GetZoom() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetZoom");
    return FView.Zoom;
}

double TVAQUnitPainter::GetScreenScale() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetScreenScale");
    return FView.ScreenScale;
}

Platform::TPoint TVAQUnitPainter::GetViewPos() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetViewPos");
    return FView.ViewPos;
}

Platform::TPoint TVAQUnitPainter::GetViewArea() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetViewArea");
    return {FView.ViewWidth, FView.ViewHeight};
}

Platform::TRect TVAQUnitPainter::GetViewPaintRect() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetViewPaintRect");
    return FView.PaintRect();
}

Platform::TPoint TVAQUnitPainter::GetZoomAnchor() {
    if (FMouseInside)
        return FMousePos;
    return {width() / 2, height() / 2};
}

bool TVAQUnitPainter::SetZoomIntern(bool ClearAutoFit, double Zoom) {
    FView.ControlWidth = width();
    FView.ControlHeight = height();
    if (!FView.ZoomAt(Zoom, GetZoomAnchor()))
        return false;
    if (ClearAutoFit)
        SetFitToViewIntern(false, false);
    if (FModes.IsActive(upeAutoCenter))
        CenterView();
    SetRegisterAction(true);
    return true;
}

void TVAQUnitPainter::SetZoom(double Zoom) {
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetZoom");
        Changed = SetZoomIntern(true, Zoom);
    }
    if (!Changed)
        return;
    Notify(OnModified);
    DoRepaint();
}

void TVAQUnitPainter::SetDeltaZoom(double Delta) {
    if (Delta == 0 || !std::isfinite(Delta))
        return;
    TLockHold Hold(FLock, "TVAQUnitPainter::SetDeltaZoom");
    SetZoom(FView.Zoom + Delta);
}

void TVAQUnitPainter::SetScreenScale(double Scale) {
    if (!TUPView::ValidScreenScale(Scale)) {
        VAQLog(0x402, u"TVAQUnitPainter::SetScreenScale - screen scale(%f) refused", Scale);
        return;
    }
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetScreenScale");
        if (Scale == FView.ScreenScale)
            return;
        FView.ScreenScale = Scale;
        UpdateViewArea();
        SetFitToViewIntern(false, false);
        if (FModes.IsActive(upeAutoCenter))
            CenterView();
    }
    Notify(OnModified);
    DoRepaint();
}

void TVAQUnitPainter::SetFitToViewIntern(bool On, bool Apply) {
    if (On != FModes.IsActive(upeAutoFit)) {
        FModes.SetActiveModesIntern(On ? (FModes.Active() | upeAutoFit) : (FModes.Active() & ~upeAutoFit));
        Notify(OnAutoFitChanged);
    }
    if (FModes.IsActive(upeAutoFit))
        FitToViewIntern(Apply);
}

void TVAQUnitPainter::FitToViewIntern(bool Apply) {
    const bool Moved = DoPositionView({0, 0});
    const double Zoom = FView.FitZoom(FView.DiagramWidth(), FView.DiagramHeight());
    if (Apply)
        SetZoomIntern(false, Zoom > 0 ? Zoom : FView.Zoom);
    if (Moved) {
        SetRegisterAction(true);
        DoRepaint();
    }
}

bool TVAQUnitPainter::GetFitToView() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetFitToView");
    return FModes.IsActive(upeAutoFit);
}

void TVAQUnitPainter::SetFitToView(bool On) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetFitToView");
        SetFitToViewIntern(On, true);
    }
    DoRepaint();
}

bool TVAQUnitPainter::GetCenterViewOn() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetCenterViewOn");
    return FModes.IsActive(upeAutoCenter);
}

void TVAQUnitPainter::SetCenterViewOn(bool On) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetCenterViewOn");
        if (On != FModes.IsActive(upeAutoCenter)) {
            FModes.SetActiveModesIntern(On ? (FModes.Active() | upeAutoCenter) : (FModes.Active() & ~upeAutoCenter));
            Notify(OnAutoCenterChanged);
        }
        if (!FModes.IsActive(upeAutoCenter))
            return;
        CenterView();
    }
    DoRepaint();
}

bool TVAQUnitPainter::FitAndCenterView() {
    VAQLog(0x406, u"%s", u"TVAQUnitPainter::FitAndCenterView");
    bool Zoomed = false, Moved = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::FitAndCenterView");
        if (FView.DiagramWidth() == 0 || FView.DiagramHeight() == 0)
            return false;
        UpdateViewArea();
        const double Zoom = FView.FitZoom(FView.DiagramWidth(), FView.DiagramHeight());
        Zoomed = SetZoomIntern(false, Zoom > 0 ? Zoom : FView.Zoom);
        Moved = DoPositionView(FView.CenterPos());
    }
    if (Zoomed || Moved) {
        SetRegisterAction(true);
        DoRepaint();
    }
    return Zoomed || Moved;
}

bool TVAQUnitPainter::DoPositionView(Platform::TPoint Pos) {
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::DoPositionView");
        Changed = FView.SetViewPos(Pos);
    }
    if (Changed)
        Notify(OnModified);
    return Changed;
}

void TVAQUnitPainter::PositionView(Platform::TPoint Pos) {
    if (!DoPositionView(Pos))
        return;
    SetRegisterAction(true);
    DoRepaint();
}

void TVAQUnitPainter::CenterView() {
    Platform::TPoint Centre;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::CenterView");
        Centre = FView.CenterPos();
    }
    if (!DoPositionView(Centre))
        return;
    SetRegisterAction(true);
    DoRepaint();
}

void TVAQUnitPainter::DoHandleResize() {
    TVAQBaseControl::DoHandleResize();
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleResize");
        UpdateViewArea();
        if (FModes.IsActive(upeAutoFit))
            FitToViewIntern(true);
        if (FModes.IsActive(upeAutoCenter))
            CenterView();
    }
    DoRepaint();
}

// ---- scroll bars

bool TVAQUnitPainter::GetScrollbarsEnabled() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetScrollbarsEnabled");
    return FScrollbarsEnabled;
}

void TVAQUnitPainter::SetScrollbarsEnabled(bool On) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetScrollbarsEnabled");
    FScrollbarsEnabled = On;
}

void TVAQUnitPainter::UpdateScrollBars() {
    // Child widgets belong to the GUI thread: the render pass asks for this by its posted end notice.
    if (FHorzScrollBar == nullptr || !Platform::IsMainThread())
        return;
    TUPScrollBarState Vert, Horz;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::UpdateScrollBars");
        Vert = FView.VertBar(FScrollbarsEnabled);
        Horz = FView.HorzBar(FScrollbarsEnabled);
    }
    auto Apply = [](QScrollBar* Bar, const TUPScrollBarState& State) {
        const QSignalBlocker Quiet(Bar);
        if (!State.Visible) {
            Bar->hide();
            return;
        }
        Bar->setGeometry(State.Bounds.left, State.Bounds.top, State.Bounds.Width(), State.Bounds.Height());
        Bar->setPageStep(std::max(1, State.Page));
        Bar->setRange(0, std::max(0, State.Maximum - State.Page));
        Bar->setValue(State.Position);
        Bar->show();
        Bar->raise();
    };
    Apply(FVertScrollBar, Vert);
    Apply(FHorzScrollBar, Horz);
    FVertBarState = Vert;
    FHorzBarState = Horz;
}

void TVAQUnitPainter::OnScrollBarChange(QScrollBar* Bar, int Position) {
    if (Bar != FHorzScrollBar && Bar != FVertScrollBar)
        return;
    Platform::TPoint Pos;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::OnScrollBarChange");
        Pos = FView.FromScrollPos(Bar == FVertScrollBar, Position);
    }
    PositionView(Pos);
}

// ---- pan

bool TVAQUnitPainter::SetPanOnIntern(bool On) {
    return FModes.SetPanOnIntern(On);
}

bool TVAQUnitPainter::GetPanOn() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetPanOn");
    return FModes.IsActive(upePan);
}

void TVAQUnitPainter::SetPanOn(bool On) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetPanOn");
        SetPanOnIntern(On);
    }
    Vaqutil_ns::CursorHost().SetCursor(On ? Basecontrol::crVAQPanOpen : Vaqutil_ns::crDefault);
}

bool TVAQUnitPainter::StartPanning() {
    Vaqutil_ns::CursorHost().SetCursor(Basecontrol::crVAQPanClosed);
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::StartPanning");
        Changed = SetPanOnIntern(true);
    }
    Changed = SetActivePainterMode(upePanDragging, true, false) || Changed;
    if (Changed) {
        SetRegisterAction(true);
        DoRepaint();
    }
    return Changed;
}

void TVAQUnitPainter::StopPanning() {
    Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crDefault);
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::StopPanning");
        FPanDrag.End();
    }
    SetActivePainterMode(upePanDragging, false, false);
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::StopPanning");
        Changed = SetPanOnIntern(false);
    }
    if (Changed) {
        SetRegisterAction(true);
        DoRepaint();
    }
}

bool TVAQUnitPainter::GetIsPanning() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetIsPanning");
    return FPanDrag.Dragging();
}

// ---- zoom rectangle

bool TVAQUnitPainter::GetZoomClipOn() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetZoomClipOn");
    return FModes.IsActive(upeZoomClipRect);
}

void TVAQUnitPainter::SetZoomClipOn(bool On) {
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetZoomClipOn");
        Changed = FModes.SetZoomClipOn(On);
    }
    if (Changed && !On)
        StopZoom2ClipRect();
}

bool TVAQUnitPainter::GetZoomClipRect(Platform::TRect& Rect) {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetZoomClipRect");
    if (FZoomClipCmd == nullptr)
        return false;
    Rect = {UPTrunc(FZoomClipCmd->X1), UPTrunc(FZoomClipCmd->Y1), UPTrunc(FZoomClipCmd->X2), UPTrunc(FZoomClipCmd->Y2)};
    return true;
}

void TVAQUnitPainter::AddZoom2ClipRectCmd() {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::AddZoom2ClipRectCmd");
        ClearStore(FZoomClipCmds);
        const Platform::TPoint D = FView.ClientToDiagram(FZoomClipDown);
        TPaintCmd Cmd;
        Cmd.SetCmdType(2);
        Cmd.IAType = ipaNone;
        Cmd.X1 = static_cast<float>(D.x);
        Cmd.Y1 = static_cast<float>(D.y);
        Cmd.BColor = 0x40FFFFFF;
        Cmd.PColor = 0xFF000000;
        Cmd.PaintOrder = 100;
        FZoomClipCmd = FZoomClipCmds.StorePaintCmd(0, Cmd, true);
    }
    DoRepaint();
}

bool TVAQUnitPainter::UpdateZoom2ClipRectCmd() {
    TLockHold Hold(FLock, "TVAQUnitPainter::UpdateZoom2ClipRectCmd");
    if (FZoomClipCmd == nullptr)
        return false;
    const double S = FView.Scale();
    if (!(S > 0))
        return false;
    auto Unit = [&](int32_t P, int32_t V) { return P / S - V; };
    const double Ax = Unit(FZoomClipDown.x, FView.ViewPos.x), Ay = Unit(FZoomClipDown.y, FView.ViewPos.y);
    const double Bx = Unit(FMousePos.x, FView.ViewPos.x), By = Unit(FMousePos.y, FView.ViewPos.y);
    FZoomClipCmd->X1 = static_cast<float>(std::min(Ax, Bx));
    FZoomClipCmd->Y1 = static_cast<float>(std::min(Ay, By));
    FZoomClipCmd->X2 = static_cast<float>(UPTrunc(std::max(Ax, Bx) - std::min(Ax, Bx)));
    FZoomClipCmd->Y2 = static_cast<float>(UPTrunc(std::max(Ay, By) - std::min(Ay, By)));
    FZoomClipCmd->RotationCenter = {FZoomClipCmd->X1 + FZoomClipCmd->X2 / 2, FZoomClipCmd->Y1 + FZoomClipCmd->Y2 / 2};
    FZoomClipCmd->Pen.reset();
    FZoomClipCmd->Brush.reset();
    return true;
}

void TVAQUnitPainter::StopZoom2ClipRect() {
    float Left = 0, Top = 0;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::StopZoom2ClipRect");
        if (FZoomClipCmd == nullptr)
            return;
        Left = FZoomClipCmd->X1;
        Top = FZoomClipCmd->Y1;
        SetZoomIntern(false, FView.RectZoom(FZoomClipCmd->X2, FZoomClipCmd->Y2));
    }
    Platform::TPoint Corner;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::StopZoom2ClipRect");
        Corner = FView.RectCornerPos(Left, Top);
    }
    DoPositionView(Corner);
    {
        // Only the rectangle's own store is emptied: the part view stays.
        TLockHold Hold(FLock, "TVAQUnitPainter::StopZoom2ClipRect");
        ClearStore(FZoomClipCmds);
    }
    SetRegisterAction(true);
    DoRepaint();
}

} // namespace Pxd_ns
