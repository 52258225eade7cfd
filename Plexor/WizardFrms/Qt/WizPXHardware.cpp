// The wizard's "Hardware" page.
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"

#include "Components/Controls/Qt/PopupFrm.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Platform/DebugOutput.h"
#include "Platform/Messages.h"
#include "Plexor/WizardFrms/Core/WizardRules.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGroupBox>

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace Wizardfrms_ns {

namespace {

TUnitIOConfigMaker& UnitIOConfigMaker() {
    static TUnitIOConfigMaker Maker;
    return Maker;
}

// The page's callbacks on the shared controller, recognisable as the page's own when they are taken off.
struct TStateHook {
    TWizPXHardwareFrm* Page;
    void operator()(EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters, uint8_t State,
                    int32_t ActionID) const {
        Page->PropertyActionState(Sender, Parameters, State, ActionID);
    }
};

struct TUnitHook {
    TWizPXHardwareFrm* Page;
    LRESULT operator()(Pxd_ns::IIOUnit* Unit) const {
        Page->ShowUnitIOConfig(Unit);
        // The query still answers the unit it found.
        return reinterpret_cast<LRESULT>(Unit);
    }
};

QString PreviewHint() {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    const UnicodeString Text = Port != nullptr ? Port->GetTextSetting(u"STR_CONSOLE_PREVIEW") : UnicodeString();
    return QString::fromStdU16String(Text);
}

} // namespace

void SetUnitIOConfigMaker(TUnitIOConfigMaker Maker) {
    UnitIOConfigMaker() = std::move(Maker);
}

TWizPXHardwareFrm::TWizPXHardwareFrm(QWidget* Owner) : TPXWizardBase(Owner, HardwarePageClassName) {
    resize(560, 771);
    SetActionLinkName(u"WizPXSystemFrm");
    // The page scrolls when it is smaller than its content.
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("HardwareScroll"));
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Outer->addWidget(Scroll);
    auto* Content = new QWidget;
    auto* Layout = new QVBoxLayout(Content);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    FProperties = new QWidget(Content);
    FProperties->setObjectName(QStringLiteral("PropertiesContainer"));
    FProperties->setMinimumHeight(41);
    auto* PropertiesLayout = new QVBoxLayout(FProperties);
    PropertiesLayout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FProperties);

    FSubClient = new QWidget(Content);
    FSubClient->setObjectName(QStringLiteral("SubClientPanel"));
    FSubClient->setMinimumSize(400, 200);
    auto* SubLayout = new QVBoxLayout(FSubClient);
    SubLayout->setContentsMargins(5, 5, 5, 5);
    FConsoleBox = new QGroupBox(QStringLiteral(" Console Preview "), FSubClient);
    FConsoleBox->setObjectName(QStringLiteral("gbConsole"));
    auto* BoxLayout = new QVBoxLayout(FConsoleBox);
    BoxLayout->setContentsMargins(4, 4, 4, 4);
    FPainterPanel = new QWidget(FConsoleBox);
    FPainterPanel->setObjectName(QStringLiteral("PainterPanel"));
    auto* PainterLayout = new QVBoxLayout(FPainterPanel);
    PainterLayout->setContentsMargins(0, 0, 0, 0);
    BoxLayout->addWidget(FPainterPanel);
    SubLayout->addWidget(FConsoleBox);
    Layout->addWidget(FSubClient, 1);
    FSubClient->hide();
    Scroll->setWidget(Content);

    FPainter = new Pxd_ns::TVAQUnitPainter(FPainterPanel);
    FPainter->setObjectName(QStringLiteral("Painter"));
    PainterLayout->addWidget(FPainter);
    // The preview takes no editing: a click picks a place of the drawing, a double click opens the module drawn
    // there.
    FPainter->OnDblClick = [this] { PreviewDblClick(); };
    FPainter->SetBackgroundColor(0x666666);
    FPainter->setToolTip(PreviewHint());
}

TWizPXHardwareFrm::~TWizPXHardwareFrm() {
    BeforeDestruction();
    if (FHooked != nullptr)
        ReleaseControllerHooks(FHooked);
}

bool TWizPXHardwareFrm::InitEditors(Vaqobjecteditor_ns::TVAQEditorContainer* Container) {
    FetchWizardDevice();
    if (Container == nullptr)
        return false;
    Container->SetGUIFrameName(HardwareEditorDefinition);
    // Hardware data without the definition shows no editors; it is said once per page.
    IVAQEditorContainerProvider* Provider = Container->GetProvider();
    Bo_ns::IVAQXMLDefinitionProvider* Definitions = Provider != nullptr ? Provider->GetGUIDefinitions() : nullptr;
    if (!FDefinitionMissingTold && Definitions != nullptr &&
        Definitions->GetGUIFrame(u"WIZARDCFGOBJECT", HardwareEditorDefinition) == 0) {
        FDefinitionMissingTold = true;
        VAQLog(0x2003, u"TWizPXHardwareFrm::InitEditors - no editor definition \"%s\" for the wizard data",
               UnicodeString(HardwareEditorDefinition));
    }
    // The editors' panel is as high as its editors (at least its own 41 pixels).
    Container->OnAfterUpdate = [this](Vaqobjecteditor_ns::TVAQEditorContainer* Editors) {
        FProperties->setFixedHeight(std::max(41, Editors->GetContentHeight() + 4));
    };
    return true;
}

