// Tests of the DSP resource accounts: counters, saturating arithmetic, fitting, load figures and the dump text.
#include "VAQDSPData/DSPResource.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

namespace dspresourcetests {

using Dspfunctions_ns::TDSPChannelResource;
using Dspfunctions_ns::TDSPResource;

TDSPResource Account(std::initializer_list<int32_t> Values) {
    TDSPResource R;
    int32_t I = 0;
    for (const int32_t V : Values)
        R.SetValue(I++, V);
    return R;
}

TEST(DSPResource, CountersAndIndexes) {
    TDSPResource R;
    R.SetHeapJ(1);
    R.SetHeapK(2);
    R.SetSDRAM(3);
    R.SetTicks(4);
    R.SetCount(5);
    R.SetCacheMissTicks(6);
    R.SetChIn(7);
    R.SetChOut(8);
    for (int32_t I = 0; I < 8; ++I)
        EXPECT_EQ(R.GetValue(I), I + 1);
    EXPECT_EQ(R.GetValue(8), 0);
    EXPECT_EQ(R.GetValue(-1), 0);
    const TDSPResource Before = R;
    R.SetValue(8, 99);
    R.SetValue(-1, 99);
    EXPECT_EQ(R, Before);
    R.Clear();
    EXPECT_EQ(R, TDSPResource());
}

TEST(DSPResource, ArithmeticStaysInRange) {
    const TDSPResource A = Account({1, 2, 3, 4, 5, 6, 7, 8});
    const TDSPResource B = Account({10, 20, 30, 40, 50, 60, 70, 80});
    EXPECT_EQ(A + B, Account({11, 22, 33, 44, 55, 66, 77, 88}));
    EXPECT_EQ(B - A, Account({9, 18, 27, 36, 45, 54, 63, 72}));
    TDSPResource Sum = A;
    Sum += B;
    EXPECT_EQ(Sum, A + B);
    // Large plug-in memories summed over many instances stop at the int32 limits instead of wrapping.
    const int32_t Max = std::numeric_limits<int32_t>::max();
    const int32_t Min = std::numeric_limits<int32_t>::min();
    TDSPResource Big = Account({0, 0, 2880002});
    TDSPResource Total;
    for (int I = 0; I < 1000; ++I)
        Total += Big;
    EXPECT_EQ(Total.GetMemPlugIn(), Max);
    EXPECT_EQ((Account({Max}) + Account({1})).GetMemCode(), Max);
    EXPECT_EQ((Account({Min}) - Account({1})).GetMemCode(), Min);
    EXPECT_EQ((Account({0}) - Account({Min})).GetMemCode(), Max);
}

TEST(DSPResource, FitsInSkipsTheCacheMissTicks) {
    const TDSPResource Limit = Account({10, 10, 10, 10, 1, 0, 2, 2});
    EXPECT_TRUE(TDSPResource::FitsIn(Account({10, 10, 10, 10, 1, 500, 2, 2}), Limit));
    for (int32_t I : {0, 1, 2, 3, 4, 6, 7}) {
        TDSPResource Over = Limit;
        Over.SetValue(I, Limit.GetValue(I) + 1);
        EXPECT_FALSE(TDSPResource::FitsIn(Over, Limit)) << I;
    }
    EXPECT_TRUE(TDSPResource::FitsIn(Account({-5}), Account({0})));
}

TEST(DSPResource, LoadFigures) {
    EXPECT_DOUBLE_EQ(TDSPResource::LoadFactor(TDSPResource(), TDSPResource()), 7.0);
    EXPECT_DOUBLE_EQ(TDSPResource::LoadFactor(Account({50, 0, 0, 25, 1, 0}), Account({100, 100, 100, 100, 1, 10})),
                     2.75);
    // The channels take no part in the load.
    EXPECT_DOUBLE_EQ(TDSPResource::LoadFactor(Account({0, 0, 0, 0, 0, 0, 9, 9}), Account({1, 1, 1, 1, 1, 1, 1, 1})),
                     1.0);
    // (a - b) * (a / limit) over the counters with a limit: 0: (8-4)*(8/16) = 2; 3: (3-9)*(3/6) = -3; the
    // channels only with AllCounters: 6: (4-0)*(4/8) = 2.
    const TDSPResource A = Account({8, 5, 0, 3, 0, 0, 4, 0});
    const TDSPResource B = Account({4, 1, 0, 9, 0, 0, 0, 0});
    const TDSPResource Limit = Account({16, 0, 0, 6, 0, 0, 8, 0});
    EXPECT_DOUBLE_EQ(TDSPResource::WeightedDelta(A, B, Limit, false), -1.0);
    EXPECT_DOUBLE_EQ(TDSPResource::WeightedDelta(A, B, Limit, true), 1.0);
    // 1 + 3/4 + 1 (no capacity) for the two channel counters.
    EXPECT_DOUBLE_EQ(Dspfunctions_ns::ChannelLoad(TDSPChannelResource{{3, 5}, 2}, TDSPChannelResource{{4, 0}, 2}),
                     2.75);
    EXPECT_DOUBLE_EQ(Dspfunctions_ns::ChannelLoad(TDSPChannelResource{{3, 5}, 1}, TDSPChannelResource{{4, 0}, 2}),
                     1.75);
}

TEST(DSPResource, Dump) {
    EXPECT_EQ(TDSPResource().Dump(), u"#  0 MCPI:    0 MDPI:    0 MPlug:    0 Ticks:    0(0) CIn:  0 COut:  0");
    EXPECT_EQ(Account({192, 10, 241, 154, 1, 7, 64, 64}).Dump(),
              u"#  1 MCPI:  192 MDPI:   10 MPlug:  241 Ticks:  154(7) CIn: 64 COut: 64");
}

} // namespace dspresourcetests
