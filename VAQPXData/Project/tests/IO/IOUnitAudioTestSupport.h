// The setting of the unit-audio and channel-record tests: a card whose signal and channel records the unit builds
// its channels from, a console device with its audio address space and its audio section, stand-ins for the
// section's routings, stream configurations, fader channels and selector lists, and a project that records its undo
// steps and notifications and keeps a register of audio ids.
#pragma once

#include "IOChannelTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/MixerIntf.h"

namespace iounitaudiotest {

using namespace iochantest;

inline constexpr uint32_t AudioCardType = 5104;
inline constexpr uint32_t AudioCardPreviousType = 5105;

inline const char* const AudioMaster = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include>"
                                       "<include>iochan.xml</include><include>iounitaudio.xml</include></HARDWARE>";

// Inputs: mono 0, mono 1, stereo 2-3, stereo 4-5 with a record at 5 that it covers, a stream receiver at 6, mono 7.
// Outputs: mono 0, mono 1, stereo 2-3. The part re-initialises input 1 after an exchange from type 5105.
inline const char* const AudioParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="TestAudioCard" Value="5104"/>
    <DEFINE type="PartType" Name="TestAudioCardOld" Value="5105"/>
  </DEFINES>
  <PARTLIST>
    <PART typeid="$TestAudioCard" name="Test Audio Card" defaultlabel="AC" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <INTERFACE PortID="1" Name="Port A" Type="CardPort"/>
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="Mic 1" Offset="0" Range="1" Type="$Three" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Mic 2" Offset="1" Range="1" Type="$Three" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Line 3-4" Offset="2" Range="2" Type="$Three" Format="$Stereo" Assoc="1"/>
          <CHANNEL Name="Line 5-6" Offset="4" Range="2" Type="$Three" Format="$Stereo" Assoc="1"/>
          <CHANNEL Name="Line 6" Offset="5" Range="1" Type="$Three" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Stream In" Offset="6" Range="1" Type="$StreamRx" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Mic 8" Offset="7" Range="1" Type="$Three" Format="$Mono" Assoc="1"/>
        </SIGNAL>
        <SIGNAL SignalID="2" Type="$UnitIO" Output="$Output">
          <CHANNEL Name="Out 1" Offset="0" Range="1" Type="$Routed" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Out 2" Offset="1" Range="1" Type="$Routed" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Out 3-4" Offset="2" Range="2" Type="$Routed" Format="$Stereo" Assoc="1"/>
        </SIGNAL>
        <RELATION key="EXCHANGE_5105_REINIT_AUDIO" terms="1"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// One small class for the records of the audio section the channels use: routings (a "Source" audio id and
// "MuteLogics"), stream configurations (a "Source" text), fader channels (a "Source" audio id and a label),
// selector source lists and their sources ("SourceLeft", "SourceRight" and a label).
class TChannelRecordDouble : public TPXObject,
                             public IOutputRouting,
                             public IAES67StreamConfig,
                             public IFaderCh,
                             public ISelSourceList,
                             public ISelectorSource {
public:
    explicit TChannelRecordDouble(IBlockObject* Parent)
        : TPXObject(Parent, 0, false, 0), Source(this, AudioRegisterOf(Parent), u"Source") {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"MuteLogics", MuteLogics, ttypUInt8),
            PropHeld(u"Source", ttypText127),
        };
        AddProperties(Props);
    }
    ~TChannelRecordDouble() override { delete Sources; }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TChannelRecordDouble(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    static TValueRegister* AudioRegisterOf(IBlockObject* Parent) {
        for (IBlockObject* Up = Parent; Up != nullptr; Up = Up->GetParent())
            if (auto* Project = dynamic_cast<IPXProject*>(Up))
                return Project->GetValueRegister(AudioIDBits::AudioIDRegisterNumber);
        return nullptr;
    }
    // ---- routings
    IPXObject* GetRoutingPXObject() override { return this; }
    IAudioID* GetRoutingSource() override { return Source.IsSet() ? &Source : nullptr; }
    IAudioID* GetRoutingSourceID() override { return &Source; }
    // ---- stream configurations
    IPXObject* GetPXObject() override { return this; }
    // ---- fader channels
    uint8_t GetFaderMixerNumber() override { return 0; }
    IPXObject* GetFaderChPXObject() override { return this; }
    IAudioID* GetFaderChSource() override { return &Source; }
    // ---- selector source lists and their sources
    IPXObject* GetSelSourceListPXObject() override { return this; }
    IBOBaseVector* GetSelSources() override {
        if (Sources == nullptr)
            Sources = new TPXObjectVec(FindPXClassID("TSelSource"), this, 1, u"SelSource", 0);
        return Sources;
    }
    IBlockObject* FindSourceOf(IAudioID*) override { return nullptr; }
    void SetSelSourceValues(uint32_t L, uint32_t R) override {
        Left = L;
        Right = R;
    }
    uint32_t GetSourceLeftValue() override { return Left; }
    uint32_t GetSourceRightValue() override { return Right; }

    TAudioID Source;
    uint8_t MuteLogics = 0;
    uint32_t Left = 0;
    uint32_t Right = 0;
    TPXObjectVec* Sources = nullptr;
};

inline const char* const ChannelRecordClasses[] = {"TOutputRouting", "TAES67StreamConfig", "TFaderCh", "TSelSourceList",
                                                   "TSelSource"};

// An undo manager that keeps the caption of every step.
class TCaptionUndo : public TUndoManager {
public:
    using TUndoManager::TUndoManager;
    void SaveObject(IBlockObject* Object, const UnicodeString& Action, const UnicodeString& Name,
                    const UnicodeString& Value) override {
        Captions.push_back(Action);
        TUndoManager::SaveObject(Object, Action, Name, Value);
    }
    size_t Count(const UnicodeString& Caption) const {
        return static_cast<size_t>(std::count(Captions.begin(), Captions.end(), Caption));
    }
    std::vector<UnicodeString> Captions;
};

