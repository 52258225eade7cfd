// The process progress monitor interface, the facade that forwards to it, and one task of an operation.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>

namespace Vaqinfo_ns {

// Window message to the application window when the monitor changes: wParam the new monitor,
// lParam the previous one.
constexpr uint32_t VAQ_WM_OPM_MONITOR_CHANGED = 0x0400 + 9;

// Codes of the monitor's notify handler: attached, detached, activated, deactivated.
enum : uint16_t { opmEventAttached = 1, opmEventDetached = 2, opmEventActivated = 3, opmEventDeactivated = 4 };

class IOPMProgressMonitor {
public:
    // Called with the monitor, an event code above and the value 1000.
    using TNotifyHandler = std::function<void(IOPMProgressMonitor* monitor, uint16_t code, int32_t value)>;

    virtual ~IOPMProgressMonitor() = default;
    virtual void BeginTask(const UnicodeString& title, uint32_t steps) = 0;
    virtual void SetStepCount(uint32_t count) = 0;
    virtual void SetPosition(uint32_t position) = 0;
    virtual void SetTaskText(const UnicodeString& text) = 0;
    virtual void SetTaskNote(const UnicodeString& text) = 0;
    virtual void EndTask(bool success) = 0;
    virtual void Deactivate() = 0;
    virtual void Activate() = 0;
    // False when the handler equals the current one; handlers do not compare, so only two empty ones are equal.
    virtual bool SetNotifyHandler(TNotifyHandler handler) = 0;
    virtual void StepWithText(const UnicodeString& text, uint32_t steps) = 0;
    virtual void AddInfo(const UnicodeString& text) = 0;
    virtual void AddWarning(const UnicodeString& text) = 0;
    virtual void AddError(const UnicodeString& text) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

// Sends the monitor-changed message to the application window and waits for it; set by the
// application object while it exists (none: nothing is sent).
using TOPMChangeNotifier = std::function<void(IOPMProgressMonitor* current, IOPMProgressMonitor* previous)>;
void OPMSetChangeNotifier(TOPMChangeNotifier notifier);

bool OPMSetMonitor(IOPMProgressMonitor* monitor);
IOPMProgressMonitor* OPMGetMonitor();
bool OPMEnable();
bool OPMDisable();
bool OPMCheckAvailable();
bool OPMBeginTask(const UnicodeString& title, uint32_t steps);
bool OPMSetStepCount(uint32_t count);
bool OPMSetPosition(uint32_t position);
bool OPMSetTaskText(const UnicodeString& text);
bool OPMSetTaskNote(const UnicodeString& text);
bool OPMEndTask(bool success);
bool OPMStepWithText(const UnicodeString& text, uint32_t steps);
bool OPMAddInfo(const UnicodeString& text);
bool OPMAddError(const UnicodeString& text);
void OPMHide();
void OPMShow();

// One task of an operation on the monitor. A forward that fails makes the rest of the task silent.
class TOPMRunable {
public:
    TOPMRunable() = default;
    void Start(const UnicodeString& title, uint32_t steps);
    void SetStepCount(uint32_t count);
    bool SetPosition(uint32_t position);
    void Step(uint32_t steps);
    void SetText(const UnicodeString& text);
    void StepText(uint32_t steps, const UnicodeString& text);
    void Finish(bool success);
    bool Started() const noexcept { return started_; }
    uint32_t Position() const noexcept { return position_; }

private:
    bool started_ = false;
    uint32_t position_ = 0;
    uint32_t stepCount_ = 0;
};

} // namespace Vaqinfo_ns
