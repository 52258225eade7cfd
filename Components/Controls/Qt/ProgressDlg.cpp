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
    FPnlTime = new QWidget(this);
    FPnlTime->setObjectName(QStringLiteral("PnlTime"));
    auto* timeRow = new QHBoxLayout(FPnlTime);
    FImageClock = new QLabel(FPnlTime);
    FImageClock->setObjectName(QStringLiteral("ImageClock"));
    FImageClock->setFixedSize(49, 49);
    FImageClock->setPixmap(QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    FTimeLeft = new QLabel(QStringLiteral("00:00:00"), FPnlTime);
    FTimeLeft->setObjectName(QStringLiteral("TimeLeft"));
    FTimeLeft->setFixedSize(252, 21);
    // The clock and the text centred in the window, the text centred in its place.
    FTimeLeft->setAlignment(Qt::AlignCenter);
    timeRow->addStretch(1);
    timeRow->addWidget(FImageClock);
    timeRow->addWidget(FTimeLeft);
    timeRow->addStretch(1);
    FMonBar = new TProgressMonTreeFrm(this, std::move(ticks));
    FMonBar->setObjectName(QStringLiteral("MonBar"));
    FMonBar->setMinimumWidth(561);
    FPnlCancel = new QWidget(this);
    FPnlCancel->setObjectName(QStringLiteral("PnlCancel"));
    auto* cancelRow = new QHBoxLayout(FPnlCancel);
    FCancelBtn = new QPushButton(QStringLiteral("Cancel"), FPnlCancel);
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    FCancelBtn->setFixedSize(75, 25);
    FCopyBtn = new QPushButton(FPnlCancel);
    FCopyBtn->setObjectName(QStringLiteral("BitBtn1"));
    FCopyBtn->setFixedSize(25, 25);
    FCopyBtn->setToolTip(QStringLiteral("Copy to clipboard."));
    FCopyBtn->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cancelRow->addStretch();
    cancelRow->addWidget(FCancelBtn);
    cancelRow->addWidget(FCopyBtn);
    layout->addWidget(FPnlTime);
    layout->addWidget(FMonBar);
    layout->addWidget(FPnlCancel);
    connect(FCancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(FCopyBtn, &QPushButton::clicked, this, [this] { FMonBar->CopyToClipboard(true); });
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
    else if (FCopyBtn->isVisible())
        FCopyBtn->click();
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
    FAbort = true;
    // Hidden, a pending modal display ends with Cancel.
    if (isModal())
        done(QDialog::Rejected);
    hide();
}

// ---- Dialog ----

TProgressDlg::TProgressDlg(QObject* owner, TTickSource ticks) : QObject(owner), FTicks(std::move(ticks)) {
    if (!FTicks)
        FTicks = [] { return Platform::GetTickCount64(); };
    FForm = new TProgressFrm(nullptr, [this] { return static_cast<uint32_t>(FTicks()); });
    FForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Cancel is reported once: the monitor's refresh at the end of the run may show the window again before Stop
    // hides it, and Abort is never reset.
    FForm->OnHide = [this] {
        if (OnCancel && FForm->Abort() && !FCancelReported) {
            FCancelReported = true;
            OnCancel(this);
        }
    };
    FForm->OnShow = [this] {
        if (FForm->PnlCancel()->isVisibleTo(FForm))
            Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crDefault);
    };
}

TProgressDlg::~TProgressDlg() {
    // Only our own monitor is taken from the facade; another host may have registered since.
    if (OPMGetMonitor() == &FForm->MonBar()->Monitor())
        OPMSetMonitor(nullptr);
    FForm->OnHide = nullptr;
    FForm->OnShow = nullptr;
    delete FForm;
}

void TProgressDlg::Start(const UnicodeString& text, bool marquee, bool showMonitor, bool showCancel, bool showTimeLeft,
                         uint32_t showDelay) {
    TProgressMonTreeFrm* bar = FForm->MonBar();
    FForm->PnlCancel()->hide();
    bar->Model().SetShowDelay(showDelay);
    OPMSetMonitor(&bar->Monitor());
    OPMEnable();
    Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crHourGlass);

    UpdateTimeLeft(0);
    FRunnable.Start(text, 1);
    FMarquee = marquee;
    if (marquee)
        bar->Bar()->setRange(0, 0);
    else
        bar->Bar()->setRange(0, 100);
    FForm->setWindowTitle(QApplication::applicationDisplayName());

    bar->setVisible(showMonitor);
    FForm->ImageClock()->setVisible(!showMonitor);
    FForm->TimeLeft()->setVisible(showTimeLeft);
    FForm->TimeLeft()->clear();
    FForm->PnlTime()->setVisible(showTimeLeft || !showMonitor);

    FShowDelay = showDelay;
    FStartTick = FTicks();
    FRunning = true;
    if (showDelay == 0)
        FForm->show();
    FForm->PnlCancel()->setVisible(showCancel);
}

void TProgressDlg::SetProgress(uint32_t max, uint32_t position) {
    const uint64_t now = FTicks();
    if (FRunning && !FForm->isVisible() && now > FStartTick + FShowDelay)
        FForm->show();
    UpdateTimeLeft(position);
    FRunnable.SetStepCount(max);
    FRunnable.SetPosition(position);
}

void TProgressDlg::UpdateTimeLeft(uint32_t percent) {
    FEstimate.Update(percent, FTicks(), FRunnable.Started(), FRunnable.Position());
    const QString caption = DlgText(FEstimate.Caption());
    if (FForm->TimeLeft()->text() != caption)
        FForm->TimeLeft()->setText(caption);
}

void TProgressDlg::Stop() {
    if (FMarquee)
        FForm->MonBar()->Bar()->setRange(0, 100);
    FRunning = false;
    FRunnable.Finish(true);
    FForm->hide();
    OPMDisable();
    Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crDefault);
}

void TProgressDlg::ShowMessages(int32_t viewMode) {
    TProgressMonModel& model = FForm->MonBar()->Model();
    const bool cancelShown = FForm->PnlCancel()->isVisibleTo(FForm);
    const bool detailed = model.Detailed();
    const int32_t mode = model.ViewMode();
    model.SetDetailed(true);
    model.SetViewMode(viewMode);
    FForm->PnlCancel()->setVisible(true);
    if (FForm->isVisible())
        FForm->hide();
    FForm->exec();
    FForm->PnlCancel()->setVisible(cancelShown);
    model.SetDetailed(detailed);
    model.SetViewMode(mode);
}

bool TProgressDlg::GetStayOnTop() const {
    return FForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TProgressDlg::SetStayOnTop(bool on) {
    const bool shown = FForm->isVisible();
    FForm->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        FForm->show();
}

int32_t TProgressDlg::LastProgressValue() const {
    return FRunnable.Started() ? static_cast<int32_t>(FRunnable.Position()) : -1;
}

void TProgressDlg::SetProgressMessageViewActive(bool on) {
    FMessageViewActive = on;
    FForm->MonBar()->Model().SetDetailed(on);
}

void TProgressDlg::SetProgressClipboardVisible(bool on) {
    FClipboardVisible = on;
    FForm->CopyBtn()->setVisible(on);
}

} // namespace Vaqinfo_ns
