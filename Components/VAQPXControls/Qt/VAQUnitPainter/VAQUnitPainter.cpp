// The unit painter control: construction and initialisation, the part view it shows, the deletion bracket, the edit
// controller, its modes and colours, and the design preview.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPainterSteps.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace Pxd_ns {

using UPPainterSteps_ns::kMaxZoom;
using UPPainterSteps_ns::kMinZoom;
using UPPainterSteps_ns::TLockHold;
using UPPainterSteps_ns::UnitIDOf;

TVAQUnitPainter::TVAQUnitPainter(QWidget* Parent, bool Threaded) : TVAQBaseControl(Parent), FThreaded(Threaded) {
    VAQLog(0x405, u"%s (%p) Created", u"TVAQUnitPainter::TVAQUnitPainter", static_cast<const void*>(this));
    InitPainter();
}

TVAQUnitPainter::~TVAQUnitPainter() {
    // The render pass reads this object's members: its thread ends before they go.
    Basecontrol::IVAQBaseControlRender* Renderer = GetRenderer();
    FreeRenderer(Renderer);
    // Nothing blinks any more and nobody is told: the clearing below starts no timer and calls no owner.
    FBlinkGroups.clear();
    OnModified = OnAutoFitChanged = OnAutoCenterChanged = nullptr;
    OnActiveModesChanged = OnEnabledModesChanged = OnSelectableTypesChanged = nullptr;
    OnDiagramPosChanged = nullptr;
    OnSelect = OnDelete = OnInsert = OnDblClick = OnHighlight = nullptr;
    OnDragOver = nullptr;
    OnStartDrag = nullptr;
    OnEndDrag = nullptr;
    OnDragDrop = nullptr;
    OnKeyDown = nullptr;
    OnEnter = nullptr;
    FCmdsClient.OnLinkedNodeInit = FCmdsClient.OnLinkedNodeFree = nullptr;
    // The controller must not call a view that is gone.
    if (FEditController != nullptr)
        FEditController->RemoveView(this);
    FEditController = nullptr;
    if (FBlinkTimer != 0 && Window() != 0)
        KillTimer(Window(), kBlinkTimer);
    if (Initialised()) {
        SetDispatching(false);
        ClearPainter();
        FPaintContext.FreeMatrix();
        FPaintCmds.SetClient(nullptr);
    }
    VAQLog(0x405, u"%s (%p) Destroyed", u"~TVAQUnitPainter::TVAQUnitPainter", static_cast<const void*>(this));
}

void TVAQUnitPainter::InitPainter() {
    if (Initialised())
        return;
    FCellActions = std::make_unique<std::vector<TUPCellAction>>();
    QScreen* Screen = QGuiApplication::primaryScreen();
    const int32_t Dpi = Screen != nullptr ? static_cast<int32_t>(std::lround(Screen->logicalDotsPerInch())) : 96;
    FView.ScreenScale = Dpi / 254.0;
    VAQLog(0x405, u"TVAQUnitPainter - screen DPI(%i) px/inch, scale-50pc(%f) oeg-scale-50pc(%f)", Dpi,
           FView.ScreenScale, 25.4 / Dpi * 0.5);
    // The scroll bars' extent of the control's style, read once; the bars start hidden.
    const int Extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    FView.VScrollWidth = FView.HScrollHeight = Extent;
    FHorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    FVertScrollBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* Bar : {FHorzScrollBar, FVertScrollBar}) {
        Bar->hide();
        Bar->setFocusPolicy(Qt::NoFocus);
        QObject::connect(Bar, &QScrollBar::valueChanged, this,
                         [this, Bar](int Position) { OnScrollBarChange(Bar, Position); });
    }
    FEmbedView.Store = &FPaintCmds;
    FEmbedView.IFTypeFilter = FIFTypeFilter;
    FPaintContext.Painter = this;
    FPaintContext.CreateMatrix();
    FViewState = 1;
    FCmdsClient.FViewState = 1;
    FCmdsClient.FSelectableTypes = FModes.SelectableTypes();
    FCmdsClient.FContext = &FPaintContext;
    FPaintCmds.SetClient(&FCmdsClient);
    FCmdsClient.ClientAttached(this);
    SetDispatching(true);
}

void TVAQUnitPainter::SetDispatching(bool On) {
    Vaqapp::IVAQApp* App = Vaqapp::GetHostVAQApp();
    if (App == nullptr || Window() == 0 || On == FDispatchRegistered)
        return;
    App->SetMessageDispatching(kModeBroadcastMessage, Window(), On, true);
    FDispatchRegistered = On;
}

