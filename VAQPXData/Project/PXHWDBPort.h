// The project model's port to the hardware database, answered from the process's database.
#pragma once

#include "VAQPXData/Intf/ModelPorts.h"

namespace Pxd_ns {

// The port over the process-wide hardware database. It asks for the database on every call, so it
// may be set before the database exists and answers nothing (0, false, empty, the undefined
// marker) while there is none. Clients added through the port hear a change of the selected data
// set: HWDBChanging before the switch, HWDBChanged after it.
IPXHWDBPort* GetProcessHWDBPort();

// Sets the process's port when no other port is set; true when it did.
bool InstallProcessHWDBPort();
// Clears the port when it is the process's port, and takes every client the port entered out of
// the database; true when it did.
bool RemoveProcessHWDBPort();

} // namespace Pxd_ns
