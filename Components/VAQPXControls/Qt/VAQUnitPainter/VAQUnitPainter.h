// TVAQUnitPainter: the drawn control that shows one hardware part or I/O unit from its part view, rendered off the GUI
// thread into its layer, printable at any resolution through PaintTo; its modes, zoom, fit, pan, scroll bars and zoom
// rectangle; and the bracket of a deletion of units.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDataNodes.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPListContext.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPModes.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPartViewBuilder.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPView.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "VAQUtil/VAQSync.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QPainter;
class QScrollBar;

namespace EC_ns {
class TVAQEditCtrlDragObject;
}

namespace Pxd_ns {

// One entry of the painter's group formatters: the commands of the item group of the address whose type is in the
// mask get the formatter after each rebuild.
struct TUPGroupFormatter {
    TUnitItemAddr Addr;
    uint32_t TypeMask = 0;
    int16_t Index = -2;
};

class TVAQUnitPainter : public Basecontrol::TVAQBaseControl,
                        public TVAQUnitsEditViewInterf,
                        private IUPTFTCache,
                        private IUPModeHost {
public:
    // The message the render pass posts to the control's own window when a pass ended (wParam: the renderer).
    static constexpr UINT kPassEndedMessage = 0x5803;
    // The broadcast message of the application object that switches the mode 0x10000 (codes 3 off and 4 on).
    static constexpr UINT kModeBroadcastMessage = 1034;
    // The release of the left button as a window message (lParam: x in the low, y in the high word).
    static constexpr UINT kLeftButtonUpMessage = 0x0202;
    static constexpr uint32_t kBroadcastMode = upeFocusOnMove;
    // The blink timer's id on the control's window and its period.
    static constexpr UINT_PTR kBlinkTimer = 1;
    static constexpr UINT kBlinkPeriodMs = 500;

    explicit TVAQUnitPainter(QWidget* Parent = nullptr, bool Threaded = true);
    ~TVAQUnitPainter() override;

    // The one-time initialisation; a second call does nothing.
    void InitPainter();
    bool Initialised() const noexcept { return FViewState != 0; }

    void SetDataBase(Hwinfo_ns::IHWInfoDB* DataBase);
    // Builds the commands of the part view of the unit (or of the part without one) for the view type; true when
    // the part has a drawing for it. The zoom is kept within [0.01, 3.0].
    bool SetPartView(IIOUnit* Unit, Hwinfo_ns::IHWInfo* PartInfo, bool Fit, Platform::TPoint ViewPos, double Zoom,
                     int32_t ViewTypeID);
    void ClearPainter();
    // With a unit shown: the view rebuilt for it.
    void UpdateView() override;
    // A deletion of units: the lock held over the bracket; the end rebuilds once unless UpdateView ran between.
    void BeginDeleteUnit() override;
    void EndDeleteUnit() override;
    // The unit edit controller this painter is a view of (null: none, the painter is emptied). The painter leaves the
    // controller it had and registers with the new one; a selection made in the painter goes to the controller, and
    // the controller's selection comes back to the painter.
    void SetEditController(TVAQUnitsEditViewCBInterf* Controller);
    TVAQUnitsEditViewCBInterf* GetEditController();
    void OnEditControllerShutdown(TVAQUnitEditController* Controller) override;
    void OnSelectedUnitPortChanged(const TUnitItemAddr& Ident) override;

    IIOUnit* GetDrawUnit();
    Hwinfo_ns::IHWInfo* GetDrawPartInfo();
    int32_t GetViewTypeID();
    uint32_t GetViewState() const noexcept { return FViewState; }
    // (unit id, port) of the selected command; the port 0 unless it is an embed place, a key, display or encoder.
    TUnitItemAddr GetSelectedID();
    TUnitItemAddr GetSelectedIdent() override;
    uint32_t GetSelectedType() override;
    // A copy of the selected command (the empty command for none).
    TPaintCmd GetSelectedCmd();
    // The selected and the highlighted command (the empty command for none). Selecting keeps the selection set: with
    // the active mode upeMultiSelect a selected command leaves it and another joins it. True when it changed.
    bool SetSelectedCmd(const TPaintCmd* Cmd);
    // The highlight goes to the commands of the item of a selectable command (the empty command: none); true when it
    // changed, then OnHighlight. DoHighlight repaints after a change.
    bool SetHighlightedCmd(const TPaintCmd* Cmd);
    bool DoHighlight(const TPaintCmd* Cmd);
    const TPaintCmd* GetHighlightedCmd();
    // DoSelect again for a command (nothing for none), logged.
    bool DoReSelect(const TPaintCmd* Cmd, bool Notify);
    // A double click on the command: with an OnDblClick owner the button's release is posted to the control's
    // window at the press point, then OnDblClick; true.
    bool DblClickCmd(const TPaintCmd* Cmd);
    // A right click on the command (the empty command: on nothing) selects it; true.
    bool RClickCmd(const TPaintCmd* Cmd, bool Notify);
    // Selects a command of a selectable type (notifying the owner when asked and changed); true when changed.
    bool DoSelect(const TPaintCmd* Cmd, bool Notify);
    // The commands selected, in the set's order.
    std::vector<const TPaintCmd*> GetSelection();
    // Selects the first selectable command of the item (the empty ident: nothing); true when one was found.
    bool SetSelectedUnitPort(const TUnitItemAddr& Ident);
    // The item a drag of the selected command starts from.
    TUnitItemAddr GetSrcDraggedUnitID(bool UseStart);
    // Switches the drop areas of the dragged item and of the items related to it; false when no item is dragged.
    bool SetDragOverActions(bool Enable);
    // The drop target of a drag; DragDestCmdChanged says whether the last SetDestDragged changed it.
    bool SetDestDragged(const TPaintCmd* Cmd);
    void ResetDragDestCmdChanged();
    bool DragDestCmdChanged();
    const TPaintCmd* GetDestDragged();
    // Marks the commands of the items (drawn with the marked formatter) from the next pass on.
    void SetCompatibleIdents(const std::vector<TUnitItemAddr>& Idents);
    // The end of a part drag: drop areas on, no target, no marks.
    void EndPartDrag();
    // The part a part drag brings (null for none); true when it changed.
    bool SetSrcDraggedPart(Hwinfo_ns::IHWInfo* Part);
    Hwinfo_ns::IHWInfo* GetSrcDraggedPart();
    // A drag over the command (a drop area's handler): it becomes the drop target.
    bool DoUnitDragOver(const TPaintCmd* Cmd);
    // Whether a drag started from this painter runs (from the press until its end).
    bool IsDragSource() const noexcept { return FDragSource; }
    // The command under move and the move mode. A command is taken for a move only in the move modes (or a net
    // connection in the net-connect mode): a net connection moves alone, others with the view's default mode. Moving
    // by mouse moves nothing: DoCommandMove and EndCommandMove report no change.
    bool SetMovingCmd(const TPaintCmd* Cmd);
    const TPaintCmd* GetMovingCmd();
    void SetCmdMoveMode(int32_t Mode);
    void SetDefaultCmdMoveMode(int32_t Mode);
    int32_t GetCmdMoveMode();
    int32_t GetDefaultCmdMoveMode();
    bool DoCommandMove();
    bool EndCommandMove();
    // The information text of the highlighted command (shown while upeShowCmdInfo is active); empty for none.
    UnicodeString GetHighlightInfo();
    // The data nodes of the selected commands, in node order; their number.
    int32_t GetSelectedNodes(std::vector<TVaqUPDataNode*>& Nodes);
    // The data node of the drop target of a drag; null when there is none or it offers no node.
    TVaqUPDataNode* GetDragOverHitNode();

    // The cell actions of the last pass under the client point: the last registered that qualifies, or all of them;
    // running them calls their handlers after the painter's lock is released, each guarded.
    bool FindBestAction(int32_t X, int32_t Y, TUPCellAction& Action, int32_t Type);
    bool ExistActions(int32_t X, int32_t Y, std::vector<TUPCellAction>& Actions, int32_t Type);
    bool RunActions(int32_t X, int32_t Y, int32_t Type);
    bool RunBestAction(int32_t X, int32_t Y, int32_t Type);
    bool RunFirstAction(int32_t X, int32_t Y, int32_t Type);
    // Switches the actions of the type of the item (and of its related items) on or off; true when any changed.
    bool SetCellActionsEnabled(int32_t Type, bool WithRelated, bool Enable, const TUnitItemAddr& Ident);

    // Draws the view at (x, y) of the painter's device; outRect gets the diagram in pixels.
    void PaintTo(QPainter& Painter, int32_t X, int32_t Y, QRect* OutRect = nullptr);

    void AddGroupFormatter(const TUnitItemAddr& Addr, uint32_t TypeMask, int16_t Index);
    void ClearGroupFormatters();

    void SetBackgroundColor(Platform::TColor Color);
    Platform::TColor GetBackgroundColor();
    void SetTransparentMode(bool On);
    bool GetTransparentMode();
    // The print flag: PaintTo draws the view without selection, highlight, drop target or tools.
    void SetPrintFlag(bool On);
    bool GetPrintFlag();
    void SetCacheWMFBitmaps(bool On);
    bool GetCacheWMFBitmaps();
    void SetFontFamily(const QString& Family);
    void SetIFTypeFilter(const UnicodeString& Filter);

    // Modes: the enabled set, the active set, the edit mode and the selectable types.
    uint32_t GetEnabledPainterModes();
    void SetEnabledPainterModes(uint32_t Modes);
    void SetEnabledPainterMode(uint32_t Mode, bool On);
    uint32_t GetActivePainterModes();
    void SetActivePainterModes(uint32_t Modes);
    bool SetActivePainterMode(uint32_t Mode, bool On, bool Repaint = true);
    uint32_t GetEditMode();
    void SetEditmode(uint32_t Mode);
    uint32_t GetSelectableTypes();
    void SetSelectableTypes(uint32_t Types);
    bool GetZoomEnabled() { return (GetEnabledPainterModes() & upeZoom) != 0; }
    void SetZoomEnabled(bool On) { SetEnabledPainterMode(upeZoom, On); }
    bool GetNetConnectEnabled() { return (GetEnabledPainterModes() & upeNetConnect) != 0; }
    void SetNetConnectEnabled(bool On) { SetEnabledPainterMode(upeNetConnect, On); }
    // The formatter presets of the state flags, and an own pair (its index); effective from the next pass.
    void SetCmdFlagPenColor(uint32_t Flag, uint32_t Color);
    void SetCmdFlagBrushColor(uint32_t Flag, uint32_t Color);
    int32_t SetFormatter(uint32_t Pen, uint32_t Brush);
    void SetRegisterAction(bool On);
    bool GetRegisterAction();
    // The items whose groups blink (the group key of each, each group once); effective from the next SetPartView.
    void SetBlinkGroups(const std::vector<TUnitItemAddr>& Groups);
    bool BlinkTimerRunning() const noexcept { return FBlinkTimer != 0; }
    // A preview of the control without a program around it: construction and SetName draw its placeholder.
    void SetDesignPreview(bool On);
    void SetName(const UnicodeString& Name);

    // View: zoom, screen scale, fit, centre, position, pan, zoom rectangle and scroll bars.
    double GetZoom();
    void SetZoom(double Zoom);
    void SetDeltaZoom(double Delta);
    double GetScreenScale();
    void SetScreenScale(double Scale);
    bool GetFitToView();
    void SetFitToView(bool On);
    bool GetCenterViewOn();
    void SetCenterViewOn(bool On);
    bool FitAndCenterView();
    Platform::TPoint GetViewPos();
    void PositionView(Platform::TPoint Pos);
    Platform::TRect GetViewPaintRect();
    // The view area beside the scroll bars, in pixels.
    Platform::TPoint GetViewArea();
    bool GetPanOn();
    void SetPanOn(bool On);
    bool StartPanning();
    void StopPanning();
    bool GetIsPanning();
    bool GetZoomClipOn();
    void SetZoomClipOn(bool On);
    bool GetScrollbarsEnabled();
    void SetScrollbarsEnabled(bool On);
    // The zoom rectangle in diagram units while one is drawn (X1, Y1, width, height), else none.
    bool GetZoomClipRect(Platform::TRect& Rect);
    QScrollBar* HorzScrollBar() const noexcept { return FHorzScrollBar; }
    QScrollBar* VertScrollBar() const noexcept { return FVertScrollBar; }
    // What the scroll bars were last set to (on the GUI thread only).
    TUPScrollBarState VertBarState() const noexcept { return FVertBarState; }
    TUPScrollBarState HorzBarState() const noexcept { return FHorzBarState; }

    // Notices for the owner (each may be empty).
    std::function<void()> OnModified;
    std::function<void()> OnAutoFitChanged;
    std::function<void()> OnAutoCenterChanged;
    std::function<void()> OnActiveModesChanged;
    std::function<void()> OnEnabledModesChanged;
    std::function<void()> OnSelectableTypesChanged;
    std::function<void(float, float)> OnDiagramPosChanged;
    std::function<void()> OnSelect;
    std::function<void()> OnDelete;
    std::function<void()> OnInsert;
    std::function<void()> OnDblClick;
    std::function<void()> OnHighlight;
    // A drag over the painter (the source as the drag manager hands it; accept may be changed), the start of a drag
    // from it (the handler may hand out the drag object), its end (the target, null without one), a drop on it, a
    // key pressed (true: handled, the painter does nothing more) and the focus coming in.
    std::function<void(TVAQUnitPainter* Sender, void* Source, bool& Accept, uint16_t Shift, uint8_t State)> OnDragOver;
    std::function<void(TVAQUnitPainter* Sender, EC_ns::TVAQEditCtrlDragObject*& DragObject)> OnStartDrag;
    std::function<void(TVAQUnitPainter* Sender, QWidget* Target, int32_t X, int32_t Y)> OnEndDrag;
    std::function<void(TVAQUnitPainter* Sender, void* Source, int32_t X, int32_t Y)> OnDragDrop;
    std::function<bool(TVAQUnitPainter* Sender, uint16_t Key, uint16_t Shift)> OnKeyDown;
    std::function<void(TVAQUnitPainter* Sender)> OnEnter;

    UnicodeString GetName() override;
    Basecontrol::IVAQBaseControlRender* CreateRenderer() override;
    bool DoHandleMessage(Basecontrol::TVAQControlMessage& Message) override;

    // For the owner and the tests: the store, the clickable areas of the last pass, the TFT picture of a view.
    TPaintCmdStorage& Store() noexcept { return FPaintCmds; }
    std::vector<TUPCellAction> CellActions();
    Hwinfo_ns::THWPictureRef TFTPicture(ITFTView* View);
    TUPCmdsClient& CommandsClient() noexcept { return FCmdsClient; }
    // How often a request for a TFT picture was queued, and how often the rebuild of the view ran.
    uint32_t TFTRequests() const noexcept { return FTFTRequests.load(); }
    uint32_t Rebuilds() const noexcept { return FRebuilds; }

protected:
    void DoRender(Basecontrol::IVAQBaseControlRender* Renderer) override;
    void DoHandleResize() override;
    void DoHandleMouseMove(Basecontrol::TShiftState Shift, int32_t X, int32_t Y) override;
    void DoHandleMouseDown(Basecontrol::TMouseButton Button, Basecontrol::TShiftState Shift, int32_t X,
                           int32_t Y) override;
    void DoHandleMouseUp(Basecontrol::TMouseButton Button, Basecontrol::TShiftState Shift, int32_t X,
                         int32_t Y) override;
    void DoHandleMouseWheel(Basecontrol::TVAQWheelMessage& Message) override;
    void DoHandleKeyDown(uint16_t& Key, Basecontrol::TShiftState Shift) override;
    void DoHandleDblClick() override;
    bool DoHandleMouseLeave() override;
    void DoHandleDragOver(void* Source, int32_t X, int32_t Y, Basecontrol::TDragState State, bool& Accept) override;
    void DoHandleDragDrop(void* Source, int32_t X, int32_t Y) override;
    void DoHandleDragCanceled() override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    // A drag from the pressed command through the drag manager: the owner's drag object (kind 2 for a unit drag
    // object, 1 for another controller's), started once the mouse moved 5 pixels.
    void BeginUnitDrag(int32_t X, int32_t Y);
    // The drag manager's start and end of a drag from this painter.
    void DoStartDrag();
    void DoEndDrag(QWidget* Target, int32_t X, int32_t Y);
    // Whether a press or a move with the left button takes part in moving commands.
    bool CmdMoveAllowed();
    // The enabled modes become the ones the owner last asked for.
    void RestoreRequestedEnabledModes();
    // The text of the command as the information text shows it (the lock held).
    UnicodeString CmdInfoText(const TPaintCmd& Cmd);
    // Selects again the commands whose data nodes came back selected after a rebuild (no notice).
    void ReselectLinkedNodes();
    // Runs the handler of the action (its type decides which), guarded and named after the running operation.
    void RunCellAction(const TUPCellAction& Action, const char16_t* Where);
    // The render-pass step that moves the compatible marks to the items of the current set.
    void CompatibleMarksStep(TPaintCmdListContext& C);

    // IUPTFTCache
    Hwinfo_ns::THWPictureRef CachedTFTPicture(ITFTView* View) override;
    void RequestTFTViewCaching(ITFTView* View) override;
    void MakeTFTPictures();

    // IUPModeHost
    void LockModes() override { FLock.LockExclusive("TVAQUnitPainter::Modes"); }
    void UnlockModes() override { FLock.UnlockExclusive(); }
    void ActiveModesChanged() override;
    void EnabledModesChanged() override;
    void SelectableTypesChanged() override;
    void RequestRebuild() override { SetRegisterAction(true); }
    void Repaint() override { DoRepaint(); }
    UnicodeString ModeHostName() override { return GetName(); }

    // The view (the lock held by the caller where it writes).
    void UpdateViewArea();
    bool SetZoomIntern(bool ClearAutoFit, double Zoom);
    void SetFitToViewIntern(bool On, bool Apply);
    void FitToViewIntern(bool Apply);
    void CenterView();
    bool DoPositionView(Platform::TPoint Pos);
    Platform::TPoint GetZoomAnchor();
    bool SetPanOnIntern(bool On);
    void AddZoom2ClipRectCmd();
    bool UpdateZoom2ClipRectCmd();
    void StopZoom2ClipRect();
    void UpdateScrollBars();
    void OnScrollBarChange(QScrollBar* Bar, int Position);
    void Notify(const std::function<void()>& Handler);
    // Empties the store and lets go of every command the painter points at.
    void ClearStore(TPaintCmdStorage& Store);
    void StartBlinking();
    void OnTimerBlink();
    void InitDesignmodeBackground();

    void SetDispatching(bool On);
    void PrepareContext(TPaintCmdListContext& C);
    void GroupFormatterStep(TPaintCmdListContext& C);
    void ResolveProjectData();
    // The key object of the owner at the key command's port: whether there is one, whether it is authorised, and
    // its font and label on the command's face.
    void ResolveKey(TPaintCmd& Cmd, IIOUnit* Owner);
    void PaintGroups(TPaintCmdListContext& C, IUPCanvas& Canvas);

    mutable Vaqutil_ns::TVAQSyncObject FLock{nullptr, 0};
    const bool FThreaded;
    uint32_t FViewState = 0;
    Hwinfo_ns::IHWInfoDB* FDataBase = nullptr;
    TVAQUnitsEditViewCBInterf* FEditController = nullptr;
    int32_t FViewTypeID = 0;
    UnicodeString FIFTypeFilter;
    const TPaintCmd* FSelectedCmd = EmptyPaintCmd();
    const TPaintCmd* FHighlightedCmd = EmptyPaintCmd();
    const TPaintCmd* FMovingCmd = EmptyPaintCmd();
    const TPaintCmd* FDestDraggedCmd = EmptyPaintCmd();
    int32_t FCmdMoveMode = 0;
    int32_t FDefaultCmdMoveMode = 0;
    UnicodeString FHighlightInfo;
    bool FDragDestCmdChanged = false;
    Hwinfo_ns::IHWInfo* FSrcDraggedPart = nullptr;
    // The drag this painter started: its data as the drag manager carries it (the object is the owner's).
    Basecontrol::TVAQDragData FDragData;
    bool FDragSource = false;
    TUPView FView;
    Platform::TRect FDiagramRect;
    TPaintCmdStorage FPaintCmds;
    std::unique_ptr<std::vector<TUPCellAction>> FCellActions;
    TEmbedViewContext FEmbedView;
    TPaintCmdListContext FPaintContext{nullptr, nullptr, &FPaintCmds, nullptr};
    TUPCmdsClient FCmdsClient{this};
    TUPRectF FHitRect;
    Platform::TPointF FHitPoint;
    int32_t FConCircleWidth = 200;
    int32_t FConSensOffset = 0;
    TUPModes FModes{*this};
    Platform::TColor FBackgroundColor = 0;
    bool FTransparentMode = false;
    bool FPrintFlag = false;
    bool FCacheWMFBitmaps = true;
    bool FUpdatePending = false;
    // Open deletion brackets (each holds the lock once); changed only under the lock.
    int32_t FDeleteBrackets = 0;
    bool FRegisterAction = false;
    bool FDispatchRegistered = false;
    QString FFontFamily = QStringLiteral("DejaVu Sans");
    std::vector<TUPGroupFormatter> FGroupFormatters;
    TUPCmdFormatters FFormatter;
    // TFT pictures by view, made on the main thread; the views asked for and not yet made, and those that failed.
    std::map<ITFTView*, Hwinfo_ns::THWPictureRef> FTFTPictures;
    std::set<ITFTView*> FTFTPending;
    std::set<ITFTView*> FTFTFailed;
    std::atomic<uint32_t> FTFTRequests{0};
    uint32_t FRebuilds = 0;
    // The pan drag, the pointer for the zoom's anchor, the zoom rectangle in a store of its own (the part view stays),
    // the scroll bars and the blink groups.
    TUPPanDrag FPanDrag;
    bool FPanning = false;
    bool FMouseInside = false;
    Platform::TPoint FMousePos;
    Platform::TPoint FMouseDownPos;
    // The view's position at the last right click.
    Platform::TPoint FRClickViewPos;
    Platform::TPoint FZoomClipDown;
    TPaintCmdStorage FZoomClipCmds;
    TPaintCmd* FZoomClipCmd = nullptr;
    QScrollBar* FHorzScrollBar = nullptr;
    QScrollBar* FVertScrollBar = nullptr;
    TUPScrollBarState FHorzBarState;
    TUPScrollBarState FVertBarState;
    bool FScrollbarsEnabled = true;
    std::vector<TUnitItemAddr> FBlinkGroups;
    UINT_PTR FBlinkTimer = 0;
    bool FDesignPreview = false;
};

// Holds a deletion bracket of the painter for its scope: ends it on every path, also when the deletion throws.
class TUPDeleteUnitBracket {
public:
    explicit TUPDeleteUnitBracket(TVAQUnitPainter& Painter) : FPainter(Painter) { FPainter.BeginDeleteUnit(); }
    ~TUPDeleteUnitBracket() { FPainter.EndDeleteUnit(); }
    TUPDeleteUnitBracket(const TUPDeleteUnitBracket&) = delete;
    TUPDeleteUnitBracket& operator=(const TUPDeleteUnitBracket&) = delete;

private:
    TVAQUnitPainter& FPainter;
};

} // namespace Pxd_ns
