// TFaderEncoder: a rotary encoder of a panel that works on a fader, in a unit's or a device's encoder list.
#pragma once

#include "VAQData/Core/VAQClassID.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <cstdint>

namespace Pxd_ns {

// {F8F7D26C-27CF-47FD-8CCC-58AE0F702DA4}
inline constexpr Bo_ns::TVAQClassID ClassID_TFaderEncoder{
    0xF8F7D26C, 0x27CF, 0x47FD, {0x8C, 0xCC, 0x58, 0xAE, 0x0F, 0x70, 0x2D, 0xA4}};

// Element "ENCODER"; its settings are the properties of the XML class "ENCODERTYPE.ETFADERENCODER" ("Function",
// "Number", "HiddenLayer" among them), the only data it stores. "IsIndep" (read-only) is true in a unit's list.
class TFaderEncoder : public TPXXMLObject, public IFaderEncoder {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFaderEncoder";
    static constexpr const char16_t* EncoderClassKey = u"ENCODERTYPE.ETFADERENCODER";

    explicit TFaderEncoder(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    UnicodeString GetTypeTag() override { return u"FaderEncoder"; }
    // "FaderEncoder%d" with the ID, whatever the properties say.
    UnicodeString GetLabel() override;
    // From another fader encoder only: the values of the encoder's own properties.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // ---- IFaderEncoder
    IPXObject* AsPXObject() override { return this; }
    // The item id "Function" refers to (0 for none).
    uint32_t GetFunction() override;
    uint16_t GetHiddenLayer() override;
    uint16_t GetNumber() override;

private:
    bool GetIsIndep(Bo_ns::TVAQPropertyData& Value);
    uint16_t NumberOf(std::u16string_view Name);
};

} // namespace Pxd_ns
