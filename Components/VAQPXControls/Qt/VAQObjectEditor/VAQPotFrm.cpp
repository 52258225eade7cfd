// The pot picker's frame: its tree bound to the pot tree controller, the targets handed to it, the messages it hears.
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQPotFrm.h"

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQEnsureOnScreen.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Pots/CtrlPotSourceTree.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vaqobjecteditor_ns {

namespace {

// The messages the frame hears from the application while it is shown.
constexpr UINT PotFrmMessages[] = {Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, Vaqapp::VAQ_WM_EC_NAVIGATE,
                                   Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL};

} // namespace

TVAQPotFrm::TVAQPotFrm(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("TVAQPotFrm"));
    resize(320, 240);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTree = new Vaqtree_ns::TVTFilterableStringTree(this);
    FTree->setObjectName(QStringLiteral("VST_PotFrm"));
    FTree->SetFilterStartDelay(500);
    FTree->AdditionalColor().SetColor(0, 0x00FFFFFF);
    FTree->header()->setStretchLastSection(false);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTree, 1);

    FPanelButtons = new QWidget(this);
    FPanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    FPanelButtons->setFixedHeight(41);
    layout->addWidget(FPanelButtons);
    FAssign = new QPushButton(QStringLiteral("Assign"), FPanelButtons);
    FAssign->setObjectName(QStringLiteral("Assign"));
    FAssign->setGeometry(153, 10, 77, 25);
    FClose = new QPushButton(QStringLiteral("Close"), FPanelButtons);
    FClose->setObjectName(QStringLiteral("Close"));
    FClose->setGeometry(236, 10, 77, 25);
    QObject::connect(FClose, &QPushButton::clicked, this, [this] { CloseClick(); });

    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    FFollowDestination = FPopupMenu->addAction(QStringLiteral("Auto Select"));
    FFollowDestination->setObjectName(QStringLiteral("mnuFollowDestination"));
    FFollowDestination->setCheckable(true);
    FFollowDestination->setChecked(true);
    QObject::connect(FTree, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& At) { FPopupMenu->popup(FTree->viewport()->mapToGlobal(At)); });

    // The controller comes from the application's controller services; the frame works with what it gets.
    Vaqapp::IVAQApp* app = EC_ns::GetECApplication();
    FProvider = app ? app->GetEditorContainerProvider() : nullptr;
    FFactory = FProvider ? FProvider->GetControllerFactory() : nullptr;
    FECContainer = FProvider ? FProvider->CreateECContainer(this) : nullptr;
    // The controller's rows are shown in the tree.
    FTreeControl = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    FInit = std::make_unique<EC_ns::TVAQEditCtrlBaseInit>(FTreeControl.get());
    if (FFactory)
        FController = dynamic_cast<EC_ns::TVAQEditControllerBase*>(
            FFactory->Create(FECContainer, PotSourceTreeKind, FInit.get()));
    if (FController) {
        Vaqforms_ns::BindButton(FController, PotSourceAssignAction, FAssign);
        Vaqforms_ns::BindMenuItem(FController, PotSourceFollowAction, FFollowDestination);
    }
    if (FECContainer)
        FECContainer->Start();
    if (FController)
        FController->SetEditMode(EC_ns::cmEdit);

    FWindow = ::AllocateHWnd([this](HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
        return WindowProc(Window, Msg, WParam, LParam);
    });
    Register(true);
}

TVAQPotFrm::~TVAQPotFrm() {
    // No message may reach the frame once it goes.
    Register(false);
    if (FWindow)
        ::DeallocateHWnd(FWindow);
    FWindow = 0;
    if (FController)
        FController->SetEditMode(EC_ns::cmOff);
    if (FECContainer)
        FECContainer->Stop();
    if (FFactory && FController)
        FFactory->Destroy(FECContainer, FController);
    FController = nullptr;
    if (FProvider && FECContainer)
        FProvider->ReleaseECContainer(FECContainer);
    FECContainer = nullptr;
}

void TVAQPotFrm::Register(bool On) {
    Vaqapp::IVAQApp* app = EC_ns::GetECApplication();
    if (!app || !FWindow || On == FRegistered)
        return;
    for (UINT message : PotFrmMessages)
        app->SetMessageDispatching(message, FWindow, On, true);
    FRegistered = On;
}

LRESULT TVAQPotFrm::WindowProc(HWND, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (isVisible()) {
        switch (Msg) {
        case Vaqapp::VAQ_WM_EC_OBJECT_RELEASE:
            if (WParam == 0)
                SetEnabled(true);
            return 0;
        case Vaqapp::VAQ_WM_EC_NAVIGATE:
            SetEnabled(true);
            return 0;
        case Vaqapp::VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL:
            if (WParam != 1 && ProjectReady && ProjectReady())
                SetEnabled(true);
            return 0;
        default:
            break;
        }
    }
    return 0;
}

bool TVAQPotLinkDropTarget::DragOver(EC_ns::TVAQEditCtrlDragObject* DragObject) {
    bool Accept = false;
    if (!Field.isNull() && DragObject)
        Field->DragOver(Basecontrol::TVAQDragData{Basecontrol::dkEditCtrlDragObject, DragObject}, Accept);
    return Accept;
}

