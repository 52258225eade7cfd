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

TOPMTreeMonAdapter::TOPMTreeMonAdapter(TProgressMonModel& model) : model_(model), lock_(nullptr, 0) {}
TOPMTreeMonAdapter::~TOPMTreeMonAdapter() = default;

void TOPMTreeMonAdapter::BeginTask(const UnicodeString& title, uint32_t steps) {
    model_.BeginTask(title, static_cast<int32_t>(steps));
}
void TOPMTreeMonAdapter::SetStepCount(uint32_t count) {
    model_.SetTaskMax(static_cast<int32_t>(count));
}
void TOPMTreeMonAdapter::SetPosition(uint32_t position) {
    model_.SetTaskPosition(static_cast<int32_t>(position));
}
void TOPMTreeMonAdapter::SetTaskText(const UnicodeString& text) {
    model_.SetTaskText(text);
}
void TOPMTreeMonAdapter::EndTask(bool success) {
    model_.EndTask(success);
}
void TOPMTreeMonAdapter::Deactivate() {
    model_.SetActive(false);
}
void TOPMTreeMonAdapter::Activate() {
    model_.SetActive(true);
}
bool TOPMTreeMonAdapter::SetNotifyHandler(TNotifyHandler handler) {
    if (!handler && !model_.HasMonitorEvent())
        return false;
    model_.SetMonitorEvent(std::move(handler));
    return true;
}
void TOPMTreeMonAdapter::StepWithText(const UnicodeString& text, uint32_t steps) {
    model_.StepTask(text, static_cast<int32_t>(steps));
}
void TOPMTreeMonAdapter::AddInfo(const UnicodeString& text) {
    model_.AddTaskMessage(text, opm_InfoMsg);
}
void TOPMTreeMonAdapter::AddWarning(const UnicodeString& text) {
    model_.AddTaskMessage(text, opm_WarnMsg);
}
void TOPMTreeMonAdapter::AddError(const UnicodeString& text) {
    model_.AddTaskMessage(text, opm_ErrorMsg);
}
void TOPMTreeMonAdapter::Hide() {
    model_.SetHidden(true);
}
void TOPMTreeMonAdapter::Show() {
    model_.SetHidden(false);
}

bool TOPMTreeMonAdapter::PostCommand(uint8_t id, const UnicodeString& text, int32_t value) {
    TBAutoLock guard(&lock_, 1, "TOPMTreeMonAdapter::PostCommand");
    if (queue_.size() >= OPMCommandQueueLimit) {
        ++dropped_;
        if (!overflowLogged_) {
            overflowLogged_ = true;
            VAQLog(0x20002,
                   u"TOPMTreeMonAdapter::PostCommand - command queue full (%u commands), further commands "
                   u"are dropped",
                   static_cast<uint32_t>(queue_.size()));
        }
        return false;
    }
    // Only the first command of a batch posts the message; the consumer takes the whole queue.
    const bool post = queue_.empty();
    queue_.push_back({id, text, value});
    if (post)
        ::PostMessage(model_.Window(), VAQ_WM_OPM_COMMANDS, 0, 0);
    return true;
}

void TOPMTreeMonAdapter::TakeCommands(std::deque<OPM_Command_Data>& out) {
    TBAutoLock guard(&lock_, 1, "TOPMTreeMonAdapter::TakeCommands");
    for (OPM_Command_Data& c : queue_)
        out.push_back(std::move(c));
    queue_.clear();
    overflowLogged_ = false;
}

uint64_t TOPMTreeMonAdapter::DroppedCommands() {
    TBAutoLock guard(&lock_, 0, "TOPMTreeMonAdapter::DroppedCommands");
    return dropped_;
}

// ---- Model ----

TProgressMonModel::TProgressMonModel(IProgressMonView* view, TTickSource ticks, TDateTimeSource now)
    : view_(view), ticks_(std::move(ticks)), now_(std::move(now)), adapter_(*this) {
    // Every position update reads the ticks for its once-a-second throttle: the coarse monotonic
    // clock (a few milliseconds' resolution, as a tick count has) costs a fraction of the fine one.
    if (!ticks_)
        ticks_ = [] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
            return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 +
                                         static_cast<uint64_t>(ts.tv_nsec) / 1000000);
        };
    if (!now_)
        now_ = [] { return Platform::Now(); };
    dateTimeText_ = [](Platform::TDateTime dt) { return Platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", dt); };
    window_ = ::AllocateHWnd([this](HWND, UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });
}

TProgressMonModel::~TProgressMonModel() {
    ::DeallocateHWnd(window_);
}

LRESULT TProgressMonModel::WndProc(UINT msg, WPARAM, LPARAM) {
    if (msg == VAQ_WM_OPM_COMMANDS)
        ProcessProgressCommandQueue();
    return 0;
}

TOpmTreeTask* TProgressMonModel::GetCurrentTask() {
    if (tasks_.empty())
        return nullptr;
    for (TOpmTreeTask* t = &tasks_.back(); t; t = t->Parent)
        if (t->InternalState == opmTaskRunning)
            return t;
    return nullptr;
}

