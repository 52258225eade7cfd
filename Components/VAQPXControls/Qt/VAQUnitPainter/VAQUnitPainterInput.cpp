// The unit painter control's interaction: selection, highlight, cell actions, the messages of its own window, and
// the mouse, wheel and keys.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdInfo.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPHitTest.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPainterSteps.h"
#include "Platform/Messages.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace Pxd_ns {

using UPPainterSteps_ns::Guarded;
using UPPainterSteps_ns::TLockHold;

TUnitItemAddr TVAQUnitPainter::GetSelectedID() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelectedID");
    const TPaintCmd& Cmd = *FSelectedCmd;
    const bool KeepPort = (Cmd.OptionsAll & 0x80000000u) != 0 || Cmd.IAType == ipaKey || Cmd.IAType == ipaDisplay ||
                          Cmd.IAType == ipaEncoder;
    return TUnitItemAddr(Cmd.PortInfo.UnitID, KeepPort ? Cmd.PortInfo.PortOrItem : 0);
}

TUnitItemAddr TVAQUnitPainter::GetSelectedIdent() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelectedIdent");
    return TUnitItemAddr(FSelectedCmd->PortInfo.UnitID, FSelectedCmd->PortInfo.PortOrItem);
}

TPaintCmd TVAQUnitPainter::GetSelectedCmd() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelectedCmd");
    return *FSelectedCmd;
}

uint32_t TVAQUnitPainter::GetSelectedType() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelectedType");
    return FSelectedCmd->IAType;
}

bool TVAQUnitPainter::SetSelectedCmd(const TPaintCmd* Cmd) {
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetSelectedCmd");
        const TPaintCmd* Picked = Cmd != nullptr ? Cmd : EmptyPaintCmd();
        VAQLog(0x406, u"UP::SetSelectedCmd cmd-type(%s) unit(%hu) port(%hu)", PaintCmdKindText(Picked->CmdType),
               static_cast<uint16_t>(Picked->PortInfo.UnitID), static_cast<uint16_t>(Picked->PortInfo.PortOrItem));
        FSelectedCmd = Picked;
        Changed = UPSelectInSet(FCmdsClient.FSelection, const_cast<TPaintCmd*>(Picked), Picked == EmptyPaintCmd(),
                                (FModes.Active() & upeMultiSelect) != 0);
    }
    DoRepaint();
    return Changed;
}

std::vector<const TPaintCmd*> TVAQUnitPainter::GetSelection() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelection");
    return {FCmdsClient.FSelection.begin(), FCmdsClient.FSelection.end()};
}

bool TVAQUnitPainter::SetSelectedUnitPort(const TUnitItemAddr& Ident) {
    // A running drag keeps the item it started from.
    if (Basecontrol::TVAQDragManager::Instance().IsDragging())
        return false;
    const uint32_t Key = UnitItemKey(Ident);
    if (Key == 0) {
        DoSelect(EmptyPaintCmd(), true);
        return true;
    }
    const TPaintCmd* Found = nullptr;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetSelectedUnitPort");
        if (TPaintCmdsGroup* Group = FPaintCmds.FindItemGroup(Key)) {
            TPaintCmdPtrs Cmds = Group->Cmds;
            std::stable_sort(Cmds.begin(), Cmds.end(),
                             [](const TPaintCmd* A, const TPaintCmd* B) { return A->PaintOrder < B->PaintOrder; });
            for (const TPaintCmd* Cmd : Cmds)
                if ((Cmd->IAType & FModes.SelectableTypes()) != 0 && UnitItemKey(Cmd->PortInfo) == Key) {
                    Found = Cmd;
                    break;
                }
        }
    }
    if (Found == nullptr)
        return false;
    DoSelect(Found, true);
    DoRepaint();
    return true;
}

int32_t TVAQUnitPainter::GetSelectedNodes(std::vector<TVaqUPDataNode*>& Nodes) {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelectedNodes");
    int32_t Count = 0;
    for (TVaqUPDataNode& Node : FCmdsClient.FLinkedNodes) {
        const bool Selected =
            Node.Source != nullptr && (Node.Flags & udnLinked) != 0 && FCmdsClient.FSelection.count(Node.Source) != 0;
        Node.Flags = Selected ? (Node.Flags | udnSelected) : (Node.Flags & ~udnSelected);
        if (Selected) {
            Nodes.push_back(&Node);
            ++Count;
        }
    }
    return Count;
}

