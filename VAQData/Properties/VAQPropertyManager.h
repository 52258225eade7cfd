// The property manager: the interfaces IVAQPropertyManager and IVAQPropertyManagerIntern, TVAQPropertyManager, its
// per-group order TPropertyIOOrder and the free listing, hashing and text helpers.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyRef.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>

namespace Bo_ns {

class IBlockObject;
class TBlockFilter;
class TObjectsList;
class TPropertyIOOrder;
class TPropertyNameIndex;
class TVAQPropertyManager;

// The group of the static properties a class declares in its constructor.
inline constexpr char16_t FixedPropGroup[] = u"__FIXED_PROP__";

// Group numbers with a meaning of their own.
enum : uint16_t {
    pgAll = 0,        // GetDynaPropCount: every listed property
    pgFixed = 0xFFFE, // the group "__FIXED_PROP__"
    pgNone = 0xFFFF,  // no such group
};

// The order number of a property that never got one.
inline constexpr uint16_t NoPropertyOrder = 0xFFFF;

// The event code with which derived managers react to a property change (QueryPropertyEvent).
enum : int32_t {
    pevChanged = 2,
};

// The property path of a block filter, implemented beside TBlockFilter by the filter base (and so
// by every stream filter and pass); IOProperties hands it each property and refuses a filter
// without it.
class IPropertyIOFilter {
public:
    // Streams one property under its name; 0 when the pass may go on.
    virtual int16_t DoIOProperty(IVAQPropertyIntern* Property) = 0;
    // Whether the filter streams a declared property that its manager has not made yet from the
    // description alone (DoIODeclaredProperty); otherwise the manager makes the property first and
    // hands it to DoIOProperty. Only a filter that does with a property no more than stream its
    // value (and keeps no pointer to it) says yes.
    virtual bool TakesDeclaredProperties() { return false; }
    // Streams a declared property of Owner that is not made yet, as DoIOProperty would stream it.
    virtual int16_t DoIODeclaredProperty(IVAQPropertyManager* Owner, const TVAQPropertyInfoTypesEx& Info);

protected:
    ~IPropertyIOFilter() = default;
};

// The named properties of one object, as other subsystems reach them. Names are matched without
// regard to case; a dotted name descends into the managers of object-valued properties.
class IVAQPropertyManager : public IVAQPropertyRef {
public:
    // The manager of the nearest ancestor object that has one, or null.
    virtual IVAQPropertyManager* GetParentManager() = 0;
    // The receiver of change records (project objects); null for a plain manager.
    virtual IVAQChangeRecorder* GetChangeRecorder() = 0;
    // Each property takes up its storage anew (bit fields after their member was written).
    virtual void UpdateProperties() = 0;
    virtual void UpdatePropertiesUnlocked() = 0;
    // Hands the record to every property, for the upgrade handlers of their types.
    virtual void UpgradeData(IDataUpgradeInfo* Info) = 0;
    // Inherit also searches the ancestors' managers. The caller text names the caller.
    virtual TVAQPropertyRef FindProperty(std::u16string_view Name, bool Inherit = true,
                                         const char* Caller = nullptr) = 0;
    // The text of Value (null: of the property's own value), or Default when the property is
    // missing or gives no text.
    virtual UnicodeString GetPropText(std::u16string_view Name, const TVAQPropertyData* Value,
                                      std::u16string_view Default) = 0;
    virtual UnicodeString GetPropText(const TVAQPropertyRef& Ref, const TVAQPropertyData* Value,
                                      std::u16string_view Default) = 0;
    // Reads the named property (ancestors included) into Value; false and Value untouched when
    // there is none.
    virtual bool GetPropData(std::u16string_view Name, TVAQPropertyData& Value) = 0;
    // Copies into each own property the value of the source's property of that name (ancestors of
    // the source included); own properties the source lacks keep their values. Returns the number
    // of properties copied.
    virtual int32_t CopyProperties(IVAQPropertyManager* Source) = 0;
    // Copies the properties named by the list's entries; Notify lets the change callbacks fire,
    // Stop ends at the first entry that fails. The outcome of the last entry (true for none).
    virtual bool CopyListedProperties(IVAQPropertyManager* Source, TObjectsList& List, bool Notify, bool Stop) = 0;
    // One line "<kind> <name> = <text>\n;" per property.
    virtual UnicodeString Debug() = 0;
    // A new dynamic property under the named group, or the existing one of that name when its
    // description is equal; empty when the group is unknown or the name is taken otherwise. The
    // description is taken over by a new property and left owning nothing.
    virtual TVAQPropertyRef AddDynaProp(TVAQPropertyInfoTypesEx& Info, std::u16string_view Group) = 0;
    virtual TVAQPropertyRef AddDynaProp(TVAQPropertyInfoTypesEx& Info, uint16_t Group, bool Reuse = true) = 0;
    // Lists a property of another manager here without taking it over.
    virtual bool InsertProperty(uint16_t Group, const TVAQPropertyRef& Ref) = 0;
    // Declares properties from an array of descriptions; each gets its array position as order
    // number. "__FIXED_PROP__" is the static group; an unknown group adds nothing. The array is
    // spent: a new property takes its description whole, the name included.
    virtual void AddProperties(TVAQPropertyInfoTypesEx* Infos, size_t Count, std::u16string_view Group) = 0;
    // Takes the property out of the list and destroys it when this manager owns it. The reference
    // is left empty, so that it never touches the destroyed property.
    virtual bool DeleteDynaProp(TVAQPropertyRef& Ref) = 0;
    bool DeleteDynaProp(TVAQPropertyRef&& Ref) { return DeleteDynaProp(Ref); }
    virtual bool DeleteDynaProp(std::u16string_view Name) = 0;
    // The Index-th property of a group by order number; empty past the end.
    virtual TVAQPropertyRef GetDynaPropByOrder(uint32_t Index, std::u16string_view Group) = 0;
    virtual TVAQPropertyRef GetDynaPropByOrder(uint32_t Index, uint16_t Group) = 0;
    // The empty name and group 0 count every property.
    virtual int32_t GetDynaPropCount(std::u16string_view Group) = 0;
    virtual int32_t GetDynaPropCount(uint16_t Group) = 0;
    // Appends an entry per property of the group: id = tag, name, tag = order number.
    virtual void ListDynaProps(TObjectsList& List, std::u16string_view Group) = 0;
    virtual void ListDynaProps(TPropertyRefVector& Vector, std::u16string_view Group) = 0;
    virtual void OrderChanged(const TVAQPropertyRef& Ref) = 0;
    // Appends the names separated by ", " and upper-cases the whole text.
    virtual void ListProperties(UnicodeString& Text) = 0;
    // An entry per property (id = order number, name = prefix + name, tag = tag); Recursive also
    // lists the properties of object values right after their property, named "<name>.<inner>".
    // An empty prefix clears the list first.
    virtual void ListProperties(TObjectsList& List, bool Recursive, std::u16string_view Prefix = {}) = 0;
    virtual void ListProperties(TPropertyRefVector& Vector, bool Recursive, std::u16string_view Prefix = {}) = 0;
    virtual bool HasProperty(std::u16string_view Name, bool Inherit = true) = 0;
    // Writes the named property (ancestors included); -1 when there is none (result codes pr*).
    virtual int32_t SetPropData(std::u16string_view Name, const TVAQPropertyData& Value) = 0;
    virtual bool RemoveDynaPropGroup(std::u16string_view Group) = 0;
    // "<name>(<text>)" per property.
    virtual UnicodeString Dump() = 0;
    // CRC-32 over "_%X" of each property's hash; computed once until the list changes, 0 for an
    // empty list.
    virtual uint32_t GetPropertiesHash(uint32_t Flags) = 0;
    // Registers (or renumbers) a group; returns the number.
    virtual uint16_t AddDynaPropGroup(std::u16string_view Group, uint16_t Number) = 0;
    // The group's number, pgNone when unknown or empty. Group names are case-sensitive.
    virtual uint16_t GetDynaPropGroup(std::u16string_view Group) = 0;
    // Deletes the group's properties (owned ones destroyed) and forgets the name.
    virtual bool DeleteDynaPropGroup(std::u16string_view Group) = 0;
    // Derived managers that react to property changes answer pevChanged and act in OnPropertyEvent.
    virtual int32_t QueryPropertyEvent(IVAQProperty* Property) = 0;
    virtual void OnPropertyEvent(IVAQProperty* Property, int32_t Code) = 0;
    // Streams the properties of a group (below 0: all) through the filter, in order-number order
    // when Ordered, else in list order; stops at the first result whose low 16 bits are not 0.
    virtual int32_t IOProperties(TBlockFilter* Filter, int32_t Group, bool Ordered) = 0;

