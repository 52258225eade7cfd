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

} // namespace

QColor QtColor(TColor colour) {
    const uint32_t rgb = Platform::ColorToRGB(colour);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TVAQQtCanvas::TVAQQtCanvas() : pen_(Qt::black), brush_(Qt::white), fontColour_(Qt::black) {}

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
    image_ = ImageOver(target);
    if (image_.isNull())
        return;
    painter_.begin(&image_);
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
    painter_.setFont(font_);
}

void TVAQQtCanvas::End() {
    if (painter_.isActive())
        painter_.end();
    image_ = QImage();
}

void TVAQQtCanvas::SetPen(TColor colour, int32_t width) {
    pen_ = QPen(QtColor(colour), width);
    if (Active())
        painter_.setPen(pen_);
}

void TVAQQtCanvas::SetBrush(TColor colour, bool clear) {
    brush_ = clear ? QBrush(Qt::NoBrush) : QBrush(QtColor(colour));
    if (Active())
        painter_.setBrush(brush_);
}

void TVAQQtCanvas::SetFont(const UnicodeString& name, int32_t sizePt, bool bold, bool italic, TColor colour) {
    font_ = QFont(ToQString(name), sizePt > 0 ? sizePt : -1, bold ? QFont::Bold : QFont::Normal, italic);
    fontColour_ = QtColor(colour);
    if (Active())
        painter_.setFont(font_);
}

void TVAQQtCanvas::FillRect(const TRect& rect) {
    if (Active() && brush_.style() != Qt::NoBrush)
        painter_.fillRect(ToQRect(rect), brush_);
}

void TVAQQtCanvas::Rectangle(const TRect& rect) {
    if (Active())
        painter_.drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
}

void TVAQQtCanvas::Ellipse(const TRect& rect) {
    if (Active())
        painter_.drawEllipse(ToQRect(rect).adjusted(0, 0, -1, -1));
}

void TVAQQtCanvas::Line(const TPoint& from, const TPoint& to) {
    if (Active())
        painter_.drawLine(from.x, from.y, to.x, to.y);
}

void TVAQQtCanvas::Polygon(const std::vector<TPoint>& points) {
    if (!Active())
        return;
    QPolygon polygon;
    for (const TPoint& p : points)
        polygon << QPoint(p.x, p.y);
    painter_.drawPolygon(polygon);
}

void TVAQQtCanvas::TextOut(int32_t x, int32_t y, const UnicodeString& text) {
    if (!Active())
        return;
    painter_.save();
    painter_.setPen(fontColour_);
    const QFontMetrics metrics(font_);
    painter_.drawText(x, y + metrics.ascent(), ToQString(text));
    painter_.restore();
}

TPoint TVAQQtCanvas::TextExtent(const UnicodeString& text) {
    const QFontMetrics metrics(font_);
    return TPoint{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void TVAQQtCanvas::SetClipRect(const TRect& clip) {
    if (Active())
        painter_.setClipRect(ToQRect(clip));
}

void TVAQQtCanvas::RemoveClip() {
    if (Active())
        painter_.setClipping(false);
}

void TVAQQtCanvas::DrawCheckBox(const TRect& rect, bool checked, bool enabled) {
    if (!Active())
        return;
    const QRect r = ToQRect(rect);
    const QColor frame = enabled ? QColor(Qt::black) : QColor(Qt::gray);
    painter_.save();
    painter_.fillRect(r, enabled ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    painter_.setPen(frame);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(r.adjusted(0, 0, -1, -1));
    if (checked) {
        QPen tick(frame, std::max(1, r.width() / 8));
        painter_.setPen(tick);
        painter_.drawLine(r.left() + r.width() / 5, r.top() + r.height() / 2, r.left() + r.width() * 2 / 5,
                          r.bottom() - r.height() / 4);
        painter_.drawLine(r.left() + r.width() * 2 / 5, r.bottom() - r.height() / 4, r.right() - r.width() / 5,
                          r.top() + r.height() / 4);
    }
    painter_.restore();
}

void TVAQQtCanvas::DrawEdge(const TRect& rect, bool raised) {
    if (!Active())
        return;
    const QRect r = ToQRect(rect).adjusted(0, 0, -1, -1);
    const QColor light = QtColor(Platform::clBtnHighlight);
    const QColor dark = QtColor(Platform::clBtnShadow);
    painter_.save();
    painter_.setPen(raised ? light : dark);
    painter_.drawLine(r.topLeft(), r.topRight());
    painter_.drawLine(r.topLeft(), r.bottomLeft());
    painter_.setPen(raised ? dark : light);
    painter_.drawLine(r.bottomLeft(), r.bottomRight());
    painter_.drawLine(r.topRight(), r.bottomRight());
    painter_.restore();
}

} // namespace Vaqpaint_ns
