// Tests of the device object: its members and properties, kind and model text, naming, its stream and device file,
// and its deletion.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace basedevicetests {

namespace {

using namespace devicetest;

std::vector<uint8_t> WriteValues(IBlockObject& Object, uint32_t Flags) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

// An I/O configuration that lists AES67 streams.
class TStreamingIOConfig : public TPXObject, public IDeviceObjectLists {
public:
    explicit TStreamingIOConfig(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TIOConfig"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TStreamingIOConfig(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    void ListObjects(uint32_t Selector, std::vector<IPXObject*>& Objects) override {
        if (Selector == SelAES67Streams && Streams)
            Objects.push_back(this);
    }
    static inline bool Streams = true;
};

// A stream name entered in the project's register of stream names.
class TDeviceStreamName : public IRegisteredValue, public IStreamNameID {
public:
    TDeviceStreamName(TValueRegister& Register, const char16_t* Text) : FRegister(Register), Text(Text) {
        FRegister.insert(this);
    }
    ~TDeviceStreamName() override { FRegister.erase(this); }
    IBlockObject* GetOwner() override { return nullptr; }
    int32_t GetIDInRegister() override { return FRegister.GetIDOf(this); }
    void Register() override { FRegister.insert(this); }
    void Unregister() override { FRegister.erase(this); }
    TValueRegister* GetRegister() override { return &FRegister; }
    IBlockObject* GetParent() override { return nullptr; }
    bool SetParent(IBlockObject*) override { return false; }
    UnicodeString GetStreamText() override { return Text; }
    int32_t SetStreamText(const UnicodeString& NewText) override {
        if (NewText == Text)
            return 0;
        Text = NewText;
        return 1;
    }

private:
    TValueRegister& FRegister;

public:
    UnicodeString Text;
};

using BaseDevice = DeviceTest;

// ---- construction

TEST_F(BaseDevice, ConstructionGivesMembersPropertiesAndFlags) {
    TBaseDevice* Device = AddDevice(13);
    EXPECT_TRUE(Device->GetStateBit3());
    EXPECT_EQ(Device->GetTypeTag(), u"Device");
    EXPECT_EQ(Device->GetName(), u"Device");
    struct TMember {
        TPXObjectVec* Vector;
        uint32_t ID;
        const char16_t* Name;
    } Members[] = {
        {Device->GetConsoleNets(), 26, u"ConsoleNet"},
        {Device->GetVirtualMixers(), 12, u"VMixer"},
        {Device->GetMixerSnapshots(), 18, u"MXSnap"},
        {Device->GetSnapshotChannels(), 19, u"SnapshotChannel"},
        {Device->GetSnapshotPositions(), 21, u"SnapshotChannelPos"},
        {Device->GetVirtualKeys(), 22, u"VIRTUALKEY"},
        {Device->GetIOUnits(), 23, u"IOUnit"},
        {Device->GetThirdPartyUnits(), 31, u"ThirdPartyUnit"},
        {Device->GetFaderEncoders(), 28, u"FaderEncoder"},
        {Device->GetOverrideValues(), 33, u"OverrideValue"},
    };
    for (const TMember& Member : Members) {
        EXPECT_EQ(Member.Vector->GetID(), Member.ID) << UnicodeString(Member.Name).ToUtf8();
        EXPECT_EQ(UnicodeString(Member.Vector->GetContainerName()), Member.Name);
    }
    EXPECT_EQ(Device->GetMixerSnapshots()->GetBlockFlags() & 128, 128);
    EXPECT_EQ(Device->GetFirstAudioIDProvider()->GetID(), 64u);
    EXPECT_EQ(Device->GetSecondAudioIDProvider()->GetID(), 65u);
    EXPECT_EQ(Device->GetWidescreenMarker(), TBaseDevice::WidescreenUnknown);
    EXPECT_EQ(Device->GetItemIDProvider() != nullptr, true);

    TObjectsList Names;
    Device->ListDynaProps(Names, FixedPropGroup);
    const char16_t* Expected[] = {
        u"Name",
        u"ProjectID",
        u"LastChange",
        u"LegacyWizMode",
        u"LegacyWizType",
        u"ConsoleType",
        u"LLRRSingleChannelMode",
        u"SendLogicControl",
        u"XDRedundancy",
        u"TFTAutoAssignment",
        u"InputMeterTimeAttack",
        u"InputMeterTimeRelease",
        u"Crossfade",
        u"LevelDigt",
        u"LevelAnlg",
        u"LevelR128",
        u"PrepWithFaderLogicID",
        u"ESAM2OffLogicID",
        u"MasterALogicID",
        u"MasterBLogicID",
        u"SerialProtoType",
        u"DraftDevice",
        u"WizMode",
        u"WizType",
        u"WizardsConfigVersion",
        u"LogoID",
        u"ControllerType",
        u"ForceLoadCounter",
    };
    ASSERT_EQ(Names.size(), std::size(Expected));
    for (size_t I = 0; I < Names.size(); ++I)
        EXPECT_EQ(Names[I].name, Expected[I]) << I;
    // Bits share their words: each property reads back only its own bits.
    Device->SetPropValue(u"ConsoleType", uint8_t{3});
    Device->SetPropValue(u"LLRRSingleChannelMode", uint8_t{1});
    Device->SetPropValue(u"InputMeterTimeRelease", uint8_t{200});
    Device->SetPropValue(u"WizType", uint8_t{1});
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"LegacyWizType"), 0);
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"ConsoleType"), 3);
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"InputMeterTimeAttack"), 0);
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"InputMeterTimeRelease"), 200);
    EXPECT_TRUE(Device->IsWizType1());
    EXPECT_EQ(Device->GetWizType(), 1);
    EXPECT_FALSE(Device->SetWizType(1));
    EXPECT_TRUE(Device->SetWizType(2));
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"WizMode"), 0);
    // The two master logics: one text for both ids, the property names tell them apart.
    EXPECT_EQ(Device->GetDeviceLogicID(2)->GetName(), Device->GetDeviceLogicID(3)->GetName());
    EXPECT_EQ(Device->GetDeviceLogicID(2)->GetName(), u"MasterA Logic");
}

