// The project tree frame: its panels, tree, buttons and menus, their binding to the project tree controller, the
// steps before and around the controller's actions, and its place in the main window.
#include "PXTreeFrame.h"

#include "PXMainForm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQMenus.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Plexor/PX5App.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/PX/CtrlPXProjectTree.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Plexor_ns {

namespace {

constexpr uint32_t MsgRemoveDevice = 0x60020029;
constexpr int ResultOK = 1;
constexpr WPARAM BusyStart = 0x10000;

const Vaqinfo_ns::TVAQMessageRow TreeMessages[] = {
    {MsgRemoveDevice, u"Do you really want to remove \"%s\" from project configuration?"},
};

// The items of the two menus in their order: object name, caption of the form ("-": a separator).
struct TItemDef {
    const char* Name;
    const char* Caption;
};

constexpr TItemDef TreeMenuItems[] = {
    {"Add74KB3", "Add KB3 IP Core"},
    {"MIAddKC3Device", "Add KC3 IP Core"},
    {"Add74KA3", "Add KA3 IP Core"},
    {"Add8338Device", "Add 8338er"},
    {"", "-"},
    {"MIAddNF2Device", "Add NF2 preconfigured"},
    {"MIAddNJ2Device", "Add 74/NJ preconfigured"},
    {"MIAddNAConfig", "Add NA2 preconfigured"},
    {"MIAddNB2Device", "Add NB2 preconfigured"},
    {"", "-"},
    {"Duplicate2", "Duplicate"},
    {"Clone1", "Clone ..."},
    {"", "-"},
    {"NAddNA2WizardDevice", "Add NA2 Wizard Device"},
    {"NAddNB2WizardDevice", "Add NB2 Wizard Device"},
    {"AddDummy3rdpartydevice2", "Add Third Party Device"},
    {"Remove1", "Remove"},
};

constexpr TItemDef AddMenuItems[] = {
    {"MIAddKB3Device", "Add KB3 IP Core"},
    {"Add74KC3", "Add KC3 IP Core"},
    {"MIAddKA3Device", "Add KA3 IP Core"},
    {"MIAdd8338Device", "Add 8338er"},
    {"", "-"},
    {"N74NF2Device", "NF2 preconfigured"},
    {"N74NJ2Device", "74/NJ preconfigured"},
    {"N74NA1", "NA2 preconfigured"},
    {"N74NB2Device", "NB2 preconfigured"},
    {"", "-"},
    {"MAddNA2WizardDevice", "Add NA2 Wizard Device"},
    {"MAddNB2WizardDevice", "Add NB2 Wizard Device"},
    {"", "-"},
    {"AddDummy3rdpartydevice1", "Third Party Device"},
    {"", "-"},
    {"Duplicate1", "Duplicate"},
    {"CloneDevices1", "Clone Devices"},
};

// The bindings in their order: item (or the remove button) and controller action.
struct TBindDef {
    const char* Name;
    int32_t ActionID;
};

constexpr TBindDef Bindings[] = {
    {"MIAdd8338Device", 118},
    {"MIAddKA3Device", 115},
    {"MIAddKB3Device", 113},
    {"MIAddKC3Device", 112},
    {"MIAddNAConfig", 103},
    {"MIAddNF2Device", 110},
    {"MIAddNJ2Device", 111},
    {"MIAddNB2Device", 114},
    {"AddDummy3rdpartydevice2", 100},
    {"Remove1", 7},
    {"RemoveBtn", 7},
    {"Add8338Device", 118},
    {"Add74KA3", 115},
    {"Add74KB3", 113},
    {"Add74KC3", 112},
    {"N74NA1", 103},
    {"N74NF2Device", 110},
    {"N74NJ2Device", 111},
    {"N74NB2Device", 114},
    {"AddDummy3rdpartydevice1", 100},
    {"MAddNA2WizardDevice", 116},
    {"MAddNB2WizardDevice", 117},
    {"NAddNA2WizardDevice", 116},
    {"NAddNB2WizardDevice", 117},
    {"CloneDevices1", 108},
    {"Clone1", 108},
    {"Duplicate1", 107},
    {"Duplicate2", 107},
};

QWidget* MakePanel(const char* Name, QWidget* Parent) {
    auto* Panel = new QWidget(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    return Panel;
}

QMenu* MakeMenu(const char* Name, const TItemDef* Items, size_t Count, QWidget* Parent) {
    auto* Menu = new QMenu(Parent);
    Menu->setObjectName(QString::fromLatin1(Name));
    for (size_t I = 0; I < Count; ++I) {
        if (QString::fromLatin1(Items[I].Caption) == QStringLiteral("-")) {
            Menu->addSeparator();
            continue;
        }
        QAction* Item = Menu->addAction(QString::fromLatin1(Items[I].Caption));
        Item->setObjectName(QString::fromLatin1(Items[I].Name));
    }
    Vaqforms_ns::InstallMenuHintRule(Menu);
    return Menu;
}

// The tree as the main window keeps it.
class TTreeWindow final : public IPXToolWindow {
public:
    explicit TTreeWindow(TTreeFrm* Frame) : FFrame(Frame) {}
    ~TTreeWindow() override { TBaseFrame::FreeFrame(FFrame); }
    QWidget* Window() override { return FFrame; }
    void ProjectChange(bool Begins) override { FFrame->ProjectChange(Begins); }
    // The rows name the project's devices as they are now (an undo may have taken some out).
    void Refresh() override { FFrame->Controller().UpdateObjectsList(); }

private:
    TTreeFrm* FFrame;
};

} // namespace

TTreeFrm::TTreeFrm(QWidget* Owner) : TBaseFrame(Owner, u"TTreeFrm"), FData(std::make_unique<TTreeFrmData>()) {
    setObjectName(QStringLiteral("TreeFrm"));
    FData->BusyTexts = {{103, u"Creating device ..."},   {116, u"Creating device ..."}, {117, u"Creating device ..."},
                        {110, u"Loading device ..."},    {111, u"Loading device ..."},  {114, u"Loading device ..."},
                        {107, u"Duplicating Device ..."}};

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    QWidget* Frame = MakePanel("PanelTreeFrame", this);
    auto* FrameLayout = new QVBoxLayout(Frame);
    FrameLayout->setContentsMargins(3, 3, 3, 3);
    FrameLayout->setSpacing(0);
    QWidget* TreePanel = MakePanel("PanelTree", Frame);
    auto* TreeLayout = new QVBoxLayout(TreePanel);
    TreeLayout->setContentsMargins(0, 0, 0, 0);
    FTree = new Vaqtree_ns::TVTFilterableStringTree(TreePanel);
    FTree->setObjectName(QStringLiteral("VST_ProjectNav"));
    FTree->SetColumns({{u"Name", 200}});
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeLayout->addWidget(FTree);
    FrameLayout->addWidget(TreePanel, 1);
    Layout->addWidget(Frame, 1);

    QWidget* Control = MakePanel("PanelControl", this);
    Control->setFixedHeight(34);
    FAddButton = new QPushButton(Control);
    FAddButton->setObjectName(QStringLiteral("AddBtn"));
    FAddButton->setGeometry(2, 5, 87, 25);
    FRemoveButton = new QPushButton(Control);
    FRemoveButton->setObjectName(QStringLiteral("RemoveBtn"));
    FRemoveButton->setGeometry(96, 5, 87, 25);
    Layout->addWidget(Control);

    // The frame's own actions: "Add ..." pops the add menu; "Remove" until the controller's delete takes the button.
    auto Add = std::make_unique<Platform::TCustomAction>();
    Add->Name = u"AddObject";
    Add->Caption = u"Add ...";
    Add->OnExecute = [this](Platform::TCustomAction*) { AddObjectExecute(); };
    auto Remove = std::make_unique<Platform::TCustomAction>();
    Remove->Name = u"Remove";
    Remove->Caption = u"Remove";
    Remove->Hint = u"Remove Selected Object";
    auto& Binding = Vaqforms_ns::WindowActionBinding();
    Binding.Attach(FActions.Add(std::move(Add)), FAddButton);
    Binding.Attach(FActions.Add(std::move(Remove)), FRemoveButton);

    // The controller shows its rows in the tree.
    FViewControl = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    FInit.ViewControl = FViewControl.get();
    FController = std::make_unique<Pxd_ns::TCtrlPXProjectTree>(&Container(), &FInit);
    Container().RegisterController(FController.get());
    FController->SetOption(10);
    FController->SetOptionFlag(1);
    FController->NavigateOnSelect = true;
    FController->Initialize();
    FController->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t ActionID,
                                        EC_ns::TVAQEditCtrlDragObject* Parameters) {
        return BeforeAction(ActionID, Parameters);
    };
    FController->OnActionState = [this](EC_ns::TVAQEditControllerBase* Sender,
                                        EC_ns::TVAQEditCtrlDragObject* Parameters, uint8_t State, int32_t ActionID) {
        if (Sender != nullptr && Sender->GetKind() == Pxd_ns::CtrlPXProjectTreeKind)
            ActionState(State, ActionID, Parameters);
    };
    // The clone needs its dialog; the Delete key deletes what "Delete Device" would, after the same question.
    FController->OnIsActionEnabled = [this](EC_ns::TVAQEditControllerBase*, int32_t ActionID, bool Enabled) {
        if (ActionID == EC_ns::ecaDelKey)
            return FController->IsActionEnabled(Pxd_ns::ecaProjectTreeDeleteDevice);
        return ActionID == Pxd_ns::ecaAddCloneDevice ? Enabled && WindowRegistry().Has(CloneDialogName) : Enabled;
    };
    FController->OnSelectionChanged = [](EC_ns::TVAQEditControllerBase*) {
        if (const HWND Main = FramesMainWindow())
            ::SendMessage(Main, VAQ_WM_PX5MAIN_REFRESH_FRAME, 0, 0);
    };

