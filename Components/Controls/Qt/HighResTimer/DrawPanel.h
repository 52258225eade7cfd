// TDrawPanel: a panel that leaves its painting to an OnDraw handler.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace Vaqtimer_ns {

class TDrawPanel : public QWidget {
public:
    using TDrawEvent =
        std::function<void(TDrawPanel* Sender, Vaqpaint_ns::IVAQCanvas& Canvas, const Platform::TRect& Rect)>;

    explicit TDrawPanel(QWidget* parent = nullptr);

    QColor Color;
    int32_t BorderWidth = 0;
    // Without a handler the panel shows its Color; with one the handler gets the client area inset by BorderWidth.
    TDrawEvent OnDraw;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace Vaqtimer_ns
