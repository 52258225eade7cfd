// The unit painter control's drawing: the render pass on its layer, PaintTo, the TFT pictures made on the main thread
// and the blinking of groups.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdInfo.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPainterSteps.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPQtCanvas.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Messages.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QImage>
#include <QMetaObject>
#include <QPainter>

#include <cmath>

namespace Pxd_ns {

using UPPainterSteps_ns::Guarded;
using UPPainterSteps_ns::TLockHold;
using UPPainterSteps_ns::UnitIDOf;

// ---- the render pass

void TVAQUnitPainter::PrepareContext(TPaintCmdListContext& C) {
    C.DestItem = FDestDraggedCmd->PortInfo;
    C.DestType = FDestDraggedCmd->IAType;
    uint32_t Changes = C.ChangeFlags & (ulcRebuilt | ulcCompatibleIdents | ulcBlinkRestart);
    if (C.Zoom != static_cast<float>(FView.Zoom))
        Changes |= ulcZoom;
    if (!(C.ViewPos == FView.ViewPos))
        Changes |= ulcViewPos;
    if (!(C.DiagramRect == FDiagramRect))
        Changes |= ulcDiagramRect;
    C.ChangeFlags = Changes;
    C.ViewPos = FView.ViewPos;
    C.DiagramRect = FDiagramRect;
    C.Scale = static_cast<float>(FView.Scale());
    C.Zoom = static_cast<float>(FView.Zoom);
    C.ScreenScale = static_cast<float>(FView.ScreenScale);
    // Nothing can be picked while the view is dragged.
    C.SelectableTypes = FPanDrag.Dragging() ? 0 : FModes.SelectableTypes();
    C.HorzOverflow = FView.HorzOverflow;
    C.VertOverflow = FView.VertOverflow;
    C.MovingUnit = FMovingCmd->UnitAddr;
    C.SelectedItem = FSelectedCmd->PortInfo;
    C.SelectedType = FSelectedCmd->IAType;
    C.Selection = FCmdsClient.FSelection;
    C.HighQuality = FView.Zoom >= 0.4;
    C.CacheWMFBitmaps = FCacheWMFBitmaps;
    C.Formatters.Assign(FFormatter);
    C.ActiveModes = FModes.Active();
    C.ShowAuthorisedKeys = FModes.IsActive(upeAuthorizedKey);
    C.ConCircleWidth = FConCircleWidth;
    C.ConSensOffset = FConSensOffset;
    C.TFTCache = this;
    C.PrintFlag = false;
    FPaintCmds.ClearToolCmds();
}

void TVAQUnitPainter::GroupFormatterStep(TPaintCmdListContext& C) {
    if ((C.ChangeFlags & ulcRebuilt) == 0)
        return;
    TPaintCmdsGroup& Formatted = FPaintCmds.GetFormattedGroup();
    for (TPaintCmd* Cmd : Formatted.Cmds)
        Cmd->ClearFormatterIndex();
    Formatted.Cmds.clear();
    for (const TUPGroupFormatter& Entry : FGroupFormatters) {
        TPaintCmdsGroup* Group = FPaintCmds.FindItemGroup(UnitItemKey(Entry.Addr));
        if (Group == nullptr)
            continue;
        for (TPaintCmd* Cmd : Group->Cmds)
            if ((Cmd->IAType & Entry.TypeMask) != 0) {
                Cmd->SetFormatterIndex(Entry.Index);
                Formatted.Cmds.push_back(Cmd);
            }
    }
    C.ChangeFlags &= ~ulcRebuilt;
}

void TVAQUnitPainter::PaintGroups(TPaintCmdListContext& C, IUPCanvas& Canvas) {
    for (auto& [Key, Group] : FPaintCmds.GetUnitGroups()) {
        C.Unit = Group.Unit;
        C.GroupRect = Group.Rect;
        const uint32_t GroupKey = Key;
        Guarded(u"TVAQUnitPainter::PaintCmdList(FPC, 0, 0, SI->second.ElemID.Ident, &OutputPlus)",
                [&] { PaintCmdList(C, GroupKey, Canvas, 0, 0); });
    }
    Guarded(u"TVAQUnitPainter::PaintCmdListDrawTools(FPC, &OutputPlus)", [&] { PaintCmdListDrawTools(C, Canvas); });
    // The zoom rectangle, from its own store, over everything.
    if (FZoomClipCmd != nullptr)
        Guarded(u"TVAQUnitPainter::PaintZoomClipRect", [&] { PaintCommand(C, *FZoomClipCmd, Canvas, 0, 0, 0); });
}

void TVAQUnitPainter::DoRender(Basecontrol::IVAQBaseControlRender* Renderer) {
    VAQLog(0x405, u"%s (%p)", u"TVAQUnitPainter::DoRender", static_cast<const void*>(this));
    Vaqpaint_ns::TPaintBufferInfo* Layer = Renderer != nullptr ? Renderer->GetPaintBuffer() : nullptr;
    if (Layer == nullptr || !Layer->Bitmap || Layer->Bitmap->Empty())
        return;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::DoRender");
        TPaintCmdListContext& C = FPaintContext;
        PrepareContext(C);
        if (C.ViewWidth != Layer->Width() || C.ViewHeight != Layer->Height())
            C.ChangeFlags |= ulcViewArea;
        C.ViewWidth = Layer->Width();
        C.ViewHeight = Layer->Height();
        GroupFormatterStep(C);
        CompatibleMarksStep(C);
        // The information text of the highlighted command, drawn over everything with the tools.
        if (FHighlightedCmd != EmptyPaintCmd() && FModes.IsActive(upeShowCmdInfo))
            FPaintCmds.StoreToolCmd(UPCmdInfoTool(*FHighlightedCmd, FHighlightInfo));
        std::unique_ptr<std::vector<TUPCellAction>> Actions;
        if (FRegisterAction)
            Actions = std::make_unique<std::vector<TUPCellAction>>();
        FRegisterAction = false;
        C.CellActions = Actions.get();

        QImage Image = Vaqpaint_ns::TVAQQtCanvas::ImageOver(*Layer->Bitmap);
        QPainter Painter(&Image);
        TUPQtCanvas Canvas(Painter, FFontFamily, C.HighQuality);
        Canvas.Clear(UPColorToArgb(Platform::ColorToRGB(FBackgroundColor)));
        Canvas.Scale(C.Scale, C.Scale);
        Canvas.Translate(C.ViewPos.x, C.ViewPos.y);
        *C.Matrix = Canvas.GetTransform();
        PaintGroups(C, Canvas);
        Painter.end();
        C.CellActions = nullptr;
        C.ChangeFlags &= ulcCompatibleIdents | ulcBlinkRestart | ulcRebuilt;
        if (Actions) {
            FCellActions = std::move(Actions);
            VAQLog(0x405, u"UP::PaintBackground - CellActions update after paintcommand processing.");
        }
    }
    // Posted, never sent: the GUI thread may be waiting for this thread to end.
    if (Window() != 0)
        PostMessage(Window(), kPassEndedMessage, reinterpret_cast<WPARAM>(Renderer), 0);
}

