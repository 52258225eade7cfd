// The framework's wrapper of the TFT configuration control and the TFT view drawer over a hidden control.
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewControl.h"

#include "Platform/Threads.h"

#include <QPainter>
#include <QScrollArea>

namespace Pxd_ns {

QMenu* TTFTViewControl::PopupMenu() const {
    return FControl ? FControl->PopupMenu() : nullptr;
}

QScrollArea* TTFTViewControl::ScrollBox() const {
    QWidget* Viewport = FControl ? FControl->parentWidget() : nullptr;
    auto* Area = Viewport != nullptr ? qobject_cast<QScrollArea*>(Viewport->parentWidget()) : nullptr;
    return Area != nullptr && Area->viewport() == Viewport ? Area : nullptr;
}

void TVAQTFTPageDrawer::DrawView(QPainter& Painter, ITFTView* View, const QRect& Rect) {
    if (View == nullptr || Rect.width() <= 0 || Rect.height() <= 0 || !Platform::IsMainThread()) {
        FPlaceholder.DrawView(Painter, View, Rect);
        return;
    }
    TTFTConfigCtrl Control(nullptr, 0, FApp);
    Control.SetTFTView(View);
    Control.SetZoom(Rect.width() / Control.GetOriginalWidth());
    Painter.save();
    Painter.setClipRect(Rect, Qt::IntersectClip);
    Control.PaintTo(Rect.x(), Rect.y(), 1.0, &Painter);
    Painter.restore();
    Control.SetTFTView(nullptr);
}

} // namespace Pxd_ns
