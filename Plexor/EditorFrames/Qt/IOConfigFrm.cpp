// TIOConfigFrm: the unit list, the signal list and the options of the selection of a device's I/O configuration.
#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/PortOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/UnitOptionsFrm.h"
#include "Plexor/PX5AppIntf.h"
#include "Plexor/PXConfig.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitSignals.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitConnect.h"
#include "VAQPXLogic/IOUnits/PartsMenu.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Plexor_ns {

namespace {

constexpr int32_t ConfigActionDelete = 7;
constexpr int32_t ConfigActionRename = 8;
constexpr int32_t ConfigActionSetSource = 175;

Plexor_ns::IVaqPX5App* ConfigFrmApp() {
    return dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
}

// The label that runs a handler when it is clicked.
class TClickLabel : public QLabel {
public:
    TClickLabel(const QString& Text, QWidget* Parent, std::function<void()> OnClick)
        : QLabel(Text, Parent), FOnClick(std::move(OnClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override {
        if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && FOnClick)
            FOnClick();
        QLabel::mouseReleaseEvent(Event);
    }

private:
    std::function<void()> FOnClick;
};

QGroupBox* Group(const QString& Caption, QWidget* Parent, QWidget* Content) {
    auto* Box = new QGroupBox(Caption, Parent);
    auto* Layout = new QVBoxLayout(Box);
    Layout->setContentsMargins(2, 2, 2, 2);
    Layout->addWidget(Content);
    return Box;
}

std::vector<uint32_t> DeviceTypes(Pxd_ns::IBaseDevice* Device, const char16_t* Name) {
    std::vector<uint32_t> Types;
    if (auto* Base = dynamic_cast<Pxd_ns::TBaseDevice*>(Device))
        Base->ListPartTypes(Name, Types);
    return Types;
}

Bo_ns::TObjectsList TypeList(const std::vector<uint32_t>& Types, const char16_t* Name) {
    Bo_ns::TObjectsList List(nullptr, Name);
    for (uint32_t Type : Types)
        List.push_back(Bo_ns::TListObject(Type, UnicodeString(), 0));
    return List;
}

} // namespace

TIOConfigFrm::TIOConfigFrm(QWidget* Owner, const UnicodeString& SettingsName)
    : TBaseFrame(Owner, SettingsName.IsEmpty() ? UnicodeString(DefaultSettingsName) : SettingsName),
      FSettingsName(SettingsName.IsEmpty() ? UnicodeString(DefaultSettingsName) : SettingsName),
      FUnitItem(std::make_unique<Pxd_ns::TBUnitItemIdent>()) {
    setObjectName("IOConfigFrm");
    resize(1026, 604);
    BuildForm();
    WireControllers();
    FPanelButtons->hide();
    sbFInClick();
    SetMode(1);
    ShowItemOptions(ioNoOptions);
}

TIOConfigFrm::~TIOConfigFrm() {
    FPopupAdd->clear();
    FMnuAdd->clear();
    FMnuChange->clear();
    FAddActions.Clear();
    FTreeActions.Clear();
    FChangeActions.Clear();
    BeforeDestruction();
    FIOOptions->SetMaster(nullptr);
    FUnitOptions->SetController(nullptr);
    FPortOptions->GetController()->SetRmtEC(nullptr);
    FPortOptions->OnConnectionChanged = nullptr;
    FPortOptions->OnOptionChanged = nullptr;
    EC_ns::TVAQEditControllerBase::SetSlaveFlags(FBrowse.get(), FPortOptions->GetController(), false, 0);
    delete FIOOptions;
    delete FUnitOptions;
    delete FPortOptions;
    FSignals->SetRmtEC(nullptr);
    FSignals->OnActionState = nullptr;
    FBrowse->OnActionState = nullptr;
    FBrowse->OnGUIUpdated = nullptr;
    FBrowse->OnSelectionChanged = nullptr;
    FBrowse->OnGetContext = nullptr;
    FBrowse->OnIsActionEnabled = nullptr;
    FSignals.reset();
    FBrowse.reset();
}

TIOConfigFrm* TIOConfigFrm::Create(QWidget* Owner, const UnicodeString& SettingsName) {
    auto* Frame = new TIOConfigFrm(Owner, SettingsName);
    Frame->AfterConstruction();
    return Frame;
}

// ---- the form

void TIOConfigFrm::BuildForm() {
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(3, 3, 3, 3);
    Outer->setSpacing(0);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName("ToolBar1");
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FToolBar->setFixedHeight(29);
    const struct {
        const char* Name;
        const char* Caption;
        bool Checked;
    } Filters[] = {{"ActnFInput", "Input", true}, {"ActnFOutput", "Output", true}, {"ActnFAudio", "Audio", true},
                   {"ActnFLogic", "Logic", true}, {"ActnFPorts", "Ports", false},  {"ActnFUseOnly", "Used", false}};
    for (size_t N = 0; N < FFilters.size(); ++N) {
        QAction* Action = new QAction(QString::fromLatin1(Filters[N].Caption), this);
        Action->setObjectName(QString::fromLatin1(Filters[N].Name));
        Action->setCheckable(true);
        Action->setChecked(Filters[N].Checked);
        connect(Action, &QAction::triggered, this, [this] { sbFInClick(); });
        FFilters[N] = Action;
        FToolBar->addAction(Action);
        if (N == 1)
            FToolBar->addSeparator();
    }
    FFilters[5]->setToolTip(QStringLiteral("Show used audio and logic signals only."));
    Outer->addWidget(FToolBar);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName("Splitter1");
    FSplitter->setHandleWidth(5);
    Outer->addWidget(FSplitter, 1);

    // The unit list with its buttons.
    FPanel3 = new QWidget(FSplitter);
    FPanel3->setObjectName("Panel3");
    auto* Left = new QVBoxLayout(FPanel3);
    Left->setContentsMargins(0, 0, 0, 0);
    FUnitsTree = new Vaqtree_ns::TVTFilterableStringTree(nullptr, sizeof(void*));
    FUnitsTree->setObjectName("VST_CTRL_UNITB");
    FUnitsTree->SetFilterStartDelay(500);
    FUnitsTree->setContextMenuPolicy(Qt::CustomContextMenu);
    Left->addWidget(Group(QStringLiteral("Select element"), FPanel3, FUnitsTree), 1);
    FPanelButtons = new QWidget(FPanel3);
    FPanelButtons->setObjectName("PanelButtons");
    FPanelButtons->setFixedHeight(49);
    auto* Buttons = new QGridLayout(FPanelButtons);
    Buttons->setContentsMargins(2, 2, 2, 2);
    FAdd = new QPushButton(QStringLiteral("Add..."), FPanelButtons);
    FAdd->setObjectName("btnAdd");
    FRemove = new QPushButton(QStringLiteral("Remove"), FPanelButtons);
    FRemove->setObjectName("Button1");
    FLblOptionDialog = new TClickLabel(QStringLiteral("Click here to see more modules"), FPanelButtons,
                                       [this] { LblOptionDialogClick(); });
    FLblOptionDialog->setObjectName("LblOptionDialog");
    FLblOptionDialog->setCursor(Qt::PointingHandCursor);
    FLblOptionDialog->setAlignment(Qt::AlignCenter);
    Buttons->addWidget(FAdd, 0, 0);
    Buttons->addWidget(FRemove, 0, 1);
    Buttons->addWidget(FLblOptionDialog, 1, 0, 1, 2);
    Left->addWidget(FPanelButtons);
    connect(FAdd, &QPushButton::clicked, this, [this] { AddActnExecute(); });

    // The signal list.
    FPanel4 = new QWidget(FSplitter);
    FPanel4->setObjectName("Panel4");
    auto* Middle = new QVBoxLayout(FPanel4);
    Middle->setContentsMargins(0, 0, 0, 0);
    FSignalsTree = new Vaqtree_ns::TVTFilterableStringTree(nullptr, sizeof(void*));
    FSignalsTree->setObjectName("VST_CTRL_SIGNALS");
    FSignalsTree->SetFilterStartDelay(500);
    FSignalsTree->SetFullRowSelect(true);
    Middle->addWidget(Group(QStringLiteral("Inputs/Outputs"), FPanel4, FSignalsTree), 1);
    connect(FSignalsTree, &QAbstractItemView::clicked, this, [this] {
        NoteBrowseSelection();
        ShowItemOptions(ioSignalOptions);
    });

    // The options of the selection.
    FPanelItemOptions = new QWidget(FSplitter);
    FPanelItemOptions->setObjectName("PanelItemOptions");
    FPanelItemOptions->resize(325, 500);
    auto* Right = new QVBoxLayout(FPanelItemOptions);
    Right->setContentsMargins(0, 0, 0, 0);
    FNoOptions = new QLabel(QStringLiteral("There is no item selected or there are no options"), FPanelItemOptions);
    FNoOptions->setAlignment(Qt::AlignCenter);
    Right->addWidget(FNoOptions);
    FSplitter->setSizes({200, 501, 325});

    // The menus.
    FPopupAdd = new QMenu(this);
    FPopupAdd->setObjectName("PopupAdd");
    connect(FPopupAdd, &QMenu::aboutToShow, this, [this] { PopupAddPopup(); });
    FPopupMenu1 = new QMenu(this);
    FPopupMenu1->setObjectName("PopupMenu1");
    FMnuAdd = FPopupMenu1->addMenu(QStringLiteral("Add..."));
    FMnuAdd->setObjectName("mnuAdd");
    FPopupMenu1->addSeparator();
    FMnuChange = FPopupMenu1->addMenu(QStringLiteral("Change Type"));
    FMnuChange->setObjectName("mnuChange");
    FPopupMenu1->addSeparator();
    FMnuDelete = FPopupMenu1->addAction(QStringLiteral("Remove"));
    FMnuDelete->setObjectName("mnuDelete");
    connect(FPopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    connect(FUnitsTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { FPopupMenu1->popup(FUnitsTree->viewport()->mapToGlobal(At)); });
}

void TIOConfigFrm::WireControllers() {
    FUnitsView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FUnitsTree);
    FSignalsView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FSignalsTree);
    FBrowseInit = std::make_unique<Pxd_ns::TVAQEditCtrlInitIOUnitBrowse>(FUnitsView.get(), nullptr, 0, 0);
    FSignalsInit = std::make_unique<Pxd_ns::TVAQEditCtrlInitIOUnitBase>(FSignalsView.get(), nullptr);
    FBrowse = std::make_unique<Pxd_ns::TVAQEditCtrlIOUnitBrowse>(&Container(), FBrowseInit.get());
    FSignals = std::make_unique<Pxd_ns::TVAQEditCtrlIOUnitSignals>(&Container(), FSignalsInit.get());
    Container().RegisterController(FBrowse.get());
    Container().RegisterController(FSignals.get());
    FBrowse->Initialize();
    FSignals->Initialize();

