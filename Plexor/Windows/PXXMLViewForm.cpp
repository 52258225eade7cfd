// The XML view: its layout and actions, the project written as XML into the tree, the copy of an element and the
// main window's command that shows it.
#include "PXXMLViewForm.h"

#include "PXMainForm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/XMLTree.h"
#include "Platform/Clipboard.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Plexor/PX5App.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace Plexor_ns {

namespace {

constexpr uint32_t XmlOptionWord = 8;
constexpr uint16_t XmlStreamPurpose = 5;

TXMLViewFrm::TTreeMaker& TreeMaker() {
    static TXMLViewFrm::TTreeMaker Maker;
    return Maker;
}

// The class name without its namespace.
UnicodeString ShortClassName(Bo_ns::IBlockObject* Object) {
    const UnicodeString Name = Object->GetClassName();
    const size_t Colon = Name.rfind(u"::");
    return Colon == UnicodeString::npos ? Name : UnicodeString(Name.substr(Colon + 2));
}

// The wait cursor for the length of a block.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The XML tree behind the view's four operations. The tree widget belongs to its Qt parent.
class TXMLViewTree final : public IXMLViewTree {
public:
    explicit TXMLViewTree(QWidget* Parent) : FTree(new Vaqtree_ns::TXMLTree(Parent)) {
        FTree->SetColumns({{u"Tree", 300}, {u"Value", 384}});
        FTree->SetValueColumn(1);
        FTree->setHeaderHidden(false);
        FTree->header()->setStretchLastSection(true);
        FTree->header()->setSectionsMovable(true);
        FTree->Color = 0xFFFFFF;
        FTree->SetGridMode(Vaqtree_ns::gmBands);
        FTree->UseTextNodes = false;
        FTree->HideDocumentElement = false;
        FTree->SetFilterStartDelay(500);
        if (Parent != nullptr)
            FTree->header()->setFont(Parent->font());
    }
    QWidget* Widget() override { return FTree; }
    void SetXml(const UnicodeString& Text) override { FTree->SetXml(Text); }
    void ClearXmlNamespaces() override { FTree->XmlNamespaces().clear(); }
    void* FirstSelectedNode() override { return FTree->GetFirstSelected(); }
    UnicodeString GetXmlStr(void* Node) override {
        return FTree->GetNodeXmlStr(static_cast<Vaqtree_ns::TVTNode*>(Node));
    }

private:
    QPointer<Vaqtree_ns::TXMLTree> FTree;
};

} // namespace

std::unique_ptr<IXMLViewTree> MakeXMLViewTree(QWidget* Parent) {
    return std::make_unique<TXMLViewTree>(Parent);
}

