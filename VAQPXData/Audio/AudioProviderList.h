// TAudioProviderList: the audio-id providers an object of the audio part owns (child id 128, "AudioProviderID").
#pragma once

#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Pxd_ns {

// The owner's providers, made by the class factory under the class id of the audio-id providers.
// Provider n (from 1) takes the owner's creation record n and the block id n. Where the factory
// knows no provider class, nothing is made and that is logged once per process.
class TAudioProviderList : public TPXObjectVec {
public:
    static constexpr uint32_t ChildID = 128;

    explicit TAudioProviderList(Bo_ns::IBlockObject* Parent);
    ~TAudioProviderList() override;

    uint32_t GetProviderCount() { return Size(); }
    // The provider at the index as an audio-id provider; null past the end.
    IAudioIDProvider* GetProviderAt(uint32_t Index);
    // Creates the missing providers up to Count and gives each its record; false when the factory
    // makes none.
    bool SetProviders(const TAudioIDOwnerRecord* Records, uint32_t Count);
    // Every provider gives back its ids, then all providers are deleted.
    void ReleaseAll();
};

} // namespace Pxd_ns
