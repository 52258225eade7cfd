// The edit-controller base: construction and end, edit modes, context, slaves and masters, the message window.
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace EC_ns {

using namespace Bo_ns;

namespace {

// Controller category, DEBUG.
constexpr uint32_t kLabelFilterLog = 0x20005;

const char16_t* const kEditModeNames[] = {u"unknown",     u"cmEdit",  u"cmOff",   u"cmRestore",
                                          u"cmHibernate", u"cmSleep", u"cmWakeUp"};

bool IsAtOrBelowObject(IBlockObject* Candidate, IBlockObject* Object) {
    for (IBlockObject* Node = Candidate; Node != nullptr; Node = Node->GetParent())
        if (Node == Object)
            return true;
    return false;
}

} // namespace

const char16_t* EditModeName(int Mode) noexcept {
    if (Mode < -1 || Mode > cmWakeUp)
        return u"INVALID";
    return kEditModeNames[Mode + 1];
}

const char16_t* UpdateReasonName(uint32_t Reason) noexcept {
    switch (Reason) {
    case surComplete:
        return u"surComplete";
    case surContext:
        return u"surContext";
    case surSelection:
        return u"surSelection";
    case surGUIUpdate:
        return u"surGUIUpdate";
    case surContextFMS:
        return u"surContextFMS";
    case surExecActions:
        return u"surExecActions";
    case surModeChangeFMM:
        return u"surModeChangeFMM";
    case surBeginAction:
        return u"surBeginAction";
    case surStopedAction:
        return u"surStopedAction";
    case surDoneAction:
        return u"surDoneAction";
    case surDoDragOver:
        return u"surDoDragOver";
    case surGUIUpdateBE:
        return u"surGUIUpdateBE";
    default:
        return u"<UNKNOWN UpdtReason>";
    }
}

TVAQEditControllerBase::TVAQEditControllerBase(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : FContainer(Container), FInitControl(Init ? Init->ViewControl : nullptr) {
    FOptions.set(ecoAutoSelect);
    FOptions.set(ecoDefaultFrame);
    FWindow = ::AllocateHWnd(
        [this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) { return WindowProc(Wnd, Msg, WParam, LParam); });
}

TVAQEditControllerBase::~TVAQEditControllerBase() {
    if (FWindow != 0)
        ::DeallocateHWnd(FWindow);
    ReleaseVisualizer();
    // Release the slaves, then leave the masters.
    std::vector<TSlaveEntry> Slaves;
    Slaves.swap(FSlaves);
    for (const TSlaveEntry& Entry : Slaves) {
        if (auto* Controller = dynamic_cast<TVAQEditControllerBase*>(Entry.Slave)) {
            Controller->RemoveMaster(this);
            if (Controller->FRemote == this)
                Controller->FRemote = nullptr;
        }
        Entry.Slave->ReleaseMaster(this);
    }
    std::vector<TVAQEditControllerBase*> Masters;
    Masters.swap(FMasters);
    for (TVAQEditControllerBase* Master : Masters)
        Master->RemoveSlave(this);
    LeaveClipboard();
}

void TVAQEditControllerBase::Initialize() {
    InitOptions();
    if (FInitControl)
        SetViewControl(FInitControl);
}

void TVAQEditControllerBase::InitOptions() {
    DoInitOptions();
    if (FOptions.test(ecoNoDefaultFrame))
        FOptions.reset(ecoDefaultFrame);
    FOptionsInitialized = true;
}

void TVAQEditControllerBase::SetLabelFilter(const ICharFilter* Filter) {
    FLabelFilter = Filter;
    if (Filter == nullptr)
        return;
    const UnicodeString Name = GetName();
    VAQLog(kLabelFilterLog, u"Installed Char Input Filter '%s' for EC(%s)", UnicodeString(Filter->GetName()),
           Name.empty() ? UnicodeString(u"UNKNOWN") : Name);
}

void TVAQEditControllerBase::SetOption(uint8_t Option, bool On) {
    FOptions.set(Option, On);
    if (FOptions.test(ecoNoDefaultFrame))
        FOptions.reset(ecoDefaultFrame);
}

// ---- Edit modes ----

void TVAQEditControllerBase::StepEditMode(int8_t Mode) {
    const int8_t Old = FEditMode;
    OnEditModeChange(Mode, Old);
    FEditMode = Mode;
    if (Mode == cmOff || Mode == cmHibernate)
        SetContext(nullptr);
}

bool TVAQEditControllerBase::SetEditMode(int8_t Mode) {
    if (Mode < cmEdit || Mode > cmWakeUp)
        return false;
    if (FStates & ecsModeChange)
        return false;
    if (Mode == FEditMode)
        return true;
    FStates |= ecsModeChange;
    const int8_t Old = FEditMode;
    try {
        if (Old == cmOff && Mode == cmEdit)
            StepEditMode(cmRestore);
        StepEditMode(Mode);
    } catch (...) {
        FStates &= ~ecsModeChange;
        throw;
    }
    FStates &= ~ecsModeChange;
    if (Old == cmOff && Mode == cmEdit)
        UpdateContext();
    // Slaves that follow the master's mode.
    std::vector<TSlaveEntry> Snapshot = FSlaves;
    for (const TSlaveEntry& Entry : Snapshot) {
        if ((Entry.Flags & surModeChangeFMM) == 0)
            continue;
        if (std::none_of(FSlaves.begin(), FSlaves.end(), [&](const TSlaveEntry& E) { return E.Slave == Entry.Slave; }))
            continue;
        if (auto* Controller = dynamic_cast<TVAQEditControllerBase*>(Entry.Slave))
            Controller->SetEditMode(Mode);
    }
    return true;
}

bool TVAQEditControllerBase::Hibernate() {
    if (FEditMode == cmSleep)
        return true;
    return SetEditMode(cmHibernate) && SetEditMode(cmSleep);
}

bool TVAQEditControllerBase::WakeUp() {
    return SetEditMode(cmWakeUp) && SetEditMode(cmEdit);
}

// ---- Context ----

bool TVAQEditControllerBase::InitContext(TVAQEditControllerBase* Remote) {
    return true;
}

IBlockObject* TVAQEditControllerBase::ContextFromRemote(IBlockObject* Selected, bool& Handled) {
    Handled = false;
    return Selected;
}

bool TVAQEditControllerBase::GetContextFromMaster(TVAQEditControllerBase* Master, IBlockObject*& Out) {
    IBlockObject* Selected = Master ? ToBlockObject(Master->GetFirstSelectedEntry()) : nullptr;
    bool Handled = false;
    IBlockObject* Mapped = ContextFromRemote(Selected, Handled);
    Out = Handled ? Mapped : Selected;
    return true;
}

void TVAQEditControllerBase::SetContext(IBlockObject* Context, uint32_t Flags, TVAQEditControllerBase* Remote) {
    if (Context && !CheckContext(Context))
        return;
    const bool Changed = Context != FContext || Flags != 0;
    FStates |= ecsSettingContext;
    FContext = Context;
    if (Context)
        FRememberedContext = Context;
    InitOptions();
    BindUndoManager();
    const bool Reported = InitContext(Remote);
    FStates &= ~ecsSettingContext;
    if (!Changed && !Reported)
        return;
    ClearSelection(false);
    UpdateObjectsList();
    if (!Remote && FContext) {
        IVAQEditObject* Request = nullptr;
        LocateObject(Request);
        RunAutoSelect(Request);
    }
    UpdateSlaves(surContext);
    if (Reported)
        DoAfterContextChanged();
}

bool TVAQEditControllerBase::RunAutoSelect(IVAQEditObject* Request) {
    return FAutoSelect && FOptions.test(ecoAutoSelect) && FAutoSelect->PerformSelect(this, Request);
}

bool TAutoSelectFirst::PerformSelect(TVAQEditControllerBase* Controller, IVAQEditObject* Request) {
    if (!Controller)
        return false;
    IVAQEditObject* Own = nullptr;
    if (Request && Controller->IsOwnObject(Request, Own) && Own)
        return Controller->Select(Own, true);
    for (int32_t Index = 0; Index < Controller->GetObjectCount(); ++Index)
        if (Controller->IsObjectSelectable(Index))
            return Controller->SelectIndex(Index, true);
    return false;
}

void TVAQEditControllerBase::UpdateContext() {
    if (FEditMode == cmOff || FEditMode == cmHibernate || FEditMode == cmSleep)
        return;
    IBlockObject* Context = FRememberedContext;
    if (OnGetContext) {
        IBlockObject* Result = nullptr;
        if (OnGetContext(this, Context, Result)) {
            SetContext(Result, 0, FRemote);
            return;
        }
    }
    if (FRemote) {
        IBlockObject* Out = nullptr;
        if (GetContextFromMaster(FRemote, Out))
            SetContext(Out, 1, FRemote); // taken again even when it is the same object
        return;
    }
    if (!Context)
        GetDefaultContext(Context);
    SetContext(Context, 0, nullptr);
}

void TVAQEditControllerBase::SetRmtEC(TVAQEditControllerBase* Remote) {
    if (Remote == this)
        return;
    if (FRemote && FRemote != Remote)
        FRemote->RemoveSlave(this);
    FRemote = Remote;
    if (!Remote) {
        SetContext(nullptr);
        return;
    }
    SetSlaveFlags(Remote, this, true, surSelection | surContext | surModeChangeFMM);
    UpdateContext();
}

TVAQEditControllerBase* TVAQEditControllerBase::FindRelatedController(uint32_t Kind) {
    if (GetControllerKind() == Kind)
        return this;
    for (const TSlaveEntry& Entry : FSlaves)
        if (auto* Controller = dynamic_cast<TVAQEditControllerBase*>(Entry.Slave))
            if (Controller->GetControllerKind() == Kind)
                return Controller;
    return nullptr;
}

// ---- Slaves ----

bool TVAQEditControllerBase::AddSlave(IVAQEditControllerSlave* Slave) {
    if (!Slave || Slave == static_cast<IVAQEditControllerSlave*>(this))
        return false;
    for (const TSlaveEntry& Entry : FSlaves)
        if (Entry.Slave == Slave)
            return false;
    FSlaves.push_back({Slave, Slave->GetSlaveFlags(), {}, false});
    if (auto* Controller = dynamic_cast<TVAQEditControllerBase*>(Slave))
        Controller->AddMaster(this);
    Slave->OnUpdate(this, surComplete);
    return true;
}

bool TVAQEditControllerBase::RemoveSlave(IVAQEditControllerSlave* Slave) {
    auto It = std::find_if(FSlaves.begin(), FSlaves.end(), [&](const TSlaveEntry& E) { return E.Slave == Slave; });
    if (It == FSlaves.end())
        return false;
    FSlaves.erase(It);
    if (auto* Controller = dynamic_cast<TVAQEditControllerBase*>(Slave)) {
        ForgetSleeper(Controller);
        Controller->RemoveMaster(this);
    }
    OnSlaveRemoved(Slave);
    return true;
}

bool TVAQEditControllerBase::SetSlaveFlags(TVAQEditControllerBase* Master, TVAQEditControllerBase* Slave, bool Add,
                                           uint32_t Flags, const std::vector<int32_t>& ActionIDs) {
    if (!Master || !Slave || Master == Slave)
        return false;
    if (!Add)
        return Master->RemoveSlave(Slave);
    auto Find = [&] {
        return std::find_if(Master->FSlaves.begin(), Master->FSlaves.end(), [&](const TSlaveEntry& E) {
            return E.Slave == static_cast<IVAQEditControllerSlave*>(Slave);
        });
    };
    if (Find() == Master->FSlaves.end())
        Master->AddSlave(Slave);
    auto It = Find();
    if (It == Master->FSlaves.end())
        return false; // the slave left again during its first update
    It->Flags |= Flags;
    for (int32_t ID : ActionIDs)
        if (ID >= 0 && ID < ECActionSetSize) {
            It->Actions.set(size_t(ID));
            It->HasActions = true;
        }
    return true;
}

void TVAQEditControllerBase::OnUpdate(IVAQEditController* Master, uint32_t Reason) {
    if (FRemote && Master == static_cast<IVAQEditController*>(FRemote) &&
        (Reason == surComplete || (Reason & (surSelection | surContext)) != 0))
        UpdateContext();
}

void TVAQEditControllerBase::ReleaseMaster(IVAQEditController* Master) {
    if (FRemote && Master == static_cast<IVAQEditController*>(FRemote)) {
        FRemote = nullptr;
        SetContext(nullptr);
    }
}

void TVAQEditControllerBase::UpdateSlaves(uint32_t Reason) {
    // Slaves may add or remove themselves while they are told: walk a snapshot, skip removed ones.
    std::vector<IVAQEditControllerSlave*> Snapshot;
    Snapshot.reserve(FSlaves.size());
    for (const TSlaveEntry& Entry : FSlaves)
        if (Reason == surComplete || (Entry.Flags & Reason) != 0 || (Entry.Slave->GetSlaveFlags() & Reason) != 0)
            Snapshot.push_back(Entry.Slave);
    for (IVAQEditControllerSlave* Slave : Snapshot) {
        if (std::none_of(FSlaves.begin(), FSlaves.end(), [&](const TSlaveEntry& E) { return E.Slave == Slave; }))
            continue;
        Slave->OnUpdate(this, Reason);
    }
}

void TVAQEditControllerBase::AddMaster(TVAQEditControllerBase* Master) {
    if (std::find(FMasters.begin(), FMasters.end(), Master) == FMasters.end())
        FMasters.push_back(Master);
}

void TVAQEditControllerBase::RemoveMaster(TVAQEditControllerBase* Master) {
    FMasters.erase(std::remove(FMasters.begin(), FMasters.end(), Master), FMasters.end());
    ForgetSleeper(Master);
}

void TVAQEditControllerBase::ForgetSleeper(TVAQEditControllerBase* Linked) {
    // A controller that left is no longer woken by this one's actions: it may be gone.
    FSleepers.erase(
        std::remove_if(FSleepers.begin(), FSleepers.end(), [&](const auto& S) { return S.first == Linked; }),
        FSleepers.end());
}

bool TVAQEditControllerBase::IsOwnObject(IVAQEditObject* Object, IVAQEditObject*& Own) {
    Own = nullptr;
    const int32_t Index = IndexOfObject(Object);
    if (Index < 0)
        return false;
    Own = GetObjectAt(Index);
    if (!Own)
        Own = Object;
    return true;
}

void TVAQEditControllerBase::DoRowDblClick(int32_t Row, int32_t Column) {
    OnCellDblClick(Row, Column);
    if (!NavigateOnDblClick)
        return;
    if (const TECRow* Each = GetRow(Row))
        if (IBlockObject* Block = CastToBlockObject(&Each->Entry, 0))
            SendToECApp(VAQ_WM_NAVIGATE_OBJECT, WPARAM(static_cast<IVAQEditController*>(this)), LPARAM(Block));
}

// ---- Messages ----

LRESULT TVAQEditControllerBase::WindowProc(HWND, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TECMessage Message{Msg, WParam, LParam, 0};
    DoHandleECMsg(Message);
    return Message.Result;
}

void TVAQEditControllerBase::DoHandleECMsg(TECMessage& Message) {
    switch (Message.Msg) {
    case 15: // a repaint request
    case VAQ_WM_EC_REFRESH:
        RefreshGUI(true);
        return;
    case VAQ_WM_EC_UPDATE_LIST:
        UpdateObjectsList();
        return;
    case VAQ_WM_EC_CHECK_CLICK:
        OnCheckStateChanged(int32_t(Message.WParam), int32_t(Message.LParam));
        return;
    case VAQ_WM_EC_REPORT_CHANGES:
        if (Message.WParam != 0) {
            const bool Newly = (FStates & ecsDataChanged) == 0;
            FStates |= ecsDataChanged;
            if (Newly)
                SendToECApp(VAQ_WM_EC_DATA_CHANGED, WPARAM(static_cast<IVAQEditController*>(this)), 0);
        } else {
            FStates &= ~ecsDataChanged;
        }
        return;
    case VAQ_WM_EC_UPDATE_CONTEXT:
        UpdateContext();
        return;
    case VAQ_WM_EC_OBJECT_RELEASE:
        if (Message.WParam == ECObjectReleaseCode)
            DropReferencesBelow(reinterpret_cast<IBlockObject*>(Message.LParam));
        return;
    default:
        Message.Result = SendToECApp(Message.Msg, Message.WParam, Message.LParam);
        return;
    }
}

void TVAQEditControllerBase::DropReferencesBelow(IBlockObject* Object) {
    if (!Object)
        return;
    if (FRememberedContext && IsAtOrBelowObject(FRememberedContext, Object))
        FRememberedContext = nullptr;
    DropListReferencesBelow(FReselect, Object);
    if (FDragObject)
        FDragObject->DropReferencesBelow(Object);
    DropClipboardReferencesBelow(Object);
    if (FContext && IsAtOrBelowObject(FContext, Object)) {
        FContext = nullptr;
        // What the controller read from the context goes with it.
        InitContext(nullptr);
        ClearSelection(false);
        ClearRows();
        UpdateSlaves(surContext);
        return;
    }
    // Rows at or below the object go; the rest keep their selection.
    bool Any = false;
    for (const TECRow& Row : FRows) {
        IBlockObject* Block = ToBlockObject(&Row.Entry);
        if (Block && IsAtOrBelowObject(Block, Object)) {
            Any = true;
            break;
        }
    }
    if (Any) {
        std::vector<TECRow> Kept;
        std::vector<uint8_t> KeptSelected;
        std::vector<int32_t> NewIndex(FRows.size(), -1);
        for (size_t I = 0; I < FRows.size(); ++I) {
            IBlockObject* Block = ToBlockObject(&FRows[I].Entry);
            if (Block && IsAtOrBelowObject(Block, Object))
                continue;
            NewIndex[I] = int32_t(Kept.size());
            TECRow Row = FRows[I];
            Row.Parent = Row.Parent >= 0 ? NewIndex[size_t(Row.Parent)] : -1;
            Kept.push_back(std::move(Row));
            KeptSelected.push_back(FRowSelected[I]);
        }
        std::vector<int32_t> Order;
        for (int32_t Index : FSelectionOrder)
            if (NewIndex[size_t(Index)] >= 0)
                Order.push_back(NewIndex[size_t(Index)]);
        FDropRowIndex = FDropRowIndex >= 0 ? NewIndex[size_t(FDropRowIndex)] : -1;
        FRows.swap(Kept);
        FRowSelected.swap(KeptSelected);
        FSelectionOrder.swap(Order);
        FIndexValid = false;
        RebuildSelectedList();
    }
}

// ---- Drag and drop ----

void TVAQEditControllerBase::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (!DragObject)
        return;
    DragObject->Accepted =
        DragObject->SourceController == this ? IsActionEnabled(ecaMoveByDrag) : IsActionEnabled(ecaAcceptForeign);
}

void TVAQEditControllerBase::InitDragObject(TVAQEditCtrlDragObject* DragObject) {
    if (!DragObject)
        return;
    DragObject->TargetController = nullptr;
    AcceptDrop(DragObject);
    if (DragObject->Accepted) {
        DragObject->TargetController = this;
        return;
    }
    std::vector<TSlaveEntry> Snapshot(FSlaves);
    for (const TSlaveEntry& Entry : Snapshot) {
        if (((Entry.Flags | Entry.Slave->GetSlaveFlags()) & surDoDragOver) == 0)
            continue;
        auto* Slave = dynamic_cast<TVAQEditControllerBase*>(Entry.Slave);
        if (!Slave)
            continue;
        Slave->AcceptDrop(DragObject);
        if (DragObject->Accepted) {
            DragObject->TargetController = Slave;
            return;
        }
    }
}

bool TVAQEditControllerBase::DoDrop(TVAQEditCtrlDragObject* DragObject) {
    if (!DragObject)
        return false;
    if (FDropRowIndex >= 0 && DragObject->DropRow == FDropRowIndex)
        return ExecuteAction(DragObject->ActionID, DragObject);
    TVAQEditControllerBase* Target = DragObject->TargetController ? DragObject->TargetController : this;
    Target->LockGUI();
    bool Result = false;
    try {
        Result = Target->DropObjects(DragObject);
    } catch (...) {
        Target->UnlockGUI();
        throw;
    }
    Target->UnlockGUI();
    FStates |= ecsDropped;
    return Result;
}

bool TVAQEditControllerBase::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (!DragObject || DragObject->SourceController != this || !IsActionEnabled(ecaMoveByDrag))
        return false;
    // Rows move only inside one container: rows of several, or of none, stay where they are.
    const TObjectsList& Rows = DragObject->GetDragSrcObjs();
    IBOBaseVector* Container = nullptr;
    for (const TListObject& Row : Rows) {
        IBOBaseVector* Of = GetSortableContainerOf(Row);
        if (!Of || (Container && Of != Container))
            return false;
        Container = Of;
    }
    return MoveObjects(DragObject->DropRow, Rows) > 0;
}

int32_t TVAQEditControllerBase::MoveSelection(int32_t Index) {
    TObjectsList Rows;
    for (const TListObject& Entry : GetSelectedList())
        Rows.push_back(Entry);
    if (Rows.empty())
        return 0;
    return MoveObjects(Index, Rows);
}

void TVAQEditControllerBase::DestroyDeferred() {
    if (FExecDepth > 0) {
        FDestroyPending = true;
        return;
    }
    delete this;
}

} // namespace EC_ns
