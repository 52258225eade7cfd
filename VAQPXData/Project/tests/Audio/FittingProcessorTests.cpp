// Tests of the DSP fitting: the run and its strategies, the load, the blocks built from a console's processing, the
// placing and rating on the DSPs, the splits of sum and talkback blocks, and the stream of the processor.
#include "VAQPXData/Project/tests/Audio/FittingTestSupport.h"

#include "VAQPXData/Audio/FittingReport.h"

#include "Platform/DebugOutput.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace fittingprocessortests {

using namespace fittingtest;

// Rows the fitting tests add to the block tests' table: the level detector types, the talkback
// block, a function with a device limit and the functions the level detectors count as.
const char* const FittingExtraIni =
    "[LevelDetectNet]\r\nFunctionID=0x1202\r\nDSPMask=4\r\nLabel=Level\r\nTicks=5\r\n"
    "[LevelDetectTPNet]\r\nFunctionID=0x1203\r\nDSPMask=4\r\nLabel=TP\r\nTicks=5\r\n"
    "[LevelDetectVUNet]\r\nFunctionID=0x1204\r\nDSPMask=4\r\nLabel=VU\r\nTicks=5\r\n"
    "[LoudnessNet]\r\nFunctionID=0x120A\r\nDSPMask=4\r\nLabel=Loudness\r\nTicks=5\r\n"
    "[TalkbackBlockNet]\r\nFunctionID=0x1216\r\nDSPMask=4\r\nLabel=TB Block\r\nTicks=10\r\nChIn=1\r\n"
    "[TalkbackLineNet]\r\nFunctionID=0x1217\r\nDSPMask=4\r\nLabel=TB Line\r\nTicks=100\r\nCount=0\r\n"
    "[CompNet]\r\nFunctionID=30\r\nDSPMask=4\r\nLabel=Comp\r\nTicks=1\r\nMaxPerDevice=5\r\n"
    "[LVNet]\r\nFunctionID=0x29\r\nDSPMask=4\r\nLabel=LV\r\n"
    "[EBUMeterNet]\r\nFunctionID=0x34\r\nDSPMask=4\r\nLabel=EBU\r\n"
    "[EBUMeter51Net]\r\nFunctionID=0x36\r\nDSPMask=4\r\nLabel=EBU 5.1\r\n"
    "[LVNetTruePeak]\r\nFunctionID=0x3E\r\nDSPMask=4\r\nLabel=LV TP\r\n"
    "[LVNetVUMeter]\r\nFunctionID=0x41\r\nDSPMask=4\r\nLabel=LV VU\r\n"
    "[ChannelsNet]\r\nFunctionID=40\r\nDSPMask=4\r\nLabel=Channels\r\nTicks=1\r\nChIn=3\r\nChOut=1\r\n";

// An application object in the service mode the test sets.
class TFittingModeApp : public Vaqapp::TVAQAppBase {
public:
    TFittingModeApp() : TVAQAppBase(0) {}
    uint32_t GetVAQMode() override { return Mode; }
    uint32_t Mode = 1;
};

// The debugger output lines of the automatic tries while it lives.
class TFitAutoLines {
public:
    TFitAutoLines() {
        Platform::SetDebugOutputCapture([this](std::u16string_view Text) {
            if (Text.substr(0, 7) == u"FitAuto")
                Lines.emplace_back(Text);
        });
    }
    ~TFitAutoLines() { Platform::SetDebugOutputOff(); }
    std::vector<std::u16string> Lines;
};

// The worked example's DSP limits: code, data, plug-in memory, ticks, count, cache-miss, inputs, outputs.
TDSPResource ExampleLimits() {
    return Account({1000, 1000, 2000000, 1000, 10, 0, 32, 32});
}

class FittingProcessorTest : public FittingTest {
protected:
    void SetUp() override {
        FittingTest::SetUp();
        TDSPFunctionsInfo::ReadIniText(std::string(dspblocktest::BlockTestIni) + FittingExtraIni);
    }
    // The worked example: one module with DSPs A (16) and B (17), FP1 = [EQ, EQ, Delay 10s], FP2 = [EQ].
    void BuildExample() {
        Fit->AddModule(1, 2, ExampleLimits());
        Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1, std::initializer_list<int32_t>{10, 10, 23});
        Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 2, std::initializer_list<int32_t>{10});
    }
    // The object IDs of the blocks placed on the DSP at the index, in placing order.
    std::vector<uint32_t> Placed(uint32_t DSPIndex) {
        std::vector<uint32_t> IDs;
        TDSP* DSP = Proc().GetDSPAt(DSPIndex);
        for (uint32_t I = 0; DSP != nullptr && I < DSP->GetSubProcCount(); ++I)
            IDs.push_back(DSP->GetSubProcAt(I)->GetID());
        return IDs;
    }
    TFitFader* AddFader(uint32_t ID) { return Fit->Add<TFitFader>(Fit->Audio.Faders.get(), ID); }
    TFitFaderCh* Channel(uint32_t ID, bool Multi = false) {
        return Fit->Add<TFitFaderCh>(Fit->Audio.FaderChs.get(), ID, Multi);
    }
};

// ---- the worked example under both strategies

TEST_F(FittingProcessorTest, WorkedExampleSpreadPlacesTheBiggerFirstAndSpreadsThem) {
    BuildExample();
    Proc().SetUsedStrategy(TFittingProcessor::stSpread);
    ASSERT_TRUE(Proc().UpdateFitting());
    EXPECT_EQ(Proc().GetUsedStrategy(), TFittingProcessor::stSpread);
    ASSERT_EQ(Proc().GetDSPCount(), 2u);
    EXPECT_EQ(Proc().GetDSPAt(0)->GetID(), 16u);
    EXPECT_EQ(Proc().GetDSPAt(1)->GetID(), 17u);
    EXPECT_EQ(Placed(0), std::vector<uint32_t>{1});
    EXPECT_EQ(Placed(1), std::vector<uint32_t>{2});
    EXPECT_EQ(Proc().GetDSPAt(0)->GetSubProcAt(0)->GetUserValue(), 1);
    EXPECT_EQ(Proc().GetDSPAt(1)->GetSubProcAt(0)->GetUserValue(), 2);
    // The last ratings are those of FP2: 31.096 on A, 33 on B.
    EXPECT_NEAR(Proc().GetDSPAt(0)->GetRate(), 31.096, 1e-9);
    EXPECT_NEAR(Proc().GetDSPAt(1)->GetRate(), 33.0, 1e-9);
    EXPECT_NEAR(Proc().GetLoad(), 24.00005, 1e-9);
    EXPECT_EQ(Proc().GetUnassignedCount(), 0u);
    EXPECT_TRUE(Proc().IsFitted());
}

