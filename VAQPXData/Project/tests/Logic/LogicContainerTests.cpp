// The device logic container: the system-function sources and their order, the project-tree children, the counts of
// logic functions and detector outputs, the stream and the clearing of references.
#include "LogicTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Ids/LogicID.h"

namespace logiccontainertests {

using namespace logictest;

using LogicContainer = LogicTest;

TEST_F(LogicContainer, OnlyAConsoleHasOne) {
    TBaseDevice* Console = AddDevice(13, 64);
    TBaseDevice* Other = AddDevice(8, 65);
    EXPECT_NE(Console->GetLogic(), nullptr);
    EXPECT_EQ(Console->GetLogic()->GetID(), 7u);
    EXPECT_EQ(Other->GetLogic(), nullptr);
}

TEST_F(LogicContainer, SystemFunctionsTakeTheFirstBlocksOfAnEmptySpace) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TLogicProviderID& System = Logic.GetSystemProvider();
    EXPECT_EQ(System.GetLogicBase(), 1u);
    EXPECT_EQ(System.GetLogicCount(), 30u);
    EXPECT_EQ(System.GetLogicKind(), 9u);
    EXPECT_EQ(Console->GetLogicProviderIDs()->Holds(&System), false);
    for (uint32_t Number = 0; Number < 29; ++Number) {
        TLogicProviderID* Function = Logic.GetSystemFctProvider(Number);
        ASSERT_NE(Function, nullptr);
        EXPECT_EQ(Function->GetLogicKind(), 9u) << Number;
        EXPECT_EQ(Function->GetAddress(), 1u + Number) << Number;
        EXPECT_EQ(RegisteredAt(*Console, static_cast<uint16_t>(1 + Number)), Function) << Number;
    }
    // The block's last address stays unused.
    EXPECT_EQ(RegisteredAt(*Console, 30), nullptr);
    TLogicProviderID& Off = Logic.GetChannelOffProvider();
    EXPECT_EQ(Off.GetLogicKind(), 25u);
    EXPECT_EQ(Off.GetAddress(), 31u);
    EXPECT_EQ(RegisteredAt(*Console, 31), &Off);
    EXPECT_EQ(Off.GetLogicID(), 0x4000001Fu);
    EXPECT_EQ(Console->GetLogicProviderIDs()->size(), 30u);
}

TEST_F(LogicContainer, SystemBaseIsReadOnly) {
    TLogic& Logic = LogicOf(*AddDevice());
    EXPECT_EQ(Logic.GetPropValue<uint32_t>(u"SystemFctsProviderID"), 1u);
    Logic.SetPropValue(u"SystemFctsProviderID", uint32_t{200});
    EXPECT_EQ(Logic.GetSystemProvider().GetLogicBase(), 1u);
    EXPECT_EQ(Logic.GetPropValue<uint32_t>(u"SystemFctsProviderID"), 1u);
}

TEST_F(LogicContainer, ProvidersInDisplayOrder) {
    TLogic& Logic = LogicOf(*AddDevice());
    EXPECT_EQ(Logic.GetLogicProviderCount(0), 30u);
    EXPECT_EQ(Logic.GetLogicProviderCount(1), 1u);
    const struct {
        uint32_t Index;
        ILogicProviderID* Expected;
    } Cases[] = {
        {0, Logic.GetSystemFctProvider(0)},
        {18, Logic.GetSystemFctProvider(18)},
        {19, Logic.GetSystemFctProvider(20)},
        {20, Logic.GetSystemFctProvider(19)},
        {21, Logic.GetSystemFctProvider(21)},
        {28, Logic.GetSystemFctProvider(28)},
        {29, &Logic.GetChannelOffProvider()},
        {30, nullptr},
        {1000, nullptr},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(Logic.GetLogicProvider(Case.Index, 0), Case.Expected) << Case.Index;
        EXPECT_EQ(Logic.GetLogicProvider(Case.Index, 1), &Logic.GetSystemProvider()) << Case.Index;
    }
}

TEST_F(LogicContainer, TreeChildrenFollowTheScriptAndTheServiceMode) {
    TLogic& Logic = LogicOf(*AddDevice());
    EXPECT_EQ(Logic.GetName(), u"Logic");
    EXPECT_FALSE(Logic.IsTaggableClass());
    // A new script has a text; an empty one (as a file may hold) hides the node.
    EXPECT_EQ(Logic.GetTreeChildCount(), 8u);
    Logic.GetScript().SetScript(u"");
    IBlockObject* Fixed[] = {
        Logic.GetLogicFcts()->GetBlockObjectIntf2(),      Logic.GetLevelDetects()->GetBlockObjectIntf2(),
        Logic.GetLogicDelays()->GetBlockObjectIntf2(),    Logic.GetClockLogics()->GetBlockObjectIntf2(),
        Logic.GetSelectorLogics()->GetBlockObjectIntf2(), Logic.GetPotControls()->GetBlockObjectIntf2()};
    IBlockObject* Links = Logic.GetControlLinks()->GetBlockObjectIntf2();
    IBlockObject* Scripts = Logic.GetScripts()->GetBlockObjectIntf2();
    auto ExpectChildren = [&](std::vector<IBlockObject*> Tail) {
        ASSERT_EQ(Logic.GetTreeChildCount(), 6 + Tail.size());
        for (uint32_t Index = 0; Index < 6; ++Index)
            EXPECT_EQ(Logic.GetTreeChild(Index), Fixed[Index]) << Index;
        for (uint32_t Index = 0; Index < Tail.size(); ++Index)
            EXPECT_EQ(Logic.GetTreeChild(6 + Index), Tail[Index]) << Index;
        for (uint32_t Index = 0; Index < 12; ++Index)
            EXPECT_NE(Logic.GetTreeChild(Index), Scripts) << Index;
        EXPECT_EQ(Logic.GetTreeChild(8), nullptr);
    };
    ExpectChildren({Links});
    {
        TModeApp App;
        ExpectChildren({Links});
        App.Mode = 1;
        ExpectChildren({&Logic.GetScript(), Links});
    }
    Logic.GetScript().SetScript(u"print(1)");
    ExpectChildren({&Logic.GetScript(), Links});
}

