// The unit painter control: initialisation, the part view it shows, the render pass on its layer, PaintTo, the
// deletion bracket, the TFT pictures made on the main thread and the messages of its own window.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPQtCanvas.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace Pxd_ns {

namespace {

constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 3.0;

// Holds the painter's lock for a scope.
class TLockHold {
public:
    explicit TLockHold(Vaqutil_ns::TVAQSyncObject& Lock, const char* Text) : FLock(Lock) { FLock.LockExclusive(Text); }
    ~TLockHold() { FLock.UnlockExclusive(); }
    TLockHold(const TLockHold&) = delete;
    TLockHold& operator=(const TLockHold&) = delete;

private:
    Vaqutil_ns::TVAQSyncObject& FLock;
};

uint16_t UnitIDOf(IIOUnit* Unit) {
    return Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID() & 0xFFFF) : 0;
}

// Runs one step of a pass; what it throws is logged and the pass goes on.
template <class F>
void Guarded(const char16_t* Where, F&& Step) {
    try {
        Step();
    } catch (const std::exception& E) {
        VAQLog(0x402, u"%s - exception: %s", Where, UnicodeString::FromUtf8(E.what()));
    } catch (...) {
        VAQLog(0x402, u"%s - exception", Where);
    }
}

} // namespace

TVAQUnitPainter::TVAQUnitPainter(QWidget* Parent, bool Threaded) : TVAQBaseControl(Parent), FThreaded(Threaded) {
    VAQLog(0x405, u"%s (%p) Created", u"TVAQUnitPainter::TVAQUnitPainter", static_cast<const void*>(this));
    InitPainter();
}

TVAQUnitPainter::~TVAQUnitPainter() {
    // The render pass reads this object's members: its thread ends before they go.
    Basecontrol::IVAQBaseControlRender* Renderer = GetRenderer();
    FreeRenderer(Renderer);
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
    FScreenScale = Dpi / 254.0;
    VAQLog(0x405, u"TVAQUnitPainter - screen DPI(%i) px/inch, scale-50pc(%f) oeg-scale-50pc(%f)", Dpi, FScreenScale,
           25.4 / Dpi * 0.5);
    FEmbedView.Store = &FPaintCmds;
    FEmbedView.IFTypeFilter = FIFTypeFilter;
    FPaintContext.Painter = this;
    FPaintContext.CreateMatrix();
    FViewState = 1;
    FCmdsClient.FViewState = 1;
    FCmdsClient.FSelectableTypes = FSelectableTypes;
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
        FPaintCmds.Clear();
        FSelectedCmd = FHighlightedCmd = FMovingCmd = FDestDraggedCmd = EmptyPaintCmd();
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
        FViewPos = ViewPos;
        FZoom = std::clamp(Zoom, kMinZoom, kMaxZoom);
        FViewTypeID = 0;
        FPaintContext.Unit = nullptr;
        FPaintContext.PartInfo = nullptr;
        FPaintContext.Selection.clear();
        FCmdsClient.FSelection.clear();
        FSelectedCmd = FHighlightedCmd = FMovingCmd = FDestDraggedCmd = EmptyPaintCmd();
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
                FDiagramRect = {0, 0, UPIntProp(View, u"BBoxWidth", 1), UPIntProp(View, u"BBoxHeight", 1)};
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
    }
    FCmdsClient.EndLinkedNodes(this);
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
        } else if (Cmd.CmdType == 19) {
            IIOUnit* Named = UnitOf(Cmd.PortInfo.UnitID);
            Cmd.Resolved.TFTUnitFound = Named != nullptr;
            IKeyCarrierAssistant* Assistant = Named != nullptr ? Named->GetKeyCarrierAssistant() : nullptr;
            Cmd.Resolved.TFTView = Assistant != nullptr ? Assistant->GetActiveView() : nullptr;
        }
    }
}

void TVAQUnitPainter::ClearPainter() {
    SetPartView(nullptr, nullptr, true, {0, 0}, 1.0, 0);
    TLockHold Hold(FLock, "TVAQUnitPainter::ClearPainter");
    FDataBase = nullptr;
    FEmbedView.DataBase = nullptr;
}

void TVAQUnitPainter::UpdateView() {
    IIOUnit* Unit = GetDrawUnit();
    if (FViewState == 4 && Unit != nullptr)
        SetPartView(Unit, nullptr, false, FViewPos, FZoom, GetViewTypeID());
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

uint32_t TVAQUnitPainter::GetSelectedType() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetSelectedType");
    return FSelectedCmd->IAType;
}

void TVAQUnitPainter::SetSelectedCmd(const TPaintCmd* Cmd) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetSelectedCmd");
        FSelectedCmd = Cmd != nullptr ? Cmd : EmptyPaintCmd();
        FCmdsClient.FSelection.clear();
        if (FSelectedCmd != EmptyPaintCmd())
            FCmdsClient.FSelection.insert(const_cast<TPaintCmd*>(FSelectedCmd));
    }
    DoRepaint();
}

