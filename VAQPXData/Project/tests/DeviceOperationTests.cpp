// Tests of the project manager's device operations: new devices by kind, clones, duplicates, device files written and
// read back over a device, the wizard configuration export, base configurations and the text lists.
#include "PXRootTestSupport.h"

#include "TestSupport/CarriedWizardSetup.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQInstaller/Installer.h"
#include "VAQPXData/Audio/DSPFrame.h"
#include "VAQPXData/Audio/FixedProc.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXModelPasses.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXData/Project/ProjectDSPReport.h"
#include "VAQPXData/TFT/TFTExportData.h"
#include "VAQPXData/TFT/TFTImportControl.h"
#include "VAQPXData/TFT/TFTScheme.h"
#include "VAQPXData/Wizard/WizardData.h"
#include "VAQPXData/Wizard/WizardsConfigHelper.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

// This file's own names, apart from those of the other test files built with it.
namespace deviceoperationtests {

namespace {

using namespace pxtest;
namespace fs = std::filesystem;

// Base configurations by install item, as the carried container hands them out.
class TBaseConfigInstaller final : public Inst_ns::IVAQInstaller {
public:
    Vaqapp::IVAQAppService* GetAppService() override { return nullptr; }
    Inst_ns::IVAQInstallerDB* GetInstallerDB() override { return nullptr; }
    void Install() override {}
    TVAQMemoryStream* GetItemStream(uint32_t) override { return nullptr; }
    bool CopyItemData(uint32_t ID, Platform::TStream* Destination) override {
        Asked.push_back(ID);
        auto Found = Items.find(ID);
        if (Found == Items.end() || Destination == nullptr)
            return false;
        Destination->Write(Found->second.data(), static_cast<int64_t>(Found->second.size()));
        return true;
    }
    // A device kind asks whether its item is carried before it makes anything.
    bool GetItemVersion(uint32_t ID, uint32_t& Version) override {
        Asked.push_back(ID);
        Version = 1;
        return Items.count(ID) != 0;
    }
    bool Install(uint32_t) override { return false; }
    bool GetItemDestination(uint32_t, UnicodeString&) override { return false; }

    std::map<uint32_t, std::string> Items;
    std::vector<uint32_t> Asked;
};

// The TFT view carrier: records its calls and answers the check with the code set.
struct TViewRecord {
    std::vector<std::string> Calls;
    int32_t CheckCode = 0;
    int32_t CheckCount = 0;
    bool HasPalette = false;
    uint32_t PaletteID = 0;
};

class TRecordingViews final : public ITFTDeviceTransfer {
public:
    explicit TRecordingViews(TViewRecord& Record) : FRecord(Record) {}
    void ExportViews(IBaseDevice*) override { FRecord.Calls.push_back("export"); }
    void CopyVersion(IBaseDevice*, const TBlockFilterVersion&) override { FRecord.Calls.push_back("version"); }
    int32_t Check(IBaseDevice*, int32_t Mode, int32_t& Count) override {
        FRecord.Calls.push_back("check " + std::to_string(Mode));
        Count = FRecord.CheckCount;
        return FRecord.CheckCode;
    }
    void ImportViews(IBaseDevice*) override { FRecord.Calls.push_back("import"); }
    bool FindPalette(int32_t, uint32_t& ID) override {
        ID = FRecord.PaletteID;
        return FRecord.HasPalette;
    }

private:
    TViewRecord& FRecord;
};

struct TShownMessage {
    uint32_t ID;
    std::u16string Text;
    std::u16string Buttons;
};

// What an open through the manager showed, and its log.
struct TOpened {
    bool Done = false;
    std::vector<uint32_t> Shown;
    std::vector<std::u16string> Validation;
    std::vector<std::u16string> Fixes;
};

class DeviceOps : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        // Consoles may send logic control.
        Table.Values[u"MAX_LOGIC_SENDERS"] = 8;
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
        SetHWDBPort(GetProcessHWDBPort());
        char Template[] = "/tmp/vaq-deviceops-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Dir = Template;
        Manager = std::make_unique<TPXProjectManager>(TPXManagedRoot::Factory([this](TPXProject* Root, uint32_t Stage) {
            if (ThrowInStage == Stage)
                throw std::runtime_error("after-load procedure failed");
            Root->RunAfterLoadProcs(Stage);
        }));
        Manager->SetWriteDataVersion(0x0A020300);
        Manager->SetWriteTimeSource([] { return 0x5F000000u; });
        Manager->SetModeProvider([] { return 0u; });
        Manager->SetRecoveryFolder(UnicodeString::FromUtf8((Dir / "state").string()));
        Manager->SetMessageHandler([this](uint32_t ID, const UnicodeString& Text, std::u16string_view Buttons) {
            Shown.push_back({ID, std::u16string(Text), std::u16string(Buttons)});
            return Answer;
        });
        Manager->SetTFTControlMaker([this] { return std::make_unique<TRecordingViews>(Views); });
        Manager->SetInstaller(&Installer);
        Manager->SetOnProjectChange({&OnEvent, this});
        ASSERT_TRUE(Manager->NewProject(0));
        Events.clear();
    }
    void TearDown() override {
        Manager.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        std::error_code Ec;
        fs::remove_all(Dir, Ec);
        PXRootTest::TearDown();
    }
    static void OnEvent(void* Object, IPXProjectManager*, int32_t Code) {
        static_cast<DeviceOps*>(Object)->Events.push_back(Code);
    }

    TPXProject* Root() { return dynamic_cast<TPXManagedRoot*>(Manager->GetActiveProject())->Root(); }
    UnicodeString Path(const char* Name) { return UnicodeString::FromUtf8((Dir / Name).string()); }
    static std::string Bytes(const fs::path& Path) {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    // The project's whole tree as bytes, to tell whether an operation changed it.
    std::vector<uint8_t> ProjectBytes() { return WriteRoot(*Root()); }
    static TBaseDevice* AsDevice(IBaseDevice* Device) { return dynamic_cast<TBaseDevice*>(Device); }
    TBaseDevice* NewConsole(const char16_t* Label) {
        TBaseDevice* Device = AsDevice(Manager->NewDevice(7));
        if (Device != nullptr)
            Device->AsEditObject()->SetLabel(Label);
        return Device;
    }
    // What must hold after every replacement, done or not.
    void ExpectSettled() {
        EXPECT_EQ(static_cast<TPXObject*>(Root())->GetID(), 2u);
        EXPECT_FALSE(Root()->IsNoIDCheck());
        EXPECT_FALSE(Manager->IsOpenInProgress());
        EXPECT_EQ(Manager->GetTempProject(), nullptr);
    }
    std::vector<uint32_t> ShownIDs() const {
        std::vector<uint32_t> IDs;
        for (const TShownMessage& Message : Shown)
            IDs.push_back(Message.ID);
        return IDs;
    }
    // Opens the file through the manager. The log is read for the validation report and the fixes, which the model
    // writes in the message category at the information and warning levels: only those are taken (every category at
    // the debug levels made each open format the reader's debug lines, which none of the tests looks at).
    TOpened Open(const char* Name) {
        TOpened Result;
        Shown.clear();
        vaqtest::TLogCapture Log(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_INFO);
        if (Manager->BeginOpenProject(Path(Name), nullptr)) {
            Manager->FinishOpenProject(0);
            Result.Done = Manager->GetLastError().empty() && !Manager->IsOpenInProgress();
        }
        Result.Shown = ShownIDs();
        Result.Validation = Log.With(u"Data validation of");
        Result.Fixes = Log.With(u"Data fix:");
        return Result;
    }
    // A base configuration: a project with one console (device 64) written by DoSaveBaseConfig.
    std::string MakeBaseConfig(const char16_t* Label, const char16_t* ProjectID) {
        EXPECT_TRUE(Manager->NewProject(0));
        TBaseDevice* Base = NewConsole(Label);
        EXPECT_NE(Base, nullptr);
        if (Base == nullptr)
            return {};
        Base->SetPropValue(u"ProjectID", UnicodeString(ProjectID));
        EXPECT_TRUE(Manager->DoSaveBaseConfig(Path("base.vp9"), true, true, false, nullptr));
        std::string Stored = Bytes(Dir / "base.vp9");
        EXPECT_TRUE(Manager->NewProject(0));
        return Stored;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    fs::path Dir;
    std::unique_ptr<TPXProjectManager> Manager;
    TBaseConfigInstaller Installer;
    TViewRecord Views;
    std::vector<TShownMessage> Shown;
    std::vector<int32_t> Events;
    int Answer = 6;
    uint32_t ThrowInStage = 0;
};

// ---- new devices

struct TKindCase {
    int32_t Kind;
    const char16_t* EditName;
    uint32_t CoreModel;
    bool SendsLogic;
};

TEST_F(DeviceOps, NewDeviceMakesEveryKindWithItsSteps) {
    const TKindCase Cases[] = {
        {7, u"Add KB Device", 0, false},        {10, u"Add KC", 2993, true},    {12, u"Add Clone Device", 0, false},
        {103, u"Add KC3", 2003, true},          {104, u"Add KB3", 2063, false}, {106, u"Add KA3", 2033, false},
        {109, u"Add Tavrel Core", 8338, false},
    };
    static int Fitted = 0;
    const TPXFittingHandler Handler{[](void*, IPXObject*, int32_t, int32_t) { ++Fitted; }, this};
    Manager->SetFittingCallback(Handler);
    for (const TKindCase& Case : Cases) {
        SCOPED_TRACE(Case.Kind);
        Shown.clear();
        vaqtest::TLogCapture Log(0xFFFFFFF6);
        TBaseDevice* Device = AsDevice(Manager->NewDevice(Case.Kind));
        ASSERT_NE(Device, nullptr);
        EXPECT_EQ(Root()->GetDeviceByID(Device->GetID()), Device);
        EXPECT_FALSE(Log.With(UnicodeString(u"Finished edit operation \"") + Case.EditName + u"\"").empty());
        EXPECT_EQ(Device->GetPropValue<uint32_t>(u"SendLogicControl") != 0, Case.SendsLogic);
        EXPECT_TRUE(Device->GetFittingHandler() == Handler);
        if (Case.CoreModel != 0) {
            EXPECT_EQ(Device->CountUnitsOfType(Case.CoreModel, 255), 1u);
        }
        if (Case.Kind == 10) {
            IIOUnit* Controller = Device->GetPartUnit(u"CONTROLLER");
            ASSERT_NE(Controller, nullptr);
            EXPECT_EQ(Controller->GetPartNumber(), 2993u);
            // The label cleared before the switch to mode 14 is given anew: the part's name with the ordinal.
            EXPECT_EQ(Controller->GetUnitPXObject()->AsEditObject()->GetLabel(), u"Sample Controller-1");
        }
        if (Case.Kind == 12) {
            EXPECT_EQ(Device->GetPropText(u"ProjectID", nullptr, u""), Root()->GetPropText(u"ProjectID", nullptr, u""));
        }
        if (Case.Kind == 109) {
            ASSERT_EQ(Shown.size(), 1u);
            EXPECT_EQ(Shown[0].Text, u"No base config available - This TODO for Dev/Support)");
        }
    }
}

// A new console on the program's own hardware set: its controller at the master unit id, the DSP frame, one input
// pool and five mute logics; saved and opened again, it keeps its unit.
TEST_F(DeviceOps, ANewConsoleOnTheProgramsHardwareStartsWithItsControllerAndKeepsItWhenReadAgain) {
    // The program's constants table answers what its hardware leaves open (the size of the logic address
    // space, the input pools).
    TConstants Constants;
    SetConstantsTable(&Constants);
    struct TRestore {
        IConstantsTable* Table;
        ~TRestore() { SetConstantsTable(Table); }
    } Restore{&Table};
    TBaseDevice* Console = NewConsole(u"Studio");
    ASSERT_NE(Console, nullptr);
    IIOUnit* Controller = Console->GetIOUnit(1);
    ASSERT_NE(Controller, nullptr) << "the controller sits at the master unit id";
    EXPECT_EQ(Controller->GetPartNumber(), 200u);
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"ConsoleType"), 1u);
    auto* Frame = dynamic_cast<TDSPFrame*>(Console->GetDSPFrame());
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Frame->GetValues().DSPFrameType, 4);
    auto* Audio = dynamic_cast<IAudio*>(Console->GetAudio());
    ASSERT_NE(Audio, nullptr);
    ASSERT_EQ(Audio->GetInputPools()->Size(), 1u);
    IBlockObject* Pool = Audio->GetInputPools()->GetByIndex(0);
    EXPECT_EQ(Pool->GetID(), 1u);
    EXPECT_EQ(dynamic_cast<IPXObject*>(Pool)->AsEditObject()->GetLabel(), u"Pool 1");
    EXPECT_EQ(Audio->GetMuteLogics()->Size(), 5u);

    const uint32_t ConsoleID = Console->GetID();
    const std::vector<uint8_t> Saved = WriteRoot(*Root());
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Saved), bfrFirstError);
    auto* Opened = dynamic_cast<TBaseDevice*>(Copy.GetNetDevices()->GetByIDFast(ConsoleID));
    ASSERT_NE(Opened, nullptr);
    ASSERT_NE(Opened->GetIOUnit(1), nullptr) << "the console's unit is kept when the project is read";
    EXPECT_EQ(Opened->GetIOUnit(1)->GetPartNumber(), 200u);
}

