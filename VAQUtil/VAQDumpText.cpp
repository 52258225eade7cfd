// The dump text file of assertion and exception reports, with a form that a signal handler can use.
#include "VAQUtil/VAQDumpText.h"

#include "VAQUtil/VAQLogFolder.h"

#include "Platform/FileIO.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/ProgramInfo.h"
#include "Platform/StackTrace.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vaqinfo_ns {

namespace {

constexpr char kRule[] = "\n----------------------------------------------------------\n"; // 58 "-"
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Outside texts (paths, command lines) are UTF-8 as a rule; bytes that are not are read as code page 1252.
UnicodeString DumpOutsideText(const std::string& text) {
    return UnicodeString(Platform::OutsideTextToUtf16(text));
}

// The program file's name without its first ".EXE" in any case.
std::string ProgramBaseName() {
    std::string name = Platform::GetProgramPath();
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    for (size_t i = 0; i + 4 <= name.size(); ++i) {
        if (name[i] == '.' && (name[i + 1] | 0x20) == 'e' && (name[i + 2] | 0x20) == 'x' &&
            (name[i + 3] | 0x20) == 'e') {
            name.erase(i, 4);
            break;
        }
    }
    return name;
}

// Opens for appending; a new (empty) file first gets the byte-order mark. A link planted at the
// name, or a file of another user, is refused.
int OpenForAppend(const char* path) noexcept {
    return OpenLogFileForAppend(path);
}

// "yyyy-mm-dd hh:nn:ss.zzz" of the wall clock shifted by the UTC offset, without any library call
// that a signal handler must avoid.
void AddSignalTimeStamp(Platform::TSignalSafeText& t, long utcOffset) noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int64_t seconds = static_cast<int64_t>(now.tv_sec) + utcOffset;
    const int64_t millis = now.tv_nsec / 1000000;
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Civil date from the day number (days since 1970-01-01).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    auto two = [&t](int64_t v) {
        t.AddChar(static_cast<char>('0' + v / 10 % 10)).AddChar(static_cast<char>('0' + v % 10));
    };
    t.AddUnsigned(static_cast<uint64_t>(year)).AddChar('-');
    two(month);
    t.AddChar('-');
    two(day);
    t.AddChar(' ');
    two(secondOfDay / 3600);
    t.AddChar(':');
    two(secondOfDay / 60 % 60);
    t.AddChar(':');
    two(secondOfDay % 60);
    t.AddChar('.').AddChar(static_cast<char>('0' + millis / 100)).AddChar(static_cast<char>('0' + millis / 10 % 10));
    t.AddChar(static_cast<char>('0' + millis % 10));
}

std::string DumpFilePath(const std::string& folder) {
    if (folder.empty())
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + ProgramBaseName() + "-" + std::to_string(::getpid()) + ".DMP";
}

void CopyCut(char* target, size_t capacity, const std::string& source) {
    const size_t n = source.size() < capacity - 1 ? source.size() : capacity - 1;
    std::memcpy(target, source.data(), n);
    target[n] = 0;
}

} // namespace

void TVAQDumpText::SetFolder(const std::string& utf8Folder) {
    {
        std::lock_guard<std::mutex> g(lock_);
        folder_ = utf8Folder;
        while (folder_.size() > 1 && folder_.back() == '/')
            folder_.pop_back();
    }
    if (prepared_.load())
        RenderSignalState();
}

std::string TVAQDumpText::Folder() const {
    std::lock_guard<std::mutex> g(lock_);
    return folder_;
}

void TVAQDumpText::SetVersionReportProvider(std::function<UnicodeString()> provider) {
    {
        std::lock_guard<std::mutex> g(lock_);
        provider_ = std::move(provider);
    }
    if (prepared_.load())
        RenderSignalState();
}

std::string TVAQDumpText::FilePath() const {
    return DumpFilePath(Folder());
}

