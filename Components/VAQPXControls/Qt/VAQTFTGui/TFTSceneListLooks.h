// The looks of faders, display buttons and button lists in the software-painted TFT scene.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace Vaqpxgl {

class TGLSceneElem;

// Paints the look of a fader, display button or button list into its box (pixels, sx and sy pixels per page unit),
// never outside it. False for any other kind.
bool PaintListLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double sx, double sy,
                   const QString& family);

} // namespace Vaqpxgl
