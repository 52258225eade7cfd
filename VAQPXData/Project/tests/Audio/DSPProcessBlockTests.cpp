// Process blocks: types and their set-up, the used resources with the plug-in memory charged per generation, the
// adjusters, the sizes, the trials against a capacity, the names, the dump and the written stream.
#include "DSPBlockTestSupport.h"

#include <algorithm>

namespace dspprocessblocktests {

namespace {

using namespace dspblocktest;

using DSPProcessBlock = DSPBlockTest;

TEST_F(DSPProcessBlock, TypesSetUpTheBlock) {
    TDSPProcessBlock* Fader = NewBlock(0x1201, 0x0302);
    EXPECT_EQ(Fader->GetBlockName(), u"Fader03 Layer C");
    EXPECT_EQ(Fader->GetMFact(), 1u);

    // The same type again only marks the block changed; its sub-processings stay.
    TDSPProcessBlock* Fixed = NewBlock(0x1200, 7);
    ASSERT_EQ(Fixed->GetSubProcCount(), 2u);
    Fixed->ClearChanged();
    Fixed->SetProcessType(0x1200);
    EXPECT_TRUE(Fixed->IsChanged());
    EXPECT_EQ(Fixed->GetSubProcCount(), 2u);
    // Read and Write come as "Standard".
    EXPECT_EQ(Fixed->CountSubProcs(spcStandard), 2);
    EXPECT_EQ(Fixed->GetSubProcAt(0)->GetProcessTypeID(), 0x2201);
    EXPECT_EQ(Fixed->GetSubProcClassText(Fixed->GetSubProcAt(1)), u"Standard");
    EXPECT_EQ(Fixed->GetSubProcClassText(Fixed), u"none");

    // An unknown id keeps the type but the previous record, and no sub-processings.
    Fixed->SetProcessType(0x7777);
    EXPECT_EQ(Fixed->GetProcessTypeID(), 0x7777);
    EXPECT_EQ(Fixed->GetFunctionRecord().FunctionID, 0x1200);
    EXPECT_EQ(Fixed->GetSubProcCount(), 0u);
    // A new block with an unknown id has the empty record.
    EXPECT_EQ(NewBlock(0x7777)->GetFunctionRecord().GetLabelText(), u"");

    // 0 resets everything.
    Fixed->ClearChanged();
    Fixed->SetSizing(3, 4);
    EXPECT_TRUE(Fixed->IsChanged());
    Fixed->SetUserValue(9);
    Fixed->SetProcessType(0);
    EXPECT_EQ(Fixed->GetProcessTypeID(), 0);
    EXPECT_EQ(Fixed->GetMFact(), 0u);
    EXPECT_EQ(Fixed->GetSizeA(), 0);
    EXPECT_EQ(Fixed->GetUserValue(), 0);
}

TEST_F(DSPProcessBlock, TypesAddTheirLinesAndExtras) {
    // A sum block of a mixer with "AutomixOn" gets an automix as "Additional".
    Console->Mixer.Automix = true;
    TDSPProcessBlock* Sum = NewBlock(0x1214, 1);
    ASSERT_EQ(Sum->CountSubProcs(spcAdditional), 1);
    TDSPProcessBlock* Automix = AsBlock(Sum->GetSubProc(0, spcAdditional));
    EXPECT_EQ(Automix->GetProcessTypeID(), 61);
    EXPECT_EQ(Sum->GetSubProcClassText(Automix), u"Additional");
    Console->Mixer.Automix = false;
    EXPECT_EQ(NewBlock(0x1214, 1)->GetSubProcCount(), 0u);

    // An output-function block starts with its minimum of filler lines.
    Fitter().Consts.MinOFCount = 6;
    TDSPProcessBlock* OF = NewBlock(0x1205);
    EXPECT_EQ(OF->GetSubProcCount(), 6u);
    EXPECT_EQ(OF->CountFillers(), 6);
    EXPECT_EQ(OF->GetSubProcAt(0)->GetProcessTypeID(), 0x1206);
    EXPECT_EQ(OF->GetSubProcAt(0)->GetBlockName(), u"(Fill)");

    // A profanity delay 2 keeps its parent's type in SizeA.
    TDSPProcessBlock* Fixed = NewBlock(0x1200);
    TDSPProcessBlock* Delay = AsBlock(Fixed->AddSubProc(66, 0, spcStandard));
    EXPECT_EQ(Delay->GetSizeA(), 0x1200);

    // A sum line takes its bus's pairs.
    Console->Buses.emplace(5, TBusDouble(u"PGM 5.1", 2));
    Console->Buses.emplace(6, TBusDouble(u"PGM", 1));
    EXPECT_EQ(NewBlock(0x1215, 5)->GetPairCount(), 3);
    EXPECT_EQ(NewBlock(0x1215, 6)->GetPairCount(), 1);
}

TEST_F(DSPProcessBlock, UsedResourcesOfFixedProcessings) {
    TDSPProcessBlock* FP1 = NewBlock(0x1200, 1);
    for (int32_t Type : {10, 10, 23})
        FP1->AddSubProc(Type, 0, spcStandard);
    EXPECT_EQ(FP1->GetSubProcCount(), 5u);
    EXPECT_EQ(Dump(*FP1), u"#  3 MCPI:    0 MDPI:   40 MPlug:960002 Ticks:   58(0) CIn:  0 COut:  0");
    TDSPProcessBlock* FP2 = NewBlock(0x1200, 2);
    FP2->AddSubProc(10, 0, spcStandard);
    EXPECT_EQ(Dump(*FP2), u"#  1 MCPI:    0 MDPI:   14 MPlug:    0 Ticks:   18(0) CIn:  0 COut:  0");
}

TEST_F(DSPProcessBlock, PlugInMemoryIsChargedOncePerTypeOnlyOnTheOldestGeneration) {
    struct {
        int32_t Mask;
        int32_t PlugIn;
        int32_t Ticks;
        int32_t CacheMiss;
    } Cases[] = {
        {0x01, 100, 28 + 28 + 5, 5},
        {0x08, 200, 28 + 28 + 10, 10},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Mask);
        Fitter().Mask = C.Mask;
        TDSPProcessBlock* Root = NewBlock(0x1011);
        Root->AddSubProc(23, 0, spcStandard);
        Root->AddSubProc(23, 0, spcStandard);
        const TDSPResource Used = Root->GetUsedResources();
        EXPECT_EQ(Used.GetMemPlugIn(), C.PlugIn);
        EXPECT_EQ(Used.GetCacheMissTicks(), C.CacheMiss);
        EXPECT_EQ(Used.GetTicks(), C.Ticks);
    }
    // First generation: every instance charges its plug-in memory.
    Fitter().Mask = 4;
    TDSPProcessBlock* Root = NewBlock(0x1011);
    Root->AddSubProc(23, 0, spcStandard);
    Root->AddSubProc(23, 0, spcStandard);
    EXPECT_EQ(Root->GetUsedResources().GetMemPlugIn(), 2 * 960002);
}

TEST_F(DSPProcessBlock, ASumBlockPadsItsLinesAndAdjustsItsAccount) {
    Console->Buses.emplace(3, TBusDouble(u"PGM 1", 1));
    Console->Buses.emplace(4, TBusDouble(u"PGM 2", 1));
    TDSPProcessBlock* Sum = NewBlock(0x1214, 1);
    Sum->SetMFact(4);
    Sum->AddSubProcAt(3, 0x1215, 4, -1, spcStandard);
    Sum->AddSubProcAt(4, 0x1215, 4, -1, spcStandard);
    ASSERT_EQ(Sum->GetSubProcCount(), 4u);
    EXPECT_EQ(Sum->CountFillers(), 2);
    EXPECT_EQ(Sum->GetSubProcAt(1)->GetID(), 4u);
    for (uint32_t I = 0; I < 4; ++I)
        EXPECT_EQ(Sum->GetSubProcAt(I)->GetUsedResources().GetTicks(), 35);
    EXPECT_EQ(Dump(*Sum), u"#  1 MCPI:   64 MDPI:   64 MPlug:    0 Ticks:  170(6) CIn: 24 COut:  8");
    EXPECT_EQ(Sum->GetBlockName(), u"Main SumBlock 4 Lines");
}

TEST_F(DSPProcessBlock, LineAdjustersTakeTheFirstMatchingCase) {
    Fitter().Consts.SumInputsDivider = 1;
    Console->Buses.emplace(5, TBusDouble(u"5.1", 2));
    Console->Buses.emplace(6, TBusDouble(u"Stereo", 1));
    struct {
        int32_t Type;
        uint32_t Bus;
        uint32_t M;
        int32_t B;
        int32_t Ticks;
    } Cases[] = {
        {0x1215, 5, 1, 0, 20 + (1 + 21) * 3},     {0x1215, 6, 4, 0, 20 + (4 + 21) * 1}, // B = 0 wins over a single pair
        {0x1215, 6, 2, 5, 20 + 2 + 22},           {0x1215, 5, 2, 5, 20 + (2 + 5 + 21) * 3},
        {0x1315, 5, 1, 0, 20 + (1 + 36) * 3},     {0x1315, 6, 2, 5, 20 + 2 + 37},
        {0x1315, 5, 2, 5, 20 + (2 + 5 + 61) * 3},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Ticks);
        Fitter().Mask = (C.Type & 0xFF00) == 0x1300 ? 8 : 4;
        Fitter().Consts.SumLineType = C.Type;
        TDSPProcessBlock* Line = NewBlock(C.Type, C.Bus);
        Line->SetMFact(C.M);
        Line->SetSizing(0, C.B);
        const TDSPResource Own = Account({0, 0, 0, 20, 0, 0, 3, 2});
        TDSPResource Total = Own;
        (Line->*Line->GetResourceAdjuster())(Total, Own, TDSPResource());
        EXPECT_EQ(Total.GetTicks(), C.Ticks);
        EXPECT_EQ(Total.GetChIn(), 3 * static_cast<int32_t>(C.M));
        EXPECT_EQ(Total.GetChOut(), 2 * Line->GetPairCount());
    }
}

