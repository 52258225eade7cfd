// TOverrideValue: a device's replacement of one named constant (a hardware or project limit).
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Pxd_ns {

// Lives in a device's list "OverrideValue" (block id 33); its further properties come from the XML
// class "TOverrideValue". "Label" (up to 127 characters) names the constant in any case, "Value" is
// what the device's objects get for it instead, "BaseValue" (computed on every read) what they would
// get without the device's overrides (0x7FFFFFFA when no source knows the name). The block id is the
// key the device finds the override by: the CRC-32 of the upper-cased label's UTF-16LE text; it
// follows every change of the label. Overrides whose labels differ only in case share one key; both
// are marked, so that the device takes the first of them in its list.
class TOverrideValue : public TPXXMLObject, public IOverrideValue {
public:
    static constexpr const char* ClassName = "Pxd_ns::TOverrideValue";
    static constexpr uint16_t LabelMaxLength = 127;
    // "BaseValue" of a name no source knows.
    static constexpr int32_t UnknownBaseValue = 0x7FFFFFFA;

    explicit TOverrideValue(Bo_ns::IBlockObject* Parent);
    ~TOverrideValue() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "Label" and "Value" and nothing else.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"OV"; }

    UnicodeString GetLabelText() override;
    int32_t GetValue();
    int32_t GetBaseValue();
    // Whether another override of the list had the same key when this one took it (or it this one's).
    bool SharesKey() const noexcept { return FSharesKey; }
    // The key of a constant's name: the CRC-32 of its upper-cased UTF-16LE text.
    static uint32_t KeyOf(std::u16string_view Name);

    // ---- IOverrideValue
    IPXObject* AsPXObject() override { return this; }

private:
    void OnLabelChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                        int32_t Event);
    bool ReadBaseValue(Bo_ns::TVAQPropertyData& Value);
    // Takes the key of the current label as block id and marks the overrides that share it.
    void TakeKey();

    int32_t FValue = 0;
    bool FSharesKey = false;
};

} // namespace Pxd_ns
