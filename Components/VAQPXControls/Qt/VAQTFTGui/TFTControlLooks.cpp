// The looks of parameter displays (a framed box with the function number), encoders and aux sends (a knob ring,
// the function line above it, value and unit inside), compressors (a transfer curve over a scale under a top band)
// and up/down controls (the label beside two arrow buttons).
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTControlLooks.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace Vaqpxgl {

namespace looks {

// The knob's sweep: from the lower left (225 degrees) clockwise through the top to the lower right.
constexpr double kSweepStart = 225.0;
constexpr double kSweepSpan = -270.0;

QColor Colour(uint32_t argb) {
    return QColor::fromRgba(argb);
}

// Black or white, whichever reads better on the colour.
QColor Contrast(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r * 299 + g * 587 + b * 114 >= 128000 ? QColor(Qt::black) : QColor(Qt::white);
}

double Fraction(float value) {
    return std::isfinite(value) ? std::clamp(static_cast<double>(value), 0.0, 1.0) : 0.0;
}

QString Decode(const std::string& utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QLatin1Char('\\'), QLatin1Char('\n'));
    return text;
}

// The element's font size in pixels, no taller than the room given.
int FontPixels(const TGLSceneElem& elem, const TControlLookContext& context, double room) {
    const double units = std::clamp(elem.GetFontSize() * 4.0 / 3.0, 1.0, 1000.0);
    return std::max(1, static_cast<int>(std::lround(std::min(units * std::abs(context.Sy), std::max(1.0, room)))));
}

void DrawText(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour, int pixels,
              const QString& family, Qt::Alignment alignment) {
    if (text.isEmpty() || box.width() < 1 || box.height() < 1)
        return;
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, alignment, text);
}

// A frame of the given width inside the box.
void Frame(QPainter& painter, const QRectF& box, double width, const QColor& colour) {
    const double w = std::min(width, box.width() / 2), h = std::min(width, box.height() / 2);
    painter.fillRect(QRectF(box.left(), box.top(), box.width(), h), colour);
    painter.fillRect(QRectF(box.left(), box.bottom() - h, box.width(), h), colour);
    painter.fillRect(QRectF(box.left(), box.top(), w, box.height()), colour);
    painter.fillRect(QRectF(box.right() - w, box.top(), w, box.height()), colour);
}

double Unit(const TControlLookContext& context) {
    return std::max(1.0, std::min(std::abs(context.Sx), std::abs(context.Sy)));
}

void PaintParamDisplay(QPainter& painter, const TGLSceneElem& elem, const QRectF& box,
                       const TControlLookContext& context, uint32_t main) {
    Frame(painter, box, Unit(context), Colour(main));
    const TGLSceneParamDisplay* part = elem.GetParamDisplay();
    if (part == nullptr)
        return;
    QString text = QString::number(part->GetFunction());
    if (!part->GetFunctionText().empty())
        text += QLatin1Char(' ') + Decode(part->GetFunctionText());
    const QRectF inner = box.adjusted(2 * Unit(context), 0, -2 * Unit(context), 0);
    DrawText(painter, inner, text, Colour(main), FontPixels(elem, context, box.height() * 0.8), context.Family,
             Qt::AlignCenter);
}

