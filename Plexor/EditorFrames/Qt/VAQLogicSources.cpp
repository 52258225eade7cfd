// The "Logic Sources" tool window and the main window's picker calls on it.
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Plexor/PX5AppIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Editorframes_ns {

namespace {

constexpr int LogicClientWidth = 259;
constexpr int LogicClientHeight = 438;
constexpr int LogicMinimumHeight = 200;

} // namespace

TVAQLogicSources::TVAQLogicSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint), FSettings(Settings) {
    setObjectName(QStringLiteral("TVAQLogicSources"));
    setWindowTitle(QStringLiteral("Logic Sources"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TVAQLogicFrame(this);
    FFrame->setObjectName(QStringLiteral("VAQLogicFrame"));
    Layout->addWidget(FFrame);
    setMinimumSize(240, LogicMinimumHeight);
    resize(LogicClientWidth, LogicClientHeight);
    EC_ns::SetLogicPickerFrame(FFrame);
    if (Plexor_ns::TPXConfig* Config = this->Settings())
        Config->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
    ReadSettings();
}

TVAQLogicSources::~TVAQLogicSources() {
    if (EC_ns::GetLogicPickerFrame() == FFrame)
        EC_ns::SetLogicPickerFrame(nullptr);
}

Plexor_ns::TPXConfig* TVAQLogicSources::Settings() const {
    if (FSettings != nullptr)
        return FSettings;
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetSettings() : nullptr;
}

void TVAQLogicSources::ReadSettings() {
    Plexor_ns::TPXConfig* Config = Settings();
    FFrame->SetAutoSelectNext(Config != nullptr && Config->GetSettings(u"AutoSelectNext", 1) != 0);
    FFrame->SetHideUnlabeled(Config == nullptr || Config->GetSettings(u"HideUnlabeled", 1) != 0);
}

Plexor_ns::TPXFormPlacement TVAQLogicSources::GetPlacement() {
    const QRect Frame = geometry();
    return {Frame.left(), Frame.top(), Frame.left() + Frame.width(), Frame.top() + Frame.height(),
            isMinimized() ? 1 : 0};
}

void TVAQLogicSources::SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) {
    const int Width = std::max(240, Placement.Right - Placement.Left);
    const int Height = std::max(LogicMinimumHeight, Placement.Bottom - Placement.Top);
    setGeometry(Placement.Left, Placement.Top, Width, Height);
}

void TVAQLogicSources::showEvent(QShowEvent* Event) {
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
    QWidget::showEvent(Event);
    FFrame->Rebuild();
}

void TVAQLogicSources::hideEvent(QHideEvent* Event) {
    FFrame->GetTree()->StopSearchMode();
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->SaveFormPlacement(*this);
    QWidget::hideEvent(Event);
}

void TVAQLogicSources::closeEvent(QCloseEvent* Event) {
    FFrame->ClearTarget();
    QWidget::closeEvent(Event);
}

void TVAQLogicSources::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(Event);
        return;
    }
    // The first Escape ends a search, the next one hides the window.
    Vaqtree_ns::TVTFilterableStringTree* Tree = FFrame->GetTree();
    if (Tree->IsSearchModeActive())
        Tree->StopSearchMode();
    else
        hide();
    Event->accept();
}

void TVAQLogicSources::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        ReadSettings();
        FFrame->Rebuild();
    }
}

namespace {

// The main window's picker calls: the link is a live link widget or a controller's drag object, the requester the
// logic id the link edits (a widget's as TLogicID, a controller's as ILogicID).
class TLogicSourcesToolWindow final : public Plexor_ns::IPXToolWindow {
public:
    TLogicSourcesToolWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
        : FWindow(std::make_unique<TVAQLogicSources>(Owner, Settings)) {}
    QWidget* Window() override { return FWindow.get(); }
    void SetLinkTarget(void* Link, void* Requester) override {
        TLogicLinkObject Target;
        Pxd_ns::TLogicID* Destination = nullptr;
        const QWidgetList Widgets = QApplication::allWidgets();
        if (Link != nullptr && Widgets.contains(static_cast<QWidget*>(Link))) {
            auto* Widget = static_cast<QWidget*>(Link);
            Target.Field = dynamic_cast<Vaqobjecteditor_ns::TVAQLogicLink*>(Widget);
            Target.Control = Target.Field == nullptr ? Widget : nullptr;
            Destination = static_cast<Pxd_ns::TLogicID*>(Requester);
        } else {
            Target.Drag = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Link);
            Destination = dynamic_cast<Pxd_ns::TLogicID*>(static_cast<Pxd_ns::ILogicID*>(Requester));
        }
        // The edited object: the id's owner, or the owner's parent when the owner is no project object.
        Bo_ns::IBlockObject* Object = Destination != nullptr ? Destination->GetParent() : nullptr;
        if (Object != nullptr && dynamic_cast<Pxd_ns::IPXObject*>(Object) == nullptr)
            Object = Object->GetParent();
        FWindow->GetFrame()->SetLinkTargetFor(Object, Target, Destination);
    }
    void ResetTarget(void* Target) override { ReleaseLinkTarget(Target, nullptr); }
    void ReleaseLinkTarget(void* Target, void* LinkField) override {
        FWindow->GetFrame()->ReleaseLinkTarget(TLogicLinkRelease{Target, LinkField});
    }
    void DropContents() override { FWindow->GetFrame()->DropContents(); }
    void SetAutoSelectNext(int32_t Value) override { FWindow->GetFrame()->SetAutoSelectNext(Value != 0); }
    void SetHideUnlabeled(bool Hide) override { FWindow->GetFrame()->SetHideUnlabeled(Hide); }
    void Refresh() override { FWindow->GetFrame()->Rebuild(); }
    // An action that may change the project begins: the background build stops.
    void ProjectChange(bool Begins) override {
        if (Begins)
            FWindow->GetFrame()->ActionBegins();
    }

private:
    std::unique_ptr<TVAQLogicSources> FWindow;
};

} // namespace

std::unique_ptr<Plexor_ns::IPXToolWindow> MakeLogicSourcesToolWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings) {
    return std::make_unique<TLogicSourcesToolWindow>(Owner, Settings);
}

} // namespace Editorframes_ns
