// EnsureOnScreen over Qt's screens or the ones given.
#include "Components/Controls/Qt/Forms/VAQEnsureOnScreen.h"

#include "Components/Controls/Qt/Forms/VAQQtScreens.h"

#include <QWidget>

namespace Vaqforms_ns {

void EnsureOnScreen(QWidget& Form, const IVAQScreens* Screens) {
    const TVAQQtScreens QtScreens;
    const QRect Frame = Form.frameGeometry();
    const Platform::TRect Area{Frame.left(), Frame.top(), Frame.left() + Frame.width(), Frame.top() + Frame.height()};
    if (const auto To = EnsureOnScreenPosition(Area, Form.isMaximized(), Screens != nullptr ? *Screens : QtScreens))
        Form.move(To->x, To->y);
}

} // namespace Vaqforms_ns
