// The "Logic View" tool window: the monitor controllers bound to the set selector and the monitor tree, the rename
// prompt, the forwarded settings and the bounded protocol.
#include "Plexor/EditorFrames/Qt/LogicFrm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitor.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Editorframes_ns {

TLogicFrm::TLogicFrm(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    setObjectName(QStringLiteral("TLogicFrm"));
    setWindowTitle(QStringLiteral("Logic View"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(2, 2, 2, 2);

    auto* Tools = new QToolBar(this);
    Tools->setObjectName(QStringLiteral("ToolBar1"));
    Tools->addWidget(new QLabel(QStringLiteral("Select:")));
    SetBox = new QComboBox;
    SetBox->setObjectName(QStringLiteral("SetBox"));
    SetBox->setMinimumWidth(160);
    Tools->addWidget(SetBox);
    Tools->addSeparator();
    auto MakeTool = [Tools](const char* Name, const QString& Caption) {
        auto* Button = new QToolButton;
        Button->setObjectName(QString::fromLatin1(Name));
        Button->setText(Caption);
        Tools->addWidget(Button);
        return Button;
    };
    ToolButton2 = MakeTool("ToolButton2", QStringLiteral("New Set"));
    ToolButton4 = MakeTool("ToolButton4", QStringLiteral("Rename Set"));
    ToolButton1 = MakeTool("ToolButton1", QStringLiteral("Delete Set"));
    Layout->addWidget(Tools);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabGraph = new QWidget;
    TabGraph->setObjectName(QStringLiteral("TabGraph"));
    auto* GraphLayout = new QVBoxLayout(TabGraph);
    GraphLayout->setContentsMargins(0, 0, 0, 0);
    VSTMonitor = new Vaqtree_ns::TVTFilterableStringTree(TabGraph, sizeof(void*));
    VSTMonitor->setObjectName(QStringLiteral("VSTMonitor"));
    VSTMonitor->SetColumns({{u"#", 30}, {u"Logic Source", 200}, {u"State", 40}, {u"History", 200}});
    VSTMonitor->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    VSTMonitor->setMouseTracking(true);
    VSTMonitor->viewport()->setMouseTracking(true);
    VSTMonitor->viewport()->installEventFilter(this);
    GraphLayout->addWidget(VSTMonitor, 1);
    auto* Bottom = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("Add Logic.."));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Remove Logic"));
    Button4->setObjectName(QStringLiteral("Button4"));
    CheckBox2 = new QCheckBox(QStringLiteral("Scroll byTime"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox1 = new QCheckBox(QStringLiteral("Play sound on logic change"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    for (QWidget* Control : std::initializer_list<QWidget*>{Button3, Button4, CheckBox2, CheckBox1})
        Bottom->addWidget(Control);
    Bottom->addStretch(1);
    GraphLayout->addLayout(Bottom);
    PageControl1->addTab(TabGraph, QStringLiteral("Graph"));
    TabLog = new QWidget;
    TabLog->setObjectName(QStringLiteral("TabLog"));
    auto* LogLayout = new QVBoxLayout(TabLog);
    LogLayout->setContentsMargins(0, 0, 0, 0);
    LogicMemo = new QPlainTextEdit;
    LogicMemo->setObjectName(QStringLiteral("LogicMemo"));
    LogicMemo->setReadOnly(true);
    LogicMemo->setUndoRedoEnabled(false);
    LogicMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogLayout->addWidget(LogicMemo);
    PageControl1->addTab(TabLog, QStringLiteral("Protocol"));
    PageControl1->setCurrentWidget(TabGraph);
    Layout->addWidget(PageControl1, 1);
    auto* CloseRow = new QHBoxLayout;
    CloseRow->addStretch(1);
    Button2 = new QPushButton(QStringLiteral("Close"));
    Button2->setObjectName(QStringLiteral("Button2"));
    CloseRow->addWidget(Button2);
    Layout->addLayout(CloseRow);

    auto* Popup = new QMenu(VSTMonitor);
    Popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* Add = Popup->addAction(QStringLiteral("Add Logic"));
    QAction* Paste = Popup->addAction(QStringLiteral("Paste"));
    Popup->addSeparator();
    QAction* Del = Popup->addAction(QStringLiteral("Remove Logic"));
    Add->setObjectName(QStringLiteral("mnuAdd"));
    Paste->setObjectName(QStringLiteral("mnuPaste"));
    Del->setObjectName(QStringLiteral("mnuDel"));
    VSTMonitor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(VSTMonitor, &QWidget::customContextMenuRequested, this,
            [this, Popup](const QPoint& At) { Popup->popup(VSTMonitor->viewport()->mapToGlobal(At)); });

    connect(Button2, &QPushButton::clicked, this, [this] { close(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(LogicMemo, &QPlainTextEdit::textChanged, this, [this] { LogicMemoChange(); });
    connect(SetBox, &QComboBox::activated, this, [this](int Index) {
        if (FMonitor != nullptr && !FFilling)
            FMonitor->SelectIndex(Index);
    });

    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    FProvider = App != nullptr ? App->GetEditorContainerProvider() : nullptr;
    FContainer = FProvider != nullptr ? FProvider->CreateECContainer(this) : nullptr;
    FTreeView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(VSTMonitor);
    // No view control of the layer shows a combo box: the selector follows the monitor controller's rows below.
    FSetBoxInit = std::make_unique<EC_ns::TVAQEditCtrlBaseInit>(nullptr);
    // The set controller's picker of logic sources is the "Logic Sources" window's (none before it is made).
    FTreeInit = std::make_unique<EC_ns::TVAQEditCtrlInitTypeSingleLogic>(FTreeView.get(), EC_ns::GetLogicPickerFrame(),
                                                                         nullptr);
    FSet = new Pxd_ns::TEditControllerLogicMonitorSet(FContainer, FTreeInit.get());
    FSet->Initialize();
    FMonitor = new Pxd_ns::TEditControllerLogicMonitor(FContainer, FSetBoxInit.get());
    FMonitor->Initialize();
    if (FContainer != nullptr) {
        FContainer->RegisterController(FSet);
        FContainer->RegisterController(FMonitor);
    }
    FMonitor->OnSelectionChanged = [](EC_ns::TVAQEditControllerBase*) {};
    FMonitor->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t ActionID,
                                     EC_ns::TVAQEditCtrlDragObject* Parameters) {
        return RenameHook(ActionID, Parameters);
    };
    FMonitor->OnGUIUpdated = [this](EC_ns::TVAQEditControllerBase*) { FillSetBox(); };
    FMonitor->OnObjectsChanged = [this](EC_ns::TVAQEditControllerBase*, int32_t, Bo_ns::IVAQEditObject*, uint8_t) {
        FillSetBox();
    };
    Vaqforms_ns::BindButton(FMonitor, EC_ns::ecaDelete, ToolButton1);
    Vaqforms_ns::BindButton(FMonitor, EC_ns::ecaAdd, ToolButton2);
    Vaqforms_ns::BindButton(FMonitor, EC_ns::ecaRename, ToolButton4);
    Vaqforms_ns::BindButton(FSet, Pxd_ns::TEditControllerLogicMonitorSet::ecaSourceAdd, Button3);
    Vaqforms_ns::BindButton(FSet, EC_ns::ecaDelete, Button4);
    Vaqforms_ns::BindMenuItem(FSet, Pxd_ns::TEditControllerLogicMonitorSet::ecaSourceAdd, Add);
    Vaqforms_ns::BindMenuItem(FSet, EC_ns::ecaDelete, Del);
    Vaqforms_ns::BindMenuItem(FSet, EC_ns::ecaPaste, Paste);
    // The bindings name the buttons after their actions; the window keeps its own captions.
    ToolButton4->setText(QStringLiteral("Rename Set"));
    Button3->setText(QStringLiteral("Add Logic.."));
    Button4->setText(QStringLiteral("Remove Logic"));
    FSet->OnLogText = [this](void*, const UnicodeString& Text) { AddProtocolLine(Text); };
    FSet->SetRmtEC(FMonitor);
    if (FContainer != nullptr)
        FContainer->Start();
    resize(520, 400);
}

TLogicFrm::~TLogicFrm() {
    VSTMonitor->viewport()->removeEventFilter(this);
    if (FContainer != nullptr)
        FContainer->Stop();
    // The monitor controller goes first, then the set controller, then the records and the container.
    for (EC_ns::TVAQEditControllerBase* Controller :
         std::initializer_list<EC_ns::TVAQEditControllerBase*>{FMonitor, FSet}) {
        if (Controller == nullptr)
            continue;
        Controller->OnGUIUpdated = nullptr;
        Controller->OnObjectsChanged = nullptr;
        Controller->OnBeginAction = nullptr;
        if (FContainer != nullptr)
            FContainer->ForgetController(Controller);
        Controller->SetContainer(nullptr);
        Controller->SetEditMode(EC_ns::cmOff);
    }
    if (FSet != nullptr) {
        FSet->OnLogText = nullptr;
        FSet->SetRmtEC(nullptr);
    }
    if (FMonitor != nullptr)
        FMonitor->DestroyDeferred();
    if (FSet != nullptr)
        FSet->DestroyDeferred();
    FMonitor = nullptr;
    FSet = nullptr;
    if (FContainer != nullptr) {
        FContainer->RemoveAllControllers();
        if (FProvider != nullptr)
            FProvider->ReleaseECContainer(FContainer);
    }
    FContainer = nullptr;
}

bool TLogicFrm::RenameHook(int32_t ActionID, void* Parameters) {
    if (ActionID != EC_ns::ecaRename)
        return true;
    auto* Drag = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Parameters);
    if (Drag == nullptr)
        return false;
    UnicodeString Label = Drag->GetParameter<UnicodeString>(u"LabelText");
    bool Confirmed = false;
    if (FInputQuery) {
        Confirmed = FInputQuery(u"Rename Monitor Set", u"New Label:", Label);
    } else {
        const QString Typed =
            QInputDialog::getText(this, QStringLiteral("Rename Monitor Set"), QStringLiteral("New Label:"),
                                  QLineEdit::Normal, Vaqforms_ns::ToQString(Label), &Confirmed);
        if (Confirmed)
            Label = Vaqforms_ns::FromQString(Typed);
    }
    Drag->SetParameter(u"LabelText", Label);
    return Confirmed;
}

void TLogicFrm::FillSetBox() {
    if (FMonitor == nullptr)
        return;
    FFilling = true;
    SetBox->clear();
    for (int32_t Row = 0; Row < FMonitor->GetObjectCount(); ++Row)
        SetBox->addItem(Vaqforms_ns::ToQString(FMonitor->GetCellText(FMonitor->GetObjectAt(Row), 0)));
    Bo_ns::IVAQEditObject* Selected = FMonitor->GetFirstSelected();
    SetBox->setCurrentIndex(Selected != nullptr ? FMonitor->IndexOfObject(Selected) : -1);
    FFilling = false;
}

void TLogicFrm::CheckBox1Click() {
    if (FSet != nullptr)
        FSet->SetBeepOnChange(CheckBox1->isChecked());
}

void TLogicFrm::CheckBox2Click() {
    if (FSet != nullptr)
        FSet->SetScrollByTime(CheckBox2->isChecked());
}

void TLogicFrm::VSTMonitorMouseMove(int X) {
    if (FSet != nullptr)
        FSet->SetCursorX(X);
}

bool TLogicFrm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == VSTMonitor->viewport() && Event->type() == QEvent::MouseMove)
        VSTMonitorMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint().x());
    return QWidget::eventFilter(Watched, Event);
}

void TLogicFrm::AddProtocolLine(const UnicodeString& Text) {
    LogicMemo->appendPlainText(Vaqforms_ns::ToQString(Text));
}

void TLogicFrm::LogicMemoChange() {
    QTextDocument* Document = LogicMemo->document();
    if (Document->blockCount() <= ProtocolLimit)
        return;
    // The oldest lines go in one edit: the memo redraws once.
    QTextCursor Cursor(Document);
    Cursor.beginEditBlock();
    Cursor.movePosition(QTextCursor::Start);
    const QTextBlock Keep = Document->findBlockByNumber(Document->blockCount() - ProtocolKeep);
    Cursor.setPosition(Keep.position(), QTextCursor::KeepAnchor);
    Cursor.removeSelectedText();
    Cursor.endEditBlock();
}

void TLogicFrm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (FMonitor != nullptr)
        FMonitor->SetEditMode(EC_ns::cmEdit);
    if (FSet != nullptr)
        FSet->SetEditMode(EC_ns::cmEdit);
    FillSetBox();
}

void TLogicFrm::closeEvent(QCloseEvent* Event) {
    if (FSet != nullptr)
        FSet->SetEditMode(EC_ns::cmOff);
    if (FMonitor != nullptr)
        FMonitor->SetEditMode(EC_ns::cmOff);
    QWidget::closeEvent(Event);
}

namespace {

class TLogicViewToolWindow final : public Plexor_ns::IPXToolWindow {
public:
    explicit TLogicViewToolWindow(QWidget* Owner) : FWindow(std::make_unique<TLogicFrm>(Owner)) {}
    QWidget* Window() override { return FWindow.get(); }

private:
    std::unique_ptr<TLogicFrm> FWindow;
};

} // namespace

std::unique_ptr<Plexor_ns::IPXToolWindow> MakeLogicViewToolWindow(QWidget* Owner) {
    return std::make_unique<TLogicViewToolWindow>(Owner);
}

} // namespace Editorframes_ns
