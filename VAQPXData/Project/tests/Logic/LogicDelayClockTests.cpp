// Logic delays and clock logics: their own logic source, defaults and ranges, the fields of the clock words, copies,
// reference clearing and the stream in every form.
#include "LogicTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/LogicDelay.h"

#include <algorithm>

namespace logicdelayclocktests {

using namespace logictest;

TLogicDelay& AddDelay(TLogic& Logic) {
    auto* Made = dynamic_cast<TLogicDelay*>(Logic.GetLogicDelays()->Add(InvalidIndex));
    if (Made == nullptr)
        throw std::runtime_error("no logic delay made");
    return *Made;
}
TClockLogic& AddClock(TLogic& Logic) {
    auto* Made = dynamic_cast<TClockLogic*>(Logic.GetClockLogics()->Add(InvalidIndex));
    if (Made == nullptr)
        throw std::runtime_error("no clock logic made");
    return *Made;
}
std::vector<std::u16string> SearchNames(TPXObject& Object) {
    TObjectsList Names;
    Object.ListSearchProps(Names);
    std::vector<std::u16string> Listed;
    for (size_t Index = 0; Index < Names.size(); ++Index)
        Listed.push_back(Names[Index].GetName());
    return Listed;
}
std::u16string Text(TPXObject& Object, const char16_t* Name) {
    return Object.GetPropText(Name, nullptr, UnicodeString());
}

using LogicDelayClock = LogicTest;

TEST_F(LogicDelayClock, EachOffersOneRegisteredAddressOfItsKind) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TLogicDelay& Delay = AddDelay(Logic);
    TClockLogic& Clock = AddClock(Logic);
    const struct {
        TLogicProviderID* Provider;
        ILogicIDProviding* Providing;
        uint8_t Kind;
    } Cases[] = {{&Delay.GetProvider(), &Delay, 12}, {&Clock.GetProvider(), &Clock, 28}};
    for (const auto& Case : Cases) {
        EXPECT_EQ(Case.Provider->GetLogicKind(), Case.Kind);
        EXPECT_EQ(Case.Provider->GetLogicCount(), 1u);
        ASSERT_NE(Case.Provider->GetLogicBase(), 0u);
        EXPECT_EQ(RegisteredAt(*Console, Case.Provider->GetLogicBase()), Case.Provider);
        EXPECT_EQ(Case.Providing->GetLogicProviderCount(0), 1u);
        EXPECT_EQ(Case.Providing->GetLogicProvider(5, 1), Case.Provider);
    }
    EXPECT_NE(Delay.GetProvider().GetLogicBase(), Clock.GetProvider().GetLogicBase());
    EXPECT_EQ(Delay.GetTypeTag(), u"LD");
    EXPECT_EQ(Clock.GetTypeTag(), u"CL");
    EXPECT_EQ(Delay.GetEditFlags(), 1u);
    EXPECT_EQ(Clock.GetEditFlags(), 1u);
    EXPECT_EQ(SearchNames(Delay),
              (std::vector<std::u16string>{u"Label", u"TriggerDelay", u"ImpulseLength", u"Source", u"AndWithSource"}));
    EXPECT_EQ(SearchNames(Clock),
              (std::vector<std::u16string>{u"Label", u"StartTime", u"StartDays", u"StopTime", u"StopDays"}));
}

TEST_F(LogicDelayClock, NewDelayAndTheRangesOfItsTimes) {
    TLogicDelay& Delay = AddDelay(LogicOf(*AddDevice()));
    EXPECT_EQ(Delay.GetPropValue<uint32_t>(u"TriggerDelay"), 10u);
    EXPECT_EQ(Delay.GetPropValue<uint32_t>(u"ImpulseLength"), 10u);
    EXPECT_EQ(Text(Delay, u"TriggerDelay"), u"1.0 s");
    EXPECT_EQ(Text(Delay, u"ImpulseLength"), u"1.0 s");
    EXPECT_EQ(Delay.GetPropValue<uint32_t>(u"AndWithSource"), 0u);
    ASSERT_NE(Delay.GetSource(), nullptr);
    EXPECT_EQ(Delay.GetSource()->GetValue(), 0u);
    EXPECT_EQ(Delay.GetSource()->GetName(), u"Source");

    const struct {
        const char16_t* Name;
        uint32_t Written;
        uint32_t Kept;
    } Cases[] = {
        {u"TriggerDelay", 0, 0},          {u"TriggerDelay", 10000, 10000}, {u"TriggerDelay", 10001, 10000},
        {u"ImpulseLength", 0, 10},        {u"ImpulseLength", 1, 1},        {u"ImpulseLength", 10000, 10000},
        {u"ImpulseLength", 10001, 10000},
    };
    for (const auto& Case : Cases) {
        Delay.SetPropData(Case.Name, TVAQPropertyData(static_cast<unsigned int>(Case.Written)));
        EXPECT_EQ(Delay.GetPropValue<uint32_t>(Case.Name), Case.Kept)
            << UnicodeString(Case.Name).ToUtf8() << " " << Case.Written;
    }
    EXPECT_EQ(Text(Delay, u"ImpulseLength"), u"1000.0 s");
    Delay.SetPropValue(u"AndWithSource", uint8_t{1});
    EXPECT_EQ(Delay.GetFlagByte(), 1u);
}

