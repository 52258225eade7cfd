// The "Potentiometers/Encoders" picker as a tool window of the main window: InstallPotSourceWindow registers it, and
// the main window points it at a pot link field or makes it forget one.
#pragma once

namespace Plexor_ns {

void InstallPotSourceWindow();

} // namespace Plexor_ns
