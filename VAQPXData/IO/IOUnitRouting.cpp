// The unit's routing entries and routing addresses, the limits of its DSPs for the DSP fitting, and the sources of its
// GPIO outputs by index.
#include "VAQPXData/IO/IOUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "Platform/Format.h"
#include "VAQDSPData/DSPResource.h"
#include "VAQPXData/IO/IOUnitNwCalc.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <memory>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t RoutingLogWarning = 0x2003;
constexpr uint32_t RoutingLogInfo = 0x2004;
// Sub-units that a part hands its first output source to go at most this deep.
constexpr int32_t MaxOutputSourceDepth = 8;

// The DSP limit keys in the counter order of the resource account.
constexpr const char16_t* DSPLimitKeys[Dspfunctions_ns::TDSPResource::CounterCount] = {
    u"MAX_PMEM", u"MAX_DMEM", u"MAX_SDRAM", u"MAX_TICKS", u"MAX_COUNT", u"IGNORE", u"MAX_CH_IN", u"MAX_CH_OUT",
};

uint16_t RoutingValue(IBlockObject* Record, const char16_t* Name) {
    auto* Props = dynamic_cast<TPXObject*>(Record);
    return Props != nullptr ? Props->GetPropValue<uint16_t>(Name) : 0;
}

uint32_t RoutingValue32(IBlockObject* Record, const char16_t* Name) {
    auto* Props = dynamic_cast<TPXObject*>(Record);
    return Props != nullptr ? Props->GetPropValue<uint32_t>(Name) : 0;
}

uint8_t RoutingPort(IBlockObject* Record, const char16_t* Name) {
    auto* Props = dynamic_cast<TPXObject*>(Record);
    return Props != nullptr ? Props->GetPropValue<uint8_t>(Name) : 0;
}

// A record's number as the 16-bit field it is stored in; a number outside is limited and logged.
uint16_t ToRoutingField(int64_t Value, const char16_t* What, uint32_t UnitID) {
    if (Value >= 0 && Value <= 0xFFFF)
        return static_cast<uint16_t>(Value);
    VAQLog(RoutingLogWarning, u"TIOUnit %u: routing %s %d out of range, limited", UnitID, What,
           static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX)));
    return static_cast<uint16_t>(std::clamp<int64_t>(Value, 0, 0xFFFF));
}

// The value the DSP limits take for a constant: the undefined marker counts as 0.
int32_t LimitOf(int32_t Value) noexcept {
    return Value == TKindedValue::NoCapacity ? 0 : Value;
}

} // namespace

// ---- routing

bool TIOUnit::IsMasterUnit() {
    const int32_t Master = GetConst(u"$MASTERUNITID", nullptr, 0, 0);
    return Master > 0 && Master != TKindedValue::NoCapacity && static_cast<uint32_t>(Master) == GetID();
}