    FBrowse->NavigateOnDblClick = true;
    FBrowse->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Out) {
        return ProvideContext(Out);
    };
    FBrowse->OnGUIUpdated = [this](EC_ns::TVAQEditControllerBase*) {
        UpdateCaption();
        // The port options follow the port the connection controller took from the selection.
        if (FPortOptions != nullptr && !FPortOptions->isHidden())
            FPortOptions->UpdatePanels(false);
    };
    // The options follow the browser's selected row; a refresh that keeps it leaves them (a signal's among them).
    FBrowse->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) {
        UpdateCaption();
        if (NoteBrowseSelection())
            ShowItemOptions(FBrowseKind);
        if (FPortOptions != nullptr && !FPortOptions->isHidden())
            FPortOptions->UpdatePanels(false);
    };
    // Remove is offered only for the device's own unit types.
    FBrowse->OnIsActionEnabled = [this](EC_ns::TVAQEditControllerBase*, int32_t ActionID, bool Enabled) {
        return ActionID == ConfigActionDelete ? Enabled && DelActnUpdate() : Enabled;
    };
    FBrowse->OnActionState = [this](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                    uint8_t State,
                                    int32_t ActionID) { BrowseActionState(Parameters, State, ActionID); };

    FSignals->NavigateOnDblClick = true;
    FSignals->OnGetAutoSelectNext = [] {
        Plexor_ns::IVaqPX5App* App = ConfigFrmApp();
        return App != nullptr && App->GetSettings() != nullptr ? App->GetSettings()->GetSettings(u"AutoSelectNext", 1)
                                                               : 1;
    };
    FSignals->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) {
        if (FSignals->GetSelectedCount() > 0) {
            NoteBrowseSelection();
            ShowItemOptions(ioSignalOptions);
        }
    };
    FSignals->OnActionState = [this](EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                     uint8_t State,
                                     int32_t ActionID) { SignalsActionState(Sender, Parameters, State, ActionID); };
    FSignals->SetRmtEC(FBrowse.get());

    FIOOptions = TIOOptionsFrm::Create(FPanelItemOptions);
    FUnitOptions = TUnitOptionsFrm::Create(FPanelItemOptions);
    FPortOptions = TPortOptionsFrm::Create(FPanelItemOptions);
    for (QWidget* Frame : std::initializer_list<QWidget*>{FIOOptions, FUnitOptions, FPortOptions}) {
        FPanelItemOptions->layout()->addWidget(Frame);
        Frame->hide();
    }
    // The browser sleeps through a port's changes: afterwards it takes its context and selection again.
    FPortOptions->OnConnectionChanged = [this](TPortOptionsFrm*) { RetakeContext(); };
    FPortOptions->OnOptionChanged = [this](TPortOptionsFrm*) { RetakeContext(); };
    EC_ns::TVAQEditControllerBase::SetSlaveFlags(FBrowse.get(), FPortOptions->GetController(), true, 0x140,
                                                 {107, 108, 109, 110});
    Vaqforms_ns::BindMenuItem(FBrowse.get(), ConfigActionDelete, FMnuDelete);
    Vaqforms_ns::BindButton(FBrowse.get(), ConfigActionDelete, FRemove);
}

