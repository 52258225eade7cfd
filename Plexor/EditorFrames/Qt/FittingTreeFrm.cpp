// The fitting view: its tree, CSV export, strategy box, graph page and window.
#include "Plexor/EditorFrames/Qt/FittingTreeFrm.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include "Platform/Encoding.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace Editorframes_ns {

using Vaqtree_ns::TVTNode;

namespace {

// The program's plain message: its text is the argument.
constexpr uint32_t MsgPlain = 0xa0020032;
const Vaqinfo_ns::TVAQMessageRow FittingMessages[] = {{MsgPlain, u"%s"}};

QColor ToQColor(TFitRGB Colour) {
    return QColor((Colour >> 16) & 0xFF, (Colour >> 8) & 0xFF, Colour & 0xFF);
}

TFitRGB ToRGB(const QColor& Colour) {
    return (static_cast<TFitRGB>(Colour.red()) << 16) | (static_cast<TFitRGB>(Colour.green()) << 8) |
           static_cast<TFitRGB>(Colour.blue());
}

uint32_t RowOf(TVTNode* Node) {
    uint32_t Row = 0;
    if (Node != nullptr && Node->Data() != nullptr)
        std::memcpy(&Row, Node->Data(), sizeof(Row));
    return Row;
}

} // namespace

