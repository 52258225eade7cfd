// The about window on Qt: version texts, the support link and the list of installed components.
#include "Components/Controls/Qt/AboutForm.h"

#include "Components/Controls/Core/AboutTexts.h"
#include "Platform/ProgramInfo.h"
#include "Shared/Services/VAQApp.h"
#include "VAQInstaller/Installer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace Vaqdialogs_ns {

namespace {

QString AboutQString(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TAboutForm::TAboutForm(QWidget* owner, const UnicodeString& buildDate, const UnicodeString& buildTime,
                       const UnicodeString& info, uint32_t dataSpecVersion)
    : QDialog(owner), FBuildDate(buildDate), FBuildTime(buildTime), FInfo(info) {
    setWindowTitle(QStringLiteral("Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(498, 352);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto* layout = new QVBoxLayout(this);
    FPageControl1 = new QTabWidget(this);
    layout->addWidget(FPageControl1);

    FTabSheet1 = new QWidget;
    auto* groupBox2 = new QGroupBox(FTabSheet1);
    auto* sheet1Layout = new QVBoxLayout(FTabSheet1);
    sheet1Layout->addWidget(groupBox2);
    auto* aboutLayout = new QVBoxLayout(groupBox2);
    auto* titleRow = new QHBoxLayout;
    FImgMainIcon = new QLabel(groupBox2);
    FImgMainIcon->setFixedSize(32, 32);
    FLabelTitle = new QLabel(groupBox2);
    QFont titleFont(tahoma);
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    FLabelTitle->setFont(titleFont);
    titleRow->addWidget(FImgMainIcon);
    titleRow->addWidget(FLabelTitle, 1);
    aboutLayout->addLayout(titleRow);
    FLabelVersion = new QLabel(QStringLiteral("Version"), groupBox2);
    FLabelInfo = new QLabel(QStringLiteral("Info"), groupBox2);
    FLabelTimestamp = new QLabel(QStringLiteral("No timestamp available"), groupBox2);
    aboutLayout->addWidget(FLabelVersion);
    aboutLayout->addWidget(FLabelInfo);
    aboutLayout->addWidget(FLabelTimestamp);
    auto* supportRow = new QHBoxLayout;
    supportRow->addWidget(new QLabel(QStringLiteral("Get support:"), groupBox2));
    FLabel1 = new QLabel(AboutQString(kAboutSupportAddress), groupBox2);
    FLabel1->setCursor(Qt::PointingHandCursor);
    FLabel1->setForegroundRole(QPalette::Highlight);
    supportRow->addWidget(FLabel1, 1);
    aboutLayout->addLayout(supportRow);
    aboutLayout->addStretch(1);
    FPageControl1->addTab(FTabSheet1, QStringLiteral("About this software"));

    FTabSheet3 = new QWidget;
    auto* sheet3Layout = new QVBoxLayout(FTabSheet3);
    auto* groupBox3 = new QGroupBox(FTabSheet3);
    sheet3Layout->addWidget(groupBox3);
    auto* panel1 = new QVBoxLayout(groupBox3);
    panel1->setContentsMargins(5, 5, 5, 5);
    FLvComponents = new QTreeWidget(groupBox3);
    FLvComponents->setColumnCount(3);
    FLvComponents->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Location")});
    FLvComponents->setColumnWidth(0, 100);
    FLvComponents->setColumnWidth(1, 100);
    FLvComponents->header()->setStretchLastSection(true);
    FLvComponents->header()->setSectionsClickable(false);
    FLvComponents->setRootIsDecorated(false);
    FLvComponents->setSelectionBehavior(QAbstractItemView::SelectRows);
    FLvComponents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panel1->addWidget(FLvComponents);
    FPageControl1->addTab(FTabSheet3, QStringLiteral("Components"));

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(new QLabel(QStringLiteral("Configuration editor for networked mixing consoles."), this), 1);
    FButton1 = new QPushButton(QStringLiteral("Close"), this);
    bottomRow->addWidget(FButton1);
    layout->addLayout(bottomRow);
    FButton1->setDefault(true);
    FButton1->setFocus();

    connect(FButton1, &QPushButton::clicked, this, [this] { done(1); });
    connect(FLvComponents, &QTreeWidget::itemDoubleClicked, this, [this] { LvComponentsDblClick(); });
    FLabel1->installEventFilter(this);
    UrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    const TProgramVersionFacts facts = ReadProgramVersionFacts(DialogVersionData());
    FLabelVersion->setText(AboutQString(AboutVersionLine(facts.Packed, dataSpecVersion)));
    const UnicodeString revision = AboutRevisionText(facts.Packed);
    FLabelTitle->setText(AboutQString(facts.ProductName));
    FLabelTitle->setToolTip(QString::fromStdString(Platform::GetProgramPath()));
    FLabelTimestamp->setText(AboutQString(FBuildDate + u", " + FBuildTime));
    FLabelInfo->setText(AboutQString(revision.empty() ? FInfo : revision));
    // Without a program icon there is no picture, and no gap before the title.
    const QIcon icon = QApplication::windowIcon();
    FImgMainIcon->setPixmap(icon.pixmap(32, 32));
    FImgMainIcon->setVisible(!icon.isNull());
    FillComponents();
    FPageControl1->setCurrentWidget(FTabSheet1);
}

TAboutForm::~TAboutForm() {
    ReleaseInstaller();
}

void TAboutForm::FillComponents() {
    int rows = 0;
    if (Vaqapp::IVAQApp* app = Vaqapp::GetHostVAQApp()) {
        FInstaller = app->QueryService(Inst_ns::IVAQInstaller::GetServiceID(), true);
        auto* installer = dynamic_cast<Inst_ns::IVAQInstaller*>(FInstaller);
        Inst_ns::IVAQInstallerDB* db = installer ? installer->GetInstallerDB() : nullptr;
        Inst_ns::IVAQInstallerDataSet* dataSet = db ? db->GetDataSet() : nullptr;
        Inst_ns::TVAQInstallItemVector* files = dataSet ? dataSet->GetFiles() : nullptr;
        if (files) {
            FLvComponents->setUpdatesEnabled(false);
            for (uint32_t i = 0; i < files->Size(); ++i) {
                Inst_ns::TVAQInstallItem* item = (*files)[i];
                if (!item)
                    continue;
                UnicodeString name = item->GetDescription();
                if (name.empty())
                    name = item->GetFileName();
                const uint32_t version = item->GetVersion();
                auto* row = new QTreeWidgetItem(FLvComponents);
                row->setText(0, AboutQString(name));
                row->setText(1, version != 0 ? AboutQString(Inst_ns::VersionText(version)) : QString());
                row->setText(2, AboutQString(item->GetDestination(true)));
                ++rows;
            }
            // Name and version as wide as their longest entry, so that neither is cut while there is room.
            FLvComponents->resizeColumnToContents(0);
            FLvComponents->resizeColumnToContents(1);
            FLvComponents->setUpdatesEnabled(true);
        }
    }
    FPageControl1->setTabVisible(FPageControl1->indexOf(FTabSheet3), FInstaller != nullptr && rows > 0);
}

bool TAboutForm::ComponentsTabVisible() const {
    return FPageControl1->isTabVisible(FPageControl1->indexOf(FTabSheet3));
}

void TAboutForm::ReleaseInstaller() {
    if (!FInstaller)
        return;
    if (Vaqapp::IVAQApp* app = Vaqapp::GetHostVAQApp())
        app->ReleaseService(FInstaller, Inst_ns::IVAQInstaller::GetServiceID());
    FInstaller = nullptr;
}

void TAboutForm::done(int result) {
    ReleaseInstaller();
    QDialog::done(result);
}

void TAboutForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == FLabel1 && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label1Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TAboutForm::Label1Click() {
    const QUrl url(FLabel1->text(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty() && UrlOpener)
        UrlOpener(url);
}

void TAboutForm::LvComponentsDblClick() {
    QTreeWidgetItem* row = FLvComponents->currentItem();
    if (!row)
        return;
    const QString location = row->text(2);
    const qsizetype cut = location.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return;
    const QString folder = location.left(cut + 1);
    const QFileInfo info(folder);
    if (info.isDir() && UrlOpener)
        UrlOpener(QUrl::fromLocalFile(info.absoluteFilePath()));
}

int TAboutDlg::Execute(const UnicodeString& buildDate, const UnicodeString& buildTime, const UnicodeString& info,
                       uint32_t dataSpecVersion) {
    TAboutForm form(FOwner, buildDate, buildTime, info, dataSpecVersion);
    return form.exec();
}

} // namespace Vaqdialogs_ns