// ---- modes and filters

void TIOConfigFrm::SetEditModes(std::initializer_list<int8_t> Modes) {
    for (int8_t Mode : Modes)
        FBrowse->SetEditMode(Mode);
}

void TIOConfigFrm::ApplyVisibility(const TIOConfigModeRow& Row) {
    FToolBar->setVisible(Row.ToolBar);
    FPanel3->setVisible(Row.Units);
    FPanel4->setVisible(Row.Signals);
    FPanelButtons->setVisible(Row.Buttons);
    if (Row.FrameWidth > 0)
        resize(Row.FrameWidth, height());
    // The option panel keeps its width; the signal list takes what the unit list leaves.
    const int Options = Row.OptionsFill ? width() : 325;
    const int Units = Row.Units ? Row.UnitsWidth : 0;
    FSplitter->setSizes({Units, std::max(0, width() - Units - Options), Options});
}

void TIOConfigFrm::SetMode(int32_t Mode) {
    const TIOConfigModeRow* Row = IOConfigMode(Mode);
    if (Mode == FMode || Row == nullptr)
        return;
    FMode = Mode;
    FBrowse->ClearSelection(false);
    FUnitItem->SetKey(Pxd_ns::TUnitItemKey{});
    FItemObject = nullptr;
    ApplyVisibility(*Row);
    // Own rows may be dragged in the browsing mode only.
    FBrowse->SetActionSet(FBrowse->OfferedActions(), {53}, Row->DragRows);
    FBrowse->SetActionSet(FBrowse->EnabledActions(), {53}, Row->DragRows);
    FBrowse->SetBrowseMode(Row->BrowseMode);
    ApplySignalFilter(IOConfigModeMask(*Row, FSignalFilter));
    if (FBrowse->GetEditMode() == EC_ns::cmEdit)
        FBrowse->UpdateContext();
    UpdateCaption();
}

