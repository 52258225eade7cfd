// The draw grid with highlighted headers and proportional scroll bars.
#include "Components/Controls/Qt/VAQGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace Vaqgrid_ns {

namespace {

QString ToQ(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TVAQGrid::TVAQGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    FColor = palette().color(QPalette::Base);
    FFixedColor = palette().color(QPalette::Button);
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TVAQGrid::SetColCount(int32_t n) {
    FColWidths.resize(static_cast<size_t>(std::max(n, 0)), FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, ColCount());
    FCol = std::clamp(FCol, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    viewport()->update();
}

void TVAQGrid::SetRowCount(int32_t n) {
    FRowHeights.resize(static_cast<size_t>(std::max(n, 0)), FDefaultRowHeight);
    FFixedRows = std::min(FFixedRows, RowCount());
    FRow = std::clamp(FRow, FFixedRows, std::max(FFixedRows, RowCount() - 1));
    FTopRow = std::clamp(FTopRow, FFixedRows, std::max(FFixedRows, RowCount() - 1));
    viewport()->update();
}

void TVAQGrid::SetFixedCols(int32_t n) {
    FFixedCols = std::clamp(n, 0, ColCount());
    FCol = std::max(FCol, FFixedCols);
    FLeftCol = std::max(FLeftCol, FFixedCols);
    viewport()->update();
}

void TVAQGrid::SetFixedRows(int32_t n) {
    FFixedRows = std::clamp(n, 0, RowCount());
    FRow = std::max(FRow, FFixedRows);
    FTopRow = std::max(FTopRow, FFixedRows);
    viewport()->update();
}

void TVAQGrid::SetDefaultColWidth(int32_t w) {
    FDefaultColWidth = w;
    std::fill(FColWidths.begin(), FColWidths.end(), w);
    viewport()->update();
}

void TVAQGrid::SetDefaultRowHeight(int32_t h) {
    FDefaultRowHeight = h;
    std::fill(FRowHeights.begin(), FRowHeights.end(), h);
    viewport()->update();
}

void TVAQGrid::SetColWidth(int32_t col, int32_t w) {
    if (col >= 0 && col < ColCount())
        FColWidths[col] = std::max(w, 0);
    viewport()->update();
}

void TVAQGrid::SetRowHeight(int32_t row, int32_t h) {
    if (row >= 0 && row < RowCount())
        FRowHeights[row] = std::max(h, 0);
    viewport()->update();
}

void TVAQGrid::SetGridLineWidth(int32_t w) {
    FLineWidth = std::max(w, 0);
    viewport()->update();
}

void TVAQGrid::SetOption(TVAQGridOption option, bool on) {
    if (on)
        FOptions2 |= 1u << option;
    else
        FOptions2 &= ~(1u << option);
    viewport()->update();
}

void TVAQGrid::EndUpdate() {
    FUpdating = false;
    viewport()->update();
}

bool TVAQGrid::SelectCell(int32_t col, int32_t row) {
    if (col < FFixedCols || row < FFixedRows || col >= ColCount() || row >= RowCount())
        return false;
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    if (!can)
        return false;
    FCol = col;
    FRow = row;
    // Highlighted headers follow the current cell.
    viewport()->update();
    return true;
}

void TVAQGrid::SetTopRow(int32_t row) {
    FTopRow = std::clamp(row, FFixedRows, std::max(FFixedRows, RowCount() - 1));
    viewport()->update();
}

void TVAQGrid::SetLeftCol(int32_t col) {
    FLeftCol = std::clamp(col, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    viewport()->update();
}

int32_t TVAQGrid::Offset(const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int32_t index) const {
    // Position of the cell's left (top) edge: fixed cells first, then the scrolled ones from first on.
    int32_t pos = 0;
    if (index < fixed) {
        for (int32_t i = 0; i < index; ++i)
            pos += sizes[i] + FLineWidth;
        return pos;
    }
    if (index < first)
        return -1;
    for (int32_t i = 0; i < fixed; ++i)
        pos += sizes[i] + FLineWidth;
    for (int32_t i = first; i < index; ++i)
        pos += sizes[i] + FLineWidth;
    return pos;
}

QRect TVAQGrid::CellRect(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    const int32_t x = Offset(FColWidths, FFixedCols, FLeftCol, col);
    const int32_t y = Offset(FRowHeights, FFixedRows, FTopRow, row);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, FColWidths[col] + FLineWidth, FRowHeights[row] + FLineWidth);
}

bool TVAQGrid::MouseToCell(const QPoint& p, int32_t& col, int32_t& row) const {
    auto find = [this](const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int32_t v, int32_t& out) {
        int32_t pos = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(sizes.size()); ++i) {
            if (i >= fixed && i < first)
                continue;
            const int32_t next = pos + sizes[i] + FLineWidth;
            if (v >= pos && v < next) {
                out = i;
                return true;
            }
            pos = next;
        }
        return false;
    };
    return find(FColWidths, FFixedCols, FLeftCol, p.x(), col) && find(FRowHeights, FFixedRows, FTopRow, p.y(), row);
}

void TVAQGrid::paintEvent(QPaintEvent*) {
    if (FUpdating)
        return;
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), FColor);
    const QRect area = viewport()->rect();
    for (int32_t r = 0; r < RowCount(); ++r) {
        if (r >= FFixedRows && r < FTopRow)
            continue;
        for (int32_t c = 0; c < ColCount(); ++c) {
            if (c >= FFixedCols && c < FLeftCol)
                continue;
            const QRect rect = CellRect(c, r);
            if (rect.isEmpty() || !rect.intersects(area))
                continue;
            uint8_t state = 0;
            if (c < FFixedCols || r < FFixedRows)
                state |= gdFixed;
            else if (c == FCol && r == FRow)
                state |= gdSelected | (hasFocus() ? gdFocused : 0);
            DrawCell(painter, c, r, rect, state);
        }
    }
    UpdateScrollBars();
}

