// The "Select link source" window and its ports frame: the ports tree, the choice of a source port and direction.
#include "Components/VAQPXControls/Qt/VAQObjectEditor/PortsFrame.h"

#include "Components/Controls/Qt/Forms/VAQEnsureOnScreen.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPropsEditor.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinkPortsTree.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vaqobjecteditor_ns {

namespace {

EC_ns::IVAQEditControllerFactory* PortsControllerFactory() {
    IVAQEditorContainerProvider* Provider = AppEditorContainerProvider();
    return Provider ? Provider->GetControllerFactory() : nullptr;
}

} // namespace

Pxd_ns::IDeviceLinks* ActiveDeviceLinks() {
    auto* App = dynamic_cast<Pxd_ns::IVAQPXAppBase*>(EC_ns::GetECApplication());
    Pxd_ns::IPXProject* Project = App ? App->GetActiveProject() : nullptr;
    auto* Global = Project ? dynamic_cast<Pxd_ns::IGlobalData*>(Project->GetGlobalData()) : nullptr;
    return Global ? dynamic_cast<Pxd_ns::IDeviceLinks*>(Global->GetDeviceLinks()) : nullptr;
}

bool IsPortPairLinked(Pxd_ns::IDeviceLinks* Links, Pxd_ns::TAudioID& ID) {
    if (!Links)
        return false;
    // The id of the port's other direction; empty when the unit has none.
    Pxd_ns::TAudioID Counterpart = Pxd_ns::GetLinkCounterpartID(ID);
    const bool IsOutput = (ID.GetValue() & Pxd_ns::AudioIDBits::OutputBit) != 0;
    Pxd_ns::TAudioID First(IsOutput ? ID : Counterpart);
    Pxd_ns::TAudioID Second(IsOutput ? Counterpart : ID);
    if (!Links->FindLinkBySource(&First))
        return false;
    return Links->FindLinkByTarget(&Second) != nullptr;
}

TVAQPortsFrm::TVAQPortsFrm(QWidget* Owner) : QWidget(Owner), FData(std::make_unique<TVAQPortsFrmData>()) {
    resize(242, 562);
    setMinimumSize(242, 300);
    setFocusPolicy(Qt::TabFocus);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    VST_PortsFrm = new Vaqtree_ns::TVTFilterableStringTree(this);
    VST_PortsFrm->setObjectName(QStringLiteral("VST_PortsFrm"));
    Layout->addWidget(VST_PortsFrm, 1);
    PanelOptions = new QWidget(this);
    PanelOptions->setObjectName(QStringLiteral("PanelOptions"));
    PanelOptions->setFixedHeight(78);
    LinkDirection = new TVAQRadioGroup(PanelOptions);
    LinkDirection->setObjectName(QStringLiteral("LinkDirection"));
    LinkDirection->setTitle(QStringLiteral("Link Direction"));
    LinkDirection->SetItems(
        {{QStringLiteral("Uni-directional"), nullptr}, {QStringLiteral("Bi-directional"), nullptr}});
    LinkDirection->SetItemIndex(0);
    auto* OptionsLayout = new QVBoxLayout(PanelOptions);
    OptionsLayout->setContentsMargins(3, 3, 3, 3);
    OptionsLayout->addWidget(LinkDirection);
    PanelOptions->hide();
    Layout->addWidget(PanelOptions);
    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    PanelButtons->setFixedHeight(33);
    Layout->addWidget(PanelButtons);
    Select = new QPushButton(QStringLiteral("Select"), PanelButtons);
    Select->setGeometry(83, 5, 75, 25);
    Cancel = new QPushButton(QStringLiteral("Cancel"), PanelButtons);
    Cancel->setGeometry(164, 5, 75, 25);
    QObject::connect(Select, &QPushButton::clicked, this, [this] { SelectClick(); });
    QObject::connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    VST_PortsFrm->OnDblClick = [this](Vaqtree_ns::TVTNode*, int32_t) { VSTDblClick(); };

    FTreeView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(VST_PortsFrm);
    FData->Init = std::make_unique<EC_ns::TVAQEditCtrlBaseInit>(FTreeView.get());
    IVAQEditorContainerProvider* Provider = AppEditorContainerProvider();
    FECContainer = Provider ? Provider->CreateECContainer(this) : nullptr;
    if (EC_ns::IVAQEditControllerFactory* Factory = PortsControllerFactory())
        FData->Controller = dynamic_cast<EC_ns::TVAQEditControllerBase*>(
            Factory->Create(FECContainer, PortsTreeControllerKind, FData->Init.get()));
    // The window picks a link's source: output ports that are no link's source yet.
    if (auto* Tree = dynamic_cast<Pxd_ns::TEditControllerDeviceLinkPortsTree*>(FData->Controller))
        Tree->SetSettings(Pxd_ns::PortsTreeSelectOutputs, 0, Pxd_ns::PortsTreeNoPortKind, nullptr);
    if (FData->Controller)
        FData->Controller->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) { SelectionChanged(); };
    if (QWidget* Main = QApplication::activeWindow())
        setFont(Main->font());
    Select->setEnabled(false);
    FData->Kind = Px_ctrls::PortNodeInitialKind;
}

