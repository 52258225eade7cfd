// The screens on Qt: QGuiApplication's screens as the window layer's screen interface.
#pragma once

#include "Components/Controls/Core/Forms/Screens.h"

namespace Vaqforms_ns {

class TVAQQtScreens : public IVAQScreens {
public:
    int Count() const override;
    Platform::TRect Rect(int Index) const override;
    int PrimaryIndex() const override;
    int PixelsPerInch() const override;
};

} // namespace Vaqforms_ns
