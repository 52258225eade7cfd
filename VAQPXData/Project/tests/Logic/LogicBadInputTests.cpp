// Damaged streams of a console's logic container: cut at every offset, broken inside a container, an element class
// nobody registered, a detector with too many sources and values at their type limits.
#include "LogicTestSupport.h"

#include <stdexcept>

namespace logicbadinputtests {

using namespace logictest;

// An element that stands in for the scripts and selector logics: streams one value and, while Breaks is
// set, fails when it is read.
class TBreakingElement : public TPXObject {
public:
    TBreakingElement(IBlockObject* Parent, TVAQClassInfo* ClassInfo) : TPXObject(Parent, ClassInfo) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TBreakingElement(Parent, ClassInfo);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        if (Filter->GetState() == bfsReading && Breaks)
            Filter->SetResult(bfrOverlap, u"a broken element");
        else
            Filter->DoIO(u"Value", Value);
        return Filter->GetResult();
    }
    uint32_t Value = 7;
    static inline bool Breaks = false;
};

class LogicBadInput : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        for (const char* Name : {"TScript", "TSelectorLogic"}) {
            GetClassBroker()->Unregister(FindPXClassID(Name));
            GetClassBroker()->Register(FindPXClassID(Name), &TBreakingElement::Create, "logicbadinputtests::Element");
        }
        TBreakingElement::Breaks = false;
    }
    void TearDown() override {
        TBreakingElement::Breaks = false;
        Root.reset();
        for (const char* Name : {"TScript", "TSelectorLogic"})
            GetClassBroker()->Unregister(FindPXClassID(Name));
        LogicTest::TearDown();
    }

    // A function with a source, a stereo and a six-channel detector, an element of each of the two containers
    // whose elements the stand-in replaces, and a script.
    static void Fill(TLogic& Logic) {
        TLogicFct& Function = AddFunction(Logic);
        Function.Sources().Resize(1, Function.Sources().CreateElement());
        Function.Sources()[0].SetValue(0x40000003);
        AddDetector(Logic).InitNewDetector();
        TLevelDetect& Loud = AddDetector(Logic);
        Loud.InitNewDetector();
        Loud.SetPropValue(u"Mode", uint8_t{2});
        Loud.SetFormat(2);
        Logic.GetScripts()->Add(InvalidIndex);
        Logic.GetSelectorLogics()->Add(InvalidIndex);
        Logic.GetScript().SetScript(u"return 1");
    }
    // The read's code; a throw out of the reader counts as a failure of the test.
    static int16_t Read(TLogic& Logic, const std::vector<uint8_t>& Bytes) {
        try {
            return ReadObject<TBinaryFilter32>(Logic, Bytes);
        } catch (const std::exception& Error) {
            ADD_FAILURE() << "the read threw: " << Error.what();
            return -1;
        }
    }
    static void ExpectSourcesFollowFormats(TLogic& Logic, size_t Context) {
        for (uint32_t Index = 0; Index < Logic.GetLevelDetects()->Size(); ++Index) {
            auto* Detector = dynamic_cast<TLevelDetect*>(Logic.GetLevelDetects()->GetByIndex(Index));
            ASSERT_NE(Detector, nullptr);
            EXPECT_EQ(Detector->Sources().Size(), TLevelDetect::ChannelsOfFormat(Detector->GetFormat()))
                << "cut at " << Context << ", detector " << Index;
        }
    }
};

TEST_F(LogicBadInput, CutAtEveryOffset) {
    TBaseDevice* From = AddDevice(13, 64);
    Fill(LogicOf(*From));
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(LogicOf(*From));
    TLogic& Target = LogicOf(*AddDevice(13, 65));
    for (size_t Length = 0; Length < Image.size(); ++Length) {
        const int16_t Code = Read(Target, std::vector<uint8_t>(Image.begin(), Image.begin() + Length));
        EXPECT_GE(Code, bfrFirstError) << Length;
        ExpectSourcesFollowFormats(Target, Length);
    }
    ASSERT_LT(Read(Target, Image), bfrFirstError);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(Target), Image);
}

TEST_F(LogicBadInput, BrokenElementStopsTheRead) {
    TBaseDevice* From = AddDevice(13, 64);
    Fill(LogicOf(*From));
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(LogicOf(*From));
    TLogic& Target = LogicOf(*AddDevice(13, 65));
    TBreakingElement::Breaks = true;
    EXPECT_GE(Read(Target, Image), bfrFirstError);
    EXPECT_EQ(Target.GetLogicFcts()->Size(), 1u);
    EXPECT_EQ(Target.GetLevelDetects()->Size(), 2u);
    EXPECT_EQ(Target.GetSelectorLogics()->Size(), 0u);
    // The read stopped before the script: it keeps the text of a new script.
    EXPECT_EQ(Target.GetScript().GetScript(), TScriptLUA::DefaultScript);
    ExpectSourcesFollowFormats(Target, Image.size());
}

// A container whose element class is not registered is skipped; the rest reads.
TEST_F(LogicBadInput, ElementOfAClassNobodyRegistered) {
    TBaseDevice* From = AddDevice(13, 64);
    Fill(LogicOf(*From));
    const std::vector<uint8_t> Binary = WriteObject<TBinaryFilter32>(LogicOf(*From));
    const std::vector<uint8_t> Text = WriteObject<TXMLFilter>(LogicOf(*From));
    GetClassBroker()->Unregister(FindPXClassID("TScript"));
    TLogic& Target = LogicOf(*AddDevice(13, 65));
    EXPECT_LT(Read(Target, Binary), bfrFirstError);
    EXPECT_EQ(Target.GetLogicFcts()->Size(), 1u);
    EXPECT_EQ(Target.GetScripts()->Size(), 0u);
    EXPECT_EQ(Target.GetSelectorLogics()->Size(), 1u);
    EXPECT_EQ(Target.GetScript().GetScript(), u"return 1");
    TLogic& FromText = LogicOf(*AddDevice(13, 66));
    EXPECT_LT(ReadObject<TXMLFilter>(FromText, Text), bfrFirstError);
    EXPECT_EQ(FromText.GetSelectorLogics()->Size(), 1u);
    EXPECT_EQ(FromText.GetScript().GetScript(), u"return 1");
    GetClassBroker()->Register(FindPXClassID("TScript"), &TBreakingElement::Create, "logicbadinputtests::Element");
}

TEST_F(LogicBadInput, TooManySourcesAndValuesAtTheirLimits) {
    TLogic& Logic = LogicOf(*AddDevice());
    TLevelDetect& From = AddDetector(Logic);
    From.InitNewDetector();
    From.DeleteDynaPropGroup(u"MC_SOURCES");
    From.Sources().Resize(100, From.Sources().CreateElement());
    From.SetPropValue(u"Release", uint8_t{255});
    From.SetPropValue(u"Hold", uint16_t{65535});
    From.SetPropValue(u"Level", uint8_t{255});
    From.SetPropValue(u"Correlation", int8_t{-128});
    TLevelDetect& To = AddDetector(Logic);
    ASSERT_LT(ReadObject<TBinaryFilter32>(To, WriteObject<TBinaryFilter32>(From)), bfrFirstError);
    EXPECT_EQ(To.GetFormat(), 1u);
    EXPECT_EQ(To.Sources().Size(), 2u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"Release"), 255u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"Hold"), 65535u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"Level"), 255u);
    EXPECT_EQ(To.GetPropValue<int8_t>(u"Correlation"), -128);
    EXPECT_EQ(To.GetPropText(u"Level", nullptr, UnicodeString()), u"215 dB int");
}

} // namespace logicbadinputtests
