// TTFTViewControl: the TFT configuration control as the edit-controller framework sees it, and the TFT view drawer
// (TVAQTFTPageDrawer) that paints pages through a hidden configuration control.
#pragma once

#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <QPointer>

class QMenu;
class QScrollArea;

namespace Pxd_ns {

// Holds the control by a guarded pointer: a control destroyed first leaves the wrapper empty.
class TTFTViewControl : public EC_ns::TVAQViewControl {
public:
    explicit TTFTViewControl(TTFTConfigCtrl* Control) : FControl(Control) {}
    TTFTConfigCtrl* Control() const { return FControl.data(); }
    // The control's popup menu, or null.
    QMenu* PopupMenu() const;
    // The scroll area the control lies in, or null.
    QScrollArea* ScrollBox() const;

private:
    QPointer<TTFTConfigCtrl> FControl;
};

// Each DrawView makes a hidden configuration control (no owner, renderer option 0), shows the view in it with the
// zoom that fits the rectangle's width and paints it into the painter, clipped to the rectangle. On a thread other
// than the GUI thread, or without a view, it draws as the placeholder does.
class TVAQTFTPageDrawer : public IVAQTFTViewDrawer {
public:
    // App: where the controls ask for the OpenGL service; null means the process's application object.
    explicit TVAQTFTPageDrawer(Vaqapp::IVAQApp* App = nullptr) : FApp(App) {}
    void DrawView(QPainter& Painter, ITFTView* View, const QRect& Rect) override;

private:
    Vaqapp::IVAQApp* const FApp;
    TVAQPlaceholderTFTViewDrawer FPlaceholder;
};

} // namespace Pxd_ns