    BuildMenus();
    BindItems();
    connect(FTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { FMenuTree->popup(FTree->viewport()->mapToGlobal(At)); });
}

TTreeFrm::~TTreeFrm() {
    BeforeDestruction();
    FController->SetViewControl(nullptr);
    FController.reset();
    FCloneDialog.reset();
}

TTreeFrm* TTreeFrm::Create(QWidget* Owner) {
    auto* Frame = new TTreeFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

void TTreeFrm::BuildMenus() {
    FMenuTree = MakeMenu("PopupMenuTree", TreeMenuItems, std::size(TreeMenuItems), this);
    FMenuAdd = MakeMenu("PopupMenuAdd", AddMenuItems, std::size(AddMenuItems), this);
    // The "Add 8338er" items only in a hidden mode.
    const bool Hidden = EC_ns::GetECAppHiddenMode() > 0;
    for (QMenu* Menu : {FMenuTree, FMenuAdd})
        for (QAction* Item : Menu->actions())
            if (Item->objectName() == QStringLiteral("Add8338Device") ||
                Item->objectName() == QStringLiteral("MIAdd8338Device"))
                Item->setVisible(Hidden);
}

void TTreeFrm::BindItems() {
    const auto Find = [this](const char* Name) -> QAction* {
        const QString Wanted = QString::fromLatin1(Name);
        for (QMenu* Menu : {FMenuTree, FMenuAdd})
            for (QAction* Item : Menu->actions())
                if (Item->objectName() == Wanted)
                    return Item;
        return nullptr;
    };
    for (const TBindDef& Bind : Bindings) {
        if (QString::fromLatin1(Bind.Name) == QStringLiteral("RemoveBtn")) {
            Vaqforms_ns::BindButton(FController.get(), Bind.ActionID, FRemoveButton);
            continue;
        }
        if (QAction* Item = Find(Bind.Name)) {
            const bool Visible = Item->isVisible();
            Vaqforms_ns::BindMenuItem(FController.get(), Bind.ActionID, Item);
            Item->setVisible(Visible);
        }
    }
}

void TTreeFrm::AddObjectExecute() {
    FMenuAdd->popup(FAddButton->mapToGlobal(QPoint(0, FAddButton->height())));
}

void TTreeFrm::ProjectChange(bool Clear) {
    if (Clear) {
        FController->SetContext(nullptr);
        return;
    }
    IVaqPX5App* App = Container().GetApplication();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    FController->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Project));
    FController->UpdateObjectsList();
}

