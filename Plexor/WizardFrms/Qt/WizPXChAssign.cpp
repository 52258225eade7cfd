// The wizard's "Channel Assigment" page.
#include "Plexor/WizardFrms/Qt/WizPXChAssign.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/PX5AppIntf.h"
#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/WizardFrms/Core/WizardPageRules.h"
#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQPXLogic/Mixer/CtrlChAssFCh.h"
#include "VAQPXLogic/Mixer/CtrlChAssFader.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Wizardfrms_ns {

namespace {

Vaqtree_ns::TVTFilterableStringTree* MakeList(QWidget* Parent, const char* Name,
                                              std::vector<Vaqtree_ns::TVTColumn> Columns) {
    auto* List = new Vaqtree_ns::TVTFilterableStringTree(Parent);
    List->setObjectName(QString::fromLatin1(Name));
    List->SetColumns(Columns);
    List->header()->setVisible(true);
    List->header()->setSectionResizeMode(QHeaderView::Interactive);
    List->header()->setStretchLastSection(false);
    // The header in the page's font.
    List->header()->setFont(Parent->font());
    List->SetFilterStartDelay(500);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setDragEnabled(true);
    List->setAcceptDrops(true);
    return List;
}

QWidget* ListPanel(QWidget* Parent, const char* Name, const QString& Caption, QWidget*& List) {
    auto* Panel = new QWidget(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    auto* Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(5, 5, 5, 5);
    auto* Label = new QLabel(Caption, Panel);
    Label->setObjectName(Name == std::string_view("PanelFaders") ? QStringLiteral("Label4") : QStringLiteral("Label5"));
    Layout->addWidget(Label);
    List->setParent(Panel);
    Layout->addWidget(List, 1);
    return Panel;
}

int32_t DeviceConst(Pxd_ns::IBaseDevice* Device, std::u16string_view Key) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device);
    return Object != nullptr ? Object->GetConst(Key, nullptr, 0, 0) : 0;
}

} // namespace

TWizPXChAssignFrm::TWizPXChAssignFrm(QWidget* Owner) : TBaseFrame(Owner, ChAssignPageClassName) {
    resize(771, 337);
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    FLayerTabs = new Plexor_ns::TPXTabControl(this);
    FLayerTabs->setObjectName(QStringLiteral("LayerTabs"));
    Outer->addWidget(FLayerTabs);
    FLayerTabs->OnChange = [this] { LayerTabsChange(); };

    auto* PanelAssignment = new QWidget(FLayerTabs->Client());
    PanelAssignment->setObjectName(QStringLiteral("PanelAssignment"));
    auto* ClientLayout = new QVBoxLayout(FLayerTabs->Client());
    ClientLayout->setContentsMargins(0, 0, 0, 0);
    ClientLayout->addWidget(PanelAssignment);
    auto* AssignmentLayout = new QVBoxLayout(PanelAssignment);
    AssignmentLayout->setContentsMargins(3, 3, 3, 3);
    auto* Group = new QGroupBox(QStringLiteral("Fader Assignment"), PanelAssignment);
    Group->setObjectName(QStringLiteral("GroupBoxAssignment"));
    AssignmentLayout->addWidget(Group);
    auto* GroupLayout = new QHBoxLayout(Group);
    GroupLayout->setContentsMargins(2, 2, 2, 2);
    auto* Splitter = new QSplitter(Qt::Horizontal, Group);
    Splitter->setObjectName(QStringLiteral("Splitter3"));
    GroupLayout->addWidget(Splitter);

    FFadersList = MakeList(this, "FadersList", {{u"Fader #", 55}, {u"Assigned Channel", 160}});
    FFadersList->setDragDropMode(QAbstractItemView::DragDrop);
    FFadersList->setDefaultDropAction(Qt::MoveAction);
    FChannelsList = MakeList(this, "ChannelsList", {{u"#", 30}, {u"Channel", 150}});
    QWidget* Faders = FFadersList;
    QWidget* Channels = FChannelsList;
    QWidget* PanelFaders = ListPanel(Splitter, "PanelFaders", QStringLiteral("Faders:"), Faders);
    PanelFaders->setMinimumWidth(367);

    auto* PanelBtns = new QWidget(Splitter);
    PanelBtns->setObjectName(QStringLiteral("PanelBtns"));
    PanelBtns->setFixedWidth(40);
    auto* ButtonLayout = new QVBoxLayout(PanelBtns);
    ButtonLayout->setContentsMargins(4, 0, 4, 0);
    ButtonLayout->addStretch(1);
    FAssign = new QToolButton(PanelBtns);
    FAssign->setObjectName(QStringLiteral("ChAssignBtn"));
    FAssign->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    FUnassign = new QToolButton(PanelBtns);
    FUnassign->setObjectName(QStringLiteral("ChUnassignBtn"));
    FUnassign->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    ButtonLayout->addWidget(FAssign);
    ButtonLayout->addWidget(FUnassign);
    ButtonLayout->addStretch(1);
    ListPanel(Splitter, "PanelChannels", QStringLiteral("Defined Channels:"), Channels);
    Splitter->setStretchFactor(2, 1);

    FFadersView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FFadersList);
    FFadersInit.ViewControl = FFadersView.get();
    FFaders = std::make_unique<Pxd_ns::TEditControllerChAssFader>(&Container(), &FFadersInit);
    Container().RegisterController(FFaders.get());
    FFaders->Initialize();
    FChannelsView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FChannelsList);
    FChannelsInit.ViewControl = FChannelsView.get();
    FChannels = std::make_unique<Pxd_ns::TEditControllerChAssFCh>(&Container(), &FChannelsInit);
    Container().RegisterController(FChannels.get());
    FChannels->Initialize();

    FChannels->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) { ChannelSelected(); };
    FChannels->OnAssign = [this] { FFaders->OnAssignExecute(nullptr); };
    FChannels->OnUnassign = [this] { FFaders->OnUnassignExecute(nullptr); };
    FFaders->OnSelectionChanged = [](EC_ns::TVAQEditControllerBase*) {};
    FFaders->OnActionState = [this](EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                    uint8_t State,
                                    int32_t ActionID) { AssignActionState(Sender, Parameters, State, ActionID); };
    FFaders->NavigateOnSelect = true;
    Vaqforms_ns::BindButton(FFaders.get(), Pxd_ns::TEditControllerChAssFader::ecaAssign, FAssign);
    Vaqforms_ns::BindButton(FFaders.get(), Pxd_ns::TEditControllerChAssFader::ecaUnassign, FUnassign);
}

