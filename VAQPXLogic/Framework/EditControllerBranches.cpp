// The block-object and block-value branches of the controller base.
#include "VAQPXLogic/Framework/EditControllerBranches.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"

#include <algorithm>
#include <functional>
#include <set>
#include <typeinfo>

namespace EC_ns {

using namespace Bo_ns;

namespace {

IBlockObject* TreeRoot(IBlockObject* Object) {
    while (Object && Object->GetParent())
        Object = Object->GetParent();
    return Object;
}

// The numbers that the other active providers of the provider's scheme and id path hold.
std::set<uint32_t> NumbersOfOthers(IItemRegister& Register, TItemIDProvider& Provider) {
    TObjectsList List;
    Register.ListProviderIDs(Provider.GetSchema(), &List);
    std::set<uint32_t> Taken;
    for (const TListObject& Entry : List) {
        auto* Other = Entry.GetObject<IItemIDProvider>();
        if (Other != nullptr && Other != &Provider && Provider.IDPathMatch(Other))
            Taken.insert(Other->GetID());
    }
    return Taken;
}

// A pasted copy whose provider carries a number that another provider of its scheme holds takes a new number: the
// references to the old one belong to the original. The provider's own allocation chooses first, out of the lookups,
// so that no reference follows the copy; when that leaves the number taken, the lowest free number of the scheme.
void GiveCopyItsOwnNumber(IBlockObject* Element) {
    auto* Providing = dynamic_cast<IItemIDProviding*>(Element);
    auto* Provider = Providing != nullptr ? dynamic_cast<TItemIDProvider*>(Providing->GetItemIDProvider()) : nullptr;
    IItemRegister* Register = Provider != nullptr ? Provider->GetItemRegister() : nullptr;
    if (Register == nullptr || NumbersOfOthers(*Register, *Provider).count(Provider->GetID()) == 0)
        return;
    Provider->Withdraw();
    Provider->AssignNewID();
    const std::set<uint32_t> Taken = NumbersOfOthers(*Register, *Provider);
    if (Taken.count(Provider->GetID()) == 0)
        return;
    const TObjectIDSchema* Schema = Provider->GetSchema();
    for (uint64_t ID = Schema->MinID; ID <= Schema->MaxID; ++ID)
        if (Taken.count(uint32_t(ID)) == 0 && ID != Schema->DefaultID && ID != Schema->SpecialID) {
            Provider->ForceID(uint32_t(ID));
            return;
        }
}

} // namespace

// ---- Block objects ----

void TVAQEditControllerBlockObject::RenumberIfAsked(IBOBaseVector* Vector) {
    if (!Vector || Vector->Size() == 0)
        return;
    if (GetOption(ecoRenumberFrom0))
        Vector->RecalcIDs(0);
    else if (GetOption(ecoRenumberFrom1))
        Vector->RecalcIDs(1);
}

IBOBaseVector* TVAQEditControllerBlockObject::GetEditedVector() {
    return dynamic_cast<IBOBaseVector*>(GetContext());
}

IBOBaseVector* TVAQEditControllerBlockObject::GetSortableContainerOf(const TListObject& Row) {
    IBOBaseVector* Vector = GetEditedVector();
    IBlockObject* Block = ToBlockObject(&Row);
    return Vector && Block && Vector->GetIndexOf(Block) >= 0 ? Vector : nullptr;
}

uint32_t TVAQEditControllerBlockObject::GetNewElementID() {
    IBOBaseVector* Vector = GetEditedVector();
    const uint32_t Count = Vector ? Vector->Size() : 0;
    return GetOption(ecoRenumberFrom0) && Count > 0 ? Count - 1 : Count;
}

void TVAQEditControllerBlockObject::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Level != 0)
        return;
    if (IBOBaseVector* Vector = GetEditedVector())
        Vector->ListObjects(&List);
}

