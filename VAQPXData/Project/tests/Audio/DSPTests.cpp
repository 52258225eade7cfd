// DSPs: the module's shared channels, the rating, placing before reserved channels, counting by plug-in group, the
// capacity and the stream; and the rating job with its pending counter.
#include "DSPBlockTestSupport.h"

#include <algorithm>
#include <atomic>

namespace dsptests {

namespace {

using namespace dspblocktest;

using DSP = DSPBlockTest;

const TDSPResource Full = Account({100, 100, 100, 100, 10, 10, 20, 20});

TEST_F(DSP, DSPsOfOneModuleShareTheirChannels) {
    TDSP* A = NewDSP(48, Account({0, 0, 0, 0, 0, 0, 8, 4}));
    TDSP* B = NewDSP(49, Account({0, 0, 0, 0, 0, 0, 8, 6}));
    TDSP* Other = NewDSP(64, Account({0, 0, 0, 0, 0, 0, 32, 32}));
    const TDSPChannelResource Capacity = A->GetChannelCapacity();
    EXPECT_EQ(Capacity.Values[0], 16);
    EXPECT_EQ(Capacity.Values[1], 10);
    EXPECT_EQ(B->GetChannelCapacity().Values[1], 10);
    EXPECT_EQ(Other->GetChannelCapacity().Values[0], 32);

    // A placed block's channels count for the whole module.
    Console->Buses.emplace(3, TBusDouble(u"PGM", 1));
    Fitter().Consts.SumInputsDivider = 1;
    TDSPProcessBlock* Line = NewBlock(0x1215, 3);
    A->InsertProc(Line);
    EXPECT_EQ(B->GetUsedChannels().Values[0], 2);
    EXPECT_EQ(B->GetFreeChannels().Values[0], 14);
    EXPECT_EQ(B->GetFreeChannels().Values[1], 8);
    EXPECT_EQ(Other->GetUsedChannels().Values[0], 0);
}

TEST_F(DSP, AnEmptyDSPAloneOnItsModuleRatesTen) {
    TDSP* Alone = NewDSP(0x21, Full);
    EXPECT_DOUBLE_EQ(Alone->GetRating(), 10.0);
    // The fuller, the smaller.
    Alone->InsertProc(NewBlock(10));
    EXPECT_LT(Alone->GetRating(), 10.0);
}

TEST_F(DSP, BlocksGoBeforeTheReservedChannelsInPlacingOrder) {
    TDSP* Target = NewDSP(16, Full);
    TDSPProcessBlock* Reserved = NewBlock(TDSP::ReservedChannelType);
    Target->InsertProc(Reserved);
    TDSPProcessBlock* First = NewBlock(10, 1);
    TDSPProcessBlock* Second = NewBlock(10, 2);
    const uint32_t Unassigned = Fitter().Blocks->Size();
    Target->InsertProc(First);
    Target->InsertProc(Second);
    ASSERT_EQ(Target->GetSubProcCount(), 3u);
    EXPECT_EQ(Target->GetSubProcAt(0), First);
    EXPECT_EQ(Target->GetSubProcAt(1), Second);
    EXPECT_EQ(Target->GetSubProcAt(2), Reserved);
    // Ownership moved: the blocks left the list they came from and have the DSP's list as parent.
    EXPECT_EQ(Fitter().Blocks->Size(), Unassigned - 2);
    EXPECT_EQ(First->GetParent(), static_cast<IBlockObject*>(&Target->SubProcs()));
    EXPECT_EQ(Target->CountSubProcs(spcStandard), 3);
    EXPECT_TRUE(Target->IsChanged());
}

TEST_F(DSP, CountsByPlugInGroupAndCapacityClearsThePlacedBlocks) {
    TDSP* Target = NewDSP(16, Full);
    TDSPProcessBlock* Fixed = NewBlock(0x1200);
    Fixed->AddSubProc(22, 0, spcStandard);
    Fixed->AddSubProc(23, 0, spcStandard);
    Fixed->AddSubProc(10, 0, spcStandard);
    Target->InsertProc(Fixed);
    EXPECT_EQ(Target->CountProcsOfType(23), 2);
    EXPECT_EQ(Target->CountProcsOfType(10), 1);
    EXPECT_EQ(Target->CountProcsOfType(0x4444), 0);
    // The delay's MaxPerDSP of 2 is reached on this DSP.
    TDSPProcessBlock* More = NewBlock(0x1200);
    More->AddSubProc(23, 0, spcStandard);
    EXPECT_FALSE(More->CheckMaxPerDSP(Target));
    EXPECT_TRUE(NewBlock(10)->CheckMaxPerDSP(Target));

    // The capacity takes the generation from the constant and drops what was placed.
    Console->Overrides[OverrideKeyOf(u"RESOURCE.DSP_PLUGIN_MASK")] = 8;
    Target->SetCapacity(Full);
    EXPECT_EQ(Target->GetSubProcCount(), 0u);
    EXPECT_EQ(Target->GetDSPMask(), 8);
    EXPECT_EQ(Target->GetCapacity(), Full);
}

TEST_F(DSP, StreamsItsChannelsAndPlacedBlocksOnlyWhenWriting) {
    TDSP* Target = NewDSP(16, Full);
    Console->Buses.emplace(3, TBusDouble(u"PGM", 1));
    Fitter().Consts.SumInputsDivider = 1;
    Target->InsertProc(NewBlock(0x1215, 3));
    auto Written = [&](uint32_t Flags) {
        vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
        Filter.Write(u"DSP", static_cast<TDSPProcessBlock*>(Target));
        return Filter.calls;
    };
    const auto Calls = Written(0);
    ASSERT_GE(Calls.size(), 5u);
    EXPECT_EQ(Calls[1], u"Begin Values id=1 option=0 large=0");
    EXPECT_EQ(Calls[2], u"  u16 ChannelsIn=2");
    EXPECT_EQ(Calls[3], u"  u16 ChannelsOut=2");
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), u"BO &SubProcs id=2 {"), 1);
    const auto Bare = Written(0x800);
    EXPECT_EQ(std::count(Bare.begin(), Bare.end(), u"BO &SubProcs id=2 {"), 0);
}

