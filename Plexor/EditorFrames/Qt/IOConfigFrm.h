// TIOConfigFrm ("Audio and Logic I/O Configuration"): a device's I/O units in the unit list, the ports and signals
// of the selection in the signal list, and the options of what is selected (unit options, port options or I/O
// options); units are added from the parts menu, exchanged or removed; four modes: browse with the tool bar, the
// options of one unit item, of one port, and every unit of the device.
#pragma once

#include "Platform/CustomAction.h"
#include "Plexor/EditorFrames/Core/IOConfigRules.h"
#include "Plexor/Windows/BaseFrame.h"
#include "VAQPXData/IO/UnitItemIdent.h"

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;

namespace Bo_ns {
class TObjectsList;
} // namespace Bo_ns

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Pxd_ns {
class IBaseDevice;
class IPXObject;
class TVAQEditCtrlIOUnitBrowse;
class TVAQEditCtrlIOUnitSignals;
class TVAQEditCtrlInitIOUnitBase;
class TVAQEditCtrlInitIOUnitBrowse;
class TVAQPartsMenuAction;
} // namespace Pxd_ns

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Plexor_ns {

class TIOOptionsFrm;
class TPortOptionsFrm;
class TUnitOptionsFrm;

class TIOConfigFrm : public TBaseFrame {
public:
    static constexpr const char16_t* DefaultSettingsName = u"TIOConfigFrm";

    explicit TIOConfigFrm(QWidget* Owner = nullptr, const UnicodeString& SettingsName = DefaultSettingsName);
    ~TIOConfigFrm() override;
    static TIOConfigFrm* Create(QWidget* Owner, const UnicodeString& SettingsName = DefaultSettingsName);

    // The options of one unit item of the object (mode 3 with a port or item, else mode 2).
    void ShowUnitItem(Pxd_ns::IPXObject* Unit, const Pxd_ns::TBUnitItemIdent& Item);
    // Every unit of the device of the application's current object (mode 4).
    void ShowDeviceUnits();
    // The device whose units modes 1 and 4 show, as the application's current object gives it: its unit types read,
    // the browser pointed at it.
    void SetDevice(Pxd_ns::IBaseDevice* Device);

    int32_t GetMode() const noexcept { return FMode; }
    void SetMode(int32_t Mode);
    uint32_t GetSignalFilter() const noexcept { return FSignalFilter; }
    // Stores the mask and hands it to both controllers, the tool bar's buttons set back from it; the same mask
    // again does nothing.
    void ApplySignalFilter(uint32_t Mask);
    int32_t GetShownOptions() const noexcept { return FShownOptions; }
    void ShowItemOptions(int32_t Kind);
    Pxd_ns::IPXObject* GetItemObject() const noexcept { return FItemObject; }
    const Pxd_ns::TBUnitItemIdent& GetUnitItem() const noexcept { return *FUnitItem; }

    Pxd_ns::TVAQEditCtrlIOUnitBrowse* GetBrowseController() const noexcept { return FBrowse.get(); }
    Pxd_ns::TVAQEditCtrlIOUnitSignals* GetSignalsController() const noexcept { return FSignals.get(); }
    TIOOptionsFrm* GetIOOptions() const noexcept { return FIOOptions; }
    TUnitOptionsFrm* GetUnitOptions() const noexcept { return FUnitOptions; }
    TPortOptionsFrm* GetPortOptions() const noexcept { return FPortOptions; }
    QMenu* GetAddMenu() const noexcept { return FPopupAdd; }
    QMenu* GetTreeMenu() const noexcept { return FPopupMenu1; }
    // The entries of the menus' last popup still held (freed when the menu is built again).
    size_t GetMenuEntryCount() const noexcept {
        return FAddActions.Count() + FTreeActions.Count() + FChangeActions.Count();
    }

    // ---- the handlers
    void sbFInClick();
    void AddActnExecute();
    void PopupAddPopup();
    void PopupMenu1Popup();
    void LblOptionDialogClick();
    bool DelActnUpdate();
    void UpdateCaption();

    // ---- base frame
    UnicodeString GetSettingsSection() override { return FSettingsName; }
    void DoEnable() override;
    void DoDisable() override;
    void GetPopupResults(std::set<int32_t>& Results) override { Results.insert(1); }
    void GetPopupCaption(QString& Caption) override;
    void PopupShown() override { EnableFrame(); }

private:
    void BuildForm();
    void WireControllers();
    void SetEditModes(std::initializer_list<int8_t> Modes);
    bool ProvideContext(Bo_ns::IBlockObject*& Out);
    void TakeDevice(Pxd_ns::IBaseDevice* Device);
    void SelectByProvider();
    void RetakeContext();
    // Notes the browser's selected row; whether it is another than the one noted before.
    bool NoteBrowseSelection();
    void BrowseActionState(EC_ns::TVAQEditCtrlDragObject* Parameters, uint8_t State, int32_t ActionID);
    void SignalsActionState(EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                            uint8_t State, int32_t ActionID);
    void BuildPartsMenu(QMenu* Menu, Platform::TActionList& Actions, bool Add, const Bo_ns::TObjectsList* Types);
    void AddPartClick(Pxd_ns::TVAQPartsMenuAction& Item);
    void ChangeTypeClick(Pxd_ns::TVAQPartsMenuAction& Item);
    void ApplyVisibility(const TIOConfigModeRow& Row);
    int32_t ItemFilterSetting() const;

    UnicodeString FSettingsName;
    int32_t FMode = -1;
    uint32_t FSignalFilter = 0;
    int32_t FShownOptions = -1;
    std::unique_ptr<Pxd_ns::TBUnitItemIdent> FUnitItem;
    Pxd_ns::IPXObject* FItemObject = nullptr;
    bool FBulk = false;
    // The browser's selected row as the options last followed it.
    Pxd_ns::TUnitItemKey FBrowseKey;
    int32_t FBrowseKind = -1;

    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FUnitsView;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FSignalsView;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlInitIOUnitBrowse> FBrowseInit;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlInitIOUnitBase> FSignalsInit;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlIOUnitBrowse> FBrowse;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlIOUnitSignals> FSignals;
    // The parts-menu entries of the last popup of each menu.
    Platform::TActionList FAddActions;
    Platform::TActionList FTreeActions;
    Platform::TActionList FChangeActions;

    QToolBar* FToolBar = nullptr;
    std::array<QAction*, 6> FFilters{}; // In, Out, Audio, Logic, Ports, Used
    QSplitter* FSplitter = nullptr;
    QWidget* FPanel3 = nullptr;
    QWidget* FPanel4 = nullptr;
    QWidget* FPanelButtons = nullptr;
    QWidget* FPanelItemOptions = nullptr;
    QLabel* FNoOptions = nullptr;
    QPushButton* FAdd = nullptr;
    QPushButton* FRemove = nullptr;
    QLabel* FLblOptionDialog = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FUnitsTree = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FSignalsTree = nullptr;
    QMenu* FPopupAdd = nullptr;
    QMenu* FPopupMenu1 = nullptr;
    QMenu* FMnuAdd = nullptr;
    QMenu* FMnuChange = nullptr;
    QAction* FMnuDelete = nullptr;
    TIOOptionsFrm* FIOOptions = nullptr;
    TUnitOptionsFrm* FUnitOptions = nullptr;
    TPortOptionsFrm* FPortOptions = nullptr;
};

} // namespace Plexor_ns
