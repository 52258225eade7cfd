// The Qt canvas of the drawn controls: a QPainter on a QImage over a layer's pixels.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace Vaqpaint_ns {

// Draws with Qt into the bound layer. Usable on any thread: it touches no widget and no style.
class TVAQQtCanvas : public IVAQCanvas {
public:
    TVAQQtCanvas();
    // A canvas over a painter that is already drawing (a view's cell): it draws with that painter, in the painter's
    // coordinates, and leaves it active when it ends. Begin binds the canvas to a bitmap of its own again.
    explicit TVAQQtCanvas(QPainter& painter);
    ~TVAQQtCanvas() override;

    void Begin(Platform::TBitmap& target) override;
    void End() override;
    bool Active() const override { return FPainter->isActive(); }
    void SetPen(TColor colour, int32_t width) override;
    void SetPenStyle(TPenStyle style) override;
    void SetPenMode(TPenMode mode) override;
    void SetBrush(TColor colour, bool clear = false) override;
    void SetFont(const UnicodeString& name, int32_t sizePt, bool bold, bool italic, TColor colour) override;
    void FillRect(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void Ellipse(const TRect& rect) override;
    void Line(const TPoint& from, const TPoint& to) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void TextOut(int32_t x, int32_t y, const UnicodeString& text) override;
    TPoint TextExtent(const UnicodeString& text) override;
    void SetClipRect(const TRect& clip) override;
    void RemoveClip() override;
    void DrawCheckBox(const TRect& rect, bool checked, bool enabled) override;
    void DrawEdge(const TRect& rect, bool raised) override;

    // A QImage that shares the bitmap's pixels (read and write).
    static QImage ImageOver(Platform::TBitmap& bitmap);
    // A read-only QImage over the bitmap's pixels.
    static QImage ImageOver(const Platform::TBitmap& bitmap);

private:
    QImage FImage;
    QPainter FOwnPainter;
    QPainter* FPainter = &FOwnPainter; // the own painter, or the one lent
    QPen FPen;
    QBrush FBrush;
    QFont FFont;
    QColor FFontColour;
    TPenStyle FPenStyle = TPenStyle::Solid;
    TPenMode FPenMode = TPenMode::Copy;
};

QColor QtColor(TColor colour);

} // namespace Vaqpaint_ns
