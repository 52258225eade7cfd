// TAudioIDProviders: making, recreating, shrinking and searching the providers of one object.
#include "VAQPXData/Ids/AudioIDProviders.h"

#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/AudioIDProvider.h"

namespace Pxd_ns {

TAudioIDProviders::TAudioIDProviders(Bo_ns::IBlockObject* Parent, uint32_t ID, TAudioIDCreationInfo* Infos,
                                     uint32_t Count)
    : TBaseObjectVector<Bo_ns::IBlockObject>(&ClassID_TAudioIDProvider, Parent, ID) {
    SetElemName(u"AudioProviderID");
    if (Infos != nullptr)
        CreateProviders(Infos, Count, nullptr);
}

TAudioIDProvider* TAudioIDProviders::GetProviderAt(uint32_t Index) {
    if (Index >= Size())
        return nullptr;
    return dynamic_cast<TAudioIDProvider*>(GetByIndex(Index));
}

IAudioIDProvider* TAudioIDProviders::GetProvider(uint32_t Index) {
    return GetProviderAt(Index);
}

TAudioIDProvider* TAudioIDProviders::FindProvider(IAudioAddr& Addr) {
    const uint64_t Begin = Addr.GetAddr();
    const uint64_t End = Begin + GetAudioFormatChannels(Addr.GetFormat(), Addr.GetSize());
    for (uint32_t Index = 0, Count = Size(); Index < Count; ++Index) {
        TAudioIDProvider* Provider = GetProviderAt(Index);
        if (Provider == nullptr || Provider->IsOutput() != Addr.IsOutput())
            continue;
        if (Provider->GetAddr() <= Begin && End <= static_cast<uint64_t>(Provider->GetAddr()) + Provider->GetSize())
            return Provider;
    }
    return nullptr;
}

void TAudioIDProviders::MakeProvider(uint32_t Index, TAudioIDCreationInfo& Info, IBaseDevice* Device, int32_t Mode) {
    TAudioIDProvider* Provider = GetProviderAt(Index);
    if (Provider == nullptr) {
        Provider = new TAudioIDProvider(this, nullptr, 0);
        InsertElem(Bo_ns::InvalidIndex, Provider, false);
    }
    Provider->BeginUpdate(Mode);
    Provider->Init(Info, Index + 1);
    if (Device != nullptr)
        Provider->SetOwnerDevice(Device, true);
    Provider->EndUpdate();
}

void TAudioIDProviders::CreateProviders(TAudioIDCreationInfo* Infos, uint32_t Count, IBaseDevice* Device) {
    for (uint32_t Index = 0; Index < Count; ++Index)
        MakeProvider(Index, Infos[Index], Device, 1);
}

void TAudioIDProviders::RecreateProviders(TAudioIDCreationInfo* Infos, uint32_t Count, IBaseDevice* Device) {
    for (uint32_t Index = 0; Index < Count; ++Index)
        MakeProvider(Index, Infos[Index], Device, 3);
}

void TAudioIDProviders::SetCount(TAudioIDCreationInfo* Infos, uint32_t Count, IBaseDevice* Device) {
    const uint32_t Current = Size();
    for (uint32_t Index = Count; Index < Current; ++Index)
        if (TAudioIDProvider* Provider = GetProviderAt(Index)) {
            Provider->RemoveReferences();
            Provider->Clear();
        }
    for (uint32_t Index = Current; Index < Count; ++Index)
        MakeProvider(Index, Infos[Index], Device, 1);
}

void TAudioIDProviders::ClearAll() {
    for (uint32_t Index = 0, Count = Size(); Index < Count; ++Index)
        if (TAudioIDProvider* Provider = GetProviderAt(Index)) {
            Provider->RemoveReferences();
            Provider->Clear();
        }
    DeleteAll();
}

} // namespace Pxd_ns
