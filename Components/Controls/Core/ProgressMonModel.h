// The process progress monitor without a toolkit: task records, the current task, throttled refreshes, the command
// queue that other threads fill, the nodes a tree view shows and the copied report.
#pragma once

#include "Platform/DateTime.h"
#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "VAQUtil/VAQProgress.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace Vaqinfo_ns {

// Task states.
enum : int32_t {
    opmUndefinedState = 0,
    opmTaskRunning = 1,
    opmTaskDoneOK = 2,
    opmTaskDoneFailed = 4,
    opmTaskNoEndErr = 8,
};
// Message types; a task's user state is the highest type of its messages.
enum : int32_t {
    opm_MsgNotInit = -1,
    opm_InfoMsg = 0,
    opm_SuccessMsg = 1,
    opm_WarnMsg = 2,
    opm_ErrorMsg = 3,
};

// The monitor's window message: drain the command queue.
constexpr UINT VAQ_WM_OPM_COMMANDS = 0x5900;
// The most commands the queue holds; more are dropped.
constexpr size_t OPMCommandQueueLimit = 10000;

UnicodeString OPMTaskStateText(int32_t state);
UnicodeString OPMMessageTypeText(int32_t type);

struct TOpmTaskMsg {
    UnicodeString Text;
    int32_t Type = opm_MsgNotInit;
    Platform::TDateTime LogTime;
};

struct TOpmTreeTask {
    int32_t InternalState = opmUndefinedState;
    int32_t UserState = opm_MsgNotInit;
    int32_t Max = -1;
    int32_t Position = -1;
    int32_t LastShownPosition = -1;
    int32_t ChildCount = 0;
    TOpmTreeTask* Parent = nullptr;
    UnicodeString Name;
    UnicodeString Text;
    std::vector<TOpmTaskMsg> Messages;
    Platform::TDateTime StartTime;
    Platform::TDateTime StopTime;
};

// One command of another thread: 1 begin, 2 max, 3 position, 4 text, 5 end (value != 0: OK), 6 message (value the
// type), 7 hide, 8 show, 9 active (value != 0), 10 step.
struct OPM_Command_Data {
    uint8_t CommandID = 0;
    UnicodeString Text;
    int32_t Value = 0;
};

// A node of the monitor's view: 1 root task, 2 message (Index within the task Task), 4 sub-task; 0 none.
struct TOpmNode {
    int32_t Kind = 0;
    int32_t Index = -1;
    int32_t Task = -1;
};

// What the model asks of the window that shows it.
class IProgressMonView {
public:
    virtual ~IProgressMonView() = default;
    // The nodes changed wholesale; the view asks for them again (RootCount, Children, ...).
    virtual void RebuildNodes() = 0;
    virtual void SetSpinnerText(const UnicodeString& text) = 0;
    // 0 .. 100.
    virtual void SetBarPosition(int32_t percent) = 0;
    // Shows the frame and the window that hosts it, in front.
    virtual void ShowMonitor() = 0;
    virtual void HideHost() = 0;
    virtual void SetFrameHeight(int32_t height) = 0;
};

class TProgressMonModel;

// The monitor interface of the process facade over one model; also takes commands from any thread.
class TOPMTreeMonAdapter : public IOPMProgressMonitor {
public:
    explicit TOPMTreeMonAdapter(TProgressMonModel& model);
    ~TOPMTreeMonAdapter() override;

    void BeginTask(const UnicodeString& title, uint32_t steps) override;
    void SetStepCount(uint32_t count) override;
    void SetPosition(uint32_t position) override;
    void SetTaskText(const UnicodeString& text) override;
    void SetTaskNote(const UnicodeString&) override {}
    void EndTask(bool success) override;
    void Deactivate() override;
    void Activate() override;
    // False when both the new and the current handler are empty (handlers do not compare).
    bool SetNotifyHandler(TNotifyHandler handler) override;
    void StepWithText(const UnicodeString& text, uint32_t steps) override;
    void AddInfo(const UnicodeString& text) override;
    void AddWarning(const UnicodeString& text) override;
    void AddError(const UnicodeString& text) override;
    void Hide() override;
    void Show() override;

    // From any thread: queues a command and posts the drain message when the queue was empty. A full
    // queue drops the command (counted, logged once per overflow); answers whether it was queued.
    bool PostCommand(uint8_t id, const UnicodeString& text, int32_t value);
    // Moves the whole queue into out (appended) in one step.
    void TakeCommands(std::deque<OPM_Command_Data>& out);
    uint64_t DroppedCommands();

private:
    TProgressMonModel& FModel;
    Vaqutil_ns::TVAQSyncObject FLock;
    std::deque<OPM_Command_Data> FQueue;
    uint64_t FDropped = 0;
    bool FOverflowLogged = false;
};

class TProgressMonModel {
public:
    using TTickSource = std::function<uint32_t()>;
    using TDateTimeSource = std::function<Platform::TDateTime()>;
    using TDateTimeText = std::function<UnicodeString(Platform::TDateTime)>;