// The batch report lists the project's consoles with their processors; a console without DSPs does not fit.
TEST_F(DeviceOps, TheDSPReportListsTheConsolesOfTheProject) {
    NewConsole(u"Studio");
    ASSERT_NE(Manager->NewDevice(12), nullptr) << "a clone is no console of the report";
    ASSERT_NE(Manager->NewDevice(6), nullptr) << "nor is a device of another maker";
    TProjectDSPReport Report;
    std::vector<IDSPFittingConsole*> Consoles = Report.ListConsoles(Manager->GetActiveProject()->AsProject());
    ASSERT_EQ(Consoles.size(), 1u);
    // The devices left out are named with the reason.
    const std::vector<std::pair<UnicodeString, UnicodeString>> LeftOut = Report.GetLeftOut();
    ASSERT_EQ(LeftOut.size(), 2u);
    EXPECT_EQ(LeftOut[0].second, u"a clone, without DSP fitting of its own");
    EXPECT_EQ(LeftOut[1].second, u"a device of another maker");
    EXPECT_EQ(Consoles[0]->GetDeviceLabel(), u"Studio");
    Consoles[0]->UpdateFitting();
    const TDSPReportSnapshot Snapshot = Consoles[0]->GetReportSnapshot();
    ASSERT_FALSE(Snapshot.Fields.empty());
    EXPECT_EQ(Snapshot.Fields[0].first, u"Fitted");
    EXPECT_TRUE(Report.ListConsoles(nullptr).empty());
    EXPECT_TRUE(Report.GetLeftOut().empty());
}

TEST_F(DeviceOps, NewDeviceOfAnotherMaker) {
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    TBaseDevice* Device = AsDevice(Manager->NewDevice(6));
    ASSERT_NE(Device, nullptr);
    EXPECT_EQ(Root()->GetThirdPartyDevices()->Size(), 1u);
    EXPECT_FALSE(Log.With(u"Finished edit operation \"Add 3rd party Device\"").empty());
    EXPECT_FALSE(Device->GetFittingHandler());
}

TEST_F(DeviceOps, NewDeviceOfNoKindOrWithoutBaseConfigLeavesNothing) {
    const std::vector<uint8_t> Before = ProjectBytes();
    for (int32_t Kind : {13, 99, 8, 101, 102, 105, 107, 108}) {
        SCOPED_TRACE(Kind);
        vaqtest::TLogCapture Log(0xFFFFFFF6);
        EXPECT_EQ(Manager->NewDevice(Kind), nullptr);
        EXPECT_EQ(Root()->GetNetDevices()->Size(), 0u);
        EXPECT_EQ(ProjectBytes(), Before);
        if (Kind != 13 && Kind != 99) {
            EXPECT_FALSE(Log.With(u"is not available").empty());
        }
    }
    // Every base kind asked for its own item; none is carried.
    EXPECT_EQ(Installer.Asked, (std::vector<uint32_t>{100, 101, 102, 105, 107, 108}));
}

TEST_F(DeviceOps, BaseKindsCopyDevice64AndTakeTheProjectID) {
    const std::string Stored = MakeBaseConfig(u"Base Desk", u"ZZZZ");
    for (uint32_t Item : {100u, 101u, 102u, 105u, 107u, 108u})
        Installer.Items[Item] = Stored;
    std::set<UnicodeString> Labels;
    for (int32_t Kind : {8, 101, 102, 105, 107, 108}) {
        SCOPED_TRACE(Kind);
        TBaseDevice* Device = AsDevice(Manager->NewDevice(Kind));
        ASSERT_NE(Device, nullptr);
        // The first takes the configuration's name, the others a free one.
        EXPECT_EQ(Device->GetLabel(), Labels.empty() ? UnicodeString(u"Base Desk")
                                                     : Platform::Format(u"Device_%d", int32_t(Device->GetID()) - 63));
        EXPECT_TRUE(Labels.insert(Device->GetLabel()).second);
        EXPECT_EQ(Device->GetPropText(u"ProjectID", nullptr, u""), Root()->GetPropText(u"ProjectID", nullptr, u""));
        ExpectSettled();
    }
    EXPECT_EQ(Root()->GetNetDevices()->Size(), 6u);
}

TEST_F(DeviceOps, AddCloneDevicesMakesClonesOfTheDraft) {
    TBaseDevice* Draft = NewConsole(u"Draft");
    ASSERT_NE(Draft, nullptr);
    ASSERT_TRUE(Manager->AddCloneDevices(Draft, 3));
    ASSERT_EQ(Root()->GetCloneDevices()->Size(), 3u);
    for (uint32_t Index = 0; Index < 3; ++Index) {
        auto* Clone = dynamic_cast<TBaseDevice*>(Root()->GetCloneDevices()->GetByIndex(Index));
        ASSERT_NE(Clone, nullptr);
        auto* Settings = dynamic_cast<IVAQPropertyManager*>(Clone->GetCloneConfig());
        ASSERT_NE(Settings, nullptr);
        EXPECT_EQ(Settings->GetPropValue<uint32_t>(u"Draft"), Draft->GetDeviceID());
    }
    EXPECT_FALSE(Manager->AddCloneDevices(nullptr, 2));
}

// The program's definitions give a project one device for every device number: with the numbers up to 252 taken
// (the console and clones put straight into the lists, to be quick), the one clone the settings still offer takes
// 253, the last number (254 stands for the local device), and then they offer none.
TEST_F(DeviceOps, TheProgramsDeviceLimitEndsAtTheLastDeviceNumber) {
    TBaseDevice* Draft = NewConsole(u"Draft");
    ASSERT_NE(Draft, nullptr);
    ASSERT_EQ(Draft->GetID(), 64u);
    const uint32_t Room = TCloneConfigHelper(Root()).GetMaxNumberOfDevices();
    EXPECT_EQ(Room, 189u);
    for (uint32_t Number = 65; Number < 64 + Room; ++Number) {
        auto* Clone = dynamic_cast<TBaseDevice*>(Root()->GetCloneDevices()->Add(InvalidIndex));
        ASSERT_NE(Clone, nullptr);
        Clone->SetID(Number, sidNotify);
        Root()->GetAllDevices()->InsertElem(InvalidIndex, static_cast<TPXObject*>(Clone), false);
    }
    EXPECT_EQ(TCloneConfigHelper(Root()).GetMaxNumberOfDevices(), 1u);
    ASSERT_TRUE(Manager->AddCloneDevices(Draft, 1));
    std::set<uint32_t> Numbers;
    IBOBaseVector* All = Root()->GetAllDeviceList();
    for (uint32_t Index = 0; Index < All->Size(); ++Index)
        Numbers.insert(All->GetByIndex(Index)->GetID());
    EXPECT_EQ(Numbers.size(), 190u);
    EXPECT_EQ(*Numbers.rbegin(), 253u);
    EXPECT_EQ(TCloneConfigHelper(Root()).GetMaxNumberOfDevices(), 0u);
}

// An added device, clones among them, is one undo step that takes it back out: its records made before it had its
// id are no failure.
TEST_F(DeviceOps, UndoTakesAddedDevicesBackOut) {
    TBaseDevice* Draft = NewConsole(u"Draft");
    ASSERT_NE(Draft, nullptr);
    IUndoManager* Undo = Root()->GetProjectUndoManager();
    ASSERT_NE(Undo, nullptr);
    Undo->BeginEdit();
    ASSERT_TRUE(Manager->AddCloneDevices(Draft, 2));
    Undo->EndEdit(u"Clone");
    ASSERT_EQ(Root()->GetCloneDevices()->Size(), 2u);
    EXPECT_TRUE(Undo->Undo()) << Undo->GetLastError().ToUtf8();
    EXPECT_EQ(Root()->GetCloneDevices()->Size(), 0u);
    // The console's own step goes the same way.
    EXPECT_TRUE(Undo->Undo()) << Undo->GetLastError().ToUtf8();
    EXPECT_EQ(Root()->GetNetDevices()->Size(), 0u);
    ExpectSettled();
}

// ---- duplicates

TEST_F(DeviceOps, DuplicateCopiesTheContentUnderItsOwnID) {
    TBaseDevice* Source = NewConsole(u"Studio");
    ASSERT_NE(Source, nullptr);
    Source->SetPropValue(u"LogoID", uint32_t{7});
    const std::vector<uint8_t> SourceBytes = WriteObject<TBinaryFilter32>(*static_cast<TPXObject*>(Source));
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    TBaseDevice* Copy = AsDevice(Manager->DuplicateDevice(Source));
    ASSERT_NE(Copy, nullptr);
    EXPECT_NE(Copy->GetID(), Source->GetID());
    // The copy takes a name no other device has.
    EXPECT_EQ(Copy->GetLabel(), Platform::Format(u"Device_%d", static_cast<int32_t>(Copy->GetID()) - 63));
    EXPECT_EQ(Source->GetLabel(), u"Studio");
    EXPECT_EQ(Copy->GetPropValue<uint32_t>(u"LogoID"), 7u);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*static_cast<TPXObject*>(Source)), SourceBytes);
    EXPECT_FALSE(Log.With(u"Duplicating Device").empty());
    EXPECT_FALSE(Log.With(u"Duplicate Device: duplicated also 0 Object Tags").empty());
    EXPECT_EQ(Root()->GetNetDevices()->Size(), 2u);
    ExpectSettled();
    EXPECT_EQ(Manager->DuplicateDevice(nullptr), nullptr);
}

