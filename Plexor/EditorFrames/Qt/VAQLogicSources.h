// TVAQLogicSources: the "Logic Sources" tool window that holds the process's logic source picker, and its entry as
// the main window drives it.
#pragma once

#include "Plexor/EditorFrames/Qt/SourcePickerParts.h"
#include "Plexor/Windows/PXWindowRegistry.h"

namespace Editorframes_ns {

class TVAQLogicFrame;

class TVAQLogicSources : public TVAQPickerWindow {
public:
    // Publishes the frame as the process's logic picker and takes the settings (none: the application's).
    explicit TVAQLogicSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings = nullptr);
    ~TVAQLogicSources() override;
    TVAQLogicFrame* GetFrame() const { return FFrame; }
    // Reads "AutoSelectNext" and "HideUnlabeled" (default on) into the frame.
    void ReadSettings();

protected:
    Vaqtree_ns::TVTFilterableStringTree* PickerTree() const override;
    void ClearPickerTarget() override;
    void PickerShown() override;
    void PickerActivated() override;

private:
    TVAQLogicFrame* FFrame;
};

// The "TVAQLogicSources" entry as the main window drives it, for a window of the owner.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeLogicSourcesToolWindow(QWidget* Owner,
                                                                     Plexor_ns::TPXConfig* Settings = nullptr);

} // namespace Editorframes_ns
