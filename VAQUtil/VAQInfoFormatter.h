// The process-wide log engine: message codes, filtering, line layout, output, call tracing and log files.
#pragma once

#include "Platform/Format.h"
#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Vaqinfo_ns {

// Levels: the low four bits of a message code.
constexpr uint32_t VAQ_LVL_COMMON = 0;
constexpr uint32_t VAQ_LVL_CRIT = 1;
constexpr uint32_t VAQ_LVL_ERROR = 2;
constexpr uint32_t VAQ_LVL_WARN = 3;
constexpr uint32_t VAQ_LVL_INFO = 4;
constexpr uint32_t VAQ_LVL_DEBUG = 5;
constexpr uint32_t VAQ_LVL_DEBUGHEAVY = 6;

// Category flags: bits 8 to 31 of a message code and of the filter word.
constexpr uint32_t VAQ_CAT_GENERAL = 0x00000100;
constexpr uint32_t VAQ_CAT_CALLSTACK = 0x00000200;
constexpr uint32_t VAQ_CAT_PAINT = 0x00000400;
constexpr uint32_t VAQ_CAT_SELECTION = 0x00000800;
constexpr uint32_t VAQ_CAT_TYPECAST = 0x00001000;
constexpr uint32_t VAQ_CAT_MSGGEN = 0x00002000;
constexpr uint32_t VAQ_CAT_QL6100 = 0x00004000;
constexpr uint32_t VAQ_CAT_COMM = 0x00008000;
constexpr uint32_t VAQ_CAT_THREADS = 0x00010000;
constexpr uint32_t VAQ_CAT_GUI = 0x00020000;
constexpr uint32_t VAQ_CAT_PLUGIN = 0x00040000;
constexpr uint32_t VAQ_CAT_PLUGINEXT = 0x00080000;
constexpr uint32_t VAQ_CAT_SCRIPT = 0x00100000;
constexpr uint32_t VAQ_CAT_SNMP = 0x00200000;
constexpr uint32_t VAQ_CAT_PROFILING = 0x00400000;
constexpr uint32_t VAQ_CAT_PRINT = 0x00800000;
constexpr uint32_t VAQ_CAT_FITTER = 0x01000000;

// Window messages the engine's hidden window answers.
constexpr uint32_t VAQ_WM_GETTEXT = 0x000D;
constexpr uint32_t VAQ_WM_TIMECHANGE = 0x001E;

// Size of the formatting buffer: a body keeps at most kMaxBody characters.
constexpr size_t kFormatBuffer = 4096;
constexpr size_t kMaxBody = kFormatBuffer - 1;
// Pending text above this many characters is written at once.
constexpr size_t kPendingFlushLimit = 65520;

// The help on the log options that "-debughelp" shows.
const char16_t* DebugHelpText() noexcept;

// The six-character tag of a code's level (bits 0-2 index a table of eight).
const char16_t* LevelTag(uint32_t code) noexcept;

// True when a line of the code passes the filter word.
constexpr bool CodePasses(uint32_t code, uint32_t filter) noexcept {
    return (code & filter & 0xFFFFFFF0u) != 0 && (code & 0xFu) <= (filter & 0xFu);
}

// Where the engine reads its time: the high-resolution counter with its frequency and the wall
// clock. Tests give the engine a clock they drive themselves.
class IVAQClockSource {
public:
    virtual ~IVAQClockSource() = default;
    virtual int64_t Counter() = 0;
    virtual int64_t Frequency() = 0;
    // Microseconds since the Unix epoch.
    virtual int64_t WallMicroseconds() = 0;
};

// The system clocks.
IVAQClockSource& SystemClock();

// One traced call in progress.
struct TVAQStackItem {
    const char16_t* name;
    int64_t start;
};

// The traced calls of one thread; depth also counts calls beyond the maximum depth.
struct TVAQThreadStack {
    std::vector<TVAQStackItem> items;
    int32_t depth = 0;
};