bool TVAQEditControllerBlockObject::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject*) {
    Element = nullptr;
    IBOBaseVector* Vector = GetEditedVector();
    if (!Vector || !IsActionEnabled(ecaAdd))
        return false;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(dynamic_cast<IBlockObject*>(Vector), u"Add", {}, {});
    RenumberIfAsked(Vector);
    const uint32_t ID = GetNewElementID();
    Element = Vector->Add(InvalidIndex);
    if (Element)
        Element->SetID(ID, 0);
    return Element != nullptr;
}

bool TVAQEditControllerBlockObject::RemoveListObject(const TListObject& Entry) {
    IBOBaseVector* Vector = GetEditedVector();
    IBlockObject* Block = ToBlockObject(&Entry);
    if (!Vector || !Block || Vector->GetIndexOf(Block) < 0)
        return false;
    // The clipboard must not keep the removed element.
    if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
        Clipboard->DropReferencesBelow(Block);
    Vector->Delete(Block);
    return true;
}

bool TVAQEditControllerBlockObject::AcceptsPaste(const TVAQEditClipboard& Clipboard) {
    IBOBaseVector* Vector = GetEditedVector();
    auto* VectorBlock = dynamic_cast<IBlockObject*>(Vector);
    if (!VectorBlock)
        return false;
    // Only objects still in their list are looked at: one deleted since the copy is gone and is not pasted.
    TObjectsList Live;
    Clipboard.ListLiveObjects(Live);
    for (const TListObject& Entry : Live) {
        IBlockObject* Block = ToBlockObject(&Entry);
        if (!Block)
            continue;
        for (IBlockObject* Up = VectorBlock; Up != nullptr; Up = Up->GetParent())
            if (Up == Block)
                return false;
    }
    return true;
}

int32_t TVAQEditControllerBlockObject::PasteObjects(const TObjectsList& Objects, bool Cut,
                                                    std::vector<IVAQEditObject*>& Pasted) {
    IBOBaseVector* Vector = GetEditedVector();
    auto* VectorBlock = dynamic_cast<IBlockObject*>(Vector);
    if (!Vector || !VectorBlock)
        return 0;
    IUndoManager* Undo = GetUndoManager();
    if (Undo)
        Undo->SaveObject(VectorBlock, u"Paste", {}, {});
    RenumberIfAsked(Vector);
    int32_t Count = 0;
    std::vector<IBlockObject*> Originals;
    for (const TListObject& Entry : Objects) {
        IBlockObject* Source = ToBlockObject(&Entry);
        if (!Source)
            continue;
        if (Cut && Source->GetParent() == VectorBlock) {
            // Cut and pasted into its own vector: it stays.
            Pasted.push_back(dynamic_cast<IVAQEditObject*>(Source));
            ++Count;
            continue;
        }
        // A controller with a limit is asked again before each object: one more may no longer fit.
        if (!AcceptsNextPasted(Source))
            break;
        const uint32_t ID = GetNewElementID();
        IBlockObject* Element = Vector->Add(InvalidIndex);
        if (!Element)
            continue;
        // Only an element of the source's own class can take its data.
        if (typeid(*Element) != typeid(*Source)) {
            Vector->Delete(Element);
            continue;
        }
        Element->CopyFrom(Source, nullptr);
        Element->SetID(ID, 0);
        // A cut inside the tree moves the object, and its number goes with it; a copy needs one of its own.
        const bool Moves = Cut && TreeRoot(Source) == TreeRoot(VectorBlock);
        if (!Moves)
            GiveCopyItsOwnNumber(Element);
        Pasted.push_back(dynamic_cast<IVAQEditObject*>(Element));
        ++Count;
        // A cut from another tree (another project, another undo history) leaves its original alone.
        if (Moves)
            Originals.push_back(Source);
    }
    // A cut's originals leave their vectors once every copy is made; one that lies below another original goes
    // with it.
    std::vector<IBlockObject*> Doomed;
    for (IBlockObject* Original : Originals) {
        bool Below = false;
        for (IBlockObject* Up = Original->GetParent(); Up != nullptr && !Below; Up = Up->GetParent())
            Below = std::find(Originals.begin(), Originals.end(), Up) != Originals.end();
        if (!Below && std::find(Doomed.begin(), Doomed.end(), Original) == Doomed.end())
            Doomed.push_back(Original);
    }
    for (IBlockObject* Original : Doomed) {
        auto* From = dynamic_cast<IBOBaseVector*>(Original->GetParent());
        if (!From || From->GetIndexOf(Original) < 0)
            continue;
        if (Undo)
            Undo->SaveObject(Original->GetParent(), u"Cut", {}, {});
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
            Clipboard->DropReferencesBelow(Original);
        From->Delete(Original);
    }
    return Count;
}