void TIOConfigFrm::ApplySignalFilter(uint32_t Mask) {
    if (Mask == FSignalFilter)
        return;
    FSignalFilter = Mask;
    FBrowse->SetItemMask(Mask);
    FSignals->SetSignalFilter(Mask);
    const TIOFilterButtons Down = IOFilterButtonsOf(Mask);
    const std::array<bool, 6> States{Down.Inputs, Down.Outputs, Down.Audio, Down.Logic, Down.Ports, Down.Used};
    for (size_t N = 0; N < FFilters.size(); ++N)
        FFilters[N]->setChecked(States[N]);
}

void TIOConfigFrm::sbFInClick() {
    TIOFilterButtons Buttons;
    Buttons.Inputs = FFilters[0]->isChecked();
    Buttons.Outputs = FFilters[1]->isChecked();
    Buttons.Audio = FFilters[2]->isChecked();
    Buttons.Logic = FFilters[3]->isChecked();
    Buttons.Ports = FFilters[4]->isChecked();
    Buttons.Used = FFilters[5]->isChecked();
    ApplySignalFilter(IOFilterMask(Buttons));
}

// ---- context

bool TIOConfigFrm::ProvideContext(Bo_ns::IBlockObject*& Out) {
    // Without an answer the controller keeps the context it has: a missing object changes nothing.
    Out = nullptr;
    const TIOConfigModeRow* Row = IOConfigMode(FMode);
    if (Row == nullptr)
        return false;
    if (Row->Context == TIOConfigContext::CurrentDevice) {
        Plexor_ns::IVaqPX5App* App = ConfigFrmApp();
        Bo_ns::IBlockObject* Current = App != nullptr ? App->GetCurrentObject(0) : nullptr;
        auto* Object = Current != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Current) : nullptr;
        Pxd_ns::IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
        if (Device == nullptr)
            return false;
        TakeDevice(Device);
        Out = dynamic_cast<Bo_ns::IBlockObject*>(Device);
        return Out != nullptr;
    }
    Pxd_ns::IBaseDevice* Device = FItemObject != nullptr ? FItemObject->GetDevice() : nullptr;
    if (Device == nullptr || FUnitItem->GetUnitID() == 0)
        return false;
    Pxd_ns::IIOUnit* Unit = Device->GetIOUnitByID(FUnitItem->GetUnitID());
    Out = Unit != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Unit) : nullptr;
    return Out != nullptr;
}

