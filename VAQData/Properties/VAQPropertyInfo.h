// Property descriptions: the type, storage, access and presentation parts of a property and the description
// TVAQPropertyInfoTypesEx that holds them.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Core/VAQVarParam.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class IDataUpgradeInfo;
class IVAQProperty;
class IVAQPropertyManager;

// ---- Hooks that the type part carries ----

// The upgrade handler of a data type: brings a property's value to a new data version. The
// handlers belong to the data-type definitions (the converters of the native types).
class IVAQPropertyUpgrade {
public:
    virtual void UpgradeProperty(IDataUpgradeInfo* Info, IVAQProperty* Property) = 0;

protected:
    ~IVAQPropertyUpgrade() = default;
};

// What a native data-type definition (a number with a range) offers a type part. The native
// definitions implement it beside TBaseVAQDataTypeDef; a type taken from such a definition reads
// range and upgrade handler through it.
class IVAQNativeTypeDef {
public:
    virtual int32_t GetMinimum() const = 0;
    virtual int32_t GetMaximum() const = 0;
    // Null when the type has none.
    virtual IVAQPropertyUpgrade* GetUpgradeHandler() const = 0;

protected:
    ~IVAQNativeTypeDef() = default;
};

// ---- Type part ----

// Flags of a type part.
enum : uint8_t {
    ttfOwner = 0x01,  // the part frees its class info
    ttfUnique = 0x02, // the part belongs to one description only
    ttfKeeper = 0x04, // a ttyp_u: frees its class info whenever it owns it
};

// What kind of value a property holds: the default value, the range (or, for object types of kind
// 29, the class info of the value object), the kind code and an optional upgrade handler. The
// range is not enforced on writes; editors use it as the limits of their input controls.
// Built by one thread and only read afterwards, except the flags: SetUnique and SetOwner change
// them under the part's own lock, since a static part is shared by descriptions of all threads.
class ttyp {
public:
    // An object type: kind 29, a new class info (class id, parameters), owner and unique; without
    // parameters the constant class info of the class id.
    explicit ttyp(const TVAQClassID* ClassID, const TVAQVarParam& Params = TVAQVarParam());
    // Number types with a range; the default takes the kind of its C++ type (19, 3, 18, 2, 17, 16).
    ttyp(int32_t Kind, uint32_t Default, uint32_t Min, uint32_t Max);
    ttyp(int32_t Kind, int32_t Default, int32_t Min, int32_t Max);
    ttyp(int32_t Kind, uint16_t Default, uint16_t Min, uint16_t Max);
    ttyp(int32_t Kind, int16_t Default, int32_t Min, int32_t Max);
    ttyp(int32_t Kind, uint8_t Default, uint8_t Min, uint8_t Max);
    ttyp(int32_t Kind, int8_t Default, int32_t Min, int32_t Max);
    // A floating type: default of kind 5, no range.
    ttyp(int32_t Kind, double Default);
    // The kind with a zero default of that kind, min 0, max 0xFFFFFFFF, no range.
    explicit ttyp(int32_t Kind);
    // A type from the class broker's data-type definitions, by name (an alias works too) or
    // directly. Context is the object the type is made for (parent of the value objects, context
    // of default expressions); Source is the declaring property source that may give a default
    // under PropertyValueKey ("Value"). An unknown name throws; a definition that gives no usable
    // type leaves kind 0.
    ttyp(const UnicodeString& TypeName, IBlockObject* Context, IVAQPropertyManager* Source);
    ttyp(const TBaseVAQDataTypeDef* Definition, IBlockObject* Context, IVAQPropertyManager* Source);
    ttyp(const UnicodeString& TypeName, IBlockObject* Context, const TVAQVarParam& Params);
    // Copies default (not cloned), range, kind and upgrade handler; an object type gets its own
    // copy of the class info (owner and unique; a constant class info is shared, not copied), any
    // other type clears the flags.
    ttyp(const ttyp& Other);
    virtual ~ttyp();
    // The same as the copy, releasing the class info this part owned.
    virtual ttyp& operator=(const ttyp& Other);

