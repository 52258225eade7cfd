// The "Audio and Logic IDs View" tool window: its pages and trees, the refresh of each page, the relocation and the
// item-id provider page.
#include "Plexor/EditorFrames/Qt/LogicIDsViewFrm.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Format.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Ids/CtrlItemIDProviderTree.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace Editorframes_ns {

using Vaqtree_ns::TVTFilterableStringTree;
using Vaqtree_ns::TVTNode;

namespace {

// The program's plain message ("%s").
constexpr uint32_t PlainMessage = 0xa0020032;
constexpr uint32_t GuardLog = 0x2003;

TVTFilterableStringTree* MakeTree(QWidget* Parent, const char* Name, const std::vector<Vaqtree_ns::TVTColumn>& Columns,
                                  bool DragColumns) {
    auto* Tree = new TVTFilterableStringTree(Parent, sizeof(void*));
    Tree->setObjectName(QString::fromLatin1(Name));
    Tree->SetColumns(Columns);
    Tree->SetFullRowSelect(true);
    Tree->SetFilterStartDelay(500);
    Tree->header()->setSectionsMovable(DragColumns);
    Tree->setSortingEnabled(false);
    return Tree;
}

QGroupBox* Group(const QString& Caption, QWidget* Content) {
    auto* Box = new QGroupBox(Caption);
    auto* Layout = new QVBoxLayout(Box);
    Layout->setContentsMargins(2, 2, 2, 2);
    Layout->addWidget(Content);
    return Box;
}

template <class T>
T*& NodePointer(TVTNode* Node) {
    return *reinterpret_cast<T**>(Node->Data());
}

// The node record of the audio id trees.
struct TAPIDNodeData {
    Pxd_ns::IAudioIDProvider* Provider = nullptr;
    TTreeText Text;
};

} // namespace