void TWizPXHardwareFrm::DoEnable() {
    FetchWizardDevice();
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    FPainter->SetDataBase(Port != nullptr ? Port->GetInfoDB() : nullptr);
    FSubClient->show();
    UpdatePreview();
    Vaqobjecteditor_ns::TVAQEditorContainer* Editors = EditorContainer();
    if (auto* Controller =
            dynamic_cast<Pxd_ns::TEditControllerWizard*>(Editors != nullptr ? Editors->GetMaster() : nullptr)) {
        if (FHooked != nullptr && FHooked != Controller)
            ReleaseControllerHooks(FHooked);
        Controller->SetObjectQueryHandler(TUnitHook{this});
        Controller->OnActionState = TStateHook{this};
        FHooked = Controller;
    }
    if (layout() != nullptr)
        layout()->activate();
}

void TWizPXHardwareFrm::DoDisable() {
    if (FHooked != nullptr)
        ReleaseControllerHooks(FHooked);
}

void TWizPXHardwareFrm::ReleaseControllerHooks(Pxd_ns::TEditControllerWizard* Controller) {
    // Only the page's own callbacks are taken off: another page may have set its own since.
    if (const auto* Unit = Controller->GetObjectQueryHandler().target<TUnitHook>();
        Unit != nullptr && Unit->Page == this)
        Controller->SetObjectQueryHandler({});
    if (const auto* State = Controller->OnActionState.target<TStateHook>(); State != nullptr && State->Page == this)
        Controller->OnActionState = nullptr;
    if (Controller == FHooked)
        FHooked = nullptr;
}

void TWizPXHardwareFrm::UpdatePreview() {
    FBusy = true;
    ++FPreviewUpdates;
    Pxd_ns::IBaseDevice* Device = WizardDevice();
    Pxd_ns::IWizardsConfigHelper* Helper = Device != nullptr ? Device->GetWizardsHelper() : nullptr;
    Pxd_ns::IIOUnit* Unit = Helper != nullptr ? Helper->GetDeskUnit() : nullptr;
    Vaqinfo_ns::TVAQExceptionStruct Guard("WizPXHardware", "TWizPXHardwareFrm::UpdatePreview", __LINE__,
                                          "Painter->SetPartView(showUnit, NULL, 1)");
    try {
        Guard.Call([&] {
            if (Unit != nullptr)
                FPainter->SetPartView(Unit, nullptr, true, {0, 0}, 1.0, 1);
            else
                FPainter->ClearPainter();
        });
    } catch (...) {
        Platform::OutputDebugString(Guard.Message());
    }
    FBusy = false;
}

void TWizPXHardwareFrm::PropertyActionState(EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                            uint8_t State, int32_t ActionID) {
    // The last state of every action, whatever its outcome: the property's change hooks have made the console anew
    // by then. (The framework's "stopped" state ends only an action refused before it ran.)
    if (ActionID != EC_ns::ecaSetProperty || State != EC_ns::eatActionDone || Parameters == nullptr)
        return;
    if (!ChangesConsoleShape(Parameters->GetParameter<UnicodeString>(u"PropertyName")))
        return;
    const THandlerScope Scope(*this);
    UpdatePreview();
}

void TWizPXHardwareFrm::ShowUnitIOConfig(Pxd_ns::IIOUnit* Unit) {
    if (Unit == nullptr)
        return;
    const THandlerScope Scope(*this);
    const TUnitIOConfigMaker& Maker = UnitIOConfigMaker();
    if (!Maker) {
        VAQLog(0x2003, u"TWizPXHardwareFrm::ShowUnitIOConfig - no I/O configuration frame, nothing opened");
        return;
    }
    std::unique_ptr<Vaqpopup_ns::TPopupBaseFrame> Frame(Maker(this, WizardDevice(), Unit));
    if (Frame)
        Frame->ShowPopup(QStringLiteral("!L"), true);
}

void TWizPXHardwareFrm::PreviewDblClick() {
    if (FHooked == nullptr)
        return;
    // A place that shows a unit names it by its reference, any other command by the unit it belongs to.
    const Pxd_ns::TPaintCmd Picked = FPainter->GetSelectedCmd();
    const uint16_t Shown = Picked.RefAddr.UnitID;
    const uint16_t Owner = Picked.PortInfo.UnitID;
    const uint32_t Which = FHooked->WizardObjectNumberOf(Shown != 0 ? Shown : Owner);
    if (Which == 0)
        return;
    const THandlerScope Scope(*this);
    ::SendMessage(FHooked->GetMessageWindow(), Pxd_ns::TEditControllerWizard::MsgWizardObject, Which, 0);
}

void TWizPXHardwareFrm::FocusPage() {
    if (isVisible() && isEnabled())
        setFocus();
}

} // namespace Wizardfrms_ns
