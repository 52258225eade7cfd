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
    : QDialog(owner), buildDate_(buildDate), buildTime_(buildTime), info_(info) {
    setWindowTitle(QStringLiteral("Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(498, 352);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto* layout = new QVBoxLayout(this);
    pageControl1_ = new QTabWidget(this);
    layout->addWidget(pageControl1_);

    tabSheet1_ = new QWidget;
    auto* groupBox2 = new QGroupBox(tabSheet1_);
    auto* sheet1Layout = new QVBoxLayout(tabSheet1_);
    sheet1Layout->addWidget(groupBox2);
    auto* aboutLayout = new QVBoxLayout(groupBox2);
    auto* titleRow = new QHBoxLayout;
    imgMainIcon_ = new QLabel(groupBox2);
    imgMainIcon_->setFixedSize(32, 32);
    labelTitle_ = new QLabel(groupBox2);
    QFont titleFont(tahoma);
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    labelTitle_->setFont(titleFont);
    titleRow->addWidget(imgMainIcon_);
    titleRow->addWidget(labelTitle_, 1);
    aboutLayout->addLayout(titleRow);
    labelVersion_ = new QLabel(QStringLiteral("Version"), groupBox2);
    labelInfo_ = new QLabel(QStringLiteral("Info"), groupBox2);
    labelTimestamp_ = new QLabel(QStringLiteral("No timestamp available"), groupBox2);
    aboutLayout->addWidget(labelVersion_);
    aboutLayout->addWidget(labelInfo_);
    aboutLayout->addWidget(labelTimestamp_);
    auto* supportRow = new QHBoxLayout;
    supportRow->addWidget(new QLabel(QStringLiteral("Get support:"), groupBox2));
    label1_ = new QLabel(AboutQString(kAboutSupportAddress), groupBox2);
    label1_->setCursor(Qt::PointingHandCursor);
    label1_->setForegroundRole(QPalette::Highlight);
    supportRow->addWidget(label1_, 1);
    aboutLayout->addLayout(supportRow);
    aboutLayout->addStretch(1);
    pageControl1_->addTab(tabSheet1_, QStringLiteral("About this software"));

    tabSheet3_ = new QWidget;
    auto* sheet3Layout = new QVBoxLayout(tabSheet3_);
    auto* groupBox3 = new QGroupBox(tabSheet3_);
    sheet3Layout->addWidget(groupBox3);
    auto* panel1 = new QVBoxLayout(groupBox3);
    panel1->setContentsMargins(5, 5, 5, 5);
    lvComponents_ = new QTreeWidget(groupBox3);
    lvComponents_->setColumnCount(3);
    lvComponents_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Location")});
    lvComponents_->setColumnWidth(0, 100);
    lvComponents_->setColumnWidth(1, 100);
    lvComponents_->header()->setStretchLastSection(true);
    lvComponents_->header()->setSectionsClickable(false);
    lvComponents_->setRootIsDecorated(false);
    lvComponents_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvComponents_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panel1->addWidget(lvComponents_);
    pageControl1_->addTab(tabSheet3_, QStringLiteral("Components"));

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(new QLabel(QStringLiteral("Configuration editor for networked mixing consoles."), this), 1);
    button1_ = new QPushButton(QStringLiteral("Close"), this);
    bottomRow->addWidget(button1_);
    layout->addLayout(bottomRow);
    button1_->setDefault(true);
    button1_->setFocus();

    connect(button1_, &QPushButton::clicked, this, [this] { done(1); });
    connect(lvComponents_, &QTreeWidget::itemDoubleClicked, this, [this] { LvComponentsDblClick(); });
    label1_->installEventFilter(this);
    UrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    const TProgramVersionFacts facts = ReadProgramVersionFacts(DialogVersionData());
    labelVersion_->setText(AboutQString(AboutVersionLine(facts.Packed, dataSpecVersion)));
    const UnicodeString revision = AboutRevisionText(facts.Packed);
    labelTitle_->setText(AboutQString(facts.ProductName));
    labelTitle_->setToolTip(QString::fromStdString(Platform::GetProgramPath()));
    labelTimestamp_->setText(AboutQString(buildDate_ + u", " + buildTime_));
    labelInfo_->setText(AboutQString(revision.empty() ? info_ : revision));
    imgMainIcon_->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    FillComponents();
    pageControl1_->setCurrentWidget(tabSheet1_);
}

TAboutForm::~TAboutForm() {
    ReleaseInstaller();
}

void TAboutForm::FillComponents() {
    int rows = 0;
    if (Vaqapp::IVAQApp* app = Vaqapp::GetHostVAQApp()) {
        installer_ = app->QueryService(Inst_ns::IVAQInstaller::GetServiceID(), true);
        auto* installer = dynamic_cast<Inst_ns::IVAQInstaller*>(installer_);
        Inst_ns::IVAQInstallerDB* db = installer ? installer->GetInstallerDB() : nullptr;
        Inst_ns::IVAQInstallerDataSet* dataSet = db ? db->GetDataSet() : nullptr;
        Inst_ns::TVAQInstallItemVector* files = dataSet ? dataSet->GetFiles() : nullptr;
        if (files) {
            lvComponents_->setUpdatesEnabled(false);
            for (uint32_t i = 0; i < files->Size(); ++i) {
                Inst_ns::TVAQInstallItem* item = (*files)[i];
                if (!item)
                    continue;
                UnicodeString name = item->GetDescription();
                if (name.empty())
                    name = item->GetFileName();
                const uint32_t version = item->GetVersion();
                auto* row = new QTreeWidgetItem(lvComponents_);
                row->setText(0, AboutQString(name));
                row->setText(1, version != 0 ? AboutQString(Inst_ns::VersionText(version)) : QString());
                row->setText(2, AboutQString(item->GetDestination(true)));
                ++rows;
            }
            lvComponents_->setUpdatesEnabled(true);
        }
    }
    pageControl1_->setTabVisible(pageControl1_->indexOf(tabSheet3_), installer_ != nullptr && rows > 0);
}

bool TAboutForm::ComponentsTabVisible() const {
    return pageControl1_->isTabVisible(pageControl1_->indexOf(tabSheet3_));
}

void TAboutForm::ReleaseInstaller() {
    if (!installer_)
        return;
    if (Vaqapp::IVAQApp* app = Vaqapp::GetHostVAQApp())
        app->ReleaseService(installer_, Inst_ns::IVAQInstaller::GetServiceID());
    installer_ = nullptr;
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
    if (watched == label1_ && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label1Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TAboutForm::Label1Click() {
    const QUrl url(label1_->text(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty() && UrlOpener)
        UrlOpener(url);
}

void TAboutForm::LvComponentsDblClick() {
    QTreeWidgetItem* row = lvComponents_->currentItem();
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
    TAboutForm form(owner_, buildDate, buildTime, info, dataSpecVersion);
    return form.exec();
}

} // namespace Vaqdialogs_ns
