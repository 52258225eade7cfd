// TWizPXSysSettingsFrm, the wizard's "System Settings" page: the sample rate and the clock source of the console, its
// TFT state indicators and peak-meter options (filled by their own editors), the input channel categories, the
// central "Layer B" button, the lowest illumination level of the automatic dimming, the stored picture and character
// set files (with the catalogue download) and the project's TFT language settings.
#pragma once

#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace Pxd_ns {
class IDSPFrame;
class TEditControllerCategory;
class TEditControllerFiles;
class TEditControllerPropMan;
} // namespace Pxd_ns

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Wizardfrms_ns {

inline constexpr const char16_t* SysSettingsPageClassName = u"TWizPXSysSettingsFrm";
// The editor definitions of the page's three editor containers.
inline constexpr const char16_t* CategoryEditorDefinition = u"GENERIC_GUI_FRAME";
inline constexpr const char16_t* LogoEditorDefinition = u"GUI_WIZARD_SYSSET_LOGO";
inline constexpr const char16_t* LanguageEditorDefinition = u"GUI_WIZARD_SYSSET_LANGUAGE";
// The kind of the hardware items that list a controller's clock sources.
inline constexpr int32_t SyncSourceItemKind = 12;

class TWizPXSysSettingsFrm : public TPXWizardBase {
public:
    explicit TWizPXSysSettingsFrm(QWidget* Owner = nullptr);
    ~TWizPXSysSettingsFrm() override;

    UnicodeString GetKeyPrefix() override { return u"WIZARD_SYSSET"; }
    void DoEnable() override;
    // The base's editor container stays empty and out of sight.
    QWidget* GetEditorParent() override { return FBaseEditors; }
    void DoDisable() override;

    // Every control from the data.
    void UpdateFrame();
    // Fills the clock-source list from the DSP frame and selects the stored source.
    void UpdateSyncSource();
    // The state indicators' and peak-meter options' editors; they fill their panels.
    void InitWizardViews() {}
    void UpdatePeakMeterOptions() {}

    // ---- the handlers (a null sender loads the control)
    void rb44kHzClick(QObject* Sender);
    void rb48kHzClick(QObject* Sender);
    void cbSyncSourceSelect();
    void cbSyncSourceCloseUp() { FocusPage(); }
    void cbLowestDimLevelSelect();

    // ---- what the page holds
    uint8_t WizardMode() const noexcept { return FWizardMode; }
    Pxd_ns::IDSPFrame* DSPFrame() const;
    Pxd_ns::TEditControllerCategory* CategoryController() const noexcept { return FCategory.get(); }
    Pxd_ns::TEditControllerFiles* FilesController() const noexcept { return FFiles.get(); }
    Pxd_ns::TEditControllerPropMan* LanguageController() const noexcept { return FLanguage.get(); }
    Vaqobjecteditor_ns::TVAQEditorContainer* CategoryEditors() const noexcept { return FCategoryEditors.get(); }
    Vaqobjecteditor_ns::TVAQEditorContainer* LogoEditors() const noexcept { return FLogoEditors.get(); }
    Vaqobjecteditor_ns::TVAQEditorContainer* LanguageEditors() const noexcept { return FLanguageEditors.get(); }
    Vaqtree_ns::TVTFilterableStringTree* Categories() const noexcept { return FCategories; }

private:
    bool CanWrite() const;
    void FocusPage();
    QWidget* AddPanel(QWidget* Parent, const char* Name);

    QRadioButton* F44 = nullptr;
    QRadioButton* F48 = nullptr;
    QComboBox* FSyncSource = nullptr;
    QComboBox* FDimLevel = nullptr;
    QCheckBox* FLayerB = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FCategories = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FCategoryView;
    EC_ns::TVAQEditCtrlBaseInit FCategoryInit;
    EC_ns::TVAQEditCtrlBaseInit FFilesInit;
    EC_ns::TVAQEditCtrlBaseInit FLanguageInit;
    std::unique_ptr<Pxd_ns::TEditControllerCategory> FCategory;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FCategoryEditors;
    std::unique_ptr<Pxd_ns::TEditControllerFiles> FFiles;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FLogoEditors;
    std::unique_ptr<Pxd_ns::TEditControllerPropMan> FLanguage;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FLanguageEditors;
    uint8_t FWizardMode = 0;
    bool FUpdating = false;
    QWidget* FBaseEditors = nullptr;
};

} // namespace Wizardfrms_ns
