// Value vectors and sets: TBVBaseVector<T>, TBVVector<T>, TBVIVector<T> and TBVSet<T>, block containers that hold plain
// values by value.
#pragma once

#include "Platform/Format.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/HexNum.h"
#include "VAQData/Values/IndexedStrings.h"
#include "VAQUtil/VAQGenericHelpers.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Bo_ns {

// A readable, stable name of a C++ type ("unsigned int", "Bo_ns::THexNum<unsigned int>").
AnsiString ValueElementTypeName(const std::type_info& Type);
// Logs "Index out of range while accessing %s (Class: %s)" for the container (code 0x2001).
void LogValueAccessOutOfRange(TBlockObject* Container, const UnicodeString& ClassName);
// Logs "Index %u out of range while %s %s (Class: %s, Size: %u)" for the container (code 0x2001).
void LogValueIndexOutOfRange(TBlockObject* Container, const UnicodeString& ClassName, const char16_t* Operation,
                             uint32_t Index, uint32_t Size);
// Throws std::out_of_range naming the container's class, the index and the size.
[[noreturn]] void ThrowValueIndexOutOfRange(const UnicodeString& ClassName, uint32_t Index, uint32_t Size);
// The message of an element access past the end of a value vector.
inline constexpr char ValueAccessOutOfRangeText[] = "invalid deque<T> subscript";
[[noreturn]] inline void ThrowValueAccessOutOfRange() {
    throw std::out_of_range(ValueAccessOutOfRangeText);
}
// The element type's name as class texts show it: template arguments without the blank after
// each comma ("Bo_ns::TIBString<unsigned int,32>").
inline AnsiString CompactTypeName(AnsiString Name) {
    for (size_t At = Name.find(", "); At != AnsiString::npos; At = Name.find(", ", At + 1))
        Name.erase(At + 1, 1);
    return Name;
}

// The common part of the vectors of plain values. Elements are held by value in a double-ended
// queue (indexes 0 to Size-1); appending never moves the elements before, so a reference that
// Insert(InvalidIndex, ...) hands out stays valid until that element is erased (an insertion in
// the middle invalidates references). The container name is the name under which every element is
// streamed.
//
// Two kinds of T: plain numbers (unsigned char, unsigned short, unsigned int), which have no
// IBlockValue form, so GetValueAt, AddNew, InsertValue and DeleteValue answer null or false for
// them; and value objects (THexNum, strings, ids), each element an IBlockValue.
//
// What the element type adds: indexed strings are found by their index (GetByID,
// GetIteratorByID) and read as a number from their text; elements that are edit objects (the id
// values) are what ListObjects puts into an object list.
//
// Every index is checked: an element access out of range throws std::out_of_range with the text
// "invalid deque<T> subscript" (operator[] and GetValueAt log first), an Insert, Delete or Move out
// of range logs and changes nothing. Readers hold the block object's lock shared, writers
// exclusive; the lock is not re-entrant.
template <class T>
class TBVBaseVector : public TBBaseContainer, public IBVBaseVector {
public:
    using TElements = std::deque<T>;
    using TIterator = typename TElements::iterator;
    using TConstIterator = typename TElements::const_iterator;
    static constexpr bool HoldsValues = std::is_base_of_v<IBlockValue, T>;
    // Indexed strings: the index is the element's id.
    static constexpr bool IndexedByID = std::is_base_of_v<IIBString, T>;
    // Elements that are edit objects are listed into object lists.
    static constexpr bool ListsElements = std::is_base_of_v<IVAQEditObject, T>;
    // Elements whose type asks for it (T::AdoptedByList) belong to the vector they are in: a copy
    // of a value of another owner that the vector inserts takes the vector as its owner.
    static constexpr bool AdoptsElements = requires { T::AdoptedByList; };

    TBVBaseVector(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags)
        : TBBaseContainer(Parent, ID, ContainerName, BlockFlags) {}
    TBVBaseVector(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) : TBBaseContainer(Parent, ClassInfo) {}
    ~TBVBaseVector() override { FElements.clear(); }

