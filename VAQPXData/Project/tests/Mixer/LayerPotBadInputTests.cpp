// Damaged streams of fader layers, soft pots and pot descriptions: a missing "Values" group, huge and unknown plug-in
// lists, provider addresses outside the space and every cut of a stream; each read ends in a code or leaves a sound
// object.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"
#include "VAQPXData/Project/tests/Mixer/ListReadSupport.h"

#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Mixer/Pot.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace layerpotbadinputtests {

namespace {

using namespace bustest;
using Vaqdspinfo_ns::TDSPPluginID;

std::string Narrow(const std::vector<uint8_t>& Bytes) {
    std::string Text;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Text.push_back(static_cast<char>(Bytes[Index]));
    return Text;
}

class LayerPotBadInput : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        AddMixers(1);
        Fader = Made<TFader>(Audio->GetFaders());
        Fader->SetMixer(0);
        ASSERT_TRUE(Fader->SetLayerFaderChannel(0, AddChannel(0), nullptr));
        Layer = Fader->FindLayer(0);
        ASSERT_NE(Layer, nullptr);
    }
    TFader* Fader = nullptr;
    TLayer* Layer = nullptr;
};

TEST_F(LayerPotBadInput, EveryCutOfALayerEndsInACode) {
    Layer->AppendDSPPlugin(TDSPPluginID(10));
    listreadtest::ReadEveryCutInto(*Layer, Fader->GetLayers(), [](TLayer& Target) { Target.ReleaseIDs(); });
}

TEST_F(LayerPotBadInput, OddLayerTextsReadIntoSoundLayers) {
    const std::string Text = Narrow(WriteObject<TXMLFilter>(*Layer));
    const std::regex Values("<Values>.*</Values>");
    const std::regex Base("<BaseLogicProviderID>[^<]*</BaseLogicProviderID>");
    const std::regex Pot("<PotProviderID>[^<]*</PotProviderID>");
    const struct {
        const char* Name;
        std::string Text;
    } Cases[] = {
        {"no Values", std::regex_replace(Text, Values, "")},
        {"base outside the space", std::regex_replace(Text, Base, "<BaseLogicProviderID>65535</BaseLogicProviderID>")},
        {"pot outside the space", std::regex_replace(Text, Pot, "<PotProviderID>65535</PotProviderID>")},
    };
    for (const auto& Case : Cases) {
        TLayer* Read = nullptr;
        const int16_t Code = listreadtest::ReadTextInto(Case.Text, Fader->GetLayers(), Read);
        ASSERT_NE(Read, nullptr) << Case.Name;
        if (Code < bfrFirstError) {
            EXPECT_LE(Read->GetFaderPotProvider().GetPotCount(), 1u) << Case.Name;
        }
        (void)WriteObject<TXMLFilter>(*Read);
        Read->ReleaseIDs();
        Fader->GetLayers()->Delete(Read);
    }
}

TEST_F(LayerPotBadInput, PluginListsOfNoneAndTenThousandUnknownEntriesRoundTrip) {
    for (uint32_t Count : {0u, 10000u}) {
        Layer->GetDSPPluginIDs()->Clear();
        for (uint32_t Index = 0; Index < Count; ++Index)
            Layer->AppendDSPPlugin(TDSPPluginID(static_cast<unsigned char>(200 + Index % 50)));
        const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*Layer);
        auto* Copy = dynamic_cast<TLayer*>(Fader->GetLayers()->Add(InvalidIndex));
        ASSERT_NE(Copy, nullptr);
        EXPECT_LT(ReadObject<TBinaryFilter32>(*Copy, Bytes), bfrFirstError);
        EXPECT_EQ(Copy->GetDSPPluginIDs()->Size(), Count);
        EXPECT_TRUE(Copy->IsDSPPluginExcluded(249)) << "a number the function table lacks";
        Copy->ReleaseIDs();
        Fader->GetLayers()->Delete(Copy);
    }
}

TEST_F(LayerPotBadInput, EveryCutOfASoftPotEndsInACode) {
    Audio->AddSoftPot();
    auto* Soft = dynamic_cast<TSoftPot*>(Audio->GetSoftPots()->GetByIndex(0));
    ASSERT_NE(Soft, nullptr);
    Soft->SetPropValue<uint32_t>(u"Store", 3u);
    // The device pot of these tests has none of the shown properties: none is shown, nothing fails.
    Soft->Attach();
    EXPECT_FALSE(Soft->HasProperty(u"Max", false));
    listreadtest::ReadEveryCutInto(*Soft, Audio->GetSoftPots(), [](TSoftPot&) {});
}

TEST_F(LayerPotBadInput, AShortDescriptionGroupEndsInACode) {
    for (uint32_t Type : {3u, 25u}) {
        TExtPotInfo Info(nullptr, 1, nullptr);
        ASSERT_EQ(Info.SetPropValue<uint32_t>(u"Type", Type), prTaken);
        Info.SetPropValue<uint32_t>(u"ChannelID", 65535u);
        Info.SetPropValue<uint32_t>(u"LFaderID", 65535u);
        Info.SetPropValue<uint32_t>(u"MixerID", 255u);
        const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(Info);
        TExtPotInfo Whole(nullptr, 1, nullptr);
        EXPECT_LT(ReadObject<TBinaryFilter32>(Whole, Bytes), bfrFirstError) << Type;
        EXPECT_EQ(Whole.GetPotType(), Type);
        for (size_t Length = 0; Length < Bytes.size(); ++Length) {
            TExtPotInfo Cut(nullptr, 1, nullptr);
            EXPECT_GE(ReadObject<TBinaryFilter32>(Cut, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Length)),
                      bfrFirstError)
                << Type << " cut at " << Length;
        }
    }
}

} // namespace

} // namespace layerpotbadinputtests
