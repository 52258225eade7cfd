// The progress dialog and its window.
#include "Components/Controls/Qt/ProgressDlg.h"

#include "Platform/DateTime.h"
#include "VAQUtil/VAQCursors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Vaqinfo_ns {

namespace {

QString DlgText(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// ---- Form ----

TProgressFrm::TProgressFrm(QWidget* parent, TTickSource ticks) : QDialog(parent) {
    setObjectName(QStringLiteral("ProgressFrm"));
    setWindowTitle(QStringLiteral("Executing Action ..."));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    pnlTime_ = new QWidget(this);
    pnlTime_->setObjectName(QStringLiteral("PnlTime"));
    auto* timeRow = new QHBoxLayout(pnlTime_);
    imageClock_ = new QLabel(pnlTime_);
    imageClock_->setObjectName(QStringLiteral("ImageClock"));
    imageClock_->setFixedSize(49, 49);
    imageClock_->setPixmap(QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    timeLeft_ = new QLabel(QStringLiteral("00:00:00"), pnlTime_);
    timeLeft_->setObjectName(QStringLiteral("TimeLeft"));
    timeLeft_->setFixedSize(252, 21);
    timeRow->addWidget(imageClock_);
    timeRow->addWidget(timeLeft_);
    monBar_ = new TProgressMonTreeFrm(this, std::move(ticks));
    monBar_->setObjectName(QStringLiteral("MonBar"));
    monBar_->setMinimumWidth(561);
    pnlCancel_ = new QWidget(this);
    pnlCancel_->setObjectName(QStringLiteral("PnlCancel"));
    auto* cancelRow = new QHBoxLayout(pnlCancel_);
    cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), pnlCancel_);
    cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    cancelBtn_->setFixedSize(75, 25);
    copyBtn_ = new QPushButton(pnlCancel_);
    copyBtn_->setObjectName(QStringLiteral("BitBtn1"));
    copyBtn_->setFixedSize(25, 25);
    copyBtn_->setToolTip(QStringLiteral("Copy to clipboard."));
    copyBtn_->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cancelRow->addStretch();
    cancelRow->addWidget(cancelBtn_);
    cancelRow->addWidget(copyBtn_);
    layout->addWidget(pnlTime_);
    layout->addWidget(monBar_);
    layout->addWidget(pnlCancel_);
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(copyBtn_, &QPushButton::clicked, this, [this] { monBar_->CopyToClipboard(true); });
}

void TProgressFrm::closeEvent(QCloseEvent* e) {
    // The window cannot be closed while it shows.
    if (isVisible())
        e->ignore();
    else
        e->accept();
}

void TProgressFrm::reject() {
    // Esc clicks the copy button, which never closes a visible window.
    if (!isVisible())
        QDialog::reject();
    else if (copyBtn_->isVisible())
        copyBtn_->click();
}

void TProgressFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    VAQLog(0x20005, u"TProgressFrm::FormShow - Monbar to top.");
    update();
    if (OnShow)
        OnShow();
}

void TProgressFrm::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // The window system's own hide events (minimising) are no hiding by the program.
    if (!e->spontaneous() && OnHide)
        OnHide();
}

void TProgressFrm::CancelBtnClick() {
    abort_ = true;
    // Hidden, a pending modal display ends with Cancel.
    if (isModal())
        done(QDialog::Rejected);
    hide();
}

// ---- Dialog ----

TProgressDlg::TProgressDlg(QObject* owner, TTickSource ticks) : QObject(owner), ticks_(std::move(ticks)) {
    if (!ticks_)
        ticks_ = [] { return Platform::GetTickCount64(); };
    form_ = new TProgressFrm(nullptr, [this] { return static_cast<uint32_t>(ticks_()); });
    form_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Cancel is reported once: the monitor's refresh at the end of the run may show the window again before Stop
    // hides it, and Abort is never reset.
    form_->OnHide = [this] {
        if (OnCancel && form_->Abort() && !cancelReported_) {
            cancelReported_ = true;
            OnCancel(this);
        }
    };
    form_->OnShow = [this] {
        if (form_->PnlCancel()->isVisibleTo(form_))
            Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crDefault);
    };
}

