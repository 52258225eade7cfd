// The network devices frame: its tree, search panel and pop-up menu, the controller it makes and the hooks between
// them, the web-state pictures, the address drawn as a link and opened on a click.
#include "PXNetDevicesFrame.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// The pictures are resources of this static library: they are made known before their first use.
static void InitNetDevicesResources() {
    Q_INIT_RESOURCE(netdevices);
}

namespace Plexor_ns {

namespace {

constexpr int32_t NetDevAddressColumn = 7;
constexpr QRgb NetDevLinkColor = qRgb(0, 0, 255);
constexpr QSize NetDevSearchPanelSize(326, 118);
// Discovery's error message; entered when shown, as discovery may not exist yet.
const Vaqinfo_ns::TVAQMessageRow NetDevFrameMessages[] = {{Pxd_ns::NetDevicesErrorMessage, u"Error: %s"}};

// The address cell is drawn by the frame's after-paint hook: the tree's own painting leaves its text out.
class TNetDevAddressDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        Option->text.clear();
    }
};

} // namespace

const std::vector<QPixmap>& TVAQNetDevicesFrame::Pictures() {
    static const std::vector<QPixmap> List = [] {
        InitNetDevicesResources();
        std::vector<QPixmap> Loaded;
        for (const char16_t* Name : Pxd_ns::TEditControllerNetDeviceInfos::ImageNames()) {
            QPixmap Picture(QStringLiteral(":/netdevices/%1.png").arg(Vaqforms_ns::ToQString(Name)));
            // Magenta is the pictures' transparent colour.
            Picture.setMask(Picture.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
            Loaded.push_back(Picture);
        }
        return Loaded;
    }();
    return List;
}

TVAQNetDevicesFrame::TVAQNetDevicesFrame(QWidget* Owner) : TBaseFrame(Owner, NetDevicesFrameClassName) {
    setObjectName(QStringLiteral("VAQNetDevicesFrame"));
    resize(701, 677);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FTree = new Vaqtree_ns::TVTFilterableStringTree(this);
    FTree->setObjectName(QStringLiteral("VSTDevices"));
    std::vector<Vaqtree_ns::TVTColumn> Columns;
    for (const auto& [Caption, Width] : Pxd_ns::TEditControllerNetDeviceInfos::Columns())
        Columns.push_back({Caption, Width});
    FTree->SetColumns(Columns);
    FTree->header()->setVisible(true);
    FTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    FTree->SetFilterStartDelay(500);
    FTree->SetImages(Pictures());
    QPalette Palette = FTree->palette();
    Palette.setColor(QPalette::HighlightedText, Qt::white);
    FTree->setPalette(Palette);
    FTree->setItemDelegateForColumn(NetDevAddressColumn, new TNetDevAddressDelegate(FTree));
    FTree->viewport()->setMouseTracking(true);
    FTree->viewport()->installEventFilter(this);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    Layout->addWidget(FTree);

    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PupDeviceList"));
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (!FPopup->actions().isEmpty())
            FPopup->popup(FTree->viewport()->mapToGlobal(At));
    });

    FSearchPanel = new QLabel(QStringLiteral("Searching devices ..."), this);
    FSearchPanel->setObjectName(QStringLiteral("PlSearchDevs"));
    FSearchPanel->setAlignment(Qt::AlignCenter);
    FSearchPanel->setAutoFillBackground(true);
    FSearchPanel->resize(NetDevSearchPanelSize);
    FSearchPanel->hide();

    // The controller fills the tree.
    FViewControl = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    FInit.ViewControl = FViewControl.get();
    FController = std::make_unique<Pxd_ns::TEditControllerNetDeviceInfos>(&Container(), &FInit);
    Container().RegisterController(FController.get());
    FController->Initialize();
    InstallControllerHooks();
    InstallTreeHooks();
}

TVAQNetDevicesFrame::~TVAQNetDevicesFrame() {
    BeforeDestruction();
    FController->SetViewControl(nullptr);
    FController.reset();
}

