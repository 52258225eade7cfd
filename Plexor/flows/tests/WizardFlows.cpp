// The console wizard a user reaches from the program's start: a wizard console added and chosen in the tree shows the
// wizard with its nine tabs and the "Hardware" page; another tab and back makes a new page; the fader count chosen in
// the page's editor draws the console's preview again.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Platform/Registry.h"
#include "Plexor/PXConfig.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"
#include "Plexor/WizardFrms/Qt/WizPXTalkback.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "TestSupport/FontSamples.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Global/CtrlFiles.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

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
    EXPECT_EQ(Run.Value("count-before"), "16");
    EXPECT_EQ(Run.Value("count-after"), "10");
    EXPECT_EQ(Run.Value("redraws"), "1");
    EXPECT_EQ(Run.Value("preview-is-desk"), "yes");
}

namespace {

// A wizard console added and chosen in the tree: its wizard, or null (the failure noted, the window closed).
TWizardFrm* OpenWizard(TFlowDriver& Driver) {
    Driver.Window().resize(1093, 749);
    Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config"));
    if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "no console was added")) {
        Driver.CloseWindow();
        return nullptr;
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
        return nullptr;
    }
    return Wizard;
}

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
            TWizardFrm* Wizard = OpenWizard(Driver);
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

// "Buses" from the tree: the first row's limiter switched on is its bus's.
TEST(WizardFlows, TheBusesPageSwitchesABussLimiterInTheProject) {
    TFlowSession Session("wizard-buses");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = OpenWizard(Driver);
        if (Wizard == nullptr)
            return;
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
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("limiter-before"), "0");
    EXPECT_EQ(Run.Value("limiter-after"), "1");
    EXPECT_EQ(Run.Value("limiter-list-enabled"), "yes");
}

} // namespace wizardflows