    // The value of the named property (ancestors included) or, when it is missing, the int32
    // value 0x7FFFFFFF. FixedKind keeps the reading value's kind fixed.
    virtual TVAQPropertyData ReadPropValue(std::u16string_view Name, bool FixedKind) = 0;
    // Writes the named property of this manager alone; -1 when there is none.
    virtual int32_t WritePropValue(std::u16string_view Name, const TVAQPropertyData& Value) = 0;

    // Typed reading: uint8_t, int8_t, uint16_t, int16_t, uint32_t, int32_t, bool, double and
    // IVAQClass*. A missing property reads as 0x7FFFFFFF converted to T (uint8_t 255, bool true,
    // IVAQClass* null).
    template <class T>
    T GetPropValue(std::u16string_view Name, bool FixedKind = false) {
        return ConvertPropValue<T>(ReadPropValue(Name, FixedKind));
    }
    // The int32 value of the referenced property; 0x7FFFFFFF for an empty reference.
    static int32_t GetPropValue(const TVAQPropertyRef& Ref);
    // Typed writing of the property of this manager (ancestors are not searched): uint8_t (kind
    // 17), int8_t (16), uint16_t (18), int16_t (2), uint32_t (19), int32_t (3), bool (11), double
    // (5), IVAQClass* (29) and texts (31). -1 when the property is missing.
    template <class T>
    int32_t SetPropValue(std::u16string_view Name, const T& Value) {
        return WritePropValue(Name, MakePropValue(Value));
    }

