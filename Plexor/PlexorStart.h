// The start of the program after the log engine: the project named on the command line, or a new one.
#pragma once

#include "Platform/UnicodeString.h"

namespace Plexor_ns {

// Starts the application with its services, opens the project at the path (or creates a new one
// when it is empty), reports the outcome and shuts down. Answers the exit code: 0 success, 1 a
// project that could not be opened.
int RunProgram(const UnicodeString& ProjectPath);

} // namespace Plexor_ns
