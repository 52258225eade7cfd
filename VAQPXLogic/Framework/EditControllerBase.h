// TVAQEditControllerBase: the base of every edit controller: edit modes, context, rows and selection, the nested GUI
// lock, numbered actions with their undo steps and notifications, slaves and masters, options and the
// controller's message window.
#pragma once

#include "Platform/CustomAction.h"
#include "Platform/Graphics.h"
#include "Platform/Messages.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQPXLogic/Framework/RowIndex.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Bo_ns {
class ICharFilter;
class IUndoManager;
class IBlockObject;
class IBOBaseVector;
class TVAQPropertyData;
} // namespace Bo_ns

namespace Vaqpaint_ns {
class IVAQCanvas;
}

namespace EC_ns {

class TVAQEditCtrlBaseInit;
class TVAQEditClipboard;
struct TECRowPaint;
class TVisualizerBase;
class TVAQEditControllerBase;

// The selection a controller makes by itself after a context change or an add (option 3).
class IAutoSelectBase {
public:
    // Selects the requested object when the controller lists it, else the helper's own choice; whether it selected.
    virtual bool PerformSelect(TVAQEditControllerBase* Controller, Bo_ns::IVAQEditObject* Request) = 0;
    virtual ~IAutoSelectBase() = default;
};

// Selects the request when it is the controller's own, else the first selectable row.
class TAutoSelectFirst : public IAutoSelectBase {
public:
    bool PerformSelect(TVAQEditControllerBase* Controller, Bo_ns::IVAQEditObject* Request) override;
};

using TECActionSet = std::bitset<ECActionSetSize>;
using TECOptionSet = std::bitset<256>;

// Internal state bits.
enum : uint32_t {
    ecsDropped = 0x1,
    ecsSettingContext = 0x10,
    ecsUpdatingLists = 0x20,
    ecsModeChange = 0x2000,
    ecsDataChanged = 0x4000, // state 14: changes were reported to the application
    ecsUpdatingGUI = 0x8000, // the last GUI unlock reselects and refreshes the view
};

// Options with a meaning in the base.
enum : uint8_t {
    ecoRenumberFrom0 = 1,
    ecoRenumberFrom1 = 2,
    ecoAutoSelect = 3,
    ecoDrawCellText = 6, // the view hands each cell's text to DrawCellText (view options 0x4 and 0x8)
    ecoOwnReferences = 5,
    ecoNoListSearchAboveContext = 7,
    ecoDefaultFrame = 10,
    ecoNoDefaultFrame = 11,
    ecoDropRow = 15,
    ecoSelectPasted = 16,
    ecoSendActionStates = 17,
};

// The message record of the controller's message window.
struct TECMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

// One row: its list entry, the row it hangs under (-1 at the root), its nesting level and whether its children were
// listed (ExpandRow).
struct TECRow {
    Bo_ns::TListObject Entry;
    int32_t Parent = -1;
    uint16_t Level = 0;
    bool ChildrenListed = false;
};

class TVAQEditControllerBase : public Bo_ns::TVAQEditObject, public IVAQEditController, public IVAQEditControllerSlave {
public:
    // Hooks (closures) the owner of the controller sets.
    using TSelectionChangedHook = std::function<void(TVAQEditControllerBase* Sender)>;
    using TBeforeActionHook =
        std::function<bool(TVAQEditControllerBase* Sender, int32_t ActionID, TVAQEditCtrlDragObject* Parameters)>;
    using TActionStateHook = std::function<void(TVAQEditControllerBase* Sender, TVAQEditCtrlDragObject* Parameters,
                                                uint8_t State, int32_t ActionID)>;
    using TGUIUpdatedHook = std::function<void(TVAQEditControllerBase* Sender)>;
    using TActionEnabledHook = std::function<bool(TVAQEditControllerBase* Sender, int32_t ActionID, bool Enabled)>;
    using TGetContextHook =
        std::function<bool(TVAQEditControllerBase* Sender, Bo_ns::IBlockObject* Object, Bo_ns::IBlockObject*& Result)>;
    // The objects of an action changed: the action, the first changed object and the undo kind (1 add, 2 delete,
    // 3 rename, else 0).
    using TObjectsChangedHook = std::function<void(TVAQEditControllerBase* Sender, int32_t ActionID,
                                                   Bo_ns::IVAQEditObject* First, uint8_t UndoKind)>;

    TVAQEditControllerBase(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init);
    ~TVAQEditControllerBase() override;
    TVAQEditControllerBase(const TVAQEditControllerBase&) = delete;
    TVAQEditControllerBase& operator=(const TVAQEditControllerBase&) = delete;

