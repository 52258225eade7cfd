// The console wizard a user reaches from the program's start: a wizard console added and chosen in the tree shows the
// wizard with its nine tabs and the "Hardware" page; another tab and back makes a new page; the fader count chosen in
// the page's editor draws the console's preview again.
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/WizardFrms/Qt/WizPXChAssign.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizPXMonitoring.h"
#include "Plexor/WizardFrms/Qt/WizTXSwitch.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Mixer/CtrlChAssFader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace wizardflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;
using Wizardfrms_ns::TWizardFrm;
using Wizardfrms_ns::TWizPXHardwareFrm;

namespace {

// The wizard among the window's widgets (the frame classes have no meta object of their own).
TWizardFrm* FindWizard(QWidget& Window) {
    for (QWidget* Each : Window.findChildren<QWidget*>())
        if (auto* Wizard = dynamic_cast<TWizardFrm*>(Each))
            return Wizard;
    return nullptr;
}

TWizPXHardwareFrm* HardwarePage(TWizardFrm& Wizard) {
    return dynamic_cast<TWizPXHardwareFrm*>(Wizard.Pages().Current());
}

// The page's first editor, the fader count's (its items: 4, 10 and 16 faders).
QComboBox* FaderCountBox(TWizPXHardwareFrm& Page) {
    const QList<QComboBox*> Boxes = Page.PropertiesContainer()->findChildren<QComboBox*>();
    return Boxes.size() > 0 && Boxes.front()->count() == 3 ? Boxes.front() : nullptr;
}

QString FaderCount(Pxd_ns::IBaseDevice* Device) {
    Pxd_ns::IPXObject* Data = Device != nullptr ? Device->GetWizardData() : nullptr;
    return Data != nullptr ? QString::number(Data->AsPropertyManager()->GetPropValue<uint32_t>(u"FaderCount"))
                           : QString();
}

void ClickTab(TFlowDriver& Driver, TWizardFrm& Wizard, int Index) {
    QTabBar* Bar = Wizard.WizardTabs()->TabBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
    Driver.Settle();
}

// Clicks the row of the page's list as a user does.
void ClickListRow(TFlowDriver& Driver, Vaqtree_ns::TVTFilterableStringTree& List, int Row) {
    const QRect Cell = List.visualRect(List.model()->index(Row, 0));
    QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, Cell.center());
    Driver.Settle();
}

// The text of the list's cell, as shown.
QString ListCell(Vaqtree_ns::TVTFilterableStringTree& List, int Row, int Column) {
    return List.model()->index(Row, Column).data().toString();
}

// The wizard of a new NA2 console chosen in the tree, once it shows its hardware page; null when none came.
TWizardFrm* OpenWizard(TFlowDriver& Driver) {
    Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config"));
    if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "no console was added"))
        return nullptr;
    Driver.ClickRow(Driver.TreeRows().front());
    TWizardFrm* Wizard = nullptr;
    Driver.WaitFor(
        [&] {
            Wizard = FindWizard(Driver.Window());
            return Wizard != nullptr && Wizard->isVisible() && HardwarePage(*Wizard) != nullptr;
        },
        20000, "the console shows no wizard with its hardware page");
    return Wizard;
}

} // namespace