    // IVAQClass: takes the elements of another value vector. Value objects are copied one by one
    // (a source element that is no T is skipped); plain numbers only from a vector of the same T.
    // False (and no change) for a source of another kind.
    bool Assign(IVAQClass* Source) override;

    // "TBVVector<element type/container name>", the name empty when there is none.
    UnicodeString GetClassName() override {
        return Platform::Format(u"TBVVector<%S/%s>", ElementTypeName(), ElementName());
    }

    // ISortableContainer, IBBaseContainer
    IBlockObject* GetBlockObjectIntf3() override { return this; }
    IBBaseContainer* GetBlockContainer() override { return static_cast<IBVBaseVector*>(this); }
    bool Move(uint32_t From, uint32_t To, uint32_t Count) override;
    // Value vectors are not sorted.
    void Sort(uint32_t) override {}
    IBlockObject* GetBlockObjectIntf() override { return this; }
    TBlockObject* GetBlockObject() override { return this; }
    const char16_t* GetContainerName() override { return TBBaseContainer::GetContainerName(); }
    uint32_t Size() override {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::Size");
        return static_cast<uint32_t>(FElements.size());
    }
    // Empties the vector (also the block object's Clear).
    void Clear() override {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Clear");
        FElements.clear();
    }
    void DeleteAll() override { Clear(); }
    void RecalcIDs(uint32_t) override {}
    // InvalidIndex deletes the last element.
    void Delete(uint32_t Index) override;
    IBBaseContainer* GetContainerIntf() override { return this; }
    void ChildIDChanged(IBlockObject*, uint32_t) override {}

    // IBVBaseVector
    IBlockObject* GetBlockObjectIntf2() override { return this; }
    // Value objects only: inserts CreateElement() at the index (InvalidIndex appends).
    IBlockValue* AddNew(uint32_t Index) override;
    // Value objects only: inserts a copy of the value when it is a T.
    IBlockValue* InsertValue(uint32_t Index, IBlockValue* Value) override;
    // Value objects only: the element. Out of range logs and throws, as operator[] does.
    IBlockValue* GetValueAt(uint32_t Index) override {
        if constexpr (HoldsValues)
            return &(*this)[Index];
        else
            return nullptr;
    }
    // The element's number: plain numbers and values with GetValue give theirs, strings their text
    // read as a decimal number (0x80000000 when it is none), others 0. Out of range throws without
    // logging.
    uint32_t GetNumber(uint32_t Index) override;
    uint32_t GetNumber(uint32_t Index) const override { return const_cast<TBVBaseVector&>(*this).GetNumber(Index); }
    // Indexed strings: the first element whose index is the id. Null for every other element type.
    IBlockValue* GetByID(uint32_t ID) override;
    const IBlockValue* GetByID(uint32_t ID) const override { return const_cast<TBVBaseVector&>(*this).GetByID(ID); }
    // Value objects only: erases the element stored at that address (not an equal one).
    bool DeleteValue(IBlockValue* Value) override;
    void Hook() override {}

    // Block object: empties the vector without a notice (a value vector sends none either way).
    void ClearWithoutNotify() override { Clear(); }

    // Grows with copies of the fill value or drops elements from the end.
    virtual void Resize(uint32_t Count, const T& Fill);
    // Inserts before the element at the index (InvalidIndex appends) and answers the new element.
    // An index beyond Size logs, changes nothing and throws std::out_of_range.
    virtual T& Insert(uint32_t Index, const T& Value);
    // Inserts before a position of this vector.
    virtual T& Insert(TIterator Position, const T& Value);
    // A new element as this vector makes it.
    virtual T CreateElement() = 0;
    // Element count read without the lock, for callers that hold it.
    uint32_t SizeNoLock() const noexcept { return static_cast<uint32_t>(FElements.size()); }
    // Appends one entry per element, in order, made from the element's edit-object part, when the
    // elements are edit objects; nothing for other element types or a null list. Takes no lock.
    virtual void ListObjects(TObjectsList* List);

