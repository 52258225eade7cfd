// DSP plug-ins, channel defaults, plug-in ids, faders with their layers and downmixes in a small project tree.
#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Audio/Downmix.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Intf/WizardIntf.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace audioobjectstests {

namespace {

using namespace pxtest;

std::vector<uint8_t> Write(IBlockObject& Object, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

int16_t Read(IBlockObject& Object, const std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, nullptr);
    return Filter.Read(u"BO", &Object, false);
}

// An audio-id provider that records what its owner gave it; registered under the providers' class
// id only while no real one is.
class TProviderDouble : public TPXObject, public IAudioIDProvider, public IAudioIDProviderSetup {
public:
    explicit TProviderDouble(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TAudioIDProvider"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TProviderDouble(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return u"double"; }
    void SetupFromRecord(const TAudioIDOwnerRecord& Given, uint32_t Given2) override {
        Record = Given;
        Number = Given2;
    }
    void ReleaseProvidedIDs() override { ++Released; }
    TAudioIDOwnerRecord Record{};
    uint32_t Number = 0;
    static inline int Released = 0;
};

// A mixer that answers one constant.
class TMixerDouble : public TPXObject, public IVirtualMixer {
public:
    explicit TMixerDouble(IBlockObject* Parent, int32_t MaxPgm) : TPXObject(Parent, 1, false, 0), FMaxPgm(MaxPgm) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    int32_t GetConst(std::u16string_view Key, IVAQClass*, int32_t Default, uint32_t) override {
        return Key == u"RESOURCE.MAX_PGM_BUSES" ? FMaxPgm : Default;
    }
    uint8_t GetMixerNumber() override { return 1; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }

private:
    int32_t FMaxPgm;
};

class TWizardDouble : public IWizardsConfigHelper {
public:
    void UpdateChannelAssignment(IBaseDevice*) override { ++Calls; }
    int Calls = 0;
};

// A device that streams its faders and downmixes, with an optional "WizMode".
class TDeviceDouble : public TFakeDevice {
public:
    TDeviceDouble(IBlockObject* Parent, bool WithWizMode) : TFakeDevice(Parent, 1) {
        if (WithWizMode) {
            TVAQPropertyInfoTypesEx Props[] = {PropMember(u"WizMode", WizMode, ttypUInt32)};
            AddProperties(Props);
        }
        Faders = new TPXObjectVec(FindPXClassID("TFader"), this, 8, u"Fader", 0);
        Downmixes = new TPXObjectVec(FindPXClassID("TDownmix"), this, 23, u"Downmix", 0x80);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Faders;
        Filter->DoIONamedBO(u"&Faders", Child, 8);
        Child = Downmixes;
        Filter->DoIONamedBO(u"&Downmixes", Child, 23);
        return Filter->GetResult();
    }
    uint32_t WizMode = 0;
    TPXObjectVec* Faders = nullptr;
    TPXObjectVec* Downmixes = nullptr;
};

std::vector<TFader*>* AllFaders = nullptr;

// A fader channel with an item id in the scheme "Fader Channel"; it finds itself on the faders'
// layers 0 to 3.
class TChannelDouble : public TPXObject, public IFaderCh {
public:
    TChannelDouble(IBlockObject* Parent, uint32_t ID, IItemRegister* Register) : TPXObject(Parent, ID, false, 0) {
        Provider.emplace(this, nullptr, Register, FindNamedIDScheme(u"Fader Channel"), nullptr, true);
        Provider->Register();
    }
    ~TChannelDouble() override {
        Provider->Withdraw();
        Provider.reset();
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetFaderMixerNumber() override { return 1; }
    IItemIDProvider* GetFaderChItemIDProvider() override { return &*Provider; }
    IFader* FindFaderOfChannel(uint32_t& Layer) override {
        Layer = 0;
        for (TFader* Fader : *AllFaders)
            for (uint32_t L = 0; L < 4; ++L)
                if (Fader->GetLayerFaderChannel(L) == this) {
                    Layer = L;
                    return Fader;
                }
        return nullptr;
    }
    std::optional<TItemIDProvider> Provider;
};

class AudioObjects : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        const TVAQClassID* ProviderID = FindPXClassID("TAudioIDProvider");
        if (!GetClassBroker()->IsRegistered(ProviderID)) {
            GetClassBroker()->Register(ProviderID, &TProviderDouble::Create, "Pxd_ns::TAudioIDProvider");
            ProviderDoubleRegistered = true;
        }
        TProviderDouble::Released = 0;
        SetWizardsConfigHelper(&Wizard);
        Project = std::make_unique<TTestProject>();
        Device = AddDevice(true, 1);
        AllFaders = &Faders;
    }
    void TearDown() override {
        AllFaders = nullptr;
        Channels.clear();
        // The devices go while the project's item register still exists.
        for (TDeviceDouble* Each : Devices)
            delete Each;
        Project.reset();
        SetWizardsConfigHelper(nullptr);
        if (ProviderDoubleRegistered)
            GetClassBroker()->Unregister(FindPXClassID("TAudioIDProvider"));
        PXRootTest::TearDown();
    }
    TDeviceDouble* AddDevice(bool WithWizMode, uint32_t ID) {
        Devices.push_back(new TDeviceDouble(Project.get(), WithWizMode));
        Devices.back()->SetID(ID, 0);
        return Devices.back();
    }
    TFader* AddFader(const char16_t* Label = nullptr) {
        auto* Fader = dynamic_cast<TFader*>(Device->Faders->Add(InvalidIndex));
        if (Label != nullptr)
            Fader->SetLabel(Label);
        Faders.push_back(Fader);
        return Fader;
    }
    TChannelDouble* AddChannel(uint32_t ID) {
        Channels.push_back(std::make_unique<TChannelDouble>(nullptr, ID, Project->AsIR()));
        return Channels.back().get();
    }
    TDownmix* AddDownmix() { return dynamic_cast<TDownmix*>(Device->Downmixes->Add(InvalidIndex)); }

