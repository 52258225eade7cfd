// The console wizard a user reaches from the program's start: a wizard console added and chosen in the tree shows the
// wizard with its nine tabs and the "Hardware" page; another tab and back makes a new page; the fader count chosen in
// the page's editor draws the console's preview again.
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Platform/Registry.h"
#include "Plexor/EditorFrames/Qt/ConsoleWizFrm.h"
#include "Plexor/EditorFrames/Qt/DisplayFrm.h"
#include "Plexor/EditorFrames/Qt/MixerRestrictionsFrm.h"
#include "Plexor/EditorFrames/Qt/PanelOptionsFrmNet.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/WizardFrms/Qt/WizPXAuth.h"
#include "Plexor/WizardFrms/Qt/WizPXChAssign.h"
#include "Plexor/WizardFrms/Qt/WizPXConsole.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizPXMonitoring.h"
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"
#include "Plexor/WizardFrms/Qt/WizPXTalkback.h"
#include "Plexor/WizardFrms/Qt/WizTXSwitch.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "TestSupport/FontSamples.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/Keys/EditControllerDisplay.h"
#include "VAQPXLogic/Mixer/CtrlChAssFCh.h"
#include "VAQPXLogic/Mixer/CtrlChAssFader.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"
#include "WizardFlowSupport.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace wizardflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;
using Wizardfrms_ns::TWizardFrm;
using Wizardfrms_ns::TWizPXHardwareFrm;

namespace {

using flows::FindWizard;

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

        // A Multi-IO Mic box chosen as the first I/O module on the hardware page: its four inputs become channels of
        // the console, free for the faders.
        TWizPXHardwareFrm* Hardware = HardwarePage(*Wizard);
        const bool Chosen = Hardware != nullptr && flows::ChooseMicBox(*Hardware);
        Driver.Settle();
        if (!Driver.Check(Chosen, "the hardware page offers no Multi-IO Mic box")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }

        // "Channel Assigment": a free channel put on the second fader by the assign button.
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
        // The console's first channel sits on the first fader, its only occupied layer, which a type-1 wizard console
        // keeps: the unassign button stays off for it.
        ClickListRow(Driver, Faders, 0);
        Driver.Keep("unassign-enabled", Assign->UnassignButton()->isEnabled() ? "yes" : "no");
        QStringList Defined;
        for (int Row = 0; Row < Channels.model()->rowCount(); ++Row)
            Defined << ListCell(Channels, Row, 1);
        Driver.Keep("channels", Defined);
        // The second fader and "Mic 1" clicked, then the assign button: the fader holds the channel and the channel
        // list moves on to the next channel. With two layers occupied the console may lose one: the second fader,
        // clicked again, can be unassigned.
        ClickListRow(Driver, Faders, 1);
        ClickListRow(Driver, Channels, 1);
        Driver.Keep("assign-enabled", Assign->AssignButton()->isEnabled() ? "yes" : "no");
        QTest::mouseClick(Assign->AssignButton(), Qt::LeftButton);
        Driver.Settle();
        Driver.Keep("fader2-assigned", ListCell(Faders, 1, 1));
        Driver.Keep("channel-selected", QString::number(Assign->ChannelController()->GetSelectedIndex()));
        ClickListRow(Driver, Faders, 1);
        Driver.Keep("unassign-after-assign", Assign->UnassignButton()->isEnabled() ? "yes" : "no");
        Driver.Screenshot(QStringLiteral("channel-assignment"));
        // "Layer B" chosen: the fader list shows that layer, on which no fader holds a channel.
        if (Assign->LayerTabs()->TabCount() > 1) {
            QTabBar* Bar = Assign->LayerTabs()->TabBar();
            QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(1).center());
            Driver.Settle();
        }
        Driver.Keep("edit-layer", QString::number(Assign->FaderController()->GetEditLayer()));
        Driver.Keep("fader1-layer-b", ListCell(Faders, 0, 1));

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
    EXPECT_EQ(Run.List("channels"), (std::vector<std::string>{"Programme", "Mic 1", "Mic 2", "Mic 3", "Mic 4"}));
    EXPECT_EQ(Run.Value("assign-enabled"), "yes");
    EXPECT_EQ(Run.Value("fader2-assigned"), "Mic 1");
    EXPECT_EQ(Run.Value("channel-selected"), "2");
    EXPECT_EQ(Run.Value("unassign-after-assign"), "yes");
    EXPECT_EQ(Run.Value("edit-layer"), "1");
    EXPECT_EQ(Run.Value("fader1-layer-b"), "");
    EXPECT_NE(Run.Value("cuesplit-before"), "-12");
    EXPECT_EQ(Run.Value("cuesplit-after"), "-12");
    EXPECT_EQ(Run.Value("onair-text"), "LIVE");
}

