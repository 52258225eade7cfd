// Tests of a console's audio section: layout and stream, its own ranges, balance pots, the after-load repairs,
// default objects, layers and buses, fader channels, selector sources, the stereo switch, routings and the
// output-function capacity.
#include "VAQPXData/Project/tests/Devices/AudioSectionTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Project/PXPotProviders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace audiosectiontests {

namespace {

using namespace audiosectiontest;

// The XML form's text, narrowed to ASCII (the filter writes UTF-16 with a byte-order mark).
std::string AsText(const std::vector<uint8_t>& Bytes) {
    if (Bytes.size() >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE) {
        std::string Text;
        for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
            Text.push_back(static_cast<char>(Bytes[Index]));
        return Text;
    }
    return std::string(Bytes.begin(), Bytes.end());
}

// Positions of the names in the text, in the order given; -1 where one is missing.
std::vector<long> PositionsOf(const std::string& Text, const std::vector<std::string>& Names) {
    std::vector<long> Found;
    for (const std::string& Name : Names) {
        const size_t At = Text.find(Name);
        Found.push_back(At == std::string::npos ? -1 : static_cast<long>(At));
    }
    return Found;
}

// A mixer of the device with its number.
class TNumberedMixer : public TPXObject, public IVirtualMixer {
public:
    TNumberedMixer(IBlockObject* Parent, uint8_t Number) : TPXObject(Parent, Number, false, 0), Number(Number) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetMixerNumber() override { return Number; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    uint8_t Number;
};

// A fader that answers fader channels on the layers it is given.
class TLayeredFader : public TPXObject, public IFader {
public:
    explicit TLayeredFader(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXObject() override { return this; }
    IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return nullptr; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return nullptr; }
    IBOBaseVector* GetLayers() override { return nullptr; }
    IFaderCh* GetLayerFaderChannel(uint32_t LayerID) override {
        auto Found = Channels.find(LayerID);
        return Found != Channels.end() ? Found->second : nullptr;
    }
    bool SetLayerFaderChannel(uint32_t, IFaderCh*, IBlockObject*) override { return false; }
    IItemIDProvider* GetItemIDProvider() override { return nullptr; }
    std::map<uint32_t, IFaderCh*> Channels;
};

using AudioSection = AudioSectionTest;

// ---- layout and stream

TEST_F(AudioSection, ListsCarryTheirBlockIdsNamesClassesAndFlags) {
    AddConsole();
    ASSERT_NE(Audio, nullptr);
    EXPECT_EQ(Audio->GetID(), 8u);
    struct TListCase {
        IBOBaseVector* List;
        const char16_t* Name;
        uint32_t ID;
        const char* Class;
        uint16_t Flags;
    } Cases[] = {
        {Audio->GetSelSourceLists(), u"SelList", 2, "TSelSourceList", 0x80},
        {Audio->GetMuteLogics(), u"MuteLogic", 3, "TMuteLogic", 0},
        {Audio->GetInputPools(), u"InputPool", 4, "TInputPool", 0x80},
        {Audio->GetPots(), u"Pot", 7, "TPot", 0},
        {Audio->GetSoftPots(), u"SoftPot", 22, "TSoftPot", 0x80},
        {Audio->GetFaders(), u"Fader", 8, "TFader", 0},
        {Audio->GetFaderChs(), u"FaderCh", 9, "TFaderCh", 0x80},
        {Audio->GetPgmBuses(), u"PgmBus", 10, "TSumBus", 0},
        {Audio->GetCleanFeeds(), u"CleanFeed", 12, "TCleanFeedBus", 0},
        {Audio->GetOutputFcts(), u"OF", 13, "TOutputFct", 0},
        {Audio->GetSuperOutputFcts(), u"SuperOutputFct", 14, "TSuperOutputFct", 0},
        {Audio->GetSwitchInserts(), u"SwitchInsert", 16, "TSwitchInsert", 0},
        {Audio->GetOutputRoutings(), u"OutputRouting", 18, "TOutputRouting", 0},
        {Audio->GetFixedProcs(), u"FixedProc", 19, "TFixedProc", 0},
        {Audio->GetSelectors(), u"Selector", 21, "TSelector", 0x80},
        {Audio->GetDownmixes(), u"Downmix", 23, "TDownmix", 0x80},
        {Audio->GetAES67StreamConfigs(), u"AES67StreamConfig", 24, "TAES67StreamConfig", 0},
    };
    for (uint32_t Index = 0; Index < std::size(Cases); ++Index) {
        const TListCase& Case = Cases[Index];
        auto* Vector = dynamic_cast<TPXObjectVec*>(Case.List);
        ASSERT_NE(Vector, nullptr) << Case.Class;
        EXPECT_EQ(Vector, &Audio->GetList(Index)) << Case.Class;
        EXPECT_EQ(Vector->GetID(), Case.ID) << Case.Class;
        EXPECT_EQ(UnicodeString(Vector->GetContainerName()), Case.Name) << Case.Class;
        EXPECT_TRUE(IsSameClassID(*Vector->GetClassID(), *FindPXClassID(Case.Class))) << Case.Class;
        EXPECT_EQ(Vector->GetBlockFlags() & 0x80, Case.Flags) << Case.Class;
    }
    EXPECT_EQ(Audio->GetName(), u"Audio");
    EXPECT_FALSE(Audio->IsTaggableClass());
    EXPECT_EQ(Audio->GetTreeChildCount(), 4u);
    EXPECT_EQ(Audio->GetTreeChild(0), Audio->GetOutputFcts()->GetBlockObjectIntf());
    EXPECT_EQ(Audio->GetTreeChild(1), Audio->GetSuperOutputFcts()->GetBlockObjectIntf());
    EXPECT_EQ(Audio->GetTreeChild(2), Audio->GetFixedProcs()->GetBlockObjectIntf());
    EXPECT_EQ(Audio->GetTreeChild(3), Audio->GetDownmixes()->GetBlockObjectIntf());
    EXPECT_EQ(Audio->GetTreeChild(4), nullptr);
}

TEST_F(AudioSection, XMLDumpHasValuesThenChildrenInOrderAndValuesOnlyStopsAfterValues) {
    AddConsole();
    // Empty lists are left out of the text: every list gets an element.
    for (uint32_t Index = 0; Index < TAudio::ListCount; ++Index)
        ASSERT_NE(Audio->GetList(Index).Add(InvalidIndex), nullptr) << Index;
    const std::string Text = AsText(WriteObject<TXMLFilter>(*Audio));
    const std::vector<std::string> Names = {"<Bal1LPotProviderID>",
                                            "<Bal1RPotProviderID>",
                                            "<Bal2LPotProviderID>",
                                            "<Bal2RPotProviderID>",
                                            "<SelSourceLists>",
                                            "<MuteLogics>",
                                            "<InputPools>",
                                            "<Pots>",
                                            "<Faders>",
                                            "<FaderChs>",
                                            "<PgmBuses>",
                                            "<CleanFeeds>",
                                            "<OutputFcts>",
                                            "<SuperOutputFcts>",
                                            "<SwitchInserts>",
                                            "<OutputRoutings>",
                                            "<FixedProcs>",
                                            "<Selectors>",
                                            "<SoftPots>",
                                            "<APIDs>",
                                            "<Downmixes>",
                                            "<AES67StreamConfigs>"};
    const std::vector<long> At = PositionsOf(Text, Names);
    for (size_t Index = 0; Index < At.size(); ++Index) {
        ASSERT_GE(At[Index], 0) << Names[Index] << "\n" << Text;
        if (Index > 0) {
            EXPECT_GT(At[Index], At[Index - 1]) << Names[Index];
        }
    }
    EXPECT_LT(Text.find("</Values>"), static_cast<size_t>(At[4]));
    const std::string Values = AsText(WriteObject<TXMLFilter>(*Audio, bffValuesOnly));
    EXPECT_NE(Values.find("<Bal2RPotProviderID>"), std::string::npos);
    EXPECT_EQ(Values.find("<SelSourceLists>"), std::string::npos);
    EXPECT_EQ(Values.find("<APIDs>"), std::string::npos);
}

// A section of an older layout: the same values and children, and blocks 5, 17 and 20 with content.
class TOldLayoutSection : public TPXObject {
public:
    TOldLayoutSection(TAudio& Source) : TPXObject(nullptr, 8, false, 0), Source(Source) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TBlockFilter* Values = Filter;
        AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
        const char16_t* Names[] = {u"Bal1LPotProviderID", u"Bal1RPotProviderID", u"Bal2LPotProviderID",
                                   u"Bal2RPotProviderID"};
        for (uint32_t Index = 0; Index < 4; ++Index) {
            uint16_t Number = Source.GetBalancePotProvider(Index).GetPotBase();
            Values->DoIO(Names[Index], Number);
        }
        FinishIOJob(Values);
        auto Child = [&](const char16_t* Name, IBlockObject* Object, int32_t ID) {
            IBlockObject* Given = Object;
            Filter->DoIONamedBO(Name, Given, ID);
        };
        auto Old = [&](int32_t ID) { Child(u"&Old", &Filler, ID); };
        const char16_t* ListNames[] = {u"&SelSourceLists",    u"&MuteLogics", u"&InputPools",      u"&Pots",
                                       u"&SoftPots",          u"&Faders",     u"&FaderChs",        u"&PgmBuses",
                                       u"&CleanFeeds",        u"&OutputFcts", u"&SuperOutputFcts", u"&SwitchInserts",
                                       u"&OutputRoutings",    u"&FixedProcs", u"&Selectors",       u"&Downmixes",
                                       u"&AES67StreamConfigs"};
        auto List = [&](uint32_t Index) {
            Child(ListNames[Index], &Source.GetList(Index), static_cast<int32_t>(Source.GetList(Index).GetID()));
        };
        List(0), List(1), List(2), Old(5), List(3), List(5), List(6), List(7), List(8), List(9), List(10), List(11);
        Old(17), List(12), List(13), Old(20), List(14), List(4);
        Child(u"&APIDs", Source.GetProviderList(), 128);
        List(15), List(16);
        return Filter->GetResult();
    }
    // A block with a value of its own.
    class TFiller : public TPXObject {
    public:
        TFiller() : TPXObject(nullptr, 0, false, 0) {}
        int16_t DoIOObject(TBlockFilter* Filter) override {
            uint32_t Value = 0xA5A5A5A5;
            Filter->DoIO(u"Old", Value);
            return Filter->GetResult();
        }
    } Filler;
    TAudio& Source;
};

template <class TFilter>
void ExpectOldBlocksSkipped(TAudio& Source) {
    TOldLayoutSection Old(Source);
    const std::vector<uint8_t> WithOld = WriteObject<TFilter>(Old);
    const std::vector<uint8_t> Plain = WriteObject<TFilter>(Source);
    ASSERT_NE(WithOld, Plain);
    TAudio FromOld(nullptr, 8);
    TAudio FromPlain(nullptr, 8);
    EXPECT_LT(ReadObject<TFilter>(FromOld, WithOld), bfrFirstError);
    EXPECT_LT(ReadObject<TFilter>(FromPlain, Plain), bfrFirstError);
    EXPECT_EQ(FromOld.GetPots()->Size(), 2u);
    EXPECT_EQ(WriteObject<TFilter>(FromOld), WriteObject<TFilter>(FromPlain));
}

TEST_F(AudioSection, BlocksOfTheOlderLayoutAreSkippedInBinaryAndXML) {
    AddConsole();
    for (uint32_t Pot : {0x11u, 0x12u})
        Append(Audio->GetPots())->PotID = Pot;
    Append(Audio->GetFaderChs())->Pool = 3;
    Append(Audio->GetSoftPots())->PotID = 9;
    ExpectOldBlocksSkipped<TBinaryFilter32>(*Audio);
    ExpectOldBlocksSkipped<TXMLFilter>(*Audio);
}

// ---- own ranges and balance pots

TEST_F(AudioSection, OwnRangesAreFourBaseAddressRangesOnTheDevice) {
    AddConsole(5);
    ASSERT_EQ(Audio->GetAudioIDProviderCount(), 4u);
    const uint32_t Expected[4][3] = {{10, 3, 16}, {19, 3, 8}, {11, 3, 64}, {12, 3, 64}};
    for (uint32_t Index = 0; Index < 4; ++Index) {
        IAudioIDProvider* Provider = Audio->GetAudioIDProviderAt(Index);
        ASSERT_NE(Provider, nullptr) << Index;
        EXPECT_EQ(Provider->GetType(), Expected[Index][0]) << Index;
        EXPECT_EQ(Provider->GetFormat(), Expected[Index][1]) << Index;
        EXPECT_EQ(Provider->GetSize(), Expected[Index][2]) << Index;
        EXPECT_FALSE(Provider->IsOutput()) << Index;
    }
    IAudioID* Midi = Audio->GetAudioID(0, 2);
    ASSERT_NE(Midi, nullptr);
    EXPECT_EQ(Midi->GetAudioIDValue(), 0x05C07F02u);
    // A channel past the range answers what the provider answers; a provider past the list none.
    EXPECT_EQ(Audio->GetAudioID(1, 500), Audio->GetAudioIDProviderAt(1)->GetAudioIDAt(500));
    EXPECT_EQ(Audio->GetAudioID(4, 0), nullptr);
    EXPECT_EQ(Audio->GetAudioIDProviders()->GetProviderCount(), 4u);
    EXPECT_EQ(Audio->GetProviderList()->GetID(), 128u);
}

TEST_F(AudioSection, BalancePotsTakeTheProvidersAddressesAndKindNames) {
    AddConsole();
    Audio->CreateBalancePots();
    ASSERT_EQ(Audio->GetPots()->Size(), 4u);
    const char16_t* Labels[] = {u"Balance 1", u"Balance 1", u"Balance 2", u"Balance 2"};
    const uint8_t Kinds[] = {16, 18, 17, 19};
    for (uint32_t Index = 0; Index < 4; ++Index) {
        TPotProviderID& Provider = Audio->GetBalancePotProvider(Index);
        EXPECT_EQ(Provider.GetKind(), Kinds[Index]);
        EXPECT_NE(Provider.GetPotBase(), 0u) << Index;
        EXPECT_EQ(Element(Audio->GetPots(), Index)->PotID, Provider.GetPotBase()) << Index;
        EXPECT_EQ(Element(Audio->GetPots(), Index)->GetLabel(), Labels[Index]) << Index;
    }
    TPotProviderIDs* Table = Device->GetPotProviderIDs();
    TPotProviderIDs* Blocks = Device->GetPotAllocIDs();
    ASSERT_NE(Table, nullptr);
    ASSERT_NE(Blocks, nullptr);
    for (uint32_t Index = 0; Index < 4; ++Index) {
        TPotProviderID& Provider = Audio->GetBalancePotProvider(Index);
        EXPECT_EQ(Table->GetPPIDByAddr(Provider.GetPotBase()), &Provider) << Index;
        EXPECT_TRUE(Blocks->IsAllocated(&Provider)) << Index;
    }
    // Each pot stands at its provider's address; taking the providers out of the pot ids removes them.
    for (uint32_t Index = 0; Index < 4; ++Index)
        EXPECT_EQ(Audio->GetPots()->GetByID(Audio->GetBalancePotProvider(Index).GetPotAddr()),
                  Element(Audio->GetPots(), Index))
            << Index;
    Audio->RemoveBalancePotIDs();
    EXPECT_EQ(Audio->GetPots()->Size(), 0u);
    for (uint32_t Index = 0; Index < 4; ++Index)
        EXPECT_EQ(Table->GetPPIDByAddr(Audio->GetBalancePotProvider(Index).GetPotBase()),
                  &Audio->GetBalancePotProvider(Index))
            << Index;
}

TEST_F(AudioSection, TheRootListsAConsolesAndTheGlobalPotProvidersByKindRankThenAddress) {
    AddConsole();
    IEncoder* Jog = Root->GetGlobalDataObject()->GetOrAddGlobalPot(2);
    ASSERT_NE(Jog, nullptr);
    const TPotKindSet Kinds{5, 16, 17, 18, 19};
    ASSERT_EQ(Root->ListPotProviders(5, Kinds), 5u);
    // Bal1L (16), Bal2L (17), Bal1R (18), Bal2R (19), then the global pot (kind 5).
    const uint32_t Order[] = {0, 2, 1, 3};
    for (uint32_t Index = 0; Index < 4; ++Index)
        EXPECT_EQ(Root->GetPotProvider(5, Kinds, Index), &Audio->GetBalancePotProvider(Order[Index])) << Index;
    EXPECT_EQ(Root->GetPotProvider(5, Kinds, 4), Jog->GetEncoderPotProvider());
    EXPECT_EQ(Root->GetPotProviderNumber(5, TPotKindSet{5}, 0), Jog->GetEncoderPotProvider()->GetPotAddr());
    EXPECT_EQ(Root->GetPotProviderNumber(5, TPotKindSet{16}, 0),
              0x05000000u | Audio->GetBalancePotProvider(0).GetPotAddr());
    // The device's export lists its four balance pots in address order.
    std::vector<UnicodeString> Lines;
    Device->GetPotProviderIDs()->ExportIDs2(Lines, Device);
    ASSERT_EQ(Lines.size(), 6u);
    EXPECT_EQ(Lines[0], u"[Potentiometer." + Device->GetName() + u"]");
    EXPECT_EQ(Lines[2].substr(0, 11),
              Platform::Format(u"0x%08x=", 0x05000000u | Audio->GetBalancePotProvider(0).GetPotAddr()));
}

// ---- after load

TEST_F(AudioSection, PotRepairDeletesAdjacentAndTrailingBadPotsWithTheirWarnings) {
    AddConsole();
    struct TPotCase {
        uint32_t ID;
        bool Provider;
        int32_t Kind;
        const char16_t* Label;
    } Pots[] = {{0, true, 1, u"NoIdA"}, {0, true, 1, u"NoIdB"}, {7, false, 1, nullptr}, {8, true, 3, nullptr},
                {9, true, 25, nullptr}, {10, true, 4, nullptr}, {11, false, 1, nullptr}};
    for (const TPotCase& Case : Pots) {
        TAudioElement* Pot = Append(Audio->GetPots());
        Pot->PotID = Case.ID, Pot->HasProvider = Case.Provider, Pot->Kind = Case.Kind;
        if (Case.Label != nullptr)
            Pot->SetLabel(Case.Label);
    }
    for (uint32_t Owner : {0x10008u, 0x0005u, 0x0006u, 0x000Au, 0x0063u})
        Append(Audio->GetSoftPots())->ProviderValue = Owner;
    for (uint32_t Index = 0; Index < 5; ++Index)
        Element(Audio->GetSoftPots(), Index)->PotID = 100 + Index;
    vaqtest::TLogCapture Log(0x2003);
    Audio->RepairPotsAfterLoad();
    ASSERT_EQ(Audio->GetPots()->Size(), 3u);
    EXPECT_EQ(Element(Audio->GetPots(), 0)->PotID, 8u);
    EXPECT_EQ(Element(Audio->GetPots(), 1)->PotID, 9u);
    EXPECT_EQ(Element(Audio->GetPots(), 2)->PotID, 10u);
    for (uint32_t Index : {0u, 1u}) {
        EXPECT_EQ(Element(Audio->GetPots(), Index)->Min, -101);
        EXPECT_EQ(Element(Audio->GetPots(), Index)->Max, 10);
    }
    EXPECT_EQ(Element(Audio->GetPots(), 2)->Max, 0);
    ASSERT_EQ(Audio->GetSoftPots()->Size(), 2u);
    EXPECT_EQ(Element(Audio->GetSoftPots(), 0)->PotID, 100u);
    EXPECT_EQ(Element(Audio->GetSoftPots(), 1)->PotID, 103u);
    EXPECT_EQ(Log.With(u"Pot NoIdA had no ID. Deleted.").size(), 1u);
    EXPECT_EQ(Log.With(u"Pot NoIdB had no ID. Deleted.").size(), 1u);
    EXPECT_EQ(Log.With(u"Pot 7 had no provider. Deleted.").size(), 1u);
    EXPECT_EQ(Log.With(u"Pot 11 had no provider. Deleted.").size(), 1u);
    for (const char16_t* Line : {u"SoftPot 101 had no provider. Deleted.", u"SoftPot 102 had no provider. Deleted.",
                                 u"SoftPot 104 had no provider. Deleted."})
        EXPECT_EQ(Log.With(Line).size(), 1u) << UnicodeString(Line).ToUtf8();
}

TEST_F(AudioSection, ReadingRegistersTheRepairsInVersionOrderAndLayersWithoutChannelGo) {
    AddConsole();
    Append(Audio->GetPots())->PotID = 0;
    // Real faders with layers: "FaderChID" 0 goes, adjacent and at the end.
    auto* Fader = dynamic_cast<TFader*>(Audio->GetFaders()->Add(InvalidIndex));
    ASSERT_NE(Fader, nullptr);
    const int32_t ChannelIDs[] = {0, 0, 5, 0};
    for (uint32_t Index = 0; Index < 4; ++Index) {
        IBlockObject* Layer = Fader->GetLayers()->Add(InvalidIndex);
        ASSERT_NE(Layer, nullptr);
        Layer->SetID(Index, sidQuiet);
        auto* Properties = dynamic_cast<IVAQPropertyManager*>(Layer);
        ASSERT_TRUE(Properties->HasProperty(u"FaderChID", false));
        Properties->SetPropValue<int32_t>(u"FaderChID", ChannelIDs[Index]);
    }
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*Audio);
    Audio->GetPots()->Resize(0);
    Audio->GetFaders()->Resize(0);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Audio, Bytes), bfrFirstError);
    ASSERT_EQ(Audio->GetPots()->Size(), 1u);
    auto* ReadFader = dynamic_cast<TFader*>(Audio->GetFaders()->GetByIndex(0));
    ASSERT_NE(ReadFader, nullptr);
    ASSERT_EQ(ReadFader->GetLayers()->Size(), 4u);
    vaqtest::TLogCapture Log(0x2006);
    Root->RunAfterLoadProcs(0xFFFFFFFF);
    EXPECT_EQ(Audio->GetPots()->Size(), 0u);
    ASSERT_EQ(ReadFader->GetLayers()->Size(), 1u);
    EXPECT_EQ(ReadFader->GetLayers()->GetByIndex(0)->GetID(), 2u);
    // The pot repair ran first: its key is the lower one.
    const auto Runs = Log.With(u"AfterLoadProc");
    ASSERT_EQ(Runs.size(), 2u);
    EXPECT_NE(Runs[0].find(u"V00010000"), std::u16string::npos);
    EXPECT_NE(Runs[1].find(u"V09000a00"), std::u16string::npos);
}

