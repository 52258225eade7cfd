// The start and stop of the window layer: dispatcher bridge, cursor host, clipboard, canvas and TFT surface provider.
#pragma once

#include <cstdint>

namespace Basecontrol {

class TVAQQtDispatcherBridge;

// Called on the main thread once the QApplication exists: runs the dispatcher in Qt's loop, shows
// the screen cursor through Qt, routes the clipboard to the desktop's, draws the controls with
// Qt, installs the software TFT surfaces unless a renderer is installed, and takes the processor
// count for the frame pacing. A second call does nothing.
void StartWindowLayer(uint32_t processorCount);
// Undoes the start; called before the QApplication goes.
void StopWindowLayer();
// The bridge while the window layer runs, else null.
TVAQQtDispatcherBridge* DispatcherBridge();

} // namespace Basecontrol
