// The setting of the audio-section tests: a console device with its audio section, small classes registered under the
// class ids of the section's element classes, an I/O configuration that lists test channels, and audio ids as values.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audiosectiontest {

using namespace devicetest;

// An audio id as a plain value: device bits 24-31, format 22-23, output bit 15, address 0-14; the
// sub-channel and the type are given.
class TValueAudioID : public IAudioID {
public:
    TValueAudioID(uint32_t Value = 0, uint32_t SubChannel = 0, int32_t Type = 0)
        : Value(Value), SubChannel(SubChannel), Type(Type) {}
    IBaseDevice* GetAudioDevice() override { return nullptr; }
    bool IsSet() override { return Value != 0; }
    bool IsAudioIDEmpty() override { return Value == 0; }
    bool CanReferenceSource(IPXObject*) override { return true; }
    bool AcceptsKind(int32_t) override { return true; }
    int32_t GetKindLimit() override { return 0; }
    int32_t GetGroupLimit() override { return 0; }
    bool GetDistinguishingFlag() override { return false; }
    UnicodeString GetAudioIDText() override { return Platform::Format(u"AID %x", Value); }
    uint32_t GetAudioIDValue() override { return Value; }
    bool IsOutput() override { return (Value & 0x8000) != 0; }
    int32_t GetType() override { return Type; }
    uint32_t GetFormat() override { return (Value >> 22) & 3; }
    uint32_t GetAddr() override { return Value & 0x7FFF; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(Value >> 24); }
    uint32_t GetSubChannel() override { return SubChannel; }

    uint32_t Value;
    uint32_t SubChannel;
    int32_t Type;
};

// A range of a test channel: its format and base address; channel i's id is base + i.
class TChannelProvider : public IAudioIDProvider {
public:
    TChannelProvider(uint32_t Format, uint32_t Base, uint8_t Device) : Format(Format), Base(Base), Device(Device) {
        Remake();
    }
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return u"channel"; }
    uint32_t GetAddr() override { return Base; }
    uint32_t GetFormat() override { return Format; }
    IAudioID* GetAudioIDAt(uint32_t Index) override { return Index < IDs.size() ? &IDs[Index] : &IDs[0]; }
    void Remake() {
        IDs.clear();
        for (uint32_t Index = 0; Index < 6; ++Index)
            IDs.emplace_back(uint32_t{Device} << 24 | Format << 22 | (Base + Index), Index);
    }
    uint32_t Format;
    uint32_t Base;
    uint8_t Device;
    std::vector<TValueAudioID> IDs;
};

// An I/O channel: one provider (none when Provider is empty), its unit, and the routing ids per channel.
class TTestChannel : public TPXObject, public ITBChannel, public ISignalProvidingObject {
public:
    explicit TTestChannel(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 1) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    ISignalProvidingObject* GetChannelSignals() override { return this; }
    IPXObject* GetChannelPXObject() override { return this; }
    uint32_t GetOutputRoutingID(uint32_t Index) override {
        auto Found = Routings.find(Index);
        return Found != Routings.end() ? Found->second : 0;
    }
    uint32_t GetAudioIDProviderCount() override { return Provider ? 1 : 0; }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override {
        return Index == 0 && Provider ? Provider.get() : nullptr;
    }
    IIOUnit* GetIOUnit() override { return Unit; }
    UnicodeString GetDisplayName() override { return u"Channel " + UnicodeString::FromUtf8(std::to_string(GetID())); }

    std::unique_ptr<TChannelProvider> Provider;
    IIOUnit* Unit = nullptr;
    std::map<uint32_t, uint32_t> Routings;
};

// A unit whose stereo switch sets the channel's format and answers Result.
class TStereoUnit : public IIOUnit {
public:
    uint32_t GetUnitBlockID() override { return 77; }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    bool SetChannelStereo(ITBChannel*& Channel, bool On) override {
        ++Calls;
        if (auto* Test = dynamic_cast<TTestChannel*>(Channel); Test != nullptr && Test->Provider && Result) {
            Test->Provider->Format = On ? 1 : 0;
            Test->Provider->Remake();
        }
        return Result;
    }
    bool Result = true;
    int Calls = 0;
};

// The I/O configuration: lists the channels it is given.
class TChannelListConfig : public TPXObject, public IDeviceObjectLists {
public:
    explicit TChannelListConfig(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TIOConfig"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TChannelListConfig(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    void ListObjects(uint32_t Selector, std::vector<IPXObject*>& Objects) override {
        if (Selector == SelIOChannels)
            for (auto& Channel : Channels)
                Objects.push_back(Channel.get());
    }
    TTestChannel* AddChannel(uint32_t ID, uint32_t Format, uint32_t Base) {
        Channels.push_back(std::make_unique<TTestChannel>(this, ID));
        TTestChannel* Channel = Channels.back().get();
        Channel->Provider =
            std::make_unique<TChannelProvider>(Format, Base, static_cast<uint8_t>(GetDevice()->GetDeviceID()));
        return Channel;
    }
    std::vector<std::unique_ptr<TTestChannel>> Channels;
};