void TProgressMonModel::Notify(uint16_t code) {
    if (monitorEvent_)
        monitorEvent_(&adapter_, code, kEventValue);
}

void TProgressMonModel::ClearTasks() {
    tasks_.clear();
    rootTaskCount_ = 0;
    lastRoot_ = -1;
    roots_.clear();
}

void TProgressMonModel::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (active) {
        firstShowPending_ = true;
        if (view_)
            view_->SetBarPosition(0);
        startTick_ = 0;
        ClearTasks();
        UpdateView(false, nullptr);
        lastUpdateTick_ = 0;
        startTick_ = Now();
        spinnerIndex_ = 0;
        if (view_) {
            view_->SetSpinnerText(kSpinner[0]);
            view_->SetFrameHeight(detailed_ ? kDetailedHeight : designHeight_);
        }
        if (viewMode_ == -1)
            SetViewMode(0);
        Notify(opmEventActivated);
    } else {
        Notify(opmEventDeactivated);
    }
}

void TProgressMonModel::SetHidden(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    if (hidden) {
        if (view_)
            view_->HideHost();
    } else {
        UpdateView(true, nullptr);
    }
}

void TProgressMonModel::SetDetailed(bool detailed) {
    if (detailed == detailed_)
        return;
    detailed_ = detailed;
    if (view_)
        view_->SetFrameHeight(detailed ? kDetailedHeight : designHeight_);
}

void TProgressMonModel::SetViewMode(int32_t mode) {
    viewMode_ = mode;
    UpdateView(true, nullptr);
}

void TProgressMonModel::SetMonitorEvent(IOPMProgressMonitor::TNotifyHandler handler) {
    Notify(opmEventDetached);
    monitorEvent_ = std::move(handler);
    Notify(opmEventAttached);
}

void TProgressMonModel::BeginTask(const UnicodeString& name, int32_t max) {
    TOpmTreeTask* parent = GetCurrentTask();
    TOpmTreeTask& task = tasks_.emplace_back();
    task.InternalState = opmTaskRunning;
    task.Name = name;
    task.Max = max;
    task.StartTime = now_();
    if (parent) {
        task.Parent = parent;
        ++parent->ChildCount;
    } else {
        ++rootTaskCount_;
        lastRoot_ = static_cast<int32_t>(tasks_.size() - 1);
        roots_.push_back(lastRoot_);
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
        task->StopTime = now_();
    }
    UpdateView(true, nullptr);
}

void TProgressMonModel::AddTaskMessage(const UnicodeString& text, int32_t type) {
    TOpmTreeTask* task = GetCurrentTask();
    if (!task)
        return;
    task->Messages.push_back({text, type, now_()});
    task->UserState = std::max(task->UserState, type);
    UpdateView(true, nullptr);
}

void TProgressMonModel::UpdateView(bool force, TOpmTreeTask* task) {
    if (!Platform::IsMainThread())
        return;
    const uint32_t now = Now();
    // At most one unforced refresh per interval (tick differences are unsigned, so the wrap is harmless).
    if (!force && lastUpdateTick_ != 0 && (startTick_ == 0 || now - lastUpdateTick_ <= updateInterval_))
        return;
    if (viewMode_ == -1)
        return;
    lastUpdateTick_ = now;
    ++refreshes_;
    if (!force)
        ++unforcedRefreshes_;
    if (view_)
        view_->RebuildNodes();

    spinnerIndex_ = static_cast<uint8_t>((spinnerIndex_ + 1) % 4);
    if (view_)
        view_->SetSpinnerText(kSpinner[spinnerIndex_]);

    int32_t percent = 0;
    if (lastRoot_ >= 0) {
        const TOpmTreeTask& root = tasks_[lastRoot_];
        if (root.Position > 0 && root.Max > 0)
            percent =
                static_cast<int32_t>(std::clamp(static_cast<double>(root.Position) / root.Max * 100.0, 0.0, 100.0));
    }
    if (view_)
        view_->SetBarPosition(percent);
    if (task)
        task->LastShownPosition = task->Position;

    if (!active_ || hidden_ || lastUpdateTick_ - startTick_ < showDelay_)
        return;
    if (view_)
        view_->ShowMonitor();
    if (firstShowPending_) {
        firstShowPending_ = false;
        if (showDelay_ != 0)
            VAQLog(0x20005,
                   u"TProgressMonTreeFrm::UpdateView - > Show delayed (%u ms) progress dialog, possible long term (%i "
                   u"ms) running task\n%s",
                   showDelay_, static_cast<int32_t>(lastUpdateTick_ - startTick_), VAQDebug_GetStackDump(0, true));
    }
}

void TProgressMonModel::ProcessProgressCommandQueue() {
    Platform::RemovePostedMessages(window_, VAQ_WM_OPM_COMMANDS);
    std::deque<OPM_Command_Data> commands;
    adapter_.TakeCommands(commands);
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
    if (viewMode_ == 1)
        return detailed_ ? static_cast<int32_t>(tasks_.size()) : (rootTaskCount_ > 0 ? 1 : 0);
    if (viewMode_ == 0)
        return detailed_ ? rootTaskCount_ : (rootTaskCount_ > 0 ? 1 : 0);
    return 0;
}

