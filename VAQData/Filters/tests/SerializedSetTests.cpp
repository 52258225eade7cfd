// Tests of the set of streamed addresses: its answers against an ordered set through random work.
#include "VAQData/Filters/BlockFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace serializedsettests {

using namespace Bo_ns;

namespace {

const void* At(uintptr_t Address) {
    return reinterpret_cast<const void*>(Address);
}

} // namespace

// Addresses of several shapes, many repeated: every byte of a dense run (neighbouring members),
// the same offset in runs far apart (which start from one slot), scattered heap-like blocks, and
// the null address. The table grows several times on the way.
TEST(SerializedSet, AnswersAsAnOrderedSetThroughRandomWork) {
    std::mt19937_64 Random(20261213);
    std::vector<uintptr_t> Pool;
    const uintptr_t Dense = 0x7f0000001000;
    for (uintptr_t I = 0; I < 3000; ++I)
        Pool.push_back(Dense + I);
    for (uintptr_t I = 0; I < 3000; ++I)
        Pool.push_back(0x550000000040 + (I << 12));
    for (uintptr_t I = 0; I < 3000; ++I)
        Pool.push_back(0x560000000000 + (I << 24) + 8);
    std::uniform_int_distribution<uintptr_t> Heap(0x600000000000, 0x600040000000);
    for (int I = 0; I < 60000; ++I)
        Pool.push_back(Heap(Random) & ~uintptr_t{15});
    Pool.push_back(0);

    TSerialized Set;
    std::set<const void*> Plain;
    std::uniform_int_distribution<size_t> Pick(0, Pool.size() - 1);
    for (int Step = 0; Step < 200000; ++Step) {
        const void* Key = At(Pool[Pick(Random)]);
        if (Random() % 3 == 0) {
            ASSERT_EQ(Set.Contains(Key), Plain.count(Key) != 0) << Step;
        } else {
            ASSERT_EQ(Set.Insert(Key), Plain.insert(Key).second) << Step;
        }
    }
    EXPECT_EQ(Set.Size(), Plain.size());
    EXPECT_GT(Plain.size(), 50000u);
    for (uintptr_t Address : Pool)
        ASSERT_EQ(Set.Contains(At(Address)), Plain.count(At(Address)) != 0);
}

TEST(SerializedSet, StartsEmptyAndCountsTheNullAddressOnce) {
    TSerialized Set;
    EXPECT_TRUE(Set.Empty());
    EXPECT_FALSE(Set.Contains(nullptr));
    EXPECT_FALSE(Set.Contains(&Set));
    EXPECT_TRUE(Set.Insert(nullptr));
    EXPECT_FALSE(Set.Insert(nullptr));
    EXPECT_TRUE(Set.Insert(&Set));
    EXPECT_FALSE(Set.Insert(&Set));
    EXPECT_EQ(Set.Size(), 2u);
}

// A large set leaves its table to the next large set on the thread: the next one must start
// empty, whatever the first held, and must hold all of its own addresses once it grew into it.
TEST(SerializedSet, ALargeSetAfterAnotherKnowsOnlyItsOwnAddresses) {
    constexpr uintptr_t First = 0x610000000000;
    constexpr uintptr_t Second = 0x620000000000;
    {
        TSerialized Set;
        for (uintptr_t I = 0; I < 200000; ++I)
            ASSERT_TRUE(Set.Insert(At(First + 8 * I)));
    }
    for (int Round = 0; Round < 2; ++Round) {
        TSerialized Set;
        for (uintptr_t I = 0; I < 120000; ++I) {
            ASSERT_FALSE(Set.Contains(At(First + 8 * I))) << Round << " " << I;
            ASSERT_TRUE(Set.Insert(At(Second + 24 * I))) << Round << " " << I;
        }
        EXPECT_EQ(Set.Size(), 120000u);
        for (uintptr_t I = 0; I < 120000; ++I)
            ASSERT_TRUE(Set.Contains(At(Second + 24 * I)));
        for (uintptr_t I = 0; I < 200000; I += 7)
            ASSERT_FALSE(Set.Contains(At(First + 8 * I)));
    }
}

} // namespace serializedsettests
