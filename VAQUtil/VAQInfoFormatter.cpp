// The process-wide log engine: filtering, line layout, time stamps, call tracing and log files.
#include "VAQUtil/VAQInfoFormatter.h"

#include "Platform/DateTime.h"
#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/FileIO.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQInfoWatchDog.h"
#include "VAQUtil/VAQLogFolder.h"
#include "VAQUtil/VaqInfoFmtrShared.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Vaqinfo_ns {

namespace {

class TSystemClock final : public IVAQClockSource {
public:
    int64_t Counter() override { return Platform::QueryPerformanceCounter(); }
    int64_t Frequency() override { return Platform::QueryPerformanceFrequency(); }
    int64_t WallMicroseconds() override { return Platform::WallClockMicroseconds(); }
};

constexpr int64_t kLogFileLimit = 52428800; // 50 MiB
constexpr int64_t kRecalibrateSeconds = 60;

} // namespace

IVAQClockSource& SystemClock() {
    static TSystemClock clock;
    return clock;
}

const char16_t* LevelTag(uint32_t code) noexcept {
    static const char16_t* const kTags[8] = {u"COMMON", u"CRIT  ", u"ERROR ", u"WARN  ",
                                             u"INFO  ", u"DEBUG ", u"DEBUG ", u"DEBUG "};
    return kTags[code & 7];
}

TVAQInfoFormatter::TVAQInfoFormatter() : clock_(&SystemClock()) {}

TVAQInfoFormatter::~TVAQInfoFormatter() {
    Stop();
}

void TVAQInfoFormatter::Start(const TVAQInfoSettings& settings) {
    Stop();
    clock_.store(settings.clock ? settings.clock : &SystemClock(), std::memory_order_release);
    maxDepth_ = settings.maxDepth & 0xFF;
    logFileBase_ = settings.logFileBase;
    logDirectory_ = settings.logDirectory;
    if (!logDirectory_.empty() && logDirectory_.back() != '/')
        logDirectory_ += '/';
    {
        std::lock_guard<std::mutex> g(writeLock_);
        logWritten_.clear();
        logFailure_.clear();
        logFolderFailure_.clear();
        if (!logFileBase_.empty() && !logDirectory_.empty()) {
            const std::string reason = PrepareLogFolder(logDirectory_.substr(0, logDirectory_.size() - 1));
            if (!reason.empty())
                logFolderFailure_ = logFailure_ =
                    "the log folder " + logDirectory_.substr(0, logDirectory_.size() - 1) + ": " + reason;
        }
    }
    moduleName_ = settings.moduleName;
    forwardToHost_ = settings.forwardToHost;
    CalibrateClock();
    if (settings.watchdog && !forwardToHost_)
        watchdog_ = std::make_unique<TVAQInfoWatchDog>([this] { SaveStrings(); });
    RegisterBuiltInMessages();
    filter_.store(settings.filter, std::memory_order_relaxed);
    started_.store(true, std::memory_order_release);
}

void TVAQInfoFormatter::Stop() {
    if (!started_.load(std::memory_order_acquire))
        return;
    Print(VAQ_CAT_GENERAL, u"RUNTIME PROTOCOL STOPPED");
    started_.store(false, std::memory_order_release);
    Flush();
    if (watchdog_) {
        watchdog_->Stop(); // its last pass writes the pending text
        watchdog_.reset();
    } else if (!logFileBase_.empty()) {
        SaveStrings();
    }
    filter_.store(0, std::memory_order_relaxed);
    TVAQInfoCS guard(lineLock_, "Stop");
    threadStacks_.clear();
    messages_.clear();
    if (hiddenWindow_) {
        DeallocateHWnd(hiddenWindow_);
        hiddenWindow_ = 0;
    }
    ReleaseConsole();
    clock_.store(&SystemClock(), std::memory_order_release);
    CalibrateClock();
}

void TVAQInfoFormatter::PrintArgs(uint32_t code, std::u16string_view format, Platform::TFormatArgs args) {
    char16_t buffer[kFormatBuffer];
    const size_t n = Platform::FormatArgsTo(buffer, kFormatBuffer, format, args);
    Output(code, std::u16string_view(buffer, n));
}

