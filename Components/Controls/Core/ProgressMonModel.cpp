// The process progress monitor without a toolkit: tasks, refreshes, the command queue, the view's nodes, the report.
#include "Components/Controls/Core/ProgressMonModel.h"

#include "Platform/Clipboard.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQVersionData.h"

#include <algorithm>
#include <ctime>

namespace Vaqinfo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

constexpr int32_t kDetailedHeight = 250;
constexpr int32_t kEventValue = 1000;
const char16_t* const kSpinner[4] = {u"/", u"-", u"\\", u"-"};

// A tab or line break would split a record of the report: a blank instead.
UnicodeString RecordField(const UnicodeString& text) {
    UnicodeString out = text;
    for (char16_t& c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

} // namespace

UnicodeString OPMTaskStateText(int32_t state) {
    switch (state) {
    case opmUndefinedState:
        return u"opmUndefinedState";
    case opmTaskRunning:
        return u"opmTaskRunning";
    case opmTaskDoneOK:
        return u"opmTaskDoneOK";
    case opmTaskDoneFailed:
        return u"opmTaskDoneFailed";
    case opmTaskNoEndErr:
        return u"opmTaskNoEndErr";
    default:
        return u"taskstate UNKONWN";
    }
}

UnicodeString OPMMessageTypeText(int32_t type) {
    switch (type) {
    case opm_MsgNotInit:
        return u"opm_MsgNotInit";
    case opm_InfoMsg:
        return u"opm_InfoMsg";
    case opm_SuccessMsg:
        return u"opm_SuccessMsg";
    case opm_WarnMsg:
        return u"opm_WarnMsg";
    case opm_ErrorMsg:
        return u"opm_ErrorMsg";
    default:
        return u"task/message type UNKONWN";
    }
}

// ---- Adapter ----

TOPMTreeMonAdapter::TOPMTreeMonAdapter(TProgressMonModel& model) : FModel(model), FLock(nullptr, 0) {}
TOPMTreeMonAdapter::~TOPMTreeMonAdapter() = default;

void TOPMTreeMonAdapter::BeginTask(const UnicodeString& title, uint32_t steps) {
    FModel.BeginTask(title, static_cast<int32_t>(steps));
}
void TOPMTreeMonAdapter::SetStepCount(uint32_t count) {
    FModel.SetTaskMax(static_cast<int32_t>(count));
}
void TOPMTreeMonAdapter::SetPosition(uint32_t position) {
    FModel.SetTaskPosition(static_cast<int32_t>(position));
}
void TOPMTreeMonAdapter::SetTaskText(const UnicodeString& text) {
    FModel.SetTaskText(text);
}
void TOPMTreeMonAdapter::EndTask(bool success) {
    FModel.EndTask(success);
}
void TOPMTreeMonAdapter::Deactivate() {
    FModel.SetActive(false);
}
void TOPMTreeMonAdapter::Activate() {
    FModel.SetActive(true);
}
bool TOPMTreeMonAdapter::SetNotifyHandler(TNotifyHandler handler) {
    if (!handler && !FModel.HasMonitorEvent())
        return false;
    FModel.SetMonitorEvent(std::move(handler));
    return true;
}
void TOPMTreeMonAdapter::StepWithText(const UnicodeString& text, uint32_t steps) {
    FModel.StepTask(text, static_cast<int32_t>(steps));
}
void TOPMTreeMonAdapter::AddInfo(const UnicodeString& text) {
    FModel.AddTaskMessage(text, opm_InfoMsg);
}
void TOPMTreeMonAdapter::AddWarning(const UnicodeString& text) {
    FModel.AddTaskMessage(text, opm_WarnMsg);
}
void TOPMTreeMonAdapter::AddError(const UnicodeString& text) {
    FModel.AddTaskMessage(text, opm_ErrorMsg);
}
void TOPMTreeMonAdapter::Hide() {
    FModel.SetHidden(true);
}
void TOPMTreeMonAdapter::Show() {
    FModel.SetHidden(false);
}

bool TOPMTreeMonAdapter::PostCommand(uint8_t id, const UnicodeString& text, int32_t value) {
    TBAutoLock guard(&FLock, 1, "TOPMTreeMonAdapter::PostCommand");
    if (FQueue.size() >= OPMCommandQueueLimit) {
        ++FDropped;
        if (!FOverflowLogged) {
            FOverflowLogged = true;
            VAQLog(0x20002,
                   u"TOPMTreeMonAdapter::PostCommand - command queue full (%u commands), further commands "
                   u"are dropped",
                   static_cast<uint32_t>(FQueue.size()));
        }
        return false;
    }
    // Only the first command of a batch posts the message; the consumer takes the whole queue.
    const bool post = FQueue.empty();
    FQueue.push_back({id, text, value});
    if (post)
        ::PostMessage(FModel.Window(), VAQ_WM_OPM_COMMANDS, 0, 0);
    return true;
}

void TOPMTreeMonAdapter::TakeCommands(std::deque<OPM_Command_Data>& out) {
    TBAutoLock guard(&FLock, 1, "TOPMTreeMonAdapter::TakeCommands");
    for (OPM_Command_Data& c : FQueue)
        out.push_back(std::move(c));
    FQueue.clear();
    FOverflowLogged = false;
}

uint64_t TOPMTreeMonAdapter::DroppedCommands() {
    TBAutoLock guard(&FLock, 0, "TOPMTreeMonAdapter::DroppedCommands");
    return FDropped;
}

// ---- Model ----

TProgressMonModel::TProgressMonModel(IProgressMonView* view, TTickSource ticks, TDateTimeSource now)
    : FView(view), FTicks(std::move(ticks)), FNow(std::move(now)), FAdapter(*this) {
    // Every position update reads the ticks for its once-a-second throttle: the coarse monotonic
    // clock (a few milliseconds' resolution, as a tick count has) costs a fraction of the fine one.
    if (!FTicks)
        FTicks = [] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
            return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 +
                                         static_cast<uint64_t>(ts.tv_nsec) / 1000000);
        };
    if (!FNow)
        FNow = [] { return Platform::Now(); };
    FDateTimeText = [](Platform::TDateTime dt) { return Platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", dt); };
    FWindow = ::AllocateHWnd([this](HWND, UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });
}

