// The edit-controller base's links to the framework's shared pieces above it: its visualizer and the clipboard.
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/Visualizer.h"

namespace EC_ns {

void TVAQEditControllerBase::TVisualizerDelete::operator()(TVisualizerBase* Visualizer) const noexcept {
    delete Visualizer;
}

void TVAQEditControllerBase::ReleaseVisualizer() {
    if (FVisualizer)
        FVisualizer->DetachController();
    FVisualizer.reset();
}

void TVAQEditControllerBase::SetViewControl(TVAQViewControl* Control) {
    ReleaseVisualizer();
    if (Control)
        FVisualizer.reset(CreateVisualizer(this, Control));
    if (FVisualizer && FOptions.test(ecoDrawCellText))
        FVisualizer->ViewOptions |= evoDrawCellText | evoRowHeights;
    if (FVisualizer)
        OnVisualizerSet();
}

bool TVAQEditControllerBase::DrawsCellText() const {
    return FOptions.test(ecoDrawCellText) || (FVisualizer && (FVisualizer->ViewOptions & evoDrawCellText) != 0);
}

void TVAQEditControllerBase::LeaveClipboard() {
    if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
        Clipboard->ForgetController(this);
}

void TVAQEditControllerBase::DropClipboardReferencesBelow(Bo_ns::IBlockObject* Object) {
    if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
        Clipboard->DropReferencesBelow(Object);
}

} // namespace EC_ns
