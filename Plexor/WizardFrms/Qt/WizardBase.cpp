// The wizard pages' base: the controller handed over by the host, the editor container, and the binding of the
// page's controls to the wizard data.
#include "Plexor/WizardFrms/Qt/WizardBase.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "Plexor/PX5AppIntf.h"
#include "Plexor/WizardFrms/Core/WizardRules.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace Wizardfrms_ns {

using Vaqobjecteditor_ns::TVAQAudioLink;
using Vaqobjecteditor_ns::TVAQLogicLink;

namespace {

Plexor_ns::IVaqPX5App* PX5App() {
    return dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
}

// The page's own controls of the kind: those of the property editors are bound by their editors, not by name.
template <class T>
std::vector<T*> OwnControls(QWidget& Page, const Vaqobjecteditor_ns::TVAQEditorContainer* Editors) {
    const QWidget* EditorFrame = Editors != nullptr ? Editors->GetFrameControl() : nullptr;
    std::vector<T*> Found;
    for (QWidget* Each : Page.findChildren<QWidget*>())
        if (auto* Control = dynamic_cast<T*>(Each);
            Control != nullptr && (EditorFrame == nullptr || !EditorFrame->isAncestorOf(Control)))
            Found.push_back(Control);
    return Found;
}

// Sets the flag while it lives and puts back what it was.
class TUpdating {
public:
    explicit TUpdating(bool& Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
    ~TUpdating() { FFlag = FWas; }
    TUpdating(const TUpdating&) = delete;
    TUpdating& operator=(const TUpdating&) = delete;

private:
    bool& FFlag;
    bool FWas;
};

} // namespace

Pxd_ns::IBaseDevice* ApplicationWizardDevice() {
    Plexor_ns::IVaqPX5App* App = PX5App();
    return App != nullptr ? App->GetWizardDevice() : nullptr;
}

TPXWizardBase::TPXWizardBase(QWidget* Owner, UnicodeString ClassName) : TBaseFrame(Owner, std::move(ClassName)) {
    resize(304, 202);
}

TPXWizardBase::~TPXWizardBase() {
    FBeforeUndo.reset();
    // No callback of a page that goes stays on the host's controller.
    if (FController != nullptr)
        ReleaseControllerHooks(FController);
    if (FEditors) {
        FEditors->SetMaster(nullptr);
        FEditors.reset();
    }
}

void TPXWizardBase::MakeEditorContainer() {
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    IVAQEditorContainerProvider* Provider = App != nullptr ? App->GetEditorContainerProvider() : nullptr;
    QWidget* Parent = GetEditorParent();
    FEditors = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
        Vaqobjecteditor_ns::EditorContainerControllerKind, Parent, nullptr, Provider);
    if (QWidget* Frame = FEditors->GetFrameControl()) {
        if (Parent->layout() == nullptr) {
            auto* Layout = new QVBoxLayout(Parent);
            Layout->setContentsMargins(0, 0, 0, 0);
        }
        Parent->layout()->addWidget(Frame);
        Frame->setEnabled(false);
    }
}

void TPXWizardBase::FetchWizardDevice() {
    FDevice = ApplicationWizardDevice();
}

Pxd_ns::IWizardData* TPXWizardBase::WizardData() const {
    return FDevice != nullptr ? dynamic_cast<Pxd_ns::IWizardData*>(FDevice->GetWizardData()) : nullptr;
}

void TPXWizardBase::SetWizardController(Pxd_ns::TEditControllerWizard* Controller) {
    if (FController != nullptr && FController != Controller)
        ReleaseControllerHooks(FController);
    FController = Controller;
    FDevice = nullptr;
    if (Controller != nullptr)
        FetchWizardDevice();
    if (!FEditors)
        return;
    const bool WithEditors = Controller != nullptr && InitEditors(FEditors.get());
    FEditors->SetMaster(WithEditors ? Controller : nullptr);
    FEditors->SetActive(WithEditors);
    if (QWidget* Frame = FEditors->GetFrameControl())
        Frame->setEnabled(WithEditors);
}

UnicodeString TPXWizardBase::KeyOf(const QObject& Control) {
    return WizardKey(GetKeyPrefix(), UnicodeString(Control.objectName().toStdU16String()));
}

