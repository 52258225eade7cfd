// The "Add cloned devices" dialog: its controllers and editors over the temporary clone configuration, and its entry
// for the project tree.
#include "Plexor/EditorFrames/Qt/CloneStartFrm.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Plexor/ECContainerPX5.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Editorframes_ns {

namespace {

Pxd_ns::IPXProject* CurrentProject() {
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetCurrentProject() : nullptr;
}

Bo_ns::IBlockObject* ProjectBlock(Pxd_ns::IPXProject* Project) {
    if (Project == nullptr)
        return nullptr;
    if (Pxd_ns::IPXObject* Object = Project->AsPXO())
        return Object->AsBlockObject();
    return dynamic_cast<Bo_ns::IBlockObject*>(Project);
}

} // namespace

namespace {

// The property controller of the temporary configuration. A project-object controller takes the undo manager of the
// project its object names, and the configuration names the project without being one of its objects: a step saved
// for it could never be restored, so its edits make no undo step at all.
class TCloneConfigController : public Pxd_ns::TEditControllerPropMan {
public:
    using Pxd_ns::TEditControllerPropMan::TEditControllerPropMan;
    Bo_ns::IUndoManager* GetUndoManager() override { return nullptr; }
};

} // namespace

TCloneStartFrm::TCloneStartFrm(QWidget* Owner, Pxd_ns::IPXProject* Project) : QDialog(Owner) {
    setObjectName(QStringLiteral("CloneStartFrm"));
    setWindowTitle(QStringLiteral("Add cloned devices"));
    resize(385, 393);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* Outer = new QVBoxLayout(Panel2);
    Outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(Panel2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* Inner = new QVBoxLayout(Panel1);
    Inner->setContentsMargins(0, 0, 0, 0);
    Inner->setSpacing(0);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(false);
    Inner->addWidget(Image1, 1);
    Panel4 = new QWidget(Panel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(141);
    Inner->addWidget(Panel4);
    Outer->addWidget(Panel1);
    Layout->addWidget(Panel2, 1);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(39);
    auto* Buttons = new QHBoxLayout(Panel3);
    Buttons->setContentsMargins(15, 7, 15, 7);
    Buttons->addStretch(1);
    btnContinue = new QPushButton(QStringLiteral("Continue"), Panel3);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setDefault(true);
    btnContinue->setAutoDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), Panel3);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    Buttons->addWidget(btnContinue);
    Buttons->addWidget(btnCancel);
    Layout->addWidget(Panel3);
    QObject::connect(btnContinue, &QPushButton::clicked, this, [this] { done(1); });
    QObject::connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

    // The controller edits the temporary configuration only: it is bound to no undo manager, so none of its steps
    // reaches the project's history (the configuration goes with the dialog).
    FECContainer = std::make_unique<Plexor_ns::TVAQECContainerPX5>(this);
    FController = new TCloneConfigController(FECContainer.get(), nullptr);
    FController->Initialize();
    FECContainer->RegisterController(FController);
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    IVAQEditorContainerProvider* Provider = App != nullptr ? App->GetEditorContainerProvider() : nullptr;
    FEditors = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
        Vaqobjecteditor_ns::EditorContainerControllerKind, Panel4, FController, Provider);
    auto* EditorLayout = new QVBoxLayout(Panel4);
    EditorLayout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* Frame = FEditors->GetFrameControl())
        EditorLayout->addWidget(Frame);

    FCloneConfig =
        std::make_unique<Pxd_ns::TCloneConfigHelper>(ProjectBlock(Project != nullptr ? Project : CurrentProject()));
    // A count outside the configuration's range is refused: the edit ends with the count it started from.
    FController->OnActionState = [this](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject*, uint8_t State,
                                        int32_t ActionID) {
        if (ActionID != EC_ns::ecaSetProperty || !FCloneConfig)
            return;
        if (State == EC_ns::eatActionBegin)
            FKeptCount = FCloneConfig->GetPropValue<uint32_t>(u"NumberOfDevices");
        else if (State == EC_ns::eatActionDone) {
            const uint32_t Maximum = FCloneConfig->GetMaxNumberOfDevices();
            const uint32_t Count = FCloneConfig->GetPropValue<uint32_t>(u"NumberOfDevices");
            if (Count < std::min<uint32_t>(1, Maximum) || Count > Maximum)
                FCloneConfig->SetPropValue<uint32_t>(u"NumberOfDevices", FKeptCount);
        }
    };
    FEditors->SetGUIFrameName(CloneEditorDefinition);
    FController->NavigateOnSelect = true;
    FController->SetEditMode(EC_ns::cmEdit);
    FEditors->SetActive(FController->GetEditMode() == EC_ns::cmEdit);
}