// ---- default objects

TEST_F(AudioSection, DefaultRoutingAndStreamConfigAreMadeOnceOutsideTheLists) {
    AddConsole();
    TAudioElement* Listed = Append(Audio->GetOutputRoutings());
    Listed->SetID(3, sidQuiet);
    const std::vector<uint8_t> Before = WriteObject<TBinaryFilter32>(*Audio);
    IOutputRouting* Routing = Audio->GetOutputRouting(TAudio::DefaultObjectID);
    ASSERT_NE(Routing, nullptr);
    EXPECT_EQ(Audio->GetOutputRouting(TAudio::DefaultObjectID), Routing);
    IAES67StreamConfig* Config = Audio->GetAES67StreamConfig(TAudio::DefaultObjectID);
    ASSERT_NE(Config, nullptr);
    EXPECT_EQ(Audio->GetAES67StreamConfig(TAudio::DefaultObjectID), Config);
    EXPECT_EQ(Audio->GetOutputRoutings()->Size(), 1u);
    EXPECT_EQ(Audio->GetAES67StreamConfigs()->Size(), 0u);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Audio), Before);
    EXPECT_EQ(Audio->GetOutputRouting(3), static_cast<IOutputRouting*>(Listed));
    EXPECT_EQ(Audio->GetOutputRouting(4), nullptr);
    EXPECT_EQ(Audio->GetAES67StreamConfig(0), nullptr);
    // Reading the lists again keeps the made objects.
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Audio, Before), bfrFirstError);
    EXPECT_EQ(Audio->GetOutputRouting(TAudio::DefaultObjectID), Routing);
    EXPECT_EQ(Audio->GetAES67StreamConfig(TAudio::DefaultObjectID), Config);
}

