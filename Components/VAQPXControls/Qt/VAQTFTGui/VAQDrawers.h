// The drawers of key faces and TFT views on a QPainter (IVAQKeyFaceDrawer, IVAQTFTViewDrawer), the process's installed
// ones, and the placeholders that draw until real drawers are installed.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCanvas.h"

#include <QPainter>
#include <QPointF>
#include <QRect>

namespace Pxd_ns {

class ITFTView;

using TKeyFaceOptions = TUPKeyFaceOptions;

// Draws a key face centred at the point, in the painter's current transform.
class IVAQKeyFaceDrawer {
public:
    virtual ~IVAQKeyFaceDrawer() = default;
    virtual void DrawKeyFace(QPainter& Painter, const TKeyDrawInfo& Info, QPointF Centre,
                             const TKeyFaceOptions& Options) = 0;
};

// Draws a TFT view into the rectangle, in the painter's current transform.
class IVAQTFTViewDrawer {
public:
    virtual ~IVAQTFTViewDrawer() = default;
    virtual void DrawView(QPainter& Painter, ITFTView* View, const QRect& Rect) = 0;
};

// Installs the drawer (null: the placeholder again) and answers the one installed before. The drawer is not owned; it
// must outlive its use. Drawers are called on render threads too: they may read only what the call hands them.
IVAQKeyFaceDrawer* SetKeyFaceDrawer(IVAQKeyFaceDrawer* Drawer);
IVAQTFTViewDrawer* SetTFTViewDrawer(IVAQTFTViewDrawer* Drawer);
// The installed drawer, or the placeholder.
IVAQKeyFaceDrawer& KeyFaceDrawer();
IVAQTFTViewDrawer& TFTViewDrawer();

// The key face as a rectangle filled with its colour word, the label lines centred on it.
class TVAQPlaceholderKeyFaceDrawer : public IVAQKeyFaceDrawer {
public:
    void DrawKeyFace(QPainter& Painter, const TKeyDrawInfo& Info, QPointF Centre,
                     const TKeyFaceOptions& Options) override;
};

// The view's cached preview picture scaled into the rectangle, or a grey (0x808080) rectangle without one.
class TVAQPlaceholderTFTViewDrawer : public IVAQTFTViewDrawer {
public:
    void DrawView(QPainter& Painter, ITFTView* View, const QRect& Rect) override;
};

} // namespace Pxd_ns