// Scoped guard over one of the engine's re-entrant critical sections.
class TVAQInfoCS {
public:
    TVAQInfoCS(std::recursive_mutex& cs, const char* text) : cs_(cs), text_(text) { cs_.lock(); }
    ~TVAQInfoCS() { cs_.unlock(); }
    TVAQInfoCS(const TVAQInfoCS&) = delete;
    TVAQInfoCS& operator=(const TVAQInfoCS&) = delete;
    const char* Text() const { return text_; }

private:
    std::recursive_mutex& cs_;
    const char* text_;
};

// What the engine is started with.
struct TVAQInfoSettings {
    uint32_t filter = 0;
    uint32_t maxDepth = 50;
    // Non-empty: lines go to dated, numbered log files of this base in logDirectory.
    UnicodeString logFileBase;
    // Folder of the log files (UTF-8, with or without a trailing '/').
    std::string logDirectory;
    // Set inside a loaded module whose host exports the log sink: every line goes to the host.
    bool forwardToHost = false;
    // "name:" of the module the engine runs in; empty in the program.
    UnicodeString moduleName;
    // Start the thread that writes the pending text about once a second.
    bool watchdog = false;
    // The clock; null means the system clocks.
    IVAQClockSource* clock = nullptr;
};

class TVAQInfoWatchDog;

// The switches of the command line that end the start or change what the engine does, and the
// warnings about switches whose values were not taken as written.
struct TVAQCommandSwitches {
    bool debugHelp = false;
    bool version = false;
    bool console = false;
    std::vector<UnicodeString> warnings;
};

// What became of the log files of a run: the path of the file last written (empty when none was),
// and the last failure ("<path>: <reason>"; empty when none).
struct TVAQLogFileReport {
    std::string written;
    std::string failure;
};

// How the process engine is built: the program's own arguments (without the program path), the
// folder of its log files, and whether it runs inside a loaded module.
struct TVAQStartInfo {
    std::vector<UnicodeString> args;
    std::string logDirectory;
    bool inModule = false;
    // File name of the module the engine runs in (inside a module).
    UnicodeString moduleFileName;
    // The program's product name, and its version text for the banner.
    UnicodeString productName = u"VAQ NA2 Config";
    UnicodeString versionText;
    // The program route starts the watchdog thread unless a debugger is attached or this is false.
    bool watchdog = true;
};

// Characters a log file base keeps; every other character becomes "_".
constexpr std::u16string_view kSafeLogBaseChars =
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-#~$!";
UnicodeString SafeLogFileBase(std::u16string_view base);

// One row of a message table: the text belongs to the registering code and is not copied.
struct TVAQMessageRow {
    uint32_t id;
    const char16_t* text;
};

class TVAQInfoFormatter {
public:
    TVAQInfoFormatter();
    ~TVAQInfoFormatter();
    TVAQInfoFormatter(const TVAQInfoFormatter&) = delete;
    TVAQInfoFormatter& operator=(const TVAQInfoFormatter&) = delete;

    // Reads the log options of the command line into the settings and answers the switches.
    static TVAQCommandSwitches ParseCommandLine(const std::vector<UnicodeString>& args, TVAQInfoSettings& settings);
    // Reads "debuglevel" and "debugfilename" of the program's key in the settings store.
    void InitByRegistry(UnicodeString name, TVAQInfoSettings& settings);
    // Builds the engine as the program or a module starts it: options from the command line, the
    // settings store or the host; the start banners; the switches. Answers the exit code when a
    // switch ends the process (-debughelp, version), else -1.
    int Construct(const TVAQStartInfo& info);

    // Takes the settings, calibrates the clock and starts the watchdog when asked. Stop writes
    // what is pending and ends the watchdog; the filter is 0 again afterwards.
    void Start(const TVAQInfoSettings& settings);
    void Stop();
    bool Started() const noexcept { return started_.load(std::memory_order_acquire); }

