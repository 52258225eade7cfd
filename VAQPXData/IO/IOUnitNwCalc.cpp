// The unit network: reciprocal links of a device's units, the search of simple paths and the shortest distances.
#include "VAQPXData/IO/IOUnitNwCalc.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "Platform/Format.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Pxd_ns {

namespace {

constexpr uint32_t NetworkWarnCode = 0x2004;
constexpr uint32_t NetworkInfoCode = 0x2005;
constexpr uint32_t NetworkDebugCode = 0x2006;

uint32_t NetworkLogLevel() {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel();
}

// Whether the interface carries the type hash: as its type or as one of its resources, whose ids
// are the hashes of their names.
bool CarriesType(Hwinfo_ns::IHWInterface* Interface, uint32_t Hash, Hwinfo_ns::IHWInfoDB* Database) {
    return Interface->HasResource(Hash) ||
           (Database != nullptr && Database->StrToHash(Interface->GetIFType(nullptr, nullptr)) == Hash);
}

// The two levels of a path search: too large for the stack, and a routing update searches once per unit, so
// each thread keeps its pair and reuses it (fresh 200 KB blocks cost more than the search). Both come back empty.
void PathSearchLevels(TNodePaths*& Frontier, TNodePaths*& Next) {
    struct TLevels {
        TNodePaths First;
        TNodePaths Second;
    };
    thread_local std::unique_ptr<TLevels> Levels;
    if (Levels == nullptr)
        Levels = std::make_unique<TLevels>();
    Levels->First.Clear();
    Levels->Second.Clear();
    Frontier = &Levels->First;
    Next = &Levels->Second;
}

} // namespace

bool TNodePath::Contains(uint32_t UnitID) const noexcept {
    for (const TPathNode& Node : FNodes)
        if (Node.UnitID == UnitID)
            return true;
    return false;
}

UnicodeString TNodePath::Text() const {
    UnicodeString Text;
    for (const TPathNode& Node : FNodes)
        Text += Platform::Format(u"--o|P%d  <U%d>  P%d|o--", static_cast<int32_t>(Node.EntryPort),
                                 static_cast<int32_t>(Node.UnitID), static_cast<int32_t>(Node.ExitPort));
    return Text;
}

UnicodeString TIOUnitNwCalc::NeighborText(const std::set<uint32_t>& Set) {
    UnicodeString Text(u"[");
    for (uint32_t ID : Set)
        Text += Platform::Format(u"%d-", static_cast<int32_t>(ID));
    return Text + u"]";
}

void TIOUnitNwCalc::GetUnitNeighbors(IBaseDevice* Device, TUnitNeighborMap& Neighbors,
                                     const TInterfaceTypeFilter* Filter) {
    if (Device == nullptr)
        return;
    std::unordered_map<Hwinfo_ns::IHWInterface*, bool> Accepted;
    Hwinfo_ns::IHWInfoDB* Database = GetHWDBQueries().GetDatabase();
    auto Passes = [&](TIOUnit* Unit, uint16_t Port) {
        Hwinfo_ns::IHWInterface* Interface = Unit->GetPortInterface(Port);
        if (Interface == nullptr)
            return false;
        const auto Known = Accepted.find(Interface);
        if (Known != Accepted.end())
            return Known->second;
        bool All = true;
        for (uint32_t Wanted : *Filter)
            if (!CarriesType(Interface, Wanted, Database)) {
                All = false;
                break;
            }
        Accepted.emplace(Interface, All);
        return All;
    };
    const bool Logged = NetworkLogLevel() >= 6;
    Vaqutil_ns::TBAutoLock Units(Device->GetIOUnitListLock(), 0, "TIOUnitNwCalc::GetUnitNeighbors");
    for (uint32_t Index = 0; Index < Device->GetIOUnitCount(); ++Index) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Device->GetIOUnitAt(Index));
        if (Unit == nullptr)
            continue;
        const uint32_t UnitID = Unit->GetID();
        TPXObjectVec* Connections = Unit->GetConnections();
        Vaqutil_ns::TBAutoLock Wires(Connections->GetBlockObject(), 0, "TIOUnitNwCalc::GetUnitNeighbors");
        bool Added = false;
        for (uint32_t At = 0; At < Connections->Size(); ++At) {
            Bo_ns::IBlockObject* Element = Connections->GetByIndex(At);
            auto* Connect = Element != nullptr ? dynamic_cast<IIOUnitPortConnect*>(Element) : nullptr;
            if (Connect == nullptr)
                continue;
            const auto Port = static_cast<uint16_t>(Element->GetID());
            if (Filter != nullptr && !Passes(Unit, Port))
                continue;
            const TUnitItemAddr Far = Connect->GetRemoteAddress();
            TIOUnit* FarUnit = TIOUnit::AsIOUnit(Device->FindRegisteredUnit(Far.UnitID));
            if (FarUnit == nullptr || FarUnit == Unit)
                continue;
            // Only a link whose far end points back counts.
            IIOUnitPortConnect* Back = FarUnit->GetPortConnectionDirect(Far.PortOrItem);
            if (Back == nullptr || Back->GetRemoteUnitID() != UnitID)
                continue;
            Neighbors[UnitID].insert(Far.UnitID);
            Added = true;
        }
        if (Logged && Added)
            Vaqinfo_ns::InfoFormatter().Print(NetworkDebugCode, u"Node %d Neighbors %s", static_cast<int32_t>(UnitID),
                                              NeighborText(Neighbors[UnitID]));
    }
}

