// The edit-controller base: numbered actions with their states, undo steps, forwarding to slaves, enabling, the
// action list and the set-property action.
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <exception>

namespace EC_ns {

using namespace Bo_ns;

namespace {

// Log code of action failures: level ERROR.
constexpr uint32_t kActionErrorLog = 0x10000002;

} // namespace

UnicodeString TVAQEditControllerBase::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaAdd:
        return u"Add";
    case ecaInsert:
        return u"Insert";
    case ecaPaste:
        return u"Copy/Paste";
    case ecaReplace:
        return u"Replace";
    case ecaDelete:
        return u"Delete";
    case ecaRename:
        return u"Rename";
    case ecaSetProperty:
    case ecaPropertyAction:
        return u"Change Property";
    case ecaSortAscending:
    case ecaSortDescending:
        return u"Sort";
    default:
        return Platform::Format(u"Unkown ActionType(%i) from %s", ActionID, GetName());
    }
}

UnicodeString TVAQEditControllerBase::GetActionCaption(int32_t ActionID, TVAQEditCtrlDragObject*) {
    Platform::TCustomAction* Action = FActions ? FActions->FindByTag(ActionID) : nullptr;
    return Action != nullptr ? Action->Caption : UnicodeString();
}

void TVAQEditControllerBase::SetActionSet(TECActionSet& Set, std::initializer_list<int32_t> IDs, bool On) {
    for (int32_t ID : IDs)
        if (ID >= 0 && ID < ECActionSetSize)
            Set.set(size_t(ID), On);
}

bool TVAQEditControllerBase::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID < 0 || ActionID >= ECActionSetSize)
        return false;
    bool Enabled;
    if (ActionID == ecaRename || ActionID == ecaSetProperty || ActionID == ecaPropertyAction) {
        const TObjectsList& List = DragObject ? DragObject->GetDragSrcObjs() : GetSelectedList();
        Enabled = !List.empty();
    } else {
        Enabled = FEnabled.test(size_t(ActionID));
    }
    if (OnIsActionEnabled)
        Enabled = OnIsActionEnabled(this, ActionID, Enabled);
    return Enabled;
}

bool TVAQEditControllerBase::IsExecutingAction(int32_t ActionID) const {
    if (ActionID == 0)
        return !FRunning.empty();
    return std::find(FRunning.begin(), FRunning.end(), ActionID) != FRunning.end();
}

void TVAQEditControllerBase::NotifyActionState(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject* Parameters) {
    DoOnNotifyActionState(this, ActionID, State, Parameters);
    if (OnActionState)
        OnActionState(this, Parameters, State, ActionID);
    // Masters and slaves that are controllers hear it too; they may leave while they are told.
    std::vector<TVAQEditControllerBase*> Linked(FMasters);
    for (const TSlaveEntry& Entry : FSlaves) {
        if (Entry.HasActions && !InSet(Entry.Actions, ActionID))
            continue;
        if (auto* Controller = dynamic_cast<TVAQEditControllerBase*>(Entry.Slave))
            Linked.push_back(Controller);
    }
    auto StillLinked = [&](TVAQEditControllerBase* Controller) {
        return std::find(FMasters.begin(), FMasters.end(), Controller) != FMasters.end() ||
               std::any_of(FSlaves.begin(), FSlaves.end(), [&](const TSlaveEntry& E) {
                   return E.Slave == static_cast<IVAQEditControllerSlave*>(Controller);
               });
    };
    for (TVAQEditControllerBase* Controller : Linked) {
        if (!StillLinked(Controller))
            continue;
        if (State == eatActionEnter)
            SleepOrWake(Controller, ActionID, State, Parameters);
        if (StillLinked(Controller))
            Controller->DoOnNotifyActionState(this, ActionID, State, Parameters);
        if (State == eatActionDone && StillLinked(Controller))
            SleepOrWake(Controller, ActionID, State, Parameters);
    }
    if (FOptions.test(ecoSendActionStates))
        SendToECApp(VAQ_WM_EC_ACTION_STATE, WPARAM(ActionID), LPARAM(State));
}

