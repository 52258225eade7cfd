// Pot-provider lists of the project: the set of provider kinds and the filter that picks a registry's providers by
// kind.
#pragma once

#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace Pxd_ns {

// A set of pot-provider kinds 0 to 25; a kind outside that range is never in it.
class TPotKindSet {
public:
    static constexpr int32_t MaxKind = 25;

    constexpr TPotKindSet() noexcept = default;
    constexpr TPotKindSet(std::initializer_list<int32_t> Kinds) noexcept {
        for (int32_t Kind : Kinds)
            Include(Kind);
    }
    static constexpr bool InRange(int32_t Kind) noexcept { return Kind >= 0 && Kind <= MaxKind; }
    constexpr TPotKindSet& Include(int32_t Kind) noexcept {
        if (InRange(Kind))
            FBits |= uint32_t{1} << Kind;
        return *this;
    }
    constexpr bool Contains(int32_t Kind) const noexcept { return InRange(Kind) && ((FBits >> Kind) & 1u) != 0; }
    constexpr uint32_t Bits() const noexcept { return FBits; }

private:
    uint32_t FBits = 0;
};

// Appends each provider of a registry whose kind is in the set; one without a kind value is passed over.
class TFilterPotproviderIDs {
public:
    TFilterPotproviderIDs(std::deque<IPotProviderID*>& List, TPotKindSet Kinds) noexcept : FList(List), FKinds(Kinds) {}
    void operator()(IPotProviderID* Provider) const {
        int32_t Kind = -1;
        if (Provider != nullptr && Provider->GetPotKind(Kind) && FKinds.Contains(Kind))
            FList.push_back(Provider);
    }

private:
    std::deque<IPotProviderID*>& FList;
    TPotKindSet FKinds;
};

} // namespace Pxd_ns