TEST_F(BaseDevice, KindFollowsTheHoldingListAndConsoleMembersOnlyForConsoles) {
    struct TCase {
        uint32_t List;
        int32_t Kind;
        const char16_t* Model;
    } Cases[] = {
        {6, 11, u"Unsupported Device"},
        {8, 11, u"Unsupported Device"},
        {10, 6, u"Third Party Device"},
        {13, 7, u"Series 74"},
        {17, 12, u"Clone"},
        {9, 0, u"0"},
        {5, 0, u"0"},
    };
    uint32_t ID = 64;
    for (const TCase& Case : Cases) {
        TBaseDevice* Device = AddDevice(Case.List, ID++);
        EXPECT_EQ(Device->GetDeviceKind(), Case.Kind) << Case.List;
        EXPECT_EQ(Device->GetTypeName(), Case.Model) << Case.List;
        EXPECT_EQ(Device->IsConsole(), Case.Kind == 7);
    }
    TBaseDevice Loose(nullptr);
    EXPECT_EQ(UnicodeString(Loose.GetElemName()), u"BaseDev"); // in a list the element takes its class name
    EXPECT_EQ(Loose.GetDeviceKind(), 0);
    EXPECT_EQ(Loose.GetTypeName(), u"0");
}

// A member whose construction throws: the device releases what it made and the exception reaches the
// caller; nothing of the device stays behind.
TEST_F(BaseDevice, AMemberThatThrowsLeavesNoHalfMadeDevice) {
    struct TThrowing {
        static IVAQClass* Create(IBlockObject*, TVAQClassInfo*&) { throw std::runtime_error("member refused"); }
    };
    const int64_t Devices = TBaseDevice::GetDeviceCount();
    const int64_t Ranges = TAudioIDProvider::GetInstanceCount();
    GetClassBroker()->Unregister(FindPXClassID("TIOConfig"));
    GetClassBroker()->Register(FindPXClassID("TIOConfig"), &TThrowing::Create, "basedevicetests::TThrowing");
    TPXObjectVec* List = ListOf(13);
    const uint32_t Before = List->Size();
    EXPECT_THROW(TBaseDevice Device(List), std::runtime_error);
    GetClassBroker()->Unregister(FindPXClassID("TIOConfig"));
    EXPECT_EQ(TBaseDevice::GetDeviceCount(), Devices);
    EXPECT_EQ(TAudioIDProvider::GetInstanceCount(), Ranges);
    EXPECT_EQ(List->Size(), Before);
    // The next device of the list is made as usual.
    EXPECT_NE(AddDevice(13, 64)->GetFittingProcessor(), nullptr);
}

