// TVirtualMixerVirtualChild: the mix-in of objects that belong to one virtual mixer, and FindVirtualMixer, the search
// for an object's virtual mixer; shared by keys, TFT and the mixer.
#pragma once

#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

// The number of the virtual mixer the object belongs to while it lives in a device-wide list; 255
// means none. The classes that keep the number set it their own way.
class TVirtualMixerVirtualChild : public IVirtualMixerVirtualChild {
public:
    static constexpr uint8_t NoMixer = 255;

    TVirtualMixerVirtualChild() = default;
    virtual ~TVirtualMixerVirtualChild() = default;

    uint8_t GetMixerID() override { return FMixerNumber; }
    // The mixer the number names on the object's device: null for 255, for an object that is no
    // project object, or outside a device.
    IVirtualMixer* GetVirtualMixer() override;

protected:
    uint8_t FMixerNumber = NoMixer;
};

// Walks from the object up through its parents: a virtual mixer is the answer; a virtual-mixer
// child answers with its mixer; else the walk goes on. True when a mixer was found (Mixer holds it);
// Mixer is null otherwise.
bool FindVirtualMixer(Bo_ns::IBlockObject* Object, IVirtualMixer*& Mixer);

} // namespace Pxd_ns