TEST_F(DSPProcessBlock, BlockAdjustersFollowTheirFormulas) {
    // Automix, multiplicity 4.
    TDSPProcessBlock* Automix = NewBlock(61);
    Automix->SetMFact(4);
    TDSPResource Own = Account({9, 7, 0, 5});
    TDSPResource Total = Own;
    Automix->AdjustAutomix(Total, Own, TDSPResource());
    EXPECT_EQ(Total.GetTicks(), 5 + 16);
    EXPECT_EQ(Total.GetMemData(), 7 + 12);
    EXPECT_EQ(Total.GetMemCode(), 8);

    // Profanity delay 2: under a fixed processing 9600002, elsewhere its own.
    TDSPProcessBlock* Fixed = NewBlock(0x1200);
    EXPECT_EQ(Fixed->AddSubProc(66, 0, spcStandard)->GetUsedResources().GetMemPlugIn(), 9600002);
    TDSPProcessBlock* Fader = NewBlock(0x1201);
    EXPECT_EQ(Fader->AddSubProc(66, 0, spcStandard)->GetUsedResources().GetMemPlugIn(), 7);

    // Output-function block of generation 21 with 6 lines.
    Fitter().Mask = 8;
    Fitter().Consts.MinOFCount = 6;
    TDSPProcessBlock* OF21 = NewBlock(0x1305);
    ASSERT_EQ(OF21->GetSubProcCount(), 6u);
    const TDSPResource OFUsed = OF21->GetUsedResources();
    EXPECT_EQ(OFUsed.GetMemData(), 12);
    EXPECT_EQ(OFUsed.GetTicks(), 23);

    // Super-output-function block: 4 lines, multiplicity 2, own code 5 and ticks 10.
    Fitter().Mask = 4;
    Fitter().Consts.MinSOFCount = 4;
    TDSPProcessBlock* SOF = NewBlock(0x1207);
    ASSERT_EQ(SOF->GetSubProcCount(), 4u);
    SOF->SetMFact(2);
    Own = Account({5, 0, 0, 10});
    Total = Own;
    SOF->AdjustSOFBlock(Total, Own, TDSPResource());
    EXPECT_EQ(Total.GetMemCode(), 40);
    EXPECT_EQ(Total.GetTicks(), 28);
    EXPECT_EQ(Total.GetChIn(), 8);
    // Counters that would pass the int32 range are limited to it.
    SOF->SetMFact(0x7FFFFFFE);
    Total = Own;
    SOF->AdjustSOFBlock(Total, Own, TDSPResource());
    EXPECT_EQ(Total.GetMemCode(), INT32_MAX);
    EXPECT_EQ(Total.GetTicks(), INT32_MAX);
    EXPECT_EQ(Total.GetChIn(), INT32_MAX);

    // Sum block of generation 21: 114 more code than the first generation's.
    Fitter().Mask = 8;
    Fitter().Consts.SumBlockType = 0x1314;
    TDSPProcessBlock* Sum21 = NewBlock(0x1314, 9);
    Sum21->SetMFact(4);
    Own = Account({0, 0, 0, 0, 0, 0, 2, 2});
    Total = Own;
    Sum21->AdjustBlock21(Total, Own, Account({0, 0, 0, 0, 0, 0, 0, 8}));
    EXPECT_EQ(Total.GetMemCode(), 8 * (4 + 4) + 114);
    EXPECT_EQ(Total.GetChOut(), 4 * 2);
}

