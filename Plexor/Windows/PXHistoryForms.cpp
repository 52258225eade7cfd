// The diary and coverage windows: their layout, the controllers shown in their trees, the note's cycle, and the main
// window's commands that show them.
#include "PXHistoryForms.h"

#include "PXMainForm.h"
#include "PXStatsForm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "Plexor/PX5App.h"
#include "Shared/Services/VAQServiceHWDB.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/PX/EditControllerHistoryEdit.h"
#include "VAQPXLogic/PX/EditControllerValidation.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Plexor_ns {

namespace {

constexpr uint32_t MsgSaveNote = 0x60020068;
constexpr int AnswerNo = 7;

const Vaqinfo_ns::TVAQMessageRow HistoryMessages[] = {
    {MsgSaveNote, u"Do you want to save the current message into the history and start a new message?"},
};

std::vector<Vaqtree_ns::TVTColumn> TreeColumns(const std::vector<std::pair<UnicodeString, int32_t>>& Columns) {
    std::vector<Vaqtree_ns::TVTColumn> Result;
    for (const auto& [Text, Width] : Columns)
        Result.push_back({Text, Width});
    return Result;
}

Platform::TCustomAction* AddFormAction(Platform::TActionList& List, const char16_t* Name, const char16_t* Caption,
                                       Platform::TCustomAction::TExecuteEvent Handler) {
    auto Action = std::make_unique<Platform::TCustomAction>();
    Action->Name = Name;
    Action->Caption = Caption;
    Action->OnExecute = std::move(Handler);
    return List.Add(std::move(Action));
}

QPushButton* MakeButton(const char* Name, QWidget* Parent) {
    auto* Button = new QPushButton(Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    return Button;
}

Bo_ns::IBlockObject* DiaryOf(Pxd_ns::IPXProject* Project) {
    auto* Root = dynamic_cast<Pxd_ns::TPXProject*>(Project);
    return Root != nullptr ? static_cast<Bo_ns::IBlockObject*>(Root->GetHistory()) : nullptr;
}

Pxd_ns::IPXProject* ActiveProject(const TVAQECContainerPX5& Container) {
    IVaqPX5App* App = Container.GetApplication();
    return App != nullptr ? App->GetCurrentProject() : nullptr;
}

// The XML class names of the active data set of the application's hardware database.
std::vector<UnicodeString> DataSetClassNames() {
    std::vector<UnicodeString> Names;
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    auto* Service = App != nullptr ? dynamic_cast<Vaqsvc_hwdb::IVAQServiceHWDB*>(
                                         App->QueryService(Vaqsvc_hwdb::IVAQServiceHWDB::GetServiceID(), false))
                                   : nullptr;
    Hwinfo_ns::IHWInfoDB* Database = Service != nullptr ? Service->GetHWDB() : nullptr;
    Hwinfo_ns::IHWInfoRoot* Root = Database != nullptr ? Database->GetActiveDataSet() : nullptr;
    Hwinfo_ns::THWDBObjectVector* Classes = Root != nullptr ? Root->GetXMLClasses() : nullptr;
    for (uint32_t I = 0; Classes != nullptr && I < Classes->Size(); ++I)
        if (auto* Class = dynamic_cast<Hwinfo_ns::TXMLClass*>(Classes->GetByIndex(I)))
            Names.push_back(Class->GetClassName());
    return Names;
}

// A window the main window keeps: it answers the project changes.
template <class TForm>
class TKeptWindow final : public IPXToolWindow {
public:
    explicit TKeptWindow(TForm* Form) : FForm(Form) {}
    ~TKeptWindow() override { delete FForm; }
    QWidget* Window() override { return FForm; }
    void SetProject(Pxd_ns::IPXProject* Project) override { FForm->SetProject(Project); }

private:
    TForm* FForm;
};

} // namespace

// ---- the diary window

THistoryFrm::THistoryFrm(QWidget* Owner) : QDialog(Owner), FContainer(this) {
    setObjectName(QStringLiteral("HistoryFrm"));
    setWindowTitle(QStringLiteral("Project History"));
    resize(745, 607);
    Vaqinfo_ns::InfoFormatter().RegisterMessages(HistoryMessages, static_cast<int>(std::size(HistoryMessages)));

    FClose = AddFormAction(FActions, u"CloseActn", u"Close", [this](Platform::TCustomAction*) { CloseActnExecute(); });
    FClipboard = AddFormAction(FActions, u"ClipboardActn", u"Copy Selected",
                               [this](Platform::TCustomAction*) { ClipboardActnExecute(); });
    FLock = AddFormAction(FActions, u"LockActn", u"Save to History",
                          [this](Platform::TCustomAction*) { LockActnExecute(); });
    FActions.OnUpdate = [this](Platform::TCustomAction* Action) {
        if (Action == FLock)
            LockActnUpdate();
    };

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Tabs = new QWidget(this);
    Tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* TabsLayout = new QVBoxLayout(Tabs);
    auto* Splitter = new QSplitter(Qt::Vertical, Tabs);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    TabsLayout->addWidget(Splitter);

    auto* LogBox = new QGroupBox(QStringLiteral("History Log (latest first)"), Splitter);
    LogBox->setObjectName(QStringLiteral("GroupBox2"));
    auto* LogLayout = new QVBoxLayout(LogBox);
    FTree = new Vaqtree_ns::TVTFilterableStringTree(LogBox);
    FTree->setObjectName(QStringLiteral("VSTHistory"));
    FTree->SetColumns(TreeColumns(Pxd_ns::TEditControllerHistoryEdit::Columns()));
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LogLayout->addWidget(FTree, 1);
    QPushButton* Copy = MakeButton("Button2", LogBox);
    LogLayout->addWidget(Copy, 0, Qt::AlignLeft);

    auto* NoteBox =
        new QGroupBox(QStringLiteral("Edit message (type your own logs here and save to history)"), Splitter);
    NoteBox->setObjectName(QStringLiteral("GroupBox3"));
    auto* NoteLayout = new QVBoxLayout(NoteBox);
    FMemo = new QPlainTextEdit(NoteBox);
    FMemo->setObjectName(QStringLiteral("MsgMemo"));
    NoteLayout->addWidget(FMemo, 1);
    // The diary keeps a note up to its capacity: the user is told while typing when the note comes near or beyond.
    FNoteLimit = new QLabel(NoteBox);
    FNoteLimit->setObjectName(QStringLiteral("NoteLimit"));
    FNoteLimit->setWordWrap(true);
    FNoteLimit->hide();
    NoteLayout->addWidget(FNoteLimit);
    QObject::connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { UpdateNoteLimit(); });
    QPushButton* Save = MakeButton("Button3", NoteBox);
    NoteLayout->addWidget(Save, 0, Qt::AlignLeft);
    Layout->addWidget(Tabs, 1);

