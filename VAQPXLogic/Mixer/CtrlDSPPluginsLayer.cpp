// The controller of a fader layer's DSP plug-ins.
#include "VAQPXLogic/Mixer/CtrlDSPPluginsLayer.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Dspfunctions_ns::TDSPFunction;
using Dspfunctions_ns::TDSPFunctionPtr;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Vaqdspinfo_ns::TDSPPluginID;

namespace {

// The first dragged object as an entry of the DSP function table, or null.
const TDSPFunction* DraggedFunction(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().empty())
        return nullptr;
    IVAQEditObject* First = DragObject->GetDragSrcObjs()[0].GetEditObject();
    return First != nullptr ? dynamic_cast<const TDSPFunction*>(First) : nullptr;
}

} // namespace

TEditControllerDSPPluginsLayer::TEditControllerDSPPluginsLayer(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TVAQEditControllerBlockValue(Container, Init) {
    SetActionSet(EnabledActions(), {ecaMoveByDrag, ecaDragOut, ecaAssignPlugin, ecaUnassignPlugin, ecaMovePlugin});
    SetActionSet(UndoActions(), {ecaAssignPlugin, ecaUnassignPlugin, ecaMovePlugin});
}

TEditControllerDSPPluginsLayer::~TEditControllerDSPPluginsLayer() = default;

// ---- context

bool TEditControllerDSPPluginsLayer::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    IBlockObject* Parent = Context != nullptr ? Context->GetParent() : nullptr;
    auto* Layer = Parent != nullptr ? dynamic_cast<ILayer*>(Parent) : nullptr;
    // Only the layer's own plug-in list: the layer's operations count positions in that list.
    if (Layer != nullptr && dynamic_cast<IBlockObject*>(Layer->GetDSPPluginIDs()) != Context)
        Layer = nullptr;
    uint32_t Mask = 0;
    if (Layer != nullptr) {
        IPXObject* Object = Layer->AsPXObject();
        IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
        IFittingProcessor* Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
        Mask = Fitter != nullptr ? uint32_t(Fitter->GetDSPPluginMask()) : 0;
    }
    const bool Changed = Layer != FLayer || Mask != FMask;
    FLayer = Layer;
    FMask = Mask;
    return Changed;
}

void TEditControllerDSPPluginsLayer::BindUndoManager() {
    FProjectUndo = ProjectUndoManagerAbove(GetContext());
}

Bo_ns::IUndoManager* TEditControllerDSPPluginsLayer::GetUndoManager() {
    return FProjectUndo != nullptr ? FProjectUndo : TVAQEditControllerBlockValue::GetUndoManager();
}

void TEditControllerDSPPluginsLayer::DoAfterUndoStep(int32_t, TVAQEditCtrlDragObject* Parameters) {
    SendToECApp(VAQ_WM_EC_ACTION_DONE, WPARAM(static_cast<IVAQEditController*>(this)), LPARAM(Parameters));
}

// ---- texts

TDSPFunctionPtr TEditControllerDSPPluginsLayer::EntryOf(IVAQEditObject* Row) {
    auto* Plugin = Row != nullptr ? dynamic_cast<TDSPPluginID*>(Row) : nullptr;
    return Plugin != nullptr ? TDSPFunctionsInfo::FindFunction(Plugin->GetValue(), int32_t(FMask)) : nullptr;
}

UnicodeString TEditControllerDSPPluginsLayer::GetCellText(IVAQEditObject* Row, int32_t Column) {
    switch (Column) {
    case 0:
        return Platform::Format(u"%d", IndexOfObject(Row) + 1);
    case 1: {
        const TDSPFunctionPtr Entry = EntryOf(Row);
        if (!Entry)
            return u"(unknown)";
        return (Entry->GroupID & 0x04) != 0 ? Entry->GetLabelText() + u"(*)" : Entry->GetLabelText();
    }
    case 2: {
        const TDSPFunctionPtr Entry = EntryOf(Row);
        return Platform::Format(u"%d", Entry ? Entry->Resource.GetTicks() : 0);
    }
    default:
        return UnicodeString();
    }
}

