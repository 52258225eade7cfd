// Tests of the program's start: what it says of the hardware database when a project asks for another data set.
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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
    void TearDown() override {
        unsetenv("VAQ_DATA_DIR");
        TAppFixture::TearDown();
    }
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

} // namespace starttests
