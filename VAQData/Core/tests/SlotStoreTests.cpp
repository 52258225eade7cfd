// Tests of the store of equal blocks: blocks apart and aligned, reuse, chunks given back, other sizes passed on.
#include "VAQData/Core/SlotStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace slotstoretests {

using Bo_ns::TSlotStore;

namespace {

// More blocks than three chunks hold.
size_t ThreeChunksAndMore(const TSlotStore& Store) {
    return 3 * (TSlotStore::ChunkSize / Store.GetBlockSize()) + 7;
}

} // namespace

TEST(SlotStore, BlocksAreApartAlignedAndWritableAcrossChunks) {
    // Every size rounds up to whole 16-byte steps, and a block holds at least the free list's link.
    for (const auto& [Asked, Block] : {std::pair<size_t, size_t>{1, 16}, {8, 16}, {16, 16}, {17, 32}, {440, 448}})
        EXPECT_EQ(TSlotStore(Asked).GetBlockSize(), Block) << Asked;
    TSlotStore Store(440);
    std::vector<uint8_t*> Blocks;
    for (size_t I = 0; I < ThreeChunksAndMore(Store); ++I) {
        auto* Block = static_cast<uint8_t*>(Store.Allocate(440));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(Block) % 16, 0u);
        std::memset(Block, static_cast<int>(I & 0xFF), 440);
        Blocks.push_back(Block);
    }
    std::vector<uint8_t*> Sorted = Blocks;
    std::sort(Sorted.begin(), Sorted.end());
    for (size_t I = 1; I < Sorted.size(); ++I)
        ASSERT_GE(Sorted[I] - Sorted[I - 1], 440) << "blocks overlap";
    for (size_t I = 0; I < Blocks.size(); ++I)
        ASSERT_EQ(Blocks[I][439], static_cast<uint8_t>(I & 0xFF)) << "a block was written through another";
    if (TSlotStore::Pooled()) {
        EXPECT_EQ(Store.GetChunkCount(), 4u);
        EXPECT_EQ(Store.GetLiveCount(), Blocks.size());
    }
    for (uint8_t* Block : Blocks)
        Store.Free(Block, 440);
    if (TSlotStore::Pooled()) {
        // Closing a large project gives its memory back: one empty chunk stays for the next block.
        EXPECT_EQ(Store.GetLiveCount(), 0u);
        EXPECT_EQ(Store.GetChunkCount(), 1u);
    }
}

TEST(SlotStore, FreedBlocksAreReusedAndOneMadeAndFreedKeepsItsChunk) {
    TSlotStore Store(64);
    std::vector<void*> Blocks;
    for (int I = 0; I < 100; ++I)
        Blocks.push_back(Store.Allocate(64));
    for (int I = 0; I < 100; I += 2)
        Store.Free(Blocks[I], 64);
    std::set<void*> Freed;
    for (int I = 0; I < 100; I += 2)
        Freed.insert(Blocks[I]);
    for (int I = 0; I < 100; I += 2) {
        void* Again = Store.Allocate(64);
        if (TSlotStore::Pooled()) {
            EXPECT_EQ(Freed.count(Again), 1u) << "a freed block is used before a fresh one";
        }
        Blocks[I] = Again;
    }
    for (void* Block : Blocks)
        Store.Free(Block, 64);
    for (int I = 0; I < 1000; ++I)
        Store.Free(Store.Allocate(64), 64);
    if (TSlotStore::Pooled()) {
        EXPECT_EQ(Store.GetChunkCount(), 1u);
    }
}

TEST(SlotStore, LargerRequestsGoToTheGlobalOperator) {
    TSlotStore Store(48);
    void* Larger = Store.Allocate(200);
    std::memset(Larger, 1, 200);
    if (TSlotStore::Pooled()) {
        EXPECT_EQ(Store.GetLiveCount(), 0u);
        EXPECT_EQ(Store.GetChunkCount(), 0u);
    }
    Store.Free(Larger, 200);
}

TEST(SlotStore, ThreadsShareOneStore) {
    TSlotStore Store(96);
    std::vector<std::thread> Threads;
    for (int T = 0; T < 4; ++T)
        Threads.emplace_back([&Store, T] {
            std::vector<void*> Mine;
            for (int I = 0; I < 20000; ++I) {
                Mine.push_back(Store.Allocate(96));
                std::memset(Mine.back(), T, 96);
            }
            for (void* Block : Mine)
                if (*static_cast<unsigned char*>(Block) != T)
                    ADD_FAILURE() << "a block was handed out twice";
            for (void* Block : Mine)
                Store.Free(Block, 96);
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    if (TSlotStore::Pooled()) {
        EXPECT_EQ(Store.GetLiveCount(), 0u);
    }
}

} // namespace slotstoretests