void TIOConfigFrm::TakeDevice(Pxd_ns::IBaseDevice* Device) {
    FItemObject = Device != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Device) : nullptr;
    FBrowse->SetFilterObjects(TypeList(DeviceTypes(Device, u"IO_UNITS"), u"IO_UNITS"));
    FBrowse->SetVisibleObjects(TypeList(DeviceTypes(Device, u"IO_UNITS_VISIBLE"), u"IO_UNITS_VISIBLE"));
}

void TIOConfigFrm::SetDevice(Pxd_ns::IBaseDevice* Device) {
    TakeDevice(Device);
    if (Device != nullptr && FBrowse->GetContext() != dynamic_cast<Bo_ns::IBlockObject*>(Device))
        FBrowse->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Device));
    UpdateCaption();
}

void TIOConfigFrm::SelectByProvider() {
    const TIOConfigModeRow* Row = IOConfigMode(FMode);
    if (Row == nullptr || Row->Selection == TIOConfigSelection::None)
        return;
    Pxd_ns::TUnitItemKey Key;
    int32_t Kind = ioUnitOptions;
    if (Row->Selection == TIOConfigSelection::UnitItemRow) {
        Key = FUnitItem->GetKey();
        Kind = Row->SelectPort ? ioPortOptions : ioUnitOptions;
    } else {
        Plexor_ns::IVaqPX5App* App = ConfigFrmApp();
        Bo_ns::IBlockObject* Current = App != nullptr ? App->GetCurrentObject(0) : nullptr;
        auto* Unit = Current != nullptr ? dynamic_cast<Pxd_ns::IIOUnit*>(Current) : nullptr;
        if (Unit == nullptr)
            return;
        Key.UnitID = Unit->GetUnitBlockID();
        Key.Kind = Pxd_ns::TBUnitItemIdent::KindPort;
    }
    for (int32_t Index = 0; Index < FBrowse->GetObjectCount(); ++Index) {
        Px_ctrls::TCtrlIOUnitBrowseData* Data = FBrowse->BrowseRowAt(Index);
        if (Data != nullptr && Data->RowKind == Kind && Data->GetUnitID() == Key.UnitID &&
            (Kind != ioPortOptions || Data->GetPortOrItem() == static_cast<int16_t>(Key.PortOrItem))) {
            FBrowse->SelectIndex(Index);
            return;
        }
    }
}

void TIOConfigFrm::RetakeContext() {
    // A unit mode written through the port's controller leaves the browser asleep with no context.
    if (FBrowse->GetEditMode() == EC_ns::cmSleep)
        FBrowse->WakeUp();
    if (FBrowse->GetEditMode() != EC_ns::cmEdit)
        return;
    FBrowse->UpdateContext();
    // Taking the unit resets the browser's port: the unit item's port is shown again.
    const TIOConfigModeRow* Row = IOConfigMode(FMode);
    if (Row != nullptr && Row->SelectPort)
        FBrowse->SetContextPort(static_cast<uint16_t>(FUnitItem->GetPortOrItem()), true);
    SelectByProvider();
    if (!FPortOptions->isHidden())
        FPortOptions->UpdatePanels(false);
}

void TIOConfigFrm::ShowUnitItem(Pxd_ns::IPXObject* Unit, const Pxd_ns::TBUnitItemIdent& Item) {
    FBrowse->SetEditMode(EC_ns::cmOff);
    SetMode(Item.GetPortOrItem() != 0 ? 3 : 2);
    FUnitItem->SetKey(Item.GetKey());
    FItemObject = Unit;
    FBrowse->SetEditMode(EC_ns::cmEdit);
    RetakeContext();
}

