// The key function picker's frame: its controller, its buttons and filter, and what it does when the key changes.
#include "Plexor/EditorFrames/Qt/VAQFunctionFrm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Keys/CtrlKeyFunctionTree.h"
#include "VAQUtil/VAQSync.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace Editorframes_ns {

namespace {

using Pxd_ns::TCtrlKeyFunctionTree;

// The carrier's lock bit that keeps a key's function as it is.
constexpr uint32_t FunctionLocked = 2;

void KeyChanged(void* Frame, TCtrlKeyFunctionTree*) {
    static_cast<TVAQFunctionFrm*>(Frame)->KeyContextChanged();
}

int32_t CountQuery(void* Frame, TCtrlKeyFunctionTree*) {
    return static_cast<TVAQFunctionFrm*>(Frame)->KeyCount();
}

// Holds the key's shared lock, when the key has one, for the time of a query.
class TKeyReadGuard {
public:
    explicit TKeyReadGuard(Pxd_ns::IKey* Key) : FLock(dynamic_cast<Vaqutil_ns::IVAQSyncObject*>(Key)) {
        if (FLock != nullptr)
            FLock->LockShared("key function count");
    }
    ~TKeyReadGuard() {
        if (FLock != nullptr)
            FLock->UnlockShared();
    }
    TKeyReadGuard(const TKeyReadGuard&) = delete;
    TKeyReadGuard& operator=(const TKeyReadGuard&) = delete;

private:
    Vaqutil_ns::IVAQSyncObject* FLock;
};

} // namespace

TVAQFunctionFrm::TVAQFunctionFrm(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("TVAQFunctionFrm"));
    resize(364, 511);
    setMinimumSize(242, 300);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    VST_FunctionFrm = new Vaqtree_ns::TVTFilterableStringTree(this);
    VST_FunctionFrm->setObjectName(QStringLiteral("VST_FunctionFrm"));
    VST_FunctionFrm->SetFilterStartDelay(500);
    VST_FunctionFrm->setHeaderHidden(true);
    VST_FunctionFrm->setDragEnabled(true);
    Layout->addWidget(VST_FunctionFrm, 1);

    pnExternalCarrierMode = new QWidget(this);
    pnExternalCarrierMode->setObjectName(QStringLiteral("pnExternalCarrierMode"));
    pnExternalCarrierMode->setFixedHeight(54);
    auto* ModeLayout = new QVBoxLayout(pnExternalCarrierMode);
    ModeLayout->setContentsMargins(3, 0, 3, 3);
    rgExternalCarrierMode = new Vaqobjecteditor_ns::TVAQRadioGroup(pnExternalCarrierMode);
    rgExternalCarrierMode->setObjectName(QStringLiteral("rgExternalCarrierMode"));
    rgExternalCarrierMode->setTitle(QStringLiteral(" Filter tree as... "));
    rgExternalCarrierMode->SetColumns(2);
    rgExternalCarrierMode->SetItems(
        {{QStringLiteral("Central List"), nullptr}, {QStringLiteral("Channel List"), nullptr}});
    rgExternalCarrierMode->SetItemIndex(0);
    rgExternalCarrierMode->SetOnClick([this] { rgExternalCarrierModeClick(); });
    ModeLayout->addWidget(rgExternalCarrierMode);
    Layout->addWidget(pnExternalCarrierMode);

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    PanelButtons->setFixedHeight(33);
    auto* Buttons = new QHBoxLayout(PanelButtons);
    Buttons->setContentsMargins(4, 4, 4, 4);
    ReloadFunctions = new QPushButton(QStringLiteral("Re-Read Ini"), PanelButtons);
    ReloadFunctions->setObjectName(QStringLiteral("ReloadFunctions"));
    Buttons->addWidget(ReloadFunctions);
    Buttons->addStretch(1);
    Panel1 = new QWidget(PanelButtons);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* Right = new QHBoxLayout(Panel1);
    Right->setContentsMargins(0, 0, 0, 0);
    Select = new QPushButton(QStringLiteral("Select"), Panel1);
    Select->setObjectName(QStringLiteral("Select"));
    Cancel = new QPushButton(QStringLiteral("Cancel"), Panel1);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Right->addWidget(Select);
    Right->addWidget(Cancel);
    Buttons->addWidget(Panel1);
    Layout->addWidget(PanelButtons);
    QObject::connect(Select, &QPushButton::clicked, this, [this] { SelectClick(); });
    QObject::connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    // The visualizer takes the tree's events once the controller has one.
    VST_FunctionFrm->OnDblClick = [this](Vaqtree_ns::TVTNode* Node, int32_t) {
        if (Node != nullptr)
            VSTDblClick();
    };

    if (QWidget* Main = QApplication::activeWindow())
        setFont(Main->font());
    Select->setEnabled(false);

    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    FProvider = App != nullptr ? App->GetEditorContainerProvider() : nullptr;
    FContainer = FProvider != nullptr ? FProvider->CreateECContainer(this) : nullptr;
    FTreeView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(VST_FunctionFrm);
    FInit = std::make_unique<EC_ns::TVAQEditCtrlBaseInit>(FTreeView.get());
    const bool SpecialMode = App != nullptr && App->GetVAQMode() > 0;
    ReloadFunctions->setVisible(SpecialMode);
    if (App == nullptr)
        return;
    FController = new TCtrlKeyFunctionTree(FContainer, FInit.get());
    FController->Initialize();
    if (FContainer != nullptr)
        FContainer->RegisterController(FController);
    FController->SetKeyChangedCallback(&KeyChanged, this);
    FController->SetCountQueryCallback(&CountQuery, this);
    Vaqforms_ns::BindButton(FController, Pxd_ns::ecaKeyFunctionsReload, ReloadFunctions);
    Vaqforms_ns::BindButton(FController, Pxd_ns::ecaKeyFunctionSelect, Select);
    // The binding follows the action's visibility: the reload stays a special mode's.
    if (Platform::TCustomAction* Reload = FController->FindAction(Pxd_ns::ecaKeyFunctionsReload))
        Reload->Visible = SpecialMode;
    ReloadFunctions->setVisible(SpecialMode);
    // Enabled by the controller's update pass once a function may be set.
    Select->setEnabled(false);
    if (FContainer != nullptr)
        FContainer->Start();
}

