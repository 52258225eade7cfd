// The start of the program after the log engine: the application with its services and the project named on the
// command line, or a new one.
#pragma once

#include "Platform/UnicodeString.h"

#include <functional>

namespace Plexor_ns {

class TPX5App;

// Starts the application with its services, opens the project at the path (or creates a new one
// when it is empty), reports the outcome and shuts down. Answers the exit code: 0 success, 1 a
// project that could not be opened.
int RunProgram(const UnicodeString& ProjectPath);

// Starts the application with the project at the path (a new one when it is empty), runs the step
// and shuts down; answers the step's exit code (1 when the project manager did not start). With
// ReportDatabase the hardware database in use is named on standard output.
int WithApplication(const UnicodeString& ProjectPath, const std::function<int(TPX5App& App)>& Run,
                    bool ReportDatabase = true);

// One line on standard error, and the log, for a start project that could not be opened.
void ReportOpenFailure(TPX5App& App, const UnicodeString& ProjectPath);

} // namespace Plexor_ns
