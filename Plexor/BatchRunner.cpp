// The batch mode's DSP report.
#include "BatchRunner.h"

#include "PX5App.h"
#include "PlexorStart.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQLogFolder.h"
#include "VAQUtil/VAQSafeFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Plexor_ns {

namespace {

std::atomic<Pxd_ns::IDSPFittingReport*> gDSPFittingReport{nullptr};

constexpr uint32_t BatchLogError = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;

// A text on one line of one cell: tabs and line breaks become blanks.
std::string Cell(const UnicodeString& Text) {
    std::string Out = Text.ToUtf8();
    for (char& C : Out)
        if (C == '\t' || C == '\n' || C == '\r')
            C = ' ';
    return Out;
}

void AppendRow(std::string& Out, const std::vector<UnicodeString>& Cells) {
    for (size_t I = 0; I < Cells.size(); ++I) {
        if (I != 0)
            Out += '\t';
        Out += Cell(Cells[I]);
    }
    Out += '\n';
}

// The report goes to standard output without /out, or with "/out -".
bool ToStandardOutput(const TStartCommand& Command) {
    return Command.OutFile.empty() || Command.OutFile == u"-";
}

int Fail(const UnicodeString& Text) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", Text.ToUtf8().c_str());
    VAQLog(BatchLogError, u"%s", Text);
    return 1;
}

// The process id of a passing file that a report write leaves beside its target when it is killed
// ("<name>.~<pid>-<n>.tmp"); 0 for any other name.
pid_t PassingFileOwner(std::string_view Name, std::string_view Target) {
    if (!Name.starts_with(Target) || !Name.substr(Target.size()).starts_with(".~") || !Name.ends_with(".tmp"))
        return 0;
    const std::string_view Middle = Name.substr(Target.size() + 2, Name.size() - Target.size() - 2 - 4);
    const size_t Dash = Middle.find('-');
    const auto Digits = [](std::string_view Text) {
        return !Text.empty() && Text.size() <= 10 && Text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (Dash == std::string_view::npos || !Digits(Middle.substr(0, Dash)) || !Digits(Middle.substr(Dash + 1)))
        return 0;
    const unsigned long Pid = std::stoul(std::string(Middle.substr(0, Dash)));
    return Pid > 0 && Pid <= 0x3FFFFFFF ? static_cast<pid_t>(Pid) : 0;
}

// Removes the passing files of earlier report writes to the target that were killed: regular files
// of the user's own, of that exact name, whose process no longer runs.
void RemoveStalePassingFiles(const std::string& Target) {
    namespace fs = std::filesystem;
    const fs::path Path(Target);
    const std::string Name = Path.filename().string();
    const fs::path Folder = Path.has_parent_path() ? Path.parent_path() : fs::path(".");
    std::error_code Error;
    for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error)) {
        const pid_t Pid = PassingFileOwner(It->path().filename().string(), Name);
        if (Pid == 0 || Pid == ::getpid() || ::kill(Pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat St {};
        if (::lstat(It->path().c_str(), &St) == 0 && S_ISREG(St.st_mode) && St.st_uid == ::geteuid())
            ::unlink(It->path().c_str());
    }
}

} // namespace

void SetDSPFittingReport(Pxd_ns::IDSPFittingReport* Report) noexcept {
    gDSPFittingReport.store(Report);
}

Pxd_ns::IDSPFittingReport* GetDSPFittingReport() noexcept {
    return gDSPFittingReport.load();
}

std::string FormatDSPReport(const UnicodeString& DeviceLabel, const Pxd_ns::TDSPReportSnapshot& Snapshot) {
    std::string Out = "[" + Cell(DeviceLabel) + "]\n";
    for (const auto& [Name, Value] : Snapshot.Fields)
        AppendRow(Out, {Name, Value});
    for (const Pxd_ns::TDSPReportTable& Table : Snapshot.Tables) {
        AppendRow(Out, {Table.Name});
        AppendRow(Out, Table.Columns);
        for (const std::vector<UnicodeString>& Row : Table.Rows)
            AppendRow(Out, Row);
    }
    return Out;
}

UnicodeString CheckBatchCommand(const TStartCommand& Command) {
    if (!Command.DSPDump)
        return u"Batch mode needs a command: /dsp-dump /load <file> [/out <file>]";
    if (Command.LoadFile.empty())
        return u"/dsp-dump needs the project: /load <file>";
    if (!ToStandardOutput(Command)) {
        const std::string Problem =
            Vaqutil_ns::CheckOutputTarget(Command.OutFile.ToUtf8(), {Command.LoadFile.ToUtf8()});
        if (!Problem.empty())
            return Platform::Format(u"Cannot write the report to \"%s\": %s", Command.OutFile,
                                    UnicodeString::FromUtf8(Problem));
    }
    return UnicodeString();
}

int RunBatch(const TStartCommand& Command) {
    if (const UnicodeString Problem = CheckBatchCommand(Command); !Problem.empty())
        return Fail(Problem);
    return WithApplication(
        Command.LoadFile,
        [&Command](TPX5App& App) {
            if (App.GetStartProjectState() != TStartProject::Opened) {
                ReportOpenFailure(App, Command.LoadFile);
                return 1;
            }
            std::string Text;
            Pxd_ns::IDSPFittingReport* Report = GetDSPFittingReport();
            int32_t Reported = 0;
            if (Report != nullptr) {
                for (Pxd_ns::IDSPFittingConsole* Console : Report->ListConsoles(App.GetCurrentProject())) {
                    if (Console == nullptr)
                        continue;
                    try {
                        Console->UpdateFitting();
                        Text += FormatDSPReport(Console->GetDeviceLabel(), Console->GetReportSnapshot());
                        ++Reported;
                    } catch (const std::exception& Error) {
                        return Fail(Platform::Format(u"The DSP fitting of \"%s\" failed: %s", Console->GetDeviceLabel(),
                                                     UnicodeString::FromUtf8(Error.what())));
                    }
                }
                // The devices left out are named, so that a short report is not taken for a whole one.
                for (const auto& [Label, Reason] : Report->GetLeftOut()) {
                    Pxd_ns::TDSPReportSnapshot LeftOut;
                    LeftOut.Fields.emplace_back(u"Left out", Reason);
                    Text += FormatDSPReport(Label, LeftOut);
                }
            }
            if (Reported == 0)
                Text += "The project has no console with DSP\n";
            if (ToStandardOutput(Command)) {
                // Flushed here, so that the reason is this write's and not what a later call leaves in errno.
                errno = 0;
                if (std::fwrite(Text.data(), 1, Text.size(), stdout) != Text.size() || std::fflush(stdout) != 0) {
                    const int Error = errno != 0 ? errno : EIO;
                    std::clearerr(stdout); // said once, here
                    return Fail(Platform::Format(u"Could not write the report to standard output: %s",
                                                 UnicodeString::FromUtf8(Vaqinfo_ns::SystemReason(Error))));
                }
                return 0;
            }
            RemoveStalePassingFiles(Command.OutFile.ToUtf8());
            std::string Error;
            if (!Vaqutil_ns::WriteOutputFile(Command.OutFile.ToUtf8(), Text.data(), Text.size(),
                                             {Command.LoadFile.ToUtf8()}, Error))
                return Fail(Platform::Format(u"Cannot write the report to \"%s\": %s", Command.OutFile,
                                             UnicodeString::FromUtf8(Error)));
            return 0;
        },
        false);
}

} // namespace Plexor_ns
