// The channel list of the fader assignment.
#include "VAQPXLogic/Mixer/CtrlChAssFCh.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/MixerLists.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IItemIDProvider;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

IFaderCh* ChannelOf(IVAQEditObject* Row) {
    return Row != nullptr ? dynamic_cast<IFaderCh*>(Row) : nullptr;
}

// Whether the fader holds a fader channel on any of its layers.
bool HoldsChannel(IFader* Fader) {
    for (uint32_t Layer = 0; Fader != nullptr && Layer < 4; ++Layer)
        if (Fader->GetLayerFaderChannel(Layer) != nullptr)
            return true;
    return false;
}

} // namespace

TEditControllerChAssFCh::TEditControllerChAssFCh(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ecaDragOut});
}

TEditControllerChAssFCh::~TEditControllerChAssFCh() = default;

bool TEditControllerChAssFCh::CheckContext(IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    IVirtualMixer* Mixer = MixerOfAssignContext(Context);
    IPXRedirector* List = Mixer != nullptr ? Mixer->GetFaderChannelRedirector() : nullptr;
    if (List == nullptr)
        return false;
    Context = List->AsBlockObject();
    return true;
}

bool TEditControllerChAssFCh::InitContext(TVAQEditControllerBase*) {
    return TakeMixerRedirector(GetContext(), FList, FMixer);
}

void TEditControllerChAssFCh::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent == nullptr && FList != nullptr)
        FList->ListObjects(&List);
}

UnicodeString TEditControllerChAssFCh::GetTypeCaption() {
    return FaderChannelCaption(FMixer);
}

UnicodeString TEditControllerChAssFCh::GetCellText(IVAQEditObject* Row, int32_t Column) {
    IFaderCh* Channel = ChannelOf(Row);
    IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    if (Object == nullptr)
        return UnicodeString();
    switch (Column) {
    case 0:
        return Platform::Format(u"%u", Object->AsBlockObject()->GetID());
    case 1:
        return FaderChName(Channel);
    case 2:
        return Channel->GetColumnText(2);
    default:
        return UnicodeString();
    }
}

bool TEditControllerChAssFCh::CanSelectObject(IVAQEditObject* Object) {
    IFaderCh* Channel = ChannelOf(Object);
    return Channel != nullptr && FaderOfChannel(Channel) == nullptr;
}

bool TEditControllerChAssFCh::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID != ecaDragOut)
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    // Asked again after the drag was prepared: its object is then the channel's item id.
    const TObjectsList& Dragged = DragObject != nullptr ? DragObject->GetDragSrcObjs() : GetSelectedList();
    IFaderCh* Channel = Dragged.empty() ? nullptr : FaderChOfItem(DeviceOfMixer(FMixer), ItemIDOfEntry(Dragged[0]));
    const bool Enabled = Channel != nullptr && FaderOfChannel(Channel) == nullptr;
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

void TEditControllerChAssFCh::OnCellDblClick(int32_t, int32_t Column) {
    if (Column >= 0 && OnAssign)
        OnAssign();
}

void TEditControllerChAssFCh::SelectNextFaderCh() {
    IVAQEditObject* First = GetFirstSelected();
    const int32_t Next = First != nullptr ? IndexOfObject(First) + 1 : GetObjectCount();
    for (int32_t Row : {Next, 0})
        if (Row >= 0 && Row < GetObjectCount() && SelectIndex(Row) && IsSelected(Row))
            return;
    ClearSelection();
}

void TEditControllerChAssFCh::PrepareDragObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    IFaderCh* Channel = ChannelOf(GetFirstSelected());
    IItemIDProvider* Item = Channel != nullptr ? Channel->GetFaderChItemIDProvider() : nullptr;
    DragObject->ClearDragSrcObjs();
    if (Item != nullptr)
        DragObject->GetDragSrcObjs().push_back(TListObject(Item));
}

bool TEditControllerChAssFCh::AcceptsDrop(TVAQEditCtrlDragObject* DragObject) {
    IItemIDProvider* Item = DraggedItemID(DragObject);
    if (Item == nullptr)
        return false;
    IBaseDevice* Device = DeviceOfMixer(FMixer);
    // The fader list drags a fader for the channel on its edit layer.
    if (IFaderCh* Channel = FaderChOfItem(Device, Item))
        return FaderOfChannel(Channel) != nullptr;
    return HoldsChannel(FaderOfItem(Device, Item));
}

void TEditControllerChAssFCh::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr)
        DragObject->Accepted = AcceptsDrop(DragObject);
}

bool TEditControllerChAssFCh::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (!AcceptsDrop(DragObject) || !OnUnassign)
        return false;
    OnUnassign();
    return true;
}

} // namespace Pxd_ns
