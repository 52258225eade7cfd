// Key faces: 500 bevelled faces with their lamp and a two-line label drawn by the key face drawer into a 1920 x 1080
// image, against drawing the same rectangles, gradients, ellipses and texts with a bare QPainter in the same run.
#include "Alternate.h"

#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQKeyFaceDrawer.h"
#include "VAQUtil/VAQColors.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Pxd_ns;

constexpr int kFaces = 500;
constexpr int kColumns = 25;

// The centre of face i, 0.1 mm at 0.4 px per unit: 25 x 20 keys of 198 units.
QPointF CentreOf(int I) {
    return QPointF((I % kColumns) * 198 + 99, (I / kColumns) * 198 + 99);
}

TKeyDrawInfo Face() {
    TKeyDrawInfo Info;
    Info.FaceColor = 0xFFC08040;
    Info.Text.Assign(u"Ch 12\\Mute", u'\\');
    return Info;
}

void Faces(QImage& Image, const TKeyDrawInfo& Info, const TKeyFaceOptions& Options) {
    QPainter Painter(&Image);
    Painter.scale(0.38, 0.38);
    TVAQKeyFaceDrawer Drawer;
    for (int I = 0; I < kFaces; ++I)
        Drawer.DrawKeyFace(Painter, Info, CentreOf(I), Options);
}

// The same primitives, with the same brushes and font, drawn directly.
void Bare(QImage& Image, const TKeyDrawInfo& Info, const TKeyFaceOptions& Options) {
    QPainter Painter(&Image);
    Painter.scale(0.38, 0.38);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.setPen(Qt::NoPen);
    QFont Font;
    Font.setPixelSize(static_cast<int>(Info.FontSize * Options.Scale + 0.5f));
    Painter.setFont(Font);
    const double Line = QFontMetricsF(Font).lineSpacing();
    const QColor C = QColor::fromRgba(Info.FaceColor);
    for (int I = 0; I < kFaces; ++I) {
        const QPointF P = CentreOf(I);
        const double Cx = P.x(), Cy = P.y();
        Painter.fillRect(QRectF(Cx - 99, Cy - 99, 198, 198), Qt::black);
        const QRectF Outer(Cx - 95, Cy - 95, 190, 190), Inner(Cx - 80.5, Cy - 80.5, 161, 161);
        const QPointF Corners[4][4] = {
            {Outer.topLeft(), Inner.topLeft(), Inner.bottomLeft(), Outer.bottomLeft()},
            {Outer.topLeft(), Outer.topRight(), Inner.topRight(), Inner.topLeft()},
            {Outer.topRight(), Outer.bottomRight(), Inner.bottomRight(), Inner.topRight()},
            {Outer.bottomLeft(), Inner.bottomLeft(), Inner.bottomRight(), Outer.bottomRight()}};
        const QPointF Ends[4][2] = {{{Outer.left(), Cy}, {Inner.left(), Cy}},
                                    {{Cx, Outer.top()}, {Cx, Inner.top()}},
                                    {{Outer.right(), Cy}, {Inner.right(), Cy}},
                                    {{Cx, Outer.bottom()}, {Cx, Inner.bottom()}}};
        for (int S = 0; S < 4; ++S) {
            QLinearGradient G(Ends[S][0], Ends[S][1]);
            for (double Stop : {0.0, 0.2, 0.25, 0.3, 0.6, 0.65, 0.7, 1.0})
                G.setColorAt(Stop, C.darker(100 + static_cast<int>(100 * (1 - Stop))));
            QPainterPath Path;
            Path.addPolygon(QPolygonF({Corners[S][0], Corners[S][1], Corners[S][2], Corners[S][3]}));
            Path.closeSubpath();
            Painter.fillPath(Path, G);
        }
        QPainterPath FacePath;
        FacePath.addRect(Inner);
        Painter.fillPath(FacePath, C);
        QLinearGradient Lamp(Inner.topLeft(), Inner.bottomRight());
        Lamp.setColorAt(0, C.darker(118));
        Lamp.setColorAt(1, C.lighter(125));
        QPainterPath Circle;
        Circle.addEllipse(P, 64.4, 64.4);
        Painter.fillPath(Circle, Lamp);
        Painter.save();
        Painter.setClipRect(Inner, Qt::IntersectClip);
        Painter.setPen(Qt::black);
        for (int L = 0; L < 2; ++L)
            Painter.drawText(QRectF(Inner.left(), Cy - Line + L * Line, Inner.width(), Line),
                             Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                             L == 0 ? QStringLiteral("Ch 12") : QStringLiteral("Mute"));
        Painter.restore();
    }
}

void BM_KeyFaces(benchmark::State& State) {
    QImage Image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const TKeyDrawInfo Info = Face();
    TKeyFaceOptions Options = TKeyFaceOptions::ForDpi(96);
    Options.Scale = 254.0f / 96;
    BenchAlternate::Run(
        State, "500 key faces / bare QPainter", [&] { Faces(Image, Info, Options); },
        [&] { Bare(Image, Info, Options); });
}
BENCHMARK(BM_KeyFaces)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("key face drawer / bare QPainter, target 1.3x");
    benchmark::Shutdown();
    return 0;
}
