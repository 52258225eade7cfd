// IVAQPrinter and IVAQPrintCanvas: the printer the printouts draw on, with its page metrics and canvas, and the
// provider that lists the printers a user may choose.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Vaqprint_ns {

enum class TPrintOrientation { Portrait, Landscape };

// What the device tells of its page, in device pixels unless named otherwise, for the orientation it has now.
struct TPrinterMetrics {
    int32_t PhysicalWidth = 0;
    int32_t PhysicalHeight = 0;
    int32_t PhysicalOffsetX = 0;
    int32_t PhysicalOffsetY = 0;
    // The printable area (HORZRES, VERTRES), in pixels, and its size in millimetres (HORZSIZE, VERTSIZE).
    int32_t HorzRes = 0;
    int32_t VertRes = 0;
    int32_t HorzSize = 0;
    int32_t VertSize = 0;
    // Vertical dots per inch.
    double DpiY = 0;
    bool operator==(const TPrinterMetrics&) const = default;
};

// A4 at 600 dpi, no offsets: the recording printer's default.
TPrinterMetrics A4Metrics600();
// The metrics turned by a quarter: widths become heights.
TPrinterMetrics Turned(const TPrinterMetrics& Metrics);

// A font: family, cell height in pixels (ascent and descent), bold, italic.
struct TPrintFont {
    UnicodeString Family = u"DejaVu Sans";
    int32_t Height = 12;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TPrintFont&) const = default;
};

enum class TBackgroundMode { Opaque, Transparent };

// The canvas of a printer: state (pen, brush, font, background mode, current position) and drawing in device pixels
// from the top left of the printable area. Rectangles leave out their right and bottom edges.
class IVAQPrintCanvas {
public:
    virtual ~IVAQPrintCanvas() = default;
    virtual void SetPen(Platform::TColor Color, int32_t Width) = 0;
    // Clear: no filling (the brush style "clear").
    virtual void SetBrush(Platform::TColor Color, bool Clear) = 0;
    virtual void SetFont(const TPrintFont& Font) = 0;
    virtual TPrintFont Font() const = 0;
    virtual void SetBackgroundMode(TBackgroundMode Mode) = 0;
    // Outlined with the pen, filled with the brush unless it is clear.
    virtual void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    virtual void MoveTo(int32_t X, int32_t Y) = 0;
    // A line from the current position to the point, which becomes the current position.
    virtual void LineTo(int32_t X, int32_t Y) = 0;
    // The text with its cell's top left at the point.
    virtual void TextOut(int32_t X, int32_t Y, const UnicodeString& Text) = 0;
    // The text at the point clipped to the rectangle, which is filled with the brush first unless it is clear.
    virtual void TextRect(const Platform::TRect& Clip, int32_t X, int32_t Y, const UnicodeString& Text) = 0;
    // Width and height of the text in the current font.
    virtual Platform::TPoint TextExtent(const UnicodeString& Text) = 0;
    // The source part of the bitmap stretched over the target; false when nothing could be drawn.
    virtual bool StretchImage(const Platform::TBitmap& Bitmap, const Platform::TRect& Source,
                              const Platform::TRect& Target) = 0;
    // The outline of a rectangle in fractional pixels, with the pen.
    virtual void FrameRectF(float Left, float Top, float Right, float Bottom) = 0;
    // Lends the device's own painter (on the Qt side a QPainter) to a drawer of another subsystem, named by Drawer;
    // a canvas without one records the hand-off and calls nothing.
    virtual void HandOff(std::u16string_view Drawer, const std::function<void(void* DevicePainter)>& Draw) = 0;
};

// A printer: one print job at a time, made of pages. BeginDoc while printing and EndDoc or NewPage while not
// printing throw std::logic_error; Abort while not printing does nothing.
class IVAQPrinter {
public:
    virtual ~IVAQPrinter() = default;
    virtual UnicodeString Title() const = 0;
    virtual void SetTitle(const UnicodeString& Title) = 0;
    virtual TPrintOrientation Orientation() const = 0;
    virtual bool CanSetOrientation() const = 0;
    // Ignored by a printer that cannot set it, and while printing.
    virtual void SetOrientation(TPrintOrientation Orientation) = 0;
    virtual void BeginDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void NewPage() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    // The printable page in device pixels.
    virtual int32_t PageWidth() const = 0;
    virtual int32_t PageHeight() const = 0;
    virtual TPrinterMetrics Metrics() const = 0;
    virtual int32_t Copies() const = 0;
    virtual void SetCopies(int32_t Copies) = 0;
    virtual bool Collate() const = 0;
    virtual void SetCollate(bool Collate) = 0;
    virtual IVAQPrintCanvas& Canvas() = 0;
};

// The printers a user may choose from, one of them current. Printer throws std::runtime_error when there is none.
class IVAQPrinterProvider {
public:
    virtual ~IVAQPrinterProvider() = default;
    virtual std::vector<UnicodeString> PrinterNames() = 0;
    virtual int32_t PrinterIndex() = 0;
    virtual void SetPrinterIndex(int32_t Index) = 0;
    virtual IVAQPrinter& Printer() = 0;
    // The folder a printer that writes files writes into (empty: the user's documents folder).
    virtual void SetOutputFolder(const UnicodeString& Folder) = 0;
};

} // namespace Vaqprint_ns
