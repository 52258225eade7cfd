// TUnitOptionsFrm ("Unit Options"): the options of one I/O unit, as the unit controller it follows selects it: type
// and description, name, mounting location, operation mode, replacement type, the level and headroom settings of its
// channels, its declared properties and its power consumption; the panels shown are those the hardware lists for the
// unit's part and mode, every change one step of the controller.
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/Framework/EdSlaveAdapter.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace Hwinfo_ns {
class IHWPartMode;
} // namespace Hwinfo_ns

namespace Pxd_ns {
class IIOUnit;
class TVAQEditCtrlOUnitBase;
} // namespace Pxd_ns

namespace Vaqforms_ns {
class TECLabelEditGUIProvider;
} // namespace Vaqforms_ns

namespace Plexor_ns {

class TPropertyFrm;
class TXMLGUIFrm;

class TUnitOptionsFrm : public TBaseFrame {
public:
    // The panels registered, no controller, no unit shown.
    explicit TUnitOptionsFrm(QWidget* Owner = nullptr);
    ~TUnitOptionsFrm() override;
    static TUnitOptionsFrm* Create(QWidget* Owner);

    // Follows the controller (none detaches); nothing when it is the present one. The panels are shown for its
    // selected unit.
    void SetController(Pxd_ns::TVAQEditCtrlOUnitBase* Controller);
    Pxd_ns::TVAQEditCtrlOUnitBase* GetController() const noexcept { return FController; }
    Pxd_ns::IIOUnit* GetUnit() const noexcept { return FUnit; }
    EC_ns::TVAQEdSlaveVclAdapter& GetSlaveAdapter() noexcept { return FAdapter; }
    // The frame of the unit's XML-defined options ("GUI_FRAME_UNITOPTIONS"), made when their panel is first shown.
    TXMLGUIFrm* GetXMLOptionsFrame() const noexcept { return FXMLFrame; }

    // Shows the panels of the unit: when forced or when it is another unit than the one shown.
    void UpdatePanels(Pxd_ns::IIOUnit* Unit, bool Force);

    void InitOptionPanel(QWidget* Panel) override;
    // The unit's XML-defined options follow the controller only while their panel is shown.
    void OptionPanelShown(QWidget* Panel, bool Shown) override;
    void DoEnable() override;
    void DoDisable() override;

    // ---- the handlers of the controls
    void CBLocationSelect();
    void CBModesSelect();
    void CBSubTypesSelect();
    void CBDigiLevelSelect();
    void CBAnalogLevelSelect();
    void CBHeadroom250Select();
    void CBHeadroomNSelect(int32_t Index);
    // Return in a name field: the name is committed (by the label editor) and the whole text selected.
    void EditNameEnter(QLineEdit* Edit);

private:
    void BuildPanels();
    QWidget* MakePanel(const char* Name, int Height);
    void SlaveUpdate(EC_ns::IVAQEditController* Master, uint32_t Reason);
    Pxd_ns::IIOUnit* SelectedUnit() const;
    void FillModes();
    void FillSubTypes();
    void FillLevelBox(QComboBox* Box, bool Digital);
    void FillHeadroomN(int32_t Index);
    void ShowXMLOptions(QWidget* Panel);
    template <class T>
    void WriteProperty(const UnicodeString& Name, T Value);

    Pxd_ns::TVAQEditCtrlOUnitBase* FController = nullptr;
    Pxd_ns::IIOUnit* FUnit = nullptr;
    EC_ns::TVAQEdSlaveVclAdapter FAdapter;
    std::unique_ptr<Vaqforms_ns::TECLabelEditGUIProvider> FNameEditor;
    std::unique_ptr<Vaqforms_ns::TECLabelEditGUIProvider> FLinkNameEditor;
    // The part modes offered (their records) and whether each reduces channels.
    std::vector<std::pair<Hwinfo_ns::IHWPartMode*, bool>> FModes;
    // The {part type, mode} pairs offered as replacement types.
    std::vector<std::pair<int32_t, int32_t>> FTypes;
    // The property name each headroom box writes.
    std::array<UnicodeString, 4> FHeadroomNames;
    bool FFilling = false;

    QWidget* FHost = nullptr;
    QLabel* FTypeLine = nullptr;
    QLabel* FDescriptionLine = nullptr;
    QLineEdit* FEditName = nullptr;
    QLineEdit* FLinkName = nullptr;
    QComboBox* FLocation = nullptr;
    QComboBox* FModesBox = nullptr;
    QComboBox* FDigiLevel = nullptr;
    QLabel* FDigiNote = nullptr;
    QComboBox* FAnalogLevel = nullptr;
    QComboBox* FHeadroom250 = nullptr;
    std::array<QLabel*, 4> FHeadroomLabels{};
    std::array<QComboBox*, 4> FHeadroomBoxes{};
    QComboBox* FSubTypes = nullptr;
    QLabel* FPowerInfo = nullptr;
    TPropertyFrm* FPropertyFrame = nullptr;
    TXMLGUIFrm* FXMLFrame = nullptr;
};

} // namespace Plexor_ns