    TWizardDouble Wizard;
    bool ProviderDoubleRegistered = false;
    std::unique_ptr<TTestProject> Project;
    TDeviceDouble* Device = nullptr;
    std::vector<TDeviceDouble*> Devices;
    std::vector<TFader*> Faders;
    std::vector<std::unique_ptr<TChannelDouble>> Channels;
};

// ---- plug-in ids

TEST_F(AudioObjects, APluginIDShowsItsCatalogueNameAndIsNotSetFromText) {
    struct TCase {
        unsigned char Value;
        const char16_t* Text;
    };
    for (const TCase& Case : {TCase{10, u"EQ"}, TCase{22, u"Delay 1s"}, TCase{5, u"(Unknown DSP Plugin: ID=5"}}) {
        Vaqdspinfo_ns::TDSPPluginID ID(Case.Value);
        EXPECT_EQ(ID.GetText(), UnicodeString(Case.Text));
    }
    Vaqdspinfo_ns::TDSPPluginID ID(22);
    EXPECT_FALSE(ID.SetText(u"EQ"));
    EXPECT_EQ(ID.GetValue(), 22);
}

TEST_F(AudioObjects, APluginIDListKeepsItsOrderThroughTheStream) {
    Vaqdspinfo_ns::TDSPPluginIDs List(nullptr, 2, u"DSPFct");
    for (unsigned char Value : {10, 22, 10})
        List.Insert(InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(Value));
    const std::vector<uint8_t> Bytes = Write(List);
    Vaqdspinfo_ns::TDSPPluginIDs Other(nullptr, 2, u"DSPFct");
    Other.Insert(InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(99));
    ASSERT_LT(Read(Other, Bytes), bfrFirstError);
    ASSERT_EQ(Other.Size(), 3u);
    EXPECT_EQ(Other[0].GetValue(), 10);
    EXPECT_EQ(Other[1].GetValue(), 22);
    EXPECT_EQ(Other[2].GetValue(), 10);
    EXPECT_TRUE(IsSameClassID(Vaqdspinfo_ns::ClassID_TDSPPluginIDs, *FindPXClassID("TDSPPluginIDs")));
}

// ---- plug-ins and channel defaults

TEST_F(AudioObjects, APluginMadeByClassIDRoundTripsItsIDAndWordsByteExact) {
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(FindPXClassID("TDSPPlugin"), nullptr, Info, 0));
    auto* Plugin = dynamic_cast<TDSPPlugin*>(Made.get());
    ASSERT_NE(Plugin, nullptr);
    EXPECT_EQ(UnicodeString(Plugin->GetElemName()), u"DSPPLUGIN");
    IDSPPlugin& Face = *Plugin;
    EXPECT_TRUE(Face.SetPluginType(10, 1));
    EXPECT_EQ(Plugin->GetID(), 0x0A01u);
    ASSERT_TRUE(Face.SetParmWord(0, 0x1FE483E8));
    EXPECT_EQ(*Face.GetParmWord(0), 0x1FE483E8u);
    EXPECT_EQ(Face.GetPluginType(), 10);
    EXPECT_EQ(Face.GetPluginInfo(), Vaqdspinfo_ns::GetDSPPluginInfo(10));
    EXPECT_EQ(Face.GetParmsText(), Plugin->TBaseDSPPlugin::GetParmsText());
    EXPECT_TRUE(Plugin->GetCaption().empty());
    EXPECT_FALSE(Plugin->SetCaption(u"x"));
    EXPECT_TRUE(Plugin->GetCaption().empty());

