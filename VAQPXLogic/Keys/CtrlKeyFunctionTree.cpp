// The key-function tree: its root from the context's module and carrier types, its rows from the catalogue, which
// functions may be picked, the pick through the followed keys controller, and the broadcasts it follows.
#include "VAQPXLogic/Keys/CtrlKeyFunctionTree.h"

#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using Keyfunctions_ns::TKFCatalogue;
using Keyfunctions_ns::TKFInfo;
using Keyfunctions_ns::TKFStructInfo;

namespace {

// A function offered only as the key's current function, and one offered only in the service modes.
constexpr int32_t CurrentOnlyFlag = 0x0001;
constexpr int32_t ServiceOnlyFlag = 0x8000;
// The values of the key-function broadcast.
enum : WPARAM {
    kfbHibernate = 1,
    kfbWakeUp = 2,
    kfbWakeUpToo = 3,
    kfbHibernateToo = 4,
    kfbWakeUpAgain = 5,
    kfbOff = 7,
};
// A context change or a rebuild of the lists is running.
constexpr uint32_t BusyStates = ecsSettingContext | ecsUpdatingLists;

bool ServiceMode() {
    return GetECAppHiddenMode() > 0;
}

TKFCatalogue* Catalogue() {
    return GetKeyFunctionCatalogue();
}

// The module type of a key: its carrier's.
uint16_t KeyModuleType(IKey* Key) {
    IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : nullptr;
    return Carrier != nullptr ? static_cast<uint16_t>(Carrier->GetCarrierPartID() & 0xFFFFu) : 0;
}

IBlockObject* BlockOfKey(IKey* Key) {
    return Key != nullptr ? dynamic_cast<IBlockObject*>(Key) : nullptr;
}

IBlockObject* BlockOfCarrier(IKeyCarrier* Carrier) {
    if (Carrier == nullptr)
        return nullptr;
    if (IPXObject* Object = Carrier->AsPXObject())
        return Object->AsBlockObject();
    return dynamic_cast<IBlockObject*>(Carrier);
}

bool IsFunctionNode(const TKFStructInfo* Node) {
    return Node != nullptr && Node->InfoType == Keyfunctions_ns::kitFunction;
}

// Each function node of the list becomes the catalogue's record of the function (its id provider).
void ReplaceByRecords(TObjectsList& List) {
    for (TListObject& Entry : List) {
        const TKFStructInfo* Node = KeyFunctionNodeOf(Entry.GetEditObject());
        if (IsFunctionNode(Node) && Node->Provider != nullptr)
            Entry = TListObject(Node->Provider, Entry.id, Entry.name, Entry.tag);
    }
}

} // namespace

TKFStructInfo* KeyFunctionNodeOf(IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<TKFStructInfo*>(Object) : nullptr;
}

TCtrlKeyFunctionTree::TCtrlKeyFunctionTree(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"KeyFunctionTree");
    SetActionSet(EnabledActions(), {54, ecaKeyFunctionSelect, ecaKeyFunctionsReload});
    Register(true);
}

TCtrlKeyFunctionTree::~TCtrlKeyFunctionTree() {
    Register(false);
}

void TCtrlKeyFunctionTree::Register(bool On) {
    Vaqapp::IVAQApp* App = GetECApplication();
    if (App == nullptr || GetMessageWindow() == 0)
        return;
    App->SetMessageDispatching(Vaqapp::VAQ_WM_PX5APP_KEYFUNCTIONS, GetMessageWindow(), On, false);
    App->SetMessageDispatching(Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT, GetMessageWindow(), On, false);
}

void TCtrlKeyFunctionTree::DoInitOptions() {
    SetOption(4);
}

void TCtrlKeyFunctionTree::RegisterActions() {
    AddAction(ecaKeyFunctionSelect, u"ECA_KEY_SET_KEYFUNCTION", u"Select");
    AddAction(ecaKeyFunctionsReload, u"ECA_KEYFUNCTIONS_LOAD_CFG", u"Reload Config");
}

// ---- the context

void TCtrlKeyFunctionTree::GetDefaultContext(IBlockObject*& Context) {
    Context = FKey != nullptr ? BlockOfKey(FKey) : BlockOfCarrier(FCarrier);
}

bool TCtrlKeyFunctionTree::GetContextFromMaster(TVAQEditControllerBase* Master, IBlockObject*& Out) {
    if (Master == nullptr)
        return false;
    TListObject* First = Master->GetFirstSelectedEntry();
    IBlockObject* Object = First != nullptr ? Master->CastToBlockObject(First, 0) : Master->GetContext();
    IKey* Key = Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
    IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : KeyCarrierOfObject(Object);
    Out = Key != nullptr ? BlockOfKey(Key) : BlockOfCarrier(Carrier);
    return Carrier != nullptr && Out != nullptr;
}

