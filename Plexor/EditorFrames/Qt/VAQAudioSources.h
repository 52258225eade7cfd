// TVAQAudioSources: the "Audio Sources" tool window that holds the process's audio source picker, and the folder's
// registration of its windows with the main window's tool-window registry.
#pragma once

#include "Plexor/EditorFrames/Qt/SourcePickerParts.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include <functional>

namespace Editorframes_ns {

class TVAQAudioFrm;

class TVAQAudioSources : public TVAQPickerWindow {
public:
    // Publishes the frame as the process's audio picker and takes the settings (none: the application's).
    explicit TVAQAudioSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings = nullptr);
    ~TVAQAudioSources() override;
    TVAQAudioFrm* GetFrame() const { return FFrame; }
    // Applies "HideUnlabeled" (default on) to the frame.
    void ApplyHideUnlabeled();

protected:
    Vaqtree_ns::TVTFilterableStringTree* PickerTree() const override;
    void ClearPickerTarget() override;
    void PickerActivated() override;

private:
    TVAQAudioFrm* FFrame;
};

// The registry's entry point: a name and the factory of its window.
using TToolWindowRegistrar =
    std::function<void(const UnicodeString& ClassName, Plexor_ns::TPXToolWindowFactory Factory)>;
// Registers the folder's tool windows ("TVAQAudioSources", "TVAQFctForm", "TVAQLogicSources", "TLogicIDsViewFrm",
// "TLogicFrm", "TFittingForm") and the clone dialog ("TCloneStartFrm").
void RegisterEditorFramesWindows(const TToolWindowRegistrar& Register);
// The "TVAQAudioSources" entry as the main window drives it, for a window of the owner.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeAudioSourcesToolWindow(QWidget* Owner,
                                                                     Plexor_ns::TPXConfig* Settings = nullptr);

} // namespace Editorframes_ns