template <class T>
bool TPXWizardBase::ExecuteElement(int32_t Command, const UnicodeString& Key, T Value) {
    if (FController == nullptr)
        return false;
    EC_ns::TVAQEditCtrlDragObject* Parameters = FController->GetDragObject(Command);
    if (Parameters == nullptr)
        return false;
    Parameters->SetParameter(u"ElementID", Key);
    Parameters->SetParameter(u"Value", Value);
    const bool Done = FController->ExecuteAction(Command, Parameters);
    Parameters->Reset();
    return Done;
}

// ---- the binding

void TPXWizardBase::BindSourceButtons() {
    for (QPushButton* Button : OwnControls<QPushButton>(*this, FEditors.get())) {
        QObject::disconnect(Button, &QPushButton::clicked, this, nullptr);
        QObject::connect(Button, &QPushButton::clicked, this, [this, Button] { SourceButtonClick(Button); });
    }
}

void TPXWizardBase::LoadLogicLinks() {
    Pxd_ns::IWizardData* Data = WizardData();
    auto* Owner = dynamic_cast<Bo_ns::IBlockObject*>(FDevice);
    for (TVAQLogicLink* Field : OwnControls<TVAQLogicLink>(*this, FEditors.get())) {
        Field->OnIDChange = [this](TVAQLogicLink* Sender) { LogicLinkChange(Sender); };
        // The field always shows an id of its own, so that a source dropped on it is told.
        std::unique_ptr<Pxd_ns::TLogicID> ID =
            Owner != nullptr ? std::make_unique<Pxd_ns::TLogicID>(Owner) : std::make_unique<Pxd_ns::TLogicID>(0u, 0u);
        if (Data != nullptr)
            ID->SetValue(Data->GetConditionLogicID(KeyOf(*Field)));
        Field->SetLogicID(ID.get());
    }
    // The fields' ids belong to the device, which an undo may free (the console's creation undone): they let go of
    // it before.
    Plexor_ns::IVaqPX5App* App = PX5App();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    if (Bo_ns::IUndoManager* Undo =
            Owner != nullptr && Project != nullptr ? Project->GetProjectUndoManager() : nullptr) {
        if (!FBeforeUndo)
            FBeforeUndo = std::make_shared<std::function<void()>>([this] { ReleaseLogicLinks(); });
        Undo->AddBeforeUndoListener(FBeforeUndo);
    }
}

void TPXWizardBase::ReleaseLogicLinks() {
    for (TVAQLogicLink* Field : OwnControls<TVAQLogicLink>(*this, FEditors.get())) {
        const Pxd_ns::TLogicID Own(Field->GetLogicID()->GetValue(), 0u);
        Field->SetLogicID(&Own);
    }
}

void TPXWizardBase::LoadAudioLinks() {
    Pxd_ns::IWizardData* Data = WizardData();
    Plexor_ns::IVaqPX5App* App = PX5App();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    for (TVAQAudioLink* Field : OwnControls<TVAQAudioLink>(*this, FEditors.get())) {
        Field->OnIDChange = [this](TVAQAudioLink* Sender) { AudioLinkChange(Sender); };
        const uint32_t Value = Data != nullptr ? Data->GetConditionSource(KeyOf(*Field)) : 0u;
        Pxd_ns::TAudioID ID(Project, Value);
        Field->SetLink(&ID);
    }
}

void TPXWizardBase::LoadCheckBoxes() {
    const TUpdating Updating(FUpdating);
    for (QCheckBox* Box : OwnControls<QCheckBox>(*this, FEditors.get()))
        LoadCheckBox(Box);
}

void TPXWizardBase::LoadCheckBox(QCheckBox* Box) {
    const TUpdating Updating(FUpdating);
    // A programmatic change is heard too: the dims a new condition unchecks write themselves.
    QObject::disconnect(Box, &QCheckBox::toggled, this, nullptr);
    QObject::connect(Box, &QCheckBox::toggled, this, [this, Box] { CheckBoxClick(Box); });
    Pxd_ns::IWizardData* Data = WizardData();
    Box->setChecked(Data != nullptr && Data->IsConditionAssigned(KeyOf(*Box)));
}

void TPXWizardBase::LoadBoundControls() {
    BindSourceButtons();
    LoadLogicLinks();
    LoadAudioLinks();
    LoadCheckBoxes();
    AfterLoadControls();
}

