// IHWPartInfo and IHWPartMode: what the project model reads of a hardware part record and of its modes, so that it
// needs no record class of the database.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/CastMemo.h"

#include <cstdint>

namespace Hwinfo_ns {

// A part's default mode as the catalogue lists it: the mode's "ActiveFctBlockBits" and the item status
// ("RESOURCE.ITEMSTATUS") of the function blocks they select.
struct THWPartDefaultMode {
    uint32_t FctBlockBits = 1;
    TKindedValue ItemStatus;
    bool operator==(const THWPartDefaultMode&) const = default;
};

class IHWPartInfo {
public:
    // The part as a record of the database (for the queries that take a part).
    virtual IHWInfo* GetPartRecord() = 0;
    virtual int32_t GetClass() const noexcept = 0;
    virtual UnicodeString GetName() = 0;
    // The part's description text (empty when it has none).
    virtual UnicodeString GetDescription() { return {}; }
    // The keys, displays and encoders of one strip, the strips, and the totals over all strips.
    virtual int32_t GetMetaKeyCount() const noexcept = 0;
    virtual int32_t GetMetaDisplayCount() const noexcept = 0;
    virtual int32_t GetMetaEncCount() const noexcept = 0;
    virtual int32_t GetStripCount() const noexcept = 0;
    virtual int32_t GetKeyCount() const noexcept = 0;
    virtual int32_t GetDisplayCount() const noexcept = 0;
    virtual int32_t GetEncoderCount() const noexcept = 0;
    virtual uint32_t GetKeyAddressCount() const noexcept = 0;
    // Added to a key number to give its address within the key block (0xFFFFFFFF for parts that map no strips).
    virtual uint32_t GetKeyAddressOffset() const noexcept = 0;
    // The bits of all function blocks; the default mode's id and its "ActiveFctBlockBits" (1 when that mode does not
    // exist).
    virtual uint32_t GetAllFctBlockBits() = 0;
    virtual int32_t GetDefaultMode() const noexcept = 0;
    virtual uint32_t GetDefaultModeFctBlockBits() = 0;
    // The record of the first mode whose active bits, masked by its filter, equal the bits masked by it; or null.
    virtual IHWInfo* FindModeRecord(uint32_t Bits) = 0;
    // The constant of the upper-cased name in the first function block the bits select that defines it.
    virtual TKindedValue GetFctBlockConst(uint32_t FctBlockBits, const UnicodeString& Name) = 0;
    // GetDefaultModeFctBlockBits with the item status of those blocks. A record may keep the answer until the hardware
    // definitions change.
    virtual THWPartDefaultMode GetDefaultModeStatus() {
        const uint32_t Bits = GetDefaultModeFctBlockBits();
        return {Bits, GetFctBlockConst(Bits, u"RESOURCE.ITEMSTATUS")};
    }
    // The elements of a type (a function block's container id) in the selected function blocks, one per element id;
    // Out's entries are replaced by them (each entry's object is the element's record). Answers the count.
    virtual int32_t GetUniqueElems(int32_t Type, uint32_t FctBlockBits, TObjectsList* Out) = 0;

protected:
    ~IHWPartInfo() = default;
};

// What the model reads of one mode of a part: the function blocks it makes active and the filter its bits are
// compared through.
class IHWPartMode {
public:
    virtual uint32_t GetActiveFctBlockBits() = 0;
    virtual uint32_t GetBitFilter() = 0;

protected:
    ~IHWPartMode() = default;
};

// The part of a record: null for no record and for a record that is no part.
inline IHWPartInfo* AsPartInfo(IHWInfo* Record) {
    return Bo_ns::MemoCast<IHWPartInfo>(Record);
}

// The mode of a record: null for no record and for a record that is no part mode.
inline IHWPartMode* AsPartMode(IHWInfo* Record) {
    return Bo_ns::MemoCast<IHWPartMode>(Record);
}

} // namespace Hwinfo_ns