    // Called by the factory once the controller is built: binds the visualizer of the init object's control.
    virtual void Initialize();

    // ---- Identity ----
    uint32_t GetKind() override { return GetControllerKind(); }
    virtual uint32_t GetControllerKind() { return 0; }
    // Whether the controller is of the kind: its own; a family of controllers also answers the kind of its base.
    virtual bool IsControllerKind(uint32_t Kind) { return Kind == GetControllerKind(); }
    // The 16-bit type id of the controller's actions.
    virtual uint16_t GetTypeID() { return uint16_t(GetControllerKind() & 0xFFFF); }
    // Type id << 16 | action id.
    uint32_t GetUniqueActionID(uint16_t ActionID) { return (uint32_t(GetTypeID()) << 16) | ActionID; }
    UnicodeString GetName() override { return FName; }
    UnicodeString GetCaption() override { return FCaption; }
    void SetName(const UnicodeString& Name) { FName = Name; }
    void SetCaption(const UnicodeString& Caption) { FCaption = Caption; }
    UnicodeString GetLabel() override { return FName; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override { return nullptr; }
    IVAQEC_Container* GetECContainer() const noexcept { return FContainer; }
    HWND GetMessageWindow() const noexcept { return FWindow; }

    // ---- Edit modes ----
    int8_t GetEditMode() override { return FEditMode; }
    // Refused (false) while another change runs and for values outside 0..5; cmOff to cmEdit
    // passes through cmRestore; cmOff and cmHibernate clear the context; reaching cmEdit from
    // cmOff takes the context from the remote again; slaves with surModeChangeFMM follow.
    bool SetEditMode(int8_t Mode) override;
    // cmHibernate then cmSleep; nothing in cmSleep.
    bool Hibernate();
    // cmWakeUp then cmEdit.
    bool WakeUp();

    // ---- Context ----
    Bo_ns::IBlockObject* GetContext() override { return FContext; }
    // Takes the context (options, InitContext, rows, slaves, DoAfterContextChanged on a change).
    void SetContext(Bo_ns::IBlockObject* Context, uint32_t Flags = 0, TVAQEditControllerBase* Remote = nullptr);
    // Takes the context again from the resolution hook, the remote controller or the remembered object.
    void UpdateContext();
    // Follows the remote controller (registers as its slave; its selected object is the context); null clears.
    void SetRmtEC(TVAQEditControllerBase* Remote);
    TVAQEditControllerBase* GetRmtEC() const noexcept { return FRemote; }
    // The controller itself when of the kind, else the first of that kind among its slaves.
    TVAQEditControllerBase* FindRelatedController(uint32_t Kind);

    // ---- Slaves ----
    // Registers the slave and calls its OnUpdate(surComplete) once; a registered slave is left alone.
    bool AddSlave(IVAQEditControllerSlave* Slave) override;
    // Takes the slave out and tells OnSlaveRemoved; false when it was not registered.
    bool RemoveSlave(IVAQEditControllerSlave* Slave) override;
    // Makes Slave a slave of Master with the update flags and, for the action-state notices, a set of action ids.
    static bool SetSlaveFlags(TVAQEditControllerBase* Master, TVAQEditControllerBase* Slave, bool Add, uint32_t Flags,
                              const std::vector<int32_t>& ActionIDs = {});
    uint32_t GetSlaveFlags() override { return FSlaveFlags; }
    void SetOwnSlaveFlags(uint32_t Flags) noexcept { FSlaveFlags = Flags; }
    void OnUpdate(IVAQEditController* Master, uint32_t Reason) override;
    void ReleaseMaster(IVAQEditController* Master) override;
    size_t GetSlaveCount() const noexcept { return FSlaves.size(); }
    // Calls OnUpdate of every slave that wants the reason (surComplete: all).
    void UpdateSlaves(uint32_t Reason);

    // ---- Rows and selection ----
    // Clears the rows, fills them (FillObjectList), updates the slaves and reports the change.
    void UpdateObjectsList();
    // Empties the rows and the selection without telling anyone (a rebuild follows).
    void ClearObjectLists() { ClearRows(); }
    int32_t GetObjectCount() const noexcept { return int32_t(FRows.size()); }
    // The data object of a row, or null. Asked for every row a view draws or checks: an entry that holds an edit object
    // answers here, one that holds a block object through its edit-object part.
    Bo_ns::IVAQEditObject* GetObjectAt(int32_t Index) const {
        if (Index < 0 || size_t(Index) >= FRows.size())
            return nullptr;
        const Bo_ns::TListObject& Entry = FRows[size_t(Index)].Entry;
        if (Bo_ns::IVAQEditObject* Edit = Entry.GetEditObject())
            return Edit;
        return BlockObjectAt(Entry);
    }
    const TECRow* GetRow(int32_t Index) const;
    // Row of the object, or -1.
    int32_t IndexOfObject(Bo_ns::IVAQEditObject* Object);
    bool IsSelected(int32_t Index) const;
    bool IsSelected(Bo_ns::IVAQEditObject* Object);
    bool Select(Bo_ns::IVAQEditObject* Object, bool Notify = true);
    bool SelectIndex(int32_t Index, bool Notify = true);
    void SelectAll(bool Notify = true);
    bool Deselect(int32_t Index, bool Notify = true);
    void ClearSelection(bool Notify = true);
    void GetSelectionIndices(std::vector<int32_t>& Indices) const;
    // Selects the new rows not yet selected, deselects the old ones not in the new set; whether anything changed.
    bool SetSelectionIndices(const std::vector<int32_t>& New, const std::vector<int32_t>& Old, bool Notify);
    // The selection, or the reselection list while the GUI is locked.
    Bo_ns::TObjectsList& GetSelectedList() override;
    int32_t GetSelectedCount() { return int32_t(GetSelectedList().size()); }
    // The single selected row, else -1.
    int32_t GetSelectedIndex() const;
    Bo_ns::IVAQEditObject* GetFirstSelected();
    Bo_ns::TListObject* GetFirstSelectedEntry();
    // The entry's block object (directly, or through its edit object); null otherwise.
    static Bo_ns::IBlockObject* ToBlockObject(const Bo_ns::TListObject* Entry);
    // Copies the entries (private copies with option 5).
    void CopyObjectList(const Bo_ns::TObjectsList& Source, Bo_ns::TObjectsList& Target);
    // CRC-32 of the row's list ids from the root down ("%u" then ".%u", upper-cased, UTF-16LE); 0 without row.
    uint32_t GetRowPathKey(int32_t Index) const;
    bool IsObjectHidden(int32_t Index) const { return Index >= 0 && Index == FDropRowIndex; }
    // Whether the row may have children that are not listed yet (a controller that fills its nested lists at once
    // has none).
    bool CanExpandRow(int32_t Index);
    // Lists the children of the row once, when the view opens it: FillObjectList for the row, the new rows appended
    // after the last row; whether any was added.
    bool ExpandRow(int32_t Index);

    // ---- GUI lock ----
    void LockGUI(int32_t Flags = 0);
    // The last unlock reselects the rows still listed, refreshes once and ends the view update.
    void UnlockGUI(int32_t Flags = 0);
    bool IsGUILocked() const noexcept { return FGUILock > 0; }
    void RefreshGUI(bool Full = false);
    int32_t GetRefreshCount() const noexcept { return FRefreshCount; }

    // ---- Actions ----
    // Runs the action: Begin; the before-action hook (false: Stopped); Enter; DoOnAction, the
    // framework's own handler, then a slave taking forwarded actions; Succeded, NotHandled or
    // Failed; DoAfterExecuteAction; Done, last on every path. Ids in the undo set make one undo step.
    bool ExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) override;
    // True while the action runs (0: any action).
    bool IsExecutingAction(int32_t ActionID = 0) const;
    bool IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject = nullptr) override;
    bool IsActionOffered(int32_t ActionID) const { return InSet(FOffered, ActionID); }
    void SetActionSet(TECActionSet& Set, std::initializer_list<int32_t> IDs, bool On = true);
    TECActionSet& EnabledActions() noexcept { return FEnabled; }
    TECActionSet& OfferedActions() noexcept { return FOffered; }
    TECActionSet& UndoActions() noexcept { return FUndoSet; }
    // Adds an action with the id as tag; without handler the default one (lock, execute, unlock).
    Platform::TCustomAction* AddAction(int32_t ID, const UnicodeString& Name, const UnicodeString& Caption,
                                       Platform::TCustomAction::TExecuteEvent Handler = {}, uint32_t ShortCut = 0,
                                       const UnicodeString& Hint = {});
    Platform::TActionList& GetActionList();
    Platform::TCustomAction* FindAction(int32_t ID) { return GetActionList().FindByTag(ID); }
    // Sets each action's enabled state ("Paste %s" while 4 is enabled).
    void UpdateActions();
    // Sets the action's hint only while the application's hidden mode is above 0.
    bool SetActionHint(int32_t ActionID, const UnicodeString& Hint);
    void OnActionExecute(Platform::TCustomAction* Sender);
    void OnActionExecuteB(Platform::TCustomAction* Sender);
    // ExecuteAction, then sends the navigation message with the first selected object.
    void OnActionExecuteNavigate(Platform::TCustomAction* Sender);
    // The controller's parameter object for the action, prepared with this controller as source and its selection.
    TVAQEditCtrlDragObject* GetDragObject(int32_t ActionID, TVAQViewControl* Sender = nullptr, uint32_t Flags = 0);
    // The undo caption of the action.
    virtual UnicodeString GetActionTypeName(int32_t ActionID);
    // What the action does with these parameters, in words: the description of its undo step (whose title stays
    // GetActionTypeName). The action's caption in the action list by default, empty without one.
    virtual UnicodeString GetActionCaption(int32_t ActionID, TVAQEditCtrlDragObject* Parameters);
    // The paste verdict for the clipboard's content (not empty, CanPaste, AcceptsPaste), asked again only when the
    // content changed.
    bool SyncAppLink();
    // Pastes the edit clipboard's objects into the edited container while 4 is enabled and the verdict allows it,
    // in one undo step "Copy/Paste " or "Cut/Paste "; a cut's originals leave their container and the clipboard
    // empties. With option 16 the pasted objects become the selection. Whether anything was pasted.
    bool Paste();
    // The property-reference action: unless the option flag is set, applies the item id of the parameter
    // "Provider" (an item-id provider, or an object offering one) to the item-id set property of every object of
    // the parameters' object list (the selection when it is empty), one undo step per object titled by the
    // action's caption. With "Value" the set gets (true) or loses (false) the id; without it the id is toggled.
    // Whether anything changed.
    bool PropertyRefAction(TVAQEditCtrlDragObject* Parameters, int32_t ActionID, const UnicodeString& PropertyName);