    const std::vector<uint8_t> Bytes = Write(*Plugin);
    TDSPPlugin Copy(nullptr);
    ASSERT_LT(Read(Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy.GetID(), 0x0A01u);
    EXPECT_EQ(*Copy.GetParmWord(0), 0x1FE483E8u);
    EXPECT_EQ(Write(Copy), Bytes);

    // The text forms carry the same.
    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        Platform::TMemoryStream Text;
        {
            std::unique_ptr<TBlockFilter> Writer;
            if (XML)
                Writer.reset(new TXMLFilter(&Text, bffNoJobs, nullptr));
            else
                Writer.reset(new TJSONFilter(&Text, bffNoJobs, nullptr));
            ASSERT_LT(Writer->Write(u"BO", Plugin), bfrFirstError);
        }
        Text.SetPosition(0);
        TDSPPlugin FromText(nullptr);
        {
            std::unique_ptr<TBlockFilter> Reader;
            if (XML)
                Reader.reset(new TXMLFilter(&Text, bffNoJobs, nullptr));
            else
                Reader.reset(new TJSONFilter(&Text, bffNoJobs, nullptr));
            ASSERT_LT(Reader->Read(u"BO", &FromText, false), bfrFirstError);
        }
        EXPECT_EQ(Write(FromText), Bytes);
    }
}

TEST_F(AudioObjects, AChannelDefaultNamesItsTypeIndexAndMixerRange) {
    TMixerDouble Mixer(nullptr, 48);
    TPXObject Loose(nullptr, 1, false, 0);
    TDSPPluginVec InMixer(&DSPPluginChannelDefaultClassID(), &Mixer, 15, u"Vector", 0);
    TDSPPluginVec Outside(&DSPPluginChannelDefaultClassID(), &Loose, 15, u"Vector", 0);
    struct TCase {
        TDSPPluginVec* Vector;
        uint16_t Type;
        uint8_t Index;
        const char16_t* Caption;
    };
    const TCase Cases[] = {
        {&InMixer, 3, 2, u"Channel Parameter Defaults - Program Buses 33 - 48"},
        {&Outside, 3, 2, u"Channel Parameter Defaults - Program Buses 33 - 64"},
        {&InMixer, 10, 3, u"Channel Parameter Defaults - EQ3"},
        {&InMixer, 14, 1, u"Channel Parameter Defaults - Compressor"},
        {&InMixer, 5, 1, u"Channel Default(1) - <UNKNOWN PLUGIN-TYPE>(5)"},
    };
    for (const TCase& Case : Cases) {
        auto* Default = dynamic_cast<TDSPPluginChannelDefault*>(Case.Vector->Add(InvalidIndex));
        ASSERT_NE(Default, nullptr);
        Default->SetPluginType(Case.Type, Case.Index);
        EXPECT_EQ(Default->GetCaption(), UnicodeString(Case.Caption));
        EXPECT_FALSE(Default->SetCaption(u"other"));
    }
    auto* First = dynamic_cast<TDSPPluginChannelDefault*>(InMixer.GetByIndex(0));
    EXPECT_EQ(First->GetVirtualMixer(), static_cast<IVirtualMixer*>(&Mixer));
    EXPECT_EQ(UnicodeString(TDSPPluginChannelDefault(nullptr).GetElemName()), u"CH_DFLT_PARM_DSPPLUGIN");
    EXPECT_EQ(dynamic_cast<TDSPPluginChannelDefault*>(Outside.GetByIndex(0))->GetVirtualMixer(), nullptr);
}

// ---- downmixes

