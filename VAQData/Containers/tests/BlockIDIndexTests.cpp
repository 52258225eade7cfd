// Tests of the object vectors' ID index: every operation agrees with an ordered map, also across growth and the moves of deletion.
#include "VAQData/Containers/BlockIDIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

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