    // The element; an index out of range logs and throws std::out_of_range.
    T& operator[](uint32_t Index);
    const T& operator[](uint32_t Index) const { return const_cast<TBVBaseVector&>(*this)[Index]; }
    // The element; an index out of range throws std::out_of_range without logging.
    T& At(uint32_t Index);
    const T& At(uint32_t Index) const { return const_cast<TBVBaseVector&>(*this).At(Index); }
    // The element, or the caller's default when the index is out of range.
    T& Get(uint32_t Index, T& Default);
    const T& Get(uint32_t Index, const T& Default) const;
    // Stores the value at the index unless it is equal; true when it changed, false out of range.
    bool Update(uint32_t Index, const T& Value);
    // The position of the element stored at that address, or End().
    TIterator GetIterator(const T* Address);
    // The position of the first element equal to the value, or End().
    TIterator GetIterator(const T& Value);
    // The position of the first element whose own id equals the id, or End(). (The constrained
    // members are member templates defined in the class: clang 14 matches no out-of-line
    // definition of them and instantiates them, constraints or not, with the whole class.)
    template <class U = T>
    TIterator GetIteratorByID(uint16_t ID) requires requires(const U& E) {
        E.GetID();
    }
    {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::GetIteratorByID");
        auto It = FElements.begin();
        while (It != FElements.end() && static_cast<uint16_t>(It->GetID()) != ID)
            ++It;
        return It;
    }
    // Indexed strings: the position of the first element whose index is the id, or End().
    template <class U = T>
    TIterator GetIteratorByID(uint32_t ID) requires std::is_base_of_v<IIBString, U> {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::GetIteratorByID");
        auto It = FElements.begin();
        while (It != FElements.end() && It->GetIndex() != ID)
            ++It;
        return It;
    }
    // Erases at the position; End() logs and changes nothing. Answers the position after it.
    TIterator Delete(TIterator Position);
    // Whether an element equals the value. Takes no lock: the caller holds its owner's lock.
    bool Contains(const T& Value) const;
    // Positions for callers that hold the lock.
    TIterator Begin() noexcept { return FElements.begin(); }
    TIterator End() noexcept { return FElements.end(); }

protected:
    // The block object's lock (also from const members).
    Vaqutil_ns::TSRWLock* LockOf() const noexcept { return const_cast<TBVBaseVector*>(this); }
    // The name every element is streamed under ("" when the container has none).
    const char16_t* ElementName() const noexcept {
        const char16_t* Name = TBBaseContainer::GetContainerName();
        return Name != nullptr ? Name : u"";
    }
    static const AnsiString& ElementTypeName() {
        static const AnsiString Name = CompactTypeName(ValueElementTypeName(typeid(T)));
        return Name;
    }
    // One element through the filter: the IBlockValue form for value objects, else the number's.
    static int16_t StreamElement(TBlockFilter* Filter, const char16_t* Name, T& Element) {
        if constexpr (HoldsValues)
            return Filter->DoIO(Name, static_cast<IBlockValue&>(Element), nullptr);
        else
            return Filter->DoIO(Name, Element);
    }
    // Inserts under the exclusive lock; null (after logging) when the index is beyond Size.
    T* InsertChecked(uint32_t Index, const T& Value, const char16_t* Operation);
    // Runs Do with the value as this vector holds it: for adopting element types a copy owned by
    // the vector (made before it is inserted, so that no other thread sees its owner change).
    template <class F>
    decltype(auto) WithAdopted(const T& Value, F&& Do) {
        if constexpr (AdoptsElements) {
            if (const_cast<T&>(Value).GetParent() != static_cast<IBlockObject*>(this)) {
                T Local(Value);
                Local.SetParent(static_cast<IBlockObject*>(this));
                return Do(static_cast<const T&>(Local));
            }
        }
        return Do(Value);
    }

    TElements FElements;
};

// A vector of plain numbers or value objects under a fixed element name.
template <class T>
class TBVVector : public TBVBaseVector<T> {
public:
    explicit TBVVector(IBlockObject* Parent = nullptr, uint32_t ID = 0,
                       const char16_t* ContainerName = ContainerNameBVVector, uint16_t BlockFlags = 0)
        : TBVBaseVector<T>(Parent, ID, ContainerName, BlockFlags) {}
    // For vectors made by the class broker (ID, flag and name from the class info's parameters).
    TBVVector(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) : TBVBaseVector<T>(Parent, ClassInfo) {}
    ~TBVVector() override = default;

