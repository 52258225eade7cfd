// The unit painter's visualizer: view setups per unit, linked data nodes, selection both ways, drags, keys, focus.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

// Drag data kinds of the drag manager that carry a controller's drag object.
constexpr int32_t kUPVDragKindController = 1;
constexpr int32_t kUPVDragKindUnit = 2;

// The id path of the object as a key; empty for none.
std::vector<uint32_t> UPVPathOf(Bo_ns::IBlockObject* Object) {
    std::vector<uint32_t> Path;
    if (Object == nullptr)
        return Path;
    Bo_ns::TUID UID(nullptr, 0, Object);
    for (uint32_t Index = 0; Index < UID.Size(); ++Index)
        Path.push_back(UID[Index]);
    return Path;
}

TBUnitItemIdent UPVIdentOf(const TPaintCmd& Cmd) {
    return TBUnitItemIdent(Cmd.PortInfo.UnitID, Cmd.PortInfo.PortOrItem, static_cast<uint16_t>(Cmd.IAType), nullptr,
                           Cmd.PortInfo.DeviceID, false);
}

} // namespace

TUPViewControl::TUPViewControl(TVAQUnitPainter* Painter) : FPainter(Painter) {}

TVAQUnitPainter* TUPViewControl::Painter() const {
    return FPainter.data();
}

TUPVisualizer::TUPVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQUnitPainter* Painter,
                             EC_ns::TVAQViewControl* Control)
    : TVisualizerBase(Controller, Control), FPainter(Painter) {
    if (FPainter)
        BindPainter(true);
}

TUPVisualizer::~TUPVisualizer() {
    // The painter may outlive this object: it is left without handlers that would call freed code.
    if (FPainter)
        BindPainter(false);
    if (FUnitController != nullptr) {
        FUnitController->OnHighlightChanged = nullptr;
        FUnitController->OnItemTypesChanged = nullptr;
    }
    FData.clear();
}

TVAQUnitPainter* TUPVisualizer::GetControl() const {
    return FPainter.data();
}

void TUPVisualizer::BindPainter(bool On) {
    TVAQUnitPainter* Painter = FPainter.data();
    TUPCmdsClient& Client = Painter->CommandsClient();
    if (!On) {
        Client.OnLinkedNodeInit = Client.OnLinkedNodeFree = nullptr;
        Painter->OnSelect = nullptr;
        Painter->OnDragOver = nullptr;
        Painter->OnStartDrag = nullptr;
        Painter->OnEndDrag = nullptr;
        Painter->OnDragDrop = nullptr;
        Painter->OnKeyDown = nullptr;
        Painter->OnEnter = nullptr;
        return;
    }
    Client.OnLinkedNodeInit = [this](TVAQUnitPainter*, TVaqUPDataNode& Node) { return Handle_OnLinkedNodeInit(Node); };
    Client.OnLinkedNodeFree = [this](TVAQUnitPainter*, TVaqUPDataNode& Node) { return Handle_OnLinkedNodeFree(Node); };
    Painter->OnSelect = [this, Painter] { Handle_OnLinkedNodeSelect(Painter); };
    Painter->OnDragOver = [this](TVAQUnitPainter* Sender, void* Source, bool& Accept, uint16_t Shift, uint8_t State) {
        Handle_OnDragOver(Sender, Source, Accept, Shift, State);
    };
    Painter->OnStartDrag = [this](TVAQUnitPainter* Sender, EC_ns::TVAQEditCtrlDragObject*& DragObject) {
        Handle_OnStartDrag(Sender, DragObject);
    };
    Painter->OnEndDrag = [this](TVAQUnitPainter* Sender, QWidget* Target, int32_t X, int32_t Y) {
        Handle_OnEndDrag(Sender, Target, X, Y);
    };
    Painter->OnDragDrop = [this](TVAQUnitPainter* Sender, void* Source, int32_t X, int32_t Y) {
        Handle_OnDragDrop(Sender, Source, X, Y);
    };
    Painter->OnKeyDown = [this](TVAQUnitPainter* Sender, uint16_t Key, uint16_t Shift) {
        return HandleKeyDown(Sender, Key, Shift);
    };
    Painter->OnEnter = [this](TVAQUnitPainter* Sender) { HandleEnter(Sender); };
}

