// The two list filters of a device's audio-id register: TAddrFindInRange and TListPhysOutputs.
#pragma once

#include "VAQPXData/Ids/PXProviderIDs.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

// Passes the providers whose range [base, base + size) holds the address.
class TAddrFindInRange : public TPXProviderIDs<IAudioIDProvider*>::IListFilter {
public:
    explicit TAddrFindInRange(uint32_t Address) noexcept : FAddress(Address) {}
    bool Test(IAudioIDProvider* Provider) override;

private:
    uint32_t FAddress;
};

// Collects the physical outputs: output ranges without children of the unit-I/O type. It never
// stops the walk.
class TListPhysOutputs : public TPXProviderIDs<IAudioIDProvider*>::IListFilter {
public:
    bool Test(IAudioIDProvider* Provider) override;
    const std::vector<IAudioIDProvider*>& GetList() const noexcept { return FList; }

private:
    std::vector<IAudioIDProvider*> FList;
};

} // namespace Pxd_ns
