// TVAQGrid: a draw grid (fixed rows and columns, sizes, current cell, top row) with highlighted headers, cell texts by
// event and proportional scroll bars.
#pragma once

#include "Components/Controls/Core/GridScroll.h"
#include "Platform/UnicodeString.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Vaqgrid_ns {

enum TVAQGridOption : uint8_t {
    dgoHighlightFixedRow = 0,
    dgoHighlightFixedCol = 1,
    dgoCenterCellEdit = 2,
    dgoProportionalScroll = 3,
};

// The state of a drawn cell.
enum TGridDrawState : uint8_t { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

class TVAQGrid : public QAbstractScrollArea {
public:
    using TGetCellTextEvent = std::function<void(TVAQGrid* Sender, int32_t Col, int32_t Row, UnicodeString& Text)>;
    using TDrawCellEvent =
        std::function<void(TVAQGrid* Sender, int32_t Col, int32_t Row, const QRect& Rect, uint8_t State)>;
    using TSelectCellEvent = std::function<void(TVAQGrid* Sender, int32_t Col, int32_t Row, bool& CanSelect)>;

    explicit TVAQGrid(QWidget* parent = nullptr);

    void SetColCount(int32_t n);
    void SetRowCount(int32_t n);
    int32_t ColCount() const { return static_cast<int32_t>(FColWidths.size()); }
    int32_t RowCount() const { return static_cast<int32_t>(FRowHeights.size()); }
    void SetFixedCols(int32_t n);
    void SetFixedRows(int32_t n);
    int32_t FixedCols() const { return FFixedCols; }
    int32_t FixedRows() const { return FFixedRows; }
    void SetDefaultColWidth(int32_t w);
    void SetDefaultRowHeight(int32_t h);
    void SetColWidth(int32_t col, int32_t w);
    void SetRowHeight(int32_t row, int32_t h);
    void SetGridLineWidth(int32_t w);
    int32_t Col() const { return FCol; }
    int32_t Row() const { return FRow; }
    // Makes the cell current when OnSelectCell allows it.
    bool SelectCell(int32_t col, int32_t row);
    int32_t TopRow() const { return FTopRow; }
    void SetTopRow(int32_t row);
    int32_t LeftCol() const { return FLeftCol; }
    void SetLeftCol(int32_t col);

    void SetOption(TVAQGridOption option, bool on);
    bool HasOption(TVAQGridOption option) const { return (FOptions2 & (1u << option)) != 0; }
    void SetDefaultDrawing(bool on) { FDefaultDrawing = on; }
    void SetColor(const QColor& c) { FColor = c; }
    void SetFixedColor(const QColor& c) { FFixedColor = c; }

    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    bool Updating() const { return FUpdating; }

    // The cell's rectangle in the viewport; empty when it does not show.
    QRect CellRect(int32_t col, int32_t row) const;
    // The cell under a viewport point; false outside the cells.
    bool MouseToCell(const QPoint& p, int32_t& col, int32_t& row) const;
    // What the last scroll bar update set (none: left alone).
    std::optional<TGridScrollInfo> LastVerticalScroll() const { return FLastV; }
    std::optional<TGridScrollInfo> LastHorizontalScroll() const { return FLastH; }
    void UpdateScrollBars();

    TGetCellTextEvent OnGetCellText;
    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void DrawCell(QPainter& painter, int32_t col, int32_t row, const QRect& rect, uint8_t state);
    int32_t Offset(const std::vector<int32_t>& sizes, int32_t fixed, int32_t first, int32_t index) const;
    void ApplyBar(bool vertical, const std::optional<TGridScrollInfo>& info);

    std::vector<int32_t> FColWidths;
    std::vector<int32_t> FRowHeights;
    int32_t FDefaultColWidth = 64;
    int32_t FDefaultRowHeight = 24;
    int32_t FFixedCols = 1;
    int32_t FFixedRows = 1;
    int32_t FLineWidth = 1;
    int32_t FCol = 1;
    int32_t FRow = 1;
    int32_t FTopRow = 1;
    int32_t FLeftCol = 1;
    uint32_t FOptions2 = 1u << dgoProportionalScroll;
    bool FDefaultDrawing = true;
    bool FUpdating = false;
    bool FSyncingBars = false;
    QColor FColor;
    QColor FFixedColor;
    std::optional<TGridScrollInfo> FLastV;
    std::optional<TGridScrollInfo> FLastH;
};

} // namespace Vaqgrid_ns