namespace {

// Writes the program's catalogue settings of the session ("CatalogueServer", "CataloguePinnedCertificate").
bool UseCatalogueServer(TFlowSession& Session, const UnicodeString& Server, const std::string& Certificate) {
    const std::string Settings = (Session.Dir() / "settings").string();
    const char* Before = std::getenv("VAQ_SETTINGS_DIR");
    const std::string Kept = Before != nullptr ? Before : "";
    ::setenv("VAQ_SETTINGS_DIR", Settings.c_str(), 1);
    Platform::TRegistry Store(Platform::TRegAccess::Full);
    Store.SetRootKey(Platform::TRegRoot::CurrentUser);
    const bool Written = Store.OpenKey(UnicodeString(Plexor_ns::kPXConfigKey), true);
    if (Written) {
        Store.WriteString(u"CatalogueServer", Server);
        Store.WriteString(u"CataloguePinnedCertificate", UnicodeString::FromUtf8(Certificate));
    }
    if (Before != nullptr)
        ::setenv("VAQ_SETTINGS_DIR", Kept.c_str(), 1);
    else
        ::unsetenv("VAQ_SETTINGS_DIR");
    return Written;
}

// The first source the logic picker's tree shows.
Vaqtree_ns::TVTNode* FirstLogicSource(Editorframes_ns::TVAQLogicFrame& Frame) {
    Vaqtree_ns::TVTFilterableStringTree* Tree = Frame.GetTree();
    Vaqtree_ns::TVTNodeStore& Store = Tree->Nodes();
    for (Vaqtree_ns::TVTNode* Node = Store.GetFirst(); Node != nullptr; Node = Store.GetNext(Node)) {
        const Editorframes_ns::TLSNode* Data = Frame.NodeOf(Node);
        if (Data != nullptr && Data->IsLeaf() && Data->LogicValue != 0 && Store.IsVisible(Node))
            return Node;
    }
    return nullptr;
}

QString WizardSetting(Pxd_ns::IBaseDevice* Device, const char16_t* Name) {
    Pxd_ns::IPXObject* Data = Device != nullptr ? Device->GetWizardData() : nullptr;
    return Data != nullptr ? QString::number(Data->AsPropertyManager()->GetPropValue<uint32_t>(Name)) : QString();
}

} // namespace

// "System Settings" from the tree: 44.1 kHz clicked is the project's sample rate; the stored files' character-set
// download shows the catalogue of the content server the settings name (a loopback server here) and stores the chosen
// font in the project.
TEST(WizardFlows, TheSystemSettingsPageWritesTheSampleRateAndDownloadsACharacterSet) {
    TFlowSession Session("wizard-system-settings");
    const auto Font = fontsamples::TrueType();
    vaqtest::TLoopbackHttpServer Server{true};
    const std::string Base = Server.Url("");
    Server.Handle("/index.json", [&](const vaqtest::THttpTestRequest&) {
        return vaqtest::THttpTestReply::Make(
            200, "OK",
            "{\"meta\":{\"baseURL\":\"" + Base +
                "\",\"catalogVersion\":\"1.0.0.0\"},\"items\":[{\"type\":\"tftfont\"," +
                "\"name\":\"Console Sans\",\"url\":\"/f.ttf\",\"filesize\":" + std::to_string(Font.size()) +
                ",\"date\":\"305\"}]}",
            "application/json");
    });
    Server.Handle("/index-internal.json",
                  [](const vaqtest::THttpTestRequest&) { return vaqtest::THttpTestReply::Make(404, "Not Found", ""); });
    Server.Handle("/f.ttf", [&](const vaqtest::THttpTestRequest&) {
        return vaqtest::THttpTestReply::Make(200, "OK", std::string(Font.begin(), Font.end()),
                                             "application/octet-stream");
    });
    ASSERT_TRUE(UseCatalogueServer(Session, UnicodeString(Server.Url16("")), Server.CertificatePem()));
    const TFlowResult Run = Session.Run(
        {},
        [&](TFlowDriver& Driver) {
            TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
            if (Wizard == nullptr)
                return;
            ClickTab(Driver, *Wizard, 1);
            auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXSysSettingsFrm*>(Wizard->Pages().Current());
            if (!Driver.Check(Page != nullptr, "no system-settings page")) {
                Driver.CloseWindow();
                return;
            }
            auto* R44 = Page->findChild<QRadioButton*>(QStringLiteral("rb44kHz"));
            Driver.Keep("sync-before", WizardSetting(Wizard->Device(), u"Sync44kHz"));
            QTest::mouseClick(R44, Qt::LeftButton, {}, QPoint(6, R44->height() / 2));
            Driver.Settle();
            Driver.Keep("sync-after", WizardSetting(Wizard->Device(), u"Sync44kHz"));
            Driver.Screenshot();

            // The character-set download of the stored files: the note that it needs the internet, then the catalogue
            // window, its one item chosen.
            Driver.Expect(TDialogAnswer::Message('O', QStringLiteral("internet connection")));
            Driver.Expect(TDialogAnswer::With(QStringLiteral("the catalogue window"), [&](QWidget& Dialog) {
                Driver.Keep("catalogue", Dialog.objectName());
                Driver.Screenshot(Dialog, QStringLiteral("catalogue"));
                // The one item double-clicked as a user does (it chooses the item); "Cancel" when it did not.
                if (auto* Items = Dialog.findChild<QAbstractScrollArea*>(QStringLiteral("VSTItems")))
                    QTest::mouseDClick(Items->viewport(), Qt::LeftButton, {}, QPoint(30, 12));
                Driver.Keep("chosen", Dialog.isVisible() ? "no" : "yes");
                if (Dialog.isVisible())
                    if (auto* Cancel = Dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")))
                        Cancel->click();
            }));
            Page->FilesController()->ExecuteAction(Pxd_ns::TEditControllerFiles::ecaSelectFont, nullptr);
            Driver.Settle();
            Driver.AllDialogsCame("the download");
            Driver.Keep("download-result", QString::number(Page->FilesController()->GetLastResult()));
            Pxd_ns::TPXFileManager* Store = Page->FilesController()->GetFileManager();
            auto* FontInfo =
                Store != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Store->GetFontInfo()) : nullptr;
            Driver.Keep("font-file",
                        FontInfo != nullptr
                            ? QString::fromStdU16String(FontInfo->ReadPropValue(u"FontFileName", false).AsString())
                            : QString());
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
        },
        90);
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("sync-before"), "0");
    EXPECT_EQ(Run.Value("sync-after"), "1");
    EXPECT_EQ(Run.Value("catalogue"), "CatalogFrm");
    EXPECT_EQ(Run.Value("chosen"), "yes");
    EXPECT_EQ(Run.Value("font-file"), "Console Sans") << Run.Describe();
    EXPECT_EQ(Run.Value("download-result"), "1");
}