TProgressMonModel::~TProgressMonModel() {
    ::DeallocateHWnd(FWindow);
}

LRESULT TProgressMonModel::WndProc(UINT msg, WPARAM, LPARAM) {
    if (msg == VAQ_WM_OPM_COMMANDS)
        ProcessProgressCommandQueue();
    return 0;
}

TOpmTreeTask* TProgressMonModel::GetCurrentTask() {
    if (FTasks.empty())
        return nullptr;
    for (TOpmTreeTask* t = &FTasks.back(); t; t = t->Parent)
        if (t->InternalState == opmTaskRunning)
            return t;
    return nullptr;
}

void TProgressMonModel::Notify(uint16_t code) {
    if (FMonitorEvent)
        FMonitorEvent(&FAdapter, code, kEventValue);
}

void TProgressMonModel::ClearTasks() {
    FTasks.clear();
    FRootTaskCount = 0;
    FLastRoot = -1;
    FRoots.clear();
}

void TProgressMonModel::SetActive(bool active) {
    if (active == FActive)
        return;
    FActive = active;
    if (active) {
        FFirstShowPending = true;
        if (FView)
            FView->SetBarPosition(0);
        FStartTick = 0;
        ClearTasks();
        UpdateView(false, nullptr);
        FLastUpdateTick = 0;
        FStartTick = Now();
        FSpinnerIndex = 0;
        if (FView) {
            FView->SetSpinnerText(kSpinner[0]);
            FView->SetFrameHeight(FDetailed ? kDetailedHeight : FDesignHeight);
        }
        if (FViewMode == -1)
            SetViewMode(0);
        Notify(opmEventActivated);
    } else {
        Notify(opmEventDeactivated);
    }
}

void TProgressMonModel::SetHidden(bool hidden) {
    if (hidden == FHidden)
        return;
    FHidden = hidden;
    if (hidden) {
        if (FView)
            FView->HideHost();
    } else {
        UpdateView(true, nullptr);
    }
}

void TProgressMonModel::SetDetailed(bool detailed) {
    if (detailed == FDetailed)
        return;
    FDetailed = detailed;
    if (FView)
        FView->SetFrameHeight(detailed ? kDetailedHeight : FDesignHeight);
}

void TProgressMonModel::SetViewMode(int32_t mode) {
    FViewMode = mode;
    UpdateView(true, nullptr);
}

void TProgressMonModel::SetMonitorEvent(IOPMProgressMonitor::TNotifyHandler handler) {
    Notify(opmEventDetached);
    FMonitorEvent = std::move(handler);
    Notify(opmEventAttached);
}

void TProgressMonModel::BeginTask(const UnicodeString& name, int32_t max) {
    TOpmTreeTask* parent = GetCurrentTask();
    TOpmTreeTask& task = FTasks.emplace_back();
    task.InternalState = opmTaskRunning;
    task.Name = name;
    task.Max = max;
    task.StartTime = FNow();
    if (parent) {
        task.Parent = parent;
        ++parent->ChildCount;
    } else {
        ++FRootTaskCount;
        FLastRoot = static_cast<int32_t>(FTasks.size() - 1);
        FRoots.push_back(FLastRoot);
    }
    UpdateView(true, nullptr);
}

