// TVAQEditCtrlIOUnitBrowse: the actions it enables, what follows them, its sleep during a unit mode change, the
// property hook, the painter's pick and the port drags and drops.
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

namespace Pxd_ns {

using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQUnitDragCtrlObj;
using Px_ctrls::TCtrlIOUnitBrowseData;

namespace {

// What the application is told when a drop outside the port view is done.
constexpr WPARAM kBrowseDropDone = 11;

TCtrlIOUnitBrowseData* BrowseEntryRow(const TListObject& Entry) {
    IVAQEditObject* Edit = Entry.GetEditObject();
    return Edit != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Edit) : nullptr;
}

} // namespace

bool TVAQEditCtrlIOUnitBrowse::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == EC_ns::ecaDragOut)
        return FBrowseMode == 6 || InSet(EnabledActions(), EC_ns::ecaMoveByDrag);
    if (ActionID == EC_ns::ecaDelete) {
        if ((FBrowseMode != 2 && FBrowseMode != 7) || !TVAQEditCtrlOUnitBase::IsActionEnabled(ActionID, DragObject))
            return false;
        IIOUnit* Unit = GetSelectedUnit();
        return Unit != nullptr && IsListedType(Unit->GetPartNumber());
    }
    return TVAQEditCtrlOUnitBase::IsActionEnabled(ActionID, DragObject);
}

bool TVAQEditCtrlIOUnitBrowse::SleepsDuringAction(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject* Parameters) {
    if (ActionID != 109)
        return TVAQEditCtrlOUnitBase::SleepsDuringAction(ActionID, State, Parameters);
    if (State == EC_ns::eatActionEnter)
        return GetEditMode() != EC_ns::cmSleep;
    if (State == EC_ns::eatActionDone)
        return GetEditMode() == EC_ns::cmSleep;
    return false;
}

void TVAQEditCtrlIOUnitBrowse::DoAfterExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                                                    bool Succeeded) {
    auto* Drag = Parameters != nullptr ? dynamic_cast<TVAQUnitDragCtrlObj*>(Parameters) : nullptr;
    if (ActionID != 106 || !Succeeded || Drag == nullptr) {
        TVAQEditCtrlOUnitBase::DoAfterExecuteAction(ActionID, Parameters, Succeeded);
        return;
    }
    TEditControllerPXBOBase::DoAfterExecuteAction(ActionID, Parameters, Succeeded);
    // The new unit's row: its address with port 0, selected after the rebuild outside a GUI lock.
    UpdateObjectsList();
    ClearSelection(false);
    TUnitItemKey Key;
    Key.DeviceID = Drag->DstAddr.DeviceID;
    Key.Kind = TBUnitItemIdent::KindPort;
    Key.UnitID = Drag->DstAddr.UnitID;
    Key.PortOrItem = 0;
    const int32_t Row = FindIdentRow(Key);
    if (Row >= 0)
        SelectIndex(Row);
}

bool TVAQEditCtrlIOUnitBrowse::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                          bool& UpdateView) {
    if (ActionID != EC_ns::ecaRename || GetSelectedList().size() != 1)
        return TVAQEditCtrlOUnitBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    auto* Row = dynamic_cast<TCtrlIOUnitBrowseData*>(GetFirstSelected());
    IVAQEditObject* Unit = Row != nullptr && Row->RowKind == rkUnit ? Row->GetShownObject() : nullptr;
    if (Unit == nullptr || dynamic_cast<IIOUnit*>(Unit) == nullptr)
        return TVAQEditCtrlOUnitBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    // The row's own name is only what it shows: the unit takes the label, and the row is named from it again.
    Handled = true;
    if (Parameters == nullptr)
        return false;
    const UnicodeString Label = Parameters->GetParameter<UnicodeString>(u"LabelText");
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(Unit), u"Rename", u"Label", Label);
    if (!Unit->SetLabel(Label))
        return false;
    UpdateView = true;
    TObjectsList Renamed;
    Renamed.push_back(TListObject(static_cast<IVAQEditObject*>(Row)));
    NotifyObjectsChanged(EC_ns::ecaRename, Renamed);
    return true;
}