TFittingTreeFrm::TFittingTreeFrm(QWidget* Owner, int32_t Special) : QWidget(Owner), FCaptions(FitInitialCaptions()) {
    setObjectName(QStringLiteral("FittingTreeFrm"));
    if (Special < 0) {
        Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
        Special = App != nullptr ? static_cast<int32_t>(App->GetVAQMode()) : 0;
    }
    FSpecial = Special > 0;
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    RefreshActn = ToolBar1->addAction(QStringLiteral("Refresh"));
    RefreshActn->setObjectName(QStringLiteral("RefreshActn"));
    ExportCSV = ToolBar1->addAction(QStringLiteral("Export as CSV"));
    ExportCSV->setObjectName(QStringLiteral("ExportCSV"));
    ToolBar1->addSeparator();
    PanelFittingControl = new QWidget(ToolBar1);
    PanelFittingControl->setObjectName(QStringLiteral("PanelFittingControl"));
    auto* Panel = new QHBoxLayout(PanelFittingControl);
    Panel->setContentsMargins(4, 0, 4, 0);
    auto* Label1 = new QLabel(QStringLiteral("Wanted Strategy"), PanelFittingControl);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbStrategy = new QComboBox(PanelFittingControl);
    cbStrategy->setObjectName(QStringLiteral("cbStrategy"));
    cbStrategy->addItems(
        {QStringLiteral("Auto"), QStringLiteral("Spread"), QStringLiteral("Group"), QStringLiteral("Freeze")});
    cbStrategy->setCurrentIndex(-1);
    lblUsedStrat = new QLabel(QStringLiteral("Used: "), PanelFittingControl);
    lblUsedStrat->setObjectName(QStringLiteral("lblUsedStrat"));
    Panel->addWidget(Label1);
    Panel->addWidget(cbStrategy);
    Panel->addWidget(lblUsedStrat);
    QAction* PanelAction = ToolBar1->addWidget(PanelFittingControl);
    PanelAction->setVisible(FSpecial);
    Layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* GraphLayout = new QHBoxLayout(TabSheet3);
    GraphLayout->setContentsMargins(0, 0, 0, 0);
    auto* Splitter1 = new QSplitter(Qt::Horizontal, TabSheet3);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    auto* GroupBox1 = new QGroupBox(QStringLiteral("List of processings"), Splitter1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* GroupLayout = new QVBoxLayout(GroupBox1);
    GroupLayout->setContentsMargins(2, 2, 2, 2);
    ProcListBox = new QListWidget(GroupBox1);
    ProcListBox->setObjectName(QStringLiteral("ProcListBox"));
    ProcListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    GroupLayout->addWidget(ProcListBox);
    ScrollBox1 = new QScrollArea(Splitter1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setWidgetResizable(false);
    Img = new QLabel;
    Img->setObjectName(QStringLiteral("Img"));
    Img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Img);
    Splitter1->addWidget(GroupBox1);
    Splitter1->addWidget(ScrollBox1);
    Splitter1->setSizes({174, 440});
    GraphLayout->addWidget(Splitter1);
    PageControl1->addTab(TabSheet3, QStringLiteral("Fitting Result Graph"));

    auto* TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* TreeLayout = new QVBoxLayout(TabSheet2);
    TreeLayout->setContentsMargins(0, 0, 0, 0);
    VSTFit = new Vaqtree_ns::TVTFilterableStringTree(TabSheet2, sizeof(uint32_t));
    VSTFit->setObjectName(QStringLiteral("VSTFit"));
    std::vector<Vaqtree_ns::TVTColumn> Columns;
    for (size_t C = 0; C < FitColumnCount; ++C)
        Columns.push_back({FCaptions[C], C == 0 ? 546 : 80});
    VSTFit->SetColumns(Columns);
    VSTFit->SetFullRowSelect(true);
    VSTFit->header()->setVisible(true);
    TreeLayout->addWidget(VSTFit);
    PageControl1->addTab(TabSheet2, QStringLiteral("Fitting Result Tree"));
    PageControl1->setCurrentIndex(0);
    Layout->addWidget(PageControl1, 1);

    auto& Store = VSTFit->Nodes();
    Store.OnInitNode = [this](TVTNode* Parent, TVTNode* Node, uint16_t& States) {
        const std::vector<uint32_t>& Siblings =
            Parent == nullptr || Parent == VSTFit->Nodes().Root() ? FTop : FChildren[RowOf(Parent)];
        if (Node->Index() >= Siblings.size())
            return;
        const uint32_t Row = Siblings[Node->Index()];
        std::memcpy(Node->Data(), &Row, sizeof(Row));
        if (!FChildren[Row].empty())
            States |= Vaqtree_ns::nsHasChildren;
    };
    Store.OnInitChildren = [this](TVTNode* Node, uint32_t& Count) {
        const uint32_t Row = RowOf(Node);
        Count = Row < FChildren.size() ? static_cast<uint32_t>(FChildren[Row].size()) : 0;
    };
    Store.OnGetText = [this](TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        const uint32_t Row = RowOf(Node);
        Text = Row < FRows.size() && Column >= 0 && Column < FitColumnCount
                   ? FRows[Row].Cells[static_cast<size_t>(Column)]
                   : UnicodeString();
    };

    connect(RefreshActn, &QAction::triggered, this, [this] { RefreshActnExecute(); });
    connect(ExportCSV, &QAction::triggered, this, [this] { ExportCSVExecute(); });
    connect(cbStrategy, qOverload<int>(&QComboBox::activated), this, [this](int Index) { cbStrategySelect(Index); });
    connect(ProcListBox, &QListWidget::itemSelectionChanged, this, [this] { DrawGraph(); });
    if (FSpecial)
        ProcListBox->installEventFilter(this);
}

TFittingTreeFrm::~TFittingTreeFrm() {
    VSTFit->Nodes().Clear();
    VSTFit->Nodes().OnInitNode = nullptr;
    VSTFit->Nodes().OnInitChildren = nullptr;
    VSTFit->Nodes().OnGetText = nullptr;
}

void TFittingTreeFrm::SetDevice(Pxd_ns::IBaseDevice* Device) {
    SetSource(MakeProcessorFitSource(Device));
}

void TFittingTreeFrm::SetSource(std::unique_ptr<IFitSource> Source) {
    FSource = std::move(Source);
    RefreshActnExecute();
}

void TFittingTreeFrm::RefreshActnExecute() {
    if (!FSource) {
        FRows.clear();
        FChildren.clear();
        FTop.clear();
        VSTFit->Nodes().SetChildCount(VSTFit->Nodes().Root(), 0);
        VSTFit->SyncRows();
        return;
    }
    FCaptions = FitCaptions(FSource->DeviceKind());
    std::vector<Vaqtree_ns::TVTColumn> Columns;
    for (int C = 0; C < FitColumnCount; ++C)
        Columns.push_back({FCaptions[static_cast<size_t>(C)], VSTFit->header()->sectionSize(C)});
    VSTFit->SetColumns(Columns);
    // The fitting is computed data: re-running it opens no undo step and marks nothing modified.
    FSource->UpdateFitting();
    UpdateView();
}

void TFittingTreeFrm::FillTree() {
    FRows = BuildFitRows(*FSource);
    FChildren.assign(FRows.size(), {});
    FTop.clear();
    std::vector<uint32_t> Parents;
    for (uint32_t R = 0; R < FRows.size(); ++R) {
        const int32_t Level = FRows[R].Level;
        while (static_cast<int32_t>(Parents.size()) > Level)
            Parents.pop_back();
        (Parents.empty() ? FTop : FChildren[Parents.back()]).push_back(R);
        Parents.push_back(R);
    }
    auto& Store = VSTFit->Nodes();
    VSTFit->BeginUpdate();
    Store.SetChildCount(Store.Root(), 0);
    Store.SetChildCount(Store.Root(), static_cast<uint32_t>(FTop.size()));
    // Levels 0 and 1 start open.
    for (uint32_t Top = 0; Top < FTop.size(); ++Top) {
        TVTNode* Node = Store.Child(Store.Root(), Top);
        Store.SetExpanded(Node, !FChildren[FTop[Top]].empty());
        for (uint32_t Sub = 0; Node != nullptr && Sub < FChildren[FTop[Top]].size(); ++Sub) {
            TVTNode* Child = Store.Child(Node, Sub);
            if (Child != nullptr && !FChildren[FChildren[FTop[Top]][Sub]].empty())
                Store.SetExpanded(Child, true);
        }
    }
    VSTFit->EndUpdate();
    VSTFit->SyncRows();
}

void TFittingTreeFrm::UpdateView() {
    if (!FSource)
        return;
    FillTree();
    FillProcessingList();
    DrawGraph();
    lblUsedStrat->setText(QStringLiteral("Used: ") +
                          QString::fromStdU16String(FitStrategyText(FSource->UsedStrategy())));
}

bool TFittingTreeFrm::ExportCSVExecute() {
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Save);
    Dialog->DefaultExt = u"csv";
    Dialog->FileName = u"*.csv";
    Dialog->Filter = u"Comma seperated values|*.csv";
    Dialog->Options = Vaqforms_ns::fdoOverwritePrompt | Vaqforms_ns::fdoHideReadOnly | Vaqforms_ns::fdoEnableSizing;
    if (!Dialog->Execute())
        return false;
    std::string Error;
    if (WriteFitCSV(Dialog->FileName.ToUtf8(), FCaptions, FSource ? FRows : std::vector<TFitRow>{}, Error))
        return true;
    std::u16string Why;
    Platform::Utf8ToUtf16(Error, Why);
    Vaqinfo_ns::InfoFormatter().RegisterMessages(FittingMessages, 1);
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgPlain, u"O",
                                              UnicodeString(u"Could not write \"") + Dialog->FileName + u"\": " + Why);
    return false;
}

