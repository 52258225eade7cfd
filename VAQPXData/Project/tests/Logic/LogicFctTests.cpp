// Logic functions: a new function, its flag bits and sources, copies, the stream and a device without room or
// without an allocation provider.
#include "LogicTestSupport.h"

#include "VAQPXData/Ids/LogicID.h"

namespace logicfcttests {

using namespace logictest;

using LogicFct = LogicTest;

std::vector<uint32_t> ValuesOf(TLogicFct& Function) {
    std::vector<uint32_t> Values;
    for (uint32_t Index = 0; Index < Function.Sources().Size(); ++Index)
        Values.push_back(Function.Sources()[Index].GetValue());
    return Values;
}

TEST_F(LogicFct, NewFunctionTakesOneAddressOfItsDevice) {
    TBaseDevice* Console = AddDevice();
    TLogicFct& Function = AddFunction(LogicOf(*Console));
    EXPECT_EQ(Function.Sources().Size(), 0u);
    EXPECT_EQ(Function.GetPropValue<uint32_t>(u"InterlockBus"), 1u);
    EXPECT_EQ(Function.GetPropValue<uint32_t>(u"InterlockOn"), 0u);
    EXPECT_EQ(Function.GetPropValue<uint32_t>(u"And"), 0u);
    EXPECT_EQ(Function.GetFlagByte(), 0u);
    TLogicProviderID& Provider = Function.GetProvider();
    EXPECT_EQ(Provider.GetLogicKind(), 6u);
    EXPECT_EQ(Provider.GetLogicCount(), 1u);
    EXPECT_EQ(Provider.GetAddress(), 32u); // after the system functions and the channel-off source
    EXPECT_EQ(RegisteredAt(*Console, 32), &Provider);
    EXPECT_EQ(Function.GetPropValue<uint32_t>(u"ProviderID"), 32u);
    EXPECT_EQ(Function.GetLogicProviderCount(0), 1u);
    EXPECT_EQ(Function.GetLogicProvider(5, 1), &Provider);
    EXPECT_EQ(Function.GetTypeTag(), u"LF");
    EXPECT_EQ(Function.GetEditFlags(), 1u);
    Function.SetID(3, sidQuiet);
    EXPECT_EQ(Function.GetDefaultLabel(), u"(LF 3)");
}

TEST_F(LogicFct, FlagBitsAreIndependent) {
    TLogicFct& Function = AddFunction(LogicOf(*AddDevice()));
    Function.SetPropValue(u"And", uint8_t{1});
    EXPECT_EQ(Function.GetFlagByte(), 0x80u);
    EXPECT_EQ(Function.GetPropValue<uint32_t>(u"InterlockOn"), 0u);
    Function.SetPropValue(u"InterlockOn", uint8_t{1});
    EXPECT_EQ(Function.GetFlagByte(), 0xC0u);
    Function.SetPropValue(u"And", uint8_t{0});
    EXPECT_EQ(Function.GetFlagByte(), 0x40u);
}

TEST_F(LogicFct, SetSourceOnlyInsideTheList) {
    TLogicFct& Function = AddFunction(LogicOf(*AddDevice()));
    Function.Sources().Resize(3, Function.Sources().CreateElement());
    EXPECT_FALSE(Function.SetSource(3, 0x40000005));
    EXPECT_EQ(ValuesOf(Function), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_TRUE(Function.SetSource(1, 0x40000005));
    EXPECT_EQ(ValuesOf(Function), (std::vector<uint32_t>{0, 0x40000005, 0}));
}

TEST_F(LogicFct, CopyTakesSourcesAndFlagsButKeepsItsAddress) {
    TLogic& Logic = LogicOf(*AddDevice());
    TLogicFct& From = AddFunction(Logic);
    From.Sources().Resize(2, From.Sources().CreateElement());
    From.Sources()[0].SetValue(0x40000003);
    From.Sources()[1].SetValue(0x40000004);
    From.SetPropValue(u"And", uint8_t{1});
    From.SetPropValue(u"InterlockBus", uint8_t{7});
    From.SetLabel(u"Gate");
    TLogicFct& To = AddFunction(Logic);
    const uint16_t Own = To.GetProvider().GetAddress();
    EXPECT_EQ(To.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(ValuesOf(To), (std::vector<uint32_t>{0x40000003, 0x40000004}));
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"And"), 1u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"InterlockBus"), 7u);
    EXPECT_EQ(To.GetLabel(), u"Gate");
    EXPECT_EQ(To.GetProvider().GetAddress(), Own);
    // Anything but a function is ignored.
    TLevelDetect& Other = AddDetector(Logic);
    EXPECT_EQ(To.CopyPropertiesFrom(&Other), 0);
    EXPECT_EQ(ValuesOf(To).size(), 2u);
}

