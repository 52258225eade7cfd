// The virtual-mixer-child mix-in and the search for an object's virtual mixer.
#include "VAQPXData/Base/VirtualMixerChild.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"

namespace Pxd_ns {

IVirtualMixer* TVirtualMixerVirtualChild::GetVirtualMixer() {
    auto* Object = dynamic_cast<IPXObject*>(this);
    if (Object == nullptr || FMixerNumber == NoMixer)
        return nullptr;
    IBaseDevice* Device = Object->GetDevice();
    return Device != nullptr ? Device->GetVirtualMixer(FMixerNumber) : nullptr;
}

bool FindVirtualMixer(Bo_ns::IBlockObject* Object, IVirtualMixer*& Mixer) {
    Mixer = nullptr;
    for (Bo_ns::IBlockObject* Step = Object; Step != nullptr; Step = Step->GetParent()) {
        if (auto* Found = dynamic_cast<IVirtualMixer*>(Step)) {
            Mixer = Found;
            return true;
        }
        if (auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Step)) {
            Mixer = Child->GetVirtualMixer();
            if (Mixer != nullptr)
                return true;
        }
    }
    return false;
}

} // namespace Pxd_ns