void TVAQUnitPainter::SetHighlightedCmd(const TPaintCmd* Cmd) {
    {
        TLockHold Hold(FLock, "TVAQUnitPainter::SetHighlightedCmd");
        if (FHighlightedCmd != EmptyPaintCmd())
            const_cast<TPaintCmd*>(FHighlightedCmd)->SetHighlighted(false);
        FHighlightedCmd = Cmd != nullptr ? Cmd : EmptyPaintCmd();
        if (FHighlightedCmd != EmptyPaintCmd())
            const_cast<TPaintCmd*>(FHighlightedCmd)->SetHighlighted(true);
    }
    DoRepaint();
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
        FBackgroundColor = Color;
    }
    DoRepaint();
}

void TVAQUnitPainter::SetTransparentMode(bool On) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetTransparentMode");
    FTransparentMode = On;
}

void TVAQUnitPainter::SetCacheWMFBitmaps(bool On) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetCacheWMFBitmaps");
    FCacheWMFBitmaps = On;
}

void TVAQUnitPainter::SetFontFamily(const QString& Family) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetFontFamily");
    FFontFamily = Family;
}

void TVAQUnitPainter::SetIFTypeFilter(const UnicodeString& Filter) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetIFTypeFilter");
    FIFTypeFilter = Filter;
}

void TVAQUnitPainter::SetSelectableTypes(uint32_t Types) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetSelectableTypes");
    FSelectableTypes = Types;
    FCmdsClient.FSelectableTypes = Types;
}

double TVAQUnitPainter::GetZoom() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetZoom");
    return FZoom;
}

double TVAQUnitPainter::GetScreenScale() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetScreenScale");
    return FScreenScale;
}

uint32_t TVAQUnitPainter::GetActivePainterModes() {
    TLockHold Hold(FLock, "TVAQUnitPainter::GetActivePainterModes");
    return FActivePainterModes;
}

void TVAQUnitPainter::SetActivePainterModes(uint32_t Modes) {
    TLockHold Hold(FLock, "TVAQUnitPainter::SetActivePainterModes");
    FActivePainterModes = Modes;
}

std::vector<TUPCellAction> TVAQUnitPainter::CellActions() {
    TLockHold Hold(FLock, "TVAQUnitPainter::CellActions");
    return FCellActions ? *FCellActions : std::vector<TUPCellAction>();
}

// ---- the render pass

void TVAQUnitPainter::PrepareContext(TPaintCmdListContext& C) {
    C.DestItem = FDestDraggedCmd->PortInfo;
    C.DestType = FDestDraggedCmd->IAType;
    uint32_t Changes = C.ChangeFlags & (ulcRebuilt | ulcCompatibleIdents | ulcBlinkRestart);
    if (C.Zoom != static_cast<float>(FZoom))
        Changes |= ulcZoom;
    if (!(C.ViewPos == FViewPos))
        Changes |= ulcViewPos;
    if (!(C.DiagramRect == FDiagramRect))
        Changes |= ulcDiagramRect;
    C.ChangeFlags = Changes;
    C.ViewPos = FViewPos;
    C.DiagramRect = FDiagramRect;
    C.Scale = static_cast<float>(FScreenScale * FZoom);
    C.Zoom = static_cast<float>(FZoom);
    C.ScreenScale = static_cast<float>(FScreenScale);
    C.SelectableTypes = FSelectableTypes;
    C.MovingUnit = FMovingCmd->UnitAddr;
    C.SelectedItem = FSelectedCmd->PortInfo;
    C.SelectedType = FSelectedCmd->IAType;
    C.Selection = FCmdsClient.FSelection;
    C.HighQuality = FZoom >= 0.4;
    C.CacheWMFBitmaps = FCacheWMFBitmaps;
    C.Formatters.Assign(FFormatter);
    C.ActiveModes = FActivePainterModes;
    C.ConCircleWidth = FConCircleWidth;
    C.ConSensOffset = FConSensOffset;
    C.TFTCache = this;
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

// ---- messages

bool TVAQUnitPainter::DoHandleMessage(Basecontrol::TVAQControlMessage& Message) {
    switch (Message.Msg) {
    case kPassEndedMessage:
        // The scroll bars follow the pass (they come with the view's placement).
        return true;
    case kModeBroadcastMessage: {
        const auto* Words = reinterpret_cast<const uint16_t*>(Message.LParam);
        if (Words == nullptr)
            return true;
        TLockHold Hold(FLock, "TVAQUnitPainter::DoHandleMessage");
        if (Words[1] == 3)
            FActivePainterModes &= ~kBroadcastMode;
        else if (Words[1] == 4)
            FActivePainterModes |= kBroadcastMode;
        return true;
    }
    default:
        return TVAQBaseControl::DoHandleMessage(Message);
    }
}

} // namespace Pxd_ns
