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

    TProgressMonTreeFrm* MonBar() const { return monBar_; }
    QWidget* PnlTime() const { return pnlTime_; }
    QLabel* ImageClock() const { return imageClock_; }
    QLabel* TimeLeft() const { return timeLeft_; }
    QWidget* PnlCancel() const { return pnlCancel_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }
    QPushButton* CopyBtn() const { return copyBtn_; }
    bool Abort() const { return abort_; }

    std::function<void()> OnShow;
    std::function<void()> OnHide;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override;

private:
    void CancelBtnClick();

    TProgressMonTreeFrm* monBar_;
    QWidget* pnlTime_;
    QLabel* imageClock_;
    QLabel* timeLeft_;
    QWidget* pnlCancel_;
    QPushButton* cancelBtn_;
    QPushButton* copyBtn_;
    bool abort_ = false;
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
    bool Abort() const { return form_->Abort(); }
    int32_t LastProgressValue() const;
    bool GetProgressMessageViewActive() const { return messageViewActive_; }
    void SetProgressMessageViewActive(bool on);
    bool GetProgressClipboardVisible() const { return clipboardVisible_; }
    void SetProgressClipboardVisible(bool on);
    TProgressFrm* Form() const { return form_; }
    bool Running() const { return running_; }

    TNotifyEvent OnCancel;

private:
    void UpdateTimeLeft(uint32_t percent);

    TTickSource ticks_;
    TOPMRunable runnable_;
    TProgressTimeLeft estimate_;
    TProgressFrm* form_;
    bool messageViewActive_ = false;
    bool clipboardVisible_ = true;
    uint64_t startTick_ = 0;
    uint32_t showDelay_ = 0;
    bool marquee_ = false;
    bool running_ = false;
    bool cancelReported_ = false;
};

} // namespace Vaqinfo_ns