TOpmNode TProgressMonModel::Root(int32_t row) const {
    TOpmNode node;
    node.Kind = 1;
    if (viewMode_ == 1) {
        node.Index = row;
        return node;
    }
    // Root nodes take the root tasks in the order they were begun.
    if (row < 0 || row >= static_cast<int32_t>(roots_.size())) {
        node.Kind = 0;
        return node;
    }
    node.Index = roots_[row];
    return node;
}

int32_t TProgressMonModel::RootRowOf(int32_t taskIndex) const {
    const auto found = std::lower_bound(roots_.begin(), roots_.end(), taskIndex);
    return found != roots_.end() && *found == taskIndex ? static_cast<int32_t>(found - roots_.begin()) : -1;
}

int32_t TProgressMonModel::ChildCount(const TOpmNode& node) const {
    if (!detailed_ || node.Index < 0 || node.Index >= static_cast<int32_t>(tasks_.size()))
        return 0;
    const TOpmTreeTask& task = tasks_[node.Index];
    if (viewMode_ == 0 && (node.Kind == 1 || node.Kind == 4))
        return static_cast<int32_t>(task.Messages.size()) + task.ChildCount;
    if (viewMode_ == 1 && node.Kind == 1)
        return static_cast<int32_t>(task.Messages.size());
    return 0;
}

TOpmNode TProgressMonModel::Child(const TOpmNode& node, int32_t row) const {
    TOpmNode child;
    if (row < 0 || row >= ChildCount(node))
        return child;
    const TOpmTreeTask& task = tasks_[node.Index];
    if (row < static_cast<int32_t>(task.Messages.size())) {
        child.Kind = 2;
        child.Index = row;
        child.Task = node.Index;
        return child;
    }
    int32_t k = row - static_cast<int32_t>(task.Messages.size());
    for (size_t i = node.Index + 1; i < tasks_.size(); ++i)
        if (tasks_[i].Parent == &task && k-- == 0) {
            child.Kind = 4;
            child.Index = static_cast<int32_t>(i);
            return child;
        }
    return child;
}

UnicodeString TProgressMonModel::NodeText(const TOpmNode& node) const {
    const int32_t count = static_cast<int32_t>(tasks_.size());
    if ((node.Kind == 1 || node.Kind == 4) && node.Index >= 0 && node.Index < count) {
        const TOpmTreeTask& task = tasks_[node.Index];
        if (detailed_)
            return task.Name;
        const TOpmTreeTask* current = const_cast<TProgressMonModel*>(this)->GetCurrentTask();
        return task.Name + u" : " + (current && current != &task ? current->Name : task.Text);
    }
    if (node.Kind == 2 && node.Task >= 0 && node.Task < count && node.Index >= 0 &&
        node.Index < static_cast<int32_t>(tasks_[node.Task].Messages.size()))
        return tasks_[node.Task].Messages[node.Index].Text;
    return u"!! UNKNOWN Nodetype !!";
}

int32_t TProgressMonModel::NodeImage(const TOpmNode& node) const {
    if (node.Kind == 2 && node.Task >= 0 && node.Task < static_cast<int32_t>(tasks_.size()) && node.Index >= 0 &&
        node.Index < static_cast<int32_t>(tasks_[node.Task].Messages.size())) {
        switch (tasks_[node.Task].Messages[node.Index].Type) {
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
    if ((node.Kind == 1 || node.Kind == 4) && node.Index >= 0 && node.Index < static_cast<int32_t>(tasks_.size())) {
        const int32_t state = tasks_[node.Index].InternalState;
        return state == opmTaskDoneOK ? 1 : state == opmTaskDoneFailed ? 0 : -1;
    }
    return -1;
}

bool TProgressMonModel::NodeExpanded(const TOpmNode& node) const {
    if (!detailed_ || node.Index < 0 || node.Index >= static_cast<int32_t>(tasks_.size()))
        return false;
    if (viewMode_ == 1)
        return node.Kind == 1;
    return (node.Kind == 1 || node.Kind == 4) && tasks_[node.Index].InternalState == opmTaskRunning;
}

// ---- Report ----

UnicodeString TProgressMonModel::GetTaskRecordsText() const {
    auto stamp = [this](Platform::TDateTime dt) {
        return Platform::Format(u"%s.%hu", dateTimeText_(dt),
                                static_cast<uint16_t>(Platform::DecodeDateTime(dt).millisecond));
    };
    UnicodeString text =
        u"TASKRECORD FORMAT\tTaskname\tTaskInternalState\tTaskUserState\tTaskStartTime\tTaskStopTime\r\n"
        u"MESSAGERECORD FORMAT\t\t\tMessageType\tMessageText\tMessageLogTime\r\n";
    for (const TOpmTreeTask& task : tasks_) {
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
