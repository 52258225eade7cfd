// The unit painter control's drag: the dragged item and drop target, the command move and a unit dragged out of it.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPainterSteps.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGuiApplication>

namespace Pxd_ns {

using UPPainterSteps_ns::TLockHold;

// ---- the dragged item, the drop target and the command move

TUnitItemAddr TVAQUnitPainter::GetSrcDraggedUnitID(bool UseStart) {
    TPaintCmd Selected(ipaNone);
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::GetSrcDraggedUnitID");
        Selected = *FSelectedCmd;
    }
    return UPSrcDraggedUnitID(Selected, UseStart);
}

bool TVAQUnitPainter::SetDragOverActions(bool Enable) {
    const TUnitItemAddr Ident = GetSrcDraggedUnitID(true);
    if (UnitItemKey(Ident) == 0)
        return false;
    return SetCellActionsEnabled(caDragOver, true, Enable, Ident);
}

bool TVAQUnitPainter::SetDestDragged(const TPaintCmd* Cmd) {
    const TPaintCmd* Target = Cmd != nullptr ? Cmd : EmptyPaintCmd();
    TLockHold Hold(FLock, "TVAQUnitPainter::SetDestDragged");
    FDragDestCmdChanged = false;
    if (Target == FDestDraggedCmd)
        return false;
    FDestDraggedCmd = Target;
    FDragDestCmdChanged = true;
    VAQLog(0x406, u"Set UP::SetDestDragged unit(%hu) port(%hu) cmd-type(%s)) ",
           static_cast<uint16_t>(Target->PortInfo.UnitID), static_cast<uint16_t>(Target->PortInfo.PortOrItem),
           PaintCmdKindText(Target->CmdType));
    return true;
}

void TVAQUnitPainter::ResetDragDestCmdChanged() {
    TLockHold Hold(FLock, "TVAQUnitPainter::ResetDragDestCmdChanged");
    FDragDestCmdChanged = false;
}

bool TVAQUnitPainter::DragDestCmdChanged() {
    TLockHold Hold(FLock, "TVAQUnitPainter::DragDestCmdChanged");
    return FDragDestCmdChanged;
}

const TPaintCmd* TVAQUnitPainter::GetDestDragged() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetDestDragged");
    return FDestDraggedCmd;
}

void TVAQUnitPainter::SetCompatibleIdents(const std::vector<TUnitItemAddr>& Idents) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetCompatibleIdents");
        FPaintContext.CompatibleIdents = Idents;
        FPaintContext.ChangeFlags |= ulcCompatibleIdents;
    }
    DoRepaint();
}

void TVAQUnitPainter::EndPartDrag() {
    RestoreRequestedEnabledModes();
    SetDragOverActions(true);
    SetDestDragged(EmptyPaintCmd());
    SetSrcDraggedPart(nullptr);
    ResetDragDestCmdChanged();
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::EndPartDrag");
        FPaintContext.CompatibleIdents.clear();
        FPaintContext.ChangeFlags |= ulcCompatibleIdents;
    }
    DoRepaint();
}

bool TVAQUnitPainter::SetSrcDraggedPart(Hwinfo_ns::IHWInfo* Part) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetSrcDraggedPart");
    const bool Changed = Part != FSrcDraggedPart;
    FSrcDraggedPart = Part;
    return Changed;
}

Hwinfo_ns::IHWInfo* TVAQUnitPainter::GetSrcDraggedPart() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSrcDraggedPart");
    return FSrcDraggedPart;
}

bool TVAQUnitPainter::CmdMoveAllowed() {
    TLockHold Hold(FLock, "TVAQUnitPainter::CmdMoveAllowed");
    return FModes.IsEnabled(upeMoveCmdsInten) || (FModes.EditMode() == upeMoveCmds && FModes.IsEnabled(upeMoveCmds));
}

void TVAQUnitPainter::RestoreRequestedEnabledModes() {
    TLockHold Hold(FLock, "TVAQUnitPainter::RestoreRequestedEnabledModes");
    FModes.SetEnabledModesIntern(FModes.RequestedEnabled());
}

bool TVAQUnitPainter::SetMovingCmd(const TPaintCmd* Cmd) {
    const TPaintCmd* Picked = Cmd != nullptr ? Cmd : EmptyPaintCmd();
    TLockHold Hold(FLock, "TVAQUnitPainter::SetMovingCmd");
    const uint32_t Edit = FModes.EditMode();
    if (Edit != upeMoveCmds && !FModes.IsEnabled(upeMoveCmdsInten) &&
        !(Edit == upeNetConnect && FModes.IsEnabled(upeNetConnect)))
        return false;
    FMovingCmd = Picked;
    FCmdMoveMode = Picked->CmdType == 22 ? ucmSingleCmdMove : FDefaultCmdMoveMode;
    return true;
}

const TPaintCmd* TVAQUnitPainter::GetMovingCmd() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetMovingCmd");
    return FMovingCmd;
}

