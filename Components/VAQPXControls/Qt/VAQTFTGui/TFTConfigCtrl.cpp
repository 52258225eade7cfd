// The TFT configuration control: construction, properties, views, the selection, the frame and PaintTo.
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/Controls/Qt/BaseControl/VAQBaseControlRenderGL.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Platform/Exception.h"
#include "Platform/Messages.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQColors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pxd_ns {

namespace {

constexpr uint32_t kRenderLogCode = 0x401;
constexpr Platform::TColor kClHighlight = 0xFF00000D;
constexpr Platform::TColor kClGrayText = 0xFF000011;
constexpr uint8_t kNoPreviewGroup = 255;

// rnd: half away from zero, held to the 32-bit range.
int32_t Rnd(double Value) {
    if (std::isnan(Value))
        return 0;
    const double Held =
        std::clamp(Value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(std::lround(Held));
}

uint32_t BlockIDOf(ITFTControl* Control) {
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    Bo_ns::IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

IPXProject* ProjectOfView(ITFTView* View) {
    IPXObject* Object = View != nullptr ? View->GetObject() : nullptr;
    return Object != nullptr ? Object->GetProject() : nullptr;
}

// The palettes of the project's global data.
Bo_ns::IBOBaseVector* PalettesOf(IPXProject* Project) {
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
    IColorPalettes* Palettes = Data != nullptr ? Data->GetColorPalettes() : nullptr;
    if (Palettes != nullptr)
        return dynamic_cast<Bo_ns::IBOBaseVector*>(Palettes);
    Bo_ns::IBlockObject* List = Project != nullptr ? Project->GetColorPalettes() : nullptr;
    return List != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(List) : nullptr;
}

// The index of the preview palette: the palette "TFTPreviewPalette" of the global data names, else the default
// palette (the first).
int32_t PreviewPaletteIndex(IPXProject* Project) {
    Bo_ns::IBOBaseVector* Palettes = PalettesOf(Project);
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    IPXObject* Named = Global != nullptr ? Global->GetReferencedObject(u"TFTPreviewPalette") : nullptr;
    Bo_ns::IBlockObject* Block = Named != nullptr ? Named->AsBlockObject() : nullptr;
    if (Palettes != nullptr && Block != nullptr)
        for (uint32_t Index = 0, Count = Palettes->Size(); Index < Count; ++Index)
            if (Palettes->GetByIndex(Index) == Block)
                return static_cast<int32_t>(Index);
    return 0;
}

IPXObject* PaletteAt(IPXProject* Project, int32_t Index) {
    Bo_ns::IBOBaseVector* Palettes = PalettesOf(Project);
    if (Palettes == nullptr || Index < 0 || static_cast<uint32_t>(Index) >= Palettes->Size())
        return nullptr;
    Bo_ns::IBlockObject* Element = Palettes->GetByIndex(static_cast<uint32_t>(Index));
    return Element != nullptr ? dynamic_cast<IPXObject*>(Element) : nullptr;
}

uint32_t PreviewGroup(IPXProject* Project) {
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    Bo_ns::IVAQPropertyManager* Props = Global != nullptr ? Global->AsPropertyManager() : nullptr;
    if (Props == nullptr || !Props->HasProperty(u"TFTPreviewGroup"))
        return kNoPreviewGroup;
    return Props->GetPropValue<uint32_t>(u"TFTPreviewGroup");
}

} // namespace

TTFTConfigCtrl::TTFTConfigCtrl(QWidget* Owner, uint32_t RendererOption, Vaqapp::IVAQApp* App)
    : TVAQBaseControl(Owner), FApp(App), FRendererOption(RendererOption) {
    FColors.ColorBG = 0x808080;
    FColors.ColorGrid = 0x808080;
    FColors.ColorSelect = kClHighlight;
    FColors.ColorDeny = 0x0000FF;
    FColors.ColorAllow = 0x00FF00;
    FColors.ColorTrack = 0xF0CAA6;
    FColors.ColorDrop = FColors.ColorSelect;
    // The drawer's background follows ColorBG from the start.
    FColorBGArgb = Vaqpaint_ns::ColorToARGB(FColors.ColorBG);
    AfterConstruction();
}

TTFTConfigCtrl::~TTFTConfigCtrl() {
    // Nobody is told any more: a drag ended here calls no owner.
    OnDragOver = nullptr;
    OnDragDrop = nullptr;
    OnEndDrag = nullptr;
    OnKeyDown = nullptr;
    OnDragAllowed = nullptr;
    OnChange = nullptr;
    OnEnter = nullptr;
    CancelOwnDrag();
    Basecontrol::TVAQDragManager::Instance().RemoveHooks(this);
    if (Window() != 0 && FFrameTimer)
        KillTimer(Window(), kFrameTimer);
    FBandList.Clear();
    FClickList.clear();
    // The renderer and the drawer read this object's members: they go before them.
    Basecontrol::IVAQBaseControlRender* Renderer = GetRenderer();
    FreeRenderer(Renderer);
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::Destroy");
        FDrawer.reset();
        FView = nullptr;
    }
    SetCurrentDragObject(nullptr);
    FDragObject.Reset();
}

void TTFTConfigCtrl::AfterConstruction() {
    TVAQBaseControl::AfterConstruction();
    const int32_t Side = Rnd(GetOriginalWidth() * FZoom);
    setGeometry(x(), y(), Side, Rnd(GetOriginalHeight() * FZoom));
    if (!FDrawer)
        FDrawer = std::make_unique<Vaqpxgl::TTFTControlGLDrawer>(this, GetRenderer());
    if (GetRenderer() != nullptr)
        FDrawer->OnRendererEvent(1, 0);
}

UnicodeString TTFTConfigCtrl::GetName() {
    const QString Name = objectName();
    if (Name.isEmpty())
        return u"TFTCONFIGCTRL";
    return UnicodeString(u"TFTConfig_") +
           UnicodeString(reinterpret_cast<const char16_t*>(Name.utf16()), static_cast<size_t>(Name.size()));
}

Basecontrol::IVAQBaseControlRender* TTFTConfigCtrl::CreateRenderer() {
    // Unthreaded whatever the option: the drawer reads project objects only on the GUI thread.
    auto* Renderer = new Basecontrol::TVAQBaseControlRenderGL(this, false, FApp);
    // Frames are paced by the dispatcher (one request a turn, the 25 ms timer of a transition), never by sleeping
    // on the GUI thread.
    Renderer->SetClock({[] { return Platform::MessageClockMs(); }, [](int64_t) {}});
    return Renderer;
}

void TTFTConfigCtrl::RendererInit(bool Initialised, Basecontrol::IVAQBaseControlRender* Renderer) {
    if (Initialised && FDrawer)
        FDrawer->OnRendererEvent(1, 0);
    TVAQBaseControl::RendererInit(Initialised, Renderer);
}

void TTFTConfigCtrl::ReplaceDrawer(std::unique_ptr<Vaqpxgl::ITFTControlDrawer> Drawer) {
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::ReplaceDrawer");
    FDrawer = std::move(Drawer);
}

// ---- views

void TTFTConfigCtrl::SetTFTView(ITFTView* View) {
    // A drag of the old page's controls ends first, while they still exist, with no lock held: its end runs the
    // owner's handlers.
    if (View != GetTFTView())
        CancelOwnDrag();
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::SetTFTView");
        FViewWidth = kPageCells;
        FViewHeight = kPageCells;
        if (View != nullptr) {
            IPXProject* Project = ProjectOfView(View);
            Vaqpxgl::TTFTControlDrawerBase::FillPaletteColors(FColors,
                                                              PaletteAt(Project, PreviewPaletteIndex(Project)));
        }
        if (View != FView) {
            SetCurrentDragObject(nullptr);
            FDragObject.Reset();
            FBandActive = false;
            FBandList.Clear();
            FClickList.clear();
            SetRenderFlag(kRenderFlagRebuild);
        }
        FView = View;
        if (FView != nullptr)
            FView->RebuildHitMap();
        FSelection.clear();
    }
    Invalidate();
}