TXMLViewFrm::TXMLViewFrm(QWidget* Owner) : QDialog(Owner) {
    setObjectName(QStringLiteral("XMLViewFrm"));
    setWindowTitle(QStringLiteral("XML View"));
    if (Owner != nullptr)
        setFont(Owner->font());

    auto Refresh = std::make_unique<Platform::TCustomAction>();
    Refresh->Name = u"RefreshXML";
    Refresh->Caption = u"Refresh";
    Refresh->Hint = u"Refresh XML";
    Refresh->ShortCut = 0x74; // F5
    Refresh->OnExecute = [this](Platform::TCustomAction*) { RefreshXMLExecute(); };
    FRefresh = FActions.Add(std::move(Refresh));
    auto Copy = std::make_unique<Platform::TCustomAction>();
    Copy->Name = u"ActCopyClipboard";
    Copy->Caption = u"Copy to Clipboard";
    Copy->OnExecute = [this](Platform::TCustomAction*) { ActCopyClipboardExecute(); };
    Copy->Enabled = false;
    FCopy = FActions.Add(std::move(Copy));
    FActions.OnUpdate = [this](Platform::TCustomAction* Action) {
        if (Action == FCopy)
            FCopy->Enabled = FTree != nullptr && FTree->FirstSelectedNode() != nullptr;
    };

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto* Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel1"));
    auto* PanelLayout = new QVBoxLayout(Panel);
    PanelLayout->setContentsMargins(0, 0, 0, 0);
    auto* Bar = new QToolBar(Panel);
    Bar->setObjectName(QStringLiteral("ToolBar1"));
    Bar->setFixedHeight(29);
    QAction* Button = Bar->addAction(QString());
    Button->setObjectName(QStringLiteral("ToolButton1"));
    PanelLayout->addWidget(Bar);
    FTree = TreeMaker() ? TreeMaker()(Panel) : MakeXMLViewTree(Panel);
    if (FTree != nullptr) {
        FTree->Widget()->setObjectName(QStringLiteral("Tree"));
        FTree->Widget()->setContextMenuPolicy(Qt::CustomContextMenu);
        PanelLayout->addWidget(FTree->Widget(), 1);
    } else {
        PanelLayout->addStretch(1);
    }
    Layout->addWidget(Panel, 1);
    auto* Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("StatusBar1"));
    Status->setSizeGripEnabled(false);
    FStatus = new QLabel(Status);
    FStatus->setMinimumWidth(50);
    Status->addWidget(FStatus, 1);
    Layout->addWidget(Status);

    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* Item = FPopup->addAction(QString());
    Item->setObjectName(QStringLiteral("CopytoClipboard1"));
    auto& Binding = Vaqforms_ns::WindowActionBinding();
    Binding.Attach(FRefresh, Button);
    Binding.Attach(FCopy, Item);
    Binding.RegisterList(&FActions);
    if (FTree != nullptr)
        connect(FTree->Widget(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { FPopup->popup(FTree->Widget()->mapToGlobal(At)); });

    // The first placement; the main window restores a stored one when it makes the view.
    setGeometry(100, 100, 600, 400);
}

TXMLViewFrm::~TXMLViewFrm() {
    Vaqforms_ns::WindowActionBinding().UnregisterList(&FActions);
}

void TXMLViewFrm::SetTreeMaker(TTreeMaker Maker) {
    TreeMaker() = std::move(Maker);
}

QString TXMLViewFrm::StatusText() const {
    return FStatus->text();
}

TPXFormPlacement TXMLViewFrm::GetPlacement() {
    const QRect Rect = geometry();
    return {Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height(),
            isMinimized() ? 1 : (isMaximized() ? 2 : 0)};
}

void TXMLViewFrm::SetPlacement(const TPXFormPlacement& Placement) {
    setGeometry(Placement.Left, Placement.Top, Placement.Right - Placement.Left, Placement.Bottom - Placement.Top);
}

int16_t TXMLViewFrm::WriteXml(Bo_ns::IBlockObject* Object, UnicodeString& Text, UnicodeString& Error) {
    Platform::TMemoryStream Stream;
    Bo_ns::TXMLFilter Filter(&Stream, XmlOptionWord, &Bo_ns::ProjectFileVersion);
    // An inspection: a text XML cannot carry shows U+FFFD instead of refusing the whole view.
    Filter.SetLenientText(true);
    const UnicodeString Root = ShortClassName(Object);
    const int16_t Result = Filter.Write(Root.c_str(), Object);
    if (Result >= Bo_ns::bfrFirstError) {
        Bo_ns::TBlockMsg* Worst = Filter.GetWorstMessage();
        Error = Worst != nullptr ? Worst->GetMessageText() : Platform::Format(u"result %d", int32_t(Result));
        return Result;
    }
    // The stream is UTF-16LE with the byte-order mark first: the text is what follows it.
    const int64_t Size = Stream.Size();
    const size_t Units = Size > 2 ? static_cast<size_t>((Size - 2) / 2) : 0;
    Text.resize(Units);
    if (Units > 0)
        std::memcpy(Text.data(), static_cast<const char*>(Stream.Memory()) + 2, Units * sizeof(char16_t));
    return Result;
}

