// TPanelOptionsFrmNet: the options of one module of a console (type and ids, label, location, access group, variant,
// fader behaviour, encoder bus, TFT views and group, fader offset, mute condition, controller connection, generic and
// hardware-defined options), each shown on an option panel the hardware lists for the unit's part, every change one
// step of the console unit controller; and the "TFT Assistant" it opens when the application asks.
#pragma once

#include "Plexor/Windows/BaseFrame.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace EC_ns {
class TVAQEditControllerBase;
} // namespace EC_ns

namespace Pxd_ns {
class IBaseDevice;
class IIOUnit;
class TEditControllerConsoleUnit;
} // namespace Pxd_ns

namespace Vaqapp {
class IVAQApp;
} // namespace Vaqapp

namespace Vaqforms_ns {
class TECLabelEditGUIProvider;
} // namespace Vaqforms_ns

namespace Vaqobjecteditor_ns {
class TVAQLogicLink;
} // namespace Vaqobjecteditor_ns

namespace Plexor_ns {

class TPropertyFrm;
class TXMLGUIFrm;

class TPanelOptionsFrmNet : public TBaseFrame {
public:
    // The twenty panels registered, the property frame made in "OP_Props", no unit shown; the frame's window takes
    // VAQ_WM_PX5APP_CREATE_WINDOW from now until it is destroyed.
    explicit TPanelOptionsFrmNet(QWidget* Owner = nullptr);
    ~TPanelOptionsFrmNet() override;

    // Keeps the console unit controller; a new one gets "Description" as its label editor.
    void SetController(EC_ns::TVAQEditControllerBase* Controller);
    EC_ns::TVAQEditControllerBase* GetController() const noexcept { return FController; }
    // Keeps the device; none empties the default view box.
    void SetDevice(Pxd_ns::IBaseDevice* Device);
    // Shows the unit (none: "Please select a unit").
    void SetObject(Pxd_ns::IIOUnit* Unit);
    Pxd_ns::IIOUnit* GetObject() const noexcept { return FUnit; }
    // The panels to show for the present unit, and their showing.
    void UpdatePanels();

    void InitOptionPanel(QWidget* Panel) override;
    void OptionPanelShown(QWidget* Panel, bool Shown) override;
    // The property frame to the top left corner, the unit shown again.
    void DoEnable() override;
    // The XML options frame disabled with the frame.
    void DoDisable() override;

    TPropertyFrm* GetPropertyFrame() const noexcept { return FPropertyFrame; }
    // Null until its panel was first shown.
    TXMLGUIFrm* GetXMLOptionsFrame() const noexcept { return FXMLFrame; }
    // The XML options' content changed its height (0 or less: the panel's height stays).
    void OnXMLOptionsResize();
    // The controller's update with its flags: bit 1 detaches the controller from the XML options.
    void OnControllerUpdate(uint32_t Flags);

    // ---- the published handlers of the controls
    void InvertFaderClick();
    void ZeroDbAtTopClick();
    void FaderSpeedChange();
    void CBEncoderBusSelect();
    void CBModesSelect();
    // Asks for the unit's encoder bus's new name; a confirmed text goes as action 118.
    void BtnRenameEncBusClick();
    void CtrlrSelectBoxChange();
    void MuteCondition2IDChange();
    void Button1Click();

protected:
    LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
    void BuildPanels();
    QWidget* MakePanel(const char* Name, int Height);
    Pxd_ns::TEditControllerConsoleUnit* ConsoleController() const;
    template <class T>
    void WriteProperty(const char16_t* Name, T Value);
    void WriteChoice(QComboBox* Box, const char16_t* Name);
    void FillTypeBox(QComboBox* Box, const char16_t* TypeName);

    void FillEncoderBusList(uint32_t Bus);
    void UpdateEncoderBusRange();
    int32_t EncoderBusWidth() const;
    void FillControllerList();
    void FillModeList();

    // A unit whose class holds no GUI definition for the XML options: logged once for the class.
    void ReportMissingXMLOptions();

    // The "TFT Assistant" pages over the unit's assistant, modal; freed on every path.
    void OpenTFTAssistant();

    // The application the frame's window is registered with.
    Vaqapp::IVAQApp* FApp = nullptr;
    Pxd_ns::IIOUnit* FUnit = nullptr;
    Pxd_ns::IBaseDevice* FDevice = nullptr;
    EC_ns::TVAQEditControllerBase* FController = nullptr;
    std::unique_ptr<Vaqforms_ns::TECLabelEditGUIProvider> FLabelEditor;
    TPropertyFrm* FPropertyFrame = nullptr;
    TXMLGUIFrm* FXMLFrame = nullptr;
    // The class last reported without the XML options' GUI definition.
    UnicodeString FMissingXMLOptions;
    // While the frame fills a control its handlers write nothing.
    bool FFilling = false;

    QWidget* FHost = nullptr;
    QLineEdit* FModuleType = nullptr;
    QLineEdit* FModuleID = nullptr;
    QComboBox* FAccessGroup = nullptr;
    QLineEdit* FDescription = nullptr;
    QComboBox* FEncoderBus = nullptr;
    QLabel* FEncBusRange = nullptr;
    QPushButton* FRenameEncBus = nullptr;
    QCheckBox* FInvertFader = nullptr;
    QSlider* FFaderSpeed = nullptr;
    QCheckBox* FZeroDbAtTop = nullptr;
    QComboBox* FDefaultView = nullptr;
    QLineEdit* FDefaultFaderViewNotice = nullptr;
    QLabel* FAccessViewLabel = nullptr;
    QComboBox* FAccessView = nullptr;
    QComboBox* FTFTGroup = nullptr;
    QComboBox* FCtrlrSelect = nullptr;
    uint32_t FCtrlrTag = 0;
    QComboBox* FModes = nullptr;
    QLabel* FMuteLabel = nullptr;
    Vaqobjecteditor_ns::TVAQLogicLink* FMuteCondition = nullptr;
    QPushButton* FSelectMute = nullptr;
    QComboBox* FLocation = nullptr;
    QLineEdit* FUnitModID = nullptr;
    QLineEdit* FAccessGroupRO = nullptr;
    QComboBox* FFaderOffset = nullptr;
};

} // namespace Plexor_ns
