// TWizPXHardwareFrm, the wizard's "Hardware" page: the editors with which the user chooses the console's hardware
// (fader count and type, modules) above a preview of the console the wizard built, drawn again when a property that
// changes the console's shape is set; a unit request of the wizard controller, such as a double click on a module drawn
// in the preview, opens that unit's I/O configuration in a pop-up.
#pragma once

#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <functional>

class QGroupBox;

namespace Pxd_ns {
class IIOUnit;
class TVAQUnitPainter;
} // namespace Pxd_ns

namespace Vaqpopup_ns {
class TPopupBaseFrame;
}

namespace Wizardfrms_ns {

inline constexpr const char16_t* HardwarePageClassName = u"TWizPXHardwareFrm";
// The editor definition of the page's property editors.
inline constexpr const char16_t* HardwareEditorDefinition = u"WIZARD_PXHARDWARE";

// Makes the I/O configuration frame ("TWizHWDefIOCfg") that a unit request shows, set up on the unit of the wizard
// device and owned by the page; none while the program has no such frame (the request then opens nothing).
using TUnitIOConfigMaker =
    std::function<Vaqpopup_ns::TPopupBaseFrame*(QWidget* Owner, Pxd_ns::IBaseDevice* Device, Pxd_ns::IIOUnit* Unit)>;
void SetUnitIOConfigMaker(TUnitIOConfigMaker Maker);

class TWizPXHardwareFrm : public TPXWizardBase {
public:
    explicit TWizPXHardwareFrm(QWidget* Owner = nullptr);
    ~TWizPXHardwareFrm() override;

    bool InitEditors(Vaqobjecteditor_ns::TVAQEditorContainer* Container) override;
    QWidget* GetEditorParent() override { return FProperties; }
    void DoEnable() override;
    void DoDisable() override;

    // The console unit the wizard device's helper keeps, shown by the painter (nothing without one).
    void UpdatePreview();
    // The controller's action state: a set shape property ends, the preview is drawn again.
    void PropertyActionState(EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                             uint8_t State, int32_t ActionID);
    // The controller's unit request: the unit's I/O configuration in a modal pop-up (nothing for none).
    void ShowUnitIOConfig(Pxd_ns::IIOUnit* Unit);
    // A double click in the preview: when the place picked shows a module of the wizard's, the controller is asked
    // for it, and its unit request opens the module's I/O configuration. Anything else opens nothing.
    void PreviewDblClick();

    // The focus to the page when it can take it (no control of the page calls them).
    void cbFaderModulesCloseUp() { FocusPage(); }
    void cbNBModulesCloseUp() { FocusPage(); }
    void cbDSPControllerCloseUp() { FocusPage(); }
    void cbIOModule1CloseUp() { FocusPage(); }
    void cbIOModule2CloseUp() { FocusPage(); }
    void cbIOModule3CloseUp() { FocusPage(); }

    Pxd_ns::TVAQUnitPainter* Painter() const noexcept { return FPainter; }
    QWidget* PropertiesContainer() const noexcept { return FProperties; }
    QWidget* SubClientPanel() const noexcept { return FSubClient; }
    // How often the preview was drawn since the page was made.
    int PreviewUpdates() const noexcept { return FPreviewUpdates; }
    bool IsBusy() const noexcept { return FBusy; }

protected:
    void ReleaseControllerHooks(Pxd_ns::TEditControllerWizard* Controller) override;

private:
    void FocusPage();

    QWidget* FProperties = nullptr;
    QWidget* FSubClient = nullptr;
    QGroupBox* FConsoleBox = nullptr;
    QWidget* FPainterPanel = nullptr;
    Pxd_ns::TVAQUnitPainter* FPainter = nullptr; // a child of the painter panel
    Pxd_ns::TEditControllerWizard* FHooked = nullptr;
    bool FBusy = false;
    bool FDefinitionMissingTold = false;
    int FPreviewUpdates = 0;
};

} // namespace Wizardfrms_ns
