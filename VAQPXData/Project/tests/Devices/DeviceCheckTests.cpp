// Tests of the device checks after loading: the order of the steps, the unit check's repairs and report lines, and
// the wizard refresh.
#include "VAQPXData/Project/tests/Devices/DeviceKindTestSupport.h"

#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace devicechecktests {

namespace {

using namespace devkindtest;

using DeviceChecks = DeviceKindTest;

std::vector<uint32_t> UnitIDs(TBaseDevice& Device) {
    std::vector<uint32_t> IDs;
    for (uint32_t Index = 0; Index < Device.GetIOUnitCount(); ++Index)
        IDs.push_back(Device.GetIOUnitAt(Index)->GetUnitBlockID());
    return IDs;
}

TKindTestUnit* KindUnit(TBaseDevice& Device, uint32_t ID) {
    return dynamic_cast<TKindTestUnit*>(Device.GetIOUnit(ID));
}

TEST_F(DeviceChecks, LoadedConsoleRunsItsStepsInOrder) {
    auto* From = AddKind<TNetDevice>(13, 64);
    From->SetPropValue(u"WizType", 2u);
    auto* To = AddRecordingConsole(65);
    ASSERT_NE(To->GetWebConfig(), nullptr);
    To->GetWebConfig()->SetID(5, sidQuiet);
    Calls.clear();
    ASSERT_LT(ReadKind<TBinaryFilter32>(*To, WriteKind<TBinaryFilter32>(*From)), bfrFirstError);
    EXPECT_EQ(To->GetWebConfig()->GetID(), 32u);
    EXPECT_EQ(Calls, (std::vector<std::string>{"DelFitter", "BuildNets", "RebuildWizardLogicLists",
                                               "InitSnapshotPositions", "ResetFittingState"}));
    // The wizard refresh comes among the after-load procedures, before those of every version.
    Calls.clear();
    Root->RunAfterLoadProcs(plsFixing);
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls.front(), "UpdateWizardData");

    // Without a wizard type no refresh is registered.
    From->SetPropValue(u"WizType", 0u);
    ReadKind<TBinaryFilter32>(*To, WriteKind<TBinaryFilter32>(*From));
    Calls.clear();
    Root->RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "UpdateWizardData"), 0);
}

TEST_F(DeviceChecks, UnitCheckRepairsAndReportsEachCase) {
    auto* Console = AddRecordingConsole(64);
    AddMixer(*Console, 0);
    AddMixer(*Console, 1);
    // id, part, category, mixer
    auto* Desk = AddUnit(*Console, 100, 50, 5, 3);   // console unit of a missing mixer
    AddUnit(*Console, 102, 50, 5, 255);              // 255 is no mixer
    AddUnit(*Console, 103, 50, 5, 8);                // nor is 8
    auto* OnDesk = AddUnit(*Console, 101, 51, 2, 7); // mounted on the console unit
    Desk->Mounted.push_back(OnDesk);
    AddUnit(*Console, 110, 52, 2, 1)->PackageID = 999;    // hangs on nothing, no mounting: goes
    AddUnit(*Console, 111, 52, 2, 1)->PackageID = 999;    // the same with a mounting connection: stays
    AddUnit(*Console, 0xFF10, 52, 1, 1)->PackageID = 999; // reserved range: stays
    AddUnit(*Console, 113, 52, 14, 1)->ComponentID = 110; // its unit is there while pass A looks
    AddUnit(*Console, 114, 52, 2, 1)->PackageID = 115;    // a two-unit cycle ends
    AddUnit(*Console, 115, 52, 2, 1)->PackageID = 114;
    AddUnit(*Console, 116, 52, 2, 1);                     // hangs on nothing at all: counts as found
    AddUnit(*Console, 112, 53, 14, 255)->PackageID = 999; // its mixer is missing: not pass A, but pass B
    AddUnit(*Console, 120, 54, 6, 255);                   // category 6: never B or C
    AddUnit(*Console, 121, 55, 3, 255);                   // pass B
    AddUnit(*Console, 122, 55, 3, 255)->ChildID = 5;      // kept by B for its child id, pass C
    AddUnit(*Console, 123, 55, 3, 1);                     // its mixer exists: stays
    Console->MountedUnits = {111};
    auto* Web = dynamic_cast<IWebConfig*>(Console->GetWebConfig());
    ASSERT_NE(Web, nullptr);
    ASSERT_NE(Web->GetWebUnitConfig(110), nullptr);
    ASSERT_NE(Web->GetWebUnitConfig(121), nullptr);
    const uint32_t WebConfigs = Web->GetWebUnitConfigs()->Size();
    Root->ClearReportText();

    Console->ValidateIOUnits();

    EXPECT_EQ(UnitIDs(*Console),
              (std::vector<uint32_t>{100, 102, 103, 101, 111, 0xFF10, 113, 114, 115, 116, 120, 123}));
    EXPECT_EQ(KindUnit(*Console, 100)->Mixer, 0);
    EXPECT_EQ(KindUnit(*Console, 102)->Mixer, 0);
    EXPECT_EQ(KindUnit(*Console, 103)->Mixer, 0);
    EXPECT_EQ(KindUnit(*Console, 101)->Mixer, 0) << "units mounted on a console unit take its mixer";
    EXPECT_EQ(Root->GetReportText(),
              UnicodeString(u"Found unassigned console unit(100) parttype(50). Reassigned to virtualmixer(0).\r\n"
                            u"Found unassigned console unit(102) parttype(50). Reassigned to virtualmixer(0).\r\n"
                            u"Found unassigned console unit(103) parttype(50). Reassigned to virtualmixer(0).\r\n"
                            u"Found none mounted UI-unit unit(110) parttype(52) virtualmixer(1), Autodelete unit.\r\n\n"
                            u"Found unassigned unit(112) parttype(53) virtualmixer(255), Autodelete unit.\r\n"
                            u"Found unassigned unit(121) parttype(55) virtualmixer(255), Autodelete unit.\r\n"
                            u"Found unassigned unit(122) parttype(55) virtualmixer(255), Autodelete unit.\r\n"));
    // The deleted units' web configurations went with them.
    EXPECT_EQ(Web->GetWebUnitConfigs()->Size(), WebConfigs - 2);
}