UnicodeString TVAQUnitPainter::GetName() {
    return objectName().isEmpty() ? UnicodeString(u"VAQUNITPAINTER") : TVAQBaseControl::GetName();
}

Basecontrol::IVAQBaseControlRender* TVAQUnitPainter::CreateRenderer() {
    return new Basecontrol::TVAQBaseControlRenderer(this, FThreaded);
}

void TVAQUnitPainter::SetDataBase(Hwinfo_ns::IHWInfoDB* DataBase) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetDataBase");
    if (DataBase != FDataBase) {
        // Commands hold pictures of the old database's records: they go before the records do.
        ClearStore(FPaintCmds);
        FTFTPictures.clear();
    }
    FDataBase = DataBase;
    FEmbedView.DataBase = DataBase;
    if (DataBase != nullptr) {
        // The database's global values of the connectors, when it defines them.
        const Hwinfo_ns::TKindedValue Circle = DataBase->GetDefineByName(u"PaintCmdParam.ConCircleWidth");
        if (Circle.IsValid())
            FConCircleWidth = Circle.Value;
        const Hwinfo_ns::TKindedValue Sens = DataBase->GetDefineByName(u"PaintCmdParam.ConSensOffset");
        if (Sens.IsValid())
            FConSensOffset = Sens.Value;
    }
}

bool TVAQUnitPainter::SetPartView(IIOUnit* Unit, Hwinfo_ns::IHWInfo* PartInfo, bool Fit, Platform::TPoint ViewPos,
                                  double Zoom, int32_t ViewTypeID) {
    VAQLog(0x405, u"%s", u"TVAQUnitPainter::SetPartView");
    bool Result = false;
    FCmdsClient.BeginLinkedNodes(this);
    FCmdsClient.ClearLinkedNodes(this);
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetPartView");
        ++FRebuilds;
        FRegisterAction = true;
        FCellActions->clear();
        FViewState = Unit != nullptr ? 4 : PartInfo != nullptr ? 2 : 1;
        FDiagramRect = {};
        FView.ViewPos = ViewPos;
        FView.Zoom = std::isnan(Zoom) ? 1.0 : std::clamp(Zoom, kMinZoom, kMaxZoom);
        FViewTypeID = 0;
        FPaintContext.Unit = nullptr;
        FPaintContext.PartInfo = nullptr;
        FPaintContext.Selection.clear();
        FCmdsClient.FSelection.clear();
        FSelectedCmd = FHighlightedCmd = FMovingCmd = FDestDraggedCmd = EmptyPaintCmd();
        FHighlightInfo = UnicodeString();
        // A unit moves with its group, the commands of a part one by one.
        FDefaultCmdMoveMode = FCmdMoveMode = Unit != nullptr ? ucmBaseGrpCmdMove : ucmSingleCmdMove;
        FEmbedView.IFTypeFilter = FIFTypeFilter;
        FEmbedView.Reset();
        TUnitItemAddr Root;
        if (Unit != nullptr) {
            FPaintContext.Unit = Unit;
            Root = TUnitItemAddr(UnitIDOf(Unit), 0);
            FEmbedView.RootAddr = Root;
            PartInfo = UPPartRecord(FDataBase, static_cast<int32_t>(Unit->GetPartNumber()));
        }
        if (PartInfo == nullptr) {
            FViewState = 1;
        } else {
            Hwinfo_ns::IHWInfo* View = UPPartView(FDataBase, PartInfo, static_cast<uint32_t>(ViewTypeID));
            TPaintCmdsGroup& Group = FPaintCmds.SetUnitGroup(UnitItemKey(Root), Unit);
            FPaintContext.PartInfo = PartInfo;
            if (View != nullptr) {
                Result = true;
                // Sizes beyond the 32-bit range (stored unsigned) count as none.
                FDiagramRect = {0, 0, std::max(0, UPIntProp(View, u"BBoxWidth", 1)),
                                std::max(0, UPIntProp(View, u"BBoxHeight", 1))};
                Group.Rect = FDiagramRect;
            }
            FViewTypeID = ViewTypeID;
            FEmbedView.ViewTypeID = static_cast<uint32_t>(ViewTypeID);
            FEmbedView.EmbedView(Unit, PartInfo, nullptr, TUnitItemAddr(), Root, {0, 0});
            ResolveProjectData();
            DumpPaintCmdsMap(FPaintCmds.GetKeyGroups());
        }
        FPaintContext.ChangeFlags |= ulcRebuilt;
        FCmdsClient.FViewState = static_cast<int32_t>(FViewState);
        FView.DiagramW = FDiagramRect.Width();
        FView.DiagramH = FDiagramRect.Height();
        UpdateViewArea();
        SetFitToViewIntern(Fit, true);
        if (FModes.IsActive(upeAutoCenter))
            CenterView();
    }
    FCmdsClient.EndLinkedNodes(this);
    ReselectLinkedNodes();
    StartBlinking();
    DoRepaint();
    VAQLog(0x405, u"UP::SetPartView - done.");
    return Result;
}

