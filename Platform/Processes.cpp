// Processes: the process list from /proc, the own process, start through posix_spawn, close and wait.
#include "Platform/Processes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {

constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string ProcPath(uint32_t processId, const char* leaf) {
    return "/proc/" + std::to_string(processId) + "/" + leaf;
}

// The target of a symbolic link; answers 0 or an errno.
int ReadLink(const std::string& path, std::string& target) {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            target = std::move(buf);
            return 0;
        }
        if (buf.size() >= (1u << 20))
            return ENAMETOOLONG;
        buf.resize(buf.size() * 2);
    }
}

// A whole (small) file of /proc; answers 0 or an errno.
int ReadProcFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    text.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return e;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

// Process ids that the system can hold; 0 and negative values would address groups in kill().
bool ValidProcessId(uint32_t processId) {
    return processId != 0 && processId <= static_cast<uint32_t>(INT_MAX);
}

} // namespace

int GetProcessImagePath(uint32_t processId, std::string& path, bool* deleted) {
    std::string target;
    if (const int e = ReadLink(ProcPath(processId, "exe"), target))
        return e;
    const bool gone = target.size() > kDeletedSuffix.size() && target.ends_with(kDeletedSuffix);
    if (gone)
        target.resize(target.size() - kDeletedSuffix.size());
    if (deleted)
        *deleted = gone;
    path = std::move(target);
    return 0;
}

int GetProcessOwner(uint32_t processId, uint32_t& uid) {
    std::string status;
    if (const int e = ReadProcFile(ProcPath(processId, "status"), status))
        return e;
    const size_t at = status.find("\nUid:");
    if (at == std::string::npos)
        return EINVAL;
    char* end = nullptr;
    const unsigned long value = std::strtoul(status.c_str() + at + 5, &end, 10);
    if (end == status.c_str() + at + 5 || value > UINT32_MAX)
        return EINVAL;
    uid = static_cast<uint32_t>(value);
    return 0;
}

int GetProcessMappedFiles(uint32_t processId, std::vector<std::string>& paths) {
    std::string maps;
    if (const int e = ReadProcFile(ProcPath(processId, "maps"), maps))
        return e;
    paths.clear();
    std::set<std::string> seen;
    size_t pos = 0;
    while (pos < maps.size()) {
        size_t eol = maps.find('\n', pos);
        if (eol == std::string::npos)
            eol = maps.size();
        // address perms offset dev inode, then the path (which may hold blanks) of a mapped file.
        const size_t slash = maps.find('/', pos);
        if (slash < eol) {
            std::string path = maps.substr(slash, eol - slash);
            if (seen.insert(path).second)
                paths.push_back(std::move(path));
        }
        pos = eol + 1;
    }
    return 0;
}

int EnumProcesses(std::vector<TProcessEntry>& out) {
    DIR* dir = ::opendir("/proc");
    if (!dir)
        return errno;
    std::vector<uint32_t> ids;
    errno = 0;
    while (const dirent* d = ::readdir(dir)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(d->d_name, &end, 10);
        if (*end == '\0' && end != d->d_name && d->d_name[0] != '0' && id <= INT_MAX)
            ids.push_back(static_cast<uint32_t>(id));
        errno = 0;
    }
    const int e = errno;
    ::closedir(dir);
    if (e)
        return e;
    std::sort(ids.begin(), ids.end());
    out.clear();
    out.reserve(ids.size());
    for (uint32_t id : ids) {
        TProcessEntry entry;
        entry.processId = id;
        GetProcessImagePath(id, entry.imagePath, &entry.imageDeleted);
        GetProcessOwner(id, entry.ownerUid);
        out.push_back(std::move(entry));
    }
    return 0;
}

uint32_t GetCurrentProcessId() {
    return static_cast<uint32_t>(::getpid());
}

uint32_t GetCurrentUserId() {
    return static_cast<uint32_t>(::getuid());
}

namespace {
std::atomic<bool> g_endsWithRun{false};
} // namespace

void SetProcessEndsWithRun(bool Ends) noexcept {
    g_endsWithRun.store(Ends, std::memory_order_release);
}

