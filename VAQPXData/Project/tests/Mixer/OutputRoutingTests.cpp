// Tests of output routings on the channels of a unit: the records the channels make of the real class, their
// stream, source and mute logics.
#include "VAQPXData/Project/tests/IO/IOUnitAudioTestSupport.h"

#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Mixer/OutputRouting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace outputroutingtests {

namespace {

using namespace iounitaudiotest;
using pxtest::ReadObject;
using pxtest::WriteObject;

inline constexpr uint32_t RoutingCardType = 5106;

// A card with one analog stereo output.
inline const char* const RoutingParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="TestRoutingCard" Value="5106"/>
  </DEFINES>
  <PARTLIST>
    <PART typeid="$TestRoutingCard" name="Test Routing Card" defaultlabel="RC" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <SIGNAL SignalID="1" Type="$Analog" Output="$Output">
          <CHANNEL Name="Amp 1-2" Offset="0" Range="2" Type="$Routed" Format="$Stereo" Assoc="1"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

std::string Narrow(const std::vector<uint8_t>& Bytes) {
    std::string Text;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Text.push_back(static_cast<char>(Bytes[Index]));
    return Text;
}

class OutputRoutings : public IOUnitAudioTest {
protected:
    void SetUp() override {
        Routing = FindPXClassID("TOutputRouting");
        HadRouting = GetClassBroker()->IsRegistered(Routing);
        IOUnitAudioTest::SetUp();
        // The real routing in the place of the record stand-in.
        GetClassBroker()->Unregister(Routing);
        GetClassBroker()->Register(Routing, &TOutputRouting::Create, TOutputRouting::ClassName);
        // The card of these tests beside the others.
        SetHWDBPort(&HWDB);
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        const std::string Master = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include>"
                                   "<include>iochan.xml</include><include>iounitaudio.xml</include>"
                                   "<include>routing.xml</include></HARDWARE>";
        ASSERT_TRUE(Hardware->Import({{"master.xml", Master},
                                      {"io.xml", iotest::IOParts},
                                      {"iochan.xml", ChannelParts},
                                      {"iounitaudio.xml", AudioParts},
                                      {"routing.xml", RoutingParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        Unit = Device->AddUnit(10, RoutingCardType);
        ASSERT_NE(Unit, nullptr);
        Unit->SetModeBitsRaw(1);
        Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
        Source = AddAudioUnit(11);
    }
    void TearDown() override {
        IOUnitAudioTest::TearDown();
        if (HadRouting)
            GetClassBroker()->Register(Routing, &TOutputRouting::Create, TOutputRouting::ClassName);
    }
    TPXObjectVec* Routings() { return dynamic_cast<TPXObjectVec*>(Device->Section->GetOutputRoutings()); }
    TOutputRouting* RoutingWithID(uint32_t ID) { return dynamic_cast<TOutputRouting*>(Routings()->GetByID(ID)); }
    // The card's output channel.
    TIOChannel* Output() {
        TIOChannel* Found = nullptr;
        for (uint32_t Index = 0; Index < Unit->GetChannels()->Size(); ++Index) {
            auto* Channel = dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Index));
            IAudioID* First = Channel != nullptr ? Channel->GetAudioID(0) : nullptr;
            if (First != nullptr && First->IsOutput())
                Found = Channel;
        }
        return Found;
    }
    // Sub-channel Sub of the source unit's stereo input "Line 3-4".
    IAudioID* SourceID(uint32_t Sub) { return ChannelWithID(Source, BaseOf(Source, false) + 2)->GetAudioID(Sub); }
    // Routes both sub-channels of the output; the two routings made.
    std::vector<TOutputRouting*> Route(TIOChannel* Output) {
        EXPECT_TRUE(Output->SetSubChannelSource(SourceID(0), 0));
        EXPECT_TRUE(Output->SetSubChannelSource(SourceID(1), 1));
        std::vector<TOutputRouting*> Made;
        for (uint32_t Sub = 0; Sub < 2; ++Sub)
            Made.push_back(dynamic_cast<TOutputRouting*>(Output->GetOutputRouting(Sub)));
        return Made;
    }

    const TVAQClassID* Routing = nullptr;
    bool HadRouting = false;
    TIOUnit* Unit = nullptr;
    TIOUnit* Source = nullptr;
};

TEST_F(OutputRoutings, ChannelsMakeAndUseTheRealRouting) {
    TIOChannel* Amp = Output();
    ASSERT_NE(Amp, nullptr);
    std::vector<TOutputRouting*> Made = Route(Amp);
    ASSERT_NE(Made[0], nullptr);
    ASSERT_NE(Made[1], nullptr);
    EXPECT_EQ(Made[0]->GetTypeTag(), u"OUT");
    EXPECT_EQ(Made[0]->GetRoutingPXObject(), static_cast<IPXObject*>(Made[0]));
    EXPECT_EQ(Made[0]->GetRoutingSource()->GetAudioIDValue(), SourceID(0)->GetAudioIDValue());
    EXPECT_EQ(Amp->GetSubChannelSource(1)->GetAudioIDValue(), SourceID(1)->GetAudioIDValue());

    // The mute logics act on both routings.
    EXPECT_TRUE(Amp->SetMuteLogic(3, true));
    bool SourceSet = false;
    EXPECT_EQ(Amp->GetMuteLogics(SourceSet), 0x08u);
    EXPECT_TRUE(SourceSet);
    for (TOutputRouting* Each : Made)
        EXPECT_EQ(Each->GetPropValue<uint32_t>(u"MuteLogics"), 0x08u);

    // Moved under new ids and deleted again.
    const uint32_t From = Made[0]->GetID();
    Amp->MoveOutputRoutings(From, From + 0x100);
    EXPECT_EQ(RoutingWithID(From), nullptr);
    ASSERT_NE(RoutingWithID(From + 0x100), nullptr);
    TAudioID Unset(0u, AudioIDBits::FlagSilent);
    Amp->MoveOutputRoutings(From + 0x100, From);
    EXPECT_TRUE(Amp->SetSubChannelSource(&Unset, 0));
    EXPECT_TRUE(Amp->SetSubChannelSource(&Unset, 1));
    EXPECT_EQ(Routings()->Size(), 0u);
}

TEST_F(OutputRoutings, StreamHoldsTheTwoPropertiesAlone) {
    std::vector<TOutputRouting*> Made = Route(Output());
    ASSERT_NE(Made[0], nullptr);
    Made[0]->SetPropValue<uint32_t>(u"MuteLogics", 0x05);
    const std::string Text = Narrow(WriteObject<TXMLFilter>(*Made[0]));
    EXPECT_NE(Text.find("<Source>"), std::string::npos);
    EXPECT_LT(Text.find("<Source>"), Text.find("<MuteLogics>"));
    EXPECT_EQ(Text.find("<Values>"), std::string::npos);

    auto* Read = dynamic_cast<TOutputRouting*>(Routings()->Add(InvalidIndex));
    ASSERT_NE(Read, nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, WriteObject<TBinaryFilter32>(*Made[0])), bfrFirstError);
    ASSERT_NE(Read->GetRoutingSource(), nullptr);
    EXPECT_EQ(Read->GetRoutingSource()->GetAudioIDValue(), SourceID(0)->GetAudioIDValue());
    EXPECT_EQ(Read->GetPropValue<uint32_t>(u"MuteLogics"), 0x05u);

    // A routing that routes nothing has no source but its id object.
    TOutputRouting Empty(Routings());
    EXPECT_EQ(Empty.GetRoutingSource(), nullptr);
    EXPECT_NE(Empty.GetRoutingSourceID(), nullptr);
}

} // namespace

} // namespace outputroutingtests
