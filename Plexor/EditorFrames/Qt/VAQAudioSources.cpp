// The "Audio Sources" tool window, its picker calls from the main window, and the folder's registration.
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Qt/CloneStartFrm.h"
#include "Plexor/EditorFrames/Qt/FittingTreeFrm.h"
#include "Plexor/EditorFrames/Qt/LogicFrm.h"
#include "Plexor/EditorFrames/Qt/LogicIDsViewFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"
#include "Plexor/EditorFrames/Qt/VAQFctForm.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

namespace Editorframes_ns {

namespace {

// The client size of the window and the frame's minimum.
constexpr int ClientWidth = 242;
constexpr int ClientHeight = 434;
constexpr int MinimumHeight = 300;

} // namespace

TVAQAudioSources::TVAQAudioSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
    : TVAQPickerWindow(Owner, Settings, QStringLiteral("TVAQAudioSources"), QStringLiteral("Audio Sources"),
                       QSize(ClientWidth, MinimumHeight)),
      FFrame(new TVAQAudioFrm(this)) {
    HoldFrame(FFrame, QStringLiteral("VAQAudioFrm"), QSize(ClientWidth, ClientHeight));
    EC_ns::SetAudioPickerFrame(FFrame);
    RestorePlacement();
    if (Plexor_ns::TPXConfig* Config = this->Settings())
        FFrame->SetAutoSelectNext(Config->GetSettings(u"AutoSelectNext", 1) != 0);
    ApplyHideUnlabeled();
}

TVAQAudioSources::~TVAQAudioSources() {
    if (EC_ns::GetAudioPickerFrame() == FFrame)
        EC_ns::SetAudioPickerFrame(nullptr);
}

void TVAQAudioSources::ApplyHideUnlabeled() {
    Plexor_ns::TPXConfig* Config = Settings();
    FFrame->SetHideUnlabeled(Config == nullptr || Config->GetSettings(u"HideUnlabeled", 1) != 0);
}

Vaqtree_ns::TVTFilterableStringTree* TVAQAudioSources::PickerTree() const {
    return FFrame->GetTree();
}

void TVAQAudioSources::ClearPickerTarget() {
    FFrame->ClearTarget();
}

void TVAQAudioSources::PickerActivated() {
    ApplyHideUnlabeled();
    FFrame->Refresh();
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
        auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Destination);
        TAudioLinkObject Target;
        Target.Field = Field;
        FWindow->GetFrame()->SetLinkTargetFor(PickedForObject(ID != nullptr ? ID->GetParent() : nullptr), Target,
                                              Destination);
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
