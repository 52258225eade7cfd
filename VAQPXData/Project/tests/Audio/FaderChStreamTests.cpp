// The stream of fader channels: round trips in the three forms, the stored order, the values-only mode, the source
// filter after reading, stored multichannel sources of any number, and damaged images.
#include "FaderChTestSupport.h"

#include "TestSupport/LogCapture.h"

namespace faderchstreamtests {

using namespace faderchtest;

using FaderChStream = FaderChTest;

// The XML form's text, narrowed to ASCII (the filter writes UTF-16 with a byte-order mark).
std::string FaderChXMLText(const std::vector<uint8_t>& Bytes) {
    std::string Text;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Text.push_back(static_cast<char>(Bytes[Index]));
    return Text;
}

// A channel with values in every stored part.
void FillFaderCh(FaderChTest& Test, TFaderCh& Channel) {
    Channel.SetPropData(u"Label", TVAQPropertyData(u"Anchor"));
    Channel.SetPropData(u"AltLabel", TVAQPropertyData(u"Alt"));
    Test.Set(Channel, u"AutoOn", 1);
    Test.Set(Channel, u"Voice", 1);
    Test.Set(Channel, u"LF2", 1);
    Test.Set(Channel, u"FaderStart", 5);
    Test.Set(Channel, u"AMXOn", 1);
    Channel.SetPropValue(u"AMXWeight", int8_t{-7});
    Channel.SetPropValue(u"DefaultAnalogGain", int8_t{42});
    Test.Set(Channel, u"MuteCondition", 0x05000021);
    Test.Set(Channel, u"ChannelOn", 0x05000022);
    Test.Set(Channel, u"OnStart", 0x05000023);
    Test.Set(Channel, u"LampSource2_2", 0x05000024);
    Channel.GetSource().Reattach(nullptr, 0x05000101);
    Channel.GetRemoteSource().Reattach(nullptr, 0x05000202);
    Test.Set(Channel, u"MultiChannel", 1);
    Channel.MCSources()[3].Reattach(nullptr, 0x05000303);
}

template <class TFilter>
void ExpectRoundTrip(FaderChTest& Test, TFaderCh& From, TFaderCh& To) {
    const std::vector<uint8_t> Image = WriteObject<TFilter>(From);
    ASSERT_LT(ReadObject<TFilter>(To, Image), bfrFirstError);
    EXPECT_EQ(WriteObject<TFilter>(To), Image);
    EXPECT_EQ(To.GetOwnLabel().GetText(), u"Anchor");
    EXPECT_EQ(To.GetOptions(), From.GetOptions());
    EXPECT_EQ(To.GetOptions2(), From.GetOptions2());
    EXPECT_EQ(To.GetLogicFcts(), From.GetLogicFcts());
    EXPECT_EQ(To.GetAMXOptions(), From.GetAMXOptions());
    EXPECT_EQ(To.GetPropValue<int8_t>(u"DefaultAnalogGain"), 42);
    EXPECT_EQ(Test.Number(To, u"OnStart"), 0x05000023u);
    EXPECT_EQ(To.GetSource().GetAudioIDValue(), 0x05000101u);
    EXPECT_EQ(To.GetRemoteSource().GetAudioIDValue(), 0x05000202u);
    ASSERT_EQ(To.MCSources().Size(), 6u);
    EXPECT_EQ(To.MCSources()[3].GetAudioIDValue(), 0x05000303u);
    EXPECT_EQ(To.MCSources()[5].GetName(), u"Right Surround");
    EXPECT_TRUE(To.HasProperty(u"MCSOURCE_5", false));
    EXPECT_EQ(To.GetBaseProvider().GetLogicBase(), From.GetBaseProvider().GetLogicBase());
}

TEST_F(FaderChStream, RoundTripsInTheThreeForms) {
    AddConsole();
    TFaderCh& From = AddChannel();
    FillFaderCh(*this, From);
    {
        SCOPED_TRACE("binary32");
        ExpectRoundTrip<TBinaryFilter32>(*this, From, AddChannel());
    }
    {
        SCOPED_TRACE("XML");
        ExpectRoundTrip<TXMLFilter>(*this, From, AddChannel());
    }
    {
        SCOPED_TRACE("JSON");
        ExpectRoundTrip<TJSONFilter>(*this, From, AddChannel());
    }
}

TEST_F(FaderChStream, ValuesComeInTheStoredOrderAndDerivedOnesStayOut) {
    AddConsole();
    TFaderCh& Channel = AddChannel();
    FillFaderCh(*this, Channel);
    const std::string Text = FaderChXMLText(WriteObject<TXMLFilter>(Channel));
    // The stored order of the values that hold something (the text form leaves empty ones out and drops the
    // dots of the names).
    const std::vector<std::string> Order = {
        "<MixerID",      "<ObjectLabel",          "<BaseLogicProviderID", "<SourceID",
        "<LampSourceID", "<ReadySignalID",        "<MuteConditionID",     "<LogicFctsValue",
        "<OptionsValue", "<Options2Value",        "<FaderStart",          "<LampSource2ID",
        "<RemoteSrcID",  "<ChannelPotProviderID", "<ChannelOnID",         "<DefaultAnalogGain",
        "<AltLabel",     "<AMXOptionsValue",      "<OnStartID",           "<LampSource2",
        "<MCSources"};
    size_t Last = 0;
    for (const std::string& Name : Order) {
        const size_t At = Text.find(Name, Last);
        ASSERT_NE(At, std::string::npos) << Name;
        Last = At;
    }
    for (const char* Derived : {"<SpecialInfo", "<OnStartChecked", "<VAQMode", "<MuteLogic_1", "<MicControl"})
        EXPECT_EQ(Text.find(Derived), std::string::npos) << Derived;
    // Values only: no multichannel sources, written or read.
    const std::vector<uint8_t> ValuesOnly = WriteObject<TBinaryFilter32>(Channel, bffValuesOnly);
    EXPECT_LT(ValuesOnly.size(), WriteObject<TBinaryFilter32>(Channel).size());
    TFaderCh& Reader = AddChannel();
    ASSERT_LT(ReadObject<TBinaryFilter32>(Reader, WriteObject<TBinaryFilter32>(Channel), bffValuesOnly), bfrFirstError);
    EXPECT_TRUE(Reader.IsMultiChannel());
}

TEST_F(FaderChStream, ReadingSetsTheSourceFilterByStereo) {
    AddConsole();
    TFaderCh& Stereo = AddChannel();
    Set(Stereo, u"Stereo", 1);
    TFaderCh& Mono = AddChannel();
    for (TFaderCh* From : {&Stereo, &Mono}) {
        TFaderCh& To = AddChannel();
        To.GetSource().SetPreferredSubChannel(7);
        ASSERT_LT(ReadObject<TBinaryFilter32>(To, WriteObject<TBinaryFilter32>(*From)), bfrFirstError);
        EXPECT_EQ(To.GetSource().GetPreferredSubChannel(), From == &Stereo ? 0u : 255u);
    }
}

TEST_F(FaderChStream, StoredMultichannelSourcesFollowTheFlag) {
    AddConsole();
    // A stored image with 1,000 sources, with and without the flag.
    TFaderCh& Many = AddChannel();
    Set(Many, u"MultiChannel", 1);
    Many.MCSources().Resize(1000, Many.MCSources().CreateElement());
    for (bool Flag : {true, false}) {
        Many.SetPropData(u"MultiChannel", TVAQPropertyData(0u));
        if (Flag)
            Set(Many, u"MultiChannel", 1);
        Many.MCSources().Resize(1000, Many.MCSources().CreateElement());
        const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(Many);
        TFaderCh& To = AddChannel();
        vaqtest::TLogCapture Log;
        ASSERT_LT(ReadObject<TBinaryFilter32>(To, Image), bfrFirstError);
        EXPECT_EQ(To.MCSources().Size(), Flag ? 6u : 0u);
        EXPECT_EQ(To.HasProperty(u"MCSOURCE_5", false), Flag);
        EXPECT_FALSE(To.HasProperty(u"MCSOURCE_6", false));
        EXPECT_FALSE(Log.With(u"multichannel sources").empty());
    }
}

TEST_F(FaderChStream, DamagedImagesEndInACodeOrASoundChannel) {
    AddConsole();
    TFaderCh& From = AddChannel();
    FillFaderCh(*this, From);
    Set(From, u"FaderStart", 255);
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(From);
    for (size_t Cut = 0; Cut < Image.size(); Cut += 3) {
        TFaderCh& To = AddChannel();
        (void)ReadObject<TBinaryFilter32>(To, std::vector<uint8_t>(Image.begin(), Image.begin() + Cut));
        EXPECT_EQ(To.MCSources().Size(), To.IsMultiChannel() ? 6u : 0u) << Cut;
        (void)WriteObject<TBinaryFilter32>(To);
        AudioOf(*Device).GetFaderChs()->Delete(&To);
    }
    TFaderCh& Whole = AddChannel();
    ASSERT_LT(ReadObject<TBinaryFilter32>(Whole, Image), bfrFirstError);
    EXPECT_EQ(Number(Whole, u"FaderStart"), 255u);
}

} // namespace faderchstreamtests