    template <class T>
    static T ConvertPropValue(const TVAQPropertyData& Value) {
        if constexpr (std::is_same_v<T, uint8_t>)
            return Value.AsUInt8();
        else if constexpr (std::is_same_v<T, int8_t>)
            return Value.AsInt8();
        else if constexpr (std::is_same_v<T, uint16_t>)
            return Value.AsUInt16();
        else if constexpr (std::is_same_v<T, int16_t>)
            return Value.AsInt16();
        else if constexpr (std::is_same_v<T, uint32_t>)
            return Value.AsUInt32();
        else if constexpr (std::is_same_v<T, int32_t>)
            return Value.AsInt32();
        else if constexpr (std::is_same_v<T, bool>)
            return Value.AsBool();
        else if constexpr (std::is_same_v<T, double>)
            return Value.AsDouble();
        else if constexpr (std::is_same_v<T, IVAQClass*>)
            return Value.AsObject();
        else
            static_assert(sizeof(T) == 0, "GetPropValue: unsupported type");
    }

private:
    template <class T>
    static TVAQPropertyData MakePropValue(const T& Value) {
        if constexpr (std::is_same_v<T, bool>)
            return TVAQPropertyData(Value);
        else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint16_t> ||
                           std::is_same_v<T, int16_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> ||
                           std::is_same_v<T, double>)
            return TVAQPropertyData(Value);
        else if constexpr (std::is_convertible_v<const T&, IVAQClass*>)
            return TVAQPropertyData(static_cast<IVAQClass*>(Value));
        else if constexpr (std::is_convertible_v<const T&, std::u16string_view>)
            return TVAQPropertyData(std::u16string_view(Value));
        else
            static_assert(sizeof(T) == 0, "SetPropValue: unsupported type");
    }
};

