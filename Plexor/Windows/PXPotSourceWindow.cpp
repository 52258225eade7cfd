// The "Potentiometers/Encoders" picker as a tool window: its frame pointed at pot link fields, and enabled again
// after a project change once the project is ready.
#include "Plexor/Windows/PXPotSourceWindow.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQPotFrm.h"
#include "Plexor/EditorFrames/Qt/ToolWindowPlacements.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <memory>

namespace Plexor_ns {

namespace {

// The window's picker calls handed to its frame: the link is the pot link field of the message, the requester the
// pot id it edits.
class TPotSourceToolWindow final : public IPXToolWindow {
public:
    explicit TPotSourceToolWindow(QWidget* Owner)
        : FWindow(std::make_unique<Vaqobjecteditor_ns::TVAQPotSourceFrm>(Owner,
                                                                         &Editorframes_ns::ApplicationPlacements())) {}
    QWidget* Window() override { return FWindow.get(); }
    Vaqobjecteditor_ns::TVAQPotFrm* Frame() const { return FWindow->GetFrame(); }
    void SetLinkTarget(void* Link, void* Requester) override {
        auto* field = dynamic_cast<Vaqobjecteditor_ns::TVAQPotLink*>(static_cast<QWidget*>(Link));
        FWindow->GetFrame()->SetLinkTarget(nullptr, field, static_cast<Pxd_ns::IPotID*>(Requester));
    }
    void ResetTarget(void* Target) override { ReleaseLinkTarget(Target, nullptr); }
    void ReleaseLinkTarget(void* Target, void* LinkField) override {
        const Vaqapp::TPX5UnlinkRecord record{Target, LinkField};
        FWindow->GetFrame()->ReleaseLinkTarget(&record);
    }

private:
    std::unique_ptr<Vaqobjecteditor_ns::TVAQPotSourceFrm> FWindow;
};

} // namespace

void InstallPotSourceWindow() {
    WindowRegistry().Register(PotSourcesWindowName, [](QWidget* Owner) -> std::unique_ptr<IPXToolWindow> {
        auto Window = std::make_unique<TPotSourceToolWindow>(Owner);
        // The frame enables itself after a project change once the application's project manager holds a ready
        // project; without a manager it never is.
        auto* Main = dynamic_cast<TPXMainForm*>(Owner);
        Window->Frame()->ProjectReady = [Main] {
            TPX5App* App = Main != nullptr ? Main->App() : nullptr;
            auto* Manager = App != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(App->GetProjManager()) : nullptr;
            return Manager != nullptr && Manager->IsProjectReady();
        };
        return Window;
    });
}

} // namespace Plexor_ns
