// The looks of the level meter elements in the software-painted TFT scene: PPM and 5.1 bars, the loudness bar with
// its mark, the VU needles, scales and the caption.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace Vaqpxgl {

// Whether the element kind is a meter that PaintMeterLook paints.
bool IsMeterKind(int32_t kind);

// Paints the meter into its box (device pixels) and nowhere else; unitX and unitY are the device pixels of a page
// unit. The caption is written in the font family given.
void PaintMeterLook(QPainter& painter, const TGLSceneElem& elem, const QRectF& box, double unitX, double unitY,
                    const QString& family);

} // namespace Vaqpxgl
