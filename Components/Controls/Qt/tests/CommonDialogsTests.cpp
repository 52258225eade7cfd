// Tests of the about window, the splash screen and the folder browser on Qt (off-screen): version texts, the
// components list and the installer service's use, links, the splash picture and its monitor, and folder choice.
#include "Components/Controls/Core/AboutTexts.h"
#include "Components/Controls/Qt/AboutForm.h"
#include "Components/Controls/Qt/BrowseFoldersDialog.h"
#include "Components/Controls/Qt/ProgressMonTreeFrm.h"
#include "Components/Controls/Qt/SplashScreenForm.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Exception.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PictureSamples.h"
#include "VAQInstaller/Installer.h"
#include "VAQUtil/VAQProgress.h"
#include "VAQUtil/VAQVersionData.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace commondialogstests {

namespace {

using namespace Vaqdialogs_ns;

// ---- Program version data the dialogs read ----

std::vector<uint8_t>& VersionBytes() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

std::span<const uint8_t> TestVersionData() {
    return VersionBytes();
}

void UseVersion(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    static constexpr Vaqutil_ns::TVersionString strings[] = {{u"ProductName", u"Console Editor"}};
    Vaqutil_ns::TVersionDataContent content;
    content.fileVersion = {a, b, c, d};
    content.language = 0x0409;
    content.codePage = 0x04B0;
    content.strings = strings;
    VersionBytes().assign(Vaqutil_ns::WriteVersionData(content, nullptr), 0);
    Vaqutil_ns::WriteVersionData(content, VersionBytes().data());
}

QString Q(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// ---- An installer service with items of our choice ----

class TAboutFakeInstaller : public Vaqapp::TVAQAppServiceBase, public Inst_ns::IVAQInstaller {
public:
    bool Init(Vaqapp::IVAQApp*, const Bo_ns::TVAQClassID*) override { return true; }
    bool Shutdown(Vaqapp::IVAQApp*, const Bo_ns::TVAQClassID*) override { return true; }
    Vaqapp::IVAQAppService* GetAppService() override { return this; }
    Inst_ns::IVAQInstallerDB* GetInstallerDB() override { return &db; }
    void Install() override {}
    Bo_ns::TVAQMemoryStream* GetItemStream(uint32_t) override { return nullptr; }
    bool CopyItemData(uint32_t, Platform::TStream*) override { return false; }
    bool GetItemVersion(uint32_t, uint32_t&) override { return false; }
    bool Install(uint32_t) override { return false; }
    bool GetItemDestination(uint32_t, UnicodeString&) override { return false; }

    void Add(uint32_t id, const UnicodeString& description, const UnicodeString& file, uint32_t version,
             const UnicodeString& destination) {
        Inst_ns::TVAQInstallItem* item = db.DataSet()->AddItem(id);
        item->SetDescription(description);
        item->SetFileName(file);
        item->SetVersion(version);
        item->SetDestination(destination);
    }

    Inst_ns::TVAQInstallerDB db;
};

class AboutTest : public ::testing::Test {
protected:
    AboutTest() {
        previous = SetDialogVersionData(&TestVersionData);
        UseVersion(10, 2, 0, 0);
    }
    ~AboutTest() override { SetDialogVersionData(previous); }

    int32_t InstallerRefs(Vaqapp::TVAQAppBase& app) {
        for (const Vaqapp::TVAQAppServiceInfo& info : app.GetServiceInfos())
            if (info.Service == static_cast<Vaqapp::IVAQAppService*>(&installer))
                return info.RefCount;
        return -1;
    }
    void Register(Vaqapp::TVAQAppBase& app) {
        ASSERT_TRUE(app.AddService(
            Vaqapp::TVAQAppServiceInfo(u"VAQInstaller", &installer, Inst_ns::IVAQInstaller::GetServiceID())));
    }

    TVersionDataGetter previous = nullptr;
    TAboutFakeInstaller installer;
};

TEST_F(AboutTest, VersionLinesInfoAndTimestamp) {
    struct Case {
        uint16_t build;
        uint32_t dataSpec;
        const char* version;
        const char* info;
    };
    const Case cases[] = {{0, 0, "Version: 10.2.0 ", "Revision B"},
                          {0, 0x01020300, "Version: 10.2.0   (data spec. 1.2.3)", "Revision B"},
                          {3, 0, "Version: 10.2.0 ", "Rev. D"}};
    for (const Case& c : cases) {
        UseVersion(10, 2, 0, c.build);
        TAboutForm form(nullptr, u"14.12.2026", u"10:20:30", u"Revision B", c.dataSpec);
        EXPECT_EQ(form.LabelVersion()->text(), QString::fromLatin1(c.version));
        EXPECT_EQ(form.LabelInfo()->text(), QString::fromLatin1(c.info));
        EXPECT_EQ(form.LabelTimestamp()->text(), QStringLiteral("14.12.2026, 10:20:30"));
        EXPECT_EQ(form.LabelTitle()->text(), QStringLiteral("Console Editor"));
        EXPECT_EQ(form.PageControl1()->currentWidget(), form.TabSheet1());
    }
}

TEST_F(AboutTest, ComponentsTabNeedsTheServiceAndItems) {
    {
        TAboutForm form(nullptr, u"d", u"t", u"i", 0); // no application object
        EXPECT_FALSE(form.ComponentsTabVisible());
    }
    Vaqapp::TVAQAppBase app(0);
    {
        TAboutForm form(nullptr, u"d", u"t", u"i", 0); // no installer registered
        EXPECT_FALSE(form.ComponentsTabVisible());
    }
    Register(app);
    {
        TAboutForm form(nullptr, u"d", u"t", u"i", 0); // no items
        EXPECT_FALSE(form.ComponentsTabVisible());
    }
    EXPECT_EQ(InstallerRefs(app), 0);
    installer.Add(1, u"Communication server", u"VAQCS", 0x01020304, u"/opt/vaq/VAQCS");
    installer.Add(2, u"", u"helper.so", 0, u"/opt/vaq/lib/helper.so");
    TAboutForm form(nullptr, u"d", u"t", u"i", 0);
    EXPECT_TRUE(form.ComponentsTabVisible());
    EXPECT_TRUE(form.HoldsInstallerService());
    EXPECT_EQ(InstallerRefs(app), 1);
    QTreeWidget* list = form.LvComponents();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Communication server"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("/opt/vaq/VAQCS"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("helper.so"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QString());
    // The name column is wide enough for the longest name: nothing is elided while there is room.
    const QFontMetrics metrics(list->font());
    EXPECT_GE(list->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Communication server")));
    // No program icon is set in the tests: the title begins where the icon would have been.
    ASSERT_TRUE(QApplication::windowIcon().isNull());
    EXPECT_TRUE(form.ImgMainIcon()->isHidden());
    form.show();
    qttest::SaveScreenshot(form, QStringLiteral("AboutForm"));
    form.PageControl1()->setCurrentWidget(form.TabSheet3());
    qttest::SaveScreenshot(form, QStringLiteral("AboutFormComponents"));
    // Closing gives the service back.
    form.Button1()->click();
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(InstallerRefs(app), 0);
    EXPECT_FALSE(form.HoldsInstallerService());
}

TEST_F(AboutTest, ExecuteAnswersOneForCloseAndEscapeCloses) {
    Vaqapp::TVAQAppBase app(0);
    Register(app);
    installer.Add(1, u"Server", u"VAQCS", 1, u"/opt/VAQCS");
    QTimer::singleShot(0, [] {
        if (auto* form = dynamic_cast<TAboutForm*>(QApplication::activeModalWidget()))
            form->Button1()->click();
    });
    EXPECT_EQ(TAboutDlg().Execute(u"d", u"t", u"i", 0), 1);
    EXPECT_EQ(InstallerRefs(app), 0);

    TAboutForm form(nullptr, u"d", u"t", u"i", 0);
    form.show();
    EXPECT_EQ(InstallerRefs(app), 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &esc);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(InstallerRefs(app), 0);
}

TEST_F(AboutTest, LinksOpenOnlyHttpsAndExistingFolders) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Vaqapp::TVAQAppBase app(0);
    Register(app);
    const QString inFolder = folder.path() + QStringLiteral("/VAQCS");
    installer.Add(1, u"Server", u"VAQCS", 1, UnicodeString(inFolder.toStdU16String()));
    installer.Add(2, u"Gone", u"x", 1, u"/nonexistent-vaq-folder/x");
    installer.Add(3, UnicodeString(65536, u'n'), UnicodeString(65536, u'f'), 0, UnicodeString(65536, u'l'));
    TAboutForm form(nullptr, u"d", u"t", u"i", 0);
    std::vector<QUrl> opened;
    form.UrlOpener = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    form.Label1Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    for (const char* text : {"file:///bin/sh", "http://www.example.com/", "https://", "javascript:alert(1)"}) {
        form.Label1()->setText(QString::fromLatin1(text));
        form.Label1Click();
    }
    EXPECT_EQ(opened.size(), 1u);

    QTreeWidget* list = form.LvComponents();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->setCurrentItem(list->topLevelItem(0));
    form.LvComponentsDblClick();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(QDir(opened[1].toLocalFile()), QDir(folder.path()));
    for (int row : {1, 2}) {
        list->setCurrentItem(list->topLevelItem(row));
        form.LvComponentsDblClick();
    }
    EXPECT_EQ(opened.size(), 2u);
}

// ---- Splash screen ----

std::vector<uint8_t>& SplashBytes() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

std::optional<std::span<const uint8_t>> TestSplashBytes() {
    return std::span<const uint8_t>(SplashBytes());
}

std::optional<std::span<const uint8_t>> NoSplashBytes() {
    return std::nullopt;
}

class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        previousVersion = SetDialogVersionData(&TestVersionData);
        UseVersion(10, 2, 3, 0);
    }
    ~SplashTest() override {
        SetSplashPictureSource(nullptr);
        SetDialogVersionData(previousVersion);
        Vaqinfo_ns::OPMSetMonitor(nullptr);
    }
    TVersionDataGetter previousVersion = nullptr;
};

