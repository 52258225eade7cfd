// Data-type definitions: the named value types that the class broker keeps (base, variable string, object type).
#pragma once

#include "VAQData/Core/VAQClassID.h"

#include <cstdint>

namespace Bo_ns {

class TCharFilter;

// Class id of the variable-length string value, the class of every variable-string type.
inline constexpr TVAQClassID ClassID_TBVarString2{
    0x710645F4, 0x780E, 0x40BD, {0xB0, 0xAC, 0xA8, 0x8A, 0x98, 0x21, 0x15, 0xE2}};

// Value kinds of data types (TVAQPropertyData kind codes).
enum : int32_t {
    dtkInt16 = 2,
    dtkInt32 = 3,
    dtkBool = 11,
    dtkInt8 = 16,
    dtkUInt8 = 17,
    dtkUInt16 = 18,
    dtkUInt32 = 19,
    dtkObject = 29,
};

class IBaseVAQDataTypeDef {
public:
    // The class that implements the type.
    virtual const TVAQClassID* GetClassID() const = 0;

protected:
    ~IBaseVAQDataTypeDef() = default;
};

// Common base of every data-type definition: the implementing class and the value kind.
// A definition never changes after construction; the class broker owns the registered ones.
class TBaseVAQDataTypeDef : public IBaseVAQDataTypeDef {
public:
    TBaseVAQDataTypeDef(const TVAQClassID* classID, int32_t kind) noexcept;
    TBaseVAQDataTypeDef(const TBaseVAQDataTypeDef&) = delete;
    TBaseVAQDataTypeDef& operator=(const TBaseVAQDataTypeDef&) = delete;

    const TVAQClassID* GetClassID() const override { return classID_; }
    virtual ~TBaseVAQDataTypeDef();

    int32_t GetKind() const noexcept { return kind_; }

private:
    const TVAQClassID* classID_;
    int32_t kind_;
};

// A variable-length string type: always the string class and kind 29.
class TVAQVarStringDef : public TBaseVAQDataTypeDef {
public:
    // The filter is not owned; filters live as long as the process's type registry.
    TVAQVarStringDef(int32_t maxLength, int32_t optionFlags, TCharFilter* charFilter) noexcept;
    ~TVAQVarStringDef() override;

    int32_t GetMaxLength() const noexcept { return maxLength_; }
    int32_t GetOptionFlags() const noexcept { return optionFlags_; }
    TCharFilter* GetCharFilter() const noexcept { return charFilter_; }

private:
    int32_t maxLength_;
    int32_t optionFlags_;
    TCharFilter* charFilter_;
};

// An object type: kind 29, its class id is the class of the objects a property of the type holds.
class TVAQObjectTypeDef : public TBaseVAQDataTypeDef {
public:
    explicit TVAQObjectTypeDef(const TVAQClassID* classID) noexcept;
    ~TVAQObjectTypeDef() override;
};

} // namespace Bo_ns
