// Tests of the program's start: the audio list controllers, the controller of a fixed processing's functions, the
// controller of a multi-channel object's sources and the selector controllers are registered with the controller
// factory.
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"

#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXLogic/Audio/CtrlAudioSourceMC.h"
#include "VAQPXLogic/Audio/CtrlDownmix.h"
#include "VAQPXLogic/Audio/CtrlFixedProc.h"
#include "VAQPXLogic/Audio/CtrlFixedProcFct.h"
#include "VAQPXLogic/Audio/CtrlInputPool.h"
#include "VAQPXLogic/Audio/CtrlSelSourceItems.h"
#include "VAQPXLogic/Audio/CtrlSelSrcList.h"
#include "VAQPXLogic/Audio/CtrlSelector.h"
#include "VAQPXLogic/Audio/CtrlSwInserts.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace audiocontrollerstarttests {

namespace {

using namespace Plexor_ns;

struct AudioControllerStartTest : apptest::TAppFixture {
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

// One start makes each audio controller by its kind, of its class.
TEST_F(AudioControllerStartTest, TheStartRegistersTheAudioControllers) {
    apptest::TWatchdog watchdog;
    TApplicationHooks hooks;
    hooks.TerminalMessages = false;
    std::vector<bool> made;
    EXPECT_EQ(WithApplication(
                  UnicodeString(),
                  [&made](TPX5App&) {
                      Pxd_ns::TPXCtrlFactory& factory = Pxd_ns::TPXCtrlFactory::Instance();
                      auto make = [&factory](uint32_t kind) {
                          return std::unique_ptr<EC_ns::IVAQEditController>(factory.Create(nullptr, kind, nullptr));
                      };
                      auto chains = make(Pxd_ns::TEditControllerFixedProc::Kind);
                      auto inserts = make(Pxd_ns::TEditControllerSwInserts::Kind);
                      auto downmixes = make(Pxd_ns::TEditControllerDownmix::Kind);
                      auto pools = make(Pxd_ns::TEditControllerInputPool::Kind);
                      auto functions = make(Pxd_ns::TEditControllerFixedProcFct::Kind);
                      auto sources = make(Pxd_ns::TEditControllerAudioSourceMC::Kind);
                      made = {dynamic_cast<Pxd_ns::TEditControllerFixedProc*>(chains.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerSwInserts*>(inserts.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerDownmix*>(downmixes.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerInputPool*>(pools.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerFixedProcFct*>(functions.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerAudioSourceMC*>(sources.get()) != nullptr};
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<bool>{true, true, true, true, true, true}));
}

// One start makes the selector source items, rotary selector and selector source list controllers by their kinds and
// knows the source lists' limit message.
TEST_F(AudioControllerStartTest, TheStartRegistersTheSelectorControllers) {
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
                      auto items = make(0x0112001F);
                      auto selectors = make(0x01120031);
                      auto lists = make(0x0112001E);
                      made = {dynamic_cast<Pxd_ns::TEditControllerSelSourceItems*>(items.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerSelector*>(selectors.get()) != nullptr,
                              dynamic_cast<Pxd_ns::TEditControllerSelSrcList*>(lists.get()) != nullptr};
                      message = Vaqinfo_ns::InfoFormatter().MessageTextArgs(0xa0020057, {});
                      return 0;
                  },
                  false, hooks),
              0);
    EXPECT_EQ(made, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(message, u"The maximum number of selector sources has already been reached. Source was not added.");
}

} // namespace audiocontrollerstarttests
