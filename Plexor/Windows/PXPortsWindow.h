// The "Select link source" window among the main window's tool windows.
#pragma once

namespace Plexor_ns {

// Registers the ports window under its class name, so that the main window makes it with its tool windows.
void InstallPortsWindow();

} // namespace Plexor_ns
