// The unit's routing entries and routing addresses, the limits of its DSPs for the DSP fitting, and the sources of its
// GPIO outputs by index.
#include "VAQPXData/IO/IOUnit.h"

#include "HWDB/Database/HWInfoDBQueries.h"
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
        Hwinfo_ns::THWInfoDBQueries Queries;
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

void TIOUnit::GetDSPLimits(IDSP* DSP) {
    if (DSP == nullptr)
        return;
    const uint32_t Number = (DSP->AsPXObject()->AsBlockObject()->GetID() & 0xF) + 1;
    IBaseDevice* Device = GetDevice();
    IIOUnit* Router = Device != nullptr ? Device->GetUnitForResource(u"ROUTER") : nullptr;

    // The paths from the router to this unit over the links that carry the audio controller.
    auto Paths = std::make_unique<TNodePaths>();
    size_t PathCount = 0;
    if (Router != nullptr) {
        IPXHWDBPort* Port = GetHWDBPort();
        TInterfaceTypeFilter Filter;
        if (Port != nullptr)
            Filter.insert(Port->StrToHash(u"RESOURCE.AUDIO_CONTROLLER"));
        TUnitNeighborMap Neighbors;
        TIOUnitNwCalc::GetUnitNeighbors(Device, Neighbors, &Filter);
        PathCount = TIOUnitNwCalc::FindPaths(Router->GetUnitBlockID(), GetID(), Neighbors, *Paths);
    }
    if (PathCount == 0)
        VAQLog(RoutingLogInfo, u"No route from DSP to Router");

    int32_t Values[Dspfunctions_ns::TDSPResource::CounterCount] = {};
    for (int32_t Index = 0; Index < Dspfunctions_ns::TDSPResource::CounterCount; ++Index)
        Values[Index] = LimitOf(GetConst(
            Platform::Format(u"RESOURCE.DSP%u_%s", Number, UnicodeString(DSPLimitKeys[Index])), nullptr, 0, 0));

    // The channel limits go no higher than the best route carries.
    if (PathCount != 0) {
        for (auto [Index, Resource] : {std::pair{Dspfunctions_ns::TDSPResource::rcChIn, u"RESOURCE.DAin"},
                                       std::pair{Dspfunctions_ns::TDSPResource::rcChOut, u"RESOURCE.DAout"}}) {
            auto Candidates = std::make_unique<TNodePaths>(*Paths);
            int32_t Capacity = 0;
            if (Device->GetBestResourceRoute(*Candidates, Resource, Capacity) <= 0)
                continue;
            if (Capacity < 0) {
                VAQLog(RoutingLogWarning, u"TIOUnit %u: route capacity %d for %s counts as 0", GetID(), Capacity,
                       UnicodeString(Resource));
                Capacity = 0;
            }
            Values[Index] = std::min(Values[Index], Capacity);
        }
    }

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