QColor TPXWizardBase::LinkColour(bool HasSource) {
    return QApplication::palette().color(HasSource ? QPalette::Button : QPalette::ToolTipBase);
}

namespace {

void ShowLinkColour(QWidget& Field, bool HasSource) {
    QPalette Palette = Field.palette();
    Palette.setColor(QPalette::Base, TPXWizardBase::LinkColour(HasSource));
    Field.setPalette(Palette);
}

} // namespace

// ---- the handlers

void TPXWizardBase::LogicLinkChange(TVAQLogicLink* Field) {
    if (FController == nullptr || Field == nullptr)
        return;
    const THandlerScope Scope(*this);
    const Pxd_ns::TLogicID Received(*Field->GetReceivedID());
    ExecuteElement(Pxd_ns::TEditControllerWizard::CmdElementLogic, KeyOf(*Field),
                   static_cast<Bo_ns::IVAQClass*>(const_cast<Pxd_ns::TLogicID*>(&Received)));
    Field->SetLogicID(&Received);
    // A new condition of a talkback: its two dims are off again; each box writes itself.
    for (const UnicodeString& Name : DimResetNames(UnicodeString(Field->objectName().toStdU16String())))
        if (auto* Box = findChild<QCheckBox*>(QString::fromStdU16String(Name)); Box != nullptr && Box->isChecked())
            Box->setChecked(false);
    ShowLinkColour(*Field, Field->GetLogicID()->IsAssigned());
    AfterLogicLinkChange(Field);
}

void TPXWizardBase::AudioLinkChange(TVAQAudioLink* Field) {
    if (FController == nullptr || Field == nullptr)
        return;
    const THandlerScope Scope(*this);
    Pxd_ns::TAudioID* Received = Field->GetReceivedID();
    ExecuteElement(Pxd_ns::TEditControllerWizard::CmdElementAudio, KeyOf(*Field),
                   static_cast<Bo_ns::IVAQClass*>(Received));
    ShowLinkColour(*Field, Received->IsSet());
    AfterAudioLinkChange(Field);
}

void TPXWizardBase::SourceButtonClick(QAbstractButton* Button) {
    const THandlerScope Scope(*this);
    QWidget* Link = GetLinkOfButton(Button);
    // The pickers know devices by number, the number the device's audio ids carry.
    const uint32_t DeviceNumber = Editorframes_ns::ASDeviceNumber(FDevice);
    if (auto* Logic = dynamic_cast<TVAQLogicLink*>(Link)) {
        if (EC_ns::IVAQLogicPickerFrame* Picker = EC_ns::GetLogicPickerFrame()) {
            Picker->SetLinkTarget(DeviceNumber, static_cast<QWidget*>(Logic), false, Logic->GetLogicID());
            Picker->ShowHostForm();
        }
    } else if (auto* Audio = dynamic_cast<TVAQAudioLink*>(Link)) {
        if (EC_ns::IVAQAudioPickerFrame* Picker = EC_ns::GetAudioPickerFrame()) {
            Picker->SetLinkTarget(DeviceNumber, Audio, false, Audio->GetLink());
            Picker->ShowHostForm();
        }
    }
}

void TPXWizardBase::StoreCheckBox(QCheckBox* Box) {
    ExecuteElement(Pxd_ns::TEditControllerWizard::CmdSwitchElement, KeyOf(*Box), Box->isChecked());
}

void TPXWizardBase::CheckBoxClick(QCheckBox* Box) {
    if (FUpdating || Box == nullptr)
        return;
    const THandlerScope Scope(*this);
    // Nothing is written without a controller: the box shows what the data holds.
    if (FController == nullptr) {
        LoadCheckBox(Box);
        return;
    }
    // The two boxes of a cue pair exclude each other: the twin is written first.
    const UnicodeString TwinName = CueTwinName(UnicodeString(Box->objectName().toStdU16String()));
    if (!TwinName.empty())
        if (auto* Twin = findChild<QCheckBox*>(QString::fromStdU16String(TwinName));
            Twin != nullptr && Twin != Box && Twin->isChecked()) {
            const TUpdating Updating(FUpdating);
            Twin->setChecked(!Box->isChecked());
            StoreCheckBox(Twin);
        }
    StoreCheckBox(Box);
    LoadCheckBox(Box);
}

} // namespace Wizardfrms_ns
