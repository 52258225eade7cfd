// The setting of the fader-channel tests: a console with its logic and audio sections, mixers, clean-feed buses and
// snapshot channels as small doubles, a fader that carries channels on its layers, and audio-id ranges of chosen
// type code and format in the console's register.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Audio/FaderCh.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace faderchtest {

using namespace devicetest;

// A clean-feed bus: what the channel sets on it.
class TFaderChTestBus : public TPXObject, public ICleanFeedBus {
public:
    explicit TFaderChTestBus(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TFaderChTestBus(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* GetCleanFeedPXObject() override { return this; }
    bool IsCFSourceOf(IItemIDProvider* Provider) override { return Provider != nullptr && Source == Provider; }
    bool IsCFSourceEmpty() override { return Source == nullptr; }
    void SetCFSource(IItemIDProvider* Provider) override { Source = Provider; }
    void SetCleanFeedBusType(int32_t Type) override { BusType = Type; }
    void SetCleanFeedStereo(bool On) override { Stereo = On; }
    void SetCleanFeedLabel(const UnicodeString& Text) override { Label = Text; }

    IItemIDProvider* Source = nullptr;
    int32_t BusType = 0;
    bool Stereo = false;
    UnicodeString Label;
};

// A mixer snapshot channel: the fader channel and mixer it was bound to, and the channels dropped.
class TFaderChTestSnapshot : public TPXObject, public IMixerSnapshotChannel {
public:
    explicit TFaderChTestSnapshot(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TFaderChTestSnapshot(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    bool IsOfFaderChannel(uint32_t BlockID) override { return Channel == BlockID; }
    void SetChannelID(uint32_t Number, uint32_t BlockID) override {
        Channel = BlockID;
        Mixer = static_cast<uint8_t>(Number);
    }
    void ClearChannelID(uint32_t BlockID) override { Dropped.push_back(BlockID); }

    uint32_t Channel = 0;
    uint8_t Mixer = 255;
    std::vector<uint32_t> Dropped;
};

// A mixer of the device: its clean-feed room, the buses it makes (appended to the device's list), its
// default fader-view type and its item id.
class TFaderChTestMixer : public TPXObject, public IVirtualMixer {
public:
    TFaderChTestMixer(IBlockObject* Parent, uint8_t Number, IBOBaseVector* Buses)
        : TPXObject(Parent, Number, false, 0), Number(Number), Buses(Buses) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetMixerNumber() override { return Number; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    bool IsAutomixOn() override { return AutoMix; }
    int32_t CheckBusLimits(int32_t& Result, uint32_t Wanted, bool PerChannel, IFaderCh*) override {
        Result = 0;
        Asked.push_back({Wanted, PerChannel});
        return Room;
    }
    ICleanFeedBus* InsertCleanFeed(bool Stereo, IFaderCh*) override {
        ++Made;
        auto* Bus = dynamic_cast<TFaderChTestBus*>(Buses->Add(InvalidIndex));
        if (Bus != nullptr)
            Bus->Stereo = Stereo;
        return Bus;
    }
    uint32_t GetDefaultFaderViewType() override { return ViewType; }
    void SetDefaultFaderViewType(uint32_t ID) override { ViewType = ID; }
    IItemIDProvider* GetMixerItemIDProvider() override { return Item; }

    struct TAsk {
        uint32_t Wanted;
        bool PerChannel;
    };
    uint8_t Number;
    IBOBaseVector* Buses;
    int32_t Room = 4;
    int Made = 0;
    bool AutoMix = false;
    uint32_t ViewType = 0;
    IItemIDProvider* Item = nullptr;
    std::vector<TAsk> Asked;
};

// A fader that carries the channels it is given on its layers.
class TFaderChTestFader : public TPXObject, public IFader {
public:
    explicit TFaderChTestFader(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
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

// An audio-id range of the console: type code, format and base address as chosen; channel i is base + i.
class TFaderChTestRange : public IAudioIDProvider {
public:
    TFaderChTestRange(uint8_t Device, uint32_t Type, uint32_t Format, uint32_t Base)
        : Device(Device), Type(Type), Format(Format), Base(Base) {}
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return Platform::Format(u"Range %u", Base); }
    uint32_t GetAddr() override { return Base; }
    uint32_t GetSize() override { return 8; }
    uint32_t GetFormat() override { return Format; }
    uint32_t GetType() override { return Type; }
    uint32_t GetAddrRecord() override { return uint32_t{Device} << 24 | Format << 22 | Base; }
    uint32_t GetInfoRecord() override { return Type << 16 | 8; }
    // The value of channel i of the range.
    uint32_t ValueOf(uint32_t Channel) const { return uint32_t{Device} << 24 | Format << 22 | (Base + Channel); }
    uint8_t Device;
    uint32_t Type;
    uint32_t Format;
    uint32_t Base;
};

// A pot of the device: its pot id and its label.
class TFaderChTestPot : public TPXObject, public IEncoder {
public:
    explicit TFaderChTestPot(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TFaderChTestPot(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* GetEncoderObject() override { return this; }
    uint32_t GetPotIDValue() override { return PotID; }
    void SetPotIDValue(uint32_t Value) override { PotID = Value; }
    uint32_t PotID = 0;
};

// The classes the doubles stand in for.
inline const char* const FaderChDoubleClasses[] = {"TCleanFeedBus", "TMixerSnapshotChannel", "TPot"};

class FaderChTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 8;
        GetClassBroker()->Unregister(FindPXClassID("TCleanFeedBus"));
        GetClassBroker()->Register(FindPXClassID("TCleanFeedBus"), &TFaderChTestBus::Create, "faderchtest::TBus");
        GetClassBroker()->Unregister(FindPXClassID("TMixerSnapshotChannel"));
        GetClassBroker()->Register(FindPXClassID("TMixerSnapshotChannel"), &TFaderChTestSnapshot::Create,
                                   "faderchtest::TSnapshot");
        GetClassBroker()->Unregister(FindPXClassID("TPot"));
        GetClassBroker()->Register(FindPXClassID("TPot"), &TFaderChTestPot::Create, "faderchtest::TPot");
        // The value lists of the on/off flags and the automix groups come from the hardware definitions; the
        // project made afterwards takes them.
        Hwinfo_ns::RegisterHWInfoTypes();
        std::string Lists;
        for (const auto& [Name, Count] : {std::pair<const char*, int>{"ONOFF", 2}, {"AutomixGrp", 4}})
            for (int ID = 0; ID < Count; ++ID)
                Lists += std::string("<DEFINE type=\"") + Name + "\" Name=\"E" + std::to_string(ID) + "\" Value=\"" +
                         std::to_string(ID) + "\"/>";
        ASSERT_TRUE(Hardware.Import({{"master.xml", "<HARDWARE><INFO Version=\"0x09640000\"/>"
                                                    "<include>lists.xml</include></HARDWARE>"},
                                     {"lists.xml", "<defines>" + Lists + "</defines>"}}));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    }
    void TearDown() override {
        Ranges.clear();
        Root.reset();
        SetHWDBPort(&HWDB);
        for (const char* Name : FaderChDoubleClasses)
            GetClassBroker()->Unregister(FindPXClassID(Name));
        DeviceTest::TearDown();
    }

    // A console with the id, its audio section and logic; the console becomes the test's device.
    TBaseDevice* AddConsole(uint32_t ID = 5) {
        TBaseDevice* Made = AddDevice(13, ID);
        if (Made->GetAudio() == nullptr)
            Made->CreateConsoleChildren();
        if (Device == nullptr)
            Device = Made;
        return Made;
    }
    static TAudio& AudioOf(TBaseDevice& Console) {
        auto* Audio = dynamic_cast<TAudio*>(Console.GetAudio());
        if (Audio == nullptr)
            throw std::runtime_error("the console has no audio section");
        return *Audio;
    }
    TFaderCh& AddChannel(TBaseDevice* Console = nullptr) {
        auto* Made =
            dynamic_cast<TFaderCh*>(AudioOf(Console != nullptr ? *Console : *Device).GetFaderChs()->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no fader channel made");
        return *Made;
    }
    TFaderChTestMixer& AddMixer(uint8_t Number, TBaseDevice* Console = nullptr) {
        TBaseDevice& Owner = Console != nullptr ? *Console : *Device;
        auto* Mixer = new TFaderChTestMixer(Owner.GetVirtualMixers(), Number, AudioOf(Owner).GetCleanFeeds());
        Owner.GetVirtualMixers()->InsertElem(InvalidIndex, Mixer, false);
        return *Mixer;
    }
    TFaderChTestBus* Bus(uint32_t Index) {
        return dynamic_cast<TFaderChTestBus*>(AudioOf(*Device).GetCleanFeeds()->GetByIndex(Index));
    }
    uint32_t BusCount() { return AudioOf(*Device).GetCleanFeeds()->Size(); }
    TFaderChTestBus& AddBus() {
        auto* Made = dynamic_cast<TFaderChTestBus*>(AudioOf(*Device).GetCleanFeeds()->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no bus made");
        return *Made;
    }
    // A range of the console's register with the type code and format.
    TFaderChTestRange& AddRange(uint32_t Type, uint32_t Format, uint32_t Base) {
        Ranges.push_back(
            std::make_unique<TFaderChTestRange>(static_cast<uint8_t>(Device->GetID()), Type, Format, Base));
        Device->GetAudioIDRegister()->Register(Ranges.back().get());
        return *Ranges.back();
    }
    // Writes the value into the channel's audio-id property as an audio id of the project.
    int32_t SetAudio(TFaderCh& Channel, const char16_t* Name, uint32_t Value) {
        TAudioID Candidate(Root.get(), Value);
        return Channel.SetPropData(Name, TVAQPropertyData(static_cast<IVAQClass*>(&Candidate)));
    }
    // The descriptions saved in the undo manager's last step, "|" after each.
    std::u16string LastStepCaptions() {
        std::u16string Text;
        if (auto* Step = static_cast<TUndoStep*>(Root->GetUndoManager()->GetLastStep()))
            for (const auto& Saved : Step->SavedObjects)
                Text += std::u16string(Saved->Description) + u"|";
        return Text;
    }

public:
    // A property's number: an id's value, else the integer.
    uint32_t Number(TFaderCh& Channel, const char16_t* Name) {
        TVAQPropertyData Value;
        EXPECT_TRUE(Channel.GetPropData(Name, Value)) << UnicodeString(Name).ToUtf8();
        if (Value.GetKind() == pdkObject) {
            if (auto* Hex = dynamic_cast<THexNum<unsigned int>*>(Value.AsObject()))
                return Hex->GetValue();
            if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Value.AsObject()))
                return Reference->GetValue();
        }
        return Channel.GetPropValue<uint32_t>(Name);
    }
    void Set(TFaderCh& Channel, const char16_t* Name, uint32_t Value) {
        Channel.SetPropData(Name, TVAQPropertyData(static_cast<unsigned int>(Value)));
    }

protected:
    vaqtest::THWDBSandbox Hardware;
    TBaseDevice* Device = nullptr;
    std::vector<std::unique_ptr<TFaderChTestRange>> Ranges;
};

} // namespace faderchtest
