// Tests of the object vectors' ID index: every operation agrees with an ordered map, also across growth and the moves
// of deletion.
#include "VAQData/Containers/BlockIDIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

// This file's own names, apart from those of the other test files built with it.
namespace blockidindextests {

using namespace Bo_ns;

namespace {

IBlockObject* Element(uint32_t N) {
    return reinterpret_cast<IBlockObject*>(static_cast<uintptr_t>(N) * 16);
}

// Random sets, replacements and erasures over a small and a wide ID range (the small range makes
// long probe runs and many moves on erasure), checked against a map after every step.
TEST(BlockIDIndex, AgreesWithAMapThroughRandomWork) {
    for (uint32_t Range : {40u, 100000u}) {
        std::mt19937 Random(Range);
        TBlockIDIndex Index;
        std::map<uint32_t, IBlockObject*> Expected;
        for (int Step = 0; Step < 20000; ++Step) {
            const uint32_t ID = Random() % Range;
            const uint32_t Action = Random() % 3;
            if (Action < 2) {
                Index.Set(ID, Element(Step + 1));
                if (ID != 0)
                    Expected[ID] = Element(Step + 1);
            } else {
                Index.Erase(ID);
                Expected.erase(ID);
            }
            ASSERT_EQ(Index.size(), Expected.size()) << "step " << Step;
            const uint32_t Probe = Random() % Range;
            auto Found = Expected.find(Probe);
            ASSERT_EQ(Index.Find(Probe), Found != Expected.end() ? Found->second : nullptr) << "step " << Step;
        }
        for (const auto& [ID, Object] : Expected)
            ASSERT_EQ(Index.Find(ID), Object);
        Index.Clear();
        EXPECT_EQ(Index.size(), 0u);
        EXPECT_EQ(Index.Find(1), nullptr);
    }
}

TEST(BlockIDIndex, IDZeroIsNeverEntered) {
    TBlockIDIndex Index;
    Index.Set(0, Element(1));
    EXPECT_EQ(Index.size(), 0u);
    EXPECT_EQ(Index.Find(0), nullptr);
    Index.Erase(0);
    Index.Set(0xFFFFFFFFu, Element(2));
    EXPECT_EQ(Index.Find(0xFFFFFFFFu), Element(2));
}

} // namespace

namespace {

// Shrinking keeps every entry findable, leaves the table at most three quarters full, and the
// table goes on growing and erasing correctly at the odd capacities it leaves.
TEST(BlockIDIndex, ShrinkToFitKeepsEntriesAndTheTableWorking) {
    for (uint32_t Count : {1u, 5u, 7813u}) {
        TBlockIDIndex Index;
        for (uint32_t ID = 1; ID <= Count; ++ID)
            Index.Set(ID * 7, Element(ID));
        Index.ShrinkToFit();
        EXPECT_LE(Index.size() * 4, Index.capacity() * 3) << Count;
        EXPECT_LT(Index.capacity(), Count * 2 + 8) << Count;
        for (uint32_t ID = 1; ID <= Count; ++ID)
            ASSERT_EQ(Index.Find(ID * 7), Element(ID)) << Count;
        EXPECT_EQ(Index.Find(3), nullptr);
        // Erase every other entry, then add as many again: growth and back-moves at the new size.
        for (uint32_t ID = 1; ID <= Count; ID += 2)
            Index.Erase(ID * 7);
        for (uint32_t ID = 1; ID <= Count; ++ID)
            Index.Set(ID * 7 + 1, Element(ID + Count));
        for (uint32_t ID = 1; ID <= Count; ++ID) {
            ASSERT_EQ(Index.Find(ID * 7), ID % 2 == 1 ? nullptr : Element(ID)) << Count;
            ASSERT_EQ(Index.Find(ID * 7 + 1), Element(ID + Count)) << Count;
        }
    }
    TBlockIDIndex Empty;
    Empty.Set(4, Element(1));
    Empty.Erase(4);
    Empty.ShrinkToFit();
    EXPECT_EQ(Empty.capacity(), 0u);
    Empty.Set(4, Element(2));
    EXPECT_EQ(Empty.Find(4), Element(2));
}

} // namespace

} // namespace blockidindextests