void TTreeFrm::RefreshObject(Bo_ns::IBlockObject* Object) {
    auto* PX = dynamic_cast<Pxd_ns::IPXObject*>(Object);
    Bo_ns::IVAQEditObject* Edit = PX != nullptr ? PX->AsEditObject() : nullptr;
    const int32_t Row = FController->IndexOfObject(Edit);
    if (Row < 0)
        return;
    FController->UpdateRowText(Row);
    FController->RefreshGUI(false);
}

Bo_ns::IBlockObject* TTreeFrm::GetSelectedObject() {
    return EC_ns::TVAQEditControllerBase::ToBlockObject(FController->GetFirstSelectedEntry());
}

void TTreeFrm::NavigateTo(Bo_ns::IBlockObject* Object) {
    if (Object != nullptr && Object != GetSelectedObject())
        FController->SelectObjectOf(Object, false);
}

void TTreeFrm::BeginBusy(const UnicodeString& Text) {
    FBusyText = Text;
    ::SendMessage(EC_ns::GetECAppHandle(), Vaqapp::VAQ_WM_PX5APP_BUSY, BusyStart,
                  reinterpret_cast<LPARAM>(FBusyText.c_str()));
    if (IVaqPX5App* App = Container().GetApplication())
        App->SetBusy(1);
}

