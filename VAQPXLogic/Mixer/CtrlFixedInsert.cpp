// The controller of the fixed insert sources of a virtual mixer's layers.
#include "VAQPXLogic/Mixer/CtrlFixedInsert.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The layer's insert source, or null.
IAudioID* InsertSourceOf(ILayer& Layer) {
    IPXObject* Object = Layer.AsPXObject();
    Bo_ns::IVAQPropertyManager* Props = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Props == nullptr)
        return nullptr;
    auto* Value = Props->GetPropValue<Bo_ns::IVAQClass*>(u"InsertSource");
    return Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr;
}

} // namespace

TEditControllerFixedInsert::TEditControllerFixedInsert(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {SourceSelectAction});
    // A dropped source is written as a property change, which is one undo step.
    SetActionSet(UndoActions(), {ecaSetProperty});
    if (auto* Single = dynamic_cast<TVAQEditCtrlInitTypeSingleSource*>(Init)) {
        FPicker = Single->PickerFrame;
        FLinkField = Single->LinkField;
    }
}

bool TEditControllerFixedInsert::CheckContext(IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    auto* Mixer = dynamic_cast<IVirtualMixer*>(Context);
    IBlockObject* Block = Mixer != nullptr ? Mixer->AsMixerBlockObject() : nullptr;
    if (Block == nullptr)
        return false;
    Context = Block;
    return true;
}

bool TEditControllerFixedInsert::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Mixer = Context != nullptr ? dynamic_cast<IVirtualMixer*>(Context) : nullptr;
    auto* Object = Context != nullptr ? dynamic_cast<IPXObject*>(Context) : nullptr;
    IBaseDevice* Device = Mixer != nullptr && Object != nullptr ? Object->GetDevice() : nullptr;
    const bool Changed = Mixer != FMixer || Device != FDevice;
    FMixer = Mixer;
    FDevice = Device;
    return Changed;
}

void TEditControllerFixedInsert::FillObjectList(TObjectsList& List, const TListObject*, uint16_t Level) {
    if (FMixer == nullptr || Level != 0)
        return;
    FMixer->ListFaderLayers(List);
}

ILayer* TEditControllerFixedInsert::LayerOf(IVAQEditObject* Row) {
    return Row != nullptr ? dynamic_cast<ILayer*>(Row) : nullptr;
}

bool TEditControllerFixedInsert::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID != SourceSelectAction)
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    const bool Enabled = FMixer != nullptr && !GetSelectedList().empty();
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerFixedInsert::GetCellText(IVAQEditObject* Row, int32_t Column) {
    ILayer* Layer = LayerOf(Row);
    switch (Column) {
    case 0:
        return Row != nullptr ? Row->GetLabel() : UnicodeString();
    case 1: {
        IPXObject* Object = Layer != nullptr ? Layer->AsPXObject() : nullptr;
        IPXObject* Channel = Object != nullptr ? Object->GetReferencedObject(u"FaderChID") : nullptr;
        auto* Edit = Channel != nullptr ? dynamic_cast<IVAQEditObject*>(Channel->AsBlockObject()) : nullptr;
        return Edit != nullptr ? Edit->GetLabel() : UnicodeString(u"(none)");
    }
    case 2: {
        if (Layer == nullptr)
            return u"?";
        IAudioID* Source = InsertSourceOf(*Layer);
        return Source != nullptr ? Source->GetText(true, true, false, false) : UnicodeString();
    }
    default:
        return {};
    }
}

void TEditControllerFixedInsert::RegisterActions() {
    AddAction(SourceSelectAction, u"ECA_SOURCE_SEL", u"Source...",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); });
}

bool TEditControllerFixedInsert::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                            bool& UpdateView) {
    if (ActionID == SourceSelectAction) {
        Handled = true;
        return SelectSource();
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

void TEditControllerFixedInsert::OnCellDblClick(int32_t, int32_t) {
    SelectSource();
}

bool TEditControllerFixedInsert::SelectSource() {
    const TObjectsList& Selected = GetSelectedList();
    if (FPicker == nullptr || Selected.empty())
        return false;
    ILayer* Layer = LayerOf(Selected[0].GetEditObject());
    if (Layer == nullptr)
        return false;
    FPicker->SetLinkTarget(FDevice != nullptr ? FDevice->GetDeviceID() : 0, FLinkField, false, InsertSourceOf(*Layer));
    FPicker->ShowHostForm();
    return true;
}

IAudioID* TEditControllerFixedInsert::DroppedSource(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->SourceController == this || DragObject->GetDragSrcObjs().size() != 1)
        return nullptr;
    IVAQEditObject* Dragged = DragObject->GetDragSrcObjs()[0].GetEditObject();
    return Dragged != nullptr ? dynamic_cast<IAudioID*>(Dragged) : nullptr;
}

void TEditControllerFixedInsert::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr)
        DragObject->Accepted = DroppedSource(DragObject) != nullptr;
}

bool TEditControllerFixedInsert::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    IAudioID* Source = DroppedSource(DragObject);
    if (Source == nullptr)
        return false;
    const int32_t Row = DragObject->DropRow;
    if (Row < 0 || Row >= GetObjectCount() || LayerOf(GetObjectAt(Row)) == nullptr)
        return false;
    auto* Value = dynamic_cast<Bo_ns::IVAQClass*>(Source);
    if (Value == nullptr)
        return false;
    LockGUI();
    bool Changed = false;
    try {
        ClearSelection();
        SelectIndex(Row);
        // While the view is locked the selection it gets back at the unlock is the reselection list: the drop row.
        TObjectsList& Kept = GetSelectedList();
        Kept.Clear();
        Kept.push_back(GetRow(Row)->Entry);
        Changed = TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(this, Value, u"InsertSource");
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Changed;
}

} // namespace Pxd_ns
