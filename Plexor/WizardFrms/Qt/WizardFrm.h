// TWizardFrm, the console wizard's host: the frame the main window shows for a networked console. Its pages (one per
// tab, made when the tab is chosen and freed when it is left) edit the wizard device's wizard data through the host's
// wizard controller; RegisterWizardFrames enters the host and the pages in the frame classes.
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace Bo_ns {
class IUndoManager;
}

namespace Pxd_ns {
class IBaseDevice;
class TEditControllerWizard;
} // namespace Pxd_ns

namespace Wizardfrms_ns {

inline constexpr const char16_t* WizardFrameClassName = u"TWizardFrm";

class TWizardFrm : public Plexor_ns::TBaseFrame, public Plexor_ns::ISubFrameContainer {
public:
    explicit TWizardFrm(QWidget* Owner = nullptr);
    ~TWizardFrm() override;
    static TWizardFrm* Create(QWidget* Owner);

    // ---- TBaseFrame
    // The wizard device fetched, the caption "<model> \"<display name>\"", the controller on the device.
    void DoEnable() override;
    void BeforeDisable() override;
    // The nine pages in tab order (a page whose class is not registered shows an empty tab).
    void ListSubFrames(Bo_ns::TObjectsList& List) override;
    QWidget* GetHintControl() override;
    Plexor_ns::IPXSubFrameManager* GetSubFrameContainer() override { return FPages.get(); }

    // ---- ISubFrameContainer: a wizard page gets the controller, and lets go of it before it is disabled.
    void SubFrameActivated(Plexor_ns::TBaseFrame* Page) override;
    void SubFrameDeactivating(Plexor_ns::TBaseFrame* Page) override;

    Pxd_ns::TEditControllerWizard* Controller() const noexcept { return FController.get(); }
    Pxd_ns::IBaseDevice* Device() const noexcept { return FDevice; }
    Plexor_ns::TSubFrameManager& Pages() const noexcept { return *FPages; }
    Plexor_ns::TPXTabControl* WizardTabs() const noexcept { return FTabs; }
    QWidget* WMainPanel() const noexcept { return FMainPanel; }
    QWidget* PanelHelp() const noexcept { return FPanelHelp; }
    // After an undo of the project: the wizard data and the helper find the console's units again, and the page
    // reads the project anew.
    void ProjectRestored();

private:
    // The wizard device of the application's project: the caption, the controller's context and its one row.
    void TakeWizardDevice();
    void WatchUndo(bool On);

    Plexor_ns::TPXTabControl* FTabs = nullptr;
    QWidget* FMainPanel = nullptr;
    QWidget* FPanelHelp = nullptr;
    QLabel* FImage = nullptr;
    QScrollArea* FScrollBox = nullptr;
    QLineEdit* FHelperText = nullptr;
    EC_ns::TVAQEditCtrlBaseInit FInit;
    std::unique_ptr<Pxd_ns::TEditControllerWizard> FController;
    std::unique_ptr<Plexor_ns::TSubFrameManager> FPages;
    Pxd_ns::IBaseDevice* FDevice = nullptr;
    Bo_ns::IUndoManager* FUndo = nullptr;
};

// Enters the host ("TWizardFrm") and the pages built so far in the frame classes; the program's start runs it once.
void RegisterWizardFrames();

} // namespace Wizardfrms_ns