// ---- device files

TEST_F(DeviceOps, ExportWritesGlobalDataThenTheConsole) {
    TBaseDevice* Console = NewConsole(u"Desk");
    ASSERT_NE(Console, nullptr);
    ASSERT_TRUE(Manager->ExportDevice(Console, Path("desk.vx10")));
    const std::string File = Bytes(Dir / "desk.vx10");
    EXPECT_EQ(File.substr(0, 4), std::string("VG6\0", 4));
    EXPECT_NE(File.find(std::string("VX10", 4), 4), std::string::npos);
    EXPECT_EQ(Root()->GetLoadState(), 4);
}

TEST_F(DeviceOps, ExportOfANonConsoleWritesNothing) {
    Manager->AddCloneDevices(NewConsole(u"Draft"), 1);
    auto* Clone = dynamic_cast<TBaseDevice*>(Root()->GetCloneDevices()->GetByIndex(0));
    ASSERT_NE(Clone, nullptr);
    std::ofstream(Dir / "old.vx10") << "previous file";
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    EXPECT_FALSE(Manager->ExportDevice(Clone, Path("old.vx10")));
    EXPECT_FALSE(Manager->ExportDevice(Clone, Path("new.vx10")));
    EXPECT_FALSE(Log.With(u"Export Device failed: could not determine target file type!").empty());
    EXPECT_EQ(Bytes(Dir / "old.vx10"), "previous file");
    EXPECT_FALSE(fs::exists(Dir / "new.vx10"));
    // A folder in the way: the export fails and leaves no file behind.
    TBaseDevice* Console = NewConsole(u"Desk");
    fs::create_directory(Dir / "taken.vx10");
    EXPECT_FALSE(Manager->ExportDevice(Console, Path("taken.vx10")));
    EXPECT_TRUE(fs::is_directory(Dir / "taken.vx10"));
}

TEST_F(DeviceOps, ImportReadsTheExportedContentBackOverTheDevice) {
    TBaseDevice* Console = NewConsole(u"Original");
    ASSERT_NE(Console, nullptr);
    Console->SetPropValue(u"LogoID", uint32_t{7});
    ASSERT_TRUE(Manager->ExportDevice(Console, Path("desk.vx10")));
    const uint32_t ID = Console->GetID();
    const UnicodeString ProjectID = Console->GetPropText(u"ProjectID", nullptr, u"");
    Console->AsEditObject()->SetLabel(u"Changed");
    Console->SetPropValue(u"LogoID", uint32_t{3});
    Events.clear();
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    ASSERT_TRUE(Manager->ImportDevice(Console, Path("desk.vx10")));
    EXPECT_TRUE(Shown.empty());
    TBaseDevice* Now = AsDevice(Root()->GetDeviceByID(ID));
    ASSERT_NE(Now, nullptr);
    EXPECT_EQ(Now->GetLabel(), u"Original");
    EXPECT_EQ(Now->GetPropValue<uint32_t>(u"LogoID"), 7u);
    EXPECT_EQ(Now->GetPropText(u"ProjectID", nullptr, u""), ProjectID);
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.front(), pceFinishBegins);
    EXPECT_EQ(Events.back(), pceFinishEnded);
    const UnicodeString Expected = u"Device Original replaced from file " + Path("desk.vx10");
    bool Recorded = false;
    TPXHistory* History = Root()->GetHistory();
    for (uint32_t Index = 0; Index < History->Size(); ++Index)
        if (auto* Entry = dynamic_cast<IVAQPropertyManager*>(History->GetByIndex(Index)))
            Recorded |= Entry->GetPropText(u"Message", nullptr, u"") == Expected;
    EXPECT_TRUE(Recorded) << Expected.ToUtf8();
    EXPECT_EQ(Views.Calls, (std::vector<std::string>{"export", "version", "check 2", "import"}));
    ExpectSettled();
}

// The program's carrier, not a stand-in: a replacement keeps the console's pages, without doubling them.
TEST_F(DeviceOps, TheProgramsCarrierKeepsThePagesOfAReplacedConsole) {
    struct TMakerScope {
        TMakerScope() { SetTFTTransferMaker(&MakeTFTDeviceTransfer); }
        ~TMakerScope() { SetTFTTransferMaker(nullptr); }
    } Scope;
    Manager->SetTFTControlMaker(nullptr);
    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 64;
    Table.Values[u"MAX_COLOR_PALETTES"] = 16;
    Table.Values[u"$MAX_FONT_TYPES"] = 32;
    TBaseDevice* Console = NewConsole(u"Original");
    ASSERT_NE(Console, nullptr);
    if (Console->GetTFTSchemeObject() == nullptr)
        Console->CreateConsoleChildren();
    auto* Scheme = dynamic_cast<TTFTScheme*>(Console->GetTFTSchemeObject());
    ASSERT_NE(Scheme, nullptr);
    ASSERT_NE(Scheme->AddView(), nullptr);
    const uint32_t Pages = Scheme->GetViews()->Size();
    const uint32_t ID = Console->GetID();
    ASSERT_TRUE(Manager->ExportDevice(Console, Path("desk.vx10")));
    ASSERT_TRUE(Manager->ImportDevice(Console, Path("desk.vx10")));
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? 0u : Shown.front().ID);
    TBaseDevice* Now = AsDevice(Root()->GetDeviceByID(ID));
    ASSERT_NE(Now, nullptr);
    auto* After = dynamic_cast<TTFTScheme*>(Now->GetTFTSchemeObject());
    ASSERT_NE(After, nullptr);
    EXPECT_EQ(After->GetViews()->Size(), Pages);
    ExpectSettled();
}

// A ".vv10" written from one console goes into another through the manager's import step, the export data being
// the importer; a refused import shows the limit's text with the excess and adds nothing.
TEST_F(DeviceOps, RunImportBringsTheViewsOfAFileIntoAConsole) {
    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 64;
    Table.Values[u"MAX_COLOR_PALETTES"] = 16;
    Table.Values[u"$MAX_FONT_TYPES"] = 32;
    const auto SchemeOf = [](TBaseDevice* Device) {
        if (Device->GetTFTSchemeObject() == nullptr)
            Device->CreateConsoleChildren();
        return dynamic_cast<TTFTScheme*>(Device->GetTFTSchemeObject());
    };
    TBaseDevice* Source = NewConsole(u"Source");
    TBaseDevice* Target = NewConsole(u"Target");
    ASSERT_NE(Source, nullptr);
    ASSERT_NE(Target, nullptr);
    TTFTScheme* From = SchemeOf(Source);
    TTFTScheme* Into = SchemeOf(Target);
    ASSERT_NE(From, nullptr);
    ASSERT_NE(Into, nullptr);
    auto* Page = dynamic_cast<TPXObject*>(From->AddView());
    ASSERT_NE(Page, nullptr);
    Page->SetLabel(u"Imported");
    {
        TTFTExportData Out(Source);
        ASSERT_TRUE(Out.Export(nullptr));
        ASSERT_TRUE(Out.SaveToFile(Path("pages.vv10")));
    }
    const uint32_t Before = Into->GetViews()->Size();
    Shown.clear();
    {
        TTFTImportExportControl Control;
        TTFTExportData In(Target);
        ASSERT_TRUE(In.LoadFromFile(Path("pages.vv10")));
        In.InitControl(0, &Control);
        EXPECT_TRUE(Manager->RunImport(&Control, &In));
    }
    EXPECT_TRUE(Shown.empty()) << (Shown.empty() ? 0u : Shown.front().ID);
    ASSERT_EQ(Into->GetViews()->Size(), Before + 1);
    auto* Imported = dynamic_cast<TPXObject*>(Into->GetViews()->GetByIndex(Before));
    ASSERT_NE(Imported, nullptr);
    EXPECT_EQ(Imported->GetLabel(), u"Imported");
    EXPECT_TRUE(Root()->ValidData());

    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = static_cast<int32_t>(Before + 1);
    const std::vector<uint8_t> Unchanged = ProjectBytes();
    {
        TTFTImportExportControl Control;
        TTFTExportData In(Target);
        ASSERT_TRUE(In.LoadFromFile(Path("pages.vv10")));
        In.InitControl(0, &Control);
        EXPECT_FALSE(Manager->RunImport(&Control, &In));
    }
    ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020036});
    EXPECT_NE(Shown[0].Text.find(u"Please remove 1 Views"), std::u16string::npos)
        << UnicodeString(Shown[0].Text).ToUtf8();
    EXPECT_EQ(Into->GetViews()->Size(), Before + 1);
    EXPECT_EQ(ProjectBytes(), Unchanged);

    // A file of another kind is refused with the manager's message for it.
    ASSERT_TRUE(Manager->ExportDevice(Target, Path("desk.vx10")));
    Shown.clear();
    TTFTExportData Other(Target);
    EXPECT_FALSE(Other.LoadFromFile(Path("desk.vx10")));
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0xa102000c});
}

// Replacements that must leave the project as it was.
TEST_F(DeviceOps, DeclinedOrRefusedReplacementsChangeNothing) {
    TBaseDevice* Console = NewConsole(u"Desk");
    ASSERT_NE(Console, nullptr);
    Platform::TMemoryStream File;
    ASSERT_TRUE(Manager->ExportDevice(Console, File));
    // Another project's id in the file makes the question.
    Platform::TMemoryStream Other;
    Console->SetPropValue(u"ProjectID", UnicodeString(u"QQQQ"));
    ASSERT_TRUE(Manager->ExportDevice(Console, Other));
    Console->SetPropValue(u"ProjectID", UnicodeString(u"ABCD"));
    const std::vector<uint8_t> Before = ProjectBytes();

    Answer = 7;
    EXPECT_FALSE(Manager->ReplaceDevice(Other, Console, true, u"", 0, false));
    ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0x6102000d});
    EXPECT_EQ(Shown[0].Text, u"Current project ID is ABCD, loaded device project ID is QQQQ.\n\nReplace device with "
                             u"loaded data?");
    EXPECT_EQ(Shown[0].Buttons, u"YN");
    EXPECT_EQ(ProjectBytes(), Before);
    ExpectSettled();

    // A TFT view check that fails shows its message.
    Shown.clear();
    Answer = 6;
    Views.CheckCode = 2;
    Views.CheckCount = 4;
    EXPECT_FALSE(Manager->ReplaceDevice(File, Console, false, u"", 0, false));
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020036});
    EXPECT_EQ(ProjectBytes(), Before);
    ExpectSettled();

    // A stream that is no device file: false, no message.
    Shown.clear();
    Views.CheckCode = 0;
    Platform::TMemoryStream Project;
    Project.Write("VP9\0", 4);
    for (int I = 0; I < 40; ++I)
        Project.Write("\0", 1);
    EXPECT_FALSE(Manager->ReplaceDevice(Project, Console, false, u"", 0, false));
    EXPECT_TRUE(Shown.empty());

    // A target that is no console.
    Manager->AddCloneDevices(Console, 1);
    auto* Clone = dynamic_cast<TBaseDevice*>(Root()->GetCloneDevices()->GetByIndex(0));
    EXPECT_FALSE(Manager->ReplaceDevice(File, Clone, false, u"", 0, false));
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0xa102000b});
    ExpectSettled();
}