void TVAQUnitPainter::ResolveProjectData() {
    IIOUnit* Root = FPaintContext.Unit;
    auto UnitOf = [&](uint16_t ID) -> IIOUnit* {
        auto It = FEmbedView.Units.find(ID);
        return It != FEmbedView.Units.end() ? It->second : nullptr;
    };
    for (const TPaintCmd& Stored : FPaintCmds.GetCommands()) {
        auto& Cmd = const_cast<TPaintCmd&>(Stored);
        if (Cmd.CmdType == 14 && Root != nullptr && !Cmd.Text.IsEmpty()) {
            IIOUnit* Named = Cmd.PortInfo.UnitID != 0 ? UnitOf(Cmd.PortInfo.UnitID) : nullptr;
            auto* Context = dynamic_cast<Bo_ns::IVAQClass*>(Named != nullptr ? Named : Root);
            Cmd.Resolved.HasText = true;
            Cmd.Resolved.Text = Hwinfo_ns::TStringParser::ExpandVariables(Context, Cmd.Text);
        } else if (Cmd.CmdType == 11 && Root != nullptr) {
            ResolveKey(Cmd, Cmd.PortInfo.UnitID != 0 ? UnitOf(Cmd.PortInfo.UnitID) : Root);
        } else if (Cmd.CmdType == 19) {
            IIOUnit* Named = UnitOf(Cmd.PortInfo.UnitID);
            Cmd.Resolved.TFTUnitFound = Named != nullptr;
            IKeyCarrierAssistant* Assistant = Named != nullptr ? Named->GetKeyCarrierAssistant() : nullptr;
            Cmd.Resolved.TFTView = Assistant != nullptr ? Assistant->GetActiveView() : nullptr;
        }
    }
}

void TVAQUnitPainter::ResolveKey(TPaintCmd& Cmd, IIOUnit* Owner) {
    const int32_t Number = Cmd.PortInfo.PortOrItem;
    IPXObject* Object = Owner != nullptr && Number > 0 ? Owner->GetKeyByNumber(static_cast<uint32_t>(Number)) : nullptr;
    auto* Key = Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
    Cmd.Resolved.HasKeyObject = Key != nullptr;
    Cmd.Resolved.KeyAuthorised = Key != nullptr && Key->IsAuthorized();
    TKeyDrawInfo* Info = Cmd.GetKeyDrawInfo();
    if (Key == nullptr || Info == nullptr)
        return;
    // The key's font and its label on its face.
    ReadKeyFontOptions(Object, *Info, u"FontOptions");
    ReadKeyLabel(Object->AsPropertyManager(), Info->Text);
}

void TVAQUnitPainter::ClearPainter() {
    SetPartView(nullptr, nullptr, true, {0, 0}, 1.0, 0);
    TLockHold Hold(FLock, "TVAQUnitPainter::ClearPainter");
    FDataBase = nullptr;
    FEmbedView.DataBase = nullptr;
}

void TVAQUnitPainter::UpdateView() {
    IIOUnit* Unit = GetDrawUnit();
    // The rebuild keeps the view's fitting: a view that fits itself goes on fitting.
    if (FViewState == 4 && Unit != nullptr)
        SetPartView(Unit, nullptr, GetFitToView(), GetViewPos(), GetZoom(), GetViewTypeID());
    TLockHold Hold(FLock, "TVAQUnitPainter::UpdateView");
    FUpdatePending = false;
}

void TVAQUnitPainter::BeginDeleteUnit() {
    FLock.LockExclusive("TVAQUnitPainter::BeginDeleteUnit");
    ++FDeleteBrackets;
    FUpdatePending = true;
}

void TVAQUnitPainter::EndDeleteUnit() {
    // An end without a begin holds nothing to let go.
    if (FDeleteBrackets == 0)
        return;
    --FDeleteBrackets;
    // The bracket's hold ends on every path, also when the rebuild throws.
    struct TRelease {
        Vaqutil_ns::TVAQSyncObject& Lock;
        ~TRelease() { Lock.UnlockExclusive(); }
    } Release{FLock};
    if (FUpdatePending)
        UpdateView();
}

