// The category list of the current project.
#include "VAQPXLogic/Global/CtrlCategory.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXLogic/Global/GlobalProject.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& CategoryActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect});
    return Set;
}

} // namespace

TEditControllerCategory::TEditControllerCategory(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= CategoryActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

bool TEditControllerCategory::CheckContext(Bo_ns::IBlockObject*& Context) {
    IGlobalData* Global = GlobalDataOf(ActiveProject());
    Bo_ns::IBOBaseVector* Categories = Global != nullptr ? Global->GetCategories() : nullptr;
    auto* List = Categories != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Categories) : nullptr;
    if (List == nullptr)
        return false;
    Context = List;
    return List != GetContext();
}

bool TEditControllerCategory::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    Bo_ns::IBlockObject* Owner = Vector != nullptr ? GetContext()->GetParent() : nullptr;
    const uint32_t Limit = LimitConst(Owner != nullptr ? dynamic_cast<IPXObject*>(Owner) : nullptr, u"MAX_CATEGORIES");
    const bool Changed = Vector != FVector || Limit != FLimit;
    FVector = Vector;
    FLimit = Limit;
    return Changed;
}

bool TEditControllerCategory::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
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

bool TEditControllerCategory::CanPaste() {
    static const Bo_ns::TVAQClassID* const CategoryClass = FindPXClassID("TCategory");
    return ClipboardHoldsClass(CategoryClass);
}

UnicodeString TEditControllerCategory::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Row == nullptr)
        return UnicodeString();
    switch (Column) {
    case 0: {
        auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Row);
        return Block != nullptr ? Platform::Format(u"%u", Block->GetID()) : UnicodeString();
    }
    case 1:
        return Row->GetLabel();
    default:
        return UnicodeString();
    }
}

void TEditControllerCategory::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    auto Run = [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); };
    AddAction(ecaAdd, u"ECA_ADD", u"Add", Run);
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    AddAction(ecaCut, u"ECA_CUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", Run, ShortCutPaste);
}

} // namespace Pxd_ns
