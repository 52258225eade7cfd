// The display controller: the display a master selects as its row, and the switch between default and independent.
#include "VAQPXLogic/Keys/EditControllerDisplay.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQClass;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The display the controller's first selected row stands for, or null; RowID is the row's id. A controller of project
// objects answers for its rows (a unit's item identifier names the unit's display); any other gives the row's block
// object.
IDisplay* FirstSelectedDisplay(TVAQEditControllerBase* Controller, uint32_t& RowID) {
    TListObject* Entry = Controller != nullptr ? Controller->GetFirstSelectedEntry() : nullptr;
    if (Entry == nullptr)
        return nullptr;
    RowID = Entry->id;
    if (auto* Objects = dynamic_cast<TEditControllerPXBOBase*>(Controller))
        if (IPXObject* Object = Objects->ListEntryToPXObject(Entry))
            return dynamic_cast<IDisplay*>(Object);
    IBlockObject* Object = Controller->CastToBlockObject(Entry, 0);
    return Object != nullptr ? dynamic_cast<IDisplay*>(Object) : nullptr;
}

// The unit an action parameter names: the unit as class object, or an object reference to it.
IIOUnit* UnitOfParameter(IVAQClass* Class) {
    if (Class == nullptr)
        return nullptr;
    if (auto* Unit = dynamic_cast<IIOUnit*>(Class))
        return Unit;
    if (auto* Ref = dynamic_cast<Bo_ns::IDataObjRef*>(Class))
        if (IVAQEditObject* Object = Ref->GetEditObject())
            return dynamic_cast<IIOUnit*>(Object);
    return nullptr;
}

} // namespace

TEditControllerDisplay::TEditControllerDisplay(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"Display");
    SetActionSet(EnabledActions(), {ecaDisplaySwitchIndependent});
    SetActionSet(OfferedActions(), {ecaDisplaySwitchIndependent});
    // A property of the shown display set through the controller (the frame's "Display follows menu") is a step of
    // the history too.
    SetActionSet(UndoActions(), {ecaDisplaySwitchIndependent, ecaSetProperty});
}

bool TEditControllerDisplay::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    if (ActionID == ecaDisplaySwitchIndependent)
        return true;
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
}

UnicodeString TEditControllerDisplay::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ecaDisplaySwitchIndependent)
        return u"Switch Independante";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

bool TEditControllerDisplay::InitContext(TVAQEditControllerBase* Remote) {
    IBlockObject* Context = GetContext();
    FUnit = Context != nullptr ? dynamic_cast<IIOUnit*>(Context) : nullptr;
    FDisplayID = -1;
    uint32_t RowID = 0;
    if (FUnit != nullptr && FirstSelectedDisplay(Remote != nullptr ? Remote : GetRmtEC(), RowID) != nullptr)
        FDisplayID = static_cast<int32_t>(RowID);
    return true;
}

bool TEditControllerDisplay::GetContextFromMaster(TVAQEditControllerBase* Master, IBlockObject*& Out) {
    if (Master == nullptr)
        return false;
    IIOUnit* Unit = KeyCarrierUnit(GetKeyCarrierContextFromEC(Master, this));
    if (Unit == nullptr || Master->GetSelectedCount() == 0)
        return false;
    uint32_t RowID = 0;
    if (FirstSelectedDisplay(Master, RowID) != nullptr) {
        IPXObject* Object = Unit->GetUnitPXObject();
        Out = Object != nullptr ? Object->AsBlockObject() : dynamic_cast<IBlockObject*>(Unit);
    }
    return true;
}

void TEditControllerDisplay::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent != nullptr || FUnit == nullptr || FDisplayID < 0)
        return;
    IPXObject* Display = FUnit->GetDisplay(static_cast<uint32_t>(FDisplayID));
    auto* Object = Display != nullptr ? dynamic_cast<IVAQEditObject*>(Display) : nullptr;
    if (Object != nullptr)
        List.push_back(TListObject(Object, static_cast<uint32_t>(FDisplayID), UnicodeString(), 0));
}

void TEditControllerDisplay::DoAfterContextChanged() {
    if (GetObjectCount() > 0 && GetSelectedCount() == 0)
        SelectIndex(0);
}

void TEditControllerDisplay::SetDisplayIndependent(bool Value) {
    if ((GetStatesIntern() & (ecsSettingContext | ecsUpdatingLists | ecsUpdatingGUI)) != 0 || FUnit == nullptr)
        return;
    LockGUI();
    if (TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaDisplaySwitchIndependent)) {
        Parameters->SetParameter(u"Value", Value);
        Parameters->SetParameter(u"DisplayID", FDisplayID);
        IPXObject* Object = FUnit->GetUnitPXObject();
        auto* Class = Object != nullptr ? dynamic_cast<IVAQClass*>(Object) : dynamic_cast<IVAQClass*>(FUnit);
        Parameters->SetParameter(u"PIOUnit", Class);
        ExecuteAction(ecaDisplaySwitchIndependent, Parameters);
        // The parameter object is the controller's own and outlives this call: it keeps no unit.
        Parameters->Reset();
    }
    UnlockGUI();
    SetContext(GetContext(), 1, GetRmtEC());
}

bool TEditControllerDisplay::DoSwitchIndependent(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr)
        return false;
    const bool Value = Parameters->GetParameter<bool>(u"Value");
    const auto ID = Parameters->GetParameter<int32_t>(u"DisplayID");
    IIOUnit* Unit = UnitOfParameter(Parameters->GetParameter<IVAQClass*>(u"PIOUnit"));
    if (Unit == nullptr || ID < 0)
        return false;
    IPXObject* Display = Unit->GetDisplay(static_cast<uint32_t>(ID));
    if (Display == nullptr)
        return false;
    const bool Result =
        Value ? Unit->MakeDisplayIndependent(Display, static_cast<uint32_t>(ID)) : Unit->MakeDisplayDefault(Display);
    if (Result)
        UpdateObjectsList();
    return Result;
}

bool TEditControllerDisplay::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                        bool& UpdateView) {
    if (ActionID != ecaDisplaySwitchIndependent)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    return DoSwitchIndependent(Parameters);
}

} // namespace Pxd_ns
