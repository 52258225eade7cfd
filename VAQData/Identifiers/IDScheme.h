// Id schemes of item ids with their text getters, stored-width converters, value filters and sort orders, and the
// fixed-size id bitmap.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {

class IBlockObject;
class IDataUpgradeInfo;
class IItemIDProvider;
class IItemIDRefBase;
class IVAQPropertyIntern;
class TBlockFilter;
class TListObject;
class TObjectIDSchema;
class TObjectsList;

// A set of 16-bit ids below a fixed bound, with a list of the set ids in the order they were set.
// No lock: its users keep it on one thread.
class TIDBitmap {
public:
    // Valid ids are 0 to MaxID - 1.
    explicit TIDBitmap(uint16_t MaxID);
    ~TIDBitmap();
    TIDBitmap(const TIDBitmap&) = delete;
    TIDBitmap& operator=(const TIDBitmap&) = delete;

    // False for an id out of range or already set; else sets it and appends it to the list.
    bool Set(uint16_t ID);
    // False for an id out of range or not set (and always while nothing is set); else clears it
    // and erases its first list entry.
    bool Reset(uint16_t ID);
    bool IsSet(uint16_t ID) const;
    // Replaces the list's entries by copies of the set ids' entries (in the order they were set).
    void ListIDs(TObjectsList& List) const;
    void Clear();
    uint16_t GetCount() const noexcept { return FCount; }
    uint16_t GetMaxID() const noexcept { return FMaxID; }
    // Number of 32-bit words the bitmap holds: MaxID / 32 + 1.
    uint32_t GetWordCount() const noexcept { return FMaxID / 32u + 1u; }

private:
    std::unique_ptr<uint32_t[]> FWords;
    uint16_t FCount = 0;
    uint16_t FMaxID;
    std::unique_ptr<TObjectsList> FList;
};

// The text of an id of a scheme: the base answers one fixed text (the text of the scheme's
// default id, such as "(None)") and knows no special ids. Context is the object for which the
// text is wanted, or null.
class TGetObjectIDText {
public:
    explicit TGetObjectIDText(const char16_t* Text) noexcept : FText(Text) {}
    virtual ~TGetObjectIDText() = default;
    TGetObjectIDText(const TGetObjectIDText&) = delete;
    TGetObjectIDText& operator=(const TGetObjectIDText&) = delete;

    virtual UnicodeString GetText(uint32_t ID, IItemIDProvider* Provider, IBlockObject* Context) const;
    // Whether the id has a text of its own (beside the default's).
    virtual bool HasText(uint32_t ID, IItemIDProvider* Provider, IBlockObject* Context) const;

protected:
    const char16_t* FText;
};

// Stored width and conversion of the ids of a scheme. Filter is the block filter that reads or
// writes the id (null outside streaming), Object the object that holds the id.
class IItemIDConverter {
public:
    virtual ~IItemIDConverter() = default;
    virtual uint8_t GetStorageKind(TBlockFilter* Filter, IBlockObject* Object) const = 0;
    // Bytes in the stream: kind 0 -> 4, 1 -> 1, 2 -> 2, 3 -> 4, 4 -> 0.
    virtual uint32_t GetStorageSize(TBlockFilter* Filter, IBlockObject* Object) const = 0;
    virtual uint32_t ConvertValue(TBlockFilter* Filter, IBlockObject* Object, uint32_t Value) const = 0;
    // Hook of a property upgrade between data versions.
    virtual void UpgradeValue(IDataUpgradeInfo* Info, IVAQPropertyIntern* Property) const = 0;
    // Text for documentation: 0 and 1 the stored width in decimal, 2 "No modification",
    // 3 "No transformation", any other aspect empty.
    virtual UnicodeString Describe(int32_t Aspect) const = 0;
};

// The plain converter: keeps the value, stores it in the width of its kind.
class TItemIDConverter : public IItemIDConverter {
public:
    // Kinds 0 to 4; any other throws.
    explicit TItemIDConverter(uint8_t Kind);
    ~TItemIDConverter() override = default;

    uint8_t GetStorageKind(TBlockFilter* Filter, IBlockObject* Object) const override;
    // Throws for a kind outside 0 to 4 (a subclass's GetStorageKind).
    uint32_t GetStorageSize(TBlockFilter* Filter, IBlockObject* Object) const override;
    uint32_t ConvertValue(TBlockFilter* Filter, IBlockObject* Object, uint32_t Value) const override;
    void UpgradeValue(IDataUpgradeInfo* Info, IVAQPropertyIntern* Property) const override;
    UnicodeString Describe(int32_t Aspect) const override;

    // The width in bytes of a storage kind; throws for a kind outside 0 to 4.
    static uint32_t StorageSizeOfKind(uint8_t Kind);

protected:
    uint8_t FKind;
};

// The process-wide plain converters of 1, 2 and 4 bytes (kinds 1, 2 and 3).
const TItemIDConverter& ByteIDConverter();
const TItemIDConverter& WordIDConverter();
const TItemIDConverter& UIntIDConverter();