int32_t TVAQEditControllerBlockObject::MoveObjects(int32_t Index, const TObjectsList& Rows) {
    IBOBaseVector* Vector = GetEditedVector();
    if (!Vector || Rows.empty())
        return 0;
    IUndoManager* Undo = GetUndoManager();
    if (Undo) {
        Undo->BeginEdit();
        Undo->SaveObject(dynamic_cast<IBlockObject*>(Vector), u"Move", {}, {});
    }
    int32_t Moved = 0;
    try {
        RenumberIfAsked(Vector);
        uint32_t Target = Index < 0 || uint32_t(Index) >= Vector->Size() ? Vector->Size() : uint32_t(Index);
        for (const TListObject& Entry : Rows) {
            IBlockObject* Block = ToBlockObject(&Entry);
            const int32_t From = Block ? Vector->GetIndexOf(Block) : -1;
            if (From < 0)
                continue;
            // Taking the element out first shifts the target when it lies behind.
            const uint32_t To = uint32_t(From) < Target ? Target - 1 : Target;
            if (uint32_t(From) != To && dynamic_cast<ISortableContainer*>(Vector) &&
                dynamic_cast<ISortableContainer*>(Vector)->Move(uint32_t(From), To, 1))
                ++Moved;
            Target = To + 1;
        }
        // The ids follow the new order as well.
        if (Moved > 0)
            RenumberIfAsked(Vector);
    } catch (...) {
        if (Undo) {
            Undo->UndoCurrent(u"Move ");
            // The rolled-back step brought the elements back as new objects: no row may keep the old ones.
            ClearObjectLists();
        }
        throw;
    }
    if (Undo) {
        if (Moved > 0)
            Undo->EndEdit(u"Move ");
        else
            Undo->UndoCurrent(u"Move ");
    }
    // A step rolled back brings the vector's elements back from its saved image as new objects, so the rows are
    // listed again also when nothing moved.
    if (Moved > 0 || Undo)
        UpdateObjectsList();
    return Moved;
}

void TVAQEditControllerBlockObject::PrepareRename(TVAQEditCtrlDragObject* DragObject) {
    if (!DragObject)
        return;
    TObjectsList& Selected = GetSelectedList();
    if (Selected.size() > 1) {
        DragObject->SetParameter(u"LabelText", UnicodeString(u"<Object MultiRename>"));
        return;
    }
    IVAQEditObject* Edit = GetFirstSelected();
    DragObject->SetParameter(u"LabelText", Edit ? Edit->GetLabel() : UnicodeString());
}