TEST_F(FittingProcessorTest, WorkedExampleFirstRatingsAndLoadFactors) {
    BuildExample();
    Proc().SetUsedStrategy(TFittingProcessor::stSpread);
    ASSERT_TRUE(Proc().ResetFitting());
    ASSERT_EQ(Proc().GetUnassignedCount(), 2u);
    TDSPProcessBlock* FP1 = Proc().GetUnassignedAt(0);
    TDSPProcessBlock* FP2 = Proc().GetUnassignedAt(1);
    EXPECT_NEAR(TDSPResource::LoadFactor(FP1->GetUsedResources(), ExampleLimits()), 2.878001, 1e-6);
    EXPECT_NEAR(TDSPResource::LoadFactor(FP2->GetUsedResources(), ExampleLimits()), 2.132, 1e-9);
    EXPECT_NEAR(Proc().RateProcOnDSP(Proc().GetDSPAt(0), FP1), 960103.0, 1e-6);
    EXPECT_NEAR(Proc().RateProcOnDSP(Proc().GetDSPAt(1), FP1), 960103.0, 1e-6);
}

TEST_F(FittingProcessorTest, WorkedExampleGroupKeepsLikeProcessingsTogether) {
    BuildExample();
    // A service mode keeps the forced strategy.
    TFittingModeApp App;
    Proc().SetForcedStrategy(TFittingProcessor::stGroup);
    ASSERT_TRUE(Proc().UpdateFitting());
    EXPECT_EQ(Proc().GetUsedStrategy(), TFittingProcessor::stGroup);
    EXPECT_EQ(Proc().GetForcedStrategy(), TFittingProcessor::stGroup);
    EXPECT_EQ(Placed(0), (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(Placed(1).empty());
    EXPECT_NEAR(Proc().GetDSPAt(0)->GetRate(), 3.0, 1e-9);
    EXPECT_NEAR(Proc().GetDSPAt(1)->GetRate(), 2.0, 1e-9);
    EXPECT_EQ(Proc().GetDSPAt(0)->GetSubProcAt(1)->GetUserValue(), 2);
}

// ---- the run

TEST_F(FittingProcessorTest, RunsOnlyForConsolesAndResetsAForcedStrategyInNormalMode) {
    Fit->Kind = 3;
    EXPECT_TRUE(Proc().IsFitted());
    EXPECT_FALSE(Proc().IsUpdated());
    EXPECT_EQ(Fit->HWFittings, 0);

    Fit->Kind = 7;
    BuildExample();
    for (int32_t Forced : {1, 2, 3}) {
        Proc().SetForcedStrategy(Forced);
        ASSERT_TRUE(Proc().UpdateFitting()) << Forced;
        EXPECT_EQ(Proc().GetForcedStrategy(), 0) << Forced;
    }
    EXPECT_EQ(Fit->HWFittings, 3);
}

// The router unit's part (the test unit's 0x1234, mode 2) with a resource of its own.
const char* const ConstSourceMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/>"
    "<DEFINES><DEFINE type=\"PartType\" Name=\"Router\" Value=\"4660\"/>"
    "<DEFINE type=\"resource\" Name=\"MAX_SUM_LINES\" Value=\"1\"/></DEFINES>"
    "<PARTLIST><PART typeid=\"$Router\" name=\"Router\"><PARTMODE ID=\"2\" NAME=\"Main\" ACTIVEFCTBLOCKS=\"0\"/>"
    "<FUNCTIONBLOCK ID=\"0\" NAME=\"Core\"><DEFINES><RESOURCE Name=\"MAX_SUM_LINES\" Value=\"22\"/>"
    "</DEFINES></FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";

// A key the hardware declares as a resource is answered by its define before the table, so the table's
// turn is shown with a key the hardware does not declare.
TEST_F(FittingProcessorTest, ConstantsComeFromTheDeviceThenThePartThenTheTable) {
    Hardware.reset();
    Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    ASSERT_TRUE(Hardware->Import({{"master.xml", ConstSourceMaster}}));
    TFakeUnit Router(nullptr, 9);
    Fit->RouterUnit = &Router;
    Fit->AddModule(1, 1, ExampleLimits());
    Table.Values[u"RESOURCE.SUM_INPUTS_DIVIDER"] = 3;
    const struct {
        const char16_t* Key;
        bool Device;
        int32_t Expected;
    } Cases[] = {{u"RESOURCE.MAX_SUM_LINES", true, 33},
                 {u"RESOURCE.MAX_SUM_LINES", false, 22},
                 {u"RESOURCE.SUM_INPUTS_DIVIDER", true, 33},
                 {u"RESOURCE.SUM_INPUTS_DIVIDER", false, 3}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << UnicodeString(Case.Key).ToUtf8() << ", device " << Case.Device);
        Fit->Overrides.clear();
        if (Case.Device)
            Fit->Const(Case.Key, 33);
        ASSERT_TRUE(Proc().InitDSPs());
        const TDSPFittingConsts& Consts = Proc().GetConsts();
        EXPECT_EQ(UnicodeString(Case.Key) == u"RESOURCE.MAX_SUM_LINES" ? Consts.MaxSumLines : Consts.SumInputsDivider,
                  Case.Expected);
    }
}

TEST_F(FittingProcessorTest, AutoTriesTheOtherStrategyAndRestoresTheFirstAfterTwoFailures) {
    // No DSP but processing: both tries fail.
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1, std::initializer_list<int32_t>{10});
    TFitAutoLines Debug;
    Proc().SetUsedStrategy(TFittingProcessor::stGroup);
    EXPECT_FALSE(Proc().UpdateFitting());
    EXPECT_EQ(Debug.Lines, (std::vector<std::u16string>{u"FitAuto: Strat = Group", u"FitAuto: Strat = Spread"}));
    EXPECT_EQ(Proc().GetUsedStrategy(), TFittingProcessor::stGroup);
    EXPECT_EQ(Proc().GetLoad(), 101.0);
    EXPECT_FALSE(Proc().IsFitted());
}

TEST_F(FittingProcessorTest, NewDevicePlacesOnItsFirstTryAndNothingToPlaceLoadsZero) {
    Fit->AddModule(1, 1, ExampleLimits());
    EXPECT_TRUE(Proc().UpdateFitting());
    EXPECT_EQ(Proc().GetLoad(), 0.0);

    // A new processor whose DSPs were never made: the first try (Group) already succeeds.
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1, std::initializer_list<int32_t>{10});
    auto Fresh = std::make_unique<TFittingProcessor>(Fit.get());
    Fresh->SetUsedStrategy(TFittingProcessor::stGroup);
    EXPECT_TRUE(Fresh->UpdateFitting());
    EXPECT_EQ(Fresh->GetUsedStrategy(), TFittingProcessor::stGroup);
}

