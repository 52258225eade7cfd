// Tests of the virtual mixer's stream: the stored values in their order and widths, the named children and the
// values-only mode, round trips in the three forms, the upgrades of older channel defaults and damaged images.
#include "VAQPXData/Project/tests/Mixer/VirtualMixerTestSupport.h"

#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace virtualmixerstreamtests {

namespace {

using namespace mixertest;

using MixerStream = VirtualMixerTest;

// The mixer in binary32 without stream header (wide strings), and a read of such bytes as data of the version
// (none when 0).
std::vector<uint8_t> MixerBytes(IBlockObject& Object, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}
int16_t ReadMixerBytes(IBlockObject& Object, const std::vector<uint8_t>& Bytes, uint32_t Version = 0,
                       uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBlockFilterVersion Record;
    Record.FileVersionRead.SetValue(Version);
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings | Flags,
                           Version != 0 ? &Record : nullptr);
    try {
        return Filter.Read(u"BO", &Object, false);
    } catch (const std::exception&) {
        return -1;
    }
}

// A mixer with a value in every stored field and child.
void FillMixer(TVirtualMixer& Mixer) {
    Mixer.SetLabel(u"Studio A");
    Mixer.SetPropValue<uint8_t>(u"TalkAttenuation", 17);
    Mixer.SetPropValue<uint8_t>(u"ZerodBTop", 1);
    Mixer.SetPropValue<uint8_t>(u"OptPGM2Follows", 1);
    Mixer.SetPropValue<uint8_t>(u"FaderSpeed", 9);
    Mixer.SetPropValue<uint8_t>(u"AutoMixOn", 1);
    Mixer.SetPropValue<uint8_t>(u"SharedChannels", 1);
    Mixer.SetPropValue<uint8_t>(u"PFL1Return", 1);
    Mixer.SetPropValue<uint8_t>(u"DJ_PFL", 1);
    Mixer.SetPropValue<uint32_t>(u"FaderTimerStopAtZero", 1);
    Mixer.SetPropValue<uint32_t>(u"EnableZerodBLatch", 1);
    Mixer.SetPropValue(u"SnapshotGroup", UnicodeString(u"Group"));
    IBOBaseVector* Defaults = Mixer.GetChannelDefaults();
    auto* Default = dynamic_cast<IDSPPlugin*>(Defaults->Add(InvalidIndex));
    ASSERT_NE(Default, nullptr);
    Default->SetPluginType(10, 1);
}

void ExpectSameMixer(TVirtualMixer& To, TVirtualMixer& From) {
    EXPECT_EQ(To.GetOwnLabel().GetText(), u"Studio A");
    EXPECT_EQ(To.GetTalkAttenuation(), 17);
    EXPECT_EQ(To.GetOptions(), From.GetOptions());
    EXPECT_EQ(To.GetOptions2(), From.GetOptions2());
    EXPECT_EQ(To.GetOptions4(), From.GetOptions4());
    EXPECT_EQ(To.GetOptionsPFL1(), From.GetOptionsPFL1());
    EXPECT_EQ(To.GetOptionsPFL2(), From.GetOptionsPFL2());
    EXPECT_EQ(To.GetOptions5(), From.GetOptions5());
    EXPECT_EQ(To.GetFaderOptions(), From.GetFaderOptions());
    EXPECT_EQ(To.GetPropValue<uint8_t>(u"FaderSpeed"), 9);
    EXPECT_EQ(To.GetPropText(u"SnapshotGroup", nullptr, u""), u"Group");
    EXPECT_EQ(To.GetSnapshotOptionWord(), From.GetSnapshotOptionWord());
    EXPECT_EQ(To.GetChannelDefaults()->Size(), 1u);
}

TEST_F(MixerStream, RoundTripsInTheThreeFormsKeepEveryValue) {
    TVirtualMixer& From = *Mixer(0);
    FillMixer(From);
    {
        SCOPED_TRACE("binary32");
        // Read into a mixer of the device (the read takes the block ID of the image too).
        TVirtualMixer& To = *Mixer(1);
        const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(From);
        ASSERT_LT(ReadObject<TBinaryFilter32>(To, Image), bfrFirstError);
        ExpectSameMixer(To, From);
        EXPECT_EQ(WriteObject<TBinaryFilter32>(To), Image);
    }
    {
        SCOPED_TRACE("XML");
        TVirtualMixer To(nullptr);
        const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(From);
        ASSERT_LT(ReadObject<TXMLFilter>(To, Image), bfrFirstError);
        ExpectSameMixer(To, From);
    }
    {
        SCOPED_TRACE("JSON");
        TVirtualMixer To(nullptr);
        const std::vector<uint8_t> Image = WriteObject<TJSONFilter>(From);
        ASSERT_LT(ReadObject<TJSONFilter>(To, Image), bfrFirstError);
        ExpectSameMixer(To, From);
    }
}