TEST_F(DeviceOps, WizardModeAndStringFormOfTheFileAreChecked) {
    TBaseDevice* Console = NewConsole(u"Narrow");
    ASSERT_NE(Console, nullptr);
    Console->SetPropValue(u"LogoID", uint32_t{5});
    // A device file written with narrow strings reads only as an uncompressed one.
    Platform::TMemoryStream Narrow;
    {
        TBlockFilterVersion Version = Manager->GetFilterVersion();
        TBigBinaryFilter Writer(&Narrow, 6, &Version);
        ASSERT_LT(Writer.Write(u"VG6", Root()->GetGlobalData()->AsBlockObject()), bfrFirstError);
        ASSERT_LT(Writer.Write(u"VX10", static_cast<TPXObject*>(Console)), bfrFirstError);
    }
    Console->SetPropValue(u"LogoID", uint32_t{1});
    ASSERT_TRUE(Manager->ReplaceDevice(Narrow, Console, false, u"", 0, true));
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"LogoID"), 5u);
    ExpectSettled();

    // A wizard device takes no file of a device without the wizard.
    Platform::TMemoryStream Plain;
    ASSERT_TRUE(Manager->ExportDevice(Console, Plain));
    Console->SetPropValue(u"WizMode", uint32_t{1});
    const std::vector<uint8_t> Before = ProjectBytes();
    Shown.clear();
    EXPECT_FALSE(Manager->ReplaceDevice(Plain, Console, false, u"", 0, false));
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0x21020024});
    EXPECT_EQ(ProjectBytes(), Before);
    ExpectSettled();
}

TEST_F(DeviceOps, ReplaceWithoutQuestionKeepsIDAndProjectID) {
    TBaseDevice* Console = NewConsole(u"From File");
    ASSERT_NE(Console, nullptr);
    Console->SetPropValue(u"ProjectID", UnicodeString(u"AAAA"));
    Platform::TMemoryStream File;
    ASSERT_TRUE(Manager->ExportDevice(Console, File));
    TBaseDevice* Target = NewConsole(u"Target");
    Target->SetPropValue(u"ProjectID", UnicodeString(u"BBBB"));
    const uint32_t ID = Target->GetID();
    ASSERT_TRUE(Manager->ReplaceDevice(File, Target, false, u"", 0, false));
    EXPECT_TRUE(Shown.empty());
    TBaseDevice* Now = AsDevice(Root()->GetDeviceByID(ID));
    ASSERT_NE(Now, nullptr);
    EXPECT_EQ(Now->GetLabel(), u"From File");
    EXPECT_EQ(Now->GetPropText(u"ProjectID", nullptr, u""), u"BBBB");
    ExpectSettled();
}

TEST_F(DeviceOps, AFailingStepOfTheReplacementLeavesAStateThatOpensAgain) {
    TBaseDevice* Console = NewConsole(u"Desk");
    ASSERT_NE(Console, nullptr);
    Platform::TMemoryStream File;
    ASSERT_TRUE(Manager->ExportDevice(Console, File));
    ThrowInStage = LoadStageFixing;
    EXPECT_FALSE(Manager->ReplaceDevice(File, Console, false, u"", 0, false));
    ExpectSettled();
    ThrowInStage = 0;
    File.SetPosition(0);
    EXPECT_TRUE(Manager->ReplaceDevice(File, Console, false, u"", 0, false));
    ExpectSettled();
}

// Damaged device files: each fails with a message and leaves the project's bytes as they were.
TEST_F(DeviceOps, DamagedDeviceFilesAreRefused) {
    TBaseDevice* Console = NewConsole(u"Desk");
    ASSERT_NE(Console, nullptr);
    Console->SetPropValue(u"LogoID", uint32_t{7});
    Platform::TMemoryStream Good;
    ASSERT_TRUE(Manager->ExportDevice(Console, Good));
    const std::string Bytes(static_cast<const char*>(Good.Memory()), static_cast<size_t>(Good.Size()));
    const std::vector<uint8_t> Before = ProjectBytes();
    auto Refused = [&](const std::string& Damaged) {
        Platform::TMemoryStream Stream;
        Stream.Write(Damaged.data(), static_cast<int64_t>(Damaged.size()));
        Stream.SetPosition(0);
        const bool Replaced = Manager->ReplaceDevice(Stream, Console, false, u"", 0, false);
        ExpectSettled();
        return !Replaced && ProjectBytes() == Before;
    };
    // Cut short at every offset of the headers, then at offsets through the body.
    for (size_t Length = 0; Length < Bytes.size(); Length += Length < 64 ? 1 : 1 + Bytes.size() / 97)
        EXPECT_TRUE(Refused(Bytes.substr(0, Length))) << Length;
    // A changed byte in the body breaks the checksum.
    std::string Flipped = Bytes;
    Flipped[Bytes.size() / 2] ^= 0x5A;
    EXPECT_TRUE(Refused(Flipped));
    // The file's data version too old, and too new for the program.
    for (uint32_t Version : {0x01000000u, 0x7F000000u}) {
        std::string Versioned = Bytes;
        for (int I = 0; I < 4; ++I)
            Versioned[4 + I] = static_cast<char>(Version >> (24 - 8 * I));
        EXPECT_TRUE(Refused(Versioned)) << std::hex << Version;
    }
    EXPECT_FALSE(Shown.empty());
}

TEST_F(DeviceOps, ImportRefusesWhatIsNoRegularFile) {
    TBaseDevice* Console = NewConsole(u"Desk");
    ASSERT_NE(Console, nullptr);
    ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(Dir / "folder");
    const std::vector<uint8_t> Before = ProjectBytes();
    for (const char* Name : {"pipe", "folder", "missing"}) {
        SCOPED_TRACE(Name);
        Shown.clear();
        EXPECT_FALSE(Manager->ImportDevice(Console, Path(Name)));
        EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020006});
        EXPECT_EQ(ProjectBytes(), Before);
    }
    EXPECT_FALSE(Manager->ImportDevice(Console, u"/dev/zero"));
    ExpectSettled();
}

// ---- wizard configuration export

TEST_F(DeviceOps, NAConfigIsAProjectFileWithTheWizardMode) {
    TBaseDevice* Console = NewConsole(u"Desk");
    ASSERT_NE(Console, nullptr);
    ASSERT_TRUE(Manager->ExportNAConfig(Console, Path("na.vp9"), 1));
    EXPECT_EQ(Bytes(Dir / "na.vp9").substr(0, 4), std::string("VP9\0", 4));
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"WizMode"), 1u);
    ASSERT_TRUE(Manager->ExportNBConfig(Console, Path("nb.vp9")));
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"WizMode"), 3u);
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    EXPECT_FALSE(Manager->ExportNAConfig(Console, Path("missing/na.vp9"), 1));
}

// ---- base configurations

TEST_F(DeviceOps, BaseConfigLoadCopiesDevice64AndKeepsTheTargetProjectID) {
    const std::string Stored = MakeBaseConfig(u"Base Desk", u"AAAA");
    // The save leaves the file alone: no lock file, no backup folder beside it.
    std::vector<std::string> Entries;
    for (const auto& Entry : fs::directory_iterator(Dir))
        Entries.push_back(Entry.path().filename().string());
    EXPECT_EQ(Entries, std::vector<std::string>{"base.vp9"});
    Installer.Items[100] = Stored;
    TBaseDevice* Target = NewConsole(u"Target");
    ASSERT_NE(Target, nullptr);
    Target->SetPropValue(u"ProjectID", UnicodeString(u"BBBB"));
    Views.HasPalette = true;
    ASSERT_TRUE(Manager->LoadBaseConfig(64, Target, nullptr, 100));
    EXPECT_EQ(Target->GetLabel(), u"Base Desk");
    EXPECT_EQ(Target->GetPropText(u"ProjectID", nullptr, u""), u"BBBB");
    EXPECT_EQ(Views.Calls, (std::vector<std::string>{"export", "version", "check 1", "import"}));
    ExpectSettled();

    // Without device 64 in the configuration, or with a damaged one, the target stays as it is.
    const std::vector<uint8_t> Before = ProjectBytes();
    EXPECT_FALSE(Manager->LoadBaseConfig(65, Target, nullptr, 100));
    std::string Damaged = Stored;
    Damaged[Damaged.size() / 2] ^= 0x11;
    Installer.Items[101] = Damaged;
    EXPECT_FALSE(Manager->LoadBaseConfig(64, Target, nullptr, 101));
    EXPECT_FALSE(Manager->LoadBaseConfig(64, Target, nullptr, 102));
    Manager->SetInstaller(nullptr);
    EXPECT_FALSE(Manager->LoadBaseConfig(64, Target, nullptr, 100));
    EXPECT_EQ(ProjectBytes(), Before);
    EXPECT_TRUE(Shown.empty());
    ExpectSettled();
}

TEST_F(DeviceOps, CategoriesComeOnlyIntoAProjectWithoutAndOnlyWithADoneCopy) {
    auto Categories = [this] { return Root()->GetGlobalDataObject()->GetCategories(); };
    // A base configuration and a device file that carry two categories.
    ASSERT_TRUE(Manager->NewProject(0));
    TBaseDevice* Base = NewConsole(u"Base Desk");
    ASSERT_NE(Base, nullptr);
    for (int I = 0; I < 2; ++I)
        ASSERT_NE(Categories()->Add(InvalidIndex), nullptr);
    ASSERT_TRUE(Manager->DoSaveBaseConfig(Path("base.vp9"), true, true, false, nullptr));
    Installer.Items[100] = Bytes(Dir / "base.vp9");
    Base->SetPropValue(u"ProjectID", UnicodeString(u"OTHR"));
    Platform::TMemoryStream File;
    ASSERT_TRUE(Manager->ExportDevice(Base, File));

    // A declined replacement takes none.
    ASSERT_TRUE(Manager->NewProject(0));
    TBaseDevice* Target = NewConsole(u"Target");
    ASSERT_NE(Target, nullptr);
    Answer = 7;
    EXPECT_FALSE(Manager->ReplaceDevice(File, Target, true, u"", 0, false));
    EXPECT_EQ(Categories()->Size(), 0u);
    // A loaded base configuration gives them to a project without.
    ASSERT_TRUE(Manager->LoadBaseConfig(64, Target, nullptr, 100));
    EXPECT_EQ(Categories()->Size(), 2u);
    // A project with one keeps its own.
    ASSERT_TRUE(Manager->NewProject(0));
    Target = NewConsole(u"Target");
    ASSERT_NE(Categories()->Add(InvalidIndex), nullptr);
    ASSERT_TRUE(Manager->LoadBaseConfig(64, Target, nullptr, 100));
    EXPECT_EQ(Categories()->Size(), 1u);
    ExpectSettled();
}

