// The message form on Qt: a modal dialog with the form's icon, text, countdown and buttons at its laid-out boxes.
#pragma once

#include "VAQUtil/VAQMsgForm.h"

#include <QFont>

#include <functional>

class QDialog;

namespace Vaqforms_ns {

// Shows a laid-out message form as a modal QDialog of the form's client size: the icon of its kind (Qt's standard
// pixmap), the text label, the hint ("Click here to learn more...") when the form shows it, and the buttons with
// the countdown line in a panel at the bottom, each at the form's box; the default button is the form's. Keys go
// through the form's FormKeyDown (Return, Escape, Ctrl+C); a countdown ("T<d>") is a QTimer calling the form's
// OnTimer, which reads the message clock. Texts are measured with the dialog's font; the screen is the primary one.
// Messages never show at the same time: one asked while another shows (from inside its loop, or from a worker
// through the main thread) waits until that one is closed, so the modal loops never cross. Call on any thread: a
// worker's form is shown on the main thread.
class TVAQQtMsgFormHost : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    TVAQQtMsgFormHost();
    ~TVAQQtMsgFormHost() override;

    Vaqinfo_ns::IVAQTextMeasure& Measure() override;
    Vaqinfo_ns::TVAQScreenMetrics Screen() override;
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override;

    // How often the countdown asks the form (real milliseconds); tests set it short.
    int CountdownIntervalMs = 250;
    // Called once the dialog shows, inside its modal loop (tests drive the dialog from here).
    std::function<void(QDialog& Dialog)> OnShown;

    // The message dialog that shows now, else null.
    static QDialog* ShownDialog();

private:
    class TMeasure;
    std::unique_ptr<TMeasure> FMeasure;
};

} // namespace Vaqforms_ns