bool TCtrlKeyFunctionTree::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    IKey* Key = Context != nullptr ? dynamic_cast<IKey*>(Context) : nullptr;
    // A key brings its own carrier.
    IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : KeyCarrierOfObject(Context);
    const bool Changed = Key != FKey || Carrier != FCarrier;
    FKey = Key;
    FCarrier = Carrier;
    ComputeRoot();
    return Changed;
}

uint16_t TCtrlKeyFunctionTree::GetCarrierFilterMode() {
    const uint16_t ModuleType =
        FCarrier != nullptr ? static_cast<uint16_t>(FCarrier->GetCarrierPartID() & 0xFFFFu) : uint16_t(0);
    // 0 and 3: the key's own module type applies.
    if (FCarrier == nullptr || ModuleType == 0 || ModuleType == 3)
        return KeyModuleType(FKey);
    return ModuleType;
}

void TCtrlKeyFunctionTree::ComputeRoot() {
    FFilterModuleType = GetCarrierFilterMode();
    FFilterCarrierType = FCarrier != nullptr ? FCarrier->GetCarrierMode() : 0;
    FRootIndex = -1;
    TKFCatalogue* Kat = Catalogue();
    if (FCarrier == nullptr || Kat == nullptr)
        return;
    // A channel module has its own list only.
    if (FFilterModuleType == kfmChannel)
        FOverride = kfmNone;
    if (FOverride != kfmNone)
        FFilterModuleType = static_cast<uint16_t>(FOverride);
    int32_t Found = -1;
    if (Kat->KF_FindFirstAllowedBranch(FFilterCarrierType, FFilterModuleType, Found))
        FRootIndex = Found;
}

void TCtrlKeyFunctionTree::DoAfterContextChanged() {
    SelectKeyFunctionRow();
}

bool TCtrlKeyFunctionTree::SelectKeyFunctionRow() {
    TKFCatalogue* Kat = Catalogue();
    if (FKey == nullptr || FRootIndex < 0 || Kat == nullptr)
        return false;
    const int32_t Node = Kat->KF_FindFunctionInBranch(FRootIndex, FKey->GetFunctionID());
    if (Node < 0)
        return false;
    // The row of that node wherever it sits below the root.
    const TKFStructInfo* Wanted = &Kat->KF_GetStructInfo(Node);
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row)
        if (KeyFunctionNodeOf(GetObjectAt(Row)) == Wanted)
            return SelectIndex(Row);
    return false;
}

// ---- the filter mode the host sets

bool TCtrlKeyFunctionTree::SetFilterMode(int32_t Mode) {
    if (Mode == FOverride)
        return false;
    FOverride = Mode;
    return true;
}

int32_t TCtrlKeyFunctionTree::GetFilterMode() {
    if (FOverride == kfmNone && FKey != nullptr)
        FOverride = KeyModuleType(FKey);
    return FOverride;
}

uint16_t TCtrlKeyFunctionTree::GetModuleFilterMode() {
    TKFCatalogue* Kat = Catalogue();
    const uint16_t Function = FKey != nullptr ? FKey->GetFunctionID() : uint16_t(0);
    if (Function == 0 || Kat == nullptr)
        return 0;
    const TKFInfo& Info = Kat->KF_GetKFInfo(Function, false);
    if (!Kat->KF_IsValidInfo(Info) || Info.StructIndices.size() != 1)
        return 0;
    // Up from the function's node to its root; a parent always has a lower index than its children.
    int32_t At = *Info.StructIndices.begin();
    for (;;) {
        const TKFStructInfo& Node = Kat->KF_GetStructInfo(At);
        if (!Kat->KF_IsValidStructInfo(Node))
            return 0;
        if (Node.ParentIndex < 0) {
            const std::set<uint16_t>* Types = Kat->GetModuleTypeSet(Node.ModuleAllowedSet);
            return Types != nullptr && Types->size() == 1 ? *Types->begin() : uint16_t(0);
        }
        if (Node.ParentIndex >= At)
            return 0;
        At = Node.ParentIndex;
    }
}

// ---- rows