    // Writing streams every element under the element name, with no count. Reading empties the
    // vector and reads values until the filter ends the list: a result of 0 keeps the value and
    // goes on, 1 or 2 keep it and end, 3 and above end without it. The passes without a stream
    // leave the vector empty.
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // 0 for plain numbers, a value of 0 or empty for value objects.
    T CreateElement() override { return T{}; }

    using TBlockObject::CopyFrom;
    // Replaces the elements by copies of the other vector's (nothing for null or itself). Takes
    // this vector's lock first, then the source's.
    void CopyFrom(TBVVector* Source);
};

// The register type of an id element type: its TRegisterType, or void.
template <class T, class = void>
struct TIDRegisterOf {
    using Type = void;
};
template <class T>
struct TIDRegisterOf<T, std::void_t<typename T::TRegisterType>> {
    using Type = typename T::TRegisterType;
};

// A vector of id values bound to a register or provider (not owned). Elements are made as
// T(owner = this vector, register, empty name), or T(owner, register) for id types without a
// name, and stream through their IBlockValue.
template <class T, class TRegister = typename TIDRegisterOf<T>::Type>
class TBVIVector : public TBVBaseVector<T> {
    static_assert(std::is_base_of_v<IBlockValue, T>, "the elements of an id vector are block values");

public:
    TBVIVector(IBlockObject* Parent, TRegister* Register, uint32_t ID = 0,
               const char16_t* ContainerName = ContainerNameIVector, uint16_t BlockFlags = 0)
        : TBVBaseVector<T>(Parent, ID, ContainerName, BlockFlags), FRegister(Register) {}
    ~TBVIVector() override { this->FElements.clear(); }

    // Writing as TBVVector. Otherwise the vector is emptied under its lock and, while reading and
    // in the value-initialising pass, ids are read into a scratch element bound to the register
    // until the filter ends the list; the scratch is reset (number 0) by its own Reset before it
    // goes.
    int16_t DoIOObject(TBlockFilter* Filter) override;
    T CreateElement() override {
        if constexpr (std::is_constructible_v<T, IBlockObject*, TRegister*, const UnicodeString&>)
            return T(static_cast<IBlockObject*>(this), FRegister, UnicodeString());
        else
            return T(static_cast<IBlockObject*>(this), FRegister);
    }

    TRegister* GetRegister() const noexcept { return FRegister; }

private:
    TRegister* FRegister;
};

// A set of values in a contiguous array in insertion order. The set neither sorts nor refuses
// duplicates: callers keep values unique by asking Get or GetIterator first.
template <class T>
class TBVSet : public TBBaseContainer, public IBBaseContainer {
public:
    using TValues = std::vector<T>;
    using TIterator = typename TValues::iterator;
    // Number of values read before they are appended to the array at once.
    static constexpr uint32_t ReadBatch = 256;

    explicit TBVSet(IBlockObject* Parent = nullptr, uint32_t ID = 0, const char16_t* ContainerName = ContainerNameElem,
                    uint16_t BlockFlags = 0)
        : TBBaseContainer(Parent, ID, ContainerName, BlockFlags) {}
    ~TBVSet() override = default;

    // Copies the values of a set of the same type; false (no change) for another source.
    bool Assign(IVAQClass* Source) override;
    // "TBVSet<element type/container name>".
    UnicodeString GetClassName() override {
        static const AnsiString TypeName = ValueElementTypeName(typeid(T));
        const char16_t* Name = TBBaseContainer::GetContainerName();
        return Platform::Format(u"TBVSet<%S/%s>", TypeName, Name != nullptr ? Name : u"");
    }

