// TVAQRecordingPrinter: a printer without a device that records its jobs, pages and drawing calls in exact integers,
// for tests and measurements.
#pragma once

#include "Components/Controls/Core/Printers/VAQPrinter.h"

#include <string>
#include <vector>

namespace Vaqprint_ns {

enum class TPrintCallKind {
    Pen,
    Brush,
    Font,
    Background,
    Rectangle,
    MoveTo,
    LineTo,
    TextOut,
    TextRect,
    StretchImage,
    FrameRectF,
    HandOff
};

// One call: its kind, up to four numbers (points, rectangles; FrameRectF in 1/1000 pixels; Pen: colour and width;
// Brush: colour and 1 when clear; Background: 1 transparent; StretchImage: the target), the text (TextOut, TextRect,
// HandOff's drawer) and, for a text, the font in use.
struct TPrintCall {
    TPrintCallKind Kind = TPrintCallKind::Pen;
    int32_t A = 0;
    int32_t B = 0;
    int32_t C = 0;
    int32_t D = 0;
    UnicodeString Text;
    TPrintFont Font;
};

struct TRecordedJob {
    UnicodeString Title;
    TPrintOrientation Orientation = TPrintOrientation::Portrait;
    TPrinterMetrics Metrics;
    int32_t Copies = 1;
    bool Collate = false;
    bool Ended = false;
    bool Aborted = false;
    std::vector<std::vector<TPrintCall>> Pages;
};

class TVAQRecordingPrinter;

class TVAQRecordingCanvas : public IVAQPrintCanvas {
public:
    explicit TVAQRecordingCanvas(TVAQRecordingPrinter& Printer) : FPrinter(Printer) {}
    void SetPen(Platform::TColor Color, int32_t Width) override;
    void SetBrush(Platform::TColor Color, bool Clear) override;
    void SetFont(const TPrintFont& Font) override;
    TPrintFont Font() const override { return FFont; }
    void SetBackgroundMode(TBackgroundMode Mode) override;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void MoveTo(int32_t X, int32_t Y) override;
    void LineTo(int32_t X, int32_t Y) override;
    void TextOut(int32_t X, int32_t Y, const UnicodeString& Text) override;
    void TextRect(const Platform::TRect& Clip, int32_t X, int32_t Y, const UnicodeString& Text) override;
    // Every character is 6/10 of the cell height wide.
    Platform::TPoint TextExtent(const UnicodeString& Text) override;
    bool StretchImage(const Platform::TBitmap& Bitmap, const Platform::TRect& Source,
                      const Platform::TRect& Target) override;
    void FrameRectF(float Left, float Top, float Right, float Bottom) override;
    void HandOff(std::u16string_view Drawer, const std::function<void(void* DevicePainter)>& Draw) override;

private:
    void Record(TPrintCall Call);
    TVAQRecordingPrinter& FPrinter;
    TPrintFont FFont;
};

class TVAQRecordingPrinter : public IVAQPrinter {
public:
    // The metrics in portrait; landscape turns them. A printer that cannot set its orientation keeps the given one.
    explicit TVAQRecordingPrinter(const TPrinterMetrics& Portrait = A4Metrics600(), bool CanSetOrientation = true,
                                  TPrintOrientation Orientation = TPrintOrientation::Portrait);

    UnicodeString Title() const override { return FTitle; }
    void SetTitle(const UnicodeString& Title) override { FTitle = Title; }
    TPrintOrientation Orientation() const override { return FOrientation; }
    bool CanSetOrientation() const override { return FCanSetOrientation; }
    void SetOrientation(TPrintOrientation Orientation) override;
    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;
    void Abort() override;
    bool Printing() const override { return FPrinting; }
    int32_t PageWidth() const override { return Metrics().HorzRes; }
    int32_t PageHeight() const override { return Metrics().VertRes; }
    TPrinterMetrics Metrics() const override;
    int32_t Copies() const override { return FCopies; }
    void SetCopies(int32_t Copies) override { FCopies = Copies; }
    bool Collate() const override { return FCollate; }
    void SetCollate(bool Collate) override { FCollate = Collate; }
    IVAQPrintCanvas& Canvas() override { return FCanvas; }

    // Every job begun, in order, with its pages.
    const std::vector<TRecordedJob>& Jobs() const noexcept { return FJobs; }
    // Calls made while no job was open.
    size_t LooseCalls() const noexcept { return FLoose; }

private:
    friend class TVAQRecordingCanvas;
    void Record(TPrintCall&& Call);

    TPrinterMetrics FPortrait;
    bool FCanSetOrientation;
    TPrintOrientation FOrientation;
    UnicodeString FTitle;
    bool FPrinting = false;
    int32_t FCopies = 1;
    bool FCollate = false;
    std::vector<TRecordedJob> FJobs;
    size_t FLoose = 0;
    TVAQRecordingCanvas FCanvas;
};

} // namespace Vaqprint_ns
