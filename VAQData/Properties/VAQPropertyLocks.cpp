// The locks of property objects: lock records by object address in a table of shards, each with its mutex and
// condition.
#include "VAQData/Properties/VAQPropertyLocks.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Bo_ns::PropertyLocks {

namespace {

struct TLockRecord {
    std::thread::id Writer;   // the exclusive holder, or none
    uint32_t WriterHolds = 0; // its holds, shared ones taken inside the exclusive hold included
    uint32_t Readers = 0;
    uint32_t Waiting = 0;
};

// A shard's mutex is held only to look at a record, never while the caller holds the lock it
// asked for, so one thread waiting in a shard never blocks the holders of other records there.
struct alignas(64) TShard {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::unordered_map<const void*, TLockRecord> Records;
};

constexpr size_t ShardCount = 64;

TShard& ShardOf(const void* Key) {
    static std::array<TShard, ShardCount>* Shards = new std::array<TShard, ShardCount>();
    const auto Word = reinterpret_cast<uintptr_t>(Key);
    return (*Shards)[((Word >> 4) ^ (Word >> 12)) % ShardCount];
}

// Drops the record once nobody holds or waits for it, and wakes the waiters after a release.
void Released(TShard& Shard, std::unordered_map<const void*, TLockRecord>::iterator Pos) {
    const TLockRecord& Record = Pos->second;
    const bool Free = Record.WriterHolds == 0;
    if (Free && Record.Readers == 0 && Record.Waiting == 0)
        Shard.Records.erase(Pos);
    else if (Record.Waiting != 0)
        Shard.Changed.notify_all();
}

} // namespace

void LockShared(const void* Key) {
    TShard& Shard = ShardOf(Key);
    std::unique_lock Lock(Shard.Mutex);
    TLockRecord& Record = Shard.Records[Key];
    const std::thread::id Self = std::this_thread::get_id();
    if (Record.WriterHolds != 0 && Record.Writer == Self) {
        ++Record.WriterHolds;
        return;
    }
    if (Record.WriterHolds != 0) {
        ++Record.Waiting;
        Shard.Changed.wait(Lock, [&] { return Record.WriterHolds == 0; });
        --Record.Waiting;
    }
    ++Record.Readers;
}

void UnlockShared(const void* Key) {
    TShard& Shard = ShardOf(Key);
    std::lock_guard Lock(Shard.Mutex);
    auto Pos = Shard.Records.find(Key);
    if (Pos == Shard.Records.end())
        return;
    TLockRecord& Record = Pos->second;
    if (Record.WriterHolds != 0 && Record.Writer == std::this_thread::get_id())
        --Record.WriterHolds;
    else if (Record.Readers != 0)
        --Record.Readers;
    Released(Shard, Pos);
}

void LockExclusive(const void* Key) {
    TShard& Shard = ShardOf(Key);
    std::unique_lock Lock(Shard.Mutex);
    TLockRecord& Record = Shard.Records[Key];
    const std::thread::id Self = std::this_thread::get_id();
    if (Record.WriterHolds != 0 && Record.Writer == Self) {
        ++Record.WriterHolds;
        return;
    }
    if (Record.WriterHolds != 0 || Record.Readers != 0) {
        ++Record.Waiting;
        Shard.Changed.wait(Lock, [&] { return Record.WriterHolds == 0 && Record.Readers == 0; });
        --Record.Waiting;
    }
    Record.Writer = Self;
    Record.WriterHolds = 1;
}

void UnlockExclusive(const void* Key) {
    TShard& Shard = ShardOf(Key);
    std::lock_guard Lock(Shard.Mutex);
    auto Pos = Shard.Records.find(Key);
    if (Pos == Shard.Records.end())
        return;
    TLockRecord& Record = Pos->second;
    if (Record.WriterHolds != 0 && Record.Writer == std::this_thread::get_id() && --Record.WriterHolds == 0)
        Record.Writer = std::thread::id();
    Released(Shard, Pos);
}

} // namespace Bo_ns::PropertyLocks
