// The entry of the Qt test programs: an off-screen QApplication with the pinned look and the window layer started,
// then every test.
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No display in the tests: Qt draws off-screen unless the caller chose a platform, at 96 dots per inch.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    Platform::SetMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qttest::PinTestLook();
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    const int result = RUN_ALL_TESTS();
    Basecontrol::StopWindowLayer();
    return result;
}