TEST_F(AudioObjects, ANewDownmixHasItsPluginSourcesPropertiesAndProviders) {
    TDownmix* Downmix = AddDownmix();
    ASSERT_NE(Downmix, nullptr);
    ASSERT_EQ(Downmix->Plugins().Size(), 1u);
    IDSPPlugin* Plugin = Downmix->FirstPlugin();
    // The downmix's list makes plain plug-ins.
    EXPECT_EQ(dynamic_cast<TDSPPluginChannelDefault*>(Plugin), nullptr);
    EXPECT_NE(dynamic_cast<TDSPPlugin*>(Plugin), nullptr);
    EXPECT_EQ(Plugin->AsBlockObject()->GetID(), 0x3A00u);
    EXPECT_EQ(*Plugin->GetParmWord(0), 0x07BEA780u);
    const char16_t* Names[] = {u"Left", u"Right", u"Center", u"LFE", u"Left Surround", u"Right Surround"};
    ASSERT_EQ(Downmix->Sources().Size(), 6u);
    for (uint32_t I = 0; I < 6; ++I)
        EXPECT_EQ(Downmix->Sources()[I].GetName(), UnicodeString(Names[I]));
    UnicodeString Listed;
    Downmix->ListProperties(Listed);
    EXPECT_EQ(Listed, u"LABEL, MCSOURCE_0, MCSOURCE_1, MCSOURCE_2, MCSOURCE_3, MCSOURCE_4, MCSOURCE_5, TOTALMIX, "
                      u"SURROUND, LFE, CENTER, LR");
    EXPECT_EQ(Downmix->GetPropValue<int32_t>(u"Surround"), 30);
    EXPECT_EQ(Downmix->GetPropValue<int32_t>(u"LFE"), 501);
    if (ProviderDoubleRegistered) {
        ASSERT_EQ(Downmix->GetAudioIDProviderCount(), 2u);
        auto* First = dynamic_cast<TProviderDouble*>(Downmix->GetAudioIDProviderAt(0));
        auto* Second = dynamic_cast<TProviderDouble*>(Downmix->GetAudioIDProviderAt(1));
        EXPECT_EQ(First->Number, 1u);
        EXPECT_EQ(First->Record.OwnerType, 20);
        EXPECT_EQ(First->Record.Format, 1);
        EXPECT_EQ(First->Record.ChannelValue, 2);
        EXPECT_FALSE(First->Record.Flag);
        EXPECT_EQ(Second->Number, 2u);
        EXPECT_EQ(Second->Record.Format, 2);
        EXPECT_EQ(Second->Record.ChannelValue, 8);
        EXPECT_TRUE(Second->Record.Flag);
    }
}

TEST_F(AudioObjects, ADownmixParameterWritesOnlyItsBitsAndFollowsANewPlugin) {
    TDownmix* Downmix = AddDownmix();
    EXPECT_EQ(Downmix->SetPropValue<uint32_t>(u"Surround", 40), prTaken);
    EXPECT_EQ(*Downmix->FirstPlugin()->GetParmWord(0), 0x0A3EA780u);
    // Another type with no words: the property reads 0 and writes nothing.
    Downmix->FirstPlugin()->SetPluginType(5, 0);
    dynamic_cast<TDSPPlugin*>(Downmix->FirstPlugin())->GetParmWords()->Clear();
    EXPECT_EQ(Downmix->GetPropValue<int32_t>(u"Surround"), 0);
    Downmix->SetPropValue<uint32_t>(u"Surround", 12);
    EXPECT_EQ(dynamic_cast<TDSPPlugin*>(Downmix->FirstPlugin())->GetParmWords()->Size(), 0u);
    // A copy of another downmix takes its plug-in: the properties reach the new words.
    TDownmix* Source = AddDownmix();
    Source->SetPropValue<uint32_t>(u"LR", 7);
    EXPECT_EQ(Downmix->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Downmix->GetPropValue<int32_t>(u"LR"), 7);
    EXPECT_EQ(Downmix->GetPropValue<int32_t>(u"Surround"), 30);
}

TEST_F(AudioObjects, ADownmixStreamsValuesOnlyUnderTheFlagAndRebuildsOnRead) {
    TDownmix* Downmix = AddDownmix();
    Downmix->SetLabel(u"DM");
    const std::vector<uint8_t> ValuesOnly = Write(*Downmix, bffValuesOnly);
    const std::vector<uint8_t> Full = Write(*Downmix);
    EXPECT_LT(ValuesOnly.size(), Full.size());

    // One stored source reads as a mono source with one property.
    Downmix->Sources().Resize(1, Downmix->Sources()[0]);
    const std::vector<uint8_t> Mono = Write(*Downmix);
    TDownmix Read1(Device->Downmixes);
    ASSERT_LT(Read(Read1, Mono), bfrFirstError);
    Read1.UpgradeAfterRead(nullptr);
    ASSERT_EQ(Read1.Sources().Size(), 1u);
    EXPECT_EQ(Read1.Sources()[0].GetName(), u"Mono Source");
    EXPECT_EQ(Read1.GetDynaPropCount(u"MC_SOURCES"), 1);
    EXPECT_TRUE(Read1.HasProperty(u"MCSOURCE_0"));
    EXPECT_EQ(Read1.GetOwnLabel().GetText(), u"DM");

    TDownmix Values(Device->Downmixes);
    ASSERT_LT(Read(Values, ValuesOnly), bfrFirstError);
    EXPECT_EQ(Values.GetOwnLabel().GetText(), u"DM");
    EXPECT_EQ(Values.Sources().Size(), 0u);
}