void TVAQUnitPainter::ReselectLinkedNodes() {
    TLockHold Hold(FLock, "TVAQUnitPainter::ReselectLinkedNodes");
    for (TVaqUPDataNode& Node : FCmdsClient.FLinkedNodes) {
        if ((Node.Flags & (udnLinked | udnSelected)) != (udnLinked | udnSelected) || Node.Source == nullptr)
            continue;
        if (FCmdsClient.FSelection.empty())
            FSelectedCmd = Node.Source;
        FCmdsClient.FSelection.insert(Node.Source);
    }
}

void TVAQUnitPainter::CompatibleMarksStep(TPaintCmdListContext& C) {
    if ((C.ChangeFlags & ulcCompatibleIdents) == 0)
        return;
    TPaintCmdsGroup& Marked = FPaintCmds.GetMarkedGroup();
    for (TPaintCmd* Cmd : Marked.Cmds)
        Cmd->SetMarked(false);
    Marked.Cmds.clear();
    for (const TUnitItemAddr& Ident : C.CompatibleIdents)
        if (TPaintCmdsGroup* Group = FPaintCmds.FindItemGroup(UnitItemKey(Ident)))
            for (TPaintCmd* Cmd : Group->Cmds) {
                Cmd->SetMarked(true);
                Marked.Cmds.push_back(Cmd);
            }
    C.ChangeFlags &= ~uint32_t{ulcCompatibleIdents};
}

bool TVAQUnitPainter::DoSelect(const TPaintCmd* Cmd, bool Notify) {
    const TPaintCmd* Picked = Cmd != nullptr ? Cmd : EmptyPaintCmd();
    const bool Selectable = (Picked->IAType & GetSelectableTypes()) != 0;
    const bool Changed = Selectable && SetSelectedCmd(Picked);
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::DoSelect");
        VAQLog(0x405,
               u"UP::DoSelect this(0x%08X) - unit(%hu) port(%hu) pcmdtype(%s), changed(%s), editmode(%s), "
               u"movingcmd-unit,port(%hu,%hu) cmd-type(%s) cmds-movemode(%s)",
               static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)),
               static_cast<uint16_t>(FSelectedCmd->PortInfo.UnitID),
               static_cast<uint16_t>(FSelectedCmd->PortInfo.PortOrItem), PaintCmdKindText(FSelectedCmd->CmdType),
               UnicodeString(Changed ? u"true" : u"false"), UPModeText(FModes.EditMode()),
               static_cast<uint16_t>(FMovingCmd->PortInfo.UnitID),
               static_cast<uint16_t>(FMovingCmd->PortInfo.PortOrItem), PaintCmdKindText(FMovingCmd->CmdType),
               UPCmdMoveModeText(FCmdMoveMode));
    }
    if (Changed && Notify) {
        DoRepaint();
        TVAQUnitsEditViewCBInterf* Controller = nullptr;
        {
            TLockHold Hold(FLock, "TVAQUnitPainter::DoSelect");
            Controller = FViewState == 4 || FViewState == 8 ? FEditController : nullptr;
        }
        if (Controller != nullptr)
            Controller->OnViewSelectionChanged(this);
        if (OnSelect)
            OnSelect();
    }
    return Changed;
}

bool TVAQUnitPainter::FindBestAction(int32_t X, int32_t Y, TUPCellAction& Action, int32_t Type) {
    TLockHold Hold(FLock, "TVAQUnitPainter::FindBestAction");
    return FCellActions && UPFindBestAction(*FCellActions, X, Y, Type, FModes.SelectableTypes(), Action);
}

bool TVAQUnitPainter::ExistActions(int32_t X, int32_t Y, std::vector<TUPCellAction>& Actions, int32_t Type) {
    TLockHold Hold(FLock, "TVAQUnitPainter::ExistActions");
    return FCellActions && UPExistActions(*FCellActions, X, Y, Type, FModes.SelectableTypes(), Actions);
}

