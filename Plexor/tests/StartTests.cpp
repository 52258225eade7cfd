// Tests of the program's start: what it says of the hardware database when a project asks for another data set.
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Consoles/EditControllerConsoles.h"
#include "VAQPXLogic/Devices/EditControllerControlLink.h"
#include "VAQPXLogic/Devices/EditControllerDevice.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinkPortsTree.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinks.h"
#include "VAQPXLogic/Global/CtrlAuthGroup.h"
#include "VAQPXLogic/Global/CtrlCategory.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/Global/CtrlGlobalRes.h"
#include "VAQPXLogic/Global/CtrlObjGroups.h"
#include "VAQPXLogic/IOUnits/CtrlHWPartsTree.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQPXLogic/Ids/CtrlItemIDProviderTree.h"
#include "VAQPXLogic/Keys/DisplayControllerKinds.h"
#include "VAQPXLogic/Keys/EditControllerFEFunctionSet.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/Logic/CtrlClockLogic.h"
#include "VAQPXLogic/Logic/CtrlCombiLogic.h"
#include "VAQPXLogic/Logic/CtrlLevelDetect.h"
#include "VAQPXLogic/Logic/CtrlLogicDelay.h"
#include "VAQPXLogic/Logic/CtrlLogicFct.h"
#include "VAQPXLogic/Logic/CtrlLogicFctSrc.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitor.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"
#include "VAQPXLogic/Logic/CtrlMuteLogic.h"
#include "VAQPXLogic/Logic/CtrlSelLogic.h"
#include "VAQPXLogic/Logic/CtrlSnapshotLogic.h"
#include "VAQPXLogic/Mixer/CtrlAutoMixGroup.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"
#include "VAQPXLogic/Mixer/CtrlFixedInsert.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"
#include "VAQPXLogic/Mixer/CtrlMixing.h"
#include "VAQPXLogic/Mixer/CtrlOverrides.h"
#include "VAQPXLogic/Mixer/CtrlPGMRules.h"
#include "VAQPXLogic/Mixer/CtrlTimer.h"
#include "VAQPXLogic/Outputs/CtrlOutputFct.h"
#include "VAQPXLogic/Outputs/CtrlOutputFctConds.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/Pots/PotsControllerKinds.h"
#include "VAQPXLogic/Scripts/CtrlScript.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUA.h"
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"
#include "VAQPXLogic/TFT/EditControllerTFTViews.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace starttests {

