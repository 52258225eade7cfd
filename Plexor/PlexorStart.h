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

// What a start with a window changes: a step before the application starts (the main window takes its events),
// and whether messages go to the terminal (the window mode shows them in its own dialogs).
struct TApplicationHooks {
    std::function<void(TPX5App& App)> BeforeStart;
    // Runs before the application shuts down, whether the step ran or not (what BeforeStart tied to the
    // application lets go of it here).
    std::function<void(TPX5App& App)> BeforeShutdown;
    bool TerminalMessages = true;
    // The window mode's registration of the standard property-editor kinds, run by the application's start after
    // the controller classes (the editors live in the window layer; without a window there are none).
    std::function<void()> RegisterStandardEditorKinds;
    // The window mode's registration of the product's own editor kinds, run right after the standard ones.
    std::function<void()> RegisterProjectEditorKinds;
    // The window mode: the ports that the window layer's start sets are checked with the others.
    bool WindowPorts = false;
};

// Starts the application with the project at the path (a new one when it is empty), runs the step
// and shuts down; answers the step's exit code (1 when the project manager did not start). With
// ReportDatabase the hardware database in use is named on standard output. With terminal messages, a
// recovery file that the start leaves unopened (one newer than the project, or without a project one
// of a project never saved: TPXProjectManager::FindNewerRecoveryFile, FindUnsavedProjectRecovery) is
// named in one line on standard error.
int WithApplication(const UnicodeString& ProjectPath, const std::function<int(TPX5App& App)>& Run,
                    bool ReportDatabase = true, const TApplicationHooks& Hooks = {});

// Tells how the start project went: "Opened ..." or "Created a new project" on standard output, or the line of
// ReportOpenFailure; answers 0, or 1 for a project that could not be opened.
int ReportStartProject(TPX5App& App, const UnicodeString& ProjectPath);

// One line on standard error, and the log, for a start project that could not be opened.
void ReportOpenFailure(TPX5App& App, const UnicodeString& ProjectPath);

} // namespace Plexor_ns
