#include "Plexor/Windows/PXPotSourceWindow.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQPotFrm.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <memory>

namespace Plexor_ns {

namespace {

// The window's picker calls handed to its frame: the link is the pot link field of the message, the requester the
// pot id it edits.
class TPotSourceToolWindow final : public IPXToolWindow {
public:
    explicit TPotSourceToolWindow(QWidget* Owner)
        : FWindow(std::make_unique<Vaqobjecteditor_ns::TVAQPotSourceFrm>(Owner)) {}
    QWidget* Window() override { return FWindow.get(); }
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
        return std::make_unique<TPotSourceToolWindow>(Owner);
    });
}

} // namespace Plexor_ns
