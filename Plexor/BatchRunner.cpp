// The batch mode's DSP report.
#include "BatchRunner.h"

#include "PX5App.h"
#include "PlexorStart.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSafeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/stat.h>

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
                if (std::fwrite(Text.data(), 1, Text.size(), stdout) != Text.size())
                    return Fail(u"Could not write the report to standard output");
                return 0;
            }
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
