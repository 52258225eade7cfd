// The "Select link source" window as a tool window of the main window.
#include "PXPortsWindow.h"

#include "PXWindowRegistry.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/PortsFrame.h"
#include "Plexor/EditorFrames/Qt/ToolWindowPlacements.h"

#include <memory>

namespace Plexor_ns {

namespace {

// The ports window as a tool window of the main window; it owns the window.
class TPortsToolWindow final : public IPXToolWindow {
public:
    explicit TPortsToolWindow(QWidget* Owner)
        : FWindow(new Vaqobjecteditor_ns::TVAQPorts(Owner, &Editorframes_ns::ApplicationPlacements())) {}
    ~TPortsToolWindow() override { delete FWindow; }
    QWidget* Window() override { return FWindow; }

private:
    Vaqobjecteditor_ns::TVAQPorts* FWindow;
};

} // namespace

void InstallPortsWindow() {
    WindowRegistry().Register(PortsWindowName, [](QWidget* Owner) -> std::unique_ptr<IPXToolWindow> {
        return std::make_unique<TPortsToolWindow>(Owner);
    });
}

} // namespace Plexor_ns