// One small class for every element kind of the section: what the section asks of pots, soft pots,
// fader channels, buses, clean feeds, output functions, routings, selector source lists and their
// sources. Its values stream in "Values" so that lists round-trip.
class TAudioElement : public TPXObject,
                      public IEncoder,
                      public IFaderCh,
                      public ISumBus,
                      public IOutputRouting,
                      public ISelSourceList,
                      public ISelectorSource,
                      public IItemIDProviding {
public:
    explicit TAudioElement(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"Min", Min, ttypInt32),
            PropMember(u"Max", Max, ttypInt32),
            PropMember(u"Pool", Pool, ttypUInt8),
            PropMember(u"Stereo", Stereo, ttypUInt8),
            PropMember(u"DefaultView", DefaultView, ttypInt32),
            PropMember(u"Priority", Priority, ttypUInt8),
        };
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TAudioElement(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    ~TAudioElement() override { delete Sources; }
    void BeforeDelete() override {
        ++BeforeDeletes;
        TPXObject::BeforeDelete();
    }
    static inline int BeforeDeletes = 0;
    int16_t DoIOObject(TBlockFilter* Filter) override {
        if (FailOnRead && Filter->GetState() == bfsReading) {
            Filter->SetResult(bfrFirstError, u"element refused");
            return Filter->GetResult();
        }
        TBlockFilter* Values = Filter;
        AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
        if (Values != nullptr) {
            Values->DoIO(u"PotID", PotID);
            Values->DoIO(u"Kind", Kind);
            Values->DoIO(u"Mixer", Mixer);
            Values->DoIO(u"Pool", Pool);
            Values->DoIO(u"Priority", Priority);
        }
        FinishIOJob(Values);
        return Filter->GetResult();
    }
    // ---- pots
    IPXObject* GetEncoderObject() override { return this; }
    IPotProviderID* GetEncoderPotProvider() override { return HasProvider ? &Provider : nullptr; }
    int32_t GetEncoderKind() override { return Kind; }
    uint32_t GetPotIDValue() override { return PotID; }
    void SetPotIDValue(uint32_t Value) override { PotID = Value; }
    uint32_t GetPotProviderValue() override { return ProviderValue; }
    // ---- fader channels
    uint8_t GetFaderMixerNumber() override { return static_cast<uint8_t>(Mixer); }
    IFader* FindFaderOfChannel(uint32_t& Layer) override {
        Layer = LayerID;
        return Fader;
    }
    IPXObject* GetFaderChPXObject() override { return this; }
    IAudioID* GetFaderChSource() override { return Source.Value != 0 ? &Source : nullptr; }
    // ---- buses
    int32_t GetBusType() override { return BusType; }
    IPXObject* GetBusPXObject() override { return this; }
    uint8_t GetBusMixerNumber() override { return static_cast<uint8_t>(Mixer); }
    uint8_t GetBusNumber() override { return BusNumber; }
    IItemIDProvider* GetItemIDRef(std::u16string_view Name) override {
        return Name == u"CFSOURCE" ? CFSourceItem : nullptr;
    }
    IPXObject* GetReferencedObject(std::u16string_view Name) override {
        return Name == u"CFSOURCE" ? CFSource : nullptr;
    }
    IItemIDProvider* GetItemIDProvider() override { return OwnItem; }
    // ---- routings
    IPXObject* GetRoutingPXObject() override { return this; }
    IAudioID* GetRoutingSource() override { return Source.Value != 0 ? &Source : nullptr; }
    // ---- selector source lists and their sources
    IPXObject* GetSelSourceListPXObject() override { return this; }
    IBOBaseVector* GetSelSources() override {
        if (Sources == nullptr)
            Sources = new TPXObjectVec(FindPXClassID("TSelSource"), this, 1, u"SelSource", 0);
        return Sources;
    }
    IBlockObject* FindSourceOf(IAudioID* ID) override {
        IBOBaseVector* List = GetSelSources();
        for (uint32_t Index = 0; Index < List->Size(); ++Index)
            if (auto* Element = dynamic_cast<TAudioElement*>(List->GetByIndex(Index));
                Element != nullptr && Element->Left == ID->GetAudioIDValue())
                return Element;
        return nullptr;
    }
    void SetSelSourceValues(uint32_t NewLeft, uint32_t NewRight) override {
        Left = NewLeft;
        Right = NewRight;
    }
    uint32_t GetSourceLeftValue() override { return Left; }
    uint32_t GetSourceRightValue() override { return Right; }

    struct TNoProvider : IPotProviderID {
        UnicodeString GetText(bool, bool) override { return u"p"; }
    } Provider;
    uint32_t PotID = 0;
    int32_t Kind = 0;
    bool HasProvider = true;
    uint32_t ProviderValue = 0;
    int32_t Min = 0;
    int32_t Max = 0;
    uint8_t Pool = 0;
    uint8_t Stereo = 0;
    int32_t DefaultView = 0;
    uint8_t Priority = 0;
    uint32_t Mixer = 255;
    int32_t BusType = 0;
    uint8_t BusNumber = 0;
    uint32_t LayerID = 0;
    IFader* Fader = nullptr;
    TValueAudioID Source;
    IItemIDProvider* CFSourceItem = nullptr;
    IPXObject* CFSource = nullptr;
    IItemIDProvider* OwnItem = nullptr;
    TPXObjectVec* Sources = nullptr;
    uint32_t Left = 0;
    uint32_t Right = 0;
    // While set, every element refuses to be read.
    static inline bool FailOnRead = false;
};