namespace {

using namespace Plexor_ns;

constexpr uint32_t Newer = 0x01000100;

Pxd_ns::IPXDataHWInfo* HWInfoRecord(TPX5App& app) {
    Pxd_ns::IPXProject* project = app.GetCurrentProject();
    auto* global = project != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(project->GetGlobalData()) : nullptr;
    return global != nullptr ? global->GetDataHWInfo() : nullptr;
}

struct StartTest : apptest::TAppFixture {
    void SetUp() override {
        TAppFixture::SetUp();
        // The recovery files of projects never saved go to the state folder: here a temporary one.
        const char* state = std::getenv("XDG_STATE_HOME");
        keptState = state != nullptr ? std::optional<std::string>(state) : std::nullopt;
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VAQ_DATA_DIR");
        if (keptState)
            setenv("XDG_STATE_HOME", keptState->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        TAppFixture::TearDown();
    }
    std::optional<std::string> keptState;
};

// A project saved with a data set newer than the program's own carries it; opened again where the data folder
// has none, the program names its own data set, the one the project asks for and the one in use.
TEST_F(StartTest, AProjectOfANewerDataSetIsToldWithTheDataSetInUse) {
    apptest::TWatchdog watchdog;
    const std::string data = dir / "data";
    std::filesystem::create_directories(data);
    setenv("VAQ_DATA_DIR", data.c_str(), 1);
    // The data folder's file: the program's own set under a newer version.
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      auto* db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(
                          Hwinfo_ns::GetHWInfoDBPtr() != nullptr ? Hwinfo_ns::GetHWInfoDBPtr()->AsHWInfo() : nullptr);
                      Hwinfo_ns::IHWInfoRoot* active = db != nullptr ? db->GetActiveDataSet() : nullptr;
                      auto* set =
                          active != nullptr ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(active->GetHWInfo()) : nullptr;
                      if (set == nullptr)
                          return 1;
                      Hwinfo_ns::THWInfoRootInfo info = *set->GetRootInfo();
                      info.Version = Newer;
                      set->SetRootInfo(info);
                      set->SetID(Newer, 0);
                      return db->WriteHWI(UnicodeString::FromUtf8(data + "/HWInfo.vhi"), false) ? 0 : 1;
                  },
                  false),
              0);
    const std::string project = dir / "newer.vp10";
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App& app) {
                      auto* manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(app.GetProjManager());
                      Pxd_ns::IPXDataHWInfo* record = HWInfoRecord(app);
                      if (manager == nullptr || record == nullptr)
                          return 1;
                      record->SetProjectHWInfoVersion(Newer);
                      return manager->SaveProject(UnicodeString::FromUtf8(project), false, true, false, nullptr) ? 0
                                                                                                                 : 1;
                  },
                  false),
              0);
    std::filesystem::remove(data + "/HWInfo.vhi");
    ::testing::internal::CaptureStdout();
    const int code = RunProgram(UnicodeString::FromUtf8(project));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("Hardware database: the program's own (data set 1.0.0.0)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("The project asks for data set 1.0.1.0; data set 1.0.1.0 is in use, carried by the project\n"),
              std::string::npos)
        << out;
}

// A recovery file that the start does not open is named in one line on standard error: one written after the
// project of the command line, and, without a project, one of a project that was never saved. The start opens
// what it was asked to.
TEST_F(StartTest, ARecoveryFileTheStartLeavesUnopenedIsNamed) {
    apptest::TWatchdog watchdog;
    const std::string project = dir / "p.vp10";
    // A run that auto-saved a new project, saved it, auto-saved later changes and ended without its clean exit
    // (which takes its recovery files away): its recovery files are put back after it.
    std::vector<std::pair<std::string, std::string>> left;
    const auto keep = [&left](Pxd_ns::TPXProjectManager& manager) {
        const std::string recovery = manager.GetRecoverFileName(manager.GetProjectFileName()).ToUtf8();
        std::ifstream in(recovery, std::ios::binary);
        left.emplace_back(recovery, std::string(std::istreambuf_iterator<char>(in), {}));
        return !left.back().second.empty();
    };
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App& app) {
                      auto* manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(app.GetProjManager());
                      if (manager == nullptr)
                          return 1;
                      manager->MarkModified();
                      if (!manager->AutoSave(2) || !keep(*manager))
                          return 2;
                      manager->SetWriteTimeSource([] { return 1000u; });
                      if (!manager->SaveProject(UnicodeString::FromUtf8(project), false, true, false, nullptr))
                          return 3;
                      manager->SetWriteTimeSource([] { return 2000u; });
                      manager->MarkModified();
                      return manager->AutoSave(2) && keep(*manager) ? 0 : 4;
                  },
                  false),
              0);
    ASSERT_EQ(left.size(), 2u);
    for (const auto& [path, bytes] : left) {
        ASSERT_FALSE(std::filesystem::exists(path)) << path;
        std::ofstream(path, std::ios::binary) << bytes;
    }
    const std::string& unsaved = left[0].first;
    const std::string& newer = left[1].first;
    EXPECT_EQ(std::filesystem::path(unsaved).parent_path(), std::filesystem::path(dir / "state/vaq/recovery"));
    EXPECT_EQ(std::filesystem::path(newer).parent_path(), std::filesystem::path(dir / "Backup"));

    const auto start = [](const std::string& path, std::string& out, std::string& err) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = RunProgram(UnicodeString::FromUtf8(path));
        err = ::testing::internal::GetCapturedStderr();
        out = ::testing::internal::GetCapturedStdout();
        return code;
    };
    std::string out;
    std::string err;
    EXPECT_EQ(start(project, out, err), 0) << out << err;
    EXPECT_NE(out.find("Opened \"" + project + "\""), std::string::npos) << out;
    EXPECT_NE(err.find("A recovery file newer than \"" + project + "\" exists and was not opened: \"" + newer + "\"\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("never saved"), std::string::npos) << err;
    EXPECT_EQ(start("", out, err), 0) << out << err;
    EXPECT_NE(out.find("Created a new project"), std::string::npos) << out;
    EXPECT_NE(
        err.find("A recovery file of a project that was never saved exists and was not opened: \"" + unsaved + "\"\n"),
        std::string::npos)
        << err;
    // Both stay where they are: nothing was opened from them.
    for (const auto& [path, bytes] : left)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

} // namespace

// The hook before the shutdown runs after the step, while the application still runs.
TEST_F(StartTest, TheShutdownHookRunsAfterTheStepWhileTheApplicationRuns) {
    apptest::TWatchdog watchdog;
    std::vector<std::string> steps;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    hooks.BeforeShutdown = [&steps](TPX5App& app) { steps.push_back(app.IsRunning() ? "hook, running" : "hook"); };
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&steps](TPX5App&) {
                      steps.push_back("step");
                      return 3;
                  },
                  false, hooks),
              3);
    EXPECT_EQ(steps, (std::vector<std::string>{"step", "hook, running"}));
}