// Objects of the device lists go after the root's own parts: one that adds or takes back an after-load
// procedure while the root is destroyed reaches nothing of what is gone, and adds nothing.
TEST_F(BaseDevice, AfterLoadProceduresAreLeftAloneWhileTheRootGoes) {
    struct TLeaving : TPXObject {
        TLeaving(IBlockObject* Parent, bool& Added) : TPXObject(Parent, 0, false, 0), Added(Added) {}
        ~TLeaving() override {
            if (IPXProject* Project = GetProject()) {
                Project->RemoveObjectAfterLoadProc(7, &Nothing, this);
                Added = Project->AddObjectAfterLoadProc(7, &Nothing, this);
            }
        }
        static void Nothing(void*, TPXProject*) {}
        bool& Added;
    };
    bool Added = true;
    TPXObjectVec* List = ListOf(8);
    List->InsertElem(InvalidIndex, new TLeaving(List, Added), false);
    ASSERT_TRUE(Root->AddObjectAfterLoadProc(7, &TLeaving::Nothing, this));
    Root.reset();
    EXPECT_FALSE(Added);
}

TEST_F(BaseDevice, ConsoleMembersAreMadeOnlyWhenTheirClassIsRegistered) {
    GetClassBroker()->Unregister(FindPXClassID("TIOConfig"));
    GetClassBroker()->Register(FindPXClassID("TIOConfig"), &TStreamingIOConfig::Create, "basedevicetests::TIOConfig");
    TBaseDevice* Console = AddDevice(13, 64);
    TBaseDevice* Other = AddDevice(8, 65);
    GetClassBroker()->Unregister(FindPXClassID("TIOConfig"));
    ASSERT_NE(Console->GetIOConfig(), nullptr);
    EXPECT_EQ(Console->GetIOConfig()->GetID(), 29u);
    EXPECT_EQ(Other->GetIOConfig(), nullptr);
    // The TFT scheme is registered: the console makes it as its member 15.
    ASSERT_NE(Console->GetTFTSchemeObject(), nullptr);
    EXPECT_EQ(Console->GetTFTSchemeObject()->GetID(), 15u);
    // The DSP fitting is registered: the console makes it as its member 16.
    ASSERT_NE(Console->GetFittingProcessor(), nullptr);
    EXPECT_EQ(Console->GetFittingProcessor()->GetID(), 16u);
    EXPECT_EQ(Console->GetDSPFitter(), dynamic_cast<IFittingProcessor*>(Console->GetFittingProcessor()));
    EXPECT_EQ(Console->GetTreeChildCount(), 4u);
    EXPECT_EQ(Console->GetTreeChild(3), Console->GetTFTSchemeObject());
    EXPECT_EQ(Other->GetAudio(), nullptr);
    EXPECT_EQ(Console->GetTreeChild(9), nullptr);
}

TEST_F(BaseDevice, ModelTextOfConsoles) {
    vaqtest::THWDBSandbox HW;
    const std::string Controller = "CONTROLLER_PRIORITY";
    ASSERT_TRUE(HW.Import(DeviceParts("0x0A000000", DevicePart(2003, {{"CONTROLLER_PRIORITY", 1}}) +
                                                        DevicePart(8583, {{"CONTROLLER_PRIORITY", 1}}) +
                                                        DevicePart(2074, {{"CONTROLLER_PRIORITY", 1}}))));
    SetHWDBPort(GetProcessHWDBPort());
    struct TCase {
        uint32_t Part;
        uint8_t WizMode;
        const char16_t* Model;
        const char16_t* ModelName;
    } Cases[] = {
        {2003, 0, u"74/KC3", u"KC3"}, {8583, 0, u"74/KA", u"KA"},   {2074, 0, u"Series 74", u"Series 74"},
        {2003, 3, u"74/NB2", u"NB2"}, {8583, 1, u"74/NA2", u"NA2"}, {0, 0, u"Series 74", u"Series 74"},
    };
    uint32_t ID = 64;
    for (const TCase& Case : Cases) {
        TBaseDevice* Device = AddDevice(13, ID++);
        if (Case.Part != 0)
            AddUnits(*Device, {{1, Case.Part}});
        Device->SetPropValue(u"WizMode", Case.WizMode);
        EXPECT_EQ(Device->GetTypeName(), Case.Model) << Case.Part << " " << int(Case.WizMode);
        EXPECT_EQ(Device->GetModelName(), Case.ModelName) << Case.Part << " " << int(Case.WizMode);
        EXPECT_EQ(Device->GetPropValue<uint32_t>(u"ControllerType"), Case.Part);
    }
    SetHWDBPort(&HWDB);
}

