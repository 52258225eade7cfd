// The unit painter control: initialisation, the part view it shows, the render pass on its layer, PaintTo, the
// deletion bracket, the TFT pictures made on the main thread, the messages of its own window, and the modes, view
// placement, pan, zoom rectangle, scroll bars and blinking.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCursorHost.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdInfo.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPHitTest.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitDragObject.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPQtCanvas.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Pxd_ns {

namespace {

constexpr double kMinZoom = TUPView::MinZoom;
constexpr double kMaxZoom = TUPView::MaxZoom;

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
        SetPartView(Unit, nullptr, false, GetViewPos(), GetZoom(), GetViewTypeID());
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

void TVAQUnitPainter::SetEditController(TVAQUnitEditController* Controller) {
    TVAQUnitEditController* Old = GetEditController();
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

TVAQUnitEditController* TVAQUnitPainter::GetEditController() {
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
        TVAQUnitEditController* Controller = nullptr;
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
        if ((Active & upePan) != 0 || (Enabled & upePanOnKey) != 0) {
            StartPanning();
            return;
        }
        if ((Active & Enabled & upeZoomClipRect) != 0) {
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