void TCtrlKeyFunctionTree::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    TKFCatalogue* Kat = Catalogue();
    if (Kat == nullptr)
        return;
    int32_t Index = FRootIndex;
    if (Parent != nullptr) {
        const TKFStructInfo* Node = KeyFunctionNodeOf(Parent->GetEditObject());
        Index = Node != nullptr ? static_cast<int32_t>(Parent->id) : -1;
    }
    if (Index < 0)
        return;
    const TKFStructInfo& Node = Kat->KF_GetStructInfo(Index);
    if (!Kat->KF_IsValidStructInfo(Node))
        return;
    for (const uint32_t Child : Node.Children) {
        const TKFStructInfo& Row = Kat->KF_GetStructInfo(static_cast<int32_t>(Child));
        if (!Kat->KF_IsValidStructInfo(Row))
            continue;
        auto* Object = const_cast<TKFStructInfo*>(&Row);
        List.push_back(TListObject(static_cast<IVAQEditObject*>(Object), Child, Object->GetLabel(), 0));
    }
}

bool TCtrlKeyFunctionTree::HasChildren(const TListObject& Row) {
    const TKFStructInfo* Node = KeyFunctionNodeOf(Row.GetEditObject());
    return Node != nullptr && Node->InfoType == Keyfunctions_ns::kitGroup && !Node->Children.empty();
}

UnicodeString TCtrlKeyFunctionTree::GetCellText(IVAQEditObject* Row, int32_t) {
    if (TKFStructInfo* Node = KeyFunctionNodeOf(Row))
        return Node->GetLabel();
    if (Row != nullptr && dynamic_cast<Bo_ns::TVAQEditObjectDummy*>(Row) != nullptr)
        return Row->GetLabel();
    return u"Invalid KeyFunction InfoObject";
}

void TCtrlKeyFunctionTree::GetEmptyTreeTexts(std::vector<UnicodeString>& Texts) {
    if (GetEditMode() == cmOff)
        return;
    if (GetContext() == nullptr || GetObjectCount() == 0) {
        Texts.push_back(u"No keyfunctions available here.");
        Texts.push_back(u"Select key or module.");
    }
}

bool TCtrlKeyFunctionTree::CanSelectObject(IVAQEditObject* Object) {
    const TKFStructInfo* Node = KeyFunctionNodeOf(Object);
    if (!IsFunctionNode(Node))
        return true;
    TKFCatalogue* Kat = Catalogue();
    if (Kat == nullptr)
        return false;
    const TKFInfo& Info = Kat->KF_GetKFInfo(Node->InfoIndex, true);
    if (!Kat->KF_IsValidInfo(Info))
        return false;
    if (FKey != nullptr) {
        const bool Passes = !((Info.Flags & CurrentOnlyFlag) != 0 && FKey->GetFunctionID() != Info.ID) &&
                            (Info.Flags & ServiceOnlyFlag) == 0;
        if (!Passes)
            return ServiceMode();
        return FKey->IsFunctionAllowed(Info.ID);
    }
    return (Info.Flags & CurrentOnlyFlag) == 0 && FFilterCarrierType != 0 &&
           Kat->KF_IsModuleTypeAllowedAt(FFilterModuleType, *Node) &&
           Kat->KF_IsCarrierTypeAllowedAt(FFilterCarrierType, *Node);
}

// ---- actions

