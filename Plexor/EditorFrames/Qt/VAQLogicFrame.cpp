// The logic source picker's frame: its tree from the builder's model, the targeting, the edges, the assignment and
// the messages.
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"

#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Format.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "Plexor/EditorFrames/Qt/SourcePickerParts.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Editorframes_ns {

using Vaqtree_ns::TVTNode;

namespace {

// The messages the frame hears from the application while it exists.
constexpr UINT LogicFrmMessages[] = {Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, Vaqapp::VAQ_WM_EC_NAVIGATE,
                                     Vaqapp::VAQ_WM_EC_ACTION_STATE, Vaqapp::VAQ_WM_TREE_PROGRESS};
// Project notices: a logic id goes (lParam the id); a notice that leaves the tree stale until the next start.
constexpr WPARAM LogicIDGoes = 1;
constexpr WPARAM StaleWithoutStart = 3;
// The destination's flags: other devices when the device exchanges logic; an edge; all devices.
constexpr uint32_t LogicDestOtherDevices = 2;
constexpr uint32_t LogicDestEdge = 4;
constexpr uint32_t LogicDestAllDevices = 8;
constexpr const char16_t* LogicEdgeTexts[] = {u"ON", u"OFF", u"Pulse on activate", u"Pulse on deactivate"};

UnicodeString LogicRequirementText(Pxd_ns::TLogicID* Destination, uint32_t Flags) {
    return Pxd_ns::GetSourceRequirement(Destination, (Flags & LogicFrmAllDevices) != 0).ToText();
}

// The path of child indices to the first visible leaf whose value is the value (edge aside).
bool FindLogicPath(const std::vector<TLSNode>& Nodes, uint32_t Value, std::vector<uint32_t>& Path) {
    for (uint32_t Index = 0; Index < Nodes.size(); ++Index) {
        const TLSNode& Node = Nodes[Index];
        if (!Node.Visible)
            continue;
        Path.push_back(Index);
        if (Node.IsLeaf() ? (Node.LogicValue & ~LSEdgeMask) == (Value & ~LSEdgeMask)
                          : FindLogicPath(Node.Children, Value, Path))
            return true;
        Path.pop_back();
    }
    return false;
}

} // namespace

Pxd_ns::TLogicID& SharedEmptyLogicID() {
    static Pxd_ns::TLogicID Empty(0u, 0u);
    return Empty;
}