// ---- naming

TEST_F(BaseDevice, NewDeviceNamesAndCopies) {
    Root->SetPropValue(u"ProjectID", UnicodeString(u"ABCD"));
    TBaseDevice* Device = AddDevice(13, 64);
    Device->InitNewDevice();
    EXPECT_EQ(Device->GetName(), u"Device_1");
    EXPECT_EQ(Device->GetPropText(u"ProjectID", nullptr, u""), u"ABCD");
    EXPECT_EQ(Device->GetFittingState(), 0);
    Device->SetPropValue(u"Name", UnicodeString(u"Mixer 1"));
    EXPECT_EQ(Device->GetName(), u"Mixer_1");

    TBaseDevice* Copy = AddDevice(13, 65);
    Copy->CopyFrom(Device, nullptr);
    EXPECT_EQ(Copy->GetName(), u"Mixer_1 (copy)");
}

TEST_F(BaseDevice, DuplicateNameIsRefusedWithItsMessage) {
    TBaseDevice* First = AddDevice(13, 64);
    TBaseDevice* Second = AddDevice(10, 65);
    First->SetPropValue(u"Name", UnicodeString(u"Desk"));
    Second->SetPropValue(u"Name", UnicodeString(u"Booth"));
    vaqtest::TLogCapture Log(0x2006);
    Second->SetPropValue(u"Name", UnicodeString(u"Desk"));
    EXPECT_EQ(Second->GetName(), u"Booth");
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_TRUE(Second->IsDeviceNameUnique(u"Booth"));
    EXPECT_FALSE(Second->IsDeviceNameUnique(u"Desk"));
    EXPECT_FALSE(Second->IsDeviceNameUnique(u"desk") == false); // ordinal: case counts
    // Empty names never clash.
    First->GetNameValue().SetText(u"");
    EXPECT_TRUE(Second->IsDeviceNameUnique(u""));
}

TEST_F(BaseDevice, RenameWithStreamsAsksAndRenamesStreamNames) {
    GetClassBroker()->Unregister(FindPXClassID("TIOConfig"));
    GetClassBroker()->Register(FindPXClassID("TIOConfig"), &TStreamingIOConfig::Create, "basedevicetests::TIOConfig");
    TBaseDevice* Device = AddDevice(13, 64);
    GetClassBroker()->Unregister(FindPXClassID("TIOConfig"));
    Device->GetNameValue().SetText(u"Desk");
    TValueRegister& Names = *Root->GetValueRegister(4);
    // The device's name is the second segment of its streams' names.
    TDeviceStreamName Own(Names, u"Tx@Line.Desk.1"), Other(Names, u"Tx@Line.Deskette.1");

    Host.Answer = 7; // No
    Device->SetPropValue(u"Name", UnicodeString(u"Studio"));
    EXPECT_EQ(Device->GetName(), u"Desk");
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(Own.Text, u"Tx@Line.Desk.1");

    Host.Answer = 6; // Yes
    Device->SetPropValue(u"Name", UnicodeString(u"Studio"));
    EXPECT_EQ(Device->GetName(), u"Studio");
    EXPECT_EQ(Host.Shown, 2);
    EXPECT_EQ(Own.Text, u"Tx@Line.Studio.1");
    EXPECT_EQ(Other.Text, u"Tx@Line.Deskette.1");

    // An empty old name asks nothing.
    Device->GetNameValue().SetText(u"");
    Host.Answer = 7;
    Device->SetPropValue(u"Name", UnicodeString(u"Booth"));
    EXPECT_EQ(Device->GetName(), u"Booth");
    EXPECT_EQ(Host.Shown, 2);
}

