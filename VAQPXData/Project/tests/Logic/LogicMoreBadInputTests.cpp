// Damaged streams of logic delays, clock logics, pot controls and monitor sets: cut at every offset in every form,
// times and clock words at their type limits, a description block of any content, and a very long monitor set.
#include "LogicTestSupport.h"

#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/LogicDelay.h"
#include "VAQPXData/Logic/LogicMonitorSet.h"
#include "VAQPXData/Logic/PotControl.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace logicmorebadinputtests {

using namespace logictest;

// A description of any content under the block id 2.
class TOddDescription : public TPXObject {
public:
    TOddDescription(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        for (uint32_t Index = 0; Index < 40; ++Index) {
            uint32_t Value = 0xFFFFFFFF - Index;
            Filter->DoIO(u"Junk", Value);
        }
        for (uint8_t Byte : {uint8_t{0xFF}, uint8_t{2}, uint8_t{0}}) {
            uint8_t Value = Byte;
            Filter->DoIO(u"Byte", Value);
        }
        return Filter->GetResult();
    }
    static IBlockObject* Make(IBlockObject* Parent, uint32_t ID, TPotID*) { return new TOddDescription(Parent, ID); }
};

class LogicMoreBadInput : public LogicTest {
protected:
    void TearDown() override {
        SetExtPotInfoCreator(nullptr);
        LogicTest::TearDown();
    }
    template <class T>
    T& Add(IBOBaseVector* List) {
        auto* Made = dynamic_cast<T*>(List->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("nothing made");
        return *Made;
    }
    // The XML image with the one place of the value Old (hexadecimal, Digits wide) replaced by New.
    static std::vector<uint8_t> Patched(const std::vector<uint8_t>& Image, uint32_t Old, uint32_t New, int32_t Digits) {
        std::u16string Text = XMLTextOf(Image);
        const char16_t* Form = Digits == 4 ? u">0x%04x<" : u">0x%08x<";
        const std::u16string From = Platform::Format(Form, Old);
        const std::u16string To = Platform::Format(Form, New);
        const size_t At = Text.find(From);
        EXPECT_NE(At, std::u16string::npos) << Old;
        EXPECT_EQ(Text.find(From, At + 1), std::u16string::npos) << Old;
        if (At != std::u16string::npos)
            Text.replace(At, From.size(), To);
        const auto* Bytes = reinterpret_cast<const uint8_t*>(Text.data());
        return std::vector<uint8_t>(Bytes, Bytes + Text.size() * 2);
    }
};

TEST_F(LogicMoreBadInput, CutAtEveryOffsetInEveryForm) {
    TLogic& Logic = LogicOf(*AddDevice());
    SetExtPotInfoCreator(&TOddDescription::Make);
    TLogicDelay& Delay = Add<TLogicDelay>(Logic.GetLogicDelays());
    Delay.GetSource()->SetValue(AddFunction(Logic).GetProvider().GetLogicID());
    TClockLogic& Clock = Add<TClockLogic>(Logic.GetClockLogics());
    Clock.SetPropValue(u"StopDays", uint32_t{9});
    TPotControl& Control = Add<TPotControl>(Logic.GetPotControls());
    Control.GetPot()->SetValue(0x40030001);
    TLogicDelay& DelayTarget = Add<TLogicDelay>(Logic.GetLogicDelays());
    TClockLogic& ClockTarget = Add<TClockLogic>(Logic.GetClockLogics());
    TPotControl& ControlTarget = Add<TPotControl>(Logic.GetPotControls());
    CutEverywhere<TBinaryFilter32>(Delay, DelayTarget, 1);
    CutEverywhere<TBinaryFilter32>(Clock, ClockTarget, 1);
    CutEverywhere<TBinaryFilter32>(Control, ControlTarget, 1);
    CutEverywhere<TXMLFilter>(Delay, DelayTarget, 3);
    CutEverywhere<TXMLFilter>(Control, ControlTarget, 3);
    CutEverywhere<TJSONFilter>(Clock, ClockTarget, 2);
    CutEverywhere<TJSONFilter>(Control, ControlTarget, 2);
    EXPECT_EQ(ControlTarget.GetPot()->GetValue(), 0x40030001u);
    EXPECT_EQ(ClockTarget.GetPropValue<uint32_t>(u"StopDays"), 9u);

    // The whole logic container, its every cut.
    TLogic& Other = LogicOf(*AddDevice(13, 65));
    CutEverywhere<TBinaryFilter32>(Logic, Other, 1);
    EXPECT_EQ(Other.GetLogicDelays()->Size(), 2u);
    EXPECT_EQ(Other.GetPotControls()->Size(), 2u);
}

// Times as the property types hold them; a clock word of all ones keeps its top byte, and its fields
// read their own bits.
TEST_F(LogicMoreBadInput, ValuesAtTheirTypeLimits) {
    TLogic& Logic = LogicOf(*AddDevice());
    TLogicDelay& Delay = Add<TLogicDelay>(Logic.GetLogicDelays());
    Delay.SetPropValue(u"TriggerDelay", uint16_t{4321});
    Delay.SetPropValue(u"ImpulseLength", uint16_t{4322});
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(Delay);
    TLogicDelay& Target = Add<TLogicDelay>(Logic.GetLogicDelays());
    for (uint32_t Stored : {0u, 10001u, 65535u}) {
        const std::vector<uint8_t> Damaged = Patched(Patched(Image, 4321, Stored, 4), 4322, Stored, 4);
        ASSERT_LT(ReadCaught<TXMLFilter>(Target, Damaged), bfrFirstError) << Stored;
        EXPECT_EQ(Target.GetPropValue<uint32_t>(u"TriggerDelay"), Stored);
        EXPECT_EQ(Target.GetPropValue<uint32_t>(u"ImpulseLength"), Stored);
        EXPECT_EQ(WriteObject<TXMLFilter>(Target), Damaged) << Stored;
    }

    TClockLogic& Clock = Add<TClockLogic>(Logic.GetClockLogics());
    Clock.SetPropValue(u"StartTime", uint32_t{0x1ABCD});
    Clock.SetPropValue(u"StartDays", uint32_t{0x55});
    Clock.SetPropValue(u"StopTime", uint32_t{0x1DCBA});
    Clock.SetPropValue(u"StopDays", uint32_t{0x2A});
    ASSERT_EQ(Clock.GetStartWord(), 0x00ABABCDu);
    const std::vector<uint8_t> Words =
        Patched(Patched(WriteObject<TXMLFilter>(Clock), 0x00ABABCD, 0xFFFFFFFF, 8), Clock.GetStopWord(), 0xFFFFFFFF, 8);
    TClockLogic& ClockTarget = Add<TClockLogic>(Logic.GetClockLogics());
    ASSERT_LT(ReadCaught<TXMLFilter>(ClockTarget, Words), bfrFirstError);
    EXPECT_EQ(ClockTarget.GetStartWord(), 0xFFFFFFFFu);
    EXPECT_EQ(ClockTarget.GetStopWord(), 0xFFFFFFFFu);
    EXPECT_EQ(ClockTarget.GetPropValue<uint32_t>(u"StartTime"), 0x1FFFFu);
    EXPECT_EQ(ClockTarget.GetPropValue<uint32_t>(u"StartDays"), 0x7Fu);
    EXPECT_EQ(ClockTarget.GetPropValue<uint32_t>(u"StopDays"), 0x7Fu);
    EXPECT_EQ(WriteObject<TXMLFilter>(ClockTarget), Words);
    // The same read from binary32 and written again.
    TClockLogic& BinaryTarget = Add<TClockLogic>(Logic.GetClockLogics());
    const std::vector<uint8_t> Binary = WriteObject<TBinaryFilter32>(ClockTarget);
    ASSERT_LT(ReadCaught<TBinaryFilter32>(BinaryTarget, Binary), bfrFirstError);
    EXPECT_EQ(BinaryTarget.GetStartWord(), 0xFFFFFFFFu);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(BinaryTarget), Binary);
    // A field written afterwards changes its own bits only.
    ClockTarget.SetPropValue(u"StartDays", uint32_t{1});
    EXPECT_EQ(ClockTarget.GetStartWord(), 0xFF03FFFFu);
}

