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

TVAQBitFieldEditData::TVAQBitFieldEditData(IVAQBitFieldHost& host) : host_(host), lock_(nullptr, 0) {}

int32_t TVAQBitFieldEditData::GetUsedBits() {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::GetUsedBits");
    return usedBits_;
}

uint64_t TVAQBitFieldEditData::GetDataBits() {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::GetDataBits");
    return dataBits_;
}

bool TVAQBitFieldEditData::Updating() {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::Updating");
    return updateCount_ > 0;
}

void TVAQBitFieldEditData::SetDataBits(uint64_t bits) {
    bool repaint = false;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetDataBits");
        if (bits == dataBits_)
            return;
        dataBits_ = bits;
        repaint = updateCount_ == 0;
    }
    if (repaint)
        host_.RequestFrame();
}

void TVAQBitFieldEditData::SetUsedBits(int32_t count) {
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetUsedBits");
        if (count == usedBits_ || count < 1 || count > kMaxBits)
            return;
        usedBits_ = count;
    }
    UpdateMetrics();
}

void TVAQBitFieldEditData::SetColumns(int32_t columns) {
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetColumns");
        if (columns == columns_ || columns < 1)
            return;
        columns_ = columns;
    }
    UpdateMetrics();
}

void TVAQBitFieldEditData::SetTextColor(Platform::TColor colour) {
    bool repaint = false;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetTextColor");
        if (colour == textColor_)
            return;
        textColor_ = colour;
        repaint = updateCount_ == 0;
    }
    if (repaint)
        host_.RequestFrame();
}

void TVAQBitFieldEditData::SetColor(Platform::TColor colour) {
    bool repaint = false;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetColor");
        if (colour == color_)
            return;
        color_ = colour;
        repaint = updateCount_ == 0;
    }
    if (repaint)
        host_.RequestFrame();
}

void TVAQBitFieldEditData::SetBorderVisible(bool visible) {
    bool repaint = false;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetBorderVisible");
        if (visible == borderVisible_)
            return;
        borderVisible_ = visible;
        repaint = updateCount_ == 0;
    }
    if (repaint)
        host_.RequestFrame();
}

void TVAQBitFieldEditData::SetSpacing(int32_t pixels) {
    TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetSpacing");
    spacing_ = static_cast<int32_t>(pixels * scale_);
}

void TVAQBitFieldEditData::SetLabel(int32_t bit, const UnicodeString& text) {
    if (bit < 0 || bit >= kMaxBits)
        return;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetLabel");
        labels_[bit] = text;
    }
    CalcSize();
    if (!Updating())
        host_.RequestFrame();
}

UnicodeString TVAQBitFieldEditData::GetLabel(int32_t bit) {
    if (bit < 0 || bit >= kMaxBits)
        return u"(unknown)";
    TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::GetLabel");
    return labels_[bit];
}

void TVAQBitFieldEditData::ClearLabels() {
    bool repaint = false;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::ClearLabels");
        labels_.clear();
        repaint = updateCount_ == 0;
    }
    if (repaint)
        host_.RequestFrame();
}

void TVAQBitFieldEditData::BeginUpdate() {
    TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::BeginUpdate");
    ++updateCount_;
}

void TVAQBitFieldEditData::EndUpdate() {
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::EndUpdate");
        if (updateCount_ == 0 || --updateCount_ != 0)
            return;
    }
    CalcSize();
    host_.RequestFrame();
}

void TVAQBitFieldEditData::SetKeepText(bool keep) {
    TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetKeepText");
    keepText_ = keep;
}

void TVAQBitFieldEditData::SetOnChange(TChangeEvent handler) {
    TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetOnChange");
    onChange_ = std::move(handler);
}

void TVAQBitFieldEditData::SetOnDrawBits(TDrawBitsEvent handler) {
    TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetOnDrawBits");
    onDrawBits_ = std::move(handler);
}

void TVAQBitFieldEditData::SetControlState(int32_t width, int32_t height, bool enabled, const UnicodeString& fontName,
                                           int32_t fontSize) {
    TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::SetControlState");
    width_ = width;
    height_ = height;
    enabled_ = enabled;
    fontName_ = fontName;
    fontSize_ = fontSize;
}

void TVAQBitFieldEditData::HandleResize(int32_t width, int32_t height) {
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::DoHandleResize");
        width_ = width;
        height_ = height;
    }
    UpdateMetrics();
}

void TVAQBitFieldEditData::UpdateMetrics() {
    const double scale = host_.ScaleFactor();
    bool repaint = false;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::UpdateMetrics");
        if (columns_ < 1)
            return;
        scale_ = scale;
        boxSize_ = static_cast<int32_t>(13 * scale_ + 0.5);
        textOffset_ = static_cast<int32_t>(5 * scale_ + 0.5);
        defaultColumnWidth_ = static_cast<int32_t>((width_ - 2 * margin_ * scale_) / columns_ + 0.5);
        repaint = updateCount_ == 0;
    }
    CalcSize();
    if (repaint)
        host_.RequestFrame();
}

std::vector<TBitFieldCell> TVAQBitFieldEditData::ShownCellsLocked() const {
    std::vector<TBitFieldCell> cells;
    int32_t n = 0;
    for (int32_t bit = 0; bit < usedBits_; ++bit) {
        const auto found = labels_.find(bit);
        if (found == labels_.end() || found->second.empty())
            continue;
        cells.push_back({bit, n % columns_, n / columns_});
        ++n;
    }
    return cells;
}

