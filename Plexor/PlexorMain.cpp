// The program's start as main runs it: names the main thread, starts the log engine from the command line, opens the
// project the command line names (or a new one) in the window or without one, and stops the log engine.
#include "PlexorMain.h"

#include "BatchRunner.h"
#include "CommandLine.h"
#include "PlexorStart.h"
#include "Windows/PlexorWindowMode.h"
#include "WizardFrms/Qt/WizardFrm.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "VAQPXData/Project/ProjectDSPReport.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQDumpText.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQLogFolder.h"
#include "VAQUtil/VAQVersionData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// An argument as UTF-8. One that is not valid UTF-8 (a Linux name is bytes) is shown with its
// stray bytes as "\xNN" and noted in Unreadable: such a name cannot be passed on as it is.
UnicodeString Argument(const char* arg, std::vector<UnicodeString>& Unreadable) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(arg, out))
        return UnicodeString(std::move(out));
    const std::string_view bytes(arg);
    UnicodeString shown;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        std::u16string one;
        if (length != 0 && i + length <= bytes.size() && Platform::Utf8ToUtf16(bytes.substr(i, length), one)) {
            shown += one;
            i += length;
        } else {
            shown += Platform::Format(u"\\x%02X", static_cast<unsigned>(lead));
            ++i;
        }
    }
    Unreadable.push_back(shown);
    return shown;
}

bool Contains(const std::vector<UnicodeString>& Names, const UnicodeString& Name) {
    return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// A log file is asked for: the last "-file:" has a base, as the log engine reads the switch.
bool AsksForLogFile(const std::vector<UnicodeString>& args) {
    bool asked = false;
    for (const UnicodeString& arg : args)
        if (arg.find(u"-file:") != UnicodeString::npos)
            asked = arg.size() > 6;
    return asked;
}

// Ends the program's output: a write error on standard output (a full disk, a closed pipe) fails the run.
int FinishOutput(int exitCode) {
    // An error of an earlier flush leaves no reason in errno; another call's would be wrong.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "Could not write to standard output: %s\n",
                     Vaqinfo_ns::SystemReason(error ? error : EIO).c_str());
        return EXIT_FAILURE;
    }
    return exitCode;
}

} // namespace

namespace Plexor_ns {

int PlexorMain(int argc, char** argv) {
    Platform::SetMainThread();
    Platform::SetCurrentThreadName("MAIN_PX5");
    // The debugger output never goes into a project or another file of the program's kinds.
    Platform::ConfigureDebugOutputFromEnvironment([](std::string_view head) {
        Platform::TMemoryStream stream;
        stream.Write(head.data(), static_cast<int64_t>(head.size()));
        return Vaqutil_ns::GetFileKindOfStream(stream) != 0;
    });

    std::vector<UnicodeString> args;
    std::vector<UnicodeString> unreadable;
    for (int i = 1; i < argc; ++i)
        args.push_back(Argument(argv[i], unreadable));
    // The command line is checked before anything starts: a mistake creates, opens and logs nothing.
    const Plexor_ns::TStartCommand command = Plexor_ns::ParseStartCommand(args);
    if (!command.Error.empty()) {
        std::fprintf(stderr, "%s\n\n%s", command.Error.ToUtf8().c_str(), Plexor_ns::UsageText().c_str());
        return command.ErrorExit;
    }
    if (command.Help) {
        std::fputs(Plexor_ns::UsageText().c_str(), stdout);
        return FinishOutput(EXIT_SUCCESS);
    }
    if (command.DebugHelp) {
        std::fputs(UnicodeString(Vaqinfo_ns::DebugHelpText()).ToUtf8().c_str(), stdout);
        return FinishOutput(EXIT_SUCCESS);
    }
    // A file name that is not valid UTF-8 cannot be opened under the name the program would pass on.
    for (const UnicodeString& path : command.Paths)
        if (Contains(unreadable, path)) {
            std::fprintf(stderr, "Could not open \"%s\": the file name is not valid UTF-8\n", path.ToUtf8().c_str());
            return EXIT_FAILURE;
        }
    if (Contains(unreadable, command.LoadFile)) {
        std::fprintf(stderr, "Could not open \"%s\": the file name is not valid UTF-8\n",
                     command.LoadFile.ToUtf8().c_str());
        return EXIT_FAILURE;
    }
    if (Contains(unreadable, command.OutFile)) {
        std::fprintf(stderr, "Cannot write the report to \"%s\": the file name is not valid UTF-8\n",
                     command.OutFile.ToUtf8().c_str());
        return EXIT_FAILURE;
    }
    if (command.Paths.size() + (command.LoadFile.empty() ? 0 : 1) > 1) {
        std::fprintf(stderr, "Only one project can be opened; %d paths were given\n",
                     static_cast<int>(command.Paths.size() + (command.LoadFile.empty() ? 0 : 1)));
        return 2;
    }
    if (command.Batch) {
        if (const UnicodeString problem = Plexor_ns::CheckBatchCommand(command); !problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.ToUtf8().c_str());
            return EXIT_FAILURE;
        }
    }

