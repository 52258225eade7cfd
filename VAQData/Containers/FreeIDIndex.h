// TFreeIDIndex: the IDs in use in an object vector as runs of consecutive IDs, so that the lowest free and the
// highest used ID are found in logarithmic time instead of by a walk over every element.
#pragma once

#include "VAQData/Core/BlockContainerIntf.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Bo_ns {

// Kept by a vector beside its elements. It stays idle (and costs nothing) until the first
// question, then learns every element once and follows each entry, removal and ID change the
// vector reports. It counts an element as long as it stands in the vector, with the ID it had at
// its last report; an element whose parent is another object reports its ID changes elsewhere, so
// while one stands in the vector the index declines to answer and the vector walks its elements.
// Its own lock guards it: ID changes arrive without the vector's lock.
class TFreeIDIndex {
public:
    explicit TFreeIDIndex(const IBlockObject* Owner) noexcept : FOwner(Owner) {}
    TFreeIDIndex(const TFreeIDIndex&) = delete;
    TFreeIDIndex& operator=(const TFreeIDIndex&) = delete;

    // The lowest ID from Lower up that no element uses (0 after the top ID is taken), as the walk
    // over the elements answers it; false when the index cannot answer.
    bool Lowest(const TBOElements& Elements, uint32_t Lower, uint32_t& Result);
    // The highest ID in use into Result, or false when none is; Known false when the index cannot
    // answer.
    bool Highest(const TBOElements& Elements, uint32_t& Result, bool& Known);

    // The vector's reports: an entry of the element came or went, the element's ID changed.
    void Entered(IBlockObject* Element) {
        if (FActive.load()) {
            std::lock_guard<std::mutex> Guard(FLock);
            Enter(Element);
        }
    }
    void Left(IBlockObject* Element) {
        if (FActive.load()) {
            std::lock_guard<std::mutex> Guard(FLock);
            Leave(Element);
        }
    }
    void IDChanged(IBlockObject* Element) {
        if (FActive.load()) {
            std::lock_guard<std::mutex> Guard(FLock);
            Update(Element);
        }
    }
    // Back to idle (the vector was emptied).
    void Reset();

private:
    struct TEntry {
        uint32_t ID = 0;
        uint32_t Entries = 0; // how often the element stands in the vector
        bool Counted = false; // it had an ID at its last report
        bool Foreign = false; // its parent was another object when it came
    };

    // These run with FLock held.
    void Activate(const TBOElements& Elements);
    void Enter(IBlockObject* Element);
    void Leave(IBlockObject* Element);
    void Update(IBlockObject* Element);
    void Use(uint32_t ID);
    void Free(uint32_t ID);

    const IBlockObject* FOwner;
    // Read without the lock by the reports; set under the lock before the elements are learnt, so
    // an ID change either finds it set or is already seen by the learning.
    std::atomic<bool> FActive{false};
    std::mutex FLock;
    std::unordered_map<IBlockObject*, TEntry> FEntries;
    std::unordered_map<uint32_t, uint32_t> FUsers; // ID -> elements counted with it
    std::map<uint32_t, uint32_t> FRuns;            // first ID -> last ID of each run of used IDs
    size_t FForeign = 0;
};

} // namespace Bo_ns