void TProgressMonModel::SetTaskMax(int32_t max) {
    TOpmTreeTask* task = GetCurrentTask();
    if (task && task->Max != max) {
        task->Max = max;
        UpdateView(true, nullptr);
    }
}

void TProgressMonModel::SetTaskText(const UnicodeString& text) {
    if (TOpmTreeTask* task = GetCurrentTask())
        task->Text = text;
    UpdateView(true, nullptr);
}

void TProgressMonModel::SetTaskPosition(int32_t position) {
    UpdateTaskPosition(GetCurrentTask(), position);
}

void TProgressMonModel::UpdateTaskPosition(TOpmTreeTask* task, int32_t position) {
    if (!task)
        return;
    // The distance is unsigned: a position below the last shown one is a large step.
    const uint32_t distance = static_cast<uint32_t>(position) - static_cast<uint32_t>(task->LastShownPosition);
    const bool force = task->Max > 0 && (task->Position == -1 || static_cast<double>(distance) / task->Max > 0.01);
    task->Position = position;
    UpdateView(force, task);
}

void TProgressMonModel::StepTask(const UnicodeString& text, int32_t steps) {
    TOpmTreeTask* task = GetCurrentTask();
    if (!task)
        return;
    task->Text = text;
    UpdateTaskPosition(task,
                       static_cast<int32_t>(static_cast<uint32_t>(task->Position) + static_cast<uint32_t>(steps)));
}

void TProgressMonModel::EndTask(bool ok) {
    if (TOpmTreeTask* task = GetCurrentTask()) {
        task->InternalState = ok ? opmTaskDoneOK : opmTaskDoneFailed;
        task->StopTime = FNow();
    }
    UpdateView(true, nullptr);
}

void TProgressMonModel::AddTaskMessage(const UnicodeString& text, int32_t type) {
    TOpmTreeTask* task = GetCurrentTask();
    if (!task)
        return;
    task->Messages.push_back({text, type, FNow()});
    task->UserState = std::max(task->UserState, type);
    UpdateView(true, nullptr);
}

void TProgressMonModel::UpdateView(bool force, TOpmTreeTask* task) {
    if (!Platform::IsMainThread())
        return;
    const uint32_t now = Now();
    // At most one unforced refresh per interval (tick differences are unsigned, so the wrap is harmless).
    if (!force && FLastUpdateTick != 0 && (FStartTick == 0 || now - FLastUpdateTick <= FUpdateInterval))
        return;
    if (FViewMode == -1)
        return;
    FLastUpdateTick = now;
    ++FRefreshes;
    if (!force)
        ++FUnforcedRefreshes;
    if (FView)
        FView->RebuildNodes();

    FSpinnerIndex = static_cast<uint8_t>((FSpinnerIndex + 1) % 4);
    if (FView)
        FView->SetSpinnerText(kSpinner[FSpinnerIndex]);

    int32_t percent = 0;
    if (FLastRoot >= 0) {
        const TOpmTreeTask& root = FTasks[FLastRoot];
        if (root.Position > 0 && root.Max > 0)
            percent =
                static_cast<int32_t>(std::clamp(static_cast<double>(root.Position) / root.Max * 100.0, 0.0, 100.0));
    }
    if (FView)
        FView->SetBarPosition(percent);
    if (task)
        task->LastShownPosition = task->Position;

    if (!FActive || FHidden || FLastUpdateTick - FStartTick < FShowDelay)
        return;
    if (FView)
        FView->ShowMonitor();
    if (FFirstShowPending) {
        FFirstShowPending = false;
        if (FShowDelay != 0)
            VAQLog(0x20005,
                   u"TProgressMonTreeFrm::UpdateView - > Show delayed (%u ms) progress dialog, possible long term (%i "
                   u"ms) running task\n%s",
                   FShowDelay, static_cast<int32_t>(FLastUpdateTick - FStartTick), VAQDebug_GetStackDump(0, true));
    }
}

