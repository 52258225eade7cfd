// TVAQAudioSources: the "Audio Sources" tool window that holds the process's audio source picker, and the folder's
// registration of its windows with the main window's tool-window registry.
#pragma once

#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include <QWidget>

#include <functional>

namespace Editorframes_ns {

class TVAQAudioFrm;

class TVAQAudioSources : public QWidget, public Plexor_ns::IPXPlacedForm {
public:
    // The placement a window without a stored one takes.
    static constexpr int DefaultLeft = 100;
    static constexpr int DefaultTop = 100;
    static constexpr int DefaultWidth = 250;
    static constexpr int DefaultHeight = 450;

    // Publishes the frame as the process's audio picker and takes the settings (none: the application's).
    explicit TVAQAudioSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings = nullptr);
    ~TVAQAudioSources() override;
    TVAQAudioFrm* GetFrame() const { return FFrame; }
    // Applies "HideUnlabeled" (default on) to the frame.
    void ApplyHideUnlabeled();

    // ---- IPXPlacedForm
    UnicodeString GetFormName() override { return u"TVAQAudioSources"; }
    Plexor_ns::TPXFormPlacement GetPlacement() override;
    void SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) override;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    Plexor_ns::TPXConfig* Settings() const;

    TVAQAudioFrm* FFrame;
    Plexor_ns::TPXConfig* FSettings;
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