// ---- layers and buses

TEST_F(AudioSection, LayerCountsWalkFadersAndLayersZeroToThree) {
    AddConsole();
    EXPECT_EQ(Audio->GetMaxLayerCount(), 0u);
    EXPECT_EQ(Audio->CountLayers(), 0u);
    TAudioElement Channel(nullptr);
    auto* First = new TLayeredFader(nullptr);
    auto* Second = new TLayeredFader(nullptr);
    Audio->GetFaders()->InsertElem(InvalidIndex, First, true);
    Audio->GetFaders()->InsertElem(InvalidIndex, Second, true);
    First->Channels = {{1, &Channel}, {7, &Channel}};
    Second->Channels = {{0, &Channel}, {3, &Channel}};
    EXPECT_EQ(Audio->CountLayers(), 3u);
    EXPECT_EQ(Audio->GetMaxLayerCount(), 4u);
    uint32_t Layer = 99;
    EXPECT_EQ(Audio->GetLayerByIndex(0, Layer), First);
    EXPECT_EQ(Layer, 1u);
    EXPECT_EQ(Audio->GetLayerByIndex(2, Layer), Second);
    EXPECT_EQ(Layer, 3u);
    EXPECT_EQ(Audio->GetLayerByIndex(3, Layer), nullptr);
    // A fader without layers counts nothing.
    Second->Channels.clear();
    EXPECT_EQ(Audio->GetMaxLayerCount(), 2u);
}