ITFTView* TTFTConfigCtrl::GetTFTView() {
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::GetTFTView");
    return FView;
}

// ---- properties

double TTFTConfigCtrl::GetOriginalWidth() const {
    return FViewWidth * double(FCellWidth);
}

double TTFTConfigCtrl::GetOriginalHeight() const {
    return FViewHeight * double(FCellHeight);
}

void TTFTConfigCtrl::SetGripSize(int32_t Size) {
    if (Size == FGripSize)
        return;
    FGripSize = Size;
    Invalidate();
}

void TTFTConfigCtrl::SetShowZ(bool On) {
    FShowZ = On;
    Invalidate();
}

bool TTFTConfigCtrl::SetColor(Platform::TColor& Slot, Platform::TColor Color) {
    if (Slot == Color)
        return false;
    Slot = Color;
    Invalidate();
    return true;
}

void TTFTConfigCtrl::SetColorBG(Platform::TColor Color) {
    if (SetColor(FColors.ColorBG, Color))
        FColorBGArgb = Vaqpaint_ns::ColorToARGB(Color);
}

void TTFTConfigCtrl::SetColorGrid(Platform::TColor Color) {
    SetColor(FColors.ColorGrid, Color);
}

void TTFTConfigCtrl::SetColorSelect(Platform::TColor Color) {
    SetColor(FColors.ColorSelect, Color);
}

