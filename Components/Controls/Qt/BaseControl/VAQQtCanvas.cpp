// The Qt canvas: pens, brushes, fonts, shapes, text, clipping, check boxes and edges drawn with QPainter.
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"

#include <QFontMetrics>
#include <QPolygon>

namespace Vaqpaint_ns {

namespace {

QRect ToQRect(const TRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QString ToQString(const UnicodeString& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case TPenStyle::Dotted:
        return Qt::DotLine;
    case TPenStyle::Clear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

QColor QtColor(TColor colour) {
    const uint32_t rgb = Platform::ColorToRGB(colour);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TVAQQtCanvas::TVAQQtCanvas() : FPen(Qt::black), FBrush(Qt::white), FFontColour(Qt::black) {}

TVAQQtCanvas::TVAQQtCanvas(QPainter& painter)
    : FPainter(&painter),
      FPen(painter.pen()),
      FBrush(painter.brush()),
      FFont(painter.font()),
      FFontColour(painter.pen().color()) {}

TVAQQtCanvas::~TVAQQtCanvas() {
    End();
}

QImage TVAQQtCanvas::ImageOver(Platform::TBitmap& bitmap) {
    if (bitmap.Empty())
        return QImage();
    return QImage(reinterpret_cast<uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_RGB32);
}

QImage TVAQQtCanvas::ImageOver(const Platform::TBitmap& bitmap) {
    if (bitmap.Empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_RGB32);
}

void TVAQQtCanvas::Begin(Platform::TBitmap& target) {
    End();
    FPainter = &FOwnPainter;
    FImage = ImageOver(target);
    if (FImage.isNull())
        return;
    FPainter->begin(&FImage);
    FPainter->setPen(FPen);
    FPainter->setBrush(FBrush);
    FPainter->setFont(FFont);
    SetPenMode(FPenMode);
}

void TVAQQtCanvas::End() {
    // A painter the canvas was lent stays with its owner.
    if (FPainter == &FOwnPainter && FPainter->isActive())
        FPainter->end();
    FImage = QImage();
}

void TVAQQtCanvas::SetPen(TColor colour, int32_t width) {
    FPen = QPen(QtColor(colour), width);
    FPen.setStyle(QtPenStyle(FPenStyle));
    if (Active())
        FPainter->setPen(FPen);
}

void TVAQQtCanvas::SetPenStyle(TPenStyle style) {
    FPenStyle = style;
    FPen.setStyle(QtPenStyle(style));
    if (Active())
        FPainter->setPen(FPen);
}

void TVAQQtCanvas::SetPenMode(TPenMode mode) {
    FPenMode = mode;
    if (Active())
        FPainter->setCompositionMode(mode == TPenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                           : QPainter::CompositionMode_SourceOver);
}

void TVAQQtCanvas::SetBrush(TColor colour, bool clear) {
    FBrush = clear ? QBrush(Qt::NoBrush) : QBrush(QtColor(colour));
    if (Active())
        FPainter->setBrush(FBrush);
}

void TVAQQtCanvas::SetFont(const UnicodeString& name, int32_t sizePt, bool bold, bool italic, TColor colour) {
    FFont = QFont(ToQString(name), sizePt > 0 ? sizePt : -1, bold ? QFont::Bold : QFont::Normal, italic);
    FFontColour = QtColor(colour);
    if (Active())
        FPainter->setFont(FFont);
}

void TVAQQtCanvas::FillRect(const TRect& rect) {
    if (Active() && FBrush.style() != Qt::NoBrush)
        FPainter->fillRect(ToQRect(rect), FBrush);
}

void TVAQQtCanvas::Rectangle(const TRect& rect) {
    if (Active())
        FPainter->drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
}

void TVAQQtCanvas::Ellipse(const TRect& rect) {
    if (Active())
        FPainter->drawEllipse(ToQRect(rect).adjusted(0, 0, -1, -1));
}

void TVAQQtCanvas::Line(const TPoint& from, const TPoint& to) {
    if (Active())
        FPainter->drawLine(from.x, from.y, to.x, to.y);
}

void TVAQQtCanvas::Polygon(const std::vector<TPoint>& points) {
    if (!Active())
        return;
    QPolygon polygon;
    for (const TPoint& p : points)
        polygon << QPoint(p.x, p.y);
    FPainter->drawPolygon(polygon);
}

void TVAQQtCanvas::TextOut(int32_t x, int32_t y, const UnicodeString& text) {
    if (!Active())
        return;
    FPainter->save();
    FPainter->setPen(FFontColour);
    const QFontMetrics metrics(FFont);
    FPainter->drawText(x, y + metrics.ascent(), ToQString(text));
    FPainter->restore();
}

TPoint TVAQQtCanvas::TextExtent(const UnicodeString& text) {
    const QFontMetrics metrics(FFont);
    return TPoint{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void TVAQQtCanvas::SetClipRect(const TRect& clip) {
    if (Active())
        FPainter->setClipRect(ToQRect(clip));
}

void TVAQQtCanvas::RemoveClip() {
    if (Active())
        FPainter->setClipping(false);
}

void TVAQQtCanvas::DrawCheckBox(const TRect& rect, bool checked, bool enabled) {
    if (!Active())
        return;
    const QRect r = ToQRect(rect);
    const QColor frame = enabled ? QColor(Qt::black) : QColor(Qt::gray);
    FPainter->save();
    FPainter->fillRect(r, enabled ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    FPainter->setPen(frame);
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawRect(r.adjusted(0, 0, -1, -1));
    if (checked) {
        QPen tick(frame, std::max(1, r.width() / 8));
        FPainter->setPen(tick);
        FPainter->drawLine(r.left() + r.width() / 5, r.top() + r.height() / 2, r.left() + r.width() * 2 / 5,
                           r.bottom() - r.height() / 4);
        FPainter->drawLine(r.left() + r.width() * 2 / 5, r.bottom() - r.height() / 4, r.right() - r.width() / 5,
                           r.top() + r.height() / 4);
    }
    FPainter->restore();
}

void TVAQQtCanvas::DrawEdge(const TRect& rect, bool raised) {
    if (!Active())
        return;
    const QRect r = ToQRect(rect).adjusted(0, 0, -1, -1);
    const QColor light = QtColor(Platform::clBtnHighlight);
    const QColor dark = QtColor(Platform::clBtnShadow);
    FPainter->save();
    FPainter->setPen(raised ? light : dark);
    FPainter->drawLine(r.topLeft(), r.topRight());
    FPainter->drawLine(r.topLeft(), r.bottomLeft());
    FPainter->setPen(raised ? dark : light);
    FPainter->drawLine(r.bottomLeft(), r.bottomRight());
    FPainter->drawLine(r.topRight(), r.bottomRight());
    FPainter->restore();
}

} // namespace Vaqpaint_ns
