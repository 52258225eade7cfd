// The main window started on the application object for the tests: the hooks that tie the two together.
#pragma once

#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXMainForm.h"

#include <functional>

namespace mainwindowtest {

// Runs the step on an application started (with the project of the path, or a new one) with the form's first steps
// (StartPlexor; the rest of the start is the step's); the form lets go of the application before it shuts down,
// also when the step ends early. Answers the step's code.
inline int WithStartedForm(Plexor_ns::TPXMainForm& Form, const std::function<int(Plexor_ns::TPX5App&)>& Step,
                           const UnicodeString& ProjectPath = UnicodeString()) {
    Plexor_ns::TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    Hooks.BeforeStart = [&Form](Plexor_ns::TPX5App& App) { Form.StartPlexor(App); };
    Hooks.BeforeShutdown = [&Form](Plexor_ns::TPX5App&) { Form.CleanUp(); };
    return Plexor_ns::WithApplication(ProjectPath, Step, false, Hooks);
}

} // namespace mainwindowtest