// What the property objects and the XML-defined classes use besides the public operations.
// None of these takes the manager's lock.
class IVAQPropertyManagerIntern : public IVAQPropertyManager {
public:
    // Announces and appends the property; true when the group order took it.
    virtual bool AddPropertyIntern(IVAQPropertyIntern* Property) = 0;
    virtual void RemovePropertyIntern(IVAQPropertyIntern* Property) = 0;
    virtual IVAQPropertyIntern* FindPropertyIntern(std::u16string_view Name, bool Inherit) = 0;
    virtual IVAQPropertyIntern* AddDynaPropIntern(TVAQPropertyInfoTypesEx& Info, std::u16string_view Group) = 0;
    virtual IVAQPropertyIntern* AddDynaPropIntern(TVAQPropertyInfoTypesEx& Info, uint16_t Group, bool Reuse) = 0;
    virtual bool InsertPropertyIntern(uint16_t Group, IVAQPropertyIntern* Property) = 0;
    virtual bool DeleteDynaPropIntern(IVAQPropertyIntern* Property) = 0;
    virtual IVAQPropertyIntern* GetDynaPropByOrderIntern(uint32_t Index, std::u16string_view Group) = 0;
    virtual IVAQPropertyIntern* GetDynaPropByOrderIntern(uint32_t Index, uint16_t Group) = 0;
    virtual void OrderChangedIntern(IVAQPropertyIntern* Property) = 0;
    virtual void DeleteDynaPropGroupIntern(std::u16string_view Group) = 0;
};

// The properties of one declaration that a manager lists before it has made their objects: only
// properties that keep their values in members of the object (so that a property object holds
// nothing of its own) are declared so. The record is process-wide and never freed; objects of one
// class share it.
struct TDeclaredProperties {
    uint16_t Group;
    uint16_t Count;
    const TVAQPropertyInfoTypesEx* const* Infos; // Count shared copies, in declaration order
};

// The listed properties of a manager in the order they were added: one in place, the properties a
// class declares together as the slots of their property block (the list holds a reference on the
// block while it names them so, and stores no pointer of its own), more in one heap block that
// doubles, so that an object allocates nothing for its list. A change other than adding the
// block's next property copies the elements into the heap block first; adding may move them.
//
// A declaration of member-kept properties is listed before its block is made: the block and its
// properties are made when an element is first read by position (by whichever thread comes first;
// they stay for the list's life, so pointers handed out stay valid), and streaming reaches the
// members through the descriptions without them (TVAQPropertyManager::IOProperties).
class TPropertyList {
public:
    using value_type = IVAQPropertyIntern*;

    // Reads the elements by position, so that a list whose elements are a block's slots needs no
    // array of them.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = IVAQPropertyIntern*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = IVAQPropertyIntern*;

        const_iterator() noexcept = default;
        const_iterator(const TPropertyList* List, size_t Index) noexcept : FList(List), FIndex(Index) {}
        IVAQPropertyIntern* operator*() const { return (*FList)[FIndex]; }
        const_iterator& operator++() noexcept {
            ++FIndex;
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator Before = *this;
            ++FIndex;
            return Before;
        }
        bool operator==(const const_iterator& Other) const noexcept { return FIndex == Other.FIndex; }
        size_t Index() const noexcept { return FIndex; }

