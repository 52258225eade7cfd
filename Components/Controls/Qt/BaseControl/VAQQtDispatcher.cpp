// The dispatcher bridge: a wake hook that posts one Qt event, and a single-shot timer for the dispatcher's timers.
#include "Components/Controls/Qt/BaseControl/VAQQtDispatcher.h"

#include "Platform/Messages.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <mutex>

namespace Basecontrol {

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

// What the wake hook reaches from any thread: the bridge while it lives, and whether a wake
// event is already on its way.
struct TVAQQtDispatcherBridge::TShared {
    std::mutex lock;
    QObject* target = nullptr;
    std::atomic<bool> posted{false};
};

TVAQQtDispatcherBridge::TVAQQtDispatcherBridge() : FShared(std::make_shared<TShared>()) {
    FShared->target = this;
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
        ++FTimerTurns;
        Process();
    });
    std::weak_ptr<TShared> weak = FShared;
    Platform::SetMainThreadWakeHook([weak] {
        const auto shared = weak.lock();
        if (!shared || shared->posted.exchange(true))
            return;
        std::lock_guard<std::mutex> g(shared->lock);
        if (shared->target)
            QCoreApplication::postEvent(shared->target, new QEvent(kWakeEvent));
        else
            shared->posted.store(false);
    });
    // Work queued before the bridge existed.
    FShared->posted.store(true);
    QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
}

TVAQQtDispatcherBridge::~TVAQQtDispatcherBridge() {
    Platform::SetMainThreadWakeHook(nullptr);
    std::lock_guard<std::mutex> g(FShared->lock);
    FShared->target = nullptr;
}

bool TVAQQtDispatcherBridge::event(QEvent* e) {
    if (e->type() != kWakeEvent)
        return QObject::event(e);
    ++FWakes;
    // Cleared first: whatever is queued from now on posts a new event.
    FShared->posted.store(false);
    Process();
    return true;
}

void TVAQQtDispatcherBridge::Process() {
    Platform::ProcessMessages();
    RearmTimer();
}

void TVAQQtDispatcherBridge::RearmTimer() {
    const int64_t due = Platform::NextTimerDueMs();
    if (due < 0) {
        FTimer.stop();
        return;
    }
    FTimer.start(static_cast<int>(std::min<int64_t>(due, 24LL * 3600 * 1000)));
}

} // namespace Basecontrol