TProgressDlg::~TProgressDlg() {
    // Only our own monitor is taken from the facade; another host may have registered since.
    if (OPMGetMonitor() == &form_->MonBar()->Monitor())
        OPMSetMonitor(nullptr);
    form_->OnHide = nullptr;
    form_->OnShow = nullptr;
    delete form_;
}

void TProgressDlg::Start(const UnicodeString& text, bool marquee, bool showMonitor, bool showCancel, bool showTimeLeft,
                         uint32_t showDelay) {
    TProgressMonTreeFrm* bar = form_->MonBar();
    form_->PnlCancel()->hide();
    bar->Model().SetShowDelay(showDelay);
    OPMSetMonitor(&bar->Monitor());
    OPMEnable();
    Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crHourGlass);

    UpdateTimeLeft(0);
    runnable_.Start(text, 1);
    marquee_ = marquee;
    if (marquee)
        bar->Bar()->setRange(0, 0);
    else
        bar->Bar()->setRange(0, 100);
    form_->setWindowTitle(QApplication::applicationDisplayName());

    bar->setVisible(showMonitor);
    form_->ImageClock()->setVisible(!showMonitor);
    form_->TimeLeft()->setVisible(showTimeLeft);
    form_->TimeLeft()->clear();
    form_->PnlTime()->setVisible(showTimeLeft || !showMonitor);

    showDelay_ = showDelay;
    startTick_ = ticks_();
    running_ = true;
    if (showDelay == 0)
        form_->show();
    form_->PnlCancel()->setVisible(showCancel);
}

void TProgressDlg::SetProgress(uint32_t max, uint32_t position) {
    const uint64_t now = ticks_();
    if (running_ && !form_->isVisible() && now > startTick_ + showDelay_)
        form_->show();
    UpdateTimeLeft(position);
    runnable_.SetStepCount(max);
    runnable_.SetPosition(position);
}

void TProgressDlg::UpdateTimeLeft(uint32_t percent) {
    estimate_.Update(percent, ticks_(), runnable_.Started(), runnable_.Position());
    const QString caption = DlgText(estimate_.Caption());
    if (form_->TimeLeft()->text() != caption)
        form_->TimeLeft()->setText(caption);
}

void TProgressDlg::Stop() {
    if (marquee_)
        form_->MonBar()->Bar()->setRange(0, 100);
    running_ = false;
    runnable_.Finish(true);
    form_->hide();
    OPMDisable();
    Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crDefault);
}

void TProgressDlg::ShowMessages(int32_t viewMode) {
    TProgressMonModel& model = form_->MonBar()->Model();
    const bool cancelShown = form_->PnlCancel()->isVisibleTo(form_);
    const bool detailed = model.Detailed();
    const int32_t mode = model.ViewMode();
    model.SetDetailed(true);
    model.SetViewMode(viewMode);
    form_->PnlCancel()->setVisible(true);
    if (form_->isVisible())
        form_->hide();
    form_->exec();
    form_->PnlCancel()->setVisible(cancelShown);
    model.SetDetailed(detailed);
    model.SetViewMode(mode);
}

bool TProgressDlg::GetStayOnTop() const {
    return form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TProgressDlg::SetStayOnTop(bool on) {
    const bool shown = form_->isVisible();
    form_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        form_->show();
}

int32_t TProgressDlg::LastProgressValue() const {
    return runnable_.Started() ? static_cast<int32_t>(runnable_.Position()) : -1;
}

void TProgressDlg::SetProgressMessageViewActive(bool on) {
    messageViewActive_ = on;
    form_->MonBar()->Model().SetDetailed(on);
}

void TProgressDlg::SetProgressClipboardVisible(bool on) {
    clipboardVisible_ = on;
    form_->CopyBtn()->setVisible(on);
}

} // namespace Vaqinfo_ns