    private:
        const TPropertyList* FList = nullptr;
        size_t FIndex = 0;
    };
    using iterator = const_iterator;

    TPropertyList() noexcept = default;
    ~TPropertyList() { FreeData(); }
    TPropertyList(const TPropertyList&) = delete;
    TPropertyList& operator=(const TPropertyList&) = delete;

    size_t size() const noexcept { return FSize; }
    bool empty() const noexcept { return FSize == 0; }
    size_t capacity() const noexcept {
        return (FCapacity & Lent) != 0 ? (FCapacity & LentSlots) - LentFirst() : FCapacity & CapacityMask;
    }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, FSize}; }
    // Makes the properties of a declaration listed without them (may throw for want of memory).
    value_type operator[](size_t Index) const {
        if ((FCapacity & Lent) != 0)
            return LenderOf()->PropertyOfSlot(static_cast<uint32_t>(LentFirst() + Index));
        if (FCapacity == InPlace)
            return reinterpret_cast<value_type>(FWord);
        return reinterpret_cast<value_type*>(FWord)[Index];
    }
    value_type front() const { return (*this)[0]; }

    void push_back(value_type Property);
    // Room for Count properties in all, taken in one block.
    void reserve(size_t Count) {
        if (Count > capacity())
            Grow(Count);
    }
    iterator erase(iterator Pos);
    // An empty list names the properties of the block's slots, in order, as they are added (and
    // takes a reference on the block); false, with nothing taken, when the list is not empty.
    bool Borrow(TPropertyBlock* Block) noexcept;
    // An empty list names the properties of the declaration, not made yet; false, with nothing
    // changed, when the list is not empty.
    bool Defer(const TDeclaredProperties* Declared) noexcept;
    // The declaration whose properties are not made yet, or null.
    const TDeclaredProperties* Declared() const noexcept {
        if ((FCapacity & Lent) == 0)
            return nullptr;
        const uintptr_t Word = std::atomic_ref<uintptr_t>(FWord).load(std::memory_order_acquire);
        return (Word & DeclaredBit) != 0 ? reinterpret_cast<const TDeclaredProperties*>(Word & ~DeclaredBit) : nullptr;
    }
    // Empties a list whose declared properties were never made (true); false for any other list.
    bool DropDeclared() noexcept;

private:
    void Grow(size_t Count);
    void FreeData() noexcept;
    TPropertyBlock* LenderOf() const {
        const uintptr_t Word = std::atomic_ref<uintptr_t>(FWord).load(std::memory_order_acquire);
        return reinterpret_cast<TPropertyBlock*>((Word & DeclaredBit) != 0 ? MakeDeclared(Word) : Word);
    }
    // Makes the block of the declaration in Word and lists it in its place; answers the block
    // listed then (another thread's, when it came first).
    uintptr_t MakeDeclared(uintptr_t Word) const;

    static constexpr uint32_t InPlace = 1;
    static constexpr uint32_t Lent = 0x80000000u; // FCapacity: the elements are the lender's slots
    static constexpr uint32_t CapacityMask = ~Lent;
    // A lent list names the slots from LentFirst on (its first elements may have been removed);
    // FCapacity holds the first slot and the block's slots.
    static constexpr uint32_t LentSlots = 0x07FF;
    static constexpr uint32_t LentFirstShift = 16;
    // FWord of a lent list: the declaration (this bit set) until its block is made, then the block.
    static constexpr uintptr_t DeclaredBit = 1;
    size_t LentFirst() const noexcept { return (FCapacity & CapacityMask) >> LentFirstShift; }
    uint32_t FSize = 0;
    uint32_t FCapacity = InPlace;
    // By FCapacity: the one element in place (InPlace), the heap array (a larger capacity), or for
    // a lent list the block or the declaration (read and set atomically: the block of a
    // declaration is made by a reader).
    mutable uintptr_t FWord = 0;
};
static_assert(alignof(TPropertyBlock) >= 2 && alignof(TDeclaredProperties) >= 2, "the low bit of FWord is free");

// The properties of one group sorted by order number, kept for GetDynaPropByOrder once it is
// first asked for. Ties keep the order in which the properties were added. Not guarded: it runs
// inside the manager's operations.
class TPropertyIOOrder {
public:
    using TGroup = std::deque<IVAQPropertyIntern*>;

    explicit TPropertyIOOrder(const TPropertyList& Properties);
    TPropertyIOOrder(const TPropertyIOOrder&) = delete;
    TPropertyIOOrder& operator=(const TPropertyIOOrder&) = delete;

    bool AddProperty(IVAQPropertyIntern* Property);
    bool RemoveProperty(IVAQPropertyIntern* Property);
    // Null past the end; a group without properties is remembered as empty.
    IVAQPropertyIntern* GetByOrder(uint32_t Group, uint32_t Index);
    void Resort(uint32_t Group);
    void SortAll();
    void SortGroup(TGroup& Group);
    // While held, nothing is sorted; the last release sorts every group once.
    void HoldSorting() noexcept { FHold.fetch_add(1); }
    void ReleaseSorting();

private:
    std::map<uint32_t, TGroup> FGroups;
    std::atomic<int32_t> FHold{0};
    std::map<uint32_t, TGroup>::iterator FLast;
};