void TTreeFrm::EndBusy() {
    if (FBusyText.empty())
        return;
    FBusyText.clear();
    ::SendMessage(EC_ns::GetECAppHandle(), Vaqapp::VAQ_WM_PX5APP_BUSY, 0, 0);
    if (IVaqPX5App* App = Container().GetApplication())
        App->SetBusy(0);
}

bool TTreeFrm::BeforeAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters) {
    bool GoOn = true;
    if (ActionID == Pxd_ns::ecaProjectTreeDeleteDevice) {
        // Exactly one project object that is a device (the project's own row cannot go), and the user agrees.
        const Bo_ns::TObjectsList* List =
            Parameters != nullptr ? &Parameters->GetDragSrcObjs() : &FController->GetSelectedList();
        Bo_ns::IBlockObject* Object =
            List->size() == 1 ? EC_ns::TVAQEditControllerBase::ToBlockObject(&(*List)[0]) : nullptr;
        auto* PX = dynamic_cast<Pxd_ns::IPXObject*>(Object);
        Bo_ns::IVAQEditObject* Edit = PX != nullptr ? PX->AsEditObject() : nullptr;
        if (Edit == nullptr || dynamic_cast<Pxd_ns::IBaseDevice*>(Object) == nullptr)
            return false;
        Vaqinfo_ns::InfoFormatter().RegisterMessages(TreeMessages, static_cast<int>(std::size(TreeMessages)));
        GoOn = Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgRemoveDevice, u"OC", Edit->GetLabel()) == ResultOK;
    } else if (ActionID == Pxd_ns::ecaAddCloneDevice) {
        FCloneDialog = WindowRegistry().Create(CloneDialogName, this);
        auto* Dialog = dynamic_cast<IPXCloneDialog*>(FCloneDialog.get());
        auto* Device = dynamic_cast<Bo_ns::IBlockObject*>(FController->GetSelectedDevice());
        if (Dialog != nullptr && Device != nullptr) {
            Dialog->SetDraft(Device);
            GoOn = Dialog->Execute();
        }
    }
    if (GoOn) {
        const auto Busy = FData->BusyTexts.find(ActionID);
        if (Busy != FData->BusyTexts.end())
            BeginBusy(Busy->second);
    }
    return GoOn;
}

void TTreeFrm::ActionState(uint8_t State, int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters) {
    switch (State) {
    case EC_ns::eatActionEnter:
        // The clone takes the dialog's values before it runs.
        if (ActionID == Pxd_ns::ecaAddCloneDevice && Parameters != nullptr)
            if (auto* Dialog = dynamic_cast<IPXCloneDialog*>(FCloneDialog.get())) {
                Parameters->SetParameter<int32_t>(u"NumberOfDevices", Dialog->NumberOfDevices());
                Parameters->SetParameter<Bo_ns::IVAQClass*>(u"Draft", dynamic_cast<Bo_ns::IVAQClass*>(Dialog->Draft()));
            }
        break;
    case EC_ns::eatActionSucceded:
        EndBusy();
        break;
    case EC_ns::eatActionDone:
        // Every action ends here, also a refused or failing one: nothing of it stays up.
        EndBusy();
        if (ActionID == Pxd_ns::ecaAddCloneDevice)
            FCloneDialog.reset();
        break;
    default:
        break;
    }
}

TTreeFrm* InstallTreeFrame(TPXMainForm& Form) {
    QWidget* Panel = Form.findChild<QWidget*>(QStringLiteral("PanelTree"));
    TTreeFrm* Frame = TTreeFrm::Create(Panel);
    if (Panel != nullptr && Panel->layout() != nullptr)
        Panel->layout()->addWidget(Frame);
    Form.AdoptWindow(TreeFrameName, std::make_unique<TTreeWindow>(Frame));
    // The window may ask after the frame went (its clean-up frees it).
    const QPointer<TTreeFrm> Kept(Frame);
    Form.Hooks().SelectedObject = [Kept]() -> Bo_ns::IBlockObject* {
        return Kept.isNull() ? nullptr : Kept->GetSelectedObject();
    };
    Form.Hooks().NavigateTo = [Kept](Bo_ns::IBlockObject* Object) {
        if (!Kept.isNull())
            Kept->NavigateTo(Object);
    };
    Frame->EnableFrame();
    Frame->ProjectChange(false);
    return Frame;
}

} // namespace Plexor_ns
