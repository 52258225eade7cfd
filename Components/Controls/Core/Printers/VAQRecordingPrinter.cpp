// The recording printer and its canvas, and the metrics helpers of the printer layer.
#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Vaqprint_ns {

TPrinterMetrics A4Metrics600() {
    TPrinterMetrics M;
    M.PhysicalWidth = M.HorzRes = 4960;
    M.PhysicalHeight = M.VertRes = 7016;
    M.HorzSize = 210;
    M.VertSize = 297;
    M.DpiY = 600;
    return M;
}

TPrinterMetrics Turned(const TPrinterMetrics& M) {
    TPrinterMetrics T = M;
    std::swap(T.PhysicalWidth, T.PhysicalHeight);
    std::swap(T.PhysicalOffsetX, T.PhysicalOffsetY);
    std::swap(T.HorzRes, T.VertRes);
    std::swap(T.HorzSize, T.VertSize);
    return T;
}

// ---- canvas

void TVAQRecordingCanvas::Record(TPrintCall Call) {
    FPrinter.Record(std::move(Call));
}

void TVAQRecordingCanvas::SetPen(Platform::TColor Color, int32_t Width) {
    Record({TPrintCallKind::Pen, Color, Width});
}

void TVAQRecordingCanvas::SetBrush(Platform::TColor Color, bool Clear) {
    Record({TPrintCallKind::Brush, Color, Clear ? 1 : 0});
}

void TVAQRecordingCanvas::SetFont(const TPrintFont& Font) {
    FFont = Font;
    Record({TPrintCallKind::Font, Font.Height, Font.Bold ? 1 : 0, Font.Italic ? 1 : 0, 0, Font.Family, Font});
}

void TVAQRecordingCanvas::SetBackgroundMode(TBackgroundMode Mode) {
    Record({TPrintCallKind::Background, Mode == TBackgroundMode::Transparent ? 1 : 0});
}

void TVAQRecordingCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Record({TPrintCallKind::Rectangle, X1, Y1, X2, Y2});
}

void TVAQRecordingCanvas::MoveTo(int32_t X, int32_t Y) {
    Record({TPrintCallKind::MoveTo, X, Y});
}

void TVAQRecordingCanvas::LineTo(int32_t X, int32_t Y) {
    Record({TPrintCallKind::LineTo, X, Y});
}

void TVAQRecordingCanvas::TextOut(int32_t X, int32_t Y, const UnicodeString& Text) {
    Record({TPrintCallKind::TextOut, X, Y, 0, 0, Text, FFont});
}

void TVAQRecordingCanvas::TextRect(const Platform::TRect& Clip, int32_t X, int32_t Y, const UnicodeString& Text) {
    TPrintCall Call{TPrintCallKind::TextRect, X, Y, Clip.right, Clip.bottom, Text, FFont};
    Record(std::move(Call));
}

Platform::TPoint TVAQRecordingCanvas::TextExtent(const UnicodeString& Text) {
    const int64_t Width = static_cast<int64_t>(Text.size()) * FFont.Height * 6 / 10;
    return {static_cast<int32_t>(std::min<int64_t>(Width, INT32_MAX)), FFont.Height};
}

bool TVAQRecordingCanvas::StretchImage(const Platform::TBitmap& Bitmap, const Platform::TRect& Source,
                                       const Platform::TRect& Target) {
    Record({TPrintCallKind::StretchImage, Target.left, Target.top, Target.right, Target.bottom});
    return !Bitmap.Empty() && !Source.IsEmpty() && !Target.IsEmpty();
}

void TVAQRecordingCanvas::FrameRectF(float Left, float Top, float Right, float Bottom) {
    auto Milli = [](float V) { return static_cast<int32_t>(std::lround(static_cast<double>(V) * 1000.0)); };
    Record({TPrintCallKind::FrameRectF, Milli(Left), Milli(Top), Milli(Right), Milli(Bottom)});
}

void TVAQRecordingCanvas::HandOff(std::u16string_view Drawer, const std::function<void(void*)>&) {
    Record({TPrintCallKind::HandOff, 0, 0, 0, 0, UnicodeString(Drawer)});
}

// ---- printer

TVAQRecordingPrinter::TVAQRecordingPrinter(const TPrinterMetrics& Portrait, bool CanSetOrientation,
                                           TPrintOrientation Orientation)
    : FPortrait(Portrait), FCanSetOrientation(CanSetOrientation), FOrientation(Orientation), FCanvas(*this) {}

void TVAQRecordingPrinter::SetOrientation(TPrintOrientation Orientation) {
    if (FCanSetOrientation && !FPrinting)
        FOrientation = Orientation;
}

TPrinterMetrics TVAQRecordingPrinter::Metrics() const {
    return FOrientation == TPrintOrientation::Landscape ? Turned(FPortrait) : FPortrait;
}

void TVAQRecordingPrinter::BeginDoc() {
    if (FPrinting)
        throw std::logic_error("The printer is printing already");
    TRecordedJob Job;
    Job.Title = FTitle;
    Job.Orientation = FOrientation;
    Job.Metrics = Metrics();
    Job.Copies = FCopies;
    Job.Collate = FCollate;
    Job.Pages.emplace_back();
    FJobs.push_back(std::move(Job));
    FPrinting = true;
}

void TVAQRecordingPrinter::EndDoc() {
    if (!FPrinting)
        throw std::logic_error("The printer is not printing");
    FJobs.back().Ended = true;
    FPrinting = false;
}

void TVAQRecordingPrinter::NewPage() {
    if (!FPrinting)
        throw std::logic_error("The printer is not printing");
    FJobs.back().Pages.emplace_back();
}

void TVAQRecordingPrinter::Abort() {
    if (!FPrinting)
        return;
    FJobs.back().Aborted = true;
    FPrinting = false;
}

void TVAQRecordingPrinter::Record(TPrintCall&& Call) {
    if (!FPrinting) {
        ++FLoose;
        return;
    }
    FJobs.back().Pages.back().push_back(std::move(Call));
}

} // namespace Vaqprint_ns