void TVAQUnitPainter::RunCellAction(const TUPCellAction& Action, const char16_t* Where) {
    Guarded(Where, [&] {
        switch (Action.ActionType) {
        case caClick:
            DoSelect(Action.Cmd, true);
            break;
        case caRClick:
            RClickCmd(Action.Cmd, true);
            break;
        case caDblClick:
            DblClickCmd(Action.Cmd);
            break;
        case caDragOver:
            DoUnitDragOver(Action.Cmd);
            break;
        default:
            break;
        }
    });
}

bool TVAQUnitPainter::RunActions(int32_t X, int32_t Y, int32_t Type) {
    std::vector<TUPCellAction> Found;
    if (!ExistActions(X, Y, Found, Type))
        return false;
    // A handler that rebuilt the view (an owner showing another unit) took the other actions' commands with it.
    const uint32_t Rebuilds = FRebuilds;
    for (const TUPCellAction& Action : Found) {
        if (FRebuilds != Rebuilds)
            break;
        RunCellAction(Action, u"TVAQUnitPainter::RunActions");
    }
    return true;
}

bool TVAQUnitPainter::RunBestAction(int32_t X, int32_t Y, int32_t Type) {
    TUPCellAction Action;
    if (!FindBestAction(X, Y, Action, Type))
        return false;
    RunCellAction(Action, u"TVAQUnitPainter::RunBestAction");
    return true;
}

bool TVAQUnitPainter::RunFirstAction(int32_t X, int32_t Y, int32_t Type) {
    TUPCellAction Action;
    if (!FindBestAction(X, Y, Action, Type))
        return false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::RunFirstAction");
        FHitRect = {float(Action.Area.left), float(Action.Area.top), float(Action.Area.Width()),
                    float(Action.Area.Height())};
        FHitPoint = Action.HitPoint;
    }
    RunCellAction(Action, u"TVAQUnitPainter::RunFirstAction");
    return true;
}

bool TVAQUnitPainter::SetCellActionsEnabled(int32_t Type, bool WithRelated, bool Enable, const TUnitItemAddr& Ident) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetCellActionsEnabled");
    return FCellActions && UPSetCellActionsEnabled(*FCellActions, FPaintCmds, Type, WithRelated, Enable, Ident);
}

bool TVAQUnitPainter::SetHighlightedCmd(const TPaintCmd* Cmd) {
    const TPaintCmd* Picked = Cmd != nullptr ? Cmd : EmptyPaintCmd();
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetHighlightedCmd");
        const uint32_t Types = FModes.SelectableTypes();
        // The empty command always takes the highlight away, whether empty areas are selectable or not.
        const bool Selectable = Picked == EmptyPaintCmd() || (Picked->IAType & Types) != 0;
        const bool Other = Picked->PortInfo.UnitAndPort() != FHighlightedCmd->PortInfo.UnitAndPort() ||
                           Picked->IAType != FHighlightedCmd->IAType;
        if (Selectable && Other) {
            auto Mark = [this](const TPaintCmd* Of, bool On, uint32_t SelectableTypes) {
                if (Of == EmptyPaintCmd())
                    return;
                const_cast<TPaintCmd*>(Of)->SetHighlighted(On);
                // A command of no item (port 0) stands alone.
                if (Of->PortInfo.PortOrItem == 0)
                    return;
                if (TPaintCmdsGroup* Group = FPaintCmds.FindItemGroup(UnitItemKey(Of->PortInfo)))
                    for (TPaintCmd* Member : Group->Cmds)
                        if (!On || ((Member->IAType & SelectableTypes) != 0 && Member->IAType == Of->IAType))
                            Member->SetHighlighted(On);
            };
            Mark(FHighlightedCmd, false, Types);
            FHighlightedCmd = Picked;
            Mark(FHighlightedCmd, true, Types);
            // Read from the model here, on the GUI thread: the render pass only draws it.
            FHighlightInfo = Picked == EmptyPaintCmd() ? UnicodeString() : CmdInfoText(*Picked);
            Changed = true;
        }
    }
    if (Changed && OnHighlight)
        OnHighlight();
    return Changed;
}

bool TVAQUnitPainter::DoHighlight(const TPaintCmd* Cmd) {
    const bool Changed = SetHighlightedCmd(Cmd);
    if (Changed)
        DoRepaint();
    return Changed;
}