// The property manager that every data object, hardware record and result message holds. It
// makes and owns the properties of its object's declarations, lists properties of other managers
// on request, and finds properties by name (without regard to case, through dotted paths into
// object values and, on request, in the managers of ancestor objects).
//
// Lock: one non-recursive reader/writer lock guards the property list and the group map, taken
// only by the operations documented to take it; the value operations (GetPropData, SetPropData,
// the typed readers and writers) take none. While an operation holds it, it calls only lock-free
// operations of this manager. Locks are taken from an object toward its ancestors and toward the
// objects its values hold, never the other way.
class TVAQPropertyManager : public IVAQPropertyManagerIntern {
public:
    // Start: the object from which the parent manager is searched upward (itself first), or null.
    explicit TVAQPropertyManager(IBlockObject* Start);
    ~TVAQPropertyManager() override;
    TVAQPropertyManager(const TVAQPropertyManager&) = delete;
    TVAQPropertyManager& operator=(const TVAQPropertyManager&) = delete;

    // Declares the static properties of a class from its description array (group
    // "__FIXED_PROP__"): AddProperties(Infos) in the constructor.
    template <size_t N>
    void AddProperties(TVAQPropertyInfoTypesEx (&Infos)[N], std::u16string_view Group = FixedPropGroup) {
        AddProperties(Infos, N, Group);
    }
    // Declares properties as AddProperties does, from descriptions that are process-wide shared
    // copies (TVAQPropertyInfoTypesEx::Share), which stay as they are; throws for any other.
    void AddSharedProperties(const TVAQPropertyInfoTypesEx* const* Shared, size_t Count,
                             std::u16string_view Group = FixedPropGroup);

    // IVAQPropertyRef
    UnicodeString GetRefName() override;

    // IVAQPropertyManager
    IVAQPropertyManager* GetParentManager() override;
    IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    void UpdateProperties() override;
    void UpdatePropertiesUnlocked() override;
    void UpgradeData(IDataUpgradeInfo* Info) override;
    TVAQPropertyRef FindProperty(std::u16string_view Name, bool Inherit = true, const char* Caller = nullptr) override;
    UnicodeString GetPropText(std::u16string_view Name, const TVAQPropertyData* Value,
                              std::u16string_view Default) override;
    UnicodeString GetPropText(const TVAQPropertyRef& Ref, const TVAQPropertyData* Value,
                              std::u16string_view Default) override;
    bool GetPropData(std::u16string_view Name, TVAQPropertyData& Value) override;
    int32_t CopyProperties(IVAQPropertyManager* Source) override;
    bool CopyListedProperties(IVAQPropertyManager* Source, TObjectsList& List, bool Notify, bool Stop) override;
    UnicodeString Debug() override;
    TVAQPropertyRef AddDynaProp(TVAQPropertyInfoTypesEx& Info, std::u16string_view Group) override;
    TVAQPropertyRef AddDynaProp(TVAQPropertyInfoTypesEx& Info, uint16_t Group, bool Reuse = true) override;
    bool InsertProperty(uint16_t Group, const TVAQPropertyRef& Ref) override;
    void AddProperties(TVAQPropertyInfoTypesEx* Infos, size_t Count, std::u16string_view Group) override;
    bool DeleteDynaProp(TVAQPropertyRef& Ref) override;
    bool DeleteDynaProp(std::u16string_view Name) override;
    using IVAQPropertyManager::DeleteDynaProp;
    TVAQPropertyRef GetDynaPropByOrder(uint32_t Index, std::u16string_view Group) override;
    TVAQPropertyRef GetDynaPropByOrder(uint32_t Index, uint16_t Group) override;
    int32_t GetDynaPropCount(std::u16string_view Group) override;
    int32_t GetDynaPropCount(uint16_t Group) override;
    void ListDynaProps(TObjectsList& List, std::u16string_view Group) override;
    void ListDynaProps(TPropertyRefVector& Vector, std::u16string_view Group) override;
    void OrderChanged(const TVAQPropertyRef& Ref) override;
    void ListProperties(UnicodeString& Text) override;
    void ListProperties(TObjectsList& List, bool Recursive, std::u16string_view Prefix = {}) override;
    void ListProperties(TPropertyRefVector& Vector, bool Recursive, std::u16string_view Prefix = {}) override;
    bool HasProperty(std::u16string_view Name, bool Inherit = true) override;
    int32_t SetPropData(std::u16string_view Name, const TVAQPropertyData& Value) override;
    bool RemoveDynaPropGroup(std::u16string_view Group) override;
    UnicodeString Dump() override;
    uint32_t GetPropertiesHash(uint32_t Flags) override;
    uint16_t AddDynaPropGroup(std::u16string_view Group, uint16_t Number) override;
    uint16_t GetDynaPropGroup(std::u16string_view Group) override;
    bool DeleteDynaPropGroup(std::u16string_view Group) override;
    int32_t QueryPropertyEvent(IVAQProperty*) override { return 0; }
    void OnPropertyEvent(IVAQProperty*, int32_t) override {}
    int32_t IOProperties(TBlockFilter* Filter, int32_t Group, bool Ordered) override;
    TVAQPropertyData ReadPropValue(std::u16string_view Name, bool FixedKind) override;
    int32_t WritePropValue(std::u16string_view Name, const TVAQPropertyData& Value) override;

