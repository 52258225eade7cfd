// Tests of what a console answers from its own objects: the display texts of the id properties through the id value
// texts, the fader lists of the fader selection repair, the system logics of global logics and logic sources, the
// processing objects that name DSP blocks, fader encoders, the deletion of units and the console network.
#include "PXRootTestSupport.h"

#include "TestSupport/HWDBFixture.h"
#include "VAQPXData/Audio/DSPProcessBlock.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXIDValueTexts.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <filesystem>
#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace deviceobjectanswertests {

namespace {

using namespace pxtest;

// The system functions of a device's logic by number.
constexpr uint32_t Pulse1 = 0;
constexpr uint32_t Pulse2 = 1;
constexpr uint32_t Pulse3 = 2;
constexpr uint32_t DeviceRunning = 3;
constexpr uint32_t PFLChannel = 12;
constexpr uint32_t PowerFailSlave = 22;
constexpr uint32_t AuxOnFader = 28;

// An object of the console with a fader selection, as keys and TFT controls carry one.
class TFaderSelector : public TPXObject {
public:
    explicit TFaderSelector(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"PFaderSel", Selection, ttypUInt16),
                                           PropMember(u"Mode", Mode, ttypUInt8)};
        AddProperties(Props);
        RefreshProject();
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint16_t Selection = 0;
    uint8_t Mode = 0;
};

// While it lives, id properties show their texts through the project's id value texts.
class TTextsInstalled {
public:
    TTextsInstalled() { SetIDValueTexts(&Texts); }
    ~TTextsInstalled() { SetIDValueTexts(nullptr); }
    TTextsInstalled(const TTextsInstalled&) = delete;
    TTextsInstalled& operator=(const TTextsInstalled&) = delete;

private:
    TPXIDValueTexts Texts;
};

class DeviceAnswers : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        // The constants a console takes before its units are fitted.
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 16;
        Table.Values[u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV"] = 8;
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
        SetHWDBPort(GetProcessHWDBPort());
        Manager = std::make_unique<TPXProjectManager>(
            TPXManagedRoot::Factory([](TPXProject* Root, uint32_t Stage) { Root->RunAfterLoadProcs(Stage); }));
        Manager->SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 6; });
        ASSERT_TRUE(Manager->NewProject(0));
        Console = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
        ASSERT_NE(Console, nullptr);
        Audio = Console->GetDeviceAudio();
        Logic = Console->GetDeviceLogic();
        ASSERT_NE(Audio, nullptr);
        ASSERT_NE(Logic, nullptr);
    }
    void TearDown() override {
        Manager.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        PXRootTest::TearDown();
    }
    TPXProject* Root() { return dynamic_cast<TPXManagedRoot*>(Manager->GetActiveProject())->Root(); }
    // The logic value of the console's system function.
    uint32_t SystemLogic(uint32_t Number) {
        const uint16_t Address = Console->GetSystemLogicAddress(Number);
        EXPECT_NE(Address, 0u) << "system function " << Number;
        return uint32_t{Console->GetDeviceID()} << 24 | Address;
    }
    // A logic id of the console that holds the value, as a source offered to a place.
    std::unique_ptr<TLogicID> Candidate(uint32_t Value) {
        auto ID = std::make_unique<TLogicID>(static_cast<IBlockObject*>(Console));
        *ID = TLogicID(Value, TLogicID::FlagTemporary);
        return ID;
    }
    static IVAQPropertyManager* PropertiesOf(IBlockObject* Object) {
        return Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TPXProjectManager> Manager;
    TBaseDevice* Console = nullptr;
    IAudio* Audio = nullptr;
    ILogic* Logic = nullptr;
};

// ---- id properties show the texts of their ids