UnicodeString TVAQUnitPainter::CmdInfoText(const TPaintCmd& Cmd) {
    const auto Port = static_cast<uint16_t>(Cmd.PortInfo.PortOrItem);
    if (FViewState == 4) {
        // The unit the command belongs to: the drawn unit or one shown inside it.
        IIOUnit* Unit = FPaintContext.Unit;
        const uint16_t UnitID = Cmd.PortInfo.UnitID; // a copy: the address is packed
        const auto Shown = FEmbedView.Units.find(UnitID);
        if (Shown != FEmbedView.Units.end() && Shown->second != nullptr)
            Unit = Shown->second;
        return UPUnitCmdInfoText(Unit, Port);
    }
    if (FViewState == 2)
        return UPPartCmdInfoText(FDataBase, FPaintContext.PartInfo, Port, Cmd.IAType);
    return UnicodeString();
}

UnicodeString TVAQUnitPainter::GetHighlightInfo() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetHighlightInfo");
    return FHighlightInfo;
}

const TPaintCmd* TVAQUnitPainter::GetHighlightedCmd() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetHighlightedCmd");
    return FHighlightedCmd;
}

bool TVAQUnitPainter::DoReSelect(const TPaintCmd* Cmd, bool Notify) {
    if (Cmd == nullptr)
        return false;
    VAQLog(0x405, u"UP::DoReSelect ... cmd-type(%s) unit,port(%hu,%hu) ", PaintCmdKindText(Cmd->CmdType),
           static_cast<uint16_t>(Cmd->PortInfo.UnitID), static_cast<uint16_t>(Cmd->PortInfo.PortOrItem));
    return DoSelect(Cmd, Notify);
}

bool TVAQUnitPainter::DblClickCmd(const TPaintCmd*) {
    if (OnDblClick) {
        // The press that began the double click is released where it was made.
        const auto Packed = static_cast<LPARAM>((static_cast<uint32_t>(FMouseDownPos.y & 0xFFFF) << 16) |
                                                static_cast<uint32_t>(FMouseDownPos.x & 0xFFFF));
        if (Window() != 0)
            PostMessage(Window(), kLeftButtonUpMessage, 0, Packed);
        OnDblClick();
    }
    return true;
}

bool TVAQUnitPainter::RClickCmd(const TPaintCmd* Cmd, bool Notify) {
    DoSelect(Cmd, Notify);
    return true;
}

void TVAQUnitPainter::DoHandleDblClick() {
    TPaintCmd Selected;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleDblClick");
        Selected = *FSelectedCmd;
    }
    DblClickCmd(&Selected);
}

// ---- messages

bool TVAQUnitPainter::DoHandleMessage(Basecontrol::TVAQControlMessage& Message) {
    switch (Message.Msg) {
    case kPassEndedMessage:
        // The scroll bars follow the pass, here on the GUI thread.
        UpdateScrollBars();
        return true;
    case WM_TIMER:
        if (Message.WParam != kBlinkTimer)
            return TVAQBaseControl::DoHandleMessage(Message);
        OnTimerBlink();
        return true;
    case kLeftButtonUpMessage:
        // The release a double click posted, at the packed point.
        DoHandleMouseUp(Basecontrol::TMouseButton::mbLeft, 0, static_cast<int16_t>(Message.LParam & 0xFFFF),
                        static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF));
        return true;
    case kModeBroadcastMessage: {
        const auto* Words = reinterpret_cast<const uint16_t*>(Message.LParam);
        if (Words == nullptr)
            return true;
        // Switched like any other mode: on ends the edit mode in force.
        if (Words[1] == 3 || Words[1] == 4)
            SetActivePainterMode(kBroadcastMode, Words[1] == 4, false);
        return true;
    }
    default:
        return TVAQBaseControl::DoHandleMessage(Message);
    }
}

// ---- input

