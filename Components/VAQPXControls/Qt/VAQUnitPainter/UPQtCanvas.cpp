// The unit painter's canvas on a QPainter.
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPQtCanvas.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace Pxd_ns {

namespace {

QRectF Q(const TUPRectF& R) {
    return QRectF(R.X, R.Y, R.W, R.H);
}

QPolygonF Q(const std::vector<Platform::TPointF>& Points) {
    QPolygonF Out;
    Out.reserve(static_cast<qsizetype>(Points.size()));
    for (const Platform::TPointF& P : Points)
        Out << QPointF(P.X, P.Y);
    return Out;
}

QString Q(const UnicodeString& Text) {
    return QString::fromUtf16(Text.data(), Text.Length());
}

QColor QtArgb(uint32_t Value) {
    return QColor::fromRgba(Value);
}

Qt::Alignment Align(TUPAlign H, TUPAlign V) {
    Qt::Alignment A = H == TUPAlign::Near ? Qt::AlignLeft : H == TUPAlign::Far ? Qt::AlignRight : Qt::AlignHCenter;
    return A | (V == TUPAlign::Near ? Qt::AlignTop : V == TUPAlign::Far ? Qt::AlignBottom : Qt::AlignVCenter);
}

} // namespace

TUPQtCanvas::TUPQtCanvas(QPainter& Painter, const QString& FontFamily, bool HighQuality) : FPainter(Painter) {
    FFont.setFamily(FontFamily);
    FPainter.setRenderHint(QPainter::Antialiasing, HighQuality);
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, HighQuality);
}

TUPMatrix TUPQtCanvas::GetTransform() const {
    const QTransform T = FPainter.worldTransform();
    TUPMatrix M;
    M.M11 = T.m11();
    M.M12 = T.m12();
    M.M21 = T.m21();
    M.M22 = T.m22();
    M.Dx = T.dx();
    M.Dy = T.dy();
    return M;
}

void TUPQtCanvas::SetTransform(const TUPMatrix& M) {
    FPainter.setWorldTransform(QTransform(M.M11, M.M12, M.M21, M.M22, M.Dx, M.Dy));
}

void TUPQtCanvas::Clear(uint32_t Argb) {
    FPainter.save();
    FPainter.resetTransform();
    FPainter.setCompositionMode(QPainter::CompositionMode_Source);
    FPainter.fillRect(QRect(0, 0, FPainter.device()->width(), FPainter.device()->height()), QtArgb(Argb));
    FPainter.restore();
}

QPen TUPQtCanvas::MakePen(const TUPPen& P) const {
    QPen Pen(QtArgb(P.Color));
    // A pen thinner than one device pixel is drawn one pixel wide.
    const double Device = P.Width * std::sqrt(std::abs(FPainter.worldTransform().determinant()));
    if (Device < 1.0) {
        Pen.setWidth(0);
        Pen.setCosmetic(true);
    } else {
        Pen.setWidthF(P.Width);
    }
    return Pen;
}

QBrush TUPQtCanvas::MakeBrush(const TUPBrush& B, const QRectF& Shape) const {
    switch (B.Kind) {
    case TUPBrush::ubLinearGradient: {
        const QRectF Box = B.Box.IsEmpty() ? Shape : QRectF(B.Box.left, B.Box.top, B.Box.Width(), B.Box.Height());
        // 45 degrees along the box: from its top left towards its bottom right (angle-scaled), or along the
        // diagonal of a square over the box's width.
        const QPointF Start = Box.topLeft();
        const QPointF End = B.AngleScaled ? Box.bottomRight() : Box.topLeft() + QPointF(Box.width(), Box.width());
        QLinearGradient G(Start, End);
        G.setColorAt(0, QtArgb(B.Color));
        if (B.SigmaBell) {
            // A bell with its peak at the middle (focus 0.5) reaching half of the end colour (scale 0.5).
            const QColor From = QtArgb(B.Color), To = QtArgb(B.Color2);
            G.setColorAt(0.5, QColor::fromRgbF((From.redF() + To.redF()) / 2, (From.greenF() + To.greenF()) / 2,
                                               (From.blueF() + To.blueF()) / 2, (From.alphaF() + To.alphaF()) / 2));
            G.setColorAt(1, From);
        } else {
            G.setColorAt(1, QtArgb(B.Color2));
        }
        return QBrush(G);
    }
    case TUPBrush::ubHatch:
        return QBrush(QtArgb(B.Color), Qt::DiagCrossPattern);
    case TUPBrush::ubSolid:
        break;
    }
    return QBrush(QtArgb(B.Color));
}

