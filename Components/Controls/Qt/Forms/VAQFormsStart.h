// The start and stop of the window services: the message host, the file dialogs and the dialogs service's open dialog
// on Qt.
#pragma once

namespace Vaqforms_ns {

class TVAQQtMsgFormHost;

// Called by the window mode on the main thread once the window layer runs: messages show in Qt dialogs, file
// dialogs are Qt's, and the dialogs service opens files through them. A second call does nothing.
void StartWindowServices();
// Puts back what was there before the start; called before the QApplication goes.
void StopWindowServices();
// The message host while the services run, else null.
TVAQQtMsgFormHost* WindowMessageHost();

} // namespace Vaqforms_ns
