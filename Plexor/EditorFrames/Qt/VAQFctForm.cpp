// The "Key Functions" tool window: its placement, its keys and its activation.
#include "Plexor/EditorFrames/Qt/VAQFctForm.h"

#include "Components/Controls/Qt/Forms/VAQEnsureOnScreen.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/EditorFrames/Qt/VAQFunctionFrm.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace Editorframes_ns {

namespace {

constexpr int FctClientWidth = 242;
constexpr int FctClientHeight = 416;
constexpr int FctMinimumHeight = 300;

} // namespace

TVAQFctForm::TVAQFctForm(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint), FSettings(Settings) {
    setObjectName(QStringLiteral("TVAQFctForm"));
    setWindowTitle(QStringLiteral("Key Functions"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FunctionFrm = new TVAQFunctionFrm(this);
    FunctionFrm->setObjectName(QStringLiteral("FunctionFrm"));
    Layout->addWidget(FunctionFrm);
    resize(FctClientWidth, FctClientHeight);
    if (Plexor_ns::TPXConfig* Config = this->Settings())
        Config->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
}

TVAQFctForm::~TVAQFctForm() {
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->SaveFormPlacement(*this);
}

Plexor_ns::TPXConfig* TVAQFctForm::Settings() const {
    if (FSettings != nullptr)
        return FSettings;
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetSettings() : nullptr;
}

Plexor_ns::TPXFormPlacement TVAQFctForm::GetPlacement() {
    const QRect Frame = geometry();
    return {Frame.left(), Frame.top(), Frame.left() + Frame.width(), Frame.top() + Frame.height(),
            isMinimized() ? 1 : 0};
}

void TVAQFctForm::SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) {
    const Platform::TRect To = Vaqforms_ns::BoundedPlacement(
        {Placement.Left, Placement.Top, Placement.Right, Placement.Bottom}, FctClientWidth, FctMinimumHeight);
    setGeometry(To.left, To.top, To.Width(), To.Height());
}

void TVAQFctForm::showEvent(QShowEvent* Event) {
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
    QWidget::showEvent(Event);
    FunctionFrm->ShowingChanged();
}

void TVAQFctForm::hideEvent(QHideEvent* Event) {
    FunctionFrm->VST_FunctionFrm->StopSearchMode();
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->SaveFormPlacement(*this);
    QWidget::hideEvent(Event);
    FunctionFrm->ShowingChanged();
}

void TVAQFctForm::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(Event);
        return;
    }
    // The first Escape ends a search, the next one hides the window.
    Vaqtree_ns::TVTFilterableStringTree* Tree = FunctionFrm->VST_FunctionFrm;
    if (Tree->IsSearchModeActive())
        Tree->StopSearchMode();
    else
        hide();
    Event->accept();
}

void TVAQFctForm::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Vaqforms_ns::EnsureOnScreen(*this, FScreens);
        if (isVisible())
            FunctionFrm->ShowingChanged();
    }
}

namespace {

class TKeyFunctionsToolWindow final : public Plexor_ns::IPXToolWindow {
public:
    TKeyFunctionsToolWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
        : FWindow(std::make_unique<TVAQFctForm>(Owner, Settings)) {}
    QWidget* Window() override { return FWindow.get(); }

private:
    std::unique_ptr<TVAQFctForm> FWindow;
};

} // namespace

std::unique_ptr<Plexor_ns::IPXToolWindow> MakeKeyFunctionsToolWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings) {
    return std::make_unique<TKeyFunctionsToolWindow>(Owner, Settings);
}

} // namespace Editorframes_ns
