// THWProperty: one configurable property of a hardware part and where its value sits in the configuration words.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Records/HWPartInfo.h"
#include "Platform/XmlDocument.h"

namespace Hwinfo_ns {

// "DWIndex" (bits 0-4), "BitOfs" (10-14), "BitSize" (15-19), "Type" (21-25) and "DWCount"
// (27-31) of the property word, then "PropDefault", "DataSource", "PropText", "GroupName",
// "GroupText", "FctBits" and "LinkCaName".
class THWProperty : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWPropertyClassID;

    explicit THWProperty(IBlockObject* Parent);
    // The "PropText" text.
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
    // The width of the value, 1 to 32: a "BitSize" of 0 stands for 32.
    int32_t GetBitSize();
    uint32_t GetPropertyWord() const noexcept { return FWord; }
    // Stores the low five bits of the width (32 becomes 0, read back as 32). Answers 0, or -2 when
    // the width did not fit the field, as a refused property write answers; the bits are stored
    // all the same. A write of "BitSize" through the property manager takes the same rule.
    int32_t SetBitSize(uint32_t Size) noexcept;
    // The value in the configuration words (Count of them); 0 when "DWIndex" lies outside.
    uint32_t GetConfigValue(const uint32_t* Words, size_t Count);
    // Replaces the value's bits in the configuration words; false when "DWIndex" lies outside.
    bool SetConfigValue(uint32_t* Words, size_t Count, uint32_t Value);
    // "FctBits" from the element's "Blocks" list (bit n mod 32 for each number n; none: block 0).
    void ReadBlocks(const Platform::TXmlNode& Node);

private:
    uint32_t FWord = 0;
};

} // namespace Hwinfo_ns