TEST_F(SplashTest, OurPictureShowsAndShowingEnablesTheMonitor) {
    auto splash = std::make_unique<TSplashScreenForm>();
    EXPECT_TRUE(splash->PictureLoaded());
    EXPECT_FALSE(splash->ScreenImageMain()->pixmap().isNull());
    EXPECT_EQ(Vaqinfo_ns::OPMGetMonitor(), &splash->ProgMon()->Monitor());
    EXPECT_FALSE(Vaqinfo_ns::OPMCheckAvailable());
    splash->show();
    EXPECT_TRUE(Vaqinfo_ns::OPMCheckAvailable());
    EXPECT_EQ(splash->LblVersion()->text(), QStringLiteral("Version: 10.2.3"));
    EXPECT_EQ(splash->LblAppVariant()->text(), QStringLiteral("Series 74/NA"));
    EXPECT_EQ(splash->LblDbgInfo()->text(), QString());
    EXPECT_TRUE(Vaqinfo_ns::OPMBeginTask(u"Start", 2));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(splash.get(), &deactivate);
    EXPECT_FALSE(Vaqinfo_ns::OPMCheckAvailable());
    // Gone, it is no longer the facade's monitor: the facade's calls find none.
    Vaqinfo_ns::OPMEnable();
    splash.reset();
    EXPECT_EQ(Vaqinfo_ns::OPMGetMonitor(), nullptr);
    EXPECT_FALSE(Vaqinfo_ns::OPMBeginTask(u"After", 1));
    EXPECT_FALSE(Vaqinfo_ns::OPMEnable());
}

