// The object groups of the current project and the tagging of the objects handed to the controller.
#include "VAQPXLogic/Global/CtrlObjGroups.h"

#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECColorSeam.h"
#include "VAQPXLogic/Global/GlobalProject.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IObjectGroup;
using Bo_ns::IObjectTag;

namespace {

constexpr UINT MessagesHeard[] = {Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, Vaqapp::VAQ_WM_EC_ANNOUNCE};
// The other code with which an object going away is announced.
constexpr WPARAM ObjectGoingCode = 10;

bool IsAtOrBelow(IBlockObject* Object, IBlockObject* Top) {
    for (IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (Up == Top)
            return true;
    return false;
}

// The first object on the way up from the object that is taggable, of a taggable class and an edit object.
IVAQTaggableObject* TaggableOwner(IBlockObject* Object, IBlockObject*& Block) {
    for (IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent()) {
        auto* Taggable = dynamic_cast<IVAQTaggableObject*>(Up);
        if (Taggable != nullptr && Taggable->IsTaggableClass() && dynamic_cast<Bo_ns::IVAQEditObject*>(Up) != nullptr) {
            Block = Up;
            return Taggable;
        }
    }
    Block = nullptr;
    return nullptr;
}

// The object an entry stands for: an I/O-unit browser row for the object it shows.
IBlockObject* EntryObject(const Bo_ns::TListObject& Entry) {
    Bo_ns::IVAQEditObject* Edit = Entry.GetEditObject();
    if (auto* Row = Edit != nullptr ? dynamic_cast<Px_ctrls::TCtrlIOUnitBrowseData*>(Edit) : nullptr)
        Edit = Row->GetShownObject();
    if (Edit != nullptr)
        return dynamic_cast<IBlockObject*>(Edit);
    return TVAQEditControllerBase::ToBlockObject(&Entry);
}

Bo_ns::TObjectGroups* CurrentGroups() {
    IPXProject* Project = ActiveProject();
    Bo_ns::IObjectTagManager* Manager = Project != nullptr ? Project->GetTagManager() : nullptr;
    Bo_ns::IBOBaseVector* Groups = Manager != nullptr ? Manager->GetGroups() : nullptr;
    return Groups != nullptr ? dynamic_cast<Bo_ns::TObjectGroups*>(Groups) : nullptr;
}

IPXProject* ProjectAbove(IBlockObject* Object) {
    for (IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (auto* Project = dynamic_cast<IPXProject*>(Up))
            return Project;
    return nullptr;
}

} // namespace

TEditControllerObjGroups::TEditControllerObjGroups(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ecaAdd, ecaDelete, ecaColor});
    // One undo step per group added or removed, and one for all the tags a box touches.
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaApplyGroup});
    Dispatch(true);
}

TEditControllerObjGroups::~TEditControllerObjGroups() {
    Dispatch(false);
}

void TEditControllerObjGroups::Dispatch(bool On) {
    Vaqapp::IVAQApp* App = GetECApplication();
    if (App == nullptr || GetMessageWindow() == 0)
        return;
    for (UINT Message : MessagesHeard)
        App->SetMessageDispatching(Message, GetMessageWindow(), On, true);
}

// ---- context

bool TEditControllerObjGroups::CheckContext(IBlockObject*& Context) {
    Bo_ns::TObjectGroups* Groups = CurrentGroups();
    if (Groups == nullptr)
        return false;
    Context = Groups;
    return true;
}

bool TEditControllerObjGroups::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    if (Context == nullptr)
        return false;
    auto* Groups = dynamic_cast<Bo_ns::TObjectGroups*>(Context);
    IBlockObject* Parent = Context->GetParent();
    auto* Manager = Parent != nullptr ? dynamic_cast<Bo_ns::TObjectTagManager*>(Parent) : nullptr;
    const bool Changed = Groups != FGroups || Manager != FTagManager;
    FGroups = Groups;
    FTagManager = Manager;
    if (Changed)
        SetObjects(Bo_ns::TObjectsList(nullptr, u"ECObjGrps_Empty"));
    return Changed;
}

uint32_t TEditControllerObjGroups::GetNewElementID() {
    return FGroups != nullptr ? FGroups->GetHighestUniqueID(FirstGroupID, LastGroupID) : FirstGroupID;
}

// ---- current objects and references

void TEditControllerObjGroups::ClearObjects() {
    LockGUI();
    FObjects.clear();
    FObjectBlocks.clear();
    FSlots.clear();
    EraseReferences();
    UnlockGUI();
    RefreshGUI(true);
}