void TVAQUnitPainter::SetCmdMoveMode(int32_t Mode) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetCmdMoveMode");
    FCmdMoveMode = Mode;
}

void TVAQUnitPainter::SetDefaultCmdMoveMode(int32_t Mode) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetDefaultCmdMoveMode");
    FDefaultCmdMoveMode = FCmdMoveMode = Mode;
}

int32_t TVAQUnitPainter::GetCmdMoveMode() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetCmdMoveMode");
    return FCmdMoveMode;
}

int32_t TVAQUnitPainter::GetDefaultCmdMoveMode() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetDefaultCmdMoveMode");
    return FDefaultCmdMoveMode;
}

bool TVAQUnitPainter::DoCommandMove() {
    // Commands are not moved by mouse: the command under move stays where it is drawn.
    TLockHold Hold(FLock, "TVAQUnitPainter::DoCommandMove");
    return false;
}

bool TVAQUnitPainter::EndCommandMove() {
    return false;
}

bool TVAQUnitPainter::DoUnitDragOver(const TPaintCmd* Cmd) {
    return SetDestDragged(Cmd);
}

TVaqUPDataNode* TVAQUnitPainter::GetDragOverHitNode() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetDragOverHitNode");
    const TPaintCmd* Target = FDestDraggedCmd;
    if (Target == nullptr || Target == EmptyPaintCmd())
        return nullptr;
    const int32_t Index = Target->LinkedNode;
    if (Index < 0 || static_cast<size_t>(Index) >= FCmdsClient.FLinkedNodes.size())
        return nullptr;
    TVaqUPDataNode& Node = FCmdsClient.FLinkedNodes[static_cast<size_t>(Index)];
    return Node.Source == Target && (Node.Flags & udnLinked) != 0 ? &Node : nullptr;
}

// ---- dragging a unit out of the painter

void TVAQUnitPainter::BeginUnitDrag(int32_t X, int32_t Y) {
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();
    if (Manager.IsActive())
        return;
    if (!Manager.HasHooks(this)) {
        Basecontrol::TVAQDragHooks Hooks;
        Hooks.Start = [this](const Basecontrol::TVAQDragData&) { DoStartDrag(); };
        Hooks.End = [this](QWidget* Target, int32_t EndX, int32_t EndY) { DoEndDrag(Target, EndX, EndY); };
        Manager.SetHooks(this, std::move(Hooks));
    }
    EC_ns::TVAQEditCtrlDragObject* Object = nullptr;
    if (OnStartDrag)
        OnStartDrag(this, Object);
    const bool Unit = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(Object) != nullptr;
    FDragData = {Object == nullptr ? 0 : Unit ? Basecontrol::dkUnitPainter : Basecontrol::dkEditCtrlDragObject, Object};
    FDragSource = Manager.BeginDragAt(this, FDragData, false, 5, mapToGlobal(QPoint(X, Y)));
}

void TVAQUnitPainter::DoStartDrag() {
    // The dragged item cannot be dropped on itself.
    SetDragOverActions(false);
    DoRepaint();
}

void TVAQUnitPainter::DoEndDrag(QWidget* Target, int32_t X, int32_t Y) {
    FDragSource = false;
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
    EndPartDrag();
    SetCmdMoveMode(GetDefaultCmdMoveMode());
    SetActivePainterMode(upeTempMounting, false, false);
    FDragData = {};
}

void TVAQUnitPainter::DoHandleDragOver(void* Source, int32_t X, int32_t Y, Basecontrol::TDragState State,
                                       bool& Accept) {
    Accept = false;
    if (Source == nullptr)
        return;
    const Qt::KeyboardModifiers Keys = QGuiApplication::queryKeyboardModifiers();
    const auto Shift = static_cast<uint16_t>(((Keys & Qt::ShiftModifier) != 0 ? Basecontrol::ssShift : 0) |
                                             ((Keys & Qt::ControlModifier) != 0 ? Basecontrol::ssCtrl : 0));
    if (!RunBestAction(X, Y, caDragOver))
        DoUnitDragOver(EmptyPaintCmd());
    if (OnDragOver)
        OnDragOver(this, Source, Accept, Shift, static_cast<uint8_t>(State));
    // The change of the target is told only inside the notice.
    if (DragDestCmdChanged())
        ResetDragDestCmdChanged();
}

void TVAQUnitPainter::DoHandleDragDrop(void* Source, int32_t X, int32_t Y) {
    SetActivePainterMode(upeTempMounting, false, false);
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void TVAQUnitPainter::DoHandleDragCanceled() {
    SetDestDragged(EmptyPaintCmd());
    SetSrcDraggedPart(nullptr);
    ResetDragDestCmdChanged();
    RestoreRequestedEnabledModes();
    EndCommandMove();
    SetCmdMoveMode(GetDefaultCmdMoveMode());
    SetActivePainterMode(upeTempMounting, false, false);
}

} // namespace Pxd_ns
