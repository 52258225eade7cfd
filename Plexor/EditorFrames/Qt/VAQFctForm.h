// TVAQFctForm: the "Key Functions" tool window that holds the key function picker; it keeps its place between runs.
#pragma once

#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include <QWidget>

#include <memory>

namespace Vaqforms_ns {
class IVAQScreens;
}

namespace Editorframes_ns {

class TVAQFunctionFrm;

class TVAQFctForm : public QWidget, public Plexor_ns::IPXPlacedForm {
public:
    static constexpr int DefaultLeft = 100;
    static constexpr int DefaultTop = 100;
    static constexpr int DefaultWidth = 250;
    static constexpr int DefaultHeight = 450;

    // Restores the placement from the settings (none: the application's).
    explicit TVAQFctForm(QWidget* Owner, Plexor_ns::TPXConfig* Settings = nullptr);
    ~TVAQFctForm() override;
    TVAQFunctionFrm* GetFrame() const { return FunctionFrm; }
    // The screens that activation checks (none: Qt's).
    void SetScreens(const Vaqforms_ns::IVAQScreens* Screens) { FScreens = Screens; }

    // ---- IPXPlacedForm
    UnicodeString GetFormName() override { return u"TVAQFctForm"; }
    Plexor_ns::TPXFormPlacement GetPlacement() override;
    void SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) override;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    Plexor_ns::TPXConfig* Settings() const;

    TVAQFunctionFrm* FunctionFrm;
    Plexor_ns::TPXConfig* FSettings;
    const Vaqforms_ns::IVAQScreens* FScreens = nullptr;
};

// The "TVAQFctForm" entry as the main window drives it.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeKeyFunctionsToolWindow(QWidget* Owner,
                                                                     Plexor_ns::TPXConfig* Settings = nullptr);

} // namespace Editorframes_ns