TEST_F(BaseDevice, OddNamesAndProjectIdsAreCutOrFilteredNeverRefused) {
    TBaseDevice* Device = AddDevice(13, 64);
    struct TCase {
        std::u16string Name;
        std::u16string Stored;
    } Cases[] = {
        {std::u16string(200, u'A'), std::u16string(16, u'A')},
        {u"a\tb\x01"
         u"c",
         u"a_b_c"},
        {u"\u00e9t\u00e9", u"_t_"},
    };
    for (const TCase& Case : Cases) {
        Device->SetPropValue(u"Name", UnicodeString(Case.Name));
        EXPECT_EQ(std::u16string(Device->GetName()), Case.Stored) << UnicodeString(Case.Name).ToUtf8();
    }
    Device->SetPropValue(u"ProjectID", UnicodeString(u"ABCDEFG"));
    EXPECT_EQ(Device->GetPropText(u"ProjectID", nullptr, u""), u"ABCD");
}

// ---- stream

TEST_F(BaseDevice, ValuesStreamNameProjectIdAndTimeOrNoTime) {
    TBaseDevice* First = AddDevice(13, 64);
    TBaseDevice* Second = AddDevice(13, 65);
    First->SetPropValue(u"LastChange", uint32_t{100});
    const std::vector<uint8_t> Early = WriteValues(*First, 0);
    std::vector<std::vector<uint8_t>> EarlyNoTime;
    const uint32_t NoTimeFlags[] = {0x10, 0x400, 0x800, 0x1000};
    for (uint32_t Flag : NoTimeFlags)
        EarlyNoTime.push_back(WriteValues(*First, Flag));
    First->SetPropValue(u"LastChange", uint32_t{200});
    EXPECT_NE(WriteValues(*First, 0), Early);
    for (size_t I = 0; I < std::size(NoTimeFlags); ++I)
        EXPECT_EQ(WriteValues(*First, NoTimeFlags[I]), EarlyNoTime[I]) << NoTimeFlags[I];
    First->SetPropValue(u"LastChange", uint32_t{100});
    // The stream reads back into another device.
    First->SetPropValue(u"Name", UnicodeString(u"Desk"));
    const std::vector<uint8_t> Bytes = WriteValues(*First, 0);
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, nullptr);
    ASSERT_LT(Filter.Read(u"BO", Second, false), bfrFirstError);
    EXPECT_EQ(Second->GetName(), u"Desk");
    EXPECT_EQ(Second->GetLastChange(), 100u);
}

// A device whose routing can fail.
class TRoutingDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    bool UpdateSignalRouting(TObjectsList*) override { return Routes; }
    bool Routes = true;
};

TEST_F(BaseDevice, DeviceFileCarriesGlobalDataAndDeviceAndRaisesTheCounterOnlyWhenWritten) {
    auto* Device = new TRoutingDevice(Root->GetNetDevices());
    Root->GetNetDevices()->InsertElem(InvalidIndex, Device, false);
    Device->SetID(64, sidNotify);
    Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);

    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Device->WriteDeviceStream(&Stream, 0, 0, 0, true));
    EXPECT_GT(Stream.Size(), 8);
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"ForceLoadCounter"), 1);
    const auto* Bytes = static_cast<const char*>(Stream.Memory());
    EXPECT_EQ(std::string(Bytes, Bytes + 3), "VG6");
    ASSERT_TRUE(Device->ExportDevice(&Stream, 0, 0, 0, false));
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"ForceLoadCounter"), 1);

    Device->Routes = false;
    EXPECT_FALSE(Device->WriteDeviceStream(&Stream, 0, 0, 0, true));
    EXPECT_EQ(Stream.Size(), 0);
    EXPECT_EQ(Device->GetPropValue<uint8_t>(u"ForceLoadCounter"), 1);
}

// A project whose labelling pass fails.
class TUnlabelledProject : public TPXProject {
public:
    using TPXProject::TPXProject;
    bool RunLabelPass(const char16_t*) override { return false; }
};

