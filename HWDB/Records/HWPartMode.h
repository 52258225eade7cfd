// THWPartMode: one operating mode of a part, selecting the function blocks that are active in it.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWPartInfoIntf.h"

namespace Hwinfo_ns {

// Values, in stream order: "Name", "Description", "ActiveFctBlockBits" (default 1, block 0),
// "Condition" and "BitFilter" (default 0xFFFFFFFF).
class THWPartMode : public THWInfo, public IHWPartMode {
public:
    static constexpr TVAQClassID ClassID{0xEC424E44, 0x1800, 0x4C54, {0x9D, 0x52, 0x56, 0xB9, 0xB9, 0x35, 0x2E, 0x03}};

    explicit THWPartMode(IBlockObject* Parent);

    // The "Name" text.
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
    uint32_t GetActiveFctBlockBits() override { return GetPropValue<uint32_t>(u"ActiveFctBlockBits"); }
    uint32_t GetBitFilter() override { return GetPropValue<uint32_t>(u"BitFilter"); }
    // The first non-empty "altname" / "altdescription" of the active function blocks of the part
    // that holds the mode, blocks 0 to 31 in order. False when none has one: the text then holds
    // the last block's empty text, or is unchanged when no active block exists.
    bool GetAltName(UnicodeString& Text) { return GetAltText(u"altname", Text); }
    bool GetAltDescription(UnicodeString& Text) { return GetAltText(u"altdescription", Text); }

private:
    bool GetAltText(const char16_t* Property, UnicodeString& Text);
};

} // namespace Hwinfo_ns