void TVAQEditControllerBase::SleepOrWake(TVAQEditControllerBase* Linked, int32_t ActionID, uint8_t State,
                                         TVAQEditCtrlDragObject* Parameters) {
    const bool Asked = Linked->SleepsDuringAction(ActionID, State, Parameters);
    auto Slept = std::find(FSleepers.begin(), FSleepers.end(), std::make_pair(Linked, FExecDepth));
    if (State == eatActionEnter) {
        // Only a controller at work goes to sleep: one that is off, or asleep already, stays as it is.
        if (Asked && Linked->GetEditMode() == cmEdit && Linked->Hibernate() && Slept == FSleepers.end())
            FSleepers.emplace_back(Linked, FExecDepth);
        return;
    }
    // eatActionDone: awake again when it asks, and always when this action put it to sleep.
    if (Slept != FSleepers.end())
        FSleepers.erase(Slept);
    else if (!Asked)
        return;
    if (Linked->GetEditMode() == cmSleep || Linked->GetEditMode() == cmHibernate)
        Linked->WakeUp();
}

bool TVAQEditControllerBase::AcceptsForwardedAction(TVAQEditControllerBase* Master, int32_t ActionID) {
    return true;
}

bool TVAQEditControllerBase::ForwardAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                                           std::vector<TVAQEditControllerBase*>& Visited) {
    std::vector<TSlaveEntry> Snapshot(FSlaves);
    for (const TSlaveEntry& Entry : Snapshot) {
        auto* Slave = dynamic_cast<TVAQEditControllerBase*>(Entry.Slave);
        if (!Slave || std::find(Visited.begin(), Visited.end(), Slave) != Visited.end())
            continue;
        Visited.push_back(Slave);
        if (((Entry.Flags | Slave->GetSlaveFlags()) & surExecActions) != 0 &&
            Slave->AcceptsForwardedAction(this, ActionID)) {
            Vaqinfo_ns::TVAQFI Trace(u"DoOnAction/Forward");
            return Slave->ExecuteAction(ActionID, Parameters);
        }
        if (Slave->ForwardAction(ActionID, Parameters, Visited))
            return true;
    }
    return false;
}

bool TVAQEditControllerBase::DoOnAction(int32_t, TVAQEditCtrlDragObject*, bool& Handled, bool&) {
    Handled = false;
    return false;
}

bool TVAQEditControllerBase::DoOnActionBase(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                            bool& UpdateView) {
    switch (ActionID) {
    case ecaSetProperty:
        Handled = true;
        UpdateView = true;
        return SetPropertyAction(Parameters);
    case ecaPropertyAction:
        Handled = true;
        UpdateView = true;
        return Parameters != nullptr &&
               PropertyRefAction(Parameters, ActionID, Parameters->GetParameter<UnicodeString>(u"Property"));
    case ecaPaste:
        Handled = true;
        UpdateView = true;
        return Paste();
    case ecaSortAscending:
    case ecaSortDescending:
        Handled = true;
        UpdateView = true;
        return SortByLabel(ActionID == ecaSortDescending);
    case ecaCopy:
    case ecaCut:
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(true)) {
            Handled = true;
            return Clipboard->FillFrom(this, ActionID == ecaCut ? ecmCut : ecmCopy);
        }
        return false;
    default:
        Handled = false;
        return false;
    }
}