// "System Settings" from the tree: a state text typed into the first indicator row is the label of the main views'
// indicator; "Select..." shows the "Logic Sources" window, never opened before, pointed at the condition; "White"
// clicked in the peak-meter colour row is the wizard data's scale colour and every meter's colour.
TEST(WizardFlows, TheSystemSettingsPageSetsAStateTextAndThePeakMeterColour) {
    TFlowSession Session("wizard-state-indicators");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
        if (Wizard == nullptr)
            return;
        ClickTab(Driver, *Wizard, 1);
        auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXSysSettingsFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Page != nullptr &&
                              Page->StateTree()->Nodes().ChildCount(Page->StateTree()->Nodes().Root()) == 4,
                          "no system-settings page with four state rows")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        auto Element = [&](uint32_t View, uint32_t ID) -> Pxd_ns::IPXObject* {
            Pxd_ns::IPXObject* Object = Wizard->Device()->GetTFTView(View);
            auto* TFT = Object != nullptr ? dynamic_cast<Pxd_ns::ITFTView*>(Object->AsBlockObject()) : nullptr;
            Pxd_ns::ITFTControl* Control = TFT != nullptr ? TFT->GetControlByID(ID) : nullptr;
            return Control != nullptr ? Control->AsPXObject() : nullptr;
        };
        Vaqtree_ns::TVTFilterableStringTree* States = Page->StateTree();
        const QRect Text = States->visualRect(States->model()->index(0, 1));
        QTest::mouseClick(States->viewport(), Qt::LeftButton, {}, Text.center());
        Driver.Settle();
        QLineEdit* Edit = nullptr;
        for (QLineEdit* Each : States->findChildren<QLineEdit*>(QStringLiteral("StateTextEdit")))
            if (Each->isVisible())
                Edit = Each;
        if (Driver.Check(Edit != nullptr, "a click on the text cell opened no editor")) {
            Edit->selectAll();
            QTest::keyClicks(Edit, QStringLiteral("ON AIR"));
            QTest::keyClick(Edit, Qt::Key_Return);
            Driver.Settle();
        }
        for (uint32_t View : {1u, 2u}) {
            Pxd_ns::IPXObject* Label = Element(View, 1);
            Driver.Keep("state-text-" + std::to_string(View),
                        Label != nullptr ? QString::fromStdU16String(Label->AsEditObject()->GetLabel()) : QString());
        }
        Driver.Keep("state-row", ListCell(*States, 0, 1));

        // The first row chosen, "Select...": the picker window is pointed at the condition field and shown.
        ClickListRow(Driver, *States, 0);
        auto* Select = Page->findChild<QPushButton*>(QStringLiteral("Button1"));
        Driver.Keep("select-enabled", Select != nullptr && Select->isEnabled() ? "yes" : "no");
        Driver.Keep("picker-before", Driver.ShownWindow(QStringLiteral("TVAQLogicSources")) != nullptr ? "yes" : "no");
        if (Select != nullptr)
            QTest::mouseClick(Select, Qt::LeftButton);
        Driver.Settle();
        QWidget* Sources = nullptr;
        Driver.WaitFor([&] { return (Sources = Driver.ShownWindow(QStringLiteral("TVAQLogicSources"))) != nullptr; },
                       20000, "Select... showed no Logic Sources window");
        Driver.Keep("picker-shown", Sources != nullptr && Sources->isVisible() ? "yes" : "no");
        auto* Picker = dynamic_cast<Editorframes_ns::TVAQLogicSources*>(Sources);
        Driver.Keep("picker-target", Picker != nullptr && Picker->GetFrame()->GetLink().Field ==
                                                              Page->findChild<Vaqobjecteditor_ns::TVAQLogicLink*>(
                                                                  QStringLiteral("StateLogicLink"))
                                         ? "condition"
                                         : "other");
        // Another row chosen: the field takes that row's condition and lets go of the one the picker points at,
        // which the picker hears of before it is freed.
        const Pxd_ns::TLogicID* Pointed = Picker != nullptr ? Picker->GetFrame()->GetTarget().Destination : nullptr;
        ClickListRow(Driver, *States, 1);
        const Pxd_ns::TLogicID* After = Picker != nullptr ? Picker->GetFrame()->GetTarget().Destination : nullptr;
        Driver.Keep("picker-destination", After == &Editorframes_ns::SharedEmptyLogicID() ? "released"
                                          : After == Pointed                              ? "the freed id"
                                                                                          : "other");

        // "White" in the scale-colour row.
        Vaqtree_ns::TVTFilterableStringTree* Colours = Page->ScaleColours();
        QTest::mouseClick(Colours->viewport(), Qt::LeftButton, {},
                          Colours->visualRect(Colours->model()->index(0, 3)).center());
        Driver.Settle();
        Driver.Keep("scale-colour", WizardSetting(Wizard->Device(), u"PPM_ScaleColor"));
        Pxd_ns::IPXObject* Meter = Element(1, 2);
        Driver.Keep("meter-colour",
                    Meter != nullptr
                        ? QString::number(Meter->AsPropertyManager()->GetPropValue<uint32_t>(u"__color.__color_idx"))
                        : QString());
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("state-text-1"), "ON AIR");
    EXPECT_EQ(Run.Value("state-text-2"), "ON AIR");
    EXPECT_EQ(Run.Value("state-row"), "ON AIR");
    EXPECT_EQ(Run.Value("select-enabled"), "yes");
    EXPECT_EQ(Run.Value("picker-before"), "no");
    EXPECT_EQ(Run.Value("picker-shown"), "yes");
    EXPECT_EQ(Run.Value("picker-target"), "condition");
    EXPECT_EQ(Run.Value("picker-destination"), "released");
    EXPECT_EQ(Run.Value("scale-colour"), "15");
    EXPECT_EQ(Run.Value("meter-colour"), "15");
}

