// The progress monitor's frame on Qt: bar, turning indicator, lazy tree of tasks and messages.
#include "Components/Controls/Qt/ProgressMonTreeFrm.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace Vaqinfo_ns {

namespace {

// internalId: kind in bits 61-63, task in bits 32-60, index in bits 0-31.
quintptr Pack(const TOpmNode& node) {
    return (static_cast<quintptr>(node.Kind & 7) << 61) | (static_cast<quintptr>(node.Task + 1) & 0x1FFFFFFF) << 32 |
           static_cast<uint32_t>(node.Index);
}

TOpmNode Unpack(quintptr id) {
    TOpmNode node;
    node.Kind = static_cast<int32_t>(id >> 61);
    node.Task = static_cast<int32_t>((id >> 32) & 0x1FFFFFFF) - 1;
    node.Index = static_cast<int32_t>(static_cast<uint32_t>(id));
    return node;
}

QString MonText(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

UnicodeString MonFromText(const QString& s) {
    return UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

} // namespace

// ---- Item model ----

void TProgressMonItemModel::Reset() {
    beginResetModel();
    endResetModel();
}

TOpmNode TProgressMonItemModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? Unpack(index.internalId()) : TOpmNode{};
}

QModelIndex TProgressMonItemModel::IndexOf(const TOpmNode& node, int column) const {
    // The row of a node within its parent.
    if (node.Kind == 2)
        return createIndex(node.Index, column, Pack(node));
    const auto& tasks = FModel.Tasks();
    if (node.Index < 0 || node.Index >= static_cast<int32_t>(tasks.size()))
        return {};
    if (node.Kind == 1) {
        const int row = FModel.ViewMode() == 1 ? node.Index : FModel.RootRowOf(node.Index);
        return row < 0 ? QModelIndex() : createIndex(row, column, Pack(node));
    }
    const TOpmTreeTask* parent = tasks[node.Index].Parent;
    if (!parent)
        return {};
    int row = static_cast<int>(parent->Messages.size());
    for (int32_t i = 0; i < node.Index; ++i)
        row += tasks[i].Parent == parent ? 1 : 0;
    return createIndex(row, column, Pack(node));
}

QModelIndex TProgressMonItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column > 1)
        return {};
    TOpmNode node;
    if (!parent.isValid()) {
        if (row >= FModel.RootCount())
            return {};
        node = FModel.Root(row);
    } else {
        node = FModel.Child(NodeOf(parent), row);
    }
    if (node.Kind == 0)
        return {};
    return createIndex(row, column, Pack(node));
}

QModelIndex TProgressMonItemModel::parent(const QModelIndex& child) const {
    const TOpmNode node = NodeOf(child);
    const auto& tasks = FModel.Tasks();
    if (node.Kind == 2) {
        if (node.Task < 0 || node.Task >= static_cast<int32_t>(tasks.size()))
            return {};
        const bool root = FModel.ViewMode() == 1 || !tasks[node.Task].Parent;
        return IndexOf({root ? 1 : 4, node.Task, -1}, 0);
    }
    if (node.Kind == 4 && node.Index >= 0 && node.Index < static_cast<int32_t>(tasks.size())) {
        const TOpmTreeTask* parent = tasks[node.Index].Parent;
        for (int32_t i = node.Index; i-- > 0;)
            if (&tasks[i] == parent)
                return IndexOf({parent->Parent ? 4 : 1, i, -1}, 0);
    }
    return {};
}

int TProgressMonItemModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return FModel.RootCount();
    if (parent.column() != 0)
        return 0;
    return FModel.ChildCount(NodeOf(parent));
}

int TProgressMonItemModel::columnCount(const QModelIndex&) const {
    return 2;
}

QVariant TProgressMonItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const TOpmNode node = NodeOf(index);
    if (role == Qt::DisplayRole && index.column() == 0)
        return MonText(FModel.NodeText(node));
    if (role == Qt::DecorationRole && index.column() == 1) {
        QStyle* style = QApplication::style();
        switch (FModel.NodeImage(node)) {
        case 0:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case 1:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case 2:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        default:
            return {};
        }
    }
    return {};
}

// ---- Frame ----

TProgressMonTreeFrm::TProgressMonTreeFrm(QWidget* parent, TTickSource ticks)
    : QWidget(parent), FModel(this, std::move(ticks)) {
    setObjectName(QStringLiteral("ProgressMonTreeFrm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(92, 99, 103));
    pal.setColor(QPalette::Base, QColor(92, 99, 103));
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(16);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    FBar = new QProgressBar(panel);
    FBar->setObjectName(QStringLiteral("Bar"));
    FBar->setRange(0, 100);
    FBar->setValue(0);
    FBar->setTextVisible(false);
    FSpinner = new QLabel(QStringLiteral("X"), panel);
    FSpinner->setObjectName(QStringLiteral("PrgsMsgTurn"));
    FSpinner->setFixedWidth(12);
    FSpinner->setAlignment(Qt::AlignCenter);
    row->addWidget(FBar);
    row->addWidget(FSpinner);
    layout->addWidget(panel);
    FTree = new QTreeView(this);
    FTree->setObjectName(QStringLiteral("FVST"));
    FTree->setHeaderHidden(true);
    FTree->setFrameShape(QFrame::NoFrame);
    FItems = new TProgressMonItemModel(FModel, this);
    FTree->setModel(FItems);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTree->header()->resizeSection(1, 45);
    layout->addWidget(FTree);
    FModel.SetDesignHeight(37);
    setFixedHeight(37);
    FModel.SetDateTimeText([](Platform::TDateTime dt) {
        const Platform::TDateTimeParts p = Platform::DecodeDateTime(dt);
        const QDateTime when(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
        const QLocale locale;
        return MonFromText(locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.toString(when.time(), QLocale::LongFormat));
    });
}

TProgressMonTreeFrm::~TProgressMonTreeFrm() {
    FModel.SetView(nullptr);
}

void TProgressMonTreeFrm::RebuildNodes() {
    FTree->setUpdatesEnabled(false);
    FItems->Reset();
    if (FModel.Detailed())
        ExpandRunning(QModelIndex());
    FTree->setUpdatesEnabled(true);
}

void TProgressMonTreeFrm::ExpandRunning(const QModelIndex& parent) {
    const int rows = FItems->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = FItems->index(r, 0, parent);
        if (FModel.NodeExpanded(FItems->NodeOf(index))) {
            FTree->setExpanded(index, true);
            ExpandRunning(index);
        }
    }
}

void TProgressMonTreeFrm::SetSpinnerText(const UnicodeString& text) {
    FSpinner->setText(MonText(text));
}

void TProgressMonTreeFrm::SetBarPosition(int32_t percent) {
    if (FBar->maximum() > 0)
        FBar->setValue(percent);
}

void TProgressMonTreeFrm::ShowMonitor() {
    QWidget* host = window();
    // A frame inside a window shows what its window shows: one hidden by the host stays hidden.
    if (host == this && !isVisible())
        show();
    update();
    if (host != this) {
        if (!host->isVisible())
            host->show();
        host->update();
        host->raise();
        update();
    }
}

void TProgressMonTreeFrm::HideHost() {
    QWidget* host = window();
    if (host != this)
        host->hide();
}

void TProgressMonTreeFrm::SetFrameHeight(int32_t height) {
    setFixedHeight(height);
}

} // namespace Vaqinfo_ns