void TVAQUnitPainter::SetEditController(TVAQUnitsEditViewCBInterf* Controller) {
    TVAQUnitsEditViewCBInterf* Old = GetEditController();
    if (Old == Controller)
        return;
    if (Old != nullptr)
        Old->RemoveView(this);
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetEditController");
        FEditController = Controller;
    }
    if (Controller != nullptr)
        Controller->AddView(this);
    else
        ClearPainter();
}

TVAQUnitsEditViewCBInterf* TVAQUnitPainter::GetEditController() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetEditController");
    return FEditController;
}

void TVAQUnitPainter::OnEditControllerShutdown(TVAQUnitEditController*) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::OnEditControllerShutdown");
        FEditController = nullptr;
    }
    ClearPainter();
}

void TVAQUnitPainter::OnSelectedUnitPortChanged(const TUnitItemAddr& Ident) {
    // Only a selection that is not the painter's own comes back to it.
    if (TUnitItemAddr(Ident.UnitID, Ident.PortOrItem) == GetSelectedIdent())
        return;
    SetSelectedUnitPort(Ident);
}

IIOUnit* TVAQUnitPainter::GetDrawUnit() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetDrawUnit");
    return FPaintContext.Unit;
}

Hwinfo_ns::IHWInfo* TVAQUnitPainter::GetDrawPartInfo() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetDrawPartInfo");
    return FPaintContext.PartInfo;
}

int32_t TVAQUnitPainter::GetViewTypeID() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetViewTypeID");
    return FViewTypeID;
}

void TVAQUnitPainter::AddGroupFormatter(const TUnitItemAddr& Addr, uint32_t TypeMask, int16_t Index) {
    TLockHold Hold(FLock, "TVAQUnitPainter::AddGroupFormatter");
    FGroupFormatters.push_back({Addr, TypeMask, Index});
}

void TVAQUnitPainter::ClearGroupFormatters() {
    TLockHold Hold(FLock, "TVAQUnitPainter::ClearGroupFormatters");
    FGroupFormatters.clear();
}

void TVAQUnitPainter::SetBackgroundColor(Platform::TColor Color) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetBackgroundColor");
        if (Color == FBackgroundColor)
            return;
        FBackgroundColor = Color;
    }
    DoRepaint();
}

Platform::TColor TVAQUnitPainter::GetBackgroundColor() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetBackgroundColor");
    return FBackgroundColor;
}

void TVAQUnitPainter::SetTransparentMode(bool On) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetTransparentMode");
    FTransparentMode = On;
}

void TVAQUnitPainter::SetPrintFlag(bool On) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetPrintFlag");
    FPrintFlag = On;
}

bool TVAQUnitPainter::GetPrintFlag() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetPrintFlag");
    return FPrintFlag;
}

bool TVAQUnitPainter::GetTransparentMode() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetTransparentMode");
    return FTransparentMode;
}

void TVAQUnitPainter::SetCacheWMFBitmaps(bool On) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetCacheWMFBitmaps");
    FCacheWMFBitmaps = On;
}

bool TVAQUnitPainter::GetCacheWMFBitmaps() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetCacheWMFBitmaps");
    return FCacheWMFBitmaps;
}

void TVAQUnitPainter::SetFontFamily(const QString& Family) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetFontFamily");
    FFontFamily = Family;
}

void TVAQUnitPainter::SetIFTypeFilter(const UnicodeString& Filter) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetIFTypeFilter");
    FIFTypeFilter = Filter;
}

std::vector<TUPCellAction> TVAQUnitPainter::CellActions() {
    TLockHold Hold(FLock, "TVAQUnitPainter::CellActions");
    return FCellActions ? *FCellActions : std::vector<TUPCellAction>();
}

// ---- modes

void TVAQUnitPainter::ActiveModesChanged() {
    Notify(OnActiveModesChanged);
}

void TVAQUnitPainter::EnabledModesChanged() {
    Notify(OnEnabledModesChanged);
}

void TVAQUnitPainter::SelectableTypesChanged() {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SelectableTypesChanged");
        FCmdsClient.FSelectableTypes = FModes.SelectableTypes();
    }
    Notify(OnSelectableTypesChanged);
}

void TVAQUnitPainter::Notify(const std::function<void()>& Handler) {
    if (Handler)
        Handler();
}

uint32_t TVAQUnitPainter::GetEnabledPainterModes() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetEnabledPainterModes");
    return FModes.Enabled();
}

void TVAQUnitPainter::SetEnabledPainterModes(uint32_t Modes) {
    FModes.SetEnabledModes(Modes);
}