TEST_F(LogicDelayClock, ClockFieldsWriteOnlyTheirOwnBits) {
    TClockLogic& Clock = AddClock(LogicOf(*AddDevice()));
    EXPECT_EQ(Clock.GetStartWord(), 0u);
    Clock.SetPropValue(u"StartTime", uint32_t{86399});
    Clock.SetPropValue(u"StartDays", uint32_t{127});
    EXPECT_EQ(Clock.GetStartWord(), 0x00FF517Fu);
    EXPECT_EQ(Clock.GetPropValue<uint32_t>(u"StartTime"), 86399u);
    EXPECT_EQ(Clock.GetPropValue<uint32_t>(u"StartDays"), 127u);
    // A time above 17 bits keeps its low bits; the days stay.
    Clock.SetPropValue(u"StartTime", uint32_t{0x20000});
    EXPECT_EQ(Clock.GetPropValue<uint32_t>(u"StartTime"), 0u);
    EXPECT_EQ(Clock.GetPropValue<uint32_t>(u"StartDays"), 127u);
    EXPECT_EQ(Clock.GetStartWord(), 0x00FE0000u);
    Clock.SetPropValue(u"StopDays", uint32_t{0xFFFFFFFF});
    Clock.SetPropValue(u"StopTime", uint32_t{3600});
    EXPECT_EQ(Clock.GetStopWord(), 0x00FE0E10u);
    EXPECT_EQ(Clock.GetStartWord(), 0x00FE0000u);
}

TEST_F(LogicDelayClock, CopiesTakeTheValuesAndKeepTheOwnAddress) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TLogicFct& Function = AddFunction(Logic);
    TLogicDelay& From = AddDelay(Logic);
    From.GetSource()->SetValue(Function.GetProvider().GetLogicID());
    From.SetLabel(u"Late");
    From.SetPropValue(u"AndWithSource", uint8_t{1});
    From.SetPropValue(u"TriggerDelay", uint16_t{0});
    From.SetPropValue(u"ImpulseLength", uint16_t{250});
    TLogicDelay& To = AddDelay(Logic);
    const uint16_t OwnBase = To.GetProvider().GetLogicBase();
    EXPECT_EQ(To.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(To.GetSource()->GetValue(), Function.GetProvider().GetLogicID());
    EXPECT_EQ(To.GetLabel(), u"Late");
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"AndWithSource"), 1u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"TriggerDelay"), 0u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"ImpulseLength"), 250u);
    EXPECT_EQ(To.GetProvider().GetLogicBase(), OwnBase);

    TClockLogic& Start = AddClock(Logic);
    Start.SetPropValue(u"StartTime", uint32_t{100});
    Start.SetPropValue(u"StartDays", uint32_t{3});
    Start.SetPropValue(u"StopTime", uint32_t{200});
    Start.SetPropValue(u"StopDays", uint32_t{5});
    Start.SetLabel(u"Night");
    TClockLogic& Copy = AddClock(Logic);
    const uint16_t ClockBase = Copy.GetProvider().GetLogicBase();
    EXPECT_EQ(Copy.CopyPropertiesFrom(&Start), 1);
    EXPECT_EQ(Copy.GetStartWord(), Start.GetStartWord());
    EXPECT_EQ(Copy.GetStopWord(), Start.GetStopWord());
    EXPECT_EQ(Copy.GetLabel(), u"Night");
    EXPECT_EQ(Copy.GetProvider().GetLogicBase(), ClockBase);
    // Only from their own class.
    EXPECT_EQ(Copy.CopyPropertiesFrom(&From), 0);
    EXPECT_EQ(To.CopyPropertiesFrom(&Start), 0);
}