bool TVAQEditControllerBase::ExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    if (ActionID < 0 || ActionID >= ECActionSetSize)
        return false;
    ++FExecDepth;
    FRunning.push_back(ActionID);
    const int32_t GUILockBefore = FGUILock;
    IUndoManager* Undo = InSet(FUndoSet, ActionID) ? GetUndoManager() : nullptr;
    bool StepOpen = false;
    bool Result = false;
    uint8_t Outcome = eatActionFailed;
    bool Stopped = false;
    try {
        NotifyActionState(ActionID, eatActionBegin, Parameters);
        if (OnBeginAction && !OnBeginAction(this, ActionID, Parameters)) {
            Stopped = true;
        } else {
            NotifyActionState(ActionID, eatActionEnter, Parameters);
            if (Undo) {
                Undo->BeginEdit();
                StepOpen = true;
                ++FOpenSteps;
                Undo->DescribeCurrent(GetActionCaption(ActionID, Parameters));
            }
            bool Handled = false;
            bool UpdateView = false;
            Result = DoOnAction(ActionID, Parameters, Handled, UpdateView);
            if (!Handled)
                Result = DoOnActionBase(ActionID, Parameters, Handled, UpdateView);
            if (!Handled) {
                std::vector<TVAQEditControllerBase*> Visited{this};
                Handled = Result = ForwardAction(ActionID, Parameters, Visited);
            }
            Outcome = !Handled ? eatActionNotHandled : (Result ? eatActionSucceded : eatActionFailed);
            if (!Handled)
                Result = false;
            if (StepOpen) {
                StepOpen = false;
                --FOpenSteps;
                if (Outcome == eatActionFailed)
                    Undo->UndoCurrent(GetActionTypeName(ActionID));
                else
                    Undo->EndEdit(GetActionTypeName(ActionID));
            }
            if (UpdateView)
                RefreshGUI(false);
        }
    } catch (const std::exception& E) {
        VAQLog(kActionErrorLog, u"Action %d of %s failed: %S", ActionID, GetName(), E.what());
        Outcome = eatActionFailed;
        Result = false;
    } catch (...) {
        VAQLog(kActionErrorLog, u"Action %d of %s failed with an unknown exception", ActionID, GetName());
        Outcome = eatActionFailed;
        Result = false;
    }
    // What a throwing handler left behind: the open step is undone, the lock level restored.
    if (StepOpen) {
        --FOpenSteps;
        try {
            Undo->UndoCurrent(GetActionTypeName(ActionID));
        } catch (...) {
            VAQLog(kActionErrorLog, u"Undoing the failed action %d of %s failed", ActionID, GetName());
        }
    }
    while (FGUILock > GUILockBefore)
        UnlockGUI();
    if (Parameters != nullptr)
        Parameters->Result = Result;
    try {
        if (Stopped) {
            NotifyActionState(ActionID, eatActionStopped, Parameters);
        } else {
            NotifyActionState(ActionID, Outcome, Parameters);
            DoAfterExecuteAction(ActionID, Parameters, Result);
            if (Undo && Result)
                DoAfterUndoStep(ActionID, Parameters);
        }
    } catch (...) {
        VAQLog(kActionErrorLog, u"Action %d of %s: a state handler failed", ActionID, GetName());
        Result = false;
    }
    // Done is announced on every path: the controllers put to sleep at Enter wake here.
    try {
        NotifyActionState(ActionID, eatActionDone, Parameters);
    } catch (...) {
        VAQLog(kActionErrorLog, u"Action %d of %s: a state handler failed", ActionID, GetName());
        Result = false;
    }
    // Those that a failing notice left asleep are woken all the same.
    std::vector<TVAQEditControllerBase*> Asleep;
    for (auto It = FSleepers.begin(); It != FSleepers.end();)
        if (It->second == FExecDepth) {
            Asleep.push_back(It->first);
            It = FSleepers.erase(It);
        } else {
            ++It;
        }
    for (TVAQEditControllerBase* Linked : Asleep) {
        try {
            Linked->WakeUp();
        } catch (...) {
            VAQLog(kActionErrorLog, u"Action %d of %s: waking a linked controller failed", ActionID, GetName());
        }
    }
    auto It = std::find(FRunning.rbegin(), FRunning.rend(), ActionID);
    if (It != FRunning.rend())
        FRunning.erase(std::next(It).base());
    if (--FExecDepth == 0 && FDestroyPending) {
        delete this;
        return Result;
    }
    return Result;
}

bool TVAQEditControllerBase::SetPropertyAction(TVAQEditCtrlDragObject* Parameters) {
    if (!Parameters || !Parameters->HasProperty(u"PropertyName") || !Parameters->HasProperty(u"PropertyValue"))
        return false;
    const UnicodeString Name = Parameters->GetParameter<UnicodeString>(u"PropertyName");
    if (Name.empty())
        return false;
    TVAQPropertyData Value;
    Parameters->GetParameterData(u"PropertyValue", Value);
    IVAQClass* Object = Parameters->GetParameter<IVAQClass*>(u"PropertyValue");
    if (Object)
        Value = Object;
    const UnicodeString ValueText = Parameters->GetParameter<UnicodeString>(u"PropertyValueStr");
    // The list may be the selection, which a notice could change: walk a copy.
    const TObjectsList& Given =
        !Parameters->GetDragSrcObjs().empty() ? Parameters->GetDragSrcObjs() : GetSelectedList();
    TObjectsList Targets;
    for (const TListObject& Entry : Given)
        Targets.push_back(Entry);
    TObjectsList Written;
    for (const TListObject& Entry : Targets)
        if (IVAQEditObject* Object = SetOneProperty(Entry, Name, Value, ValueText))
            Written.push_back(TListObject(Object));
    const bool Any = !Written.empty();
    Parameters->SetParameter(u"ResProperty", int32_t(Any ? 1 : 0));
    if (Any)
        NotifyObjectsChanged(ecaSetProperty, Written);
    return Any;
}