bool ProcessEndsWithRun() noexcept {
    return g_endsWithRun.load(std::memory_order_acquire);
}

std::string GetCurrentImagePath() {
    std::string path;
    if (const int e = ReadLink("/proc/self/exe", path))
        throw std::system_error(e, std::generic_category(), "cannot read /proc/self/exe");
    return path;
}

bool EnvironmentVariableExists(const char* name) {
    if (!name || !*name || std::strchr(name, '='))
        return false;
    return std::getenv(name) != nullptr;
}

bool IsElevated() {
    return ::geteuid() == 0;
}

int StartProcess(const std::vector<std::string>& argv, uint32_t& processId) {
    return StartProcess(argv, std::string(), processId);
}

int StartProcess(const std::vector<std::string>& argv, const std::string& workingDirectory, uint32_t& processId) {
    if (argv.empty() || argv[0].empty())
        return EINVAL;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (const int e = ::posix_spawn_file_actions_init(&actions))
        return e;
    int e = workingDirectory.empty() ? 0 : ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = 0;
    if (e == 0)
        e = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (e)
        return e;
    processId = static_cast<uint32_t>(pid);
    return 0;
}

TProcessHandle::~TProcessHandle() {
    Close();
}

void TProcessHandle::Close() {
    if (pidfd_ >= 0)
        ::close(pidfd_);
    pidfd_ = -1;
    processId_ = 0;
}

int TProcessHandle::Open(uint32_t processId) {
    Close();
    if (!ValidProcessId(processId))
        return EINVAL;
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0u);
    if (fd >= 0) {
        pidfd_ = static_cast<int>(fd);
        processId_ = processId;
        return 0;
    }
    if (errno != ENOSYS)
        return errno;
    // Without pidfd the id itself is the handle; a process we may not signal still exists.
    if (::kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM)
        return errno;
    processId_ = processId;
    return 0;
}

int TProcessHandle::Signal(int signal) {
    if (!IsOpen())
        return EBADF;
    const long r = pidfd_ >= 0 ? ::syscall(SYS_pidfd_send_signal, pidfd_, signal, nullptr, 0u)
                               : ::kill(static_cast<pid_t>(processId_), signal);
    return r == 0 ? 0 : errno;
}

int TProcessHandle::RequestClose() {
    return Signal(SIGTERM);
}

int TProcessHandle::Terminate() {
    return Signal(SIGKILL);
}

bool TProcessHandle::HasEnded(int& error) {
    const pid_t pid = static_cast<pid_t>(processId_);
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
        return info.si_pid == pid;
    if (errno != ECHILD) {
        error = errno;
        return false;
    }
    if (::kill(pid, 0) == 0 || errno == EPERM)
        return false;
    if (errno == ESRCH)
        return true;
    error = errno;
    return false;
}

TProcessWait TProcessHandle::WaitFor(int64_t timeoutMs, int& error) {
    error = 0;
    if (!IsOpen()) {
        error = EBADF;
        return TProcessWait::Failed;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max<int64_t>(timeoutMs, 0));
    auto remainingMs = [&]() -> int64_t {
        if (timeoutMs < 0)
            return INT_MAX;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return std::clamp<int64_t>(left, 0, INT_MAX);
    };
    if (pidfd_ >= 0) {
        for (;;) {
            pollfd p{pidfd_, POLLIN, 0};
            const int64_t wait = remainingMs();
            const int r = ::poll(&p, 1, static_cast<int>(wait));
            if (r > 0)
                return TProcessWait::Ended;
            if (r < 0 && errno != EINTR) {
                error = errno;
                return TProcessWait::Failed;
            }
            if (r == 0 && timeoutMs >= 0 && remainingMs() == 0)
                return TProcessWait::Timeout;
        }
    }
    // Without pidfd: look again after short waits.
    for (;;) {
        if (HasEnded(error))
            return TProcessWait::Ended;
        if (error)
            return TProcessWait::Failed;
        const int64_t left = remainingMs();
        if (left == 0)
            return TProcessWait::Timeout;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(left, 10)));
    }
}

} // namespace Platform