    // ---- Drag and drop ----
    // Prepares a drag object for a drop on this controller: this controller or the first slave
    // registered for drop handling (surDoDragOver) that accepts it becomes its target.
    void InitDragObject(TVAQEditCtrlDragObject* DragObject);
    // Sets the accept flag: own drags while 53 is enabled, other controllers' while 55 is.
    virtual void AcceptDrop(TVAQEditCtrlDragObject* DragObject);
    // A drop: on the drop row the drag object's action runs here; else the accepting controller's
    // DropObjects runs under its GUI lock.
    bool DoDrop(TVAQEditCtrlDragObject* DragObject);
    // Moves the selected rows to the row index as one undo step ("Move "); the number moved.
    int32_t MoveSelection(int32_t Index);
    virtual void PrepareDragObjects(TVAQEditCtrlDragObject* DragObject) {}
    // A drag that started in this controller's view ended, dropped on a target or not; the drag object is finished.
    virtual void DoEndDrag(TVAQEditCtrlDragObject* DragObject, bool Dropped) {
        if (DragObject != nullptr)
            DragObject->Finished();
    }
    // Makes the controller's own drag object (once; GetDragObject reuses it); a family may make its own class.
    virtual TVAQEditCtrlDragObject* CreateDragObject(TVAQViewControl* Sender) {
        return new TVAQEditCtrlDragObject(Sender, this);
    }