TVAQPortsFrm::~TVAQPortsFrm() {
    BeforeDestruction();
}

void TVAQPortsFrm::BeforeDestruction() {
    if (EC_ns::TVAQEditControllerBase* Controller = FData->Controller) {
        FData->Controller = nullptr;
        Controller->OnSelectionChanged = nullptr;
        if (EC_ns::IVAQEditControllerFactory* Factory = PortsControllerFactory())
            Factory->Destroy(FECContainer, Controller);
    }
    if (FECContainer) {
        if (IVAQEditorContainerProvider* Provider = AppEditorContainerProvider())
            Provider->ReleaseECContainer(FECContainer);
        FECContainer = nullptr;
    }
}

Px_ctrls::TCtrlPortNodeData* TVAQPortsFrm::SelectedNode() const {
    EC_ns::TVAQEditControllerBase* Controller = FData->Controller;
    return Controller ? dynamic_cast<Px_ctrls::TCtrlPortNodeData*>(Controller->GetFirstSelected()) : nullptr;
}

bool TVAQPortsFrm::CanSelect(Px_ctrls::TCtrlPortNodeData* Node) const {
    if (!Node || (Node->NodeKind != 2 && Node->NodeKind != 3))
        return false;
    // A pair that is linked already would give a second link between the same ports.
    return !IsPortPairLinked(ActiveDeviceLinks(), Node->AudioID);
}

void TVAQPortsFrm::SelectionChanged() {
    const bool Direction = FData->Mode == PortsModeWithDirection;
    LinkDirection->setEnabled(Direction);
    if (!Direction)
        LinkDirection->SetItemIndex(0);
    Select->setEnabled(CanSelect(SelectedNode()));
}

void TVAQPortsFrm::SelectClick() {
    Px_ctrls::TCtrlPortNodeData* Node = SelectedNode();
    if (!Node || Node->NodeKind >= Px_ctrls::PortNodeGroupKind || !CanSelect(Node))
        return;
    if (auto* Window = qobject_cast<QDialog*>(window()))
        Window->done(QDialog::Accepted);
}

void TVAQPortsFrm::VSTDblClick() {
    SelectClick();
}

void TVAQPortsFrm::CancelClick() {
    // The button's modal result closes a modal window with Cancel; the owner form is hidden in any case.
    if (auto* Window = qobject_cast<QDialog*>(window())) {
        Window->done(2);
        Window->hide();
    }
}

namespace {

TVAQPortsFrm* PortsPicker = nullptr;

} // namespace

TVAQPortsFrm* GetPortsPicker() {
    return PortsPicker;
}

TVAQPorts::TVAQPorts(QWidget* Owner, Vaqforms_ns::IVAQPlacementKeeper* Placements)
    : QDialog(Owner, Qt::Tool | Qt::WindowStaysOnTopHint), FPlacements(Placements) {
    setObjectName(QStringLiteral("TVAQPorts"));
    setWindowTitle(QStringLiteral("Select link source"));
    resize(242, 416);
    setSizeGripEnabled(true);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TVAQPortsFrm(this);
    FFrame->setObjectName(QStringLiteral("VAQPortsFrm"));
    Layout->addWidget(FFrame);
    PortsPicker = FFrame;
    if (FPlacements != nullptr)
        FPlacements->RestorePlacement(*this, u"TVAQPorts", DefaultWidth, DefaultHeight, DefaultLeft, DefaultTop);
}

TVAQPorts::~TVAQPorts() {
    if (FPlacements != nullptr)
        FPlacements->SavePlacement(*this, u"TVAQPorts");
    if (PortsPicker == FFrame)
        PortsPicker = nullptr;
}

void TVAQPorts::reject() {
    FFrame->CancelClick();
}

} // namespace Vaqobjecteditor_ns
