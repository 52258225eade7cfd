// The looks of parameter displays, encoders, aux sends, compressors and up/down controls in the software-painted
// TFT scene.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace Vaqpxgl {

class TGLSceneElem;

// What a look takes of the painting: the page-to-pixel scales and the font family of the scene.
struct TControlLookContext {
    double Sx = 1;
    double Sy = 1;
    QString Family;
};

// Paints the element's look into its box (pixels), never outside it. False for a kind without a look here.
bool PaintControlLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box,
                      const TControlLookContext& context);

} // namespace Vaqpxgl
