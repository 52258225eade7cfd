// Tests of the program's start: the super-output-function controllers and the control-link condition controller are
// registered with the controller factory, with the control links' limit message.
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"

#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXLogic/Logic/CtrlControlLinkCondition.h"
#include "VAQPXLogic/Outputs/CtrlSOFConds.h"
#include "VAQPXLogic/Outputs/CtrlSOFInput.h"
#include "VAQPXLogic/Outputs/CtrlSuperOutputFct.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace superoutputstarttests {

namespace {

using namespace Plexor_ns;

struct SuperOutputStartTest : apptest::TAppFixture {
    void SetUp() override {
        TAppFixture::SetUp();
        // The recovery files of the start's new project go to a temporary state folder.
        const char* state = std::getenv("XDG_STATE_HOME");
        keptState = state != nullptr ? std::optional<std::string>(state) : std::nullopt;
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    void TearDown() override {
        if (keptState)
            setenv("XDG_STATE_HOME", keptState->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        TAppFixture::TearDown();
    }
    std::optional<std::string> keptState;
};

} // namespace

// One start makes each controller by its kind, of its class, and knows the control links' limit message.
TEST_F(SuperOutputStartTest, TheStartRegistersTheSuperOutputAndControlLinkConditionControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<bool> made;
    UnicodeString message;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      Pxd_ns::TPXCtrlFactory& factory = Pxd_ns::TPXCtrlFactory::Instance();
                      auto make = [&factory](uint32_t kind) {
                          return std::unique_ptr<EC_ns::IVAQEditController>(factory.Create(nullptr, kind, nullptr));
                      };
                      auto functions = make(0x01120034);
                      auto inputs = make(0x01120035);
                      auto sources = make(0x01120036);
                      auto conditions = make(0x01120080);
                      made = {dynamic_cast<Pxd_ns::TEditControllerSuperOutputFct*>(functions.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerSOFInput*>(inputs.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerSOFConds*>(sources.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerControlLinkCondition*>(conditions.get()) != nullptr};
                      message = Vaqinfo_ns::InfoFormatter().MessageTextArgs(0xa002006a, {});
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(message, u"Maximum of Control Link Conditions reached.");
}

} // namespace superoutputstarttests
