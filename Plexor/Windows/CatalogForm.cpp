// The catalogue window: its controls, the rows made when the list first shows them (entry, visibility, picture),
// row painting, the delayed Select state, the choice, and the web service's window host.
#include "Plexor/Windows/CatalogForm.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <new>

namespace Plexor_ns {

using Vaqtree_ns::TVTNode;

namespace {

std::function<void(TCatalogFrm&)>& ShownHook() {
    static std::function<void(TCatalogFrm&)> Hook;
    return Hook;
}

constexpr UINT_PTR ChangeTimerID = 1;

} // namespace

// Lives in the node's data area, zeroed when the node is made.
struct TCatalogFrm::TTreeNodeData {
    QPixmap* Picture;
};

QImage DecodeCataloguePicture(const std::vector<uint8_t>& Bytes) {
    if (Bytes.empty())
        return {};
    QByteArray Data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
    QBuffer Buffer(&Data);
    if (!Buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader Reader(&Buffer);
    const QByteArray Format = Reader.format();
    if (Format != "png" && Format != "jpeg")
        return {};
    // Qt refuses images whose decoded size passes the allocation limit, before it allocates.
    const int Before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(TCatalogFrm::PictureAllocationLimitMB);
    QImage Image = Reader.read();
    QImageReader::setAllocationLimit(Before);
    return Image;
}

TCatalogFrm::TCatalogFrm(QWidget* Owner, Vaqsvc_web::TCatalogueModel& Model) : QDialog(Owner), FModel(Model) {
    setObjectName(QStringLiteral("CatalogFrm"));
    setModal(true);
    setFixedSize(645, 346);
    // "VAQ Web Catalogue" until the model loaded a catalogue, then its caption.
    setWindowTitle(Vaqforms_ns::ToQString(Model.GetCaption()));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 645, 346 - 41);
    Label1 = new QLabel(QStringLiteral("Available items:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 10, 645, 25);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    VSTItems = new Vaqtree_ns::TVTFilterableStringTree(Panel1, sizeof(TTreeNodeData));
    VSTItems->setObjectName(QStringLiteral("VSTItems"));
    VSTItems->setGeometry(3, 35 + 3, 645 - 6, Panel1->height() - 35 - 6);
    VSTItems->SetFullRowSelect(true);
    VSTItems->SetMultiSelect(false);
    VSTItems->setUniformRowHeights(true);
    VSTItems->setRootIsDecorated(false);
    VSTItems->setIndentation(0);
    VSTItems->SetFilterStartDelay(500);
    VSTItems->AdditionalColor().SetColor(0, 0xFFFFFF);
    VSTItems->setFont(font());
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 346 - 41, 645, 41);
    btnSelect = new QPushButton(QStringLiteral("Select"), Panel2);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setGeometry(471, 6, 75, 25);
    btnSelect->setDefault(true);
    btnSelect->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), Panel2);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(558, 6, 75, 25);
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    FWindow = AllocateHWnd(
        [this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) { return WndProc(Wnd, Msg, WParam, LParam); });

    auto& Nodes = VSTItems->Nodes();
    Nodes.OnInitNode = [this](TVTNode*, TVTNode* Node, uint16_t& States) { VSTItemsInitNode(Node, States); };
    Nodes.OnInitChildren = [](TVTNode*, uint32_t& Count) { Count = 0; };
    Nodes.OnFreeNode = [this](TVTNode* Node) { VSTItemsFreeNode(Node); };
    // The filter of the search panel reads the title.
    Nodes.OnGetText = [this](TVTNode* Node, int32_t, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        Text = FModel.GetRowTitle(RowOf(Node));
    };
    VSTItems->OnOwnerDrawText = [](TVTNode*, int32_t) { return true; };
    VSTItems->OnGetRowHeight = [](TVTNode*, int32_t& Height) { Height = 64; };
    VSTItems->OnAfterCellPaint = [this](QPainter& Painter, TVTNode* Node, int32_t, const QRect& Cell) {
        PaintRow(Painter, Node, Cell);
    };
    VSTItems->OnSelectionChange = [this] { VSTItemsChange(); };
    VSTItems->OnDblClick = [this](TVTNode* Node, int32_t) { VSTItemsNodeDblClick(Node); };