int32_t TEditControllerDSPPluginsLayer::GetIndexHook(IVAQEditObject* Row, int32_t Column) {
    if (Column != 0)
        return -1;
    const TDSPFunctionPtr Entry = EntryOf(Row);
    return Entry ? Entry->Icon : -1;
}

UnicodeString TEditControllerDSPPluginsLayer::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaAssignPlugin:
        return u"Add Ch Processing";
    case ecaUnassignPlugin:
        return u"Remove Ch Processing";
    case ecaMovePlugin:
        return u"Change Ch Processing Order";
    default:
        return TVAQEditControllerBlockValue::GetActionTypeName(ActionID);
    }
}

// ---- actions

bool TEditControllerDSPPluginsLayer::IsAssignable(int32_t FunctionID) {
    // A plug-in id is one byte: a function id beyond it names no plug-in of a layer.
    if (!FAssignable || FunctionID < 0 || FunctionID > 0xFF)
        return false;
    const TDSPFunctionPtr Entry = TDSPFunctionsInfo::FindFunction(FunctionID, int32_t(FMask));
    if (!Entry)
        return false;
    bool Assignable = true;
    FAssignable(*Entry, Assignable);
    return Assignable;
}

bool TEditControllerDSPPluginsLayer::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaMoveByDrag:
    case ecaUnassignPlugin:
        Enabled = true;
        break;
    case ecaDragOut:
        Enabled = DragObject != nullptr && !DragObject->GetDragSrcObjs().empty();
        break;
    case ecaAssignPlugin:
        Enabled = IsAssignable(int32_t(FPending));
        break;
    default:
        return TVAQEditControllerBlockValue::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

void TEditControllerDSPPluginsLayer::RegisterActions() {
    AddAction(ecaAssignPlugin, u"ECA_LAYER_PLUGIN_ASSIGN", u"ECA_LAYER_PLUGIN_ASSIGN",
              [this](Platform::TCustomAction* Sender) { OnAssignExecute(Sender); });
    AddAction(ecaUnassignPlugin, u"ECA_LAYER_PLUGIN_UNASSIGN", u"ECA_LAYER_PLUGIN_UNASSIGN",
              [this](Platform::TCustomAction* Sender) { OnUnassignExecute(Sender); });
}

void TEditControllerDSPPluginsLayer::OnAssignExecute(Platform::TCustomAction*) {
    if (FLayer == nullptr || !IsActionEnabled(ecaAssignPlugin))
        return;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaAssignPlugin);
    Parameters->SetParameter(u"Index", GetSelectedIndex());
    Parameters->SetParameter(u"PluginID", int32_t(FPending));
    ExecuteAction(ecaAssignPlugin, Parameters);
    Parameters->Reset();
}

void TEditControllerDSPPluginsLayer::OnUnassignExecute(Platform::TCustomAction*) {
    const int32_t Index = GetSelectedIndex();
    if (FLayer == nullptr || Index < 0)
        return;
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaUnassignPlugin);
    Parameters->SetParameter(u"Index", Index);
    ExecuteAction(ecaUnassignPlugin, Parameters);
    Parameters->Reset();
}

void TEditControllerDSPPluginsLayer::OnCellDblClick(int32_t, int32_t) {
    OnUnassignExecute(nullptr);
}

uint32_t TEditControllerDSPPluginsLayer::PositionOf(int32_t Index, bool Insert) {
    if (Index >= 0)
        return uint32_t(Index);
    const uint32_t Size = FLayer->GetDSPPluginIDs() != nullptr ? FLayer->GetDSPPluginIDs()->Size() : 0;
    return Insert || Size == 0 ? Size : Size - 1;
}

bool TEditControllerDSPPluginsLayer::ChangeLayer(TVAQEditCtrlDragObject& Parameters, bool Lock,
                                                 const std::function<bool()>& Change) {
    // The layer moves the values of its plug-in list: no row, selection or parameter may point at them meanwhile, and
    // the list is shown again afterwards, also when the change throws.
    ClearSelection();
    ClearObjectLists();
    Parameters.ClearDragSrcObjs();
    Parameters.ClearDragHitObjs();
    if (Lock)
        LockGUI();
    bool Result = false;
    try {
        Result = Change();
    } catch (...) {
        if (Lock)
            UnlockGUI();
        ValuesMoved();
        UpdateObjectsList();
        throw;
    }
    if (Lock)
        UnlockGUI();
    ValuesMoved();
    UpdateObjectsList();
    return Result;
}

