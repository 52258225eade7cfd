// Bad input of the DSP fitting: stored strategies, constants and processing out of range end with a result, in
// bounded work, with every block owned once.
#include "VAQPXData/Project/tests/Audio/FittingTestSupport.h"

#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace fittingbadinputtests {

using namespace fittingtest;

class TFittingBadInputApp : public Vaqapp::TVAQAppBase {
public:
    TFittingBadInputApp() : TVAQAppBase(0) {}
    uint32_t GetVAQMode() override { return 1; }
};

class FittingBadInput : public FittingTest {
protected:
    // Every block of the run is in exactly one place: a DSP or the unplaced list.
    void ExpectEveryBlockOwnedOnce() {
        std::set<TDSPProcessBlock*> Seen;
        size_t Count = 0;
        for (uint32_t I = 0; I < Proc().GetDSPCount(); ++I) {
            TDSP* DSP = Proc().GetDSPAt(I);
            for (uint32_t B = 0; B < DSP->GetSubProcCount(); ++B, ++Count) {
                EXPECT_EQ(DSP->GetSubProcAt(B)->GetParent(), &DSP->SubProcs());
                Seen.insert(DSP->GetSubProcAt(B));
            }
        }
        for (uint32_t I = 0; I < Proc().GetUnassignedCount(); ++I, ++Count)
            Seen.insert(Proc().GetUnassignedAt(I));
        EXPECT_EQ(Seen.size(), Count);
        EXPECT_EQ(Proc().IsFitted(), Proc().GetLoad() != 101.0);
    }
    // A mixer with one fader on layer 0 and the buses.
    void AddMixerWithBuses(uint32_t Buses) {
        auto* Fader = Fit->Add<TFitFader>(Fit->Audio.Faders.get(), 1u);
        Fader->Use(0, Fit->Add<TFitFaderCh>(Fit->Audio.FaderChs.get(), 1u, false));
        TFitMixer& Mixer = Fit->AddMixer(1);
        Mixer.Faders.push_back(Fader);
        for (uint32_t I = 0; I < Buses; ++I)
            Mixer.SumBuses.push_back(std::make_unique<TFitBus>(I));
    }
    vaqtest::TWatchdog Watchdog{std::chrono::seconds(120)};
};

TEST_F(FittingBadInput, UnknownStoredStrategiesRunAsAuto) {
    Fit->AddModule(1, 2, Account({1000, 1000, 2000000, 1000, 10, 0, 32, 32}));
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1u, std::initializer_list<int32_t>{10});
    TFittingBadInputApp App;
    for (int32_t Value : {-1, 4, INT_MAX}) {
        Proc().SetForcedStrategy(Value);
        Proc().SetUsedStrategy(Value);
        // The first try has no strategy and fails; the second runs Group.
        EXPECT_TRUE(Proc().UpdateFitting()) << Value;
        EXPECT_EQ(Proc().GetUsedStrategy(), TFittingProcessor::stGroup) << Value;
        ExpectEveryBlockOwnedOnce();
    }
}

TEST_F(FittingBadInput, OutOfRangeConstantsEndWithAResult) {
    const struct {
        const char16_t* Key;
        int32_t Value;
    } Cases[] = {
        {u"RESOURCE.MAX_SUM_LINES", -1},     {u"RESOURCE.MAX_SUM_LINES", 1},
        {u"RESOURCE.SUM_INPUTS_DIVIDER", 0}, {u"RESOURCE.SUM_INPUTS_DIVIDER", -5},
        {u"RESOURCE.SOF_INPUTS_DIVIDER", 0}, {u"RESOURCE.MIN_OF_COUNT", -3},
        {u"RESOURCE.MIN_SOF_COUNT", 100000}, {u"RESOURCE.FIT_MACRO_PROC_SUMBLOCK", 0},
    };
    Fit->AddModule(1, 2, Account({100000, 100000, 100000, 200, 1000, 0, 64, 64}));
    AddMixerWithBuses(12);
    Fit->HostsTalkback = true;
    Fit->Talkback.Members = {1, 2, 3};
    for (uint32_t I = 0; I < 5; ++I)
        Fit->Add<TFitPropObject>(Fit->Audio.OutputFcts.get(), I);
    Fit->Add<TFitSuperOutput>(Fit->Audio.SuperOutputFcts.get(), 1u, 3u);
    for (const auto& Case : Cases) {
        Fit->Const(Case.Key, Case.Value);
        Proc().UpdateFitting();
        ExpectEveryBlockOwnedOnce();
        Fit->Const(Case.Key, Case.Key == std::u16string_view(u"RESOURCE.FIT_MACRO_PROC_SUMBLOCK") ? 0x1214 : 1);
    }
}