int32_t TIOUnit::GetRoutingOffset(uint8_t Port, bool Output) {
    int64_t Sum = 0;
    if (IsMasterUnit()) {
        for (uint32_t Index = 0, Count = FRoutingAddrs.Size(); Index < Count; ++Index) {
            IBlockObject* Record = FRoutingAddrs.GetByIndex(Index);
            const bool RecordOutput = (RoutingValue32(Record, u"AudioID") & 0x8000u) != 0;
            if (RecordOutput == Output && RoutingPort(Record, u"Port") == Port)
                Sum += RoutingValue(Record, u"Count");
        }
    } else {
        for (uint32_t Index = 0, Count = FRoutings.Size(); Index < Count; ++Index) {
            IBlockObject* Record = FRoutings.GetByIndex(Index);
            if (RoutingPort(Record, Output ? u"PortOut" : u"PortIn") == Port)
                Sum += RoutingValue(Record, u"Count");
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(Sum, INT32_MAX));
}

int32_t TIOUnit::AddRouting(bool Flag, uint16_t Count, uint16_t Address, uint8_t PortIn, uint8_t PortOut) {
    int64_t Offset = Flag ? GetRoutingOffset(PortIn, false) : GetRoutingOffset(PortOut, true);
    int64_t Channels = Count;
    // The part's routing record of the port pair, when it has one, gives count and offset.
    if (Hwinfo_ns::IHWInfo* Part = GetPartInfo()) {
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        const auto ID = static_cast<int32_t>((uint32_t{PortIn} << 16) | PortOut);
        if (Hwinfo_ns::IHWInfo* Record = Queries.GetRouting(Part, ID, FModeBits)) {
            if (IVAQPropertyManager* Props = Record->GetPropertyManagerIntf()) {
                Channels = Props->GetPropValue<int32_t>(u"Count");
                Offset = Props->GetPropValue<int32_t>(u"Offset");
            }
        }
    }
    auto* Entry = dynamic_cast<TPXObject*>(FRoutings.Add(InvalidIndex));
    if (Entry == nullptr)
        return static_cast<int32_t>(std::clamp<int64_t>(Offset, INT32_MIN, INT32_MAX));
    Entry->SetID(FRoutings.Size(), 0);
    const uint16_t Field = ToRoutingField(Offset, u"offset", GetID());
    Entry->SetPropValue(u"Count", ToRoutingField(Channels, u"count", GetID()));
    Entry->SetPropValue(u"PortIn", PortIn);
    Entry->SetPropValue(u"PortOut", PortOut);
    if (IsMasterUnit()) {
        Entry->SetPropValue(Flag ? u"AddrOut" : u"AddrIn", Field);
    } else {
        Entry->SetPropValue(Flag ? u"AddrIn" : u"AddrOut", Field);
        Entry->SetPropValue(Flag ? u"AddrOut" : u"AddrIn", Address);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(Offset, INT32_MIN, INT32_MAX));
}

uint16_t TIOUnit::AddRoutingAddr(uint32_t AudioID, uint16_t Count, uint16_t Address, uint8_t Port) {
    // The next id that no routing address has (ids address the vector's elements).
    std::set<uint32_t> Used;
    for (uint32_t Index = 0, Size = FRoutingAddrs.Size(); Index < Size; ++Index)
        if (IBlockObject* Record = FRoutingAddrs.GetByIndex(Index))
            Used.insert(Record->GetID());
    uint32_t ID = 1;
    while (Used.count(ID) != 0)
        ++ID;
    auto* Entry = dynamic_cast<TPXObject*>(FRoutingAddrs.Add(InvalidIndex));
    if (Entry == nullptr)
        return Address;
    Entry->SetID(ID, 0);
    Entry->SetPropValue(u"Count", Count);
    Entry->SetPropValue(u"AudioID", AudioID);
    Entry->SetPropValue(u"Port", Port);
    Entry->SetPropValue(u"Addr", Address);
    return Address;
}

void TIOUnit::ClearRoutings() {
    FRoutings.DeleteAll();
    FRoutingAddrs.DeleteAll();
}

// ---- DSPs

int32_t TIOUnit::GetDSPCount() {
    const int32_t Count = GetConst(u"RESOURCE.DSP_COUNT", nullptr, 0, 0);
    if (Count == TKindedValue::NoCapacity)
        return 0;
    if (Count < 0 || Count > MaxDSPsPerModule) {
        VAQLog(RoutingLogWarning, u"TIOUnit %u: RESOURCE.DSP_COUNT %d outside 0..%d, limited", GetID(), Count,
               MaxDSPsPerModule);
        return std::clamp(Count, 0, MaxDSPsPerModule);
    }
    return Count;
}

namespace {

// What the DSPs of one run share: the router and the unit network over the links that carry the
// audio controller, built once for the device; and the route capacities of the unit asked last (its
// DSPs come one after the other).
class TDSPLimitsRun : public TDSPModule::TLimitsRun {
public:
    IBaseDevice* Device = nullptr;
    IPXHWDBPort* Port = nullptr;
    IIOUnit* Router = nullptr;
    TUnitNeighborMap Neighbors;
    // The units some accepted link leads to.
    std::set<uint32_t> LinkEnds;

    uint32_t Unit = 0;
    bool UnitDone = false;
    size_t PathCount = 0;
    // Per channel direction (in, out): the best route's capacity, or -1 when no route carries it.
    int32_t RouteCapacity[2] = {-1, -1};
};

// The run's state for the device and port, made anew when the run was made for others.
TDSPLimitsRun& LimitsRunFor(std::unique_ptr<TDSPModule::TLimitsRun>& Run, IBaseDevice* Device, IPXHWDBPort* Port) {
    auto* Given = dynamic_cast<TDSPLimitsRun*>(Run.get());
    if (Given != nullptr && Given->Device == Device && Given->Port == Port)
        return *Given;
    auto Made = std::make_unique<TDSPLimitsRun>();
    Made->Device = Device;
    Made->Port = Port;
    Made->Router = Device != nullptr ? Device->GetUnitForResource(u"ROUTER") : nullptr;
    if (Made->Router != nullptr) {
        TInterfaceTypeFilter Filter;
        if (Port != nullptr)
            Filter.insert(Port->StrToHash(u"RESOURCE.AUDIO_CONTROLLER"));
        TIOUnitNwCalc::GetUnitNeighbors(Device, Made->Neighbors, &Filter);
        for (const auto& [Unit, Ends] : Made->Neighbors)
            Made->LinkEnds.insert(Ends.begin(), Ends.end());
    }
    Given = Made.get();
    Run = std::move(Made);
    return *Given;
}

} // namespace

void TIOUnit::GetDSPLimits(IDSP* DSP) {
    std::unique_ptr<TLimitsRun> Run;
    GetDSPLimitsInRun(DSP, Run);
}

void TIOUnit::GetDSPLimitsInRun(IDSP* DSP, std::unique_ptr<TLimitsRun>& Run) {
    if (DSP == nullptr)
        return;
    const uint32_t Number = (DSP->AsPXObject()->AsBlockObject()->GetID() & 0xF) + 1;
    IBaseDevice* Device = GetDevice();
    TDSPLimitsRun& Shared = LimitsRunFor(Run, Device, GetHWDBPort());

    // The paths from the router to this unit, and the channel limits the best route carries.
    if (!Shared.UnitDone || Shared.Unit != GetID()) {
        Shared.Unit = GetID();
        Shared.UnitDone = true;
        Shared.PathCount = 0;
        Shared.RouteCapacity[0] = Shared.RouteCapacity[1] = -1;
        const uint32_t From = Shared.Router != nullptr ? Shared.Router->GetUnitBlockID() : 0;
        // A unit that no accepted link leads to (or a router with none) has no path: no search.
        const bool Linked =
            Shared.Router != nullptr &&
            (From == GetID() || (Shared.Neighbors.count(From) != 0 && Shared.LinkEnds.count(GetID()) != 0));
        if (Linked) {
            auto Paths = std::make_unique<TNodePaths>();
            Shared.PathCount = TIOUnitNwCalc::FindPaths(From, GetID(), Shared.Neighbors, *Paths);
            for (int32_t Direction = 0; Shared.PathCount != 0 && Direction < 2; ++Direction) {
                const char16_t* Resource = Direction == 0 ? u"RESOURCE.DAin" : u"RESOURCE.DAout";
                auto Candidates = std::make_unique<TNodePaths>(*Paths);
                int32_t Capacity = 0;
                if (Device->GetBestResourceRoute(*Candidates, Resource, Capacity) <= 0)
                    continue;
                if (Capacity < 0) {
                    VAQLog(RoutingLogWarning, u"TIOUnit %u: route capacity %d for %s counts as 0", GetID(), Capacity,
                           UnicodeString(Resource));
                    Capacity = 0;
                }
                Shared.RouteCapacity[Direction] = Capacity;
            }
        }
    }
    if (Shared.PathCount == 0)
        VAQLog(RoutingLogInfo, u"No route from DSP to Router");

    // "RESOURCE.DSP<n>_<limit>".
    std::u16string Key = u"RESOURCE.DSP";
    if (Number >= 10)
        Key += static_cast<char16_t>(u'0' + Number / 10);
    Key += static_cast<char16_t>(u'0' + Number % 10);
    Key += u'_';
    const size_t Stem = Key.size();
    int32_t Values[Dspfunctions_ns::TDSPResource::CounterCount] = {};
    for (int32_t Index = 0; Index < Dspfunctions_ns::TDSPResource::CounterCount; ++Index) {
        Key.resize(Stem);
        Key += DSPLimitKeys[Index];
        Values[Index] = LimitOf(GetConst(Key, nullptr, 0, 0));
    }
    // The channel limits go no higher than the best route carries.
    if (Shared.RouteCapacity[0] >= 0)
        Values[Dspfunctions_ns::TDSPResource::rcChIn] =
            std::min(Values[Dspfunctions_ns::TDSPResource::rcChIn], Shared.RouteCapacity[0]);
    if (Shared.RouteCapacity[1] >= 0)
        Values[Dspfunctions_ns::TDSPResource::rcChOut] =
            std::min(Values[Dspfunctions_ns::TDSPResource::rcChOut], Shared.RouteCapacity[1]);

    Dspfunctions_ns::TDSPResource Limits;
    Limits.SetMemCode(Values[0]);
    Limits.SetMemData(Values[1]);
    Limits.SetMemPlugIn(Values[2]);
    Limits.SetTicks(Values[3]);
    Limits.SetCount(Values[4]);
    Limits.SetCacheMissTicks(Values[5]);
    Limits.SetChIn(Values[6]);
    Limits.SetChOut(Values[7]);
    DSP->SetCapacity(Limits);
}

// ---- GPIO output sources

namespace {

// The sub-unit that a part hands the source of its first output to: 12 on the types 8807 and 8607,
// 1 on 6383; 0 for every other type.
uint32_t OutputSourceSubUnit(uint32_t PartType) noexcept {
    if (PartType == 8807 || PartType == 8607)
        return 12;
    return PartType == 6383 ? 1 : 0;
}

} // namespace

IVAQClass* TIOUnit::GetOutputSource(int32_t Index) {
    TIOUnit* Unit = this;
    for (int32_t Depth = 0; Index == 0 && Depth < MaxOutputSourceDepth; ++Depth) {
        const uint32_t Number = OutputSourceSubUnit(Unit->FTypeID);
        if (Number == 0)
            break;
        TIOUnit* Sub = AsIOUnit(Unit->GetSubUnit(Number));
        if (Sub == nullptr)
            return nullptr;
        if (Sub == Unit)
            break;
        Unit = Sub;
    }
    if (Index < 0 || static_cast<uint32_t>(Index) >= Unit->FGPOs.Size())
        return nullptr;
    auto* Output = dynamic_cast<TPXObject*>(Unit->FGPOs.GetByIndex(static_cast<uint32_t>(Index)));
    return Output != nullptr ? Output->GetPropValue<IVAQClass*>(u"Source") : nullptr;
}

int32_t TIOUnit::SetOutputSource(int32_t Index, IVAQClass* Value) {
    TIOUnit* Unit = this;
    for (int32_t Depth = 0; Index == 0 && Depth < MaxOutputSourceDepth; ++Depth) {
        const uint32_t Number = OutputSourceSubUnit(Unit->FTypeID);
        if (Number == 0)
            break;
        TIOUnit* Sub = AsIOUnit(Unit->GetSubUnit(Number));
        if (Sub == nullptr)
            return 0;
        if (Sub == Unit)
            break;
        Unit = Sub;
    }
    if (Index < 0 || static_cast<uint32_t>(Index) >= Unit->FGPOs.Size())
        return 0;
    auto* Output = dynamic_cast<TPXObject*>(Unit->FGPOs.GetByIndex(static_cast<uint32_t>(Index)));
    if (Output == nullptr)
        return 0;
    return std::max(Output->SetPropValue(u"Source", Value), 0);
}

} // namespace Pxd_ns
