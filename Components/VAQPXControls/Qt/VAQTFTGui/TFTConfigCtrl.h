// TTFTConfigCtrl: the drawn control that shows one TFT page as the console shows it, zooms it, selects, moves and
// resizes its controls, previews what is dragged in and paints the page off screen (PaintTo).
#pragma once

#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlDrawer.h"
#include "Platform/Graphics.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"
#include "VAQUtil/VAQSync.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QPainter;

namespace Vaqapp {
class IVAQApp;
}

namespace Vaqpxgl {
class TTFTSceneSurface;
}

namespace Pxd_ns {

class ITFTView;
class ITFTControl;

// A page of 500 x 500 cells; a cell is CellWidth x CellHeight pixels at zoom 1. The control renders on the GUI
// thread only (its OpenGL render is unthreaded), so its drawer never reads project objects while they are edited.
// The view is not owned: its user sets another view, or none, before the shown view goes.
class TTFTConfigCtrl : public Basecontrol::TVAQBaseControl, public Vaqpxgl::ITFTDrawOwner {
public:
    static constexpr int32_t kPageCells = 500;
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 2.0;
    // Edit modes whose clicks neither select nor drag (2 and 4 show the click order; 4 edits it).
    static constexpr uint32_t kClickOrderMode = 4;
    // The window message of a frame asked for, and the timer of the next frame of a transition.
    static constexpr UINT kFrameMessage = 0x5810;
    static constexpr UINT_PTR kFrameTimer = 1;
    static constexpr UINT kFrameTimerMs = 25;
    // Render flags of the renderer read by the drawer.
    static constexpr uint32_t kRenderFlagRebuild = 1;
    static constexpr uint32_t kRenderFlagSelection = 8;

    // Events, as the owner assigns them.
    std::function<void(TTFTConfigCtrl* Sender, EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell,
                       Basecontrol::TDragState State, bool& Accept)>
        OnDragOver;
    std::function<void(TTFTConfigCtrl* Sender, EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell)> OnDragDrop;
    std::function<void(TTFTConfigCtrl* Sender, QWidget* Target, int32_t X, int32_t Y)> OnEndDrag;
    std::function<void(TTFTConfigCtrl* Sender, uint16_t& Key, Basecontrol::TShiftState Shift)> OnKeyDown;
    std::function<void(TTFTConfigCtrl* Sender, bool& Allow)> OnDragAllowed;
    std::function<void(TTFTConfigCtrl* Sender)> OnChange;
    std::function<void(TTFTConfigCtrl* Sender)> OnEnter;
    // Kept for the owner; the control does not fire them.
    std::function<void(TTFTConfigCtrl* Sender, int32_t& Kind)> OnGetDragType;
    std::function<void(TTFTConfigCtrl* Sender)> OnSelect;

    // RendererOption 0 makes a hidden control for PaintTo; the render is unthreaded whatever the option. App: where
    // the OpenGL service is asked for; null means the process's application object.
    explicit TTFTConfigCtrl(QWidget* Owner = nullptr, uint32_t RendererOption = 1, Vaqapp::IVAQApp* App = nullptr);
    ~TTFTConfigCtrl() override;

    // ---- views
    void SetTFTView(ITFTView* View);
    ITFTView* GetTFTView();

