// TAudioProviderList: creation of the providers from their records and their release.
#include "VAQPXData/Audio/AudioProviderList.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

const TVAQClassID* ProviderClassID() noexcept {
    static const TVAQClassID* ID = FindPXClassID("TAudioIDProvider");
    return ID;
}

std::atomic<bool> NoProviderClassLogged{false};

} // namespace

TAudioProviderList::TAudioProviderList(IBlockObject* Parent)
    : TPXObjectVec(ProviderClassID(), Parent, ChildID, u"AudioProviderID", 0) {}

TAudioProviderList::~TAudioProviderList() = default;

IAudioIDProvider* TAudioProviderList::GetProviderAt(uint32_t Index) {
    if (Index >= Size())
        return nullptr;
    IBlockObject* Element = GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<IAudioIDProvider*>(Element) : nullptr;
}

bool TAudioProviderList::SetProviders(const TAudioIDOwnerRecord* Records, uint32_t Count) {
    const TVAQClassID* ID = ProviderClassID();
    if (ID == nullptr || !GetClassBroker()->IsRegistered(ID)) {
        if (!NoProviderClassLogged.exchange(true))
            ::VAQLog(0x2003, u"TAudioProviderList: no class makes audio-id providers");
        return false;
    }
    while (Size() < Count)
        if (Add(InvalidIndex) == nullptr)
            return false;
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IBlockObject* Element = GetByIndex(Index);
        if (Element == nullptr)
            continue;
        Element->SetID(Index + 1, 0);
        if (auto* Setup = dynamic_cast<IAudioIDProviderSetup*>(Element))
            Setup->SetupFromRecord(Records[Index], Index + 1);
    }
    return true;
}

void TAudioProviderList::ReleaseAll() {
    for (uint32_t Index = 0; Index < Size(); ++Index)
        if (auto* Setup = dynamic_cast<IAudioIDProviderSetup*>(GetByIndex(Index)))
            Setup->ReleaseProvidedIDs();
    DeleteAll();
}

} // namespace Pxd_ns
