// The shell execution thread: program start from an argument vector, waits, exit codes, device web pages.
#include "VAQUtil/VAQShellExecute.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace Vaqutil_ns {

using Vaqinfo_ns::InfoFormatter;

namespace {

using TClock = std::chrono::steady_clock;

int64_t MsSince(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// An argument as the program gets it: UTF-8 without NUL. A NUL would cut the argument short and
// an unpaired surrogate has no UTF-8 form, so both are refused.
bool ToArgument(std::u16string_view text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    out = Platform::Utf16ToUtf8(text);
    return true;
}

// Reaps an ended child: the code it passed to exit, or 128 + the signal that ended it. Answers 0
// or an errno.
int ReapExitCode(uint32_t processId, uint32_t& code) {
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(static_cast<pid_t>(processId), &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return errno;
    if (WIFEXITED(status))
        code = static_cast<uint32_t>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        code = 128u + static_cast<uint32_t>(WTERMSIG(status));
    else
        return ECHILD;
    return 0;
}

// A child that nobody waits for is reaped once it ends, so that no zombie stays behind.
void ReapWhenEnded(uint32_t processId) {
    try {
        std::thread([processId] {
            int status = 0;
            while (::waitpid(static_cast<pid_t>(processId), &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::exception& e) {
        InfoFormatter().Print(0x8002, u"TVaqShellExecute - no thread to reap process(%u): %s", processId, e.what());
    }
}

bool IsHostNameLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    return std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// The host as it goes into a URL, or false when it is no address and no host name.
bool UrlHost(std::u16string_view text, std::string& host) {
    if (text.empty() || text.size() > 253)
        return false;
    std::string ascii;
    for (const char16_t c : text) {
        if (c <= 0x20 || c >= 0x7F)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    unsigned char address[16];
    if (ascii.find(':') != std::string::npos) {
        if (::inet_pton(AF_INET6, ascii.c_str(), address) != 1)
            return false;
        host = "[" + ascii + "]";
        return true;
    }
    if (::inet_pton(AF_INET, ascii.c_str(), address) == 1) {
        host = ascii;
        return true;
    }
    std::string_view rest = ascii;
    std::string_view last;
    for (;;) {
        const size_t dot = rest.find('.');
        last = rest.substr(0, dot);
        if (!IsHostNameLabel(last))
            return false;
        if (dot == std::string_view::npos)
            break;
        rest.remove_prefix(dot + 1);
    }
    // A name whose last part is a number would be read as a (broken) address.
    if (std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    host = ascii;
    return true;
}

UnicodeString JoinParameters(const std::vector<UnicodeString>& parameters) {
    UnicodeString text;
    for (const auto& p : parameters) {
        if (!text.empty())
            text += u' ';
        text += p;
    }
    return text;
}

void WriteConsole(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

} // namespace

TVaqShellExecute::TVaqShellExecute(const UnicodeString& verb, const UnicodeString& fileName,
                                   std::vector<UnicodeString> parameters)
    : Verb(verb), FileName(fileName), Parameters(std::move(parameters)) {}

TVaqShellExecute::~TVaqShellExecute() {
    TerminateAndWait();
}

bool TVaqShellExecute::BuildDeviceUrl(const UnicodeString& host, uint32_t port, bool https, UnicodeString& url) {
    std::string h;
    if (port > 65535 || !UrlHost(host, h))
        return false;
    std::string text = (https ? "https://" : "http://") + h;
    if (port != 0)
        text += ":" + std::to_string(port);
    url = UnicodeString::FromUtf8(text);
    return true;
}

std::unique_ptr<TVaqShellExecute> TVaqShellExecute::ForDeviceWebPage(const UnicodeString& host, uint32_t port,
                                                                     bool https) {
    UnicodeString url;
    if (!BuildDeviceUrl(host, port, https, url)) {
        InfoFormatter().Print(
            0x8002, u"TVaqShellExecute - refused to open the web page of the device address(%s) port(%u)", host, port);
        return nullptr;
    }
    auto call = std::make_unique<TVaqShellExecute>(u"open", UnicodeString::FromUtf8(kUrlOpener),
                                                   std::vector<UnicodeString>{url});
    call->UseShellExecuteEx = true;
    return call;
}

bool TVaqShellExecute::Call() {
    if (called_)
        throw std::logic_error("TVaqShellExecute::Call: one object serves one call");
    called_ = true;
    config_ = TConfig{Verb,    FileName,  Parameters,   UseShellExecuteEx, WaitForProcess, PumpMessages,
                      PumpWnd, TimeOutMs, EndOnTimeOut, WorkingDirectory,  Starter};

    const auto start = TClock::now();
    auto lastProgress = start;
    if (ConsoleProgress)
        WriteConsole("\n" + ConsoleText.ToUtf8() + " : ");
    Start();

    bool timedOut = false;
    for (;;) {
        if (ConsoleProgress && TClock::now() - lastProgress > std::chrono::milliseconds(500)) {
            WriteConsole(".");
            lastProgress = TClock::now();
        }
        try {
            Platform::ProcessMessages();
            std::this_thread::yield();
        } catch (...) {
            InfoFormatter().Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
        }
        if (done_.IsSet())
            break;
        const int64_t elapsed = MsSince(start);
        if (TimeOutMs >= 0 && elapsed >= TimeOutMs) {
            timedOut = true;
            break;
        }
        // Wakes at once when the worker is done.
        done_.WaitFor(TimeOutMs < 0 ? 20 : std::min<int64_t>(20, TimeOutMs - elapsed));
    }
    ExecutionTime = MsSince(start);

    if (timedOut) {
        // The worker goes on with its own wait; what it finds later no longer counts.
        Success = false;
        State = TShellExecState::TimedOut;
        ProcessExitCode = 0;
    } else {
        std::lock_guard<std::mutex> g(resultLock_);
        Success = result_.success;
        State = result_.state;
        ProcessExitCode = State == TShellExecState::Ended ? result_.exitCode : 0;
        ProcessHandle = std::move(result_.handle);
    }
    InfoFormatter().Print(
        0x8004, u"TVaqShellExecute::Call -> done. Success(%s) execution time(%Li ms) to-time(%i ms) did-to(%s)",
        Success ? u"TRUE" : u"FALSE", ExecutionTime, TimeOutMs, State == TShellExecState::TimedOut ? u"YES" : u"NO");
    return Success;
}

void TVaqShellExecute::SetResult(bool success, TShellExecState state) {
    std::lock_guard<std::mutex> g(resultLock_);
    result_.success = success;
    result_.state = state;
}

void TVaqShellExecute::Execute() {
    InfoFormatter().Print(0x8004, u"TVaqShellExecute::Execute ENTER");
    try {
        Platform::SetCurrentThreadName("SHELLEXEC");
        if (!Terminated())
            Run();
    } catch (const std::exception& e) {
        SetResult(false, TShellExecState::Failed);
        InfoFormatter().Print(0x8002, u"TVaqShellExecute::Execute - exception: %s", e.what());
    } catch (...) {
        SetResult(false, TShellExecState::Failed);
        InfoFormatter().Print(0x8002, u"TVaqShellExecute::Execute - unknown exception");
    }
    InfoFormatter().Print(0x8004, u"TVaqShellExecute::Execute LEAVE");
    done_.SetEvent();
}

void TVaqShellExecute::Run() {
    const TConfig& c = config_;
    const UnicodeString callText =
        Platform::Format(u"\"%s\" \"%s\"; verb(%s)", c.fileName, JoinParameters(c.parameters), c.verb);

    // Programs run from an argument vector; there is no shell to open documents and no elevation.
    const char16_t* refusal = nullptr;
    std::vector<std::string> argv(1);
    std::string directory;
    if (!c.verb.empty() && !Platform::SameTextInvariant(c.verb, u"open")) {
        refusal = u"only the verb \"open\" runs a program, and never elevated";
    } else if (c.fileName.empty() || c.fileName[0] != u'/' || !ToArgument(c.fileName, argv[0])) {
        refusal = u"the file is no absolute program path";
    } else if (!c.workingDirectory.empty() &&
               (c.workingDirectory[0] != u'/' || !ToArgument(c.workingDirectory, directory))) {
        refusal = u"the working directory is no absolute path";
    } else {
        for (const auto& p : c.parameters) {
            if (!ToArgument(p, argv.emplace_back())) {
                refusal = u"a parameter holds a NUL or a broken character";
                break;
            }
        }
    }
    if (refusal) {
        SetResult(false, TShellExecState::Refused);
        InfoFormatter().Print(0x8002, u"TVaqShellExecute::Execute - refused call of %s: %s", callText, refusal);
        return;
    }

    uint32_t pid = 0;
    if (!c.useEx) {
        const int error = c.starter(argv, directory, pid);
        if (error) {
            SetResult(false, TShellExecState::Failed);
            InfoFormatter().PrintWin32Error(
                0x8002, Platform::Format(u"TVaqShellExecute::Execute - error on call of %s", callText),
                static_cast<uint32_t>(error));
            return;
        }
        processId_.store(pid);
        ReapWhenEnded(pid);
        SetResult(true, TShellExecState::Started);
        return;
    }

    InfoFormatter().Print(0x8004, u"TVaqShellExecute::Execute START - call of %s", callText);
    const int error = c.starter(argv, directory, pid);
    std::unique_ptr<Platform::TProcessHandle> process;
    if (error == 0) {
        processId_.store(pid);
        SetResult(true, TShellExecState::Started);
        InfoFormatter().Print(0x8004, u"TVaqShellExecute::Execute call done OK %s", callText);
        process = std::make_unique<Platform::TProcessHandle>();
        if (process->Open(pid) != 0)
            process.reset();
    } else {
        SetResult(false, TShellExecState::Failed);
        InfoFormatter().PrintWin32Error(0x8002,
                                        Platform::Format(u"TVaqShellExecute::Execute - error on call of %s", callText),
                                        static_cast<uint32_t>(error));
        InfoFormatter().Print(0x8002, u"TVaqShellExecute::Execute - failed to call %s; error = 0x%08X ", callText,
                              static_cast<uint32_t>(error));
    }

    if (!process) {
        InfoFormatter().Print(0x8003, u"TVaqShellExecute::Execute got NO handle after call %s)", callText);
        if (error == 0)
            ReapWhenEnded(pid);
    } else if (!c.waitForProcess) {
        ReapWhenEnded(pid);
        std::lock_guard<std::mutex> g(resultLock_);
        result_.handle = std::move(process);
    } else {
        WaitForEnd(*process, callText);
    }
    InfoFormatter().Print(0x8004, u"TVaqShellExecute::Execute END - call of %s", callText);
}

void TVaqShellExecute::WaitForEnd(Platform::TProcessHandle& process, const UnicodeString& callText) {
    const TConfig& c = config_;
    const uint32_t pid = process.ProcessId();
    int error = 0;
    if (!c.pumpMessages) {
        switch (process.WaitFor(c.timeOutMs, error)) {
        case Platform::TProcessWait::Ended:
            InfoFormatter().Print(0x8004, u"TVaqShellExecute::Execute wait for signal handle after call %s done OK",
                                  callText);
            ReadExitCode(pid, callText, false);
            return;
        case Platform::TProcessWait::Timeout:
            InfoFormatter().Print(
                0x8002, u"TVaqShellExecute::Execute - failed to stop process call %s, TIMEOUT, error = 0x%08X ",
                callText, 0u);
            SetResult(false, TShellExecState::TimedOut);
            if (c.endOnTimeOut)
                process.Terminate();
            break;
        case Platform::TProcessWait::Failed:
            InfoFormatter().PrintWin32Error(
                0x8002, Platform::Format(u"TVaqShellExecute::Execute - error on stop process call %s", callText),
                static_cast<uint32_t>(error));
            SetResult(false, TShellExecState::Failed);
            break;
        }
        ReapWhenEnded(pid);
        return;
    }

    // Waits in short steps and dispatches the messages for PumpWnd between them.
    const auto start = TClock::now();
    for (;;) {
        const int64_t left = c.timeOutMs < 0 ? 20 : std::clamp<int64_t>(c.timeOutMs - MsSince(start), 0, 20);
        switch (process.WaitFor(left, error)) {
        case Platform::TProcessWait::Ended:
            InfoFormatter().Print(
                0x8004, u"TVaqShellExecute::Execute/PumpMsgs wait for signal handle after call %s done OK", callText);
            ReadExitCode(pid, callText, true);
            return;
        case Platform::TProcessWait::Failed:
            // A failed wait fails again at once; it ends the wait.
            InfoFormatter().PrintWin32Error(
                0x8002,
                Platform::Format(u"TVaqShellExecute::Execute/PumpMsgs - error on stop process call %s", callText),
                static_cast<uint32_t>(error));
            SetResult(false, TShellExecState::Failed);
            ReapWhenEnded(pid);
            return;
        case Platform::TProcessWait::Timeout:
            break;
        }
        TMsg msg;
        while (::PeekMessage(msg, true, c.pumpWnd))
            ::DispatchMessage(msg);
        if (c.timeOutMs >= 0 && MsSince(start) >= c.timeOutMs) {
            InfoFormatter().Print(
                0x8002,
                u"TVaqShellExecute::Execute/PumpMsgs - failed to stop process call %s, TIMEOUT, error = 0x%08X ",
                callText, 0u);
            SetResult(false, TShellExecState::TimedOut);
            if (c.endOnTimeOut)
                process.Terminate();
            ReapWhenEnded(pid);
            return;
        }
    }
}

void TVaqShellExecute::ReadExitCode(uint32_t processId, const UnicodeString& callText, bool pump) {
    uint32_t code = 0;
    const int error = ReapExitCode(processId, code);
    if (error == 0) {
        {
            std::lock_guard<std::mutex> g(resultLock_);
            result_.exitCode = code;
            result_.success = true;
            result_.state = TShellExecState::Ended;
        }
        InfoFormatter().Print(0x8004, u"TVaqShellExecute::Execute -> request exitcode done ok. code(%u)", code);
        return;
    }
    // Without its exit code the run cannot count as done.
    SetResult(false, TShellExecState::Failed);
    if (pump) {
        InfoFormatter().Print(0x8002,
                              u"TVaqShellExecute::Execute/PumpMsgs - failed to get exitcode for process call %s, "
                              u"TIMEOUT, error = 0x%08X ",
                              callText, static_cast<uint32_t>(error));
        InfoFormatter().PrintWin32Error(
            0x8002,
            Platform::Format(
                u"TVaqShellExecute::Execute/PumpMsgs - error after failed \"get exitcode\" for process call %s",
                callText),
            static_cast<uint32_t>(error));
    } else {
        InfoFormatter().Print(
            0x8002, u"TVaqShellExecute::Execute - failed to get exitcode for process call %s, TIMEOUT, error = 0x%08X ",
            callText, static_cast<uint32_t>(error));
        InfoFormatter().PrintWin32Error(
            0x8002,
            Platform::Format(u"TVaqShellExecute::Execute - error after failed \"get exitcode\" for process call %s",
                             callText),
            static_cast<uint32_t>(error));
    }
}

} // namespace Vaqutil_ns
