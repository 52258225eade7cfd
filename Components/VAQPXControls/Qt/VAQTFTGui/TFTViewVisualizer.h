// TTFTViewVisualizer: binds a controller to a TFT configuration control: the controller's page and selection shown
// in the control and the control's selection taken back, its drags, drops and keys passed to the TFT view element
// controller, and the control's zoom, click-order mode and refresh offered to it (IVAQTFTPageView).
#pragma once

#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/TFT/TFTPageView.h"

#include <QPointer>

namespace Pxd_ns {

class TEditControllerTFTViewElems;

class TTFTViewVisualizer : public EC_ns::TVisualizerBase, public EC_ns::IVAQTFTPageView {
public:
    // The control's events are taken over (each replaces what the control had). The handlers call the controller
    // with no lock of the control held, and the control starts its drags after them, unlocked too.
    TTFTViewVisualizer(EC_ns::TVAQEditControllerBase* Controller, TTFTConfigCtrl* Control,
                       EC_ns::TVAQViewControl* Wrapper);
    ~TTFTViewVisualizer() override;

    TTFTConfigCtrl* GetControl() const { return FControl.data(); }
    // IVAQTFTPageView for the controller; the base's answer for other interfaces.
    void* GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    // The events go back to the control, which shows no page then.
    void DetachController() override;

    // ---- IVAQTFTPageView
    double GetZoom() override;
    void SetZoom(double Zoom) override;
    void SetClickOrderMode(uint32_t Mode) override;
    void RefreshPage() override;
    int32_t GetPixelsPerInch() override;

protected:
    void DoEndUpdateView() override;

private:
    void BindControl(bool On);
    // The controller's page and selection into the control.
    void ShowController();
    void HandleChange();
    void HandleKeyDown(uint16_t& Key, Basecontrol::TShiftState Shift);
    void HandleDragAllowed(bool& Allow);
    void HandleDragOver(EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell, Basecontrol::TDragState State,
                        bool& Accept);
    void HandleDragDrop(EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell);

    QPointer<TTFTConfigCtrl> FControl;
    TEditControllerTFTViewElems* FElements = nullptr; // the controller when it edits a page's elements
    bool FShowing = false;
};

// Registers the visualizer for the TFT configuration control's view control (at the window layer's start), or
// withdraws it.
void RegisterTFTViewVisualizer(bool Register);

} // namespace Pxd_ns