template <class F>
void TUPQtCanvas::Fill(const TUPBrush& B, const QRectF& Shape, F&& Draw) {
    FPainter.setPen(Qt::NoPen);
    if (B.Kind == TUPBrush::ubHatch) {
        FPainter.setBrush(QtArgb(B.Color2));
        Draw();
    }
    FPainter.setBrush(MakeBrush(B, Shape));
    Draw();
}

void TUPQtCanvas::FillRect(const TUPRectF& R, const TUPBrush& B) {
    Fill(B, Q(R), [&] { FPainter.drawRect(Q(R)); });
}

void TUPQtCanvas::DrawRect(const TUPRectF& R, const TUPPen& P) {
    FPainter.setPen(MakePen(P));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawRect(Q(R));
}

void TUPQtCanvas::FillEllipse(const TUPRectF& R, const TUPBrush& B) {
    Fill(B, Q(R), [&] { FPainter.drawEllipse(Q(R)); });
}

void TUPQtCanvas::DrawEllipse(const TUPRectF& R, const TUPPen& P) {
    FPainter.setPen(MakePen(P));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawEllipse(Q(R));
}

void TUPQtCanvas::FillPolygon(const std::vector<Platform::TPointF>& Points, const TUPBrush& B) {
    const QPolygonF Poly = Q(Points);
    Fill(B, Poly.boundingRect(), [&] { FPainter.drawPolygon(Poly); });
}

void TUPQtCanvas::DrawPolygon(const std::vector<Platform::TPointF>& Points, const TUPPen& P) {
    FPainter.setPen(MakePen(P));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawPolygon(Q(Points));
}

void TUPQtCanvas::FillPie(const TUPRectF& R, float StartDeg, float SweepDeg, const TUPBrush& B) {
    // Qt counts angles anticlockwise in sixteenths of a degree.
    const int Start = static_cast<int>(std::lround(-StartDeg * 16)),
              Span = static_cast<int>(std::lround(-SweepDeg * 16));
    Fill(B, Q(R), [&] { FPainter.drawPie(Q(R), Start, Span); });
}

void TUPQtCanvas::DrawLine(Platform::TPointF A, Platform::TPointF B, const TUPPen& P) {
    FPainter.setPen(MakePen(P));
    FPainter.drawLine(QPointF(A.X, A.Y), QPointF(B.X, B.Y));
}

void TUPQtCanvas::DrawText(const UnicodeString& Text, const TUPRectF& DeviceRect, int32_t PixelSize, TUPAlign H,
                           TUPAlign V, uint32_t Argb) {
    FPainter.save();
    FPainter.resetTransform();
    QFont Font = FFont;
    Font.setPixelSize(std::max(1, PixelSize));
    FPainter.setFont(Font);
    FPainter.setPen(QtArgb(Argb));
    FPainter.drawText(Q(DeviceRect), static_cast<int>(Align(H, V)) | Qt::TextSingleLine | Qt::TextDontClip, Q(Text));
    FPainter.restore();
}

TUPRectF TUPQtCanvas::MeasureText(const UnicodeString& Text, int32_t PixelSize) {
    QFont Font = FFont;
    Font.setPixelSize(std::max(1, PixelSize));
    const QRectF R = QFontMetricsF(Font).boundingRect(Q(Text));
    return {0, 0, static_cast<float>(R.width()), static_cast<float>(R.height())};
}

void TUPQtCanvas::DrawImage(const Platform::TBitmap& Image, const TUPRectF& R) {
    if (Image.Empty())
        return;
    FPainter.drawImage(Q(R), Vaqpaint_ns::TVAQQtCanvas::ImageOver(Image));
}

void TUPQtCanvas::ClipRect(const TUPRectF& R) {
    FPainter.setClipRect(Q(R), Qt::IntersectClip);
}

void TUPQtCanvas::DrawKeyFace(const TKeyDrawInfo& Info, Platform::TPointF Centre, const TUPKeyFaceOptions& Options) {
    FPainter.save();
    KeyFaceDrawer().DrawKeyFace(FPainter, Info, QPointF(Centre.X, Centre.Y), Options);
    FPainter.restore();
}

void TUPQtCanvas::DrawTFTView(ITFTView* View, const Platform::TRect& DeviceRect) {
    FPainter.save();
    FPainter.resetTransform();
    TFTViewDrawer().DrawView(FPainter, View,
                             QRect(DeviceRect.left, DeviceRect.top, DeviceRect.Width(), DeviceRect.Height()));
    FPainter.restore();
}

} // namespace Pxd_ns