bool TVAQEditControllerBlockObject::DoOnActionBase(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                                   bool& UpdateView) {
    switch (ActionID) {
    case ecaAdd: {
        Handled = true;
        IBlockObject* Element = nullptr;
        if (!CreateNewElement(Element, Parameters))
            return false;
        UpdateObjectsList();
        if (!RunAutoSelect(dynamic_cast<IVAQEditObject*>(Element)))
            Select(dynamic_cast<IVAQEditObject*>(Element), true);
        TObjectsList Added;
        Added.push_back(TListObject(dynamic_cast<IVAQEditObject*>(Element)));
        NotifyObjectsChanged(ecaAdd, Added);
        UpdateView = true;
        return true;
    }
    case ecaDelete: {
        Handled = true;
        IBOBaseVector* Vector = GetEditedVector();
        if (!Vector || GetSelectedList().empty())
            return false;
        if (IUndoManager* Undo = GetUndoManager())
            Undo->SaveObject(dynamic_cast<IBlockObject*>(Vector), u"Delete", {}, {});
        TObjectsList Doomed;
        for (const TListObject& Entry : GetSelectedList())
            Doomed.push_back(Entry);
        ClearSelection(false);
        bool Any = false;
        for (const TListObject& Entry : Doomed)
            Any |= RemoveListObject(Entry);
        // The parameters name the selection, which is gone: the notice of the action reaches other controllers with
        // them, and those must not look at deleted objects.
        if (Parameters)
            Parameters->GetDragSrcObjs().Clear();
        UpdateObjectsList();
        UpdateView = true;
        return Any;
    }
    case ecaRename: {
        Handled = true;
        IVAQEditObject* Edit = GetFirstSelected();
        if (!Parameters || !Edit || GetSelectedList().size() != 1)
            return false;
        const UnicodeString Label = Parameters->GetParameter<UnicodeString>(u"LabelText");
        if (IUndoManager* Undo = GetUndoManager())
            Undo->SaveObject(CastToBlockObject(GetFirstSelectedEntry(), ecaRename), u"Rename", u"Label", Label);
        UpdateView = true;
        if (!Edit->SetLabel(Label))
            return false;
        TObjectsList Renamed;
        Renamed.push_back(TListObject(Edit));
        NotifyObjectsChanged(ecaRename, Renamed);
        return true;
    }
    default:
        return TVAQEditControllerBase::DoOnActionBase(ActionID, Parameters, Handled, UpdateView);
    }
}

// ---- Block values ----

IBVBaseVector* TVAQEditControllerBlockValue::GetEditedVector() {
    return dynamic_cast<IBVBaseVector*>(GetContext());
}

int32_t TVAQEditControllerBlockValue::IndexOfValue(const IVAQEditObject* Value) {
    IBVBaseVector* Vector = GetEditedVector();
    if (!Vector || !Value)
        return -1;
    const uint32_t Count = Vector->Size();
    for (uint32_t I = 0; I < Count; ++I)
        if (dynamic_cast<IVAQEditObject*>(Vector->GetValueAt(I)) == Value)
            return int32_t(I);
    return -1;
}

void TVAQEditControllerBlockValue::FillObjectList(TObjectsList& List, const TListObject*, uint16_t Level) {
    IBVBaseVector* Vector = GetEditedVector();
    if (!Vector || Level != 0)
        return;
    const uint32_t Count = Vector->Size();
    for (uint32_t I = 0; I < Count; ++I) {
        if (auto* Edit = dynamic_cast<IVAQEditObject*>(Vector->GetValueAt(I)))
            List.push_back(TListObject(Edit, I));
        else
            List.push_back(TListObject(I, UnicodeString(), Vector->GetNumber(I)));
    }
}

bool TVAQEditControllerBlockValue::CreateNewElement(IBlockValue*& Element, TVAQEditCtrlDragObject*) {
    Element = nullptr;
    IBVBaseVector* Vector = GetEditedVector();
    if (!Vector || !IsActionEnabled(ecaAdd))
        return false;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(GetContext(), u"Add", {}, {});
    Element = Vector->AddNew(Vector->Size());
    return Element != nullptr;
}

void TVAQEditControllerBlockValue::ValuesMoved() {
    auto* Vector = GetEditedVector();
    if (TVAQEditClipboard* Clipboard = GetEditClipboard(false); Clipboard && Vector)
        Clipboard->DropReferencesBelow(Vector->GetBlockObjectIntf2());
}