TEST_F(FittingProcessorTest, GenerationTwentyOneStartsWithSpread) {
    Fit->Const(u"RESOURCE.DSP_PLUGIN_MASK", 8);
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    EXPECT_EQ(Proc().GetDSPPluginMask(), 8);
    Proc().SetUsedStrategy(TFittingProcessor::stGroup);
    TFitAutoLines Debug;
    EXPECT_TRUE(Proc().UpdateFitting());
    EXPECT_EQ(Debug.Lines, std::vector<std::u16string>{u"FitAuto: Strat = Spread"});
}

TEST_F(FittingProcessorTest, FreezeKeepsThePlacedBlocksAndRecomputesTheLoad) {
    BuildExample();
    ASSERT_TRUE(Proc().UpdateFitting());
    EXPECT_NEAR(Proc().GetLoad(), 24.00005, 1e-9);
    TFittingModeApp App;
    Proc().SetForcedStrategy(TFittingProcessor::stFreeze);
    // A third fixed processing is not fitted; the load follows a limit changed since.
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 3, std::initializer_list<int32_t>{10});
    Fit->Const(u"RESOURCE.MAX_FADERS", 1);
    AddFader(1)->Use(0, Channel(1));
    EXPECT_TRUE(Proc().UpdateFitting());
    EXPECT_EQ(Placed(0), std::vector<uint32_t>{1});
    EXPECT_EQ(Placed(1), std::vector<uint32_t>{2});
    EXPECT_NEAR(Proc().GetLoad(), 90.0, 1e-9);
}

TEST_F(FittingProcessorTest, LoadCountsFaderLayersAgainstMaxFaders) {
    Fit->Const(u"RESOURCE.MAX_FADERS", 48);
    TFitFaderCh* Ch = Channel(1);
    for (uint32_t I = 0; I < 6; ++I)
        for (uint32_t K = 0; K < 4; ++K)
            AddFader(I)->Use(K, Ch);
    EXPECT_NEAR(Proc().ComputeLoad(), 45.0, 1e-9);
    for (uint32_t I = 0; I < 36; ++I)
        AddFader(10 + I)->Use(0, Ch);
    EXPECT_NEAR(Proc().ComputeLoad(), 125.0, 1e-9);
}

TEST_F(FittingProcessorTest, LoadGroupsTheDSPsByTheirModule) {
    // Two modules; the first carries one DSP fewer than when the DSPs were made. The module channels
    // still add up by module: 2 x 8 + 8 inputs, of which the sum block on module 2 uses 2.
    Fit->AddModule(1, 2, Account({100000, 100000, 100000, 100000, 100000, 0, 8, 8}));
    Fit->AddModule(2, 1, Account({100000, 100000, 100000, 100000, 100000, 0, 8, 8}));
    ASSERT_TRUE(Proc().InitDSPs());
    Fit->Modules[0]->Count = 1;
    auto* Block = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
    Block->SetProcessType(40);
    ASSERT_EQ(Block->GetUsedResources().GetChIn(), 3);
    Proc().GetDSPAt(2)->InsertProc(Block);
    EXPECT_NEAR(Proc().ComputeLoad(), 300.0 / 24.0, 1e-9);
}

// ---- building