TVAQLogicFrame::TVAQLogicFrame(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("TVAQLogicFrame"));
    resize(240, 524);
    setMinimumSize(240, 200);
    FTarget.Destination = &SharedEmptyLogicID();
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    // A drag that ends on a controller's target leaves the drag object with the receiver's state.
    FTree = AddPickerTree(
        *this, *Layout, QStringLiteral("VST_LogicFrm"), [this] { AssignClick(); },
        [this] {
            if (FDragObject)
                FDragObject->Finished();
        });
    FNodes = std::make_unique<TVSTNodeDataHlpr<TNodeRef>>(FTree->Nodes());
    Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
    Store.OnInitNode = [this](TVTNode* Parent, TVTNode* Node, uint16_t& States) { InitNode(Parent, Node, States); };
    Store.OnInitChildren = [this](TVTNode* Node, uint32_t& Count) { InitChildren(Node, Count); };
    Store.OnGetText = [this](TVTNode* Node, int32_t, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        if (const TLSNode* Data = NodeOf(Node))
            Text = Data->Text;
    };
    FTree->OnFocusChanged = [this](TVTNode*) { NodeChanged(); };
    FTree->OnSelectionChange = [this] { NodeChanged(); };

    FPanelFlankType = new QWidget(this);
    FPanelFlankType->setObjectName(QStringLiteral("PanelFlankType"));
    FPanelFlankType->setFixedHeight(61);
    auto* Group = new QGroupBox(QStringLiteral("is"), FPanelFlankType);
    Group->setObjectName(QStringLiteral("GroupBoxFlank"));
    Group->setGeometry(4, 0, 232, 58);
    static constexpr const char* EdgeNames[] = {"FT_On", "FT_Off", "FT_Activate", "FT_Deactivate"};
    for (int Tag = 0; Tag < 4; ++Tag) {
        FEdges[static_cast<size_t>(Tag)] = new QRadioButton(QString::fromStdU16String(LogicEdgeTexts[Tag]), Group);
        FEdges[static_cast<size_t>(Tag)]->setObjectName(QString::fromLatin1(EdgeNames[Tag]));
        FEdges[static_cast<size_t>(Tag)]->setGeometry(8 + (Tag % 2) * 60 + (Tag / 2) * 0, 16 + (Tag / 2) * 20,
                                                      Tag < 2 ? 56 : 140, 17);
    }
    FEdges[2]->move(8, 36);
    FEdges[3]->move(120, 36);
    FEdges[2]->resize(110, 17);
    FEdges[3]->resize(110, 17);
    FEdges[0]->setChecked(true);
    FPanelFlankType->hide();
    Layout->addWidget(FPanelFlankType);

    FShowAll = AddShowAllPanel(*this, *Layout, QStringLiteral("ShowAllDevsPanel"), 22, 2, [this](bool Checked) {
        if (FUpdating)
            return;
        const uint32_t Old = FTarget.Flags;
        FTarget.Flags = Checked ? FTarget.Flags | LogicFrmAllDevices : FTarget.Flags & ~LogicFrmAllDevices;
        if (FTarget.Flags != Old)
            FTarget.Stale = true;
        Rebuild();
    });
    FButtons = AddPickerButtons(
        *this, *Layout, 40, [this] { AssignClick(); }, [this] { CloseClick(); });
    FMenu = AddFollowMenu(*this, *FTree);

    FService = std::make_unique<Vaqasync_ns::TVAQAsynchServiceBase>();
    FService->Reserve(1, 1);
    FBuilder = std::make_unique<TVAQLogicTreeBuilder>(*this);
    FBuilder->SetService(FService.get());

    FWindow = ::AllocateHWnd(
        [this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) { return WindowProc(Msg, WParam, LParam); });
    DispatchPickerMessages(FWindow, LogicFrmMessages, true, FRegistered);
}

TVAQLogicFrame::~TVAQLogicFrame() {
    FDestroying = true;
    DispatchPickerMessages(FWindow, LogicFrmMessages, false, FRegistered);
    // The run under way ends before anything it reports to goes.
    FBuilder->Cancel();
    FBuilder->Detach();
    FBuilder.reset();
    FService.reset();
    if (FWindow)
        ::DeallocateHWnd(FWindow);
    FWindow = 0;
    FNodes.reset();
    ReleasePickerTree(*this, *FTree);
    if (FLink.Field != nullptr && !FLinkWidget.isNull() && FLink.Field->GetLogicFrame() == this)
        FLink.Field->SetLogicFrame(nullptr);
    if (EC_ns::GetLogicPickerFrame() == this)
        EC_ns::SetLogicPickerFrame(nullptr);
}

