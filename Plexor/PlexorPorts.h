// The program's table of the project model's process-wide ports: each port with its owner and its lifetime, the
// start that sets those the program owns, the stop that clears them, and the check after the start.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace Plexor_ns {

// When a port is set and by whom.
enum class TPortLife {
    Run,     // set by SetModelPorts and cleared by ClearModelPorts, in the table's order and the reverse
    Service, // set by its owner while the application starts (the project-data service, the
             // registration of the project classes, the application object) and cleared when it stops
    Process, // set once for the process by its owner (constant data), never cleared
    Default, // answers with a built-in default; set only by a tool or test that needs its own
    Later,   // its owner is not built yet; the work named sets it in SetModelPorts
    Window,  // set by the window layer's start (its owner lives there) and cleared by its stop; checked in the window
             // mode only
};

struct TModelPort {
    const char* Name;  // the setter, as the model names it
    const char* Owner; // what answers through the port
    TPortLife Life;
    const char* Later; // for TPortLife::Later: the title of the work that sets it
    bool (*IsSet)();   // whether the port is set now; null where it cannot be asked
    void (*Set)();     // TPortLife::Run: sets the port to its owner
    void (*Clear)();   // TPortLife::Run: clears the port when it still holds its owner
};

// Every port of the project model.
std::span<const TModelPort> GetModelPorts() noexcept;

// Sets the ports of the run (TPortLife::Run) in the table's order; a second call changes nothing.
void SetModelPorts();
// Clears them in the reverse order.
void ClearModelPorts();

// The ports that should be set after the start (Run, Service and Process, and in the window mode Window) and are
// not: their names, each also one ERROR line in the log naming it and its owner.
std::vector<std::string> CheckModelPorts(bool WindowMode = false);

class IPXKeyFunctionCatalogue;
// The process's key-function catalogue (the one on the model's port) as the application object reaches it: its
// notifier and its clearing before a project change.
IPXKeyFunctionCatalogue& GetProcessKeyFunctionCatalogue() noexcept;

} // namespace Plexor_ns