    Vaqinfo_ns::TVAQStartInfo info;
    // The options, without what follows "--": a file named like an option stays a file.
    for (const UnicodeString& arg : args) {
        if (arg == u"--")
            break;
        info.args.push_back(arg);
    }
    Vaqsvc_threads::SetServiceCommandLine(info.args);
    // The log folder is made when a log is written; a crash report goes there too. One that cannot
    // be made or used gives way to the user's private folder under /tmp, which is said.
    info.logDirectory = Vaqinfo_ns::DefaultLogDirectory();
    if (AsksForLogFile(info.args)) {
        if (const std::string reason = Vaqinfo_ns::PrepareLogFolder(info.logDirectory); !reason.empty()) {
            const std::string fallback = Vaqinfo_ns::LogDirectoryFrom(nullptr, nullptr, nullptr, nullptr, ::getuid());
            if (fallback != info.logDirectory && Vaqinfo_ns::PrepareLogFolder(fallback).empty()) {
                std::fprintf(stderr, "The log folder %s cannot be used: %s; the log goes to %s\n",
                             info.logDirectory.c_str(), reason.c_str(), fallback.c_str());
                info.logDirectory = fallback;
            }
        }
    }
    Vaqinfo_ns::SetDumpTextFolder(info.logDirectory);
    Vaqinfo_ns::InstallCrashDumpHandler();
    info.versionText = Vaqutil_ns::ProgramVersionText();

    auto& log = Vaqinfo_ns::InfoFormatter();
    const int exitCode = log.Construct(info);
    if (exitCode >= 0) {
        log.Stop();
        return FinishOutput(exitCode);
    }
    int runCode = EXIT_SUCCESS;
    if (command.Batch) {
        // The DSP report covers the consoles of the project the batch opens.
        static Pxd_ns::TProjectDSPReport dspReport;
        Plexor_ns::SetDSPFittingReport(&dspReport);
        runCode = Plexor_ns::RunBatch(command);
        Vaqinfo_ns::SendEnterKey();
    } else if (Plexor_ns::WantsWindow(command)) {
        // The console wizard is the frame of a networked console.
        Wizardfrms_ns::RegisterWizardFrames();
        runCode =
            Plexor_ns::RunWindowProgram(argc, argv, command.Paths.empty() ? UnicodeString() : command.Paths.front());
    } else {
        runCode = Plexor_ns::RunProgram(command.Paths.empty() ? UnicodeString() : command.Paths.front());
    }
    log.Stop();
    // Only a log that was written is claimed; one that could not be is told with the reason.
    const Vaqinfo_ns::TVAQLogFileReport report = log.LogFileReport();
    if (!report.written.empty())
        std::printf("Log written to %s\n", report.written.c_str());
    if (!report.failure.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "The log could not be written: %s\n", report.failure.c_str());
        return EXIT_FAILURE;
    }
    // An empty "-file:" base asks for a log file without naming one: none is written, the log
    // engine said so at the start, and the program fails like any other log that could not be opened.
    for (const UnicodeString& arg : info.args)
        if (arg.size() == 6 && arg.UpperCase() == u"-FILE:")
            return EXIT_FAILURE;
    return FinishOutput(runCode);
}

} // namespace Plexor_ns