void TIOConfigFrm::ShowDeviceUnits() {
    FBrowse->SetEditMode(EC_ns::cmOff);
    SetMode(4);
    FBrowse->SetEditMode(EC_ns::cmEdit);
    FBrowse->UpdateContext();
    UpdateCaption();
}

// ---- options of the selection

bool TIOConfigFrm::NoteBrowseSelection() {
    Bo_ns::IVAQEditObject* First = FBrowse->GetFirstSelected();
    auto* Row = First != nullptr ? dynamic_cast<Px_ctrls::TCtrlIOUnitBrowseData*>(First) : nullptr;
    const Pxd_ns::TUnitItemKey Key = Row != nullptr ? Row->GetKey() : Pxd_ns::TUnitItemKey{};
    const int32_t Kind = Row != nullptr ? IOOptionsKindOfRow(Row->RowKind) : ioNoOptions;
    if (Key == FBrowseKey && Kind == FBrowseKind)
        return false;
    FBrowseKey = Key;
    FBrowseKind = Kind;
    return true;
}

void TIOConfigFrm::ShowItemOptions(int32_t Kind) {
    if (Kind == FShownOptions)
        return;
    FShownOptions = Kind;
    const TIOOptionsShown Shown = IOOptionsShownFor(Kind, FMode);
    FUnitOptions->setVisible(Shown.UnitOptions);
    FUnitOptions->SetController(Shown.UnitOptions ? FBrowse.get() : nullptr);
    FPortOptions->setVisible(Shown.PortOptions);
    FPortOptions->GetController()->SetRmtEC(Shown.PortOptions ? FBrowse.get() : nullptr);
    if (Shown.PortOptions)
        FPortOptions->UpdatePanels(true);
    FIOOptions->setVisible(Shown.SignalOptions);
    FIOOptions->SetMaster(Shown.SignalOptions ? FSignals.get() : nullptr);
    FNoOptions->setVisible(!Shown.UnitOptions && !Shown.PortOptions && !Shown.SignalOptions);
}

void TIOConfigFrm::UpdateCaption() {
    Pxd_ns::IBaseDevice* Device = FBrowse->GetContextDevice();
    auto* Object = Device != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Device) : nullptr;
    // The device by the name the user gave it (its label).
    Bo_ns::IVAQEditObject* Named = Object != nullptr ? Object->AsEditObject() : nullptr;
    const UnicodeString Caption = IOConfigCaption(
        Object != nullptr ? std::optional<UnicodeString>(Named != nullptr ? Named->GetLabel() : u"") : std::nullopt);
    setWindowTitle(QString::fromStdU16String(Caption));
    SetTopicText(Caption);
    UpdatePopupCaption();
}

void TIOConfigFrm::GetPopupCaption(QString& Caption) {
    Caption = windowTitle();
}

// ---- controller events

void TIOConfigFrm::BrowseActionState(EC_ns::TVAQEditCtrlDragObject* Parameters, uint8_t State, int32_t ActionID) {
    if (ActionID == 58 || ActionID == 59) {
        if (State == EC_ns::eatActionBegin && !FBulk) {
            FBulk = true;
            FSignals->LockGUI();
        } else if (State == EC_ns::eatActionStopped && FBulk) {
            FBulk = false;
            // The selection is made once the view is free: a locked view reselects what it had at its unlock.
            FSignals->UnlockGUI();
            if (FSignals->GetObjectCount() > 0) {
                FSignals->ClearSelection(false);
                FSignals->SelectIndex(0);
            }
        }
        return;
    }
    if ((ActionID == 107 || ActionID == 108 || ActionID == 110) && State == EC_ns::eatActionNotHandled) {
        auto* Drag = Parameters != nullptr ? dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(Parameters) : nullptr;
        if (Drag == nullptr || Drag->EditType != 3)
            return;
        Plexor_ns::IVaqPX5App* App = ConfigFrmApp();
        const bool Next = App == nullptr || App->GetSettings() == nullptr ||
                          App->GetSettings()->GetSettings(u"AutoSelectNext", 1) != 0;
        if (!Next)
            return;
        std::vector<int32_t> Selected;
        FBrowse->GetSelectionIndices(Selected);
        if (Selected.empty() || Selected.front() + 1 >= FBrowse->GetObjectCount())
            return;
        // Not under a view lock: a locked view reselects at its unlock what it had when it was locked.
        FBrowse->ClearSelection(false);
        FBrowse->SelectIndex(Selected.front() + 1);
    }
}

