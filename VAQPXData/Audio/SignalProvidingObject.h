// TSignalProvidingObject and TVirtualMixerVirtualChild: the mix-ins of objects that offer audio signals and of objects
// that belong to one virtual mixer, and FindVirtualMixer.
#pragma once

#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

class TAudioIDCreationInfo;

// Owns the object's audio-id providers: a list under the owner's block object with block id 128
// and element name "AudioProviderID", which the owner streams as "&APIDs". Given creation infos,
// the providers are made at once, on the device given (the owner's, which the owner looks up: the
// mix-in is built before the owner is whole); other owners make theirs later.
class TSignalProvidingObject : public ISignalProvidingObject {
public:
    static constexpr uint32_t ProvidersID = 128;

    TSignalProvidingObject(Bo_ns::IBlockObject* Owner, TAudioIDCreationInfo* Infos, uint32_t Count,
                           IBaseDevice* Device = nullptr);
    virtual ~TSignalProvidingObject();
    TSignalProvidingObject(const TSignalProvidingObject&) = delete;
    TSignalProvidingObject& operator=(const TSignalProvidingObject&) = delete;

    // ---- ISignalProvidingObject
    uint32_t GetAudioIDProviderCount() override;
    // Null past the end (the list logs the index as out of range).
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override;
    // Null for a provider index at or past the count; a channel past the provider's channels gets
    // what the provider answers for it.
    IAudioID* GetAudioID(uint32_t Provider, uint32_t Channel) override;
    IAudioIDProviders* GetAudioIDProviders() override;
    IAudioIDProvider* FindAudioIDProvider(IAudioAddr& Addr) override;
    void UpdateAudioIDProviders() override {}

    // The list itself, to stream it as a named child.
    TAudioIDProviders* GetProviderList() noexcept { return FProviders; }

private:
    TAudioIDProviders* FProviders; // owned
};

// The number of the virtual mixer the object belongs to while it lives in a device-wide list; 255
// means none. The classes that keep the number set it their own way.
class TVirtualMixerVirtualChild : public IVirtualMixerVirtualChild {
public:
    static constexpr uint8_t NoMixer = 255;

    TVirtualMixerVirtualChild() = default;
    virtual ~TVirtualMixerVirtualChild() = default;

    uint8_t GetVirtualMixerNumber() override { return FMixerNumber; }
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