    // ISortableContainer, IBBaseContainer. A set keeps insertion order and has no IDs: Move
    // answers false, Sort, RecalcIDs and ChildIDChanged do nothing.
    IBlockObject* GetBlockObjectIntf3() override { return this; }
    IBBaseContainer* GetBlockContainer() override { return this; }
    bool Move(uint32_t, uint32_t, uint32_t) override { return false; }
    void Sort(uint32_t) override {}
    IBlockObject* GetBlockObjectIntf() override { return this; }
    TBlockObject* GetBlockObject() override { return this; }
    const char16_t* GetContainerName() override { return TBBaseContainer::GetContainerName(); }
    uint32_t Size() override {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "TBVSet<T>::Size");
        return static_cast<uint32_t>(FValues.size());
    }
    void Clear() override {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TBVSet<T>::Clear");
        FValues.clear();
    }
    void DeleteAll() override { Clear(); }
    void RecalcIDs(uint32_t) override {}
    // Removes the value at the index (InvalidIndex: the last); out of range logs and changes nothing.
    void Delete(uint32_t Index) override;
    IBBaseContainer* GetContainerIntf() override { return this; }
    void ChildIDChanged(IBlockObject*, uint32_t) override {}
    void ClearWithoutNotify() override { Clear(); }

    // Writing streams each value under the container name in array order. Reading empties the set
    // and appends the values read in batches of ReadBatch, in file order; the passes without a
    // stream leave it empty.
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // Appends the value; answers its position.
    TIterator Insert(const T& Value);
    // Removes the value at the position; answers the position after it. End() changes nothing.
    TIterator Delete(TIterator Position);
    // The stored value equal to the value, or null.
    const T* Get(const T& Value);
    // The position of the first value equal to the value, or End().
    TIterator GetIterator(const T& Value);
    TIterator Begin() noexcept { return FValues.begin(); }
    TIterator End() noexcept { return FValues.end(); }
    // The values, for callers that hold the lock.
    const TValues& Values() const noexcept { return FValues; }

private:
    TValues FValues;
};

// ---------------------------------------------------------------------------------------------
// TBVBaseVector<T>

template <class T>
bool TBVBaseVector<T>::Assign(IVAQClass* Source) {
    if (Source == static_cast<IVAQClass*>(this))
        return true;
    auto* Other = dynamic_cast<IBVBaseVector*>(Source);
    if (Other == nullptr)
        return false;
    if constexpr (HoldsValues) {
        Clear();
        const uint32_t Count = Other->Size();
        for (uint32_t I = 0; I < Count; ++I)
            InsertValue(InvalidIndex, Other->GetValueAt(I));
        return true;
    } else {
        auto* Same = dynamic_cast<TBVBaseVector*>(Source);
        if (Same == nullptr)
            return false;
        TElements Copy;
        {
            Vaqutil_ns::TBAutoLock Lock(Same->LockOf(), 0, "TBVBaseVector<T>::Assign");
            Copy = Same->FElements;
        }
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Assign");
        FElements = std::move(Copy);
        return true;
    }
}

template <class T>
bool TBVBaseVector<T>::Move(uint32_t From, uint32_t To, uint32_t Count) {
    if (From == To)
        return false;
    uint32_t Size = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Move");
        Size = static_cast<uint32_t>(FElements.size());
        if (From < Size && To < Size && uint64_t{From} + Count <= Size) {
            for (uint32_t I = 0; I < Count; ++I) {
                const uint32_t Take = To < From ? From + I : From;
                const uint32_t Put = To < From ? To + I : To;
                T Element = FElements[Take];
                FElements.erase(FElements.begin() + Take);
                FElements.insert(FElements.begin() + Put, std::move(Element));
            }
            return true;
        }
    }
    LogValueIndexOutOfRange(this, GetClassName(), u"moving in", From < Size && To >= Size ? To : From, Size);
    return false;
}

template <class T>
void TBVBaseVector<T>::Delete(uint32_t Index) {
    uint32_t Size = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Delete");
        Size = static_cast<uint32_t>(FElements.size());
        if (Index == InvalidIndex && Size > 0)
            Index = Size - 1;
        if (Index < Size) {
            FElements.erase(FElements.begin() + Index);
            return;
        }
    }
    LogValueIndexOutOfRange(this, GetClassName(), u"deleting from", Index, Size);
}