TEST_F(AudioObjects, ADownmixCopiesSourcesOnlyWithinItsDevice) {
    TDownmix* Own = AddDownmix();
    TDownmix* Same = AddDownmix();
    Same->SetLabel(u"Other");
    Same->Sources().Resize(2, Same->Sources()[0]);
    TDeviceDouble* OtherDevice = AddDevice(false, 2);
    auto* Far = dynamic_cast<TDownmix*>(OtherDevice->Downmixes->Add(InvalidIndex));
    Far->Sources().Resize(3, Far->Sources()[0]);
    Far->SetLabel(u"Far");

    EXPECT_EQ(Own->CopyPropertiesFrom(Far), 1);
    EXPECT_EQ(Own->Sources().Size(), 6u);
    EXPECT_EQ(Own->GetOwnLabel().GetText(), u"Far");
    EXPECT_EQ(Own->CopyPropertiesFrom(Same), 1);
    EXPECT_EQ(Own->Sources().Size(), 2u);
    EXPECT_EQ(Own->GetDynaPropCount(u"MC_SOURCES"), 2);
    EXPECT_EQ(Own->GetOwnLabel().GetText(), u"Other");
    TCat NotADownmix(nullptr);
    EXPECT_EQ(Own->CopyPropertiesFrom(&NotADownmix), 0);
}

TEST_F(AudioObjects, ADownmixReleasesItsIDsBeforeDeletionAndShowsItsDefaultLabel) {
    AddDownmix();
    TDownmix* Seventh = AddDownmix();
    Seventh->SetID(7, 0);
    EXPECT_EQ(Seventh->GetLabel(), u"(DMX 7)");
    const uint32_t Providers = Seventh->GetAudioIDProviderCount();
    EXPECT_EQ(Providers, 2u);
    Device->Downmixes->Delete(InvalidIndex);
    // The release is counted by the provider double; the project's own providers clear themselves.
    if (ProviderDoubleRegistered) {
        EXPECT_EQ(TProviderDouble::Released, static_cast<int>(Providers));
    }
}

// ---- faders and layers

TEST_F(AudioObjects, AChannelGoesOnAndOffFaderLayersWithUndoSteps) {
    TFader* X = AddFader(u"X");
    TFader* Y = AddFader(u"Y");
    TChannelDouble* Channel = AddChannel(5);
    TChannelDouble* Other = AddChannel(6);
    // Onto layer 2 of a fader without layers: one layer with ID 2.
    EXPECT_TRUE(X->SetLayerFaderChannel(2, Channel, nullptr));
    ASSERT_EQ(X->GetLayers()->Size(), 1u);
    EXPECT_EQ(X->GetLayers()->GetByIndex(0)->GetID(), 2u);
    EXPECT_EQ(X->GetLayerFaderChannel(2), Channel);
    EXPECT_EQ(X->GetLayerFaderChannel(1), nullptr);

    // The same again: taken off, then a new layer 2.
    EXPECT_TRUE(X->SetLayerFaderChannel(2, Channel, nullptr));
    ASSERT_EQ(X->GetLayers()->Size(), 1u);
    EXPECT_EQ(X->GetLayerFaderChannel(2), Channel);

    // From X layer 2 to Y layer 1.
    EXPECT_TRUE(Y->SetLayerFaderChannel(1, Channel, nullptr));
    EXPECT_EQ(X->GetLayers()->Size(), 0u);
    ASSERT_EQ(Y->GetLayers()->Size(), 1u);
    EXPECT_EQ(Y->GetLayerFaderChannel(1), Channel);

    // A layer naming another channel: only "FaderChID" changes.
    IBlockObject* Layer = Y->GetLayers()->GetByIndex(0);
    EXPECT_TRUE(Y->SetLayerFaderChannel(1, Other, nullptr));
    EXPECT_EQ(Y->GetLayers()->GetByIndex(0), Layer);
    EXPECT_EQ(Y->GetLayerFaderChannel(1), Other);
    uint32_t Found = 9;
    EXPECT_EQ(Channel->FindFaderOfChannel(Found), nullptr);

    // Off a layer that does not exist: true, nothing changed.
    EXPECT_TRUE(X->SetLayerFaderChannel(3, nullptr, nullptr));
    EXPECT_EQ(X->GetLayers()->Size(), 0u);
    EXPECT_EQ(Y->GetLayers()->Size(), 1u);
}

