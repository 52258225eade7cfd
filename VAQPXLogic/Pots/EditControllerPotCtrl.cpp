// The pot control controller: context, limit, rows, the paste rules and the start-condition picker.
#include "VAQPXLogic/Pots/EditControllerPotCtrl.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Framework/EditClipboard.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The Ctrl bit of a shortcut code (the key's upper-case letter in the low byte).
constexpr uint32_t CtrlShortCut = 0x4000;

template <class T, class S>
T* CtrlAs(S* Object) {
    return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
}

bool IsPotControlClass(IBlockObject* Block, const Bo_ns::TVAQClassID* Wanted) {
    auto* Class = CtrlAs<Bo_ns::IVAQClass>(Block);
    Bo_ns::TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
    return Wanted != nullptr && Info != nullptr && Info->GetClassID() != nullptr &&
           Bo_ns::IsSameClassID(*Info->GetClassID(), *Wanted);
}

} // namespace

TEditControllerPotCtrl::TEditControllerPotCtrl(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"PotControls");
    if (auto* Logic = CtrlAs<TVAQEditCtrlInitTypeSingleLogic>(Init)) {
        FLogicFrame = Logic->LogicFrame;
        FFrameTarget = Logic->Target;
    }
    SetActionSet(EnabledActions(), {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect,
                                    ecaMoveByDrag, ecaDragOut, PotControlSourceSelectAction});
    SetActionSet(OfferedActions(), {PotControlSourceSelectAction});
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

void TEditControllerPotCtrl::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

void TEditControllerPotCtrl::RegisterActions() {
    AddAction(ecaAdd, u"ECA_ADD", u"Add");
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(0, u"ECA_DUMMMY", u"-");
    AddAction(ecaCut, u"ECA_CUT", u"Cut", {}, CtrlShortCut | 'X');
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", {}, CtrlShortCut | 'C');
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", {}, CtrlShortCut | 'V');
    AddAction(PotControlSourceSelectAction, u"ECA_SOURCE_SELECT", u"Select ...");
}

// ---- context

void TEditControllerPotCtrl::GetDefaultContext(IBlockObject*& Context) {
    if (CtrlAs<IPotControl>(Context) != nullptr)
        Context = Context->GetParent();
}

bool TEditControllerPotCtrl::InitContext(TVAQEditControllerBase*) {
    IBOBaseVector* const OldVector = FPotControls;
    ILogic* const OldLogic = FLogic;
    const uint32_t OldMaximum = FMaximum;
    IBlockObject* Context = GetContext();
    FPotControls = CtrlAs<IBOBaseVector>(Context);
    auto* VectorBlock = CtrlAs<IBlockObject>(FPotControls);
    FLogic = VectorBlock != nullptr ? CtrlAs<ILogic>(VectorBlock->GetParent()) : nullptr;
    IPXObject* LogicObject = FLogic != nullptr ? FLogic->AsPXObject() : nullptr;
    // The limit reads as an unsigned count: a stored -1 allows every count.
    FMaximum = LogicObject != nullptr
                   ? static_cast<uint32_t>(LogicObject->GetConst(u"RESOURCE.MAX_POTCONTROLS_ENH", nullptr, 0, 0))
                   : 0;
    return FPotControls != OldVector || FLogic != OldLogic || FMaximum != OldMaximum;
}

UnicodeString TEditControllerPotCtrl::GetTypeCaption() {
    IPXObject* LogicObject = FLogic != nullptr && GetContext() != nullptr ? FLogic->AsPXObject() : nullptr;
    IBaseDevice* Device = LogicObject != nullptr ? LogicObject->GetDevice() : nullptr;
    auto* DeviceObject = CtrlAs<IPXObject>(Device);
    if (DeviceObject == nullptr)
        return u"Potentiometer Control";
    auto* Typed = CtrlAs<TBaseDevice>(Device);
    const UnicodeString Kind = Typed != nullptr ? Typed->GetTypeName() : UnicodeString();
    return Platform::Format(u"%s \"%s\", Potentiometer Control", Kind, DeviceObject->GetName());
}

// ---- rows

