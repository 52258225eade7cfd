// Test support of the console edit controller's tests: a device of the project on the test's own hardware definitions
// with a console edit controller, shut down at the test's end.
#pragma once

#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"

#include <memory>
#include <string>
#include <utility>

namespace consoletest {

class TConsoleCtrlTest : public paintertest::TUnitDeviceTest {
protected:
    explicit TConsoleCtrlTest(std::string Parts) : TUnitDeviceTest(std::move(Parts)) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        // Made on the definitions: the controller looks its placeholder type up.
        if (!HasFatalFailure())
            Ctrl = std::make_unique<Pxd_ns::TVAQConsoleEditCtrlr>();
    }
    void TearDown() override {
        if (Ctrl != nullptr)
            Ctrl->Shutdown();
        Ctrl.reset();
        TUnitDeviceTest::TearDown();
    }
    Pxd_ns::TIOUnit* U(uint16_t ID) { return Pxd_ns::TIOUnit::AsIOUnit(Device->GetIOUnit(ID)); }

    std::unique_ptr<Pxd_ns::TVAQConsoleEditCtrlr> Ctrl;
};

} // namespace consoletest