    const TVAQPropertyData& GetDefault() const noexcept { return FDefault; }
    int32_t GetKind() const noexcept { return FKind; }
    bool IsObjectType() const noexcept { return FKind == dtkObject; }
    // The class info of an object type, else null.
    TVAQClassInfo* GetClassInfo() const noexcept { return FKind == dtkObject ? FClassInfo : nullptr; }
    int32_t GetMin() const noexcept { return FMin; }
    int32_t GetMax() const noexcept { return FMax; }
    uint32_t GetMinUnsigned() const noexcept { return static_cast<uint32_t>(FMin); }
    uint32_t GetMaxUnsigned() const noexcept { return static_cast<uint32_t>(FMax); }
    bool HasRange() const noexcept { return FHasRange != 0; }
    IVAQPropertyUpgrade* GetUpgradeHandler() const noexcept { return FUpgrade; }
    uint8_t GetFlags() const noexcept { return FFlags.load(std::memory_order_acquire); }
    bool IsUnique() const noexcept { return (GetFlags() & ttfUnique) != 0; }
    bool IsOwner() const noexcept { return (GetFlags() & ttfOwner) != 0; }

    // Sets or clears the unique flag. Making an object type shared marks its class info shared,
    // so the value objects made with it never free it.
    void SetUnique(bool Unique);
    void SetOwner(bool Owner);

protected:
    ttyp() noexcept = default;
    void InitFromTypeDef(const TBaseVAQDataTypeDef* Definition, IBlockObject* Context, IVAQPropertyManager* Source,
                         const TVAQVarParam& Params);
    void SetFlag(uint8_t Mask, bool On) noexcept;
    // Frees the class info when the flags say this part owns it (never a constant one).
    void ReleaseClassInfo(bool OwnerAlone) noexcept;
    // A copy of the class info for another part; a constant class info (or null) as it is.
    static TVAQClassInfo* CopyClassInfo(TVAQClassInfo* Info);

    TVAQPropertyData FDefault;
    TVAQClassInfo* FClassInfo = nullptr; // object types only
    int32_t FMin = 0;                    // other types
    int32_t FMax = 0;
    IVAQPropertyUpgrade* FUpgrade = nullptr;
    int32_t FKind = 0;
    std::atomic<uint8_t> FFlags{0};
    uint8_t FHasRange = 0;
    Vaqutil_ns::TSRWLock FLock;
};

// An object type that keeps its class info: frees it on destruction whenever it owns it, shared
// or not. The static object types are of this kind.
class ttyp_u : public ttyp {
public:
    explicit ttyp_u(const TVAQClassID* ClassID, const TVAQVarParam& Params = TVAQVarParam());
    ~ttyp_u() override;
};

// ---- Storage part ----

// Where the value lives.
enum : uint8_t {
    tskCache = 0,  // held by the property, refreshed through the getter
    tskHeld = 1,   // held by the property
    tskBits8 = 2,  // bits of an 8-bit member
    tskBits16 = 3, // bits of a 16-bit member
    tskBits32 = 4, // bits of a 32-bit member
    tskObject = 5, // an existing value object of the owner
    tskVector = 6, // bits of one element of a child vector of 32-bit numbers (by child id)
};

class IVAQClass;

// The storage of a property. For bit storages the mask holds the property's bits of the member,
// already shifted by the offset; it is computed in 64 bits, so any offset and count give a defined
// mask, and a layout that does not fit the member is refused by Fits.
class tstor {
public:
    tstor() noexcept = default;
    // Kinds 0 and 1.
    explicit tstor(uint8_t Kind) noexcept : FKind(Kind) {}
    tstor(uint8_t* Member, uint16_t Offset, uint16_t Count) noexcept;
    tstor(uint16_t* Member, uint16_t Offset, uint16_t Count) noexcept;
    tstor(uint32_t* Member, uint16_t Offset, uint16_t Count) noexcept;
    // Kind 5: the object stays its owner's.
    explicit tstor(IBlockValue* Value) noexcept;
    explicit tstor(IVAQClass* Object) noexcept;
    // Kind 6: element Index (low 16 bits used) of the owner's child vector with the id.
    tstor(uint32_t ChildID, uint32_t Index, uint16_t Offset, uint16_t Count) noexcept;
    tstor(const tstor&) = default;
    tstor& operator=(const tstor&) = default;

    // For bit storages and integer values (kinds 2, 3, 11, 16 to 19): the field lies inside the
    // member and the mask is not empty. Otherwise a float (4) fits only without bits, a double
    // (5) with at most one, anything else always.
    bool Fits(const TVAQPropertyData& Value) const noexcept;

