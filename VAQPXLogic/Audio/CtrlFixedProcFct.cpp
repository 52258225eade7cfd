// The controller of the DSP functions of a fixed processing chain.
#include "VAQPXLogic/Audio/CtrlFixedProcFct.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Dspfunctions_ns::TDSPFunction;
using Dspfunctions_ns::TDSPFunctionPtr;
using Dspfunctions_ns::TDSPFunctionsInfo;

namespace {

const TECActionSet& FixedProcFctActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaInsert, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut,
                       TEditControllerFixedProcFct::ConfigureAction});
    return Set;
}

IFixedProcFct* FunctionOf(Bo_ns::IBlockObject* Block) {
    return Block != nullptr ? dynamic_cast<IFixedProcFct*>(Block) : nullptr;
}

Bo_ns::IVAQPropertyManager* PropertiesOf(IFixedProcFct* Function) {
    IPXObject* Object = Function != nullptr ? Function->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

} // namespace

TEditControllerFixedProcFct::TEditControllerFixedProcFct(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= FixedProcFctActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaInsert, ecaDelete});
}

TEditControllerFixedProcFct::~TEditControllerFixedProcFct() = default;

bool TEditControllerFixedProcFct::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    IFixedProc* Chain = Vector != nullptr ? dynamic_cast<IFixedProc*>(GetContext()->GetParent()) : nullptr;
    IPXObject* ChainObject = Chain != nullptr ? Chain->AsPXObject() : nullptr;
    IBaseDevice* Device = ChainObject != nullptr ? ChainObject->GetDevice() : nullptr;
    auto* DeviceObject = dynamic_cast<IPXObject*>(Device);
    const uint32_t Limit =
        DeviceObject != nullptr
            ? static_cast<uint32_t>(DeviceObject->GetConst(u"RESOURCE.MAX_FIXEDPROC_FKT", nullptr, 0, 0))
            : 0;
    IFittingProcessor* Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
    const uint32_t Mask = Fitter != nullptr ? static_cast<uint32_t>(Fitter->GetDSPPluginMask()) : 0;
    const bool Changed =
        Vector != FVector || Chain != FFixedProc || Device != FDevice || Limit != FLimit || Mask != FMask;
    FVector = Vector;
    FFixedProc = Chain;
    FDevice = Device;
    FLimit = Limit;
    FMask = Mask;
    if (Changed) {
        FAllowed.Clear();
        if (Device != nullptr)
            Device->ListAllowedFixedProcessings(FAllowed);
    }
    return Changed;
}

void TEditControllerFixedProcFct::DoInitOptions() {
    SetActionSet(UndoActions(), {ConfigureAction});
    SetOption(ecoRenumberFrom0);
}

TDSPFunctionPtr TEditControllerFixedProcFct::Current(const TDSPFunction* Function) {
    if (Function == nullptr)
        return nullptr;
    return TDSPFunctionsInfo::FindFunction(Function->FunctionID, Function->DSPMask);
}

bool TEditControllerFixedProcFct::IsInsertable(const TDSPFunction* Given) {
    // A function that left the table (a table read again since it was offered) is not inserted.
    const TDSPFunctionPtr Function = Current(Given);
    if (!Function)
        return false;
    const int32_t ID = Function->FunctionID;
    const bool Allowed = std::any_of(FAllowed.begin(), FAllowed.end(), [ID](const Bo_ns::TListObject& Entry) {
        return static_cast<int64_t>(Entry.tag) == static_cast<int64_t>(ID);
    });
    if (!Allowed || !BelowLimit(FVector, FLimit) || FFixedProc == nullptr)
        return false;
    const auto Type = static_cast<uint8_t>(ID & 0xFF);
    if (static_cast<int64_t>(FFixedProc->CountFunctionsOfType(Type)) >= Function->MaxPerProc)
        return false;
    if (Function->MaxPerDevice != 0) {
        IFittingProcessor* Fitter = FDevice != nullptr ? FDevice->GetDSPFitter() : nullptr;
        if (Fitter == nullptr || Fitter->CountFunctionUse(ID) >= Function->MaxPerDevice)
            return false;
    }
    return !FFixedProc->IsFunctionExcluded(Type);
}

bool TEditControllerFixedProcFct::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        // The framework's Add by id stops at the function limit as Insert does.
        Enabled = BelowLimit(FVector, FLimit);
        break;
    case ecaInsert:
        Enabled = IsInsertable(FPending.get());
        break;
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ConfigureAction:
        Enabled = GetSelectedList().size() == 1;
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

TDSPFunctionPtr TEditControllerFixedProcFct::EntryOf(Bo_ns::IVAQEditObject* Row) {
    Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(FunctionOf(dynamic_cast<Bo_ns::IBlockObject*>(Row)));
    if (Properties == nullptr)
        return nullptr;
    const int32_t Type = Properties->GetPropValue<uint8_t>(u"Type");
    return TDSPFunctionsInfo::FindFunction(Type, static_cast<int32_t>(FMask));
}

UnicodeString TEditControllerFixedProcFct::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(FunctionOf(dynamic_cast<Bo_ns::IBlockObject*>(Row)));
    if (Properties == nullptr)
        return UnicodeString();
    switch (Column) {
    case 0:
        return Properties->GetPropText(u"Type", nullptr, u"");
    case 1: {
        const TDSPFunctionPtr Entry = EntryOf(Row);
        return Platform::Format(u"%d", Entry ? Entry->Resource.GetTicks() : 0);
    }
    default:
        return UnicodeString();
    }
}