void TVAQUnitPainter::DoHandleMouseDown(Basecontrol::TMouseButton Button, Basecontrol::TShiftState Shift, int32_t X,
                                        int32_t Y) {
    if (Button != Basecontrol::TMouseButton::mbLeft) {
        {
            TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseDown");
            FMousePos = FMouseDownPos = {X, Y};
        }
        if (Shift == Basecontrol::ssRight) {
            // The right button picks too (the empty command where nothing is).
            if (!RunActions(X, Y, caRClick))
                RClickCmd(EmptyPaintCmd(), true);
            TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseDown");
            FRClickViewPos = FView.ViewPos;
        } else if (Shift == (Basecontrol::ssMiddle | Basecontrol::ssDouble)) {
            {
                TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseDown");
                FitToViewIntern(true);
            }
            CenterView();
            DoRepaint();
        }
        return;
    }
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseDown");
        FPanDrag.Press({X, Y});
        FMousePos = FZoomClipDown = FMouseDownPos = {X, Y};
    }
    const uint32_t Active = GetActivePainterModes(), Enabled = GetEnabledPainterModes();
    if (Shift == Basecontrol::ssLeft) {
        // With the pan tool on, the press only pans. A painter that merely allows panning by the left button (pan on
        // key) pans and still picks the item under the mouse: otherwise no press of it could ever select.
        if ((Active & upePan) != 0) {
            StartPanning();
            return;
        }
        if ((Enabled & upePanOnKey) != 0) {
            StartPanning();
        } else if ((Active & Enabled & upeZoomClipRect) != 0) {
            AddZoom2ClipRectCmd();
            return;
        }
    }
    // Ctrl (without Shift) mounts for as long as the button is held.
    const bool CtrlOnly = (Shift & Basecontrol::ssCtrl) != 0 && (Shift & Basecontrol::ssShift) == 0;
    if (CtrlOnly)
        SetActivePainterMode(upeTempMounting, true, false);
    if (!RunFirstAction(X, Y, caClick)) {
        DoSelect(EmptyPaintCmd(), true);
        return;
    }
    const uint32_t Edit = GetEditMode(), Allowed = GetEnabledPainterModes();
    if ((CtrlOnly && Edit == upeMounting && (Allowed & upeMounting) != 0) ||
        (Edit == upeNetConnect && (Allowed & upeNetConnect) != 0)) {
        VAQLog(0x406, u"UP::DoHandleMouseDown - init dragging m-pos(%i,%i) ...", X, Y);
        BeginUnitDrag(X, Y);
    } else if (CmdMoveAllowed()) {
        TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseDown");
        SetMovingCmd(FSelectedCmd);
    }
}