    uint8_t GetKind() const noexcept { return FKind; }
    uint32_t GetMask() const noexcept { return FMask; }
    uint16_t GetOffset() const noexcept { return FOffset; }
    uint16_t GetCount() const noexcept { return FCount; }
    // The member of kinds 2 to 4 (null for a relative storage: see Resolve).
    void* GetAddress() const noexcept { return FRelative ? nullptr : FAddress; }
    // The value object of kind 5, under each of its interfaces (null where it has none, and for a
    // relative storage).
    IVAQClass* GetObject() const noexcept { return FRelative ? nullptr : FObject; }
    IBlockValue* GetBlockValue() const noexcept { return FRelative ? nullptr : FValue; }

    // A storage of kinds 2 to 5 whose places are kept as distances from a base (the manager of
    // the declaring object) instead of as addresses, so that every object of a class can share
    // one storage part and so one description. Resolve gives the storage with the addresses
    // back; an absolute storage resolves to itself.
    bool IsRelative() const noexcept { return FRelative != 0; }
    tstor Resolve(const void* Base) const noexcept;
    // The one process-wide relative form of this absolute storage for the base (kept until the
    // process ends), or of a storage without addresses (kind 6) that storage by value; null for
    // kinds 0 and 1, or when the table of such parts is full.
    const tstor* ShareRelativeTo(const void* Base) const;
    // Same layout and places (by address or by distance).
    bool operator==(const tstor& Other) const noexcept;
    uint32_t GetChildID() const noexcept { return FChildID; }
    uint16_t GetIndex() const noexcept { return static_cast<uint16_t>(FIndex); }
    // Width in bits of the member that holds the field: 8, 16 or 32 for kinds 2, 3, 4 and 6,
    // 0 for every other kind.
    uint32_t GetMemberBits() const noexcept;
    // The mask of a field of Count bits at Offset in a member of Width bits (as the constructors
    // compute it).
    static uint32_t MakeMask(uint32_t Width, uint32_t Offset, uint32_t Count) noexcept;

private:
    void* FAddress = nullptr;
    IVAQClass* FObject = nullptr;
    IBlockValue* FValue = nullptr;
    uint32_t FChildID = 0;
    uint32_t FIndex = 0;
    uint32_t FMask = 0;
    uint16_t FOffset = 0;
    uint16_t FCount = 0;
    uint8_t FKind = tskCache;
    uint8_t FRelative = 0;
};

// ---- Access part ----

// Access modes (read mode in the low nibble, write mode in the high nibble of a tacc).
enum : uint8_t {
    tamNone = 0,     // no access
    tamDirect = 1,   // through the storage
    tamFunction = 2, // through the getter or setter
};

// Event codes with which a property calls its change callbacks.
enum : int32_t {
    tevBeforeChange = 1,
    tevAfterChange = 2,
};

// A function together with the object it is called on. Two bound methods are the same when both
// the function and the object are; PropGetter, PropSetter and PropEvent make them from member
// functions (one function per member, so the same member always gives the same function).
template <class F>
struct TVAQBoundMethod {
    F Function = nullptr;
    void* Object = nullptr;

    bool IsSet() const noexcept { return Function != nullptr; }
    explicit operator bool() const noexcept { return IsSet(); }
    bool operator==(const TVAQBoundMethod&) const = default;
};

// A getter fills the value and answers true on success; a setter answers true when it took the
// value. Both get the parameters of their entry in the access part.
using TVAQGetterFunc = bool (*)(void* Object, TVAQPropertyData& Value, const TVAQVarParam& Params);
using TVAQSetterFunc = bool (*)(void* Object, const TVAQPropertyData& Value, const TVAQVarParam& Params);
// A change callback: the property, the old and the new value and the event code (tev*). The
// property ignores the answer of the before-change callback; AfterChange returns the other's.
using TVAQEventFunc = bool (*)(void* Object, IVAQProperty* Property, const TVAQPropertyData& OldValue,
                               const TVAQPropertyData& NewValue, int32_t Event);
