// TVAQQtPrintCanvas: the printer canvas over a QPainter: pen, brush, font by cell height, background mode, shapes,
// text anchored at its cell's top left, bitmaps, and the painter lent to other drawers.
#pragma once

#include "Components/Controls/Core/Printers/VAQPrinter.h"

#include <QColor>
#include <QFont>
#include <QPoint>

#include <utility>
#include <vector>

class QPainter;

namespace Vaqprint_ns {

// A platform colour (system colours resolved) as Qt's.
QColor PrintColor(Platform::TColor Color);
// The font whose cell (ascent and descent) is the height in pixels, within one pixel.
QFont CellHeightFont(const TPrintFont& Font);

class TVAQQtPrintCanvas : public IVAQPrintCanvas {
public:
    // The painter of the page being drawn (null: none; drawing then does nothing); the canvas's state is applied.
    void Attach(QPainter* Painter);
    QPainter* Painter() const noexcept { return FPainter; }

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
    Platform::TPoint TextExtent(const UnicodeString& Text) override;
    bool StretchImage(const Platform::TBitmap& Bitmap, const Platform::TRect& Source,
                      const Platform::TRect& Target) override;
    void FrameRectF(float Left, float Top, float Right, float Bottom) override;
    void HandOff(std::u16string_view Drawer, const std::function<void(void* DevicePainter)>& Draw) override;

private:
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();

    QPainter* FPainter = nullptr;
    Platform::TColor FPenColor = Platform::clBlack;
    int32_t FPenWidth = 1;
    Platform::TColor FBrushColor = Platform::clWhite;
    bool FBrushClear = false;
    TPrintFont FFont;
    QFont FQtFont = CellHeightFont(TPrintFont());
    std::vector<std::pair<TPrintFont, QFont>> FFonts;
    TBackgroundMode FBackground = TBackgroundMode::Opaque;
    QPoint FPosition;
};

} // namespace Vaqprint_ns
