// The unit painter's canvas on a QPainter (TUPQtCanvas): the painter's shapes, texts, pictures, key faces and TFT
// views drawn with Qt, key faces and views through the installed drawers.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCanvas.h"

#include <QFont>
#include <QPainter>

namespace Pxd_ns {

// Draws on a painter that is active for the canvas's life; the canvas neither begins nor ends it. Usable on a render
// thread: it touches no widget.
class TUPQtCanvas : public IUPCanvas {
public:
    TUPQtCanvas(QPainter& Painter, const QString& FontFamily, bool HighQuality);

    void Save() override { FPainter.save(); }
    void Restore() override { FPainter.restore(); }
    TUPMatrix GetTransform() const override;
    void SetTransform(const TUPMatrix& M) override;
    void Clear(uint32_t Argb) override;
    void FillRect(const TUPRectF& R, const TUPBrush& B) override;
    void DrawRect(const TUPRectF& R, const TUPPen& P) override;
    void FillEllipse(const TUPRectF& R, const TUPBrush& B) override;
    void DrawEllipse(const TUPRectF& R, const TUPPen& P) override;
    void FillPolygon(const std::vector<Platform::TPointF>& Points, const TUPBrush& B) override;
    void DrawPolygon(const std::vector<Platform::TPointF>& Points, const TUPPen& P) override;
    void FillPie(const TUPRectF& R, float StartDeg, float SweepDeg, const TUPBrush& B) override;
    void DrawLine(Platform::TPointF A, Platform::TPointF B, const TUPPen& P) override;
    void DrawText(const UnicodeString& Text, const TUPRectF& DeviceRect, int32_t PixelSize, TUPAlign H, TUPAlign V,
                  uint32_t Argb) override;
    TUPRectF MeasureText(const UnicodeString& Text, int32_t PixelSize) override;
    void DrawImage(const Platform::TBitmap& Image, const TUPRectF& R) override;
    void ClipRect(const TUPRectF& R) override;
    void DrawKeyFace(const TKeyDrawInfo& Info, Platform::TPointF Centre, const TUPKeyFaceOptions& Options) override;
    void DrawTFTView(ITFTView* View, const Platform::TRect& DeviceRect) override;

private:
    QPen MakePen(const TUPPen& P) const;
    QBrush MakeBrush(const TUPBrush& B, const QRectF& Shape) const;
    // Fills the shape; a hatch first lays its back colour.
    template <class F>
    void Fill(const TUPBrush& B, const QRectF& Shape, F&& Draw);

    QPainter& FPainter;
    QFont FFont;
};

} // namespace Pxd_ns