TEST_F(DeviceAnswers, IdPropertiesShowTheTextsOfTheirIds) {
    IFaderCh* Channel = Audio->AddFaderChannel(1);
    ASSERT_NE(Channel, nullptr);
    IPXObject* ChannelObject = Channel->GetFaderChPXObject();
    IVAQPropertyManager* Properties = ChannelObject->AsPropertyManager();
    ISignalProvidingObject* Signals = Audio->GetSignalProvidingObject();
    IAudioIDProvider* VCA = Signals != nullptr ? Signals->GetAudioIDProviderAt(1) : nullptr;
    ASSERT_NE(VCA, nullptr);
    IAudioID* FirstVCA = VCA->GetAudioIDAt(0);
    ASSERT_NE(FirstVCA, nullptr);

    auto* Mic = dynamic_cast<TAudioID*>(Properties->GetPropValue<IVAQClass*>(u"MicSource"));
    ASSERT_NE(Mic, nullptr);
    Mic->SetValue(FirstVCA->GetAudioIDValue());
    TLogicID* Lamp = TLogicID::GetLogicIDProperty(ChannelObject, u"LampSource");
    TLogicID* Ready = TLogicID::GetLogicIDProperty(ChannelObject, u"ReadySignal");
    TLogicID* Mute = TLogicID::GetLogicIDProperty(ChannelObject, u"MuteCondition");
    ASSERT_NE(Lamp, nullptr);
    ASSERT_NE(Ready, nullptr);
    ASSERT_NE(Mute, nullptr);
    Lamp->SetValue(SystemLogic(DeviceRunning));
    Ready->SetValue(SystemLogic(PowerFailSlave));

    IPXObject* Delay = dynamic_cast<IPXObject*>(Logic->GetLogicDelays()->Add(InvalidIndex));
    ASSERT_NE(Delay, nullptr);
    TLogicID* DelaySource = TLogicID::GetLogicIDProperty(Delay, u"Source");
    ASSERT_NE(DelaySource, nullptr);
    DelaySource->SetValue(SystemLogic(PFLChannel));
    IVAQPropertyManager* Detector = PropertiesOf(Logic->GetLevelDetects()->Add(InvalidIndex));
    ASSERT_NE(Detector, nullptr);
    auto* DetectorSource = dynamic_cast<TAudioID*>(Detector->GetPropValue<IVAQClass*>(u"MCSOURCE_0"));
    ASSERT_NE(DetectorSource, nullptr);
    DetectorSource->SetValue(FirstVCA->GetAudioIDValue());

    // Without the texts the values show as numbers.
    EXPECT_EQ(Properties->GetPropText(u"LampSource", nullptr, u""),
              Platform::Format(u"%d", static_cast<int32_t>(Lamp->GetValue())));
    {
        TTextsInstalled Installed;
        EXPECT_EQ(Properties->GetPropText(u"MicSource", nullptr, u""), u"VCA 1");
        EXPECT_EQ(Properties->GetPropText(u"MicSource", nullptr, u""), FirstVCA->GetAudioIDText());
        EXPECT_EQ(Properties->GetPropText(u"LampSource", nullptr, u""), u"Device Running");
        EXPECT_EQ(Properties->GetPropText(u"ReadySignal", nullptr, u""), u"Power Fail Slave");
        EXPECT_EQ(Properties->GetPropText(u"MuteCondition", nullptr, u""), u"(not assigned)");
        EXPECT_EQ(Delay->AsPropertyManager()->GetPropText(u"Source", nullptr, u""), u"PFL Channel");
        EXPECT_EQ(Detector->GetPropText(u"MCSOURCE_0", nullptr, u""), u"VCA 1");
    }
    EXPECT_EQ(Properties->GetPropText(u"MicSource", nullptr, u""),
              Platform::Format(u"%d", static_cast<int32_t>(FirstVCA->GetAudioIDValue())));
}

TEST_F(DeviceAnswers, IdValueTextsTellWhetherTheValueNamesAnObject) {
    TPXIDValueTexts Texts;
    UnicodeString Text;
    EXPECT_TRUE(Texts.GetLogicIDText(Console, SystemLogic(DeviceRunning), Text));
    EXPECT_EQ(Text, u"Device Running");
    EXPECT_FALSE(Texts.GetLogicIDText(Console, 0, Text));
    EXPECT_EQ(Text, u"(not assigned)");
    // An address no provider answers for, a device the project lacks, no owner at all.
    EXPECT_FALSE(Texts.GetLogicIDText(Console, uint32_t{Console->GetDeviceID()} << 24 | 0x7FF0, Text));
    EXPECT_FALSE(Texts.GetLogicIDText(Console, 0x09000003, Text));
    EXPECT_FALSE(Texts.GetLogicIDText(nullptr, SystemLogic(DeviceRunning), Text));
    EXPECT_FALSE(Texts.GetAudioIDText(Console, 0, Text));
    EXPECT_FALSE(Texts.GetAudioIDText(Console, 0x09000010, Text));
    EXPECT_FALSE(Texts.GetAudioIDText(nullptr, 0x09000010, Text));
    EXPECT_FALSE(Texts.GetPotIDText(Console, 0x09000010, Text));
    EXPECT_FALSE(Texts.GetPotIDText(nullptr, 0, Text));
}