UnicodeString TVAQDumpText::Header() const {
    std::function<UnicodeString()> provider;
    {
        std::lock_guard<std::mutex> g(lock_);
        provider = provider_;
    }
    // The provider is called without the lock: it may itself report into the dump.
    const UnicodeString version = provider ? provider() : UnicodeString();
    const UnicodeString rule = UnicodeString::FromAnsi(kRule);
    return rule + u"\nApplication infos" + rule +
           Platform::Format(u"\n\n[AppPath] %s\n\n[CmdLine] %s\n\nVersion data:\n%s\n",
                            DumpOutsideText(Platform::GetProgramPath()),
                            DumpOutsideText(Platform::GetCommandLineText()), version);
}

void TVAQDumpText::Append(const UnicodeString& text) {
    const int call = calls_.fetch_add(1);
    if (call >= kDumpTextMaxCalls)
        return;
    UnicodeString out;
    if (call == 0)
        out = Header();
    out += UnicodeString::FromAnsi(kRule);
    out += InfoFormatter().FormatTimeStamp(0, false);
    out += u"\n";
    out += text;
    const std::string bytes = out.ToUtf8();

    // One writer at a time, so the header comes before the reports of other threads.
    std::lock_guard<std::mutex> g(lock_);
    const std::string path = DumpFilePath(folder_);
    const int fd = path.empty() ? -1 : OpenForAppend(path.c_str());
    if (fd < 0) {
        Platform::OutputDebugString(text);
        return;
    }
    const bool ok = Platform::WriteAll(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (!ok)
        Platform::OutputDebugString(text);
}

void TVAQDumpText::PrepareForSignals() {
    RenderSignalState();
    prepared_.store(true);
}

void TVAQDumpText::RenderSignalState() {
    const std::string header = Header().ToUtf8();
    const std::string program = ProgramBaseName();
    const time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    std::lock_guard<std::mutex> g(lock_);
    CopyCut(signalFolder_, sizeof signalFolder_, folder_);
    CopyCut(signalProgram_, sizeof signalProgram_, program);
    CopyCut(signalHeader_, sizeof signalHeader_, header);
    signalHeaderLength_ = std::strlen(signalHeader_);
    signalUtcOffset_ = local.tm_gmtoff;
}

void TVAQDumpText::AppendFromSignal(const char* utf8, size_t length) noexcept {
    if (!prepared_.load())
        return;
    const int call = calls_.fetch_add(1);
    if (call >= kDumpTextMaxCalls)
        return;
    char path[4700];
    Platform::TSignalSafeText p(path, sizeof path);
    p.Add(signalFolder_).AddChar('/').Add(signalProgram_).AddChar('-').AddUnsigned(static_cast<uint64_t>(::getpid()));
    p.Add(".DMP");
    const int fd = signalFolder_[0] && !p.Cut() ? OpenForAppend(path) : -1;
    if (fd < 0) {
        Platform::WriteAll(STDERR_FILENO, utf8, length);
        return;
    }
    if (call == 0)
        Platform::WriteAll(fd, signalHeader_, signalHeaderLength_);
    char stamp[128];
    Platform::TSignalSafeText t(stamp, sizeof stamp);
    t.Add(kRule);
    AddSignalTimeStamp(t, signalUtcOffset_);
    t.AddChar('\n');
    Platform::WriteAll(fd, t.Data(), t.Size());
    Platform::WriteAll(fd, utf8, length);
    ::close(fd);
}

TVAQDumpText& DumpText() {
    // Never destroyed: reports can come until the very end of the process.
    static TVAQDumpText* dump = new TVAQDumpText;
    return *dump;
}

void AppendDumpText(const UnicodeString& text) {
    DumpText().Append(text);
}

void SetDumpTextFolder(std::string utf8Folder) {
    DumpText().SetFolder(utf8Folder);
}

void SetDumpVersionReportProvider(std::function<UnicodeString()> provider) {
    DumpText().SetVersionReportProvider(std::move(provider));
}

} // namespace Vaqinfo_ns
