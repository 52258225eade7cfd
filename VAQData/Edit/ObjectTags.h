// Object tags and tag groups: TObjectTag, TObjectGroup, their lists and the tag manager TObjectTagManager.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>
#include <deque>

namespace Bo_ns {

class IObjectTagManager;
class IUndoManager;
class TVAQClassBroker;

inline constexpr TVAQClassID ClassID_TObjectTag{
    0x6460D5DC, 0x1094, 0x4C7A, {0x99, 0x95, 0x30, 0x92, 0x9C, 0xB8, 0x15, 0x10}};
inline constexpr TVAQClassID ClassID_TObjectGroup{
    0x35570782, 0x17B5, 0x4531, {0xA9, 0x44, 0xF6, 0x49, 0x03, 0x81, 0x63, 0x22}};

// The colours that tags report: platform colour values 0x00BBGGRR.
using TTagColors = std::deque<uint32_t>;

// A mark on one object of a project: which object (by its UID path), a free description and the
// groups it belongs to.
class IObjectTag {
public:
    // Appends the group; false when the tag has it already.
    virtual bool AddGroup(const uint8_t& GroupID) = 0;
    // False when the tag does not have the group.
    virtual bool RemoveGroup(uint8_t GroupID) = 0;
    // Only the low 8 bits of the id count.
    virtual bool HasGroup(const uint32_t& GroupID) = 0;
    // Marks the object: the reference takes its UID path and resolves it.
    virtual void SetObject(IBlockObject* Object) = 0;
    // The marked object, or null when the path does not resolve.
    virtual IBlockObject* GetObject() = 0;
    // Appends the colours of the tag's groups, in the order of the group list.
    virtual void GetGroupColors(TTagColors& Colors) = 0;
    // The manager that owns the tag list, or null.
    virtual IObjectTagManager* GetManager() = 0;
    virtual TBVarString2* GetDescription() = 0;
    // No description and no group.
    virtual bool IsEmpty() = 0;
    virtual IBlockObject* GetBlockObject() = 0;
    // The group ids, 8 bits each, in the order they were added.
    virtual IBVBaseVector* GetGroupIDs() = 0;
    virtual const IBVBaseVector* GetGroupIDs() const = 0;
    virtual IUIDAuto* GetUIDAuto() = 0;

protected:
    ~IObjectTag() = default;
};

// A named, coloured group of tags.
class IObjectGroup {
public:
    virtual IVAQEditObject* GetEditObject() = 0;
    virtual IBlockObject* GetBlockObject() = 0;
    // True when the colour changed.
    virtual bool SetColor(const uint32_t& Color) = 0;
    virtual uint32_t GetColor() = 0;

protected:
    ~IObjectGroup() = default;
};

// The tags of a project: creates and deletes tags (as undo steps), finds the tag of an object and
// the tags of a group, and copies tags from one subtree to another.
class IObjectTagManager {
public:
    // Appends one entry per tag of the group (compared as 8 bits): the tag's block object, id 0,
    // empty name, tag 0. Answers the list's size afterwards (0 without a list).
    virtual uint32_t ListTagsOfGroup(const uint32_t& GroupID, TObjectsList* List) = 0;
    // Appends the colour of each group the tag has, in the order of the group list.
    virtual void ListTagGroupColors(IObjectTag* Tag, TTagColors& Colors) = 0;
    // A new tag on the object, or null when the list made none. It does not look for an existing
    // tag of the object: callers ask GetTag first.
    virtual IObjectTag* AddTag(IBlockObject* Object) = 0;
    // The first tag of the object (compared by its IBlockObject pointer), or null.
    virtual IObjectTag* GetTag(IBlockObject* Object) = 0;
    // Deletes the object's tag; false when it has none.
    virtual bool DeleteTag(IBlockObject* Object) = 0;
    virtual IBOBaseVector* GetTags() = 0;
    virtual IBOBaseVector* GetGroups() = 0;
    virtual IBlockObject* GetBlockObject() = 0;
    // Gives the objects under Destination the tags of the corresponding objects under Source;
    // answers the number of tags found under Source.
    virtual uint32_t CopyTags(const TUID& Source, const TUID& Destination) = 0;
    // Deletes the tags whose path is a prefix of the path: the object's own, its ancestors' and
    // those with an empty path.
    virtual void DeleteTagsByUID(const TUID& Path) = 0;

protected:
    ~IObjectTagManager() = default;
};

// A tag. Children: the object reference (ID 2) and the group-id list (ID 2, element name
// "OBJECT_TAG_GROUPIDS"); the description holds up to 32000 characters. Its own ID lies in 1 to
// 65535, unique within the tag list.
class TObjectTag : public IVAQClass, public TBlockObject, public IObjectTag {
public:
    static constexpr const TVAQClassID& ClassID = ClassID_TObjectTag;
    static constexpr const char* ClassName = "Bo_ns::TObjectTag";
    static constexpr uint16_t DescriptionMaxLength = 32000;
    static constexpr char16_t GroupIDsName[] = u"OBJECT_TAG_GROUPIDS";