TEST_F(MixerStream, FlashOnReadyIsNotStoredAndReadsBackAsZero) {
    TVirtualMixer& From = *Mixer(0);
    From.SetPropValue<uint8_t>(u"FaderSpeed", 9);
    // The property refuses writes; a stored fader word with its bit set still reads back without it.
    From.SetPropValue<uint8_t>(u"FlashOnReady", 1);
    EXPECT_EQ(From.GetPropValue<uint8_t>(u"FlashOnReady"), 0);
    const uint16_t Word = From.GetFaderOptions();
    ASSERT_EQ(Word & 0x0100, 0);
    std::string Text = WriteText(From);
    auto Element = [](unsigned Value) {
        char Hex[32];
        std::snprintf(Hex, sizeof Hex, "<FaderSpeed>0x%04x<", Value);
        return std::string(Hex);
    };
    const std::string Stored = Element(Word);
    const size_t At = Text.find(Stored);
    ASSERT_NE(At, std::string::npos) << Stored << Text;
    Text.replace(At, Stored.size(), Element(Word | 0x0100u));
    std::vector<uint8_t> Wide = {0xFF, 0xFE};
    for (char C : Text) {
        Wide.push_back(static_cast<uint8_t>(C));
        Wide.push_back(0);
    }
    TVirtualMixer To(nullptr);
    ASSERT_LT(ReadObject<TXMLFilter>(To, Wide), bfrFirstError);
    EXPECT_EQ(To.GetPropValue<uint8_t>(u"FaderSpeed"), 9);
    EXPECT_EQ(To.GetPropValue<uint8_t>(u"FlashOnReady"), 0);
    EXPECT_EQ(To.GetFaderOptions(), Word);
}

TEST_F(MixerStream, ValuesComeInTheStoredOrderWithTheirWidths) {
    TVirtualMixer& Mixer0 = *Mixer(0);
    FillMixer(Mixer0);
    const std::string Text = WriteText(Mixer0);
    // The values of the block in their order with the hex digits of their width (0: a text or list value). The
    // fader word's properties share one place, streamed once under the first name.
    struct TValue {
        const char* Name;
        size_t Digits;
    };
    const TValue Order[] = {
        {"ObjectLabel", 0},
        {"TalkSource1", 8},
        {"TalkSource2", 8},
        {"TalkAttenuation", 2},
        {"TalkbackMemberID", 0},
        {"Options", 2},
        {"MixerFctsProviderID", 4},
        {"Options2", 2},
        {"AuthLogic1", 8},
        {"AuthLogic2", 8},
        {"SnapshotGroup", 0},
        {"ExtendChOn", 8},
        {"DimTime2", 0},
        {"DimTime1", 0},
        {"FaderSpeed", 4},
        {"ACCSelector", 0},
        {"DefaultPalette", 0},
        {"Options4", 8},
        {"OptionsPFL1", 8},
        {"OptionsPFL2", 8},
        {"DefaultFaderViewType", 0},
        {"TalkSource3", 8},
        {"TalkSource4", 8},
        {"Options5", 8},
        {"/Values", 0},
        {"SnapshotOptions", 0},
        {"Defaults", 0},
    };
    size_t Last = 0;
    for (const TValue& Value : Order) {
        const std::string Open = "<" + std::string(Value.Name) + ">";
        const size_t At = Text.find(Open, Last);
        ASSERT_NE(At, std::string::npos) << Value.Name << "\n" << Text;
        Last = At;
        if (Value.Digits == 0)
            continue;
        const size_t Begin = At + Open.size();
        const size_t End = Text.find('<', Begin);
        ASSERT_EQ(Text.compare(Begin, 2, "0x"), 0) << Value.Name;
        EXPECT_EQ(End - Begin - 2, Value.Digits) << Value.Name;
    }
    for (const char* Never : {"<FlashOnReady", "<AutoMixOn", "<ssopChParamMixer", "<FaderOptions", "TPXObjRedir"})
        EXPECT_EQ(Text.find(Never), std::string::npos) << Never;
}

TEST_F(MixerStream, ValuesOnlyStreamsNoChild) {
    TVirtualMixer& From = *Mixer(0);
    FillMixer(From);
    const std::vector<uint8_t> ValuesOnly = MixerBytes(From, bffValuesOnly);
    EXPECT_LT(ValuesOnly.size(), MixerBytes(From).size());
    TVirtualMixer To(nullptr);
    ASSERT_LT(ReadMixerBytes(To, MixerBytes(From), 0, bffValuesOnly), bfrFirstError);
    EXPECT_EQ(To.GetOwnLabel().GetText(), u"Studio A");
    EXPECT_EQ(To.GetChannelDefaults()->Size(), 0u);
}