    // IVAQPropertyManagerIntern
    bool AddPropertyIntern(IVAQPropertyIntern* Property) override;
    void RemovePropertyIntern(IVAQPropertyIntern* Property) override;
    IVAQPropertyIntern* FindPropertyIntern(std::u16string_view Name, bool Inherit) override;
    IVAQPropertyIntern* AddDynaPropIntern(TVAQPropertyInfoTypesEx& Info, std::u16string_view Group) override;
    IVAQPropertyIntern* AddDynaPropIntern(TVAQPropertyInfoTypesEx& Info, uint16_t Group, bool Reuse) override;
    bool InsertPropertyIntern(uint16_t Group, IVAQPropertyIntern* Property) override;
    bool DeleteDynaPropIntern(IVAQPropertyIntern* Property) override;
    IVAQPropertyIntern* GetDynaPropByOrderIntern(uint32_t Index, std::u16string_view Group) override;
    IVAQPropertyIntern* GetDynaPropByOrderIntern(uint32_t Index, uint16_t Group) override;
    void OrderChangedIntern(IVAQPropertyIntern* Property) override;
    void DeleteDynaPropGroupIntern(std::u16string_view Group) override;

    // The manager of the start object or of its nearest ancestor that is one; null for none.
    virtual TVAQPropertyManager* FindParentManager(IBlockObject* Start);

    // SetPropData without the outer call.
    int32_t SetPropDataIntern(std::u16string_view Name, const TVAQPropertyData& Value);
    // Takes the property out of the list without destroying it; false when it was not listed.
    bool RemoveProperty(IVAQPropertyIntern* Property);
    void RemoveAllProperties();
    // Moves a property from the manager that owns it into this one, under the named group of the
    // former owner; nothing when it is already here or has no owning manager.
    void TakeOverProperty(const TVAQPropertyRef& Ref, std::u16string_view Group);

