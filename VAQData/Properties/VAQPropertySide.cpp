// The table of the words that properties keep apart from themselves: tags and owners apart from their block's.
#include "VAQData/Properties/VAQPropertySide.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace Bo_ns {

namespace PropertySide {

namespace {

struct TWords {
    IVAQPropertyManagerIntern* Owner = nullptr;
    uintptr_t Tag = 0;
};

// Sharded by address, so that threads working on different objects rarely meet.
struct TShard {
    std::mutex Mutex;
    std::unordered_map<const void*, TWords> Words;
};

constexpr size_t ShardCount = 32;

TShard& ShardOf(const void* Property) noexcept {
    // Left alive at exit: properties of static objects may still end after the table would.
    static auto* Shards = new std::array<TShard, ShardCount>();
    const auto Address = reinterpret_cast<uintptr_t>(Property);
    return (*Shards)[(Address >> 4 ^ Address >> 12) % ShardCount];
}

// Drops an entry whose words are all empty.
void Tidy(TShard& Shard, std::unordered_map<const void*, TWords>::iterator Entry) {
    if (Entry->second.Owner == nullptr && Entry->second.Tag == 0)
        Shard.Words.erase(Entry);
}

} // namespace

IVAQPropertyManagerIntern* Owner(const void* Property) noexcept {
    TShard& Shard = ShardOf(Property);
    std::lock_guard Lock(Shard.Mutex);
    auto Found = Shard.Words.find(Property);
    return Found != Shard.Words.end() ? Found->second.Owner : nullptr;
}

void SetOwner(const void* Property, IVAQPropertyManagerIntern* Owner) {
    TShard& Shard = ShardOf(Property);
    std::lock_guard Lock(Shard.Mutex);
    auto Entry = Shard.Words.try_emplace(Property).first;
    Entry->second.Owner = Owner;
    Tidy(Shard, Entry);
}

uintptr_t Tag(const void* Property) noexcept {
    TShard& Shard = ShardOf(Property);
    std::lock_guard Lock(Shard.Mutex);
    auto Found = Shard.Words.find(Property);
    return Found != Shard.Words.end() ? Found->second.Tag : 0;
}

void SetTag(const void* Property, uintptr_t Tag) {
    TShard& Shard = ShardOf(Property);
    std::lock_guard Lock(Shard.Mutex);
    auto Entry = Shard.Words.try_emplace(Property).first;
    Entry->second.Tag = Tag;
    Tidy(Shard, Entry);
}

void Forget(const void* Property) noexcept {
    TShard& Shard = ShardOf(Property);
    std::lock_guard Lock(Shard.Mutex);
    Shard.Words.erase(Property);
}

} // namespace PropertySide

} // namespace Bo_ns