TEST_F(FittingProcessorTest, LevelDetectorsByModeAndLoudnessInSurround) {
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    const struct {
        int32_t Mode;
        int32_t Type;
    } Cases[] = {{0, 0x1202}, {1, 0x1203}, {3, 0x1204}, {2, 0x120A}, {7, 0}, {-1, 0}, {99, 0}};
    uint32_t ID = 1;
    for (const auto& Case : Cases)
        Fit->Add<TFitLevelDetect>(Fit->Logic.Detectors.get(), ID++, Case.Mode, Case.Mode == 2 ? 2 : 0);
    ASSERT_TRUE(Proc().BuildProcessings());
    ASSERT_EQ(Proc().GetUnassignedCount(), std::size(Cases));
    for (uint32_t I = 0; I < std::size(Cases); ++I) {
        EXPECT_EQ(Proc().GetUnassignedAt(I)->GetProcessTypeID(), Cases[I].Type) << Cases[I].Mode;
        EXPECT_EQ(Proc().GetUnassignedAt(I)->GetID(), I + 1);
    }
    TDSPProcessBlock* Loudness = Proc().GetUnassignedAt(3);
    ASSERT_EQ(Loudness->GetSubProcCount(), 4u);
    EXPECT_EQ(Loudness->GetSubProcAt(0)->GetProcessTypeID(), 0x2201);
    EXPECT_EQ(Loudness->GetSubProcAt(1)->GetProcessTypeID(), 0x2201);
    EXPECT_EQ(Loudness->GetSubProcAt(2)->GetProcessTypeID(), 0x36);
    EXPECT_EQ(Loudness->GetSubProcAt(3)->GetProcessTypeID(), 0x36);

    // The untyped blocks stay unplaced while the run succeeds.
    EXPECT_TRUE(Proc().UpdateFitting());
    EXPECT_EQ(UnplacedTypes(), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(FittingProcessorTest, FixedProcessingsDownmixesFadersAndMultiChannels) {
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 5, std::initializer_list<int32_t>{10, 22, 10});
    Fit->Add<TFitDownmix>(Fit->Audio.Downmixes.get(), 3, std::initializer_list<uint16_t>{61, 10});
    TFitFaderCh* Ch = Channel(9, true);
    Channel(10, false);
    AddFader(1)->Use(0, Ch, {10, 22});
    TFitFader* Second = AddFader(2);
    Second->Use(0, Ch);
    Second->Use(2, Ch, {61});
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(UnplacedTypes(), (std::vector<int32_t>{0x1200, 0x120C, 0x1201, 0x1201, 0x1201, 0x120B}));
    EXPECT_EQ(UnplacedIDs(), (std::vector<uint32_t>{5, 3, 256, 512, 514, 9}));

    TDSPProcessBlock* Fixed = Proc().GetUnassignedAt(0);
    std::vector<std::pair<uint32_t, int32_t>> Subs;
    for (uint32_t I = 0; I < Fixed->GetSubProcCount(); ++I)
        if (Fixed->GetSubProcAt(I)->GetProcessTypeID() < 0x1000)
            Subs.emplace_back(Fixed->GetSubProcAt(I)->GetID(), Fixed->GetSubProcAt(I)->GetProcessTypeID());
    EXPECT_EQ(Subs, (std::vector<std::pair<uint32_t, int32_t>>{{0, 10}, {1, 22}, {2, 10}}));
    EXPECT_EQ(Proc().GetUnassignedAt(1)->GetSubProcAt(0)->GetProcessTypeID(), 61);
    TDSPProcessBlock* Layer0 = Proc().GetUnassignedAt(2);
    ASSERT_EQ(Layer0->GetSubProcCount(), 2u);
    EXPECT_EQ(Layer0->GetSubProcAt(1)->GetID(), 1u);
    EXPECT_EQ(Layer0->GetSubProcAt(1)->GetProcessTypeID(), 22);
}

TEST_F(FittingProcessorTest, SumBlockPerMixerWithFadersAndTheTalkbackBlock) {
    Fit->AddModule(1, 1, Account({100000, 100000, 100000, 100000, 1000, 0, 64, 64}));
    ASSERT_TRUE(Proc().InitDSPs());
    TFitFader* Fader = AddFader(1);
    TFitMixer& Main = Fit->AddMixer(1);
    Main.Faders.push_back(Fader);
    Main.SumBuses.push_back(std::make_unique<TFitBus>(0));
    Main.SumBuses.push_back(std::make_unique<TFitBus>(1));
    Main.CleanFeeds.push_back(std::make_unique<TFitBus>(4));
    Main.Layers = 3;
    Main.Surround = 1;
    Fit->AddMixer(2); // no faders: no block
    Fit->HostsTalkback = true;
    Fit->Talkback.Members = {7, 8, 9};
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(UnplacedTypes(), (std::vector<int32_t>{0x1214, 0x1216}));
    EXPECT_EQ(UnplacedIDs(), (std::vector<uint32_t>{1, 1}));
    TDSPProcessBlock* Sum = Proc().GetUnassignedAt(0);
    EXPECT_EQ(Sum->GetMFact(), 3u);
    EXPECT_EQ(Sum->GetSizeA(), 1);
    ASSERT_GE(Sum->GetSubProcCount(), 3u);
    EXPECT_EQ(Sum->GetSubProcAt(0)->GetProcessTypeID(), 0x1215);
    EXPECT_EQ(Sum->GetSubProcAt(1)->GetID(), 1u);
    EXPECT_EQ(Sum->GetSubProcAt(2)->GetProcessTypeID(), 0x1210);
    EXPECT_EQ(Sum->GetSubProcAt(2)->GetID(), 4u);
    TDSPProcessBlock* Talkback = Proc().GetUnassignedAt(1);
    EXPECT_EQ(Talkback->GetMFact(), 3u);
    EXPECT_EQ(Talkback->GetSubProcAt(2)->GetID(), 9u);
}

TEST_F(FittingProcessorTest, OutputFunctionsGoIntoBlocksOfTheBlockSize) {
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    for (uint32_t I = 0; I < 130; ++I)
        Fit->Add<TFitPropObject>(Fit->Audio.OutputFcts.get(), I);
    auto RealLines = [this] {
        std::vector<int32_t> Lines;
        for (uint32_t I = 0; I < Proc().GetUnassignedCount(); ++I) {
            TDSPProcessBlock* Block = Proc().GetUnassignedAt(I);
            Lines.push_back(Block->CountSubProcs(spcStandard) - Block->CountFillers());
        }
        return Lines;
    };
    Fit->Const(u"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", 60);
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(RealLines(), (std::vector<int32_t>{60, 60, 10}));
    for (int32_t Size : {0, -1}) {
        Fit->Const(u"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", Size);
        ASSERT_TRUE(Proc().BuildProcessings());
        EXPECT_EQ(RealLines(), std::vector<int32_t>{130}) << Size;
    }
    Fit->Const(u"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", 1);
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(Proc().GetUnassignedCount(), 130u);
}

TEST_F(FittingProcessorTest, SuperOutputBlockTakesTheLargestInputCountAtLeastTwo) {
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    Fit->Add<TFitSuperOutput>(Fit->Audio.SuperOutputFcts.get(), 1, 1u);
    ASSERT_TRUE(Proc().BuildProcessings());
    ASSERT_EQ(UnplacedTypes(), std::vector<int32_t>{0x1207});
    EXPECT_EQ(Proc().GetUnassignedAt(0)->GetMFact(), 2u);
    Fit->Add<TFitSuperOutput>(Fit->Audio.SuperOutputFcts.get(), 2, 5u);
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(Proc().GetUnassignedAt(0)->GetMFact(), 5u);
}

TEST_F(FittingProcessorTest, BuildingFailsWithoutDSPsOrOverADeviceLimit) {
    // No DSP module and a fixed processing.
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1, std::initializer_list<int32_t>{30});
    EXPECT_FALSE(Proc().BuildProcessings());
    EXPECT_EQ(Proc().GetUnassignedCount(), 0u);

    Fit->AddModule(1, 1, Account({100, 100, 100, 100, 100, 0, 8, 8}));
    ASSERT_TRUE(Proc().InitDSPs());
    // Five uses of a function limited to five per device pass; six fail, counted over faders too.
    for (uint32_t I = 0; I < 4; ++I)
        Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 2 + I, std::initializer_list<int32_t>{30});
    EXPECT_EQ(Proc().CountFunctionUse(30), 5);
    EXPECT_TRUE(Proc().BuildProcessings());
    AddFader(1)->Use(0, Channel(1), {30});
    EXPECT_EQ(Proc().CountFunctionUse(30), 6);
    EXPECT_FALSE(Proc().BuildProcessings());
}

TEST_F(FittingProcessorTest, DeviceLimitCountsTheWholePluginGroup) {
    // Delay 10s (MaxPerDSP 2) has no device limit; give the group member Delay 1s one of 1.
    TDSPFunctionsInfo::ReadIniText(std::string(dspblocktest::BlockTestIni) + FittingExtraIni +
                                   "[Delay1sLimited]\r\nFunctionID=24\r\nDSPMask=4\r\nLabel=D\r\n"
                                   "MaxPerDevice=1\r\nPluginGroup=DelayPlugins\r\n");
    Fit->AddModule(1, 1, Account({100, 100, 2000000, 100, 100, 0, 8, 8}));
    ASSERT_TRUE(Proc().InitDSPs());
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1, std::initializer_list<int32_t>{24});
    EXPECT_TRUE(Proc().BuildProcessings());
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 2, std::initializer_list<int32_t>{22});
    // The group "DelayPlugins" holds 22 and 23: the use of 24 counts them, not itself.
    EXPECT_EQ(Proc().CountFunctionUse(24), 1);
}