uint32_t TXMLViewFrm::ObjectCount(Bo_ns::IBlockObject* Object) {
    // The process's count where the data layer keeps one; the objects of the shown tree where it does not (its
    // list of live objects is not kept: the count would read 0 beside a full tree).
    const uint32_t Alive = Bo_ns::GetInstancesCount();
    const uint32_t Shown = Object != nullptr ? 1 + Object->CountChild(true) : 0;
    return std::max(Alive, Shown);
}

void TXMLViewFrm::RefreshXMLExecute() {
    if (FObject == nullptr)
        return;
    FStatus->setText(QStringLiteral("Generating XML ..."));
    const TWaitCursor Wait;
    UnicodeString Text;
    UnicodeString Error;
    try {
        const int16_t Result = FWriter ? FWriter(FObject, Text, Error) : WriteXml(FObject, Text, Error);
        if (Result >= Bo_ns::bfrFirstError) {
            // A partial document is no view of the project: the previous tree stays.
            FStatus->setText(QStringLiteral("Generating XML failed: ") + Vaqforms_ns::ToQString(Error));
            return;
        }
        if (FTree != nullptr)
            FTree->SetXml(Text);
    } catch (const std::exception& Failure) {
        FStatus->setText(QStringLiteral("Generating XML failed: ") + QString::fromUtf8(Failure.what()));
        throw;
    }
    FStatus->setText(
        Vaqforms_ns::ToQString(Platform::Format(u"Ready (~ %d objects)", static_cast<int32_t>(ObjectCount(FObject)))));
}

void TXMLViewFrm::ActCopyClipboardExecute() {
    void* Node = FTree != nullptr ? FTree->FirstSelectedNode() : nullptr;
    if (Node == nullptr)
        return;
    FTree->ClearXmlNamespaces();
    Platform::SetClipboardText(FTree->GetXmlStr(Node));
}

TXMLViewFrm* TPXMainForm::XMLView() const noexcept {
    return FXMLView.data();
}

void TPXMainForm::ShowXMLExecute() {
    if (FXMLView.isNull()) {
        FXMLView = new TXMLViewFrm(this);
        // Read at creation only; nothing stores it.
        if (FApp != nullptr && FApp->GetSettings() != nullptr)
            FApp->GetSettings()->RestoreFormPlacement(*FXMLView, 600, 400, 100, 100);
    }
    TXMLViewFrm* Window = FXMLView.data();
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    Pxd_ns::IPXManagedProject* Project = Manager != nullptr ? Manager->GetActiveProject() : nullptr;
    Window->SetObject(Project != nullptr ? Project->AsBO() : nullptr);
    Window->show();
    // The stream purpose of the view's write; later saves see the one before.
    const uint16_t Purpose = Project != nullptr ? Project->GetStreamPurpose() : 0;
    if (Project != nullptr)
        Project->SetStreamPurpose(XmlStreamPurpose);
    try {
        Window->RefreshXMLExecute();
    } catch (...) {
        if (Project != nullptr)
            Project->SetStreamPurpose(Purpose);
        throw;
    }
    if (Project != nullptr)
        Project->SetStreamPurpose(Purpose);
    if (Window->isMinimized())
        Window->showNormal();
}

void InstallXMLView(TPXMainForm& Form) {
    TPXMainForm* Main = &Form;
    if (Platform::TCustomAction* Show = Form.Action(u"ShowXML"))
        Show->OnExecute = [Main](Platform::TCustomAction*) { Main->ShowXMLExecute(); };
    // The project that goes takes its object from the view first.
    std::function<void()> Before = Form.Hooks().PreProjectChange;
    Form.Hooks().PreProjectChange = [Before, Main] {
        if (TXMLViewFrm* View = Main->XMLView())
            View->SetObject(nullptr);
        if (Before)
            Before();
    };
}

} // namespace Plexor_ns
