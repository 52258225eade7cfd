// The key face drawer: cap, frame, bevel gradients, lamp, lit faces, label lines and display keys.
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQKeyFaceDrawer.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQUtil/VAQColors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Pxd_ns {

namespace {

constexpr float CornerRadius = 35.0f;
constexpr uint32_t LitWhite = 0xFFFFFFFF;
constexpr uint32_t LitRed = 0xFFFF0000;
constexpr uint32_t MinFontPoints = 1;
constexpr uint32_t MaxFontPoints = 200;

// The blend of every bevel gradient: factor of the way from the dark colour to the face colour at each position.
constexpr std::array<std::pair<double, double>, 8> BevelBlend{
    {{0, 0}, {0.2, 0}, {0.25, 0.01}, {0.3, 0.1}, {0.6, 0.8}, {0.65, 0.95}, {0.7, 1}, {1, 1}}};
// The display key's screen: factors from 0xFF0F0F0F towards 0xFF404040.
constexpr std::array<std::pair<double, double>, 5> ScreenBlend{{{0, 0}, {0.09, 0.9}, {0.12, 0.2}, {0.9, 0.9}, {1, 0}}};

QColor Colour(uint32_t Argb) {
    return QColor::fromRgba(Argb);
}

// d + f (c - d) per channel; the alpha of c.
QColor Towards(uint32_t Dark, uint32_t Face, double Factor) {
    const auto Channel = [&](int Shift) {
        const int D = static_cast<int>((Dark >> Shift) & 0xFF);
        const int C = static_cast<int>((Face >> Shift) & 0xFF);
        return std::clamp(KeyRound(D + Factor * (C - D)), 0, 255);
    };
    return QColor(Channel(16), Channel(8), Channel(0), static_cast<int>(Face >> 24));
}

template <size_t N>
QLinearGradient Blended(QPointF From, QPointF To, uint32_t Dark, uint32_t Face,
                        const std::array<std::pair<double, double>, N>& Blend) {
    QLinearGradient Gradient(From, To);
    for (const auto& [Position, Factor] : Blend)
        Gradient.setColorAt(Position, Towards(Dark, Face, Factor));
    return Gradient;
}

// The rectangle, or its rounded form (radius 35) for a key with round corners.
QPainterPath Shape(const QRectF& R, bool Round) {
    QPainterPath Path;
    if (Round)
        Path.addRoundedRect(R, CornerRadius, CornerRadius);
    else
        Path.addRect(R);
    return Path;
}

bool Usable(float Value) {
    return std::isfinite(Value) && Value > 0;
}

QFont LabelFamily() {
    // Looked up once: the font database does not change while the program runs.
    static const bool HasArial = QFontDatabase::families().contains(QStringLiteral("Arial"));
    QFont Font;
    if (HasArial) {
        Font.setFamily(QStringLiteral("Arial"));
    } else {
        Font.setStyleHint(QFont::SansSerif);
        Font.setFamilies({QStringLiteral("sans-serif")});
    }
    return Font;
}

void DrawDisplayKey(QPainter& Painter, const QRectF& Face, const TKeyDrawInfo& Info, const TKeyFaceOptions& Options) {
    const bool Round = (Info.Flags & TKeyDrawInfo::kdfRoundCorners) != 0;
    // Top to bottom; the gamma-corrected blend is drawn linearly.
    Painter.fillPath(Shape(Face, Round),
                     Blended(Face.topLeft(), Face.bottomLeft(), 0xFF0F0F0F, 0xFF404040, ScreenBlend));
    const double Middle = Face.top() + Face.height() / 2;
    QPen Line(Colour(0xFFFFFFFF));
    Line.setWidthF(2.0 * Options.Scale);
    Line.setCapStyle(Qt::FlatCap);
    Painter.setPen(Line);
    Painter.drawLine(QPointF(Face.left(), Middle), QPointF(Face.right(), Middle));
    const Hwinfo_ns::THWPictureRef& Picture = Info.Bitmaps.Picture();
    if (Picture && !Picture->Empty()) {
        const QRectF Lower(Face.left(), Middle, Face.width(), Face.height() / 2);
        Painter.drawImage(Lower, Vaqpaint_ns::TVAQQtCanvas::ImageOver(static_cast<const Platform::TBitmap&>(*Picture)));
    }
}

} // namespace

void TVAQKeyFaceDrawer::DrawKeyFace(QPainter& Painter, const TKeyDrawInfo& Info, QPointF Centre,
                                    const TKeyFaceOptions& Options) {
    const float W = Info.Width, H = Info.Height, IW = Info.InnerWidth, IH = Info.InnerHeight, B = Info.BorderSize;
    if (!Usable(W) || !Usable(H) || !Usable(IW) || !Usable(IH) || !std::isfinite(B) || B < 0) {
        VAQLog(0x402,
               u"TVAQKeyFaceDrawer::DrawKeyFace - key face %.1f x %.1f (inner %.1f x %.1f, border %.1f) not drawn",
               double{W}, double{H}, double{IW}, double{IH}, double{B});
        return;
    }
    const double Cx = Centre.x(), Cy = Centre.y();
    const QRectF Face(Cx - IW / 2.0, Cy - IH / 2.0, IW, IH);
    const bool Round = (Info.Flags & TKeyDrawInfo::kdfRoundCorners) != 0;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Painter.setPen(Qt::NoPen);
    if ((Info.Flags & TKeyDrawInfo::kdfDisplayKey) != 0) {
        DrawDisplayKey(Painter, Face, Info, Options);
        Painter.restore();
        return;
    }
    const uint32_t Flags = Options.BaseOptions;
    if ((Flags & TKeyFaceOptions::kfoCap) != 0) {
        const uint32_t C = (Flags & TKeyFaceOptions::kfoLit) == 0      ? Info.FaceColor
                           : (Flags & TKeyFaceOptions::kfoLitRed) != 0 ? LitRed
                                                                       : LitWhite;
        Painter.fillPath(Shape(QRectF(Cx - (W + B) / 2.0, Cy - (H + B) / 2.0, W + B, H + B), Round),
                         Colour(Info.BorderColor));
        const QRectF Outer(Cx - W / 2.0, Cy - H / 2.0, W, H);
        // A face larger than its cap leaves no room for a bevel.
        if ((Flags & TKeyFaceOptions::kfoBevel) != 0 && IW <= W && IH <= H) {
            const double Side = (W - IW) / 2.0, Band = (H - IH) / 2.0;
            const uint32_t Half = Vaqpaint_ns::ScaleARGB(C, -50.0f), Deep = Vaqpaint_ns::ScaleARGB(C, -80.0f);
            const struct {
                QPolygonF Trapezoid;
                QPointF Dark, Light;
                uint32_t From;
            } Sides[] = {
                {QPolygonF({Outer.topLeft(), Face.topLeft(), Face.bottomLeft(), Outer.bottomLeft()}),
                 {Outer.left(), Cy},
                 {Outer.left() + Side, Cy},
                 Half},
                {QPolygonF({Outer.topLeft(), Outer.topRight(), Face.topRight(), Face.topLeft()}),
                 {Cx, Outer.top()},
                 {Cx, Outer.top() + Band},
                 Half},
                {QPolygonF({Outer.topRight(), Outer.bottomRight(), Face.bottomRight(), Face.topRight()}),
                 {Outer.right(), Cy},
                 {Outer.right() - Side, Cy},
                 Deep},
                {QPolygonF({Outer.bottomLeft(), Face.bottomLeft(), Face.bottomRight(), Outer.bottomRight()}),
                 {Cx, Outer.bottom()},
                 {Cx, Outer.bottom() - Band},
                 Deep},
            };
            for (const auto& S : Sides) {
                if (S.Dark == S.Light)
                    continue;
                QPainterPath Path;
                Path.addPolygon(S.Trapezoid);
                Path.closeSubpath();
                Painter.fillPath(Path, Blended(S.Dark, S.Light, S.From, C, BevelBlend));
            }
        } else {
            Painter.fillPath(Shape(Outer, Round), Colour(Info.FrameColor));
        }
        Painter.fillPath(Shape(Face, Round), Colour(C));
        if ((Flags & TKeyFaceOptions::kfoLamp) != 0 && IW == IH) {
            QLinearGradient Lamp(Face.topLeft(), Face.bottomRight());
            Lamp.setColorAt(0, Colour(Vaqpaint_ns::ScaleARGB(C, -15.0f)));
            Lamp.setColorAt(1, Colour(Vaqpaint_ns::ScaleARGB(C, 25.0f)));
            const double Radius = 0.4 * IW;
            QPainterPath Circle;
            Circle.addEllipse(QPointF(Cx, Cy), Radius, Radius);
            Painter.fillPath(Circle, Lamp);
        }
    }
    if ((Flags & TKeyFaceOptions::kfoLabel) != 0)
        DrawKeyLabel(Painter, Face, Info, Options);
    Painter.restore();
}

void DrawKeyLabel(QPainter& Painter, const QRectF& Face, const TKeyDrawInfo& Info, const TKeyFaceOptions& Options) {
    const uint32_t Count = Info.Text.Count();
    if (Count == 0 || !Face.isValid())
        return;
    const double Scale = std::isfinite(Options.Scale) && Options.Scale > 0 ? Options.Scale : 1.0;
    const double Size = std::clamp(Info.FontSize, MinFontPoints, MaxFontPoints) * Scale;
    QFont Font = LabelFamily();
    Font.setPixelSize(std::max(1, KeyRound(Size)));
    Font.setBold((Info.FontStyle & 1) != 0);
    Font.setItalic((Info.FontStyle & 2) != 0);
    const double LineHeight = QFontMetricsF(Font).lineSpacing();
    const double Top = Face.center().y() - Count * LineHeight / 2;
    Painter.save();
    Painter.setClipRect(Face, Qt::IntersectClip);
    Painter.setFont(Font);
    Painter.setPen(Colour(Info.TextColor));
    for (uint32_t I = 0; I < Count; ++I) {
        const std::u16string_view Line = Info.Text.Line(I);
        const QRectF Row(Face.left(), Top + I * LineHeight, Face.width(), LineHeight);
        Painter.drawText(Row, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         QString::fromUtf16(Line.data(), static_cast<qsizetype>(Line.size())));
    }
    Painter.restore();
}

void DrawKey(QPainter& Painter, QPointF Centre, IKey* Key, const TKeyFaceOptions& Options) {
    if (Key == nullptr)
        return;
    TKeyDrawInfo Info;
    Info.FaceColor = Vaqpaint_ns::GetPaletteColor(0, 0xFFDDDDDD);
    Info.Owner = Key;
    ReadKeyTypeShape(Key, Info);
    IPXObject* Object = Key->AsPXObject();
    ReadKeyFontOptions(Object, Info, u"FontOptions");
    ReadKeyLabel(Object != nullptr ? Object->AsPropertyManager() : nullptr, Info.Text);
    KeyFaceDrawer().DrawKeyFace(Painter, Info, Centre, Options);
}

} // namespace Pxd_ns
