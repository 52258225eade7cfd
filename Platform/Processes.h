// Processes of the platform layer: the process list from /proc, the own process, start, close and wait.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Owner of a process whose status could not be read.
constexpr uint32_t kUnknownUid = 0xFFFFFFFFu;

// One process of the machine. Paths are the kernel's bytes (UTF-8 as a rule).
struct TProcessEntry {
    uint32_t processId = 0;
    // The resolved executable; empty when it cannot be read (another user's process, a kernel
    // thread, a process that has ended but is not yet reaped).
    std::string imagePath;
    // The executable file was deleted or replaced since the process started; imagePath still
    // names the path it was started from.
    bool imageDeleted = false;
    // Real user id of the process.
    uint32_t ownerUid = kUnknownUid;
};

// All processes of the machine in ascending id order. Answers 0 or the errno of reading /proc.
int EnumProcesses(std::vector<TProcessEntry>& out);

// The resolved executable of one process (see TProcessEntry). Answers 0 or an errno.
int GetProcessImagePath(uint32_t processId, std::string& path, bool* deleted = nullptr);
// The real user id of one process. Answers 0 or an errno.
int GetProcessOwner(uint32_t processId, uint32_t& uid);
// The files mapped into one process (its executable and loaded libraries), each once, in the
// order of the mapping table. Answers 0 or an errno.
int GetProcessMappedFiles(uint32_t processId, std::vector<std::string>& paths);

uint32_t GetCurrentProcessId();
// Real user id of the own process.
uint32_t GetCurrentUserId();
// The resolved executable of the own process; throws std::system_error when it cannot be read.
std::string GetCurrentImagePath();

// Set by a program's main only: the process ends when the program's run ends. What the run still holds when its
// application stops (the project, the hardware database) is then left to the end of the process instead of being
// freed object by object; it stays reachable, so it is not a leak. Never set by code that goes on afterwards
// (tests, libraries, benchmarks).
void SetProcessEndsWithRun(bool Ends) noexcept;
bool ProcessEndsWithRun() noexcept;

// True when the variable is set, also when it is set to the empty text. A null or empty name, or
// one holding '=', names no variable.
bool EnvironmentVariableExists(const char* name);
// True when the own process runs with the effective user id 0.
bool IsElevated();

// Starts argv[0] (a path; no search in PATH and never through a shell) with the given arguments
// and the own environment. Answers 0 and the new process id, or an errno.
int StartProcess(const std::vector<std::string>& argv, uint32_t& processId);
// The same, the program started in the working directory (the own one when empty); a directory that cannot be
// entered fails the start.
int StartProcess(const std::vector<std::string>& argv, const std::string& workingDirectory, uint32_t& processId);

// Outcome of TProcessHandle::WaitFor.
enum class TProcessWait { Ended, Timeout, Failed };

// Holds one process while it is asked to close, terminated and waited for. It pins the process
// (a pidfd), so a process id that the system hands out again is never signalled by mistake.
class TProcessHandle {
public:
    TProcessHandle() = default;
    ~TProcessHandle();
    TProcessHandle(const TProcessHandle&) = delete;
    TProcessHandle& operator=(const TProcessHandle&) = delete;

    // Answers 0, or ESRCH when there is no such process, or another errno.
    int Open(uint32_t processId);
    void Close();
    bool IsOpen() const { return processId_ != 0; }
    uint32_t ProcessId() const { return processId_; }

    // Asks the process to close (SIGTERM). Answers 0 or an errno.
    int RequestClose();
    // Ends the process at once (SIGKILL). Answers 0 or an errno.
    int Terminate();
    // Waits until the process has ended, at most timeoutMs milliseconds (negative waits without
    // limit). An ended child that is not yet reaped counts as ended; the wait does not reap it.
    // On Failed, error holds the errno.
    TProcessWait WaitFor(int64_t timeoutMs, int& error);

private:
    int Signal(int signal);
    bool HasEnded(int& error);

    uint32_t processId_ = 0;
    int pidfd_ = -1;
};

} // namespace Platform