TEST_F(AudioObjects, UndoingALayerStepRestoresTheFaderBytes) {
    TFader* Fader = AddFader(u"F");
    TChannelDouble* Channel = AddChannel(5);
    struct TStep {
        const char16_t* Caption;
        std::function<void()> Act;
    };
    const TStep Steps[] = {
        {u"Insert Layer", [&] { Fader->SetLayerFaderChannel(0, Channel, nullptr); }},
        {u"Delete Layer", [&] { Fader->SetLayerFaderChannel(0, nullptr, nullptr); }},
    };
    for (const TStep& Step : Steps) {
        SCOPED_TRACE(UnicodeString(Step.Caption).ToUtf8());
        const std::vector<uint8_t> Before = Write(*Fader);
        Project->Undo.BeginEdit();
        Step.Act();
        Project->Undo.EndEdit(Step.Caption);
        UnicodeString History;
        Project->Undo.GetHistoryText(History, 0);
        EXPECT_NE(History.find(Step.Caption), UnicodeString::npos) << History.ToUtf8();
        ASSERT_TRUE(Project->Undo.Undo());
        EXPECT_EQ(Write(*Fader), Before);
        Step.Act();
    }
}

TEST_F(AudioObjects, TheWizardHearsOfAChangeOnlyWhenItsModeAsks) {
    TFader* Fader = AddFader();
    TChannelDouble* Channel = AddChannel(5);
    Device->WizMode = 0x100;
    EXPECT_TRUE(Fader->SetLayerFaderChannel(0, Channel, nullptr));
    EXPECT_EQ(Wizard.Calls, 0);
    Device->WizMode = 0x101;
    EXPECT_TRUE(Fader->SetLayerFaderChannel(0, nullptr, nullptr));
    EXPECT_EQ(Wizard.Calls, 1);

    // A device without "WizMode" reads 0x7FFFFFFF and asks for the update.
    TDeviceDouble* Bare = AddDevice(false, 3);
    auto* Other = dynamic_cast<TFader*>(Bare->Faders->Add(InvalidIndex));
    Faders.push_back(Other);
    EXPECT_TRUE(Other->SetLayerFaderChannel(1, Channel, nullptr));
    EXPECT_EQ(Wizard.Calls, 2);
    // Nothing changed: a layer beyond 3 already naming the channel (the channel is looked for on
    // layers 0 to 3 only).
    TChannelDouble* Far = AddChannel(7);
    Device->WizMode = 1;
    EXPECT_TRUE(Other->SetLayerFaderChannel(5, Far, nullptr));
    const int Calls = Wizard.Calls;
    EXPECT_FALSE(Other->SetLayerFaderChannel(5, Far, nullptr));
    EXPECT_EQ(Wizard.Calls, Calls);
}

TEST_F(AudioObjects, AFaderShowsItsLabelWithTheContextLayerLetter) {
    TFader* Fader = AddFader(u"F1");
    EXPECT_EQ(Fader->GetDisplayName(), u"F1");
    EXPECT_EQ(Fader->GetTypeTag(), u"#F");
    TChannelDouble* Channel = AddChannel(5);
    TChannelDouble* Second = AddChannel(6);
    Fader->SetLayerFaderChannel(0, Channel, nullptr);
    Fader->SetLayerFaderChannel(1, Second, nullptr);
    TLayer* One = Fader->FindLayer(1);
    EXPECT_EQ(Fader->GetDisplayName(One), u"F1 B");
    TLayer* Zero = Fader->FindLayer(0);
    IVAQClass* Insert = Zero->GetPropValue<IVAQClass*>(u"InsertSource");
    ASSERT_NE(Insert, nullptr);
    EXPECT_EQ(Fader->GetDisplayName(Insert), u"F1 A Fixed Insert");
}

TEST_F(AudioObjects, AFaderSetsItsMixerResetsAndStreamsItsLayers) {
    TFader* Fader = AddFader(u"F");
    EXPECT_TRUE(Fader->SetMixer(2));
    EXPECT_EQ(Fader->GetMixerID(), 2);
    TChannelDouble* Channel = AddChannel(5);
    Fader->SetLayerFaderChannel(3, Channel, nullptr);

    const std::vector<uint8_t> Full = Write(*Fader);
    const std::vector<uint8_t> ValuesOnly = Write(*Fader, bffValuesOnly);
    EXPECT_LT(ValuesOnly.size(), Full.size());
    auto* Copy = dynamic_cast<TFader*>(Device->Faders->Add(InvalidIndex));
    Faders.push_back(Copy);
    ASSERT_LT(Read(*Copy, Full), bfrFirstError);
    EXPECT_EQ(Copy->GetMixerID(), 2);
    ASSERT_EQ(Copy->GetLayers()->Size(), 1u);
    EXPECT_EQ(Copy->GetLayers()->GetByIndex(0)->GetID(), 3u);

    Fader->ResetFader();
    EXPECT_EQ(Fader->GetLayers()->Size(), 0u);
    EXPECT_EQ(Fader->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Fader->GetItemID(), 252u);
}

