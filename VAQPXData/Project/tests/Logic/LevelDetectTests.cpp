// Level detectors: their outputs, the set-up of a new one, the format and mode rules, the texts and display names,
// copies and the stream with its older layouts.
#include "LogicTestSupport.h"

#include "VAQData/Core/ObjectList.h"

#include <regex>

namespace leveldetecttests {

using namespace logictest;

using LevelDetect = LogicTest;

struct TSource {
    std::u16string Name;
    uint32_t Channel;
    friend bool operator==(const TSource&, const TSource&) = default;
};

std::vector<TSource> SourcesOf(TLevelDetect& Detector) {
    std::vector<TSource> Found;
    for (uint32_t Index = 0; Index < Detector.Sources().Size(); ++Index)
        Found.push_back({Detector.Sources()[Index].GetName(), Detector.Sources()[Index].GetChannelIndex()});
    return Found;
}

const std::vector<TSource> Stereo = {{u"Left", 0}, {u"Right", 1}};
const std::vector<TSource> SixChannels = {{u"Left", 0}, {u"Right", 1},         {u"Center", 2},
                                          {u"LFE", 3},  {u"Left Surround", 4}, {u"Right Surround", 5}};

TEST_F(LevelDetect, OutputsLieOnATwoAddressBlock) {
    TBaseDevice* Console = AddDevice();
    TLevelDetect& Detector = AddDetector(LogicOf(*Console));
    TLogicProviderID& Base = Detector.GetBaseProvider();
    EXPECT_EQ(Base.GetLogicKind(), 13u);
    EXPECT_EQ(Base.GetLogicCount(), 2u);
    EXPECT_EQ(Base.GetLogicBase(), 32u);
    EXPECT_FALSE(Console->GetLogicProviderIDs()->Holds(&Base));
    EXPECT_EQ(RegisteredAt(*Console, 32), &Detector.GetLevelProvider());
    EXPECT_EQ(Detector.GetLevelProvider().GetLogicKind(), 13u);
    EXPECT_EQ(RegisteredAt(*Console, 33), &Detector.GetCorrelationProvider());
    EXPECT_EQ(Detector.GetCorrelationProvider().GetLogicKind(), 11u);
    EXPECT_EQ(Detector.GetLogicProviderCount(1), 1u);
    EXPECT_EQ(Detector.GetLogicProviderCount(0), 2u);
    EXPECT_EQ(Detector.GetLogicProvider(7, 1), &Base);
    EXPECT_EQ(Detector.GetLogicProvider(0, 0), &Detector.GetLevelProvider());
    EXPECT_EQ(Detector.GetLogicProvider(1, 0), &Detector.GetCorrelationProvider());
    EXPECT_EQ(Detector.GetLogicProvider(2, 0), nullptr);
    EXPECT_EQ(Detector.GetTypeTag(), u"LV");
}

TEST_F(LevelDetect, NewDetectorIsStereo) {
    TLevelDetect& Detector = AddDetector(LogicOf(*AddDevice()));
    EXPECT_EQ(SourcesOf(Detector), (std::vector<TSource>{{u"Mono Source", 0}}));
    Detector.InitNewDetector();
    const uint32_t ItemID = Detector.GetItemIDProvider()->GetID();
    EXPECT_GE(ItemID, 1u);
    EXPECT_LE(ItemID, 250u);
    EXPECT_EQ(Detector.GetFormat(), 1u);
    EXPECT_EQ(SourcesOf(Detector), Stereo);
    EXPECT_EQ(Detector.GetDynaPropGroup(u"MC_SOURCES"), 2u);
    EXPECT_EQ(Detector.GetDynaPropCount(uint16_t{2}), 2);
    EXPECT_TRUE(Detector.HasProperty(u"MCSOURCE_0", false));
    EXPECT_TRUE(Detector.HasProperty(u"MCSOURCE_1", false));
    EXPECT_FALSE(Detector.HasProperty(u"MCSOURCE_2", false));
    EXPECT_EQ(Detector.GetPropValue<uint32_t>(u"Release"), 70u);
    EXPECT_EQ(Detector.GetPropText(u"Release", nullptr, UnicodeString()), u"0.70 s");
}

TEST_F(LevelDetect, SixChannelsOnlyInLoudnessMode) {
    TBaseDevice* Console = AddDevice();
    Console->SetPropValue(u"LevelR128", int8_t{-23});
    TLevelDetect& Detector = AddDetector(LogicOf(*Console));
    Detector.InitNewDetector();
    EXPECT_FALSE(Detector.SetFormat(2));
    EXPECT_EQ(Detector.GetFormat(), 1u);
    EXPECT_EQ(SourcesOf(Detector), Stereo);

    Detector.SetPropValue(u"Mode", uint8_t{2});
    EXPECT_EQ(Detector.GetMode(), 2u);
    EXPECT_EQ(Detector.GetPropValue<int8_t>(u"Correlation"), -23);
    EXPECT_TRUE(Detector.SetFormat(2));
    EXPECT_EQ(SourcesOf(Detector), SixChannels);
    EXPECT_TRUE(Detector.HasProperty(u"MCSOURCE_5", false));

    Detector.SetPropValue(u"Mode", uint8_t{0});
    EXPECT_EQ(Detector.GetPropValue<int8_t>(u"Correlation"), 0);
    EXPECT_EQ(Detector.GetFormat(), 1u);
    EXPECT_EQ(SourcesOf(Detector), Stereo);
    EXPECT_FALSE(Detector.HasProperty(u"MCSOURCE_2", false));
    // Mono is always allowed, no sources only in the loudness mode.
    EXPECT_TRUE(Detector.SetFormat(0));
    EXPECT_EQ(SourcesOf(Detector), (std::vector<TSource>{{u"Mono Source", 0}}));
    EXPECT_FALSE(Detector.SetFormat(3));
    Detector.SetPropValue(u"Mode", uint8_t{2});
    EXPECT_TRUE(Detector.SetFormat(3));
    EXPECT_TRUE(SourcesOf(Detector).empty());
}

TEST_F(LevelDetect, TextsOfItsValues) {
    TLevelDetect& Detector = AddDetector(LogicOf(*AddDevice()));
    const struct {
        const char16_t* Name;
        uint32_t Value;
        const char16_t* Text;
    } Cases[] = {
        {u"Level", 40, u"  0 dB int"}, {u"Level", 0, u"-40 dB int"}, {u"Hold", 10, u"1.0 s"},
        {u"Attack", 5, u"  5 ms"},     {u"Release", 255, u"2.55 s"},
    };
    for (const auto& Case : Cases) {
        TVAQPropertyData Value(static_cast<unsigned int>(Case.Value));
        Detector.SetPropData(Case.Name, Value);
        EXPECT_EQ(Detector.GetPropText(Case.Name, nullptr, UnicodeString()), UnicodeString(Case.Text))
            << UnicodeString(Case.Name).ToUtf8();
    }
    Detector.SetPropValue(u"Correlation", int8_t{-5});
    EXPECT_EQ(Detector.GetPropText(u"Correlation", nullptr, UnicodeString()), u"-0.5");
    Detector.SetPropValue(u"Mode", uint8_t{2});
    Detector.SetPropValue(u"Level", uint8_t{40});
    EXPECT_EQ(Detector.GetPropText(u"Level", nullptr, UnicodeString()), u"  0 LU");
    TObjectsList Names;
    EXPECT_TRUE(Detector.ListSearchProps(Names));
    std::vector<std::u16string> Listed;
    for (size_t Index = 0; Index < Names.size(); ++Index)
        Listed.push_back(Names[Index].GetName());
    EXPECT_EQ(Listed, (std::vector<std::u16string>{u"Label", u"Level", u"Format", u"EBUMeter", u"Hold", u"Correlation",
                                                   u"Attack", u"Release"}));
}

TEST_F(LevelDetect, OutputNamesFollowPositionLabelAndLeftRightMode) {
    TLogic& Logic = LogicOf(*AddDevice());
    AddDetector(Logic);
    AddDetector(Logic);
    TLevelDetect& Third = AddDetector(Logic);
    Third.SetLabel(u"Mic");
    auto Name = [&Third](ILogicProviderID* Provider) { return Third.GetLogicSourceName(Provider, nullptr); };
    EXPECT_EQ(Name(&Third.GetLevelProvider()), u"LV 3 Mic");
    EXPECT_EQ(Name(&Third.GetCorrelationProvider()), u"LC 3 Mic");
    Third.SetPropValue(u"LRMode", uint8_t{1});
    EXPECT_EQ(Name(&Third.GetLevelProvider()), u"LV L 3 Mic");
    EXPECT_EQ(Name(&Third.GetCorrelationProvider()), u"LV R 3 Mic");
    Third.SetLabel(u"");
    EXPECT_EQ(Name(&Third.GetLevelProvider()), u"LV L 3");
    // The text of a logic id naming the correlation output is that name.
    EXPECT_NE(Third.GetCorrelationProvider().GetProviderText().find(u"LV R 3"), UnicodeString::npos);
}

TEST_F(LevelDetect, CopyLeavesLeftRightModeAndOldSource) {
    TBaseDevice* Console = AddDevice(13, 64);
    TLogic& Logic = LogicOf(*Console);
    TLevelDetect& From = AddDetector(Logic);
    From.InitNewDetector();
    From.SetPropValue(u"Mode", uint8_t{2});
    From.SetFormat(2);
    From.Sources()[4].SetValue(0x40000011);
    From.SetPropValue(u"Level", uint8_t{30});
    From.SetPropValue(u"OldSource", uint32_t{77});
    From.SetPropValue(u"LRMode", uint8_t{1});
    From.SetLabel(u"Loud");
    TLevelDetect& Same = AddDetector(Logic);
    EXPECT_EQ(Same.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(Same.GetFormat(), 2u);
    EXPECT_EQ(Same.GetMode(), 2u);
    EXPECT_FALSE(Same.IsLRMode());
    EXPECT_EQ(Same.GetPropValue<uint32_t>(u"OldSource"), 0u);
    EXPECT_EQ(Same.GetPropValue<uint32_t>(u"Level"), 30u);
    EXPECT_EQ(Same.GetLabel(), u"Loud");
    EXPECT_EQ(SourcesOf(Same), SixChannels);
    EXPECT_EQ(Same.Sources()[4].GetValue(), 0x40000011u);

    TLevelDetect& Elsewhere = AddDetector(LogicOf(*AddDevice(13, 65)));
    EXPECT_EQ(Elsewhere.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(SourcesOf(Elsewhere), SixChannels);
    EXPECT_EQ(Elsewhere.Sources()[4].GetValue(), 0u);
    EXPECT_EQ(Elsewhere.CopyPropertiesFrom(&AddFunction(Logic)), 0);
}

// ---- stream

TEST_F(LevelDetect, FlagByteAndValuesLayout) {
    TLevelDetect& Detector = AddDetector(LogicOf(*AddDevice()));
    Detector.InitNewDetector();
    Detector.SetPropValue(u"Mode", uint8_t{2});
    Detector.SetPropValue(u"LRMode", uint8_t{1});
    EXPECT_EQ(Detector.GetFlagByte(), 0xC1u);
    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(Detector));
    std::vector<size_t> Places;
    for (const char16_t* Name : {u"Label", u"BaseLogicProviderID", u"OldSource", u"Level", u"LRMode", u"Hold",
                                 u"Correlation", u"Attack", u"Release", u"Format", u"Mode", u"MCSources"}) {
        Places.push_back(Text.find(Platform::Format(u"<%s", UnicodeString(Name)).c_str()));
        EXPECT_NE(Places.back(), std::u16string::npos) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_TRUE(std::is_sorted(Places.begin(), Places.end()));
    for (const char16_t* Absent : {u"<LevelProviderID", u"<CorrelDetectProviderID", u"<MCSOURCE_"})
        EXPECT_EQ(Text.find(Absent), std::u16string::npos) << UnicodeString(Absent).ToUtf8();
}

template <class TFilter>
void ExpectStereoLoudnessRoundTrip(TLogic& Logic) {
    TLevelDetect& From = AddDetector(Logic);
    From.InitNewDetector();
    From.SetPropValue(u"Mode", uint8_t{2});
    From.Sources()[0].SetValue(0x40000021);
    From.Sources()[1].SetValue(0x40000022);
    const std::vector<uint8_t> Image = WriteObject<TFilter>(From);
    TLevelDetect& To = AddDetector(Logic);
    ASSERT_LT(ReadObject<TFilter>(To, Image), bfrFirstError);
    EXPECT_EQ(To.GetFormat(), 1u);
    EXPECT_EQ(To.GetMode(), 2u);
    EXPECT_EQ(SourcesOf(To), Stereo);
    EXPECT_EQ(To.Sources()[0].GetValue(), 0x40000021u);
    EXPECT_EQ(To.Sources()[1].GetValue(), 0x40000022u);
    EXPECT_EQ(WriteObject<TFilter>(To), Image);
}

TEST_F(LevelDetect, FormatModeAndSourcesSurviveEveryFormat) {
    TLogic& Logic = LogicOf(*AddDevice());
    ExpectStereoLoudnessRoundTrip<TBinaryFilter32>(Logic);
    ExpectStereoLoudnessRoundTrip<TXMLFilter>(Logic);
    ExpectStereoLoudnessRoundTrip<TJSONFilter>(Logic);
}

// A stream of the earlier layout names neither "Format" nor "Mode": they follow from the sources read.
TEST_F(LevelDetect, EarlierLayoutTakesTheFormatFromItsSources) {
    TLogic& Logic = LogicOf(*AddDevice());
    const struct {
        uint32_t Stored;
        uint8_t Format;
        uint8_t Mode;
        uint32_t Sources;
    } Cases[] = {{1, 0, 0, 1}, {2, 1, 0, 2}, {6, 2, 2, 6}, {0, 3, 0, 0}, {4, 1, 0, 2}, {100, 1, 0, 2}};
    for (const auto& Case : Cases) {
        TLevelDetect& From = AddDetector(Logic);
        From.InitNewDetector();
        // Mode and format bits that the earlier layout's reader does not take.
        From.SetPropValue(u"Mode", uint8_t{1});
        From.Sources().Resize(Case.Stored, TAudioID(0u, 1));
        const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(From));
        const std::string Kept =
            std::regex_replace(UnicodeString(Text).ToUtf8(), std::regex("<(Format|Mode)>[^<]*</(Format|Mode)>"), "");
        const std::u16string Cut = UnicodeString::FromUtf8(Kept);
        ASSERT_NE(Cut.size(), Text.size()) << Case.Stored;
        TLevelDetect& To = AddDetector(Logic);
        const auto* Bytes = reinterpret_cast<const uint8_t*>(Cut.data());
        ASSERT_LT(ReadObject<TXMLFilter>(To, std::vector<uint8_t>(Bytes, Bytes + Cut.size() * 2)), bfrFirstError)
            << Case.Stored;
        EXPECT_EQ(To.GetFormat(), Case.Format) << Case.Stored;
        EXPECT_EQ(To.GetMode(), Case.Mode) << Case.Stored;
        EXPECT_EQ(To.Sources().Size(), Case.Sources) << Case.Stored;
    }
}

TEST_F(LevelDetect, LeftRightModeNeedsDataVersion10_1) {
    TLogic& Logic = LogicOf(*AddDevice());
    TLevelDetect& From = AddDetector(Logic);
    From.InitNewDetector();
    From.SetPropValue(u"LRMode", uint8_t{1});
    const struct {
        uint32_t Version;
        bool Kept;
    } Cases[] = {{0x0A000000, false}, {0x0A010000, true}, {0x0A020000, true}};
    for (const auto& Case : Cases) {
        TLevelDetect& To = AddDetector(Logic);
        ASSERT_LT(ReadObject<TBinaryFilter32>(To, WriteWithVersion<TBinaryFilter32>(From, Case.Version)),
                  bfrFirstError);
        EXPECT_EQ(To.IsLRMode(), Case.Kept) << std::hex << Case.Version;
        EXPECT_EQ(To.GetFormat(), 1u);
    }
}

TEST_F(LevelDetect, PropertiesOfTheHardwareClassAreNotStreamed) {
    vaqtest::THWDBSandbox HW;
    ASSERT_TRUE(HW.ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    SetHWDBPort(GetProcessHWDBPort());
    TLogic& Logic = LogicOf(*AddDevice());
    TLevelDetect& From = AddDetector(Logic);
    ASSERT_TRUE(From.HasProperty(u"MeterScale", false));
    From.SetPropValue(u"MeterScale", uint32_t{9});
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(From);
    EXPECT_EQ(XMLTextOf(Image).find(u"MeterScale"), std::u16string::npos);
    TLevelDetect& To = AddDetector(Logic);
    ASSERT_LT(ReadObject<TXMLFilter>(To, Image), bfrFirstError);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"MeterScale"), 3u);
    SetHWDBPort(nullptr);
}

} // namespace leveldetecttests
