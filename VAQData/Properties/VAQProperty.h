// Property objects: the interfaces IVAQProperty and IVAQPropertyIntern, the base TVAQPropertyBase and the property
// TVAQMProperty that reads and writes a value where its description says.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Bo_ns {

class IBlockObject;
class IDataUpgradeInfo;
class IVAQPropertyManager;
class IVAQPropertyManagerIntern;
class IVAQPropertyRef;

// Result codes of property writes.
enum : int32_t {
    prTaken = 1,        // the value was taken
    prUnchanged = 0,    // nothing changed: equal value, refused by a setter or an input converter
    prNoProperty = -1,  // no property of that name (the manager's writers)
    prNoFit = -2,       // the value does not fit the storage
    prNoWrite = -3,     // no write access
    prUnsupported = -4, // the storage, access and value kinds do not go together
    prNoInterface = -5, // the held object lacks the interface the value needs
};

// Property flags (kept for the manager; the property reads only this one).
enum : uint16_t {
    ppfUpdateOwner = 0x0002, // every storage write ends with the owner refreshing all its properties
};

// Hash flags of GetHash.
enum : uint32_t {
    phfKind = 0x01, // the type's kind code joins the hashed text
    phfText = 0x02, // the value text joins the hashed text
};

// The receiver of change records: the undo system of a project. A property about to change tells
// it the owner object, the action ("Set"), the property name and the text of the value before the
// change. Managers hand one out through GetChangeRecorder; plain managers have none.
class IVAQChangeRecorder {
public:
    virtual void RecordChange(IBlockObject* Object, const char16_t* Action, const UnicodeString& PropertyName,
                              const UnicodeString& OldText) = 0;
    // False while the recorder would drop a record (no edit step is open): a property then skips
    // writing out the old value's text. The records it receives are the same either way.
    virtual bool IsRecording() { return true; }

protected:
    ~IVAQChangeRecorder() = default;
};

class IVAQPropertyIntern;

// A value object that wants to know the property that holds it (the item-id references). The
// property tells it once its value is set up.
class IVAQPropertyCache {
public:
    virtual void SetProperty(IVAQPropertyIntern* Property) = 0;

protected:
    ~IVAQPropertyCache() = default;
};

// One named property of an object.
class IVAQProperty {
public:
    // The manager that owns the property, or null.
    virtual IVAQPropertyManager* GetOwner() const = 0;
    // ReadValue without cloning; true when it succeeded and the value is not empty.
    virtual bool GetValue(TVAQPropertyData& Value) = 0;
    // Reads the value where it lives into Value; with Clone an object value is a copy. False when
    // the property cannot be read; a type error of Value (pdfFixedKind of another kind) also gives
    // false and leaves Value as it was.
    virtual bool ReadValue(TVAQPropertyData& Value, bool Clone) = 0;
    // Converts the input through the presentation part and sets it (result codes pr*).
    virtual int32_t SetValue(const TVAQPropertyData& Value) = 0;
    // The text of Value, or of the current value when Value is null; false when there is none.
    virtual bool GetText(UnicodeString& Text, const TVAQPropertyData* Value = nullptr) = 0;
    // Refreshes the held value from the storage.
    virtual void Update() = 0;
    virtual TVAQPropertyData& GetHeldValue() = 0;
    virtual const TVAQPropertyData& GetHeldValue() const = 0;
    virtual uint16_t GetGroupID() const = 0;
    virtual void SetGroupID(uint16_t GroupID) = 0;
    virtual uint16_t GetOrder() const = 0;
    virtual void SetOrder(uint16_t Order) = 0;
    virtual const TVAQPropertyInfoTypesEx& GetDescription() const = 0;
    // A word the manager's users attach (wide enough for a pointer).
    virtual uintptr_t GetTag() const = 0;
    virtual void SetTag(uintptr_t Tag) = 0;
    // CRC-32 of the name, "_<kind>" (phfKind) and "_<value text>" (phfText); computed once, the
    // first call's flags hold for the life of the property.
    virtual uint32_t GetHash(uint32_t Flags) = 0;
    virtual void SetPropFlags(uint16_t Flags) = 0;
    virtual uint16_t GetPropFlags() const = 0;
    // Called by a held value object before it changes (Value null) with the record that receives
    // the old value, and after it changed with that record. While the property's own write stores
    // into the object, both do nothing: the write runs its steps once itself.
    virtual void BeforeChange(const TVAQPropertyData* Value, TVAQPropertyData& OldValue) = 0;
    virtual bool AfterChange(const TVAQPropertyData& OldValue) = 0;
    // Hands the record to the upgrade handler of the type, if it has one.
    virtual void UpgradeData(IDataUpgradeInfo* Info) = 0;
    virtual ~IVAQProperty() = default;
};

