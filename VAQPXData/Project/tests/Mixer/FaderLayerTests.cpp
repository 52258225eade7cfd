// Tests of fader layers: their logic, pot and audio ids, their stream, texts and edits, the plug-in list with its
// edits and pool updates, the exclusion of plug-ins and the layer's mixer.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace faderlayertests {

namespace {

using namespace bustest;
using Vaqdspinfo_ns::TDSPPluginID;

std::string LayerXMLText(IBlockObject& Object, uint32_t Flags = 0) {
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Object, Flags);
    std::string Narrow;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Narrow.push_back(static_cast<char>(Bytes[Index]));
    return Narrow;
}

std::vector<int> Plugins(TLayer& Layer) {
    std::vector<int> Numbers;
    for (uint32_t Index = 0; Index < Layer.GetDSPPluginIDs()->Size(); ++Index)
        Numbers.push_back(Layer.GetDSPPluginIDs()->At(Index).GetValue());
    return Numbers;
}

class FaderLayers : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        AddMixers(2);
    }
    IUndoManager* Undo() { return Root->GetProjectUndoManager(); }
    TFader* AddFader(uint8_t Mixer) {
        auto* Fader = Made<TFader>(Audio->GetFaders());
        Fader->SetMixer(Mixer);
        return Fader;
    }
    // The fader's layer in the slot, carrying the channel.
    TLayer* Layer(TFader& Fader, uint32_t Slot, TFaderCh& Channel) {
        EXPECT_TRUE(Fader.SetLayerFaderChannel(Slot, &Channel, nullptr));
        return Fader.FindLayer(Slot);
    }
    // The captions saved by the action, "|" after each.
    template <class F>
    std::u16string Captions(F&& Action) {
        Undo()->BeginEdit();
        Action();
        std::u16string Text;
        if (auto* Step = static_cast<TUndoStep*>(Undo()->GetLastStep()))
            for (const auto& Saved : Step->SavedObjects)
                Text += std::u16string(Saved->Description) + u"|";
        Undo()->EndEdit(u"test");
        return Text;
    }
};

// ---- ids

TEST_F(FaderLayers, ProvideThreeConsecutiveLogicAddressesAFaderPotAndAStereoPreFaderSignal) {
    TFader* Fader = AddFader(0);
    TLayer* Made = Layer(*Fader, 0, *AddChannel(0));
    ASSERT_NE(Made, nullptr);
    const uint16_t Base = Made->GetBaseProvider().GetLogicBase();
    ASSERT_NE(Base, 0);
    const std::pair<uint8_t, uint16_t> Expected[] = {{19, 0}, {7, 1}, {8, 2}};
    EXPECT_EQ(Made->GetLogicProviderCount(0), 3u);
    EXPECT_EQ(Made->GetLogicProviderCount(1), 1u);
    EXPECT_EQ(Made->GetLogicProvider(5, 1), &Made->GetBaseProvider()) << "the base alone with the flag";
    EXPECT_EQ(Made->GetLogicProvider(3, 0), nullptr);
    for (uint32_t Index = 0; Index < 3; ++Index) {
        auto* Provider = dynamic_cast<TLogicProviderID*>(Made->GetLogicProvider(Index, 0));
        ASSERT_NE(Provider, nullptr);
        EXPECT_EQ(Provider->GetLogicKind(), Expected[Index].first);
        EXPECT_EQ(Provider->GetLogicBase() + Provider->GetLogicOffset(), Base + Expected[Index].second);
    }
    EXPECT_EQ(Made->GetPotProviderCount(0), 1u);
    EXPECT_EQ(Made->GetFaderPotProvider().GetKind(), 25);
    EXPECT_EQ(Made->GetFaderPotProvider().GetPotCount(), 1u) << "a new layer takes its pot address";
    ASSERT_EQ(Made->GetAudioIDProviderCount(), 1u);
    TAudioIDProvider* Signal = Made->GetProviderList()->GetProviderAt(0);
    EXPECT_EQ(Signal->GetType(), TLayer::SignalType);
    EXPECT_EQ(Signal->GetFormat(), 1u);

    // Released: the pot address goes, the signal providers too.
    Made->ReleaseIDs();
    EXPECT_EQ(Made->GetFaderPotProvider().GetPotCount(), 0u);
    EXPECT_EQ(Made->GetFaderPotProvider().GetPotBase(), 0);
    EXPECT_EQ(Made->GetAudioIDProviderCount(), 0u);
}