// The wizard console as the program carries it: the real install container, the program's TFT view copy and
// XML-defined parts, and the wizard data and helper of a device of kind 107.
class CarriedWizard : public DeviceOps {
protected:
    void SetUp() override {
        Setup.SetXMLDefined();
        DeviceOps::SetUp();
        ASSERT_TRUE(Setup.Install(*Manager));
    }
    void TearDown() override {
        Helper.reset();
        Data.reset();
        Setup.Uninstall(&Table);
        DeviceOps::TearDown();
        Setup.Restore();
    }
    // A new console of kind 107 with its wizard data and helper, read from the project.
    TBaseDevice* NewWizardConsole() {
        TBaseDevice* Device = AsDevice(Manager->NewDevice(107));
        if (Device == nullptr)
            return nullptr;
        StartWizard(Device);
        return Device;
    }
    void StartWizard(TBaseDevice* Device) {
        Helper.reset();
        Data.reset(new TWizardData(Device));
        Data->Reset();
        Helper.reset(CreateWizardsConfigHelper(Data.get(), Device));
        ASSERT_NE(Helper, nullptr);
        EXPECT_EQ(Helper->InitWizardGlobalConfig(), 1);
    }
    // Valid for the wizard and fitting (state 4, no overload).
    void ExpectValidAndFitting(TBaseDevice* Device) {
        {
            vaqtest::TLogCapture Log(0x2005);
            EXPECT_TRUE(Helper->Validate(Data.get()));
            EXPECT_EQ(Log.With(u"Wizard: Config is VALID!").size(), 1u);
        }
        Device->DoUpdateHWFitting(0);
        EXPECT_EQ(Device->GetFittingState(), 4);
        EXPECT_FALSE(Data->GetPropValue<bool>(u"PowerOverload"));
    }
    // Imports a copy of the program's definitions in which the text From of the file is replaced by To.
    void ImportChangedDefinitions(const char* File, const std::string& From, const std::string& To) {
        const fs::path Copy = Dir / "definitions";
        fs::remove_all(Copy);
        fs::copy(VAQ_HWDB_SAMPLE_DIR, Copy, fs::copy_options::recursive);
        std::string Text = Bytes(Copy / File);
        const size_t At = Text.find(From);
        ASSERT_NE(At, std::string::npos) << From;
        Text.replace(At, From.size(), To);
        std::ofstream(Copy / File, std::ios::trunc) << Text;
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportFolder(Copy.string() + "/"));
        SetHWDBPort(GetProcessHWDBPort());
        TWizardData::ForgetLoggedMissingConstants();
    }
    uint32_t Prop(const char16_t* Name) { return Data->GetPropValue<uint32_t>(Name); }
    UnicodeString Text(const char16_t* Name) {
        TVAQPropertyData Value;
        return Data->GetPropData(Name, Value) ? Value.AsString() : UnicodeString(u"<none>");
    }

    vaqtest::TCarriedWizardSetup Setup;
    Inst_ns::TVAQInstaller& Carried = Setup.Carried;
    struct TDataRelease {
        void operator()(TWizardData* D) const { D->Release(); }
    };
    struct THelperRelease {
        void operator()(TWizardsConfigHelper* H) const { H->Release(); }
    };
    std::unique_ptr<TWizardData, TDataRelease> Data;
    std::unique_ptr<TWizardsConfigHelper, THelperRelease> Helper;
};

// The device kind of mode 1 loads the carried base configuration into a console that is valid for the wizard and
// fits, whose configuration version the carried item accepts, and whose settings the wizard reads back.
TEST_F(CarriedWizard, TheCarriedConsoleComesUpValidFittingAndComplete) {
    uint32_t Version = 0;
    ASSERT_TRUE(Carried.GetItemVersion(107, Version));
    EXPECT_EQ(Version, 1u);

    TBaseDevice* Device = NewWizardConsole();
    ASSERT_NE(Device, nullptr);
    EXPECT_EQ(Device->GetPropValue<uint32_t>(u"WizMode"), 1u);
    EXPECT_EQ(Device->GetPropValue<uint32_t>(u"WizardsConfigVersion"), Version);
    EXPECT_EQ(Device->GetPropText(u"ProjectID", nullptr, u""), Root()->GetPropText(u"ProjectID", nullptr, u""));
    EXPECT_GE(Device->GetIOUnitCount(),
              7u); // core, desk (the console), central module, two fader modules, two supplies
    EXPECT_EQ(Device->GetVirtualMixerCount(), 1u);
    // The carried item takes its own configuration version and refuses a newer one.
    EXPECT_TRUE(Helper->UpdatePreConfig(Device->GetPropValue<uint32_t>(u"WizardsConfigVersion")));
    EXPECT_FALSE(Helper->UpdatePreConfig(Version + 1));
    ExpectValidAndFitting(Device);

    // Its TFT pages: the main views, the on-air view and the fader strips, each of one of the scheme's four
    // container types, and the modules' views, master views (type 255) as a unit's default view must be; the
    // modules' upper containers show the main view and the first strips.
    auto* Scheme = dynamic_cast<ITFTScheme*>(Device->GetTFTSchemeObject());
    ASSERT_NE(Scheme, nullptr);
    EXPECT_EQ(Scheme->GetContainerTypes()->Size(), 4u);
    const uint32_t ViewTypes[] = {2, 2, 1, 4, 4, 4, 4, 4, 4, 255, 255, 255};
    for (uint32_t View = 1; View <= 12; ++View) {
        IPXObject* Page = Device->GetTFTView(View);
        ASSERT_NE(Page, nullptr) << View;
        EXPECT_EQ(Page->AsPropertyManager()->GetPropValue<uint32_t>(u"viewtype"), ViewTypes[View - 1]) << View;
    }
    EXPECT_NE(Data->GetMainView(), nullptr);
    EXPECT_EQ(Prop(u"ViewCentralModC"), 1u);
    EXPECT_EQ(Prop(u"ViewCentralModF1"), 4u);
    EXPECT_EQ(Prop(u"ViewCentralModF2"), 5u);
    EXPECT_EQ(Prop(u"TFT_DefaultMainView"), 1u);
    EXPECT_EQ(Prop(u"TFT_DefaultPPMControl"), 2u);
    EXPECT_EQ(Text(u"TX_TFTOnAirText"), u"ON AIR");
    EXPECT_EQ(Text(u"TX_TFTOffAirText"), u"OFF AIR");

    // Mixer 0's talkback and dimming, the on-air switch in the first selector list only, the cue-split pot.
    IAudio* Audio = Device->GetDeviceAudio();
    auto* Chain = dynamic_cast<IFixedProc*>(Audio->GetFixedProcs()->GetByIndex(0));
    ASSERT_NE(Chain, nullptr);
    EXPECT_NE(Prop(u"TalkSource1"), 0u);
    EXPECT_NE(Prop(u"TalkSource2"), 0u);
    EXPECT_EQ(Prop(u"TalkAttenuation"), 12u);
    EXPECT_EQ(Prop(u"LowestDimLevel"), 1u);
    EXPECT_EQ(Audio->GetSelSourceLists()->Size(), 2u);
    EXPECT_TRUE(Data->GetPropValue<bool>(u"TX_IsAddedToSL1"));
    EXPECT_FALSE(Data->GetPropValue<bool>(u"TX_IsAddedToSL2"));
    TVAQPropertyData CueSplit;
    EXPECT_TRUE(Data->GetPropData(u"CUESPLIT_POT_VALUE", CueSplit));
    ASSERT_EQ(Data->SetPropData(u"CUESPLIT_POT_VALUE", TVAQPropertyData(int32_t{-6})), prTaken);
    EXPECT_EQ(Data->GetPropValue<int32_t>(u"CUESPLIT_POT_VALUE"), -6);
    // The layer-B lamp's condition follows the layers in use.
    EXPECT_FALSE(Data->IsConditionAssigned(u"WIZARD_SYSSET_LAYERB_USED"));
    EXPECT_TRUE(Data->AssignConditions(u"WIZARD_SYSSET_LAYERB_USED", true));
    EXPECT_TRUE(Data->IsConditionAssigned(u"WIZARD_SYSSET_LAYERB_USED"));
    // The on-air switch page's first position: its left and right sources are the switch's output functions' own.
    const uint32_t Source = Prop(u"TalkSource1");
    for (const char16_t* Key : {u"WIZARD_TXS_SOURCE1L", u"WIZARD_TXS_SOURCE1R"}) {
        EXPECT_EQ(Data->GetConditionSource(Key), 0u);
        EXPECT_TRUE(Data->SetConditionSource(Key, Source));
        EXPECT_EQ(Data->GetConditionSource(Key), Source);
    }

    // The programme chain's channel and the desk's faders of mixer 0, and the configuration's categories.
    EXPECT_EQ(Audio->GetFaders()->Size(), 16u);
    auto* Programme = dynamic_cast<IFaderCh*>(Audio->GetFaderChs()->GetByIndex(0));
    ASSERT_NE(Programme, nullptr);
    ASSERT_NE(Programme->GetFaderChSource(), nullptr);
    EXPECT_EQ(Programme->GetFaderChSource()->GetAudioIDValue(), Prop(u"TalkSource1"));
    // Fader 1 carries the programme channel on its first layer.
    auto* Fader1 = dynamic_cast<IFader*>(Audio->GetFaders()->GetByIndex(0));
    ASSERT_NE(Fader1, nullptr);
    EXPECT_EQ(Fader1->GetLayerFaderChannel(0), Programme);
    EXPECT_EQ(Root()->GetGlobalDataObject()->GetCategories()->Size(), 2u);
    // The configuration's logo arrives with its pages as a stored file of the project and the console points at it.
    EXPECT_NE(Device->GetPropValue<uint32_t>(u"LogoID"), 0u);
    ExpectSettled();
}

// A saved and reopened console keeps what its fader channels are referred to by: fader 1 still carries the
// programme channel.
TEST_F(CarriedWizard, TheProgrammeChannelStaysOnFaderOneThroughSaveAndOpen) {
    ASSERT_NE(NewWizardConsole(), nullptr);
    ASSERT_TRUE(Manager->SaveProject(Path("wizard.vp10"), false, true, false, nullptr));
    Helper.reset();
    Data.reset();
    ASSERT_TRUE(Manager->BeginOpenProject(Path("wizard.vp10"), nullptr));
    Manager->FinishOpenProject(0);
    ASSERT_TRUE(Manager->GetLastError().empty()) << Manager->GetLastError().ToUtf8();
    auto* Device = AsDevice(dynamic_cast<IBaseDevice*>(Root()->GetNetDevices()->GetByIndex(0)));
    ASSERT_NE(Device, nullptr);
    IAudio* Audio = Device->GetDeviceAudio();
    auto* Programme = dynamic_cast<IFaderCh*>(Audio->GetFaderChs()->GetByIndex(0));
    auto* Fader1 = dynamic_cast<IFader*>(Audio->GetFaders()->GetByIndex(0));
    ASSERT_NE(Programme, nullptr);
    ASSERT_NE(Fader1, nullptr);
    EXPECT_EQ(Fader1->GetLayerFaderChannel(0), Programme);
}

