// The vectors of block objects that the system instantiates: the sorted base with element streaming, the typed vector
// and the vector with an element factory.
#pragma once

#include "VAQData/Containers/BOVector.h"

#include <atomic>
#include <cstdint>

namespace Bo_ns {

struct TVAQClassID;

template <int N>
class TBOSortedBaseVector;

// Keeps the ID index current when an element changes its ID, lets sorting be suspended, and reads
// and writes the elements as the blocks of the vector's block (each under the container name).
// It keeps no order of its own: elements stay where they were added or moved until sorted.
template <>
class TBOSortedBaseVector<0> : public TBOBaseVector {
public:
    explicit TBOSortedBaseVector(IBlockObject* Parent = nullptr, uint32_t ID = 0,
                                 const char16_t* ContainerName = ContainerNameSortedBaseVector,
                                 uint16_t BlockFlags = 0);
    ~TBOSortedBaseVector() override;

    // Nested: each SuspendSorting needs one ResumeSorting. While suspended, the sorts of the vectors
    // with an element factory do nothing (the request is dropped, not deferred).
    void SuspendSorting() noexcept { FSortSuspension.fetch_add(1, std::memory_order_relaxed); }
    void ResumeSorting() noexcept { FSortSuspension.fetch_sub(1, std::memory_order_relaxed); }
    int32_t GetSortSuspension() const noexcept { return FSortSuspension.load(std::memory_order_relaxed); }

    // Erases the index entry of the old ID and enters the child under its new ID (none for ID 0 or
    // a child with block flag bit 0).
    void ChildIDChanged(IBlockObject* Child, uint32_t OldID) override;
    // Renumbers with sorting suspended.
    void RecalcIDs(uint32_t FirstID) override;
    // Writing hands each element to the filter as a block named by the container name. Reading
    // empties the vector, then creates and reads elements until the filter ends the list: a result
    // of 1 or 2 keeps the element just read, 3 and above drop the element made for that attempt.
    // The passes without a stream visit the elements as writing does.
    int16_t DoIOObject(TBlockFilter* Filter) override;

protected:
    // The element factory of the vectors with an element class: an object of the class made
    // through the class broker under this vector, or null (and nothing left behind) when the class
    // makes no block object. An unregistered class id throws the broker's exception.
    IBlockObject* CreateElementOfClass(const TVAQClassID* ClassID);
    // Sorts the edit objects among the elements by label (ordinal, case-sensitive). Elements that
    // are no edit objects keep their positions.
    void SortByLabel(bool Descending);
    // Listing with the elements as edit objects (entries: ID, tag 0, unique name, not owned).
    void ListEditObjectsOf(TObjectsList* List);
    void ListEditObjectsCB(TObjectsList* List, TBOElementCallback Callback, uint32_t UserValue);
    bool ListEditObject(TObjectsList* List, uint32_t Index);
    // Appends an element for each entry and gives it the entry's ID.
    void AddFromList(const TObjectsList* List);

private:
    std::atomic<int32_t> FSortSuspension{0};
};

// Reports (assertion, mode 1) that a typed vector without an element class was asked for one.
void ReportTypedVectorClassID();

// A vector whose elements are read as the interface T. ID_T and Sorted are 0 in every use. It
// creates no elements unless a derived class defines CreateElement.
template <class T, int ID_T = 0, int Sorted = 0>
class TBOVector : public TBOSortedBaseVector<0> {
    static_assert(ID_T == 0 && Sorted == 0, "only TBOVector<T, 0, 0> is defined");

public:
    explicit TBOVector(IBlockObject* Parent = nullptr, uint32_t ID = 0,
                       const char16_t* ContainerName = ContainerNameVector, uint16_t BlockFlags = 0)
        : TBOSortedBaseVector<0>(Parent, ID, ContainerName, BlockFlags) {}
    ~TBOVector() override = default;

    IBlockObject* CreateElement() override { return nullptr; }
    // Not to be asked of a typed vector: reports an assertion failure (which throws unless a
    // debugger is attached) and answers null.
    const TVAQClassID* GetClassID() override {
        ReportTypedVectorClassID();
        return nullptr;
    }

    // The element at the index as T; null when the element is no T. An index out of range is
    // logged and gives null.
    T* operator[](uint32_t Index) { return AsT(GetByIndex(Index)); }
    const T* operator[](uint32_t Index) const { return const_cast<TBOVector&>(*this)[Index]; }
    // Add and GetByIDFast with the result as T (null when it is no T).
    T* AddTyped(uint32_t Index = InvalidIndex) { return AsT(Add(Index)); }
    T* GetByIDTyped(uint32_t ID) { return AsT(GetByIDFast(ID)); }

protected:
    static T* AsT(IBlockObject* Element) { return Element != nullptr ? dynamic_cast<T*>(Element) : nullptr; }
};

// A typed vector that creates its elements of one class, given by class id, through the class
// broker, sorts them by label (kinds 2 and 3) and lists them as edit objects.
template <class T>
class TBaseObjectVector : public TBOVector<T, 0, 0> {
public:
    explicit TBaseObjectVector(const TVAQClassID* ElementClassID, IBlockObject* Parent = nullptr, uint32_t ID = 0,
                               const char16_t* ContainerName = ContainerNameVector, uint16_t BlockFlags = 0)
        : TBOVector<T, 0, 0>(Parent, ID, ContainerName, BlockFlags), FElementClassID(ElementClassID) {}
    ~TBaseObjectVector() override = default;

    IBlockObject* CreateElement() override { return this->CreateElementOfClass(FElementClassID); }
    const TVAQClassID* GetClassID() override { return FElementClassID; }

    // While sorting is suspended nothing happens. Kind 2 sorts by label ascending, kind 3
    // descending; other kinds as the base (kind 1 by ID).
    void Sort(uint32_t Kind) override {
        if (this->GetSortSuspension() != 0)
            return;
        if (Kind == 2 || Kind == 3)
            this->SortByLabel(Kind == 3);
        else
            TBOBaseVector::Sort(Kind);
    }

    // The listings put each element in as IVAQEditObject.
    void ListObjects(TObjectsList* List) override { this->ListEditObjectsOf(List); }
    void ListObjectsCB(TObjectsList* List, TBOElementCallback Callback, uint32_t UserValue) override {
        this->ListEditObjectsCB(List, Callback, UserValue);
    }
    bool ListObject(TObjectsList* List, uint32_t Index) override { return this->ListEditObject(List, Index); }

    // Appends one element per entry, in order, each with the entry's ID.
    virtual void CreateFromList(const TObjectsList* List) { this->AddFromList(List); }

private:
    const TVAQClassID* FElementClassID;
};

} // namespace Bo_ns
