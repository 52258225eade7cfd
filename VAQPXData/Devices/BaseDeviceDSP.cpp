// The device's answers to its DSP fitting: the fitting processor, the logic section and the mixers by list index.
#include "VAQPXData/Devices/BaseDevice.h"

#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

namespace Pxd_ns {

IFittingProcessor* TBaseDevice::GetDSPFitter() {
    return FFittingProcessor != nullptr ? dynamic_cast<IFittingProcessor*>(FFittingProcessor) : nullptr;
}

ILogic* TBaseDevice::GetDeviceLogic() {
    return FLogic != nullptr ? dynamic_cast<ILogic*>(FLogic) : nullptr;
}

IVirtualMixer* TBaseDevice::GetVirtualMixerAt(uint32_t Index) {
    if (Index >= FVirtualMixers.Size())
        return nullptr;
    Bo_ns::IBlockObject* Mixer = FVirtualMixers.GetByIndex(Index);
    return Mixer != nullptr ? dynamic_cast<IVirtualMixer*>(Mixer) : nullptr;
}

} // namespace Pxd_ns