// "Buses" from the tree: the first row's limiter switched on is its bus's.
TEST(WizardFlows, TheBusesPageSwitchesABussLimiterInTheProject) {
    TFlowSession Session("wizard-buses");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
        if (Wizard == nullptr)
            return;
        // "Send logic control" switched on on the hardware page: the console's logic sources are offered.
        QCheckBox* Sends = nullptr;
        if (TWizPXHardwareFrm* Hardware = HardwarePage(*Wizard))
            for (QCheckBox* Box : Hardware->PropertiesContainer()->findChildren<QCheckBox*>())
                if (Box->text().startsWith(QStringLiteral("Send logic control")))
                    Sends = Box;
        if (!Driver.Check(Sends != nullptr, "the hardware page shows no switch of logic sending")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        QTest::mouseClick(Sends, Qt::LeftButton);
        Driver.Settle();
        ClickTab(Driver, *Wizard, 6);
        auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXTalkbackFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Page != nullptr && Page->GetBusByTag(0) != nullptr, "no buses page with a bus")) {
            Driver.CloseWindow();
            return;
        }
        Pxd_ns::ISumBus* Bus = Page->GetBusByTag(0);
        auto LimiterOn = [&] {
            return QString::number(Bus->GetBusPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(u"LimiterOn"));
        };
        Driver.Keep("limiter-before", LimiterOn());
        auto* On = Page->findChild<QCheckBox*>(QStringLiteral("ckbEnableLimiter0"));
        QTest::mouseClick(On, Qt::LeftButton, {}, QPoint(6, On->height() / 2));
        Driver.Settle();
        Driver.Keep("limiter-after", LimiterOn());
        Driver.Keep("limiter-list-enabled",
                    Page->findChild<QComboBox*>(QStringLiteral("cbLimiterValue0"))->isEnabled() ? "yes" : "no");

        // The row's first talk condition picked in the program's "Logic Sources" window, which its "..." button
        // shows for the row's field: the first source of the console, clicked, then Assign.
        auto Talk1 = [&] { return Bus->GetBusPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(u"Talk1"); };
        Driver.Keep("talk1-before", QString::number(Talk1()));
        QTest::mouseClick(Page->findChild<QPushButton*>(QStringLiteral("btnTB1Condition0")), Qt::LeftButton);
        Editorframes_ns::TVAQLogicSources* Picker = nullptr;
        Vaqtree_ns::TVTNode* Source = nullptr;
        if (Driver.WaitFor(
                [&] {
                    Picker = dynamic_cast<Editorframes_ns::TVAQLogicSources*>(
                        Driver.ShownWindow(QStringLiteral("TVAQLogicSources")));
                    return Picker != nullptr;
                },
                20000, "the condition's button showed no Logic Sources window") &&
            Driver.WaitFor([&] { return (Source = FirstLogicSource(*Picker->GetFrame())) != nullptr; }, 20000,
                           "the Logic Sources window offers no source of the console")) {
            Editorframes_ns::TVAQLogicFrame& Frame = *Picker->GetFrame();
            Vaqtree_ns::TVTFilterableStringTree* Tree = Frame.GetTree();
            const uint32_t Value = Frame.NodeOf(Source)->LogicValue;
            for (QModelIndex Up = Tree->IndexOf(Source).parent(); Up.isValid(); Up = Up.parent())
                Tree->expand(Up);
            Tree->scrollTo(Tree->IndexOf(Source));
            Driver.Settle();
            QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Tree->IndexOf(Source)).center());
            Driver.WaitFor([&] { return Frame.GetAssignButton()->isEnabled(); }, 5000,
                           "the picked source left Assign greyed");
            QTest::mouseClick(Frame.GetAssignButton(), Qt::LeftButton);
            Driver.WaitFor([&] { return Talk1() == Value; }, 5000, "the picked source is not the bus's condition");
            Driver.Keep("talk1-picked", Talk1() == Value && Value != 0 ? "yes" : "no");
            Driver.Keep("picker-caption", Picker->windowTitle());
            auto* Field = dynamic_cast<Vaqobjecteditor_ns::TVAQLogicLink*>(
                Page->findChild<QWidget*>(QStringLiteral("vaqTB1Logic0")));
            Driver.Keep("talk1-field",
                        Field != nullptr && Field->GetLogicID()->GetValue() == Value ? "shows it" : "no");
            Picker->close();
            Driver.Settle();
        }
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("limiter-before"), "0");
    EXPECT_EQ(Run.Value("limiter-after"), "1");
    EXPECT_EQ(Run.Value("limiter-list-enabled"), "yes");
    EXPECT_EQ(Run.Value("talk1-before"), "0");
    EXPECT_EQ(Run.Value("talk1-picked"), "yes");
    EXPECT_EQ(Run.Value("talk1-field"), "shows it");
    EXPECT_EQ(Run.Value("picker-caption").rfind("Logic - ", 0), 0u) << Run.Value("picker-caption");
}