// A write hook stores a value in place of the storage part's own write (a rule of the owner, such
// as a field that keeps only some bits of what it is given) and answers a result code of the
// property writes (pr*). Object may be null; the hook then finds its object through the property.
using TVAQWriteHookFunc = int32_t (*)(void* Object, IVAQProperty* Property, const TVAQPropertyData& Value);
using TVAQPropGetter = TVAQBoundMethod<TVAQGetterFunc>;
using TVAQPropWriteHook = TVAQBoundMethod<TVAQWriteHookFunc>;
using TVAQPropSetter = TVAQBoundMethod<TVAQSetterFunc>;
using TVAQPropEvent = TVAQBoundMethod<TVAQEventFunc>;

// The change callbacks of an access part and three texts that travel with them.
class taccevents {
public:
    TVAQPropEvent BeforeChange;
    TVAQPropEvent AfterChange;
    TVAQPropWriteHook WriteHook;
    UnicodeString Texts[3];
};

// One function entry of an access part.
class taccfct {
public:
    TVAQGetterFunc Getter = nullptr; // entry 0
    TVAQSetterFunc Setter = nullptr; // entry 1
    void* Object = nullptr;
    TVAQVarParam Params;
};

// How a property is read and written: the two modes, the change callbacks and, for mode 2, the
// getter and setter. A setter needs a getter.
class tacc {
public:
    // Modes each cut to 4 bits.
    explicit tacc(uint8_t ReadMode, uint8_t WriteMode, TVAQPropEvent BeforeChange = {}, TVAQPropEvent AfterChange = {});
    // Read and write direct, with callbacks.
    tacc(TVAQPropEvent BeforeChange, TVAQPropEvent AfterChange);
    // Through functions: read mode 2 when the getter is set, write mode 2 when the setter is set;
    // a setter without a getter throws.
    tacc(TVAQPropGetter Getter, const TVAQVarParam& GetterParams, TVAQPropSetter Setter,
         const TVAQVarParam& SetterParams, TVAQPropEvent BeforeChange = {}, TVAQPropEvent AfterChange = {});
    // Read and write direct, each write through the hook (which stands in for the storage's write
    // and its fit test), with callbacks.
    static tacc WithWriteHook(TVAQPropWriteHook WriteHook, TVAQPropEvent BeforeChange = {},
                              TVAQPropEvent AfterChange = {});
    // Deep copy.
    tacc(const tacc& Other);
    tacc& operator=(const tacc&) = delete;
    ~tacc();

    uint8_t GetReadMode() const noexcept { return FModes & 0x0F; }
    uint8_t GetWriteMode() const noexcept { return FModes >> 4; }
    uint8_t GetModes() const noexcept { return FModes; }
    const taccevents* GetEvents() const noexcept { return FEvents.get(); }
    TVAQPropEvent GetBeforeChange() const noexcept { return FEvents ? FEvents->BeforeChange : TVAQPropEvent{}; }
    TVAQPropEvent GetAfterChange() const noexcept { return FEvents ? FEvents->AfterChange : TVAQPropEvent{}; }
    TVAQPropWriteHook GetWriteHook() const noexcept { return FEvents ? FEvents->WriteHook : TVAQPropWriteHook{}; }
    // The function entries (0 getter, 1 setter) or null.
    const taccfct* GetFunctions() const noexcept { return FFunctions.get(); }

    bool HasGetter() const noexcept { return FFunctions != nullptr && GetReadMode() == tamFunction; }
    bool HasSetter() const noexcept {
        return FFunctions != nullptr && GetWriteMode() == tamFunction && FFunctionCount > 1;
    }
    // False when there is no such function.
    bool CallGetter(TVAQPropertyData& Value) const;
    bool CallSetter(const TVAQPropertyData& Value) const;

    // Read modes, presence of functions, getter and setter (same bound methods) equal; write modes
    // only through HasSetter; events are not compared.
    bool operator==(const tacc& Other) const noexcept;
    bool operator!=(const tacc& Other) const noexcept { return !(*this == Other); }

private:
    uint8_t FModes = 0;
    uint8_t FFunctionCount = 0;
    std::unique_ptr<taccevents> FEvents;
    std::unique_ptr<taccfct[]> FFunctions;
};

// ---- Presentation part ----