TWizPXChAssignFrm::~TWizPXChAssignFrm() {
    BeforeDestruction();
    for (EC_ns::TVAQEditControllerBase* Controller : {static_cast<EC_ns::TVAQEditControllerBase*>(FFaders.get()),
                                                      static_cast<EC_ns::TVAQEditControllerBase*>(FChannels.get())}) {
        Controller->OnSelectionChanged = nullptr;
        Controller->OnActionState = nullptr;
        Controller->SetViewControl(nullptr);
    }
    FChannels->OnAssign = nullptr;
    FChannels->OnUnassign = nullptr;
    FChannels.reset();
    FFaders.reset();
}

TWizPXChAssignFrm* TWizPXChAssignFrm::Create(QWidget* Owner) {
    auto* Page = new TWizPXChAssignFrm(Owner);
    Page->AfterConstruction();
    return Page;
}

Pxd_ns::IBaseDevice* TWizPXChAssignFrm::AssignedDevice() const {
    return FDevice;
}

void TWizPXChAssignFrm::DoEnable() {
    Plexor_ns::TPXConfig* Settings = nullptr;
    if (auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication()))
        Settings = App->GetSettings();
    FSelectNext = Settings == nullptr || Settings->GetSettings(u"AutoSelectNext", 1) != 0;
    FDevice = ApplicationWizardDevice();
    auto* Context = dynamic_cast<Bo_ns::IBlockObject*>(FDevice);
    FChannels->SetContext(Context);
    FFaders->SetContext(Context);
    FChannels->SetEditMode(EC_ns::cmEdit);
    FFaders->SetEditMode(EC_ns::cmEdit);
    SetTopicText(FFaders->GetTypeCaption());
    BuildLayerTabs();
}

void TWizPXChAssignFrm::DoDisable() {
    FFaders->SetEditMode(EC_ns::cmOff);
    FChannels->SetEditMode(EC_ns::cmOff);
}

void TWizPXChAssignFrm::BuildLayerTabs() {
    Pxd_ns::IBaseDevice* Device = AssignedDevice();
    Pxd_ns::IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    FLayerCount = LayerTabCount(DeviceConst(Device, u"RESOURCE.MAX_DEVICE_FADER_LAYERS"),
                                DeviceConst(Device, u"RESOURCE.MAX_FADER_LAYERS"),
                                Audio != nullptr ? Audio->GetMaxLayerCount() : 0u);
    const int32_t Remembered = FLayerTabs->TabIndex();
    QTabBar* Bar = FLayerTabs->TabBar();
    {
        const QSignalBlocker Quiet(Bar);
        Bar->setUpdatesEnabled(false);
        FLayerTabs->ClearTabs();
        for (int32_t Index = 0; Index < FLayerCount; ++Index)
            FLayerTabs->AddTab(LayerTabCaption(Index));
        FLayerTabs->SetTabIndex(KeptLayerTab(Remembered, FLayerCount));
        Bar->setUpdatesEnabled(true);
    }
    LayerTabsChange();
}

void TWizPXChAssignFrm::LayerTabsChange() {
    const THandlerScope Scope(*this);
    const int32_t Layer = std::max(FLayerTabs->TabIndex(), 0);
    // The controller refreshes itself when the layer is new to it and it is not off; another index it refuses.
    if (Layer != FFaders->GetEditLayer())
        FFaders->SetEditLayer(Layer);
}

void TWizPXChAssignFrm::ChannelSelected() {
    auto* Channel = dynamic_cast<Pxd_ns::IFaderCh*>(FChannels->GetFirstSelected());
    FFaders->SetChosenFaderCh(Channel != nullptr ? Channel->GetFaderChItemIDProvider() : nullptr);
}

void TWizPXChAssignFrm::SelectNextChannel() {
    FChannels->SelectNextFaderCh();
}

void TWizPXChAssignFrm::AssignActionState(EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject*, uint8_t State,
                                          int32_t ActionID) {
    // The end of an action, announced on every path after its result (the stopped state marks only an action that
    // was refused before it ran).
    if (State != EC_ns::eatActionDone)
        return;
    if (ActionID == Pxd_ns::TEditControllerChAssFader::ecaAssign) {
        const THandlerScope Scope(*this);
        SelectNextChannel();
        // The fader list keeps the assigned fader; with the option on it moves to the next one.
        if (FSelectNext) {
            const int32_t Row = FFaders->GetSelectedIndex();
            if (Row >= 0 && Row + 1 < FFaders->GetObjectCount())
                FFaders->SelectIndex(Row + 1);
        }
        FChannels->RefreshGUI(true);
    } else if (ActionID == Pxd_ns::TEditControllerChAssFader::ecaUnassign) {
        const THandlerScope Scope(*this);
        FChannels->RefreshGUI(true);
    }
}

} // namespace Wizardfrms_ns