// A Multi-IO box added by the wizard brings its inputs as fader channels; saved and opened again, those channels'
// sources still name the box's signals and the project validates clean.
TEST_F(CarriedWizard, AnAddedBoxsChannelsKeepTheirSourcesThroughSaveAndOpen) {
    TBaseDevice* Device = NewWizardConsole();
    ASSERT_NE(Device, nullptr);
    ASSERT_EQ(Data->SetPropData(u"MultiIOModule_1_Type", TVAQPropertyData(uint32_t{7160})), prTaken);
    const auto Sources = [](TBaseDevice* Of) {
        std::vector<uint32_t> Found;
        IAudio* Audio = Of->GetDeviceAudio();
        for (uint32_t Index = 0; Index < Audio->GetFaderChs()->Size(); ++Index) {
            auto* Channel = dynamic_cast<IFaderCh*>(Audio->GetFaderChs()->GetByIndex(Index));
            IAudioID* Source = Channel != nullptr ? Channel->GetFaderChSource() : nullptr;
            if (Source != nullptr && Source->GetAudioIDValue() != 0) {
                EXPECT_NE(Source->GetProvider(), nullptr) << std::hex << Source->GetAudioIDValue();
                Found.push_back(Source->GetAudioIDValue());
            }
        }
        return Found;
    };
    // The box's inputs form a placed range of its own, and four fader channels name its signals.
    TIOUnit* Box = TIOUnit::AsIOUnit(Data->GetMultiIOUnit(1));
    ASSERT_NE(Box, nullptr);
    ASSERT_EQ(Box->GetAudioIDProviderCount(), 1u);
    IAudioIDProvider* Inputs = Box->GetAudioIDProviderAt(0);
    EXPECT_NE(Inputs->GetType(), 0u);
    const std::vector<uint32_t> Before = Sources(Device);
    const auto FromBox = [Inputs](const std::vector<uint32_t>& Values) {
        return std::count_if(Values.begin(), Values.end(), [Inputs](uint32_t Value) {
            const uint32_t Address = Value & AudioIDBits::AddrMask;
            return Address >= Inputs->GetAddr() && Address < Inputs->GetAddr() + Inputs->GetSize();
        });
    };
    EXPECT_EQ(FromBox(Before), 4);
    ASSERT_TRUE(Manager->SaveProject(Path("wizard.vp10"), false, true, false, nullptr));
    Helper.reset();
    Data.reset();
    ASSERT_TRUE(Manager->BeginOpenProject(Path("wizard.vp10"), nullptr));
    Manager->FinishOpenProject(0);
    ASSERT_TRUE(Manager->GetLastError().empty()) << Manager->GetLastError().ToUtf8();
    auto* Loaded = AsDevice(dynamic_cast<IBaseDevice*>(Root()->GetNetDevices()->GetByIndex(0)));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Sources(Loaded), Before);
    UnicodeString Findings;
    EXPECT_EQ(GetProcessModelPasses()->Validate(u"Project", static_cast<TPXObject*>(Root()), Findings), 0u)
        << Findings.ToUtf8();
}

// Each wizard change of the loaded console leaves it valid and fitting, and an undone change gives back its bytes.
TEST_F(CarriedWizard, EveryChangeOfTheLoadedConsoleKeepsItValidAndUndoes) {
    TBaseDevice* Device = NewWizardConsole();
    ASSERT_NE(Device, nullptr);
    const uint32_t Core = Prop(u"DSPControllerType");
    // The sample's second core and its Multi-IO box of microphone inputs.
    const uint32_t OtherCore = 7102;
    const uint32_t MultiIO = 7160;
    const std::pair<const char16_t*, TVAQPropertyData> Steps[] = {
        {u"FaderCount", TVAQPropertyData(uint32_t{10})},
        {u"FaderCount", TVAQPropertyData(uint32_t{16})},
        {u"MultiIOModule_1_Type", TVAQPropertyData(MultiIO)},
        {u"MultiIOModule_1_Type", TVAQPropertyData(uint32_t{0})},
        {u"UseMADIModule", TVAQPropertyData(true)},
        {u"UseMADIModule", TVAQPropertyData(false)},
        {u"DSPControllerType", TVAQPropertyData(static_cast<int32_t>(OtherCore))},
        {u"DSPControllerType", TVAQPropertyData(static_cast<int32_t>(Core))},
    };
    for (const auto& [Property, Value] : Steps) {
        SCOPED_TRACE(UnicodeString(Property).ToUtf8() + " = " + Value.AsString().ToUtf8());
        ASSERT_EQ(Data->SetPropData(Property, Value), prTaken);
        ExpectValidAndFitting(Device);
    }
    EXPECT_EQ(Prop(u"DSPControllerType"), Core);
    // The sample's core offers no USB module: the option is refused and the console stays as it is.
    const std::vector<uint8_t> Unchanged = pxtest::BytesOf(*static_cast<IPXObject*>(Device));
    EXPECT_NE(Data->SetPropData(u"UseUSB16ChModule", TVAQPropertyData(true)), prTaken);
    EXPECT_FALSE(Data->GetPropValue<bool>(u"UseUSB16ChModule"));
    EXPECT_EQ(pxtest::BytesOf(*static_cast<IPXObject*>(Device)), Unchanged);

    // An undone change gives back the console's units (the device's own change count goes on).
    const auto Units = [Device] {
        std::vector<std::pair<uint32_t, uint32_t>> Found;
        for (uint32_t Index = 0; Index < Device->GetIOUnits()->Size(); ++Index)
            if (auto* Unit = dynamic_cast<IIOUnit*>(Device->GetIOUnits()->GetByIndex(Index)))
                Found.emplace_back(Unit->GetUnitPXObject()->AsBlockObject()->GetID(), Unit->GetPartNumber());
        return Found;
    };
    const auto Before = Units();
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    EXPECT_NE(Units(), Before);
    ASSERT_TRUE(Root()->GetProjectUndoManager()->Undo());
    EXPECT_EQ(Units(), Before);
    StartWizard(Device);
    ExpectValidAndFitting(Device);
    ExpectSettled();
}

// A console replaced from its own device file, twice in one project: the replacement brings new pages, and the
// console's wizard settings, read again after each, name the controls of the pages the console has now.
TEST_F(CarriedWizard, TheConsoleReplacedTwiceFromItsOwnFileKeepsItsWizardSettings) {
    vaqtest::TWatchdog Watchdog;
    TBaseDevice* Device = AsDevice(Manager->NewDevice(107));
    ASSERT_NE(Device, nullptr);
    const uint32_t ID = Device->GetID();
    Platform::TMemoryStream File;
    ASSERT_TRUE(Manager->ExportDevice(Device, File));
    for (int Round = 1; Round <= 2; ++Round) {
        SCOPED_TRACE(Round);
        // The page in place is marked (a new page may take the freed one's address, so the address tells nothing).
        auto* PageBefore = dynamic_cast<TPXObject*>(Device->GetTFTView(1));
        ASSERT_NE(PageBefore, nullptr);
        PageBefore->GetOwnLabel().SetText(u"replaced soon");
        File.SetPosition(0);
        ASSERT_TRUE(Manager->ReplaceDevice(File, Device, false, u"", 0, false));
        ExpectSettled();
        ASSERT_EQ(AsDevice(Root()->GetDeviceByID(ID)), Device);
        auto* PageAfter = dynamic_cast<TPXObject*>(Device->GetTFTView(1));
        ASSERT_NE(PageAfter, nullptr);
        EXPECT_NE(PageAfter->GetOwnLabel().GetText(), u"replaced soon");
        EXPECT_EQ(Device->GetPropValue<uint32_t>(u"WizMode"), 1u);
        TWizardData* Settings = TWizardData::Of(Device->GetWizardData());
        ASSERT_NE(Settings, nullptr);
        ASSERT_NE(Settings->GetMainViewControl(), nullptr);
        ASSERT_NE(Settings->GetMainViewPPMControl(), nullptr);
        EXPECT_EQ(Settings->GetReferencedObject(u"TFT_DefaultStateControl"), Settings->GetMainViewControl());
        EXPECT_EQ(Settings->GetReferencedObject(u"TFT_DefaultPPMControl"), Settings->GetMainViewPPMControl());
    }
    StartWizard(Device);
    ExpectValidAndFitting(Device);
}

// The console's pages go to a ".vv10" file and into a plain console of another project: the limits of the program's
// definitions take them (the sample carries its palettes and fonts), and the imported pages keep their references.
TEST_F(CarriedWizard, TheConsolesPagesTravelThroughAPageFile) {
    TBaseDevice* Device = NewWizardConsole();
    ASSERT_NE(Device, nullptr);
    const UnicodeString File = Path("console.vv10");
    {
        TTFTExportData Out(Device);
        ASSERT_TRUE(Out.Export(nullptr));
        ASSERT_TRUE(Out.SaveToFile(File));
    }
    Helper.reset();
    Data.reset();
    ASSERT_TRUE(Manager->NewProject(0));
    TBaseDevice* Target = NewConsole(u"Target");
    ASSERT_NE(Target, nullptr);
    TTFTImportExportControl Control;
    TTFTExportData In(Target);
    ASSERT_TRUE(In.LoadFromFile(File));
    In.InitControl(0, &Control);
    int32_t Excess = -1;
    ASSERT_EQ(In.Analyse(&Control, &Excess), tftiOK) << Excess;
    ASSERT_EQ(In.Import(&Control), 0);
    auto* Scheme = dynamic_cast<ITFTScheme*>(Target->GetTFTSchemeObject());
    ASSERT_NE(Scheme, nullptr);
    // The container types the pages use came (the console's fourth type holds no page).
    EXPECT_GE(Scheme->GetContainerTypes()->Size(), 3u);
    // Every page came with its container type, the modules' master views without one, and every container shows
    // a page of the target.
    uint32_t Containers = 0;
    uint32_t MasterViews = 0;
    for (uint32_t Index = 0; Index < Scheme->GetViewCount(); ++Index) {
        ITFTView* View = Scheme->GetView(Index);
        ASSERT_NE(View, nullptr);
        IPXObject* Type = View->GetContainerType() != nullptr ? View->GetContainerType()->GetObject() : nullptr;
        if (View->GetViewType() == 255)
            ++MasterViews;
        else
            EXPECT_NE(Type, nullptr) << Index;
        for (uint32_t Position = 0; Position < View->GetControls()->Size(); ++Position) {
            auto* Element = dynamic_cast<ITFTControl*>(View->GetControls()->GetByIndex(Position));
            if (Element == nullptr || Element->GetElemType() != 28)
                continue;
            ++Containers;
            IPXObject* Shown = Element->AsPXObject()->GetReferencedObject(u"ViewID");
            EXPECT_NE(Shown, nullptr);
            EXPECT_EQ(Shown != nullptr ? Shown->GetDevice() : nullptr, static_cast<IBaseDevice*>(Target));
        }
    }
    EXPECT_EQ(Scheme->GetViewCount(), 12u);
    EXPECT_EQ(MasterViews, 3u);
    EXPECT_EQ(Containers, 3u);
    ExpectSettled();
}