// The operations the managers use besides the public ones.
class IVAQPropertyIntern : public IVAQProperty {
public:
    // Deletes the property.
    virtual void Destroy() = 0;
    virtual IVAQPropertyManagerIntern* GetOwnerIntern() const = 0;
    // True when the owner changed.
    virtual bool SetOwner(IVAQPropertyManagerIntern* Owner) = 0;
    // Announcements of the references that attach to and detach from the property; they keep
    // nothing alive and do nothing.
    virtual void AttachRef(IVAQPropertyRef* Ref) = 0;
    virtual void DetachRef(IVAQPropertyRef* Ref) = 0;
};

class TPropertyBlock;
class TVAQMProperty;

// The storage of a property with its places as addresses: a member storage that a class declared
// is kept relative to the property's manager (tstor::IsRelative), shared by every object of the
// class, and resolved here into Scratch. A storage without places is answered as it is.
const tstor& ResolveStorage(const IVAQProperty& Property, tstor& Scratch) noexcept;

// State and plain accessors of a property. The lock (first base) is for the property's users;
// no operation of the property takes it. A property carries no lock word: its holds live in a
// table of lock records by address (PropertyLocks), which makes one only while the property is
// held, so a thread that holds one property and takes another never waits for itself.
//
// Every object holds several properties, so the property is kept small: the description is a
// pointer, to the one process-wide copy that every property of an equal declaration shares when
// the description owns no part (TVAQPropertyInfoTypesEx::Share), else to a copy of its own (in the
// block the property was made in, or on the heap); the place in a block is a slot number. The
// owner is the block's (TPropertyBlock::GetOwner) as long as the property stays with it; a
// property of another owner, and the tag, are kept in a table apart (PropertySide).
class TVAQPropertyBase : public Vaqutil_ns::IVAQSyncObject, public IVAQPropertyIntern {
public:
    TVAQPropertyBase(const TVAQPropertyBase&) = delete;
    TVAQPropertyBase& operator=(const TVAQPropertyBase&) = delete;
    ~TVAQPropertyBase() override;

    // IVAQSyncObject, through the table of lock records.
    void LockShared(const char* Text) override;
    void UnlockShared() override;
    void LockExclusive(const char* Text) override;
    void UnlockExclusive() override;
    Vaqutil_ns::TSyncObjData* GetSyncData() override { return nullptr; }

    // Deletes the property, or, for one made in a shared block, ends it and gives the block back.
    void Destroy() override;
    IVAQPropertyManager* GetOwner() const override;
    IVAQPropertyManagerIntern* GetOwnerIntern() const override;
    bool SetOwner(IVAQPropertyManagerIntern* Owner) override;
    TVAQPropertyData& GetHeldValue() override { return FValue; }
    const TVAQPropertyData& GetHeldValue() const override { return FValue; }
    uint16_t GetGroupID() const override { return FGroupID; }
    void SetGroupID(uint16_t GroupID) override { FGroupID = GroupID; }
    uint16_t GetOrder() const override { return FOrder; }
    // Stores a new order and tells the owner (OrderChangedIntern).
    void SetOrder(uint16_t Order) override;
    const TVAQPropertyInfoTypesEx& GetDescription() const override { return *FInfo; }
    // Kept apart from the property (PropertySide): most properties carry none.
    uintptr_t GetTag() const override;
    void SetTag(uintptr_t Tag) override;
    uint32_t GetHash(uint32_t Flags) override;
    void SetPropFlags(uint16_t Flags) override { FPropFlags = Flags; }
    uint16_t GetPropFlags() const override { return FPropFlags; }
    void UpgradeData(IDataUpgradeInfo* Info) override;
    void AttachRef(IVAQPropertyRef*) override {}
    void DetachRef(IVAQPropertyRef*) override {}

    const UnicodeString& GetName() const noexcept { return FInfo->GetName(); }
    // The owner as a block object, or null.
    IBlockObject* GetOwnerObject() const;
    // True when the description is the process-wide shared copy.
    bool SharesDescription() const noexcept { return (PlaceFlags() & PlaceInfoMask) == PlaceInfoShared; }
    // True while the held value object of a text property is not made yet: it is made when the
    // property is first read or written (any operation that reaches the held value).
    bool IsValuePending() const noexcept { return (PlaceFlags() & PlaceValuePending) != 0; }