TEST_F(AudioSection, BusesCountByTypeAndMixerAndLineUpPerMixer) {
    AddConsole();
    for (uint8_t Number : {2, 1})
        Device->GetVirtualMixers()->InsertElem(InvalidIndex, new TNumberedMixer(nullptr, Number), true);
    struct TBusCase {
        uint32_t Mixer;
        int32_t Type;
        uint8_t Number;
    } Buses[] = {{1, 0, 1}, {2, 0, 1}, {1, 2, 4}, {1, 2, 4}, {2, 2, 5}, {1, 3, 0}, {1, 1, 0}};
    for (const TBusCase& Case : Buses) {
        TAudioElement* Bus = Append(Audio->GetPgmBuses());
        Bus->Mixer = Case.Mixer, Bus->BusType = Case.Type, Bus->BusNumber = Case.Number;
    }
    TAudioElement* Feed = Append(Audio->GetCleanFeeds());
    Feed->Mixer = 2;
    EXPECT_EQ(Audio->CountBuses(0, 255), 2u);
    EXPECT_EQ(Audio->CountBuses(0, 1), 1u);
    EXPECT_EQ(Audio->CountBuses(1, 255), 1u);
    EXPECT_EQ(Audio->CountBuses(2, 255), 2u);
    EXPECT_EQ(Audio->CountBuses(2, 1), 1u);
    EXPECT_EQ(Audio->CountBuses(3, 255), 0u);
    // Mixer 2 first (list order), its PGM buses then its clean feed; then mixer 1.
    EXPECT_EQ(Audio->GetBusByIndex(0), static_cast<ISumBus*>(Element(Audio->GetPgmBuses(), 1)));
    EXPECT_EQ(Audio->GetBusByIndex(2), static_cast<ISumBus*>(Feed));
    EXPECT_EQ(Audio->GetBusByIndex(3), static_cast<ISumBus*>(Element(Audio->GetPgmBuses(), 0)));
    EXPECT_EQ(Audio->GetBusIndex(Feed), 2u);
    TAudioElement Stray(nullptr);
    EXPECT_EQ(Audio->GetBusIndex(&Stray), 8u);
    EXPECT_EQ(Audio->GetBusByIndex(8), nullptr);
}