    // ---- Auto selection ----
    // The helper that selects after a context change or an add while option 3 is set (owned; null: none).
    void SetAutoSelect(std::unique_ptr<IAutoSelectBase> AutoSelect) { FAutoSelect = std::move(AutoSelect); }
    // Whether the object is one of the controller's rows.
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object) {
        Bo_ns::IVAQEditObject* Own = nullptr;
        return IsOwnObject(Object, Own);
    }
    // Whether the controller answers for the object; Own gets the object of its row (the object itself when it is a
    // row).
    virtual bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own);
    bool IsObjectSelectable(int32_t Index) { return !IsObjectHidden(Index) && CanSelectObject(GetObjectAt(Index)); }
    // With option 3 and a helper: the helper's selection for the request; whether it selected.
    bool RunAutoSelect(Bo_ns::IVAQEditObject* Request);

    // ---- View hooks (defaults) ----
    virtual UnicodeString GetHintText(Bo_ns::IVAQEditObject* Row, int32_t Column) { return {}; }
    virtual uint32_t GetObjectTag(Bo_ns::IVAQEditObject* Row, int32_t Column) { return 0; }
    virtual void UpdateRowText(int32_t Row) {}
    // Whether the row may be deselected.
    virtual bool AllowHook(Bo_ns::IVAQEditObject* Row) { return true; }
    // The label-edit hook: whether the new text is taken.
    virtual bool DoLabelEdit(Bo_ns::IVAQEditObject* Row, const UnicodeString& Text,
                             TVAQEditCtrlDragObject* Parameters) {
        return false;
    }
    virtual UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) { return u"(not implemented)"; }
    virtual int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) { return -1; }
    virtual int32_t GetRowHeight(int32_t Row, int32_t DefaultHeight) { return DefaultHeight; }
    // Asked by a view with option 6 or view option 0x4 for each cell's text: the controller may draw it on the
    // canvas (in view coordinates, Cell the cell's rectangle) and clear DefaultDraw so the view draws no text there.
    // Draws nothing and leaves the view's drawing on by default.
    virtual void DrawCellText(Bo_ns::IVAQEditObject* Row, Vaqpaint_ns::IVAQCanvas& Canvas, int32_t Column,
                              const UnicodeString& Text, const Platform::TRect& Cell, bool& DefaultDraw) {}
    // Whether the view hands its cells' texts to DrawCellText: option 6, or the visualizer's view option 0x4.
    bool DrawsCellText() const;
    // Whether the controller draws the row itself (its lines and icon in Paint) instead of the default drawing.
    virtual bool GetRowPaint(int32_t Row, bool Selected, TECRowPaint& Paint) { return false; }
    virtual void OnCellDblClick(int32_t Row, int32_t Column) {}
    // The double click on a row (-1 without a position): OnCellDblClick, then with NavigateOnDblClick the navigation
    // message with the row's block object.
    virtual void DoRowDblClick(int32_t Row, int32_t Column);
    // A state of the row for its view; 0.
    virtual uint32_t GetRowState(int32_t Row) { return 0; }
    // The texts a view without rows shows as rows that cannot be selected; none.
    virtual void GetEmptyTreeTexts(std::vector<UnicodeString>& Texts) {}
    virtual int32_t GetCheckType(int32_t Row) { return 0; }
    virtual int32_t GetCheckState(int32_t Row) { return 0; }
    virtual void OnCheckStateChanged(int32_t Row, int32_t State) {}
    virtual UnicodeString GetTypeCaption() { return GetCaption(); }
    // Asked when a linked controller announces the states eatActionEnter and eatActionDone of an action: true at
    // the first puts this controller to sleep (Hibernate), true at the second wakes it (WakeUp). A controller put to
    // sleep by an action wakes when that action is done, whatever it answers then.
    virtual bool SleepsDuringAction(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject* Parameters) {
        return false;
    }
    // The row's object as block object for the action; ToBlockObject by default.
    virtual Bo_ns::IBlockObject* CastToBlockObject(const Bo_ns::TListObject* Row, int32_t ActionID) {
        return ToBlockObject(Row);
    }
    // Fires OnObjectsChanged for the action's rows (the first of them and the action's undo kind).
    virtual void NotifyObjectsChanged(int32_t ActionID, const Bo_ns::TObjectsList& Rows);
    // Remembers rows whose view must be updated; they are updated at once, or at the last GUI unlock while locked.
    void QueueObjectGUIUpdate(const std::vector<int32_t>& Rows);
    // Runs DoOnSelectChange, updates the slaves (surGUIUpdate) and the view: the queued rows, else all of it.
    void UpdateObjectGUI();
    // The container whose elements the row is among, for sorting and moving; null when none.
    virtual Bo_ns::IBOBaseVector* GetSortableContainerOf(const Bo_ns::TListObject& Row) { return nullptr; }

    // ---- Properties ----
    template <class T>
    static bool SetProperty(TVAQEditControllerBase* Controller, T Value, const UnicodeString& PropertyName,
                            TVAQViewControl* Sender = nullptr, const UnicodeString& ValueText = {});
    uint8_t GetOptionFlag() const noexcept { return FOptionFlag; }
    void SetOptionFlag(uint8_t Flag) noexcept { FOptionFlag = Flag; }
    // The label of the property for the first selected object; "(Not unique!)" appended when another differs.
    UnicodeString GetPropertyLabelText(const UnicodeString& PropertyName, bool CheckUnique);
    // A property an editor's pick gesture reports (its id and the caption of the clicked control); answers 1.
    // Controllers that use picks override it.
    virtual int32_t SetPickedProperty(uint32_t PropertyID, const UnicodeString& Caption) {
        FPickedProperty = PropertyID;
        FPickedCaption = Caption;
        return 1;
    }
    // The property of the last pick (0 before any) and the caption it came with.
    uint32_t GetPickedProperty() const noexcept { return FPickedProperty; }
    const UnicodeString& GetPickedCaption() const noexcept { return FPickedCaption; }

    // ---- Options and states ----
    bool GetOption(uint8_t Option) const { return FOptions.test(Option); }
    void SetOption(uint8_t Option, bool On = true);
    uint32_t GetStatesIntern() const noexcept { return FStates; }
    void SetStatesIntern(uint32_t Mask, bool On) noexcept { FStates = On ? (FStates | Mask) : (FStates & ~Mask); }

    // ---- Undo ----
    virtual Bo_ns::IUndoManager* GetUndoManager() { return FUndoManager; }
    void SetUndoManager(Bo_ns::IUndoManager* Manager) noexcept { FUndoManager = Manager; }

    // ---- Label editing ----
    // The filter the label editor of the controller's view applies to typed and pasted text (not owned; it must
    // outlive the controller); null lets every character through. Installing one is logged.
    void SetLabelFilter(const Bo_ns::ICharFilter* Filter);
    const Bo_ns::ICharFilter* GetLabelFilter() const noexcept { return FLabelFilter; }

    // ---- Visualizer ----
    void SetViewControl(TVAQViewControl* Control);
    TVisualizerBase* GetVisualizer() const noexcept { return FVisualizer.get(); }

    // ---- Messages ----
    // The handler of the message window: 1224 refresh, 1231 refill, 1232 check click, 1234 report
    // changes, 1235 context again, 0x434 code 5 references; others go to the application window.
    virtual void DoHandleECMsg(TECMessage& Message);
    // Drops the context, rows, selection, reselection list and drag object when they are the object or below it.
    void DropReferencesBelow(Bo_ns::IBlockObject* Object);
    // Forgets the context that switching on would take again (for a host that gives the context itself each time it
    // switches the controller on, after an edit that may have made that object anew while the controller was off).
    void ForgetRememberedContext() noexcept { FRememberedContext = nullptr; }

    // ---- Factory support ----
    // Deletes the controller now, or when its outermost ExecuteAction returns.
    void DestroyDeferred();
    void SetContainer(IVAQEC_Container* Container) noexcept { FContainer = Container; }

    // ---- Hooks ----
    TSelectionChangedHook OnSelectionChanged;
    TBeforeActionHook OnBeginAction;
    TActionStateHook OnActionState;
    TGUIUpdatedHook OnGUIUpdated;
    TActionEnabledHook OnIsActionEnabled;
    TGetContextHook OnGetContext;
    TObjectsChangedHook OnObjectsChanged;
    bool NavigateOnSelect = false;
    // A double click on a row sends the navigation message with the row's block object.
    bool NavigateOnDblClick = false;

