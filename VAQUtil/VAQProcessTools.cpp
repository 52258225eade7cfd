// Process tools: instance counts, waiting for and closing processes, loaded modules, checked posts.
#include "VAQUtil/VAQProcessTools.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace Vaqutil_ns {

using Vaqinfo_ns::InfoFormatter;

namespace {

// Paths from the system are bytes; text that is not UTF-8 is shown byte by byte.
UnicodeString PathText(const std::string& path) {
    return UnicodeString(Platform::OutsideTextToUtf16(path));
}

std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The resolved form of an existing path, else empty.
std::string RealPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string s = resolved;
    std::free(resolved);
    return s;
}

// A time-out timed by the log engine's millisecond clock while it runs. The steady clock ends it
// as well, so a wait also ends when the engine is stopped or its clock stands still.
class TDeadline {
public:
    explicit TDeadline(uint32_t timeoutMs)
        : engine_(Vaqinfo_ns::InfoFormatterActive() && InfoFormatter().TicksPerMillisecond() > 0),
          end_((engine_ ? InfoFormatter().GetTimeStamp() : 0) + static_cast<int64_t>(timeoutMs)),
          steadyEnd_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}
    // Milliseconds left, 0 once passed.
    int64_t Left() const {
        const auto steady =
            std::chrono::ceil<std::chrono::milliseconds>(steadyEnd_ - std::chrono::steady_clock::now()).count();
        const int64_t left = engine_ ? std::min<int64_t>(end_ - InfoFormatter().GetTimeStamp(), steady) : steady;
        return std::max<int64_t>(left, 0);
    }

private:
    bool engine_;
    int64_t end_;
    std::chrono::steady_clock::time_point steadyEnd_;
};

UnicodeString ListText(const TVAQProcessList& list) {
    UnicodeString text;
    for (const auto& item : list) {
        text += item.text;
        text += u"\n";
    }
    return text;
}

// The dispatcher's reasons of a failed post, as the system error numbers the log explains.
uint32_t PostErrorNumber(uint32_t postError) {
    switch (postError) {
    case ERROR_NOT_ENOUGH_QUOTA:
        return EAGAIN;
    case ERROR_INVALID_WINDOW_HANDLE:
        return EINVAL;
    case ERROR_INVALID_THREAD_ID:
        return ESRCH;
    default:
        return postError;
    }
}

// Threads whose full queue has been reported; a later successful post to them ends the report.
std::mutex g_fullLock;
std::set<uint32_t> g_fullThreads;
std::atomic<bool> g_anyFull{false};

// Waits for the handle and logs the outcome under the pass number; answers whether it ended.
bool WaitLogged(Platform::TProcessHandle& h, int pass, int32_t timeoutMs) {
    const uint32_t pid = h.ProcessId();
    int error = 0;
    switch (h.WaitFor(timeoutMs, error)) {
    case Platform::TProcessWait::Ended:
        InfoFormatter().Print(0x8004, u"TVAQProcessInfo::Close (%i) - wait for proces-id(%u) end", pass, pid);
        return true;
    case Platform::TProcessWait::Timeout:
        InfoFormatter().Print(0x8002, u"TVAQProcessInfo::Close (%i) - TIMEOUT(%i) procid(%u)", pass, timeoutMs, pid);
        return false;
    case Platform::TProcessWait::Failed:
        break;
    }
    InfoFormatter().PrintWin32Error(
        0x8002, Platform::Format(u"TVAQProcessInfo::Close (%i) -  error wait for process-id(%u) end!", pass, pid),
        static_cast<uint32_t>(error));
    return false;
}

void TerminateLogged(Platform::TProcessHandle& h) {
    if (const int e = h.Terminate())
        InfoFormatter().PrintWin32Error(
            0x8002, Platform::Format(u"TVAQProcessInfo::Close - terminate process-id(%u) failed!", h.ProcessId()),
            static_cast<uint32_t>(e));
}

} // namespace

std::string TVAQProcessInfo::ComponentPath(const UnicodeString& name) {
    std::string path = name.ToUtf8();
    if (path.empty())
        return path;
    // A bare file name is our component beside the own program.
    if (path.find('/') == std::string::npos)
        path = FolderPart(Platform::GetCurrentImagePath()) + "/" + path;
    if (std::string resolved = RealPath(path); !resolved.empty())
        return resolved;
    // A file that is not (or no longer) there: its name in the resolved folder.
    std::error_code ec;
    const std::string normal = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec)
        return path;
    const std::string folder = RealPath(FolderPart(normal).empty() ? "/" : FolderPart(normal));
    if (folder.empty())
        return normal;
    return (folder == "/" ? std::string() : folder) + "/" + FileNameOf(normal);
}

