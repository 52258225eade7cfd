// Tests of the pots of a device, soft pots and pot descriptions: ranges by provider kind, texts and labels, the class
// of the encoder type, the soft pot's attachment and shown properties, its stream, and the descriptions the pot
// controls write.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Mixer/Pot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pottests {

namespace {

using namespace bustest;

// The classes of the encoder types and their list, with the bus lists of the bus tests.
vaqtest::THWDefinitions PotHardware() {
    vaqtest::THWDefinitions Files = BusHardware();
    Files["master.xml"] = "<HARDWARE><INFO Version=\"0x0A000000\"/><include>lists.xml</include>"
                          "<include>pots.xml</include></HARDWARE>";
    const std::string Values = R"(<SUBBLOCK ID="1" name="Values">
      <PROPERTY name="Label" type="PX5_OBJECT_LABEL" Value=""/>
      <PROPERTY name="Type" type="PX5_POTTYPE" Value="0"/>
      <PROPERTY name="Min" type="INT" Value="-50"/>
      <PROPERTY name="Max" type="INT" Value="5"/>
      <PROPERTY name="Default" type="INT" Value="1"/>
    </SUBBLOCK>)";
    Files["pots.xml"] = "<HARDWARE><defines>"
                        "<DEFINE type=\"EncoderType\" Name=\"etNone\" Value=\"0\"/>"
                        "<DEFINE type=\"EncoderType\" Name=\"etSoftwareProvider\" Value=\"6\"/>"
                        "<DEFINE type=\"EncoderTypes\" Name=\"ET_Channel\" Value=\"3\"/>"
                        "</defines>"
                        "<RELATIONS><RELATION key=\"ExclFaderProcEQTest\" terms=\"12\"/></RELATIONS>"
                        "<XMLCLASS classname=\"EncoderType.etNone\">" +
                        Values + "</XMLCLASS><XMLCLASS classname=\"EncoderType.etSoftwareProvider\">" + Values +
                        "</XMLCLASS><XMLCLASS classname=\"ET_Channel\"><SUBBLOCK ID=\"0\" name=\"Entry\">"
                        "<PROPERTY name=\"ShortName\" type=\"VARSTRING255\" Value=\"Ch\"/></SUBBLOCK></XMLCLASS>"
                        "</HARDWARE>";
    return Files;
}

class Pots : public BusTest {
protected:
    // The setting of the bus tests with the pot classes in the definitions and the real pots in the device's list.
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        GetClassBroker()->Unregister(FindPXClassID("TPot"));
        GetClassBroker()->Register(FindPXClassID("TPot"), &TPot::Create, "Pxd_ns::TPot");
        Hwinfo_ns::RegisterHWInfoTypes();
        PotHardwareSet = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(PotHardwareSet->Import(PotHardware()));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Device = AddDevice(13, 5);
        if (Device->GetAudio() == nullptr)
            Device->CreateConsoleChildren();
        Audio = dynamic_cast<TAudio*>(Device->GetAudio());
        ASSERT_NE(Audio, nullptr);
        AddMixers(2);
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        PotHardwareSet.reset();
        BusTest::TearDown();
    }
    static int32_t Int(TPXObject& Object, const char16_t* Name) { return Object.GetPropValue<int32_t>(Name); }
    static TPot* AsPot(IEncoder* Encoder) { return Encoder != nullptr ? dynamic_cast<TPot*>(Encoder) : nullptr; }
    TPot* PotAt(uint32_t Address) { return AsPot(Audio->GetPotByID(Address)); }
    TSoftPot* AddSoftPot() {
        Audio->AddSoftPot();
        IBOBaseVector* List = Audio->GetSoftPots();
        return List->Size() != 0 ? dynamic_cast<TSoftPot*>(List->GetByIndex(List->Size() - 1)) : nullptr;
    }
    TLayer* AddLayer(uint8_t Mixer, const UnicodeString& FaderLabel) {
        auto* Fader = Made<TFader>(Audio->GetFaders());
        Fader->SetMixer(Mixer);
        Fader->SetLabel(FaderLabel);
        EXPECT_TRUE(Fader->SetLayerFaderChannel(0, AddChannel(Mixer), nullptr));
        return Fader->FindLayer(0);
    }
    std::unique_ptr<vaqtest::THWDBSandbox> PotHardwareSet;
};

