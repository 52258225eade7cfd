// The fader list of the fader assignment: which fader layer may take or give up a fader channel, and the assign,
// switch and unassign of the edit layer with the layers' plug-ins.
#include "VAQPXLogic/Mixer/CtrlChAssFader.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/MixerLists.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IItemIDProvider;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using Vaqdspinfo_ns::TDSPPluginIDs;

namespace {

const TECActionSet& ChAssFaderActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaDragOut, TEditControllerChAssFader::ecaAssign, TEditControllerChAssFader::ecaSwitch,
                       TEditControllerChAssFader::ecaUnassign});
    return Set;
}

// The fader's layer with the ID, or null.
ILayer* LayerOf(IFader* Fader, uint32_t Layer) {
    IBOBaseVector* Layers = Fader != nullptr ? Fader->GetLayers() : nullptr;
    IBlockObject* Found = Layers != nullptr ? Layers->GetByID(Layer) : nullptr;
    return Found != nullptr ? dynamic_cast<ILayer*>(Found) : nullptr;
}

// Bit n set for each layer n (0 to 3) the fader has.
uint32_t UsedLayers(IFader* Fader) {
    uint32_t Used = 0;
    for (uint32_t Layer = 0; Layer < uint32_t(TEditControllerChAssFader::LayerCount); ++Layer)
        if (LayerOf(Fader, Layer) != nullptr)
            Used |= 1u << Layer;
    return Used;
}

// Both channels are of the same mixer and refer to the same input pool.
bool SameMixerAndPool(IFaderCh* One, IFaderCh* Other) {
    IPXObject* A = One->AsPXObject();
    IPXObject* B = Other->AsPXObject();
    if (A == nullptr || B == nullptr || One->GetFaderMixerNumber() != Other->GetFaderMixerNumber())
        return false;
    IItemIDProvider* Pool = A->GetItemIDRef(u"Pool");
    return Pool != nullptr && Pool == B->GetItemIDRef(u"Pool");
}

} // namespace

TEditControllerChAssFader::TEditControllerChAssFader(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= ChAssFaderActions();
    SetActionSet(UndoActions(), {ecaAssign, ecaSwitch, ecaUnassign});
}

TEditControllerChAssFader::~TEditControllerChAssFader() = default;

// ---- context

bool TEditControllerChAssFader::CheckContext(IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    IVirtualMixer* Mixer = MixerOfAssignContext(Context);
    IPXRedirector* List = Mixer != nullptr ? Mixer->GetFaderRedirector() : nullptr;
    if (List == nullptr)
        return false;
    Context = List->AsBlockObject();
    return true;
}

bool TEditControllerChAssFader::InitContext(TVAQEditControllerBase*) {
    TakeMixerRedirector(GetContext(), FList, FMixer);
    IPXObject* MixerObject = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    FMaximum = MixerObject != nullptr ? uint32_t(MixerObject->GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0)) : 0;
    return true;
}

void TEditControllerChAssFader::DoAfterContextChanged() {
    TEditControllerPXBOBase::DoAfterContextChanged();
    UpdateAssignState();
}

void TEditControllerChAssFader::DoOnSelectChange() {
    TEditControllerPXBOBase::DoOnSelectChange();
    UpdateAssignState();
}

void TEditControllerChAssFader::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent == nullptr && FList != nullptr)
        FList->ListObjects(&List);
}

IBaseDevice* TEditControllerChAssFader::GetDevice() {
    return DeviceOfMixer(FMixer);
}

bool TEditControllerChAssFader::SetEditLayer(int32_t Layer) {
    if (Layer < 0 || Layer >= LayerCount)
        return false;
    if (Layer == FEditLayer)
        return true;
    FEditLayer = Layer;
    if (GetEditMode() != cmOff) {
        UpdateObjectsList();
        UpdateAssignState();
    }
    return true;
}

void TEditControllerChAssFader::SetChosenFaderCh(IItemIDProvider* Channel) {
    if (Channel == FChosen)
        return;
    FChosen = Channel;
    if (GetEditMode() != cmOff) {
        UpdateAssignState();
        RefreshGUI();
    }
}

// ---- state

IFader* TEditControllerChAssFader::FaderOf(IVAQEditObject* Row) {
    return Row != nullptr ? dynamic_cast<IFader*>(Row) : nullptr;
}

IFaderCh* TEditControllerChAssFader::ChannelOnLayer(IFader* Fader) {
    return Fader != nullptr ? Fader->GetLayerFaderChannel(uint32_t(FEditLayer)) : nullptr;
}

