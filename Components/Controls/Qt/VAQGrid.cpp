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
    color_ = palette().color(QPalette::Base);
    fixedColor_ = palette().color(QPalette::Button);
    colWidths_.assign(5, defaultColWidth_);
    rowHeights_.assign(5, defaultRowHeight_);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TVAQGrid::SetColCount(int32_t n) {
    colWidths_.resize(static_cast<size_t>(std::max(n, 0)), defaultColWidth_);
    fixedCols_ = std::min(fixedCols_, ColCount());
    col_ = std::clamp(col_, fixedCols_, std::max(fixedCols_, ColCount() - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, ColCount() - 1));
    viewport()->update();
}

void TVAQGrid::SetRowCount(int32_t n) {
    rowHeights_.resize(static_cast<size_t>(std::max(n, 0)), defaultRowHeight_);
    fixedRows_ = std::min(fixedRows_, RowCount());
    row_ = std::clamp(row_, fixedRows_, std::max(fixedRows_, RowCount() - 1));
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, RowCount() - 1));
    viewport()->update();
}

void TVAQGrid::SetFixedCols(int32_t n) {
    fixedCols_ = std::clamp(n, 0, ColCount());
    col_ = std::max(col_, fixedCols_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    viewport()->update();
}

void TVAQGrid::SetFixedRows(int32_t n) {
    fixedRows_ = std::clamp(n, 0, RowCount());
    row_ = std::max(row_, fixedRows_);
    topRow_ = std::max(topRow_, fixedRows_);
    viewport()->update();
}

void TVAQGrid::SetDefaultColWidth(int32_t w) {
    defaultColWidth_ = w;
    std::fill(colWidths_.begin(), colWidths_.end(), w);
    viewport()->update();
}

void TVAQGrid::SetDefaultRowHeight(int32_t h) {
    defaultRowHeight_ = h;
    std::fill(rowHeights_.begin(), rowHeights_.end(), h);
    viewport()->update();
}

void TVAQGrid::SetColWidth(int32_t col, int32_t w) {
    if (col >= 0 && col < ColCount())
        colWidths_[col] = std::max(w, 0);
    viewport()->update();
}

void TVAQGrid::SetRowHeight(int32_t row, int32_t h) {
    if (row >= 0 && row < RowCount())
        rowHeights_[row] = std::max(h, 0);
    viewport()->update();
}

void TVAQGrid::SetGridLineWidth(int32_t w) {
    lineWidth_ = std::max(w, 0);
    viewport()->update();
}

void TVAQGrid::SetOption(TVAQGridOption option, bool on) {
    if (on)
        options2_ |= 1u << option;
    else
        options2_ &= ~(1u << option);
    viewport()->update();
}

void TVAQGrid::EndUpdate() {
    updating_ = false;
    viewport()->update();
}

bool TVAQGrid::SelectCell(int32_t col, int32_t row) {
    if (col < fixedCols_ || row < fixedRows_ || col >= ColCount() || row >= RowCount())
        return false;
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    if (!can)
        return false;
    col_ = col;
    row_ = row;
    // Highlighted headers follow the current cell.
    viewport()->update();
    return true;
}

void TVAQGrid::SetTopRow(int32_t row) {
    topRow_ = std::clamp(row, fixedRows_, std::max(fixedRows_, RowCount() - 1));
    viewport()->update();
}

void TVAQGrid::SetLeftCol(int32_t col) {
    leftCol_ = std::clamp(col, fixedCols_, std::max(fixedCols_, ColCount() - 1));
    viewport()->update();
}

int32_t TVAQGrid::Offset(const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int32_t index) const {
    // Position of the cell's left (top) edge: fixed cells first, then the scrolled ones from first on.
    int32_t pos = 0;
    if (index < fixed) {
        for (int32_t i = 0; i < index; ++i)
            pos += sizes[i] + lineWidth_;
        return pos;
    }
    if (index < first)
        return -1;
    for (int32_t i = 0; i < fixed; ++i)
        pos += sizes[i] + lineWidth_;
    for (int32_t i = first; i < index; ++i)
        pos += sizes[i] + lineWidth_;
    return pos;
}

QRect TVAQGrid::CellRect(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    const int32_t x = Offset(colWidths_, fixedCols_, leftCol_, col);
    const int32_t y = Offset(rowHeights_, fixedRows_, topRow_, row);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, colWidths_[col] + lineWidth_, rowHeights_[row] + lineWidth_);
}