    // The shared log call. A line the filter rejects costs the two tests and nothing else.
    template <class... A>
    void Print(uint32_t code, std::u16string_view format, const A&... args) {
        if (!CodePasses(code, filter_.load(std::memory_order_relaxed)))
            return;
        if constexpr (sizeof...(A) == 0) {
            PrintArgs(code, format, Platform::TFormatArgs{});
        } else {
            const Platform::TFormatArg list[] = {Platform::TFormatArg(args)...};
            PrintArgs(code, format, Platform::TFormatArgs(list, sizeof...(A)));
        }
    }
    void PrintArgs(uint32_t code, std::u16string_view format, Platform::TFormatArgs args);

    // Writes an already formatted body.
    void Output(uint32_t code, std::u16string_view text);

    uint32_t GetMessageFilter() const noexcept { return filter_.load(std::memory_order_relaxed); }
    uint32_t GetMessageLevel() const noexcept { return GetMessageFilter() & 0xF; }
    uint32_t GetMaxDepth() const noexcept { return maxDepth_; }

    // Milliseconds, microseconds and raw ticks of the high-resolution counter; no lock taken.
    int64_t GetTimeStamp() const;
    int64_t GetTimeStampUs() const;
    int64_t GetRawTimeStamp() const;
    int64_t TicksPerMillisecond() const noexcept { return ticksPerMs_.load(std::memory_order_relaxed); }

    // "yyyy-mm-dd hh:nn:ss." and six (micro) or three fraction digits; counter 0 means now.
    // Date, time and fraction all come from the one counter reading.
    UnicodeString FormatTimeStamp(int64_t counter, bool micro);
    void CalibrateClock();

    // The system's text of an error number, and log lines about a failed system call.
    UnicodeString GetWin32ErrorText(uint32_t error);
    void PrintWin32Error(uint32_t code, std::u16string_view text, uint32_t error);
    void PrintWin32ErrorText(uint32_t code, uint32_t error);

    // The procedure of the engine's hidden window: WM_GETTEXT and WM_TIMECHANGE.
    intptr_t WndProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);

    // Call tracing (TVAQFI) and the per-thread stacks.
    void EnterFunction(const char16_t* name);
    void LeaveFunction();
    // Traced calls of the calling thread: stored items and open guards.
    size_t StackSize();
    int32_t StackDepth();

    // The message table and the display of messages.
    bool RegisterMessages(const TVAQMessageRow* rows, int count);
    template <class... A>
    int ShowMessageID(uint32_t id, std::u16string_view buttons, const A&... args) {
        return DisplayMessage(id, MessageTextArgs(id, Args(args...)), buttons);
    }
    template <class... A>
    UnicodeString GetMessageText(uint32_t id, const A&... args) {
        return Platform::Format(u"%08X: ", id) + MessageTextArgs(id, Args(args...));
    }
    int DisplayMessage(uint32_t id, const UnicodeString& text, std::u16string_view buttons);
    int LogMessageOnly(uint32_t id, const UnicodeString& text, std::u16string_view buttons);
    // show false: messages are only logged and answered at once.
    void SetMessageDisplay(bool show) noexcept { quiet_.store(!show); }
    bool MessageDisplay() const noexcept { return !quiet_.load(); }
    // The registered text of an id, or null.
    const char16_t* FindMessage(uint32_t id);
    // The registered text formatted with the arguments, or "Unknown error".
    UnicodeString MessageTextArgs(uint32_t id, Platform::TFormatArgs args);

    // The terminal: WriteLn makes sure the process can write to one; the reports go there.
    bool WriteLn();
    void WriteConsole(std::u16string_view text);
    // The version report, its last line ended; false when it could not be written whole.
    bool PrintVersion();
    void PrintVAQArtifactInfos();
    void ReleaseConsole();
    bool HasConsole() const noexcept { return console_; }

    // Log files.
    void Flush();
    void SaveStrings();
    UnicodeString GetLogFileName(int32_t number);
    std::string FindLogFilePath();
    int32_t RunningNumber() const noexcept { return runningNumber_.load(); }
    // The log file last written, and the last failure to write one, since Start.
    TVAQLogFileReport LogFileReport();
    UnicodeString PendingText();