// ---- ranges and texts

TEST_F(Pots, ProviderKindsSetTheRangeOfTheirPots) {
    TCleanFeedBus* Feed = AddCleanFeed(0);
    TLayer* Layer = AddLayer(0, u"Fader 1");
    TSoftPot* Soft = AddSoftPot();
    ASSERT_TRUE(Feed != nullptr && Layer != nullptr && Soft != nullptr);
    Soft->Attach();
    Audio->CreateBalancePots();
    struct TCase {
        const char* Name;
        TPot* Pot;
        int32_t Min, Max, Default;
    };
    const TCase Cases[] = {
        {"clean feed (4)", AsPot(Feed->GetPotProviderID().GetOrInsertEncoder(u"CF", false)), -30, 10, 0},
        {"layer (25)", AsPot(Layer->GetFaderPotProvider().GetEncoder()), -101, 10, 0},
        {"soft pot (6)", AsPot(Soft->GetProvider().GetEncoder()), -101, 0, 0},
        {"balance (16): unchanged", AsPot(Audio->GetBalancePotProvider(0).GetEncoder()), -50, 5, 1},
    };
    for (const TCase& Case : Cases) {
        ASSERT_NE(Case.Pot, nullptr) << Case.Name;
        Case.Pot->ApplyProviderKind();
        EXPECT_EQ(Int(*Case.Pot, u"Min"), Case.Min) << Case.Name;
        EXPECT_EQ(Int(*Case.Pot, u"Max"), Case.Max) << Case.Name;
        EXPECT_EQ(Int(*Case.Pot, u"Default"), Case.Default) << Case.Name;
    }
}

TEST_F(Pots, TextsShowTheLabelOrTheKindWithTheSideOfABalancePot) {
    Audio->CreateBalancePots();
    TPot* LeftOne = AsPot(Audio->GetBalancePotProvider(0).GetEncoder());
    TPot* LeftTwo = AsPot(Audio->GetBalancePotProvider(2).GetEncoder());
    ASSERT_TRUE(LeftOne != nullptr && LeftTwo != nullptr);
    ASSERT_EQ(LeftTwo->GetEncoderKind(), 17);
    LeftTwo->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"")));
    const UnicodeString Kind = Audio->GetBalancePotProvider(2).GetKindText(false);
    EXPECT_EQ(LeftTwo->GetText(true), Kind + u"L");
    EXPECT_EQ(LeftTwo->GetText(false), Kind);

    // A pot whose address no provider answers for: its label only, kind 0.
    auto* Orphan = dynamic_cast<TPot*>(Audio->GetPots()->Add(InvalidIndex));
    ASSERT_NE(Orphan, nullptr);
    Orphan->SetPotIDValue(0x7FF0);
    Orphan->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"Lost")));
    EXPECT_EQ(Orphan->GetText(true), u"Lost");
    EXPECT_EQ(Orphan->GetEncoderKind(), 0);
    EXPECT_EQ(Orphan->GetEncoderPotProvider(), nullptr);
    Orphan->ApplyProviderKind();
    EXPECT_EQ(Int(*Orphan, u"Min"), -50);
    EXPECT_EQ(Orphan->ApplyControlType(3), 0);
}

