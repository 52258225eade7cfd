// TProgressDlg with its window TProgressFrm: the delayed progress window of a long operation with its monitor frame,
// time-left estimate, Cancel and copy buttons.
#pragma once

#include "Components/Controls/Core/ProgressEstimate.h"
#include "Components/Controls/Qt/ProgressMonTreeFrm.h"
#include "VAQUtil/VAQProgress.h"

#include <QDialog>
#include <QObject>

#include <functional>

class QLabel;
class QPushButton;

namespace Vaqinfo_ns {

class TProgressFrm : public QDialog {
public:
    using TTickSource = TProgressMonTreeFrm::TTickSource;
    explicit TProgressFrm(QWidget* parent = nullptr, TTickSource ticks = {});

    TProgressMonTreeFrm* MonBar() const { return FMonBar; }
    QWidget* PnlTime() const { return FPnlTime; }
    QLabel* ImageClock() const { return FImageClock; }
    QLabel* TimeLeft() const { return FTimeLeft; }
    QWidget* PnlCancel() const { return FPnlCancel; }
    QPushButton* CancelBtn() const { return FCancelBtn; }
    QPushButton* CopyBtn() const { return FCopyBtn; }
    bool Abort() const { return FAbort; }

    std::function<void()> OnShow;
    std::function<void()> OnHide;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override;

private:
    void CancelBtnClick();

    TProgressMonTreeFrm* FMonBar;
    QWidget* FPnlTime;
    QLabel* FImageClock;
    QLabel* FTimeLeft;
    QWidget* FPnlCancel;
    QPushButton* FCancelBtn;
    QPushButton* FCopyBtn;
    bool FAbort = false;
};

class TProgressDlg : public QObject {
public:
    using TTickSource = std::function<uint64_t()>;
    using TNotifyEvent = std::function<void(TProgressDlg* Sender)>;

    // Ticks: milliseconds (default the platform's tick counter); they time the show delay, the estimate and the
    // monitor's refreshes.
    explicit TProgressDlg(QObject* owner = nullptr, TTickSource ticks = {});
    ~TProgressDlg() override;

    void Start(const UnicodeString& text, bool marquee, bool showMonitor, bool showCancel, bool showTimeLeft,
               uint32_t showDelay);
    // Progress of the one task; the time-left estimate reads position as percent done.
    void SetProgress(uint32_t max, uint32_t position);
    void Stop();
    // The tasks and messages of the last run, modally: tree (0) or list (1).
    void ShowMessages(int32_t viewMode);

    bool GetStayOnTop() const;
    void SetStayOnTop(bool on);
    bool Abort() const { return FForm->Abort(); }
    int32_t LastProgressValue() const;
    bool GetProgressMessageViewActive() const { return FMessageViewActive; }
    void SetProgressMessageViewActive(bool on);
    bool GetProgressClipboardVisible() const { return FClipboardVisible; }
    void SetProgressClipboardVisible(bool on);
    TProgressFrm* Form() const { return FForm; }
    bool Running() const { return FRunning; }

    TNotifyEvent OnCancel;

private:
    void UpdateTimeLeft(uint32_t percent);

    TTickSource FTicks;
    TOPMRunable FRunnable;
    TProgressTimeLeft FEstimate;
    TProgressFrm* FForm;
    bool FMessageViewActive = false;
    bool FClipboardVisible = true;
    uint64_t FStartTick = 0;
    uint32_t FShowDelay = 0;
    bool FMarquee = false;
    bool FRunning = false;
    bool FCancelReported = false;
};

} // namespace Vaqinfo_ns