template <class T>
T* TBVBaseVector<T>::InsertChecked(uint32_t Index, const T& Given, const char16_t* Operation) {
    if constexpr (AdoptsElements) {
        if (const_cast<T&>(Given).GetParent() != static_cast<IBlockObject*>(this))
            return WithAdopted(Given, [&](const T& Own) { return InsertChecked(Index, Own, Operation); });
    }
    const T& Value = Given;
    uint32_t Size = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Insert");
        Size = static_cast<uint32_t>(FElements.size());
        if (Index == InvalidIndex) {
            FElements.push_back(Value);
            return &FElements.back();
        }
        if (Index <= Size)
            return &*FElements.insert(FElements.begin() + Index, Value);
    }
    LogValueIndexOutOfRange(this, GetClassName(), Operation, Index, Size);
    return nullptr;
}

template <class T>
T& TBVBaseVector<T>::Insert(uint32_t Index, const T& Value) {
    T* Inserted = InsertChecked(Index, Value, u"inserting into");
    if (Inserted == nullptr)
        ThrowValueIndexOutOfRange(GetClassName(), Index, SizeNoLock());
    return *Inserted;
}

template <class T>
T& TBVBaseVector<T>::Insert(TIterator Position, const T& Value) {
    return WithAdopted(Value, [&](const T& Own) -> T& {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Insert");
        return *FElements.insert(Position, Own);
    });
}

template <class T>
IBlockValue* TBVBaseVector<T>::AddNew(uint32_t Index) {
    if constexpr (HoldsValues)
        return InsertChecked(Index, CreateElement(), u"adding to");
    else
        return nullptr;
}

template <class T>
IBlockValue* TBVBaseVector<T>::InsertValue(uint32_t Index, IBlockValue* Value) {
    if constexpr (HoldsValues) {
        const T* Element = dynamic_cast<const T*>(Value);
        if (Element == nullptr)
            return nullptr;
        return InsertChecked(Index, *Element, u"inserting into");
    } else {
        return nullptr;
    }
}

template <class T>
uint32_t TBVBaseVector<T>::GetNumber(uint32_t Index) {
    T& Element = At(Index);
    if constexpr (requires { Element.GetValue(); })
        return static_cast<uint32_t>(Element.GetValue());
    else if constexpr (std::is_integral_v<T>)
        return static_cast<uint32_t>(Element);
    else if constexpr (std::is_base_of_v<TBBaseStringIntf, T>)
        return static_cast<uint32_t>(static_cast<TBBaseStringIntf&>(Element).AsInteger());
    else
        return 0;
}

template <class T>
IBlockValue* TBVBaseVector<T>::GetByID(uint32_t ID) {
    if constexpr (IndexedByID) {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::GetByID");
        for (T& Element : FElements)
            if (Element.GetIndex() == ID)
                return &Element;
    }
    return nullptr;
}

template <class T>
void TBVBaseVector<T>::ListObjects(TObjectsList* List) {
    if constexpr (ListsElements) {
        if (List == nullptr)
            return;
        for (T& Element : FElements)
            List->push_back(TListObject(static_cast<IVAQEditObject*>(&Element)));
    }
}

template <class T>
bool TBVBaseVector<T>::DeleteValue(IBlockValue* Value) {
    if constexpr (HoldsValues) {
        if (Value == nullptr)
            return false;
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::DeleteValue");
        for (auto It = FElements.begin(); It != FElements.end(); ++It) {
            if (static_cast<IBlockValue*>(&*It) == Value) {
                FElements.erase(It);
                return true;
            }
        }
        return false;
    } else {
        return false;
    }
}

template <class T>
void TBVBaseVector<T>::Resize(uint32_t Count, const T& Fill) {
    WithAdopted(Fill, [&](const T& Own) {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Resize");
        FElements.resize(Count, Own);
    });
}

template <class T>
T& TBVBaseVector<T>::operator[](uint32_t Index) {
    {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::operator[]");
        if (Index < FElements.size())
            return FElements[Index];
    }
    LogValueAccessOutOfRange(this, GetClassName());
    ThrowValueAccessOutOfRange();
}

template <class T>
T& TBVBaseVector<T>::At(uint32_t Index) {
    {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::At");
        if (Index < FElements.size())
            return FElements[Index];
    }
    ThrowValueAccessOutOfRange();
}

