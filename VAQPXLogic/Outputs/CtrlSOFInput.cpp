// The super-output-function input list controller.
#include "VAQPXLogic/Outputs/CtrlSOFInput.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& SOFInputActions() {
    static const TECActionSet Set = MakeActionSet({ecaAdd, ecaDelete, ecaDelKey});
    return Set;
}

} // namespace

TEditControllerSOFInput::TEditControllerSOFInput(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= SOFInputActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerSOFInput::~TEditControllerSOFInput() = default;

Bo_ns::IBlockObject* TEditControllerSOFInput::ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) {
    Bo_ns::IBlockObject* Mapped = TEditControllerPXBOBase::ContextFromRemote(Selected, Handled);
    if (!Handled)
        Mapped = Selected;
    auto* Function = Mapped != nullptr ? dynamic_cast<ISuperOutputFct*>(Mapped) : nullptr;
    if (Function == nullptr)
        return Mapped;
    Handled = true;
    Bo_ns::IBOBaseVector* Inputs = Function->GetInputs();
    return Inputs != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Inputs) : nullptr;
}

bool TEditControllerSOFInput::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    Bo_ns::IBlockObject* Parent = Vector != nullptr ? GetContext()->GetParent() : nullptr;
    auto* Owner = Parent != nullptr ? dynamic_cast<ISuperOutputFct*>(Parent) : nullptr;
    IPXObject* Object = Owner != nullptr ? Owner->AsPXObject() : nullptr;
    const uint32_t Limit =
        Object != nullptr ? static_cast<uint32_t>(Object->GetConst(u"RESOURCE.MAX_SOF_INPUTS_COUNT", nullptr, 0, 0))
                          : 0u;
    const bool Changed = Vector != FVector || Owner != FOwner || Limit != FLimit;
    FVector = Vector;
    FOwner = Owner;
    FLimit = Limit;
    return Changed;
}

void TEditControllerSOFInput::DoInitOptions() {
    SetOption(ecoRenumberFrom0);
}

bool TEditControllerSOFInput::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = FOwner != nullptr && BelowLimit(FVector, FLimit);
        break;
    case ecaPaste:
        // Inputs cut from this list do not come back into it.
        Enabled =
            FOwner != nullptr && BelowLimit(FVector, FLimit) && SyncAppLink() && !ClipboardHoldsCutOf(GetContext());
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

bool TEditControllerSOFInput::IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) {
    Own = nullptr;
    if (Object != nullptr && dynamic_cast<ISOFSource*>(Object) != nullptr) {
        auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Object);
        Bo_ns::IBlockObject* Input = Block != nullptr ? Block->GetParent() : nullptr;
        auto* Row = Input != nullptr && dynamic_cast<ISOFSources*>(Input) != nullptr
                        ? dynamic_cast<Bo_ns::IVAQEditObject*>(Input)
                        : nullptr;
        return Row != nullptr && TEditControllerPXBOBase::IsOwnObject(Row, Own);
    }
    return TEditControllerPXBOBase::IsOwnObject(Object, Own);
}

UnicodeString TEditControllerSOFInput::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != 0 || Row == nullptr)
        return UnicodeString();
    if (dynamic_cast<ISOFSources*>(Row) == nullptr) {
        // The drop row shows its own text.
        const int32_t Index = IndexOfObject(Row);
        return Index >= 0 && IsObjectHidden(Index) ? Row->GetLabel() : UnicodeString();
    }
    return Row->GetLabel();
}

bool TEditControllerSOFInput::CanPaste() {
    static const Bo_ns::TVAQClassID* const InputClass = FindPXClassID("TSOFSources");
    return ClipboardHoldsClass(InputClass);
}

void TEditControllerSOFInput::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); });
}

} // namespace Pxd_ns