// Output mode 2: makes the text of a number (value widened to 32 bits) with list 0.
using TVAQPropFormatter = UnicodeString (*)(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam& List);
// Output mode 2 for object values (kind 29): makes the text of the value object (null when the
// value holds none) with list 0. A pointer does not fit the 32-bit number of TVAQPropFormatter, so
// object-valued properties whose text depends on the object use this kind of formatter.
using TVAQPropObjectFormatter = UnicodeString (*)(IVAQPropertyManager* Owner, IVAQClass* Value,
                                                  const TVAQVarParam& List);
// Input mode 2: converts an input into the value to store; false refuses it.
using TVAQPropConverter = bool (*)(IVAQPropertyManager* Owner, const TVAQPropertyData& In, TVAQPropertyData& Out);

// How a value is shown as text and taken from input. Output mode 0 or 1: built-in formatting with
// list 0 value 0 (a text) as unit suffix; 2: list 0 value 0 is a TVAQPropFormatter, or, for a part
// made with a TVAQPropObjectFormatter, that formatter. Input mode 0: input taken as it is; 2: list
// 1 value 0 is a TVAQPropConverter; any other refuses all input.
class tpres {
public:
    tpres(uint8_t OutputMode, const TVAQVarParam& List0);
    // An input mode needs an output mode.
    tpres(uint8_t OutputMode, const TVAQVarParam& List0, uint8_t InputMode, const TVAQVarParam& List1);
    // Output mode 2 with the object formatter as the one value of list 0, input mode 0. Only
    // object values are formatted; other kinds leave the text as it was.
    explicit tpres(TVAQPropObjectFormatter Formatter);
    tpres(const tpres& Other) = default;
    tpres& operator=(const tpres&) = delete;

    uint8_t GetOutputMode() const noexcept { return FModes >> 4; }
    uint8_t GetInputMode() const noexcept { return FModes & 0x0F; }
    const TVAQVarParam& GetList(unsigned Index) const noexcept { return Index == 0 ? FList0 : FList1; }
    // Whether list 0 value 0 is a TVAQPropObjectFormatter.
    bool HasObjectFormatter() const noexcept { return FObjectFormatter; }

    // The value to store for an input; false refuses the input.
    bool ConvertInput(IVAQPropertyManager* Owner, const TVAQPropertyData& In, TVAQPropertyData& Out) const;
    // Writes the text of the value; false for output modes above 2. Kinds without a format leave
    // the text as it was.
    bool FormatValue(IVAQPropertyManager* Owner, const TVAQPropertyData& Value, UnicodeString& Text) const;

    // The list values that carry a formatter or converter.
    static TVAQPropertyData FormatterParam(TVAQPropFormatter Formatter) noexcept;
    static TVAQPropertyData ConverterParam(TVAQPropConverter Converter) noexcept;

private:
    uint8_t FModes = 0;
    bool FObjectFormatter = false;
    TVAQVarParam FList0;
    TVAQVarParam FList1;
};

// ---- Description ----

// Which parts a description owns.
enum : uint8_t {
    pioType = 0x01,
    pioStorage = 0x02,
    pioAccess = 0x04,
    pioPresentation = 0x08,
};

// A part handed to a description: a pointer shares the part (the caller keeps it alive, as the
// static parts live until the unit ends), a reference or temporary gives the description its own
// copy. A null pointer throws when the description is made.
template <class T>
class TPropPart {
public:
    TPropPart(T* Shared) noexcept : FShared(Shared) {}
    TPropPart(const T& Copied) noexcept : FCopied(&Copied) {}

    bool IsCopied() const noexcept { return FCopied != nullptr; }
    T* Shared() const noexcept { return FShared; }
    const T& Copied() const noexcept { return *FCopied; }

private:
    T* FShared = nullptr;
    const T* FCopied = nullptr;
};

// The name of a property description. A name written into the program as a string literal is
// kept once for the whole process and shared by every description that declares it, so the many
// objects of one class do not each carry a copy; any other name is the description's own copy,
// on the heap. One word either way: the low bit tells an own copy from a shared one.
class TPropName {
public:
    template <size_t N>
    TPropName(const char16_t (&Literal)[N]) : FWord(Word(&SharedName(Literal, LiteralLength(Literal, N)))) {}
    TPropName(std::u16string Name) : FWord(Word(new UnicodeString(std::move(Name))) | OwnBit) {}
    // A text given by pointer may change or go away: the name keeps a copy.
    template <class P>
    requires std::is_same_v < std::remove_cvref_t<P>,
    const char16_t* > || std::is_same_v<std::remove_cvref_t<P>, char16_t*> TPropName(P&& Text)
        : FWord(Word(new UnicodeString(Text)) | OwnBit) {}
    TPropName(const TPropName& Other)
        : FWord(Other.IsShared() ? Other.FWord : Word(new UnicodeString(Other.Get())) | OwnBit) {}
    // The source is left with the empty name.
    TPropName(TPropName&& Other) noexcept : FWord(Other.FWord) { Other.FWord = Word(&EmptyName()); }
    TPropName& operator=(const TPropName&) = delete;
    TPropName& operator=(TPropName&&) = delete;
    ~TPropName() {
        if (!IsShared())
            delete &Get();
    }