// Computes a new id for a provider's owner; Flag is 0 when called.
class ICustomIDGenerator {
public:
    virtual uint32_t GenerateID(IBlockObject* Owner, uint8_t& Flag) = 0;

protected:
    ~ICustomIDGenerator() = default;
};

// How a provider of a scheme chooses a new id; any other value keeps the current id.
enum TIDAllocMode : int32_t {
    iamKeep = 0,
    iamRandom = 1,
    iamRenumber = 2,
    iamLowestFree = 3,
    iamAboveHighest = 4,
    iamGenerator = 5,
};

// One space of item ids: its valid range, the id that names no item, the text of that id, how new
// ids are chosen and how they are stored. Constant after construction; the lock serialises the
// choice of new ids among the providers of the scheme.
class TObjectIDSchema {
public:
    // Makes and owns a text getter over the text (flags bit 0).
    TObjectIDSchema(const char16_t* Name, uint32_t SchemaID, uint32_t MinID, uint32_t MaxID, uint32_t DefaultID,
                    const char16_t* Text, uint32_t SpecialID, int32_t AllocMode, const IItemIDConverter* Converter,
                    ICustomIDGenerator* IDGenerator);
    // Uses the text getter without owning it (flags 0).
    TObjectIDSchema(const char16_t* Name, uint32_t SchemaID, uint32_t MinID, uint32_t MaxID, uint32_t DefaultID,
                    const TGetObjectIDText* TextGetter, uint32_t SpecialID, int32_t AllocMode,
                    const IItemIDConverter* Converter, ICustomIDGenerator* IDGenerator);
    ~TObjectIDSchema();
    TObjectIDSchema(const TObjectIDSchema&) = delete;
    TObjectIDSchema& operator=(const TObjectIDSchema&) = delete;

    // Exclusive lock of the scheme with the owner text "TObjectIDSchema::Lock".
    void Lock() const;
    void Unlock() const;

    const char16_t* const Name;
    const uint32_t SchemaID;
    const uint32_t MinID;
    const uint32_t MaxID;
    const uint32_t DefaultID;
    const TGetObjectIDText* const TextGetter;
    const uint32_t SpecialID;
    const int32_t AllocMode;
    ICustomIDGenerator* const IDGenerator;
    const IItemIDConverter* const Converter;

private:
    mutable Vaqutil_ns::TSRWLock FLock;

public:
    // Bit 0: the scheme owns TextGetter.
    const uint32_t Flags;
};

// Optional result record of a filter's Accept: the caller sets Status to 1 first; Mode is the check
// mode (0 a plain check).
struct TIDFilterResult {
    int32_t Status = 1;
    int32_t Mode = 0;
};

// Which providers a reference of a data type may name. Accept may run on worker threads.
class TObjectIDFilter {
public:
    virtual ~TObjectIDFilter() = default;
    // Whether a reference held by Holder may name Provider of Schema. Result may be null.
    virtual bool Accept(IBlockObject* Holder, IItemIDProvider* Provider, const TObjectIDSchema* Schema,
                        TIDFilterResult* Result) const = 0;
    virtual UnicodeString Describe() const = 0;
    // The DefaultID of the scheme of the reference's data type.
    virtual uint32_t GetDefaultID(IItemIDRefBase* Reference) const;

    // A provider that stands for "unassigned": no owner object and the scheme's default id.
    static bool IsUnassignedDefault(IItemIDProvider* Provider, const TObjectIDSchema* Schema);
};

// Accepts every provider.
class TNoFilter : public TObjectIDFilter {
public:
    bool Accept(IBlockObject* Holder, IItemIDProvider* Provider, const TObjectIDSchema* Schema,
                TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Accepts every provider whose id is not the scheme's default; refusing sets the status -6.
class TFilterNoDefault : public TObjectIDFilter {
public:
    bool Accept(IBlockObject* Holder, IItemIDProvider* Provider, const TObjectIDSchema* Schema,
                TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Sort order of providers: -1, 0 or 1.
class IObjectIDSort {
public:
    virtual int32_t Compare(IItemIDProvider* A, IItemIDProvider* B, IBlockObject* Context) const = 0;

protected:
    ~IObjectIDSort() = default;
};

// By the providers' sort keys as signed numbers; the context is not used.
class TObjectIDSortBase : public IObjectIDSort {
public:
    virtual ~TObjectIDSortBase() = default;
    int32_t Compare(IItemIDProvider* A, IItemIDProvider* B, IBlockObject* Context) const override;
};

// Order of object-list entries of providers: two entries that both hold providers go by the sort
// order (when one is set), any other pair by entry id ascending (unsigned).
struct TObjectIDSortPred {
    const IObjectIDSort* Sort = nullptr;
    IBlockObject* Context = nullptr;
    bool operator()(const TListObject& A, const TListObject& B) const;
};

} // namespace Bo_ns
