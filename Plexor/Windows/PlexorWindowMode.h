// The program's window mode: whether it is wanted, and the run with the main window from the QApplication to the
// shutdown.
#pragma once

#include "Platform/UnicodeString.h"

namespace Plexor_ns {

struct TStartCommand;
struct TApplicationHooks;

// Whether a display is named: QT_QPA_PLATFORM, WAYLAND_DISPLAY or DISPLAY set and not empty.
bool DisplayNamed();
// The window mode: no batch switch, no "--headless", and a display named.
bool WantsWindow(const TStartCommand& Command);

// What the window mode adds to the application's start: the registration of the standard property-editor kinds;
// the printout routines of the unit I/O lists are entered at once.
void AddWindowRegistrations(TApplicationHooks& Hooks);

// Runs the program with its main window on the display: the QApplication, the window layer and its services, the
// hidden main window, the application with the project at the path (a new one when it is empty), the window shown,
// Qt's loop until the window closes (SIGINT and SIGTERM ask it to close), and the shutdown. A display Qt cannot open
// ends the process with one line on standard error and exit code 1. Answers the exit code.
int RunWindowProgram(int& Argc, char** Argv, const UnicodeString& ProjectPath);

} // namespace Plexor_ns