// The relative luminance of a colour (sRGB), and the contrast ratio of two.
double Luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The highest contrast against the background among the pixels of the area: that of the text's full-colour pixels.
double TextContrast(const QImage& image, const QRect& area, QRgb background) {
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(image.pixel(x, y), background));
    return best;
}

TEST_F(SplashTest, TheTextOnTheDarkBackgroundHasAContrastOfAtLeast4_5) {
    auto splash = std::make_unique<TSplashScreenForm>();
    splash->show();
    splash->ProgMon()->SetSpinnerText(u"Loading the hardware database");
    const QImage image = splash->grab().toImage();
    const QRgb background = qRgb(92, 99, 103);
    const QRect version(splash->LblVersion()->mapTo(splash.get(), QPoint(0, 0)), splash->LblVersion()->size());
    EXPECT_GE(TextContrast(image, version, background), 4.5);
    QLabel* spinner = splash->ProgMon()->Spinner();
    const QRect spinnerArea(spinner->mapTo(splash.get(), QPoint(0, 0)), spinner->size());
    EXPECT_GE(TextContrast(image, spinnerArea, background), 4.5);
    qttest::SaveScreenshot(*splash, QStringLiteral("SplashScreen"));
}

TEST_F(SplashTest, ALaterMonitorStaysWhenTheSplashGoes) {
    auto splash = std::make_unique<TSplashScreenForm>();
    Vaqinfo_ns::TProgressMonTreeFrm other;
    Vaqinfo_ns::OPMSetMonitor(&other.Monitor());
    splash.reset();
    EXPECT_EQ(Vaqinfo_ns::OPMGetMonitor(), &other.Monitor());
    Vaqinfo_ns::OPMSetMonitor(nullptr);
}

TEST_F(SplashTest, BadPicturesAreLoggedAndTheWindowStays) {
    using namespace picturesamples;
    std::vector<uint8_t> randomBytes(4096);
    std::mt19937 random(86);
    for (uint8_t& b : randomBytes)
        b = static_cast<uint8_t>(random());
    const TBytes png = EncodePng(32, 16), jpeg = EncodeJpeg(32, 16);
    const std::vector<TBytes> bad = {{},
                                     TBytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)),
                                     TBytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)),
                                     JpegBadHuffman(jpeg),
                                     PngClaiming(png, 100000, 100000),
                                     randomBytes};
    SetSplashPictureSource(&TestSplashBytes);
    for (size_t i = 0; i < bad.size(); ++i) {
        SplashBytes() = bad[i];
        vaqtest::TLogCapture log;
        TSplashScreenForm splash;
        EXPECT_FALSE(splash.PictureLoaded()) << i;
        EXPECT_EQ(
            log.With(u"ERROR: Could not load SplashScreen image from RCDATA resource \"Bitmap_SplashScreen\"!").size(),
            1u)
            << i;
        EXPECT_EQ(Vaqinfo_ns::OPMGetMonitor(), &splash.ProgMon()->Monitor()) << i;
    }
    SplashBytes() = jpeg;
    TSplashScreenForm good;
    EXPECT_TRUE(good.PictureLoaded());
}

