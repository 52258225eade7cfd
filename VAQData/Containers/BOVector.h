// The vector of block objects: elements addressed by index and by ID, with the ID index, free-ID search, renumbering,
// moves, sorting and listing.
#pragma once

#include "VAQData/Containers/BlockIDIndex.h"
#include "VAQData/Containers/FreeIDIndex.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockContainerIntf.h"

#include <cstdint>
#include <map>

namespace Bo_ns {

class TObjectsList;

// An ordered list of block objects that is itself a block object (as a rule the parent of its
// elements). Positions and IDs are unsigned 32-bit; InvalidIndex means the end as an insert
// position and the last element as a delete position.
//
// Ownership: an element whose parent is the vector is owned and destroyed by the vector when it is
// deleted or when the vector is emptied or destroyed; an element of another parent is only
// referenced and never destroyed by the vector. An owned element that stands in the sequence more
// than once is destroyed once, and all its entries leave with it.
//
// The vector is guarded by its own block-object lock: shared to read, exclusive to change. The lock
// is not re-entrant: hooks and callbacks that run while an operation holds it (the callbacks of
// ListObjectsCB and the ID hooks of RecalcIDs run under the shared lock) must not change the
// vector. Iterators, FindFirst and AppendCopies take no lock; code that shares a vector between
// threads guards them itself.
//
// Abstract: derived vectors create the elements (CreateElement) and stream them (DoIOObject).
// Vectors are never copied by C++.
class TBOBaseVector : public TBBaseContainer, public IBaseObjectVector, public IBOBaseVector, public IIDSpace {
public:
    using TIDIndex = TBlockIDIndex;

    // Joins the parent's child list unless block flag bit 0 is set; with a parent it takes the
    // parent's block header type and sets its ID (also an ID of 0) as a child of the parent.
    explicit TBOBaseVector(IBlockObject* Parent = nullptr, uint32_t ID = 0,
                           const char16_t* ContainerName = ContainerNameBaseVector, uint16_t BlockFlags = 0);
    // Destroys the owned elements and drops the others.
    ~TBOBaseVector() override;

    TBOBaseVector(const TBOBaseVector&) = delete;
    TBOBaseVector& operator=(const TBOBaseVector&) = delete;

    using TBlockObject::HasID;

    // ---- ISortableContainer and IBBaseContainer
    IBlockObject* GetBlockObjectIntf3() override { return this; }
    IBBaseContainer* GetBlockContainer() override { return static_cast<IBOBaseVector*>(this); }
    // Moves Count elements from one position to another: backwards the moved block starts at To,
    // forwards each step takes the element now at From, so the block ends at To. False when From
    // equals To. A position past the end throws std::out_of_range; elements moved before stay.
    bool Move(uint32_t From, uint32_t To, uint32_t Count) override;
    // Kind 1 sorts by ID ascending (unsigned); other kinds leave the order.
    void Sort(uint32_t Kind) override;
    IBlockObject* GetBlockObjectIntf() override { return this; }
    TBlockObject* GetBlockObject() override { return this; }
    const char16_t* GetContainerName() override { return TBBaseContainer::GetContainerName(); }
    uint32_t Size() override;
    // Deletes all elements (DeleteAll).
    void Clear() override;
    // From the back: owned elements go through the delete step, others leave unharmed.
    void DeleteAll() override;
    // Clears every element's ID, then gives them First, First + 1, ... in list order.
    void RecalcIDs(uint32_t FirstID) override;
    // Deletes the element at the index (InvalidIndex: the last). An index out of range, or
    // InvalidIndex on an empty vector, is logged and changes nothing.
    void Delete(uint32_t Index) override;
    IBBaseContainer* GetContainerIntf() override { return this; }
    // Tells the free-ID index; the sorted vectors keep the ID index current as well.
    void ChildIDChanged(IBlockObject* Child, uint32_t OldID) override { FFreeIDs.IDChanged(Child); }

    // ---- IBOBaseVector
    void ListObjects(TObjectsList* List) override;
    bool ListObject(TObjectsList* List, uint32_t Index) override;
    void ListObjectsCB(TObjectsList* List, TBOElementCallback Callback, uint32_t UserValue) override;
    IBlockObject* GetByID(uint32_t ID) override;
    IBOBaseVector* GetBOBaseVectorIntf4() override { return this; }
    IBlockObject* GetBlockObjectIntf2() override { return this; }
    IIDSpace* GetIDSpaceIntf() override { return this; }
    // Creates an element (CreateElement), inserts it and calls its AfterAdd. A vector that creates
    // no element logs it and answers null.
    IBlockObject* Add(uint32_t Index) override;
    // Inserts an existing object (re-parented to the vector first when SetParent is true). An index
    // beyond Size appends. The element's ID is not checked. A null element is logged and refused.
    IBlockObject* InsertElem(uint32_t Index, IBlockObject* Element, bool SetParent) override;
    uint32_t Count(uint32_t ID, bool OnlyWithID) override;
    // Deletes the first entry of the element.
    void Delete(IBlockObject* Element) override;
    // Takes the element at the index out of the sequence; it is neither destroyed nor re-parented.
    // An index out of range is logged and answers the end.
    TBOIterator Remove(uint32_t Index) override;
    // Takes out every element that the callback selects; answers their number.
    uint32_t RemoveIf(TBOElementCallback Callback, uint32_t UserValue) override;
    // Logs an index out of range and answers null.
    IBlockObject* GetByIndex(uint32_t Index) override;
    int32_t GetIndexOf(IBlockObject* Element) override;
    int32_t GetIndexByID(uint32_t ID) override;
    // Grows with Add at the end or shrinks by deleting the last element.
    void Resize(uint32_t Count) override;
    IBlockObject* FindFirst(TBOVSearch* Search) override;
    TBOIterator GetBegin() override { return FElements.begin(); }
    TBOConstIterator GetCBegin() override { return FElements.cbegin(); }
    TBOReverseIterator GetRBegin() override { return FElements.rbegin(); }
    TBOConstIterator GetCEnd() override { return FElements.cend(); }
    TBOReverseIterator GetREnd() override { return FElements.rend(); }
    // Deletes the element at the iterator; answers the iterator after it.
    TBOIterator Delete(TBOIterator Position) override;

