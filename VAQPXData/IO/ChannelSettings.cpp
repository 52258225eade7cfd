// The settings record of one audio channel.
#include "VAQPXData/IO/ChannelSettings.h"

namespace Pxd_ns {

using namespace Bo_ns;

TChannelSettings::TChannelSettings()
    : TPXObject(nullptr, 0, false, 0), FSettingsLabel(this, LabelLimit, UnicodeString(), 0, nullptr) {}

TChannelSettings::TChannelSettings(const TChannelSettings& Other)
    : TPXObject(nullptr, 0, false, 0),
      Source(Other.Source),
      Data(Other.Data),
      Data2(Other.Data2),
      MuteMask(Other.MuteMask),
      FSettingsLabel(this, LabelLimit, UnicodeString(), 0, nullptr) {
    FSettingsLabel.SetText(const_cast<TChannelSettings&>(Other).FSettingsLabel.GetText());
}

TChannelSettings::~TChannelSettings() = default;

IVAQClass* TChannelSettings::Clone(uint8_t) {
    return static_cast<TPXObject*>(new TChannelSettings(*this));
}

int32_t TChannelSettings::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TChannelSettings*>(Source);
    if (Other == nullptr)
        return 0;
    if (Other != this) {
        FSettingsLabel.SetText(Other->FSettingsLabel.GetText());
        this->Source = Other->Source;
        Data = Other->Data;
        Data2 = Other->Data2;
        MuteMask = Other->MuteMask;
    }
    return 1;
}

} // namespace Pxd_ns
