// TIOOptionsFrm ("I/O Options"): the options of one signal of an I/O unit, an audio channel or a GPI/GPO, as the
// signals controller selects it: the panels its I/O type lists in the hardware, each change a step of the property
// controller (its master's actions for stereo, sources, mute logics and streams, the unit controller's for channel
// groups).
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace EC_ns {
class TVAQEditControllerBase;
} // namespace EC_ns

namespace Pxd_ns {
class IBaseDevice;
class IPXObject;
class TEditControllerPropMan;
class TIOChannel;
class TIOLogic;
class TVAQEditCtrlOUnitBase;
} // namespace Pxd_ns

namespace Vaqforms_ns {
class TECLabelEditGUIProvider;
} // namespace Vaqforms_ns

namespace Plexor_ns {

class TIOOptionsFrm : public TBaseFrame {
public:
    // The option type before any selection: the first selection always shows its panels.
    static constexpr int32_t NoOptionType = 255;

    explicit TIOOptionsFrm(QWidget* Owner = nullptr);
    ~TIOOptionsFrm() override;
    static TIOOptionsFrm* Create(QWidget* Owner);

    // The controller that holds the selected signal; the signals controller becomes its master.
    Pxd_ns::TEditControllerPropMan* GetPropertyController() const noexcept { return FProps.get(); }
    Pxd_ns::TVAQEditCtrlOUnitBase* GetUnitController() const noexcept { return FUnits.get(); }
    // Follows the signals controller (none detaches).
    void SetMaster(EC_ns::TVAQEditControllerBase* Master);

    // The signal to show; its device read again. The panels are shown again when forced or for another object.
    void SetObject(Pxd_ns::IPXObject* Object, bool Force);
    Pxd_ns::IPXObject* GetObject() const noexcept { return FObject; }
    int32_t GetOptionType() const noexcept { return FOptionType; }
    // How often the panel list was shown (a same-type selection of the same object shows none).
    int32_t GetPanelBuilds() const noexcept { return FPanelBuilds; }
    // Shows the panels of the present object's option type (when it changed, or forced).
    void UpdatePanels(bool Force);

    // Called around the master's own update: the panels wait for its end.
    void OnEnterGUIUpdate(EC_ns::TVAQEditControllerBase* Controller);
    void OnEndGUIUpdate(EC_ns::TVAQEditControllerBase* Controller);

    void InitOptionPanel(QWidget* Panel) override;

private:
    void BuildPanels();
    QWidget* MakePanel(const char* Name, int Height);
    QComboBox* OptionCombo(QWidget* Panel, const char* Name, const QString& Caption, const char16_t* Group,
                           const char16_t* Property);
    QCheckBox* OptionCheck(QWidget* Panel, const char* Name, const QString& Caption, const char16_t* Property);
    void ShowChoice(QComboBox* Box, int32_t Value);
    int32_t RecordNumber(const char16_t* Name, int32_t Default) const;
    bool WizardDevice() const;
    int32_t DeviceConst(const char16_t* Key, int32_t Default) const;
    void OnPropertyActionState(EC_ns::TVAQEditControllerBase* Sender, uint8_t State, int32_t ActionID);

    // ---- the handlers
    void WriteChoice(QComboBox* Box, const char16_t* Property);
    void WriteCheck(QCheckBox* Box, const char16_t* Property);
    void CBFormatSelect();
    void CBHeadroom250Select();
    void MuteLogicClick(int32_t Index);
    void CBSDISrcSelect();
    void CBSDIAudioGroupSelect();
    // Runs an action of the master on the selected signal with the parameters Prepare sets.
    template <class F>
    bool RunMasterAction(int32_t ActionID, F&& Prepare);

    std::unique_ptr<Pxd_ns::TEditControllerPropMan> FProps;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlOUnitBase> FUnits;
    EC_ns::TVAQEditCtrlBaseInit FPropsInit{nullptr};
    EC_ns::TVAQEditCtrlBaseInit FUnitsInit{nullptr};
    std::unique_ptr<Vaqforms_ns::TECLabelEditGUIProvider> FLabelEditor;

    Pxd_ns::IPXObject* FObject = nullptr;
    Pxd_ns::TIOChannel* FChannel = nullptr;
    Pxd_ns::TIOLogic* FLogic = nullptr;
    Pxd_ns::IBaseDevice* FDevice = nullptr;
    int32_t FOptionType = NoOptionType;
    int32_t FPanelBuilds = 0;
    int32_t FHeldUpdates = 0;
    bool FUpdating = false;

    QWidget* FHost = nullptr;
    QLabel* FInfo = nullptr;
    QLineEdit* FLabelEdit = nullptr;
    QComboBox* FFormat = nullptr;
    QLabel* FLeftCaption = nullptr;
    QLabel* FRightCaption = nullptr;
    QLineEdit* FLeftSource = nullptr;
    QLineEdit* FRightSource = nullptr;
    QPushButton* FRightButton = nullptr;
    QComboBox* FSrc = nullptr;
    QComboBox* FSDISrc = nullptr;
    QLabel* FSDISrcCaption = nullptr;
    QLabel* FSDINote = nullptr;
    QLabel* FSDIGroupCaption = nullptr;
    QComboBox* FSDIGroup = nullptr;
    QComboBox* FDigiMode = nullptr;
    QComboBox* FDigiOutMode = nullptr;
    QComboBox* FDither = nullptr;
    QComboBox* FPullUp = nullptr;
    std::array<QCheckBox*, 5> FMuteLogics{};
    QComboBox* FHeadroom = nullptr;
    QComboBox* FHeadroom250 = nullptr;
    QCheckBox* FDirectACI = nullptr;
    QCheckBox* FP48V = nullptr;
    QCheckBox* FFixed = nullptr;
    QCheckBox* FSendTrap = nullptr;
    QCheckBox* FAddInputPool = nullptr;
};

} // namespace Plexor_ns
