// The bit-field edit without a toolkit: value, labels, layout, drawing and clicks.
#include "Components/Controls/Core/VAQBitFieldEdit/VAQBitFieldEditData.h"

#include "VAQUtil/VAQCursors.h"

#include <algorithm>
#include <cmath>

namespace Basecontrol {

using Vaqutil_ns::TBAutoLock;

namespace {
constexpr int32_t kMaxBits = 64;
} // namespace

TVAQBitFieldEditData::TVAQBitFieldEditData(IVAQBitFieldHost& host) : FHost(host), FLock(nullptr, 0) {}

int32_t TVAQBitFieldEditData::GetUsedBits() {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::GetUsedBits");
    return FUsedBits;
}

uint64_t TVAQBitFieldEditData::GetDataBits() {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::GetDataBits");
    return FDataBits;
}

bool TVAQBitFieldEditData::Updating() {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::Updating");
    return FUpdateCount > 0;
}

void TVAQBitFieldEditData::SetDataBits(uint64_t bits) {
    bool repaint = false;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetDataBits");
        if (bits == FDataBits)
            return;
        FDataBits = bits;
        repaint = FUpdateCount == 0;
    }
    if (repaint)
        FHost.RequestFrame();
}

void TVAQBitFieldEditData::SetUsedBits(int32_t count) {
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetUsedBits");
        if (count == FUsedBits || count < 1 || count > kMaxBits)
            return;
        FUsedBits = count;
    }
    UpdateMetrics();
}

void TVAQBitFieldEditData::SetColumns(int32_t columns) {
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetColumns");
        if (columns == FColumns || columns < 1)
            return;
        FColumns = columns;
    }
    UpdateMetrics();
}

void TVAQBitFieldEditData::SetTextColor(Platform::TColor colour) {
    bool repaint = false;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetTextColor");
        if (colour == FTextColor)
            return;
        FTextColor = colour;
        repaint = FUpdateCount == 0;
    }
    if (repaint)
        FHost.RequestFrame();
}

void TVAQBitFieldEditData::SetColor(Platform::TColor colour) {
    bool repaint = false;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetColor");
        if (colour == FColor)
            return;
        FColor = colour;
        repaint = FUpdateCount == 0;
    }
    if (repaint)
        FHost.RequestFrame();
}

void TVAQBitFieldEditData::SetBorderVisible(bool visible) {
    bool repaint = false;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetBorderVisible");
        if (visible == FBorderVisible)
            return;
        FBorderVisible = visible;
        repaint = FUpdateCount == 0;
    }
    if (repaint)
        FHost.RequestFrame();
}

void TVAQBitFieldEditData::SetSpacing(int32_t pixels) {
    TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetSpacing");
    FSpacing = static_cast<int32_t>(pixels * FScale);
}

void TVAQBitFieldEditData::SetLabel(int32_t bit, const UnicodeString& text) {
    if (bit < 0 || bit >= kMaxBits)
        return;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetLabel");
        FLabels[bit] = text;
    }
    CalcSize();
    if (!Updating())
        FHost.RequestFrame();
}

UnicodeString TVAQBitFieldEditData::GetLabel(int32_t bit) {
    if (bit < 0 || bit >= kMaxBits)
        return u"(unknown)";
    TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::GetLabel");
    return FLabels[bit];
}

void TVAQBitFieldEditData::ClearLabels() {
    bool repaint = false;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::ClearLabels");
        FLabels.clear();
        repaint = FUpdateCount == 0;
    }
    if (repaint)
        FHost.RequestFrame();
}

void TVAQBitFieldEditData::BeginUpdate() {
    TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::BeginUpdate");
    ++FUpdateCount;
}

void TVAQBitFieldEditData::EndUpdate() {
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::EndUpdate");
        if (FUpdateCount == 0 || --FUpdateCount != 0)
            return;
    }
    CalcSize();
    FHost.RequestFrame();
}

void TVAQBitFieldEditData::SetKeepText(bool keep) {
    TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetKeepText");
    FKeepText = keep;
}

void TVAQBitFieldEditData::SetOnChange(TChangeEvent handler) {
    TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetOnChange");
    FOnChange = std::move(handler);
}

void TVAQBitFieldEditData::SetOnDrawBits(TDrawBitsEvent handler) {
    TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetOnDrawBits");
    FOnDrawBits = std::move(handler);
}

void TVAQBitFieldEditData::SetControlState(int32_t width, int32_t height, bool enabled, const UnicodeString& fontName,
                                           int32_t fontSize) {
    TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::SetControlState");
    FWidth = width;
    FHeight = height;
    FEnabled = enabled;
    FFontName = fontName;
    FFontSize = fontSize;
}

void TVAQBitFieldEditData::HandleResize(int32_t width, int32_t height) {
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::DoHandleResize");
        FWidth = width;
        FHeight = height;
    }
    UpdateMetrics();
}

void TVAQBitFieldEditData::UpdateMetrics() {
    const double scale = FHost.ScaleFactor();
    bool repaint = false;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::UpdateMetrics");
        if (FColumns < 1)
            return;
        FScale = scale;
        FBoxSize = static_cast<int32_t>(13 * FScale + 0.5);
        FTextOffset = static_cast<int32_t>(5 * FScale + 0.5);
        FDefaultColumnWidth = static_cast<int32_t>((FWidth - 2 * FMargin * FScale) / FColumns + 0.5);
        repaint = FUpdateCount == 0;
    }
    CalcSize();
    if (repaint)
        FHost.RequestFrame();
}