void TTFTConfigCtrl::SetColorDeny(Platform::TColor Color) {
    SetColor(FColors.ColorDeny, Color);
}

void TTFTConfigCtrl::SetColorAllow(Platform::TColor Color) {
    SetColor(FColors.ColorAllow, Color);
}

void TTFTConfigCtrl::SetColorTrack(Platform::TColor Color) {
    SetColor(FColors.ColorTrack, Color);
}

void TTFTConfigCtrl::SetColorDrop(Platform::TColor Color) {
    SetColor(FColors.ColorDrop, Color);
}

Vaqpxgl::TTFTControlColors TTFTConfigCtrl::GetDrawSettings() {
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::GetDrawSettings");
    return FColors;
}

QWidget* TTFTConfigCtrl::ScrollArea() const {
    // A scroll area holds its widget in its viewport.
    QWidget* Viewport = parentWidget();
    QWidget* Area = Viewport != nullptr ? Viewport->parentWidget() : nullptr;
    auto* Scroll = Area != nullptr ? qobject_cast<QAbstractScrollArea*>(Area) : nullptr;
    return Scroll != nullptr && Scroll->viewport() == Viewport ? Scroll : nullptr;
}

void TTFTConfigCtrl::SetZoom(double Zoom) {
    if (std::isnan(Zoom))
        return;
    if (auto* Scroll = qobject_cast<QAbstractScrollArea*>(ScrollArea())) {
        FSavedScroll =
            QPointF(Scroll->horizontalScrollBar()->value() / FZoom, Scroll->verticalScrollBar()->value() / FZoom);
        FScrollSaved = true;
    }
    FZoom = std::clamp(Zoom, kMinZoom, kMaxZoom);
    Invalidate();
}

void TTFTConfigCtrl::DoRenderFinished() {
    if (!FScrollSaved)
        return;
    auto* Scroll = qobject_cast<QAbstractScrollArea*>(ScrollArea());
    if (Scroll == nullptr)
        return;
    if (FSavedScroll.x() > 0)
        Scroll->horizontalScrollBar()->setValue(Rnd(FSavedScroll.x() * FZoom));
    if (FSavedScroll.y() > 0)
        Scroll->verticalScrollBar()->setValue(Rnd(FSavedScroll.y() * FZoom));
    FScrollSaved = false;
    FSavedScroll = {};
}

bool TTFTConfigCtrl::SetEditMode(uint32_t Mode) {
    if (Mode == FEditMode)
        return false;
    FEditMode = Mode;
    if (Mode == kClickOrderMode) {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::SetEditMode");
        if (FView != nullptr)
            FView->CountClickOrder();
    }
    SetRenderFlag(kRenderFlagRebuild);
    Invalidate();
    return true;
}

void TTFTConfigCtrl::GetControlSize(int32_t& Width, int32_t& Height) {
    const double Original = GetOriginalWidth();
    Width = std::max(1, Rnd(Original * FZoom));
    Height = Original > 0 ? std::max(1, Rnd(GetOriginalHeight() * Width / Original)) : 1;
}

Platform::TPoint TTFTConfigCtrl::PixelToCell(int32_t X, int32_t Y) const {
    return {Rnd(X / (double(FCellWidth) * FZoom)), Rnd(Y / (double(FCellHeight) * FZoom))};
}

// ---- selection

void TTFTConfigCtrl::FireChange() {
    if (OnChange)
        OnChange(this);
}

void TTFTConfigCtrl::SetRenderFlag(uint32_t Flag) {
    if (Basecontrol::IVAQBaseControlRender* Renderer = GetRenderer())
        Renderer->SetFlags(Flag, true);
}

bool TTFTConfigCtrl::Select(ITFTControl* Control, bool Add, bool Silent) {
    bool Changed = false;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::Select");
        if (Control == nullptr) {
            FSelection.clear();
            Changed = true;
        } else {
            const uint32_t ID = BlockIDOf(Control);
            const bool Selected = FSelection.count(ID) != 0;
            if (!Selected) {
                if (!Add)
                    FSelection.clear();
                FSelection.insert(ID);
                Changed = true;
            } else if (Add) {
                FSelection.erase(ID);
                Changed = true;
            }
        }
    }
    if (Changed && !Silent)
        FireChange();
    return Changed;
}