// The on/off switches take their two values from the hardware definitions' list: both are ids of the list, each
// shown as its own provider's text; without the list every value is "(invalid)".
TEST_F(DeviceAnswers, OnOffFlagsOfAFaderChannelTakeTheirValues) {
    IFaderCh* Channel = Audio->AddFaderChannel(1);
    ASSERT_NE(Channel, nullptr);
    IVAQPropertyManager* Properties = Channel->GetFaderChPXObject()->AsPropertyManager();
    for (const char16_t* Name : {u"AutoOn", u"Pagebreak"}) {
        const std::string Text = UnicodeString(Name).ToUtf8();
        Properties->SetPropData(Name, TVAQPropertyData(1u));
        const UnicodeString On = Properties->GetPropText(Name, nullptr, u"");
        Properties->SetPropData(Name, TVAQPropertyData(0u));
        const UnicodeString Off = Properties->GetPropText(Name, nullptr, u"");
        EXPECT_NE(On, u"(invalid)") << Text;
        EXPECT_NE(Off, u"(invalid)") << Text;
        EXPECT_NE(On, Off) << Text;
    }
}

// ---- fader lists

TEST_F(DeviceAnswers, FaderSelectionsThatNameAPresentFaderStay) {
    auto* Fader = dynamic_cast<TFader*>(Audio->GetFaders()->Add(InvalidIndex));
    ASSERT_NE(Fader, nullptr);
    const uint32_t FaderNumber = Fader->GetItemID();
    ASSERT_LT(FaderNumber, 0xFCu);
    ASSERT_NE(Console->GetFaderEncoderByNumber(5), nullptr);
    uint32_t Missing = 0;
    while (Missing == FaderNumber)
        ++Missing;
    ASSERT_TRUE(Console->HasFaderListEntry(1, FaderNumber));
    ASSERT_FALSE(Console->HasFaderListEntry(1, Missing));

    struct TCase {
        const char* Name;
        uint16_t Value;
        uint16_t After;
    } Cases[] = {
        {"a present fader", static_cast<uint16_t>(FaderNumber), static_cast<uint16_t>(FaderNumber)},
        {"a missing fader", static_cast<uint16_t>(Missing), 0x40FC},
        {"no fader number", 0x00FD, 0x40FC},
        {"a present encoder", 0x8005, 0x8005},
        {"a missing encoder", 0x8006, 0x40FC},
        {"the first kind", 0x4003, 0x4003},
    };
    TFaderSelector Selector(Console);
    ASSERT_EQ(Selector.GetDevice(), static_cast<IBaseDevice*>(Console));
    for (const TCase& Case : Cases) {
        Selector.SetPropValue(u"PFaderSel", Case.Value);
        FixPFaderSel(&Selector);
        EXPECT_EQ(Selector.GetPropValue<uint16_t>(u"PFaderSel"), Case.After) << Case.Name;
    }
    EXPECT_FALSE(Console->HasFaderListEntry(2, 0));
    EXPECT_FALSE(Console->HasFaderListEntry(3, FaderNumber));
}

TEST_F(DeviceAnswers, FaderEncodersAreMadeOnceByNumber) {
    EXPECT_EQ(Console->GetFaderEncoderByNumber(0), nullptr);
    IPXObject* Third = Console->GetFaderEncoderByNumber(3);
    ASSERT_NE(Third, nullptr);
    EXPECT_EQ(Console->GetFaderEncoderByNumber(3), Third);
    EXPECT_EQ(Console->GetFaderEncoders()->Size(), 1u);
    EXPECT_TRUE(Console->HasFaderListEntry(2, 3));
}

// ---- system logics