    // Throws when a part of the description is missing.
    static void CheckDescription(const TVAQPropertyInfoTypesEx& Info);

protected:
    // Takes the description over (the source is left owning nothing; a temporary also gives its
    // name): a shareable one is not copied at all, the property points at the shared copy.
    TVAQPropertyBase(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx& Info);
    TVAQPropertyBase(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info);
    // A description already placed: shared, or made by the block in its own room (Slot is the
    // property's slot in that block).
    struct TPlaced {
        const TVAQPropertyInfoTypesEx* Info;
        bool InBlock;
        uint16_t Slot;
        // The owner is not the block's.
        bool OwnerApart = false;
    };
    TVAQPropertyBase(IVAQPropertyManagerIntern* Owner, TPlaced Placed);

    // Where the description lives and where the property does (FPlace).
    static constexpr uint16_t PlaceSlotMask = 0x03FF; // the slot in a block; NoSlot for none
    static constexpr uint16_t NoSlot = 0x03FF;
    static constexpr uint16_t PlaceTagApart = 0x0400;     // the tag is kept apart
    static constexpr uint16_t PlaceOwnerApart = 0x0800;   // the owner is kept apart, not the block's
    static constexpr uint16_t PlaceHashDone = 0x1000;     // the hash is computed
    static constexpr uint16_t PlaceInfoMask = 0x6000;     // whose the description is:
    static constexpr uint16_t PlaceInfoShared = 0x0000;   //   the process-wide copy
    static constexpr uint16_t PlaceInfoHeap = 0x2000;     //   the property's own, on the heap
    static constexpr uint16_t PlaceInfoInBlock = 0x4000;  //   the property's own, in its block
    static constexpr uint16_t PlaceValuePending = 0x8000; // the held text object is not made yet

    // FPlace as many threads may read it while one sets or clears a flag.
    uint16_t PlaceFlags() const noexcept;
    void SetPlaceFlag(uint16_t Flag, bool On) noexcept;

    // The owner: the block's, or the one kept apart.
    IVAQPropertyManagerIntern* OwnerOf() const noexcept;
    // Records the owner: with the block's, or apart.
    void PlaceOwner(IVAQPropertyManagerIntern* Owner);

    const TVAQPropertyInfoTypesEx* FInfo;
    TVAQPropertyData FValue;
    uint32_t FHash = 0;
    uint16_t FOrder = 0xFFFF;
    uint16_t FGroupID = 0;
    uint16_t FPropFlags = 0;
    uint16_t FPlace = NoSlot;

    friend class TPropertyBlock;

private:
    // Before a change of owner: a relative storage becomes the property's own absolute one.
    void OwnAbsoluteStorage();
    static const TVAQPropertyInfoTypesEx* Adopt(TVAQPropertyInfoTypesEx& Info, bool Temporary, uint16_t& Place);
    void ReleaseDescription() noexcept;
};

// The property: reads and writes its value through storage or functions, with the change check,
// the change record, the callbacks and the debug log. Made by a property manager from a
// description, which it takes over.
class TVAQMProperty : public TVAQPropertyBase {
public:
    // Owner may be null (a property without manager). Initialises the value (InitValue).
    TVAQMProperty(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx& Info);
    TVAQMProperty(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info);
    ~TVAQMProperty() override;

    // A property in a block of its own, with room for the description when it cannot be shared:
    // one heap block for both.
    static TVAQMProperty* Make(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info);

    // Make a pending text object first.
    TVAQPropertyData& GetHeldValue() override;
    const TVAQPropertyData& GetHeldValue() const override;
    bool GetValue(TVAQPropertyData& Value) override;
    bool ReadValue(TVAQPropertyData& Value, bool Clone) override;
    int32_t SetValue(const TVAQPropertyData& Value) override;
    bool GetText(UnicodeString& Text, const TVAQPropertyData* Value = nullptr) override;
    void Update() override;
    void BeforeChange(const TVAQPropertyData* Value, TVAQPropertyData& OldValue) override;
    bool AfterChange(const TVAQPropertyData& OldValue) override;

    // The change path of SetValue after the input conversion: callbacks, change check, change
    // record, Store and log (result codes pr*).
    int32_t Set(const TVAQPropertyData& Value);
    // Writes a value through storage or setter without checks or callbacks (result codes pr*).
    int32_t Store(const TVAQPropertyData& Value);

    // A text property whose object is not made yet keeps a text read for it as a plain text, and
    // the object takes it over when it is made. False, keeping nothing, when the object is made
    // already or the text holds a zero character (the caller then hands the object the text).
    bool KeepPendingText(const UnicodeString& Text);
    // The text kept for a pending object, or the default text when none is kept; false when the
    // object is made already.
    bool GetPendingText(UnicodeString& Text) const;
    // Forgets a text kept for a pending object (its object then starts with the default text).
    void DropPendingText() noexcept;

private:
    friend class TPropertyBlock;
    TVAQMProperty(IVAQPropertyManagerIntern* Owner, TPlaced Placed);