IVAQEditObject* TVAQEditControllerBase::SetOneProperty(const TListObject& Row, const UnicodeString& Name,
                                                       const TVAQPropertyData& Value, const UnicodeString& ValueText) {
    IBlockObject* Block = CastToBlockObject(&Row, ecaSetProperty);
    auto* Manager =
        Block ? dynamic_cast<IVAQPropertyManager*>(Block) : dynamic_cast<IVAQPropertyManager*>(Row.GetEditObject());
    if (!Manager)
        return nullptr;
    TVAQPropertyRef Ref = Manager->FindProperty(Name);
    if (!Ref.IsValid())
        return nullptr;
    IUndoManager* Undo = GetUndoManager();
    if (Undo && Block)
        Undo->SaveObject(Block, u"Set", Name, ValueText);
    if (Ref->SetValue(Value) > 0) {
        IVAQEditObject* Edit = Row.GetEditObject();
        return Edit ? Edit : dynamic_cast<IVAQEditObject*>(Block);
    }
    if (Undo && Block)
        Undo->DiscardLastObject();
    return nullptr;
}

bool TVAQEditControllerBase::SortByLabel(bool Descending) {
    const TListObject* Row = GetFirstSelectedEntry();
    if (!Row && GetObjectCount() > 0)
        Row = &GetRow(0)->Entry;
    IBOBaseVector* Vector = Row ? GetSortableContainerOf(*Row) : nullptr;
    auto* Sortable = dynamic_cast<ISortableContainer*>(Vector);
    if (!Vector || !Sortable || Vector->Size() < 2)
        return false;
    // The wanted order: by label ignoring case, equal labels in their order.
    std::vector<std::pair<UnicodeString, IBlockObject*>> Wanted;
    for (uint32_t I = 0; I < Vector->Size(); ++I) {
        IBlockObject* Element = Vector->GetByIndex(I);
        auto* Edit = dynamic_cast<IVAQEditObject*>(Element);
        Wanted.emplace_back(Edit ? Edit->GetLabel().UpperCase() : UnicodeString(), Element);
    }
    std::stable_sort(Wanted.begin(), Wanted.end(),
                     [&](const auto& A, const auto& B) { return Descending ? B.first < A.first : A.first < B.first; });
    IUndoManager* Undo = GetUndoManager();
    const UnicodeString Caption = GetActionTypeName(Descending ? ecaSortDescending : ecaSortAscending);
    if (Undo) {
        Undo->BeginEdit();
        Undo->SaveObject(dynamic_cast<IBlockObject*>(Vector), Caption, {}, {});
    }
    bool Moved = false;
    try {
        for (uint32_t To = 0; To < Wanted.size(); ++To) {
            const int32_t From = Vector->GetIndexOf(Wanted[To].second);
            if (From >= 0 && uint32_t(From) != To && Sortable->Move(uint32_t(From), To, 1))
                Moved = true;
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    CloseEditStep(Undo, Caption, Moved);
    if (Moved)
        UpdateObjectsList();
    return Moved;
}

bool TVAQEditControllerBase::SyncAppLink() {
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (!Clipboard)
        return false;
    bool Verdict = false;
    if (Clipboard->GetStamp() == FSeenStamp && Clipboard->FindVerdict(this, Verdict))
        return Verdict;
    FSeenStamp = Clipboard->GetStamp();
    Verdict = !Clipboard->IsEmpty() && CanPaste() && AcceptsPaste(*Clipboard);
    Clipboard->StoreVerdict(this, Verdict);
    return Verdict;
}

void TVAQEditControllerBase::CloseEditStep(IUndoManager* Undo, const UnicodeString& Caption, bool Keep) {
    if (!Undo)
        return;
    // Inside the step of one of this controller's actions only the level is closed: that action's
    // failure rolls the whole step back, so the enclosing step is never cut short here.
    if (Keep || FOpenSteps > 0)
        Undo->EndEdit(Caption);
    else
        Undo->UndoCurrent(Caption);
}

bool TVAQEditControllerBase::Paste() {
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (!Clipboard || Clipboard->IsEmpty() || !IsActionEnabled(ecaPaste) || !SyncAppLink())
        return false;
    const bool Cut = Clipboard->GetMode() == ecmCut;
    const UnicodeString Caption = Clipboard->GetPasteCaption();
    TVAQEditControllerBase* Source = Clipboard->GetSource();
    // The clipboard may change while the objects are pasted: work on a copy of its list, without the objects that
    // left their list since they were copied.
    TObjectsList Objects;
    Clipboard->ListLiveObjects(Objects);
    std::vector<IVAQEditObject*> Pasted;
    IUndoManager* Undo = GetUndoManager();
    if (Undo)
        Undo->BeginEdit();
    int32_t Count = 0;
    try {
        Count = PasteObjects(Objects, Cut, Pasted);
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    CloseEditStep(Undo, Caption, Count > 0);
    if (Count <= 0)
        return false;
    // A cut's originals have left their container: nothing may point at them any more.
    if (Cut) {
        if (TVAQEditClipboard* Now = GetEditClipboard(false))
            Now->Clear();
        if (Source && Source != this)
            Source->UpdateObjectsList();
    }
    UpdateObjectsList();
    if (FOptions.test(ecoSelectPasted)) {
        std::vector<int32_t> New;
        for (IVAQEditObject* Object : Pasted) {
            const int32_t Index = IndexOfObject(Object);
            if (Index >= 0)
                New.push_back(Index);
        }
        std::vector<int32_t> Old(FSelectionOrder);
        SetSelectionIndices(New, Old, true);
    }
    return true;
}

bool TVAQEditControllerBase::PropertyRefAction(TVAQEditCtrlDragObject* Parameters, int32_t ActionID,
                                               const UnicodeString& PropertyName) {
    if (!Parameters || FOptionFlag != 0 || PropertyName.empty())
        return false;
    IVAQClass* Given = Parameters->GetParameter<IVAQClass*>(u"Provider");
    IItemIDProvider* Provider = dynamic_cast<IItemIDProvider*>(Given);
    if (!Provider)
        if (auto* Providing = dynamic_cast<IItemIDProviding*>(Given))
            Provider = Providing->GetItemIDProvider();
    if (!Provider)
        return false;
    const bool HasValue = Parameters->HasProperty(u"Value");
    const bool On = HasValue && Parameters->GetParameter<bool>(u"Value");
    const uint32_t ID = Provider->GetID();
    const UnicodeString Caption = GetActionTypeName(ActionID);
    const TObjectsList& Targets =
        !Parameters->GetDragSrcObjs().empty() ? Parameters->GetDragSrcObjs() : GetSelectedList();
    // The list may be the selection, which a notification could change: walk a copy.
    TObjectsList Objects;
    for (const TListObject& Entry : Targets)
        Objects.push_back(Entry);
    IUndoManager* Undo = GetUndoManager();
    bool Any = false;
    for (const TListObject& Entry : Objects) {
        IBlockObject* Block = ToBlockObject(&Entry);
        auto* Manager = Block ? dynamic_cast<IVAQPropertyManager*>(Block)
                              : dynamic_cast<IVAQPropertyManager*>(Entry.GetEditObject());
        if (!Manager)
            continue;
        TVAQPropertyRef Ref = Manager->FindProperty(PropertyName);
        TVAQPropertyData Value;
        if (!Ref.IsValid() || !Ref->GetValue(Value))
            continue;
        auto* Bits = dynamic_cast<IItemIDBits*>(Value.AsObject());
        if (!Bits)
            continue;
        // Bit i of the set stands for the id FirstID + i.
        auto* Def = dynamic_cast<IVAQItemIDBitsDef*>(Bits->AsItemIDRefBase()->GetItemIDDef());
        const uint32_t FirstID = Def ? Def->GetFirstID() : 0;
        if (ID < FirstID || ID - FirstID >= 32)
            continue;
        const uint32_t Bit = ID - FirstID;
        const bool Wanted = HasValue ? On : !Bits->IsBitSet(Bit);
        if (Bits->IsBitSet(Bit) == Wanted)
            continue;
        if (Undo) {
            Undo->BeginEdit();
            Undo->SaveObject(Block, Caption, PropertyName, {});
        }
        bool Changed = false;
        try {
            Changed = Wanted ? Bits->SetBit(Bit) : Bits->ClearBit(Bit);
        } catch (...) {
            CloseEditStep(Undo, Caption, false);
            throw;
        }
        if (Undo) {
            if (!Changed)
                Undo->DiscardLastObject();
            Undo->EndEdit(Caption);
        }
        Any |= Changed;
    }
    return Any;
}

// ---- Action list ----

Platform::TActionList& TVAQEditControllerBase::GetActionList() {
    if (!FActions) {
        FActions = std::make_unique<Platform::TActionList>();
        FActions->OnUpdate = [this](Platform::TCustomAction* Action) {
            const int32_t ID = int32_t(Action->Tag);
            Action->Enabled = IsActionEnabled(ID);
            UpdateAction(Action);
            if (ID == ecaPaste && Action->Enabled) {
                TVAQEditClipboard* Clipboard = GetEditClipboard(false);
                Action->Caption =
                    Platform::Format(u"Paste %s", Clipboard ? Clipboard->GetDescription() : UnicodeString());
            }
        };
        RegisterActions();
    }
    return *FActions;
}

Platform::TCustomAction* TVAQEditControllerBase::AddAction(int32_t ID, const UnicodeString& Name,
                                                           const UnicodeString& Caption,
                                                           Platform::TCustomAction::TExecuteEvent Handler,
                                                           uint32_t ShortCut, const UnicodeString& Hint) {
    auto Action = std::make_unique<Platform::TCustomAction>();
    Action->Tag = ID;
    Action->Name = Name;
    Action->Caption = Caption;
    Action->Hint = Hint;
    Action->ShortCut = ShortCut;
    Action->OnExecute =
        Handler ? std::move(Handler) : [this](Platform::TCustomAction* Sender) { OnActionExecute(Sender); };
    if (!FActions)
        GetActionList();
    return FActions->Add(std::move(Action));
}

void TVAQEditControllerBase::UpdateActions() {
    GetActionList().UpdateActions();
}

bool TVAQEditControllerBase::SetActionHint(int32_t ActionID, const UnicodeString& Hint) {
    if (GetECAppHiddenMode() == 0)
        return false;
    Platform::TCustomAction* Action = FindAction(ActionID);
    if (!Action)
        return false;
    Action->Hint = Hint;
    return true;
}

void TVAQEditControllerBase::OnActionExecute(Platform::TCustomAction* Sender) {
    if (!Sender)
        return;
    LockGUI();
    try {
        ExecuteAction(int32_t(Sender->Tag), GetDragObject(int32_t(Sender->Tag)));
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
}

void TVAQEditControllerBase::OnActionExecuteB(Platform::TCustomAction* Sender) {
    if (Sender)
        ExecuteAction(int32_t(Sender->Tag), GetDragObject(int32_t(Sender->Tag)));
}

void TVAQEditControllerBase::OnActionExecuteNavigate(Platform::TCustomAction* Sender) {
    if (!Sender)
        return;
    ExecuteAction(int32_t(Sender->Tag), GetDragObject(int32_t(Sender->Tag)));
    if (TListObject* Entry = GetFirstSelectedEntry())
        SendToECApp(VAQ_WM_NAVIGATE_OBJECT, WPARAM(static_cast<IVAQEditController*>(this)),
                    LPARAM(ToBlockObject(Entry)));
}

TVAQEditCtrlDragObject* TVAQEditControllerBase::GetDragObject(int32_t ActionID, TVAQViewControl* Sender,
                                                              uint32_t Flags) {
    if (!FDragObject)
        FDragObject.reset(CreateDragObject(Sender));
    FDragObject->Reset();
    FDragObject->Control = Sender;
    FDragObject->SourceController = this;
    FDragObject->ActionID = ActionID;
    FDragObject->SetFlags(~0u, false);
    FDragObject->SetFlags(Flags, true);
    for (const TListObject& Entry : GetSelectedList())
        if (IVAQEditObject* Edit = Entry.GetEditObject())
            FDragObject->AddDragSrcObj(Edit);
        else if (auto* Edit2 = dynamic_cast<IVAQEditObject*>(ToBlockObject(&Entry)))
            FDragObject->AddDragSrcObj(Edit2);
    return FDragObject.get();
}

} // namespace EC_ns
