// The meaning of a value dropped on a cell of a list controller's view.
#include "VAQPXLogic/PX/CellDrop.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Pxd_ns {

using EC_ns::TVAQEditControllerBase;

namespace {

// The value object the row holds under the property; null when it has none.
Bo_ns::IVAQClass* HeldValue(Bo_ns::IBlockObject* Row, const UnicodeString& Property) {
    auto* Manager = Row != nullptr && !Property.empty() ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Row) : nullptr;
    Bo_ns::TVAQPropertyData Value;
    if (Manager == nullptr || !Manager->GetPropData(Property, Value) || Value.GetKind() != Bo_ns::pdkObject)
        return nullptr;
    return Value.AsObject();
}

// A copy of the value through its class; null for one that cannot be copied.
std::unique_ptr<Bo_ns::IVAQClass> CopyOf(Bo_ns::IVAQClass* Value) {
    if (Value == nullptr || !Value->IsCloneable())
        return nullptr;
    return std::unique_ptr<Bo_ns::IVAQClass>(Value->Clone());
}

} // namespace

TCellDrop::TCellDrop(TVAQEditControllerBase& Controller, EC_ns::TVAQEditCtrlDragObject& Drag,
                     std::span<const TDropColumn> Columns) {
    Bo_ns::TObjectsList& Dragged = Drag.GetDragSrcObjs();
    if (Dragged.size() == 1) {
        Bo_ns::IVAQEditObject* Object = Dragged[0].GetEditObject();
        FDraggedRow = TVAQEditControllerBase::ToBlockObject(&Dragged[0]);
        if (Object != nullptr) {
            FDraggedLogic = dynamic_cast<ILogicID*>(Object);
            FDraggedAudio = dynamic_cast<IAudioID*>(Object);
            FDraggedPot = dynamic_cast<IPotID*>(Object);
        }
        // A value is no row of a list.
        if (DraggesValue())
            FDraggedRow = nullptr;
    }

    Bo_ns::TObjectsList& Hits = Drag.GetDragHitObjs();
    if (Hits.size() == 1)
        FTarget = TVAQEditControllerBase::ToBlockObject(&Hits[0]);
    else if (Bo_ns::TListObject* First = Controller.GetFirstSelectedEntry())
        FTarget = TVAQEditControllerBase::ToBlockObject(First);

    const UnicodeString ByColumn = ColumnProperty(Columns, Drag.DropColumn);
    if (!ByColumn.empty())
        Drag.SetParameter(u"DropProperty", ByColumn);
    FAssignDirect = Drag.HasProperty(u"AssignDirect") && Drag.HasProperty(u"DropProperty");
    FProperty = FAssignDirect ? Drag.GetParameter<UnicodeString>(u"DropProperty") : ByColumn;

    Bo_ns::IVAQClass* Current = HeldValue(FTarget, FProperty);
    if (Current == nullptr)
        return;
    if (FDraggedAudio != nullptr)
        FCurrentAudio = dynamic_cast<IAudioID*>(Current);
    else if (FDraggedLogic != nullptr)
        FCurrentLogic = dynamic_cast<ILogicID*>(Current);
    else if (FDraggedPot != nullptr)
        FCurrentPot = dynamic_cast<IPotID*>(Current);
}

TCellDrop::~TCellDrop() = default;

UnicodeString TCellDrop::ColumnProperty(std::span<const TDropColumn> Columns, int32_t Column) {
    for (const TDropColumn& Each : Columns)
        if (Each.Column == Column && Each.Property != nullptr)
            return UnicodeString(Each.Property);
    return UnicodeString();
}

bool TCellDrop::Accepted() const {
    if (FCurrentAudio != nullptr && FDraggedAudio != nullptr)
        return FCurrentAudio->IsAcceptedHere(FDraggedAudio);
    if (FCurrentLogic != nullptr && FDraggedLogic != nullptr)
        return FCurrentLogic->IsAccepted(FDraggedLogic, false);
    if (FCurrentPot != nullptr && FDraggedPot != nullptr)
        return FCurrentPot->IsAcceptedPotID(FDraggedPot);
    return false;
}

std::unique_ptr<Bo_ns::IVAQClass> TCellDrop::CopyValue() const {
    if (FDraggedAudio != nullptr)
        return CopyOf(dynamic_cast<Bo_ns::IVAQClass*>(FDraggedAudio));
    if (FDraggedLogic != nullptr)
        return CopyOf(dynamic_cast<Bo_ns::IVAQClass*>(FDraggedLogic));
    if (FDraggedPot != nullptr)
        return CopyOf(dynamic_cast<Bo_ns::IVAQClass*>(FDraggedPot));
    return nullptr;
}

void SelectDropTarget(TVAQEditControllerBase& Controller, Bo_ns::IVAQEditObject* Target) {
    int32_t Locks = 0;
    while (Controller.IsGUILocked()) {
        Controller.UnlockGUI();
        ++Locks;
    }
    Controller.ClearSelection();
    Controller.Select(Target);
    for (int32_t Each = 0; Each < Locks; ++Each)
        Controller.LockGUI();
}

} // namespace Pxd_ns