    void InitValue();
    // A held text of a shared text type, without change notices, is made on first use.
    static bool IsLazyText(const ttyp& Type) noexcept;
    // Makes the pending text object (once, whichever thread asks first).
    void MakePendingValue() const;
    void EnsureValue() const {
        if (IsValuePending())
            MakePendingValue();
    }
    // Creates the value object of an object type and settles who frees the type's class info.
    void CreateHeldObject(bool TestCloneable);
    void TellObjectProperty();
    // Sets the held number object of a bit field to the field's value.
    void UpdateHeldNumber();
    void ReleaseValue() noexcept;
    void RecordChange(const TVAQPropertyData& OldValue);
    bool ReadDirect(TVAQPropertyData& Value, bool Clone);
    bool ReadFunction(TVAQPropertyData& Value, bool Clone);
    int32_t StoreDirect(const TVAQPropertyData& Value);
    int32_t StoreBits(const TVAQPropertyData& Value);
    int32_t StoreVector(const TVAQPropertyData& Value);
    int32_t StoreObject(const TVAQPropertyData& Value);
};

// One heap block for the properties that a class declares together, so that an object with a
// dozen properties takes one block for them instead of one each; the descriptions that cannot be
// shared are kept in it too, behind the properties. Each property made in it holds a reference,
// and so does the maker until it calls Release; the block is freed with the last reference,
// whichever manager owns its properties by then.
class TPropertyBlock {
public:
    // The most properties one block holds.
    static constexpr size_t MaxCount = 0x03FE;

    // Room for Count properties and OwnCount descriptions of their own; the maker holds the first
    // reference.
    static TPropertyBlock* Make(size_t Count, size_t OwnCount);
    TPropertyBlock(const TPropertyBlock&) = delete;
    TPropertyBlock& operator=(const TPropertyBlock&) = delete;

    // Makes a property in the next free slot (null when every slot, or the room for a description
    // it needs, is taken); the property takes the description over as the property's own
    // constructor does.
    TVAQMProperty* Emplace(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info);
    // A full block of the properties of Count shared descriptions, in the group numbered and with
    // their positions as order numbers, as a manager declares them; the maker holds the first
    // reference.
    static TPropertyBlock* MakeDeclared(IVAQPropertyManagerIntern* Owner, const TVAQPropertyInfoTypesEx* const* Shared,
                                        size_t Count, uint16_t Group);
    // Ends the first Made properties of a block that nobody else has seen and gives the maker's
    // reference back.
    void Discard(size_t Made) noexcept;
    void AddRef() noexcept { FRefs.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept;
    // The number of slots, and the property made in a slot (a manager's list names the properties
    // of its first declaration so, TPropertyList::Borrow); for a slot not made yet, the address
    // its property would have.
    size_t SlotCount() const noexcept { return FCount; }
    IVAQPropertyIntern* PropertyOfSlot(uint32_t Index) noexcept {
        return static_cast<TVAQMProperty*>(
            static_cast<void*>(reinterpret_cast<char*>(this) + SlotsOffset() + size_t{Index} * sizeof(TVAQMProperty)));
    }
    // The manager that made the block's first property: the owner of every property in it that
    // does not keep another apart.
    IVAQPropertyManagerIntern* GetOwner() const noexcept { return FOwner; }

    // The block a property made in a block lives in.
    static TPropertyBlock* Of(TVAQPropertyBase* Property, uint16_t Slot) noexcept;

private:
    TPropertyBlock(uint16_t Count, uint16_t OwnCount) noexcept
        : FCount(Count), FUsed(0), FOwnUsed(0), FOwnCount(OwnCount) {}
    static constexpr size_t SlotsOffset() noexcept {
        return (sizeof(TPropertyBlock) + alignof(TVAQMProperty) - 1) / alignof(TVAQMProperty) * alignof(TVAQMProperty);
    }
    void* Slot(uint32_t Index) noexcept;
    void* InfoSlot(uint32_t Index) noexcept;

    // Every object with properties has a block, so its head takes 16 bytes: the counts are at
    // most MaxCount and take ten bits each; they change only while the maker fills the block,
    // before it is shared, and are only read afterwards. The references are at most MaxCount + 1
    // (the maker's and one per property).
    IVAQPropertyManagerIntern* FOwner = nullptr;
    std::atomic<uint16_t> FRefs{1};
    uint16_t FCount : 10;
    uint32_t FUsed : 10;
    uint32_t FOwnUsed : 10;
    uint32_t FOwnCount : 10;
};

} // namespace Bo_ns