    const UnicodeString& Get() const noexcept { return *reinterpret_cast<const UnicodeString*>(FWord & ~OwnBit); }
    bool IsShared() const noexcept { return (FWord & OwnBit) == 0; }

    // The one process-wide copy of the text; it lives until the process ends.
    static const UnicodeString& SharedName(const char16_t* Text, size_t Length);

private:
    static constexpr uintptr_t OwnBit = 1;
    static_assert(alignof(UnicodeString) > 1);
    static uintptr_t Word(const UnicodeString* Name) noexcept { return reinterpret_cast<uintptr_t>(Name); }
    static const UnicodeString& EmptyName() noexcept;
    // Up to the first NUL, as a text made from the array would read.
    static constexpr size_t LiteralLength(const char16_t* Text, size_t N) noexcept {
        size_t Length = 0;
        while (Length < N && Text[Length] != 0)
            ++Length;
        return Length;
    }

    uintptr_t FWord;
};

// One property declaration: the name and the four parts, each owned (copied in) or shared.
// Copying transfers: the new description takes the parts and the source is left owning nothing,
// so each owned part has exactly one owner. A property object takes its description over that way.
class TVAQPropertyInfoTypesEx {
public:
    // Every part given by pointer is shared, by reference copied. A shared type is made shared
    // (SetUnique(false)).
    TVAQPropertyInfoTypesEx(TPropName Name, TPropPart<ttyp> Type, TPropPart<tstor> Storage, TPropPart<tacc> Access,
                            TPropPart<tpres> Presentation);
    // The presentation part is the shared default one.
    TVAQPropertyInfoTypesEx(TPropName Name, TPropPart<ttyp> Type, TPropPart<tstor> Storage, TPropPart<tacc> Access);
    // Transferring copy; the source keeps its name, unless it is a temporary, whose name moves.
    TVAQPropertyInfoTypesEx(TVAQPropertyInfoTypesEx& Source) noexcept;
    TVAQPropertyInfoTypesEx(TVAQPropertyInfoTypesEx&& Source) noexcept;
    TVAQPropertyInfoTypesEx& operator=(const TVAQPropertyInfoTypesEx&) = delete;
    ~TVAQPropertyInfoTypesEx();

    // A description owning copies of all four parts when Source owns any part, else one sharing
    // all four.
    static TVAQPropertyInfoTypesEx Clone(const TVAQPropertyInfoTypesEx& Source);

    // Same description, or same type (kind, range or class info), same storage layout (kind, mask,
    // offset, count; not the address) and equal access parts. Names and presentation are ignored.
    bool operator==(const TVAQPropertyInfoTypesEx& Other) const noexcept;
    bool operator!=(const TVAQPropertyInfoTypesEx& Other) const noexcept { return !(*this == Other); }

    // Storage kind 5 only: refers the description to another value object, with a new object
    // type of its class. False when the object is the current one. The description must own its
    // type and storage parts (throws otherwise).
    bool SetValueObject(IVAQClass* Object);
    // Storage kinds 2 to 6 owned by this description: the storage becomes the shared relative
    // part for the base (tstor::ShareRelativeTo) and is no longer owned, so that the description
    // of every object of a class can be one shared copy. False, changing nothing, otherwise.
    bool ShareStorageRelativeTo(const void* Base);
    // Gives the description an owned copy of the storage (the absolute form of a relative one),
    // replacing the one it had.
    void OwnStorage(const tstor& Storage);

