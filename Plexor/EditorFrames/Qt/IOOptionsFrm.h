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

namespace Bo_ns {
class IBlockObject;
} // namespace Bo_ns

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Pxd_ns {
class IAudioID;
class IBaseDevice;
class IFaderCh;
class IPXObject;
class ISelSourceList;
class TEditControllerFaderChs;
class TEditControllerPropMan;
class TIOChannel;
class TIOLogic;
class TVAQEditCtrlOUnitBase;
} // namespace Pxd_ns

namespace Vaqforms_ns {
class TECLabelEditGUIProvider;
} // namespace Vaqforms_ns

namespace Vaqobjecteditor_ns {
class TVAQAudioLink;
class TVAQEditorContainer;
class TVAQLogicLink;
} // namespace Vaqobjecteditor_ns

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
    // The controller of the selected input's fader channel, and that channel (none for an output, a logic or an
    // input without one).
    Pxd_ns::TEditControllerFaderChs* GetFaderChController() const noexcept { return FFaderChs.get(); }
    Pxd_ns::IFaderCh* GetFaderChannel() const noexcept { return FFaderCh; }
    // Shows the fader channel: the box's state and, in edit mode, the channel's editors.
    void SetFaderChannel(Pxd_ns::IFaderCh* Channel);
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
    void SourceChanged(bool Right);
    void StreamSourceChanged();
    void GPOSourceChanged();
    // "Source..." and "...": the picker is pointed at the field and shown.
    void PickAudioSource(Vaqobjecteditor_ns::TVAQAudioLink* Field);
    void PickLogicSource();
    // The device's selector list of the box's tag (its place among the device's lists), or none.
    Pxd_ns::ISelSourceList* SelectorList(uint32_t Tag) const;
    void SelectorListClick(int32_t Tag);
    void AddInputPoolClick();

    // ---- the fader channel
    // The device's fader channel of the selected channel; none for anything else.
    Pxd_ns::IFaderCh* FindFaderChannel() const;
    // The fader-channel list the controller works on: the list of the channel's mixer, else of the device's first.
    Bo_ns::IBlockObject* FaderChannelContext() const;
    bool WizardMode() const;
    // Points the fader-channel controller at the selected channel's list and selects its fader channel.
    void FollowFaderChannel();
    // The new channel takes the pool, the input's source and its label; the wizard's assignment follows.
    void CompleteNewFaderChannel(Pxd_ns::IFaderCh* Channel);
    // The wizard keeps a fader channel used once: its source and label go, its pool is set again.
    bool KeepsFaderChannel(Pxd_ns::IFaderCh* Channel) const;
    void ClearFaderChannel(Pxd_ns::IFaderCh* Channel);
    // The writes of the fader channel's pool, source and label through its controller, each only when it changes
    // the channel; whether nothing failed.
    bool WritePool(Pxd_ns::IFaderCh* Channel);
    bool WriteFaderChannelSource(Pxd_ns::IFaderCh* Channel, Pxd_ns::IAudioID* Source);
    bool WriteFaderChannelLabel(Pxd_ns::IFaderCh* Channel, const UnicodeString& Label);
    void UpdateWizardAssignment();
    void FaderEditorsResized();
    // Runs an action of the master on the selected signal with the parameters Prepare sets.
    template <class F>
    bool RunMasterAction(int32_t ActionID, F&& Prepare);

    std::unique_ptr<Pxd_ns::TEditControllerPropMan> FProps;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlOUnitBase> FUnits;
    std::unique_ptr<Pxd_ns::TEditControllerFaderChs> FFaderChs;
    EC_ns::TVAQEditCtrlBaseInit FPropsInit{nullptr};
    EC_ns::TVAQEditCtrlBaseInit FUnitsInit{nullptr};
    EC_ns::TVAQEditCtrlBaseInit FFaderChsInit{nullptr};
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FFaderEditors;
    std::unique_ptr<Vaqforms_ns::TECLabelEditGUIProvider> FLabelEditor;

    Pxd_ns::IPXObject* FObject = nullptr;
    Pxd_ns::TIOChannel* FChannel = nullptr;
    Pxd_ns::TIOLogic* FLogic = nullptr;
    Pxd_ns::IBaseDevice* FDevice = nullptr;
    Pxd_ns::IFaderCh* FFaderCh = nullptr;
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
    Vaqobjecteditor_ns::TVAQAudioLink* FLeftSource = nullptr;
    Vaqobjecteditor_ns::TVAQAudioLink* FRightSource = nullptr;
    QPushButton* FRightButton = nullptr;
    Vaqobjecteditor_ns::TVAQLogicLink* FGPOSource = nullptr;
    Vaqobjecteditor_ns::TVAQAudioLink* FSubscription = nullptr;
    std::array<QCheckBox*, 2> FSelectorLists{};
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
    QWidget* FFaderPanel = nullptr;
    QWidget* FPanelFaderCh = nullptr;
};

} // namespace Plexor_ns