// ---- counts

TEST_F(LogicContainer, DetectorOutputsCountTwiceInLeftRightMode) {
    TLogic& Logic = LogicOf(*AddDevice());
    TLevelDetect* Detectors[] = {&AddDetector(Logic), &AddDetector(Logic), &AddDetector(Logic)};
    Detectors[1]->SetPropValue(u"LRMode", uint8_t{1});
    EXPECT_EQ(Logic.CountLevelDetectOutputs(), 4u);
    const struct {
        uint32_t Output;
        TLevelDetect* Detector;
        bool Second;
    } Cases[] = {
        {0, Detectors[0], false}, {1, Detectors[1], false}, {2, Detectors[1], true},
        {3, Detectors[2], false}, {4, nullptr, false},      {0xFFFFFFFF, nullptr, false},
    };
    for (const auto& Case : Cases) {
        bool Second = !Case.Second;
        EXPECT_EQ(Logic.GetLevelDetectByOutput(Case.Output, Second), static_cast<ILevelDetect*>(Case.Detector))
            << Case.Output;
        EXPECT_EQ(Second, Case.Second) << Case.Output;
    }
    EXPECT_EQ(Logic.CountSingleLevelDetects(), 2u);
    EXPECT_EQ(Logic.GetSingleLevelDetect(0), static_cast<ILevelDetect*>(Detectors[0]));
    EXPECT_EQ(Logic.GetSingleLevelDetect(1), static_cast<ILevelDetect*>(Detectors[2]));
    EXPECT_EQ(Logic.GetSingleLevelDetect(2), nullptr);
}

TEST_F(LogicContainer, FunctionSourcesAddUp) {
    TLogic& Logic = LogicOf(*AddDevice());
    EXPECT_EQ(Logic.CountLogicFctSources(), 0u);
    AddFunction(Logic).Sources().Resize(2, TLogicID(0u, 0));
    AddFunction(Logic);
    AddFunction(Logic).Sources().Resize(3, TLogicID(0u, 0));
    EXPECT_EQ(Logic.CountLogicFctSources(), 5u);
}

// Functions have no "Priority": it reads as the missing marker, so every function counts one slot and the
// any-priority flag is set.
TEST_F(LogicContainer, FunctionSlotsWithoutAndWithPrioritisation) {
    TLogic& Plain = LogicOf(*AddDevice(13, 64));
    for (int Index = 0; Index < 5; ++Index)
        AddFunction(Plain);
    uint32_t Count = 0;
    bool Allowed = true;
    bool Any = false;
    Plain.CountLogicFctSlots(Count, Allowed, Any);
    EXPECT_EQ(Count, 5u);
    EXPECT_FALSE(Allowed);
    EXPECT_TRUE(Any);

    vaqtest::THWDBSandbox HW;
    ASSERT_TRUE(HW.ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    SetHWDBPort(GetProcessHWDBPort());
    TBaseDevice* Console = AddDevice(13, 65);
    ASSERT_NE(Console->InsertIOUnit(100, 1, 0, 0, nullptr, nullptr, nullptr), nullptr);
    TLogic& Prioritising = LogicOf(*Console);
    for (int Index = 0; Index < 5; ++Index)
        AddFunction(Prioritising);
    Prioritising.CountLogicFctSlots(Count, Allowed, Any);
    EXPECT_TRUE(Allowed);
    EXPECT_EQ(Count, 5u);
    EXPECT_TRUE(Any);
    SetHWDBPort(nullptr);
}

// ---- references and lifetime

TEST_F(LogicContainer, ClearingRemovesTheIdsOfItsSourcesOnly) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TLogicFct& Function = AddFunction(Logic);
    Function.Sources().Resize(4, Function.Sources().CreateElement());
    const uint32_t Device = 64u << 24;
    const uint32_t Values[] = {Device | 1, Device | 21, Device | 31, Device | Function.GetProvider().GetAddress()};
    for (uint32_t Index = 0; Index < 4; ++Index)
        Function.Sources()[Index].SetValue(Values[Index]);
    EXPECT_EQ(Logic.ClearProvidedReferences(), 30u);
    EXPECT_EQ(Function.Sources()[0].GetValue(), 0u);
    EXPECT_EQ(Function.Sources()[1].GetValue(), 0u);
    EXPECT_EQ(Function.Sources()[2].GetValue(), 0u);
    EXPECT_EQ(Function.Sources()[3].GetValue(), Values[3]);
}

