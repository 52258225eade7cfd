// The Qt canvas lent a painter that already draws (a view's cell): it draws with that painter in its coordinates,
// leaves it drawing when it ends, and follows the pen's style and mode.
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace Vaqpaint_ns;

int Inked(const QImage& Image, int Y) {
    int Count = 0;
    for (int X = 0; X < 10; ++X)
        Count += Image.pixelColor(X, Y) != QColor(Qt::white);
    return Count;
}

TEST(QtCanvas, ALentPainterDrawsAndStaysActive) {
    QImage Image(20, 10, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    {
        TVAQQtCanvas Canvas(Painter);
        EXPECT_TRUE(Canvas.Active());
        Canvas.SetBrush(Platform::clRed);
        Canvas.FillRect({15, 0, 20, 10});
        Canvas.SetPen(Platform::clBlack, 1);
        Canvas.SetPenStyle(TPenStyle::Clear);
        Canvas.Line({0, 2}, {10, 2});
        Canvas.SetPenStyle(TPenStyle::Solid);
        Canvas.SetPenMode(TPenMode::Copy);
        Canvas.Line({0, 5}, {10, 5});
        Canvas.End();
    }
    EXPECT_TRUE(Painter.isActive()) << "the lent painter stays with its owner";
    Painter.end();
    EXPECT_EQ(Image.pixelColor(17, 5), QColor(Qt::red));
    EXPECT_EQ(Inked(Image, 2), 0) << "a clear pen draws nothing";
    EXPECT_GE(Inked(Image, 5), 9);
}

} // namespace
