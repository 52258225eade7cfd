// The interfaces through which code reaches a container of objects or of values without knowing its element type.
#pragma once

#include <cstdint>
#include <deque>

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class TBlockObject;
class TBOBaseVector;
class TObjectsList;
struct TVAQClassID;

class IBBaseContainer;
class IBOBaseVector;
class IIDSpace;

// Positions and counts are unsigned 32-bit. As an insert position the invalid index means the end,
// as a delete position the last element. Searches that find nothing answer null or -1.
inline constexpr uint32_t InvalidIndex = 0xFFFFFFFFu;

// The element sequence of a vector of block objects and its iterators.
using TBOElements = std::deque<IBlockObject*>;
using TBOIterator = TBOElements::iterator;
using TBOConstIterator = TBOElements::const_iterator;
using TBOReverseIterator = TBOElements::reverse_iterator;

// Selects elements for RemoveIf and ListObjectsCB: (element, index, user value) -> taken.
using TBOElementCallback = bool (*)(IBlockObject* Element, uint32_t Index, uint32_t UserValue);

// Base of the search objects of FindFirst: accepts or refuses one element.
class TBOVSearch {
public:
    virtual ~TBOVSearch() = default;
    virtual bool Accept(IBlockObject* Element) = 0;
};

// The ID range of an item-id provider as a vector reads it for GetFreeCount.
struct TIDRange {
    uint32_t Lower;
    uint32_t Upper;
};

// The names that the container classes give themselves when they are built without one. The unique
// naming treats a container as unnamed only when its name is one of these very texts (compared by
// address): a container given an equal text of its own is named by it. Container classes must pass
// these constants, never literals of the same spelling, as their defaults.
inline constexpr char16_t ContainerNameElem[] = u"Elem";
inline constexpr char16_t ContainerNameIVector[] = u"IVector";
inline constexpr char16_t ContainerNameBVVector[] = u"BVVector";
inline constexpr char16_t ContainerNameVector[] = u"Vector";
inline constexpr char16_t ContainerNameSortedBaseVector[] = u"SortedBaseVector";
inline constexpr char16_t ContainerNameBaseVector[] = u"BaseVector";

inline bool IsDefaultContainerName(const char16_t* Name) noexcept {
    return Name == ContainerNameElem || Name == ContainerNameIVector || Name == ContainerNameBVVector ||
           Name == ContainerNameVector || Name == ContainerNameSortedBaseVector || Name == ContainerNameBaseVector;
}

// Every container can move and sort its elements. The interfaces have no data; objects are never
// destroyed through them (the block object's destructor is virtual).
class ISortableContainer {
public:
    virtual IBlockObject* GetBlockObjectIntf3() = 0;
    virtual bool Move(uint32_t From, uint32_t To, uint32_t Count) = 0;
    virtual void Sort(uint32_t Kind) = 0;

protected:
    ~ISortableContainer() = default;
};

// The interface that every container answers: name, size, delete, renumber and the notice that a
// child changed its ID.
class IBBaseContainer : public ISortableContainer {
public:
    virtual IBlockObject* GetBlockObjectIntf() = 0;
    // The container's block-object part, which carries its lock.
    virtual TBlockObject* GetBlockObject() = 0;
    // The container name, or null.
    virtual const char16_t* GetContainerName() = 0;
    virtual uint32_t Size() = 0;
    virtual void Clear() = 0;
    virtual void DeleteAll() = 0;
    virtual void RecalcIDs(uint32_t FirstID) = 0;
    virtual void Delete(uint32_t Index) = 0;
    virtual IBBaseContainer* GetContainerIntf() = 0;
    // Called by a child's SetID after the child stored its new ID, and by its ClearID (the child
    // then has no ID and OldID is its ID number, which stays).
    virtual void ChildIDChanged(IBlockObject* Child, uint32_t OldID) = 0;

protected:
    ~IBBaseContainer() = default;
};

// The interface of every vector of block objects.
class IBOBaseVector : public IBBaseContainer {
public:
    using IBBaseContainer::Delete;