private:
    template <class... A>
    struct TArgList {
        Platform::TFormatArg list[sizeof...(A) == 0 ? 1 : sizeof...(A)];
        operator Platform::TFormatArgs() const { return Platform::TFormatArgs(list, sizeof...(A)); }
    };
    template <class... A>
    static TArgList<A...> Args(const A&... args) {
        if constexpr (sizeof...(A) == 0)
            return TArgList<>{{Platform::TFormatArg(0)}};
        else
            return TArgList<A...>{{Platform::TFormatArg(args)...}};
    }
    void RegisterBuiltInMessages();

    // The prefix "<%04x> TAG " with one fill character per traced call (and one more blank).
    UnicodeString MakeLinePrefix(char16_t fill, std::u16string_view tag);
    TVAQThreadStack& ThreadStack();
    void WriteLine(int64_t counter, std::u16string_view line);

    struct TCalibration {
        int64_t counter = 0;
        int64_t wallMicroseconds = 0;
    };

    std::atomic<bool> started_{false};
    std::atomic<uint32_t> filter_{0};
    std::map<uint32_t, TVAQThreadStack> threadStacks_;
    std::atomic<int64_t> ticksPerMs_{0};
    std::atomic<int64_t> ticksPerUs_{0};
    uint32_t maxDepth_ = 50;
    std::mutex calibrationLock_;
    TCalibration calibration_;
    UnicodeString pendingText_;
    UnicodeString moduleName_;
    std::string logDirectory_;
    UnicodeString logFileBase_;
    bool forwardToHost_ = false;
    // The clock in use; Start sets it and Stop puts the system clocks back, so a clock that a
    // caller handed in is never read after the run it was given for.
    std::atomic<IVAQClockSource*> clock_{nullptr};
    IVAQClockSource& Clock() const { return *clock_.load(std::memory_order_acquire); }
    std::recursive_mutex lineLock_;
    std::recursive_mutex fileLock_;
    std::mutex writeLock_; // the log file writes and what they report
    std::string logWritten_;
    std::string logFailure_;
    std::string logFolderFailure_;
    std::unique_ptr<TVAQInfoWatchDog> watchdog_;
    std::atomic<int32_t> runningNumber_{0};
    std::atomic<bool> quiet_{false};
    uintptr_t hiddenWindow_ = 0;
    bool console_ = false;
    std::map<uint32_t, const char16_t*> messages_;
};

// The one engine of the process. It exists (with the filter 0) before the program entry starts it
// and after it is stopped, so a log call is always safe.
TVAQInfoFormatter& InfoFormatter();
// True while the process engine is started.
bool InfoFormatterActive();

// The application's status line; until there is one, the text is a log line "Status: <text>".
inline void ShowStatusText(std::u16string_view text) {
    InfoFormatter().Print(0x2005, u"Status: %s", UnicodeString(text));
}

// Scope object that traces the entry and exit of a named function (the name must outlive it).
class TVAQFI {
public:
    explicit TVAQFI(const char16_t* name) { InfoFormatter().EnterFunction(name); }
    ~TVAQFI() { InfoFormatter().LeaveFunction(); }
    TVAQFI(const TVAQFI&) = delete;
    TVAQFI& operator=(const TVAQFI&) = delete;
};

// Gives a terminal its prompt back after a batch run: ends the batch's output with a line break when
// standard output is a terminal, and does nothing otherwise. Nothing is injected into any input.
void SendEnterKey();

} // namespace Vaqinfo_ns

// The shared log call on the process engine.
template <class... A>
inline void VAQLog(uint32_t code, std::u16string_view format, const A&... args) {
    Vaqinfo_ns::InfoFormatter().Print(code, format, args...);
}