UnicodeString TEditControllerPotCtrl::GetCellText(IVAQEditObject* Row, int32_t Column) {
    switch (Column) {
    case 0: {
        const int32_t Index = IndexOfObject(Row);
        return Index >= 0 ? Platform::Format(u"%d", Index + 1) : UnicodeString();
    }
    case 1: {
        auto* Object = CtrlAs<IPXObject>(Row);
        return Object != nullptr ? Object->GetDisplayName() : UnicodeString();
    }
    default:
        return {};
    }
}

// ---- enabling

bool TEditControllerPotCtrl::BelowMaximum() const {
    return FPotControls != nullptr && FPotControls->Size() < FMaximum;
}

bool TEditControllerPotCtrl::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    if (GetContext() == nullptr) {
        FPotControls = nullptr;
        FLogic = nullptr;
        FMaximum = 0;
    }
    switch (ActionID) {
    case ecaAdd:
        return BelowMaximum();
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
        return GetSelectedCount() > 0;
    case ecaPaste: {
        if (!BelowMaximum() || !SyncAppLink())
            return false;
        // Pot controls cut from this very vector are pasted back nowhere.
        const TVAQEditClipboard* Clipboard = GetEditClipboard(false);
        return Clipboard != nullptr &&
               !(Clipboard->GetMode() == ecmCut && Clipboard->GetSourceContext() == CtrlAs<IBlockObject>(FPotControls));
    }
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        return true;
    case PotControlSourceSelectAction:
        return FPotControls != nullptr && GetSelectedCount() > 0;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

bool TEditControllerPotCtrl::CanPaste() {
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (Clipboard == nullptr || Clipboard->IsEmpty())
        return false;
    TObjectsList Objects(nullptr, u"Chk_Clpbd_CpyPst_PotControl");
    Clipboard->ListLiveObjects(Objects);
    if (Objects.empty())
        return false;
    const Bo_ns::TVAQClassID* PotControlClass = FindPXClassID("TPotControl");
    for (const TListObject& Entry : Objects)
        if (!IsPotControlClass(ToBlockObject(&Entry), PotControlClass))
            return false;
    return true;
}

int32_t TEditControllerPotCtrl::PasteObjects(const TObjectsList& Objects, bool Cut,
                                             std::vector<IVAQEditObject*>& Pasted) {
    // The enabling rule only looks at the vector's count: the clipboard may hold more than fits.
    uint64_t Added = 0;
    auto* VectorBlock = CtrlAs<IBlockObject>(FPotControls);
    for (const TListObject& Entry : Objects) {
        IBlockObject* Source = ToBlockObject(&Entry);
        if (Source != nullptr && !(Cut && Source->GetParent() == VectorBlock))
            ++Added;
    }
    if (FPotControls == nullptr || FPotControls->Size() + Added > FMaximum)
        return 0;
    return TEditControllerPXBOBase::PasteObjects(Objects, Cut, Pasted);
}

// ---- the start condition

bool TEditControllerPotCtrl::SelectSource() {
    TListObject* First = GetFirstSelectedEntry();
    IBlockObject* Block = First != nullptr ? ToBlockObject(First) : nullptr;
    auto* Control = CtrlAs<IPotControl>(Block);
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    if (Object == nullptr || FLogicFrame == nullptr)
        return false;
    TLogicID* Condition = TLogicID::GetLogicIDProperty(Object, u"LogicID");
    IPXObject* LogicObject = FLogic != nullptr ? FLogic->AsPXObject() : nullptr;
    IBaseDevice* Device = LogicObject != nullptr ? LogicObject->GetDevice() : Object->GetDevice();
    auto* DeviceBlock = CtrlAs<IBlockObject>(Device);
    FLogicFrame->SetLinkTarget(DeviceBlock != nullptr ? DeviceBlock->GetID() : 0, FFrameTarget, false,
                               static_cast<ILogicID*>(Condition));
    FLogicFrame->ShowHostForm();
    return true;
}

bool TEditControllerPotCtrl::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                        bool& UpdateView) {
    if (ActionID == PotControlSourceSelectAction) {
        Handled = true;
        return SelectSource();
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

} // namespace Pxd_ns