TEST_F(Pots, ALeftBalancePotLabelsItsRightPotAndARightPotOnlyItself) {
    Audio->CreateBalancePots();
    TPot* Left = AsPot(Audio->GetBalancePotProvider(0).GetEncoder());
    TPot* Right = AsPot(Audio->GetBalancePotProvider(1).GetEncoder());
    ASSERT_TRUE(Left != nullptr && Right != nullptr);
    ASSERT_EQ(Left->GetEncoderKind(), 16);
    ASSERT_EQ(Right->GetEncoderKind(), 18);
    ASSERT_EQ(Right->GetID(), Left->GetID() + 1);
    EXPECT_TRUE(Left->SetLabel(u"Bal Mic"));
    EXPECT_EQ(Right->GetLabel(), u"Bal Mic");
    EXPECT_EQ(Left->GetPropText(u"Label", nullptr, u""), u"Bal Mic");
    EXPECT_TRUE(Right->SetLabel(u"Bal Right"));
    EXPECT_EQ(Left->GetLabel(), u"Bal Mic");
}

TEST_F(Pots, TheTypeSelectsTheClassOfTheEncoderType) {
    TSoftPot* Soft = AddSoftPot();
    ASSERT_NE(Soft, nullptr);
    Soft->Attach();
    TPot* Pot = AsPot(Soft->GetProvider().GetEncoder());
    ASSERT_NE(Pot, nullptr);
    EXPECT_EQ(Pot->GetXMLClassName(false).UpperCase(), UnicodeString(u"ENCODERTYPE.ETNONE"));
    Pot->ApplyProviderKind();
    Pot->UpdateXMLClassFromFunction();
    EXPECT_EQ(Pot->GetXMLClassName(false).UpperCase(), UnicodeString(u"ENCODERTYPE.ETNONE")) << "type 0: no type";
    // The soft pot's type (the register of this project has no pot-type items: the number is set).
    Pot->SetPropValue<uint32_t>(u"Type", 6u);
    Pot->SetPropValue<int32_t>(u"Max", 0);
    Pot->UpdateXMLClassFromFunction();
    EXPECT_EQ(Pot->GetXMLClassName(false).UpperCase(), UnicodeString(u"ENCODERTYPE.ETSOFTWAREPROVIDER"));
    EXPECT_EQ(Int(*Pot, u"Max"), 0) << "the values both classes have stay";
    EXPECT_EQ(Pot->GetTypeTag(), u"");
}

// The pot type's item names the short name of the pots of that type (its "ShortName"); a type without item has none.
TEST_F(Pots, ThePotTypesItemGivesTheShortName) {
    // The list items take their entry classes through the XML-defined part, as the program makes it: a project made
    // with it.
    struct TFactory {
        TPXXMLDefinedFactory Previous = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        ~TFactory() { SetXMLDefinedFactory(Previous); }
    } Factory;
    Root.reset();
    Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    Root->UpdateGlobalIDProviders();
    Device = AddDevice(13, 5);
    if (Device->GetAudio() == nullptr)
        Device->CreateConsoleChildren();
    Audio = dynamic_cast<TAudio*>(Device->GetAudio());
    ASSERT_NE(Audio, nullptr);
    TSoftPot* Soft = AddSoftPot();
    ASSERT_NE(Soft, nullptr);
    Soft->Attach();
    TPot* Pot = AsPot(Soft->GetProvider().GetEncoder());
    ASSERT_NE(Pot, nullptr);
    const unsigned Channel = 3;
    IItemIDProvider* Item = Root->AsIR()->FindProviderIDByType(UnicodeString(u"PX5_POTTYPE"), &Channel);
    ASSERT_NE(Item, nullptr);
    ASSERT_GE(Pot->SetPropValue<uint32_t>(u"Type", Item->GetID()), 0);
    Pot->UpdateXMLClassFromFunction();
    EXPECT_EQ(Pot->GetTypeTag(), u"Ch");
    Pot->SetPropValue<uint32_t>(u"Type", 0u);
    Pot->UpdateXMLClassFromFunction();
    EXPECT_EQ(Pot->GetTypeTag(), u"");
}

// ---- soft pots

