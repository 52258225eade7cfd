// StartPXControls / StopPXControls: what the library installs in the program while its windows run.
#pragma once

namespace Pxd_ns {

// Installs the key face drawer and the TFT page drawer and registers the unit painter's visualizer. Main thread, before
// the window layer starts; a second start does nothing.
void StartPXControls();
// Puts the placeholder drawers back and withdraws the visualizer; nothing without a start.
void StopPXControls();
// Whether the library is started.
bool PXControlsStarted();

} // namespace Pxd_ns