TEST_F(DeviceChecks, ConsoleUnitWithoutAnyMixerGets255) {
    auto* Console = AddRecordingConsole(64);
    AddUnit(*Console, 100, 50, 5, 3);
    Root->ClearReportText();
    Console->ValidateIOUnits();
    const std::string Report = Root->GetReportText().ToUtf8();
    EXPECT_NE(Report.find("Reassigned to virtualmixer(255)."), std::string::npos) << Report;
}

// ---- parts the device offers, from the hardware database

class DeviceCheckParts : public DeviceKindTest {
protected:
    void SetUp() override {
        DeviceKindTest::SetUp();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceKindTest::TearDown();
    }
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
};

TEST_F(DeviceCheckParts, OfferedPartsAndExchangeTypesKeepTheirUnits) {
    ASSERT_TRUE(Hardware->Import(DeviceParts(
        "9.100.0.0", DevicePart(501, {{"CONTROLLER_PRIORITY", 1}}, {{"IO_UNITS", "20"}, {"IGNORE_ON_VALIDATE", "10"}}) +
                         DevicePart(21, {}, {{"EXCHANGE_TYPES", "20"}}) + DevicePart(20, {}) + DevicePart(10, {}) +
                         DevicePart(30, {}))));
    SetHWDBPort(GetProcessHWDBPort());
    auto* Console = AddRecordingConsole(64);
    AddUnit(*Console, 1, 501, 0, 255);
    AddUnit(*Console, 20, 20, 3, 255); // offered
    AddUnit(*Console, 10, 10, 3, 255); // offered under the last list
    AddUnit(*Console, 21, 21, 3, 255); // has exchange types
    AddUnit(*Console, 30, 30, 3, 255); // none of these: goes
    std::vector<uint32_t> Offered;
    ASSERT_TRUE(Console->ListPartTypes(u"IO_UNITS", Offered));
    EXPECT_EQ(Offered, std::vector<uint32_t>{20});
    Console->ValidateIOUnits();
    EXPECT_EQ(UnitIDs(*Console), (std::vector<uint32_t>{20, 10, 21}));
}

// ---- wizard refresh

class TRecordingWizard : public IWizardData, public IWizardsConfigHelper, public IWizardMaker {
public:
    bool IsPartTypeInUse(uint32_t) override { return false; }
    int32_t GetMultiIOModuleCount() override { return 0; }
    uint32_t GetMultiIOModulePart(int32_t) override { return 0; }
    void UpdateChannelAssignment(IBaseDevice*) override {}
    IWizardData* MakeWizardData(IBaseDevice*) override {
        Log.push_back("MakeData");
        return this;
    }
    IWizardsConfigHelper* MakeConfigHelper(IBaseDevice*) override {
        Log.push_back("MakeHelper");
        return this;
    }
    void Reset() override { Log.push_back("Setup"); }
    IWizardData* CopyWizardData() override {
        Log.push_back("Copy");
        return &CopyObject;
    }
    void RestoreConsoleSettings(IWizardData* From) override {
        Log.push_back(From == &CopyObject ? "RestoreFromCopy" : "RestoreFromOther");
    }
    int32_t InitWizardGlobalConfig() override {
        Log.push_back("Init");
        return 1;
    }
    bool AcceptsConfigVersion(uint32_t Version) override {
        Log.push_back("Accepts " + std::to_string(Version));
        return Accept;
    }
    void Release() override {}

    struct TCopy : IWizardData {
        bool IsPartTypeInUse(uint32_t) override { return false; }
        int32_t GetMultiIOModuleCount() override { return 0; }
        uint32_t GetMultiIOModulePart(int32_t) override { return 0; }
    } CopyObject;
    std::vector<std::string> Log;
    bool Accept = true;
};

TEST_F(DeviceChecks, WizardRefreshMakesDataOnceAndRestoresWhenTheVersionIsRefused) {
    TRecordingWizard Wizard;
    SetWizardMaker(&Wizard);
    auto* Console = AddKind<TNetDevice>(13, 64);
    Console->SetPropValue(u"WizardsConfigVersion", 4u);
    Console->UpdateWizardData();
    Wizard.Accept = false;
    Console->UpdateWizardData();
    EXPECT_EQ(Wizard.Log, (std::vector<std::string>{"MakeData", "Setup", "MakeHelper", "Init", "Copy", "Accepts 4",
                                                    "Init", "Copy", "Accepts 4", "RestoreFromCopy"}));
    EXPECT_EQ(Console->GetWizardDataIntf(), &Wizard);
    Root.reset();
    SetWizardMaker(nullptr);
}

} // namespace

} // namespace devicechecktests