TEST_F(Pots, ASoftPotAttachesShowsAndDetachesItsDevicePot) {
    TSoftPot* Soft = AddSoftPot();
    ASSERT_NE(Soft, nullptr);
    EXPECT_EQ(Soft->GetEncoderKind(), 6);
    EXPECT_EQ(Soft->GetTypeTag(), u"Soft Pot.");
    const uint16_t Address = Soft->GetProvider().GetPotAddr();
    ASSERT_NE(Address, 0);
    EXPECT_EQ(Soft->GetLabel(), u"") << "no device pot yet";
    EXPECT_FALSE(Soft->SetLabel(u"Nothing"));
    EXPECT_FALSE(Soft->HasProperty(u"Min", false));

    Soft->Attach();
    EXPECT_EQ(Soft->GetID(), Address);
    TPot* Pot = PotAt(Address);
    ASSERT_NE(Pot, nullptr);
    EXPECT_EQ(Pot->GetLabel(), u"Soft Pot.");
    EXPECT_EQ(Soft->GetLabel(), u"Soft Pot.");
    ASSERT_TRUE(Soft->HasProperty(u"Max", false));
    EXPECT_EQ(Soft->SetPropValue<int32_t>(u"Max", 3), prTaken);
    EXPECT_EQ(Int(*Pot, u"Max"), 3) << "the soft pot's range is the device pot's";
    EXPECT_TRUE(Soft->SetLabel(u"Jog"));
    EXPECT_EQ(Pot->GetLabel(), u"Jog");

    Soft->Detach();
    EXPECT_EQ(PotAt(Address), nullptr);
    EXPECT_FALSE(Soft->HasProperty(u"Max", false));
    EXPECT_EQ(Soft->GetLabel(), u"");
}

TEST_F(Pots, ASoftPotReadBackTakesItsAddressAsBlockID) {
    TSoftPot* Soft = AddSoftPot();
    ASSERT_NE(Soft, nullptr);
    Soft->Attach();
    ASSERT_EQ(Soft->SetPropValue<uint32_t>(u"Store", 7u), prTaken);
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*Soft);
    const uint16_t Address = Soft->GetProvider().GetPotAddr();
    Soft->Detach();
    Audio->GetSoftPots()->Delete(Soft);
    TSoftPot* Copy = AddSoftPot();
    ASSERT_NE(Copy, nullptr);
    Copy->SetID(0, 0);
    EXPECT_LT(ReadObject<TBinaryFilter32>(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetPropValue<uint32_t>(u"Store"), 7u);
    EXPECT_EQ(Copy->GetID(), Copy->GetProvider().GetPotAddr());
    EXPECT_EQ(Copy->GetProvider().GetPotAddr(), Address);
}

// ---- descriptions and repairs

TEST_F(Pots, DescriptionsTellTheChannelOrTheLayerAndMixer) {
    TFaderCh* Channel = AddChannel(1);
    TLayer* First = AddLayer(1, u"Fader 1");
    TLayer* Second = AddLayer(1, u"Fader 2");
    ASSERT_TRUE(Channel != nullptr && First != nullptr && Second != nullptr);
    TPotID ChannelPot(Device, Root->GetValueRegister(3));
    ChannelPot.SetValue(Channel->GetChannelPotProvider().GetPotID());
    TExtPotInfo ForChannel(Device, 1, &ChannelPot);
    EXPECT_EQ(ForChannel.GetPotType(), 3);
    EXPECT_EQ(ForChannel.GetChannelID(), Channel->GetID());
    TPotID LayerPot(Device, Root->GetValueRegister(3));
    LayerPot.SetValue(Second->GetFaderPotProvider().GetPotID());
    TExtPotInfo ForLayer(Device, 2, &LayerPot);
    EXPECT_EQ(ForLayer.GetPotType(), 25);
    EXPECT_EQ(ForLayer.GetMixerNumber(), 1);
    EXPECT_EQ(ForLayer.GetLayerFaderID(), 1u);
    TExtPotInfo Empty(Device, 3, nullptr);
    EXPECT_EQ(Empty.GetPotType(), 0);
    EXPECT_EQ(Empty.GetMixerNumber(), 0);

    // Only types 3 and 25 store anything.
    const std::string Text = [&] {
        const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(ForLayer);
        std::string Narrow;
        for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
            Narrow.push_back(static_cast<char>(Bytes[Index]));
        return Narrow;
    }();
    EXPECT_NE(Text.find("LFaderID"), std::string::npos);
    EXPECT_EQ(Text.find("ChannelID"), std::string::npos);
    ASSERT_EQ(ForChannel.SetPropValue<uint32_t>(u"Type", 5u), prTaken);
    EXPECT_LT(WriteObject<TXMLFilter>(ForChannel).size(), WriteObject<TXMLFilter>(ForLayer).size());
}