bool TVAQLogicFrame::eventFilter(QObject* Watched, QEvent* Event) {
    // A left press on a leaf readies a drag, which starts once the mouse moves five pixels.
    if (Watched == FTree->viewport() && Event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        const TLSNode* Data = NodeOf(FTree->NodeAt(static_cast<QMouseEvent*>(Event)->position().toPoint()));
        if (Data != nullptr && Data->IsLeaf()) {
            uint32_t Value = Data->LogicValue;
            Value = (Value & ~LSEdgeMask) | (!FPanelFlankType->isHidden() ? GetFlankType() << LSEdgeShift : 0u);
            PrepareDragObject(Value);
            FTarget.SelectValue = Data->LogicValue;
            FTarget.HasSelectValue = true;
            Basecontrol::TVAQDragManager::Instance().BeginDrag(
                FTree->viewport(), {Basecontrol::dkEditCtrlDragObject, FDragObject.get()}, false, 5);
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

Pxd_ns::IPXProject* TVAQLogicFrame::LogicProject() {
    if (ProjectSource)
        return ProjectSource();
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetCurrentProject() : nullptr;
}

void TVAQLogicFrame::SetCaption(const UnicodeString& Text) {
    if (QWidget* Host = window(); Host != nullptr && Host != this)
        Host->setWindowTitle(QString::fromStdU16String(Text));
}

// ---- targeting

void TVAQLogicFrame::SetLinkTarget(uint32_t DeviceID, void* Target, bool Force, Pxd_ns::ILogicID* Destination) {
    TLogicLinkObject Link;
    // Only a pointer compare: the target may be a drag object.
    const QWidgetList Widgets = QApplication::allWidgets();
    if (Target != nullptr && Widgets.contains(static_cast<QWidget*>(Target))) {
        auto* Widget = static_cast<QWidget*>(Target);
        Link.Field = dynamic_cast<Vaqobjecteditor_ns::TVAQLogicLink*>(Widget);
        Link.Control = Link.Field == nullptr ? Widget : nullptr;
    } else {
        Link.Drag = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Target);
    }
    SetLinkTarget(DeviceID, Link, Force, dynamic_cast<Pxd_ns::TLogicID*>(Destination));
}

void TVAQLogicFrame::SetLinkTarget(uint32_t DeviceID, const TLogicLinkObject& Link, bool Force,
                                   Pxd_ns::TLogicID* Destination) {
    if (Destination == nullptr)
        Destination = &SharedEmptyLogicID();
    const bool DeviceChanged = DeviceID != FTarget.DeviceNumber;
    FTarget.DeviceNumber = DeviceID;
    if (FTarget.Flags == 0) {
        FTarget.Flags = LogicFrmTargeted;
        FTarget.Stale = true;
    }
    FTarget.Flags &= ~LogicFrmEdges;
    const uint32_t OldFlags = FTarget.Flags;
    Pxd_ns::IPXProject* Project = LogicProject();
    Pxd_ns::IBaseDevice* Device = Project != nullptr && DeviceID != 0 ? Project->GetDeviceByID(DeviceID) : nullptr;
    const bool AllOption =
        Destination->HasFlag(LogicDestAllDevices) ||
        (Destination->HasFlag(LogicDestOtherDevices) && Device != nullptr && Device->AllowsLogicExchange(false));
    if (AllOption)
        FTarget.Flags |= Destination->HasFlag(LogicDestAllDevices) ? LogicFrmShowAllPanel | LogicFrmAllDevices
                                                                   : LogicFrmShowAllPanel;
    else
        FTarget.Flags &= ~(LogicFrmShowAllPanel | LogicFrmAllDevices);
    const bool OtherRequirement =
        LogicRequirementText(FTarget.Destination, OldFlags) != LogicRequirementText(Destination, FTarget.Flags);
    if (OtherRequirement || FTarget.Flags != OldFlags || Force ||
        (DeviceChanged && (FTarget.Flags & LogicFrmAllDevices) == 0))
        FTarget.Stale = true;
    FTarget.Destination = Destination;
    if (Destination->HasFlag(LogicDestEdge))
        FTarget.Flags |= LogicFrmEdges;
    if (QWidget* Host = window(); Host != nullptr && Host->isVisible()) {
        uint32_t Value = 0;
        bool Has = SelectedValue(Value);
        if (FMenu.FollowDestination->isChecked() && Destination->IsAssigned()) {
            Value = Destination->GetValue();
            Has = true;
        }
        Rebuild(Has ? &Value : nullptr);
    }
    SetLinkObject(Link);
}

void TVAQLogicFrame::SetLinkTargetFor(Bo_ns::IBlockObject* Object, const TLogicLinkObject& Link,
                                      Pxd_ns::TLogicID* Destination) {
    SetLinkTarget(PickerDeviceNumber(Object), Link, false, Destination);
}

void TVAQLogicFrame::ShowHostForm() {
    ShowPickerHost(*this, FTarget.Flags != 0);
}

void TVAQLogicFrame::LinkFieldAssigned(Vaqobjecteditor_ns::TVAQLogicLink* Field) {
    if (Field != nullptr && Field != FLink.Field)
        SetLinkObject(TLogicLinkObject{Field, nullptr, nullptr});
}

bool TVAQLogicFrame::ReleaseLinkTarget(const TLogicLinkRelease& Target) {
    const bool Empty = Target.Controller == nullptr && Target.LinkField == nullptr;
    const void* Field = FLink.Field != nullptr ? static_cast<const void*>(static_cast<QWidget*>(FLink.Field))
                                               : static_cast<const void*>(FLink.Control);
    const bool OurController = Target.Controller != nullptr && Target.Controller == FDropController;
    const bool OurField = Target.LinkField != nullptr && Target.LinkField == Field;
    if (!Empty && !OurController && !OurField)
        return false;
    SetLinkTarget(0, TLogicLinkObject{}, false, &SharedEmptyLogicID());
    return true;
}

void TVAQLogicFrame::SetLinkObject(const TLogicLinkObject& Link) {
    if (FLink.Field != nullptr && FLink.Field != Link.Field && !FLinkWidget.isNull() &&
        FLink.Field->GetLogicFrame() == this)
        FLink.Field->SetLogicFrame(nullptr);
    FDropController = nullptr;
    FDropProperty.clear();
    FLink = TLogicLinkObject{Link.Field, nullptr, Link.Control};
    FLinkWidget = Link.Field != nullptr ? static_cast<QWidget*>(Link.Field) : Link.Control;
    if (FDestroying)
        return;
    if (Link.Field != nullptr)
        Link.Field->SetLogicFrame(this);
    if (Link.Drag != nullptr) {
        FDropController = Link.Drag->SourceController;
        FDropProperty = Link.Drag->GetParameter<UnicodeString>(u"DropProperty");
    }
    NodeChanged();
}

bool TVAQLogicFrame::LinkAlive() const {
    return (FLink.Field != nullptr || FLink.Control != nullptr) && !FLinkWidget.isNull();
}

bool TVAQLogicFrame::HasReceiver() const {
    return LinkAlive() || FDropController != nullptr;
}

void TVAQLogicFrame::Rebuild(const uint32_t* SelectValue) {
    if (SelectValue != nullptr) {
        FTarget.SelectValue = *SelectValue;
        FTarget.HasSelectValue = true;
    }
    FBuilder->Cancel();
    FBuilder->Start(false);
}

void TVAQLogicFrame::ClearTarget() {
    FBuilder->Cancel();
    FTarget.Stale = true;
    FTarget.DeviceNumber = 0;
    SetLinkObject(TLogicLinkObject{});
    Rebuild();
    FTarget.Flags = 0;
    FTarget.Destination = &SharedEmptyLogicID();
    FDragObject.reset();
    FLeafID.reset();
    // Nothing of the project is shown any more.
    FTree->BeginUpdate();
    FTree->Nodes().SetChildCount(FTree->Nodes().Root(), 0);
    FShown.clear();
    FTree->EndUpdate();
}

void TVAQLogicFrame::DropContents() {
    ClearTarget();
}

void TVAQLogicFrame::ActionBegins() {
    StopRun();
}

void TVAQLogicFrame::StopRun() {
    // A run that was due or under way starts again after the delay, from what the project then holds.
    Vaqasync_ns::IVAQAsyncExec* Executor = FBuilder->GetExecutor();
    const bool Pending = FBuilder->GetDueTime() != 0 || (Executor != nullptr && !Executor->IsCancelled());
    FBuilder->Cancel();
    if (Pending)
        FBuilder->Start(false);
}

uint8_t TVAQLogicFrame::GetFlankType() const {
    for (uint8_t Tag = 0; Tag < FEdges.size(); ++Tag)
        if (FEdges[Tag]->isChecked())
            return Tag;
    return 0;
}

void TVAQLogicFrame::SetFlankType(uint8_t Flank) {
    if (Flank < FEdges.size())
        FEdges[Flank]->setChecked(true);
}

// ---- the builder's display

void TVAQLogicFrame::BeginTreeRebuild() {
    // A drag from the frame does not outlive the nodes it came from.
    if (FDragObject)
        FDragObject->ClearDragSrcObjs();
    FTree->BeginUpdate();
    SetCaption(u"Updating ...");
}

void TVAQLogicFrame::EndTreeRebuild(std::vector<TLSNode>* Roots) {
    // The walk has ended: the progress it posted and the main thread has not handled yet is past. The queue runs the
    // run's result before posted messages, so left there it would replace the caption FinishDisplay sets.
    if (FWindow != 0)
        Platform::RemovePostedMessages(FWindow, Vaqapp::VAQ_WM_TREE_PROGRESS);
    if (Roots != nullptr) {
        Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
        Store.SetChildCount(Store.Root(), 0);
        FShown = std::move(*Roots);
        Store.SetChildCount(Store.Root(), static_cast<uint32_t>(FShown.size()));
    }
    FTree->EndUpdate();
    // The view shows a node it has no record of: the nodes under shown groups are made with the model's
    // visibility before the rows follow it.
    if (Roots != nullptr) {
        Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
        std::vector<TVTNode*> Pending{Store.Root()};
        while (!Pending.empty()) {
            TVTNode* Parent = Pending.back();
            Pending.pop_back();
            const uint32_t Count = Store.ChildCount(Parent);
            for (uint32_t Index = 0; Index < Count; ++Index) {
                TVTNode* Node = Store.Child(Parent, Index);
                if (Store.IsVisible(Node) && Store.HasChildren(Node))
                    Pending.push_back(Node);
            }
        }
    }
    FTree->SyncRows();
}

void TVAQLogicFrame::FinishDisplay() {
    if (FTarget.HasSelectValue)
        SelectValue(FTarget.SelectValue);
    SetFlankType((FTarget.Flags & LogicFrmEdges) != 0 && FTarget.HasSelectValue
                     ? static_cast<uint8_t>((FTarget.SelectValue & LSEdgeMask) >> LSEdgeShift)
                     : 0);
    Pxd_ns::IPXProject* Project = LogicProject();
    Pxd_ns::IBaseDevice* Device =
        Project != nullptr && FTarget.DeviceNumber != 0 ? Project->GetDeviceByID(FTarget.DeviceNumber) : nullptr;
    SetCaption(FTarget.DeviceNumber != 0 && (FTarget.Flags & LogicFrmAllDevices) == 0
                   ? UnicodeString(u"Logic - ") + ASDeviceName(Device)
                   : UnicodeString(u"Logic - All Devices"));
    FUpdating = true;
    FShowAll.Box->setChecked((FTarget.Flags & LogicFrmAllDevices) != 0);
    FShowAll.Panel->setVisible((FTarget.Flags & LogicFrmShowAllPanel) != 0);
    FPanelFlankType->setVisible((FTarget.Flags & LogicFrmEdges) != 0);
    FUpdating = false;
    NodeChanged();
}

void TVAQLogicFrame::PostProgress(uint32_t Percent) {
    if (FWindow != 0)
        ::PostMessage(FWindow, Vaqapp::VAQ_WM_TREE_PROGRESS, Percent, 0);
}

// ---- the tree

const TLSNode* TVAQLogicFrame::NodeOf(TVTNode* Node) const {
    const TNodeRef* Ref = FNodes ? FNodes->Get(Node) : nullptr;
    return Ref != nullptr ? Ref->Node : nullptr;
}

void TVAQLogicFrame::InitNode(TVTNode* Parent, TVTNode* Node, uint16_t& States) {
    TNodeRef& Ref = FNodes->Init(Node, true);
    const std::vector<TLSNode>* Siblings = &FShown;
    if (Parent != nullptr) {
        const TLSNode* Up = NodeOf(Parent);
        Siblings = Up != nullptr ? &Up->Children : nullptr;
    }
    const uint32_t Index = Node->Index();
    Ref.Node = Siblings != nullptr && Index < Siblings->size() ? &(*Siblings)[Index] : nullptr;
    const bool Visible = Ref.Node != nullptr && Ref.Node->Visible;
    States = Visible ? States | Vaqtree_ns::nsVisible : States & ~Vaqtree_ns::nsVisible;
    if (Ref.Node != nullptr && !Ref.Node->Children.empty())
        States |= Vaqtree_ns::nsHasChildren;
}

void TVAQLogicFrame::InitChildren(TVTNode* Node, uint32_t& Count) {
    const TLSNode* Data = NodeOf(Node);
    Count = Data != nullptr ? static_cast<uint32_t>(Data->Children.size()) : 0u;
}

TVTNode* TVAQLogicFrame::SelectedNode() const {
    return FirstSelectedNode(*FTree);
}

bool TVAQLogicFrame::SelectedValue(uint32_t& Value) const {
    const TLSNode* Data = NodeOf(SelectedNode());
    if (Data == nullptr || !Data->IsLeaf())
        return false;
    Value = Data->LogicValue & ~LSEdgeMask;
    if (!FPanelFlankType->isHidden())
        Value |= static_cast<uint32_t>(GetFlankType()) << LSEdgeShift;
    return true;
}

void TVAQLogicFrame::SelectValue(uint32_t Value) {
    std::vector<uint32_t> Path;
    if (!FindLogicPath(FShown, Value, Path))
        return;
    Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
    TVTNode* Node = Store.Root();
    for (uint32_t Index : Path) {
        if (Node != Store.Root())
            Store.SetExpanded(Node, true);
        Node = Store.Child(Node, Index);
        if (Node == nullptr)
            return;
    }
    FTree->SyncRows();
    FTree->SelectNode(Node);
    FTree->ScrollIntoView(Node, false);
}

void TVAQLogicFrame::NodeChanged() {
    const TLSNode* Data = NodeOf(SelectedNode());
    FButtons.Assign->setEnabled(HasReceiver() && Data != nullptr && Data->IsLeaf());
}

// ---- assigning

void TVAQLogicFrame::PrepareDragObject(uint32_t Value) {
    if (!FDragObject)
        FDragObject = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, nullptr);
    FDragObject->ClearDragSrcObjs();
    FDragObject->SetFlags(EC_ns::edfOwnSources, false);
    Pxd_ns::IPXProject* Project = LogicProject();
    Pxd_ns::IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    FLeafID = Root != nullptr ? std::make_unique<Pxd_ns::TLogicID>(Root->AsBlockObject())
                              : std::make_unique<Pxd_ns::TLogicID>(0u, 0u);
    FLeafID->SetValue(Value);
    FDragObject->AddDragSrcObj(FLeafID.get());
}

void TVAQLogicFrame::AssignClick() {
    if (FDragObject)
        FDragObject->Reset();
    TVTNode* Node = SelectedNode();
    uint32_t Value = 0;
    if (!SelectedValue(Value) || !HasReceiver())
        return;
    PrepareDragObject(Value);
    const Basecontrol::TVAQDragData Drag{Basecontrol::dkEditCtrlDragObject, FDragObject.get()};
    bool Delivered = false;
    if (FDropController != nullptr) {
        FDragObject->SetParameter(u"DropProperty", FDropProperty);
        FDragObject->SetParameter(u"AssignDirect", 1);
        for (const Bo_ns::TListObject& Selected : FDropController->GetSelectedList())
            FDragObject->GetDragHitObjs().push_back(Selected);
        FDropController->InitDragObject(FDragObject.get());
        if (FDragObject->Accepted)
            Delivered = FDropController->DoDrop(FDragObject.get());
    } else if (FLink.Field != nullptr && LinkAlive()) {
        FLink.Field->SetLogicFrame(this);
        bool Accept = false;
        FLink.Field->DragOver(Drag, Accept);
        if (Accept) {
            FLink.Field->DragDrop(Drag);
            Delivered = true;
        }
    } else if (LinkAlive()) {
        if (const Basecontrol::TVAQDragHooks* Hooks = Basecontrol::TVAQDragManager::Instance().Hooks(FLink.Control)) {
            // A tree takes the drop at (-1, -1) after its drag-over; another control at 0, 0.
            const bool IsTree = dynamic_cast<Vaqtree_ns::TVTFilterableStringTree*>(FLink.Control) != nullptr;
            const int32_t At = IsTree ? -1 : 0;
            bool Accept = !Hooks->Over;
            if (Hooks->Over)
                Hooks->Over(Drag, At, At, Basecontrol::TDragState::dsDragMove, Accept);
            if (Accept && Hooks->Drop) {
                Basecontrol::TVAQDragManager::Instance().Hooks(FLink.Control)->Drop(Drag, At, At);
                Delivered = true;
            }
        }
    }
    // The drag ends without a target.
    if (FDragObject)
        FDragObject->Finished();
    if (Delivered && FAutoSelectNext && (Value & 0xFFFF) != 0 && Node != nullptr)
        SelectNextShownSibling(*FTree, Node);
}

void TVAQLogicFrame::CloseClick() {
    ShowPickerHost(*this, false);
}

// ---- messages

LRESULT TVAQLogicFrame::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case Vaqapp::VAQ_WM_EC_OBJECT_RELEASE:
        // Every notice stops the run under way: it read the project as it was.
        StopRun();
        if (WParam == LogicIDGoes) {
            auto* Going = reinterpret_cast<Pxd_ns::ILogicID*>(LParam);
            if (Going != nullptr && Going == static_cast<Pxd_ns::ILogicID*>(FTarget.Destination))
                FTarget.Destination = &SharedEmptyLogicID();
        } else if (WParam == StaleWithoutStart) {
            FTarget.Stale = true;
        } else if (WParam == 0 || WParam == 2 || WParam == 11) {
            FTarget.Stale = true;
            FBuilder->Start(false);
        }
        return 0;
    case Vaqapp::VAQ_WM_EC_NAVIGATE:
        // Only a shown window follows: a hidden one would read destinations of objects that an action in progress
        // (a device being deleted) is taking away.
        if (QWidget* Host = window(); Host == nullptr || !Host->isVisible())
            return 0;
        // The controller comes as its interface.
        Navigate(dynamic_cast<EC_ns::TVAQEditControllerBase*>(reinterpret_cast<EC_ns::IVAQEditController*>(WParam)),
                 reinterpret_cast<Bo_ns::IBlockObject*>(LParam));
        return 0;
    case Vaqapp::VAQ_WM_EC_ACTION_STATE:
        if (LParam == EC_ns::eatActionBegin)
            ActionBegins();
        return 0;
    case Vaqapp::VAQ_WM_TREE_PROGRESS:
        SetCaption(Platform::Format(u"Updating (%u%%)", static_cast<uint32_t>(std::min<WPARAM>(WParam, 100))));
        return 0;
    default:
        return 0;
    }
}

