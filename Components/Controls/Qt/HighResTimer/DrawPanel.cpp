// The panel that leaves its painting to an event.
#include "Components/Controls/Qt/HighResTimer/DrawPanel.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Platform/Graphics.h"

#include <QPainter>

namespace Vaqtimer_ns {

TDrawPanel::TDrawPanel(QWidget* parent) : QWidget(parent), Color(palette().color(QPalette::Window)) {}

void TDrawPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Platform::TRect rect{0, 0, width(), height()};
    if (!OnDraw) {
        painter.fillRect(0, 0, width(), height(), Color);
        return;
    }
    if (width() <= 0 || height() <= 0)
        return;
    rect = {BorderWidth, BorderWidth, width() - BorderWidth, height() - BorderWidth};
    // The handler draws into a buffer that starts with the panel's colour.
    Platform::TBitmap buffer;
    buffer.SetSize(width(), height());
    Vaqpaint_ns::TVAQQtCanvas canvas;
    canvas.Begin(buffer);
    canvas.SetBrush(static_cast<Platform::TColor>(Color.red() | Color.green() << 8 | Color.blue() << 16));
    canvas.FillRect({0, 0, width(), height()});
    OnDraw(this, canvas, rect);
    canvas.End();
    painter.drawImage(0, 0, Vaqpaint_ns::TVAQQtCanvas::ImageOver(buffer));
}

} // namespace Vaqtimer_ns