void TEditControllerObjGroups::EraseReferences() {
    FReferences.clear();
    FIDs.clear();
}

void TEditControllerObjGroups::SetObjects(const Bo_ns::TObjectsList& List) {
    LockGUI();
    ClearObjects();
    FObjects.reserve(List.size());
    for (const Bo_ns::TListObject& Entry : List) {
        IBlockObject* Block = nullptr;
        IVAQTaggableObject* Taggable = TaggableOwner(EntryObject(Entry), Block);
        if (Taggable == nullptr)
            continue;
        AppendObject(Taggable, Block);
        AddObjectRef(Block);
    }
    UnlockGUI();
    RefreshGUI(true);
}

void TEditControllerObjGroups::AppendObject(IVAQTaggableObject* Object, IBlockObject* Block) {
    FObjects.push_back(Object);
    FObjectBlocks.push_back(Block);
    FSlots.emplace_back();
}

void TEditControllerObjGroups::RemoveCurrentObject(size_t Index) {
    FObjects.erase(FObjects.begin() + static_cast<ptrdiff_t>(Index));
    FObjectBlocks.erase(FObjectBlocks.begin() + static_cast<ptrdiff_t>(Index));
    FSlots.erase(FSlots.begin() + static_cast<ptrdiff_t>(Index));
}

void TEditControllerObjGroups::AddObjectRef(IBlockObject* Object) {
    if (Object == nullptr)
        return;
    FReferences.push_back(Object);
    FIDs.push_back(std::make_unique<Bo_ns::TUID>(nullptr, 0, Object));
}

void TEditControllerObjGroups::RemoveObjectRef(IBlockObject* Object) {
    if (Object == nullptr)
        return;
    auto Found = std::find(FReferences.begin(), FReferences.end(), Object);
    if (Found != FReferences.end())
        FReferences.erase(Found);
    // The first id whose path is the object's.
    Bo_ns::TUID Path(nullptr, 0, Object);
    const UnicodeString Text = Path.ToString();
    auto Same = std::find_if(FIDs.begin(), FIDs.end(), [&](const auto& ID) { return ID->ToString() == Text; });
    if (Same != FIDs.end())
        FIDs.erase(Same);
}

void TEditControllerObjGroups::ForgetBelow(IBlockObject* Object) {
    if (Object == nullptr)
        return;
    std::vector<IBlockObject*> Going;
    for (IBlockObject* Reference : FReferences)
        if (IsAtOrBelow(Reference, Object))
            Going.push_back(Reference);
    for (IBlockObject* Reference : Going)
        RemoveObjectRef(Reference);
    bool Removed = false;
    for (size_t Index = FObjects.size(); Index-- > 0;)
        if (IsAtOrBelow(FObjectBlocks[Index], Object)) {
            RemoveCurrentObject(Index);
            Removed = true;
        }
    if (FGroups != nullptr && IsAtOrBelow(FGroups, Object)) {
        // The project goes: so do the groups, the manager and whatever is left of the ids.
        FGroups = nullptr;
        FTagManager = nullptr;
        FIDs.clear();
        FReferences.clear();
    }
    if (Removed)
        RefreshGUI(true);
}

// ---- rows

Bo_ns::IObjectGroup* TEditControllerObjGroups::GroupAtRow(int32_t Row) const {
    const TECRow* Entry = GetRow(Row);
    if (Entry == nullptr || Entry->Level != 0)
        return nullptr;
    IBlockObject* Block = ToBlockObject(&Entry->Entry);
    return Block != nullptr ? dynamic_cast<IObjectGroup*>(Block) : nullptr;
}

void TEditControllerObjGroups::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent,
                                              uint16_t Level) {
    if (Level == 0) {
        TEditControllerPXBOBase::FillObjectList(List, Parent, Level);
        return;
    }
    IBlockObject* Block = Parent != nullptr ? ToBlockObject(Parent) : nullptr;
    auto* Group = Block != nullptr ? dynamic_cast<IObjectGroup*>(Block) : nullptr;
    if (Group == nullptr || FTagManager == nullptr)
        return;
    Bo_ns::TObjectsList Tags(nullptr, u"ECObjGrps_Childs");
    FTagManager->ListTagsOfGroup(Block->GetID(), &Tags);
    for (const Bo_ns::TListObject& Entry : Tags) {
        IBlockObject* TagBlock = ToBlockObject(&Entry);
        auto* Tag = TagBlock != nullptr ? dynamic_cast<IObjectTag*>(TagBlock) : nullptr;
        IBlockObject* Tagged = Tag != nullptr ? Tag->GetObject() : nullptr;
        auto* Edit = Tagged != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Tagged) : nullptr;
        // A tag whose object is not found (or is no edit object) stays a row without object.
        if (Edit != nullptr)
            List.push_back(Bo_ns::TListObject(Edit, Tagged->GetID()));
        else
            List.push_back(Bo_ns::TListObject(uint32_t(0), u"", 0));
    }
}

