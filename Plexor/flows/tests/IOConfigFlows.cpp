// The I/O configuration a user reaches from the program's start: a wizard console added and chosen in the tree, its
// "I/O Settings" tab shows every unit's signals of the console; a signal clicked shows its I/O options.
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/WizardFrms/Qt/WizPXIOConfig.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "WizardFlowSupport.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace ioconfigflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;
using Wizardfrms_ns::TWizardFrm;

namespace {

using flows::FindWizard;

} // namespace

TEST(IOConfigFlows, TheIOSettingsTabShowsTheConsolesSignalsAndASignalsOptions) {
    TFlowSession Session("io-config-wizard");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Window().resize(1093, 749);
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config"));
        if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "no console was added")) {
            Driver.CloseWindow();
            return;
        }
        Driver.ClickRow(Driver.TreeRows().front());
        TWizardFrm* Wizard = nullptr;
        if (!Driver.WaitFor(
                [&] {
                    Wizard = FindWizard(Driver.Window());
                    return Wizard != nullptr && Wizard->isVisible();
                },
                20000, "the console shows no wizard")) {
            Driver.CloseWindow();
            return;
        }
        QTabBar* Bar = Wizard->WizardTabs()->TabBar();
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(2).center());
        Driver.Settle();
        auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXIOConfigFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Page != nullptr, "the I/O Settings tab shows no I/O configuration")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        Plexor_ns::TIOConfigFrm* Frame = Page->GetIOConfig();
        Driver.Keep("mode", QString::number(Frame->GetMode()));
        Driver.Keep("device",
                    Frame->GetBrowseController()->GetContextDevice() == Wizard->Device() ? "wizard" : "other");
        auto* Signals = Frame->findChild<Vaqtree_ns::TVTFilterableStringTree*>(QStringLiteral("VST_CTRL_SIGNALS"));
        Driver.WaitFor([&] { return Signals->model()->rowCount() > 0; }, 20000, "the console lists no signals");
        Driver.Keep("signals", QString::number(Signals->model()->rowCount()));
        const QRect Cell = Signals->visualRect(Signals->model()->index(0, 1));
        QTest::mouseClick(Signals->viewport(), Qt::LeftButton, {}, Cell.center());
        Driver.Settle();
        Driver.Keep("options", QString::number(Frame->GetShownOptions()));
        Driver.Keep("options-shown", Frame->GetIOOptions()->isVisible() ? "yes" : "no");
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("mode"), "4");
    EXPECT_EQ(Run.Value("device"), "wizard");
    EXPECT_GT(std::stoi(Run.Value("signals")), 0);
    EXPECT_EQ(Run.Value("options"), "4");
    EXPECT_EQ(Run.Value("options-shown"), "yes");
}

} // namespace ioconfigflows
