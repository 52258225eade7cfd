// TItemIDBits: the item-id reference that names a set of providers, one bit each, and its data type TVAQItemIDBitsDef.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDRef.h"

#include <cstdint>

namespace Bo_ns {

// The data type of bit-set references: bit i stands for the id FirstID + i of the scheme.
class TVAQItemIDBitsDef : public TBaseVAQDataTypeDef, public IVAQItemIDBitsDef {
public:
    TVAQItemIDBitsDef(const TObjectIDSchema* Schema, const TObjectIDFilter* Filter, uint32_t FirstID,
                      uint32_t Flags) noexcept;
    ~TVAQItemIDBitsDef() override;

    const TObjectIDSchema* GetSchema() const override { return FSchema; }
    const TObjectIDFilter* GetFilter() const override { return FFilter; }
    const IObjectIDSort* GetData() const override { return nullptr; }
    uint32_t GetFlags() const override { return FFlags; }
    const TBaseVAQDataTypeDef* AsTypeDef() const override { return this; }
    uint32_t GetFirstID() const override { return FFirstID; }

private:
    const TObjectIDSchema* FSchema;
    const TObjectIDFilter* FFilter;
    uint32_t FFirstID;
    uint32_t FFlags;
};

// A set of providers of one scheme as the bits of the number. The usable bits are eight times the
// converter's stored width; bits above them are kept but name nothing.
class TItemIDBits : public TItemIDRefBase, public IItemIDBits, public IValidateData, public IDataID {
public:
    // By class (parameters as for every reference); the definition must be a bit-set definition.
    // A new set is empty.
    TItemIDBits(IBlockObject* Parent, TVAQClassInfo* ClassInfo);
    ~TItemIDBits() override;

    // The class broker's create function.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    IItemIDRefBase* AsItemIDRefBase() override { return this; }
    const IItemIDRefBase* AsItemIDRefBase() const override { return this; }
    IDataID* AsDataID() override { return this; }

    // From another bit set, a provider (its bit alone) or a string value; true when the number changed.
    bool Assign(IVAQClass* Source) override;
    // With Flag the number in front of the provider texts.
    virtual UnicodeString GetText(bool Flag);
    void GetAsText(UnicodeString& Text, bool Flag) override { Text = GetText(Flag); }
    int32_t Validate() override;
    int32_t Fix(TVAQResultInfo* Result, int32_t Code) override;
    bool FillUID(IUID* UID) override;
    bool GetUID(IUID* UID) override;
    UnicodeString GetDescription() override;
    int32_t GetNamedDataKind() override { return 2; }
    // The provider of the id FirstID + (Index mod 32), asked of the item register.
    IItemIDProvider* GetProvider(uint32_t Index) override;
    bool RegisterIfReferencing(IItemIDProvider* Provider, TValueRegister* Register) override;
    bool SetBit(uint32_t Index) override;
    bool MoveBit(uint32_t From, uint32_t To) override;
    bool ClearBit(uint32_t Index) override;
    bool IsBitSet(uint32_t Index) const override;

    // 8, 16 or 32 by the converter's stored width for the owner.
    uint32_t GetUsableBits() const;
    uint32_t GetFirstID() const noexcept { return FFirstID; }
    // The bit that stands for the id; false for an id below the first id or past the usable bits.
    bool BitOfID(uint32_t ID, uint32_t& Bit) const;

private:
    uint32_t FFirstID;
};

} // namespace Bo_ns