TEditControllerPXIOUnit* TUPVisualizer::GetUnitController() {
    if (FUnitController == nullptr) {
        FUnitController = dynamic_cast<TEditControllerPXIOUnit*>(GetController());
        if (FUnitController != nullptr) {
            FUnitController->OnHighlightChanged = [this] { Handle_CompatibleIdentsChanged(); };
            FUnitController->OnItemTypesChanged = [this] { Handle_SelectableTypesChanged(); };
        }
    }
    return FUnitController;
}

void TUPVisualizer::DetachController() {
    if (FUnitController != nullptr) {
        FUnitController->OnHighlightChanged = nullptr;
        FUnitController->OnItemTypesChanged = nullptr;
    }
    TVisualizerBase::DetachController();
    if (FPainter) {
        FPainter->SetPartView(nullptr, nullptr, true, {0, 0}, 1.0, 0);
        BindPainter(false);
    }
    FreeLinks();
    FDrag.reset();
    FPainter = nullptr;
    FUnitController = nullptr;
}

void TUPVisualizer::FreeLinks() {
    FLinks.clear();
}

void TUPVisualizer::DoBeginUpdateView() {
    if (!FPainter)
        return;
    StoreViewSetup();
    TVAQUnitPainter* Painter = FPainter.data();
    Painter->SetPartView(nullptr, nullptr, Painter->GetFitToView(), Painter->GetViewPos(), Painter->GetZoom(), 0);
    FreeLinks();
}

void TUPVisualizer::DoEndUpdateView() {
    if (!FPainter || GetUnitController() == nullptr)
        return;
    TEditControllerPXIOUnit* Controller = FUnitController;
    const UnicodeString TraceName =
        Platform::Format(u"%s(%s)", u"TUPVisualizer::DoEndUpdateView", Controller->GetName());
    Vaqinfo_ns::TVAQFI Trace(TraceName.c_str());
    TVAQUnitPainter* Painter = FPainter.data();
    TUPVViewSetupData Setup;
    Setup.Zoom = static_cast<float>(Painter->GetZoom());
    const Platform::TPoint Pos = Painter->GetViewPos();
    Setup.ViewPosX = Pos.x;
    Setup.ViewPosY = Pos.y;
    const bool Stored = GetViewSetup(Controller->GetContext(), Setup);
    const bool Fit = Stored ? false : Painter->GetFitToView();
    // The rows the new nodes link to are those of the painter's next build.
    FreeLinks();
    Painter->SetPartView(Controller->GetIOUnit(), nullptr, Fit, {Setup.ViewPosX, Setup.ViewPosY}, Setup.Zoom,
                         Controller->GetPartViewKind());
    Painter->DoRepaint();
}

void TUPVisualizer::StoreViewSetup() {
    if (!FPainter || GetController() == nullptr)
        return;
    // The unit the painter shows: the controller may already have moved on to its next unit.
    auto* Shown = dynamic_cast<Bo_ns::IBlockObject*>(FPainter->GetDrawUnit());
    std::vector<uint32_t> Path = UPVPathOf(Shown != nullptr ? Shown : GetController()->GetContext());
    if (Path.empty())
        return;
    TUPVViewSetupData& Setup = FData[std::move(Path)];
    Setup.Zoom = static_cast<float>(FPainter->GetZoom());
    const Platform::TPoint Pos = FPainter->GetViewPos();
    Setup.ViewPosY = Pos.y;
    Setup.ViewPosX = Pos.x;
}

bool TUPVisualizer::GetViewSetup(Bo_ns::IBlockObject* Object, TUPVViewSetupData& Setup) const {
    const std::vector<uint32_t> Path = UPVPathOf(Object);
    const auto Found = Path.empty() ? FData.end() : FData.find(Path);
    if (Found == FData.end())
        return false;
    Setup = Found->second;
    return true;
}

