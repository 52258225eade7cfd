// TIOUnitNwCalc: the network of a device's units as a map of reciprocal links, the search of simple paths between two
// units, and the shortest distances over it; with the fixed-capacity path and list types the search fills.
#pragma once

#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

namespace Pxd_ns {

class IBaseDevice;

// One node of a path: the unit and the ports by which the path enters and leaves it.
struct TPathNode {
    uint32_t UnitID = 0;
    uint32_t EntryPort = 0;
    uint32_t ExitPort = 0;
};

// A list of N elements held by value, a spare element and a count; adding beyond N does nothing and
// answers null. Past its count an index answers the spare (all zero).
template <class T, size_t N>
class TStackVector {
public:
    size_t Count() const noexcept { return FCount; }
    bool Empty() const noexcept { return FCount == 0; }
    bool Full() const noexcept { return FCount >= N; }
    static constexpr size_t Capacity() noexcept { return N; }
    T* Add(const T& Value) noexcept {
        if (FCount >= N)
            return nullptr;
        FItems[FCount] = Value;
        return &FItems[FCount++];
    }
    const T& operator[](size_t Index) const noexcept { return Index < FCount ? FItems[Index] : FItems[N]; }
    // Past the count the spare is made empty again first, so nothing written to it earlier shows.
    T& operator[](size_t Index) noexcept {
        if (Index < FCount)
            return FItems[Index];
        FItems[N] = T{};
        return FItems[N];
    }
    void Clear() noexcept { FCount = 0; }
    // Keeps the first Count elements (a larger count changes nothing).
    void Truncate(size_t Count) noexcept {
        if (Count < FCount)
            FCount = Count;
    }
    const T* begin() const noexcept { return FItems.data(); }
    const T* end() const noexcept { return FItems.data() + FCount; }

private:
    std::array<T, N + 1> FItems{};
    size_t FCount = 0;
};

// A path of at most 128 nodes, from the start unit to the end unit.
class TNodePath {
public:
    static constexpr size_t MaxNodes = 128;
    size_t Count() const noexcept { return FNodes.Count(); }
    bool Add(uint32_t UnitID) noexcept { return FNodes.Add(TPathNode{UnitID, 0, 0}) != nullptr; }
    const TPathNode& operator[](size_t Index) const noexcept { return FNodes[Index]; }
    TPathNode& operator[](size_t Index) noexcept { return FNodes[Index]; }
    // The last node; the spare node when the path is empty.
    const TPathNode& Last() const noexcept { return FNodes[FNodes.Count() == 0 ? MaxNodes : FNodes.Count() - 1]; }
    bool Contains(uint32_t UnitID) const noexcept;
    // "--o|P%d  <U%d>  P%d|o--" per node.
    UnicodeString Text() const;

private:
    TStackVector<TPathNode, MaxNodes> FNodes;
};

using TNodePaths = TStackVector<TNodePath, 128>;
// Unit id -> the ids of the units reachable over one accepted link, ascending.
using TUnitNeighborMap = std::map<uint32_t, std::set<uint32_t>>;
// Interface-type hashes that every link's port must carry.
using TInterfaceTypeFilter = std::set<uint32_t>;
// Unit id -> node count of the shortest path from the source (1 for the source itself).
using TUnitDistances = std::unordered_map<uint32_t, uint32_t>;

class TIOUnitNwCalc {
public:
    // Paths longer than this many nodes are not followed.
    static constexpr uint32_t MaxPathNodes = 10;
    // The distance of an unreachable unit.
    static constexpr uint32_t NoPath = 255;

    // Adds the device's reciprocal links to the map: a link counts only when both ends point at each
    // other, and with a filter only over ports whose interface carries every type of the filter.
    static void GetUnitNeighbors(IBaseDevice* Device, TUnitNeighborMap& Neighbors, const TInterfaceTypeFilter* Filter);
    // Appends to Results the simple paths from one unit to another of at most MaxPathNodes nodes,
    // shorter ones first; at most 128 paths are kept (one log line tells when some were dropped).
    // Answers the number of paths in Results.
    static size_t FindPaths(uint32_t From, uint32_t To, const TUnitNeighborMap& Neighbors, TNodePaths& Results);
    // The node count of the shortest path (1 when From is To), NoPath when there is none within
    // MaxPathNodes nodes. Breadth first over the whole map, so no path cap can hide a short one.
    static uint32_t GetShortestPathLength(uint32_t From, uint32_t To, const TUnitNeighborMap& Neighbors);
    // The distances of every unit reachable from the source within MaxPathNodes nodes, in one pass.
    static void GetShortestPathLengths(uint32_t From, const TUnitNeighborMap& Neighbors, TUnitDistances& Distances);
    // "[" then "%d-" per id, then "]".
    static UnicodeString NeighborText(const std::set<uint32_t>& Set);
};

} // namespace Pxd_ns