TEST_F(SplashTest, WithoutAPictureConstructionFails) {
    SetSplashPictureSource(&NoSplashBytes);
    EXPECT_THROW(TSplashScreenForm splash, Platform::Exception);
    EXPECT_EQ(Vaqinfo_ns::OPMGetMonitor(), nullptr);
}

// ---- Folder browser ----

TEST(BrowseFolders, TheFolderIsTrimmedAndPreselected) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TBrowseFoldersDialog dlg;
    UnicodeString padded(u"  ");
    padded += folder.path().toStdU16String();
    padded += u" \t";
    dlg.SetFolder(padded);
    EXPECT_EQ(Q(dlg.Folder()), folder.path());
    dlg.SetOptions(BrowseOptions({bffReturnOnlyDirs, bffEditBox}));
    dlg.SetTitle(u"Backup folder");
    TBrowseRequest seen;
    dlg.Chooser = [&](const TBrowseRequest& request) -> std::optional<UnicodeString> {
        seen = request;
        return std::nullopt;
    };
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(Q(seen.Folder), folder.path());
    EXPECT_EQ(seen.Title, u"Backup folder");
    EXPECT_EQ(seen.Flags, 0x11u);
    EXPECT_TRUE(seen.OnlyDirs);
    EXPECT_EQ(seen.RootPath, u"/");
    EXPECT_EQ(Q(dlg.Folder()), folder.path()); // cancelled: unchanged
    EXPECT_EQ(dlg.DisplayName(), u"");

    dlg.Chooser = [](const TBrowseRequest&) -> std::optional<UnicodeString> { return UnicodeString(u"/tmp/backups/"); };
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Folder(), u"/tmp/backups/");
    EXPECT_EQ(dlg.DisplayName(), u"backups");
}

TEST(BrowseFolders, RootsWithoutAFolderAnswerFalseAndLog) {
    TBrowseFoldersDialog dlg;
    dlg.SetFolder(u"/tmp");
    int asked = 0;
    dlg.Chooser = [&](const TBrowseRequest&) -> std::optional<UnicodeString> {
        ++asked;
        return UnicodeString(u"/");
    };
    for (tagTBrowseFoldersRoot root :
         {bfrRecycleBin, bfrControlPanel, bfrPrinters, bfrNetwork, bfrNetHood, bfrSendTo, bfrStartMenu, bfrStartUp}) {
        vaqtest::TLogCapture log(0x103);
        dlg.SetRoot(root);
        EXPECT_FALSE(dlg.Execute());
        EXPECT_EQ(log.With(UnicodeString(u"root ") + RootName(root)).size(), 1u) << int(root);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(dlg.Folder(), u"/tmp");
    dlg.SetRoot(bfrPersonal);
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.DisplayName(), u"/");
}

TEST(BrowseFolders, TheRealDialogOpensAtTheFolderAndReturnsTheChoice) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Chosen")));
    for (const UnicodeString& odd :
         {UnicodeString(65536, u'x'), UnicodeString(u"/nonexistent-vaq-folder"), UnicodeString(u"/etc/hostname")}) {
        TBrowseFoldersDialog dlg;
        dlg.SetFolder(odd);
        QTimer::singleShot(0, [] {
            if (auto* dialog = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        EXPECT_FALSE(dlg.Execute());
        EXPECT_EQ(dlg.Folder(), odd);
    }
    TBrowseFoldersDialog dlg;
    dlg.SetFolder(UnicodeString(folder.path().toStdU16String()));
    dlg.SetTitle(u"Pick");
    QString openedAt, caption;
    const QString chosen = folder.path() + QStringLiteral("/Chosen");
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        openedAt = dialog->directory().absolutePath();
        caption = dialog->windowTitle();
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its accept
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(QDir(openedAt), QDir(folder.path()));
    EXPECT_EQ(caption, QStringLiteral("Pick"));
    EXPECT_EQ(QDir(Q(dlg.Folder())), QDir(chosen));
    EXPECT_EQ(dlg.DisplayName(), u"Chosen");
}

} // namespace

} // namespace commondialogstests