// The program's start registers the keys controller with the controller factory, which the key editors ask for it,
// the display and display-line controllers beside it, and the encoder function-set controller, which evaluates its
// identifiers through the program's expression engine over the compiled-in definitions.
TEST_F(StartTest, TheStartRegistersTheKeysController) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    bool made = false;
    std::vector<uint32_t> ids;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&made, &ids](TPX5App&) {
                      std::unique_ptr<EC_ns::IVAQEditController> controller(
                          Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, Pxd_ns::KeysControllerKind, nullptr));
                      made = dynamic_cast<Pxd_ns::TEditControllerKeys*>(controller.get()) != nullptr;
                      // The display and display-line controllers of the same folder.
                      for (uint32_t kind : {Pxd_ns::DisplayControllerKind, Pxd_ns::DisplayLineControllerKind}) {
                          std::unique_ptr<EC_ns::IVAQEditController> display(
                              Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, kind, nullptr));
                          made = made && display != nullptr && display->GetKind() == kind;
                      }
                      std::unique_ptr<EC_ns::IVAQEditController> sets(Pxd_ns::TPXCtrlFactory::Instance().Create(
                          nullptr, Pxd_ns::FunctionSetControllerKind, nullptr));
                      if (auto* set = dynamic_cast<Pxd_ns::TEditControllerFEFunctionSet*>(sets.get()))
                          ids = {set->GetSetID(), set->GetFaderSetID(), set->GetDontChangeID()};
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_TRUE(made);
    EXPECT_EQ(ids, (std::vector<uint32_t>{40980, 40981, 65535}));
}