TEST_F(FittingProcessorTest, LevelDetectorsCountOnlyAsTheirModesFunction) {
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    for (int32_t Mode : {2, 1, 3, 0, 7})
        Fit->Add<TFitLevelDetect>(Fit->Logic.Detectors.get(), 1, Mode, 0);
    const struct {
        int32_t Function;
        int32_t Count;
    } Cases[] = {{0x34, 1}, {0x3E, 1}, {0x41, 1}, {0x29, 2}, {0x1202, 0}, {0x9999, 0}};
    for (const auto& Case : Cases)
        EXPECT_EQ(Proc().CountFunctionUse(Case.Function), Case.Count) << Case.Function;
}

// ---- placing and rating

TEST_F(FittingProcessorTest, EqualRatingsGoToTheFirstDSPAndModuleChannelsLimitEveryDSPOfIt) {
    // Module 1: two DSPs with 2 inputs each (4 together); module 2: one DSP with 8.
    Fit->AddModule(1, 2, Account({1000, 1000, 1000, 1000, 10, 0, 2, 2}));
    Fit->AddModule(2, 1, Account({1000, 1000, 1000, 1000, 10, 0, 8, 8}));
    Proc().SetUsedStrategy(TFittingProcessor::stSpread);
    ASSERT_TRUE(Proc().InitDSPs());
    auto* Block = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
    Block->SetProcessType(40);
    // 3 inputs: every DSP can take it; the two DSPs of module 1 rate alike and the first wins there.
    const double First = Proc().RateProcOnDSP(Proc().GetDSPAt(0), Block);
    EXPECT_GT(First, 0.0);
    EXPECT_EQ(Proc().RateProcOnDSP(Proc().GetDSPAt(1), Block), First);
    // 6 inputs: module 1 has 4 in all, so none of its DSPs can take it, though each has room otherwise.
    Block->AddSubProc(40, 0, spcStandard);
    EXPECT_EQ(Block->GetUsedResources().GetChIn(), 6);
    EXPECT_EQ(Proc().RateProcOnDSP(Proc().GetDSPAt(0), Block), 0.0);
    EXPECT_EQ(Proc().RateProcOnDSP(Proc().GetDSPAt(1), Block), 0.0);
    EXPECT_EQ(Proc().RateProc(Block), Proc().GetDSPAt(2));

    // Under Group every empty DSP rates 2.0: the first takes the block.
    Proc().SetUsedStrategy(TFittingProcessor::stGroup);
    auto* Small = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
    Small->SetProcessType(10);
    EXPECT_EQ(Proc().RateProc(Small), Proc().GetDSPAt(0));
    EXPECT_EQ(Proc().GetDSPAt(2)->GetRate(), 2.0);
}

TEST_F(FittingProcessorTest, SpreadDividesSumAndOutputRatingsByTheBlocksOfTheirKind) {
    // Room so large that the blocks placed change the free room by a negligible share.
    const TDSPResource Huge =
        Account({1000000000, 1000000000, 1000000000, 1000000000, 1000000000, 0, 1000000000, 1000000000});
    Fit->AddModule(1, 1, Huge);
    Proc().SetUsedStrategy(TFittingProcessor::stSpread);
    ASSERT_TRUE(Proc().InitDSPs());
    TDSP* DSP = Proc().GetDSPAt(0);
    auto NewBlock = [this](int32_t Type, uint32_t ID) {
        auto* Block = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
        Block->SetID(ID, 0);
        Block->SetProcessType(Type);
        return Block;
    };
    for (int32_t Type : {0x1214, 0x1205}) {
        TDSPProcessBlock* Probe = NewBlock(Type, 50);
        const double Alone = Proc().RateProcOnDSP(DSP, Probe);
        ASSERT_GT(Alone, 0.0);
        // A same-kind block placed takes a little room; the rating drops to about half, then a third.
        const int32_t Partner = Type == 0x1214 ? 0x1216 : 0x1207;
        DSP->InsertProc(NewBlock(Partner, 1));
        const double Half = Proc().RateProcOnDSP(DSP, Probe);
        DSP->InsertProc(NewBlock(Type, 2));
        const double Third = Proc().RateProcOnDSP(DSP, Probe);
        EXPECT_NEAR(Alone / 2.0, Half, Alone * 1e-6) << Type;
        EXPECT_NEAR(Alone / 3.0, Third, Alone * 1e-6) << Type;
        DSP->SetCapacity(Huge);
    }
}

TEST_F(FittingProcessorTest, SplitSiblingsNeverShareADSPAndMaxSumLinesBoundsSumBlocks) {
    Fit->AddModule(1, 2, Account({100000, 100000, 100000, 100000, 1000, 0, 64, 64}));
    ASSERT_TRUE(Proc().InitDSPs());
    auto* Placed = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
    Placed->SetID(1, 0);
    Placed->SetProcessType(0x1214);
    Proc().GetDSPAt(0)->InsertProc(Placed);
    auto* Sibling = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
    Sibling->SetID(1, 0);
    Sibling->SetProcessType(0x1214);
    Sibling->AddSubProc(0x1215, 0, spcStandard);
    EXPECT_EQ(Proc().RateProcOnDSP(Proc().GetDSPAt(0), Sibling), 0.0);
    EXPECT_GT(Proc().RateProcOnDSP(Proc().GetDSPAt(1), Sibling), 0.0);

    Fit->Const(u"RESOURCE.MAX_SUM_LINES", 0);
    ASSERT_TRUE(Proc().InitDSPs());
    EXPECT_EQ(Proc().RateProcOnDSP(Proc().GetDSPAt(1), Sibling), 0.0);
}