TEST(WizardFlows, TheConsolePageDrawsTheWizardConsoleWithItsEditorsAbove) {
    TFlowSession Session("wizard-console");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
        if (Wizard == nullptr)
            return;
        ClickTab(Driver, *Wizard, 3);
        auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXConsoleFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Page != nullptr, "no console page")) {
            Driver.CloseWindow();
            return;
        }
        Plexor_ns::TConsoleWizFrm* Frame = Page->ConsoleFrame();
        Pxd_ns::TVAQUnitPainter* Painter = Frame->Painter();
        Driver.WaitFor([&] { return !Painter->CellActions().empty(); }, 20000, "the console is not drawn");
        Pxd_ns::IIOUnit* Drawn = Painter->GetDrawUnit();
        auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Drawn);
        Bo_ns::TVAQPropertyData Label;
        if (Object != nullptr)
            Object->AsPropertyManager()->GetPropData(u"Label", Label);
        Driver.Keep("drawn", QString::fromStdU16String(Label.AsString()));
        Driver.Keep("editors", QString::number(Frame->XmlPanel()->findChildren<QComboBox*>().size()));
        Driver.Keep("options-hidden", Frame->PanelOptionsFrame()->isHidden() ? "yes" : "no");
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("drawn"), "Wizard Desk 16-1") << "the wizard's desk, its console unit";
    EXPECT_EQ(Run.Value("editors"), "2") << "fader count and module of WIZARD_CONSOLE_TOP";
    EXPECT_EQ(Run.Value("options-hidden"), "yes") << "nothing selected yet";
}