TEST_F(AudioObjects, ALayerCopiesPluginIDsOnlyFromAListOrALayer) {
    TFader* Fader = AddFader();
    TChannelDouble* Channel = AddChannel(5);
    Vaqdspinfo_ns::TDSPPluginIDs Source(nullptr, 2, u"DSPFct");
    for (unsigned char Value : {10, 22})
        Source.Insert(InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(Value));
    EXPECT_TRUE(Fader->SetLayerFaderChannel(0, Channel, &Source));
    Vaqdspinfo_ns::TDSPPluginIDs* IDs = Fader->FindLayer(0)->GetDSPPluginIDs();
    ASSERT_EQ(IDs->Size(), 2u);
    EXPECT_EQ((*IDs)[1].GetValue(), 22);
    // A layer hands on its list; another kind of object copies nothing.
    TChannelDouble* Second = AddChannel(6);
    EXPECT_TRUE(Fader->SetLayerFaderChannel(1, Second, Fader->FindLayer(0)));
    EXPECT_EQ(Fader->FindLayer(1)->GetDSPPluginIDs()->Size(), 2u);
    TCat NotAList(nullptr);
    EXPECT_TRUE(Fader->SetLayerFaderChannel(2, AddChannel(7), &NotAList));
    EXPECT_EQ(Fader->FindLayer(2)->GetDSPPluginIDs()->Size(), 0u);
}

TEST_F(AudioObjects, ObjectsOutsideADeviceRegisterNothing) {
    TPXObject Clipboard(nullptr, 1, false, 0);
    TFader Fader(&Clipboard);
    EXPECT_EQ(Fader.GetItemIDProvider(), nullptr);
    TPXObjectVec Downmixes(FindPXClassID("TDownmix"), &Clipboard, 23, u"Downmix", 0x80);
    auto* Downmix = dynamic_cast<TDownmix*>(Downmixes.Add(InvalidIndex));
    ASSERT_NE(Downmix, nullptr);
    EXPECT_EQ(Downmix->GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Downmix->Plugins().Size(), 1u);
    EXPECT_EQ(Downmix->Sources().Size(), 6u);
}

TEST_F(AudioObjects, ACutShortDownmixReadLeavesNoPropertyOnAGoneSource) {
    TDownmix* Downmix = AddDownmix();
    const std::vector<uint8_t> Bytes = Write(*Downmix);
    for (size_t Cut : {Bytes.size() / 2, Bytes.size() - 3}) {
        SCOPED_TRACE(Cut);
        TDownmix* Target = AddDownmix();
        (void)Read(*Target, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Cut)));
        TPropertyRefVector All;
        Target->ListProperties(All, false);
        for (const TVAQPropertyRef& Ref : All)
            (void)Target->GetPropText(Ref, nullptr, u"");
    }
}

// ---- odd data from files

TEST_F(AudioObjects, OddPluginsAndChannelDefaultsLoadWithTheirData) {
    struct TCase {
        uint16_t Type;
        uint8_t Index;
        uint32_t Words;
    };
    for (const TCase& Case : {TCase{5, 1, 0}, TCase{5, 1, 1000}, TCase{3, 0, 1}, TCase{3, 255, 1}, TCase{10, 0, 9}}) {
        SCOPED_TRACE(Case.Words);
        TDSPPluginChannelDefault Plugin(nullptr);
        Plugin.SetID((uint32_t{Case.Type} << 8) | Case.Index, 0);
        Plugin.GetParmWords()->Resize(Case.Words, 0xA5A5A5A5u);
        const std::vector<uint8_t> Bytes = Write(Plugin);
        TDSPPluginChannelDefault Copy(nullptr);
        ASSERT_LT(Read(Copy, Bytes), bfrFirstError);
        EXPECT_EQ(Copy.GetID(), Plugin.GetID());
        EXPECT_EQ(Copy.GetParmWords()->Size(), Case.Words);
        EXPECT_FALSE(Copy.GetCaption().empty());
        (void)Copy.GetParmsText();
    }
}