    // Made on the GUI thread; its window (message 0x5900) belongs to that thread. Ticks are
    // milliseconds (default the platform's tick counter); the date-time source gives the times of
    // tasks and messages (default now).
    explicit TProgressMonModel(IProgressMonView* view = nullptr, TTickSource ticks = {}, TDateTimeSource now = {});
    ~TProgressMonModel();
    TProgressMonModel(const TProgressMonModel&) = delete;
    TProgressMonModel& operator=(const TProgressMonModel&) = delete;

    TOPMTreeMonAdapter& Monitor() { return FAdapter; }
    HWND Window() const { return FWindow; }
    void SetView(IProgressMonView* view) { FView = view; }
    void SetDateTimeText(TDateTimeText text) { FDateTimeText = std::move(text); }

    void SetActive(bool active);
    void SetHidden(bool hidden);
    void SetDetailed(bool detailed);
    void SetViewMode(int32_t mode);
    void SetMonitorEvent(IOPMProgressMonitor::TNotifyHandler handler);
    bool HasMonitorEvent() const { return static_cast<bool>(FMonitorEvent); }

    void BeginTask(const UnicodeString& name, int32_t max);
    void SetTaskMax(int32_t max);
    void SetTaskPosition(int32_t position);
    void SetTaskText(const UnicodeString& text);
    void StepTask(const UnicodeString& text, int32_t steps);
    void EndTask(bool ok);
    void AddTaskMessage(const UnicodeString& text, int32_t type);
    void UpdateView(bool force, TOpmTreeTask* task);
    void ProcessProgressCommandQueue();

    TOpmTreeTask* GetCurrentTask();
    const std::deque<TOpmTreeTask>& Tasks() const { return FTasks; }
    int32_t RootTaskCount() const { return FRootTaskCount; }
    bool Active() const { return FActive; }
    bool Hidden() const { return FHidden; }
    bool Detailed() const { return FDetailed; }
    int32_t ViewMode() const { return FViewMode; }
    uint32_t ShowDelay() const { return FShowDelay; }
    void SetShowDelay(uint32_t ms) { FShowDelay = ms; }
    uint32_t UpdateInterval() const { return FUpdateInterval; }
    void SetUpdateInterval(uint32_t ms) { FUpdateInterval = ms; }
    int32_t DesignHeight() const { return FDesignHeight; }
    void SetDesignHeight(int32_t height) { FDesignHeight = height; }
    // The refreshes that reached the view (rebuilt the nodes).
    uint64_t RefreshCount() const { return FRefreshes; }
    // Those of them that were not forced.
    uint64_t UnforcedRefreshCount() const { return FUnforcedRefreshes; }

    // The nodes of the view: root count, a root, a node's child count and children, its texts and image.
    int32_t RootCount() const;
    TOpmNode Root(int32_t row) const;
    // The row of a root task's node in tree mode; -1 when the task is no root.
    int32_t RootRowOf(int32_t taskIndex) const;
    int32_t ChildCount(const TOpmNode& node) const;
    TOpmNode Child(const TOpmNode& node, int32_t row) const;
    UnicodeString NodeText(const TOpmNode& node) const;
    // Image of the state column: 0 failure or error, 1 success, 2 warning, -1 none.
    int32_t NodeImage(const TOpmNode& node) const;
    bool NodeExpanded(const TOpmNode& node) const;

    // The tab-separated record of tasks and messages; "\r\n" after every line.
    UnicodeString GetTaskRecordsText() const;
    // The report as CopyToClipboard writes it; versionData are the program's version data.
    UnicodeString GetReportText(bool withApplicationInfo, std::span<const uint8_t> versionData) const;
    // Puts the report of the program's version data on the clipboard.
    void CopyToClipboard(bool withApplicationInfo) const;

private:
    uint32_t Now() const { return FTicks(); }
    void UpdateTaskPosition(TOpmTreeTask* task, int32_t position);
    void ClearTasks();
    void Notify(uint16_t code);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    IProgressMonView* FView;
    TTickSource FTicks;
    TDateTimeSource FNow;
    TDateTimeText FDateTimeText;
    TOPMTreeMonAdapter FAdapter;
    std::deque<TOpmTreeTask> FTasks;
    bool FActive = false;
    int32_t FRootTaskCount = 0;
    // The last root task begun (the bar follows it); -1 for none.
    int32_t FLastRoot = -1;
    // The indexes of the root tasks in the order begun.
    std::vector<int32_t> FRoots;
    uint32_t FUpdateInterval = 1000;
    uint32_t FShowDelay = 0;
    bool FDetailed = false;
    int32_t FDesignHeight = 37;
    uint32_t FStartTick = 0;
    uint32_t FLastUpdateTick = 0;
    uint8_t FSpinnerIndex = 0;
    int32_t FViewMode = -1;
    bool FHidden = false;
    bool FFirstShowPending = false;
    IOPMProgressMonitor::TNotifyHandler FMonitorEvent;
    uint64_t FRefreshes = 0;
    uint64_t FUnforcedRefreshes = 0;
    HWND FWindow = 0;
};

// The variant text of the report's title line.
constexpr char16_t OPMApplicationVariant[] = u"Series 74/NA";

} // namespace Vaqinfo_ns
