// TWizPXConsoleFrm, the wizard's "Console" page: the console frame of the wizard console, with the wizard editors of
// the wizard's mode above the drawing; an edited key or wizard property draws the console again.
#pragma once

#include "Plexor/WizardFrms/Qt/WizardBase.h"

#include <cstdint>

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Plexor_ns {
class TConsoleWizFrm;
}

namespace Wizardfrms_ns {

inline constexpr const char16_t* ConsolePageClassName = u"TWizPXConsoleFrm";
// The editor definitions of the wizard modes 1 and 2, and of mode 3.
inline constexpr const char16_t* ConsoleTopDefinition = u"WIZARD_CONSOLE_TOP";
inline constexpr const char16_t* ConsoleTopNB2Definition = u"WIZARD_CONSOLE_TOP_NB2";

// The editor definition of a wizard mode; empty for a mode that has none.
const char16_t* ConsoleEditorDefinition(int32_t WizMode) noexcept;

class TWizPXConsoleFrm : public TPXWizardBase {
public:
    explicit TWizPXConsoleFrm(QWidget* Owner = nullptr);
    ~TWizPXConsoleFrm() override;

    // The definition of the device's "WizMode" (default 1) on the container; false only without a container.
    bool InitEditors(Vaqobjecteditor_ns::TVAQEditorContainer* Container) override;
    // The base's, then the editors shown only when the mode has a definition.
    void SetWizardController(Pxd_ns::TEditControllerWizard* Controller) override;
    QWidget* GetEditorParent() override;
    // The keys controller a slave of the wizard controller, the action-state callback set on both, the console
    // frame enabled.
    void DoEnable() override;
    // The callbacks taken off, the console frame disabled.
    void DoDisable() override;

    // An action that ended with its result set: a key edit, or a property the wizard controller wrote, draws the
    // console again (a full refresh of the console unit controller).
    void ConsoleActionState(EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                            uint8_t State, int32_t ActionID);

    Plexor_ns::TConsoleWizFrm* ConsoleFrame() const noexcept { return FConsole; }
    // How often the console was drawn again by an action state since the page was made.
    int ConsoleRefreshes() const noexcept { return FRefreshes; }

protected:
    void ReleaseControllerHooks(Pxd_ns::TEditControllerWizard* Controller) override;

private:
    void ShowEditorFrame();
    void ReleaseKeysHook();

    Plexor_ns::TConsoleWizFrm* FConsole = nullptr; // a child of the page
    Pxd_ns::TEditControllerWizard* FHooked = nullptr;
    int FRefreshes = 0;
};

} // namespace Wizardfrms_ns