// The program's start registers the controllers the frames ask the factory for by kind: the TFT views and view
// element controllers, the pot source tree, the global pot, pot control and potentiometer controllers, the virtual key
// controller, the hardware parts tree, the I/O unit controller, the consoles and console unit controllers, the
// clock-logic list, the logic-function list and its sources, the fader-channel and timer lists of a mixer, the fader
// assignment's lists and a fader layer's plug-in list, and the property controller of a vector; one start serves them
// all.
TEST_F(StartTest, TheStartRegistersTheTFTPotAndPartsControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    const uint32_t kinds[] = {Pxd_ns::TFTViewsControllerKind,
                              Pxd_ns::TFTViewElemsControllerKind,
                              Pxd_ns::PotSourceTreeKind,
                              Pxd_ns::GlobalPotControllerKind,
                              Pxd_ns::PotControlControllerKind,
                              Pxd_ns::PotentiometerControllerKind,
                              Pxd_ns::VirtualKeyControllerKind,
                              Pxd_ns::CtrlHWPartsTreeKind,
                              Pxd_ns::EditControllerPXIOUnitKind,
                              Pxd_ns::EditControllerConsolesKind,
                              Pxd_ns::EditControllerConsoleUnitKind,
                              Pxd_ns::TEditControllerClockLogic::Kind,
                              Pxd_ns::TEditControllerLogicFct::Kind,
                              Pxd_ns::TEditControllerLogicFctSrc::Kind,
                              Pxd_ns::TEditControllerFaderChs::Kind,
                              Pxd_ns::TEditControllerTimer::Kind,
                              0x01120047u, // the channel parameter defaults of a mixer
                              Pxd_ns::TEditControllerFixedInsert::Kind,
                              Pxd_ns::TEditControllerMixing::Kind,
                              0x0112004Bu, // the fader list of the fader assignment
                              0x0112004Au, // its fader-channel list
                              0x0112004Cu, // the DSP plug-ins of a fader layer
                              Pxd_ns::TEditControllerPropManVec::Kind,
                              0x0112003Cu,  // the channel snapshot types
                              0x0112003Fu,  // the mixer snapshots of a device
                              0x01120020u,  // the virtual mixers of a device
                              0x0112003Du,  // the snapshot storage positions of a device
                              0x0112003Eu}; // the snapshot channel mapping of a device
    std::vector<uint32_t> made;
    bool units = false;
    bool consoles = false;
    bool consoleUnit = false;
    bool views = false;
    bool elements = false;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      for (uint32_t kind : kinds) {
                          std::unique_ptr<EC_ns::IVAQEditController> controller(
                              Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, kind, nullptr));
                          if (controller != nullptr && controller->GetKind() == kind)
                              made.push_back(kind);
                          if (kind == Pxd_ns::TFTViewsControllerKind)
                              views = dynamic_cast<Pxd_ns::TEditControllerTFTViews*>(controller.get()) != nullptr;
                          if (kind == Pxd_ns::EditControllerPXIOUnitKind)
                              units = dynamic_cast<Pxd_ns::TEditControllerPXIOUnit*>(controller.get()) != nullptr;
                          if (kind == Pxd_ns::EditControllerConsolesKind)
                              consoles = dynamic_cast<Pxd_ns::TEditControllerConsoles*>(controller.get()) != nullptr;
                          if (kind == Pxd_ns::EditControllerConsoleUnitKind)
                              consoleUnit =
                                  dynamic_cast<Pxd_ns::TEditControllerConsoleUnit*>(controller.get()) != nullptr;
                          if (kind == Pxd_ns::TFTViewElemsControllerKind)
                              elements =
                                  dynamic_cast<Pxd_ns::TEditControllerTFTViewElems*>(controller.get()) != nullptr;
                      }
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_TRUE(views);
    EXPECT_TRUE(elements);
    EXPECT_TRUE(units);
    EXPECT_TRUE(consoles);
    EXPECT_TRUE(consoleUnit);
    EXPECT_EQ(made, std::vector<uint32_t>(std::begin(kinds), std::end(kinds)));
}

// The kind of T when the program's factory makes a T for it, else 0.
template <class T>
uint32_t MadeAs() {
    std::unique_ptr<EC_ns::IVAQEditController> controller(
        Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, T::Kind, nullptr));
    return dynamic_cast<T*>(controller.get()) != nullptr && controller->GetKind() == T::Kind ? T::Kind : 0;
}

