// The "Audio Sources" tool window, its picker calls from the main window, and the folder's registration.
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Qt/CloneStartFrm.h"
#include "Plexor/EditorFrames/Qt/FittingTreeFrm.h"
#include "Plexor/EditorFrames/Qt/LogicFrm.h"
#include "Plexor/EditorFrames/Qt/LogicIDsViewFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"
#include "Plexor/EditorFrames/Qt/VAQFctForm.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "Plexor/PX5AppIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace Editorframes_ns {

namespace {

// The client size of the window and the frame's minimum.
constexpr int ClientWidth = 242;
constexpr int ClientHeight = 434;
constexpr int MinimumHeight = 300;

} // namespace

TVAQAudioSources::TVAQAudioSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint), FSettings(Settings) {
    setObjectName(QStringLiteral("TVAQAudioSources"));
    setWindowTitle(QStringLiteral("Audio Sources"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TVAQAudioFrm(this);
    FFrame->setObjectName(QStringLiteral("VAQAudioFrm"));
    Layout->addWidget(FFrame);
    setMinimumSize(ClientWidth, MinimumHeight);
    resize(ClientWidth, ClientHeight);
    EC_ns::SetAudioPickerFrame(FFrame);
    if (Plexor_ns::TPXConfig* Config = this->Settings()) {
        Config->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
        FFrame->SetAutoSelectNext(Config->GetSettings(u"AutoSelectNext", 1) != 0);
    }
    ApplyHideUnlabeled();
}

TVAQAudioSources::~TVAQAudioSources() {
    if (EC_ns::GetAudioPickerFrame() == FFrame)
        EC_ns::SetAudioPickerFrame(nullptr);
}

Plexor_ns::TPXConfig* TVAQAudioSources::Settings() const {
    if (FSettings != nullptr)
        return FSettings;
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetSettings() : nullptr;
}

void TVAQAudioSources::ApplyHideUnlabeled() {
    Plexor_ns::TPXConfig* Config = Settings();
    FFrame->SetHideUnlabeled(Config == nullptr || Config->GetSettings(u"HideUnlabeled", 1) != 0);
}

Plexor_ns::TPXFormPlacement TVAQAudioSources::GetPlacement() {
    const QRect Frame = geometry();
    return {Frame.left(), Frame.top(), Frame.left() + Frame.width(), Frame.top() + Frame.height(),
            isMinimized() ? 1 : 0};
}

void TVAQAudioSources::SetPlacement(const Plexor_ns::TPXFormPlacement& Placement) {
    const int Width = std::max(ClientWidth, Placement.Right - Placement.Left);
    const int Height = std::max(MinimumHeight, Placement.Bottom - Placement.Top);
    setGeometry(Placement.Left, Placement.Top, Width, Height);
}

void TVAQAudioSources::showEvent(QShowEvent* Event) {
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
    QWidget::showEvent(Event);
}

void TVAQAudioSources::hideEvent(QHideEvent* Event) {
    FFrame->GetTree()->StopSearchMode();
    if (Plexor_ns::TPXConfig* Config = Settings())
        Config->SaveFormPlacement(*this);
    QWidget::hideEvent(Event);
}

void TVAQAudioSources::closeEvent(QCloseEvent* Event) {
    FFrame->ClearTarget();
    QWidget::closeEvent(Event);
}

void TVAQAudioSources::keyPressEvent(QKeyEvent* Event) {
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

void TVAQAudioSources::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        ApplyHideUnlabeled();
        FFrame->Refresh();
    }
}

namespace {

// The main window's picker calls on the window: the link is the audio link field of the request, the requester
// the audio id the field's editor edits.
class TAudioSourcesToolWindow final : public Plexor_ns::IPXToolWindow {
public:
    TAudioSourcesToolWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
        : FWindow(std::make_unique<TVAQAudioSources>(Owner, Settings)) {}
    QWidget* Window() override { return FWindow.get(); }
    void SetLinkTarget(void* Link, void* Requester) override {
        auto* Field = dynamic_cast<Vaqobjecteditor_ns::TVAQAudioLink*>(static_cast<QWidget*>(Link));
        auto* Destination = static_cast<Pxd_ns::IAudioID*>(Requester);
        // The edited object: the id's owner, or the owner's parent when the owner is no project object.
        auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Destination);
        Bo_ns::IBlockObject* Object = ID != nullptr ? ID->GetParent() : nullptr;
        if (Object != nullptr && dynamic_cast<Pxd_ns::IPXObject*>(Object) == nullptr)
            Object = Object->GetParent();
        TAudioLinkObject Target;
        Target.Field = Field;
        FWindow->GetFrame()->SetLinkTargetFor(Object, Target, Destination);
    }
    void ResetTarget(void* Target) override { ReleaseLinkTarget(Target, nullptr); }
    void ReleaseLinkTarget(void* Target, void* LinkField) override {
        FWindow->GetFrame()->ReleaseLinkTarget(TAudioLinkRelease{Target, LinkField});
    }
    void DropContents() override { FWindow->GetFrame()->DropContents(); }
    void SetAutoSelectNext(int32_t Value) override { FWindow->GetFrame()->SetAutoSelectNext(Value != 0); }
    void SetHideUnlabeled(bool Hide) override { FWindow->GetFrame()->SetHideUnlabeled(Hide); }
    void Refresh() override { FWindow->GetFrame()->Refresh(); }

private:
    std::unique_ptr<TVAQAudioSources> FWindow;
};

} // namespace

std::unique_ptr<Plexor_ns::IPXToolWindow> MakeAudioSourcesToolWindow(QWidget* Owner, Plexor_ns::TPXConfig* Settings) {
    return std::make_unique<TAudioSourcesToolWindow>(Owner, Settings);
}

void RegisterEditorFramesWindows(const TToolWindowRegistrar& Register) {
    if (!Register)
        return;
    Register(Plexor_ns::AudioSourcesWindowName, [](QWidget* Owner) -> std::unique_ptr<Plexor_ns::IPXToolWindow> {
        return MakeAudioSourcesToolWindow(Owner);
    });
    Register(Plexor_ns::KeyFunctionsWindowName, [](QWidget* Owner) -> std::unique_ptr<Plexor_ns::IPXToolWindow> {
        return MakeKeyFunctionsToolWindow(Owner);
    });
    Register(Plexor_ns::LogicSourcesWindowName, [](QWidget* Owner) -> std::unique_ptr<Plexor_ns::IPXToolWindow> {
        return MakeLogicSourcesToolWindow(Owner);
    });
    Register(Plexor_ns::IDsViewWindowName,
             [](QWidget* Owner) -> std::unique_ptr<Plexor_ns::IPXToolWindow> { return MakeIDsViewToolWindow(Owner); });
    Register(Plexor_ns::LogicFormName, [](QWidget* Owner) -> std::unique_ptr<Plexor_ns::IPXToolWindow> {
        return MakeLogicViewToolWindow(Owner);
    });
    Register(Plexor_ns::CloneDialogName,
             [](QWidget* Owner) -> std::unique_ptr<Plexor_ns::IPXToolWindow> { return MakeCloneDialog(Owner); });
    Register(Plexor_ns::FittingWindowName,
             [](QWidget* Owner) -> std::unique_ptr<Plexor_ns::IPXToolWindow> { return MakeFittingToolWindow(Owner); });
}

} // namespace Editorframes_ns
