// The project root's pot-provider list: the providers of a device and of the global data picked by kind, answered
// under one lock per call so that two callers never read each other's list.
#include "VAQPXData/Project/PXProject.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The kind of the global data's pot providers.
constexpr int32_t GlobalPotKind = 5;

} // namespace

size_t TPXProject::FillPotProviders(uint8_t DeviceID, TPotKindSet Kinds) {
    FPotProviders.clear();
    const TFilterPotproviderIDs Filter(FPotProviders, Kinds);
    if (IBaseDevice* Device = GetDeviceByID(DeviceID))
        if (auto* Registry = dynamic_cast<IPotProviderRegistry*>(Device))
            Registry->SortAndWalkPotProviders(Filter);
    if (Kinds.Contains(GlobalPotKind))
        if (auto* Registry = dynamic_cast<IPotProviderRegistry*>(FGlobalData))
            Registry->SortAndWalkPotProviders([this](IPotProviderID* Provider) {
                if (Provider != nullptr)
                    FPotProviders.push_back(Provider);
            });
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
    return Index < FillPotProviders(DeviceID, Kinds) ? FPotProviders[Index]->GetPotNumber() : 0;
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
        UnicodeString Text = Provider->GetPotName();
        if (IPXObject* Owner = Provider->GetPotOwner())
            Text += u" (" + Owner->GetName() + u")";
        List.push_back(TListObject(Provider, 0, Text, Provider->GetPotNumber()));
    }
    return List.size();
}

} // namespace Pxd_ns