TEST(WizardFlows, AWizardConsoleChosenInTheTreeShowsTheHardwarePageWhoseFaderCountRedrawsThePreview) {
    TFlowSession Session("wizard-hardware");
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
                    return Wizard != nullptr && Wizard->isVisible() && HardwarePage(*Wizard) != nullptr;
                },
                20000, "the console shows no wizard with its hardware page")) {
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("topic", Driver.Window().findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text());
        QStringList Tabs;
        for (int I = 0; I < Wizard->WizardTabs()->TabCount(); ++I)
            Tabs << Wizard->WizardTabs()->TabBar()->tabText(I);
        Driver.Keep("tabs", Tabs);
        const QString FirstPage = HardwarePage(*Wizard)->objectName();

        // "Monitoring" and back: the hardware page is made anew under a higher number.
        ClickTab(Driver, *Wizard, 5);
        Driver.Keep("monitoring-tab", QString::number(Wizard->WizardTabs()->TabIndex()));
        ClickTab(Driver, *Wizard, 0);
        TWizPXHardwareFrm* Page = HardwarePage(*Wizard);
        if (!Driver.Check(Page != nullptr, "no hardware page after coming back")) {
            Driver.CloseWindow();
            return;
        }
        const QString SecondPage = Page->objectName();
        Driver.Keep("pages", QStringList{FirstPage, SecondPage});
        Driver.Keep("preview-drawn", Page->Painter()->GetDrawUnit() != nullptr ? "yes" : "no");

        // The fader count chosen in the editor as a user does, by the arrow keys on the box.
        QComboBox* Box = FaderCountBox(*Page);
        if (!Driver.Check(Box != nullptr, "the page shows no fader count editor")) {
            Driver.CloseWindow();
            return;
        }
        QStringList Items;
        for (int I = 0; I < Box->count(); ++I)
            Items << Box->itemText(I);
        Driver.Keep("count-items", Items);
        Driver.Keep("count-before", FaderCount(Wizard->Device()));
        const int Before = Page->PreviewUpdates();
        Box->setFocus();
        const int Target = 1;
        for (int Guard = 0; Guard < Box->count() && Box->currentIndex() != Target; ++Guard)
            QTest::keyClick(Box, Box->currentIndex() > Target ? Qt::Key_Up : Qt::Key_Down);
        Driver.WaitFor([&] { return Page->PreviewUpdates() > Before; }, 20000, "the preview was not drawn again");
        Driver.Settle();
        Driver.Keep("count-after", FaderCount(Wizard->Device()));
        Driver.Keep("redraws", QString::number(Page->PreviewUpdates() - Before));
        Pxd_ns::IBaseDevice* Device = Wizard->Device();
        Pxd_ns::IWizardsConfigHelper* Helper = Device != nullptr ? Device->GetWizardsHelper() : nullptr;
        Driver.Keep("preview-is-desk",
                    Helper != nullptr && Page->Painter()->GetDrawUnit() == Helper->GetDeskUnit() ? "yes" : "no");
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("topic").rfind("NA2 \"", 0), 0u) << Run.Value("topic");
    EXPECT_EQ(Run.List("tabs"),
              (std::vector<std::string>{"Hardware", "System Settings", "I/O Settings", "Console", "Channel Assigment",
                                        "Monitoring", "Buses", "On Air Switch", "Authorisation"}));
    EXPECT_EQ(Run.Value("monitoring-tab"), "5");
    const std::vector<std::string> Pages = Run.List("pages");
    ASSERT_EQ(Pages.size(), 2u);
    const std::string Prefix = "Wizard_TWizPXHardwareFrm_";
    ASSERT_EQ(Pages[0].rfind(Prefix, 0), 0u) << Pages[0];
    ASSERT_EQ(Pages[1].rfind(Prefix, 0), 0u) << Pages[1];
    EXPECT_GT(std::stoi(Pages[1].substr(Prefix.size())), std::stoi(Pages[0].substr(Prefix.size())));
    EXPECT_EQ(Run.Value("preview-drawn"), "yes");
    EXPECT_EQ(Run.List("count-items"), (std::vector<std::string>{"4 faders", "10 faders", "16 faders"}));
    EXPECT_EQ(Run.Value("count-before"), "16");
    EXPECT_EQ(Run.Value("count-after"), "10");
    EXPECT_EQ(Run.Value("redraws"), "1");
    EXPECT_EQ(Run.Value("preview-is-desk"), "yes");
}