TEST_F(LogicContainer, DeletingItFreesBothBlocks) {
    TBaseDevice* Console = AddDevice();
    TLogicProviderIDs* Blocks = Console->GetLogicAllocIDs();
    const uint32_t Before = Blocks->CountAddr();
    const uint32_t Registered = Console->GetLogicProviderIDs()->size();
    {
        TLogic Second(Console);
        EXPECT_EQ(Second.GetSystemProvider().GetLogicBase(), 32u);
        EXPECT_EQ(Second.GetChannelOffProvider().GetAddress(), 62u);
        EXPECT_EQ(Blocks->CountAddr(), Before + 31);
    }
    EXPECT_EQ(Blocks->CountAddr(), Before);
    EXPECT_EQ(Console->GetLogicProviderIDs()->size(), Registered);
}

// ---- stream

TEST_F(LogicContainer, StreamOrderAndValuesOnly) {
    TLogic& Logic = LogicOf(*AddDevice());
    AddFunction(Logic);
    AddDetector(Logic);
    Logic.GetScript().SetScript(u"return 1");
    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(Logic));
    std::vector<size_t> Places;
    for (const char16_t* Name : {u"<SystemFctsProviderID>", u"<LogicFcts>", u"<LevelDetects>", u"<ScriptLUA>"}) {
        Places.push_back(Text.find(Name));
        EXPECT_NE(Places.back(), std::u16string::npos) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_TRUE(std::is_sorted(Places.begin(), Places.end()));
    const std::u16string Values = XMLTextOf(WriteObject<TXMLFilter>(Logic, bffValuesOnly));
    EXPECT_NE(Values.find(u"<SystemFctsProviderID>"), std::u16string::npos);
    EXPECT_EQ(Values.find(u"<LogicFcts>"), std::u16string::npos);
    EXPECT_EQ(Values.find(u"<ScriptLUA>"), std::u16string::npos);
}

// A filled container: two functions, a detector, a script.
void FillLogic(TLogic& Logic) {
    TLogicFct& First = AddFunction(Logic);
    First.Sources().Resize(2, First.Sources().CreateElement());
    First.Sources()[0].SetValue((64u << 24) | 5);
    First.SetPropValue(u"And", uint8_t{1});
    AddFunction(Logic).SetLabel(u"Second");
    TLevelDetect& Detector = AddDetector(Logic);
    Detector.InitNewDetector();
    Detector.SetPropValue(u"Level", uint8_t{44});
    Logic.GetScript().SetScript(u"return 1");
}

template <class TFilter>
void ExpectLogicRoundTrip(TBaseDevice& From, TBaseDevice& To) {
    TLogic& Source = LogicOf(From);
    const std::vector<uint8_t> First = WriteObject<TFilter>(Source);
    TLogic& Target = LogicOf(To);
    ASSERT_LT(ReadObject<TFilter>(Target, First), bfrFirstError);
    EXPECT_EQ(Target.GetLogicFcts()->Size(), 2u);
    EXPECT_EQ(Target.GetLevelDetects()->Size(), 1u);
    EXPECT_EQ(Target.GetScript().GetScript(), u"return 1");
    EXPECT_EQ(WriteObject<TFilter>(Target), First);
}

TEST_F(LogicContainer, RoundTripsInEveryFormat) {
    TBaseDevice* From = AddDevice(13, 64);
    FillLogic(LogicOf(*From));
    ExpectLogicRoundTrip<TBinaryFilter32>(*From, *AddDevice(13, 65));
    ExpectLogicRoundTrip<TXMLFilter>(*From, *AddDevice(13, 66));
    ExpectLogicRoundTrip<TJSONFilter>(*From, *AddDevice(13, 67));
}

// A base read from a stream moves the system functions with it.
TEST_F(LogicContainer, ReadBaseMovesTheSystemFunctions) {
    TBaseDevice* From = AddDevice(13, 64);
    TBaseDevice* To = AddDevice(13, 65);
    std::vector<uint8_t> Image;
    {
        TLogic Second(From);
        ASSERT_EQ(Second.GetSystemProvider().GetLogicBase(), 32u);
        Image = WriteObject<TBinaryFilter32>(Second);
    }
    TLogic& Target = LogicOf(*To);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Target, Image), bfrFirstError);
    EXPECT_EQ(Target.GetSystemProvider().GetLogicBase(), 32u);
    for (uint32_t Number = 0; Number < 29; ++Number)
        EXPECT_EQ(RegisteredAt(*To, static_cast<uint16_t>(32 + Number)), Target.GetSystemFctProvider(Number)) << Number;
    EXPECT_EQ(RegisteredAt(*To, 1), nullptr);
}

} // namespace logiccontainertests