    auto* Bottom = new QWidget(this);
    Bottom->setObjectName(QStringLiteral("Panel4"));
    auto* BottomLayout = new QHBoxLayout(Bottom);
    BottomLayout->addStretch(1);
    QPushButton* CloseButton = MakeButton("CloseBtn", Bottom);
    BottomLayout->addWidget(CloseButton);
    Layout->addWidget(Bottom);

    auto& Binding = Vaqforms_ns::WindowActionBinding();
    Binding.Attach(FClose, CloseButton);
    Binding.Attach(FClipboard, Copy);
    Binding.Attach(FLock, Save);
    Binding.RegisterList(&FActions);

    FViewControl = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    FInit.ViewControl = FViewControl.get();
    FController = std::make_unique<Pxd_ns::TEditControllerHistoryEdit>(&FContainer, &FInit);
    FContainer.RegisterController(FController.get());
    FController->Initialize();
    // Its context is always the active project's diary.
    FController->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*,
                                       Bo_ns::IBlockObject*& Result) {
        Result = DiaryOf(ActiveProject(FContainer));
        return true;
    };
    FController->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) {
        const int32_t Row = FController->GetSelectedIndex();
        if (Row == FLastRow)
            return;
        FLastRow = Row;
        FMemo->setPlainText(Vaqforms_ns::ToQString(FController->GetOpenNoteText()));
    };
    FController->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t ActionID,
                                        EC_ns::TVAQEditCtrlDragObject*) { return BeforeAction(ActionID); };
    FContainer.Start();
    FController->SetListHidden(EC_ns::GetECAppHiddenMode() > 0);
}

