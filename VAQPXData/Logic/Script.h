// TScript: a script body of a console's logic with its source, its label, the label form for the device firmware and
// the outcome of its last check.
#pragma once

#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

class TLogicID;

// "Script" holds at most 4,096 characters; every write to it clears "Tested" (bit 0 of the flag byte),
// whether the text changed or not. "FWLabel" is the block ID followed by the label, each character
// outside digits, ASCII letters and "_" replaced by "_", and cut to 16 characters.
class TScript : public TPXObject, public IScript {
public:
    static constexpr const char* ClassName = "Pxd_ns::TScript";
    static constexpr uint16_t ScriptLength = 4096;

    explicit TScript(Bo_ns::IBlockObject* Parent);
    ~TScript() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the six properties, no child.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"SC"; }
    uint32_t GetEditFlags() override { return 1; }
    // Sets the label and rewrites "FWLabel" from it; true when the label changed, a character was
    // replaced or "FWLabel" was stored.
    bool SetLabel(const UnicodeString& Text) override;
    // From another script only: "Source", label, "Script", "FWLabel" and the flag byte; not "Status".
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // The label of at most 16 characters.
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override { return &FLabel; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &FLabel; }

    // ---- IScript
    IPXObject* AsPXObject() override { return this; }

    // The property's logic id, or null.
    TLogicID* GetSource();
    uint8_t GetFlagByte() const noexcept { return FFlags; }
    // The firmware form of a label for the block ID (before the cut to 16 characters); Replaced tells
    // whether a character was replaced.
    static UnicodeString MakeFirmwareLabel(uint32_t ID, const UnicodeString& Label, bool& Replaced);

private:
    void ScriptChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                       const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

    Bo_ns::TBVarString2 FLabel;
    uint8_t FFlags = 0;
};

} // namespace Pxd_ns
