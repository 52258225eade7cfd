// TWizTXSwitchFrm, the wizard's "On Air Switch" page: the switching diagram with the stereo sources of the three
// switch positions and the conditions of positions 2 and 3 on it (written through the host's wizard controller), and
// below it the further on-air switch settings, edited through the page's own wizard controller.
#pragma once

#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <memory>

class QLabel;
class QPixmap;

namespace Wizardfrms_ns {

inline constexpr const char16_t* TxSwitchPageClassName = u"TWizTXSwitchFrm";
// The editor definition of the page's property editors.
inline constexpr const char16_t* TxSwitchEditorDefinition = u"WIZARD_TX_SWITCH";

class TWizTXSwitchFrm : public TPXWizardBase {
public:
    explicit TWizTXSwitchFrm(QWidget* Owner = nullptr);
    ~TWizTXSwitchFrm() override;

    UnicodeString GetKeyPrefix() override { return u"WIZARD_TXS"; }
    QWidget* GetLinkOfButton(QAbstractButton* Button) override;
    // The base's editors are not used: the page's own show the wizard data.
    QWidget* GetEditorParent() override { return FUnusedEditors; }
    // The wizard device fetched and the switch controls loaded.
    void DoEnable() override;

    // The sources and conditions bound; the page's own controller selects the wizard data, so that its editors show
    // and edit it.
    virtual void LoadSwitchControls();

    Pxd_ns::TEditControllerWizard* OwnController() const noexcept { return FOwnController.get(); }
    Vaqobjecteditor_ns::TVAQEditorContainer* OwnEditors() const noexcept { return FOwnEditors.get(); }
    QLabel* Image1() const noexcept { return FImage; }
    QWidget* Panel3() const noexcept { return FPanel3; }

private:
    QLabel* FImage = nullptr;
    QWidget* FPanel3 = nullptr;
    QWidget* FUnusedEditors = nullptr;
    EC_ns::TVAQEditCtrlBaseInit FInit;
    std::unique_ptr<Pxd_ns::TEditControllerWizard> FOwnController;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FOwnEditors;
};

// The switching diagram with its white made transparent.
QPixmap TxSwitchDiagram();

} // namespace Wizardfrms_ns