THistoryFrm::~THistoryFrm() {
    Vaqforms_ns::WindowActionBinding().UnregisterList(&FActions);
    FContainer.Stop();
    FContainer.RemoveAllControllers();
    FController->SetViewControl(nullptr);
    FController.reset();
}

void THistoryFrm::SetProject(Pxd_ns::IPXProject* Project) {
    if (Project != nullptr && FController->GetEditMode() != EC_ns::cmOff)
        FController->SetContext(DiaryOf(Project));
    else
        FController->SetContext(nullptr);
}

void THistoryFrm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    FController->SetEditMode(EC_ns::cmEdit);
    FController->UpdateContext();
    FController->UpdateObjectsList();
    FMemo->setPlainText(Vaqforms_ns::ToQString(FController->GetOpenNoteText()));
}

void THistoryFrm::hideEvent(QHideEvent* Event) {
    FController->SetEditMode(EC_ns::cmOff);
    QDialog::hideEvent(Event);
}

void THistoryFrm::closeEvent(QCloseEvent* Event) {
    FController->SetContext(nullptr);
    QDialog::closeEvent(Event);
}

void THistoryFrm::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape) {
        // Escape closes only through the close action.
        if (FClose->Enabled)
            FClose->Execute();
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void THistoryFrm::UpdateNoteLimit() {
    // The note's capacity counts UTF-16 units, as QString does.
    const qsizetype Length = FMemo->toPlainText().size();
    if (Length > NoteCapacity) {
        FNoteLimit->setText(QStringLiteral("The note has %1 characters; the history keeps only the first %2.")
                                .arg(Length)
                                .arg(NoteCapacity));
        FNoteLimit->setStyleSheet(QStringLiteral("color: #b00000;"));
        FNoteLimit->show();
    } else if (Length > NoteCapacity - NoteWarnLeft) {
        FNoteLimit->setText(QStringLiteral("%1 characters left.").arg(NoteCapacity - Length));
        FNoteLimit->setStyleSheet(QString());
        FNoteLimit->show();
    } else {
        FNoteLimit->hide();
    }
}

void THistoryFrm::CloseActnExecute() {
    done(1);
}

void THistoryFrm::ClipboardActnExecute() {
    FController->CopySelectedToClipboard();
}

void THistoryFrm::LockActnUpdate() {
    FController->SetOpenNoteText(Vaqforms_ns::FromQString(FMemo->toPlainText()));
    FLock->Enabled = !FController->GetOpenNoteText().empty();
}

void THistoryFrm::LockActnExecute() {
    EC_ns::TVAQEditCtrlDragObject* Parameters = FController->GetDragObject(Pxd_ns::ecaHistoryAddEntry);
    if (Parameters != nullptr) {
        Parameters->SetParameter(u"MessageTxt", FController->GetOpenNoteText());
        Parameters->SetParameter(u"ClearUserNode", 1);
    }
    FController->ExecuteAction(Pxd_ns::ecaHistoryAddEntry, Parameters);
    FMemo->setPlainText(Vaqforms_ns::ToQString(FController->GetOpenNoteText()));
}

bool THistoryFrm::BeforeAction(int32_t ActionID) {
    if (ActionID != Pxd_ns::ecaHistoryAddEntry)
        return true;
    return Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgSaveNote, u"YN") != AnswerNo;
}

// ---- the coverage window