    // Rows are made when the list first needs them.
    VSTItems->BeginUpdate();
    Nodes.SetChildCount(Nodes.Root(), static_cast<uint32_t>(std::min<size_t>(FModel.GetRowCount(), UINT32_MAX)));
    VSTItems->EndUpdate();
}

TCatalogFrm::~TCatalogFrm() {
    // The tree outlives this part of the window: its calls must not reach it.
    VSTItems->OnSelectionChange = nullptr;
    VSTItems->OnAfterCellPaint = nullptr;
    VSTItems->OnDblClick = nullptr;
    // The rows go first, their pictures with them, while the window's data is still there.
    VSTItems->Nodes().Clear();
    VSTItems->Nodes().OnFreeNode = nullptr;
    VSTItems->Nodes().OnInitNode = nullptr;
    VSTItems->Nodes().OnGetText = nullptr;
    if (FWindow != 0) {
        KillTimer(FWindow, ChangeTimerID);
        DeallocateHWnd(FWindow);
    }
}

void TCatalogFrm::SetShownHook(std::function<void(TCatalogFrm&)> Hook) {
    ShownHook() = std::move(Hook);
}

void TCatalogFrm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (FShownOnce || !ShownHook())
        return;
    FShownOnce = true;
    QTimer::singleShot(0, this, [this] {
        if (ShownHook())
            ShownHook()(*this);
    });
}

size_t TCatalogFrm::RowOf(TVTNode* Node) {
    return Node != nullptr ? Node->Index() : SIZE_MAX;
}

TCatalogFrm::TTreeNodeData* TCatalogFrm::NodeData(TVTNode* Node) const {
    return Node != nullptr && Node->Data() != nullptr ? reinterpret_cast<TTreeNodeData*>(Node->Data()) : nullptr;
}

const QPixmap* TCatalogFrm::PictureOf(TVTNode* Node) const {
    const TTreeNodeData* Data = NodeData(Node);
    return Data != nullptr ? Data->Picture : nullptr;
}

void TCatalogFrm::VSTItemsInitNode(TVTNode* Node, uint16_t& States) {
    TTreeNodeData* Data = NodeData(Node);
    if (Data == nullptr || Node->Parent() != VSTItems->Nodes().Root())
        return;
    VSTItemsFreeNode(Node);
    const Vaqsvc_web::TCatalogueRow* Row = FModel.GetRow(RowOf(Node));
    if (Row == nullptr)
        return;
    if (!Row->Visible) {
        States &= static_cast<uint16_t>(~Vaqtree_ns::nsVisible);
        // The view learns of rows hidden while it lays them out once the current layout is over.
        if (!FSyncQueued) {
            FSyncQueued = true;
            QTimer::singleShot(0, this, [this] {
                FSyncQueued = false;
                VSTItems->SyncRows();
            });
        }
        return;
    }
    try {
        const QImage Image = DecodeCataloguePicture(Row->Picture);
        if (!Image.isNull()) {
            Data->Picture = new QPixmap(QPixmap::fromImage(Image));
            ++FLivePictures;
        }
    } catch (const std::bad_alloc&) {
        // A picture that cannot be decoded leaves the row without one.
    }
}

void TCatalogFrm::VSTItemsFreeNode(TVTNode* Node) {
    TTreeNodeData* Data = NodeData(Node);
    if (Data == nullptr || Data->Picture == nullptr)
        return;
    delete Data->Picture;
    Data->Picture = nullptr;
    --FLivePictures;
}