// A user's definitions without the palette or font limit refuse a page import with palettes or fonts by the limit's
// kind; the target stays as it was.
TEST_F(CarriedWizard, DefinitionsWithoutThePaletteOrFontLimitRefuseByTheLimitsKind) {
    vaqtest::TWatchdog Watchdog;
    TBaseDevice* Device = NewWizardConsole();
    ASSERT_NE(Device, nullptr);
    {
        TTFTExportData Out(Device);
        ASSERT_TRUE(Out.Export(nullptr));
        ASSERT_TRUE(Out.SaveToFile(Path("console.vv10")));
    }
    struct {
        const char* Define;
        int32_t Kind;
    } Cases[] = {{"<DEFINE Name=\"MAX_COLOR_PALETTES\" Value=\"6\"/>", tftiPalettes},
                 {"<DEFINE Name=\"MAX_FONT_TYPES\" Value=\"250\"/>", tftiFonts}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Define);
        // The console goes with its project before the definitions it was made under; the target is made under the
        // changed ones.
        Helper.reset();
        Data.reset();
        ASSERT_TRUE(Manager->NewProject(0));
        ImportChangedDefinitions("defines.xml", Case.Define, "");
        ASSERT_TRUE(Manager->NewProject(0));
        TBaseDevice* Target = NewConsole(u"Target");
        ASSERT_NE(Target, nullptr);

        TTFTImportExportControl Control;
        TTFTExportData In(Target);
        ASSERT_TRUE(In.LoadFromFile(Path("console.vv10")));
        In.InitControl(0, &Control);
        int32_t Excess = -1;
        EXPECT_EQ(In.Analyse(&Control, &Excess), Case.Kind);
        EXPECT_GT(Excess, 0);
    }
}

// Definitions whose supply is too small for the loaded console's modules: the wizard reports the overload and the
// fitter names the part and the missing supply in the resource's units; one fader module less fits.
TEST_F(CarriedWizard, ASupplyTooSmallForTheLoadedConsoleIsAnOverloadNamedByItsResource) {
    ImportChangedDefinitions("wizard_console.xml", "SUPPLY=\"140\"", "SUPPLY=\"80\"");
    TBaseDevice* Device = AsDevice(Manager->NewDevice(107));
    ASSERT_NE(Device, nullptr);
    StartWizard(Device);
    Device->DoUpdateHWFitting(0);
    EXPECT_TRUE(Data->GetPropValue<bool>(u"PowerOverload"));
    IHWFitter* Fitter = Device->GetCurrentFitter();
    ASSERT_NE(Fitter, nullptr);
    TObjectsList Results(nullptr, u"CarriedWizardResults");
    Fitter->ListResultParts(Results);
    bool Named = false;
    for (const TListObject& Result : Results)
        Named = Named || (Result.name.rfind(u"E000C Module Wizard ", 0) == 0 && Result.name.ends_with(u" W"));
    EXPECT_TRUE(Named);
    ASSERT_EQ(Data->SetPropData(u"FaderCount", TVAQPropertyData(uint32_t{10})), prTaken);
    EXPECT_FALSE(Data->GetPropValue<bool>(u"PowerOverload"));
}

// A user's variant of the definitions: a console of kind 107 is made or refused, and what it lacks makes the wizard's
// check say NOT VALID or a change refused, with a log line; never a crash or a hang.
struct TCarriedVariant {
    const char* Name;
    const char* File;
    const char* From;
    const char* To;
};
void PrintTo(const TCarriedVariant& Variant, std::ostream* Out) {
    *Out << Variant.Name;
}
class CarriedWizardVariant : public CarriedWizard, public ::testing::WithParamInterface<TCarriedVariant> {};

TEST_P(CarriedWizardVariant, ANewConsoleOnBrokenDefinitionsIsRefusedOrChecked) {
    vaqtest::TWatchdog Watchdog;
    ImportChangedDefinitions(GetParam().File, GetParam().From, GetParam().To);
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    TBaseDevice* Device = AsDevice(Manager->NewDevice(107));
    if (Device == nullptr) {
        EXPECT_FALSE(Log.With(u"Base configuration 107 is not available").empty());
        ExpectSettled();
        return;
    }
    StartWizard(Device);
    const bool Valid = Helper->Validate(Data.get());
    EXPECT_EQ(Log.With(Valid ? u"Wizard: Config is VALID!" : u"Wizard: Config is NOT VALID!").size(), 1u);
    if (Valid)
        for (const uint32_t Faders : {10u, 4u, 16u}) {
            const uint32_t Before = Prop(u"FaderCount");
            if (Data->SetPropData(u"FaderCount", TVAQPropertyData(Faders)) != prTaken) {
                EXPECT_EQ(Prop(u"FaderCount"), Before);
            }
        }
    ExpectSettled();
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, CarriedWizardVariant,
    ::testing::Values(
        TCarriedVariant{"NoCoreID", "wizard_console.xml", "\"WizMode1_DSPCtrl_ID\"", "\"Gone_DSPCtrl_ID\""},
        TCarriedVariant{"NoDeskID", "wizard_console.xml", "\"WizMode1_Desk_ID\"", "\"Gone_Desk_ID\""},
        TCarriedVariant{"NoFaderPort", "wizard_console.xml", "\"WizMode1_ModFader_1_Port\"", "\"Gone_Port\""},
        TCarriedVariant{"FaderPortWithoutInterface", "wizard_console.xml",
                        "Name=\"WizMode1_ModFader_2_Port\" Value=\"12\"",
                        "Name=\"WizMode1_ModFader_2_Port\" Value=\"99\""},
        TCarriedVariant{"NoDeskOfTen", "wizard_console.xml", "\"WizMode1_FaderFrame_10\"", "\"Gone_FaderFrame_10\""},
        TCarriedVariant{"NoUpperContainer", "wizard_console.xml", "\"WIZARD_UPPER_CONTAINER_CENTRAL\"",
                        "\"Gone_UPPER_CONTAINER\""},
        TCarriedVariant{"NoPreviewRecordZero", "wizard_tft.xml",
                        "<DEFINE type=\"TFT_PREVIEW_TYPES\" Name=\"Full page\" Value=\"0\"/>", ""}),
    [](const ::testing::TestParamInfo<TCarriedVariant>& Info) { return std::string(Info.param.Name); });

// A new project of the wizard kind of mode 1 is a "NA10" project holding that console.
TEST_F(CarriedWizard, ANewProjectOfKind107HoldsTheConsole) {
    ASSERT_TRUE(Manager->NewProject(107));
    EXPECT_EQ(Manager->GetProjectFileKind(), 22);
    EXPECT_FALSE(Manager->IsModified());
    ASSERT_EQ(Root()->GetNetDevices()->Size(), 1u);
    TBaseDevice* Device = AsDevice(Root()->GetDeviceByID(64));
    ASSERT_NE(Device, nullptr);
    EXPECT_EQ(Device->GetPropValue<uint32_t>(u"WizMode"), 1u);
    StartWizard(Device);
    ExpectValidAndFitting(Device);
    ExpectSettled();
}

TEST_F(DeviceOps, WizardBaseConfigsAskTheirItemsAndRefuseOtherModes) {
    TBaseDevice* Target = NewConsole(u"Target");
    ASSERT_NE(Target, nullptr);
    EXPECT_FALSE(Manager->LoadWizardsBaseConfig(64, Target, nullptr, 2));
    EXPECT_TRUE(Installer.Asked.empty());
    EXPECT_FALSE(Manager->LoadWizardsBaseConfig(64, Target, nullptr, 1));
    EXPECT_FALSE(Manager->LoadWizardsBaseConfig(64, Target, nullptr, 3));
    EXPECT_EQ(Installer.Asked, (std::vector<uint32_t>{107, 108}));
    ExpectSettled();
}

TEST_F(DeviceOps, BaseConfigSaveKeepsNameVersionAndModified) {
    NewConsole(u"Desk");
    const UnicodeString Name = Manager->GetProjectFileName();
    const uint32_t Version = Manager->GetFileDataVersion();
    const bool Modified = Manager->IsModified();
    ASSERT_TRUE(Manager->DoSaveBaseConfig(Path("base.vp9"), true, true, false, nullptr));
    EXPECT_EQ(Bytes(Dir / "base.vp9").substr(0, 4), std::string("VP9\0", 4));
    EXPECT_EQ(Root()->GetLoadState(), 6);
    EXPECT_EQ(Manager->GetProjectFileName(), Name);
    EXPECT_EQ(Manager->GetFileDataVersion(), Version);
    EXPECT_EQ(Manager->IsModified(), Modified);
}

// ---- text lists

TEST_F(DeviceOps, TextListsHoldASectionPerDevice) {
    NewConsole(u"Alpha");
    NewConsole(u"Beta");
    ASSERT_TRUE(Manager->ExportChannelList(Path("channels.txt")));
    const std::string Channels = Bytes(Dir / "channels.txt");
    const std::string ProjectID = Root()->GetPropText(u"ProjectID", nullptr, u"").ToUtf8();
    EXPECT_EQ(Channels.rfind("[Project]\r\nID=" + ProjectID + "\r\n[GlobalLogics]\r\n", 0), 0u) << Channels;
    ASSERT_TRUE(Manager->ExportDeviceIDs(Path("ids.txt")));
    EXPECT_TRUE(fs::exists(Dir / "ids.txt"));
}

// ---- with the model's own passes

// The device operations, open and import with the passes the program's start sets, in place of the stand-in.
// The constants are the program's own table too.
class DeviceOpsRealPasses : public DeviceOps {
protected:
    void SetUp() override {
        DeviceOps::SetUp();
        SetModelPasses(GetProcessModelPasses());
        SetConstantsTable(&Constants);
        ASSERT_TRUE(Manager->NewProject(0));
        Events.clear();
    }
    void TearDown() override {
        // Back to the fixture's own doubles first: the base puts back what was there before the test, and the
        // constants of this fixture go with it.
        SetModelPasses(&Passes);
        SetConstantsTable(&Table);
        DeviceOps::TearDown();
    }
    const std::string_view BuiltIn = TConstants::GetBuiltInText();
    TConstants Constants{Vaqutil_ns::TStringIniFile(BuiltIn.data(), static_cast<int>(BuiltIn.size()), false)};
};