TEST_F(LogicDelayClock, ClearingAndDeletingReleaseTheSource) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TLogicFct& Function = AddFunction(Logic);
    Function.Sources().Resize(2, Function.Sources().CreateElement());
    TLogicDelay& Delay = AddDelay(Logic);
    TClockLogic& Clock = AddClock(Logic);
    Function.Sources()[0].SetValue(Delay.GetProvider().GetLogicID());
    Function.Sources()[1].SetValue(Clock.GetProvider().GetLogicID());
    Delay.ClearProvidedReferences();
    EXPECT_EQ(Function.Sources()[0].GetValue(), 0u);
    EXPECT_NE(Function.Sources()[1].GetValue(), 0u);
    Clock.ClearProvidedReferences();
    EXPECT_EQ(Function.Sources()[1].GetValue(), 0u);

    const uint16_t DelayAddress = Delay.GetProvider().GetLogicBase();
    const uint16_t ClockAddress = Clock.GetProvider().GetLogicBase();
    Logic.GetLogicDelays()->Delete(&Delay);
    Logic.GetClockLogics()->Delete(&Clock);
    EXPECT_EQ(RegisteredAt(*Console, DelayAddress), nullptr);
    EXPECT_EQ(RegisteredAt(*Console, ClockAddress), nullptr);
    // The freed addresses are taken again.
    const uint16_t Again = AddDelay(Logic).GetProvider().GetLogicBase();
    EXPECT_EQ(Again, std::min(DelayAddress, ClockAddress));
}

// ---- stream

TEST_F(LogicDelayClock, DelayWritesItsValuesDirectlyTheClockInsideValues) {
    TLogic& Logic = LogicOf(*AddDevice());
    const std::u16string Delay = XMLTextOf(WriteObject<TXMLFilter>(AddDelay(Logic)));
    EXPECT_EQ(Delay.find(u"<Values"), std::u16string::npos);
    std::vector<size_t> Places;
    for (const char16_t* Name :
         {u"<Label", u"<DelayProviderID", u"<TriggerDelay", u"<ImpulseLength", u"<Source", u"<AndWithSource"}) {
        Places.push_back(Delay.find(Name));
        EXPECT_NE(Places.back(), std::u16string::npos) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_TRUE(std::is_sorted(Places.begin(), Places.end()));
    const std::u16string Clock = XMLTextOf(WriteObject<TXMLFilter>(AddClock(Logic)));
    const size_t Values = Clock.find(u"<Values");
    ASSERT_NE(Values, std::u16string::npos);
    EXPECT_GT(Clock.find(u"<StartTime"), Values);
    EXPECT_GT(Clock.find(u"<ClockProviderID"), Values);
}

template <class TFilter>
void ExpectDelayAndClockRoundTrip(TLogic& Logic, bool ByteExact) {
    TLogicDelay& Delay = AddDelay(Logic);
    Delay.GetSource()->SetValue(AddFunction(Logic).GetProvider().GetLogicID());
    Delay.SetLabel(u"Pulse");
    Delay.SetPropValue(u"TriggerDelay", uint16_t{0});
    Delay.SetPropValue(u"ImpulseLength", uint16_t{9999});
    Delay.SetPropValue(u"AndWithSource", uint8_t{1});
    TLogicDelay& DelayCopy = AddDelay(Logic);
    const std::vector<uint8_t> DelayImage = WriteObject<TFilter>(Delay);
    ASSERT_LT(ReadObject<TFilter>(DelayCopy, DelayImage), bfrFirstError);
    EXPECT_EQ(DelayCopy.GetSource()->GetValue(), Delay.GetSource()->GetValue());
    EXPECT_EQ(DelayCopy.GetLabel(), u"Pulse");
    EXPECT_EQ(DelayCopy.GetPropValue<uint32_t>(u"TriggerDelay"), 0u);
    EXPECT_EQ(DelayCopy.GetPropValue<uint32_t>(u"ImpulseLength"), 9999u);
    EXPECT_EQ(DelayCopy.GetFlagByte(), 1u);

    TClockLogic& Clock = AddClock(Logic);
    Clock.SetPropValue(u"StartTime", uint32_t{86399});
    Clock.SetPropValue(u"StartDays", uint32_t{127});
    Clock.SetPropValue(u"StopTime", uint32_t{7});
    Clock.SetPropValue(u"StopDays", uint32_t{64});
    TClockLogic& ClockCopy = AddClock(Logic);
    const std::vector<uint8_t> ClockImage = WriteObject<TFilter>(Clock);
    ASSERT_LT(ReadObject<TFilter>(ClockCopy, ClockImage), bfrFirstError);
    EXPECT_EQ(ClockCopy.GetStartWord(), 0x00FF517Fu);
    EXPECT_EQ(ClockCopy.GetStopWord(), Clock.GetStopWord());
    if (ByteExact) {
        EXPECT_EQ(WriteObject<TFilter>(DelayCopy), DelayImage);
        EXPECT_EQ(WriteObject<TFilter>(ClockCopy), ClockImage);
    }
}

TEST_F(LogicDelayClock, ValuesSurviveEveryFormat) {
    TLogic& Logic = LogicOf(*AddDevice());
    ExpectDelayAndClockRoundTrip<TBinaryFilter32>(Logic, true);
    ExpectDelayAndClockRoundTrip<TXMLFilter>(Logic, false);
    ExpectDelayAndClockRoundTrip<TJSONFilter>(Logic, false);
}

} // namespace logicdelayclocktests
