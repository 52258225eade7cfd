// The wizard's "Console" page.
#include "Plexor/WizardFrms/Qt/WizPXConsole.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Plexor/EditorFrames/Qt/ConsoleWizFrm.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/Keys/KeysControllerKind.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QVBoxLayout>

namespace Wizardfrms_ns {

namespace {

// The keys controller's actions the wizard controller hears of: set property and set key function.
constexpr uint32_t ConsoleKeysSlaveFlags = 0x100;
constexpr int32_t ConsoleKeyFunctionAction = 100;

// The page's callback on the shared controller, recognisable as the page's own when it is taken off.
struct TConsoleStateHook {
    TWizPXConsoleFrm* Page;
    void operator()(EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters, uint8_t State,
                    int32_t ActionID) const {
        Page->ConsoleActionState(Sender, Parameters, State, ActionID);
    }
};

int32_t ConsoleWizModeOf(Pxd_ns::IBaseDevice* Device) {
    int32_t Mode = 1;
    if (auto* Object = Device != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Device) : nullptr) {
        Bo_ns::TVAQPropertyData Value;
        if (Object->AsPropertyManager()->GetPropData(u"WizMode", Value))
            Mode = Value.AsInt32();
    }
    return Mode;
}

} // namespace

const char16_t* ConsoleEditorDefinition(int32_t WizMode) noexcept {
    switch (WizMode) {
    case 1:
    case 2:
        return ConsoleTopDefinition;
    case 3:
        return ConsoleTopNB2Definition;
    default:
        return u"";
    }
}

TWizPXConsoleFrm::TWizPXConsoleFrm(QWidget* Owner) : TPXWizardBase(Owner, ConsolePageClassName) {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FConsole = Plexor_ns::TConsoleWizFrm::Create(this);
    Layout->addWidget(FConsole);
}

TWizPXConsoleFrm::~TWizPXConsoleFrm() {
    BeforeDestruction();
    if (FHooked != nullptr)
        ReleaseControllerHooks(FHooked);
    // The console frame, a child, goes after this body: its keys controller must not call the page meanwhile.
    ReleaseKeysHook();
}

QWidget* TWizPXConsoleFrm::GetEditorParent() {
    return FConsole != nullptr ? FConsole->XmlPanel() : nullptr;
}

bool TWizPXConsoleFrm::InitEditors(Vaqobjecteditor_ns::TVAQEditorContainer* Container) {
    FetchWizardDevice();
    if (Container == nullptr)
        return false;
    Container->SetGUIFrameName(ConsoleEditorDefinition(ConsoleWizModeOf(WizardDevice())));
    ShowEditorFrame();
    return true;
}

void TWizPXConsoleFrm::SetWizardController(Pxd_ns::TEditControllerWizard* Controller) {
    TPXWizardBase::SetWizardController(Controller);
    ShowEditorFrame();
}

void TWizPXConsoleFrm::ShowEditorFrame() {
    // A mode without editors shows nothing above the console (not the container's note that it has no definition).
    Vaqobjecteditor_ns::TVAQEditorContainer* Container = EditorContainer();
    if (QWidget* Frame = Container != nullptr ? Container->GetFrameControl() : nullptr)
        Frame->setVisible(!Container->GetGUIFrameName().empty());
}

void TWizPXConsoleFrm::DoEnable() {
    if (Pxd_ns::TEditControllerWizard* Controller = WizardController()) {
        EC_ns::TVAQEditControllerBase::SetSlaveFlags(Controller, FConsole->GetKeysEC(), true, ConsoleKeysSlaveFlags,
                                                     {EC_ns::ecaSetProperty, ConsoleKeyFunctionAction});
        if (FHooked != nullptr && FHooked != Controller)
            ReleaseControllerHooks(FHooked);
        Controller->OnActionState = TConsoleStateHook{this};
        FHooked = Controller;
        // The wizard controller hears its slave's states only inside the framework, never through its callback:
        // the keys controller tells the page itself.
        FConsole->GetKeysEC()->OnActionState = TConsoleStateHook{this};
    }
    FConsole->EnableFrame();
}

void TWizPXConsoleFrm::DoDisable() {
    if (FHooked != nullptr)
        ReleaseControllerHooks(FHooked);
    ReleaseKeysHook();
    FConsole->DisableFrame();
}

void TWizPXConsoleFrm::ReleaseKeysHook() {
    EC_ns::TVAQEditControllerBase* Keys = FConsole != nullptr ? FConsole->GetKeysEC() : nullptr;
    if (const auto* State = Keys != nullptr ? Keys->OnActionState.target<TConsoleStateHook>() : nullptr;
        State != nullptr && State->Page == this)
        Keys->OnActionState = nullptr;
}

void TWizPXConsoleFrm::ReleaseControllerHooks(Pxd_ns::TEditControllerWizard* Controller) {
    // Only the page's own callback is taken off: another page may have set its own since.
    if (const auto* State = Controller->OnActionState.target<TConsoleStateHook>();
        State != nullptr && State->Page == this)
        Controller->OnActionState = nullptr;
    if (Controller == FHooked)
        FHooked = nullptr;
}

void TWizPXConsoleFrm::ConsoleActionState(EC_ns::TVAQEditControllerBase* Sender,
                                          EC_ns::TVAQEditCtrlDragObject* Parameters, uint8_t State, int32_t ActionID) {
    // The end of the action, told on every path once its result is kept with the parameters (a stop is told only
    // for an action refused before it ran, whose result is clear).
    if (State != EC_ns::eatActionDone || Parameters == nullptr || !Parameters->Result || Sender == nullptr)
        return;
    const uint32_t Kind = Sender->GetControllerKind();
    const bool KeyEdit = Kind == Pxd_ns::KeysControllerKind;
    const bool WizardWrite = Kind == Pxd_ns::TEditControllerWizard::Kind && ActionID == EC_ns::ecaSetProperty;
    if (!KeyEdit && !WizardWrite)
        return;
    const THandlerScope Scope(*this);
    ++FRefreshes;
    FConsole->GetConsoleEC()->RefreshGUI(true);
}

} // namespace Wizardfrms_ns