uint32_t TEditControllerChAssFader::CountOccupiedLayers() {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return 0;
    int64_t Count = 0;
    for (uint32_t Index = 0; Index < Device->GetVirtualMixerCount(); ++Index)
        if (IVirtualMixer* Mixer = Device->GetVirtualMixerAt(Index))
            Count += std::max(Mixer->CountAssignedFaderLayers(), 0);
    return uint32_t(std::min<int64_t>(Count, UINT32_MAX));
}

uint32_t TEditControllerChAssFader::GetAssignState(IFader* Fader, IFaderCh* Channel) {
    if (Fader == nullptr)
        return 0;
    const uint32_t Layer = uint32_t(FEditLayer);
    const bool Has = ChannelOnLayer(Fader) != nullptr;
    const uint32_t Occupied = CountOccupiedLayers();
    const uint32_t Used = UsedLayers(Fader);
    uint32_t State = 0;
    if (Channel != nullptr && (Layer == 0 || (Used & 1u) != 0) &&
        int64_t(Occupied) - (Has ? 1 : 0) < int64_t(FMaximum)) {
        IPXObject* Object = Channel->AsPXObject();
        IAllocProvider* Alloc = Object != nullptr ? Object->GetAllocProvider() : nullptr;
        if (Alloc != nullptr && Alloc->CanAllocLogicProviderIDs(3, 1) && Alloc->CanAllocPotProviderIDs(1, 1))
            State |= asAssign;
    }
    if (Has && !(Layer == 0 && (Used & 0xEu) != 0)) {
        IPXObject* Object = Fader->AsPXObject();
        IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
        if (Device == nullptr || !Device->IsWizType1() || Occupied >= 2)
            State |= asUnassign;
    }
    return State;
}

uint32_t TEditControllerChAssFader::UpdateAssignState() {
    FSelectedFader = FaderOf(GetFirstSelected());
    FState = GetAssignState(FSelectedFader, FaderChOfItem(GetDevice(), FChosen));
    FOccupied = FSelectedFader != nullptr ? CountOccupiedLayers() : 0;
    const uint32_t Used = UsedLayers(FSelectedFader);
    auto Letter = [Used](uint32_t Layer) { return int32_t((Used & (1u << Layer)) != 0 ? u'A' + Layer : u'-'); };
    const UnicodeString Hint = Platform::Format(u"Faders (%d/%d), EditLayer(%C), UsedLaysers (%C%C%C%C)",
                                                int32_t(FOccupied), int32_t(FMaximum), int32_t(u"ABCDEFGH"[FEditLayer]),
                                                Letter(0), Letter(1), Letter(2), Letter(3));
    SetActionHint(ecaAssign, Hint);
    SetActionHint(ecaUnassign, Hint);
    return FState;
}

// ---- texts and actions

UnicodeString TEditControllerChAssFader::GetTypeCaption() {
    return FaderChannelCaption(FMixer);
}

UnicodeString TEditControllerChAssFader::GetCellText(IVAQEditObject* Row, int32_t Column) {
    IFader* Fader = FaderOf(Row);
    IPXObject* Object = Fader != nullptr ? Fader->AsPXObject() : nullptr;
    if (Object == nullptr)
        return UnicodeString();
    IFaderCh* Channel = ChannelOnLayer(Fader);
    switch (Column) {
    case 0:
        return Platform::Format(u"%d (#F%d)", IndexOfObject(Row) + 1, int64_t(Object->AsBlockObject()->GetID()) + 1);
    case 1:
        return FaderChName(Channel);
    case 2:
        return Channel != nullptr ? Channel->GetColumnText(2) : UnicodeString();
    default:
        return UnicodeString();
    }
}

UnicodeString TEditControllerChAssFader::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaAssign:
        return u"Assign Fader Channel";
    case ecaSwitch:
        return u"Switch Fader Channel Assignment";
    case ecaUnassign:
        return u"Unassign Fader Channel";
    default:
        return TEditControllerPXBOBase::GetActionTypeName(ActionID);
    }
}

bool TEditControllerChAssFader::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaDragOut: {
        const TObjectsList& Dragged = DragObject != nullptr ? DragObject->GetDragSrcObjs() : GetSelectedList();
        IFader* Fader = Dragged.empty() ? nullptr : FaderOfItem(GetDevice(), ItemIDOfEntry(Dragged[0]));
        Enabled = ChannelOnLayer(Fader) != nullptr;
        break;
    }
    case ecaAssign:
        Enabled = (UpdateAssignState() & asAssign) != 0;
        break;
    case ecaUnassign:
        Enabled = (UpdateAssignState() & asUnassign) != 0;
        break;
    case ecaSwitch:
        Enabled =
            FaderOf(GetFirstSelected()) != nullptr && DragObject != nullptr && DragObject->HasProperty(u"FaderID");
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