TEST_F(FittingProcessorTest, UndefinedMaxSumLinesFailsTheRunWithOneWarning) {
    Fit->Const(u"RESOURCE.MAX_SUM_LINES", 0);
    Fit->AddModule(1, 2, Account({100000, 100000, 100000, 100000, 1000, 0, 64, 64}));
    TFitFader* Fader = AddFader(1);
    Fader->Use(0, Channel(1));
    TFitMixer& Main = Fit->AddMixer(1);
    Main.Faders.push_back(Fader);
    Main.SumBuses.push_back(std::make_unique<TFitBus>(0));
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1, std::initializer_list<int32_t>{10});
    {
        // Auto tries both strategies; the warning comes once per run.
        vaqtest::TLogCapture Log(0x2006);
        EXPECT_FALSE(Proc().UpdateFitting());
        EXPECT_EQ(Log.With(u"MAX_SUM_LINES is 0: no sum block can be placed").size(), 1u);
    }
    EXPECT_EQ(Proc().GetLoad(), 101.0);
    // Under Spread the sum block fails before the processings left: they stay unplaced with it.
    TFittingModeApp App;
    Proc().SetForcedStrategy(TFittingProcessor::stSpread);
    EXPECT_FALSE(Proc().UpdateFitting());
    EXPECT_EQ(UnplacedTypes(), (std::vector<int32_t>{0x1200, 0x1201, 0x1214}));
    // Under Group they are placed first; the sum block is left.
    Proc().SetForcedStrategy(TFittingProcessor::stGroup);
    EXPECT_FALSE(Proc().UpdateFitting());
    EXPECT_EQ(UnplacedTypes(), std::vector<int32_t>{0x1214});
}

TEST_F(FittingProcessorTest, SumBlockSplitsUnderSpreadWithTwoModulesOnly) {
    // One mixer, two modules of one DSP each; the sum block's ticks exceed 85 % of a DSP's.
    for (uint32_t Module : {1u, 2u})
        Fit->AddModule(Module, 1, Account({100000, 100000, 100000, 100, 1000, 0, 64, 64}));
    TFitFader* Fader = AddFader(1);
    Fader->Use(0, Channel(1));
    TFitMixer& Main = Fit->AddMixer(1);
    Main.Faders.push_back(Fader);
    for (uint32_t I = 0; I < 8; ++I)
        Main.SumBuses.push_back(std::make_unique<TFitBus>(I));
    ASSERT_TRUE(Proc().InitDSPs());
    Proc().SetUsedStrategy(TFittingProcessor::stSpread);
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(UnplacedTypes(), (std::vector<int32_t>{0x1201, 0x1214, 0x1214}));
    EXPECT_EQ(UnplacedIDs(), (std::vector<uint32_t>{256, 1, 1}));

    Proc().SetUsedStrategy(TFittingProcessor::stGroup);
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(UnplacedTypes(), (std::vector<int32_t>{0x1201, 0x1214}));
}

TEST_F(FittingProcessorTest, TalkbackSplitsOnASingleDSP) {
    Fit->AddModule(1, 1, Account({100000, 100000, 100000, 300, 1000, 0, 64, 64}));
    Fit->HostsTalkback = true;
    Fit->Talkback.Members = {1, 2, 3, 4};
    ASSERT_TRUE(Proc().InitDSPs());
    Proc().SetUsedStrategy(TFittingProcessor::stGroup);
    ASSERT_TRUE(Proc().BuildProcessings());
    EXPECT_EQ(UnplacedTypes(), (std::vector<int32_t>{0x1216, 0x1216}));
}

// ---- splitting

TEST_F(FittingProcessorTest, MovingLineGroupsKeepsTheirOrderAndRefusesSmallBlocks) {
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    auto* Block = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
    Block->SetID(1, 0);
    Block->SetProcessType(0x1214);
    Block->AddSubProc(0x1215, 10, spcStandard);
    TDSPProcessBlock* Sibling = Block->CloneForSplit();
    ASSERT_NE(Sibling, nullptr);
    EXPECT_EQ(Sibling->GetID(), 1u);
    // One line: fewer than two groups.
    EXPECT_FALSE(TDSPProcessBlock::MoveBlockLine(Block, Sibling, false));
    Block->AddSubProc(0x1215, 11, spcStandard);
    Block->AddSubProc(0x1215, 12, spcStandard);
    ASSERT_TRUE(TDSPProcessBlock::MoveBlockLine(Block, Sibling, false));
    ASSERT_TRUE(TDSPProcessBlock::MoveBlockLine(Block, Sibling, false));
    ASSERT_EQ(Sibling->GetSubProcCount(), 2u);
    // Given back from the sibling's end, the line lands at the front; the last line stays (one group).
    ASSERT_TRUE(TDSPProcessBlock::MoveBlockLine(Sibling, Block, true));
    EXPECT_FALSE(TDSPProcessBlock::MoveBlockLine(Sibling, Block, true));
    std::vector<uint32_t> Order;
    for (uint32_t I = 0; I < Block->GetSubProcCount(); ++I)
        Order.push_back(Block->GetSubProcAt(I)->GetID());
    EXPECT_EQ(Order, (std::vector<uint32_t>{11, 12}));
    ASSERT_EQ(Sibling->GetSubProcCount(), 1u);
    EXPECT_EQ(Sibling->GetSubProcAt(0)->GetID(), 10u);

    // A plug-in is no block: no sibling, no split; an empty block is similar 1.0.
    auto* Plugin = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
    Plugin->SetProcessType(10);
    EXPECT_EQ(Plugin->SplitToFit(Proc().GetDSPAt(0)), nullptr);
    EXPECT_EQ(Plugin->CloneForSplit(), nullptr);
    EXPECT_EQ(Plugin->GetSimilarity(Block), 1.0);
    EXPECT_EQ(Block->SplitByCounter(3, 0, 1), nullptr);
    EXPECT_EQ(Block->SplitByCounter(3, -1, 1), nullptr);
}

// With groups of several lines a block gets fillers behind its lines; lines given back still land in front, in order.
TEST_F(FittingProcessorTest, GroupsOfSeveralLinesComeBackInTheirOrder) {
    Fit->AddModule(1, 1, ExampleLimits());
    auto IDs = [](TDSPProcessBlock* Block) {
        std::vector<uint32_t> Order;
        for (uint32_t I = 0; I < Block->GetSubProcCount(); ++I)
            Order.push_back(Block->GetSubProcAt(I)->GetID());
        return Order;
    };
    auto Lines = [](uint32_t From, uint32_t To) {
        std::vector<uint32_t> Order;
        for (uint32_t ID = From; ID < To; ++ID)
            Order.push_back(ID);
        return Order;
    };
    for (uint32_t G : {2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "group of " << G);
        Fit->Const(u"RESOURCE.SUM_INPUTS_DIVIDER", static_cast<int32_t>(G));
        ASSERT_TRUE(Proc().InitDSPs());
        auto NewBlock = [&](uint32_t Count) {
            auto* Block = dynamic_cast<TDSPProcessBlock*>(Proc().GetUnassignedProcs()->Add(InvalidIndex));
            Block->SetID(1, 0);
            Block->SetProcessType(0x1214);
            for (uint32_t ID = 0; ID < Count; ++ID)
                Block->AddSubProc(0x1215, static_cast<int32_t>(ID), spcStandard);
            return Block;
        };
        // Three groups: two move out, the last of them comes back in front of the group left.
        TDSPProcessBlock* Block = NewBlock(3 * G);
        TDSPProcessBlock* Sibling = Block->CloneForSplit();
        ASSERT_NE(Sibling, nullptr);
        ASSERT_TRUE(TDSPProcessBlock::MoveBlockLine(Block, Sibling, false));
        ASSERT_TRUE(TDSPProcessBlock::MoveBlockLine(Block, Sibling, false));
        EXPECT_EQ(IDs(Sibling), Lines(0, 2 * G));
        ASSERT_TRUE(TDSPProcessBlock::MoveBlockLine(Sibling, Block, true));
        EXPECT_EQ(IDs(Block), Lines(G, 3 * G));
        EXPECT_EQ(IDs(Sibling), Lines(0, G));

        // A split that cannot reach its share gives every line back in the order it had.
        TDSPProcessBlock* Whole = NewBlock(2 * G);
        EXPECT_EQ(Whole->SplitByCounter(3, 1, 1), nullptr);
        EXPECT_EQ(IDs(Whole), Lines(0, 2 * G));
    }
}