template <class T>
T& TBVBaseVector<T>::Get(uint32_t Index, T& Default) {
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::Get");
    return Index < FElements.size() ? FElements[Index] : Default;
}

template <class T>
const T& TBVBaseVector<T>::Get(uint32_t Index, const T& Default) const {
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::Get");
    return Index < FElements.size() ? FElements[Index] : Default;
}

template <class T>
bool TBVBaseVector<T>::Update(uint32_t Index, const T& Value) {
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Update");
    if (Index >= FElements.size())
        return false;
    return Vaqutil_ns::SetIfChanged(FElements[Index], Value);
}

template <class T>
typename TBVBaseVector<T>::TIterator TBVBaseVector<T>::GetIterator(const T* Address) {
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::GetIterator");
    auto It = FElements.begin();
    while (It != FElements.end() && &*It != Address)
        ++It;
    return It;
}

template <class T>
typename TBVBaseVector<T>::TIterator TBVBaseVector<T>::GetIterator(const T& Value) {
    Vaqutil_ns::TBAutoLock Lock(LockOf(), 0, "TBVBaseVector<T>::GetIterator");
    auto It = FElements.begin();
    while (It != FElements.end() && !(*It == Value))
        ++It;
    return It;
}

template <class T>
typename TBVBaseVector<T>::TIterator TBVBaseVector<T>::Delete(TIterator Position) {
    uint32_t Size = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(LockOf(), 1, "TBVBaseVector<T>::Delete");
        if (Position != FElements.end())
            return FElements.erase(Position);
        Size = static_cast<uint32_t>(FElements.size());
    }
    LogValueIndexOutOfRange(this, GetClassName(), u"deleting from", Size, Size);
    return FElements.end();
}

template <class T>
bool TBVBaseVector<T>::Contains(const T& Value) const {
    for (const T& Element : FElements)
        if (Element == Value)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// TBVVector<T>

template <class T>
int16_t TBVVector<T>::DoIOObject(TBlockFilter* Filter) {
    Filter->AllowBlockEnd();
    const int32_t State = Filter->GetState();
    const char16_t* Name = this->ElementName();
    if (State == bfsWriting) {
        Vaqutil_ns::TBAutoLock Lock(this->LockOf(), 0, "Bo_ns::TBVVector<T>::DoIOObject");
        for (T& Element : this->FElements)
            this->StreamElement(Filter, Name, Element);
        return bfrOK;
    }
    // Reading starts from empty; the caller ensures that nobody else uses the vector meanwhile.
    this->FElements.clear();
    if (State != bfsReading)
        return bfrOK;
    T Scratch = CreateElement();
    int16_t Result = bfrOK;
    while (Result <= 0) {
        Result = this->StreamElement(Filter, Name, Scratch);
        if (Result < bfrListEnd)
            this->Insert(InvalidIndex, Scratch);
    }
    return bfrOK;
}

template <class T>
void TBVVector<T>::CopyFrom(TBVVector* Source) {
    if (Source == nullptr || Source == this)
        return;
    Vaqutil_ns::TBAutoLock Lock(this->LockOf(), 1, "TBVVector<T>::CopyFrom");
    Vaqutil_ns::TBAutoLock SourceLock(Source->LockOf(), 0, "TBVVector<T>::CopyFrom source");
    this->FElements = Source->FElements;
}

// ---------------------------------------------------------------------------------------------
// TBVIVector<T>

template <class T, class TRegister>
int16_t TBVIVector<T, TRegister>::DoIOObject(TBlockFilter* Filter) {
    Filter->AllowBlockEnd();
    const int32_t State = Filter->GetState();
    const char16_t* Name = this->ElementName();
    if (State == bfsWriting) {
        Vaqutil_ns::TBAutoLock Lock(this->LockOf(), 0, "Bo_ns::TBVIVector<T>::DoIOObject");
        for (T& Element : this->FElements)
            Filter->DoIO(Name, static_cast<IBlockValue&>(Element), nullptr);
        return bfrOK;
    }
    this->Clear();
    if (State != bfsReading && State != bfsInitValues)
        return bfrOK;
    T Scratch = CreateElement();
    int16_t Result = bfrOK;
    while (Result <= 0) {
        Result = Filter->DoIO(Name, static_cast<IBlockValue&>(Scratch), nullptr);
        if (Result < bfrListEnd)
            this->Insert(InvalidIndex, Scratch);
    }
    static_cast<IBlockValue&>(Scratch).Reset();
    return bfrOK;
}

// ---------------------------------------------------------------------------------------------
// TBVSet<T>

template <class T>
bool TBVSet<T>::Assign(IVAQClass* Source) {
    auto* Other = dynamic_cast<TBVSet*>(Source);
    if (Other == nullptr)
        return false;
    if (Other == this)
        return true;
    TValues Copy;
    {
        Vaqutil_ns::TBAutoLock Lock(Other, 0, "TBVSet<T>::Assign");
        Copy = Other->FValues;
    }
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TBVSet<T>::Assign");
    FValues = std::move(Copy);
    return true;
}

template <class T>
void TBVSet<T>::Delete(uint32_t Index) {
    uint32_t Size = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TBVSet<T>::Delete");
        Size = static_cast<uint32_t>(FValues.size());
        if (Index == InvalidIndex && Size > 0)
            Index = Size - 1;
        if (Index < Size) {
            FValues.erase(FValues.begin() + Index);
            return;
        }
    }
    LogValueIndexOutOfRange(this, GetClassName(), u"deleting from", Index, Size);
}

