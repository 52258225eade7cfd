// The looks of faders (a track and a knob), display buttons (a face with three level bars) and button lists (a grid
// of buttons with their colours and texts, disabled ones dimmed, page dots) in the software-painted TFT scene.
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneListLooks.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLListParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"
#include "VAQUtil/VAQColors.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Vaqpxgl {

namespace listlooks_detail {

// Texts are cut to this many characters; no box shows more.
constexpr qsizetype kMaxTextLength = 256;
// A button list paints at most this many buttons a side, and a button text only from this height in pixels.
constexpr int64_t kMaxButtonsPerSide = 1024;
constexpr double kMinTextPixels = 4;

QColor Color(uint32_t argb) {
    return QColor::fromRgba(argb);
}

// Black on light colours, white on dark ones, with the colour's alpha.
uint32_t Contrast(uint32_t argb) {
    return (argb & 0xFF000000u) | (Vaqpaint_ns::IsLightARGB(argb | 0xFF000000u) ? 0x000000u : 0xFFFFFFu);
}

// The colour at half its alpha, blended with grey: a disabled button.
uint32_t Dimmed(uint32_t argb) {
    uint32_t out = ((argb >> 24) / 2) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((argb >> shift) & 0xFF) + 0x80) / 2) << shift;
    return out;
}

QString Text(const std::string& bytes) {
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(std::min(bytes.size(), size_t{4096})));
    text.truncate(kMaxTextLength);
    text.replace(QLatin1Char('\\'), QLatin1Char('\n'));
    return text;
}

void PaintCentredText(QPainter& painter, const QRectF& box, const QString& text, int32_t points, double sy,
                      const QString& family, uint32_t argb) {
    const double pixels = std::clamp(points * 4.0 / 3.0, 1.0, 1000.0) * std::abs(sy);
    if (text.isEmpty() || box.height() < kMinTextPixels || !std::isfinite(pixels))
        return;
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(pixels, box.height())))));
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(Color(argb));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void PaintFader(QPainter& painter, const TGLSceneElem& elem, const QRectF& box) {
    const auto main = elem.GetColors().Get(kGLColorMain);
    if (!main)
        return;
    // Along the longer side: a thin track through the middle, the knob a third of the way.
    const bool upright = box.height() >= box.width();
    const double across = upright ? box.width() : box.height();
    const double along = upright ? box.height() : box.width();
    const double track = std::max(1.0, across / 8);
    const double knob = std::max(1.0, along / 8);
    QRectF trackBox, knobBox;
    if (upright) {
        trackBox = QRectF(box.center().x() - track / 2, box.top(), track, box.height());
        knobBox = QRectF(box.left() + across * 0.15, box.top() + along / 3 - knob / 2, across * 0.7, knob);
    } else {
        trackBox = QRectF(box.left(), box.center().y() - track / 2, box.width(), track);
        knobBox = QRectF(box.left() + along * 2 / 3 - knob / 2, box.top() + across * 0.15, knob, across * 0.7);
    }
    painter.fillRect(trackBox.intersected(box), Color(Dimmed(*main)));
    painter.fillRect(knobBox.intersected(box), Color(*main));
}

void PaintDisplayButton(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double sy,
                        const QString& family) {
    const auto main = elem.GetColors().Get(kGLColorMain);
    if (!main)
        return;
    painter.fillRect(box, Color(*main));
    const uint32_t ink = Contrast(*main);
    // Three short bars at the bottom, their heights from the display's first settings (1: full).
    const TGLSceneDisplay* display = elem.GetDisplay();
    const double barWidth = box.width() / 10;
    const double barTop = box.top() + box.height() * 0.6;
    const double barRoom = box.height() * 0.3;
    for (int bar = 0; bar < 3; ++bar) {
        const int32_t level = display != nullptr ? display->GetFirst(bar).value_or(0) : 0;
        const double share = std::clamp(static_cast<double>(level), 0.0, 1.0) * (0.5 + 0.25 * bar);
        const QRectF bar_box(box.center().x() + (bar - 1.5) * barWidth * 1.5, barTop + barRoom * (1 - share), barWidth,
                             barRoom * share);
        painter.fillRect(bar_box.intersected(box), Color(ink));
    }
    const QRectF textBox(box.left(), box.top(), box.width(), box.height() * 0.6);
    PaintCentredText(painter, textBox, Text(elem.GetText().GetText()), elem.GetFontSize() > 0 ? elem.GetFontSize() : 9,
                     sy, family, ink);
}

void PaintButtonList(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double sx, double sy,
                     const QString& family) {
    if (const auto back = elem.GetColors().Get(0))
        painter.fillRect(box, Color(*back));
    const TGLSceneButtonList* list = elem.GetButtonList();
    if (list == nullptr)
        return;
    const auto [bw, bh] = list->GetButtonSize();
    const auto [gx, gy] = list->GetSpacing();
    const double width = bw * std::abs(sx), height = bh * std::abs(sy);
    const double stepX = width + std::max(0.0f, gx) * std::abs(sx), stepY = height + std::max(0.0f, gy) * std::abs(sy);
    if (!(width > 0) || !(height > 0) || !std::isfinite(stepX) || !std::isfinite(stepY))
        return;
    // Only the buttons that begin inside the box.
    const int64_t columns =
        std::min<int64_t>({std::max(0, list->GetColumns()), kMaxButtonsPerSide, int64_t(box.width() / stepX) + 1});
    const int64_t rows =
        std::min<int64_t>({std::max(0, list->GetRows()), kMaxButtonsPerSide, int64_t(box.height() / stepY) + 1});
    const auto main = elem.GetColors().Get(kGLColorSecond);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            const int64_t number = row * std::max(0, list->GetColumns()) + column + 1;
            if (number > TGLSceneButtonList::kMaxButtons)
                break;
            const TGLSceneButtonList::TButton button = list->GetButton(static_cast<int32_t>(number));
            const QRectF face(box.left() + column * stepX, box.top() + row * stepY, width, height);
            const uint32_t colour = button.Color.value_or(main.value_or(0xFF808080));
            const uint32_t fill = button.Enabled ? colour : Dimmed(colour);
            painter.fillRect(face.intersected(box), Color(fill));
            PaintCentredText(painter, face, Text(button.Text), button.FontSize > 0 ? button.FontSize : 9, sy, family,
                             Contrast(fill));
        }
    }
    if (list->GetPageNumbers() && main) {
        // Two dots at the bottom: the page shown and the next.
        const double dot = std::max(2.0, std::min(box.width(), box.height()) / 20);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int page = 0; page < 2; ++page) {
            const QRectF spot(box.center().x() + (page == 0 ? -2 : 1) * dot, box.bottom() - 2 * dot, dot, dot);
            if (page == 0)
                painter.fillRect(spot, Color(*main));
            else
                painter.fillRect(spot, Color(Dimmed(*main)));
        }
    }
    painter.restore();
}

} // namespace listlooks_detail

bool PaintListLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double sx, double sy,
                   const QString& family) {
    switch (elem.GetKind()) {
    case kGLElemFader:
        listlooks_detail::PaintFader(painter, elem, box);
        return true;
    case kGLElemDisplayButton:
        listlooks_detail::PaintDisplayButton(painter, elem, box, sy, family);
        return true;
    case kGLElemButtonList:
        listlooks_detail::PaintButtonList(painter, elem, box, sx, sy, family);
        return true;
    default:
        return false;
    }
}

} // namespace Vaqpxgl