void TVAQUnitPainter::PaintTo(QPainter& Painter, int32_t X, int32_t Y, QRect* OutRect) {
    VAQLog(0x405, u"%s", u"TVAQUnitPainter::PaintTo");
    TLockHold Hold(FLock, "TVAQUnitPainter::PaintTo");
    FCellActions->clear();
    TPaintCmdListContext& C = FPaintContext;
    PrepareContext(C);
    C.PrintFlag = FPrintFlag;
    if (FPrintFlag) {
        C.Selection.clear();
        C.SelectedItem = TUnitItemAddr();
        C.SelectedType = 0;
        C.DestItem = TUnitItemAddr();
        C.DestType = 0;
        C.MovingUnit = TUnitItemAddr();
        C.SelectableTypes = 0;
    }
    C.ChangeFlags |= ulcViewArea; // pens and brushes are made for this painter
    C.HighQuality = true;
    C.ViewWidth = width();
    C.ViewHeight = height();
    GroupFormatterStep(C);
    C.CellActions = nullptr;
    Painter.save();
    {
        TUPQtCanvas Canvas(Painter, FFontFamily, true);
        if (!FTransparentMode)
            Canvas.Clear(UPColorToArgb(Platform::ColorToRGB(FBackgroundColor)));
        IIOUnit* Unit = C.Unit;
        if (Unit == nullptr && !FPaintCmds.GetUnitGroups().empty())
            Unit = FPaintCmds.GetUnitGroups().begin()->second.Unit;
        C.Unit = Unit;
        Canvas.Scale(C.Scale, C.Scale);
        Canvas.Translate(C.ViewPos.x, C.ViewPos.y);
        *C.Matrix = Canvas.GetTransform();
        const uint32_t Key = Unit != nullptr ? UnitItemKey(TUnitItemAddr(UnitIDOf(Unit), 0)) : 0;
        if (C.Scale > 0)
            Guarded(u"TVAQUnitPainter::PaintTo",
                    [&] { PaintCmdList(C, Key, Canvas, float(X / C.Scale), float(Y / C.Scale)); });
    }
    Painter.restore();
    C.ChangeFlags &= ulcCompatibleIdents | ulcBlinkRestart | ulcRebuilt;
    // The pens and brushes were made for this painter.
    for (const TPaintCmd& Stored : FPaintCmds.GetCommands()) {
        auto& Cmd = const_cast<TPaintCmd&>(Stored);
        Cmd.Pen.reset();
        Cmd.Brush.reset();
    }
    if (OutRect != nullptr)
        *OutRect = QRect(0, 0, static_cast<int>(std::lround(FDiagramRect.Width() * C.Scale)),
                         static_cast<int>(std::lround(FDiagramRect.Height() * C.Scale)));
}

