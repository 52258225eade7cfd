// The flow suite's runs of the program: each start of the program runs in a child process through the same function
// as main, with a private home, settings and log folder, while a script drives its main window as a user does.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace flows {

class TFlowDriver;

// What one start of the program left: its exit code (-1 for a run the watchdog ended or a signal killed), what it
// printed, and what its script found wrong.
struct TFlowResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    std::vector<std::string> Failures;
    bool TimedOut = false;
    // The values the script kept, by name (a list: its items).
    std::map<std::string, std::string> Kept;
    std::string Value(const std::string& Name) const;
    std::vector<std::string> List(const std::string& Name) const;
    // Every failure, the exit code and the tail of standard error as one text for a test's message.
    std::string Describe() const;
};

// One user's machine for the length of a test: a private folder with home, settings, state and the user's files.
class TFlowSession {
public:
    // Name: the test's name, which names its screenshots.
    explicit TFlowSession(std::string Name);
    ~TFlowSession();
    TFlowSession(const TFlowSession&) = delete;
    TFlowSession& operator=(const TFlowSession&) = delete;

    const std::filesystem::path& Dir() const noexcept { return FDir; }
    // The folder the user keeps projects in.
    std::filesystem::path Files() const { return FDir / "files"; }
    const std::string& Name() const noexcept { return FName; }

    // Starts the program with the arguments (no program name) and runs the script on its main window once the
    // window shows and the program's loop runs; the script ends by closing the window (or the program ends by
    // itself without a window). Seconds bounds the whole run.
    TFlowResult Run(const std::vector<std::string>& Args, const std::function<void(TFlowDriver&)>& Script,
                    int Seconds = 300);
    // Starts the program without a window (batch or headless arguments) and answers what it printed.
    TFlowResult RunBatch(const std::vector<std::string>& Args, int Seconds = 300);
    // The devices a project file holds, as the batch DSP report names them, in its order.
    std::vector<std::string> DevicesInFile(const std::filesystem::path& File);
    // Writes the settings of this machine and user that start the program in its first special mode: the machine
    // names the mode codes, the user's value of the first code's name holds the code of the mode. False when the
    // settings could not be written.
    bool UseFirstSpecialMode();

private:
    std::string FName;
    std::filesystem::path FDir;
    int FRuns = 0;
};

// The folder screenshots of the flows are written to.
std::filesystem::path ScreenshotFolder();

} // namespace flows