void TFittingTreeFrm::cbStrategySelect(int Index) {
    if (FSource && Index >= 0)
        FSource->SetForcedStrategy(Index);
    RefreshActnExecute();
}

void TFittingTreeFrm::FillProcessingList() {
    const QSignalBlocker Quiet(ProcListBox);
    const int Focused = ProcListBox->currentRow();
    const TFitBlock Remembered = Focused >= 0 && static_cast<size_t>(Focused) < FRecords.size()
                                     ? FRecords[static_cast<size_t>(Focused)].Processing
                                     : nullptr;
    ProcListBox->clear();
    FRecords = FSource ? BuildDrawRecords(*FSource) : std::vector<TProcDrawInfo>{};
    int Restore = -1;
    for (size_t K = 0; K < FRecords.size(); ++K) {
        if (Remembered != nullptr && FRecords[K].Processing == Remembered)
            Restore = static_cast<int>(K);
        ProcListBox->addItem(QString::fromStdU16String(FRecords[K].Name));
    }
    if (Restore >= 0)
        ProcListBox->setCurrentRow(Restore, QItemSelectionModel::NoUpdate);
    else
        ProcListBox->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

void TFittingTreeFrm::DrawGraph() {
    std::vector<bool> Selected(FRecords.size(), false);
    for (size_t K = 0; K < FRecords.size() && K < static_cast<size_t>(ProcListBox->count()); ++K)
        Selected[K] = ProcListBox->item(static_cast<int>(K))->isSelected();
    TFitGraphStyle Style;
    Style.Width = std::max(ScrollBox1->viewport()->width(), 1);
    Style.Background = ToRGB(palette().color(QPalette::Button));
    Style.Highlight = ToRGB(palette().color(QPalette::Highlight));
    const TFitPicture Picture = BuildFitPicture(FSource.get(), FRecords, Selected, Style);
    FPicture = QImage(Style.Width, std::max(Picture.Height, 1), QImage::Format_RGB32);
    QPainter Painter(&FPicture);
    QFont Font = font();
    Font.setPixelSize(12);
    Painter.setFont(Font);
    for (const TFitDrawOp& Op : Picture.Ops) {
        switch (Op.Kind) {
        case TFitDrawOp::Fill:
            Painter.fillRect(QRect(QPoint(Op.X1, Op.Y1), QPoint(Op.X2 - 1, Op.Y2 - 1)), ToQColor(Op.Colour));
            break;
        case TFitDrawOp::Line:
            Painter.setPen(ToQColor(Op.Colour));
            Painter.drawLine(Op.X1, Op.Y1, Op.X2 - 1, Op.Y2);
            break;
        case TFitDrawOp::Frame:
            Painter.setPen(ToQColor(Op.Colour));
            Painter.setBrush(Qt::NoBrush);
            Painter.drawRect(QRect(QPoint(Op.X1, Op.Y1), QPoint(Op.X2 - 1, Op.Y2 - 1)));
            break;
        case TFitDrawOp::Text:
            Painter.setPen(Qt::black);
            Painter.drawText(Op.X1, Op.Y1 + 12, QString::fromStdU16String(Op.Caption));
            break;
        }
    }
    Painter.end();
    Img->setPixmap(QPixmap::fromImage(FPicture));
    Img->resize(FPicture.size());
}

bool TFittingTreeFrm::ProcListBoxKeyPress(char Key) {
    if (!FSource)
        return false;
    const int Focused = ProcListBox->currentRow();
    if (Focused < 0 || static_cast<size_t>(Focused) >= FRecords.size())
        return false;
    MoveFitProcessing(*FSource, FRecords[static_cast<size_t>(Focused)], Key);
    UpdateView();
    return true;
}

bool TFittingTreeFrm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ProcListBox && Event->type() == QEvent::KeyPress) {
        const QString Text = static_cast<QKeyEvent*>(Event)->text();
        if (Text == QStringLiteral("e") || Text == QStringLiteral("d")) {
            ProcListBoxKeyPress(static_cast<char>(Text[0].toLatin1()));
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFittingTreeFrm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if (FSource && PageControl1->currentIndex() == 0)
        DrawGraph();
}

// ---- the window

TFittingForm::TFittingForm(QWidget* Owner, int32_t Special) : QWidget(Owner, Qt::Tool) {
    setObjectName(QStringLiteral("TFittingForm"));
    setWindowTitle(QStringLiteral("Fitting"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FittingTreeFrm = new TFittingTreeFrm(this, Special);
    if (Owner != nullptr)
        FittingTreeFrm->setFont(Owner->window()->font());
    Layout->addWidget(FittingTreeFrm);
    resize(ClientWidth, ClientHeight);
}

void TFittingForm::FormActivate() {
    FittingTreeFrm->RefreshActnExecute();
}

void TFittingForm::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

namespace {

class TFittingToolWindow final : public Plexor_ns::IPXToolWindow {
public:
    explicit TFittingToolWindow(QWidget* Owner) : FForm(std::make_unique<TFittingForm>(Owner)) {}
    QWidget* Window() override { return FForm.get(); }
    void PointAt(Bo_ns::IBlockObject* Device) override {
        FForm->Frame()->SetDevice(dynamic_cast<Pxd_ns::IBaseDevice*>(Device));
    }

private:
    std::unique_ptr<TFittingForm> FForm;
};

} // namespace

std::unique_ptr<Plexor_ns::IPXToolWindow> MakeFittingToolWindow(QWidget* Owner) {
    return std::make_unique<TFittingToolWindow>(Owner);
}

} // namespace Editorframes_ns