    // ---- properties
    float GetCellWidth() const { return FCellWidth; }
    float GetCellHeight() const { return FCellHeight; }
    double GetOriginalWidth() const;
    double GetOriginalHeight() const;
    int32_t GetGripSize() const { return FGripSize; }
    void SetGripSize(int32_t Size);
    bool GetUseAlpha() const { return FUseAlpha; }
    void SetUseAlpha(bool On) { FUseAlpha = On; }
    bool GetShowZ() const { return FShowZ; }
    void SetShowZ(bool On);
    // Platform colours (0x00BBGGRR or a system colour).
    Platform::TColor GetColorBG() const { return FColors.ColorBG; }
    void SetColorBG(Platform::TColor Color);
    // The background as the drawer gets it (0xAARRGGBB).
    uint32_t GetColorBGArgb() const { return FColorBGArgb; }
    Platform::TColor GetColorGrid() const { return FColors.ColorGrid; }
    void SetColorGrid(Platform::TColor Color);
    Platform::TColor GetColorSelect() const { return FColors.ColorSelect; }
    void SetColorSelect(Platform::TColor Color);
    Platform::TColor GetColorDeny() const { return FColors.ColorDeny; }
    void SetColorDeny(Platform::TColor Color);
    Platform::TColor GetColorAllow() const { return FColors.ColorAllow; }
    void SetColorAllow(Platform::TColor Color);
    Platform::TColor GetColorTrack() const { return FColors.ColorTrack; }
    void SetColorTrack(Platform::TColor Color);
    Platform::TColor GetColorDrop() const { return FColors.ColorDrop; }
    void SetColorDrop(Platform::TColor Color);
    // Kept within 0.1 to 2.0; a value that is no number keeps the zoom. The scroll position of an enclosing scroll
    // area is kept in place when the next frame has been drawn.
    void SetZoom(double Zoom);
    double GetZoom() const { return FZoom; }
    // Answers whether the mode changed.
    bool SetEditMode(uint32_t Mode);
    uint32_t GetEditMode() override { return FEditMode; }
    // The drawing settings of the next render, palette included.
    Vaqpxgl::TTFTControlColors GetDrawSettings();

    // ---- selection (ids are the controls' block ids)
    bool Select(ITFTControl* Control, bool Add, bool Silent);
    void Deselect(ITFTControl* Control);
    bool IsSelected(ITFTControl* Control) override;
    void SelectAll();
    void SelectSameType(ITFTControl* Control);
    size_t SelectedCount();
    // The band in cells (start, corner); false when none is being dragged.
    bool GetRubberBand(Platform::TRect& Rect) override;
    EC_ns::TVAQTFTCtrlDragObject* GetCurrentDragObject() override;
    // The drag object of the drags this control starts.
    EC_ns::TVAQTFTCtrlDragObject& GetDragObject() { return FDragObject; }

    // ---- rendering
    bool HasGLRender() override;
    Vaqpxgl::IGLRenderer* GetTFTRenderer() override;
    Vaqpxgl::ITFTControlDrawer* GetDrawer() const { return FDrawer.get(); }
    // Puts another drawer in place of the OpenGL drawer (null: none).
    void ReplaceDrawer(std::unique_ptr<Vaqpxgl::ITFTControlDrawer> Drawer);
    // Draws the page once more into the painter at (X, Y) in the control's size; nothing without a painter or a
    // renderer. A failure is logged and ends the call. Scale is kept for the callers; the zoom gives the size.
    void PaintTo(int32_t X, int32_t Y, double Scale, QPainter* Target);

    // ---- the render base
    UnicodeString GetName() override;
    Basecontrol::IVAQBaseControlRender* CreateRenderer() override;
    void RendererInit(bool Initialised, Basecontrol::IVAQBaseControlRender* Renderer) override;
    // The wanted size: rnd(OriginalWidth x Zoom) and the height in the page's aspect.
    void GetControlSize(int32_t& Width, int32_t& Height) override;
    // Frames are asked for through the control's window: several requests of one turn give one frame.
    void DoRepaint() override;