TEST_F(LogicFct, StreamKeepsValuesAndNamesTheSources) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    TLogicFct& From = AddFunction(Logic);
    From.Sources().Resize(2, From.Sources().CreateElement());
    From.Sources()[1].SetValue(0x40000002);
    From.SetPropValue(u"And", uint8_t{1});
    From.SetPropValue(u"InterlockBus", uint8_t{9});
    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(From));
    std::vector<size_t> Places;
    for (const char16_t* Name : {u"Label", u"ProviderID", u"InterlockBus", u"InterlockOn", u"LogicSrcIDs"}) {
        Places.push_back(Text.find(Name));
        EXPECT_NE(Places.back(), std::u16string::npos) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_TRUE(std::is_sorted(Places.begin(), Places.end()));

    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(From);
    TLogicFct& To = AddFunction(Logic);
    ASSERT_LT(ReadObject<TBinaryFilter32>(To, Bytes), bfrFirstError);
    EXPECT_EQ(ValuesOf(To), (std::vector<uint32_t>{0, 0x40000002}));
    EXPECT_EQ(To.GetFlagByte(), 0x80u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"InterlockBus"), 9u);
    for (uint32_t Index = 0; Index < 2; ++Index)
        EXPECT_EQ(To.Sources()[Index].GetName(), u"LF LogicSource");
    // Values only: the sources stay as they are.
    TLogicFct& Third = AddFunction(Logic);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Third, WriteObject<TBinaryFilter32>(From, bffValuesOnly), bffValuesOnly),
              bfrFirstError);
    EXPECT_EQ(Third.Sources().Size(), 0u);
    EXPECT_EQ(Third.GetFlagByte(), 0x80u);
}

// Without room in the logic space or without an allocation provider the objects are made all the same,
// their providers at base 0.
TEST_F(LogicFct, MadeWithoutAnAddressWhenNoneCanBeHad) {
    TBaseDevice* Console = AddDevice();
    TLogic& Logic = LogicOf(*Console);
    const uint32_t Limit = Console->GetMaxLogicProviderIDs();
    ASSERT_GT(Limit, 33u);
    TLogicProviderID Filler(Console, 13, static_cast<uint16_t>(Limit - 33), 0, nullptr);
    ASSERT_EQ(Filler.GetLogicBase(), 32u);
    EXPECT_EQ(AddFunction(Logic).GetProvider().GetLogicBase(), 0u);
    EXPECT_EQ(AddDetector(Logic).GetBaseProvider().GetLogicBase(), 0u);

    TFakeDevice Double(nullptr, 9);
    TLogic Container(&Double);
    EXPECT_EQ(Container.GetSystemProvider().GetLogicBase(), 0u);
    EXPECT_EQ(Container.GetChannelOffProvider().GetLogicBase(), 0u);
    TLogicFct Function(Container.GetLogicFcts()->GetBlockObjectIntf2());
    EXPECT_EQ(Function.GetProvider().GetLogicBase(), 0u);
    TLevelDetect Detector(Container.GetLevelDetects()->GetBlockObjectIntf2());
    EXPECT_EQ(Detector.GetBaseProvider().GetLogicBase(), 0u);
    Detector.InitNewDetector();
    EXPECT_EQ(Detector.Sources().Size(), 2u);
}

} // namespace logicfcttests