void TVAQLogicFrame::Navigate(EC_ns::TVAQEditControllerBase* Controller, Bo_ns::IBlockObject* Object) {
    Pxd_ns::IPXObject* PX = nullptr;
    for (Bo_ns::IBlockObject* Up = Object; Up != nullptr && PX == nullptr; Up = Up->GetParent())
        PX = dynamic_cast<Pxd_ns::IPXObject*>(Up);
    Pxd_ns::IBaseDevice* Device = PX != nullptr ? PX->GetDevice() : nullptr;
    Pxd_ns::TLogicID* Destination =
        Device != nullptr
            ? Pxd_ns::TLogicID::GetLogicIDProperty(dynamic_cast<Pxd_ns::IPXObject*>(Device), u"MasterALogicID")
            : nullptr;
    if (Controller != nullptr) {
        auto* Dest =
            static_cast<EC_ns::IVAQLogicTreeDest*>(Controller->GetInterface(EC_ns::IVAQLogicTreeDest::InterfaceID));
        if (Dest != nullptr)
            if (auto* Reported = dynamic_cast<Pxd_ns::TLogicID*>(Dest->GetLogicIDDest()))
                Destination = Reported;
    }
    TLogicLinkObject Link = FLink;
    if (Controller != nullptr && !LinkAlive()) {
        Link = TLogicLinkObject{};
        Link.Drag = Controller->GetDragObject(0);
        if (Link.Drag != nullptr) {
            Link.Drag->SourceController = Controller;
            Link.Drag->SetParameter(u"DropProperty", FDropProperty);
        }
    }
    SetLinkTarget(ASDeviceNumber(Device), Link, false, Destination);
    if (Controller != nullptr && FDropController == nullptr)
        FDropController = Controller;
}

} // namespace Editorframes_ns