TEST_F(AudioObjects, OddFadersAndLayersLoadAndTakeTheFirstOfRepeatedLayers) {
    TFader* Fader = AddFader(u"F");
    TChannelDouble* Channel = AddChannel(5);
    Fader->SetLayerFaderChannel(7, Channel, nullptr);
    for (uint32_t Index = 0; Index < 300; ++Index)
        Fader->GetLayers()->Add(InvalidIndex)->SetID(Index % 256, 0);
    auto* Big = dynamic_cast<TLayer*>(Fader->GetLayers()->GetByIndex(1));
    for (uint32_t Index = 0; Index < 10000; ++Index)
        Big->GetDSPPluginIDs()->Insert(InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(static_cast<unsigned char>(Index)));
    const std::vector<uint8_t> Bytes = Write(*Fader);

    TFader* Copy = AddFader();
    ASSERT_LT(Read(*Copy, Bytes), bfrFirstError);
    ASSERT_EQ(Copy->GetLayers()->Size(), 301u);
    EXPECT_EQ(dynamic_cast<TLayer*>(Copy->GetLayers()->GetByIndex(1))->GetDSPPluginIDs()->Size(), 10000u);
    // Layer 7 stands twice; the first, holding the channel, answers.
    EXPECT_EQ(Copy->GetLayerFaderChannel(7), Channel);
    EXPECT_EQ(Copy->FindLayer(7), Copy->GetLayers()->GetByIndex(0));
    EXPECT_EQ(Copy->GetLayerFaderChannel(255), nullptr);
    EXPECT_EQ(Copy->GetDisplayName(dynamic_cast<TLayer*>(Copy->GetLayers()->GetByIndex(300))->AsClass()),
              Copy->GetLabel() + u" " + UnicodeString(1, static_cast<char16_t>(u'A' + 43)));

    // A layer stored without its plug-in ids keeps its values.
    TLayer Loose(nullptr);
    TLayer LooseCopy(nullptr);
    ASSERT_LT(Read(LooseCopy, Write(Loose, bffValuesOnly)), bfrFirstError);
    EXPECT_EQ(LooseCopy.GetDSPPluginIDs()->Size(), 0u);
}

TEST_F(AudioObjects, OddDownmixesLoadWithTheirSourcesAndAPlugin) {
    struct TCase {
        uint32_t Sources;
        int Plugins; // 0 none, 1 the downmix plug-in, 2 two, 10 one of type 10
    };
    const TCase Cases[] = {{0, 1}, {1, 1}, {9, 1}, {10000, 1}, {6, 0}, {6, 2}, {6, 10}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Sources << " sources, plug-ins " << Case.Plugins);
        TDownmix* Downmix = AddDownmix();
        Downmix->Sources().Resize(Case.Sources, TAudioID(nullptr, nullptr, UnicodeString()));
        if (Case.Plugins == 0)
            Downmix->Plugins().Clear();
        if (Case.Plugins == 2)
            Downmix->Plugins().Resize(2);
        if (Case.Plugins == 10)
            Downmix->FirstPlugin()->SetPluginType(10, 0);
        const std::vector<uint8_t> Bytes = Write(*Downmix);

        TDownmix Copy(Device->Downmixes);
        ASSERT_LT(Read(Copy, Bytes), bfrFirstError);
        ASSERT_EQ(Copy.Sources().Size(), Case.Sources);
        EXPECT_EQ(Copy.GetDynaPropCount(u"MC_SOURCES"), static_cast<int32_t>(Case.Sources));
        EXPECT_EQ(Copy.GetDynaPropCount(u"PARAMS"), 5);
        if (Case.Sources == 9) {
            EXPECT_EQ(Copy.Sources()[8].GetName(), u"Source 9");
        }
        ASSERT_EQ(Copy.Plugins().Size(), Case.Plugins == 2 ? 2u : 1u);
        if (Case.Plugins == 0) {
            EXPECT_EQ(Copy.FirstPlugin()->AsBlockObject()->GetID(), 0x3A00u);
            EXPECT_EQ(*Copy.FirstPlugin()->GetParmWord(0), 0x07BEA780u);
        }
        if (Case.Plugins == 10) {
            // The parameters follow the downmix's bit fields over the EQ's first word.
            const uint32_t Word = *Copy.FirstPlugin()->GetParmWord(0);
            EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"Surround"), (Word >> 22) & 0xFF);
        }
        Device->Downmixes->Delete(InvalidIndex);
    }
}

} // namespace

} // namespace audioobjectstests