void TTFTConfigCtrl::Deselect(ITFTControl* Control) {
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::Deselect");
    FSelection.erase(BlockIDOf(Control));
}

bool TTFTConfigCtrl::IsSelected(ITFTControl* Control) {
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::IsSelected");
    return Control != nullptr && FSelection.count(BlockIDOf(Control)) != 0;
}

size_t TTFTConfigCtrl::SelectedCount() {
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::SelectedCount");
    return FSelection.size();
}

std::vector<ITFTControl*> TTFTConfigCtrl::ViewControls() {
    std::vector<ITFTControl*> Controls;
    Bo_ns::IBOBaseVector* List = FView != nullptr ? FView->GetControls() : nullptr;
    for (uint32_t Index = 0, Count = List != nullptr ? List->Size() : 0; Index < Count; ++Index) {
        Bo_ns::IBlockObject* Element = List->GetByIndex(Index);
        if (auto* Control = Element != nullptr ? dynamic_cast<ITFTControl*>(Element) : nullptr)
            Controls.push_back(Control);
    }
    return Controls;
}

void TTFTConfigCtrl::SelectAll() {
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::SelectAll");
        for (ITFTControl* Control : ViewControls())
            FSelection.insert(BlockIDOf(Control));
    }
    FireChange();
}

void TTFTConfigCtrl::SelectSameType(ITFTControl* Control) {
    if (Control == nullptr)
        return;
    bool Added = false;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::SelectSameType");
        const uint16_t Type = Control->GetElemType();
        for (ITFTControl* Other : ViewControls())
            if (Other->GetElemType() == Type)
                Added = FSelection.insert(BlockIDOf(Other)).second || Added;
    }
    if (Added)
        FireChange();
}

bool TTFTConfigCtrl::GetRubberBand(Platform::TRect& Rect) {
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::GetRubberBand");
    if (FBandActive)
        Rect = FBand;
    return FBandActive;
}

EC_ns::TVAQTFTCtrlDragObject* TTFTConfigCtrl::GetCurrentDragObject() {
    std::lock_guard<std::mutex> Hold(FDragLock);
    return FCurrentDrag != nullptr ? dynamic_cast<EC_ns::TVAQTFTCtrlDragObject*>(FCurrentDrag) : nullptr;
}

void TTFTConfigCtrl::SetCurrentDragObject(EC_ns::TVAQEditCtrlDragObject* Drag) {
    std::lock_guard<std::mutex> Hold(FDragLock);
    FCurrentDrag = Drag;
}

// ---- rendering

bool TTFTConfigCtrl::HasGLRender() {
    return dynamic_cast<Basecontrol::TVAQBaseControlRenderGL*>(GetRenderer()) != nullptr;
}

Vaqpxgl::IGLRenderer* TTFTConfigCtrl::GetTFTRenderer() {
    auto* Renderer = dynamic_cast<Basecontrol::TVAQBaseControlRenderGL*>(GetRenderer());
    Vaqsvc_ogl::ITFTOffscreenSurface* Surface = Renderer != nullptr ? Renderer->GetGLTarget() : nullptr;
    return Surface != nullptr ? dynamic_cast<Vaqpxgl::IGLRenderer*>(Surface) : nullptr;
}

Vaqpxgl::TTFTSceneSurface* TTFTConfigCtrl::SceneSurface() {
    auto* Renderer = dynamic_cast<Basecontrol::TVAQBaseControlRenderGL*>(GetRenderer());
    Vaqsvc_ogl::ITFTOffscreenSurface* Surface = Renderer != nullptr ? Renderer->GetGLTarget() : nullptr;
    return Surface != nullptr ? dynamic_cast<Vaqpxgl::TTFTSceneSurface*>(Surface) : nullptr;
}

void TTFTConfigCtrl::DoRepaint() {
    if (!Showing() || UpdateCount() != 0 || GetRenderer() == nullptr || Window() == 0 || FFramePosted)
        return;
    FFramePosted = PostMessage(Window(), kFrameMessage, 0, 0);
}

bool TTFTConfigCtrl::DoHandleMessage(Basecontrol::TVAQControlMessage& Message) {
    if (Message.Msg == kFrameMessage) {
        FFramePosted = false;
        TVAQBaseControl::DoRepaint();
        return true;
    }
    if (Message.Msg == WM_TIMER && Message.WParam == kFrameTimer) {
        KillTimer(Window(), kFrameTimer);
        FFrameTimer = false;
        Invalidate();
        return true;
    }
    return TVAQBaseControl::DoHandleMessage(Message);
}