    // ---- conversions
    Platform::TPoint PixelToCell(int32_t X, int32_t Y) const;
    // Whether the pixel point lies on the resize grip of the control.
    bool IsOnGrip(ITFTControl* Control, int32_t X, int32_t Y);

protected:
    void DoRender(Basecontrol::IVAQBaseControlRender* Renderer) override;
    void DoRenderFinished() override;
    bool DoHandleMessage(Basecontrol::TVAQControlMessage& Message) override;
    void DoHandleMouseMove(Basecontrol::TShiftState Shift, int32_t X, int32_t Y) override;
    void DoHandleMouseDown(Basecontrol::TMouseButton Button, Basecontrol::TShiftState Shift, int32_t X,
                           int32_t Y) override;
    void DoHandleMouseUp(Basecontrol::TMouseButton Button, Basecontrol::TShiftState Shift, int32_t X,
                         int32_t Y) override;
    void DoHandleMouseWheel(Basecontrol::TVAQWheelMessage& Message) override;
    void DoHandleDragDrop(void* Source, int32_t X, int32_t Y) override;
    void DoHandleDragCanceled() override;
    void DoHandleDragOver(void* Source, int32_t X, int32_t Y, Basecontrol::TDragState State, bool& Accept) override;
    void DoHandleKeyDown(uint16_t& Key, Basecontrol::TShiftState Shift) override;
    void DoHandleKeyUp(uint16_t& Key, Basecontrol::TShiftState Shift) override;
    bool DoHandleMouseLeave() override { return true; }
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void AfterConstruction();
    // The drawer's steps of one frame of the size, under the view lock; answers DrawView's answer. A throw is
    // logged with the caller's name and the frame is abandoned (EndDraw still runs after BeginDraw).
    bool DrawFrame(int32_t Width, int32_t Height, const char16_t* Caller);
    Vaqpxgl::TTFTSceneSurface* SceneSurface();
    void Invalidate() { DoRepaint(); }
    void SetRenderFlag(uint32_t Flag);
    bool SetColor(Platform::TColor& Slot, Platform::TColor Color);
    void FireChange();
    // The controls of the view, in its order.
    std::vector<ITFTControl*> ViewControls();
    std::vector<ITFTControl*> ControlsAt(Platform::TPoint Cell);
    void ClickControl(Basecontrol::TShiftState Shift, int32_t X, int32_t Y, ITFTControl* Control);
    void StartDrag(int32_t Kind, Platform::TPoint Offset, ITFTControl* Control, int32_t X, int32_t Y);
    void EndOwnDrag(QWidget* Target, int32_t X, int32_t Y);
    // Cell point or (-1, -1) to re-evaluate with the shift state.
    void UpdateRubberBand(Platform::TPoint Cell, bool Shift);
    void ClearPopupItems();
    void ShowControlList(int32_t X, int32_t Y);
    void SetCurrentDragObject(EC_ns::TVAQEditCtrlDragObject* Drag);
    void CancelOwnDrag();
    QWidget* ScrollArea() const;

    Vaqapp::IVAQApp* const FApp;
    const uint32_t FRendererOption;
    // Guards the view pointer, the selection, the drawer's calls and the filling of the drag object.
    Vaqutil_ns::TVAQSyncObject FViewLock{nullptr, 0};
    // Guards the current drag object.
    std::mutex FDragLock;
    EC_ns::TVAQEditCtrlDragObject* FCurrentDrag = nullptr;
    EC_ns::TVAQTFTCtrlDragObject FDragObject{nullptr, nullptr};
    std::unique_ptr<Vaqpxgl::ITFTControlDrawer> FDrawer;
    ITFTView* FView = nullptr;
    int32_t FViewWidth = kPageCells;
    int32_t FViewHeight = kPageCells;
    std::set<uint32_t> FSelection;
    Vaqpxgl::TTFTControlColors FColors;
    uint32_t FColorBGArgb = 0xFF808080;
    float FCellWidth = 4.0f;
    float FCellHeight = 4.0f;
    int32_t FGripSize = 1;
    bool FUseAlpha = false;
    bool FShowZ = false;
    double FZoom = 1.0;
    uint32_t FEditMode = 1;
    // Rubber band in cells: left/top the start, right/bottom the corner.
    bool FBandActive = false;
    Platform::TRect FBand{};
    Bo_ns::TObjectsList FBandList;
    // Controls under the last click, for the control list popup, and where it opened.
    std::vector<ITFTControl*> FClickList;
    Platform::TPoint FPopupPoint{};
    Platform::TPoint FMousePos{};
    // Scroll positions at zoom 1 saved by SetZoom, restored after the next frame.
    bool FScrollSaved = false;
    QPointF FSavedScroll;
    bool FFramePosted = false;
    bool FFrameTimer = false;
    bool FDragSource = false;
    // The focus came with a click that has not been handled yet.
    bool FFocusByClick = false;
};

} // namespace Pxd_ns
