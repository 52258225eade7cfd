// The meter looks: the caption below in the meter's main colour, bars split at the top range into the low and the
// high colour, scales in the main colour, the loudness mark and the VU needles on their arc.
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTMeterLooks.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace Vaqpxgl {

namespace meterlook {

// The PPM scale in dB, the VU scale in VU; levels come in hundredths.
constexpr double kPPMLow = -60, kPPMHigh = 10;
constexpr double kVULow = -20, kVUHigh = 3;
// The caption's size when the element has none.
constexpr int32_t kCaptionPoints = 9;
// The dB marks of the scales.
constexpr std::array<double, 6> kMarks = {-60, -40, -20, -10, 0, 10};

double Clamp01(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

// A level in hundredths of a dB as a part of the PPM scale.
double PPMPart(double level) {
    return Clamp01((level / 100 - kPPMLow) / (kPPMHigh - kPPMLow));
}

// The part of the scale above which the high colour shows: "toprange" dB below 0 dB.
double TopPart(std::optional<std::array<double, 2>> range) {
    const double dB = range ? std::clamp((*range)[0], 0.0, -kPPMLow) : 0.0;
    return PPMPart(-dB * 100);
}

struct TColours {
    std::optional<uint32_t> Main, Low, High;
};

void Fill(QPainter& painter, const QRectF& rect, std::optional<uint32_t> colour) {
    if (colour && rect.width() > 0 && rect.height() > 0)
        painter.fillRect(rect, QColor::fromRgba(*colour));
}

// A vertical bar filled from the bottom to the part, low colour below the top part, high colour above.
void Bar(QPainter& painter, const QRectF& lane, double part, double top, const TColours& colours) {
    const double bottom = lane.bottom(), height = lane.height();
    const double split = std::min(part, top);
    Fill(painter, QRectF(QPointF(lane.left(), bottom - split * height), QPointF(lane.right(), bottom)), colours.Low);
    if (part > top)
        Fill(painter,
             QRectF(QPointF(lane.left(), bottom - part * height), QPointF(lane.right(), bottom - top * height)),
             colours.High);
}

// Bars side by side in the area, a small gap between them.
void Bars(QPainter& painter, const QRectF& area, const std::vector<double>& parts, double top,
          const TColours& colours) {
    const double count = static_cast<double>(parts.size());
    const double gap = std::max(1.0, area.width() * 0.08);
    const double width = (area.width() - gap * (count + 1)) / count;
    if (width <= 0)
        return;
    for (size_t n = 0; n < parts.size(); ++n)
        Bar(painter, QRectF(area.left() + gap + n * (width + gap), area.top(), width, area.height()), parts[n], top,
            colours);
}

// A scale at the left of the area: its spine and a tick at each mark, one pixel thick. Answers the area right of it.
QRectF Scale(QPainter& painter, const QRectF& area, std::optional<uint32_t> colour) {
    const QRectF strip(area.left(), area.top(), area.width() * 0.25, area.height());
    const double px = 1;
    Fill(painter, QRectF(strip.right() - px, strip.top(), px, strip.height()), colour);
    for (double mark : kMarks) {
        const double y = std::min(strip.bottom() - px, strip.bottom() - PPMPart(mark * 100) * strip.height());
        Fill(painter, QRectF(strip.left() + strip.width() * 0.4, y, strip.width() * 0.6, px), colour);
    }
    return QRectF(QPointF(strip.right(), area.top()), area.bottomRight());
}

std::optional<std::array<double, 2>> Op(const TGLSceneMeterPart* part, uint32_t op) {
    return part != nullptr ? part->Get(op) : std::nullopt;
}

void PaintPPM(QPainter& painter, const TGLSceneElem& elem, QRectF area, const TColours& colours) {
    const TGLScenePPMMeter* part = elem.GetPPMMeter();
    const auto flags = Op(part, 1);
    const uint32_t bits = flags ? static_cast<uint32_t>((*flags)[0]) : 0x1F;
    if ((bits & 0x8) != 0)
        area = Scale(painter, area, colours.Main);
    const auto levels = Op(part, 2);
    if (!levels)
        return;
    std::vector<double> parts{PPMPart((*levels)[0])};
    if ((bits & 0x2) != 0)
        parts.push_back(PPMPart((*levels)[1]));
    Bars(painter, area, parts, TopPart(Op(part, 4)), colours);
}

void PaintPPM51(QPainter& painter, const TGLSceneElem& elem, QRectF area, const TColours& colours) {
    const TGLScenePPM51Meter* part = elem.GetPPM51Meter();
    area = Scale(painter, area, colours.Main);
    if (part == nullptr)
        return;
    std::vector<double> parts;
    for (const std::optional<int32_t>& level : part->GetChannelLevels())
        parts.push_back(level ? PPMPart(*level) : 0.0);
    Bars(painter, area, parts, TopPart(Op(part, 2)), colours);
}

void PaintLoudness(QPainter& painter, const TGLSceneElem& elem, QRectF area, const TColours& colours) {
    const TGLSceneLoudnessMeter* part = elem.GetLoudnessMeter();
    area = Scale(painter, area, colours.Main);
    // The bar in the middle half, the mark to its right.
    const QRectF lane(area.left() + area.width() * 0.2, area.top(), area.width() * 0.45, area.height());
    if (const auto level = Op(part, 0))
        Bar(painter, lane, Clamp01((*level)[0] / 1000), 1.0, colours);
    if (const auto mark = Op(part, 3); mark && colours.High) {
        const double y = area.bottom() - Clamp01((*mark)[0] / 1000) * area.height();
        const double size = std::min(area.width() * 0.3, area.height() * 0.5);
        const double x = lane.right() + 1;
        const QPolygonF triangle({QPointF(x, y), QPointF(x + size, y - size / 2), QPointF(x + size, y + size / 2)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(*colours.High));
        painter.drawPolygon(triangle);
        painter.setBrush(Qt::NoBrush);
    }
}

void PaintVU(QPainter& painter, const TGLSceneElem& elem, const QRectF& area, const TColours& colours) {
    const TGLScenePPMMeter* part = elem.GetPPMMeter();
    const QPointF pivot(area.center().x(), area.bottom() - 1);
    const double radius = std::min(area.width() / 2 - 1, area.height() - 2);
    if (radius < 1)
        return;
    // The arc from 150 to 30 degrees.
    if (colours.Main) {
        painter.setPen(QPen(QColor::fromRgba(*colours.Main), 1));
        painter.drawArc(QRectF(pivot.x() - radius, pivot.y() - radius, 2 * radius, 2 * radius), 30 * 16, 120 * 16);
    }
    const auto levels = Op(part, 2);
    if (!levels)
        return;
    const std::optional<uint32_t> needles[2] = {colours.Low, colours.High};
    for (int n = 0; n < 2; ++n) {
        if (!needles[n])
            continue;
        const double part01 = Clamp01(((*levels)[n] / 100 - kVULow) / (kVUHigh - kVULow));
        const double angle = (150 - part01 * 120) * std::numbers::pi / 180;
        const double length = radius * 0.9;
        painter.setPen(QPen(QColor::fromRgba(*needles[n]), 1));
        painter.drawLine(pivot, QPointF(pivot.x() + length * std::cos(angle), pivot.y() - length * std::sin(angle)));
    }
    painter.setPen(Qt::NoPen);
}

} // namespace meterlook

bool IsMeterKind(int32_t kind) {
    return kind == kGLElemPPM || kind == kGLElemPPM51 || kind == kGLElemPPMLU || kind == kGLElemVUMeter;
}

void PaintMeterLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double unitX, double unitY,
                    const QString& family) {
    if (box.width() < 2 || box.height() < 2)
        return;
    const TGLSceneColors& set = elem.GetColors();
    const meterlook::TColours colours{set.Get(elem.GetKind() == kGLElemPPM51 ? kGLColorMain : kGLColorSecond),
                                      set.Get(kGLColorMeterLow), set.Get(kGLColorMeterHigh)};
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    QRectF area = box;
    const std::string& caption = elem.GetText().GetText();
    if (!caption.empty() && colours.Main) {
        const int32_t points = elem.GetFontSize() > 0 ? elem.GetFontSize() : meterlook::kCaptionPoints;
        const double pixels = std::clamp(points * 4.0 / 3.0, 1.0, 1000.0) * std::abs(unitY);
        const double height = std::min(box.height() / 4, pixels * 1.3);
        const QRectF strip(box.left(), box.bottom() - height, box.width(), height);
        QFont font(family);
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(pixels, 1e6)))));
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(*colours.Main));
        QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
        text.replace(QLatin1Char('\\'), QLatin1Char(' '));
        painter.drawText(strip, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
        area.setBottom(strip.top());
    }
    // A margin of one unit all round.
    const double mx = std::min(std::abs(unitX), area.width() / 4), my = std::min(std::abs(unitY), area.height() / 4);
    area.adjust(mx, my, -mx, -my);
    switch (elem.GetKind()) {
    case kGLElemPPM:
        meterlook::PaintPPM(painter, elem, area, colours);
        break;
    case kGLElemPPM51:
        meterlook::PaintPPM51(painter, elem, area, colours);
        break;
    case kGLElemPPMLU:
        meterlook::PaintLoudness(painter, elem, area, colours);
        break;
    case kGLElemVUMeter:
        meterlook::PaintVU(painter, elem, area, colours);
        break;
    default:
        break;
    }
    painter.restore();
}

} // namespace Vaqpxgl
