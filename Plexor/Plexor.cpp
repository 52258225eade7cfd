// Program entry: names the main thread, starts the log engine from the command line, opens the project the command
// line names (or a new one), and stops the log engine.
#include "PlexorStart.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQDumpText.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQLogFolder.h"
#include "VAQUtil/VAQVersionData.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// An argument as UTF-8, or, when it is not valid UTF-8, as code page 1252 bytes.
UnicodeString Argument(const char* arg) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(arg, out))
        return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(arg);
}

} // namespace

int main(int argc, char** argv) {
    Platform::SetMainThread();
    Platform::SetCurrentThreadName("MAIN_PX5");
    Platform::ConfigureDebugOutputFromEnvironment();

    Vaqinfo_ns::TVAQStartInfo info;
    for (int i = 1; i < argc; ++i)
        info.args.push_back(Argument(argv[i]));
    info.logDirectory = Vaqinfo_ns::DefaultLogDirectory();
    // The engine makes and checks the folder when it writes a log; the dump file needs it as well.
    // A folder that cannot be used shows in the report of the log below.
    Vaqinfo_ns::PrepareLogFolder(info.logDirectory);
    Vaqinfo_ns::SetDumpTextFolder(info.logDirectory);
    Vaqinfo_ns::InstallCrashDumpHandler();
    info.versionText = Vaqutil_ns::ProgramVersionText();

    auto& log = Vaqinfo_ns::InfoFormatter();
    const int exitCode = log.Construct(info);
    if (exitCode >= 0) {
        log.Stop();
        return exitCode;
    }
    // The switches of the batch mode and a second project path end the program before it starts.
    const Plexor_ns::TStartCommand command = Plexor_ns::ParseStartCommand(info.args);
    int runCode = EXIT_SUCCESS;
    if (command.Batch) {
        std::fprintf(stderr, "Batch mode is not available yet\n");
        runCode = 2;
    } else if (command.Paths.size() > 1) {
        std::fprintf(stderr, "Only one project can be opened; %d paths were given\n",
                     static_cast<int>(command.Paths.size()));
        runCode = 2;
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
    return runCode;
}