TEST_F(DeviceAnswers, SystemLogicsAreTheLogicsFunctions) {
    const uint16_t First = Console->GetSystemLogicAddress(Pulse1);
    ASSERT_NE(First, 0u);
    for (uint32_t Number : {Pulse2, Pulse3, DeviceRunning, PowerFailSlave, AuxOnFader})
        EXPECT_EQ(Console->GetSystemLogicAddress(Number), First + Number) << Number;
    EXPECT_EQ(Console->GetSystemLogicAddress(29), 0u) << "there are 29 functions";
    auto* Clone = dynamic_cast<TBaseDevice*>(Manager->NewDevice(12));
    ASSERT_NE(Clone, nullptr);
    EXPECT_EQ(Clone->GetSystemLogicAddress(Pulse1), 0u) << "a device without logic has none";
}

TEST_F(DeviceAnswers, AGlobalLogicRefusesThePulses) {
    IGlobalLogic* Made = Root()->GetGlobalDataObject()->GetOrAddGlobalLogic(1);
    auto* Global = dynamic_cast<TGlobalLogic*>(Made);
    ASSERT_NE(Global, nullptr);
    struct TCase {
        uint32_t Function;
        bool Accepted;
    } Cases[] = {{Pulse1, false}, {Pulse2, false}, {Pulse3, false}, {DeviceRunning, true}};
    for (const TCase& Case : Cases) {
        auto Source = Candidate(SystemLogic(Case.Function));
        EXPECT_EQ(Global->CanReference(&Global->GetSource(), Source.get()), Case.Accepted) << Case.Function;
    }
}

TEST_F(DeviceAnswers, SystemFunctionsAPlaceOutsideTheTFTRefuses) {
    IFaderCh* Channel = Audio->AddFaderChannel(1);
    ASSERT_NE(Channel, nullptr);
    TLogicID* Lamp = TLogicID::GetLogicIDProperty(Channel->GetFaderChPXObject(), u"LampSource");
    ASSERT_NE(Lamp, nullptr);
    struct TCase {
        uint32_t Function;
        bool Accepted;
    } Cases[] = {{PowerFailSlave, false}, {PFLChannel, false}, {AuxOnFader, true}, {DeviceRunning, true}};
    for (const TCase& Case : Cases) {
        auto Source = Candidate(SystemLogic(Case.Function));
        ASSERT_EQ(Source->GetKind(), 9);
        EXPECT_EQ(Lamp->IsAccepted(Source.get(), false), Case.Accepted) << Case.Function;
    }
}

// ---- processing objects by object ID

TEST_F(DeviceAnswers, DSPBlocksNameTheConsolesProcessingObjects) {
    IBlockObject* Fixed = Audio->GetFixedProcs()->Add(InvalidIndex);
    IBlockObject* Detector = Logic->GetLevelDetects()->Add(InvalidIndex);
    IBlockObject* Downmix = Audio->GetDownmixes()->Add(InvalidIndex);
    IFaderCh* Channel = Audio->AddFaderChannel(2);
    ASSERT_NE(Fixed, nullptr);
    ASSERT_NE(Detector, nullptr);
    ASSERT_NE(Downmix, nullptr);
    ASSERT_NE(Channel, nullptr);
    IPXObject* ChannelObject = Channel->GetFaderChPXObject();
    EXPECT_EQ(Console->FindMultiChFaderCh(ChannelObject->AsBlockObject()->GetID()), nullptr)
        << "a channel that is no multichannel one";
    ChannelObject->AsPropertyManager()->SetPropValue(u"MultiChannel", uint8_t{1});

    IFittingProcessor* Fitter = Console->GetDSPFitter();
    ASSERT_NE(Fitter, nullptr);
    IBOBaseVector* Blocks = Fitter->GetUnassignedProcs();
    ASSERT_NE(Blocks, nullptr);
    const auto NameOf = [&](int32_t Type, IBlockObject* Object) {
        auto* Block = dynamic_cast<TDSPProcessBlock*>(Blocks->Add(InvalidIndex));
        EXPECT_NE(Block, nullptr);
        if (Block == nullptr)
            return UnicodeString();
        Block->SetID(Object->GetID(), 0);
        Block->SetProcessType(Type);
        return Block->GetBlockName();
    };
    const auto Label = [](IBlockObject* Object) { return dynamic_cast<IPXObject*>(Object)->GetName(); };
    EXPECT_EQ(NameOf(0x1200, Fixed), dynamic_cast<IFixedProc*>(Fixed)->GetFixedProcName());
    EXPECT_EQ(NameOf(0x1202, Detector), dynamic_cast<ILevelDetect*>(Detector)->GetLevelDetectName());
    EXPECT_EQ(NameOf(0x1219, ChannelObject->AsBlockObject()), Channel->GetFaderChName());
    EXPECT_EQ(NameOf(0x1320, Downmix), Label(Downmix));
    for (uint32_t Index = 0; Index < Blocks->Size(); ++Index) {
        auto* Block = dynamic_cast<TDSPProcessBlock*>(Blocks->GetByIndex(Index));
        ASSERT_NE(Block, nullptr);
        EXPECT_EQ(Block->GetBlockName().find(u"(unknown"), UnicodeString::npos) << Block->GetBlockName().ToUtf8();
    }
    EXPECT_EQ(Console->FindFixedProc(Fixed->GetID() + 100), nullptr);
    EXPECT_EQ(Console->FindLevelDetect(Detector->GetID() + 100), nullptr);
    EXPECT_EQ(Console->FindDownmix(Downmix->GetID() + 100), nullptr);
}