namespace {

QString UnitLabel(Pxd_ns::IIOUnit* Unit) {
    Pxd_ns::IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? QString::fromStdU16String(Object->AsEditObject()->GetLabel()) : QString();
}

// The "Console" tab of a new console's wizard with the project's history, once an item drawn on a module was clicked:
// the frame is null (the failure noted, the window closed after "No" to saving) when the page, the history, the module
// or the item is missing.
struct TConsolePage {
    Plexor_ns::TConsoleWizFrm* Frame = nullptr;
    Bo_ns::IUndoManager* Undo = nullptr;
    Pxd_ns::IIOUnit* Module = nullptr;
};

void CloseUnsaved(TFlowDriver& Driver) {
    Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
    Driver.CloseWindow();
}

size_t HistorySteps(Bo_ns::IUndoManager& Undo) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    Undo.ListHistory(Lines, 0);
    return Lines.size();
}

// Clicks the item of the interaction type drawn on the module in the console's slot (the desk's port).
TConsolePage ClickOnModule(TFlowDriver& Driver, uint16_t Slot, uint32_t Type, const char* Missing, const char* Hidden) {
    TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
    if (Wizard == nullptr)
        return {};
    ClickTab(Driver, *Wizard, 3);
    auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXConsoleFrm*>(Wizard->Pages().Current());
    auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&Driver.Window());
    Pxd_ns::IPXProject* Project =
        Main != nullptr && Main->App() != nullptr ? Main->App()->GetCurrentProject() : nullptr;
    Bo_ns::IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
    if (!Driver.Check(Page != nullptr && Undo != nullptr, "no console page or no project history")) {
        CloseUnsaved(Driver);
        return {};
    }
    Pxd_ns::TVAQUnitPainter* Painter = Page->ConsoleFrame()->Painter();
    Driver.WaitFor([&] { return !Painter->CellActions().empty(); }, 20000, "the console is not drawn");
    Pxd_ns::IIOUnit* Console = Painter->GetDrawUnit();
    Pxd_ns::IIOUnit* Module = Console != nullptr ? Console->GetConnectedUnit(Slot) : nullptr;
    const auto ModuleID = static_cast<uint16_t>(Module != nullptr ? Module->GetUnitBlockID() : 0);
    const QPoint At = flows::ClickPoint(
        *Painter, [&](const Pxd_ns::TPaintCmd& Cmd) { return Cmd.PortInfo.UnitID == ModuleID && Cmd.IAType == Type; });
    if (!Driver.Check(Module != nullptr, Missing) || !Driver.Check(At.x() >= 0, Hidden)) {
        CloseUnsaved(Driver);
        return {};
    }
    QTest::mouseClick(Painter, Qt::LeftButton, {}, At);
    Driver.Settle();
    return {Page->ConsoleFrame(), Undo, Module};
}

} // namespace

TEST(WizardFlows, AModuleClickedInTheConsoleDrawingShowsItsOptionsWhoseDescriptionIsOneUndoStep) {
    TFlowSession Session("panel-options");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        // The desk is the console: its first fader slot holds fader module 1.
        const TConsolePage Page = ClickOnModule(Driver, 2, Pxd_ns::ipaLink, "the console carries no fader module",
                                                "fader module 1 is not drawn in the view");
        if (Page.Frame == nullptr)
            return;
        Plexor_ns::TConsoleWizFrm* Frame = Page.Frame;
        Pxd_ns::IIOUnit* Fader = Page.Module;
        Plexor_ns::TPanelOptionsFrmNet* Options = Frame->PanelOptionsFrame();
        Driver.WaitFor([&] { return Options->isVisible(); }, 5000, "the module's options are not shown");
        Driver.Keep("options-unit", Options->GetObject() == Fader ? "fader module 1" : "another");
        Driver.Keep("display-hidden", Frame->DisplayFrame()->isHidden() ? "yes" : "no");
        auto* Description = Options->findChild<QLineEdit*>(QStringLiteral("Description"));
        auto* Type = Options->findChild<QLineEdit*>(QStringLiteral("ModuleType"));
        Driver.Keep("type", Type != nullptr ? Type->text() : QString());
        auto* AccessGroup = Options->findChild<QComboBox*>(QStringLiteral("cbAccessGroup"));
        Driver.Keep("access-group", AccessGroup != nullptr ? AccessGroup->currentText() : QString());
        Driver.Screenshot();
        // The module's description typed over and taken by Enter: its label, one step of the project's history.
        const size_t Before = HistorySteps(*Page.Undo);
        if (Driver.Check(Description != nullptr && Description->isVisible(), "the options show no description")) {
            QTest::mouseClick(Description, Qt::LeftButton);
            Description->selectAll();
            QTest::keyClicks(Description, QStringLiteral("Strings"));
            QTest::keyClick(Description, Qt::Key_Return);
            Driver.Settle();
        }
        Driver.Keep("label", UnitLabel(Fader));
        Driver.Keep("steps", QString::number(HistorySteps(*Page.Undo) - Before));
        CloseUnsaved(Driver);
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("options-unit"), "fader module 1");
    EXPECT_EQ(Run.Value("display-hidden"), "yes");
    EXPECT_EQ(Run.Value("type"), "Wizard Fader Module");
    EXPECT_EQ(Run.Value("access-group"), "None") << "the entry's text, not its key";
    EXPECT_EQ(Run.Value("label"), "Strings");
    EXPECT_EQ(Run.Value("steps"), "1");
}