TEST_F(DSP, TheRatingJobCountsPendingRatings) {
    TDSP* Target = NewDSP(16, Full);
    TDSP* Neighbour = NewDSP(17, Full);
    TDSPProcessBlock* Block = NewBlock(10);
    std::atomic<int32_t> Pending{0};
    Vaqsvc_threads::IThreadedJob* Job = Target->PrepareRateJob(Block, &Pending);
    Neighbour->PrepareRateJob(Block, &Pending);
    EXPECT_EQ(Pending.load(), 2);
    EXPECT_EQ(Job->GetName(), "TRateJob");
    EXPECT_FALSE(Job->AutoFree());
    Fitter().Rating = 0.75;
    EXPECT_EQ(Target->GetRateJob()->Run(), 1);
    EXPECT_DOUBLE_EQ(Target->GetRateJob()->GetResult(), 0.75);
    ASSERT_EQ(Fitter().Rated.size(), 1u);
    EXPECT_EQ(Fitter().Rated[0].first, static_cast<IDSP*>(Target));
    EXPECT_EQ(Fitter().Rated[0].second, static_cast<IDSPProcessBlock*>(Block));
    Job->DoTheWork(); // the block was forgotten: nothing more to rate
    EXPECT_EQ(Pending.load(), 1);
    EXPECT_EQ(Target->GetFittingProcessor(), static_cast<IFittingProcessor*>(&Fitter()));

    // A DSP outside a fitting processor rates nothing and still counts down.
    TPXObjectVec Loose(FindPXClassID("TDSP"), nullptr, 2, u"DSP", 0);
    auto* Outside = dynamic_cast<TDSP*>(Loose.Add(InvalidIndex));
    ASSERT_NE(Outside, nullptr);
    EXPECT_EQ(Outside->GetFittingProcessor(), nullptr);
    Outside->PrepareRateJob(Block, &Pending);
    EXPECT_EQ(Pending.load(), 2);
    EXPECT_EQ(Outside->GetRateJob()->Run(), 1);
    EXPECT_DOUBLE_EQ(Outside->GetRateJob()->GetResult(), 0.0);
    EXPECT_EQ(Fitter().Rated.size(), 1u);

    // Released, the job is gone and the DSP makes a new one when asked again.
    Outside->GetRateJob()->Release();
    EXPECT_EQ(Outside->GetRateJob(), nullptr);
    EXPECT_NE(Outside->PrepareRateJob(Block, &Pending), nullptr);
}

} // namespace

} // namespace dsptests