// The console's loudness level goes to its loudness detectors, and to no other detector.
TEST_F(DeviceAnswers, TheLoudnessLevelIsCopiedIntoTheLoudnessDetectors) {
    IVAQPropertyManager* Loudness = PropertiesOf(Logic->GetLevelDetects()->Add(InvalidIndex));
    IVAQPropertyManager* Peak = PropertiesOf(Logic->GetLevelDetects()->Add(InvalidIndex));
    ASSERT_NE(Loudness, nullptr);
    ASSERT_NE(Peak, nullptr);
    Loudness->SetPropData(u"Mode", TVAQPropertyData(2u));
    Peak->SetPropData(u"Mode", TVAQPropertyData(1u));
    ASSERT_EQ(dynamic_cast<ILevelDetect*>(Loudness)->GetLevelDetectMode(), 2u);
    Console->SetPropValue(u"LevelR128", int8_t{-23});
    EXPECT_EQ(Loudness->GetPropValue<int8_t>(u"Correlation"), -23);
    EXPECT_EQ(Peak->GetPropValue<int8_t>(u"Correlation"), 0);
}

// ---- units and the console network

TEST_F(DeviceAnswers, AUnitIsDeletedThroughTheDeviceWhenItIsTheDevicesOwn) {
    IIOUnit* Card = Console->InsertIOUnit(401, 0, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(Card, nullptr);
    const uint32_t ID = Card->GetUnitBlockID();
    auto* Other = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Other, nullptr);
    EXPECT_FALSE(Other->DeleteIOUnit(Card)) << "a unit of another device";
    EXPECT_FALSE(Console->DeleteIOUnit(static_cast<IIOUnit*>(nullptr)));
    EXPECT_TRUE(Console->DeleteIOUnit(Card));
    EXPECT_EQ(Console->GetIOUnit(ID), nullptr);
}

// A unit made through the device's interface takes the id asked for, or the lowest free one; an id in use, a type
// the database lacks or an owner (a package's members are its stored ones) makes none.
TEST_F(DeviceAnswers, AUnitIsMadeThroughTheInterfaceAtAFreeID) {
    IBaseDevice* Device = Console;
    IIOUnit* First = Device->CreateIOUnit(401, 0, 0, false, 0);
    ASSERT_NE(First, nullptr);
    const auto ID = static_cast<uint16_t>(First->GetUnitBlockID());
    EXPECT_EQ(Device->CreateIOUnit(401, 0, 0, false, ID), nullptr) << "the id is in use";
    EXPECT_EQ(Device->CreateIOUnit(987654, 0, 0, false, 0), nullptr) << "no such part";
    const uint32_t Units = Device->GetIOUnitCount();
    EXPECT_EQ(Device->CreateIOUnit(401, 2, ID, true, 0), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), Units);
}

TEST_F(DeviceAnswers, OnlyAConsoleIsInTheConsoleNetwork) {
    EXPECT_TRUE(Console->IsInConsoleNetwork());
    auto* Clone = dynamic_cast<TBaseDevice*>(Manager->NewDevice(12));
    ASSERT_NE(Clone, nullptr);
    EXPECT_FALSE(Clone->IsInConsoleNetwork());
}

} // namespace

} // namespace deviceobjectanswertests
