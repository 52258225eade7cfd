// The bridge that runs the platform dispatcher of the main thread inside Qt's event loop.
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

namespace Basecontrol {

// While it lives, anything queued for the main thread wakes Qt's loop (also a modal one) with one
// posted event that processes the dispatcher's pending work, and one single-shot timer waits for
// the dispatcher's next timer. Made on the main thread once a QApplication exists.
class TVAQQtDispatcherBridge : public QObject {
public:
    TVAQQtDispatcherBridge();
    ~TVAQQtDispatcherBridge() override;

    // Wake events handled and timer turns taken, for tests and measurements.
    uint64_t Wakes() const { return FWakes; }
    uint64_t TimerTurns() const { return FTimerTurns; }

protected:
    bool event(QEvent* e) override;

private:
    struct TShared;
    void Process();
    void RearmTimer();

    std::shared_ptr<TShared> FShared;
    QTimer FTimer;
    uint64_t FWakes = 0;
    uint64_t FTimerTurns = 0;
};

} // namespace Basecontrol
