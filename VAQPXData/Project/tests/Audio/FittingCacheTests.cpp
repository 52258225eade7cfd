// The kept use of the process blocks: fitting runs on generated consoles give the same result with and without it, and
// with it a large console's run computes each node's use only a bounded number of times.
#include "VAQPXData/Project/tests/Audio/FittingTestSupport.h"

#include "TestSupport/FitConsoleGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fittingcachetests {

using namespace fittingtest;

// The built-in function table, whose macro rows the generated consoles name; the kept use is on again
// after each test.
class FittingCacheTest : public FittingTest {
protected:
    void SetUp() override {
        FittingTest::SetUp();
        TDSPFunctionsInfo::ReadIniText(TDSPFunctionsInfo::GetBuiltInText());
    }
    void TearDown() override {
        TDSPProcessBlock::SetUsedCaching(true);
        FittingTest::TearDown();
    }
};

// The nodes of every block of the run, placed or not.
uint64_t CountNodes(TDSPProcessBlock& Block) {
    uint64_t Count = 1;
    for (uint32_t I = 0; I < Block.GetSubProcCount(); ++I)
        Count += CountNodes(*Block.GetSubProcAt(I));
    return Count;
}

TEST_F(FittingCacheTest, RunsAreTheSameWithAndWithoutTheKeptUse) {
    const int32_t Masks[] = {0x04, 0x08, 0x01};
    for (uint32_t Seed = 0; Seed < 50; ++Seed) {
        // A small console of the seed's own: sizes first, then the choices inside it.
        const TFitPick Sizes = SeededPick(Seed * 7919 + 1);
        TFitShape Shape;
        Shape.Mask = Masks[Seed % 3];
        Shape.MaxSumLines = Seed % 2 == 0 ? 1 : 64;
        Shape.Modules = 1 + static_cast<int32_t>(Sizes(3));
        Shape.DSPsPerModule = 1 + static_cast<int32_t>(Sizes(4));
        Shape.Faders = static_cast<int32_t>(Sizes(7));
        Shape.Layers = 1 + static_cast<int32_t>(Sizes(4));
        Shape.PluginsMax = static_cast<int32_t>(Sizes(5));
        Shape.FixedProcs = static_cast<int32_t>(Sizes(6));
        Shape.LevelDetectors = static_cast<int32_t>(Sizes(6));
        Shape.Mixers = static_cast<int32_t>(Sizes(3));
        Shape.BusesPerMixer = static_cast<int32_t>(Sizes(12));
        Shape.CleanFeedsPerMixer = static_cast<int32_t>(Sizes(3));
        Shape.OutputFcts = static_cast<int32_t>(Sizes(80));
        Shape.SuperOutputFcts = static_cast<int32_t>(Sizes(3));
        Shape.Downmixes = static_cast<int32_t>(Sizes(3));
        Shape.TalkbackMembers = static_cast<int32_t>(Sizes(12));
        Shape.Limits[3] = Sizes(2) != 0 ? 300 : 2000;
        std::u16string Results[2];
        for (bool Kept : {false, true}) {
            TDSPProcessBlock::SetUsedCaching(Kept);
            TFitConsole Console;
            GenerateFitConsole(Console, Shape, SeededPick(Seed));
            Console.Processor->SetUsedStrategy(Seed % 4 < 2 ? TFittingProcessor::stSpread : TFittingProcessor::stGroup);
            Console.Processor->UpdateFitting();
            EXPECT_EQ(CheckFitting(*Console.Processor), "") << "seed " << Seed << (Kept ? ", kept" : "");
            Results[Kept ? 1 : 0] = FittingText(*Console.Processor);
        }
        EXPECT_EQ(Results[1], Results[0]) << "seed " << Seed << ", mask " << Shape.Mask;
    }
}

// Each trial (a block rated on a DSP) asks the DSP and the block for their use a few times; with the use kept,
// only the nodes a placement or a split changed are computed again. A try rates each block on each DSP at most
// once, besides the failed rating before each split.
TEST_F(FittingCacheTest, ALargeConsoleComputesEachNodeABoundedNumberOfTimes) {
    TFitConsole Console;
    GenerateFitConsole(Console, FitBenchShape('M'), SeededPick(72));
    TFittingProcessor& Proc = *Console.Processor;
    ASSERT_TRUE(Proc.ResetFitting());
    const uint64_t Built = Proc.GetUnassignedCount();
    TDSPProcessBlock::ResetUsedComputations();
    ASSERT_TRUE(Proc.UpdateFitting());
    const uint64_t Computed = TDSPProcessBlock::GetUsedComputations();
    uint64_t Blocks = Proc.GetUnassignedCount();
    uint64_t Nodes = 0;
    for (uint32_t D = 0; D < Proc.GetDSPCount(); ++D) {
        Blocks += Proc.GetDSPAt(D)->GetSubProcCount();
        Nodes += CountNodes(*Proc.GetDSPAt(D));
    }
    // Every block (splits included) rated on every DSP, and once more on every DSP for each split (the rating
    // that failed before it), is the most trials a try makes.
    ASSERT_GE(Blocks, Built);
    const uint64_t Splits = Blocks - Built;
    const uint64_t Trials = Blocks * Proc.GetDSPCount();
    EXPECT_GT(Blocks, 800u);
    EXPECT_GE(Proc.GetTrials(), Built * Proc.GetDSPCount());
    EXPECT_LE(Proc.GetTrials(), (Blocks + Splits) * Proc.GetDSPCount());
    EXPECT_LE(Computed, 4 * Trials + Nodes) << Blocks << " blocks, " << Nodes << " nodes";
}

} // namespace fittingcachetests