// ---- output-function capacity

TEST_F(AudioSection, OutputFunctionCapacityFollowsPrioritisation) {
    struct TCapacityCase {
        int Allow;
        int32_t Maximum;
        int32_t Used;
    } Cases[] = {{1, 40, 3}, {0, 16, 2}};
    for (const TCapacityCase& Case : Cases) {
        vaqtest::THWDBSandbox HW;
        UseHardware(HW,
                    "<HARDWARE><INFO Version=\"0x09640000\"/><DEFINES>"
                    "<DEFINE type=\"RESOURCE\" Name=\"ALLOW_OF_PRIORIZATION\" Value=\"" +
                        std::to_string(Case.Allow) +
                        "\"/><DEFINE type=\"RESOURCE\" Name=\"MAX_OUTPUT_FCTS\" Value=\"16\"/>"
                        "<DEFINE type=\"RESOURCE\" Name=\"MAX_OUTPUT_FCTS_ENH\" Value=\"40\"/></DEFINES></HARDWARE>");
        AddConsole(static_cast<uint32_t>(70 + Case.Allow));
        Append(Audio->GetOutputFcts())->Priority = 0;
        Append(Audio->GetOutputFcts())->Priority = 4;
        int32_t Maximum = 0, Used = 0, Prioritisation = 0;
        uint8_t Any = 1;
        Audio->GetOutputFctCapacity(Maximum, Used, Prioritisation, Any);
        EXPECT_EQ(Prioritisation, Case.Allow);
        EXPECT_EQ(Maximum, Case.Maximum);
        EXPECT_EQ(Used, Case.Used);
        EXPECT_EQ(Any, 5);
        Root.reset();
        SetHWDBPort(&HWDB);
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    }
}