void PaintKnob(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, const TControlLookContext& context,
               uint32_t main) {
    const TGLSceneEncoder* part = elem.GetEncoder();
    // The function line over the knob: the encoder's line, else the element's text.
    const std::string& function = part != nullptr ? part->GetFunctionLine().GetText() : elem.GetText().GetText();
    const int linePixels = FontPixels(elem, context, box.height() / 4);
    const double band = std::min(box.height() / 4, linePixels * 1.3);
    DrawText(painter, QRectF(box.left(), box.top(), box.width(), band), Decode(function), Colour(main), linePixels,
             context.Family, Qt::AlignHCenter | Qt::AlignTop);

    const QRectF knob(box.left(), box.top() + band, box.width(), box.height() - band);
    const double radius = std::min(knob.width(), knob.height()) / 2 * 0.9;
    if (radius < 1)
        return;
    const QPointF centre = knob.center();
    const double pen = std::max(1.0, radius * 0.12);
    const QRectF ring(centre.x() - radius + pen / 2, centre.y() - radius + pen / 2, 2 * radius - pen, 2 * radius - pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (elem.GetKind() == kGLElemAuxOldStyle) {
        painter.setPen(QPen(Colour(main), pen));
        painter.drawEllipse(ring);
    } else {
        // A thin track with the value's arc filled over it from the sweep's start.
        painter.setPen(QPen(Colour(main), std::max(1.0, pen / 3)));
        painter.drawArc(ring, static_cast<int>(kSweepStart * 16), static_cast<int>(kSweepSpan * 16));
        const double value = part != nullptr ? Fraction(part->GetValuePosition()[0]) : 0.0;
        painter.setPen(QPen(Colour(main), pen, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ring, static_cast<int>(kSweepStart * 16), static_cast<int>(kSweepSpan * value * 16));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (part == nullptr)
        return;
    // Value and unit inside the ring, centred at the height the value position gives.
    const QString lines = Decode(part->GetValueLine().GetText() + "\\" + part->GetUnitLine().GetText()).trimmed();
    const int pixels = FontPixels(elem, context, radius * 0.6);
    const double at = knob.top() + knob.height() * Fraction(part->GetValuePosition()[1]);
    const double inner = radius - pen;
    DrawText(painter, QRectF(centre.x() - inner, at - inner, 2 * inner, 2 * inner), lines, Colour(main), pixels,
             context.Family, Qt::AlignCenter);
}

void PaintCompressor(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, const TControlLookContext& context,
                     uint32_t main) {
    const double unit = Unit(context);
    const double band = std::max(unit, box.height() / 8);
    if (const std::optional<uint32_t> top = elem.GetColors().Get(kGLColorTopRange))
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), band), Colour(*top));
    const QRectF graph = box.adjusted(2 * unit, band + 2 * unit, -2 * unit, -2 * unit);
    if (graph.width() < 2 || graph.height() < 2)
        return;
    if (const std::optional<uint32_t> scale = elem.GetColors().Get(kGLColorSecond)) {
        Frame(painter, graph, unit, Colour(*scale));
        for (int n = 1; n < 4; ++n) {
            painter.fillRect(QRectF(graph.left() + graph.width() * n / 4, graph.top(), unit, graph.height()),
                             Colour(*scale));
            painter.fillRect(QRectF(graph.left(), graph.top() + graph.height() * n / 4, graph.width(), unit),
                             Colour(*scale));
        }
    }
    // Output over input: one to one up to the threshold, a quarter of the rise above it.
    const double threshold = 0.6;
    const double end = threshold + (1 - threshold) / 4;
    QPolygonF curve;
    curve << QPointF(graph.left(), graph.bottom())
          << QPointF(graph.left() + graph.width() * threshold, graph.bottom() - graph.height() * threshold)
          << QPointF(graph.right(), graph.bottom() - graph.height() * end);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Colour(main), std::max(1.0, 2 * unit), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPolyline(curve);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void PaintUpDown(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, const TControlLookContext& context,
                 uint32_t main) {
    const bool filled = elem.GetBackgroundFlag() != nullptr && elem.GetBackgroundFlag()->Get();
    if (filled)
        painter.fillRect(box, Colour(main));
    const QColor ink = filled ? Contrast(main) : Colour(main);
    const double unit = Unit(context);
    const double side = std::min(box.height(), box.width() / 4);
    if (side >= 3) {
        for (int n = 0; n < 2; ++n) {
            const QRectF button(box.right() - (2 - n) * side, box.top() + (box.height() - side) / 2, side, side);
            Frame(painter, button, unit, ink);
            const QRectF arrow = button.adjusted(side / 4, side / 4, -side / 4, -side / 4);
            QPolygonF triangle;
            if (n == 0)
                triangle << QPointF(arrow.left(), arrow.bottom()) << QPointF(arrow.center().x(), arrow.top())
                         << QPointF(arrow.right(), arrow.bottom());
            else
                triangle << QPointF(arrow.left(), arrow.top()) << QPointF(arrow.center().x(), arrow.bottom())
                         << QPointF(arrow.right(), arrow.top());
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawPolygon(triangle);
            painter.setBrush(Qt::NoBrush);
        }
    }
    const QRectF label(box.left() + 2 * unit, box.top(), box.width() - 2 * side - 3 * unit, box.height());
    DrawText(painter, label, Decode(elem.GetText().GetText()), ink, FontPixels(elem, context, box.height()),
             context.Family, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace looks

bool PaintControlLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box,
                      const TControlLookContext& context) {
    const int32_t kind = elem.GetKind();
    if (kind != kGLElemParamDisplay && kind != kGLElemAuxNewStyle && kind != kGLElemAuxOldStyle &&
        kind != kGLElemCompressor && kind != kGLElemUpDown)
        return false;
    const std::optional<uint32_t> main = elem.GetColors().Get(kGLColorMain);
    if (!main || box.width() < 1 || box.height() < 1)
        return true;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    switch (kind) {
    case kGLElemParamDisplay:
        looks::PaintParamDisplay(painter, elem, box, context, *main);
        break;
    case kGLElemCompressor:
        looks::PaintCompressor(painter, elem, box, context, *main);
        break;
    case kGLElemUpDown:
        looks::PaintUpDown(painter, elem, box, context, *main);
        break;
    default:
        looks::PaintKnob(painter, elem, box, context, *main);
        break;
    }
    painter.restore();
    return true;
}

} // namespace Vaqpxgl