TVAQFunctionFrm::~TVAQFunctionFrm() {
    VST_FunctionFrm->OnDblClick = nullptr;
    if (FContainer != nullptr)
        FContainer->Stop();
    if (TCtrlKeyFunctionTree* Controller = FController) {
        FController = nullptr;
        Controller->SetKeyChangedCallback(nullptr, nullptr);
        Controller->SetCountQueryCallback(nullptr, nullptr);
        if (FContainer != nullptr)
            FContainer->ForgetController(Controller);
        Controller->SetContainer(nullptr);
        Controller->SetEditMode(EC_ns::cmOff);
        Controller->DestroyDeferred();
    }
    if (FContainer != nullptr) {
        FContainer->RemoveAllControllers();
        if (FProvider != nullptr)
            FProvider->ReleaseECContainer(FContainer);
    }
    FContainer = nullptr;
}

void TVAQFunctionFrm::SelectClick() {
    if (FController != nullptr)
        FController->ExecuteAction(Pxd_ns::ecaKeyFunctionSelect, nullptr);
}

void TVAQFunctionFrm::CancelClick() {
    if (QWidget* Window = window(); Window != this)
        Window->hide();
}

void TVAQFunctionFrm::rgExternalCarrierModeClick() {
    if (FUpdating || FController == nullptr)
        return;
    FController->SetFilterMode(rgExternalCarrierMode->ItemIndex() == 1 ? Pxd_ns::kfmChannel : Pxd_ns::kfmCentral);
    ++FContextUpdates;
    FController->UpdateContext();
}

int32_t TVAQFunctionFrm::KeyCount() {
    Pxd_ns::IKey* Key = FController != nullptr ? FController->GetKey() : nullptr;
    if (Key == nullptr)
        return 0;
    const TKeyReadGuard Guard(Key);
    if (Key->GetKeyCarrier() == nullptr)
        return 0;
    return static_cast<int32_t>(
        std::min<uint32_t>(Key->GetKeyFctListCount(), static_cast<uint32_t>(std::numeric_limits<int32_t>::max())));
}

void TVAQFunctionFrm::KeyContextChanged() {
    Pxd_ns::IKey* Key = FController != nullptr ? FController->GetKey() : nullptr;
    if (Key == nullptr)
        return;
    QWidget* Window = window();
    if (Window != this) {
        bool Show = false;
        bool Hide = false;
        if (Pxd_ns::IKeyCarrier* Owner = Key->GetKeyCarrier()) {
            Show = KeyCount() > 1;
            const auto Number = static_cast<uint32_t>(std::max(Key->GetKeyNumber(), 0));
            Hide = (Owner->GetKeyConfigLockState(Number) & FunctionLocked) != 0;
        } else {
            Show = FController->IsActionEnabled(Pxd_ns::ecaKeyFunctionSelect);
        }
        if (Hide)
            Window->hide();
        else if (Show && !Window->isVisible()) {
            Window->setAttribute(Qt::WA_ShowWithoutActivating);
            Window->show();
        }
    }
    if (!FUpdating)
        ApplyKeyContext();
}

void TVAQFunctionFrm::ApplyKeyContext() {
    FUpdating = true;
    int32_t Mode = FController->GetModuleFilterMode();
    if (Mode == 0)
        Mode = FController->GetCarrierFilterMode();
    FController->SetFilterMode(Mode);
    pnExternalCarrierMode->setVisible(FController->GetCarrierFilterMode() != Pxd_ns::kfmChannel);
    rgExternalCarrierMode->SetItemIndex(Mode == Pxd_ns::kfmChannel ? 1 : 0);
    FUpdating = false;
}

void TVAQFunctionFrm::ShowingChanged() {
    if (FController != nullptr && FController->GetEditMode() == EC_ns::cmOff)
        FController->RefreshGUI(true);
}

} // namespace Editorframes_ns