bool TUPVisualizer::HasViewSetup() {
    if (GetController() == nullptr)
        return false;
    const std::vector<uint32_t> Path = UPVPathOf(GetController()->GetContext());
    return !Path.empty() && FData.count(Path) != 0;
}

void TUPVisualizer::Handle_CompatibleIdentsChanged() {
    if (FPainter && GetUnitController() != nullptr)
        FPainter->SetCompatibleIdents(FUnitController->GetHighlightUnits());
}

void TUPVisualizer::Handle_SelectableTypesChanged() {
    if (FPainter && GetUnitController() != nullptr)
        FPainter->SetSelectableTypes(FUnitController->GetItemTypes());
}

bool TUPVisualizer::Handle_OnLinkedNodeInit(TVaqUPDataNode& Node) {
    if (GetUnitController() == nullptr || Node.LinkData != nullptr)
        return false;
    const TBUnitItemIdent Ident = UPVIdentOf(Node);
    int32_t Row = -1;
    Bo_ns::IVAQEditObject* Object = FUnitController->FindListObject(Ident, Row);
    if (Object == nullptr)
        return false;
    auto Link = std::make_unique<TUPVNodeLink>();
    Link->NodeIndex = Node.Index;
    Link->ListIndex = Row;
    Link->ListObject = Object;
    Node.LinkData = Link.get();
    FLinks.push_back(std::move(Link));
    if (FUnitController->IsSelected(Row))
        Node.Flags |= udnSelected;
    return true;
}

bool TUPVisualizer::Handle_OnLinkedNodeFree(TVaqUPDataNode& Node) {
    if (GetUnitController() == nullptr)
        return false;
    if (Node.LinkData != nullptr) {
        auto* Link = static_cast<TUPVNodeLink*>(Node.LinkData);
        Node.LinkData = nullptr;
        std::erase_if(FLinks, [Link](const std::unique_ptr<TUPVNodeLink>& Held) { return Held.get() == Link; });
        return true;
    }
    TBUnitItemIdent Ident = UPVIdentOf(Node);
    VAQLog(0x402,
           u"TUPVisualizer::Handle_OnLinkedNodeFree - Got data node without data, linked to UPPaintCmd(%s/0x%08x) "
           u"Ident(%s)",
           PaintCmdKindText(Node.CmdType), static_cast<uint32_t>(Node.Index), Ident.GetText());
    return false;
}

void TUPVisualizer::Handle_OnLinkedNodeSelect(void* Sender) {
    if (FPainter && Sender == FPainter.data()) {
        Vaqinfo_ns::TVAQFI Trace(u"TUPVisualizer::Handle_OnLinkedNodeSelect");
        std::vector<TVaqUPDataNode*> Nodes;
        FPainter->GetSelectedNodes(Nodes);
        if (GetUnitController() != nullptr) {
            if (!Nodes.empty()) {
                std::vector<int32_t> New;
                for (TVaqUPDataNode* Node : Nodes)
                    if (Node->LinkData != nullptr)
                        New.push_back(static_cast<TUPVNodeLink*>(Node->LinkData)->ListIndex);
                std::vector<int32_t> Old;
                FUnitController->GetSelectionIndices(Old);
                FUnitController->SetSelectionIndices(New, Old, true);
            } else {
                FUnitController->ClearSelection(true);
            }
        }
    }
    HandleEnter(Sender);
}

void TUPVisualizer::Handle_OnStartDrag(void* Sender, EC_ns::TVAQEditCtrlDragObject*& DragObject) {
    if (!FPainter || GetUnitController() == nullptr)
        return;
    Vaqinfo_ns::TVAQFI Trace(u"TUPVisualizer::Handle_OnStartDrag");
    Handle_OnLinkedNodeSelect(Sender);
    // The controller's drag: its selected rows as the sources, the painter's item as the source address.
    FDrag = std::make_unique<EC_ns::TVAQUnitDragCtrlObj>(GetViewControl(), FUnitController);
    for (Bo_ns::TListObject& Entry : FUnitController->GetSelectedList())
        if (Bo_ns::IVAQEditObject* Object = Entry.GetEditObject())
            FDrag->AddDragSrcObj(Object);
    FDrag->SetSrcAddr(FPainter->GetSrcDraggedUnitID(true));
    FDrag->SrcKind = static_cast<int32_t>(FPainter->GetSelectedType());
    FDrag->SetFlags(EC_ns::edfDragStarted, true);
    DragObject = FDrag.get();
}

