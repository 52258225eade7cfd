// The setting of the global-list controller tests: the controller fixture's project as the application's active
// project, and project constants the test sets over the carried constants.
#pragma once

#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXAppBase.h"

#include <map>
#include <string>

namespace globaltest {

using namespace ctrltest;

// The application with the fixture's project as its active project.
class TProjectApp : public ectest::TAppDouble, public IVAQPXAppBase {
public:
    Vaqapp::IVAQApp* AsAppAPI() override { return this; }
    IPXAppProjectManager* GetProjManager() override { return nullptr; }
    IPXProject* GetActiveProject() override { return Project; }
    uint32_t GetProjectVersion() override { return 0; }
    Bo_ns::IItemRegister* GetActiveItemRegister() override { return nullptr; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    void* GetConfig() override { return nullptr; }
    void SetHWDBStartOption(uint32_t, bool) override {}
    Bo_ns::TObjectTagManager* GetObjectTagManager() override {
        return Project != nullptr ? dynamic_cast<Bo_ns::TObjectTagManager*>(Project->GetTagManager()) : nullptr;
    }
    IPXProject* Project = nullptr;
};

// The constants the test sets (upper-case keys), else those of the table under it.
class TLimitTable : public IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, IPXObject* Context) override {
        auto Found = Values.find(std::u16string(Key));
        if (Found != Values.end())
            return Found->second;
        return Under != nullptr ? Under->Lookup(Key, Context) : 0;
    }
    std::map<std::u16string, int32_t> Values;
    IConstantsTable* Under = nullptr;
};

class GlobalListTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The fixture's application goes first: its end clears the application link.
        App.reset();
        auto Project = std::make_unique<TProjectApp>();
        Project->Project = Root();
        ProjectApp = Project.get();
        App = std::move(Project);
        Limits.Under = &Setup.Constants;
        SetConstantsTable(&Limits);
    }
    void TearDown() override {
        SetConstantsTable(&Setup.Constants);
        ControllerTest::TearDown();
    }
    TProjectApp* ProjectApp = nullptr;
    TLimitTable Limits;
};

} // namespace globaltest