protected:
    // ---- Virtual operations of derived controllers ----
    virtual void DoInitOptions() {}
    virtual void RegisterActions() {}
    // Whether the context changed (the framework then clears the selection and refills the rows).
    virtual bool InitContext(TVAQEditControllerBase* Remote);
    virtual void DoAfterContextChanged() {}
    // The context that the remote controller's selected object gives; Handled false lets the base map it.
    virtual Bo_ns::IBlockObject* ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled);
    // Asked by UpdateContext with a remote controller: false leaves context and rows alone; true takes Out as the
    // context and runs InitContext even for the same object. The default maps the master's selection through
    // ContextFromRemote.
    virtual bool GetContextFromMaster(TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out);
    // Asked with each offered context: may replace it by the object to edit (an element by its vector); false
    // refuses it and the old context stays.
    virtual bool CheckContext(Bo_ns::IBlockObject*& Context) { return true; }
    // The context to take when neither hook, remote nor a remembered object gives one.
    virtual void GetDefaultContext(Bo_ns::IBlockObject*& Context) {}
    // Maps the application's current object to the row object to select first.
    virtual bool LocateObject(Bo_ns::IVAQEditObject*& Object) { return false; }
    // Asked by Select before an object is selected; may hand back another object.
    virtual Bo_ns::IVAQEditObject* DoCanSelect(Bo_ns::IVAQEditObject* Object) { return Object; }
    // A view control was bound to the controller.
    virtual void OnVisualizerSet() {}
    // Updates an action's caption and visibility before it is shown.
    virtual void UpdateAction(Platform::TCustomAction* Action) {}
    virtual void BindUndoManager() {}
    virtual void OnEditModeChange(int8_t NewMode, int8_t OldMode) {}
    virtual void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) {}
    // The row whose children FillObjectList is asked for (-1 for the root rows).
    int32_t GetFillParentRow() const noexcept { return FFillParentRow; }
    // Orders the rows of one level after they were filled; nothing by default.
    virtual void Sort(Bo_ns::TObjectsList& Rows) {}
    // A slave was taken out (RemoveSlave).
    virtual void OnSlaveRemoved(IVAQEditControllerSlave* Slave) {}
    // Clipboard contents of Copy and Cut; the selection by default.
    virtual void FillClipboardList(Bo_ns::TObjectsList& List);
    // Writes the property of one row's object (action 58) as one object of the action's undo step; the object
    // written, or null when the row has no such property or the value was refused.
    virtual Bo_ns::IVAQEditObject* SetOneProperty(const Bo_ns::TListObject& Row, const UnicodeString& Name,
                                                  const Bo_ns::TVAQPropertyData& Value, const UnicodeString& ValueText);
    virtual bool HasChildren(const Bo_ns::TListObject& Row) { return false; }
    virtual bool FillsNestedLists() { return false; }
    virtual bool CanSelectObject(Bo_ns::IVAQEditObject* Object) { return true; }
    virtual void DoOnSelectChange() {}
    virtual UnicodeString DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName);
    virtual UnicodeString GetElementName() { return u"Element"; }
    // The controller's handler; Handled false passes the action to the framework's handler.
    virtual bool DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled, bool& UpdateView);
    // The framework's handlers: 58 and 59; derived branches add theirs.
    virtual bool DoOnActionBase(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled, bool& UpdateView);
    virtual void DoAfterExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool Succeeded) {}
    // Called on every action-state change of this controller, its masters and its slaves.
    virtual void DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                       TVAQEditCtrlDragObject* Parameters) {}
    // Called after the undo step of a completed action was closed.
    virtual void DoAfterUndoStep(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {}
    // Whether the clipboard's objects may be pasted here.
    virtual bool CanPaste() { return false; }
    // The branch's acceptance of the clipboard's objects; the base has no container and takes none.
    virtual bool AcceptsPaste(const TVAQEditClipboard& Clipboard) { return false; }
    // Puts copies of the objects into the edited container (a cut moves the originals there); the objects that
    // are now in the container are appended to Pasted. The base has no container and pastes nothing.
    virtual int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                                 std::vector<Bo_ns::IVAQEditObject*>& Pasted) {
        return 0;
    }
    virtual bool AcceptsForwardedAction(TVAQEditControllerBase* Master, int32_t ActionID);
    // The drop itself: the base moves own dragged rows to the drop row while 53 is enabled.
    virtual bool DropObjects(TVAQEditCtrlDragObject* DragObject);
    // Moves the rows to the index; the number moved. The base has no container and moves nothing.
    virtual int32_t MoveObjects(int32_t Index, const Bo_ns::TObjectsList& Rows) { return 0; }
    // The set-property action (58) on the selected objects (or the parameters' sources).
    bool SetPropertyAction(TVAQEditCtrlDragObject* Parameters);
    // Sorts the container of the selected (else the first) row by its elements' labels, ignoring case, up or down,
    // as one undo step; whether the order changed.
    bool SortByLabel(bool Descending);
    // Closes an edit step that a handler opened itself: kept, or rolled back; inside the step of an action of this
    // controller only the level is closed (the action's outcome decides for the whole step).
    void CloseEditStep(Bo_ns::IUndoManager* Undo, const UnicodeString& Caption, bool Keep);

    static bool InSet(const TECActionSet& Set, int32_t ID) {
        return ID >= 0 && ID < ECActionSetSize && Set.test(size_t(ID));
    }
    Bo_ns::TObjectsList& SelectedListRaw() noexcept { return FSelected; }

