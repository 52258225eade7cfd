// The project root's pot-provider list: the providers of a device and of the global data picked by kind, ordered by
// the rank of their kind and then by pot address, answered under one lock per call so that two callers never read
// each other's list.
#include "VAQPXData/Project/PXProject.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Listings group providers by the rank of their kind, then by pot address.
bool ListedBefore(IPotProviderID* A, IPotProviderID* B) {
    int32_t KindA = -1;
    int32_t KindB = -1;
    A->GetPotKind(KindA);
    B->GetPotKind(KindB);
    const int32_t RankA = GetKindRank(KindA);
    const int32_t RankB = GetKindRank(KindB);
    if (RankA != RankB)
        return RankA < RankB;
    return A->GetPotAddr() < B->GetPotAddr();
}

} // namespace

size_t TPXProject::FillPotProviders(uint8_t DeviceID, TPotKindSet Kinds) {
    FPotProviders.clear();
    const TFilterPotproviderIDs Filter(FPotProviders, Kinds);
    if (IBaseDevice* Device = GetDeviceByID(DeviceID))
        if (auto* Registry = dynamic_cast<IPotProviderRegistry*>(Device))
            Registry->WalkPotProviders(Filter);
    if (auto* Registry = dynamic_cast<IPotProviderRegistry*>(FGlobalData))
        Registry->WalkPotProviders(Filter);
    std::stable_sort(FPotProviders.begin(), FPotProviders.end(), &ListedBefore);
    return FPotProviders.size();
}

size_t TPXProject::ListPotProviders(uint8_t DeviceID, TPotKindSet Kinds) {
    std::lock_guard Lock(FPotLock);
    return FillPotProviders(DeviceID, Kinds);
}

IPotProviderID* TPXProject::GetPotProvider(uint8_t DeviceID, TPotKindSet Kinds, size_t Index) {
    std::lock_guard Lock(FPotLock);
    return Index < FillPotProviders(DeviceID, Kinds) ? FPotProviders[Index] : nullptr;
}

uint32_t TPXProject::GetPotProviderNumber(uint8_t DeviceID, TPotKindSet Kinds, size_t Index) {
    std::lock_guard Lock(FPotLock);
    return Index < FillPotProviders(DeviceID, Kinds) ? FPotProviders[Index]->GetPotID() : 0;
}

size_t TPXProject::ListPotProviderObjects(uint8_t DeviceID, TPotKindSet Kinds, TObjectsList& List) {
    std::lock_guard Lock(FPotLock);
    const size_t Count = FillPotProviders(DeviceID, Kinds);
    for (size_t Index = 0; Index < Count; ++Index) {
        IPotProviderID* Provider = FPotProviders[Index];
        if (Provider == nullptr) {
            List.push_back(TListObject(u"(unknown)"));
            continue;
        }
        UnicodeString Text = Provider->GetText(false, false);
        if (IPXObject* Owner = Provider->GetPotOwner())
            Text += u" (" + Owner->GetName() + u")";
        List.push_back(TListObject(Provider, 0, Text, Provider->GetPotID()));
    }
    return List.size();
}

} // namespace Pxd_ns
