// The edit-controller base: rows, selection, the nested GUI lock, row keys and property texts.
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQUtil/VAQChecksum.h"

#include <algorithm>

namespace EC_ns {

using namespace Bo_ns;

namespace {

// The edit-object part of an entry's block object, or null.
IVAQEditObject* BlockRowEditObject(const TListObject& Entry) {
    if (Entry.IsType(typeid(IBlockObject)))
        return dynamic_cast<IVAQEditObject*>(Entry.GetObject<IBlockObject>());
    return nullptr;
}

// The edit object of an entry: stored as one, or the block object's edit-object part. Asked for every row a view
// draws or checks, so the common case is kept small enough to be inlined.
inline IVAQEditObject* RowEditObject(const TListObject& Entry) {
    if (IVAQEditObject* Edit = Entry.GetEditObject())
        return Edit;
    return BlockRowEditObject(Entry);
}

// The key of a row in the index: the address the entry holds, read without touching the object,
// so rows whose objects are gone (a restored undo step) are never dereferenced.
const void* RowKey(const TListObject& Entry) {
    if (IVAQEditObject* Edit = Entry.GetEditObject())
        return Edit;
    if (Entry.IsType(typeid(IBlockObject)))
        return Entry.GetObject<IBlockObject>();
    return nullptr;
}

IVAQPropertyManager* EntryPropertyManager(const TListObject* Entry) {
    if (!Entry)
        return nullptr;
    if (IBlockObject* Block = TVAQEditControllerBase::ToBlockObject(Entry))
        return dynamic_cast<IVAQPropertyManager*>(Block);
    if (IVAQEditObject* Edit = Entry->GetEditObject())
        return dynamic_cast<IVAQPropertyManager*>(Edit);
    return nullptr;
}

UnicodeString PropertyText(IVAQPropertyManager* Manager, const UnicodeString& Name) {
    UnicodeString Text;
    if (!Manager)
        return Text;
    TVAQPropertyRef Ref = Manager->FindProperty(Name);
    if (Ref.IsValid())
        Ref->GetText(Text);
    return Text;
}

} // namespace

// ---- Rows ----

void TVAQEditControllerBase::ClearRows() {
    FRows.clear();
    FRowSelected.clear();
    FSelectionOrder.clear();
    FSelected.Clear();
    FIndexValid = false;
    FDropRowIndex = -1;
    FDropRow.reset();
    FQueuedRows.clear();
}

void TVAQEditControllerBase::FillRows(const TListObject* Parent, int32_t ParentRow, uint16_t Level) {
    TObjectsList List;
    const int32_t OuterParent = FFillParentRow;
    FFillParentRow = ParentRow;
    try {
        FillObjectList(List, Parent, Level);
    } catch (...) {
        FFillParentRow = OuterParent;
        throw;
    }
    FFillParentRow = OuterParent;
    Sort(List);
    if (ParentRow >= 0 && size_t(ParentRow) < FRows.size())
        FRows[size_t(ParentRow)].ChildrenListed = true;
    for (TListObject& Entry : List) {
        FRows.emplace_back(std::move(Entry), ParentRow, Level);
        const int32_t Row = int32_t(FRows.size() - 1);
        if (FillsNestedLists() && Level < 0xFFFF && HasChildren(FRows.back().Entry)) {
            const TListObject Copy = FRows[size_t(Row)].Entry;
            FillRows(&Copy, Row, uint16_t(Level + 1));
        }
    }
}

void TVAQEditControllerBase::UpdateObjectsList() {
    if (FStates & ecsUpdatingLists)
        return;
    FStates |= ecsUpdatingLists;
    // The selected objects that are listed again stay selected. Their entries are kept, not copied, until then: a
    // row object the list owns stays alive, so no new row takes its address and the new row that is the same is found.
    TObjectsList Keep;
    const std::vector<int32_t> Hints(FSelectionOrder);
    for (int32_t Index : FSelectionOrder)
        Keep.push_back(std::move(FRows[size_t(Index)].Entry));
    ClearRows();
    try {
        if (FContext || FEditMode == cmEdit)
            FillRows(nullptr, -1, 0);
    } catch (...) {
        FStates &= ~ecsUpdatingLists;
        throw;
    }
    if (FOptions.test(ecoDropRow) && FEnabled.test(ecaAdd)) {
        FDropRow = std::make_unique<TVAQEditObjectDummy>(
            Platform::Format(u"Drop here to %s new %s ...", GetActionTypeName(ecaAdd), GetElementName()), 0, 0);
        FRows.push_back({TListObject(static_cast<IVAQEditObject*>(FDropRow.get())), -1, 0});
        FDropRowIndex = int32_t(FRows.size() - 1);
    }
    FRowSelected.assign(FRows.size(), 0);
    RebuildIndex();
    for (size_t K = 0; K < Keep.size(); ++K) {
        const int32_t Row = FindListedRow(Keep[K], Hints[K]);
        if (Row >= 0)
            SetRowSelected(Row, true);
    }
    RebuildSelectedList();
    FStates &= ~ecsUpdatingLists;
    UpdateSlaves(surComplete);
    SendToECApp(VAQ_WM_EC_DATA_CHANGED, WPARAM(static_cast<IVAQEditController*>(this)), 0);
    RefreshGUI(true);
}

bool TVAQEditControllerBase::CanExpandRow(int32_t Index) {
    if (Index < 0 || size_t(Index) >= FRows.size() || Index == FDropRowIndex || FillsNestedLists())
        return false;
    const TECRow& Row = FRows[size_t(Index)];
    return !Row.ChildrenListed && Row.Level < 0xFFFF && HasChildren(Row.Entry);
}

bool TVAQEditControllerBase::ExpandRow(int32_t Index) {
    if ((FStates & ecsUpdatingLists) || !CanExpandRow(Index))
        return false;
    FStates |= ecsUpdatingLists;
    const size_t Before = FRows.size();
    // The parent entry is read while the children are listed, before any row is appended.
    const TECRow& Parent = FRows[size_t(Index)];
    try {
        FillRows(&Parent.Entry, Index, uint16_t(Parent.Level + 1));
    } catch (...) {
        FRows.resize(Before);
        FStates &= ~ecsUpdatingLists;
        throw;
    }
    // The new rows come after every row there was: the indexes of the rows and of the selection stay.
    FRowSelected.resize(FRows.size(), 0);
    FIndexValid = false;
    FStates &= ~ecsUpdatingLists;
    const bool Added = FRows.size() > Before;
    if (Added)
        RefreshGUI(true);
    return Added;
}

void TVAQEditControllerBase::RebuildIndex() {
    FIndex.Reset(FRows.size());
    for (size_t I = 0; I < FRows.size(); ++I)
        if (const void* Key = RowKey(FRows[I].Entry))
            FIndex.Insert(Key, int32_t(I)); // the first row of an object wins
    FIndexValid = true;
}

int32_t TVAQEditControllerBase::FindListedRow(const TListObject& Entry, int32_t Hint) {
    if (!FIndexValid)
        RebuildIndex();
    if (const void* Key = RowKey(Entry)) {
        const int32_t Row = FIndex.Find(Key);
        if (Row >= 0)
            return Row;
    }
    // A row object of the list's own (a node row) is made anew at every fill: the new row that is the same stands
    // for it. Only an object the entry owns is asked, as one the entry refers to may be gone.
    IVAQEditObject* Old = (Entry.GetFlags() & lofClassCopy) != 0 ? Entry.GetEditObject() : nullptr;
    if (!Old)
        return -1;
    auto Same = [&](size_t Index) {
        IVAQEditObject* New = RowEditObject(FRows[Index].Entry);
        return New != nullptr && New != Old && Old->IsSame(New);
    };
    if (Hint >= 0 && size_t(Hint) < FRows.size() && Same(size_t(Hint)))
        return Hint;
    for (size_t Index = 0; Index < FRows.size(); ++Index)
        if (Same(Index))
            return int32_t(Index);
    return -1;
}

IVAQEditObject* TVAQEditControllerBase::BlockObjectAt(const TListObject& Entry) {
    return BlockRowEditObject(Entry);
}

const TECRow* TVAQEditControllerBase::GetRow(int32_t Index) const {
    if (Index < 0 || size_t(Index) >= FRows.size())
        return nullptr;
    return &FRows[size_t(Index)];
}

int32_t TVAQEditControllerBase::IndexOfObject(IVAQEditObject* Object) {
    if (!Object)
        return -1;
    if (!FIndexValid)
        RebuildIndex();
    const int32_t Row = FIndex.Find(Object);
    if (Row >= 0)
        return Row;
    // Rows stored as block objects are keyed by their block-object address.
    if (auto* Block = dynamic_cast<IBlockObject*>(Object))
        return FIndex.Find(static_cast<const void*>(Block));
    return -1;
}

uint32_t TVAQEditControllerBase::GetRowPathKey(int32_t Index) const {
    if (Index < 0 || size_t(Index) >= FRows.size())
        return 0;
    std::vector<uint32_t> IDs;
    for (int32_t Row = Index; Row >= 0; Row = FRows[size_t(Row)].Parent)
        IDs.push_back(FRows[size_t(Row)].Entry.id);
    UnicodeString Key;
    for (auto It = IDs.rbegin(); It != IDs.rend(); ++It)
        Key += It == IDs.rbegin() ? Platform::Format(u"%u", *It) : Platform::Format(u".%u", *It);
    Key = Key.UpperCase();
    std::vector<uint8_t> Bytes;
    Bytes.reserve(Key.size() * 2);
    for (char16_t Unit : Key) {
        Bytes.push_back(uint8_t(Unit & 0xFF));
        Bytes.push_back(uint8_t(Unit >> 8));
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

// ---- Selection ----

bool TVAQEditControllerBase::SetRowSelected(int32_t Index, bool On) {
    if (Index < 0 || size_t(Index) >= FRows.size())
        return false;
    if (On && (IsObjectHidden(Index) || !CanSelectObject(GetObjectAt(Index))))
        return false;
    if ((FRowSelected[size_t(Index)] != 0) == On)
        return false;
    if (!On && !AllowHook(GetObjectAt(Index)))
        return false;
    // The check may have changed the rows and the selection (a row's object replaced): a row it already took out of
    // the selection is not taken out again.
    if (!On && (size_t(Index) >= FRows.size() || FRowSelected[size_t(Index)] == 0))
        return true;
    FRowSelected[size_t(Index)] = On ? 1 : 0;
    if (On)
        FSelectionOrder.push_back(Index);
    else
        FSelectionOrder.erase(std::find(FSelectionOrder.begin(), FSelectionOrder.end(), Index));
    return true;
}

void TVAQEditControllerBase::RebuildSelectedList() {
    FSelected.Clear();
    for (int32_t Index : FSelectionOrder)
        FSelected.push_back(FRows[size_t(Index)].Entry);
}

void TVAQEditControllerBase::SelectionChanged(bool Notify) {
    RebuildSelectedList();
    if (!Notify)
        return;
    const uint8_t OldFlag = FOptionFlag;
    FOptionFlag = 1;
    try {
        DoOnSelectChange();
        if (OnSelectionChanged)
            OnSelectionChanged(this);
    } catch (...) {
        FOptionFlag = OldFlag;
        throw;
    }
    FOptionFlag = OldFlag;
    UpdateSlaves(surSelection);
    if (NavigateOnSelect && !FSelected.empty())
        SendToECApp(VAQ_WM_NAVIGATE_OBJECT, WPARAM(static_cast<IVAQEditController*>(this)),
                    LPARAM(ToBlockObject(&FSelected[0])));
    RefreshGUI(false);
}

bool TVAQEditControllerBase::IsSelected(int32_t Index) const {
    return Index >= 0 && size_t(Index) < FRowSelected.size() && FRowSelected[size_t(Index)] != 0;
}

bool TVAQEditControllerBase::IsSelected(IVAQEditObject* Object) {
    return IsSelected(IndexOfObject(Object));
}

bool TVAQEditControllerBase::Select(IVAQEditObject* Object, bool Notify) {
    const int32_t Index = IndexOfObject(DoCanSelect(Object));
    if (Index < 0)
        return false;
    std::vector<int32_t> Old(FSelectionOrder);
    return SetSelectionIndices({Index}, Old, Notify) || IsSelected(Index);
}

bool TVAQEditControllerBase::SelectIndex(int32_t Index, bool Notify) {
    if (Index < 0 || size_t(Index) >= FRows.size())
        return false;
    std::vector<int32_t> Old(FSelectionOrder);
    return SetSelectionIndices({Index}, Old, Notify) || IsSelected(Index);
}

void TVAQEditControllerBase::SelectAll(bool Notify) {
    bool Changed = false;
    for (size_t I = 0; I < FRows.size(); ++I)
        Changed |= SetRowSelected(int32_t(I), true);
    if (Changed)
        SelectionChanged(Notify);
}

bool TVAQEditControllerBase::Deselect(int32_t Index, bool Notify) {
    if (!SetRowSelected(Index, false))
        return false;
    SelectionChanged(Notify);
    return true;
}

void TVAQEditControllerBase::ClearSelection(bool Notify) {
    if (FSelectionOrder.empty())
        return;
    // Each selected row's deselection check runs on a snapshot of the selection: a check may change the rows and the
    // selection, so a row is asked only while it still holds the same object and is still selected.
    std::vector<std::pair<int32_t, const void*>> Snapshot;
    for (int32_t Index : FSelectionOrder)
        Snapshot.emplace_back(Index, GetObjectAt(Index));
    for (const auto& [Index, Object] : Snapshot)
        if (size_t(Index) < FRows.size() && FRowSelected[size_t(Index)] != 0 && GetObjectAt(Index) == Object)
            (void)AllowHook(GetObjectAt(Index));
    for (int32_t Index : FSelectionOrder)
        FRowSelected[size_t(Index)] = 0;
    FSelectionOrder.clear();
    SelectionChanged(Notify);
}

void TVAQEditControllerBase::GetSelectionIndices(std::vector<int32_t>& Indices) const {
    Indices = FSelectionOrder;
    std::sort(Indices.begin(), Indices.end());
}

bool TVAQEditControllerBase::SetSelectionIndices(const std::vector<int32_t>& New, const std::vector<int32_t>& Old,
                                                 bool Notify) {
    bool Changed = false;
    for (int32_t Index : Old)
        if (std::find(New.begin(), New.end(), Index) == New.end())
            Changed |= SetRowSelected(Index, false);
    for (int32_t Index : New)
        Changed |= SetRowSelected(Index, true);
    if (Changed)
        SelectionChanged(Notify);
    return Changed;
}

TObjectsList& TVAQEditControllerBase::GetSelectedList() {
    return FGUILock > 0 ? FReselect : FSelected;
}

int32_t TVAQEditControllerBase::GetSelectedIndex() const {
    return FSelectionOrder.size() == 1 ? FSelectionOrder.front() : -1;
}

TListObject* TVAQEditControllerBase::GetFirstSelectedEntry() {
    TObjectsList& List = GetSelectedList();
    return List.empty() ? nullptr : &List[0];
}

IVAQEditObject* TVAQEditControllerBase::GetFirstSelected() {
    TListObject* Entry = GetFirstSelectedEntry();
    return Entry ? RowEditObject(*Entry) : nullptr;
}

IBlockObject* TVAQEditControllerBase::ToBlockObject(const TListObject* Entry) {
    if (!Entry)
        return nullptr;
    if (Entry->IsType(typeid(IBlockObject)))
        return Entry->GetObject<IBlockObject>();
    // Asked for every selected row a slave follows: the cast is remembered per kind of row object.
    if (IVAQEditObject* Edit = Entry->GetEditObject())
        return MemoCast<IBlockObject>(Edit);
    return nullptr;
}

void TVAQEditControllerBase::CopyObjectList(const TObjectsList& Source, TObjectsList& Target) {
    const bool Own = FOptions.test(ecoOwnReferences);
    for (const TListObject& Entry : Source) {
        IVAQEditObject* Edit = Entry.GetEditObject();
        // An object that cannot be copied stays listed as a reference rather than leaving an empty entry.
        auto* Class = Own && Edit ? dynamic_cast<IVAQClass*>(Edit) : nullptr;
        if (Class && Class->IsCloneable())
            Target.push_back(TListObject(Edit, &Entry, true));
        else
            Target.push_back(Entry);
    }
}

// ---- GUI lock ----

void TVAQEditControllerBase::LockGUI(int32_t) {
    if (FGUILock++ == 0) {
        FReselect.Clear();
        FReselectHints = FSelectionOrder;
        for (int32_t Index : FSelectionOrder)
            FReselect.push_back(FRows[size_t(Index)].Entry);
        if (FVisualizer)
            FVisualizer->BeginUpdateView();
    }
}

void TVAQEditControllerBase::UnlockGUI(int32_t) {
    if (FGUILock == 0)
        return;
    if (--FGUILock > 0)
        return;
    // While the view is brought up to date its controls may report changes they did not get from the user; the
    // state bit lets handlers tell those apart. An unlock nested inside the refresh keeps it for the outer one.
    const bool WasUpdating = (FStates & ecsUpdatingGUI) != 0;
    FStates |= ecsUpdatingGUI;
    struct TRestore {
        uint32_t& States;
        bool Keep;
        ~TRestore() {
            if (!Keep)
                States &= ~ecsUpdatingGUI;
        }
    } Restore{FStates, WasUpdating};
    // Reselect the rows of the reselection list that are still listed.
    std::vector<int32_t> New;
    if (!FIndexValid)
        RebuildIndex();
    for (size_t K = 0; K < FReselect.size(); ++K) {
        const int32_t Row = FindListedRow(FReselect[K], K < FReselectHints.size() ? FReselectHints[K] : -1);
        if (Row >= 0)
            New.push_back(Row);
    }
    FReselect.Clear();
    FReselectHints.clear();
    std::vector<int32_t> Old(FSelectionOrder);
    ++FGUILock; // no refresh while the selection is set again
    bool Changed = false;
    try {
        Changed = SetSelectionIndices(New, Old, true);
    } catch (...) {
        --FGUILock;
        throw;
    }
    --FGUILock;
    (void)Changed;
    RefreshGUI(true);
    FQueuedRows.clear(); // the refresh showed them
    if (FVisualizer)
        FVisualizer->EndUpdateView();
    if (OnGUIUpdated)
        OnGUIUpdated(this);
}

void TVAQEditControllerBase::QueueObjectGUIUpdate(const std::vector<int32_t>& Rows) {
    for (int32_t Row : Rows)
        if (Row >= 0 && Row < GetObjectCount() &&
            std::find(FQueuedRows.begin(), FQueuedRows.end(), Row) == FQueuedRows.end())
            FQueuedRows.push_back(Row);
    if (FGUILock == 0 && !FQueuedRows.empty())
        UpdateObjectGUI();
}

void TVAQEditControllerBase::UpdateObjectGUI() {
    std::vector<int32_t> Rows;
    Rows.swap(FQueuedRows);
    DoOnSelectChange();
    UpdateSlaves(surGUIUpdate);
    if (FGUILock > 0 || !FVisualizer)
        return;
    // Rows of a list that was filled again since they were queued are not asked for.
    Rows.erase(std::remove_if(Rows.begin(), Rows.end(), [&](int32_t Row) { return Row >= GetObjectCount(); }),
               Rows.end());
    if (Rows.empty())
        FVisualizer->UpdateView();
    else
        FVisualizer->UpdateRows(Rows);
}

void TVAQEditControllerBase::NotifyObjectsChanged(int32_t ActionID, const TObjectsList& Rows) {
    if (!OnObjectsChanged)
        return;
    const uint8_t Kind = ActionID == ecaAdd ? 1 : ActionID == ecaDelete ? 2 : ActionID == ecaRename ? 3 : 0;
    OnObjectsChanged(this, ActionID, Rows.empty() ? nullptr : RowEditObject(Rows[0]), Kind);
}

void TVAQEditControllerBase::FillClipboardList(TObjectsList& List) {
    for (const TListObject& Entry : GetSelectedList())
        List.push_back(Entry);
}

void TVAQEditControllerBase::RefreshGUI(bool) {
    if (FGUILock > 0)
        return;
    ++FRefreshCount;
    if (FVisualizer)
        FVisualizer->UpdateView();
}

// ---- Property texts ----

UnicodeString TVAQEditControllerBase::DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName) {
    const TECRow* R = GetRow(Row);
    return R ? PropertyText(EntryPropertyManager(&R->Entry), PropertyName) : UnicodeString();
}

UnicodeString TVAQEditControllerBase::GetPropertyLabelText(const UnicodeString& PropertyName, bool CheckUnique) {
    TObjectsList& List = GetSelectedList();
    if (List.empty())
        return {};
    auto RowOf = [this](const TListObject& Entry) { return IndexOfObject(RowEditObject(Entry)); };
    UnicodeString Text = DoGetPropertyLabel(RowOf(List[0]), PropertyName);
    if (CheckUnique)
        for (size_t I = 1; I < List.size(); ++I)
            if (DoGetPropertyLabel(RowOf(List[I]), PropertyName) != Text) {
                Text += u"(Not unique!)";
                break;
            }
    return Text;
}

UnicodeString GetSelectedPropertyText(TVAQEditControllerBase* Controller, const UnicodeString& PropertyName) {
    if (!Controller)
        return {};
    IVAQPropertyManager* Manager = EntryPropertyManager(Controller->GetFirstSelectedEntry());
    if (!Manager)
        return {};
    TVAQPropertyRef Ref = Manager->FindProperty(PropertyName);
    UnicodeString Text;
    if (Ref.IsValid())
        Ref->GetText(Text);
    else
        Text = Platform::Format(u"%d", 0x7FFFFFFF);
    return Text;
}

IVAQClass* GetSelectedPropertyObject(TVAQEditControllerBase* Controller, const UnicodeString& PropertyName) {
    if (!Controller)
        return nullptr;
    IVAQPropertyManager* Manager = EntryPropertyManager(Controller->GetFirstSelectedEntry());
    if (!Manager)
        return nullptr;
    TVAQPropertyRef Ref = Manager->FindProperty(PropertyName);
    TVAQPropertyData Value;
    if (!Ref.IsValid() || !Ref->GetValue(Value))
        return nullptr;
    return Value.AsObject();
}

} // namespace EC_ns
