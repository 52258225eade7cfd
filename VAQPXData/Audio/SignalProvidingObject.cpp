// The signal-providing mix-in.
#include "VAQPXData/Audio/SignalProvidingObject.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"

namespace Pxd_ns {

TSignalProvidingObject::TSignalProvidingObject(Bo_ns::IBlockObject* Owner, TAudioIDCreationInfo* Infos, uint32_t Count,
                                               IBaseDevice* Device)
    : FProviders(new TAudioIDProviders(Owner, ProvidersID, nullptr, 0)) {
    if (Infos != nullptr && Count > 0)
        FProviders->CreateProviders(Infos, Count, Device);
}

TSignalProvidingObject::~TSignalProvidingObject() {
    delete FProviders;
}

uint32_t TSignalProvidingObject::GetAudioIDProviderCount() {
    return FProviders->GetProviderCount();
}

IAudioIDProvider* TSignalProvidingObject::GetAudioIDProviderAt(uint32_t Index) {
    return FProviders->GetProvider(Index);
}

IAudioID* TSignalProvidingObject::GetAudioID(uint32_t Provider, uint32_t Channel) {
    TAudioIDProvider* Found = FProviders->GetProviderAt(Provider);
    return Found != nullptr ? Found->GetAudioIDAt(Channel) : nullptr;
}

IAudioIDProviders* TSignalProvidingObject::GetAudioIDProviders() {
    return FProviders;
}

IAudioIDProvider* TSignalProvidingObject::FindAudioIDProvider(IAudioAddr& Addr) {
    return FProviders->FindProvider(Addr);
}

} // namespace Pxd_ns
