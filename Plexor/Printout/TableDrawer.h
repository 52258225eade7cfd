// TTableDrawer: draws tables of fixed columns onto printer pages (caption, heading block, rows asked from the owner
// through callbacks) and breaks to a new page with a continuation note and caption when a page is full.
#pragma once

#include "Components/Controls/Core/Printers/VAQPrinter.h"
#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <functional>

namespace Pxd_ns {
class IPXObject;
}

namespace Plexor_ns {

// A column of a table: its width in units and its caption; each underscore of the caption starts a heading line.
struct TPrintoutColumn {
    int32_t Width = 0;
    const char16_t* Caption = u"";
};

// The heading data of one column: up to five heading lines, their count, and the column's left offset in units.
struct TColumnHeadInfo {
    static constexpr int32_t MaxLines = 5;
    std::array<UnicodeString, MaxLines> Lines;
    int32_t LineCount = 0;
    int32_t Left = 0;
};

// Results of the drawing steps and the callbacks.
enum TTableResult : int32_t {
    trContinue = 0,
    trRowsComplete = 1,
    trPageFull = 2,
    trUnusable = 100,
    trNoPage = 102,
};

class TTableDrawer {
public:
    static constexpr int32_t MaxColumns = 20;
    // The caption and the continuation caption, asked as these columns with row 0.
    static constexpr int32_t CaptionColumn = -1;
    static constexpr int32_t ContinuationColumn = -2;

    // (object, row, columns, text out, column) -> 0 text delivered, 1 no such row.
    using TOnCell = std::function<int32_t(Pxd_ns::IPXObject* Object, int32_t Row, const TPrintoutColumn* Columns,
                                          UnicodeString& Text, int32_t Column)>;
    // (title): starts a new page and draws its frame.
    using TOnNewPage = std::function<void(const UnicodeString& Title)>;
    // (object, row, columns, colour in and out, column): the background colour of the cell.
    using TOnCellColor = std::function<void(Pxd_ns::IPXObject* Object, int32_t Row, const TPrintoutColumn* Columns,
                                            Platform::TColor& Color, int32_t Column)>;

    // Scale: device pixels per unit; the area in device pixels. The canvas's font height becomes the row height.
    TTableDrawer(Vaqprint_ns::IVAQPrintCanvas* Canvas, float Scale, int32_t AreaWidth, int32_t AreaHeight,
                 const TPrintoutColumn* Columns, int32_t ColumnCount, const UnicodeString& Title);

    TOnCell OnCell;
    TOnNewPage OnNewPage;
    TOnCellColor OnCellColor;

    // Draws the caption, the heading block and the rows of the object from the origin (device pixels), breaking
    // pages as needed; the position carries on from the previous object. 1 when the rows are complete; 100 (nothing
    // drawn) when the settings are unusable; 102 when a page break is needed without a page callback.
    int32_t DrawObject(Pxd_ns::IPXObject* Object, int32_t X, int32_t Y);

    // 0 when the settings are usable (and the heading lines prepared), else 100.
    int32_t Validate();
    void ResetPage();
    int32_t DrawCaption(Pxd_ns::IPXObject* Object, int32_t Column);
    int32_t DrawColumnHeads();
    int32_t DrawRow(int32_t Row, Pxd_ns::IPXObject* Object);
    int32_t BreakPage(Pxd_ns::IPXObject* Object);
    int32_t DrawEndLine();

    int32_t RowHeight() const noexcept { return FRowHeight; }
    int32_t FontHeight() const noexcept { return FFontHeight; }
    int32_t TotalWidth() const noexcept { return FTotalWidth; }
    int32_t Position() const noexcept { return FPosition; }
    int32_t HeadLines() const noexcept { return FHeadLines; }
    const TColumnHeadInfo& Head(int32_t Column) const { return FHeads.at(static_cast<size_t>(Column)); }
    float Scale() const noexcept { return FScale; }

private:
    // Units in device pixels: trunc(n × scale) in single precision.
    int32_t Px(int64_t Units) const;
    // Whether a height in units fits the area.
    bool Fits(int64_t Units) const;

    UnicodeString FTitle;
    int32_t FRowHeight = 30;
    int32_t FTotalWidth = 0;
    int32_t FPosition = 0;
    int32_t FHeadLines = 0;
    int32_t FFontHeight = 30;
    int32_t FTextInsetX = 0;
    int32_t FTextInsetY = 0;
    int32_t FColumnCount;
    const TPrintoutColumn* FColumns;
    float FScale;
    Vaqprint_ns::IVAQPrintCanvas* FCanvas;
    int32_t FAreaWidth;
    int32_t FAreaHeight;
    Platform::TPoint FOrigin{0, 0};
    std::array<TColumnHeadInfo, MaxColumns> FHeads;
    bool FValid = false;
    // The brush the cells restore after their own colour: the page frame leaves white.
    Platform::TColor FBrush = Platform::clWhite;
};

} // namespace Plexor_ns