// ---- fader channels

TEST_F(AudioSection, FaderChannelsStopAtTheLimitAndDeletionTellsTheWizard) {
    vaqtest::THWDBSandbox HW;
    UseHardware(HW, "<HARDWARE><INFO Version=\"0x09640000\"/><DEFINES>"
                    "<DEFINE type=\"RESOURCE\" Name=\"MAX_FADER_CHS\" Value=\"2\"/></DEFINES></HARDWARE>");
    AddConsole();
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    IFaderCh* First = Audio->AddFaderChannel(40);
    ASSERT_NE(First, nullptr);
    EXPECT_NE(LastStepCaptions().find(u"Insert '"), std::u16string::npos);
    Undo->EndEdit(u"Insert");
    EXPECT_EQ(Audio->GetFaderChs()->GetByIndex(0)->GetID(), 40u);
    ASSERT_NE(Audio->AddFaderChannel(41), nullptr);
    Undo->BeginEdit();
    EXPECT_EQ(Audio->AddFaderChannel(42), nullptr);
    EXPECT_EQ(LastStepCaptions(), u"");
    Undo->EndEdit(u"Nothing");
    EXPECT_EQ(Audio->GetFaderChs()->Size(), 2u);

    SetWizMode(0);
    const int CleanUps = TAudioElement::BeforeDeletes;
    Audio->DeleteFaderChannel(41);
    EXPECT_EQ(TAudioElement::BeforeDeletes, CleanUps + 1) << "the channel cleans up before it goes";
    EXPECT_EQ(Wizard.Calls, 0);
    SetWizMode(2);
    Audio->DeleteFaderChannel(99);
    EXPECT_EQ(Wizard.Calls, 0);
    Undo->BeginEdit();
    Audio->DeleteFaderChannel(40);
    EXPECT_NE(LastStepCaptions().find(u"Delete '"), std::u16string::npos);
    Undo->EndEdit(u"Delete");
    EXPECT_EQ(Wizard.Calls, 1);
    EXPECT_EQ(Audio->GetFaderChs()->Size(), 0u);
    Root.reset();
}

TEST_F(AudioSection, PoolViewsAndPoolProcessingsReachTheChannelsOfThePool) {
    AddConsole();
    TAudioElement* A = Append(Audio->GetFaderChs());
    TAudioElement* B = Append(Audio->GetFaderChs());
    TAudioElement* C = Append(Audio->GetFaderChs());
    A->Pool = B->Pool = 2, C->Pool = 3;
    TAudioElement View(nullptr);
    View.SetID(17, sidQuiet);
    Audio->SetPoolDefaultView(2, &View);
    EXPECT_EQ(A->DefaultView, 17);
    EXPECT_EQ(B->DefaultView, 17);
    EXPECT_EQ(C->DefaultView, 0);
    // A channel without fader or layer changes nothing and does not fail.
    Audio->UpdatePoolProcessings(A);
    Audio->UpdatePoolProcessings(nullptr);
}

// ---- selector sources

TEST_F(AudioSection, SelectorSourcesAreAddedWithTheirPairAndRemovedWithRenumbering) {
    AddConsole(5);
    TAudioElement* First = Append(Audio->GetSelSourceLists());
    TAudioElement* Second = Append(Audio->GetSelSourceLists());
    TValueAudioID Mono(0x05000100, 0), Stereo(0x05400203, 1), Other(0x05000300, 0);
    Audio->AddAudioIDToSelectorSourceList(&Mono, 0);
    Audio->AddAudioIDToSelectorSourceList(&Stereo, 0);
    Audio->AddAudioIDToSelectorSourceList(&Other, 0);
    Audio->AddAudioIDToSelectorSourceList(&Mono, 1);
    Audio->AddAudioIDToSelectorSourceList(&Mono, 2);
    EXPECT_EQ(Audio->CountSelectorSources(), 4u);
    IBOBaseVector* Sources = First->GetSelSources();
    ASSERT_EQ(Sources->Size(), 3u);
    EXPECT_EQ(Element(Sources, 0)->Left, 0x05000100u);
    EXPECT_EQ(Element(Sources, 0)->Right, 0x05000100u);
    EXPECT_EQ(Element(Sources, 1)->Left, 0x05400203u);
    EXPECT_EQ(Element(Sources, 1)->Right, 0x05400203u);
    EXPECT_EQ(Element(Sources, 0)->GetLabel(), u"AID 5000100");
    TValueAudioID StereoLeft(0x05400202, 0);
    Audio->AddAudioIDToSelectorSourceList(&StereoLeft, 1);
    EXPECT_EQ(Element(Second->GetSelSources(), 1)->Right, 0x05400203u);
    for (uint32_t Index = 0; Index < 3; ++Index)
        EXPECT_EQ(Sources->GetByIndex(Index)->GetID(), Index);

    Audio->RemoveAudioIDFromSelectorSourceList(&Stereo, 5);
    EXPECT_EQ(Sources->Size(), 3u);
    Audio->RemoveAudioIDFromSelectorSourceList(&Stereo, 0);
    ASSERT_EQ(Sources->Size(), 2u);
    EXPECT_EQ(Element(Sources, 1)->Left, 0x05000300u);
    EXPECT_EQ(Sources->GetByIndex(1)->GetID(), 1u);
    Audio->RemoveAudioIDFromAllSelectorSourceLists(&Mono);
    EXPECT_EQ(Sources->Size(), 1u);
    ASSERT_EQ(Second->GetSelSources()->Size(), 1u);
    EXPECT_EQ(Second->GetSelSources()->GetByIndex(0)->GetID(), 0u);
    EXPECT_EQ(Sources->GetByIndex(0)->GetID(), 0u);
}

