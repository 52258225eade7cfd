// The generic property controllers of one project object and of a vector of project objects.
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"

namespace Pxd_ns {

TEditControllerPropMan::TEditControllerPropMan(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    // A property written by an editor is one undo step.
    SetActionSet(UndoActions(), {EC_ns::ecaSetProperty});
}

TEditControllerPropMan::~TEditControllerPropMan() = default;

bool TEditControllerPropMan::IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == EC_ns::ecaMultiSelect)
        return FMultiSelect;
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

bool TEditControllerPropMan::InitContext(EC_ns::TVAQEditControllerBase*) {
    IPXObject* Edited = dynamic_cast<IPXObject*>(GetContext());
    const bool Changed = Edited != FEdited;
    FEdited = Edited;
    return Changed;
}

void TEditControllerPropMan::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent,
                                            uint16_t Level) {
    if (Parent != nullptr || Level != 0 || GetContext() == nullptr || FEdited == nullptr)
        return;
    Bo_ns::IVAQEditObject* Edit = FEdited->AsEditObject();
    Bo_ns::IBlockObject* Block = FEdited->AsBlockObject();
    if (Edit == nullptr)
        return;
    List.push_back(Bo_ns::TListObject(Edit, Block != nullptr ? Block->GetID() : 0, Edit->GetLabel()));
}

void TEditControllerPropMan::DoAfterContextChanged() {
    if (GetObjectCount() > 0)
        SetSelectionIndices({0}, {}, true);
}

TEditControllerPropManVec::TEditControllerPropManVec(EC_ns::IVAQEC_Container* Container,
                                                     EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(UndoActions(), {EC_ns::ecaSetProperty});
}

TEditControllerPropManVec::~TEditControllerPropManVec() = default;

bool TEditControllerPropManVec::IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == EC_ns::ecaMultiSelect)
        return FMultiSelect;
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

UnicodeString TEditControllerPropManVec::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != 0 || Row == nullptr)
        return UnicodeString();
    return Row->GetLabel();
}

} // namespace Pxd_ns