// The program's start registers the level-detect, delay, selector-logic, mute-logic and script lists, and a mixer's
// snapshot-logic and combined-logic lists, under their kinds, each made as its own class.
TEST_F(StartTest, TheStartRegistersTheLogicListAndScriptControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<uint32_t> made;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      made = {
                          MadeAs<Pxd_ns::TEditControllerLevelDetect>(), MadeAs<Pxd_ns::TEditControllerLogicDelay>(),
                          MadeAs<Pxd_ns::TEditControllerSelLogic>(),    MadeAs<Pxd_ns::TEditControllerMuteLogic>(),
                          MadeAs<Pxd_ns::TEditControllerScript>(),      MadeAs<Pxd_ns::TEditControllerSnapshotLogic>(),
                          MadeAs<Pxd_ns::TEditControllerCombiLogic>()};
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<uint32_t>{0x01120027, 0x01120028, 0x0112002B, 0x01120041, 0x0112002A, 0x01120045,
                                           0x01120040}));
}

TEST_F(StartTest, TheStartRegistersTheDeviceControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<bool> made;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      Pxd_ns::TPXCtrlFactory& factory = Pxd_ns::TPXCtrlFactory::Instance();
                      auto make = [&](uint32_t kind) {
                          return std::unique_ptr<EC_ns::IVAQEditController>(factory.Create(nullptr, kind, nullptr));
                      };
                      auto device = make(Pxd_ns::DeviceControllerKind);
                      auto links = make(Pxd_ns::DeviceLinksControllerKind);
                      auto ports = make(Pxd_ns::PortsTreeControllerKind);
                      auto controls = make(Pxd_ns::ControlLinkControllerKind);
                      made = {dynamic_cast<Pxd_ns::TEditControllerDevice*>(device.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerDeviceLinks*>(links.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerDeviceLinkPortsTree*>(ports.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerControlLink*>(controls.get()) != nullptr};
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<bool>{true, true, true, true}));
}

// The program's start registers the output-function list and condition controllers, and the list's limit message.
TEST_F(StartTest, TheStartRegistersTheOutputFunctionControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<bool> made;
    UnicodeString message;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      Pxd_ns::TPXCtrlFactory& factory = Pxd_ns::TPXCtrlFactory::Instance();
                      auto make = [&](uint32_t kind) {
                          return std::unique_ptr<EC_ns::IVAQEditController>(factory.Create(nullptr, kind, nullptr));
                      };
                      auto functions = make(0x0112001C);
                      auto conditions = make(0x0112001D);
                      made = {dynamic_cast<Pxd_ns::TEditControllerOutputFct*>(functions.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerOutputFctConds*>(conditions.get()) != nullptr};
                      message = Vaqinfo_ns::InfoFormatter().MessageTextArgs(0xa002001a, {});
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<bool>{true, true}));
    EXPECT_EQ(message, u"Maximum of Output Functions count reached.");
}

// The program's start registers the Lua script controller and the text of its error box.
TEST_F(StartTest, TheStartRegistersTheScriptControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    bool made = false;
    UnicodeString message;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      std::unique_ptr<EC_ns::IVAQEditController> script(
                          Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, 0x01120081, nullptr));
                      made = dynamic_cast<Pxd_ns::TEditControllerScriptLUA*>(script.get()) != nullptr;
                      const Platform::TFormatArg text(u"failed");
                      message = Vaqinfo_ns::InfoFormatter().MessageTextArgs(0xa0020032, {&text, 1});
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_TRUE(made);
    EXPECT_EQ(message, u"failed");
}

// While the program runs, a controller of the I/O unit family reaches the unit painter's edit controller as its unit
// edit control: the start sets the maker.
TEST_F(StartTest, TheIOUnitControllersGetThePaintersEditController) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    bool painters = false;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&painters](TPX5App&) {
                      Pxd_ns::TVAQEditCtrlOUnitBase Controller(nullptr, nullptr);
                      painters =
                          dynamic_cast<Pxd_ns::TVAQUnitEditController*>(Controller.GetUnitEditCtrl(true)) != nullptr;
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_TRUE(painters);
}

