// The console wizard's host and the registration of the wizard's frames.
#include "Plexor/WizardFrms/Qt/WizardFrm.h"

#include "Plexor/PX5AppIntf.h"
#include "Plexor/WizardFrms/Core/WizardRules.h"
#include "Plexor/WizardFrms/Qt/WizPXAuth.h"
#include "Plexor/WizardFrms/Qt/WizPXChAssign.h"
#include "Plexor/WizardFrms/Qt/WizPXConsole.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizPXIOConfig.h"
#include "Plexor/WizardFrms/Qt/WizPXMonitoring.h"
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"
#include "Plexor/WizardFrms/Qt/WizPXTalkback.h"
#include "Plexor/WizardFrms/Qt/WizTXSwitch.h"
#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Wizardfrms_ns {

namespace {

Bo_ns::IUndoManager* ProjectUndo() {
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    return Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
}

} // namespace

TWizardFrm::TWizardFrm(QWidget* Owner) : TBaseFrame(Owner, WizardFrameClassName) {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FTabs = new Plexor_ns::TPXTabControl(this);
    FTabs->setObjectName(QStringLiteral("WizardTabs"));
    // Flat buttons, 30 high.
    FTabs->TabBar()->setDocumentMode(true);
    FTabs->TabBar()->setDrawBase(false);
    FTabs->TabBar()->setFixedHeight(30);
    Layout->addWidget(FTabs, 1);
    auto* ClientLayout = new QVBoxLayout(FTabs->Client());
    ClientLayout->setContentsMargins(0, 0, 0, 0);
    FMainPanel = new QWidget(FTabs->Client());
    FMainPanel->setObjectName(QStringLiteral("WMainPanel"));
    ClientLayout->addWidget(FMainPanel);

    FPanelHelp = new QWidget(this);
    FPanelHelp->setObjectName(QStringLiteral("PanelHelp"));
    FPanelHelp->setFixedHeight(32);
    auto* HelpLayout = new QHBoxLayout(FPanelHelp);
    HelpLayout->setContentsMargins(0, 0, 0, 0);
    FImage = new QLabel(FPanelHelp);
    FImage->setObjectName(QStringLiteral("Image1"));
    FImage->setFixedSize(32, 32);
    HelpLayout->addWidget(FImage);
    FScrollBox = new QScrollArea(FPanelHelp);
    FScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    FScrollBox->setWidgetResizable(true);
    FHelperText = new QLineEdit;
    FHelperText->setObjectName(QStringLiteral("HelperTextEditor"));
    FHelperText->setFrame(false);
    FHelperText->setReadOnly(true);
    FHelperText->setBackgroundRole(QPalette::Button);
    FScrollBox->setWidget(FHelperText);
    HelpLayout->addWidget(FScrollBox, 1);
    Layout->addWidget(FPanelHelp);
    FPanelHelp->hide();

    FController = std::make_unique<Pxd_ns::TEditControllerWizard>(&Container(), &FInit);
    // The wizard always edits the application's wizard device as it is now: a context the controller remembers from
    // an earlier showing may have been deleted with its device since, and is never read again.
    FController->OnGetContext = [](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Result) {
        Result = dynamic_cast<Bo_ns::IBlockObject*>(ApplicationWizardDevice());
        return true;
    };
    Container().RegisterController(FController.get());
    FController->Initialize();
    FPages = std::make_unique<Plexor_ns::TSubFrameManager>(*this, u"Wizard", *FTabs, *FMainPanel);
}

TWizardFrm::~TWizardFrm() {
    BeforeDestruction();
    WatchUndo(false);
    // The pages go first (each lets go of the controller), then the controller.
    FPages.reset();
    FController->SetContext(nullptr);
    FController.reset();
}

TWizardFrm* TWizardFrm::Create(QWidget* Owner) {
    auto* Frame = new TWizardFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

void TWizardFrm::DoEnable() {
    TakeWizardDevice();
    WatchUndo(true);
}

void TWizardFrm::TakeWizardDevice() {
    FDevice = ApplicationWizardDevice();
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(FDevice);
    SetTopicText(WizardCaption(FDevice != nullptr ? FDevice->GetModelName() : UnicodeString(),
                               Object != nullptr ? Object->GetDisplayName() : UnicodeString()));
    FController->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(FDevice));
    // The pages' editors show the one row, the device's wizard data.
    std::vector<int32_t> Selected;
    FController->GetSelectionIndices(Selected);
    if (FController->GetObjectCount() > 0 && Selected.empty())
        FController->SetSelectionIndices({0}, {}, true);
}

void TWizardFrm::BeforeDisable() {
    WatchUndo(false);
}

void TWizardFrm::WatchUndo(bool On) {
    Bo_ns::IUndoManager* Current = ProjectUndo();
    // Only a manager of the present project is still there to be told.
    if (FUndo != nullptr && FUndo == Current)
        FUndo->SetOnRestore({});
    FUndo = nullptr;
    if (!On || Current == nullptr)
        return;
    FUndo = Current;
    FUndo->SetOnRestore([this](Bo_ns::IUndoManager*, const UnicodeString&, uint16_t) { ProjectRestored(); });
}

