// THWFitConnect: one port connection between two fit parts during a fit: the resources both ports share as
// capacities, the values the parts deliver onto it, its redundancy group and standby, and its shortages.
#pragma once

#include "VAQPXData/Fitter/HWFitPart.h"

#include <array>

namespace Hwinfo_ns {

class IHWInterface;
class IHWResource;
using Pxd_ns::IHWFitPart;
using Pxd_ns::THWConfigConnect;

// The connection's id is its number among the fitter's connections.
class THWFitConnect : public THWInfo, public THWInfoFitObj, public Pxd_ns::IHWFitConnect {
public:
    static constexpr TVAQClassID ClassID{0xF23D0B62, 0x3F6B, 0x44B8, {0x8F, 0xDD, 0xFC, 0x36, 0xAE, 0x3E, 0xE1, 0x1A}};

    explicit THWFitConnect(IBlockObject* Parent);
    ~THWFitConnect() override;

    // IHWFitConnect and IHWInfoFitObj
    IHWInfo* GetHWInfo() override { return this; }
    // Grouped and on standby.
    bool IsStandby() override { return FGrouped && FStandby; }
    bool IsEndpoint(IHWFitPart* Part, uint32_t Port) override;
    bool IsSameConfigConnect(const THWConfigConnect& Connect) override;
    bool IsSameConnection(IHWFitConnect* Other) override;
    // The end nearer the console core (end 0 at equal distance); none without a configured part at end 0.
    IHWFitPart* GetCoreSide() override;

    // "<end 0 id> -> <end 1 id>".
    UnicodeString GetInfoName();
    // Takes over the configured connection: the fit parts at both ends, joined to this connection, and the
    // resources both ports' interfaces list (and every "RESOURCE.*") as capacities. False when a configured
    // part, its fit part or a port's interface is missing; what was set up to then stays.
    bool AssignConfigConnect(const THWConfigConnect& Connect);
    // Before each fit: the capacities back to what the interfaces gave, unevaluated; no deliveries.
    void Reset();
    THWFitPart* GetEnd(uint32_t End) const noexcept { return End < 2 ? FEnds[End] : nullptr; }
    uint32_t GetPort(uint32_t End) const noexcept { return End < 2 ? FPorts[End] : 0; }
    // The name of the end's interface, with the part: "<part name>.<interface name>". Empty without an
    // interface.
    UnicodeString GetEndName(uint32_t End, bool WithPart);
    // The end's interface record, or null.
    IHWInterface* GetEndInterface(uint32_t End);
    void SetRedundancyGroup(uint32_t Key) noexcept {
        FGroup = Key;
        FGrouped = true;
    }
    uint32_t GetRedundancyGroup() const noexcept { return FGroup; }
    // Applies only to a connection with a redundancy group.
    void SetStandby(bool Standby);
    // Newly evaluated interface resources, evaluated in the context of the part.
    int32_t Evaluate(THWFitPart* Part);
    TResourceValue GetCapacity(uint32_t ResourceID);
    // The value delivered for the id, unset when none or when LeaveOut delivered it.
    TResourceValue GetDeliveredValue(uint32_t ResourceID, IHWInfo* LeaveOut);
    // True when the delivery is new: a fixed value is taken once, a supply is cut to the capacity, a demand
    // is taken whole; refused without capacity, for a supply against a negative capacity, and when another
    // part delivered the id.
    bool Deliver(uint32_t ResourceID, const TResourceValue& Value, IHWInfo* Part);
    void ListDeliveredIds(THWValueMap& Map);
    void SumDelivered(THWValueMap& Map, IHWInfo* LeaveOut);
    void CollectCapacities(THWValueMap& Map);
    bool IsDeliveredBy(uint32_t ResourceID, IHWInfo* Part);
    bool IsDeliveredByOther(uint32_t ResourceID, IHWInfo* Part);
    // The core side's distance from the core; 0 without a core side.
    uint32_t GetCoreDistance();
    // Appends a record per delivered resource without capacity (14) and per one the connection cannot
    // carry in full (15); the number appended.
    int32_t CollectFitResults(THWFitResults& Results);
    // The ids of the interface resources, ascending, each once.
    std::vector<uint32_t> ListInterfaceIds() const;

private:
    void AddInterfaceResource(IHWResource* Resource);
    void RecordCapacity(THWFitCondition& Condition);
    THWFitCondition* FindDelivered(uint32_t ResourceID);
    uint32_t EndReference(uint32_t End) const;

    std::array<THWFitPart*, 2> FEnds{};
    std::array<uint32_t, 2> FPorts{};
    // One condition per shared interface resource, and the value each had when it was made.
    std::vector<std::unique_ptr<THWFitCondition>> FInterface;
    std::vector<TResourceValue> FInterfaceValues;
    std::vector<std::unique_ptr<THWFitCondition>> FDelivered;
    THWValueMap FCapacities;
    uint32_t FGroup = 0;
    bool FGrouped = false;
    bool FStandby = false;
};

} // namespace Hwinfo_ns
