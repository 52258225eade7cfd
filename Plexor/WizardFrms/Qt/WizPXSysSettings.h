// TWizPXSysSettingsFrm, the wizard's "System Settings" page: the sample rate and the clock source of the console, its
// TFT state indicators and peak-meter options, the input channel categories, the central "Layer B" button, the
// lowest illumination level of the automatic dimming, the stored picture and character set files (with the
// catalogue download) and the project's TFT language settings.
#pragma once

#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <QColor>
#include <QPixmap>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;

namespace Basecontrol {
struct TVAQDragData;
}

namespace Vaqobjecteditor_ns {
class TVAQUpDown;
}

namespace Pxd_ns {
class IDSPFrame;
class TEditControllerCategory;
class TEditControllerFiles;
class TEditControllerPropMan;
} // namespace Pxd_ns

namespace Vaqtree_ns {
class IVTEditLink;
class TVAQTreeViewControl;
class TVTFilterableStringTree;
class TVTNode;
} // namespace Vaqtree_ns

namespace Pxd_ns {
class ITFTControl;
class ITFTView;
class TLogicID;
} // namespace Pxd_ns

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
    // Modes 1 to 3: the main views, the palette's colours, the peak-meter up-downs' ranges and the mark images.
    void InitWizardViews();
    // Fills the state rows and the peak-meter controls from the data; nothing without a main view.
    void UpdatePeakMeterOptions();

    // ---- the state indicators
    // One row as it was read from the indicator control of the first main view.
    struct TStateRow {
        UnicodeString Element;
        UnicodeString Text;
        UnicodeString ColourName;
        uint32_t ColourCode = 0;
        QColor Colour;
        // The condition's logic id value (the control's "logic1"), kept for controls of type 1 only.
        uint32_t Condition = 0;
        bool HasControl = false;
    };
    // A colour of the palette with id 0, in the palette's order.
    struct TPaletteEntry {
        uint32_t ID = 0;
        UnicodeString Label;
        QColor Colour;
        bool Preferred = false;
    };
    // A colour the other-colour cell offers: its code, its swatch image and its label.
    struct TOtherColour {
        uint32_t ID = 0;
        int32_t Image = -1;
        UnicodeString Label;
    };
    // Reads row r again from the indicator controls.
    void InitStateRow(uint32_t Row);
    // Every row again, inside one tree update, then the condition field of the selected row.
    void InitStateRows();
    void StateSelectionChange();
    void StateLogicLinkIDChange();
    // Points the logic picker at the condition field.
    void Button1Click();
    void StateDragOver(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, bool& Accept);
    void StateDragDrop(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y);
    // The in-place editors of the text and colour columns and their end.
    std::shared_ptr<Vaqtree_ns::IVTEditLink> CreateStateEditor(Vaqtree_ns::TVTNode* Node, int32_t Column);
    void StateEditChanged(Vaqtree_ns::TVTNode* Node, int32_t Column, QWidget* Editor);
    void PaintStateCell(QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column, const QRect& Cell);

    // ---- the peak-meter options
    void ControlColorsPress(int32_t Column);
    void PaintScaleColourCell(QPainter& Painter, int32_t Column, const QRect& Cell);
    // The other colour chosen in the drop-down cell.
    void ScaleColorsCB_Changed(uint32_t ID);
    void ScaleTypeBoxChange();
    void ScaleTypeBoxCloseUp() { FocusPage(); }
    // A change of a peak-meter edit's text: written after a digit key, else the stored value shown again.
    void ValueEditChange(QLineEdit* Edit, const char16_t* Property);

    const std::vector<uint32_t>& MainViewIDs() const noexcept { return FMainViews; }
    Pxd_ns::ITFTView* MainView() const noexcept { return FMainView; }
    const std::vector<TStateRow>& StateRows() const noexcept { return FRows; }
    const std::vector<TPaletteEntry>& PaletteColours() const noexcept { return FPaletteColours; }
    const std::vector<TOtherColour>& OtherColours() const noexcept { return FOtherColours; }
    int32_t CurrentOtherColour() const noexcept { return FCurrentOther; }
    const std::vector<QPixmap>& ColorImages() const noexcept { return FColorImages; }
    int32_t ColorImageBase() const noexcept { return FColorImageBase; }
    bool DigitKey() const noexcept { return FDigitKey; }
    Vaqtree_ns::TVTFilterableStringTree* StateTree() const noexcept { return FStates; }
    Vaqtree_ns::TVTFilterableStringTree* ScaleColours() const noexcept { return FControlColors; }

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
    bool CanRunCommands() const;
    // The wizard data's properties; null without.
    Bo_ns::IVAQPropertyManager* WizardProperties() const;
    // The control the wizard data's "TFT_DefaultPPMControl" designates; null without.
    Pxd_ns::ITFTControl* DefaultMeterControl() const;
    // Sets the wizard data's property through the controller unless it holds the value already.
    template <class T>
    void WriteSetting(const char16_t* Property, T Value);
    // A state command (100 to 102) on the row's element of every main view.
    void RunStateCommand(int32_t Command, uint32_t Row,
                         const std::function<void(EC_ns::TVAQEditCtrlDragObject&)>& Fill);
    // The stored signed byte of the property as the edits show it.
    QString StoredEditText(const char16_t* Property) const;
    void BuildStatePanel(QWidget* Box);
    void BuildMeterPanel(QWidget* Box);
    // The condition field shows the row's condition (none: the empty id).
    void ShowCondition(const TStateRow* Row);
    // The field and the rows let go of the device's ids before an undo may free the device.
    void ReleaseDeviceIDs();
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

    // The state indicators.
    Vaqtree_ns::TVTFilterableStringTree* FStates = nullptr;
    Vaqobjecteditor_ns::TVAQLogicLink* FStateLogicLink = nullptr;
    QPushButton* FSelectButton = nullptr;
    std::vector<uint32_t> FMainViews;
    Pxd_ns::ITFTView* FMainView = nullptr;
    std::vector<TPaletteEntry> FPaletteColours;
    std::vector<TStateRow> FRows;
    // The logic id a drag over the condition column offered, copied when the row accepted it.
    std::unique_ptr<Pxd_ns::TLogicID> FDraggedLogic;
    std::shared_ptr<std::function<void()>> FBeforeUndo;

    // The peak-meter options.
    Vaqtree_ns::TVTFilterableStringTree* FControlColors = nullptr;
    QComboBox* FScaleType = nullptr;
    QLineEdit* FRedBarEdit = nullptr;
    QLineEdit* FZeroEdit = nullptr;
    Vaqobjecteditor_ns::TVAQUpDown* FRedBarUpDown = nullptr;
    Vaqobjecteditor_ns::TVAQUpDown* FZeroUpDown = nullptr;
    // The five scale-colour swatches, then the three mark images once, then the other colours' swatches.
    std::vector<QPixmap> FColorImages;
    int32_t FColorImageBase = -1;
    int32_t FSelectedMarkImage = -1;
    std::vector<TOtherColour> FOtherColours;
    int32_t FCurrentOther = -1;
    bool FDigitKey = true;
};

} // namespace Wizardfrms_ns
