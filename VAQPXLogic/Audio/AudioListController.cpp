// The family of list controllers over the vectors of a device's audio section.
#include "VAQPXLogic/Audio/AudioListController.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// The "Source" audio id of an element, or null when it has none.
IAudioID* SourceOf(IPXObject* Element) {
    Bo_ns::IVAQPropertyManager* Props = Element != nullptr ? Element->AsPropertyManager() : nullptr;
    Bo_ns::IVAQClass* Value = Props != nullptr ? Props->GetPropValue<Bo_ns::IVAQClass*>(u"Source") : nullptr;
    return Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr;
}

uint32_t DeviceIDOf(IBaseDevice* Device) {
    auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Device);
    return Block != nullptr ? Block->GetID() : 0;
}

} // namespace

TEditControllerAudioList::TEditControllerAudioList(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init,
                                                   const TAudioListValues& Values)
    : TEditControllerPXBOBase(Container, Init), FValues(Values) {
    EnabledActions() |= Values.Actions;
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
    if (auto* Single = dynamic_cast<TVAQEditCtrlInitTypeSingleSource*>(Init)) {
        FPicker = Single->PickerFrame;
        FLinkField = Single->LinkField;
    }
}

TEditControllerAudioList::~TEditControllerAudioList() = default;

bool TEditControllerAudioList::InitContext(TVAQEditControllerBase*) {
    TListContext Next = ReadListContext(GetContext(), FValues.LimitKey);
    auto* Audio = Next.Vector != nullptr ? dynamic_cast<IAudio*>(GetContext()->GetParent()) : nullptr;
    if (Audio == nullptr)
        Next = TListContext{Next.Vector, nullptr, 0};
    IBaseDevice* Device = Next.Owner != nullptr ? Next.Owner->GetDevice() : nullptr;
    const bool Changed = Next.Vector != FVector || Audio != FAudio || Device != FDevice || Next.Limit != FLimit;
    FVector = Next.Vector;
    FAudio = Audio;
    FDevice = Device;
    FLimit = Next.Limit;
    return Changed;
}

bool TEditControllerAudioList::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit);
        break;
    case ecaPaste:
        Enabled = BelowLimit(FVector, FLimit) && SyncAppLink() &&
                  !(FValues.RefuseOwnCut && ClipboardHoldsCutOf(GetContext()));
        break;
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        if (!InSet(FValues.Actions, ActionID))
            return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
        Enabled = true;
        break;
    default:
        if (FValues.SourceAction == 0 || ActionID != FValues.SourceAction)
            return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
        Enabled =
            FValues.SourceOneRow ? GetSelectedList().size() == 1 : FVector != nullptr && !GetSelectedList().empty();
        break;
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerAudioList::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerAudioList::GetTypeCaption() {
    if (FValues.Plural == nullptr)
        return TEditControllerPXBOBase::GetTypeCaption();
    return ListTypeCaption(FAudio != nullptr ? FAudio->GetPXObject() : nullptr, FValues.Plural);
}

bool TEditControllerAudioList::CanPaste() {
    return ClipboardHoldsClass(FindPXClassID(FValues.ClassName));
}

void TEditControllerAudioList::RegisterActions() {
    const UnicodeString Prefix = FValues.Prefix;
    auto Run = [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); };
    AddAction(ecaAdd, Prefix + u"ADD", FValues.AddCaption,
              [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    AddAction(ecaDelete, Prefix + u"DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    if (FValues.Separator)
        AddAction(0, Prefix + u"DUMMMY", u"-");
    AddAction(ecaCut, Prefix + u"CUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, Prefix + u"COPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, Prefix + u"PASTE", u"Paste", Run, ShortCutPaste);
    if (FValues.SourceAction != 0)
        AddAction(FValues.SourceAction, u"ECA_SOURCE_SEL", FValues.SourceCaption, Run);
}

bool TEditControllerAudioList::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                          bool& UpdateView) {
    if (FValues.SourceAction != 0 && ActionID == FValues.SourceAction) {
        Handled = true;
        return SelectSource();
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

bool TEditControllerAudioList::SelectSource() {
    const Bo_ns::TObjectsList& Selected = GetSelectedList();
    if (FPicker == nullptr || Selected.empty() || (FValues.SourceOneRow && Selected.size() != 1))
        return false;
    Bo_ns::IBlockObject* Row = ToBlockObject(&Selected[0]);
    IPXObject* Element = nullptr;
    if (FValues.SourceOfInsert) {
        auto* Insert = dynamic_cast<ISwitchInsert*>(Row);
        Element = Insert != nullptr ? Insert->AsPXObject() : nullptr;
    } else {
        auto* Chain = dynamic_cast<IFixedProc*>(Row);
        Element = Chain != nullptr ? Chain->AsPXObject() : nullptr;
    }
    if (Element == nullptr)
        return false;
    IAudioID* Source = SourceOf(Element);
    IBaseDevice* Device = FValues.SourceOfInsert ? Element->GetDevice() : FDevice;
    FPicker->SetLinkTarget(DeviceIDOf(Device), FLinkField, false, Source);
    FPicker->ShowHostForm();
    return true;
}

} // namespace Pxd_ns