    // A description that owns no part and whose name is a shared one can serve every property
    // made from an equal declaration: Share answers the one process-wide copy of it (kept until
    // the process ends and not counted as live), or null when it cannot be shared.
    bool IsShareable() const noexcept { return FOwned == 0 && FName.IsShared(); }
    static const TVAQPropertyInfoTypesEx* Share(const TVAQPropertyInfoTypesEx& Source);
    // True for a process-wide copy made by Share; it never changes (checked builds stop a change).
    bool IsSharedCopy() const noexcept { return FSharedCopy != 0; }

    const UnicodeString& GetName() const noexcept { return FName.Get(); }
    ttyp* GetType() const noexcept { return FType; }
    const tstor* GetStorage() const noexcept { return FStorage; }
    const tacc* GetAccess() const noexcept { return FAccess; }
    const tpres* GetPresentation() const noexcept { return FPresentation; }
    uint8_t GetOwnedBits() const noexcept { return FOwned; }

private:
    friend TVAQPropertyInfoTypesEx PropObject(TPropName Name, IVAQClass* Object, TPropPart<tacc> Access,
                                              TPropPart<tpres> Presentation);
    // Takes a type made on the heap for this description alone as its own part.
    TVAQPropertyInfoTypesEx(TPropName Name, std::unique_ptr<ttyp> OwnType, TPropPart<tstor> Storage,
                            TPropPart<tacc> Access, TPropPart<tpres> Presentation);
    // Copies or shares the storage, access and presentation parts; throws for a missing one.
    void TakeParts(TPropPart<tstor> Storage, TPropPart<tacc> Access, TPropPart<tpres> Presentation);
    // Drops the pointers to the owned parts and all bits (they now belong elsewhere).
    void ReleaseParts() noexcept;
    void DeleteOwnedParts() noexcept;
    // Checked builds stop the process when a shared copy is about to change: every property made
    // from it would change with it.
    void CheckChangeable(const char* Operation) const noexcept;

    TPropName FName;
    ttyp* FType = nullptr;
    tstor* FStorage = nullptr;
    tacc* FAccess = nullptr;
    tpres* FPresentation = nullptr;
    uint8_t FOwned = 0;
    uint8_t FSharedCopy = 0;
};

// The one process-wide object type of a class id without parameters (its constant class info),
// shared by the descriptions of value objects of that class; null when the class id has no
// constant class info.
ttyp* SharedObjectTypeOf(const TVAQClassID* ClassID);

// Live descriptions and live property objects (statistics only).
int32_t GetPropertyInfoCount() noexcept;
int32_t GetPropertyObjectCount() noexcept;

// ---- Static parts ----
// Built by the first InitPropertyInfo and destroyed by the matching last DeinitPropertyInfo (it
// also starts and ends the character filters); null outside that span. Shared by pointer.

// The name under which a property source gives the default of a type ("Value").
extern const char16_t* const PropertyValueKey;

extern tstor* tstorCache;
extern tstor* tstorHeld;
extern tacc* taccNone;
extern tacc* taccReadWrite;
extern tpres* tpresDefault;
extern ttyp* ttypUInt8;
extern ttyp* ttypBits1;
extern ttyp* ttypBits2;
extern ttyp* ttypBits3;
extern ttyp* ttypBits4;
extern ttyp* ttypBits6;
extern ttyp* ttypBits7;
extern ttyp* ttypBool;
extern ttyp* ttypInt8;
extern ttyp* ttypUInt16;
extern ttyp* ttypInt16;
extern ttyp* ttypUInt32;
extern ttyp* ttypInt32;
extern ttyp* ttypFloat;
extern ttyp* ttypDouble;
extern ttyp_u* ttypText127;
extern ttyp_u* ttypText4096;
extern ttyp_u* ttypText32767;
extern ttyp_u* ttypTextTest;
extern ttyp_u* ttypEditObject;
extern ttyp_u* ttypDigits4;
extern ttyp_u* ttypIP4Address;
extern ttyp_u* ttypHostAddress;
extern TVAQPropertyInfoTypesEx* PropertyInfoEmpty;

// Counted start and end of the static parts. Thread-safe against each other; the parts must not
// be in use at the end.
void InitPropertyInfo();
void DeinitPropertyInfo();
// A number that changes each time the static parts are made anew: what was kept of parts made
// before (a shared description of them) belongs to parts that are gone.
uint64_t GetStaticPartsGeneration() noexcept;

} // namespace Bo_ns