void TEditControllerChAssFader::RegisterActions() {
    AddAction(ecaAssign, u"ECA_ASSIGN", u"Assign",
              [this](Platform::TCustomAction* Sender) { OnAssignExecute(Sender); });
    AddAction(ecaUnassign, u"ECA_UNASSIGN", u"Unassign",
              [this](Platform::TCustomAction* Sender) { OnUnassignExecute(Sender); });
}

void TEditControllerChAssFader::OnAssignExecute(Platform::TCustomAction*) {
    if (FaderOf(GetFirstSelected()) == nullptr || !IsActionEnabled(ecaAssign))
        return;
    IFaderCh* Channel = FaderChOfItem(GetDevice(), FChosen);
    IItemIDProvider* Item = Channel != nullptr ? Channel->GetFaderChItemIDProvider() : nullptr;
    if (Item == nullptr)
        return;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaAssign);
    Parameters->SetParameter(u"FaderChannelID", Item->AsClass());
    ExecuteAction(ecaAssign, Parameters);
    Parameters->Reset();
}

void TEditControllerChAssFader::OnUnassignExecute(Platform::TCustomAction*) {
    // The companion list's drop runs this too: the layer rules hold there as for the button.
    if (FaderOf(GetFirstSelected()) == nullptr || !IsActionEnabled(ecaUnassign))
        return;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaUnassign);
    ExecuteAction(ecaUnassign, Parameters);
    Parameters->Reset();
}

void TEditControllerChAssFader::OnCellDblClick(int32_t, int32_t) {
    if (IsActionEnabled(ecaUnassign))
        OnUnassignExecute(nullptr);
}