// The id values of a tree (logic, audio and pot ids) with the device number each names.
class TIDCollector final : public TValueVisitPass {
public:
    TIDCollector() : TValueVisitPass(bfsWriting, 9, "TIDCollector::Write", "TIDCollector::DoIONamedBO") {}
    UnicodeString GetFilterName() override { return u"IDCollector"; }
    struct TFound {
        char Type;
        uint32_t Value;
        uint8_t Device;
        int32_t Kind;
    };
    std::vector<TFound> Found;

protected:
    void VisitValue(IVAQClass* Value) override {
        if (auto* Logic = dynamic_cast<TLogicID*>(Value); Logic != nullptr && Logic->GetValue() != 0)
            Found.push_back({'L', Logic->GetValue(), Logic->GetDeviceNumber(), Logic->GetKind()});
        else if (auto* Audio = dynamic_cast<TAudioID*>(Value); Audio != nullptr && Audio->GetValue() != 0)
            Found.push_back({'A', Audio->GetValue(), Audio->GetDeviceID(), 0});
        else if (auto* Pot = dynamic_cast<TPotID*>(Value); Pot != nullptr && Pot->GetValue() != 0)
            Found.push_back({'P', Pot->GetValue(), 0, Pot->GetKind()});
    }
};

std::vector<TIDCollector::TFound> IDsOf(TBaseDevice* Device) {
    TIDCollector Pass;
    Pass.Write(u"Device", static_cast<TPXObject*>(Device));
    return Pass.Found;
}

class DeviceOpsOpen : public DeviceOpsRealPasses {
protected:
    TBaseDevice* FirstDevice() { return AsDevice(dynamic_cast<IBaseDevice*>(Root()->GetNetDevices()->GetByIndex(0))); }
};

// The program's devices with the real passes: the wizard console as the program carries it.
class EveryKindOpen : public CarriedWizard {
protected:
    void SetUp() override {
        CarriedWizard::SetUp();
        SetModelPasses(GetProcessModelPasses());
    }
    void TearDown() override {
        SetModelPasses(&Passes);
        CarriedWizard::TearDown();
    }
};

// A project the program wrote opens as it was written: a new project with a device of each kind the program can add
// is valid, and read back it is valid still, nothing is corrected or shown, and it is not marked modified.
TEST_F(EveryKindOpen, ANewProjectOfEachAddableKindIsValidAndOpensCleanAfterASave) {
    struct TCase {
        const char* Name;
        std::vector<int32_t> Kinds;
    };
    const TCase Cases[] = {
        {"KB3", {104}},        {"KC3", {103}},
        {"KA3", {106}},        {"8338", {109}},
        {"NA2 wizard", {107}}, {"third party", {6}},
        {"KB console", {7}},   {"all of them", {104, 103, 106, 109, 107, 6, 7}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ASSERT_TRUE(Manager->NewProject(0));
        for (int32_t Kind : Case.Kinds)
            ASSERT_NE(Manager->NewDevice(Kind), nullptr) << Kind;
        UnicodeString Text;
        EXPECT_EQ(GetProcessModelPasses()->Validate(u"Project", static_cast<TPXObject*>(Root()), Text), 0u)
            << Text.ToUtf8();
        const std::string File = std::string(Case.Name) + ".vp10";
        ASSERT_TRUE(Manager->SaveProject(Path(File.c_str()), false, true, false, nullptr));
        ASSERT_FALSE(Manager->IsModified());
        const TOpened Opened = Open(File.c_str());
        ASSERT_TRUE(Opened.Done);
        ASSERT_EQ(Opened.Validation.size(), 1u);
        EXPECT_NE(Opened.Validation[0].find(u"nothing found"), std::u16string::npos)
            << UnicodeString(Opened.Validation[0]).ToUtf8();
        EXPECT_TRUE(Opened.Fixes.empty());
        EXPECT_TRUE(Opened.Shown.empty());
        EXPECT_FALSE(Manager->IsModified());
        EXPECT_EQ(Root()->GetNetDevices()->Size() + Root()->GetThirdPartyDevices()->Size(), Case.Kinds.size());
    }
}

TEST_F(DeviceOpsOpen, ABrokenReferenceIsRepairedOnOpenReportedAndTheRepairIsSaved) {
    TBaseDevice* Console = NewConsole(u"Studio");
    ASSERT_NE(Console, nullptr);
    const uint32_t Default = Console->GetPropValue<uint32_t>(u"LogoID");
    // A project without findings opens quietly: validation runs and finds nothing.
    ASSERT_TRUE(Manager->SaveProject(Path("clean.vp10"), false, true, false, nullptr));
    TOpened Clean = Open("clean.vp10");
    ASSERT_TRUE(Clean.Done);
    ASSERT_EQ(Clean.Validation.size(), 1u);
    EXPECT_NE(Clean.Validation[0].find(u"nothing found"), std::u16string::npos)
        << UnicodeString(Clean.Validation[0]).ToUtf8();
    EXPECT_TRUE(Clean.Fixes.empty());
    EXPECT_FALSE(Manager->IsModified());

    // The logo names a picture file the project does not hold.
    Console = FirstDevice();
    ASSERT_NE(Console, nullptr);
    Console->SetPropValue(u"LogoID", uint32_t{7});
    EXPECT_FALSE(Root()->ValidData());
    ASSERT_TRUE(Manager->SaveProject(Path("broken.vp10"), false, true, false, nullptr));

    TOpened Broken = Open("broken.vp10");
    ASSERT_TRUE(Broken.Done);
    ASSERT_EQ(Broken.Validation.size(), 1u);
    EXPECT_NE(Broken.Validation[0].find(u"1 finding"), std::u16string::npos)
        << UnicodeString(Broken.Validation[0]).ToUtf8();
    ASSERT_EQ(Broken.Fixes.size(), 1u);
    EXPECT_NE(Broken.Fixes[0].find(u"LogoID"), std::u16string::npos) << UnicodeString(Broken.Fixes[0]).ToUtf8();
    EXPECT_NE(Broken.Fixes[0].find(u"0x00000007 does not (longer) exist"), std::u16string::npos);
    ASSERT_EQ(Broken.Shown, std::vector<uint32_t>{0x21020032u});
    // The warning names the correction below its text.
    EXPECT_NE(Shown[0].Text.find(u"\n\nLogoID: "), std::u16string::npos) << UnicodeString(Shown[0].Text).ToUtf8();
    EXPECT_TRUE(Manager->IsModified());
    TBaseDevice* Opened = FirstDevice();
    ASSERT_NE(Opened, nullptr);
    EXPECT_EQ(Opened->GetPropValue<uint32_t>(u"LogoID"), Default);
    EXPECT_TRUE(Root()->ValidData());

    // The saved file holds the repaired reference: it opens without findings.
    ASSERT_TRUE(Manager->SaveProject(Path("repaired.vp10"), false, true, false, nullptr));
    TOpened Repaired = Open("repaired.vp10");
    ASSERT_TRUE(Repaired.Done);
    EXPECT_TRUE(Repaired.Fixes.empty());
    EXPECT_EQ(std::find(Repaired.Shown.begin(), Repaired.Shown.end(), 0x21020032u), Repaired.Shown.end());
    ASSERT_NE(FirstDevice(), nullptr);
    EXPECT_EQ(FirstDevice()->GetPropValue<uint32_t>(u"LogoID"), Default);
}

// Plants a reference to a file the project does not hold into the first device it imports into.
class TBrokenLogoImporter final : public IPXImporter {
public:
    int32_t Check(void*, int32_t& Count) override {
        Count = 0;
        return 0;
    }
    int32_t Import(void*, IPXManagedProject* Project) override {
        auto* Root = dynamic_cast<TPXProject*>(Project->AsProject());
        auto* Device = Root != nullptr ? dynamic_cast<TBaseDevice*>(Root->GetNetDevices()->GetByIndex(0)) : nullptr;
        if (Device == nullptr)
            return 1;
        Device->SetPropValue(u"LogoID", uint32_t{9});
        return 0;
    }
};

TEST_F(DeviceOpsRealPasses, ImportValidatesAndRepairsWhatItBroughtIn) {
    TBaseDevice* Console = NewConsole(u"Studio");
    ASSERT_NE(Console, nullptr);
    const uint32_t Default = Console->GetPropValue<uint32_t>(u"LogoID");
    Shown.clear();
    TBrokenLogoImporter Importer;
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    EXPECT_TRUE(Manager->RunImport(nullptr, &Importer));
    EXPECT_EQ(Console->GetPropValue<uint32_t>(u"LogoID"), Default);
    EXPECT_EQ(Log.With(u"Data fix:").size(), 1u);
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0x21020032});
    EXPECT_TRUE(Root()->ValidData());
}

TEST_F(DeviceOpsRealPasses, DuplicateFixesAndLocalisesTheCopyForReal) {
    TBaseDevice* Source = NewConsole(u"Studio");
    ASSERT_NE(Source, nullptr);
    // A system logic of the source device.
    Source->SetPropValue(u"ESAM2OffLogicID", (Source->GetDeviceID() << 24) | 10u);
    const std::vector<TIDCollector::TFound> Before = IDsOf(Source);
    ASSERT_FALSE(Before.empty());
    TBaseDevice* Copy = AsDevice(Manager->DuplicateDevice(Source));
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(IDsOf(Source).size(), Before.size());
    // No id of the copy names the source device, and the project is valid with both.
    for (const TIDCollector::TFound& Found : IDsOf(Copy)) {
        EXPECT_NE(Found.Device, Source->GetDeviceID()) << Found.Type << " " << Found.Value;
        for (const TIDCollector::TFound& Original : Before)
            EXPECT_NE(Found.Value, Original.Value) << Found.Type;
    }
    EXPECT_TRUE(Root()->ValidData());
    ExpectSettled();
}

TEST_F(DeviceOpsRealPasses, AReferenceToAnotherDevicesLogicIsFoundAndRepaired) {
    TBaseDevice* First = NewConsole(u"Studio A");
    TBaseDevice* Second = NewConsole(u"Studio B");
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    // A system logic of the other console, which the first may not reference.
    First->SetPropValue(u"ESAM2OffLogicID", (Second->GetDeviceID() << 24) | 10u);
    IPXModelPasses& Real = *GetProcessModelPasses();
    UnicodeString Text;
    EXPECT_EQ(Real.Validate(u"Project", static_cast<TPXObject*>(Root()), Text), 1u);
    EXPECT_EQ(Text, u"Validation failed: TNetDevice.ESAM2OffLogicID\n");
    bool Ran = false;
    std::vector<TPXResultMessage> Messages;
    EXPECT_EQ(Real.FixData(u"Project", static_cast<TPXObject*>(Root()), Ran, Messages, Text), 1u);
    EXPECT_TRUE(Ran);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].PropertyName, u"ESAM2OffLogicID");
    EXPECT_NE(Messages[0].Text.find(u"is not accepted here (Cleared)"), UnicodeString::npos)
        << Messages[0].Text.ToUtf8();
    ASSERT_NE(Messages[0].ObjectClass, nullptr);
    EXPECT_EQ(First->GetPropValue<uint32_t>(u"ESAM2OffLogicID"), 0u);
    EXPECT_TRUE(Root()->ValidData());
}

} // namespace

} // namespace deviceoperationtests
