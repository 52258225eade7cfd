// TConsoleWizFrm: one console of the console wizard: the console and its mounted modules drawn by a unit painter on
// the left, and on the right the options of the selected module: the panel options of a module, the key editors of
// a key, the display options of a display. The frame owns the console unit controller and the keys controller; a
// part dragged from a parts browser onto a free mount place of the console is mounted there.
#pragma once

#include "Plexor/Windows/BaseFrame.h"

#include <memory>

class QGroupBox;
class QSplitter;
class QResizeEvent;

namespace Bo_ns {
class IVAQEditObject;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {
class IBaseDevice;
class TEditControllerConsoleUnit;
class TEditControllerKeys;
struct TUnitItemAddr;
class TUPViewControl;
class TVAQEditCtrlInitConsUnit;
class TVAQUnitPainter;
} // namespace Pxd_ns

namespace EC_ns {
class TVAQUnitDragCtrlObj;
}

namespace Vaqobjecteditor_ns {
class TVAQEditorContainer;
} // namespace Vaqobjecteditor_ns

namespace Plexor_ns {

class TDisplayFrm;
class TPanelOptionsFrmNet;

// The painter's set-up in the console frame.
inline constexpr uint32_t ConsoleWizPainterModes = 0x1004; // zoom and command information
inline constexpr uint32_t ConsoleWizEnabledModes = ConsoleWizPainterModes | 0xAB32;
inline constexpr uint32_t ConsoleWizSelectableTypes = 47;
inline constexpr double ConsoleWizZoom = 2.0;
inline constexpr double ConsoleWizScreenScale = 0.37795275;
inline constexpr uint32_t ConsoleWizBackground = 0x666666;
// The width of the option panels beside the console.
inline constexpr int ConsoleWizOptionsWidth = 448;

class TConsoleWizFrm : public TBaseFrame {
public:
    explicit TConsoleWizFrm(QWidget* Owner = nullptr);
    ~TConsoleWizFrm() override;
    // Constructed and AfterConstruction.
    static TConsoleWizFrm* Create(QWidget* Owner);

    Pxd_ns::TEditControllerConsoleUnit* GetConsoleEC() const noexcept { return FConsoleEC.get(); }
    Pxd_ns::TEditControllerKeys* GetKeysEC() const noexcept { return FKeysEC.get(); }

    // The display frame back in PanelOptions, the active device kept and handed to the panel options, which are
    // enabled.
    void DoEnable() override;
    // The editor container is cleared.
    void DoDisable() override;

    // The console unit controller's selection: the option panel of the first entry's kind (1 a module's panel
    // options, 2 the key editors, 4 the display options).
    void ECConsole_OnSelectChanged(const Bo_ns::TObjectsList& Selection);

    // ---- the published handlers that no control uses
    void AssignHWModuleExecute() {}
    void CancelAssignHWModuleExecute() {}
    void CalibrateActnExecute() {}

    // ---- the parts, for the page and for tests
    QWidget* XmlPanel() const noexcept { return FXmlPanel; }
    QWidget* OptionsPanel() const noexcept { return FPanelOptions; }
    QGroupBox* ConsoleLayoutBox() const noexcept { return FLayoutBox; }
    Pxd_ns::TVAQUnitPainter* Painter() const noexcept { return FPainter; }
    TDisplayFrm* DisplayFrame() const noexcept { return FDisplayFrame; }
    TPanelOptionsFrmNet* PanelOptionsFrame() const noexcept { return FPanelOptionsFrame; }
    Vaqobjecteditor_ns::TVAQEditorContainer* Editors() const noexcept { return FEditors.get(); }
    Bo_ns::IVAQEditObject* SelectedObject() const noexcept { return FSelected; }
    Pxd_ns::IBaseDevice* ActiveDevice() const noexcept { return FActiveDevice; }

    // ---- a part dragged from a parts browser over the painter
    // The console's mount place under the pointer takes the part: the console's unit edit control is asked (the
    // place as the unit the new module is connected to) and the place must be free and fit the part.
    void PartDragOver(EC_ns::TVAQUnitDragCtrlObj& Drag, uint8_t State, bool& Accept);
    // Mounts the part at the place under the pointer through the console unit controller's "Add + Connect IOUnit",
    // one undo step; a place that does not take it changes nothing.
    void PartDragDrop(EC_ns::TVAQUnitDragCtrlObj& Drag);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void BuildForm();
    // Until the user moves the split, the option panels keep their width and the console takes the rest.
    void PlaceOptions();
    // The painter's drag handlers: a part of a parts browser is the frame's, every other drag the visualizer's.
    void WirePartDrops();
    // The place under the pointer when it is a mount place of the console that is free and takes the part; an empty
    // address otherwise.
    Pxd_ns::TUnitItemAddr FreePlaceFor(EC_ns::TVAQUnitDragCtrlObj& Drag);
    // The console unit controller's context: the console unit of the active device's wizard, else the device.
    void ShowActiveConsole();

    uint32_t FPainterModes = 0;
    QWidget* FXmlPanel = nullptr;
    QSplitter* FSplitter = nullptr;
    bool FSplitMoved = false;
    QWidget* FConsolePanel = nullptr;
    QWidget* FPanelOptions = nullptr;
    QGroupBox* FLayoutBox = nullptr;
    QWidget* FPanelConsoleLayout = nullptr;
    QWidget* FPanelView = nullptr;
    Pxd_ns::TVAQUnitPainter* FPainter = nullptr; // a child of PanelView
    std::unique_ptr<Pxd_ns::TUPViewControl> FView;
    std::unique_ptr<Pxd_ns::TVAQEditCtrlInitConsUnit> FInit;
    std::unique_ptr<Pxd_ns::TEditControllerConsoleUnit> FConsoleEC;
    std::unique_ptr<Pxd_ns::TEditControllerKeys> FKeysEC;
    std::unique_ptr<Pxd_ns::TUnitItemAddr> FSelectedAddr;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FEditors;
    TDisplayFrm* FDisplayFrame = nullptr;
    TPanelOptionsFrmNet* FPanelOptionsFrame = nullptr;
    Bo_ns::IVAQEditObject* FSelected = nullptr;
    Pxd_ns::IBaseDevice* FActiveDevice = nullptr;
};

} // namespace Plexor_ns