void TProgressMonModel::ProcessProgressCommandQueue() {
    Platform::RemovePostedMessages(FWindow, VAQ_WM_OPM_COMMANDS);
    std::deque<OPM_Command_Data> commands;
    FAdapter.TakeCommands(commands);
    for (const OPM_Command_Data& c : commands) {
        switch (c.CommandID) {
        case 1:
            BeginTask(c.Text, c.Value);
            break;
        case 2:
            SetTaskMax(c.Value);
            break;
        case 3:
            SetTaskPosition(c.Value);
            break;
        case 4:
            SetTaskText(c.Text);
            break;
        case 5:
            EndTask(c.Value != 0);
            break;
        case 6:
            AddTaskMessage(c.Text, c.Value);
            break;
        case 7:
            SetHidden(true);
            break;
        case 8:
            SetHidden(false);
            break;
        case 9:
            SetActive(c.Value != 0);
            break;
        case 10:
            StepTask(c.Text, c.Value);
            break;
        default:
            VAQLog(0x20003, u"TProgressMonTreeFrm::ProcessProgressCommandQueue UNKOWN CommandID(%hhu) Cmds-Count(%i)",
                   c.CommandID, static_cast<int32_t>(commands.size()));
            break;
        }
    }
}

// ---- Nodes ----

int32_t TProgressMonModel::RootCount() const {
    if (FViewMode == 1)
        return FDetailed ? static_cast<int32_t>(FTasks.size()) : (FRootTaskCount > 0 ? 1 : 0);
    if (FViewMode == 0)
        return FDetailed ? FRootTaskCount : (FRootTaskCount > 0 ? 1 : 0);
    return 0;
}

TOpmNode TProgressMonModel::Root(int32_t row) const {
    TOpmNode node;
    node.Kind = 1;
    if (FViewMode == 1) {
        node.Index = row;
        return node;
    }
    // Root nodes take the root tasks in the order they were begun.
    if (row < 0 || row >= static_cast<int32_t>(FRoots.size())) {
        node.Kind = 0;
        return node;
    }
    node.Index = FRoots[row];
    return node;
}

int32_t TProgressMonModel::RootRowOf(int32_t taskIndex) const {
    const auto found = std::lower_bound(FRoots.begin(), FRoots.end(), taskIndex);
    return found != FRoots.end() && *found == taskIndex ? static_cast<int32_t>(found - FRoots.begin()) : -1;
}

int32_t TProgressMonModel::ChildCount(const TOpmNode& node) const {
    if (!FDetailed || node.Index < 0 || node.Index >= static_cast<int32_t>(FTasks.size()))
        return 0;
    const TOpmTreeTask& task = FTasks[node.Index];
    if (FViewMode == 0 && (node.Kind == 1 || node.Kind == 4))
        return static_cast<int32_t>(task.Messages.size()) + task.ChildCount;
    if (FViewMode == 1 && node.Kind == 1)
        return static_cast<int32_t>(task.Messages.size());
    return 0;
}

TOpmNode TProgressMonModel::Child(const TOpmNode& node, int32_t row) const {
    TOpmNode child;
    if (row < 0 || row >= ChildCount(node))
        return child;
    const TOpmTreeTask& task = FTasks[node.Index];
    if (row < static_cast<int32_t>(task.Messages.size())) {
        child.Kind = 2;
        child.Index = row;
        child.Task = node.Index;
        return child;
    }
    int32_t k = row - static_cast<int32_t>(task.Messages.size());
    for (size_t i = node.Index + 1; i < FTasks.size(); ++i)
        if (FTasks[i].Parent == &task && k-- == 0) {
            child.Kind = 4;
            child.Index = static_cast<int32_t>(i);
            return child;
        }
    return child;
}

UnicodeString TProgressMonModel::NodeText(const TOpmNode& node) const {
    const int32_t count = static_cast<int32_t>(FTasks.size());
    if ((node.Kind == 1 || node.Kind == 4) && node.Index >= 0 && node.Index < count) {
        const TOpmTreeTask& task = FTasks[node.Index];
        if (FDetailed)
            return task.Name;
        const TOpmTreeTask* current = const_cast<TProgressMonModel*>(this)->GetCurrentTask();
        const UnicodeString step = current && current != &task ? current->Name : UnicodeString(task.Text);
        // A row without a sub-step ends with the task's name, not with a separator.
        if (step.empty())
            return task.Name;
        return task.Name + u" : " + step;
    }
    if (node.Kind == 2 && node.Task >= 0 && node.Task < count && node.Index >= 0 &&
        node.Index < static_cast<int32_t>(FTasks[node.Task].Messages.size()))
        return FTasks[node.Task].Messages[node.Index].Text;
    return u"!! UNKNOWN Nodetype !!";
}

