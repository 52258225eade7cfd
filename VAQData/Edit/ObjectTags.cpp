// Object tags and tag groups: streaming, group membership, the tag manager's default groups, undo steps, copies and
// deletions by UID path.
#include "VAQData/Edit/ObjectTags.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"

#include <algorithm>
#include <set>

namespace Bo_ns {

namespace {

using TIDPath = std::deque<unsigned int>;

// Whether Prefix is at most as long as Path and equal to it in each of its own places.
bool IsPathPrefix(const TIDPath& Prefix, const TIDPath& Path) {
    if (Prefix.size() > Path.size())
        return false;
    for (size_t I = 0; I < Prefix.size(); ++I)
        if (Prefix[I] != Path[I])
            return false;
    return true;
}

// Opens an edit operation of the undo manager and closes it when it goes, also when an exception
// passes. Without an undo manager nothing is recorded.
class TTagEdit {
public:
    TTagEdit(IUndoManager* Undo, IBlockObject* Saved, const char16_t* Action) : FUndo(Undo), FAction(Action) {
        if (FUndo == nullptr)
            return;
        FUndo->BeginEdit();
        FUndo->SaveObject(Saved, FAction, UnicodeString(), UnicodeString());
    }
    ~TTagEdit() {
        if (FUndo != nullptr)
            FUndo->EndEdit(FAction);
    }
    TTagEdit(const TTagEdit&) = delete;
    TTagEdit& operator=(const TTagEdit&) = delete;

private:
    IUndoManager* FUndo;
    const char16_t* FAction;
};

// The values block of an object: opened under the object's values name with block ID 1, the
// values streamed by the caller, then closed.
template <class F>
void StreamValuesBlock(TBlockObject& Object, TBlockFilter*& Filter, F&& StreamValues) {
    Object.AttachIOJob(Filter, Object.GetValuesName(), 1, 0, 0, false);
    StreamValues(Filter);
    Object.FinishIOJob(Filter);
}

bool StreamsSubObjects(TBlockFilter* Filter) {
    return (Filter->GetFlags() & bffValuesOnly) == 0;
}

// The default groups of a new manager: label and colour (0x00BBGGRR), IDs 1 to 5 in this order.
struct TDefaultGroup {
    const char16_t* Label;
    uint32_t Color;
};
constexpr TDefaultGroup DefaultGroups[] = {
    {u"Speakers", 0x0080FFFF}, {u"Headphones", 0x00FFD2FF}, {u"DJ", 0x008CC8FF},
    {u"Guests", 0x00FFE793},   {u"Technician", 0x008080FF},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TObjectTag

TObjectTag::TObjectTag(IBlockObject* Parent, uint32_t ID)
    : IVAQClass(&EmptyClassID),
      TBlockObject(Parent, ID),
      FReference(this, 2),
      FGroupIDs(this, 2, GroupIDsName),
      FDescription(this, DescriptionMaxLength, UnicodeString(), vsfBigSize, nullptr) {}

TObjectTag::~TObjectTag() = default;

IVAQClass* TObjectTag::Create(IBlockObject* Parent, TVAQClassInfo*&) {
    auto* Tag = new TObjectTag(Parent);
    Tag->SetClassID(&ClassID_TObjectTag);
    return Tag;
}

int16_t TObjectTag::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(*this, Filter,
                      [this](TBlockFilter* Values) { Values->DoIO(u"Description", FDescription, nullptr); });
    if (StreamsSubObjects(Filter)) {
        IBlockObject* Reference = &FReference;
        Filter->DoIONamedBO(u"&UID", Reference, 0);
        IBlockObject* Groups = &FGroupIDs;
        Filter->DoIONamedBO(u"&Groups", Groups, 2);
    }
    return Filter->GetResult();
}

bool TObjectTag::AddGroup(const uint8_t& GroupID) {
    if (FGroupIDs.GetIterator(GroupID) != FGroupIDs.End())
        return false;
    FGroupIDs.Insert(InvalidIndex, GroupID);
    return true;
}

bool TObjectTag::RemoveGroup(uint8_t GroupID) {
    auto Found = FGroupIDs.GetIterator(GroupID);
    if (Found == FGroupIDs.End())
        return false;
    FGroupIDs.Delete(Found);
    return true;
}

bool TObjectTag::HasGroup(const uint32_t& GroupID) {
    return FGroupIDs.GetIterator(static_cast<uint8_t>(GroupID)) != FGroupIDs.End();
}

void TObjectTag::SetObject(IBlockObject* Object) {
    FReference.SetObject(Object);
}

IBlockObject* TObjectTag::GetObject() {
    if (FReference.GetResolvedObjects()->empty() && FReference.Path().Size() != 0)
        FReference.Resolve();
    return FReference.GetObject();
}

void TObjectTag::GetGroupColors(TTagColors& Colors) {
    if (IObjectTagManager* Manager = GetManager())
        Manager->ListTagGroupColors(this, Colors);
}

IObjectTagManager* TObjectTag::GetManager() {
    IBlockObject* List = GetParent();
    IBlockObject* Owner = List != nullptr ? List->GetParent() : nullptr;
    return Owner != nullptr ? dynamic_cast<IObjectTagManager*>(Owner) : nullptr;
}

bool TObjectTag::IsEmpty() {
    return FDescription.Length() == 0 && FGroupIDs.Size() == 0;
}

// ---------------------------------------------------------------------------------------------
// TObjectGroup

TObjectGroup::TObjectGroup(IBlockObject* Parent, uint32_t ID)
    : IVAQClass(&EmptyClassID), TBlockObject(Parent, ID), FLabel(this, LabelMaxLength, UnicodeString(), 0, nullptr) {}

TObjectGroup::~TObjectGroup() = default;

IVAQClass* TObjectGroup::Create(IBlockObject* Parent, TVAQClassInfo*&) {
    auto* Group = new TObjectGroup(Parent);
    Group->SetClassID(&ClassID_TObjectGroup);
    return Group;
}

int16_t TObjectGroup::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(*this, Filter, [this](TBlockFilter* Values) {
        Values->DoIO(u"GroupLabel", FLabel, nullptr);
        Values->DoIO(u"Color", FColor);
    });
    return Filter->GetResult();
}

UnicodeString TObjectGroup::GetLabel() {
    return FLabel.Length() != 0 ? FLabel.GetText() : GetDefaultLabel();
}

UnicodeString TObjectGroup::GetDefaultLabel() {
    return Platform::Format(u"(Tag %d)", static_cast<int32_t>(GetID() + 1));
}

bool TObjectGroup::SetColor(const uint32_t& Color) {
    if (FColor == Color)
        return false;
    FColor = Color;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The lists

TObjectGroups::~TObjectGroups() = default;
TObjectTags::~TObjectTags() = default;

// ---------------------------------------------------------------------------------------------
// TObjectTagManager

TObjectTagManager::TObjectTagManager(IBlockObject* Parent, uint32_t ID, IUndoManager* UndoManager)
    : TBlockObject(Parent, ID), FUndoManager(UndoManager), FGroups(this, 2, GroupsName), FTags(this, 3, TagsName) {
    for (const TDefaultGroup& Default : DefaultGroups) {
        IBlockObject* Added = FGroups.Add(InvalidIndex);
        auto* Group = Added != nullptr ? dynamic_cast<TObjectGroup*>(Added) : nullptr;
        if (Group == nullptr)
            throw Platform::Exception(u"TObjectTagManager: the group list made no tag group");
        Group->SetID(FGroups.Size(), sidNotify);
        Group->GetEditObject()->SetLabel(Default.Label);
        Group->SetColor(Default.Color);
    }
}

TObjectTagManager::~TObjectTagManager() = default;

int16_t TObjectTagManager::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(*this, Filter, [](TBlockFilter*) {});
    if (StreamsSubObjects(Filter)) {
        IBlockObject* Groups = &FGroups;
        Filter->DoIONamedBO(u"&Groups", Groups, 2);
        IBlockObject* Tags = &FTags;
        Filter->DoIONamedBO(u"&Tags", Tags, 3);
    }
    return Filter->GetResult();
}

uint32_t TObjectTagManager::ListTagsOfGroup(const uint32_t& GroupID, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    const uint32_t Count = FTags.Size();
    for (uint32_t I = 0; I < Count; ++I) {
        IObjectTag* Tag = FTags[I];
        if (Tag != nullptr && Tag->HasGroup(GroupID))
            List->push_back(TListObject(Tag->GetBlockObject(), 0, UnicodeString(), 0));
    }
    return static_cast<uint32_t>(List->size());
}

void TObjectTagManager::ListTagGroupColors(IObjectTag* Tag, TTagColors& Colors) {
    if (Tag == nullptr)
        return;
    const uint32_t Count = FGroups.Size();
    for (uint32_t I = 0; I < Count; ++I) {
        IObjectGroup* Group = FGroups[I];
        if (Group == nullptr)
            continue;
        const uint32_t GroupID = Group->GetBlockObject()->GetID();
        if (Tag->HasGroup(GroupID))
            Colors.push_back(Group->GetColor());
    }
}

IObjectTag* TObjectTagManager::AppendTag(IBlockObject* Object) {
    IBlockObject* Added = FTags.Add(InvalidIndex);
    if (Added == nullptr)
        return nullptr;
    auto* Tag = dynamic_cast<IObjectTag*>(Added);
    if (Tag == nullptr) {
        FTags.Delete(Added);
        return nullptr;
    }
    Added->SetID(FTags.GetHighestUniqueID(1, FHighestTagID), sidNotify);
    Tag->SetObject(Object);
    return Tag;
}

IObjectTag* TObjectTagManager::AddTag(IBlockObject* Object) {
    TTagEdit Edit(FUndoManager, &FTags, u"Add");
    return AppendTag(Object);
}

IObjectTag* TObjectTagManager::GetTag(IBlockObject* Object) {
    const uint32_t Count = FTags.Size();
    for (uint32_t I = 0; I < Count; ++I) {
        IObjectTag* Tag = FTags[I];
        if (Tag != nullptr && Tag->GetObject() == Object)
            return Tag;
    }
    return nullptr;
}

bool TObjectTagManager::DeleteTag(IBlockObject* Object) {
    IObjectTag* Tag = GetTag(Object);
    if (Tag == nullptr)
        return false;
    TTagEdit Edit(FUndoManager, &FTags, u"Delete");
    FTags.Delete(Tag->GetBlockObject());
    return true;
}

uint32_t TObjectTagManager::CopyTags(const TUID& Source, const TUID& Destination) {
    const TIDPath From = Source.Snapshot();
    const TIDPath To = Destination.Snapshot();
    std::set<uint32_t> Collected;
    const uint32_t Count = FTags.Size();
    for (uint32_t I = 0; I < Count; ++I) {
        auto* Tag = dynamic_cast<TObjectTag*>(FTags.GetByIndex(I));
        if (Tag != nullptr && IsPathPrefix(From, Tag->GetPath().Snapshot()))
            Collected.insert(Tag->GetID());
    }
    IBlockObject* Root = GetRoot();
    for (uint32_t ID : Collected) {
        auto* Tag = dynamic_cast<TObjectTag*>(FTags.GetByIDFast(ID));
        if (Tag == nullptr)
            continue;
        TIDPath Path = Tag->GetPath().Snapshot();
        // A destination longer than the tag's own path cannot be placed over it; copying the
        // unchanged path would only give the source object a second tag.
        if (To.size() > Path.size())
            continue;
        std::copy(To.begin(), To.end(), Path.begin());
        TUID Rebased;
        for (unsigned int Place : Path)
            Rebased.Append(-1, &Place);
        IBlockObject* Target = Root->GetByUID(&Rebased);
        if (Target == nullptr)
            continue;
        IObjectTag* Copy = AppendTag(Target);
        if (Copy == nullptr)
            continue;
        const uint32_t Groups = Tag->GroupIDs().Size();
        for (uint32_t G = 0; G < Groups; ++G) {
            const uint8_t GroupID = static_cast<uint8_t>(Tag->GroupIDs().GetNumber(G));
            Copy->AddGroup(GroupID);
        }
    }
    return static_cast<uint32_t>(Collected.size());
}

void TObjectTagManager::DeleteTagsByUID(const TUID& Path) {
    const TIDPath Target = Path.Snapshot();
    for (uint32_t I = FTags.Size(); I-- > 0;) {
        auto* Tag = dynamic_cast<TObjectTag*>(FTags.GetByIndex(I));
        if (Tag == nullptr)
            continue;
        // A tag without a path marks no object under the path: it stays.
        const TIDPath Own = Tag->GetPath().Snapshot();
        if (!Own.empty() && IsPathPrefix(Own, Target))
            FTags.Delete(I);
    }
}

// ---------------------------------------------------------------------------------------------

void RegisterObjectTagClasses(TVAQClassBroker& Broker) {
    if (!Broker.IsRegistered(&ClassID_TObjectTag))
        Broker.RegisterClass<TObjectTag>();
    if (!Broker.IsRegistered(&ClassID_TObjectGroup))
        Broker.RegisterClass<TObjectGroup>();
}

template class TBOVector<IObjectTag, 0, 0>;
template class TBaseObjectVector<IObjectTag>;
template class TBOVector<IObjectGroup, 0, 0>;
template class TBaseObjectVector<IObjectGroup>;

} // namespace Bo_ns
