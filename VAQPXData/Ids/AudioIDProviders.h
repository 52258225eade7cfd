// TAudioIDProviders: the owned, ordered list of an object's audio-id providers.
#pragma once

#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Pxd_ns {

class TAudioIDCreationInfo;
class TAudioIDProvider;

// Elements of class TAudioIDProvider named "AudioProviderID"; a provider made from the creation info
// at index i has the block id i + 1.
class TAudioIDProviders : public Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>, public IAudioIDProviders {
public:
    // With infos the providers are made at once (CreateProviders, renumbering suspended).
    TAudioIDProviders(Bo_ns::IBlockObject* Parent, uint32_t ID, TAudioIDCreationInfo* Infos, uint32_t Count);

    Bo_ns::IBOBaseVector* GetVector() { return this; }
    // The first provider that holds the address span of the description (its channel count, its
    // size for a base-address range) with its direction; null when none.
    TAudioIDProvider* FindProvider(IAudioAddr& Addr);
    // Provider i (appended when the list is shorter) takes infos[i] under BeginUpdate(1) and, with a
    // device, moves to it; providers from Count on stay as they are.
    void CreateProviders(TAudioIDCreationInfo* Infos, uint32_t Count, IBaseDevice* Device);
    // Shrinking removes the references to the tail and clears it (it stays listed); growing
    // appends providers made as in CreateProviders.
    void SetCount(TAudioIDCreationInfo* Infos, uint32_t Count, IBaseDevice* Device);
    // As CreateProviders, but under BeginUpdate(3): the references follow.
    void RecreateProviders(TAudioIDCreationInfo* Infos, uint32_t Count, IBaseDevice* Device);
    // Removes the references and clears every provider, then empties the list.
    void ClearAll();
    TAudioIDProvider* GetProviderAt(uint32_t Index);

    // ---- IAudioIDProviders
    uint32_t GetProviderCount() override { return Size(); }
    IAudioIDProvider* GetProvider(uint32_t Index) override;

private:
    void MakeProvider(uint32_t Index, TAudioIDCreationInfo& Info, IBaseDevice* Device, int32_t Mode);
};

} // namespace Pxd_ns
