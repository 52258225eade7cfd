// TAfterLoadInbox: registrations of after-load procedures from many threads at once, taken over by the project's
// register in the order they came.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace Pxd_ns {

// Each thread posts to one of several lanes under that lane's own lock, so that threads that
// register at the same time seldom wait for each other. Every record takes a number from one
// counter while its lane is locked; the register moves the records over in that order (which keeps
// the order of any two registrations one of which happened before the other) before it is read or
// changed.
template <class TInfo>
class TAfterLoadInbox {
public:
    void Post(uint32_t Key, const TInfo& Info) {
        TLane& Lane = FLanes[LaneOfThisThread()];
        std::lock_guard<std::mutex> Guard(Lane.Lock);
        Lane.Records.push_back({FNext.fetch_add(1), Key, Info});
    }

    // Appends every record posted so far to its key's queue in Map, in the order of posting. The
    // caller holds the register's exclusive lock; a null Map drops them.
    void DrainInto(std::map<uint32_t, std::deque<TInfo>>* Map) {
        const uint64_t Posted = FNext.load();
        if (Posted == FDrained)
            return; // nothing posted since the last drain (see Post: numbers are taken under the lane lock)
        FDrained = Posted;
        std::array<std::vector<TRecord>, LaneCount> Taken;
        for (size_t Index = 0; Index < LaneCount; ++Index) {
            std::lock_guard<std::mutex> Guard(FLanes[Index].Lock);
            Taken[Index].swap(FLanes[Index].Records);
        }
        if (Map == nullptr)
            return;
        // Each lane is in ascending order: merge them by number.
        std::array<size_t, LaneCount> Next{};
        typename std::map<uint32_t, std::deque<TInfo>>::iterator Queue = Map->end();
        for (;;) {
            size_t Best = LaneCount;
            for (size_t Index = 0; Index < LaneCount; ++Index)
                if (Next[Index] < Taken[Index].size() &&
                    (Best == LaneCount || Taken[Index][Next[Index]].Number < Taken[Best][Next[Best]].Number))
                    Best = Index;
            if (Best == LaneCount)
                break;
            const TRecord& Record = Taken[Best][Next[Best]++];
            if (Queue == Map->end() || Queue->first != Record.Key)
                Queue = Map->try_emplace(Record.Key).first;
            Queue->second.push_back(Record.Info);
        }
    }

private:
    static constexpr size_t LaneCount = 16;

    struct TRecord {
        uint64_t Number;
        uint32_t Key;
        TInfo Info;
    };
    struct alignas(64) TLane {
        std::mutex Lock;
        std::vector<TRecord> Records;
    };

    static size_t LaneOfThisThread() noexcept {
        static std::atomic<size_t> Threads{0};
        thread_local const size_t Lane = Threads.fetch_add(1, std::memory_order_relaxed) % LaneCount;
        return Lane;
    }

    std::array<TLane, LaneCount> FLanes;
    std::atomic<uint64_t> FNext{0};
    uint64_t FDrained = 0; // guarded by the register's exclusive lock
};

} // namespace Pxd_ns