bool TEditControllerObjGroups::HasChildren(const Bo_ns::TListObject& Row) {
    IBlockObject* Block = ToBlockObject(&Row);
    return Block != nullptr && dynamic_cast<IObjectGroup*>(Block) != nullptr;
}

UnicodeString TEditControllerObjGroups::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != 1)
        return UnicodeString();
    return Row != nullptr ? Row->GetLabel() : UnicodeString(u"-");
}

uint32_t TEditControllerObjGroups::GetObjectTag(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != 0 || Row == nullptr)
        return 0;
    auto* Group = dynamic_cast<IObjectGroup*>(Row);
    return Group != nullptr ? Group->GetBlockObject()->GetID() : 0;
}

// ---- check boxes

int32_t TEditControllerObjGroups::GetCheckType(int32_t) {
    return GetOption(ecoCheckBoxes) ? 2 : 0;
}

void TEditControllerObjGroups::MarkKeptTags() {
    // Per slot: 0 look the tag up, 1 kept, 2 in its place but to be confirmed by its object.
    constexpr uint8_t Kept = 1;
    constexpr uint8_t InPlace = 2;
    FKept.assign(FObjects.size(), 0);
    if (FTagManager == nullptr)
        return;
    Bo_ns::TObjectTags& Tags = FTagManager->Tags();
    bool Confirm = false;
    {
        // One look at the tag list for all slots, compared by address only: a tag that went is never touched here.
        Vaqutil_ns::TBAutoLock Lock(&Tags, 0, "TEditControllerObjGroups::MarkKeptTags");
        FTagChanges = Tags.GetIDChanges();
        const Bo_ns::TBOConstIterator First = Tags.GetCBegin();
        const size_t Count = static_cast<size_t>(Tags.GetCEnd() - First);
        for (size_t Index = 0; Index < FSlots.size(); ++Index) {
            const TTagSlot& Slot = FSlots[Index];
            if (!Slot.Known)
                continue;
            if (Slot.Tag == nullptr) {
                // No tag was added since (an added tag gets an ID): the object still has none.
                FKept[Index] = Slot.TagCount == Count && Slot.Checked == FTagChanges ? Kept : 0;
            } else if (Slot.Checked == FTagChanges && Slot.HasID) {
                // No tag with an ID came or went since: the tag is there (maybe moved) and still the object's.
                FKept[Index] = Kept;
            } else if (Slot.Index < Count && First[static_cast<ptrdiff_t>(Slot.Index)] == Slot.TagBlock) {
                // In its place, but another tag may have taken the place of one that went (a tag without ID goes
                // uncounted): its object tells.
                FKept[Index] = InPlace;
                Confirm = true;
            }
        }
    }
    if (!Confirm)
        return;
    // The tag's object tells; a run without the list's lock, since reading a reference may look objects up.
    for (size_t Index = 0; Index < FSlots.size(); ++Index) {
        if (FKept[Index] != InPlace)
            continue;
        TTagSlot& Slot = FSlots[Index];
        FKept[Index] = Slot.Tag->GetObject() == FObjectBlocks[Index] ? Kept : 0;
        if (FKept[Index] == Kept) {
            // Its ID may have changed since, which the list counted: whether its going is counted is read again.
            Slot.Checked = FTagChanges;
            Slot.HasID = Slot.TagBlock->GetID() != 0;
        }
    }
}

IObjectTag* TEditControllerObjGroups::TagOf(size_t Index) {
    TTagSlot& Slot = FSlots[Index];
    if (Index < FKept.size() && FKept[Index] != 0)
        return Slot.Tag;
    IObjectTag* Tag = FObjects[Index]->GetObjectTag(false);
    Slot = TTagSlot{};
    if (FTagManager == nullptr)
        return Tag;
    Bo_ns::TObjectTags& Tags = FTagManager->Tags();
    Slot.Known = true;
    Slot.Checked = FTagChanges;
    if (Tag == nullptr) {
        Slot.TagCount = Tags.Size();
        return nullptr;
    }
    const int32_t Position = Tags.GetIndexOf(Tag->GetBlockObject());
    if (Position >= 0) {
        Slot.Tag = Tag;
        Slot.TagBlock = Tag->GetBlockObject();
        Slot.Index = static_cast<uint32_t>(Position);
        Slot.HasID = Slot.TagBlock->GetID() != 0;
    } else {
        // A tag of another project's manager: asked again each time.
        Slot.Known = false;
    }
    return Tag;
}

