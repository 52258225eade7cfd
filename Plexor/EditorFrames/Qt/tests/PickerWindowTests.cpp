// The source pickers' windows keep their placement the one way: under their own name, the default without a stored
// one, never smaller than the window's minimum.
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQUtil/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pickerwindowtests {

using namespace Editorframes_ns;

struct PickerWindows : ::testing::Test {
    vaqtest::TTempDir Dir;
    void SetUp() override {
        setenv("VAQ_SETTINGS_DIR", Dir.path.c_str(), 1);
        Bo_ns::InitPropertyInfo();
    }
    void TearDown() override { unsetenv("VAQ_SETTINGS_DIR"); }
};

TEST_F(PickerWindows, KeepTheirPlacementUnderTheirNameNeverBelowTheirMinimum) {
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TVAQPickerWindow>(Plexor_ns::TPXConfig*)> Make;
        QSize Minimum;
    } Cases[] = {
        {"TVAQAudioSources",
         [](Plexor_ns::TPXConfig* Settings) { return std::make_unique<TVAQAudioSources>(nullptr, Settings); },
         QSize(242, 300)},
        {"TVAQLogicSources",
         [](Plexor_ns::TPXConfig* Settings) { return std::make_unique<TVAQLogicSources>(nullptr, Settings); },
         QSize(240, 200)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Plexor_ns::TPXConfig Settings;
        std::unique_ptr<TVAQPickerWindow> Window = Case.Make(&Settings);
        EXPECT_EQ(Window->GetFormName(), UnicodeString(QString::fromLatin1(Case.Name).toStdU16String()));
        EXPECT_EQ(Window->minimumSize(), Case.Minimum);
        EXPECT_EQ(Window->geometry(), QRect(100, 100, 250, 450)) << "no stored placement: the default";
        // Hiding keeps the placement; the next window of the kind takes it.
        Window->show();
        Window->setGeometry(300, 200, 260, 470);
        Window->hide();
        Window = Case.Make(&Settings);
        EXPECT_EQ(Window->geometry(), QRect(300, 200, 260, 470));
        Window->SetPlacement({10, 20, 11, 21, 0});
        EXPECT_EQ(Window->geometry(), QRect(QPoint(10, 20), Case.Minimum));
        EXPECT_EQ(Window->GetPlacement(),
                  (Plexor_ns::TPXFormPlacement{10, 20, 10 + Case.Minimum.width(), 20 + Case.Minimum.height(), 0}));
        ASSERT_TRUE(Settings.ClearViewSettings());
    }
}

} // namespace pickerwindowtests