TEST_F(AudioSection, RemovalLogLineOnlyFromLevelFive) {
    AddConsole(5);
    TAudioElement* List = Append(Audio->GetSelSourceLists());
    List->SetLabel(u"RS 1");
    TValueAudioID Mono(0x05000101, 0);
    for (uint32_t Filter : {0x20004u, 0x20005u}) {
        Audio->AddAudioIDToSelectorSourceList(&Mono, 0);
        vaqtest::TLogCapture Log(Filter);
        Audio->RemoveAudioIDFromAllSelectorSourceLists(&Mono);
        EXPECT_EQ(Log.With(u"TAudio::RemoveAudioIDFromAllSelectorSourceLists: Remove AudioID(101) from "
                           u"SelectorSourceList: RS 1")
                      .size(),
                  Filter == 0x20005u ? 1u : 0u);
    }
}

// ---- the stereo switch of a source

class AudioStereo : public AudioSectionTest {
protected:
    void SetUp() override {
        AudioSectionTest::SetUp();
        AddConsole(5);
        Channel = Config->AddChannel(1, 0, 0x200);
        Channel->Unit = &Unit;
        for (int Index = 0; Index < 3; ++Index)
            Append(Audio->GetSelSourceLists());
    }
    uint32_t Ch(uint32_t Index) { return Channel->Provider->IDs[Index].Value; }
    TStereoUnit Unit;
    TTestChannel* Channel = nullptr;
};

TEST_F(AudioStereo, TheCurrentFormatChangesNothing) {
    TValueAudioID Zero(Ch(0));
    for (uint32_t List = 0; List < 3; ++List)
        Audio->AddAudioIDToSelectorSourceList(&Zero, List);
    EXPECT_FALSE(Audio->SetSourceStereo(Channel, false));
    EXPECT_EQ(Unit.Calls, 0);
    EXPECT_EQ(Audio->CountSelectorSources(), 3u);
    EXPECT_FALSE(Audio->SetSourceStereo(nullptr, true));
}

TEST_F(AudioStereo, ChannelZeroLeavesTheFirstTwoListsAndWizardDeletesTheSecondChannelsFaderChannels) {
    TValueAudioID Zero(Ch(0)), One(Ch(1));
    for (uint32_t List = 0; List < 3; ++List) {
        Audio->AddAudioIDToSelectorSourceList(&Zero, List);
        Audio->AddAudioIDToSelectorSourceList(&One, List);
    }
    SetWizMode(1);
    // After the switch channel 1 is 0x...201 in a stereo range: the fader channels on it go, adjacent
    // ones and the last one too; those on channel 0 become stereo.
    const uint32_t StereoOne = (Ch(1) & ~(3u << 22)) | (1u << 22);
    const uint32_t StereoZero = (Ch(0) & ~(3u << 22)) | (1u << 22);
    const uint32_t Sources[] = {StereoOne, StereoOne, StereoZero, 0x05000999, StereoOne};
    for (uint32_t Source : Sources)
        Append(Audio->GetFaderChs())->Source = TValueAudioID(Source, Source == StereoOne ? 1 : 0);
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    EXPECT_TRUE(Audio->SetSourceStereo(Channel, true));
    EXPECT_NE(LastStepCaptions().find(u"Delete '"), std::u16string::npos);
    Undo->EndEdit(u"Stereo");
    EXPECT_EQ(Unit.Calls, 1);
    EXPECT_EQ(Wizard.Calls, 1);
    for (uint32_t List = 0; List < 3; ++List) {
        IBOBaseVector* Sources = Element(Audio->GetSelSourceLists(), List)->GetSelSources();
        EXPECT_EQ(Sources->Size(), List < 2 ? 1u : 2u) << List;
        EXPECT_EQ(Element(Sources, Sources->Size() - 1)->Left, Ch(1) == 0 ? 0 : One.Value) << List;
    }
    ASSERT_EQ(Audio->GetFaderChs()->Size(), 2u);
    EXPECT_NE(Element(Audio->GetFaderChs(), 0)->Stereo, 0);
    EXPECT_EQ(Element(Audio->GetFaderChs(), 1)->Stereo, 0);
}

TEST_F(AudioStereo, WithoutWizardTheSecondChannelsFaderChannelsStayAndBecomeStereo) {
    SetWizMode(0);
    const uint32_t StereoOne = (Ch(1) & ~(3u << 22)) | (1u << 22);
    Append(Audio->GetFaderChs())->Source = TValueAudioID(StereoOne, 1);
    EXPECT_TRUE(Audio->SetSourceStereo(Channel, true));
    ASSERT_EQ(Audio->GetFaderChs()->Size(), 1u);
    EXPECT_NE(Element(Audio->GetFaderChs(), 0)->Stereo, 0);
    EXPECT_EQ(Wizard.Calls, 0);
}

// ---- queries of channels, routings and clean feeds

TEST_F(AudioSection, ChannelQueriesAnswerFromProviderZero) {
    AddConsole(5);
    TTestChannel* Channel = Config->AddChannel(1, 0, 0x340);
    EXPECT_EQ(Audio->GetSourceAddress(Channel, 0x1207), 0x347);
    Channel->Provider.reset();
    EXPECT_EQ(Audio->GetSourceAddress(Channel, 3), 0);
    EXPECT_EQ(Audio->FindFaderChannelBySource(Channel), nullptr);
    EXPECT_EQ(Audio->GetSourceAddress(nullptr, 3), 0);
    EXPECT_EQ(Audio->FindFaderChannelBySource(nullptr), nullptr);
    EXPECT_FALSE(Audio->SetSourceStereo(Channel, true));

    TTestChannel* Other = Config->AddChannel(2, 0, 0x400);
    Append(Audio->GetFaderChs())->Source = TValueAudioID(0x05000999);
    TAudioElement* Match = Append(Audio->GetFaderChs());
    Match->Source = TValueAudioID(Other->Provider->IDs[0].Value);
    EXPECT_EQ(Audio->FindFaderChannelBySource(Other), static_cast<IFaderCh*>(Match));
}