bool TVAQEditControllerBlockValue::DoOnActionBase(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                                  bool& UpdateView) {
    switch (ActionID) {
    case ecaAdd: {
        Handled = true;
        IBVBaseVector* Vector = GetEditedVector();
        IBlockValue* Element = nullptr;
        if (!Vector || !CreateNewElement(Element, Parameters))
            return false;
        const int32_t Position = int32_t(Vector->Size()) - 1;
        UpdateObjectsList();
        SelectIndex(Position, true);
        UpdateView = true;
        return true;
    }
    case ecaDelete: {
        Handled = true;
        IBVBaseVector* Vector = GetEditedVector();
        if (!Vector || GetSelectedList().empty())
            return false;
        std::vector<int32_t> Doomed;
        for (const TListObject& Entry : GetSelectedList()) {
            const int32_t Index = Entry.GetEditObject() ? IndexOfValue(Entry.GetEditObject()) : -1;
            if (Index >= 0)
                Doomed.push_back(Index);
        }
        ClearSelection(false);
        if (Parameters)
            Parameters->GetDragSrcObjs().Clear();
        if (Doomed.empty())
            return false;
        if (IUndoManager* Undo = GetUndoManager())
            Undo->SaveObject(GetContext(), u"Delete", {}, {});
        // From the back, so that the positions still to go stay where they are.
        std::sort(Doomed.begin(), Doomed.end(), std::greater<int32_t>());
        Doomed.erase(std::unique(Doomed.begin(), Doomed.end()), Doomed.end());
        for (int32_t Index : Doomed)
            Vector->Delete(uint32_t(Index));
        ValuesMoved();
        UpdateObjectsList();
        UpdateView = true;
        return true;
    }
    default:
        return TVAQEditControllerBase::DoOnActionBase(ActionID, Parameters, Handled, UpdateView);
    }
}

bool TVAQEditControllerBlockValue::AcceptsPaste(const TVAQEditClipboard&) {
    return GetEditedVector() != nullptr;
}

int32_t TVAQEditControllerBlockValue::PasteObjects(const TObjectsList& Objects, bool Cut,
                                                   std::vector<IVAQEditObject*>& Pasted) {
    IBVBaseVector* Vector = GetEditedVector();
    if (!Vector)
        return 0;
    IUndoManager* Undo = GetUndoManager();
    if (Undo)
        Undo->SaveObject(GetContext(), u"Paste", {}, {});
    std::vector<IVAQEditObject*> Originals;
    int32_t Count = 0;
    for (const TListObject& Entry : Objects) {
        IVAQEditObject* Source = Entry.GetEditObject();
        auto* SourceValue = dynamic_cast<IBlockValue*>(Source);
        if (!SourceValue)
            continue;
        // A controller with a limit is asked again before each value: one more may no longer fit.
        if (!AcceptsNextPasted(Source))
            break;
        IBlockValue* Element = Vector->AddNew(Vector->Size());
        auto* Edit = dynamic_cast<IVAQEditObject*>(Element);
        if (!Element)
            continue;
        // Only a value of the source's own class that takes the source's value stays.
        if (!Edit || typeid(*Element) != typeid(*SourceValue) || Edit->CopyPropertiesFrom(Source) <= 0) {
            Vector->Delete(Vector->Size() - 1);
            continue;
        }
        Pasted.push_back(Edit);
        ++Count;
        if (Cut)
            Originals.push_back(Source);
    }
    // A cut's originals leave their vector once every value is added (appending moved none of them), from the back.
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    auto* From = Clipboard ? dynamic_cast<IBVBaseVector*>(Clipboard->GetSourceContext()) : nullptr;
    if (From && !Originals.empty()) {
        std::vector<uint32_t> Doomed;
        const uint32_t Size = From->Size();
        for (uint32_t I = 0; I < Size; ++I)
            if (std::find(Originals.begin(), Originals.end(), dynamic_cast<IVAQEditObject*>(From->GetValueAt(I))) !=
                Originals.end())
                Doomed.push_back(I);
        if (!Doomed.empty() && Undo)
            Undo->SaveObject(Clipboard->GetSourceContext(), u"Cut", {}, {});
        // The clipboard lets go of the originals before they go.
        Clipboard->Clear();
        for (auto It = Doomed.rbegin(); It != Doomed.rend(); ++It)
            From->Delete(*It);
        // The pasted values of the same vector moved forward with them.
        if (From == Vector) {
            Pasted.clear();
            for (uint32_t I = Vector->Size() - uint32_t(Count); I < Vector->Size(); ++I)
                Pasted.push_back(dynamic_cast<IVAQEditObject*>(Vector->GetValueAt(I)));
        }
    }
    return Count;
}

} // namespace EC_ns
