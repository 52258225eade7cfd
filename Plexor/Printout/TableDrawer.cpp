// The table drawer: its settings check, the heading block, the rows and the page breaks.
#include "Plexor/Printout/TableDrawer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Plexor_ns {

TTableDrawer::TTableDrawer(Vaqprint_ns::IVAQPrintCanvas* Canvas, float Scale, int32_t AreaWidth, int32_t AreaHeight,
                           const TPrintoutColumn* Columns, int32_t ColumnCount, const UnicodeString& Title)
    : FTitle(Title),
      FColumnCount(ColumnCount),
      FColumns(Columns),
      FScale(Scale),
      FCanvas(Canvas),
      FAreaWidth(AreaWidth),
      FAreaHeight(AreaHeight) {
    Validate();
    FFontHeight = FRowHeight;
    FTextInsetX = Px(0);
    FTextInsetY = Px(FRowHeight / 2 - FFontHeight / 2);
    if (FValid) {
        Vaqprint_ns::TPrintFont Font = FCanvas->Font();
        Font.Height = Px(FFontHeight);
        FCanvas->SetFont(Font);
    }
}

int32_t TTableDrawer::Px(int64_t Units) const {
    const float Pixels = std::trunc(static_cast<float>(Units) * FScale);
    if (!(Pixels > -2147483648.0f))
        return INT32_MIN;
    return Pixels < 2147483648.0f ? static_cast<int32_t>(Pixels) : INT32_MAX;
}

bool TTableDrawer::Fits(int64_t Units) const {
    return static_cast<float>(FAreaHeight) >= static_cast<float>(Units) * FScale;
}

int32_t TTableDrawer::Validate() {
    FValid = FCanvas != nullptr && FScale > 0 && std::isfinite(FScale) && FAreaWidth > 0 && FAreaHeight > 0 &&
             FColumns != nullptr && FColumnCount >= 1 && FColumnCount <= MaxColumns;
    if (!FValid)
        return trUnusable;
    int64_t Total = 0;
    FHeadLines = 0;
    for (int32_t Index = 0; Index < FColumnCount; ++Index) {
        TColumnHeadInfo& Head = FHeads[static_cast<size_t>(Index)];
        Head = TColumnHeadInfo();
        Head.Left = static_cast<int32_t>(std::clamp<int64_t>(Total, INT32_MIN, INT32_MAX));
        Total += FColumns[Index].Width;
        // Split at the underscores; a caption of more than five lines keeps the rest in its fifth.
        const std::u16string_view Caption = FColumns[Index].Caption != nullptr ? FColumns[Index].Caption : u"";
        size_t Start = 0;
        Head.LineCount = 1;
        for (;;) {
            const size_t Cut =
                Head.LineCount < TColumnHeadInfo::MaxLines ? Caption.find(u'_', Start) : std::u16string_view::npos;
            Head.Lines[static_cast<size_t>(Head.LineCount - 1)] = UnicodeString(Caption.substr(Start, Cut - Start));
            if (Cut == std::u16string_view::npos)
                break;
            Start = Cut + 1;
            ++Head.LineCount;
        }
        FHeadLines = std::max(FHeadLines, Head.LineCount);
    }
    FTotalWidth = static_cast<int32_t>(std::clamp<int64_t>(Total, INT32_MIN, INT32_MAX));
    ResetPage();
    return trContinue;
}

void TTableDrawer::ResetPage() {
    FPosition = 0;
    if (FCanvas == nullptr)
        return;
    Vaqprint_ns::TPrintFont Font = FCanvas->Font();
    Font.Height = Px(FFontHeight);
    FCanvas->SetFont(Font);
}

int32_t TTableDrawer::DrawCaption(Pxd_ns::IPXObject* Object, int32_t Column) {
    if (static_cast<float>(FTotalWidth) * FScale > static_cast<float>(FAreaWidth))
        return trNoPage;
    if (!Fits(int64_t(FPosition) + int64_t(FHeadLines + 4) * FRowHeight))
        return trPageFull;
    if (!OnCell)
        return trContinue;
    UnicodeString Text;
    if (OnCell(Object, 0, FColumns, Text, Column) == trRowsComplete)
        return trContinue;
    const int32_t Top = FOrigin.y + Px(FPosition);
    const Platform::TRect Rect{FOrigin.x, Top, FOrigin.x + Px(FTotalWidth),
                               FOrigin.y + Px(int64_t(FPosition) + FRowHeight)};
    FCanvas->TextRect(Rect, Rect.left, Rect.top, Text);
    FPosition += FRowHeight;
    return trContinue;
}

