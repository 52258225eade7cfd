// The looks of analogue clocks, filter graphs and dynamics graphs in the software-painted TFT scene.
#pragma once

#include <QRectF>

class QPainter;

namespace Vaqpxgl {

class TGLSceneElem;

// Paints the element's look into its box (device pixels) and nowhere else; unit is the device pixels of a page
// unit. False for a kind without a look here.
//  - clock: a face in colour role 1, twelve marks and the hands at the time set in role 4, a centre dot in role 2;
//  - filter graph: the response of its bands as a curve in the main colour, a marker per band in the band's
//    colour (none for colour 0);
//  - dynamics graph: a transfer line with a knee in the main colour.
bool PaintGraphLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double unit);

} // namespace Vaqpxgl