void TCatalogFrm::PaintRow(QPainter& Painter, TVTNode* Node, const QRect& Cell) {
    Painter.save();
    Painter.setClipRect(Cell);
    const bool Selected = VSTItems->Selected(Node);
    const QPalette& Palette = VSTItems->palette();
    Painter.setPen(Selected ? Palette.color(QPalette::HighlightedText) : Palette.color(QPalette::WindowText));
    const size_t Row = RowOf(Node);
    if (FModel.GetRow(Row) == nullptr) {
        Painter.restore();
        return;
    }
    const QFont Base = VSTItems->font();
    const int BaseSize = Base.pixelSize() > 0 ? Base.pixelSize() : QFontMetrics(Base).height();
    const int Left = Cell.left() + 1;

    QFont Title = Base;
    Title.setBold(true);
    Title.setPixelSize(BaseSize + 2);
    Painter.setFont(Title);
    const QFontMetrics TitleMetrics(Title);
    const int TitleTop = Cell.top() + 2;
    Painter.drawText(Left, TitleTop + TitleMetrics.ascent(), Vaqforms_ns::ToQString(FModel.GetRowTitle(Row)));

    const UnicodeString Description = FModel.GetRowDescription(Row);
    if (!Description.empty()) {
        QFont Regular = Base;
        Regular.setPixelSize(BaseSize);
        Painter.setFont(Regular);
        const int Top = TitleTop + TitleMetrics.height() + 1;
        Painter.drawText(Left, Top + QFontMetrics(Regular).ascent(), Vaqforms_ns::ToQString(Description));
    }
    const UnicodeString License = FModel.GetRowLicense(Row);
    if (!License.empty()) {
        QFont Italic = Base;
        Italic.setItalic(true);
        Italic.setPixelSize(std::max(1, BaseSize - 2));
        Painter.setFont(Italic);
        const int Top = Cell.bottom() - (std::max(1, BaseSize - 2) + 1);
        Painter.drawText(Left, Top + QFontMetrics(Italic).ascent(), Vaqforms_ns::ToQString(License));
    }
    if (const QPixmap* Picture = PictureOf(Node); Picture != nullptr && !Picture->isNull())
        Painter.drawPixmap(Cell.right() + 1 - Picture->width(), Cell.top() + 2, *Picture);
    // The horizontal grid line below the row.
    Painter.setPen(Palette.color(QPalette::Mid));
    Painter.drawLine(Cell.left(), Cell.bottom(), Cell.right(), Cell.bottom());
    Painter.restore();
}

void TCatalogFrm::VSTItemsChange() {
    // The button follows the selection after the change delay.
    btnSelect->setEnabled(false);
    if (FWindow != 0)
        SetTimer(FWindow, ChangeTimerID, ChangeDelayMs);
}

LRESULT TCatalogFrm::WndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM) {
    if (Msg == WM_TIMER && WParam == ChangeTimerID) {
        KillTimer(Wnd, ChangeTimerID);
        UpdateSelectButton();
    }
    return 0;
}

void TCatalogFrm::UpdateSelectButton() {
    const std::vector<TVTNode*> Selection = VSTItems->SelectedNodes();
    btnSelect->setEnabled(!Selection.empty() && FModel.CanSelect(RowOf(Selection.front())));
}

void TCatalogFrm::btnSelectClick() {
    const std::vector<TVTNode*> Selection = VSTItems->SelectedNodes();
    if (!Selection.empty() && FModel.SelectRow(RowOf(Selection.front())))
        accept();
}

void TCatalogFrm::VSTItemsNodeDblClick(TVTNode* Node) {
    if (Node != nullptr && Node->Parent() == VSTItems->Nodes().Root() && FModel.SelectRow(RowOf(Node)))
        accept();
}

namespace {

class TCatalogueWindowHost final : public Vaqsvc_web::ICatalogueWindowHost {
public:
    bool ShowCatalogue(Vaqsvc_web::TCatalogueModel& Model) override {
        TCatalogFrm Form(QApplication::activeWindow(), Model);
        return Form.exec() == QDialog::Accepted && Model.HasSelection();
    }
};

TCatalogueWindowHost& Host() {
    static TCatalogueWindowHost Instance;
    return Instance;
}

} // namespace

void InstallCatalogueWindowHost() {
    Vaqsvc_web::SetCatalogueWindowHost(&Host());
}

void RemoveCatalogueWindowHost() {
    // Another host installed meanwhile stays.
    Vaqsvc_web::ICatalogueWindowHost* Before = Vaqsvc_web::SetCatalogueWindowHost(nullptr);
    if (Before != &Host())
        Vaqsvc_web::SetCatalogueWindowHost(Before);
}

} // namespace Plexor_ns