int32_t TProgressMonModel::NodeImage(const TOpmNode& node) const {
    if (node.Kind == 2 && node.Task >= 0 && node.Task < static_cast<int32_t>(FTasks.size()) && node.Index >= 0 &&
        node.Index < static_cast<int32_t>(FTasks[node.Task].Messages.size())) {
        switch (FTasks[node.Task].Messages[node.Index].Type) {
        case opm_SuccessMsg:
            return 1;
        case opm_WarnMsg:
            return 2;
        case opm_ErrorMsg:
            return 0;
        default:
            return -1;
        }
    }
    if ((node.Kind == 1 || node.Kind == 4) && node.Index >= 0 && node.Index < static_cast<int32_t>(FTasks.size())) {
        const int32_t state = FTasks[node.Index].InternalState;
        return state == opmTaskDoneOK ? 1 : state == opmTaskDoneFailed ? 0 : -1;
    }
    return -1;
}

bool TProgressMonModel::NodeExpanded(const TOpmNode& node) const {
    if (!FDetailed || node.Index < 0 || node.Index >= static_cast<int32_t>(FTasks.size()))
        return false;
    if (FViewMode == 1)
        return node.Kind == 1;
    return (node.Kind == 1 || node.Kind == 4) && FTasks[node.Index].InternalState == opmTaskRunning;
}

// ---- Report ----

UnicodeString TProgressMonModel::GetTaskRecordsText() const {
    auto stamp = [this](Platform::TDateTime dt) {
        return Platform::Format(u"%s.%hu", FDateTimeText(dt),
                                static_cast<uint16_t>(Platform::DecodeDateTime(dt).millisecond));
    };
    UnicodeString text =
        u"TASKRECORD FORMAT\tTaskname\tTaskInternalState\tTaskUserState\tTaskStartTime\tTaskStopTime\r\n"
        u"MESSAGERECORD FORMAT\t\t\tMessageType\tMessageText\tMessageLogTime\r\n";
    for (const TOpmTreeTask& task : FTasks) {
        text += u"Task\t";
        text +=
            Platform::Format(u"%s\t%s\t%s\t%s\t%s", RecordField(task.Name), OPMTaskStateText(task.InternalState),
                             OPMMessageTypeText(task.UserState), RecordField(stamp(task.StartTime)),
                             task.InternalState == opmTaskDoneOK ? RecordField(stamp(task.StopTime)) : UnicodeString());
        text += u"\r\n";
        for (const TOpmTaskMsg& msg : task.Messages) {
            text += u"TaskMessage\t\t\t";
            text += Platform::Format(u"%s\t%s\t%s", OPMMessageTypeText(msg.Type), RecordField(msg.Text),
                                     RecordField(stamp(msg.LogTime)));
            text += u"\r\n";
        }
    }
    return text;
}

UnicodeString TProgressMonModel::GetReportText(bool withApplicationInfo, std::span<const uint8_t> versionData) const {
    UnicodeString text;
    if (withApplicationInfo) {
        const Vaqutil_ns::TVersionStringTables tables = Vaqutil_ns::ParseVersionStringTables(versionData);
        UnicodeString title;
        for (const auto& [key, strings] : tables) {
            const auto found = strings.find(u"ProductName");
            if (found != strings.end()) {
                title = found->second;
                break;
            }
        }
        text += u"Application info\r\nTitle\t" + title + u", " + OPMApplicationVariant + u"\r\n";
        uint32_t packed = 0;
        Vaqutil_ns::TFixedFileInfo info{};
        if (Vaqutil_ns::QueryFixedFileInfo(versionData, info))
            packed = Vaqutil_ns::PackFileVersion(info);
        text +=
            Platform::Format(u"Version\t%d.%d.%d\r\n", static_cast<int32_t>(packed >> 24),
                             static_cast<int32_t>((packed >> 16) & 0xFF), static_cast<int32_t>((packed >> 8) & 0xFF));
        static const char16_t* const kKeys[] = {u"Comments",        u"CompanyName",      u"FileDescription",
                                                u"FileVersion",     u"InternalName",     u"LegalCopyright",
                                                u"LegalTrademarks", u"OriginalFilename", u"PrivateBuild",
                                                u"ProductName",     u"ProductVersion",   u"SpecialBuild"};
        for (const char16_t* key : kKeys)
            for (const auto& [table, strings] : tables) {
                const auto found = strings.find(key);
                if (found != strings.end() && !found->second.empty())
                    text += Platform::Format(u"%s\t%s\r\n", UnicodeString(key), found->second);
            }
    }
    return text + GetTaskRecordsText();
}

void TProgressMonModel::CopyToClipboard(bool withApplicationInfo) const {
    Platform::SetClipboardText(GetReportText(withApplicationInfo, Vaqutil_ns::ProgramVersionData()));
}

} // namespace Vaqinfo_ns
