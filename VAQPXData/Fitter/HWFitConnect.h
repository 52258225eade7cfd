// THWFitConnect: one port connection between two fit parts during a fit, as far as the fitter's rounds and queries ask
// it.
#pragma once

#include "VAQPXData/Fitter/HWFitPart.h"

#include <array>

namespace Hwinfo_ns {

using Pxd_ns::IHWFitPart;
using Pxd_ns::THWConfigConnect;

// The connection's id is its number among the fitter's connections.
class THWFitConnect : public THWInfo, public THWInfoFitObj, public Pxd_ns::IHWFitConnect {
public:
    static constexpr TVAQClassID ClassID{0xF23D0B62, 0x3F6B, 0x44B8, {0x8F, 0xDD, 0xFC, 0x36, 0xAE, 0x3E, 0xE1, 0x1A}};

    explicit THWFitConnect(IBlockObject* Parent);

    // IHWFitConnect and IHWInfoFitObj
    IHWInfo* GetHWInfo() override { return this; }
    bool IsStandby() override { return FStandby; }
    bool IsEndpoint(IHWFitPart* Part, uint32_t Port) override;
    bool IsSameConfigConnect(const THWConfigConnect& Connect) override;
    bool IsSameConnection(IHWFitConnect* Other) override;
    IHWFitPart* GetCoreSide() override;

    // Takes over the configured connection: finds the fit parts at both ends and joins them; false
    // when an end has no fit part.
    bool AssignConfigConnect(const THWConfigConnect& Connect);
    void Reset() {}
    THWFitPart* GetEnd(uint32_t End) const noexcept { return End < 2 ? FEnds[End] : nullptr; }
    uint32_t GetPort(uint32_t End) const noexcept { return End < 2 ? FPorts[End] : 0; }
    void SetRedundancyGroup(uint32_t Key) noexcept { FGroup = Key; }
    uint32_t GetRedundancyGroup() const noexcept { return FGroup; }
    // Applies only to a connection with a redundancy group.
    void SetStandby(bool Standby) noexcept {
        if (FGroup != 0)
            FStandby = Standby;
    }
    // Newly evaluated interface resources.
    int32_t Evaluate(THWFitPart*) { return 0; }
    TResourceValue GetCapacity(uint32_t) { return {}; }
    TResourceValue GetDeliveredValue(uint32_t, IHWInfo*) { return {}; }
    // True when the delivery is new.
    bool Deliver(uint32_t, const TResourceValue&, IHWInfo*) { return false; }
    void ListDeliveredIds(THWValueMap&) {}
    bool IsDeliveredBy(uint32_t, IHWInfo*) { return false; }
    bool IsDeliveredByOther(uint32_t, IHWInfo*) { return false; }
    // The smaller distance from the core of its two ends.
    uint32_t GetCoreDistance();
    int32_t CollectFitResults(THWFitResults&) { return 0; }

private:
    std::array<THWFitPart*, 2> FEnds{};
    std::array<IHWConfigPart*, 2> FConfigParts{};
    std::array<uint32_t, 2> FPorts{};
    uint32_t FGroup = 0;
    bool FStandby = false;
};

} // namespace Hwinfo_ns
