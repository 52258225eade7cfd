// Interfaces of the item-id family: providers, references (single id and bit set), their data-type definitions and
// validation.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Values/HexNum.h"

#include <bitset>
#include <cstdint>

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class IDataID;
class IItemIDConverter;
class IItemIDRefBase;
class IItemRegister;
class IObjectIDSort;
class IRegisteredValue;
class IVAQClass;
class IVAQPropertyManager;
class TBaseVAQDataTypeDef;
class TObjectIDFilter;
class TObjectIDSchema;
class TVAQPropertyData;
class TVAQResultInfo;
class TValueRegister;

// The program-wide marker of an undefined number.
inline constexpr uint32_t UNDEFINED_NUMBER = 0x7FFFFFFA;

// Codes that a reference passes to its item register (IItemRegister::UpdateIIDCacheLock) and that
// a provider's register uses for its own entry (UpdateIDPCacheLock).
enum : int32_t {
    iccRegisterProvider = 0,   // a provider gets its cache entry
    iccUnregisterProvider = 1, // a provider's entry is reset and removed
    iccCreated = 2,            // a reference was constructed
    iccDestroyed = 3,          // a reference is being destroyed
    iccChanging = 4,           // a reference's number is about to change
    iccChanged = 5,            // a reference's number has changed (or it received its class identity)
};

// Flag bits of an item-id data-type definition (IVAQItemIDDef::GetFlags).
enum : uint32_t {
    iddNoChangeWithoutScope = 0x1, // a reference without scope does not report iccChanged
};

// The state flags of a provider: a set of the small numbers 0 to 256, of which these are used.
using TItemIDProviderStates = std::bitset<257>;
enum : int32_t {
    ipsChanging = 0,   // an id change is in progress (GetPreviousID is valid)
    ipsRegistered = 1, // the provider is active
    ipsResetting = 2,  // ResetToSpecial is running
    ipsIDChanging = 3, // ChangeID is running
    ipsReleasing = 4,  // Release is running
    ipsValidating = 5, // ValidateReferences is running
};

// A test over item-id references, for a provider's ListReferences.
class IItemIDRefFilter {
public:
    virtual bool Accept(IItemIDRefBase* Reference) = 0;

protected:
    ~IItemIDRefFilter() = default;
};

// The id that one object offers to others. Providers live in the item register of their project
// under the number of their scheme.
class IItemIDProvider {
public:
    virtual ~IItemIDProvider() = default;

    // The number part (the stored number of providers that keep their own).
    virtual THexNum<unsigned int>* AsHexNum() = 0;
    virtual const THexNum<unsigned int>* AsHexNum() const = 0;
    virtual IVAQClass* AsClass() = 0;
    virtual const IVAQClass* AsClass() const = 0;
    // Whether an id change is in progress; GetPreviousID is the id before it.
    virtual bool IsChanging() const = 0;
    virtual uint32_t GetPreviousID() const = 0;
    virtual uint32_t GetID() const = 0;
    // ThroughSet: SetID with the reference handling; else the stored number is written directly.
    virtual void SetIDEx(uint32_t ID, bool ThroughSet) = 0;
    virtual int32_t GetSortKey() const = 0;
    virtual void SetSortKey(int32_t Key) = 0;
    virtual IItemIDProvider* GetParentProvider() const = 0;
    // Replaces the destination's members by the references that refer to this provider; with a
    // filter only those it accepts. Nothing for an inactive provider.
    virtual void ListReferences(TValueRegister* Destination, IItemIDRefFilter* Filter) = 0;
    // The provider goes away (NewID null) or merges into the id *NewID.
    virtual void Release(const uint32_t* NewID) = 0;
    // Chooses an id by the scheme's allocation mode and registers the provider.
    virtual void AssignNewID() = 0;
    virtual void ResetToSpecial() = 0;
    virtual void ChangeID(uint32_t ID) = 0;
    virtual const TObjectIDSchema* GetSchema() const = 0;
    virtual bool IsReferencedBy(IItemIDRefBase* Reference) = 0;
    virtual bool IDPathMatch(IItemIDRefBase* Reference) = 0;
    virtual bool IDPathMatch(IItemIDProvider* Other) = 0;
    virtual IBlockObject* GetOwner() const = 0;
    // The provider's text as seen from the context object (null allowed).
    virtual UnicodeString GetName(IBlockObject* Context) = 0;
    virtual IVAQPropertyManager* GetOwnerPropertyManager() const = 0;
    virtual TItemIDProviderStates GetStateFlags() const = 0;
    virtual void Register() = 0;
    virtual void ForceID(uint32_t ID) = 0;
    virtual void ValidateReferences() = 0;
    // Moves every referring reference to the new id; answers how many were listed.
    virtual uint32_t MoveReferences(uint32_t NewID) = 0;
    virtual void Unregister() = 0;
};

// Name and description of a value.
class INamedDataSink {
public:
    virtual void SetName(const UnicodeString& Name) = 0;
    virtual UnicodeString GetName() = 0;
    virtual UnicodeString GetDescription() = 0;
    // 1 a single item id, 2 a set of item ids.
    virtual int32_t GetNamedDataKind() = 0;

protected:
    ~INamedDataSink() = default;
};