bool TCtrlKeyFunctionTree::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    switch (ActionID) {
    case ecaKeyFunctionSelect: {
        TVAQEditControllerBase* Remote = GetRmtEC();
        return Remote != nullptr && Remote->IsActionEnabled(ecaKeySetFunction);
    }
    case ecaKeyFunctionsReload:
        return ServiceMode();
    case 54: {
        const TObjectsList& List = Parameters != nullptr && !Parameters->GetDragSrcObjs().empty()
                                       ? Parameters->GetDragSrcObjs()
                                       : GetSelectedList();
        if (List.empty())
            return false;
        for (const TListObject& Entry : List)
            if (!IsFunctionNode(KeyFunctionNodeOf(Entry.GetEditObject())))
                return false;
        return true;
    }
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

bool TCtrlKeyFunctionTree::SleepsDuringAction(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject* Parameters) {
    TVAQEditControllerBase* Source = Parameters != nullptr ? Parameters->SourceController : nullptr;
    if (Source == nullptr)
        return false;
    // The family test: every controller derived from the I/O unit controller base answers its kind.
    if (!Source->IsControllerKind(IOUnitControllerBaseKind) && !Source->IsControllerKind(ConsoleUnitControllerKind))
        return false;
    if (ActionID != ecaUnitSetMode && ActionID != ecaUnitSetType)
        return false;
    return (State == eatActionEnter && GetEditMode() != cmSleep) ||
           (State == eatActionDone && GetEditMode() == cmSleep);
}

void TCtrlKeyFunctionTree::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                 TVAQEditCtrlDragObject* Parameters) {
    // The own selection starts from the selected rows, never from what the parameters carried before.
    if (Sender == this && ActionID == ecaKeyFunctionSelect && State == eatActionBegin && Parameters != nullptr)
        Parameters->ClearDragSrcObjs();
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

bool TCtrlKeyFunctionTree::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                      bool& UpdateView) {
    switch (ActionID) {
    case ecaKeyFunctionSelect:
        Handled = true;
        UpdateView = true;
        return SelectFunction();
    case ecaKeyFunctionsReload:
        Handled = true;
        UpdateView = true;
        return Reload();
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

bool TCtrlKeyFunctionTree::SelectFunction() {
    TVAQEditControllerBase* Remote = GetRmtEC();
    if (Remote == nullptr || !Remote->IsActionEnabled(ecaKeySetFunction) || GetFirstSelected() == nullptr)
        return false;
    TVAQEditCtrlDragObject Parameters(nullptr, this);
    Parameters.ActionID = ecaKeySetFunction;
    for (const TListObject& Entry : GetSelectedList())
        if (IVAQEditObject* Object = Entry.GetEditObject())
            Parameters.AddDragSrcObj(Object);
    if (!IsActionEnabled(54, &Parameters))
        return false;
    ReplaceByRecords(Parameters.GetDragSrcObjs());
    // The keys the followed controller has selected take the function.
    for (const TListObject& Entry : Remote->GetSelectedList())
        if (IVAQEditObject* Object = Entry.GetEditObject())
            Parameters.GetDragHitObjs().push_back(TListObject(Object, Entry.id, Entry.name, Entry.tag));
    Remote->LockGUI();
    bool Result = false;
    try {
        Result = Remote->ExecuteAction(ecaKeySetFunction, &Parameters);
    } catch (...) {
        Remote->UnlockGUI();
        throw;
    }
    Remote->UnlockGUI();
    return Result;
}

bool TCtrlKeyFunctionTree::Reload() {
    TKFCatalogue* Kat = Catalogue();
    if (!ServiceMode() || Kat == nullptr)
        return false;
    // The rows point into the catalogue: they go before it is built again.
    ClearSelection(false);
    ClearObjectLists();
    const bool Loaded = Kat->LoadKeyFunctionsConfig(true);
    ComputeRoot();
    UpdateObjectsList();
    SelectKeyFunctionRow();
    return Loaded;
}

void TCtrlKeyFunctionTree::OnCellDblClick(int32_t Row, int32_t) {
    if (!IsFunctionNode(KeyFunctionNodeOf(GetObjectAt(Row))))
        return;
    if (!IsSelected(Row))
        SelectIndex(Row);
    if (IsActionEnabled(ecaKeyFunctionSelect))
        ExecuteAction(ecaKeyFunctionSelect, GetDragObject(ecaKeyFunctionSelect));
}

void TCtrlKeyFunctionTree::PrepareDragObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr)
        ReplaceByRecords(DragObject->GetDragSrcObjs());
}

// ---- messages

void TCtrlKeyFunctionTree::DoHandleECMsg(TECMessage& Message) {
    if (Message.Msg == Vaqapp::VAQ_WM_PX5APP_KEYFUNCTIONS) {
        Message.Result = 0;
        const bool Busy = (GetStatesIntern() & BusyStates) != 0;
        switch (Message.WParam) {
        case kfbHibernate:
        case kfbHibernateToo:
            if (!Busy)
                Hibernate();
            break;
        case kfbWakeUp:
        case kfbWakeUpToo:
        case kfbWakeUpAgain:
            if (!Busy)
                WakeUp();
            break;
        case kfbOff:
            SetEditMode(cmOff);
            break;
        default:
            break;
        }
        return;
    }
    if (Message.Msg == Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT) {
        Message.Result = 0;
        auto* Controller = reinterpret_cast<TVAQEditControllerBase*>(Message.LParam);
        if (Controller == nullptr || Controller == this)
            return;
        if (Message.WParam == eke_KeyEdit_Start) {
            SetRmtEC(Controller);
            SetEditMode(cmEdit);
            if (FKeyChanged != nullptr)
                FKeyChanged(FKeyChangedData, this);
        } else if (Message.WParam == eke_KeyEdit_Stop && Controller == GetRmtEC()) {
            SetRmtEC(nullptr);
        }
        return;
    }
    TEditControllerPXBOBase::DoHandleECMsg(Message);
}

} // namespace Pxd_ns
