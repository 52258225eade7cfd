// The "Logic Sources" tool window and the main window's picker calls on it.
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"

#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <QApplication>

namespace Editorframes_ns {

namespace {

constexpr int LogicClientWidth = 259;
constexpr int LogicClientHeight = 438;
constexpr int LogicMinimumWidth = 240;
constexpr int LogicMinimumHeight = 200;

} // namespace

TVAQLogicSources::TVAQLogicSources(QWidget* Owner, Plexor_ns::TPXConfig* Settings)
    : TVAQPickerWindow(Owner, Settings, QStringLiteral("TVAQLogicSources"), QStringLiteral("Logic Sources"),
                       QSize(LogicMinimumWidth, LogicMinimumHeight)),
      FFrame(new TVAQLogicFrame(this)) {
    HoldFrame(FFrame, QStringLiteral("VAQLogicFrame"), QSize(LogicClientWidth, LogicClientHeight));
    EC_ns::SetLogicPickerFrame(FFrame);
    RestorePlacement();
    ReadSettings();
}

TVAQLogicSources::~TVAQLogicSources() {
    if (EC_ns::GetLogicPickerFrame() == FFrame)
        EC_ns::SetLogicPickerFrame(nullptr);
}

void TVAQLogicSources::ReadSettings() {
    Plexor_ns::TPXConfig* Config = Settings();
    FFrame->SetAutoSelectNext(Config != nullptr && Config->GetSettings(u"AutoSelectNext", 1) != 0);
    FFrame->SetHideUnlabeled(Config == nullptr || Config->GetSettings(u"HideUnlabeled", 1) != 0);
}

Vaqtree_ns::TVTFilterableStringTree* TVAQLogicSources::PickerTree() const {
    return FFrame->GetTree();
}

void TVAQLogicSources::ClearPickerTarget() {
    FFrame->ClearTarget();
}

void TVAQLogicSources::PickerShown() {
    FFrame->Rebuild();
}

void TVAQLogicSources::PickerActivated() {
    ReadSettings();
    FFrame->Rebuild();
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
        FWindow->GetFrame()->SetLinkTargetFor(
            PickedForObject(Destination != nullptr ? Destination->GetParent() : nullptr), Target, Destination);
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