void TWizardFrm::ProjectRestored() {
    // An undo makes the console's units anew (or takes the device away): the wizard data's references to them are
    // found again, and the host takes the device of now, before a page reads them.
    if (Pxd_ns::IBaseDevice* Device = ApplicationWizardDevice())
        Device->UpdateWizardData();
    if (!IsInitialized())
        return;
    TakeWizardDevice();
    if (TBaseFrame* Page = FPages->Current()) {
        Page->DisableFrame();
        SubFrameActivated(Page);
        Page->EnableFrame();
    }
}

void TWizardFrm::ListSubFrames(Bo_ns::TObjectsList& List) {
    for (const TWizardTab& Tab : Wizardfrms_ns::WizardTabs())
        List.push_back(Bo_ns::TListObject(Plexor_ns::FrameClasses().Find(Tab.ClassName), 0, Tab.Caption, 0));
}

QWidget* TWizardFrm::GetHintControl() {
    return FHelperText;
}

void TWizardFrm::SubFrameActivated(Plexor_ns::TBaseFrame* Page) {
    if (auto* Wizard = dynamic_cast<IPXWizardFrame*>(Page))
        Wizard->SetWizardController(FController.get());
}

void TWizardFrm::SubFrameDeactivating(Plexor_ns::TBaseFrame* Page) {
    if (auto* Wizard = dynamic_cast<IPXWizardFrame*>(Page))
        Wizard->SetWizardController(nullptr);
    Page->DisableFrame();
}

void RegisterWizardFrames() {
    // Once per process; a class another registered under the name in between is replaced by the wizard's own.
    static const Plexor_ns::TPXFrameClass* Host = nullptr;
    static const Plexor_ns::TPXFrameClass* Hardware = nullptr;
    static const Plexor_ns::TPXFrameClass* Talkback = nullptr;
    static const Plexor_ns::TPXFrameClass* SysSettings = nullptr;
    Plexor_ns::TPXFrameClasses& Classes = Plexor_ns::FrameClasses();
    if (Host == nullptr || Classes.Find(WizardFrameClassName) != Host)
        Host = Classes.Register(WizardFrameClassName,
                                [](QWidget* Owner) -> Plexor_ns::TBaseFrame* { return TWizardFrm::Create(Owner); });
    if (Hardware == nullptr || Classes.Find(HardwarePageClassName) != Hardware)
        Hardware = Classes.Register(HardwarePageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TPXWizardBase::CreatePage<TWizPXHardwareFrm>(Owner);
        });
    static const Plexor_ns::TPXFrameClass* ChAssign = nullptr;
    if (ChAssign == nullptr || Classes.Find(ChAssignPageClassName) != ChAssign)
        ChAssign = Classes.Register(ChAssignPageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TWizPXChAssignFrm::Create(Owner);
        });
    static const Plexor_ns::TPXFrameClass* Monitoring = nullptr;
    if (Monitoring == nullptr || Classes.Find(MonitoringPageClassName) != Monitoring)
        Monitoring = Classes.Register(MonitoringPageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TPXWizardBase::CreatePage<TWizPXMonitoringFrm>(Owner);
        });
    static const Plexor_ns::TPXFrameClass* TxSwitch = nullptr;
    if (TxSwitch == nullptr || Classes.Find(TxSwitchPageClassName) != TxSwitch)
        TxSwitch = Classes.Register(TxSwitchPageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TPXWizardBase::CreatePage<TWizTXSwitchFrm>(Owner);
        });
    if (Talkback == nullptr || Classes.Find(TalkbackPageClassName) != Talkback)
        Talkback = Classes.Register(TalkbackPageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TPXWizardBase::CreatePage<TWizPXTalkbackFrm>(Owner);
        });
    if (SysSettings == nullptr || Classes.Find(SysSettingsPageClassName) != SysSettings)
        SysSettings = Classes.Register(SysSettingsPageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TPXWizardBase::CreatePage<TWizPXSysSettingsFrm>(Owner);
        });
    static const Plexor_ns::TPXFrameClass* IOConfig = nullptr;
    if (IOConfig == nullptr || Classes.Find(IOConfigPageClassName) != IOConfig)
        IOConfig = Classes.Register(IOConfigPageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TWizPXIOConfigFrm::Create(Owner);
        });
    // A unit request of the hardware page opens the unit's I/O configuration.
    SetUnitIOConfigMaker(&MakeUnitIOConfig);
    static const Plexor_ns::TPXFrameClass* Console = nullptr;
    if (Console == nullptr || Classes.Find(ConsolePageClassName) != Console)
        Console = Classes.Register(ConsolePageClassName, [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
            return TPXWizardBase::CreatePage<TWizPXConsoleFrm>(Owner);
        });
    static const Plexor_ns::TPXFrameClass* Auth = nullptr;
    if (Auth == nullptr || Classes.Find(AuthPageClassName) != Auth)
        Auth = Classes.Register(AuthPageClassName,
                                [](QWidget* Owner) -> Plexor_ns::TBaseFrame* { return TWizPXAuthFrm::Create(Owner); });
}

} // namespace Wizardfrms_ns
