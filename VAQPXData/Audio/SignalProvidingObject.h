// TSignalProvidingObject: the mix-in of objects that offer audio signals (with the virtual-mixer child of Base, which
// the objects that offer signals often are too).
#pragma once

#include "VAQPXData/Base/VirtualMixerChild.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/AudioIntf.h"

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

} // namespace Pxd_ns