TEST_F(DSPProcessBlock, MultiplicitiesRoundToTheirGroups) {
    TDSPProcessBlock* Line = NewBlock(0x1215);
    for (auto [Given, Expected] : {std::pair{5u, 8u}, std::pair{0u, 4u}, std::pair{8u, 8u}}) {
        Line->SetMFact(Given);
        EXPECT_EQ(Line->GetMFact(), Expected) << Given;
    }
    // A divider of 0 or below counts as 1.
    for (int32_t Divider : {0, -3}) {
        Fitter().Consts.SumInputsDivider = Divider;
        Line->SetMFact(5);
        EXPECT_EQ(Line->GetMFact(), 5u);
    }
    Fitter().Consts.SumInputsDivider = INT32_MAX;
    Line->SetMFact(5);
    EXPECT_EQ(Line->GetMFact(), static_cast<uint32_t>(INT32_MAX));

    // An SOF line raises its block, the block raises its smaller lines (divider 2).
    Fitter().Consts.MinSOFCount = 2;
    TDSPProcessBlock* SOF = NewBlock(0x1207);
    ASSERT_EQ(SOF->GetSubProcCount(), 2u);
    SOF->GetSubProcAt(0)->SetMFact(5);
    EXPECT_EQ(SOF->GetSubProcAt(0)->GetMFact(), 6u);
    EXPECT_EQ(SOF->GetMFact(), 6u);
    EXPECT_EQ(SOF->GetSubProcAt(1)->GetMFact(), 6u);

    // Output-function blocks and lines and the automix keep the number as given.
    for (int32_t Type : {0x1205, 0x1206, 61}) {
        TDSPProcessBlock* Block = NewBlock(Type);
        Block->SetMFact(5);
        EXPECT_EQ(Block->GetMFact(), 5u) << Type;
    }
    // Any other type keeps its multiplicity.
    TDSPProcessBlock* EQ = NewBlock(10);
    EQ->SetMFact(5);
    EXPECT_EQ(EQ->GetMFact(), 1u);
}

