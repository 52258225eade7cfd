// The small element records of a function block: keys (THWKeyInfo), logic signals (THWLogic) and sub-parts, components
// and related parts (THWPartCombi).
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Records/HWFctBlock.h"

namespace Hwinfo_ns {

// Values, in stream order: "Type", "X", "Y", "DefaultText", "KeyFctListLink", "Name",
// "StripMapID", "Flags" (bit 0: the key has a strip map), "DefaultFct", "ConfigLocked",
// "ConfigStr" (up to 4096 characters).
class THWKeyInfo : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWKeyInfoClassID;

    explicit THWKeyInfo(IBlockObject* Parent);
    // "Key <id> Type=<Type>, Text=<DefaultText>".
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
};

// "Label", then "Assoc" (bits 0-15), "FixedLabel" (bit 22), "Direction" (bit 23) and "Type"
// (bits 24-31) of the logic word. Setting "Type" sets "Direction" (1 for types 0 and 128) and
// "FixedLabel" (1 for type 29).
class THWLogic : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWLogicClassID;

    explicit THWLogic(IBlockObject* Parent);
    // The "Label" text.
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
    uint32_t GetLogicWord() const noexcept { return FWord; }

private:
    bool OnTypeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                      const Bo_ns::TVAQPropertyData& New, int32_t Event);

    uint32_t FWord = 0;
};

// Values, in stream order: "TypeID", "PortID", "Unit2ID", "Port2ID", "KeyOffset",
// "EncoderOffset", "DisplayOffset", "ModeID", "PortIDB", "Unit2IDB", "Port2IDB", "Label", "Options".
class THWPartCombi : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWPartCombiClassID;

    explicit THWPartCombi(IBlockObject* Parent);
    // "SubPart <TypeID> (ID=<id>)".
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() { return this; }
};

} // namespace Hwinfo_ns