bool TEditControllerChAssFader::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                           bool& UpdateView) {
    switch (ActionID) {
    case ecaAssign:
    case ecaSwitch:
    case ecaUnassign:
        Handled = true;
        UpdateView = true;
        return DoAssign(ActionID, Parameters);
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

void TEditControllerChAssFader::SelectRowKept(int32_t Row) {
    if (Row < 0 || Row >= GetObjectCount() || !SelectIndex(Row) || !IsSelected(Row))
        return;
    // While the view is locked the selection it gets back at the unlock is the reselection list: this row.
    if (IsGUILocked()) {
        TObjectsList& Kept = GetSelectedList();
        Kept.Clear();
        Kept.push_back(GetRow(Row)->Entry);
    }
}

bool TEditControllerChAssFader::DoAssign(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    IVAQEditObject* Selected = GetFirstSelected();
    IFader* Fader = FaderOf(Selected);
    IBaseDevice* Device = GetDevice();
    if (Fader == nullptr || Parameters == nullptr || Device == nullptr)
        return false;
    const uint32_t Layer = uint32_t(FEditLayer);
    IFaderCh* Current = ChannelOnLayer(Fader);
    // The other party is found among the live objects before anything changes; without it nothing is done (an
    // assign of no channel would empty the layer, a switch with no fader would lose a channel).
    IFaderCh* Channel = nullptr;
    IFader* Other = nullptr;
    if (ActionID == ecaAssign) {
        Channel = FaderChOfItem(Device, Parameters->GetParameter<Bo_ns::IVAQClass*>(u"FaderChannelID"));
        if (Channel == nullptr || Channel == Current)
            return false;
    } else if (ActionID == ecaSwitch) {
        Other = FaderOfItem(Device, Parameters->GetParameter<Bo_ns::IVAQClass*>(u"FaderID"));
        if (Other == nullptr || Other == Fader)
            return false;
    }
    const int32_t Row = IndexOfObject(Selected);
    ClearSelection();
    ClearObjectLists();

    // The layers of every fader that changes are saved into the action's one undo step.
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    auto Save = [Undo](IFader* Changed) {
        IBOBaseVector* Layers = Changed != nullptr ? Changed->GetLayers() : nullptr;
        if (Undo != nullptr && Layers != nullptr)
            Undo->SaveObject(dynamic_cast<IBlockObject*>(Layers), u"Set", u"", u"");
    };
    Save(Fader);
    ILayer* Own = LayerOf(Fader, Layer);
    TDSPPluginIDs Source(nullptr, 0, u"TmpPluginsSrc");
    TDSPPluginIDs Destination(nullptr, 0, u"TmpPluginsDst");
    if (ActionID == ecaAssign) {
        Save(FaderOfChannel(Channel));
        // The plug-ins stay on the layer when its channel is replaced by one of the same mixer and pool.
        if (Own != nullptr && Current != nullptr && SameMixerAndPool(Current, Channel))
            Source.CopyFrom(Own->GetDSPPluginIDs());
    } else if (ActionID == ecaSwitch) {
        Save(Other);
        IFaderCh* OtherChannel = ChannelOnLayer(Other);
        if (ILayer* OtherLayer = LayerOf(Other, Layer))
            Source.CopyFrom(OtherLayer->GetDSPPluginIDs());
        if (Own != nullptr)
            Destination.CopyFrom(Own->GetDSPPluginIDs());
        Other->SetLayerFaderChannel(Layer, Current, &Destination);
        Channel = OtherChannel;
    }
    const bool Result = Fader->SetLayerFaderChannel(Layer, Channel, &Source);

    UpdateObjectsList();
    LockGUI();
    try {
        SelectRowKept(Row);
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Result;
}

// ---- drag and drop

void TEditControllerChAssFader::PrepareDragObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().size() != 1)
        return;
    IFader* Fader = FaderOf(DragObject->GetDragSrcObjs()[0].GetEditObject());
    IItemIDProvider* Item = Fader != nullptr ? Fader->GetItemIDProvider() : nullptr;
    if (Item == nullptr || ChannelOnLayer(Fader) == nullptr)
        return;
    DragObject->ClearDragSrcObjs();
    DragObject->GetDragSrcObjs().push_back(TListObject(Item));
}

IFader* TEditControllerChAssFader::DropTarget(TVAQEditCtrlDragObject* DragObject) {
    const int32_t Row = DragObject->DropRow;
    return Row >= 0 && Row < GetObjectCount() ? FaderOf(GetObjectAt(Row)) : nullptr;
}

bool TEditControllerChAssFader::AcceptsDrop(TVAQEditCtrlDragObject* DragObject) {
    IFader* Target = DragObject != nullptr ? DropTarget(DragObject) : nullptr;
    IItemIDProvider* Item = DraggedItemID(DragObject);
    if (Target == nullptr || Item == nullptr)
        return false;
    IBaseDevice* Device = GetDevice();
    // A fader channel: the target fader can take it (an empty target included, which Assign fills).
    if (IFaderCh* Channel = FaderChOfItem(Device, Item))
        return (GetAssignState(Target, Channel) & asAssign) != 0;
    // A fader: each side can take the other's channel, or give its own up when the other has none.
    IFader* Dragged = FaderOfItem(Device, Item);
    if (Dragged == nullptr || Dragged == Target)
        return false;
    IFaderCh* DraggedChannel = ChannelOnLayer(Dragged);
    IFaderCh* TargetChannel = ChannelOnLayer(Target);
    if (DraggedChannel == nullptr && TargetChannel == nullptr)
        return false;
    auto Takes = [this](IFader* Fader, IFaderCh* Channel) {
        const uint32_t State = GetAssignState(Fader, Channel);
        return Channel != nullptr ? (State & asAssign) != 0 : (State & asUnassign) != 0;
    };
    return Takes(Target, DraggedChannel) && Takes(Dragged, TargetChannel);
}

void TEditControllerChAssFader::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr)
        DragObject->Accepted = AcceptsDrop(DragObject);
}

bool TEditControllerChAssFader::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (!AcceptsDrop(DragObject))
        return false;
    // Everything is read off the drag before the controller's own parameter object (which the drag may be) is reset.
    IBaseDevice* Device = GetDevice();
    IItemIDProvider* Item = DraggedItemID(DragObject);
    IFaderCh* Channel = FaderChOfItem(Device, Item);
    IFader* Dragged = Channel == nullptr ? FaderOfItem(Device, Item) : nullptr;
    IItemIDProvider* Carried = Channel != nullptr ? Channel->GetFaderChItemIDProvider() : Dragged->GetItemIDProvider();
    const int32_t Row = DragObject->DropRow;
    bool Done = false;
    LockGUI();
    try {
        SelectRowKept(Row);
        const int32_t Action = Dragged != nullptr ? ecaSwitch : ecaAssign;
        TVAQEditCtrlDragObject* Parameters = GetDragObject(Action);
        Parameters->SetParameter(Dragged != nullptr ? u"FaderID" : u"FaderChannelID", Carried->AsClass());
        Done = ExecuteAction(Action, Parameters);
        Parameters->Reset();
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Done;
}

} // namespace Pxd_ns