TLogicIDsViewFrm::TLogicIDsViewFrm(QWidget* Owner)
    : QWidget(Owner, Qt::Tool), FLists(std::make_unique<TIDsViewLists>()) {
    setObjectName(QStringLiteral("TLogicIDsViewFrm"));
    setWindowTitle(QStringLiteral("Audio and Logic IDs View"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    CloseActn = new QAction(QStringLiteral("Close Window"), this);
    RefreshActn = new QAction(QStringLiteral("Refresh"), this);
    OnTopActn = new QAction(QStringLiteral("Stay on Top"), this);
    OnTopActn->setCheckable(true);
    RelocateLogic = new QAction(QStringLiteral("Relocate..."), this);
    CloseActn->setObjectName(QStringLiteral("CloseActn"));
    RefreshActn->setObjectName(QStringLiteral("RefreshActn"));
    OnTopActn->setObjectName(QStringLiteral("OnTopActn"));
    RelocateLogic->setObjectName(QStringLiteral("RelocateLogic"));
    connect(CloseActn, &QAction::triggered, this, [this] { close(); });
    connect(RefreshActn, &QAction::triggered, this, [this] { RefreshActnExecute(nullptr); });
    connect(OnTopActn, &QAction::triggered, this, [this] { OnTopActnExecute(); });
    connect(RelocateLogic, &QAction::triggered, this, [this] { RelocateLogicExecute(); });

    auto* Menu = new QMenuBar(this);
    Menu->setObjectName(QStringLiteral("MainMenu1"));
    Menu->addMenu(QStringLiteral("Window"))->addAction(CloseActn);
    QMenu* View = Menu->addMenu(QStringLiteral("View"));
    View->addAction(RefreshActn);
    View->addAction(OnTopActn);
    Layout->setMenuBar(Menu);
    auto* Tools = new QToolBar(this);
    Tools->setObjectName(QStringLiteral("ToolBar1"));
    Tools->addAction(RefreshActn);
    Tools->addSeparator();
    Tools->addAction(OnTopActn);
    Layout->addWidget(Tools);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Layout->addWidget(PageControl1, 1);

    const std::vector<Vaqtree_ns::TVTColumn> RangeColumns = {
        {u"Device", 100}, {u"Type", 100}, {u"Base", 45}, {u"Range", 45}};
    auto MakePage = [this](const char* Name, const QString& Caption, QGroupBox*& Left, const QString& LeftCaption,
                           QWidget* LeftTree, const QString& RightCaption, QWidget* RightTree) {
        auto* Page = new QWidget;
        Page->setObjectName(QString::fromLatin1(Name));
        auto* PageLayout = new QVBoxLayout(Page);
        PageLayout->setContentsMargins(0, 0, 0, 0);
        auto* Split = new QSplitter(Qt::Horizontal, Page);
        Left = Group(LeftCaption, LeftTree);
        Split->addWidget(Left);
        Split->addWidget(Group(RightCaption, RightTree));
        Split->setStretchFactor(1, 1);
        PageLayout->addWidget(Split);
        PageControl1->addTab(Page, Caption);
        return Page;
    };
    VSTLIDRanges = MakeTree(nullptr, "VSTLIDRanges", RangeColumns, false);
    VSTLIDs = MakeTree(
        nullptr, "VSTLIDs",
        {{u"Device", 100}, {u"Type", 80}, {u"Base"}, {u"Offset"}, {u"Addr", 75}, {u"Value", 75}, {u"Caption", 200}},
        false);
    VSTInputAPIDRanges =
        MakeTree(nullptr, "VSTInputAPIDRanges", {{u"Device", 100}, {u"Type", 100}, {u"Base", 75}, {u"Range"}}, true);
    VSTInputAPIDs =
        MakeTree(nullptr, "VSTInputAPIDs", {{u"Device", 100}, {u"Type", 75}, {u"Address", 75}, {u"Name", 150}}, true);
    VSTOutputAPIDRanges =
        MakeTree(nullptr, "VSTOutputAPIDRanges", {{u"Device", 100}, {u"Type", 100}, {u"Base", 40}, {u"Range"}}, true);
    VSTOutputAPIDs =
        MakeTree(nullptr, "VSTOutputAPIDs", {{u"Device", 100}, {u"Type", 100}, {u"Address", 60}, {u"Name", 100}}, true);
    VSTPIDRanges = MakeTree(nullptr, "VSTPIDRanges", RangeColumns, false);
    VSTPIDs = MakeTree(
        nullptr, "VSTPIDs",
        {{u"Device", 100}, {u"Type", 80}, {u"Base"}, {u"Offset"}, {u"Addr"}, {u"Value"}, {u"Caption", 100}}, false);
    VST_IDProvider = MakeTree(nullptr, "VST_IDProvider", {{u"Key", 300}, {u"Value", 200}}, true);

    TabSheet1 =
        MakePage("TabSheet1", QStringLiteral("Logic"), Panel1, QStringLiteral("Allocated Logic Source ID Ranges"),
                 VSTLIDRanges, QStringLiteral("Available Logic Source IDs"), VSTLIDs);
    TabSheet2 = MakePage("TabSheet2", QStringLiteral("Audio Sources"), Panel11,
                         QStringLiteral("Allocated Audio Source ID Ranges"), VSTInputAPIDRanges,
                         QStringLiteral("Audio Source IDs"), VSTInputAPIDs);
    TabSheet4 =
        MakePage("TabSheet4", QStringLiteral("Audio Sinks"), Panel10, QStringLiteral("Allocated Audio Sink ID Ranges"),
                 VSTOutputAPIDRanges, QStringLiteral("Audio Sink IDs"), VSTOutputAPIDs);
    TabSheet3 = MakePage("TabSheet3", QStringLiteral("Potentiometer"), GroupBox4,
                         QStringLiteral("Allocated Potentiometer Source ID Ranges"), VSTPIDRanges,
                         QStringLiteral("Available Potentiometer Source IDs"), VSTPIDs);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel10->setObjectName(QStringLiteral("Panel10"));
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    IDProvider = new QWidget;
    IDProvider->setObjectName(QStringLiteral("IDProvider"));
    auto* ProviderLayout = new QVBoxLayout(IDProvider);
    ProviderLayout->setContentsMargins(0, 0, 0, 0);
    ProviderLayout->addWidget(VST_IDProvider);
    PageControl1->addTab(IDProvider, QStringLiteral("IDProvider"));

    VSTLIDRanges->setContextMenuPolicy(Qt::ActionsContextMenu);
    VSTLIDRanges->addAction(RelocateLogic);
    VSTLIDRanges->OnSelectionChange = [this] { RelocateLogic->setEnabled(RelocateLogicUpdate()); };
    RelocateLogic->setEnabled(false);

    WireRowTree(VSTLIDRanges, FLists->LogicRanges);
    WireRowTree(VSTLIDs, FLists->LogicIDs);
    WireRowTree(VSTPIDRanges, FLists->PotRanges);
    WireRowTree(VSTPIDs, FLists->PotIDs);
    WireRangeTree(VSTInputAPIDRanges, 0);
    WireRangeTree(VSTOutputAPIDRanges, 1);
    WireAudioTree(VSTInputAPIDs, 0);
    WireAudioTree(VSTOutputAPIDs, 1);

    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    FProvider = App != nullptr ? App->GetEditorContainerProvider() : nullptr;
    FContainer = FProvider != nullptr ? FProvider->CreateECContainer(this) : nullptr;
    FIDProviderView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(VST_IDProvider);
    FIDProviderInit = std::make_unique<EC_ns::TVAQEditCtrlBaseInit>(FIDProviderView.get());
    auto* Controller = new Pxd_ns::TCtrlItemIDProviderTree(FContainer, FIDProviderInit.get());
    Controller->Initialize();
    FIDProviderEC = Controller;
    // The first hook answers from the application's active project, the second from a project given as an object.
    Controller->SetHooks(
        [this]() -> Pxd_ns::IPXProject* { return ActiveProject(); },
        [](Bo_ns::IBlockObject* Object) -> Pxd_ns::IPXProject* { return dynamic_cast<Pxd_ns::IPXProject*>(Object); });
    if (FContainer != nullptr)
        FContainer->RegisterController(Controller);
    if (FContainer != nullptr)
        FContainer->Start();

    PageControl1->setCurrentWidget(TabSheet1);
    FLastPage = 0;
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int Index) { PageControl1Change(Index); });
    resize(700, 450);
}