// ---- stream

TEST_F(FaderLayers, StreamStoresTheBaseAndPotProvidersButNotTheSubProviders) {
    TFader* Fader = AddFader(0);
    TLayer* Made = Layer(*Fader, 0, *AddChannel(0));
    ASSERT_NE(Made, nullptr);
    Made->AppendDSPPlugin(TDSPPluginID(12));
    const std::string Text = LayerXMLText(*Made);
    size_t Last = 0;
    for (const char* Name : {"BaseLogicProviderID", "FaderChID", "InsertSource", "PotProviderID", "DSPFcts", "APIDs"}) {
        const size_t At = Text.find(Name);
        ASSERT_NE(At, std::string::npos) << Name;
        EXPECT_GT(At, Last) << Name << " in its order";
        Last = At;
    }
    for (const char* Name : {"FS_ProviderID", "PFLProviderID", "FaderFctProviderID"})
        EXPECT_EQ(Text.find(Name), std::string::npos) << Name;
    const std::string ValuesOnly = LayerXMLText(*Made, bffValuesOnly);
    EXPECT_EQ(ValuesOnly.find("DSPFcts"), std::string::npos);
    EXPECT_EQ(ValuesOnly.find("APIDs"), std::string::npos);

    // Read into a fresh layer: the plug-ins come back and the pot provider holds one address again.
    TFader* Other = AddFader(1);
    auto* Copy = dynamic_cast<TLayer*>(Other->GetLayers()->Add(InvalidIndex));
    ASSERT_NE(Copy, nullptr);
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(*Made);
    EXPECT_LT(ReadObject<TXMLFilter>(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Plugins(*Copy), std::vector<int>{12});
    EXPECT_EQ(Copy->GetFaderPotProvider().GetPotCount(), 1u);
}

TEST_F(FaderLayers, ALeastFormStreamWithTheChannelAloneReads) {
    TFader* Fader = AddFader(0);
    auto* Copy = dynamic_cast<TLayer*>(Fader->GetLayers()->Add(InvalidIndex));
    ASSERT_NE(Copy, nullptr);
    // The least form: "Values" with the two references only, then the plug-in ids.
    TLayer* Source = Layer(*AddFader(0), 0, *AddChannel(0));
    ASSERT_NE(Source, nullptr);
    std::string Text = LayerXMLText(*Source);
    for (const char* Name : {"BaseLogicProviderID", "PotProviderID"}) {
        const size_t At = Text.find(std::string("<") + Name);
        ASSERT_NE(At, std::string::npos);
        const size_t End = Text.find("/>", At);
        const size_t Close = Text.find(std::string("</") + Name + ">", At);
        Text.erase(At, (Close != std::string::npos && (End == std::string::npos || Close < End)
                            ? Close + std::string(Name).size() + 3
                            : End + 2) -
                           At);
    }
    std::vector<uint8_t> Bytes = {0xFF, 0xFE};
    for (char Character : Text) {
        Bytes.push_back(static_cast<uint8_t>(Character));
        Bytes.push_back(0);
    }
    EXPECT_LT(ReadObject<TXMLFilter>(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetFaderChannel(), Source->GetFaderChannel());
}

// ---- texts and edits

TEST_F(FaderLayers, TextsFollowTheFaderAndTheLetterOfTheSlot) {
    TFader* Fader = AddFader(0);
    Fader->SetLabel(u"Fader 3");
    TLayer* Second = Layer(*Fader, 1, *AddChannel(0));
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->GetDisplayName(), u"Fader 3B");
    EXPECT_EQ(Second->GetLabel(), u"Fader 3B") << "an empty label shows the display name";
    Second->SetLabel(u"Mic");
    EXPECT_EQ(Second->GetLabel(), u"Mic");
    EXPECT_EQ(Second->GetTypeTag(), u"Layer");
    TObjectsList Search(nullptr, u"test");
    EXPECT_TRUE(Second->ListSearchProps(Search));
    EXPECT_EQ(Search.size(), 2u);
    EXPECT_EQ(Second->GetMixerID(), 0);
    EXPECT_EQ(Second->GetVirtualMixer(), Device->GetVirtualMixer(0));
    EXPECT_FALSE(Second->SetMixerID(1)) << "a layer belongs to its fader's mixer";
    Fader->SetMixer(1);
    EXPECT_EQ(Second->GetMixerID(), 1);
}

TEST_F(FaderLayers, InsertSourceStartsOnTheOwnSignalAndKeepsTheLeftChannel) {
    TLayer* Made = Layer(*AddFader(0), 0, *AddChannel(0));
    ASSERT_NE(Made, nullptr);
    IAudioID* Own = Made->GetAudioID(0, 0);
    ASSERT_NE(Own, nullptr);
    EXPECT_EQ(Number(*Made, u"InsertSource"), Own->GetAudioIDValue()) << "InitLayer";
    TFaderChTestRange& Range = AddRange(2, 1, 0x200);
    TAudioID Right(Root.get(), Range.ValueOf(0));
    Right.SetSubChannel(1);
    ASSERT_EQ(Made->SetPropData(u"InsertSource", TVAQPropertyData(static_cast<IVAQClass*>(&Right))), prTaken);
    TVAQPropertyData Value;
    ASSERT_TRUE(Made->GetPropData(u"InsertSource", Value));
    EXPECT_EQ(dynamic_cast<IAudioID*>(Value.AsObject())->GetSubChannel(), 0u);
    // Refresh: back on the own signal, one step on the fader pot when there is one.
    const std::u16string Steps = Captions([&] { Made->RefreshLayer(); });
    EXPECT_EQ(Number(*Made, u"InsertSource"), Own->GetAudioIDValue());
    if (Made->GetFaderPotProvider().GetEncoder() != nullptr) {
        EXPECT_NE(Steps.find(u"Update Fader Pot. Label"), std::u16string::npos);
    }
}

// ---- plug-ins

TEST_F(FaderLayers, PluginListCountsAppendsAndRemovesByNumber) {
    TLayer* Made = Layer(*AddFader(0), 0, *AddChannel(0));
    ASSERT_NE(Made, nullptr);
    Made->AppendDSPPlugin(TDSPPluginID(4));
    Made->AppendDSPPlugin(TDSPPluginID(9));
    Made->AppendDSPPlugin(TDSPPluginID(4));
    EXPECT_EQ(Made->CountDSPPlugins(4), 2u);
    EXPECT_EQ(Made->CountDSPPlugins(5), 0u);
    const std::u16string Steps = Captions([&] { EXPECT_TRUE(Made->RemoveDSPPluginID(TDSPPluginID(4))); });
    EXPECT_EQ(Steps, u"") << "no undo step";
    EXPECT_FALSE(Made->RemoveDSPPluginID(TDSPPluginID(5)));
    EXPECT_EQ(Plugins(*Made), (std::vector<int>{9, 4}));
    uint8_t Number = 0;
    EXPECT_TRUE(Made->GetDSPPluginAt(1, Number));
    EXPECT_EQ(Number, 4);
    EXPECT_FALSE(Made->GetDSPPluginAt(2, Number)) << "past the end: none, not entry 0";
}

TEST_F(FaderLayers, EditsWithABadPositionAnswerFalseAndRecordNothing) {
    TLayer* Made = Layer(*AddFader(0), 0, *AddChannel(0));
    ASSERT_NE(Made, nullptr);
    struct TCase {
        const char* Name;
        std::function<bool()> Edit;
    };
    const TCase Cases[] = {
        {"insert past the end + 1", [&] { return Made->InsertDSPPlugin(1, TDSPPluginID(3)); }},
        {"remove from an empty list", [&] { return Made->RemoveDSPPlugin(0); }},
        {"sort in an empty list", [&] { return Made->SortDSPPlugins(0, 0); }},
        {"sort to past the end", [&] { return Made->SortDSPPlugins(0, 7); }},
    };
    for (const TCase& Case : Cases) {
        bool Answer = true;
        EXPECT_EQ(Captions([&] { Answer = Case.Edit(); }), u"") << Case.Name;
        EXPECT_FALSE(Answer) << Case.Name;
    }
    EXPECT_TRUE(Plugins(*Made).empty());
}

TEST_F(FaderLayers, EditsRecordOneStepAndTheOtherLayersOfThePoolFollow) {
    TFaderCh* Own = AddChannel(0);
    TFaderCh* Peer = AddChannel(0);
    TFaderCh* Elsewhere = AddChannel(0);
    ASSERT_EQ(Set(*Own, u"Pool", 2), prTaken);
    ASSERT_EQ(Set(*Peer, u"Pool", 2), prTaken);
    ASSERT_EQ(Set(*Elsewhere, u"Pool", 3), prTaken);
    TLayer* Made = Layer(*AddFader(0), 0, *Own);
    TLayer* Follower = Layer(*AddFader(0), 0, *Peer);
    TLayer* Stranger = Layer(*AddFader(0), 0, *Elsewhere);
    ASSERT_TRUE(Made != nullptr && Follower != nullptr && Stranger != nullptr);

    EXPECT_EQ(Captions([&] { EXPECT_TRUE(Made->InsertDSPPlugin(0, TDSPPluginID(7))); }).find(u"Insert DSP Plugin"), 0u);
    EXPECT_TRUE(Made->InsertDSPPlugin(0, TDSPPluginID(5)));
    EXPECT_EQ(Plugins(*Follower), (std::vector<int>{5, 7})) << "the peer of the pool follows";
    EXPECT_TRUE(Plugins(*Stranger).empty()) << "another pool stays";
    EXPECT_EQ(Captions([&] { EXPECT_TRUE(Made->SortDSPPlugins(0, 1)); }).find(u"Sort DSP Plugins"), 0u);
    EXPECT_EQ(Plugins(*Follower), (std::vector<int>{7, 5}));
    EXPECT_EQ(Captions([&] { EXPECT_TRUE(Made->RemoveDSPPlugin(1)); }).find(u"Remove DSP Plugin"), 0u);
    EXPECT_EQ(Plugins(*Follower), std::vector<int>{7});

    // A channel of the project's "no pool" leaves the others alone.
    IItemIDProvider* NoPool = Root->GetGlobalIDItem(TLayer::PoolIDType);
    if (NoPool != nullptr) {
        ASSERT_EQ(Set(*Own, u"Pool", NoPool->GetID()), prTaken);
        EXPECT_TRUE(Made->InsertDSPPlugin(0, TDSPPluginID(8)));
        EXPECT_EQ(Plugins(*Follower), std::vector<int>{7});
    }
}

TEST_F(FaderLayers, UpdatePoolProcessingsCopiesAnotherLayerOnly) {
    TLayer* Made = Layer(*AddFader(0), 0, *AddChannel(0));
    TLayer* Other = Layer(*AddFader(0), 0, *AddChannel(0));
    ASSERT_TRUE(Made != nullptr && Other != nullptr);
    Other->AppendDSPPlugin(TDSPPluginID(3));
    EXPECT_EQ(Captions([&] { Made->UpdatePoolProcessings(Other); }), u"UpdatePoolProcessings|");
    EXPECT_EQ(Plugins(*Made), std::vector<int>{3});
    Made->UpdatePoolProcessings(nullptr);
    EXPECT_EQ(Plugins(*Made), std::vector<int>{3});
}

TEST_F(FaderLayers, ClearingTheChannelEmptiesThePluginsAndANewChannelTakesItsPoolsPlugins) {
    TFaderCh* First = AddChannel(0);
    TFaderCh* Second = AddChannel(0);
    ASSERT_EQ(Set(*First, u"Pool", 4), prTaken);
    ASSERT_EQ(Set(*Second, u"Pool", 4), prTaken);
    TLayer* Holder = Layer(*AddFader(0), 0, *First);
    ASSERT_NE(Holder, nullptr);
    Holder->AppendDSPPlugin(TDSPPluginID(6));
    TFader* Fader = AddFader(0);
    TLayer* Made = Layer(*Fader, 0, *Second);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Plugins(*Made), std::vector<int>{6}) << "the first other layer of the pool gives its plug-ins";
    ASSERT_EQ(Made->SetPropValue<uint32_t>(u"FaderChID", 0u), prTaken);
    EXPECT_TRUE(Plugins(*Made).empty());
}

TEST_F(FaderLayers, APluginTheFunctionTableLacksIsExcluded) {
    TLayer* Made = Layer(*AddFader(0), 0, *AddChannel(0));
    ASSERT_NE(Made, nullptr);
    // No function with the number in the table for the device's mask.
    EXPECT_TRUE(Made->IsDSPPluginExcluded(250));
}

} // namespace

} // namespace faderlayertests