bool TTFTConfigCtrl::DrawFrame(int32_t Width, int32_t Height, const char16_t* Caller) {
    Vaqpxgl::ITFTControlDrawer* Drawer = FDrawer.get();
    if (Drawer == nullptr)
        return true;
    bool Drawn = true;
    bool Begun = false;
    try {
        Drawer->SetDrawSettings(&FColors);
        Drawer->SetViewSize(Width, Height);
        Drawer->SetCellSize(Rnd(FCellWidth), Rnd(FCellHeight), Rnd(4.0 * FCellWidth));
        if (*Drawer->GetPaintToMode() == 0) {
            Drawer->SetZoom(static_cast<float>(FZoom));
            Drawer->SetShowZ(FShowZ ? 1 : 0);
        } else {
            Drawer->SetZoomScaled(static_cast<float>(FZoom));
        }
        Drawer->SetBackground(FColorBGArgb);
        Drawer->BeginDraw();
        Begun = true;
        if (FView != nullptr) {
            IPXProject* Project = ProjectOfView(FView);
            Drawer->LoadPalette(Project != nullptr ? Project->AsPXO() : FView->GetObject(),
                                PreviewPaletteIndex(Project));
            Drawer->SetPreviewGroup(PreviewGroup(Project));
        }
        Drawn = Drawer->DrawView(FView);
        Begun = false;
        Drawer->EndDraw();
    } catch (...) {
        const std::exception_ptr Error = std::current_exception();
        bool Known = false;
        try {
            std::rethrow_exception(Error);
        } catch (const std::exception&) {
            Known = true;
        } catch (...) {
        }
        if (Known)
            VAQLog(kRenderLogCode, u"%s -> Msg: %s", Caller, Platform::ExceptionText(Error));
        else
            VAQLog(kRenderLogCode, u"%s -> Msg: UNKOWN !!", Caller);
        if (Begun) {
            try {
                Drawer->EndDraw();
            } catch (...) {
                VAQLog(kRenderLogCode, u"%s -> Msg: %s", Caller, Platform::ExceptionText(std::current_exception()));
            }
        }
        return true;
    }
    return Drawn;
}

void TTFTConfigCtrl::DoRender(Basecontrol::IVAQBaseControlRender* Renderer) {
    bool Drawn = true;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::DoRender");
        Vaqpaint_ns::TPaintBufferInfo* Layer = Renderer != nullptr ? Renderer->GetPaintBuffer() : nullptr;
        const int32_t Width = Layer != nullptr ? Layer->Width() : width();
        const int32_t Height = Layer != nullptr ? Layer->Height() : height();
        Drawn = DrawFrame(Width, Height, u"TTFTConfigCtrl::DoRender");
        if (Vaqpxgl::TTFTSceneSurface* Surface = SceneSurface())
            Surface->RenderScene();
    }
    // A transition asks for its next frame through the dispatcher's timer, never at once.
    if (!Drawn && !FFrameTimer && Window() != 0)
        FFrameTimer = SetTimer(Window(), kFrameTimer, kFrameTimerMs) != 0;
}

void TTFTConfigCtrl::PaintTo(int32_t X, int32_t Y, double, QPainter* Target) {
    if (Target == nullptr || GetRenderer() == nullptr)
        return;
    Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::PaintTo");
    Vaqpxgl::TTFTSceneSurface* Surface = SceneSurface();
    if (Surface == nullptr || !FDrawer)
        return;
    FDrawer->SetPaintToMode(1);
    int32_t Width = 0, Height = 0;
    GetControlSize(Width, Height);
    DrawFrame(Width, Height, u"TTFTConfigCtrl::PaintTo");
    try {
        // The panning offset of this control is always (0, 0): scrolling belongs to the enclosing scroll area.
        Surface->RenderSceneTo(*Target, QRectF(X, Y, Width, Height));
    } catch (...) {
        VAQLog(kRenderLogCode, u"%s -> Msg: %s", u"TTFTConfigCtrl::PaintTo",
               Platform::ExceptionText(std::current_exception()));
    }
}

void TTFTConfigCtrl::focusInEvent(QFocusEvent* Event) {
    FFocusByClick = Event->reason() == Qt::MouseFocusReason;
    SetColorSelect(kClHighlight);
    if (OnEnter)
        OnEnter(this);
    TVAQBaseControl::focusInEvent(Event);
}

void TTFTConfigCtrl::focusOutEvent(QFocusEvent* Event) {
    FFocusByClick = false;
    SetColorSelect(kClGrayText);
    TVAQBaseControl::focusOutEvent(Event);
}

} // namespace Pxd_ns
