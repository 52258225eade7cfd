// TThirdPartyDevice: a device of another maker, whose units only name and offer their inputs and outputs.
#pragma once

#include "VAQPXData/Devices/CloneDevice.h"

namespace Pxd_ns {

// Built like the placeholder of an unsupported device: the device fields only, streamed short
// ("Values" with the base values and "ForceLoadCounter"), named "Dummy_<n>" when new, no tree
// children; element name "ThirdPartyDev".
class TThirdPartyDevice : public TUnsupportedDevice {
public:
    static constexpr const char* ClassName = "Pxd_ns::TThirdPartyDevice";

    explicit TThirdPartyDevice(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
};

} // namespace Pxd_ns