void TVAQUnitPainter::SetEnabledPainterMode(uint32_t Mode, bool On) {
    FModes.SetEnabledMode(Mode, On);
}

uint32_t TVAQUnitPainter::GetActivePainterModes() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetActivePainterModes");
    return FModes.Active();
}

void TVAQUnitPainter::SetActivePainterModes(uint32_t Modes) {
    FModes.SetActiveModes(Modes);
}

bool TVAQUnitPainter::SetActivePainterMode(uint32_t Mode, bool On, bool Repaint) {
    return FModes.SetActiveMode(Mode, On, Repaint);
}

uint32_t TVAQUnitPainter::GetEditMode() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetEditMode");
    return FModes.EditMode();
}

void TVAQUnitPainter::SetEditmode(uint32_t Mode) {
    FModes.SetEditMode(Mode);
}

uint32_t TVAQUnitPainter::GetSelectableTypes() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelectableTypes");
    return FModes.SelectableTypes();
}

void TVAQUnitPainter::SetSelectableTypes(uint32_t Types) {
    FModes.SetSelectableTypes(Types);
}

void TVAQUnitPainter::SetCmdFlagPenColor(uint32_t Flag, uint32_t Color) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetCmdFlagPenColor");
    FFormatter.SetFlagPenColor(Flag, Color);
}

void TVAQUnitPainter::SetCmdFlagBrushColor(uint32_t Flag, uint32_t Color) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetCmdFlagBrushColor");
    FFormatter.SetFlagBrushColor(Flag, Color);
}

int32_t TVAQUnitPainter::SetFormatter(uint32_t Pen, uint32_t Brush) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetFormatter");
    return FFormatter.Register(Pen, Brush);
}

void TVAQUnitPainter::SetRegisterAction(bool On) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetRegisterAction");
    FRegisterAction = On;
}

bool TVAQUnitPainter::GetRegisterAction() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetRegisterAction");
    return FRegisterAction;
}

// ---- the design preview

void TVAQUnitPainter::SetDesignPreview(bool On) {
    FDesignPreview = On;
    if (On)
        InitDesignmodeBackground();
}

void TVAQUnitPainter::SetName(const UnicodeString& Name) {
    TVAQBaseControl::SetName(Name);
    setObjectName(QString::fromStdU16String(Name));
    if (FDesignPreview)
        InitDesignmodeBackground();
}

void TVAQUnitPainter::InitDesignmodeBackground() {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::InitDesignmodeBackground");
        ClearStore(FPaintCmds);
        TPaintCmdsGroup& Group = FPaintCmds.SetUnitGroup(0, nullptr);
        Group.Rect = {0, 0, 150, 100};
        FDiagramRect = Group.Rect;
        FView.DiagramW = FDiagramRect.Width();
        FView.DiagramH = FDiagramRect.Height();
        TPaintCmd Back;
        Back.SetCmdType(2);
        Back.X2 = static_cast<float>(FDiagramRect.Width());
        Back.Y2 = static_cast<float>(FDiagramRect.Height());
        Back.BColor = 0xFFFFFF99;
        Back.PColor = 0xFF000000;
        Back.PaintOrder = 0;
        FPaintCmds.StorePaintCmd(0, Back, true);
        TPaintCmd Text;
        Text.SetCmdType(14);
        Text.BColor = 0xFF0000FF;
        Text.PaintOrder = 0;
        Text.X1 = static_cast<float>(FDiagramRect.left + 10);
        Text.Y1 = static_cast<float>(FDiagramRect.top + 10);
        Text.X2 = static_cast<float>(FDiagramRect.Width() - 10);
        Text.Y2 = 15;
        Text.Text = u"VAQ Unitpainter";
        FPaintCmds.StorePaintCmd(0, Text, true);
        Text.Y1 += 22;
        Text.Text = UnicodeString(u"\"") + GetName() + u"\"";
        FPaintCmds.StorePaintCmd(0, Text, true);
        FPaintContext.ChangeFlags |= ulcRebuilt;
    }
    DoRepaint();
}

void TVAQUnitPainter::ClearStore(TPaintCmdStorage& Store) {
    Store.Clear();
    if (&Store == &FZoomClipCmds) {
        FZoomClipCmd = nullptr;
        return;
    }
    FSelectedCmd = FHighlightedCmd = FMovingCmd = FDestDraggedCmd = EmptyPaintCmd();
    FHighlightInfo = UnicodeString();
    FCmdsClient.FSelection.clear();
    FPaintContext.Selection.clear();
}

} // namespace Pxd_ns