private:
    friend class TVAQEditClipboard; // asks FillClipboardList
    struct TSlaveEntry {
        IVAQEditControllerSlave* Slave;
        uint32_t Flags;
        TECActionSet Actions;
        bool HasActions;
    };

    void InitOptions();
    // The edit-object part of an entry's block object, or null.
    static Bo_ns::IVAQEditObject* BlockObjectAt(const Bo_ns::TListObject& Entry);
    // The controller's links to its visualizer and the shared clipboard (EditControllerLinks.cpp): the
    // visualizer is detached and goes; the clipboard forgets the controller, or the objects at or below one.
    void ReleaseVisualizer();
    void LeaveClipboard();
    void DropClipboardReferencesBelow(Bo_ns::IBlockObject* Object);
    void StepEditMode(int8_t Mode);
    void NotifyActionState(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject* Parameters);
    // A linked controller's sleep around an action of this one: asked at eatActionEnter and eatActionDone.
    void SleepOrWake(TVAQEditControllerBase* Linked, int32_t ActionID, uint8_t State,
                     TVAQEditCtrlDragObject* Parameters);
    void ForgetSleeper(TVAQEditControllerBase* Linked);
    bool ForwardAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                       std::vector<TVAQEditControllerBase*>& Visited);
    void ClearRows();
    void FillRows(const Bo_ns::TListObject* Parent, int32_t ParentRow, uint16_t Level);
    void RebuildIndex();
    void RebuildSelectedList();
    // The row of a kept entry: the row of its object, else for an entry that owns its object the row whose object
    // is the same (IsSame), tried first at the hint; -1 when none.
    int32_t FindListedRow(const Bo_ns::TListObject& Entry, int32_t Hint);
    void SelectionChanged(bool Notify);
    bool SetRowSelected(int32_t Index, bool On);
    void AddMaster(TVAQEditControllerBase* Master);
    void RemoveMaster(TVAQEditControllerBase* Master);
    LRESULT WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

    UnicodeString FName;
    UnicodeString FCaption;
    IVAQEC_Container* FContainer;
    TVAQViewControl* FInitControl = nullptr;
    // Deletes a visualizer where its class is known (EditControllerLinks.cpp).
    struct TVisualizerDelete {
        void operator()(TVisualizerBase* Visualizer) const noexcept;
    };
    std::unique_ptr<TVisualizerBase, TVisualizerDelete> FVisualizer;
    HWND FWindow = 0;

    int8_t FEditMode = cmOff;
    uint32_t FStates = 0;
    uint8_t FOptionFlag = 0;
    uint32_t FPickedProperty = 0;
    UnicodeString FPickedCaption;
    const Bo_ns::ICharFilter* FLabelFilter = nullptr;
    TECOptionSet FOptions;
    bool FOptionsInitialized = false;

    Bo_ns::IBlockObject* FContext = nullptr;
    Bo_ns::IBlockObject* FRememberedContext = nullptr;
    TVAQEditControllerBase* FRemote = nullptr;

    std::vector<TECRow> FRows;
    std::vector<uint8_t> FRowSelected;
    std::vector<int32_t> FSelectionOrder; // selected rows in the order they were selected
    Bo_ns::TObjectsList FSelected;
    Bo_ns::TObjectsList FReselect;
    std::vector<int32_t> FReselectHints; // the rows the reselection list's entries had
    TECRowIndex FIndex;                  // first row of each object address
    bool FIndexValid = false;
    int32_t FDropRowIndex = -1;
    int32_t FFillParentRow = -1;
    std::unique_ptr<Bo_ns::TVAQEditObjectDummy> FDropRow;

    int32_t FGUILock = 0;
    int32_t FRefreshCount = 0;

    TECActionSet FEnabled;
    TECActionSet FOffered;
    TECActionSet FUndoSet;
    std::unique_ptr<Platform::TActionList> FActions;
    std::vector<int32_t> FRunning; // ids of the actions that run, innermost last
    int32_t FExecDepth = 0;
    int32_t FOpenSteps = 0; // undo steps that running actions of this controller opened
    bool FDestroyPending = false;
    std::unique_ptr<TVAQEditCtrlDragObject> FDragObject;
    std::unique_ptr<IAutoSelectBase> FAutoSelect;
    Bo_ns::IUndoManager* FUndoManager = nullptr;
    uint64_t FSeenStamp = ~uint64_t(0);

    std::vector<TSlaveEntry> FSlaves;
    // Linked controllers that an action of this one put to sleep, with the depth of that action.
    std::vector<std::pair<TVAQEditControllerBase*, int32_t>> FSleepers;
    std::vector<int32_t> FQueuedRows; // rows whose view waits for an update
    std::vector<TVAQEditControllerBase*> FMasters;
    uint32_t FSlaveFlags = 0;
};

