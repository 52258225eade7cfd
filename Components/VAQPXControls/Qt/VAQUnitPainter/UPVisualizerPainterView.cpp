// TUPVisualizer as the painter view of the I/O unit controllers: the painter's settings, asked through the visualizer.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"

#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

namespace Pxd_ns {

void* TUPVisualizer::GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVAQUnitPainterView::InterfaceID))
        return static_cast<IVAQUnitPainterView*>(this);
    return TVisualizerBase::GetViewInterface(InterfaceID);
}

void TUPVisualizer::SetSelectableTypes(uint32_t Types) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetSelectableTypes(Types);
}

uint32_t TUPVisualizer::GetSelectableTypes() {
    TVAQUnitPainter* Painter = GetControl();
    return Painter != nullptr ? Painter->GetSelectableTypes() : 0;
}

void TUPVisualizer::SetEnabledPainterModes(uint32_t Modes) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetEnabledPainterModes(Modes);
}

void TUPVisualizer::SetActivePainterModes(uint32_t Modes) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetActivePainterModes(Modes);
}

uint32_t TUPVisualizer::GetActivePainterModes() {
    TVAQUnitPainter* Painter = GetControl();
    return Painter != nullptr ? Painter->GetActivePainterModes() : 0;
}

void TUPVisualizer::SetCmdFlagBrushColor(uint32_t Flag, uint32_t Color) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetCmdFlagBrushColor(Flag, Color);
}

void TUPVisualizer::SetCmdFlagPenColor(uint32_t Flag, uint32_t Color) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetCmdFlagPenColor(Flag, Color);
}

int32_t TUPVisualizer::SetFormatter(uint32_t Pen, uint32_t Brush) {
    TVAQUnitPainter* Painter = GetControl();
    return Painter != nullptr ? Painter->SetFormatter(Pen, Brush) : 0;
}

void TUPVisualizer::SetEditMode(uint32_t Mode) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetEditmode(Mode);
}

void TUPVisualizer::SetFitToView(bool On) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetFitToView(On);
}

void TUPVisualizer::SetCenterViewOn(bool On) {
    if (TVAQUnitPainter* Painter = GetControl())
        Painter->SetCenterViewOn(On);
}

bool TUPVisualizer::FitAndCenterView() {
    TVAQUnitPainter* Painter = GetControl();
    return Painter != nullptr && Painter->FitAndCenterView();
}

} // namespace Pxd_ns