// Change notifications of a value towards the property that stores it.
class IVAQPropertyNotify {
public:
    virtual void BeforeChange(TVAQPropertyData& Record) = 0;
    virtual void AfterChange(TVAQPropertyData& Record) = 0;

protected:
    ~IVAQPropertyNotify() = default;
};

// Codes of IValidateData for item-id references.
enum : int32_t {
    ivcValid = 1,
    ivcNoProvider = -2,  // no provider owns the number
    ivcNotAccepted = -3, // the filter refuses the provider
    ivcNotAllowed = -5,  // the number is not allowed here; cleared without a message in quiet modes
    ivcChooseValue = -6, // the filter wants a value chosen
};

// A value that checks and repairs itself.
class IValidateData {
public:
    // 1 valid, a negative code otherwise.
    virtual int32_t Validate() = 0;
    // Repairs the value for the code (0: asks Validate first), writes what it did into the result
    // message and answers non-zero when it changed something.
    virtual int32_t Fix(TVAQResultInfo* Result, int32_t Code) = 0;
    virtual IDataID* AsDataID() = 0;

protected:
    ~IValidateData() = default;
};

// The data-type definition of item-id references: the scheme, the filter of acceptable providers,
// the sort order of provider lists and flags.
class IVAQItemIDDef {
public:
    virtual const TObjectIDSchema* GetSchema() const = 0;
    virtual const TObjectIDFilter* GetFilter() const = 0;
    // The sort order of filtered provider lists, or null for the default order.
    virtual const IObjectIDSort* GetData() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual const TBaseVAQDataTypeDef* AsTypeDef() const = 0;

protected:
    ~IVAQItemIDDef() = default;
};

// The definition of bit-set references: bit i stands for the id GetFirstID() + i.
class IVAQItemIDBitsDef : public IVAQItemIDDef {
public:
    virtual uint32_t GetFirstID() const = 0;

protected:
    ~IVAQItemIDBitsDef() = default;
};

// What every item-id reference offers, single id or bit set.
class IItemIDRefBase {
public:
    virtual IBlockValue* AsBlockValue() = 0;
    virtual const IBlockValue* AsBlockValue() const = 0;
    virtual IRegisteredValue* AsRegisteredValue() = 0;
    virtual const IRegisteredValue* AsRegisteredValue() const = 0;
    virtual INamedDataSink* AsNamedDataSink() = 0;
    virtual const INamedDataSink* AsNamedDataSink() const = 0;
    // Notify: through SetValueNotify (the bound property hears it), else SetValueSilent.
    virtual bool SetValue(uint32_t Value, bool Notify) = 0;
    virtual uint32_t GetValue() const = 0;
    virtual IVAQClass* AsClass() = 0;
    virtual const IVAQClass* AsClass() const = 0;
    // Whether the number is not the scheme's default id.
    virtual bool IsSet() const = 0;
    virtual IVAQItemIDDef* GetItemIDDef() const = 0;
    // The object within which the number is meant (a provider or another reference), or null.
    virtual IVAQClass* GetScope() const = 0;
    virtual bool SetScope(IVAQClass* Scope) = 0;
    // The provider of the number; for a bit set the provider of the bit Index.
    virtual IItemIDProvider* GetProvider(uint32_t Index) = 0;
    virtual IItemRegister* GetItemRegister() const = 0;
    // Passes one of the icc* codes to the item register.
    virtual void Notify(int32_t Code) = 0;
    // Deletes the reference.
    virtual void Destroy() = 0;

protected:
    ~IItemIDRefBase() = default;
};

// A reference to exactly one provider.
class IItemID {
public:
    virtual IItemIDRefBase* AsItemIDRefBase() = 0;
    virtual const IItemIDRefBase* AsItemIDRefBase() const = 0;
    virtual IValidateData* AsValidateData() = 0;
    // Takes the number from another id, a provider or a text value; true when it changed.
    virtual bool Assign(IVAQClass* Source) = 0;
    // The filter's default, stored without any notification.
    virtual void Clear() = 0;

protected:
    ~IItemID() = default;
};

// A reference to a set of providers, one bit each. Bit indexes are taken modulo 32.
class IItemIDBits {
public:
    // Inserts this reference into the register when a set bit names the provider; true when one did.
    virtual bool RegisterIfReferencing(IItemIDProvider* Provider, TValueRegister* Register) = 0;
    virtual IItemIDRefBase* AsItemIDRefBase() = 0;
    virtual const IItemIDRefBase* AsItemIDRefBase() const = 0;
    virtual bool SetBit(uint32_t Index) = 0;
    virtual bool MoveBit(uint32_t From, uint32_t To) = 0;
    virtual bool ClearBit(uint32_t Index) = 0;
    virtual bool IsBitSet(uint32_t Index) const = 0;

protected:
    ~IItemIDBits() = default;
};

// An id value or object that can make its ids local to a context (a localiser; null: its own).
// The first operation localises; the second is the variant chosen by the caller's mode flag. Both
// answer whether the value changed. The project objects implement the same interface.
class IIDLocalize {
public:
    virtual bool LocalizeID(void* Localizer) = 0;
    virtual bool LocalizeIDAlt(void* Localizer) = 0;

protected:
    ~IIDLocalize() = default;
};

// An object that offers an item id through a provider of its own.
class IItemIDProviding {
public:
    virtual IItemIDProvider* GetItemIDProvider() = 0;

protected:
    ~IItemIDProviding() = default;
};

} // namespace Bo_ns