TEST_F(DSPProcessBlock, EnsureLinesFillsWholeGroupsWithinBounds) {
    Fitter().Consts.SumInputsDivider = 2;
    TDSPProcessBlock* Sum = NewBlock(0x1214, 2);
    for (int I = 0; I < 5; ++I)
        Sum->AddSubProcAt(TDSPProcessBlock::FillerID, 0x1215, 1, -1, spcStandard);
    EXPECT_EQ(Sum->EnsureLines(0x1215, 1), 3);
    EXPECT_EQ(Sum->GetSubProcCount(), 6u);

    // A group size of 0 or below counts as 1; huge minimum counts and groups stop at 4096 lines.
    Fitter().Consts.SOFInputsDivider = -3;
    Fitter().Consts.MinOFCount = 3;
    EXPECT_EQ(NewBlock(0x1205)->GetSubProcCount(), 3u);
    vaqtest::TLogCapture Log(0x2003);
    Fitter().Consts.SOFInputsDivider = 1;
    Fitter().Consts.MinOFCount = INT32_MAX;
    TDSPProcessBlock* Huge = NewBlock(0x1205);
    EXPECT_EQ(Huge->GetSubProcCount(), 4096u);
    EXPECT_EQ(Log.With(u"capped at 4096").size(), 1u);
    Fitter().Consts.MinOFCount = 1;
    Fitter().Consts.SOFInputsDivider = INT32_MAX;
    EXPECT_EQ(NewBlock(0x1205)->GetSubProcCount(), 4096u);
}

