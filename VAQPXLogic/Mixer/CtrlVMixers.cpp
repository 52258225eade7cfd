// The virtual mixer list controller.
#include "VAQPXLogic/Mixer/CtrlVMixers.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Mixer/DeviceLists.h"
#include "VAQPXLogic/Mixer/MixerLists.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& VMixerActions() {
    static const TECActionSet Set = MakeActionSet({ecaAdd, ecaDelete, 100, 101, 102, 103});
    return Set;
}

IVirtualMixer* MixerOf(Bo_ns::IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<IVirtualMixer*>(Object) : nullptr;
}

// The item-id provider of the mixer the row shows, or null.
Bo_ns::IItemIDProvider* ProviderOf(Bo_ns::IVAQEditObject* Row) {
    auto* Providing = Row != nullptr ? dynamic_cast<Bo_ns::IItemIDProviding*>(Row) : nullptr;
    return Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
}

} // namespace

TEditControllerVMixers::TEditControllerVMixers(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= VMixerActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
    if (auto* VM = dynamic_cast<TVAQEditCtrlInitVM*>(Init)) {
        FPicker = VM->PickerFrame;
        FTalkFields = VM->TalkFields;
    }
}

bool TEditControllerVMixers::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    IBaseDevice* Device = nullptr;
    if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Context))
        Device = DeviceOfMixer(Mixer);
    else if (auto* Bus = dynamic_cast<ISumBus*>(Context))
        Device = DeviceOfMixer(Bus->GetBusMixer());
    else
        Device = dynamic_cast<IBaseDevice*>(Context);
    return OfferDeviceList(Context, Device != nullptr ? Device->GetVirtualMixerVector() : nullptr);
}

bool TEditControllerVMixers::InitContext(TVAQEditControllerBase*) {
    return TakeDeviceList(GetContext(), FVector, FDevice);
}

Bo_ns::IBOBaseVector* TEditControllerVMixers::GetEditedVector() {
    return FDevice != nullptr ? FDevice->GetVirtualMixerVector() : nullptr;
}

bool TEditControllerVMixers::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd: {
        auto* Device = FDevice != nullptr ? dynamic_cast<IPXObject*>(FDevice) : nullptr;
        const auto Limit =
            Device != nullptr ? static_cast<uint32_t>(Device->GetConst(u"RESOURCE.MAX_MIXERS", nullptr, 0, 0)) : 0u;
        Enabled = BelowLimit(FVector, Limit);
        break;
    }
    case ecaDelete:
    case 100:
    case 101:
        Enabled = !GetSelectedList().empty();
        break;
    case 102:
    case 103:
        Enabled = FDevice != nullptr && !GetSelectedList().empty();
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerVMixers::IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) {
    Own = MixerOf(Object) != nullptr ? Object : nullptr;
    return Own != nullptr;
}

bool TEditControllerVMixers::CanSelectObject(Bo_ns::IVAQEditObject* Object) {
    return MixerOf(Object) != nullptr;
}

UnicodeString TEditControllerVMixers::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Row == nullptr)
        return {};
    return Column == 0 ? ListCellText(*this, Row, 0) : Row->GetLabel();
}

void TEditControllerVMixers::RegisterActions() {
    AddAction(ecaAdd, u"ECA_ADD", u"Add", [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); });
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    for (int32_t ID = ActionTalk1; ID <= ActionTalk4; ++ID)
        AddAction(ID, Platform::Format(u"ECA_TALK%dSRC", ID - ActionTalk1 + 1), u"Select...",
                  [this](Platform::TCustomAction* Sender) { OnTalkSourceExecute(Sender); });
}

bool TEditControllerVMixers::CreateNewElement(Bo_ns::IBlockObject*& Element, TVAQEditCtrlDragObject*) {
    Element = nullptr;
    if (FDevice == nullptr || !IsActionEnabled(ecaAdd))
        return false;
    auto* Device = dynamic_cast<IPXObject*>(FDevice);
    if (Device == nullptr)
        return false;
    const int32_t Needed = Device->GetConst(u"MIXER_PROVIDERID_COUNT", nullptr, 0, 0);
    IAllocProvider* Provider = Device->GetAllocProvider();
    if (Provider == nullptr || Needed < 0 || Needed > 0xFFFF ||
        !Provider->CanAllocLogicProviderIDs(static_cast<uint16_t>(Needed), 1)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddress, u"O");
        return false;
    }
    IVirtualMixer* Mixer = FDevice->AddVirtualMixer();
    Element = Mixer != nullptr ? Mixer->AsMixerBlockObject() : nullptr;
    return Element != nullptr;
}

void TEditControllerVMixers::OnTalkSourceExecute(Platform::TCustomAction* Sender) {
    const int32_t ID = Sender != nullptr ? static_cast<int32_t>(Sender->Tag) : 0;
    IVirtualMixer* Mixer = MixerOf(GetFirstSelected());
    if (Mixer == nullptr || FPicker == nullptr || ID < ActionTalk1 || ID > ActionTalk4)
        return;
    const int32_t Index = ID - ActionTalk1;
    auto* Object = dynamic_cast<IPXObject*>(Mixer->AsMixerBlockObject());
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    IAudioID* Source = nullptr;
    if (Properties != nullptr)
        if (auto* Value = Properties->GetPropValue<Bo_ns::IVAQClass*>(Platform::Format(u"TalkSource%d", Index + 1)))
            Source = dynamic_cast<IAudioID*>(Value);
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    FPicker->SetLinkTarget(Device != nullptr ? Device->GetDeviceID() : 0, FTalkFields[size_t(Index)], false, Source);
    FPicker->ShowHostForm();
}

int32_t TEditControllerVMixers::GetCheckType(int32_t) {
    return GetRmtEC() != nullptr && GetOption(OptionCheckBoxes) ? 2 : 0;
}

int32_t TEditControllerVMixers::GetCheckState(int32_t Row) {
    Bo_ns::IItemIDProvider* Provider = ProviderOf(GetObjectAt(Row));
    TVAQEditControllerBase* Remote = GetRmtEC();
    if (Provider == nullptr || Remote == nullptr || Remote->GetSelectedList().empty())
        return 0;
    auto* Snapshot = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Remote->GetFirstSelected());
    auto* Value = Snapshot != nullptr ? Snapshot->GetPropValue<Bo_ns::IVAQClass*>(u"LoadableTo") : nullptr;
    auto* Set = Value != nullptr ? dynamic_cast<Bo_ns::IItemIDBits*>(Value) : nullptr;
    return Set != nullptr && Provider->IsReferencedBy(Set->AsItemIDRefBase()) ? 2 : 0;
}

void TEditControllerVMixers::OnCheckStateChanged(int32_t, int32_t State) {
    TVAQEditControllerBase* Remote = GetRmtEC();
    // A toggle of a box the view does not show changes nothing.
    if (GetOptionFlag() != 0 || Remote == nullptr || !GetOption(OptionCheckBoxes))
        return;
    Bo_ns::IItemIDProvider* Provider = ProviderOf(GetFirstSelected());
    auto* ProviderClass = Provider != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(Provider) : nullptr;
    // The remote's selected snapshots themselves, not private copies of them.
    TVAQEditCtrlDragObject* Parameters = Remote->GetDragObject(ecaSetLoadable, nullptr, 0);
    if (ProviderClass == nullptr || Parameters == nullptr)
        return;
    Parameters->SetParameter(u"Provider", ProviderClass);
    Parameters->SetParameter(u"Value", State == 2);
    Remote->ExecuteAction(ecaSetLoadable, Parameters);
}

} // namespace Pxd_ns
