// The printer canvas over a QPainter.
#include "Components/Controls/Qt/Printers/VAQQtPrintCanvas.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Vaqprint_ns {

QColor PrintColor(Platform::TColor Color) {
    const uint32_t Rgb = Platform::ColorToRGB(Color);
    return QColor(Rgb & 0xFF, (Rgb >> 8) & 0xFF, (Rgb >> 16) & 0xFF);
}

QFont CellHeightFont(const TPrintFont& Font) {
    QFont Result(Vaqforms_ns::ToQString(Font.Family));
    Result.setBold(Font.Bold);
    Result.setItalic(Font.Italic);
    Result.setHintingPreference(QFont::PreferNoHinting);
    const int32_t Height = std::clamp(Font.Height, 1, 100000);
    // The cell is a fixed multiple of the em size; measured once at a large size, then corrected by a pixel.
    QFont Probe = Result;
    Probe.setPixelSize(1000);
    const QFontMetricsF Measure(Probe);
    const double Ratio = std::max(0.1, (Measure.ascent() + Measure.descent()) / 1000.0);
    int Size = std::max(1, static_cast<int>(std::lround(Height / Ratio)));
    for (int Step = 0; Step < 4; ++Step) {
        Result.setPixelSize(Size);
        const QFontMetricsF Cell(Result);
        const double Got = Cell.ascent() + Cell.descent();
        if (Got > Height + 1 && Size > 1)
            --Size;
        else if (Got < Height - 1)
            ++Size;
        else
            break;
    }
    Result.setPixelSize(Size);
    return Result;
}

void TVAQQtPrintCanvas::Attach(QPainter* Painter) {
    FPainter = Painter;
    if (FPainter == nullptr)
        return;
    ApplyPen();
    ApplyBrush();
    ApplyFont();
    SetBackgroundMode(FBackground);
}

void TVAQQtPrintCanvas::ApplyPen() {
    if (FPainter == nullptr)
        return;
    QPen Pen(PrintColor(FPenColor));
    Pen.setWidth(std::max(1, FPenWidth));
    Pen.setCapStyle(Qt::FlatCap);
    Pen.setJoinStyle(Qt::MiterJoin);
    FPainter->setPen(Pen);
}

void TVAQQtPrintCanvas::ApplyBrush() {
    if (FPainter == nullptr)
        return;
    FPainter->setBrush(FBrushClear ? QBrush(Qt::NoBrush) : QBrush(PrintColor(FBrushColor)));
}

void TVAQQtPrintCanvas::ApplyFont() {
    if (FPainter != nullptr)
        FPainter->setFont(FQtFont);
}

void TVAQQtPrintCanvas::SetPen(Platform::TColor Color, int32_t Width) {
    FPenColor = Color;
    FPenWidth = Width;
    ApplyPen();
}

void TVAQQtPrintCanvas::SetBrush(Platform::TColor Color, bool Clear) {
    FBrushColor = Color;
    FBrushClear = Clear;
    ApplyBrush();
}

void TVAQQtPrintCanvas::SetFont(const TPrintFont& Font) {
    // Pages switch between a few fonts: each is measured once.
    auto Known = std::find_if(FFonts.begin(), FFonts.end(), [&](const auto& Entry) { return Entry.first == Font; });
    if (Known == FFonts.end()) {
        if (FFonts.size() >= 16)
            FFonts.erase(FFonts.begin());
        FFonts.emplace_back(Font, CellHeightFont(Font));
        Known = std::prev(FFonts.end());
    }
    FQtFont = Known->second;
    FFont = Font;
    ApplyFont();
}

void TVAQQtPrintCanvas::SetBackgroundMode(TBackgroundMode Mode) {
    FBackground = Mode;
    if (FPainter == nullptr)
        return;
    FPainter->setBackgroundMode(Mode == TBackgroundMode::Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    FPainter->setBackground(QBrush(Qt::white));
}

void TVAQQtPrintCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (FPainter == nullptr || X2 <= X1 || Y2 <= Y1)
        return;
    // The right and bottom edges lie outside: the outline runs on the last pixels inside.
    FPainter->drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void TVAQQtPrintCanvas::MoveTo(int32_t X, int32_t Y) {
    FPosition = QPoint(X, Y);
}

void TVAQQtPrintCanvas::LineTo(int32_t X, int32_t Y) {
    const QPoint To(X, Y);
    if (FPainter != nullptr)
        FPainter->drawLine(FPosition, To);
    FPosition = To;
}

void TVAQQtPrintCanvas::TextOut(int32_t X, int32_t Y, const UnicodeString& Text) {
    if (FPainter == nullptr || Text.empty())
        return;
    const QFontMetrics Metrics(FQtFont, FPainter->device());
    FPainter->drawText(QPoint(X, Y + Metrics.ascent()), Vaqforms_ns::ToQString(Text));
}

void TVAQQtPrintCanvas::TextRect(const Platform::TRect& Clip, int32_t X, int32_t Y, const UnicodeString& Text) {
    if (FPainter == nullptr)
        return;
    const QRect Area(Clip.left, Clip.top, std::max(0, Clip.Width()), std::max(0, Clip.Height()));
    if (!FBrushClear)
        FPainter->fillRect(Area, PrintColor(FBrushColor));
    FPainter->save();
    FPainter->setClipRect(Area, Qt::IntersectClip);
    TextOut(X, Y, Text);
    FPainter->restore();
}

Platform::TPoint TVAQQtPrintCanvas::TextExtent(const UnicodeString& Text) {
    const QFontMetrics Metrics(FQtFont, FPainter != nullptr ? FPainter->device() : nullptr);
    return {Metrics.horizontalAdvance(Vaqforms_ns::ToQString(Text)), Metrics.ascent() + Metrics.descent()};
}

bool TVAQQtPrintCanvas::StretchImage(const Platform::TBitmap& Bitmap, const Platform::TRect& Source,
                                     const Platform::TRect& Target) {
    if (FPainter == nullptr || Bitmap.Empty() || Source.IsEmpty() || Target.IsEmpty())
        return false;
    const QRect From = QRect(Source.left, Source.top, Source.Width(), Source.Height())
                           .intersected(QRect(0, 0, Bitmap.Width(), Bitmap.Height()));
    if (From.isEmpty())
        return false;
    const QImage Image(reinterpret_cast<const uchar*>(Bitmap.ScanLine(0)), Bitmap.Width(), Bitmap.Height(),
                       static_cast<qsizetype>(Bitmap.Width()) * 4, QImage::Format_ARGB32);
    FPainter->drawImage(QRect(Target.left, Target.top, Target.Width(), Target.Height()), Image, From);
    return true;
}

void TVAQQtPrintCanvas::FrameRectF(float Left, float Top, float Right, float Bottom) {
    if (FPainter == nullptr)
        return;
    FPainter->save();
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawRect(QRectF(QPointF(Left, Top), QPointF(Right, Bottom)));
    FPainter->restore();
}

void TVAQQtPrintCanvas::HandOff(std::u16string_view, const std::function<void(void*)>& Draw) {
    if (FPainter == nullptr || !Draw)
        return;
    FPainter->save();
    Draw(FPainter);
    FPainter->restore();
}

} // namespace Vaqprint_ns
