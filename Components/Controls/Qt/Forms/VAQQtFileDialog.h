// File dialogs on Qt: the window layer's file dialog over a non-native QFileDialog, and the open dialog of the
// dialogs service through it.
#pragma once

#include "Components/Controls/Core/Forms/FileDialogs.h"

#include <functional>

class QFileDialog;

namespace Vaqforms_ns {

// Shows a non-native QFileDialog: the filter's pairs as name filters (see NameFilters), the filter index chosen,
// the default extension's suffix ("" and ".*" none), the file name, folder and title; an open dialog with
// "file must exist" takes existing files only, a save dialog asks before overwriting with "overwrite prompt", a
// folder dialog shows folders. On confirm FileName is the chosen path and FilterIndex the chosen name filter's.
class TVAQQtFileDialog : public IVAQFileDialog {
public:
    explicit TVAQQtFileDialog(TFileDialogKind Kind) : IVAQFileDialog(Kind) {}
    bool Execute() override;

    // Called once the dialog shows, inside its modal loop (tests drive the dialog from here).
    static void SetShownHook(std::function<void(QFileDialog& Dialog)> Hook);
};

// The file dialogs of the window layer: the factory that makes TVAQQtFileDialog.
TFileDialogFactory QtFileDialogFactory();

} // namespace Vaqforms_ns

namespace Vaqsvc_dialogs {
struct TOpenDialogRequest;
}

namespace Vaqforms_ns {

// The dialogs service's open dialog (for SetOpenDialogProvider): an open dialog from MakeFileDialog, given the
// request; on confirm the request takes the chosen name and filter index.
bool RunOpenDialogRequest(Vaqsvc_dialogs::TOpenDialogRequest& Request);

} // namespace Vaqforms_ns