TEST_F(BaseDevice, DeviceFileOfAConsoleTakesItsFileKindAndAFailedLabellingLeavesItEmpty) {
    // The console has no hardware to route; its routing update is taken as done.
    auto* Console = new TRoutingDevice(Root->GetNetDevices());
    Root->GetNetDevices()->InsertElem(InvalidIndex, Console, false);
    Console->SetID(64, sidNotify);
    Root->GetAllDevices()->InsertElem(InvalidIndex, Console, false);
    TBaseDevice* Stagebox = AddDevice(9, 65);
    EXPECT_EQ(Root->GetDeviceFileKind(Console), 23);
    EXPECT_EQ(Root->GetDeviceFileKind(Stagebox), 0);
    EXPECT_EQ(Root->GetDeviceFileKind(nullptr), 0);
    EXPECT_TRUE(Root->RunLabelPass(u"Project"));

    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Console->WriteDeviceStream(&Stream, 0, 0, 0, false));
    const auto* Bytes = static_cast<const char*>(Stream.Memory());
    EXPECT_NE(std::string(Bytes, Bytes + Stream.Size()).find("VX10"), std::string::npos);

    Root = std::make_unique<TUnlabelledProject>(nullptr, 2, nullptr);
    TBaseDevice* Unlabelled = AddDevice(13, 64);
    vaqtest::TLogCapture Log(0x2006);
    EXPECT_FALSE(Unlabelled->WriteDeviceStream(&Stream, 0, 0, 0, true));
    EXPECT_EQ(Stream.Size(), 0);
    EXPECT_EQ(Unlabelled->GetPropValue<uint8_t>(u"ForceLoadCounter"), 0);
    EXPECT_EQ(Log.With(u"DSP Fitting failed.").size(), 1u);
}

// ---- deletion

TEST_F(BaseDevice, BeforeDeleteRemovesUnitsIdsAndCountsTheDeviceOut) {
    TBaseDevice* Device = AddDevice(13, 64);
    AddUnits(*Device, {{1, 5}, {2, 5}});
    const int64_t Before = TBaseDevice::GetDeviceCount();
    vaqtest::TLogCapture Log(0x2006);
    Device->BeforeDelete();
    EXPECT_EQ(Device->GetIOUnits()->Size(), 0u);
    EXPECT_EQ(TBaseDevice::GetDeviceCount(), Before - 1);
    // Destruction takes it out of the list of all devices.
    const uint32_t All = Root->GetAllDevices()->Size();
    Root->GetNetDevices()->Delete(static_cast<IBlockObject*>(Device));
    EXPECT_EQ(Root->GetAllDevices()->Size(), All - 1);
    EXPECT_EQ(Root->GetDeviceByID(64), nullptr);
}

// A device whose unit deletion throws: the later steps still run.
class TThrowingDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    void DelFitter() override { ++FitterDeletions; }
    int FitterDeletions = 0;
};

// A unit whose first clearing before its deletion throws.
class TThrowingUnit : public TTestUnit {
public:
    using TTestUnit::TTestUnit;
    void Clear() override {
        if (Armed) {
            Armed = false;
            throw std::runtime_error("unit refuses");
        }
        TTestUnit::Clear();
    }
    bool Armed = true;
};

TEST_F(BaseDevice, AThrowingStepStillLetsTheFitterGoAndTheCountFall) {
    auto* Device = new TThrowingDevice(Root->GetNetDevices());
    Root->GetNetDevices()->InsertElem(InvalidIndex, Device, false);
    Device->SetID(64, sidNotify);
    auto* Unit = new TThrowingUnit(Device->GetIOUnits());
    Device->GetIOUnits()->InsertElem(InvalidIndex, Unit, false);
    Unit->SetID(1, sidNotify);
    const int64_t Before = TBaseDevice::GetDeviceCount();
    EXPECT_THROW(Device->BeforeDelete(), std::runtime_error);
    EXPECT_EQ(Device->FitterDeletions, 1);
    EXPECT_EQ(TBaseDevice::GetDeviceCount(), Before - 1);
}

} // namespace

} // namespace basedevicetests
