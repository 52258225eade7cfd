// Program entry: names the main thread, starts the log engine from the command line, opens the project the command
// line names (or a new one), and stops the log engine.
#include "BatchRunner.h"
#include "CommandLine.h"
#include "PlexorStart.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "VAQPXData/Project/ProjectDSPReport.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQDumpText.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQLogFolder.h"
#include "VAQUtil/VAQVersionData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An argument as UTF-8, or, when it is not valid UTF-8, as code page 1252 bytes.
UnicodeString Argument(const char* arg) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(arg, out))
        return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(arg);
}

// Ends the program's output: a write error on standard output (a full disk, a closed pipe) fails the run.
int FinishOutput(int exitCode) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "Could not write to standard output: %s\n", std::strerror(error ? error : EIO));
        return EXIT_FAILURE;
    }
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    Platform::SetMainThread();
    Platform::SetCurrentThreadName("MAIN_PX5");
    Platform::ConfigureDebugOutputFromEnvironment();

    std::vector<UnicodeString> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Argument(argv[i]));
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
    // The log folder is made when a log is written; a crash report goes there too.
    info.logDirectory = Vaqinfo_ns::DefaultLogDirectory();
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
    // An empty "-file:" base asks for a log file without naming one: none is written, and the
    // program says so and fails like any other log that could not be opened.
    for (const UnicodeString& arg : info.args) {
        if (arg.size() == 6 && arg.UpperCase() == u"-FILE:") {
            std::fflush(stdout);
            std::fprintf(stderr, "The log could not be written: -file: names no file\n");
            return EXIT_FAILURE;
        }
    }
    return FinishOutput(runCode);
}
