// The progress facade: forwards to the process monitor only on the main thread while enabled.
#include "VAQUtil/VAQProgress.h"

#include "Platform/Threads.h"

#include <atomic>

namespace Vaqinfo_ns {

namespace {

// Written on the main thread; read from any thread, which only ever answers false off the main
// thread, so atomics suffice.
std::atomic<IOPMProgressMonitor*> g_monitor{nullptr};
std::atomic<bool> g_enabled{false};
TOPMChangeNotifier g_notifier;

IOPMProgressMonitor* Available() {
    if (!Platform::IsMainThread() || !g_enabled.load())
        return nullptr;
    return g_monitor.load();
}

template <class Fn>
bool Forward(Fn&& fn) {
    IOPMProgressMonitor* m = Available();
    if (!m)
        return false;
    fn(*m);
    return true;
}

} // namespace

void OPMSetChangeNotifier(TOPMChangeNotifier notifier) {
    g_notifier = std::move(notifier);
}

bool OPMSetMonitor(IOPMProgressMonitor* monitor) {
    IOPMProgressMonitor* previous = g_monitor.load();
    if (monitor != previous) {
        g_monitor.store(monitor);
        if (g_notifier)
            g_notifier(monitor, previous);
    }
    g_enabled.store(false);
    return true;
}

IOPMProgressMonitor* OPMGetMonitor() {
    return g_monitor.load();
}

bool OPMDisable() {
    g_enabled.store(false);
    if (IOPMProgressMonitor* m = g_monitor.load()) {
        m->Deactivate();
        return true;
    }
    return false;
}

bool OPMEnable() {
    if (IOPMProgressMonitor* m = g_monitor.load()) {
        g_enabled.store(true);
        m->Activate();
        return true;
    }
    g_enabled.store(false);
    return false;
}

bool OPMCheckAvailable() {
    return Available() != nullptr;
}

bool OPMBeginTask(const UnicodeString& title, uint32_t steps) {
    return Forward([&](IOPMProgressMonitor& m) { m.BeginTask(title, steps); });
}
bool OPMSetStepCount(uint32_t count) {
    return Forward([&](IOPMProgressMonitor& m) { m.SetStepCount(count); });
}
bool OPMSetPosition(uint32_t position) {
    return Forward([&](IOPMProgressMonitor& m) { m.SetPosition(position); });
}
bool OPMSetTaskText(const UnicodeString& text) {
    return Forward([&](IOPMProgressMonitor& m) { m.SetTaskText(text); });
}
bool OPMSetTaskNote(const UnicodeString& text) {
    return Forward([&](IOPMProgressMonitor& m) { m.SetTaskNote(text); });
}
bool OPMEndTask(bool success) {
    return Forward([&](IOPMProgressMonitor& m) { m.EndTask(success); });
}
bool OPMStepWithText(const UnicodeString& text, uint32_t steps) {
    return Forward([&](IOPMProgressMonitor& m) { m.StepWithText(text, steps); });
}
bool OPMAddInfo(const UnicodeString& text) {
    return Forward([&](IOPMProgressMonitor& m) { m.AddInfo(text); });
}
bool OPMAddError(const UnicodeString& text) {
    return Forward([&](IOPMProgressMonitor& m) { m.AddError(text); });
}
void OPMHide() {
    Forward([](IOPMProgressMonitor& m) { m.Hide(); });
}
void OPMShow() {
    Forward([](IOPMProgressMonitor& m) { m.Show(); });
}

void TOPMRunable::Start(const UnicodeString& title, uint32_t steps) {
    started_ = OPMBeginTask(title, steps);
    position_ = 0;
}

void TOPMRunable::SetStepCount(uint32_t count) {
    if (!started_ || count == stepCount_)
        return;
    stepCount_ = count;
    started_ = OPMSetStepCount(count);
}

bool TOPMRunable::SetPosition(uint32_t position) {
    if (!started_ || position_ >= position)
        return false;
    position_ = position;
    started_ = OPMSetPosition(position);
    return started_;
}

void TOPMRunable::Step(uint32_t steps) {
    if (started_)
        SetPosition(position_ + steps);
}

void TOPMRunable::SetText(const UnicodeString& text) {
    if (started_)
        started_ = OPMSetTaskText(text);
}

void TOPMRunable::StepText(uint32_t steps, const UnicodeString& text) {
    if (started_ && SetPosition(position_ + steps))
        SetText(text);
}

void TOPMRunable::Finish(bool success) {
    if (!started_)
        return;
    OPMEndTask(success);
    started_ = false;
}

} // namespace Vaqinfo_ns