TEST_F(DSPProcessBlock, TrialsLeaveTheTreeAsItWas) {
    TDSPProcessBlock* Fixed = NewBlock(0x1200, 1);
    Fixed->AddSubProc(10, 0, spcStandard);
    TDSPProcessBlock* Other = NewBlock(0x1200, 2);
    TDSPProcessBlock* Guest = AsBlock(Other->AddSubProc(23, 0, spcAdditional));
    const auto TreeBefore = Tree(*Fixed);
    const auto ClassesBefore = Fixed->GetSubProcClasses();
    IBlockObject* GuestParent = Guest->GetParent();

    EXPECT_TRUE(Fixed->CanAddSubProc(23));
    const TDSPResource Free = Fixed->GetFreeResourcesWith(Guest);
    EXPECT_EQ(Free.GetMemData(), -(2 + 2 + 10 + 16));
    EXPECT_EQ(Tree(*Fixed), TreeBefore);
    EXPECT_EQ(Fixed->GetSubProcClasses(), ClassesBefore);
    EXPECT_EQ(Guest->GetParent(), GuestParent);
    EXPECT_EQ(Other->GetSubProcCount(), 3u);
    EXPECT_EQ(Other->GetSubProcAt(2), Guest);

    // Under a capacity a sub-processing that does not fit is refused silently; one that fits is added.
    Fixed->SetCapacity(Account({0, 20, 0, 100, 10, 0, 0, 0}));
    EXPECT_FALSE(Fixed->CanAddSubProc(23));
    EXPECT_EQ(Fixed->AddSubProc(23, 0, spcStandard), nullptr);
    EXPECT_EQ(Fixed->GetSubProcCount(), 0u);
    EXPECT_NE(Fixed->AddSubProc(10, 0, spcStandard), nullptr);
    EXPECT_EQ(Fixed->GetFreeResources().GetMemData(), 10);
}

TEST_F(DSPProcessBlock, AddingAtAPlaceFillsFillersFirst) {
    Fitter().Consts.MinOFCount = 2;
    TDSPProcessBlock* OF = NewBlock(0x1205);
    const auto ClassesBefore = OF->GetSubProcClasses();
    TDSPProcessBlock* Taken = AsBlock(OF->AddSubProcAt(7, 0x1206, 3, -1, spcAdditional));
    EXPECT_EQ(Taken, OF->GetSubProcAt(0));
    EXPECT_EQ(Taken->GetID(), 7u);
    EXPECT_EQ(Taken->GetMFact(), 3u);
    EXPECT_EQ(Taken->GetBlockName(), u"OF Lamp");
    EXPECT_EQ(OF->GetSubProcClasses(), ClassesBefore);
    // Without a filler left a new line goes to the place and the block fills its group again.
    OF->AddSubProcAt(8, 0x1206, 1, -1, spcStandard);
    TDSPProcessBlock* Front = AsBlock(OF->AddSubProcAt(9, 0x1206, 1, 0, spcStandard));
    EXPECT_EQ(OF->GetSubProcAt(0), Front);
    EXPECT_EQ(OF->GetSubProcCount(), 4u);
    EXPECT_EQ(OF->CountFillers(), 1);
}

TEST_F(DSPProcessBlock, NamesComeFromTheDeviceOrTheirFallbacks) {
    struct {
        int32_t Type;
        uint32_t ID;
        const char16_t* Name;
    } Cases[] = {
        {0x1009, 0x0203, u"Card 2 Port 4"},
        {0x1109, 0x0100, u"Card 1 Port 1 Stagebox"},
        {0x1200, 7, u"FP Mic 1"},
        {0x1200, 8, u"(unknown FP)"},
        {0x1201, 0x0100, u"Fader01 Layer A"},
        {0x1202, 7, u"LV Main"},
        {0x1202, 8, u"(unknown LV)"},
        {0x1206, 7, u"OF Lamp"},
        {0x1206, 8, u"(unknown OF)"},
        {0x1206, 0xFFFF, u"(Fill)"},
        {0x1208, 7, u"SOF Tally"},
        {0x1208, 8, u"(unknown SOF)"},
        {0x1208, 0xFFFF, u"(Fill)"},
        {0x1210, 7, u"CF Studio"},
        {0x1210, 8, u"(unknown CF)"},
        {0x1214, 1, u"Main SumBlock 0 Lines"},
        {0x1214, 2, u"(unknown mixer Sum Block)"},
        {0x1215, 3, u"PGM 1"},
        {0x1215, 8, u"(unknown Bus)"},
        {0x1216, 8, u"Talkback Block"},
        {0x1217, 7, u"TB Host"},
        {0x1217, 8, u"(unknown talkback member)"},
        {0x1219, 7, u"MC Cam"},
        {0x1219, 8, u"(unknown MultiCh)"},
        {0x1220, 7, u"DMX Main"},
        {0x1220, 8, u"(unknown DMX)"},
        {10, 7, u"EQ"},
    };
    Console->Buses.emplace(3, TBusDouble(u"PGM 1", 1));
    for (const auto& C : Cases) {
        TDSPProcessBlock* Block = NewBlock(0, C.ID);
        Block->SetProcessType(C.Type);
        EXPECT_EQ(Block->GetBlockName(), C.Name) << std::hex << C.Type << " " << C.ID;
    }
}