int32_t TEditControllerObjGroups::GetCheckState(int32_t Row) {
    if (!GetOption(ecoCheckBoxes))
        return 0;
    IObjectGroup* Group = GroupAtRow(Row);
    if (Group == nullptr || FObjects.empty())
        return 0;
    const uint32_t ID = Group->GetBlockObject()->GetID();
    MarkKeptTags();
    size_t Holding = 0;
    for (size_t Index = 0; Index < FObjects.size(); ++Index)
        if (IObjectTag* Tag = TagOf(Index))
            Holding += Tag->HasGroup(ID) ? 1 : 0;
    FKept.clear();
    if (Holding == 0)
        return 0;
    return Holding == FObjects.size() ? 2 : 4;
}

void TEditControllerObjGroups::OnCheckStateChanged(int32_t Row, int32_t State) {
    if ((GetStatesIntern() & ecsUpdatingGUI) != 0)
        return;
    // The box clicked is the group applied: its row becomes the selection.
    if (GroupAtRow(Row) != nullptr && (GetSelectedCount() != 1 || !IsSelected(Row))) {
        ClearSelection(false);
        SelectIndex(Row);
    }
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaApplyGroup);
    if (Parameters == nullptr)
        return;
    Parameters->SetParameter(u"Value", State == 2);
    if (IsActionEnabled(ecaApplyGroup, Parameters))
        ExecuteAction(ecaApplyGroup, Parameters);
    Parameters->Reset();
    RefreshGUI(true);
}

// ---- actions

bool TEditControllerObjGroups::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = FGroups != nullptr && FGroups->Size() < MaxGroups;
        break;
    case ecaDelete:
    case ecaColor:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaApplyGroup:
        Enabled = !FObjects.empty() && !GetSelectedList().empty();
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

void TEditControllerObjGroups::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    AddAction(ecaAdd, u"ECA_ADD", u"Add", [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); });
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    AddAction(ecaColor, u"ECA_COLOR", u"Color...", [this](Platform::TCustomAction*) { ChooseGroupColor(); });
}

bool TEditControllerObjGroups::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                          bool& UpdateView) {
    if (ActionID != ecaApplyGroup)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    UpdateView = true;
    return ApplyGroup(Parameters);
}

bool TEditControllerObjGroups::ApplyGroup(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr || Parameters->GetDragSrcObjs().empty())
        return false;
    IBlockObject* Block = ToBlockObject(&Parameters->GetDragSrcObjs()[0]);
    auto* Group = Block != nullptr ? dynamic_cast<IObjectGroup*>(Block) : nullptr;
    if (Group == nullptr)
        return false;
    const bool Add = Parameters->GetParameter<bool>(u"Value");
    const uint8_t ID = static_cast<uint8_t>(Block->GetID());
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    bool Reached = false;
    for (size_t Index = 0; Index < FObjects.size(); ++Index) {
        IObjectTag* Tag = FObjects[Index]->GetObjectTag(true);
        if (Tag == nullptr)
            continue;
        Reached = true;
        if (Add == Tag->HasGroup(ID))
            continue;
        if (Undo != nullptr)
            Undo->SaveObject(Tag->GetBlockObject(), Add ? u"Add" : u"Remove", u"Tag", GetName());
        if (Add)
            Tag->AddGroup(ID);
        else
            Tag->RemoveGroup(ID);
    }
    return Reached;
}

void TEditControllerObjGroups::ChooseGroupColor() {
    Bo_ns::TListObject* First = GetFirstSelectedEntry();
    IBlockObject* Block = First != nullptr ? ToBlockObject(First) : nullptr;
    auto* Group = Block != nullptr ? dynamic_cast<IObjectGroup*>(Block) : nullptr;
    if (Group == nullptr)
        return;
    uint32_t Chosen = 0;
    if (!ChooseColor(Group->GetColor(), Chosen))
        return;
    // No undo step: the project is marked modified, so closing it asks to save the colour.
    if (Group->SetColor(Chosen)) {
        IPXProject* Project = ProjectAbove(Block);
        if (IPXProjectManager* Manager = Project != nullptr ? Project->GetProjectManager() : nullptr)
            Manager->MarkModified();
    }
    RefreshGUI(true);
}