TValidationForm::TValidationForm(QWidget* Owner) : QDialog(Owner), FContainer(this) {
    setObjectName(QStringLiteral("ValidationForm"));
    setWindowTitle(QStringLiteral("HWDB Test coverage"));
    resize(838, 512);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Bar = new QToolBar(this);
    Bar->setObjectName(QStringLiteral("ToolBar1"));
    QAction* Refresh = Bar->addAction(QStringLiteral("Refresh"));
    Refresh->setObjectName(QStringLiteral("Refresh"));
    Bar->addSeparator();
    QAction* Option = Bar->addAction(QStringLiteral("Option"));
    Option->setObjectName(QStringLiteral("ToolButton2"));
    Option->setCheckable(true);
    Layout->addWidget(Bar);
    FTree = new Vaqtree_ns::TVTFilterableStringTree(this);
    FTree->setObjectName(QStringLiteral("VSTValidation"));
    FTree->SetColumns(TreeColumns(Pxd_ns::TEditControllerValidation::Columns()));
    Layout->addWidget(FTree, 1);
    connect(Refresh, &QAction::triggered, this, [this] { RefreshClick(); });
    connect(Option, &QAction::toggled, this, [this](bool Down) { ToolButton2Click(Down); });

    FViewControl = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    FInit.ViewControl = FViewControl.get();
    FController = std::make_unique<Pxd_ns::TEditControllerValidation>(&FContainer, &FInit);
    FContainer.RegisterController(FController.get());
    FController->Initialize();
    FContainer.Start();
}

TValidationForm::~TValidationForm() {
    FContainer.Stop();
    FContainer.RemoveAllControllers();
    FController->SetEditMode(EC_ns::cmOff);
    FController->SetViewControl(nullptr);
    FController.reset();
}

void TValidationForm::SetProject(Pxd_ns::IPXProject* Project) {
    FController->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Project));
}

void TValidationForm::RefreshClick() {
    // Setting the context, also the same one again, fills the rows anew.
    FController->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(ActiveProject(FContainer)));
}

void TValidationForm::ToolButton2Click(bool Down) {
    FController->SetOptionFlag(Down ? 1 : 0);
}

void TValidationForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    FController->SetEditMode(EC_ns::cmEdit);
}

void TValidationForm::hideEvent(QHideEvent* Event) {
    FController->SetEditMode(EC_ns::cmOff);
    QDialog::hideEvent(Event);
}

bool TValidationForm::event(QEvent* Event) {
    const bool Result = QDialog::event(Event);
    if (Event->type() == QEvent::WindowActivate)
        RefreshClick();
    return Result;
}

// ---- the main window's commands

void InstallProjectViewWindows(TPXMainForm& Form) {
    // The start-up diary window: made with the other tool windows, handed every project, never shown.
    WindowRegistry().Register(HistoryWindowName, [](QWidget* Owner) -> std::unique_ptr<IPXToolWindow> {
        return std::make_unique<TKeptWindow<THistoryFrm>>(new THistoryFrm(Owner));
    });
    // The coverage's classes: those of the active data set.
    Pxd_ns::TEditControllerValidation::SetClassLister(&DataSetClassNames);
    TPXMainForm* Main = &Form;
    const auto Current = [Main]() -> Pxd_ns::IPXProject* {
        return Main->App() != nullptr ? Main->App()->GetCurrentProject() : nullptr;
    };
    if (Platform::TCustomAction* History = Form.Action(u"ActnShowHistory"))
        History->OnExecute = [Main, Current](Platform::TCustomAction*) {
            THistoryFrm Window(Main);
            Window.SetProject(Current());
            Window.exec();
        };
    if (Platform::TCustomAction* Coverage = Form.Action(u"Action1"))
        Coverage->OnExecute = [Main, Current](Platform::TCustomAction*) {
            if (Main->ToolWindow(ValidationWindowName) == nullptr)
                Main->AdoptWindow(ValidationWindowName,
                                  std::make_unique<TKeptWindow<TValidationForm>>(new TValidationForm(Main)));
            IPXToolWindow* Window = Main->ToolWindow(ValidationWindowName);
            Window->SetProject(Current());
            Window->Window()->show();
            Window->Window()->raise();
        };
    if (Platform::TCustomAction* Stats = Form.Action(u"ActnStats"))
        Stats->OnExecute = [Main, Current](Platform::TCustomAction*) {
            if (Main->ToolWindow(StatisticsWindowName) == nullptr)
                Main->AdoptWindow(StatisticsWindowName,
                                  std::make_unique<TKeptWindow<TTickStatsFrm>>(new TTickStatsFrm(Main)));
            IPXToolWindow* Window = Main->ToolWindow(StatisticsWindowName);
            Window->SetProject(Current());
            Window->Window()->show();
            Window->Window()->raise();
        };
}

} // namespace Plexor_ns