TVAQNetDevicesFrame* TVAQNetDevicesFrame::Create(QWidget* Owner) {
    auto* Frame = new TVAQNetDevicesFrame(Owner);
    Frame->AfterConstruction();
    return Frame;
}

const TPXFrameClass* TVAQNetDevicesFrame::FrameClass() {
    static const TPXFrameClass* Class =
        FrameClasses().Register(NetDevicesFrameClassName, [](QWidget* Owner) -> TBaseFrame* { return Create(Owner); });
    return Class;
}

void TVAQNetDevicesFrame::InstallControllerHooks() {
    Pxd_ns::TEditControllerNetDeviceInfos* Controller = FController.get();
    // The list counts as shown while the frame is.
    Controller->OnIsViewVisible = [this] { return isVisible(); };
    Controller->OnSelectionChanged = [this, Controller](EC_ns::TVAQEditControllerBase*) {
        if (OnSelectionChanged && Controller->GetEditMode() == EC_ns::cmEdit)
            OnSelectionChanged(Controller);
    };
    Controller->OnDeviceDblClick = [this](Pxd_ns::TEditControllerNetDeviceInfos* Sender, int32_t, int32_t Column) {
        if (OnDeviceDblClick && Column >= 0)
            OnDeviceDblClick(Sender);
    };
    Controller->OnDevicesUpdated = [this](Pxd_ns::TEditControllerNetDeviceInfos* Sender) {
        SpanAddRow();
        if (OnDeviceInfosUpdate)
            OnDeviceInfosUpdate(Sender);
        FSearchPanel->hide();
    };
    Controller->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t ActionID,
                                       EC_ns::TVAQEditCtrlDragObject* Parameters) {
        if (ActionID != EC_ns::ecaAdd)
            return true;
        return OnAddDeviceParams ? OnAddDeviceParams(Parameters) : false;
    };
    // A device that discovery refuses is not dropped without a word.
    Controller->OnActionState = [Controller](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject*,
                                             uint8_t State, int32_t ActionID) {
        if (ActionID != EC_ns::ecaAdd || State != EC_ns::eatActionFailed || Controller->GetLastAddError().empty())
            return;
        Vaqinfo_ns::InfoFormatter().RegisterMessages(NetDevFrameMessages, 1);
        Vaqinfo_ns::InfoFormatter().ShowMessageID(Pxd_ns::NetDevicesErrorMessage, u"O", Controller->GetLastAddError());
    };
    Controller->OnGUIUpdated = [this](EC_ns::TVAQEditControllerBase*) { RefreshDeviceList(); };
}

int32_t TVAQNetDevicesFrame::RowOfNode(void* Node) const {
    auto* Visualizer = dynamic_cast<Vaqtree_ns::TVAQTreeVisualizer*>(FController->GetVisualizer());
    return Visualizer != nullptr ? Visualizer->RowOfNode(static_cast<Vaqtree_ns::TVTNode*>(Node)) : -1;
}

void TVAQNetDevicesFrame::InstallTreeHooks() {
    FTree->OnGetImageIndex = [this](Vaqtree_ns::TVTNode* Node, Vaqtree_ns::TVTImageKind, int32_t Column,
                                    int32_t& Index) {
        const int32_t Row = RowOfNode(Node);
        if (Row >= 0)
            Index = FController->GetIndexHook(FController->GetObjectAt(Row), Column);
    };
    FTree->OnAfterCellPaint = [this](QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column, const QRect& Cell) {
        if (Column != NetDevAddressColumn)
            return;
        const int32_t Row = RowOfNode(Node);
        if (Row < 0 || FController->IsObjectHidden(Row))
            return;
        const QString Text =
            Vaqforms_ns::ToQString(FController->GetCellText(FController->GetObjectAt(Row), NetDevAddressColumn));
        QFont Font = FTree->font();
        Font.setUnderline(true);
        Painter.setFont(Font);
        Painter.setPen(FTree->Selected(Node) ? FTree->palette().color(QPalette::HighlightedText)
                                             : QColor(NetDevLinkColor));
        const QRect Area = Cell.adjusted(4, 0, -2, 0);
        Painter.drawText(Area, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(Font).elidedText(Text, Qt::ElideRight, Area.width()));
    };
    connect(FTree, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
        if (Index.column() != NetDevAddressColumn)
            return;
        const std::optional<VaqNetDevice_ns::TVAQDeviceInfo> Device = FController->GetSelectedDeviceInfo();
        if (!Device)
            return;
        if (FUrlOpener) {
            FUrlOpener(*Device);
        } else if (VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = VaqNetDevice_ns::NetDeviceInfos(false)) {
            Discovery->OpenDeviceURL(*Device);
        }
    });
}