void TVAQGrid::DrawCell(QPainter& painter, int32_t col, int32_t row, const QRect& rect, uint8_t state) {
    if (FDefaultDrawing) {
        QColor text = palette().color(QPalette::Text);
        QColor brush, pen;
        if (state & gdFixed) {
            if ((HasOption(dgoHighlightFixedRow) && row == FRow) || (HasOption(dgoHighlightFixedCol) && col == FCol)) {
                brush = palette().color(QPalette::Highlight);
                text = palette().color(QPalette::HighlightedText);
                pen = FColor;
            } else {
                brush = FFixedColor;
                pen = FColor;
            }
        } else if (state & gdSelected) {
            brush = palette().color(QPalette::Highlight);
            text = palette().color(QPalette::HighlightedText);
            pen = FFixedColor;
        } else {
            brush = FColor;
            pen = FFixedColor;
        }
        painter.fillRect(rect, brush);
        UnicodeString cellText;
        if (OnGetCellText)
            OnGetCellText(this, col, row, cellText);
        if (!cellText.empty()) {
            // 2 px inside the cell on the left and the right of its grid line; a text that does not fit ends in an
            // ellipsis and never reaches the line or the next cell.
            const QRect textRect = rect.adjusted(2, 2, -(FLineWidth + 2), 0);
            if (textRect.width() > 0) {
                painter.save();
                painter.setClipRect(textRect);
                painter.setPen(text);
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                                 painter.fontMetrics().elidedText(ToQ(cellText), Qt::ElideRight, textRect.width()));
                painter.restore();
            }
        }
        painter.setPen(pen);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.bottom(), rect.right(), rect.top());
        if (state & gdFocused) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rect.adjusted(1, 1, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

void TVAQGrid::ApplyBar(bool vertical, const std::optional<TGridScrollInfo>& info) {
    if (!info)
        return;
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    FSyncingBars = true;
    // The window system's range nMin..nMax with a page of nPage scrolls over nMax - nPage + 1 positions.
    bar->setRange(0, std::max(0, info->Max - std::max(info->Page, 1) + 1));
    bar->setPageStep(std::max(info->Page, 1));
    bar->setValue(info->Pos);
    FSyncingBars = false;
}

void TVAQGrid::UpdateScrollBars() {
    const bool proportional = HasOption(dgoProportionalScroll);
    const auto v = ComputeGridScroll(FRowHeights, FFixedRows, FTopRow, FLineWidth, height(), proportional,
                                     verticalScrollBar()->value());
    const auto h = ComputeGridScroll(FColWidths, FFixedCols, FLeftCol, FLineWidth, width(), proportional,
                                     horizontalScrollBar()->value());
    if (v)
        FLastV = v;
    if (h)
        FLastH = h;
    ApplyBar(true, v);
    ApplyBar(false, h);
    // The horizontal bar shows only while some columns do not fit.
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TVAQGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void TVAQGrid::mousePressEvent(QMouseEvent* e) {
    int32_t c = 0, r = 0;
    if (e->button() == Qt::LeftButton && MouseToCell(e->position().toPoint(), c, r)) {
        if (c < FFixedCols && r >= FFixedRows)
            SelectCell(std::max(FCol, FFixedCols), r);
        else if (!(c < FFixedCols && r < FFixedRows))
            SelectCell(c, std::max(r, FFixedRows));
        viewport()->update();
    }
    QAbstractScrollArea::mousePressEvent(e);
    UpdateScrollBars();
}

void TVAQGrid::mouseReleaseEvent(QMouseEvent* e) {
    QAbstractScrollArea::mouseReleaseEvent(e);
    UpdateScrollBars();
}

void TVAQGrid::keyPressEvent(QKeyEvent* e) {
    int32_t c = FCol, r = FRow;
    switch (e->key()) {
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    SelectCell(c, r);
}

void TVAQGrid::scrollContentsBy(int, int) {
    if (FSyncingBars)
        return;
    // A thumb moved by the user: the same share of the scrollable rows (columns).
    auto map = [](QScrollBar* bar, int32_t fixed, int32_t count) {
        const int range = bar->maximum() - bar->minimum();
        if (range <= 0 || count <= fixed)
            return fixed;
        return fixed + static_cast<int32_t>(static_cast<int64_t>(bar->value()) * (count - 1 - fixed) / range);
    };
    FTopRow = map(verticalScrollBar(), FFixedRows, RowCount());
    FLeftCol = map(horizontalScrollBar(), FFixedCols, ColCount());
    viewport()->update();
}

} // namespace Vaqgrid_ns