    virtual void ListObjects(TObjectsList* List) = 0;
    virtual bool ListObject(TObjectsList* List, uint32_t Index) = 0;
    virtual void ListObjectsCB(TObjectsList* List, TBOElementCallback Callback, uint32_t UserValue) = 0;
    virtual IBlockObject* GetByID(uint32_t ID) = 0;
    virtual IBOBaseVector* GetBOBaseVectorIntf4() = 0;
    virtual IBlockObject* GetBlockObjectIntf2() = 0;
    virtual IIDSpace* GetIDSpaceIntf() = 0;
    // Creates and inserts a new element at the position.
    virtual IBlockObject* Add(uint32_t Index) = 0;
    virtual IBlockObject* InsertElem(uint32_t Index, IBlockObject* Element, bool SetParent) = 0;
    // Number of elements with the ID.
    virtual uint32_t Count(uint32_t ID, bool OnlyWithID) = 0;
    virtual void Delete(IBlockObject* Element) = 0;
    // Takes the element out of the sequence without destroying it.
    virtual TBOIterator Remove(uint32_t Index) = 0;
    virtual uint32_t RemoveIf(TBOElementCallback Callback, uint32_t UserValue) = 0;
    // A new element, not yet inserted.
    virtual IBlockObject* CreateElement() = 0;
    virtual IBlockObject* GetByIndex(uint32_t Index) = 0;
    virtual int32_t GetIndexOf(IBlockObject* Element) = 0;
    virtual int32_t GetIndexByID(uint32_t ID) = 0;
    virtual void Resize(uint32_t Count) = 0;
    virtual IBlockObject* FindFirst(TBOVSearch* Search) = 0;
    virtual TBOIterator GetBegin() = 0;
    virtual TBOConstIterator GetCBegin() = 0;
    virtual TBOReverseIterator GetRBegin() = 0;
    virtual TBOConstIterator GetCEnd() = 0;
    virtual TBOReverseIterator GetREnd() = 0;
    virtual TBOIterator Delete(TBOIterator Position) = 0;

protected:
    ~IBOBaseVector() = default;
};

// A vector of block objects seen from outside its own class hierarchy.
class IBaseObjectVector {
public:
    virtual IBOBaseVector* GetBOBaseVectorIntf() = 0;
    virtual IBOBaseVector* GetBOBaseVectorIntf2() = 0;
    virtual IBlockObject* GetBlockObjectIntf() = 0;
    virtual TBOBaseVector* GetSelf() = 0;
    // The class id of the elements that the vector creates.
    virtual const TVAQClassID* GetClassID() = 0;

protected:
    ~IBaseObjectVector() = default;
};

// A vector as a space of IDs, for the item-id providers.
class IIDSpace {
public:
    virtual bool HasID(const uint32_t& ID) = 0;
    virtual uint32_t GetHighestUniqueID(const uint32_t& LowerBound, const uint32_t& UpperBound) = 0;
    virtual uint32_t GetLowestUniqueID(const uint32_t& LowerBound) = 0;
    virtual void RecalcIDs(uint32_t FirstID) = 0;
    virtual int32_t GetFreeCount(const TIDRange& Range) = 0;
    virtual bool SwapIDs(uint32_t A, uint32_t B) = 0;

protected:
    ~IIDSpace() = default;
};

// The interface of every vector of plain values.
class IBVBaseVector : public IBBaseContainer {
public:
    virtual IBlockObject* GetBlockObjectIntf2() = 0;
    virtual IBlockValue* AddNew(uint32_t Index) = 0;
    virtual IBlockValue* InsertValue(uint32_t Index, IBlockValue* Value) = 0;
    virtual IBlockValue* GetValueAt(uint32_t Index) = 0;
    virtual uint32_t GetNumber(uint32_t Index) = 0;
    virtual uint32_t GetNumber(uint32_t Index) const = 0;
    virtual IBlockValue* GetByID(uint32_t ID) = 0;
    virtual const IBlockValue* GetByID(uint32_t ID) const = 0;
    virtual bool DeleteValue(IBlockValue* Value) = 0;
    virtual void Hook() = 0;

protected:
    ~IBVBaseVector() = default;
};

} // namespace Bo_ns