class TAudioTestProject : public TOrderingProject {
public:
    TAudioTestProject() : Steps(this) {}
    ~TAudioTestProject() override { Steps.DeleteHistory(); }
    IUndoManager* GetProjectUndoManager() override { return &Steps; }
    TValueRegister* GetValueRegister(uint32_t Number) override {
        return Number == AudioIDBits::AudioIDRegisterNumber ? &AudioIDs : TOrderingProject::GetValueRegister(Number);
    }
    void NotifyChangeCtrl(int32_t Code, intptr_t Param) override { Notices.push_back({Code, Param}); }
    TCaptionUndo Steps;
    TValueRegister AudioIDs;
    std::vector<std::pair<int32_t, intptr_t>> Notices;
};

// The device's wizard data with its property "WizMode".
class TWizardDouble : public TPXObject {
public:
    TWizardDouble() : TPXObject(nullptr, 0, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"WizMode", WizMode, ttypInt32)};
        AddProperties(Props);
    }
    int32_t WizMode = 0;
};

// A console with the two root ranges of its audio address space, its audio section and its wizard data.
class TAudioDevice : public TChannelDevice {
public:
    explicit TAudioDevice(IBlockObject* Parent) : TChannelDevice(Parent, 1), Register(this) {
        for (uint32_t Root = 0; Root < 2; ++Root) {
            TAudioIDCreationInfo Info(0, 3, 0x8000, Root == 1);
            Roots[Root] = new TAudioIDProvider(this, &Info, TAudioIDProvider::FirstRootID + Root);
        }
        Section = new TAudio(this, 8);
    }
    ~TAudioDevice() override {
        delete Units;
        Units = nullptr;
        delete Section;
        delete Roots[1];
        delete Roots[0];
    }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) override { return Roots[Index == 1 ? 1 : 0]; }
    IAudioProviderIDs* GetAudioIDRegister() override { return &Register; }
    IAudio* GetDeviceAudio() override { return Section; }
    IPXObject* GetWizardData() override { return &Wizard; }
    // The level setters record (channel id, level; "by the unit" as 1000).
    bool ApplyChannelLevel(IPXObject* Channel, int8_t Level, IIOUnit*) override {
        LevelCalls.emplace_back(Channel->AsBlockObject()->GetID(), Level);
        return true;
    }
    bool ApplyDeviceLevel(IPXObject* Channel, IIOUnit*) override {
        LevelCalls.emplace_back(Channel->AsBlockObject()->GetID(), 1000);
        return true;
    }

    std::vector<std::pair<uint32_t, int32_t>> LevelCalls;
    TAPIDRegister Register;
    TAudioIDProvider* Roots[2] = {};
    TAudio* Section = nullptr;
    TWizardDouble Wizard;
};

class IOUnitAudioTest : public pxtest::PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        for (const char* Name : ChannelRecordClasses) {
            const TVAQClassID* ID = FindPXClassID(Name);
            Replaced.push_back({ID, GetClassBroker()->IsRegistered(ID)});
            GetClassBroker()->Unregister(ID);
            GetClassBroker()->Register(ID, &TChannelRecordDouble::Create, "iounitaudiotest::TChannelRecordDouble");
        }
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", AudioMaster},
                                      {"io.xml", iotest::IOParts},
                                      {"iochan.xml", ChannelParts},
                                      {"iounitaudio.xml", AudioParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        SetDefaultModeBit(0);
        WasShowing = Vaqinfo_ns::InfoFormatter().MessageDisplay();
        Vaqinfo_ns::SetMsgFormHost(&Host);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        Project = std::make_unique<TAudioTestProject>();
        Device = new TAudioDevice(Project.get());
    }
    void TearDown() override {
        delete Device;
        Device = nullptr;
        Project.reset();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(WasShowing);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        SetDefaultModeBit(0);
        SetHWDBPort(&HWDB);
        Hardware.reset();
        for (auto [ID, Was] : Replaced) {
            GetClassBroker()->Unregister(ID);
            (void)Was;
        }
        PXRootTest::TearDown();
    }

    // A unit of the audio card with its channels built.
    TIOUnit* AddAudioUnit(uint32_t ID = 10) {
        TIOUnit* Unit = Device->AddUnit(ID, AudioCardType);
        Unit->SetModeBitsRaw(1);
        Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
        return Unit;
    }
    static TIOChannel* ChannelWithID(TIOUnit* Unit, uint32_t ID) {
        return dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByID(ID));
    }
    static std::vector<uint32_t> ChannelIDs(TIOUnit* Unit) {
        std::vector<uint32_t> IDs;
        for (uint32_t Index = 0; Index < Unit->GetChannels()->Size(); ++Index)
            IDs.push_back(Unit->GetChannels()->GetByIndex(Index)->GetID());
        return IDs;
    }
    // The base of the unit's provider of the direction.
    static uint32_t BaseOf(TIOUnit* Unit, bool Output) {
        for (uint32_t Index = 0; Index < Unit->GetAudioIDProviderCount(); ++Index)
            if (IAudioIDProvider* Provider = Unit->GetAudioIDProviderAt(Index); Provider->IsOutput() == Output)
                return Provider->GetAddr();
        return 0xFFFF;
    }
    TAudioTestProject& Proj() { return static_cast<TAudioTestProject&>(*Project); }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TOrderingProject> Project;
    TAudioDevice* Device = nullptr;
    TChannelMsgHost Host;
    bool WasShowing = false;
    std::vector<std::pair<const TVAQClassID*, bool>> Replaced;
};

} // namespace iounitaudiotest