void TVAQInfoFormatter::Output(uint32_t code, std::u16string_view text) {
    if (forwardToHost_) {
        ForwardLogToHost(u"IFF", code, text);
        return;
    }
    const uint32_t filter = filter_.load(std::memory_order_relaxed);
    if ((code & filter & 0xFFFFFF00u) == 0)
        return;
    if ((code & 0xFFu) > (filter & 0xFFu))
        return;
    const int64_t counter = Clock().Counter();
    TVAQInfoCS guard(lineLock_, "Output");
    try {
        if (text.size() >= 14 && (text[13] == u'<' || text[13] == u'>')) {
            WriteLine(counter, text);
        } else {
            UnicodeString line = MakeLinePrefix(u' ', LevelTag(code));
            line.append(text);
            WriteLine(counter, line);
        }
    } catch (...) {
        Platform::OutputDebugString(u"InfoFormatter:: Error while formatting the message!");
    }
}

TVAQThreadStack& TVAQInfoFormatter::ThreadStack() {
    return threadStacks_[Platform::GetCurrentThreadId()];
}

UnicodeString TVAQInfoFormatter::MakeLinePrefix(char16_t fill, std::u16string_view tag) {
    TVAQInfoCS guard(lineLock_, "MakeLinePrefix");
    const size_t depth = ThreadStack().items.size();
    const uint32_t tid = Platform::GetCurrentThreadId() & 0xFFFF;
    if (depth == 0)
        return Platform::Format(u"<%04x> %s ", tid, tag);
    return Platform::Format(u"<%04x> %s %s ", tid, tag, std::u16string(depth, fill));
}

void TVAQInfoFormatter::WriteLine(int64_t counter, std::u16string_view line) {
    const UnicodeString stamp = FormatTimeStamp(counter, true);
    if (!logFileBase_.empty()) {
        TVAQInfoCS guard(fileLock_, "WriteLine");
        pendingText_.append(stamp).append(u" ").append(line).push_back(u'\n');
        if (pendingText_.size() > kPendingFlushLimit)
            Flush();
        return;
    }
    UnicodeString out(stamp);
    out.append(u" ").append(moduleName_).append(u" ").append(line);
    Platform::OutputDebugString(out);
}

int64_t TVAQInfoFormatter::GetRawTimeStamp() const {
    return Clock().Counter();
}

int64_t TVAQInfoFormatter::GetTimeStamp() const {
    const int64_t t = ticksPerMs_.load(std::memory_order_relaxed);
    return t ? Clock().Counter() / t : 0;
}

int64_t TVAQInfoFormatter::GetTimeStampUs() const {
    const int64_t t = ticksPerUs_.load(std::memory_order_relaxed);
    return t ? Clock().Counter() / t : 0;
}

void TVAQInfoFormatter::CalibrateClock() {
    const int64_t frequency = Clock().Frequency();
    ticksPerUs_.store(frequency / 1000000 > 0 ? frequency / 1000000 : 1, std::memory_order_relaxed);
    ticksPerMs_.store(frequency / 1000 > 0 ? frequency / 1000 : 1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> g(calibrationLock_);
    calibration_.wallMicroseconds = Clock().WallMicroseconds();
    calibration_.counter = Clock().Counter();
}

UnicodeString TVAQInfoFormatter::FormatTimeStamp(int64_t counter, bool micro) {
    if (counter == 0)
        counter = Clock().Counter();
    if (ticksPerUs_.load(std::memory_order_relaxed) == 0)
        CalibrateClock();
    const int64_t ticksPerUs = ticksPerUs_.load(std::memory_order_relaxed);
    TCalibration c;
    {
        std::lock_guard<std::mutex> g(calibrationLock_);
        c = calibration_;
    }
    // The system sends no notice when its time is set; follow the wall clock again now and then.
    if (counter - c.counter > kRecalibrateSeconds * 1000000 * ticksPerUs) {
        CalibrateClock();
        std::lock_guard<std::mutex> g(calibrationLock_);
        c = calibration_;
    }
    // Date, time and fraction all come from this one reading, so a stamp never runs backwards
    // across a second boundary.
    const int64_t wall = c.wallMicroseconds + (counter - c.counter) / ticksPerUs;
    int64_t fraction = wall % 1000000;
    if (fraction < 0)
        fraction += 1000000;
    UnicodeString text = Platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.", Platform::LocalParts(wall));
    if (micro)
        text += Platform::Format(u"%06lld", fraction);
    else
        text += Platform::Format(u"%03lld", fraction / 1000);
    return text;
}

UnicodeString TVAQInfoFormatter::GetWin32ErrorText(uint32_t error) {
    const char* text = strerrordesc_np(static_cast<int>(error));
    UnicodeString result = text ? UnicodeString::FromAnsi(text)
                                : Platform::Format(u"Win32 ErrMsg Format Failed. Orig. ErrCode: 0x%08X", error);
    Platform::OutputDebugString(result);
    return result;
}

void TVAQInfoFormatter::PrintWin32Error(uint32_t code, std::u16string_view text, uint32_t error) {
    if (!CodePasses(code, GetMessageFilter()))
        return;
    Print(code, u"%s : Error(0x%08X): %s, ", text, error, GetWin32ErrorText(error));
    Flush();
}

void TVAQInfoFormatter::PrintWin32ErrorText(uint32_t code, uint32_t error) {
    if (!CodePasses(code, GetMessageFilter()))
        return;
    Print(code, u"%s", GetWin32ErrorText(error));
}

intptr_t TVAQInfoFormatter::WndProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case VAQ_WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        const size_t size = wParam;
        if (!buffer || size == 0)
            return 0;
        const UnicodeString text = Platform::Format(u"TVAQInfoFormatter(0x%08x)", reinterpret_cast<uintptr_t>(this));
        const size_t n = text.size() < size ? text.size() : size;
        std::memcpy(buffer, text.data(), n * sizeof(char16_t));
        buffer[n < size ? n : size - 1] = 0;
        buffer[size - 1] = 0;
        return static_cast<intptr_t>(n);
    }
    case VAQ_WM_TIMECHANGE:
        CalibrateClock();
        return 0;
    default:
        return 0;
    }
}