int32_t TEditControllerFixedProcFct::GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != 0)
        return -1;
    const TDSPFunctionPtr Entry = EntryOf(Row);
    return Entry ? Entry->Icon : -1;
}

UnicodeString TEditControllerFixedProcFct::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ConfigureAction)
        return u"Configure ...";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

void TEditControllerFixedProcFct::RegisterActions() {
    AddAction(ecaInsert, u"ECA_INSERT", u"Insert", [this](Platform::TCustomAction*) {
        LockGUI();
        try {
            ExecuteAction(ecaInsert, GetDragObject(ecaInsert));
        } catch (...) {
            UnlockGUI();
            throw;
        }
        UnlockGUI();
    });
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(ConfigureAction, u"ECA_CONFIGURE", u"Configure...", [this](Platform::TCustomAction*) {
        const Bo_ns::TObjectsList& Selected = GetSelectedList();
        if (Selected.size() == 1)
            Configure(IndexOfObject(Selected[0].GetEditObject()));
    });
}

const TDSPFunction* TEditControllerFixedProcFct::DraggedEntry(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().size() != 1)
        return nullptr;
    return dynamic_cast<const TDSPFunction*>(DragObject->GetDragSrcObjs()[0].GetEditObject());
}

void TEditControllerFixedProcFct::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    DragObject->Accepted = false;
    if (DragObject->GetDragSrcObjs().size() != 1)
        return;
    if (DragObject->SourceController == this) {
        // A move of one function of this list.
        Bo_ns::IBlockObject* Row = ToBlockObject(&DragObject->GetDragSrcObjs()[0]);
        DragObject->Accepted = FunctionOf(Row) != nullptr && FVector != nullptr && FVector->GetIndexOf(Row) >= 0 &&
                               IsActionEnabled(ecaMoveByDrag);
        return;
    }
    DragObject->Accepted = IsInsertable(DraggedEntry(DragObject));
}

bool TEditControllerFixedProcFct::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    if (DragObject->SourceController == this)
        return TEditControllerPXBOBase::DropObjects(DragObject);
    if (DraggedEntry(DragObject) == nullptr)
        return false;
    return ExecuteAction(ecaInsert, DragObject);
}

bool TEditControllerFixedProcFct::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                             bool& UpdateView) {
    switch (ActionID) {
    case ecaInsert: {
        Handled = true;
        UpdateView = true;
        // A dropped table entry goes to the drop row; else the pending function takes the place of the first
        // selected function.
        if (const TDSPFunction* Dropped = DraggedEntry(Parameters))
            return InsertFunction(Dropped, Parameters->DropRow);
        const Bo_ns::TObjectsList& Selected = GetSelectedList();
        const int32_t Row = Selected.empty() ? -1 : IndexOfObject(Selected[0].GetEditObject());
        return InsertFunction(FPending.get(), Row);
    }
    case ConfigureAction:
        Handled = true;
        return true;
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

bool TEditControllerFixedProcFct::InsertFunction(const TDSPFunction* Given, int32_t Row) {
    const TDSPFunctionPtr Function = Current(Given);
    if (!Function || !IsInsertable(Function.get()))
        return false;
    Bo_ns::IBlockObject* Element = nullptr;
    if (!CreateNewElement(Element, nullptr) || Element == nullptr)
        return false;
    // The new function takes its type within the same undo step: undoing the insert removes both.
    if (Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(FunctionOf(Element))) {
        const auto Type = static_cast<uint8_t>(Function->FunctionID & 0xFF);
        if (Bo_ns::IUndoManager* Undo = GetUndoManager())
            Undo->SaveObject(Element, u"Set", u"Type", Platform::Format(u"%u", uint32_t(Type)));
        Properties->SetPropValue(u"Type", Type);
    }
    auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Element);
    // Appended last: a row before it takes it to that place.
    const int32_t Last = FVector->GetIndexOf(Element);
    if (Row >= 0 && Row < Last && Edit != nullptr) {
        Bo_ns::TObjectsList Moved;
        Moved.push_back(Bo_ns::TListObject(Edit));
        MoveObjects(Row, Moved);
    }
    // The new function's id was given before it was added (one short of the count): the ids follow the chain's
    // order again, within the same step.
    RenumberIfAsked(FVector);
    UpdateObjectsList();
    if (Edit != nullptr) {
        if (IsGUILocked()) {
            // The selection comes back from the reselection list when the view is unlocked.
            Bo_ns::TObjectsList& Reselect = GetSelectedList();
            Reselect.Clear();
            Reselect.push_back(Bo_ns::TListObject(Edit));
        } else {
            ClearSelection(false);
            Select(Edit, true);
        }
        Bo_ns::TObjectsList Added;
        Added.push_back(Bo_ns::TListObject(Edit));
        NotifyObjectsChanged(ecaInsert, Added);
    }
    return true;
}

void TEditControllerFixedProcFct::Configure(int32_t Row) {
    if (!IsActionEnabled(ConfigureAction) || Row < 0 || Row >= GetObjectCount())
        return;
    Bo_ns::IVAQEditObject* Object = GetObjectAt(Row);
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ConfigureAction);
    Parameters->ClearDragSrcObjs();
    if (Object != nullptr)
        Parameters->AddDragSrcObj(Object);
    ExecuteAction(ConfigureAction, Parameters);
}

void TEditControllerFixedProcFct::OnCellDblClick(int32_t Row, int32_t Column) {
    Configure(Row);
}

} // namespace Pxd_ns