TEST(WizardFlows, TheCentralModulesDisplayClickedInTheConsoleDrawingShowsItsOptionsWhoseFollowMenuIsOneUndoStep) {
    TFlowSession Session("display-options");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        // The desk's central slot holds the central module, whose display is drawn on it.
        const TConsolePage Page = ClickOnModule(Driver, 1, Pxd_ns::ipaDisplay, "the console carries no central module",
                                                "the central module's display is not drawn in the view");
        if (Page.Frame == nullptr)
            return;
        Plexor_ns::TConsoleWizFrm* Frame = Page.Frame;
        Pxd_ns::IIOUnit* Central = Page.Module;
        const auto CentralID = static_cast<uint16_t>(Central->GetUnitBlockID());
        Plexor_ns::TDisplayFrm* Display = Frame->DisplayFrame();
        Driver.WaitFor([&] { return Display->isVisible(); }, 5000, "the display's options are not shown");
        Bo_ns::IVAQEditObject* First = Frame->GetConsoleEC()->GetFirstSelected();
        auto* Selected = First != nullptr ? dynamic_cast<Pxd_ns::TBUnitItemIdent*>(First) : nullptr;
        Driver.Keep("selected", Selected == nullptr ? QString()
                                : Selected->GetUnitID() != CentralID || Selected->GetKind() != 4
                                    ? QStringLiteral("another item")
                                    : QStringLiteral("central display %1").arg(Selected->GetPortOrItem()));
        Driver.Keep("panel-options-hidden", Frame->PanelOptionsFrame()->isHidden() ? "yes" : "no");
        // The frame shows the central module's own display: its name, and the central display's panel (the line
        // layout is a fader display's).
        Pxd_ns::IPXObject* Kept = Central->GetDisplay(0);
        Bo_ns::IVAQEditObject* Shown = Display->GetDisplayController()->GetFirstSelected();
        Driver.Keep("shown", Kept == nullptr                                       ? QStringLiteral("no display kept")
                             : Shown == dynamic_cast<Bo_ns::IVAQEditObject*>(Kept) ? QStringLiteral("display 0")
                                                                                   : QStringLiteral("another"));
        auto Visible = [&](const char* Name) {
            auto* Panel = Display->findChild<QWidget*>(QLatin1String(Name));
            return QString(Panel != nullptr && Panel->isVisible() ? "yes" : "no");
        };
        Driver.Keep("central-panel", Visible("DOP_CentralDisplay"));
        Driver.Keep("fader-panel", Visible("DOP_FaderDisplay"));
        auto* Info = Display->findChild<QLabel*>(QStringLiteral("lblDisplayInfo"));
        Driver.Keep("info", Info != nullptr ? Info->text() : QString());
        auto* Modes = Display->findChild<QComboBox*>(QStringLiteral("DisplayModeBox"));
        QStringList ModeTexts;
        for (int Index = 0; Modes != nullptr && Index < Modes->count(); ++Index)
            ModeTexts << Modes->itemText(Index);
        Driver.Keep("modes", Modes != nullptr && Modes->isEnabled() ? ModeTexts.join(',') : QString());
        auto* Follow = Display->findChild<QCheckBox*>(QStringLiteral("FollowMenuBox"));
        // The central module's display of now, read through the drawing's console (an undo makes the units anew).
        auto FollowsMenu = [&] {
            Pxd_ns::IIOUnit* Console = Frame->Painter()->GetDrawUnit();
            Pxd_ns::IIOUnit* Module = Console != nullptr ? Console->GetConnectedUnit(1) : nullptr;
            Pxd_ns::IPXObject* Now = Module != nullptr ? Module->GetDisplay(0) : nullptr;
            Bo_ns::IVAQPropertyManager* Properties = Now != nullptr ? Now->AsPropertyManager() : nullptr;
            return QString::number(Properties != nullptr ? Properties->GetPropValue<int32_t>(u"FollowsMenu") : -1);
        };
        Driver.Keep("follows-before", FollowsMenu());
        // "Display follows menu" clicked: the display follows the menu, one step of the project's history, and one
        // undo takes it back.
        const size_t Before = HistorySteps(*Page.Undo);
        if (Driver.Check(Follow != nullptr && Follow->isVisible() && Follow->isEnabled(),
                         "\"Display follows menu\" is not offered")) {
            // The box, as a user clicks it: at the right end of the row, after its text.
            QStyleOptionButton Option;
            Option.initFrom(Follow);
            Option.text = Follow->text();
            const QRect Box = Follow->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &Option, Follow);
            QTest::mouseClick(Follow, Qt::LeftButton, {}, Box.center());
            Driver.Settle();
        }
        Driver.Keep("box", Follow != nullptr && Follow->isChecked() ? "checked" : "clear");
        Driver.Keep("follows-after", FollowsMenu());
        Driver.Keep("steps", QString::number(HistorySteps(*Page.Undo) - Before));
        Driver.Screenshot();
        Driver.Check(Page.Undo->Undo(), "the step did not undo");
        Driver.Settle();
        Driver.Keep("follows-undone", FollowsMenu());
        CloseUnsaved(Driver);
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("selected"), "central display 2") << "the display record 1, numbered as the painter draws it";
    EXPECT_EQ(Run.Value("panel-options-hidden"), "yes");
    EXPECT_EQ(Run.Value("shown"), "display 0") << "the console's configuration gives the central module its display";
    EXPECT_EQ(Run.Value("central-panel"), "yes");
    EXPECT_EQ(Run.Value("fader-panel"), "no");
    EXPECT_EQ(Run.Value("info"), "Display 1");
    EXPECT_EQ(Run.Value("modes"), "Menu,Meters,Clock");
    EXPECT_EQ(Run.Value("follows-before"), "0");
    EXPECT_EQ(Run.Value("box"), "checked");
    EXPECT_EQ(Run.Value("follows-after"), "1");
    EXPECT_EQ(Run.Value("steps"), "1");
    EXPECT_EQ(Run.Value("follows-undone"), "0");
}

