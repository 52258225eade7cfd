// TBaseDevice: the search of resource routes over the paths between units: the filter by a required amount of a
// resource and the choice of the best route.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Encoding.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <array>

namespace Pxd_ns {

namespace {

constexpr uint32_t RouteLogCode = 0x2005;
constexpr size_t RouteStackSize = TNodePaths::Capacity();

bool RouteLogging() {
    return Vaqinfo_ns::CodePasses(RouteLogCode, Vaqinfo_ns::InfoFormatter().GetMessageFilter());
}

void RouteLogLeaving(const char16_t* Where, const TNodePath& Path, const char16_t* Why, std::u16string_view Resource) {
    if (RouteLogging())
        VAQLog(RouteLogCode, u"%S Leaving path %s: %s %s", UnicodeString(Where), Path.Text(), UnicodeString(Why),
               UnicodeString(Resource));
}

void RouteLogRemaining(const TNodePaths& Paths) {
    if (!RouteLogging())
        return;
    for (const TNodePath& Path : Paths)
        VAQLog(RouteLogCode, u"Remaining path: %s", Path.Text());
}

bool RouteNoCapacity(const TKindedValue& Value) {
    return Value.IsUnset() || Value.IsNoCapacity();
}

// The ports of a link between two nodes, from each unit towards the other; 0 for a unit the device lacks.
void RouteLinkPorts(TBaseDevice& Device, TPathNode& From, TPathNode& To, IIOUnit*& FromUnit, IIOUnit*& ToUnit) {
    FromUnit = Device.GetIOUnit(From.UnitID);
    ToUnit = Device.GetIOUnit(To.UnitID);
    From.ExitPort = FromUnit != nullptr && ToUnit != nullptr ? FromUnit->GetPortOf(ToUnit) : 0;
    To.EntryPort = FromUnit != nullptr && ToUnit != nullptr ? ToUnit->GetPortOf(FromUnit) : 0;
}

// Moves the paths named by Order (original positions) to the front in that order and drops the rest,
// by swaps in place: no second stack is needed.
void RouteKeepInOrder(TNodePaths& Paths, const int32_t* Order, int32_t Kept) {
    std::array<uint8_t, RouteStackSize> Where; // original position -> current position
    std::array<uint8_t, RouteStackSize> Which; // current position -> original position
    for (size_t Index = 0; Index < RouteStackSize; ++Index)
        Where[Index] = Which[Index] = static_cast<uint8_t>(Index);
    for (int32_t Slot = 0; Slot < Kept; ++Slot) {
        const uint8_t From = Where[static_cast<size_t>(Order[Slot])];
        const auto To = static_cast<uint8_t>(Slot);
        if (From == To)
            continue;
        std::swap(Paths[From], Paths[To]);
        std::swap(Which[From], Which[To]);
        Where[Which[From]] = From;
        Where[Which[To]] = To;
    }
    Paths.Truncate(static_cast<size_t>(Kept));
}

// The bottleneck of a path for the resource: (0x7FFFFFFE, 3) for a path without links, (0x7FFFFFFA, 3)
// when a link does not carry the resource.
TKindedValue RouteBottleneck(TBaseDevice& Device, IHWFitter* Fitter, TNodePath& Path, std::u16string_view Resource) {
    TKindedValue Minimum;
    Minimum.Set(TKindedValue::MinimumStart, 3);
    const size_t Count = Path.Count();
    for (size_t Index = 0; Index + 1 < Count; ++Index) {
        TPathNode& From = Path[Index];
        TPathNode& To = Path[Index + 1];
        IIOUnit* FromUnit = nullptr;
        IIOUnit* ToUnit = nullptr;
        RouteLinkPorts(Device, From, To, FromUnit, ToUnit);
        if (FromUnit == nullptr || ToUnit == nullptr || Fitter == nullptr) {
            Minimum.Set(TKindedValue::NoCapacity, 3);
            break;
        }
        const uint32_t Owner = FromUnit->GetPortOwnerID(static_cast<uint16_t>(From.ExitPort), Resource);
        const TKindedValue B = Fitter->GetPortValue(Owner, From.ExitPort, Resource);
        const TKindedValue C = Fitter->GetPortValue(To.UnitID, To.EntryPort, Resource);
        if (RouteNoCapacity(B) || RouteNoCapacity(C)) {
            Minimum.Set(TKindedValue::NoCapacity, 3);
            break;
        }
        Minimum.Value = std::min({Minimum.Value, B.Value, C.Value});
        if (!Minimum.IsValidMinimum())
            break;
    }
    return Minimum;
}

// The value of a path as a route: the smallest link end, each end's port value plus its fitting
// condition when that is an amount; kind 1 while every end was an amount.
TKindedValue RouteValue(TBaseDevice& Device, IHWFitter* Fitter, TNodePath& Path, std::u16string_view Resource) {
    TKindedValue Value;
    Value.Set(TKindedValue::MinimumStart, 1);
    const size_t Count = Path.Count();
    for (size_t Index = 0; Index + 1 < Count && Value.IsSum(); ++Index) {
        TPathNode& From = Path[Index];
        TPathNode& To = Path[Index + 1];
        IIOUnit* FromUnit = nullptr;
        IIOUnit* ToUnit = nullptr;
        RouteLinkPorts(Device, From, To, FromUnit, ToUnit);
        if (FromUnit == nullptr || ToUnit == nullptr || Fitter == nullptr) {
            Value.Init();
            break;
        }
        TKindedValue A;
        A.Set(Fitter->GetPortValue(From.UnitID, From.ExitPort, Resource).Value, 1);
        TKindedValue B;
        B.Set(Fitter->GetPortValue(To.UnitID, To.EntryPort, Resource).Value, 1);
        const TKindedValue ConditionA = Fitter->GetPortCondition(From.UnitID, From.ExitPort, Resource);
        if (ConditionA.IsSum())
            A.Add(ConditionA);
        const TKindedValue ConditionB = Fitter->GetPortCondition(To.UnitID, To.EntryPort, Resource);
        if (ConditionB.IsSum())
            B.Add(ConditionB);
        Value.Value = std::min({Value.Value, A.Value, B.Value});
    }
    return Value;
}

} // namespace

int32_t TBaseDevice::ChooseRoute(const int32_t* Keys, const int32_t* Indexes, int32_t Count) {
    // Keys order as signed values; of equal keys the later path wins.
    int32_t Best = -1;
    for (int32_t Index = 0; Index < Count; ++Index)
        if (Best < 0 || Keys[Index] < Keys[Best] || (Keys[Index] == Keys[Best] && Indexes[Index] > Indexes[Best]))
            Best = Index;
    return Best;
}

int32_t TBaseDevice::FilterResourceRoutes(TNodePaths& Paths, std::u16string_view Resource, int32_t Required) {
    std::u16string Upper(Resource);
    Platform::ToUpperInPlace(Upper);
    IHWFitter* Fitter = GetCurrentFitter();

    std::array<int32_t, RouteStackSize> Keys;
    std::array<int32_t, RouteStackSize> Indexes;
    int32_t Accepted = 0;
    const auto Count = static_cast<int32_t>(Paths.Count());
    for (int32_t Index = 0; Index < Count; ++Index) {
        TNodePath& Path = Paths[static_cast<size_t>(Index)];
        const TKindedValue Minimum = RouteBottleneck(*this, Fitter, Path, Upper);
        if (Minimum.IsNoCapacity()) {
            RouteLogLeaving(u"TBaseDevice::FilterResourceRoutes", Path, u"will not transport", Upper);
            continue;
        }
        if (Minimum.Value < Required) {
            RouteLogLeaving(u"TBaseDevice::FilterResourceRoutes", Path, u"not enough resource", Upper);
            continue;
        }
        Keys[static_cast<size_t>(Accepted)] = Minimum.Value;
        Indexes[static_cast<size_t>(Accepted)] = Index;
        ++Accepted;
    }

    // Ascending keys; of paths with one key only the last examined stays.
    std::array<int32_t, RouteStackSize> Order;
    for (int32_t Index = 0; Index < Accepted; ++Index)
        Order[static_cast<size_t>(Index)] = Index;
    std::sort(Order.begin(), Order.begin() + Accepted, [&](int32_t L, int32_t R) {
        return Keys[static_cast<size_t>(L)] != Keys[static_cast<size_t>(R)]
                   ? Keys[static_cast<size_t>(L)] < Keys[static_cast<size_t>(R)]
                   : Indexes[static_cast<size_t>(L)] < Indexes[static_cast<size_t>(R)];
    });
    int32_t Kept = 0;
    std::array<int32_t, RouteStackSize> Sources;
    for (int32_t Index = 0; Index < Accepted; ++Index) {
        const auto Entry = static_cast<size_t>(Order[static_cast<size_t>(Index)]);
        const bool LastOfKey =
            Index + 1 == Accepted || Keys[static_cast<size_t>(Order[static_cast<size_t>(Index + 1)])] != Keys[Entry];
        if (LastOfKey)
            Sources[static_cast<size_t>(Kept++)] = Indexes[Entry];
    }
    RouteKeepInOrder(Paths, Sources.data(), Kept);
    RouteLogRemaining(Paths);
    return Kept;
}

int32_t TBaseDevice::GetBestResourceRoute(TNodePaths& Paths, std::u16string_view Resource, int32_t& Best) {
    std::u16string Upper(Resource);
    Platform::ToUpperInPlace(Upper);
    IHWFitter* Fitter = GetCurrentFitter();

    std::array<int32_t, RouteStackSize> Keys;
    std::array<int32_t, RouteStackSize> Indexes;
    int32_t Accepted = 0;
    const auto Count = static_cast<int32_t>(Paths.Count());
    for (int32_t Index = 0; Index < Count; ++Index) {
        TNodePath& Path = Paths[static_cast<size_t>(Index)];
        const TKindedValue Value = RouteValue(*this, Fitter, Path, Upper);
        if (!Value.IsSum()) {
            RouteLogLeaving(u"TBaseDevice::GetBestResourceRoute", Path, u"will not transport", Upper);
            continue;
        }
        Keys[static_cast<size_t>(Accepted)] = Value.Value;
        Indexes[static_cast<size_t>(Accepted)] = Index;
        ++Accepted;
    }
    const int32_t Chosen = ChooseRoute(Keys.data(), Indexes.data(), Accepted);
    if (Chosen < 0) {
        Paths.Clear();
        return 0;
    }
    Best = Keys[static_cast<size_t>(Chosen)];
    const int32_t Source = Indexes[static_cast<size_t>(Chosen)];
    RouteKeepInOrder(Paths, &Source, 1);
    RouteLogRemaining(Paths);
    return 1;
}

} // namespace Pxd_ns
