// The start of the program after the log engine: the project named on the command line, or a new one.
#pragma once

#include "Platform/UnicodeString.h"

#include <vector>

namespace Plexor_ns {

// What the command line asks of the program besides the log options.
struct TStartCommand {
    // A switch of the batch mode was given.
    bool Batch = false;
    // Arguments that are neither switches nor switch values: project paths.
    std::vector<UnicodeString> Paths;
};

// A switch starts with "-", or is "/" followed by a known name ("version", "console", "cpu",
// "help", "h", "?", "dsp-dump"); anything else is a path. "-cpu" and "/cpu" without ":" take the
// next argument as their value.
TStartCommand ParseStartCommand(const std::vector<UnicodeString>& Args);

// Starts the application with its services, opens the project at the path (or creates a new one
// when it is empty), reports the outcome and shuts down. Answers the exit code: 0 success, 1 a
// project that could not be opened.
int RunProgram(const UnicodeString& ProjectPath);

} // namespace Plexor_ns
