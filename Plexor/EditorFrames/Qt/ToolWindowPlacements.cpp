// Tool-window placements in the program's settings.
#include "Plexor/EditorFrames/Qt/ToolWindowPlacements.h"

#include "Plexor/PX5AppIntf.h"
#include "Plexor/PXConfig.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <QWidget>

namespace Editorframes_ns {

namespace {

// A window as the settings see it.
class TPlacedWidget final : public Plexor_ns::IPXPlacedForm {
public:
    TPlacedWidget(QWidget& Form, const UnicodeString& Name) : FForm(Form), FName(Name) {}
    UnicodeString GetFormName() override { return FName; }
    Plexor_ns::TPXFormPlacement GetPlacement() override {
        const QRect Frame = FForm.geometry();
        return {Frame.left(), Frame.top(), Frame.left() + Frame.width(), Frame.top() + Frame.height(),
                FForm.isMinimized() ? 1 : 0};
    }
    void SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) override {
        const Platform::TRect To =
            Vaqforms_ns::BoundedPlacement({Placement.Left, Placement.Top, Placement.Right, Placement.Bottom},
                                          FForm.minimumWidth(), FForm.minimumHeight());
        FForm.setGeometry(To.left, To.top, To.Width(), To.Height());
    }

private:
    QWidget& FForm;
    UnicodeString FName;
};

} // namespace

void TToolWindowPlacements::RestorePlacement(QWidget& Form, const UnicodeString& Name, int32_t Width, int32_t Height,
                                             int32_t Left, int32_t Top) {
    if (Plexor_ns::TPXConfig* Settings = FSettings ? FSettings() : nullptr) {
        TPlacedWidget Placed(Form, Name);
        Settings->RestoreFormPlacement(Placed, Width, Height, Left, Top);
    }
}

void TToolWindowPlacements::SavePlacement(QWidget& Form, const UnicodeString& Name) {
    if (Plexor_ns::TPXConfig* Settings = FSettings ? FSettings() : nullptr) {
        TPlacedWidget Placed(Form, Name);
        Settings->SaveFormPlacement(Placed);
    }
}

TToolWindowPlacements& ApplicationPlacements() {
    static TToolWindowPlacements Keeper([]() -> Plexor_ns::TPXConfig* {
        auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
        return App != nullptr ? App->GetSettings() : nullptr;
    });
    return Keeper;
}

} // namespace Editorframes_ns