void TIOConfigFrm::SignalsActionState(EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                      uint8_t State, int32_t ActionID) {
    if (Sender != FSignals.get())
        return;
    if (ActionID == ConfigActionRename && State == EC_ns::eatActionNotHandled && FSignals->GetRmtEC() != nullptr) {
        EC_ns::TVAQEditControllerBase* Master = FSignals->GetRmtEC();
        std::vector<int32_t> Rows;
        Master->GetSelectionIndices(Rows);
        Master->QueueObjectGUIUpdate(Rows);
    } else if (ActionID == ConfigActionSetSource && State == EC_ns::eatActionSucceded && Parameters != nullptr) {
        Parameters->SetParameter(u"RIGHTSOURCE", false);
        Parameters->SetParameter(u"LEFTSOURCE", false);
    }
}

// ---- enable and disable

int32_t TIOConfigFrm::ItemFilterSetting() const {
    Plexor_ns::IVaqPX5App* App = ConfigFrmApp();
    return App != nullptr && App->GetSettings() != nullptr ? App->GetSettings()->GetSettings(u"ItemFilter", 1) : 1;
}

void TIOConfigFrm::DoEnable() {
    for (TBaseFrame* Frame : std::initializer_list<TBaseFrame*>{FIOOptions, FUnitOptions, FPortOptions})
        Frame->EnableFrame();
    const int32_t Filter = ItemFilterSetting();
    FBrowse->SetItemFilter(static_cast<uint32_t>(Filter));
    FLblOptionDialog->setVisible(ShowsMoreModules(Filter));
    if (FBrowse->GetEditMode() == EC_ns::cmEdit)
        FBrowse->UpdateContext();
    SelectByProvider();
}

void TIOConfigFrm::DoDisable() {
    FItemObject = nullptr;
    FUnitItem->SetKey(Pxd_ns::TUnitItemKey{});
    for (TBaseFrame* Frame : std::initializer_list<TBaseFrame*>{FIOOptions, FUnitOptions, FPortOptions})
        Frame->DisableFrame();
}

// ---- menus

void TIOConfigFrm::AddActnExecute() {
    const QPoint BottomLeft = FAdd->mapToGlobal(QPoint(0, FAdd->height()));
    FPopupAdd->popup(BottomLeft);
}

void TIOConfigFrm::BuildPartsMenu(QMenu* Menu, Platform::TActionList& Actions, bool Add,
                                  const Bo_ns::TObjectsList* Types) {
    // The entries of the previous popup go with it.
    Menu->clear();
    Vaqforms_ns::TVAQMenuItemDef Parent;
    Parent.ObjectName = Menu->objectName().toStdU16String();
    Pxd_ns::TVAQPartsMenuEvent Event = [this, Add](Pxd_ns::TVAQPartsMenuAction& Item, void*) {
        if (Add)
            AddPartClick(Item);
        else
            ChangeTypeClick(Item);
    };
    Pxd_ns::TVAQPartsMenuCallback State = [this, Add](const Bo_ns::TListObject& Entry, Hwinfo_ns::IHWPartInfo& Part,
                                                      Pxd_ns::TVAQPartsMenuItemState& Out, void*) {
        Hwinfo_ns::IHWInfo* Mode =
            Pxd_ns::GetHWDBQueries().GetPartMode(Part.GetPartRecord(), static_cast<int32_t>(Entry.tag));
        Bo_ns::IVAQPropertyManager* Props = Mode != nullptr ? Mode->GetPropertyManagerIntf() : nullptr;
        const UnicodeString Condition = Props != nullptr ? Props->GetPropText(u"Condition", nullptr, u"") : u"";
        std::optional<int64_t> Result;
        if (!Condition.Trim().IsEmpty()) {
            // A condition only reads: one that assigns must not change the device while the menu is built.
            const int32_t Value = Hwinfo_ns::TStringParser::Evaluate(
                dynamic_cast<Bo_ns::IVAQClass*>(FItemObject), Condition, UnicodeString(), Hwinfo_ns::spfNoAssign);
            if (Value != Hwinfo_ns::HWUndefined)
                Result = Value;
        }
        const bool Placeable = !Add || FBrowse->CanAddPart(Entry.id, Entry.tag);
        Out.Enabled = PartEntryEnabled(Condition, Result, Placeable);
        const Hwinfo_ns::TKindedValue Status = Part.GetDefaultModeStatus().ItemStatus;
        Out.ImageIndex = PartEntryImage(Status.IsValid() ? std::optional<int64_t>(Status.Value) : std::nullopt);
    };
    Actions.Clear();
    FBrowse->BuildTreeMenu(Parent, Actions, Event, nullptr, State, nullptr, Types);
    for (const Vaqforms_ns::TVAQMenuItemDef& Item : Parent.Children) {
        if (Item.Action == nullptr) {
            Menu->addSeparator();
            continue;
        }
        Platform::TCustomAction* Action = Item.Action;
        QAction* Entry = Menu->addAction(QString::fromStdU16String(Action->Caption));
        Entry->setObjectName(QString::fromStdU16String(Item.ObjectName));
        Entry->setEnabled(Action->Enabled);
        connect(Entry, &QAction::triggered, this, [Action] { Action->Execute(); });
    }
}

