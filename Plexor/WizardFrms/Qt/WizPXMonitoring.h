// TWizPXMonitoringFrm, the wizard's "Monitoring" page: for each monitor output and each of the two incoming talkbacks
// a source and a condition with the two dims, the speakers' cue, dim and mute settings, the mono switches and the
// cue-split potentiometer's default value. Every control is bound to the wizard data by its name ("WIZARD_MON_" and
// the name).
#pragma once

#include "Plexor/WizardFrms/Qt/WizardBase.h"

class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace Wizardfrms_ns {

inline constexpr const char16_t* MonitoringPageClassName = u"TWizPXMonitoringFrm";

class TWizPXMonitoringFrm : public TPXWizardBase {
public:
    explicit TWizPXMonitoringFrm(QWidget* Owner = nullptr);
    ~TWizPXMonitoringFrm() override;

    UnicodeString GetKeyPrefix() override { return u"WIZARD_MON"; }
    QWidget* GetLinkOfButton(QAbstractButton* Button) override;
    // The wizard device fetched (without one the page is left alone), the hide list applied, the main options'
    // height set, the controls loaded and the cue-split default shown.
    void DoEnable() override;

    // The typed cue-split default written (clamped, and only when it differs from the stored one); while loading, the
    // stored one shown.
    void EditDefaultChange();

    QWidget* PanelMainOptions() const noexcept { return FMainOptions; }
    QGroupBox* GroupBox3() const noexcept { return FAdditional; }
    QLineEdit* EditDefault() const noexcept { return FEditDefault; }
    QSpinBox* UDDefault() const noexcept { return FUpDown; }
    // The design height of the main options, kept when the constant is missing.
    static constexpr int DesignMainOptionsHeight = 472;

    // The pair colours and the enabled dims as the fields show them now.
    void AfterLoadControls() override;
    void AfterLogicLinkChange(Vaqobjecteditor_ns::TVAQLogicLink* Field) override;
    void AfterAudioLinkChange(Vaqobjecteditor_ns::TVAQAudioLink* Field) override;

private:
    void ApplyHideList(uint8_t WizMode);
    void ApplyMainOptionsHeight(uint8_t WizMode);
    // The stored cue-split default, as shown.
    int32_t StoredCueSplit() const;
    void PlaceAdditionalOptions();

    QWidget* FMainOptions = nullptr;
    QWidget* FContent = nullptr;
    QGroupBox* FAdditional = nullptr;
    QLineEdit* FEditDefault = nullptr;
    QSpinBox* FUpDown = nullptr;
    bool FLoading = false;
};

} // namespace Wizardfrms_ns