void TVAQUnitPainter::DoHandleMouseMove(Basecontrol::TShiftState Shift, int32_t X, int32_t Y) {
    FMouseInside = X >= 0 && Y >= 0 && X < width() && Y < height();
    FMousePos = {X, Y};
    const uint32_t Active = GetActivePainterModes(), Enabled = GetEnabledPainterModes();
    // The focus follows the mouse while the owner asks for it, in an active application only.
    if ((Active & upeFocusOnMove) != 0 && QGuiApplication::applicationState() == Qt::ApplicationActive &&
        focusPolicy() != Qt::NoFocus && isEnabled() && isVisible() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if ((Active & upePan) != 0) {
        if (Shift != Basecontrol::ssLeft)
            return;
        bool Changed = false;
        {
            TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseMove");
            const double S = FPaintContext.Scale > 0 ? FPaintContext.Scale : FView.Scale();
            if (const auto Pos = FPanDrag.Move({X, Y}, FView.ViewPos, S))
                Changed = FView.SetViewPos(*Pos);
        }
        if (Changed)
            DoRepaint();
    } else if ((Active & Enabled & upeZoomClipRect) != 0) {
        if (UpdateZoom2ClipRectCmd())
            DoRepaint();
    } else if ((Shift & Basecontrol::ssLeft) != 0) {
        if (CmdMoveAllowed() && DoCommandMove())
            DoRepaint();
    } else if (!RunFirstAction(X, Y, caMove)) {
        // No drawing registers hover areas: a move takes the highlight away.
        DoHighlight(EmptyPaintCmd());
    }
    if (OnDiagramPosChanged) {
        float Dx = 0, Dy = 0;
        {
            TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseMove");
            const double S = FPaintContext.Scale > 0 ? FPaintContext.Scale : FView.Scale();
            if (!(S > 0))
                return;
            Dx = static_cast<float>(X / S - FView.ViewPos.x);
            Dy = static_cast<float>(Y / S - FView.ViewPos.y);
        }
        OnDiagramPosChanged(Dx, Dy);
    }
}

void TVAQUnitPainter::DoHandleMouseUp(Basecontrol::TMouseButton Button, Basecontrol::TShiftState, int32_t X,
                                      int32_t Y) {
    if (Button != Basecontrol::TMouseButton::mbLeft)
        return;
    const uint32_t Active = GetActivePainterModes(), Enabled = GetEnabledPainterModes();
    if ((Active & upePan) != 0) {
        Platform::TPoint Pos;
        {
            TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMouseUp");
            const double S = FPaintContext.Scale > 0 ? FPaintContext.Scale : FView.Scale();
            Pos = FPanDrag.Release({X, Y}, FView.ViewPos, S);
        }
        if (DoPositionView(Pos))
            DoRepaint();
        if ((GetActivePainterModes() & upePanDragging) != 0)
            StopPanning();
        else
            SetPanOn(true);
    } else if ((Active & Enabled & upeZoomClipRect) != 0) {
        SetZoomClipOn(false);
        DoRepaint();
    } else if (CmdMoveAllowed() && DoCommandMove()) {
        DoRepaint();
    }
    // A press that never became a drag ends here (a running drag ends in the drag manager).
    if (!Basecontrol::TVAQDragManager::Instance().IsDragging()) {
        FDragSource = false;
        SetActivePainterMode(upeTempMounting, false, false);
        EndCommandMove();
        RestoreRequestedEnabledModes();
    }
}

bool TVAQUnitPainter::DoHandleMouseLeave() {
    FMouseInside = false;
    DoHighlight(EmptyPaintCmd());
    return false;
}

void TVAQUnitPainter::DoHandleMouseWheel(Basecontrol::TVAQWheelMessage& Message) {
    FMouseInside = Message.X >= 0 && Message.Y >= 0 && Message.X < width() && Message.Y < height();
    if (FMouseInside)
        FMousePos = {Message.X, Message.Y};
    if ((GetEnabledPainterModes() & upeZoom) == 0)
        return;
    const int32_t Notches = Message.WheelDelta / 120;
    if (Notches != 0)
        SetDeltaZoom(0.05 * Notches);
}

void TVAQUnitPainter::DoHandleKeyDown(uint16_t& Key, Basecontrol::TShiftState Shift) {
    if (OnKeyDown && OnKeyDown(this, Key, static_cast<uint16_t>(Shift)))
        return;
    if (Key == 0x2E || Key == 0x2D) {
        const uint32_t Type = GetSelectedType();
        constexpr uint32_t Deletable = ipaLink | ipaKey | ipaDisplay | ipaEncoder | ipaFader | ipaConnector;
        if (Key == 0x2E && (Type & Deletable) != 0 && OnDelete)
            OnDelete();
        if (Key == 0x2D && Type == ipaLink && OnInsert)
            OnInsert();
        return;
    }
    const uint32_t Enabled = GetEnabledPainterModes();
    if ((Enabled & upeZoom) != 0 && Key == 'Z') {
        Key = 0;
        // Zoomed first, then centred: the view ends centred at zoom 1.
        SetZoom(1.0);
        CenterView();
        DoRepaint();
        return;
    }
    if ((Enabled & upeSetViewPos) == 0)
        return;
    const Platform::TPoint P = GetViewPos();
    switch (Key) {
    case 'A':
        PositionView({P.x + 50, P.y});
        break;
    case 'D':
        PositionView({P.x - 50, P.y});
        break;
    case 'S':
        PositionView({P.x, P.y - 50});
        break;
    case 'W':
        PositionView({P.x, P.y + 50});
        break;
    default:
        break;
    }
}

void TVAQUnitPainter::focusInEvent(QFocusEvent* Event) {
    TVAQBaseControl::focusInEvent(Event);
    if (OnEnter)
        OnEnter(this);
}

void TVAQUnitPainter::keyPressEvent(QKeyEvent* Event) {
    // The zoom keys are the typed characters '*' and '_'.
    const QString Typed = Event->text();
    if ((Typed == QStringLiteral("*") || Typed == QStringLiteral("_")) && (GetEnabledPainterModes() & upeZoom) != 0) {
        SetDeltaZoom(Typed == QStringLiteral("*") ? 0.1 : -0.1);
        Event->accept();
        return;
    }
    TVAQBaseControl::keyPressEvent(Event);
}

} // namespace Pxd_ns