IVAQEditObject* TVAQEditCtrlIOUnitBrowse::SetOneProperty(const TListObject& Row, const UnicodeString& Name,
                                                         const Bo_ns::TVAQPropertyData& Value,
                                                         const UnicodeString& ValueText) {
    if (FBrowseMode != 3 || Name != u"ExtMode")
        return TVAQEditCtrlOUnitBase::SetOneProperty(Row, Name, Value, ValueText);
    // The unit's mode decides its ports and items: the rows go first and are made again afterwards. The entry is
    // a copy whose row object the retired rows keep alive; under the GUI lock they stay until the next fill outside
    // it, so the action's further entries are still read when several rows are written.
    LockGUI();
    IVAQEditObject* Written = nullptr;
    try {
        ClearObjectLists();
        Written = TVAQEditCtrlOUnitBase::SetOneProperty(Row, Name, Value, ValueText);
        UpdateObjectsList();
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Written;
}

int32_t TVAQEditCtrlIOUnitBrowse::OnPainterIdentPicked(TBUnitItemIdent& Ident) {
    // The unit list selects the unit of a picked port.
    if (FBrowseMode == 7)
        Ident.SetPort(0);
    return 0;
}

// ---- port drags

TVAQUnitDragCtrlObj* TVAQEditCtrlIOUnitBrowse::OwnPortDrag(TVAQEditCtrlDragObject* DragObject,
                                                           TCtrlIOUnitBrowseData*& Dragged,
                                                           TCtrlIOUnitBrowseData*& Hit) {
    Dragged = Hit = nullptr;
    auto* Drag = DragObject != nullptr ? dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject) : nullptr;
    if (Drag == nullptr || Drag->SourceController != this || Drag->GetDragSrcObjs().size() != 1)
        return nullptr;
    // The hit row: the one the drag names, else the row under the pointer.
    TObjectsList& Hits = Drag->GetDragHitObjs();
    IVAQEditObject* HitObject = nullptr;
    if (Hits.size() == 1)
        HitObject = Hits[0].GetEditObject();
    else if (Hits.empty())
        HitObject = GetObjectAt(Drag->DropRow);
    else
        return nullptr;
    if (HitObject == nullptr)
        return nullptr;
    Dragged = BrowseEntryRow(Drag->GetDragSrcObjs()[0]);
    Hit = dynamic_cast<TCtrlIOUnitBrowseData*>(HitObject);
    return Drag;
}

void TVAQEditCtrlIOUnitBrowse::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    TCtrlIOUnitBrowseData* Dragged = nullptr;
    TCtrlIOUnitBrowseData* Hit = nullptr;
    TVAQUnitDragCtrlObj* Drag = OwnPortDrag(DragObject, Dragged, Hit);
    if (Drag == nullptr) {
        TVAQEditCtrlOUnitBase::AcceptDrop(DragObject);
        return;
    }
    if (FBrowseMode != 6) {
        TEditControllerPXBOBase::AcceptDrop(DragObject);
        return;
    }
    Drag->Accepted = false;
    // A port on itself (the dragged row is a copy: the same row by its addresses) is no drop.
    if (Dragged == nullptr || Hit == nullptr || Dragged == Hit || Dragged->IsSame(Hit))
        return;
    Drag->DstAddr = Hit->ToUnitAddr();
    Drag->SrcAddr = Dragged->ItemAddr;
    const bool Connected = Hit->ItemAddr.UnitID != 0;
    Drag->EditType = Connected ? EC_ns::uet_SwapUnitsAccept : EC_ns::uet_ReConnectUnitAccept;
    Drag->EditResult = EC_ns::uer_UnknownResult;
    bool Handled = false;
    bool UpdateView = false;
    DoOnAction(105, Drag, Handled, UpdateView);
    Drag->Accepted = Drag->EditResult == EC_ns::uer_Accepted;
}

bool TVAQEditCtrlIOUnitBrowse::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    TCtrlIOUnitBrowseData* Dragged = nullptr;
    TCtrlIOUnitBrowseData* Hit = nullptr;
    TVAQUnitDragCtrlObj* Drag = OwnPortDrag(DragObject, Dragged, Hit);
    if (Drag == nullptr)
        return TVAQEditCtrlOUnitBase::DropObjects(DragObject);
    if (FBrowseMode != 6) {
        const bool Dropped = TEditControllerPXBOBase::DropObjects(DragObject);
        EC_ns::SendToECApp(EC_ns::VAQ_WM_EC_OBJECT_RELEASE, kBrowseDropDone, 0);
        return Dropped;
    }
    if (Drag->EditType == EC_ns::uet_SwapUnitsAccept)
        Drag->EditType = EC_ns::uet_SwapUnits;
    else if (Drag->EditType == EC_ns::uet_ReConnectUnitAccept)
        Drag->EditType = EC_ns::uet_ReConnectUnit;
    else
        return false;
    LockGUI();
    bool Done = false;
    try {
        ClearObjectLists();
        Done = ExecuteAction(105, Drag) && Drag->EditResult == EC_ns::uer_Success;
        UpdateObjectsList();
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Done;
}

void TVAQEditCtrlIOUnitBrowse::PrepareDragObjects(TVAQEditCtrlDragObject* DragObject) {
    TVAQEditCtrlOUnitBase::PrepareDragObjects(DragObject);
    if (DragObject == nullptr || (DragObject->GetFlags() & EC_ns::edfOwnSources) != 0)
        return;
    // The rows are made again by a drop before its action runs: the drag keeps copies of its own.
    std::vector<IVAQEditObject*> Rows;
    for (const TListObject& Entry : DragObject->GetDragSrcObjs())
        Rows.push_back(Entry.GetEditObject());
    DragObject->ClearDragSrcObjs();
    DragObject->SetFlags(EC_ns::edfOwnSources, true);
    for (IVAQEditObject* Row : Rows)
        DragObject->AddDragSrcObj(Row);
}

} // namespace Pxd_ns
