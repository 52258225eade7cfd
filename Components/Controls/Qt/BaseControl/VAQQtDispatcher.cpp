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

TVAQQtDispatcherBridge::TVAQQtDispatcherBridge() : shared_(std::make_shared<TShared>()) {
    shared_->target = this;
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        ++timerTurns_;
        Process();
    });
    std::weak_ptr<TShared> weak = shared_;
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
    shared_->posted.store(true);
    QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
}

TVAQQtDispatcherBridge::~TVAQQtDispatcherBridge() {
    Platform::SetMainThreadWakeHook(nullptr);
    std::lock_guard<std::mutex> g(shared_->lock);
    shared_->target = nullptr;
}

bool TVAQQtDispatcherBridge::event(QEvent* e) {
    if (e->type() != kWakeEvent)
        return QObject::event(e);
    ++wakes_;
    // Cleared first: whatever is queued from now on posts a new event.
    shared_->posted.store(false);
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
        timer_.stop();
        return;
    }
    timer_.start(static_cast<int>(std::min<int64_t>(due, 24LL * 3600 * 1000)));
}

} // namespace Basecontrol
