// TBaseDevice: the search of resource routes over the paths between units: the filter by a required amount of a
// resource and the choice of the best route.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Encoding.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <array>
#include <memory>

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

// The units and link ends of one search. Every path of a stack crosses the same few links again and again, and
// nothing changes the device during a search: each unit is looked up once and each link asks its two units for
// their ports once. The tables are direct-mapped (a clash only asks again), made once per search.
class TRouteLinks {
public:
    TRouteLinks(TBaseDevice& Device, std::u16string_view Resource) : FDevice(Device), FResource(Resource) {}

    IIOUnit* Unit(uint32_t ID) {
        TUnitSlot& Slot = FUnits[ID % UnitSlots];
        if (!Slot.Known || Slot.ID != ID)
            Slot = {ID, FDevice.GetIOUnit(ID), true};
        return Slot.Unit;
    }

    // The link from the node to the next: the near unit's port towards the far unit and the far unit's port back
    // (0 for a unit the device lacks); false when a unit is missing. When asked, the unit that owns the near end
    // for the resource (a port may stand for a sub-unit's).
    bool Link(TPathNode& From, TPathNode& To, uint32_t* Owner = nullptr) {
        TLinkSlot& Slot = Find(From.UnitID, To.UnitID);
        From.ExitPort = Slot.ExitPort;
        To.EntryPort = Slot.EntryPort;
        if (!Slot.Whole)
            return false;
        if (Owner != nullptr) {
            if (!Slot.OwnerKnown) {
                Slot.Owner = Unit(From.UnitID)->GetPortOwnerID(static_cast<uint16_t>(Slot.ExitPort), FResource);
                Slot.OwnerKnown = true;
            }
            *Owner = Slot.Owner;
        }
        return true;
    }

private:
    static constexpr size_t UnitSlots = 256;
    static constexpr size_t LinkSlots = 1024;
    static constexpr uint32_t LinkShift = 22; // 32 - log2(LinkSlots)
    struct TUnitSlot {
        uint32_t ID = 0;
        IIOUnit* Unit = nullptr;
        bool Known = false;
    };
    struct TLinkSlot {
        uint32_t From = 0;
        uint32_t To = 0;
        uint32_t ExitPort = 0;
        uint32_t EntryPort = 0;
        uint32_t Owner = 0;
        bool Known = false;
        bool Whole = false;
        bool OwnerKnown = false;
    };

    TLinkSlot& Find(uint32_t From, uint32_t To) {
        TLinkSlot& Slot = FLinks[(((From << 16) ^ To) * 0x9E3779B1u) >> LinkShift];
        if (Slot.Known && Slot.From == From && Slot.To == To)
            return Slot;
        IIOUnit* FromUnit = Unit(From);
        IIOUnit* ToUnit = Unit(To);
        const bool Whole = FromUnit != nullptr && ToUnit != nullptr;
        Slot = {
            From,  To,   Whole ? FromUnit->GetPortOf(ToUnit) : 0u, Whole ? ToUnit->GetPortOf(FromUnit) : 0u, 0, true,
            Whole, false};
        return Slot;
    }

    TBaseDevice& FDevice;
    std::u16string_view FResource;
    std::array<TUnitSlot, UnitSlots> FUnits{};
    std::array<TLinkSlot, LinkSlots> FLinks{};
};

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
TKindedValue RouteBottleneck(TRouteLinks& Links, IHWFitter* Fitter, TNodePath& Path, std::u16string_view Resource) {
    TKindedValue Minimum;
    Minimum.Set(TKindedValue::MinimumStart, 3);
    const size_t Count = Path.Count();
    for (size_t Index = 0; Index + 1 < Count; ++Index) {
        TPathNode& From = Path[Index];
        TPathNode& To = Path[Index + 1];
        uint32_t Owner = 0;
        if (!Links.Link(From, To, &Owner) || Fitter == nullptr) {
            Minimum.Set(TKindedValue::NoCapacity, 3);
            break;
        }
        const TKindedValue B = Fitter->GetConnectionCapacity(Owner, From.ExitPort, Resource);
        const TKindedValue C = Fitter->GetConnectionCapacity(To.UnitID, To.EntryPort, Resource);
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
TKindedValue RouteValue(TRouteLinks& Links, IHWFitter* Fitter, TNodePath& Path, std::u16string_view Resource) {
    TKindedValue Value;
    Value.Set(TKindedValue::MinimumStart, 1);
    const size_t Count = Path.Count();
    for (size_t Index = 0; Index + 1 < Count && Value.IsSum(); ++Index) {
        TPathNode& From = Path[Index];
        TPathNode& To = Path[Index + 1];
        if (!Links.Link(From, To) || Fitter == nullptr) {
            Value.Init();
            break;
        }
        TKindedValue A;
        A.Set(Fitter->GetConnectionCapacity(From.UnitID, From.ExitPort, Resource).Value, 1);
        TKindedValue B;
        B.Set(Fitter->GetConnectionCapacity(To.UnitID, To.EntryPort, Resource).Value, 1);
        const TKindedValue ConditionA = Fitter->GetConnectionDeliveredValue(From.UnitID, From.ExitPort, Resource);
        if (ConditionA.IsSum())
            A.Add(ConditionA);
        const TKindedValue ConditionB = Fitter->GetConnectionDeliveredValue(To.UnitID, To.EntryPort, Resource);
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
    auto Links = std::make_unique<TRouteLinks>(*this, Upper);

    std::array<int32_t, RouteStackSize> Keys;
    std::array<int32_t, RouteStackSize> Indexes;
    int32_t Accepted = 0;
    const auto Count = static_cast<int32_t>(Paths.Count());
    for (int32_t Index = 0; Index < Count; ++Index) {
        TNodePath& Path = Paths[static_cast<size_t>(Index)];
        const TKindedValue Minimum = RouteBottleneck(*Links, Fitter, Path, Upper);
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
    auto Links = std::make_unique<TRouteLinks>(*this, Upper);

    std::array<int32_t, RouteStackSize> Keys;
    std::array<int32_t, RouteStackSize> Indexes;
    int32_t Accepted = 0;
    const auto Count = static_cast<int32_t>(Paths.Count());
    for (int32_t Index = 0; Index < Count; ++Index) {
        TNodePath& Path = Paths[static_cast<size_t>(Index)];
        const TKindedValue Value = RouteValue(*Links, Fitter, Path, Upper);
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
