// The log engine's terminal: making sure the process can write to one, the version and build reports.
#include "Platform/Encoding.h"
#include "Platform/FileIO.h"
#include "VAQUtil/VAQFileVersion.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQVersionData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vaqinfo_ns {

namespace {

// Record of one build artifact as the export VAQGetArtifactInfo hands it out.
struct TVAQArtifactInfo {
    uint32_t reserved1;
    uint32_t moduleVersion;
    uint32_t reserved2;
    uint32_t scmLC;
    uint32_t compilerVersion;
    uint8_t debugBuild;
    int32_t nameLength;
    int32_t buildTimeLength;
    int32_t scmPathLength;
    const char16_t* text;
};

using TGetArtifactInfo = int (*)(int index, int size, void* buffer);

} // namespace

bool TVAQInfoFormatter::WriteLn() {
    if (console_)
        return true;
    for (uint32_t attempt = 0; attempt < 4; ++attempt) {
        struct stat st {};
        const unsigned type = ::fstat(STDOUT_FILENO, &st) == 0 ? (st.st_mode & S_IFMT) >> 12 : 0;
        Print(0x104, u"TVAQInfoFormatter::WriteLn - Filetype-StdOut(%u)", type);
        if (Platform::WriteAll(STDOUT_FILENO, "\nCONSOLE TEST")) {
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            console_ = true;
            return true;
        }
        PrintWin32Error(0x102,
                        Platform::Format(u"TVAQInfoFormatter::WriteLn - test default console-handle(0x%08x) stdout "
                                         u"after init(%u) failed, error(0x%08X)",
                                         STDOUT_FILENO, attempt, static_cast<uint32_t>(errno)),
                        static_cast<uint32_t>(errno));
        bool attached = false;
        if (attempt == 0) {
            // The terminal of the process that started us.
            Print(0x104, u"TVAQInfoFormatter::WriteLn - Try to attached to console of parent process ...");
            const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0) {
                attached = ::dup2(fd, STDOUT_FILENO) >= 0;
                if (attached)
                    ::dup2(fd, STDERR_FILENO);
                ::close(fd);
                if (attached)
                    Platform::WriteAll(STDOUT_FILENO, "\nAttachedConsole-ParentProcess");
            }
        } else if (attempt == 1) {
            // A process has no terminal of its own to attach to here.
            Print(0x104, u"TVAQInfoFormatter::WriteLn - Try to attached to console of this process id(%u) ...",
                  static_cast<uint32_t>(::getpid()));
        } else if (attempt == 2) {
            // Opening a terminal window of our own is the window layer's business, not the log's.
            Print(0x104, u"TVAQInfoFormatter::WriteLn - Allocated new Console for this process ...");
        }
        if (!attached) {
            PrintWin32Error(0x102,
                            Platform::Format(u"TVAQInfoFormatter::WriteLn - console init(%u) failed, error(0x%08X)",
                                             attempt, static_cast<uint32_t>(errno)),
                            static_cast<uint32_t>(errno));
            continue;
        }
        Print(0x104, u"TVAQInfoFormatter::WriteLn - got a console, test it ...");
        if (Platform::WriteAll(STDOUT_FILENO, "\nCONSOLE TEST")) {
            Print(0x104, u"TVAQInfoFormatter::WriteLn - console tested ok, init c and c++ handles ...");
            Platform::WriteAll(STDOUT_FILENO, "\nConsole-Init c and c++ handles");
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            Platform::WriteAll(STDOUT_FILENO, "\nConsole reinit done");
            console_ = true;
            return true;
        }
        PrintWin32Error(
            0x102,
            Platform::Format(
                u"TVAQInfoFormatter::WriteLn - test console-handle(0x%08x) stdout after init(%u) failed, error(0x%08X)",
                STDOUT_FILENO, attempt, static_cast<uint32_t>(errno)),
            static_cast<uint32_t>(errno));
    }
    return false;
}

void TVAQInfoFormatter::WriteConsole(std::u16string_view text) {
    if (console_)
        Platform::WriteAll(STDOUT_FILENO, Platform::Utf16ToUtf8(text));
}