// ---- TFT pictures

Hwinfo_ns::THWPictureRef TVAQUnitPainter::CachedTFTPicture(ITFTView* View) {
    auto It = FTFTPictures.find(View);
    return It != FTFTPictures.end() ? It->second : nullptr;
}

void TVAQUnitPainter::RequestTFTViewCaching(ITFTView* View) {
    // Runs in the pass, under the lock; the picture is made on the main thread.
    if (View == nullptr || FTFTFailed.count(View) != 0 || !FTFTPending.insert(View).second)
        return;
    ++FTFTRequests;
    QMetaObject::invokeMethod(
        this, [this] { MakeTFTPictures(); }, Qt::QueuedConnection);
}

Hwinfo_ns::THWPictureRef TVAQUnitPainter::TFTPicture(ITFTView* View) {
    TLockHold Hold(FLock, "TVAQUnitPainter::TFTPicture");
    return CachedTFTPicture(View);
}

void TVAQUnitPainter::MakeTFTPictures() {
    VAQLog(0x405, u"%s", u"TVAQUnitPainter::RequestTFTViewCaching");
    std::set<ITFTView*> Pending;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::RequestTFTViewCaching");
        Pending.swap(FTFTPending);
    }
    bool Made = false;
    for (ITFTView* View : Pending) {
        const int64_t W = int64_t{View->GetWidth()} * 4, H = int64_t{View->GetHeight()} * 4;
        auto Picture = std::make_shared<Platform::TBitmap>();
        if (W <= 0 || H <= 0 || W * H > Platform::TBitmap::kMaxPixels) {
            VAQLog(0x402, u"RequestTFTViewCaching - view size %lld x %lld not cached", static_cast<long long>(W / 4),
                   static_cast<long long>(H / 4));
            TLockHold Hold(FLock, "TVAQUnitPainter::RequestTFTViewCaching");
            FTFTFailed.insert(View);
            continue;
        }
        Picture->SetSize(static_cast<int32_t>(W), static_cast<int32_t>(H));
        {
            QImage Image = Vaqpaint_ns::TVAQQtCanvas::ImageOver(*Picture);
            Image.fill(QColor(0x80, 0x80, 0x80));
            QPainter Painter(&Image);
            TFTViewDrawer().DrawView(Painter, View, QRect(0, 0, static_cast<int>(W), static_cast<int>(H)));
        }
        TLockHold Hold(FLock, "TVAQUnitPainter::RequestTFTViewCaching");
        FTFTPictures[View] = std::move(Picture);
        Made = true;
    }
    if (Made)
        DoRepaint();
}

// ---- blinking

void TVAQUnitPainter::SetBlinkGroups(const std::vector<TUnitItemAddr>& Groups) {
    // A group named twice would be toggled twice a turn and so never blink: each group once.
    std::vector<TUnitItemAddr> Unique;
    std::set<uint32_t> Keys;
    for (const TUnitItemAddr& Addr : Groups)
        if (Keys.insert(UnitItemKey(Addr)).second)
            Unique.push_back(Addr);
    TLockHold Hold(FLock, "TVAQUnitPainter::SetBlinkGroups");
    FBlinkGroups = std::move(Unique);
}

void TVAQUnitPainter::StartBlinking() {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::StartBlinking");
        if (FBlinkGroups.empty())
            return;
        FPaintContext.ChangeFlags |= ulcBlinkRestart;
    }
    if (FBlinkTimer == 0 && Window() != 0)
        FBlinkTimer = SetTimer(Window(), kBlinkTimer, kBlinkPeriodMs);
}

void TVAQUnitPainter::OnTimerBlink() {
    bool Changed = false;
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::OnTimerBlink");
        TPaintCmdsGroup& List = FPaintCmds.GetBlinkList();
        Changed = !List.Cmds.empty();
        if ((FPaintContext.ChangeFlags & ulcBlinkRestart) != 0) {
            for (TPaintCmd* Cmd : List.Cmds)
                Cmd->SetBlink(false);
            List.Cmds.clear();
            for (const TUnitItemAddr& Entry : FBlinkGroups) {
                TPaintCmdsGroup* Group = FPaintCmds.FindItemGroup(UnitItemKey(Entry));
                if (Group == nullptr)
                    continue;
                for (TPaintCmd* Cmd : Group->Cmds) {
                    Cmd->SetBlink(true);
                    List.Cmds.push_back(Cmd);
                    Changed = true;
                }
            }
            FPaintContext.ChangeFlags &= ~ulcBlinkRestart;
        } else {
            for (TPaintCmd* Cmd : List.Cmds)
                Cmd->ToggleBlink();
        }
    }
    if (Changed)
        DoRepaint();
}

} // namespace Pxd_ns