// A mixer read from data of the version with one channel default of the type and parameter value.
int32_t UpgradedParameter(TVirtualMixer& From, uint32_t Version, uint16_t Type, uint32_t Param, int32_t Value) {
    IBOBaseVector* Defaults = From.GetChannelDefaults();
    Defaults->Clear();
    auto* Default = dynamic_cast<IDSPPlugin*>(Defaults->Add(InvalidIndex));
    EXPECT_NE(Default, nullptr);
    if (Default == nullptr)
        return 0x7FFFFFFF;
    Default->SetPluginType(Type, 1);
    Default->SetParm(Param, Value, false);
    TVirtualMixer To(nullptr);
    EXPECT_LT(ReadMixerBytes(To, MixerBytes(From), Version), bfrFirstError);
    IBlockObject* First = To.GetChannelDefaults()->Size() > 0 ? To.GetChannelDefaults()->GetByIndex(0) : nullptr;
    auto* Read = First != nullptr ? dynamic_cast<IDSPPlugin*>(First) : nullptr;
    return Read != nullptr ? Read->GetParm(Param) : 0x7FFFFFFF;
}

TEST_F(MixerStream, OlderDataUpgradesChannelDefaults) {
    struct TCase {
        uint32_t Version;
        uint16_t Type;
        uint32_t Param;
        int32_t Stored;
        int32_t Read;
    };
    const TCase Cases[] = {
        {0x09000300, 10, 3, 0, 28},
        {0x09000300, 10, 3, 1, 28},
        {0x09000300, 10, 3, 30, 3},
        {0x09000340, 10, 3, 1, 28},
        {0x09000300, 10, 3, 2, 18},
        {0x09000400, 10, 3, 1, 1},
        {0, 10, 3, 1, 1},
        {0x0A010000, 4, 1, -61, -101},
        {0x0A010000, 4, 1, -60, -60},
        {0x0A020000, 4, 1, -61, -61},
        {0, 4, 1, -61, -61},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << std::hex << Case.Version << std::dec << " type " << Case.Type << " value "
                                        << Case.Stored);
        // The stored value is in the parameter's range.
        auto* Probe = dynamic_cast<IDSPPlugin*>(Mixer(2)->GetChannelDefaults()->Add(InvalidIndex));
        ASSERT_NE(Probe, nullptr);
        Probe->SetPluginType(Case.Type, 1);
        Probe->SetParm(Case.Param, Case.Stored, false);
        const int32_t Kept = Probe->GetParm(Case.Param);
        Mixer(2)->GetChannelDefaults()->Clear();
        ASSERT_EQ(Kept, Case.Stored);
        EXPECT_EQ(UpgradedParameter(*Mixer(0), Case.Version, Case.Type, Case.Param, Case.Stored), Case.Read);
    }
}

TEST_F(MixerStream, DamagedImagesEndInACodeOrASoundMixer) {
    TVirtualMixer& From = *Mixer(0);
    FillMixer(From);
    const std::vector<uint8_t> Image = MixerBytes(From);
    for (size_t Cut = 0; Cut < Image.size(); ++Cut) {
        TVirtualMixer To(nullptr);
        const int16_t Code = ReadMixerBytes(To, std::vector<uint8_t>(Image.begin(), Image.begin() + Cut));
        (void)Code;
        // Whatever was read, the mixer keeps element 0 of its snapshot options or reports an error.
        EXPECT_TRUE(Code >= bfrFirstError || Code < 0 || To.GetSnapshotOptionWord() == 0 ||
                    To.GetSnapshotOptionWord() == From.GetSnapshotOptionWord());
        (void)MixerBytes(To);
    }
}

TEST_F(MixerStream, AReadWithoutSnapshotOptionsGetsElementZero) {
    TVirtualMixer& From = *Mixer(0);
    From.SetPropValue<uint8_t>(u"ssopChParamMixer", 1);
    TVirtualMixer Empty(nullptr);
    // A mixer whose snapshot options are empty writes an empty child; reading it gives one element, all off.
    ASSERT_EQ(Empty.GetPropValue<uint8_t>(u"ssopChParamMixer"), 0);
    TVirtualMixer To(nullptr);
    ASSERT_LT(ReadMixerBytes(To, MixerBytes(Empty)), bfrFirstError);
    EXPECT_EQ(To.GetSnapshotOptionWord(), 0u);
    EXPECT_EQ(To.GetPropValue<uint8_t>(u"ssopChParamMixer"), 0);
    EXPECT_EQ(To.SetPropValue<uint8_t>(u"ssopChParamMixer", 1), prTaken);
    EXPECT_EQ(To.GetSnapshotOptionWord(), 1u);
}

} // namespace

} // namespace virtualmixerstreamtests