int32_t TTableDrawer::DrawColumnHeads() {
    if (!Fits(int64_t(FPosition) + int64_t(FHeadLines + 4) * FRowHeight))
        return trPageFull;
    Vaqprint_ns::TPrintFont Font = FCanvas->Font();
    Font.Bold = true;
    FCanvas->SetFont(Font);
    const int32_t Bottom = FOrigin.y + Px(int64_t(FPosition) + int64_t(FHeadLines) * FRowHeight);
    for (int32_t Index = 0; Index < FColumnCount; ++Index) {
        const TColumnHeadInfo& Head = FHeads[static_cast<size_t>(Index)];
        const int32_t Left = FOrigin.x + Px(Head.Left);
        const int32_t Right = FOrigin.x + Px(int64_t(Head.Left) + FColumns[Index].Width);
        for (int32_t Line = 0; Line < Head.LineCount; ++Line) {
            const int32_t Top = FOrigin.y + Px(int64_t(FPosition) + int64_t(Line) * FRowHeight);
            FCanvas->TextRect({Left, Top, Right, Bottom}, Left, Top, Head.Lines[static_cast<size_t>(Line)]);
        }
    }
    Font.Bold = false;
    FCanvas->SetFont(Font);
    FPosition += FHeadLines * FRowHeight;
    return trContinue;
}

int32_t TTableDrawer::DrawRow(int32_t Row, Pxd_ns::IPXObject* Object) {
    // Without a cell callback there are no rows.
    if (!OnCell)
        return trRowsComplete;
    UnicodeString Text;
    int32_t Result = OnCell(Object, Row, FColumns, Text, 0);
    if (Result != trContinue)
        return Result;
    if (static_cast<float>(FPosition) * FScale > static_cast<float>(FAreaHeight))
        return trPageFull;
    const int32_t Top = FOrigin.y + Px(FPosition);
    const int32_t Bottom = FOrigin.y + Px(int64_t(FPosition) + FRowHeight);
    for (int32_t Index = 0; Index < FColumnCount; ++Index) {
        Text.clear();
        if (OnCell(Object, Row, FColumns, Text, Index) == trRowsComplete) {
            Result = trRowsComplete;
            break;
        }
        const Platform::TColor Kept = FBrush;
        if (OnCellColor) {
            Platform::TColor Color = Kept;
            OnCellColor(Object, Row, FColumns, Color, Index);
            FCanvas->SetBrush(Color, false);
        }
        const TColumnHeadInfo& Head = FHeads[static_cast<size_t>(Index)];
        const int32_t Left = FOrigin.x + Px(Head.Left);
        const int32_t Right = FOrigin.x + Px(int64_t(Head.Left) + FColumns[Index].Width);
        FCanvas->TextRect({Left, Top, Right, Bottom}, Left + FTextInsetX, Top + FTextInsetY, Text);
        if (OnCellColor)
            FCanvas->SetBrush(Kept, false);
    }
    FPosition += FRowHeight;
    return Result;
}

int32_t TTableDrawer::BreakPage(Pxd_ns::IPXObject* Object) {
    if (!OnNewPage)
        return trNoPage;
    FCanvas->TextOut(FOrigin.x, FOrigin.y + Px(FPosition), u"Continued on next page...");
    OnNewPage(FTitle);
    ResetPage();
    DrawCaption(Object, ContinuationColumn);
    return DrawColumnHeads();
}

int32_t TTableDrawer::DrawEndLine() {
    if (static_cast<float>(int64_t(FPosition) + 2 * int64_t(FRowHeight)) * FScale < static_cast<float>(FAreaHeight)) {
        FPosition += FRowHeight;
        const int32_t Y = FOrigin.y + Px(FPosition);
        FCanvas->MoveTo(FOrigin.x, Y);
        FCanvas->LineTo(FOrigin.x + Px(FTotalWidth), Y);
        FPosition += FRowHeight;
    }
    return trContinue;
}

int32_t TTableDrawer::DrawObject(Pxd_ns::IPXObject* Object, int32_t X, int32_t Y) {
    // Unusable settings leave the heading lines unprepared: nothing is drawn.
    if (!FValid)
        return trUnusable;
    FOrigin = {X, Y};
    int32_t Result = DrawCaption(Object, CaptionColumn);
    Result = Result == trPageFull ? BreakPage(Object) : DrawColumnHeads();
    int32_t Row = 0;
    while (Result == trContinue) {
        Result = DrawRow(Row, Object);
        if (Result == trPageFull)
            Result = BreakPage(Object);
        else
            ++Row;
    }
    if (Result == trRowsComplete)
        DrawEndLine();
    return Result;
}

} // namespace Plexor_ns
