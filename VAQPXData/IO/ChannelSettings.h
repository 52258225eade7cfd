// TChannelSettings: the settings of one audio channel held for a short while (label, packed source, Data, Data2 and
// mute-logic mask), filled from a channel and applied to a channel again; never part of the tree, never streamed.
#pragma once

#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObject.h"

#include <cstdint>

namespace Pxd_ns {

class TChannelSettings : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TChannelSettings";
    static constexpr uint16_t LabelLimit = 127;

    TChannelSettings();
    TChannelSettings(const TChannelSettings& Other);
    TChannelSettings& operator=(const TChannelSettings&) = delete;
    ~TChannelSettings() override;

    // A new record equal to this one, owned by the caller.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }
    // Takes label and values from another record and answers 1; any other object: nothing, answer 0.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    UnicodeString GetSettingsLabel() { return FSettingsLabel.GetText(); }
    void SetSettingsLabel(const UnicodeString& Text) { FSettingsLabel.SetText(Text); }

    uint32_t Source = 0;
    uint16_t Data = 0;
    uint16_t Data2 = 0;
    uint8_t MuteMask = 0;

private:
    Bo_ns::TBVarString2 FSettingsLabel;
};

} // namespace Pxd_ns
