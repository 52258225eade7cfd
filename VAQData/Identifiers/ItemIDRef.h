// Item-id references: the common base TItemIDRefBase and the data types TVAQItemIDDef and TVAQNativeTypeDef.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyRef.h"

#include <cstdint>

namespace Bo_ns {

class TBlockFilter;

// Class ids of the single-id reference and of the bit-set reference; also the type ids of their
// data-type definitions.
inline constexpr TVAQClassID ClassID_TItemID{
    0xFEA1D340, 0x09B7, 0x44AC, {0x9E, 0x39, 0xFC, 0xA2, 0x85, 0x34, 0xAE, 0x28}};
inline constexpr TVAQClassID ClassID_TItemIDBits{
    0xF4A6E3FD, 0x2444, 0x469A, {0xA6, 0xDB, 0xF2, 0xBD, 0x3D, 0x13, 0xEC, 0xA3}};

// Parameters of the class info of a reference made by class.
enum : unsigned {
    irpItemRegister = 0, // pointer (kind 26): the IItemRegister of the project; empty: none
    irpDefinition = 1,   // pointer (kind 26): the IVAQItemIDDef of the reference's type
    irpScope = 2,        // object (kind 29, not owned): the scope, or empty
    irpInitial = 3,      // the initial number of a single id (see TItemID)
};

// References alive in the process.
int32_t GetItemIDRefCount() noexcept;

// The common base of the references to providers: a 32-bit number in its scheme's value register
// that reports its creation, destruction and changes to the item register of its project (codes
// iccCreated to iccChanged), streams in its converter's width and tells the property that stores
// it of its changes. A temporary reference (class-info flag cifTemporary) is in no value register
// and reports nothing. No lock of its own: the value register and the item register lock
// themselves; a reference is changed on the thread that edits or loads the project.
class TItemIDRefBase : public IVAQClass,
                       public THexNumRegistered<unsigned int>,
                       public IItemIDRefBase,
                       public INamedDataSink,
                       public IVAQPropertyCache,
                       public IVAQPropertyNotify {
public:
    // From parts: a class identity with the empty class id; the number is the scheme's default.
    // The definition is required; the register may be null only for a reference nobody resolves.
    TItemIDRefBase(IBlockObject* Parent, IItemRegister* Register, IVAQClass* Scope, IVAQItemIDDef* Definition);
    // By class: the class info's parameters name register, definition and scope (irp*). Throws
    // when the class info names no definition.
    TItemIDRefBase(IBlockObject* Parent, TVAQClassInfo* ClassInfo);
    ~TItemIDRefBase() override;

    // ---- class identity
    bool Assign(IVAQClass* Source) override { return false; }
    // A new reference of the same class and parent with the same number, made through the class
    // broker; bit value 4 of Flags makes it temporary.
    IVAQClass* Clone(uint8_t Flags = 0) override;
    bool IsCloneable() const override { return true; }

    // ---- the reference
    IBlockValue* AsBlockValue() override { return this; }
    const IBlockValue* AsBlockValue() const override { return this; }
    IRegisteredValue* AsRegisteredValue() override { return this; }
    const IRegisteredValue* AsRegisteredValue() const override { return this; }
    INamedDataSink* AsNamedDataSink() override { return this; }
    const INamedDataSink* AsNamedDataSink() const override { return this; }
    IVAQClass* AsClass() override { return this; }
    const IVAQClass* AsClass() const override { return this; }
    uint32_t GetValue() const override { return FValue; }
    bool SetValue(uint32_t Value, bool Notify) override;
    // The plain setter of the number part: SetValueSilent.
    bool SetValue(uint32_t Value) override { return SetValueSilent(Value); }
    // The notifying setter of the number part: SetValueNotify.
    bool Set(uint32_t Value) override { return SetValueNotify(Value); }
    // The bound property hears BeforeChange and AfterChange around the item register's codes 4
    // and 5; false (and nothing sent) when the number is already the value.
    virtual bool SetValueNotify(uint32_t Value);
    // Only the item register hears the change.
    virtual bool SetValueSilent(uint32_t Value);
    // SetValueNotify with the filter's default.
    virtual void ResetToDefault();
    bool IsSet() const override;
    IVAQItemIDDef* GetItemIDDef() const override { return FDefinition; }
    IVAQClass* GetScope() const override { return FScope; }
    bool SetScope(IVAQClass* Scope) override;
    IItemRegister* GetItemRegister() const override { return FItemRegister; }
    void Notify(int32_t Code) override;
    void Destroy() override { delete this; }
    // The scheme of the definition.
    const TObjectIDSchema* GetSchema() const noexcept { return FSchema; }
    bool IsTemporary() const;

    // ---- name
    void SetName(const UnicodeString&) override {}
    // The bound property's name, else the scheme's name.
    UnicodeString GetName() override;

    // ---- property binding
    void SetProperty(IVAQPropertyIntern* Property) override;
    void BeforeChange(TVAQPropertyData& Record) override;
    void AfterChange(TVAQPropertyData& Record) override;
    IVAQPropertyIntern* GetBoundProperty() const noexcept { return FProperty.Get(); }

    // ---- number part
    void Reset() override { ResetToDefault(); }
    // Text input stores the number without any notification.
    bool SetAsText(const UnicodeString& Text) override;
    uint8_t* LockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t* Status, uint8_t* Scratch,
                          uint32_t ScratchSize) override;
    void UnlockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t Status, bool Reading, uint8_t* Buffer) override;
    int32_t GetIOSize(TBlockFilter* Filter, bool Wide) const override {
        return static_cast<int32_t>(GetStoredSize(Filter));
    }
    void ExtraHook() override { ApplyConverter(nullptr); }

    // ---- stream form
    // The converter's width in bytes for the filter and the owner.
    virtual uint32_t GetStoredSize(TBlockFilter* Filter) const;
    // Writes the number in the stored width, most significant byte first; answers the byte count.
    virtual uint32_t GetStreamValue(TBlockFilter* Filter, uint8_t* Out) const;
    // Reads the stored width from In (when Present), converts it and stores it between codes 4 and 5.
    virtual void SetStreamValue(TBlockFilter* Filter, bool Present, const uint8_t* In);
    // SetValueNotify with the converter's conversion of the number.
    virtual void ApplyConverter(TBlockFilter* Filter);