    // The listed properties in the order they were added; read only under the lock (or by the
    // thread that owns the object).
    const TPropertyList& GetPropertyList() const noexcept { return FProperties; }
    Vaqutil_ns::TWordLock& GetPropertyLock() noexcept { return FLock; }

private:
    struct TListVisit;
    friend class TPropertyList;
    // The properties of Count descriptions (InfoAt(Index) answers each) in the group numbered.
    template <class TInfoAt>
    void DeclareProperties(size_t Count, uint16_t Number, TInfoAt&& InfoAt);
    // Lists the declaration without making its properties, when every one keeps its value in a
    // member and the manager lists nothing yet; false, with nothing changed, otherwise.
    template <class TInfoAt>
    bool DeferDeclaration(size_t Count, uint16_t Number, TInfoAt& InfoAt);
    // The manager whose list this is.
    static TVAQPropertyManager* OwnerOfList(const TPropertyList* List) noexcept;
    IVAQPropertyIntern* FindListed(std::u16string_view Name) const;
    uint16_t GroupOfName(std::u16string_view Group);
    // The number of a registered group; false when the name is not registered. Takes no lock.
    bool FindGroupNumber(std::u16string_view Group, uint16_t& Number) const;
    // The value texts of Debug and Dump without taking the lock again.
    static UnicodeString ValueText(IVAQPropertyIntern* Property);
    void ListInto(TObjectsList& List, bool Recursive, std::u16string_view Prefix, TListVisit* Visit);
    void ListInto(TPropertyRefVector& Vector, bool Recursive, std::u16string_view Prefix, TListVisit* Visit);

    // What few managers use, kept in one block made when the first of it is needed: the named
    // groups besides "__FIXED_PROP__", the group order of GetDynaPropByOrder and the name index.
    struct TExtras;
    TExtras& Extras();
    std::map<UnicodeString, uint16_t, std::less<>>* Groups() const noexcept;
    TPropertyIOOrder* IOOrder() const noexcept;
    // The group order, made on first use.
    TPropertyIOOrder& MakeIOOrder();
    TPropertyNameIndex* NameIndex() const noexcept;

    Vaqutil_ns::TWordLock FLock;
    // The group "__FIXED_PROP__", which nearly every object has, kept apart from the other groups.
    uint16_t FFixedGroup = pgNone;
    bool FHasFixedGroup = false;
    uint32_t FPropertiesHash = 0;
    std::unique_ptr<TExtras> FExtras;
    TPropertyList FProperties;
    TVAQPropertyManager* FParent = nullptr;
};

// ---- listing, hashing and texts over managers ----

// The properties the objects of the list (edit objects) have in common, by name and kind, into
// Out (entries of the first object); returns a hash of the common set, 0 when there is none.
uint32_t ListCommonProperties(const TObjectsList& Objects, TObjectsList& Out);
// The object-valued properties (recursive listing) whose value is an object of exactly that class
// id record; every property when ClassID is null. Returns the count.
int32_t ListObjectPropertiesOfClass(IVAQPropertyManager* Manager, TObjectsList& Out, const TVAQClassID* ClassID);
// The manager's Dump, or with HashOrdered the recursive listing ordered by property hash.
UnicodeString DumpProperties(IVAQPropertyManager* Manager, bool HashOrdered);
// "<class>::<name>" with an object, else the name.
UnicodeString MakeQualifiedName(IBlockObject* Object, std::u16string_view Name);
// The manager's value of the named property, or the int32 value 0 when it has none.
TVAQPropertyData GetPropDataOf(IVAQPropertyManager* Manager, std::u16string_view Name);

// Upgrade of an object's properties after it was read through a block filter: hands the manager
// a record (kind 0) when the two versions differ. True when it did.
bool UpgradePropertiesAfterRead(IVAQPropertyManager* Manager, int32_t FileVersion, int32_t LowestSoftwareVersion);
// Upgrade after the object's hardware information changed: hands the manager a record (kind 1)
// when the old value is 0 or differs from the new one. True when it did.
bool UpgradePropertiesHardwareChanged(IVAQPropertyManager* Manager, int32_t OldValue, int32_t NewValue);

// A property whose name equals Name without regard to case.
struct TPred_NameOfProperty {
    std::u16string_view Name;
    explicit TPred_NameOfProperty(std::u16string_view Name) noexcept : Name(Name) {}
    bool operator()(const IVAQProperty* Property) const noexcept;
    bool operator()(const TVAQPropertyRef& Ref) const noexcept;
};

// A reference whose property carries the tag.
struct TPred_PropertyTag {
    uintptr_t Tag;
    explicit TPred_PropertyTag(uintptr_t Tag) noexcept : Tag(Tag) {}
    bool operator()(const TVAQPropertyRef& Ref) const noexcept;
};

} // namespace Bo_ns