std::vector<TBitFieldCell> TVAQBitFieldEditData::ShownCells() {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::ShownCells");
    return ShownCellsLocked();
}

bool TVAQBitFieldEditData::CalcSizeLocked(int32_t& width, int32_t& height) {
    Vaqinfo_ns::IVAQTextMeasure& measure = host_.LabelMeasure();
    columnWidths_.clear();
    const std::vector<TBitFieldCell> cells = ShownCellsLocked();
    for (const TBitFieldCell& cell : cells) {
        const int32_t w = static_cast<int32_t>(measure.TextWidth(labels_[cell.Bit]) * scale_ + textOffset_ + boxSize_);
        int32_t& column = columnWidths_[cell.Column];
        column = std::max(column, w);
    }
    if (cells.empty()) {
        width = height = 0;
        return true;
    }
    double sum = 0;
    for (const auto& [column, w] : columnWidths_)
        sum += w;
    width = static_cast<int32_t>(sum + 2 * margin_ * scale_ + (columns_ - 1) * static_cast<double>(spacing_));
    const int64_t rows = (static_cast<int64_t>(cells.size()) + columns_ - 1) / columns_;
    height = static_cast<int32_t>(rows * boxSize_ + (rows - 1) * static_cast<double>(spacing_) + 2 * margin_ * scale_);
    return true;
}

void TVAQBitFieldEditData::CalcSize() {
    int32_t width = 0, height = 0;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::CalcSize");
        CalcSizeLocked(width, height);
    }
    host_.SetControlSize(width, height);
}

void TVAQBitFieldEditData::Render(Vaqpaint_ns::IVAQCanvas& canvas) {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::DoRender");
    const Platform::TRect all{0, 0, width_, height_};
    canvas.SetBrush(color_);
    canvas.SetPen(color_, 1);
    canvas.Rectangle(all);
    if (borderVisible_)
        canvas.DrawEdge(all, false);
    canvas.SetFont(fontName_, fontSize_, false, false, enabled_ ? textColor_ : Platform::clGrayText);
    if (onDrawBits_)
        onDrawBits_(canvas);
    else
        DrawBits(canvas);
}

void TVAQBitFieldEditData::DrawBits(Vaqpaint_ns::IVAQCanvas& canvas) {
    // Re-entrant: Render already holds the lock on this thread.
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::DrawBits");
    actions_.ClearActions();
    int32_t x = 0, y = 0, previous = 0;
    const int32_t margin = static_cast<int32_t>(margin_ * scale_);
    for (const TBitFieldCell& cell : ShownCellsLocked()) {
        const auto measured = columnWidths_.find(cell.Column);
        const int32_t w = measured != columnWidths_.end() ? measured->second : defaultColumnWidth_;
        x = cell.Column == 0 ? margin : x + spacing_ + previous;
        if (cell.Row == 0)
            y = margin;
        else if (cell.Column == 0)
            y += spacing_ + boxSize_;
        canvas.TextOut(x + boxSize_ + textOffset_, y, labels_[cell.Bit]);
        canvas.DrawCheckBox({x, y, x + boxSize_, y + boxSize_}, ((dataBits_ >> cell.Bit) & 1u) != 0, enabled_);
        previous = w;
        actions_.AddAction(cell.Bit, 0, Vaqutil_ns::crDefault, EC_ns::caUp,
                           [this](int32_t id, intptr_t) { CellClicked(id); }, {x, y, x + w, y + boxSize_});
    }
}

bool TVAQBitFieldEditData::MouseUp(int32_t x, int32_t y) {
    return actions_.ExecuteAction(x, y, EC_ns::caUp);
}

void TVAQBitFieldEditData::CellClicked(int32_t bit) {
    bool keep;
    {
        TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::CellClicked");
        keep = keepText_;
    }
    if (!keep)
        host_.SetControlText(GetLabel(bit));
    ToggleBit(bit);
}

void TVAQBitFieldEditData::ToggleBit(int32_t bit) {
    if (bit < 0 || bit >= kMaxBits)
        return;
    bool repaint;
    TChangeEvent handler;
    {
        TBAutoLock g(&lock_, 1, "TVAQBitFieldEdit::ToggleBit");
        dataBits_ ^= uint64_t{1} << bit;
        repaint = updateCount_ == 0;
        handler = onChange_;
    }
    if (repaint)
        host_.RequestFrame();
    if (handler)
        handler(bit);
}

int32_t TVAQBitFieldEditData::BoxSize() {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::BoxSize");
    return boxSize_;
}
int32_t TVAQBitFieldEditData::TextOffset() {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::TextOffset");
    return textOffset_;
}
int32_t TVAQBitFieldEditData::Spacing() {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::Spacing");
    return spacing_;
}
int32_t TVAQBitFieldEditData::ColumnWidth(int32_t column) {
    TBAutoLock g(&lock_, 0, "TVAQBitFieldEdit::ColumnWidth");
    const auto found = columnWidths_.find(column);
    return found != columnWidths_.end() ? found->second : defaultColumnWidth_;
}

} // namespace Basecontrol
