// Program entry: names the main thread, starts the log engine, runs, and stops the log engine.
#include "Platform/DebugOutput.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
    Platform::SetMainThread();
    Platform::SetCurrentThreadName("MAIN_PX5");
    Platform::ConfigureDebugOutputFromEnvironment();

    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_INFO;
    settings.logFileBase = u"Plexor";
    settings.logDirectory = LogDirectory();
    settings.watchdog = !Platform::IsDebuggerPresent();
    auto& log = Vaqinfo_ns::InfoFormatter();
    log.Start(settings);
    log.Print(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_INFO, u"RUNTIME PROTOCOL STARTET");
    log.Print(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_INFO, u"MessageLevel = <%08X>", log.GetMessageFilter());
    log.Print(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_INFO, u"RUNTIME PROTOCOL STOPPED");
    const std::string path = log.FindLogFilePath();
    log.Stop();
    std::printf("Log written to %s\n", path.c_str());
    return EXIT_SUCCESS;
}