TEST_F(AudioSection, RoutingsFindTheChannelsTheyFeedWithAndWithoutUnitFilter) {
    AddConsole(5);
    AddUnits(*Device, {{3, 5}, {4, 5}});
    TAudioElement* First = Append(Audio->GetOutputRoutings());
    TAudioElement* Second = Append(Audio->GetOutputRoutings());
    First->SetID(1, sidQuiet), Second->SetID(2, sidQuiet);
    First->Source = TValueAudioID(0x05000010, 0, 16);
    Second->Source = TValueAudioID(0x05000011, 0, 17);
    Append(Audio->GetOutputRoutings())->Source = TValueAudioID(0x05000012, 0, 18);
    EXPECT_EQ(Audio->CountSelectorAndInsertRoutings(), 2u);

    TTestChannel* Mono = Config->AddChannel(1, 0, 0x100);
    TTestChannel* Stereo = Config->AddChannel(2, 1, 0x110);
    TTestChannel* Range = Config->AddChannel(3, 3, 0x120);
    Mono->Unit = Device->GetIOUnit(3);
    Stereo->Unit = Device->GetIOUnit(4);
    Range->Unit = Device->GetIOUnit(4);
    Mono->Routings[0] = 9;
    Stereo->Routings[1] = 2;
    Range->Routings[0] = 1; // a base-address range has no channels to look at
    Stereo->SetLabel(u"Out L/R");
    EXPECT_EQ(Audio->GetOutputRoutingChannel(Second, 0), static_cast<ITBChannel*>(Stereo));
    EXPECT_EQ(Audio->GetOutputRoutingChannel(Second, 4), static_cast<ITBChannel*>(Stereo));
    EXPECT_EQ(Audio->GetOutputRoutingChannel(Second, 3), nullptr);
    EXPECT_EQ(Audio->GetOutputRoutingChannel(Second, 8), nullptr);
    EXPECT_EQ(Audio->GetOutputRoutingChannel(First, 0), nullptr);
    EXPECT_EQ(Audio->FindRoutedUnitChannel(0), static_cast<ITBChannel*>(Stereo));
    EXPECT_EQ(Audio->FindRoutedUnitChannel(3), nullptr);
    // Only routings of the list count.
    TAudioElement Loose(nullptr);
    Loose.SetID(2, sidQuiet);
    EXPECT_EQ(Audio->GetOutputRoutingChannel(&Loose, 0), nullptr);
    EXPECT_EQ(Audio->GetDisplayName(static_cast<TPXObject*>(Second)), Stereo->GetDisplayName());
    EXPECT_EQ(Audio->GetDisplayName(static_cast<TPXObject*>(First)), u"Audio System");
    EXPECT_EQ(Audio->GetDisplayName(), u"Audio System");
}

TEST_F(AudioSection, CleanFeedQueriesResolveTheirSources) {
    AddConsole();
    TAudioElement* Own = Append(Audio->GetFaderChs());
    TAudioElement* Other = Append(Audio->GetFaderChs());
    TAudioElement NotAChannel(nullptr);
    // Only the identity of the item counts here.
    alignas(IItemIDProvider*) static char ItemPlace[16];
    Own->OwnItem = reinterpret_cast<IItemIDProvider*>(ItemPlace);
    TAudioElement* ToOwn = Append(Audio->GetCleanFeeds());
    ToOwn->CFSourceItem = Own->OwnItem;
    ToOwn->CFSource = Own;
    Append(Audio->GetCleanFeeds())->CFSource = Other;
    Append(Audio->GetCleanFeeds())->CFSource = Other;
    Append(Audio->GetCleanFeeds());
    EXPECT_TRUE(Audio->IsCleanFeedSource(Own));
    EXPECT_FALSE(Audio->IsCleanFeedSource(Other));
    EXPECT_FALSE(Audio->IsCleanFeedSource(nullptr));
    EXPECT_EQ(Audio->CountCleanFeedsOfOtherFaderChannels(Own), 2u);
    EXPECT_EQ(Audio->CountCleanFeedsOfOtherFaderChannels(Other), 1u);
    EXPECT_EQ(Audio->CountCleanFeedsOfOtherFaderChannels(nullptr), 3u);
}

TEST_F(AudioSection, LookupsByIdAnswerListElementsOrNone) {
    AddConsole();
    Append(Audio->GetOutputFcts())->SetID(4, sidQuiet);
    Append(Audio->GetSelectors())->SetID(6, sidQuiet);
    TAudioElement* Pot = Append(Audio->GetPots());
    Pot->SetID(8, sidQuiet);
    EXPECT_NE(Audio->GetOutputFctByID(4), nullptr);
    EXPECT_EQ(Audio->GetOutputFctByID(5), nullptr);
    EXPECT_NE(Audio->GetSelectorByID(6), nullptr);
    EXPECT_EQ(Audio->GetSelectorByID(4), nullptr);
    EXPECT_EQ(Audio->GetPotByID(8), static_cast<IEncoder*>(Pot));
    EXPECT_EQ(Audio->GetPotByID(9), nullptr);
    Audio->AddSoftPot();
    const uint32_t SoftID = Audio->GetSoftPots()->GetByIndex(0)->GetID();
    EXPECT_FALSE(Audio->DeleteSoftPot(SoftID + 1));
    EXPECT_TRUE(Audio->DeleteSoftPot(SoftID));
    EXPECT_EQ(Audio->GetSoftPots()->Size(), 0u);
}

} // namespace

} // namespace audiosectiontests
