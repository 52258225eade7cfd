// TVAQLogicSources: the "Logic Sources" tool window that holds the process's logic source picker, and its entry as
// the main window drives it.
#pragma once

#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include <QWidget>

namespace Editorframes_ns {

class TVAQLogicFrame;

class TVAQLogicSources : public QWidget, public Plexor_ns::IPXPlacedForm {
public:
    static constexpr int DefaultLeft = 100;
    static constexpr int DefaultTop = 100;
    static constexpr int DefaultWidth = 250;
    static constexpr int DefaultHeight = 450;

    // Publishes the frame as the process's logic picker and takes the settings (none: the application's).
    explicit TVAQLogicSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings = nullptr);
    ~TVAQLogicSources() override;
    TVAQLogicFrame* GetFrame() const { return FFrame; }
    // Reads "AutoSelectNext" and "HideUnlabeled" (default on) into the frame.
    void ReadSettings();

    // ---- IPXPlacedForm
    UnicodeString GetFormName() override { return u"TVAQLogicSources"; }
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

    TVAQLogicFrame* FFrame;
    Plexor_ns::TPXConfig* FSettings;
};

// The "TVAQLogicSources" entry as the main window drives it, for a window of the owner.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeLogicSourcesToolWindow(QWidget* Owner,
                                                                     Plexor_ns::TPXConfig* Settings = nullptr);

} // namespace Editorframes_ns