TEST(WizardFlows, TheAuthorisationPageMakesAFunctionAvailableToAGroupInTheProject) {
    TFlowSession Session("wizard-authorisation");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
        if (Wizard == nullptr)
            return;
        ClickTab(Driver, *Wizard, 8);
        auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXAuthFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Page != nullptr, "no authorisation page")) {
            Driver.CloseWindow();
            return;
        }
        Plexor_ns::TMixerRestrictionsFrm* Frame = Page->RestrictionsFrame();
        Vaqtree_ns::TVTFilterableStringTree* Users = Frame->UsersTree();
        Vaqtree_ns::TVTFilterableStringTree* Functions = Frame->RestrictTree();
        Driver.Keep("groups", QString::number(Users->model()->rowCount()));
        Driver.Keep("functions", QString::number(Functions->model()->rowCount()));
        Driver.Keep("functions-enabled-before", Functions->isEnabled() ? "yes" : "no");
        // The sample console's project carries user groups: the first one chosen, its first function ticked.
        if (!Driver.Check(Users->model()->rowCount() > 0 && Functions->model()->rowCount() > 0,
                          "the page lists no group or no function")) {
            Driver.CloseWindow();
            return;
        }
        ClickListRow(Driver, *Users, 0);
        Driver.Keep("functions-enabled-after", Functions->isEnabled() ? "yes" : "no");
        auto* Mixer = dynamic_cast<Pxd_ns::IVirtualMixer*>(Frame->GetRestrictionController()->GetContext());
        auto Available = [&] { return QString(Mixer != nullptr && Mixer->GetRestriction(0, 0) ? "yes" : "no"); };
        Driver.Keep("available-before", Available());
        Driver.Keep("available-for-before", ListCell(*Functions, 0, 1));
        ClickListRow(Driver, *Functions, 0);
        QStyleOptionViewItem Option;
        Option.initFrom(Functions);
        Option.rect = Functions->visualRect(Functions->model()->index(0, 0));
        Option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect Box = Functions->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Option, Functions);
        QTest::mouseClick(Functions->viewport(), Qt::LeftButton, {}, Box.center());
        Driver.Settle();
        Driver.Keep("available-after", Available());
        Driver.Keep("available-for", ListCell(*Functions, 0, 1));
        Driver.Keep("group", ListCell(*Users, 0, 0));
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_NE(Run.Value("groups"), "0");
    EXPECT_EQ(Run.Value("functions"), "6");
    EXPECT_EQ(Run.Value("functions-enabled-before"), "no");
    EXPECT_EQ(Run.Value("functions-enabled-after"), "yes");
    EXPECT_EQ(Run.Value("available-before"), "no");
    EXPECT_EQ(Run.Value("available-after"), "yes");
    EXPECT_EQ(Run.Value("available-for-before"), "Not logged in");
    EXPECT_EQ(Run.Value("available-for"), Run.Value("group"));
}

} // namespace wizardflows
