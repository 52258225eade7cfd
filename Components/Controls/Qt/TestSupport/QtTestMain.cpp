// The entry of the Qt tests: an off-screen QApplication with the window layer started, then every test.
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No display in the tests: Qt draws off-screen unless the caller chose a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    const int result = RUN_ALL_TESTS();
    Basecontrol::StopWindowLayer();
    return result;
}