std::vector<TBitFieldCell> TVAQBitFieldEditData::ShownCellsLocked() const {
    std::vector<TBitFieldCell> cells;
    int32_t n = 0;
    for (int32_t bit = 0; bit < FUsedBits; ++bit) {
        const auto found = FLabels.find(bit);
        if (found == FLabels.end() || found->second.empty())
            continue;
        cells.push_back({bit, n % FColumns, n / FColumns});
        ++n;
    }
    return cells;
}

std::vector<TBitFieldCell> TVAQBitFieldEditData::ShownCells() {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::ShownCells");
    return ShownCellsLocked();
}

bool TVAQBitFieldEditData::CalcSizeLocked(int32_t& width, int32_t& height) {
    Vaqinfo_ns::IVAQTextMeasure& measure = FHost.LabelMeasure();
    FColumnWidths.clear();
    const std::vector<TBitFieldCell> cells = ShownCellsLocked();
    for (const TBitFieldCell& cell : cells) {
        const int32_t w = static_cast<int32_t>(measure.TextWidth(FLabels[cell.Bit]) * FScale + FTextOffset + FBoxSize);
        int32_t& column = FColumnWidths[cell.Column];
        column = std::max(column, w);
    }
    if (cells.empty()) {
        width = height = 0;
        return true;
    }
    double sum = 0;
    for (const auto& [column, w] : FColumnWidths)
        sum += w;
    width = static_cast<int32_t>(sum + 2 * FMargin * FScale + (FColumns - 1) * static_cast<double>(ColumnGapLocked()));
    const int64_t rows = (static_cast<int64_t>(cells.size()) + FColumns - 1) / FColumns;
    height = static_cast<int32_t>(rows * FBoxSize + (rows - 1) * static_cast<double>(FSpacing) + 2 * FMargin * FScale);
    return true;
}

void TVAQBitFieldEditData::CalcSize() {
    int32_t width = 0, height = 0;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::CalcSize");
        CalcSizeLocked(width, height);
    }
    FHost.SetControlSize(width, height);
}

void TVAQBitFieldEditData::Render(Vaqpaint_ns::IVAQCanvas& canvas) {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::DoRender");
    const Platform::TRect all{0, 0, FWidth, FHeight};
    canvas.SetBrush(FColor);
    canvas.SetPen(FColor, 1);
    canvas.Rectangle(all);
    if (FBorderVisible)
        canvas.DrawEdge(all, false);
    canvas.SetFont(FFontName, FFontSize, false, false, FEnabled ? FTextColor : Platform::clGrayText);
    if (FOnDrawBits)
        FOnDrawBits(canvas);
    else
        DrawBits(canvas);
}

void TVAQBitFieldEditData::DrawBits(Vaqpaint_ns::IVAQCanvas& canvas) {
    // Re-entrant: Render already holds the lock on this thread.
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::DrawBits");
    FActions.ClearActions();
    int32_t x = 0, y = 0, previous = 0;
    const int32_t margin = static_cast<int32_t>(FMargin * FScale);
    for (const TBitFieldCell& cell : ShownCellsLocked()) {
        const auto measured = FColumnWidths.find(cell.Column);
        const int32_t w = measured != FColumnWidths.end() ? measured->second : FDefaultColumnWidth;
        x = cell.Column == 0 ? margin : x + ColumnGapLocked() + previous;
        if (cell.Row == 0)
            y = margin;
        else if (cell.Column == 0)
            y += FSpacing + FBoxSize;
        canvas.TextOut(x + FBoxSize + FTextOffset, y, FLabels[cell.Bit]);
        canvas.DrawCheckBox({x, y, x + FBoxSize, y + FBoxSize}, ((FDataBits >> cell.Bit) & 1u) != 0, FEnabled);
        previous = w;
        FActions.AddAction(cell.Bit, 0, Vaqutil_ns::crDefault, EC_ns::caUp,
                           [this](int32_t id, intptr_t) { CellClicked(id); }, {x, y, x + w, y + FBoxSize});
    }
}

int32_t TVAQBitFieldEditData::ColumnGapLocked() const {
    // The spacing alone (3 px) lets a label run up to the next column's box: a box's width more keeps the columns
    // apart as columns.
    return FSpacing + FBoxSize;
}

bool TVAQBitFieldEditData::MouseUp(int32_t x, int32_t y) {
    return FActions.ExecuteAction(x, y, EC_ns::caUp);
}

void TVAQBitFieldEditData::CellClicked(int32_t bit) {
    bool keep;
    {
        TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::CellClicked");
        keep = FKeepText;
    }
    if (!keep)
        FHost.SetControlText(GetLabel(bit));
    ToggleBit(bit);
}

void TVAQBitFieldEditData::ToggleBit(int32_t bit) {
    if (bit < 0 || bit >= kMaxBits)
        return;
    bool repaint;
    TChangeEvent handler;
    {
        TBAutoLock g(&FLock, 1, "TVAQBitFieldEdit::ToggleBit");
        FDataBits ^= uint64_t{1} << bit;
        repaint = FUpdateCount == 0;
        handler = FOnChange;
    }
    if (repaint)
        FHost.RequestFrame();
    if (handler)
        handler(bit);
}

int32_t TVAQBitFieldEditData::BoxSize() {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::BoxSize");
    return FBoxSize;
}
int32_t TVAQBitFieldEditData::TextOffset() {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::TextOffset");
    return FTextOffset;
}
int32_t TVAQBitFieldEditData::Spacing() {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::Spacing");
    return FSpacing;
}
int32_t TVAQBitFieldEditData::ColumnWidth(int32_t column) {
    TBAutoLock g(&FLock, 0, "TVAQBitFieldEdit::ColumnWidth");
    const auto found = FColumnWidths.find(column);
    return found != FColumnWidths.end() ? found->second : FDefaultColumnWidth;
}

} // namespace Basecontrol
