// Tests of the names of output routings: the text of the output channel the audio section finds for them, with the
// side when the channel's first audio id is of kind 1, and the source's value when no channel serves them.
#include "VAQPXData/Project/tests/Devices/AudioSectionTestSupport.h"

#include "VAQPXData/Mixer/OutputRouting.h"

#include <gtest/gtest.h>

namespace outputroutingnametests {

namespace {

using namespace audiosectiontest;

class OutputRoutingNames : public AudioSectionTest {
protected:
    void SetUp() override {
        Routing = FindPXClassID("TOutputRouting");
        HadRouting = GetClassBroker()->IsRegistered(Routing);
        AudioSectionTest::SetUp();
        GetClassBroker()->Unregister(Routing);
        GetClassBroker()->Register(Routing, &TOutputRouting::Create, TOutputRouting::ClassName);
        AddConsole(5);
    }
    void TearDown() override {
        AudioSectionTest::TearDown();
        if (HadRouting)
            GetClassBroker()->Register(Routing, &TOutputRouting::Create, TOutputRouting::ClassName);
    }
    TOutputRouting* AddRouting(uint32_t ID) {
        auto* Made = dynamic_cast<TOutputRouting*>(Audio->GetOutputRoutings()->Add(InvalidIndex));
        EXPECT_NE(Made, nullptr);
        if (Made != nullptr)
            Made->SetID(ID, sidQuiet);
        return Made;
    }
    // A stereo channel that the routings with the two ids serve, its first audio id of the kind.
    TTestChannel* Served(uint32_t Channel, int32_t Kind, uint32_t Left, uint32_t Right) {
        TTestChannel* Made = Config->AddChannel(Channel, 1, 0x100 + 0x10 * Channel);
        for (TValueAudioID& ID : Made->Provider->IDs)
            ID.Type = Kind;
        Made->Routings[0] = Left;
        Made->Routings[1] = Right;
        return Made;
    }

    const TVAQClassID* Routing = nullptr;
    bool HadRouting = false;
};

TEST_F(OutputRoutingNames, TheChannelsTextWithTheSideOnlyForKind1) {
    TTestChannel* Analog = Served(1, 1, 10, 11);
    TTestChannel* Network = Served(2, 63, 20, 21);
    Analog->SetLabel(u"Amp");
    Network->SetLabel(u"Net");
    EXPECT_EQ(AddRouting(10)->GetDisplayName(), Analog->GetDisplayName() + u" L");
    EXPECT_EQ(AddRouting(11)->GetDisplayName(), Analog->GetDisplayName() + u" R");
    EXPECT_EQ(AddRouting(20)->GetDisplayName(), Network->GetDisplayName());
    EXPECT_EQ(AddRouting(21)->GetDisplayName(), Network->GetDisplayName());
}

TEST_F(OutputRoutingNames, WithoutChannelTheSourceValue) {
    TOutputRouting* Stray = AddRouting(30);
    EXPECT_EQ(Stray->GetDisplayName(), u"Unknown: 00000000");
    Stray->GetRoutingSourceID()->Reattach(nullptr, 255);
    EXPECT_EQ(Stray->GetDisplayName(), u"Unknown: 000000FF");
    EXPECT_EQ(Stray->GetRoutingSource(), Stray->GetRoutingSourceID());
    TOutputRouting Loose(nullptr);
    EXPECT_EQ(Loose.GetDisplayName(), u"Unknown: 00000000");
    EXPECT_EQ(Loose.GetRoutingSource(), nullptr);
}

} // namespace

} // namespace outputroutingnametests