bool TVAQGrid::MouseToCell(const QPoint& p, int32_t& col, int32_t& row) const {
    auto find = [this](const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int32_t v, int32_t& out) {
        int32_t pos = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(sizes.size()); ++i) {
            if (i >= fixed && i < first)
                continue;
            const int32_t next = pos + sizes[i] + lineWidth_;
            if (v >= pos && v < next) {
                out = i;
                return true;
            }
            pos = next;
        }
        return false;
    };
    return find(colWidths_, fixedCols_, leftCol_, p.x(), col) && find(rowHeights_, fixedRows_, topRow_, p.y(), row);
}

void TVAQGrid::paintEvent(QPaintEvent*) {
    if (updating_)
        return;
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), color_);
    const QRect area = viewport()->rect();
    for (int32_t r = 0; r < RowCount(); ++r) {
        if (r >= fixedRows_ && r < topRow_)
            continue;
        for (int32_t c = 0; c < ColCount(); ++c) {
            if (c >= fixedCols_ && c < leftCol_)
                continue;
            const QRect rect = CellRect(c, r);
            if (rect.isEmpty() || !rect.intersects(area))
                continue;
            uint8_t state = 0;
            if (c < fixedCols_ || r < fixedRows_)
                state |= gdFixed;
            else if (c == col_ && r == row_)
                state |= gdSelected | (hasFocus() ? gdFocused : 0);
            DrawCell(painter, c, r, rect, state);
        }
    }
    UpdateScrollBars();
}

void TVAQGrid::DrawCell(QPainter& painter, int32_t col, int32_t row, const QRect& rect, uint8_t state) {
    if (defaultDrawing_) {
        QColor text = palette().color(QPalette::Text);
        QColor brush, pen;
        if (state & gdFixed) {
            if ((HasOption(dgoHighlightFixedRow) && row == row_) || (HasOption(dgoHighlightFixedCol) && col == col_)) {
                brush = palette().color(QPalette::Highlight);
                text = palette().color(QPalette::HighlightedText);
                pen = color_;
            } else {
                brush = fixedColor_;
                pen = color_;
            }
        } else if (state & gdSelected) {
            brush = palette().color(QPalette::Highlight);
            text = palette().color(QPalette::HighlightedText);
            pen = fixedColor_;
        } else {
            brush = color_;
            pen = fixedColor_;
        }
        painter.fillRect(rect, brush);
        UnicodeString cellText;
        if (OnGetCellText)
            OnGetCellText(this, col, row, cellText);
        if (!cellText.empty()) {
            painter.save();
            painter.setClipRect(rect);
            painter.setPen(text);
            painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQ(cellText));
            painter.restore();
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
    syncingBars_ = true;
    // The window system's range nMin..nMax with a page of nPage scrolls over nMax - nPage + 1 positions.
    bar->setRange(0, std::max(0, info->Max - std::max(info->Page, 1) + 1));
    bar->setPageStep(std::max(info->Page, 1));
    bar->setValue(info->Pos);
    syncingBars_ = false;
}

void TVAQGrid::UpdateScrollBars() {
    const bool proportional = HasOption(dgoProportionalScroll);
    const auto v = ComputeGridScroll(rowHeights_, fixedRows_, topRow_, lineWidth_, height(), proportional,
                                     verticalScrollBar()->value());
    const auto h = ComputeGridScroll(colWidths_, fixedCols_, leftCol_, lineWidth_, width(), proportional,
                                     horizontalScrollBar()->value());
    if (v)
        lastV_ = v;
    if (h)
        lastH_ = h;
    ApplyBar(true, v);
    ApplyBar(false, h);
}

void TVAQGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void TVAQGrid::mousePressEvent(QMouseEvent* e) {
    int32_t c = 0, r = 0;
    if (e->button() == Qt::LeftButton && MouseToCell(e->position().toPoint(), c, r)) {
        if (c < fixedCols_ && r >= fixedRows_)
            SelectCell(std::max(col_, fixedCols_), r);
        else if (!(c < fixedCols_ && r < fixedRows_))
            SelectCell(c, std::max(r, fixedRows_));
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
    int32_t c = col_, r = row_;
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
    if (syncingBars_)
        return;
    // A thumb moved by the user: the same share of the scrollable rows (columns).
    auto map = [](QScrollBar* bar, int32_t fixed, int32_t count) {
        const int range = bar->maximum() - bar->minimum();
        if (range <= 0 || count <= fixed)
            return fixed;
        return fixed + static_cast<int32_t>(static_cast<int64_t>(bar->value()) * (count - 1 - fixed) / range);
    };
    topRow_ = map(verticalScrollBar(), fixedRows_, RowCount());
    leftCol_ = map(horizontalScrollBar(), fixedCols_, ColCount());
    viewport()->update();
}

} // namespace Vaqgrid_ns