int32_t TVAQProcessInfo::CountMatches(const std::vector<Platform::TProcessEntry>& processes, const UnicodeString& name,
                                      const std::string& componentPath, uint32_t uid, bool contains,
                                      TVAQProcessList* list) {
    if (componentPath.empty())
        return 0;
    const std::string folder = FolderPart(componentPath);
    const std::string fileName = FileNameOf(componentPath);
    int32_t count = 0;
    for (const auto& p : processes) {
        if (p.processId == 0 || p.imagePath.empty() || p.ownerUid != uid)
            continue;
        const bool match = contains ? FolderPart(p.imagePath) == folder && !fileName.empty() &&
                                          FileNameOf(p.imagePath).find(fileName) != std::string::npos
                                    : p.imagePath == componentPath;
        if (!match)
            continue;
        ++count;
        const UnicodeString path = PathText(p.imagePath);
        if (list) {
            list->push_back({path, p.processId});
            InfoFormatter().Print(0x8005,
                                  u"TVAQProcessInfo::CountRunningInstances - proc-name(%s) - process-id(%hu) "
                                  u"proc-name(%s) orig-devpath(%s) is equal",
                                  name, p.processId, path, p.imageDeleted ? UnicodeString(path + u" (deleted)") : path);
        }
    }
    return count;
}

int32_t TVAQProcessInfo::CountRunningInstances(const UnicodeString& name, TVAQProcessList* list, bool contains) {
    InfoFormatter().Print(0x8004, u"TVAQProcessInfo::CountRunningInstances - proc-name(%s)", name);
    std::vector<Platform::TProcessEntry> processes;
    std::string component;
    int error = 0;
    try {
        component = ComponentPath(name);
        error = Platform::EnumProcesses(processes);
    } catch (const std::system_error& e) {
        // The own program's path cannot be read.
        error = e.code().value() ? e.code().value() : EIO;
    }
    if (error) {
        InfoFormatter().Print(0x8002, u"TVAQProcessInfo::CountRunningInstances - proc-name(%s) - EnumProcesses failed!",
                              name);
        return -1;
    }
    InfoFormatter().Print(
        0x8005, u"TVAQProcessInfo::CountRunningInstances - proc-name(%s) - search process-name by process-ids(%u)!",
        name, static_cast<uint32_t>(processes.size()));
    return CountMatches(processes, name, component, Platform::GetCurrentUserId(), contains, list);
}

int32_t TVAQProcessInfo::WaitCountRunningInstances(const UnicodeString& name, int32_t allowed, uint32_t timeoutMs,
                                                   bool pump) {
    const TDeadline deadline(timeoutMs);
    TVAQProcessList list;
    int32_t count = CountRunningInstances(name, &list, false);
    while (count > allowed && deadline.Left() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(deadline.Left(), 100)));
        if (pump) {
            try {
                Platform::ProcessMessages();
                std::this_thread::yield();
            } catch (...) {
                InfoFormatter().Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
            }
        }
        // The list names the processes of the last count only.
        list.clear();
        count = CountRunningInstances(name, &list, false);
    }
    if (count > allowed && timeoutMs != 0)
        InfoFormatter().Print(
            0x8003,
            u"TVAQProcessInfo::WaitCountRunningInstances - count(%i) more processes of(%s) still runing! List(%s)",
            count - allowed, name, ListText(list));
    return count;
}

bool TVAQProcessInfo::Close(uint32_t processId, int32_t timeoutMs, bool terminate) {
    Platform::TProcessHandle h;
    int error = h.Open(processId);
    uint32_t owner = Platform::kUnknownUid;
    // Only processes of the own user are ever asked to close or terminated.
    if (!error && (Platform::GetProcessOwner(processId, owner) != 0 || owner != Platform::GetCurrentUserId()))
        error = EPERM;
    if (error) {
        InfoFormatter().Print(0x8002, u"TVAQProcessInfo::Close - failed to get process handle for procid(%u)!",
                              processId);
        return false;
    }
    bool closed = false;
    bool terminated = false;
    InfoFormatter().Print(0x8004, u"TVAQProcessInfo::Close - ask proces-id(%u) to close, wait with timeout(%i ms)...",
                          processId, timeoutMs);
    error = h.RequestClose();
    if (!error) {
        InfoFormatter().Print(0x8004, u"TVAQProcessInfo::Close - close request for proces-id(%u), succeeded",
                              processId);
        closed = true;
    } else {
        InfoFormatter().PrintWin32Error(
            0x8002, Platform::Format(u"TVAQProcessInfo::Close -  close request for process-id(%u) failed!", processId),
            static_cast<uint32_t>(error));
    }
    if (!closed && terminate) {
        InfoFormatter().Print(
            0x8004,
            u"TVAQProcessInfo::Close - failed to stop process through close request for proces-id(%u), "
            u"start terminate ...",
            processId);
        TerminateLogged(h);
        closed = terminated = true;
    }
    InfoFormatter().Print(0x8004, u"TVAQProcessInfo::Close (1) - wait for proces-id(%u), to terminate ...", processId);
    if (!WaitLogged(h, 1, timeoutMs))
        closed = false;
    if (!closed && terminate && !terminated) {
        closed = true;
        InfoFormatter().Print(
            0x8004, u"TVAQProcessInfo::Close - wait to process stopped failed, start terminate as last chance ...");
        TerminateLogged(h);
        InfoFormatter().Print(0x8004, u"TVAQProcessInfo::Close (2) - wait for proces-id(%u), to terminate ...",
                              processId);
        if (!WaitLogged(h, 2, timeoutMs))
            closed = false;
    }
    return closed;
}