void TVAQInfoFormatter::EnterFunction(const char16_t* name) {
    const uint32_t filter = GetMessageFilter();
    if (!(filter & VAQ_CAT_CALLSTACK))
        return;
    TVAQInfoCS guard(lineLock_, "EnterFunction");
    TVAQThreadStack& stack = ThreadStack();
    const uint32_t old = static_cast<uint32_t>(stack.depth);
    stack.depth = static_cast<int32_t>(old + 1);
    if (old < maxDepth_) {
        stack.items.push_back({name, Clock().Counter()});
        if ((filter & 0xFF) >= 5) {
            UnicodeString line = MakeLinePrefix(u'>', u"STACK");
            line.append(u" ").append(name ? name : u"");
            Output(filter, line);
        }
    }
}

void TVAQInfoFormatter::LeaveFunction() {
    const uint32_t filter = GetMessageFilter();
    if (!(filter & VAQ_CAT_CALLSTACK))
        return;
    TVAQInfoCS guard(lineLock_, "LeaveFunction");
    TVAQThreadStack& stack = ThreadStack();
    const uint32_t old = static_cast<uint32_t>(stack.depth);
    stack.depth = static_cast<int32_t>(old - 1);
    if (old > maxDepth_ || stack.items.empty())
        return;
    if ((filter & 0xFF) >= 5) {
        const TVAQStackItem& item = stack.items.back();
        const int64_t elapsed = (Clock().Counter() - item.start) / ticksPerMs_.load(std::memory_order_relaxed);
        UnicodeString line = MakeLinePrefix(u'<', u"STACK");
        line.append(u" ").append(item.name ? item.name : u"").append(u" ").append(u" (");
        line.append(IntToStr(elapsed)).append(u"ms)");
        Output(filter, line);
        if (elapsed >= 200)
            Print(VAQ_CAT_THREADS | VAQ_LVL_WARN, u"!!!! LONG TERM call (%lli ms)", elapsed);
    }
    stack.items.pop_back();
}

size_t TVAQInfoFormatter::StackSize() {
    TVAQInfoCS guard(lineLock_, "StackSize");
    return ThreadStack().items.size();
}

int32_t TVAQInfoFormatter::StackDepth() {
    TVAQInfoCS guard(lineLock_, "StackDepth");
    return ThreadStack().depth;
}

void TVAQInfoFormatter::Flush() {
    if (logFileBase_.empty())
        return;
    TVAQInfoCS guard(fileLock_, "Flush");
    if (watchdog_)
        watchdog_->Signal();
    else
        SaveStrings();
}

UnicodeString TVAQInfoFormatter::PendingText() {
    TVAQInfoCS guard(fileLock_, "PendingText");
    return pendingText_;
}