// ---- other controllers and the application

void TEditControllerObjGroups::FollowController(TVAQEditControllerBase* Other) {
    if (Other == nullptr || Other == this)
        return;
    // Offered or enabled: a controller may fill its offered set only when it takes its first context.
    auto Offers = [Other](int32_t ID) {
        return Other->IsActionOffered(ID) || Other->EnabledActions().test(size_t(ID));
    };
    // A delete in the followed controller puts this one to sleep around it, as its own actions do.
    if (Offers(ecaRemoveSignals))
        SetSlaveFlags(Other, this, true, surContext | surBeginAction, {ecaRemoveSignals, ecaDelete});
    if (Other->GetKind() == BrowserKind && Offers(ecaBrowserRebuild))
        SetSlaveFlags(Other, this, true, surContext | surBeginAction, {ecaBrowserRebuild, ecaDelete});
}

void TEditControllerObjGroups::DoHandleECMsg(TECMessage& Message) {
    if (Message.Msg == Vaqapp::VAQ_WM_EC_OBJECT_RELEASE &&
        (Message.WParam == ECObjectReleaseCode || Message.WParam == ObjectGoingCode)) {
        ForgetBelow(reinterpret_cast<IBlockObject*>(Message.LParam));
        if (Message.WParam == ECObjectReleaseCode)
            TEditControllerPXBOBase::DoHandleECMsg(Message);
        return;
    }
    if (Message.Msg == Vaqapp::VAQ_WM_EC_ANNOUNCE) {
        auto* Announced = reinterpret_cast<IVAQEditController*>(Message.WParam);
        FollowController(Announced != nullptr ? dynamic_cast<TVAQEditControllerBase*>(Announced) : nullptr);
        return;
    }
    TEditControllerPXBOBase::DoHandleECMsg(Message);
}

void TEditControllerObjGroups::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                     TVAQEditCtrlDragObject* Parameters) {
    if (Sender == nullptr || Sender == this) {
        TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
        return;
    }
    if (ActionID == ecaRemoveSignals && State == eatActionEnter) {
        if (Parameters == nullptr || Parameters->GetDragSrcObjs().empty() ||
            Parameters->GetDragSrcObjs()[0].GetEditObject() == nullptr || FReferences.empty())
            return;
        bool Removed = false;
        for (const Bo_ns::TListObject& Entry : Parameters->GetDragSrcObjs()) {
            IBlockObject* Block = ToBlockObject(&Entry);
            if (Block == nullptr)
                continue;
            RemoveObjectRef(Block);
            auto* Taggable = dynamic_cast<IVAQTaggableObject*>(Block);
            auto Found = std::find(FObjects.begin(), FObjects.end(), Taggable);
            if (Taggable != nullptr && Found != FObjects.end()) {
                RemoveCurrentObject(static_cast<size_t>(Found - FObjects.begin()));
                Removed = true;
            }
        }
        if (Removed)
            RefreshGUI(true);
        return;
    }
    const bool Sleeps = ActionID == ecaDelete || (ActionID == ecaBrowserRebuild && Sender->GetKind() == BrowserKind);
    if (Sleeps && State == eatActionEnter) {
        Hibernate();
        return;
    }
    if (Sleeps && State == eatActionDone) {
        WakeUp();
        // Asleep the controller had no context: it takes the groups again.
        SetContext(FGroups);
        return;
    }
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

void TEditControllerObjGroups::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    if (NewMode == cmHibernate) {
        FReferences.clear();
    } else if (NewMode == cmWakeUp) {
        // Only what resolves again is referenced and tagged: nothing may point at an object that went.
        FReferences.clear();
        FObjects.clear();
        FObjectBlocks.clear();
        FSlots.clear();
        for (const auto& ID : FIDs) {
            IBlockObject* Found = IBlockObject::GetObjectByUID(ID.get());
            if (Found == nullptr)
                continue;
            FReferences.push_back(Found);
            IBlockObject* Block = nullptr;
            if (IVAQTaggableObject* Taggable = TaggableOwner(Found, Block); Taggable != nullptr && Block == Found)
                AppendObject(Taggable, Block);
        }
    }
    TEditControllerPXBOBase::OnEditModeChange(NewMode, OldMode);
}

} // namespace Pxd_ns