void TVAQPotLinkDropTarget::Drop(EC_ns::TVAQEditCtrlDragObject* DragObject) {
    if (!Field.isNull() && DragObject)
        Field->DragDrop(Basecontrol::TVAQDragData{Basecontrol::dkEditCtrlDragObject, DragObject});
}

Pxd_ns::TCtrlPotSourceTree* TVAQPotFrm::Tree() const {
    return FController ? dynamic_cast<Pxd_ns::TCtrlPotSourceTree*>(FController) : nullptr;
}

void* TVAQPotFrm::GetTargetObject() const {
    Pxd_ns::TCtrlPotSourceTree* tree = Tree();
    return tree ? static_cast<void*>(tree->GetTarget()) : nullptr;
}

TVAQPotLink* TVAQPotFrm::GetTargetLink() const {
    Pxd_ns::TCtrlPotSourceTree* tree = Tree();
    return tree && tree->GetLink() == &FLinkTarget ? FLinkTarget.Field.data() : nullptr;
}

Pxd_ns::IPotID* TVAQPotFrm::GetTargetPot() const {
    Pxd_ns::TCtrlPotSourceTree* tree = Tree();
    return tree ? tree->GetCurrentPotID() : nullptr;
}

bool TVAQPotFrm::SetLinkTarget(void*, TVAQPotLink* Link, Pxd_ns::IPotID* ID) {
    // The target object is the pot id's owner.
    auto* pot = dynamic_cast<Pxd_ns::TPotID*>(ID);
    Bo_ns::IBlockObject* parent = pot ? pot->GetParent() : nullptr;
    auto* target = parent ? dynamic_cast<Pxd_ns::IPXObject*>(parent) : nullptr;
    FLinkTarget.Field = Link;
    if (Pxd_ns::TCtrlPotSourceTree* tree = Tree())
        tree->SetLinkTarget(target, Link ? &FLinkTarget : static_cast<Pxd_ns::IVAQPotDropTarget*>(nullptr), ID);
    if (FController && parentWidget())
        FController->SetCaption(parentWidget()->windowTitle().toStdU16String());
    return true;
}

void TVAQPotFrm::ResetLinkTarget() {
    SetLinkTarget(nullptr, nullptr, nullptr);
}

bool TVAQPotFrm::ReleaseLinkTarget(const Vaqapp::TPX5UnlinkRecord* Record) {
    Pxd_ns::TCtrlPotSourceTree* tree = Tree();
    if (!Record || !tree) {
        ResetLinkTarget();
        return false;
    }
    // Link fields travel as widgets: the frame's field stands for its drop target.
    const bool ownField = Record->LinkField && !FLinkTarget.Field.isNull() &&
                          Record->LinkField == static_cast<void*>(static_cast<QWidget*>(FLinkTarget.Field.data()));
    const Vaqapp::TPX5UnlinkRecord named{Record->Target,
                                         ownField ? static_cast<Pxd_ns::IVAQPotDropTarget*>(&FLinkTarget) : nullptr};
    const bool released = tree->ReleaseLinkTarget(&named);
    if (!tree->GetLink())
        FLinkTarget.Field = nullptr;
    return released;
}

void TVAQPotFrm::SetEnabled(bool Enabled) {
    setEnabled(Enabled);
    if (!FController)
        return;
    const int8_t mode = FController->GetEditMode();
    if (mode == EC_ns::cmEdit || mode == EC_ns::cmOff)
        FController->SetEditMode(Enabled ? EC_ns::cmEdit : EC_ns::cmOff);
}

void TVAQPotFrm::CloseClick() {
    if (QWidget* owner = parentWidget(); owner && owner->isWindow())
        owner->hide();
}

TVAQPotSourceFrm::TVAQPotSourceFrm(QWidget* Owner, Vaqforms_ns::IVAQPlacementKeeper* Placements)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint), FPlacements(Placements) {
    setObjectName(QStringLiteral("TVAQPotSourceFrm"));
    setWindowTitle(QStringLiteral("Potentiometers/Encoders"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TVAQPotFrm(this);
    layout->addWidget(FFrame);
    resize(268, 540);
}

TVAQPotSourceFrm::~TVAQPotSourceFrm() {
    // The frame's controller leaves editing before anything of the window goes.
    FFrame->SetEnabled(false);
}

void TVAQPotSourceFrm::showEvent(QShowEvent* Event) {
    if (FPlacements != nullptr)
        FPlacements->RestorePlacement(*this, u"TVAQPotSourceFrm", DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
    QWidget::showEvent(Event);
}

void TVAQPotSourceFrm::hideEvent(QHideEvent* Event) {
    FFrame->GetTree()->StopSearchMode();
    if (FPlacements != nullptr)
        FPlacements->SavePlacement(*this, u"TVAQPotSourceFrm");
    QWidget::hideEvent(Event);
}

void TVAQPotSourceFrm::closeEvent(QCloseEvent* Event) {
    FFrame->SetEnabled(false);
    QWidget::closeEvent(Event);
}

void TVAQPotSourceFrm::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(Event);
        return;
    }
    // The first Escape ends a search, the next one hides the window.
    Vaqtree_ns::TVTFilterableStringTree* tree = FFrame->GetTree();
    if (tree->IsSearchModeActive())
        tree->StopSearchMode();
    else
        hide();
    Event->accept();
}

void TVAQPotSourceFrm::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        Vaqforms_ns::EnsureOnScreen(*this, FScreens);
}

} // namespace Vaqobjecteditor_ns