protected:
    // The owner's class name for the log, "(TEMPVALUE)" without owner.
    UnicodeString OwnerClassName();
    // The construction (true) or destruction line of the log.
    void LogLife(bool Constructed);

    TVAQPropertyRef FProperty;
    IVAQItemIDDef* FDefinition;     // lives for the process
    IItemRegister* FItemRegister;   // not owned
    IVAQClass* FScope;              // not owned
    const TObjectIDSchema* FSchema; // the definition's scheme
};

// The data type of single-id references: scheme, filter of acceptable providers, sort order of
// provider lists and flags (idd*).
class TVAQItemIDDef : public TBaseVAQDataTypeDef, public IVAQItemIDDef {
public:
    TVAQItemIDDef(const TObjectIDSchema* Schema, const TObjectIDFilter* Filter, uint32_t Flags,
                  const IObjectIDSort* Data) noexcept;
    ~TVAQItemIDDef() override;

    const TObjectIDSchema* GetSchema() const override { return FSchema; }
    const TObjectIDFilter* GetFilter() const override { return FFilter; }
    const IObjectIDSort* GetData() const override { return FData; }
    uint32_t GetFlags() const override { return FFlags; }
    const TBaseVAQDataTypeDef* AsTypeDef() const override { return this; }

private:
    const TObjectIDSchema* FSchema;
    const TObjectIDFilter* FFilter;
    const IObjectIDSort* FData;
    uint32_t FFlags;
};

// A native number type with a range and the converter of its stored form. A property type taken
// from it reads the range, and upgrades its value through the converter.
class TVAQNativeTypeDef : public TBaseVAQDataTypeDef, public IVAQNativeTypeDef {
public:
    TVAQNativeTypeDef(int32_t Kind, int32_t Minimum, int32_t Maximum, const IItemIDConverter* Converter) noexcept;
    ~TVAQNativeTypeDef() override;

    int32_t GetMinimum() const noexcept override { return FMinimum; }
    int32_t GetMaximum() const noexcept override { return FMaximum; }
    const IItemIDConverter* GetConverter() const noexcept { return FConverter; }
    // Null without a converter.
    IVAQPropertyUpgrade* GetUpgradeHandler() const override;

private:
    // Hands a property's upgrade to the converter.
    class TUpgrade : public IVAQPropertyUpgrade {
    public:
        explicit TUpgrade(const IItemIDConverter* Converter) noexcept : FConverter(Converter) {}
        void UpgradeProperty(IDataUpgradeInfo* Info, IVAQProperty* Property) override;

    private:
        const IItemIDConverter* FConverter;
    };

    int32_t FMinimum;
    int32_t FMaximum;
    const IItemIDConverter* FConverter;
    mutable TUpgrade FUpgrade;
};

} // namespace Bo_ns
