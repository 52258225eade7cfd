// THWRecordContainers: making, locking and streaming of the containers that records make on first use.
#include "HWDB/Records/HWRecordContainers.h"

#include "HWDB/Records/HWRelations.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

constexpr size_t CreationLocks = 64;

std::mutex& CreationLock(const void* Owner) noexcept {
    static std::mutex Locks[CreationLocks];
    const size_t Hash = std::hash<const void*>()(Owner);
    return Locks[(Hash ^ (Hash >> 6) ^ (Hash >> 12)) % CreationLocks];
}

THWDBObjectVector* NewContainer(const THWContainerDef& Def, IBlockObject* Owner) {
    if (Def.ElementClassID == nullptr)
        return new THWRelations(Owner, Def.ID, Def.Name);
    return new THWDBObjectVector(Def.ElementClassID, Owner, Def.ID, Def.Name);
}

// Empty containers that belong to no record, one per definition and thread. One stands in for a
// never-made container when the stream holds no block of its id: the filter then reads nothing
// into it, exactly as into an empty container of the record. They are never destroyed (nothing
// runs at a thread's or the program's end but handing them back), and a thread that ends hands
// its own to the next.
using TStandIns = std::vector<std::pair<const THWContainerDef*, THWDBObjectVector*>>;

struct TStandInPool {
    std::mutex Lock;
    TStandIns Free;
};

TStandInPool& StandInPool() {
    static TStandInPool* const Pool = new TStandInPool;
    return *Pool;
}

struct TThreadStandIns {
    TStandIns Held;
    ~TThreadStandIns() {
        TStandInPool& Pool = StandInPool();
        std::lock_guard<std::mutex> Guard(Pool.Lock);
        Pool.Free.insert(Pool.Free.end(), Held.begin(), Held.end());
    }
};

THWDBObjectVector* StandIn(const THWContainerDef& Def) {
    thread_local TThreadStandIns Mine;
    for (const auto& Entry : Mine.Held)
        if (Entry.first == &Def)
            return Entry.second;
    THWDBObjectVector* Taken = nullptr;
    {
        TStandInPool& Pool = StandInPool();
        std::lock_guard<std::mutex> Guard(Pool.Lock);
        for (auto It = Pool.Free.begin(); It != Pool.Free.end(); ++It) {
            if (It->first == &Def) {
                Taken = It->second;
                Pool.Free.erase(It);
                break;
            }
        }
    }
    if (Taken == nullptr)
        Taken = NewContainer(Def, nullptr);
    Mine.Held.emplace_back(&Def, Taken);
    return Taken;
}

} // namespace

THWDBObjectVector* MakeHWContainer(const THWContainerDef& Def, std::atomic<THWDBObjectVector*>& Slot,
                                   IBlockObject* Owner) {
    std::lock_guard<std::mutex> Lock(CreationLock(Owner));
    THWDBObjectVector* Made = Slot.load(std::memory_order_relaxed);
    if (Made == nullptr) {
        Made = NewContainer(Def, Owner);
        Slot.store(Made, std::memory_order_release);
    }
    return Made;
}

void StreamHWContainer(TBlockFilter* Filter, const char16_t* BlockName, const THWContainerDef& Def,
                       std::atomic<THWDBObjectVector*>& Slot, IBlockObject* Owner) {
    THWDBObjectVector* Container = Slot.load(std::memory_order_acquire);
    if (Container == nullptr) {
        const int32_t State = Filter->GetState();
        // The passes that empty an object or clear it for deletion have nothing to do in a
        // container that does not exist.
        if (State == bfsInitDefaults || State == bfsInitValues)
            return;
        // The binary forms write no block for an empty container (nor for none), and their
        // look-ahead tells whether the container's block comes next.
        if ((State == bfsWriting || State == bfsReading) && MemoCast<TBinaryFilter>(Filter) != nullptr) {
            if (State == bfsWriting)
                return;
            if (Filter->PeekNextBlockID() != static_cast<int32_t>(Def.ID)) {
                THWDBObjectVector* Empty = StandIn(Def);
                IBlockObject* Object = Empty;
                Filter->DoIONamedBO(BlockName, Object, static_cast<int32_t>(Def.ID));
                // A block of another id is never read into it; should one have been, it is dropped
                // with an error rather than kept under no record.
                if (Empty->Size() != 0) {
                    Empty->ClearWithoutNotify();
                    Filter->SetResult(bfrFirstError, BlockName);
                }
                return;
            }
        }
        Container = MakeHWContainer(Def, Slot, Owner);
    }
    IBlockObject* Object = Container;
    Filter->DoIONamedBO(BlockName, Object, static_cast<int32_t>(Def.ID));
}

} // namespace Hwinfo_ns