// ---- stream

// A recording filter that tells the data version of the stream read.
class TVersionedFilter : public vaqtest::TRecordingFilter {
public:
    TVersionedFilter(int32_t State, uint32_t Flags, uint32_t Version) : TRecordingFilter(State, Flags) {
        Held.FileVersionRead.SetValue(Version);
    }
    TBlockFilterVersion* GetVersion() override { return &Held; }
    TBlockFilterVersion Held;
};

TEST_F(FittingProcessorTest, StreamWritesTheStrategiesAndTheDSPListUnlessFlagged) {
    Fit->AddModule(1, 1, ExampleLimits());
    ASSERT_TRUE(Proc().InitDSPs());
    Proc().SetID(3, 0);
    auto Written = [this](uint32_t Flags) {
        vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
        Filter.Write(u"Fitter", &Proc());
        return Filter.calls;
    };
    const auto Calls = Written(0);
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), u"  i32 ForcedStrategy=0"), 1);
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), u"  i32 UsedStrategy=1"), 1);
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), u"BO &DSPs id=2 {"), 1);
    EXPECT_EQ(Proc().GetID(), 16u);
    for (uint32_t Flags : {0x400u, 0x800u, 0x1000u}) {
        const auto Bare = Written(Flags);
        EXPECT_EQ(std::count(Bare.begin(), Bare.end(), u"BO &DSPs id=2 {"), 0) << Flags;
    }
}

TEST_F(FittingProcessorTest, StreamReadsTheStrategiesAndDropsAForcedOneOfOldData) {
    Fit->AddModule(1, 2, ExampleLimits());
    const struct {
        uint32_t Version;
        int32_t Forced;
    } Cases[] = {{0x0A000600, 0}, {0x0A0006FF, 0}, {0x0A000700, 2}, {0x0A020000, 2}};
    for (const auto& Case : Cases) {
        TVersionedFilter Filter(bfsReading, 0, Case.Version);
        Filter.feed = {2, 2};
        Proc().SetID(5, 0);
        Filter.Read(u"Fitter", &Proc(), false);
        EXPECT_EQ(Proc().GetForcedStrategy(), Case.Forced) << std::hex << Case.Version;
        EXPECT_EQ(Proc().GetUsedStrategy(), 2);
        EXPECT_EQ(Proc().GetID(), 16u);
        EXPECT_EQ(std::count(Filter.calls.begin(), Filter.calls.end(), u"BO &DSPs id=2 {"), 0);
    }
    // After reading, the DSPs are those of the device now.
    EXPECT_EQ(Proc().GetDSPCount(), 0u);
    vaqtest::TRecordingFilter After(bfsReading, 0);
    Proc().AfterReadHook(&After);
    EXPECT_EQ(Proc().GetDSPCount(), 2u);
}

// A parent that streams one child under the name "Fitter", and a child that writes an empty block under its id.
class TFitterHolder : public TBlockObject {
public:
    explicit TFitterHolder(IBlockObject* Child) : TBlockObject(nullptr, 1), Child(Child) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIONamedBO(u"Fitter", Child, 0);
        return Filter->GetResult();
    }
    IBlockObject* Child;
};
class TEmptyBlock : public TBlockObject {
public:
    explicit TEmptyBlock(uint32_t ID) : TBlockObject(nullptr, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

// Mended: a block the processor did not stream (an empty one) gave it the id read; the id is fixed.
TEST_F(FittingProcessorTest, StreamNeverChangesTheProcessorsID) {
    for (uint32_t Read : {0x28000000u, 0u, 5u}) {
        TEmptyBlock Empty(Read);
        TFitterHolder Writer(&Empty);
        const std::vector<uint8_t> Image = pxtest::WriteObject<TBinaryFilter32>(Writer);
        TFitterHolder Reader(&Proc());
        pxtest::ReadObject<TBinaryFilter32>(Reader, Image);
        EXPECT_EQ(Proc().GetID(), TFittingProcessor::ProcessorID) << std::hex << Read;
    }
}

// Both strategies survive the text forms; the DSP list written with them is skipped when read.
template <class TFilter>
void ExpectStrategiesRoundTrip(TFittingProcessor& From, TFittingProcessor& To) {
    const std::vector<uint8_t> Image = WriteObject<TFilter>(From);
    ASSERT_LT(ReadObject<TFilter>(To, Image), bfrFirstError);
    EXPECT_EQ(To.GetForcedStrategy(), From.GetForcedStrategy());
    EXPECT_EQ(To.GetUsedStrategy(), From.GetUsedStrategy());
    EXPECT_EQ(To.GetID(), TFittingProcessor::ProcessorID);
    // The reader built the DSPs of its own device, not those of the stream.
    EXPECT_EQ(To.GetDSPCount(), 1u);
    EXPECT_EQ(To.GetDSPAt(0)->GetSubProcCount(), 0u);
}

TEST_F(FittingProcessorTest, TextFormsKeepBothStrategies) {
    BuildExample();
    ASSERT_TRUE(Proc().UpdateFitting());
    ASSERT_EQ(Proc().GetDSPCount(), 2u);
    TFitConsole Other;
    Other.AddModule(3, 1, ExampleLimits());
    const struct { int32_t Forced, Used; } Cases[] = {{1, 2}, {2, 1}, {3, 2}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Forced << "/" << Case.Used);
        Proc().SetForcedStrategy(Case.Forced);
        Proc().SetUsedStrategy(Case.Used);
        Other.Processor->SetForcedStrategy(0);
        Other.Processor->SetUsedStrategy(0);
        {
            SCOPED_TRACE("XML");
            ExpectStrategiesRoundTrip<TXMLFilter>(Proc(), *Other.Processor);
        }
        Other.Processor->SetForcedStrategy(0);
        Other.Processor->SetUsedStrategy(0);
        {
            SCOPED_TRACE("JSON");
            ExpectStrategiesRoundTrip<TJSONFilter>(Proc(), *Other.Processor);
        }
    }
}

TEST_F(FittingProcessorTest, StrategyNames) {
    const struct {
        int32_t Value;
        const char16_t* Name;
    } Cases[] = {{0, u"Auto"},     {1, u"Spread"},  {2, u"Group"},           {3, u"Freeze"},
                 {-1, u"unknown"}, {4, u"unknown"}, {0x7FFFFFFF, u"unknown"}};
    for (const auto& Case : Cases)
        EXPECT_EQ(TFittingProcessor::GetStrategyName(Case.Value), UnicodeString(Case.Name)) << Case.Value;
}

} // namespace fittingprocessortests

