// TUPVisualizer: binds an I/O unit controller to a unit painter: the controller's unit shown with the view the user
// last had of it, the painter's data nodes linked to the controller's rows with the selection kept in step both
// ways, drags, keys and focus passed to the controller, and the controller's compatible items and selectable types
// passed to the painter. TUPViewControl is the painter as a controller's view control.
#pragma once

#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/IOUnits/UnitPainterView.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace EC_ns {
class TVAQEditCtrlDragObject;
class TVAQUnitDragCtrlObj;
} // namespace EC_ns

namespace Bo_ns {
class IBlockObject;
class IVAQEditObject;
} // namespace Bo_ns

namespace Pxd_ns {

class TVAQUnitPainter;
class TEditControllerPXIOUnit;
struct TVaqUPDataNode;

// The view the user had of a unit.
struct TUPVViewSetupData {
    float Zoom = 1.0f;
    int32_t ViewPosY = 0;
    int32_t ViewPosX = 0;
};
// The views by the id path of their unit (ordered as the paths compare).
using TUPVData = std::map<std::vector<uint32_t>, TUPVViewSetupData>;

// What a linked data node stands for in the controller.
struct TUPVNodeLink {
    int32_t NodeIndex = -1;
    int32_t ListIndex = -1;
    Bo_ns::IVAQEditObject* ListObject = nullptr;
};

class TUPViewControl : public EC_ns::TVAQViewControl {
public:
    explicit TUPViewControl(TVAQUnitPainter* Painter);
    // Out of line: the painter's class is complete only there.
    TVAQUnitPainter* Painter() const;

private:
    QPointer<TVAQUnitPainter> FPainter;
};

class TUPVisualizer : public EC_ns::TVisualizerBase, public IVAQUnitPainterView {
public:
    // With a painter its events are taken over (each replaces what the painter had).
    TUPVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQUnitPainter* Painter,
                  EC_ns::TVAQViewControl* Control = nullptr);
    ~TUPVisualizer() override;

    TVAQUnitPainter* GetControl() const;
    // The painter's settings (IVAQUnitPainterView) for the controllers; the base's answer for other interfaces.
    void* GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) override;

    // ---- IVAQUnitPainterView: each goes to the painter (nothing, or 0, without one)
    void SetSelectableTypes(uint32_t Types) override;
    uint32_t GetSelectableTypes() override;
    void SetEnabledPainterModes(uint32_t Modes) override;
    void SetActivePainterModes(uint32_t Modes) override;
    uint32_t GetActivePainterModes() override;
    void SetCmdFlagBrushColor(uint32_t Flag, uint32_t Color) override;
    void SetCmdFlagPenColor(uint32_t Flag, uint32_t Color) override;
    int32_t SetFormatter(uint32_t Pen, uint32_t Brush) override;
    void SetEditMode(uint32_t Mode) override;
    void SetFitToView(bool On) override;
    void SetCenterViewOn(bool On) override;
    bool FitAndCenterView() override;
    // The controller as an I/O unit controller (looked up once, its two notices then pointed here); null for
    // another kind of controller, and every handler does nothing.
    TEditControllerPXIOUnit* GetUnitController();
    // Forgets the controller; the painter is emptied (no unit, zoom 1.0 at (0, 0)), its events given back, and
    // forgotten.
    void DetachController() override;

    // The view the painter shows now, kept for the controller's unit.
    void StoreViewSetup();
    // The view kept for the object's id path; false (Setup untouched) for none.
    bool GetViewSetup(Bo_ns::IBlockObject* Object, TUPVViewSetupData& Setup) const;
    bool HasViewSetup();
    size_t ViewSetupCount() const noexcept { return FData.size(); }

    void Handle_CompatibleIdentsChanged();
    void Handle_SelectableTypesChanged();
    bool Handle_OnLinkedNodeInit(TVaqUPDataNode& Node);
    bool Handle_OnLinkedNodeFree(TVaqUPDataNode& Node);
    void Handle_OnLinkedNodeSelect(void* Sender);
    void Handle_OnStartDrag(void* Sender, EC_ns::TVAQEditCtrlDragObject*& DragObject);
    void Handle_OnDragOver(TVAQUnitPainter* Sender, void* Source, bool& Accept, uint16_t Shift, uint8_t State);
    void Handle_OnEndDrag(void* Sender, void* Target, int32_t X, int32_t Y);
    void Handle_OnDragDrop(void* Sender, void* Source, int32_t X, int32_t Y);

    // The drag object of the drag that started in the painter (until it ends); null.
    EC_ns::TVAQUnitDragCtrlObj* CurrentDrag() const noexcept { return FDrag.get(); }
    // The node links held now.
    size_t LinkCount() const noexcept { return FLinks.size(); }

protected:
    void DoBeginUpdateView() override;
    void DoEndUpdateView() override;

private:
    void BindPainter(bool On);
    // The links of nodes that an emptied painter no longer offers.
    void FreeLinks();
    // The drag object a drag source of the drag manager (or the object itself) stands for; null for another kind.
    static EC_ns::TVAQEditCtrlDragObject* DragObjectOf(void* Source);

    QPointer<TVAQUnitPainter> FPainter;
    TEditControllerPXIOUnit* FUnitController = nullptr;
    TUPVData FData;
    std::vector<std::unique_ptr<TUPVNodeLink>> FLinks;
    std::unique_ptr<EC_ns::TVAQUnitDragCtrlObj> FDrag;
};

// Registers the visualizer for the painter's view control (at the window layer's start), or withdraws it.
void RegisterUnitPainterVisualizer(bool Register);

} // namespace Pxd_ns
