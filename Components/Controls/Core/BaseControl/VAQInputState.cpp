// Texts of the input state for the log lines of the drawn controls.
#include "Components/Controls/Core/BaseControl/VAQInputState.h"

namespace Basecontrol {

UnicodeString ShiftStateText(TShiftState shift) {
    static constexpr const char16_t* kTexts[] = {u"Shift",     u",Alt",      u",Ctrl",        u",MBLeft", u",MBRight",
                                                 u",MBMiddle", u",DblClick", u",FingerTouch", u",Pen"};
    UnicodeString text;
    for (int i = 0; i < 9; ++i)
        if ((shift & (1u << i)) != 0)
            text += kTexts[i];
    return text;
}

const char16_t* MouseButtonText(TMouseButton button) {
    switch (button) {
    case TMouseButton::mbLeft:
        return u"Left";
    case TMouseButton::mbRight:
        return u"Right";
    case TMouseButton::mbMiddle:
        return u"Middle";
    }
    return u"Left";
}

} // namespace Basecontrol