// The wizard helper: counts its calls.
class TCountingWizard : public IWizardsConfigHelper {
public:
    void UpdateChannelAssignment(IBaseDevice*) override { ++Calls; }
    int Calls = 0;
};

// The element classes that the test element stands in for.
inline const char* const AudioElementClasses[] = {"TPot",           "TSoftPot",   "TFaderCh",        "TSumBus",
                                                  "TCleanFeedBus",  "TOutputFct", "TSuperOutputFct", "TOutputRouting",
                                                  "TSelSourceList", "TSelSource", "TSelector",       "TSwitchInsert",
                                                  "TFixedProc",     "TMuteLogic", "TInputPool"};

class AudioSectionTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        for (const char* Name : AudioElementClasses) {
            const TVAQClassID* ID = FindPXClassID(Name);
            GetClassBroker()->Unregister(ID);
            GetClassBroker()->Register(ID, &TAudioElement::Create, "audiosectiontest::TAudioElement");
        }
        ConfigClass = FindPXClassID("TIOConfig");
        GetClassBroker()->Unregister(ConfigClass);
        GetClassBroker()->Register(ConfigClass, &TChannelListConfig::Create, "audiosectiontest::TChannelListConfig");
        PreviousWizard = GetWizardsConfigHelper();
        SetWizardsConfigHelper(&Wizard);
    }
    void TearDown() override {
        SetWizardsConfigHelper(PreviousWizard);
        Root.reset();
        SetHWDBPort(&HWDB);
        for (const char* Name : AudioElementClasses)
            GetClassBroker()->Unregister(FindPXClassID(Name));
        GetClassBroker()->Unregister(ConfigClass);
        DeviceTest::TearDown();
    }

    // A console with the id and its members; its audio section.
    TAudio* AddConsole(uint32_t ID = 5) {
        Device = AddDevice(13, ID);
        // A console in its list has made its members already.
        if (Device->GetAudio() == nullptr)
            Device->CreateConsoleChildren();
        Audio = dynamic_cast<TAudio*>(Device->GetAudio());
        Config = dynamic_cast<TChannelListConfig*>(Device->GetIOConfig());
        return Audio;
    }
    // Imports the hardware definitions and lets the model ask that database; the fixture's fake comes
    // back at the end of the test.
    void UseHardware(vaqtest::THWDBSandbox& Sandbox, const std::string& Master) {
        ASSERT_TRUE(Sandbox.Import({{"master.xml", Master}}));
        SetHWDBPort(GetProcessHWDBPort());
    }
    static TAudioElement* Element(IBOBaseVector* List, uint32_t Index) {
        return dynamic_cast<TAudioElement*>(List->GetByIndex(Index));
    }
    static TAudioElement* Append(IBOBaseVector* List) { return dynamic_cast<TAudioElement*>(List->Add(InvalidIndex)); }
    void SetWizMode(uint8_t Mode) { Device->SetPropValue(u"WizMode", Mode); }
    // The descriptions saved in the undo manager's last step, "|" after each.
    std::u16string LastStepCaptions() {
        std::u16string Text;
        if (auto* Step = static_cast<TUndoStep*>(Root->GetUndoManager()->GetLastStep()))
            for (const auto& Saved : Step->SavedObjects)
                Text += std::u16string(Saved->Description) + u"|";
        return Text;
    }

    const TVAQClassID* ConfigClass = nullptr;
    TCountingWizard Wizard;
    IWizardsConfigHelper* PreviousWizard = nullptr;
    TBaseDevice* Device = nullptr;
    TAudio* Audio = nullptr;
    TChannelListConfig* Config = nullptr;
};

} // namespace audiosectiontest