    explicit TObjectTag(IBlockObject* Parent, uint32_t ID = 0);
    ~TObjectTag() override;

    // The class broker's create function: a tag under the parent.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    // The values block with "Description"; unless the filter streams values only, "&UID" (block
    // ID: the reference's own) and "&Groups" (block ID 2).
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IObjectTag
    bool AddGroup(const uint8_t& GroupID) override;
    bool RemoveGroup(uint8_t GroupID) override;
    bool HasGroup(const uint32_t& GroupID) override;
    void SetObject(IBlockObject* Object) override;
    // A reference that was never resolved (a tag read from a file) is resolved first.
    IBlockObject* GetObject() override;
    void GetGroupColors(TTagColors& Colors) override;
    IObjectTagManager* GetManager() override;
    TBVarString2* GetDescription() override { return &FDescription; }
    bool IsEmpty() override;
    TBlockObject* GetBlockObject() override { return this; }
    IBVBaseVector* GetGroupIDs() override { return &FGroupIDs; }
    const IBVBaseVector* GetGroupIDs() const override { return &FGroupIDs; }
    IUIDAuto* GetUIDAuto() override { return &FReference; }

    // The UID path of the marked object.
    TUID& GetPath() noexcept { return FReference.Path(); }
    TBVVector<unsigned char>& GroupIDs() noexcept { return FGroupIDs; }

private:
    TUIDAuto FReference;
    TBVVector<unsigned char> FGroupIDs;
    TBVarString2 FDescription;
};

// A tag group: a label of up to 64 characters and a colour (0x0000FFFF when made). Its ID, unique
// within the group list, is what tags store.
class TObjectGroup : public IVAQClass, public TBlockObject, public IObjectGroup, public TVAQEditObject {
public:
    static constexpr const TVAQClassID& ClassID = ClassID_TObjectGroup;
    static constexpr const char* ClassName = "Bo_ns::TObjectGroup";
    static constexpr uint16_t LabelMaxLength = 64;
    static constexpr uint32_t DefaultColor = 0x0000FFFF;

    explicit TObjectGroup(IBlockObject* Parent, uint32_t ID = 0);
    ~TObjectGroup() override;

    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    // The values block with "GroupLabel" and "Color".
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // Edit object: the label, or the default label while it is empty.
    UnicodeString GetLabel() override;
    // "(Tag <ID + 1>)".
    UnicodeString GetDefaultLabel() override;
    bool SetLabel(const UnicodeString& Label) override { return FLabel.SetText(Label); }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
    TBBaseStringIntf* GetLabelObject() override { return &FLabel; }

    // IObjectGroup
    IVAQEditObject* GetEditObject() override { return this; }
    TBlockObject* GetBlockObject() override { return this; }
    bool SetColor(const uint32_t& Color) override;
    uint32_t GetColor() override { return FColor; }

private:
    TBVarString2 FLabel;
    uint32_t FColor = DefaultColor;
};

// The group list; creates its groups through the class broker.
class TObjectGroups : public TBaseObjectVector<IObjectGroup> {
public:
    TObjectGroups(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags = 0)
        : TBaseObjectVector<IObjectGroup>(&ClassID_TObjectGroup, Parent, ID, ContainerName, BlockFlags) {}
    ~TObjectGroups() override;
};

// The tag list; creates its tags through the class broker.
class TObjectTags : public TBaseObjectVector<IObjectTag> {
public:
    TObjectTags(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags = 0)
        : TBaseObjectVector<IObjectTag>(&ClassID_TObjectTag, Parent, ID, ContainerName, BlockFlags) {}
    ~TObjectTags() override;