TEST_F(Pots, ALayerWithoutChannelIsDescribedWithoutMixer) {
    TLayer* Layer = AddLayer(0, u"Fader 1");
    ASSERT_NE(Layer, nullptr);
    ASSERT_EQ(Layer->SetPropValue<uint32_t>(u"FaderChID", 0u), prTaken);
    TPotID LayerPot(Device, Root->GetValueRegister(3));
    LayerPot.SetValue(Layer->GetFaderPotProvider().GetPotID());
    TExtPotInfo Info(Device, 1, &LayerPot);
    EXPECT_EQ(Info.GetPotType(), 25);
    EXPECT_EQ(Info.GetMixerNumber(), 255);
    EXPECT_EQ(Info.GetLayerFaderID(), 0u);
}

TEST_F(Pots, TheRepairAfterLoadingKeepsPotsWithAProvider) {
    TLayer* Layer = AddLayer(0, u"Fader 1");
    ASSERT_NE(Layer, nullptr);
    TPot* Kept = AsPot(Layer->GetFaderPotProvider().GetEncoder());
    ASSERT_NE(Kept, nullptr);
    EXPECT_EQ(Kept->GetLabel(), u"Fader 1A") << "InitLayer labels the fader pot";
    auto* Orphan = dynamic_cast<TPot*>(Audio->GetPots()->Add(InvalidIndex));
    ASSERT_NE(Orphan, nullptr);
    Orphan->SetPotIDValue(0x7FF0);
    Audio->RepairPotsAfterLoad();
    EXPECT_EQ(PotAt(Kept->GetID()), Kept);
    EXPECT_EQ(PotAt(0x7FF0), nullptr);
}

// ---- plug-ins a layer excludes (the layer's hardware lists are those of these definitions)

TEST_F(Pots, APluginIsExcludedWhileTheLayerHoldsOneItsListNames) {
    const bool HadTable = Dspfunctions_ns::TDSPFunctionsInfo::GetCount() != 0;
    Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(
        "[EQTest]\r\nLabel = Test EQ\r\nFunctionID = 10\r\nParamWords = 1\r\n"
        "MaxPerProc = 4\r\nDSPMask = 0x04\r\n\r\n"
        "[LimiterTest]\r\nLabel = Test Limiter\r\nFunctionID = 12\r\n"
        "ParamWords = 1\r\nMaxPerProc = 1\r\nDSPMask = 0x04\r\n");
    Table.Values[u"RESOURCE.DSP_PLUGIN_MASK"] = 4;
    TLayer* Layer = AddLayer(0, u"Fader 1");
    ASSERT_NE(Layer, nullptr);
    EXPECT_FALSE(Layer->IsDSPPluginExcluded(10)) << "offered, and nothing excludes it yet";
    EXPECT_TRUE(Layer->IsDSPPluginExcluded(11)) << "not in the table for the mask";
    Layer->AppendDSPPlugin(Vaqdspinfo_ns::TDSPPluginID(12));
    EXPECT_TRUE(Layer->IsDSPPluginExcluded(10)) << "the layer holds a plug-in of \"ExclFaderProcEQTest\"";
    EXPECT_FALSE(Layer->IsDSPPluginExcluded(12)) << "no list for the limiter";
    if (HadTable)
        Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
    else
        Dspfunctions_ns::TDSPFunctionsInfo::Clear();
}

} // namespace

} // namespace pottests