EC_ns::TVAQEditCtrlDragObject* TUPVisualizer::DragObjectOf(void* Source) {
    if (Source == nullptr)
        return nullptr;
    const auto* Data = static_cast<const Basecontrol::TVAQDragData*>(Source);
    if (Data->Kind == kUPVDragKindUnit)
        return EC_ns::TVAQUnitDragCtrlObj::FromDragObject(static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data->Object),
                                                          "TUPVisualizer");
    if (Data->Kind == kUPVDragKindController)
        return static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data->Object);
    VAQLog(0x403, u"TUPVisualizer - refused drag data of kind %d", Data->Kind);
    return nullptr;
}

void TUPVisualizer::Handle_OnDragOver(TVAQUnitPainter* Sender, void* Source, bool& Accept, uint16_t Shift,
                                      uint8_t State) {
    EC_ns::TVAQEditCtrlDragObject* Drag = DragObjectOf(Source);
    if (Drag == nullptr || Sender == nullptr || !FPainter || GetUnitController() == nullptr)
        return;
    const bool Changed = FPainter->DragDestCmdChanged();
    if (State == static_cast<uint8_t>(Basecontrol::TDragState::dsDragEnter) || Changed) {
        Drag->ShiftState = Shift;
        Drag->DragState = State;
        if (Changed) {
            Drag->ClearDragHitObjs();
            if (TVaqUPDataNode* Node = FPainter->GetDragOverHitNode()) {
                int32_t Row = -1;
                if (Bo_ns::IVAQEditObject* Object = FUnitController->FindListObject(UPVIdentOf(*Node), Row))
                    Drag->GetDragHitObjs().push_back(Bo_ns::TListObject(Object));
            }
            if (auto* Unit = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(Drag))
                Unit->ModeMask = FPainter->GetViewTypeID();
            Drag->TargetControl = GetViewControl();
        }
        FUnitController->InitDragObject(Drag);
    }
    Accept = Drag->Accepted;
}

void TUPVisualizer::Handle_OnEndDrag(void*, void* Target, int32_t, int32_t) {
    if (GetUnitController() == nullptr || !FDrag)
        return;
    // The drag this painter started is over: the object lets go of what it carried.
    if (Target == nullptr)
        FDrag->TargetControl = nullptr;
    FDrag->Finished();
    FDrag.reset();
}

void TUPVisualizer::Handle_OnDragDrop(void*, void* Source, int32_t, int32_t) {
    EC_ns::TVAQEditCtrlDragObject* Drag = DragObjectOf(Source);
    if (Drag == nullptr || GetUnitController() == nullptr)
        return;
    TEditControllerPXIOUnit* Controller = FUnitController;
    Controller->LockGUI();
    struct TUnlock {
        TEditControllerPXIOUnit* Controller;
        ~TUnlock() { Controller->UnlockGUI(); }
    } Unlock{Controller};
    Controller->DoDrop(Drag);
}

void RegisterUnitPainterVisualizer(bool Register) {
    if (!Register) {
        EC_ns::UnregisterVisualizerCreator(typeid(TUPViewControl));
        return;
    }
    EC_ns::RegisterVisualizerCreator(
        typeid(TUPViewControl),
        [](EC_ns::TVAQEditControllerBase* Controller, EC_ns::TVAQViewControl* Control) -> EC_ns::TVisualizerBase* {
            auto* View = dynamic_cast<TUPViewControl*>(Control);
            return View != nullptr ? new TUPVisualizer(Controller, View->Painter(), View) : nullptr;
        });
}

} // namespace Pxd_ns
