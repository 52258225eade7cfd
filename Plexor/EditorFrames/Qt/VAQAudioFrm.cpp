// The audio source picker's frame: its tree of sources, the targeting, the filter, the assignment and the messages.
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Qt/SourcePickerParts.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace Editorframes_ns {

using Vaqtree_ns::TVTNode;

namespace {

// The messages the frame hears from the application while it exists.
constexpr UINT AudioFrmMessages[] = {Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, Vaqapp::VAQ_WM_EC_NAVIGATE};
// Project-change codes that make the tree stale, and the one of an audio id that goes.
constexpr WPARAM AudioIDGoes = 5;
// The destination's flags: it may take sources of other devices; it defaults to all devices.
constexpr uint32_t DestOtherDevices = 4;
constexpr uint32_t DestAllDevices = 16;
// The value bit that selecting ignores.
constexpr uint32_t IgnoredValueBit = 0x10000;
// The root's category nodes follow the none entry.
constexpr uint32_t RootCategoryBase = 1;
// The channel texts: a stereo input names its side.
UnicodeString LeafText(Pxd_ns::TAudioID& ID, bool Long) {
    return ID.GetText(true, Long, false, false);
}

} // namespace

TVAQAudioFrm::TVAQAudioFrm(QWidget* Owner) : QWidget(Owner), FDestination(&SharedEmptyAudioID()) {
    setObjectName(QStringLiteral("TVAQAudioFrm"));
    resize(242, 423);
    setMinimumSize(242, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A leaf dragged out of the tree carries the frame's drag object.
    FTree = AddPickerTree(
        *this, *layout, QStringLiteral("VST_AudioFrm"), [this] { AssignClick(); },
        [this] {
            if (FDragObject) {
                FDragObject->ClearDragSrcObjs();
                FDragObject->ClearDragHitObjs();
            }
        });
    FNodes = std::make_unique<TVSTNodeDataHlpr<TASNodeData>>(FTree->Nodes());
    Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
    Store.OnInitNode = [this](TVTNode* Parent, TVTNode* Node, uint16_t& States) { InitNode(Parent, Node, States); };
    Store.OnInitChildren = [this](TVTNode* Node, uint32_t& Count) { InitChildren(Node, Count); };
    Store.OnGetText = [this](TVTNode* Node, int32_t, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        if (TASNodeData* Data = NodeData(Node))
            Text = Data->Text;
    };
    FTree->OnFocusChanged = [this](TVTNode* Node) { NodeChanged(Node); };
    FTree->OnSelectionChange = [this] { NodeChanged(SelectedNode()); };

    FShowAll = AddShowAllPanel(*this, *layout, QStringLiteral("ShowAllPanel"), 19, 1, [this](bool Checked) {
        if (FUpdating)
            return;
        FFlags = Checked ? FFlags | AudioFrmAllDevices : FFlags & ~AudioFrmAllDevices;
        UpdateTreeContent();
    });
    FButtons = AddPickerButtons(
        *this, *layout, 41, [this] { AssignClick(); }, [this] { CloseClick(); });
    FMenu = AddFollowMenu(*this, *FTree);

    FWindow = ::AllocateHWnd(
        [this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) { return WindowProc(Msg, WParam, LParam); });
    DispatchPickerMessages(FWindow, AudioFrmMessages, true, FRegistered);
}

TVAQAudioFrm::~TVAQAudioFrm() {
    FDestroying = true;
    // No message may reach the frame once it goes.
    DispatchPickerMessages(FWindow, AudioFrmMessages, false, FRegistered);
    if (FWindow)
        ::DeallocateHWnd(FWindow);
    FWindow = 0;
    if (EC_ns::GetAudioPickerFrame() == this)
        EC_ns::SetAudioPickerFrame(nullptr);
    // The records go while the tree is still there.
    FNodes.reset();
    ReleasePickerTree(*this, *FTree);
}

bool TVAQAudioFrm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FTree->viewport() && Event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        TVTNode* Node = FTree->NodeAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
        TASNodeData* Data = NodeData(Node);
        if (Data != nullptr && IsASSource(Data->Kind) && Data->AudioID) {
            PrepareDragObject(*Data);
            Basecontrol::TVAQDragManager::Instance().BeginDrag(
                FTree->viewport(), {Basecontrol::dkEditCtrlDragObject, FDragObject.get()}, false);
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// ---- project and devices

Pxd_ns::IPXProject* TVAQAudioFrm::Project() const {
    if (ProjectSource)
        return ProjectSource();
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetCurrentProject() : nullptr;
}

Pxd_ns::IBaseDevice* TVAQAudioFrm::CurrentDevice() {
    // Asked of the project each time: a device may have gone since the last rebuild.
    Pxd_ns::IPXProject* Current = FFlags != 0 && FDeviceNumber != 0 ? Project() : nullptr;
    return Current != nullptr ? Current->GetDeviceByID(FDeviceNumber) : nullptr;
}

// ---- targeting

void TVAQAudioFrm::SetLinkTarget(uint32_t DeviceID, EC_ns::IVAQAudioLinkField* Field, bool Force,
                                 Pxd_ns::IAudioID* Destination) {
    SetLinkTarget(DeviceID, TAudioLinkObject{Field, nullptr, nullptr}, Force, Destination);
}

void TVAQAudioFrm::SetLinkTarget(uint32_t DeviceID, const TAudioLinkObject& Link, bool Force,
                                 Pxd_ns::IAudioID* Destination) {
    const bool OtherDevice = DeviceID != FDeviceNumber;
    const uint32_t OldFlags = FFlags;
    TVTNode* Selected = SelectedNode();
    TASNodeData* SelectedData = NodeData(Selected);
    FUpdating = true;
    FTree->BeginUpdate();
    FDestination = Destination != nullptr ? Destination : &SharedEmptyAudioID();

    uint32_t Value = SharedEmptyAudioID().GetValue();
    if (SelectedData != nullptr) {
        // The selected leaf's device is read from its own id: the node's device may have gone meanwhile.
        const uint32_t Selection = SelectedData->Value();
        const uint32_t SelectionDevice = Selection >> Pxd_ns::AudioIDBits::DeviceShift;
        Value = SelectionDevice == DeviceID ? Selection : FDestination->GetAudioIDValue();
    }
    if (FFlags == 0)
        FFlags = AudioFrmTargeted;
    // A destination of another device keeps the device shown.
    const uint32_t OwnDevice = FDestination->GetAudioIDValue() >> Pxd_ns::AudioIDBits::DeviceShift;
    if (DeviceID != 0 && OwnDevice != 0 && OwnDevice != DeviceID)
        DeviceID = 0;
    if (DeviceID != 0)
        FDeviceNumber = DeviceID;

    Pxd_ns::IBaseDevice* Device = CurrentDevice();
    const bool AllOption =
        FDestination->HasFlags(DestAllDevices) || (Device != nullptr && Device->AllowsLogicExchange(false));
    if (AllOption && FDestination->HasFlags(DestOtherDevices)) {
        FFlags |= AudioFrmShowAllPanel;
        if (FDestination->HasFlags(DestAllDevices))
            FFlags |= AudioFrmAllDevices;
    } else {
        FFlags &= ~(AudioFrmShowAllPanel | AudioFrmAllDevices);
    }
    if (OtherDevice || FStale || FFlags != OldFlags || Force || !(Link == FLink))
        UpdateTreeContent();
    if (Selected == nullptr && FMenu.FollowDestination->isChecked() && FHasLastValue && !FDestination->IsSet())
        SelectSource(FLastValue);
    SetLinkObject(Link);
    if (FMenu.FollowDestination->isChecked() && FDestination->IsSet())
        Value = FDestination->GetAudioIDValue();
    SelectSource(Value);
    FStale = false;
    FUpdating = false;
    FTree->EndUpdate();
}

void TVAQAudioFrm::SetLinkTargetFor(Bo_ns::IBlockObject* Object, const TAudioLinkObject& Link,
                                    Pxd_ns::IAudioID* Destination) {
    SetLinkTarget(PickerDeviceNumber(Object), Link, false, Destination);
}

void TVAQAudioFrm::ShowHostForm() {
    ShowPickerHost(*this, FFlags != 0);
}

bool TVAQAudioFrm::ReleaseLinkTarget(const TAudioLinkRelease& Target) {
    const bool Empty = Target.Controller == nullptr && Target.LinkField == nullptr;
    const void* Field =
        FLink.Control != nullptr ? static_cast<const void*>(FLink.Control) : static_cast<const void*>(FLink.Field);
    auto* FieldWidget = dynamic_cast<QWidget*>(FLink.Field);
    const bool OurController = Target.Controller != nullptr && Target.Controller == FDropController;
    const bool OurField = Target.LinkField != nullptr &&
                          (Target.LinkField == Field || Target.LinkField == static_cast<const void*>(FieldWidget));
    if (!Empty && !OurController && !OurField)
        return false;
    SetLinkTarget(0, TAudioLinkObject{}, false, &SharedEmptyAudioID());
    return true;
}

void TVAQAudioFrm::SetLinkField(EC_ns::IVAQAudioLinkField* Field) {
    SetLinkObject(TAudioLinkObject{Field, nullptr, nullptr});
}

void TVAQAudioFrm::SetLinkObject(const TAudioLinkObject& Link) {
    FDropController = nullptr;
    FDropProperty.clear();
    FLink = TAudioLinkObject{Link.Field, nullptr, Link.Control};
    QWidget* Widget = Link.Control != nullptr ? Link.Control : dynamic_cast<QWidget*>(Link.Field);
    FLinkWidget = Widget;
    FLinkIsWidget = Widget != nullptr;
    if (FDestroying)
        return;
    if (auto* Field = dynamic_cast<Vaqobjecteditor_ns::TVAQAudioLink*>(Link.Field))
        Field->SetPicker(this);
    if (Link.Drag != nullptr) {
        FDropController = Link.Drag->SourceController;
        FDropProperty = Link.Drag->GetParameter<UnicodeString>(u"DropProperty");
    }
    NodeChanged(SelectedNode());
}

bool TVAQAudioFrm::DropGoneLink() {
    if (!FLinkIsWidget || !FLinkWidget.isNull())
        return false;
    FLink = TAudioLinkObject{};
    FLinkIsWidget = false;
    NodeChanged(SelectedNode());
    return true;
}

void TVAQAudioFrm::SetHideUnlabeled(bool Hide) {
    FHideUnlabeled = Hide;
    FTree->BeginUpdate();
    ApplyFilter();
    FTree->EndUpdate();
}

void TVAQAudioFrm::Refresh() {
    DropGoneLink();
    if (FDropController == nullptr) {
        SetLinkTarget(FDeviceNumber, FLink, true, FDestination);
        return;
    }
    // The drop controller's fresh drag object stands for it while the picker is pointed again.
    EC_ns::TVAQEditControllerBase* Controller = FDropController;
    EC_ns::TVAQEditCtrlDragObject* Drag = Controller->GetDragObject(0);
    if (Drag == nullptr) {
        SetLinkTarget(FDeviceNumber, FLink, true, FDestination);
        return;
    }
    Drag->SetParameter(u"DropProperty", FDropProperty);
    Drag->SourceController = Controller;
    SetLinkTarget(FDeviceNumber, TAudioLinkObject{nullptr, Drag, nullptr}, true, FDestination);
    Drag->Reset();
}

void TVAQAudioFrm::ClearTarget() {
    FDevices.Drop();
    FProviders.Clear();
    FDeviceNumber = 0;
    SetLinkObject(TAudioLinkObject{});
    // Without a device the root is empty; nothing is fetched again.
    FTree->BeginUpdate();
    FTree->Nodes().SetChildCount(FTree->Nodes().Root(), 0);
    FTree->EndUpdate();
}

void TVAQAudioFrm::DropContents() {
    FDestination = &SharedEmptyAudioID();
    FHasLastValue = false;
    ClearTarget();
}

void TVAQAudioFrm::UpdateTreeContent() {
    Pxd_ns::IBaseDevice* Device = CurrentDevice();
    if (QWidget* Host = window(); Host != nullptr && Host != this)
        Host->setWindowTitle(QString::fromStdU16String(FDeviceNumber == 0 || (FFlags & AudioFrmAllDevices) != 0
                                                           ? UnicodeString(u"Audio - All Devices")
                                                           : UnicodeString(u"Audio - ") + ASDeviceName(Device)));
    const bool WasUpdating = FUpdating;
    FUpdating = true;
    FShowAll.Box->setChecked((FFlags & AudioFrmAllDevices) != 0);
    FShowAll.Panel->setVisible((FFlags & AudioFrmShowAllPanel) != 0);
    FUpdating = WasUpdating;
    FTree->BeginUpdate();
    FillRoot();
    ApplyFilter();
    FTree->EndUpdate();
}

// ---- the tree

TVTNode* TVAQAudioFrm::SelectedNode() const {
    return FirstSelectedNode(*FTree);
}

void TVAQAudioFrm::FillRoot() {
    Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
    Store.SetChildCount(Store.Root(), 0);
    FProviders.Clear();
    uint32_t Count = 0;
    // The devices are fetched anew with every rebuild (the kept ones may have gone), used until the next one.
    FDevices.Drop();
    if ((FFlags & AudioFrmAllDevices) != 0) {
        FDevices.Fetch(Project());
        Count = 1 + static_cast<uint32_t>(FDevices.Devices().size());
    } else if (Pxd_ns::IBaseDevice* Device = CurrentDevice()) {
        const size_t Mixers = ASMixers(*Device).size();
        Count = 1 + static_cast<uint32_t>(ASRootCategoryCount) + (Mixers >= 2 ? static_cast<uint32_t>(Mixers) : 0u);
    }
    Store.SetChildCount(Store.Root(), Count);
}

void TVAQAudioFrm::InitCategory(TASNodeData& Data, const TASCategory& Category) {
    Data.Kind = Category.Kind;
    Data.Text = Category.Text;
    Data.Labelled = true;
}

void TVAQAudioFrm::InitNode(TVTNode* Parent, TVTNode* Node, uint16_t& States) {
    TASNodeData& Data = FNodes->Init(Node, true);
    TASNodeData* Up = NodeData(Parent);
    if (Up != nullptr) {
        Data.Device = Up->Device;
        Data.Mixer = Up->Mixer;
    }
    const uint32_t Index = Node->Index();
    if (Parent == nullptr) {
        if (Index == 0) {
            Data.Kind = ASKindNone;
            Data.AudioID = SilentCopy(SharedEmptyAudioID());
            Data.Text = Vaqobjecteditor_ns::LinkNotAssignedText;
            Data.Labelled = true;
        } else if ((FFlags & AudioFrmAllDevices) != 0) {
            const auto& Devices = FDevices.Devices();
            Data.Kind = ASKindDevice;
            Data.Device = Index - 1 < Devices.size() ? Devices[Index - 1] : nullptr;
            Data.Text = ASDeviceName(Data.Device);
            Data.Labelled = true;
        } else {
            Data.Device = CurrentDevice();
            if (Index - RootCategoryBase < ASRootCategoryCount) {
                InitCategory(Data, ASRootCategories()[Index - RootCategoryBase]);
            } else if (Data.Device != nullptr) {
                const auto Mixers = ASMixers(*Data.Device);
                const size_t At = Index - RootCategoryBase - ASRootCategoryCount;
                Data.Kind = ASKindMixer;
                Data.Mixer = At < Mixers.size() ? Mixers[At] : nullptr;
                Data.Text = Data.Mixer != nullptr ? Data.Mixer->GetMixerName() : UnicodeString();
                Data.Labelled = true;
            }
        }
    } else if (Up != nullptr && Up->Kind == ASKindDevice) {
        if (Index < ASRootCategoryCount) {
            InitCategory(Data, ASRootCategories()[Index]);
        } else if (Data.Device != nullptr) {
            const auto Mixers = ASMixers(*Data.Device);
            const size_t At = Index - ASRootCategoryCount;
            Data.Kind = ASKindMixer;
            Data.Mixer = At < Mixers.size() ? Mixers[At] : nullptr;
            Data.Text = Data.Mixer != nullptr ? Data.Mixer->GetMixerName() : UnicodeString();
            Data.Labelled = true;
        }
    } else if (Up != nullptr && Up->Kind == ASKindMixer) {
        if (Index < ASMixerCategoryCount)
            InitCategory(Data, ASMixerCategories()[Index]);
    } else if (Up != nullptr && Up->Kind == ASKindInputs) {
        Data.Kind = ASKindUnit;
        Data.Unit = Data.Device != nullptr ? Data.Device->GetIOUnitAt(Index) : nullptr;
        if (Data.Unit != nullptr) {
            auto* PX = dynamic_cast<Pxd_ns::IPXObject*>(Data.Unit);
            Data.Text = PX != nullptr && !PX->GetLabelText().empty() ? PX->GetLabelText() : Data.Unit->GetUnitName();
        }
        Data.Labelled = true;
    } else if (Up != nullptr && Index < Up->Sources.size() && Up->Sources[Index]) {
        // The leaf takes over the group's copy: a group's children are made once per collection.
        Data.AudioID = std::move(Up->Sources[Index]);
        Pxd_ns::TAudioID& Source = *Data.AudioID;
        if (Up->Kind == ASKindUnit) {
            // A stereo channel names its side and takes the long text.
            Data.Kind = ASKindInputLeaf;
            const bool Stereo = ASIsStereo(Source);
            if (Stereo)
                Data.AudioID->SetSubChannel(Data.AudioID->GetSubChannel() & 1u);
            Data.Text = LeafText(*Data.AudioID, Stereo);
        } else {
            const int32_t Type = Source.GetType();
            Data.Kind = Type >= 0 && Type < ASKindInputLeaf ? Type : 0;
            Data.Text = LeafText(*Data.AudioID, true);
        }
        Data.Labelled = !Data.Text.empty();
    }
    if (IsASGroup(Data.Kind))
        States |= Vaqtree_ns::nsHasChildren;
}

void TVAQAudioFrm::CollectCategory(TASNodeData& Data, uint8_t MixerFilter) {
    Data.Sources.clear();
    const TASCategory* Category = FindASCategory(Data.Kind);
    if (Category == nullptr || Data.Device == nullptr)
        return;
    if (Data.Kind == ASKindTalkOutputs && ASTalkbackDevice(Project()) != Data.Device)
        return;
    if (Category->OneMixer) {
        const auto Mixers = ASMixers(*Data.Device);
        if (Mixers.size() != 1)
            return;
        MixerFilter = Mixers.front()->GetMixerNumber();
    }
    for (uint8_t I = 0; I < Category->TypeCount; ++I)
        CollectSources(FProviders, *Data.Device, Category->Types[I], MixerFilter, Data.Sources);
}

void TVAQAudioFrm::InitChildren(TVTNode* Node, uint32_t& Count) {
    Count = 0;
    TASNodeData* Data = NodeData(Node);
    if (Data == nullptr || Data->Device == nullptr)
        return;
    const uint8_t MixerFilter = Data->Mixer != nullptr ? Data->Mixer->GetMixerNumber() : ASAnyMixer;
    const bool Console = Data->Device->GetDeviceKind() == ASConsoleKind;
    switch (Data->Kind) {
    case ASKindDevice: {
        const size_t Mixers = ASMixers(*Data->Device).size();
        Count = Console
                    ? static_cast<uint32_t>(ASRootCategoryCount) + (Mixers >= 2 ? static_cast<uint32_t>(Mixers) : 0u)
                    : 0u;
        return;
    }
    case ASKindMixer:
        Count = static_cast<uint32_t>(ASMixerCategoryCount);
        return;
    case ASKindInputs:
        Count = Console ? Data->Device->GetIOUnitCount() : 0u;
        return;
    case ASKindDelays:
        return;
    case ASKindUnit:
        Data->Sources.clear();
        if (Data->Unit != nullptr)
            CollectUnitInputs(*Data->Device, *Data->Unit, Data->Sources);
        Count = static_cast<uint32_t>(Data->Sources.size());
        return;
    default:
        CollectCategory(*Data, MixerFilter);
        Count = static_cast<uint32_t>(Data->Sources.size());
        return;
    }
}

bool TVAQAudioFrm::FilterNode(TVTNode* Node) {
    Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
    Store.InitNode(Node);
    TASNodeData* Data = NodeData(Node);
    bool Visible = false;
    if (Data == nullptr || Data->Kind == ASKindNone) {
        Visible = Data != nullptr;
    } else if (IsASSource(Data->Kind)) {
        Pxd_ns::TAudioIDContext Context;
        Context.Device = Data->Device;
        Context.Mixer = Data->Mixer;
        Visible = Data->AudioID && FDestination->IsAcceptedHereIn(Data->AudioID.get(), Context) &&
                  (!FHideUnlabeled || Data->Labelled);
    } else {
        const uint32_t Count = Store.ChildCount(Node);
        for (uint32_t Index = 0; Index < Count; ++Index)
            Visible = FilterNode(Store.Child(Node, Index)) || Visible;
    }
    Store.SetState(Node, Vaqtree_ns::nsVisible, Visible);
    return Visible;
}

void TVAQAudioFrm::ApplyFilter() {
    Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
    const uint32_t Count = Store.ChildCount(Store.Root());
    for (uint32_t Index = 0; Index < Count; ++Index)
        FilterNode(Store.Child(Store.Root(), Index));
}

bool TVAQAudioFrm::SelectSource(uint32_t Value) {
    Vaqtree_ns::TVTNodeStore& Store = FTree->Nodes();
    for (TVTNode* Node = Store.GetFirst(); Node != nullptr; Node = Store.GetNext(Node)) {
        TASNodeData* Data = NodeData(Node);
        if (Data == nullptr || !(Data->Kind == ASKindNone || IsASSource(Data->Kind)))
            continue;
        if ((Data->Value() & ~IgnoredValueBit) != (Value & ~IgnoredValueBit) || !Store.IsNodeShown(Node))
            continue;
        FTree->SyncRows();
        FTree->SelectNode(Node);
        FTree->ScrollIntoView(Node, false);
        FLastValue = Value;
        FHasLastValue = true;
        return true;
    }
    return false;
}

void TVAQAudioFrm::NodeChanged(TVTNode* Node) {
    TASNodeData* Data = NodeData(Node);
    if (Data != nullptr && Data->AudioID) {
        FLastValue = Data->Value();
        FHasLastValue = true;
    }
    const bool LinkAlive = !FLinkIsWidget || !FLinkWidget.isNull();
    const bool Receiver =
        (LinkAlive && (FLink.Field != nullptr || FLink.Control != nullptr)) || FDropController != nullptr;
    FButtons.Assign->setEnabled(Receiver && Data != nullptr && IsASSource(Data->Kind));
}

// ---- assigning

void TVAQAudioFrm::PrepareDragObject(TASNodeData& Data) {
    if (!FDragObject)
        FDragObject = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, nullptr);
    FDragObject->ClearDragSrcObjs();
    FDragObject->SetFlags(EC_ns::edfOwnSources, true);
    FDragObject->AddDragSrcObj(Data.AudioID.get());
}

void TVAQAudioFrm::AssignClick() {
    TVTNode* Node = SelectedNode();
    TASNodeData* Data = NodeData(Node);
    if (Data == nullptr || !IsASSource(Data->Kind) || !Data->AudioID)
        return;
    DropGoneLink();
    if (FLink.Field == nullptr && FLink.Control == nullptr && FDropController == nullptr)
        return;
    PrepareDragObject(*Data);
    const Basecontrol::TVAQDragData Drag{Basecontrol::dkEditCtrlDragObject, FDragObject.get()};
    auto* Field = dynamic_cast<Vaqobjecteditor_ns::TVAQAudioLink*>(FLink.Field);
    QWidget* Control = Field != nullptr ? Field : FLink.Control;
    if (FDropController != nullptr) {
        FDragObject->SetParameter(u"DropProperty", FDropProperty);
        FDragObject->SetParameter(u"AssignDirect", 1);
        FDropController->InitDragObject(FDragObject.get());
        if (FDragObject->Accepted)
            FDropController->DoDrop(FDragObject.get());
    } else if (Field != nullptr) {
        bool Accept = false;
        Field->DragOver(Drag, Accept);
        if (Accept)
            Field->DragDrop(Drag);
    } else if (const Basecontrol::TVAQDragHooks* Hooks = Basecontrol::TVAQDragManager::Instance().Hooks(Control)) {
        // A tree with drop handlers is asked first; another control takes the drop at 0, 0.
        bool Accept = !Hooks->Over;
        if (Hooks->Over)
            Hooks->Over(Drag, 0, 0, Basecontrol::TDragState::dsDragMove, Accept);
        if (Accept && Hooks->Drop)
            Basecontrol::TVAQDragManager::Instance().Hooks(Control)->Drop(Drag, 0, 0);
    }
    if (FDragObject)
        FDragObject->ClearDragSrcObjs();
    if (FAutoSelectNext && Node != nullptr && NodeData(Node) != nullptr)
        SelectNextShownSibling(*FTree, Node, [this](TVTNode* Next) {
            const TASNodeData* Data = NodeData(Next);
            return Data != nullptr && IsASSource(Data->Kind);
        });
}

void TVAQAudioFrm::CloseClick() {
    ShowPickerHost(*this, false);
}

// ---- messages

LRESULT TVAQAudioFrm::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case Vaqapp::VAQ_WM_EC_OBJECT_RELEASE:
        if (WParam == 0 || WParam == 6 || WParam == 7 || WParam == 11) {
            // Providers may be gone: none of them is read again before the next rebuild.
            FStale = true;
            FProviders.Clear();
        } else if (WParam == AudioIDGoes && reinterpret_cast<void*>(LParam) == static_cast<void*>(FDestination))
            FDestination = &SharedEmptyAudioID();
        return 0;
    case Vaqapp::VAQ_WM_EC_NAVIGATE:
        Navigate(reinterpret_cast<Bo_ns::IBlockObject*>(LParam));
        return 0;
    default:
        return 0;
    }
}

void TVAQAudioFrm::Navigate(Bo_ns::IBlockObject* Object) {
    auto* PX = dynamic_cast<Pxd_ns::IPXObject*>(Object);
    if (PX == nullptr && Object != nullptr)
        PX = dynamic_cast<Pxd_ns::IPXObject*>(Object->GetParent());
    Pxd_ns::IBaseDevice* Device = PX != nullptr ? PX->GetDevice() : nullptr;
    const uint32_t Number = ASDeviceNumber(Device);
    if (Device == nullptr || Number == FDeviceNumber)
        return;
    {
        // A blank id of the device: the destination only while the picker is pointed at the device.
        Pxd_ns::TAudioID Blank(0u, Pxd_ns::AudioIDBits::FlagSilent);
        SetLinkTarget(Number, TAudioLinkObject{}, false, &Blank);
        if (FDestination == &Blank)
            FDestination = &SharedEmptyAudioID();
    }
}

} // namespace Editorframes_ns