TEST_F(FittingBadInput, ManyOutputFunctionsWithBlockSizesOfOneAndBelowZero) {
    Fit->AddModule(1, 1, Account({100000000, 100000000, 100000000, 100000000, 100000000, 0, 64, 64}));
    for (uint32_t I = 0; I < 10000; ++I)
        Fit->Add<TFitPropObject>(Fit->Audio.OutputFcts.get(), I);
    ASSERT_TRUE(Proc().InitDSPs());
    Fit->Const(u"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", 1);
    EXPECT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(Proc().GetUnassignedCount(), 10000u);
    // One block of all lines: adding a line looks for a filler among the lines before, so the block
    // is kept at 2,000 lines here to bound the work.
    Fit->Audio.OutputFcts->DeleteAll();
    for (uint32_t I = 0; I < 2000; ++I)
        Fit->Add<TFitPropObject>(Fit->Audio.OutputFcts.get(), I);
    Fit->Const(u"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", -1);
    EXPECT_TRUE(Proc().UpdateFitting());
    ExpectEveryBlockOwnedOnce();
    EXPECT_EQ(Proc().GetDSPAt(0)->GetSubProcCount(), 1u);
}

TEST_F(FittingBadInput, NegativeDeviceLimitFailsOnlyWhenTheFunctionIsUsed) {
    TDSPFunctionsInfo::ReadIniText(std::string(dspblocktest::BlockTestIni) +
                                   "[NoneNet]\r\nFunctionID=31\r\nDSPMask=4\r\nLabel=N\r\nMaxPerDevice=-1\r\n");
    Fit->AddModule(1, 1, Account({1000, 1000, 1000, 1000, 100, 0, 8, 8}));
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1u, std::initializer_list<int32_t>{10});
    EXPECT_TRUE(Proc().UpdateFitting());
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 2u, std::initializer_list<int32_t>{31});
    EXPECT_FALSE(Proc().UpdateFitting());
    ExpectEveryBlockOwnedOnce();
}

TEST_F(FittingBadInput, LayerWith256PluginsAndMixerWithoutFaders) {
    Fit->AddModule(1, 1, Account({1000000, 1000000, 1000000, 1000000, 1000000, 0, 64, 64}));
    Fit->AddMixer(1);
    auto* Fader = Fit->Add<TFitFader>(Fit->Audio.Faders.get(), 1u);
    auto* Channel = Fit->Add<TFitFaderCh>(Fit->Audio.FaderChs.get(), 1u, false);
    Fader->Use(0, Channel);
    for (int32_t I = 0; I < 256; ++I)
        Fader->Use(0, Channel, {I % 2 == 0 ? 10 : 61});
    EXPECT_TRUE(Proc().UpdateFitting());
    ExpectEveryBlockOwnedOnce();
    ASSERT_EQ(Proc().GetDSPAt(0)->GetSubProcCount(), 1u);
    EXPECT_EQ(Proc().GetDSPAt(0)->GetSubProcAt(0)->GetSubProcCount(), 256u);
}

} // namespace fittingbadinputtests