// While the program runs, the console unit controllers reach the console edit controller through the maker the start
// sets.
TEST_F(StartTest, TheConsoleUnitControllersGetTheConsoleEditController) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    bool made = false;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&made](TPX5App&) {
                      Pxd_ns::TConsoleEditControlMaker Maker = Pxd_ns::GetConsoleEditControlMaker();
                      std::unique_ptr<Pxd_ns::IVAQConsoleEditControl> Control(Maker != nullptr ? Maker() : nullptr);
                      made = dynamic_cast<Pxd_ns::TVAQConsoleEditCtrlr*>(Control.get()) != nullptr;
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_TRUE(made);
}

// The project the start makes, and one made with New after it, hold the hardware database's value lists at once:
// an entry of each list is a provider in the project's item register.
TEST_F(StartTest, ANewProjectHasTheValueListsOfTheHardwareDatabaseAtOnce) {
    apptest::TWatchdog watchdog;
    struct TEntry {
        const char16_t* TypeName;
        unsigned Value;
    };
    const TEntry Entries[] = {{u"ONOFF", 0}, {u"ONOFF", 1}, {u"PX5_TFT_VIEWGROUP_PREVIEW", 255}};
    const auto Missing = [&](TPX5App& app) {
        std::vector<std::string> Names;
        Pxd_ns::IPXProject* project = app.GetCurrentProject();
        Bo_ns::IItemRegister* items = project != nullptr ? project->AsIR() : nullptr;
        for (const TEntry& Entry : Entries)
            if (items == nullptr || items->FindProviderIDByType(Entry.TypeName, &Entry.Value) == nullptr)
                Names.push_back(UnicodeString(Entry.TypeName).ToUtf8() + " " + std::to_string(Entry.Value));
        return Names;
    };
    std::vector<std::string> AtStart{"(not asked)"};
    std::vector<std::string> AfterNew{"(not asked)"};
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App& app) {
                      AtStart = Missing(app);
                      auto* manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(app.GetProjManager());
                      if (manager == nullptr || !manager->NewProject(0))
                          return 1;
                      AfterNew = Missing(app);
                      return 0;
                  },
                  false),
              0);
    EXPECT_EQ(AtStart, std::vector<std::string>());
    EXPECT_EQ(AfterNew, std::vector<std::string>());
}

// The program's start registers the logic monitor and monitor-set controllers under their kinds.
TEST_F(StartTest, TheStartRegistersTheLogicMonitorControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<uint32_t> made;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      made = {MadeAs<Pxd_ns::TEditControllerLogicMonitor>(),
                              MadeAs<Pxd_ns::TEditControllerLogicMonitorSet>()};
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<uint32_t>{0x0112005F, 0x01120060}));
}

// The program's start registers the mixer restriction, PGM rule, override and automix-group controllers, the
// authorisation group controller and the wizard controller, each made as its own class.
TEST_F(StartTest, TheStartRegistersTheRestrictionAuthGroupAndWizardControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<uint32_t> made;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      made = {MadeAs<Pxd_ns::TEditControllerMixerRestriction>(),
                              MadeAs<Pxd_ns::TEditControllerPGMRules>(),
                              MadeAs<Pxd_ns::TEditControllerOverrides>(),
                              MadeAs<Pxd_ns::TEditControllerAutoMixGroup>(),
                              MadeAs<Pxd_ns::TEditControllerAuthGroup>(),
                              MadeAs<Pxd_ns::TEditControllerWizard>()};
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<uint32_t>{0x01120046, 0x01120032, 0x01120085, 0x01120075, 0x01120039, 0x01120078}));
}

// The program's start registers the item-id provider tree controller, made as its own class.
TEST_F(StartTest, TheStartRegistersTheItemIDProviderTreeController) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    uint32_t made = 0;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      made = MadeAs<Pxd_ns::TCtrlItemIDProviderTree>();
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, 0x011200A0u);
}

// The program's start registers the object-group, global-resource, subscriber and category controllers, each made as
// its own class.
TEST_F(StartTest, TheStartRegistersTheObjectGroupResourceAndCategoryControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<uint32_t> made;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      made = {MadeAs<Pxd_ns::TEditControllerObjGroups>(), MadeAs<Pxd_ns::TEditControllerGlobalRes>(),
                              MadeAs<Pxd_ns::TEditControllerGlobalResSub>(), MadeAs<Pxd_ns::TEditControllerCategory>()};
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<uint32_t>{0x01120026, 0x01120037, 0x01120038, 0x0112007E}));
}