bool TEditControllerDSPPluginsLayer::Assign(TVAQEditCtrlDragObject* Parameters) {
    if (FLayer == nullptr || Parameters == nullptr)
        return false;
    const int32_t Index = Parameters->GetParameter<int32_t>(u"Index");
    const int32_t PluginID = Parameters->GetParameter<int32_t>(u"PluginID");
    if (PluginID < 0 || PluginID > 0xFF)
        return false;
    return ChangeLayer(*Parameters, false, [&] {
        return FLayer->InsertDSPPlugin(PositionOf(Index, true), TDSPPluginID(uint8_t(PluginID)));
    });
}

bool TEditControllerDSPPluginsLayer::Unassign(TVAQEditCtrlDragObject* Parameters) {
    if (FLayer == nullptr || Parameters == nullptr)
        return false;
    const int32_t Index = Parameters->GetParameter<int32_t>(u"Index");
    return ChangeLayer(*Parameters, true, [&] { return Index >= 0 && FLayer->RemoveDSPPlugin(uint32_t(Index)); });
}

bool TEditControllerDSPPluginsLayer::Move(TVAQEditCtrlDragObject* Parameters) {
    if (FLayer == nullptr || Parameters == nullptr)
        return false;
    const int32_t From = Parameters->GetParameter<int32_t>(u"IndexFrom");
    const int32_t To = Parameters->GetParameter<int32_t>(u"IndexTo");
    return ChangeLayer(*Parameters, false,
                       [&] { return From >= 0 && FLayer->SortDSPPlugins(uint32_t(From), PositionOf(To, false)); });
}

bool TEditControllerDSPPluginsLayer::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                                bool& UpdateView) {
    switch (ActionID) {
    case ecaAssignPlugin:
        Handled = true;
        return Assign(Parameters);
    case ecaUnassignPlugin:
        Handled = true;
        return Unassign(Parameters);
    case ecaMovePlugin:
        Handled = true;
        return Move(Parameters);
    default:
        return TVAQEditControllerBlockValue::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

// ---- drag and drop

void TEditControllerDSPPluginsLayer::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    if (DragObject->SourceController == this) {
        DragObject->Accepted = true;
        return;
    }
    const TDSPFunction* Function = DraggedFunction(DragObject);
    DragObject->Accepted = Function != nullptr && IsAssignable(Function->FunctionID);
}

bool TEditControllerDSPPluginsLayer::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    bool Done = false;
    LockGUI();
    try {
        const int32_t Selected = GetSelectedIndex();
        if (DragObject->SourceController == this) {
            // An own row moves only when one is selected.
            if (FLayer != nullptr && Selected >= 0) {
                const int32_t To = DragObject->DropRow;
                DragObject->ActionID = ecaMovePlugin;
                DragObject->SetParameter(u"IndexFrom", Selected);
                DragObject->SetParameter(u"IndexTo", To);
                Done = ExecuteAction(ecaMovePlugin, DragObject);
            }
        } else if (const TDSPFunction* Function = DraggedFunction(DragObject)) {
            // Only the first dragged function, and only when the host lets assign it as the menu's Assign does.
            const int32_t FunctionID = Function->FunctionID;
            const int32_t Row = DragObject->DropRow;
            if (FLayer != nullptr && IsAssignable(FunctionID)) {
                TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaAssignPlugin);
                Parameters->SetParameter(u"Index", Row);
                Parameters->SetParameter(u"PluginID", FunctionID);
                Done = ExecuteAction(ecaAssignPlugin, Parameters);
                Parameters->Reset();
            }
        }
        // The rows kept for the unlock pointed into the list before it changed.
        if (Done)
            GetSelectedList().Clear();
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Done;
}

} // namespace Pxd_ns
