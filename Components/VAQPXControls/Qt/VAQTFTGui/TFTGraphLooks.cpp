// The looks of analogue clocks (face, marks, hands and centre dot), filter graphs (the bands' response curve with a
// marker per band) and dynamics graphs (a transfer line with a knee).
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTGraphLooks.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLGraphParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace Vaqpxgl {

namespace graphlooks {

// The frequency axis of a filter graph (Hz, logarithmic) and its gain range (dB either side of 0).
constexpr double kLowHz = 20.0;
constexpr double kHighHz = 20000.0;
constexpr double kGainRange = 18.0;
// The dynamics graph: input from -60 dB to 0, its knee at -20 dB, above it a ratio of 4 to 1.
constexpr double kFloorDb = -60.0;
constexpr double kKneeDb = -20.0;
constexpr double kRatio = 4.0;

QColor Colour(uint32_t argb) {
    return QColor::fromRgba(argb);
}

QPen Pen(uint32_t argb, double width) {
    QPen pen(Colour(argb));
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// One band as this look reads the value handed to the library: the frequency in the low 16 bits; above them the
// gain in tenths of a dB (a signed byte), a width step (4 bits) and the on bit.
struct TBand {
    double Hz = 1000;
    double GainDb = 0;
    double Octaves = 1;
    bool On = false;
};

TBand ReadBand(uint32_t value) {
    TBand band;
    band.Hz = std::clamp(static_cast<double>(value & 0xFFFF), kLowHz, kHighHz);
    band.GainDb = static_cast<int8_t>((value >> 16) & 0xFF) / 10.0;
    band.Octaves = 0.5 + ((value >> 24) & 0xF) / 4.0;
    band.On = ((value >> 28) & 0x1) != 0;
    return band;
}

double Response(const TGLSceneFilterGraph& filter, double hz) {
    double gain = 0;
    for (uint32_t n = 0; n < TGLSceneFilterGraph::kBands; ++n) {
        const std::optional<uint32_t> value = filter.GetBand(n);
        if (!value)
            continue;
        const TBand band = ReadBand(*value);
        if (!band.On)
            continue;
        const double distance = std::log2(hz / band.Hz) / band.Octaves;
        gain += band.GainDb * std::exp(-distance * distance);
    }
    return std::clamp(gain, -kGainRange, kGainRange);
}

double X(const QRectF& box, double hz) {
    return box.left() + box.width() * std::log(hz / kLowHz) / std::log(kHighHz / kLowHz);
}

double Y(const QRectF& box, double gainDb) {
    return box.top() + box.height() * (0.5 - gainDb / (2 * kGainRange));
}

void PaintFilter(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double unit) {
    const TGLSceneFilterGraph* filter = elem.GetFilterGraph();
    const std::optional<uint32_t> main = elem.GetColors().Get(kGLColorMain);
    const QRectF inner = box.adjusted(unit, unit, -unit, -unit);
    if (inner.width() < 1 || inner.height() < 1)
        return;
    const int steps = std::clamp(static_cast<int>(inner.width()), 2, 4000);
    if (main) {
        QPolygonF curve;
        for (int step = 0; step <= steps; ++step) {
            const double hz = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(step) / steps);
            curve << QPointF(X(inner, hz), Y(inner, filter != nullptr ? Response(*filter, hz) : 0.0));
        }
        painter.setPen(Pen(*main, unit));
        painter.drawPolyline(curve);
    }
    if (filter == nullptr)
        return;
    const double size = std::max(3.0, 3 * unit);
    painter.setPen(Qt::NoPen);
    for (uint32_t n = 0; n < TGLSceneFilterGraph::kBands; ++n) {
        const std::optional<uint32_t> value = filter->GetBand(n);
        const std::optional<uint32_t> colour = filter->GetBandColor(n);
        if (!value || !colour || *colour == 0)
            continue;
        const TBand band = ReadBand(*value);
        const QPointF at(X(inner, band.Hz), Y(inner, Response(*filter, band.Hz)));
        painter.fillRect(QRectF(at.x() - size / 2, at.y() - size / 2, size, size), Colour(*colour));
    }
}

void PaintDynamics(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double unit) {
    const std::optional<uint32_t> main = elem.GetColors().Get(kGLColorMain);
    const QRectF inner = box.adjusted(unit, unit, -unit, -unit);
    if (!main || inner.width() < 1 || inner.height() < 1)
        return;
    auto at = [&](double inDb, double outDb) {
        return QPointF(inner.left() + inner.width() * (inDb - kFloorDb) / -kFloorDb,
                       inner.bottom() - inner.height() * (outDb - kFloorDb) / -kFloorDb);
    };
    const QPolygonF line{at(kFloorDb, kFloorDb), at(kKneeDb, kKneeDb), at(0, kKneeDb - kKneeDb / kRatio)};
    painter.setPen(Pen(*main, unit));
    painter.drawPolyline(line);
}

void PaintClock(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double unit) {
    const double radius = std::min(box.width(), box.height()) / 2 - unit;
    if (radius < 2)
        return;
    const QPointF centre = box.center();
    const std::optional<uint32_t> fill = elem.GetColors().Get(1);
    const std::optional<uint32_t> hands = elem.GetColors().Get(kGLColorSecond);
    const std::optional<uint32_t> dot = elem.GetColors().Get(kGLColorMain);
    if (fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colour(*fill));
        painter.drawEllipse(centre, radius, radius);
        painter.setBrush(Qt::NoBrush);
    }
    const TGLSceneAnalogClock* clock = elem.GetAnalogClock();
    const TGLSceneAnalogClock::TTime time =
        clock != nullptr && clock->GetTime() ? *clock->GetTime() : TGLSceneAnalogClock::TTime{};
    // A direction in degrees clockwise from twelve o'clock.
    auto point = [&](double degrees, double length) {
        const double angle = degrees * std::numbers::pi / 180.0;
        return QPointF(centre.x() + std::sin(angle) * length, centre.y() - std::cos(angle) * length);
    };
    if (hands) {
        painter.setPen(Pen(*hands, std::max(1.0, unit)));
        for (int mark = 0; mark < 12; ++mark)
            painter.drawLine(point(mark * 30.0, radius * 0.85), point(mark * 30.0, radius * 0.98));
        const double seconds = std::min<double>(time.Second, 59);
        const double minutes = std::min<double>(time.Minute, 59) + seconds / 60.0;
        const double hours = std::fmod(std::min<double>(time.Hour, 23), 12.0) + minutes / 60.0;
        painter.setPen(Pen(*hands, std::max(2.0, 3 * unit)));
        painter.drawLine(centre, point(hours * 30.0, radius * 0.5));
        painter.setPen(Pen(*hands, std::max(1.0, 2 * unit)));
        painter.drawLine(centre, point(minutes * 6.0, radius * 0.8));
        painter.setPen(Pen(*hands, std::max(1.0, unit * 0.5)));
        painter.drawLine(centre, point(seconds * 6.0, radius * 0.9));
    }
    if (dot) {
        const double size = std::max(1.5, radius * 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colour(*dot));
        painter.drawEllipse(centre, size, size);
        painter.setBrush(Qt::NoBrush);
    }
}

} // namespace graphlooks

bool PaintGraphLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double unit) {
    const int32_t kind = elem.GetKind();
    if (kind != kGLElemAnalogClock && kind != kGLElemFilterGraph && kind != kGLElemDynGraph)
        return false;
    if (box.width() < 1 || box.height() < 1)
        return true;
    unit = std::isfinite(unit) ? std::clamp(unit, 1.0, 100.0) : 1.0;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    if (kind == kGLElemAnalogClock)
        graphlooks::PaintClock(painter, elem, box, unit);
    else if (kind == kGLElemFilterGraph)
        graphlooks::PaintFilter(painter, elem, box, unit);
    else
        graphlooks::PaintDynamics(painter, elem, box, unit);
    painter.restore();
    return true;
}

} // namespace Vaqpxgl