UnicodeString TVAQInfoFormatter::GetLogFileName(int32_t number) {
    const UnicodeString date =
        Platform::FormatDateTime(u"yyyy-mm-dd", Platform::LocalParts(Clock().WallMicroseconds()));
    return Platform::Format(u"%s-%s-%04d-%04d.log", logFileBase_, date, number, static_cast<int>(::getpid() & 0xFFFF));
}

std::string TVAQInfoFormatter::FindLogFilePath() {
    namespace fs = std::filesystem;
    int32_t number = runningNumber_.load();
    if (number >= 100) {
        for (int32_t old = number - 100; old <= number - 81; ++old) {
            std::error_code ec;
            fs::remove(logDirectory_ + GetLogFileName(old).ToUtf8(), ec);
        }
    }
    const uint64_t deadline = Platform::GetTickCount64() + 1000;
    for (;;) {
        const std::string path = logDirectory_ + GetLogFileName(number).ToUtf8();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || st.st_size <= kLogFileLimit) {
            runningNumber_.store(number);
            return path;
        }
        ++number;
        runningNumber_.store(number);
        if (Platform::GetTickCount64() >= deadline)
            return std::string();
    }
}

void TVAQInfoFormatter::SaveStrings() {
    std::string path = logFileBase_.empty() ? std::string() : FindLogFilePath();
    UnicodeString text;
    {
        TVAQInfoCS guard(fileLock_, "SaveStrings");
        if (!path.empty())
            text.swap(pendingText_);
        pendingText_.clear();
    }
    if (text.empty())
        return;
    std::lock_guard<std::mutex> g(writeLock_);
    if (!logFolderFailure_.empty()) {
        Platform::OutputDebugString(u"TVAQInfoFormatter::SaveStrings Unable to write to Log File!");
        return;
    }
    // Never through a link planted at the name (symbolic or a second hard link), never into another
    // user's file: a planted link is left alone and the log goes to the next fresh name beside it.
    int fd = OpenLogFileForAppend(path.c_str());
    int error = fd < 0 ? errno : 0;
    for (int attempt = 0; fd < 0 && (error == ELOOP || error == EMLINK) && attempt < 16; ++attempt) {
        const int32_t number = runningNumber_.fetch_add(1) + 1;
        const std::string fresh = logDirectory_ + GetLogFileName(number).ToUtf8();
        struct stat st {};
        if (::lstat(fresh.c_str(), &st) == 0)
            continue;
        fd = OpenLogFileForAppend(fresh.c_str());
        error = fd < 0 ? errno : 0;
        if (fd >= 0)
            path = fresh;
    }
    if (fd >= 0) {
        const std::string utf8 = text.ToUtf8();
        if (!Platform::WriteAll(fd, utf8.data(), utf8.size()))
            error = errno ? errno : EIO;
        if (::close(fd) != 0 && !error)
            error = errno;
    }
    if (error) {
        const std::string reason = error == ELOOP    ? "is a symbolic link"
                                   : error == EMLINK ? "has another name (a hard link)"
                                   : error == EPERM  ? "belongs to another user"
                                   : error == EINVAL ? "is not a regular file"
                                                     : SystemReason(error);
        logFailure_ = path + ": " + reason;
        Platform::OutputDebugString(u"TVAQInfoFormatter::SaveStrings Unable to write to Log File!");
        return;
    }
    logWritten_ = path;
}

TVAQLogFileReport TVAQInfoFormatter::LogFileReport() {
    std::lock_guard<std::mutex> g(writeLock_);
    return {logWritten_, logFailure_};
}

TVAQInfoFormatter& InfoFormatter() {
    // Built on first use and never destroyed, so that code running at the very end of the process
    // can still call it safely; the program entry starts and stops it explicitly.
    static TVAQInfoFormatter* engine = new TVAQInfoFormatter;
    return *engine;
}

bool InfoFormatterActive() {
    return InfoFormatter().Started();
}

} // namespace Vaqinfo_ns

extern "C" __attribute__((visibility("default"))) void VIFF_Log(const char16_t* source, uint32_t code,
                                                                const char16_t* text) {
    // A module may pass null for either text; it logs as empty.
    Vaqinfo_ns::InfoFormatter().Print(code, u"%s %s", source ? source : u"", text ? text : u"");
}

extern "C" __attribute__((visibility("default"))) uint32_t VIFF_GetMsgFilter() {
    return Vaqinfo_ns::InfoFormatter().GetMessageFilter();
}