    // ---- IBaseObjectVector
    IBOBaseVector* GetBOBaseVectorIntf() override { return this; }
    IBOBaseVector* GetBOBaseVectorIntf2() override { return this; }
    TBOBaseVector* GetSelf() override { return this; }
    virtual TBOBaseVector* GetSelfConst() { return this; }

    // ---- IIDSpace
    bool HasID(const uint32_t& ID) override;
    // One above the highest ID in use when that is below the upper bound, else the lowest free ID
    // from the lower bound on (unsigned arithmetic: a lower bound of 0 always gives the latter).
    uint32_t GetHighestUniqueID(const uint32_t& LowerBound, const uint32_t& UpperBound) override;
    // The lowest ID not below the bound that no element uses.
    uint32_t GetLowestUniqueID(const uint32_t& LowerBound) override;
    // Upper bound minus lower bound minus Size.
    int32_t GetFreeCount(const TIDRange& Range) override;
    // Exchanges the IDs of the elements with IDs A and B (either may be absent) through a free
    // temporary ID; true when both ended with the other's ID.
    bool SwapIDs(uint32_t A, uint32_t B) override;

    // ---- the block object's operations, answered by the vector
    IBlockObject* GetChildByID(uint32_t ID) override { return GetByIDCall(ID); }
    // Deletes the first element with the ID.
    void DeleteByID(uint32_t ID) override;
    // Empties the vector without the elements' delete steps: owned elements are destroyed (the
    // data-objects provider hears OnObjectDestroyed), others dropped; an entry that is no block
    // object stays and is logged.
    void ClearWithoutNotify() override;

    virtual IBlockObject* GetByIDCall(uint32_t ID) { return GetByID(ID); }
    // False; a vector that answers true says so for its readers.
    virtual bool QueryFlag() { return false; }

    // By the ID index; ID 0 and IDs missing from an incomplete index are searched in list order.
    IBlockObject* GetByIDFast(uint32_t ID);
    // The first element with the ID in list order.
    IBlockObject* SearchElemByID(uint32_t ID);
    TBOIterator Remove(TBOIterator Position);
    // Takes the first entry of the element out; an absent element removes nothing.
    TBOIterator Remove(IBlockObject* Element);
    TBOIterator GetEnd() { return FElements.end(); }
    // Appends a copy (CopyFrom) of every element of the other vector; nothing for null or itself.
    void AppendCopies(IBOBaseVector* Other);

protected:
    // Inserts an element made by CreateElement (no duplicate entry possible) under the lock.
    void InsertNewElement(uint32_t Index, IBlockObject* Element);
    // Erases the entry and its ID index entry; the caller holds the exclusive lock.
    TBOIterator EraseEntry(TBOIterator Position);
    void LogIndexOutOfRange(const char16_t* Operation, uint32_t Index);
    // While a read enters the elements one by one, the ID index is left empty (look-ups by ID
    // search the list) and filled in one go when the read ends: ID index upkeep is off between
    // BeginIndexDeferral and EndIndexDeferral, which rebuilds the index from the elements. Both on
    // the reading thread; EndIndexDeferral with the exclusive lock held.
    void BeginIndexDeferral() noexcept { FIndexDeferred = true; }
    void EndIndexDeferral();
    bool IsIndexDeferred() const noexcept { return FIndexDeferred; }

    TBOElements FElements;
    TIDIndex FIDIndex;

private:
    void InsertUnlocked(uint32_t Index, IBlockObject* Element);
    // The delete step of one element at the position (or, when the position does not hold it, at
    // its first entry). Owned elements are cleared, reported deleted, removed and destroyed;
    // others only removed. Answers the position after the removed entry.
    size_t DeleteEntry(IBlockObject* Element, size_t Position, bool RemoveAllEntries);
    int32_t IndexOfUnlocked(IBlockObject* Element) const;
    IBlockObject* SearchUnlocked(uint32_t ID) const;
    uint32_t LowestUniqueIDUnlocked(uint32_t LowerBound);

public:
    // The lowest free ID by a walk over the elements, the way the free-ID index must answer.
    static uint32_t PlainLowestUniqueID(const TBOElements& Elements, uint32_t LowerBound);

private:
    TFreeIDIndex FFreeIDs{static_cast<const IBlockObject*>(this)};

    // Set once an element was inserted from outside, since it may then stand more than once.
    bool FMayHoldDuplicates = false;
    // See BeginIndexDeferral.
    bool FIndexDeferred = false;
};

} // namespace Bo_ns