template <class T>
bool TVAQEditControllerBase::SetProperty(TVAQEditControllerBase* Controller, T Value, const UnicodeString& PropertyName,
                                         TVAQViewControl* Sender, const UnicodeString& ValueText) {
    if (!Controller || Controller->GetOptionFlag() != 0)
        return false;
    TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(ecaSetProperty, Sender, 0);
    if (!Parameters)
        return false;
    Parameters->SetParameter(u"PropertyName", PropertyName);
    Parameters->SetParameter(u"PropertyValue", Value);
    Parameters->SetParameter(u"PropertyValueStr", ValueText);
    const bool set =
        Controller->ExecuteAction(ecaSetProperty, Parameters) && Parameters->GetParameter<int32_t>(u"ResProperty") == 1;
    if (set)
        Controller->UpdateObjectsList();
    // The carrier is emptied for the next action, its parameters with it, whatever the action did.
    Parameters->Reset();
    return set;
}

// The text of the property of the controller's first selected object (the text of 0x7FFFFFFF when
// the object lacks it); empty with no selection or no property manager.
UnicodeString GetSelectedPropertyText(TVAQEditControllerBase* Controller, const UnicodeString& PropertyName);
// The value object of the property of the first selected object; null when missing.
Bo_ns::IVAQClass* GetSelectedPropertyObject(TVAQEditControllerBase* Controller, const UnicodeString& PropertyName);

} // namespace EC_ns