TLogicIDsViewFrm::~TLogicIDsViewFrm() {
    // The tree outlives this part of the window: its selection call must not reach it.
    VSTLIDRanges->OnSelectionChange = nullptr;
    ClearTrees();
    if (FContainer != nullptr)
        FContainer->Stop();
    if (EC_ns::TVAQEditControllerBase* Controller = FIDProviderEC) {
        FIDProviderEC = nullptr;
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

uint32_t TLogicIDsViewFrm::Level() const {
    if (FLevelSource)
        return FLevelSource();
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    return App != nullptr ? App->GetVAQMode() : 0;
}

Pxd_ns::IPXProject* TLogicIDsViewFrm::ActiveProject() {
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    return App != nullptr ? App->GetCurrentProject() : FProject;
}

void TLogicIDsViewFrm::WireRowTree(Vaqtree_ns::TVAQStringTree* Tree, const TTreeRows& Rows) {
    Tree->Nodes().OnInitNode = [&Rows](TVTNode*, TVTNode* Node, uint16_t&) {
        NodePointer<const TTreeText>(Node) = Node->Index() < Rows.size() ? &Rows[Node->Index()] : nullptr;
    };
    Tree->Nodes().OnGetText = [](TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        const TTreeText* Row = NodePointer<const TTreeText>(Node);
        if (Row != nullptr && Column >= 0 && Column < static_cast<int32_t>(Row->Text.size()))
            Text = Row->Text[static_cast<size_t>(Column)];
    };
}

void TLogicIDsViewFrm::WireRangeTree(Vaqtree_ns::TVAQStringTree* Tree, int32_t Direction) {
    Tree->Nodes().OnInitNode = [this, Direction](TVTNode*, TVTNode* Node, uint16_t&) {
        auto& Ranges = FLists->AudioRanges[static_cast<size_t>(Direction)];
        Pxd_ns::TAPIDRangeNodeData* Range = Node->Index() < Ranges.size() ? &Ranges[Node->Index()] : nullptr;
        NodePointer<Pxd_ns::TAPIDRangeNodeData>(Node) = Range;
    };
    Tree->Nodes().OnGetText = [](TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        const Pxd_ns::TAPIDRangeNodeData* Range = NodePointer<Pxd_ns::TAPIDRangeNodeData>(Node);
        if (Range != nullptr && Column >= 0 && Column < 4)
            Text = AudioRangeRow(*Range).Text[static_cast<size_t>(Column)];
    };
}

void TLogicIDsViewFrm::WireAudioTree(Vaqtree_ns::TVAQStringTree* Tree, int32_t Direction) {
    Tree->Nodes().OnInitNode = [this, Direction](TVTNode* Parent, TVTNode* Node, uint16_t& States) {
        auto* Data = new TAPIDNodeData;
        NodePointer<TAPIDNodeData>(Node) = Data;
        const bool Root = Parent == nullptr || Parent->Parent() == nullptr;
        if (Root) {
            TAudioList& List = FLists->Providers[static_cast<size_t>(Direction)];
            Data->Provider = Node->Index() < List.size() ? List.at(Node->Index()) : nullptr;
            if (AudioIDChildCount(Data->Provider) > 0)
                States |= Vaqtree_ns::nsHasChildren;
        } else if (const TAPIDNodeData* Above = NodePointer<TAPIDNodeData>(Parent)) {
            Data->Provider = Above->Provider;
        }
        Data->Text = AudioIDRow(FProject, Data->Provider, Root ? -1 : static_cast<int32_t>(Node->Index()));
    };
    Tree->Nodes().OnInitChildren = [](TVTNode* Node, uint32_t& Count) {
        const TAPIDNodeData* Data = NodePointer<TAPIDNodeData>(Node);
        Count = Data != nullptr ? AudioIDChildCount(Data->Provider) : 0;
    };
    Tree->Nodes().OnGetText = [](TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        const TAPIDNodeData* Data = NodePointer<TAPIDNodeData>(Node);
        if (Data != nullptr && Column >= 0 && Column < 4)
            Text = Data->Text.Text[static_cast<size_t>(Column)];
    };
    Tree->Nodes().OnFreeNode = [](TVTNode* Node) {
        delete NodePointer<TAPIDNodeData>(Node);
        NodePointer<TAPIDNodeData>(Node) = nullptr;
    };
}

void TLogicIDsViewFrm::ClearTrees() {
    for (Vaqtree_ns::TVAQStringTree* Tree : {VSTLIDRanges, VSTLIDs, VSTInputAPIDRanges, VSTInputAPIDs,
                                             VSTOutputAPIDRanges, VSTOutputAPIDs, VSTPIDRanges, VSTPIDs})
        Tree->Nodes().SetChildCount(Tree->Nodes().Root(), 0);
}

void TLogicIDsViewFrm::SetProject(Pxd_ns::IPXProject* Project) {
    // No row may outlive the project it points into.
    ClearTrees();
    FLists->Clear();
    FProject = Project;
    RelocateLogic->setEnabled(false);
}

void TLogicIDsViewFrm::Guarded(const char16_t* Call, const std::function<void()>& Work) {
    try {
        Work();
    } catch (const std::exception& Error) {
        VAQLog(GuardLog, u"LogicIDsViewForm - TLogicIDsViewFrm::RefreshActnExecute %s: %s", UnicodeString(Call),
               UnicodeString::FromAnsi(Error.what()));
    }
}

void TLogicIDsViewFrm::RefreshActnExecute(QWidget* Sender) {
    FProject = ActiveProject();
    const bool Ranges = Level() >= 1;
    for (QGroupBox* Panel : {Panel1, Panel11, Panel10, GroupBox4})
        Panel->setVisible(Ranges);
    if (Sender == TabSheet1)
        Guarded(u"RefreshLogicIDs2()", [this] { RefreshLogicIDs2(); });
    else if (Sender == TabSheet2 || Sender == TabSheet4)
        Guarded(u"RefreshAudioIDs()", [this] { RefreshAudioIDs(); });
    else if (Sender == TabSheet3)
        Guarded(u"RefreshPotIDs2()", [this] { RefreshPotIDs2(); });
    else if (Sender == IDProvider)
        Guarded(u"IDProviderEC_SetON(true)", [this] { IDProviderEC_SetON(true); });
    else if (QWidget* Active = PageControl1->currentWidget())
        RefreshActnExecute(Active);
}

void TLogicIDsViewFrm::RefreshLogicIDs2() {
    VSTLIDRanges->BeginUpdate();
    VSTLIDs->BeginUpdate();
    VSTLIDRanges->Nodes().SetChildCount(VSTLIDRanges->Nodes().Root(), 0);
    VSTLIDs->Nodes().SetChildCount(VSTLIDs->Nodes().Root(), 0);
    try {
        FLists->RebuildLogic(FProject, Level());
    } catch (...) {
        VSTLIDRanges->EndUpdate();
        VSTLIDs->EndUpdate();
        throw;
    }
    VSTLIDRanges->Nodes().SetChildCount(VSTLIDRanges->Nodes().Root(),
                                        static_cast<uint32_t>(FLists->LogicRanges.size()));
    VSTLIDs->Nodes().SetChildCount(VSTLIDs->Nodes().Root(), static_cast<uint32_t>(FLists->LogicIDs.size()));
    VSTLIDRanges->EndUpdate();
    VSTLIDs->EndUpdate();
    RelocateLogic->setEnabled(RelocateLogicUpdate());
}

void TLogicIDsViewFrm::RefreshAudioIDs() {
    for (Vaqtree_ns::TVAQStringTree* Tree : {VSTInputAPIDRanges, VSTOutputAPIDRanges, VSTInputAPIDs, VSTOutputAPIDs})
        Tree->Nodes().SetChildCount(Tree->Nodes().Root(), 0);
    FLists->RebuildAudio(FProject, Level());
    VSTInputAPIDRanges->Nodes().SetChildCount(VSTInputAPIDRanges->Nodes().Root(),
                                              static_cast<uint32_t>(FLists->AudioRanges[0].size()));
    VSTOutputAPIDRanges->Nodes().SetChildCount(VSTOutputAPIDRanges->Nodes().Root(),
                                               static_cast<uint32_t>(FLists->AudioRanges[1].size()));
    VSTInputAPIDs->Nodes().SetChildCount(VSTInputAPIDs->Nodes().Root(), FLists->Providers[0].size());
    VSTOutputAPIDs->Nodes().SetChildCount(VSTOutputAPIDs->Nodes().Root(), FLists->Providers[1].size());
}

void TLogicIDsViewFrm::RefreshPotIDs2() {
    VSTPIDRanges->Nodes().SetChildCount(VSTPIDRanges->Nodes().Root(), 0);
    VSTPIDs->Nodes().SetChildCount(VSTPIDs->Nodes().Root(), 0);
    FLists->RebuildPot(FProject, Level());
    VSTPIDRanges->Nodes().SetChildCount(VSTPIDRanges->Nodes().Root(), static_cast<uint32_t>(FLists->PotRanges.size()));
    VSTPIDs->Nodes().SetChildCount(VSTPIDs->Nodes().Root(), static_cast<uint32_t>(FLists->PotIDs.size()));
}

void TLogicIDsViewFrm::IDProviderEC_SetON(bool On) {
    if (FIDProviderEC != nullptr)
        FIDProviderEC->SetEditMode(On ? EC_ns::cmEdit : EC_ns::cmOff);
}

void TLogicIDsViewFrm::PageControl1Change(int Index) {
    // The page left: the provider page's controller goes off.
    if (FLastPage == 4 && Index != 4)
        IDProviderEC_SetON(false);
    FLastPage = Index;
    if (QWidget* Page = PageControl1->widget(Index))
        RefreshActnExecute(Page);
}

void TLogicIDsViewFrm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    PageControl1->setTabVisible(4, Level() >= 3);
    if (PageControl1->currentIndex() == 4 && Level() < 3)
        PageControl1->setCurrentWidget(TabSheet1);
    PageControl1Change(PageControl1->currentIndex());
}

void TLogicIDsViewFrm::closeEvent(QCloseEvent* Event) {
    IDProviderEC_SetON(false);
    QWidget::closeEvent(Event);
}

void TLogicIDsViewFrm::OnTopActnExecute() {
    const bool OnTop = !(windowFlags() & Qt::WindowStaysOnTopHint);
    const bool Shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
    OnTopActn->setChecked(OnTop);
    if (Shown)
        show();
}

Pxd_ns::ILogicProviderID* TLogicIDsViewFrm::SelectedRange() {
    const std::vector<TVTNode*> Selected = VSTLIDRanges->SelectedNodes();
    if (Selected.empty())
        return nullptr;
    const TTreeText* Row = NodePointer<const TTreeText>(Selected.front());
    if (Row == nullptr || Row->Provider == nullptr)
        return nullptr;
    // The row may be older than the provider: only a provider the project's registries still hold is asked.
    for (Pxd_ns::IBaseDevice* Device : IDsViewDevices(FProject)) {
        auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device);
        Pxd_ns::IAllocProvider* Alloc = Object != nullptr ? Object->GetAllocProvider() : nullptr;
        Pxd_ns::TLogicProviderIDs* Registry = Alloc != nullptr ? Alloc->GetLogicAllocIDs() : nullptr;
        if (Registry == nullptr)
            continue;
        for (uint32_t Index = 0; Index < Registry->size(); ++Index) {
            Pxd_ns::ILogicProviderID* Held = Registry->at(Index);
            if (Held != nullptr && dynamic_cast<Bo_ns::IVAQClass*>(Held) == Row->Provider)
                return Held;
        }
    }
    return nullptr;
}

