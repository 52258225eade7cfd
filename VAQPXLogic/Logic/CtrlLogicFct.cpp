// The logic-function list controller.
#include "VAQPXLogic/Logic/CtrlLogicFct.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// The logic-function controller's static action set.
const TECActionSet& LogicFctActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut});
    return Set;
}

} // namespace

void FreePlaceholderLogicID(std::unique_ptr<TLogicID>& Placeholder) {
    if (!Placeholder)
        return;
    // Its end is reported to nobody: it was never anybody's value, and its owner may be on its way out.
    Placeholder->SetFlags(TLogicID::FlagTemporary);
    Placeholder.reset();
}

TEditControllerLogicFct::TEditControllerLogicFct(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= LogicFctActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerLogicFct::~TEditControllerLogicFct() {
    ReleaseLogicIDDest();
}

void* TEditControllerLogicFct::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVAQLogicTreeDest::InterfaceID))
        return static_cast<IVAQLogicTreeDest*>(this);
    return TEditControllerPXBOBase::GetInterface(InterfaceID);
}

bool TEditControllerLogicFct::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context) || Context == nullptr)
        return false;
    Bo_ns::IBlockObject* Offered = Context;
    if (dynamic_cast<ILogicFct*>(Offered) != nullptr)
        Offered = Offered->GetParent();
    if (Offered == nullptr || dynamic_cast<Bo_ns::IBOBaseVector*>(Offered) == nullptr ||
        dynamic_cast<ILogic*>(Offered->GetParent()) == nullptr)
        return false;
    Context = Offered;
    return true;
}

bool TEditControllerLogicFct::InitContext(TVAQEditControllerBase*) {
    ReleaseLogicIDDest();
    TListContext Next = ReadListContext(GetContext(), u"RESOURCE.MAX_LOGIC_FUNCTIONS_ENH");
    auto* Logic = dynamic_cast<ILogic*>(Next.Owner);
    if (Logic == nullptr)
        Next = TListContext{Next.Vector, nullptr, 0};
    const bool Changed = Next.Vector != FVector || Logic != FLogic || Next.Limit != FLimit;
    FVector = Next.Vector;
    FLogic = Logic;
    FLimit = Next.Limit;
    return Changed;
}

void TEditControllerLogicFct::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

bool TEditControllerLogicFct::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit);
        break;
    case ecaPaste:
        Enabled = BelowLimit(FVector, FLimit) && SyncAppLink() && !ClipboardHoldsCutOf(GetContext());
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
        Enabled = true;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerLogicFct::InterlockText(uint32_t InterlockOn, uint32_t InterlockBus) {
    return InterlockOn != 0 ? Platform::Format(u"%u", InterlockBus & 0xFF) : UnicodeString();
}

UnicodeString TEditControllerLogicFct::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    auto* Function = dynamic_cast<ILogicFct*>(Row);
    if (Function == nullptr)
        return UnicodeString();
    auto* Properties = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Function->AsPXObject());
    switch (Column) {
    case 0:
    case 1:
        return ListCellText(*this, Row, Column);
    case 2:
        if (Properties == nullptr)
            return UnicodeString();
        return Properties->GetPropValue<uint32_t>(u"And") != 0 ? u"AND" : u"OR";
    case 3:
        if (Properties == nullptr)
            return UnicodeString();
        return InterlockText(Properties->GetPropValue<uint32_t>(u"InterlockOn"),
                             Properties->GetPropValue<uint32_t>(u"InterlockBus"));
    default:
        return UnicodeString();
    }
}

UnicodeString TEditControllerLogicFct::GetTypeCaption() {
    if (FLogic == nullptr)
        return u"<NO Logic Context!>";
    return ListTypeCaption(FLogic->AsPXObject(), u"Logic Functions");
}

bool TEditControllerLogicFct::CanPaste() {
    static const Bo_ns::TVAQClassID* const LogicFctClass = FindPXClassID("TLogicFct");
    return ClipboardHoldsClass(LogicFctClass);
}

void TEditControllerLogicFct::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr)
        DragObject->Accepted = DragObject->SourceController == this;
}

void TEditControllerLogicFct::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
}

void TEditControllerLogicFct::OnAddExecute(Platform::TCustomAction*) {
    if (!CanAllocOneLogicID(FLogic != nullptr ? FLogic->AsPXObject() : nullptr)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddress, u"O");
        return;
    }
    if (BelowLimit(FVector, FLimit)) {
        ExecuteAction(ecaAdd, nullptr);
        return;
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

ILogicID* TEditControllerLogicFct::GetLogicIDDest() {
    if (!FDest && FVector != nullptr)
        FDest = std::make_unique<TLogicID>(dynamic_cast<Bo_ns::IBlockObject*>(FVector), nullptr, UnicodeString(),
                                           PlaceholderLogicIDFlags);
    return FDest.get();
}

void TEditControllerLogicFct::ReleaseLogicIDDest() {
    FreePlaceholderLogicID(FDest);
}

} // namespace Pxd_ns