namespace fittingprocessortests {

// ---- the report snapshot

using TRows = std::vector<std::vector<UnicodeString>>;
using TFields = std::vector<std::pair<UnicodeString, UnicodeString>>;

TEST_F(FittingProcessorTest, ReportOfTheWorkedExample) {
    BuildExample();
    Fit->Modules[0]->SetLabel(u"DSP Card");
    Proc().SetUsedStrategy(TFittingProcessor::stSpread);
    ASSERT_TRUE(Proc().UpdateFitting());
    const TDSPReportSnapshot Report = MakeFittingReport(Proc());
    EXPECT_EQ(Report.Fields, (TFields{{u"Fitted", u"true"},
                                      {u"Load", u"24.00005"},
                                      {u"UsedStrategy", u"1 Spread"},
                                      {u"TotalTicks", u"76"},
                                      {u"TotalMemory", u"54"}}));
    ASSERT_EQ(Report.Tables.size(), 3u);
    EXPECT_EQ(Report.Tables[0].Columns,
              (std::vector<UnicodeString>{u"DSP", u"Module", u"Module Label", u"Index", u"Account", u"PMEM", u"DMEM",
                                          u"SDRAM", u"Cycles", u"Count", u"Ch In", u"Ch Out", u"Rate"}));
    const TRows DSPs = {
        {u"16", u"1", u"DSP Card", u"0", u"Capacity", u"1000", u"1000", u"2000000", u"1000", u"10", u"32", u"32",
         u"31.096000"},
        {u"16", u"1", u"DSP Card", u"0", u"Used", u"0", u"40", u"960002", u"58", u"3", u"0", u"0", u""},
        {u"16", u"1", u"DSP Card", u"0", u"Free", u"1000", u"960", u"1039998", u"942", u"7", u"32", u"32", u""},
        {u"17", u"1", u"DSP Card", u"1", u"Capacity", u"1000", u"1000", u"2000000", u"1000", u"10", u"32", u"32",
         u"33.000000"},
        {u"17", u"1", u"DSP Card", u"1", u"Used", u"0", u"14", u"0", u"18", u"1", u"0", u"0", u""},
        {u"17", u"1", u"DSP Card", u"1", u"Free", u"1000", u"986", u"2000000", u"982", u"9", u"32", u"32", u""},
    };
    EXPECT_EQ(Report.Tables[0].Rows, DSPs);
    // The placed blocks' tree lines: FP1 with its five functions on 16, FP2 with three on 17, each
    // closed by an empty line.
    const TRows& Placed = Report.Tables[1].Rows;
    ASSERT_EQ(Placed.size(), 12u);
    EXPECT_EQ(Placed[0][0], u"16");
    EXPECT_EQ(Placed[0][2], u"1");
    EXPECT_EQ(Placed[0][3].substr(0, 34), u"Type: Fixed Processing, ID: 1, Sub");
    EXPECT_EQ(Placed[5][3].substr(0, 20), u"    Type: Delay 10s ");
    EXPECT_EQ(Placed[7][0], u"17");
    EXPECT_EQ(Placed[7][2], u"2");
    EXPECT_TRUE(Report.Tables[2].Rows.empty());
}

// A run with DSPs and nothing to place is not reported as a fitting.
TEST_F(FittingProcessorTest, ReportOfARunWithNothingToPlace) {
    Fit->AddModule(1, 1, Account({1000, 1000, 2000000, 1000, 10, 0, 32, 32}));
    Proc().UpdateFitting();
    const TDSPReportSnapshot Report = MakeFittingReport(Proc());
    ASSERT_FALSE(Report.Fields.empty());
    EXPECT_EQ(Report.Fields[0], (std::pair<UnicodeString, UnicodeString>{u"Fitted", u"nothing to place"}));
    EXPECT_TRUE(Report.Tables[1].Rows.empty());
}

TEST_F(FittingProcessorTest, ReportOfAFailedRun) {
    // No DSP at all: nothing is built and the run fails.
    Fit->Add<TFitFixedProc>(Fit->Audio.FixedProcs.get(), 1, std::initializer_list<int32_t>{10});
    EXPECT_FALSE(Proc().UpdateFitting());
    TDSPReportSnapshot Report = MakeFittingReport(Proc());
    EXPECT_EQ(Report.Fields, (TFields{{u"Fitted", u"false"},
                                      {u"Load", u"101.00000"},
                                      {u"UsedStrategy", u"1 Spread"},
                                      {u"TotalTicks", u"0"},
                                      {u"TotalMemory", u"0"}}));
    EXPECT_TRUE(Report.Tables[0].Rows.empty());

    // A DSP too small for the fixed processing: it stays unplaced.
    Fit->AddModule(1, 1, Account({1000, 1000, 0, 10, 10, 0, 32, 32}));
    EXPECT_FALSE(Proc().UpdateFitting());
    Report = MakeFittingReport(Proc());
    const TRows& Unplaced = Report.Tables[2].Rows;
    ASSERT_EQ(Unplaced.size(), 5u);
    EXPECT_EQ(Unplaced[0][0], u"1");
    EXPECT_EQ(Unplaced[0][1].substr(0, 34), u"Type: Fixed Processing, ID: 1, Sub");
    EXPECT_EQ(Unplaced[4][1], u"");
    EXPECT_EQ(Report.Tables[0].Rows.size(), 3u);
}

} // namespace fittingprocessortests
