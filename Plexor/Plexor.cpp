// Program entry: names the main thread, starts the log engine from the command line, runs, and stops it.
#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQDumpText.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQVersionData.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

namespace {

// Folder of the log files: $VAQ_LOG_DIR, else $XDG_STATE_HOME/vaq, else ~/.local/state/vaq.
std::string LogDirectory() {
    if (const char* dir = std::getenv("VAQ_LOG_DIR"); dir && *dir) return dir;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) return std::string(state) + "/vaq";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state/vaq";
    return "/tmp/vaq";
}

// An argument as UTF-8, or, when it is not valid UTF-8, as code page 1252 bytes.
UnicodeString Argument(const char* arg) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(arg, out)) return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(arg);
}

} // namespace

int main(int argc, char** argv) {
    Platform::SetMainThread();
    Platform::SetCurrentThreadName("MAIN_PX5");
    Platform::ConfigureDebugOutputFromEnvironment();

    Vaqinfo_ns::TVAQStartInfo info;
    for (int i = 1; i < argc; ++i) info.args.push_back(Argument(argv[i]));
    info.logDirectory = LogDirectory();
    std::error_code ignored; // a folder that cannot be made shows when the log is written
    std::filesystem::create_directories(info.logDirectory, ignored);
    Vaqinfo_ns::SetDumpTextFolder(info.logDirectory);
    Vaqinfo_ns::InstallCrashDumpHandler();
    info.versionText = Vaqutil_ns::ProgramVersionText();

    auto& log = Vaqinfo_ns::InfoFormatter();
    const int exitCode = log.Construct(info);
    if (exitCode >= 0) {
        log.Stop();
        return exitCode;
    }
    const std::string logPath = log.GetMessageFilter() ? log.FindLogFilePath() : std::string();
    log.Stop();
    if (!logPath.empty()) std::printf("Log written to %s\n", logPath.c_str());
    return EXIT_SUCCESS;
}