void TIOConfigFrm::PopupAddPopup() {
    BuildPartsMenu(FPopupAdd, FAddActions, true, nullptr);
}

void TIOConfigFrm::PopupMenu1Popup() {
    BuildPartsMenu(FMnuAdd, FTreeActions, true, nullptr);
    FMnuChange->clear();
    Pxd_ns::IIOUnit* Unit = FBrowse->GetSelectedUnit();
    Pxd_ns::IPXHWDBPort* Db = Pxd_ns::GetHWDBPort();
    if (Unit == nullptr || Db == nullptr) {
        FMnuChange->setEnabled(false);
        return;
    }
    std::vector<Pxd_ns::TPXListItem> Items;
    Db->GetListItems(u"EXCHANGE_TYPES", Unit->GetPartNumber(), Unit->GetPartMode(), Items);
    Bo_ns::TObjectsList Alternatives(nullptr, u"IOConfgFrm_AltList");
    for (const Pxd_ns::TPXListItem& Item : Items)
        Alternatives.push_back(Bo_ns::TListObject(static_cast<uint32_t>(Item.ID), Item.Name, 0));
    BuildPartsMenu(FMnuChange, FChangeActions, false, &Alternatives);
    // Alternatives the database does not know give no entry: an empty menu offers nothing.
    FMnuChange->setEnabled(!FMnuChange->actions().isEmpty());
}

void TIOConfigFrm::AddPartClick(Pxd_ns::TVAQPartsMenuAction& Item) {
    const THandlerScope Scope(*this);
    const uint32_t PartID = Item.Entry.id;
    Hwinfo_ns::IHWPartInfo* Part =
        Hwinfo_ns::AsPartInfo(Pxd_ns::GetHWDBQueries().GetPartInfo(static_cast<int32_t>(PartID)));
    uint32_t Bits = 1;
    if (Part != nullptr) {
        Bo_ns::IVAQPropertyManager* Props =
            Part->GetPartRecord() != nullptr ? Part->GetPartRecord()->GetPropertyManagerIntf() : nullptr;
        Bits = Props != nullptr && Props->HasProperty(u"ActiveFctBlockBits")
                   ? Props->GetPropValue<uint32_t>(u"ActiveFctBlockBits")
                   : Part->GetDefaultModeFctBlockBits();
    }
    FBrowse->AddPart(PartID, Bits);
}

void TIOConfigFrm::ChangeTypeClick(Pxd_ns::TVAQPartsMenuAction& Item) {
    const THandlerScope Scope(*this);
    FBrowse->ExchangeType(Item.Entry.id, Item.Entry.tag);
}

bool TIOConfigFrm::DelActnUpdate() {
    Pxd_ns::IIOUnit* Unit = FBrowse->GetSelectedUnit();
    Pxd_ns::IBaseDevice* Device = FItemObject != nullptr ? FItemObject->GetDevice() : nullptr;
    return Device != nullptr && Unit != nullptr &&
           UnitRemovable(Unit->GetPartNumber(), DeviceTypes(Device, u"IO_UNITS"),
                         DeviceTypes(Device, u"IO_UNITS_VISIBLE"));
}

void TIOConfigFrm::LblOptionDialogClick() {
    const HWND Main = FramesMainWindow();
    if (Main == 0)
        return;
    // Sent, not posted: the text lives until the main window has read it.
    const UnicodeString Text = MoreModulesLinkText();
    ::SendMessage(Main, VAQ_WM_PX5MAIN_LINK_TEXT, reinterpret_cast<WPARAM>(Text.c_str()), 0);
}

} // namespace Plexor_ns