bool TVAQInfoFormatter::PrintVersion() {
    if (!WriteLn())
        return false;
    Vaqutil_ns::PrintVersionInfo(Vaqutil_ns::ProgramFilePath());
    const bool Written = !std::ferror(stdout);
    PrintVAQArtifactInfos();
    return Platform::WriteAll(STDOUT_FILENO, "\n") && Written;
}

void TVAQInfoFormatter::PrintVAQArtifactInfos() {
    void* self = dlopen(nullptr, RTLD_LAZY);
    auto get = self ? reinterpret_cast<TGetArtifactInfo>(dlsym(self, "VAQGetArtifactInfo")) : nullptr;
    if (self)
        dlclose(self);
    if (!get) {
        PrintWin32Error(0x102, u"TVAQInfoFormatter::ReadArtifactInfos - GetProcAddress for(VAQGetArtifactInfo) failed",
                        ENOSYS);
        Print(0x104,
              u"TVAQInfoFormatter::PrintVAQArtifactInfos - Got NO \"VAQGetArtifactInfo\" proc-address from module.");
        return;
    }
    struct TRow {
        UnicodeString cells[8];
        uint32_t version;
    };
    std::vector<TRow> rows;
    for (int index = 0;; ++index) {
        const int size = get(index, 0, nullptr);
        if (size != 2)
            break;
        TVAQArtifactInfo info{};
        if (get(index, static_cast<int>(sizeof info), &info) != 3)
            break;
        const std::u16string_view text(
            info.text ? info.text : u"",
            info.text ? static_cast<size_t>(info.nameLength + info.buildTimeLength + info.scmPathLength) / 2 : 0);
        const size_t n = static_cast<size_t>(info.nameLength) / 2, b = static_cast<size_t>(info.buildTimeLength) / 2;
        TRow row;
        row.cells[0] = IntToStr(static_cast<int64_t>(rows.size()));
        row.cells[1] = UnicodeString(text.substr(0, n));
        row.cells[2] = Platform::Format(u"0x%08X", info.moduleVersion);
        row.cells[3] = info.debugBuild ? u"YES" : u"NO";
        row.cells[4] = UnicodeString(text.substr(std::min(n, text.size()), b));
        row.cells[5] = Platform::Format(u"0x%08X", info.compilerVersion);
        row.cells[6] = UnicodeString(text.substr(std::min(n + b, text.size())));
        row.cells[7] = Platform::Format(u"%u", info.scmLC);
        row.version = info.moduleVersion;
        rows.push_back(std::move(row));
    }
    if (!WriteLn())
        return;
    static const char16_t* const kHeader[8] = {u"ser. so.",  u"mod name",       u"mod vers.", u"IsDebug",
                                               u"buildtime", u"compiler vers.", u"SCM-Path",  u"SCM LC"};
    size_t widths[8];
    for (int c = 0; c < 8; ++c) {
        widths[c] = std::u16string_view(kHeader[c]).size();
        if (c > 0)
            for (const auto& r : rows)
                widths[c] = std::max(widths[c], r.cells[c].size());
        widths[c] += 2;
    }
    auto pad = [](std::u16string_view s, size_t w) {
        return UnicodeString(s) + UnicodeString(w > s.size() ? w - s.size() : 0, u' ');
    };
    UnicodeString out = u"\n\n";
    size_t total = 0;
    for (int c = 0; c < 8; ++c) {
        out += pad(kHeader[c], widths[c]);
        total += widths[c];
    }
    out += u"\n" + UnicodeString(total, u'-');
    WriteConsole(out);
    for (const auto& r : rows) {
        Print(0x104, u"TVAQInfoFormatter::PrintVAQArtifactInfos - for module(%s) version(%u)", r.cells[1], r.version);
        UnicodeString line = u"\n";
        for (int c = 0; c < 8; ++c)
            line += pad(r.cells[c], widths[c]);
        WriteConsole(line + u"\n");
    }
}

void TVAQInfoFormatter::ReleaseConsole() {
    // Nothing is injected into the terminal's input; what was written is flushed.
    if (!console_)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    console_ = false;
}

void SendEnterKey() {
    std::fflush(stdout);
    if (isatty(STDOUT_FILENO) != 1)
        return;
    // A failed or interrupted write only leaves the prompt where the output ended.
    while (::write(STDOUT_FILENO, "\n", 1) < 0 && errno == EINTR) {
    }
}

} // namespace Vaqinfo_ns
