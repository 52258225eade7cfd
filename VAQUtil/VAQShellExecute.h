// TVaqShellExecute: runs an outside program on a worker thread while the caller keeps its messages flowing.
#pragma once

#include "Platform/Messages.h"
#include "Platform/Processes.h"
#include "Platform/Threads.h"
#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vaqutil_ns {

// How a call ended.
enum class TShellExecState : uint8_t {
    NotRun,   // Call has not run yet
    Started,  // the program started and nobody waited for it (plain call, WaitForProcess false)
    Ended,    // the program ended within the time-out; ProcessExitCode holds its exit code
    TimedOut, // the time-out passed while the program still ran; it keeps running
    Failed,   // the program did not start, or the wait or its exit code failed
    Refused,  // the verb, the file or an argument is not allowed; nothing was started
};

// Starts argv[0] with the arguments in the working directory (the own one when empty); answers 0 and the process
// id, or an errno.
using TProcessStarter =
    std::function<int(const std::vector<std::string>& argv, const std::string& workingDirectory, uint32_t& processId)>;

// Runs one program, given by its absolute path and an argument vector, on a worker thread: never
// through a shell and never elevated. Call starts the worker and handles the calling thread's
// messages about every 20 ms until the worker is done or the time-out has passed.
// Construct, set the fields, Call once, read the results, delete; the deletion waits for a worker
// that is still inside its own wait. The fields must not change once Call has started.
class TVaqShellExecute : public Platform::TThread {
public:
    // The desktop's opener of web pages.
    static constexpr const char* kUrlOpener = "/usr/bin/xdg-open";

    // verb: "open" or empty; anything else (such as "runas") is refused.
    TVaqShellExecute(const UnicodeString& verb, const UnicodeString& fileName,
                     std::vector<UnicodeString> parameters = {});
    ~TVaqShellExecute() override;

    // "http://" or "https://", the host and, when port is not 0, ":" and the port. The host must
    // be an IPv4 address, an IPv6 address (put in brackets) or a host name of letters, digits,
    // hyphens and dots; anything else, and a port above 65535, answers false.
    static bool BuildDeviceUrl(const UnicodeString& host, uint32_t port, bool https, UnicodeString& url);
    // A call that hands the device's web address as the one argument to the desktop's opener,
    // waiting for the opener; null (and a log line) when BuildDeviceUrl refuses the address.
    static std::unique_ptr<TVaqShellExecute> ForDeviceWebPage(const UnicodeString& host, uint32_t port, bool https);

    // Runs the call; answers Success. A second Call throws std::logic_error.
    bool Call();

    // The id of the started program, 0 before it started; readable while Call runs.
    uint32_t ProcessId() const { return processId_.load(); }

    // Set before Call.
    UnicodeString Verb;
    UnicodeString FileName;
    std::vector<UnicodeString> Parameters;
    // true: keep the process and wait for it (WaitForProcess), read its exit code; false: start
    // it and return.
    bool UseShellExecuteEx = false;
    // false: hand the process to ProcessHandle instead of waiting.
    bool WaitForProcess = true;
    // Let the worker dispatch its messages for PumpWnd while it waits.
    bool PumpMessages = false;
    HWND PumpWnd = 0;
    // For the worker's wait and for Call; negative waits without limit.
    int32_t TimeOutMs = 1000;
    // With WaitForProcess: a program still running when the time-out passes is ended.
    bool EndOnTimeOut = false;
    // With ConsoleProgress, Call writes ConsoleText and " : " to the standard output, then a "."
    // for every 500 ms of waiting.
    UnicodeString ConsoleText;
    bool ConsoleProgress = false;
    // The directory the program starts in (an absolute path); empty: the own one.
    UnicodeString WorkingDirectory;
    // How programs are started; tests put their own here.
    TProcessStarter Starter = [](const std::vector<std::string>& argv, const std::string& workingDirectory,
                                 uint32_t& processId) {
        return Platform::StartProcess(argv, workingDirectory, processId);
    };

    // Results, valid after Call.
    bool Success = false;
    TShellExecState State = TShellExecState::NotRun;
    // The exit code (or 128 + the signal that ended the program) when State is Ended, else 0.
    uint32_t ProcessExitCode = 0;
    // Milliseconds that Call waited.
    int64_t ExecutionTime = -1;
    // The started process when WaitForProcess is false; the owner closes it (by dropping it).
    std::unique_ptr<Platform::TProcessHandle> ProcessHandle;

protected:
    void Execute() override;

private:
    // What the worker uses: a copy of the fields taken when Call starts.
    struct TConfig {
        UnicodeString verb;
        UnicodeString fileName;
        std::vector<UnicodeString> parameters;
        bool useEx = false;
        bool waitForProcess = true;
        bool pumpMessages = false;
        HWND pumpWnd = 0;
        int32_t timeOutMs = 1000;
        bool endOnTimeOut = false;
        UnicodeString workingDirectory;
        TProcessStarter starter;
    };
    // What the worker found; Call takes it over when the worker is done in time.
    struct TResult {
        bool success = false;
        TShellExecState state = TShellExecState::NotRun;
        uint32_t exitCode = 0;
        std::unique_ptr<Platform::TProcessHandle> handle;
    };

    void Run();
    // Waits for the started process as the config asks and reads its exit code.
    void WaitForEnd(Platform::TProcessHandle& process, const UnicodeString& callText);
    void ReadExitCode(uint32_t processId, const UnicodeString& callText, bool pump);
    void SetResult(bool success, TShellExecState state);

    TConfig config_;
    std::mutex resultLock_;
    TResult result_;
    Platform::TEvent done_;
    std::atomic<uint32_t> processId_{0};
    bool called_ = false;
};

} // namespace Vaqutil_ns