void TVAQNetDevicesFrame::SpanAddRow() {
    // The add row's text runs over the columns.
    const int32_t Last = FController->GetObjectCount() - 1;
    auto* Visualizer = dynamic_cast<Vaqtree_ns::TVAQTreeVisualizer*>(FController->GetVisualizer());
    if (Last < 0 || Visualizer == nullptr || !FController->IsObjectHidden(Last))
        return;
    if (Vaqtree_ns::TVTNode* Node = Visualizer->NodeOfRow(Last))
        FTree->setFirstColumnSpanned(FTree->IndexOf(Node).row(), QModelIndex(), true);
}

bool TVAQNetDevicesFrame::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FTree->viewport() && Event->type() == QEvent::MouseMove) {
        // The pointing hand over an address.
        const QModelIndex Index = FTree->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
        if (Index.isValid() && Index.column() == NetDevAddressColumn)
            FTree->viewport()->setCursor(Qt::PointingHandCursor);
        else
            FTree->viewport()->unsetCursor();
    }
    return TBaseFrame::eventFilter(Watched, Event);
}

void TVAQNetDevicesFrame::resizeEvent(QResizeEvent* Event) {
    TBaseFrame::resizeEvent(Event);
    PlaceSearchPanel();
}

void TVAQNetDevicesFrame::PlaceSearchPanel() {
    FSearchPanel->move((width() - FSearchPanel->width()) / 2, (height() - FSearchPanel->height()) / 2);
}

std::optional<VaqNetDevice_ns::TVAQDeviceInfo> TVAQNetDevicesFrame::GetSelectedDeviceInfo() {
    if (FController->GetEditMode() != EC_ns::cmEdit || FController->GetSelectedCount() != 1)
        return std::nullopt;
    return FController->GetSelectedDeviceInfo();
}

bool TVAQNetDevicesFrame::SelectDeviceAddr(const Vaqcslib_ns::TDeviceAddr& Address) {
    return FController->SelectAddress(Address);
}

bool TVAQNetDevicesFrame::GetSelectedDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) {
    return FController->GetSelectedAddress(Address);
}

bool TVAQNetDevicesFrame::SetDeviceTypeFilter(bool On, const std::set<int32_t>* Types) {
    return FController->SetDeviceTypeFilter(On, Types);
}

void TVAQNetDevicesFrame::RefreshDeviceList() {
    if (FRefreshing || FController->GetEditMode() != EC_ns::cmEdit)
        return;
    FRefreshing = true;
    Pxd_ns::INetDeviceSource* Source = FController->GetDeviceSource();
    ::SendMessage(FController->GetMessageWindow(), Pxd_ns::VAQ_WM_NETDEVICES_CHANGED,
                  Source->IsPresent() ? reinterpret_cast<WPARAM>(Source) : 0, 0);
    VaqNetDevice_ns::TDeviceInfoMap Devices;
    Source->GetDeviceInfos(Devices);
    if (Devices.empty()) {
        PlaceSearchPanel();
        FSearchPanel->raise();
        FSearchPanel->show();
    } else {
        FSearchPanel->hide();
    }
    FRefreshing = false;
}

void TVAQNetDevicesFrame::FormShow() {
    FController->SetEditMode(EC_ns::cmEdit);
    FSearchPanel->hide();
}

void TVAQNetDevicesFrame::FormHide() {
    FController->SetEditMode(EC_ns::cmOff);
}

} // namespace Plexor_ns