bool TLogicIDsViewFrm::RelocateLogicUpdate() {
    return SelectedRange() != nullptr;
}

void TLogicIDsViewFrm::RelocateLogicExecute() {
    Pxd_ns::ILogicProviderID* Provider = SelectedRange();
    if (Provider == nullptr)
        return;
    TInputQuery Ask = FInputQuery;
    if (!Ask)
        Ask = [this](const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value) {
            bool Confirmed = false;
            const QString Typed =
                QInputDialog::getText(this, Vaqforms_ns::ToQString(Caption), Vaqforms_ns::ToQString(Prompt),
                                      QLineEdit::Normal, Vaqforms_ns::ToQString(Value), &Confirmed);
            if (Confirmed)
                Value = Vaqforms_ns::FromQString(Typed);
            return Confirmed;
        };
    const TRelocateResult Result = RelocateLogicProvider(Provider, Ask);
    const UnicodeString Message = RelocateMessage(Result);
    if (!Message.empty())
        Vaqinfo_ns::InfoFormatter().DisplayMessage(PlainMessage, Message, u"O");
    if (Result == TRelocateResult::Moved)
        Guarded(u"RefreshLogicIDs2()", [this] { RefreshLogicIDs2(); });
}

namespace {

class TIDsViewToolWindow final : public Plexor_ns::IPXToolWindow {
public:
    explicit TIDsViewToolWindow(QWidget* Owner) : FWindow(std::make_unique<TLogicIDsViewFrm>(Owner)) {}
    QWidget* Window() override { return FWindow.get(); }
    void Refresh() override { FWindow->RefreshActnExecute(nullptr); }
    void SetProject(Pxd_ns::IPXProject* Project) override { FWindow->SetProject(Project); }

private:
    std::unique_ptr<TLogicIDsViewFrm> FWindow;
};

} // namespace

std::unique_ptr<Plexor_ns::IPXToolWindow> MakeIDsViewToolWindow(QWidget* Owner) {
    return std::make_unique<TIDsViewToolWindow>(Owner);
}

} // namespace Editorframes_ns