    // The changes of the list's ID index so far: a tag with an ID entered, removed or given another ID, the list
    // cleared or read. A reader that found tags under the list's lock may trust them while the number is unchanged,
    // apart from their positions (moves are not counted) and tags without an ID.
    uint64_t GetIDChanges() const noexcept { return FIDIndex.Changes(); }
};

// The tag manager of a project. Children: the group list (ID 2, "OBJECT_TAG_GROUPS") and the tag
// list (ID 3, "OBJECT_TAGS"). Made with the five default groups "Speakers", "Headphones", "DJ",
// "Guests" and "Technician" (IDs 1 to 5). AddTag and DeleteTag are undo steps of the undo manager
// (not owned; without one nothing is recorded). No lock of its own: the lists lock themselves per
// operation, and callers that edit tags serialise their edits.
class TObjectTagManager : public TBlockObject, public IObjectTagManager {
public:
    static constexpr uint32_t HighestTagIDDefault = 0xFFFF;
    static constexpr char16_t GroupsName[] = u"OBJECT_TAG_GROUPS";
    static constexpr char16_t TagsName[] = u"OBJECT_TAGS";

    // The group class must be registered with the class broker (RegisterObjectTagClasses).
    TObjectTagManager(IBlockObject* Parent, uint32_t ID, IUndoManager* UndoManager);
    ~TObjectTagManager() override;

    // An empty values block; unless the filter streams values only, "&Groups" (block ID 2) and
    // "&Tags" (block ID 3).
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IObjectTagManager
    uint32_t ListTagsOfGroup(const uint32_t& GroupID, TObjectsList* List) override;
    void ListTagGroupColors(IObjectTag* Tag, TTagColors& Colors) override;
    IObjectTag* AddTag(IBlockObject* Object) override;
    IObjectTag* GetTag(IBlockObject* Object) override;
    bool DeleteTag(IBlockObject* Object) override;
    IBOBaseVector* GetTags() override { return &FTags; }
    IBOBaseVector* GetGroups() override { return &FGroups; }
    TBlockObject* GetBlockObject() override { return this; }
    // Each tag whose path begins with Source is copied, in ascending tag ID order, to the object
    // found from the root of this tree at its path with Source's places replaced by Destination's
    // (the group ids go with it, the description does not; no undo step). A tag whose path is
    // shorter than Destination is not copied, nor one whose new path finds no object.
    uint32_t CopyTags(const TUID& Source, const TUID& Destination) override;
    // No undo step.
    void DeleteTagsByUID(const TUID& Path) override;

    TObjectTags& Tags() noexcept { return FTags; }
    TObjectGroups& Groups() noexcept { return FGroups; }
    uint32_t GetHighestTagID() const noexcept { return FHighestTagID; }
    IUndoManager* GetUndoManager() const noexcept { return FUndoManager; }

private:
    // Adds a tag at the end of the list with the next free ID in 1 to the highest tag ID and marks
    // the object; null when the list made no element.
    IObjectTag* AppendTag(IBlockObject* Object);

    IUndoManager* FUndoManager;
    uint32_t FHighestTagID = HighestTagIDDefault;
    TObjectGroups FGroups;
    TObjectTags FTags;
};

// Registers TObjectTag and TObjectGroup with the broker, each unless it is registered already.
void RegisterObjectTagClasses(TVAQClassBroker& Broker);

extern template class TBOVector<IObjectTag, 0, 0>;
extern template class TBaseObjectVector<IObjectTag>;
extern template class TBOVector<IObjectGroup, 0, 0>;
extern template class TBaseObjectVector<IObjectGroup>;

} // namespace Bo_ns
