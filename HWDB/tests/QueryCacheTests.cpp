// Tests of the element-query answer cache: random keys against a plain map, and readers while a writer grows it.
#include "HWDB/Core/HWQueryCache.h"

#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace querycachetests {

using Hwinfo_ns::THWQueryCache;

namespace {

std::unique_ptr<Bo_ns::TObjectsList> List() {
    return std::make_unique<Bo_ns::TObjectsList>();
}

} // namespace

TEST(QueryCache, AgreesWithAPlainMapThroughRandomKeys) {
    // Keys as the part makes them (kind, by-name flag, block bits, name hash), drawn from small
    // ranges so that many repeat, plus pairs whose halves fold alike (only their probing differs).
    std::mt19937 random(5);
    THWQueryCache cache;
    std::map<std::pair<uint64_t, uint64_t>, Bo_ns::TObjectsList*> plain;
    auto randomKey = [&] {
        const uint64_t high = uint64_t{random() % 2} << 32 | (random() % 24);
        const uint64_t low = uint64_t{random() % 64} << 32 | (random() % 3 == 0 ? random() : random() % 4);
        return THWQueryCache::TKey{high, low};
    };
    for (int step = 0; step < 5000; ++step) {
        const THWQueryCache::TKey key = randomKey();
        const auto known = plain.find({key.High, key.Low});
        ASSERT_EQ(cache.Find(key), known == plain.end() ? nullptr : known->second) << step;
        auto list = List();
        Bo_ns::TObjectsList* offered = list.get();
        const auto [held, inserted] = cache.Insert(key, std::move(list));
        ASSERT_EQ(inserted, known == plain.end()) << step;
        if (inserted) {
            ASSERT_EQ(held, offered);
            plain[{key.High, key.Low}] = held;
        } else {
            ASSERT_EQ(held, known->second);
        }
    }
    EXPECT_EQ(cache.Size(), plain.size());
    for (const auto& [key, list] : plain)
        EXPECT_EQ(cache.Find({key.first, key.second}), list);
    // Keys whose halves fold to the same first slot are kept apart.
    THWQueryCache mixed;
    const THWQueryCache::TKey a{1, 0};
    const THWQueryCache::TKey b{0, 1ull << 24};
    const auto [listA, insertedA] = mixed.Insert(a, List());
    const auto [listB, insertedB] = mixed.Insert(b, List());
    EXPECT_TRUE(insertedA && insertedB);
    EXPECT_NE(listA, listB);
    EXPECT_EQ(mixed.Find(a), listA);
    EXPECT_EQ(mixed.Find(b), listB);
    EXPECT_EQ(mixed.Find({0, 1}), nullptr);
}

TEST(QueryCache, ReadersFindEveryPublishedAnswerWhileTheTableGrows) {
    vaqtest::TWatchdog watchdog;
    THWQueryCache cache;
    constexpr int Keys = 4000;
    std::vector<Bo_ns::TObjectsList*> lists(Keys, nullptr);
    std::atomic<int> published{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (published.load(std::memory_order_acquire) < Keys) {
                const int upTo = published.load(std::memory_order_acquire);
                for (int i = 0; i < upTo; i += 29)
                    if (cache.Find({uint64_t(i % 7), uint64_t(i) << 32}) != lists[i])
                        wrong.fetch_add(1);
                if (cache.Find({0, uint64_t{Keys} << 32}) != nullptr)
                    wrong.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < Keys; ++i) {
        lists[i] = cache.Insert({uint64_t(i % 7), uint64_t(i) << 32}, List()).first;
        published.store(i + 1, std::memory_order_release);
    }
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace querycachetests
