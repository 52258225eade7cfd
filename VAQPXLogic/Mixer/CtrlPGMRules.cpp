// The PGM routing rule list of a virtual mixer.
#include "VAQPXLogic/Mixer/CtrlPGMRules.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& PGMRuleActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect});
    return Set;
}

} // namespace

TEditControllerPGMRules::TEditControllerPGMRules(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= PGMRuleActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

bool TEditControllerPGMRules::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    auto* Mixer = Context != nullptr ? dynamic_cast<IVirtualMixer*>(Context) : nullptr;
    Bo_ns::IBOBaseVector* Rules = Mixer != nullptr ? Mixer->GetPGMRoutingRules() : nullptr;
    auto* List = Rules != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Rules) : nullptr;
    if (List == nullptr)
        return false;
    Context = List;
    return true;
}

bool TEditControllerPGMRules::InitContext(TVAQEditControllerBase*) {
    TListContext Next = ReadListContext(GetContext(), u"RESOURCE.MAX_PGM_ROUTINGRULES");
    if (Next.Owner == nullptr || dynamic_cast<IVirtualMixer*>(Next.Owner) == nullptr)
        Next.Limit = 0;
    const bool Changed = Next.Vector != FVector || Next.Limit != FLimit;
    FVector = Next.Vector;
    FLimit = Next.Limit;
    return Changed;
}

bool TEditControllerPGMRules::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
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
        Enabled = true;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerPGMRules::CanPaste() {
    static const Bo_ns::TVAQClassID* const RuleClass = FindPXClassID("TPGMRoutingRule");
    return ClipboardHoldsClass(RuleClass);
}

UnicodeString TEditControllerPGMRules::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

void TEditControllerPGMRules::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    auto Run = [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); };
    AddAction(ecaAdd, u"ECA_ADD", u"Add");
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    AddAction(ecaCut, u"ECA_CUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", Run, ShortCutPaste);
}

} // namespace Pxd_ns