TEST_F(DSPProcessBlock, DumpTreeIndentsChildrenAndClosesThemWithAnEmptyLine) {
    TDSPProcessBlock* Fixed = NewBlock(0x1200, 3);
    Fixed->AddSubProc(10, 0, spcStandard);
    const std::vector<std::u16string> Expected = {
        u"Type: Fixed Processing, ID: 3, Subs: 3, Res:#  1 MCPI:    0 MDPI:   14 MPlug:    0 Ticks:   18(0) CIn:  0 "
        u"COut:  0",
        u"    Type: Read      , ID: 0, Subs: 0, Res:#  0 MCPI:    0 MDPI:    2 MPlug:    0 Ticks:    3(0) CIn:  0 "
        u"COut:  0",
        u"    Type: Write     , ID: 0, Subs: 0, Res:#  0 MCPI:    0 MDPI:    2 MPlug:    0 Ticks:    3(0) CIn:  0 "
        u"COut:  0",
        u"    Type: EQ        , ID: 0, Subs: 0, Res:#  1 MCPI:    0 MDPI:   10 MPlug:    0 Ticks:   12(0) CIn:  0 "
        u"COut:  0",
        u"",
    };
    EXPECT_EQ(Tree(*Fixed), Expected);
}

TEST_F(DSPProcessBlock, StreamsItsValuesOnlyWhenWriting) {
    auto Written = [](IBlockObject& Object, uint32_t Flags = 0) {
        vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
        Filter.Write(u"B", &Object);
        return Filter.calls;
    };
    using TCalls = std::vector<std::u16string>;
    TDSPProcessBlock* EQ = NewBlock(10);
    EXPECT_EQ(Written(*EQ),
              (TCalls{u"Root B", u"Begin Values id=1 option=0 large=0", u"  u32 ProcessTypeID=10", u"End option=0"}));

    Fitter().Consts.MinOFCount = 2;
    TDSPProcessBlock* OF = NewBlock(0x1205);
    EXPECT_EQ(Written(*OF), (TCalls{u"Root B", u"Begin Values id=1 option=0 large=0", u"  u32 ProcessTypeID=4613",
                                    u"  u32 MFact=1", u"  u32 Size=2", u"End option=0"}));

    Console->Mixer.MultiCh = 3;
    Console->Buses.emplace(3, TBusDouble(u"PGM 1", 1));
    TDSPProcessBlock* Sum = NewBlock(0x1214, 1);
    Sum->AddSubProcAt(3, 0x1215, 1, -1, spcStandard);
    const TCalls SumCalls = Written(*Sum);
    EXPECT_EQ(std::count(SumCalls.begin(), SumCalls.end(), u"  u16 FirstBusIndex=3"), 1);
    EXPECT_EQ(std::count(SumCalls.begin(), SumCalls.end(), u"  u16 MultiChCount=3"), 1);

    // A DSP root writes its sub-processings as "&SubProcs", unless children are left out.
    TDSPProcessBlock* Root = NewBlock(0x1011);
    Root->AddSubProc(10, 0, spcStandard);
    const TCalls RootCalls = Written(*Root);
    EXPECT_EQ(std::count(RootCalls.begin(), RootCalls.end(), u"BO &SubProcs id=2 {"), 1);
    const TCalls Bare = Written(*Root, 0x800);
    EXPECT_EQ(std::count(Bare.begin(), Bare.end(), u"BO &SubProcs id=2 {"), 0);

    // Nothing is read back.
    vaqtest::TRecordingFilter Reader(bfsReading);
    Reader.Read(u"B", EQ, false);
    EXPECT_EQ(Reader.calls, (TCalls{u"Root B"}));
}

} // namespace

} // namespace dspprocessblocktests
