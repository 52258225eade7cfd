// The display options frame on the carried wizard console of a new project: without a display the info reads
// "<NODATA>" and the fader and central controls are disabled; the configuration action's names show their panels
// alone, from the top; the line tree's four columns; a unit without the frame's configuration action shows nothing.
#include "Plexor/EditorFrames/Qt/DisplayFrm.h"
#include "Plexor/EditorFrames/Qt/tests/OptionPanelsTestSupport.h"
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/LogCapture.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXLogic/Keys/EditControllerDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>

#include <gtest/gtest.h>

namespace display_frm_tests {

using namespace Plexor_ns;

namespace {

using optionpanelstest::ShownPanels;

} // namespace

using DisplayFrm = ctrltest::ControllerTest;

TEST_F(DisplayFrm, WithoutADisplayTheInfoReadsNoDataAndTheControlsAreDisabled) {
    TDisplayFrm* Frame = TDisplayFrm::Create(nullptr);
    Frame->show();
    EXPECT_TRUE(ShownPanels(*Frame).empty());
    Frame->ShowOptionPanels({u"DOP_DisplayInfo", u"DOP_FaderDisplay", u"DOP_CentralDisplay"});
    EXPECT_EQ(ShownPanels(*Frame),
              (std::vector<std::string>{"DOP_DisplayInfo", "DOP_FaderDisplay", "DOP_CentralDisplay"}));
    EXPECT_EQ(Frame->findChild<QLabel*>("lblDisplayInfo")->text(), "<NODATA>");
    for (const char* Name : {"CBIndepDisplay", "FollowMenuBox", "DisplayModeBox", "VSTLineMode"})
        EXPECT_FALSE(Frame->findChild<QWidget*>(Name)->isEnabled()) << Name;
    auto* Independent = Frame->findChild<QCheckBox*>("CBIndepDisplay");
    EXPECT_EQ(Independent->text(), "Independent Display (may differ from default)");
    EXPECT_EQ(Independent->layoutDirection(), Qt::RightToLeft);

    auto* Tree = Frame->findChild<Vaqtree_ns::TVTFilterableStringTree*>("VSTLineMode");
    const std::pair<const char*, int> Columns[] = {
        {"Line", 40}, {"Display Content", 130}, {"Parameter", 80}, {"Follow Layer", 75}};
    ASSERT_EQ(Tree->header()->count(), 4);
    for (int C = 0; C < 4; ++C) {
        EXPECT_EQ(Tree->model()->headerData(C, Qt::Horizontal).toString(), Columns[C].first);
        // At least the given width (a caption wider in the shown font widens its column).
        EXPECT_GE(Tree->header()->sectionSize(C), Columns[C].second);
    }
    qttest::SaveScreenshot(*Frame, "display-options");

    // An action that lists only the info panel: that panel alone, at the top.
    Bo_ns::TObjectsList Items;
    Items.push_back(Bo_ns::TListObject(UnicodeString(u"DOP.DOP_DisplayInfo")));
    Frame->SetActionItems(&Items);
    EXPECT_EQ(ShownPanels(*Frame), std::vector<std::string>{"DOP_DisplayInfo"});
    EXPECT_EQ(Frame->findChild<QWidget*>("DOP_DisplayInfo")->y(), 0);
    TBaseFrame::FreeFrame(Frame);
}

// The sample definitions' action: a module with faders shows the line layout, the central module the display mode;
// the independence box is hidden on a wizard console and shown on another. Without the frame's action nothing shows,
// with one log line.
TEST_F(DisplayFrm, TheSampleActionChoosesThePanelsByModule) {
    TDisplayFrm* Frame = TDisplayFrm::Create(nullptr);
    Frame->show();
    auto Shown = [&](uint32_t Part) {
        for (uint32_t I = 0; I < Console->GetIOUnitCount(); ++I) {
            Pxd_ns::TIOUnit* Unit = Pxd_ns::TIOUnit::AsIOUnit(Console->GetIOUnitAt(I));
            if (Unit != nullptr && Unit->GetPartNumber() == Part) {
                Frame->GetDisplayController()->SetContext(Unit->AsBlockObject());
                Frame->DisplaySelected();
                return ShownPanels(*Frame);
            }
        }
        return std::vector<std::string>{"no unit of part " + std::to_string(Part)};
    };
    constexpr uint32_t WizardCentral = 7120, WizardFaders = 7130;
    EXPECT_EQ(Shown(WizardCentral), (std::vector<std::string>{"DOP_DisplayInfo", "DOP_CentralDisplay"}));
    EXPECT_EQ(Shown(WizardFaders), (std::vector<std::string>{"DOP_DisplayInfo", "DOP_FaderDisplay"}));
    auto* Independent = Frame->findChild<QCheckBox*>("CBIndepDisplay");
    ASSERT_EQ(Console->GetPropValue<int32_t>(u"WizType"), 1);
    EXPECT_FALSE(Independent->isVisible()) << "a wizard console";
    ASSERT_GE(Console->SetPropValue(u"WizType", uint8_t{0}), 0);
    EXPECT_EQ(Shown(WizardFaders), (std::vector<std::string>{"DOP_DisplayInfo", "DOP_FaderDisplay"}));
    EXPECT_TRUE(Independent->isVisible());

    vaqtest::TLogCapture Log(0x4FFF);
    Frame->SetActionLinkName(u"NO_SUCH_ACTION");
    EXPECT_TRUE(Shown(WizardFaders).empty());
    EXPECT_EQ(Log.With(u"TDisplayFrm: no configuration action \"NO_SUCH_ACTION\"").size(), 1u);
    TBaseFrame::FreeFrame(Frame);
}

// The independence box's handler starts the display controller's action 100 from a user's click, but not while the
// controller runs that action itself (its refresh sets the box).
TEST_F(DisplayFrm, AClickWhileTheControllerRunsItsActionStartsNothing) {
    Pxd_ns::TIOUnit* Unit = nullptr;
    for (uint32_t I = 0; I < Console->GetIOUnitCount() && Unit == nullptr; ++I)
        if (auto* Each = Pxd_ns::TIOUnit::AsIOUnit(Console->GetIOUnitAt(I)); Each && Each->GetPartNumber() == 7120)
            Unit = Each;
    ASSERT_NE(Unit, nullptr);
    TDisplayFrm* Frame = TDisplayFrm::Create(nullptr);
    Pxd_ns::TEditControllerDisplay* Displays = Frame->GetDisplayController();
    Displays->SetEditMode(EC_ns::cmEdit);
    Displays->SetContext(Unit->AsBlockObject());
    int Begun = 0;
    Displays->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t Action, EC_ns::TVAQEditCtrlDragObject*) {
        if (Action == Pxd_ns::ecaDisplaySwitchIndependent && ++Begun == 1)
            Frame->CBIndepDisplayClick();
        return true;
    };
    Frame->CBIndepDisplayClick();
    EXPECT_EQ(Begun, 1);
    TBaseFrame::FreeFrame(Frame);
}

} // namespace display_frm_tests