TCloneStartFrm::~TCloneStartFrm() {
    FController->OnActionState = nullptr;
    FController->SetEditMode(EC_ns::cmOff);
    FECContainer->Stop();
    FECContainer->ForgetController(FController);
    FEditors->Clear();
    // The controller lets go of the configuration before it goes.
    FController->SetContext(nullptr);
    FCloneConfig.reset();
    FEditors.reset();
    FController->SetContainer(nullptr);
    FController->DestroyDeferred();
    FController = nullptr;
    FECContainer.reset();
}

void TCloneStartFrm::reject() {
    done(2);
}

void TCloneStartFrm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    FormShow();
}

void TCloneStartFrm::FormShow() {
    FController->SetContext(FCloneConfig.get());
    if (FController->GetObjectCount() > 0)
        FController->SetSelectionIndices({0}, {}, true);
}

void TCloneStartFrm::SetDraft(Bo_ns::IBlockObject* Device) {
    auto* Providing = dynamic_cast<Bo_ns::IItemIDProviding*>(Device);
    Bo_ns::IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    FCloneConfig->SetPropValue<Bo_ns::IVAQClass*>(u"Draft", Provider != nullptr ? Provider->AsClass() : nullptr);
}

int32_t TCloneStartFrm::NumberOfDevices() const {
    if (!FCloneConfig->FindProperty(u"NumberOfDevices", false).IsValid())
        return 1;
    return FCloneConfig->GetPropValue<int32_t>(u"NumberOfDevices");
}

Bo_ns::IBlockObject* TCloneStartFrm::Draft() const {
    Pxd_ns::IPXObject* Draft = FCloneConfig->GetReferencedObject(u"Draft");
    return Draft != nullptr ? Draft->AsBlockObject() : nullptr;
}

void TCloneStartFrm::FillCloneParameters(EC_ns::TVAQEditCtrlDragObject& Parameters) const {
    Parameters.SetParameter<int32_t>(u"NumberOfDevices", NumberOfDevices());
    Parameters.SetParameter<Bo_ns::IVAQClass*>(u"Draft", dynamic_cast<Bo_ns::IVAQClass*>(Draft()));
}

namespace {

// The dialog as the tree frame makes and asks it.
class TCloneDialogWindow final : public Plexor_ns::IPXToolWindow, public Plexor_ns::IPXCloneDialog {
public:
    TCloneDialogWindow(QWidget* Owner, Pxd_ns::IPXProject* Project)
        : FDialog(std::make_unique<TCloneStartFrm>(Owner, Project)) {}
    QWidget* Window() override { return FDialog.get(); }
    void SetDraft(Bo_ns::IBlockObject* Device) override { FDialog->SetDraft(Device); }
    bool Execute() override { return FDialog->exec() == 1; }
    int32_t NumberOfDevices() override { return FDialog->NumberOfDevices(); }
    Bo_ns::IBlockObject* Draft() override { return FDialog->Draft(); }

private:
    std::unique_ptr<TCloneStartFrm> FDialog;
};

} // namespace

std::unique_ptr<Plexor_ns::IPXToolWindow> MakeCloneDialog(QWidget* Owner, Pxd_ns::IPXProject* Project) {
    return std::make_unique<TCloneDialogWindow>(Owner, Project);
}

} // namespace Editorframes_ns