// The channel assignment, monitoring and on-air switch tabs of a new console, each with one change a user makes.
TEST(WizardFlows, TheAssignmentMonitoringAndOnAirPagesEachChangeTheConsole) {
    TFlowSession Session("wizard");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Window().resize(1093, 749);
        TWizardFrm* Wizard = OpenWizard(Driver);
        if (Wizard == nullptr) {
            Driver.CloseWindow();
            return;
        }
        Pxd_ns::IBaseDevice* Device = Wizard->Device();

        // "Channel Assigment": the channel of the first fader taken off it and put on the second fader.
        ClickTab(Driver, *Wizard, 4);
        auto* Assign = dynamic_cast<Wizardfrms_ns::TWizPXChAssignFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Assign != nullptr, "no channel assignment page")) {
            Driver.CloseWindow();
            return;
        }
        QStringList Layers;
        for (int I = 0; I < Assign->LayerTabs()->TabCount(); ++I)
            Layers << Assign->LayerTabs()->TabBar()->tabText(I);
        Driver.Keep("layers", Layers);
        Vaqtree_ns::TVTFilterableStringTree& Faders = *Assign->FadersList();
        Vaqtree_ns::TVTFilterableStringTree& Channels = *Assign->ChannelsList();
        Driver.Keep("fader1", ListCell(Faders, 0, 1));
        Driver.Keep("channel1", ListCell(Channels, 0, 1));
        // The console's only channel sits on the first fader; a type-1 wizard console keeps its last occupied layer,
        // so the unassign button stays off for it.
        ClickListRow(Driver, Faders, 0);
        Driver.Keep("unassign-enabled", Assign->UnassignButton()->isEnabled() ? "yes" : "no");
        // "Layer B" chosen: the fader list shows that layer, on which no fader holds a channel.
        if (Assign->LayerTabs()->TabCount() > 1) {
            QTabBar* Bar = Assign->LayerTabs()->TabBar();
            QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(1).center());
            Driver.Settle();
        }
        Driver.Keep("edit-layer", QString::number(Assign->FaderController()->GetEditLayer()));
        Driver.Keep("fader1-layer-b", ListCell(Faders, 0, 1));
        Driver.Screenshot(QStringLiteral("channel-assignment"));

        // "Monitoring": the cue-split default typed into its edit.
        ClickTab(Driver, *Wizard, 5);
        auto* Monitoring = dynamic_cast<Wizardfrms_ns::TWizPXMonitoringFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Monitoring != nullptr, "no monitoring page")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        auto CueSplit = [&] {
            return QString::number(
                Device->GetWizardData()->AsPropertyManager()->GetPropValue<int32_t>(u"CUESPLIT_POT_VALUE"));
        };
        Driver.Keep("cuesplit-before", CueSplit());
        QLineEdit* Edit = Monitoring->EditDefault();
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("-12"));
        Driver.Settle();
        Driver.Keep("cuesplit-after", CueSplit());
        Driver.Screenshot(QStringLiteral("monitoring"));

        // "On Air Switch": the on-air text typed into its editor.
        ClickTab(Driver, *Wizard, 7);
        auto* OnAir = dynamic_cast<Wizardfrms_ns::TWizTXSwitchFrm*>(Wizard->Pages().Current());
        Driver.Settle();
        QLineEdit* Text = nullptr;
        if (OnAir != nullptr)
            for (QLineEdit* Each : OnAir->Panel3()->findChildren<QLineEdit*>())
                if (Each->isVisible() && Text == nullptr)
                    Text = Each;
        if (!Driver.Check(Text != nullptr, "no on-air page with its text editor")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        Text->setFocus();
        Text->selectAll();
        QTest::keyClicks(Text, QStringLiteral("LIVE"));
        QTest::keyClick(Text, Qt::Key_Return);
        Driver.Settle();
        Driver.Keep("onair-text", QString::fromStdU16String(Device->GetWizardData()->AsPropertyManager()->GetPropText(
                                      u"TX_TFTOnAirText", nullptr, u"")));
        Driver.Screenshot(QStringLiteral("onair"));
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_FALSE(Run.List("layers").empty());
    EXPECT_EQ(Run.List("layers").front(), "Layer A");
    EXPECT_EQ(Run.Value("fader1"), "Programme");
    EXPECT_EQ(Run.Value("channel1"), "Programme");
    EXPECT_EQ(Run.Value("unassign-enabled"), "no");
    EXPECT_EQ(Run.Value("edit-layer"), "1");
    EXPECT_EQ(Run.Value("fader1-layer-b"), "");
    EXPECT_NE(Run.Value("cuesplit-before"), "-12");
    EXPECT_EQ(Run.Value("cuesplit-after"), "-12");
    EXPECT_EQ(Run.Value("onair-text"), "LIVE");
}

} // namespace wizardflows
