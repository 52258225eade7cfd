// TVAQKeyFaceDrawer: key faces as they look on the panel (cap, frame, bevel, lamp, lit face, label lines, display
// keys) on a QPainter, DrawKeyLabel for the label alone, and DrawKey for a project key.
#pragma once

#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"

#include <QRectF>

namespace Pxd_ns {

class IKey;

// Geometry in 0.1 mm: the caller's world transform maps these units to the device. Reads only what the call hands
// it, so it draws on any thread.
class TVAQKeyFaceDrawer : public IVAQKeyFaceDrawer {
public:
    // A size that is not positive or not a number draws nothing (one log line).
    void DrawKeyFace(QPainter& Painter, const TKeyDrawInfo& Info, QPointF Centre,
                     const TKeyFaceOptions& Options) override;
};

// The label lines of the info centred as a block in the face rectangle, clipped to it: the sans-serif font (Arial
// where installed) of FontSize points (1 to 200) x Options.Scale drawing units, in TextColor.
void DrawKeyLabel(QPainter& Painter, const QRectF& Face, const TKeyDrawInfo& Info, const TKeyFaceOptions& Options);

// A project key's face with the installed drawer: the shape of its key type, its font options ("FontOptions") and
// its label on the scheme's face colour.
void DrawKey(QPainter& Painter, QPointF Centre, IKey* Key, const TKeyFaceOptions& Options);

} // namespace Pxd_ns