template <class T>
int16_t TBVSet<T>::DoIOObject(TBlockFilter* Filter) {
    Filter->AllowBlockEnd();
    const int32_t State = Filter->GetState();
    const char16_t* Name = TBBaseContainer::GetContainerName();
    if (Name == nullptr)
        Name = u"";
    if (State == bfsWriting) {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "Bo_ns::TBVSet<T>::DoIOObject");
        for (T& Value : FValues)
            Filter->DoIO(Name, Value);
        return bfrOK;
    }
    Clear();
    if (State != bfsReading)
        return bfrOK;
    std::vector<T> Batch(ReadBatch);
    uint32_t Count = 0;
    const auto Append = [&] {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "Bo_ns::TBVSet<T>::DoIOObject");
        FValues.reserve(FValues.size() + Count);
        FValues.insert(FValues.end(), Batch.begin(), Batch.begin() + Count);
        Count = 0;
    };
    int16_t Result = bfrOK;
    while (Result <= 0) {
        Result = Filter->DoIO(Name, Batch[Count]);
        if (Result < bfrListEnd && ++Count == ReadBatch)
            Append();
    }
    if (Count > 0)
        Append();
    return bfrOK;
}

template <class T>
typename TBVSet<T>::TIterator TBVSet<T>::Insert(const T& Value) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TBVSet<T>::Insert");
    FValues.push_back(Value);
    return FValues.end() - 1;
}

template <class T>
typename TBVSet<T>::TIterator TBVSet<T>::Delete(TIterator Position) {
    uint32_t Size = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 1, "TBVSet<T>::Delete");
        if (Position != FValues.end())
            return FValues.erase(Position);
        Size = static_cast<uint32_t>(FValues.size());
    }
    LogValueIndexOutOfRange(this, GetClassName(), u"deleting from", Size, Size);
    return FValues.end();
}

template <class T>
const T* TBVSet<T>::Get(const T& Value) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TBVSet<T>::Get");
    for (const T& Stored : FValues)
        if (Stored == Value)
            return &Stored;
    return nullptr;
}

template <class T>
typename TBVSet<T>::TIterator TBVSet<T>::GetIterator(const T& Value) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TBVSet<T>::GetIterator");
    auto It = FValues.begin();
    while (It != FValues.end() && !(*It == Value))
        ++It;
    return It;
}

extern template class TBVVector<unsigned char>;
extern template class TBVVector<unsigned short>;
extern template class TBVVector<unsigned int>;
extern template class TBVVector<THexNum<unsigned int>>;
extern template class TBVSet<unsigned int>;

} // namespace Bo_ns