// The program's start registers the stored-files controller, made as its own class with its three file actions.
TEST_F(StartTest, TheStartRegistersTheStoredFilesController) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    uint32_t made = 0;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      made = MadeAs<Pxd_ns::TEditControllerFiles>();
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, 0x011200A9u);
}

namespace {

// What a step of the project manager logged about the project's validation.
struct TChecked {
    std::vector<std::string> Validation;
    std::vector<std::string> Fixes;
};

std::vector<std::string> Utf8(const std::vector<std::u16string>& Lines) {
    std::vector<std::string> Out;
    for (const std::u16string& Line : Lines)
        Out.push_back(UnicodeString(Line).ToUtf8());
    return Out;
}

template <typename TStep>
TChecked Checked(TStep&& Step) {
    vaqtest::TLogCapture Log(0xFFFFFFF6);
    Step();
    return {Utf8(Log.With(u"Data validation of")), Utf8(Log.With(u"Data fix:"))};
}

// The default views the units of the project's wizard console (device 64) name.
std::set<uint32_t> UnitDefaultViews(TPX5App& App) {
    std::set<uint32_t> Views;
    Pxd_ns::IPXProject* Project = App.GetCurrentProject();
    Pxd_ns::IBaseDevice* Device = Project != nullptr ? Project->GetDeviceByID(64) : nullptr;
    for (uint32_t Index = 0, Count = Device != nullptr ? Device->GetIOUnitCount() : 0; Index < Count; ++Index) {
        Pxd_ns::IIOUnit* Unit = Device->GetIOUnitAt(Index);
        Pxd_ns::IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        if (Object == nullptr)
            continue;
        if (const uint32_t View = Object->AsPropertyManager()->GetPropValue<uint32_t>(u"DefaultView"); View != 0)
            Views.insert(View);
    }
    return Views;
}

} // namespace

// A new console project (kind 107) comes from the carried base configuration valid as it is: nothing is corrected,
// the central and fader modules keep their own pages as default views, and saved and opened again it is still
// found valid without a correction.
TEST_F(StartTest, ANewWizardProjectIsValidAndOpensCleanAfterASave) {
    apptest::TWatchdog watchdog;
    const std::string file = dir / "console.na10";
    TChecked made;
    TChecked opened;
    std::set<uint32_t> madeViews;
    std::set<uint32_t> openedViews;
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App& app) {
                      auto* manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(app.GetProjManager());
                      if (manager == nullptr)
                          return 1;
                      bool done = false;
                      made = Checked([&] { done = manager->NewProject(107); });
                      if (!done)
                          return 2;
                      madeViews = UnitDefaultViews(app);
                      if (!manager->SaveProject(UnicodeString::FromUtf8(file), false, true, false, nullptr))
                          return 3;
                      opened = Checked([&] {
                          const bool begun = manager->BeginOpenProject(UnicodeString::FromUtf8(file), nullptr);
                          if (begun)
                              manager->FinishOpenProject(0);
                          done = begun && manager->GetLastError().empty() && !manager->IsOpenInProgress();
                      });
                      if (!done)
                          return 4;
                      openedViews = UnitDefaultViews(app);
                      return 0;
                  },
                  false),
              0);
    for (const TChecked* Step : {&made, &opened}) {
        EXPECT_EQ(Step->Fixes, std::vector<std::string>());
        EXPECT_FALSE(Step->Validation.empty());
        for (const std::string& Line : Step->Validation)
            EXPECT_NE(Line.find("nothing found"), std::string::npos) << Line;
    }
    EXPECT_EQ(madeViews, (std::set<uint32_t>{10, 11, 12}));
    EXPECT_EQ(openedViews, madeViews);
}

} // namespace starttests
