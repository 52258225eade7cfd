// The signal-providing and virtual-mixer-child mix-ins and the search for an object's virtual mixer.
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