TEST_F(LogicMoreBadInput, DescriptionOfAnyContentIsSkippedWhole) {
    TLogic& Logic = LogicOf(*AddDevice());
    TPotControl& From = Add<TPotControl>(Logic.GetPotControls());
    From.SetPropValue(u"BlendTime", uint16_t{77});
    const std::vector<uint8_t> Plain = WriteObject<TBinaryFilter32>(From);
    SetExtPotInfoCreator(&TOddDescription::Make);
    TPotControl& Binary = Add<TPotControl>(Logic.GetPotControls());
    TPotControl& Text = Add<TPotControl>(Logic.GetPotControls());
    TPotControl& JSON = Add<TPotControl>(Logic.GetPotControls());
    EXPECT_LT(ReadCaught<TBinaryFilter32>(Binary, WriteObject<TBinaryFilter32>(From)), bfrFirstError);
    EXPECT_LT(ReadCaught<TXMLFilter>(Text, WriteObject<TXMLFilter>(From)), bfrFirstError);
    EXPECT_LT(ReadCaught<TJSONFilter>(JSON, WriteObject<TJSONFilter>(From)), bfrFirstError);
    SetExtPotInfoCreator(nullptr);
    for (TPotControl* Read : {&Binary, &Text, &JSON}) {
        EXPECT_EQ(Read->GetPropValue<uint32_t>(u"BlendTime"), 77u);
        EXPECT_EQ(WriteObject<TBinaryFilter32>(*Read), Plain);
    }
}

TEST_F(LogicMoreBadInput, MonitorSetWithAHundredThousandIds) {
    auto& Sets = *Root->GetLogicMonitor()->GetMonitorSets();
    TPXLogicMonitorSet& From = Add<TPXLogicMonitorSet>(&Sets);
    constexpr uint32_t Count = 100000;
    From.IDs().Resize(Count, From.IDs().CreateElement());
    for (uint32_t Index = 0; Index < Count; ++Index)
        From.IDs()[Index].SetValue(0x40000000u | (Index % 0xFFFF + 1));
    TPXLogicMonitorSet& To = Add<TPXLogicMonitorSet>(&Sets);
    ASSERT_LT(ReadCaught<TBinaryFilter32>(To, WriteObject<TBinaryFilter32>(From)), bfrFirstError);
    ASSERT_EQ(To.IDs().Size(), Count);
    EXPECT_EQ(To.IDs()[Count - 1].GetValue(), 0x40000000u | ((Count - 1) % 0xFFFF + 1));
    EXPECT_EQ(To.IDs()[Count - 1].GetName(), u"Monitored LogicSource");
}

} // namespace logicmorebadinputtests