int32_t TVAQProcessInfo::CountModuleLoaded(const UnicodeString& modulePath, TVAQProcessList* list) {
    const std::string module = RealPath(modulePath.ToUtf8());
    if (module.empty())
        return 0;
    std::vector<Platform::TProcessEntry> processes;
    if (const int e = Platform::EnumProcesses(processes)) {
        InfoFormatter().PrintWin32Error(0x8002, u"TVAQProcessInfo::CountModuleLoaded - process list failed!",
                                        static_cast<uint32_t>(e));
        return 0;
    }
    const UnicodeString moduleText = PathText(module);
    int32_t count = 0;
    std::vector<std::string> mapped;
    for (const auto& p : processes) {
        if (Platform::GetProcessMappedFiles(p.processId, mapped) != 0)
            continue;
        if (std::find(mapped.begin(), mapped.end(), module) == mapped.end())
            continue;
        ++count;
        const UnicodeString exeName = PathText(FileNameOf(p.imagePath));
        InfoFormatter().Print(0x105, u"TVAQProcessInfo::CountModuleLoaded - Found module(%s) loaded in process(%s/%i)",
                              moduleText, exeName, static_cast<int32_t>(p.processId));
        if (list)
            list->push_back({exeName, p.processId});
    }
    return count;
}

namespace {

// The main thread's pending posted messages counted by window (thread messages under window 0) and
// message id, in ascending order; read from the queue, which keeps them all.
UnicodeString MainQueueDump() {
    TWndMsgCntMap windows;
    for (const TMsg& m : Platform::ListPostedMessages())
        ++windows[m.hwnd][m.message];
    UnicodeString dump = Platform::Format(u"\nMessage info dump for VCL-Mainthread wnd-count(%u):",
                                          static_cast<uint32_t>(windows.size()));
    for (const auto& [window, messages] : windows) {
        uint32_t all = 0;
        UnicodeString lines;
        for (const auto& [id, count] : messages) {
            all += count;
            lines += Platform::Format(u"\n\tmsg-id(0x%08x) count(%u)", id, count);
        }
        dump += Platform::Format(u"\nMessages infos for window(0x%08x) tid(0x%04x) all msg-cnt(%u)%s", window,
                                 Platform::GetWindowThreadId(window), all, lines);
    }
    return dump;
}

} // namespace

int PostMessageChecked(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, const char16_t* caller) {
    if (PostMessage(wnd, msg, wParam, lParam)) {
        if (g_anyFull.load(std::memory_order_relaxed)) {
            std::lock_guard<std::mutex> g(g_fullLock);
            g_fullThreads.erase(Platform::GetWindowThreadId(wnd));
            g_anyFull.store(!g_fullThreads.empty(), std::memory_order_relaxed);
        }
        return 1;
    }
    const uint32_t error = Platform::GetLastPostError();
    const uint32_t threadId = Platform::GetWindowThreadId(wnd);
    if (error == ERROR_NOT_ENOUGH_QUOTA) {
        // A full queue fails every post until its thread catches up: report it once, drop
        // nothing that is queued, and let the program go on.
        std::lock_guard<std::mutex> g(g_fullLock);
        if (!g_fullThreads.insert(threadId).second)
            return 0;
        g_anyFull.store(true, std::memory_order_relaxed);
    }
    InfoFormatter().PrintWin32Error(
        0x8002,
        Platform::Format(u"%s - Failed to queue WM(0x%08x) WPARAM(0x%08x) LPARAM(0x%08x) WND(0x%08x)-TID(0x%08x)",
                         caller ? caller : u"", msg, wParam, lParam, wnd, threadId),
        PostErrorNumber(error));
    if (error == ERROR_NOT_ENOUGH_QUOTA && Platform::IsMainThread())
        InfoFormatter().Print(0x8002, u"%s", MainQueueDump());
    return 0;
}

void SetThreadName(const char* name) {
    if (name)
        Platform::SetCurrentThreadName(name);
}

int TokenIsElevated() {
    return Platform::IsElevated() ? 1 : 0;
}

bool EnvironmentVariableExists(const char16_t* name) {
    if (!name)
        return false;
    return Platform::EnvironmentVariableExists(UnicodeString(name).ToUtf8().c_str());
}

} // namespace Vaqutil_ns