size_t TIOUnitNwCalc::FindPaths(uint32_t From, uint32_t To, const TUnitNeighborMap& Neighbors, TNodePaths& Results) {
    const uint32_t Level = NetworkLogLevel();
    size_t Dropped = 0;
    if (From == To) {
        TNodePath Single;
        Single.Add(From);
        if (Results.Add(Single) == nullptr)
            ++Dropped;
    } else {
        TNodePaths* Frontier = nullptr;
        TNodePaths* Next = nullptr;
        PathSearchLevels(Frontier, Next);
        TNodePath Start;
        Start.Add(From);
        Frontier->Add(Start);
        if (Level > 4)
            Vaqinfo_ns::InfoFormatter().Print(NetworkInfoCode, u"Search Path Search %d -> %d",
                                              static_cast<int32_t>(From), static_cast<int32_t>(To));
        while (!Frontier->Empty()) {
            Next->Clear();
            for (const TNodePath& Path : *Frontier) {
                const auto Entry = Neighbors.find(Path.Last().UnitID);
                if (Entry == Neighbors.end())
                    continue;
                for (uint32_t Neighbor : Entry->second) {
                    if (Path.Contains(Neighbor))
                        continue;
                    TNodePath Grown = Path;
                    Grown.Add(Neighbor);
                    if (Neighbor == To) {
                        if (Results.Add(Grown) == nullptr)
                            ++Dropped;
                        else if (Level > 4)
                            Vaqinfo_ns::InfoFormatter().Print(NetworkInfoCode, u"Found Path %03d: %d -> %d = %s",
                                                              static_cast<int32_t>(Results.Count()),
                                                              static_cast<int32_t>(From), static_cast<int32_t>(To),
                                                              Grown.Text());
                    } else if (Grown.Count() < MaxPathNodes) {
                        if (Next->Add(Grown) == nullptr)
                            ++Dropped;
                        else if (Level > 5)
                            Vaqinfo_ns::InfoFormatter().Print(NetworkDebugCode, u"Add Test Path %03d: %d -> %d = %s",
                                                              static_cast<int32_t>(Next->Count()),
                                                              static_cast<int32_t>(From), static_cast<int32_t>(To),
                                                              Grown.Text());
                    }
                }
            }
            std::swap(Frontier, Next);
        }
    }
    if (Dropped != 0)
        Vaqinfo_ns::InfoFormatter().Print(
            NetworkWarnCode, u"Path Search %d -> %d: %u paths dropped at the limit of %u paths",
            static_cast<int32_t>(From), static_cast<int32_t>(To), static_cast<uint32_t>(Dropped),
            static_cast<uint32_t>(TNodePaths::Capacity()));
    if (Level > 4) {
        Vaqinfo_ns::InfoFormatter().Print(NetworkInfoCode, u"Finished Path Search %d -> %d, Results: %d",
                                          static_cast<int32_t>(From), static_cast<int32_t>(To),
                                          static_cast<int32_t>(Results.Count()));
        for (const TNodePath& Path : Results)
            Vaqinfo_ns::InfoFormatter().Print(NetworkInfoCode, u"Found Path Variant %s", Path.Text());
    }
    return Results.Count();
}

void TIOUnitNwCalc::GetShortestPathLengths(uint32_t From, const TUnitNeighborMap& Neighbors,
                                           TUnitDistances& Distances) {
    Distances.clear();
    Distances.emplace(From, 1);
    std::vector<uint32_t> Level{From};
    std::vector<uint32_t> Following;
    for (uint32_t Nodes = 1; Nodes < MaxPathNodes && !Level.empty(); ++Nodes) {
        Following.clear();
        for (uint32_t Unit : Level) {
            const auto Entry = Neighbors.find(Unit);
            if (Entry == Neighbors.end())
                continue;
            for (uint32_t Neighbor : Entry->second)
                if (Distances.emplace(Neighbor, Nodes + 1).second)
                    Following.push_back(Neighbor);
        }
        Level.swap(Following);
    }
}

uint32_t TIOUnitNwCalc::GetShortestPathLength(uint32_t From, uint32_t To, const TUnitNeighborMap& Neighbors) {
    uint32_t Length = NoPath;
    if (From == To) {
        Length = 1;
    } else {
        std::unordered_map<uint32_t, bool> Visited{{From, true}};
        std::vector<uint32_t> Level{From};
        std::vector<uint32_t> Following;
        for (uint32_t Nodes = 1; Nodes < MaxPathNodes && !Level.empty() && Length == NoPath; ++Nodes) {
            Following.clear();
            for (uint32_t Unit : Level) {
                const auto Entry = Neighbors.find(Unit);
                if (Entry == Neighbors.end())
                    continue;
                for (uint32_t Neighbor : Entry->second) {
                    if (Neighbor == To)
                        Length = Nodes + 1;
                    if (Visited.emplace(Neighbor, true).second)
                        Following.push_back(Neighbor);
                }
            }
            Level.swap(Following);
        }
    }
    Vaqinfo_ns::InfoFormatter().Print(NetworkInfoCode, u"Finished Shortest Path Search %d -> %d, Results: %d",
                                      static_cast<int32_t>(From), static_cast<int32_t>(To),
                                      static_cast<int32_t>(Length));
    return Length;
}

} // namespace Pxd_ns
