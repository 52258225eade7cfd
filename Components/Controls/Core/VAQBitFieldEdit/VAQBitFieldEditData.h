// The bit-field edit without a toolkit: the value, labels and layout under one lock, the cell placement, the drawing
// on a canvas with the cells' click areas, and the click that flips a bit.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"
#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"
#include "VAQPXLogic/Framework/ActionMgr.h"
#include "VAQUtil/VAQMsgForm.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Basecontrol {

class IVAQBitFieldEdit {
public:
    virtual int32_t GetUsedBits() = 0;
    virtual uint64_t GetDataBits() = 0;

protected:
    ~IVAQBitFieldEdit() = default;
};

// What the data asks of the control that shows it; never called with the lock held.
class IVAQBitFieldHost {
public:
    virtual ~IVAQBitFieldHost() = default;
    // Asks for a new frame.
    virtual void RequestFrame() = 0;
    // The size CalcSize found; the control keeps its position.
    virtual void SetControlSize(int32_t width, int32_t height) = 0;
    // Measures label texts in the control's font (GUI thread).
    virtual Vaqinfo_ns::IVAQTextMeasure& LabelMeasure() = 0;
    // The display scale factor (1.0 without an application).
    virtual double ScaleFactor() = 0;
    // A click sets the control's text unless KeepText is set.
    virtual void SetControlText(const UnicodeString& text) = 0;
};

// One shown cell: bit, column and row.
struct TBitFieldCell {
    int32_t Bit = 0;
    int32_t Column = 0;
    int32_t Row = 0;
};

// The setters run on the GUI thread and take the lock exclusively; Render runs on the render thread with the lock
// shared. A frame holds the lock and then takes the action manager's; a click runs its handler after the manager
// has let go, so the two never wait for each other.
class TVAQBitFieldEditData : public IVAQBitFieldEdit {
public:
    using TChangeEvent = std::function<void(int32_t bit)>;
    using TDrawBitsEvent = std::function<void(Vaqpaint_ns::IVAQCanvas& canvas)>;

    explicit TVAQBitFieldEditData(IVAQBitFieldHost& host);

    int32_t GetUsedBits() override;
    uint64_t GetDataBits() override;

    void SetDataBits(uint64_t bits);
    // 1 .. 64; other counts are ignored.
    void SetUsedBits(int32_t count);
    // At least 1; smaller counts are ignored.
    void SetColumns(int32_t columns);
    void SetTextColor(Platform::TColor colour);
    void SetColor(Platform::TColor colour);
    void SetBorderVisible(bool visible);
    // Pixels, scaled here.
    void SetSpacing(int32_t pixels);
    // Bits 0 .. 63 only.
    void SetLabel(int32_t bit, const UnicodeString& text);
    // "(unknown)" above bit 63; a bit without a label gets an empty one.
    UnicodeString GetLabel(int32_t bit);
    void ClearLabels();
    void BeginUpdate();
    void EndUpdate();
    bool Updating();
    void SetKeepText(bool keep);
    void SetOnChange(TChangeEvent handler);
    // Replaces the drawing of the cells (none: the own DrawBits).
    void SetOnDrawBits(TDrawBitsEvent handler);

    // What a frame reads of the control, copied by the GUI thread.
    void SetControlState(int32_t width, int32_t height, bool enabled, const UnicodeString& fontName, int32_t fontSize);
    // The control was resized.
    void HandleResize(int32_t width, int32_t height);
    void UpdateMetrics();
    void CalcSize();

    // Draws the frame (render thread).
    void Render(Vaqpaint_ns::IVAQCanvas& canvas);
    void DrawBits(Vaqpaint_ns::IVAQCanvas& canvas);
    // A button released at (x, y): the cell there flips its bit.
    bool MouseUp(int32_t x, int32_t y);
    void ToggleBit(int32_t bit);

    std::vector<TBitFieldCell> ShownCells();
    EC_ns::TVAQActionMgr& Actions() { return FActions; }
    int32_t BoxSize();
    int32_t TextOffset();
    int32_t Spacing();
    int32_t ColumnWidth(int32_t column);

private:
    std::vector<TBitFieldCell> ShownCellsLocked() const;
    bool CalcSizeLocked(int32_t& width, int32_t& height);
    // The gap between two columns: the spacing and a box's width.
    int32_t ColumnGapLocked() const;
    void CellClicked(int32_t bit);

    IVAQBitFieldHost& FHost;
    Vaqutil_ns::TVAQSyncObject FLock;
    std::map<int32_t, UnicodeString> FLabels;
    uint64_t FDataBits = 0;
    int32_t FUsedBits = 0;
    int32_t FColumns = 1;
    Platform::TColor FColor = Platform::clBtnFace;
    Platform::TColor FTextColor = Platform::clWindowText;
    bool FBorderVisible = false;
    int32_t FMargin = 3;
    int32_t FSpacing = 3;
    int32_t FDefaultColumnWidth = 1;
    int32_t FBoxSize = 1;
    int32_t FTextOffset = 5;
    int32_t FUpdateCount = 0;
    std::map<int32_t, int32_t> FColumnWidths;
    double FScale = 1.0;
    bool FKeepText = false;
    TChangeEvent FOnChange;
    TDrawBitsEvent FOnDrawBits;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FEnabled = true;
    UnicodeString FFontName = u"Tahoma";
    int32_t FFontSize = 8;
    EC_ns::TVAQActionMgr FActions;
};

} // namespace Basecontrol
